// The behaviour every shape cut kind shares (cuts/shapecut.h, cuts/framecut.h), run over all the
// kinds: a new cut, the two-corner layout, the clicks and taking them back, edits and offsets of
// cuts without a centre, and the conversion to a line cut. What only one kind does stays in that
// kind's own test file.
#include "core/constants.h"
#include "cuts/framecutsupport.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/shapecutkinds.h"
#include "cuts/shapecuttestsupport.h"
#include "geometry/cubicspline.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "support/recordingcanvas.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace shapecuttest;
using namespace shapecutkinds;

// TKind describes one kind of cut: its class, expected constants, clicks and sample shapes. A new
// kind joins these tests through its description, so differences between kinds belong there and
// not in the test bodies.
template <class TKind>
class ShapeCutKind : public CShapeCutTest
{
  protected:
    using Cut = typename TKind::Cut;
};

// Every TYPED_TEST below is compiled and run once for each type in ShapeCutKinds; CKindNames
// supplies the names shown in the results.
TYPED_TEST_SUITE(ShapeCutKind, ShapeCutKinds, CKindNames);

TYPED_TEST(ShapeCutKind, ANewCutIsEmptyAndUndefined)
{
    using Kind = TypeParam;
    const typename Kind::Cut cut;
    EXPECT_STREQ(cut.GetClassName(), Kind::Cut::CLASS_NAME);
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_FALSE(cut.IsDefined());
    EXPECT_FALSE(cut.IsFilled());
    EXPECT_EQ(cut.CanBeFilled(), Kind::kCanBeFilled);
    EXPECT_EQ(cut.GetName(false), Kind::kDefaultName);
    EXPECT_EQ(cut.GetName(true), std::string(Kind::kDefaultName) + " (Empty)");
    // A missing centre is stored as an ordinary point with a reserved coordinate, not as a
    // separate flag a caller could overlook. The getter returns that point.
    EXPECT_EQ(cut.GetCenter(), CDPoint2D(Kind::kSentinel, Kind::kSentinel));
    EXPECT_TRUE(cut.IsOutlineEmpty());
    // The reserved point itself must not count as a hit, although it is the stored centre.
    EXPECT_FALSE(cut.IsHit(cut.GetCenter()));
    // A frame stretches along one axis too; a round kind stretched would no longer be one.
    EXPECT_EQ(cut.GetCapabilities(), Kind::kIsFrame ? 0x7F : 0x73);
    EXPECT_EQ(cut.GetAllowedLocationTypes(), 7);
    EXPECT_EQ(cut.GetHelpTopicId(), Kind::kHelpTopic);

    CCutRepresentationArray out;
    // Asked with both settings of the flags, since the bare outline and the machined one are
    // wanted by different callers and neither may contain an empty shape.
    cut.GetRepresentations(out, EToleranceKind::Coarse, true, true);
    cut.GetRepresentations(out, EToleranceKind::Coarse, false, false);
    EXPECT_TRUE(out.empty());
}

TYPED_TEST(ShapeCutKind, TwoCornersLayTheShapeOutAndClearingForgetsIt)
{
    using Kind = TypeParam;
    typename Kind::Cut cut;
    EXPECT_TRUE(cut.SetTwoDefiningPoints({0, 0}, {4, 2}));
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_DEFINED);
    EXPECT_FALSE(cut.IsOutlineEmpty());
    EXPECT_EQ(cut.GetName(true), Kind::kDefaultName);

    // The box is too small for the kind. The layout replaces the earlier good one even though the
    // call returns false, so the state tells of the new box and the outline is gone.
    EXPECT_FALSE(cut.SetTwoDefiningPoints({0, 0}, Kind::SmallBoxCorner()));
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);
    EXPECT_TRUE(cut.IsOutlineEmpty());

    // Clearing is tried from a defined shape, so that there is a centre to forget; its return
    // value was checked above.
    cut.SetTwoDefiningPoints({0, 0}, {4, 2});
    cut.ClearDefiningPoints();
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    EXPECT_EQ(cut.GetCenter(), CDPoint2D(Kind::kSentinel, Kind::kSentinel));
    EXPECT_TRUE(cut.IsOutlineEmpty());

    // Width, height and rotation are touched only in branches like this one, which the compiler
    // drops for kinds that are not frames. A plain if would have to compile for those too.
    if constexpr (Kind::kIsFrame) {
        // The frame of the box, in whichever order the corners come; the rotation is kept.
        cut.SetRotation(0.25);
        // The corners come in the opposite order, yet the sides are 4 and 2, not -4 and -2, and
        // the centre is the middle (2, 1).
        EXPECT_TRUE(cut.SetTwoDefiningPoints({4, 2}, {0, 0}));
        EXPECT_EQ(cut.GetCenter(), CDPoint2D(2, 1));
        EXPECT_EQ(cut.GetWidth(), 4.0);
        EXPECT_EQ(cut.GetHeight(), 2.0);
        EXPECT_EQ(cut.GetRotation(), 0.25);

        cut.ClearDefiningPoints();
        EXPECT_EQ(cut.GetWidth(), 0.0);
        EXPECT_EQ(cut.GetHeight(), 0.0);
        // The kinds differ here: the description says whether a cleared frame keeps its turn for
        // the next layout.
        EXPECT_EQ(cut.GetRotation(), Kind::kClearKeepsRotation ? 0.25 : 0.0);
    }
}

