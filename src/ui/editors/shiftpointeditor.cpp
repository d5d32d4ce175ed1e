/*
 * Lets the user pick a control point of a shape and move it live, by mouse or by typed position. A
 * press on a handle opens a move: a backup of the cut and a pending command, whose presence marks
 * the move as open. Pointer moves then change the live cut, and the release either records the
 * command or puts the backup back. The handles are a list refilled from the cut after a change,
 * with screen positions and selected flags worked out afterwards, so code that changes the cut
 * must refill before it reads the list.
 */
#include "ui/editors/shiftpointeditor.h"

#include "commands/pointcommands.h"
#include "core/applicationservices.h"
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"

#include <QPainter>

#include <cassert>

namespace {

CHandleSizes HandleSizes()
{
    return HandleSizesForScreenHeight(GetSettingsServices().GetScreenHeight());
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CControlPointList

int CControlPointList::FindSelected() const
{
    // The selection holds a handle's defining index, while the result is a place in the list. With
    // handles of indices 0, 2 and 4 and a selection of 4, the result is 2.
    if (!m_selected.has_value()) return -1;
    for (std::size_t i = 0; i < m_points.size(); ++i)
        if (m_points[i].GetIndex() == *m_selected) return static_cast<int>(i);
    return -1;
}

// Without clear, a selection that is not found is kept, and it counts again if a later refill
// lists its point.
int CControlPointList::GetSelectedIndex(bool clear)
{
    const int found = FindSelected();
    if (found < 0 && clear) m_selected.reset();
    return found;
}

// ---------------------------------------------------------------------------------------------
// CShiftPointEditor

CShiftPointEditor* CShiftPointEditor::Open(CEditorHost& host, CEditors* editor,
                                           const CSharedPointerWContainer& cut)
{
    if (editor != nullptr) return CEditors::Open<CShiftPointEditor>(*editor, cut);
    return CEditors::Open<CShiftPointEditor>(host, cut);
}

CShiftPointEditor::CShiftPointEditor(CEditorHost& host, const CSharedPointerWContainer& cut)
    : CEditors(host)
{
    // The cut has to be set before Start, which reads its capabilities and its control points.
    EditCut<CPrimativeCut>(cut);
    Start();
}

CShiftPointEditor::CShiftPointEditor(CEditors& parent, const CSharedPointerWContainer& cut)
    : CEditors(parent)
{
    EditCut<CPrimativeCut>(cut);
    Start();
}

void CShiftPointEditor::Start()
{
    m_nMode = RIBBON_COMMAND::kPointMove;
    AddShiftPointCommands();
    // The editor-level commands (undo, the cut's properties) answer for this editor's cut.
    m_bDeferToParent = false;
    assert(IsCutAlive() && (m_cut->GetCut()->GetCapabilities() & CBaseCut::CAPABILITY_MOVE_POINTS));
    RefillPoints();
    SetCursorId(kArrowCursor);
    m_bLButtonDown = false;
    // Only an editor opened without a parent names its cut to the document here.
    if (GetParentEditor() == nullptr) GetDocument().SetEditedCut(nullptr, m_cut);
    GetHost().GetViewport().setFocus(Qt::OtherFocusReason);
}

CShiftPointEditor::~CShiftPointEditor() = default;

// The cast is not checked at run time and the container is dereferenced, so callers need a living
// cut of this class.
CPrimativeCut& CShiftPointEditor::GetShape() const
{
    return static_cast<CPrimativeCut&>(*m_cut->GetCut());
}

// Refilled handles need their screen positions before the next hit test, so both steps belong
// together.
void CShiftPointEditor::RefillPoints()
{
    GetShape().GetControlPoints(m_points.GetPoints());
    UpdateScreenPositions();
}

// Draw calls this as well, because a zoom or pan moves the handles on screen without touching the
// cut. With nothing selected the compared position is -1, which matches no handle.
void CShiftPointEditor::UpdateScreenPositions()
{
    const int size = HandleSizes().picture;
    const int selected = m_points.FindSelected();
    int at = 0;
    for (PRIMATIVE_CUT::CControlPoint& handle : m_points.GetPoints()) {
        const QPoint p = ModelToScreen(handle.GetPosition());
        handle.SetScreenPosition({p.x(), p.y()}, size);
        handle.SetSelected(at++ == selected);
    }
}

bool CShiftPointEditor::SelectAt(QPoint point, bool select)
{
    // Clearing comes before the search, so a miss leaves nothing selected. With select false this
    // is a pure hit test, which the hover cursor uses. The handles' own selected flags catch up
    // when UpdateScreenPositions next runs.
    if (select) m_points.Select(std::nullopt);
    for (const PRIMATIVE_CUT::CControlPoint& handle : m_points.GetPoints()) {
        if (!handle.HitTest({point.x(), point.y()})) continue;
        if (select) {
            m_points.Select(handle.GetIndex());
            UpdateRibbonValues();
        }
        return true;
    }
    return false;
}

void CShiftPointEditor::UpdateRibbonValues()
{
    const int selected = m_points.FindSelected();
    // Without a selection the boxes are left alone here; the state function of the ribbon commands
    // empties them.
    if (selected < 0) return;
    CDPoint2D p = m_points.GetPoints()[static_cast<std::size_t>(selected)].GetPosition();
    // Converts a copy to the coordinates shown to the user, so the handle keeps its model
    // position. Apply makes the reverse conversion.
    GetDocument().ConvertOrigin(p, true);
    const CRibbonFields fields = GetRibbonFields();
    for (const int id : {RIBBON_COMMAND::kPointMoveX, RIBBON_COMMAND::kPointMoveY}) {
        // The point the user picked or moved shows, also in a box the user is in.
        const QString text = FormatRibbonNumber(id == RIBBON_COMMAND::kPointMoveX ? p.x : p.y, 3);
        if (fields.GetText(id) != text) fields.SetText(id, text);
    }
}

void CShiftPointEditor::AfterChange()
{
    // The refill comes first because the ribbon values are read from the list. Cancelled moves
    // come through here too, so the other views and the parent editor follow the restored shape.
    RefillPoints();
    UpdateRibbonValues();
    GetDocument().UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::EditorGeometry,
                                 nullptr);
    RepaintView();
    if (CEditors* parent = GetParentEditor()) parent->OnChildChangedCut();
}

// ---------------------------------------------------------------------------------------------
// CEditors

bool CShiftPointEditor::IsEditable() const
{
    // The test for a living cut must stay first, since the others dereference it.
    return IsCutAlive() && m_cut->GetCut()->IsDefined() &&
           (m_cut->GetCut()->GetCapabilities() & CBaseCut::CAPABILITY_MOVE_POINTS) != 0;
}

void CShiftPointEditor::OnRefresh()
{
    // The selection is checked against the refilled list; in the reverse order a point that has
    // just gone would still count as selected.
    RefillPoints();
    m_points.GetSelectedIndex(true);
    UpdateRibbonValues();
    RepaintView();
}

int CShiftPointEditor::GetHelpTopicId() const
{
    return GetModeHelpTopicId(kPointMoveHelp);
}

void CShiftPointEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kSizeAndMoveTab});
    activeCategory = kSizeAndMoveTab;
}

void CShiftPointEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    if (!IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    GetShape().Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
    // Brings the handles to the current view before they are painted, so they are hit where they
    // are seen. They are drawn last and lie on top of the shape.
    UpdateScreenPositions();
    const CHandleSizes sizes = HandleSizes();
    for (const PRIMATIVE_CUT::CControlPoint& handle : m_points.GetPoints())
        DrawControlPoint(painter, handle, sizes);
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CShiftPointEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!IsCutAlive()) return;
    // Zoom and pan note the press in m_ptLastMouse, apart from the m_lastMouse that a point drag
    // snaps against.
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) {
        m_ptLastMouse = point;
        return;
    }
    m_lastMouse = point;
    if (SelectAt(point, true)) {
        m_bLButtonDown = true;
        m_drag.Press(point);
        const int selected = m_points.FindSelected();
        assert(selected >= 0 && "a handle pressed but not selected");
        // Keeps the handle's own pixel, not the pointer's, which may be a little beside it.
        // OnLButtonUp compares the release with it.
        m_handleShownAt =
            ModelToScreen(m_points.GetPoints()[static_cast<std::size_t>(selected)].GetPosition());
        GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
        // The move opens at the press, before it is known whether this is a click or a drag, so a
        // plain click has to undo it again at the release.
        BeginPointMove();
        SetCursorId(kMovingCursor);
    }
    RepaintView();
}

void CShiftPointEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    CEditorHost& host = GetHost();
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) {
        HandlePanZoomMove(buttons, point, true);
        host.ShowCursorPosition(point);
        return;
    }
    // Snapping uses the previous result as its reference, so this runs on hover moves as well as
    // on drags.
    m_lastMouse = SnapPoint(point, &m_lastMouse);
    host.UpdateRulerTrackers(m_lastMouse);
    host.ShowCursorPosition(m_lastMouse);
    if (m_bLButtonDown && m_pending != nullptr) {
        const int selected = m_points.GetSelectedIndex(false);
        // The drag gate sees the raw pointer position, while the point is moved to the snapped
        // one, so snapping does not decide when a drag starts.
        if (selected < 0 || !IsCutAlive() || !m_drag.Move(point)) return;
        MovePoint(selected, ScreenToModel(m_lastMouse));
        // Refreshes just this editor's own display. AfterChange, with its update of the views and
        // the parent, waits for the end of the drag.
        RefillPoints();
        UpdateRibbonValues();
        RepaintView();
        return;
    }
    SetCursorId(SelectAt(point, false) ? kMoveCursor : kArrowCursor);
}

void CShiftPointEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!m_bLButtonDown) return;
    m_bLButtonDown = false;
    if (m_nMode != RIBBON_COMMAND::kPointMove || m_pending == nullptr) return;
    if (!m_drag.HasStarted()) {
        // A click picks the handle, as a right click does: it lands a pixel or two beside the
        // handle's place, where only a drag means to move it.
        m_pending.reset();
        // No MovePoint has run before the gate opened, so the handles and ribbon are still right
        // and AfterChange is not needed.
        PutBackEditedCut();
        SetCursorId(kMoveCursor);
        RepaintView();
        return;
    }
    m_lastMouse = SnapPoint(point, &m_lastMouse);
    // With the handle shown at (100, 80) and pressed at (102, 81), a release that snaps to (100,
    // 80) counts as no move, although the pointer ended elsewhere than it began.
    if (m_lastMouse == m_handleShownAt) {
        // Released where the handle was shown (back at the press, or snapped back onto it): the
        // point has not moved, and the cut goes back bit for bit with nothing recorded.
        m_pending.reset();
        PutBackEditedCut();
    } else {
        EndPointMove(ScreenToModel(m_lastMouse));
    }
    SetCursorId(kMoveCursor);
    AfterChange();
}

void CShiftPointEditor::OnRButtonDown(QPoint point)
{
    // Ignored while the left button drags, because a new selection would make EndPointMove move a
    // different point.
    if (m_nMode != RIBBON_COMMAND::kPointMove || m_bLButtonDown || !IsCutAlive()) return;
    SelectAt(point, true);
    RepaintView();
}

void CShiftPointEditor::DropDrag()
{
    // May be called with no move open; it then does nothing.
    if (m_pending != nullptr) CancelDrag();
}

bool CShiftPointEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    // Escape is reported as handled even when there is no drag to cancel; other keys are passed
    // on.
    if (key != Qt::Key_Escape) return false;
    if (m_bLButtonDown && m_nMode == RIBBON_COMMAND::kPointMove) CancelDrag();
    return true;
}

void CShiftPointEditor::CancelDrag()
{
    m_bLButtonDown = false;
    // The command is dropped unrecorded and the cut put back before AfterChange, which reads the
    // restored points.
    m_pending.reset();
    PutBackEditedCut();
    SetCursorId(kArrowCursor);
    AfterChange();
}

// ---------------------------------------------------------------------------------------------
// Commands

