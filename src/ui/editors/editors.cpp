/*
 * Runs the life of an editor and the commands it answers, as the base that the single editors
 * build on. A command enters at OnCmdMsg, goes to the open child editor first and then to this
 * editor's table of handlers; a handler that answers false lets it travel on. Changes to the cut
 * go through DoCommand to the document's command manager, and the views are told afterwards.
 * Editors form a chain from child to parent, and Destroy closes it from the inside while running
 * commands delay the deletion. OnEditorCreated has to follow construction before Refresh has any
 * effect.
 */
#include "ui/editors/editors.h"

#include "commands/cutcommands.h"
#include "commands/toolpathcommands.h"
#include "core/applicationservices.h"
#include "cuts/basecut.h"
#include "cuts/layer.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "ui/base/commandgate.h"
#include "ui/base/commandids.h"
#include "ui/base/gridoptions.h"
#include "ui/base/numberedit.h"
#include "ui/base/qtcanvas.h"
#include "ui/editors/editorhost.h"
#include "ui/editors/editorregistry.h"
#include "ui/taskdialog/xtaskdialogclient.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"
#include "ui/toolpathoptions/toolpathoptionssheet.h"

#include <QLocale>
#include <QWidget>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

// The Undo warning's texts.
constexpr unsigned kUndoRemovesCut = 1500;
constexpr unsigned kUndoStopsEditing = 1501;
constexpr unsigned kUndoQuestion = 1502;
constexpr unsigned kUndoWarning = 1503;

}  // namespace

// Opens an editor directly over the view, owned by the host's widget. The bindings given to
// m_toolPath and m_cutProperties only capture this and ask for the edited cut when they are
// called, so they can be made while the object is still being built.
CEditors::CEditors(CEditorHost& parent)
    : QObject(&parent.GetWidget()),
      m_host(&parent),
      m_parentEditor(nullptr),
      m_document(parent.GetDoc()),
      m_toolPath(m_document, EditedCutBinding()),
      m_cutProperties(m_document, EditedCutProperties(), m_toolPath)
{
    Init();
    m_host->AttachEditor(this);
}

// Opens an editor inside another. It shares the parent's host and document and is the parent's
// QObject child, so deleting the parent deletes it too. It enters itself as the parent's child
// editor, so whoever opens one must close the former child first.
CEditors::CEditors(CEditors& parent)
    : QObject(&parent),
      m_host(parent.m_host),
      m_parentEditor(&parent),
      m_document(parent.m_document),
      m_toolPath(m_document, EditedCutBinding()),
      m_cutProperties(m_document, EditedCutProperties(), m_toolPath)
{
    Init();
    parent.m_childEditor = this;
}

// Counts a command while it runs in an editor and in each editor around it, which would delete
// it with themselves; the last one to return deletes an editor that was destroyed meanwhile.
class CEditors::CRunningCommand
{
  public:
    explicit CRunningCommand(CEditors& editor) : m_editor(editor)
    {
        // Counts nest along the chain. A command routed through a parent to its child, which then
        // calls DoCommand, raises the parent to 1, then child 1 and parent 2, then child 2 and
        // parent 3. Each return takes its own share off, and only zero means that no command is
        // left on the stack.
        for (CEditors* each = &m_editor; each != nullptr; each = each->m_parentEditor)
            ++each->m_runningCommands;
    }
    // A copy would count down a second time for a single count up, and an editor could be deleted
    // under a command that still runs.
    CRunningCommand(const CRunningCommand&) = delete;
    CRunningCommand& operator=(const CRunningCommand&) = delete;
    ~CRunningCommand()
    {
        // deleteLater only queues the deletion, so the loop can still read the parent of an editor
        // it has just given up.
        for (CEditors* each = &m_editor; each != nullptr; each = each->m_parentEditor)
            if (--each->m_runningCommands == 0 && each->m_bDestroying) each->deleteLater();
    }

  private:
    CEditors& m_editor;
};

void CEditors::Init()
{
    // Opening changes nothing: the commands an editor records mark the document modified.
    m_start = UNDO::CCheckpointHold(m_document.GetCommandManager());
    AddEditorCommands();
}

CEditors::~CEditors() = default;

void CEditors::OnEditorCreated()
{
    // Until this is cleared Refresh returns at once. The calls below reach overrides of the
    // derived editor, which a base constructor could not do, and so this must run after the whole
    // object is built.
    m_bInitializing = false;
    ShowHelpTopic(GetHelpTopicId());
    ActivateContextTabs(m_parentEditor != nullptr);
}

void CEditors::Destroy()
{
    // Closing can be asked for again while it is under way, so the flag is set before anything
    // else happens. A child closed from here sees it on its parent and leaves out the redraw.
    if (m_bDestroying) return;
    m_bDestroying = true;
    if (CEditors* child = GetChildEditor()) child->Destroy();
    // A drag still under way goes with the editor: what it changed live is put back.
    DropDrag();
    ReleaseContextTabs();
    // A child gives the view back to its parent, which redraws. Only the outermost editor ends the
    // editing itself, by clearing the document's edited cut and telling the host.
    if (m_parentEditor != nullptr) {
        if (!m_parentEditor->IsDestroying()) m_parentEditor->Redraw();
    } else {
        m_document.SetEditedCut(nullptr, {});
        m_host->OnEditorClosed();
    }
    // DestroyAndUndo moves the hold out before it calls this, so on that road its checkpoint is
    // kept for the undo.
    m_start.Release();
    // A command of the editor still on the stack deletes it when it returns: a deletion now
    // would come from the event loop of the message that command waits on.
    if (m_runningCommands == 0) deleteLater();
}

