/*
 * Draws and reshapes one line cut: presses append segments, drag handles, add anchors or select
 * them, depending on m_nMode. The mode also decides which handles RebuildPointSets puts into
 * m_pointSets, and the selection lives in the flags of those sets, so code that rebuilds them must
 * set it again if it is to last. m_ptLast is where the next segment starts, m_ptMouse the last
 * snapped pointer position. A handle drag changes the line live against a backup and records its
 * command at the release; other edits record a command at once. Size, rotate and tabs run in child
 * editors.
 */
#include "ui/editors/linecuteditor.h"

#include "commands/anchorcommands.h"
#include "commands/cutcommands.h"
#include "commands/lineeditcommands.h"
#include "commands/pointcommands.h"
#include "cuts/linecut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/line2d.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editorregistry.h"
#include "ui/ribbon/ribbontable.h"

#include <QCursor>
#include <QPainter>
#include <QRegion>

#include <algorithm>
#include <cassert>
#include <cstdlib>

namespace {

// Help pages (string numbers).
constexpr int kDrawingHelp = 366;
constexpr int kAddPointHelp = 367;
constexpr int kSelectHelp = 368;
// The ribbon's tool-path category.
constexpr int kToolPathTab = 40;

// The line from the last point to the pointer, and the selection band's frame.
constexpr CCanvasPen kRubberBandPen{0xff0000ffU, 1.0f, ECanvasDash::Dash};
// The tangents from a curve's ends to its handles.
constexpr CCanvasPen kTangentPen{0xffa9a9a9U, 1.0f, ECanvasDash::Dot};

QPoint ToQPoint(const CCanvasPoint& p)
{
    return {p.x, p.y};
}

// The commands of the line itself and the edit modes that work on it as a whole.
constexpr int kLineCommands[] = {
    RIBBON_COMMAND::kLine,         RIBBON_COMMAND::kArc,         RIBBON_COMMAND::kSmooth,
    RIBBON_COMMAND::kSharp,        RIBBON_COMMAND::kAddPoint,    RIBBON_COMMAND::kRemoveLast,
    RIBBON_COMMAND::kClosed,       RIBBON_COMMAND::kFilled,      RIBBON_COMMAND::kSelectPoints,
    RIBBON_COMMAND::kDeletePoints, RIBBON_COMMAND::kSharpCorner, RIBBON_COMMAND::kSmoothCorner,
    RIBBON_COMMAND::kPointX,       RIBBON_COMMAND::kPointY,      RIBBON_COMMAND::kAddAtPosition,
};
// The modes served by OnLineEditMode. kPointMove is a mode of this editor; the other three open a
// child editor and leave m_nMode as it was.
constexpr int kLineEditModes[] = {RIBBON_COMMAND::kSize, RIBBON_COMMAND::kPointMove,
                                  RIBBON_COMMAND::kRotate, RIBBON_COMMAND::kConfigureTabs};

}  // namespace

CLineCutEditor* CLineCutEditor::Open(CEditorHost& host, const CSharedPointerWContainer& cut,
                                     int segmentType)
{
    return CEditors::Open<CLineCutEditor>(host, cut, segmentType);
}

CLineCutEditor::CLineCutEditor(CEditorHost& host, const CSharedPointerWContainer& cut,
                               int segmentType)
    : CEditors(host)
{
    EditCut<CLineCut>(cut);
    AddLineCommands();
    m_bLButtonDown = false;
    const QPoint cursor = host.GetViewport().mapFromGlobal(QCursor::pos());
    m_ptMouse = SnappedModelPoint(cursor, nullptr);
    // segmentType matters for a new cut alone. An existing line opens with its handles ready to
    // move, and one without segments opens ready to draw straight segments.
    if (m_cut.IsNull()) {
        AddNewCut(std::make_unique<CLineCut>());
        m_nMode = ModeOfSegmentType(segmentType);
    } else {
        assert(dynamic_cast<const CLineCut*>(m_cut->GetCut()) != nullptr);
        if (GetLine().IsDefined()) {
            m_nMode = RIBBON_COMMAND::kPointMove;
            CDPoint2D end;
            // Remembering the end lets drawing continue from there if the user switches to a
            // drawing mode.
            if (GetLine().GetEndPoint(end)) m_ptLast = end;
            RebuildPointSets();
        } else {
            m_nMode = RIBBON_COMMAND::kLine;
        }
        GetDocument().SetEditedCut(nullptr, m_cut);
        Redraw();
    }
    host.GetViewport().setFocus(Qt::OtherFocusReason);
}

CLineCutEditor::~CLineCutEditor() = default;

// ---------------------------------------------------------------------------------------------
// The cut and the handles

const CLineCut& CLineCutEditor::GetLine() const
{
    // The cast is unchecked: m_cut must be set and hold a CLineCut, which the constructor asserts
    // for a cut that is passed in. Handlers therefore test IsCutAlive before they come here.
    return static_cast<const CLineCut&>(*m_cut->GetCut());
}

CLineCut& CLineCutEditor::GetLine()
{
    return static_cast<CLineCut&>(*m_cut->GetCut());
}

bool CLineCutEditor::IsDrawingMode(int mode)
{
    return mode == RIBBON_COMMAND::kLine || mode == RIBBON_COMMAND::kArc ||
           mode == RIBBON_COMMAND::kSmooth || mode == RIBBON_COMMAND::kSharp;
}

int CLineCutEditor::SegmentTypeOfMode(int mode)
{
    // Modes that draw nothing, such as kSelectPoints, also give SEGMENT_LINE, so callers test
    // IsDrawingMode first where the difference matters.
    switch (mode) {
    case RIBBON_COMMAND::kArc:
        return CLineCut::SEGMENT_ARC;
    case RIBBON_COMMAND::kSmooth:
        return CLineCut::SEGMENT_SMOOTH_SPLINE;
    case RIBBON_COMMAND::kSharp:
        return CLineCut::SEGMENT_SHARP_SPLINE;
    default:
        return CLineCut::SEGMENT_LINE;
    }
}

int CLineCutEditor::ModeOfSegmentType(int segmentType)
{
    switch (segmentType) {
    case CLineCut::SEGMENT_ARC:
        return RIBBON_COMMAND::kArc;
    case CLineCut::SEGMENT_SMOOTH_SPLINE:
        return RIBBON_COMMAND::kSmooth;
    case CLineCut::SEGMENT_SHARP_SPLINE:
        return RIBBON_COMMAND::kSharp;
    default:
        return RIBBON_COMMAND::kLine;
    }
}

