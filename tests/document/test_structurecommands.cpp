// Grouping, exploding, combining, uncombining and moving cuts between parents: where the cuts go,
// and that undo and redo bring back the same objects in the same order with the same ids.
#include "commandfixture.h"
#include "commands/groupcommands.h"
#include "cuts/textcut.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// The ids of cuts, in order.
std::vector<int> IdsOf(const CCutArray& cuts)
{
    std::vector<int> ids;
    for (const CSharedPointerWContainer& cut : cuts)
        ids.push_back(cut->GetCut()->GetGUID());
    return ids;
}

// Asks the cut for its children instead of casting to a kind, so it serves groups and combinations
// alike. The result is a list of its own that later commands do not change.
CCutArray MembersOf(const CSharedPointerWContainer& parent)
{
    CCutArray members;
    parent->GetCut()->GetChildren(members, false);
    return members;
}

// Fixture for commands that move cuts between the top level and a parent. Tests note the ids of
// the top level, run a command, and compare ids again after undo and redo; equal lists mean the
// same cuts in the same order, which names or counts alone would not prove.
class StructureCommands : public CDocumentTest
{
  protected:
    // The history takes over the command, so the caller's pointer is empty afterwards. A test that
    // needs the command later, for its group or combination, takes a reference before handing it
    // over.
    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
    CCutArray TopLevel() const
    {
        // A copy of the list as it is now, in the array type that IdsOf takes.
        return CCutArray(document.GetCutList().begin(), document.GetCutList().end());
    }
    // Seven top-level circles named c0 to c6.
    CCutArray AddSeven()
    {
        CCutArray cuts;
        for (int i = 0; i < 7; ++i)
            cuts.push_back(AddCircle(i, 1, "c" + std::to_string(i)));
        return cuts;
    }
};

TEST_F(StructureCommands, GroupAndUndoRestoreTheFormerPlacesAndRedoTheSameGroup)
{
    const CCutArray cuts = AddSeven();
    const std::vector<int> ids = IdsOf(TopLevel());
    // The cuts are given against their order in the document. A group that sorted its members, or
    // an undo that put them back in the command's order, would fail the checks below.
    auto command = std::make_unique<UNDO::CGroupCutsCommand>(document, CCutArray{cuts[5], cuts[2]});
    // Stays valid after the move, as the history keeps the command object alive; the group can be
    // asked for once the command has run.
    UNDO::CGroupCutsCommand& grouping = *command;
    ASSERT_TRUE(document.GetCommandManager().DoCommand(std::move(command), true));
    const CSharedPointerWContainer group = grouping.GetGroup();
    EXPECT_EQ(grouping.GetName(), "Group");
    // Two of the seven cuts moved into the group, so the other five stand at 0 to 4 and the group
    // at 5.
    EXPECT_EQ(document.GetCutIndex(group), 5) << "the group comes last";
    EXPECT_EQ(NamesOf(dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList()),
              (std::vector<std::string>{"c5", "c2"}))
        << "members in the command's order";
    const int groupId = group->GetCut()->GetGUID();
    EXPECT_NE(groupId, 0) << "a new group has an id of its own";

    document.UndoRedo(true, 1);
    EXPECT_EQ(IdsOf(TopLevel()), ids) << "c2 and c5 back at 2 and 5";
    // The handle still names the group's container, which is empty while the grouping is undone.
    // The redo fills the same container again, so handles held elsewhere work once more, and with
    // the same id.
    EXPECT_TRUE(group.IsNull());
    document.UndoRedo(false, 1);
    EXPECT_EQ(document.GetCutIndex(group), 5) << "the same container";
    EXPECT_EQ(group->GetCut()->GetGUID(), groupId);
    EXPECT_EQ(IdsOf(MembersOf(group)), (std::vector<int>{ids[5], ids[2]}));

    // A single cut may be grouped.
    EXPECT_TRUE(Do(std::make_unique<UNDO::CGroupCutsCommand>(document, CCutArray{cuts[0]})));
}

