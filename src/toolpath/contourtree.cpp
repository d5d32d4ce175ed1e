#include "toolpath/contourtree.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <limits>

namespace {

// A repeated closing point is dropped when it matches the first this closely.
constexpr double kSamePoint = 2.220446e-16;
// The smallest link tolerance, in the part's unit, whatever the stepover.
constexpr double kMinLinkTolerance = 0.0005;
// The largest distance at which a link point counts as an existing vertex.
constexpr double kMaxCoincidence = 0.005;
// A child stays in its parent's chain within this many stepovers.
constexpr double kChainLimit = 1.05;
// A segment shorter than this (squared) projects onto its start.
constexpr double kShortSegmentSquared = 0.00001;
// Chain lengths this close (relative) are the same length: the lower start vertex wins.
constexpr double kSameLength = 1e-9;
// The index is asked a little beyond a search radius, so that a segment whose computed distance
// lands on the limit by rounding is never left out.
constexpr double kIndexMarginRelative = 1e-6;
constexpr double kIndexMarginAbsolute = 1e-9;
// Per-segment answers of the start search: a segment without a link (or with no linked
// segment after it), and one not searched yet.
constexpr std::size_t kNoLink = static_cast<std::size_t>(-1);
// The same answers as a segment keeps them.
constexpr std::uint32_t kNoLinkKept = std::numeric_limits<std::uint32_t>::max();
constexpr std::uint32_t kUnknownKept = kNoLinkKept - 1;

struct CClosest
{
    CDPoint3D onA;
    CDPoint3D onB;
    double distanceSquared = std::numeric_limits<double>::max();
    bool onSegment = false;
};

double DistanceSquared(const CDPoint3D& a, const CDPoint3D& b)
{
    const double dx = a.x - b.x;
    const double dy = a.y - b.y;
    return dx * dx + dy * dy;
}

double Cross(const CDPoint3D& a, const CDPoint3D& b, const CDPoint3D& p)
{
    return (b.x - a.x) * (p.y - a.y) - (p.x - a.x) * (b.y - a.y);
}

// p projected onto segment s-e: the foot when it falls on the segment, else the nearer end.
void Project(const CDPoint3D& p, const CDPoint3D& s, const CDPoint3D& e, CDPoint3D& foot, bool& on)
{
    const double dx = e.x - s.x;
    const double dy = e.y - s.y;
    const double lengthSquared = dx * dx + dy * dy;
    on = false;
    if (lengthSquared < kShortSegmentSquared) {
        foot = s;
        return;
    }
    const double u = ((p.x - s.x) * dx + (p.y - s.y) * dy) / lengthSquared;
    if (u < 0.0 || u > 1.0) {
        foot = DistanceSquared(p, e) <= DistanceSquared(p, s) ? e : s;
        return;
    }
    foot = CDPoint3D(s.x + u * dx, s.y + u * dy, 0.0);
    on = true;
}

// The closest points of segments a0-a1 and b0-b1. onSegment is false when the closest approach
// is between two end points: such a pair is a corner-to-corner jump, never a link. Nearly
// parallel overlapping segments (distances within the tolerance of the stepover) answer the
// first candidate in the order a0, b0, b1, a1, so a link leaves the parent as early as it can.
CClosest ClosestPoints(const CDPoint3D& a0, const CDPoint3D& a1, const CDPoint3D& b0,
                       const CDPoint3D& b1, double stepover)
{
    CClosest result;
    const double d1 = Cross(b0, b1, a0);
    const double d2 = Cross(b0, b1, a1);
    const double d3 = Cross(a0, a1, b0);
    const double d4 = Cross(a0, a1, b1);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0))) {
        const double t = d1 / (d1 - d2);
        result.onA = CDPoint3D(a0.x + t * (a1.x - a0.x), a0.y + t * (a1.y - a0.y), 0.0);
        result.onB = result.onA;
        result.distanceSquared = 0.0;
        result.onSegment = true;
        return result;
    }
    // Cases in the order a0, a1, b0, b1: the point on a, the point on b, distance, on segment.
    std::array<CClosest, 4> cases;
    Project(a0, b0, b1, cases[0].onB, cases[0].onSegment);
    cases[0].onA = a0;
    Project(a1, b0, b1, cases[1].onB, cases[1].onSegment);
    cases[1].onA = a1;
    Project(b0, a0, a1, cases[2].onA, cases[2].onSegment);
    cases[2].onB = b0;
    Project(b1, a0, a1, cases[3].onA, cases[3].onSegment);
    cases[3].onB = b1;
    bool anyOn = false;
    for (CClosest& c : cases) {
        c.distanceSquared = DistanceSquared(c.onA, c.onB);
        anyOn = anyOn || c.onSegment;
    }
    if (anyOn) {
        const double tolerance = 0.05 * stepover;
        const double e = tolerance * tolerance;
        constexpr std::array<int, 4> preferred{0, 2, 3, 1};
        for (std::size_t i = 0; i < preferred.size(); ++i) {
            const CClosest& first = cases[preferred[i]];
            if (!first.onSegment) continue;
            for (std::size_t j = i + 1; j < preferred.size(); ++j) {
                const CClosest& second = cases[preferred[j]];
                if (second.onSegment &&
                    std::abs(first.distanceSquared - second.distanceSquared) <= e)
                    return first;
            }
        }
    }
    for (const CClosest& c : cases) {
        if (anyOn && !c.onSegment) continue;
        if (c.distanceSquared < result.distanceSquared) result = c;
    }
    result.onSegment = anyOn;
    return result;
}

