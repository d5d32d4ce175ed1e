// CShiftPointEditor: moves one control point of a shape cut (CPrimativeCut), which decides what
// that means (a circle's centre moves the circle, its radius point sets the radius). The user
// drags a point with the mouse, or selects one with a left or right click, types its position in
// the ribbon (part coordinates, the user's locale) and presses "Apply". It opens as the child of
// a shape's editor (the Point Move edit mode) or over the view for the one selected shape.
//
// Contract:
// - The edited cut is a defined CPrimativeCut that can move its points; when it leaves the
//   document or can no longer be edited so, the next Refresh ends the editor (a child hands back
//   to its parent's layout mode).
// - The selection is held as the defining point's index, so it survives every refill of the
//   handles; where handles overlap the earlier one in the cut's list is hit.
// - A press on a handle selects it; it becomes a drag only once the pointer has gone the drag
//   distance (ui/base/draggate.h), so a click moves nothing and records nothing.
// - Every change is one "Move Point" step: the release of a drag, or "Apply". A drag changes the
//   live cut at every step, snapped to the grid against the previous mouse point, inside the
//   document's bracket; Escape, the loss of the mouse, and a release on the pixel where the
//   handle was shown at the press (a drag that came back) put the cut back exactly and record
//   nothing. "Apply" takes the road of a drag in one step. Done and Cancel both close the editor
//   and keep what was recorded.
// - Text typed into X or Y that is no number changes nothing.
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/primativecut.h"
#include "ui/base/draggate.h"
#include "ui/editors/editors.h"

#include <memory>
#include <optional>
#include <vector>

namespace UNDO {
class CMovePointCommand;
}

// The handles of the edited cut and which one is selected.
class CControlPointList
{
  public:
    [[nodiscard]] std::vector<PRIMATIVE_CUT::CControlPoint>& GetPoints() { return m_points; }
    [[nodiscard]] const std::vector<PRIMATIVE_CUT::CControlPoint>& GetPoints() const
    {
        return m_points;
    }
    // The position in the list of the selected handle, or -1; with clear, a selection whose
    // defining point is no longer listed becomes nothing.
    int GetSelectedIndex(bool clear);
    [[nodiscard]] int FindSelected() const;
    void Select(std::optional<int> definingIndex) { m_selected = definingIndex; }

  private:
    std::vector<PRIMATIVE_CUT::CControlPoint> m_points;
    std::optional<int> m_selected;
};

class CShiftPointEditor : public CEditors
{
    Q_OBJECT

  public:
    // The editor's ribbon category.
    static constexpr int kSizeAndMoveTab = 17;

    // Opens the editor on cut: as a child of editor when it is given, else over host.
    static CShiftPointEditor* Open(CEditorHost& host, CEditors* editor,
                                   const CSharedPointerWContainer& cut);

    ~CShiftPointEditor() override;

    // --- CEditors ------------------------------------------------------------------------------
    [[nodiscard]] int GetHelpTopicId() const override;
    void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) override;
    // View (4), Trace Image (8) and Size and Move (17), the active one.
    void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const override;

    void OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnMouseMove(QPoint point, Qt::MouseButtons buttons) override;
    void OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers) override;
    void OnRButtonDown(QPoint point) override;
    void DropDrag() override;
    bool OnKeyPress(int key, Qt::KeyboardModifiers modifiers) override;

    // --- state for tests -----------------------------------------------------------------------
    [[nodiscard]] const CControlPointList& GetControlPoints() const { return m_points; }

  protected:
    CShiftPointEditor(CEditorHost& host, const CSharedPointerWContainer& cut);
    CShiftPointEditor(CEditors& parent, const CSharedPointerWContainer& cut);

    // While the cut is alive, defined and can move its points.
    [[nodiscard]] bool IsEditable() const override;
    // The handles and the ribbon follow the cut; a selection no longer listed goes.
    void OnRefresh() override;

  private:
    void Start();
    void AddShiftPointCommands();
    [[nodiscard]] CPrimativeCut& GetShape() const;
    void UpdateScreenPositions();
    // The handle under the point; with select it becomes the selection (a miss clears it).
    bool SelectAt(QPoint point, bool select);
    void RefillPoints();
    void UpdateRibbonValues();
    void CancelDrag();
    void Apply();
    // What a drag and a typed position share: the move starts (the cut's edit backup and the
    // command), moves the point at index on the live cut, and ends with the selected point at
    // target and one "Move Point" recorded. Each live change runs inside the document's bracket.
    void BeginPointMove();
    void MovePoint(int index, const CDPoint2D& target);
    void EndPointMove(const CDPoint2D& target);
    // After a recorded change: the handles, the ribbon, hint 5 and the parent editor.
    void AfterChange();

    std::unique_ptr<UNDO::CMovePointCommand> m_pending;
    // Whether the press on a handle has become a drag that moves it.
    CDragGate m_drag;
    CControlPointList m_points;
    QPoint m_lastMouse;
    // Where the dragged handle was shown when it was pressed.
    QPoint m_handleShownAt;

    // CEditors::Open constructs the editor before starting it.
    friend class CEditors;
};