TYPED_TEST(ShapeCutKind, TheFramesRotationIsFoldedIntoHalfATurnEitherWay)
{
    using Kind = TypeParam;
    if constexpr (Kind::kIsFrame) {
        typename Kind::Cut cut;
        // A full turn is taken off: pi + 0.5 - 2 pi = 0.5 - pi, about -2.64. In the same way three
        // quarters of a turn become -pi / 2.
        cut.SetRotation(kPi + 0.5);
        EXPECT_NEAR(cut.GetRotation(), 0.5 - kPi, 1e-12);
        cut.SetRotation(3.0 * kPi / 2.0);
        EXPECT_NEAR(cut.GetRotation(), -kPi / 2.0, 1e-12);
        cut.SetRotation(-0.25);
        // Compared exactly: an angle already in range must pass through without any rounding error
        // from the folding.
        EXPECT_EQ(cut.GetRotation(), -0.25);
    }
}

TYPED_TEST(ShapeCutKind, ClicksDefineTheShapeAndAreTakenBackInTurn)
{
    using Kind = TypeParam;
    typename Kind::Cut cut;
    // An arbitrary value that no click uses, so that a refused call writing to its output would
    // show.
    CDPoint2D removed(-7, -7);
    EXPECT_FALSE(cut.RemoveLastDefiningPoint(removed)) << "no click to take back";
    EXPECT_EQ(removed, CDPoint2D(-7, -7));

    EXPECT_TRUE(cut.AddDefiningPoint(Kind::FirstClick()));
    // One click gives a centre but no size, hence too small rather than undefined.
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);
    EXPECT_EQ(cut.GetCenter(), Kind::FirstClick());
    EXPECT_TRUE(cut.AddDefiningPoint(Kind::SecondClick()));
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_DEFINED);
    // What the two clicks mean depends on the kind, so the check of the finished shape is left to
    // its description.
    Kind::ExpectClicked(cut);

    // The editor may click once more on a complete shape: refused, and nothing changes.
    const std::string complete = WriteText(cut);
    // Comparing the written text before and after covers every stored value at once, not just the
    // centre and size.
    EXPECT_FALSE(cut.AddDefiningPoint({7, 7}));
    EXPECT_EQ(WriteText(cut), complete);

    EXPECT_TRUE(cut.RemoveLastDefiningPoint(removed));
    // The point given back is worked out from the stored shape, so it is compared within a
    // tolerance, and with a value of the kind's own, which need not be the second click itself.
    EXPECT_NEAR(removed.GetX(), Kind::SecondClickTakenBack().GetX(), 1e-12);
    EXPECT_NEAR(removed.GetY(), Kind::SecondClickTakenBack().GetY(), 1e-12);
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);
    // For a frame the centre moved to the middle of the box with the second click; it has to
    // return to the first click so that the next one starts from the same corner.
    EXPECT_EQ(cut.GetCenter(), Kind::FirstClick()) << "the first point again";

    EXPECT_TRUE(cut.RemoveLastDefiningPoint(removed));
    EXPECT_EQ(removed, Kind::FirstClick());
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
    // The list of clicks is used up, so a third call is refused as on a new cut.
    EXPECT_FALSE(cut.RemoveLastDefiningPoint(removed));
}

