// CSegmentIndex: the segments of a closed contour in a hierarchy of bounding boxes, so that the
// segments near a query segment are found without visiting the rest of the contour.
//
// Contract:
// - Built from the contour's points; segment i joins point i and point i + 1 (the last one joins
//   the last point and the first). x and y only; z is ignored. The index keeps the boxes of
//   ranges of segments, not those of each segment nor the points: Near is given the points the
//   index was built from (or an unchanged copy of them) and reads the segments' own boxes there,
//   so an index holds about half a box per segment.
// - Near answers a superset: every segment whose distance to the query segment is at most the
//   radius is among the answers (more may be; the caller measures them). The answers come in
//   ascending order, without repeats, so a search over them visits segments in the same order
//   as a plain loop over the whole contour would.
// - The boxes follow the contour's own order, which keeps neighbouring segments together: on a
//   contour whose segments are short against its size a query visits a few boxes per level.
#pragma once

#include "geometry/point3d.h"

#include <cassert>
#include <cstddef>
#include <vector>

class CSegmentIndex
{
  public:
    // The contour as a sequence of points (at least one), taken as closed.
    template <typename Points>
    explicit CSegmentIndex(const Points& points) : m_count(points.size())
    {
        if (m_count == 0) return;
        m_nodes.assign(LastNode() + 1, CBox{});
        Build(points, 0, 0, m_count);
    }

    [[nodiscard]] std::size_t GetSegmentCount() const { return m_count; }
    // The memory the index holds (bytes).
    [[nodiscard]] std::size_t GetHeapBytes() const { return m_nodes.capacity() * sizeof(CBox); }

    // Replaces out by the segments of the contour (the points the index was built from) that may
    // come within radius of the segment a-b.
    template <typename Points>
    void Near(const Points& points, const CDPoint3D& a, const CDPoint3D& b, double radius,
              std::vector<std::size_t>& out) const
    {
        assert(points.size() == m_count && "the points the index was built from");
        out.clear();
        if (m_count == 0) return;
        CBox query = CBox::Of(a, b);
        query.minX -= radius;
        query.minY -= radius;
        query.maxX += radius;
        query.maxY += radius;
        Collect(points, 0, 0, m_count, query, out);
    }

  private:
    // Ranges this short are checked segment by segment: a box per segment would cost more than it
    // saves.
    static constexpr std::size_t LEAF_SIZE = 8;

    struct CBox
    {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;

        static CBox Of(const CDPoint3D& a, const CDPoint3D& b);
        void Add(const CBox& other);
        [[nodiscard]] bool Overlaps(const CBox& other) const;
    };

    // The highest node of the hierarchy: the upper half of a range is never the smaller, so the
    // last node on the deepest level is the one reached by always taking the upper half.
    [[nodiscard]] std::size_t LastNode() const
    {
        std::size_t node = 0;
        for (std::size_t first = 0; m_count - first > LEAF_SIZE; node = 2 * node + 2)
            first += (m_count - first) / 2;
        return node;
    }

    template <typename Points>
    [[nodiscard]] CBox SegmentBox(const Points& points, std::size_t i) const
    {
        return CBox::Of(points[i], points[(i + 1) % m_count]);
    }

    // The box of the node over segments first .. last - 1, and those of the nodes below it.
    template <typename Points>
    CBox Build(const Points& points, std::size_t node, std::size_t first, std::size_t last)
    {
        CBox box = SegmentBox(points, first);
        if (last - first <= LEAF_SIZE) {
            for (std::size_t i = first + 1; i < last; ++i)
                box.Add(SegmentBox(points, i));
        } else {
            const std::size_t middle = first + (last - first) / 2;
            box = Build(points, 2 * node + 1, first, middle);
            box.Add(Build(points, 2 * node + 2, middle, last));
        }
        m_nodes[node] = box;
        return box;
    }

    template <typename Points>
    void Collect(const Points& points, std::size_t node, std::size_t first, std::size_t last,
                 const CBox& query, std::vector<std::size_t>& out) const
    {
        if (!m_nodes[node].Overlaps(query)) return;
        if (last - first <= LEAF_SIZE) {
            for (std::size_t i = first; i < last; ++i)
                if (SegmentBox(points, i).Overlaps(query)) out.push_back(i);
            return;
        }
        // The lower half first keeps the answers ascending.
        const std::size_t middle = first + (last - first) / 2;
        Collect(points, 2 * node + 1, first, middle, query, out);
        Collect(points, 2 * node + 2, middle, last, query, out);
    }

    std::size_t m_count = 0;
    // The box of every range of the hierarchy: node 0 covers all segments, node i's halves are
    // nodes 2i + 1 and 2i + 2, down to ranges of a few segments.
    std::vector<CBox> m_nodes;
};