// Whether the segment c0-c1 lies on the inner side of the directed parent segment p0-p1.
bool OnInnerSide(const CDPoint3D& p0, const CDPoint3D& p1, bool parentClockwise,
                 const CDPoint3D& c0, const CDPoint3D& c1)
{
    const double s0 = Cross(p0, p1, c0);
    const double s1 = Cross(p0, p1, c1);
    return parentClockwise ? s0 <= 0.0 && s1 <= 0.0 : s0 >= 0.0 && s1 >= 0.0;
}

// Even-odd test of (x, y) against the first n points of the ring.
bool Inside(double x, double y, const CToolPathPointsArray& ring, std::size_t n)
{
    bool inside = false;
    for (std::size_t i = 0, j = n - 1; i < n; j = i++) {
        const CToolPathPoint& r = ring[j];
        const CToolPathPoint& s = ring[i];
        if ((r.y <= y && y < s.y) || (s.y <= y && y < r.y)) {
            if (r.x + (y - r.y) * (s.x - r.x) / (s.y - r.y) > x) inside = !inside;
        }
    }
    return inside;
}

std::size_t DistinctCount(const CToolPathPointsArray& ring)
{
    std::size_t n = ring.size();
    if (n > 1 && std::abs(ring.back().x - ring.front().x) <= kSamePoint &&
        std::abs(ring.back().y - ring.front().y) <= kSamePoint)
        --n;
    return n;
}

double Area(const CToolPathPointsArray& ring)
{
    double sum = 0.0;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
        sum += ring[j].x * ring[i].y - ring[i].x * ring[j].y;
    return std::abs(sum) / 2;
}

double IndexRadius(double limitSquared)
{
    const double limit = std::sqrt(limitSquared);
    return limit + limit * kIndexMarginRelative + kIndexMarginAbsolute;
}

double Distance(const CDPoint3D& a, const CDPoint3D& b)
{
    return std::sqrt(DistanceSquared(a, b));
}

// The whole loop of a ring from index `from` back to it (size + 1 points).
void AppendLoop(CToolPathPointsArray& run, const CToolPathPointsArray& ring, std::size_t from)
{
    for (std::size_t i = 0; i <= ring.size(); ++i)
        run.push_back(ring[(from + i) % ring.size()]);
}

}  // namespace

