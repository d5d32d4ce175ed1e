#include "toolpath/contourtree.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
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

// The whole loop of a ring from index `from` back to it (size + 1 points).
void AppendLoop(CToolPathPointsArray& run, const CToolPathPointsArray& ring, std::size_t from)
{
    for (std::size_t i = 0; i <= ring.size(); ++i)
        run.push_back(ring[(from + i) % ring.size()]);
}

}  // namespace

CContourTree::CContourTree(const CToolPathPointsArrayArray& contours, double stepover,
                           std::size_t maxSteps)
    : m_stepover(stepover),
      m_maxSteps(maxSteps)
{
    assert(stepover > 0 && "contours one stepover apart");
    const double tolerance = std::max(0.05 * stepover, kMinLinkTolerance);
    m_linkLimitSquared = (stepover + tolerance) * (stepover + tolerance);
    const double coincident = std::min(tolerance, kMaxCoincidence);
    m_coincidentSquared = coincident * coincident;
    m_chainLimitSquared = (kChainLimit * stepover) * (kChainLimit * stepover);
    m_nodes.reserve(contours.size());
    for (const CToolPathPointsArray& contour : contours) {
        CNode& node = m_nodes.emplace_back();
        node.points = contour;
        node.points.resize(DistinctCount(contour));
        node.area = node.points.size() >= 3 ? Area(node.points) : 0.0;
        Insert(static_cast<int>(m_nodes.size() - 1));
    }
    for (int root : m_roots)
        UpdateDepths(root);
    SortChildren(m_roots);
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

std::vector<int>& CContourTree::ChildrenOf(int node)
{
    return node < 0 ? m_roots : m_nodes[static_cast<std::size_t>(node)].children;
}

std::vector<int> CContourTree::GetChildren(int contour) const
{
    return contour < 0 ? m_roots : m_nodes[static_cast<std::size_t>(contour)].children;
}

void CContourTree::Insert(int node)
{
    int parent = -1;
    for (;;) {
        std::vector<int>& siblings = ChildrenOf(parent);
        bool descended = false;
        for (int& sibling : siblings) {
            const int kind = ClassifyContours(m_nodes[static_cast<std::size_t>(sibling)].points,
                                              m_nodes[static_cast<std::size_t>(node)].points);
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
    n.depth = n.children.empty() ? 0 : 1 + m_nodes[static_cast<std::size_t>(n.children[0])].depth;
}

void CContourTree::SortChildren(std::vector<int>& children)
{
    // Deepest first, then largest; equal ones keep their order of insertion.
    std::stable_sort(children.begin(), children.end(), [this](int a, int b) {
        const CNode& na = m_nodes[static_cast<std::size_t>(a)];
        const CNode& nb = m_nodes[static_cast<std::size_t>(b)];
        if (na.depth != nb.depth) return na.depth > nb.depth;
        return na.area > nb.area;
    });
}

bool CContourTree::StaysInChain(int parent, int child) const
{
    const CToolPathPointsArray& p = m_nodes[static_cast<std::size_t>(parent)].points;
    const CToolPathPointsArray& c = m_nodes[static_cast<std::size_t>(child)].points;
    if (p.size() < 3 || c.size() < 3) return false;
    const bool clockwise = p.GetOrientation() == CToolPathPointsArray::CLOCKWISE;
    for (std::size_t i = 0; i < p.size(); ++i) {
        const CDPoint3D& p0 = p[i];
        const CDPoint3D& p1 = p[(i + 1) % p.size()];
        for (std::size_t k = 0; k < c.size(); ++k) {
            const CDPoint3D& c0 = c[k];
            const CDPoint3D& c1 = c[(k + 1) % c.size()];
            if (!OnInnerSide(p0, p1, clockwise, c0, c1)) continue;
            const CClosest closest = ClosestPoints(p0, p1, c0, c1, 0.0);
            if (closest.onSegment && closest.distanceSquared <= m_chainLimitSquared) return true;
        }
    }
    return false;
}

void CContourTree::ArrangeChains(int node)
{
    CNode& n = m_nodes[static_cast<std::size_t>(node)];
    const std::vector<int> children = n.children;
    for (int child : children)
        ArrangeChains(child);
    int kept = -1;
    for (int child : m_nodes[static_cast<std::size_t>(node)].children) {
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
}

bool CContourTree::FindLink(const CToolPathPointsArray& parent, bool parentClockwise,
                            const CToolPathPointsArray& child, std::size_t from, bool searchAll,
                            CLink& link)
{
    const std::size_t n = parent.size();
    const std::size_t m = child.size();
    const std::size_t segments = searchAll ? n : 1;
    for (std::size_t s = 0; s < segments; ++s) {
        const std::size_t j = (from + s) % n;
        const CDPoint3D& p0 = parent[j];
        const CDPoint3D& p1 = parent[(j + 1) % n];
        double best = std::numeric_limits<double>::max();
        for (std::size_t k = 0; k < m; ++k) {
            if (++m_steps > m_maxSteps) return false;
            const CDPoint3D& c0 = child[k];
            const CDPoint3D& c1 = child[(k + 1) % m];
            if (!OnInnerSide(p0, p1, parentClockwise, c0, c1)) continue;
            const CClosest closest = ClosestPoints(p0, p1, c0, c1, m_stepover);
            if (!closest.onSegment || closest.distanceSquared > m_linkLimitSquared) continue;
            const double along = DistanceSquared(closest.onA, p0);
            if (along < best) {
                best = along;
                link = {j, k, closest.onA, closest.onB};
            }
        }
        if (best < std::numeric_limits<double>::max()) return true;
    }
    return false;
}

bool CContourTree::ConnectChain(int node, CToolPathPointsArrayArray& out, CCancelToken cancel)
{
    CToolPathPointsArray parent = m_nodes[static_cast<std::size_t>(node)].points;
    if (parent.empty()) return true;
    CToolPathPointsArray& run = out.emplace_back();
    int current = node;
    std::size_t l = 0;
    bool started = false;
    while (!m_nodes[static_cast<std::size_t>(current)].children.empty()) {
        if (cancel.IsCancelled()) return false;
        const int next = m_nodes[static_cast<std::size_t>(current)].children.front();
        CToolPathPointsArray child = m_nodes[static_cast<std::size_t>(next)].points;
        CLink link;
        const bool clockwise = parent.GetOrientation() == CToolPathPointsArray::CLOCKWISE;
        if (child.size() < 3 || !FindLink(parent, clockwise, child, l, true, link)) {
            if (m_steps > m_maxSteps) return false;
            if (!started) AppendLoop(run, parent, 0);
            return ConnectChain(next, out, cancel);
        }
        if (!started) {
            // The first contour is cut whole from the segment of its first link.
            AppendLoop(run, parent, link.parentSegment);
            l = link.parentSegment;
            started = true;
        } else {
            // Travel on along the contour just cut to the segment of the link.
            for (std::size_t i = l; i != link.parentSegment;) {
                i = (i + 1) % parent.size();
                run.push_back(parent[i]);
            }
        }
        const CToolPathPoint onParent(link.onParent.x, link.onParent.y, 0.0);
        if (DistanceSquared(onParent, run.back()) > m_coincidentSquared) run.push_back(onParent);
        std::size_t entry = 0;
        const std::size_t k = link.childSegment;
        const std::size_t k1 = (k + 1) % child.size();
        if (DistanceSquared(link.onChild, child[k]) < m_coincidentSquared) {
            entry = k;
        } else if (DistanceSquared(link.onChild, child[k1]) < m_coincidentSquared) {
            entry = k1;
        } else {
            entry = k + 1;
            child.insert(child.begin() + static_cast<std::ptrdiff_t>(entry),
                         CToolPathPoint(link.onChild.x, link.onChild.y, 0.0));
        }
        AppendLoop(run, child, entry);
        parent = std::move(child);
        l = entry;
        current = next;
    }
    if (!started) AppendLoop(run, parent, 0);
    return true;
}

bool CContourTree::Connect(CToolPathPointsArrayArray& out, CCancelToken cancel)
{
    // The top level grows while chains are split off; every contour is processed once.
    std::vector<bool> processed(m_nodes.size(), false);
    for (bool more = true; more;) {
        more = false;
        for (std::size_t i = 0; i < m_roots.size(); ++i) {
            const int root = m_roots[i];
            if (processed[static_cast<std::size_t>(root)]) continue;
            if (cancel.IsCancelled()) return false;
            processed[static_cast<std::size_t>(root)] = true;
            ArrangeChains(root);
            more = true;
            break;
        }
    }
    std::stable_sort(m_roots.begin(), m_roots.end(), [this](int a, int b) {
        return m_nodes[static_cast<std::size_t>(a)].area >
               m_nodes[static_cast<std::size_t>(b)].area;
    });
    const std::vector<int> roots = m_roots;
    for (int root : roots)
        if (!ConnectChain(root, out, cancel)) return false;
    return true;
}