CEditors* CEditors::GetChildEditor() const
{
    // A destroyed child can stay in memory until its queued deletion, so one that is closing is
    // treated as no child at all.
    CEditors* child = m_childEditor.data();
    return child != nullptr && !child->IsDestroying() ? child : nullptr;
}

// ---------------------------------------------------------------------------------------------
// Defaults of the virtual interface

void CEditors::Redraw()
{
    // update() only schedules a paint, so several calls can merge into one; RepaintView paints
    // before it returns.
    m_host->GetViewport().update();
}

void CEditors::Refresh()
{
    // An editor that can go on refreshes itself. One that cannot goes back a level: a child hands
    // over to its parent, which closes it and returns to layout mode, and an outermost editor
    // closes itself.
    if (m_bInitializing || IsDestroying()) return;
    if (IsEditable())
        OnRefresh();
    else if (m_parentEditor != nullptr)
        m_parentEditor->ResumeLayoutMode();
    else
        Destroy();
}

bool CEditors::IsCutAlive() const
{
    // The null test guards the two that follow. Without a kind test in m_isEditedKind any kind of
    // cut passes; with one, a cut that has turned into another kind counts as gone.
    return !m_cut.IsNull() && m_document.IsCutInDocument(m_cut) &&
           (m_isEditedKind == nullptr || m_isEditedKind(*m_cut->GetCut()));
}

void CEditors::ResumeLayoutMode()
{
    // The mode is set before the child goes, and Refresh then puts this editor to the same test.
    // If its own cut has gone as well, the closing moves outward one level at a time until an
    // editor can go on or the outermost one closes.
    m_nMode = RIBBON_COMMAND::kLayout;
    if (CEditors* child = GetChildEditor()) child->Destroy();
    Refresh();
}

void CEditors::ReleaseContextTabs()
{
    // The key is -1 while no tabs are shown, which makes a second release harmless.
    if (m_nContextTabsKey == -1) return;
    m_host->RemoveContextTabs(m_nContextTabsKey);
    m_nContextTabsKey = -1;
}

void CEditors::GetContextTabs(std::vector<int>& /*tabIds*/, int& /*activeCategory*/) const {}

void CEditors::UpdateCursor(QPoint /*point*/, bool /*leftButtonDown*/)
{
    // Modes other than zoom and pan get the arrow.
    SetCursorId(m_nMode == RIBBON_COMMAND::kZoom  ? kZoomCursor
                : m_nMode == RIBBON_COMMAND::kPan ? kPanCursor
                                                  : kArrowCursor);
}

void CEditors::ActivateContextTabs(bool /*isChild*/)
{
    ShowContextTabs();
}

void CEditors::SetCursorId(int cursorId)
{
    m_host->ShowEditorCursor(cursorId);
}

// ---------------------------------------------------------------------------------------------
// Services

CDPoint2D CEditors::ScreenToModel(QPoint client) const
{
    return m_host->ScreenToModel(client, false);
}

QPoint CEditors::ModelToScreen(const CDPoint2D& point) const
{
    return m_host->ModelToScreen(point, false);
}

QPoint CEditors::SnapPoint(QPoint point, const QPoint* reference) const
{
    return m_host->GetGridOptions().Snap(point, reference);
}

QPoint CEditors::SnapAgainst(QPoint point, const CDPoint2D& reference) const
{
    // The snap works in client pixels, so a reference given in model coordinates is converted
    // first.
    const QPoint client = ModelToScreen(reference);
    return SnapPoint(point, &client);
}

CDPoint2D CEditors::SnappedModelPoint(QPoint point, const CDPoint2D* reference) const
{
    // Snapping happens on the screen and the result is converted back, so the model point depends
    // on the current zoom. A null reference snaps the point on its own.
    return ScreenToModel(reference != nullptr ? SnapAgainst(point, *reference)
                                              : SnapPoint(point, nullptr));
}

int CEditors::GetSnapRange() const
{
    return m_host->GetGridOptions().GetSnapRange();
}

QRect CEditors::ModelRectToScreen(const CDAxisAlignedRect& box, int margin) const
{
    CDPoint2D ul;
    CDPoint2D lr;
    box.GetCorners(ul, lr);
    const QPoint a = ModelToScreen(ul);
    const QPoint b = ModelToScreen(lr);
    // normalized() puts the corners in order, should the view turn the box over. With corners at
    // (10, 20) and (50, 40) and a margin of 3 the result runs from (7, 17) to (53, 43).
    return QRect(a, b).normalized().adjusted(-margin, -margin, margin, margin);
}

QRect CEditors::ModelRectToScreen(const CDBoundingRect& box, int margin) const
{
    return ModelRectToScreen(box.GetAxisAlignedRect(), margin);
}

double CEditors::GetAngle(QPoint from, QPoint to)
{
    // Single-precision pi/2 and pi, as the angle has always been measured.
    constexpr double kHalfPi = static_cast<double>(1.5707963705062866f);
    constexpr double kPi = static_cast<double>(3.1415927410125732f);
    // A vertical line would divide by zero below. With client y growing downward, a second point
    // below the first gives plus a half pi; one above it, or the very same point, gives minus a
    // half pi.
    if (from.x() == to.x()) return from.y() < to.y() ? kHalfPi : -kHalfPi;
    // The difference is taken from minus to, so angle zero points left on the screen. From (0, 0)
    // to (10, 10), dx is -10 and the quotient -1, whose arctangent is minus a quarter pi; adding
    // pi gives three quarters of pi. Results run from minus a half pi up to, but not including,
    // one and a half pi.
    const double dx = from.x() - to.x();
    double angle = std::atan(static_cast<double>(to.y() - from.y()) / dx);
    if (dx < 0.0) angle += kPi;
    return angle;
}

