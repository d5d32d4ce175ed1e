/*
 * Keeps a regular polygon in one primitive, m_polygon, and turns it into tool-path outlines,
 * offset copies, previews, handles and XML. Definition runs from no centre, through a centre with
 * too small a radius, to defined; the placing methods move the cut along these states and the
 * take-back methods return it. Code that changes the shape calls SetValid(false) or ends in the
 * base class's step. Offsets work on the apothem, the distance from the centre to a side, while
 * the stored size is the circumradius, so they convert both ways.
 */
#include "cuts/regularpolygoncut.h"

#include "core/applicationservices.h"
#include "core/constants.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/shapecutsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr unsigned kDefaultNameText = 698;

// The ratio of the apothem to the circumradius, cos(π / sides), rounded to single precision as
// the polygon primitive converts its offsets.
double ApothemRatio(int sides)
{
    // Both the angle and its cosine pass through float, and dropping either rounding would make
    // offsets differ slightly from the primitive's. Four sides give about 0.7071, three give 0.5;
    // the count is at least 3, so the division is sound and the ratio stays well above 0.
    const auto halfStep = static_cast<float>(kPi / sides);
    return static_cast<double>(static_cast<float>(std::cos(static_cast<double>(halfStep))));
}

}  // namespace

CRegularPolygonCut::CRegularPolygonCut()
{
    m_polygon.SetOrigin(CDPoint2D(SENTINEL, SENTINEL));
    m_polygon.SetRadius(0.0);
    m_polygon.SetRotation(0.0);
    // Inside a constructor the virtual call resolves to this class's own GetDefaultName.
    SetName(GetDefaultName());
    SetFilled(false);
}

CRegularPolygonCut::CRegularPolygonCut(const CRegularPolygonCut& other) : CRegularPolygonCut()
{
    Copy(other);
}

CRegularPolygonCut::~CRegularPolygonCut() = default;

// ---------------------------------------------------------------------------------------------
// Geometry

bool CRegularPolygonCut::IsCenterDefined() const
{
    return !IsSentinel(m_polygon.GetOrigin(), SENTINEL);
}

int CRegularPolygonCut::GetDefinitionState() const
{
    // The centre is tested first, so a radius alone can never make the polygon defined.
    if (!IsCenterDefined()) return STATE_NO_CENTRE;
    return AreSizesLargeEnough() ? STATE_DEFINED : STATE_TOO_SMALL;
}

bool CRegularPolygonCut::AreSizesLargeEnough() const
{
    // The comparison is strict: a radius of exactly 0.02 is still too small, although the inward
    // limits further down accept it.
    return m_polygon.GetRadius() > MIN_RADIUS;
}

void CRegularPolygonCut::SetCenter(const CDPoint2D& centre)
{
    SetValid(false);
    m_polygon.SetOrigin(centre);
    // The test reads the origin just stored, so it must follow SetOrigin. It keeps the rule that a
    // polygon without a centre has radius 0, which the assertion in SetRadius builds on.
    if (!IsCenterDefined()) m_polygon.SetRadius(0.0);
}

void CRegularPolygonCut::SetRadius(double radius)
{
    assert((radius == 0.0 || IsCenterDefined()) && "a radius needs a centre");
    assert(!(radius < 0.0) && "a radius cannot be negative");
    SetValid(false);
    // NaN fails the comparison as well and is stored as 0.
    m_polygon.SetRadius(radius > 0.0 ? radius : 0.0);
}

void CRegularPolygonCut::SetSides(int sides)
{
    SetValid(false);
    // A count of 2 becomes 3 and one of 80 becomes 50, without an assertion, unlike a negative
    // radius.
    m_polygon.SetSides(std::clamp(sides, MIN_SIDES, MAX_SIDES));
}

void CRegularPolygonCut::SetCornerRadius(double cornerRadius)
{
    assert(!(cornerRadius < 0.0) && "a corner radius cannot be negative");
    SetValid(false);
    m_polygon.SetCornerRadius(cornerRadius > 0.0 ? cornerRadius : 0.0);
}

void CRegularPolygonCut::SetRotation(double radians)
{
    SetValid(false);
    m_polygon.SetRotation(radians);
}

