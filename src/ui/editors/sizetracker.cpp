/*
 * Draws a frame with handles around a pixel box, tells which part of it a point hits, and turns
 * the drag of a handle into scale factors about a fixed model point. CMyRectTracker derives a
 * handle mask from the capabilities, and drawing and hit-testing both go by it, so they agree on
 * which handles exist. CTrackerDrag settles the fixed corner, the aspect and the anchor at the
 * press. ComputeScale then limits the mouse point, fits it to the aspect and divides by the
 * starting size, keeping nothing between steps. The work is done in screen directions, and the
 * factors are swapped last for a quarter-turned display.
 */
#include "ui/editors/sizetracker.h"

#include "cuts/basecut.h"
#include "geometry/axisalignedrect.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cassert>
#include <cfloat>
#include <cmath>
#include <cstdlib>

namespace {

// The square that takes the press is smaller than the picture drawn over it: 8 pixels against 15,
// or 6 against 11 on a small screen.
constexpr int kLargeHandle = 8;
constexpr int kSmallHandle = 6;
constexpr int kLargePicture = 15;
constexpr int kSmallPicture = 11;
// The dragged side never comes nearer to the fixed one than this (pixels), so a drag neither
// mirrors the cuts nor makes a factor 0.
constexpr int kMinimumSide = 2;
// An aspect-kept corner never reaches farther than the view's whole drawing area (pixels).
constexpr double kMaxReach = 1 << 24;

// The cursors of the tracker (resource numbers).
constexpr int kArrowCursor = 2509;
constexpr int kHoverDiagonalDown = 2727;
constexpr int kHoverDiagonalUp = 2510;
constexpr int kHoverVertical = 2725;
constexpr int kHoverHorizontal = 2633;
constexpr int kHoverMove = 2625;
constexpr int kDragDiagonalDown = 2728;
constexpr int kDragDiagonalUp = 2511;
constexpr int kDragVertical = 2726;
constexpr int kDragHorizontal = 2634;

// Which end of the cuts' box stays in place along one axis.
enum class EEnd
{
    // Ends are meant by model coordinate: Min along y is the model's lower end, whichever side of
    // the screen shows it.
    Min,
    Centre,
    Max,
};
struct CAnchorEnds
{
    EEnd x;
    EEnd y;
};
using CAnchorRow = std::array<CAnchorEnds, 8>;

// The model point the screen shows at the fixed corner or edge, per handle, for each display
// rotation: turning the display moves the model's ends to other screen corners.
constexpr CAnchorRow kNormalAnchors = {{{EEnd::Max, EEnd::Min},
                                        {EEnd::Min, EEnd::Min},
                                        {EEnd::Min, EEnd::Max},
                                        {EEnd::Max, EEnd::Max},
                                        {EEnd::Centre, EEnd::Min},
                                        {EEnd::Min, EEnd::Centre},
                                        {EEnd::Centre, EEnd::Max},
                                        {EEnd::Max, EEnd::Centre}}};
// Every row lists the handles in the same order, because the handle's code is the index. Dragging
// the top left handle holds the lower right screen corner, which shows the model's lower right
// normally but its upper right when turned clockwise, hence Max, Max here.
constexpr CAnchorRow kClockwiseAnchors = {{{EEnd::Max, EEnd::Max},
                                           {EEnd::Max, EEnd::Min},
                                           {EEnd::Min, EEnd::Min},
                                           {EEnd::Min, EEnd::Max},
                                           {EEnd::Max, EEnd::Centre},
                                           {EEnd::Centre, EEnd::Min},
                                           {EEnd::Min, EEnd::Centre},
                                           {EEnd::Centre, EEnd::Max}}};
// This is the clockwise row with Min and Max exchanged along both axes and the centres kept.
constexpr CAnchorRow kCounterClockwiseAnchors = {{{EEnd::Min, EEnd::Min},
                                                  {EEnd::Min, EEnd::Max},
                                                  {EEnd::Max, EEnd::Max},
                                                  {EEnd::Max, EEnd::Min},
                                                  {EEnd::Min, EEnd::Centre},
                                                  {EEnd::Centre, EEnd::Max},
                                                  {EEnd::Max, EEnd::Centre},
                                                  {EEnd::Centre, EEnd::Min}}};
// This is the normal row with Min and Max exchanged along both axes, which makes a cross-check
// when an entry changes.
constexpr CAnchorRow kHalfTurnAnchors = {{{EEnd::Min, EEnd::Max},
                                          {EEnd::Max, EEnd::Max},
                                          {EEnd::Max, EEnd::Min},
                                          {EEnd::Min, EEnd::Min},
                                          {EEnd::Centre, EEnd::Max},
                                          {EEnd::Max, EEnd::Centre},
                                          {EEnd::Centre, EEnd::Min},
                                          {EEnd::Min, EEnd::Centre}}};

const CAnchorRow& AnchorRow(EDisplayRotation rotation)
{
    switch (rotation) {
    case EDisplayRotation::Clockwise90:
        return kClockwiseAnchors;
    case EDisplayRotation::CounterClockwise90:
        return kCounterClockwiseAnchors;
    case EDisplayRotation::Rotate180:
        return kHalfTurnAnchors;
    case EDisplayRotation::Normal:
        break;
    }
    // Shared by Normal and by a value outside the enumeration, so the function cannot end without
    // a row.
    return kNormalAnchors;
}

double EndValue(EEnd end, double min, double max)
{
    switch (end) {
    case EEnd::Min:
        return min;
    case EEnd::Max:
        return max;
    case EEnd::Centre:
        break;
    }
    // Centre of the two ends: for 2 and 10 it gives 6.
    return (min + max) / 2.0;
}

bool IsQuarterTurn(EDisplayRotation rotation)
{
    return rotation == EDisplayRotation::Clockwise90 ||
           rotation == EDisplayRotation::CounterClockwise90;
}

int ToPixel(double value)
{
    // Limited before the cast, because converting a double that does not fit into an int is
    // undefined in C++. A nearly flat box can give such lengths when KeepAspect divides by its
    // tiny ratio. The fraction is dropped towards 0, so 49.83 becomes 49.
    return static_cast<int>(std::clamp(std::trunc(value), -kMaxReach, kMaxReach));
}

}  // namespace

