/*
 * Tests what the part kinds have in common: the settings record, its validation, drawing, the
 * shared container and the "CBasePartData" element. Concrete rectangular and round parts carry the
 * tests, and the XML tests call the base reader directly so that sizes play no role. CPartTest
 * supplies the materials and tools against which settings are judged, and its services count the
 * questions put to the user. Reading and asking are separate steps: ReadXML only stores what the
 * file says, and AskForMissingMaterialAndTool afterwards replaces what the libraries lack. The
 * tests therefore check the question counters after each step.
 */
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/parts/basepart.h"
#include "cuts/parts/partfixtures.h"
#include "cuts/parts/simplepart.h"
#include "geometry/matrix3dslow.h"
#include "geometry/rect.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace {

using PART_TEST::CPartTest;
using PART_TEST::kFoam;
using PART_TEST::kOak;
using PART_TEST::OakConfig;
using CTexts = std::vector<std::string>;

// Looks the expected messages up by id and keeps their order, because the cases compare whole
// lists.
[[nodiscard]] CTexts Texts(std::initializer_list<unsigned> ids)
{
    CTexts texts;
    for (const unsigned id : ids)
        texts.push_back(GetResourceString(id));
    return texts;
}

// The origin codes and the name are fixed, so cases differ only in the settings they pass.
[[nodiscard]] CBasePart::CConfig BaseConfig(double depth, ELengthUnit units, int material,
                                            std::string tool, CDPoint2D offset = {},
                                            bool useOffset = false)
{
    return {depth, 2, 0, units, material, std::move(tool), offset, useOffset, "Box"};
}

// ---------------------------------------------------------------------------------------------
// The settings record

TEST(CBasePartConfig, ValidateRaisesTheDepthToZero)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // The non-finite depths matter: NaN fails every comparison and +inf is larger than 0, so a
    // plain test for negative values would let both through.
    const std::pair<double, double> cases[] = {{-0.5, 0.0}, {0.0, 0.0},  {nan, 0.0},
                                               {inf, 0.0},  {-inf, 0.0}, {0.25, 0.25}};
    for (const auto& [depth, expected] : cases) {
        SCOPED_TRACE(depth);
        CBasePart::CConfig config = BaseConfig(depth, ELengthUnit::Inches, kOak, "T1");
        config.Validate();
        EXPECT_EQ(config.DefaultCutDepth, expected);
    }
}

TEST(CBasePartConfig, EqualityComparesEverySetting)
{
    const CBasePart::CConfig base = BaseConfig(0.1, ELengthUnit::Inches, kOak, "T1", {1, 2}, true);
    EXPECT_EQ(base, base);
    // One copy per setting, each changed in a single field, so the traced index names the field
    // that equality overlooked. A new setting needs another copy here.
    std::vector<CBasePart::CConfig> changed(9, base);
    changed[0].XYOriginType = 4;
    changed[1].ZOrigin = 1;
    changed[2].Units = ELengthUnit::Millimetres;
    changed[3].Material = kFoam;
    // Differs only in case, as does the name below: texts are compared exactly.
    changed[4].DefaultToolID = "t1";
    changed[5].DefaultCutDepth = 0.2;
    // Only the second coordinate changes, from 2 to 2.5, so comparing the first alone would not be
    // enough.
    changed[6].OriginOffset = CDPoint2D(1, 2.5);
    // The offset itself stays (1, 2): the flag counts as a setting of its own.
    changed[7].UseOriginOffset = false;
    changed[8].Name = "box";
    for (std::size_t i = 0; i < changed.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(base, changed[i]);
    }
}

// ---------------------------------------------------------------------------------------------
// Common validation

struct CValidateCase
{
    // Becomes part of the test's name, so it must be unique and hold only letters, digits or
    // underscores.
    std::string name;
    CBasePart::CConfig config;
    // The complete list in the order of reporting; an extra message fails the case just as a
    // lacking one does.
    CTexts errors;
    CTexts warnings;
};

// Combines the case parameter with the fixture's libraries: oak is 3, foam is 7, "T1" cuts both
// and "T2" only foam.
class CBasePartValidate : public CPartTest, public testing::WithParamInterface<CValidateCase>
{};

