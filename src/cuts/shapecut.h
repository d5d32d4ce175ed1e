// CShapeCut: the base of the shape cuts held in one geometry primitive — the circle, the regular
// polygon and the frame kinds of cuts/framecut.h. What only forwards to the primitive is answered
// here once for every kind, and the click-by-click definition runs here, so that every kind takes
// and gives back clicks by the same rules; a kind supplies only its own steps.
//
// Contract:
// - IsDefined is STATE_DEFINED of the kind's GetDefinitionState. Only a defined shape has an
//   outline (one clone of the primitive) and conversion geometry.
// - A shape with a centre whose sizes the kind does not take for a whole shape (the kind's
//   AreSizesLargeEnough) is too small to be one (IsTooSmallToBeShape): this one rule decides both
//   that it gives no representations and that its decorated name is marked empty, so that what
//   the Cut List marks and what the tool-path generator leaves out never differ. Its tool-path
//   representation says so with its sizes (DescribeTooSmallSize).
// - Transform and Mirror act on the primitive once a centre is given and then invalidate the cut;
//   Translate acts once a centre is given (a shape too small to be defined moves along) and then
//   runs the base cut's step.
// - Clicks: the first click places the first defining point (STATE_NO_CENTRE), the second
//   completes the shape (STATE_TOO_SMALL); a click on a defined shape is refused with false, as is
//   taking a click back from a shape without a centre — the editor may send either, so neither is
//   a programming error. Taking back the completing click answers the kind's second point and
//   leaves the first point as the centre; taking back the first answers the centre and forgets it.
// - ConvertToLineCuts puts a closed line cut of the primitive's splines (an empty line cut when
//   the shape is not defined) in the cut's place (ReplaceByLineCut, cuts/shapecutsupport.h).
#pragma once

#include "cuts/primativecut.h"

#include <string>

class CDPrimative2D;

class CShapeCut : public CPrimativeCut
{
  public:
    // The centre as stored (the kind's sentinel while no centre is given).
    [[nodiscard]] virtual const CDPoint2D& GetCenter() const = 0;

    [[nodiscard]] bool IsDefined() const override;
    // A centre is given, and the kind's sizes are too small for a whole shape (see the contract).
    [[nodiscard]] bool IsTooSmallToBeShape() const final;
    // With decorated, the name followed by " (Empty)" unless the shape is whole (IsWholeShape).
    [[nodiscard]] std::string GetName(bool decorated) const final;
    // The primitive's box once a centre is given.
    [[nodiscard]] CDAxisAlignedRect GetPlaceRect() const override;
    // The primitive's own hit test, whatever the state.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    void ConvertToLineCuts() override;
    // The base cut's answer and the primitive's.
    [[nodiscard]] bool IsWithinFileLimits() const override;

    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;

    bool AddDefiningPoint(const CDPoint2D& point) final;
    bool RemoveLastDefiningPoint(CDPoint2D& removed) final;

  protected:
    CShapeCut() = default;

    // Whether the kind's sizes make a whole shape, one that gives representations and is named
    // without the empty mark (the centre aside).
    [[nodiscard]] virtual bool AreSizesLargeEnough() const = 0;
    // A centre and sizes that make a whole shape: the one state that gives representations.
    [[nodiscard]] bool IsWholeShape() const { return HasCentre() && AreSizesLargeEnough(); }
    // The sizes of a too small shape as its message names them, in the part's length unit
    // (CUnits::FormatLength): a round kind's radius, a frame's width and height.
    [[nodiscard]] std::string DescribeRadius(double radius) const;
    [[nodiscard]] std::string DescribeSides(double width, double height) const;

    // The kind's primitive.
    [[nodiscard]] virtual const CDPrimative2D& GetShape() const = 0;
    [[nodiscard]] virtual CDPrimative2D& EditShape() = 0;

    // The kind's steps of the click-by-click definition, each called only in its state: the first
    // click (no centre yet), the completing click (the first point is the centre), taking the
    // completing click back (answers the point taken back) and forgetting the centre.
    virtual void PlaceFirstPoint(const CDPoint2D& point) = 0;
    virtual void PlaceSecondPoint(const CDPoint2D& point) = 0;
    [[nodiscard]] virtual CDPoint2D TakeBackSecondPoint() = 0;
    virtual void ForgetCentre() = 0;

    // One clone of the primitive when defined.
    void RebuildOutline(CDOutline& outline) const override;
};