CDRegularPolygon CRegularPolygonCut::PolygonInBox(const CDPoint2D& corner1,
                                                  const CDPoint2D& corner2) const
{
    CDPoint2D centre;
    double radius = 0.0;
    GetRoundShapeInBox(corner1, corner2, centre, radius);
    // Working on a copy carries over sides, rotation and corner radius and leaves the cut
    // untouched, so previews can call this on every cursor move.
    CDRegularPolygon polygon(m_polygon);
    polygon.Set(centre, radius);
    return polygon;
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CRegularPolygonCut::GetDefaultName() const
{
    return GetResourceString(kDefaultNameText);
}

std::string CRegularPolygonCut::DescribeTooSmallSize() const
{
    return DescribeRadius(m_polygon.GetRadius());
}

void CRegularPolygonCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    const auto* polygon = dynamic_cast<const CRegularPolygonCut*>(&source);
    assert(polygon != nullptr && "a polygon copies only another polygon");
    // The primitive is taken over whole, so a field added to it needs no change here; name,
    // configuration and the like are left to the base copy.
    if (polygon != nullptr) m_polygon = polygon->m_polygon;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CRegularPolygonCut::Clone() const
{
    return std::make_unique<CRegularPolygonCut>(*this);
}

void CRegularPolygonCut::GetRepresentations(CCutRepresentationArray& out,
                                            EToleranceKind approximation, bool forceFilled,
                                            bool raw) const
{
    if (!IsWholeShape()) return;

    const CCutToolPathConfig& config = GetToolPathConfig();
    const int location = config.GetLocationType();
    const double toolRadius = config.GetToolCutWidth() / 2.0;
    const double offset = config.GetOffset();
    const bool inside = location == CCutToolPathConfig::LOCATION_INSIDE;
    // A first test on the circumradius; a polygon whose sides meet before the tool has room
    // flattens to nothing below and is then left out as well.
    if (!raw && inside && GetRadius() - (toolRadius + offset) < MIN_RADIUS) return;

    CDPoint2DArray points;
    const ELengthUnit units = config.GetPartUnits();
    // A raw request wins over the location type, so it gets the bare outline even for a cut set to
    // inside or outside.
    if (raw || location == CCutToolPathConfig::LOCATION_ON_LINE) {
        m_polygon.GetPolygon(points, approximation, units, false);
        AppendShapePolygon(out, *this, config, points, forceFilled);
    } else {
        m_polygon.GetOffsetPolygon(points, approximation, units, inside, offset, toolRadius, false);
        AppendOffsetShapePolygon(out, *this, config, points, forceFilled);
    }
}

bool CRegularPolygonCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "an offset distance cannot be negative");
    if (!(distance > 0.0)) distance = 0.0;

    auto copy = std::make_unique<CRegularPolygonCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    // The whole primitive goes over first, so the centre is in place before SetRadius asserts it,
    // and an undefined polygon needs no further step.
    copy->m_polygon = m_polygon;
    copy->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());

    if (IsDefined() && !(inward && GetRadius() < MIN_RADIUS)) {
        // The sides move by the distance: the apothem changes by it, and the corner arcs keep
        // their centres.
        const double ratio = ApothemRatio(GetSides());
        // For a square of radius 10 the apothem is about 7.071. Inward by 1 it becomes 6.071,
        // which gives a radius of about 8.586: the radius shrinks by 1.414, not by 1.
        double apothem = GetRadius() * ratio;
        double corner = GetCornerRadius();
        apothem = inward ? apothem - distance : apothem + distance;
        corner = inward ? corner - distance : corner + distance;
        // A polygon shrunk to nothing would only hand an empty cut to the tool paths.
        if (inward && !(apothem / ratio >= MIN_RADIUS)) return false;
        copy->SetRadius(apothem > 0.0 ? apothem / ratio : 0.0);
        // A corner radius of 2 moved inward by 3 ends at 0, leaving sharp corners.
        copy->SetCornerRadius(corner > 0.0 ? corner : 0.0);
    }
    copy->SetValid(false);
    AppendOffsetCopy(out, std::move(copy));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Changes

void CRegularPolygonCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    if (!IsDefined()) return;
    // The angle turns the polygon and the matrix moves only its centre, so the two arguments must
    // describe the same turn.
    m_polygon.SetRotation(m_polygon.GetRotation() + angle);
    matrix.TransformPoint(m_polygon.GetOrigin());
    CBaseCut::Rotate(matrix, angle);
}

void CRegularPolygonCut::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    if (!HasCentre()) return;
    m_polygon.Transform(matrix);
    CBaseCut::Scale(matrix, factors);
}

// ---------------------------------------------------------------------------------------------
// Interactive definition

void CRegularPolygonCut::PlaceFirstPoint(const CDPoint2D& point)
{
    SetCenter(point);
    // Placing the centre anew drops any earlier radius, which leaves the cut waiting for its
    // second point.
    SetRadius(0.0);
}

void CRegularPolygonCut::PlaceSecondPoint(const CDPoint2D& point)
{
    // Only the distance counts; the direction of the point does not turn the polygon.
    SetRadius(GetCenter().GetDistance(point));
}

CDPoint2D CRegularPolygonCut::TakeBackSecondPoint()
{
    // The point must be worked out before the radius is cleared. The direction of the original
    // click is not stored, so the answer lies to the right of the centre: centre (2, 3) with
    // radius 5 gives (7, 3), and placing that point again restores the radius.
    const CDPoint2D point(GetCenter().GetX() + GetRadius(), GetCenter().GetY());
    SetRadius(0.0);
    return point;
}

