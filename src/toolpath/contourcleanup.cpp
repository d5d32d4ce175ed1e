/*
 * Thins a contour in one forward pass that compares each point with the last two kept, then treats
 * the seam of a closed one separately. The polygon version runs this over its rings in place.
 */
#include "toolpath/contourcleanup.h"

#include "geometry/polygonwithholes.h"
#include "toolpath/generatorlimits.h"

#include <utility>

void CleanUpContour(CDPoint2DArray& points, bool closed, double pointTolerance)
{
    using TOOLPATH_GENERATION::kStraightCosine;
    const double toleranceSquared = pointTolerance * pointTolerance;
    if (points.size() < 2) {
        points.clear();
        return;
    }
    // True when q continues the line from `from` through `through` (not turning back).
    const auto straightOn = [&](const CDPoint2D& q, const CDPoint2D& from,
                                const CDPoint2D& through) {
        bool backwards = false;
        return q.IsCollinear(from, through, backwards, toleranceSquared, kStraightCosine) &&
               !backwards;
    };
    CDPoint2DArray kept;
    kept.reserve(points.size());
    kept.push_back(points.front());
    CDPoint2D last = points.front();
    bool hasBeforeLast = false;
    CDPoint2D beforeLast;
    for (std::size_t i = 1; i < points.size(); ++i) {
        const CDPoint2D& q = points[i];
        // Measured from the last kept point, so tiny steps add up: at tolerance 0.01, x = 0,
        // 0.006, 0.012 keeps 0 and 0.012.
        if (q.GetDistanceSquared(last) <= toleranceSquared) continue;
        if (hasBeforeLast && straightOn(q, beforeLast, last)) {
            // The run's end moves on while beforeLast stays its start: (0,0), (1,0), (2,0), (2,1)
            // becomes (0,0), (2,0), (2,1).
            kept.back() = q;
        } else {
            kept.push_back(q);
            beforeLast = last;
            hasBeforeLast = true;
        }
        last = q;
    }
    if (kept.size() <= 1) {
        points.clear();
        return;
    }
    if (closed) {
        // The pass never compares the last point with the first, so the seam is checked here.
        if (kept.back().GetDistanceSquared(kept.front()) <= toleranceSquared) kept.pop_back();
        if (kept.size() >= 3 && straightOn(kept.front(), kept[kept.size() - 2], kept.back()))
            kept.pop_back();
        if (kept.size() < 3) kept.clear();
    } else if (kept.size() < 2) {
        kept.clear();
    }
    points = std::move(kept);
}

void CleanUpPolygon(CDPolygonWithHoles& polygon, double pointTolerance)
{
    std::vector<CDPointSequence>& sequences = polygon.GetSequences();
    // A ring emptied here stays in the list, so hole indexes do not shift.
    for (std::size_t i = 0; i < sequences.size(); ++i)
        CleanUpContour(sequences[i].GetPoints(), i > 0 || sequences[i].IsClosed(), pointTolerance);
}
