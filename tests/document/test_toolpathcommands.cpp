// Changing how cuts are machined through the document's history: whole configurations, holding
// tabs and a group's use of its members' tools.
#include "commandfixture.h"
#include "commands/toolpathcommands.h"
#include "cuts/combinedcut.h"
#include "cuts/groupcut.h"
#include "cuts/textcut.h"
#include "mixedcutsfixture.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;
using UNDO::CChangeCutToolPathCommand;
using UNDO::CChangeCutToolPathTabHoldersCommand;

namespace {

// Runs tool-path and tab commands on cuts of a prepared document and checks their names, when they
// are refused, and what undo and redo restore. Starting states are often written straight into a
// cut's configuration, outside the history, so that the history holds just the command under test;
// Do then reports whether the command was accepted. The first fixture covers chosen cases with
// known values, while the second repeats three tab commands over every cut of a larger document
// and compares the XML text instead of single settings.
class ToolPathCommands : public CMixedCutsTest
{
  protected:
    // Gives a reference to the cut's live configuration, which follows later commands and undos. A
    // test that needs an earlier state has to store a copy.
    static const CCutToolPathConfig& ConfigOf(const CSharedPointerWContainer& cut)
    {
        return cut->GetCut()->GetToolPathConfig();
    }
    static const CToolPathTabHolders& TabsOf(const CSharedPointerWContainer& cut)
    {
        return ConfigOf(cut).GetTabHolders();
    }
    // Holders with one contour of the given positions and a ramped top, 0.2 high.
    static CToolPathTabHolders PlacedTabs(const std::vector<double>& positions)
    {
        CToolPathTabHolders holders;
        for (const double position : positions)
            holders.AddPosition(0, 0, position);
        holders.SetHeight(0.2);
        holders.SetType(CToolPathTabHolders::TAB_RAMPED_TOP);
        return holders;
    }
    // The bool picks the constructor that switches tabs on or off; the other constructor takes
    // holders and a change mask. False means the command was refused, for example because the tabs
    // are already in that state.
    bool UseTabs(const CSharedPointerWContainer& cut, bool use)
    {
        return Do(std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, cut, use));
    }
};

TEST_F(ToolPathCommands, TheMaskChoosesTheDescription)
{
    // Copies of the cut's present settings are enough here: the commands are built and asked for
    // their names but not executed.
    const CCutToolPathConfig config = ConfigOf(rectangle);
    const CToolPathTabHolders tabs = TabsOf(rectangle);
    struct CCase
    {
        std::unique_ptr<UNDO::CCommand> command;
        std::string name;
    };
    // A mask with one bit can name the exact setting, such as 0x20 for the depth, while a mix
    // falls back to a general name: 0x11 is 0x10 + 0x1 and gives ToolPath, 0x14 is 0x10 + 0x4 and
    // gives ToolPath tabs. One bit is no guarantee of an exact name, as 0x10000 also gives
    // ToolPath.
    CCase cases[] = {
        {std::make_unique<CChangeCutToolPathCommand>(document, rectangle, config, 0x20),
         "rectangle ToolPath Depth"},
        {std::make_unique<CChangeCutToolPathCommand>(document, rectangle, config, 0x11),
         "rectangle ToolPath"},
        {std::make_unique<CChangeCutToolPathCommand>(document, rectangle, config, 0x80),
         "rectangle Tool"},
        {std::make_unique<CChangeCutToolPathCommand>(document, rectangle, config, 0x100),
         "rectangle Filled"},
        {std::make_unique<CChangeCutToolPathCommand>(document, rectangle, config, 0x8000),
         "rectangle ToolPath Stepover"},
        {std::make_unique<CChangeCutToolPathCommand>(document, rectangle, config, 0x10000),
         "rectangle ToolPath"},
        {std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, rectangle, tabs, 0x1),
         "rectangle Tab length"},
        {std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, rectangle, tabs, 0x8),
         "rectangle Tab type"},
        {std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, rectangle, tabs, 0x20),
         "rectangle Tab delete"},
        {std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, rectangle, tabs, 0x14),
         "rectangle ToolPath tabs"},
        {std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, rectangle, false),
         "rectangle Use Tabs"},
        {std::make_unique<UNDO::CChangeGroupCutChildToolPathCommand>(document, group,
                                                                     ConfigOf(group), false),
         "group Use member tools"},
    };
    for (const CCase& c : cases)
        EXPECT_EQ(c.command->GetName(), c.name);
}

