// The statistics of one tool within one machine program: the extent of every position the tool
// reached (internal coordinates, part unit), the machining distance (part unit, rapid moves
// excluded) and the machining time (minutes). The writer fills one record per tool, in order of
// first use, and the machining summary reads them. A record never updated keeps its initial
// extremes (maxima at minus the largest double, minima at the largest), which HasExtent tells.
#pragma once

#include "geometry/point3d.h"

#include <limits>
#include <string>

class CToolPathRun
{
  public:
    // Widen the extent of one axis (or of several) by the value.
    void UpdateX(double value);
    void UpdateY(double value);
    void UpdateZ(double value);
    void UpdateXY(const CDPoint3D& point);
    void UpdateXYZ(const CDPoint3D& point);

    // True when every axis has been updated at least once.
    [[nodiscard]] bool HasExtent() const { return xMin <= xMax && yMin <= yMax && zMin <= zMax; }

    double xMax = -std::numeric_limits<double>::max();
    double xMin = std::numeric_limits<double>::max();
    double yMax = -std::numeric_limits<double>::max();
    double yMin = std::numeric_limits<double>::max();
    double zMax = -std::numeric_limits<double>::max();
    double zMin = std::numeric_limits<double>::max();
    double distance = 0.0;
    double time = 0.0;
    std::string toolID;
};
