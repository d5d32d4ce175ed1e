/*
 * Implements the shared behaviour of cuts built on one rotated rectangle, reading it through
 * GetFrameShape and changing it through EditFrame, both supplied by the derived kind. Centre,
 * sizes and rotation live in that primitive, and the definition state is worked out from them on
 * demand. During a two-click layout the centre temporarily holds the first corner, so previews
 * must check the state before they interpret it. Setters invalidate the cut before touching the
 * frame, while ClearCentre leaves that to its callers. Outlines for machining come from the
 * primitive itself, after the size and tool-fit checks.
 */
#include "cuts/framecut.h"

#include "core/utilities.h"
#include "cuts/framecutsupport.h"
#include "cuts/shapecutsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/rect.h"

#include <cassert>
#include <cmath>
#include <numbers>

// ---------------------------------------------------------------------------------------------
// Frame

const CDPoint2D& CFrameCut::GetCenter() const
{
    return GetFrameShape().GetOrigin();
}

double CFrameCut::GetWidth() const
{
    return GetFrameShape().GetWidth();
}

double CFrameCut::GetHeight() const
{
    return GetFrameShape().GetHeight();
}

double CFrameCut::GetRotation() const
{
    return GetFrameShape().GetRotation();
}

bool CFrameCut::IsCenterDefined() const
{
    return !IsSentinel(GetCenter(), GetSentinel());
}

// One side above the limit is enough here. An ellipse 10 wide and 0 high is STATE_DEFINED with the
// limit 0.04, although AreSizesLargeEnough rejects it.
int CFrameCut::GetDefinitionState() const
{
    if (!IsCenterDefined()) return STATE_NO_CENTRE;
    const double size = GetDefiningSize();
    return GetHeight() > size || GetWidth() > size ? STATE_DEFINED : STATE_TOO_SMALL;
}

void CFrameCut::SetCenter(const CDPoint2D& centre)
{
    SetValid(false);
    CDRect& frame = EditFrame();
    frame.SetOrigin(centre);
    // Tested after the store because IsCenterDefined reads the frame. Moving to the sentinel thus
    // leaves no old size or rotation behind.
    if (!IsCenterDefined()) {
        frame.SetWidth(0.0);
        frame.SetHeight(0.0);
        frame.SetRotation(0.0);
    }
}

void CFrameCut::SetWidth(double width)
{
    assert((width == 0.0 || IsCenterDefined()) && "set the centre before the size");
    assert(!(width < 0.0) && "a negative width");
    SetValid(false);
    // Written as a test for > 0 so that a NaN, which fails every comparison and passes the
    // assertion on negative values, is stored as 0 too.
    EditFrame().SetWidth(width > 0.0 ? width : 0.0);
}

void CFrameCut::SetHeight(double height)
{
    assert((height == 0.0 || IsCenterDefined()) && "set the centre before the size");
    assert(!(height < 0.0) && "a negative height");
    SetValid(false);
    EditFrame().SetHeight(height > 0.0 ? height : 0.0);
}

void CFrameCut::SetRotation(double radians)
{
    SetValid(false);
    EditFrame().SetRotation(NormalizeAngle(radians));
}

// Relies on virtual calls that the derived kind implements, so it must run from that kind's
// constructor; during this base's own construction EditFrame would still be pure virtual.
void CFrameCut::SetDefaults()
{
    ClearCentre();
    SetName(GetDefaultName());
    SetFilled(false);
}

void CFrameCut::ClearCentre()
{
    CDRect& frame = EditFrame();
    // Writes to the frame directly because the public setters would invalidate the cut.
    frame.SetOrigin(GetSentinel(), GetSentinel());
    frame.SetWidth(0.0);
    frame.SetHeight(0.0);
    frame.SetRotation(0.0);
}

const CDPrimative2D& CFrameCut::GetShape() const
{
    return GetFrameShape();
}

CDPrimative2D& CFrameCut::EditShape()
{
    return EditFrame();
}

std::optional<long> CFrameCut::QuarterTurnsOf(double rotation)
{
    constexpr double kQuarter = std::numbers::pi / 2.0;
    // Rounding finds the nearest quarter and the next line measures the distance to it. A rotation
    // of −π/2 gives −1; π/4 gives a ratio of 0.5, rounds to 1, lies about 0.785 away and gives
    // nothing.
    const double nearest = std::round(rotation / kQuarter);
    if (std::abs(rotation - nearest * kQuarter) > kAxisAlignedAngle) return std::nullopt;
    return std::lround(nearest);
}

bool CFrameCut::IsTurned() const
{
    return GetRotation() != 0.0;
}

