// CDesignView: the mouse, the tools and commands, and the hosting of editors.
#include "commands/linecommands.h"
#include "commands/transformcommands.h"
#include "core/applicationservices.h"
#include "core/outofmemorytexts.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/circlecut.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "cuts/textcut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "ui/base/commandgate.h"
#include "ui/base/commandids.h"
#include "ui/editors/editorcursors.h"
#include "ui/editors/editors.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/views/designselection.h"
#include "ui/views/designview.h"
#include "ui/views/designviewframe.h"
#include "ui/views/ribbonbarvalues.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QWheelEvent>

#include <algorithm>
#include <array>
#include <cassert>
#include <ctime>
#include <functional>
#include <new>
#include <utility>

namespace {

// The line editor's drawing modes of the four line tools.
struct CLineTool
{
    int id;
    int mode;
};
// OnTool searches this table before its own switch, so the four line tools share one path: the
// matching mode goes to the new line editor as its variant.
constexpr CLineTool kLineTools[] = {
    {RIBBON_COMMAND::kLine, 1},
    {RIBBON_COMMAND::kArc, 2},
    {RIBBON_COMMAND::kSmooth, 3},
    {RIBBON_COMMAND::kSharp, 4},
};

// The items of the Shapes gallery: the kind of the new cut and what its editor is told (a
// polygon's kind, a parallel-lines variant).
struct CShapeItem
{
    const char* className;
    int variant;
};
// The order is a contract with the gallery, because OnShapes uses the chosen item's index
// directly: item 6 is the regular polygon with variant 4, item 8 the parallel lines with variant
// 1. The declared size must grow with the list, and an entry missing at the end would leave a null
// class name.
constexpr std::array<CShapeItem, 11> kShapeItems = {{
    {CRectangleCut::CLASS_NAME, 0},
    {COvalCut::CLASS_NAME, 0},
    {CCircleCut::CLASS_NAME, 0},
    {CEllipseCut::CLASS_NAME, 0},
    {CRoundedRectangleCut::CLASS_NAME, 0},
    {CRegularPolygonCut::CLASS_NAME, 3},
    {CRegularPolygonCut::CLASS_NAME, 4},
    {CRegularPolygonCut::CLASS_NAME, 0},
    {CParallelLineCut::CLASS_NAME, 1},
    {CParallelLineCut::CLASS_NAME, 2},
    {CParallelLineCut::CLASS_NAME, 3},
}};

// The rubber band's frame: a dotted line, black over white so that it shows on any colour.
void DrawRubberBand(QPainter& painter, const QRect& band)
{
    painter.setPen(QPen(Qt::white, 1.0));
    // drawRect with a one-pixel pen paints one pixel beyond the rectangle's width and height. A
    // band over pixels 10 to 19 would get its right edge at 20; taking one off each size keeps the
    // frame at 10 and 19.
    painter.drawRect(band.adjusted(0, 0, -1, -1));
    painter.setPen(QPen(Qt::black, 1.0, Qt::DotLine));
    painter.drawRect(band.adjusted(0, 0, -1, -1));
}

// Only Shift and Ctrl count for selecting; other modifiers are dropped here, so Alt with a click
// acts as a plain click.
DESIGN_SELECTION::CModifiers ToModifiers(Qt::KeyboardModifiers modifiers)
{
    return {modifiers.testFlag(Qt::ShiftModifier), modifiers.testFlag(Qt::ControlModifier)};
}

// These command ids are also the values of EDisplayRotation: OnRotateDisplay casts an id straight
// to the enum, and the check mark compares the two as integers. Both sets of numbers have to stay
// equal.
constexpr int kRotateCommands[] = {
    RIBBON_COMMAND::kRotateDisplayNormal, RIBBON_COMMAND::kRotateDisplayClockwise90,
    RIBBON_COMMAND::kRotateDisplayCounterClockwise90, RIBBON_COMMAND::kRotateDisplay180};

}  // namespace

// ---------------------------------------------------------------------------------------------
// Mouse and keys

void CDesignView::ApplyTypedTextBeforePress(const QMouseEvent* press)
{
    // Nothing happens unless a typed entry is waiting. Mouse presses and key presses both come
    // through here first, so a value still being typed takes effect before the event acts on the
    // drawing.
    const CCommandGate gate(*this);
    if (gate.FindTypedEntry() == nullptr) return;
    // The point is noted before the text is applied, since applying it may change what the user
    // clicked on. A key press passes a null event and a right press is not noted; both still apply
    // the text.
    if (CEditors* editor = GetMouseEditor();
        editor != nullptr && press != nullptr && press->button() == Qt::LeftButton)
        editor->NotePressOnShown(press->position().toPoint());
    gate.ApplyTypedTextBeforePress();
}

// Runs one mouse handler of an editor and turns a lack of memory into a dropped drag and a
// message. Other exceptions pass through, and the rest of the handler after the throwing statement
// is skipped.
void CDesignView::PassToEditor(CEditors& editor, const std::function<void()>& handle)
{
    try {
        handle();
    } catch (const std::bad_alloc&) {
        // What the drag had built is freed by now: there is memory to put back what it changed.
        try {
            // The drag is dropped at once so that no later move works on a half-made state. If
            // this fails for memory too, the queued call in TellDragOutOfMemory tries again.
            editor.DropDrag();
        } catch (const std::bad_alloc&) {
            // Put back once the event has returned, before the user is told.
        }
        TellDragOutOfMemory(editor);
    }
}

