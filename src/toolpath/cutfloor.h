// CCutFloor: the stock that the runs of one pocket have cut away so far, as far as the entry of
// a later run may count on it. The program reaches the first point of every run by a rapid move
// down to just above its entry's top and plunges or ramps from there; a rapid into stock that is
// still there breaks the tool. So the top of an entry lies no deeper than stock is shown cut there,
// whatever the pass was meant to leave: a strategy records each run in the order the machine cuts
// it (a group's regular runs before its final runs) and asks the floor before it enters the next.
//
// Contract:
// - Coordinates are those of CToolPathPoint: the part's length unit, z a depth (positive down).
//   Stock above the start depth counts as cut (the cut begins there); below it, only what a
//   recorded move cut counts.
// - The cutter is the one of every run recorded: its radius (the whole footprint of the tool, not
//   its width at a depth) and whether its end is flat. A recorded move cuts, at every point of its
//   path, the cutter's footprint down to the shallower of its two ends. Rapid moves cut nothing.
//   Runs hold straight moves only: a full circle is a programming error.
// - The cutter standing at a point is cleared down to a depth when
//   * a recorded move no shallower than that depth passes through the point (within the
//     tolerance): the same cutter was there, at least as deep; or, for a flat end only,
//   * every point of its footprint but a rim of the tolerance lies within the radius of a
//     recorded move no shallower than that depth: moves side by side may share the footprint. A
//     rounded or pointed end leaves its surface higher away from its axis, so only the first rule
//     shows room for it.
//   Both rules are sufficient, never necessary: where stock is cut but not shown so, the entry
//   only starts higher. Pins of stock narrower than the tolerance are not seen.
// - Recorded sequences are referred to, not copied (a pocket's runs may hold millions of points):
//   they must stay in their lists, unchanged, for as long as the floor is asked. They are
//   numbered in the order they are recorded.
// - Cost: recording costs nothing but a reference. The hints of a question are sequences the
//   caller expects the point to lie on (the same run at the level above, the contour a line
//   starts on); a question they settle files nothing. Any other question first boxes the moves of
//   every sequence recorded since (a box a few dozen moves at a time), then files, in square
//   cells of the cutter's diameter, the moves of the sequences that cut as deep as it asks and
//   are not filed yet (a long move in every cell it crosses), reading the cancel as it goes: the
//   deepest levels of a pocket, which can answer it, not the levels above them. Only a question
//   that those do not settle looks for the moves near its point through the boxes of the
//   sequences left unfiled. A pocket whose entries the hints all settle is never filed.
// - Memory: what the floor keeps beside the sequences (their boxes, the cells and what is filed
//   in them) is held memory of the count it is given (movemeter.h), brought up to date as it
//   grows and given back with the floor. Past the count's limit the floor answers as cancelled.
#pragma once

#include "core/canceltoken.h"
#include "toolpath/movemeter.h"
#include "toolpath/toolpathgroup.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <unordered_map>
#include <utility>
#include <vector>

class CDPoint2D;

class CCutFloor
{
  public:
    struct CCutter
    {
        // Part unit.
        double radius = 0.0;
        bool flatEnd = true;
    };

    // A floor with nothing cut below startDepth; tolerance (part unit, > 0) is the distance
    // within which a point counts as on a path and the rim of the footprint that need not be
    // shown cut. What it holds is counted in `memory` (none: not counted).
    CCutFloor(CCutter cutter, double startDepth, double tolerance, CMemoryCount* memory = nullptr);
    // A floor keeps its place: it holds on to the cell it filed last.
    CCutFloor(const CCutFloor&) = delete;
    CCutFloor& operator=(const CCutFloor&) = delete;

    // The number of a recorded sequence.
    using CSequenceNumber = std::size_t;

    // Records the last sequence of the list as cut after everything recorded before it; answers
    // its number.
    CSequenceNumber AddLast(const CToolPathSequenceArray& list);

    // The top an entry above `at` may start from: wanted itself when the runs recorded have
    // cleared the cutter standing there that deep; else the deepest depth, above wanted, to which
    // a recorded move has done so; else the start depth. wanted at or above the start depth is
    // given back as it is. The hints (recorded sequences) are tried first. Cancelled, the answer
    // is the start depth.
    [[nodiscard]] double EntryTop(const CDPoint2D& at, double wanted,
                                  std::span<const CSequenceNumber> hints, CCancelToken cancel);

  private:
    // A stretch of consecutive moves of one recorded sequence that pass through one cell: moves
    // first to last, the move k running from point k to point k + 1, the deepest of them cutting
    // down to `deepest` (the passes of a pocket lie over each other at their levels, and most
    // questions are about one level).
    struct CStretch
    {
        std::uint32_t sequence = 0;
        std::uint32_t first = 0;
        std::uint32_t last = 0;
        double deepest = 0.0;
    };
    // A recorded move near the point asked about, in the plane, with the depth it cut to.
    struct CMove
    {
        double ax = 0.0;
        double ay = 0.0;
        double bx = 0.0;
        double by = 0.0;
        double depth = 0.0;
    };
    // The box round the cutting moves of a run of consecutive moves of a sequence, the depth the
    // deepest of them cuts down to, its first cutting move and the move kind in force there.
    struct CChunk
    {
        double minX = 0.0;
        double minY = 0.0;
        double maxX = 0.0;
        double maxY = 0.0;
        double deepest = 0.0;
        std::size_t first = 0;
        int kind = 0;
        // False for a chunk without a cutting move.
        bool cuts = false;
    };
    struct CRecorded
    {
        const CToolPathSequenceArray* list = nullptr;
        std::size_t index = 0;
        // The boxes of its moves a chunk at a time, and the box of them all (which cuts nothing
        // when no move of the sequence cuts), made when it is first given as a hint or first
        // waits to be filed.
        std::vector<CChunk> chunks;
        CChunk whole;
        bool boxed = false;
    };
    // A sequence waiting to be filed and the depth its deepest move cuts to.
    struct CUnfiled
    {
        double deepest = 0.0;
        std::uint32_t sequence = 0;