void CEditors::HandlePanZoomMove(Qt::MouseButtons buttons, QPoint point, bool updateRulers)
{
    if (updateRulers) m_host->UpdateRulerTrackers(point);
    if (!(buttons & Qt::LeftButton)) return;
    if (m_nMode == RIBBON_COMMAND::kPan) {
        // Each move is measured from the last one, so the stored point must follow at once or the
        // view would run away from the mouse. From (100, 50) to (110, 45) the pan is 10 and -5.
        const QPoint delta = point - m_ptLastMouse;
        m_ptLastMouse = point;
        m_host->Pan(delta.x(), delta.y());
    } else if (m_nMode == RIBBON_COMMAND::kZoom && point.y() != m_ptLastMouse.y()) {
        // Client y grows downward, so moving up zooms in. Each move event gives one zoom step
        // whatever its length, and a purely sideways move does nothing.
        const bool zoomIn = point.y() < m_ptLastMouse.y();
        m_ptLastMouse = point;
        m_host->Zoom(zoomIn);
    }
}

void CEditors::TrackMouse(QPoint point, Qt::MouseButtons buttons)
{
    // The false keeps the rulers from being updated twice, since they follow the mouse below in
    // any mode.
    if (m_nMode == RIBBON_COMMAND::kZoom || m_nMode == RIBBON_COMMAND::kPan)
        HandlePanZoomMove(buttons, point, false);
    m_host->UpdateRulerTrackers(point);
    m_host->ShowCursorPosition(point);
}

bool CEditors::DrawChildEditor(QPainter& painter, const CMatrix3DSlow& modelToClient)
{
    CEditors* child = GetChildEditor();
    if (child == nullptr) return false;
    child->Draw(painter, modelToClient);
    return true;
}

void CEditors::DrawCut(const CSharedPointerWContainer& cut, CCanvas& canvas,
                       const CMatrix3DSlow& modelToClient) const
{
    // Draws what belongs to the cut and not the cut itself: its root, when that is another cut,
    // and then the top of each family dependent. Each is drawn in the colour of its own layer with
    // a solid pen of width 1.
    const CLayerArray& layers = m_document.GetLayers();
    const auto drawRoot = [&](const CSharedPointerWContainer& of) {
        const CSharedPointerWContainer root = of->GetCut()->GetRoot();
        // A cut without a root, or one that is its own root, has nothing more to draw here.
        if (root.IsNull() || root == of) return;
        const int layer = root->GetCut()->GetLayer();
        // The index must be checked before the cast to an unsigned type, which would turn -1 into
        // a huge position.
        if (layer < 0 || layer >= static_cast<int>(layers.size())) return;
        const CCanvasPen pen{LayerColorToArgb(layers[static_cast<std::size_t>(layer)].Color), 1.0f,
                             ECanvasDash::Solid};
        root->GetCut()->Draw(&canvas, pen, modelToClient, CDAxisAlignedRect());
    };
    drawRoot(cut);
    for (const CWeakPointerWContainer& dependent : cut->GetCut()->GetFamilyDependents()) {
        // Dependents are held weakly, so one may have been deleted since; it is passed over.
        const CSharedPointerWContainer alive = dependent.Lock();
        if (alive.IsNull()) continue;
        const CSharedPointerWContainer root = alive->GetCut()->GetRoot();
        // A dependent that is part of something larger is drawn through its root, and otherwise as
        // itself.
        const CSharedPointerWContainer top = root.IsNull() ? alive : root;
        const int layer = top->GetCut()->GetLayer();
        if (layer < 0 || layer >= static_cast<int>(layers.size())) continue;
        top->GetCut()->Draw(
            &canvas,
            CCanvasPen{LayerColorToArgb(layers[static_cast<std::size_t>(layer)].Color), 1.0f,
                       ECanvasDash::Solid},
            modelToClient, CDAxisAlignedRect());
    }
}

void CEditors::DrawCuts(const CCutArray& cuts, CCanvas& canvas,
                        const CMatrix3DSlow& modelToClient) const
{
    for (const CSharedPointerWContainer& cut : cuts)
        DrawCut(cut, canvas, modelToClient);
}

void CEditors::ShowContextTabs()
{
    std::vector<int> tabIds;
    int active = 0;
    GetContextTabs(tabIds, active);
    // The default GetContextTabs adds nothing, so each editor that shows tabs this way has to
    // override it.
    assert(!tabIds.empty() && "an editor without ribbon categories");
    // The key is the only handle on the tabs just pushed, and ReleaseContextTabs needs it to take
    // them away again.
    m_nContextTabsKey = m_host->PushContextTabs(tabIds, active);
}

void CEditors::RefreshChildOrRepaint()
{
    if (CEditors* child = GetChildEditor())
        child->Refresh();
    else
        RepaintView();
}

void CEditors::RepaintView(const QRect& client) const
{
    m_host->GetViewport().repaint(client);
}

void CEditors::RepaintView() const
{
    m_host->GetViewport().repaint();
}

CRibbonFields CEditors::GetRibbonFields() const
{
    std::vector<int> own;
    int active = 0;
    GetContextTabs(own, active);
    // The fields get the ids of this editor's own categories along with the ribbon's values; the
    // active category is not needed here.
    return {m_host->GetRibbonValues(), std::move(own)};
}

QString CEditors::FormatRibbonNumber(double value, int decimals)
{
    return FormatUserNumber(QLocale(), value, decimals);
}

