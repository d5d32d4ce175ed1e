#include "toolpath/segmentindex.h"

#include <algorithm>

namespace {

// Ranges this short are checked segment by segment: a box per segment would cost more than it
// saves.
constexpr std::size_t kLeafSize = 8;

}  // namespace

CSegmentIndex::CBox CSegmentIndex::CBox::Of(const CDPoint3D& a, const CDPoint3D& b)
{
    return {std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void CSegmentIndex::CBox::Add(const CBox& other)
{
    minX = std::min(minX, other.minX);
    minY = std::min(minY, other.minY);
    maxX = std::max(maxX, other.maxX);
    maxY = std::max(maxY, other.maxY);
}

bool CSegmentIndex::CBox::Overlaps(const CBox& other) const
{
    return minX <= other.maxX && other.minX <= maxX && minY <= other.maxY && other.minY <= maxY;
}

void CSegmentIndex::Build()
{
    if (m_boxes.empty()) return;
    // A complete binary tree over the ranges: at most 4 n / kLeafSize nodes.
    m_nodes.assign(4 * (m_boxes.size() / kLeafSize + 1), CBox{});
    const auto build = [this](auto& self, std::size_t node, std::size_t first,
                              std::size_t last) -> void {
        CBox box = m_boxes[first];
        if (last - first <= kLeafSize) {
            for (std::size_t i = first + 1; i < last; ++i)
                box.Add(m_boxes[i]);
        } else {
            const std::size_t middle = first + (last - first) / 2;
            self(self, 2 * node + 1, first, middle);
            self(self, 2 * node + 2, middle, last);
            box = m_nodes[2 * node + 1];
            box.Add(m_nodes[2 * node + 2]);
        }
        m_nodes[node] = box;
    };
    build(build, 0, 0, m_boxes.size());
}

void CSegmentIndex::Near(const CDPoint3D& a, const CDPoint3D& b, double radius,
                         std::vector<std::size_t>& out) const
{
    out.clear();
    if (m_boxes.empty()) return;
    CBox query = CBox::Of(a, b);
    query.minX -= radius;
    query.minY -= radius;
    query.maxX += radius;
    query.maxY += radius;
    Collect(0, 0, m_boxes.size(), query, out);
}

void CSegmentIndex::Collect(std::size_t node, std::size_t first, std::size_t last,
                            const CBox& query, std::vector<std::size_t>& out) const
{
    if (!m_nodes[node].Overlaps(query)) return;
    if (last - first <= kLeafSize) {
        for (std::size_t i = first; i < last; ++i)
            if (m_boxes[i].Overlaps(query)) out.push_back(i);
        return;
    }
    // The lower half first keeps the answers ascending.
    const std::size_t middle = first + (last - first) / 2;
    Collect(2 * node + 1, first, middle, query, out);
    Collect(2 * node + 2, middle, last, query, out);
}
