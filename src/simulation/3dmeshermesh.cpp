// The mesh builder of C3DMesher: an adaptive quadtree over the grid in the manner of Ulrich's
// continuous-LOD terrain quadtree. Every sampled cell with material activates the squares that
// hold it down to the finest level; flat squares are pruned, bent edges keep their midpoints, and
// the tree is thinned by an error measure until the triangle budget is met. Each active edge
// midpoint is shared with the neighbour of the same size across the edge, and the reference
// counts of the squares touching an edge keep a square from being removed while a neighbour
// still needs its edge, so the triangles of neighbouring squares meet without cracks.
#include "simulation/3dmesher.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A square of the tree. It stores no heights: they are read from the grid when needed.
struct CQuadNode
{
    std::array<std::unique_ptr<CQuadNode>, 4> children;
    float error = 0.0f;
    // Bits 0-3: the midpoint of edge 0-3 is active; bits 4-7: child 0-3 is active.
    std::uint8_t flags = 0;
    // The active child squares touching edge 2 (count A) and edge 1 (count B), this node's own
    // and the neighbour's across that edge.
    std::uint8_t countA = 0;
    std::uint8_t countB = 0;

    [[nodiscard]] bool EdgeActive(int edge) const { return (flags & (1 << edge)) != 0; }
    [[nodiscard]] bool ChildActive(int index) const { return (flags & (16 << index)) != 0; }
};

// Where a node lies, passed down the recursion: the node covers (x, y) .. (x + 2h, y + 2h) with
// h = 2^level.
struct CCornerData
{
    const CCornerData* parent = nullptr;
    CQuadNode* node = nullptr;
    int childIndex = 0;
    int level = 0;
    int x = 0;
    int y = 0;
};

// Lattice points of a node in units of h: the centre, the midpoints of edges 0-3, the corners.
constexpr std::array<std::array<int, 2>, 9> kLattice{
    {{1, 1}, {1, 0}, {0, 1}, {1, 2}, {2, 1}, {0, 0}, {0, 2}, {2, 2}, {2, 0}}};
// The lattice codes of each edge's two corners and midpoint.
constexpr std::array<std::array<int, 3>, 4> kEdgePoints{
    {{8, 5, 1}, {5, 6, 2}, {6, 7, 3}, {8, 7, 4}}};
// Child origins in units of the parent's h.
constexpr std::array<std::array<int, 2>, 4> kChildOrigin{{{0, 0}, {0, 1}, {1, 1}, {1, 0}}};
// The two edges of the parent each child touches.
constexpr std::array<std::array<int, 2>, 4> kChildEdges{{{0, 1}, {1, 2}, {2, 3}, {0, 3}}};
// The neighbour direction across each edge (0 +x, 1 +y, 2 -x, 3 -y).
constexpr std::array<int, 4> kEdgeDirection{3, 2, 1, 0};

struct CStep
{
    int index;
    bool sibling;
};

// The child index mirrored across a direction, and whether it is a sibling (same parent).
CStep StepAcross(int direction, int index)
{
    static constexpr std::array<std::array<CStep, 4>, 4> table{{
        {{{3, true}, {2, true}, {1, false}, {0, false}}},
        {{{1, true}, {0, false}, {3, false}, {2, true}}},
        {{{3, false}, {2, false}, {1, true}, {0, true}}},
        {{{1, false}, {0, true}, {3, true}, {2, false}}},
    }};
    return table[direction][index];
}

class CMeshBuilder
{
  public:
    CMeshBuilder(const C3DMesher& mesher, int minLevel, CStockMesh& mesh, CCancelToken cancel)
        : m_mesher(mesher),
          m_minLevel(minLevel),
          m_mesh(mesh),
          m_cancel(cancel)
    {
        // The root starts at the grid's corner, so that the lattices of every level run through
        // the grid's first row and column.
        m_root = {nullptr,
                  &m_rootNode,
                  0,
                  mesher.GetLevelCount(),
                  -(mesher.GetColumns() / 2),
                  -(mesher.GetRows() / 2)};
    }

    [[nodiscard]] const CCornerData& Root() const { return m_root; }

    void AddSample(const CCornerData& cd, int x, int y);
    void PruneFlat();
    void MarkBentEdges(const CCornerData& cd);
    float UpdateErrors(const CCornerData& cd);
    void Coarsen(float threshold);
    int WalkTriangles(const CCornerData& cd, bool countOnly);
    void PrepareVertexMap();
    void ComputeNormals(float textureScale);

