#include "geometry/simplepolygon.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <functional>
#include <limits>

namespace {

// xy order: 1 when a is the greater, -1 when the smaller, 0 when equal.
int CompareXY(const CDPoint2D& a, const CDPoint2D& b)
{
    if (a.x > b.x) return 1;
    if (a.x < b.x) return -1;
    if (a.y > b.y) return 1;
    if (a.y < b.y) return -1;
    return 0;
}

// The separation, relative to the ring's size, that the star-shaped test asks for: far above
// the rounding of the sweep's sign tests (about 1e-15 of the size), far below any gap that an
// outline of a real part has.
constexpr double kStarMargin = 1e-9;

// Whether the ring (merged, at least 4 points) is star-shaped about the mean m of its points
// with room to spare: every edge turns strictly the same way about m, the ring goes once
// around m (it crosses the horizontal line through m twice), and no edge comes near the
// wedges of edges that are not its neighbours. A point of edge i lies at least h_i (the
// distance of m from the edge's line) from m, and the wedges of two edges that are not
// neighbours are apart by at least the narrowest wedge angle a, so such edges (and an edge
// and a vertex that is not its own) are at least min h · sin(min(a, π/2)) apart; that bound
// must reach kStarMargin times the ring's diameter. Squares throughout, so no root is taken.
bool IsClearlyStarShaped(const CDPoint2DArray& ring)
{
    const std::size_t n = ring.size();
    CDPoint2D mean{0.0, 0.0};
    for (const CDPoint2D& p : ring)
        mean = mean + p;
    mean = mean * (1.0 / static_cast<double>(n));

    int turn = 0;
    int crossings = 0;
    double radiusSquared = 0.0;
    double heightSquared = std::numeric_limits<double>::infinity();
    double sineSquared = 1.0;
    CDPoint2D p = ring[n - 1] - mean;
    for (std::size_t i = 0; i < n; ++i) {
        const CDPoint2D q = ring[i] - mean;
        const double cross = p.x * q.y - p.y * q.x;
        const int side = cross > 0.0 ? 1 : (cross < 0.0 ? -1 : 0);
        if (side == 0 || (turn != 0 && side != turn)) return false;
        turn = side;
        if ((p.y < 0.0) != (q.y < 0.0)) ++crossings;
        const double pp = p.x * p.x + p.y * p.y;
        const double qq = q.x * q.x + q.y * q.y;
        const CDPoint2D edge = q - p;
        const double crossSquared = cross * cross;
        const double height = crossSquared / (edge.x * edge.x + edge.y * edge.y);
        const double sine = crossSquared / (pp * qq);
        // Coordinates whose squares overflow or vanish leave the question to the sweep.
        if (!std::isfinite(qq) || !std::isfinite(height) || !std::isfinite(sine)) return false;
        radiusSquared = std::max(radiusSquared, qq);
        heightSquared = std::min(heightSquared, height);
        sineSquared = std::min(sineSquared, sine);
        p = q;
    }
    if (crossings != 2) return false;
    // The diameter is at most twice the largest distance from the mean.
    const double diameterSquared = 4.0 * radiusSquared;
    return heightSquared * sineSquared >= kStarMargin * kStarMargin * diameterSquared;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// IsSimplePolygon

bool IsSimplePolygon(const CDPoint2DArray& ring)
{
    // A coordinate that is not a number has no place in the xy order the sweep sorts by.
    if (!std::all_of(ring.begin(), ring.end(), [](const CDPoint2D& p) { return p.IsFinite(); }))
        return false;
    if (ring.size() <= 3) return true;

    CDPoint2DArray cleaned(ring);
    cleaned.RemoveClosePoints(SIMPLE_POLYGON_MERGE_TOLERANCE, true);
    if (cleaned.size() <= 3) return true;
    if (IsClearlyStarShaped(cleaned)) return true;

    CEventQueue queue(cleaned);
    CSweepLine sweep(cleaned);
    const CDPoint2D* previousVertex = nullptr;
    while (const CEventQueue::CEvent* event = queue.Next()) {
        if (event->vertex != previousVertex) {
            // Events at one place are consecutive. Two ring points there mean that the edges at
            // one meet the edges at the other, none of them adjacent (neighbouring points are
            // never equal after merging).
            if (previousVertex != nullptr && *previousVertex == *event->vertex) return false;
            // A vertex on another edge: the touch is found here, where the edges through the
            // point are still in their order, instead of hoping that the right pair become
            // neighbours (a spike along an edge can sit between them).
            if (sweep.IsOnOtherEdge(*event->vertex)) return false;
            previousVertex = event->vertex;
        }

        if (event->endType == CEventQueue::LEFT_END) {
            const CSweepLine::CSLseg* segment = sweep.Add(*event);
            if (sweep.Intersect(segment, segment->above) ||
                sweep.Intersect(segment, segment->below))
                return false;
        } else {
            CSweepLine::CSLseg* segment = sweep.Find(*event);
            assert(segment != nullptr && "right end of an edge that was never added");
            if (segment == nullptr) continue;
            if (sweep.Intersect(segment->above, segment->below)) return false;
            sweep.Remove(segment);
        }
    }
    return true;
}

// ------------------------------------------------------------------------------------------------
// CEventQueue

CEventQueue::CEventQueue(const CDPoint2DArray& ring)
{
    const int n = static_cast<int>(ring.size());
    assert(n > 2 && "the sweep needs a ring of more than 2 points");
    assert((n == 0 || !ring.back().IsNear(ring.front(), SIMPLE_POLYGON_MERGE_TOLERANCE)) &&
           "the ring must not repeat its first point at the end");

    m_events.reserve(2 * ring.size());
    for (int i = 0; i < n; ++i) {
        const CDPoint2D* a = &ring[static_cast<std::size_t>(i)];
        const CDPoint2D* b = &ring[static_cast<std::size_t>((i + 1) % n)];
        const bool aIsLeft = CompareXY(*a, *b) < 0;
        m_events.push_back({i, aIsLeft ? LEFT_END : RIGHT_END, a});
        m_events.push_back({i, aIsLeft ? RIGHT_END : LEFT_END, b});
    }
    // Left ends before right ends at one point, so that an edge starting where another ends is
    // placed while the other is still there to be compared with. The edge number only makes the
    // order reproducible.
    std::sort(m_events.begin(), m_events.end(), [](const CEvent& a, const CEvent& b) {
        const int order = CompareXY(*a.vertex, *b.vertex);
        if (order != 0) return order < 0;
        if (a.endType != b.endType) return a.endType < b.endType;
        return a.edge < b.edge;
    });
}

const CEventQueue::CEvent* CEventQueue::Next()
{
    if (m_next >= m_events.size()) return nullptr;
    return &m_events[m_next++];
}

// ------------------------------------------------------------------------------------------------
// CSweepLine

CSweepLine::CSweepLine(const CDPoint2DArray& ring)
    : m_pointCount(static_cast<int>(ring.size())),
      m_ring(ring),
      m_segments(std::make_unique<CSLseg[]>(ring.size()))
{
    m_order.SetUniqueKeys(true);
}

int CSweepLine::CompareVertical(const CSLseg& s, const CSLseg& t)
{
    // t runs from its left end to its right end (upwards when vertical), so "left of t" is
    // "above t". An active vertical t always has s's left end on its line: a vertical edge
    // stands at its lower end's height and is steeper than any other edge through that point,
    // as if the sweep line leaned an infinitesimal amount.
    const int side = s.leftEnd->IsLeft(*t.leftEnd, *t.rightEnd);
    if (side != 0) return side;
    const int turn = s.rightEnd->IsLeft(*t.leftEnd, *t.rightEnd);
    if (turn != 0) return turn;
    // On one line through p: overlapping, or one edge going straight on from the other. Either
    // order is true to the geometry; the edge numbers make it a strict one.
    if (s.edge != t.edge) return s.edge > t.edge ? 1 : -1;
    return 0;
}

int CSweepLine::CVerticalOrder::operator()(const CSLseg* t, const CSLseg* s) const
{
    const int order = CompareVertical(*s, *t);
    assert(order != 0 && "a segment compared with itself");
    return -order;
}

CSweepLine::CSLseg* CSweepLine::Add(const CEventQueue::CEvent& event)
{
    assert(event.edge >= 0 && event.edge < m_pointCount && "edge number outside the ring");
    if (event.edge < 0 || event.edge >= m_pointCount) return nullptr;
    CSLseg* segment = &m_segments[static_cast<std::size_t>(event.edge)];
    assert(segment->orderNode == nullptr && "edge added twice");
    if (segment->orderNode != nullptr) return segment;

    segment->edge = event.edge;
    const CDPoint2D* a = &m_ring[static_cast<std::size_t>(event.edge)];
    const CDPoint2D* b = &m_ring[static_cast<std::size_t>((event.edge + 1) % m_pointCount)];
    // Equal ends keep point (i + 1) mod n as the left end.
    const bool aIsLeft = CompareXY(*a, *b) < 0;
    segment->leftEnd = aIsLeft ? a : b;
    segment->rightEnd = aIsLeft ? b : a;

    // The order tree finds the place in log n; the above and below links then follow from the
    // segment that comes next above it.
    COrderTree::CNode* node = m_order.Insert(segment);
    assert(node->key == segment && "two segments in one place of the vertical order");
    segment->orderNode = node;
    const COrderTree::CNode* next = m_order.Successor(node);
    CSLseg* above = next != m_order.GetSentinel() ? next->key : nullptr;
    CSLseg* below = above != nullptr ? above->below : m_pTop;
    segment->above = above;
    segment->below = below;
    if (above != nullptr)
        above->below = segment;
    else
        m_pTop = segment;
    if (below != nullptr) below->above = segment;
    return segment;
}

CSweepLine::CSLseg* CSweepLine::Find(const CEventQueue::CEvent& event) const
{
    if (event.edge < 0 || event.edge >= m_pointCount) return nullptr;
    CSLseg* segment = &m_segments[static_cast<std::size_t>(event.edge)];
    return segment->orderNode != nullptr ? segment : nullptr;
}

void CSweepLine::Remove(CSLseg* segment)
{
    assert(segment != nullptr && "removing no segment");
    if (segment == nullptr) return;
    if (segment->above != nullptr) segment->above->below = segment->below;
    if (segment->below != nullptr) segment->below->above = segment->above;
    if (m_pTop == segment) m_pTop = segment->below;

    // Removing a tree node with two children moves its successor's segment into that node.
    COrderTree::CNode* node = segment->orderNode;
    CSLseg* moved = nullptr;
    if (node->left != m_order.GetSentinel() && node->right != m_order.GetSentinel())
        moved = m_order.Successor(node)->key;
    m_order.Remove(node);
    if (moved != nullptr) moved->orderNode = node;
    segment->orderNode = nullptr;
    segment->above = nullptr;
    segment->below = nullptr;
}

bool CSweepLine::IsOnOtherEdge(const CDPoint2D& vertex) const
{
    // Ordered pointer comparison, defined also for a point from elsewhere.
    const std::less<const CDPoint2D*> before;
    const bool inRing = !m_ring.empty() && !before(&vertex, m_ring.data()) &&
                        before(&vertex, m_ring.data() + m_ring.size());
    assert(inRing && "the vertex must be a point of the ring");
    if (!inRing) return false;
    const int index = static_cast<int>(&vertex - m_ring.data());
    const auto passesThrough = [&vertex](const CSLseg* segment) {
        return vertex.IsLeft(*segment->leftEnd, *segment->rightEnd) == 0;
    };
    const auto isOther = [index, this](const CSLseg* segment) {
        return segment->edge != index && (segment->edge + 1) % m_pointCount != index;
    };

    // Every segment on the sweep line spans the vertex's x, so one whose line holds the vertex
    // holds it between its ends. Such segments sit together in the vertical order, and the
    // descent by the vertex's side meets one of them when there are any.
    const CSLseg* hit = nullptr;
    for (const COrderTree::CNode* node = m_order.GetRoot(); node != m_order.GetSentinel();) {
        const int side = vertex.IsLeft(*node->key->leftEnd, *node->key->rightEnd);
        if (side == 0) {
            hit = node->key;
            break;
        }
        node = side > 0 ? node->right : node->left;
    }
    if (hit == nullptr) return false;
    // At most the vertex's own two edges share the run with another one.
    for (const CSLseg* segment = hit; segment != nullptr && passesThrough(segment);
         segment = segment->above)
        if (isOther(segment)) return true;
    for (const CSLseg* segment = hit->below; segment != nullptr && passesThrough(segment);
         segment = segment->below)
        if (isOther(segment)) return true;
    return false;
}

bool CSweepLine::Intersect(const CSLseg* s1, const CSLseg* s2) const
{
    if (s1 == nullptr || s2 == nullptr || m_pointCount <= 0) return false;
    // Edges that follow each other share a point by construction and never count.
    if ((s1->edge + 1) % m_pointCount == s2->edge || (s2->edge + 1) % m_pointCount == s1->edge)
        return false;
    // Both ends strictly on one side of the other's line: they cannot meet.
    const int a1 = s2->leftEnd->IsLeft(*s1->leftEnd, *s1->rightEnd);
    const int a2 = s2->rightEnd->IsLeft(*s1->leftEnd, *s1->rightEnd);
    if (a1 * a2 > 0) return false;
    const int b1 = s1->leftEnd->IsLeft(*s2->leftEnd, *s2->rightEnd);
    const int b2 = s1->rightEnd->IsLeft(*s2->leftEnd, *s2->rightEnd);
    if (b1 * b2 > 0) return false;
    // On one line they meet only where their spans along it overlap. (Two segments on the sweep
    // line at one time always do, but the answer must hold for any pair.)
    if (a1 == 0 && a2 == 0 && b1 == 0 && b2 == 0)
        return CompareXY(*s1->leftEnd, *s2->rightEnd) <= 0 &&
               CompareXY(*s2->leftEnd, *s1->rightEnd) <= 0;
    return true;
}
