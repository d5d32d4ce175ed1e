/*
 * Places a drill pattern by a click and records its options, on top of what CEditors gives an
 * editor. The constructor takes up the given cut or adds a new one, and starts in Drill Position
 * mode. A press sets m_bLButtonDown; the release tests and clears it before it records the
 * position, so whatever clears the flag in between cancels the click. Draw chooses its picture by
 * m_nMode and by whether the pattern has a reference point yet. The settings command runs a modal
 * sheet and records the configuration and options it gives back.
 */
#include "ui/editors/drillcuteditor.h"

#include "commands/drillcutcommands.h"
#include "core/applicationservices.h"
#include "cuts/drillcut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/drillcutoptionpages.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"

#include <QPainter>

#include <cassert>

namespace {

constexpr int kToolPathTab = 40;
// The screen height above which the large marker is drawn, and the marker's sides.
constexpr int kLargeScreen = 600;
// Both sides are odd, so the halved side in Draw leaves a middle pixel: 15 / 2 is 7, with seven
// pixels on either side of it.
constexpr int kLargeMarker = 15;
constexpr int kSmallMarker = 11;
// The guides of the pattern: solid opaque blue, one pixel.
constexpr CCanvasPen kGuidePen{0xff0000ffU, 1.0f, ECanvasDash::Solid};
const QColor kMarkerColour(0, 160, 0);

}  // namespace

CDrillCutEditor* CDrillCutEditor::Open(CEditorHost& host, const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CDrillCutEditor>(host, cut);
}

CDrillCutEditor::CDrillCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut)
    : CEditors(host)
{
    EditCut<CDrillCut>(cut);
    m_nMode = RIBBON_COMMAND::kDrillPosition;
    AddDrillCommands();
    if (m_cut.IsNull()) {
        AddNewCut(std::make_unique<CDrillCut>());
    } else {
        // GetDrillCut casts without a check, so a cut of another kind has to be caught here, in a
        // debug build.
        assert(dynamic_cast<const CDrillCut*>(m_cut->GetCut()) != nullptr);
        GetDocument().SetEditedCut(nullptr, m_cut);
        Redraw();
    }
    host.GetViewport().setFocus(Qt::OtherFocusReason);
}

const CDrillCut& CDrillCutEditor::GetDrillCut() const
{
    // Needs a living m_cut: the callers test IsCutAlive before they come here.
    return static_cast<const CDrillCut&>(*m_cut->GetCut());
}

// ---------------------------------------------------------------------------------------------
// CEditors

void CDrillCutEditor::ResumeLayoutMode()
{
    // The mode is set before the child goes, so that the Refresh below already finds the editor in
    // its main mode.
    m_nMode = RIBBON_COMMAND::kDrillPosition;
    if (CEditors* child = GetChildEditor()) child->Destroy();
    Refresh();
}

int CDrillCutEditor::GetHelpTopicId() const
{
    const int topic = GetModeHelpTopicId(kDrillHelp);
    // Any mode but Drill Position has to bring a help page of its own; getting kDrillHelp back for
    // one means that the mode is not known here.
    assert((m_nMode == RIBBON_COMMAND::kDrillPosition || topic != kDrillHelp) &&
           "a mode the drill editor does not have");
    return topic;
}

void CDrillCutEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    // An open child editor draws in place of this one. The test for a living cut has to come
    // before GetDrillCut, which dereferences m_cut.
    if (DrawChildEditor(painter, modelToClient) || !IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    const CDrillCut& drill = GetDrillCut();
    if (!drill.IsDefined()) return;
    // Outside the main mode the pattern is shown as plain highlighted geometry; the guides and the
    // marker belong to placing it.
    if (m_nMode != RIBBON_COMMAND::kDrillPosition) {
        drill.Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
        return;
    }
    CDPoint2D location;
    // Without a reference point there is nowhere to put the marker, and location holds nothing to
    // draw from.
    if (!drill.GetReferencePoint(location)) return;
    drill.DrawLayoutGuides(&canvas, kHighlightPen, kGuidePen, modelToClient, CDAxisAlignedRect());
    // A height of exactly 600 still gets the small marker; 601 gets the large one.
    const int marker =
        GetSettingsServices().GetScreenHeight() > kLargeScreen ? kLargeMarker : kSmallMarker;
    // The marker is sized in screen pixels after the conversion, so zooming does not scale it.
    // With a side of 15 and the point at x = 100 it covers 93 to 107.
    const QPoint at = ModelToScreen(location);
    DrawShadedBall(painter, QRect(at.x() - marker / 2, at.y() - marker / 2, marker, marker),
                   kMarkerColour);
}

void CDrillCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(),
                  {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kDrillCutCategory, kToolPathTab});
    activeCategory = kDrillCutCategory;
}

void CDrillCutEditor::UpdateCursor(QPoint point, bool leftButtonDown)
{
    if (m_nMode == RIBBON_COMMAND::kDrillPosition)
        SetCursorId(kDrillCursor);
    else
        CEditors::UpdateCursor(point, leftButtonDown);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CDrillCutEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!IsCutAlive()) return;
    m_bLButtonDown = true;
    // Zoom and Pan measure the mouse's way from this point; a press in the main mode needs no
    // start, as the release alone gives the position.
    if (m_nMode == RIBBON_COMMAND::kPan || m_nMode == RIBBON_COMMAND::kZoom) m_ptLastMouse = point;
}

void CDrillCutEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    TrackMouse(point, buttons);
    UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
}

void CDrillCutEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    // A release counts only after a press seen by this editor. Escape and DropDrag clear the flag,
    // so the release that follows them ends here and records nothing.
    if (!m_bLButtonDown) return;
    m_bLButtonDown = false;
    // Tested after the flag is cleared, so a release in Zoom or Pan also ends its press. The cut
    // is tested again because it may have left the document since the press.
    if (m_nMode != RIBBON_COMMAND::kDrillPosition || !IsCutAlive()) return;
    // The hole goes where the user clicked, not to the nearest grid point.
    RecordCommand(std::make_unique<UNDO::CDrillCutPositionCommand>(GetDocument(), m_cut,
                                                                   ScreenToModel(point)));
    RefreshChildOrRepaint();
}

void CDrillCutEditor::DropDrag()
{
    m_bLButtonDown = false;
}

bool CDrillCutEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    // Escape is taken only while a press is pending; otherwise false reports the key as not
    // handled.
    if (key != Qt::Key_Escape || !m_bLButtonDown) return false;
    m_bLButtonDown = false;
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CDrillCutEditor::AddDrillCommands()
{
    AddTemporaryTools();
    AddCommands(
        {RIBBON_COMMAND::kSize, RIBBON_COMMAND::kRotate}, [this](int id) { return OnEditMode(id); },
        [this](CCommandUi& ui) { return OnUpdateEditMode(ui); });
    // A drill pattern is placed by its position and has no points to move.
    AddAnsweredCommands({RIBBON_COMMAND::kLayout, RIBBON_COMMAND::kPointMove}, {},
                        [](CCommandUi& ui) { ui.enabled = false; });
    AddAnsweredCommands(
        {RIBBON_COMMAND::kDrillPosition},
        [this](int /*id*/) {
            // The command can arrive without its button having been updated, so it tests the cut
            // itself instead of relying on ui.enabled.
            if (!IsCutAlive() || !GetRibbonFields().HasRibbon()) return;
            m_nMode = RIBBON_COMMAND::kDrillPosition;
            ShowHelpTopic(GetHelpTopicId());
            SetCursorId(kDrillCursor);
        },
        [this](CCommandUi& ui) {
            ui.enabled = IsCutAlive();
            ui.checked = ui.enabled && m_nMode == RIBBON_COMMAND::kDrillPosition;
        });
    AddAnsweredCommands(
        {RIBBON_COMMAND::kDrillLayoutSettings},
        [this](int /*id*/) {
            if (IsCutAlive()) OnLayoutSettings();
        },
        [this](CCommandUi& ui) { ui.enabled = IsCutAlive(); });
}

void CDrillCutEditor::OnLayoutSettings()
{
    const CDrillCut& drill = GetDrillCut();
    CDrillCutOptionsSheet sheet(GetDocument(), drill.GetToolPathConfig(), drill.GetOptions(),
                                GetHost().GetSettings(), &GetHost().GetWidget());
    // The sheet runs its own event loop, in which the cut may leave the document, so it is tested
    // again. The reference taken above is not used after this point.
    if (!sheet.Exec() || !IsCutAlive()) return;
    CMirvexDoc& document = GetDocument();
    DoCommand(std::make_unique<UNDO::CDrillCutOptionsCommand>(document, m_cut, sheet.GetConfig(),
                                                              sheet.GetOptions()),
              true);
    // The first hint names the cut whose tool-path settings changed, the second has the geometry
    // drawn anew. Both follow the command, so the views read the new options.
    const CCutArray changed{m_cut};
    document.UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::ToolPathSettings, &changed);
    document.UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::EditorGeometry, nullptr);
    RefreshChildOrRepaint();
}
