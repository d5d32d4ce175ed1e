// Every structural, conversion and clean-up command, run on a document holding each cut kind:
// every cut it makes gets an id of its own, undo gives back the document's exact file text, and a
// redo after it the same text as the first run.
#include "commandfixture.h"
#include "commands/anchorcommands.h"
#include "commands/groupcommands.h"
#include "commands/linecommands.h"
#include "commands/multiplecommands.h"
#include "commands/removesmallcutscommand.h"
#include "commands/reordercutcommand.h"
#include "cuts/linecutcontrolpoints.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// A table of named builders feeds one parameterised test. Each builder gets the running fixture
// and returns a command on that test's own document. The test body then does, undoes, redoes and
// undoes it, comparing the document's XML text at each stage. The builder runs before the first
// text is taken, so it may prepare the document or the answers to questions without upsetting the
// comparison.
class CRoundTripTest;

// Holds a builder instead of a finished command because the table is evaluated when the tests are
// registered, before a fixture or document exists. It also keeps the case copyable, which a
// unique_ptr member would prevent.
struct CRoundTripCase
{
    // Becomes the last part of the test's name, so it must be unique in the table and hold only
    // letters, digits and underscores.
    std::string name;
    std::function<std::unique_ptr<UNDO::CCommand>(CRoundTripTest&)> make;
};

// The builders are lambdas outside the class, so the inherited members they use are republished in
// its public section.
class CRoundTripTest : public CCommandTest, public testing::WithParamInterface<CRoundTripCase>
{
  public:
    CMirvexDoc& Document() { return document; }
    // The sets of a line cut with one anchor selected.
    static LINE_CUT::CControlPointSetList AnchorSelected(const CSharedPointerWContainer& line,
                                                         std::size_t set, int point)
    {
        LINE_CUT::CControlPointSetList sets;
        // The line must hold a CLineCut, since the cast result is used unchecked. EXPECT is used
        // because ASSERT needs a function returning void.
        EXPECT_TRUE(dynamic_cast<const CLineCut*>(line->GetCut())->GetAnchorPointSets(sets, false));
        sets[set].SetPointFlags(point, 1U);
        return sets;
    }
    // Reversing gives a different order only for two or more cuts: a, b, c becomes c, b, a. A
    // reorder of fewer would fail the test's check that the document changed.
    static CCutList Reversed(const CCutArray& cuts) { return CCutList(cuts.rbegin(), cuts.rend()); }

    using CCommandTest::big;
    using CCommandTest::closedLine;
    using CCommandTest::combination;
    using CCommandTest::group;
    using CCommandTest::m1;
    using CCommandTest::m2;
    using CCommandTest::openLine;
    using CCommandTest::segment;
    using CCommandTest::shapes;
    using CCommandTest::small;
    using CCommandTest::TopLevel;
};

TEST_P(CRoundTripTest, UndoRestoresTheFileAndRedoRepeatsTheFirstRun)
{
    // Must come before the original text is taken, because RemoveSmallCuts alters a cut while
    // building its command.
    std::unique_ptr<UNDO::CCommand> command = GetParam().make(*this);
    ASSERT_NE(command, nullptr);
    const std::string original = XmlOf(document);
    // Checked beforehand so that a duplicate id found after the run can be laid to the command.
    ASSERT_TRUE(IdsAreUnique(document));
    ASSERT_TRUE(Do(std::move(command)));
    EXPECT_TRUE(IdsAreUnique(document)) << "every cut a command makes gets an id of its own";
    const std::string executed = XmlOf(document);
    // Without this, a command that did nothing would pass all the undo and redo comparisons below.
    ASSERT_FALSE(SameText(executed, original)) << "the command changed the document";

    // The first argument chooses the direction, true for undo and false for redo; the second is
    // the number of steps.
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), original));
    document.UndoRedo(false, 1);
    EXPECT_TRUE(SameText(XmlOf(document), executed));
    // The second undo starts from what the redo left, so a command that keeps stale state from its
    // first run shows up here.
    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), original));
    // After do, undo, redo, undo, the single command stands on the redo side, hence 1.
    EXPECT_EQ(document.GetCommandManager().GetRedoCount(), 1) << "no run failed";
}