CContourTree::CContourTree(CToolPathPointsArrayArray contours, double stepover, CCancelToken cancel,
                           std::size_t maxSteps, CMemoryCount* count)
    : m_held(count),
      m_stepover(stepover),
      m_maxSteps(maxSteps)
{
    assert(stepover > 0 && "contours one stepover apart");
    const double tolerance = std::max(0.05 * stepover, kMinLinkTolerance);
    m_linkLimitSquared = (stepover + tolerance) * (stepover + tolerance);
    const double coincident = std::min(tolerance, kMaxCoincidence);
    m_coincidentSquared = coincident * coincident;
    m_chainLimitSquared = (kChainLimit * stepover) * (kChainLimit * stepover);
    m_nodes.reserve(contours.size());
    m_insideTests.resize(contours.size());
    // Each contour is moved from the list into its node, so the two hold it once between them.
    m_heldBytes = HeapBytes(contours) + m_nodes.capacity() * sizeof(CNode) +
                  m_insideTests.capacity() * sizeof(m_insideTests.front());
    static_cast<void>(CountHeld());
    for (CToolPathPointsArray& contour : contours) {
        if (cancel.IsCancelled()) {
            m_complete = false;
            break;
        }
        CNode& node = m_nodes.emplace_back();
        const std::size_t distinct = DistinctCount(contour);
        node.points = std::move(contour);
        node.points.resize(distinct);
        node.area = node.points.size() >= 3 ? Area(node.points) : 0.0;
        // The orientation of the contour as given: points inserted into a copy later never
        // change which side is inside.
        node.clockwise = node.points.GetOrientation() == CToolPathPointsArray::CLOCKWISE;
        Insert(static_cast<int>(m_nodes.size() - 1));
    }
    // The inside tests serve the insertions only: their memory goes now, for the search and the
    // runs to take again.
    m_insideTests.clear();
    m_insideTests.shrink_to_fit();
    m_indexes.resize(m_nodes.size());
    m_levels.resize(m_nodes.size());
    for (int root : m_roots)
        UpdateDepths(root);
    SortChildren(m_roots);
    m_heldBytes = m_nodes.capacity() * sizeof(CNode) +
                  m_indexes.capacity() * sizeof(m_indexes.front()) +
                  m_levels.capacity() * sizeof(m_levels.front()) + m_roots.capacity() * sizeof(int);
    for (const CNode& node : m_nodes)
        m_heldBytes += HeapBytes(node.points) + node.children.capacity() * sizeof(int);
    static_cast<void>(CountHeld());
}

bool CContourTree::CountHeld()
{
    return m_held.Set(m_heldBytes);
}

void CContourTree::ReleaseSearch(int node)
{
    m_lastLink.reset();
    for (int at = node;; at = NodeAt(at).children.front()) {
        std::optional<CSegmentIndex>& index = m_indexes[static_cast<std::size_t>(at)];
        if (index) m_heldBytes -= index->GetHeapBytes();
        index.reset();
        std::optional<CLevel>& level = m_levels[static_cast<std::size_t>(at)];
        if (level) m_heldBytes -= level->segments.capacity() * sizeof(CLevelSegment);
        level.reset();
        if (NodeAt(at).children.empty()) break;
    }
    static_cast<void>(CountHeld());
}

void CContourTree::ReleaseContour(int node)
{
    CNode& n = m_nodes[static_cast<std::size_t>(node)];
    m_heldBytes -= HeapBytes(n.points);
    n.points = CToolPathPointsArray();
    std::optional<CSegmentIndex>& index = m_indexes[static_cast<std::size_t>(node)];
    if (index) m_heldBytes -= index->GetHeapBytes();
    index.reset();
    static_cast<void>(CountHeld());
}

int CContourTree::ClassifyContours(const CToolPathPointsArray& a, const CToolPathPointsArray& b)
{
    const std::size_t na = DistinctCount(a);
    const std::size_t nb = DistinctCount(b);
    if (na < 3 || nb < 3) return 2;
    if (Inside(a.front().x, a.front().y, b, nb)) return 1;
    if (Inside(b.front().x, b.front().y, a, na)) return 0;
    return 2;
}

const CContourTree::CNode& CContourTree::NodeAt(int node) const
{
    return m_nodes[static_cast<std::size_t>(node)];
}

std::vector<int>& CContourTree::ChildrenOf(int node)
{
    return node < 0 ? m_roots : m_nodes[static_cast<std::size_t>(node)].children;
}

std::vector<int> CContourTree::GetChildren(int contour) const
{
    return contour < 0 ? m_roots : NodeAt(contour).children;
}

int CContourTree::ClassifyNodes(int a, int b)
{
    const CToolPathPointsArray& pa = NodeAt(a).points;
    const CToolPathPointsArray& pb = NodeAt(b).points;
    if (DistinctCount(pa) < 3 || DistinctCount(pb) < 3) return 2;
    if (InsideTestOf(b).Contains(pb, pa.front().x, pa.front().y)) return 1;
    if (InsideTestOf(a).Contains(pa, pb.front().x, pb.front().y)) return 0;
    return 2;
}

const CRingInsideTest& CContourTree::InsideTestOf(int node)
{
    std::optional<CRingInsideTest>& test = m_insideTests[static_cast<std::size_t>(node)];
    if (!test) {
        test.emplace(NodeAt(node).points, DistinctCount(NodeAt(node).points));
        m_heldBytes += test->GetHeapBytes();
        static_cast<void>(CountHeld());
    }
    return *test;
}

