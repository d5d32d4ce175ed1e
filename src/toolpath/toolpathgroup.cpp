/*
 * Answers questions about a run of tool-path points: its first move kind and style, its length and
 * its turning direction. The queries walk the points without changing them. SetOrientation builds
 * on GetOrientation and is the one method here that reorders the run.
 */
#include "toolpath/toolpathgroup.h"

#include <algorithm>
#include <cassert>
#include <vector>

void CToolPathPointsArray::GetFirstMoveKinds(int& found, int& kind, int& style) const
{
    found = 0;
    kind = 0;
    style = 0;
    for (const CToolPathPoint& point : *this) {
        int k = 0;
        int s = 0;
        point.GetMoveKind(k, s);
        // A point with both values counts only while nothing has been seen: style 2 alone, then
        // kind 1 with style 3, gives kind 1, style 2 and found 0.
        if (k != 0 && s != 0 && kind == 0 && style == 0) {
            kind = k;
            style = s;
            found = 1;
            return;
        }
        if (kind == 0) kind = k;
        if (style == 0) style = s;
        if (kind != 0 && style != 0) return;
    }
}

double CToolPathPointsArray::GetLength() const
{
    assert(!empty() && "the length of an empty run");
    double length = 0.0;
    for (std::size_t i = 1; i < size(); ++i)
        length += (*this)[i - 1].GetDistanceXY((*this)[i]);
    return length;
}

int CToolPathPointsArray::GetOrientation() const
{
    if (size() < 3) return UNDETERMINED;
    std::vector<CDPoint2D> ring;
    ring.reserve(size());
    for (const CToolPathPoint& point : *this) {
        const CDPoint2D p(point.x, point.y);
        if (ring.empty() || !(ring.back() == p)) ring.push_back(p);
    }
    // The closing point would otherwise be its own neighbour's repeat and give a zero edge at the
    // extreme vertex.
    if (ring.size() >= 2 && ring.back() == ring.front()) ring.pop_back();
    if (ring.size() < 3) return UNDETERMINED;
    // The extreme vertex is convex, so the turn there is the ring's orientation.
    std::size_t extreme = 0;
    for (std::size_t i = 1; i < ring.size(); ++i) {
        const CDPoint2D& p = ring[i];
        const CDPoint2D& e = ring[extreme];
        if (p.y < e.y || (p.y == e.y && p.x > e.x)) extreme = i;
    }
    const CDPoint2D& e = ring[extreme];
    const CDPoint2D& next = ring[(extreme + 1) % ring.size()];
    const CDPoint2D& previous = ring[(extreme + ring.size() - 1) % ring.size()];
    const double e1x = next.x - e.x;
    const double e1y = next.y - e.y;
    const double e0x = previous.x - e.x;
    const double e0y = previous.y - e.y;
    // For the square (0,0), (1,0), (1,1), (0,1) the extreme vertex is (1,0); c = -1 * 1 - 0 * 0 =
    // -1, so it is counter-clockwise.
    const double c = e0x * e1y - e1x * e0y;
    if (c < 0) return COUNTER_CLOCKWISE;
    if (c > 0) return CLOCKWISE;
    return UNDETERMINED;
}

int CToolPathPointsArray::SetOrientation(int wanted)
{
    assert((wanted == CLOCKWISE || wanted == COUNTER_CLOCKWISE) && "no such orientation");
    const int found = GetOrientation();
    // Reversing keeps a closed run closed, since its equal end points just swap places.
    if (found != UNDETERMINED && found != wanted) std::reverse(begin(), end());
    return found;
}
