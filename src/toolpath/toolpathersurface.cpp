// Runs lifted onto the adjustment surface: every depth measured from the surface instead of the
// flat top, and long segments subdivided so that the tool follows the surface between points.
#include "toolpath/adjustmentsurface.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/toolpather.h"

#include <cassert>
#include <cmath>

namespace {

using TOOLPATH_GENERATION::kSurfaceStepToleranceSquared;

constexpr unsigned kTooManySegments = 406;
constexpr unsigned kOutsideSurface = 946;

// Limits the passes of the loop for one segment, counting the retries with a shortened step as
// well as the points added.
constexpr int kMaxSteps = 200001;
// After this many shortenings the next point is accepted however far it lies, so a steep place in
// the surface can't hold up the walk.
constexpr int kMaxStepReductions = 5;
// Segments whose ends share their XY position (part unit) are vertical: nothing to follow.
constexpr double kVerticalSegment = 1e-9;

}  // namespace

// Returns false, with substitute untouched, when there is no surface or the configuration offers
// no ball end; the caller then keeps its own configuration.
bool CToolPather::GetSurfaceSubstitute(const CCutToolPathConfig& config,
                                       CCutToolPathConfig& substitute) const
{
    if (IsNone(m_surface.get())) return false;
    CCutToolPathConfig ballEnd(config);
    if (!config.GetBallEndConfig(ballEnd)) return false;
    ResolveInto(ballEnd, substitute);
    return true;
}

// Replaces the points of both kinds of run in place. A cancel can leave some runs projected, one
// cut short and the rest flat, so the group is usable only if the token is still clear afterwards.
void CToolPather::ProjectGroup(CToolPathGroup& group, CCancelToken cancel)
{
    CToolPathPointsArray projected;
    for (CToolPathSequenceArray* runs : {&group.finalRuns, &group.regularRuns}) {
        for (CToolPathSequence& sequence : *runs) {
            if (cancel.IsCancelled()) return;
            ProjectOnSurface(sequence.points, projected, cancel);
            // The swap leaves the old points in the scratch array, whose storage then serves the
            // next run; ProjectOnSurface clears it first.
            sequence.points.swap(projected);
        }
    }
}

void CToolPather::ProjectOnSurface(const CToolPathPointsArray& in, CToolPathPointsArray& out,
                                   CCancelToken cancel)
{
    const CAdjustmentSurface* surface = m_surface.get();
    if (IsNone(surface)) {
        assert(cancel.IsCancelled() && "projection needs a surface");
        out = in;
        return;
    }
    out.clear();
    if (in.empty()) return;
    const auto project = [&](const CToolPathPoint& point) {
        double height = 0.0;
        // A point outside the surface is kept with a warning, and its height stays 0 unless
        // GetHeight wrote one.
        if (!GetHeight(surface, point.x, point.y, height)) m_warnings.AddWarning(kOutsideSurface);
        CToolPathPoint adjusted = point;
        adjusted.z += height;
        return adjusted;
    };
    out.reserve(in.size());
    CToolPathPoint last = project(in.front());
    out.push_back(last);
    const double stepSquared = m_curveApproximation * m_curveApproximation;
    CToolPathPointsArray between;
    for (std::size_t i = 1; i < in.size() && !cancel.IsCancelled(); ++i) {
        const CToolPathPoint point = project(in[i]);
        // The distance is measured after lifting, so a rise counts too: with a step of 1, a move
        // of 0.6 across and 0.9 up gives 1.17, more than 1, and is subdivided.
        if (point.GetDistanceSquared(last) <= stepSquared) {
            out.push_back(point);
            last = point;
            continue;
        }
        SubdivideOnSurface(last, point, between, cancel);
        // The run had the segment's end already; the points between are new.
        if (!CountMoves(between.size() - 2)) break;
        // The segment's start is already the last point of out, so it is skipped.
        out.insert(out.end(), between.begin() + 1, between.end());
        last = between.back();
    }
    out.shrink_to_fit();
}

void CToolPather::SubdivideOnSurface(const CToolPathPoint& start, const CToolPathPoint& end,
                                     CToolPathPointsArray& out, CCancelToken cancel)
{
    const CAdjustmentSurface* surface = m_surface.get();
    const double step = m_curveApproximation;
    assert(step > 0.0001 && !IsNone(surface) && "subdivision needs a step and a surface");
    out.clear();
    const double toleranceSquared = kSurfaceStepToleranceSquared * step * step;
    const double xyLength = start.GetDistanceXY(end);
    // Both ends of a vertical segment are projected already and share their surface height.
    if (toleranceSquared >= start.GetDistanceSquared(end) || xyLength < kVerticalSegment) {
        out = {start, end};
        return;
    }
    const auto height = [&](double x, double y) {
        double h = 0.0;
        if (!GetHeight(surface, x, y, h)) m_warnings.AddWarning(kOutsideSurface);
        return h;
    };
    // Depths below the surface change linearly with the XY distance from the start.
    const double startDepth = start.z - height(start.x, start.y);
    const double endDepth = end.z - height(end.x, end.y);
    // Flat depths of -2 and -4 over an XY length of 10 give -0.2; a point 5 along then lies at -3
    // plus the surface height there.
    const double slope = (endDepth - startDepth) / xyLength;

    out.push_back(start);
    CToolPathPoint last = start;
    double length = step;
    int reductions = 0;
    int steps = 0;
    while (!cancel.IsCancelled()) {
        if (steps++ >= kMaxSteps) {
            m_cutMessages.AddError(kTooManySegments);
            break;
        }
        // Aimed afresh from the last accepted point, since lifting it onto the surface moved it
        // off the straight line.
        CDPoint3D direction = end - last;
        direction.Normalize();
        CToolPathPoint next(last + direction * length);
        next.z = start.GetDistanceXY(next) * slope + startDepth + height(next.x, next.y);
        const double distanceSquared = next.GetDistanceSquared(last);
        if (distanceSquared > toleranceSquared && reductions < kMaxStepReductions) {
            // Shortens in proportion to the overshoot with a tenth to spare: a length of 1 that
            // came out as 1.5 is retried with 0.6.
            length *= length * 0.9 / std::sqrt(distanceSquared);
            ++reductions;
            continue;
        }
        out.push_back(next);
        if (next.GetDistanceSquared(end) <= toleranceSquared) break;
        last = next;
        reductions = 0;
        length = step;
    }
    // Added after a cancel or the step limit too, so out holds at least both ends, which the
    // caller's size() - 2 depends on.
    out.push_back(end);
}
