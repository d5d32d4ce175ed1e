// The group cut: members and the appearance the first one gives, answers derived from the
// members, the convex-hull outline, taking members out and putting them back, the machining of
// members with the group's configuration, offsets, backups, copies, and the XML form with
// nesting, hostile nesting depth and members that cannot be written.
#include "core/xmlmarkup.h"
#include "cuts/circlecut.h"
#include "cuts/combinedcut.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "geometry/calipers.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/pointsequence.h"
#include "parentcutfixtures.h"
#include "support/recordingcanvas.h"
#include "support/toolpathconfigsupport.h"
#include "toolpath/allocationcount.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace PARENT_CUT_TEST;

using GroupCut = CParentCutTest;

// The names of the cuts in order.
std::vector<std::string> NamesOf(const CCutArray& cuts)
{
    // Names are read without the empty mark, so a comparison does not depend on whether a cut has
    // geometry.
    std::vector<std::string> names;
    for (const CSharedPointerWContainer& cut : cuts)
        names.push_back(cut->GetCut()->GetName(false));
    return names;
}

// Most order checks below go through this function: comparing the names in sequence tests
// membership and order at once.
std::vector<std::string> MemberNames(const CGroupCut& group)
{
    return NamesOf(group.GetMembers());
}

// A named square cut.
CSharedPointerWContainer Named(const std::string& name, const CDPoint2D& centre = {0, 0})
{
    // The name is set before the cut joins a group, and the cut has no parent until then.
    CSharedPointerWContainer cut = MakeSquareCut(centre, 1.0);
    cut->GetCut()->SetName(name);
    return cut;
}

// A group holding named squares A, B, C ...
CSharedPointerWContainer GroupOfNames(const std::vector<std::string>& names)
{
    // The group is made inside its container first, because AddChild links each member to that
    // container as its parent. The squares have side 1 and stand 3 apart, at x = 0, 3, 6 and so
    // on, so they do not touch.
    const CSharedPointerWContainer group = MakeGroupCut();
    for (std::size_t i = 0; i < names.size(); ++i)
        EXPECT_TRUE(GroupCutOf(group).AddChild(Named(names[i], {3.0 * static_cast<double>(i), 0})));
    return group;
}

// ---------------------------------------------------------------------------------------------
// Members

TEST_F(GroupCut, NewGroupIsEmptyAndUsesMemberToolPaths)
{
    // Without members there is nothing to derive from: no capability, no filling, no outline, and
    // on the line as the allowed location.
    const CSharedPointerWContainer holder = MakeGroupCut();
    const CGroupCut& group = GroupCutOf(holder);
    EXPECT_EQ(group.GetName(false), "Group");
    EXPECT_EQ(group.GetName(true), "Group (Empty)");
    EXPECT_TRUE(group.GetUseMemberToolPaths());
    EXPECT_FALSE(group.IsDefined());
    EXPECT_FALSE(group.CanBeFilled());
    EXPECT_FALSE(group.IsFilled());
    EXPECT_EQ(group.GetAllowedLocationTypes(), CCutToolPathConfig::LOCATION_ON_LINE);
    EXPECT_EQ(group.GetCapabilities(), 0);
    EXPECT_TRUE(group.IsOutlineEmpty());
}

TEST_F(GroupCut, FirstMemberGivesColourLayerAndConfiguration)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    CGroupCut& group = GroupCutOf(holder);
    // The first member gets values that differ from those of the second one below, so the checks
    // can tell which of the two the group follows.
    const CSharedPointerWContainer blue = MakeCircle({0, 0}, 1.0);
    blue->GetCut()->SetColor(0xFF0000);
    blue->GetCut()->SetLayer(3);
    blue->GetCut()->GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_INSIDE);
    blue->GetCut()->GetToolPathConfig().SetUseTabs(true, false);

    ASSERT_TRUE(group.AddChild(blue));
    EXPECT_EQ(group.GetColor(), 0xFF0000);
    EXPECT_EQ(group.GetLayer(), 3);
    EXPECT_EQ(group.GetToolPathConfig().GetLocationType(), CCutToolPathConfig::LOCATION_INSIDE);
    // Tabs are the exception: the location is taken over from the member's configuration, the use
    // of tabs is not.
    EXPECT_FALSE(group.GetToolPathConfig().GetUseTabs());
    // The parent of a member is the container that holds the group, not the group object itself.
    EXPECT_EQ(blue->GetCut()->GetParent(), holder);

    // A second member leaves the colour and layer as the first one set them. The name loses its
    // empty mark once the group has defined members.
    const CSharedPointerWContainer red = MakeRectangle({5, 0}, 1.0, 1.0);
    red->GetCut()->SetColor(0x0000FF);
    red->GetCut()->SetLayer(5);
    ASSERT_TRUE(group.AddChild(red));
    EXPECT_EQ(group.GetColor(), 0xFF0000);
    EXPECT_EQ(group.GetLayer(), 3);
    EXPECT_EQ(group.GetName(true), "Group");
    EXPECT_EQ(group.GetMemberCount(), 2);
}

// Parent links and member lists must stay a tree, since walks over the children would otherwise
// not end. A refused call has to leave both groups as they were, which the counts confirm.
TEST_F(GroupCut, RefusesWhatWouldBreakTheTree)
{
    const CSharedPointerWContainer outer = MakeGroupCut();
    const CSharedPointerWContainer inner = MakeGroupCut();
    ASSERT_TRUE(GroupCutOf(outer).AddChild(inner));
    EXPECT_FALSE(GroupCutOf(outer).AddChild(outer)) << "a group in itself";
    EXPECT_FALSE(GroupCutOf(inner).AddChild(outer)) << "an ancestor as a member";
    EXPECT_FALSE(GroupCutOf(outer).AddChild(CSharedPointerWContainer())) << "no cut";
    EXPECT_EQ(GroupCutOf(outer).GetMemberCount(), 1);
    EXPECT_EQ(GroupCutOf(inner).GetMemberCount(), 0);
#ifdef NDEBUG
    // NDEBUG is the macro that turns the standard assert off, so these two refusals are exercised
    // only in builds that define it.
    EXPECT_FALSE(GroupCutOf(outer).AddChild(inner)) << "a member twice";
    // This group stands on the stack with no container around it, so there is nothing a member
    // could name as its parent.
    CGroupCut loose;
    EXPECT_FALSE(loose.AddChild(Named("A"))) << "a group in no container";
#endif
}

// A group that is to replace a cut takes its colour and layer and builds its name from the cut's,
// so Wheel becomes Group-Wheel. Tabs are left behind here too, just as when a first member is
// added.
TEST_F(GroupCut, CopyPropertiesFromPreparesAReplacement)
{
    const CSharedPointerWContainer source = MakeCircle({0, 0}, 1.0, "Wheel");
    source->GetCut()->SetColor(0x00FF00);
    source->GetCut()->SetLayer(4);
    source->GetCut()->GetToolPathConfig().SetUseTabs(true, false);
    // No container is needed, because copying properties links no members.
    CGroupCut group;
    group.CopyPropertiesFrom(*source->GetCut());
    EXPECT_EQ(group.GetName(false), "Group-Wheel");
    EXPECT_EQ(group.GetColor(), 0x00FF00);
    EXPECT_EQ(group.GetLayer(), 4);
    EXPECT_FALSE(group.GetToolPathConfig().GetUseTabs());
}

// What the group derives from its members.
struct CDerivedCase
{
    const char* name;
    // The four member vectors run in parallel and must have equal lengths; the loop takes the
    // member count from this one.
    std::vector<bool> filled;       // per member
    std::vector<bool> canBeFilled;  // per member
    // Each number is a set of location flags, and the group allows what its members have in
    // common: 1 and 7 give 1.
    std::vector<int> allowed;       // per member
    std::vector<bool> defined;      // per member
    bool expectCanBeFilled;
    bool expectFilled;
    int expectAllowed;
    // The value is 0x63 as soon as one member is defined and 0 when none is.
    int expectCapabilities;
    bool expectDefined;
};