void CContourTree::Insert(int node)
{
    int parent = -1;
    for (;;) {
        std::vector<int>& siblings = ChildrenOf(parent);
        bool descended = false;
        for (int& sibling : siblings) {
            const int kind = ClassifyNodes(sibling, node);
            if (kind == 0) {
                parent = sibling;
                descended = true;
                break;
            }
            if (kind == 1) {
                // The new contour takes the place of the one it contains.
                m_nodes[static_cast<std::size_t>(sibling)].parent = node;
                m_nodes[static_cast<std::size_t>(node)].children.push_back(sibling);
                m_nodes[static_cast<std::size_t>(node)].parent = parent;
                sibling = node;
                return;
            }
        }
        if (!descended) {
            m_nodes[static_cast<std::size_t>(node)].parent = parent;
            siblings.push_back(node);
            return;
        }
    }
}

void CContourTree::UpdateDepths(int node)
{
    CNode& n = m_nodes[static_cast<std::size_t>(node)];
    for (int child : n.children)
        UpdateDepths(child);
    SortChildren(n.children);
    n.depth = n.children.empty() ? 0 : 1 + NodeAt(n.children[0]).depth;
}

void CContourTree::SortChildren(std::vector<int>& children)
{
    // Deepest first, then largest; equal ones keep their order of insertion.
    std::stable_sort(children.begin(), children.end(), [this](int a, int b) {
        const CNode& na = NodeAt(a);
        const CNode& nb = NodeAt(b);
        if (na.depth != nb.depth) return na.depth > nb.depth;
        return na.area > nb.area;
    });
}

const CSegmentIndex& CContourTree::IndexOf(int node)
{
    std::optional<CSegmentIndex>& index = m_indexes[static_cast<std::size_t>(node)];
    if (!index) {
        index.emplace(NodeAt(node).points);
        m_heldBytes += index->GetHeapBytes();
        static_cast<void>(CountHeld());
    }
    return *index;
}

bool CContourTree::StaysInChain(int parent, int child)
{
    const CToolPathPointsArray& p = NodeAt(parent).points;
    const CToolPathPointsArray& c = NodeAt(child).points;
    if (p.size() < 3 || c.size() < 3) return false;
    const bool clockwise = NodeAt(parent).clockwise;
    const CSegmentIndex& index = IndexOf(child);
    const double radius = IndexRadius(m_chainLimitSquared);
    std::vector<std::size_t> near;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const CDPoint3D& p0 = p[i];
        const CDPoint3D& p1 = p[(i + 1) % p.size()];
        index.Near(c, p0, p1, radius, near);
        for (std::size_t k : near) {
            const CDPoint3D& c0 = c[k];
            const CDPoint3D& c1 = c[(k + 1) % c.size()];
            if (!OnInnerSide(p0, p1, clockwise, c0, c1)) continue;
            const CClosest closest = ClosestPoints(p0, p1, c0, c1, 0.0);
            if (closest.onSegment && closest.distanceSquared <= m_chainLimitSquared) return true;
        }
    }
    return false;
}

bool CContourTree::ArrangeChain(int node, CCancelToken cancel)
{
    const std::vector<int> children = NodeAt(node).children;
    for (int child : children)
        if (!ArrangeChain(child, cancel)) return false;
    if (cancel.IsCancelled()) return false;
    int kept = -1;
    for (int child : NodeAt(node).children) {
        if (kept < 0 && StaysInChain(node, child)) {
            kept = child;
            continue;
        }
        m_nodes[static_cast<std::size_t>(child)].parent = -1;
        m_roots.push_back(child);
    }
    CNode& after = m_nodes[static_cast<std::size_t>(node)];
    after.children.clear();
    if (kept >= 0) after.children.push_back(kept);
    return true;
}

bool CContourTree::ArrangeChains(CCancelToken cancel)
{
    if (m_arranged) return true;
    if (!m_complete) return false;
    // The top level grows while chains are split off; every contour is processed once.
    std::vector<bool> processed(m_nodes.size(), false);
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < m_roots.size(); ++i) {
            const int root = m_roots[i];
            if (processed[static_cast<std::size_t>(root)]) continue;
            if (cancel.IsCancelled()) return false;
            processed[static_cast<std::size_t>(root)] = true;
            if (!ArrangeChain(root, cancel)) {
                // Half-arranged chains are no tree to arrange again.
                m_complete = false;
                return false;
            }
            more = true;
            break;
        }
    }
    std::stable_sort(m_roots.begin(), m_roots.end(),
                     [this](int a, int b) { return NodeAt(a).area > NodeAt(b).area; });
    m_arranged = true;
    return true;
}