TEST_F(ToolPathCommands, ChangesThatChangeNothingAreNotRecorded)
{
    // The mask claims a change but the configuration is the cut's own, so the refusal depends on
    // comparing the values and not on the mask.
    EXPECT_FALSE(Do(std::make_unique<CChangeCutToolPathCommand>(document, rectangle,
                                                                ConfigOf(rectangle), 0x10000)));
    EXPECT_FALSE(Do(std::make_unique<CChangeCutToolPathTabHoldersCommand>(
        document, rectangle, TabsOf(rectangle), 0x40)));
    EXPECT_FALSE(UseTabs(rectangle, true)) << "tabs are on already";
    auto* groupCut = dynamic_cast<CGroupCut*>(group->GetCut());
    EXPECT_FALSE(Do(std::make_unique<UNDO::CChangeGroupCutChildToolPathCommand>(
        document, group, ConfigOf(group), groupCut->GetUseMemberToolPaths())));
    // A refused command must leave no trace: no undo step and no redraw hint.
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
    EXPECT_TRUE(view.hints.empty());

    // This configuration really differs from the cut's, so the refusal below cannot be taken for
    // another change that changes nothing.
    CCutToolPathConfig deeper = ConfigOf(line);
    deeper.SetOverrideDefault(true);
    deeper.SetFinishDepth(0.4);
    // Built before the removal, so the command holds a cut that leaves the document between its
    // making and its execution.
    auto command = std::make_unique<CChangeCutToolPathCommand>(document, line, deeper, 0x20);
    document.RemoveCut(line);
    EXPECT_FALSE(Do(std::move(command))) << "the cut left the document";
}

TEST_F(ToolPathCommands, ConfigurationAndGroupChangesAlternateTwoStates)
{
    // Stored by value: a reference would follow the command, and the check after the undo would
    // compare the configuration with itself.
    const CCutToolPathConfig before = ConfigOf(line);
    CCutToolPathConfig inside = before;
    inside.SetLocationType(CCutToolPathConfig::LOCATION_INSIDE);
    inside.SetOffset(0.05);
    ASSERT_TRUE(Do(std::make_unique<CChangeCutToolPathCommand>(document, line, inside, 0x11)));
    EXPECT_EQ(ConfigOf(line), inside);
    EXPECT_EQ(view.hints, std::vector<int>{11});
    document.UndoRedo(true, 1);
    EXPECT_EQ(ConfigOf(line), before);
    document.UndoRedo(false, 1);
    EXPECT_EQ(ConfigOf(line), inside);

    // The middle of the closed line cut is far from its lines: only a filled cut is hit there.
    const CDPoint2D middle(5, 2.5);
    // The starting state has to be a miss, or the hit after filling would say nothing about the
    // outline being rebuilt.
    ASSERT_FALSE(line->GetCut()->IsHit(middle));
    // Starts from the inside configuration that the redo left on the cut, so filling is the one
    // difference this step makes.
    CCutToolPathConfig filled = ConfigOf(line);
    filled.SetFilled(true);
    ASSERT_TRUE(Do(std::make_unique<CChangeCutToolPathCommand>(document, line, filled, 0x100)));
    EXPECT_TRUE(line->GetCut()->IsHit(middle)) << "the outline follows the filled state";
    // The list has grown with the earlier steps on this cut, so its last entry is checked instead
    // of the whole list.
    EXPECT_EQ(view.hints.back(), 2) << "the design view draws the filling";
    document.UndoRedo(true, 1);
    EXPECT_FALSE(line->GetCut()->IsHit(middle));

    auto* groupCut = dynamic_cast<CGroupCut*>(group->GetCut());
    // Read from the group instead of assumed, so that the negated value below is a real change
    // whichever way the fixture set it.
    const bool useMembers = groupCut->GetUseMemberToolPaths();
    // One command carries both the configuration and the flag, so a single undo has to bring both
    // back.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeGroupCutChildToolPathCommand>(
        document, group, inside, !useMembers)));
    EXPECT_EQ(groupCut->GetUseMemberToolPaths(), !useMembers);
    EXPECT_EQ(ConfigOf(group), inside);
    document.UndoRedo(true, 1);
    EXPECT_EQ(groupCut->GetUseMemberToolPaths(), useMembers);
    EXPECT_NE(ConfigOf(group), inside);
}

