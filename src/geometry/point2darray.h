// Point arrays: CDPoint2DArray, the vertex list of every polyline and polygon, and
// CADPoint2DPointers, an array of pointers to points that somebody else owns.
//
// Contract:
// - Coordinates are doubles in the part's length unit, y up. A closed polygon is normally stored
//   without repeating its first point at the end; each operation says how it treats a closing
//   duplicate. "Within t" is CDPoint2D::IsNear: squared distance at most t².
// - Booleans, offsets and the simple split run on integer polygons: every coordinate times
//   10^CLIPPER_DECIMALS, rounded to the nearest integer (halves away from zero); a coordinate
//   that is not finite or too large for that form makes them fail.
// - Grid snapping is two steps: ScaleUp (to grid units, truncated toward zero) and ScaleDown.
// - decimals must be 1 to 15 for ScaleUp and ScaleDown (programming error otherwise; the
//   computation still runs with the value given).
// Arrays are values used by one thread at a time; no operation keeps state between calls.
#pragma once

#include "core/arrayex.h"
#include "core/canceltoken.h"
#include "geometry/point2d.h"

#include <vector>

class CDDelta2D;
class CMatrix3DSlow;

class CDPoint2DArray : public CArrayEx<CDPoint2D>
{
  public:
    // The number of decimals of the integer polygons handed to the clipper: one micro-unit.
    static constexpr int CLIPPER_DECIMALS = 6;

    using CArrayEx<CDPoint2D>::CArrayEx;
    CDPoint2DArray() = default;
    // A copy of any vector of points.
    explicit CDPoint2DArray(const std::vector<CDPoint2D>& points)
        : CArrayEx<CDPoint2D>(points.begin(), points.end())
    {}

    // --- grid snapping ------------------------------------------------------------------------
    // Coordinates times 10^decimals, truncated toward zero, kept as doubles in grid units. With
    // dropRepeats a scaled point within 0.1 of the last kept one is dropped; with
    // dropClosingPoint a last point within 0.1 of the first is dropped (when more than one
    // remains). The bounds of the array are expected to be under 10000 wide and high.
    void ScaleUp(bool dropRepeats, bool dropClosingPoint, int decimals);
    // Coordinates times 10^-decimals.
    void ScaleDown(int decimals);

    // --- clean-up and placement ---------------------------------------------------------------
    // Keeps the first point and then each point farther than tolerance from the last kept one;
    // with closed and more than one point kept, drops the last point when it lies within
    // tolerance of the first.
    void RemoveClosePoints(double tolerance, bool closed);
    // Reverses the order in place.
    CDPoint2DArray& Reverse();
    void Translate(const CDDelta2D& delta);
    // Every point through m (in place, order kept).
    void Transform(const CMatrix3DSlow& m);

    // --- offsets and the simple split (contract in geometry/polylineoffset.h) -----------------
    // The raw offset ring of this closed polygon, round joins at outer corners, possibly
    // crossing itself; orientation 1 counter-clockwise, 0 clockwise, 2 computed.
    bool OffsetRaw(CDPoint2DArray& out, double distance, bool left, double tolerance,
                   int orientation, CCancelToken cancel = {}) const;
    // The offset of this simple closed polygon with its loops removed; true when out holds a
    // ring.
    bool OffsetPolygon(std::vector<CDPoint2DArray>& out, double distance, bool left,
                       double tolerance, CCancelToken cancel = {}) const;
    // The one-sided offset of this open polyline as an open chain, with the loops that separate
    // from it as closed contours.
    bool OffsetPolyline(CDPoint2DArray& out, std::vector<CDPoint2DArray>& sameContours,
                        std::vector<CDPoint2DArray>& otherContours, double distance, bool right,
                        double tolerance) const;
    // This closed polygon as simple polygons; true only when it had to be split into several.
    bool SplitIntoSimplePolygons(std::vector<CDPoint2DArray>& out, bool forceOrientation,
                                 int orientation) const;
};

// Pointers to points owned elsewhere; the points must outlive every call that reads them. The
// array never owns what it points to.
class CADPoint2DPointers : public std::vector<CDPoint2D*>
{
  public:
    using std::vector<CDPoint2D*>::vector;

    // Moves the pointed-to points through m in place, in one batch; a null pointer is a
    // programming error and is skipped.
    void Transform(const CMatrix3DSlow& m);
};

// The orientation of the points taken as a closed polygon, by the sign of the shoelace sum (no
// tolerance): 1 counter-clockwise (positive area), 0 clockwise, 2 for fewer than 3 points, a
// zero area, or an area so near zero that rounding decides its sign (the sums taken in the two
// orders disagree). The reversed points always give the other orientation, or 2 again.
[[nodiscard]] int GetSequenceWinding(const CDPoint2DArray& points);
