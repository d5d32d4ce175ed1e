#include "cuts/rectanglecut.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "core/utilities.h"
#include "core/xmlmarkup.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/shapecutsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"
#include "geometry/transforms.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

constexpr unsigned kDefaultNameText = 707;

// v turned by angle about the origin; an angle of exactly 0 leaves v as it is.
CDPoint2D Turn(const CDPoint2D& v, double angle)
{
    if (angle == 0.0) return v;
    const double c = std::cos(angle);
    const double s = std::sin(angle);
    return {v.GetX() * c - v.GetY() * s, v.GetX() * s + v.GetY() * c};
}

}  // namespace

// =============================================================================================
// CRectangleShapeCut

CRectangleShapeCut::~CRectangleShapeCut() = default;

void CRectangleShapeCut::SetDefaults()
{
    CDRect& rect = Rect();
    rect.SetOrigin(GetSentinel(), GetSentinel());
    rect.SetHeight(0.0);
    rect.SetWidth(0.0);
    rect.SetRotation(0.0);
    SetName(GetDefaultName());
    SetFilled(false);
}

// ---------------------------------------------------------------------------------------------
// Geometry

bool CRectangleShapeCut::IsCenterDefined() const
{
    return !IsSentinel(Rect().GetOrigin(), GetSentinel());
}

int CRectangleShapeCut::GetDefinitionState() const
{
    if (!IsCenterDefined()) return STATE_NO_CENTRE;
    return GetHeight() > MIN_SIDE || GetWidth() > MIN_SIDE ? STATE_DEFINED : STATE_TOO_SMALL;
}

void CRectangleShapeCut::SetCenter(const CDPoint2D& centre)
{
    SetValid(false);
    CDRect& rect = Rect();
    rect.SetOrigin(centre);
    if (!IsCenterDefined()) {
        rect.SetWidth(0.0);
        rect.SetHeight(0.0);
        rect.SetRotation(0.0);
    }
}

void CRectangleShapeCut::SetWidth(double width)
{
    assert((width == 0.0 || IsCenterDefined()) && "a size needs a centre");
    assert(!(width < 0.0) && "a size cannot be negative");
    SetValid(false);
    Rect().SetWidth(width > 0.0 ? width : 0.0);
}

void CRectangleShapeCut::SetHeight(double height)
{
    assert((height == 0.0 || IsCenterDefined()) && "a size needs a centre");
    assert(!(height < 0.0) && "a size cannot be negative");
    SetValid(false);
    Rect().SetHeight(height > 0.0 ? height : 0.0);
}

void CRectangleShapeCut::SetRotation(double radians)
{
    SetValid(false);
    Rect().SetRotation(NormalizeAngle(radians));
}

std::unique_ptr<CDRect> CRectangleShapeCut::RectInBox(const CDPoint2D& corner1,
                                                      const CDPoint2D& corner2) const
{
    std::unique_ptr<CDRect> rect(static_cast<CDRect*>(Rect().Clone().release()));
    rect->SetHeight(std::fabs(corner1.GetY() - corner2.GetY()));
    rect->SetWidth(std::fabs(corner1.GetX() - corner2.GetX()));
    rect->SetOrigin((corner1 + corner2) * 0.5);
    return rect;
}