TEST_F(StructureCommands, ExplodeAppendsTheMembersAndUndoPutsTheGroupBack)
{
    AddSeven();
    const CSharedPointerWContainer m1 = MakeCircle(0, 5, 1, "m1");
    const CSharedPointerWContainer m2 = MakeCircle(2, 5, 1, "m2");
    // Gives one member a setting of its own that the group does not have, to show below that
    // exploding replaces it and the undo returns it.
    m2->GetCut()->GetToolPathConfig().SetUseTabs(true, true);
    const CSharedPointerWContainer group = MakeGroup({m1, m2}, "g");
    document.AddCut(group, 3);
    // This pointer is used again after the undo, which holds because exploding keeps the group's
    // cut alive and the undo puts the same object back.
    auto* groupCut = dynamic_cast<CGroupCut*>(group->GetCut());
    // The group's own configuration counts from here on, not that of its members, so its offset of
    // 0.125 is what the members must carry on with after the explosion.
    groupCut->SetUseMemberToolPaths(false);
    groupCut->GetToolPathConfig().SetOffset(0.125);

    ASSERT_TRUE(Do(std::make_unique<UNDO::CExplodeGroupCommand>(document, group)));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Explode g");
    // The members go to the end of the list, not to place 3 where the group stood; the undo has to
    // return the group to 3.
    EXPECT_EQ(NamesOf(document.GetCutList()),
              (std::vector<std::string>{"c0", "c1", "c2", "c3", "c4", "c5", "c6", "m1", "m2"}));
    EXPECT_DOUBLE_EQ(m2->GetCut()->GetToolPathConfig().GetOffset(), 0.125)
        << "members take the group's configuration";
    EXPECT_FALSE(m2->GetCut()->GetToolPathConfig().GetUseTabs()) << "without its tabs";

    document.UndoRedo(true, 1);
    EXPECT_EQ(document.GetCutIndex(group), 3);
    EXPECT_EQ(groupCut->GetMemberCount(), 2);
    EXPECT_TRUE(m2->GetCut()->GetToolPathConfig().GetUseTabs()) << "each member's own back";
    // The link from member to parent has to come back as well as the group's list of members.
    EXPECT_EQ(m1->GetCut()->GetParent(), group);

    // A group inside another parent is not exploded.
    const CSharedPointerWContainer inner = MakeGroup({MakeCircle(0, 9, 1, "i")}, "inner");
    document.AddCut(MakeGroup({inner}, "outer"), -1);
    EXPECT_FALSE(Do(std::make_unique<UNDO::CExplodeGroupCommand>(document, inner)));
}

TEST_F(StructureCommands, CombineDescribesItsOperandsAndRefusesACutGivenTwice)
{
    const CSharedPointerWContainer circle = AddCircle(0, 1, "Circle");
    const CSharedPointerWContainer other = AddCircle(0.5, 1, "Rectangle");
    const CSharedPointerWContainer third = AddCircle(1, 1, "Third");
    struct CCase
    {
        CCutArray targets;
        CCutArray operands;
        int type;
        std::string name;
    };
    // The name joins the first target and the operand by the operation. Several operands are
    // summed up as "Multiple Cuts", and without operands the second target takes their place in
    // the name.
    const CCase cases[] = {
        {{circle}, {other}, CBooleanOps::OPERATION_SUBTRACT, "Circle - Rectangle"},
        {{circle}, {other, third}, CBooleanOps::OPERATION_ADD, "Circle + Multiple Cuts"},
        {{circle, third}, {}, CBooleanOps::OPERATION_INTERSECTION, "Circle Intersection Third"},
    };
    // These commands are built for their names and not run, so the same circles can serve each
    // case and the document still has its three cuts afterwards.
    for (const CCase& c : cases)
        EXPECT_EQ(UNDO::CCombineCutsCommand(document, c.targets, c.operands, c.type).GetName(),
                  c.name);
    // The circle is both target and operand here. It cannot be a member twice, so the command is
    // refused and the circles stay at the top level.
    EXPECT_FALSE(Do(std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{circle}, CCutArray{circle, other}, CBooleanOps::OPERATION_ADD)));
    EXPECT_EQ(document.GetCutCount(), 3);
}