// The sets depend on both m_nMode and the line's geometry, so a change of either needs this call
// before the next hit test or selection. Setting the mode afterwards would leave the handles of
// the old mode in place.
void CLineCutEditor::RebuildPointSets()
{
    const CLineCut& line = GetLine();
    if (IsDrawingMode(m_nMode))
        line.GetControlPointSets(m_pointSets, true);
    else if (m_nMode == RIBBON_COMMAND::kAddPoint || m_nMode == RIBBON_COMMAND::kSelectPoints)
        line.GetAnchorPointSets(m_pointSets, false);
    else
        line.GetControlPointSets(m_pointSets, false);
    // Drawing and band selection read the screen points, which have to be derived anew for fresh
    // sets.
    UpdateScreenPoints(m_pointSets);
}

void CLineCutEditor::ReselectPoint(int set, int point)
{
    // The indices were taken before a rebuild and may lie past the new sets or their points; in
    // that case nothing is selected.
    if (set >= 0 && set < static_cast<int>(m_pointSets.size()) && point >= 0 &&
        point < m_pointSets[static_cast<std::size_t>(set)].GetCount())
        m_pointSets[static_cast<std::size_t>(set)].SetPointFlags(point, 1U);
}

bool CLineCutEditor::HitTest(QPoint point, EHitAction action)
{
    // Select clears the old selection even when the search below finds nothing, so a plain click
    // on empty space deselects. Test changes no flags, which lets painting and cursor updates use
    // it freely.
    if (action == EHitAction::Select)
        for (LINE_CUT::CControlPointSet& set : m_pointSets)
            set.ClearPointFlags();
    // The start of the last segment is where the next one joins: it cannot be picked while
    // drawing.
    const bool skipFirst = IsDrawingMode(m_nMode);
    // The search runs from the last set backwards and stops at the first hit. Where two segments
    // meet, both sets hold the joint, and the later one is picked.
    for (auto set = m_pointSets.rbegin(); set != m_pointSets.rend(); ++set) {
        const int hit = set->HitTest({point.x(), point.y()}, skipFirst);
        if (hit < 0) continue;
        switch (action) {
        case EHitAction::Test:
            break;
        case EHitAction::Toggle:
            set->SetPointFlags(hit, set->GetPointFlags(hit) != 0 ? 0U : 1U);
            break;
        case EHitAction::Select:
        case EHitAction::Add:
            set->SetPointFlags(hit, 1U);
            break;
        }
        // At most one point changes per call, even if handles of several sets lie under the
        // pointer.
        return true;
    }
    return false;
}

int CLineCutEditor::CountSelectedPoints() const
{
    // The start of a set is the end of the set before it (of the last one on a closed line).
    const bool closed = IsCutAlive() && GetLine().IsClosed();
    // On an open line of two segments, a band over the middle anchor flags point 1 of set 0 and
    // point 0 of set 1. The first is counted, the second recognised as the same joint, and the
    // result is 1.
    const std::size_t sets = m_pointSets.size();
    int count = 0;
    for (std::size_t s = 0; s < sets; ++s) {
        const LINE_CUT::CControlPointSet& set = m_pointSets[s];
        const LINE_CUT::CControlPointSet* before = s > 0    ? &m_pointSets[s - 1]
                                                   : closed ? &m_pointSets[sets - 1]
                                                            : nullptr;
        for (int i = 0; i < set.GetCount(); ++i) {
            if (set.GetPointFlags(i) == 0) continue;
            const bool joint = i == 0 && before != nullptr && before->GetPointFlags(1) != 0;
            if (!joint) ++count;
        }
    }
    return count;
}

int CLineCutEditor::FindSelectedSet() const
{
    // The earliest set wins when a joint is flagged in two sets or several points are selected; -1
    // means that nothing is selected.
    for (std::size_t i = 0; i < m_pointSets.size(); ++i)
        if (m_pointSets[i].HasSelectedPoint()) return static_cast<int>(i);
    return -1;
}

// ---------------------------------------------------------------------------------------------
// CEditors

void CLineCutEditor::ResumeLayoutMode()
{
    // Drawing resumes with the kind of segment that was drawn last.
    if (IsCutAlive()) m_nMode = ModeOfSegmentType(GetLine().GetLastSegmentType());
    // The child has to go before Refresh, because OnRefresh hands the work to an open child and
    // returns without rebuilding this editor's handles.
    if (CEditors* child = GetChildEditor()) child->Destroy();
    Refresh();
}

void CLineCutEditor::OnRefresh()
{
    if (CEditors* child = GetChildEditor()) {
        child->Refresh();
        return;
    }
    const CLineCut& line = GetLine();
    // A closed line has no open end to extend, so a drawing mode left over from before it was
    // closed gives way to selecting points.
    if (line.IsClosed() && IsDrawingMode(m_nMode)) m_nMode = RIBBON_COMMAND::kSelectPoints;
    // A line that has lost its segments also loses the remembered start, and the modes that need
    // existing anchors fall back to drawing. Otherwise the next click would join on to a point
    // that is gone.
    if (!line.IsDefined()) {
        m_ptLast.reset();
        if (m_nMode == RIBBON_COMMAND::kPointMove || m_nMode == RIBBON_COMMAND::kAddPoint ||
            m_nMode == RIBBON_COMMAND::kSelectPoints)
            m_nMode = RIBBON_COMMAND::kLine;
    }
    RebuildPointSets();
    RefreshOperations(m_nMode == RIBBON_COMMAND::kSelectPoints, false);
    RepaintView();
}

int CLineCutEditor::GetHelpTopicId() const
{
    const int ownTopic = m_nMode == RIBBON_COMMAND::kAddPoint       ? kAddPointHelp
                         : m_nMode == RIBBON_COMMAND::kSelectPoints ? kSelectHelp
                                                                    : kDrawingHelp;
    return GetModeHelpTopicId(ownTopic);
}

void CLineCutEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kLineCutTab});
    // The category depends on m_bOperationsShown, so RefreshOperations must set that flag before
    // it asks for the list.
    if (m_bOperationsShown) tabIds.push_back(kOperationsTab);
    tabIds.push_back(kToolPathTab);
    activeCategory = kLineCutTab;
}

