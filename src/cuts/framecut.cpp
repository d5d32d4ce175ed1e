#include "cuts/framecut.h"

#include "cuts/framecutsupport.h"
#include "cuts/shapecutsupport.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/rect.h"

void CFrameCut::Transform(const CMatrix3DSlow& matrix)
{
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    EditFrame().Rotate(matrix);
    SetValid(false);
}

void CFrameCut::Mirror(int axis, const CDPoint2D& about)
{
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    EditFrame().Mirror(axis, about);
    SetValid(false);
}

void CFrameCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    if (!IsDefined()) return;
    EditFrame().Translate(delta);
    CBaseCut::Translate(delta, forceRebuild);
}

void CFrameCut::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    if (!IsDefined()) return;
    CDRect& frame = EditFrame();
    frame.SetRotation(frame.GetRotation() + angle);
    matrix.TransformPoint(frame.GetOrigin());
    CBaseCut::Rotate(matrix, angle);
}

void CFrameCut::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    if (!IsDefined()) return;
    CDRect& frame = EditFrame();
    const double height = factors.GetY() * frame.GetHeight();
    const double width = factors.GetX() * frame.GetWidth();
    frame.SetHeight(height > 0.0 ? height : 0.0);
    frame.SetWidth(width > 0.0 ? width : 0.0);
    matrix.TransformPoint(frame.GetOrigin());
    CBaseCut::Scale(matrix, factors);
}

CDAxisAlignedRect CFrameCut::GetCreationPreviewRect(const CDPoint2D& cursor) const
{
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        return CDAxisAlignedRect(cursor, 0.0, 0.0);
    case STATE_TOO_SMALL:
        return CDAxisAlignedRect(GetFrameShape().GetOrigin(), cursor);
    default:
        return GetFrameShape().GetAxisAlignedRect();
    }
}

CDAxisAlignedRect CFrameCut::GetCreationPreviewBoxRect(const CDPoint2D& corner1,
                                                       const CDPoint2D& corner2) const
{
    CDRect preview(GetFrameShape());
    FRAME_CUT::SetFromCorners(preview, corner1, corner2);
    return preview.GetAxisAlignedRect();
}

void CFrameCut::LimitReadFrameSizes(CResultWMessages& result)
{
    CDRect& frame = EditFrame();
    double width = frame.GetWidth();
    double height = frame.GetHeight();
    if (!LimitReadSize(result, CDRect::DATA_TAG, "Width", width)) frame.SetWidth(width);
    if (!LimitReadSize(result, CDRect::DATA_TAG, "Height", height)) frame.SetHeight(height);
}
