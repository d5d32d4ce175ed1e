/*
 * Takes points out of a set by nearness, using a tree whose nodes own ranges of m_order. Build
 * splits those ranges down to leaves, Search descends past spent nodes and boxes too far away, and
 * Take lowers the counts from a point's leaf up to the root. Boxes stay as built, so one may be
 * wider than its remaining points need.
 */
#include "toolpath/nearestpoints.h"

#include <algorithm>
#include <cassert>
#include <limits>

namespace {

// Leaves hold up to this many points: below it a plain loop beats descending further.
constexpr std::size_t kLeafPoints = 8;

}  // namespace

// The other vectors are sized from m_points because `points` has been moved from by then; this
// relies on m_points being declared first.
CNearestPoints::CNearestPoints(std::vector<CDPoint2D> points)
    : m_points(std::move(points)),
      m_leafOf(m_points.size(), 0),
      m_taken(m_points.size(), false)
{
    m_order.resize(m_points.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    if (m_points.empty()) return;
    m_nodes.reserve(2 * m_points.size() / kLeafPoints + 2);
    Build(0, m_points.size(), 0);
}

std::size_t CNearestPoints::Build(std::size_t first, std::size_t last, std::size_t parent)
{
    // The node is pushed before its children, so the root gets index 0 and a child's index is
    // above 0, which IsLeaf depends on.
    const std::size_t index = m_nodes.size();
    {
        CNode node;
        node.first = first;
        node.last = last;
        node.parent = parent;
        node.remaining = last - first;
        node.minX = node.minY = std::numeric_limits<double>::max();
        node.maxX = node.maxY = std::numeric_limits<double>::lowest();
        for (std::size_t k = first; k < last; ++k) {
            const CDPoint2D& p = m_points[m_order[k]];
            node.minX = std::min(node.minX, p.x);
            node.minY = std::min(node.minY, p.y);
            node.maxX = std::max(node.maxX, p.x);
            node.maxY = std::max(node.maxY, p.y);
        }
        m_nodes.push_back(node);
    }
    if (last - first <= kLeafPoints) {
        for (std::size_t k = first; k < last; ++k)
            m_leafOf[m_order[k]] = index;
        return index;
    }
    // Split across the wider side at the median, so the tree stays balanced whatever the spread.
    const bool alongX =
        m_nodes[index].maxX - m_nodes[index].minX >= m_nodes[index].maxY - m_nodes[index].minY;
    // Both halves hold at least one point, so the recursion ends even when all points coincide: 9
    // points split into 4 and 5, both leaves.
    const std::size_t middle = first + (last - first) / 2;
    const auto begin = m_order.begin();
    std::nth_element(
        begin + static_cast<std::ptrdiff_t>(first), begin + static_cast<std::ptrdiff_t>(middle),
        begin + static_cast<std::ptrdiff_t>(last), [&](std::size_t a, std::size_t b) {
            return alongX ? m_points[a].x < m_points[b].x : m_points[a].y < m_points[b].y;
        });
    const std::size_t low = Build(first, middle, index);
    const std::size_t high = Build(middle, last, index);
    // Stored by index after both calls, since their pushes may move m_nodes: 100 points reserve 27
    // nodes but make 31.
    m_nodes[index].low = low;
    m_nodes[index].high = high;
    return index;
}

double CNearestPoints::CNode::DistanceSquared(const CDPoint2D& p) const
{
    // Inside the box's span the distance along an axis is 0: for x from 2 to 5, a query at 4 gives
    // 0 and one at 7 gives 2.
    const double dx = std::max({minX - p.x, 0.0, p.x - maxX});
    const double dy = std::max({minY - p.y, 0.0, p.y - maxY});
    return dx * dx + dy * dy;
}

void CNearestPoints::Search(std::size_t index, const CDPoint2D& from, CBest& best) const
{
    const CNode& node = m_nodes[index];
    if (node.remaining == 0) return;
    // A box exactly as far as the best may still hold a lower index at the same distance.
    if (best.found && node.DistanceSquared(from) > best.distanceSquared) return;
    if (node.IsLeaf()) {
        for (std::size_t k = node.first; k < node.last; ++k) {
            const std::size_t point = m_order[k];
            if (m_taken[point]) continue;
            const double d = m_points[point].GetDistanceSquared(from);
            if (!best.found || d < best.distanceSquared ||
                (d == best.distanceSquared && point < best.index))
                best = {point, d, true};
        }
        return;
    }
    const bool lowFirst =
        m_nodes[node.low].DistanceSquared(from) <= m_nodes[node.high].DistanceSquared(from);
    // The nearer box goes first so that the best found there can rule out the other.
    Search(lowFirst ? node.low : node.high, from, best);
    Search(lowFirst ? node.high : node.low, from, best);
}

std::size_t CNearestPoints::TakeNearest(const CDPoint2D& from)
{
    assert(!IsEmpty() && "a point left to take");
    CBest best;
    Search(0, from, best);
    assert(best.found && "the count of remaining points is kept");
    Take(best.index);
    return best.index;
}

void CNearestPoints::Take(std::size_t index)
{
    assert(index < m_points.size() && !m_taken[index] && "a point still in the set");
    m_taken[index] = true;
    // The root is its own parent, so the loop ends by testing for node 0, after its count has been
    // lowered too.
    for (std::size_t node = m_leafOf[index];; node = m_nodes[node].parent) {
        --m_nodes[node].remaining;
        if (node == 0) break;
    }
}