  private:
    [[nodiscard]] static CCornerData MakeChildCorner(const CCornerData& cd, int index)
    {
        const int h = 1 << cd.level;
        return {&cd,          cd.node->children[index].get(),    index,
                cd.level - 1, cd.x + kChildOrigin[index][0] * h, cd.y + kChildOrigin[index][1] * h};
    }
    [[nodiscard]] static std::array<int, 2> LatticePoint(const CCornerData& cd, int code)
    {
        const int h = 1 << cd.level;
        return {cd.x + kLattice[code][0] * h, cd.y + kLattice[code][1] * h};
    }
    [[nodiscard]] std::array<int, 9> LatticeHeights(const CCornerData& cd) const;
    [[nodiscard]] static bool Bent(const std::array<int, 9>& c, int edge)
    {
        const std::array<int, 3>& e = kEdgePoints[edge];
        return c[e[0]] + c[e[1]] != 2 * c[e[2]];
    }
    [[nodiscard]] static bool DiagonalsPlanar(const std::array<int, 9>& c)
    {
        return 2 * c[0] == c[5] + c[7] && 2 * c[0] == c[8] + c[6];
    }
    [[nodiscard]] bool Cancelled() const { return m_cancel.IsCancelled(); }

    void ActivateChild(const CCornerData& cd, int index);
    void ActivateEdgeMidpoint(const CCornerData& cd, int edge, bool count);
    CQuadNode* ActivatePath(const CCornerData& cd, int depth, const int* stack);
    [[nodiscard]] CQuadNode* FindNeighbour(const CCornerData& cd, int direction) const;
    void ReleaseChild(const CCornerData& cd, int index);
    // Deletes children that exist but are inactive, which a consistent tree never has.
    static void DropInactiveChildren(CQuadNode& node);
    // Whether the node at its target level may go: no children, no active square touching any of
    // its edges, and a parent that lies on the grid.
    [[nodiscard]] bool Removable(const CCornerData& cd) const;
    void CoarsenLevel(const CCornerData& cd, int level, float threshold);
    void PruneFlatLevel(const CCornerData& cd, int level);
    int EmitTriangle(const CCornerData& cd, int a, int b, int c, bool countOnly);

    const C3DMesher& m_mesher;
    int m_minLevel;
    CStockMesh& m_mesh;
    CCancelToken m_cancel;
    CQuadNode m_rootNode;
    CCornerData m_root;

    // The vertex map: a vertex index per grid key (row × nx + column) in each of the two
    // tables, -1 where none exists yet; the grid key of every vertex; a face normal per
    // triangle. A grid position may have two vertices, one on flat and one on steep faces.
    std::vector<std::int32_t> m_flat;
    std::vector<std::int32_t> m_steep;
    std::vector<std::uint32_t> m_keys;
    std::vector<std::array<float, 3>> m_faceNormals;
    float m_normalZScale = 0.0f;
};

std::array<int, 9> CMeshBuilder::LatticeHeights(const CCornerData& cd) const
{
    std::array<int, 9> heights{};
    for (int code = 0; code < 9; ++code) {
        const std::array<int, 2> p = LatticePoint(cd, code);
        heights[code] = m_mesher.GetStockCell(p[0], p[1]).height;
    }
    return heights;
}

// ---- building the tree --------------------------------------------------------------------

void CMeshBuilder::AddSample(const CCornerData& cd, int x, int y)
{
    const int size = 2 << cd.level;
    if (x < cd.x || x > cd.x + size || y < cd.y || y > cd.y + size) return;
    if (cd.parent != nullptr) ActivateChild(*cd.parent, cd.childIndex);
    if (m_minLevel >= cd.level) return;

    const int h = 1 << cd.level;
    for (int i = 0; i < 4; ++i) {
        const int cx = cd.x + kChildOrigin[i][0] * h;
        const int cy = cd.y + kChildOrigin[i][1] * h;
        if (x < cx || x > cx + h || y < cy || y > cy + h) continue;
        if (!cd.node->children[i]) cd.node->children[i] = std::make_unique<CQuadNode>();
        AddSample(MakeChildCorner(cd, i), x, y);
    }
}

