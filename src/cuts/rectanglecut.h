// The rectangle family of shape cuts: CRectangleShapeCut, the behaviour the rectangle and the
// rounded rectangle (cuts/roundedrectanglecut.h) share — a rotatable rectangle given by its
// centre, width, height and rotation, held in a CDRect or a shape derived from it — and
// CRectangleCut, the plain rectangle with sharp corners.
//
// Contract:
// - Lengths in the part's length unit, y up; the rotation in radians, counter-clockwise about
//   the centre. Width and height are never negative. The centre is undefined while it lies
//   within SENTINEL_TOLERANCE of the kind's sentinel point (both coordinates equal to
//   GetSentinel()); setting it there also sets width, height and rotation to 0.
// - Definition states: STATE_NO_CENTRE while the centre is undefined; STATE_DEFINED once either
//   side exceeds MIN_SIDE (a 5 by 0.02 rectangle is defined); STATE_TOO_SMALL otherwise. Only
//   rectangles whose sides both reach MIN_SIDE yield representations, and a side below MIN_SIDE
//   marks the decorated name empty.
// - Representations: one closed polygon, counter-clockwise. On the line (or raw) the shape's
//   outline; inside or outside the outline offset by half the tool cut width plus the
//   configuration's Offset, carrying the location type on the line. Inside, nothing is handed
//   out when a side shrinks below MIN_SIDE.
// - Handles: two opposite corners of the rectangle (without rounding), TL and BR unrotated;
//   dragging one keeps the other fixed.
// Editors are not part of the cut: the user interface opens the kind's editor by class name and
// chooses its cursors.
#pragma once

#include "cuts/primativecut.h"
#include "geometry/rect.h"

#include <memory>
#include <string>
#include <vector>

class CRectangleShapeCut : public CPrimativeCut, public CRotatableCut
{
  public:
    // The element that holds the primitive inside the cut's data element.
    static constexpr const char* SHAPE_ELEMENT = "Rectangle";
    // Sides above this make the shape defined; both sides must reach it to be machined.
    static constexpr double MIN_SIDE = 0.04;

    CRectangleShapeCut(const CRectangleShapeCut&) = delete;
    CRectangleShapeCut& operator=(const CRectangleShapeCut&) = delete;
    ~CRectangleShapeCut() override;

    // --- geometry -----------------------------------------------------------------------------
    [[nodiscard]] const CDPoint2D& GetCenter() const { return Rect().GetOrigin(); }
    [[nodiscard]] double GetWidth() const { return Rect().GetWidth(); }
    [[nodiscard]] double GetHeight() const { return Rect().GetHeight(); }
    [[nodiscard]] double GetRotation() const override { return Rect().GetRotation(); }
    [[nodiscard]] int GetDefinitionState() const;
    // Invalidates and stores the centre; the undefined centre also zeroes width, height and
    // rotation.
    void SetCenter(const CDPoint2D& centre);
    // Invalidate and store the size (not above 0: 0). A size without a centre, or a negative
    // one, is a programming error.
    void SetWidth(double width);
    void SetHeight(double height);
    // Invalidates and stores the angle folded into [−π, π].
    void SetRotation(double radians);

    // --- the cut interface --------------------------------------------------------------------
    // With decorated, the name is marked empty while either side is below MIN_SIDE or the
    // centre is undefined.
    [[nodiscard]] std::string GetName(bool decorated) const override;
    [[nodiscard]] bool IsDefined() const override;

    // See the contract.
    void GetRepresentations(CCutRepresentationArray& out, int approximation, bool forceFilled,
                            bool raw) const override;
    // The primitive's hit test, whatever the state.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // A closed line cut of the shape's splines, filled as this cut (an empty line cut when not
    // defined), takes this cut's place in its container.
    void ConvertToLineCuts() override;

    // Unless no centre is given: Transform places the shape rigidly through the matrix (sizes
    // kept) and Mirror mirrors it; both invalidate.
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(int axis, const CDPoint2D& about) override;
    // Only when defined: moves the centre, then the base step.
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;
    // Only when defined: the rotation grows by angle and the centre goes through the matrix;
    // then the base step.
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    // Only when defined: width and height are multiplied by the factors along the shape's own
    // axes (not above 0: 0) and the centre goes through the matrix; then the base step.
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;