std::unique_ptr<CDRect> CFrameCut::FrameInBox(const CDPoint2D& corner1,
                                              const CDPoint2D& corner2) const
{
    // The clone is released from its base-class pointer and owned again at once as a CDRect, a
    // valid downcast because the source is one. Working on a copy lets const previews lay out a
    // box without altering the cut.
    std::unique_ptr<CDRect> frame(static_cast<CDRect*>(GetFrameShape().Clone().release()));
    FRAME_CUT::SetFromCorners(*frame, corner1, corner2);
    return frame;
}

// ---------------------------------------------------------------------------------------------
// The cut interface

std::string CFrameCut::DescribeTooSmallSize() const
{
    return DescribeSides(GetWidth(), GetHeight());
}

bool CFrameCut::AreSizesLargeEnough() const
{
    const double defining = GetDefiningSize();
    const double least = GetMinimumSize();
    // With both ellipse limits at 0.04, a 0.04 by 0.04 frame fails because neither side exceeds
    // the defining size, while 10 by 0.04 passes.
    return (GetHeight() > defining || GetWidth() > defining) && GetHeight() >= least &&
           GetWidth() >= least;
}

void CFrameCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                   bool forceFilled, bool raw) const
{
    if (!IsWholeShape()) return;
    const double size = GetMinimumSize();

    const CCutToolPathConfig& config = GetToolPathConfig();
    const int location = config.GetLocationType();
    const double toolRadius = config.GetToolCutWidth() / 2.0;
    const double offset = config.GetOffset();
    const bool inside = location == CCutToolPathConfig::LOCATION_INSIDE;
    if (!raw && inside) {
        // The tool must fit inside: its centre runs Offset + radius inside the outline.
        const double inset = 2.0 * (offset + toolRadius);
        // With Offset 0.5 and a tool cut width of 1, the inset is 2 · (0.5 + 0.5) = 2. A frame 10
        // by 2 leaves 8 by 0, so no representation is added.
        if (GetWidth() - inset < size || GetHeight() - inset < size) return;
    }

    CDPoint2DArray points;
    const ELengthUnit units = config.GetPartUnits();
    if (raw || location == CCutToolPathConfig::LOCATION_ON_LINE) {
        GetFrameShape().GetPolygon(points, approximation, units, false);
        AppendShapePolygon(out, *this, config, points, forceFilled);
    } else {
        GetFrameShape().GetOffsetPolygon(points, approximation, units, inside, offset, toolRadius,
                                         false);
        // These points already include Offset and tool radius, hence the separate append function,
        // whose configuration must not ask for that shift again.
        AppendOffsetShapePolygon(out, *this, config, points, forceFilled);
    }
}

// ---------------------------------------------------------------------------------------------
// Placement

void CFrameCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    // The matrix and the angle must describe the same turn: the angle changes the frame's
    // direction, while the matrix carries only its centre.
    if (!IsDefined()) return;
    CDRect& frame = EditFrame();
    frame.SetRotation(frame.GetRotation() + angle);
    matrix.TransformPoint(frame.GetOrigin());
    CBaseCut::Rotate(matrix, angle);
}

void CFrameCut::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    if (!HasCentre()) return;
    CDRect& frame = EditFrame();
    // A frame turned by a quarter shows its width along the model's y axis.
    const std::optional<long> quarters = QuarterTurnsOf(frame.GetRotation());
    // Comparing the remainder with 0 also catches negative odd quarters, where it is −1. For a
    // quarter-turned frame 4 wide and 2 high, factors x = 3 and y = 1 give height 6 and width 4.
    const bool across = quarters && *quarters % 2 != 0;
    const double height = (across ? factors.GetX() : factors.GetY()) * frame.GetHeight();
    const double width = (across ? factors.GetY() : factors.GetX()) * frame.GetWidth();
    frame.SetHeight(height > 0.0 ? height : 0.0);
    frame.SetWidth(width > 0.0 ? width : 0.0);
    matrix.TransformPoint(frame.GetOrigin());
    CBaseCut::Scale(matrix, factors);
}

int CFrameCut::GetCapabilities() const
{
    // The test asks whether the optional holds a value, so an unturned frame, which yields 0
    // quarters, qualifies as well.
    return QuarterTurnsOf(GetRotation())
               ? SHAPE_CAPABILITIES | CAPABILITY_STRAIGHT_LINES | CAPABILITY_SCALE_ONE_AXIS
               : SHAPE_CAPABILITIES;
}

// ---------------------------------------------------------------------------------------------
// Definition

void CFrameCut::PlaceFirstPoint(const CDPoint2D& point)
{
    // The zero sizes that follow leave the state at STATE_TOO_SMALL, which the previews take to
    // mean that a first corner is held. The rotation is kept for the layout.
    SetCenter(point);
    SetHeight(0.0);
    SetWidth(0.0);
}