void CMeshBuilder::ActivateChild(const CCornerData& cd, int index)
{
    CQuadNode& node = *cd.node;
    if (node.ChildActive(index)) return;
    node.flags = static_cast<std::uint8_t>(node.flags | (16 << index));
    ActivateEdgeMidpoint(cd, kChildEdges[index][0], true);
    ActivateEdgeMidpoint(cd, kChildEdges[index][1], true);
    if (!node.children[index]) node.children[index] = std::make_unique<CQuadNode>();
}

void CMeshBuilder::ActivateEdgeMidpoint(const CCornerData& cd, int edge, bool count)
{
    CQuadNode& node = *cd.node;
    if (node.EdgeActive(edge) && !count) return;
    node.flags = static_cast<std::uint8_t>(node.flags | (1 << edge));
    if (count) {
        if (edge == 2) ++node.countA;
        if (edge == 1) ++node.countB;
        assert(node.countA <= 4 && node.countB <= 4);
    }

    // Up to the first ancestor whose child across the edge is a sibling, remembering the
    // mirrored child index at every level on the way.
    const int direction = kEdgeDirection[edge];
    std::array<int, 34> stack{};
    int depth = 0;
    const CCornerData* ancestor = nullptr;
    for (const CCornerData* p = &cd; p->parent != nullptr; p = p->parent) {
        const CStep step = StepAcross(direction, p->childIndex);
        assert(depth < 33);
        stack[depth++] = step.index;
        if (step.sibling) {
            ancestor = p->parent;
            break;
        }
    }
    if (ancestor == nullptr) return;

    CQuadNode& neighbour = *ActivatePath(*ancestor, depth, stack.data());
    const int facing = (edge + 2) % 4;
    neighbour.flags = static_cast<std::uint8_t>(neighbour.flags | (1 << facing));
    if (count) {
        if (facing == 2) ++neighbour.countA;
        if (facing == 1) ++neighbour.countB;
        assert(neighbour.countA <= 4 && neighbour.countB <= 4);
    }
}

CQuadNode* CMeshBuilder::ActivatePath(const CCornerData& cd, int depth, const int* stack)
{
    const int index = stack[depth - 1];
    if (!cd.node->ChildActive(index)) ActivateChild(cd, index);
    if (depth == 1) return cd.node->children[index].get();
    return ActivatePath(MakeChildCorner(cd, index), depth - 1, stack);
}

CQuadNode* CMeshBuilder::FindNeighbour(const CCornerData& cd, int direction) const
{
    if (cd.parent == nullptr) return nullptr;
    const CStep step = StepAcross(direction, cd.childIndex);
    CQuadNode* const holder = step.sibling ? cd.parent->node : FindNeighbour(*cd.parent, direction);
    return holder != nullptr ? holder->children[step.index].get() : nullptr;
}

void CMeshBuilder::ReleaseChild(const CCornerData& cd, int index)
{
    CQuadNode& node = *cd.node;
    node.flags = static_cast<std::uint8_t>(node.flags & ~(16 << index));
    // Undo the counting of ActivateChild: children 1 and 2 touch edge 2, 0 and 3 touch edge 0
    // (counted in the -y neighbour); children 0 and 1 touch edge 1, 2 and 3 touch edge 3
    // (counted in the +x neighbour).
    if (index == 1 || index == 2) {
        --node.countA;
    } else if (CQuadNode* below = FindNeighbour(cd, 3); below != nullptr) {
        --below->countA;
    }
    if (index == 0 || index == 1) {
        --node.countB;
    } else if (CQuadNode* right = FindNeighbour(cd, 0); right != nullptr) {
        --right->countB;
    }
    node.children[index].reset();
}

void CMeshBuilder::MarkBentEdges(const CCornerData& cd)
{
    for (int i = 0; i < 4; ++i)
        if (cd.node->children[i]) MarkBentEdges(MakeChildCorner(cd, i));
    const std::array<int, 9> c = LatticeHeights(cd);
    for (int edge = 0; edge < 4; ++edge)
        if (!cd.node->EdgeActive(edge) && Bent(c, edge))
            cd.node->flags = static_cast<std::uint8_t>(cd.node->flags | (1 << edge));
}

// ---- thinning -------------------------------------------------------------------------------

