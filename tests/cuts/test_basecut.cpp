/*
 * These tests fix the rules of the base cut: when its cached outline is rebuilt, how parent and
 * dependent links spread invalidation, how copies and backups behave, and how the base element is
 * written and read. Cuts live in shared containers; a group reaches its members as their parent,
 * while a cut lists its followers weakly as dependents. Reading an outline makes the cut valid
 * again, so tests of invalidation measure their cuts first and ask IsValid before any further
 * reader. The persistence tests share small helpers that wrap the base element in a "Root" element
 * and run the cut's own writer and reader on it.
 */
#include "core/xmlmarkup.h"
#include "cuts/basecut.h"
#include "cuts/testcutkinds.h"
#include "geometry/matrix3dslow.h"
#include "support/recordingcanvas.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Every cut made in these tests links its configuration to an inch part.
class BaseCut : public testing::Test
{
  protected:
    // The part container must be in the services before a test body makes its first cut, so this
    // happens in the constructor.
    BaseCut() { m_services->partContainer = MakeTestPartContainer(ELengthUnit::Inches); }

    // Replaces the services for the life of one test. Tests set nextCutId here to know which
    // number AssignNewGUID hands out next: with 41 set, two calls give 41 and then 42.
    CScopedTestServices m_services;
};

// Reads the outline for its side effect: a stale cut rebuilds and becomes valid. Without this step
// a later check that a cut is invalid would prove nothing, as a new cut starts out invalid.
void Measure(const CSharedPointerWContainer& cut)
{
    static_cast<void>(cut->GetCut()->GetOutline());
}

// --- outline cache and invalidation ----------------------------------------------------------

TEST_F(BaseCut, ANewCutIsRebuiltOnceByItsFirstReader)
{
    // MakeBox takes the centre, the width and the height; the box is not measured until something
    // reads it.
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(1.0, 1.0), 2.0, 4.0);
    EXPECT_FALSE(box->GetCut()->IsValid());
    EXPECT_EQ(BoxOf(box).rebuilds, 0);

    const CDAxisAlignedRect& bounds = box->GetCut()->GetAxisAlignedRect();
    // The edges are left, top, right, bottom with y pointing up: centre (1, 1) with half sizes 1
    // and 2 gives 0, 3, 2 and -1.
    EXPECT_EQ(bounds, CDAxisAlignedRect(0.0, 3.0, 2.0, -1.0));
    EXPECT_TRUE(box->GetCut()->IsHit(CDPoint2D(1.5, 2.5)));
    EXPECT_FALSE(box->GetCut()->IsOutlineEmpty());
    // Three readers have run by now, but the first one filled the cache, so the count is 1 and not
    // 3.
    EXPECT_EQ(BoxOf(box).rebuilds, 1);

    // Setting the fill drops the cached outline. Asking IsFilled is no substitute for a measuring
    // reader, so the bounding box below is what brings the count to 2.
    BoxOf(box).SetFilled(true);
    EXPECT_FALSE(box->GetCut()->IsValid());
    EXPECT_TRUE(box->GetCut()->IsFilled());
    static_cast<void>(box->GetCut()->GetBoundingRect());
    EXPECT_EQ(BoxOf(box).rebuilds, 2);
}

TEST_F(BaseCut, InvalidatingAMemberMarksEveryAncestorAndTheirDependents)
{
    // The tree is outer holding inner and sibling, with member inside inner. Each of the two
    // groups also has one follower outside the tree, so the test can tell the way up through
    // parents from the way out to dependents.
    const CSharedPointerWContainer outer = MakeGroup();
    const CSharedPointerWContainer inner = MakeGroup();
    const CSharedPointerWContainer member = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer sibling = MakeBox(CDPoint2D(3.0, 0.0), 1.0, 1.0);
    const CSharedPointerWContainer outerFollower = MakeBox(CDPoint2D(9.0, 0.0), 1.0, 1.0);
    const CSharedPointerWContainer innerFollower = MakeBox(CDPoint2D(-9.0, 0.0), 1.0, 1.0);
    GroupOf(inner).AddMember(member);
    GroupOf(outer).AddMember(inner);
    GroupOf(outer).AddMember(sibling);
    ASSERT_TRUE(outer->GetCut()->AddDependent(outerFollower));
    ASSERT_TRUE(inner->GetCut()->AddDependent(innerFollower));
    // All six cuts are made valid, so that whichever is invalid afterwards was reached by the one
    // call below.
    for (const auto& cut : {outer, inner, member, sibling, outerFollower, innerFollower})
        Measure(cut);

    member->GetCut()->SetValid(false);

    EXPECT_FALSE(member->GetCut()->IsValid());
    EXPECT_FALSE(inner->GetCut()->IsValid());
    EXPECT_FALSE(outer->GetCut()->IsValid());
    EXPECT_FALSE(innerFollower->GetCut()->IsValid());
    EXPECT_FALSE(outerFollower->GetCut()->IsValid());
    EXPECT_TRUE(sibling->GetCut()->IsValid()) << "invalidation goes up, not sideways";

    // The outer group's outline is rebuilt from its members' current outlines.
    BoxOf(member).width = 5.0;
    // The width was written straight into the field, which invalidates nothing by itself; it takes
    // effect because member is still stale from the call above. Centred on 0 with width 5, member
    // reaches from -2.5 to 2.5, while sibling starts at 2.5, so the left edge is member's.
    EXPECT_DOUBLE_EQ(outer->GetCut()->GetAxisAlignedRect().GetEdge(CDAxisAlignedRect::EDGE_LEFT),
                     -2.5);
}