std::optional<CContourTree::CLink> CContourTree::LinkOnSegment(const CDPoint3D& p0,
                                                               const CDPoint3D& p1,
                                                               bool parentClockwise, int child)
{
    const CToolPathPointsArray& c = NodeAt(child).points;
    const std::size_t m = c.size();
    IndexOf(child).Near(c, p0, p1, IndexRadius(m_linkLimitSquared), m_near);
    // The index leaves out only segments beyond the limit: the winner is the one a search of
    // every segment in order would find.
    std::optional<CLink> link;
    double best = std::numeric_limits<double>::max();
    for (std::size_t k : m_near) {
        if (++m_steps > m_maxSteps) return std::nullopt;
        const CDPoint3D& c0 = c[k];
        const CDPoint3D& c1 = c[(k + 1) % m];
        if (!OnInnerSide(p0, p1, parentClockwise, c0, c1)) continue;
        const CClosest closest = ClosestPoints(p0, p1, c0, c1, m_stepover);
        if (!closest.onSegment || closest.distanceSquared > m_linkLimitSquared) continue;
        const double along = DistanceSquared(closest.onA, p0);
        if (along < best) {
            best = along;
            link = CLink{0, k, closest.onA, closest.onB};
        }
    }
    return link;
}

bool CContourTree::FindLink(const CToolPathPointsArray& parent, bool parentClockwise, int child,
                            std::size_t from, bool searchAll, CLink& link)
{
    const std::size_t n = parent.size();
    const std::size_t segments = searchAll ? n : 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t j = (from + s) % n;
        std::optional<CLink> found =
            LinkOnSegment(parent[j], parent[(j + 1) % n], parentClockwise, child);
        if (OutOfSteps()) return false;
        if (found) {
            link = *found;
            link.parentSegment = j;
            return true;
        }
    }
    return false;
}

CContourTree::CEntry CContourTree::EnterAt(const CLink& link, int child) const
{
    const CToolPathPointsArray& c = NodeAt(child).points;
    const std::size_t k = link.childSegment;
    const std::size_t k1 = (k + 1) % c.size();
    if (DistanceSquared(link.onChild, c[k]) < m_coincidentSquared) return {k, false, c[k]};
    if (DistanceSquared(link.onChild, c[k1]) < m_coincidentSquared) return {k1, false, c[k1]};
    return {k, true, CToolPathPoint(link.onChild.x, link.onChild.y, 0.0)};
}

CContourTree::CChainRun CContourTree::BuildChainRun(int node, std::size_t start, bool searchAll,
                                                    CToolPathPointsArray& run, CCancelToken cancel,
                                                    EPassed passed)
{
    assert((passed == EPassed::Kept || run.empty()) && "a run Connect keeps starts empty");
    // A run Connect keeps is the tree's memory from when its room is taken, however it ends.
    std::size_t counted = 0;
    const auto countRun = [&]() {
        if (passed == EPassed::Kept) return;
        m_heldBytes = m_heldBytes - counted + HeapBytes(run);
        counted = HeapBytes(run);
        static_cast<void>(CountHeld());
    };
    struct CCountAtEnd
    {
        const decltype(countRun)& count;
        ~CCountAtEnd() { count(); }
    } const countAtEnd{countRun};

    CChainRun result;
    // Room for the whole chain, taken once: each contour closed, with the step onto it and the
    // point where the run enters it. Growing point by point would copy the run again and again,
    // each copy touching fresh memory; only a long way along a contour to its link goes beyond.
    std::size_t room = run.size();
    for (int level = node;; level = NodeAt(level).children.front()) {
        room += NodeAt(level).points.size() + 3;
        if (NodeAt(level).children.empty()) break;
    }
    run.reserve(room);
    countRun();
    CToolPathPointsArray parent = NodeAt(node).points;
    bool clockwise = NodeAt(node).clockwise;
    int current = node;
    std::size_t l = start;
    while (!NodeAt(current).children.empty()) {
        if (cancel.IsCancelled()) {
            if (passed == EPassed::Released && result.started) ReleaseContour(current);
            result.end = EChainEnd::Stopped;
            return result;
        }
        const int next = NodeAt(current).children.front();
        CLink link;
        const bool linked = NodeAt(next).points.size() >= 3 &&
                            FindLink(parent, clockwise, next, l, searchAll || result.started, link);
        if (OutOfSteps()) {
            // The run made so far holds the contours it has passed whole.
            if (passed == EPassed::Released && result.started) ReleaseContour(current);
            result.end = EChainEnd::Stopped;
            return result;
        }
        if (!linked) {
            // The rest of the chain makes runs of its own, which take their own room.
            run.shrink_to_fit();
            if (passed == EPassed::Released && result.started) ReleaseContour(current);
            result.end = EChainEnd::Unlinked;
            result.unlinked = next;
            return result;
        }
        if (!result.started) {
            // The first contour is cut whole from the segment of its first link.
            AppendLoop(run, parent, link.parentSegment);
            result.started = true;
        } else {
            // Travel on along the contour just cut to the segment of the link.
            for (std::size_t i = l; i != link.parentSegment;) {
                i = (i + 1) % parent.size();
                run.push_back(parent[i]);
            }
        }
        const CToolPathPoint onParent(link.onParent.x, link.onParent.y, 0.0);
        if (DistanceSquared(onParent, run.back()) > m_coincidentSquared) run.push_back(onParent);
        const CEntry entry = EnterAt(link, next);
        CToolPathPointsArray child = NodeAt(next).points;
        if (entry.inserted)
            child.insert(child.begin() + static_cast<std::ptrdiff_t>(entry.index + 1), entry.point);
        l = entry.inserted ? entry.index + 1 : entry.index;
        AppendLoop(run, child, l);
        parent = std::move(child);
        clockwise = NodeAt(next).clockwise;
        // The run has left the contour for good.
        if (passed == EPassed::Released) ReleaseContour(current);
        current = next;
    }
    if (passed == EPassed::Released) ReleaseContour(current);
    return result;
}