void CRectangleShapeCut::ClearShape(bool resetRotation)
{
    SetValid(false);
    CDRect& rect = Rect();
    rect.SetHeight(0.0);
    rect.SetWidth(0.0);
    rect.SetOrigin(GetSentinel(), GetSentinel());
    if (resetRotation) rect.SetRotation(0.0);
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CRectangleShapeCut::GetName(bool decorated) const
{
    const std::string name = CBaseCut::GetName(false);
    if (!decorated) return name;
    return MarkEmptyName(name,
                         GetHeight() < MIN_SIDE || GetWidth() < MIN_SIDE || !IsCenterDefined());
}

bool CRectangleShapeCut::IsDefined() const
{
    return GetDefinitionState() == STATE_DEFINED;
}

void CRectangleShapeCut::RebuildOutline(CDOutline& outline) const
{
    if (IsDefined()) outline.AddPrimitive(Rect().Clone());
}

bool CRectangleShapeCut::HitTest(const CDPoint2D& p) const
{
    return Rect().HitTest(p);
}

void CRectangleShapeCut::GetRepresentations(CCutRepresentationArray& out, int approximation,
                                            bool forceFilled, bool raw) const
{
    if (!IsDefined() || GetHeight() < MIN_SIDE || GetWidth() < MIN_SIDE) return;

    const CCutToolPathConfig& config = GetToolPathConfig();
    const int location = config.GetLocationType();
    const double toolRadius = config.GetToolCutWidth() / 2.0;
    const double offset = config.GetOffset();
    const bool inside = location == CCutToolPathConfig::LOCATION_INSIDE;
    if (!raw && inside) {
        const double k = toolRadius + offset;
        if (GetWidth() - 2.0 * k < MIN_SIDE || GetHeight() - 2.0 * k < MIN_SIDE) return;
    }

    CDPoint2DArray points;
    const int units = config.GetPartUnits();
    if (raw || location == CCutToolPathConfig::LOCATION_ON_LINE) {
        Rect().GetPolygon(points, approximation, units, false);
        AppendShapePolygon(out, *this, config, points, forceFilled);
    } else {
        Rect().GetOffsetPolygon(points, approximation, units, inside, offset, toolRadius, false);
        AppendShapePolygon(out, *this, OnTheLineConfig(config), points, forceFilled);
    }
}

void CRectangleShapeCut::ConvertToLineCuts()
{
    ReplaceByLineCut(*this, IsDefined() ? &Rect() : nullptr);
}

// ---------------------------------------------------------------------------------------------
// Changes

void CRectangleShapeCut::Transform(const CMatrix3DSlow& matrix)
{
    if (GetDefinitionState() != STATE_NO_CENTRE) Rect().Rotate(matrix);
    SetValid(false);
}

void CRectangleShapeCut::Mirror(int axis, const CDPoint2D& about)
{
    if (GetDefinitionState() != STATE_NO_CENTRE) Rect().Mirror(axis, about);
    SetValid(false);
}

void CRectangleShapeCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    if (!IsDefined()) return;
    Rect().Translate(delta);
    CBaseCut::Translate(delta, forceRebuild);
}

void CRectangleShapeCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    if (!IsDefined()) return;
    CDRect& rect = Rect();
    rect.SetRotation(rect.GetRotation() + angle);
    matrix.TransformPoint(rect.GetOrigin());
    CBaseCut::Rotate(matrix, angle);
}

void CRectangleShapeCut::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    if (!IsDefined()) return;
    CDRect& rect = Rect();
    const double height = factors.GetY() * rect.GetHeight();
    const double width = factors.GetX() * rect.GetWidth();
    rect.SetHeight(height > 0.0 ? height : 0.0);
    rect.SetWidth(width > 0.0 ? width : 0.0);
    matrix.TransformPoint(rect.GetOrigin());
    CBaseCut::Scale(matrix, factors);
}

// ---------------------------------------------------------------------------------------------
// Interactive definition

bool CRectangleShapeCut::AddDefiningPoint(const CDPoint2D& point)
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        SetCenter(point);
        SetHeight(0.0);
        SetWidth(0.0);
        return true;
    case STATE_TOO_SMALL: {
        const CDPoint2D first = GetCenter();
        SetHeight(std::fabs(first.GetY() - point.GetY()));
        SetWidth(std::fabs(first.GetX() - point.GetX()));
        SetCenter((first + point) * 0.5);
        return true;
    }
    default:
        assert(false && "a defined rectangle takes no further point");
        return false;
    }
}