TEST_P(CBasePartValidate, GivesTheCommonMessages)
{
    const CValidateCase& c = GetParam();
    CRectangularPart part;
    CResultWMessages result;
    // Messages are collected in result, while the record is judged as passed in, without being
    // applied to the part.
    part.ValidateConfig(result, c.config);
    EXPECT_EQ(result.GetErrors(), c.errors);
    EXPECT_EQ(result.GetWarnings(), c.warnings);
    EXPECT_FALSE(part.IsConfigured());  // validation never changes the part
}

// The cases pin limits and precedence. Without a material only 635 appears, whether or not a tool
// is named; with one, an empty tool gives 634 and an unknown or unsuitable tool 930. An offset is
// checked only when used, and may reach 100 inches or 2500 millimetres inclusive on either axis:
// 100.0001 warns, 100 does not. Two axes past the limit still give one warning. Unit code 5 uses
// the millimetre limit, so 2000 passes. A large offset is a warning, never an error.
INSTANTIATE_TEST_SUITE_P(
    Cases, CBasePartValidate,
    testing::Values(
        CValidateCase{"Valid", BaseConfig(0.1, ELengthUnit::Inches, kOak, "T1"), {}, {}},
        CValidateCase{
            "NegativeDepth", BaseConfig(-0.5, ELengthUnit::Inches, kOak, "T1"), Texts({661}), {}},
        CValidateCase{
            "DepthNotANumber",
            BaseConfig(std::numeric_limits<double>::quiet_NaN(), ELengthUnit::Inches, kOak, "T1"),
            Texts({661}),
            {}},
        CValidateCase{
            "NoMaterialNoTool", BaseConfig(0.1, ELengthUnit::Inches, 0, ""), Texts({635}), {}},
        CValidateCase{
            "NoMaterialWithTool", BaseConfig(0.1, ELengthUnit::Inches, 0, "T1"), Texts({635}), {}},
        CValidateCase{"MaterialWithoutTool",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, ""),
                      Texts({634}),
                      {}},
        CValidateCase{"ToolNotForMaterial",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, "T2"),
                      Texts({930}),
                      {}},
        CValidateCase{"ToolForMaterial", BaseConfig(0.1, ELengthUnit::Inches, kFoam, "T2"), {}, {}},
        CValidateCase{
            "UnknownTool", BaseConfig(0.1, ELengthUnit::Inches, kOak, "T9"), Texts({930}), {}},
        CValidateCase{"ToolIdCaseMatters",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, "t1"),
                      Texts({930}),
                      {}},
        CValidateCase{"OffsetIgnoredWhenUnused",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, "T1", {5000, 5000}, false),
                      {},
                      {}},
        CValidateCase{"OffsetAtInchLimit",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, "T1", {100, -100}, true),
                      {},
                      {}},
        CValidateCase{"OffsetPastInchLimit",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, "T1", {100.0001, 0}, true),
                      {},
                      Texts({672})},
        CValidateCase{"OffsetFarPastInchLimitOnce",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, "T1", {150, 150}, true),
                      {},
                      Texts({672})},
        CValidateCase{"OffsetAtMillimetreLimit",
                      BaseConfig(0.1, ELengthUnit::Millimetres, kOak, "T1", {-2500, 2500}, true),
                      {},
                      {}},
        CValidateCase{"OffsetPastMillimetreLimit",
                      BaseConfig(0.1, ELengthUnit::Millimetres, kOak, "T1", {0, 2500.5}, true),
                      {},
                      Texts({672})},
        CValidateCase{"OtherUnitsAsMillimetres",
                      BaseConfig(0.1, static_cast<ELengthUnit>(5), kOak, "T1", {2000, 0}, true),
                      {},
                      {}},
        CValidateCase{"OffsetNotANumber",
                      BaseConfig(0.1, ELengthUnit::Inches, kOak, "T1",
                                 {std::numeric_limits<double>::quiet_NaN(), 0}, true),
                      {},
                      Texts({672})},
        CValidateCase{"Everything", BaseConfig(-1, ELengthUnit::Inches, 0, "", {0, 101}, true),
                      Texts({661, 635}), Texts({672})}),
    [](const testing::TestParamInfo<CValidateCase>& testCase) { return testCase.param.name; });

// The validation cases look their expected texts up in the same table, so they would not notice a
// changed wording. This test fixes the wording itself.
TEST(CBasePartTexts, AreTheSystemsOwn)
{
    EXPECT_EQ(GetResourceString(661), "Default cut depth must be 0 or larger");
    EXPECT_EQ(GetResourceString(672), "Origin offset seems seems very large");
    EXPECT_EQ(GetResourceString(634), "Need to select a default tool.");
    EXPECT_EQ(GetResourceString(635), "Need to select a material for the part.");
    EXPECT_EQ(GetResourceString(930), "The selected tool is not valid for use with the material.");
}