void CLineCutEditor::UpdateCursor(QPoint point, bool leftButtonDown)
{
    // Over a handle, the cursor tells a possible drag from one with the button held.
    const int onHandle = leftButtonDown ? kMovingCursor : kMoveCursor;
    if (IsDrawingMode(m_nMode)) {
        if (HitTest(point, EHitAction::Test))
            SetCursorId(onHandle);
        else if (IsCutAlive())
            SetCursorId(
                SegmentModeCursorId(SegmentTypeOfMode(m_nMode), GetLine().GetSegmentCount() > 0));
        return;
    }
    switch (m_nMode) {
    case RIBBON_COMMAND::kAddPoint:
        // Snapping and test are the same as in AddAnchorAt, so the cursor announces what a click
        // at this point would do.
        SetCursorId(IsCutAlive() &&
                            GetLine().CanAddAnchorPoint(SnappedModelPoint(point, &m_ptMouse))
                        ? kSomethingHereCursor
                        : kNothingHereCursor);
        return;
    case RIBBON_COMMAND::kPointMove:
        SetCursorId(HitTest(point, EHitAction::Test) ? onHandle : kArrowCursor);
        return;
    case RIBBON_COMMAND::kSelectPoints:
        SetCursorId(HitTest(point, EHitAction::Test) ? kSomethingHereCursor : kNothingHereCursor);
        return;
    default:
        CEditors::UpdateCursor(point, leftButtonDown);
        return;
    }
}

// ---------------------------------------------------------------------------------------------
// Drawing

void CLineCutEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    // An open child draws in place of this editor, which then shows neither the highlighted line
    // nor its own handles.
    if (DrawChildEditor(painter, modelToClient) || !IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    // Only the handles inside the repainted area need their pictures drawn again; the host clips
    // the painter to it (client coordinates).
    const QRect area =
        painter.hasClipping() ? painter.clipBoundingRect().toAlignedRect() : painter.window();
    // A handle is drawn around its point, so one centred outside the area can still reach into it.
    // With a reach of 4, a handle 3 pixels left of the area is drawn and one 5 pixels left is
    // skipped.
    const int reach = LINE_CUT::CControlPointSet::GetDrawSize();
    const auto visible = [&](const CCanvasPoint& p) {
        return area.adjusted(-reach, -reach, reach, reach).contains(ToQPoint(p));
    };
    const CDAxisAlignedRect modelArea(ScreenToModel(area.topLeft() - QPoint(reach, reach)),
                                      ScreenToModel(area.bottomRight() + QPoint(reach, reach)));
    const CLineCut& line = GetLine();
    // Segment by segment, only those in the repainted area: during a drag the line's outline
    // is out of date at every step, and rebuilding it for a long line would cost more than the
    // few segments that changed.
    for (const auto& segment : line.GetSegments()) {
        const CDAxisAlignedRect box = segment->GetAxisAlignedRect();
        if (box.Intersects(&modelArea)) segment->Draw(&canvas, kHighlightPen, modelToClient);
    }
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) return;
    // A pan or zoom moves the handles on screen without rebuilding the sets, so their client
    // positions are derived from the current view before they are used.
    UpdateScreenPoints(m_pointSets);
    if (m_nMode == RIBBON_COMMAND::kAddPoint || m_nMode == RIBBON_COMMAND::kSelectPoints) {
        for (const LINE_CUT::CControlPointSet& set : m_pointSets)
            for (int i = 0; i < 2; ++i)
                if (visible(set.GetScreenPoint(i)))
                    DrawLineHandle(painter, set.GetScreenPoint(i), set.GetPointImage(i));
        if (m_bBandActive) {
            painter.setPen(QPen(QColor(0, 0, 255), 1.0, Qt::DashLine));
            painter.setBrush(Qt::NoBrush);
            // With a pen one pixel wide, drawRect puts the right and bottom edges one pixel beyond
            // the rectangle. A band covering x = 10 to 29 would get its edge at 30; shrunk by one,
            // it is drawn at 29.
            painter.drawRect(m_rcBand.adjusted(0, 0, -1, -1));
        }
        return;
    }
    CDPoint2D end;
    // The line's own end takes precedence, since undo or an edit may have moved it. Before the
    // first segment there is no such end, and m_ptLast keeps the point of the first click.
    if (line.GetEndPoint(end)) m_ptLast = end;
    const bool drawing = IsDrawingMode(m_nMode);
    // Over a handle a press would start a drag and add no segment, so no line to the pointer is
    // shown there.
    if (m_ptLast.has_value() && drawing && !m_bLButtonDown &&
        !HitTest(ModelToScreen(m_ptMouse), EHitAction::Test))
        CDLine2D(*m_ptLast, m_ptMouse).Draw(&canvas, kRubberBandPen, modelToClient);
    // The start handle is hidden because HitTest does not let it be picked while drawing.
    const bool skipFirst = m_ptLast.has_value() && drawing;
    for (const LINE_CUT::CControlPointSet& set : m_pointSets) {
        if (set.GetType() == CLineCut::SEGMENT_SMOOTH_SPLINE ||
            set.GetType() == CLineCut::SEGMENT_SHARP_SPLINE) {
            // Positions 0 and 1 are the ends of the curve, 2 and 3 the handles belonging to them,
            // hence the pairs 0-2 and 3-1.
            const auto& at = set.GetPositions();
            CDLine2D(at[0], at[2]).Draw(&canvas, kTangentPen, modelToClient);
            CDLine2D(at[3], at[1]).Draw(&canvas, kTangentPen, modelToClient);
        }
        for (int i = skipFirst ? 1 : 0; i < set.GetCount(); ++i)
            if (visible(set.GetScreenPoint(i)))
                DrawLineHandle(painter, set.GetScreenPoint(i), set.GetPointImage(i));
    }
}

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CLineCutEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers modifiers)
{
    if (!IsCutAlive()) return;
    CEditorHost& host = GetHost();
    if (IsDrawingMode(m_nMode)) {
        // A handle under the pointer takes precedence over adding a segment, so pressing on the
        // line's end drags it.
        if (HitTest(point, EHitAction::Select)) {
            StartHandleDrag(point);
            return;
        }
        AddSegmentTo(SnappedModelPoint(point, &m_ptMouse));
        return;
    }
    switch (m_nMode) {
    case RIBBON_COMMAND::kAddPoint:
        if (GetLine().IsDefined()) AddAnchorAt(point);
        return;
    case RIBBON_COMMAND::kPointMove:
        if (HitTest(point, EHitAction::Select)) StartHandleDrag(point);
        return;
    case RIBBON_COMMAND::kSelectPoints:
        // Shift and Ctrl build on the existing selection, so the flags survive the press for
        // FinishSelection to extend or toggle.
        if (!modifiers.testFlag(Qt::ShiftModifier) && !modifiers.testFlag(Qt::ControlModifier)) {
            for (LINE_CUT::CControlPointSet& set : m_pointSets)
                set.ClearPointFlags();
            RepaintView();
        }
        // The press alone shows no band. MoveSelectionBand activates it once the pointer has moved
        // far enough, and until then the release counts as a click.
        m_bBandActive = false;
        m_rcBand = QRect();
        m_drag.Press(point);
        m_bLButtonDown = true;
        host.GetViewport().setFocus(Qt::MouseFocusReason);
        return;
    case RIBBON_COMMAND::kZoom:
    case RIBBON_COMMAND::kPan:
        m_bLButtonDown = true;
        m_ptLastMouse = point;
        host.GetViewport().setFocus(Qt::MouseFocusReason);
        return;
    default:
        return;
    }
}

void CLineCutEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    CEditorHost& host = GetHost();
    host.UpdateRulerTrackers(point);
    host.ShowCursorPosition(point);
    // Tested before the mode, because a handle can be dragged in the drawing modes as well as in
    // kPointMove.
    if (m_pDragCommand != nullptr) {
        // Until m_drag reports a started drag, small movements leave the line as it is and the
        // release still counts as a click.
        if (IsCutAlive() && m_drag.Move(point)) {
            const CDPoint2D target = SnappedModelPoint(point, &m_ptMouse);
            m_ptMouse = target;
            DragHandleTo(target);
        }
    } else if (IsDrawingMode(m_nMode)) {
        MoveRubberLine(point);
    } else if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan) {
        HandlePanZoomMove(buttons, point, false);
    } else if (m_nMode == RIBBON_COMMAND::kSelectPoints && m_bLButtonDown) {
        MoveSelectionBand(point);
    }
    UpdateCursor(point, buttons.testFlag(Qt::LeftButton));
}

void CLineCutEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers modifiers)
{
    // A press that added a segment or an anchor did not set this flag, so its release ends here.
    if (!m_bLButtonDown) return;
    m_bLButtonDown = false;
    if (m_nMode == RIBBON_COMMAND::kSelectPoints) {
        FinishSelection(point, modifiers);
        return;
    }
    if (m_pDragCommand == nullptr || !IsCutAlive()) return;
    // A handle that was pressed without being dragged is merely selected, and no move is recorded
    // for it.
    if (m_drag.HasStarted())
        FinishHandleDrag(point);
    else
        EndHandleClick();
}

void CLineCutEditor::DropDrag()
{
    // Without a held button there is no gesture to give up, and selection and mode stay as they
    // are.
    if (!m_bLButtonDown) return;
    m_bLButtonDown = false;
    if (m_nMode == RIBBON_COMMAND::kSelectPoints) {
        m_bBandActive = false;
        RepaintView();
    }
    if (m_pDragCommand != nullptr) CancelHandleDrag();
}

bool CLineCutEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    if (key != Qt::Key_Escape) return false;
    // Escape ends a running drag before it removes anything. m_bLButtonDown stays set, but the
    // later release finds no drag command and does nothing.
    if (m_pDragCommand != nullptr)
        CancelHandleDrag();
    else if (IsDrawingMode(m_nMode))
        RemoveLastSegment();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Gestures

void CLineCutEditor::StartHandleDrag(QPoint point)
{
    m_bLButtonDown = true;
    m_drag.Press(point);
    // The caller must have flagged a handle through HitTest with Select just before; the lookup
    // here finds the set it belongs to.
    const int selected = FindSelectedSet();
    assert(selected >= 0 && "a handle drag without a selected handle");
    const LINE_CUT::CControlPointSet& set = m_pointSets[static_cast<std::size_t>(selected)];
    // The pixel position is kept so that the release can tell whether the handle has really moved.
    m_handleShownAt =
        ModelToScreen(set.GetPositions()[static_cast<std::size_t>(set.GetLastSelectedPoint())]);
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
    BeginHandleMove();
    m_lastDragRepaint = QRect();
    SetCursorId(kMovingCursor);
}

void CLineCutEditor::BeginHandleMove()
{
    // Both the command and the backup must exist before the first change to the line. Each call
    // has to be matched by EndHandleMove, or by PutBackEditedCut followed by a reset of the
    // command.
    m_pDragCommand = std::make_unique<UNDO::CMovePointCommand>(GetDocument(), m_cut);
    ChangeLive([this] { m_cut->GetCut()->CreateBackup(); });
}

void CLineCutEditor::MoveSelectedHandle(const CDPoint2D& target)
{
    const int selected = FindSelectedSet();
    if (selected < 0) return;
    // A copy, because MoveControlPoint is also given m_pointSets, and a reference into it could
    // change during the call.
    const LINE_CUT::CControlPointSet set = m_pointSets[static_cast<std::size_t>(selected)];
    ChangeLive([&] { GetLine().MoveControlPoint(m_pointSets, set, target); });
}

void CLineCutEditor::EndHandleMove(const CDPoint2D& target)
{
    // The move is going to stay, so the backup is no longer needed.
    ChangeLive([this] { m_cut->GetCut()->DeleteBackup(); });
    // The final position is applied here even after a drag, since the release may snap to another
    // place than the last mouse move. For a typed position this is the only move.
    MoveSelectedHandle(target);
    // The command is told that the edit is over after the last change and before it is recorded.
    // Handing it over leaves m_pDragCommand null, which the mouse handlers read as no drag.
    m_pDragCommand->SetEditFinished();
    RecordCommand(std::move(m_pDragCommand));
}

