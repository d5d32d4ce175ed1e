// CPrimativeCut: the base of the shape cuts (circle, rectangle, rounded rectangle, regular
// polygon, oval, parallel lines, ellipse) — cuts defined by one geometric primitive that the user
// lays out with the mouse and then reshapes by dragging handles. It adds the operations the shape
// editors drive: definition click by click or by a dragged box, the rubber-band previews and the
// handles. PRIMATIVE_CUT::CControlPoint is the handle record those operations exchange with the
// editors (its pictures belong to the user interface); CRotatableCut is the second interface of
// the shapes that carry a rotation.
//
// Conventions every shape kind follows (each kind gives its own values):
// - The centre is undefined while it lies within SENTINEL_TOLERANCE of the kind's sentinel point
//   (both coordinates equal to a kind-specific value far outside any part); setting the centre
//   to the sentinel also sets the sizes to 0.
// - Definition state, computed on demand and never stored: STATE_NO_CENTRE, STATE_TOO_SMALL
//   (size at or below the kind's threshold, a plain number in the part's length unit),
//   STATE_DEFINED. IsDefined is STATE_DEFINED. Undefined cuts produce no outline, no
//   representations and no conversion geometry. A shape too small to be defined still has its
//   centre, sizes and place (GetPlaceRect): it is moved and scaled as a defined one.
// - A new shape has the sentinel centre, zero sizes, the kind's default name and is not filled.
// - The fixed answers below (capabilities, location types, filling) hold unless a kind says
//   otherwise.
// Coordinates in the part's length unit, y up; screen positions in device pixels, y down.
#pragma once

#include "core/canvas.h"
#include "cuts/basecut.h"
#include "geometry/axisalignedrect.h"
#include "geometry/point2d.h"

#include <vector>

class CMatrix3DSlow;

namespace PRIMATIVE_CUT {

// A rectangle of device pixels: left and top inside, right and bottom just outside.
struct CScreenRect
{
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
    friend bool operator==(const CScreenRect&, const CScreenRect&) = default;
};

// One handle of a shape: which defining point it stands for, where it is in part coordinates
// and on the screen, its kind and whether it is selected.
class CControlPoint
{
  public:
    // Handle kinds; each has its own picture.
    static constexpr int TYPE_PRIMARY = 1;
    static constexpr int TYPE_SECONDARY = 2;
    // The side of the square hit area: the large size on screens more than
    // LARGE_SCREEN_HEIGHT pixels high, the small one otherwise.
    static constexpr int HIT_SIZE_LARGE = 8;
    static constexpr int HIT_SIZE_SMALL = 6;
    static constexpr int LARGE_SCREEN_HEIGHT = 600;

    // The hit size for a screen of that height.
    [[nodiscard]] static int HitSizeForScreenHeight(int screenHeight);

    // Empty screen rectangle, position (0, 0), index 0, TYPE_PRIMARY, not selected.
    CControlPoint() = default;

    [[nodiscard]] const CDPoint2D& GetPosition() const { return m_position; }
    void SetPosition(const CDPoint2D& position) { m_position = position; }
    // The defining point of the shape the handle stands for (kind-specific; the circle uses 0
    // for the centre and 1 for the radius point).
    [[nodiscard]] int GetIndex() const { return m_index; }
    void SetIndex(int index) { m_index = index; }

    // TYPE_PRIMARY or TYPE_SECONDARY (another value is a programming error and counts as
    // TYPE_PRIMARY); also unselects the handle.
    void SetType(int type);
    [[nodiscard]] int GetType() const { return m_type & ~SELECTED; }
    [[nodiscard]] bool IsSelected() const { return (m_type & SELECTED) != 0; }
    void SetSelected(bool selected);

    // The hit square of side hitSize around the screen point p: left = p.x - hitSize/2, top =
    // p.y - hitSize/2 (integer halves), right = left + hitSize, bottom = top + hitSize.
    void SetScreenPosition(CCanvasPoint p, int hitSize);
    [[nodiscard]] const CScreenRect& GetScreenRect() const { return m_screenRect; }
    // Whether p lies in the hit square (left and top inclusive, right and bottom exclusive).
    [[nodiscard]] bool HitTest(CCanvasPoint p) const;

  private:
    static constexpr int SELECTED = 0x10;

    CScreenRect m_screenRect;
    CDPoint2D m_position;
    int m_index = 0;
    int m_type = TYPE_PRIMARY;
};

}  // namespace PRIMATIVE_CUT

