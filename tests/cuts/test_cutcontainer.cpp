/*
 * Exercises the containers that sit between shared pointers and cuts: a pointer leads to a
 * container, the container owns at most one cut, and the cut refers back to its container. Most
 * tests build boxes through MeasuredBox or MakeBox, change what a container holds by setting,
 * replacing, swapping, deleting or converting, and then check ownership, the back link and the
 * validity of cached outlines. A second pointer to the same container often serves as witness that
 * the change reaches other holders. The later tests pin down that dependents belong to the
 * container rather than to the cut, so they outlast an exchange.
 */
#include "cuts/basecut.h"
#include "cuts/cutcontainer.h"
#include "cuts/testcutkinds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// A box that has just been measured, so that its outline cache is up to date.
std::unique_ptr<CTestBoxCut> MeasuredBox(int* destroyed = nullptr)
{
    auto box = std::make_unique<CTestBoxCut>(CDPoint2D(1.0, 2.0), 4.0, 2.0);
    box->destroyed = destroyed;
    // The rectangle itself is not wanted; asking for it fills the cache, so a later IsValid() of
    // false can be put down to the operation under test.
    static_cast<void>(box->GetAxisAlignedRect());
    return box;
}

TEST(CutContainer, PointersCompareByTheCutTheirContainersHold)
{
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer sameContainer = box;
    const CSharedPointerWContainer other = MakeBox(CDPoint2D(), 1.0, 1.0);
    // A default-made pointer still has a container of its own, which is why the two addresses
    // differ below although the pointers compare equal.
    const CSharedPointerWContainer empty1;
    const CSharedPointerWContainer empty2;

    EXPECT_TRUE(box == sameContainer);
    EXPECT_TRUE(box != other);
    EXPECT_TRUE(empty1 == empty2) << "two different empty containers hold the same (no) cut";
    EXPECT_TRUE(box != empty1);
    EXPECT_NE(empty1.get(), empty2.get());

    // Searches of lists and arrays find a cut through any pointer to its container.
    CCutList list{other, sameContainer};
    // Both boxes have the same position and size, so a match at the second element rather than the
    // first shows that identity is compared, not geometry.
    EXPECT_EQ(std::find(list.begin(), list.end(), box), std::next(list.begin()));
    const CCutArray array{box, other};
    EXPECT_EQ(std::count(array.begin(), array.end(), other), 1);
}

TEST(CutContainer, ConstructorLinksTheCutWithoutInvalidatingIt)
{
    std::unique_ptr<CTestBoxCut> loose = MeasuredBox();
    // The raw pointer is taken before the move, because the unique_ptr is null afterwards.
    CTestBoxCut* box = loose.get();
    ASSERT_TRUE(box->IsValid());

    const CSharedPointerWContainer pointer(std::move(loose));

    EXPECT_TRUE(box->IsValid());
    // The single rebuild is the measurement in MeasuredBox; linking the cut to its container must
    // not cause another.
    EXPECT_EQ(box->rebuilds, 1);
    EXPECT_EQ(box->GetContainer().get(), pointer.get());
    EXPECT_FALSE(pointer.IsNull());
}

TEST(CutContainer, SetCutDeletesTheOldCutAndLinksAndInvalidatesTheNewOne)
{
    int destroyed = 0;
    const CSharedPointerWContainer pointer(MeasuredBox(&destroyed));
    const CSharedPointerWContainer holder = pointer;

    std::unique_ptr<CTestBoxCut> next = MeasuredBox();
    CTestBoxCut* nextBox = next.get();
    pointer->SetCut(std::move(next));

    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(holder->PeekCut(), nextBox) << "every holder sees the new cut";
    EXPECT_EQ(nextBox->GetContainer().get(), pointer.get());
    // The box arrived measured and valid, so this is the work of SetCut, in contrast to the
    // constructor, which leaves the cache alone.
    EXPECT_FALSE(nextBox->IsValid());

    pointer->SetCut(nullptr);
    EXPECT_TRUE(holder.IsNull());
    EXPECT_TRUE(holder->IsEmpty());
}

TEST(CutContainer, SetCutInvalidatesTheNewCutsParentAndDependents)
{
    const CSharedPointerWContainer group = MakeGroup();
    const CSharedPointerWContainer member = MakeBox(CDPoint2D(), 1.0, 1.0);
    GroupOf(group).AddMember(member);
    const CSharedPointerWContainer follower = MakeBox(CDPoint2D(5.0, 0.0), 1.0, 1.0);
    ASSERT_TRUE(member->GetCut()->AddDependent(follower));

    auto replacement = std::make_unique<CTestBoxCut>(CDPoint2D(), 2.0, 2.0);
    // The parent is set on the replacement by hand, since invalidation has to climb from the new
    // cut and not from the member it displaces.
    replacement->SetParent(group);
    // Both outlines are measured after the links are in place, so group and follower start out
    // valid and only SetCut can account for the change.
    static_cast<void>(GroupOf(group).GetOutline());
    static_cast<void>(BoxOf(follower).GetOutline());
    ASSERT_TRUE(GroupOf(group).IsValid());
    ASSERT_TRUE(BoxOf(follower).IsValid());

    member->SetCut(std::move(replacement));

    EXPECT_FALSE(GroupOf(group).IsValid());
    EXPECT_FALSE(BoxOf(follower).IsValid());
}