void CDesignView::TellDragOutOfMemory(CEditors& editor)
{
    // A drag can fail on several moves before the queued call gets to run; the flag folds them
    // into one message.
    if (m_dragOutOfMemoryToTell) return;
    m_dragOutOfMemoryToTell = true;
    // Queued, so the message opens after the mouse event has returned and not inside the editor's
    // handler. With the view as context the call is discarded if the view is gone, and the
    // QPointer turns null if only the editor is.
    QMetaObject::invokeMethod(
        this,
        [this, dragging = QPointer<CEditors>(&editor)] {
            // Cleared before the message is shown, so a drag that fails from here on queues a
            // message of its own.
            m_dragOutOfMemoryToTell = false;
            // Nothing when the drag was dropped already.
            if (dragging != nullptr) dragging->DropDrag();
            GetUserQuestionServices().ShowError(GetResourceString(OUT_OF_MEMORY_TEXT::kTitle),
                                                GetResourceString(OUT_OF_MEMORY_TEXT::kDrag), {},
                                                {});
        },
        Qt::QueuedConnection);
}

void CDesignView::mousePressEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // This comes before the editor is looked up, because applying the text can close an editor or
    // change which one is innermost. A pointer fetched earlier could be stale.
    ApplyTypedTextBeforePress(event);
    if (CEditors* editor = GetMouseEditor()) {
        PassToEditor(*editor, [&] {
            if (event->button() == Qt::LeftButton) editor->OnLButtonDown(point, event->modifiers());
            if (event->button() == Qt::RightButton) {
                editor->OnRButtonDown(point);
                emit CommandStatesChanged();
            }
        });
        return;
    }
    // Without an editor only the left button does anything, and only when there is a part.
    if (event->button() != Qt::LeftButton || !HasPart()) return;
    // Zoom and Pan need just a starting point; their work is done in the moves, each measured from
    // here.
    if (m_currentTool == RIBBON_COMMAND::kZoom || m_currentTool == RIBBON_COMMAND::kPan) {
        m_pressPoint = point;
        return;
    }
    OnSelectPress(point, event->modifiers());
}

void CDesignView::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // With an editor open the move goes to it alone: the ruler trackers and the cursor position
    // are not updated from here.
    if (CEditors* editor = GetMouseEditor()) {
        PassToEditor(*editor, [&] { editor->OnMouseMove(point, event->buttons()); });
        return;
    }
    UpdateRulerTrackers(point);
    ShowCursorPosition(point);
    if (!HasPart()) return;
    // The buttons held during the move are what counts, as a move event has no button of its own.
    // Moves without the left button neither zoom nor pan.
    const bool held = event->buttons().testFlag(Qt::LeftButton);
    if (m_currentTool == RIBBON_COMMAND::kZoom) {
        // One zoom step per move, whatever the distance: up zooms in, down out.
        if (point.y() == m_pressPoint.y() || !held) return;
        Zoom(point.y() < m_pressPoint.y());
        // The next step is measured from this move and not from the press. Pressed at y 100, a
        // move to 97 zooms in; going on to 99 zooms out, although 99 is still above the start.
        m_pressPoint = point;
    } else if (m_currentTool == RIBBON_COMMAND::kPan) {
        if (point == m_pressPoint || !held) return;
        const QPoint delta = point - m_pressPoint;
        // The start follows the pointer, so the single pans add up to the whole drag. From (10,
        // 10) to (15, 10) pans by (5, 0), then to (18, 12) by (3, 2), together (8, 2).
        m_pressPoint = point;
        Pan(delta.x(), delta.y());
    } else if (!m_pressEnded) {
        // m_pressEnded is false only from OnSelectPress to the release or the loss of the mouse,
        // so moves with no button down do not reach the rubber band.
        OnSelectMove(point);
    }
}

void CDesignView::mouseReleaseEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    if (CEditors* editor = GetMouseEditor()) {
        PassToEditor(*editor, [&] {
            if (event->button() == Qt::LeftButton) editor->OnLButtonUp(point, event->modifiers());
        });
        emit CommandStatesChanged();
        return;
    }
    // Zoom and Pan have nothing left to do at the release, so only the Select tool goes on.
    if (event->button() != Qt::LeftButton || !HasPart() || m_currentTool != RIBBON_COMMAND::kSelect)
        return;
    OnSelectRelease(point, event->modifiers());
}

void CDesignView::mouseDoubleClickEvent(QMouseEvent* /*event*/)
{
    // The second press of a double-click is swallowed, with an editor as without; the release
    // that follows finds no press: the view only repaints (so Ctrl takes a cut in or out once),
    // and an editor ends no gesture (a line's new end is not taken as a handle to drag).
}

void CDesignView::keyPressEvent(QKeyEvent* event)
{
    // There is no press position to note, hence the null. As with a press, the editor is looked up
    // only after this, since it may have changed.
    ApplyTypedTextBeforePress(nullptr);
    if (CEditors* editor = GetMouseEditor()) {
        // A key the editor does not use is ignored, so Qt offers it to the parent widget. A used
        // key may have changed what the commands can do, so their states are announced.
        if (editor->OnKeyPress(event->key(), event->modifiers()))
            emit CommandStatesChanged();
        else
            event->ignore();
        return;
    }
    // Esc lets go of the selection, as a click on empty space does.
    if (event->key() == Qt::Key_Escape && HasPart() && !m_document.GetSelectedCuts().empty()) {
        m_document.ClearSelection(true);
        return;
    }
    event->ignore();
}

void CDesignView::contextMenuEvent(QContextMenuEvent* event)
{
    // Accepted without a menu, so that the event does not travel on to a parent. The right
    // button's work is done in mousePressEvent.
    event->accept();
}

void CDesignView::wheelEvent(QWheelEvent* event)
{
    // Only the sign counts for the view's zoom: 120 and 360 both give one step in. A purely
    // horizontal wheel gives 0 and leaves the zoom alone, while an editor is handed the 0 as well.
    const int delta = event->angleDelta().y();
    if (CEditors* editor = GetMouseEditor())
        editor->OnMouseWheel(delta);
    else if (delta != 0 && QWidget::mouseGrabber() == nullptr)
        Zoom(delta > 0);
    event->accept();
}

