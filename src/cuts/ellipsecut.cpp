#include "cuts/ellipsecut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/utilities.h"
#include "core/xmlmarkup.h"
#include "cuts/framecutsupport.h"
#include "cuts/linecut.h"
#include "cuts/shapecutsupport.h"
#include "geometry/curvesimplifier.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <cassert>
#include <cmath>

namespace {

// The flattening kind of the quarter the offset splines are fitted to: the machine's own curve
// approximation, so the fit sees the curve as finely as the machine will cut it.
constexpr int kOffsetFlattening = 2;
constexpr int kMillimetres = 1;

// The spline mirrored by the factors (−1 or 1 per axis) and run backwards, smooth at both ends:
// the piece of the symmetric quarter that continues the curve.
CDCubicSpline MirroredReversed(const CDCubicSpline& spline, double sx, double sy)
{
    const auto points = spline.GetPoints();
    const auto mirror = [sx, sy](const CDPoint2D& p) {
        return CDPoint2D(sx * p.GetX(), sy * p.GetY());
    };
    return {mirror(points[3]), mirror(points[2]), mirror(points[1]), mirror(points[0]), true, true};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life

CEllipseCut::CEllipseCut()
{
    ClearCentre();
    SetName(GetDefaultName());
    SetFilled(false);
}

CEllipseCut::CEllipseCut(const CEllipseCut& other) : CEllipseCut()
{
    Copy(other);
}

void CEllipseCut::ClearCentre()
{
    m_ellipse.SetOrigin(UNDEFINED_CENTRE, UNDEFINED_CENTRE);
    m_ellipse.SetWidth(0.0);
    m_ellipse.SetHeight(0.0);
    m_ellipse.SetRotation(0.0);
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool CEllipseCut::IsCenterDefined() const
{
    return !IsSentinel(m_ellipse.GetOrigin(), UNDEFINED_CENTRE);
}

int CEllipseCut::GetDefinitionState() const
{
    if (!IsCenterDefined()) return STATE_NO_CENTRE;
    if (GetHeight() > MIN_SIZE || GetWidth() > MIN_SIZE) return STATE_DEFINED;
    return STATE_TOO_SMALL;
}

double CEllipseCut::GetFitTolerance(int units)
{
    return units == kMillimetres ? CUnits::InchesToMillimeters(FIT_TOLERANCE_INCHES)
                                 : FIT_TOLERANCE_INCHES;
}

void CEllipseCut::SetCenter(const CDPoint2D& centre)
{
    SetValid(false);
    m_ellipse.SetOrigin(centre);
    if (!IsCenterDefined()) {
        m_ellipse.SetWidth(0.0);
        m_ellipse.SetHeight(0.0);
        m_ellipse.SetRotation(0.0);
    }
}

void CEllipseCut::SetWidth(double width)
{
    assert((width == 0.0 || IsCenterDefined()) && "set the centre before the size");
    SetValid(false);
    assert(!(width < 0.0) && "a negative width");
    m_ellipse.SetWidth(width > 0.0 ? width : 0.0);
}

void CEllipseCut::SetHeight(double height)
{
    assert((height == 0.0 || IsCenterDefined()) && "set the centre before the size");
    SetValid(false);
    assert(!(height < 0.0) && "a negative height");
    m_ellipse.SetHeight(height > 0.0 ? height : 0.0);
}

void CEllipseCut::SetRotation(double radians)
{
    SetValid(false);
    m_ellipse.SetRotation(NormalizeAngle(radians));
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CEllipseCut::GetDefaultName() const
{
    return GetResourceString(DEFAULT_NAME_TEXT);
}

bool CEllipseCut::IsDefined() const
{
    return GetDefinitionState() == STATE_DEFINED;
}

std::string CEllipseCut::GetName(bool decorated) const
{
    const std::string name = CBaseCut::GetName(false);
    if (decorated && (GetWidth() < MIN_SIZE || GetHeight() < MIN_SIZE || !IsCenterDefined()))
        return MarkEmptyName(name, true);
    return name;
}

void CEllipseCut::Copy(const CBaseCut& source)
{
    const auto* ellipse = dynamic_cast<const CEllipseCut*>(&source);
    assert(ellipse != nullptr && "an ellipse copies only an ellipse");
    if (ellipse == nullptr || ellipse == this) return;
    m_ellipse = ellipse->m_ellipse;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CEllipseCut::Clone() const
{
    return std::make_unique<CEllipseCut>(*this);
}

void CEllipseCut::GetRepresentations(CCutRepresentationArray& out, int approximation,
                                     bool forceFilled, bool raw) const
{
    if (!IsDefined() || GetWidth() < MIN_SIZE || GetHeight() < MIN_SIZE) return;
    const CCutToolPathConfig& config = GetToolPathConfig();
    const int location = config.GetLocationType();
    const double toolRadius = config.GetToolCutWidth() / 2.0;
    const bool onLine = raw || location == CCutToolPathConfig::LOCATION_ON_LINE;
    const bool inside = location == CCutToolPathConfig::LOCATION_INSIDE;
    if (!onLine) {
        // The tool centre runs Offset + radius off the curve; inside it must still fit.
        const double change = (inside ? -2.0 : 2.0) * (toolRadius + config.GetOffset());
        if (GetWidth() + change < MIN_SIZE || GetHeight() + change < MIN_SIZE) return;
    }

    auto representation = FRAME_CUT::NewClosedPolygonRep(*this, forceFilled);
    CDPoint2DArray& points = representation->Polygons.front().GetOuter().GetPoints();
    const int units = config.GetPartUnits();
    if (onLine) {
        m_ellipse.GetPolygon(points, approximation, units, false);
    } else {
        m_ellipse.GetOffsetPolygon(points, approximation, units, inside, config.GetOffset(),
                                   toolRadius, false);
        representation->Config.SetLocationType(CCutToolPathConfig::LOCATION_ON_LINE);
    }
    out.push_back(representation);
}

bool CEllipseCut::HitTest(const CDPoint2D& p) const
{
    return m_ellipse.HitTest(p);
}

void CEllipseCut::RebuildOutline(CDOutline& outline) const
{
    if (IsDefined()) outline.AddPrimitive(m_ellipse.Clone());
}

std::unique_ptr<CEllipseCut> CEllipseCut::NewOffsetEllipse() const
{
    auto copy = std::make_unique<CEllipseCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    copy->SetLayer(GetApplicationServices().GetCurrentLayerIndex());
    return copy;
}

std::unique_ptr<CBaseCut> CEllipseCut::NewOffsetLineCut(double distance, bool inward) const
{
    // The first quarter of the parallel curve about the origin, unturned, from the x axis to the
    // y axis.
    const int units = GetToolPathConfig().GetPartUnits();
    CDPoint2DArray quarter;
    m_ellipse.GetPolygonOffset(quarter, kOffsetFlattening, units, inward, distance);
    if (quarter.size() < 2) return nullptr;

    const double tolerance = GetFitTolerance(units);
    std::vector<CDCubicSpline> splines;
    CCurveSimplifier simplifier(quarter, false);
    if (!simplifier.FitCurves(splines, CDPoint2D(0.0, 1.0), CDPoint2D(1.0, 0.0),
                              tolerance * tolerance, false, true) ||
        splines.empty())
        return nullptr;

    // The other three quarters by symmetry: the second mirrors the first across the y axis, the
    // lower half mirrors the upper across the x axis, each run backwards so the curve goes on
    // counter-clockwise.
    const std::size_t quarterCount = splines.size();
    for (std::size_t i = quarterCount; i-- > 0;)
        splines.push_back(MirroredReversed(splines[i], -1.0, 1.0));
    const std::size_t halfCount = splines.size();
    for (std::size_t i = halfCount; i-- > 0;)
        splines.push_back(MirroredReversed(splines[i], 1.0, -1.0));

    const double rotation = m_ellipse.GetRotation();
    const bool turned = std::fabs(rotation) > OFFSET_ROTATION_THRESHOLD;
    const CDPoint2D& centre = m_ellipse.GetOrigin();
    for (CDCubicSpline& spline : splines) {
        for (CDPoint2D& point : spline.GetPoints())
            point = (turned ? FRAME_CUT::Turn(point, rotation) : point) + centre;
    }

    auto line = std::make_unique<CLineCut>();
    line->SetToolPathConfig(GetToolPathConfig(), true);
    line->SetName(MakeOffsetCopyName(*this));
    line->SetLayer(GetApplicationServices().GetCurrentLayerIndex());
    // The fitted joints are smooth already; matching them again would only move handles.
    for (const CDCubicSpline& spline : splines)
        line->AddSegment(spline, false, true);
    if (line->GetSegmentCount() == 0) return nullptr;
    line->SetClosed(true);
    line->SetFilled(IsFilled());
    return line;
}

bool CEllipseCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "a negative offset distance");
    if (distance == 0.0 || !IsDefined() ||
        (inward && (GetWidth() < MIN_SIZE || GetHeight() < MIN_SIZE))) {
        auto copy = NewOffsetEllipse();
        copy->m_ellipse = m_ellipse;
        out.emplace_back(std::move(copy));
        return true;
    }
    // An ellipse shrunk to nothing would only hand an empty cut to the tool paths.
    if (inward &&
        (GetWidth() - 2.0 * distance < MIN_SIZE || GetHeight() - 2.0 * distance < MIN_SIZE)) {
        return false;
    }
    std::unique_ptr<CBaseCut> offset = NewOffsetLineCut(distance, inward);
    // A curve that cannot be made stays an ellipse without a centre.
    if (offset == nullptr) offset = NewOffsetEllipse();
    out.emplace_back(std::move(offset));
    return true;
}

void CEllipseCut::ConvertToLineCuts()
{
    std::vector<CDCubicSpline> splines;
    if (IsDefined()) {
        if (!IsValid()) static_cast<void>(GetOutline());
        m_ellipse.ToCubicSplines(splines);
    }
    FRAME_CUT::ReplaceCut(*this, FRAME_CUT::NewClosedLineCut(*this, splines, false));
}

// ---------------------------------------------------------------------------------------------
// Definition, previews and handles

bool CEllipseCut::AddDefiningPoint(const CDPoint2D& point)
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        SetCenter(point);
        SetHeight(0.0);
        SetWidth(0.0);
        return true;
    case STATE_TOO_SMALL: {
        const CDPoint2D firstCorner = GetCenter();
        SetHeight(std::fabs(firstCorner.GetY() - point.GetY()));
        SetWidth(std::fabs(firstCorner.GetX() - point.GetX()));
        SetCenter((firstCorner + point) * 0.5);
        return true;
    }
    default:
        return false;
    }
}

bool CEllipseCut::RemoveLastDefiningPoint(CDPoint2D& removed)
{
    const int state = GetDefinitionState();
    if (state == STATE_NO_CENTRE) return false;
    const CDPoint2D centre = GetCenter();
    if (state == STATE_TOO_SMALL) {
        removed = centre;
        SetCenter(CDPoint2D(UNDEFINED_CENTRE, UNDEFINED_CENTRE));
    } else {
        const CDPoint2D half(GetWidth() / 2.0, GetHeight() / 2.0);
        removed = centre + half;
        SetCenter(centre - half);
    }
    SetHeight(0.0);
    SetWidth(0.0);
    SetRotation(0.0);
    return true;
}

bool CEllipseCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    SetValid(false);
    FRAME_CUT::SetFromCorners(m_ellipse, corner1, corner2);
    return IsDefined();
}

