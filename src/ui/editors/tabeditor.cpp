/*
 * Places, moves and deletes tabs on the contours of one cut and edits their size and type. m_tabs
 * is a working copy: an action changes it first and then hands it to an undo command.
 * RebuildTabPoints turns its percent positions into model points, and LayoutMarkers turns those
 * into screen markers for drawing and hit tests. Points, markers and m_selection share one set of
 * indexes (polygon, contour, tab), so a change of positions calls for a rebuild before they are
 * used again. A press picks a tab or a spot on a contour, moving slides a picture along it, and
 * the release records the change.
 */
#include "ui/editors/tabeditor.h"

#include "commands/toolpathcommands.h"
#include "core/applicationservices.h"
#include "core/units.h"
#include "cuts/basecut.h"
#include "cuts/cutrepresentation.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/pointsequence.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorhost.h"
#include "ui/ribbon/ribbontable.h"

#include <QPainter>
#include <QWidget>

#include <cassert>
#include <cmath>
#include <optional>
#include <utility>

namespace {

constexpr int kTabsHelp = 387;
// The screen height above which the large pictures are used.
constexpr int kLargeScreen = 600;
// Decimals of the height and length boxes.
constexpr int kBoxDecimals = 2;
// A typed height or length this close to the present one is no change.
constexpr double kSizeTolerance = 0.001;
const QColor kTabColour(0, 70, 200);
const QColor kSelectedTabColour(210, 0, 0);

}  // namespace

// ---------------------------------------------------------------------------------------------
// CToolPathTabDisplayObject

CTabMarkerSize CTabMarkerSize::ForScreenHeight(int screenHeight)
{
    // A height of exactly 600 still gets the small picture. With the margin on both sides the
    // marker rectangles measure 27 + 2 * 3 = 33 and 19 + 2 * 2 = 23 pixels.
    return screenHeight > kLargeScreen ? CTabMarkerSize{27, 3} : CTabMarkerSize{19, 2};
}

// The assert guards debug builds. Without it a negative index becomes a huge unsigned one, which
// the at() calls of the setters reject with an exception; HitTest and Draw use plain [] because
// their loops stay in range.
std::size_t CToolPathTabDisplayObject::Index(int i) const
{
    assert(i >= 0 && i < GetSize());
    return static_cast<std::size_t>(i);
}

// Starts afresh rather than resizing: earlier positions, selection and hiding are lost, so
// SetPosition must follow for each tab. A negative count is taken as 0.
void CToolPathTabDisplayObject::SetSize(int n)
{
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    m_rects.assign(count, QRect());
    m_selected.assign(count, false);
    m_visible.assign(count, true);
}

// The rectangle is the picture plus its margin, centred on p. With picture 27, margin 3 and x =
// 100 it runs from 100 - 13 - 3 = 84 to 100 + 13 + 1 + 3 - 1 = 116, both included by QRect: 33
// pixels with their centre back at 100, which Draw relies on.
void CToolPathTabDisplayObject::SetPosition(int i, QPoint p)
{
    const int s = m_size.picture;
    const int m = m_size.margin;
    // Right and bottom are exclusive edges here, as the marker rectangle's are.
    m_rects.at(Index(i)) =
        QRect(QPoint(p.x() - s / 2 - m, p.y() - s / 2 - m),
              QPoint(p.x() + s / 2 + s % 2 + m - 1, p.y() + s / 2 + s % 2 + m - 1));
}

void CToolPathTabDisplayObject::SetSelected(int i, bool selected)
{
    m_selected.at(Index(i)) = selected;
}

void CToolPathTabDisplayObject::SetVisible(int i, bool visible)
{
    m_visible.at(Index(i)) = visible;
}

void CToolPathTabDisplayObject::SetAllSelected(bool selected)
{
    m_selected.assign(m_selected.size(), selected);
}

