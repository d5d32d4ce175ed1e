#include "cuts/ovalcut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/utilities.h"
#include "core/xmlmarkup.h"
#include "cuts/framecutsupport.h"
#include "cuts/linecut.h"
#include "cuts/shapecutsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <cassert>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// Life

COvalCut::COvalCut()
{
    ClearCentre();
    SetName(GetDefaultName());
    SetFilled(false);
}

COvalCut::COvalCut(const COvalCut& other) : COvalCut()
{
    Copy(other);
}

void COvalCut::ClearCentre()
{
    m_centreDefined = false;
    m_oval.SetOrigin(UNDEFINED_CENTRE, UNDEFINED_CENTRE);
    m_oval.SetWidth(0.0);
    m_oval.SetHeight(0.0);
    m_oval.SetRotation(0.0);
}

// ---------------------------------------------------------------------------------------------
// Geometry

int COvalCut::GetDefinitionState() const
{
    if (!m_centreDefined) return STATE_NO_CENTRE;
    if (GetHeight() > DEFINED_SIZE || GetWidth() > DEFINED_SIZE) return STATE_DEFINED;
    return STATE_TOO_SMALL;
}

void COvalCut::SetCenter(const CDPoint2D& centre)
{
    SetValid(false);
    m_oval.SetOrigin(centre);
    m_centreDefined = true;
}

void COvalCut::SetWidth(double width)
{
    assert((width == 0.0 || m_centreDefined) && "set the centre before the size");
    SetValid(false);
    assert(!(width < 0.0) && "a negative width");
    m_oval.SetWidth(width > 0.0 ? width : 0.0);
}

void COvalCut::SetHeight(double height)
{
    assert((height == 0.0 || m_centreDefined) && "set the centre before the size");
    SetValid(false);
    assert(!(height < 0.0) && "a negative height");
    m_oval.SetHeight(height > 0.0 ? height : 0.0);
}

void COvalCut::SetRotation(double radians)
{
    SetValid(false);
    m_oval.SetRotation(NormalizeAngle(radians));
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string COvalCut::GetDefaultName() const
{
    return GetResourceString(DEFAULT_NAME_TEXT);
}

bool COvalCut::IsDefined() const
{
    return GetDefinitionState() == STATE_DEFINED;
}

std::string COvalCut::GetName(bool decorated) const
{
    const std::string name = CBaseCut::GetName(false);
    if (decorated && (GetHeight() < MIN_SIZE || GetWidth() < MIN_SIZE || !m_centreDefined))
        return MarkEmptyName(name, true);
    return name;
}

void COvalCut::Copy(const CBaseCut& source)
{
    const auto* oval = dynamic_cast<const COvalCut*>(&source);
    assert(oval != nullptr && "an oval copies only an oval");
    if (oval == nullptr || oval == this) return;
    m_oval = oval->m_oval;
    m_centreDefined = oval->m_centreDefined;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> COvalCut::Clone() const
{
    return std::make_unique<COvalCut>(*this);
}

void COvalCut::GetRepresentations(CCutRepresentationArray& out, int approximation, bool forceFilled,
                                  bool raw) const
{
    if (!IsDefined() || GetHeight() < MIN_SIZE || GetWidth() < MIN_SIZE) return;
    const CCutToolPathConfig& config = GetToolPathConfig();
    const int location = config.GetLocationType();
    const double toolRadius = config.GetToolCutWidth() / 2.0;
    const bool onLine = raw || location == CCutToolPathConfig::LOCATION_ON_LINE;
    if (!onLine && location == CCutToolPathConfig::LOCATION_INSIDE) {
        // The tool must fit inside: its centre runs Offset + radius inside the outline.
        const double inset = 2.0 * (config.GetOffset() + toolRadius);
        if (GetWidth() - inset < MIN_SIZE || GetHeight() - inset < MIN_SIZE) return;
    }

    auto representation = FRAME_CUT::NewClosedPolygonRep(*this, forceFilled);
    CDPoint2DArray& points = representation->Polygons.front().GetOuter().GetPoints();
    const int units = config.GetPartUnits();
    if (onLine) {
        m_oval.GetPolygon(points, approximation, units, false);
    } else {
        m_oval.GetOffsetPolygon(points, approximation, units,
                                location == CCutToolPathConfig::LOCATION_INSIDE, config.GetOffset(),
                                toolRadius, false);
        representation->Config.SetLocationType(CCutToolPathConfig::LOCATION_ON_LINE);
    }
    out.push_back(representation);
}

bool COvalCut::HitTest(const CDPoint2D& p) const
{
    return m_centreDefined && m_oval.HitTest(p);
}

void COvalCut::RebuildOutline(CDOutline& outline) const
{
    if (IsDefined()) outline.AddPrimitive(m_oval.Clone());
}

bool COvalCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "a negative offset distance");
    // An oval shrunk to nothing would only hand an empty cut to the tool paths.
    if (IsDefined() && inward && GetHeight() >= MIN_SIZE && GetWidth() >= MIN_SIZE &&
        (GetHeight() - 2.0 * distance < MIN_SIZE || GetWidth() - 2.0 * distance < MIN_SIZE)) {
        return false;
    }
    auto copy = std::make_unique<COvalCut>();
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(MakeOffsetCopyName(*this));
    copy->m_oval = m_oval;
    copy->m_centreDefined = m_centreDefined;
    copy->SetLayer(GetApplicationServices().GetCurrentLayerIndex());

    const bool unchanged =
        !IsDefined() || (inward && (GetHeight() < MIN_SIZE || GetWidth() < MIN_SIZE));
    if (!unchanged) {
        const double change = inward && distance > 0.0 ? -2.0 * distance : 2.0 * distance;
        const double width = GetWidth() + change;
        const double height = GetHeight() + change;
        copy->SetWidth(width > 0.0 ? width : 0.0);
        copy->SetHeight(height > 0.0 ? height : 0.0);
    }
    out.emplace_back(std::move(copy));
    return true;
}