        [[nodiscard]] bool operator<(const CUnfiled& other) const
        {
            return deepest < other.deepest;
        }
    };

    // The column (or row) of the cells a coordinate falls in, and the key of a cell.
    [[nodiscard]] std::int64_t Column(double coordinate) const;
    [[nodiscard]] static std::int64_t CellKey(std::int64_t column, std::int64_t row);
    void File(std::int64_t cell, std::uint32_t sequence, std::uint32_t move, double depth);
    // Files the moves of one sequence; false when cancelled (some may be filed).
    bool FileSequence(std::uint32_t sequence, CCancelToken cancel);
    // Boxes the sequences recorded since the last call and files the moves of every sequence not
    // filed yet that cuts as deep as depth; false when cancelled or past the memory's limit.
    bool FileAsDeepAs(double depth, CCancelToken cancel);
    // Makes the boxes of a sequence, once; false when cancelled (it is then left unboxed).
    bool Box(CSequenceNumber sequence, CCancelToken cancel);
    // Brings the memory held up to date; false past its limit.
    bool CountHeld();
    // The points of a recorded sequence.
    [[nodiscard]] const CToolPathPointsArray& PointsOf(CSequenceNumber sequence) const;
    // Calls visit(move, from, to, kind) for every move of the points from first to before end
    // that cuts below the start depth (no rapid move), kind in force before the first (the tool
    // reaches a run's first point by a plunge), until visit answers true; false when cancelled.
    template <typename TVisit>
    bool VisitCuttingMoves(const CToolPathPointsArray& points, CCancelToken cancel, TVisit&& visit,
                           std::size_t first = 0,
                           std::size_t end = std::numeric_limits<std::size_t>::max(),
                           int kind = CToolPathPoint::PLUNGE) const;
    // Calls visit(sequence, move, from, to) for the moves filed in the cells up to `cells` from
    // the cell of at (a move as often as it is filed there), of the stretches that cut as deep as
    // depth, until visit answers true.
    template <typename TVisit>
    void VisitMovesAround(const CDPoint2D& at, int cells, double depth, TVisit&& visit) const;
    // Whether a move no shallower than depth passes within the tolerance of at: one of the
    // sequence (looked for through the boxes of its chunks), or one filed.
    [[nodiscard]] bool OnMoveAsDeep(CSequenceNumber sequence, const CDPoint2D& at, double depth);
    [[nodiscard]] bool OnMoveAsDeep(const CDPoint2D& at, double depth) const;
    // The filed moves no shallower than depth that come within two radii of at, each once, and
    // with withUnfiled those of the sequences not filed too.
    [[nodiscard]] std::vector<CMove> MovesNear(const CDPoint2D& at, double depth,
                                               bool withUnfiled = false) const;
    // Appends (sequence, move) for every move of the sequences not filed yet that comes within
    // reach of at, found through their boxes.
    void FindUnfiledMovesNear(const CDPoint2D& at, double reach,
                              std::vector<std::pair<std::uint32_t, std::uint32_t>>& found) const;
    // Whether the moves no shallower than depth clear the cutter standing at `at` that deep.
    [[nodiscard]] bool ClearedTo(const CDPoint2D& at, double depth,
                                 const std::vector<CMove>& near) const;
    // Whether the part of the square (centre, half side) inside the footprint round `at` lies
    // within the radius of the moves.
    [[nodiscard]] bool Covered(const CDPoint2D& at, double cx, double cy, double half,
                               const std::vector<const CMove*>& moves) const;

    CCutter m_cutter;
    double m_startDepth;
    double m_tolerance;
    // The side of a cell: no smaller than the cutter's diameter, so that the moves within two
    // radii of a point are filed in the cells round its own.
    double m_cell;
    std::vector<CRecorded> m_recorded;
    // How many of the recorded sequences were boxed to wait for their filing.
    std::size_t m_sorted = 0;
    // The sequences boxed and not filed yet, a heap with the deepest first.
    std::vector<CUnfiled> m_unfiled;
    std::unordered_map<std::int64_t, std::vector<CStretch>> m_cells;
    // The cell filed last and its stretches.
    std::int64_t m_lastCell = 0;
    std::vector<CStretch>* m_lastStretches = nullptr;
    // The memory of the boxes and of the cells' stretches, kept as they grow, and the share of
    // the count that holds all the floor keeps.
    std::size_t m_chunkBytes = 0;
    std::size_t m_stretchBytes = 0;
    CHeldMemory m_held;
};