void CEllipseCut::ClearDefiningPoints()
{
    SetValid(false);
    ClearCentre();
}

bool CEllipseCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                      const CMatrix3DSlow& view, const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return true;
    case STATE_TOO_SMALL:
        return FRAME_CUT::RubberBand(m_ellipse, cursor).Draw(canvas, pen, view);
    default:
        return m_ellipse.Draw(canvas, pen, view);
    }
}

bool CEllipseCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                         const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                         const CDPoint2D& corner2) const
{
    CDEllipse preview(m_ellipse);
    FRAME_CUT::SetFromCorners(preview, corner1, corner2);
    return preview.Draw(canvas, pen, view);
}

void CEllipseCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    assert(IsCenterDefined() && "handles of an ellipse without a centre");
    if (!IsCenterDefined()) {
        out.clear();
        return;
    }
    FRAME_CUT::GetCornerHandles(m_ellipse, IsTurned(), out);
}

void CEllipseCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to)
{
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    SetValid(false);
    FRAME_CUT::MoveCorner(m_ellipse, handle.GetIndex(), to, IsTurned());
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CEllipseCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, ELLIPSE_TAG, m_ellipse);
}

CResultWMessages CEllipseCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadObject(ELLIPSE_TAG, [this](CXmlMarkup& xml) { return m_ellipse.LoadXML(xml); });
    markup.ResetChildPosition();

    if (!IsCenterDefined()) {
        ClearCentre();
    } else {
        LimitReadFrameSizes(result);
    }

    if (result.Succeeded()) result &= CBaseCut::ReadXML(markup);
    reader.LeaveClassElement();
    SetValid(false);
    return result;
}
