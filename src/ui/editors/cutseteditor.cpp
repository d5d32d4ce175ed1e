/*
 * Holds what a transform on a set of cuts needs, whatever the transform is. Both constructors
 * store the cuts and the tool's description, start in the tool's own mode and register the
 * commands; the one over a host also hands its set to the document. IsEditable then decides from
 * the living cuts, the capability bits they share and CanWorkOn whether the work may go on. During
 * a drag BackUpCuts comes first and PutCutsBack last, and AfterChange passes the result on to the
 * views and a parent editor.
 */
#include "ui/editors/cutseteditor.h"

#include "cuts/basecut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"

#include <algorithm>
#include <cassert>

CCutSetEditor::CCutSetEditor(CEditors& parent, const CSharedPointerWContainer& cut,
                             const CTransformTool& tool)
    : CEditors(parent),
      m_cuts{cut},
      m_tool(tool)
{
    assert(!cut.IsNull());
    m_nMode = tool.mode;
    AddCutSetCommands();
    // The tool answers the editor-level commands for its cut itself.
    m_bDeferToParent = false;
    GetHost().GetViewport().setFocus(Qt::OtherFocusReason);
}

CCutSetEditor::CCutSetEditor(CEditorHost& host, const CCutArray& cuts, const CTransformTool& tool)
    : CEditors(host),
      m_cuts(cuts),
      m_tool(tool)
{
    assert(!cuts.empty());
    m_nMode = tool.mode;
    AddCutSetCommands();
    m_bDeferToParent = false;
    host.GetViewport().setFocus(Qt::OtherFocusReason);
    GetDocument().SetEditedCuts(nullptr, &m_cuts);
}

bool CCutSetEditor::AreCutsAlive() const
{
    return !m_cuts.empty() && GetDocument().AreCutsInDocument(m_cuts);
}

int CCutSetEditor::GetCapabilities() const
{
    // A bit survives only when every cut has it: the words 0x0003 and 0x0006 leave 0x0002. An
    // empty set would keep all sixteen starting bits; IsEditable rules that out by asking
    // AreCutsAlive first.
    int capabilities = 0xFFFF;
    for (const CSharedPointerWContainer& cut : m_cuts)
        capabilities &= cut->GetCut()->GetCapabilities();
    return capabilities;
}

bool CCutSetEditor::IsPanOrZoomMode() const
{
    return m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan;
}

bool CCutSetEditor::IsEditable() const
{
    if (!AreCutsAlive() || (GetCapabilities() & m_tool.capability) == 0) return false;
    return std::all_of(m_cuts.begin(), m_cuts.end(), [this](const CSharedPointerWContainer& cut) {
        return CanWorkOn(*cut->GetCut());
    });
}

bool CCutSetEditor::CanWorkOn(const CBaseCut& cut) const
{
    return cut.IsDefined();
}

int CCutSetEditor::GetHelpTopicId() const
{
    return GetModeHelpTopicId(m_tool.helpTopic);
}

CSharedPointerWContainer CCutSetEditor::GetEditedCut() const
{
    return AreCutsAlive() ? m_cuts.front() : CSharedPointerWContainer();
}

void CCutSetEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, m_tool.category});
    activeCategory = m_tool.category;
}

void CCutSetEditor::DrawHighlightedCuts(QPainter& painter, const CMatrix3DSlow& modelToClient) const
{
    CQtCanvas canvas(painter);
    DrawCuts(m_cuts, canvas, modelToClient);
    for (const CSharedPointerWContainer& cut : m_cuts)
        cut->GetCut()->Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
}

void CCutSetEditor::BackUpCuts() const
{
    ChangeLive([this] {
        // Every cut backed up, or, when memory runs out, none: a drag starts with all of them.
        std::size_t made = 0;
        try {
            for (; made < m_cuts.size(); ++made)
                m_cuts[made]->GetCut()->CreateBackup();
        } catch (...) {
            // If the third CreateBackup throws, made is 2, so the backups of cuts 1 and 0 are
            // deleted and the loop ends. The cut that threw is left alone, and the exception goes
            // on to the caller.
            while (made-- > 0)
                m_cuts[made]->GetCut()->DeleteBackup();
            throw;
        }
    });
}

void CCutSetEditor::PutCutsBack() const
{
    // One answer for the whole set, taken before a cut is touched: when a single cut has left the
    // document none is restored, yet every backup is dropped.
    const bool alive = AreCutsAlive();
    ChangeLive([this, alive] {
        for (const CSharedPointerWContainer& cut : m_cuts) {
            if (alive) cut->GetCut()->RestoreBackup();
            cut->GetCut()->DeleteBackup();
        }
    });
}

void CCutSetEditor::AfterChange(bool hintSent)
{
    // With hintSent true a recorded command has told the views already, and a second hint would
    // only repeat their update.
    if (!hintSent)
        GetDocument().UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::EditorGeometry,
                                     nullptr);
    RepaintView();
    if (CEditors* parent = GetParentEditor()) parent->OnChildChangedCut();
}

void CCutSetEditor::AddCutSetCommands()
{
    // Every change is recorded as it is made: closing keeps them all.
    AddCloseCommands({RIBBON_COMMAND::kDone, RIBBON_COMMAND::kCancel});
    AddCommands(
        {m_tool.mode, RIBBON_COMMAND::kZoom, RIBBON_COMMAND::kPan},
        [this](int id) { return OnModeCommand(id); },
        [this](CCommandUi& ui) { return OnUpdateModeCommand(ui); });
}

bool CCutSetEditor::OnUpdateModeCommand(CCommandUi& ui) const
{
    ui.enabled = true;
    ui.checked = ui.id == m_nMode;
    return true;
}

bool CCutSetEditor::OnModeCommand(int id)
{
    // Choosing the active mode again changes nothing. Of the ids registered here, only Zoom and
    // Pan get past the next test to OnTemporaryTool.
    if (id == m_nMode) return true;
    if (id != m_tool.mode) return OnTemporaryTool(id);
    m_nMode = id;
    ShowHelpTopic(m_tool.helpTopic);
    SetCursorId(kArrowCursor);
    Redraw();
    return true;
}