TEST_F(BaseCut, LinksThatWouldCloseACycleAreRefused)
{
    const CSharedPointerWContainer group = MakeGroup();
    const CSharedPointerWContainer path = MakeBox(CDPoint2D(), 4.0, 1.0);
    const CSharedPointerWContainer text = MakeBox(CDPoint2D(), 1.0, 1.0);
    GroupOf(group).AddMember(path);
    GroupOf(group).AddMember(text);

    // A text along a path of the same group is fine: no cut depends on itself.
    EXPECT_TRUE(path->GetCut()->AddDependent(text));
    // The second call answers false although the link exists: the answer means "newly recorded",
    // not "is a dependent".
    EXPECT_FALSE(path->GetCut()->AddDependent(text)) << "recorded once";
    EXPECT_EQ(path->GetCut()->GetDependents().size(), 1U);
    EXPECT_FALSE(path->GetCut()->AddDependent(CSharedPointerWContainer())) << "empty container";

    // Along its own group, or along itself, a cut would depend on its own outline.
    EXPECT_FALSE(group->GetCut()->AddDependent(text));
    EXPECT_FALSE(text->GetCut()->AddDependent(text));
    // The text cannot become a member of the path it follows, no cut its own parent, and a group
    // cannot join one of its own members.
    EXPECT_FALSE(text->GetCut()->SetParent(path));
    EXPECT_FALSE(group->GetCut()->SetParent(group));
    EXPECT_FALSE(group->GetCut()->SetParent(path));
    EXPECT_EQ(text->GetCut()->GetParent(), group) << "a refused link changes nothing";
    // The refused call with text must not leave a half-made entry in the group's own list.
    EXPECT_TRUE(group->GetCut()->GetDependents().empty());

    // Walks still end when a cycle was made behind the guards' backs (a copy taking over links).
    const CSharedPointerWContainer a = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer b = MakeBox(CDPoint2D(), 1.0, 1.0);
    ASSERT_TRUE(a->GetCut()->AddDependent(b));
    // Copy takes over the parent link without the check that SetParent makes. This helper cut, in
    // no container itself, is given the parent a so that b can receive the link from it.
    CTestBoxCut childOfA;
    ASSERT_TRUE(childOfA.SetParent(a));
    b->GetCut()->Copy(childOfA);  // b's parent is now a, and a's dependent is b
    Measure(a);
    Measure(b);
    // From a the walk reaches its dependent b, and from b its parent a again. It has to stop
    // there, or this call would never return; both cuts were measured first so that the walk has
    // valid cuts to mark.
    a->GetCut()->SetValid(false);
    EXPECT_FALSE(a->GetCut()->IsValid());
    EXPECT_FALSE(b->GetCut()->IsValid());
    // The climb through the parents ends at a, which has no parent; the dependent link back to b
    // plays no part in it.
    EXPECT_EQ(b->GetCut()->GetRoot(), a);
    // As b has a parent, moving it invalidates instead of shifting the cached outline, which sends
    // the walk round the same ring from the other side.
    b->GetCut()->Translate(CDDelta2D(1.0, 0.0), false);
    EXPECT_FALSE(b->GetCut()->IsValid());
}

// One row per reason that can keep a move from simply shifting the cached outline. The four flags
// set up the situation, and rebuilt is the outcome expected from it.
struct CTranslateCase
{
    const char* name;
    // Handed to Translate as its second argument; true demands a rebuild even for a cut with no
    // links.
    bool force;
    bool member;
    bool dependent;
    bool expiredDependent;
    // True when the move must leave the cut invalid, so that its next reader rebuilds it: two
    // rebuilds in total instead of the one made by measuring.
    bool rebuilt;
};

class BaseCutTranslate : public BaseCut, public testing::WithParamInterface<CTranslateCase>
{};

// A shifted outline is enough for a cut nobody else builds on. With a parent or a listed dependent
// the move has to go through invalidation, since their outlines are out of date as well.
TEST_P(BaseCutTranslate, MovesTheCachedOutlineOnlyForALoneTopLevelCut)
{
    const CTranslateCase& c = GetParam();
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(), 2.0, 2.0);
    const CSharedPointerWContainer group = MakeGroup();
    const CSharedPointerWContainer follower = MakeBox(CDPoint2D(7.0, 7.0), 1.0, 1.0);
    if (c.member) GroupOf(group).AddMember(box);
    if (c.dependent) {
        ASSERT_TRUE(box->GetCut()->AddDependent(follower));
    }
    if (c.expiredDependent) {
        // The temporary container dies at the end of this statement, and the list holds it weakly,
        // so an expired entry stays behind. The test expects such an entry to count like a live
        // one and to force the rebuild.
        ASSERT_TRUE(box->GetCut()->AddDependent(MakeBox(CDPoint2D(), 1, 1)));
    }
    // This is the first rebuild of box, which the final count includes.
    for (const auto& cut : {box, group, follower})
        Measure(cut);

    BoxOf(box).Translate(CDDelta2D(3.0, -1.0), c.force);

    // Validity has to be checked before the rectangle below is read, because that read rebuilds a
    // stale cut and makes it valid.
    EXPECT_EQ(box->GetCut()->IsValid(), !c.rebuilt);
    if (c.member) {
        EXPECT_FALSE(group->GetCut()->IsValid());
    }
    if (c.dependent) {
        EXPECT_FALSE(follower->GetCut()->IsValid());
    }
    // Whether shifted or rebuilt, the result must be the same: the centre moves from (0, 0) to (3,
    // -1), so the edges are 2, 0, 4 and -2.
    EXPECT_EQ(box->GetCut()->GetAxisAlignedRect(), CDAxisAlignedRect(2.0, 0.0, 4.0, -2.0));
    EXPECT_EQ(BoxOf(box).rebuilds, c.rebuilt ? 2 : 1);
}