void CFrameCut::PlaceSecondPoint(const CDPoint2D& point)
{
    // Copied by value, since GetCenter returns a reference into the frame that SetCenter
    // overwrites below. Corners (2, 8) and (6, 2) give height 6, width 4 and centre (4, 5).
    const CDPoint2D firstCorner = GetCenter();
    SetHeight(std::fabs(firstCorner.GetY() - point.GetY()));
    SetWidth(std::fabs(firstCorner.GetX() - point.GetX()));
    SetCenter((firstCorner + point) * 0.5);
}

CDPoint2D CFrameCut::TakeBackSecondPoint()
{
    const CDPoint2D centre = GetCenter();
    const CDPoint2D half(GetWidth() / 2.0, GetHeight() / 2.0);
    // Continuing that example, half is (2, 3): the held corner becomes (2, 2) and the answer is
    // (6, 8). The old centre and sizes must be read before this line.
    SetCenter(centre - half);
    SetHeight(0.0);
    SetWidth(0.0);
    SetRotation(0.0);
    return centre + half;
}

void CFrameCut::ForgetCentre()
{
    SetValid(false);
    ClearCentre();
}

bool CFrameCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    SetValid(false);
    // The new box stays in the frame even when it is too small; the returned value is what tells
    // the caller so.
    FRAME_CUT::SetFromCorners(EditFrame(), corner1, corner2);
    return IsDefined();
}

void CFrameCut::ClearDefiningPoints()
{
    SetValid(false);
    ClearCentre();
}

// ---------------------------------------------------------------------------------------------
// Previews and handles

bool CFrameCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                    const CMatrix3DSlow& view, const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    // Nothing to draw yet counts as success.
    case STATE_NO_CENTRE:
        return true;
    case STATE_TOO_SMALL:
        return FrameInBox(GetCenter(), cursor)->Draw(canvas, pen, view);
    default:
        return GetFrameShape().Draw(canvas, pen, view);
    }
}

bool CFrameCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                       const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                       const CDPoint2D& corner2) const
{
    return FrameInBox(corner1, corner2)->Draw(canvas, pen, view);
}

CDAxisAlignedRect CFrameCut::GetCreationPreviewRect(const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return CDAxisAlignedRect(cursor, 0.0, 0.0);
    case STATE_TOO_SMALL:
        return CDAxisAlignedRect(GetCenter(), cursor);
    default:
        return GetFrameShape().GetAxisAlignedRect();
    }
}

CDAxisAlignedRect CFrameCut::GetCreationPreviewBoxRect(const CDPoint2D& corner1,
                                                       const CDPoint2D& corner2) const
{
    return FrameInBox(corner1, corner2)->GetAxisAlignedRect();
}

void CFrameCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    assert(IsCenterDefined() && "handles of a cut without a centre");
    if (!IsCenterDefined()) {
        // Emptied so that the caller does not keep handles from an earlier call when assertions
        // are off.
        out.clear();
        return;
    }
    FRAME_CUT::GetCornerHandles(GetFrameShape(), IsTurned(), out);
}

void CFrameCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to)
{
    assert(GetDefinitionState() != STATE_NO_CENTRE && "handles of a cut without a centre");
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    SetValid(false);
    // Uses the same IsTurned answer as GetControlPoints, so a drag interprets the corner the way
    // its handle was placed.
    FRAME_CUT::MoveCorner(EditFrame(), handle.GetIndex(), to, IsTurned());
}

void CFrameCut::CheckReadFrame(CResultWMessages& result)
{
    if (!IsCenterDefined()) {
        // The rotation is the one thing a frame without a centre keeps (it may be set before the
        // centre, and the rounded rectangle keeps it when its layout is cleared): the next layout
        // takes it, so the frame read must hold it as the one saved did. Such a frame is saved
        // without sizes; one with sizes at the marker was not, and keeps nothing.
        const CDRect& frame = GetFrameShape();
        // Sizes and rotation are taken before ClearCentre, which zeroes them through the same
        // frame this reference points to.
        const bool saved = frame.GetWidth() == 0.0 && frame.GetHeight() == 0.0;
        const double rotation = frame.GetRotation();
        ClearCentre();
        if (saved) EditFrame().SetRotation(rotation);
        return;
    }
    CDRect& frame = EditFrame();
    double width = frame.GetWidth();
    double height = frame.GetHeight();
    // A false answer means the local width was corrected and must be written back. A width of −3
    // is stored as 0 with a warning, while 5 leaves the frame untouched.
    if (!LimitReadSize(result, CDRect::DATA_TAG, CDRect::WIDTH_TAG, width)) frame.SetWidth(width);
    if (!LimitReadSize(result, CDRect::DATA_TAG, CDRect::HEIGHT_TAG, height))
        frame.SetHeight(height);
}
