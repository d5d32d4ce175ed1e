// The combined cut: the area of its boolean operation, hit tests, names, members and the
// refusal to lose every target, taking members out and putting them back, representations,
// conversion into line cuts, offsets, backups and the XML form (including combinations whose
// targets are gone).
#include "cuts/circlecut.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "geometry/clipperbridge.h"
#include "geometry/line2d.h"
#include "machine/toollibrary.h"
#include "parentcutfixtures.h"
#include "support/patterncuts.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace PARENT_CUT_TEST;

using CombinedCut = CParentCutTest;

// Collects the undecorated names in list order, so one comparison checks both which cuts are there
// and how they are ordered.
std::vector<std::string> NamesOf(const CCutArray& cuts)
{
    std::vector<std::string> names;
    for (const CSharedPointerWContainer& cut : cuts)
        names.push_back(cut->GetCut()->GetName(false));
    return names;
}

// The name is what lets the membership tests tell one square from another through NamesOf.
CSharedPointerWContainer Square(const CDPoint2D& centre, double side, const std::string& name)
{
    CSharedPointerWContainer cut = MakeSquareCut(centre, side);
    cut->GetCut()->SetName(name);
    return cut;
}

// A square cut that is filled, so that the combination made from it is filled too.
CSharedPointerWContainer FilledSquare(const CDPoint2D& centre, double side)
{
    CSharedPointerWContainer cut = MakeSquareCut(centre, side);
    cut->GetCut()->SetFilled(true);
    return cut;
}

// Adds up the holes over every polygon, so a case can state one figure even when the area falls
// into several pieces.
int HoleCount(const CPolygonObjectsArray& polygons)
{
    int holes = 0;
    for (const CDPolygonWithHoles& polygon : polygons)
        holes += polygon.GetHoleCount();
    return holes;
}

// ---------------------------------------------------------------------------------------------
// The area

struct CAreaCase
{
    const char* name;
    std::vector<std::pair<CDPoint2D, double>> targets;  // square centres and sides
    std::vector<std::pair<CDPoint2D, double>> clips;
    int type;
    // The number of separate pieces. Zero also says that the combination is undefined.
    std::size_t polygons;
    int holes;
    // The net area, with the holes already taken off.
    double area;
};

// Each case is checked twice, through the polygons that BuildPolygons hands out and through the
// cut's own state, area and outline, so the two routes have to agree.
TEST_F(CombinedCut, CombinesTheAreasOfItsMembers)
{
    // Two squares of side 4 that are 2 apart overlap in 2 x 4 = 8, and their union is 16 + 16 - 8
    // = 24. The two operands 1 apart cover 32 - 12 = 20 together, which leaves 100 - 20 = 80;
    // taking each off by itself would count the overlap twice. Without operands an intersection of
    // two targets is empty, while a subtraction takes nothing away and leaves the union.
    const std::vector<CAreaCase> cases{
        {"a square taken out of a square",
         {{{0, 0}, 10}},
         {{{0, 0}, 4}},
         CBooleanOps::OPERATION_SUBTRACT,
         1,
         1,
         84.0},
        {"two squares taken out",
         {{{0, 0}, 10}},
         {{{-2, 0}, 2}, {{2, 0}, 2}},
         CBooleanOps::OPERATION_SUBTRACT,
         1,
         2,
         92.0},
        {"the overlap of two squares",
         {{{0, 0}, 4}},
         {{{2, 0}, 4}},
         CBooleanOps::OPERATION_INTERSECTION,
         1,
         0,
         8.0},
        {"two squares added", {{{0, 0}, 4}}, {{{2, 0}, 4}}, CBooleanOps::OPERATION_ADD, 1, 0, 24.0},
        {"targets only, intersected",
         {{{0, 0}, 4}, {{2, 0}, 4}},
         {},
         CBooleanOps::OPERATION_INTERSECTION,
         0,
         0,
         0.0},
        {"targets only, subtracted: their union",
         {{{0, 0}, 4}, {{2, 0}, 4}},
         {},
         CBooleanOps::OPERATION_SUBTRACT,
         1,
         0,
         24.0},
        {"operands united before the operation",
         {{{0, 0}, 10}},
         {{{0, 0}, 4}, {{1, 0}, 4}},
         CBooleanOps::OPERATION_SUBTRACT,
         1,
         1,
         80.0},
        {"apart, intersected",
         {{{0, 0}, 1}},
         {{{5, 0}, 1}},
         CBooleanOps::OPERATION_INTERSECTION,
         0,
         0,
         0.0},
    };
    for (const CAreaCase& c : cases) {
        SCOPED_TRACE(c.name);
        // The members are made anew for each case, because a cut belongs to one parent at a time.
        CCutArray targets;
        CCutArray clips;
        for (const auto& [centre, side] : c.targets)
            targets.push_back(MakeSquareCut(centre, side));
        for (const auto& [centre, side] : c.clips)
            clips.push_back(MakeSquareCut(centre, side));
        const CSharedPointerWContainer holder = MakeCombination(targets, clips, c.type);
        const CCombinedCut& combination = CombinationOf(holder);
        CPolygonObjectsArray polygons;
        combination.BuildPolygons(polygons, EToleranceKind::Coarse);
        EXPECT_EQ(polygons.size(), c.polygons);
        EXPECT_EQ(HoleCount(polygons), c.holes);
        EXPECT_NEAR(AreaOf(polygons), c.area, 1e-9);
        EXPECT_EQ(combination.IsDefined(), c.polygons > 0);
        EXPECT_NEAR(combination.GetArea(), c.area, 1e-9);
        EXPECT_EQ(combination.GetOutline().GetPrimitiveCount(), static_cast<int>(c.polygons));
        EXPECT_EQ(combination.GetOutline().GetHoleCount(), c.holes);
    }
}

// A drill pattern whose holes the tool plunges is combined with holes of the tool's size, as it
// is drawn and drilled, and not of the diameter it keeps for when one is specified.
TEST_F(CombinedCut, PlungedHolesAreCombinedAtTheToolsSize)
{
    const CSharedPointerWContainer grid = MakePatternGrid({3, 1, 2.0, 1.5, false, "Grid"});
    // The radius is asked of the pattern instead of being written down here. The bounds rule out a
    // value near zero, with which the holes would hardly change the area checked below.
    const double radius = dynamic_cast<const CDrillCut&>(*grid->GetCut()).GetHoleRadius();
    ASSERT_GT(radius, 0.01);
    ASSERT_LT(radius, 0.5);
    // The square reaches from -3 to 7 across, so the three holes lie whole inside it and each
    // takes away a full disc.
    const CSharedPointerWContainer holder =
        MakeCombination({MakeSquareCut({2, 0}, 10)}, {grid}, CBooleanOps::OPERATION_SUBTRACT);
    CPolygonObjectsArray polygons;
    CombinationOf(holder).BuildPolygons(polygons, EToleranceKind::Fine);
    ASSERT_EQ(HoleCount(polygons), 3);
    // The tolerance leaves room for the holes being polygons, whose area differs slightly from
    // that of true circles.
    EXPECT_NEAR(AreaOf(polygons), 100.0 - 3 * std::numbers::pi * radius * radius, 1e-3);
}