// Where markers overlap, the lowest index wins. Hidden markers are passed over, and -1 means no
// hit.
int CToolPathTabDisplayObject::HitTest(QPoint p) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_visible[Index(i)] && m_rects[Index(i)].contains(p)) return i;
    return -1;
}

void CToolPathTabDisplayObject::Draw(QPainter& painter) const
{
    for (int i = 0; i < GetSize(); ++i)
        if (m_visible[Index(i)])
            DrawTab(painter, m_rects[Index(i)].center(), m_size.picture, m_selected[Index(i)]);
}

void CToolPathTabDisplayObject::DrawTab(QPainter& painter, QPoint centre, int size, bool selected)
{
    // A filled square with a white bar across: a bridge standing on the outline.
    const QRect square(centre.x() - size / 2, centre.y() - size / 2, size, size);
    // Pen and brush are changed below; save and restore keep that from reaching whatever the
    // caller paints next.
    painter.save();
    painter.setPen(QPen(Qt::white, 1.0));
    painter.setBrush(selected ? kSelectedTabColour : kTabColour);
    // With a one-pixel pen drawRect covers one pixel more than the rectangle's width and height,
    // so the square is made one smaller to stay within size.
    painter.drawRect(square.adjusted(0, 0, -1, -1));
    // For size 27 the bar is 13 wide and 6 high, starting 6 pixels in from the left edge and 3
    // above the centre. The maximum keeps it at least 2 pixels high for tiny sizes.
    painter.fillRect(
        QRect(square.left() + size / 4, centre.y() - size / 8, size / 2, std::max(2, size / 4)),
        Qt::white);
    painter.restore();
}

// ---------------------------------------------------------------------------------------------
// CTabEditor: life

CTabEditor* CTabEditor::Open(CEditorParent parent, const CSharedPointerWContainer& cut)
{
    assert(!cut.IsNull());
    // A parent editor takes precedence over a host; a host is required just when no editor is
    // given.
    if (parent.editor != nullptr) return CEditors::Open<CTabEditor>(*parent.editor, cut);
    assert(parent.host != nullptr);
    return CEditors::Open<CTabEditor>(*parent.host, cut);
}

CTabEditor::CTabEditor(CEditors& parent, const CSharedPointerWContainer& cut) : CEditors(parent)
{
    EditCut<CBaseCut>(cut);
    Init();
}

// Unlike the constructor under a parent editor, this one also tells the document which cut is
// being edited. Both call EditCut before Init, which reads m_cut.
CTabEditor::CTabEditor(CEditorHost& host, const CSharedPointerWContainer& cut) : CEditors(host)
{
    EditCut<CBaseCut>(cut);
    GetDocument().SetEditedCut(nullptr, m_cut);
    Init();
}

void CTabEditor::Init()
{
    m_bDeferToParent = false;
    m_nMode = RIBBON_COMMAND::kTabAdjust;
    AddTabCommands();
    m_markerSize = CTabMarkerSize::ForScreenHeight(GetSettingsServices().GetScreenHeight());
    // The tabs sit on the first polygon representation: a pattern's first hole, a group's
    // first member.
    if (std::optional<CCutPolygonRep> first =
            m_cut->GetCut()->GetFirstPolygonRepresentation(EToleranceKind::Fine, false))
        m_polygons = std::move(first->Polygons);
    // The tabs are copied after the polygons are fetched and before RebuildTabPoints, which needs
    // both. A cut without a polygon representation leaves m_polygons empty, so there are no
    // contours to hit and no markers.
    m_tabs = m_cut->GetCut()->GetToolPathConfig().GetTabHolders();
    RebuildTabPoints();
    GetHost().GetViewport().setFocus(Qt::OtherFocusReason);
    Redraw();
}

// Asked of the cut each time instead of being kept here, so a change to the cut's setting shows at
// once. The cut must be alive; callers test IsCutAlive first.
bool CTabEditor::UsesTabs() const
{
    return m_cut->GetCut()->GetToolPathConfig().GetUseTabs();
}