QRect CLineCutEditor::DragAffectedRect() const
{
    const int selected = FindSelectedSet();
    if (selected < 0) return {};
    const CLineCut& line = GetLine();
    const int count = line.GetSegmentCount();
    const int index = m_pointSets[static_cast<std::size_t>(selected)].GetSegmentIndex();
    // The segment and its neighbours, wrapping round a closed contour: a moved anchor or a
    // handle at a smooth joint changes them too.
    const auto near = [&](int at) {
        // On a closed line of 5 segments with segment 0 touched, segment 1 is 1 apart and segment
        // 4 is 4 = count - 1 apart, so both are near; segments 2 and 3 are not. On an open line
        // segment 4 would not count.
        const int apart = std::abs(at - index);
        return apart <= 1 || (line.IsClosed() && apart == count - 1);
    };
    CDAxisAlignedRect box;
    // Counts along with the loop, so the order of GetSegments must agree with the numbers that
    // GetSegmentIndex returns.
    int at = 0;
    for (const auto& segment : line.GetSegments())
        if (near(at++)) box |= segment->GetAxisAlignedRect();
    // Their handles lie off the curves, with the tangents drawn to them.
    for (const LINE_CUT::CControlPointSet& set : m_pointSets) {
        if (!near(set.GetSegmentIndex())) continue;
        for (int i = 0; i < set.GetCount(); ++i) {
            const CDPoint2D& p = set.GetPositions()[static_cast<std::size_t>(i)];
            box |= CDAxisAlignedRect(p, p);
        }
    }
    // The box holds the centres of the handles; the margin makes room for their pictures, whose
    // edges would otherwise leave traces behind.
    const int margin = LINE_CUT::CControlPointSet::GetDrawSize() + kRepaintMargin;
    return ModelRectToScreen(box, margin);
}

void CLineCutEditor::DragHandleTo(const CDPoint2D& target)
{
    const int selected = FindSelectedSet();
    if (selected < 0) return;
    // Where the touched segments and handles were, and where they are now.
    const QRect before = DragAffectedRect();
    // The first rectangle must be measured before this step: afterwards the old place of the curve
    // is no longer known and its picture would stay on screen.
    MoveSelectedHandle(target);
    // The sets are brought up to date without a rebuild, which would drop the selection that the
    // next step of the drag looks up.
    UpdateScreenPoints(m_pointSets);
    m_lastDragRepaint = before | DragAffectedRect();
    RepaintView(m_lastDragRepaint);
}

void CLineCutEditor::FinishHandleDrag(QPoint point)
{
    const QPoint reached = SnapAgainst(point, m_ptMouse);
    // Taken from the snapped pixel, so the comparison below and the recorded target describe the
    // same place.
    m_ptMouse = ScreenToModel(reached);
    if (reached == m_handleShownAt) {
        // Released where the handle was shown (back at the press, or snapped back onto it): it
        // has not moved, and the line goes back bit for bit with nothing recorded.
        const int selected = FindSelectedSet();
        assert(selected >= 0 && "a handle drag without a selected handle");
        // Both indices are read before CancelHandleDrag rebuilds the sets and the selection goes
        // with them.
        const int handle = m_pointSets[static_cast<std::size_t>(selected)].GetLastSelectedPoint();
        CancelHandleDrag();
        // It stays selected, as after a click.
        ReselectPoint(selected, handle);
        RepaintView();
        return;
    }
    EndHandleMove(m_ptMouse);
    UpdateScreenPoints(m_pointSets);
    RepaintView();
}

void CLineCutEditor::EndHandleClick()
{
    // No move took place, so the sets still fit the line. Leaving them alone keeps the clicked
    // handle selected, unlike CancelHandleDrag, which rebuilds them.
    PutBackEditedCut();
    m_pDragCommand.reset();
    RepaintView();
}

void CLineCutEditor::CancelHandleDrag()
{
    // The geometry has to be restored first, as the handles are rebuilt from it.
    PutBackEditedCut();
    m_pDragCommand.reset();
    RebuildPointSets();
    // The line had been changed live during the drag, so the views are told that its geometry has
    // gone back.
    GetDocument().UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::EditorGeometry,
                                 nullptr);
    RepaintView();
}

void CLineCutEditor::AddSegmentTo(const CDPoint2D& p)
{
    CLineCut& line = GetLine();
    // Clicks at (0, 0), (4, 0) and (4, 3) on a new line work out as follows: the first sets only
    // m_ptLast, the second records the segment (0, 0)-(4, 0), and the third takes the line's end
    // (4, 0) as its start and records (4, 0)-(4, 3).
    if (line.IsDefined() || m_ptLast.has_value()) {
        CDPoint2D end;
        if (line.GetEndPoint(end)) m_ptLast = end;
        // A segment the line refuses (of no length) is not recorded; the start moves on all
        // the same.
        RecordCommand(std::make_unique<UNDO::CAddLineSegmentCommand>(
            GetDocument(), m_cut, SegmentTypeOfMode(m_nMode), *m_ptLast, p));
        RebuildPointSets();
        RepaintView();
    }
    m_ptLast = p;
    m_ptMouse = p;
}

void CLineCutEditor::AddAnchorAt(QPoint point)
{
    const CDPoint2D p = SnappedModelPoint(point, &m_ptMouse);
    // A point that the line does not accept as an anchor is dropped without a command, so no empty
    // undo step arises.
    if (!GetLine().CanAddAnchorPoint(p)) return;
    RecordCommand(std::make_unique<UNDO::CAddAnchorPointCommand>(GetDocument(), m_cut, p));
    RebuildPointSets();
    RepaintView();
}

void CLineCutEditor::MoveRubberLine(QPoint point)
{
    if (!IsCutAlive()) return;
    CDPoint2D end;
    if (GetLine().GetEndPoint(end)) m_ptLast = end;
    // Before the first click there is no start, hence no line to the pointer and nothing to
    // repaint.
    if (!m_ptLast.has_value()) return;
    const QPoint before = ModelToScreen(m_ptMouse);
    // The box takes in the old line before m_ptMouse changes and the new one afterwards. With the
    // start at (0, 0) and the pointer going from (5, 2) to (3, 6), it spans (0, 0) to (5, 6), so
    // the old line is wiped too.
    CDAxisAlignedRect box(*m_ptLast, m_ptMouse);
    m_ptMouse = SnappedModelPoint(point, &m_ptMouse);
    box |= CDAxisAlignedRect(*m_ptLast, m_ptMouse);
    if (point != before) RepaintView(ModelRectToScreen(box, GetSnapRange() + kRepaintMargin));
}

