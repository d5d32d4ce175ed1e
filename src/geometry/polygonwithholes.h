// Polygons with holes: CDPolygonWithHoles (one closed outline and any number of closed holes,
// each a CDPointSequence) and CPolygonObjectsArray (an ordered array of them), the currency in
// which cuts hand their areas to booleans, offsets, tool paths and area sums.
//
// Contract:
// - Coordinates in the part's length unit, y up. Element 0 of the sequences is the outline,
//   element i + 1 is hole i; there is always an outline (possibly without points).
// - Orientation: the outline runs counter-clockwise (positive signed area) and every hole
//   clockwise. Every polygon rebuilt from a clipper result is put into this orientation; the
//   simple split expects it of its input.
// - Winding codes: WINDING_CLOCKWISE (0), WINDING_COUNTER_CLOCKWISE (1), WINDING_UNDETERMINED (2,
//   fewer than 3 points, a signed area of zero, or one whose sign rounding decides: see
//   GetSequenceWinding of the point array). No tolerance is applied. A reversed ring has the
//   other winding, so SetWinding always leaves a ring as asked or undetermined.
// - A ring may repeat its first point at its end; areas and windings are unaffected, the integer
//   conversion drops such a point, and rings rebuilt from the clipper never repeat it.
// - Integer polygons: the clipper works on coordinates × 10^CLIPPER_DECIMALS (6), halves away
//   from zero, with repeated points and a closing point dropped, and gives them back at the same
//   scale. A coordinate that is not finite or leaves the clipper's range makes every operation
//   built on it fail; no clipper exception leaves this file. Memory running out in the clipper
//   throws std::bad_alloc, and an offset whose clipping fails of its own accord CClipFailure.
// - Degenerate rings never fail: they give winding 2 and area 0.
// Plain values, used by one thread at a time; nothing is cached.
#pragma once

#include "core/canceltoken.h"
#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"

#include <vector>

class CPolygonObjectsArray;

class CDPolygonWithHoles
{
  public:
    static constexpr int WINDING_CLOCKWISE = 0;
    static constexpr int WINDING_COUNTER_CLOCKWISE = 1;
    static constexpr int WINDING_UNDETERMINED = 2;

    // One empty outline, closed and filled.
    CDPolygonWithHoles();
    CDPolygonWithHoles(const CDPolygonWithHoles&) = default;
    CDPolygonWithHoles(CDPolygonWithHoles&&) noexcept = default;
    CDPolygonWithHoles& operator=(const CDPolygonWithHoles&) = default;
    CDPolygonWithHoles& operator=(CDPolygonWithHoles&&) noexcept = default;
    virtual ~CDPolygonWithHoles() = default;

    // --- access -------------------------------------------------------------------------------
    // The outline followed by the holes. Callers that change the array keep it non-empty.
    [[nodiscard]] std::vector<CDPointSequence>& GetSequences() { return sequences; }
    [[nodiscard]] const std::vector<CDPointSequence>& GetSequences() const { return sequences; }
    [[nodiscard]] CDPointSequence& GetOuter();
    [[nodiscard]] const CDPointSequence& GetOuter() const;
    [[nodiscard]] int GetHoleCount() const;
    // Hole i (sequence i + 1); an index out of range is a programming error and gives the
    // outline.
    [[nodiscard]] CDPointSequence& GetHole(int i);
    [[nodiscard]] const CDPointSequence& GetHole(int i) const;
    // Appends an empty hole, closed and filled, and returns it.
    CDPointSequence& AddHole();
    // Keeps only the outline.
    void RemoveHoles();

    // The outline's flags. Reading them from an open, or unfilled, outline that has holes is a
    // programming error (the flag is answered all the same).
    [[nodiscard]] bool IsClosed() const;
    [[nodiscard]] bool IsFilled() const;
    // Sets the outline's flags; filled without closed, and open with holes present, are
    // programming errors (stored as given).
    void SetClosedFilled(bool closed, bool filled);

    // --- windings -----------------------------------------------------------------------------
    // The winding code of sequence n (0 the outline, i + 1 hole i); an index out of range is a
    // programming error and gives WINDING_UNDETERMINED.
    [[nodiscard]] int GetWinding(int n) const;
    [[nodiscard]] int GetOutlineWinding() const { return GetWinding(0); }
    [[nodiscard]] int GetHoleWinding(int i) const { return GetWinding(i + 1); }
    // Reverses sequence n when its winding is the other one than wanted. True when it runs as
    // wanted afterwards; false for fewer than 3 points, an undetermined winding, a bad index or
    // wanted not 0 or 1 (the last two are programming errors).
    bool SetWinding(int n, int wanted);
    bool SetOutlineWinding(int wanted) { return SetWinding(0, wanted); }
    // One hole, or with i = -1 every hole (the AND of the answers, true without holes; every
    // hole is still visited after a failure).
    bool SetHoleWinding(int i, int wanted);