bool CDesignView::viewportEvent(QEvent* event)
{
    // The press ends when another window takes the mouse (a dialog opening, the window going to
    // the background).
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        OnCaptureChanged();
    // The event still goes to the base class; ending the press is an addition to its handling and
    // does not consume the event.
    return CRulerView::viewportEvent(event);
}

void CDesignView::OnCaptureChanged()
{
    // An open editor owns the drag, so it alone puts back what the drag changed; the view's own
    // press is not touched.
    if (CEditors* editor = GetMouseEditor()) {
        editor->DropDrag();
        return;
    }
    if (m_currentTool != RIBBON_COMMAND::kSelect || m_pressEnded) return;
    // Marks the press as dead while the button may still be down. Later moves are skipped, and
    // OnSelectRelease then only repaints and selects nothing.
    m_pressEnded = true;
    viewport()->update();
}

void CDesignView::OnSelectPress(QPoint point, Qt::KeyboardModifiers modifiers)
{
    // With no cuts there is nothing to pick, so no press begins and m_pressEnded stays as it was.
    if (m_document.GetCutList().empty()) return;
    const DESIGN_SELECTION::CModifiers keys = ToModifiers(modifiers);
    // A plain press clears the selection at once, even if it turns into a rubber band. With Shift
    // or Ctrl the old selection stays, for the release to combine with what is hit.
    if (!m_document.GetSelectedCuts().empty() && !keys.shift && !keys.ctrl) {
        m_document.ClearSelection(true);
        // Painted at once and not queued, so the selection marks are gone before the drag begins.
        viewport()->repaint();
    }
    m_selectDrag.Press(point);
    m_rubberBand = false;
    m_rubberRect = QRect();
    m_pressEnded = false;
    viewport()->setFocus(Qt::MouseFocusReason);
}

void CDesignView::OnSelectMove(QPoint point)
{
    // The old frame is kept before it is overwritten, as UpdateRubberBand has to erase it. Before
    // the first band it is an empty rectangle, which is skipped there.
    const QRect previous = m_rubberBand ? m_rubberRect : QRect();
    // As long as this answers false no band appears, and a release counts as a click. Once a band
    // has appeared, the release selects by band.
    if (!m_selectDrag.Move(point)) return;
    m_rubberBand = true;
    // The pointer may be left of or above the press point; normalizing gives a rectangle with a
    // positive size for drawing and for the region below.
    m_rubberRect = QRect(m_selectDrag.GetPressPoint(), point).normalized();
    UpdateRubberBand(previous);
}

void CDesignView::UpdateRubberBand(const QRect& previous)
{
    // Only the frames are repainted: the band's inside shows the cached picture unchanged.
    QRegion frames;
    for (const QRect& band : {previous, m_rubberRect}) {
        // The repainted ring takes in the frame's pixels and one pixel outside. For a band over 10
        // to 19 the outer rectangle is 9 to 20 and the inner 11 to 18, which leaves 9, 10, 19 and
        // 20. A band too thin for an inside is repainted whole.
        if (band.isEmpty()) continue;
        frames += QRegion(band.adjusted(-1, -1, 1, 1)) - QRegion(band.adjusted(1, 1, -1, -1));
    }
    viewport()->update(frames);
}

void CDesignView::OnSelectRelease(QPoint point, Qt::KeyboardModifiers modifiers)
{
    // Read before the flag is set. A press that was cut off, or never began, must not change the
    // selection, yet the view is repainted so that no band stays on the screen.
    const bool live = !m_pressEnded;
    m_pressEnded = true;
    if (!live) {
        viewport()->update();
        return;
    }
    const DESIGN_SELECTION::CModifiers keys = ToModifiers(modifiers);
    bool taken = false;
    if (m_rubberBand) {
        const QRect band = m_rubberRect.normalized();
        // Qt's bottomRight is the last pixel inside the rectangle, so one is added to reach its
        // outer edge. A band of width 10 from 10 ends at 19, and the box is taken from 10 to 20.
        const CDAxisAlignedRect box(ScreenToModel(band.topLeft(), false),
                                    ScreenToModel(band.bottomRight() + QPoint(1, 1), false));
        taken = DESIGN_SELECTION::RubberBand(m_document, box, keys);
    } else {
        // The pick distance is fixed in screen pixels and turned into model units. A base scale of
        // 2 with a zoom of 4 makes 8 pixels per unit, so the reach is kPickPixels / 8 and feels
        // the same on screen at every zoom.
        const double reach = DESIGN_SELECTION::kPickPixels / (m_baseScale * m_zoomFactor);
        taken = DESIGN_SELECTION::Click(m_document, ScreenToModel(point, false), reach, keys);
    }
    // Cleared before the views are told, so that the repaint no longer draws the band. When
    // nothing was taken, the update below still has to remove it.
    m_rubberBand = false;
    if (taken)
        m_document.UpdateAllViews(EViewHint::Selection, nullptr);
    else
        viewport()->update();
}

void CDesignView::DrawOverlay(QPainter& painter)
{
    if (IsRubberBanding()) DrawRubberBand(painter, m_rubberRect);
    // Only the editor attached to the view is drawn from here, after the band and so over it;
    // child editors are not visited as they are for the mouse.
    if (CEditors* editor = GetActiveEditor()) editor->Draw(painter, *m_modelToClient);
}

// ---------------------------------------------------------------------------------------------
// Editor hosting

CEditors* CDesignView::GetActiveEditor() const
{
    CEditors* editor = m_editor.data();
    // An editor that is being destroyed counts as none. Commands and mouse events no longer reach
    // it, a second CloseEditor does nothing, and a new editor can be attached.
    return editor != nullptr && !editor->IsDestroying() ? editor : nullptr;
}