TYPED_TEST(ShapeCutKind, TakingTheSecondClickBackForgetsTheFramesRotation)
{
    using Kind = TypeParam;
    if constexpr (Kind::kIsFrame) {
        typename Kind::Cut cut;
        cut.AddDefiningPoint(Kind::FirstClick());
        cut.AddDefiningPoint(Kind::SecondClick());
        cut.SetRotation(0.4);
        CDPoint2D removed;
        EXPECT_TRUE(cut.RemoveLastDefiningPoint(removed));
        // The corner comes back as it was clicked, to the last bit: the turn of 0.4 is dropped and
        // not applied to it.
        EXPECT_EQ(removed, Kind::SecondClick()) << "the rotation and the first corner are lost";
        EXPECT_EQ(cut.GetRotation(), 0.0);
        EXPECT_EQ(cut.GetWidth(), 0.0);
        EXPECT_EQ(cut.GetHeight(), 0.0);
    }
}

TYPED_TEST(ShapeCutKind, PreviewsDrawWithoutChangingTheCut)
{
    using Kind = TypeParam;
    typename Kind::Cut cut;
    const CMatrix3DSlow view;
    CRecordingCanvas canvas;
    // Having nothing to draw is no failure: the call returns true with an empty canvas.
    EXPECT_TRUE(cut.DrawCreationPreview(&canvas, CCanvasPen(), view, {3, 3}));
    EXPECT_TRUE(canvas.calls.empty()) << "nothing before the first click";
    // Before the first click the area is a rectangle without size at the cursor.
    EXPECT_EQ(cut.GetCreationPreviewRect({3, 3}), CDAxisAlignedRect(CDPoint2D(3, 3), 0.0, 0.0));

    // The box preview takes both corners as arguments, so it draws without a click, and the cut
    // still has no centre afterwards.
    EXPECT_TRUE(cut.DrawCreationPreviewBox(&canvas, CCanvasPen(), view, {0, 0}, {4, 2}));
    EXPECT_EQ(canvas.calls.size(), Kind::kPreviewCalls);
    EXPECT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);

    cut.AddDefiningPoint(Kind::FirstClick());
    const std::string clicked = WriteText(cut);
    // The canvas collects calls, so the ones from the box preview have to go before the next
    // count.
    canvas.calls.clear();
    EXPECT_TRUE(cut.DrawCreationPreview(&canvas, CCanvasPen(), view, Kind::SecondClick()));
    EXPECT_EQ(canvas.calls.size(), Kind::kPreviewCalls);
    (void)cut.GetCreationPreviewRect(Kind::SecondClick());
    (void)cut.GetCreationPreviewBoxRect({0, 0}, {4, 2});
    // Drawing and both rectangle queries come between the two texts, so a preview that left its
    // trial shape in the cut would be noticed here.
    EXPECT_EQ(WriteText(cut), clicked) << "previews leave the cut as it is";
}

TYPED_TEST(ShapeCutKind, TheFramesRubberBandIsTheBoxOfTheFirstCornerAndTheCursor)
{
    using Kind = TypeParam;
    if constexpr (Kind::kIsFrame) {
        typename Kind::Cut cut;
        cut.AddDefiningPoint(Kind::FirstClick());
        // After one click the rubber band runs from that corner to the cursor; the box query
        // beside it depends only on its two arguments.
        EXPECT_EQ(cut.GetCreationPreviewRect(Kind::SecondClick()),
                  CDAxisAlignedRect(Kind::FirstClick(), Kind::SecondClick()));
        EXPECT_EQ(cut.GetCreationPreviewBoxRect({0, 0}, {4, 2}),
                  CDAxisAlignedRect(CDPoint2D(0, 0), {4, 2}));
        cut.AddDefiningPoint(Kind::SecondClick());
        // The cursor at (9, 9) no longer matters once both corners are set.
        EXPECT_EQ(cut.GetCreationPreviewRect({9, 9}),
                  CDAxisAlignedRect(Kind::FirstClick(), Kind::SecondClick()))
            << "once defined, the frame's own box";
    }
}

