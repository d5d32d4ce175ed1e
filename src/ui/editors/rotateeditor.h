// CRotateEditor: turns one cut, or a set of cuts together, about the centre of their common box.
// Four curved-arrow handles sit at the corners of that box (never closer together than a
// 48-pixel square); dragging one turns the cuts live with the mouse, and an angle typed into the
// ribbon's "Rotate" category turns them in one step.
//
// Contract:
// - Opened as the child of a cut's editor (Create, the Rotate edit mode) or over the design view's
//   selection (CreateForCuts, the Rotate tool); it stays open while every cut is defined, in the
//   document and allowed to turn (capability 0x20).
// - Angles in radians, counter-clockwise, as the screen shows them (a quarter-turned display
//   keeps the sense of turning). A press on a handle becomes a drag only once the pointer has
//   gone the drag distance (ui/base/draggate.h): a click turns nothing. A drag follows the mouse's
//   direction from the centre without snapping; the release records one "Rotation" command of
//   the whole turn when it reaches 0.01 radians. During the drag the cuts turn live; at the release
//   they are put back from their edit backups and the command turns them, so undo gives them back
//   bit for bit. Escape or the loss of the mouse puts them back and records nothing.
// - The typed angle, in degrees in the user's locale: for one cut that carries a rotation it is
//   the cut's new absolute rotation, otherwise a turn from the present position. Turns under
//   0.01 radians and text that is no number record nothing.
// - The status bar shows the turn while dragging ("Angle= %.1f", degrees).
// - Done and Cancel both close the editor and keep every recorded turn.
#pragma once

#include "cuts/cutcontainer.h"
#include "geometry/point2d.h"
#include "ui/base/draggate.h"
#include "ui/editors/cutseteditor.h"

#include <QRect>

#include <array>
#include <optional>

class CRotateEditor final : public CCutSetEditor
{
    Q_OBJECT

  public:
    // The ribbon category.
    static constexpr int kRotateCategory = 15;
    // The handle pictures' size and the smallest box the handles frame (pixels).
    static constexpr int kHandlePicture = 32;
    static constexpr int kMinimumHandleBox = 48;

    // The child editor of parent on its one cut.
    static CRotateEditor* Create(CEditors& parent, const CSharedPointerWContainer& cut);
    // The top-level editor over host on cuts (not empty); they become the document's edited cuts.
    static CRotateEditor* CreateForCuts(CEditorHost& host, const CCutArray& cuts);

    // --- CEditors ------------------------------------------------------------------------------
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;

    void NotePressOnShown(QPoint point) override;
    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // --- state for tests -----------------------------------------------------------------------
    // The handle squares as last drawn: top-left, top-right, bottom-left, bottom-right.
    [[nodiscard]] const std::array<QRect, 4>& GetHandles() const { return m_handles; }
    // The client box the four handles frame for the cuts' present box.
    [[nodiscard]] QRect GetHandleBox() const;

  private:
    CRotateEditor(CEditors& parent, const CSharedPointerWContainer& cut);
    CRotateEditor(CEditorHost& host, const CCutArray& cuts);

    // The rotation the single cut carries; 0 for several cuts or a cut without one.
    [[nodiscard]] double GetCarriedRotation() const;
    [[nodiscard]] bool HasCarriedRotation() const;
    // Places the handle squares in the corners of the client box.
    void LayOutHandles(const QRect& box);
    // Lays out the handle squares and draws them.
    void DrawHandles(QPainter& painter, const QRect& box);
    [[nodiscard]] bool HitTestHandles(QPoint point) const;
    // The end of a drag: the cuts put back; with record the turn is made as one command.
    void EndDrag(bool record, QPoint point);
    // The row of the angle box.
    void AddAngleCommand();
    bool OnAngleCommand();
    bool OnUpdateAngleCommand(CCommandUi& ui) const;

    std::array<QRect, 4> m_handles;
    // Whether a press noted before a typed angle turned the cuts fell on a handle as shown.
    std::optional<bool> m_pressOnShownHandle;
    // Whether the press on a handle has become a drag.
    CDragGate m_drag;
    QPoint m_clientCentre;
    CDPoint2D m_centre;
    double m_lastAngle = 0.0;
    double m_pressAngle = 0.0;
    double m_angleOffset = 0.0;

    // CEditors::Open constructs the editor before starting it.
    friend class CEditors;
};
