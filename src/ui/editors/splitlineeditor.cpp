/*
 * Lets the user pick one anchor or one segment of a line cut and turns that pick into a single
 * split command. A press goes through HitTest, which stores the pick either as a flag in
 * m_controlPoints or as an index in m_nSelectedSegment; m_bAtPoint says which of the two counts.
 * Draw, the state of Done and OnDone read the pick from there. OnDone asks its question, builds
 * the command, checks its pieces, closes the editor and last runs the command; the order matters
 * because the steps before the closing can still turn back.
 */
#include "ui/editors/splitlineeditor.h"

#include "commands/linecommands.h"
#include "core/stringtable.h"
#include "cuts/linecut.h"
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/taskdialog/xtaskdialogclient.h"

#include <cassert>
#include <iterator>
#include <memory>

namespace {

constexpr int kSplitHelp = 382;
// The question before a split whose result may surprise.
constexpr unsigned kCancelOperation = 1063;
constexpr unsigned kCreateSingleLine = 1064;
constexpr unsigned kEndPointQuestion = 1065;
constexpr unsigned kEndSegmentQuestion = 1066;
constexpr unsigned kClosedAtPointQuestion = 1067;
constexpr unsigned kClosedAtSegmentQuestion = 1068;
constexpr unsigned kSplitCutInfo = 1069;
// A split that would leave no line.
constexpr unsigned kNothingLeft = 2300;
// The selected segment.
constexpr CCanvasPen kSegmentPen{0xff0000ffU, 2.0f, ECanvasDash::Solid};

}  // namespace

CSplitLineEditor* CSplitLineEditor::Open(CEditorHost& host, const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CSplitLineEditor>(host, cut);
}

CSplitLineEditor::CSplitLineEditor(CEditorHost& host, const CSharedPointerWContainer& cut)
    : CEditors(host)
{
    // EditCut comes first: the assert, GetLine and SetEditedCut below work on m_cut.
    EditCut<CLineCut>(cut);
    assert(IsCutAlive());
    AddSplitCommands();
    m_nMode = RIBBON_COMMAND::kSplitSelect;
    SetCursorId(kNothingHereCursor);
    GetLine().GetControlPointSets(m_controlPoints, false);
    UpdateScreenPoints(m_controlPoints);
    GetDocument().SetEditedCut(nullptr, m_cut);
    host.GetViewport().setFocus(Qt::OtherFocusReason);
}

// The cast is unchecked, so m_cut must hold a line cut; the constructor's EditCut<CLineCut> is
// what puts one there.
const CLineCut& CSplitLineEditor::GetLine() const
{
    return static_cast<const CLineCut&>(*m_cut->GetCut());
}

bool CSplitLineEditor::HitTest(QPoint point, bool select)
{
    assert(m_nMode == RIBBON_COMMAND::kSplitSelect);
    if (m_bAtPoint) {
        if (select)
            for (LINE_CUT::CControlPointSet& set : m_controlPoints)
                set.ClearPointFlags();
        // The later set first: a joint is the start of the later segment.
        for (auto set = m_controlPoints.rbegin(); set != m_controlPoints.rend(); ++set)
            for (int i = 1; i >= 0; --i)
                if (set->HitTestPoint({point.x(), point.y()}, i)) {
                    // Returning at the first hit keeps the flags to one point, though a joint has
                    // a handle in both neighbouring sets. Where sets 2 and 3 meet, set 3 is tried
                    // first and its start is flagged; set 2's end stays clear.
                    if (select) set->SetPointFlags(i, 1U);
                    return true;
                }
        return false;
    }
    if (select) m_nSelectedSegment = -1;
    const CDPoint2D p = ScreenToModel(point);
    // Counts along while the list is walked by iterator; Draw and the split command take the same
    // zero-based index.
    int index = 0;
    for (const auto& segment : GetLine().GetSegments()) {
        if (segment->HitTest(p)) {
            if (select) m_nSelectedSegment = index;
            return true;
        }
        ++index;
    }
    return false;
}