bool CClientBox::Holds(QPoint point) const
{
    // The right and bottom edges lie outside: a square from 0 to 8 holds the pixels 0 to 7, and
    // one without size holds no point.
    return point.x() >= left && point.x() < right && point.y() >= top && point.y() < bottom;
}

// ---------------------------------------------------------------------------------------------
// CMyRectTracker

CMyRectTracker::CMyRectTracker(int screenHeight)
    : m_handleSize(screenHeight < kSmallScreenHeight ? kSmallHandle : kLargeHandle),
      m_pictureSize(screenHeight > kSmallScreenHeight ? kLargePicture : kSmallPicture)
{}

unsigned CMyRectTracker::GetHandleMask() const
{
    unsigned mask = 0;
    // Bit n stands for the handle with code n. 0x0F sets bits 0 to 3 for the corners, 0x50 sets
    // bits 4 and 6 for top and bottom, and 0xA0 sets bits 5 and 7 for right and left.
    if ((m_capabilities & CBaseCut::CAPABILITY_SCALE_UNIFORM) != 0) mask |= 0x0FU;
    if ((m_capabilities & CBaseCut::CAPABILITY_STRAIGHT_LINES) != 0) mask |= 0x50U;
    if ((m_capabilities & CBaseCut::CAPABILITY_SCALE_ONE_AXIS) != 0) mask |= 0xA0U;
    return mask;
}

bool CMyRectTracker::HasHandle(ETrackerHit hit) const
{
    const int code = static_cast<int>(hit);
    // The range is tested before the shift, since shifting by a negative count is undefined.
    return code >= 0 && code < 8 && (GetHandleMask() & (1U << code)) != 0;
}

