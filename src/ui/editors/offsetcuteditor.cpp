/*
 * Runs an editor whose ribbon commands turn a fixed set of source cuts into offset copies. The
 * command handlers store the choice in m_side, m_distance and m_nMode, and the state callbacks
 * read the same members back to the ribbon. Apply builds an undoable command from that choice and
 * keeps the resulting copies in m_applied. Draw paints the sources and those copies, and asks the
 * document each time which of them still exist, so undo needs no bookkeeping here. The mouse
 * handlers serve only view navigation and never touch the cuts.
 */
#include "ui/editors/offsetcuteditor.h"

#include "cuts/basecut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"

#include <QLocale>

#include <algorithm>
#include <cassert>

namespace {

// The distance box shows this many decimals.
constexpr int kDistanceDecimals = 4;

}  // namespace

// The constructor is private, so the base's template creates the editor; the friend declaration in
// the header lets it.
COffsetCutEditor* COffsetCutEditor::Open(CEditorHost& host, const CCutArray& cuts)
{
    return CEditors::Open<COffsetCutEditor>(host, cuts);
}

COffsetCutEditor::COffsetCutEditor(CEditorHost& host, const CCutArray& cuts)
    : CEditors(host),
      m_sources(cuts)
{
    assert(!m_sources.empty() && "an offset needs cuts to offset");
    // Set before the first ribbon update so that the Offset Cut button shows as checked, and so
    // that a press is ignored until Pan or Zoom is chosen.
    m_nMode = RIBBON_COMMAND::kOffsetCut;
    AddOffsetCommands();
    SetCursorId(kArrowCursor);
    host.GetViewport().setFocus(Qt::OtherFocusReason);
    GetDocument().SetEditedCuts(nullptr, &m_sources);
}

// ---------------------------------------------------------------------------------------------
// CEditors

bool COffsetCutEditor::IsEditable() const
{
    return GetDocument().AreCutsInDocument(m_sources);
}

void COffsetCutEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    CQtCanvas canvas(painter);
    const CMirvexDoc& document = GetDocument();
    DrawCuts(m_sources, canvas, modelToClient);
    // A draw can come after a source has left the document and before the Refresh that closes the
    // editor, so each source is tested by itself.
    for (const CSharedPointerWContainer& source : m_sources)
        if (document.IsCutInDocument(source))
            source->GetCut()->Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
    // A set whose Apply was undone is no longer in the document and no longer shown.
    for (const CCutArray& copies : m_applied) {
        // The set is skipped, not erased, so it shows again if the same cuts come back into the
        // document.
        if (!document.AreCutsInDocument(copies)) continue;
        for (const CSharedPointerWContainer& copy : copies)
            copy->GetCut()->Draw(&canvas, kOffsetPen, modelToClient, CDAxisAlignedRect());
    }
}

void COffsetCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    // The base fills in its values first; the active category is then overwritten with this
    // editor's own.
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kOffsetCutCategory});
    activeCategory = kOffsetCutCategory;
}

bool COffsetCutEditor::CanZoom() const
{
    return !m_bLButtonDown;
}

// ---------------------------------------------------------------------------------------------
// Mouse: only the temporary Pan and Zoom drags

void COffsetCutEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    // A second press during a drag is ignored too, so it cannot overwrite m_ptLastMouse.
    if (m_bLButtonDown || (m_nMode != RIBBON_COMMAND::kPan && m_nMode != RIBBON_COMMAND::kZoom))
        return;
    m_bLButtonDown = true;
    m_ptLastMouse = point;
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
}

void COffsetCutEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    TrackMouse(point, buttons);
    UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
}

void COffsetCutEditor::OnLButtonUp(QPoint /*point*/, Qt::KeyboardModifiers /*modifiers*/)
{
    // Cleared in every mode: if the mode changed during the drag, a flag left set would keep
    // CanZoom false.
    m_bLButtonDown = false;
}

void COffsetCutEditor::DropDrag()
{
    m_bLButtonDown = false;
}

// ---------------------------------------------------------------------------------------------
// Commands