// Each row sets at most one flag, so a failure points at one cause. The row's name becomes part of
// the test's name and must therefore be unique and made of letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseCutTranslate,
    testing::Values(CTranslateCase{"TopLevel", false, false, false, false, false},
                    CTranslateCase{"Forced", true, false, false, false, true},
                    CTranslateCase{"Member", false, true, false, false, true},
                    CTranslateCase{"WithDependent", false, false, true, false, true},
                    CTranslateCase{"WithExpiredDependent", false, false, false, true, true}),
    [](const testing::TestParamInfo<CTranslateCase>& param) { return param.param.name; });

// --- attributes, copies and backups ----------------------------------------------------------

TEST_F(BaseCut, SettersKeepTheirRules)
{
    CTestBoxCut box;
    EXPECT_EQ(box.GetName(true), "Box");
    box.SetName("Lid");
    EXPECT_EQ(box.GetName(false), "Lid");
    // Clearing the name brings back the kind's default name, "Box". The reader differs here: an
    // empty name in a file stays empty.
    box.SetName("");
    EXPECT_EQ(box.GetName(false), "Box");

    // Layers below 1 are raised to 1: both 0 and -3 are stored as 1, while 1 and 5 pass unchanged.
    const struct
    {
        int set;
        int stored;
    } layers[] = {{0, 1}, {-3, 1}, {1, 1}, {5, 5}};
    for (const auto& layer : layers) {
        SCOPED_TRACE(layer.set);
        box.SetLayer(layer.set);
        EXPECT_EQ(box.GetLayer(), layer.stored);
    }

    EXPECT_EQ(box.GetColor(), CBaseCut::NO_COLOR);
    box.SetColor(65280);
    EXPECT_EQ(box.GetColor(), 65280);

    EXPECT_EQ(box.GetGUID(), 0);
    m_services->nextCutId = 41;
    box.AssignNewGUID();
    EXPECT_EQ(box.GetGUID(), 41);
    box.AssignNewGUID();
    EXPECT_EQ(box.GetGUID(), 42);

    CCutToolPathConfig config;
    config.SetUseTabs(true, false);
    config.SetOffset(0.5);
    box.SetToolPathConfig(config, false);
    EXPECT_TRUE(box.GetToolPathConfig().GetUseTabs());
    // The flag decides whether the tabs setting is dropped: with false the tabs came along, with
    // true they are switched off while the offset of 0.5 is still taken over.
    box.SetToolPathConfig(config, true);
    EXPECT_FALSE(box.GetToolPathConfig().GetUseTabs());
    EXPECT_EQ(box.GetToolPathConfig().GetOffset(), 0.5);

    const auto otherPart = MakeTestPartContainer(ELengthUnit::Millimetres);
    box.SetPart(otherPart);
    EXPECT_EQ(box.GetToolPathConfig().GetPartContainer(), otherPart);
    // In a debug build the call runs in a child process that stops at the assertion. In a release
    // build it runs in this process, and then the check below shows that the old part is kept.
    EXPECT_DEBUG_DEATH(box.SetPart(nullptr), "part != nullptr");
    EXPECT_EQ(box.GetToolPathConfig().GetPartContainer(), otherPart) << "no part is ignored";
}

TEST_F(BaseCut, ClonesCarryTheAttributesAndTheMeasuredOutline)
{
    const CSharedPointerWContainer group = MakeGroup();
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(2.0, 0.0), 2.0, 2.0);
    GroupOf(group).AddMember(box);
    CTestBoxCut& original = BoxOf(box);
    original.SetColor(255);
    original.SetName("Lid");
    original.SetLayer(4);
    m_services->nextCutId = 9;
    original.AssignNewGUID();
    // The outline is measured before cloning, so that there is a cached one for the clone to take
    // over.
    Measure(box);

    const CSharedPointerWContainer copy = original.CloneShared();
    CTestBoxCut& clone = BoxOf(copy);

    EXPECT_NE(copy, box);
    // The clone sits in the new container and links back to that one, not to the container of the
    // original.
    EXPECT_EQ(clone.GetContainer().get(), copy.get());
    EXPECT_EQ(clone.GetColor(), 255);
    EXPECT_EQ(clone.GetName(false), "Lid");
    EXPECT_EQ(clone.GetLayer(), 4);
    EXPECT_EQ(clone.GetGUID(), 9) << "clones share the id until given a new one";
    EXPECT_EQ(clone.GetParent(), group);
    EXPECT_TRUE(clone.IsValid());
    EXPECT_EQ(clone.GetAxisAlignedRect(), original.GetAxisAlignedRect());
    // The counter belongs to the clone: it was valid from the start, so reading its rectangle
    // above caused no rebuild.
    EXPECT_EQ(clone.rebuilds, 0) << "the copied outline needs no rebuild";

    const std::unique_ptr<CBaseCut> loose = original.Clone();
    EXPECT_TRUE(loose->GetContainer().IsNull()) << "a clone is in no container of its own";
}

