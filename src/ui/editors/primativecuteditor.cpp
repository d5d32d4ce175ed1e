/*
 * Creates or edits one shape cut and lets the user lay out an undefined one by dragging. A press
 * fixes m_ptDefine1, each move passes through FollowPointer to update m_ptDefine2, and the release
 * either records both corners through LayOut or falls back to ShowRawDialog. m_bLButtonDown marks
 * a running layout drag, and clearing it is enough to make later moves and the release harmless.
 * The corners are kept in model coordinates, while the click test works on raw client pixels. Most
 * handlers test IsCutAlive first, because undo can remove the cut while the editor is open.
 */
#include "ui/editors/primativecuteditor.h"

#include "commands/cutcommands.h"
#include "commands/pointcommands.h"
#include "core/dynamic.h"
#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/primativecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "ui/base/commandids.h"
#include "ui/base/draggate.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"

#include <cassert>
#include <string_view>

namespace {

// The ribbon's tool-path category of a cut.
constexpr int kToolPathTab = 40;

struct CShapeCategory
{
    std::string_view className;
    int dataId;
};
// Matched by exact class name. A kind without a row gets category 0, which trips the assertion in
// GetContextTabs.
constexpr CShapeCategory kShapeCategories[] = {
    {COvalCut::CLASS_NAME, 24},
    {CCircleCut::CLASS_NAME, 26},
    {CEllipseCut::CLASS_NAME, 28},
    {CRectangleCut::CLASS_NAME, 30},
    {CRoundedRectangleCut::CLASS_NAME, 32},
    {CRegularPolygonCut::CLASS_NAME, 34},
    {CParallelLineCut::CLASS_NAME, 36},
};

}  // namespace

CPrimativeCutEditor::CPrimativeCutEditor(CEditorHost& host, const std::string& className,
                                         const CSharedPointerWContainer& cut)
    : CEditors(host)
{
    EditCut<CPrimativeCut>(cut);
    m_nMode = RIBBON_COMMAND::kLayout;
    AddToolsAndEditModes(EPointMove::Offered);
    if (m_cut.IsNull()) {
        CreateCut(className);
    } else {
        // GetPrimativeCut casts without a check, so the kind is asserted here for a given cut and
        // in CreateCut for a new one.
        assert(dynamic_cast<const CPrimativeCut*>(m_cut->GetCut()) != nullptr);
        GetDocument().SetEditedCut(nullptr, m_cut);
        Redraw();
    }
    host.GetViewport().setFocus(Qt::OtherFocusReason);
}

void CPrimativeCutEditor::CreateCut(const std::string& className)
{
    m_bCreatedCut = true;
    std::unique_ptr<CBaseCut> created = DYNAMIC::CreateObject<CBaseCut>(className);
    assert(created != nullptr && dynamic_cast<const CPrimativeCut*>(created.get()) != nullptr &&
           "not a registered shape kind");
    AddNewCut(std::move(created));
}

const CPrimativeCut& CPrimativeCutEditor::GetPrimativeCut() const
{
    // Needs a non-null m_cut; callers that may run after the cut has left the document test
    // IsCutAlive first.
    return static_cast<const CPrimativeCut&>(*m_cut->GetCut());
}

int CPrimativeCutEditor::GetCutCategory(const std::string& className)
{
    for (const CShapeCategory& shape : kShapeCategories)
        if (shape.className == className) return shape.dataId;
    return 0;
}

// ---------------------------------------------------------------------------------------------
// CEditors

int CPrimativeCutEditor::GetHelpTopicId() const
{
    return GetModeHelpTopicId(GetPrimativeCut().GetHelpTopicId());
}

void CPrimativeCutEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    // An open child editor that draws takes over the whole picture, so nothing below is painted
    // twice.
    if (DrawChildEditor(painter, modelToClient) || !IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    const CPrimativeCut& cut = GetPrimativeCut();
    // An undefined cut has no outline of its own, so only the box between the two corners can be
    // shown, and only during a drag.
    if (cut.IsDefined())
        cut.Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
    else if (m_bLButtonDown && LaysOutAt(m_ptPointer))
        cut.DrawCreationPreviewBox(&canvas, kHighlightPen, modelToClient, m_ptDefine1, m_ptDefine2);
}

void CPrimativeCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    const int category = GetCutCategory(m_cut->GetCut()->GetClassName());
    assert(category != 0 && "a shape kind without its ribbon category");
    tabIds.insert(tabIds.end(),
                  {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, category, kToolPathTab});
    activeCategory = category;
}

void CPrimativeCutEditor::UpdateCursor(QPoint point, bool leftButtonDown)
{
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) {
        CEditors::UpdateCursor(point, leftButtonDown);
        return;
    }
    if (IsCutAlive()) SetCursorId(CreationCursorId(GetPrimativeCut()));
}

// ---------------------------------------------------------------------------------------------
// Layout by dragging

void CPrimativeCutEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!IsCutAlive()) return;
    // m_bLButtonDown stays false here, so a Pan or Zoom drag is never taken for a layout drag on
    // move or release.
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) {
        m_ptLastMouse = point;
        return;
    }
    if (m_nMode != RIBBON_COMMAND::kLayout || GetPrimativeCut().IsDefined()) return;
    m_bLButtonDown = true;
    m_ptButtonDown = point;
    m_ptPointer = point;
    // The press is the first corner as the user put it; only the dragged corner snaps.
    m_ptDefine1 = ScreenToModel(point);
    // Both corners start at the press, and m_ptLastDrag gives the first move a point to snap
    // against.
    m_ptDefine2 = m_ptDefine1;
    m_ptLastDrag = m_ptDefine1;
    RepaintView();
    OnChildChangedCut();
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
}

void CPrimativeCutEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    CEditorHost& host = GetHost();
    UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) {
        host.UpdateRulerTrackers(point);
        host.ShowCursorPosition(point);
        HandlePanZoomMove(buttons, point, false);
        return;
    }
    // The cut is tested again on each move, since it may be removed or become defined while the
    // button is held.
    const bool dragging = m_nMode == RIBBON_COMMAND::kLayout && m_bLButtonDown && IsCutAlive() &&
                          !GetPrimativeCut().IsDefined();
    if (!dragging) {
        host.UpdateRulerTrackers(point);
        host.ShowCursorPosition(point);
        return;
    }
    FollowPointer(point);
}

void CPrimativeCutEditor::FollowPointer(QPoint point)
{
    CEditorHost& host = GetHost();
    const QPoint snapped = SnapAgainst(point, m_ptLastDrag);
    host.UpdateRulerTrackers(snapped);
    host.ShowCursorPosition(snapped);
    // The box shown before, if any, and the one shown now, if any.
    const QRect before = PreviewClientRect(m_ptDefine1, m_ptDefine2);
    // The raw point is kept, not the snapped one, because LaysOutAt measures how far the pointer
    // itself has gone.
    m_ptPointer = point;
    m_ptDefine2 = ScreenToModel(snapped);
    m_ptLastDrag = m_ptDefine2;
    // The union covers the old box as well, so its outline is erased. The old rectangle has to be
    // computed before m_ptDefine2 changes.
    RepaintView(before | PreviewClientRect(m_ptDefine1, m_ptDefine2));
    OnChildChangedCut();
}

void CPrimativeCutEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    // A drag dropped by Escape or by loss of the mouse has already cleared the flag, so its
    // release ends here.
    if (!m_bLButtonDown) return;
    // The corner reaches the release even where no move was told there.
    if (point != m_ptPointer && IsCutAlive() && !GetPrimativeCut().IsDefined())
        FollowPointer(point);
    // Cleared before LayOut so that a redraw it causes shows no preview box.
    m_bLButtonDown = false;
    // LayOut runs only when the release is far enough away; a click and a failed layout share the
    // same path to the dialog.
    if (!LaysOutAt(point) || !LayOut()) {
        RepaintView();
        ShowRawDialog();
    }
}

bool CPrimativeCutEditor::LaysOutAt(QPoint point) const
{
    // The limit passed is 4, and a point must lie beyond it: an offset of (5, 0) lays the shape
    // out, while (4, 4) is still a click.
    return CDragGate::IsBeyond(point - m_ptButtonDown, kLayoutDistance - 1);
}

bool CPrimativeCutEditor::LayOut()
{
    CMirvexDoc& document = GetDocument();
    const bool done = DoCommand(std::make_unique<UNDO::CSetTwoDefiningControlPointsCommand>(
                                    document, m_cut, m_ptDefine1, m_ptDefine2),
                                true);
    // A command that succeeds is not enough: corners that define no shape also answer false, which
    // brings up the dialog.
    if (!done || !IsCutAlive() || !GetPrimativeCut().IsDefined()) return false;
    document.UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::EditorGeometry, nullptr);
    // An open child editor is refreshed in place of this one, since it is the one that draws.
    if (CEditors* child = GetChildEditor()) {
        child->Refresh();
    } else {
        RepaintView();
        Refresh();
    }
    return true;
}

void CPrimativeCutEditor::DropDrag()
{
    DropLayoutDrag();
}

bool CPrimativeCutEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    // Escape is taken only during a layout drag; otherwise false leaves the key to the caller.
    if (key != Qt::Key_Escape || !m_bLButtonDown) return false;
    DropLayoutDrag();
    return true;
}

void CPrimativeCutEditor::DropLayoutDrag()
{
    if (!m_bLButtonDown) return;
    // Cleared before the repaint, or Draw would paint the preview box again. The corners keep
    // their values because they locate the area to repaint.
    m_bLButtonDown = false;
    // The preview box shows only during a drag.
    RepaintView(PreviewClientRect(m_ptDefine1, m_ptDefine2));
    OnChildChangedCut();
}

QRect CPrimativeCutEditor::PreviewClientRect(const CDPoint2D& corner1,
                                             const CDPoint2D& corner2) const
{
    // The rectangle is converted to client pixels and then grown: a snap range of 8, for example,
    // gives a margin of 18.
    return ModelRectToScreen(GetPrimativeCut().GetCreationPreviewBoxRect(corner1, corner2),
                             GetSnapRange() + kRepaintMargin);
}
