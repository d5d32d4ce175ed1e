// CFrameCut: the base of the shape cuts whose geometry is one rotated frame (a CDRect or a kind of
// it: the oval, the ellipse and the parallel lines). It moves, turns, mirrors and scales that
// frame for every such kind, so the kinds hold only their own shape rules.
//
// Contract:
// - Transform and Mirror act once a centre is given; Translate, Rotate and Scale only on a
//   defined cut, and then run the base cut's step. Rotate adds the angle to the frame's rotation
//   and turns its centre; Scale multiplies the sides along the frame's own axes (never below 0)
//   and moves the centre by the matrix.
// - The creation previews' boxes are the frame's: the cursor's point before a centre is given,
//   the box of the centre and the cursor while the first corner is held, then the frame's own.
// - Lengths in the part's length unit, y up; angles in radians, counter-clockwise.
#pragma once

#include "core/result.h"
#include "cuts/primativecut.h"
#include "geometry/axisalignedrect.h"

class CDRect;

class CFrameCut : public CPrimativeCut, public CRotatableCut
{
  public:
    // The kind's definition state (CPrimativeCut's STATE_ values).
    [[nodiscard]] virtual int GetDefinitionState() const = 0;

    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(int axis, const CDPoint2D& about) override;
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;

    [[nodiscard]] CDAxisAlignedRect GetCreationPreviewRect(const CDPoint2D& cursor) const override;
    [[nodiscard]] CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const override;

  protected:
    CFrameCut() = default;

    // The kind's frame (its shape primitive).
    [[nodiscard]] virtual const CDRect& GetFrameShape() const = 0;
    [[nodiscard]] virtual CDRect& EditFrame() = 0;

    // A negative (or not-a-number) width or height read from a file becomes 0 with the warning
    // "Invalid value: CDRectData <field>".
    void LimitReadFrameSizes(CResultWMessages& result);
};
