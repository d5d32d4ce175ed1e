/*
 * Lets the user edit one text cut, by ribbon commands and by mouse, and creates the cut when none
 * is given. The current mode m_nMode decides what a press means: dragging the spacing handle,
 * dragging the shift handle along a path, or picking the cut the text follows. A handle drag
 * changes the cut live from the value held at the press; the release puts that value back and
 * records the result as one undoable command. Cached path candidates and path points feed hit
 * tests, drag arithmetic and the enabled state of ribbon commands, so they must be read again
 * after a change to the path.
 */
#include "ui/editors/textcuteditor.h"

#include "commands/textcutcommands.h"
#include "core/applicationservices.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/groupcut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/pointsequence.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editorregistry.h"
#include "ui/editors/textcuteditorrawdlg.h"
#include "ui/ribbon/ribbontable.h"

#include <QWidget>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <set>
#include <span>

namespace {

// The help pages of the modes (string numbers).
constexpr int kTextHelp = 383;
constexpr int kSpacingHelp = 386;
constexpr int kPickHelp = 385;
constexpr int kShiftHelp = 384;
constexpr int kToolPathTab = 40;
// Decimals of the centre and offset boxes.
constexpr int kBoxDecimals = 3;
// More points than any text is set in (a bound for a typed size).
constexpr double kMostPoints = 10000.0;
// The blue of the handle picture.
const QColor kHandleColour(0, 70, 220);

// Every cut whose geometry follows cut's, directly or through others.
std::set<const CBaseCut*> DependentsOf(const CSharedPointerWContainer& cut)
{
    // Walks the dependents with an explicit worklist. A cut is pushed only when its insertion into
    // found is new, so shared dependents are visited once and a cycle ends.
    std::set<const CBaseCut*> found;
    std::vector<CSharedPointerWContainer> open{cut};
    while (!open.empty()) {
        const CSharedPointerWContainer next = open.back();
        open.pop_back();
        for (const CWeakPointerWContainer& weak : next->GetCut()->GetFamilyDependents()) {
            const CSharedPointerWContainer dependent = weak.Lock();
            if (dependent.IsNull()) continue;
            // The root goes in beside the dependent, so that the dependents of the root are
            // followed too. When a dependent is its own root, the second insertion fails and
            // nothing is queued twice.
            const CSharedPointerWContainer root = dependent->GetCut()->GetRoot();
            for (const CSharedPointerWContainer& each : {dependent, root})
                if (!each.IsNull() && found.insert(each->GetCut()).second) open.push_back(each);
        }
    }
    return found;
}

// The ribbon commands by the handler that takes them.
constexpr int kFontCommands[] = {
    RIBBON_COMMAND::kPointSize,   RIBBON_COMMAND::kTextString,  RIBBON_COMMAND::kFont,
    RIBBON_COMMAND::kBold,        RIBBON_COMMAND::kItalic,      RIBBON_COMMAND::kTextSpacing,
    RIBBON_COMMAND::kTextCentreX, RIBBON_COMMAND::kTextCentreY, RIBBON_COMMAND::kCutDetails,
};
constexpr int kCurveCommands[] = {
    RIBBON_COMMAND::kTextHorizontal, RIBBON_COMMAND::kTextVertical, RIBBON_COMMAND::kTextOnPath,
    RIBBON_COMMAND::kTextPathOffset, RIBBON_COMMAND::kTextReverse,  RIBBON_COMMAND::kTextCutPath,
};
constexpr int kLayoutCommands[] = {
    RIBBON_COMMAND::kLayout,    RIBBON_COMMAND::kSize,         RIBBON_COMMAND::kRotate,
    RIBBON_COMMAND::kTextShift, RIBBON_COMMAND::kTextPickPath,
};

}  // namespace

CTextCutEditor* CTextCutEditor::Open(CEditorHost& host, const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CTextCutEditor>(host, cut);
}

CTextCutEditor::~CTextCutEditor()
{
    // Deleting null does nothing, so this also covers an editor whose dialog was never shown.
    delete m_rawDlg.data();
}

// Opens on an existing text or, with a null cut, on a new one. Both branches must leave m_cut set
// before the path updates at the end, because those read the cut without a null check.
CTextCutEditor::CTextCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut)
    : CEditors(host)
{
    EditCut<CTextCut>(cut);
    AddTextCommands();
    // A new editor starts in the plain layout mode, in which a press on the view starts neither
    // handle drag.
    m_nMode = RIBBON_COMMAND::kLayout;
    if (m_cut.IsNull()) {
        CreateCut();
    } else {
        assert(dynamic_cast<const CTextCut*>(m_cut->GetCut()) != nullptr);
        GetDocument().SetEditedCut(nullptr, m_cut);
        Redraw();
    }
    UpdatePathCandidates();
    UpdatePathPoints();
    host.GetViewport().setFocus(Qt::OtherFocusReason);
}