// A frame of 2 by 1 centred on centre and turned by rotation.
template <class TCut>
std::unique_ptr<TCut> MakeFrame(const CDPoint2D& centre, double rotation)
{
    auto cut = std::make_unique<TCut>();
    cut->SetCenter(centre);
    cut->SetWidth(2.0);
    cut->SetHeight(1.0);
    cut->SetRotation(rotation);
    return cut;
}

TYPED_TEST(ShapeCutKind, FrameHandlesAreTheCornersAndADragHoldsTheOppositeOne)
{
    using Kind = TypeParam;
    using PRIMATIVE_CUT::CControlPoint;
    if constexpr (Kind::kIsFrame) {
        // Unturned: the two corners, and the dragged corner stopped at the held corner's lines.
        const struct
        {
            int index;
            CDPoint2D to;
            double width, height;
            // With handle 1 dragged to (3, -2), the corner (-1, 0.5) is held: width 3 + 1 = 4,
            // height 0.5 + 2 = 2.5, centre (1, -0.75). A drag to (-5, 5) passes the held corner on
            // both axes, so both sides stop at 0 and the centre falls on that corner. Handle 0
            // does the same against (1, -0.5).
            CDPoint2D centre;
        } cases[] = {
            {1, {3, -2}, 4.0, 2.5, {1, -0.75}},
            {1, {-5, 5}, 0.0, 0.0, {-1, 0.5}},
            {0, {-3, 2}, 4.0, 2.5, {-1, 0.75}},
            {0, {5, -5}, 0.0, 0.0, {1, -0.5}},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message()
                         << c.index << " to " << c.to.GetX() << ", " << c.to.GetY());
            const auto cut = MakeFrame<typename Kind::Cut>({0, 0}, 0.0);
            // The list starts with five entries, so a size of 2 afterwards shows that the call
            // replaces what was there and does not add to it.
            std::vector<CControlPoint> handles(5);
            cut->GetControlPoints(handles);
            ASSERT_EQ(handles.size(), 2U);
            EXPECT_EQ(handles[0].GetPosition(), CDPoint2D(-1, 0.5));
            EXPECT_EQ(handles[1].GetPosition(), CDPoint2D(1, -0.5));
            for (int i = 0; i < 2; ++i) {
                EXPECT_EQ(handles[static_cast<std::size_t>(i)].GetIndex(), i);
                EXPECT_EQ(handles[static_cast<std::size_t>(i)].GetType(),
                          CControlPoint::TYPE_PRIMARY);
            }
            cut->MoveControlPoint(handles[static_cast<std::size_t>(c.index)], c.to);
            EXPECT_DOUBLE_EQ(cut->GetWidth(), c.width);
            EXPECT_DOUBLE_EQ(cut->GetHeight(), c.height);
            EXPECT_DOUBLE_EQ(cut->GetCenter().GetX(), c.centre.GetX());
            EXPECT_DOUBLE_EQ(cut->GetCenter().GetY(), c.centre.GetY());
        }

        // Turned by any rotation (even one the kind does not apply to its handles), the dragged
        // corner lands on the target and the other stays put; a drag onto the corner itself
        // changes nothing.
        for (const double rotation : {0.0, 0.000001, 0.7, kPi / 2.0}) {
            for (const std::size_t index : {0U, 1U}) {
                SCOPED_TRACE(testing::Message() << rotation << ", handle " << index);
                const auto cut = MakeFrame<typename Kind::Cut>({1, 2}, rotation);
                std::vector<CControlPoint> before;
                cut->GetControlPoints(before);
                ASSERT_EQ(before.size(), 2U);
                // Both corners are sqrt(1.25) = 1.118 from the centre at any rotation, so this
                // holds whether or not the kind turns its handles.
                for (const CControlPoint& handle : before)
                    EXPECT_NEAR(handle.GetPosition().GetDistance({1, 2}), std::hypot(1.0, 0.5),
                                1e-12);
                // A drag that goes nowhere must not let the size drift; it also leaves the frame
                // as it was for the real drag below.
                cut->MoveControlPoint(before[index], before[index].GetPosition());
                EXPECT_NEAR(cut->GetWidth(), 2.0, 1e-12);
                EXPECT_NEAR(cut->GetHeight(), 1.0, 1e-12);

                // Handle 0 is the upper left corner and handle 1 the lower right, so the sign
                // turns one offset into an outward drag for both. It is given along the frame's
                // axes and turned into the model's, which adds 0.5 to the width and 0.3 to the
                // height.
                const double outward = index == 1 ? 1.0 : -1.0;
                const CDPoint2D to =
                    before[index].GetPosition() +
                    FRAME_CUT::Turn(CDPoint2D(0.5 * outward, -0.3 * outward), rotation);
                cut->MoveControlPoint(before[index], to);
                std::vector<CControlPoint> after;
                cut->GetControlPoints(after);
                EXPECT_NEAR(after[index].GetPosition().GetX(), to.GetX(), 1e-12);
                EXPECT_NEAR(after[index].GetPosition().GetY(), to.GetY(), 1e-12);
                // Holding this corner means that the centre has to move along with the size; a
                // changed size alone would shift both corners.
                EXPECT_NEAR(after[1 - index].GetPosition().GetX(),
                            before[1 - index].GetPosition().GetX(), 1e-12);
                EXPECT_NEAR(after[1 - index].GetPosition().GetY(),
                            before[1 - index].GetPosition().GetY(), 1e-12);
                // Wider than the corner checks because of the rotation 0.000001: where a kind
                // leaves it out of its handles, the turned offset changes the sides by about
                // 0.3e-6 and 0.5e-6.
                EXPECT_NEAR(cut->GetWidth(), 2.5, 1e-6);
                EXPECT_NEAR(cut->GetHeight(), 1.3, 1e-6);
                EXPECT_EQ(cut->GetRotation(), rotation);
            }
        }
    }
}