void CLineCutEditor::MoveSelectionBand(QPoint point)
{
    if (!m_drag.Move(point)) return;
    const QRect previous = m_rcBand;
    m_bBandActive = true;
    m_rcBand = QRect(m_drag.GetPressPoint(), point).normalized();
    // Only the frames change: the inside shows the picture as it was.
    QRegion frames;
    for (const QRect& band : {previous, m_rcBand}) {
        // The press resets m_rcBand, so at the first step there is no earlier frame to wipe.
        if (band.isEmpty()) continue;
        // Growing and shrinking by one leaves a ring two pixels wide. For a band of 20 by 20 that
        // is 22 * 22 - 18 * 18 = 160 pixels instead of the whole area.
        frames += QRegion(band.adjusted(-1, -1, 1, 1)) - QRegion(band.adjusted(1, 1, -1, -1));
    }
    GetHost().GetViewport().update(frames);
}

void CLineCutEditor::FinishSelection(QPoint point, Qt::KeyboardModifiers modifiers)
{
    const bool ctrl = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    if (m_bBandActive) {
        // Right and bottom edges lie outside the band.
        const QRect band = m_rcBand.normalized();
        for (LINE_CUT::CControlPointSet& set : m_pointSets)
            for (int i = 0; i < set.GetCount(); ++i) {
                const QPoint at = ToQPoint(set.GetScreenPoint(i));
                if (at.x() < band.left() || at.x() >= band.left() + band.width() ||
                    at.y() < band.top() || at.y() >= band.top() + band.height())
                    continue;
                // Ctrl reverses the points inside the band, while otherwise they are set. Whether
                // older points stay selected was settled at the press, which clears them when
                // neither modifier is held.
                set.SetPointFlags(i, ctrl && set.GetPointFlags(i) != 0 ? 0U : 1U);
            }
    } else {
        // With both modifiers held Shift wins, so the point is added and not toggled.
        HitTest(point, shift ? EHitAction::Add : ctrl ? EHitAction::Toggle : EHitAction::Select);
    }
    m_bBandActive = false;
    m_rcBand = QRect();
    RepaintView();
}

void CLineCutEditor::RemoveLastSegment()
{
    CLineCut& line = GetLine();
    // With no segment yet, the one thing to take back is the point of the first click. Nothing is
    // recorded, because that point was never part of the document.
    if (!line.IsDefined()) {
        m_ptLast.reset();
        RepaintView();
        return;
    }
    if (!line.CanExtend()) return;
    if (line.GetSegmentCount() == 1) {
        // Removing the only segment would leave nothing to draw from. Its start is kept, so after
        // (0, 0)-(4, 0) is removed the next click again starts at (0, 0).
        CDPoint2D start;
        if (line.GetStartPoint(start)) m_ptLast = start;
    }
    RecordCommand(std::make_unique<UNDO::CRemoveLastLineSegmentCommand>(GetDocument(), m_cut));
    if (!GetLine().IsDefined()) {
        // The child was opened for a defined line, which no longer exists.
        if (CEditors* child = GetChildEditor()) child->Destroy();
        m_nMode = RIBBON_COMMAND::kLine;
    }
    // Taking back a segment returns the user to drawing; zoom and pan are left running, as they do
    // not depend on the line's state.
    if (!IsDrawingMode(m_nMode) && m_nMode != RIBBON_COMMAND::kZoom &&
        m_nMode != RIBBON_COMMAND::kPan)
        m_nMode = RIBBON_COMMAND::kLine;
    RebuildPointSets();
    if (CEditors* child = GetChildEditor())
        child->Refresh();
    else
        RepaintView();
}

// ---------------------------------------------------------------------------------------------
// Ribbon commands

void CLineCutEditor::AddLineCommands()
{
    const CCommandUpdate updateLine = [this](CCommandUi& ui) { return OnUpdateLineCommand(ui); };
    for (const int id : kLineCommands)
        AddCommand(
            id, [this](int each) { return OnLineCommand(each); }, updateLine);
    // The boxes of a typed point take no command of their own, only their state.
    AddCommands({RIBBON_COMMAND::kAddX, RIBBON_COMMAND::kAddY}, {}, updateLine);
    for (const int id : kLineEditModes)
        AddCommand(
            id, [this](int each) { return OnLineEditMode(each); },
            [this](CCommandUi& ui) { return OnUpdateLineEditMode(ui); });
    AddTemporaryTools();
}

bool CLineCutEditor::OnLineCommand(int id)
{
    // Choosing the current mode again changes nothing, so a selection in kSelectPoints survives
    // it.
    if (id == m_nMode || !IsCutAlive()) return true;
    const bool noChild = GetChildEditor() == nullptr;
    switch (id) {
    case RIBBON_COMMAND::kLine:
    case RIBBON_COMMAND::kArc:
    case RIBBON_COMMAND::kSmooth:
    case RIBBON_COMMAND::kSharp:
        ChooseDrawingMode(id);
        break;
    case RIBBON_COMMAND::kAddPoint:
    case RIBBON_COMMAND::kSelectPoints:
        ChoosePointTool(id);
        break;
    case RIBBON_COMMAND::kRemoveLast:
        // A line without segments is let through so that the point of a first click can be taken
        // back.
        if (GetLine().CanExtend() || !GetLine().IsDefined()) RemoveLastSegment();
        break;
    case RIBBON_COMMAND::kClosed:
        ToggleClosed();
        break;
    case RIBBON_COMMAND::kFilled:
        ToggleFilled();
        break;
    case RIBBON_COMMAND::kDeletePoints:
    case RIBBON_COMMAND::kSharpCorner:
    case RIBBON_COMMAND::kSmoothCorner:
        // Opening a child such as Rotate leaves m_nMode at kSelectPoints, so the mode alone does
        // not tell whether the anchors are being edited here.
        if (m_nMode == RIBBON_COMMAND::kSelectPoints && noChild) ChangeSelectedAnchors(id);
        break;
    case RIBBON_COMMAND::kPointX:
    case RIBBON_COMMAND::kPointY:
        if (m_nMode == RIBBON_COMMAND::kSelectPoints && noChild) MoveSelectedPointToTyped();
        break;
    case RIBBON_COMMAND::kAddAtPosition:
        AddTypedPoint();
        break;
    default:
        return false;
    }
    return true;
}