std::optional<double> CContourTree::ChainPathLength(int contour, std::size_t start,
                                                    CCancelToken cancel)
{
    const CNode& node = NodeAt(contour);
    if (node.points.empty() || node.children.empty()) return -1.0;
    CToolPathPointsArray run;
    const CChainRun built = BuildChainRun(contour, start, false, run, cancel);
    if (built.end == EChainEnd::Stopped) return std::nullopt;
    if (!built.started) return -1.0;
    return run.GetLength();
}

double CContourTree::CLevel::Along(std::size_t from, std::size_t to) const
{
    if (from <= to) return segments[to].along - segments[from].along;
    return length - segments[from].along + segments[to].along;
}

CContourTree::CLevel& CContourTree::LevelOf(int node)
{
    std::optional<CLevel>& level = m_levels[static_cast<std::size_t>(node)];
    if (level) return *level;
    const CToolPathPointsArray& p = NodeAt(node).points;
    const std::size_t count = p.size();
    assert(count < kUnknownKept && "segments numbered within 32 bits");
    CLevel& made = level.emplace();
    made.segments.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        made.segments[i] = {made.length, -1.0, ELinkState::Unknown, kUnknownKept};
        made.length += Distance(p[i], p[(i + 1) % count]);
    }
    m_heldBytes += made.segments.capacity() * sizeof(CLevelSegment);
    static_cast<void>(CountHeld());
    return made;
}

bool CContourTree::LinkAt(int node, std::size_t segment)
{
    ELinkState& state = LevelOf(node).segments[segment].link;
    if (state == ELinkState::Unknown) {
        state = ELinkState::None;
        const CNode& n = NodeAt(node);
        const CToolPathPointsArray& p = n.points;
        const int child = n.children.empty() ? -1 : n.children.front();
        if (child >= 0 && NodeAt(child).points.size() >= 3) {
            if (std::optional<CLink> link =
                    LinkOnSegment(p[segment], p[(segment + 1) % p.size()], n.clockwise, child)) {
                link->parentSegment = segment;
                state = ELinkState::Found;
                m_lastLink = link;
                m_lastLinkNode = node;
            }
        }
    }
    return state == ELinkState::Found;
}

std::optional<CContourTree::CLink> CContourTree::FoundLink(int node, std::size_t segment)
{
    if (m_lastLink && m_lastLinkNode == node && m_lastLink->parentSegment == segment)
        return m_lastLink;
    const CNode& n = NodeAt(node);
    const CToolPathPointsArray& p = n.points;
    std::optional<CLink> link =
        LinkOnSegment(p[segment], p[(segment + 1) % p.size()], n.clockwise, n.children.front());
    if (link) link->parentSegment = segment;
    return link;
}