TYPED_TEST(ShapeCutKind, PlacementEditsMoveTurnAndScaleTheFrame)
{
    using Kind = TypeParam;
    if constexpr (Kind::kIsFrame) {
        // Scaling acts along the frame's own axes and never makes a side negative.
        const struct
        {
            CDScale2D factors;
            // Sides of 2 and 1 times the factors, with a negative result held at 0: the factor -1
            // gives a height of 0, not 1 or -1.
            double width, height;
        } cases[] = {{{2, 3}, 4.0, 3.0}, {{0, 3}, 0.0, 3.0}, {{2, -1}, 4.0, 0.0}};
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << c.factors.GetX() << ", " << c.factors.GetY());
            const auto cut = MakeFrame<typename Kind::Cut>({1, 1}, 0.2);
            cut->Scale(ScaleMatrix2D(c.factors, {0, 0}), c.factors);
            EXPECT_EQ(cut->GetWidth(), c.width);
            EXPECT_EQ(cut->GetHeight(), c.height);
            // The centre starts at (1, 1) and the scaling is about the origin, so it ends at the
            // factors themselves. This holds for 0 and -1 as well, as the limit at 0 is for the
            // sides alone.
            EXPECT_EQ(cut->GetCenter(), CDPoint2D(c.factors.GetX(), c.factors.GetY()));
            EXPECT_EQ(cut->GetRotation(), 0.2);
        }

        // Stretching follows the model's axes: a frame turned by a quarter takes the x factor on
        // its height. Only a frame whose sides lie along the axes offers stretching.
        const struct
        {
            double rotation;
            double width, height;
            // At a quarter turn the width lies along y: 2 * 3 = 6, and the height along x: 1 * 2 =
            // 2. At 0.2 the factors go to the frame's own sides, 4 and 3. The last row is 1e-6 off
            // a quarter turn and already counts as turned, which shows how narrow the tolerance
            // is.
            int capabilities;
        } stretches[] = {{0.0, 4.0, 3.0, 0x7F},
                         {std::numbers::pi / 2.0, 6.0, 2.0, 0x7F},
                         {-std::numbers::pi / 2.0, 6.0, 2.0, 0x7F},
                         {std::numbers::pi, 4.0, 3.0, 0x7F},
                         {0.2, 4.0, 3.0, 0x73},
                         {std::numbers::pi / 2.0 + 1e-6, 4.0, 3.0, 0x73}};
        for (const auto& c : stretches) {
            SCOPED_TRACE(testing::Message() << "rotation " << c.rotation);
            const auto cut = MakeFrame<typename Kind::Cut>({0, 0}, c.rotation);
            // The capabilities and the way the factors are shared out have to agree on whether the
            // frame lies along the axes, so both are checked on the same frame.
            EXPECT_EQ(cut->GetCapabilities(), c.capabilities);
            cut->Scale(ScaleMatrix2D(CDScale2D(2, 3), {0, 0}), CDScale2D(2, 3));
            EXPECT_EQ(cut->GetWidth(), c.width);
            EXPECT_EQ(cut->GetHeight(), c.height);
        }

        const auto cut = MakeFrame<typename Kind::Cut>({1, 0}, 0.25);
        // Matrix and angle are passed separately. The frame takes its rotation from the angle,
        // hence 1e-12 below, and its centre from the matrix, hence the wider 1e-7.
        cut->Rotate(RotationMatrix(kHalfPi, {0, 0}), kHalfPi);
        EXPECT_NEAR(cut->GetRotation(), 0.25 + kHalfPi, 1e-12);
        // The matrix turns by the single-precision quarter turn.
        EXPECT_NEAR(cut->GetCenter().GetX(), 0.0, 1e-7);
        // The quarter turn about the origin takes (1, 0) to (0, 1). The steps that follow go on
        // from this position.
        EXPECT_NEAR(cut->GetCenter().GetY(), 1.0, 1e-7);
        EXPECT_EQ(cut->GetWidth(), 2.0);

        // Mirroring across the horizontal axis negates the y coordinate and the sense of the turn:
        // (0, 1) goes to (0, -1).
        cut->Mirror(EMirrorAxis::Horizontal, {0, 0});
        EXPECT_NEAR(cut->GetRotation(), -(0.25 + kHalfPi), 1e-6);
        EXPECT_NEAR(cut->GetCenter().GetY(), -1.0, 1e-7);

        cut->Translate(CDDelta2D(1, 1), false);
        // From (0, -1) the move by (1, 1) leads to (1, 0).
        EXPECT_NEAR(cut->GetCenter().GetX(), 1.0, 1e-7);
        EXPECT_NEAR(cut->GetCenter().GetY(), 0.0, 1e-7);

        const auto turned = MakeFrame<typename Kind::Cut>({1, 2}, 0.0);
        // No angle is passed here, so the frame has to work out the 0.5 from the matrix itself.
        turned->Transform(RotationMatrix(0.5, {0, 0}));
        EXPECT_NEAR(turned->GetRotation(), 0.5, 1e-7) << "a rigid placement turns the frame";
        EXPECT_EQ(turned->GetWidth(), 2.0);
        // The pivot is the origin, so the distance sqrt(5) of the centre (1, 2) stays the same at
        // any angle.
        EXPECT_NEAR(turned->GetCenter().GetDistance({0, 0}), std::hypot(1.0, 2.0), 1e-12);
    }
}

