/*
 * Exercises the tool path configuration of a cut: its setters and their limits, equality and
 * copying, and the XML element it is saved in. Most tests write a configuration to text and read
 * it back, or read a hand-made element in which single children are swapped, and then compare
 * values, errors and warnings. The fixture's part and tool library are shared state behind all of
 * this, since the configuration takes its default tool from the part, and the diameter and end
 * type it writes or checks come from the library. Reading keeps three outcomes apart: errors for
 * missing or unreadable values, warnings for values brought within limits, and a tool set aside
 * when the library no longer matches it.
 */
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/parts/basepart.h"
#include "geometry/filelimits.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <cmath>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using CTexts = std::vector<std::string>;

// An inch part whose default tool is "1" (a flat 0.25 inch tool); the library also holds "2", a
// ball tool of 0.125 inch.
class CutToolPathConfig : public testing::Test
{
  protected:
    // The container must be in the services before a test creates a configuration, because the
    // constructor picks up the active part at that moment. The part's default cut depth is 0.2.
    CutToolPathConfig()
    {
        m_part = MakeTestPartContainer(ELengthUnit::Inches, 0, "1", 0.2);
        m_services->partContainer = m_part;
        m_services->toolLibrary.AddTool(MakeTestTool("1", CMillToolGeometry::END_FLAT, 0.25));
        m_services->toolLibrary.AddTool(MakeTestTool("2", CMillToolGeometry::END_BALL, 0.125));
    }

    CScopedTestServices m_services;
    // The same container the services hold. Keeping it here lets a test compare pointers and swap
    // the part inside it while configurations refer to it.
    std::shared_ptr<CBasePartContainer> m_part;
};

// The configuration's element written inside a "Root" element.
std::string WriteConfig(const CCutToolPathConfig& config)
{
    // The markup has to be inside "Root" before WriteXML runs, otherwise the element would not
    // become its child and the readers below, which look under "Root", would not find it.
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root"));
    EXPECT_TRUE(markup.EnterElement());
    const CResultWMessages result = config.WriteXML(markup);
    EXPECT_EQ(result.GetState(), CResult::OK);
    return markup.GetDocument();
}

// Reads the element back from text. The markup is placed on "Root" but does not enter it, because
// ReadXMLData looks for its element among the children of the current one. The cut's name matters
// only to tests that expect a tool warning, which begins with it.
CResultWMessages ReadConfig(const std::string& text, CCutToolPathConfig& config,
                            std::string_view cutName = "Cut 7")
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement("Root"));
    return config.ReadXMLData(markup, cutName);
}

// The returned node is only a handle into the caller's document, so that document must outlive it.
// If an element is absent the node is null, and pugixml then gives empty strings for its children
// and attributes instead of failing.
pugi::xml_node DataElement(pugi::xml_document& document, const std::string& text)
{
    EXPECT_TRUE(document.load_string(text.c_str()));
    return document.child("Root").child("CCutToolPathConfigData");
}

// A complete element as a file of an older or foreign writer may hold it; `replace` swaps one
// child's whole text (empty: the child is left out).
std::string ConfigDocument(const std::map<std::string, std::string>& replace = {})
{
    // A vector keeps the children in the order they are listed, which a map sorted by name would
    // not. The list has no UseTabs child, so reading this element leaves tabs off.
    const std::vector<std::pair<std::string, std::string>> children{
        {"LibraryToolToUse", "<LibraryToolToUse>1</LibraryToolToUse>"},
        {"FinishDepth", "<FinishDepth OverrideDefault=\"1\">0.5</FinishDepth>"},
        {"StartDepth", "<StartDepth>0.1</StartDepth>"},
        {"Filled", "<Filled>1</Filled>"},
        {"LocationType", "<LocationType>2</LocationType>"},
        {"PocketType", "<PocketType>1</PocketType>"},
        {"PlungeType", "<PlungeType>3</PlungeType>"},
        {"RampAngle", "<RampAngle>20</RampAngle>"},
        {"Offset", "<Offset>0.01</Offset>"},
        {"ZigZagAngle", "<ZigZagAngle>45</ZigZagAngle>"},
        {"ExtraEdgeFinishPass", "<ExtraEdgeFinishPass>1</ExtraEdgeFinishPass>"},
        {"ZigZagCrosshatch", "<ZigZagCrosshatch>1</ZigZagCrosshatch>"},
        {"ZigZagBoundary", "<ZigZagBoundary>0</ZigZagBoundary>"},
        {"ZigZagStart", "<ZigZagStart UseStart=\"1\"><CDPoint2DData><X>1.5</X><Y>-2</Y>"
                        "</CDPoint2DData></ZigZagStart>"},
        {"UseConnectedPaths", "<UseConnectedPaths>0</UseConnectedPaths>"},
        {"Stepover", "<Stepover UseStepover=\"1\">0.05</Stepover>"},
        {"Repeat", "<Repeat>3</Repeat>"},
        {"RoughingToolInfo", "<RoughingToolInfo Use=\"1\"><RoughingToolID>2</RoughingToolID>"
                             "<RoughingRemainder AutoCalculate=\"0\"><ZValue>0.02</ZValue>"
                             "<XYValue>0.03</XYValue></RoughingRemainder></RoughingToolInfo>"},
        {"Diameter", "<Diameter>0.250</Diameter>"},
        {"EndType", "<EndType>1</EndType>"},
    };
    std::string text = "<Root><CCutToolPathConfigData Version=\"1\">";
    for (const auto& [name, child] : children) {
        const auto replaced = replace.find(name);
        // Only names from the list above are looked up, so a misspelt key in `replace` changes
        // nothing and the test would run on the unmodified element.
        text += replaced == replace.end() ? child : replaced->second;
    }
    return text + "</CCutToolPathConfigData></Root>";
}

// Builds the expected warning from the same string resource the program shows, so a change of
// wording does not break the tests. Only the cut's name and the separator are fixed here.
std::string ToolWarning(const std::string& cutName)
{
    return cutName + " - " + GetResourceString(929);
}