TEST_F(BaseCut, BackupRestoresTheStateItWasTakenIn)
{
    const CSharedPointerWContainer pointer = MakeBox(CDPoint2D(), 2.0, 2.0);
    CTestBoxCut& box = BoxOf(pointer);
    box.SetName("Before");
    // The backup holds the name "Before" and the width 2; the changes that follow must not reach
    // it.
    box.CreateBackup();

    box.SetName("After");
    box.width = 8.0;
    box.SetValid(false);
    box.RestoreBackup();
    EXPECT_EQ(box.GetName(false), "Before");
    EXPECT_EQ(box.width, 2.0);
    EXPECT_EQ(box.GetContainer(), pointer) << "the container link is not restored from the copy";

    box.SetName("Again");
    box.RestoreBackup();
    EXPECT_EQ(box.GetName(false), "Before") << "the backup stays until deleted";

    box.DeleteBackup();
    box.SetName("Later");
    // A release build carries on past the assertion, so the next check requires that a restore
    // without a backup leaves the name alone.
    EXPECT_DEBUG_DEATH(box.RestoreBackup(), "no backup to restore");
    EXPECT_EQ(box.GetName(false), "Later");
}

TEST_F(BaseCut, ACutOutsideAnyContainerHasAnEmptyContainer)
{
    CTestBoxCut box(CDPoint2D(), 1.0, 1.0);
    EXPECT_TRUE(box.GetContainer().IsNull());
    // A cut names its root by container, so one that is in no container has no root to give, not
    // even itself.
    EXPECT_TRUE(box.GetRoot().IsNull());

    // The box must be valid here, or the check after SetContainer could not tell whether the link
    // invalidated it.
    static_cast<void>(box.GetOutline());
    box.SetContainer(CSharedPointerWContainer(), false);
    EXPECT_TRUE(box.IsValid()) << "linking to an empty container invalidates nothing";
}

// --- hit tests, boxes and drawing ------------------------------------------------------------

TEST_F(BaseCut, HitAndInsideTestsUseTheOutline)
{
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(), 2.0, 2.0);
    const CBaseCut& cut = *box->GetCut();
    EXPECT_TRUE(cut.IsHit(CDPoint2D(0.5, 0.5)));
    EXPECT_FALSE(cut.IsHit(CDPoint2D(1.5, 0.5)));
    EXPECT_TRUE(cut.IsInsideRect(CDAxisAlignedRect(-1.0, -1.0, 1.0, 1.0))) << "edges included";
    // The box reaches to x = 1, so a right edge of 0.9 leaves a strip of it outside.
    EXPECT_FALSE(cut.IsInsideRect(CDAxisAlignedRect(-1.0, -1.0, 0.9, 1.0)));
    // A pick takes what is hit and what lies within reach of the drawn line, on either side.
    EXPECT_TRUE(cut.IsPicked(CDPoint2D(0.5, 0.5), 0.0));
    // The point lies 0.04 outside the edge at x = 1, within the reach of 0.05. With reach 0 the
    // same point is missed, and at x = 1.2 the gap of 0.2 is too wide.
    EXPECT_TRUE(cut.IsPicked(CDPoint2D(1.04, 0.5), 0.05));
    EXPECT_TRUE(cut.IsPicked(CDPoint2D(0.3, -1.04), 0.05));
    EXPECT_FALSE(cut.IsPicked(CDPoint2D(1.04, 0.5), 0.0));
    EXPECT_FALSE(cut.IsPicked(CDPoint2D(1.2, 0.5), 0.05));

    // A box made without centre and size has no outline. Queries on it must answer false or an
    // unset rectangle instead of failing.
    const CTestBoxCut undefined;
    EXPECT_TRUE(undefined.IsOutlineEmpty());
    EXPECT_FALSE(undefined.HasOutline());
    EXPECT_FALSE(undefined.IsHit(CDPoint2D()));
    EXPECT_FALSE(undefined.IsInsideRect(CDAxisAlignedRect(-9.0, -9.0, 9.0, 9.0)))
        << "a cut without outline is inside nothing";
    EXPECT_FALSE(undefined.GetAxisAlignedRect().IsSet());
}

TEST_F(BaseCut, DrawsOnlyWhatCanBeSeen)
{
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(), 2.0, 2.0);
    const CMatrix3DSlow view;
    const CCanvasPen pen;

    CRecordingCanvas canvas;
    EXPECT_TRUE(box->GetCut()->Draw(&canvas, pen, view, CDAxisAlignedRect(-5, -5, 5, 5)));
    EXPECT_EQ(canvas.calls.size(), 1U);

    // The view from 3 to 5 does not meet the box from -1 to 1. Skipping it counts as success, so
    // the answer is true although the canvas receives no call.
    CRecordingCanvas culled;
    EXPECT_TRUE(box->GetCut()->Draw(&culled, pen, view, CDAxisAlignedRect(3, 3, 5, 5)));
    EXPECT_TRUE(culled.calls.empty());

    // An unset box limits nothing: the editors draw their cut wherever it lies, also far from
    // the origin the unset box sits at.
    const CSharedPointerWContainer far = MakeBox(CDPoint2D(40.0, 30.0), 2.0, 2.0);
    CRecordingCanvas unlimited;
    EXPECT_TRUE(far->GetCut()->Draw(&unlimited, pen, view, CDAxisAlignedRect()));
    EXPECT_EQ(unlimited.calls.size(), 1U);

    CRecordingCanvas empty;
    EXPECT_TRUE(CTestBoxCut().Draw(&empty, pen, view, CDAxisAlignedRect(-5, -5, 5, 5)));
    EXPECT_TRUE(empty.calls.empty());

    CRecordingCanvas failing;
    // The canvas now refuses its calls, and Draw has to pass that on. False thus means that
    // drawing failed, never that there was nothing to see.
    failing.answer = false;
    EXPECT_FALSE(box->GetCut()->Draw(&failing, pen, view, CDAxisAlignedRect(-5, -5, 5, 5)));
    EXPECT_DEBUG_DEATH(
        (void)box->GetCut()->Draw(nullptr, pen, view, CDAxisAlignedRect(-5, -5, 5, 5)),
        "canvas != nullptr");
}