TYPED_TEST(ShapeCutKind, TheUndefinedCentreClearsTheSize)
{
    using Kind = TypeParam;
    if constexpr (Kind::kSentinelIsUndefined) {
        const auto cut = Kind::MakeDefined();
        // The reserved point is recognised within a tolerance: 0.0005 away still means no centre,
        // and the size goes with it.
        cut->SetCenter({Kind::kSentinel + 0.0005, Kind::kSentinel});
        EXPECT_EQ(cut->GetDefinitionState(), CPrimativeCut::STATE_NO_CENTRE);
        EXPECT_EQ(Kind::SizeOf(*cut), 0.0);
        if constexpr (Kind::kIsFrame) {
            EXPECT_EQ(cut->GetWidth(), 0.0);
            EXPECT_EQ(cut->GetHeight(), 0.0);
            EXPECT_EQ(cut->GetRotation(), 0.0);
        }

        // 0.0011 away is outside that tolerance. The cut now has a centre, but the size was
        // cleared before and does not come back, so it is too small and not defined.
        cut->SetCenter({Kind::kSentinel + 0.0011, Kind::kSentinel});
        EXPECT_EQ(cut->GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL)
            << "just outside the tolerance is an ordinary centre";
    }
}

TYPED_TEST(ShapeCutKind, ACutWithoutCentreStaysWhereItIs)
{
    using Kind = TypeParam;
    typename Kind::Cut cut;
    // The text of the untouched cut, compared after all five edits.
    const std::string undefined = WriteText(cut);
    // The reserved centre is a plain number, so an edit that went ahead would move it and turn the
    // cut into one with a real centre at a meaningless place. Each edit has to leave such a cut
    // alone.
    cut.Translate(CDDelta2D(1, 1), false);
    cut.Transform(TranslationMatrix2D(CDDelta2D(5, 5)));
    cut.Mirror(EMirrorAxis::Vertical, {0, 0});
    cut.Rotate(RotationMatrix(kHalfPi, {0, 0}), kHalfPi);
    cut.Scale(ScaleMatrix2D(CDScale2D(2, 3), {0, 0}), CDScale2D(2, 3));
    EXPECT_EQ(cut.GetCenter(), CDPoint2D(Kind::kSentinel, Kind::kSentinel));
    EXPECT_EQ(WriteText(cut), undefined);
}

