// CDPathSequence: a whole contour made of path segments (lines, arcs, cubic splines) in order —
// the outline of a line cut and of each glyph contour of a text cut. It keeps private clones of
// the segments, so drawing, unfilled hit tests and transforms work on the exact curves, and
// beside them the contour flattened once at construction into a point sequence, which answers
// the bounds and the filled hit test and gives the closing edge.
//
// Contract:
// - Coordinates in the part's length unit, y up. The parts run in order, each one's start at
//   (or within 0.001 of) the previous one's end; the flattened sequence holds each shared joint
//   once.
// - Closed: the contour runs back from its last point to its first; when the flattened contour
//   does not already end exactly at its start, drawing, flattening and the hit test add the
//   closing line from the last point to the first. Filled: the contour bounds an area, and the
//   hit test is a point-in-area test on the flattened contour.
// - The closing line is hit within CLOSING_HIT_TOLERANCE; the parts within the path tolerance.
// - Transforms move the parts and the flattened contour together, so the two stay in step. The
//   contour is never flattened again: a path sequence is rebuilt when its cut's outline is.
// - The flattening has a budget of points for the whole contour (MAX_POINTS unless given): the
//   part that would take the flattened contour beyond it is left out with every part after it,
//   and IsTruncated tells so; the sequence is then the contour of the parts before. Each curve
//   has its own limit besides (cubicspline.cpp), so the work and memory of drawing, flattening
//   and hit-testing a contour stay bounded however many parts it is given.
// - A path sequence is a primitive, not a path: it cannot be walked, split, converted to cubic
//   splines or stored as XML (programming errors: nothing changes, XML answers an error).
// Copies (copy construction, assignment, Copy, Clone) clone the parts, so no two path sequences
// share a segment. A value used by one thread at a time.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/pointsequence.h"
#include "geometry/primative2d.h"

#include <cstddef>
#include <memory>
#include <vector>

class CDPathSequence : public CDPrimative2D
{
  public:
    // The run-time class name.
    static constexpr const char* CLASS_NAME = "CDPathSequence";
    // The closing line of an unfilled contour is hit this close.
    static constexpr double CLOSING_HIT_TOLERANCE = 0.01;
    // The most points a flattened contour holds, 128 MiB of them: far more than the drawings of
    // the largest sheets need, far less than a file of many huge curves would ask for.
    static constexpr std::size_t MAX_POINTS = std::size_t{1} << 23;

    // --- construction -------------------------------------------------------------------------
    // No parts, an empty default sequence, not closed, not filled.
    CDPathSequence() = default;
    // Clones the parts in order and flattens each one (toleranceKind, units as GetPolygon) into
    // the sequence, whose flags become closed and filled, within the budget of maxPoints. A null
    // part is a programming error and is skipped; filled without closed is a programming error.
    CDPathSequence(const std::vector<std::shared_ptr<CDPath2D>>& parts,
                   EToleranceKind toleranceKind, ELengthUnit units, bool closed, bool filled,
                   std::size_t maxPoints = MAX_POINTS);
    // Empty, then Copy(other).
    explicit CDPathSequence(const CDPrimative2D& other);
    CDPathSequence(const CDPathSequence& other);
    CDPathSequence(CDPathSequence&&) noexcept = default;
    CDPathSequence& operator=(const CDPathSequence& other);
    CDPathSequence& operator=(CDPathSequence&&) noexcept = default;
    ~CDPathSequence() override = default;

    // The contour as flattened at construction (and moved since).
    [[nodiscard]] const CDPointSequence& GetSequence() const { return sequence; }
    [[nodiscard]] bool IsClosed() const { return Closed; }
    [[nodiscard]] bool IsFilled() const { return Filled; }
    // Whether the flattening stopped at its budget, leaving parts out (see the contract).
    [[nodiscard]] bool IsTruncated() const { return Truncated; }

    // --- the primitive interface --------------------------------------------------------------
    // Copies another path sequence (its flattened contour, flags and clones of its parts); any
    // other kind is a programming error and leaves this object unchanged.
    void Copy(const CDPrimative2D& other) override;
    [[nodiscard]] std::unique_ptr<CDPrimative2D> Clone() const override;
    // Not supported: programming error, splines unchanged.
    void ToCubicSplines(std::vector<CDCubicSpline>& splines) const override;
    // Each part draws itself; then the closing line, its ends mapped through view and truncated
    // toward zero. Answers true whatever the parts answer.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const override;
    void Rotate(const CMatrix3DSlow& m) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // Each part appends its polygon (always as appending, so shared joints appear once), then
    // the contour's first point when it is closed and does not end there.
    void GetPolygon(CDPoint2DArray& out, EToleranceKind toleranceKind, ELengthUnit units,
                    bool append) const override;
    // The box and minimum-area rectangle of the flattened contour.
    [[nodiscard]] CDAxisAlignedRect GetAxisAlignedRect() const override;
    [[nodiscard]] CDBoundingRect GetBoundingRect() const override;
    // Measured along the flattened line, joined back to its start only when closed.
    [[nodiscard]] bool IsNearEdges(const CDPoint2D& p, double within,
                                   ELengthUnit units) const override;
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    void Transform(const CMatrix3DSlow& m) override;
    // True for this very object, or a path sequence with the same flags and parts equal in
    // order (the flattened contours are not compared).
    [[nodiscard]] bool IsEqual(const CDPrimative2D& other) const override;
    CDPathSequence& Translate(const CDDelta2D& d) override;
    // Not supported: programming errors; the navigator is untouched and the answer is an error
    // without messages.
    CResultWMessages LoadXML(CXmlMarkup& xml) override;
    CResultWMessages SaveXML(CXmlMarkup& xml) const override;
    // True: a path sequence is never stored.
    [[nodiscard]] bool IsWithinFileLimits() const override;

  private:
    // Clones and flattens one input part (see the constructors).
    void AddPart(const CDPath2D* part, CDPoint2DArray& working, EToleranceKind toleranceKind,
                 ELengthUnit units, std::size_t maxPoints);
    // True when the contour needs a closing line: closed, and the flattened contour does not end
    // exactly where it starts.
    [[nodiscard]] bool NeedsClosingLine() const;

    CDPointSequence sequence;
    std::vector<std::shared_ptr<CDPath2D>> parts;
    bool Closed = false;
    bool Filled = false;
    bool Truncated = false;
};