void CLineCutEditor::ChooseDrawingMode(int id)
{
    // A closed line offers no end to continue from; the command is disabled then as well.
    if (GetLine().IsClosed()) return;
    if (CEditors* child = GetChildEditor()) child->Destroy();
    m_nMode = id;
    RebuildPointSets();
    Redraw();
    RefreshOperations(false, false);
    ShowHelpTopic(GetHelpTopicId());
}

void CLineCutEditor::ChoosePointTool(int id)
{
    if (CEditors* child = GetChildEditor()) child->Destroy();
    m_nMode = id;
    RebuildPointSets();
    RepaintView();
    // Choosing the selection tool shows its operations and brings them to the front; choosing
    // kAddPoint takes them away.
    RefreshOperations(id == RIBBON_COMMAND::kSelectPoints, id == RIBBON_COMMAND::kSelectPoints);
    ShowHelpTopic(GetHelpTopicId());
}

void CLineCutEditor::ToggleClosed()
{
    RecordCommand(std::make_unique<UNDO::CChangeLineClosedCommand>(GetDocument(), m_cut,
                                                                   !GetLine().IsClosed()));
    // An open child shows handles for the line as it was, so it is refreshed. This editor's own
    // mode and sets wait for its next refresh.
    if (CEditors* child = GetChildEditor()) {
        child->Refresh();
        return;
    }
    const CLineCut& line = GetLine();
    // Closing or opening can make the current mode impossible, so the rules of OnRefresh are
    // applied before the handles are rebuilt.
    if (line.IsClosed() && IsDrawingMode(m_nMode)) m_nMode = RIBBON_COMMAND::kSelectPoints;
    if (!line.IsDefined() &&
        (m_nMode == RIBBON_COMMAND::kPointMove || m_nMode == RIBBON_COMMAND::kAddPoint ||
         m_nMode == RIBBON_COMMAND::kSelectPoints))
        m_nMode = RIBBON_COMMAND::kLine;
    RebuildPointSets();
    RefreshOperations(m_nMode == RIBBON_COMMAND::kSelectPoints, false);
    RepaintView();
    ShowHelpTopic(GetHelpTopicId());
}

void CLineCutEditor::ToggleFilled()
{
    // Only a closed line can be filled, which matches the enabled state given in
    // OnUpdateLineCommand.
    if (!GetLine().IsClosed()) return;
    const bool filled = !GetLine().IsFilled();
    GetCutProperties().ChangeFilled(
        std::make_unique<UNDO::CChangeLineFilledCommand>(GetDocument(), m_cut, filled), filled);
}

void CLineCutEditor::ChangeSelectedAnchors(int id)
{
    CMirvexDoc& document = GetDocument();
    // The flags in m_pointSets tell the commands which anchors are meant, so the sets must not be
    // rebuilt before this point.
    if (id == RIBBON_COMMAND::kDeletePoints)
        RecordCommand(
            std::make_unique<UNDO::CDeleteAnchorPointsCommand>(document, m_cut, m_pointSets));
    else
        RecordCommand(std::make_unique<UNDO::CToggleLineAnchorPointsSharpCommand>(
            document, m_cut, m_pointSets, id == RIBBON_COMMAND::kSharpCorner));
    // Deleting every anchor takes the line out of the document: the editor closes.
    if (!IsCutAlive()) {
        Refresh();
        return;
    }
    // Anchors may be gone or changed in kind; the old sets no longer describe the line.
    RebuildPointSets();
    if (!GetLine().IsDefined()) {
        m_ptLast.reset();
        m_nMode = RIBBON_COMMAND::kLine;
        RefreshOperations(false, false);
    }
    RepaintView();
}

std::optional<CDPoint2D> CLineCutEditor::ReadTypedPoint(int xId, int yId) const
{
    const CRibbonFields fields = GetRibbonFields();
    if (!fields.Has(xId) || !fields.Has(yId)) return std::nullopt;
    // An x that gives no number ends the attempt before y is taken.
    const std::optional<double> x = fields.TakeNumber(xId);
    if (!x) return std::nullopt;
    const std::optional<double> y = fields.TakeNumber(yId);
    if (!y) return std::nullopt;
    CDPoint2D p(*x, *y);
    // The boxes count from the document's chosen origin. False converts to model coordinates, and
    // ShowSelectedPosition passes true for the way back.
    GetDocument().ConvertOrigin(p, false);
    return p;
}

void CLineCutEditor::AddTypedPoint()
{
    if (!IsDrawingMode(m_nMode)) return;
    const std::optional<CDPoint2D> p = ReadTypedPoint(RIBBON_COMMAND::kAddX, RIBBON_COMMAND::kAddY);
    // From here on a typed point behaves like a click: the first one on a new line sets the start,
    // later ones add segments.
    if (p.has_value()) AddSegmentTo(*p);
}

void CLineCutEditor::MoveSelectedPointToTyped()
{
    const int selected = FindSelectedSet();
    if (selected < 0) return;
    const std::optional<CDPoint2D> p =
        ReadTypedPoint(RIBBON_COMMAND::kPointX, RIBBON_COMMAND::kPointY);
    if (!p.has_value()) return;
    // Remembered because the rebuild below drops the selection, which is then set again so the
    // boxes go on showing the same point.
    const int point = m_pointSets[static_cast<std::size_t>(selected)].GetLastSelectedPoint();
    // A typed position takes the road of a handle's drag, in one step.
    BeginHandleMove();
    EndHandleMove(*p);
    RebuildPointSets();
    ReselectPoint(selected, point);
    RepaintView();
}

