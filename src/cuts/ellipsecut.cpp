#include "cuts/ellipsecut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "cuts/framecutsupport.h"
#include "cuts/linecut.h"
#include "cuts/shapecutsupport.h"
#include "geometry/curvesimplifier.h"

#include <cassert>
#include <cmath>

namespace {

// The flattening kind of the quarter the offset splines are fitted to: the machine's own curve
// approximation, so the fit sees the curve as finely as the machine will cut it.
constexpr EToleranceKind kOffsetFlattening = EToleranceKind::Machine;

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
    SetDefaults();
}

CEllipseCut::CEllipseCut(const CEllipseCut& other) : CEllipseCut()
{
    Copy(other);
}

// ---------------------------------------------------------------------------------------------
// Geometry

double CEllipseCut::GetFitTolerance(ELengthUnit units)
{
    return units == ELengthUnit::Millimetres ? CUnits::InchesToMillimeters(FIT_TOLERANCE_INCHES)
                                             : FIT_TOLERANCE_INCHES;
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CEllipseCut::GetDefaultName() const
{
    return GetResourceString(DEFAULT_NAME_TEXT);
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

std::unique_ptr<CEllipseCut> CEllipseCut::NewOffsetEllipse() const
{
    auto copy = std::make_unique<CEllipseCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    copy->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());
    return copy;
}

std::unique_ptr<CBaseCut> CEllipseCut::NewOffsetLineCut(double distance, bool inward) const
{
    // The first quarter of the parallel curve about the origin, unturned, from the x axis to the
    // y axis.
    const ELengthUnit units = GetToolPathConfig().GetPartUnits();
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
    line->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());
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

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CEllipseCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, ELLIPSE_TAG, m_ellipse);
}

CResultWMessages CEllipseCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result = ReadShapeCutXML(*this, markup, CLASS_NAME, ELLIPSE_TAG, m_ellipse);
    CheckReadFrame(result);
    return result;
}