    // --- interactive definition ---------------------------------------------------------------
    // The first click is one corner (held as the centre), the second the opposite corner.
    bool AddDefiningPoint(const CDPoint2D& point) override;
    // Undoes one click: back to no centre, or back to the first corner (taken as the
    // unrotated lower-left corner), answering the upper-right corner; sizes and rotation 0.
    bool RemoveLastDefiningPoint(CDPoint2D& removed) override;
    // The axis-parallel box of the corners; the rotation stays.
    bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) override;
    // Without a centre nothing; defined the shape; otherwise the box from the first corner to
    // the cursor.
    bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                             const CDPoint2D& cursor) const override;
    // The shape SetTwoDefiningPoints makes, turned by the current rotation.
    bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    [[nodiscard]] CDAxisAlignedRect GetCreationPreviewRect(const CDPoint2D& cursor) const override;
    [[nodiscard]] CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    // Handle 0 at centre + v, handle 1 at centre − v, v = (−width/2, height/2) turned by the
    // rotation; both primary.
    void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const override;
    // Drags one corner with the opposite one fixed; the dragged corner stops at the fixed
    // corner's lines.
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override;

  protected:
    CRectangleShapeCut() = default;

    // The kind's primitive and undefined-centre coordinate.
    [[nodiscard]] virtual CDRect& Rect() = 0;
    [[nodiscard]] virtual const CDRect& Rect() const = 0;
    [[nodiscard]] virtual double GetSentinel() const = 0;

    // A new shape: undefined centre, sizes and rotation 0, the default name, not filled. The
    // kinds call it once their primitive is constructed.
    void SetDefaults();
    // Back to no centre with sizes 0; the rotation too with resetRotation.
    void ClearShape(bool resetRotation);
    // Reads the kind's element (see cuts/shapecutsupport.h) into the primitive, then keeps the
    // sizes read within their limits.
    [[nodiscard]] CResultWMessages ReadShapeXML(CXmlMarkup& markup, const char* className);

    // One clone of the primitive when defined.
    void RebuildOutline(CDOutline& outline) const override;

  private:
    [[nodiscard]] bool IsCenterDefined() const;
    // A copy of the primitive laid out in the axis-parallel box of the two corners.
    [[nodiscard]] std::unique_ptr<CDRect> RectInBox(const CDPoint2D& corner1,
                                                    const CDPoint2D& corner2) const;
};

class CRectangleCut : public CRectangleShapeCut
{
  public:
    static constexpr const char* CLASS_NAME = "CRectangleCut";
    static constexpr double SENTINEL = 9999834.0;
    // The string naming the help page, "rectangle_cut.htm".
    static constexpr int HELP_TOPIC_ID = 375;

    // Undefined centre, sizes and rotation 0, named "Rectangle", not filled.
    CRectangleCut();
    // As a new rectangle, then Copy(other).
    CRectangleCut(const CRectangleCut& other);
    ~CRectangleCut() override;

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Rectangle".
    [[nodiscard]] std::string GetDefaultName() const override;
    // Copies another rectangle's centre, sizes and rotation, then the base part; another kind is
    // a programming error and only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    // One copy, named with the offset name and placed on the current layer.
    // Inward (or by 0): a rectangle shrunk by 2 · distance in each size, with the configuration;
    // an undefined rectangle, or one inward with a side below MIN_SIDE, is copied unchanged; an
    // inward offset that leaves a side below MIN_SIDE appends nothing and answers false. Outward:
    // the exact offset curve, a rounded rectangle grown by 2 · distance with rounding distance,
    // whose configuration has its holding tabs cleared.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Centre undefined, sizes and rotation 0.
    void ClearDefiningPoints() override;
    [[nodiscard]] int GetHelpTopicId() const override { return HELP_TOPIC_ID; }

    // "NewCut" (Class "CRectangleCut") holding "CRectangleCutData" (Version 1) with "Rectangle"
    // (the primitive's "CDRectData") and the base cut's element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CRectangleCutData" among the current element's children (the caller has found
    // "NewCut"); a missing data element or "Rectangle" is an error without a message, and then
    // the base part is not read. Negative sizes become 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  protected:
    [[nodiscard]] CDRect& Rect() override { return m_rect; }
    [[nodiscard]] const CDRect& Rect() const override { return m_rect; }
    [[nodiscard]] double GetSentinel() const override { return SENTINEL; }

  private:
    CDRect m_rect;
};
