// CFrameCut: the base of the shape cuts whose geometry is one rotated frame (a CDRect or a kind of
// it: the rectangle, the rounded rectangle, the oval, the ellipse and the parallel lines). It
// holds, once for every such kind, the frame's setters and definition state, the two-corner
// layout and its clicks, the previews, the corner handles and the placement edits; the kinds
// give their sizes and their own shape rules.
//
// Contract:
// - Lengths in the part's length unit, y up; the rotation in radians, counter-clockwise about the
//   centre. Width and height are never negative.
// - The centre is undefined while it lies within SENTINEL_TOLERANCE of the kind's sentinel point
//   (GetSentinel in both coordinates); setting it there also sets the sizes and the rotation to
//   0. A kind may hold the centre's state itself (the oval does).
// - Definition state (never stored): STATE_NO_CENTRE without a centre, STATE_DEFINED once a side
//   exceeds GetDefiningSize, STATE_TOO_SMALL otherwise. A whole shape (CShapeCut) is defined and
//   has both sides at least GetMinimumSize: only it has representations and a decorated name
//   without the empty mark; inward offsets too need both sides at least GetMinimumSize. A frame
//   with a centre that is not whole is too small to be a shape, and its tool-path
//   representation says so with its width and height. Thresholds are plain numbers in the
//   part's unit.
// - Clicks: the first corner is held as the centre; the opposite corner lays the frame out in the
//   box of the two. Taking the second corner back answers the upper-right corner and leaves the
//   lower-left one as the first corner (the rotation and which corner came first are not kept).
// - SetTwoDefiningPoints lays the frame out in the box of the two corners, the rotation kept;
//   ClearDefiningPoints forgets the centre, the sizes and the rotation.
// - Transform, Mirror, Translate and Scale act once a centre is given (a frame too small to be
//   defined keeps its place and sizes through them); Rotate only on a defined cut. Translate,
//   Rotate and Scale then run the base cut's step. Rotate adds the angle to the frame's rotation
//   and turns its centre; Scale multiplies the sides along the frame's own axes (never below 0)
//   and moves the centre by the matrix. The factors are the model's x and y: a frame turned by
//   a quarter (or three) takes the x factor on its height and the y factor on its width.
// - Capabilities: the shapes' set, and stretching along one axis (both one-axis bits) while the
//   frame's sides lie along the model's axes (its rotation within kAxisAlignedAngle of a
//   multiple of a quarter turn): stretched that way a frame stays a frame of its kind.
// - Previews draw a copy of the frame's shape: the box of the first corner and the cursor while
//   the first corner is held, the box of the two corners for the layout. Their boxes are the
//   frame's: the cursor's point before a centre is given, then the copy's or the frame's own.
// - Handles: the frame's top-left (index 0) and bottom-right (index 1) corners before the turn;
//   dragging one holds the other. The kind decides how small a rotation the handles ignore.
#pragma once

#include "core/result.h"
#include "cuts/shapecut.h"
#include "geometry/axisalignedrect.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CDRect;

class CFrameCut : public CShapeCut, public CRotatableCut
{
  public:
    // A rotation this near a multiple of a quarter turn leaves the sides along the axes
    // (radians).
    static constexpr double kAxisAlignedAngle = 1e-9;

    // --- frame --------------------------------------------------------------------------------
    [[nodiscard]] const CDPoint2D& GetCenter() const override;
    [[nodiscard]] double GetWidth() const;
    [[nodiscard]] double GetHeight() const;
    [[nodiscard]] double GetRotation() const override;
    // Whether a centre has been given (see the contract).
    [[nodiscard]] virtual bool IsCenterDefined() const;
    [[nodiscard]] int GetDefinitionState() const override;

    // Each invalidates the cut first.
    // Stores the centre; the undefined centre also sets the sizes and the rotation to 0.
    virtual void SetCenter(const CDPoint2D& centre);
    // A value that is not > 0 is stored as 0 (a negative value is a programming error); a
    // non-zero size without a centre is a programming error (set the centre first).
    void SetWidth(double width);
    void SetHeight(double height);
    // Stores the angle folded into [−π, π] (NormalizeAngle).
    void SetRotation(double radians);

    // --- the cut interface --------------------------------------------------------------------
    // "it is <width> wide and <height> high".
    [[nodiscard]] std::string DescribeTooSmallSize() const override;
    // One closed polygon representation; nothing when the cut is not a whole shape, or (inside,
    // not raw) the tool does not fit: a side minus 2 (Offset + tool radius) below
    // GetMinimumSize. Raw or on the line: the shape's outline. Inside or outside:
    // the shape's offset outline at Offset + tool radius, the representation's configuration
    // then saying on the line.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;

    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;
    // See the contract.
    [[nodiscard]] int GetCapabilities() const override;

    // --- definition, previews and handles -----------------------------------------------------
    bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) override;
    void ClearDefiningPoints() override;
    bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                             const CDPoint2D& cursor) const override;
    bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    [[nodiscard]] CDAxisAlignedRect GetCreationPreviewRect(const CDPoint2D& cursor) const override;
    [[nodiscard]] CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    // The two corner handles; the centre must be given.
    void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const override;
    // Drags a corner handle with the opposite corner held; nothing without a centre.
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override;

  protected:
    CFrameCut() = default;

    // The kind's frame (its shape primitive).
    [[nodiscard]] virtual const CDRect& GetFrameShape() const = 0;
    [[nodiscard]] virtual CDRect& EditFrame() = 0;
    // Both coordinates of the kind's undefined centre.
    [[nodiscard]] virtual double GetSentinel() const = 0;
    // A side above this defines the cut.
    [[nodiscard]] virtual double GetDefiningSize() const = 0;
    // Both sides at least this: the cut is machined and named without the empty mark.
    [[nodiscard]] virtual double GetMinimumSize() const = 0;
    // A side above GetDefiningSize and both at least GetMinimumSize.
    [[nodiscard]] bool AreSizesLargeEnough() const final;
    // Whether handle offsets are turned by the rotation: any rotation but exactly 0.
    [[nodiscard]] virtual bool IsTurned() const;
    // The whole number of quarter turns a rotation makes when it lies within kAxisAlignedAngle
    // of one; nothing for any other rotation.
    [[nodiscard]] static std::optional<long> QuarterTurnsOf(double rotation);

    // A new cut: the undefined centre, sizes and rotation 0, the default name, not filled. The
    // kinds call it once their primitive is constructed.
    void SetDefaults();
    // The undefined centre, sizes and rotation 0; the cut is not invalidated.
    virtual void ClearCentre();
    // A copy of the frame's shape laid out in the box of the two corners, the rotation kept.
    [[nodiscard]] std::unique_ptr<CDRect> FrameInBox(const CDPoint2D& corner1,
                                                     const CDPoint2D& corner2) const;
    // Keeps a frame read from a file within the contract: without a centre it becomes the
    // undefined frame (ClearCentre), with the rotation read when its sizes are 0 (as such a frame
    // is saved); otherwise a negative (or not-a-number) width or height becomes 0 with the
    // warning "Invalid value: CDRectData <field>".
    void CheckReadFrame(CResultWMessages& result);

  private:
    [[nodiscard]] const CDPrimative2D& GetShape() const final;
    [[nodiscard]] CDPrimative2D& EditShape() final;

    void PlaceFirstPoint(const CDPoint2D& point) final;
    void PlaceSecondPoint(const CDPoint2D& point) final;
    [[nodiscard]] CDPoint2D TakeBackSecondPoint() final;
    void ForgetCentre() final;
};