// Everything the program asks of a combination that rests on its area: its polygons, its
// representations, outline, area, state and name, at both tolerance kinds, twice.
void AskForTheArea(const CCombinedCut& combination)
{
    // The second round must find everything the first one made. If any of these calls dropped the
    // area or made its own, the clipper would run more often than once for each kind.
    for (int round = 0; round < 2; ++round) {
        for (const EToleranceKind kind : {EToleranceKind::Coarse, EToleranceKind::Machine}) {
            CPolygonObjectsArray polygons;
            combination.BuildPolygons(polygons, kind);
            CCutRepresentationArray representations;
            combination.GetToolPathRepresentations(representations, kind);
        }
        // Only the work these calls cause is of interest, so their results are thrown away.
        static_cast<void>(combination.GetOutline());
        static_cast<void>(combination.GetArea());
        static_cast<void>(combination.IsDefined());
        static_cast<void>(combination.CheckCombined());
        static_cast<void>(combination.GetName(true));
    }
}

// The area at one tolerance kind, made or kept.
double MachineArea(const CCombinedCut& combination)
{
    // Asks for the Machine kind alone and so leaves the Coarse area unmade, which the last run
    // count in MakesItsAreaOncePerChange relies on.
    CPolygonObjectsArray polygons;
    combination.BuildPolygons(polygons, EToleranceKind::Machine);
    return AreaOf(polygons);
}

// Whoever asks, a combination makes its area once per change and tolerance kind: a deep copy (as
// a snapshot takes one) reads what the original made, a member's change makes it once more and
// leaves the copy as it was, and so does a tool library edit that resizes the holes a pattern's
// tool plunges, of which the pattern is never told.
TEST_F(CombinedCut, MakesItsAreaOncePerChange)
{
    // The squares overlap, so that the clipper runs for them (once a making); the holes lie apart.
    const CSharedPointerWContainer moved = MakeSquareCut({-1, 0}, 4);
    const CSharedPointerWContainer grid = MakePatternGrid({2, 1, 1.5, 1.0, false, "Grid"});
    // Puts the holes at a height of 3.5, above the two squares, which reach up to 2 and, once one
    // has moved, to 2.5. No hole overlaps a square, so the areas can simply be subtracted.
    dynamic_cast<CDrillCut&>(*grid->GetCut()).SetReferencePoint({-2, 3.5}, false);
    const CSharedPointerWContainer holder =
        MakeCombination({FilledSquare({0, 0}, 10)}, {moved, MakeSquareCut({1, 0}, 4), grid},
                        CBooleanOps::OPERATION_SUBTRACT);
    const CCombinedCut& combination = CombinationOf(holder);
    // Counts the clipper runs that one full round of questions causes. The counter has to exist
    // before the questions are asked, since it reports the runs made during its life.
    const auto runs = [](const CCombinedCut& asked) {
        const CClipperWork work;
        AskForTheArea(asked);
        return work.GetRuns();
    };
    // The area of both holes for a given tool diameter, as the pattern plunges them.
    const auto holes = [](double diameter) {
        return 2 * std::numbers::pi * diameter * diameter / 4;
    };
    const double tolerance = 1e-3;

    // Two runs are one for the Coarse and one for the Machine kind, however many questions
    // AskForTheArea puts.
    EXPECT_EQ(runs(combination), 2U);
    // The squares of side 4 at -1 and 1 cover -3 to 3 together, which is 6 x 4 = 24. The holes
    // have the 0.25 diameter of the tool.
    EXPECT_NEAR(MachineArea(combination), 100 - 24 - holes(0.25), tolerance);
    // The copy is taken after both areas have been made; taken earlier it would have nothing to
    // read and would need runs of its own.
    const CSharedPointerWContainer copy = holder->GetCut()->CloneUnlinked();
    EXPECT_EQ(runs(CombinationOf(copy)), 0U) << "the copy reads what the original made";

    // The member is moved directly and not through the combination, which still has to notice.
    // Raised by 0.5, it overlaps the other square in 2 x 3.5 = 7, so the two now cover 32 - 7 =
    // 25.
    moved->GetCut()->Translate(CDDelta2D(0, 0.5), false);
    EXPECT_EQ(runs(combination), 2U) << "made again once the member moved";
    EXPECT_NEAR(MachineArea(combination), 100 - 25 - holes(0.25), tolerance);
    EXPECT_EQ(runs(CombinationOf(copy)), 0U);
    // The copy has members of its own, so it still takes off 24 where the original now takes off
    // 25.
    EXPECT_NEAR(MachineArea(CombinationOf(copy)), 100 - 24 - holes(0.25), tolerance);

    // Replaces the whole library with one whose tool is 0.5 across. No cut is touched, so the
    // combination has to find out by itself that the holes have grown.
    m_services->toolLibrary = CMillToolLibrary();
    m_services->toolLibrary.AddTool(MakeTestTool("T", CMillToolGeometry::END_FLAT, 0.5));
    // This question makes the Machine area anew, so of the two kinds only the Coarse one is left
    // to be made in the count that follows. Swapping the two checks would change that count to
    // two.
    EXPECT_NEAR(MachineArea(combination), 100 - 25 - holes(0.5), tolerance);
    EXPECT_EQ(runs(combination), 1U) << "the outline's coarse area is made again when asked";
}

// With the operand gone, a single target is its own result under each operation: 4 x 4 = 16. This
// holds for the intersection too, unlike two targets without operands, whose intersection is
// empty.
TEST_F(CombinedCut, OneTargetAloneKeepsItsAreaWhateverTheType)
{
    for (const int type : {0, 1, 2}) {
        SCOPED_TRACE(type);
        // Kept in a variable of its own because the removal below needs to name this very cut. It
        // lies apart from the target, so an area kept from before the removal would show: 20 for
        // an addition and 0 for an intersection.
        const CSharedPointerWContainer clip = MakeSquareCut({20, 0}, 2.0);
        const CSharedPointerWContainer holder =
            MakeCombination({MakeSquareCut({0, 0}, 4.0)}, {clip}, type);
        CombinationOf(holder).RemoveChildCut(clip, false);
        EXPECT_NEAR(holder->GetCut()->GetArea(), 16.0, 1e-9);
    }
}

TEST_F(CombinedCut, HitsTheAreaButNotItsHoles)
{
    // The target is filled, and so is the combination made from it; the hits are therefore judged
    // by the area. The hole reaches 2 from the centre and the outline 5, so 3.5 is between them
    // and 6 beyond both.
    const CSharedPointerWContainer holder =
        MakeCombination({FilledSquare({0, 0}, 10.0)}, {MakeSquareCut({0, 0}, 4.0)},
                        CBooleanOps::OPERATION_SUBTRACT);
    const CBaseCut& combination = *holder->GetCut();
    EXPECT_FALSE(combination.IsHit({0.5, 0.5})) << "inside the small square";
    EXPECT_TRUE(combination.IsHit({3.5, 0.0})) << "between the squares";
    EXPECT_FALSE(combination.IsHit({6.0, 0.0})) << "outside";
}

TEST_F(CombinedCut, AnOpenLineIsCombinedAsIfClosed)
{
    auto line = std::make_unique<CLineCut>();
    // The two segments are the legs of a triangle. The missing side from (4, 3) back to (0, 0) is
    // supplied by the combination, which gives 4 x 3 / 2 = 6, and the distant square adds 4.
    ASSERT_TRUE(line->AddSegment(CDLine2D({0, 0}, {4, 0}), false, false));
    ASSERT_TRUE(line->AddSegment(CDLine2D({4, 0}, {4, 3}), false, false));
    // The container takes over the line here, so its segments have to be added before.
    const CSharedPointerWContainer open(std::move(line));
    const CSharedPointerWContainer holder =
        MakeCombination({open}, {MakeSquareCut({10, 10}, 2.0)}, CBooleanOps::OPERATION_ADD);
    EXPECT_NEAR(holder->GetCut()->GetArea(), 6.0 + 4.0, 1e-9);
}