void COffsetCutEditor::AddOffsetCommands()
{
    AddTemporaryTools();
    AddAnsweredCommands(
        {RIBBON_COMMAND::kCancel}, [this](int /*id*/) { Cancel(); },
        [](CCommandUi& ui) { ui.enabled = true; });
    AddCloseCommands({RIBBON_COMMAND::kDone});
    AddAnsweredCommands(
        {RIBBON_COMMAND::kOffsetCut},
        [this](int /*id*/) {
            m_nMode = RIBBON_COMMAND::kOffsetCut;
            SetCursorId(kArrowCursor);
            ShowHelpTopic(kOffsetHelp);
            Redraw();
        },
        [this](CCommandUi& ui) {
            ui.enabled = true;
            ui.checked = m_nMode == RIBBON_COMMAND::kOffsetCut;
        });
    // One pair of callbacks serves both buttons, told apart by the id. With m_side at Outside,
    // kInside compares Outside with Inside and is unchecked, while kOutside compares equal and is
    // checked.
    AddAnsweredCommands(
        {RIBBON_COMMAND::kInside, RIBBON_COMMAND::kOutside},
        [this](int id) {
            m_side = id == RIBBON_COMMAND::kInside ? UNDO::EOffsetSide::Inside
                                                   : UNDO::EOffsetSide::Outside;
        },
        [this](CCommandUi& ui) {
            ui.enabled = true;
            ui.checked = m_side == (ui.id == RIBBON_COMMAND::kInside ? UNDO::EOffsetSide::Inside
                                                                     : UNDO::EOffsetSide::Outside);
        });
    AddAnsweredCommands(
        {RIBBON_COMMAND::kOffsetDistance}, [this](int /*id*/) { TakeDistanceBox(); },
        [this](CCommandUi& ui) {
            ui.enabled = true;
            GetRibbonFields().ShowNumber(RIBBON_COMMAND::kOffsetDistance, m_distance,
                                         kDistanceDecimals);
        });
    // The state comes from the box's current text, not from m_distance, so typing 0.25 enables the
    // button before the value has been taken.
    AddAnsweredCommands(
        {RIBBON_COMMAND::kOffsetApply}, [this](int /*id*/) { Apply(); },
        [this](CCommandUi& ui) { ui.enabled = ReadDistance() > 0.0; });
}

void COffsetCutEditor::Apply()
{
    if (!TakeDistanceBox()) return;
    CMirvexDoc& document = GetDocument();
    auto command =
        std::make_unique<UNDO::CCreateOffsetCutCommand>(document, m_sources, m_side, m_distance);
    // The reference is bound before the move because the move empties the unique_ptr, while the
    // command itself stays at its address.
    const UNDO::CCreateOffsetCutCommand& offset = *command;
    // After a refusal the command may already be destroyed, so offset must not be read past this
    // point.
    if (!DoCommand(std::move(command), true)) return;
    // The manager keeps the command: its copies stay valid while it is in the history.
    m_applied.push_back(offset.GetCreatedCuts());
    // Every view, this one too: its cached picture gets the copies, which stay after the editor.
    document.UpdateAllViews(EViewHint::CutsAdded, &m_applied.back());
    Redraw();
}

void COffsetCutEditor::Cancel()
{
    // Each undo tells the views itself.
    DestroyAndUndo(false);
}

// Stores nothing, so a state update cannot change the distance. A box holding -2 gives 0.
double COffsetCutEditor::ReadDistance() const
{
    const CRibbonFields fields = GetRibbonFields();
    if (!fields.Has(RIBBON_COMMAND::kOffsetDistance)) return m_distance;
    return std::max(0.0, fields.ReadNumber(RIBBON_COMMAND::kOffsetDistance).value_or(0.0));
}

bool COffsetCutEditor::TakeDistanceBox()
{
    const CRibbonFields fields = GetRibbonFields();
    if (!fields.Has(RIBBON_COMMAND::kOffsetDistance)) return true;
    // A negative distance is none: Apply stays off until one above 0 is typed.
    const std::optional<double> distance = fields.TakeNumber(RIBBON_COMMAND::kOffsetDistance);
    // With 1.5 stored, unreadable text leaves 1.5 and answers false; -3 stores 0 and answers true,
    // because it was a number.
    if (distance) m_distance = std::max(0.0, *distance);
    return distance.has_value();
}
