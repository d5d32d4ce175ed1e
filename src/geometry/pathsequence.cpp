/*
 * Keeps a contour in two forms side by side, clones of its curve parts and one flattened point
 * sequence, and answers each question from whichever suits it. The constructor feeds the input
 * through AddPart, which grows both forms together. Afterwards Rotate, Mirror, Transform and
 * Translate must apply the same change to both, because drawing and flattening take the curves
 * from the parts but the closing edge from the sequence. NeedsClosingLine is the shared decision
 * on that edge for Draw, GetPolygon and the unfilled HitTest.
 */
#include "geometry/pathsequence.h"

#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"

#include <cassert>

namespace {

// A private copy of a path, held as a path.
std::shared_ptr<CDPath2D> ClonePath(const CDPath2D& part)
{
    std::unique_ptr<CDPrimative2D> clone = part.Clone();
    // Clone hands back a base pointer, so the cast checks the kind while the unique_ptr still owns
    // the object; a clone of another kind is deleted on the early return. Ownership is released
    // only after that check.
    auto* path = dynamic_cast<CDPath2D*>(clone.get());
    assert(path != nullptr && "the clone of a path is not a path");
    if (path == nullptr) return nullptr;
    clone.release();
    return std::shared_ptr<CDPath2D>(path);
}

// Each flattened part goes into a working array first; most parts fit without growing it.
constexpr std::size_t kWorkingCapacity = 1024;

}  // namespace

// ---- construction -------------------------------------------------------------------------

CDPathSequence::CDPathSequence(const std::vector<std::shared_ptr<CDPath2D>>& input,
                               EToleranceKind toleranceKind, ELengthUnit units, bool closed,
                               bool filled, std::size_t maxPoints)
    : Closed(closed),
      Filled(filled)
{
    // With no input the sequence keeps its default flags, while Closed and Filled still hold the
    // arguments.
    if (input.empty()) return;
    CDPoint2DArray working;
    working.reserve(kWorkingCapacity);
    for (const std::shared_ptr<CDPath2D>& part : input)
        AddPart(part.get(), working, toleranceKind, units, maxPoints);
    sequence.SetClosedFilled(closed, filled);
}

CDPathSequence::CDPathSequence(const CDPrimative2D& other)
{
    Copy(other);
}

CDPathSequence::CDPathSequence(const CDPathSequence& other) : CDPrimative2D(other)
{
    Copy(other);
}

CDPathSequence& CDPathSequence::operator=(const CDPathSequence& other)
{
    Copy(other);
    return *this;
}

void CDPathSequence::AddPart(const CDPath2D* part, CDPoint2DArray& working,
                             EToleranceKind toleranceKind, ELengthUnit units, std::size_t maxPoints)
{
    assert(part != nullptr && "a null part in a path sequence");
    if (part == nullptr || Truncated) return;
    // Clearing keeps the reserved capacity for the next part, and GetPolygon needs an empty array
    // when it is told not to append.
    working.clear();
    part->GetPolygon(working, toleranceKind, units, false);
    // The sum is taken before Append drops a shared joint, so that joint counts twice here: with
    // 60 points held and maxPoints 100, a part of 41 points gives 101 and is left out. Truncated
    // then stops later parts too, even small ones, so the contour has no gap in the middle.
    if (sequence.GetPoints().size() + working.size() > maxPoints) {
        Truncated = true;
        return;
    }
    std::shared_ptr<CDPath2D> clone = ClonePath(*part);
    // Returning before either container changes keeps the parts and the sequence in step.
    if (clone == nullptr) return;
    parts.push_back(std::move(clone));
    // Append leaves out a first point within 0.001 of the contour so far: joints appear once.
    sequence.Append(working);
}

bool CDPathSequence::NeedsClosingLine() const
{
    const CDPoint2DArray& points = sequence.GetPoints();
    // The comparison is exact, unlike the 0.001 used for joints: a contour ending 0.0005 from its
    // start still gets a closing line. A single point equals itself and needs none.
    return Closed && !points.empty() && !(points.front() == points.back());
}

// ---- the primitive interface --------------------------------------------------------------

void CDPathSequence::Copy(const CDPrimative2D& other)
{
    const auto* source = dynamic_cast<const CDPathSequence*>(&other);
    assert(source != nullptr && "a path sequence can only copy another path sequence");
    // Copying onto itself must stop here, since clearing parts below would also empty the source.
    if (source == nullptr || source == this) return;
    sequence = source->sequence;
    Closed = source->Closed;
    Filled = source->Filled;
    Truncated = source->Truncated;
    parts.clear();
    parts.reserve(source->parts.size());
    for (const std::shared_ptr<CDPath2D>& part : source->parts) {
        assert(part != nullptr && "a null part in a path sequence");
        if (part == nullptr) continue;
        std::shared_ptr<CDPath2D> clone = ClonePath(*part);
        if (clone != nullptr) parts.push_back(std::move(clone));
    }
}

std::unique_ptr<CDPrimative2D> CDPathSequence::Clone() const
{
    return std::make_unique<CDPathSequence>(*this);
}