float CMeshBuilder::UpdateErrors(const CCornerData& cd)
{
    float largest = -1.0f;
    for (int i = 0; i < 4; ++i)
        if (cd.node->children[i]) largest = std::max(largest, UpdateErrors(MakeChildCorner(cd, i)));

    const std::array<int, 9> c = LatticeHeights(cd);
    float error = static_cast<float>(std::abs(2 * c[0] - c[5] - c[7]) >> 1) * 0.707f;
    error = std::max(error, static_cast<float>(std::abs(2 * c[0] - c[8] - c[6]) >> 1) * 0.707f);
    for (int edge = 0; edge < 4; ++edge) {
        if (!cd.node->EdgeActive(edge)) continue;
        const std::array<int, 3>& e = kEdgePoints[edge];
        error = std::max(error, static_cast<float>(std::abs(c[e[0]] + c[e[1]] - 2 * c[e[2]]) >> 1));
    }
    error /= static_cast<float>(1 << cd.level);
    cd.node->error = error;
    return largest >= error ? largest : error;
}

void CMeshBuilder::DropInactiveChildren(CQuadNode& node)
{
    for (int i = 0; i < 4; ++i)
        if (node.children[i] && !node.ChildActive(i)) node.children[i].reset();
}

bool CMeshBuilder::Removable(const CCornerData& cd) const
{
    const CQuadNode& node = *cd.node;
    if (cd.parent == nullptr) return false;
    // The parent would draw the freed square with its own lattice points; where some lie off the
    // grid those triangles are dropped, which would leave a hole.
    const int parentSize = 2 << cd.parent->level;
    if (cd.parent->x + parentSize > m_mesher.GetColumns() / 2 ||
        cd.parent->y + parentSize > m_mesher.GetRows() / 2)
        return false;
    for (const std::unique_ptr<CQuadNode>& child : node.children)
        if (child) return false;
    if (node.countA != 0 || node.countB != 0) return false;
    if (const CQuadNode* right = FindNeighbour(cd, 0); right != nullptr && right->countB != 0)
        return false;
    if (const CQuadNode* below = FindNeighbour(cd, 3); below != nullptr && below->countA != 0)
        return false;
    return true;
}

void CMeshBuilder::Coarsen(float threshold)
{
    for (int level = m_minLevel; level < m_mesher.GetLevelCount(); ++level)
        CoarsenLevel(m_root, level, threshold);
}

void CMeshBuilder::CoarsenLevel(const CCornerData& cd, int level, float threshold)
{
    DropInactiveChildren(*cd.node);
    if (level < cd.level) {
        for (int i = 0; i < 4; ++i)
            if (cd.node->children[i]) CoarsenLevel(MakeChildCorner(cd, i), level, threshold);
        return;
    }
    if (cd.node->error > threshold || !Removable(cd)) return;

    // The neighbours stop sharing this node's edge midpoints.
    for (int edge = 0; edge < 4; ++edge) {
        if (!cd.node->EdgeActive(edge)) continue;
        CQuadNode* neighbour = FindNeighbour(cd, kEdgeDirection[edge]);
        if (neighbour != nullptr)
            neighbour->flags =
                static_cast<std::uint8_t>(neighbour->flags & ~(1 << ((edge + 2) % 4)));
    }
    ReleaseChild(*cd.parent, cd.childIndex);
}

void CMeshBuilder::PruneFlat()
{
    for (int level = m_minLevel; level < m_mesher.GetLevelCount(); ++level)
        PruneFlatLevel(m_root, level);
}

void CMeshBuilder::PruneFlatLevel(const CCornerData& cd, int level)
{
    DropInactiveChildren(*cd.node);
    if (level < cd.level) {
        for (int i = 0; i < 4; ++i)
            if (cd.node->children[i]) PruneFlatLevel(MakeChildCorner(cd, i), level);
        return;
    }
    if (!Removable(cd)) return;
    const std::array<int, 9> c = LatticeHeights(cd);
    if (!DiagonalsPlanar(c)) return;
    bool bent = false;
    for (int edge = 0; edge < 4; ++edge) {
        if (!Bent(c, edge)) continue;
        bent = true;
        cd.node->flags = static_cast<std::uint8_t>(cd.node->flags | (1 << edge));
    }
    if (!bent) ReleaseChild(*cd.parent, cd.childIndex);
}

// ---- triangles ------------------------------------------------------------------------------