void CEditors::UpdateScreenPoints(LINE_CUT::CControlPointSetList& sets) const
{
    for (LINE_CUT::CControlPointSet& set : sets)
        for (int i = 0; i < set.GetCount(); ++i) {
            // The pixels are stored in the set, so they hold only for the present view and must be
            // worked out again after a pan or zoom.
            const QPoint p = ModelToScreen(set.GetPositions()[static_cast<std::size_t>(i)]);
            set.SetScreenPoint({p.x(), p.y()}, i);
        }
}

void CEditors::ShowHelpTopic(int stringId) const
{
    m_host->RequestHelpTopic(stringId);
}

int CEditors::GetModeHelpTopicId(int ownTopic) const
{
    // The innermost open editor decides the topic; the mode counts only when there is no child,
    // and ownTopic only when the mode has no topic of its own.
    if (const CEditors* child = GetChildEditor()) return child->GetHelpTopicId();
    switch (m_nMode) {
    case RIBBON_COMMAND::kSize:
        return kSizeHelp;
    case RIBBON_COMMAND::kPan:
        return kPanHelp;
    case RIBBON_COMMAND::kPointMove:
        return kPointMoveHelp;
    case RIBBON_COMMAND::kRotate:
        return kRotateHelp;
    case RIBBON_COMMAND::kZoom:
        return kZoomHelp;
    default:
        return ownTopic;
    }
}

CSharedPointerWContainer CEditors::AddNewCut(std::unique_ptr<CBaseCut> created)
{
    // The layer is set before the cut is handed to the command, so creating a cut and placing it
    // on the current layer are one undo step.
    created->SetLayer(m_document.GetCurrentLayerIndex());
    CSharedPointerWContainer cut(std::move(created));
    // Set before the command runs, so that whatever asks this editor for its cut during the change
    // already finds the new one.
    m_cut = cut;
    RecordCreateCommand(std::make_unique<UNDO::CCreateCutCommand>(m_document, cut));
    const CCutArray added{cut};
    m_document.UpdateAllViews(m_host->GetDocumentObserver(), EViewHint::CutsAdded, &added);
    m_document.SetEditedCut(m_host->GetDocumentObserver(), cut);
    return cut;
}

bool CEditors::RecordCreateCommand(std::unique_ptr<UNDO::CCommand> create)
{
    if (!DoCommand(std::move(create), true)) return false;
    // Marks the point just after the creation and only if that succeeded. OnEditUndo compares the
    // steps asked for with it to find out whether they would remove the cut.
    m_createdCut = m_document.GetCommandManager().GetCheckpoint();
    return true;
}

void CEditors::ChangeLive(const std::function<void()>& change) const
{
    m_document.GetCommandManager().RunLiveChange(change);
}

void CEditors::PutBackEditedCut() const
{
    ChangeLive([this] {
        // The backup must be restored before it is deleted. The caller makes sure that m_cut is
        // set, since it is used without a test.
        m_cut->GetCut()->RestoreBackup();
        m_cut->GetCut()->DeleteBackup();
    });
}

bool CEditors::DoCommand(std::unique_ptr<UNDO::CCommand> command, bool silent)
{
    // Counted whichever road the command came by: a mouse or key handler's question or message
    // holds the editor as a routed command's does.
    const CRunningCommand running(*this);
    return m_document.GetCommandManager().DoCommand(std::move(command), silent);
}

bool CEditors::RecordCommand(std::unique_ptr<UNDO::CCommand> command, EViewHint hint,
                             const CCutArray* changed)
{
    // The views are updated whether or not the command succeeded; the answer tells the caller
    // which it was.
    const bool done = DoCommand(std::move(command), true);
    m_document.UpdateAllViews(m_host->GetDocumentObserver(), hint, changed);
    return done;
}

bool CEditors::CanZoom() const
{
    // Zooming under a held button or a mouse grab would change the scale in the middle of a drag.
    // The grab may belong to any widget of the program.
    return !m_bLButtonDown && QWidget::mouseGrabber() == nullptr;
}

void CEditors::OnMouseWheel(int delta)
{
    // Only the sign counts: one call is one zoom step, however far the wheel turned.
    if (delta != 0 && CanZoom()) m_host->Zoom(delta > 0);
}

// ---------------------------------------------------------------------------------------------
// Command routing

bool CEditors::OnCmdMsg(int id)
{
    // Refused: see the contract. Answered, so that nothing further along acts on it either.
    if (m_runningCommands > 0 || m_bDestroying) return true;
    // Counted before the drags are dropped, so an editor that closes anywhere below is still there
    // when control comes back here.
    const CRunningCommand running(*this);
    // A command never cuts into a drag: the drag ends first, as the loss of the mouse ends it.
    DropDrags();
    // A child that answers false leaves the command to this editor's own table.
    if (CEditors* child = GetChildEditor(); child != nullptr && child->OnCmdMsg(id)) return true;
    return OnCommand(id);
}

bool CEditors::RunDialogCommand(const std::function<void()>& command)
{
    // Stays false when the gate does not run the command or one of the tests refuses it. A routed
    // command passes the outer editors on its way in, but a dialog can start at any depth, so the
    // chain has to be walked outward here.
    bool ran = false;
    CCommandGate(m_host->GetWidget()).Run([this, &command, &ran] {
        // Refused as a routed command is: while a command runs here or in an editor around this
        // one, or the editor ends.
        for (const CEditors* each = this; each != nullptr; each = each->m_parentEditor)
            if (each->m_runningCommands > 0 || each->m_bDestroying) return;
        const CRunningCommand running(*this);
        DropDrags();
        command();
        ran = true;
    });
    return ran;
}