void CTextCutEditor::CreateCut()
{
    AddNewCut(std::make_unique<CTextCut>());
    // Unlike a shape, which is laid out by the mouse, a new text has its outline already: the
    // view shows it at once.
    Redraw();
}

// The cast is unchecked at run time. It relies on the constructor having accepted nothing but a
// CTextCut, and on callers having made sure that the cut is still alive.
CTextCut& CTextCutEditor::GetTextCut() const
{
    return static_cast<CTextCut&>(*m_cut->GetCut());
}

// Keeps one face object and builds it anew only when the name in the cut differs, so a font change
// by undo or by the dialog is noticed at the next call.
const CShownFontFace& CTextCutEditor::GetShownFace()
{
    const std::string& face = GetTextCut().GetFontInfo().Face;
    if (!m_shownFace || m_shownFace->GetFace() != face) m_shownFace.emplace(face);
    return *m_shownFace;
}

// ---------------------------------------------------------------------------------------------
// CEditors

void CTextCutEditor::OnRefresh()
{
    // The candidates come first because the next test depends on them: pick mode has no purpose
    // once nothing is left to pick. The path points are read again since the change may have
    // altered the path.
    UpdatePathCandidates();
    if (m_nMode == RIBBON_COMMAND::kTextPickPath && m_pathCandidates.empty())
        m_nMode = RIBBON_COMMAND::kLayout;
    UpdatePathPoints();
    if (m_rawDlg != nullptr) m_rawDlg->RefreshFromCut();
    RefreshChildOrRepaint();
}

void CTextCutEditor::ShowRawDialog()
{
    // The dialog is created at the first request and then kept; hiding it does not destroy it, so
    // a later call shows the same one again with fresh values.
    if (m_rawDlg == nullptr) m_rawDlg = new CTextCutEditorRawDlg(*this, m_cut);
    m_rawDlg->RefreshFromCut();
    m_rawDlg->showNormal();
    m_rawDlg->raise();
}

void CTextCutEditor::HideRawDialog()
{
    if (m_rawDlg != nullptr) m_rawDlg->hide();
}

int CTextCutEditor::GetHelpTopicId() const
{
    const auto ownTopic = [this] {
        switch (m_nMode) {
        case RIBBON_COMMAND::kTextSpacing:
            return kSpacingHelp;
        case RIBBON_COMMAND::kTextPickPath:
            return kPickHelp;
        case RIBBON_COMMAND::kTextShift:
            return kShiftHelp;
        default:
            return kTextHelp;
        }
    };
    return GetModeHelpTopicId(ownTopic());
}

void CTextCutEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    // While a child editor draws, nothing of this editor is drawn, neither the highlighted text
    // nor a handle.
    if (DrawChildEditor(painter, modelToClient) || !IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    const CTextCut& text = GetTextCut();
    // Drawn after the plain cut, so the highlight lies on top of it.
    if (text.IsDefined()) text.Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
    if (m_nMode != RIBBON_COMMAND::kTextSpacing && m_nMode != RIBBON_COMMAND::kTextShift) return;
    // The handle rectangles are worked out at every paint, and the mouse handlers test against the
    // ones from the last paint. A change that moves a handle therefore needs a repaint before the
    // new place can be grabbed.
    UpdateHandleRects();
    const QRect handle = GetActiveHandleRect();
    if (handle.isEmpty()) return;
    const int picture = HandleSizesForScreenHeight(GetSettingsServices().GetScreenHeight()).picture;
    const QPoint centre = handle.center();
    // Half the size is rounded down: a picture of 15 pixels starts 7 left of the centre pixel and
    // ends 7 right of it, which keeps an odd size exactly centred.
    DrawShadedBall(painter,
                   QRect(centre.x() - picture / 2, centre.y() - picture / 2, picture, picture),
                   kHandleColour);
}

void CTextCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kTextCutCategory,
                                 kFontLayoutCategory, kToolPathTab});
    activeCategory = kFontLayoutCategory;
}

QRect CTextCutEditor::GetActiveHandleRect() const
{
    // Modes without a handle give an empty rectangle, which Draw takes as nothing to show.
    if (m_nMode == RIBBON_COMMAND::kTextSpacing) return m_rcSpacingHandle;
    if (m_nMode == RIBBON_COMMAND::kTextShift) return m_rcShiftHandle;
    return {};
}

// ---------------------------------------------------------------------------------------------
// States