CEditors* CDesignView::GetMouseEditor() const
{
    CEditors* editor = GetActiveEditor();
    // Mouse and keys go to the innermost child, whereas commands are offered to the outermost
    // editor through GetActiveEditor.
    while (editor != nullptr && editor->GetChildEditor() != nullptr)
        editor = editor->GetChildEditor();
    return editor;
}

void CDesignView::AttachEditor(CEditors* editor)
{
    // The view holds one editor at a time, and the tool commands call CloseEditor before they
    // create the next. The assertion exists in debug builds only; elsewhere the new pointer would
    // simply replace the old one.
    assert(GetActiveEditor() == nullptr && "a second editor over the view");
    m_editor = editor;
}

void CDesignView::CloseEditor()
{
    if (CEditors* editor = GetActiveEditor()) editor->Destroy();
}

void CDesignView::OnEditorClosed()
{
    // SetCurrentTool leaves the cursor alone while an editor is active and asks for the Select
    // page only after Zoom or Pan. The help topic and the cursor are therefore set here
    // explicitly.
    SetCurrentTool(RIBBON_COMMAND::kSelect);
    RequestHelpTopic(kSelectHelp);
    m_document.SetSelectMode(true);
    viewport()->unsetCursor();
    viewport()->update();
    emit CommandStatesChanged();
}

CRibbonBar* CDesignView::GetRibbon() const
{
    return m_frame != nullptr ? m_frame->GetRibbon() : nullptr;
}

CRibbonValues* CDesignView::GetRibbonValues()
{
    const CRibbonBar* ribbon = GetRibbon();
    if (ribbon == nullptr) return nullptr;
    // The values belong to one ribbon and are made anew when the frame has another. This destroys
    // the previous object, so a pointer returned earlier must not be kept across calls.
    if (m_ribbonValues == nullptr || !m_ribbonValues->IsOf(*ribbon))
        m_ribbonValues = std::make_unique<CRibbonBarValues>(*ribbon);
    return m_ribbonValues.get();
}

void CDesignView::HoldRibbonFields(bool held)
{
    // The values of the window's ribbon, made when first asked for.
    if (GetRibbonValues() != nullptr) m_ribbonValues->HoldFields(held);
}

int CDesignView::GetShownCategory() const
{
    const CRibbonBar* ribbon = GetRibbon();
    const CRibbonCategory* shown = ribbon != nullptr ? ribbon->GetActiveCategory() : nullptr;
    // Zero stands for no category, here and in the calls to the tab stack.
    return shown != nullptr ? shown->GetDataId() : 0;
}

const QSettings* CDesignView::GetSettings() const
{
    return m_frame != nullptr ? &m_frame->GetSettings() : nullptr;
}

int CDesignView::PushContextTabs(std::span<const int> tabIds, int activeCategory)
{
    const CRibbonBar* ribbon = GetRibbon();
    const CRibbonCategory* active = ribbon != nullptr ? ribbon->GetActiveCategory() : nullptr;
    // The default tabs must lie at the bottom of the stack before anything is pushed on them. They
    // are not applied yet, since the push is followed by its own apply.
    if (m_contextTabs.IsEmpty()) ResetContextTabs(false);
    const int key =
        m_contextTabs.Push(tabIds, activeCategory, active != nullptr ? active->GetDataId() : 0);
    // A hidden view changes only its own stack and leaves the ribbon to the view that is shown.
    // OnActivateView brings the ribbon into line later.
    if (isVisible()) ApplyContextTabs();
    return key;
}

void CDesignView::RemoveContextTabs(int key)
{
    // The removal stands first in the condition, so that it also happens in a hidden view;
    // visibility decides only about the ribbon.
    if (m_contextTabs.Remove(key) && isVisible()) ApplyContextTabs();
}

void CDesignView::ShowContextCategory(int key, int category)
{
    if (m_contextTabs.ShowCategory(key, category, CContextTabStack::EActivate::Yes) && isVisible())
        ApplyContextTabs();
}

void CDesignView::SetMainCategoryShown(int category, bool shown)
{
    if (m_contextTabs.IsEmpty()) ResetContextTabs(false);
    // The main tabs change without activating the category, unlike ShowContextCategory, so the
    // user is not moved to another tab.
    const bool changed = shown ? m_contextTabs.ShowCategory(CContextTabStack::kMainKey, category,
                                                            CContextTabStack::EActivate::No)
                               : m_contextTabs.HideCategory(CContextTabStack::kMainKey, category);
    if (changed && isVisible()) ApplyContextTabs();
}

void CDesignView::ApplyContextTabs()
{
    CRibbonBar* ribbon = GetRibbon();
    // An empty stack leaves the ribbon as it is. The overload that is given a ribbon fills in the
    // default tabs first instead.
    if (ribbon == nullptr || m_contextTabs.IsEmpty()) return;
    m_contextTabs.ApplyTo(*ribbon);
}

void CDesignView::ApplyContextTabs(CRibbonBar& ribbon)
{
    if (m_contextTabs.IsEmpty()) ResetContextTabs(false);
    m_contextTabs.ApplyTo(ribbon);
}

void CDesignView::ResetContextTabs(bool apply)
{
    m_contextTabs.Reset(GetDefaultTabIds(), kDefaultActiveTab);
    if (apply && isVisible()) ApplyContextTabs();
}

void CDesignView::OnActivateView(bool activate)
{
    if (m_contextTabs.IsEmpty()) ResetContextTabs(false);
    CRibbonBar* ribbon = GetRibbon();
    if (ribbon == nullptr) return;
    if (activate) {
        // Tabs are rebuilt only when the ribbon shows something other than this view's stack, and
        // not while it is minimized.
        if (!m_contextTabs.Matches(*ribbon) && !ribbon->IsMinimized()) ApplyContextTabs();
    } else {
        const CRibbonCategory* active = ribbon->GetActiveCategory();
        // The category in front is stored on leaving, so that it can be brought back when the view
        // is active again.
        m_contextTabs.RememberActive(active != nullptr ? active->GetDataId() : 0);
    }
}