void CEditors::DropDrags()
{
    // The innermost drag is dropped first, before the editors around it put back their own
    // changes.
    if (CEditors* child = GetChildEditor()) child->DropDrags();
    DropDrag();
}

bool CEditors::OnCmdUi(CCommandUi& ui)
{
    // A running command's states are not asked mid-change; the elements keep theirs.
    if (m_runningCommands > 0 || m_bDestroying) return false;
    if (CEditors* child = GetChildEditor(); child != nullptr && child->OnCmdUi(ui)) return true;
    return OnUpdateCommand(ui);
}

bool CEditors::OnCommand(int id)
{
    const auto row = m_commands.find(id);
    // False means not handled, for an unknown id, a row without an action and an action that
    // declines alike; the command then goes on to whoever is next in line.
    return row != m_commands.end() && row->second.run && row->second.run(id);
}

bool CEditors::OnUpdateCommand(CCommandUi& ui)
{
    const auto row = m_commands.find(ui.id);
    return row != m_commands.end() && row->second.update && row->second.update(ui);
}

void CEditors::AddCommand(int id, CCommandRun run, CCommandUpdate update)
{
    // A later row replaces an earlier one completely, so a derived editor can take over a command
    // entered by Init. The state handler is replaced as well, and a row added without one loses
    // the former state.
    m_commands.insert_or_assign(id, CCommandRow{std::move(run), std::move(update)});
}

void CEditors::AddCommands(std::initializer_list<int> ids, const CCommandRun& run,
                           const CCommandUpdate& update)
{
    for (const int id : ids)
        AddCommand(id, run, update);
}

void CEditors::AddAnsweredCommands(std::initializer_list<int> ids, const CCommandAction& run,
                                   const CCommandState& state)
{
    // Left empty when no action is given: OnCommand then answers false while the state is still
    // supplied. The state function has no such test and must be callable.
    CCommandRun answered;
    if (run)
        answered = [run](int id) {
            run(id);
            return true;
        };
    AddCommands(ids, answered, [state](CCommandUi& ui) {
        state(ui);
        return true;
    });
}

void CEditors::AddCloseCommands(std::initializer_list<int> ids)
{
    AddAnsweredCommands(
        ids, [this](int /*id*/) { Destroy(); }, [](CCommandUi& ui) { ui.enabled = true; });
}

void CEditors::AddEditorCommands()
{
    AddCommands(
        {RIBBON_COMMAND::kDone, RIBBON_COMMAND::kCancel},
        [this](int id) { return OnDoneCancel(id); },
        [this](CCommandUi& ui) { return OnUpdateDoneCancel(ui); });
    // Has no state handler, so OnUpdateCommand answers false and the state of Undo is left to the
    // next in line.
    AddCommand(RIBBON_COMMAND::kUndo, [this](int /*id*/) { return OnEditUndo(); }, {});
    AddCommand(
        RIBBON_COMMAND::kRedo, [this](int /*id*/) { return OnEditRedo(); },
        [this](CCommandUi& ui) { return OnUpdateEditRedo(ui); });
    AddCommands(
        {RIBBON_COMMAND::kFilled, RIBBON_COMMAND::kCutLayer, RIBBON_COMMAND::kCutName,
         RIBBON_COMMAND::kCutColor, RIBBON_COMMAND::kCutNoColor},
        [this](int id) { return OnCutProperty(id); },
        [this](CCommandUi& ui) { return OnUpdateCutProperty(ui); });
    AddCommands(
        {RIBBON_COMMAND::kOnLine, RIBBON_COMMAND::kInside, RIBBON_COMMAND::kOutside,
         RIBBON_COMMAND::kOffsetDistance, RIBBON_COMMAND::kConfigureTabs},
        [this](int id) { return OnToolPathCommand(id); },
        [this](CCommandUi& ui) { return OnUpdateToolPathCommand(ui); });
    // The sheet edits the cut of the editor that runs it, a child editor's own cut included;
    // whether it is offered follows the child-editor rule like every other cut command.
    AddCommand(
        RIBBON_COMMAND::kToolPathOptions,
        [this](int /*id*/) {
            EditToolPathOptions();
            return true;
        },
        [this](CCommandUi& ui) {
            if (DefersToParent()) return false;
            ui.enabled = m_toolPath.CanEditOptions();
            return true;
        });
}

void CEditors::AddTemporaryTools()
{
    AddCommands(
        {RIBBON_COMMAND::kZoom, RIBBON_COMMAND::kPan},
        [this](int id) { return OnTemporaryTool(id); },
        [this](CCommandUi& ui) { return OnUpdateTemporaryTool(ui); });
}

void CEditors::AddToolsAndEditModes(EPointMove pointMove)
{
    AddTemporaryTools();
    const CCommandRun run = [this](int id) { return OnEditMode(id); };
    const CCommandUpdate update = [this](CCommandUi& ui) { return OnUpdateEditMode(ui); };
    AddCommands({RIBBON_COMMAND::kLayout, RIBBON_COMMAND::kSize, RIBBON_COMMAND::kRotate}, run,
                update);
    // The three modes above are added for each editor that calls this; point moves only for one
    // that offers them.
    if (pointMove == EPointMove::Offered) AddCommand(RIBBON_COMMAND::kPointMove, run, update);
}

bool CEditors::DefersToParent() const
{
    // Only a child can defer. The handlers then answer false, and OnCmdMsg of the parent goes on
    // to the parent's own table, so the command acts on the parent's cut.
    return m_parentEditor != nullptr && m_bDeferToParent;
}