void CTextCutEditor::UpdatePathCandidates()
{
    m_pathCandidates.clear();
    // Following a cut that itself depends on this text would make the geometry circular, so such
    // cuts and the text itself are never offered. The set is gathered once per update rather than
    // for each cut.
    const std::set<const CBaseCut*> dependents = DependentsOf(m_cut);
    const auto offer = [&](const CSharedPointerWContainer& cut) {
        if (cut == m_cut || dependents.contains(cut->GetCut())) return;
        m_pathCandidates.push_back(cut);
    };
    // A group is not offered as a path; its members are offered in its place, and nested groups
    // among them are left out.
    for (const CSharedPointerWContainer& cut : GetDocument().GetCutList()) {
        if (dynamic_cast<const CGroupCut*>(cut->GetCut()) == nullptr) {
            offer(cut);
            continue;
        }
        CCutArray members;
        cut->GetCut()->GetChildren(members, true);
        for (const CSharedPointerWContainer& member : members)
            if (dynamic_cast<const CGroupCut*>(member->GetCut()) == nullptr) offer(member);
    }
}

void CTextCutEditor::UpdatePathPoints()
{
    CDPointSequence points;
    // If the text yields no path sequence, the earlier points stay in place. Non-empty points
    // alone thus do not prove that there is a path, and CanShift and CanAdjustSpacing ask
    // HasPathCut as well.
    if (GetTextCut().GetPathSequence(points)) m_pathPoints = points;
}

bool CTextCutEditor::HasPathCut() const
{
    // Both parts are needed: a text may be set to the path layout without a path cut, or still
    // hold a path cut while laid out in a straight line.
    return GetTextCut().GetCurveType() == CTextCut::CURVATURE_PATH &&
           !GetTextCut().GetPathCut().IsNull();
}

bool CTextCutEditor::CanAdjustSpacing() const
{
    // The drag spreads the gaps between letters: one letter has none, and a path text needs its
    // path to measure along.
    const CTextCut& text = GetTextCut();
    if (!text.IsDefined()) return false;
    // Counted in Unicode code points, not in bytes or UTF-16 units: a letter outside the basic
    // plane takes four UTF-8 bytes and two UTF-16 units but counts as one. ComputeSpacing counts
    // the same way, so the two agree on the number of gaps.
    if (QString::fromStdString(text.GetText()).toUcs4().size() < 2) return false;
    return text.GetCurveType() != CTextCut::CURVATURE_PATH ||
           (HasPathCut() && !m_pathPoints.GetPoints().empty());
}

bool CTextCutEditor::CanShift() const
{
    return GetTextCut().IsDefined() && HasPathCut();
}

CSharedPointerWContainer CTextCutEditor::HitCandidate(QPoint point) const
{
    const CDPoint2D model = ScreenToModel(point);
    // Where candidates overlap, the first in list order wins, both for the hover cursor and for
    // the press, so the cursor and the pick agree.
    for (const CSharedPointerWContainer& cut : m_pathCandidates)
        if (cut->GetCut()->IsHit(model)) return cut;
    return {};
}

// ---------------------------------------------------------------------------------------------
// The two drags

void CTextCutEditor::UpdateHandleRects()
{
    // The rectangle that takes the mouse has its own size, separate from that of the ball drawn in
    // Draw.
    const int size = HandleSizesForScreenHeight(GetSettingsServices().GetScreenHeight()).hit;
    const auto around = [size](QPoint p) {
        return QRect(p.x() - size / 2, p.y() - size / 2, size, size);
    };
    const CTextCut& text = GetTextCut();
    if (m_nMode == RIBBON_COMMAND::kTextSpacing) {
        m_rcSpacingHandle = around(ModelToScreen(text.GetEndHandlePoint()));
    } else if (m_nMode == RIBBON_COMMAND::kTextShift && !m_pathPoints.GetPoints().empty()) {
        CDPoint2D onPath;
        // Finds the point of the path at the present shift, measured in the reading direction. The
        // handle itself may lie off the path, and the difference between the two is what the drag
        // has to allow for.
        m_pathPoints.GetPointAtDistanceOrStart(text.GetPathStartShift(), text.GetPathReverse(),
                                               onPath);
        const CDPoint2D handle = text.GetStartHandlePoint();
        // The offset between handle and path is frozen while the button is down. Repaints during
        // the drag come through here too, and taking it anew each time would change the correction
        // in the middle of the drag.
        if (!m_bLButtonDown) m_grabOffset = CDDelta2D(onPath, handle);
        m_rcShiftHandle = around(ModelToScreen(handle));
    }
}

