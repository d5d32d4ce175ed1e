// CNearestPoints: a set of points from which the one nearest to a query is taken out, again and
// again, so that runs can be chained from where the tool is to the closest start left.
//
// Contract:
// - Built from points in x and y (any length unit); point i keeps index i. The index holds its
//   own copy of the points.
// - TakeNearest gives the index of the remaining point nearest to the query (plain Euclidean
//   distance), ties going to the lowest index, so the answer is the one a search over every
//   remaining point in index order would give; that point leaves the set. Take removes a chosen
//   point. Taking from an empty set, or a point already taken, is a programming error.
// - The points sit in a balanced k-d tree of boxes that counts the points still in each box, so
//   taken points cost nothing to skip: building is O(n log n), a query visits the few boxes near
//   the answer (O(log n) for points spread over the plane).
// An instance belongs to one thread.
#pragma once

#include "geometry/point2d.h"

#include <cstddef>
#include <vector>

class CNearestPoints
{
  public:
    explicit CNearestPoints(std::vector<CDPoint2D> points);

    [[nodiscard]] bool IsEmpty() const { return m_nodes.empty() || m_nodes.front().remaining == 0; }

    // The index of the remaining point nearest to `from`, taken out of the set.
    std::size_t TakeNearest(const CDPoint2D& from);
    // Takes point `index` out of the set.
    void Take(std::size_t index);

  private:
    struct CNode
    {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
        // The node's points are m_order[first, last); a node with no children is a leaf.
        std::size_t first = 0;
        std::size_t last = 0;
        std::size_t parent = 0;
        std::size_t low = 0;
        std::size_t high = 0;
        std::size_t remaining = 0;
        [[nodiscard]] bool IsLeaf() const { return low == 0; }
        [[nodiscard]] double DistanceSquared(const CDPoint2D& p) const;
    };
    struct CBest
    {
        std::size_t index = 0;
        double distanceSquared = 0.0;
        bool found = false;
    };

    std::size_t Build(std::size_t first, std::size_t last, std::size_t parent);
    void Search(std::size_t node, const CDPoint2D& from, CBest& best) const;

    std::vector<CDPoint2D> m_points;
    // Point indices, grouped so that each node's points are one range.
    std::vector<std::size_t> m_order;
    // Node 0 is the root; its children are never node 0, which marks a leaf.
    std::vector<CNode> m_nodes;
    std::vector<std::size_t> m_leafOf;
    std::vector<bool> m_taken;
};