// Each row gives two members and the answers expected from the group. It counts as filled only if
// both members are, and a group that cannot be filled reports false even when its members have the
// flag set, as in the row with nothing fillable.
TEST_F(GroupCut, DerivesItsAnswersFromTheMembers)
{
    const std::vector<CDerivedCase> cases{
        {"filled and unfilled",
         {true, false},
         {true, true},
         {7, 7},
         {true, true},
         true,
         false,
         7,
         0x63,
         true},
        {"both filled",
         {true, true},
         {true, true},
         {7, 7},
         {true, true},
         true,
         true,
         7,
         0x63,
         true},
        {"nothing fillable",
         {true, true},
         {false, false},
         {7, 7},
         {true, true},
         false,
         false,
         7,
         0x63,
         true},
        {"a drill and a circle",
         {false, false},
         {true, true},
         {1, 7},
         {true, true},
         true,
         false,
         1,
         0x63,
         true},
        {"only undefined members",
         {false, false},
         {true, true},
         {7, 7},
         {false, false},
         true,
         false,
         7,
         0,
         false},
        {"one defined member",
         {false, false},
         {true, true},
         {7, 7},
         {true, false},
         true,
         false,
         7,
         0x63,
         true},
    };
    for (const CDerivedCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CSharedPointerWContainer holder = MakeGroupCut();
        for (std::size_t i = 0; i < c.filled.size(); ++i) {
            // A polygon cut built from no polygons stands for an undefined member. The defined
            // ones are unit squares 2 apart, which keeps them separate.
            const CSharedPointerWContainer member =
                c.defined[i] ? MakeSquareCut({2.0 * static_cast<double>(i), 0}, 1.0)
                             : MakePolygonCut({});
            // The test cut lets its answers be set directly, so each combination can be made
            // without finding a real cut that behaves that way. This is done before the member is
            // added.
            CTestPolygonCut& cut = PolygonCutOf(member);
            cut.SetFilled(c.filled[i]);
            cut.canBeFilled = c.canBeFilled[i];
            cut.allowed = c.allowed[i];
            ASSERT_TRUE(GroupCutOf(holder).AddChild(member));
        }
        const CGroupCut& group = GroupCutOf(holder);
        EXPECT_EQ(group.CanBeFilled(), c.expectCanBeFilled);
        EXPECT_EQ(group.IsFilled(), c.expectFilled);
        EXPECT_EQ(group.GetAllowedLocationTypes(), c.expectAllowed);
        EXPECT_EQ(group.GetCapabilities(), c.expectCapabilities);
        EXPECT_EQ(group.IsDefined(), c.expectDefined);
    }
}

// Setting the group filled is passed on to the members, but one that cannot be filled keeps its
// old state. The second group holds just such a member, and there the call changes nothing.
TEST_F(GroupCut, SetFilledReachesTheMembersThatCanBeFilled)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    const CSharedPointerWContainer filled = MakeSquareCut({0, 0}, 1.0);
    const CSharedPointerWContainer open = MakeSquareCut({3, 0}, 1.0);
    const CSharedPointerWContainer lines = MakeSquareCut({6, 0}, 1.0);
    filled->GetCut()->SetFilled(true);
    open->GetCut()->SetFilled(false);
    PolygonCutOf(lines).canBeFilled = false;
    GroupCutOf(holder).AddChildren({filled, open, lines});
    GroupCutOf(holder).SetFilled(true);
    EXPECT_TRUE(open->GetCut()->IsFilled());
    EXPECT_FALSE(lines->GetCut()->IsFilled()) << "a member that cannot be filled stays";

    const CSharedPointerWContainer onlyLines = MakeGroupCut();
    const CSharedPointerWContainer line = MakeSquareCut({0, 0}, 1.0);
    PolygonCutOf(line).canBeFilled = false;
    line->GetCut()->SetFilled(false);
    GroupCutOf(onlyLines).AddChild(line);
    GroupCutOf(onlyLines).SetFilled(true);
    EXPECT_FALSE(line->GetCut()->IsFilled());
}

// A nested group comes before its own members, and these come before its next sibling, which is
// why G2 is followed by B and C and then D.
TEST_F(GroupCut, ChildrenComeDepthFirst)
{
    const CSharedPointerWContainer outer = MakeGroupCut();
    const CSharedPointerWContainer inner = MakeGroupCut();
    inner->GetCut()->SetName("G2");
    GroupCutOf(inner).AddChildren({Named("B"), Named("C")});
    GroupCutOf(outer).AddChildren({Named("A"), inner, Named("D")});

    CCutArray all;
    outer->GetCut()->GetChildren(all, true);
    EXPECT_EQ(NamesOf(all), (std::vector<std::string>{"A", "G2", "B", "C", "D"}));
    CCutArray direct;
    // Without recursion the nested group is still listed, but its members are not.
    outer->GetCut()->GetChildren(direct, false);
    EXPECT_EQ(NamesOf(direct), (std::vector<std::string>{"A", "G2", "D"}));
}

// Seen from outside, a group has its own capabilities, 11; listed under a parent, each entry is
// reduced to 1 while its kind and its own children are kept.
TEST_F(GroupCut, CutDetailsListTheMembersAsEntriesOnly)
{
    const CSharedPointerWContainer outer = MakeGroupCut();
    const CSharedPointerWContainer inner = GroupOfNames({"B"});
    GroupCutOf(outer).AddChildren({Named("A"), inner});
    const CCutDetails details = outer->GetCut()->GetCutDetails();
    EXPECT_EQ(details.Capabilities, 11);
    EXPECT_EQ(details.Kind, 3);
    ASSERT_EQ(details.Children.size(), 2U);
    EXPECT_EQ(details.Children[0].Capabilities, 1);
    EXPECT_EQ(details.Children[0].Kind, 1);
    EXPECT_EQ(details.Children[1].Capabilities, 1);
    EXPECT_EQ(details.Children[1].Kind, 3) << "a member's own kind stays";
    ASSERT_EQ(details.Children[1].Children.size(), 1U);

    CCutDetails fromParent;
    // The nested group gives the same reduced value when it is asked directly for its details as a
    // member.
    fromParent = inner->GetCut()->GetCutDetailsFromParent();
    EXPECT_EQ(fromParent.Capabilities, 1);
}

// ---------------------------------------------------------------------------------------------
// Outline

TEST_F(GroupCut, OutlineIsTheConvexHullOfTheMembers)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    // The squares have side 2 about x = 0 and x = 10, so together they span -1 to 11 in x and -1
    // to 1 in y. These are the edges checked below.
    GroupCutOf(holder).AddChildren({MakeSquareCut({0, 0}, 2.0), MakeSquareCut({10, 0}, 2.0)});
    const CGroupCut& group = GroupCutOf(holder);

    const CDOutline& outline = group.GetOutline();
    ASSERT_EQ(outline.GetPrimitiveCount(), 1);
    const auto* hull = dynamic_cast<const CDPointSequence*>(outline.GetPrimitive(0));
    ASSERT_NE(hull, nullptr);
    EXPECT_TRUE(hull->IsClosed());
    EXPECT_TRUE(hull->IsFilled());
    // Eight corners go in and four come out: the four that face each other lie on the long sides
    // of the hull and are dropped.
    EXPECT_EQ(hull->GetPoints().size(), 4U);
    EXPECT_EQ(GetSequenceWinding(hull->GetPoints()), 1);

    const CDAxisAlignedRect& box = group.GetAxisAlignedRect();
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT), -1.0);
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT), 11.0);
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM), -1.0);
    EXPECT_DOUBLE_EQ(box.GetEdge(CDAxisAlignedRect::EDGE_TOP), 1.0);

    // A hit is decided by the members, not by the hull, so the gap between the two squares does
    // not belong to the group.
    EXPECT_TRUE(group.IsHit({0.5, 0.5}));
    EXPECT_TRUE(group.IsHit({10.0, 0.0}));
    EXPECT_FALSE(group.IsHit({5.0, 0.0})) << "between the members, inside the hull";
    EXPECT_FALSE(group.IsHit({5.0, 3.0}));
    // A pick near a member's line takes the group; the hull is no line the user sees.
    EXPECT_TRUE(group.IsPicked({11.04, 0.0}, 0.05));
    // The point lies exactly on the upper side of the hull, but the nearest member edges are at x
    // = 1 and x = 9, 4 away and far beyond the tolerance of 0.05.
    EXPECT_FALSE(group.IsPicked({5.0, 1.0}, 0.05)) << "on the hull, between the members";
}

