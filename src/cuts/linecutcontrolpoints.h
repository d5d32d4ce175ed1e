// LINE_CUT::CControlPointSet: the handles of one segment of a line cut as the line-cut editors
// show them — the segment's kind, its handle positions in part coordinates, their positions on
// the screen with the rectangles in which a click hits them, and which of them the user selected.
// CLineCut fills one set per segment (UpdateControlPointSets) and moves one point of a set while
// keeping the contour joined and smooth joints smooth (MoveControlPoint).
//
// Contract:
// - Point order within a set: 0 and 1 are the anchors (a line's or an arc's start and end, a
//   spline's first and fourth control points); 2 is an arc's apex or a spline's start handle
//   (second control point); 3 a spline's end handle (third control point). Count is 2 for a
//   line, 3 for an arc, 4 for a spline, and 2 for every kind in an anchor-only set.
// - Type is the segment type number of CLineCut: SEGMENT_LINE, SEGMENT_ARC, SEGMENT_SMOOTH_SPLINE
//   (both smooth flags set) or SEGMENT_SHARP_SPLINE.
// - Screen positions are device pixels (x to the right, y down) that the editor writes after
//   mapping the positions; a set never converts coordinates itself. Hit rectangles are squares of
//   the hit size centred on the screen point (right and bottom edges excluded); handles are
//   drawn as squares of the draw size. Both sizes follow the height of the screen the program
//   shows on (the application services' GetScreenHeight): 15 and 8 pixels above 600 pixels, 11
//   and 6 otherwise.
// - An index above MAX_POINTS - 1 is a programming error.
// User-interface thread only.
#pragma once

#include "core/canvas.h"
#include "geometry/point2d.h"

#include <array>
#include <vector>

namespace LINE_CUT {

// A device-pixel rectangle; right and bottom lie outside it.
struct CScreenRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    [[nodiscard]] bool Contains(const CCanvasPoint& p) const
    {
        return p.x >= left && p.x < right && p.y >= top && p.y < bottom;
    }
    friend bool operator==(const CScreenRect&, const CScreenRect&) = default;
};

// The picture a handle is drawn with.
enum class EHandleImage : int
{
    Anchor = 0,
    Handle = 1,
    Selected = 2,
};

class CControlPointSet
{
  public:
    static constexpr int MAX_POINTS = 10;
    // Screens up to this height get the small handles.
    static constexpr int SMALL_SCREEN_HEIGHT = 600;

    // Type 0, count 0, segment index 0; every flag, screen point and rectangle zero.
    CControlPointSet() = default;

    [[nodiscard]] static int GetDrawSize();
    [[nodiscard]] static int GetHitSize();

    [[nodiscard]] int GetType() const { return m_type; }
    void SetType(int type) { m_type = type; }
    [[nodiscard]] int GetCount() const { return m_count; }
    void SetCount(int count);
    [[nodiscard]] int GetSegmentIndex() const { return m_segmentIndex; }
    void SetSegmentIndex(int index) { m_segmentIndex = index; }

    [[nodiscard]] unsigned GetPointFlags(int index) const;
    void SetPointFlags(int index, unsigned value);
    void ClearPointFlags();
    // Whether any point in use is selected.
    [[nodiscard]] bool HasSelectedPoint() const;
    // The highest-numbered selected point in use, or -1.
    [[nodiscard]] int GetLastSelectedPoint() const;

    [[nodiscard]] std::array<CDPoint2D, MAX_POINTS>& GetPositions() { return m_positions; }
    [[nodiscard]] const std::array<CDPoint2D, MAX_POINTS>& GetPositions() const
    {
        return m_positions;
    }

    [[nodiscard]] CCanvasPoint GetScreenPoint(int index) const;
    // Stores the screen position and makes the hit rectangle the hit-size square around it.
    void SetScreenPoint(const CCanvasPoint& point, int index);
    // The rectangle the handle is drawn in: the draw-size square around the screen point.
    [[nodiscard]] CScreenRect GetPointRect(int index) const;
    [[nodiscard]] bool HitTestPoint(const CCanvasPoint& point, int index) const;
    // The hit point searching from the last point in use down to point 0 (point 1 with
    // skipFirst), so the higher index wins where rectangles overlap; -1 when none is hit.
    [[nodiscard]] int HitTest(const CCanvasPoint& point, bool skipFirst) const;
    // The picture of a point: Selected when its flag is set, else Anchor for points 0 and 1 and
    // Handle for the others.
    [[nodiscard]] EHandleImage GetPointImage(int index) const;

  private:
    int m_type = 0;
    int m_count = 0;
    std::array<CScreenRect, MAX_POINTS> m_hitRects{};
    std::array<CCanvasPoint, MAX_POINTS> m_screenPoints{};
    std::array<unsigned, MAX_POINTS> m_flags{};
    std::array<CDPoint2D, MAX_POINTS> m_positions{};
    int m_segmentIndex = 0;
};

// One set per segment in contour order.
using CControlPointSetList = std::vector<CControlPointSet>;

}  // namespace LINE_CUT