CClientBox CMyRectTracker::Grown() const
{
    // One pixel more on each side, so even a box without width or height has an area that can be
    // hit and dragged.
    return {m_box.left - 1, m_box.top - 1, m_box.right + 1, m_box.bottom + 1};
}

int CMyRectTracker::UsedHandleSize() const
{
    const int smaller = std::min(std::abs(m_box.Width()), std::abs(m_box.Height()));
    // Small boxes get smaller handles, so that two of them fit along a side: with a size of 8 and
    // a shorter side of 10, 16 exceeds 10 and the size becomes 5. A side of 0 or 1 gives size 0;
    // no handle can then be hit, and the frame only moves.
    return m_handleSize * 2 > smaller ? smaller / 2 : m_handleSize;
}

CClientBox CMyRectTracker::GetHandleRect(ETrackerHit hit) const
{
    const CClientBox grown = Grown();
    const int size = UsedHandleSize();
    // Centres the square along the side: a grown width of 102 and a size of 8 leave 94, so the
    // square starts 47 pixels from the left.
    const int middleX = grown.left + (grown.Width() - size) / 2;
    const int middleY = grown.top + (grown.Height() - size) / 2;
    const int farX = grown.right - size;
    const int farY = grown.bottom - size;
    QPoint at;
    switch (hit) {
    case ETrackerHit::TopLeft:
        at = {grown.left, grown.top};
        break;
    case ETrackerHit::TopRight:
        at = {farX, grown.top};
        break;
    case ETrackerHit::BottomRight:
        at = {farX, farY};
        break;
    case ETrackerHit::BottomLeft:
        at = {grown.left, farY};
        break;
    case ETrackerHit::Top:
        at = {middleX, grown.top};
        break;
    case ETrackerHit::Right:
        at = {farX, middleY};
        break;
    case ETrackerHit::Bottom:
        at = {middleX, farY};
        break;
    case ETrackerHit::Left:
        at = {grown.left, middleY};
        break;
    case ETrackerHit::Nothing:
    case ETrackerHit::Middle:
        assert(false && "not a handle");
        return {};
    }
    return {at.x(), at.y(), at.x() + size, at.y() + size};
}

ETrackerHit CMyRectTracker::HitTest(QPoint point) const
{
    // The squares lie inside the grown box, so a point outside it cannot be on a handle.
    if (!Grown().Holds(point)) return ETrackerHit::Nothing;
    // The first match wins, so the order of the codes decides where squares overlap, corners
    // before sides.
    for (int code = 0; code < 8; ++code) {
        const auto hit = static_cast<ETrackerHit>(code);
        if (HasHandle(hit) && GetHandleRect(hit).Holds(point)) return hit;
    }
    // Handles that the capabilities rule out are skipped above, so a press in their place moves
    // the cuts instead.
    return ETrackerHit::Middle;
}

void CMyRectTracker::Draw(QPainter& painter) const
{
    painter.save();
    // Without antialiasing the one-pixel lines stay sharp black and do not blur over two pixels.
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(Qt::black, 0.0));
    painter.setBrush(Qt::NoBrush);
    const CClientBox grown = Grown();
    painter.drawRect(grown.left, grown.top, grown.Width(), grown.Height());
    // The handle picture: a white square in a black frame, centred on the handle's square.
    painter.setBrush(Qt::white);
    const int s = m_pictureSize;
    for (int code = 0; code < 8; ++code) {
        const auto hit = static_cast<ETrackerHit>(code);
        if (!HasHandle(hit)) continue;
        const CClientBox square = GetHandleRect(hit);
        const int centreX = (square.left + square.right) / 2;
        const int centreY = (square.top + square.bottom) / 2;
        // An outlined rectangle covers one pixel more than its width, hence s - 1: with s 15 it
        // runs from 7 left of the centre to 7 right of it, which is 15 pixels.
        painter.drawRect(centreX - s / 2, centreY - s / 2, s - 1, s - 1);
    }
    painter.restore();
}