int CMeshBuilder::WalkTriangles(const CCornerData& cd, bool countOnly)
{
    int count = 0;
    int drawn = 0;
    for (int i = 0; i < 4; ++i) {
        if (cd.node->ChildActive(i)) {
            count += WalkTriangles(MakeChildCorner(cd, i), countOnly);
            if (Cancelled()) return count;
        } else {
            drawn |= 1 << i;
        }
    }
    if (drawn == 0 || Cancelled()) return count;

    const auto emit = [&](int a, int b, int c) { count += EmitTriangle(cd, a, b, c, countOnly); };
    if (drawn == 0xF) {
        const std::array<int, 9> c = LatticeHeights(cd);
        bool planar = DiagonalsPlanar(c);
        for (int edge = 0; edge < 4 && planar; ++edge)
            planar = !cd.node->EdgeActive(edge) || !Bent(c, edge);
        if (planar) {
            emit(6, 7, 8);
            emit(8, 5, 6);
            return count;
        }
    }

    // A fan around the centre: a whole edge without its midpoint gives one triangle; an edge
    // with its midpoint gives a half-slot for each drawn quadrant beside it. Slots run around
    // the node, two per corner.
    static constexpr std::array<std::array<int, 3>, 4> wholeEdge{
        {{0, 8, 5}, {0, 5, 6}, {0, 6, 7}, {0, 7, 8}}};
    // For each edge: the quadrants beside it and their slots.
    static constexpr std::array<std::array<int, 4>, 4> halves{
        {{3, 7, 0, 0}, {0, 1, 1, 2}, {1, 3, 2, 4}, {2, 5, 3, 6}}};
    int slots = 0;
    for (int edge = 0; edge < 4; ++edge) {
        const std::array<int, 4>& half = halves[edge];
        if (!cd.node->EdgeActive(edge)) {
            assert((drawn & (1 << half[0])) != 0 && (drawn & (1 << half[2])) != 0);
            emit(wholeEdge[edge][0], wholeEdge[edge][1], wholeEdge[edge][2]);
            continue;
        }
        if ((drawn & (1 << half[0])) != 0) slots |= 1 << half[1];
        if ((drawn & (1 << half[2])) != 0) slots |= 1 << half[3];
    }

    struct CCornerFan
    {
        std::array<int, 6> both;
        std::array<int, 3> first;
        std::array<int, 3> second;
    };
    static constexpr std::array<CCornerFan, 4> corners{{
        {{0, 1, 2, 1, 5, 2}, {0, 1, 5}, {0, 5, 2}},
        {{2, 6, 3, 3, 0, 2}, {0, 2, 6}, {0, 6, 3}},
        {{3, 7, 4, 4, 0, 3}, {0, 3, 7}, {0, 7, 4}},
        {{4, 8, 1, 1, 0, 4}, {0, 4, 8}, {0, 8, 1}},
    }};
    for (int corner = 0; corner < 4; ++corner) {
        const bool first = (slots & (1 << (2 * corner))) != 0;
        const bool second = (slots & (1 << (2 * corner + 1))) != 0;
        const CCornerFan& fan = corners[corner];
        if (first && second) {
            emit(fan.both[0], fan.both[1], fan.both[2]);
            emit(fan.both[3], fan.both[4], fan.both[5]);
        } else if (first) {
            emit(fan.first[0], fan.first[1], fan.first[2]);
        } else if (second) {
            emit(fan.second[0], fan.second[1], fan.second[2]);
        }
    }
    return count;
}

