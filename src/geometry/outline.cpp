/*
 * Holds the primitives and holes that make up a shape, answers hit and nearness questions from
 * them and keeps two bounds as a cache. Changes to the lists mark the cache stale, and the next
 * bounds query passes through UpdateBounds, which works out just the part it lacks; a move shifts
 * shapes and cache together instead. Copying clones both lists before replacing anything, and
 * moving leaves the source empty with its cache flags cleared.
 */
#include "geometry/outline.h"

#include "core/applicationservices.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <utility>

namespace {

// Room reserved for the flattened outlines of several primitives, so that most shapes are
// collected without growing the array.
constexpr std::size_t kPolygonPointsReserve = 65536;

// Clones of every primitive of source, in order.
std::vector<std::unique_ptr<CDPrimative2D>>
CloneAll(const std::vector<std::unique_ptr<CDPrimative2D>>& source)
{
    std::vector<std::unique_ptr<CDPrimative2D>> clones;
    clones.reserve(source.size());
    for (const auto& primitive : source) {
        std::unique_ptr<CDPrimative2D> clone = primitive->Clone();
        assert(clone != nullptr && "a primitive failed to clone");
        // A null clone is dropped even with asserts compiled out, because the loops over these
        // lists dereference their entries unchecked.
        if (clone != nullptr) clones.push_back(std::move(clone));
    }
    return clones;
}

const CDPrimative2D* At(const std::vector<std::unique_ptr<CDPrimative2D>>& list, int i)
{
    const bool inRange = i >= 0 && static_cast<std::size_t>(i) < list.size();
    assert(inRange && "outline index out of range");
    return inRange ? list[static_cast<std::size_t>(i)].get() : nullptr;
}

}  // namespace

// --- construction and copies ------------------------------------------------------------------

CDOutline::CDOutline(const CDOutline& other)
{
    Copy(other);
}

CDOutline& CDOutline::operator=(const CDOutline& other)
{
    Copy(other);
    return *this;
}

// Clearing the flags makes other compute its bounds afresh from its empty list; the rectangles it
// keeps are leftovers that are replaced before a query returns them.
CDOutline::CDOutline(CDOutline&& other) noexcept
    : m_primitives(std::exchange(other.m_primitives, {})),
      m_holes(std::exchange(other.m_holes, {})),
      m_valid(std::exchange(other.m_valid, false)),
      m_rectangleValid(std::exchange(other.m_rectangleValid, false)),
      m_boundsUnits(other.m_boundsUnits),
      m_axisAlignedRect(other.m_axisAlignedRect),
      m_boundingRect(other.m_boundingRect)
{}

CDOutline& CDOutline::operator=(CDOutline&& other) noexcept
{
    if (this != &other) {
        m_primitives = std::exchange(other.m_primitives, {});
        m_holes = std::exchange(other.m_holes, {});
        m_valid = std::exchange(other.m_valid, false);
        m_rectangleValid = std::exchange(other.m_rectangleValid, false);
        m_boundsUnits = other.m_boundsUnits;
        m_axisAlignedRect = other.m_axisAlignedRect;
        m_boundingRect = other.m_boundingRect;
    }
    return *this;
}

void CDOutline::Copy(const CDOutline& other)
{
    if (this == &other) return;
    // Clone before replacing anything, so a failing clone cannot leave a half-copied outline.
    auto primitives = CloneAll(other.m_primitives);
    auto holes = CloneAll(other.m_holes);
    m_primitives = std::move(primitives);
    m_holes = std::move(holes);
    m_valid = other.m_valid;
    m_rectangleValid = other.m_rectangleValid;
    m_boundsUnits = other.m_boundsUnits;
    m_axisAlignedRect = other.m_axisAlignedRect;
    m_boundingRect = other.m_boundingRect;
}

std::unique_ptr<CDOutline> CDOutline::Clone() const
{
    return std::make_unique<CDOutline>(*this);
}

// --- contents ---------------------------------------------------------------------------------

void CDOutline::AddPrimitive(std::unique_ptr<CDPrimative2D> primitive)
{
    assert(primitive != nullptr && "null outline primitive");
    if (primitive == nullptr) return;
    m_primitives.push_back(std::move(primitive));
    // This clears m_valid alone; m_rectangleValid may stay true, but UpdateBounds honours it only
    // together with a valid box.
    Invalidate();
}

void CDOutline::AddHole(std::unique_ptr<CDPrimative2D> hole)
{
    assert(hole != nullptr && "null outline hole");
    if (hole == nullptr) return;
    // A hole removes an area: an unfilled sequence would only cut out a thin band along its
    // edges.
    if (auto* sequence = dynamic_cast<CDPointSequence*>(hole.get())) {
        assert(sequence->IsClosed() && "an outline hole must be closed");
        sequence->SetClosedFilled(true, true);
    }
    m_holes.push_back(std::move(hole));
    Invalidate();
}

void CDOutline::RemoveAll()
{
    m_primitives.clear();
    m_holes.clear();
    Invalidate();
}

int CDOutline::GetPrimitiveCount() const
{
    return static_cast<int>(m_primitives.size());
}