// Members that are machined as points must still give the group a place and a size, or it could be
// neither drawn nor found by a hit.
TEST_F(GroupCut, MembersMachinedAsPointsStillPlaceTheGroup)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    const CSharedPointerWContainer first = MakeSquareCut({0, 0}, 0.5);
    const CSharedPointerWContainer second = MakeSquareCut({4, 4}, 0.5);
    PolygonCutOf(first).pointOnly = true;
    PolygonCutOf(second).pointOnly = true;
    GroupCutOf(holder).AddChildren({first, second});
    const CGroupCut& group = GroupCutOf(holder);
    ASSERT_FALSE(group.IsOutlineEmpty());
    // The squares have side 0.5 about 0 and 4, so the box runs from -0.25 to 4.25, which is 4.5
    // wide.
    EXPECT_DOUBLE_EQ(group.GetAxisAlignedRect().GetWidth(), 4.5);
    EXPECT_TRUE(group.IsHit({4.1, 4.1}));
}

// A drill pattern in a group: placed, specified or plunged, upright or turned, a grid or a ring.
struct CGroupedPatternCase
{
    const char* name;
    EDrillLayoutStyle style;
    int side;  // a grid's columns and rows, a ring's holes
    bool specified;
    double angle;
    // Whether the hull is the hull of every polygon point for point.
    bool exact = true;
};

// One function serves each layout: the grid and the ring are both filled in from side, and
// LayoutStyle decides which of them counts. The angle goes to the grid alone, so a ring is not
// turned by it.
CSharedPointerWContainer MakePattern(const CGroupedPatternCase& c)
{
    CSharedPointerWContainer holder(std::make_unique<CDrillCut>());
    // The reference is to the cut inside the container, so what is set through it stays with the
    // holder that is returned.
    auto& drill = dynamic_cast<CDrillCut&>(*holder->GetCut());
    // The options are taken as a copy, so changes have no effect until SetOptions hands them back.
    // The reference point follows and moves the pattern off the origin.
    DrillCutData::COptions options = drill.GetOptions();
    options.LayoutStyle = c.style;
    options.Grid.SetColumnCount(c.side);
    options.Grid.SetRowCount(c.side);
    options.Grid.SetAngle(c.angle);
    options.Radial.SetCount(c.side);
    options.Radial.SetRadius(3.0);
    options.UseSpecified = c.specified;
    options.Diameter = 0.5;
    drill.SetOptions(options);
    drill.SetReferencePoint({1, 2}, false);
    return holder;
}

// The group's hull is the hull of every raw polygon of its members, point for point, though a
// pattern gives only the circles of its outermost holes.
TEST_F(GroupCut, APatternsHullIsThatOfItsHolesPolygons)
{
    const CGroupedPatternCase cases[] = {
        {"a grid", EDrillLayoutStyle::Grid, 4, true, 0.0},
        {"a plunged grid", EDrillLayoutStyle::Grid, 3, false, 0.0},
        {"a turned grid", EDrillLayoutStyle::Grid, 3, true, 0.4, false},
        {"a ring", EDrillLayoutStyle::Radial, 7, true, 0.0},
        {"a single hole", EDrillLayoutStyle::Single, 1, true, 0.0},
    };
    // The expected hull is built the long way, from every outer point of both members, and
    // compared with the one the group works out.
    for (const CGroupedPatternCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CSharedPointerWContainer drill = MakePattern(c);
        // A circle to the left of the pattern makes the hull span two members of different kinds.
        const CSharedPointerWContainer circle = MakeCircle({-4, 0}, 1.0, "circle");
        CDPoint2DArray points;
        for (const CSharedPointerWContainer& member : {drill, circle}) {
            std::vector<CCutPolygonRep> representations;
            member->GetCut()->GetPolygonRepresentations(representations, EToleranceKind::Coarse,
                                                        false);
            for (const CCutPolygonRep& representation : representations)
                for (const CDPolygonWithHoles& polygon : representation.Polygons)
                    points.insert(points.end(), polygon.GetOuter().GetPoints().begin(),
                                  polygon.GetOuter().GetPoints().end());
        }
        // The hull works on pointers into points, so they are taken only after the last insertion:
        // a vector that grows moves its elements and would leave earlier pointers dangling.
        CADPoint2DPointers hull;
        for (CDPoint2D& point : points)
            hull.push_back(&point);
        // The same array is both input and output. It holds pointers only, so the points
        // themselves stay where they are and can be copied out afterwards.
        ConvexHull(hull, hull);
        CDPoint2DArray expected;
        for (const CDPoint2D* point : hull)
            expected.push_back(*point);

        const CSharedPointerWContainer holder = MakeGroupCut();
        ASSERT_TRUE(GroupCutOf(holder).AddChildren({drill, circle}));
        const CDOutline& outline = holder->GetCut()->GetOutline();
        ASSERT_EQ(outline.GetPrimitiveCount(), 1);
        const auto* sequence = dynamic_cast<const CDPointSequence*>(outline.GetPrimitive(0));
        ASSERT_NE(sequence, nullptr);
        if (c.exact) {
            // The whole sequences are compared, so the starting point and the direction have to
            // agree as well as the set of points.
            EXPECT_EQ(sequence->GetPoints(), expected);
            continue;
        }
        // A turned grid's middle holes round to a hair off the line of its corners' circles,
        // where the hull of every polygon kept them: the hull is the same, its points the
        // outermost circles' own.
        const CDPoint2DArray& hullPoints = sequence->GetPoints();
        // Equality is tested in two halves. Here each point of the group's hull must be one of the
        // expected points, so the group has invented none.
        for (const CDPoint2D& point : hullPoints)
            EXPECT_NE(std::find(expected.begin(), expected.end(), point), expected.end());
        // The other half: each expected point must lie on the group's hull within 1e-9, so nothing
        // outside it was lost.
        for (const CDPoint2D& point : expected) {
            double nearest = std::numeric_limits<double>::infinity();
            // The index wraps round with the modulo, so the side from the last point back to the
            // first is measured too.
            for (std::size_t i = 0; i < hullPoints.size(); ++i)
                nearest = std::min(
                    nearest,
                    std::sqrt(CDLine2D(hullPoints[i], hullPoints[(i + 1) % hullPoints.size()])
                                  .GetDistanceSquared(point)));
            EXPECT_LT(nearest, 1e-9);
        }
    }
}

// A grid of a million holes in a group: the group's outline and bounds are worked out from the
// pattern's corners in well under a megabyte, and bound the pattern as the pattern does itself.
TEST_F(GroupCut, AGroupedPatternOfAMillionHolesIsBoundedByItsCorners)
{
    // The upright grid and the turned one are both tried, since the corners that bound the pattern
    // change with the angle.
    for (const double angle : {0.0, 0.3}) {
        SCOPED_TRACE(angle);
        // A side of 1000 gives 1000 by 1000 holes. The case's name is not used here and is left
        // empty.
        const CSharedPointerWContainer drill =
            MakePattern({"", EDrillLayoutStyle::Grid, 1000, true, angle});
        const CSharedPointerWContainer holder = MakeGroupCut();
        ASSERT_TRUE(GroupCutOf(holder).AddChild(drill));
        // The pattern's own box is asked for before counting starts, so the memory this may take
        // is not charged to the group.
        const CDAxisAlignedRect own = drill->GetCut()->GetAxisAlignedRect();
        CDAxisAlignedRect box;
        {
            // The count covers the lifetime of this object, so the block holds nothing but the
            // query being measured. The limit of 1 << 20 is 1,048,576 bytes; a million points of
            // two doubles would need about 16 million.
            const CAllocationCount count;
            box = holder->GetCut()->GetAxisAlignedRect();
            EXPECT_LT(count.GetPeak(), std::size_t{1} << 20);
        }
        for (const int edge : {CDAxisAlignedRect::EDGE_LEFT, CDAxisAlignedRect::EDGE_RIGHT,
                               CDAxisAlignedRect::EDGE_TOP, CDAxisAlignedRect::EDGE_BOTTOM})
            EXPECT_NEAR(box.GetEdge(edge), own.GetEdge(edge), 1e-9) << edge;
        // The area must not be worked out from the corners as the bounds are: it has to match that
        // of the full pattern.
        EXPECT_DOUBLE_EQ(holder->GetCut()->GetArea(), drill->GetCut()->GetArea());
    }
}

