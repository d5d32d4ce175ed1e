#include "cuts/drillholes.h"

#include "core/programmingerror.h"
#include "geometry/calipers.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

CDrillHoles::CDrillHoles(CDPoint2DArray centres) : m_holes(std::move(centres)) {}

CDrillHoles::CDrillHoles(const CGrid& grid)
    : m_holes(CTurnedGrid{grid,
                          grid.angle ? RotationMatrix(*grid.angle, grid.origin) : CMatrix3DSlow(),
                          CDPoint2D((grid.columns - 1) * grid.columnSpacing / 2.0,
                                    (grid.rows - 1) * grid.rowSpacing / 2.0)})
{
    // A hole's column and row are worked out by dividing by the rows, and the last hole is the
    // count less one: a grid without holes has neither.
    Require(grid.columns >= 1 && grid.rows >= 1, "a drill grid has a column and a row at least");
}

std::size_t CDrillHoles::GetCount() const
{
    if (const auto* listed = std::get_if<CDPoint2DArray>(&m_holes)) return listed->size();
    const CGrid& grid = std::get<CTurnedGrid>(m_holes).grid;
    return static_cast<std::size_t>(grid.columns) * static_cast<std::size_t>(grid.rows);
}

CDPoint2D CDrillHoles::GridHole(const CTurnedGrid& turned, std::size_t index)
{
    const CGrid& grid = turned.grid;
    const auto rows = static_cast<std::size_t>(grid.rows);
    const auto column = static_cast<int>(index / rows);
    const auto row = static_cast<int>(index % rows);
    CDPoint2D hole = grid.origin + CDPoint2D(column * grid.columnSpacing - turned.half.GetX(),
                                             row * grid.rowSpacing - turned.half.GetY());
    if (grid.angle) turned.turn.TransformPoint(hole);
    return hole;
}

namespace {

// The first and last of count positions spacing apart from 0 that may lie within reach of at,
// along one axis; first > last when none does. The bounds are rounded outward so that a centre
// exactly reach away, moved a hair by the rounding of the turn, is still among them; a spacing
// that is no positive number puts every position there.
void AxisWindow(double at, double reach, double spacing, int count, std::size_t& first,
                std::size_t& last)
{
    const double highest = static_cast<double>(count - 1);
    double low = 0.0;
    double high = highest;
    if (spacing > 0.0) {
        low = std::max(std::floor((at - reach) / spacing), 0.0);
        high = std::min(std::ceil((at + reach) / spacing), highest);
    }
    // Not a number (a point or reach that is none) finds nothing.
    if (!(low <= high)) {
        first = 1;
        last = 0;
        return;
    }
    first = static_cast<std::size_t>(low);
    last = static_cast<std::size_t>(high);
}

}  // namespace

CDrillHoles::CGridWindow CDrillHoles::GridWindowNear(const CTurnedGrid& turned, const CDPoint2D& p,
                                                     double reach)
{
    const CGrid& grid = turned.grid;
    // The point turned back about the origin: the turn is a rotation, so its transpose undoes it.
    const double dx = p.x - grid.origin.x;
    const double dy = p.y - grid.origin.y;
    double x = dx;
    double y = dy;
    if (grid.angle) {
        const auto& m = turned.turn.m;
        x = dx * m[0][0] + dy * m[0][1];
        y = dx * m[1][0] + dy * m[1][1];
    }
    CGridWindow window;
    AxisWindow(x + turned.half.GetX(), reach, grid.columnSpacing, grid.columns, window.firstColumn,
               window.lastColumn);
    AxisWindow(y + turned.half.GetY(), reach, grid.rowSpacing, grid.rows, window.firstRow,
               window.lastRow);
    return window;
}

CDPoint2D CDrillHoles::GetHole(std::size_t index) const
{
    Require(index < GetCount(), "a drill hole was asked for past the pattern's holes");
    if (const auto* listed = std::get_if<CDPoint2DArray>(&m_holes)) return (*listed)[index];
    return GridHole(std::get<CTurnedGrid>(m_holes), index);
}

void CDrillHoles::GetAll(CDPoint2DArray& out) const
{
    out.clear();
    if (const auto* listed = std::get_if<CDPoint2DArray>(&m_holes)) {
        out = *listed;
        return;
    }
    const std::size_t count = GetCount();
    out.reserve(count);
    const auto& grid = std::get<CTurnedGrid>(m_holes);
    for (std::size_t k = 0; k < count; ++k)
        out.push_back(GridHole(grid, k));
}

void CDrillHoles::GetOutermost(CDPoint2DArray& out) const
{
    out.clear();
    if (const auto* listed = std::get_if<CDPoint2DArray>(&m_holes)) {
        out = *listed;
        return;
    }
    // A grid's hull runs through its four corners; a single row or column has two, one hole one.
    const auto& grid = std::get<CTurnedGrid>(m_holes);
    const auto rows = static_cast<std::size_t>(grid.grid.rows);
    const std::size_t last = GetCount() - 1;
    for (const std::size_t corner : {std::size_t{0}, rows - 1, last - (rows - 1), last}) {
        const CDPoint2D hole = GridHole(grid, corner);
        if (std::find(out.begin(), out.end(), hole) == out.end()) out.push_back(hole);
    }
}

