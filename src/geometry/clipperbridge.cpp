#include "geometry/clipperbridge.h"

#include "core/memoryshortage.h"

#include <cassert>
#include <cmath>
#include <cstddef>
#include <utility>

namespace {

// Scaled values must stay below 2^62 in magnitude: as doubles that bound lies just above the
// clipper's hiRange (2^62 − 1), and every double below it truncates to an integer within range.
constexpr double kClipperLimit = 4611686018427387904.0;
static_assert(static_cast<ClipperLib::cInt>(kClipperLimit - 512.0) <= ClipperLib::hiRange);

// 10^decimals; the power of an integer exponent is exact up to 10^22.
double PowerOfTen(int decimals)
{
    return std::pow(10.0, static_cast<double>(decimals));
}

[[maybe_unused]] bool IsValidDecimals(int decimals)
{
    return decimals >= 1 && decimals <= 15;
}

// v·scale rounded to the nearest integer, halves away from zero: a positive value adds one half
// and truncates, any other subtracts one half and truncates. False when the value is not finite
// or leaves the clipper's range.
bool ToClipperCoordinate(double v, double scale, ClipperLib::cInt& out)
{
    const double scaled = v * scale;
    const double rounded = scaled > 0.0 ? std::trunc(scaled + 0.5) : std::trunc(scaled - 0.5);
    if (!std::isfinite(rounded) || std::fabs(rounded) >= kClipperLimit) return false;
    out = static_cast<ClipperLib::cInt>(rounded);
    return true;
}

// Replaces points by those of path times factor. One factor, multiplied in, for every
// conversion back, so point arrays and polygons come back with the same products.
void ToPoints(const ClipperLib::Path& path, double factor, CDPoint2DArray& points)
{
    points.clear();
    points.reserve(path.size());
    for (const ClipperLib::IntPoint& q : path)
        points.emplace_back(static_cast<double>(q.X) * factor, static_cast<double>(q.Y) * factor);
}

}  // namespace

// ---- point arrays ---------------------------------------------------------------------------

bool ToClipperPolygon(const CDPoint2DArray& points, ClipperLib::Path& out, bool dropRepeats,
                      bool dropClosingPoint, int decimals)
{
    out.clear();
    if (points.empty()) return true;
    const double scale = PowerOfTen(decimals);
    out.reserve(points.size());
    for (const CDPoint2D& p : points) {
        ClipperLib::IntPoint q;
        if (!ToClipperCoordinate(p.x, scale, q.X) || !ToClipperCoordinate(p.y, scale, q.Y)) {
            out.clear();
            return false;
        }
        if (dropRepeats && !out.empty() && out.back() == q) continue;
        out.push_back(q);
    }
    if (dropClosingPoint && out.size() > 1 && out.back() == out.front()) out.pop_back();
    return true;
}

void FromClipperPolygon(CDPoint2DArray& points, const ClipperLib::Path& poly, int decimals)
{
    assert(IsValidDecimals(decimals) && "decimals must be 1 to 15");
    ToPoints(poly, 1.0 / PowerOfTen(decimals), points);
}

// ---- polygons with holes --------------------------------------------------------------------

bool ToClipper(const CDPolygonWithHoles& polygon, CClipperExPolygon& out, bool dropRepeats,
               bool dropClosingPoint, int decimals)
{
    out.outer.clear();
    out.holes.clear();
    out.holes.resize(static_cast<std::size_t>(polygon.GetHoleCount()));
    bool converted = ToClipperPolygon(polygon.GetOuter().GetPoints(), out.outer, dropRepeats,
                                      dropClosingPoint, decimals);
    for (int i = 0; converted && i < polygon.GetHoleCount(); ++i) {
        converted =
            ToClipperPolygon(polygon.GetHole(i).GetPoints(), out.holes[static_cast<std::size_t>(i)],
                             dropRepeats, dropClosingPoint, decimals);
    }
    if (!converted) {
        out.outer.clear();
        out.holes.clear();
    }
    return converted;
}

bool ToClipper(const CPolygonObjectsArray& polygons, CClipperExPolygons& out, bool dropRepeats,
               bool dropClosingPoint, int decimals)
{
    out.clear();
    out.resize(polygons.size());
    for (std::size_t i = 0; i < polygons.size(); ++i) {
        if (!ToClipper(polygons[i], out[i], dropRepeats, dropClosingPoint, decimals)) {
            out.clear();
            return false;
        }
    }
    return true;
}