TEST_F(BaseCut, TheBoxOfSeveralCutsIncludesFlatOnes)
{
    // The empty container in the middle is skipped. The first box covers -1 to 1 both ways, and
    // the flat one covers x from 4 to 6 at y = 0, so together they reach from -1 to 6 in x and
    // from -1 to 1 in y.
    const CCutArray cuts{MakeBox(CDPoint2D(), 2.0, 2.0), CSharedPointerWContainer(),
                         MakeBox(CDPoint2D(5.0, 0.0), 2.0, 0.0)};
    EXPECT_EQ(GetCutsAxisAlignedRect(cuts), CDAxisAlignedRect(-1.0, 1.0, 6.0, -1.0));

    const CCutArray lineOnly{MakeBox(CDPoint2D(5.0, 3.0), 2.0, 0.0)};
    // A rectangle of height 0 still counts as set: top and bottom are both 3. Treating it as empty
    // would lose straight lines.
    EXPECT_EQ(GetCutsAxisAlignedRect(lineOnly), CDAxisAlignedRect(4.0, 3.0, 6.0, 3.0));

    EXPECT_FALSE(GetCutsAxisAlignedRect(CCutArray()).IsSet());
}

// --- family -----------------------------------------------------------------------------------

TEST_F(BaseCut, RootAndFamilyDependentsFollowTheParentChain)
{
    const CSharedPointerWContainer outer = MakeGroup();
    const CSharedPointerWContainer inner = MakeGroup();
    const CSharedPointerWContainer a = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer b = MakeBox(CDPoint2D(), 1.0, 1.0);
    GroupOf(inner).AddMember(a);
    GroupOf(outer).AddMember(inner);
    GroupOf(outer).AddMember(b);
    const CSharedPointerWContainer x = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer y = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer z = MakeBox(CDPoint2D(), 1.0, 1.0);
    ASSERT_TRUE(a->GetCut()->AddDependent(x));
    ASSERT_TRUE(b->GetCut()->AddDependent(z));
    ASSERT_TRUE(outer->GetCut()->AddDependent(y));

    EXPECT_EQ(a->GetCut()->GetRoot(), outer);
    EXPECT_EQ(outer->GetCut()->GetRoot(), outer);

    // The family is wider than the ancestors of a: z follows b, which is in another branch. The
    // expected order is x, z, y, so the members' followers come before the follower of the outer
    // group itself.
    const std::vector<CWeakPointerWContainer> family = a->GetCut()->GetFamilyDependents();
    ASSERT_EQ(family.size(), 3U);
    EXPECT_EQ(family[0].Lock(), x);
    EXPECT_EQ(family[1].Lock(), z);
    EXPECT_EQ(family[2].Lock(), y);
}

TEST_F(BaseCut, PruningKeepsOnlyLiveDependentsThatStillDepend)
{
    const CSharedPointerWContainer path = MakeBox(CDPoint2D(), 4.0, 1.0);
    const CSharedPointerWContainer keeps = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer leaves = MakeBox(CDPoint2D(), 1.0, 1.0);
    // A link has two sides: the follower names its path here, and the path lists the follower
    // through AddDependent. Pruning compares the two.
    BoxOf(keeps).follows = path;
    BoxOf(leaves).follows = path;
    ASSERT_TRUE(path->GetCut()->AddDependent(keeps));
    ASSERT_TRUE(path->GetCut()->AddDependent(leaves));
    {
        // This container goes out of scope at the closing brace and leaves an expired entry in the
        // path's list.
        const CSharedPointerWContainer gone = MakeBox(CDPoint2D(), 1.0, 1.0);
        BoxOf(gone).follows = path;
        ASSERT_TRUE(path->GetCut()->AddDependent(gone));
    }
    // The cut leaves still lives and is still listed, but no longer names the path, so pruning has
    // to drop it for another reason than gone.
    BoxOf(leaves).follows.Reset();

    path->GetCut()->PruneDependents();

    ASSERT_EQ(path->GetCut()->GetDependents().size(), 1U);
    EXPECT_EQ(path->GetCut()->GetDependents()[0].Lock(), keeps);

    path->GetCut()->RemoveDependent(keeps);
    EXPECT_TRUE(path->GetCut()->GetDependents().empty());
}

// Taking off a follower that is not listed means the two sides of a link disagree: going on
// would hide the fault until an undo finds the text missing, so the program stops in every build,
// also for a cut in no container, which lists nobody.
using BaseCutDeathTest = BaseCut;

