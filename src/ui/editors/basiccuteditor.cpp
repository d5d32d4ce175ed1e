/*
 * Draws a cut that is edited as a whole, highlights it and adds its ribbon tabs to those of
 * CEditors. The constructor binds the cut, enters Layout mode and makes the cut the document's
 * edited one before the first redraw. From then on an open child editor takes over the drawing.
 * CCombinedCutEditor adds only its category and a checked way to open it.
 */
#include "ui/editors/basiccuteditor.h"

#include "cuts/basecut.h"
#include "cuts/combinedcut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"

#include <cassert>

CBasicCutEditor::CBasicCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut,
                                 int category)
    : CEditors(host),
      m_category(category)
{
    // Fills m_cut, which the assertion and SetEditedCut below rely on.
    EditCut<CBaseCut>(cut);
    assert(!m_cut.IsNull() && "an editor of an existing cut");
    m_nMode = RIBBON_COMMAND::kLayout;
    AddToolsAndEditModes(EPointMove::NotOffered);
    GetDocument().SetEditedCut(nullptr, m_cut);
    Redraw();
    host.GetViewport().setFocus(Qt::OtherFocusReason);
}

int CBasicCutEditor::GetHelpTopicId() const
{
    return GetModeHelpTopicId(kBasicCutHelp);
}

void CBasicCutEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    // The child editor is asked first; the cut is checked for being alive before m_cut is
    // dereferenced.
    if (DrawChildEditor(painter, modelToClient) || !IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    // Painted after DrawCut so that the highlight lies on top.
    m_cut->GetCut()->Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
}

void CBasicCutEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    // The start point for the drag; other modes leave m_ptLastMouse alone.
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) m_ptLastMouse = point;
}

void CBasicCutEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    TrackMouse(point, buttons);
    UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
}

void CBasicCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, m_category,
                                 CCutToolPathRibbon::kCategory});
    // Set after the base call, so the kind's category replaces any choice made there.
    activeCategory = m_category;
}

// ---------------------------------------------------------------------------------------------
// CCombinedCutEditor

CCombinedCutEditor* CCombinedCutEditor::Open(CEditorHost& host, const CSharedPointerWContainer& cut)
{
    // The null test must precede the cast, which dereferences cut. Builds with NDEBUG drop both
    // checks, so callers must pass a combined cut.
    assert(!cut.IsNull() && dynamic_cast<const CCombinedCut*>(cut->GetCut()) != nullptr);
    return CEditors::Open<CCombinedCutEditor>(host, cut);
}

CCombinedCutEditor::CCombinedCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut)
    : CBasicCutEditor(host, cut, kCombinedCutCategory)
{}
