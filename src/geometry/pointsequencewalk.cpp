#include "geometry/pointsequencewalk.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Sums the lengths in the order given, as the walk adds them, and marks where the sums stop
// being numbers.
template <class EdgeLength>
void SumEdges(int edges, const EdgeLength& lengthOfNth, std::vector<double>& sums,
              std::size_t& searchable)
{
    sums.clear();
    sums.reserve(static_cast<std::size_t>(edges) + 1);
    double sum = 0.0;
    sums.push_back(sum);
    for (int n = 0; n < edges; ++n) {
        sum = sum + lengthOfNth(n);
        sums.push_back(sum);
    }
    const auto notANumber =
        std::find_if(sums.begin(), sums.end(), [](double s) { return std::isnan(s); });
    searchable = static_cast<std::size_t>(std::distance(sums.begin(), notANumber));
}

}  // namespace

CDPointSequenceWalk::CDPointSequenceWalk(const CDPointSequence& sequence) : m_sequence(&sequence)
{
    const CDPoint2DArray& points = sequence.GetPoints();
    const int count = static_cast<int>(points.size());
    const int edges = sequence.GetEdgeCount();
    const auto at = [&points](int i) -> const CDPoint2D& {
        return points[static_cast<std::size_t>(i)];
    };
    // Forward the n-th edge met is edge n; backward it is the edge ending at point edges − n,
    // measured from its far end as the backward walk measures it.
    SumEdges(
        edges, [&](int n) { return at(n).GetDistance(at((n + 1) % count)); }, m_forward.Sums,
        m_forward.Searchable);
    SumEdges(
        edges,
        [&](int n) {
            const int j = edges - n;
            return at(j % count).GetDistance(at(j - 1));
        },
        m_backward.Sums, m_backward.Searchable);
}

int CDPointSequenceWalk::GetSegmentAtDistance(double& distance, bool fromEnd) const
{
    return m_sequence->PlaceOnWalk(distance, fromEnd, [&](double& remaining, double& total) {
        return FindEdge(remaining, fromEnd, total);
    });
}

bool CDPointSequenceWalk::GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const
{
    at = CDPoint2D();
    double remaining = distance;
    const int i = GetSegmentAtDistance(remaining, fromEnd);
    return i >= 0 && m_sequence->PointOnEdge(i, remaining, fromEnd, at);
}

int CDPointSequenceWalk::FindEdge(double& remaining, bool fromEnd, double& total) const
{
    const CRunningLengths& lengths = fromEnd ? m_backward : m_forward;
    const auto first = std::next(lengths.Sums.begin());
    const auto last =
        std::next(lengths.Sums.begin(), static_cast<std::ptrdiff_t>(lengths.Searchable));
    // The sums never decrease, so the first edge whose end lies strictly beyond remaining
    // (forward) or reaches it (backward) is found by bisection.
    const auto end = fromEnd ? std::lower_bound(first, last, remaining)
                             : std::upper_bound(first, last, remaining);
    if (end >= last) {
        total = lengths.Sums.back();
        return -1;
    }
    remaining -= *std::prev(end);
    const auto met = static_cast<int>(std::distance(first, end));  // the edges met before it
    if (!fromEnd) return met;
    const int count = static_cast<int>(m_sequence->GetPoints().size());
    const int edges = static_cast<int>(lengths.Sums.size()) - 1;
    return (edges - met) % count;
}