void CDesignView::OnChangeRibbonCategory(int dataId)
{
    // A 0 means that no category is active; storing it would lose the one remembered.
    if (!m_contextTabs.IsEmpty() && dataId != 0) m_contextTabs.RememberActive(dataId);
}

void CDesignView::RequestHelpTopic(int stringId)
{
    m_helpTopic = stringId;
    emit HelpTopicRequested(stringId);
}

void CDesignView::ShowEditorCursor(int cursorId)
{
    viewport()->setCursor(EditorCursor(cursorId));
}

// ---------------------------------------------------------------------------------------------
// Commands

bool CDesignView::OnCmdMsg(int id)
{
    // The open editor has the first say. Only what it declines goes on to the view, and false at
    // the end means that the view does not know the id either.
    if (CEditors* editor = GetActiveEditor(); editor != nullptr && editor->OnCmdMsg(id))
        return true;
    switch (id) {
    case RIBBON_COMMAND::kSelect:
    case RIBBON_COMMAND::kSelectAll:
    case RIBBON_COMMAND::kSelectAllInLayer:
        OnSelectCommand(id);
        return true;
    case RIBBON_COMMAND::kOffsetCut:
        OnOffsetCut();
        return true;
    case RIBBON_COMMAND::kConfigureTabs:
        OnConfigureTabs();
        return true;
    case RIBBON_COMMAND::kConnect:
    case RIBBON_COMMAND::kConvert:
    case RIBBON_COMMAND::kSplit:
        OnLineCommand(id);
        return true;
    case RIBBON_COMMAND::kFlipLine:
    case RIBBON_COMMAND::kMirrorHorizontal:
    case RIBBON_COMMAND::kMirrorVertical:
    case RIBBON_COMMAND::kMirrorLine:
        OnFlipMirror(id);
        return true;
    case RIBBON_COMMAND::kRunTest:
        // The seed is the clock in whole seconds, so runs started in different seconds get
        // different seeds.
        OnRunTest({.paced = true, .seed = static_cast<unsigned>(std::time(nullptr))});
        return true;
    case RIBBON_COMMAND::kFilePrint:
    case RIBBON_COMMAND::kFilePrintDirect:
        OnFilePrint(id == RIBBON_COMMAND::kFilePrintDirect);
        return true;
    case RIBBON_COMMAND::kFilePrintPreview:
        OnFilePrintPreview();
        return true;
    case RIBBON_COMMAND::kFilePrintSetup:
        OnFilePrintSetup();
        return true;
    case RIBBON_COMMAND::kShapes:
        if (CRibbonBar* ribbon = GetRibbon()) {
            // The item is an index into kShapeItems, and a negative one means nothing was chosen.
            // The command counts as handled either way.
            const int item = ribbon->TakeGallerySelection(RIBBON_COMMAND::kShapes);
            if (item >= 0) OnShapes(item);
        }
        return true;
    default:
        break;
    }
    if (std::ranges::find(kTraceImageCommands, id) != std::end(kTraceImageCommands)) {
        OnTraceImageCommand(id);
        return true;
    }
    for (const int rotation : kRotateCommands)
        if (id == rotation) {
            OnRotateDisplay(id);
            return true;
        }
    for (const int tool : {RIBBON_COMMAND::kZoom, RIBBON_COMMAND::kPan, RIBBON_COMMAND::kReCenter,
                           RIBBON_COMMAND::kLine, RIBBON_COMMAND::kArc, RIBBON_COMMAND::kSmooth,
                           RIBBON_COMMAND::kSharp, RIBBON_COMMAND::kText, RIBBON_COMMAND::kDrill,
                           RIBBON_COMMAND::kEdit, RIBBON_COMMAND::kSize, RIBBON_COMMAND::kPointMove,
                           RIBBON_COMMAND::kRotate})
        if (id == tool) {
            OnTool(id);
            return true;
        }
    return false;
}

bool CDesignView::OnCmdUi(CCommandUi& ui)
{
    if (CEditors* editor = GetActiveEditor(); editor != nullptr && editor->OnCmdUi(ui)) return true;
    return OnUpdateViewCommand(ui);
}

bool CDesignView::IsEditorRunningCommand() const
{
    const CEditors* editor = GetActiveEditor();
    return editor != nullptr && editor->IsRunningCommand();
}