double CTextCutEditor::ComputeSpacing(QPoint point) const
{
    const CTextCut& text = GetTextCut();
    const CDPoint2D m = ScreenToModel(point);
    // A text of n letters has n - 1 gaps, and the pointer's travel is shared among them so that
    // the end handle keeps up with the pointer. Zero gaps would divide by zero, hence the early
    // return of the start value below.
    const auto gaps =
        static_cast<double>(QString::fromStdString(text.GetText()).toUcs4().size() - 1);
    assert(gaps > 0 && "a spacing drag on a text without gaps");
    if (gaps <= 0) return m_dStartSpacing;
    const double r = text.GetRotation();
    switch (text.GetCurveType()) {
    case CTextCut::CURVATURE_HORIZONTAL: {
        // The travel is projected on the rotated baseline, whose direction is (cos r, sin r), so
        // movement across the line of text does not count.
        const CDDelta2D d(m, m_ptDown);
        return m_dStartSpacing + (std::cos(r) * d.dx + std::sin(r) * d.dy) / gaps;
    }
    case CTextCut::CURVATURE_VERTICAL: {
        const CDDelta2D d(m_ptDown, m);
        return m_dStartSpacing + (std::cos(r) * d.dy + std::sin(r) * d.dx) / gaps;
    }
    case CTextCut::CURVATURE_PATH: {
        const bool reverse = text.GetPathReverse();
        // Both points are measured along the path and their difference is shared out. With five
        // letters, a press at distance 10 and the pointer now at 12, the spacing grows by (12 -
        // 10) / 4 = 0.5.
        return m_dStartSpacing + (m_pathPoints.GetDistanceAlong(m, reverse) -
                                  m_pathPoints.GetDistanceAlong(m_ptDown, reverse)) /
                                     gaps;
    }
    }
    assert(false && "an unknown text layout");
    return m_dStartSpacing;
}

double CTextCutEditor::ComputeShift(QPoint point) const
{
    // The offset brings the pointer from the handle's position back to the path before measuring,
    // so grabbing the handle does not make the text jump.
    const CDPoint2D q = ScreenToModel(point) + m_grabOffset;
    return m_pathPoints.GetDistanceAlong(q, GetTextCut().GetPathReverse());
}

void CTextCutEditor::SetHandleCursor(int cursorId)
{
    SetCursorId(cursorId);
}

void CTextCutEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!IsCutAlive()) return;
    // Kept in model coordinates, because ComputeSpacing measures the travel from here in the
    // model.
    m_ptDown = ScreenToModel(point);
    switch (m_nMode) {
    case RIBBON_COMMAND::kPan:
    case RIBBON_COMMAND::kZoom:
        // Panning and zooming need just the last pixel position; the button flag stays false, so
        // the release does not reach FinishDrag.
        m_ptLastMouse = point;
        return;
    case RIBBON_COMMAND::kTextSpacing:
        if (!CanAdjustSpacing() || !m_rcSpacingHandle.contains(point)) return;
        // This value serves twice: ComputeSpacing adds the travel to it, and PutBackDragStart
        // restores it.
        m_dStartSpacing = GetTextCut().GetSpacing();
        break;
    case RIBBON_COMMAND::kTextShift:
        if (!CanShift() || m_pathPoints.GetPoints().empty() || !m_rcShiftHandle.contains(point))
            return;
        m_dStartShift = GetTextCut().GetPathStartShift();
        break;
    case RIBBON_COMMAND::kTextPickPath: {
        const CSharedPointerWContainer path = HitCandidate(point);
        if (path.IsNull()) return;
        // The pick is complete on the press and starts no drag. The present layout type is passed
        // unchanged, so the command alters the path cut alone.
        DoCommand(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
                      GetDocument(), m_cut, GetTextCut().GetCurveType(), path),
                  true);
        // The points must come from the new path before the views and the ribbon are refreshed,
        // since both depend on them.
        UpdatePathPoints();
        GetDocument().UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::EditorGeometry,
                                     nullptr);
        Refresh();
        return;
    }
    default:
        return;
    }
    // Reached solely by the two handle drags; every other mode has returned above. The flag is
    // what the later move, release and Escape handlers go by.
    m_bLButtonDown = true;
    m_drag.Press(point);
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
    SetHandleCursor(kDraggingCursor);
}

void CTextCutEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    TrackMouse(point, buttons);
    if (!IsCutAlive()) return;
    switch (m_nMode) {
    case RIBBON_COMMAND::kTextSpacing:
        if (m_bLButtonDown) {
            if (!m_drag.Move(point)) return;
            // The value is computed from the start of the drag, not from the previous move, so
            // rounding does not build up and returning to the press point gives the start value
            // back.
            ChangeLive([&] { GetTextCut().SetSpacing(ComputeSpacing(point)); });
            RepaintView();
        } else {
            SetHandleCursor(m_rcSpacingHandle.contains(point) ? kHandleCursor : kArrowCursor);
        }
        return;
    case RIBBON_COMMAND::kTextPickPath:
        SetHandleCursor(HitCandidate(point).IsNull() ? kPickNothingCursor : kPickCursor);
        return;
    case RIBBON_COMMAND::kTextShift:
        if (m_bLButtonDown) {
            if (!m_drag.Move(point)) return;
            ChangeLive([&] { GetTextCut().SetPathStartShift(ComputeShift(point)); });
            RepaintView();
        } else {
            SetHandleCursor(m_rcShiftHandle.contains(point) ? kHandleCursor : kArrowCursor);
        }
        return;
    default:
        UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
        return;
    }
}

void CTextCutEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    // A release without a running drag is ignored, which includes the one that follows an Escape.
    if (!m_bLButtonDown) return;
    // Cleared before the test of the cut, so that a cut that vanished during the drag cannot leave
    // the editor believing the button is still held.
    m_bLButtonDown = false;
    if (!IsCutAlive()) return;
    // A click on a handle changes nothing.
    if (m_drag.HasStarted())
        FinishDrag(point);
    else
        SetHandleCursor(kHandleCursor);
}

void CTextCutEditor::FinishDrag(QPoint point)
{
    if (m_nMode != RIBBON_COMMAND::kTextSpacing && m_nMode != RIBBON_COMMAND::kTextShift) return;
    // The result is taken from the release point itself, so it does not depend on a last move
    // event having arrived there.
    const double value =
        m_nMode == RIBBON_COMMAND::kTextSpacing ? ComputeSpacing(point) : ComputeShift(point);
    // The command takes the value the drag started at as the one its undo gives back.
    PutBackDragStart();
    std::unique_ptr<UNDO::CCommand> command;
    if (m_nMode == RIBBON_COMMAND::kTextSpacing)
        command = std::make_unique<UNDO::CTextCutSpacingCommand>(GetDocument(), m_cut, value);
    else
        command = std::make_unique<UNDO::CTextCutPathShiftCommand>(GetDocument(), m_cut, value);
    Record(std::move(command));
    SetHandleCursor(kHandleCursor);
}

void CTextCutEditor::CancelDrag()
{
    if (!m_bLButtonDown) return;
    // Clearing the flag first turns the following moves into plain hovering and makes the coming
    // release do nothing.
    m_bLButtonDown = false;
    if (!IsCutAlive()) return;
    PutBackDragStart();
    RepaintView();
    SetHandleCursor(kHandleCursor);
}

void CTextCutEditor::PutBackDragStart()
{
    ChangeLive([this] {
        // The mode tells which of the two saved values belongs to the drag; the other may be left
        // over from an earlier one and must not be written.
        if (m_nMode == RIBBON_COMMAND::kTextSpacing) GetTextCut().SetSpacing(m_dStartSpacing);
        if (m_nMode == RIBBON_COMMAND::kTextShift) GetTextCut().SetPathStartShift(m_dStartShift);
    });
}

void CTextCutEditor::DropDrag()
{
    CancelDrag();
}

bool CTextCutEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    // Escape is used up only while a drag is running; otherwise false leaves the key to the
    // caller.
    if (key != Qt::Key_Escape || !m_bLButtonDown) return false;
    CancelDrag();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CTextCutEditor::Record(std::unique_ptr<UNDO::CCommand> command)
{
    RecordCommand(std::move(command));
    RefreshChildOrRepaint();
}

void CTextCutEditor::EnterMode(int mode)
{
    // The mode must be set before the help topic is asked for, since GetHelpTopicId reads it. A
    // child editor, such as one opened for size or rotation, is closed because the view now
    // belongs to this editor's own mode.
    m_nMode = mode;
    if (CEditors* child = GetChildEditor()) child->Destroy();
    ShowHelpTopic(GetHelpTopicId());
    SetHandleCursor(mode == RIBBON_COMMAND::kTextPickPath ? kPickNothingCursor : kArrowCursor);
    Redraw();
}

void CTextCutEditor::AddTextCommands()
{
    // Each group's state is asked only while the text is alive; else it stays as it was.
    const auto add = [this](std::span<const int> ids, bool (CTextCutEditor::*run)(int),
                            void (CTextCutEditor::*update)(CCommandUi&)) {
        // Every id of a group shares one run handler and one update handler, which tell the
        // commands apart by id. An id added to a table also needs its case in both switches.
        for (const int id : ids)
            AddCommand(
                id, [this, run](int each) { return (this->*run)(each); },
                [this, update](CCommandUi& ui) {
                    if (IsCutAlive()) (this->*update)(ui);
                    return true;
                });
    };
    add(kFontCommands, &CTextCutEditor::OnFontCommand, &CTextCutEditor::OnUpdateFontCommand);
    add(kCurveCommands, &CTextCutEditor::OnCurveCommand, &CTextCutEditor::OnUpdateCurveCommand);
    add(kLayoutCommands, &CTextCutEditor::OnLayoutCommand, &CTextCutEditor::OnUpdateLayoutCommand);
    AddTemporaryTools();
    // An undo may take the path away, or give one back.
    AddCommand(RIBBON_COMMAND::kUndo,
               [this](int /*id*/) {
                   const bool handled = OnEditUndo();
                   // The undo may have closed this editor, for instance by taking back the
                   // creation of its text, so the candidates are gathered only if it is not being
                   // destroyed.
                   if (!IsDestroying()) UpdatePathCandidates();
                   return handled;
               },
               {});
    // Text has no points to move.
    AddAnsweredCommands({RIBBON_COMMAND::kPointMove}, {},
                        [](CCommandUi& ui) { ui.enabled = false; });
}