// Contour 0 is the outer one and contour n is hole n - 1, so a polygon with two holes has contours
// 0 to 2. The hit tests keep the address of the result in m_dragContour, so m_polygons must not be
// replaced during a drag.
const CDPointSequence& CTabEditor::Contour(int polygon, int contour) const
{
    const CDPolygonWithHoles& each = m_polygons.at(static_cast<std::size_t>(polygon));
    return contour == 0 ? each.GetOuter() : each.GetHole(contour - 1);
}

// ---------------------------------------------------------------------------------------------
// CEditors

bool CTabEditor::IsEditable() const
{
    return IsCutAlive() && m_cut->GetCut()->IsDefined();
}

// The cut's tabs may differ from the working copy now, so the selection's indexes could point at
// another tab or none. Clearing m_dragContour also ends a running drag: IsDraggingTab turns false
// and the release leaves without recording.
void CTabEditor::OnRefresh()
{
    m_tabs = m_cut->GetCut()->GetToolPathConfig().GetTabHolders();
    m_dragContour = nullptr;
    ClearSelection();
    RebuildTabPoints();
    RepaintView();
}

int CTabEditor::GetHelpTopicId() const
{
    return kTabsHelp;
}

void CTabEditor::GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const
{
    CEditors::GetContextTabs(tabIds, activeCategory);
    tabIds.insert(tabIds.end(), {RIBBON_TAB::kView, RIBBON_TAB::kTraceImage, kTabsCategory});
    activeCategory = kTabsCategory;
}

void CTabEditor::Draw(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    if (!IsCutAlive()) return;
    CQtCanvas canvas(painter);
    DrawCut(m_cut, canvas, modelToClient);
    m_cut->GetCut()->Draw(&canvas, kHighlightPen, modelToClient, CDAxisAlignedRect());
    if (!UsesTabs()) return;
    // Laid out at each paint because screen positions change with the view while m_tabPoints stay
    // in model coordinates.
    LayoutMarkers();
    for (const auto& polygon : m_markers)
        for (const CToolPathTabDisplayObject& contour : polygon)
            contour.Draw(painter);
    // Drawn last, over the other markers. LayoutMarkers has hidden the tab being moved, so it does
    // not show twice.
    if (IsDraggingTab())
        CToolPathTabDisplayObject::DrawTab(painter, ModelToScreen(m_dragPoint),
                                           m_markerSize.picture, true);
}

// ---------------------------------------------------------------------------------------------
// Tab points and markers

void CTabEditor::RebuildTabPoints()
{
    m_tabPoints.clear();
    if (!UsesTabs()) return;
    static_cast<void>(m_tabs.MatchPolygons(m_polygons));
    m_tabPoints.resize(m_polygons.size());
    for (int j = 0; j < static_cast<int>(m_polygons.size()); ++j) {
        const CDPolygonWithHoles& polygon = m_polygons[static_cast<std::size_t>(j)];
        // Skipping leaves an empty entry instead of removing one, so later polygons keep their
        // index. The same holds for a contour of no length below.
        if (polygon.GetOuter().GetLength() <= 0.0) continue;
        auto& contours = m_tabPoints[static_cast<std::size_t>(j)];
        contours.resize(static_cast<std::size_t>(polygon.GetHoleCount()) + 1);
        for (int c = 0; c <= polygon.GetHoleCount(); ++c) {
            const CDPointSequence& contour = Contour(j, c);
            const double length = contour.GetLength();
            if (length <= 0.0) continue;
            for (const double position : m_tabs.GetPositions(j, c)) {
                CDPoint2D at;
                // Positions are percentages of the contour's length: 25 on a contour of length 240
                // lies at distance 60. Points are appended in the order of the positions, which is
                // why a marker's index is also the tab's index in m_tabs.
                contour.GetPointAtDistanceOrStart(length * position / 100.0, false, at);
                contours[static_cast<std::size_t>(c)].push_back(at);
            }
        }
    }
}