bool CDesignView::OnUpdateViewCommand(CCommandUi& ui) const
{
    if (OnUpdateTraceImageCommand(ui) || OnUpdatePrintCommand(ui)) return true;
    const bool hasPart = HasPart();
    const int capabilities = m_document.GetSelectionCapabilities();
    const CSharedPointerWContainer single = m_document.GetSingleSelectedCut();
    const CLayerArray& layers = m_document.GetLayers();
    const int current = m_document.GetCurrentLayerIndex();
    // The current index is checked before it is used, as it may point at no layer. A new cut needs
    // an existing layer that is not locked.
    const bool layerOpen = current >= 0 && current < static_cast<int>(layers.size()) &&
                           !layers[static_cast<std::size_t>(current)].Locked;
    // By default the command of the current tool is marked. Cases for plain actions such as Select
    // All switch the mark off again below.
    ui.checked = ui.id == m_currentTool;
    // Shared by the tools that create a cut. It returns true, so each case can pass the result
    // straight on as handled.
    const auto creation = [&](const char* className) {
        ui.enabled = hasPart && layerOpen && m_editors.HasNewCutEditor(className);
        return true;
    };
    switch (ui.id) {
    case RIBBON_COMMAND::kSelect:
        ui.enabled = hasPart;
        return true;
    case RIBBON_COMMAND::kSelectAllInLayer:
    case RIBBON_COMMAND::kSelectAll:
        ui.checked = false;
        ui.enabled =
            DESIGN_SELECTION::CanSelectAll(m_document, ui.id == RIBBON_COMMAND::kSelectAllInLayer);
        return true;
    case RIBBON_COMMAND::kLine:
    case RIBBON_COMMAND::kArc:
    case RIBBON_COMMAND::kSmooth:
    case RIBBON_COMMAND::kSharp:
        return creation(CLineCut::CLASS_NAME);
    case RIBBON_COMMAND::kText:
        return creation(CTextCut::CLASS_NAME);
    case RIBBON_COMMAND::kDrill:
        return creation(CDrillCut::CLASS_NAME);
    case RIBBON_COMMAND::kShapes: {
        bool any = false;
        for (const CShapeItem& item : kShapeItems)
            any = any || m_editors.HasNewCutEditor(item.className);
        ui.enabled = hasPart && layerOpen && any;
        return true;
    }
    case RIBBON_COMMAND::kEdit:
        ui.enabled =
            hasPart && !single.IsNull() && m_editors.HasCutEditor(single->GetCut()->GetClassName());
        return true;
    case RIBBON_COMMAND::kSize:
        ui.enabled = hasPart && (capabilities & CBaseCut::CAPABILITY_MOVE_AND_SIZE) != 0 &&
                     m_editors.HasToolEditor(EToolEditor::SizeMove);
        return true;
    case RIBBON_COMMAND::kPointMove: {
        // A null single selection makes this false, and the line test below relies on that before
        // it looks at the cut.
        const bool able = !single.IsNull() && single->GetCut()->IsDefined() &&
                          (capabilities & CBaseCut::CAPABILITY_MOVE_POINTS) != 0;
        const bool line =
            able && std::string_view(single->GetCut()->GetClassName()) == CLineCut::CLASS_NAME;
        // A line's points are moved in the line editor, those of other cuts in the shift-point
        // editor. OnTool makes the same choice, so the two must be changed together.
        ui.enabled = hasPart && able &&
                     (line ? m_editors.HasCutEditor(CLineCut::CLASS_NAME)
                           : m_editors.HasToolEditor(EToolEditor::ShiftPoint));
        return true;
    }
    case RIBBON_COMMAND::kRotate:
        ui.enabled = hasPart && (capabilities & CBaseCut::CAPABILITY_ROTATE) != 0 &&
                     m_editors.HasToolEditor(EToolEditor::Rotate);
        return true;
    case RIBBON_COMMAND::kZoom:
    case RIBBON_COMMAND::kPan:
        ui.enabled = hasPart;
        return true;
    case RIBBON_COMMAND::kReCenter:
        ui.checked = false;
        ui.enabled = hasPart;
        return true;
    case RIBBON_COMMAND::kOffsetCut:
        ui.enabled = CanOffsetCut() && m_editors.HasToolEditor(EToolEditor::Offset);
        return true;
    case RIBBON_COMMAND::kConfigureTabs:
        ui.checked = false;
        ui.enabled = CanConfigureTabs() && m_editors.HasToolEditor(EToolEditor::Tabs);
        return true;
    case RIBBON_COMMAND::kConnect:
    case RIBBON_COMMAND::kConvert:
    case RIBBON_COMMAND::kSplit:
        ui.enabled = CanLineCommand(ui.id);
        return true;
    case RIBBON_COMMAND::kFlipLine:
    case RIBBON_COMMAND::kMirrorHorizontal:
    case RIBBON_COMMAND::kMirrorVertical:
    case RIBBON_COMMAND::kMirrorLine:
    case RIBBON_COMMAND::kMirrorMenu:
        ui.checked = false;
        ui.enabled = CanFlipMirror() && m_editors.HasToolEditor(EToolEditor::Flip);
        return true;
    default:
        break;
    }
    for (const int rotation : kRotateCommands)
        if (ui.id == rotation) {
            ui.enabled = hasPart;
            ui.checked = static_cast<int>(m_displayRotation) == rotation;
            return true;
        }
    if (ui.id == RIBBON_COMMAND::kRotateDisplayMenu) {
        // The drop-down opens whenever its rotations can be chosen; it never shows a mark.
        ui.enabled = hasPart;
        ui.checked = false;
        return true;
    }
    return false;
}

void CDesignView::SetCurrentTool(int id)
{
    // The previous tool is needed below: going back to Select asks for its help page only when
    // coming from Zoom or Pan.
    const int previous = std::exchange(m_currentTool, id);
    if (GetActiveEditor() == nullptr) {
        if (id == RIBBON_COMMAND::kZoom || id == RIBBON_COMMAND::kPan)
            viewport()->setCursor(EditorCursor(id == RIBBON_COMMAND::kZoom ? CEditors::kZoomCursor
                                                                           : CEditors::kPanCursor));
        else
            viewport()->unsetCursor();
        // The Instructor pane follows the view's own tools; an editor asks for its own pages.
        if (id == RIBBON_COMMAND::kZoom || id == RIBBON_COMMAND::kPan)
            RequestHelpTopic(id == RIBBON_COMMAND::kZoom ? kZoomHelp : kPanHelp);
        else if (id == RIBBON_COMMAND::kSelect &&
                 (previous == RIBBON_COMMAND::kZoom || previous == RIBBON_COMMAND::kPan))
            RequestHelpTopic(kSelectHelp);
    }
    emit CommandStatesChanged();
}

void CDesignView::EnterSelectState()
{
    m_document.SetSelectMode(true);
    SetCurrentTool(RIBBON_COMMAND::kSelect);
}