TEST_F(CombinedCut, SelfCrossingMembersKeepTheirHoles)
{
    // A bow tie crossing itself at (2, 2), with a hole in its left lobe.
    const CDPolygonWithHoles bowTie =
        PolygonOf(Ring({{0, 0}, {4, 4}, {4, 0}, {0, 4}}), {SquareRing({0.7, 2.0}, 0.4, true)});
    // The two lobes are triangles of area 4 that run in opposite directions, so their signed areas
    // would cancel out. Both must count in full, with the 0.4 x 0.4 = 0.16 hole taken off the left
    // one and the distant square adding 1.
    const CSharedPointerWContainer member = MakePolygonCut(CPolygonObjectsArray{bowTie});
    const CSharedPointerWContainer holder =
        MakeCombination({member}, {MakeSquareCut({10, 10}, 1.0)}, CBooleanOps::OPERATION_ADD);
    EXPECT_NEAR(holder->GetCut()->GetArea(), 4.0 + 4.0 - 0.16 + 1.0, 1e-9);
}

TEST_F(CombinedCut, FollowsItsMovedMembers)
{
    const CSharedPointerWContainer holder =
        MakeCombination({FilledSquare({0, 0}, 10.0)}, {MakeSquareCut({0, 0}, 4.0)},
                        CBooleanOps::OPERATION_SUBTRACT);
    CBaseCut& combination = *holder->GetCut();
    // Asking for the rectangle before the move has the outline worked out once, so an outline kept
    // from then would be caught by the second reading.
    const CDPoint2D before = combination.GetAxisAlignedRect().GetCenter();
    combination.Translate(CDDelta2D(1, 2), false);
    const CDPoint2D after = combination.GetAxisAlignedRect().GetCenter();
    EXPECT_NEAR(after.GetX(), before.GetX() + 1.0, 1e-9);
    EXPECT_NEAR(after.GetY(), before.GetY() + 2.0, 1e-9);
    // Moved by (1, 2), the hole spans -1 to 3 across and 0 to 4 up, so this point is inside it,
    // while (4.5, 2) lies between the hole and the outer edge at 6.
    EXPECT_FALSE(combination.IsHit({1.5, 2.5}));
    EXPECT_TRUE(combination.IsHit({4.5, 2.0}));
}

// ---------------------------------------------------------------------------------------------
// Names and members

TEST_F(CombinedCut, NamesFollowTheCombineType)
{
    const CSharedPointerWContainer empty;
    // A combination straight from its constructor has no members and so no area. Only the
    // decorated name tells of it.
    empty->SetCut(std::make_unique<CCombinedCut>());
    EXPECT_EQ(empty->GetCut()->GetName(false), "Combination");
    EXPECT_EQ(empty->GetCut()->GetName(true), "Combination (Empty)");
    EXPECT_TRUE(empty->GetCut()->IsFilled()) << "a new combination is filled";

    const std::vector<std::pair<int, std::string>> types{
        {CBooleanOps::OPERATION_SUBTRACT, "Subtract"},
        {CBooleanOps::OPERATION_INTERSECTION, "Intersection"},
        {CBooleanOps::OPERATION_ADD, "Add"}};
    for (const auto& [type, name] : types) {
        SCOPED_TRACE(name);
        // The small square lies wholly within the plate, so no operation leaves an empty area and
        // the decorated name comes without its suffix. The default name follows the operation, the
        // actual name the first target.
        const CSharedPointerWContainer holder =
            MakeCombination({Square({0, 0}, 4, "Plate")}, {Square({1, 0}, 1, "Hole")}, type);
        EXPECT_EQ(holder->GetCut()->GetDefaultName(), name);
        EXPECT_EQ(holder->GetCut()->GetName(true), "Plate") << "the first target's name";
    }
}

TEST_F(CombinedCut, TakesItsLookFromTheFirstTarget)
{
    // The values are set on the target before the combination is made, because they are taken over
    // at that moment.
    const CSharedPointerWContainer first = MakeRectangle({0, 0}, 4, 4, "Board");
    first->GetCut()->SetColor(0x123456);
    first->GetCut()->SetLayer(3);
    first->GetCut()->SetFilled(false);
    // Tabs are the exception: the location is taken over with the configuration, but the
    // combination starts without tabs.
    first->GetCut()->GetToolPathConfig().SetUseTabs(true, false);
    first->GetCut()->GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_OUTSIDE);
    const CSharedPointerWContainer holder =
        MakeCombination({first}, {MakeCircle({0, 0}, 1)}, CBooleanOps::OPERATION_SUBTRACT);
    const CBaseCut& combination = *holder->GetCut();
    EXPECT_EQ(combination.GetColor(), 0x123456);
    EXPECT_EQ(combination.GetLayer(), 3);
    EXPECT_FALSE(combination.IsFilled());
    EXPECT_FALSE(combination.GetToolPathConfig().GetUseTabs());
    EXPECT_EQ(combination.GetToolPathConfig().GetLocationType(),
              CCutToolPathConfig::LOCATION_OUTSIDE);
    // Joining the combination also makes it the parent of the member.
    EXPECT_EQ(first->GetCut()->GetParent(), holder);
}

TEST_F(CombinedCut, AMemberIsInOneListOnly)
{
    const CSharedPointerWContainer a = Square({0, 0}, 4, "A");
    const CSharedPointerWContainer b = Square({1, 0}, 1, "B");
    const CSharedPointerWContainer c = Square({-1, 0}, 1, "C");
    // B is named in both lists and ends up among the targets only.
    const CSharedPointerWContainer holder =
        MakeCombination({a, b}, {b, c}, CBooleanOps::OPERATION_SUBTRACT);
    CCombinedCut& combination = CombinationOf(holder);
    EXPECT_EQ(NamesOf(combination.GetTargets()), (std::vector<std::string>{"A", "B"}));
    EXPECT_EQ(NamesOf(combination.GetClips()), (std::vector<std::string>{"C"}));

    // C is an operand so far. Adding it as a target takes it out of the operands and puts it at
    // the end of the targets.
    combination.AddTarget(c);
    EXPECT_EQ(NamesOf(combination.GetTargets()), (std::vector<std::string>{"A", "B", "C"}));
    EXPECT_TRUE(combination.GetClips().empty()) << "moved, not doubled";
    // The same move in the other direction: B leaves the middle of the targets, and A and C close
    // up in their old order.
    combination.AddOperand(b);
    EXPECT_EQ(NamesOf(combination.GetTargets()), (std::vector<std::string>{"A", "C"}));
    EXPECT_EQ(NamesOf(combination.GetClips()), (std::vector<std::string>{"B"}));

    const CSharedPointerWContainer added = MakeCombination(
        {Square({0, 0}, 1, "P")}, {Square({5, 0}, 1, "Q")}, CBooleanOps::OPERATION_ADD);
    CombinationOf(added).AddOperands({Square({9, 0}, 1, "R")});
    EXPECT_EQ(NamesOf(CombinationOf(added).GetTargets()), (std::vector<std::string>{"P", "R"}))
        << "an addition takes new operands as targets";
#ifdef NDEBUG
    // Compiled only where NDEBUG is defined, which is also what switches off the standard assert.
    // The two targets counted at the end are A and C from above.
    const CSharedPointerWContainer foreign = Square({0, 0}, 1, "Foreign");
    const CSharedPointerWContainer other = MakeGroupCut();
    GroupCutOf(other).AddChild(foreign);
    combination.AddTarget(foreign);
    EXPECT_EQ(foreign->GetCut()->GetParent(), other) << "a member of another parent stays there";
    EXPECT_EQ(combination.GetTargets().size(), 2U);
#endif
}

