// CSegmentIndex: the segments of a closed contour in a hierarchy of bounding boxes, so that the
// segments near a query segment are found without visiting the rest of the contour.
//
// Contract:
// - Built from the contour's points; segment i joins point i and point i + 1 (the last one joins
//   the last point and the first). x and y only; z is ignored. The index keeps its own copy of
//   the boxes, not of the points, so the contour may be copied or moved afterwards, but the
//   answers speak of the contour as it was at construction.
// - Near answers a superset: every segment whose distance to the query segment is at most the
//   radius is among the answers (more may be; the caller measures them). The answers come in
//   ascending order, without repeats, so a search over them visits segments in the same order
//   as a plain loop over the whole contour would.
// - The boxes follow the contour's own order, which keeps neighbouring segments together: on a
//   contour whose segments are short against its size a query visits a few boxes per level.
#pragma once

#include "geometry/point3d.h"

#include <cstddef>
#include <vector>

class CSegmentIndex
{
  public:
    // The contour as a sequence of points (at least one), taken as closed.
    template <typename Points>
    explicit CSegmentIndex(const Points& points)
    {
        m_boxes.reserve(points.size());
        for (std::size_t i = 0; i < points.size(); ++i)
            m_boxes.push_back(CBox::Of(points[i], points[(i + 1) % points.size()]));
        Build();
    }

    [[nodiscard]] std::size_t GetSegmentCount() const { return m_boxes.size(); }

    // Replaces out by the segments that may come within radius of the segment a-b.
    void Near(const CDPoint3D& a, const CDPoint3D& b, double radius,
              std::vector<std::size_t>& out) const;

  private:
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

    void Build();
    void Collect(std::size_t node, std::size_t first, std::size_t last, const CBox& query,
                 std::vector<std::size_t>& out) const;

    // Segment boxes, then the box of every range of the hierarchy: node 0 covers all segments,
    // node i's halves are nodes 2i + 1 and 2i + 2, down to ranges of a few segments.
    std::vector<CBox> m_boxes;
    std::vector<CBox> m_nodes;
};
