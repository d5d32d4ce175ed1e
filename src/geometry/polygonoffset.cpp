// CDPolygonWithHoles::Offset: how outline and holes are offset together, how a self-crossing
// outline is taken apart first, and how the pieces become polygons with holes again.
#include "geometry/clipfailure.h"
#include "geometry/clipperbridge.h"
#include "geometry/polygonwithholes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <iterator>
#include <utility>
#include <vector>

namespace {

bool AllFinite(const CDPolygonWithHoles& polygon)
{
    return std::all_of(polygon.GetSequences().begin(), polygon.GetSequences().end(),
                       [](const CDPointSequence& ring) {
                           const CDPoint2DArray& points = ring.GetPoints();
                           return std::all_of(points.begin(), points.end(), [](const CDPoint2D& p) {
                               return std::isfinite(p.x) && std::isfinite(p.y);
                           });
                       });
}

// The ring's points turned to run as wanted, or as they are when their winding is undetermined;
// a reversed copy is made in `turned` only when needed. winding receives the resulting code.
const CDPoint2DArray& Oriented(const CDPointSequence& ring, int wanted, CDPoint2DArray& turned,
                               int& winding)
{
    const CDPoint2DArray& points = ring.GetPoints();
    winding = GetSequenceWinding(points);
    if (winding == CDPolygonWithHoles::WINDING_UNDETERMINED || winding == wanted) return points;
    turned = points;
    turned.Reverse();
    winding = wanted;
    return turned;
}

// Every ring offset raw, then united. The positive fill rule keeps what the outline's offset
// encloses more often than the holes' offsets: the inverted corner loops of a shrinking ring
// and the parts of a ring turned inside out count zero or less, and so does a grown hole where
// it reaches past the shrunk outline (the non-zero rule would fill all of these). The
// clipper's answer also tells which hole lies in which outline, touching ones included.
bool OffsetRings(const CDPolygonWithHoles& polygon, CPolygonObjectsArray& out, double distance,
                 bool inward, double tolerance, CCancelToken cancel)
{
    constexpr int kCounterClockwise = CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE;
    constexpr int kClockwise = CDPolygonWithHoles::WINDING_CLOCKWISE;

    CPolygonObjectsArray raw(1);
    CDPolygonWithHoles& rings = raw.front();
    CDPoint2DArray turned;
    int winding = CDPolygonWithHoles::WINDING_UNDETERMINED;
    const CDPoint2DArray& outline =
        Oriented(polygon.GetOuter(), kCounterClockwise, turned, winding);
    assert(GetSequenceWinding(polygon.GetOuter()) != kClockwise &&
           "the outline must run counter-clockwise");
    if (!outline.OffsetRaw(rings.GetOuter().GetPoints(), distance, inward, tolerance, winding,
                           cancel) ||
        cancel.IsCancelled()) {
        return false;
    }
    for (int i = 0; i < polygon.GetHoleCount(); ++i) {
        assert(polygon.GetHoleWinding(i) != kCounterClockwise && "holes must run clockwise");
        const CDPoint2DArray& hole = Oriented(polygon.GetHole(i), kClockwise, turned, winding);
        CDPoint2DArray offset;
        // A hole that the offset closes up (or a degenerate one) leaves no ring.
        if (hole.OffsetRaw(offset, distance, inward, tolerance, winding, cancel))
            rings.AddHole().GetPoints() = std::move(offset);
    }
    if (cancel.IsCancelled()) return false;
    switch (ClipperCombine(ClipperLib::ctUnion, ClipperLib::pftPositive, raw,
                           CPolygonObjectsArray(), out, polygon.IsFilled())) {
    case EClipOutcome::Answered:
        return !out.empty();
    case EClipOutcome::Unconvertible:
        return false;
    case EClipOutcome::Failed:
        break;
    }
    throw CClipFailure(CLIP_FAILURE_OFFSET);
}

// The simple counter-clockwise rings of a self-crossing outline, each offset on its own and
// appended in turn (they are not united, even where they overlap).
bool OffsetPieces(const CDPolygonWithHoles& polygon, CPolygonObjectsArray& out, double distance,
                  bool inward, double tolerance, CCancelToken cancel)
{
    std::vector<CDPoint2DArray> rings;
    polygon.GetOuter().GetPoints().SplitIntoSimplePolygons(
        rings, true, CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    CPolygonObjectsArray pieceOut;
    for (CDPoint2DArray& ring : rings) {
        if (cancel.IsCancelled()) return false;
        CDPolygonWithHoles piece;
        piece.GetOuter().GetPoints() = std::move(ring);
        piece.SetClosedFilled(true, polygon.IsFilled());
        if (piece.Offset(pieceOut, distance, inward, tolerance, true, cancel)) {
            out.insert(out.end(), std::make_move_iterator(pieceOut.begin()),
                       std::make_move_iterator(pieceOut.end()));
        }
    }
    return !out.empty();
}

}  // namespace

bool CDPolygonWithHoles::Offset(CPolygonObjectsArray& out, double distance, bool inward,
                                double tolerance, bool keepWhole, CCancelToken cancel) const
{
    out.clear();
    assert(!sequences.empty() && "a polygon always has an outline");
    assert(!(distance < 0.0) && "negative offset distance");
    if (sequences.empty()) return false;
    assert(IsClosed() && "only a closed polygon can be offset");
    const double d = distance > 0.0 ? distance : 0.0;

    bool done = false;
    // A hole whose raw offset fails is taken as closed up, so a coordinate that is no number
    // must be caught here, not there.
    if (cancel.IsCancelled() || !AllFinite(*this)) {
        done = false;
    } else if (GetHoleCount() == 0 && !keepWhole && !IsOutlineSimple()) {
        done = OffsetPieces(*this, out, d, inward, tolerance, cancel);
    } else {
        done = OffsetRings(*this, out, d, inward, tolerance, cancel);
    }
    // A flag set at any time, even while the last piece was being offset, ends in failure: a
    // partial answer is never handed back as a whole one.
    if (!done || cancel.IsCancelled()) {
        out.clear();
        return false;
    }
    return true;
}
