// CPassEditor: a pass of a tool path (or the contour it is made of) edited in place by changes
// that walk along it — points inserted, depths raised, move kinds set — as the holding tabs of
// the pass are raised one after another, without a vector's insertion or a rescan from the
// pass's start at each change.
//
// Contract:
// - The editor holds the pass's array while it lives and gives it back, every change made, when
//   it closes (Close, or its destruction); until then the array holds the gap too, and the pass
//   is read through the editor. Indices are those of the pass as changed so far.
// - The array keeps a gap at the place of the last change: points inserted there move no other,
//   and moving the gap costs the points it passes. Changes that walk the pass from one end to the
//   other, stepping back no further than the stretch at hand, cost time linear in the points and
//   the changes; a change far from the last costs the points between.
// - ResumeKind answers the move kind in force after a point as a pass resumes it (the last feed
//   or ramp kind among the points up to it, feed where none is): the points before the gap change
//   only as the gap passes them, so those among them with such a kind are kept in order and the
//   answer costs a search among them plus the points between the gap and the point asked of.
// - A point's flags change only through SetFlags, SetMoveKind and ClearMoveKind (which move the
//   gap to it); its depth through RaiseTo, anywhere, without moving the gap.
// - The gap opens at the first insertion and widens as insertions need: into the room the array
//   already has beyond its points (up to four times the pass) where that is enough, and
//   otherwise by a quarter of the pass at least, so that widening costs a constant share of each
//   inserted point. Editing that inserts nothing moves no point.
#pragma once

#include "toolpath/toolpathgroup.h"

#include <cstddef>
#include <vector>

class CPassEditor
{
  public:
    explicit CPassEditor(CToolPathPointsArray& pass);
    ~CPassEditor() { Close(); }
    CPassEditor(const CPassEditor&) = delete;
    CPassEditor& operator=(const CPassEditor&) = delete;

    [[nodiscard]] std::size_t Size() const { return m_pass.size() - GapLength(); }
    [[nodiscard]] const CToolPathPoint& operator[](std::size_t index) const
    {
        return m_pass[Place(index)];
    }

    // The point's depth becomes the smaller of its depth and `depth` (depths grow downwards, so
    // the point rises to `depth` where it lies deeper).
    void RaiseTo(std::size_t index, double depth);
    void SetFlags(std::size_t index, int flags);
    void SetMoveKind(std::size_t index, int kind);
    void ClearMoveKind(std::size_t index);

    // Inserts before the point at `at` (at Size(): after the last); the first inserted point
    // takes index `at`. The points inserted are copied before any point moves.
    void Insert(std::size_t at, CToolPathPoint point);
    // `points` must not be the pass under edit.
    void Insert(std::size_t at, const CToolPathPointsArray& points);

    // The last feed or ramp kind among the points 0..last (the last point where `last` lies
    // beyond it); P::FEED when none has either. A point with both bits counts as a ramp.
    [[nodiscard]] int ResumeKind(std::size_t last) const;

    // Closes the gap: the array holds the pass. Nothing may be asked of the editor afterwards.
    void Close();

  private:
    [[nodiscard]] std::size_t GapLength() const { return m_gapEnd - m_gapStart; }
    [[nodiscard]] std::size_t Place(std::size_t index) const
    {
        return index < m_gapStart ? index : index + GapLength();
    }
    // Moves the gap to stand before the point at `index` (at Size(): after the last point).
    void MoveGap(std::size_t index);
    // Makes the gap at least `length` long.
    void WidenGap(std::size_t length);
    template <class It>
    void InsertRange(std::size_t at, It first, It last);

    CToolPathPointsArray& m_pass;
    // The points [0, m_gapStart) of the array stand before the gap, [m_gapEnd, size) after it.
    std::size_t m_gapStart;
    std::size_t m_gapEnd;
    // The indices, ascending, of the points before the gap with a feed or ramp kind.
    std::vector<std::size_t> m_kinded;
    bool m_open = true;
};
