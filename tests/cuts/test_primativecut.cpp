/*
 * Checks the control-point handles of a cut and the behaviour that shapes get from their common
 * base class. The handle tests work on plain values: a position and a hit size give a screen
 * square, and type and selection are set and read back. The shape tests use a test box cut, which
 * is laid out from two points, reshaped through a handle it hands out, and then cleared.
 */
#include "cuts/primativecut.h"
#include "cuts/testcutkinds.h"

#include <gtest/gtest.h>

namespace {

using PRIMATIVE_CUT::CControlPoint;
using PRIMATIVE_CUT::CScreenRect;

TEST(ControlPoint, TheHitSquareIsCentredOnTheScreenPoint)
{
    // The hit size steps up just above a screen height of 600: at 601 the square reaches 4 pixels
    // each way, at 600 it reaches 3, so x = 100 gives 97 to 103.
    const struct
    {
        int screenHeight;
        CCanvasPoint at;
        CScreenRect expected;
    } cases[] = {
        {768, {100, 50}, {96, 46, 104, 54}},
        {601, {0, 0}, {-4, -4, 4, 4}},
        {600, {100, 50}, {97, 47, 103, 53}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        CControlPoint handle;
        handle.SetScreenPosition(c.at, CControlPoint::HitSizeForScreenHeight(c.screenHeight));
        EXPECT_EQ(handle.GetScreenRect(), c.expected);
    }

    CControlPoint handle;
    handle.SetScreenPosition({100, 50}, CControlPoint::HIT_SIZE_LARGE);
    EXPECT_TRUE(handle.HitTest({96, 46})) << "left and top are inside";
    EXPECT_TRUE(handle.HitTest({103, 53}));
    EXPECT_FALSE(handle.HitTest({104, 54})) << "right and bottom are outside";
    EXPECT_FALSE(handle.HitTest({104, 50}));
    EXPECT_FALSE(handle.HitTest({100, 45}));
}

TEST(ControlPoint, TypeAndSelectionShareOneField)
{
    CControlPoint handle;
    EXPECT_EQ(handle.GetType(), CControlPoint::TYPE_PRIMARY);
    EXPECT_FALSE(handle.IsSelected());
    EXPECT_EQ(handle.GetIndex(), 0);

    handle.SetSelected(true);
    EXPECT_TRUE(handle.IsSelected());
    EXPECT_EQ(handle.GetType(), CControlPoint::TYPE_PRIMARY);

    handle.SetType(CControlPoint::TYPE_SECONDARY);
    EXPECT_EQ(handle.GetType(), CControlPoint::TYPE_SECONDARY);
    EXPECT_FALSE(handle.IsSelected()) << "setting the type unselects";

    // Unselecting has to bring back the secondary type, not the primary default, so the type must
    // survive selection inside the shared field.
    handle.SetSelected(true);
    handle.SetSelected(false);
    EXPECT_EQ(handle.GetType(), CControlPoint::TYPE_SECONDARY);
    EXPECT_FALSE(handle.IsSelected());

    // A debug build must die here with a message naming TYPE_PRIMARY; with NDEBUG defined the
    // macro just runs the call.
    EXPECT_DEBUG_DEATH(handle.SetType(7), "TYPE_PRIMARY");
}

TEST(PrimativeCut, SentinelCentresCountWithinTheTolerance)
{
    const double sentinel = CTestBoxCut::SENTINEL;
    EXPECT_TRUE(CPrimativeCut::IsSentinel(CDPoint2D(sentinel, sentinel), sentinel));
    // Off by 0.0006 on both axes is a distance of about 0.00085 and counts; 0.0008 on both, tested
    // below, is about 0.00113 and does not.
    EXPECT_TRUE(
        CPrimativeCut::IsSentinel(CDPoint2D(sentinel - 0.0006, sentinel + 0.0006), sentinel));
    EXPECT_FALSE(CPrimativeCut::IsSentinel(CDPoint2D(sentinel + 0.0011, sentinel), sentinel));
    EXPECT_FALSE(
        CPrimativeCut::IsSentinel(CDPoint2D(sentinel + 0.0008, sentinel - 0.0008), sentinel))
        << "the tolerance is a distance, not a per-axis limit";
    EXPECT_FALSE(CPrimativeCut::IsSentinel(CDPoint2D(), sentinel));
}

TEST(PrimativeCut, ShapesShareTheirFixedAnswers)
{
    const CTestBoxCut box;
    EXPECT_EQ(box.GetCapabilities(), 0x73);
    EXPECT_EQ(box.GetAllowedLocationTypes(), 7);
    EXPECT_TRUE(box.CanBeFilled());
    EXPECT_FALSE(box.IsDefined());
    EXPECT_FALSE(box.IsFilled());
}

TEST(PrimativeCut, ALaidOutShapeCanBeClearedAndReshapedThroughItsHandles)
{
    const CSharedPointerWContainer pointer(std::make_unique<CTestBoxCut>());
    CPrimativeCut& shape = BoxOf(pointer);

    EXPECT_TRUE(shape.SetTwoDefiningPoints(CDPoint2D(0.0, 0.0), CDPoint2D(4.0, 2.0)));
    EXPECT_EQ(shape.GetAxisAlignedRect(), CDAxisAlignedRect(0.0, 2.0, 4.0, 0.0));

    std::vector<CControlPoint> handles;
    shape.GetControlPoints(handles);
    ASSERT_EQ(handles.size(), 2U);
    // The centre (2, 1) stays put: the dragged corner (5, 3) lies 3 and 2 away from it, so the
    // opposite corner moves to (-1, -1).
    shape.MoveControlPoint(handles[1], CDPoint2D(5.0, 3.0));
    EXPECT_EQ(shape.GetAxisAlignedRect(), CDAxisAlignedRect(-1.0, 3.0, 5.0, -1.0))
        << "the move invalidated the outline";

    shape.ClearDefiningPoints();
    EXPECT_FALSE(shape.IsDefined());
    EXPECT_TRUE(shape.IsOutlineEmpty());
}

}  // namespace
