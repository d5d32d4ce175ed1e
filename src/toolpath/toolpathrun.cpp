#include "toolpath/toolpathrun.h"

namespace {

void Widen(double& minimum, double& maximum, double value)
{
    if (!(maximum > value)) maximum = value;
    if (!(minimum < value)) minimum = value;
}

}  // namespace

void CToolPathRun::UpdateX(double value)
{
    Widen(xMin, xMax, value);
}

void CToolPathRun::UpdateY(double value)
{
    Widen(yMin, yMax, value);
}

void CToolPathRun::UpdateZ(double value)
{
    Widen(zMin, zMax, value);
}

void CToolPathRun::UpdateXY(const CDPoint3D& point)
{
    UpdateX(point.x);
    UpdateY(point.y);
}

void CToolPathRun::UpdateXYZ(const CDPoint3D& point)
{
    UpdateXY(point);
    UpdateZ(point.z);
}
