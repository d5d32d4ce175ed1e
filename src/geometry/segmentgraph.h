// CSegmentGraph: a planar graph built from straight segments given by their end points, and the
// walk round the outer boundary of the drawing they form.
//
// Contract:
// - End points that are exactly equal (no tolerance) are one vertex; each distinct pair of
//   joined vertices is one undirected edge, whichever way and however often it was added. A
//   segment whose ends are equal makes its vertex its own neighbour, listed twice.
// - End points that are not numbers cannot be ordered or walked: segments with one are ignored.
// - Vertices are never removed before the graph is destroyed; pointers to them stay valid for
//   the graph's lifetime. Removing a segment leaves its vertices, perhaps without neighbours.
// - GetOuterBoundary starts at the left-most vertex (the lowest of equally left ones) and always
//   takes the right-most turn. For a drawing whose outer boundary is a simple closed polygon it
//   gives that polygon counter-clockwise (y up), starting at that vertex, without repeating it.
//   Where the walk has nowhere to go (a dangling segment, a start without neighbours) or does
//   not come back within its step limit, and for fewer than 3 points, the answer is empty.
// The graph owns its vertices; it is used by one thread at a time.
#pragma once

#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <map>
#include <memory>
#include <set>
#include <vector>

class CSegmentGraph
{
  public:
    // A vertex: its position and the vertices joined to it, in the order the segments came,
    // except where a removal moved the last neighbour into the place of the removed one.
    class CVertex
    {
      public:
        // Neighbour storage grows by this many entries at a time.
        static constexpr int NEIGHBOUR_BLOCK = 16;

        // At (0, 0), no neighbours.
        CVertex() = default;
        explicit CVertex(const CDPoint2D& p) : point(p) {}

        [[nodiscard]] const CDPoint2D& GetPoint() const { return point; }
        [[nodiscard]] int GetCount() const { return static_cast<int>(neighbours.size()); }
        [[nodiscard]] const std::vector<CVertex*>& GetNeighbours() const { return neighbours; }

        // Appends v to the neighbours.
        CVertex& AddNeighbour(CVertex* v);
        // Removes the first entry equal to v by moving the last entry into its place; v not
        // listed is a programming error and changes nothing.
        void RemoveNeighbour(CVertex* v);

      private:
        CDPoint2D point;
        std::vector<CVertex*> neighbours;
    };

    // An undirected edge: the pair of vertices with the lower address first, so (a, b) and
    // (b, a) are the same edge.
    struct Edge
    {
        Edge() = default;
        Edge(CVertex* a, CVertex* b) { Set(a, b); }
        void Set(CVertex* a, CVertex* b);
        // first for 0, second for 1; any other index is a programming error and gives null.
        [[nodiscard]] CVertex* operator[](int i) const;
        [[nodiscard]] bool operator==(const Edge& other) const
        {
            return first == other.first && second == other.second;
        }
        // By second, then first (as addresses).
        [[nodiscard]] bool operator<(const Edge& other) const;

        CVertex* first = nullptr;
        CVertex* second = nullptr;
    };

    // Orders points exactly: by x, then by y.
    struct CKeyCompare
    {
        [[nodiscard]] bool operator()(const CDPoint2D& a, const CDPoint2D& b) const
        {
            return a.x < b.x || (a.x == b.x && a.y < b.y);
        }
    };

    using VertexMap = std::map<CDPoint2D, std::unique_ptr<CVertex>, CKeyCompare>;
    using EdgeSet = std::set<Edge>;

    CSegmentGraph() = default;
    CSegmentGraph(const CSegmentGraph&) = delete;
    CSegmentGraph& operator=(const CSegmentGraph&) = delete;
    CSegmentGraph(CSegmentGraph&&) noexcept = default;
    CSegmentGraph& operator=(CSegmentGraph&&) noexcept = default;
    ~CSegmentGraph() = default;

    // --- building -----------------------------------------------------------------------------
    // Adds the segment from a to b (its vertices as needed); a segment already present, in
    // either direction, changes nothing.
    void AddSegment(const CDPoint2D& a, const CDPoint2D& b);
    // Removes the segment between a and b; false when either end is not a vertex or the two are
    // not joined. The vertices stay.
    bool RemoveSegment(const CDPoint2D& a, const CDPoint2D& b);

    // --- the outer boundary -------------------------------------------------------------------
    // Replaces out by the outer boundary walk (see the contract above).
    void GetOuterBoundary(CDPoint2DArray& out) const;

    // --- access -------------------------------------------------------------------------------
    [[nodiscard]] const VertexMap& GetVertices() const { return vertices; }
    [[nodiscard]] const EdgeSet& GetEdges() const { return edges; }
    // The vertex at exactly p, or null.
    [[nodiscard]] CVertex* FindVertex(const CDPoint2D& p) const;
    // The vertex at exactly p, made (without neighbours) when there is none; null for a point
    // that is not a number.
    CVertex* GetOrCreateVertex(const CDPoint2D& p);

  private:
    VertexMap vertices;
    EdgeSet edges;
};