class CPrimativeCut : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CPrimativeCut";

    // Definition states.
    static constexpr int STATE_NO_CENTRE = 0;
    static constexpr int STATE_TOO_SMALL = 1;
    static constexpr int STATE_DEFINED = 2;
    // A centre this close to the kind's sentinel point counts as undefined.
    static constexpr double SENTINEL_TOLERANCE = 0.001;
    // What the shape kinds answer unless a kind says otherwise.
    static constexpr int SHAPE_CAPABILITIES = CAPABILITY_MOVE_AND_SIZE | CAPABILITY_SCALE_UNIFORM |
                                              CAPABILITY_MOVE_POINTS | CAPABILITY_ROTATE |
                                              CAPABILITY_DIRECT_REPAINT;

    // Whether centre lies within SENTINEL_TOLERANCE of the point (sentinel, sentinel).
    [[nodiscard]] static bool IsSentinel(const CDPoint2D& centre, double sentinel);

    // SHAPE_CAPABILITIES.
    [[nodiscard]] int GetCapabilities() const override;
    // On the line, inside and outside.
    [[nodiscard]] int GetAllowedLocationTypes() const override;
    // True.
    [[nodiscard]] bool CanBeFilled() const override;

    // --- definition ---------------------------------------------------------------------------
    // STATE_NO_CENTRE, STATE_TOO_SMALL or STATE_DEFINED, by the kind's sizes.
    [[nodiscard]] virtual int GetDefinitionState() const = 0;
    // Whether a centre is given: the shape is defined or too small to be (STATE_TOO_SMALL keeps
    // the centre and the sizes it was given).
    [[nodiscard]] bool HasCentre() const { return GetDefinitionState() != STATE_NO_CENTRE; }
    // The box of the shape while it has a centre, also while it is too small to have an outline
    // (whose box is unset then); unset without a centre.
    [[nodiscard]] virtual CDAxisAlignedRect GetPlaceRect() const = 0;
    // The next click of a click-by-click definition: the first defining point (normally the
    // centre) in STATE_NO_CENTRE, the point that completes the shape in STATE_TOO_SMALL; refused
    // (false) once the shape is defined.
    virtual bool AddDefiningPoint(const CDPoint2D& point) = 0;
    // Undoes AddDefiningPoint: the point removed, one state back; false in STATE_NO_CENTRE.
    virtual bool RemoveLastDefiningPoint(CDPoint2D& removed) = 0;
    // Lays the shape out in the box spanned by the two corners, invalidates the cut and answers
    // IsDefined.
    virtual bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) = 0;
    // Back to STATE_NO_CENTRE (undefined centre, sizes 0); invalidates the cut.
    virtual void ClearDefiningPoints() = 0;

    // --- previews -----------------------------------------------------------------------------
    // Rubber band of a click-by-click definition: nothing in STATE_NO_CENTRE, the shape itself
    // when defined, and in STATE_TOO_SMALL a kind-specific shape between the first defining point
    // and the cursor.
    virtual bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                     const CMatrix3DSlow& view, const CDPoint2D& cursor) const = 0;
    // The shape SetTwoDefiningPoints would make from the corners, drawn from a temporary copy;
    // the cut is not changed.
    virtual bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                        const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                        const CDPoint2D& corner2) const = 0;
    // The boxes of what the two previews draw (a box of size 0 at the cursor in
    // STATE_NO_CENTRE), which the editor repaints.
    [[nodiscard]] virtual CDAxisAlignedRect
    GetCreationPreviewRect(const CDPoint2D& cursor) const = 0;
    [[nodiscard]] virtual CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const = 0;

    // --- handles ------------------------------------------------------------------------------
    // Replaces out by one handle per draggable defining point (position, index, type); the
    // centre must be defined.
    virtual void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const = 0;
    // Reshapes the cut so that the defining point handle.GetIndex() lies at to, and invalidates
    // it; nothing in STATE_NO_CENTRE.
    virtual void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle,
                                  const CDPoint2D& to) = 0;

    // The string-table id of the name of the kind's help page (362 "circle_cut.htm" ...).
    [[nodiscard]] virtual int GetHelpTopicId() const = 0;

  protected:
    CPrimativeCut() = default;
};

// The interface of the shapes that carry a rotation.
class CRotatableCut
{
  public:
    CRotatableCut(const CRotatableCut&) = delete;
    CRotatableCut& operator=(const CRotatableCut&) = delete;
    virtual ~CRotatableCut() = default;

    // The primitive's rotation in radians, counter-clockwise.
    [[nodiscard]] virtual double GetRotation() const = 0;

  protected:
    CRotatableCut() = default;
};