void FromClipper(CPolygonObjectsArray& polygons, const CClipperExPolygons& in, bool filled,
                 bool scale, int decimals)
{
    polygons.clear();
    if (in.empty()) return;
    assert((!scale || IsValidDecimals(decimals)) && "decimals must be 1 to 15");
    const double factor = scale ? 1.0 / PowerOfTen(decimals) : 1.0;

    polygons.reserve(in.size());
    for (const CClipperExPolygon& record : in) {
        CDPolygonWithHoles& polygon = polygons.emplace_back();
        ToPoints(record.outer, factor, polygon.GetOuter().GetPoints());
        for (const ClipperLib::Path& holePath : record.holes) {
            CDPointSequence& hole = polygon.AddHole();
            ToPoints(holePath, factor, hole.GetPoints());
            hole.SetClosedFilled(true, filled);
        }
        polygon.GetOuter().SetClosedFilled(true, filled);
        // The clipper's own orientation is never relied on.
        polygon.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);
        polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    }
}

void PolyTreeToExPolygons(const ClipperLib::PolyTree& tree, CClipperExPolygons& out)
{
    out.clear();
    // Outer rings waiting for their record, in order; islands found in holes are queued behind
    // the rings already known, so no recursion depth grows with the nesting of a drawing.
    std::vector<const ClipperLib::PolyNode*> outers;
    for (const ClipperLib::PolyNode* child : tree.Childs) {
        if (!child->IsOpen()) outers.push_back(child);
    }
    for (std::size_t i = 0; i < outers.size(); ++i) {
        const ClipperLib::PolyNode& outer = *outers[i];
        CClipperExPolygon record;
        record.outer = outer.Contour;
        for (const ClipperLib::PolyNode* hole : outer.Childs) {
            if (hole->IsOpen()) continue;
            record.holes.push_back(hole->Contour);
            for (const ClipperLib::PolyNode* island : hole->Childs) {
                if (!island->IsOpen()) outers.push_back(island);
            }
        }
        out.push_back(std::move(record));
    }
}

// ---- running the clipper --------------------------------------------------------------------

namespace {

thread_local std::uint64_t t_clipperRuns = 0;
thread_local std::uint64_t t_sweptPoints = 0;

template <class TSolution>
bool RunClipperInto(ClipperLib::Clipper& clipper, ClipperLib::ClipType clipType,
                    TSolution& solution, ClipperLib::PolyFillType fillRule)
{
    ++t_clipperRuns;
    const CMemoryShortageWatch memory;
    bool answered = false;
    try {
        answered = clipper.Execute(clipType, solution, fillRule, fillRule);
    } catch (const ClipperLib::clipperException&) {
        answered = false;
    }
    // The clipper catches std::bad_alloc inside its sweep and answers false: told apart here,
    // memory running out is thrown again as what it is.
    if (!answered) memory.ThrowIfRunShort();
    return answered;
}

}  // namespace

bool RunClipper(ClipperLib::Clipper& clipper, ClipperLib::ClipType clipType,
                ClipperLib::PolyTree& solution, ClipperLib::PolyFillType fillRule)
{
    return RunClipperInto(clipper, clipType, solution, fillRule);
}

bool RunClipper(ClipperLib::Clipper& clipper, ClipperLib::ClipType clipType,
                ClipperLib::Paths& solution, ClipperLib::PolyFillType fillRule)
{
    return RunClipperInto(clipper, clipType, solution, fillRule);
}

bool AddRingToSweep(ClipperLib::Clipper& clipper, const ClipperLib::Path& ring,
                    ClipperLib::PolyType role)
{
    t_sweptPoints += ring.size();
    return clipper.AddPath(ring, role, true);
}

CClipperWork::CClipperWork() : m_runsBefore(t_clipperRuns), m_pointsBefore(t_sweptPoints) {}

std::uint64_t CClipperWork::GetRuns() const
{
    return t_clipperRuns - m_runsBefore;
}

std::uint64_t CClipperWork::GetSweptPoints() const
{
    return t_sweptPoints - m_pointsBefore;
}