// The group keeps derived geometry and has to notice that its members moved: Translate marks it as
// not valid, and the next query works the box out again.
TEST_F(GroupCut, FollowsItsMovedMembers)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    GroupCutOf(holder).AddChildren({MakeSquareCut({0, 0}, 2.0), MakeSquareCut({10, 0}, 2.0)});
    CGroupCut& group = GroupCutOf(holder);
    // The box is kept as a value, not a reference, because the group's own box changes with the
    // move and the two are compared afterwards.
    const CDAxisAlignedRect before = group.GetAxisAlignedRect();
    group.Translate(CDDelta2D(1, 2), false);
    EXPECT_FALSE(group.IsValid());
    const CDAxisAlignedRect after = group.GetAxisAlignedRect();
    EXPECT_NEAR(after.GetCenter().GetX(), before.GetCenter().GetX() + 1.0, 1e-12);
    EXPECT_NEAR(after.GetCenter().GetY(), before.GetCenter().GetY() + 2.0, 1e-12);
    // The second square was centred on (10, 0), so after the move by (1, 2) its centre is here.
    EXPECT_TRUE(group.IsHit({11.0, 2.0}));
}

// Drawing is passed to the members and limited by the box given. A group outside that box still
// returns true, as nothing went wrong; it simply makes no call on the canvas.
TEST_F(GroupCut, DrawsItsMembersWhenVisible)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    GroupCutOf(holder).AddChildren({MakeSquareCut({0, 0}, 2.0), MakeSquareCut({10, 0}, 2.0)});
    // With an identity view the box and the members share one set of coordinates, so the numbers
    // can be compared directly.
    CMatrix3DSlow view;
    view.SetIdentity();
    CRecordingCanvas canvas;
    EXPECT_TRUE(
        holder->GetCut()->Draw(&canvas, CCanvasPen(), view, CDAxisAlignedRect(-5, 5, 15, -5)));
    EXPECT_EQ(canvas.calls.size(), 2U) << "one call per member, the hull is not drawn";
    // The canvas keeps adding to its list, so it is emptied before the next count.
    canvas.calls.clear();
    EXPECT_TRUE(
        holder->GetCut()->Draw(&canvas, CCanvasPen(), view, CDAxisAlignedRect(50, 60, 60, 50)));
    EXPECT_TRUE(canvas.calls.empty());
    // An unset box limits nothing, wherever the group lies.
    GroupCutOf(holder).Translate(CDDelta2D(40, 30), false);
    // The group now spans 39 to 51 in x and 29 to 31 in y, well away from the origin, so an unset
    // box treated as an empty one at zero would draw nothing.
    EXPECT_TRUE(holder->GetCut()->Draw(&canvas, CCanvasPen(), view, CDAxisAlignedRect()));
    EXPECT_EQ(canvas.calls.size(), 2U);
}

// ---------------------------------------------------------------------------------------------
// Taking members out and putting them back

struct CRemovalCase
{
    const char* name;
    // The order matters: positions are handed to the group in this order, which need not be the
    // order of the members.
    std::vector<std::string> removed;
};

// RemoveChildren records in each entry where its cut stood, and InsertChildren uses the same
// entries to restore the original sequence. It must work for neighbours, for all members at once
// and for entries listed out of order, such as D before A.
TEST_F(GroupCut, RemovedMembersGoBackToTheirPlaces)
{
    const std::vector<CRemovalCase> cases{
        {"last", {"C"}},
        {"first", {"A"}},
        {"first and third", {"A", "C"}},
        {"all", {"A", "B", "C", "D"}},
        {"listed backwards", {"D", "A"}},
        {"middle two", {"C", "B"}},
    };
    for (const CRemovalCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CSharedPointerWContainer holder = GroupOfNames({"A", "B", "C", "D"});
        CGroupCut& group = GroupCutOf(holder);
        // The list is copied before anything is removed, so the cuts can still be found by name
        // and stay alive outside the group.
        const CCutArray members = group.GetMembers();
        CACutPosition positions;
        for (const std::string& name : c.removed) {
            CCutPositionInfo entry;
            for (const CSharedPointerWContainer& member : members) {
                if (member->GetCut()->GetName(false) == name) entry.Cut = member;
            }
            positions.push_back(entry);
        }
        // The services live on between passes, and InsertChildren has left its entries from the
        // case before, so both records start empty here.
        m_services->registrations.clear();
        m_services->deselections.clear();
        group.RemoveChildren(positions, true);
        EXPECT_EQ(group.GetMemberCount(), 4 - static_cast<int>(c.removed.size()));
        ASSERT_EQ(m_services->deselections.size(), c.removed.size());
        ASSERT_EQ(m_services->registrations.size(), c.removed.size());
        for (std::size_t i = 0; i < positions.size(); ++i) {
            // The deselections follow the order of the entries, so index i means the same cut in
            // both lists.
            EXPECT_EQ(m_services->deselections[i].first, positions[i].Cut.get());
            EXPECT_TRUE(m_services->deselections[i].second) << "with descendants";
            // The flag in a registration tells the direction: false for a cut leaving the
            // document, true for one coming in.
            EXPECT_FALSE(m_services->registrations[i].second);
            EXPECT_EQ(positions[i].Cut->GetCut()->GetParent(), holder) << "the link stays";
        }

        m_services->registrations.clear();
        // With false the recorded places are used instead of appending. Each cut is registered
        // again once, which balances its removal.
        group.InsertChildren(positions, false);
        EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"A", "B", "C", "D"}));
        EXPECT_EQ(m_services->registrations.size(), c.removed.size());
        for (const auto& registration : m_services->registrations)
            EXPECT_TRUE(registration.second);
    }
}

// With false as the second argument the member leaves the group, but the document is not told:
// there is neither a registration nor a deselection.
TEST_F(GroupCut, RemovalWithoutTheDocumentTouchesNoRegistry)
{
    const CSharedPointerWContainer holder = GroupOfNames({"A", "B"});
    const CSharedPointerWContainer a = GroupCutOf(holder).GetMembers().front();
    GroupCutOf(holder).RemoveChildCut(a, false);
    EXPECT_TRUE(m_services->registrations.empty());
    EXPECT_TRUE(m_services->deselections.empty());
    EXPECT_EQ(MemberNames(GroupCutOf(holder)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(a->GetCut()->GetParent(), holder) << "the caller re-parents or drops it";
}

// An entry whose cut is no member is marked instead of being refused, so the others in the same
// call are still handled. The mark then makes InsertChildren pass over it.
TEST_F(GroupCut, ANonMemberIsRecordedAndNeverInserted)
{
    const CSharedPointerWContainer holder = GroupOfNames({"A", "B"});
    CGroupCut& group = GroupCutOf(holder);
    const CSharedPointerWContainer stranger = Named("X");
    CACutPosition positions(2);
    positions[0].Cut = stranger;
    positions[1].Cut = group.GetMembers().back();
    group.RemoveChildren(positions, true);
    EXPECT_EQ(positions[0].Index, CBaseCutWithChildren::NOT_A_MEMBER);
    EXPECT_EQ(positions[1].Index, 1);
    // The single registration is the removal of B; the stranger causes none, as it was not in the
    // group.
    EXPECT_EQ(m_services->registrations.size(), 1U);
    group.InsertChildren(positions, false);
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"A", "B"}));
    EXPECT_TRUE(stranger->GetCut()->GetParent().IsNull());
}

// Appending ignores recorded places and adds in the order of the entries. A cut that is already a
// member is skipped, so A does not appear twice.
TEST_F(GroupCut, InsertingToAppendAddsAtTheEndOnce)
{
    const CSharedPointerWContainer holder = GroupOfNames({"A"});
    CGroupCut& group = GroupCutOf(holder);
    CACutPosition positions(3);
    positions[0].Cut = Named("X");
    positions[1].Cut = group.GetMembers().front();  // a member already
    positions[2].Cut = Named("Y");
    group.InsertChildren(positions, true);
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"A", "X", "Y"}));
    EXPECT_EQ(positions[0].Cut->GetCut()->GetParent(), holder);
    // X and Y are counted, but A is not: neither its AddChild earlier nor the skipped entry leaves
    // a registration.
    EXPECT_EQ(m_services->registrations.size(), 2U);
}