int CDOutline::GetHoleCount() const
{
    return static_cast<int>(m_holes.size());
}

const CDPrimative2D* CDOutline::GetPrimitive(int i) const
{
    return At(m_primitives, i);
}

const CDPrimative2D* CDOutline::GetHole(int i) const
{
    return At(m_holes, i);
}

// --- geometry ---------------------------------------------------------------------------------

void CDOutline::GetPolygonPoints(CDPoint2DArray& out, ELengthUnit units) const
{
    assert(!IsEmpty() && "polygon points of an empty outline");
    // The last argument makes the primitives append, so points already in out stay in front.
    // Nothing marks where one outline ends and the next begins.
    for (const auto& primitive : m_primitives)
        primitive->GetPolygon(out, EToleranceKind::Coarse, units, true);
}

const CDAxisAlignedRect& CDOutline::GetAxisAlignedRect(ELengthUnit units) const
{
    // The reference returned is to the cached member, which a move or a later recomputation
    // alters, so copy the value to keep it.
    UpdateBounds(units, EBounds::Box);
    return m_axisAlignedRect;
}

const CDBoundingRect& CDOutline::GetBoundingRect(ELengthUnit units) const
{
    UpdateBounds(units, EBounds::BoxAndRectangle);
    return m_boundingRect;
}

void CDOutline::UpdateBounds(ELengthUnit units, EBounds wanted) const
{
    // One primitive's bounds do not depend on the unit; several are flattened in it.
    const bool unitMatters = m_primitives.size() > 1;
    // With two primitives cached in one unit and queried in another, boxValid is false and both
    // bounds count as stale; with a single primitive the same query can be answered from the
    // cache.
    const bool boxValid = m_valid && (!unitMatters || m_boundsUnits == units);
    const bool rectangleValid = boxValid && m_rectangleValid;
    const bool withRectangle = wanted == EBounds::BoxAndRectangle;
    if (boxValid && (rectangleValid || !withRectangle)) return;
    // If the box is known and the rectangle is asked for, box is false and rectangle true, so the
    // box is left as it is. If just a stale box is asked for, rectangle is false and
    // m_rectangleValid becomes false, dropping the old rectangle.
    const bool box = !boxValid;
    const bool rectangle = withRectangle && !rectangleValid;
    m_valid = true;
    m_rectangleValid = rectangleValid || rectangle;
    // Where the unit matters and the box is still valid, units already equals m_boundsUnits, so
    // box and rectangle cannot end up in different units.
    m_boundsUnits = units;

    if (m_primitives.empty()) {
        m_axisAlignedRect = CDAxisAlignedRect();
        m_boundingRect = CDBoundingRect();
    } else if (m_primitives.size() == 1) {
        // The primitive's own bounds are exact and spare the flattening.
        if (box) m_axisAlignedRect = m_primitives.front()->GetAxisAlignedRect();
        if (rectangle) m_boundingRect = m_primitives.front()->GetBoundingRect();
    } else {
        CDPoint2DArray points;
        points.reserve(kPolygonPointsReserve);
        GetPolygonPoints(points, units);
        if (box) m_axisAlignedRect.SetFromPoints(points);
        if (rectangle) m_boundingRect.SetFromPoints(points);
    }
}

bool CDOutline::IsNearLines(const CDPoint2D& p, double reach, ELengthUnit units) const
{
    assert(reach >= 0.0 && "a reach is not negative");
    // The chords of a flattened curve can miss the curve itself by up to the tolerance, so with a
    // reach of 0 a point right on the curve could otherwise be rejected.
    const double within = reach + GetLibraryServices().GetTolerance(EToleranceKind::Fine, units);
    const auto near = [&](const std::unique_ptr<CDPrimative2D>& primitive) {
        return primitive->IsNearEdges(p, within, units);
    };
    // Edges of holes count as lines too, so unlike HitTest this can be true for an outline that
    // has holes but no primitives.
    return std::any_of(m_primitives.begin(), m_primitives.end(), near) ||
           std::any_of(m_holes.begin(), m_holes.end(), near);
}

bool CDOutline::HitTest(const CDPoint2D& p) const
{
    if (IsEmpty()) return false;
    // Holes come first because one hole vetoes the point for the whole shape, even where a second
    // primitive overlaps it.
    for (const auto& hole : m_holes)
        if (hole->HitTest(p)) return false;
    for (const auto& primitive : m_primitives)
        if (primitive->HitTest(p)) return true;
    return false;
}

CDOutline& CDOutline::operator+=(const CDDelta2D& d)
{
    // Holes move even without primitives: they must still fit the shape once primitives are
    // added again.
    for (const auto& primitive : m_primitives)
        primitive->Translate(d);
    for (const auto& hole : m_holes)
        hole->Translate(d);
    // The bounds of no primitives stay the zero box and the empty rectangle.
    if (!IsEmpty()) {
        // Both are shifted even when out of date, since stale values are recomputed before a query
        // returns them. Valid ones stay valid, so a move costs no new flattening.
        m_axisAlignedRect += d;
        m_boundingRect += d;
    }
    return *this;
}