bool CEditors::OnUpdateDoneCancel(CCommandUi& ui) const
{
    if (DefersToParent()) return false;
    ui.enabled = true;
    return true;
}

bool CEditors::OnDoneCancel(int id)
{
    if (DefersToParent()) return false;
    if (id == RIBBON_COMMAND::kDone) {
        Destroy();
        return true;
    }
    if (id != RIBBON_COMMAND::kCancel) return false;
    CMirvexDoc& document = m_document;
    // A full update is needed only if something was undone; cancelling an untouched edit leaves
    // the other views alone.
    if (DestroyAndUndo(true) != 0) document.UpdateAllViews(EViewHint::Full, nullptr);
    return true;
}

int CEditors::DestroyAndUndo(bool silent)
{
    CMirvexDoc& document = m_document;
    // Kept past Destroy, which ends the editor's own hold: the undo goes back to it.
    const UNDO::CCheckpointHold start = std::move(m_start);
    // Closing comes first, so that a live drag is put back before any recorded step is undone.
    Destroy();
    return document.GetCommandManager().UndoTo(start.Get(), silent);
}

bool CEditors::OnEditUndo()
{
    // Answering false leaves the undo to the next in line, while true ends it here. A child always
    // passes it on to its parent, so the question is asked only once.
    if (m_parentEditor != nullptr) return false;
    const int count = GetRibbonFields().GetUndoSteps();
    if (count == 0) return true;
    const UNDO::CCommandManager& commands = m_document.GetCommandManager();
    // A negative count means that none was chosen and stands for one step. Otherwise the count is
    // capped by what can be undone: 5 asked for with 3 on the stack gives 3.
    const int steps = std::min(count < 0 ? 1 : count, commands.GetUndoCount());
    if (steps == 0) return false;
    // Two limits are tested: the creation of the cut and the start of the edit. Steps that pass
    // neither are the editor's own and go on without a question. When both are passed, the warning
    // speaks of the removed cut.
    const bool removesCut = m_createdCut && commands.UndoPasses(*m_createdCut, steps);
    const bool leavesEdit = commands.UndoPasses(m_start.Get(), steps);
    if (!removesCut && !leavesEdit) return false;
    CXTaskDialogClient warning(&m_host->GetWidget());
    warning.SetWindowTitle(kUndoWarning);
    warning.SetMainInstruction(kUndoQuestion);
    warning.SetContent(removesCut ? kUndoRemovesCut : kUndoStopsEditing);
    warning.SetMainIcon(TASK_DIALOG::EIcon::Warning);
    warning.SetCommonButtons(TASK_DIALOG::YesButton | TASK_DIALOG::NoButton);
    warning.ModifyFlags(0, TASK_DIALOG::AllowCancellation);
    // Anything but Yes answers the command, so the undo goes no further and the editor stays open.
    if (warning.DoModal() != TASK_DIALOG::IDYES) return true;
    // The editor closes before the undo is passed on, so those steps do not run with it open. The
    // running command keeps the object in memory until it returns.
    Destroy();
    return false;
}

bool CEditors::OnEditRedo()
{
    if (m_parentEditor != nullptr) return false;
    // The editor's own undone steps go on to the document's Redo; any other is refused.
    return !m_document.GetCommandManager().CanRedoSince(m_start.Get());
}

bool CEditors::OnUpdateEditRedo(CCommandUi& ui) const
{
    if (m_parentEditor != nullptr) return false;
    // The same test as in OnEditRedo, so Redo is offered exactly when it would be let through.
    ui.enabled = m_document.GetCommandManager().CanRedoSince(m_start.Get());
    return true;
}

bool CEditors::OnTemporaryTool(int id)
{
    if (DefersToParent()) return false;
    // Choosing the tool that is already active changes nothing and leaves an open child alone.
    if (id == m_nMode) return true;
    if (CEditors* child = GetChildEditor()) child->Destroy();
    m_nMode = id;
    ShowHelpTopic(id == RIBBON_COMMAND::kZoom ? kZoomHelp : kPanHelp);
    SetCursorId(id == RIBBON_COMMAND::kZoom ? kZoomCursor : kPanCursor);
    Redraw();
    return true;
}

bool CEditors::OnUpdateTemporaryTool(CCommandUi& ui) const
{
    if (DefersToParent()) return false;
    ui.enabled = true;
    ui.checked = ui.id == m_nMode;
    return true;
}

bool CEditors::OnCutProperty(int id)
{
    if (DefersToParent()) return false;
    const CRibbonFields fields = GetRibbonFields();
    // Without a cut or a ribbon there is nothing to do, yet the command is answered so that it
    // does not go on to a parent.
    if (GetEditedCut().IsNull() || !fields.HasRibbon()) return true;
    switch (id) {
    case RIBBON_COMMAND::kCutNoColor:
        if (m_cutProperties.SetColor(CCutPropertyCommands::kNoColor)) Redraw();
        return true;
    case RIBBON_COMMAND::kCutColor:
        if (const std::optional<std::uint32_t> color = fields.GetColor(RIBBON_COMMAND::kCutColor);
            color && m_cutProperties.SetColor(static_cast<int>(*color)))
            Redraw();
        return true;
    case RIBBON_COMMAND::kFilled:
        // The new value is the opposite of the cut's own state, not read from the button.
        m_cutProperties.SetFilled(!m_cutProperties.IsFilled());
        return true;
    case RIBBON_COMMAND::kCutLayer:
        if (const std::optional<std::uint32_t> word = fields.GetChoice(RIBBON_COMMAND::kCutLayer)) {
            CLayerWordFields layer;
            m_cutProperties.SetLayer(UnpackLayerWord(*word, layer));
        }
        return true;
    case RIBBON_COMMAND::kCutName: {
        const std::optional<std::string> name = fields.TakeText(RIBBON_COMMAND::kCutName);
        // No text to take leaves the command unanswered, unlike the other properties, which answer
        // even when they change nothing.
        if (!name) return false;
        m_cutProperties.SetName(*name);
        return true;
    }
    default:
        return false;
    }
}