bool CSplitLineEditor::HasSelection() const
{
    if (!m_bAtPoint) return m_nSelectedSegment >= 0;
    for (const LINE_CUT::CControlPointSet& set : m_controlPoints)
        if (set.GetPointFlags(0) != 0 || set.GetPointFlags(1) != 0) return true;
    return false;
}

void CSplitLineEditor::ClearSelection()
{
    // Both kinds are reset whatever m_bAtPoint says, so no pick of the other kind is left behind
    // after a switch.
    m_nSelectedSegment = -1;
    for (LINE_CUT::CControlPointSet& set : m_controlPoints)
        set.ClearPointFlags();
}

// ---------------------------------------------------------------------------------------------
// CEditors

int CSplitLineEditor::GetHelpTopicId() const
{
    return GetModeHelpTopicId(kSplitHelp);
}

void CSplitLineEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kSplitLineTab});
    activeCategory = kSplitLineTab;
}

void CSplitLineEditor::UpdateCursor(QPoint point, bool leftButtonDown)
{
    if (m_nMode != RIBBON_COMMAND::kSplitSelect) {
        CEditors::UpdateCursor(point, leftButtonDown);
        return;
    }
    // Hovering tests with select false, so it leaves the pick as it is.
    SetCursorId(HitTest(point, false) ? kSomethingHereCursor : kNothingHereCursor);
}

void CSplitLineEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    if (!IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    GetLine().Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
    UpdateScreenPoints(m_controlPoints);
    // The index is held against the present segment count because std::next beyond the end of the
    // list is undefined.
    if (!m_bAtPoint && m_nSelectedSegment >= 0 && m_nSelectedSegment < GetLine().GetSegmentCount())
        (*std::next(GetLine().GetSegments().begin(), m_nSelectedSegment))
            ->Draw(&canvas, kSegmentPen, modelToClient);
    // Handles go on last and in set order, so at a joint the later set's start covers the earlier
    // set's end. That is the one HitTest flags, which keeps its selected picture on top.
    for (const LINE_CUT::CControlPointSet& set : m_controlPoints)
        for (int i = 0; i < 2; ++i)
            DrawLineHandle(painter, set.GetScreenPoint(i),
                           m_bAtPoint ? set.GetPointImage(i) : LINE_CUT::EHandleImage::Anchor);
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CSplitLineEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!IsCutAlive()) return;
    m_bLButtonDown = true;
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) {
        m_ptLastMouse = point;
        return;
    }
    // The result is not needed: a hit and a miss can both change the selection, so the view is
    // repainted either way.
    HitTest(point, true);
    RepaintView();
}

void CSplitLineEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    TrackMouse(point, buttons);
    UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
}

void CSplitLineEditor::OnLButtonUp(QPoint /*point*/, Qt::KeyboardModifiers /*modifiers*/)
{
    m_bLButtonDown = false;
}

