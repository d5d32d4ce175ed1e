#include "toolpath/toolpathpoint.h"

#include <cassert>

void CToolPathPoint::GetMoveKind(int& kind, int& style) const
{
    kind = flags & MOVE_KIND_MASK;
    style = 0;
    if ((flags & STYLE_SLOT) != 0) style = 2;
    if ((flags & STYLE_EDGE) != 0) style = 1;
    if ((flags & STYLE_SCRATCH) != 0) style = 3;
}

void CToolPathPoint::SetMoveKind(int kind)
{
    assert((kind & MOVE_KIND_MASK) != 0 && "a move kind needs a move-kind bit");
    SetFlags((GetFlags() & ~MOVE_KIND_MASK) | (kind & MOVE_KIND_MASK));
}

CToolPathPoint CToolPathPoint::Interpolate(const CToolPathPoint& to, double distance) const
{
    // Shares of a segment this close to an end are that end, so no sliver segments appear.
    constexpr double kEndShare = 1e-6;
    const double length = GetDistanceXY(to);
    assert(length >= kEndShare && "interpolation needs two different points");
    if (length < kEndShare) return *this;
    const double t = distance / length;
    if (t < kEndShare) return *this;
    if (t >= 1.0 - kEndShare) return to;
    return CToolPathPoint(x + t * (to.x - x), y + t * (to.y - y), z + t * (to.z - z));
}