// The suite name ends in DeathTest because GoogleTest runs such suites before the others. The
// alias lets it use the fixture unchanged.
TEST_F(BaseCutDeathTest, RemovingACutThatIsNotADependentStopsTheProgram)
{
    const CSharedPointerWContainer path = MakeBox(CDPoint2D(), 4.0, 1.0);
    const CSharedPointerWContainer stranger = MakeBox(CDPoint2D(), 1.0, 1.0);
    // The list is given an entry first, so the failure comes from stranger not being listed and
    // not from the list being empty.
    ASSERT_TRUE(path->GetCut()->AddDependent(MakeBox(CDPoint2D(), 1.0, 1.0)));
    EXPECT_DEATH(path->GetCut()->RemoveDependent(stranger),
                 "programming error: a cut that was not a dependent was removed as one");
    // Putting nothing in its place hands the cut over to loose, which leaves it in no container.
    const std::unique_ptr<CBaseCut> loose = path->ReplaceCut(nullptr);
    EXPECT_DEATH(loose->RemoveDependent(stranger),
                 "programming error: a cut that was not a dependent was removed as one");
}

TEST_F(BaseCut, CutDetailsAreFoundInTheParentsTree)
{
    const CSharedPointerWContainer outer = MakeGroup();
    const CSharedPointerWContainer inner = MakeGroup();
    const CSharedPointerWContainer member = MakeBox(CDPoint2D(), 1.0, 1.0);
    GroupOf(inner).AddMember(member);
    GroupOf(outer).AddMember(inner);

    const CCutDetails own = member->GetCut()->GetCutDetails();
    EXPECT_EQ(own.Capabilities, 11);
    EXPECT_EQ(own.Kind, 1);
    EXPECT_EQ(own.Cut, member);
    EXPECT_TRUE(own.Children.empty());

    // The details are taken from what the parent builds for its member, so they can differ from
    // the member's own: same cut, fewer capabilities.
    const CCutDetails fromParent = member->GetCut()->GetCutDetailsFromParent();
    EXPECT_EQ(fromParent.Cut, member);
    EXPECT_EQ(fromParent.Capabilities, CCutDetails::SHOW_ENTRY) << "the group restricts it";

    const CCutDetails tree = outer->GetCut()->GetCutDetails();
    CCutDetails found;
    // The member lies two levels down, in inner inside outer, so the search has to descend through
    // the groups. A cut outside the tree makes it answer false.
    ASSERT_TRUE(member->GetCut()->FindCutDetails(found, tree));
    EXPECT_EQ(found.Cut, member);
    EXPECT_FALSE(MakeBox(CDPoint2D(), 1, 1)->GetCut()->FindCutDetails(found, tree));

    // With no parent to ask, the outer group's own details are the answer, and its kind joins the
    // flag for a cut with the one for having members.
    EXPECT_EQ(outer->GetCut()->GetCutDetailsFromParent().Kind,
              CCutDetails::KIND_CUT | CCutDetails::KIND_HAS_MEMBERS);
}

// --- representations and area ----------------------------------------------------------------

TEST_F(BaseCut, PolygonRepresentationsAndAreaComeFromTheRawGeometry)
{
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(), 2.0, 3.0);
    // Makes the box add a point representation beside its polygon, which gives the reader of
    // polygons something to filter out.
    BoxOf(box).addPointRepresentation = true;

    CCutRepresentationArray all;
    box->GetCut()->GetToolPathRepresentations(all, EToleranceKind::Coarse);
    EXPECT_EQ(all.size(), 2U);

    std::vector<CCutPolygonRep> polygons;
    box->GetCut()->GetPolygonRepresentations(polygons, EToleranceKind::Coarse, true);
    ASSERT_EQ(polygons.size(), 1U) << "the point representation is dropped";
    EXPECT_TRUE(polygons[0].Polygons.at(0).IsFilled());
    // Width 2 times height 3 gives 6; the extra point representation adds nothing.
    EXPECT_DOUBLE_EQ(box->GetCut()->GetArea(), 6.0);

    EXPECT_EQ(CTestBoxCut().GetArea(), 0.0);
}

// --- persistence ------------------------------------------------------------------------------

// Writes the cut's base element inside a "Root" element and answers the document text.
std::string WriteBase(const CBaseCut& cut, CResultWMessages& result)
{
    // Entering "Root" first makes the cut's element a child of it. ReadBase stops on "Root"
    // without entering, because ReadXML looks among the children of the current element.
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root"));
    EXPECT_TRUE(markup.EnterElement());
    result = cut.WriteXML(markup);
    return markup.GetDocument();
}

// Reads the base element from the children of the document's "Root".
CResultWMessages ReadBase(CBaseCut& cut, const std::string& text)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement("Root"));
    return cut.ReadXML(markup);
}

// The names and texts of the base element's children, in order.
std::vector<std::pair<std::string, std::string>> BaseChildren(const std::string& text)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    EXPECT_TRUE(markup.FindElement("Root"));
    EXPECT_TRUE(markup.EnterElement());
    EXPECT_TRUE(markup.FindElement("CBaseCutData"));
    EXPECT_EQ(markup.GetAttribute("Version"), "1");
    std::vector<std::pair<std::string, std::string>> children;
    // The position is reset before each search, so a child is found wherever it stands. The result
    // follows the order of this list, and a child that is absent leaves no entry, which moves the
    // later ones forward.
    for (const char* name : {"Color", "Name", "GUID", "Layer", "ToolpathInfo"}) {
        markup.ResetChildPosition();
        if (markup.FindChildElement(name)) children.emplace_back(name, markup.GetChildText());
    }
    return children;
}