TEST(CutContainer, ReplaceCutHandsTheOldCutBackWithoutAContainer)
{
    // Declared ahead of the cuts that write to it: locals are destroyed in reverse order, so the
    // counter is still alive when the returned box dies at the end of the test.
    int destroyed = 0;
    const CSharedPointerWContainer pointer(MeasuredBox(&destroyed));
    CBaseCut* old = pointer->PeekCut();

    std::unique_ptr<CBaseCut> returned = pointer->ReplaceCut(MeasuredBox());

    EXPECT_EQ(returned.get(), old);
    EXPECT_EQ(destroyed, 0);
    EXPECT_TRUE(returned->GetContainer().IsNull());
    EXPECT_EQ(pointer->GetCut()->GetContainer().get(), pointer.get());
    EXPECT_FALSE(pointer->GetCut()->IsValid());

    // The returned temporary owns the cut until the end of the full expression, so the cut can
    // still be queried here and is deleted right after.
    EXPECT_EQ(pointer->ReplaceCut(nullptr)->GetContainer().IsNull(), true);
    EXPECT_TRUE(pointer.IsNull());
    EXPECT_EQ(pointer->ReplaceCut(nullptr), nullptr) << "an empty container hands back nothing";
}

TEST(CutContainer, SwapCutsRelinksBothCutsToTheirNewContainers)
{
    const CSharedPointerWContainer first(MeasuredBox());
    const CSharedPointerWContainer second(MeasuredBox());
    const CSharedPointerWContainer heldElsewhere = first;
    CBaseCut* firstCut = first->PeekCut();
    CBaseCut* secondCut = second->PeekCut();

    first->SwapCuts(second);

    EXPECT_EQ(heldElsewhere->PeekCut(), secondCut);
    EXPECT_EQ(second->PeekCut(), firstCut);
    EXPECT_EQ(secondCut->GetContainer().get(), first.get());
    EXPECT_EQ(firstCut->GetContainer().get(), second.get());
    EXPECT_FALSE(firstCut->IsValid());
    EXPECT_FALSE(secondCut->IsValid());

    // With an empty container the cut moves over and the other side is left empty.
    const CSharedPointerWContainer empty;
    // After the first swap this container holds secondCut, so that is the cut expected to turn up
    // on the other side.
    first->SwapCuts(empty);
    EXPECT_TRUE(first.IsNull());
    EXPECT_EQ(empty->PeekCut(), secondCut);
    EXPECT_EQ(secondCut->GetContainer().get(), empty.get());

    // Swapping with itself keeps the cut where it is.
    empty->SwapCuts(empty);
    EXPECT_EQ(empty->PeekCut(), secondCut);
    EXPECT_EQ(secondCut->GetContainer().get(), empty.get());
}

