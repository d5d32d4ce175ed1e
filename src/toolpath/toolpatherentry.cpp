// How the tool gets into the material: plain, pecked and ramped plunges, and a closed contour cut
// down in layers or as one helical ramp.
#include "core/constants.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kPlungeOffAxis = 685;
constexpr unsigned kRampFallsBackToPecks = 831;

using P = CToolPathPoint;

// A path point this little below the start depth needs no plunge.
constexpr double kNoPlungeDepth = 0.0001;
constexpr double kMinRampAngle = RampAngle(kMinRampAngleDegrees);
// The layered passes serve angles this close to vertical (π/2 − 0.05, single precision).
constexpr double kLayeredAngle = 1.5207963705062866;
constexpr double kHelixMinAngle = 0.0872664663526747;
constexpr double kHelixMaxAngle = 1.2217305501302083;

int StyleBits(CToolPather::CEntryStyle style)
{
    if (!style) return 0;
    switch (*style) {
    case TOOL_CONSTANTS::STYLE_TYPE::EDGE:
        return P::STYLE_EDGE;
    case TOOL_CONSTANTS::STYLE_TYPE::SLOT:
        return P::STYLE_SLOT;
    case TOOL_CONSTANTS::STYLE_TYPE::SCRATCH:
        return P::STYLE_SCRATCH;
    }
    assert(false && "unknown style");
    return 0;
}

P WithFlags(const CDPoint3D& point, int flags)
{
    return P(point.x, point.y, point.z, flags);
}

}  // namespace

void CToolPather::GeneratePlunge(CMillToolGeometry::PLUNGE_TYPE plungeType,
                                 const CCutToolPathConfig& config, double zTop,
                                 const CToolPathPointsArray& path, CToolPathPointsArray& out,
                                 bool keepLast, CEntryStyle style, CCancelToken cancel)
{
    out.clear();
    assert((!path.empty() || cancel.IsCancelled()) && "a plunge needs a path");
    if (path.empty()) return;
    const P& first = path.front();
    const int bits = StyleBits(style);
    if (first.z - kNoPlungeDepth <= zTop) {
        out.push_back(WithFlags(first, P::RAMP | bits));
        return;
    }
    const CDPoint3D top(first.x, first.y, zTop);
    switch (plungeType) {
    case CMillToolGeometry::PLUNGE_CHIP_CLEAR:
        GenerateChipClearPlunge(config, top, first, out, style, cancel);
        break;
    case CMillToolGeometry::PLUNGE_RAMP:
        GenerateRampedPlunge(config, top, path, out, style, cancel);
        break;
    default:
        assert(plungeType == CMillToolGeometry::PLUNGE_SIMPLE && "unknown plunge type");
        out.push_back(WithFlags(top, P::PLUNGE | bits));
        out.push_back(WithFlags(first, 0));
        break;
    }
    if (!keepLast && !out.empty()) out.pop_back();
}

void CToolPather::GenerateChipClearPlunge(const CCutToolPathConfig& config, const CDPoint3D& top,
                                          const CDPoint3D& bottom, CToolPathPointsArray& out,
                                          CEntryStyle style, CCancelToken cancel)
{
    out.clear();
    const int bits = StyleBits(style);
    CDPoint3D direction = bottom - top;
    const double length = direction.Normalize();
    if (bottom.z - top.z < 1e-6 || length < kShortPlunge) {
        out.push_back(WithFlags(top, P::PLUNGE | bits));
        out.push_back(WithFlags(bottom, 0));
        return;
    }
    if (config.GetToolEndType() != CMillToolGeometry::END_BALL &&
        std::abs(direction.z - 1.0) > 0.001 && !m_plungeAxisWarned) {
        m_cutMessages.AddWarning(kPlungeOffAxis);
        m_plungeAxisWarned = true;
    }
    out.push_back(WithFlags(top, P::PLUNGE | bits));
    double peck = PeckStep(config.GetToolDiameter(), m_pointTolerance);
    // The depth steps of the cut were counted with this peck before anything was made, so the
    // count fits an int.
    const int count = std::isfinite(peck) ? static_cast<int>(std::ceil(length / peck)) : 0;
    if (count <= 1) {
        out.push_back(WithFlags(bottom, 0));
        return;
    }
    peck = length / count;
    // The top, each peck's end and between two pecks the way up and back down: room for exactly
    // these, as the runs of a grid of holes keep them.
    out.reserve(3 * static_cast<std::size_t>(count) - 1);
    const CDPoint3D clearance = direction * m_approachClearance;
    for (int i = 0; i < count && !cancel.IsCancelled(); ++i) {
        if (i > 0) {
            const CDPoint3D reached = out.back();
            out.push_back(WithFlags(top, 0));
            out.push_back(WithFlags(reached - clearance, P::PLUNGE));
        }
        if (i == count - 1)
            out.push_back(WithFlags(bottom, 0));
        else
            out.push_back(WithFlags(top + direction * ((i + 1) * peck), P::RAPID));
    }
}