TEST_F(BaseCut, WritesItsElementAndReadsItBack)
{
    CTestBoxCut box(CDPoint2D(), 1.0, 1.0);
    box.SetColor(65280);
    // The ampersand and angle brackets are markup in XML, so this name survives only if the writer
    // escapes it and the reader undoes that.
    box.SetName("Lid & <Box>");
    box.SetLayer(3);
    m_services->nextCutId = 17;
    box.AssignNewGUID();
    box.GetToolPathConfig().SetLocationType(CCutToolPathConfig::LOCATION_OUTSIDE);
    box.GetToolPathConfig().SetOffset(0.25);

    CResultWMessages written;
    const std::string text = WriteBase(box, written);
    EXPECT_EQ(written.GetState(), CResult::OK);
    const std::vector<std::pair<std::string, std::string>> expected{{"Color", "65280"},
                                                                    {"Name", "Lid & <Box>"},
                                                                    {"GUID", "17"},
                                                                    {"Layer", "3"},
                                                                    {"ToolpathInfo", ""}};
    EXPECT_EQ(BaseChildren(text), expected) << text;
    {
        // ToolpathInfo has no text of its own, so the comparison above sees an empty string. This
        // block goes inside it to show that the configuration's element is there.
        CXmlMarkup markup;
        ASSERT_TRUE(markup.SetDocument(text));
        ASSERT_TRUE(markup.FindElement("Root") && markup.EnterElement());
        ASSERT_TRUE(markup.FindElement("CBaseCutData") && markup.EnterElement());
        ASSERT_TRUE(markup.FindElement("ToolpathInfo"));
        EXPECT_TRUE(markup.FindChildElement(CCutToolPathConfig::DATA_TAG)) << text;
    }

    CTestBoxCut read;
    const CResultWMessages result = ReadBase(read, text);
    EXPECT_EQ(result.GetState(), CResult::OK) << text;
    EXPECT_EQ(read.GetColor(), 65280);
    EXPECT_EQ(read.GetName(false), "Lid & <Box>");
    EXPECT_EQ(read.GetGUID(), 17);
    EXPECT_EQ(read.GetLayer(), 3);
    EXPECT_TRUE(read.GetToolPathConfig() == box.GetToolPathConfig());
}

// Names from other systems keep their line ends and control characters through a save.
TEST_F(BaseCut, NamesKeepLineEndsAndControlCharacters)
{
    // An XML 1.0 parser turns a raw "\r\n" or "\r" into "\n", and characters such as "\a" and
    // "\x1f" are not allowed in a document at all. These names come back unchanged only if the
    // writer encodes them.
    for (const std::string name :
         {"dos\r\nline", "old mac\rline", "unix\nline", "tab\tname", "\r\n", "bell\a and \x1f"}) {
        SCOPED_TRACE(testing::PrintToString(name));
        CTestBoxCut box(CDPoint2D(), 1.0, 1.0);
        box.SetName(name);
        CResultWMessages written;
        const std::string text = WriteBase(box, written);
        CTestBoxCut read;
        EXPECT_EQ(ReadBase(read, text).GetState(), CResult::OK) << text;
        EXPECT_EQ(read.GetName(false), name);
    }
}

TEST_F(BaseCut, NoColourIsWrittenAsMinusOneAndMembersAsTheirGroupsLayer)
{
    const CSharedPointerWContainer group = MakeGroup();
    const CSharedPointerWContainer member = MakeBox(CDPoint2D(), 1.0, 1.0);
    GroupOf(group).AddMember(member);
    group->GetCut()->SetLayer(5);
    // The member gets a layer of its own last, so the 5 found in the text can come only from its
    // group.
    member->GetCut()->SetLayer(2);

    CResultWMessages written;
    const auto children = BaseChildren(WriteBase(*member->GetCut(), written));
    // The checks below go by position, with Color at 0 and Layer at 3, which holds only when all
    // five children were found.
    ASSERT_EQ(children.size(), 5U);
    EXPECT_EQ(children[0].second, "-1");
    EXPECT_EQ(children[3].second, "5");
}

// Wraps hand-written fields in a valid frame, so that a test can leave out, reorder or spoil
// single fields.
std::string BaseElement(const std::string& fields)
{
    return "<Root><CBaseCutData Version=\"1\">" + fields + "</CBaseCutData></Root>";
}

TEST_F(BaseCut, AMissingKeyIsReportedAndTheOthersAreStillRead)
{
    CTestBoxCut box;
    // A GUID other than 0 is set beforehand, so that the check for 7 shows the missing field left
    // the old value alone.
    m_services->nextCutId = 7;
    box.AssignNewGUID();

    // The fields stand in another order than the writer uses, so the reader must find them by
    // name.
    const CResultWMessages result =
        ReadBase(box, BaseElement("<Layer>4</Layer><Name>Lid</Name><Color>255</Color>"));

    EXPECT_EQ(result.GetState(), CResult::Error);
    EXPECT_EQ(result.GetErrors(), std::vector<std::string>{"Missing tag: CBaseCutData GUID"});
    EXPECT_TRUE(result.GetWarnings().empty()) << "no configuration is no message";
    EXPECT_EQ(box.GetGUID(), 7);
    EXPECT_EQ(box.GetName(false), "Lid");
    EXPECT_EQ(box.GetColor(), 255);
    EXPECT_EQ(box.GetLayer(), 4);

    // Without the base element there is a single error naming that element, not one for each field
    // inside it.
    const CResultWMessages missing = ReadBase(box, "<Root><Other/></Root>");
    EXPECT_EQ(missing.GetErrors(), std::vector<std::string>{"Missing tag: CBaseCutData"});
}