bool CTextCutEditor::OnFontCommand(int id)
{
    const CRibbonFields fields = GetRibbonFields();
    // True means the command has been answered, even though nothing is done; false is kept for ids
    // this handler does not know.
    if (!IsCutAlive() || !fields.HasRibbon()) return true;
    const CTextCut& text = GetTextCut();
    switch (id) {
    case RIBBON_COMMAND::kTextString: {
        const std::optional<std::string> typed = fields.TakeText(RIBBON_COMMAND::kTextString);
        // Text equal to the present one is not recorded, so confirming the box without a change
        // adds no undo step.
        if (typed && *typed != text.GetText())
            Record(std::make_unique<UNDO::CTextCutTextCommand>(GetDocument(), m_cut, *typed));
        return true;
    }
    case RIBBON_COMMAND::kPointSize: {
        const std::optional<double> typed =
            fields.TakeNumber(RIBBON_COMMAND::kPointSize, ENumberRule::Positive);
        if (!typed) return true;
        // Sizes are whole points, at least one.
        const int size = static_cast<int>(std::max(1L, std::lround(std::min(*typed, kMostPoints))));
        // The typed number is capped before rounding, so the conversion cannot overflow: 0.3
        // becomes 1, 12.5 becomes 13 and 25000 becomes 10000. The comparison uses the rounded
        // size, so typing 12.2 for a 12 point text records nothing.
        if (size != text.GetSizing())
            Record(std::make_unique<UNDO::CTextCutSizeCommand>(GetDocument(), m_cut, size));
        return true;
    }
    case RIBBON_COMMAND::kCutDetails:
        ShowRawDialog();
        return true;
    case RIBBON_COMMAND::kTextSpacing:
        if (CanAdjustSpacing()) EnterMode(RIBBON_COMMAND::kTextSpacing);
        return true;
    case RIBBON_COMMAND::kBold:
    case RIBBON_COMMAND::kItalic: {
        // A copy is changed, not the cut's own font, so that the command is what applies the
        // change and can undo it.
        CTextCut::CFontInfo font = text.GetFontInfo();
        if (id == RIBBON_COMMAND::kBold)
            font.Bold = !font.Bold;
        else
            font.Italic = !font.Italic;
        Record(std::make_unique<UNDO::CTextCutFontCommand>(GetDocument(), m_cut, font,
                                                           id == RIBBON_COMMAND::kBold
                                                               ? UNDO::ETextFontChange::Bold
                                                               : UNDO::ETextFontChange::Italic));
        return true;
    }
    case RIBBON_COMMAND::kTextCentreX:
    case RIBBON_COMMAND::kTextCentreY:
        OnCenterPosition();
        return true;
    case RIBBON_COMMAND::kFont: {
        // Only a face the box lists is installed; another name would lay the text in a
        // replacement face the user did not choose.
        const std::optional<QString> listed = fields.TakeListedText(RIBBON_COMMAND::kFont);
        if (!listed) return true;
        const std::string face = GetShownFace().Choose(*listed);
        if (face == text.GetFontInfo().Face) return true;
        CTextCut::CFontInfo font = text.GetFontInfo();
        font.Face = face;
        Record(std::make_unique<UNDO::CTextCutFontCommand>(GetDocument(), m_cut, font,
                                                           UNDO::ETextFontChange::Face));
        return true;
    }
    default:
        return false;
    }
}

void CTextCutEditor::OnCenterPosition()
{
    const CRibbonFields fields = GetRibbonFields();
    if (!fields.Has(RIBBON_COMMAND::kTextCentreX) || !fields.Has(RIBBON_COMMAND::kTextCentreY))
        return;
    // Both boxes are read whichever of them was edited, because the command sets the whole centre.
    // If either holds no valid number, nothing moves.
    const std::optional<double> x = fields.TakeNumber(RIBBON_COMMAND::kTextCentreX);
    if (!x) return;
    const std::optional<double> y = fields.TakeNumber(RIBBON_COMMAND::kTextCentreY);
    if (!y) return;
    // Kept as typed, in the user's origin, for the boxes to show while the text is undefined. The
    // copy is converted to the document's own coordinates for the command; OnUpdateFontCommand
    // converts the other way.
    m_typedCenter = CDPoint2D(*x, *y);
    CDPoint2D centre = m_typedCenter;
    GetDocument().ConvertOrigin(centre, false);
    Record(std::make_unique<UNDO::CTextCutCenterPositionCommand>(GetDocument(), m_cut, centre));
}