int CMeshBuilder::EmitTriangle(const CCornerData& cd, int a, int b, int c, bool countOnly)
{
    const int nx = m_mesher.GetColumns();
    const int ny = m_mesher.GetRows();
    std::array<std::array<int, 2>, 3> cells{};  // column, row
    std::array<C3DMesher::CHeightAttributeData, 3> data{};
    bool allEmpty = true;
    const std::array<int, 3> codes{a, b, c};
    for (int k = 0; k < 3; ++k) {
        const std::array<int, 2> p = LatticePoint(cd, codes[k]);
        cells[k] = {p[0] + nx / 2, p[1] + ny / 2};
        if (cells[k][0] < 0 || cells[k][0] >= nx || cells[k][1] < 0 || cells[k][1] >= ny) return 0;
        data[k] = m_mesher.GetStockCell(p[0], p[1]);
        allEmpty = allEmpty && data[k].height == C3DMesher::NO_MATERIAL;
    }
    if (allEmpty) return 0;
    if (countOnly) return 1;

    std::array<std::array<float, 3>, 3> p{};
    for (int k = 0; k < 3; ++k)
        p[k] = {static_cast<float>(cells[k][0]), static_cast<float>(cells[k][1]),
                static_cast<float>(data[k].height) * m_normalZScale};
    const std::array<float, 3> u{p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]};
    const std::array<float, 3> v{p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
    std::array<float, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                           u[0] * v[1] - u[1] * v[0]};
    const float length = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    if (length < 0.0001f)
        n = {0.0f, 0.0f, 0.0f};
    else
        n = {n[0] / length, n[1] / length, n[2] / length};
    m_faceNormals.push_back(n);

    // Walls get vertices of their own, so that they meet the floors at a hard edge.
    std::vector<std::int32_t>& table = std::abs(n[2]) < 0.3f ? m_steep : m_flat;
    for (int k = 0; k < 3; ++k) {
        const std::uint32_t key = static_cast<std::uint32_t>(cells[k][1]) * nx + cells[k][0];
        if (table[key] < 0) {
            table[key] = static_cast<std::int32_t>(m_keys.size());
            m_keys.push_back(key);
        }
        m_mesh.indices.push_back(static_cast<std::uint32_t>(table[key]));
    }

    // The cut that made the surface: the most common of the corners' cuts, uncut corners
    // counting for nothing.
    const std::uint32_t a0 = data[0].attribute;
    const std::uint32_t a1 = data[1].attribute;
    const std::uint32_t a2 = data[2].attribute;
    std::uint32_t attribute = 0;
    if (a0 == 0 || a1 == 0 || a2 == 0)
        attribute = std::max({a0, a1, a2});
    else if (a0 == a1 || a0 == a2)
        attribute = a0;
    else if (a1 == a2)
        attribute = a1;
    else
        attribute = std::min({a0, a1, a2});
    m_mesh.attributes.push_back(attribute);
    return 1;
}

void CMeshBuilder::PrepareVertexMap()
{
    const auto cells = static_cast<std::size_t>(m_mesher.GetColumns()) * m_mesher.GetRows();
    m_flat.assign(cells, -1);
    m_steep.assign(cells, -1);
    m_keys.clear();
    m_faceNormals.clear();
    // Turns depth units into cells, so that face normals see walls at their true slope.
    m_normalZScale = static_cast<float>((m_mesher.GetColumns() / m_mesher.GetWidth()) *
                                        (m_mesher.GetThickness() / 65535.0));
}

void CMeshBuilder::ComputeNormals(float textureScale)
{
    const std::size_t vertexCount = m_keys.size();
    if (vertexCount == 0) return;
    const int nx = m_mesher.GetColumns();
    const int ny = m_mesher.GetRows();
    const float xyScale = 2.0f / static_cast<float>(std::max(nx, ny) - 1);
    const float zScale = static_cast<float>(2.0 * m_mesher.GetThickness() / 65535.0) /
                         static_cast<float>(std::max(m_mesher.GetWidth(), m_mesher.GetHeight()));

    // The triangles of every vertex, as one list in vertex order.
    const std::vector<std::uint32_t>& indices = m_mesh.indices;
    std::vector<std::uint32_t> start(vertexCount + 1, 0);
    for (const std::uint32_t index : indices)
        ++start[index + 1];
    for (std::size_t i = 0; i < vertexCount; ++i)
        start[i + 1] += start[i];
    std::vector<std::uint32_t> triangles(indices.size());
    {
        std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
        for (std::size_t i = 0; i < indices.size(); ++i)
            triangles[next[indices[i]]++] = static_cast<std::uint32_t>(i / 3);
    }
    const auto addFace = [&](CD3DNormalVertex& vertex, std::uint32_t triangle) {
        vertex.nx += m_faceNormals[triangle][0];
        vertex.ny += m_faceNormals[triangle][1];
        vertex.nz += m_faceNormals[triangle][2];
    };

    m_mesh.vertices.assign(vertexCount, CD3DNormalVertex{});
    std::vector<std::uint32_t> around;
    for (int table = 0; table < 2; ++table) {
        const bool steep = table == 1;
        const std::vector<std::int32_t>& entries = steep ? m_steep : m_flat;
        for (int row = 0; row < ny; ++row) {
            if (Cancelled()) return;
            for (int column = 0; column < nx; ++column) {
                const std::int32_t index = entries[static_cast<std::size_t>(row) * nx + column];
                if (index < 0) continue;
                CD3DNormalVertex& vertex = m_mesh.vertices[static_cast<std::size_t>(index)];
                vertex.x = static_cast<float>(column - nx / 2) * xyScale;
                vertex.y = static_cast<float>(row - ny / 2) * xyScale;
                vertex.z = static_cast<float>(
                               m_mesher.GetStockCell(column - nx / 2, row - ny / 2).height) *
                           zScale;
                vertex.tu = vertex.x / textureScale / 2.0f;
                vertex.tv = vertex.y / textureScale / 2.0f;

                const auto own = static_cast<std::size_t>(index);
                if (!steep) {
                    for (std::uint32_t t = start[own]; t < start[own + 1]; ++t)
                        addFace(vertex, triangles[t]);
                    continue;
                }
                // A wall vertex smooths over the triangles around its own as well, so that a
                // wall one cell high still gets a sensible normal.
                around.clear();
                for (std::uint32_t t = start[own]; t < start[own + 1]; ++t) {
                    const std::uint32_t triangle = triangles[t];
                    for (int k = 0; k < 3; ++k) {
                        const std::uint32_t key = m_keys[indices[3 * triangle + k]];
                        const std::int32_t corner = m_steep[key];
                        if (corner < 0) continue;
                        const auto c = static_cast<std::size_t>(corner);
                        around.insert(around.end(), triangles.begin() + start[c],
                                      triangles.begin() + start[c + 1]);
                    }
                }
                std::sort(around.begin(), around.end());
                around.erase(std::unique(around.begin(), around.end()), around.end());
                for (const std::uint32_t triangle : around)
                    addFace(vertex, triangle);
            }
        }
    }
}

}  // namespace