void CTabEditor::LayoutMarkers()
{
    m_markers.clear();
    if (!UsesTabs()) return;
    m_markers.resize(m_tabPoints.size());
    for (std::size_t i = 0; i < m_tabPoints.size(); ++i) {
        // The markers mirror the shape of m_tabPoints, so a hit at i, j gives polygon and contour
        // directly.
        m_markers[i].assign(m_tabPoints[i].size(), CToolPathTabDisplayObject(m_markerSize));
        for (std::size_t j = 0; j < m_tabPoints[i].size(); ++j) {
            CToolPathTabDisplayObject& markers = m_markers[i][j];
            const auto& points = m_tabPoints[i][j];
            markers.SetSize(static_cast<int>(points.size()));
            for (std::size_t k = 0; k < points.size(); ++k) {
                const int index = static_cast<int>(k);
                markers.SetPosition(index, ModelToScreen(points[k]));
                const bool selected = m_selection.polygon == static_cast<int>(i) &&
                                      m_selection.contour == static_cast<int>(j) &&
                                      m_selection.tab == index;
                if (!selected) continue;
                markers.SetSelected(index, true);
                // The drag picture stands in for the tab being moved.
                if (IsDraggingTab()) markers.SetVisible(index, false);
            }
        }
    }
}

void CTabEditor::ClearSelection()
{
    m_selection = {};
}

// With select the old selection goes first, so a miss leaves nothing selected. Without it just the
// marker layout is renewed, which makes the call fit for hovering.
bool CTabEditor::HitTestMarkers(QPoint point, bool select)
{
    if (select) {
        ClearSelection();
        m_dragContour = nullptr;
    }
    if (!UsesTabs()) return false;
    // Laid out again before testing, so the result matches the present view even if it has not
    // been painted since it changed.
    LayoutMarkers();
    for (std::size_t i = 0; i < m_markers.size(); ++i)
        for (std::size_t j = 0; j < m_markers[i].size(); ++j) {
            const int hit = m_markers[i][j].HitTest(point);
            if (hit < 0) continue;
            if (select) {
                m_selection = {static_cast<int>(i), static_cast<int>(j), hit};
                m_markers[i][j].SetSelected(hit, true);
                // A picked tab can slide along its own contour but not jump to another.
                m_dragContour = &Contour(static_cast<int>(i), static_cast<int>(j));
            }
            return true;
        }
    return false;
}

// Finds a place for a new tab. The first contour within reach wins, in polygon order with the
// outer contour before the holes, even if a later one is nearer.
bool CTabEditor::HitTestContours(QPoint point, bool select)
{
    if (select) {
        ClearSelection();
        m_dragContour = nullptr;
    }
    if (!UsesTabs()) return false;
    // The reach is a length in model units, not pixels, so on screen it grows and shrinks with the
    // zoom.
    const double reach = CUnits::ConvertLength(kReachInches, ELengthUnit::Inches,
                                               PartUnitsOrInches(GetDocument().GetPart()));
    const CDPoint2D model = ScreenToModel(point);
    for (int i = 0; i < static_cast<int>(m_polygons.size()); ++i)
        for (int j = 0; j <= m_polygons[static_cast<std::size_t>(i)].GetHoleCount(); ++j) {
            const CDPointSequence& contour = Contour(i, j);
            // The test for points comes first so that GetClosestPoint is not asked about an empty
            // contour.
            if (contour.GetPoints().empty() || !model.IsNear(contour.GetClosestPoint(model), reach))
                continue;
            if (select) {
                // Tab -1 with a valid polygon and contour means a spot without a tab; OnLButtonUp
                // then adds one instead of moving one.
                m_selection = {i, j, -1};
                m_dragContour = &contour;
            }
            return true;
        }
    return false;
}