TEST_F(CombinedCut, ChildrenAndDetailsListTargetsThenOperands)
{
    // The group is a target with a member of its own, so the lists below can tell direct members
    // from those one level deeper.
    const CSharedPointerWContainer group = MakeGroupCut();
    group->GetCut()->SetName("G");
    GroupCutOf(group).AddChild(Square({0, 0}, 1, "X"));
    const CSharedPointerWContainer holder = MakeCombination(
        {Square({0, 0}, 4, "T"), group}, {Square({0, 0}, 1, "C")}, CBooleanOps::OPERATION_ADD);
    CCutArray all;
    // The deep listing gives the combination's own members first, targets before operands, and
    // then goes into the group: X comes after C although its group comes before.
    holder->GetCut()->GetChildren(all, true);
    EXPECT_EQ(NamesOf(all), (std::vector<std::string>{"T", "G", "C", "X"}));

    const CCutDetails details = holder->GetCut()->GetCutDetails();
    EXPECT_EQ(details.Kind, 3);
    // The details hold direct members only, so there are three entries where the deep listing has
    // four.
    ASSERT_EQ(details.Children.size(), 3U);
    for (const CCutDetails& child : details.Children) {
        EXPECT_EQ(child.Capabilities, 1);
        EXPECT_EQ(child.Kind, 0) << "members of a combination are no cuts of their own";
    }
    EXPECT_EQ(details.Children[2].Cut->GetCut()->GetName(false), "C");
}

TEST_F(CombinedCut, CapabilitiesComeFromTheDefinedMembers)
{
    const CSharedPointerWContainer shapes = MakeCombination(
        {MakeRectangle({0, 0}, 4, 4)}, {MakeCircle({0, 0}, 1)}, CBooleanOps::OPERATION_SUBTRACT);
    EXPECT_EQ(shapes->GetCut()->GetCapabilities(), 0x63);
    // Both members are polygon cuts without polygons and therefore undefined, so there is nothing
    // to take capabilities from and the value is 0.
    const CSharedPointerWContainer blank = MakeCombination(
        {MakePolygonCut({})}, {MakePolygonCut({})}, CBooleanOps::OPERATION_SUBTRACT);
    EXPECT_EQ(blank->GetCut()->GetCapabilities(), 0);
    EXPECT_EQ(shapes->GetCut()->GetAllowedLocationTypes(), 7);
}

// ---------------------------------------------------------------------------------------------
// Removal

struct CRemovalCheck
{
    const char* name;
    int type;
    // Names of the members to take out. Their order has no effect, because the list handed over is
    // built in the combination's member order.
    std::vector<std::string> removed;
    bool allowed;
};

TEST_F(CombinedCut, RefusesToLoseEveryTarget)
{
    // A removal is refused only if it would take the last target from a subtraction or an
    // intersection, which work on their targets. In an addition targets and operands count alike,
    // so even everything may go.
    const std::vector<CRemovalCheck> cases{
        {"every target of a subtraction", CBooleanOps::OPERATION_SUBTRACT, {"T1", "T2"}, false},
        {"every target of an intersection",
         CBooleanOps::OPERATION_INTERSECTION,
         {"T2", "T1"},
         false},
        {"one of two targets", CBooleanOps::OPERATION_SUBTRACT, {"T1"}, true},
        {"the operand", CBooleanOps::OPERATION_SUBTRACT, {"C"}, true},
        {"everything of an addition", CBooleanOps::OPERATION_ADD, {"T1", "T2", "C"}, true},
    };
    for (const CRemovalCheck& c : cases) {
        SCOPED_TRACE(c.name);
        const CSharedPointerWContainer holder = MakeCombination(
            {Square({0, 0}, 4, "T1"), Square({1, 0}, 4, "T2")}, {Square({0, 0}, 1, "C")}, c.type);
        const CCombinedCut& combination = CombinationOf(holder);
        CCutArray removed;
        // Looks the cuts up by name among the actual members, so the question is put with the very
        // containers the combination holds.
        for (const CSharedPointerWContainer& member : combination.GetMembers()) {
            const std::string name = member->GetCut()->GetName(false);
            if (std::find(c.removed.begin(), c.removed.end(), name) != c.removed.end())
                removed.push_back(member);
        }
        // The services outlive the cases. Without clearing them, the message shown for one refused
        // case would fail the next case's check that none was shown.
        m_services->shownErrors.clear();
        EXPECT_EQ(combination.CanRemoveChildren(removed), c.allowed);
        // The answer alone tells nothing: the refusing command shows the message.
        EXPECT_TRUE(m_services->shownErrors.empty());
        if (!c.allowed) {
            CCombinedCut::ShowTargetError(*m_services);
            ASSERT_EQ(m_services->shownErrors.size(), 1U);
            const auto& shown = m_services->shownErrors.front();
            EXPECT_EQ(shown.title, "Target Error");
            EXPECT_EQ(shown.instruction, "Cannot delete cut.");
            EXPECT_EQ(shown.content,
                      "Your are attempting to delete a member cut that is the target of a "
                      "combination cut.  Doing so will make the combination cut invalid.  You "
                      "must delete the entire combination cut.");
        }
    }
}

TEST_F(CombinedCut, RemovedMembersReturnToTheirPlaces)
{
    const CSharedPointerWContainer holder =
        MakeCombination({Square({0, 0}, 4, "T1"), Square({1, 0}, 4, "T2"), Square({2, 0}, 4, "T3")},
                        {Square({0, 0}, 1, "C")}, CBooleanOps::OPERATION_SUBTRACT);
    CCombinedCut& combination = CombinationOf(holder);
    CACutPosition positions(2);
    // One cut is taken from each list, the first of three targets and the only operand, so both
    // the list and the place within it have to be remembered.
    positions[0].Cut = combination.GetTargets().front();
    positions[1].Cut = combination.GetClips().front();
    combination.RemoveChildren(positions, true);
    // The caller sets only Cut; the removal fills in the rest. Extra is asserted before it is
    // read, as it is a pointer that stays null until then.
    ASSERT_NE(positions[0].Extra, nullptr);
    ASSERT_NE(positions[1].Extra, nullptr);
    // Extra records which list the cut came from, 1 for a target and 0 for an operand, so that the
    // insertion can put it back into the same one.
    EXPECT_EQ(*positions[0].Extra, 1);
    EXPECT_EQ(*positions[1].Extra, 0);
    EXPECT_EQ(NamesOf(combination.GetTargets()), (std::vector<std::string>{"T2", "T3"}));
    EXPECT_TRUE(combination.GetClips().empty());
    // Taking a member out also deselects it and reports it as leaving the document, once for each
    // cut and in the order of the positions.
    ASSERT_EQ(m_services->deselections.size(), 2U);
    EXPECT_EQ(m_services->deselections[0].first, positions[0].Cut.get());
    ASSERT_EQ(m_services->registrations.size(), 2U);
    EXPECT_FALSE(m_services->registrations[1].second);

    // Cleared so that the count below covers the insertion alone.
    m_services->registrations.clear();
    // Uses the positions just as the removal left them. T1 has to come back in front of T2, not at
    // the end where a newly added target would go.
    combination.InsertChildren(positions, false);
    EXPECT_EQ(NamesOf(combination.GetTargets()), (std::vector<std::string>{"T1", "T2", "T3"}))
        << "a returning target goes back to its place";
    EXPECT_EQ(NamesOf(combination.GetClips()), (std::vector<std::string>{"C"}));
    ASSERT_EQ(m_services->registrations.size(), 2U);
    EXPECT_TRUE(m_services->registrations[0].second);
    // The removal and the insertion have to end with the parent link in place again.
    EXPECT_EQ(positions[0].Cut->GetCut()->GetParent(), holder);
}