double CToolPather::GetFinestEntryStep(const CCutToolPathConfig& config,
                                       CMillToolGeometry::PLUNGE_TYPE plungeType) const
{
    constexpr double kNoStep = std::numeric_limits<double>::infinity();
    const double diameter = config.GetToolDiameter();
    const double pecks = PeckStep(diameter, m_pointTolerance);
    switch (plungeType) {
    case CMillToolGeometry::PLUNGE_CHIP_CLEAR:
        return pecks;
    case CMillToolGeometry::PLUNGE_RAMP: {
        // A ramp runs to and fro along at least half a diameter of its path (a shorter path is
        // pecked instead) at no less than the shallowest ramp angle; a helix takes a lap a layer.
        const double lap = diameter * std::tan(kMinRampAngle);
        return std::min(pecks, lap > 0 ? lap : kNoStep);
    }
    default:
        return kNoStep;
    }
}

void CToolPather::GenerateRampedPlunge(const CCutToolPathConfig& config, const CDPoint3D& top,
                                       const CToolPathPointsArray& path, CToolPathPointsArray& out,
                                       CEntryStyle style, CCancelToken cancel)
{
    out.clear();
    if (path.empty()) return;
    const int bits = StyleBits(style);
    const P& first = path.front();
    assert(top.GetDistanceXY(first) < 0.00001 && "a ramp starts above its path");
    if (first.z - top.z < 1e-6 || config.GetRampAngle(true) > kStraightPlungeAngle) {
        out.push_back(WithFlags(top, P::PLUNGE | bits));
        out.push_back(WithFlags(first, 0));
        return;
    }
    const double diameter = config.GetToolDiameter();
    double rampLimit = kRampDiameters * diameter;
    double pathLength = 0.0;
    bool longEnough = false;
    for (std::size_t i = 1; i < path.size() && !longEnough; ++i) {
        pathLength += path[i - 1].GetDistanceXY(path[i]);
        longEnough = pathLength > rampLimit;
    }
    bool tooShort = false;
    if (!longEnough) {
        if (diameter / 2 < pathLength)
            rampLimit = pathLength - 1e-6;
        else
            tooShort = true;
    }
    const double drop = first.z - top.z;
    if (!tooShort) {
        double finishDepthOfCut = 0.0;
        config.GetDepthOfCut(finishDepthOfCut, TOOL_CONSTANTS::STYLE_TYPE::SLOT, true);
        tooShort = drop < 0.05 * std::min(diameter, finishDepthOfCut);
    }
    if (path.size() == 1 || tooShort) {
        m_cutMessages.AddWarning(kRampFallsBackToPecks);
        GenerateChipClearPlunge(config, top, first, out, style, cancel);
        return;
    }

    const double angle = RampAngle(config.GetRampAngle(true));
    const double slope = std::tan(angle);
    int passes = 1;
    double leg = drop / slope / 2;
    if (drop / slope > 2 * rampLimit) {
        // Counted as a double: a tool of no diameter has no stretch of its path to ramp on, and
        // would need endless passes. A ramp of more passes than a cut may take steps down pecks
        // instead, as one along a path too short does.
        const double needed = std::ceil(drop / (2 * rampLimit) / slope);
        if (!(needed <= MAX_DEPTH_STEPS)) {
            m_cutMessages.AddWarning(kRampFallsBackToPecks);
            GenerateChipClearPlunge(config, top, first, out, style, cancel);
            return;
        }
        passes = std::max(1, static_cast<int>(needed));
        leg = drop / (slope * 2 * passes);
    }
    const double dropPerPass = drop / passes;

    // The stretch of the path the ramp runs back and forth on, and the path's depth at its end.
    CToolPathPointsArray ramp{WithFlags(first, 0)};
    double endDepth = first.z;
    double walked = 0.0;
    for (std::size_t i = 1; i < path.size(); ++i) {
        const double segment = path[i - 1].GetDistanceXY(path[i]);
        if (segment <= 0.00001) {
            ramp.push_back(WithFlags(path[i], 0));
            continue;
        }
        if (walked + segment >= leg) {
            const P end = WithFlags(path[i - 1].Interpolate(path[i], leg - walked), 0);
            endDepth = end.z;
            if (ramp.size() > 1 &&
                ramp.back().GetDistanceXY(end) < std::min(0.02 * diameter, 0.0001))
                ramp.pop_back();
            ramp.push_back(end);
            break;
        }
        walked += segment;
        ramp.push_back(WithFlags(path[i], 0));
    }
    if (ramp.size() == 1) {
        assert(false && "a ramp along a path long enough has two points");
        GenerateChipClearPlunge(config, top, first, out, style, cancel);
        return;
    }

    // Every pass runs along the stretch and back; the entry is copied into its run, and counted
    // there, so only the room for it is asked for here, before a long ramp is made.
    if (!HasRoomForMoves(2 * static_cast<std::size_t>(passes) * ramp.size())) return;
    const double clearance = std::min(0.05 * diameter, 0.005);
    const double floor = first.z - clearance;
    const std::size_t last = ramp.size() - 1;
    const auto pathDepth = [&](std::size_t i) { return i == last ? endDepth : ramp[i].z; };
    const auto descend = [&](double& z, std::size_t from, std::size_t to) {
        z += ramp[from].GetDistanceXY(ramp[to]) * slope;
        z = std::min({z, floor, pathDepth(to) - clearance});
        out.push_back(P(ramp[to].x, ramp[to].y, z));
    };
    out.push_back(WithFlags(top, P::RAMP | bits));
    for (int j = 0; j < passes; ++j) {
        if (cancel.IsCancelled()) return;
        double z = top.z + j * dropPerPass;
        if (j > 0) {
            const P start(ramp[0].x, ramp[0].y, z, P::RAMP);
            if (start.GetDistance(out.back()) > 0.001) {
                out.back().SetFlags(P::PLUNGE);
                out.push_back(start);
            }
        }
        for (std::size_t i = 1; i <= last; ++i)
            descend(z, i - 1, i);
        for (std::size_t i = last; i-- > 0;)
            descend(z, i + 1, i);
    }
    out.push_back(WithFlags(first, 0));
}

