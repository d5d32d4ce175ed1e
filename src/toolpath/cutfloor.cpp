#include "toolpath/cutfloor.h"

#include "core/programmingerror.h"
#include "geometry/line2d.h"
#include "geometry/point2d.h"
#include "toolpath/generatorlimits.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace {

using namespace TOOLPATH_GENERATION;

using P = CToolPathPoint;

// A move is filed in the cells of points along it at most half a cell apart, so a move that
// passes within a cell's side of a point is filed in a cell at most two cells from the point's.
constexpr double kFilingStep = 0.5;
constexpr int kCellsAround = 2;
// The moves of a sequence are boxed this many at a time.
constexpr std::size_t kChunkMoves = 64;
// A cell is at least this many tolerances wide, so that a move within the tolerance of a point is
// filed in the point's cell or one beside it.
constexpr double kToleranceCells = 4.0;
// The memory of a cell beside its stretches and the map's buckets: the map's node, its link and
// the cell's key and list (the hash of an integer key is not kept).
template <typename TMap>
constexpr std::size_t kCellBytes = sizeof(typename TMap::value_type) + sizeof(void*);

double DistanceToMove(double x, double y, double ax, double ay, double bx, double by)
{
    return std::sqrt(CDLine2D(CDPoint2D(ax, ay), CDPoint2D(bx, by)).GetDistanceSquared({x, y}));
}

}  // namespace

CCutFloor::CCutFloor(CCutter cutter, double startDepth, double tolerance, CMemoryCount* memory)
    : m_cutter(cutter),
      m_startDepth(startDepth),
      m_tolerance(tolerance),
      m_cell(std::max(2 * cutter.radius, kToleranceCells * tolerance)),
      m_held(memory)
{
    Require(tolerance > 0.0 && cutter.radius >= 0.0, "a floor needs a tolerance and a cutter");
}

std::int64_t CCutFloor::Column(double coordinate) const
{
    return static_cast<std::int64_t>(std::floor(coordinate / m_cell));
}

std::int64_t CCutFloor::CellKey(std::int64_t column, std::int64_t row)
{
    return (column << 32) ^ (row & 0xFFFFFFFF);
}

void CCutFloor::File(std::int64_t cell, std::uint32_t sequence, std::uint32_t move, double depth)
{
    // The moves of a run mostly stay in the cell of the move before: its stretches are kept at
    // hand (the map's elements stay where they are when it grows).
    if (m_lastStretches == nullptr || cell != m_lastCell) {
        m_lastStretches = &m_cells[cell];
        m_lastCell = cell;
    }
    std::vector<CStretch>& stretches = *m_lastStretches;
    // Consecutive moves through one cell make one stretch.
    if (!stretches.empty()) {
        CStretch& last = stretches.back();
        if (last.sequence == sequence && last.last + 1 >= move) {
            last.last = move;
            last.deepest = std::max(last.deepest, depth);
            return;
        }
    }
    const std::size_t before = stretches.capacity();
    stretches.push_back({sequence, move, move, depth});
    m_stretchBytes += (stretches.capacity() - before) * sizeof(CStretch);
}

bool CCutFloor::CountHeld()
{
    return m_held.Set(m_stretchBytes + m_chunkBytes + HeapBytes(m_recorded) + HeapBytes(m_unfiled) +
                      m_cells.size() * kCellBytes<decltype(m_cells)> +
                      m_cells.bucket_count() * sizeof(void*));
}

const CToolPathPointsArray& CCutFloor::PointsOf(CSequenceNumber sequence) const
{
    const CRecorded& recorded = m_recorded.at(sequence);
    return (*recorded.list)[recorded.index].points;
}

template <typename TVisit>
bool CCutFloor::VisitCuttingMoves(const CToolPathPointsArray& points, CCancelToken cancel,
                                  TVisit&& visit, std::size_t first, std::size_t end,
                                  int kind) const
{
    // Each point's move kind holds until another.
    end = std::min(end, points.size() > 0 ? points.size() - 1 : 0);
    for (std::size_t k = first; k < end; ++k) {
        if (k % kPointsBetweenCancelReads == 0 && cancel.IsCancelled()) return false;
        const P& from = points[k];
        const P& to = points[k + 1];
        if ((from.GetFlags() & P::MOVE_KIND_MASK) != 0) kind = from.GetFlags() & P::MOVE_KIND_MASK;
        Require((kind & (P::CIRCLE_CW | P::CIRCLE_CCW)) == 0, "a floor records straight moves");
        if (kind == P::RAPID || std::min(from.z, to.z) <= m_startDepth + kSameDepth) continue;
        if (visit(k, from, to, kind)) return true;
    }
    return true;
}