TEST_F(BaseCut, AnEmptyNameIsKeptAsRead)
{
    CTestBoxCut box;
    const CResultWMessages result =
        ReadBase(box, BaseElement("<Color>-1</Color><Name></Name><GUID>3</GUID><Layer>1</Layer>"));
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(box.GetName(false), "");
}

// A field whose text is not a number is refused as a value that is not finite is: the cut is not
// read, and the message names the field. The plain parsers would give 0, a layer the reader then
// moved to 1 with a warning.
TEST_F(BaseCut, TextThatIsNoNumberIsRefused)
{
    for (const char* layer : {"top", "nan", "2 3", ""}) {
        SCOPED_TRACE(layer);
        CTestBoxCut box;
        const CResultWMessages result = ReadBase(
            box, BaseElement(std::string("<Color>0</Color><Name>N</Name><GUID>5</GUID><Layer>") +
                             layer + "</Layer>"));
        // Unreadable text is an error, while a readable number outside its range gives a warning,
        // as the cases further down show.
        EXPECT_EQ(result.GetState(), CResult::Error);
        EXPECT_EQ(result.GetErrors(),
                  std::vector<std::string>{"CBaseCutData Layer: \"" + std::string(layer) +
                                           "\" cannot be read"});
        EXPECT_EQ(box.GetLayer(), 1);
    }
}

// The three values are kept as text, as they stand in a file, so that a case can hold a number too
// large for an int, such as 3000000000.
struct CHostileCase
{
    const char* name;
    const char* color;
    const char* guid;
    const char* layer;
    int expectedColor;
    int expectedGuid;
    int expectedLayer;
    // In the order in which they are expected, Color, GUID, Layer, since the lists are compared
    // element by element.
    std::vector<std::string> warnings;
};

class BaseCutHostileFile : public BaseCut, public testing::WithParamInterface<CHostileCase>
{};

// A bad value costs only its own field: in NegativeColour the colour falls back to -1, but GUID 5
// and layer 2 are still taken.
TEST_P(BaseCutHostileFile, ValuesOutOfRangeBecomeDefaultsWithAWarning)
{
    const CHostileCase& c = GetParam();
    CTestBoxCut box;
    const CResultWMessages result =
        ReadBase(box, BaseElement(std::string("<Color>") + c.color + "</Color><Name>N</Name>" +
                                  "<GUID>" + c.guid + "</GUID><Layer>" + c.layer + "</Layer>"));

    EXPECT_TRUE(result.GetErrors().empty());
    EXPECT_EQ(result.GetWarnings(), c.warnings);
    EXPECT_EQ(box.GetColor(), c.expectedColor);
    EXPECT_EQ(box.GetGUID(), c.expectedGuid);
    EXPECT_EQ(box.GetLayer(), c.expectedLayer);
}

const char* const kColorWarning = "Invalid value: CBaseCutData Color";
const char* const kGuidWarning = "Invalid value: CBaseCutData GUID";
const char* const kLayerWarning = "Invalid value: CBaseCutData Layer";

// The rows stand on both sides of the limits. Colours run from -1 to 16777215 (0xFFFFFF), GUIDs
// from 0 to 2147483647 and layers from 1 to 63; one step beyond, such as 16777216 or layer 64,
// gives the default -1, 0 or 1 with a warning. A colour of -1 is a legal "none" and gives no
// warning.
INSTANTIATE_TEST_SUITE_P(
    Cases, BaseCutHostileFile,
    testing::Values(
        CHostileCase{"Plain", "16777215", "2147483647", "63", 0xFFFFFF, 2147483647, 63, {}},
        CHostileCase{"NoColour", "-1", "0", "1", -1, 0, 1, {}},
        CHostileCase{"NegativeColour", "-2", "5", "2", -1, 5, 2, {kColorWarning}},
        CHostileCase{"HighByteColour", "16777216", "5", "2", -1, 5, 2, {kColorWarning}},
        CHostileCase{"NegativeGuid", "0", "-5", "2", 0, 0, 2, {kGuidWarning}},
        CHostileCase{"HugeGuid", "0", "3000000000", "2", 0, 0, 2, {kGuidWarning}},
        CHostileCase{"PartDesignLayer", "0", "5", "0", 0, 5, 1, {kLayerWarning}},
        CHostileCase{"NegativeLayer", "0", "5", "-3", 0, 5, 1, {kLayerWarning}},
        CHostileCase{"LayerBeyondTheWord", "0", "5", "64", 0, 5, 1, {kLayerWarning}},
        CHostileCase{
            "Everything", "-7", "-1", "0", -1, 0, 1, {kColorWarning, kGuidWarning, kLayerWarning}}),
    [](const testing::TestParamInfo<CHostileCase>& param) { return param.param.name; });

}  // namespace