TEST_F(CombinedCut, ANonMemberIsRecordedAndNeverInserted)
{
    const CSharedPointerWContainer holder = MakeCombination(
        {Square({0, 0}, 4, "T")}, {Square({0, 0}, 1, "C")}, CBooleanOps::OPERATION_SUBTRACT);
    CCombinedCut& combination = CombinationOf(holder);
    // A cut that no parent owns; the removal is asked for it all the same.
    const CSharedPointerWContainer stranger = Square({9, 9}, 1, "X");
    CACutPosition positions(1);
    positions[0].Cut = stranger;
    combination.RemoveChildren(positions, true);
    ASSERT_NE(positions[0].Extra, nullptr);
    // The same mark goes into Extra and Index. It tells the later insertion to pass over this
    // entry, so a stranger cannot slip in through an undo of a removal that took nothing out.
    EXPECT_EQ(*positions[0].Extra, CBaseCutWithChildren::NOT_A_MEMBER);
    EXPECT_EQ(positions[0].Index, CBaseCutWithChildren::NOT_A_MEMBER);
    EXPECT_TRUE(m_services->registrations.empty());
    combination.InsertChildren(positions, false);
    EXPECT_EQ(combination.GetTargets().size(), 1U);
    EXPECT_EQ(combination.GetClips().size(), 1U);
    // The failed round trip leaves the stranger without a parent, as it was before.
    EXPECT_TRUE(stranger->GetCut()->GetParent().IsNull());
}

TEST_F(CombinedCut, ReplaceChildKeepsThePlace)
{
    const CSharedPointerWContainer holder =
        MakeCombination({Square({0, 0}, 4, "T1"), Square({1, 0}, 4, "T2")},
                        {Square({0, 0}, 1, "C")}, CBooleanOps::OPERATION_SUBTRACT);
    CCombinedCut& combination = CombinationOf(holder);
    // A handle of its own keeps the old cut alive and known after its list entry has been
    // overwritten; the registration check below compares against it.
    const CSharedPointerWContainer replaced = combination.GetTargets().front();
    const CSharedPointerWContainer replacement = Square({0, 0}, 4, "Lines");
    // The list entry itself names the cut to replace: it is overwritten on the way.
    ASSERT_TRUE(combination.ReplaceChild(combination.GetTargets().front(), replacement));
    EXPECT_EQ(NamesOf(combination.GetTargets()), (std::vector<std::string>{"Lines", "T2"}));
    EXPECT_EQ(replacement->GetCut()->GetParent(), holder);
    // One replacement gives two reports in a fixed order: the old cut leaves first, then the new
    // one enters.
    ASSERT_EQ(m_services->registrations.size(), 2U);
    EXPECT_EQ(m_services->registrations[0].first, replaced.get())
        << "the replaced cut leaves the document";
    EXPECT_FALSE(m_services->registrations[0].second);
    EXPECT_EQ(m_services->registrations[1].first, replacement.get());
    EXPECT_TRUE(m_services->registrations[1].second);
    // An operand is replaced among the operands and does not turn into a target. It brings two
    // more reports, four in all.
    ASSERT_TRUE(combination.ReplaceChild(combination.GetClips().front(), Square({0, 0}, 1, "D")));
    EXPECT_EQ(NamesOf(combination.GetClips()), (std::vector<std::string>{"D"}));
    EXPECT_EQ(m_services->registrations.size(), 4U);
}

// ---------------------------------------------------------------------------------------------
// Representations

TEST_F(CombinedCut, HandsOutItsRawAreaWithItsConfiguration)
{
    const CSharedPointerWContainer holder =
        MakeCombination({FilledSquare({0, 0}, 10.0)}, {MakeSquareCut({0, 0}, 4.0)},
                        CBooleanOps::OPERATION_SUBTRACT);
    CBaseCut& combination = *holder->GetCut();
    // The location is handed on unchanged, since the area is raw and no tool shift has been made
    // yet. A circle's finished path, by contrast, is reported as on the line.
    combination.GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_INSIDE);
    combination.SetName("Frame");

    CCutRepresentationArray filled;
    // A filled combination gives one polygon that carries its hole.
    combination.GetToolPathRepresentations(filled, EToleranceKind::Coarse);
    ASSERT_EQ(filled.size(), 1U);
    const auto& area = dynamic_cast<const CCutPolygonRep&>(*filled.front());
    EXPECT_EQ(area.Name, "Frame");
    EXPECT_EQ(area.Config.GetLocationType(), CCutToolPathConfig::LOCATION_INSIDE);
    ASSERT_EQ(area.Polygons.size(), 1U);
    EXPECT_EQ(area.Polygons[0].GetHoleCount(), 1);
    EXPECT_TRUE(area.Polygons[0].IsFilled());

    // Only the fill changes, and the same area now comes out as lines: the hole is no longer part
    // of a polygon but a closed contour beside the outline.
    combination.SetFilled(false);
    CCutRepresentationArray contours;
    combination.GetToolPathRepresentations(contours, EToleranceKind::Coarse);
    ASSERT_EQ(contours.size(), 1U);
    const auto& lines = dynamic_cast<const CCutPolygonRep&>(*contours.front());
    ASSERT_EQ(lines.Polygons.size(), 2U) << "the outline and the hole, each a contour";
    for (const CDPolygonWithHoles& contour : lines.Polygons) {
        EXPECT_EQ(contour.GetHoleCount(), 0);
        EXPECT_TRUE(contour.IsClosed());
        EXPECT_FALSE(contour.IsFilled());
    }

    CCutRepresentationArray forced;
    // The forced fill overrides the cut's own setting, so the unfilled combination gives a single
    // polygon again instead of two contours.
    combination.GetRepresentations(forced, EToleranceKind::Coarse, true, true);
    ASSERT_EQ(forced.size(), 1U);
    EXPECT_EQ(dynamic_cast<const CCutPolygonRep&>(*forced.front()).Polygons.size(), 1U);

    // The squares do not meet, so the area is empty. The result is no representation at all rather
    // than one without polygons.
    const CSharedPointerWContainer apart =
        MakeCombination({MakeSquareCut({0, 0}, 1.0)}, {MakeSquareCut({5, 0}, 1.0)},
                        CBooleanOps::OPERATION_INTERSECTION);
    CCutRepresentationArray none;
    apart->GetCut()->GetToolPathRepresentations(none, EToleranceKind::Coarse);
    EXPECT_TRUE(none.empty());
}

