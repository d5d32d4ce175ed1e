#include "toolpath/segmentindex.h"

#include <algorithm>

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