void COvalCut::ConvertToLineCuts()
{
    std::vector<CDCubicSpline> splines;
    if (IsDefined()) {
        if (!IsValid()) static_cast<void>(GetOutline());
        m_oval.ToCubicSplines(splines);
    }
    FRAME_CUT::ReplaceCut(*this, FRAME_CUT::NewClosedLineCut(*this, splines, false));
}

// ---------------------------------------------------------------------------------------------
// Definition, previews and handles

bool COvalCut::AddDefiningPoint(const CDPoint2D& point)
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        SetCenter(point);
        SetHeight(0.0);
        SetWidth(0.0);
        return true;
    case STATE_TOO_SMALL: {
        const CDPoint2D oldCenter = GetCenter();
        SetHeight(std::fabs(oldCenter.GetY() - point.GetY()));
        SetWidth(std::fabs(oldCenter.GetX() - point.GetX()));
        SetCenter((oldCenter + point) * 0.5);
        return true;
    }
    default:
        assert(false && "the oval is complete");
        return false;
    }
}

bool COvalCut::RemoveLastDefiningPoint(CDPoint2D& removed)
{
    const int state = GetDefinitionState();
    assert(state != STATE_NO_CENTRE && "no point to remove");
    if (state == STATE_NO_CENTRE) return false;
    const CDPoint2D centre = GetCenter();
    if (state == STATE_TOO_SMALL) {
        removed = centre;
        SetValid(false);
        ClearCentre();
        return true;
    }
    const CDPoint2D half(GetWidth() / 2.0, GetHeight() / 2.0);
    removed = centre + half;
    SetCenter(centre - half);
    SetHeight(0.0);
    SetWidth(0.0);
    SetRotation(0.0);
    return true;
}

bool COvalCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    SetValid(false);
    FRAME_CUT::SetFromCorners(m_oval, corner1, corner2);
    m_centreDefined = true;
    return IsDefined();
}

void COvalCut::ClearDefiningPoints()
{
    SetValid(false);
    ClearCentre();
}

bool COvalCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                   const CMatrix3DSlow& view, const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return true;
    case STATE_TOO_SMALL:
        return FRAME_CUT::RubberBand(m_oval, cursor).Draw(canvas, pen, view);
    default:
        return m_oval.Draw(canvas, pen, view);
    }
}

bool COvalCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                      const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                      const CDPoint2D& corner2) const
{
    CDOval preview(m_oval);
    FRAME_CUT::SetFromCorners(preview, corner1, corner2);
    return preview.Draw(canvas, pen, view);
}

void COvalCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    assert(m_centreDefined && "handles of an oval without a centre");
    if (!m_centreDefined) {
        out.clear();
        return;
    }
    FRAME_CUT::GetCornerHandles(m_oval, IsTurned(), out);
}

void COvalCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to)
{
    assert(GetDefinitionState() != STATE_NO_CENTRE && "handles of an oval without a centre");
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    SetValid(false);
    FRAME_CUT::MoveCorner(m_oval, handle.GetIndex(), to, IsTurned());
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages COvalCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, OVAL_TAG, m_oval);
}

CResultWMessages COvalCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    reader.ReadObject(OVAL_TAG, [this](CXmlMarkup& xml) { return m_oval.LoadXML(xml); });
    markup.ResetChildPosition();

    // Files mark an oval without a centre by the marker centre; any other centre read is one.
    m_centreDefined = !IsSentinel(m_oval.GetOrigin(), UNDEFINED_CENTRE);
    if (!m_centreDefined) {
        ClearCentre();
    } else {
        LimitReadFrameSizes(result);
    }

    if (result.Succeeded()) result &= CBaseCut::ReadXML(markup);
    reader.LeaveClassElement();
    SetValid(false);
    return result;
}