// ---------------------------------------------------------------------------------------------
// Conversion into line cuts

// Whether every segment-made contour of the line runs counter-clockwise and is closed.
void ExpectClosedCounterClockwiseLine(const CBaseCut& cut, const std::string& name)
{
    const auto* line = dynamic_cast<const CLineCut*>(&cut);
    // A fatal check in a helper leaves only the helper; the calling test goes on with its next
    // line.
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(false), name);
    EXPECT_TRUE(line->IsClosed());
    EXPECT_FALSE(line->IsFilled());
    std::vector<CCutPolygonRep> polygons;
    line->GetPolygonRepresentations(polygons, EToleranceKind::Coarse, false);
    // A converted line has to be one single contour without company, so both levels, the
    // representation and its polygons, hold exactly one entry.
    ASSERT_EQ(polygons.size(), 1U);
    ASSERT_EQ(polygons[0].Polygons.size(), 1U);
    EXPECT_EQ(polygons[0].Polygons[0].GetOutlineWinding(), 1);
}

TEST_F(CombinedCut, ConvertsARingIntoAGroupOfTwoLines)
{
    const CSharedPointerWContainer parent = MakeGroupCut();
    const CSharedPointerWContainer holder =
        MakeCombination({MakeSquareCut({0, 0}, 10.0)}, {MakeSquareCut({0, 0}, 4.0)},
                        CBooleanOps::OPERATION_SUBTRACT);
    holder->GetCut()->SetName("Frame");
    // The group's outline is asked for once the combination is in it, which brings the group up to
    // date. Only then does its being invalid further down show that the conversion told the
    // parent.
    GroupCutOf(parent).AddChild(holder);
    (void)parent->GetCut()->GetOutline();

    // The conversion replaces the cut within its container, so the holder keeps its place in the
    // parent while its content becomes a group. The content is fetched again below, as the
    // combination is no longer there.
    holder->GetCut()->ConvertToLineCuts();
    const CGroupCut& group = GroupCutOf(holder);
    EXPECT_EQ(group.GetName(false), "Group-Frame");
    EXPECT_EQ(group.GetParent(), parent);
    EXPECT_FALSE(parent->GetCut()->IsValid());
    ASSERT_EQ(group.GetMemberCount(), 2);
    for (const CSharedPointerWContainer& member : group.GetMembers()) {
        ExpectClosedCounterClockwiseLine(*member->GetCut(), "Line");
        EXPECT_EQ(member->GetCut()->GetParent(), holder);
    }
    // The outline comes first and the hole second. The former hole is a line in its own right,
    // turned counter-clockwise like the outline, with an area of 4 x 4 = 16.
    EXPECT_NEAR(group.GetMembers()[0]->GetCut()->GetArea(), 100.0, 1e-3);
    EXPECT_NEAR(group.GetMembers()[1]->GetCut()->GetArea(), 16.0, 1e-3);
}

TEST_F(CombinedCut, ConvertsOneAreaIntoOneLine)
{
    // The overlapping squares unite into one outline without a hole, so no group is needed and the
    // line takes the combination's place directly. The area is 16 + 16 - 8 = 24.
    const CSharedPointerWContainer holder = MakeCombination(
        {MakeSquareCut({0, 0}, 4.0)}, {MakeSquareCut({2, 0}, 4.0)}, CBooleanOps::OPERATION_ADD);
    holder->GetCut()->SetName("Pair");
    holder->GetCut()->SetColor(0x00FF00);
    holder->GetCut()->ConvertToLineCuts();
    ExpectClosedCounterClockwiseLine(*holder->GetCut(), "Line-Pair");
    // The converted line keeps the colour of the cut it replaces.
    EXPECT_EQ(holder->GetCut()->GetColor(), 0x00FF00);
    EXPECT_NEAR(holder->GetCut()->GetArea(), 24.0, 1e-3);

    const CSharedPointerWContainer apart =
        MakeCombination({MakeSquareCut({0, 0}, 1.0)}, {MakeSquareCut({5, 0}, 1.0)},
                        CBooleanOps::OPERATION_INTERSECTION);
    // Even an empty area is converted. The result is a line cut without segments, not a
    // combination left as it was.
    apart->GetCut()->ConvertToLineCuts();
    const auto* empty = dynamic_cast<const CLineCut*>(apart->GetCut());
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(empty->GetSegmentCount(), 0);
}

TEST_F(CombinedCut, ConvertsSeveralAreasIntoLinesAndSubGroups)
{
    // Two separate pieces, of which one has a hole. The plain square becomes a line and the ring a
    // group of its own inside the outer group.
    const CSharedPointerWContainer holder =
        MakeCombination({MakeSquareCut({0, 0}, 10.0), MakeSquareCut({20, 0}, 2.0)},
                        {MakeSquareCut({0, 0}, 4.0)}, CBooleanOps::OPERATION_SUBTRACT);
    holder->GetCut()->SetName("Parts");
    holder->GetCut()->ConvertToLineCuts();
    const CGroupCut& group = GroupCutOf(holder);
    EXPECT_EQ(group.GetName(false), "Group-Parts");
    ASSERT_EQ(group.GetMemberCount(), 2);
    int lines = 0;
    int subGroups = 0;
    // Counts the kinds instead of relying on the order in which the pieces come out.
    for (const CSharedPointerWContainer& member : group.GetMembers()) {
        if (const auto* sub = dynamic_cast<const CGroupCut*>(member->GetCut())) {
            ++subGroups;
            // The inner group bears the same name as the outer one. Its lines are plain Line,
            // while the piece standing alone is named after the combination.
            EXPECT_EQ(sub->GetName(false), "Group-Parts");
            EXPECT_EQ(sub->GetMemberCount(), 2);
            for (const CSharedPointerWContainer& line : sub->GetMembers())
                ExpectClosedCounterClockwiseLine(*line->GetCut(), "Line");
        } else {
            ++lines;
            ExpectClosedCounterClockwiseLine(*member->GetCut(), "Line-Parts");
        }
        // Reached for lines and inner groups alike: each direct member has the converted container
        // as its parent.
        EXPECT_EQ(member->GetCut()->GetParent(), holder);
    }
    EXPECT_EQ(lines, 1);
    EXPECT_EQ(subGroups, 1);
}

// ---------------------------------------------------------------------------------------------
// Offsets

TEST_F(CombinedCut, OffsetOfOneAreaIsOneLine)
{
    // The new cut goes onto the current layer, which is set to 5 here to be recognised in the
    // result.
    m_services->currentLayer = 5;
    const CSharedPointerWContainer holder = MakeCombination(
        {MakeSquareCut({0, 0}, 4.0)}, {MakeSquareCut({2, 0}, 4.0)}, CBooleanOps::OPERATION_ADD);
    holder->GetCut()->SetName("Pair");
    // The array already holds a cut, so the test also shows that the offset is appended at index 1
    // and the earlier entry kept.
    CCutArray out{MakeSquareCut({50, 50}, 1.0)};
    ASSERT_TRUE(holder->GetCut()->Offset(out, 0.5, true));
    ASSERT_EQ(out.size(), 2U);
    const auto* line = dynamic_cast<const CLineCut*>(out[1]->GetCut());
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->GetName(false), "Pair-Offset");
    EXPECT_TRUE(line->IsClosed());
    EXPECT_EQ(line->GetLayer(), 5);
    // The union measures 6 x 4. Moving each side inward by 0.5 leaves 5 x 3 = 15.
    EXPECT_NEAR(line->GetArea(), 5.0 * 3.0, 1e-6);
}

