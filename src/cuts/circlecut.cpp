/*
 * Keeps one circle as a centre and a radius and turns it into tool paths, offset copies, previews
 * and edit handles. A centre at the SENTINEL coordinates means "not placed"; the definition state
 * is worked out from centre and radius on each call rather than stored. The setters and the
 * interactive steps mark the cut invalid and change the one shared m_circle, from which
 * GetRepresentations later derives a plunge point, a polygon or an exact circle. The centre has to
 * be placed before a radius other than 0 is set.
 */
#include "cuts/circlecut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "cuts/shapecutsupport.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <cassert>

namespace {

constexpr unsigned kDefaultNameText = 448;

}  // namespace

CCircleCut::CCircleCut()
{
    m_circle.SetOrigin(SENTINEL, SENTINEL);
    m_circle.SetRadius(0.0);
    SetName(GetDefaultName());
    SetFilled(false);
}

// Delegating to the default constructor gives the new cut a complete undefined state before Copy
// overwrites it; Clone relies on this constructor.
CCircleCut::CCircleCut(const CCircleCut& other) : CCircleCut()
{
    Copy(other);
}

CCircleCut::~CCircleCut() = default;

// ---------------------------------------------------------------------------------------------
// Geometry

bool CCircleCut::IsCenterDefined() const
{
    return !IsSentinel(m_circle.GetOrigin(), SENTINEL);
}

// The centre is tested first, so an unplaced circle reports STATE_NO_CENTRE whatever its radius.
int CCircleCut::GetDefinitionState() const
{
    if (!IsCenterDefined()) return STATE_NO_CENTRE;
    return AreSizesLargeEnough() ? STATE_DEFINED : STATE_TOO_SMALL;
}

bool CCircleCut::AreSizesLargeEnough() const
{
    // The comparison is strict: a radius of exactly 0.01 is still too small.
    return m_circle.GetRadius() > MIN_RADIUS;
}

void CCircleCut::SetCenter(const CDPoint2D& centre)
{
    SetValid(false);
    m_circle.SetOrigin(centre);
    // Tested after the centre is stored, so storing the sentinel also clears the radius and no
    // radius outlives its centre. ForgetCentre depends on this.
    if (!IsCenterDefined()) m_circle.SetRadius(0.0);
}

void CCircleCut::SetRadius(double radius)
{
    assert((radius == 0.0 || IsCenterDefined()) && "a radius needs a centre");
    assert(!(radius < 0.0) && "a radius cannot be negative");
    SetValid(false);
    // Written so that a negative radius or a NaN ends up as 0 even where asserts are compiled out.
    m_circle.SetRadius(radius > 0.0 ? radius : 0.0);
}