// Goes by the handle's place on the screen and not by the model, so the display rotation plays no
// part. Opposite handles share one cursor.
int TrackerHoverCursorId(ETrackerHit hit)
{
    switch (hit) {
    case ETrackerHit::TopLeft:
    case ETrackerHit::BottomRight:
        return kHoverDiagonalDown;
    case ETrackerHit::TopRight:
    case ETrackerHit::BottomLeft:
        return kHoverDiagonalUp;
    case ETrackerHit::Top:
    case ETrackerHit::Bottom:
        return kHoverVertical;
    case ETrackerHit::Right:
    case ETrackerHit::Left:
        return kHoverHorizontal;
    case ETrackerHit::Middle:
        return kHoverMove;
    case ETrackerHit::Nothing:
        break;
    }
    return kArrowCursor;
}

// ---------------------------------------------------------------------------------------------
// CTrackerDrag

CTrackerDrag::CTrackerDrag(ETrackerHit hit, const CClientBox& box, const CDAxisAlignedRect& bounds,
                           EDisplayRotation rotation)
    : m_turnedQuarter(IsQuarterTurn(rotation)),
      m_startWidth(box.Width()),
      m_startHeight(box.Height())
{
    const int code = static_cast<int>(hit);
    assert(code >= 0 && code < 8 && "a resize starts on a handle");
    // The aspect is kept as screen height over screen width. With the display turned by a quarter,
    // the model's width stands upright on the screen, so the quotient is inverted. A divisor of
    // practically 0 gives 1 instead of an infinite ratio.
    const double width = bounds.GetWidth();
    const double height = bounds.GetHeight();
    if (m_turnedQuarter)
        m_aspect = std::abs(height) <= DBL_EPSILON ? 1.0 : width / height;
    else
        m_aspect = std::abs(width) <= DBL_EPSILON ? 1.0 : height / width;

    switch (hit) {
    case ETrackerHit::TopLeft:
        // Corners set m_keepAspect, which leads to one factor for both directions. The two side
        // flags not set here mean that the dragged corner lies left of the fixed one and above it.
        m_keepAspect = true;
        m_fixedCorner = {box.right, box.bottom};
        m_cursorId = kDragDiagonalDown;
        break;
    case ETrackerHit::TopRight:
        m_keepAspect = m_rightOfFixed = true;
        m_fixedCorner = {box.left, box.bottom};
        m_cursorId = kDragDiagonalUp;
        break;
    case ETrackerHit::BottomRight:
        m_keepAspect = m_rightOfFixed = m_belowFixed = true;
        m_fixedCorner = {box.left, box.top};
        m_cursorId = kDragDiagonalDown;
        break;
    case ETrackerHit::BottomLeft:
        m_keepAspect = m_belowFixed = true;
        m_fixedCorner = {box.right, box.top};
        m_cursorId = kDragDiagonalUp;
        break;
    case ETrackerHit::Top:
        m_keepX = true;
        m_fixedCorner = {box.right, box.bottom};
        // A side handle leaves the other direction alone: x is pinned to the left edge while the
        // fixed corner holds the right one, so the width stays as it was and its factor is exactly
        // 1.
        m_fixedExtent.setX(box.left);
        m_cursorId = kDragVertical;
        break;
    case ETrackerHit::Right:
        m_rightOfFixed = m_keepY = true;
        m_fixedCorner = {box.left, box.top};
        m_fixedExtent.setY(box.bottom);
        m_cursorId = kDragHorizontal;
        break;
    case ETrackerHit::Bottom:
        m_belowFixed = m_keepX = true;
        m_fixedCorner = {box.left, box.top};
        m_fixedExtent.setX(box.right);
        m_cursorId = kDragVertical;
        break;
    case ETrackerHit::Left:
        m_keepY = true;
        m_fixedCorner = {box.right, box.bottom};
        m_fixedExtent.setY(box.top);
        m_cursorId = kDragHorizontal;
        break;
    case ETrackerHit::Nothing:
    case ETrackerHit::Middle:
        // Leaves before the anchor table is indexed, as these values have no row in it when
        // assertions are off.
        return;
    }
    CDPoint2D ul;
    CDPoint2D lr;
    bounds.GetCorners(ul, lr);
    const CAnchorEnds ends = AnchorRow(rotation)[static_cast<std::size_t>(code)];
    // The y ends are passed as lr.y and then ul.y, because the lower right corner has the smaller
    // y in the model.
    m_anchor = CDPoint2D(EndValue(ends.x, ul.x, lr.x), EndValue(ends.y, lr.y, ul.y));
}