// The list and the members trade places: the group takes the given order and the list receives the
// old one. Handing the same list back would therefore undo the change.
TEST_F(GroupCut, ReorderSwapsTheSequences)
{
    const CSharedPointerWContainer holder = GroupOfNames({"A", "B", "C"});
    CGroupCut& group = GroupCutOf(holder);
    const CCutArray members = group.GetMembers();

    CCutList order{members[2], members[0], members[1]};
    ASSERT_TRUE(group.ReorderChildren(order));
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(NamesOf(CCutArray(order.begin(), order.end())),
              (std::vector<std::string>{"A", "B", "C"}));

    // The list must hold exactly the group's members. A stranger in it or a missing member makes
    // the call fail, and the order set before stays in force.
    CCutList withStranger{members[0], members[1], Named("X")};
    EXPECT_FALSE(group.ReorderChildren(withStranger));
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"C", "A", "B"}));
    EXPECT_EQ(withStranger.size(), 3U);
    CCutList tooShort{members[0], members[1]};
    EXPECT_FALSE(group.ReorderChildren(tooShort));
}

// The new cut takes the index of the old one and the group's container as its parent.
TEST_F(GroupCut, ReplaceChildKeepsThePlace)
{
    const CSharedPointerWContainer holder = GroupOfNames({"A", "B", "C"});
    CGroupCut& group = GroupCutOf(holder);
    const CSharedPointerWContainer b = group.GetMembers()[1];
    const CSharedPointerWContainer lines = Named("B-lines");
    ASSERT_TRUE(group.ReplaceChild(b, lines));
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"A", "B-lines", "C"}));
    EXPECT_EQ(lines->GetCut()->GetParent(), holder);
    ASSERT_EQ(m_services->registrations.size(), 2U);
    // The old cut is unregistered before the new one is registered; the order of the two entries
    // is part of what is checked.
    EXPECT_EQ(m_services->registrations[0].first, b.get());
    EXPECT_FALSE(m_services->registrations[0].second);
    EXPECT_EQ(m_services->registrations[1].first, lines.get());
    EXPECT_TRUE(m_services->registrations[1].second);
#ifdef NDEBUG
    // A cut that is not a member cannot be replaced, and the failed call must add nothing. It runs
    // only where NDEBUG is defined, like the refusals of AddChild.
    EXPECT_FALSE(group.ReplaceChild(Named("X"), Named("Y")));
    EXPECT_EQ(group.GetMemberCount(), 3);
#endif
}

// ---------------------------------------------------------------------------------------------
// Machining

// A group on the line with a tool of its own, holding a filled 1 x 1 rectangle and an unfilled
// 1 x 1 rectangle (each with a configuration of its own, tabs on).
class GroupMachining : public CParentCutTest
{
  protected:
    // The order of the steps counts. The tool must be in the library before a configuration names
    // it, and the members must be added before the group's configuration is set, because the first
    // member added would otherwise overwrite it.
    GroupMachining()
    {
        m_services->toolLibrary.AddTool(MakeTestTool("G", CMillToolGeometry::END_FLAT, 0.5));
        m_filled = MakeRectangle({0, 0}, 1.0, 1.0, "Filled");
        m_open = MakeRectangle({5, 0}, 1.0, 1.0, "Open");
        m_filled->GetCut()->SetFilled(true);
        m_open->GetCut()->SetFilled(false);
        for (const CSharedPointerWContainer& member : {m_filled, m_open}) {
            // Tabs and the on-line location differ from what the group gets below, so each test
            // can tell whose configuration a representation carries.
            member->GetCut()->GetToolPathConfig().SetUseTabs(true, false);
            member->GetCut()->GetToolPathConfig().SetLocationType(
                CCutToolPathConfig::LOCATION_ON_LINE);
        }
        GroupCutOf(m_holder).AddChildren({m_filled, m_open});
        // The configuration is changed in a copy and set as a whole. By now it holds what the
        // first member gave, which is why the location is set again.
        CCutToolPathConfig config = Group().GetToolPathConfig();
        config.SetLibraryToolToUse("G");
        config.SetLocationType(CCutToolPathConfig::LOCATION_INSIDE);
        Group().SetToolPathConfig(config, false);
    }

    CGroupCut& Group() const { return GroupCutOf(m_holder); }

    // Initialised here and not in the constructor's body, since the body already calls Group() and
    // needs a group in the container.
    CSharedPointerWContainer m_holder = MakeGroupCut();
    CSharedPointerWContainer m_filled;
    CSharedPointerWContainer m_open;
};

// Each representation must carry its member's settings: no library tool, tabs on and the full area
// of 1. The group's tool and inside location must not show. The order follows the members, so the
// first is the filled one.
TEST_F(GroupMachining, MembersUseTheirOwnConfigurationsByDefault)
{
    CCutRepresentationArray representations;
    Group().GetToolPathRepresentations(representations, EToleranceKind::Coarse);
    ASSERT_EQ(representations.size(), 2U);
    for (const auto& representation : representations) {
        EXPECT_EQ(representation->Config.GetLibraryToolToUse(), "");
        EXPECT_TRUE(representation->Config.GetUseTabs());
        const auto& polygon = dynamic_cast<const CCutPolygonRep&>(*representation);
        EXPECT_NEAR(AreaOf(polygon.Polygons), 1.0, 1e-9) << "on the line: the shape itself";
    }
    EXPECT_TRUE(representations[0]->Config.GetFilled());
    EXPECT_FALSE(representations[1]->Config.GetFilled());
}

// Switching the member tool paths off puts the group's tool, tabs and location in charge. The
// filled flag is still taken from each member, as is the name.
TEST_F(GroupMachining, WithTheGroupsConfigurationEachMemberIsOffsetOnce)
{
    Group().SetUseMemberToolPaths(false);
    CCutRepresentationArray representations;
    Group().GetToolPathRepresentations(representations, EToleranceKind::Coarse);
    ASSERT_EQ(representations.size(), 2U);
    const std::vector<std::string> names{"Filled", "Open"};
    for (std::size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(names[i]);
        const auto& polygon = dynamic_cast<const CCutPolygonRep&>(*representations[i]);
        EXPECT_EQ(polygon.Name, names[i]);
        EXPECT_EQ(polygon.Config.GetLibraryToolToUse(), "G");
        EXPECT_FALSE(polygon.Config.GetUseTabs());
        EXPECT_EQ(polygon.Config.GetFilled(), i == 0);
        // The group's 0.5 tool inside a 1 x 1 square leaves a 0.5 x 0.5 path, handed over as
        // already offset so that nothing offsets it a second time.
        EXPECT_EQ(polygon.Config.GetLocationType(), CCutToolPathConfig::LOCATION_ON_LINE);
        EXPECT_NEAR(AreaOf(polygon.Polygons), 0.25, 1e-9);
    }
    EXPECT_TRUE(m_filled->GetCut()->GetToolPathConfig().GetUseTabs()) << "members stay as they are";
}

// Raw geometry is not offset, so the location stays inside and the area stays 1, in contrast to
// the offset path of 0.25. Whoever takes it still has the offset to do.
TEST_F(GroupMachining, RawGeometryCarriesTheGroupsConfiguration)
{
    Group().SetUseMemberToolPaths(false);
    for (const bool forceFilled : {false, true}) {
        SCOPED_TRACE(forceFilled ? "forced filled" : "as the members are");
        CCutRepresentationArray representations;
        Group().GetRepresentations(representations, EToleranceKind::Coarse, forceFilled, true);
        ASSERT_EQ(representations.size(), 2U);
        for (std::size_t i = 0; i < 2; ++i) {
            const auto& polygon = dynamic_cast<const CCutPolygonRep&>(*representations[i]);
            EXPECT_EQ(polygon.Config.GetLibraryToolToUse(), "G");
            EXPECT_EQ(polygon.Config.GetLocationType(), CCutToolPathConfig::LOCATION_INSIDE);
            // Forcing makes both members filled; without it the first one alone is, as the
            // constructor set it.
            EXPECT_EQ(polygon.Config.GetFilled(), forceFilled || i == 0);
            EXPECT_NEAR(AreaOf(polygon.Polygons), 1.0, 1e-9) << "raw geometry";
        }
    }
}