TYPED_TEST(ShapeCutKind, ATooSmallShapeKeepsItsPlaceThroughMovesAndScales)
{
    using Kind = TypeParam;
    typename Kind::Cut cut;
    const CDPoint2D corner = Kind::SmallBoxCorner();
    // Laid out away from the origin, so that scaling about the origin has to move the shape as
    // well as enlarge it.
    EXPECT_FALSE(cut.SetTwoDefiningPoints({2, 1}, {2 + corner.GetX(), 1 + corner.GetY()}));
    ASSERT_EQ(cut.GetDefinitionState(), CPrimativeCut::STATE_TOO_SMALL);
    EXPECT_TRUE(cut.HasCentre());
    EXPECT_TRUE(cut.IsOutlineEmpty());
    const CDPoint2D centre = cut.GetCenter();
    // The outline is empty, so the place rectangle is what still tells where the cut is.
    const CDAxisAlignedRect place = cut.GetPlaceRect();
    ASSERT_TRUE(place.IsSet());
    EXPECT_TRUE(place.Contains(centre)) << "the place lies around the centre";

    // Moved, and scaled back up about the origin to a size that defines it.
    cut.Translate(CDDelta2D(1, -2), false);
    EXPECT_EQ(cut.GetCenter(), CDPoint2D(centre.GetX() + 1, centre.GetY() - 2));
    // Large enough to take the tiny size of every kind past its lower limit.
    constexpr double kFactor = 200;
    cut.Scale(ScaleMatrix2D(CDScale2D(kFactor, kFactor), {0, 0}), CDScale2D(kFactor, kFactor));
    // The scaling works on the size that was kept. Had the failed layout stored 0, no factor could
    // bring the shape back.
    EXPECT_TRUE(cut.IsDefined());
    EXPECT_NEAR(cut.GetCenter().GetX(), (centre.GetX() + 1) * kFactor, 1e-9);
    EXPECT_NEAR(cut.GetCenter().GetY(), (centre.GetY() - 2) * kFactor, 1e-9);
    // The place grows by the same factor, so it follows the real size and is not a fixed mark
    // around the centre.
    EXPECT_NEAR(cut.GetPlaceRect().GetWidth(), place.GetWidth() * kFactor, 1e-9);
    EXPECT_NEAR(cut.GetPlaceRect().GetHeight(), place.GetHeight() * kFactor, 1e-9);
    EXPECT_FALSE(typename Kind::Cut().GetPlaceRect().IsSet()) << "no place without a centre";
}