CCutFloor::CSequenceNumber CCutFloor::AddLast(const CToolPathSequenceArray& list)
{
    Require(!list.empty(), "a floor records a sequence of the list");
    Require(m_recorded.size() < std::numeric_limits<std::uint32_t>::max() &&
                list.back().points.size() < std::numeric_limits<std::uint32_t>::max(),
            "a floor numbers its moves in 32 bits");
    CRecorded& recorded = m_recorded.emplace_back();
    recorded.list = &list;
    recorded.index = list.size() - 1;
    return m_recorded.size() - 1;
}

bool CCutFloor::Box(CSequenceNumber sequence, CCancelToken cancel)
{
    CRecorded& recorded = m_recorded[sequence];
    if (recorded.boxed) return true;
    const CToolPathPointsArray& points = PointsOf(sequence);
    std::vector<CChunk>& chunks = recorded.chunks;
    CChunk& whole = recorded.whole;
    if (points.size() > 1) chunks.resize((points.size() - 2) / kChunkMoves + 1);
    const bool done =
        VisitCuttingMoves(points, cancel, [&](std::size_t k, const P& a, const P& b, int kind) {
            const double depth = std::min(a.z, b.z);
            for (CChunk* box : {&chunks[k / kChunkMoves], &whole}) {
                if (!box->cuts) *box = {a.x, a.y, a.x, a.y, depth, k, kind, true};
                box->minX = std::min({box->minX, a.x, b.x});
                box->minY = std::min({box->minY, a.y, b.y});
                box->maxX = std::max({box->maxX, a.x, b.x});
                box->maxY = std::max({box->maxY, a.y, b.y});
                box->deepest = std::max(box->deepest, depth);
            }
            return false;
        });
    if (!done) {
        std::vector<CChunk>().swap(chunks);
        whole = {};
        return false;
    }
    recorded.boxed = true;
    m_chunkBytes += HeapBytes(chunks);
    // Past the limit the cancel of the cut stops it.
    static_cast<void>(CountHeld());
    return true;
}

bool CCutFloor::FileSequence(std::uint32_t sequence, CCancelToken cancel)
{
    // A long move is filed in many cells: the cancel is read between filings as well as moves,
    // and the memory the filing took is counted there too.
    std::size_t filings = 0;
    bool stopped = false;
    const bool visited = VisitCuttingMoves(
        PointsOf(sequence), cancel, [&](std::size_t k, const P& from, const P& to, int) {
            const double length = from.GetDistanceXY(to);
            const int steps =
                std::max(1, static_cast<int>(std::ceil(length / (kFilingStep * m_cell))));
            for (int s = 0; s <= steps; ++s) {
                const double t = static_cast<double>(s) / steps;
                File(CellKey(Column(from.x + t * (to.x - from.x)),
                             Column(from.y + t * (to.y - from.y))),
                     sequence, static_cast<std::uint32_t>(k), std::min(from.z, to.z));
            }
            filings += static_cast<std::size_t>(steps) + 1;
            if (filings >= kPointsBetweenCancelReads) {
                filings = 0;
                stopped = !CountHeld() || cancel.IsCancelled();
            }
            return stopped;
        });
    return visited && !stopped;
}

bool CCutFloor::FileAsDeepAs(double depth, CCancelToken cancel)
{
    // Each sequence recorded since waits by the depth it cuts to.
    for (; m_sorted < m_recorded.size(); ++m_sorted) {
        if (!Box(m_sorted, cancel)) return false;
        const CChunk& whole = m_recorded[m_sorted].whole;
        if (!whole.cuts) continue;
        m_unfiled.push_back({whole.deepest, static_cast<std::uint32_t>(m_sorted)});
        std::push_heap(m_unfiled.begin(), m_unfiled.end());
    }
    while (!m_unfiled.empty() && m_unfiled.front().deepest >= depth - kSameDepth) {
        std::pop_heap(m_unfiled.begin(), m_unfiled.end());
        if (!FileSequence(m_unfiled.back().sequence, cancel)) {
            // It waits again: filed twice, its moves would only be found twice.
            std::push_heap(m_unfiled.begin(), m_unfiled.end());
            return false;
        }
        m_unfiled.pop_back();
    }
    return CountHeld();
}