// ---------------------------------------------------------------------------------------------
// Settings, comparison, drawing

class CBasePartSettings : public CPartTest
{};

// SetConfig does not clamp as Validate does: it keeps -0.5 and reports the problem through its
// return value.
TEST_F(CBasePartSettings, SetConfigStoresANegativeDepthButFails)
{
    CRectangularPart part;
    const CBasePart::CConfig config =
        BaseConfig(-0.5, ELengthUnit::Millimetres, kFoam, "T2", {3, 4}, true);
    EXPECT_FALSE(part.SetConfig(config));
    EXPECT_EQ(part.GetDefaultCutDepth(), -0.5);

    // Starts with other values, so the comparison holds only if GetConfig overwrites every
    // setting.
    CBasePart::CConfig out = BaseConfig(0, ELengthUnit::Inches, 0, "");
    part.GetConfig(out);
    EXPECT_EQ(out, config);
    EXPECT_EQ(part.GetUnits(), ELengthUnit::Millimetres);
    EXPECT_EQ(part.GetMaterial(), kFoam);
    EXPECT_EQ(part.GetDefaultToolID(), "T2");
    EXPECT_EQ(part.GetOriginOffset(), CDPoint2D(3, 4));
    EXPECT_TRUE(part.GetUseOriginOffset());
    EXPECT_EQ(part.GetName(), "Box");

    // Zero is the smallest depth accepted.
    EXPECT_TRUE(part.SetConfig(BaseConfig(0.0, ELengthUnit::Millimetres, kFoam, "T2")));
}

TEST_F(CBasePartSettings, HasSameSettingsComparesKindSizesAndSettings)
{
    CRectangularPart a;
    a.ApplyConfig(OakConfig<CRectangularPart::CConfig>());
    // The clone is compared through the base pointer, so the sizes of the concrete kind must be
    // found from there.
    const std::unique_ptr<CBasePart> copy = a.Clone();
    EXPECT_TRUE(a.HasSameSettings(*copy));

    CRoundPart round;
    // The common settings are the same as those of the rectangular part, which leaves the kind as
    // the reason for the difference.
    round.ApplyConfig(OakConfig<CRoundPart::CConfig>());
    EXPECT_FALSE(a.HasSameSettings(round));

    CRectangularPart thicker;
    auto config = OakConfig<CRectangularPart::CConfig>();
    // Thickness is not in the base record, so comparing common settings alone would miss it.
    config.Thickness = 2.0;
    thicker.ApplyConfig(config);
    EXPECT_FALSE(a.HasSameSettings(thicker));

    CRectangularPart renamed;
    // Starts from a fresh record, so that the thickness of 2.0 does not carry over and the name
    // alone differs.
    config = OakConfig<CRectangularPart::CConfig>();
    config.Name = "Other";
    renamed.ApplyConfig(config);
    EXPECT_FALSE(a.HasSameSettings(renamed));
}

TEST_F(CBasePartSettings, DrawsTheOutlineOnlyWhenThereIsOne)
{
    const CMatrix3DSlow view;
    const CCanvasPen pen{0xff102030, 2.0f, ECanvasDash::Solid};

    CRectangularPart unconfigured;
    CRecordingCanvas empty;
    // Having nothing to draw counts as success, not as failure.
    EXPECT_TRUE(unconfigured.Draw(&empty, pen, view));
    EXPECT_TRUE(empty.calls.empty());

    for (const bool round : {false, true}) {
        SCOPED_TRACE(round ? "round" : "rectangular");
        std::unique_ptr<CSimplePartAbstract> part;
        if (round) {
            // ApplyConfig needs the record of the concrete kind, so the part is set up under its
            // own type before it moves to the common pointer.
            auto kind = std::make_unique<CRoundPart>();
            kind->ApplyConfig(OakConfig<CRoundPart::CConfig>());
            part = std::move(kind);
        } else {
            auto kind = std::make_unique<CRectangularPart>();
            kind->ApplyConfig(OakConfig<CRectangularPart::CConfig>());
            part = std::move(kind);
        }
        CRecordingCanvas canvas;
        EXPECT_TRUE(part->Draw(&canvas, pen, view));
        // Without a recorded call the loop below would pass without checking anything.
        ASSERT_FALSE(canvas.calls.empty());
        for (const CCanvasCall& call : canvas.calls)
            EXPECT_EQ(call.pen, pen);

        // The canvas now refuses its calls, and Draw must hand that failure back to its caller.
        canvas.answer = false;
        canvas.calls.clear();
        EXPECT_FALSE(part->Draw(&canvas, pen, view));
    }
}