CCutPropertyCommands::CBinding CEditors::EditedCutProperties()
{
    return {
        [this] { return GetEditedCut(); },
        [this](std::unique_ptr<UNDO::CCommand> change, EViewHint hint) {
            // The cut is asked for at each call, so the properties follow the editor to a new cut.
            // It is read before the command runs, and the views are told of that same cut.
            const CCutArray changed{GetEditedCut()};
            return RecordCommand(std::move(change), hint, &changed);
        },
        [this](bool filled, const CCutToolPathConfig& before) {
            return AskSideForFill(filled, before);
        },
    };
}

CCutPropertyCommands::EFillSide CEditors::AskSideForFill(bool filled,
                                                         const CCutToolPathConfig& before)
{
    CToolpathOffsetWarningDlg warning(filled, before.GetLocationType(), before.GetOffset(),
                                      GetSettingsServices(), &m_host->GetWidget());
    // Closing the warning without a choice keeps the side as it is.
    if (!warning.DoModal()) return CCutPropertyCommands::EFillSide::Keep;
    switch (warning.GetChoice()) {
    case CToolpathOffsetWarningDlg::kSwitchToOn:
        return CCutPropertyCommands::EFillSide::SwitchToOn;
    case CToolpathOffsetWarningDlg::kSwitchToInside:
        return CCutPropertyCommands::EFillSide::SwitchToInside;
    case CToolpathOffsetWarningDlg::kShowOffsetOptions:
        // Opening the offset category needs tabs that are shown. The side is kept in this case
        // too, as the user is only taken to where it can be set.
        if (m_nContextTabsKey != -1)
            m_host->ShowContextCategory(m_nContextTabsKey, CCutToolPathRibbon::kCategory);
        break;
    default:
        break;
    }
    return CCutPropertyCommands::EFillSide::Keep;
}

CCutToolPathCommands::CBinding CEditors::EditedCutBinding()
{
    return {
        [this] { return GetEditedCut(); },
        [this](std::unique_ptr<UNDO::CCommand> change) {
            const CCutArray changed{GetEditedCut()};
            // Calls DoCommand and not RecordCommand, with the hint fixed to tool path settings.
            const bool done = DoCommand(std::move(change), true);
            m_document.UpdateAllViews(m_host->GetDocumentObserver(), EViewHint::ToolPathSettings,
                                      &changed);
            return done;
        },
    };
}

bool CEditors::UpdateOnEditedCut(
    CCommandUi& ui, const std::function<bool(const CSharedPointerWContainer&)>& state) const
{
    if (DefersToParent()) return false;
    const CSharedPointerWContainer cut = GetEditedCut();
    if (cut.IsNull()) {
        // Answered as disabled and not passed on, so a parent cannot switch on a command for which
        // this editor has no cut.
        ui.enabled = false;
        return true;
    }
    return state(cut);
}

bool CEditors::OnUpdateCutProperty(CCommandUi& ui) const
{
    return UpdateOnEditedCut(ui, [this, &ui](const CSharedPointerWContainer& /*cut*/) {
        const CRibbonFields fields = GetRibbonFields();
        // The starting state, which only the layer command narrows. A plain colour needs nothing
        // more and falls to the default.
        ui.enabled = true;
        switch (ui.id) {
        case RIBBON_COMMAND::kCutNoColor:
            ui.checked = m_cutProperties.HasNoColor();
            break;
        case RIBBON_COMMAND::kFilled:
            ui.checked = m_cutProperties.IsFilled();
            break;
        case RIBBON_COMMAND::kCutLayer: {
            ui.enabled = m_cutProperties.CanSetLayer();
            const CCutPropertyCommands::CLayerChoices choices = m_cutProperties.GetLayerChoices();
            fields.ShowItems(RIBBON_COMMAND::kCutLayer, choices.layers, choices.chosen);
            break;
        }
        case RIBBON_COMMAND::kCutName:
            fields.ShowText(RIBBON_COMMAND::kCutName,
                            QString::fromStdString(m_cutProperties.GetName()));
            break;
        default:
            break;
        }
        return true;
    });
}

bool CEditors::OnToolPathCommand(int id)
{
    if (DefersToParent()) return false;
    const CRibbonFields fields = GetRibbonFields();
    if (GetEditedCut().IsNull() || !fields.HasRibbon()) return true;
    if (id == RIBBON_COMMAND::kConfigureTabs) return OnEditMode(id);
    // A location of 0 means that the id is not one of the location commands, so the test goes on
    // to the offset.
    if (const int location = CCutToolPathRibbon::GetCommandLocation(id); location != 0) {
        m_toolPath.SetLocation(location);
        return true;
    }
    if (id != RIBBON_COMMAND::kOffsetDistance) return false;
    // The box may be missing or the offset not settable for the present location; either way the
    // command ends here and typed text is not taken.
    if (!fields.Has(RIBBON_COMMAND::kOffsetDistance) || !m_toolPath.CanSetOffset()) return true;
    if (const std::optional<double> typed = fields.TakeNumber(RIBBON_COMMAND::kOffsetDistance))
        m_toolPath.SetOffset(*typed);
    return true;
}