template <typename TVisit>
void CCutFloor::VisitMovesAround(const CDPoint2D& at, int cells, double depth, TVisit&& visit) const
{
    const std::int64_t i0 = Column(at.x);
    const std::int64_t j0 = Column(at.y);
    for (std::int64_t i = i0 - cells; i <= i0 + cells; ++i) {
        for (std::int64_t j = j0 - cells; j <= j0 + cells; ++j) {
            const auto cell = m_cells.find(CellKey(i, j));
            if (cell == m_cells.end()) continue;
            for (const CStretch& stretch : cell->second) {
                if (stretch.deepest < depth - kSameDepth) continue;
                const CToolPathPointsArray& points = PointsOf(stretch.sequence);
                for (std::uint32_t k = stretch.first; k <= stretch.last; ++k)
                    if (visit(stretch.sequence, k, points[k], points[k + 1])) return;
            }
        }
    }
}

bool CCutFloor::OnMoveAsDeep(CSequenceNumber sequence, const CDPoint2D& at, double depth)
{
    const CToolPathPointsArray& points = PointsOf(sequence);
    bool found = false;
    const auto onMove = [&](std::size_t, const P& a, const P& b, int) {
        found = std::min(a.z, b.z) >= depth - kSameDepth &&
                DistanceToMove(at.x, at.y, a.x, a.y, b.x, b.y) <= m_tolerance;
        return found;
    };
    // A run entered on itself as cut at the level above starts there: its first moves are
    // looked at before any box is made.
    static_cast<void>(VisitCuttingMoves(points, CCancelToken(), onMove, 0, kChunkMoves));
    if (found) return true;
    static_cast<void>(Box(sequence, CCancelToken()));
    const std::vector<CChunk>& chunks = m_recorded[sequence].chunks;
    for (std::size_t c = 1; c < chunks.size(); ++c) {
        const CChunk& chunk = chunks[c];
        if (!chunk.cuts || chunk.deepest < depth - kSameDepth || at.x < chunk.minX - m_tolerance ||
            at.x > chunk.maxX + m_tolerance || at.y < chunk.minY - m_tolerance ||
            at.y > chunk.maxY + m_tolerance)
            continue;
        // The chunk's moves from its first cutting one, with the move kind in force there.
        static_cast<void>(VisitCuttingMoves(points, CCancelToken(), onMove, chunk.first,
                                            (c + 1) * kChunkMoves, chunk.kind));
        if (found) return true;
    }
    return false;
}

bool CCutFloor::OnMoveAsDeep(const CDPoint2D& at, double depth) const
{
    // A move that passes within the tolerance of the point has a filed point less than half a
    // cell from it, in the point's own cell or one beside it.
    bool found = false;
    VisitMovesAround(at, 1, depth, [&](std::uint32_t, std::uint32_t, const P& a, const P& b) {
        found = std::min(a.z, b.z) >= depth - kSameDepth &&
                DistanceToMove(at.x, at.y, a.x, a.y, b.x, b.y) <= m_tolerance;
        return found;
    });
    return found;
}

std::vector<CCutFloor::CMove> CCutFloor::MovesNear(const CDPoint2D& at, double depth,
                                                   bool withUnfiled) const
{
    const double reach = 2 * m_cutter.radius + m_tolerance;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> found;
    VisitMovesAround(at, kCellsAround, depth,
                     [&](std::uint32_t sequence, std::uint32_t k, const P& a, const P& b) {
                         if (std::min(a.z, b.z) >= depth - kSameDepth &&
                             DistanceToMove(at.x, at.y, a.x, a.y, b.x, b.y) <= reach)
                             found.emplace_back(sequence, k);
                         return false;
                     });
    if (withUnfiled) FindUnfiledMovesNear(at, reach, found);
    // A move filed in several cells is measured once.
    std::sort(found.begin(), found.end());
    found.erase(std::unique(found.begin(), found.end()), found.end());
    std::vector<CMove> near;
    near.reserve(found.size());
    for (const auto& [sequence, k] : found) {
        const CToolPathPointsArray& points = PointsOf(sequence);
        const P& a = points[k];
        const P& b = points[k + 1];
        near.push_back({a.x, a.y, b.x, b.y, std::min(a.z, b.z)});
    }
    return near;
}