TEST(CBasePartArea, DrawsOutlinePrimitivesThenHoles)
{
    CDOutline outline;
    // The two squares have different sizes on purpose: 10 and 2 wide, they can be told apart in
    // the recorded calls.
    outline.AddPrimitive(std::make_unique<CDRect>(CDPoint2D(0, 0), 10.0, 10.0, 0.0));
    outline.AddHole(std::make_unique<CDRect>(CDPoint2D(0, 0), 2.0, 2.0, 0.0));
    CBasePartArea area;
    area.SetOutline(outline);
    EXPECT_EQ(area.GetOutline().GetPrimitiveCount(), 1);
    EXPECT_EQ(area.GetOutline().GetHoleCount(), 1);

    CRecordingCanvas canvas;
    EXPECT_TRUE(area.Draw(&canvas, CCanvasPen{}, CMatrix3DSlow()));
    ASSERT_EQ(canvas.calls.size(), 2U);
    // Width of one call in canvas x, from the smallest to the largest point. It needs at least one
    // point.
    const auto span = [](const CCanvasCall& call) {
        int low = call.points.front().x;
        int high = low;
        for (const CCanvasPoint& p : call.points) {
            low = std::min(low, p.x);
            high = std::max(high, p.x);
        }
        return high - low;
    };
    EXPECT_GT(span(canvas.calls[0]), span(canvas.calls[1]));  // the outline comes first
}

// ---------------------------------------------------------------------------------------------
// Container

TEST(CBasePartContainer, HoldsReplacesAndClearsThePart)
{
    const auto container = std::make_shared<CBasePartContainer>();
    EXPECT_TRUE(container->IsEmpty());
    EXPECT_EQ(container->GetPart(), nullptr);

    // Every holder of the shared container sees a part set up anew.
    const std::shared_ptr<CBasePartContainer> holder = container;
    auto first = std::make_unique<CRectangularPart>();
    first->ApplyConfig(CRectangularPart::CConfig());
    container->SetPart(std::move(first));
    EXPECT_FALSE(holder->IsEmpty());
    // Asked through the second holder, which shares the container and not merely a copy of its
    // first state.
    EXPECT_STREQ(holder->GetPart()->GetRuntimeClassName(), "CRectangularPart");

    auto second = std::make_unique<CRoundPart>();
    second->ApplyConfig(CRoundPart::CConfig());
    // Remembered before the move empties second, to show that the container holds this very
    // object.
    const CBasePart* secondPointer = second.get();
    container->SetPart(std::move(second));
    EXPECT_EQ(holder->GetPart(), secondPointer);

    container->Clear();
    EXPECT_TRUE(holder->IsEmpty());
    EXPECT_EQ(holder->GetPart(), nullptr);

    // This part was never configured, yet the container is not empty: emptiness depends on holding
    // a part, not on its settings.
    const CBasePartContainer constructed(std::make_unique<CRoundPart>());
    EXPECT_FALSE(constructed.IsEmpty());
}

// ---------------------------------------------------------------------------------------------
// The "CBasePartData" element

class CBasePartXml : public CPartTest
{
  protected:
    // A configured oak part whose settings differ from every value the tests read.
    CBasePartXml()
    {
        // The part is configured from the start, so a failed read has to clear that state, and
        // leftovers such as 0.3 or "Before" show which fields the reader never reached.
        CRectangularPart::CConfig config(20, 30, 2, 0.3, 1, 1, ELengthUnit::Millimetres, kOak, "T1",
                                         CDPoint2D(7, 8), true, "Before");
        m_part.ApplyConfig(config);
    }