void CDrillHoles::GetHull(CDPoint2DArray& out) const
{
    CDPoint2DArray outermost;
    GetOutermost(outermost);
    CADPoint2DPointers hull;
    hull.reserve(outermost.size());
    for (CDPoint2D& hole : outermost)
        hull.push_back(&hole);
    ConvexHull(hull, hull);
    out.clear();
    out.reserve(hull.size());
    for (const CDPoint2D* hole : hull)
        out.push_back(*hole);
}

std::size_t CDrillHoles::CountHolesNear(const CDPoint2D& p, double reach) const
{
    if (std::holds_alternative<CDPoint2DArray>(m_holes)) {
        std::size_t count = 0;
        ForEachHoleNear(p, reach, [&count](const CDPoint2D&) { ++count; });
        return count;
    }
    const CGridWindow window = GridWindowNear(std::get<CTurnedGrid>(m_holes), p, reach);
    if (window.firstColumn > window.lastColumn || window.firstRow > window.lastRow) return 0;
    return (window.lastColumn - window.firstColumn + 1) * (window.lastRow - window.firstRow + 1);
}

bool CDrillHoles::GetGridCorners(double margin, CDPoint2DArray& out) const
{
    out.clear();
    const auto* turned = std::get_if<CTurnedGrid>(&m_holes);
    if (turned == nullptr) return false;
    const CDPoint2D& origin = turned->grid.origin;
    const double x = turned->half.GetX() + margin;
    const double y = turned->half.GetY() + margin;
    for (const CDPoint2D& corner :
         {CDPoint2D(-x, -y), CDPoint2D(x, -y), CDPoint2D(x, y), CDPoint2D(-x, y)}) {
        CDPoint2D point = origin + corner;
        if (turned->grid.angle) turned->turn.TransformPoint(point);
        out.push_back(point);
    }
    return true;
}

double CDrillHoles::GetGridPitch() const
{
    double pitch = std::numeric_limits<double>::infinity();
    const auto* turned = std::get_if<CTurnedGrid>(&m_holes);
    if (turned == nullptr) return pitch;
    if (turned->grid.columns > 1) pitch = std::min(pitch, std::fabs(turned->grid.columnSpacing));
    if (turned->grid.rows > 1) pitch = std::min(pitch, std::fabs(turned->grid.rowSpacing));
    return pitch;
}

void CDrillHoles::Translate(const CDDelta2D& delta)
{
    if (auto* listed = std::get_if<CDPoint2DArray>(&m_holes)) {
        listed->Translate(delta);
        return;
    }
    // The grid moves with its origin, and turns about it where it is now, as the layout does.
    auto& grid = std::get<CTurnedGrid>(m_holes);
    grid.grid.origin.Translate(delta);
    if (grid.grid.angle) grid.turn = RotationMatrix(*grid.grid.angle, grid.grid.origin);
}

bool CDrillHoles::operator==(const CDrillHoles& other) const
{
    const auto* listed = std::get_if<CDPoint2DArray>(&m_holes);
    const auto* otherListed = std::get_if<CDPoint2DArray>(&other.m_holes);
    if (listed != nullptr || otherListed != nullptr)
        return listed != nullptr && otherListed != nullptr && *listed == *otherListed;
    return std::get<CTurnedGrid>(m_holes).grid == std::get<CTurnedGrid>(other.m_holes).grid;
}

namespace {

// The outward normal of a counter-clockwise hull's edge from a to b.
CDPoint2D OutwardNormal(const CDPoint2D& a, const CDPoint2D& b)
{
    return {b.y - a.y, a.x - b.x};
}

double Cross(const CDPoint2D& a, const CDPoint2D& b)
{
    return a.x * b.y - a.y * b.x;
}

// How far, relative to the lengths, a direction may lie outside and still count: far above the
// rounding of a flattened outline, far below any turn between two of its points.
constexpr double kDirectionSlack = 1e-9;

}  // namespace

CHullHoleDirections::CHullHoleDirections(const CDPoint2DArray& hull, std::size_t index)
{
    Require(index < hull.size(), "a hull hole was asked for past the hull");
    const std::size_t count = hull.size();
    m_all = count <= WHOLE_OUTLINE_HOLES;
    if (m_all) return;
    const CDPoint2D& previous = hull[(index + count - 1) % count];
    const CDPoint2D& next = hull[(index + 1) % count];
    m_from = OutwardNormal(previous, hull[index]);
    m_to = OutwardNormal(hull[index], next);
}

bool CHullHoleDirections::Contains(const CDPoint2D& offset) const
{
    if (m_all) return true;
    const double length = std::hypot(offset.x, offset.y);
    return Cross(m_from, offset) >= -kDirectionSlack * std::hypot(m_from.x, m_from.y) * length &&
           Cross(offset, m_to) >= -kDirectionSlack * std::hypot(m_to.x, m_to.y) * length;
}

void AppendHullOutlinePoints(CDPoint2DArray& out, const CDPoint2DArray& hull,
                             const CDPoint2DArray& outline)
{
    for (std::size_t i = 0; i < hull.size(); ++i) {
        const CHullHoleDirections outward(hull, i);
        for (const CDPoint2D& offset : outline) {
            if (!outward.Contains(offset)) continue;
            CDPoint2D point = offset;
            point.Translate(CDDelta2D(hull[i]));
            out.push_back(point);
        }
    }
}
