// CDOutline: the drawn and hit-tested shape of a cut, and the area of a part — the primitives
// that make up the shape, the primitives that are holes in it, and the shape's axis-aligned box
// and minimum-area rectangle, computed on demand and cached.
//
// Contract:
// - Coordinates in the part's length unit, y up. The outline owns its primitives: each is handed
//   over at AddPrimitive or AddHole and freed with the outline. Copies clone every primitive, so
//   two outlines never share one.
// - A point is on the outline when some outline primitive's own hit test accepts it and no hole
//   primitive's does. An outline without primitives is empty, whatever holes it has: nothing is
//   hit and it has no bounds.
// - Bounds ignore the holes. No primitives give the unset box (both corners at the origin, so it
//   is the zero box and neutral in unions) and the empty rectangle; one primitive gives its own
//   box and rectangle; several give the box and the minimum-area rectangle of their outlines
//   flattened coarsely (tolerance kind Coarse) in the length unit the query passes.
// - Each of the two bounds is computed when it is first asked for, and at most once between
//   changes: adding or removing primitives drops them, a move moves them with the primitives, and
//   a query in another length unit computes them again. The box is computed alone (a drawing
//   that only culls by it never pays for the rectangle's hull and calipers); the rectangle comes
//   with the box when the box is not known yet, from the same flattening, and from a flattening
//   of its own otherwise. Primitives are handed out read-only, so nothing changes behind the
//   cache.
// A value used by one thread at a time; worker threads use copies.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/primative2d.h"

#include <memory>
#include <vector>

class CDDelta2D;
class CDPoint2D;
class CDPoint2DArray;

class CDOutline final
{
  public:
    // --- construction and copies --------------------------------------------------------------
    // No primitives, no holes, bounds not yet computed.
    CDOutline() = default;
    // As Copy.
    CDOutline(const CDOutline& other);
    CDOutline& operator=(const CDOutline& other);
    // Takes other's primitives and bounds; other is left empty.
    CDOutline(CDOutline&& other) noexcept;
    CDOutline& operator=(CDOutline&& other) noexcept;
    ~CDOutline() = default;

    // Replaces this outline by clones of other's primitives and holes, in order, and takes over
    // other's cached bounds. Copying an outline onto itself changes nothing.
    void Copy(const CDOutline& other);
    // A new outline copied from this one.
    [[nodiscard]] std::unique_ptr<CDOutline> Clone() const;

    // --- contents -----------------------------------------------------------------------------
    // Appends a primitive to the shape. A null primitive is a programming error and is ignored.
    void AddPrimitive(std::unique_ptr<CDPrimative2D> primitive);
    // Appends a hole. A point sequence must be closed (programming error otherwise) and is made
    // closed and filled, so that it cuts out its whole area. A null hole is a programming error
    // and is ignored.
    void AddHole(std::unique_ptr<CDPrimative2D> hole);
    // Drops every primitive and hole.
    void RemoveAll();

    // No primitives (holes are not counted).
    [[nodiscard]] bool IsEmpty() const { return m_primitives.empty(); }
    [[nodiscard]] int GetPrimitiveCount() const;
    [[nodiscard]] int GetHoleCount() const;
    // Primitive or hole i; an index out of range is a programming error and gives null.
    [[nodiscard]] const CDPrimative2D* GetPrimitive(int i) const;
    [[nodiscard]] const CDPrimative2D* GetHole(int i) const;

    // --- geometry -----------------------------------------------------------------------------
    // Appends the flattened outline of every primitive in order (tolerance kind Coarse in units,
    // the primitives' append rule), holes left out. Asking an empty outline is a programming error
    // and appends nothing.
    void GetPolygonPoints(CDPoint2DArray& out, ELengthUnit units) const;
    // The cached bounds (see the contract), computed first when out of date. units is the part's
    // length unit.
    [[nodiscard]] const CDAxisAlignedRect& GetAxisAlignedRect(ELengthUnit units) const;
    [[nodiscard]] const CDBoundingRect& GetBoundingRect(ELengthUnit units) const;
    // False for an empty outline and for a point that some hole accepts; otherwise whether some
    // primitive accepts it.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const;
    // Whether p lies within reach (>= 0) of a line of the outline as it is drawn: a primitive's
    // or a hole's edge, curves flattened finely (tolerance kind Fine in units) and the flattening
    // tolerance added to reach, so that every point of a curve counts. Closed primitives are
    // rings; an open path is not closed by an edge from its end to its start.
    [[nodiscard]] bool IsNearLines(const CDPoint2D& p, double reach, ELengthUnit units) const;

    // Moves every primitive and hole by d; bounds already computed move with them.
    CDOutline& operator+=(const CDDelta2D& d);

  private:
    // The cached bounds a query needs.
    enum class EBounds
    {
        Box,
        BoxAndRectangle,
    };
    // Brings the cached box, and the rectangle when wanted, up to date for units; a new box drops
    // the rectangle, and bounds computed together share one flattening.
    void UpdateBounds(ELengthUnit units, EBounds wanted) const;
    // Forgets the cached bounds.
    void Invalidate() { m_valid = false; }

    std::vector<std::unique_ptr<CDPrimative2D>> m_primitives;
    std::vector<std::unique_ptr<CDPrimative2D>> m_holes;

    // The bounds are a cache of the primitives: queries fill them in.
    // m_valid: the box; m_rectangleValid: the rectangle too, both for m_boundsUnits.
    mutable bool m_valid = false;
    mutable bool m_rectangleValid = false;
    mutable ELengthUnit m_boundsUnits = ELengthUnit::Inches;
    mutable CDAxisAlignedRect m_axisAlignedRect;
    mutable CDBoundingRect m_boundingRect;
};