void CDesignView::OnSelectCommand(int id)
{
    if (!HasPart()) return;
    // The editor is closed and select mode set before CanSelectAll is asked, because both can
    // change what there is to select.
    CloseEditor();
    m_document.SetSelectMode(true);
    if (id == RIBBON_COMMAND::kSelect) {
        SetCurrentTool(RIBBON_COMMAND::kSelect);
        return;
    }
    if (!DESIGN_SELECTION::CanSelectAll(m_document, id == RIBBON_COMMAND::kSelectAllInLayer))
        return;
    if (DESIGN_SELECTION::SelectAll(m_document, id == RIBBON_COMMAND::kSelectAllInLayer)) {
        m_document.UpdateAllViews(EViewHint::Selection, nullptr);
        SetCurrentTool(RIBBON_COMMAND::kSelect);
    }
}

void CDesignView::OnTool(int id)
{
    // Choosing the current tool again does nothing, so its open editor is not restarted.
    if (id == m_currentTool || !HasPart()) return;
    if (id == RIBBON_COMMAND::kReCenter) {
        // Re-center is an action and not a tool: it pans back by the offset, so (30, -12) gives
        // Pan(-30, 12). It returns before CloseEditor, which leaves an open editor and the current
        // tool in place.
        if (m_panOffset != QPoint(0, 0)) Pan(-m_panOffset.x(), -m_panOffset.y());
        return;
    }
    CloseEditor();
    // The tool is marked only once its editor exists. If none could be made the view ends in the
    // select state, with the selection already cleared.
    const auto startCreation = [&](const char* className, int variant) {
        m_document.ClearSelection(true);
        if (m_editors.CreateNewCutEditor(*this, className, variant) != nullptr)
            SetCurrentTool(id);
        else
            EnterSelectState();
    };
    for (const CLineTool& tool : kLineTools)
        if (tool.id == id) return startCreation(CLineCut::CLASS_NAME, tool.mode);
    // Read after CloseEditor, since a closing editor may change the selection. The list is a copy,
    // which stays whole while the new editor is made.
    const CCutArray selected = m_document.GetSelectedCuts();
    const int capabilities = m_document.GetSelectionCapabilities();
    const CSharedPointerWContainer single = m_document.GetSingleSelectedCut();
    CEditors* opened = nullptr;
    switch (id) {
    case RIBBON_COMMAND::kText:
        return startCreation(CTextCut::CLASS_NAME, 0);
    case RIBBON_COMMAND::kDrill:
        return startCreation(CDrillCut::CLASS_NAME, 0);
    case RIBBON_COMMAND::kZoom:
    case RIBBON_COMMAND::kPan:
        m_document.SetSelectMode(true);
        SetCurrentTool(id);
        return;
    case RIBBON_COMMAND::kEdit:
        opened = m_editors.CreateEditor(*this, single);
        if (opened != nullptr) SetCurrentTool(id);
        break;
    case RIBBON_COMMAND::kSize:
        // The capabilities are tested again here, so the command is harmless when it arrives
        // without its button's state having been asked. An editor left null leads to the select
        // state.
        if ((capabilities & CBaseCut::CAPABILITY_MOVE_AND_SIZE) != 0)
            opened = m_editors.CreateToolEditor(EToolEditor::SizeMove, {this, nullptr}, selected);
        break;
    case RIBBON_COMMAND::kPointMove:
        if (!single.IsNull() && single->GetCut()->IsDefined() &&
            (capabilities & CBaseCut::CAPABILITY_MOVE_POINTS) != 0)
            opened = std::string_view(single->GetCut()->GetClassName()) == CLineCut::CLASS_NAME
                         ? m_editors.CreateEditor(*this, single)
                         : m_editors.CreateToolEditor(EToolEditor::ShiftPoint, {this, nullptr},
                                                      selected);
        break;
    case RIBBON_COMMAND::kRotate:
        if ((capabilities & CBaseCut::CAPABILITY_ROTATE) != 0)
            opened = m_editors.CreateToolEditor(EToolEditor::Rotate, {this, nullptr}, selected);
        break;
    default:
        assert(false && "not a tool of the view");
        return;
    }
    // Size, Point Move and Rotate leave the current tool as it was; nothing to work on ends in
    // the select state.
    if (opened == nullptr) EnterSelectState();
}

void CDesignView::OnShapes(int item)
{
    // The upper limit follows the table's size, so adding an entry needs no change here.
    if (!HasPart() || item < 0 || item >= static_cast<int>(kShapeItems.size())) return;
    const CShapeItem& shape = kShapeItems[static_cast<std::size_t>(item)];
    SetCurrentTool(RIBBON_COMMAND::kShapes);
    CloseEditor();
    m_document.ClearSelection(true);
    // The tool is set a second time because an editor that closes puts back Select through
    // OnEditorClosed.
    if (m_editors.CreateNewCutEditor(*this, shape.className, shape.variant) != nullptr)
        SetCurrentTool(RIBBON_COMMAND::kShapes);
    else
        EnterSelectState();
}

void CDesignView::OnRotateDisplay(int id)
{
    if (!HasPart() || id == static_cast<int>(m_displayRotation)) return;
    SetDisplayRotation(static_cast<EDisplayRotation>(id));
    // The rotation changes where the model lies on the screen, so the editor is refreshed before
    // the view is painted.
    if (CEditors* editor = GetActiveEditor()) editor->Refresh();
    viewport()->repaint();
    emit CommandStatesChanged();
}

bool CDesignView::CanOffsetCut() const
{
    return HasPart() && m_document.IsSelectMode() && !m_document.GetSelectedCuts().empty() &&
           m_document.AreSelectedCutsTopLevel();
}