TEST_F(StructureCommands, CombineAndUncombineRoundTripsKeepMemberOrderAndIds)
{
    const CCutArray cuts = AddSeven();
    const std::vector<int> before = IdsOf(TopLevel());
    auto command = std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{cuts[4], cuts[1]}, CCutArray{cuts[2], cuts[6]},
        CBooleanOps::OPERATION_ADD);
    UNDO::CCombineCutsCommand& combining = *command;
    ASSERT_TRUE(Do(std::move(command)));
    const CSharedPointerWContainer combination = combining.GetCombination();
    // Four of the seven cuts became members, which leaves c0, c3 and c5 at 0 to 2 and the
    // combination at 3.
    EXPECT_EQ(document.GetCutIndex(combination), 3);
    // Targets come first and operands after them, each in the order given: c4, c1, then c2, c6.
    EXPECT_EQ(IdsOf(MembersOf(combination)),
              (std::vector<int>{before[4], before[1], before[2], before[6]}));
    const int id = combination->GetCut()->GetGUID();
    EXPECT_EQ(std::count(before.begin(), before.end(), id), 0) << "an id of its own";

    document.UndoRedo(true, 1);
    EXPECT_EQ(IdsOf(TopLevel()), before);
    document.UndoRedo(false, 1);
    // The redo must not hand out a new id, since later steps of the history and the file refer to
    // the cut by the one it had.
    EXPECT_EQ(combination->GetCut()->GetGUID(), id);
    EXPECT_EQ(IdsOf(MembersOf(combination)),
              (std::vector<int>{before[4], before[1], before[2], before[6]}));

    ASSERT_TRUE(Do(std::make_unique<UNDO::CUnCombineCutCommand>(document, combination)));
    EXPECT_EQ(IdsOf(TopLevel()), (std::vector<int>{before[0], before[3], before[5], before[4],
                                                   before[1], before[2], before[6]}))
        << "the members, targets first, at the end";
    // Takes back the uncombining alone: the combination returns to place 3 and its members leave
    // the end of the list, where they had been put.
    document.UndoRedo(true, 1);
    EXPECT_EQ(document.GetCutIndex(combination), 3);
    EXPECT_EQ(IdsOf(MembersOf(combination)),
              (std::vector<int>{before[4], before[1], before[2], before[6]}));
    // Each member's link to its parent must be restored too, not just the combination's list.
    EXPECT_EQ(cuts[2]->GetCut()->GetParent(), combination);
    // The second undo takes back the combining itself, so the members return from the combination
    // to their first places among the seven.
    document.UndoRedo(true, 1);
    EXPECT_EQ(IdsOf(TopLevel()), before);
}

// A combination whose members the steps before took away (here moved to the top level) is
// uncombined like any other: its undo puts it back in its place, keeping the steps below, and its
// redo takes it out again.
TEST_F(StructureCommands, AnEmptiedCombinationUncombinesUndoesAndRedoes)
{
    const CCutArray cuts = AddSeven();
    const std::vector<int> before = IdsOf(TopLevel());
    auto command = std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{cuts[1]}, CCutArray{cuts[2]}, CBooleanOps::OPERATION_ADD);
    UNDO::CCombineCutsCommand& combining = *command;
    ASSERT_TRUE(Do(std::move(command)));
    const CSharedPointerWContainer combination = combining.GetCombination();
    // A null parent means the top level. Both members leave, and the combination stays in the
    // document with nothing in it.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeParentCommand>(
        document, CSharedPointerWContainer(), CCutArray{cuts[1], cuts[2]})));
    ASSERT_TRUE(MembersOf(combination).empty());
    // The list is now c0, c3, c4, c5, c6, the combination, c1, c2, so the place to return to is 5,
    // with cuts on both sides of it.
    const int place = document.GetCutIndex(combination);

    ASSERT_TRUE(Do(std::make_unique<UNDO::CUnCombineCutCommand>(document, combination)));
    EXPECT_FALSE(document.IsCutInDocument(combination));
    document.UndoRedo(true, 1);
    EXPECT_EQ(document.GetCutIndex(combination), place);
    // Three steps were done and one was undone, so two are left to undo. An undo that failed to
    // put back a combination without members could not keep them usable.
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 2) << "the steps below stay";
    EXPECT_TRUE(services->shownErrors.empty());
    document.UndoRedo(false, 1);
    EXPECT_FALSE(document.IsCutInDocument(combination));
    // After the redo all three steps are in effect again, and undoing them together passes through
    // the emptied combination once more on the way back to the seven circles.
    document.UndoRedo(true, 3);
    EXPECT_EQ(IdsOf(TopLevel()), before);
}