    // Reads a "CBasePartData" element given as text through the base level only.
    CResultWMessages ReadBase(const std::string& data)
    {
        // The qualified call below passes over the rectangular part's own reader, so the text
        // needs no sizes. The holder element gives the reader a parent in which to look for its
        // child.
        CXmlMarkup xml;
        EXPECT_TRUE(xml.SetDocument("<Holder>" + data + "</Holder>"));
        EXPECT_TRUE(xml.FindElement("Holder"));
        return m_part.CBasePart::ReadXML(xml);
    }

    CRectangularPart m_part;
};

// Every child of "CBasePartData", each optional field order kept apart for the test.
std::string BaseData(const std::string& without = {}, bool reversed = false)
{
    // A flag of 5 rather than 1 checks that a non-zero number counts as true.
    const std::vector<std::pair<std::string, std::string>> fields{
        {"XYOriginType", "3"},
        {"ZOrigin", "0"},
        {"Units", "0"},
        {"DefaultCutDepth", "0.1250"},
        {"OriginOffset", "<CDPoint2DData Version=\"1\"><X>-1.5</X><Y>2</Y></CDPoint2DData>"},
        {"UseOriginOffset", "5"},
        {"Material", "7"},
        {"DefaultToolID", "T2"},
        {"Name", "Sign"},
        {"DefaultRoughingToolID", ""},
        {"Comment", ""},
    };
    std::string children;
    for (const auto& [name, text] : fields) {
        // Drops the named field; the default empty name matches none, so all are written.
        if (name == without) continue;
        const std::string element = "<" + name + ">" + text + "</" + name + ">";
        // Putting each element in front of the earlier ones reverses the file order without a
        // second list.
        children = reversed ? element + children : children + element;
    }
    return "<CBasePartData Version=\"1\">" + children + "</CBasePartData>";
}

// The order in the file must not matter: reversed, the tool comes before its material and the
// depth before the units.
TEST_F(CBasePartXml, ReadsEverySettingInAnyOrder)
{
    for (const bool reversed : {false, true}) {
        SCOPED_TRACE(reversed ? "reversed" : "in order");
        const CResultWMessages result = ReadBase(BaseData({}, reversed));
        EXPECT_EQ(result.GetState(), CResult::OK);
        EXPECT_EQ(m_part.GetXYOriginType(), 3);
        EXPECT_EQ(m_part.GetZOrigin(), 0);
        EXPECT_EQ(m_part.GetUnits(), ELengthUnit::Inches);
        EXPECT_EQ(m_part.GetDefaultCutDepth(), 0.125);
        EXPECT_EQ(m_part.GetOriginOffset(), CDPoint2D(-1.5, 2));
        EXPECT_TRUE(m_part.GetUseOriginOffset());
        EXPECT_EQ(m_part.GetMaterial(), kFoam);
        EXPECT_EQ(m_part.GetDefaultToolID(), "T2");
        EXPECT_EQ(m_part.GetName(), "Sign");
        EXPECT_TRUE(m_part.IsConfigured());
        // Foam and "T2" are both in the libraries and fit each other.
        EXPECT_EQ(m_services->missingMaterialQuestions, 0);
        EXPECT_EQ(m_services->missingToolQuestions, 0);
    }
}

TEST_F(CBasePartXml, VersionIsNotChecked)
{
    std::string data = BaseData();
    // 11 is the length of the replaced attribute. The first match is the outer element's version,
    // not that of the nested point.
    data.replace(data.find("Version=\"1\""), 11, "Version=\"9\"");
    EXPECT_EQ(ReadBase(data).GetState(), CResult::OK);
}

// The reader takes fields in an order of its own, whatever the file order, and stops at the first
// one lacking. Fields before the units are therefore new, and those after keep their old values.
TEST_F(CBasePartXml, MissingUnitsLeavesTheLaterSettings)
{
    // Usable answers are prepared, so a question asked by mistake would also show in the material
    // and tool.
    m_services->missingMaterialAnswer = kOak;
    m_services->missingToolAnswer = "T1";
    const CResultWMessages result = ReadBase(BaseData("Units"));
    EXPECT_TRUE(result.Failed());
    // The failure lies in the state alone; no message text comes with it.
    EXPECT_TRUE(result.GetErrors().empty());
    EXPECT_FALSE(m_part.IsConfigured());

    EXPECT_EQ(m_part.GetXYOriginType(), 3);  // read before the missing field
    EXPECT_EQ(m_part.GetZOrigin(), 0);
    EXPECT_EQ(m_part.GetUnits(), ELengthUnit::Millimetres);  // kept, as everything after it
    EXPECT_EQ(m_part.GetDefaultCutDepth(), 0.3);
    EXPECT_EQ(m_part.GetOriginOffset(), CDPoint2D(7, 8));
    EXPECT_EQ(m_part.GetName(), "Before");
    // Material and tool were cleared first; a part that was not read asks nothing.
    EXPECT_EQ(m_part.GetMaterial(), 0);
    EXPECT_EQ(m_part.GetDefaultToolID(), "");
    EXPECT_EQ(m_services->missingMaterialQuestions, 0);
    EXPECT_EQ(m_services->missingToolQuestions, 0);
}