bool CTextCutEditor::OnCurveCommand(int id)
{
    const CRibbonFields fields = GetRibbonFields();
    if (!IsCutAlive() || !fields.HasRibbon()) return true;
    CMirvexDoc& document = GetDocument();
    const CTextCut& text = GetTextCut();
    switch (id) {
    case RIBBON_COMMAND::kTextHorizontal:
    case RIBBON_COMMAND::kTextVertical:
    case RIBBON_COMMAND::kTextOnPath: {
        const CTextCut::CURVATURE_TYPE type =
            id == RIBBON_COMMAND::kTextHorizontal ? CTextCut::CURVATURE_HORIZONTAL
            : id == RIBBON_COMMAND::kTextVertical ? CTextCut::CURVATURE_VERTICAL
                                                  : CTextCut::CURVATURE_PATH;
        if (type == text.GetCurveType()) return true;
        // The present path cut is handed on with the new layout, including when that layout is a
        // straight one.
        DoCommand(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(document, m_cut, type,
                                                                       text.GetPathCut()),
                  true);
        UpdatePathPoints();
        document.UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::EditorGeometry,
                                nullptr);
        Refresh();
        return true;
    }
    case RIBBON_COMMAND::kTextCutPath: {
        const CSharedPointerWContainer path = text.GetPathCut();
        // The path may be null up to here; this test must stay ahead of the first use of it below.
        if (!HasPathCut()) return true;
        const bool milled =
            UNDO::CTextCutPathCutPathCommand::IsMilled(path->GetCut()->GetToolPathConfig());
        DoCommand(std::make_unique<UNDO::CTextCutPathCutPathCommand>(document, m_cut, !milled),
                  true);
        // The command changes the tool path settings of the path cut, not of the text, so the hint
        // to the other views names the path.
        const CCutArray changed{path};
        document.UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::ToolPathSettings,
                                &changed);
        Refresh();
        return true;
    }
    case RIBBON_COMMAND::kTextPathOffset: {
        if (!fields.Has(RIBBON_COMMAND::kTextPathOffset) || !HasPathCut()) return true;
        if (const std::optional<double> offset = fields.TakeNumber(RIBBON_COMMAND::kTextPathOffset))
            Record(std::make_unique<UNDO::CTextCutPathOffsetCommand>(document, m_cut, *offset));
        return true;
    }
    case RIBBON_COMMAND::kTextReverse:
        if (HasPathCut())
            Record(std::make_unique<UNDO::CTextCutPathReverseCommand>(document, m_cut,
                                                                      !text.GetPathReverse()));
        return true;
    default:
        return false;
    }
}

bool CTextCutEditor::OnLayoutCommand(int id)
{
    if (!IsCutAlive()) return true;
    const CTextCut& text = GetTextCut();
    switch (id) {
    case RIBBON_COMMAND::kLayout:
        EnterMode(RIBBON_COMMAND::kLayout);
        return true;
    case RIBBON_COMMAND::kSize:
    case RIBBON_COMMAND::kRotate: {
        const int capability = id == RIBBON_COMMAND::kSize ? CBaseCut::CAPABILITY_MOVE_AND_SIZE
                                                           : CBaseCut::CAPABILITY_ROTATE;
        // Checked here as well as in the update handler, so a command that arrives without a fresh
        // ribbon state still cannot open a tool the text does not support.
        if (!text.IsDefined() || (text.GetCapabilities() & capability) == 0) return true;
        return OnEditMode(id);
    }
    case RIBBON_COMMAND::kTextPickPath:
        if (!m_pathCandidates.empty()) EnterMode(RIBBON_COMMAND::kTextPickPath);
        return true;
    case RIBBON_COMMAND::kTextShift:
        if (CanShift()) EnterMode(RIBBON_COMMAND::kTextShift);
        return true;
    default:
        return false;
    }
}