QPoint CTrackerDrag::Constrain(QPoint point) const
{
    // Stops the dragged side short of the fixed one, on its own side. For the top left handle with
    // the fixed corner at (110, 110), a mouse at (200, 50) has crossed over in x and becomes (108,
    // 50).
    int x = point.x();
    int y = point.y();
    if (m_keepX)
        x = m_fixedExtent.x();
    else
        x = m_rightOfFixed ? std::max(x, m_fixedCorner.x() + kMinimumSide)
                           : std::min(x, m_fixedCorner.x() - kMinimumSide);
    if (m_keepY)
        y = m_fixedExtent.y();
    else
        y = m_belowFixed ? std::max(y, m_fixedCorner.y() + kMinimumSide)
                         : std::min(y, m_fixedCorner.y() - kMinimumSide);
    return {x, y};
}

QPoint CTrackerDrag::KeepAspect(QPoint point) const
{
    const double dx = point.x() - m_fixedCorner.x();
    const double dy = point.y() - m_fixedCorner.y();
    // ComputeScale comes here only for corners, where Constrain has left at least 2 pixels each
    // way, so dx is not 0 on that path.
    const double r = dx == 0.0 ? 1.0 : std::abs(dy / dx);
    // A box without height or width has no ratio to keep.
    if (!std::isfinite(m_aspect) || m_aspect <= 0.0 || !std::isfinite(r) || r <= 0.0) return point;
    // Too steep for the aspect: y stays and x is moved out. With an aspect of 0.5 and the fixed
    // corner at (0, 0), the point (100, 80) has a ratio of 0.8 and becomes (160, 80).
    if (m_aspect < r) return {m_fixedCorner.x() + ToPixel(dx * r / m_aspect), point.y()};
    // Otherwise x stays and y is moved out: with the same aspect, (100, 20) becomes (100, 50).
    // Either way the lagging side grows, so the box reaches at least as far as the mouse.
    return {point.x(), m_fixedCorner.y() + ToPixel(dy * m_aspect / r)};
}

CDScale2D CTrackerDrag::ComputeScale(QPoint point) const
{
    // The order matters: KeepAspect trusts that the point is on the right side of the fixed
    // corner, which Constrain has just made sure of.
    QPoint reached = Constrain(point);
    if (m_keepAspect) reached = KeepAspect(reached);
    const double width = std::abs(reached.x() - m_fixedCorner.x());
    const double height = std::abs(reached.y() - m_fixedCorner.y());
    const bool hasWidth = m_startWidth != 0;
    const bool hasHeight = m_startHeight != 0;
    // A box of no pixels in one direction has nothing to divide by, so that direction starts from
    // 1.
    double sx = hasWidth ? width / std::abs(m_startWidth) : 1.0;
    double sy = hasHeight ? height / std::abs(m_startHeight) : 1.0;
    if (m_keepAspect) {
        // Uniform scaling follows the side that has an extent; a box flat in one direction
        // scales by the other alone.
        double both = 1.0;
        // The larger factor is the one less hurt by dropped fractions: from 100 by 33 pixels, a
        // drag to 151 wide gives a height of 49, so 1.51 is taken and not 1.48.
        if (hasWidth && hasHeight)
            both = std::max(sx, sy);
        else if (hasWidth)
            both = sx;
        else if (hasHeight)
            both = sy;
        sx = sy = both;
    }
    // Turned by a quarter, the screen's x runs along the model's y.
    if (m_turnedQuarter) std::swap(sx, sy);
    // These are factors along the model's axes, x first, as ScaleMatrix2D and the resize command
    // take them.
    return {sx, sy};
}