std::vector<CRoundTripCase> RoundTripCases()
{
    using T = CRoundTripTest;
    return {
        {"Group",
         [](T& t) {
             return std::make_unique<UNDO::CGroupCutsCommand>(t.Document(),
                                                              CCutArray{t.shapes[3], t.openLine});
         }},
        {"Explode",
         [](T& t) { return std::make_unique<UNDO::CExplodeGroupCommand>(t.Document(), t.group); }},
        {"CombineSubtract",
         [](T& t) {
             return std::make_unique<UNDO::CCombineCutsCommand>(t.Document(), CCutArray{t.big},
                                                                CCutArray{t.small},
                                                                CBooleanOps::OPERATION_SUBTRACT);
         }},
        {"CombineOpenLineTarget",
         [](T& t) {
             // An open target makes the command ask first, and a declined question refuses the
             // run. The answer has to be set before the command is done.
             TestServices().yesNoAnswer = true;
             return std::make_unique<UNDO::CCombineCutsCommand>(
                 t.Document(), CCutArray{t.openLine, t.small}, CCutArray{},
                 CBooleanOps::OPERATION_ADD);
         }},
        {"Uncombine",
         [](T& t) {
             return std::make_unique<UNDO::CUnCombineCutCommand>(t.Document(), t.combination);
         }},
        {"ChangeParentIntoGroup",
         [](T& t) {
             return std::make_unique<UNDO::CChangeParentCommand>(t.Document(), t.group,
                                                                 CCutArray{t.small, t.big});
         }},
        {"ChangeParentToTopLevel",
         [](T& t) {
             // An empty container as the parent means the top level.
             return std::make_unique<UNDO::CChangeParentCommand>(
                 t.Document(), CSharedPointerWContainer(), CCutArray{t.m2, t.m1});
         }},
        {"ChangeParentIntoCombination",
         [](T& t) {
             return std::make_unique<UNDO::CChangeParentCommand>(t.Document(), t.combination,
                                                                 CCutArray{t.small});
         }},
        {"ConvertEveryKind",
         [](T& t) {
             // A copy, so that the insertion below leaves the fixture's own list alone.
             CCutArray cuts = t.shapes;
             cuts.insert(cuts.end(), {t.closedLine, t.group, t.combination});
             return std::make_unique<UNDO::CConvertCutToLinesCommand>(t.Document(), cuts);
         }},
        {"ConvertGroupMember",
         [](T& t) {
             return std::make_unique<UNDO::CConvertCutToLinesCommand>(t.Document(),
                                                                      CCutArray{t.m2});
         }},
        {"Connect",
         [](T& t) {
             return std::make_unique<UNDO::CConnectLineCommand>(t.Document(),
                                                                CCutArray{t.openLine, t.segment});
         }},
        {"SplitAtSegment",
         [](T& t) {
             // This overload takes the index of a segment; the next case uses the one that takes
             // selected anchors.
             return std::make_unique<UNDO::CSplitLineCutCommand>(t.Document(), t.closedLine, 1);
         }},
        {"SplitAtAnchor",
         [](T& t) {
             LINE_CUT::CControlPointSetList sets = T::AnchorSelected(t.openLine, 0, 1);
             return std::make_unique<UNDO::CSplitLineCutCommand>(t.Document(), t.openLine, sets);
         }},
        {"DeleteAnchor",
         [](T& t) {
             return std::make_unique<UNDO::CDeleteAnchorPointsCommand>(
                 t.Document(), t.closedLine, T::AnchorSelected(t.closedLine, 1, 0));
         }},
        {"DeleteAnchorEmptyingTheCut",
         [](T& t) {
             return std::make_unique<UNDO::CDeleteAnchorPointsCommand>(
                 t.Document(), t.segment, T::AnchorSelected(t.segment, 0, 1));
         }},
        {"RemoveSmallCuts",
         [](T& t) {
             // Set directly on the cut, so it is no step in the history. It is part of the
             // original text, and undo must bring the cut back filled.
             t.small->GetCut()->SetFilled(true);
             return std::make_unique<UNDO::CRemoveSmallCutsCommand>(t.Document(), 1.0);
         }},
        {"ReorderTopLevel",
         [](T& t) {
             return std::make_unique<UNDO::CReorderCutCommand>(t.Document(),
                                                               T::Reversed(t.TopLevel()));
         }},
        {"ReorderGroup",
         [](T& t) {
             CCutArray members;
             // Takes the group's current members, so the new order holds exactly the same cuts as
             // the old one.
             t.group->GetCut()->GetChildren(members, false);
             return std::make_unique<UNDO::CReorderCutCommand>(t.Document(), T::Reversed(members));
         }},
        {"Multiple",
         [](T& t) {
             // Filled by push_back because an initializer list copies its elements and a
             // unique_ptr cannot be copied.
             std::vector<std::unique_ptr<UNDO::CCommand>> children;
             children.push_back(
                 std::make_unique<UNDO::CGroupCutsCommand>(t.Document(), CCutArray{t.big}));
             // Both children are built before either runs. They work on different cuts, so the
             // second does not rely on the result of the first.
             children.push_back(std::make_unique<UNDO::CConvertCutToLinesCommand>(
                 t.Document(), CCutArray{t.shapes[0]}));
             return std::make_unique<UNDO::CMultipleCommands>(t.Document(), std::move(children),
                                                              CCutArray{t.big, t.shapes[0]});
         }},
    };
}

INSTANTIATE_TEST_SUITE_P(Commands, CRoundTripTest, testing::ValuesIn(RoundTripCases()),
                         [](const testing::TestParamInfo<CRoundTripCase>& param) {
                             return param.param.name;
                         });

}  // namespace