    // --- measures and tests -------------------------------------------------------------------
    // The outline's area minus the holes' areas, never below 0 (orientation does not matter).
    [[nodiscard]] double GetArea() const;
    [[nodiscard]] double GetOutlineArea() const;
    // Whether the outline's corners are all acute or all obtuse by the dot product of the two
    // edge vectors at each corner (right angles count as neither): a rectangle with a notch
    // passes. The outline must be closed; fewer than 3 points pass.
    [[nodiscard]] bool HasUniformOutlineCorners() const;
    // Whether the outline's points form a simple ring (IsSimplePolygon: no two non-adjacent
    // edges meet, touching included; points within 0.0001 merged first).
    [[nodiscard]] bool IsOutlineSimple() const;
    // Whether the closed ring lies inside the outline (holes are not considered): every ring
    // point inside by the even-odd rule and no ring edge meeting an outline edge at one point
    // (touching counts as meeting). The edge test is skipped only when the outline is convex,
    // where points inside imply edges inside. An empty outline contains nothing.
    [[nodiscard]] bool Contains(const CDPoint2DArray& ring) const;

    // --- restructuring ------------------------------------------------------------------------
    // Replaces out by the simple polygons covering the regions that the outline (and, without
    // outlineOnly, the holes) enclose an odd number of times: a figure-eight gives its two
    // lobes. The result polygons touch themselves nowhere, run by the orientation convention
    // and carry this polygon's Filled flag. The polygon must be closed and its outline must not
    // run clockwise (one of no determined winding, such as a ring out and back along a line, is
    // taken); without outlineOnly it must have no holes (programming errors). An outline that
    // encloses nothing (fewer than 3 points, or all on one line) gives an empty out and true;
    // false, with out empty, when the coordinates cannot be handed to the clipper or it fails of
    // its own accord. Memory running out in the clipper throws std::bad_alloc.
    bool MakeSimple(CPolygonObjectsArray& out, bool outlineOnly) const;

    // --- offset (defined in polygonoffset.cpp) ------------------------------------------------
    // Replaces out by this closed polygon grown (inward false) or shrunk (inward true: the
    // outline shrinks, the holes grow) by distance (not negative), round corners flattened with
    // tolerance, as polygons free of self-intersections: outlines counter-clockwise, holes
    // clockwise, closed, Filled as this polygon. Every ring is offset raw and the pieces are
    // united under the positive fill rule, so loops and inverted parts of the raw offsets, and
    // grown holes reaching past the shrunk outline, leave nothing behind. Without holes and
    // without keepWhole, an outline that is not simple is split into simple counter-clockwise
    // rings first and each is offset on its own, the results appended in turn (not united).
    // cancel may be set to non-zero by another thread (null: never); once seen set the answer
    // is false with out empty. True when out holds at least one polygon. The clipper failing of
    // its own accord in the union throws CClipFailure (geometry/clipfailure.h), memory running
    // out std::bad_alloc: false is kept for a shape of which nothing remains, or that cannot be
    // offset at all (not finite, out of the clipper's range).
    bool Offset(CPolygonObjectsArray& out, double distance, bool inward, double tolerance,
                bool keepWhole, CCancelToken cancel = {}) const;

  private:
    [[nodiscard]] bool IsValidSequenceIndex(int n) const;

    std::vector<CDPointSequence> sequences;
};

// The winding code of the sequence's points (as GetSequenceWinding of the point array); an open
// sequence is evaluated as if closed.
[[nodiscard]] int GetSequenceWinding(const CDPointSequence& sequence);

// Polygons with holes in a significant order: the order of contours in tool paths and of the
// tab positions kept per polygon.
class CPolygonObjectsArray : public std::vector<CDPolygonWithHoles>
{
  public:
    using std::vector<CDPolygonWithHoles>::vector;

    // Makes every outline and hole a polygon of its own, closed and unfilled: the outlines keep
    // their places and orientation, then every former hole follows in order (polygon by
    // polygon, hole by hole), turned counter-clockwise. Without holes anywhere only the flags
    // change.
    void ToUnfilledContours();
};