// --- Construction, setters, equality -----------------------------------------------------------

TEST_F(CutToolPathConfig, NewConfigurationHasTheDefaultsAndTheActivePart)
{
    const CCutToolPathConfig config;
    EXPECT_EQ(config.GetLibraryToolToUse(), "");
    EXPECT_EQ(config.GetFinishDepth(false), 0.0);
    EXPECT_FALSE(config.GetOverrideDefault());
    EXPECT_EQ(config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
    EXPECT_EQ(config.GetPocketType(), EPocketType::Contour);
    EXPECT_EQ(config.GetPlungeType(true), 0);
    // -1 is the stored form of "use the tool's own angle"; it is not an angle in itself.
    EXPECT_EQ(config.GetRampAngle(false), -1);
    EXPECT_TRUE(config.GetZigZagBoundary());
    EXPECT_TRUE(config.GetUseConnectedPaths());
    EXPECT_FALSE(config.GetUseTabs());
    EXPECT_EQ(config.GetRepeat(), 1);
    EXPECT_EQ(config.GetRoughingToolInfo(), CCutToolPathConfig::CRoughingToolInfo());
    EXPECT_TRUE(config.GetRoughingToolInfo().AutoCalculate);
    EXPECT_EQ(config.GetTabHolders(), CToolPathTabHolders());
    EXPECT_EQ(config.GetPartContainer(), m_part);
    EXPECT_EQ(config.GetPartDefaultToolID(), "1");
    EXPECT_EQ(config.GetPartDefaultCutDepth(), 0.2);
    EXPECT_EQ(config.GetPartUnits(), ELengthUnit::Inches);

    // The container is emptied before the second configuration is built, because the part is taken
    // at construction. The first configuration keeps its own shared pointer and is not affected.
    m_services->partContainer.reset();
    const CCutToolPathConfig noDocument;
    EXPECT_EQ(noDocument.GetPartContainer(), nullptr);
    EXPECT_FALSE(noDocument.HasPart());
}

TEST_F(CutToolPathConfig, SettersKeepTheirLimits)
{
    CCutToolPathConfig config;
    // The ramp angle is held between 5 and 90 degrees, so 3 is raised to 5 and 120 is lowered to
    // 90.
    config.SetRampAngle(false, 3);
    EXPECT_EQ(config.GetRampAngle(false), 5);
    config.SetRampAngle(false, 120);
    EXPECT_EQ(config.GetRampAngle(false), 90);
    // With the first argument true the cut follows the tool, so the 45 is ignored and the stored
    // value goes back to -1, replacing the 90 set just before.
    config.SetRampAngle(true, 45);
    EXPECT_EQ(config.GetRampAngle(false), -1);

    // Entering the tool's own angle (30 by default) keeps following the tool.
    ASSERT_EQ(config.GetRampAngle(true), 30);
    // Passing the tool's angle as the cut's own stores -1 and not 30, so a later change of the
    // tool's angle still reaches the cut. A different angle such as 45 is stored as given.
    config.SetRampAngle(false, 30);
    EXPECT_EQ(config.GetRampAngle(false), -1);
    config.SetRampAngle(false, 45);
    EXPECT_EQ(config.GetRampAngle(false), 45);

    // The repeat count stays within 1 to 10000, so a cut is made at least once and a mistyped
    // number cannot multiply the path without bound.
    config.SetRepeat(0);
    EXPECT_EQ(config.GetRepeat(), 1);
    config.SetRepeat(20000);
    EXPECT_EQ(config.GetRepeat(), 10000);

    config.SetFinishDepth(-0.2);
    EXPECT_EQ(config.GetFinishDepth(false), 0.0);
    config.SetFinishDepth(0.3);
    EXPECT_EQ(config.GetFinishDepth(false), 0.3);
    config.SetOffset(-1.0);
    EXPECT_EQ(config.GetOffset(), 0.0);
    config.SetStepover(-1.0);
    EXPECT_EQ(config.GetStepover(), 0.0);
    // NaN compares false with every number, so a plain "less than zero" test would let it through.
    // It has to be caught separately.
    config.SetOffset(std::nan(""));
    EXPECT_EQ(config.GetOffset(), 0.0);

    // Lengths beyond the largest a part file holds would not open again.
    config.SetFinishDepth(1e300);
    EXPECT_EQ(config.GetFinishDepth(false), MAX_FILE_LENGTH);
    config.SetStartDepth(1e300);
    EXPECT_EQ(config.GetStartDepth(), MAX_FILE_LENGTH);
    // The start depth may be negative, unlike the finish depth, offset and stepover, so it is
    // limited on both sides. -0.25 lies within that range and is kept as it is.
    config.SetStartDepth(-1e300);
    EXPECT_EQ(config.GetStartDepth(), -MAX_FILE_LENGTH);
    config.SetStartDepth(-0.25);
    EXPECT_EQ(config.GetStartDepth(), -0.25);
    config.SetOffset(1e300);
    EXPECT_EQ(config.GetOffset(), MAX_FILE_LENGTH);
    config.SetStepover(1e300);
    EXPECT_EQ(config.GetStepover(), MAX_FILE_LENGTH);
}

TEST_F(CutToolPathConfig, SwitchingTabsCanResetThePositionsButKeepsTheSize)
{
    CCutToolPathConfig config;
    CToolPathTabHolders tabs;
    tabs.SetHeight(0.4);
    tabs.ResetPolygons(2);
    // The position goes on the second of two polygons, so a reset is visible both in the number of
    // position arrays and in their contents.
    tabs.AddPosition(1, 0, 25.0);
    config.SetUseTabs(true, false);
    config.SetTabHolders(tabs);
    EXPECT_EQ(config.GetTabHolders(), tabs);

    config.SetUseTabs(false, false);
    EXPECT_EQ(config.GetTabHolders(), tabs);
    // The second argument asks for a reset: the two position arrays become a single empty one,
    // while the height of 0.4 survives. Without it, as in the calls above, switching tabs on or
    // off leaves the holders alone.
    config.SetUseTabs(true, true);
    EXPECT_TRUE(config.GetUseTabs());
    EXPECT_EQ(config.GetTabHolders().GetPositionArrays().GetSize(), 1);
    EXPECT_TRUE(config.GetTabHolders().IsEmpty());
    EXPECT_EQ(config.GetTabHolders().GetHeight(), 0.4);
}

// Each row changes one setting on a fresh copy, so an inequality can only come from that setting.
// A field added to the configuration needs a row here, or nothing shows when equality, copying or
// assignment leaves it out.
TEST_F(CutToolPathConfig, EveryFieldTakesPartInEquality)
{
    const std::vector<std::pair<const char*, std::function<void(CCutToolPathConfig&)>>> changes{
        {"tool", [](CCutToolPathConfig& c) { c.SetLibraryToolToUse("2"); }},
        {"finish depth", [](CCutToolPathConfig& c) { c.SetFinishDepth(0.0000001); }},
        {"start depth", [](CCutToolPathConfig& c) { c.SetStartDepth(0.1); }},
        {"override", [](CCutToolPathConfig& c) { c.SetOverrideDefault(true); }},
        {"filled", [](CCutToolPathConfig& c) { c.SetFilled(true); }},
        {"location", [](CCutToolPathConfig& c) { c.SetLocationType(4); }},
        {"pocket", [](CCutToolPathConfig& c) { c.SetPocketType(EPocketType::ZigZag); }},
        {"plunge", [](CCutToolPathConfig& c) { c.SetPlungeType(2); }},
        {"ramp", [](CCutToolPathConfig& c) { c.SetRampAngle(false, 10); }},
        {"offset", [](CCutToolPathConfig& c) { c.SetOffset(0.01); }},
        {"zig-zag angle", [](CCutToolPathConfig& c) { c.SetZigZagAngle(1.0); }},
        {"extra pass", [](CCutToolPathConfig& c) { c.SetExtraEdgeFinishPass(true); }},
        {"crosshatch", [](CCutToolPathConfig& c) { c.SetZigZagCrosshatch(true); }},
        {"boundary", [](CCutToolPathConfig& c) { c.SetZigZagBoundary(false); }},
        {"use start", [](CCutToolPathConfig& c) { c.SetUseZigZagStart(true); }},
        {"start", [](CCutToolPathConfig& c) { c.SetZigZagStart(CDPoint2D(0.0, 1e-9)); }},
        {"connected", [](CCutToolPathConfig& c) { c.SetUseConnectedPaths(false); }},
        {"use stepover", [](CCutToolPathConfig& c) { c.SetUseStepover(true); }},
        {"stepover", [](CCutToolPathConfig& c) { c.SetStepover(0.02); }},
        {"use tabs", [](CCutToolPathConfig& c) { c.SetUseTabs(true, false); }},
        {"tab positions", [](CCutToolPathConfig& c) { c.GetTabHolders().AddPosition(0, 0, 50.0); }},
        {"roughing",
         [](CCutToolPathConfig& c) {
             CCutToolPathConfig::CRoughingToolInfo roughing;
             roughing.XYValue = 0.5;
             c.SetRoughingToolInfo(roughing);
         }},
        {"repeat", [](CCutToolPathConfig& c) { c.SetRepeat(2); }},
        {"equal part in another container",
         [](CCutToolPathConfig& c) {
             // This part has the same units, material, default tool and cut depth as the
             // fixture's. The configurations still differ, because equality compares which
             // container they point to and not what is in it.
             c.SetPart(MakeTestPartContainer(ELengthUnit::Inches, 0, "1", 0.2));
         }},
    };
    const CCutToolPathConfig original;
    EXPECT_EQ(original, original);
    for (const auto& [name, change] : changes) {
        SCOPED_TRACE(name);
        CCutToolPathConfig changed(original);
        EXPECT_EQ(changed, original);
        change(changed);
        EXPECT_NE(changed, original);
        EXPECT_FALSE(changed == original);
        // Assignment is checked apart from the copy constructor, starting from a default object,
        // so a field that operator= skipped would keep its default and fail the comparison.
        CCutToolPathConfig assigned;
        assigned = changed;
        EXPECT_EQ(assigned, changed);
    }
}

TEST_F(CutToolPathConfig, CopiesShareThePartAndFollowItsReplacement)
{
    CCutToolPathConfig config;
    const CCutToolPathConfig copy(config);
    EXPECT_EQ(copy.GetPartContainer(), m_part);
    // This swaps the part inside the shared container, so every configuration pointing to the
    // container sees the new units, material, tool and depth without being told.
    ReplaceTestPart(*m_part, ELengthUnit::Millimetres, 3, "2", 4.0);
    EXPECT_EQ(copy.GetPartUnits(), ELengthUnit::Millimetres);
    EXPECT_EQ(copy.GetPartMaterial(), 3);
    EXPECT_EQ(copy.GetPartDefaultToolID(), "2");
    EXPECT_EQ(copy.GetPartDefaultCutDepth(), 4.0);
    EXPECT_EQ(copy.GetPart(), m_part->GetPart());

    const std::shared_ptr<CBasePartContainer> other = MakeTestPartContainer(ELengthUnit::Inches);
    // SetPart, in contrast, changes only this configuration's own pointer. The copy stays with the
    // old container, so a cut can be moved to another part without dragging its copies along.
    config.SetPart(other);
    EXPECT_EQ(config.GetPartContainer(), other);
    EXPECT_EQ(copy.GetPartContainer(), m_part);
}

// --- Writing -----------------------------------------------------------------------------------

TEST_F(CutToolPathConfig, NewConfigurationWritesItsChildrenInOrder)
{
    pugi::xml_document document;
    const pugi::xml_node data = DataElement(document, WriteConfig(CCutToolPathConfig()));
    ASSERT_TRUE(data);
    EXPECT_STREQ(data.attribute("Version").value(), "1");
    CTexts names;
    for (const pugi::xml_node child : data.children())
        names.emplace_back(child.name());
    // The whole list is compared, so both order and completeness count. UseTabs is absent because
    // tabs are off: the element is written only when they are on, and its presence is what
    // switches them on when read.
    EXPECT_EQ(names, (CTexts{"LibraryToolToUse",
                             "FinishDepth",
                             "StartDepth",
                             "Filled",
                             "LocationType",
                             "PocketType",
                             "PlungeType",
                             "RampAngle",
                             "Offset",
                             "ZigZagAngle",
                             "ExtraEdgeFinishPass",
                             "ZigZagCrosshatch",
                             "ZigZagBoundary",
                             "ZigZagStart",
                             "UseConnectedPaths",
                             "Stepover",
                             "Repeat",
                             "RoughingToolInfo",
                             "Diameter",
                             "EndType"}));
    EXPECT_STREQ(data.child_value("LibraryToolToUse"), "");
    // Lengths get at least three decimals and the zig-zag angle two. Values that need more digits
    // get them, as the test after this one shows.
    EXPECT_STREQ(data.child_value("FinishDepth"), "0.000");
    EXPECT_STREQ(data.child("FinishDepth").attribute("OverrideDefault").value(), "0");
    EXPECT_STREQ(data.child_value("LocationType"), "1");
    EXPECT_STREQ(data.child_value("RampAngle"), "-1");
    EXPECT_STREQ(data.child_value("ZigZagAngle"), "0.00");
    EXPECT_STREQ(data.child_value("ZigZagBoundary"), "1");
    EXPECT_STREQ(data.child_value("UseConnectedPaths"), "1");
    EXPECT_STREQ(data.child_value("Repeat"), "1");
    EXPECT_STREQ(data.child("ZigZagStart").attribute("UseStart").value(), "0");
    EXPECT_TRUE(data.child("ZigZagStart").child("CDPoint2DData"));
    EXPECT_STREQ(data.child("Stepover").attribute("UseStepover").value(), "0");
    EXPECT_STREQ(data.child("RoughingToolInfo").attribute("Use").value(), "0");
    // Roughing at its defaults is written as a bare element with Use="0". The tool and the
    // remainder are left out, and reading the element gives the defaults back.
    EXPECT_FALSE(data.child("RoughingToolInfo").first_child());
    // The part's default tool is what the cut uses.
    EXPECT_STREQ(data.child_value("Diameter"), "0.250");
    EXPECT_STREQ(data.child_value("EndType"), "1");
}

// Sets every field to something other than its default, so a field that is not written or not read
// would come back as the default and break the final comparison.
TEST_F(CutToolPathConfig, EveryFieldReadsBackExactly)
{
    CCutToolPathConfig config;
    config.SetLibraryToolToUse("2");
    config.SetFinishDepth(0.0625);
    config.SetOverrideDefault(true);
    // One third has no finite decimal form, so it reads back equal only if enough digits are
    // written to identify the exact double.
    config.SetStartDepth(1.0 / 3.0);
    config.SetFilled(true);
    config.SetLocationType(4);
    config.SetPocketType(EPocketType::ZigZag);
    config.SetPlungeType(2);
    config.SetRampAngle(false, 12);
    config.SetOffset(0.0004);
    config.SetZigZagAngle(22.125);
    config.SetExtraEdgeFinishPass(true);
    config.SetZigZagCrosshatch(true);
    config.SetZigZagBoundary(false);
    config.SetUseZigZagStart(true);
    config.SetZigZagStart(CDPoint2D(0.1, -2.5));
    config.SetUseConnectedPaths(false);
    config.SetUseStepover(true);
    config.SetStepover(0.0125);
    config.SetUseTabs(true, false);
    config.GetTabHolders().SetHeight(0.1);
    config.GetTabHolders().ResetPolygons(2);
    // More than three decimals on a position of the second polygon checks both the precision of
    // the position and the polygon it belongs to.
    config.GetTabHolders().AddPosition(1, 0, 12.345678);
    config.SetRepeat(7);
    CCutToolPathConfig::CRoughingToolInfo roughing;
    roughing.Use = true;
    roughing.RoughingToolID = "1";
    roughing.AutoCalculate = false;
    roughing.ZValue = 0.015625;
    roughing.XYValue = 0.1;
    config.SetRoughingToolInfo(roughing);

    const std::string text = WriteConfig(config);
    pugi::xml_document document;
    const pugi::xml_node data = DataElement(document, text);
    EXPECT_STREQ(data.child_value("FinishDepth"), "0.0625") << "0.062 would change the depth";
    EXPECT_STREQ(data.child_value("Offset"), "0.0004") << "0.000 would lose the offset";
    // Diameter and EndType are not settings of the cut. They describe tool "2" as the library has
    // it now, 0.125 inch and a ball end, so that a later read can tell whether the library still
    // holds the same tool.
    EXPECT_STREQ(data.child_value("Diameter"), "0.125");
    EXPECT_STREQ(data.child_value("EndType"), "2");

    CCutToolPathConfig read;
    const CResultWMessages result = ReadConfig(text, read);
    EXPECT_EQ(result.GetState(), CResult::OK) << text;
    EXPECT_EQ(read, config);
}

TEST_F(CutToolPathConfig, TabsSwitchedOnWithoutPositionsSurviveASave)
{
    CCutToolPathConfig config;
    // Switching on with a reset leaves no positions at all. The element must still be written,
    // with a count of 0, because its presence alone says that tabs are on.
    config.SetUseTabs(true, true);
    const std::string text = WriteConfig(config);
    pugi::xml_document document;
    const pugi::xml_node data = DataElement(document, text);
    EXPECT_STREQ(data.child("UseTabs")
                     .child("CToolPathTabHoldersData")
                     .child("PositionArrays")
                     .attribute("Count")
                     .value(),
                 "0");

    CCutToolPathConfig read;
    EXPECT_EQ(ReadConfig(text, read).GetState(), CResult::OK);
    EXPECT_TRUE(read.GetUseTabs());
    EXPECT_EQ(read, config);

    // Without the element, tabs are off and the tab holders are the defaults.
    CCutToolPathConfig off;
    // Starting with tabs on and one position proves that a missing UseTabs element actively resets
    // both. This differs from keys such as Offset, whose absence keeps the old value and is an
    // error.
    off.SetUseTabs(true, false);
    off.GetTabHolders().AddPosition(0, 0, 30.0);
    EXPECT_EQ(ReadConfig(WriteConfig(CCutToolPathConfig()), off).GetState(), CResult::OK);
    EXPECT_FALSE(off.GetUseTabs());
    EXPECT_EQ(off.GetTabHolders(), CToolPathTabHolders());
}

// Checks that no combination is tidied up on the way through the file: a tool chosen while
// roughing is off, allowances without a tool, and roughing that is on without any tool all come
// back as they were set, and without messages.
TEST_F(CutToolPathConfig, RoughingSettingsAreKeptAsTheUserSetThem)
{
    using CRoughing = CCutToolPathConfig::CRoughingToolInfo;
    const std::vector<std::pair<const char*, CRoughing>> cases{
        {"on without a tool", CRoughing{true, "", true, 0.0, 0.0}},
        {"on without a tool, own allowances", CRoughing{true, "", false, 0.02, 0.03}},
        {"off with own allowances", CRoughing{false, "", false, 0.02, 0.03}},
        {"off with a tool", CRoughing{false, "2", true, 0.0, 0.0}},
        {"on with a tool", CRoughing{true, "2", false, 0.015625, 0.1}},
    };
    for (const auto& [name, roughing] : cases) {
        SCOPED_TRACE(name);
        CCutToolPathConfig config;
        config.SetRoughingToolInfo(roughing);
        const std::string text = WriteConfig(config);
        pugi::xml_document document;
        const pugi::xml_node info = DataElement(document, text).child("RoughingToolInfo");
        // The Use attribute reflects the switch itself, even when no roughing tool is chosen, so
        // "on" is not quietly saved as "off".
        EXPECT_STREQ(info.attribute("Use").value(), roughing.Use ? "1" : "0");

        CCutToolPathConfig read;
        const CResultWMessages result = ReadConfig(text, read);
        EXPECT_EQ(result.GetState(), CResult::OK) << text;
        EXPECT_FALSE(result.HasMessages());
        EXPECT_EQ(read.GetRoughingToolInfo(), roughing) << text;
    }
}

// --- Reading -----------------------------------------------------------------------------------

TEST_F(CutToolPathConfig, ReadsAForeignElementInAnyOrder)
{
    // The values differ from the defaults throughout, so each check below fails if its child is
    // ignored.
    const std::string text = ConfigDocument();
    CCutToolPathConfig config;
    EXPECT_EQ(ReadConfig(text, config).GetState(), CResult::OK);
    EXPECT_EQ(config.GetLibraryToolToUse(), "1");
    EXPECT_EQ(config.GetFinishDepth(false), 0.5);
    EXPECT_TRUE(config.GetOverrideDefault());
    EXPECT_EQ(config.GetStartDepth(), 0.1);
    EXPECT_TRUE(config.GetFilled());
    EXPECT_EQ(config.GetLocationType(), 2);
    EXPECT_EQ(config.GetPocketType(), EPocketType::ZigZag);
    EXPECT_EQ(config.GetPlungeType(true), 3);
    EXPECT_EQ(config.GetRampAngle(false), 20);
    EXPECT_EQ(config.GetOffset(), 0.01);
    EXPECT_EQ(config.GetZigZagAngle(), 45.0);
    EXPECT_TRUE(config.GetExtraEdgeFinishPass());
    EXPECT_TRUE(config.GetZigZagCrosshatch());
    EXPECT_FALSE(config.GetZigZagBoundary());
    EXPECT_TRUE(config.GetUseZigZagStart());
    EXPECT_EQ(config.GetZigZagStart(), CDPoint2D(1.5, -2.0));
    EXPECT_FALSE(config.GetUseConnectedPaths());
    EXPECT_TRUE(config.GetUseStepover());
    EXPECT_EQ(config.GetStepover(), 0.05);
    EXPECT_EQ(config.GetRepeat(), 3);
    EXPECT_TRUE(config.GetRoughingToolInfo().Use);
    EXPECT_EQ(config.GetRoughingToolInfo().RoughingToolID, "2");
    EXPECT_FALSE(config.GetRoughingToolInfo().AutoCalculate);
    EXPECT_EQ(config.GetRoughingToolInfo().ZValue, 0.02);
    EXPECT_EQ(config.GetRoughingToolInfo().XYValue, 0.03);

    // The same children in reverse order read the same.
    pugi::xml_document document;
    pugi::xml_node data = DataElement(document, text);
    for (pugi::xml_node child = data.first_child(); child;) {
        // The next sibling has to be fetched before the move. Children A, B, C become B, A, C and
        // then C, B, A; asking B for its sibling after it moved would give A again, and the loop
        // would never end.
        const pugi::xml_node next = child.next_sibling();
        data.prepend_move(child);
        child = next;
    }
    std::ostringstream reversed;
    document.save(reversed, "", pugi::format_raw);
    CCutToolPathConfig fromReversed;
    EXPECT_EQ(ReadConfig(reversed.str(), fromReversed).GetState(), CResult::OK);
    EXPECT_EQ(fromReversed, config);
}

// One child of the complete element is replaced by `child`, and `flag` picks the switch to compare
// with `expected`.
struct CAttributeCase
{
    const char* name;
    const char* key;
    const char* child;
    std::function<bool(const CCutToolPathConfig&)> flag;
    bool expected;
};

// OverrideDefault and UseStepover count as set only when they are exactly 1, so 2 reads as false.
// Use and Filled count as set when they are not zero, so 2 and 5 read as true. Merging the two
// rules would change what existing files mean.
TEST_F(CutToolPathConfig, EqualToOneAndNonZeroAttributesAreDistinctRules)
{
    const CAttributeCase cases[] = {
        {"OverrideDefault 2 is false", "FinishDepth",
         "<FinishDepth OverrideDefault=\"2\">0.5</FinishDepth>",
         [](const CCutToolPathConfig& c) { return c.GetOverrideDefault(); }, false},
        {"UseStepover 2 is false", "Stepover", "<Stepover UseStepover=\"2\">0.5</Stepover>",
         [](const CCutToolPathConfig& c) { return c.GetUseStepover(); }, false},
        {"UseStart missing is false", "ZigZagStart",
         "<ZigZagStart><CDPoint2DData><X>0</X><Y>0</Y></CDPoint2DData></ZigZagStart>",
         [](const CCutToolPathConfig& c) { return c.GetUseZigZagStart(); }, false},
        {"Use 2 is true", "RoughingToolInfo",
         "<RoughingToolInfo Use=\"2\"><RoughingToolID>2</RoughingToolID></RoughingToolInfo>",
         [](const CCutToolPathConfig& c) { return c.GetRoughingToolInfo().Use; }, true},
        {"Filled 5 is true", "Filled", "<Filled>5</Filled>",
         [](const CCutToolPathConfig& c) { return c.GetFilled(); }, true},
    };
    for (const CAttributeCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCutToolPathConfig config;
        const CResultWMessages result = ReadConfig(ConfigDocument({{c.key, c.child}}), config);
        // Only errors are excluded here; a warning about the rest of the element would not disturb
        // the check of the switch.
        EXPECT_NE(result.GetState(), CResult::Error);
        EXPECT_EQ(c.flag(config), c.expected);
    }
}

TEST_F(CutToolPathConfig, MissingKeysAreReportedByName)
{
    CCutToolPathConfig config;
    // 0.7 is neither the default 0 nor the 0.01 of the complete element, so finding it afterwards
    // means the value was left untouched.
    config.SetOffset(0.7);
    const CResultWMessages result = ReadConfig(ConfigDocument({{"Offset", ""},
                                                               {"Filled", ""},
                                                               {"RoughingToolInfo", ""},
                                                               {"ZigZagStart", ""},
                                                               {"Repeat", ""}}),
                                               config);
    EXPECT_EQ(result.GetState(), CResult::Error);
    // Five children are missing but only three are reported: ZigZagStart and Repeat are optional.
    // The errors follow the order in which the keys are read, not the order of the replacements
    // above.
    EXPECT_EQ(result.GetErrors(), (CTexts{"Missing tag: CCutToolPathConfigData Filled",
                                          "Missing tag: CCutToolPathConfigData Offset",
                                          "Missing tag: CCutToolPathConfigData RoughingToolInfo"}));
    EXPECT_EQ(config.GetOffset(), 0.7) << "a missing key keeps the value";
    EXPECT_EQ(config.GetRepeat(), 1);
    EXPECT_EQ(config.GetLocationType(), 2) << "the rest is still read";

    // Without the tool there is nothing to check: one error, no warning.
    CCutToolPathConfig noTool;
    // Diameter and EndType only serve to check the named tool. When LibraryToolToUse itself is
    // missing, their absence is not reported as well.
    const CResultWMessages missingTool = ReadConfig(
        ConfigDocument({{"LibraryToolToUse", ""}, {"Diameter", ""}, {"EndType", ""}}), noTool);
    EXPECT_EQ(missingTool.GetErrors(),
              CTexts{"Missing tag: CCutToolPathConfigData LibraryToolToUse"});
    EXPECT_TRUE(missingTool.GetWarnings().empty());

    CCutToolPathConfig none;
    none.SetFilled(true);
    // When the whole element is absent, the state alone signals the error and no message is added,
    // so a caller that looks only at the messages would miss it. The configuration keeps its
    // values.
    const CResultWMessages noElement = ReadConfig("<Root><Other/></Root>", none);
    EXPECT_EQ(noElement.GetState(), CResult::Error);
    EXPECT_FALSE(noElement.HasMessages());
    EXPECT_TRUE(none.GetFilled());
}

// The library's version of tool "1" is set against the saved one, which is 0.250 inch with end
// type 1 unless `replace` changes it. `keepsTool` means that no tool is set aside and no warning
// is given.
struct CToolCheckCase
{
    const char* name;
    double libraryDiameter;
    int libraryEndType;
    std::map<std::string, std::string> replace;
    bool keepsTool;
    CTexts errors;
};

// A saved tool is accepted if the library has its ID, the same end type and a diameter within
// 0.001. 0.2505 is off by 0.0005 and passes; 0.252 is off by 0.002 and does not. A missing
// Diameter or EndType counts as a mismatch and is an error as well.
TEST_F(CutToolPathConfig, ReadingChecksTheSavedToolAgainstTheLibrary)
{
    const CToolCheckCase cases[] = {
        {"the same tool", 0.25, 1, {}, true, {}},
        {"diameter within 0.001", 0.2505, 1, {}, true, {}},
        {"diameter changed", 0.252, 1, {}, false, {}},
        {"end type changed", 0.25, 2, {}, false, {}},
        {"tool gone",
         0.25,
         1,
         {{"LibraryToolToUse", "<LibraryToolToUse>9</LibraryToolToUse>"}},
         false,
         {}},
        {"diameter missing",
         0.25,
         1,
         {{"Diameter", ""}},
         false,
         {"Missing tag: CCutToolPathConfigData Diameter"}},
        {"end type missing",
         0.25,
         1,
         {{"EndType", ""}},
         false,
         {"Missing tag: CCutToolPathConfigData EndType"}},
        {"empty tool checks nothing",
         0.252,
         1,
         {{"LibraryToolToUse", "<LibraryToolToUse/>"}, {"EndType", "<EndType>5</EndType>"}},
         true,
         {}},
    };
    for (const CToolCheckCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh library for each row removes the fixture's tools and those of the previous row,
        // leaving only tool "1" in the shape under test.
        m_services->toolLibrary = CMillToolLibrary();
        m_services->toolLibrary.AddTool(MakeTestTool("1", c.libraryEndType, c.libraryDiameter));
        CCutToolPathConfig config;
        const CResultWMessages result = ReadConfig(ConfigDocument(c.replace), config, "Pocket 3");
        EXPECT_EQ(result.GetErrors(), c.errors);
        if (c.keepsTool) {
            EXPECT_TRUE(result.GetWarnings().empty());
            EXPECT_NE(config.GetLibraryToolToUse(), "9");
        } else {
            EXPECT_EQ(result.GetWarnings(), CTexts{ToolWarning("Pocket 3")});
            EXPECT_EQ(config.GetLibraryToolToUse(), "") << "the cut falls back on the default";
        }
        // Rows that keep their tool have nothing set aside to write back.
        if (c.keepsTool) continue;
        // The tool set aside is written back as the file named it.
        pugi::xml_document given;
        pugi::xml_document written;
        const pugi::xml_node file = DataElement(given, ConfigDocument(c.replace));
        const pugi::xml_node saved = DataElement(written, WriteConfig(config));
        for (const char* key : {"LibraryToolToUse", "Diameter", "EndType"}) {
            // A child missing from the file gives nothing to compare, as in the rows where
            // Diameter or EndType was left out.
            if (file.child(key)) {
                EXPECT_STREQ(saved.child_value(key), file.child_value(key)) << key;
            }
        }
    }
}

// A tool set aside on reading stays the cut's stated tool until the user chooses another: a copy
// and a configuration read from what it wrote keep it, choosing the tool the cut already uses
// (the default) keeps it, and choosing another tool drops it.
TEST_F(CutToolPathConfig, AToolSetAsideIsKeptUntilAnotherToolIsChosen)
{
    m_services->toolLibrary = CMillToolLibrary();
    m_services->toolLibrary.AddTool(MakeTestTool("1", CMillToolGeometry::END_FLAT, 0.25));
    // The saved 0.125 and end type 2 differ from the only library tool, which is 0.250 with end
    // type 1, so the text written below shows which of the two tools it describes.
    const std::string file =
        ConfigDocument({{"LibraryToolToUse", "<LibraryToolToUse>9</LibraryToolToUse>"},
                        {"Diameter", "<Diameter>0.125</Diameter>"},
                        {"EndType", "<EndType>2</EndType>"}});
    CCutToolPathConfig read;
    // The result is dropped on purpose: the warning for a missing tool is checked in the test
    // above, and here only the state left behind matters.
    static_cast<void>(ReadConfig(file, read));
    // Joins the three values that describe the tool as ID, diameter and end type, separated by
    // spaces. An empty ID therefore leaves a leading space in the text.
    const auto toolOf = [](const CCutToolPathConfig& config) {
        pugi::xml_document document;
        const pugi::xml_node data = DataElement(document, WriteConfig(config));
        return std::string(data.child_value("LibraryToolToUse")) + " " +
               data.child_value("Diameter") + " " + data.child_value("EndType");
    };
    EXPECT_EQ(toolOf(read), "9 0.125 2");

    CCutToolPathConfig copy(read);
    EXPECT_EQ(copy, read);
    CCutToolPathConfig again;
    static_cast<void>(ReadConfig(WriteConfig(read), again));
    EXPECT_EQ(toolOf(again), "9 0.125 2") << "read back on the same library";

    // While a tool is set aside the configuration's own tool ID is already empty. Setting it to
    // empty again is no change, so the remembered tool "9" stays.
    copy.SetLibraryToolToUse("");
    EXPECT_EQ(toolOf(copy), "9 0.125 2") << "the default it already uses";
    EXPECT_EQ(copy, read);

    copy.SetLibraryToolToUse("1");
    EXPECT_EQ(toolOf(copy), "1 0.250 1");
    // The same call as before now has a different effect. Choosing "1" dropped the remembered
    // tool, so an empty ID is written along with the size of the part's default tool.
    copy.SetLibraryToolToUse("");
    EXPECT_EQ(toolOf(copy), " 0.250 1") << "the part's default tool, chosen";
    // Both configurations now have an empty tool ID, so what tells them apart is the tool set
    // aside: it takes part in equality.
    EXPECT_NE(copy, read);
}

// `check` tests the value that ends up in the configuration. `warning` is the expected text
// without the element name, which the test puts in front.
struct CLimitCase
{
    const char* name;
    const char* key;
    const char* child;
    std::function<bool(const CCutToolPathConfig&)> check;
    const char* warning;  // null: none
};

// A value outside its limits does not stop the file from opening. An unknown choice falls back on
// its default, a number goes to the nearest limit, and a warning names both the value read and the
// one used.
TEST_F(CutToolPathConfig, ValuesFromFilesPassTheSettersLimits)
{
    const CLimitCase cases[] = {
        {"unknown location", "LocationType", "<LocationType>3</LocationType>",
         [](const CCutToolPathConfig& c) { return c.GetLocationType() == 1; },
         "LocationType: 3 read, 1 used"},
        {"unknown pocket", "PocketType", "<PocketType>5</PocketType>",
         [](const CCutToolPathConfig& c) { return c.GetPocketType() == EPocketType::Contour; },
         "PocketType: 5 read, 0 used"},
        {"unknown plunge", "PlungeType", "<PlungeType>-1</PlungeType>",
         [](const CCutToolPathConfig& c) { return c.GetPlungeType(true) == 0; },
         "PlungeType: -1 read, 0 used"},
        {"ramp too shallow", "RampAngle", "<RampAngle>2</RampAngle>",
         [](const CCutToolPathConfig& c) { return c.GetRampAngle(false) == 5; },
         "RampAngle: 2 read, 5 used"},
        {"ramp too steep", "RampAngle", "<RampAngle>120</RampAngle>",
         [](const CCutToolPathConfig& c) { return c.GetRampAngle(false) == 90; },
         "RampAngle: 120 read, 90 used"},
        {"ramp of the tool", "RampAngle", "<RampAngle>-1</RampAngle>",
         [](const CCutToolPathConfig& c) { return c.GetRampAngle(false) == -1; }, nullptr},
        {"negative offset", "Offset", "<Offset>-1</Offset>",
         [](const CCutToolPathConfig& c) { return c.GetOffset() == 0.0; },
         "Offset: -1 read, 0 used"},
        {"negative stepover", "Stepover", "<Stepover UseStepover=\"1\">-0.5</Stepover>",
         [](const CCutToolPathConfig& c) { return c.GetStepover() == 0.0; },
         "Stepover: -0.5 read, 0 used"},
        {"negative depth", "FinishDepth", "<FinishDepth OverrideDefault=\"1\">-0.5</FinishDepth>",
         [](const CCutToolPathConfig& c) { return c.GetFinishDepth(false) == 0.0; },
         "FinishDepth: -0.5 read, 0 used"},
        {"depth beyond any part", "FinishDepth",
         "<FinishDepth OverrideDefault=\"1\">1e300</FinishDepth>",
         [](const CCutToolPathConfig& c) { return c.GetFinishDepth(false) == MAX_FILE_LENGTH; },
         "FinishDepth: 1e+300 read, 1000000 used"},
        {"start depth beyond any part", "StartDepth", "<StartDepth>1e300</StartDepth>",
         [](const CCutToolPathConfig& c) { return c.GetStartDepth() == MAX_FILE_LENGTH; },
         "StartDepth: 1e+300 read, 1000000 used"},
        {"start depth far above the part", "StartDepth", "<StartDepth>-1e300</StartDepth>",
         [](const CCutToolPathConfig& c) { return c.GetStartDepth() == -MAX_FILE_LENGTH; },
         "StartDepth: -1e+300 read, -1000000 used"},
        {"start depth above the part", "StartDepth", "<StartDepth>-0.25</StartDepth>",
         [](const CCutToolPathConfig& c) { return c.GetStartDepth() == -0.25; }, nullptr},
        {"repeat 0", "Repeat", "<Repeat>0</Repeat>",
         [](const CCutToolPathConfig& c) { return c.GetRepeat() == 1; }, "Repeat: 0 read, 1 used"},
        {"repeat below 1", "Repeat", "<Repeat>-5</Repeat>",
         [](const CCutToolPathConfig& c) { return c.GetRepeat() == 1; }, "Repeat: -5 read, 1 used"},
        {"repeat above the limit", "Repeat", "<Repeat>20000</Repeat>",
         [](const CCutToolPathConfig& c) { return c.GetRepeat() == 10000; },
         "Repeat: 20000 read, 10000 used"},
        {"repeat at the limit", "Repeat", "<Repeat>10000</Repeat>",
         [](const CCutToolPathConfig& c) { return c.GetRepeat() == 10000; }, nullptr},
    };
    for (const CLimitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCutToolPathConfig config;
        const CResultWMessages result = ReadConfig(ConfigDocument({{c.key, c.child}}), config);
        EXPECT_TRUE(c.check(config));
        EXPECT_TRUE(result.GetErrors().empty());
        // The full list of warnings is compared, so the swapped child must cause exactly one and
        // the rest of the element none. Rows without a warning must give a plain OK.
        if (c.warning != nullptr)
            EXPECT_EQ(result.GetWarnings(),
                      CTexts{std::string("CCutToolPathConfigData ") + c.warning});
        else
            EXPECT_EQ(result.GetState(), CResult::OK);
    }
}

// Numbers that cannot be represented are treated more strictly than those beyond a limit: they are
// errors, and the old value stays instead of being moved to the nearest limit.
TEST_F(CutToolPathConfig, NumbersThatAreNotFiniteAreRefused)
{
    CCutToolPathConfig config;
    // These starting values differ from the defaults and from the element's usual values, so a
    // field that was reset or partly read would be noticed.
    config.SetOffset(0.25);
    config.SetZigZagAngle(10.0);
    config.SetPocketType(EPocketType::ZigZag);
    const CResultWMessages result =
        ReadConfig(ConfigDocument({{"PocketType", "<PocketType>2147483648</PocketType>"},
                                   {"Offset", "<Offset>nan</Offset>"},
                                   {"ZigZagAngle", "<ZigZagAngle>-inf</ZigZagAngle>"},
                                   {"ZigZagStart", "<ZigZagStart UseStart=\"1\"><CDPoint2DData>"
                                                   "<X>1e999</X><Y>1</Y></CDPoint2DData>"
                                                   "</ZigZagStart>"}}),
                   config);
    EXPECT_EQ(result.GetState(), CResult::Error);
    EXPECT_EQ(result.GetErrors(),
              (CTexts{"CCutToolPathConfigData PocketType: \"2147483648\" is out of range",
                      "CCutToolPathConfigData Offset: \"nan\" cannot be read",
                      "CCutToolPathConfigData ZigZagAngle: \"-inf\" cannot be read",
                      "CDPoint2DData X: \"1e999\" is out of range"}));
    EXPECT_EQ(config.GetPocketType(), EPocketType::ZigZag);
    EXPECT_EQ(config.GetOffset(), 0.25);
    EXPECT_EQ(config.GetZigZagAngle(), 10.0);
    // The coordinates are read separately: the refused X keeps its earlier 0 while Y still takes
    // the 1 from the file.
    EXPECT_EQ(config.GetZigZagStart().GetX(), 0.0);
    EXPECT_EQ(config.GetZigZagStart().GetY(), 1.0);
}

}  // namespace