void CSplitLineEditor::DropDrag()
{
    m_bLButtonDown = false;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CSplitLineEditor::AddSplitCommands()
{
    AddTemporaryTools();
    // Nothing is recorded before Done: Cancel only closes the editor.
    AddCloseCommands({RIBBON_COMMAND::kCancel});
    // HasSelection is tested in the state and again in the action, so OnDone can count on a pick
    // when it reads m_nSelectedSegment or the point flags.
    AddAnsweredCommands(
        {RIBBON_COMMAND::kDone},
        [this](int /*id*/) {
            if (HasSelection()) OnDone();
        },
        [this](CCommandUi& ui) { ui.enabled = HasSelection(); });
    AddAnsweredCommands(
        {RIBBON_COMMAND::kSplitAtPoint, RIBBON_COMMAND::kSplitAtSegment},
        [this](int id) {
            // Compared before m_bAtPoint is set: choosing the kind already in use keeps the
            // selection, a real switch drops it.
            if (m_bAtPoint != (id == RIBBON_COMMAND::kSplitAtPoint)) ClearSelection();
            m_bAtPoint = id == RIBBON_COMMAND::kSplitAtPoint;
            Redraw();
        },
        [this](CCommandUi& ui) {
            ui.enabled = true;
            // Checked when both sides agree: in segment mode m_bAtPoint is false and the
            // comparison for At Segment is false too, so that button is checked.
            ui.checked = m_bAtPoint == (ui.id == RIBBON_COMMAND::kSplitAtPoint);
        });
    AddAnsweredCommands(
        {RIBBON_COMMAND::kSplitSelect},
        [this](int /*id*/) {
            m_nMode = RIBBON_COMMAND::kSplitSelect;
            ShowHelpTopic(GetHelpTopicId());
        },
        [this](CCommandUi& ui) {
            ui.enabled = true;
            ui.checked = m_nMode == RIBBON_COMMAND::kSplitSelect;
        });
}

// Closed lines are sorted out first because they have no end segment or end point to compare with.
// On an open line of five segments, indexes 0 and 4 ask and 1 to 3 give 0.
unsigned CSplitLineEditor::GetDoneQuestion() const
{
    const CLineCut& line = GetLine();
    if (line.IsClosed()) return m_bAtPoint ? kClosedAtPointQuestion : kClosedAtSegmentQuestion;
    if (!m_bAtPoint)
        return m_nSelectedSegment == 0 || m_nSelectedSegment == line.GetSegmentCount() - 1
                   ? kEndSegmentQuestion
                   : 0U;
    // front() and back() are undefined on an empty list, hence the tests before them.
    const bool atStart = !m_controlPoints.empty() && m_controlPoints.front().GetPointFlags(0) != 0;
    const bool atEnd = !m_controlPoints.empty() && m_controlPoints.back().GetPointFlags(1) != 0;
    return atStart || atEnd ? kEndPointQuestion : 0U;
}

void CSplitLineEditor::OnDone()
{
    if (const unsigned question = GetDoneQuestion(); question != 0U) {
        CXTaskDialogClient ask(&GetHost().GetWidget());
        ask.SetWindowTitle(kSplitCutInfo);
        ask.SetMainInstruction(question);
        ask.SetMainIcon(TASK_DIALOG::EIcon::Information);
        ask.SetButtons({{kCreateLine, kCreateSingleLine}, {kCancelSplit, kCancelOperation}},
                       kCancelSplit);
        ask.ModifyFlags(0, TASK_DIALOG::UseCommandLinks | TASK_DIALOG::AllowCancellation);
        if (ask.DoModal() != kCreateLine) return;
    }
    CMirvexDoc& document = GetDocument();
    std::unique_ptr<UNDO::CSplitLineCutCommand> split =
        m_bAtPoint
            ? std::make_unique<UNDO::CSplitLineCutCommand>(document, m_cut, m_controlPoints)
            : std::make_unique<UNDO::CSplitLineCutCommand>(document, m_cut, m_nSelectedSegment);
    // The split is worked out when the command is made: one that leaves no line is refused
    // before the editor goes, not discarded after the user agreed.
    if (split->GetPieces().empty()) {
        CXTaskDialogClient refuse(&GetHost().GetWidget());
        refuse.SetWindowTitle(kSplitCutInfo);
        refuse.SetMainInstruction(kNothingLeft);
        refuse.SetMainIcon(TASK_DIALOG::EIcon::Information);
        refuse.SetCommonButtons(TASK_DIALOG::OkButton);
        refuse.DoModal();
        // The command goes out of scope without having been run, and the selection is still there
        // for another try.
        return;
    }
    // From here on no member is used: the command was already given the cut and the pick, and
    // document was fetched beforehand, so the editor may go.
    Destroy();
    document.GetCommandManager().DoCommand(std::move(split), false);
}