void CEditors::EditToolPathOptions()
{
    const std::optional<CCutToolPathConfig> config = CToolPathOptionsSheet::Ask(
        m_toolPath, GetLibraryServices().GetToolLibrary(), m_document, &m_host->GetWidget());
    // The sheet is modal but the document is not: a cut that went meanwhile takes nothing.
    if (config && IsCutAlive()) m_toolPath.ApplyOptions(*config);
}

bool CEditors::OnUpdateToolPathCommand(CCommandUi& ui) const
{
    return UpdateOnEditedCut(ui, [this, &ui](const CSharedPointerWContainer& cut) {
        if (ui.id == RIBBON_COMMAND::kConfigureTabs) {
            const CBaseCut* each = cut->GetCut();
            // The first two conditions are those OnEditMode tests again before it opens the tabs;
            // the registry is asked so that a tool without an editor is not offered.
            ui.enabled = each->IsDefined() && !each->IsFilled() &&
                         m_host->GetEditorRegistry().HasToolEditor(EToolEditor::Tabs);
            return true;
        }
        if (const int location = CCutToolPathRibbon::GetCommandLocation(ui.id); location != 0) {
            ui.enabled = m_toolPath.CanSetLocation(location);
            ui.checked = m_toolPath.IsLocation(location);
            return true;
        }
        if (ui.id != RIBBON_COMMAND::kOffsetDistance) return false;
        ui.enabled = m_toolPath.CanSetOffset();
        GetRibbonFields().ShowText(RIBBON_COMMAND::kOffsetDistance,
                                   CCutToolPathRibbon::FormatOffset(m_toolPath));
        return true;
    });
}

// ---------------------------------------------------------------------------------------------
// Child editors

namespace {

// The capability a transform tool needs and the tool editor it opens.
struct CEditModeTool
{
    int id;
    int capability;
    EToolEditor tool;
};

// One row for each mode that opens a tool editor on the cut. Both the command and its state read
// it, so a new mode added here gets the same capability test in both.
constexpr CEditModeTool kEditModeTools[] = {
    {RIBBON_COMMAND::kSize, CBaseCut::CAPABILITY_MOVE_AND_SIZE, EToolEditor::SizeMove},
    {RIBBON_COMMAND::kPointMove, CBaseCut::CAPABILITY_MOVE_POINTS, EToolEditor::ShiftPoint},
    {RIBBON_COMMAND::kRotate, CBaseCut::CAPABILITY_ROTATE, EToolEditor::Rotate},
};

const CEditModeTool* FindEditModeTool(int id)
{
    for (const CEditModeTool& tool : kEditModeTools)
        if (tool.id == id) return &tool;
    // Layout and the tabs command have no row; callers deal with those first and take null as an
    // unknown id.
    return nullptr;
}

}  // namespace

bool CEditors::OnEditMode(int id)
{
    if (DefersToParent()) return false;
    const CSharedPointerWContainer cut = GetEditedCut();
    if (cut.IsNull()) return true;
    if (id == RIBBON_COMMAND::kLayout) {
        // Layout is the editor's own mode, so it opens nothing: the mode is set and an open child
        // is closed.
        m_nMode = RIBBON_COMMAND::kLayout;
        if (CEditors* child = GetChildEditor()) child->Destroy();
        Redraw();
        return true;
    }
    const CBaseCut* each = cut->GetCut();
    // The tabs command has no row in the table, so its tool is the starting value and the other
    // ids replace it below.
    EToolEditor tool = EToolEditor::Tabs;
    if (id == RIBBON_COMMAND::kConfigureTabs) {
        if (!each->IsDefined() || each->IsFilled()) return true;
    } else {
        const CEditModeTool* mode = FindEditModeTool(id);
        if (mode == nullptr) return false;
        // The state handler disables the command in this case, so it is not expected here. Where
        // asserts are compiled out, the test below still ends it quietly.
        assert(each->IsDefined() && (each->GetCapabilities() & mode->capability) != 0);
        if (!each->IsDefined() || (each->GetCapabilities() & mode->capability) == 0) return true;
        tool = mode->tool;
    }
    // The new child enters itself as m_childEditor when it is built, so the former one must be
    // closed before that or it would stay open with nobody holding it.
    if (CEditors* child = GetChildEditor()) child->Destroy();
    HideRawDialog();
    // The answer is not needed, since a child makes itself known to this editor. The null host
    // says that the tool opens inside an editor; a factory may answer null, and then there is
    // simply no child.
    m_host->GetEditorRegistry().CreateToolEditor(tool, CEditorParent{nullptr, this},
                                                 CCutArray{cut});
    Redraw();
    return true;
}

bool CEditors::OnUpdateEditMode(CCommandUi& ui) const
{
    return UpdateOnEditedCut(ui, [this, &ui](const CSharedPointerWContainer& cut) {
        const CBaseCut* each = cut->GetCut();
        ui.checked = ui.id == m_nMode;
        if (ui.id == RIBBON_COMMAND::kLayout) {
            // Layout is for a cut that is not yet defined and the tools below for one that is, so
            // the two are never enabled together.
            ui.enabled = !each->IsDefined();
            return true;
        }
        const CEditModeTool* mode = FindEditModeTool(ui.id);
        if (mode == nullptr) return false;
        // Repeats the tests of OnEditMode, so that a command on offer is one that will be carried
        // out, and adds that the tool has an editor registered.
        ui.enabled = each->IsDefined() && (each->GetCapabilities() & mode->capability) != 0 &&
                     m_host->GetEditorRegistry().HasToolEditor(mode->tool);
        return true;
    });
}
