#include "ui/editors/basiccuteditor.h"

#include "cuts/basecut.h"
#include "cuts/combinedcut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"
#include "ui/views/designview.h"
#include "ui/views/qtcanvas.h"

#include <QWidget>

#include <cassert>

CBasicCutEditor::CBasicCutEditor(CDesignView& view, const CSharedPointerWContainer& cut)
    : CEditors(view),
      m_cut(cut)
{
    assert(!m_cut.IsNull() && "an editor of an existing cut");
    m_bInitializing = true;
    m_nMode = kLayoutMode;
    GetDocument().SetEditedCut(nullptr, m_cut);
    Redraw();
    m_bInitializing = false;
    view.viewport()->setFocus(Qt::OtherFocusReason);
}

bool CBasicCutEditor::IsCutAlive() const
{
    return GetDocument().IsCutInDocument(m_cut);
}

void CBasicCutEditor::Refresh()
{
    RefreshEditedCut();
}

int CBasicCutEditor::GetHelpTopicId() const
{
    return GetModeHelpTopicId(kBasicCutHelp);
}

void CBasicCutEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    if (CEditors* child = GetChildEditor()) {
        child->Draw(painter, modelToClient);
        return;
    }
    if (!IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    m_cut->GetCut()->Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
}

bool CBasicCutEditor::CanZoom() const
{
    return !m_bLButtonDown && QWidget::mouseGrabber() == nullptr;
}

void CBasicCutEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (m_nMode == kZoomMode || m_nMode == kPanMode) m_ptLastMouse = point;
}

void CBasicCutEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
    if (m_nMode == kZoomMode || m_nMode == kPanMode) HandlePanZoomMove(buttons, point, false);
    GetDesignView()->UpdateRulerTrackers(point);
    GetDesignView()->ShowCursorPosition(point);
}

bool CBasicCutEditor::OnCommand(int id)
{
    return OnToolOrEditMode(id, EPointMove::NotOffered) || CEditors::OnCommand(id);
}

bool CBasicCutEditor::OnUpdateCommand(CCommandUi& ui)
{
    return OnUpdateToolOrEditMode(ui, EPointMove::NotOffered) || CEditors::OnUpdateCommand(ui);
}

// ---------------------------------------------------------------------------------------------
// CCombinedCutEditor

CCombinedCutEditor* CCombinedCutEditor::Open(CDesignView& view, const CSharedPointerWContainer& cut)
{
    assert(!cut.IsNull() && dynamic_cast<const CCombinedCut*>(cut->GetCut()) != nullptr);
    return CEditors::Open<CCombinedCutEditor>(view, cut);
}

CCombinedCutEditor::CCombinedCutEditor(CDesignView& view, const CSharedPointerWContainer& cut)
    : CBasicCutEditor(view, cut)
{}

void CCombinedCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CBasicCutEditor::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kCombinedCutCategory,
                                 CCutToolPathRibbon::kCategory});
    activeCategory = kCombinedCutCategory;
}

bool CCombinedCutEditor::IsCategoryAllowed(int categoryDataId) const
{
    // The editor's own category holds Done and Cancel: the ribbon must not stay on it once the
    // editor is gone.
    return categoryDataId != kCombinedCutCategory;
}
