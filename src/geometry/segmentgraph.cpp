#include "geometry/segmentgraph.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <functional>

namespace {

bool IsNumber(const CDPoint2D& p)
{
    return !std::isnan(p.x) && !std::isnan(p.y);
}

}  // namespace

// ---- vertices and edges -------------------------------------------------------------------

CSegmentGraph::CVertex& CSegmentGraph::CVertex::AddNeighbour(CVertex* v)
{
    // Storage grows in blocks, so a vertex with many segments is not reallocated for each one.
    if (neighbours.size() == neighbours.capacity())
        neighbours.reserve(neighbours.size() + static_cast<std::size_t>(NEIGHBOUR_BLOCK));
    neighbours.push_back(v);
    return *this;
}

void CSegmentGraph::CVertex::RemoveNeighbour(CVertex* v)
{
    const auto found = std::find(neighbours.begin(), neighbours.end(), v);
    assert(found != neighbours.end() && "removing a neighbour that is not listed");
    if (found == neighbours.end()) return;
    *found = neighbours.back();
    neighbours.pop_back();
}

void CSegmentGraph::Edge::Set(CVertex* a, CVertex* b)
{
    if (std::less<CVertex*>()(b, a)) std::swap(a, b);
    first = a;
    second = b;
}

CSegmentGraph::CVertex* CSegmentGraph::Edge::operator[](int i) const
{
    assert((i == 0 || i == 1) && "an edge has ends 0 and 1");
    if (i == 0) return first;
    if (i == 1) return second;
    return nullptr;
}

bool CSegmentGraph::Edge::operator<(const Edge& other) const
{
    const std::less<CVertex*> less;
    if (second != other.second) return less(second, other.second);
    return less(first, other.first);
}

// ---- the graph ----------------------------------------------------------------------------

CSegmentGraph::CVertex* CSegmentGraph::FindVertex(const CDPoint2D& p) const
{
    if (!IsNumber(p)) return nullptr;
    const auto found = vertices.find(p);
    return found == vertices.end() ? nullptr : found->second.get();
}

CSegmentGraph::CVertex* CSegmentGraph::GetOrCreateVertex(const CDPoint2D& p)
{
    // A coordinate that is not a number has no place in the exact order of the map.
    if (!IsNumber(p)) return nullptr;
    auto& slot = vertices[p];
    if (slot == nullptr) slot = std::make_unique<CVertex>(p);
    return slot.get();
}

void CSegmentGraph::AddSegment(const CDPoint2D& a, const CDPoint2D& b)
{
    if (!IsNumber(a) || !IsNumber(b)) return;
    CVertex* va = GetOrCreateVertex(a);
    CVertex* vb = GetOrCreateVertex(b);
    if (!edges.insert(Edge(va, vb)).second) return;
    va->AddNeighbour(vb);
    vb->AddNeighbour(va);
}

bool CSegmentGraph::RemoveSegment(const CDPoint2D& a, const CDPoint2D& b)
{
    CVertex* va = FindVertex(a);
    CVertex* vb = FindVertex(b);
    if (va == nullptr || vb == nullptr) return false;
    if (edges.erase(Edge(va, vb)) == 0) return false;
    va->RemoveNeighbour(vb);
    vb->RemoveNeighbour(va);
    return true;
}

void CSegmentGraph::GetOuterBoundary(CDPoint2DArray& out) const
{
    out.clear();
    if (vertices.empty()) return;

    // The map runs by x, then y: its first vertex is the left-most, the lowest of a tie. No
    // edge of the drawing can pass left of it, so it lies on the outer boundary.
    const CVertex* const start = vertices.begin()->second.get();
    // A boundary through every vertex takes n steps; n·(n − 1)/2 leaves room for vertices met
    // twice and still ends a walk that never comes back.
    const long long n = static_cast<long long>(vertices.size());
    const long long limit = n * (n - 1) / 2;

    const CVertex* current = start;
    const CVertex* previous = nullptr;
    // As if the start had been reached moving down: the first turn is then the right-most
    // one seen from outside the drawing.
    CDPoint2D incoming(0.0, -1.0);
    bool closed = false;
    for (long long step = 0; step < limit; ++step) {
        out.push_back(current->GetPoint());

        // The right-most turn: right turns beat left turns, and on each side the more clockwise
        // direction wins; ties keep the earlier candidate. The way back is not a turn.
        const CVertex* next = nullptr;
        CDPoint2D best;
        bool bestLeft = false;
        for (const CVertex* w : current->GetNeighbours()) {
            if (w == previous) continue;
            const CDPoint2D v = w->GetPoint() - current->GetPoint();
            bool take = false;
            if (next == nullptr)
                take = true;
            else if (bestLeft)
                take = incoming.CrossProduct(v) < 0.0 || best.CrossProduct(v) < 0.0;
            else
                take = incoming.CrossProduct(v) < 0.0 && best.CrossProduct(v) < 0.0;
            if (take) {
                next = w;
                best = v;
                bestLeft = best.CrossProduct(incoming) <= 0.0;
            }
        }
        // A dead end (a dangling segment, a start without neighbours): the boundary is not
        // closed, and a walk back the way it came would not be one either.
        if (next == nullptr) break;

        previous = current;
        current = next;
        incoming = best;
        if (current == start) {
            closed = true;
            break;
        }
    }
    // Only a walk that came back to its start is a boundary.
    if (!closed || out.size() < 3) out.clear();
}
