// The simple-polygon test: IsSimplePolygon decides whether a closed ring of points is simple,
// that is whether no two non-adjacent edges meet, by a sweep-line segment intersection test.
// The edge end points are visited from left to right (CEventQueue); the edges crossing the
// sweep position are held in vertical order (CSweepLine); only edges that become neighbours in
// that order are tested against each other, and each vertex is looked up in that order to
// catch an edge passing through it. n log n for n points.
//
// Most outlines are cut from shapes that are convex or star-shaped (circles, ellipses, ovals,
// rectangles, regular polygons, stars), and the offset asks this question before every call:
// a ring whose every edge turns the same way, and clearly so, about the mean of its points and
// that goes once around it is answered simple in linear time without the sweep. Its edges then
// lie in separate wedges about that centre; the test asks for a separation of at least 1e-9
// of the ring's size, many orders above the rounding of the sweep's sign tests, so the sweep
// would give the same answer.
//
// Contract:
// - The ring is taken as closed (edge i runs from point i to point (i + 1) mod n); a repeated
//   closing point is allowed. Points within SIMPLE_POLYGON_MERGE_TOLERANCE (0.0001, model units) of
//   the last point kept are merged first, and so is a last point within it of the first.
// - A ring with a coordinate that is not a finite number is not simple, whatever its size.
//   Otherwise a ring of 3 or fewer points (before or after merging) is simple.
// - Touching counts: a vertex on a non-adjacent edge, two vertices at the same place and
//   collinear overlap of non-adjacent edges all make a ring not simple. Edges that follow each
//   other never count as meeting, even where they overlap; but a spike that doubles back along
//   the previous edge leaves its tip on that edge (or the edge's start on the spike), which is a
//   touch, so in a ring of 4 or more points a spike is never simple.
// - The geometric tests are exact sign tests (CDPoint2D::IsLeft), with no tolerance.
// - xy order of points: by x, at equal x by y.
// Every object here lives for one test and is used by one thread.
#pragma once

#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/rbtree.h"

#include <cstddef>
#include <memory>
#include <vector>

// Points closer than this (model units) count as one vertex of the ring.
inline constexpr double SIMPLE_POLYGON_MERGE_TOLERANCE = 0.0001;

// Whether the closed ring is simple (see above).
[[nodiscard]] bool IsSimplePolygon(const CDPoint2DArray& ring);

// The edge end points of a ring in sweep order. The ring must have more than 2 points and must
// not end with a point within SIMPLE_POLYGON_MERGE_TOLERANCE of its first (programming errors; the
// queue is built all the same). The ring must outlive the queue.
class CEventQueue
{
  public:
    static constexpr int LEFT_END = 0;
    static constexpr int RIGHT_END = 1;

    struct CEvent
    {
        // Edge i runs from point i to point (i + 1) mod n.
        int edge = 0;
        // LEFT_END or RIGHT_END: the end that is the smaller, or the greater, in xy order.
        int endType = LEFT_END;
        // The ring's point at that end.
        const CDPoint2D* vertex = nullptr;
    };

    // Two events per edge, sorted by the xy order of their vertices, left ends before right
    // ends at the same point.
    explicit CEventQueue(const CDPoint2DArray& ring);

    // The next event in order, or null after the last.
    [[nodiscard]] const CEvent* Next();

  private:
    std::vector<CEvent> m_events;
    std::size_t m_next = 0;
};

// The edges crossing the sweep position in vertical order, bottom to top. The sweep line holds
// one segment (CSLseg) per edge of the ring, made once; a segment is on the line from Add to
// Remove. The ring has the queue's preconditions and must outlive the sweep line.
class CSweepLine
{
  public:
    struct CSLseg;

    // The vertical order of the sweep line, as the order tree asks it: order(t, s) is -1 when
    // the existing segment t lies below the new segment s at s's left end, +1 when above. Only
    // ever asked with the new segment as the searched key.
    struct CVerticalOrder
    {
        [[nodiscard]] int operator()(const CSLseg* t, const CSLseg* s) const;
    };
    using COrderTree = CRBTree<CSLseg*, CSLseg*, CSLseg*, CSLseg*, CVerticalOrder>;

    // One edge crossing the sweep position.
    struct CSLseg
    {
        int edge = 0;
        // The ends in xy order: left is the strictly smaller point.
        const CDPoint2D* leftEnd = nullptr;
        const CDPoint2D* rightEnd = nullptr;
        // The neighbours in vertical order, or null.
        CSLseg* above = nullptr;
        CSLseg* below = nullptr;
        // Where the segment sits in the vertical order tree; null while it is not on the line.
        COrderTree::CNode* orderNode = nullptr;
    };

    explicit CSweepLine(const CDPoint2DArray& ring);
    CSweepLine(const CSweepLine&) = delete;
    CSweepLine& operator=(const CSweepLine&) = delete;
    ~CSweepLine() = default;

    // Places the segment of the event's edge in vertical order at the event's vertex (a left
    // end) and answers it. Adding an edge twice is a programming error and answers the segment
    // already present.
    CSLseg* Add(const CEventQueue::CEvent& event);
    // The segment of the event's edge while it is on the line, or null.
    [[nodiscard]] CSLseg* Find(const CEventQueue::CEvent& event) const;
    // Joins the segment's neighbours to each other and takes it off the line.
    void Remove(CSLseg* segment);
    // Whether a segment on the sweep line, other than the two edges at vertex (a point of the
    // ring), passes through vertex. Asked before the events at vertex are handled.
    [[nodiscard]] bool IsOnOtherEdge(const CDPoint2D& vertex) const;
    // Whether the two segments meet: crossing, touching and collinear overlap count; a null
    // segment or two segments of adjacent edges never meet.
    [[nodiscard]] bool Intersect(const CSLseg* s1, const CSLseg* s2) const;

    // Vertical order of the new segment s against the active segment t at s's left end p:
    // +1 when s lies above t, -1 when below. p above or below t's line decides; with p on it
    // (a shared or touching point), the side of s's right end does; with the two on one line,
    // the edge numbers (never 0 for two edges). A vertical t counts as standing at p's height
    // and steeper than any other edge through p.
    [[nodiscard]] static int CompareVertical(const CSLseg& s, const CSLseg& t);

  private:
    int m_pointCount = 0;
    const CDPoint2DArray& m_ring;
    // The segment of edge i at index i, all made at once, so that no segment is allocated or
    // searched for one by one.
    std::unique_ptr<CSLseg[]> m_segments;
    // The vertical order; the above and below links mirror it.
    COrderTree m_order;
    CSLseg* m_pTop = nullptr;
};
