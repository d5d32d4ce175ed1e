// CSizeMoveEditor: moves and resizes one cut, or a set of cuts as one block. A tracker frame
// (sizetracker.h) lies around the cuts' common box: a drag from its middle moves the cuts, a drag
// from a handle resizes them about the opposite corner or side; the arrow keys nudge them by a
// pixel; the ribbon's "Size and Move" category takes a width, a height and the X and Y of the
// corner (or centre) chosen in its "Origin" list, in the part's origin coordinates.
//
// Contract:
// - Opened as the child of a cut's editor (Create, the Size edit mode) or over the design view's
//   selection (CreateForCuts, the Size tool); the set must allow moving and sizing (capability
//   0x1) and stays open while it does and every cut is in the document and defined, or a shape
//   too small to be defined: such a shape keeps its centre and sizes, the frame and the boxes
//   stand for its place (CPrimativeCut::GetPlaceRect), and a size typed back restores it.
// - A press on the frame becomes a drag only once the pointer has gone the drag distance
//   (ui/base/draggate.h): a click moves and sizes nothing and records nothing.
// - Every finished change is one undo step for the whole set: a move ("Move"), a resize
//   ("Resize") or a nudge. While a drag runs the cuts change live; at its end they are put back
//   from their edit backups and the command makes the change, so undo gives the cuts back bit for
//   bit. A drag released where it moves the cuts by nothing or scales them by 1 (back at the
//   press, or snapped back onto the press's grid point) changes nothing and records nothing, as
//   do Escape and the loss of the mouse.
// - Resize: the handles the cuts' capabilities allow; corners keep the box's shape. A drag never
//   mirrors the cuts and never makes a factor 0. With the display turned by a quarter the handles
//   act along the model's axes that the screen shows them on.
// - Typed values: the user's locale; text that is no number, a width or height of 0, a box
//   without extent in that direction, and a value within 0.001 of the present one record
//   nothing. A width or height keeps the shape when the cuts only scale uniformly.
// - Done and Cancel both close the editor and keep every recorded change.
#pragma once

#include "cuts/cutcontainer.h"
#include "geometry/axisalignedrect.h"
#include "geometry/point2d.h"
#include "ui/base/draggate.h"
#include "ui/editors/cutseteditor.h"
#include "ui/editors/sizetracker.h"

#include <optional>

class CSizeMoveEditor final : public CCutSetEditor
{
    Q_OBJECT

  public:
    // The ribbon category.
    static constexpr int kSizeCategory = 16;

    // Which point of the box the X and Y boxes give: the entries of the "Origin" list, by the
    // numbers of their texts.
    enum class EOrigin : int
    {
        Center = 438,
        LowerLeft = 591,
        LowerRight = 592,
        UpperLeft = 968,
        UpperRight = 969,
    };

    // The child editor of parent on its one cut.
    static CSizeMoveEditor* Create(CEditors& parent, const CSharedPointerWContainer& cut);
    // The top-level editor over host on cuts (not empty); they become the document's edited cuts.
    static CSizeMoveEditor* CreateForCuts(CEditorHost& host, const CCutArray& cuts);

    // --- CEditors ------------------------------------------------------------------------------
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;

    void NotePressOnShown(QPoint point) override;
    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // --- state for tests -----------------------------------------------------------------------
    [[nodiscard]] const CMyRectTracker& GetTracker() const { return m_tracker; }
    [[nodiscard]] EOrigin GetOrigin() const { return m_origin; }

  protected:
    // A defined cut, or a shape too small to be defined that has its centre.
    [[nodiscard]] bool CanWorkOn(const CBaseCut& cut) const override;

  private:
    CSizeMoveEditor(CEditors& parent, const CSharedPointerWContainer& cut);
    CSizeMoveEditor(CEditorHost& host, const CCutArray& cuts);

    // The cuts' common box, and the tracker around it with the handles the cuts allow.
    void PlaceTracker();
    // The chosen corner (or the centre) of box, model coordinates.
    [[nodiscard]] CDPoint2D GetOriginPoint(const CDAxisAlignedRect& box) const;

    // The scale factors of the resize drag with the mouse at point.
    [[nodiscard]] CDScale2D ResizeFactors(QPoint point) const;
    // One step of a move or resize drag at the (snapped) mouse point.
    void MoveStep();
    void ResizeStep();
    // The end of a drag: the cuts put back and, with record, the change made as one command.
    void EndDrag(bool record);
    bool Nudge(int dx, int dy);

    // The rows of the ribbon's boxes and origin list.
    void AddValueCommands();
    bool OnValueCommand(int id);
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> MakeValueCommand(int id, double value) const;
    bool OnUpdateValueCommand(CCommandUi& ui) const;
    // The box's value the ribbon control shows (width, height, or x or y of the origin point in
    // the part's origin coordinates).
    [[nodiscard]] double GetShownValue(int id) const;
    // Writes the four value boxes, each where it changed and the user does not work in it.
    void ShowRibbonValues() const;

    // What a press noted before a typed value moved the frame falls on: the part of the frame as
    // the screen showed it and, for a handle, the centre of its square then.
    struct CShownPress
    {
        ETrackerHit hit = ETrackerHit::Nothing;
        QPoint handleCentre;
    };
    std::optional<CShownPress> m_shownPress;
    std::optional<CTrackerDrag> m_resize;
    // How far the handle dragged moved between the screen the user pressed on and the frame the
    // drag starts from: the mouse is read that much further, so the handle follows the mouse's
    // travel from where it is now.
    QPoint m_handleShift;
    bool m_moving = false;
    CDPoint2D m_moveStart;
    CDPoint2D m_moveLast;
    // Whether the press on the frame has become a drag.
    CDragGate m_drag;
    QPoint m_lastMouse;
    CDAxisAlignedRect m_bounds;
    CMyRectTracker m_tracker;
    EOrigin m_origin = EOrigin::LowerLeft;

    // CEditors::Open constructs the editor before starting it.
    friend class CEditors;
};