// The repaint area reaches a whole picture size plus kRepaintMargin to each side of the centre,
// although the picture itself needs about half its size. The extra 1 is the centre pixel.
QRect CTabEditor::DragPictureRect() const
{
    const QPoint centre = ModelToScreen(m_dragPoint);
    const int half = m_markerSize.picture + kRepaintMargin;
    return {centre.x() - half, centre.y() - half, 2 * half + 1, 2 * half + 1};
}

// ---------------------------------------------------------------------------------------------
// Mouse

void CTabEditor::OnLButtonDown(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (!IsCutAlive()) return;
    if (m_nMode == RIBBON_COMMAND::kPan || m_nMode == RIBBON_COMMAND::kZoom) {
        m_ptLastMouse = point;
        return;
    }
    if (!UsesTabs()) return;
    // Markers are tried before contours: a tab sits on its contour, so the other order would take
    // a press on a tab for a new one. If both miss, the repaint shows the cleared selection.
    if (!HitTestMarkers(point, true) && !HitTestContours(point, true)) {
        RepaintView();
        return;
    }
    m_bLButtonDown = true;
    m_drag.Press(point);
    GetHost().GetViewport().setFocus(Qt::MouseFocusReason);
    // A hit of either kind has set m_dragContour, so it is not null here. The drag point is
    // snapped to the contour from the start.
    m_dragPoint = m_dragContour->GetClosestPoint(ScreenToModel(point));
    RepaintView();
}

// A held button alone is not enough: until m_drag reports a start, the press counts as a click and
// the tab stays where it is drawn. A drag begun on a bare contour counts too, with no marker to
// hide.
bool CTabEditor::IsDraggingTab() const
{
    return m_bLButtonDown && m_dragContour != nullptr && m_drag.HasStarted();
}

void CTabEditor::OnMouseMove(QPoint point, Qt::MouseButtons buttons)
{
    CEditorHost& host = GetHost();
    host.UpdateRulerTrackers(point);
    if (m_nMode == RIBBON_COMMAND::kPan || m_nMode == RIBBON_COMMAND::kZoom) {
        HandlePanZoomMove(buttons, point, false);
        host.ShowCursorPosition(point);
        return;
    }
    if (!IsCutAlive()) return;
    if (!m_bLButtonDown || m_dragContour == nullptr) {
        // Same order as in OnLButtonDown, so the cursor foretells what a press would do. Passing
        // false keeps the selection.
        SetCursorId(HitTestMarkers(point, false)    ? kMoveCursor
                    : HitTestContours(point, false) ? kMayAddCursor
                                                    : kMayNotAddCursor);
        return;
    }
    if (!m_drag.Move(point)) return;
    // Taken before m_dragPoint changes: the union of old and new place erases the picture where it
    // was and draws it where it is.
    const QRect before = DragPictureRect();
    m_dragPoint = m_dragContour->GetClosestPoint(ScreenToModel(point));
    RepaintView(before | DragPictureRect());
}

void CTabEditor::OnLButtonUp(QPoint point, Qt::KeyboardModifiers /*modifiers*/)
{
    if (m_nMode != RIBBON_COMMAND::kTabAdjust || !m_bLButtonDown) return;
    // The pointer is saved and the drag members are reset first, so each way out below leaves the
    // drag finished.
    const CDPointSequence* contour = m_dragContour;
    m_dragContour = nullptr;
    m_bLButtonDown = false;
    if (contour == nullptr || !IsCutAlive()) return;
    if (!m_drag.HasStarted() && m_selection.tab >= 0) {
        // A click on a tab picks it and moves nothing.
        RepaintView();
        return;
    }
    double along = contour->GetDistanceAlong(ScreenToModel(point), false);
    double length = contour->GetLength();
    // A contour with hardly any length would mean dividing by almost nothing; these values give
    // position 0 instead.
    if (length < kShortContour) {
        length = 1.0;
        along = 0.0;
    }
    // The reverse of RebuildTabPoints: distance 60 along a contour of length 240 gives 25 percent.
    const double position = 100.0 * along / length;
    // The returned index replaces the old one, so the added or moved tab stays selected. A
    // negative result means there is no such tab, and the selection is cleared below.
    m_selection.tab = m_selection.tab < 0
                          ? m_tabs.AddPosition(m_selection.polygon, m_selection.contour, position)
                          : m_tabs.MovePosition(m_selection.polygon, m_selection.contour,
                                                m_selection.tab, position);
    // Not done through RecordTabs, because its rebuild would clear the selection that was just
    // set.
    DoCommand(
        std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(
            GetDocument(), m_cut, m_tabs, UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_ADD),
        true);
    if (m_selection.tab < 0) ClearSelection();
    RebuildTabPoints();
    const CCutArray changed{m_cut};
    GetDocument().UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::ToolPathSettings,
                                 &changed);
    RepaintView();
}