std::size_t CContourTree::NextLinked(int node, std::size_t segment)
{
    // Searched forward to the first segment with a link, or to one whose answer is known: every
    // segment passed on the way has the same answer, so each is searched once.
    CLevel& level = LevelOf(node);
    const std::size_t count = level.segments.size();
    std::size_t next = kNoLink;
    std::size_t passed = 0;
    while (passed < count) {
        const std::size_t j = (segment + passed) % count;
        const std::uint32_t known = level.segments[j].nextLinked;
        if (known != kUnknownKept) {
            next = known == kNoLinkKept ? kNoLink : known;
            break;
        }
        const bool linked = LinkAt(node, j);
        if (OutOfSteps()) return kNoLink;
        ++passed;
        if (linked) {
            next = j;
            break;
        }
    }
    const std::uint32_t kept = next == kNoLink ? kNoLinkKept : static_cast<std::uint32_t>(next);
    for (std::size_t i = 0; i < passed; ++i)
        level.segments[(segment + i) % count].nextLinked = kept;
    return next;
}

std::optional<double> CContourTree::RunLengthFrom(int node, std::size_t segment,
                                                  CCancelToken cancel)
{
    // The run is walked contour by contour as pieces of length; where it leaves a contour by a
    // link on one of its original segments, the rest is a function of that segment alone and
    // is remembered. Pieces are summed from the end, so a remembered length is the same sum
    // whichever start reached it first.
    struct CMark
    {
        int node;
        std::size_t segment;  // the segment the run leaves the node by
        std::size_t piece;
    };
    std::vector<double> pieces;
    std::vector<CMark> marks;
    // The run leaves `from` (its last point) by the link and enters the link's child.
    const auto step = [&](const CDPoint3D& from, const CLink& link, int child) {
        CDPoint3D last = from;
        double length = 0.0;
        const CToolPathPoint onParent(link.onParent.x, link.onParent.y, 0.0);
        if (DistanceSquared(onParent, last) > m_coincidentSquared) {
            length += Distance(last, onParent);
            last = onParent;
        }
        const CEntry entry = EnterAt(link, child);
        pieces.push_back(length + Distance(last, entry.point));
        return entry;
    };

    int current = node;
    std::size_t at = segment;
    std::optional<CEntry> entered;
    for (;;) {
        if (cancel.IsCancelled()) return std::nullopt;
        if (!entered) {
            // Leaving `current` at vertex `at` by the link on segment `at`.
            const double rest = LevelOf(current).segments[at].rest;
            if (rest >= 0.0) {
                pieces.push_back(rest);
                break;
            }
            [[maybe_unused]] const bool linked = LinkAt(current, at);
            if (OutOfSteps()) return std::nullopt;
            assert(linked && "a run leaves only by a segment with a link");
            const std::optional<CLink> link = FoundLink(current, at);
            if (!link) return std::nullopt;
            marks.push_back({current, at, pieces.size()});
            const int child = NodeAt(current).children.front();
            entered = step(NodeAt(current).points[at], *link, child);
            current = child;
            continue;
        }
        // The whole loop of the entered contour, then the way on to its child.
        const CToolPathPointsArray& p = NodeAt(current).points;
        const std::size_t n = p.size();
        const CEntry entry = *entered;
        entered.reset();
        const std::size_t k = entry.index;
        const std::size_t k1 = (k + 1) % n;
        const CLevel& level = LevelOf(current);
        double loop = level.length;
        if (entry.inserted)
            loop +=
                Distance(p[k], entry.point) + Distance(entry.point, p[k1]) - Distance(p[k], p[k1]);
        pieces.push_back(loop);
        if (NodeAt(current).children.empty()) break;
        const int child = NodeAt(current).children.front();
        if (NodeAt(child).points.size() < 3) break;
        const bool clockwise = NodeAt(current).clockwise;
        if (!entry.inserted) {
            const std::size_t j = NextLinked(current, k);
            if (OutOfSteps()) return std::nullopt;
            if (j == kNoLink) break;
            pieces.push_back(level.Along(k, j));
            at = j;
            continue;
        }
        // Entered between vertices k and k1: the two halves of that segment are segments of
        // their own, the first one at the start of the way round, the other at its end.
        if (std::optional<CLink> link = LinkOnSegment(entry.point, p[k1], clockwise, child)) {
            entered = step(entry.point, *link, child);
            current = child;
            continue;
        }
        if (OutOfSteps()) return std::nullopt;
        const std::size_t j = NextLinked(current, k1);
        if (OutOfSteps()) return std::nullopt;
        if (j != kNoLink && j != k) {
            pieces.push_back(Distance(entry.point, p[k1]) + level.Along(k1, j));
            at = j;
            continue;
        }
        if (std::optional<CLink> link = LinkOnSegment(p[k], entry.point, clockwise, child)) {
            pieces.push_back(Distance(entry.point, p[k1]) + level.Along(k1, k));
            entered = step(p[k], *link, child);
            current = child;
            continue;
        }
        if (OutOfSteps()) return std::nullopt;
        break;
    }
    double total = 0.0;
    std::size_t mark = marks.size();
    for (std::size_t i = pieces.size(); i-- > 0;) {
        total += pieces[i];
        while (mark > 0 && marks[mark - 1].piece == i) {
            --mark;
            LevelOf(marks[mark].node).segments[marks[mark].segment].rest = total;
        }
    }
    return total;
}