TYPED_TEST(ShapeCutKind, OffsetCopiesAreNamedAndPutOnTheCurrentLayer)
{
    using Kind = TypeParam;
    // The fixture's base depends on the template parameter, so inherited members need this-> to be
    // found.
    this->m_services->currentLayer = 3;
    const auto cut = Kind::MakeDefined();
    // Different from the current layer, so a copy that simply kept its source's layer would be
    // noticed.
    cut->SetLayer(2);
    CCutArray out;
    EXPECT_TRUE(cut->Offset(out, 0.1, false));
    ASSERT_EQ(out.size(), 1U);
    const CBaseCut& copy = *out[0]->GetCut();
    EXPECT_EQ(copy.GetName(false), cut->GetName(false) + "-Offset");
    EXPECT_EQ(copy.GetLayer(), 3) << "offsets go on the current layer";
    // The copy points back to the container in the list, a link that ConvertToLineCuts and other
    // calls on the cut alone depend on to find its holder.
    EXPECT_EQ(copy.GetContainer(), out[0]) << "each copy in a container of its own";

    // Kinds without such a distance give 0 or less and leave this part out.
    if constexpr (Kind::kVanishingInward > 0.0) {
        // A shape shrunk to nothing is no cut: nothing empty reaches the tool paths.
        out.clear();
        EXPECT_FALSE(cut->Offset(out, Kind::kVanishingInward, true));
        EXPECT_TRUE(out.empty());
    }

    const typename Kind::Cut undefined;
    out.clear();
    // This differs from a shape that shrinks to nothing: there is no size to offset, so the call
    // succeeds and hands on a copy as undefined as its source.
    EXPECT_TRUE(undefined.Offset(out, 0.5, false));
    ASSERT_EQ(out.size(), 1U);
    EXPECT_FALSE(out[0]->GetCut()->IsDefined()) << "an undefined cut gives an undefined copy";
}

TYPED_TEST(ShapeCutKind, ConversionPutsALineCutInTheContainer)
{
    using Kind = TypeParam;
    // Kinds with a count of 0 skip this part, but the undefined cut at the end is still converted
    // for them.
    if constexpr (Kind::kConvertedSegments > 0) {
        const CSharedPointerWContainer group(std::make_unique<CGroupCut>());
        const CSharedPointerWContainer holder(Kind::MakeDefined());
        const CSharedPointerWContainer otherHolder = holder;
        ASSERT_TRUE(dynamic_cast<CGroupCut&>(*group->GetCut()).AddChild(holder));
        CBaseCut& cut = *holder->GetCut();
        // Layer, colour and tabs are set to values of their own, so that what the line cut takes
        // over can be told from its defaults.
        cut.SetLayer(4);
        cut.SetColor(0x0000FF);
        cut.GetToolPathConfig().SetUseTabs(true, false);
        // Fill and name are copied out before the conversion, because the reference to the cut
        // must not be used once the container holds another one.
        const bool filled = cut.IsFilled();
        const std::string name = cut.GetName(false);

        cut.ConvertToLineCuts();
        // Fetched again from the container, through the holder that did not take part in the call.
        const auto* line = dynamic_cast<const CLineCut*>(otherHolder->GetCut());
        ASSERT_NE(line, nullptr) << "every holder of the container finds the line cut";
        EXPECT_TRUE(line->IsClosed());
        EXPECT_EQ(line->IsFilled(), filled);
        EXPECT_EQ(line->GetSegmentCount(), Kind::kConvertedSegments);
        EXPECT_EQ(line->GetName(false), "Line-" + name);
        EXPECT_EQ(line->GetLayer(), 4);
        EXPECT_EQ(line->GetColor(), 0x0000FF);
        EXPECT_FALSE(line->GetToolPathConfig().GetUseTabs()) << "the holding tabs are cleared";
        // The conversion happens inside a group, so the new cut has to be linked to it; otherwise
        // the group would hold a child that does not know its parent.
        EXPECT_EQ(line->GetParent(), group) << "the line cut takes the cut's parent";
        // Straight sides are checked as well as curves: every segment has to be a cubic spline, so
        // later code meets one segment type.
        for (const auto& segment : line->GetSegments())
            EXPECT_NE(dynamic_cast<const CDCubicSpline*>(segment.get()), nullptr);
    }

    // Runs for every kind. The result is an empty open line cut and not a missing cut, so the
    // container never ends up without one.
    const CSharedPointerWContainer empty(std::make_unique<typename Kind::Cut>());
    empty->GetCut()->ConvertToLineCuts();
    const auto* emptyLine = dynamic_cast<const CLineCut*>(empty->GetCut());
    ASSERT_NE(emptyLine, nullptr) << "an undefined cut becomes an empty line cut";
    EXPECT_EQ(emptyLine->GetSegmentCount(), 0);
    EXPECT_FALSE(emptyLine->IsClosed());
}

}  // namespace
