// Area boolean operations on polygons with holes: CBooleanOps combines two CPolygonObjectsArray
// operands into a third by subtraction, intersection or addition (union). The combined cut, the
// union of glyph contours, the sorting of imported drawings into outlines and holes and the offset
// of polygons with holes all go through it.
//
// Contract:
// - Coordinates in the part's length unit, y up. The work is done by the clipper on the integer
//   form of the polygons (CDPoint2DArray::CLIPPER_DECIMALS, repeated and closing points
//   dropped), so every result coordinate lies on the 10^-6 grid.
// - Operands are expected in the orientation convention (outline counter-clockwise, holes
//   clockwise): under the non-zero fill rule a hole only cuts its outline when it runs the other
//   way. Within one operand overlapping polygons merge, so an add with an empty second operand
//   turns overlapping contours into their union.
// - Results: one polygon per outer ring of the clipper's answer with the holes directly inside
//   it (an island inside a hole is a polygon of its own); outline counter-clockwise, holes
//   clockwise, every ring closed, no closing point repeated, Filled as the caller asks. Their
//   order is the clipper's.
// - Failure (a coordinate that is not finite or lies outside the clipper's range, or the clipper
//   failing of its own accord) leaves the result empty, as does an empty answer; no clipper
//   exception leaves these operations. Memory running out, even inside the clipper (which
//   catches it itself), throws std::bad_alloc, so that a false is never taken for want of
//   memory (core/memoryshortage.h).
// - Cost: an operand of many polygons whose boxes overlap (at least 64 polygons, meeting in at
//   least as many pairs as they number, every outline counter-clockwise and every hole
//   clockwise) is united in small batches of neighbours first, merged pairwise, and then
//   combined: no one pass of the clipper carries the edges of all its polygons at once, which
//   for thousands of overlapping circles would take minutes. For polygons whose holes lie inside
//   their outlines the area is the one a single pass gives, up to the grid's rounding of the
//   crossings; the points and the order of the result polygons may differ. Every other call is
//   one pass, as it always was.
// - Cost: a convex polygon without holes that lies apart from every other ring (no other ring
//   within a few grid units of its box, save rings round it that keep that far from it: a drill
//   hole in a sheet, a part alone) never enters the clipper. Whether it vanishes, stays a
//   polygon of its own or cuts a hole is worked out from the winding of the rings round it, and
//   it goes into the answer as the clipper would have put it, ring for ring and point for point;
//   only the order of the result polygons, and of the holes within one, may differ (those that
//   went round the clipper come last).
// Stateless: every call builds and discards its own clipper, so calls on different threads with
// different arrays are independent.
#pragma once

#include "geometry/polygonwithholes.h"

class CBooleanOps
{
  public:
    // Operation codes, as stored with a combined cut.
    static constexpr int OPERATION_SUBTRACT = 0;
    static constexpr int OPERATION_INTERSECTION = 1;
    static constexpr int OPERATION_ADD = 2;

    CBooleanOps() = default;
    CBooleanOps(const CBooleanOps&) = default;
    CBooleanOps& operator=(const CBooleanOps&) = default;
    virtual ~CBooleanOps() = default;

    // result = first (operation) second under the non-zero fill rule: OPERATION_SUBTRACT is
    // first minus second, OPERATION_INTERSECTION their common area, OPERATION_ADD their union.
    // Any other code is a programming error and runs as intersection. Every result polygon is
    // closed, with the Filled flag `filled` whatever the operands' flags. The result may be one
    // of the operands (it is replaced only once both have been read). False when the operands
    // could not be handed to the clipper or it failed of its own accord, with the result empty;
    // true otherwise, an empty result then meaning that nothing remains. Throws std::bad_alloc
    // when memory runs out.
    bool Execute(int operation, const CPolygonObjectsArray& first,
                 const CPolygonObjectsArray& second, CPolygonObjectsArray& result,
                 bool filled) const;
    // The same for operands the caller gives up: they are released once the clipper has read
    // them, before the result is built, so that an operation on thousands of polygons does not
    // hold its operands and its result at once (both are left empty).
    bool Execute(int operation, CPolygonObjectsArray&& first, CPolygonObjectsArray&& second,
                 CPolygonObjectsArray& result, bool filled) const;
};