TEST_F(ToolPathCommands, SwitchingTabsOffAndBackKeepsTheirPositions)
{
    CToolPathTabHolders placed = PlacedTabs({10, 60});
    // Written directly to the cut, so one undo takes back the switch and leaves these positions in
    // place.
    rectangle->GetCut()->GetToolPathConfig().SetTabHolders(placed);
    ASSERT_TRUE(UseTabs(rectangle, false));
    EXPECT_FALSE(ConfigOf(rectangle).GetUseTabs());
    document.UndoRedo(true, 1);
    EXPECT_TRUE(ConfigOf(rectangle).GetUseTabs());
    EXPECT_EQ(TabsOf(rectangle), placed);
}

TEST_F(ToolPathCommands, SwitchingTabsOnLaysTheirPositionsOutAfreshWhenTheGeometryChanged)
{
    // A filled disc with a hole (one polygon, two contours) whose tabs were placed on a single
    // contour.
    const CSharedPointerWContainer disc = MakeCircle(0, -3, 2, "disc");
    // Same centre as the disc and half its radius, so the hole lies wholly inside and the filled
    // result is a ring with an outer and an inner contour.
    const CSharedPointerWContainer hole = MakeCircle(0, -3, 1, "hole");
    CSharedPointerWContainer ring;
    CCombinedCut::CreateIn(ring, {disc}, {hole}, 0);
    ring->GetCut()->SetFilled(true);
    document.AddCut(ring, -1);
    // Two positions, both on contour 0 of polygon 0. The ring has two contours, so this layout no
    // longer fits it.
    const CToolPathTabHolders placed = PlacedTabs({25, 75});
    ring->GetCut()->GetToolPathConfig().SetTabHolders(placed);
    // Tabs must be off at the start, since switching on what is already on is refused and would
    // lay nothing out.
    ASSERT_FALSE(ConfigOf(ring).GetUseTabs());

    ASSERT_TRUE(UseTabs(ring, true));
    const CToolPathTabHolders& fitted = TabsOf(ring);
    ASSERT_EQ(fitted.GetPositionArrays().GetSize(), 1);
    // The stored layout of one contour holding 25 and 75 becomes two contours holding nothing: the
    // old positions are dropped, not moved to the new contours.
    EXPECT_EQ(fitted.GetPolygonPositions(0).GetSize(), 2) << "outline and hole";
    EXPECT_TRUE(fitted.IsEmpty());
    // Height, length and type do not depend on the contours, so they survive the new layout.
    EXPECT_EQ(fitted.GetHeight(), placed.GetHeight());
    EXPECT_EQ(fitted.GetLength(), placed.GetLength());
    EXPECT_EQ(fitted.GetType(), placed.GetType());
    document.UndoRedo(true, 1);
    EXPECT_EQ(TabsOf(ring), placed) << "the undo gives the cut its tabs as they were";

    // A cut without polygons has nowhere to keep positions: one empty polygon is left.
    newRectangle->GetCut()->GetToolPathConfig().SetTabHolders(placed);
    ASSERT_TRUE(UseTabs(newRectangle, true));
    EXPECT_EQ(TabsOf(newRectangle).GetPositionArrays().GetSize(), 1);
    EXPECT_TRUE(TabsOf(newRectangle).IsEmpty());
    EXPECT_EQ(TabsOf(newRectangle).GetHeight(), placed.GetHeight());
}

