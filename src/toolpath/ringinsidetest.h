// CRingInsideTest: whether points lie inside one closed ring by the even-odd rule, answered from
// the few edges that cross the point's row instead of from every edge of the ring. The contour
// tree asks this of each contour once per contour inserted below it, so a pocket of a thousand
// rings asks it millions of times.
//
// Contract:
// - Built from the first `count` points of a ring (x and y; z ignored), taken as closed: edge i
//   runs from point i - 1 to point i, edge 0 from the last point to the first. The test keeps
//   the edges' numbers in rows, not the edges: Contains is given the points it was built from
//   (or an unchanged copy of them), so a test holds a few bytes per edge beside the ring.
// - For a ring of finite coordinates Contains answers exactly what the plain loop over every edge
//   answers: an edge counts when
//   y lies in its half-open range [low y, high y) and the edge crosses that row right of x, the
//   crossing computed from the edge's start as the plain loop does. Horizontal edges never count;
//   a ring of fewer than 3 points, or with a coordinate that is not finite, contains nothing.
// - The edges are sorted into rows of equal height; each edge is listed in every row its y range
//   meets. The rows are as many as half the edges, fewer where the ring winds up and down so much
//   that the lists would grow past a few entries per edge.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

class CRingInsideTest
{
  public:
    template <typename Points>
    CRingInsideTest(const Points& ring, std::size_t count) : m_count(count)
    {
        if (count < 3) {
            m_count = 0;
            return;
        }
        assert(count < std::numeric_limits<std::uint32_t>::max() && "ring too long");
        std::vector<CEdgeRange> ranges;
        ranges.reserve(count);
        for (std::size_t i = 0, j = count - 1; i < count; j = i++)
            ranges.push_back({ring[j].y, ring[i].y});
        Build(ranges);
    }

    // Whether (x, y) lies inside the ring (the points the test was built from) by the even-odd
    // rule.
    template <typename Points>
    [[nodiscard]] bool Contains(const Points& ring, double x, double y) const
    {
        if (m_count == 0 || !(y >= m_minY) || !(y < m_maxY)) return false;
        const std::size_t row = RowOf(y);
        bool inside = false;
        for (std::uint32_t k = m_rowStart[row]; k < m_rowStart[row + 1]; ++k) {
            const std::size_t i = m_listed[k];
            const auto& start = ring[i == 0 ? m_count - 1 : i - 1];
            const auto& end = ring[i];
            if ((start.y <= y && y < end.y) || (end.y <= y && y < start.y)) {
                if (start.x + (y - start.y) * (end.x - start.x) / (end.y - start.y) > x)
                    inside = !inside;
            }
        }
        return inside;
    }

    // The memory the test holds (bytes).
    [[nodiscard]] std::size_t GetHeapBytes() const
    {
        return (m_rowStart.capacity() + m_listed.capacity()) * sizeof(std::uint32_t);
    }

  private:
    // The y of an edge's start and end, as the ring runs.
    struct CEdgeRange
    {
        double y0;
        double y1;
    };

    // The rows of the edges; a flat ring (or one of coordinates that are not finite) gets none
    // and contains nothing.
    void Build(const std::vector<CEdgeRange>& edges);
    [[nodiscard]] std::size_t RowOf(double y) const;

    // The edges of the ring: none when it contains nothing.
    std::size_t m_count;
    // The edges of row r are m_listed[m_rowStart[r]] .. m_listed[m_rowStart[r + 1] - 1].
    std::vector<std::uint32_t> m_rowStart;
    std::vector<std::uint32_t> m_listed;
    double m_minY = 0.0;
    double m_maxY = 0.0;
    double m_rowsPerUnit = 0.0;
};