TEST_F(GroupCut, OffsetGathersTheMembersOffsetsInANewGroup)
{
    // Offsets are placed on the current layer, so it is given a value that can be recognised at
    // the end of the test.
    m_services->currentLayer = 4;
    const CSharedPointerWContainer holder = MakeGroupCut();
    CGroupCut& group = GroupCutOf(holder);
    group.AddChildren({MakeRectangle({0, 0}, 2.0, 2.0), MakeRectangle({5, 0}, 2.0, 2.0)});
    group.SetName("Parts");

    // The array already holds a cut, which shows that Offset appends its result and does not clear
    // what is there.
    CCutArray out{Named("earlier")};
    ASSERT_TRUE(group.Offset(out, 0.25, false));
    ASSERT_EQ(out.size(), 2U);
    const CGroupCut& offset = GroupCutOf(out[1]);
    EXPECT_EQ(offset.GetName(false), "Parts-Offset");
    EXPECT_EQ(offset.GetMemberCount(), 2);
    for (const CSharedPointerWContainer& member : offset.GetMembers())
        EXPECT_EQ(member->GetCut()->GetParent(), out[1]);

    // A member whose offset fails leaves nothing; the group still comes back.
    group.AddChild(MakeSquareCut({10, 0}, 1.0));
    CCutArray partial;
    // The square cannot be offset, so the call reports failure, yet the two rectangles' offsets
    // are delivered. A caller has to look at the array as well as at the result.
    EXPECT_FALSE(group.Offset(partial, 0.25, false));
    ASSERT_EQ(partial.size(), 1U);
    EXPECT_EQ(GroupCutOf(partial[0]).GetMemberCount(), 2);

    // An empty group counts as a success and gives an empty group, on the current layer.
    const CSharedPointerWContainer empty = MakeGroupCut();
    CCutArray none;
    EXPECT_TRUE(empty->GetCut()->Offset(none, 0.25, false));
    ASSERT_EQ(none.size(), 1U);
    EXPECT_EQ(none[0]->GetCut()->GetLayer(), 4);
}

// ---------------------------------------------------------------------------------------------
// Backups and copies

TEST_F(GroupCut, BackupsReachEveryMember)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    const CSharedPointerWContainer square = MakeSquareCut({0, 0}, 2.0);
    GroupCutOf(holder).AddChild(square);
    CGroupCut& group = GroupCutOf(holder);

    // The backup is taken by the group and by its members, as the move changes the members'
    // geometry and that is where it has to be taken back.
    group.CreateBackup();
    EXPECT_TRUE(group.HasBackupFlag());
    group.Translate(CDDelta2D(3, 0), false);
    EXPECT_NEAR(square->GetCut()->GetAxisAlignedRect().GetCenter().GetX(), 3.0, 1e-12);
    // Restoring does not use the backup up: the flag stays set, and DeleteBackup is what ends it.
    group.RestoreBackup();
    EXPECT_TRUE(group.HasBackupFlag());
    EXPECT_NEAR(square->GetCut()->GetAxisAlignedRect().GetCenter().GetX(), 0.0, 1e-12);
    // The group's own box has to follow too, so restoring must discard what was derived from the
    // moved members.
    EXPECT_NEAR(group.GetAxisAlignedRect().GetCenter().GetX(), 0.0, 1e-12);
    group.DeleteBackup();
    EXPECT_FALSE(group.HasBackupFlag());

    // An empty group only keeps the flag.
    const CSharedPointerWContainer empty = MakeGroupCut();
    GroupCutOf(empty).CreateBackup();
    GroupCutOf(empty).RestoreBackup();
    GroupCutOf(empty).DeleteBackup();
    EXPECT_FALSE(GroupCutOf(empty).HasBackupFlag());
}

// Clone copies the group but not its members: both groups hold the same containers, so a new name
// given through one is seen through the other. CloneShared, tested next, is the one that copies
// them.
TEST_F(GroupCut, CloneSharesTheMembers)
{
    const CSharedPointerWContainer holder = GroupOfNames({"A", "B"});
    const std::unique_ptr<CBaseCut> clone = holder->GetCut()->Clone();
    const auto& copy = dynamic_cast<const CGroupCut&>(*clone);
    ASSERT_EQ(copy.GetMemberCount(), 2);
    EXPECT_EQ(copy.GetMembers()[0], GroupCutOf(holder).GetMembers()[0]);
    copy.GetMembers()[0]->GetCut()->SetName("Changed");
    EXPECT_EQ(MemberNames(GroupCutOf(holder)).front(), "Changed");
}

TEST_F(GroupCut, DeepCopyCopiesEveryLevel)
{
    const CSharedPointerWContainer first = MakeCircle({0, 0}, 2.0, "First");
    const CSharedPointerWContainer second = MakeCircle({1, 0}, 1.0, "Second");
    // A combination inside the group gives the copy two levels to go through, with separate lists
    // of targets and clips.
    const CSharedPointerWContainer combination =
        MakeCombination({first}, {second}, CBooleanOps::OPERATION_SUBTRACT);
    const CSharedPointerWContainer holder = MakeGroupCut();
    GroupCutOf(holder).AddChild(combination);

    // Through the base interface, as the commands copy any cut.
    const CBaseCut& cut = *holder->GetCut();
    const CSharedPointerWContainer copy = cut.CloneShared();
    ASSERT_NE(copy, holder);
    const CGroupCut& group = GroupCutOf(copy);
    ASSERT_EQ(group.GetMemberCount(), 1);
    const CSharedPointerWContainer copiedCombination = group.GetMembers().front();
    EXPECT_NE(copiedCombination, combination);
    // Each copied cut must point to its copied parent. A link back to the original would tie the
    // two trees together.
    EXPECT_EQ(copiedCombination->GetCut()->GetParent(), copy);
    const CCombinedCut& combined = CombinationOf(copiedCombination);
    ASSERT_EQ(combined.GetTargets().size(), 1U);
    ASSERT_EQ(combined.GetClips().size(), 1U);
    EXPECT_NE(combined.GetTargets()[0], first);
    EXPECT_NE(combined.GetClips()[0], second);
    EXPECT_EQ(combined.GetTargets()[0]->GetCut()->GetParent(), copiedCombination);
    EXPECT_EQ(combined.GetClips()[0]->GetCut()->GetParent(), copiedCombination);
    EXPECT_EQ(combined.GetTargets()[0]->GetCut()->GetName(false), "First");
    // The originals are untouched.
    EXPECT_EQ(first->GetCut()->GetParent(), combination);
    EXPECT_EQ(combination->GetCut()->GetParent(), holder);
    EXPECT_EQ(GroupCutOf(holder).GetMembers().front(), combination);
}

// When a group's cut changes its container, its members' parent links must change with it, since
// they name the container and not the group.
TEST_F(GroupCut, MembersFollowTheirGroupIntoAnotherContainer)
{
    const CSharedPointerWContainer holder = GroupOfNames({"A", "B"});
    const CCutArray members = GroupCutOf(holder).GetMembers();
    // A default-built holder has a container with no cut in it, which is why SetCut can be called
    // through it straight away.
    const CSharedPointerWContainer other;
    // The clone shares its members with the original group, so setting it moves their parent link
    // from the first container to this one.
    other->SetCut(holder->GetCut()->Clone());
    for (const CSharedPointerWContainer& member : members)
        EXPECT_EQ(member->GetCut()->GetParent(), other);

    const CSharedPointerWContainer third = MakeGroupCut();
    // The swap exchanges the two cuts, so the group with members lands in third and the empty one
    // in other.
    third->SwapCuts(other);
    for (const CSharedPointerWContainer& member : members)
        EXPECT_EQ(member->GetCut()->GetParent(), third);
}

// ---------------------------------------------------------------------------------------------
// XML

TEST_F(GroupCut, WritesItsElementsInOrder)
{
    const CSharedPointerWContainer holder = MakeGroupCut();
    GroupCutOf(holder).AddChildren({MakeCircle({0, 0}, 1.0), MakeRectangle({3, 0}, 1.0, 1.0)});
    GroupCutOf(holder).SetUseMemberToolPaths(false);
    CResultWMessages result;
    const std::string text = WriteCut(*holder->GetCut(), result);
    EXPECT_EQ(result.GetState(), CResult::OK) << text;
    // A part that is not found gives npos, the largest value, so a comparison with it on the left
    // fails. The chain puts each part on the right first and then on the left.
    const auto at = [&text](const std::string& part) { return text.find(part); };
    ASSERT_NE(at("<NewCut Class=\"CGroupCut\">"), std::string::npos) << text;
    EXPECT_LT(at("<NewCut Class=\"CGroupCut\">"), at("<CGroupCutData Version=\"1\">"));
    EXPECT_LT(at("<CGroupCutData Version=\"1\">"), at("<Tool>0</Tool>"));
    EXPECT_LT(at("<Tool>0</Tool>"), at("<Child>"));
    EXPECT_LT(at("<Child>"), at("<NewCut Class=\"CCircleCut\">"));
    EXPECT_LT(at("<NewCut Class=\"CCircleCut\">"), at("<NewCut Class=\"CRectangleCut\">"));
    // The members write base elements of their own, so the group's is searched for from the end:
    // it closes the group's data after the last member.
    EXPECT_LT(at("<NewCut Class=\"CRectangleCut\">"), text.rfind("<CBaseCutData"));
    EXPECT_EQ(CountOf(text, "<Child>"), 2);
}