TEST_F(StructureCommands, AnEmptyCombinationIsRefusedWithTheCutsInPlace)
{
    const CCutArray cuts = AddSeven();  // centres 1 apart, radius 0.5: c0 and c3 do not meet
    const std::vector<int> before = IdsOf(TopLevel());
    EXPECT_FALSE(Do(std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{cuts[0]}, CCutArray{cuts[3]}, CBooleanOps::OPERATION_INTERSECTION)));
    EXPECT_EQ(IdsOf(TopLevel()), before);
    // Stops the test if there is no message, as the lines below read the first one.
    ASSERT_EQ(services->shownErrors.size(), 1U);
    EXPECT_EQ(services->shownErrors[0].title, "Cut Creation Error");
    EXPECT_EQ(services->shownErrors[0].instruction,
              "The combination of cuts resulted in an empty cut, this is not allowed.");
    // A refused command is not a step of the history, so there is nothing to undo.
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 0);
}

TEST_F(StructureCommands, AnOpenTargetLineIsClosedByTheCombinationWhenTheUserAgrees)
{
    // A right triangle of legs 2 drawn open, and a square over its corner at (2, 0).
    const CSharedPointerWContainer open = MakeLine({{0, 0}, {2, 0}, {2, 2}}, false, "open");
    document.AddCut(open, -1);
    const CSharedPointerWContainer square =
        MakeLine({{1, -1}, {3, -1}, {3, 1}, {1, 1}}, true, "sq");
    document.AddCut(square, -1);
    const std::string untouched = XmlOf(document);

    // The fixture's services answer the question in place of a user and record it, so the test can
    // both steer the command and check what was asked.
    services->yesNoAnswer = false;
    EXPECT_FALSE(Do(std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{open}, CCutArray{square}, CBooleanOps::OPERATION_SUBTRACT)));
    ASSERT_EQ(services->yesNoQuestions.size(), 1U);
    EXPECT_EQ(services->yesNoQuestions[0].title, "Combine Cuts Warning");
    EXPECT_EQ(services->yesNoQuestions[0].instruction,
              "Do you want to automatically close the line and continue?");
    // The refusal has to come before the document is touched: the line is still open, and both
    // cuts are in their places.
    EXPECT_TRUE(SameText(XmlOf(document), untouched)) << "No changes nothing";

    services->yesNoAnswer = true;
    auto command = std::make_unique<UNDO::CCombineCutsCommand>(
        document, CCutArray{open}, CCutArray{square}, CBooleanOps::OPERATION_SUBTRACT);
    UNDO::CCombineCutsCommand& combining = *command;
    ASSERT_TRUE(Do(std::move(command)));
    // The triangle of area 2 loses the unit square [1, 2] x [0, 1] that the square covers.
    const CBaseCut& combination = *combining.GetCombination()->GetCut();
    std::vector<CCutPolygonRep> polygons;
    combination.GetPolygonRepresentations(polygons, EToleranceKind::Fine, true);
    // The outcome may come as several polygons, so their areas are added up.
    double area = 0.0;
    for (const CCutPolygonRep& representation : polygons)
        for (const CDPolygonWithHoles& polygon : representation.Polygons)
            area += polygon.GetArea();
    // Half of 2 * 2 gives 2 for the closed triangle, less 1 for the square. The small tolerance is
    // for the arithmetic of the outlines.
    EXPECT_NEAR(area, 1.0, 1e-6);
    EXPECT_FALSE(dynamic_cast<const CLineCut*>(open->GetCut())->IsClosed())
        << "the line itself stays as drawn";

    document.UndoRedo(true, 1);
    document.UndoRedo(false, 1);
    // One question came from the run answered with No and one from the run answered with Yes. The
    // redo uses the answer already given, so a third would mean it had asked again.
    EXPECT_EQ(services->yesNoQuestions.size(), 2U) << "a redo asks no question";
}

