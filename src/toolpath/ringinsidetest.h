// CRingInsideTest: whether points lie inside one closed ring by the even-odd rule, answered from
// the few edges that cross the point's row instead of from every edge of the ring. The contour
// tree asks this of each contour once per contour inserted below it, so a pocket of a thousand
// rings asks it millions of times.
//
// Contract:
// - Built from the first `count` points of a ring (x and y; z ignored), taken as closed: edge i
//   runs from point i - 1 to point i, edge 0 from the last point to the first. The test keeps its
//   own copy of what it needs, so the ring may be copied or moved afterwards.
// - For a ring of finite coordinates Contains answers exactly what the plain loop over every edge
//   answers: an edge counts when
//   y lies in its half-open range [low y, high y) and the edge crosses that row right of x, the
//   crossing computed from the edge's start as the plain loop does. Horizontal edges never count;
//   a ring of fewer than 3 points, or with a coordinate that is not finite, contains nothing.
// - The edges are sorted into rows of equal height; each edge is listed in every row its y range
//   meets. The rows are as many as half the edges, fewer where the ring winds up and down so much
//   that the lists would grow past a few entries per edge.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CRingInsideTest
{
  public:
    template <typename Points>
    CRingInsideTest(const Points& ring, std::size_t count)
    {
        if (count < 3) return;
        m_edges.reserve(count);
        for (std::size_t i = 0, j = count - 1; i < count; j = i++)
            m_edges.push_back({ring[j].x, ring[j].y, ring[i].x, ring[i].y});
        Build();
    }

    // Whether (x, y) lies inside the ring by the even-odd rule.
    [[nodiscard]] bool Contains(double x, double y) const;
    // The memory the test holds (bytes).
    [[nodiscard]] std::size_t GetHeapBytes() const
    {
        return m_edges.capacity() * sizeof(CEdge) +
               (m_rowStart.capacity() + m_listed.capacity()) * sizeof(std::uint32_t);
    }

  private:
    // An edge from (x0, y0) to (x1, y1), as the ring runs.
    struct CEdge
    {
        double x0;
        double y0;
        double x1;
        double y1;
    };

    void Build();
    [[nodiscard]] std::size_t RowOf(double y) const;

    std::vector<CEdge> m_edges;
    // The edges of row r are m_listed[m_rowStart[r]] .. m_listed[m_rowStart[r + 1] - 1].
    std::vector<std::uint32_t> m_rowStart;
    std::vector<std::uint32_t> m_listed;
    double m_minY = 0.0;
    double m_maxY = 0.0;
    double m_rowsPerUnit = 0.0;
};
