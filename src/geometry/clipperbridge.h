// The one place where geometry meets polyclipping: the clipper's integer polygons, their
// conversion to and from point arrays and polygons with holes, and the clipper run behind the
// booleans and offsets. Private to the .cpp files of geometry (the layer check refuses it
// anywhere else in src), so no other folder depends on the clipper; tests and benchmarks include
// it to check the conversion and to compare with direct clipper calls.
//
// Contract:
// - Integer polygons (ClipperLib::Path, 64-bit coordinates): each coordinate times
//   10^decimals, halves rounded away from zero; back by multiplying with 10^-decimals.
//   CDPoint2DArray::CLIPPER_DECIMALS (6) is the scale the system uses. A coordinate that is not
//   finite, or whose scaled value lies outside the clipper's range (±ClipperLib::hiRange), makes
//   the conversion fail, so such a value never reaches the clipper (which would throw).
// - decimals must be 1 to 15 for FromClipperPolygon and a scaling FromClipper (programming error
//   otherwise; the computation still runs with the value given).
// - No clipper exception leaves these functions; std::bad_alloc does, where memory runs out.
// Stateless: every call works on its arguments only.
#pragma once

#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

#include <polyclipping/clipper.hpp>

#include <vector>

// One outer ring of a clipper result with the holes directly inside it, in integer units.
struct CClipperExPolygon
{
    ClipperLib::Path outer;
    ClipperLib::Paths holes;
};
using CClipperExPolygons = std::vector<CClipperExPolygon>;

// --- point arrays ----------------------------------------------------------------------------
// The integer polygon of points; out is cleared first and stays empty for an empty array. With
// dropRepeats a point is left out when its integer coordinates equal those of the last point put
// out; with dropClosingPoint a last integer point equal to the first is removed (when more than
// one was put out). False, with out empty, when a coordinate is not finite or its scaled value
// lies outside the clipper's range.
[[nodiscard]] bool ToClipperPolygon(const CDPoint2DArray& points, ClipperLib::Path& out,
                                    bool dropRepeats, bool dropClosingPoint, int decimals);
// Replaces points by those of poly times 10^-decimals.
void FromClipperPolygon(CDPoint2DArray& points, const ClipperLib::Path& poly, int decimals);

// --- polygons with holes ---------------------------------------------------------------------
// The outline to out.outer and hole i to out.holes[i]. False, with out cleared, when a
// coordinate cannot be converted.
[[nodiscard]] bool ToClipper(const CDPolygonWithHoles& polygon, CClipperExPolygon& out,
                             bool dropRepeats, bool dropClosingPoint, int decimals);
// One record per polygon, in order. False, with out cleared, when a coordinate cannot be
// converted.
[[nodiscard]] bool ToClipper(const CPolygonObjectsArray& polygons, CClipperExPolygons& out,
                             bool dropRepeats, bool dropClosingPoint, int decimals);
// Replaces polygons by one polygon per record, in order: points × 10^-decimals when scale is
// set (else taken as they are), every ring closed with Filled = filled, then holes turned
// clockwise and outlines counter-clockwise whatever the clipper gave. An empty input empties
// the array.
void FromClipper(CPolygonObjectsArray& polygons, const CClipperExPolygons& in, bool filled,
                 bool scale, int decimals);
// Replaces out by the records of a clipper result tree: every outer ring with its hole children
// is one record; an island inside a hole is an outer ring of its own and becomes a further
// record, placed after the record whose hole holds it. Open paths are left out.
void PolyTreeToExPolygons(const ClipperLib::PolyTree& tree, CClipperExPolygons& out);

// --- running the clipper ---------------------------------------------------------------------
// The clipper's Execute with one fill rule for subject and clip: true when it answered; false when
// it failed of its own accord (it could not order the crossings of a scan beam, or threw
// clipperException). Memory running out inside it, which the clipper catches and answers as a
// failure, is thrown as std::bad_alloc (told apart by core/memoryshortage.h); so is memory
// running out while it builds its answer.
[[nodiscard]] bool RunClipper(ClipperLib::Clipper& clipper, ClipperLib::ClipType clipType,
                              ClipperLib::PolyTree& solution, ClipperLib::PolyFillType fillRule);
[[nodiscard]] bool RunClipper(ClipperLib::Clipper& clipper, ClipperLib::ClipType clipType,
                              ClipperLib::Paths& solution, ClipperLib::PolyFillType fillRule);

// --- booleans (defined in booleanops.cpp) ----------------------------------------------------
// How a combination ended: with the clipper's answer; refused before the clipper, a coordinate
// not finite or out of its range; or failed in the clipper of its own accord. Memory running out
// is none of these: it is thrown (std::bad_alloc).
enum class EClipOutcome
{
    Answered,
    Unconvertible,
    Failed,
};

// The clipper run behind CBooleanOps::Execute with the clip type and the fill rule (for subject
// and clip alike) chosen by the caller; otherwise as Execute, the result empty unless Answered.
// The offset of polygons with holes uses the positive rule, which keeps only the area its
// outline encloses more often than its holes; only under the non-zero rule are many
// overlapping polygons united in batches.
[[nodiscard]] EClipOutcome ClipperCombine(ClipperLib::ClipType clipType,
                                          ClipperLib::PolyFillType fillRule,
                                          const CPolygonObjectsArray& first,
                                          const CPolygonObjectsArray& second,
                                          CPolygonObjectsArray& result, bool filled);
