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

#include <cstddef>
#include <cstdint>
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

// Hands a closed ring to the clipper in the role, as Clipper::AddPath does: true when it took
// the ring. The booleans hand every ring so, and its points are counted (CClipperWork).
bool AddRingToSweep(ClipperLib::Clipper& clipper, const ClipperLib::Path& ring,
                    ClipperLib::PolyType role);

// The clipper's work on the calling thread since the count began, for tests that check that a
// piece of work is not done twice, or not done at all: the runs of RunClipper, and the points
// the booleans handed to its sweep (AddRingToSweep). Counted per thread; reading takes no memory.
class CClipperWork
{
  public:
    CClipperWork();

    [[nodiscard]] std::uint64_t GetRuns() const;
    [[nodiscard]] std::uint64_t GetSweptPoints() const;

  private:
    std::uint64_t m_runsBefore;
    std::uint64_t m_pointsBefore;
};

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

// --- polygons apart from the rest (defined in apartpolygons.cpp) ------------------------------
// The clipper's sweep carries, at every height where an edge begins or ends, every edge spanning
// it, so thousands of small holes in a sheet cost it far more than their points. Yet a polygon
// that lies apart from every other ring changes nothing of them, nor they of it: a convex
// polygon without holes whose box (widened by kApartMargin grid units) meets no other polygon's
// box, except boxes that hold the widened box whole through rings that keep out of it, sees a
// constant winding of the others across its box. Under the non-zero rule it then either
// vanishes, becomes a result polygon of its own, or cuts a hole into the result polygon around
// it, whichever the operation makes of the winding inside it and outside it. Such polygons are
// taken out of the operands before the sweep and put into its answer afterwards as the clipper
// would have given them: on the grid, without repeated or collinear points, outlines positive
// and holes negative in the clipper's sense, each ring ending, as the clipper's answer ends a
// convex ring, at its lowest point (the right one of two). Only the order of the answer's
// polygons, and of the holes within one, differs: polygons taken out come after the clipper's,
// as do holes, each set by descending top and then ascending left.
// - A polygon that touches or overlaps another, crosses or touches a ring round it, is not
//   convex, has holes, or lies within kApartMargin of any of these stays in the sweep; so does
//   one inside more than kMostHolders boxes, and every polygon when a coordinate cannot be
//   converted (the sweep then fails as it would have).
// - The regions of a union in batches lie within a few grid units of those of one pass: the
//   margin keeps every polygon taken out clear of either.
using CPolygonPointers = std::vector<const CDPolygonWithHoles*>;

class CApartPolygons
{
  public:
    // Grid units (10^-6) of clearance a polygon taken out keeps from every other ring.
    static constexpr ClipperLib::cInt kApartMargin = 64;
    // The most boxes round a polygon for which its clearance is checked edge by edge.
    static constexpr std::size_t kMostHolders = 16;

    // Takes out of subject and clip, for the operation clipType under the non-zero rule, the
    // polygons apart from the rest; the others keep their order.
    CApartPolygons(ClipperLib::ClipType clipType, CPolygonPointers& subject,
                   CPolygonPointers& clip);
    CApartPolygons(const CApartPolygons&) = delete;
    CApartPolygons& operator=(const CApartPolygons&) = delete;
    ~CApartPolygons();

    // Moves the polygons taken out into the records of the sweep's answer for the rest: each
    // polygon of its own after them, each hole after the holes of the record whose area holds
    // it. A hole that finds no such record is a programming error: the clearance guarantees one.
    void PutBack(CClipperExPolygons& records);

  private:
    struct CTakenOut;
    std::vector<CTakenOut> m_takenOut;
};