void CCutFloor::FindUnfiledMovesNear(
    const CDPoint2D& at, double reach,
    std::vector<std::pair<std::uint32_t, std::uint32_t>>& found) const
{
    const auto outside = [&](const CChunk& box) {
        return !box.cuts || at.x < box.minX - reach || at.x > box.maxX + reach ||
               at.y < box.minY - reach || at.y > box.maxY + reach;
    };
    for (const CUnfiled& unfiled : m_unfiled) {
        const CRecorded& recorded = m_recorded[unfiled.sequence];
        if (outside(recorded.whole)) continue;
        const CToolPathPointsArray& points = PointsOf(unfiled.sequence);
        for (std::size_t c = 0; c < recorded.chunks.size(); ++c) {
            const CChunk& chunk = recorded.chunks[c];
            if (outside(chunk)) continue;
            static_cast<void>(VisitCuttingMoves(
                points, CCancelToken(),
                [&](std::size_t k, const P& a, const P& b, int) {
                    if (DistanceToMove(at.x, at.y, a.x, a.y, b.x, b.y) <= reach)
                        found.emplace_back(unfiled.sequence, static_cast<std::uint32_t>(k));
                    return false;
                },
                chunk.first, (c + 1) * kChunkMoves, chunk.kind));
        }
    }
}

double CCutFloor::EntryTop(const CDPoint2D& at, double wanted,
                           std::span<const CSequenceNumber> hints, CCancelToken cancel)
{
    if (wanted <= m_startDepth + kSameDepth) return wanted;
    for (const CSequenceNumber hint : hints)
        if (OnMoveAsDeep(hint, at, wanted)) return wanted;
    // Only the moves that cut as deep as wanted can show it cleared: those are filed, deepest
    // levels first; the shallower ones are found through their boxes when they are needed.
    if (!FileAsDeepAs(wanted, cancel)) return m_startDepth;
    if (OnMoveAsDeep(at, wanted) || ClearedTo(at, wanted, MovesNear(at, wanted))) return wanted;
    const std::vector<CMove> near = MovesNear(at, m_startDepth, true);
    // Moves no shallower than a depth clear the cutter no less than those no shallower than a
    // deeper one, so the deepest cleared depth among those of the moves is found by halving.
    std::vector<double> depths;
    for (const CMove& move : near)
        if (move.depth < wanted) depths.push_back(move.depth);
    std::sort(depths.begin(), depths.end());
    depths.erase(std::unique(depths.begin(), depths.end()), depths.end());
    double top = m_startDepth;
    std::size_t low = 0;
    std::size_t high = depths.size();
    while (low < high) {
        const std::size_t middle = low + (high - low) / 2;
        if (ClearedTo(at, depths[middle], near)) {
            top = depths[middle];
            low = middle + 1;
        } else {
            high = middle;
        }
    }
    return std::max(top, m_startDepth);
}

bool CCutFloor::ClearedTo(const CDPoint2D& at, double depth, const std::vector<CMove>& near) const
{
    std::vector<const CMove*> deep;
    for (const CMove& move : near) {
        if (move.depth < depth - kSameDepth) continue;
        if (DistanceToMove(at.x, at.y, move.ax, move.ay, move.bx, move.by) <= m_tolerance)
            return true;
        deep.push_back(&move);
    }
    return m_cutter.flatEnd && Covered(at, at.x, at.y, m_cutter.radius, deep);
}

bool CCutFloor::Covered(const CDPoint2D& at, double cx, double cy, double half,
                        const std::vector<const CMove*>& moves) const
{
    // Nothing of the square lies inside the footprint less its rim.
    const double outsideX = std::max(std::abs(cx - at.x) - half, 0.0);
    const double outsideY = std::max(std::abs(cy - at.y) - half, 0.0);
    const double radius = m_cutter.radius;
    if (std::hypot(outsideX, outsideY) > radius - m_tolerance) return true;
    // A move within the radius less the half diagonal of every point of the square covers it;
    // the moves that come within the radius of some point of it may cover parts of it.
    const double diagonal = half * std::numbers::sqrt2;
    std::vector<const CMove*> reaching;
    bool centreCovered = false;
    for (const CMove* move : moves) {
        const double distance = DistanceToMove(cx, cy, move->ax, move->ay, move->bx, move->by);
        if (distance + diagonal <= radius) return true;
        if (distance - diagonal <= radius) reaching.push_back(move);
        centreCovered = centreCovered || distance <= radius;
    }
    if (reaching.empty()) return false;
    // A square within the tolerance counts by its centre.
    if (diagonal <= m_tolerance) return centreCovered;
    const double quarter = half / 2;
    for (const double dx : {-quarter, quarter})
        for (const double dy : {-quarter, quarter})
            if (!Covered(at, cx + dx, cy + dy, quarter, reaching)) return false;
    return true;
}