// The cuts that follow a cut follow its container: whatever the container comes to hold (the
// stored copy an undo exchanges, a replacement, the cut a redo makes again after the undo deleted
// it), that cut lists them, and the cut it gave up lists them no more.
TEST(CutContainer, TheCutsThatFollowAContainerStayWithItWhateverItHolds)
{
    using CChange = std::function<CSharedPointerWContainer(const CSharedPointerWContainer&)>;
    const struct
    {
        const char* name;
        // Changes what the container holds; answers the cut it gave up where that lives on.
        CChange change;
    } cases[] = {
        {"exchanged with a copy",
         [](const CSharedPointerWContainer& held) {
             const CSharedPointerWContainer copy(MeasuredBox());
             held->SwapCuts(copy);
             // The copy's container now holds the original cut, which must report the copy's own
             // empty list of followers.
             return copy;
         }},
        {"replaced",
         [](const CSharedPointerWContainer& held) {
             held->SetCut(MeasuredBox());
             return CSharedPointerWContainer();
         }},
        {"replaced and handed back",
         [](const CSharedPointerWContainer& held) {
             // The old cut goes into a fresh container, so it can be asked for followers there and
             // should find none.
             return CSharedPointerWContainer(held->ReplaceCut(MeasuredBox()));
         }},
        {"deleted and made again",
         [](const CSharedPointerWContainer& held) {
             held->DeleteCut();
             held->SetCut(MeasuredBox());
             return CSharedPointerWContainer();
         }},
        {"set aside and put back",
         [](const CSharedPointerWContainer& held) {
             // The argument is evaluated before SetCut runs, so the container is empty for a
             // moment and then takes the very same cut back.
             held->SetCut(held->ReplaceCut(nullptr));
             return CSharedPointerWContainer();
         }},
        {"moved out and back",
         [](const CSharedPointerWContainer& held) {
             const CSharedPointerWContainer empty;
             // The old cut now lives in the other container, and the held one stays empty until
             // the next line fills it.
             held->SwapCuts(empty);
             held->SetCut(MeasuredBox());
             return empty;
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CSharedPointerWContainer held = MakeBox(CDPoint2D(), 1.0, 1.0);
        const CSharedPointerWContainer follower = MakeBox(CDPoint2D(5.0, 0.0), 1.0, 1.0);
        ASSERT_TRUE(held->GetCut()->AddDependent(follower));

        const CSharedPointerWContainer givenUp = c.change(held);

        EXPECT_TRUE(held->GetCut()->HasDependent(follower));
        // Exactly one entry also rules out a follower being listed twice when a cut is linked
        // again.
        EXPECT_EQ(held->GetCut()->GetDependents().size(), 1U);
        // Cases whose old cut was destroyed or put back answer a pointer to an empty container,
        // which leaves nothing to check.
        if (!givenUp.IsNull()) {
            EXPECT_TRUE(givenUp->GetCut()->GetDependents().empty());
        }
    }
}

// The followers have one home, the container: the held cut reads and changes that very list, and
// a cut in no container has none and takes none, so no exchange has a list to hand over.
TEST(CutContainer, TheHeldCutKeepsItsContainersListOfFollowers)
{
    const CSharedPointerWContainer held = MakeBox(CDPoint2D(), 1.0, 1.0);
    const CSharedPointerWContainer follower = MakeBox(CDPoint2D(5.0, 0.0), 1.0, 1.0);
    ASSERT_TRUE(held->GetCut()->AddDependent(follower));
    // Addresses are compared, not contents, so a cut that kept an equal copy of the list would
    // fail.
    EXPECT_EQ(&held->GetCut()->GetDependents(), &held->GetDependents());

    std::unique_ptr<CBaseCut> loose = held->ReplaceCut(nullptr);
    ASSERT_EQ(held->GetDependents().size(), 1U) << "an empty container keeps its followers";
    EXPECT_TRUE(loose->GetDependents().empty());
    EXPECT_FALSE(loose->MayHaveDependent(follower));
    EXPECT_FALSE(loose->AddDependent(follower)) << "a cut in no container takes no follower";
    EXPECT_TRUE(loose->GetDependents().empty());

    held->SetCut(std::move(loose));
    EXPECT_TRUE(held->GetCut()->HasDependent(follower));
    EXPECT_EQ(held->GetDependents().size(), 1U);
}

TEST(CutContainer, TheCutDiesWithItsLastPointerAndWeakPointersThenLockEmpty)
{
    int destroyed = 0;
    CWeakPointerWContainer weak;
    {
        const CSharedPointerWContainer pointer(MeasuredBox(&destroyed));
        weak = pointer;
        EXPECT_FALSE(weak.Lock().IsNull());
    }
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(weak.Expired());
    EXPECT_TRUE(weak.Lock().IsNull());

    const CSharedPointerWContainer pointer(MeasuredBox(&destroyed));
    pointer->DeleteCut();
    // The counter is shared by both boxes: 1 from the scope above, 2 now, while the pointer and
    // its container are still alive.
    EXPECT_EQ(destroyed, 2);
    EXPECT_TRUE(pointer.IsNull());
}

TEST(CutContainer, ConversionReplacesTheCutForEveryHolder)
{
    int destroyed = 0;
    const CSharedPointerWContainer group = MakeGroup();
    const CSharedPointerWContainer box = MakeBox(CDPoint2D(), 2.0, 1.0);
    BoxOf(box).destroyed = &destroyed;
    BoxOf(box).SetName("Lid");
    GroupOf(group).AddMember(box);
    const CSharedPointerWContainer holder = box;

    // The box is deleted in the course of its own member call, so the checks below fetch the cut
    // anew through the holder instead of keeping a reference.
    BoxOf(box).ConvertToLineCuts();

    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(BoxOf(holder).converted);
    EXPECT_EQ(BoxOf(holder).GetName(false), "Lid");
    EXPECT_EQ(BoxOf(holder).GetParent(), group);
    EXPECT_EQ(BoxOf(holder).GetContainer().get(), box.get());
    // Pointers compare by the cut held, so the group's entry matches only if it reaches the
    // converted cut too.
    EXPECT_EQ(GroupOf(group).members.front(), holder);
}

}  // namespace