void CDPathSequence::ToCubicSplines(std::vector<CDCubicSpline>& /*splines*/) const
{
    assert(false && "a path sequence has no cubic spline form");
}

bool CDPathSequence::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const
{
    assert(canvas != nullptr && "drawing without a canvas");
    if (canvas == nullptr) return false;
    if (parts.empty()) return true;
    for (const std::shared_ptr<CDPath2D>& part : parts)
        (void)part->Draw(canvas, pen, view);
    if (NeedsClosingLine()) {
        const CDPoint2DArray& points = sequence.GetPoints();
        // The ends are copied because TransformPoints changes them in place and the stored contour
        // must stay in model units.
        CDPoint2D ends[2] = {points.back(), points.front()};
        view.TransformPoints(ends);
        (void)canvas->DrawLines(pen,
                                {TruncateToCanvasPoint(ends[0]), TruncateToCanvasPoint(ends[1])});
    }
    return true;
}

void CDPathSequence::Rotate(const CMatrix3DSlow& m)
{
    sequence.Rotate(m);
    for (const std::shared_ptr<CDPath2D>& part : parts)
        part->Rotate(m);
}

void CDPathSequence::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    assert(IsMirrorAxis(axis) && "unknown mirror axis");
    // An unknown axis is refused before anything moves, so neither form can be mirrored without
    // the other.
    if (!IsMirrorAxis(axis)) return;
    sequence.Mirror(axis, about);
    for (const std::shared_ptr<CDPath2D>& part : parts)
        part->Mirror(axis, about);
}

void CDPathSequence::GetPolygon(CDPoint2DArray& out, EToleranceKind toleranceKind,
                                ELengthUnit units, bool /*append*/) const
{
    if (parts.empty()) return;
    // Flattens the curves afresh at the caller's tolerance instead of reusing the stored points.
    // Appending is forced because out already holds points from the second part on.
    for (const std::shared_ptr<CDPath2D>& part : parts)
        part->GetPolygon(out, toleranceKind, units, true);
    // The first point comes from the stored contour, not from out, whose front may belong to
    // something the caller put there earlier.
    if (NeedsClosingLine()) out.push_back(sequence.GetPoints().front());
}

CDAxisAlignedRect CDPathSequence::GetAxisAlignedRect() const
{
    return sequence.GetAxisAlignedRect();
}

CDBoundingRect CDPathSequence::GetBoundingRect() const
{
    return sequence.GetBoundingRect();
}

bool CDPathSequence::IsNearEdges(const CDPoint2D& p, double within, ELengthUnit units) const
{
    return IsNearFlattenedLine(p, within, units, Closed);
}

bool CDPathSequence::HitTest(const CDPoint2D& p) const
{
    if (parts.empty()) return false;
    assert(!sequence.GetPoints().empty() && "a path sequence with parts but no flattened contour");
    // A filled contour is decided by area alone, so a point just outside the outline is not tried
    // against the curves.
    if (Filled) return sequence.HitTest(p);
    for (const std::shared_ptr<CDPath2D>& part : parts)
        if (part->HitTest(p)) return true;
    if (!NeedsClosingLine()) return false;
    const CDPoint2DArray& points = sequence.GetPoints();
    return CDLine2D(points.back(), points.front()).IsWithinDistance(p, CLOSING_HIT_TOLERANCE);
}

void CDPathSequence::Transform(const CMatrix3DSlow& m)
{
    if (parts.empty()) return;
    sequence.Transform(m);
    for (const std::shared_ptr<CDPath2D>& part : parts)
        part->Transform(m);
}

bool CDPathSequence::IsEqual(const CDPrimative2D& other) const
{
    if (&other == this) return true;
    const auto* path = dynamic_cast<const CDPathSequence*>(&other);
    if (path == nullptr) return false;
    // Equal counts must be settled first, since the loop indexes both lists with the same i. Order
    // matters: the same contour begun at another part compares unequal.
    if (path->parts.size() != parts.size() || path->Closed != Closed || path->Filled != Filled)
        return false;
    for (std::size_t i = 0; i < parts.size(); ++i)
        if (!parts[i]->IsEqual(*path->parts[i])) return false;
    return true;
}

CDPathSequence& CDPathSequence::Translate(const CDDelta2D& d)
{
    // Without parts nothing was flattened either, so there is nothing to move.
    if (parts.empty()) return *this;
    sequence.Translate(d);
    for (const std::shared_ptr<CDPath2D>& part : parts)
        part->Translate(d);
    return *this;
}

CResultWMessages CDPathSequence::LoadXML(CXmlMarkup& /*xml*/)
{
    assert(false && "a path sequence is not stored as XML");
    return CResultWMessages(false);
}

CResultWMessages CDPathSequence::SaveXML(CXmlMarkup& /*xml*/) const
{
    assert(false && "a path sequence is not stored as XML");
    return CResultWMessages(false);
}

bool CDPathSequence::IsWithinFileLimits() const
{
    return true;
}