void CDesignView::OnOffsetCut()
{
    if (!CanOffsetCut()) return;
    CloseEditor();
    // Copied after the old editor has closed, so the new one works on the selection as that left
    // it.
    const CCutArray selected = m_document.GetSelectedCuts();
    if (m_editors.CreateToolEditor(EToolEditor::Offset, {this, nullptr}, selected) != nullptr)
        SetCurrentTool(RIBBON_COMMAND::kOffsetCut);
}

void CDesignView::OnConfigureTabs()
{
    if (!CanConfigureTabs()) return;
    const CSharedPointerWContainer single = m_document.GetSingleSelectedCut();
    CloseEditor();
    // The current tool is not changed, and this command's button never shows a mark.
    m_editors.CreateToolEditor(EToolEditor::Tabs, {this, nullptr}, CCutArray{single});
}

bool CDesignView::CanConfigureTabs() const
{
    if (!HasPart() || !m_document.IsSelectMode()) return false;
    const CSharedPointerWContainer single = m_document.GetSingleSelectedCut();
    if (single.IsNull()) return false;
    const CBaseCut* cut = single->GetCut();
    // A group's tabs are its members' own, set in their editors.
    return cut->IsDefined() && !cut->IsFilled() && dynamic_cast<const CGroupCut*>(cut) == nullptr;
}

bool CDesignView::CanLineCommand(int id) const
{
    if (!HasPart() || !m_document.IsSelectMode()) return false;
    const CCutArray& selected = m_document.GetSelectedCuts();
    const auto isLine = [](const CSharedPointerWContainer& cut) {
        return std::string_view(cut->GetCut()->GetClassName()) == CLineCut::CLASS_NAME;
    };
    switch (id) {
    case RIBBON_COMMAND::kConnect:
        // Connecting takes two or more top-level cuts, each a defined and open line. Two lines and
        // a circle fail at the circle.
        if (selected.size() < 2 || !m_document.AreSelectedCutsTopLevel()) return false;
        // The kind is tested first because the cast to CLineCut is valid only for a line; swapping
        // the tests would read another kind of cut as one.
        for (const CSharedPointerWContainer& cut : selected)
            if (!isLine(cut) || static_cast<const CLineCut*>(cut->GetCut())->IsClosed() ||
                !cut->GetCut()->IsDefined())
                return false;
        return true;
    case RIBBON_COMMAND::kConvert:
        // Convert takes a selection of any kind, also cuts inside a group, as neither the class
        // nor the level is tested.
        return !selected.empty();
    case RIBBON_COMMAND::kSplit:
        // The size is tested before the first element is read, which an empty selection does not
        // have.
        return selected.size() == 1 && m_document.AreSelectedCutsTopLevel() &&
               isLine(selected.front()) && m_editors.HasToolEditor(EToolEditor::SplitLine);
    default:
        return false;
    }
}

void CDesignView::OnLineCommand(int id)
{
    if (!CanLineCommand(id)) return;
    // A copy, because the commands and the closing of an editor can change the document's
    // selection while the list is still in use.
    const CCutArray selected = m_document.GetSelectedCuts();
    if (id == RIBBON_COMMAND::kConvert) {
        m_document.GetCommandManager().DoCommand(
            std::make_unique<UNDO::CConvertCutToLinesCommand>(m_document, selected), false);
        return;
    }
    if (id == RIBBON_COMMAND::kSplit) {
        CloseEditor();
        if (m_editors.CreateToolEditor(EToolEditor::SplitLine, {this, nullptr}, selected) !=
            nullptr)
            SetCurrentTool(RIBBON_COMMAND::kSplit);
        return;
    }
    auto connect = std::make_unique<UNDO::CConnectLineCommand>(m_document, selected);
    // The history owns the command once it ran; it keeps the joined line.
    const UNDO::CConnectLineCommand& connecting = *connect;
    // After a failure the command may already be gone, so the reference must not be used past this
    // point.
    if (!m_document.GetCommandManager().DoCommand(std::move(connect), false)) return;
    const CSharedPointerWContainer joined = connecting.GetResult();
    // The joined line has to be the selection before the Edit tool starts, as OnTool opens its
    // editor on the single selected cut.
    m_document.SelectCut(joined, true, true);
    OnTool(RIBBON_COMMAND::kEdit);
}

bool CDesignView::CanFlipMirror() const
{
    if (!HasPart() || !m_document.IsSelectMode()) return false;
    const CCutArray& selected = m_document.GetSelectedCuts();
    // The test for an empty selection is needed because all_of is true for an empty range. One cut
    // that cannot be mirrored disables the command for the whole selection.
    return !selected.empty() &&
           std::all_of(selected.begin(), selected.end(), [](const CSharedPointerWContainer& cut) {
               return (cut->GetCut()->GetCapabilities() & CBaseCut::CAPABILITY_MIRROR) != 0;
           });
}

void CDesignView::OnFlipMirror(int id)
{
    if (!CanFlipMirror()) return;
    CloseEditor();
    // Any id other than the three named ones becomes MirrorLine, so a new flip command needs a
    // branch here as well as in OnCmdMsg.
    const auto reflection =
        id == RIBBON_COMMAND::kFlipLine           ? UNDO::EReflection::FlipLine
        : id == RIBBON_COMMAND::kMirrorHorizontal ? UNDO::EReflection::MirrorHorizontal
        : id == RIBBON_COMMAND::kMirrorVertical   ? UNDO::EReflection::MirrorVertical
                                                  : UNDO::EReflection::MirrorLine;
    const CCutArray selected = m_document.GetSelectedCuts();
    // One editor serves all four reflections and learns which one from the number passed as its
    // variant. The command's id becomes the current tool only if the editor was made.
    if (m_editors.CreateToolEditor(EToolEditor::Flip, {this, nullptr}, selected,
                                   static_cast<int>(reflection)) != nullptr)
        SetCurrentTool(id);
    else
        EnterSelectState();
}