CDCircle CCircleCut::CircleInBox(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    CDPoint2D centre;
    double radius = 0.0;
    GetRoundShapeInBox(corner1, corner2, centre, radius);
    return CDCircle(centre, radius);
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CCircleCut::GetDefaultName() const
{
    return GetResourceString(kDefaultNameText);
}

std::string CCircleCut::DescribeTooSmallSize() const
{
    return DescribeRadius(m_circle.GetRadius());
}

void CCircleCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    const auto* circle = dynamic_cast<const CCircleCut*>(&source);
    assert(circle != nullptr && "a circle copies only another circle");
    // With a source of another kind the circle keeps its own geometry, while the base part is
    // still taken over.
    if (circle != nullptr) m_circle = circle->m_circle;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CCircleCut::Clone() const
{
    return std::make_unique<CCircleCut>(*this);
}

void CCircleCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                    bool forceFilled, bool raw) const
{
    if (!IsWholeShape()) return;

    const CCutToolPathConfig& config = GetToolPathConfig();
    const int location = config.GetLocationType();
    const ELengthUnit units = config.GetPartUnits();
    const double plungeLimit =
        CUnits::ConvertLength(PLUNGE_LIMIT_INCHES, ELengthUnit::Inches, units);
    const double radius = m_circle.GetRadius();
    // Distance from the drawn circle to the tool's centre line: a tool 6 wide with Offset 1 gives
    // 6 / 2 + 1 = 4, so a radius of 10 is cut at 6 inside and at 14 outside.
    const double toolOffset = config.GetToolCutWidth() / 2.0 + config.GetOffset();

    // On the line or inside, a path too small to cut becomes a plunge at the centre.
    if (!raw && location != CCutToolPathConfig::LOCATION_OUTSIDE) {
        const double pathRadius =
            location == CCutToolPathConfig::LOCATION_INSIDE ? radius - toolOffset : radius;
        // With a tool offset of 3, a radius of 3 leaves a path radius of 0 and is plunged, while
        // 2.9 leaves -0.1 and yields nothing. The tolerance keeps rounding noise just below zero
        // from rejecting an exact fit.
        if (pathRadius < -FIT_TOLERANCE) return;
        if (pathRadius < plungeLimit) {
            auto plunge =
                std::make_shared<CCutSingularPointRep>(OnTheLineConfig(config), GetName(false));
            plunge->Points.push_back(m_circle.GetOrigin());
            out.push_back(std::move(plunge));
            return;
        }
    }

    const bool offsetApplied = !raw && location != CCutToolPathConfig::LOCATION_ON_LINE;
    double pathRadius = radius;
    if (raw) {
        if (radius < plungeLimit) return;
    } else if (offsetApplied) {
        pathRadius = location == CCutToolPathConfig::LOCATION_OUTSIDE ? radius + toolOffset
                                                                      : radius - toolOffset;
        // Only outside paths can be stopped here; inside ones below the limit have already
        // returned above as a plunge or as nothing.
        if (pathRadius < plungeLimit) return;
    }

    // Comes after the plunge test, so a circle too small to cut is plunged even when tabs are
    // switched on.
    if (raw || config.GetUseTabs()) {
        CDCircle path(m_circle.GetOrigin(), pathRadius);
        CDPoint2DArray points;
        path.GetPolygon(points, approximation, units, false);
        if (offsetApplied)
            AppendOffsetShapePolygon(out, *this, config, points, forceFilled);
        else
            AppendShapePolygon(out, *this, config, points, forceFilled);
        return;
    }

    // The path radius already contains the tool offset, so the configuration is switched to on the
    // line to keep it from being applied twice. Side still carries the original location.
    CCutToolPathConfig circleConfig = OnTheLineConfig(config);
    circleConfig.SetFilled(IsFilled() || forceFilled);
    auto circle = std::make_shared<CCutCircleRep>(circleConfig, GetName(false));
    circle->Circle = CDCircle(m_circle.GetOrigin(), pathRadius);
    circle->Side = location;
    out.push_back(std::move(circle));
}

bool CCircleCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "an offset distance cannot be negative");
    // Also turns a NaN distance into 0, which makes a copy of the same size.
    if (!(distance > 0.0)) distance = 0.0;

    auto copy = std::make_unique<CCircleCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    // Brings over the centre; the radius copied with it is replaced below.
    copy->m_circle = m_circle;
    copy->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());

    const double radius = m_circle.GetRadius();
    const double offsetRadius = inward ? radius - distance : radius + distance;
    // A circle shrunk to nothing would only hand an empty cut to the tool paths.
    if (IsDefined() && inward && offsetRadius < MIN_RADIUS) return false;
    // An undefined source still yields a copy, with radius 0, and the answer is true. For a
    // defined radius of 5 and a distance of 2 the copy gets 3 inward or 7 outward.
    copy->m_circle.SetRadius(!IsDefined() || offsetRadius < MIN_RADIUS ? 0.0 : offsetRadius);
    copy->SetValid(false);
    AppendOffsetCopy(out, std::move(copy));
    return true;
}

// ---------------------------------------------------------------------------------------------
// Changes

void CCircleCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    // Transforming the sentinel centre would move it off its reserved coordinates and make an
    // unplaced circle look placed. The base step is skipped too.
    if (!IsDefined()) return;
    m_circle.Transform(matrix);
    CBaseCut::Rotate(matrix, angle);
}

void CCircleCut::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    if (!HasCentre()) return;
    m_circle.Transform(matrix);
    CBaseCut::Scale(matrix, factors);
}

// ---------------------------------------------------------------------------------------------
// Interactive definition

