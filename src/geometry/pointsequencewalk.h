// CDPointSequenceWalk: a point sequence measured once, so that many distances along it are placed
// by a binary search over the running lengths of its edges instead of a walk from its start for
// each one (a text laid along a contour asks three times a letter).
//
// Contract:
// - Every answer is the sequence's own, bit for bit: GetSegmentAtDistance and GetPointAtDistance
//   give the edge, the remainder and the point that CDPointSequence's queries of the same names
//   give, in both walking directions, with the same tolerances at the ends of the walk and the
//   same laps round a closed sequence. The running lengths are summed edge by edge in the order
//   each walk meets the edges, so they are the very sums the walk compares with the distance.
// - The walk refers to the sequence it measured: the sequence must outlive it and must not
//   change while it is used.
// - Building costs one pass over the edges in each direction; each query then costs the
//   logarithm of the number of edges.
#pragma once

#include "geometry/point2d.h"
#include "geometry/pointsequence.h"

#include <cstddef>
#include <vector>

class CDPointSequenceWalk
{
  public:
    explicit CDPointSequenceWalk(const CDPointSequence& sequence);

    // As CDPointSequence::GetSegmentAtDistance.
    [[nodiscard]] int GetSegmentAtDistance(double& distance, bool fromEnd) const;
    // As CDPointSequence::GetPointAtDistance.
    bool GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const;

  private:
    // The running lengths of one walking direction: Sums[k] is the length of the first k edges
    // the walk meets (Sums[0] = 0). An edge between points that are not finite has a length
    // that is not a number, and so has every sum after it: the search stops before the first
    // such sum (at Searchable), where every comparison of the walk fails.
    struct CRunningLengths
    {
        std::vector<double> Sums;
        std::size_t Searchable = 0;
    };

    // The edge search of PlaceOnWalk over the running lengths.
    int FindEdge(double& remaining, bool fromEnd, double& total) const;

    const CDPointSequence* m_sequence;
    CRunningLengths m_forward;
    CRunningLengths m_backward;
};