bool CRectangleShapeCut::RemoveLastDefiningPoint(CDPoint2D& removed)
{
    const CDPoint2D centre = GetCenter();
    switch (GetDefinitionState()) {
    case STATE_TOO_SMALL:
        removed = centre;
        SetCenter(CDPoint2D(GetSentinel(), GetSentinel()));
        break;
    case STATE_DEFINED: {
        const CDPoint2D half(GetWidth() / 2.0, GetHeight() / 2.0);
        removed = centre + half;
        SetCenter(centre - half);
        break;
    }
    default:
        assert(false && "a rectangle without a centre has no point to remove");
        return false;
    }
    SetHeight(0.0);
    SetWidth(0.0);
    SetRotation(0.0);
    return true;
}

bool CRectangleShapeCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    SetValid(false);
    CDRect& rect = Rect();
    rect.SetHeight(std::fabs(corner1.GetY() - corner2.GetY()));
    rect.SetWidth(std::fabs(corner1.GetX() - corner2.GetX()));
    rect.SetOrigin((corner1 + corner2) * 0.5);
    return IsDefined();
}

bool CRectangleShapeCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                             const CMatrix3DSlow& view,
                                             const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return true;
    case STATE_TOO_SMALL:
        return RectInBox(GetCenter(), cursor)->Draw(canvas, pen, view);
    default:
        return Rect().Draw(canvas, pen, view);
    }
}

bool CRectangleShapeCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                                const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                                const CDPoint2D& corner2) const
{
    return RectInBox(corner1, corner2)->Draw(canvas, pen, view);
}

CDAxisAlignedRect CRectangleShapeCut::GetCreationPreviewRect(const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return CDAxisAlignedRect(cursor, cursor);
    case STATE_TOO_SMALL:
        return CDAxisAlignedRect(GetCenter(), cursor);
    default:
        return Rect().GetAxisAlignedRect();
    }
}

CDAxisAlignedRect CRectangleShapeCut::GetCreationPreviewBoxRect(const CDPoint2D& corner1,
                                                                const CDPoint2D& corner2) const
{
    return RectInBox(corner1, corner2)->GetAxisAlignedRect();
}

void CRectangleShapeCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    assert(IsCenterDefined() && "a rectangle without a centre has no handles");
    out.clear();
    if (!IsCenterDefined()) return;
    const CDPoint2D v = Turn(CDPoint2D(-GetWidth() / 2.0, GetHeight() / 2.0), GetRotation());
    out.resize(2);
    out[0].SetPosition(GetCenter() + v);
    out[0].SetIndex(0);
    out[0].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_PRIMARY);
    out[1].SetPosition(GetCenter() - v);
    out[1].SetIndex(1);
    out[1].SetType(PRIMATIVE_CUT::CControlPoint::TYPE_PRIMARY);
}

void CRectangleShapeCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle,
                                          const CDPoint2D& to)
{
    assert(GetDefinitionState() != STATE_NO_CENTRE &&
           "a rectangle without a centre has no handles");
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    SetValid(false);
    assert((handle.GetIndex() == 0 || handle.GetIndex() == 1) && "a rectangle has two handles");

    CDRect& rect = Rect();
    const double rotation = rect.GetRotation();
    CDPoint2D d = Turn(to - rect.GetOrigin(), -rotation);

    // The corner opposite the dragged one stays where it is; the dragged corner may reach the
    // fixed corner's lines but not cross them.
    CDPoint2D fixed;
    if (handle.GetIndex() == 1) {
        fixed = CDPoint2D(-rect.GetWidth() / 2.0, rect.GetHeight() / 2.0);
        d = CDPoint2D(std::max(d.GetX(), fixed.GetX()), std::min(d.GetY(), fixed.GetY()));
    } else {
        fixed = CDPoint2D(rect.GetWidth() / 2.0, -rect.GetHeight() / 2.0);
        d = CDPoint2D(std::min(d.GetX(), fixed.GetX()), std::max(d.GetY(), fixed.GetY()));
    }

    const CDPoint2D shift = Turn((fixed + d) * 0.5, rotation);
    rect.SetWidth(std::fabs(fixed.GetX() - d.GetX()));
    rect.SetHeight(std::fabs(d.GetY() - fixed.GetY()));
    rect.SetOrigin(rect.GetOrigin() + shift);
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CRectangleShapeCut::ReadShapeXML(CXmlMarkup& markup, const char* className)
{
    CResultWMessages result = ReadShapeCutXML(*this, markup, className, SHAPE_ELEMENT, Rect());
    CDRect& rect = Rect();
    double width = rect.GetWidth();
    if (!LimitReadSize(result, CDRect::DATA_TAG, "Width", width)) rect.SetWidth(width);
    double height = rect.GetHeight();
    if (!LimitReadSize(result, CDRect::DATA_TAG, "Height", height)) rect.SetHeight(height);
    return result;
}

// =============================================================================================
// CRectangleCut

CRectangleCut::CRectangleCut()
{
    SetDefaults();
}

CRectangleCut::CRectangleCut(const CRectangleCut& other) : CRectangleCut()
{
    Copy(other);
}

CRectangleCut::~CRectangleCut() = default;

std::string CRectangleCut::GetDefaultName() const
{
    return GetResourceString(kDefaultNameText);
}

void CRectangleCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    const auto* rectangle = dynamic_cast<const CRectangleCut*>(&source);
    assert(rectangle != nullptr && "a rectangle copies only another rectangle");
    if (rectangle != nullptr) m_rect = rectangle->m_rect;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CRectangleCut::Clone() const
{
    return std::make_unique<CRectangleCut>(*this);
}

bool CRectangleCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "an offset distance cannot be negative");
    if (!(distance > 0.0)) distance = 0.0;
    const std::string name = MakeOffsetCopyName(*this);
    const int layer = GetApplicationServices().GetCurrentLayerIndex();

    const bool tooSmallInward = inward && (GetHeight() < MIN_SIDE || GetWidth() < MIN_SIDE);
    // A rectangle shrunk to nothing would only hand an empty cut to the tool paths.
    if (IsDefined() && inward && !tooSmallInward &&
        (GetWidth() - 2.0 * distance < MIN_SIDE || GetHeight() - 2.0 * distance < MIN_SIDE)) {
        return false;
    }
    if (!IsDefined() || tooSmallInward || inward || distance == 0.0) {
        auto copy = std::make_unique<CRectangleCut>();
        copy->SetToolPathConfig(GetToolPathConfig(), false);
        copy->SetName(name);
        copy->m_rect = m_rect;
        copy->SetLayer(layer);
        if (IsDefined() && !tooSmallInward) {
            copy->SetWidth(std::max(GetWidth() - 2.0 * distance, 0.0));
            copy->SetHeight(std::max(GetHeight() - 2.0 * distance, 0.0));
        }
        copy->SetValid(false);
        AppendOffsetCopy(out, std::move(copy));
        return true;
    }

    // Outward, the offset of a rectangle is its exact offset curve: the corners become arcs of
    // the offset distance.
    auto rounded = std::make_unique<CRoundedRectangleCut>();
    rounded->SetToolPathConfig(GetToolPathConfig(), true);
    rounded->SetName(name);
    rounded->SetLayer(layer);
    rounded->SetCenter(GetCenter());
    rounded->SetRotation(GetRotation());
    rounded->SetWidth(GetWidth() + 2.0 * distance);
    rounded->SetHeight(GetHeight() + 2.0 * distance);
    rounded->SetRounding(distance);
    AppendOffsetCopy(out, std::move(rounded));
    return true;
}

void CRectangleCut::ClearDefiningPoints()
{
    ClearShape(true);
}

CResultWMessages CRectangleCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteShapeCutXML(*this, markup, CLASS_NAME, SHAPE_ELEMENT, m_rect);
}

CResultWMessages CRectangleCut::ReadXML(CXmlMarkup& markup)
{
    return ReadShapeXML(markup, CLASS_NAME);
}