namespace {

// The closed ring cut at zBottom alone (its depth range is too small for layers), entered by a
// straight plunge from zTop when that lies above.
void CutRingAtOneDepth(CToolPathPointsArray& ring, double zTop, double zBottom, int bits)
{
    ring.push_back(ring.front());
    for (P& point : ring)
        point.z = zBottom;
    if (zBottom == zTop) {
        ring.front().SetFlags(bits | P::FEED);
    } else {
        ring.front().SetFlags(P::FEED);
        ring.insert(ring.begin(), P(ring.front().x, ring.front().y, zTop, bits | P::PLUNGE));
    }
}

// The vertex where a ramp of rampLength along the ring from vertex begin ends. A vertex is
// inserted there unless one lies within 0.001; begin follows the vertex it named.
std::size_t FindRampEnd(CToolPathPointsArray& ring, std::size_t& begin, double rampLength)
{
    std::size_t end = begin;
    double walked = 0.0;
    while (rampLength > walked && rampLength > 0.00001) {
        const std::size_t next = (end + 1) % ring.size();
        const double segment = ring[end].GetDistanceXY(ring[next]);
        assert(segment > 0 && "close points were removed");
        if (std::abs(walked + segment - rampLength) < 0.001) return next;
        if (walked + segment < rampLength) {
            walked += segment;
            end = next;
            continue;
        }
        const double remaining = rampLength - walked;
        if (remaining > 0.001) {
            const P inserted = ring[end].Interpolate(ring[next], remaining);
            ring.insert(ring.begin() + static_cast<std::ptrdiff_t>(end + 1), inserted);
            if (begin > end) ++begin;
            ++end;
        }
        break;
    }
    return end;
}

// One level of the helix appended to result: the ramp from vertex begin at z down to vertex end
// at zNext, then a full lap at zNext.
void AppendHelixLevel(const CToolPathPointsArray& ring, std::size_t begin, std::size_t end,
                      double z, double zNext, double rampLength, CToolPathPointsArray& result)
{
    result.push_back(P(ring[begin].x, ring[begin].y, z, P::RAMP));
    double along = 0.0;
    for (std::size_t k = begin; k != end;) {
        const std::size_t next = (k + 1) % ring.size();
        along += ring[k].GetDistanceXY(ring[next]);
        k = next;
        const double depth =
            k == end ? zNext : std::min(zNext, z + (zNext - z) * along / rampLength);
        result.push_back(P(ring[k].x, ring[k].y, depth, k == end ? P::FEED : 0));
    }
    if (begin == end) result.push_back(P(ring[end].x, ring[end].y, zNext, P::FEED));
    const std::size_t n = ring.size();
    for (std::size_t k = 1; k <= n; ++k) {
        const P& point = ring[(end + k) % n];
        result.push_back(P(point.x, point.y, zNext, k == 1 ? P::FEED : 0));
    }
}

// The closed ring cut as one helix from zTop to zBottom in the given number of levels: each
// level ramps down along the contour at the ramp angle and then makes a full lap. Each level is
// counted as it is made; the helix stops once the plan says the cut has made too many.
CToolPathPointsArray CutRingAsHelix(CToolPathPlan& plan, CToolPathPointsArray& ring, int passes,
                                    double zTop, double zBottom, double rampAngleRadians, int bits,
                                    CCancelToken cancel)
{
    CToolPathPointsArray result;
    const double drop = (zBottom - zTop) / passes;
    const double angle = std::max(rampAngleRadians, kHelixMinAngle);
    const double rampLength = angle > kHelixMaxAngle ? 0.0 : drop / std::tan(angle);
    std::size_t begin = 0;
    double z = zTop;
    for (int i = 0; i < passes; ++i) {
        if (cancel.IsCancelled()) break;
        const std::size_t end = FindRampEnd(ring, begin, rampLength);
        const double zNext = i == passes - 1 ? zBottom : std::min(z + drop, zBottom);
        const std::size_t before = result.size();
        AppendHelixLevel(ring, begin, end, z, zNext, rampLength, result);
        if (!plan.CountMoves(result.size() - before)) break;
        z = zNext;
        begin = end % ring.size();
    }
    if (!result.empty()) result.front().SetFlags(result.front().GetFlags() | bits);
    return result;
}

}  // namespace