std::optional<std::vector<double>> CContourTree::ChainPathLengths(int contour, CCancelToken cancel)
{
    const CNode& node = NodeAt(contour);
    std::vector<double> lengths(node.points.size(), -1.0);
    if (node.points.empty() || node.children.empty()) return lengths;
    const double loop = LevelOf(contour).length;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        if (cancel.IsCancelled()) return std::nullopt;
        const bool linked = LinkAt(contour, s);
        if (OutOfSteps()) return std::nullopt;
        if (!linked) continue;
        const std::optional<double> rest = RunLengthFrom(contour, s, cancel);
        if (!rest) return std::nullopt;
        lengths[s] = loop + *rest;
    }
    return lengths;
}

std::optional<CContourTree::CChainStart> CContourTree::FindChainStart(int contour,
                                                                      CCancelToken cancel)
{
    const std::optional<std::vector<double>> lengths = ChainPathLengths(contour, cancel);
    if (!lengths) return std::nullopt;
    double shortest = std::numeric_limits<double>::max();
    for (double length : *lengths)
        if (length > 0.0) shortest = std::min(shortest, length);
    for (std::size_t s = 0; s < lengths->size(); ++s) {
        const double length = (*lengths)[s];
        if (length > 0.0 && length <= shortest + shortest * kSameLength)
            return CChainStart{s, length};
    }
    return CChainStart{};
}

bool CContourTree::ConnectChain(int node, CToolPathPointsArrayArray& out, CCancelToken cancel)
{
    if (NodeAt(node).points.empty()) return true;
    if (NodeAt(node).children.empty()) {
        CToolPathPointsArray& run = AddRun(out);
        AppendLoop(run, NodeAt(node).points, 0);
        m_heldBytes += HeapBytes(run);
        ReleaseContour(node);
        return true;
    }
    const std::optional<CChainStart> start = FindChainStart(node, cancel);
    if (!start) return false;
    // The run finds its links again contour by contour, each time with the index of the one
    // contour it steps onto; a part of the chain that makes a run of its own searches its start
    // again.
    ReleaseSearch(node);
    CToolPathPointsArray& run = AddRun(out);
    const CChainRun built = BuildChainRun(node, start->index, true, run, cancel, EPassed::Released);
    switch (built.end) {
    case EChainEnd::Complete:
        return true;
    case EChainEnd::Stopped:
        return false;
    case EChainEnd::Unlinked:
        if (!built.started) {
            AppendLoop(run, NodeAt(node).points, 0);
            m_heldBytes += HeapBytes(run);
            ReleaseContour(node);
        }
        return ConnectChain(built.unlinked, out, cancel);
    }
    return false;
}

CToolPathPointsArray& CContourTree::AddRun(CToolPathPointsArrayArray& out)
{
    const std::size_t records = out.capacity();
    CToolPathPointsArray& run = out.emplace_back();
    m_heldBytes += (out.capacity() - records) * sizeof(CToolPathPointsArray);
    return run;
}

bool CContourTree::Connect(CToolPathPointsArrayArray& out, CCancelToken cancel)
{
    if (!ArrangeChains(cancel)) return false;
    const std::vector<int> roots = m_roots;
    for (int root : roots)
        if (!ConnectChain(root, out, cancel)) return false;
    return true;
}

void CContourTree::TakeContoursLeft(CToolPathPointsArrayArray& out)
{
    for (CNode& node : m_nodes) {
        if (node.points.empty()) continue;
        m_heldBytes -= HeapBytes(node.points);
        out.push_back(std::move(node.points));
        node.points = CToolPathPointsArray();
    }
    static_cast<void>(CountHeld());
}