void CTextCutEditor::OnUpdateFontCommand(CCommandUi& ui)
{
    const CTextCut& text = GetTextCut();
    const CRibbonFields fields = GetRibbonFields();
    ui.enabled = true;
    switch (ui.id) {
    case RIBBON_COMMAND::kTextSpacing:
        ui.enabled = CanAdjustSpacing();
        ui.checked = m_nMode == RIBBON_COMMAND::kTextSpacing;
        // Asking for the state can also end the mode: if the text shrinks to one letter while
        // spacing is active, the editor falls back to layout rather than staying in a mode without
        // a usable handle.
        if (!ui.enabled && m_nMode == RIBBON_COMMAND::kTextSpacing)
            m_nMode = RIBBON_COMMAND::kLayout;
        break;
    case RIBBON_COMMAND::kTextString:
        fields.ShowText(RIBBON_COMMAND::kTextString, QString::fromStdString(text.GetText()));
        break;
    case RIBBON_COMMAND::kPointSize:
        fields.ShowText(RIBBON_COMMAND::kPointSize, FormatRibbonNumber(text.GetSizing(), 0));
        break;
    case RIBBON_COMMAND::kCutDetails:
        break;
    case RIBBON_COMMAND::kItalic:
        ui.checked = text.GetFontInfo().Italic;
        break;
    case RIBBON_COMMAND::kBold:
        ui.checked = text.GetFontInfo().Bold;
        break;
    case RIBBON_COMMAND::kTextCentreX:
    case RIBBON_COMMAND::kTextCentreY: {
        // An undefined text has no position to show, so the boxes keep what was last typed
        // instead.
        CDPoint2D centre = m_typedCenter;
        if (text.IsDefined()) {
            centre = text.GetOriginPoint();
            GetDocument().ConvertOrigin(centre, true);
        }
        fields.ShowText(
            ui.id, FormatRibbonNumber(ui.id == RIBBON_COMMAND::kTextCentreX ? centre.x : centre.y,
                                      kBoxDecimals));
        break;
    }
    case RIBBON_COMMAND::kFont:
        fields.ShowText(RIBBON_COMMAND::kFont, GetShownFace().GetShown());
        break;
    default:
        break;
    }
}

void CTextCutEditor::OnUpdateCurveCommand(CCommandUi& ui)
{
    const CTextCut& text = GetTextCut();
    const CRibbonFields fields = GetRibbonFields();
    const bool path = HasPathCut();
    switch (ui.id) {
    case RIBBON_COMMAND::kTextHorizontal:
        ui.enabled = true;
        ui.checked = text.GetCurveType() == CTextCut::CURVATURE_HORIZONTAL;
        break;
    case RIBBON_COMMAND::kTextVertical:
        ui.enabled = true;
        ui.checked = text.GetCurveType() == CTextCut::CURVATURE_VERTICAL;
        break;
    case RIBBON_COMMAND::kTextOnPath:
        // Without a single candidate there is nothing to follow, so the button is neither enabled
        // nor shown as pressed, even if the text is already set to the path layout.
        ui.enabled = !m_pathCandidates.empty();
        ui.checked = ui.enabled && text.GetCurveType() == CTextCut::CURVATURE_PATH;
        break;
    case RIBBON_COMMAND::kTextCutPath:
        ui.enabled = path;
        ui.checked = path && UNDO::CTextCutPathCutPathCommand::IsMilled(
                                 text.GetPathCut()->GetCut()->GetToolPathConfig());
        break;
    case RIBBON_COMMAND::kTextPathOffset:
        ui.enabled = path;
        // With no path the box reads a plain 0 without decimals; with one it shows the offset to
        // three decimals.
        fields.ShowText(
            RIBBON_COMMAND::kTextPathOffset,
            FormatRibbonNumber(path ? text.GetPathOffset() : 0.0, path ? kBoxDecimals : 0));
        break;
    case RIBBON_COMMAND::kTextReverse:
        ui.enabled = path;
        ui.checked = path && text.GetPathReverse();
        break;
    default:
        break;
    }
}

void CTextCutEditor::OnUpdateLayoutCommand(CCommandUi& ui)
{
    const CTextCut& text = GetTextCut();
    ui.checked = m_nMode == ui.id;
    switch (ui.id) {
    case RIBBON_COMMAND::kLayout:
        ui.enabled = true;
        return;
    case RIBBON_COMMAND::kSize:
        // The tool must also be registered with the host, or the button would lead nowhere.
        ui.enabled = text.IsDefined() &&
                     (text.GetCapabilities() & CBaseCut::CAPABILITY_MOVE_AND_SIZE) != 0 &&
                     GetHost().GetEditorRegistry().HasToolEditor(EToolEditor::SizeMove);
        break;
    case RIBBON_COMMAND::kRotate:
        ui.enabled = text.IsDefined() &&
                     (text.GetCapabilities() & CBaseCut::CAPABILITY_ROTATE) != 0 &&
                     GetHost().GetEditorRegistry().HasToolEditor(EToolEditor::Rotate);
        break;
    case RIBBON_COMMAND::kTextPickPath:
        ui.enabled = !m_pathCandidates.empty() && text.GetCurveType() == CTextCut::CURVATURE_PATH;
        break;
    case RIBBON_COMMAND::kTextShift:
        ui.enabled = CanShift();
        break;
    default:
        return;
    }
    // Cases that end in break arrive here. If the active mode has become impossible, say because
    // an undo took the path away during shift mode, the editor returns to layout; kLayout itself
    // returns earlier and is never disabled.
    if (!ui.enabled && m_nMode == ui.id) m_nMode = RIBBON_COMMAND::kLayout;
}