std::uint32_t C3DMesher::BuildMesh(int quality, CStockMesh& mesh, float textureScale,
                                   std::uint32_t triangleBudget,
                                   const std::function<void(int)>& progress,
                                   CCancelToken cancel) const
{
    const auto report = [&](int percent) {
        if (progress) progress(percent);
    };
    mesh = {};

    int step = 1;
    int minLevel = 0;
    if (quality == 0) {
        step = 4;
        minLevel = 2;
    } else if (quality == 1) {
        step = 2;
        minLevel = 1;
    }
    CMeshBuilder builder(*this, minLevel, mesh, cancel);
    const CCornerData& root = builder.Root();

    // Every step-th row and column, the last always included; flat squares are pruned every
    // hundred rows to keep the tree small.
    std::uint32_t highest = 0;
    for (int r = 0; r < m_ny && !cancel.IsCancelled(); r += step) {
        const int row = r + step > m_ny ? m_ny - 1 : r;
        for (int c = 0; c < m_nx; c += step) {
            const int column = c + step > m_nx ? m_nx - 1 : c;
            const std::size_t index = static_cast<std::size_t>(row) * m_nx + column;
            highest = std::max<std::uint32_t>(highest, m_grid.attributes[index]);
            if (m_grid.heights[index] != NO_MATERIAL)
                builder.AddSample(root, column - m_nx / 2, row - m_ny / 2);
        }
        if (r % 100 == 0) builder.PruneFlat();
    }
    report(25);
    if (cancel.IsCancelled()) return highest;

    builder.MarkBentEdges(root);
    builder.PruneFlat();
    report(30);

    auto count = static_cast<std::uint32_t>(builder.WalkTriangles(root, true));
    for (int pass = 0; pass < 10 && !cancel.IsCancelled() && count > triangleBudget; ++pass) {
        const float largest = builder.UpdateErrors(root);
        if (largest < 0.00001f) break;
        const double over = 1.0 - static_cast<double>(triangleBudget) / count;
        builder.Coarsen(static_cast<float>(static_cast<double>(largest) * over * 0.8));
        count = static_cast<std::uint32_t>(builder.WalkTriangles(root, true));
    }
    if (cancel.IsCancelled()) return highest;
    report(50);

    builder.PrepareVertexMap();
    mesh.indices.reserve(static_cast<std::size_t>(count) * 3);
    mesh.attributes.reserve(count);
    builder.WalkTriangles(root, false);
    report(70);
    builder.ComputeNormals(textureScale);
    report(95);
    report(100);
    return highest;
}
