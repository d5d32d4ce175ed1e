// The generator's contour clean-up (contourcleanup.h), and close points dropped from runs.
#include "geometry/polygonwithholes.h"
#include "toolpath/contourcleanup.h"
#include "toolpath/toolpather.h"

#include <utility>

int CToolPather::SimplifyPolygon(CDPolygonWithHoles& polygon) const
{
    CleanUpPolygon(polygon, m_pointTolerance);
    return polygon.GetHoleCount();
}

void CToolPather::SimplifyContour(CDPoint2DArray& points, bool closed) const
{
    CleanUpContour(points, closed, m_pointTolerance);
}

// Distances are measured in XY only, so of points straight above one another just the first stays.
// For a closed run the first point is repeated at the end unless the last kept one is already
// within tolerance.
void CToolPather::RemoveClosePoints(CToolPathPointsArray& run, bool closed) const
{
    if (run.empty()) return;
    const double toleranceSquared = m_pointTolerance * m_pointTolerance;
    CToolPathPointsArray kept;
    kept.reserve(run.size() + 1);
    kept.push_back(run.front());
    // Comparing with the last kept point stops short steps from vanishing: at tolerance 0.01, x
    // values 0, 0.006 and 0.012 keep 0 and 0.012.
    for (std::size_t i = 1; i < run.size(); ++i)
        if (run[i].GetDistanceXYSquared(kept.back()) > toleranceSquared) kept.push_back(run[i]);
    if (closed && kept.back().GetDistanceXYSquared(kept.front()) > toleranceSquared)
        kept.push_back(kept.front());
    run = std::move(kept);
}
