// CDAxisAlignedRect: the axis-aligned box of the plane geometry — cached bounds of outlines,
// the rubber-band box, the extents that alignment and sizing measure.
//
// Contract:
// - Coordinates in the unit of the points it was made from; y up, so the upper-left corner UL
//   holds the smallest x and the largest y, the lower-right corner LR the largest x and the
//   smallest y. Every setter stores the corners in this order ("ordered": UL.x ≤ LR.x and
//   UL.y ≥ LR.y), whatever order the caller's values come in.
// - Empty: the width or the height is within DBL_EPSILON of zero (a horizontal segment's box is
//   empty although it has a length).
// - Set or unset: a default box, and the box of no points, is unset — it stands for "no bounds
//   yet" and is neutral in unions. Every other box is set, degenerate ones included, so the box
//   of a horizontal segment or of a single point widens a union like any other.
// - Containment and intersection include the border; boxes that only touch intersect.
// A plain value type.
#pragma once

#include "geometry/point2d.h"

#include <memory>

class CADPoint2DPointers;
class CDDelta2D;
class CDPoint2DArray;

class CDAxisAlignedRect
{
  public:
    // Edge codes of GetEdge.
    static constexpr int EDGE_LEFT = 0;
    static constexpr int EDGE_RIGHT = 1;
    static constexpr int EDGE_TOP = 2;
    static constexpr int EDGE_BOTTOM = 3;

    // --- construction -------------------------------------------------------------------------
    // The unset box, both corners at the origin.
    CDAxisAlignedRect() = default;
    // Two opposite corners (x1, y1) and (x2, y2) in any order.
    CDAxisAlignedRect(double x1, double y1, double x2, double y2);
    // As SetFromCenter.
    CDAxisAlignedRect(const CDPoint2D& centre, double width, double height);
    // As SetFromCorners.
    CDAxisAlignedRect(const CDPoint2D& a, const CDPoint2D& b);
    // As SetFromPoints.
    explicit CDAxisAlignedRect(const CADPoint2DPointers& points);
    explicit CDAxisAlignedRect(const CDPoint2DArray& points);

    // UL = (cx − width/2, cy + height/2), LR = (cx + width/2, cy − height/2). A negative size is
    // a programming error and counts as 0; when both sizes are within DBL_EPSILON of 0 both
    // corners are the centre.
    void SetFromCenter(const CDPoint2D& centre, double width, double height);
    // The box of the two points, given in any order.
    void SetFromCorners(const CDPoint2D& a, const CDPoint2D& b);
    // The smallest and largest x and y over the points (null pointers are programming errors
    // and are skipped); no points give the unset box. Coordinates that are NaN are passed over.
    void SetFromPoints(const CADPoint2DPointers& points);
    void SetFromPoints(const CDPoint2DArray& points);

    void Copy(const CDAxisAlignedRect& other) { *this = other; }
    [[nodiscard]] std::unique_ptr<CDAxisAlignedRect> Clone() const;

    // --- measures -----------------------------------------------------------------------------
    [[nodiscard]] CDPoint2D GetCenter() const;
    [[nodiscard]] double GetWidth() const { return m_LR.x - m_UL.x; }
    [[nodiscard]] double GetHeight() const { return m_UL.y - m_LR.y; }
    void GetCorners(CDPoint2D& ul, CDPoint2D& lr) const;
    // EDGE_LEFT the smaller x, EDGE_RIGHT the larger x, EDGE_TOP the larger y, EDGE_BOTTOM the
    // smaller y; any other code is a programming error and gives 0.
    [[nodiscard]] double GetEdge(int code) const;

    // --- tests --------------------------------------------------------------------------------
    // Whether p lies inside or on the border.
    [[nodiscard]] bool Contains(const CDPoint2D& p) const;
    // Whether other lies wholly inside this box (a box contains itself).
    [[nodiscard]] bool Contains(const CDAxisAlignedRect& other) const;
    // Whether the boxes overlap or touch; a null other answers true.
    [[nodiscard]] bool Intersects(const CDAxisAlignedRect* other) const;
    // Width or height within DBL_EPSILON of zero.
    [[nodiscard]] bool IsEmpty() const;
    // False for the default box and the box of no points.
    [[nodiscard]] bool IsSet() const { return m_set; }
    // Both corners exactly equal and both boxes set, or both unset.
    [[nodiscard]] bool operator==(const CDAxisAlignedRect& other) const;

    // --- changes ------------------------------------------------------------------------------
    // Moves both corners.
    CDAxisAlignedRect& operator+=(const CDDelta2D& d);
    // Union in place: an unset other changes nothing, an unset box becomes a copy of other,
    // otherwise the smallest box holding both (degenerate boxes included).
    CDAxisAlignedRect& operator|=(const CDAxisAlignedRect& other);
    [[nodiscard]] CDAxisAlignedRect operator|(const CDAxisAlignedRect& other) const;

  private:
    // Debug check of the ordered invariant.
    void AssertOrdered() const;

    CDPoint2D m_UL;
    CDPoint2D m_LR;
    bool m_set = false;
};