TEST_F(CombinedCut, OffsetOfARingIsASubtraction)
{
    const CSharedPointerWContainer holder =
        MakeCombination({MakeSquareCut({0, 0}, 10.0)}, {MakeSquareCut({0, 0}, 4.0)},
                        CBooleanOps::OPERATION_SUBTRACT);
    holder->GetCut()->SetName("Frame");
    CCutArray out;
    ASSERT_TRUE(holder->GetCut()->Offset(out, 1.0, true));
    ASSERT_EQ(out.size(), 1U);
    // A ring cannot be one line, so its offset is a new combination that takes the line of the
    // hole from the line of the outline.
    const CCombinedCut& offset = CombinationOf(out[0]);
    EXPECT_EQ(offset.GetName(false), "Frame-Offset");
    EXPECT_EQ(offset.GetCombineType(), CBooleanOps::OPERATION_SUBTRACT);
    ASSERT_EQ(offset.GetTargets().size(), 1U);
    ASSERT_EQ(offset.GetClips().size(), 1U);
    EXPECT_EQ(offset.GetTargets()[0]->GetCut()->GetName(false), "Line-Offset");
    // The outline shrinks to 8 x 8, the hole grows to 6 x 6 (rounded corners add a little).
    EXPECT_NEAR(offset.GetArea(), 64.0 - (36.0 - (4.0 - 3.14159265)), 0.02);
    for (const CSharedPointerWContainer& member : offset.GetMembers())
        EXPECT_EQ(member->GetCut()->GetParent(), out[0]);
}

TEST_F(CombinedCut, OffsetToNothingAddsNothing)
{
    const CSharedPointerWContainer holder = MakeCombination(
        {MakeSquareCut({0, 0}, 2.0)}, {MakeSquareCut({5, 0}, 2.0)}, CBooleanOps::OPERATION_ADD);
    CCutArray out;
    // Each square is 2 wide and is used up at a distance of 1. With 3 nothing is left, and the
    // call reports that by returning false and leaving the array alone.
    EXPECT_FALSE(holder->GetCut()->Offset(out, 3.0, true));
    EXPECT_TRUE(out.empty());
}

// ---------------------------------------------------------------------------------------------
// Backups

TEST_F(CombinedCut, BackupsReachEveryMember)
{
    // The target is held outside the combination too, so its own position can be read and not only
    // that of the combined area.
    const CSharedPointerWContainer target = MakeSquareCut({0, 0}, 10.0);
    const CSharedPointerWContainer holder =
        MakeCombination({target}, {MakeSquareCut({0, 0}, 4.0)}, CBooleanOps::OPERATION_SUBTRACT);
    CCombinedCut& combination = CombinationOf(holder);
    // Taken before the move, so that there is a state to return to.
    combination.CreateBackup();
    combination.Translate(CDDelta2D(5, 0), false);
    EXPECT_NEAR(target->GetCut()->GetAxisAlignedRect().GetCenter().GetX(), 5.0, 1e-9);
    combination.RestoreBackup();
    EXPECT_NEAR(target->GetCut()->GetAxisAlignedRect().GetCenter().GetX(), 0.0, 1e-9);
    // The members going back is not enough; the combination must also give up the outline it had
    // at the moved place, which was centred on 5.
    EXPECT_NEAR(combination.GetAxisAlignedRect().GetCenter().GetX(), 0.0, 1e-9);
    combination.ClearMembers();
    EXPECT_FALSE(combination.HasBackupFlag()) << "clearing ends the edit backup";
}

// ---------------------------------------------------------------------------------------------
// XML

TEST_F(CombinedCut, WritesItsElementsInOrder)
{
    const CSharedPointerWContainer holder = MakeCombination(
        {MakeRectangle({0, 0}, 4, 4)}, {MakeCircle({0, 0}, 1)}, CBooleanOps::OPERATION_SUBTRACT);
    CResultWMessages result;
    const std::string text = WriteCut(*holder->GetCut(), result);
    EXPECT_EQ(result.GetState(), CResult::OK) << text;
    // Gives the first place where a piece of text occurs. A missing piece yields npos, the largest
    // value, and so fails where it stands on the left of a comparison.
    const auto at = [&text](const std::string& part) { return text.find(part); };
    ASSERT_NE(at("<NewCut Class=\"CCombinedCut\">"), std::string::npos) << text;
    EXPECT_LT(at("<NewCut Class=\"CCombinedCut\">"), at("<CCombinedCutData Version=\"1\">"));
    EXPECT_LT(at("<CCombinedCutData Version=\"1\">"), at("<Operation>0</Operation>"));
    EXPECT_LT(at("<Operation>0</Operation>"), at("<Child Target=\"1\">"));
    EXPECT_LT(at("<Child Target=\"1\">"), at("<NewCut Class=\"CRectangleCut\">"));
    EXPECT_LT(at("<NewCut Class=\"CRectangleCut\">"), at("<Child Target=\"0\">"));
    EXPECT_LT(at("<Child Target=\"0\">"), at("<NewCut Class=\"CCircleCut\">"));
    // Searches from the end, because the members' elements may hold a base element of their own.
    // The combination's own one has to follow the last member.
    EXPECT_LT(at("<NewCut Class=\"CCircleCut\">"), text.rfind("<CBaseCutData"));
}

TEST_F(CombinedCut, ReadsBackNestedMembers)
{
    // A group among the targets makes the reading go down a level. It gets no name here and comes
    // back under the name Group.
    const CSharedPointerWContainer wheels = MakeGroupCut();
    GroupCutOf(wheels).AddChildren(
        {MakeCircle({-2, 0}, 1.0, "Left"), MakeCircle({2, 0}, 1.0, "Right")});
    const CSharedPointerWContainer holder =
        MakeCombination({MakeRectangle({0, 0}, 8, 4, "Body"), wheels},
                        {MakeRectangle({0, 0}, 1, 1, "Slot")}, CBooleanOps::OPERATION_SUBTRACT);
    CResultWMessages written;
    const std::string text = WriteCut(*holder->GetCut(), written);
    ASSERT_EQ(written.GetState(), CResult::OK);
    CResultWMessages read;
    const CSharedPointerWContainer copy = ReadCut(text, read);
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(read.GetState(), CResult::OK) << text;
    const CCombinedCut& combination = CombinationOf(copy);
    EXPECT_EQ(combination.GetCombineType(), CBooleanOps::OPERATION_SUBTRACT);
    EXPECT_EQ(NamesOf(combination.GetTargets()), (std::vector<std::string>{"Body", "Group"}));
    EXPECT_EQ(NamesOf(combination.GetClips()), (std::vector<std::string>{"Slot"}));
    EXPECT_EQ(NamesOf(GroupCutOf(combination.GetTargets()[1]).GetMembers()),
              (std::vector<std::string>{"Left", "Right"}));
    // The members that were read must belong to the new container and not to the one that was
    // written.
    for (const CSharedPointerWContainer& member : combination.GetMembers())
        EXPECT_EQ(member->GetCut()->GetParent(), copy);
    EXPECT_NEAR(combination.GetArea(), holder->GetCut()->GetArea(), 1e-9);
    CResultWMessages again;
    // Writing the copy has to give the same text again, which catches a value that the writer
    // writes but the reader drops or changes.
    EXPECT_EQ(WriteCut(*copy->GetCut(), again), text);
}