TEST_F(StructureCommands, ChangeParentMovesCutsAndUndoPutsThemBackInPlace)
{
    AddSeven();
    const CSharedPointerWContainer m1 = MakeCircle(0, 5, 1, "m1");
    const CSharedPointerWContainer m2 = MakeCircle(2, 5, 1, "m2");
    const CSharedPointerWContainer m3 = MakeCircle(4, 5, 1, "m3");
    const CSharedPointerWContainer group = MakeGroup({m1, m2, m3}, "g");
    document.AddCut(group, 2);
    const std::string original = XmlOf(document);

    // A null parent moves the cuts to the top level, where they are appended in the order of the
    // command, m3 before m1, whatever their order in the group.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CChangeParentCommand>(
        document, CSharedPointerWContainer(), CCutArray{m3, m1})));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Change Group Cuts");
    const std::vector<std::string> names = NamesOf(document.GetCutList());
    EXPECT_EQ(std::vector<std::string>(names.end() - 2, names.end()),
              (std::vector<std::string>{"m3", "m1"}))
        << "the command's order at the top level";
    EXPECT_EQ(NamesOf(dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList()),
              (std::vector<std::string>{"m2"}));
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), original));

    // Into a group: by their former order.
    const CSharedPointerWContainer c5 = *std::next(document.GetCutList().begin(), 6);
    const CSharedPointerWContainer c0 = document.GetCutList().front();
    // The command names c5 before c0, yet c0 joins first. With the group at place 2 the list reads
    // c0, c1, g, c2 to c6, so c0 stands at 0 and c5 at 6, and that order decides, unlike in a move
    // to the top level.
    ASSERT_TRUE(
        Do(std::make_unique<UNDO::CChangeParentCommand>(document, group, CCutArray{c5, c0})));
    EXPECT_EQ(NamesOf(dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList()),
              (std::vector<std::string>{"m1", "m2", "m3", "c0", "c5"}));
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), original));

    EXPECT_FALSE(Do(std::make_unique<UNDO::CChangeParentCommand>(document, group, CCutArray{m1})))
        << "already there";
    EXPECT_FALSE(Do(std::make_unique<UNDO::CChangeParentCommand>(document, m1, CCutArray{c0})))
        << "a circle holds no members";
    EXPECT_FALSE(
        Do(std::make_unique<UNDO::CChangeParentCommand>(document, group, CCutArray{group})))
        << "a group cannot hold itself";
    // Compared once after the three refusals, so a trace left by one of them would show here.
    EXPECT_TRUE(SameText(XmlOf(document), original));
}

// A text cannot join the group or combination it follows (the group would be laid out along
// itself): the move is refused before any cut leaves its place, so nothing is lost.
TEST_F(StructureCommands, ATextDoesNotMoveIntoTheParentItFollows)
{
    AddSeven();
    const CSharedPointerWContainer group =
        MakeGroup({MakeCircle(0, 5, 1, "m1"), MakeCircle(2, 5, 1, "m2")}, "g");
    document.AddCut(group, -1);
    auto text = std::make_unique<CTextCut>();
    text->SetText("Ab");
    text->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
    text->SetCurveType(CTextCut::CURVATURE_PATH);
    text->SetName("along");
    text->AssignNewGUID();
    const CSharedPointerWContainer along(std::move(text));
    document.AddCut(along, -1);
    // From here on the text is laid out along the group, which is the link that makes the moves
    // below impossible.
    ASSERT_TRUE(dynamic_cast<CTextCut&>(*along->GetCut()).SetPathCut(group));
    const CSharedPointerWContainer circle = document.GetCutList().front();
    const std::string original = XmlOf(document);

    EXPECT_FALSE(
        Do(std::make_unique<UNDO::CChangeParentCommand>(document, group, CCutArray{along})));
    // The command is refused as a whole: the circle could join the group on its own, but it must
    // not be moved while the text stays behind.
    EXPECT_FALSE(
        Do(std::make_unique<UNDO::CChangeParentCommand>(document, group, CCutArray{circle, along})))
        << "not even with another cut that could go";
    EXPECT_TRUE(document.IsCutInDocument(along));
    EXPECT_TRUE(SameText(XmlOf(document), original));

    // So also in the document read back from its file, whose text finds its path by its id.
    CMirvexDoc reopened;
    // Stands before the loading, so that the cuts are read with the services of the new document.
    // It is declared after that document and therefore ends before it does.
    const CScopedDocumentServices reading(reopened);
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(original));
    ASSERT_TRUE(reopened.LoadFromXml(markup).Succeeded());
    // The group and the text were added last, in that order, so they are the last two cuts of the
    // list. The check of the name makes sure of it before the move is tried.
    const CSharedPointerWContainer readGroup = *std::prev(reopened.GetCutList().end(), 2);
    const CSharedPointerWContainer readText = reopened.GetCutList().back();
    ASSERT_EQ(readText->GetCut()->GetName(false), "along");
    // Goes to the history of the document just read, as the fixture's Do would run the command in
    // the other one.
    EXPECT_FALSE(reopened.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CChangeParentCommand>(reopened, readGroup, CCutArray{readText}),
        false));
    // Equal text shows both that the refusal changed nothing and that reading the file and writing
    // it again gives the same document.
    EXPECT_TRUE(SameText(XmlOf(reopened), original));
}

}  // namespace