void CRegularPolygonCut::ForgetCentre()
{
    // SetCenter also clears the radius here, while the rotation stays, unlike in
    // ClearDefiningPoints.
    SetCenter(CDPoint2D(SENTINEL, SENTINEL));
}

bool CRegularPolygonCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    SetValid(false);
    CDPoint2D centre;
    double radius = 0.0;
    GetRoundShapeInBox(corner1, corner2, centre, radius);
    m_polygon.SetOrigin(centre);
    m_polygon.SetRadius(radius);
    // A box that yields a radius of 0.02 or less is still stored, but the answer is then false.
    return IsDefined();
}

void CRegularPolygonCut::ClearDefiningPoints()
{
    SetValid(false);
    m_polygon.SetOrigin(CDPoint2D(SENTINEL, SENTINEL));
    m_polygon.SetRadius(0.0);
    m_polygon.SetRotation(0.0);
}

bool CRegularPolygonCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                             const CMatrix3DSlow& view,
                                             const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        // Having nothing to draw yet counts as success.
        return true;
    case STATE_TOO_SMALL:
        // The centre already placed serves as one corner of the box and the cursor as the opposite
        // one.
        return PolygonInBox(GetCenter(), cursor).Draw(canvas, pen, view);
    default:
        return m_polygon.Draw(canvas, pen, view);
    }
}

bool CRegularPolygonCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                                const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                                const CDPoint2D& corner2) const
{
    return PolygonInBox(corner1, corner2).Draw(canvas, pen, view);
}

// The cases mirror DrawCreationPreview and must change together with it, or the rectangle would no
// longer enclose what is drawn. Without a centre it shrinks to the cursor point.
CDAxisAlignedRect CRegularPolygonCut::GetCreationPreviewRect(const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return CDAxisAlignedRect(cursor, cursor);
    case STATE_TOO_SMALL:
        return PolygonInBox(GetCenter(), cursor).GetAxisAlignedRect();
    default:
        return m_polygon.GetAxisAlignedRect();
    }
}

CDAxisAlignedRect CRegularPolygonCut::GetCreationPreviewBoxRect(const CDPoint2D& corner1,
                                                                const CDPoint2D& corner2) const
{
    return PolygonInBox(corner1, corner2).GetAxisAlignedRect();
}

void CRegularPolygonCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    assert(IsCenterDefined() && "a polygon without a centre has no handles");
    // Clearing comes before the check, so a caller never keeps stale handles when there is no
    // centre.
    out.clear();
    if (!IsCenterDefined()) return;
    out.resize(2);
    out[0].SetPosition(GetCenter());
    // MoveControlPoint tells the handles apart by this index, not by their type or position.
    out[0].SetIndex(0);
    out[0].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_PRIMARY);
    out[1].SetPosition(m_polygon.GetFirstVertex());
    out[1].SetIndex(1);
    out[1].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY);
}

void CRegularPolygonCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle,
                                          const CDPoint2D& to)
{
    assert(GetDefinitionState() != STATE_NO_CENTRE && "a polygon without a centre has no handles");
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    SetValid(false);
    assert((handle.GetIndex() == 0 || handle.GetIndex() == 1) && "a polygon has two handles");
    // Dragging handle 1 to (3, 4) around a centre at (0, 0) sets the radius to 5. Where assertions
    // are off, an index other than 1 moves the centre.
    if (handle.GetIndex() == 1)
        m_polygon.SetRadius(GetCenter().GetDistance(to));
    else
        m_polygon.SetOrigin(to);
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CRegularPolygonCut::WriteXML(CXmlMarkup& markup) const
{
    // ReadXML passes the same class name and element name, so the two must stay in step.
    return WriteShapeCutXML(*this, markup, CLASS_NAME, SHAPE_ELEMENT, m_polygon);
}

CResultWMessages CRegularPolygonCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result = ReadShapeCutXML(*this, markup, CLASS_NAME, SHAPE_ELEMENT, m_polygon);
    double radius = m_polygon.GetRadius();
    // LimitReadSize works on the local variable, so a value it had to limit, signalled by false,
    // must be written back to the polygon. Its messages join those of the read in result.
    if (!LimitReadSize(result, CDRegularPolygon::DATA_TAG, CDRegularPolygon::RADIUS_TAG, radius))
        m_polygon.SetRadius(radius);
    double corner = m_polygon.GetCornerRadius();
    if (!LimitReadSize(result, CDRegularPolygon::DATA_TAG, CDRegularPolygon::CORNER_RADIUS_TAG,
                       corner))
        m_polygon.SetCornerRadius(corner);
    return result;
}
