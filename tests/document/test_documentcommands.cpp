// The document's own commands: part options, cut order and clean, run through the history.
#include "commands/removesmallcutscommand.h"
#include "commands/reordercutcommand.h"
#include "documentfixture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Drives the document's part options, cut ordering and small-cut cleaning on a fixture document,
// and checks cut names, undo names and the hints the view received. The answers a user would give
// are set on the services first, and the document call that follows takes its input from them.
// Results are compared as name lists, so both the order and the presence of cuts are tested. Undo
// and redo run on the same document, so each step depends on the state the one before it left.
std::vector<std::string> MemberNames(const CSharedPointerWContainer& group)
{
    // The container must hold a CGroupCut; for another kind of cut the cast gives null.
    return NamesOf(dynamic_cast<const CGroupCut*>(group->GetCut())->GetMemberList());
}

// Returns the handle it was given, so the call can stand inside a MakeGroup list.
CSharedPointerWContainer Filled(CSharedPointerWContainer cut)
{
    cut->GetCut()->SetFilled(true);
    return cut;
}

class DocumentCommands : public CDocumentTest
{};

TEST_F(DocumentCommands, PartOptionsReplaceThePartInSelectModeOnly)
{
    services->partAnswer = [] { return MakePart(20.0, 4.0, ELengthUnit::Inches, 0, "Wider"); };
    EXPECT_FALSE(document.OnPartOptions()) << "not in select mode";
    document.SetSelectMode(true);
    EXPECT_TRUE(document.OnPartOptions());
    EXPECT_EQ(document.GetTitle(), "Wider");
    // The list is compared whole, so it also shows that the refused call before select mode sent
    // no hint.
    EXPECT_EQ(view.hints, (std::vector<int>{12}));
    CDPoint2D centre(0.0, 0.0);
    document.ConvertOrigin(centre, true);
    // The new part is 20 wide, so the centre at x = 0 converts to 20 / 2 = 10.
    EXPECT_DOUBLE_EQ(centre.GetX(), 10.0) << "the origin transforms follow the new part";
    services->partAnswer = nullptr;
    EXPECT_FALSE(document.OnPartOptions());
}

TEST_F(DocumentCommands, SetOrderAndReorderRunAsUndoableCommands)
{
    AddCircle(0.0, 1, "a");
    AddCircle(1.0, 1, "b");
    const CSharedPointerWContainer group =
        MakeGroup({MakeCircle(0, 0, 1, "m1"), MakeCircle(1, 0, 1, "m2")}, "g");
    document.AddCut(group, -1);
    EXPECT_TRUE(document.CanSetOrder());
    // Nothing is selected yet; the same query turns true once the group is selected below.
    EXPECT_FALSE(document.CanReorderGroup());

    services->reverseCutOrder = true;
    ASSERT_TRUE(document.OnCutOrder(false));
    EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"g", "b", "a"}));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "ReOrder Cuts");
    EXPECT_EQ(view.hints, (std::vector<int>{9}));

    document.SelectCut(group, true, false);
    EXPECT_TRUE(document.CanReorderGroup());
    // True orders the members of the selected group, false the top-level cuts. The undo name then
    // carries the group's name.
    ASSERT_TRUE(document.OnCutOrder(true));
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"m2", "m1"}));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "ReOrder g");

    // True undoes and false redoes, here two steps: the member order first, then the top-level
    // order.
    document.UndoRedo(true, 2);
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"m1", "m2"}));
    EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"a", "b", "g"}));
    document.UndoRedo(false, 2);
    EXPECT_EQ(NamesOf(document.GetCutList()), (std::vector<std::string>{"g", "b", "a"}));

    // An order that no longer matches the level is refused and leaves the history alone.
    const int steps = document.GetCommandManager().GetUndoCount();
    AddCircle(5.0, 1, "late");
    // The level now holds g, b, a and late, while this order names only g and late.
    CCutList stale{document.GetCutList().front(), document.GetCutList().back()};
    EXPECT_FALSE(document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CReorderCutCommand>(document, stale), false));
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), steps);

    services->reverseCutOrder = false;
    EXPECT_FALSE(document.OnCutOrder(false)) << "cancelled";
}

TEST_F(DocumentCommands, CleanRemovesSmallFilledCutsAtEveryDepth)
{
    // Areas: radius 0.1 gives 0.0314, radius 1 gives 3.14.
    Filled(AddCircle(0.0, 1, "big"));
    AddCircle(1.0, 1, "open small");  // not filled: never small
    document.GetCutList().back()->GetCut()->SetFilled(false);
    const CSharedPointerWContainer smallTop = Filled(MakeCircle(2, 0, 0.1, "small"));
    document.AddCut(smallTop, -1);
    // Both members fall below the minimum, so the whole group leaves the list instead of staying
    // behind empty.
    const CSharedPointerWContainer allSmall = MakeGroup(
        {Filled(MakeCircle(0, 3, 0.1, "s1")), Filled(MakeCircle(1, 3, 0.1, "s2"))}, "all small");
    document.AddCut(allSmall, -1);
    // Only one member is small, so the group stays with the other.
    const CSharedPointerWContainer mixed = MakeGroup(
        {Filled(MakeCircle(0, 5, 1, "keep")), Filled(MakeCircle(3, 5, 0.1, "drop"))}, "mixed");
    document.AddCut(mixed, -1);
    const std::vector<std::string> before = NamesOf(document.GetCutList());

    // Lies between the two areas, 0.0314 and 3.14, so only the circles of radius 0.1 are removed.
    services->minimumAreaAnswer = 0.05;
    ASSERT_TRUE(document.OnCleanCuts());
    EXPECT_DOUBLE_EQ(services->offeredMinimumArea, 0.0035);
    EXPECT_EQ(NamesOf(document.GetCutList()),
              (std::vector<std::string>{"big", "open small", "mixed"}));
    EXPECT_EQ(MemberNames(document.GetCutList().back()), (std::vector<std::string>{"keep"}));
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Clean Cuts");

    document.UndoRedo(true, 1);
    EXPECT_EQ(NamesOf(document.GetCutList()), before);
    // The handle taken before the cleaning shows both members again after the undo.
    EXPECT_EQ(MemberNames(mixed), (std::vector<std::string>{"keep", "drop"}));
    document.UndoRedo(false, 1);
    EXPECT_EQ(document.GetCutCount(), 3);

    // Nothing small any more: the user is told and the history stays.
    const int steps = document.GetCommandManager().GetUndoCount();
    // The minimum is still 0.05, and the first run already took out what lay below it.
    EXPECT_FALSE(document.OnCleanCuts());
    ASSERT_EQ(services->shownInformation.size(), 1U);
    EXPECT_EQ(services->shownInformation[0].title, "Clean Cut Result");
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), steps);
}

TEST_F(DocumentCommands, CleanKeepsACutWhoseAreaEqualsTheMinimum)
{
    const CSharedPointerWContainer cut = Filled(AddCircle(0.0, 1, "exact"));
    // Read from the cut itself, so the comparison is exact and no rounding of a separately
    // computed area can tip it.
    const double area = cut->GetCut()->GetArea();
    EXPECT_FALSE(document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, area), false));
    // The next double above the area is the smallest minimum that still removes the cut, which
    // pins the comparison as strictly less than.
    EXPECT_TRUE(document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, std::nextafter(area, 1e9)),
        false));
    EXPECT_EQ(document.GetCutCount(), 0);
    document.UndoRedo(true, 1);
    EXPECT_EQ(document.GetCutCount(), 1) << "undo works even when nothing was left";
}

}  // namespace