// m_tabs is changed at the release and not while the mouse moves, so dropping a drag needs no
// restoring: with the drag members reset, the tab shows at its old place again.
void CTabEditor::EndDrag()
{
    if (!m_bLButtonDown) return;
    m_bLButtonDown = false;
    m_dragContour = nullptr;
    RebuildTabPoints();
    RepaintView();
}

void CTabEditor::DropDrag()
{
    if (m_nMode == RIBBON_COMMAND::kTabAdjust) EndDrag();
}

// Escape is used up just while a drag or press is held in adjust mode; otherwise false leaves the
// key to the caller.
bool CTabEditor::OnKeyPress(int key, Qt::KeyboardModifiers /*modifiers*/)
{
    if (key != Qt::Key_Escape || m_nMode != RIBBON_COMMAND::kTabAdjust || !m_bLButtonDown)
        return false;
    EndDrag();
    return true;
}

// ---------------------------------------------------------------------------------------------
// Commands

void CTabEditor::Record(std::unique_ptr<UNDO::CCommand> command, bool rebuild)
{
    CMirvexDoc& document = GetDocument();
    DoCommand(std::move(command), true);
    const CCutArray changed{m_cut};
    document.UpdateAllViews(GetHost().GetDocumentObserver(), EViewHint::ToolPathSettings, &changed);
    // Needed when positions changed, since the selected index may then name another tab. Height,
    // length and type leave the positions alone, so those callers pass false and keep the
    // selection.
    if (rebuild) {
        ClearSelection();
        RebuildTabPoints();
    }
    RepaintView();
}

// m_tabs must already hold the new values, as the command is built from it; mask names the part
// that changed.
void CTabEditor::RecordTabs(int mask, bool rebuild)
{
    Record(std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(GetDocument(), m_cut, m_tabs,
                                                                       mask),
           rebuild);
}

void CTabEditor::AddTabCommands()
{
    AddCommands(
        {RIBBON_COMMAND::kPan, RIBBON_COMMAND::kZoom},
        [this](int id) {
            if (!IsCutAlive() || !GetRibbonFields().HasRibbon()) return true;
            return OnTemporaryTool(id);
        },
        [this](CCommandUi& ui) {
            ui.enabled = IsCutAlive();
            ui.checked = m_nMode == ui.id;
            return true;
        });
    // Stays outside AddTabsCommands, which disables its commands while tabs are off: this one has
    // to work then to turn them on.
    AddAnsweredCommands(
        {RIBBON_COMMAND::kUseTabs},
        [this](int /*id*/) {
            if (IsCutAlive()) OnUseTabs();
        },
        [this](CCommandUi& ui) {
            ui.enabled = IsCutAlive();
            ui.checked = ui.enabled && UsesTabs();
        });
    AddAnsweredCommands(
        {RIBBON_COMMAND::kTabAdjust},
        [this](int /*id*/) {
            if (!IsCutAlive()) return;
            m_nMode = RIBBON_COMMAND::kTabAdjust;
            ShowHelpTopic(GetHelpTopicId());
            SetCursorId(kArrowCursor);
        },
        [this](CCommandUi& ui) {
            ui.enabled = IsCutAlive() && UsesTabs();
            ui.checked = m_nMode == RIBBON_COMMAND::kTabAdjust;
        });
    AddTabSettingCommands();
}