void CToolPather::GenerateContourPasses(const CCutToolPathConfig& config,
                                        CMillToolGeometry::PLUNGE_TYPE plungeType,
                                        CToolPathPointsArray& ring, double depthOfCut, double zTop,
                                        double zBottom, CEntryStyle style, double rampAngleRadians,
                                        CCancelToken cancel)
{
    if (ring.size() >= 2 && ring.front().GetDistanceXY(ring.back()) < 0.0001) ring.pop_back();
    RemoveClosePoints(ring, false);
    if (ring.size() < 3) {
        ring.clear();
        return;
    }
    for (P& point : ring)
        point.SetFlags(0);
    const int bits = StyleBits(style);

    if (zBottom - zTop < 0.0001) {
        CutRingAtOneDepth(ring, zTop, zBottom, bits);
        static_cast<void>(CountMoves(ring.size()));
        return;
    }
    assert(depthOfCut > 0 && "a depth of cut above zero");
    assert((style != TOOL_CONSTANTS::STYLE_TYPE::SCRATCH ||
            plungeType == CMillToolGeometry::PLUNGE_SIMPLE) &&
           "a drag tool only plunges straight");
    const int passes = PassCount(zBottom - zTop, depthOfCut);
    if (plungeType != CMillToolGeometry::PLUNGE_RAMP || rampAngleRadians > kLayeredAngle) {
        const CMillToolGeometry::PLUNGE_TYPE layerPlunge =
            plungeType == CMillToolGeometry::PLUNGE_RAMP ? CMillToolGeometry::PLUNGE_SIMPLE
                                                         : plungeType;
        ring = CutRingInLayers(config, layerPlunge, std::move(ring), passes, zTop, zBottom, style,
                               cancel);
        return;
    }
    ring = CutRingAsHelix(*this, ring, passes, zTop, zBottom, rampAngleRadians, bits, cancel);
}

CToolPathPointsArray CToolPather::CutRingInLayers(const CCutToolPathConfig& config,
                                                  CMillToolGeometry::PLUNGE_TYPE plungeType,
                                                  CToolPathPointsArray contour, int passes,
                                                  double zTop, double zBottom, CEntryStyle style,
                                                  CCancelToken cancel)
{
    contour.push_back(contour.front());
    contour.front().SetFlags(P::FEED);
    const double step = (zBottom - zTop) / passes;
    CToolPathPointsArray result;
    double previous = zTop;
    CToolPathPointsArray entry;
    for (int i = 0; i < passes && !cancel.IsCancelled(); ++i) {
        const double z = i == passes - 1 ? zBottom : zTop + (i + 1) * step;
        for (P& point : contour)
            point.z = z;
        GeneratePlunge(plungeType, config, previous, contour, entry, false,
                       i == 0 ? style : std::nullopt, cancel);
        // Room for every layer at once, each entered as the first is (every layer steps down as
        // far), unless the cut could not hold them: then the layers are counted until the limit
        // stops them, and the run grows only that far. Room reserved and not used is held all
        // the same, so none is reserved beyond that.
        if (i == 0) {
            const std::size_t expected =
                (contour.size() + entry.size()) * static_cast<std::size_t>(passes);
            if (expected <= GetMovesLeft()) result.reserve(expected);
        }
        if (!CountMoves(entry.size() + contour.size())) break;
        result.insert(result.end(), entry.begin(), entry.end());
        result.insert(result.end(), contour.begin(), contour.end());
        previous = z;
    }
    return result;
}