// Every kind of cut (the command fixture's shapes, drill holes, line cuts, group, combination
// and its members) and texts: one of two letters, an empty one and one along a circle.
class TabCommandsOnEveryKind : public CCommandTest
{
  protected:
    // The base class is constructed first, so its circle is ready to serve as the path of the last
    // text.
    TabCommandsOnEveryKind()
    {
        document.AddCut(MakeText("Ab", {}), -1);
        document.AddCut(MakeText("", {}), -1);
        document.AddCut(MakeText("Round", big), -1);
    }
    CSharedPointerWContainer MakeText(const std::string& letters,
                                      const CSharedPointerWContainer& path)
    {
        auto text = std::make_unique<CTextCut>();
        text->SetText(letters);
        text->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        text->SetOrigin({-8, 2});
        // A null path leaves the text in its default layout; the first two texts are made this
        // way.
        if (!path.IsNull()) {
            text->SetCurveType(CTextCut::CURVATURE_PATH);
            text->SetPathCut(path);
        }
        text->SetName("text " + letters);
        text->AssignNewGUID();
        return CSharedPointerWContainer(std::move(text));
    }
    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
};

// Tabs placed on geometry the cut no longer has (three polygons, positions on the first and the
// last), switched on or off: each tab command, one undo gives back the file text before it and
// one redo the text after it.
TEST_F(TabCommandsOnEveryKind, EveryTabCommandUndoesAndRedoesExactly)
{
    // Height and positions are set here but the type is left at its default, so that the other
    // holders can differ in it.
    CToolPathTabHolders stale;
    CToolPathTabHolders::CAAAToolPathTabPositions positions;
    positions.SetSize(3);
    positions[0][0] = {10, 60};
    positions[2][0] = {35};
    stale.SetPositionArrays(positions);
    stale.SetHeight(0.2);
    // Differs from the first holders in its type and in a position on the middle polygon, which
    // had none, so the third command has a real change to make.
    CToolPathTabHolders other = stale;
    other.SetType(CToolPathTabHolders::TAB_RAMPED_TOP);
    other.AddPosition(1, 0, 50);

    using CMake = std::function<std::unique_ptr<UNDO::CCommand>(const CSharedPointerWContainer&)>;
    // Functions instead of finished commands, because the history takes ownership of each command
    // and every cut and starting state needs a new one.
    const struct
    {
        const char* name;
        CMake make;
    } commands[] = {
        {"use tabs on",
         [this](const CSharedPointerWContainer& cut) {
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, cut, true);
         }},
        {"use tabs off",
         [this](const CSharedPointerWContainer& cut) {
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(document, cut, false);
         }},
        {"other tabs",
         [this, &other](const CSharedPointerWContainer& cut) {
             return std::make_unique<CChangeCutToolPathTabHoldersCommand>(
                 document, cut, other, CChangeCutToolPathTabHoldersCommand::CHANGE_ADD);
         }},
    };
    for (const CSharedPointerWContainer& cut : AllCutsOf(document)) {
        // Both starting states are tried, so each switch command meets a cut it changes and one
        // already in the wanted state: two states times three commands give six rounds a cut.
        for (const bool using_ : {false, true}) {
            CCutToolPathConfig& config = cut->GetCut()->GetToolPathConfig();
            // Set outside the history and once for all three commands, so each of them has to
            // leave this state behind for the next.
            config.SetTabHolders(stale);
            config.SetUseTabs(using_, false);
            for (const auto& command : commands) {
                SCOPED_TRACE(testing::Message() << cut->GetCut()->GetName(false) << " with tabs "
                                                << (using_ ? "on" : "off") << ": " << command.name);
                const std::string before = XmlOf(document);
                // Which commands are refused depends on the cut and its state, so a refusal is
                // accepted here as long as it changed nothing.
                if (!Do(command.make(cut))) {
                    EXPECT_TRUE(SameText(XmlOf(document), before)) << "refused, nothing changed";
                    continue;
                }
                const std::string after = XmlOf(document);
                document.UndoRedo(true, 1);
                // A failure ends the whole test, since later rounds would start from a document
                // that was not restored.
                ASSERT_TRUE(SameText(XmlOf(document), before)) << "one undo";
                document.UndoRedo(false, 1);
                ASSERT_TRUE(SameText(XmlOf(document), after)) << "one redo";
                // The redo left the command applied; this last undo brings the stale tabs back for
                // the next command in the list.
                document.UndoRedo(true, 1);
            }
        }
    }
}

}  // namespace