// Writes a group holding a circle, a group and a combination, then compares names, parents,
// settings and area after reading. The nested group shows that reading works on more than one
// level.
TEST_F(GroupCut, ReadsBackNestedMembers)
{
    const CSharedPointerWContainer inner = MakeGroupCut();
    GroupCutOf(inner).AddChildren(
        {MakeCircle({0, 0}, 1.0, "Wheel"), MakeRectangle({3, 0}, 1.0, 1.0, "Plate")});
    inner->GetCut()->SetName("Inner");
    const CSharedPointerWContainer combination =
        MakeCombination({MakeRectangle({0, 5}, 4.0, 4.0, "Board")},
                        {MakeCircle({0, 5}, 1.0, "Hole")}, CBooleanOps::OPERATION_SUBTRACT);
    const CSharedPointerWContainer holder = MakeGroupCut();
    GroupCutOf(holder).AddChildren({MakeCircle({9, 9}, 0.5, "Dot"), inner, combination});
    GroupCutOf(holder).SetUseMemberToolPaths(false);
    holder->GetCut()->SetName("Outer");

    CResultWMessages written;
    const std::string text = WriteCut(*holder->GetCut(), written);
    ASSERT_EQ(written.GetState(), CResult::OK) << text;
    CResultWMessages read;
    const CSharedPointerWContainer copy = ReadCut(text, read);
    ASSERT_FALSE(copy.IsNull());
    EXPECT_EQ(read.GetState(), CResult::OK) << text;

    const CGroupCut& group = GroupCutOf(copy);
    EXPECT_EQ(group.GetName(false), "Outer");
    EXPECT_FALSE(group.GetUseMemberToolPaths());
    // The combination was given no name of its own in this test and answers to that of its target,
    // Board.
    EXPECT_EQ(MemberNames(group), (std::vector<std::string>{"Dot", "Inner", "Board"}));
    for (const CSharedPointerWContainer& member : group.GetMembers())
        EXPECT_EQ(member->GetCut()->GetParent(), copy);
    const CGroupCut& readInner = GroupCutOf(group.GetMembers()[1]);
    EXPECT_EQ(MemberNames(readInner), (std::vector<std::string>{"Wheel", "Plate"}));
    // A member of the nested group must be linked to the nested container, not to the outer one
    // that was read with it.
    EXPECT_EQ(readInner.GetMembers()[0]->GetCut()->GetParent(), group.GetMembers()[1]);
    const CCombinedCut& readCombination = CombinationOf(group.GetMembers()[2]);
    EXPECT_EQ(readCombination.GetCombineType(), CBooleanOps::OPERATION_SUBTRACT);
    EXPECT_EQ(NamesOf(readCombination.GetTargets()), (std::vector<std::string>{"Board"}));
    EXPECT_EQ(NamesOf(readCombination.GetClips()), (std::vector<std::string>{"Hole"}));
    EXPECT_NEAR(readCombination.GetArea(), combination->GetCut()->GetArea(), 1e-9);

    CResultWMessages again;
    // Comparing the text catches any element that the single checks above do not look at.
    EXPECT_EQ(WriteCut(*copy->GetCut(), again), text) << "a second round trip changes nothing";
}

// A group element around the members' elements, with a complete base element.
std::string GroupText(const std::string& members, const std::string& tool = "<Tool>1</Tool>")
{
    // The elements come in the order the writer uses: Tool, the members, then the base data. An
    // empty tool text leaves that element out, which one of the damaged files needs.
    return "<NewCut Class=\"CGroupCut\"><CGroupCutData Version=\"1\">" + tool + members +
           "<CBaseCutData Version=\"1\"><Color>-1</Color><Name>G</Name><GUID>0</GUID>"
           "<Layer>1</Layer></CBaseCutData></CGroupCutData></NewCut>";
}

std::string CircleText()
{
    const CSharedPointerWContainer circle = MakeCircle({0, 0}, 1.0, "Wheel");
    CXmlMarkup markup;
    // The document needs a root to write into, so the circle's element is cut out of it
    // afterwards.
    EXPECT_TRUE(markup.AddElement("Root") && markup.EnterElement());
    EXPECT_TRUE(circle->GetCut()->WriteXML(markup).Succeeded());
    std::string text = markup.GetDocument();
    const auto begin = text.find("<NewCut");
    // The end is searched for from the back and moved past the closing tag, so the piece taken is
    // one complete element.
    const auto end = text.rfind("</NewCut>") + std::string("</NewCut>").size();
    return text.substr(begin, end - begin);
}