TEST_F(CBasePartXml, MissingElementIsAnErrorWithoutText)
{
    const CResultWMessages result = ReadBase("<Other/>");
    EXPECT_TRUE(result.Failed());
    // The fixture had configured the part, so the failed read must have withdrawn that.
    EXPECT_FALSE(m_part.IsConfigured());
}

TEST_F(CBasePartXml, UnknownCodesAreRefused)
{
    // The values lie just outside the accepted codes, which are 0 to 4 for the XY origin and 0 or
    // 1 for the Z origin and the units, with -7 further out.
    const std::pair<std::string, std::string> cases[] = {
        {"XYOriginType", "5"}, {"XYOriginType", "-1"}, {"ZOrigin", "2"},
        {"Units", "2"},        {"Units", "-7"},
    };
    for (const auto& [field, value] : cases) {
        SCOPED_TRACE(field + " " + value);
        // The good field is left out and the bad one added at the end, which works because file
        // order does not matter.
        std::string data = BaseData(field);
        data.insert(data.find("</CBasePartData>"), "<" + field + ">" + value + "</" + field + ">");
        const CResultWMessages result = ReadBase(data);
        EXPECT_TRUE(result.Failed());
        // Stops the test here if there is no message, since the next line indexes the first one.
        ASSERT_EQ(result.GetErrors().size(), 1U);
        EXPECT_NE(result.GetErrors()[0].find(field), std::string::npos);
        // Each case fails at the units or before them, so the fixture's millimetres survive all
        // passes.
        EXPECT_EQ(m_part.GetUnits(), ELengthUnit::Millimetres);  // never an unknown unit
        EXPECT_LE(m_part.GetXYOriginType(), 4);
        EXPECT_LE(m_part.GetZOrigin(), 1);
    }
}

// Reading asks nothing: the document asks once it knows the file opens.
TEST_F(CBasePartXml, ReadingKeepsAMissingMaterialAndToolWithoutAsking)
{
    std::string data = BaseData();
    // 22 is the length of the replaced element. No material 55 is in the library.
    data.replace(data.find("<Material>7</Material>"), 22, "<Material>55</Material>");
    // An answer is ready, so a reader that asked would end with foam instead of 55.
    m_services->missingMaterialAnswer = kFoam;
    EXPECT_EQ(ReadBase(data).GetState(), CResult::OK);
    EXPECT_EQ(m_services->missingMaterialQuestions, 0);
    EXPECT_EQ(m_services->missingToolQuestions, 0);
    EXPECT_EQ(m_part.GetMaterial(), 55);
    EXPECT_TRUE(m_part.IsMaterialMissing());
    EXPECT_TRUE(m_part.IsDefaultToolMissing());  // "T2" serves foam alone
}

// The material is settled before the tool is judged. With 55 replaced by foam, "T2" fits again and
// no tool question follows; judged against 55, it would have counted as missing.
TEST_F(CBasePartXml, ReplacesAMissingMaterialAndToolByTheUsersChoice)
{
    std::string data = BaseData();
    data.replace(data.find("<Material>7</Material>"), 22, "<Material>55</Material>");
    m_services->missingMaterialAnswer = kFoam;
    ASSERT_EQ(ReadBase(data).GetState(), CResult::OK);
    EXPECT_EQ(m_part.AskForMissingMaterialAndTool().GetState(), CResult::OK);
    EXPECT_EQ(m_part.GetMaterial(), kFoam);
    EXPECT_EQ(m_services->missingMaterialQuestions, 1);
    EXPECT_EQ(m_services->missingToolQuestions, 0);  // "T2" serves foam

    // Tool "T2" does not serve oak: the user is asked for another.
    data = BaseData();
    data.replace(data.find("<Material>7</Material>"), 22, "<Material>3</Material>");
    m_services->missingToolAnswer = "T1";
    ASSERT_EQ(ReadBase(data).GetState(), CResult::OK);
    EXPECT_EQ(m_part.AskForMissingMaterialAndTool().GetState(), CResult::OK);
    EXPECT_EQ(m_part.GetDefaultToolID(), "T1");
    // The counters run on across both halves, so 1 here means that the second half asked nothing
    // about the material.
    EXPECT_EQ(m_services->missingMaterialQuestions, 1);
    EXPECT_EQ(m_services->missingToolQuestions, 1);
    EXPECT_FALSE(m_part.IsMaterialMissing() || m_part.IsDefaultToolMissing());
}