void CTabEditor::AddTabSettingCommands()
{
    AddTabsCommands(
        {RIBBON_COMMAND::kTabHeight, RIBBON_COMMAND::kTabLength}, [this](int id) { OnSize(id); },
        [this](CCommandUi& ui) {
            const double value =
                ui.id == RIBBON_COMMAND::kTabHeight ? m_tabs.GetHeight() : m_tabs.GetLength();
            // A disabled box is emptied, so no height or length shows while the cut uses no tabs.
            GetRibbonFields().ShowText(ui.id, ui.enabled ? FormatRibbonNumber(value, kBoxDecimals)
                                                         : QString());
        });
    AddTabsCommands(
        {RIBBON_COMMAND::kTabFlat, RIBBON_COMMAND::kTabRamped},
        [this](int id) {
            m_tabs.SetType(id == RIBBON_COMMAND::kTabFlat ? CToolPathTabHolders::TAB_FLAT_TOP
                                                          : CToolPathTabHolders::TAB_RAMPED_TOP);
            RecordTabs(UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_TYPE, false);
        },
        [this](CCommandUi& ui) {
            const int type = ui.id == RIBBON_COMMAND::kTabFlat
                                 ? CToolPathTabHolders::TAB_FLAT_TOP
                                 : CToolPathTabHolders::TAB_RAMPED_TOP;
            ui.checked = ui.enabled && m_tabs.GetType() == type;
        });
    AddTabsCommands({RIBBON_COMMAND::kTabBuild}, [this](int /*id*/) { OnBuild(); }, {});
    AddTabsCommands(
        {RIBBON_COMMAND::kTabDeleteAll, RIBBON_COMMAND::kTabDeleteSelected},
        [this](int id) { OnDelete(id); },
        [this](CCommandUi& ui) {
            // AddTabsCommands has set enabled before this runs; combining with it can narrow the
            // state but not enable a command while tabs are off.
            ui.enabled =
                ui.enabled && (ui.id == RIBBON_COMMAND::kTabDeleteAll || m_selection.tab >= 0);
        });
    // The number of tabs to build is read when Build runs.
    AddTabsCommands({RIBBON_COMMAND::kTabCount}, {}, {});
}

// Wraps commands that make sense just while the cut is alive and uses tabs. Action and state are
// captured by value, since the references end with this call but the commands run later.
void CTabEditor::AddTabsCommands(std::initializer_list<int> ids, const CCommandAction& run,
                                 const CCommandState& state)
{
    // Stays empty when run is empty, so a command without an action is passed on as such instead
    // of calling an empty function.
    CCommandAction whileUsed;
    if (run)
        whileUsed = [this, run](int id) {
            if (IsCutAlive() && UsesTabs()) run(id);
        };
    AddAnsweredCommands(ids, whileUsed, [this, state](CCommandUi& ui) {
        ui.enabled = IsCutAlive() && UsesTabs();
        if (state) state(ui);
    });
}

void CTabEditor::OnUseTabs()
{
    // The new flag is worked out before the command runs; UsesTabs below then reads the result
    // from the cut. Rebuilding is left until m_tabs has been replaced, hence false.
    Record(std::make_unique<UNDO::CChangeCutToolPathTabHoldersCommand>(GetDocument(), m_cut,
                                                                       !UsesTabs()),
           false);
    if (UsesTabs()) {
        m_tabs = m_cut->GetCut()->GetToolPathConfig().GetTabHolders();
        m_nMode = RIBBON_COMMAND::kTabAdjust;
    } else {
        m_tabs = CToolPathTabHolders();
    }
    ClearSelection();
    RebuildTabPoints();
    RepaintView();
}