// An error keeps what was read before it and drops what follows. With a circle on each side of an
// unknown class, one member remains; with the bad child first, none does. A missing Tool stops the
// reading before the members, so that count is 0 as well.
TEST_F(GroupCut, ReadingDamagedFiles)
{
    struct CCase
    {
        const char* name;
        std::string members;
        std::string tool;
        int state;
        int memberCount;
    };
    const std::string circle = "<Child>" + CircleText() + "</Child>";
    const std::vector<CCase> cases{
        {"no members", "", "<Tool>1</Tool>", CResult::OK, 0},
        {"an empty class is skipped",
         "<Child><NewCut Class=\"\"><Anything/></NewCut></Child>" + circle, "<Tool>1</Tool>",
         CResult::OK, 1},
        {"an unknown class stops the reading",
         circle + "<Child><NewCut Class=\"CNoSuchCut\"/></Child>" + circle, "<Tool>1</Tool>",
         CResult::Error, 1},
        {"a class that is no cut", "<Child><NewCut Class=\"CDLine2D\"/></Child>", "<Tool>1</Tool>",
         CResult::Error, 0},
        {"a child without a cut", "<Child/>" + circle, "<Tool>1</Tool>", CResult::Error, 0},
        {"missing Tool", circle, "", CResult::Error, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResultWMessages result;
        const CSharedPointerWContainer cut =
            ReadCut("<Root>" + GroupText(c.members, c.tool) + "</Root>", result);
        // Even a reading that failed gives back a group, so the number of its members can be
        // checked.
        ASSERT_FALSE(cut.IsNull());
        EXPECT_EQ(result.GetState(), c.state);
        EXPECT_EQ(GroupCutOf(cut).GetMemberCount(), c.memberCount);
    }
}

// Members nested levels "Child" levels deep: each group holds the next one as its only member,
// the innermost a circle.
std::string NestedGroups(int levels)
{
    // The @ marks where the inner text belongs, so one complete group can be split into an opening
    // and a closing half.
    const std::string whole = GroupText("<Child>@</Child>");
    const std::string opening = whole.substr(0, whole.find('@'));
    const std::string closing = whole.substr(whole.find('@') + 1);
    std::string text = "<Root>";
    // The loop adds levels - 1 openings and the innermost group supplies the last level. With
    // levels = 3 there are two openings, a group around a circle and two closings.
    for (int i = 1; i < levels; ++i)
        text += opening;
    text += GroupText("<Child>" + CircleText() + "</Child>");
    for (int i = 1; i < levels; ++i)
        text += closing;
    return text + "</Root>";
}

TEST_F(GroupCut, NestingDepthIsLimited)
{
    CResultWMessages deepest;
    const CSharedPointerWContainer accepted =
        ReadCut(NestedGroups(CBaseCutWithChildren::MAX_NESTING_DEPTH), deepest);
    EXPECT_EQ(deepest.GetState(), CResult::OK);
    int depth = 0;
    // The walk goes down through groups with one member and ends at the circle, which is no parent
    // cut. That test has to come first, because GroupCutOf needs a cut that is a group.
    for (CSharedPointerWContainer cut = accepted;
         AsParentCut(cut) != nullptr && GroupCutOf(cut).GetMemberCount() == 1;
         cut = GroupCutOf(cut).GetMembers().front())
        ++depth;
    EXPECT_EQ(depth, CBaseCutWithChildren::MAX_NESTING_DEPTH);

    // One level past the limit is enough for an error, but there is still a cut to return.
    CResultWMessages tooDeep;
    const CSharedPointerWContainer refused =
        ReadCut(NestedGroups(CBaseCutWithChildren::MAX_NESTING_DEPTH + 1), tooDeep);
    EXPECT_EQ(tooDeep.GetState(), CResult::Error);
    ASSERT_FALSE(refused.IsNull());

    // Depth far beyond the limit must end in the same orderly error; a reader that followed every
    // level by recursion could exhaust the stack.
    CResultWMessages hostile;
    ReadCut(NestedGroups(5000), hostile);
    EXPECT_EQ(hostile.GetState(), CResult::Error);
}

// What the reader keeps, the writer writes: a member that would be left out of the file (a cut
// without geometry, a group with nothing to write) is left out when it is read, with a warning
// naming it, and what was read writes and reads back the same. A member that has its place but is
// too small to be a shape (a circle of radius 0 at its centre) is kept, as it is at the top level.
TEST_F(GroupCut, ReadingLeavesOutWhatWouldNotBeWritten)
{
    const std::string circle = "<Child>" + CircleText() + "</Child>";
    // The circle's text with the text between `open` and the next '<' replaced by value.
    const auto withField = [](std::string text, const std::string& open, const char* value) {
        // The search starts from the opening text, which must be present. For a radius, the
        // replaced part is what stands between the tag and the next angle bracket.
        const std::size_t at = text.find(open) + open.size();
        text.replace(at, text.find('<', at) - at, value);
        return text;
    };
    // A circle of radius 0 at its centre, too small to be one, and one the reader takes but that
    // has no geometry: no centre, and so no radius.
    const std::string tiny = withField(withField(circle, "<Radius>", "0"), "<Name>", "Tiny");
    const std::string blank =
        withField(withField(withField(tiny, "<X>", "999989"), "<Y>", "999989"), "<Name>", "Blank");
    const std::string emptyGroup = "<Child>" + GroupText("") + "</Child>";
    const std::string prefix = "A cut without geometry was not taken from the file or clipboard: ";
    struct CCase
    {
        const char* name;
        std::string members;
        int memberCount;
        std::vector<std::string> warnings;
    };
    // The warnings are compared in order. For a group around a cut without geometry the inner cut
    // is named first, since the group turns out to be empty only after its members have been read.
    const std::vector<CCase> cases{
        {"a member without geometry", blank + circle, 1, {prefix + "Blank"}},
        {"an empty group", emptyGroup + circle, 1, {prefix + "G"}},
        {"a group of a member without geometry",
         "<Child>" + GroupText(blank) + "</Child>" + circle,
         1,
         {prefix + "Blank", prefix + "G"}},
        {"nothing but a member without geometry", blank, 0, {prefix + "Blank"}},
        {"a member too small to be a shape", tiny + circle, 2, {}},
        {"nothing but a member too small to be a shape", tiny, 1, {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResultWMessages result;
        const CSharedPointerWContainer cut =
            ReadCut("<Root>" + GroupText(c.members) + "</Root>", result);
        ASSERT_FALSE(cut.IsNull());
        // Leaving a member out is a warning, not a failure, so the reading still succeeds.
        EXPECT_TRUE(result.Succeeded());
        EXPECT_EQ(result.GetWarnings(), c.warnings);
        EXPECT_EQ(GroupCutOf(cut).GetMemberCount(), c.memberCount);
        // A group left without members has nothing to write, so there is no text to take through a
        // second round.
        if (c.memberCount == 0) continue;
        CResultWMessages written;
        const std::string text = WriteCut(*cut->GetCut(), written);
        EXPECT_EQ(written.GetState(), CResult::OK) << text;
        CResultWMessages again;
        const CSharedPointerWContainer copy = ReadCut(text, again);
        EXPECT_EQ(again.GetState(), CResult::OK);
        EXPECT_EQ(WriteCut(*copy->GetCut(), again), text);
    }
}

// A group with nothing to write is no cut to keep at the top level of a file; every other cut
// is.
TEST_F(GroupCut, OnlyAGroupWithSomethingToWriteIsKeptAtTheTopLevel)
{
    const CSharedPointerWContainer empty = MakeGroupCut();
    const CSharedPointerWContainer blankOnly = MakeGroupCut();
    // A circle built without a centre or radius has no geometry, so it would not be written as a
    // member.
    GroupCutOf(blankOnly).AddChild(CSharedPointerWContainer(std::make_unique<CCircleCut>()));
    const CSharedPointerWContainer full = MakeGroupCut();
    GroupCutOf(full).AddChild(MakeCircle({0, 0}, 1.0));
    const CSharedPointerWContainer blank(std::make_unique<CCircleCut>());
    for (const auto& [cut, kept] : {std::pair{empty, false}, std::pair{blankOnly, false},
                                    std::pair{full, true}, std::pair{blank, true}}) {
        CResultWMessages result;
        EXPECT_EQ(CBaseCutWithChildren::KeepReadCut(cut, result), kept);
        // A refusal is reported with one warning, while a cut that is kept adds none.
        EXPECT_EQ(result.GetWarnings().size(), kept ? 0U : 1U);
    }
}

TEST_F(GroupCut, KeepsEveryMemberThatCanBeReadBack)
{
    // A group of cuts without geometry writes nothing, and says so.
    const CSharedPointerWContainer undefined = MakeGroupCut();
    const CSharedPointerWContainer blank = CSharedPointerWContainer(std::make_unique<CCircleCut>());
    blank->GetCut()->SetName("Blank");
    GroupCutOf(undefined).AddChild(blank);
    CResultWMessages nothing;
    const std::string empty = WriteCut(*undefined->GetCut(), nothing);
    // Neither the opening nor the closing tag of a cut may be there: a group with no member to
    // write leaves no element of its own.
    EXPECT_EQ(CountOf(empty, "NewCut"), 0) << empty;
    EXPECT_EQ(nothing.GetState(), CResult::Warning);
    ASSERT_EQ(nothing.GetWarnings().size(), 1U);
    EXPECT_EQ(nothing.GetWarnings()[0], "A cut without geometry was left out of the file: Blank");

    // One defined and one undefined member: one "Child" and the warning.
    GroupCutOf(undefined).AddChild(MakeCircle({0, 0}, 1.0));
    CResultWMessages one;
    EXPECT_EQ(CountOf(WriteCut(*undefined->GetCut(), one), "<Child>"), 1);
    EXPECT_EQ(one.GetState(), CResult::Warning);

    // A combination whose area is empty still holds the user's cuts: it is written whole.
    const CSharedPointerWContainer apart = MakeCombination(
        {MakeRectangle({0, 0}, 1.0, 1.0, "Left")}, {MakeRectangle({5, 0}, 1.0, 1.0, "Right")},
        CBooleanOps::OPERATION_INTERSECTION);
    // The rectangles are 1 wide and stand 5 apart, so their intersection is empty and the
    // combination is undefined. That makes this the case where being undefined must not lead to
    // being left out.
    ASSERT_FALSE(apart->GetCut()->IsDefined());
    const CSharedPointerWContainer holder = MakeGroupCut();
    GroupCutOf(holder).AddChild(apart);
    CResultWMessages written;
    const std::string text = WriteCut(*holder->GetCut(), written);
    EXPECT_EQ(written.GetState(), CResult::OK) << text;
    CResultWMessages read;
    const CSharedPointerWContainer copy = ReadCut(text, read);
    EXPECT_EQ(read.GetState(), CResult::OK);
    ASSERT_EQ(GroupCutOf(copy).GetMemberCount(), 1);
    const CCombinedCut& kept = CombinationOf(GroupCutOf(copy).GetMembers().front());
    // Both operands come back in their own lists, so the combination can still be edited into one
    // that has an area.
    EXPECT_EQ(NamesOf(kept.GetTargets()), (std::vector<std::string>{"Left"}));
    EXPECT_EQ(NamesOf(kept.GetClips()), (std::vector<std::string>{"Right"}));
}

}  // namespace