// A combination element with the members' elements and a complete base element.
std::string CombinationText(const std::string& operation, const std::string& members)
{
    // The operation is passed as a whole element, so a case can damage it or leave it out
    // altogether.
    return "<Root><NewCut Class=\"CCombinedCut\"><CCombinedCutData Version=\"1\">" + operation +
           members +
           "<CBaseCutData Version=\"1\"><Color>-1</Color><Name>K</Name><GUID>0</GUID>"
           "<Layer>1</Layer></CBaseCutData></CCombinedCutData></NewCut></Root>";
}

// Builds a member element from the real writer's text, so it stays in step with the format. The
// target number is put in as given, which lets a case use one that is neither 0 nor 1.
std::string SquareChild(int target)
{
    const CSharedPointerWContainer rectangle = MakeRectangle({0, 0}, 2, 2, "R");
    CResultWMessages result;
    const std::string text = WriteCut(*rectangle->GetCut(), result);
    const auto begin = text.find("<NewCut");
    // The last closing tag is taken, which keeps an element whole even if others are nested in it.
    // Its length is added so that the tag itself is included.
    const auto end = text.rfind("</NewCut>") + std::string("</NewCut>").size();
    return "<Child Target=\"" + std::to_string(target) + "\">" + text.substr(begin, end - begin) +
           "</Child>";
}

// A member without geometry, as the writer of a single cut writes it.
std::string BlankChild(int target)
{
    // A circle that was given neither centre nor radius; the name alone makes it recognisable.
    const CSharedPointerWContainer blank(std::make_unique<CCircleCut>());
    blank->GetCut()->SetName("Blank");
    CResultWMessages result;
    const std::string text = WriteCut(*blank->GetCut(), result);
    const auto begin = text.find("<NewCut");
    const auto end = text.rfind("</NewCut>") + std::string("</NewCut>").size();
    return "<Child Target=\"" + std::to_string(target) + "\">" + text.substr(begin, end - begin) +
           "</Child>";
}

TEST_F(CombinedCut, ReadingDamagedFiles)
{
    struct CCase
    {
        const char* name;
        std::string operation;
        std::string members;
        int state;
        // Members expected after reading, also when the reading has failed.
        std::size_t targets;
        std::size_t clips;
    };
    // A bad or missing operation stops the reading before the members, hence 0 and 0. An unknown
    // class is an error as well, but the square read before it stays. A target number of 5 is not
    // 1 and is taken as an operand, so that case ends with two. Members without geometry are
    // dropped and only warn, even when none is left.
    const std::vector<CCase> cases{
        {"a target and an operand", "<Operation>1</Operation>", SquareChild(1) + SquareChild(0),
         CResult::OK, 1, 1},
        {"an unknown operation", "<Operation>3</Operation>", SquareChild(1), CResult::Error, 0, 0},
        // Not read as 0, which would make the combination a subtraction.
        {"an operation that is no number", "<Operation>nan</Operation>", SquareChild(1),
         CResult::Error, 0, 0},
        {"an operation that is infinite", "<Operation>-inf</Operation>", SquareChild(1),
         CResult::Error, 0, 0},
        {"no operation", "", SquareChild(1), CResult::Error, 0, 0},
        {"no members", "<Operation>0</Operation>", "", CResult::Error, 0, 0},
        {"operands only are kept", "<Operation>0</Operation>", SquareChild(0) + SquareChild(5),
         CResult::Warning, 0, 2},
        {"an empty class is skipped", "<Operation>2</Operation>",
         "<Child Target=\"1\"><NewCut Class=\"\"/></Child>" + SquareChild(1), CResult::OK, 1, 0},
        // What the writer would leave out is left out when read, with a warning.
        {"a target without geometry", "<Operation>2</Operation>", BlankChild(1) + SquareChild(1),
         CResult::Warning, 1, 0},
        {"nothing but members without geometry", "<Operation>0</Operation>",
         BlankChild(1) + BlankChild(0), CResult::Warning, 0, 0},
        {"an unknown class", "<Operation>2</Operation>",
         SquareChild(1) + "<Child Target=\"1\"><NewCut Class=\"CUnknown\"/></Child>",
         CResult::Error, 1, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResultWMessages result;
        const CSharedPointerWContainer cut =
            ReadCut(CombinationText(c.operation, c.members), result);
        // A combination comes back even after an error. Success has to be read from the result's
        // state, not from the pointer.
        ASSERT_FALSE(cut.IsNull());
        EXPECT_EQ(result.GetState(), c.state);
        EXPECT_EQ(CombinationOf(cut).GetTargets().size(), c.targets);
        EXPECT_EQ(CombinationOf(cut).GetClips().size(), c.clips);
    }
}

TEST_F(CombinedCut, KeepsItsOperandsWhenTheTargetsAreGone)
{
    const CSharedPointerWContainer holder =
        MakeCombination({MakeRectangle({0, 0}, 4, 4, "Board")}, {MakeCircle({0, 0}, 1, "Hole")},
                        CBooleanOps::OPERATION_SUBTRACT);
    CCombinedCut& combination = CombinationOf(holder);
    // The removal itself does not refuse the last target; CanRemoveChildren is the question to be
    // asked before, and it is left out here on purpose.
    combination.RemoveChildCut(combination.GetTargets().front(), false);
    ASSERT_TRUE(combination.GetTargets().empty());
    // The combination took its name from the target when it was made and keeps it after the target
    // has gone. Without a target there is no area, hence the suffix.
    EXPECT_EQ(combination.GetName(true), "Board (Empty)");

    CResultWMessages written;
    const std::string text = WriteCut(combination, written);
    EXPECT_EQ(written.GetState(), CResult::Warning);
    ASSERT_EQ(written.GetWarnings().size(), 1U);
    EXPECT_EQ(written.GetWarnings()[0],
              "This combination has no target cut left; its other cuts are kept with it: Board");
    // The circle is written as the operand it is and not promoted to a target, which would turn
    // the hole into the shape.
    EXPECT_EQ(CountOf(text, "<Child Target=\"0\">"), 1) << text;

    CResultWMessages read;
    const CSharedPointerWContainer copy = ReadCut(text, read);
    // The loss is reported on reading as well as on writing, and the operand is still there.
    EXPECT_EQ(read.GetState(), CResult::Warning);
    EXPECT_EQ(NamesOf(CombinationOf(copy).GetClips()), (std::vector<std::string>{"Hole"}));

    // Nothing left at all: nothing is written, and the combination left out is named.
    combination.RemoveChildCut(combination.GetClips().front(), false);
    // A fresh result, so that the warning about the missing target from the first writing is not
    // counted here.
    CResultWMessages nothing;
    // Neither an opening nor a closing tag of the cut may appear in the text.
    EXPECT_EQ(CountOf(WriteCut(combination, nothing), "NewCut"), 0);
    EXPECT_EQ(nothing.GetWarnings(),
              std::vector<std::string>{"A cut without geometry was left out of the file: Board"});
}

}  // namespace