void CCircleCut::PlaceFirstPoint(const CDPoint2D& point)
{
    SetCenter(point);
    // Moving the centre alone keeps the old radius, so it is cleared here to wait for the second
    // point.
    SetRadius(0.0);
}

void CCircleCut::PlaceSecondPoint(const CDPoint2D& point)
{
    SetRadius(GetCenter().GetDistance(point));
}

CDPoint2D CCircleCut::TakeBackSecondPoint()
{
    // The clicked point is not stored, only its distance. With centre (0, 0) and a click at (3, 4)
    // the radius is 5 and the point handed back is (5, 0).
    const CDPoint2D point(GetCenter().GetX() + GetRadius(), GetCenter().GetY());
    SetRadius(0.0);
    return point;
}

void CCircleCut::ForgetCentre()
{
    SetCenter(CDPoint2D(SENTINEL, SENTINEL));
}

bool CCircleCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    SetValid(false);
    // Replaces centre and radius together, using the same helper as the box previews, so the
    // result matches what they showed.
    m_circle = CircleInBox(corner1, corner2);
    return IsDefined();
}

void CCircleCut::ClearDefiningPoints()
{
    SetValid(false);
    m_circle.Set(CDPoint2D(SENTINEL, SENTINEL), 0.0);
}

bool CCircleCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                     const CMatrix3DSlow& view, const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        // Nothing to draw yet counts as success, not as a drawing failure.
        return true;
    case STATE_TOO_SMALL:
        return CircleInBox(m_circle.GetOrigin(), cursor).Draw(canvas, pen, view);
    default:
        return m_circle.Draw(canvas, pen, view);
    }
}

bool CCircleCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                        const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                        const CDPoint2D& corner2) const
{
    return CircleInBox(corner1, corner2).Draw(canvas, pen, view);
}

CDAxisAlignedRect CCircleCut::GetCreationPreviewRect(const CDPoint2D& cursor) const
{
    // The cases must stay in step with DrawCreationPreview, so that the rectangle describes the
    // circle drawn there. Without a centre it shrinks to the cursor point.
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return CDAxisAlignedRect(cursor, cursor);
    case STATE_TOO_SMALL:
        return CircleInBox(m_circle.GetOrigin(), cursor).GetAxisAlignedRect();
    default:
        return m_circle.GetAxisAlignedRect();
    }
}

CDAxisAlignedRect CCircleCut::GetCreationPreviewBoxRect(const CDPoint2D& corner1,
                                                        const CDPoint2D& corner2) const
{
    return CircleInBox(corner1, corner2).GetAxisAlignedRect();
}

void CCircleCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    assert(IsCenterDefined() && "a circle without a centre has no handles");
    // Cleared before the early return, so a caller reusing its vector gets no stale handles.
    out.clear();
    if (!IsCenterDefined()) return;
    const CDPoint2D& centre = m_circle.GetOrigin();
    out.resize(2);
    out[0].SetPosition(centre);
    out[0].SetIndex(0);
    out[0].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_PRIMARY);
    out[1].SetPosition(CDPoint2D(centre.GetX() + m_circle.GetRadius(), centre.GetY()));
    // MoveControlPoint tells the handles apart by these indices, so both methods have to change
    // together.
    out[1].SetIndex(1);
    out[1].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY);
}

void CCircleCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to)
{
    assert(GetDefinitionState() != STATE_NO_CENTRE && "a circle without a centre has no handles");
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    SetValid(false);
    assert((handle.GetIndex() == 0 || handle.GetIndex() == 1) && "a circle has two handles");
    if (handle.GetIndex() == 0)
        m_circle.SetOrigin(to);
    else
        m_circle.SetRadius(m_circle.GetOrigin().GetDistance(to));
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CCircleCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, SHAPE_ELEMENT, m_circle);
}

CResultWMessages CCircleCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result = ReadShapeCutXML(*this, markup, CLASS_NAME, SHAPE_ELEMENT, m_circle);
    double radius = m_circle.GetRadius();
    if (!LimitReadSize(result, CDCircle::DATA_TAG, CDCircle::RADIUS_TAG, radius))
        m_circle.SetRadius(radius);
    return result;
}