bool CLineCutEditor::OnUpdateLineCommand(CCommandUi& ui)
{
    if (!IsCutAlive()) {
        ui.enabled = false;
        return true;
    }
    const CLineCut& line = GetLine();
    const bool drawing = IsDrawingMode(m_nMode);
    // An open child hides this editor's anchors, so the commands on selected points are off even
    // though the mode is still kSelectPoints.
    const bool selecting = m_nMode == RIBBON_COMMAND::kSelectPoints && GetChildEditor() == nullptr;
    switch (ui.id) {
    case RIBBON_COMMAND::kLine:
    case RIBBON_COMMAND::kArc:
    case RIBBON_COMMAND::kSmooth:
    case RIBBON_COMMAND::kSharp:
        ui.enabled = !line.IsClosed();
        ui.checked = m_nMode == ui.id;
        break;
    case RIBBON_COMMAND::kAddPoint:
    case RIBBON_COMMAND::kSelectPoints:
        ui.enabled = line.IsDefined();
        ui.checked = m_nMode == ui.id;
        break;
    case RIBBON_COMMAND::kRemoveLast:
        // Without segments the command can still take back the point of the first click, as
        // RemoveLastSegment does.
        ui.enabled = line.IsDefined() ? line.CanExtend() : m_ptLast.has_value();
        break;
    case RIBBON_COMMAND::kClosed:
        ui.enabled = line.IsDefined();
        ui.checked = line.IsClosed();
        break;
    case RIBBON_COMMAND::kFilled:
        ui.enabled = line.IsClosed();
        ui.checked = line.IsFilled();
        break;
    case RIBBON_COMMAND::kDeletePoints:
    case RIBBON_COMMAND::kSharpCorner:
    case RIBBON_COMMAND::kSmoothCorner:
        ui.enabled = selecting && CountSelectedPoints() > 0;
        break;
    case RIBBON_COMMAND::kAddAtPosition: {
        // What the boxes show as the user types: text that is no number keeps Add off.
        const CRibbonFields fields = GetRibbonFields();
        ui.enabled = drawing && fields.ReadNumber(RIBBON_COMMAND::kAddX).has_value() &&
                     fields.ReadNumber(RIBBON_COMMAND::kAddY).has_value();
        break;
    }
    case RIBBON_COMMAND::kAddX:
    case RIBBON_COMMAND::kAddY:
        ui.enabled = drawing;
        break;
    case RIBBON_COMMAND::kPointX:
    case RIBBON_COMMAND::kPointY:
        // A joint flagged in both neighbouring sets counts once, so its position can be shown and
        // typed too.
        ui.enabled = selecting && CountSelectedPoints() == 1;
        ShowSelectedPosition(ui);
        break;
    default:
        return false;
    }
    return true;
}

void CLineCutEditor::ShowSelectedPosition(CCommandUi& ui) const
{
    const CRibbonFields fields = GetRibbonFields();
    if (CountSelectedPoints() != 1) {
        // Without one selected point the box shows nothing, typed in or not.
        if (!fields.GetText(ui.id).isEmpty()) fields.SetText(ui.id, QString());
        return;
    }
    // The count of one just tested means that a flagged set exists, so the index cannot be -1
    // here.
    const LINE_CUT::CControlPointSet& set =
        m_pointSets[static_cast<std::size_t>(FindSelectedSet())];
    CDPoint2D p = set.GetPositions()[static_cast<std::size_t>(set.GetLastSelectedPoint())];
    GetDocument().ConvertOrigin(p, true);
    fields.ShowNumber(ui.id, ui.id == RIBBON_COMMAND::kPointX ? p.x : p.y, 3);
}

bool CLineCutEditor::OnLineEditMode(int id)
{
    if (!IsCutAlive()) return true;
    if (GetLine().IsDefined()) {
        // The old tool goes before the next is opened, so two children never work on the line at
        // once.
        if (CEditors* child = GetChildEditor()) child->Destroy();
        CEditorRegistry& editors = GetHost().GetEditorRegistry();
        // This editor becomes the parent, which makes the tool its child and lets it handle
        // drawing and refreshing.
        const CEditorParent parent{nullptr, this};
        switch (id) {
        case RIBBON_COMMAND::kSize:
            editors.CreateToolEditor(EToolEditor::SizeMove, parent, CCutArray{m_cut});
            break;
        case RIBBON_COMMAND::kRotate:
            editors.CreateToolEditor(EToolEditor::Rotate, parent, CCutArray{m_cut});
            break;
        case RIBBON_COMMAND::kConfigureTabs:
            // Tabs are refused for a filled line here as well as in OnUpdateLineEditMode.
            if (!GetLine().IsFilled())
                editors.CreateToolEditor(EToolEditor::Tabs, parent, CCutArray{m_cut});
            break;
        default:
            // Moving points is done by this editor itself, so its own mode changes and the handles
            // are rebuilt to match.
            m_nMode = RIBBON_COMMAND::kPointMove;
            RebuildPointSets();
            ShowHelpTopic(GetHelpTopicId());
            break;
        }
        Redraw();
    }
    RefreshOperations(m_nMode == RIBBON_COMMAND::kSelectPoints, false);
    return true;
}

bool CLineCutEditor::OnUpdateLineEditMode(CCommandUi& ui) const
{
    if (!IsCutAlive()) {
        ui.enabled = false;
        return true;
    }
    const CLineCut& line = GetLine();
    const CEditorRegistry& editors = GetHost().GetEditorRegistry();
    switch (ui.id) {
    case RIBBON_COMMAND::kConfigureTabs:
        ui.enabled =
            line.IsDefined() && !line.IsFilled() && editors.HasToolEditor(EToolEditor::Tabs);
        // Returns before the check mark below is set, so the tabs command never takes it from
        // m_nMode.
        return true;
    case RIBBON_COMMAND::kSize:
        ui.enabled = line.IsDefined() && editors.HasToolEditor(EToolEditor::SizeMove);
        break;
    case RIBBON_COMMAND::kRotate:
        ui.enabled = line.IsDefined() && editors.HasToolEditor(EToolEditor::Rotate);
        break;
    default:
        ui.enabled = line.IsDefined();
        break;
    }
    ui.checked = m_nMode == ui.id;
    return true;
}

void CLineCutEditor::RefreshOperations(bool show, bool activate)
{
    // When the category is already in the wanted state, activate has no effect and the ribbon is
    // left alone.
    if (show == m_bOperationsShown) return;
    // Set before GetContextTabs is called, since that builds the list from this flag.
    m_bOperationsShown = show;
    // With this key no tabs are released or pushed; the flag alone is kept for the next time the
    // list is asked for.
    if (m_nContextTabsKey == -1) return;
    std::vector<int> tabIds;
    int active = kLineCutTab;
    GetContextTabs(tabIds, active);
    // The user's category stays in front unless it is the one that went.
    if (const int shown = GetHost().GetShownCategory();
        shown != 0 && std::find(tabIds.begin(), tabIds.end(), shown) != tabIds.end())
        active = shown;
    if (show && activate) active = kOperationsTab;
    // The shown set is exchanged as a whole: the old one is released before the new one is pushed,
    // and the new key replaces the one that is no longer valid.
    ReleaseContextTabs();
    m_nContextTabsKey = GetHost().PushContextTabs(tabIds, active);
}