void CTabEditor::OnSize(int id)
{
    const std::optional<double> value = GetRibbonFields().TakeNumber(id, ENumberRule::Positive);
    if (!value) return;
    const double current =
        id == RIBBON_COMMAND::kTabHeight ? m_tabs.GetHeight() : m_tabs.GetLength();
    // Keeps an entry that changes nothing from adding an undo step: with 3.0 present, 3.0005 is
    // dropped and 3.01 is recorded.
    if (std::abs(*value - current) < kSizeTolerance) return;
    if (id == RIBBON_COMMAND::kTabHeight) {
        m_tabs.SetHeight(*value);
        RecordTabs(UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_HEIGHT, false);
    } else {
        m_tabs.SetLength(*value);
        RecordTabs(UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_LENGTH, false);
    }
}

void CTabEditor::OnBuild()
{
    // Text that is no number is refused; a count below one gives one tab, and no more are given
    // than the tab settings make.
    const std::optional<double> typed = GetRibbonFields().TakeNumber(RIBBON_COMMAND::kTabCount);
    if (!typed) return;
    // Clamped before rounding, so a huge number cannot overflow the conversion to int. Both 0.4
    // and -3 give 1.
    const int count = static_cast<int>(std::lround(
        std::clamp(*typed, 1.0, static_cast<double>(CToolPathTabHolders::MAX_DEFAULT_TABS))));
    // Begins empty, so building replaces the tabs already there instead of adding to them.
    CToolPathTabHolders::CAAAToolPathTabPositions positions;
    const bool singleOpen = m_polygons.size() == 1 && m_polygons.front().GetHoleCount() == 0 &&
                            !m_polygons.front().GetOuter().IsClosed();
    if (singleOpen) {
        std::vector<double> contour;
        MakeDefaultTabPositions(contour, count, false);
        positions[0][0] = contour;
    } else {
        // A tab stays clear of a corner when the tool's lift over it, half a tab and the tool's
        // width to either side, ends before the corner on the tool's path inside or outside.
        const CCutToolPathConfig& config = m_cut->GetCut()->GetToolPathConfig();
        // A tab length of 10 with a tool of diameter 6 gives 5 + 6 = 11; without a tool just half
        // the tab, 5, counts.
        const double clearance =
            m_tabs.GetLength() / 2.0 + (config.HasTool() ? config.GetToolDiameter() : 0.0);
        positions.SetSize(static_cast<int>(m_polygons.size()));
        for (int i = 0; i < static_cast<int>(m_polygons.size()); ++i) {
            const CDPolygonWithHoles& polygon = m_polygons[static_cast<std::size_t>(i)];
            // One more than the holes, as entry 0 belongs to the outer contour.
            positions[i].SetSize(polygon.GetHoleCount() + 1);
            for (int contour = 0; contour <= polygon.GetHoleCount(); ++contour)
                MakeTabPositionsOffCorners(
                    positions[i][contour], count,
                    polygon.GetSequences()[static_cast<std::size_t>(contour)], clearance);
        }
    }
    m_tabs.SetPositionArrays(positions);
    RecordTabs(UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_ADD, true);
}

void CTabEditor::OnDelete(int id)
{
    // Left empty for deleting all tabs, so storing it below removes each position. Deleting the
    // selected tab copies the present positions into it first and takes one out.
    CToolPathTabHolders::CAAAToolPathTabPositions positions;
    if (id == RIBBON_COMMAND::kTabDeleteSelected) {
        if (m_selection.tab < 0) return;
        m_tabs.CopyPositionArrays(positions);
        auto& contour = positions[m_selection.polygon][m_selection.contour];
        // m_selection.tab can be used as an offset here because markers and positions share one
        // order.
        contour.erase(contour.begin() + m_selection.tab);
    } else if (m_tabs.IsEmpty()) {
        // With no tabs there is nothing to delete, and no undo step is recorded.
        return;
    }
    m_tabs.SetPositionArrays(positions);
    RecordTabs(UNDO::CChangeCutToolPathTabHoldersCommand::CHANGE_DELETE, true);
}