void CShiftPointEditor::Apply()
{
    // A drag under way finishes first.
    if (m_pending != nullptr) return;
    // Clears a selection that is no longer listed, so a typed position cannot go to a point that
    // has gone.
    const int selected = m_points.GetSelectedIndex(true);
    if (selected < 0 || !IsCutAlive()) return;
    const CRibbonFields fields = GetRibbonFields();
    if (!fields.Has(RIBBON_COMMAND::kPointMoveX) || !fields.Has(RIBBON_COMMAND::kPointMoveY))
        return;
    // Both numbers are read before the move opens, so a refused Y does not leave X half applied.
    const std::optional<double> x = fields.TakeNumber(RIBBON_COMMAND::kPointMoveX);
    if (!x) return;
    const std::optional<double> y = fields.TakeNumber(RIBBON_COMMAND::kPointMoveY);
    if (!y) return;
    CDPoint2D target(*x, *y);
    GetDocument().ConvertOrigin(target, false);
    // A typed position takes the road of a drag, in one step.
    BeginPointMove();
    EndPointMove(target);
    AfterChange();
}

void CShiftPointEditor::BeginPointMove()
{
    // The backup must be taken before the first MovePoint, as it is the state a cancelled move
    // returns to.
    ChangeLive([this] { m_cut->GetCut()->CreateBackup(); });
    m_pending = std::make_unique<UNDO::CMovePointCommand>(GetDocument(), m_cut);
}

// The index is a place in the handle list, not a defining index, and must be valid. The list is
// not refilled here; callers do that afterwards.
void CShiftPointEditor::MovePoint(int index, const CDPoint2D& target)
{
    ChangeLive([&] {
        GetShape().MoveControlPoint(m_points.GetPoints()[static_cast<std::size_t>(index)], target);
    });
}

// Needs an open move, since m_pending is dereferenced. The final position is applied before the
// backup goes and the command is marked finished, so the recorded step includes it. Handing the
// command over empties m_pending, which closes the move for Apply and DropDrag.
void CShiftPointEditor::EndPointMove(const CDPoint2D& target)
{
    const int selected = m_points.GetSelectedIndex(false);
    if (selected >= 0 && IsCutAlive()) MovePoint(selected, target);
    ChangeLive([this] { m_cut->GetCut()->DeleteBackup(); });
    m_pending->SetEditFinished();
    DoCommand(std::move(m_pending), true);
}

void CShiftPointEditor::AddShiftPointCommands()
{
    AddAnsweredCommands(
        {RIBBON_COMMAND::kZoom, RIBBON_COMMAND::kPan, RIBBON_COMMAND::kPointMove},
        [this](int id) {
            if (id == m_nMode) return;
            m_nMode = id;
            ShowHelpTopic(GetHelpTopicId());
            SetCursorId(id == RIBBON_COMMAND::kZoom  ? kZoomCursor
                        : id == RIBBON_COMMAND::kPan ? kPanCursor
                                                     : kArrowCursor);
            Redraw();
        },
        [this](CCommandUi& ui) {
            ui.enabled = true;
            // Compares with the current mode, so the three commands behave like a group with one
            // checked at a time.
            ui.checked = ui.id == m_nMode;
        });
    // Every recorded move stays.
    AddCloseCommands({RIBBON_COMMAND::kDone, RIBBON_COMMAND::kCancel});
    // Asking for the state also has an effect: a selection that is no longer listed is dropped.
    // Apply and the two boxes share this function, but Apply has no text to clear and returns
    // early.
    const CCommandState whileSelected = [this](CCommandUi& ui) {
        ui.enabled = m_points.GetSelectedIndex(true) >= 0;
        if (ui.enabled || ui.id == RIBBON_COMMAND::kPointMoveApply) return;
        // Nothing selected: the boxes show nothing, unless the user is typing in them.
        GetRibbonFields().ShowText(ui.id, QString());
    };
    AddAnsweredCommands(
        {RIBBON_COMMAND::kPointMoveApply}, [this](int /*id*/) { Apply(); }, whileSelected);
    // The boxes take no command of their own, only their state.
    AddAnsweredCommands({RIBBON_COMMAND::kPointMoveX, RIBBON_COMMAND::kPointMoveY}, {},
                        whileSelected);
}
