// The size and move editor's tracker: CMyRectTracker, the frame drawn around the cuts' common
// box with the handles the cuts allow, and CTrackerDrag, what a press on one of its handles fixes
// and how the mouse then gives the scale factors.
//
// Contract:
// - Client pixels, x right, y down. A CClientBox is given by its corner pixels; its width is
//   right - left and its height bottom - top (a box of one pixel has width 0).
// - Handles lie inside the tracker's box grown by 1 pixel: a square of the handle size in each
//   corner and one centred on each side, touching it from inside. When twice the handle size
//   exceeds the box's smaller side, the squares shrink to half that side.
// - Hit test: ETrackerHit::Nothing outside the grown box, else the first handle in code order
//   (corners, then sides) whose square holds the point among those the capabilities allow, else
//   ETrackerHit::Middle. A handle the capabilities do not allow is neither drawn nor hit.
// - Handle squares are 8 pixels, 6 on screens less than 600 pixels high; the handle picture is
//   15 pixels on screens more than 600 pixels high, else 11.
// - The scale factors of a resize drag are never 0, negative or not finite: the dragged side
//   stays 2 pixels away from the fixed side, and the aspect rule is skipped where the box has no
//   extent to keep a ratio of.
#pragma once

#include "geometry/point2d.h"
#include "geometry/transforms.h"
#include "ui/base/displayrotation.h"

#include <QPoint>

class CDAxisAlignedRect;
class QPainter;

// Where a press on the tracker falls; the corners and sides in the order the hit test tries them.
enum class ETrackerHit : int
{
    Nothing = -1,
    TopLeft = 0,
    TopRight = 1,
    BottomRight = 2,
    BottomLeft = 3,
    Top = 4,
    Right = 5,
    Bottom = 6,
    Left = 7,
    Middle = 8,
};

struct CClientBox
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;

    [[nodiscard]] int Width() const { return right - left; }
    [[nodiscard]] int Height() const { return bottom - top; }
    // Holds the point: left and top included, right and bottom excluded.
    [[nodiscard]] bool Holds(QPoint point) const;
    friend bool operator==(const CClientBox&, const CClientBox&) = default;
};

class CMyRectTracker
{
  public:
    // Screens lower than this (pixels) get the small handle squares.
    static constexpr int kSmallScreenHeight = 600;

    explicit CMyRectTracker(int screenHeight);

    void SetRect(const CClientBox& box) { m_box = box; }
    [[nodiscard]] const CClientBox& GetRect() const { return m_box; }
    // The AND of the edited cuts' capability words (CBaseCut::CAPABILITY_...).
    void SetCapabilities(int capabilities) { m_capabilities = capabilities; }
    // The handles that exist, one bit per hit code: the corners with uniform scaling, top and
    // bottom with vertical stretching, left and right with horizontal stretching.
    [[nodiscard]] unsigned GetHandleMask() const;
    [[nodiscard]] bool HasHandle(ETrackerHit hit) const;
    [[nodiscard]] int GetHandleSize() const { return m_handleSize; }
    [[nodiscard]] int GetPictureSize() const { return m_pictureSize; }
    // The square of a handle (corner or side) as it is drawn and hit.
    [[nodiscard]] CClientBox GetHandleRect(ETrackerHit hit) const;
    [[nodiscard]] ETrackerHit HitTest(QPoint point) const;
    // The frame, one pixel outside the box, and the pictures of the handles that exist.
    void Draw(QPainter& painter) const;

  private:
    // The box grown by the frame's pixel.
    [[nodiscard]] CClientBox Grown() const;
    // The handle size after the shrinking rule.
    [[nodiscard]] int UsedHandleSize() const;

    CClientBox m_box;
    int m_capabilities = 0;
    int m_handleSize;
    int m_pictureSize;
};

// A resize drag from a handle: what stays in place and how the mouse gives the factors.
class CTrackerDrag
{
  public:
    // The drag from hit (a handle, not Middle) of the tracker box at its press; bounds is the
    // cuts' common box in model coordinates, rotation the display's.
    CTrackerDrag(ETrackerHit hit, const CClientBox& box, const CDAxisAlignedRect& bounds,
                 EDisplayRotation rotation);

    // The scale factors along model x and y for the mouse at point.
    [[nodiscard]] CDScale2D ComputeScale(QPoint point) const;
    // The model point that stays in place.
    [[nodiscard]] const CDPoint2D& GetAnchor() const { return m_anchor; }
    // The cursor resource shown while dragging.
    [[nodiscard]] int GetCursorId() const { return m_cursorId; }

  private:
    // The mouse held on the side of the fixed corner the dragged side lies on, or fixed.
    [[nodiscard]] QPoint Constrain(QPoint point) const;
    // The aspect rule: the box keeps its ratio and reaches the mouse in the direction it moved
    // more.
    [[nodiscard]] QPoint KeepAspect(QPoint point) const;

    bool m_rightOfFixed = false;
    bool m_belowFixed = false;
    bool m_keepX = false;
    bool m_keepY = false;
    bool m_keepAspect = false;
    bool m_turnedQuarter = false;
    QPoint m_fixedCorner;
    QPoint m_fixedExtent;
    int m_startWidth = 0;
    int m_startHeight = 0;
    double m_aspect = 1.0;
    CDPoint2D m_anchor;
    int m_cursorId = 0;
};

// The cursor over the tracker when nothing is dragged.
[[nodiscard]] int TrackerHoverCursorId(ETrackerHit hit);