// "Default" (0) is a material of every library: a part stored with it has no material chosen
// yet, and none is missing.
TEST_F(CBasePartXml, DefaultMaterialIsNotMissing)
{
    std::string data = BaseData();
    data.replace(data.find("<Material>7</Material>"), 22, "<Material>0</Material>");
    m_services->missingMaterialAnswer = kFoam;
    // Both results are dropped on purpose: this test looks only at the material and its question
    // counter.
    static_cast<void>(ReadBase(data));
    static_cast<void>(m_part.AskForMissingMaterialAndTool());
    EXPECT_EQ(m_services->missingMaterialQuestions, 0);
    EXPECT_EQ(m_part.GetMaterial(), 0);
}

// No answers are prepared in the services, which stands for a user who chooses nothing.
TEST_F(CBasePartXml, UnansweredQuestionsKeepTheValuesWithAWarning)
{
    std::string data = BaseData();
    data.replace(data.find("<Material>7</Material>"), 22, "<Material>55</Material>");
    ASSERT_EQ(ReadBase(data).GetState(), CResult::OK);
    const CResultWMessages result = m_part.AskForMissingMaterialAndTool();
    EXPECT_EQ(result.GetState(), CResult::Warning);
    EXPECT_EQ(result.GetWarnings().size(), 2U);  // the material, then the tool
    EXPECT_EQ(m_part.GetMaterial(), 55);
    EXPECT_EQ(m_part.GetDefaultToolID(), "T2");
    // Unlike a failed read, an unanswered question leaves the part configured.
    EXPECT_TRUE(m_part.IsConfigured());

    // The part is then not valid until it is set up again.
    CBasePart::CConfig config = BaseConfig(0, ELengthUnit::Inches, 0, "");
    // Fetches the settings actually kept, 55 and "T2", so validation judges those and not the
    // placeholder record.
    m_part.GetConfig(config);
    CResultWMessages validation;
    m_part.ValidateConfig(validation, config);
    EXPECT_TRUE(validation.Failed());
}

// Four decimals, or the shortest exact form when four would change the depth read back.
TEST_F(CBasePartXml, DepthIsWrittenWithFourDecimalsUnlessItNeedsMore)
{
    // Four decimals cannot hold 0.12345, so the longer form appears; 0.125 fits and is only padded
    // with a zero.
    const std::pair<double, const char*> cases[] = {
        {0.125, "0.1250"}, {0.12345, "0.12345"}, {0.0, "0.0000"}, {1.5, "1.5000"}};
    for (const auto& [depth, text] : cases) {
        SCOPED_TRACE(text);
        auto config = OakConfig<CRectangularPart::CConfig>();
        config.DefaultCutDepth = depth;
        m_part.ApplyConfig(config);
        const std::string document = PART_TEST::WriteDocument(m_part);
        EXPECT_NE(document.find(std::string("<DefaultCutDepth>") + text + "</DefaultCutDepth>"),
                  std::string::npos)
            << document;

        const std::string endTag = "</CBasePartData>";
        // The start tag is searched without its closing bracket because an attribute follows the
        // name.
        const auto begin = document.find("<CBasePartData");
        const auto end = document.find(endTag);
        // Both positions must be found before the arithmetic below, which would be meaningless
        // with npos.
        ASSERT_NE(begin, std::string::npos);
        ASSERT_NE(end, std::string::npos);
        // substr takes a length, hence the end tag's position plus its size, less the beginning.
        EXPECT_TRUE(ReadBase(document.substr(begin, end + endTag.size() - begin)).Succeeded());
        // Compared without a tolerance: the written text has to give back the identical double.
        EXPECT_EQ(m_part.GetDefaultCutDepth(), depth) << "reads back exactly";
    }
}

}  // namespace
