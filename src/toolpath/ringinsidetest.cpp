#include "toolpath/ringinsidetest.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rows per edge: a ring whose edges are short against its height lists each edge in about one
// row, so a row holds a few edges.
constexpr double kRowsPerEdge = 0.5;
// The most row entries per edge beyond the first: a ring that winds up and down its whole height
// many times gets fewer, taller rows instead of lists that grow with rows times edges.
constexpr double kExtraEntriesPerEdge = 3.0;

}  // namespace

void CRingInsideTest::Build(const std::vector<CEdgeRange>& edges)
{
    m_minY = std::numeric_limits<double>::max();
    m_maxY = std::numeric_limits<double>::lowest();
    double span = 0.0;
    for (const CEdgeRange& edge : edges) {
        m_minY = std::min({m_minY, edge.y0, edge.y1});
        m_maxY = std::max({m_maxY, edge.y0, edge.y1});
        span += std::abs(edge.y1 - edge.y0);
    }
    const double height = m_maxY - m_minY;
    // A flat ring (or one of coordinates that are not finite) has no edge that can count.
    if (!(height > 0.0) || !std::isfinite(height) || !std::isfinite(span)) {
        m_count = 0;
        return;
    }
    const double edgeCount = static_cast<double>(edges.size());
    const double rows =
        std::max(1.0, std::floor(std::min(kRowsPerEdge * edgeCount,
                                          kExtraEntriesPerEdge * edgeCount * height / span)));
    m_rowsPerUnit = rows / height;
    m_rowStart.assign(static_cast<std::size_t>(rows) + 1, 0);

    // Each edge is listed in the rows from its low end's to its high end's: every y of its
    // half-open range falls in one of them, since the row of a y never decreases as y grows.
    const auto forEachRow = [this](const CEdgeRange& edge, auto&& visit) {
        if (edge.y0 == edge.y1) return;
        const std::size_t last = RowOf(std::max(edge.y0, edge.y1));
        for (std::size_t row = RowOf(std::min(edge.y0, edge.y1)); row <= last; ++row)
            visit(row);
    };
    for (const CEdgeRange& edge : edges)
        forEachRow(edge, [this](std::size_t row) { ++m_rowStart[row + 1]; });
    for (std::size_t row = 1; row < m_rowStart.size(); ++row)
        m_rowStart[row] += m_rowStart[row - 1];
    m_listed.resize(m_rowStart.back());
    std::vector<std::uint32_t> next(m_rowStart.begin(), m_rowStart.end() - 1);
    for (std::size_t i = 0; i < edges.size(); ++i)
        forEachRow(edges[i],
                   [&](std::size_t row) { m_listed[next[row]++] = static_cast<std::uint32_t>(i); });
}

std::size_t CRingInsideTest::RowOf(double y) const
{
    const double row = std::floor((y - m_minY) * m_rowsPerUnit);
    const std::size_t last = m_rowStart.size() - 2;
    if (!(row > 0.0)) return 0;
    return row >= static_cast<double>(last) ? last : static_cast<std::size_t>(row);
}
