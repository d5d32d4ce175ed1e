// CEditors: the base of every interactive editor of the design view. While a drawing or editing
// tool is active, one editor lies over the design view: the view passes it every mouse event,
// every command and command-state request before handling them itself, and lets it draw its
// overlay (rubber lines, handles, the edited cut) over the cached picture. Every change an editor
// makes is an undoable command of the document's command manager, run silently, after which the
// editor sends the view hint itself.
//
// Contract:
// - An editor is made only through the static factories of its class (Open), which construct it
//   and then start it (help page, ribbon categories); it belongs to its parent, the design view
//   or, for a child editor, the editor it sits in. An editor may hold one child editor (a
//   transform tool on the same cut); the child gets mouse events, commands, drawing and refresh
//   first.
// - An editor of one cut names it (EditCut, AddNewCut): the base keeps it, tells whether it is
//   still alive (IsCutAlive) and gives it to the editor-level commands (GetEditedCut). Refresh,
//   after document changes, does nothing until the editor has started; then it ends an editor
//   that can no longer edit (IsEditable) or brings it up to date (OnRefresh).
// - Destroy ends an editor: its child first, then its ribbon category set is removed, and a
//   top-level editor clears the document's edited cuts and returns the view to the select tool;
//   a child editor makes its parent redraw. The object is deleted later, from the event loop, so
//   a handler may destroy its own editor and return. After Destroy nothing but the destructor
//   touches it.
// - Commands: the editor's command table holds one row per command id (AddCommand): what the
//   command runs and how its state is asked. Each answers whether it handled the id; false, or
//   no row, lets the routing go on (to the parent editor, then the view, then the main window).
//   The base adds the editor-level rows; a subclass adds its own and takes an id over by adding
//   a row for it. A child editor that defers to its parent (m_bDeferToParent) leaves the
//   editor-level commands to it.
// - One command at a time: while a command of the editor runs (it may wait on a message or a
//   question, whose event loop delivers further presses), every other command routed to it is
//   refused (answered, nothing done), and a Destroy during it ends the editor at once but deletes
//   the object only after the running command has returned. Every road a command comes by counts:
//   routed to the editor (OnCmdMsg), recorded by a mouse or key handler (DoCommand) or sent by one
//   of the editor's dialogs (RunDialogCommand); it counts in its editor and in every editor around
//   it, whose end would take it along.
// - Drags: a press of the left button becomes a drag only once the pointer has gone the
//   desktop's drag distance from it (ui/base/draggate.h); before, its release is a click, which
//   picks what it picks and moves nothing. A new shape's layout has a rule of its own
//   (primativecuteditor.h). A drag of the left button ends with its release,
//   which records it. Every other end drops it (DropDrag): Escape, the loss of the mouse, a
//   command arriving while the button is held (the drag ends before the command runs) and the
//   editor's end. Dropped, whatever it changed live is put back exactly and nothing is
//   recorded; the release that follows does nothing. A drag is never kept half-way: no release
//   said where it ends.
// - Its history: the editor holds the document's history from where it opened (a checkpoint that
//   the depth of the history cannot drop), so Cancel undoes exactly the steps made since, however
//   many. Redo is offered in the editor only for steps undone in it: a step undone before it
//   opened would change the document under the editor, and Cancel would take it away again.
// - Modes are named by the command ids that choose them (ui/base/commandids.h): Layout, Zoom and
//   Pan are known here; subclasses use more.
// - Coordinates: client pixels of the view's viewport (x right, y down) and model coordinates
//   (the part's length unit, y up).
// - Every change an editor makes to the document runs inside the document's bracket: a command
//   through the command manager, a live change during a gesture through ChangeLive.
// - User-interface thread only; editors take no lock of their own.
#pragma once

#include "commands/commandmanager.h"
#include "core/canvas.h"
#include "cuts/cutcontainer.h"
#include "cuts/linecutcontrolpoints.h"
#include "geometry/point2d.h"
#include "ui/base/numberedit.h"
#include "ui/editors/cutpropertycommands.h"
#include "ui/editors/ribbonvalues.h"
#include "ui/toolpathoptions/cuttoolpathcommands.h"

#include <QObject>
#include <QPoint>
#include <QPointer>
#include <QRect>

#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

class CBaseCut;
class CDAxisAlignedRect;
class CDBoundingRect;
class CEditorHost;
class CMatrix3DSlow;
class CMirvexDoc;
class QPainter;
class QWidget;

namespace UNDO {
class CCommand;
}

// A command-state request: the routing fills enabled and checked and says whether it answered.
struct CCommandUi
{
    int id = 0;
    bool enabled = false;
    bool checked = false;
};

class CEditors : public QObject
{
    Q_OBJECT

  public:
    // Cursor resources of the modes.
    static constexpr int kArrowCursor = 2509;
    static constexpr int kZoomCursor = 2740;
    static constexpr int kPanCursor = 2651;
    // Cursor resources several editors show: over nothing they can pick and over something they
    // can, over a handle that can be moved and while it moves.
    static constexpr int kNothingHereCursor = 2507;
    static constexpr int kSomethingHereCursor = 2508;
    static constexpr int kMoveCursor = 2625;
    static constexpr int kMovingCursor = 2626;
    // Help pages (string numbers).
    static constexpr int kZoomHelp = 388;
    static constexpr int kPanHelp = 372;
    static constexpr int kSizeHelp = 381;
    static constexpr int kPointMoveHelp = 374;
    static constexpr int kRotateHelp = 377;

    CEditors(const CEditors&) = delete;
    CEditors& operator=(const CEditors&) = delete;
    ~CEditors() override;

    // Ends the editor (see the contract); a second call does nothing.
    void Destroy();
    [[nodiscard]] bool IsDestroying() const { return m_bDestroying; }
    // Whether a command of the editor, or of an editor inside it, is under way: its command
    // states are not asked meanwhile (OnCmdUi answers nothing).
    [[nodiscard]] bool IsRunningCommand() const { return m_runningCommands > 0; }

    // --- what subclasses give ------------------------------------------------------------------
    // Invalidates the whole design view.
    virtual void Redraw();
    // A child editor that finished calls this on its parent: back to Layout, child closed, then
    // Refresh.
    virtual void ResumeLayoutMode();
    // After document changes; nothing while the editor starts or ends. When what it edits can no
    // longer be edited (IsEditable), a child editor hands its parent back to Layout and a
    // top-level editor ends; else the editor brings itself up to date (OnRefresh).
    void Refresh();
    // A child editor changed the cut.
    virtual void OnChildChangedCut() {}
    // The string number of the quick-help page for the current mode.
    [[nodiscard]] virtual int GetHelpTopicId() const = 0;
    // Draws the overlay over the cached picture; painter paints the view's client pixels, clipped
    // to the region repainted when the host names one.
    virtual void Draw(QPainter& painter, const CMatrix3DSlow& modelToClient) = 0;
    // Hides a numeric-entry dialog before a child editor opens.
    virtual void HideRawDialog() {}
    // Removes this editor's set from the view's category stack.
    virtual void ReleaseContextTabs();
    // The cut the editor works on (empty: none); by default the one cut it edits (EditCut).
    [[nodiscard]] virtual CSharedPointerWContainer GetEditedCut() const { return m_cut; }
    // Appends the data ids of the ribbon categories to show and sets the one to activate.
    virtual void GetContextTabs(std::vector<int>& tabIds, int& activeCategory) const;
    // The cursor for the mode at that point; kept and shown by the view.
    virtual void UpdateCursor(QPoint point, bool leftButtonDown);
    virtual void ActivateContextTabs(bool isChild);
    // Whether the wheel may zoom now: not while the left button is down or another window holds
    // the mouse.
    [[nodiscard]] virtual bool CanZoom() const;

    // --- events the view passes on (client pixels) ---------------------------------------------
    // A left press at point is coming once the value typed into a box is applied, which may move
    // what the editor shows: the editor notes what the press falls on as the screen shows it now
    // (a handle of its frame), and the press that follows goes on with that, so the user drags
    // the handle pressed. Nothing in editors whose presses fall on nothing a typed value moves.
    virtual void NotePressOnShown(QPoint /*point*/) {}
    virtual void OnLButtonDown(QPoint /*point*/, Qt::KeyboardModifiers /*modifiers*/) {}
    virtual void OnMouseMove(QPoint /*point*/, Qt::MouseButtons /*buttons*/) {}
    virtual void OnLButtonUp(QPoint /*point*/, Qt::KeyboardModifiers /*modifiers*/) {}
    virtual void OnRButtonDown(QPoint /*point*/) {}
    // Drops a drag under way (see the contract): what it changed live is put back, nothing is
    // recorded, and the release that follows does nothing. Nothing while no drag runs; the
    // gesture editors say how their drags go. The view calls it when another window took the
    // mouse during a press.
    virtual void DropDrag() {}
    // A key the editor may take; true when it did.
    virtual bool OnKeyPress(int /*key*/, Qt::KeyboardModifiers /*modifiers*/) { return false; }
    // One wheel turn: zooms the view when CanZoom agrees.
    void OnMouseWheel(int delta);

    // --- command routing: the child editor, then this one ---------------------------------------
    bool OnCmdMsg(int id);
    bool OnCmdUi(CCommandUi& ui);
    // Runs command, a command of one of the editor's own windows (its numeric-entry dialog's Apply
    // and OK), as a routed command runs: through the gate of the view's window (nothing beneath a
    // question; a ribbon box's typed text applied first, ui/base/commandgate.h), counted as the
    // editor's running command and refused while one runs here or around it, or the editor ends.
    // Answers whether it ran.
    bool RunDialogCommand(const std::function<void()>& command);

    // --- services ----------------------------------------------------------------------------
    // The view the editor lies over, known by what it offers its editors (editorhost.h).
    [[nodiscard]] CEditorHost& GetHost() const { return *m_host; }
    [[nodiscard]] CEditors* GetParentEditor() const { return m_parentEditor; }
    [[nodiscard]] CEditors* GetChildEditor() const;
    [[nodiscard]] CMirvexDoc& GetDocument() const { return m_document; }
    [[nodiscard]] int GetMode() const { return m_nMode; }
    [[nodiscard]] CDPoint2D ScreenToModel(QPoint client) const;
    [[nodiscard]] QPoint ModelToScreen(const CDPoint2D& point) const;
    // The view's grid snapping (unchanged while the grid is hidden or snapping off).
    [[nodiscard]] QPoint SnapPoint(QPoint point, const QPoint* reference) const;
    // The same against a model point, the last one a tool took: as a client point, and as a
    // model point (reference null: against none).
    [[nodiscard]] QPoint SnapAgainst(QPoint point, const CDPoint2D& reference) const;
    [[nodiscard]] CDPoint2D SnappedModelPoint(QPoint point, const CDPoint2D* reference) const;
    [[nodiscard]] int GetSnapRange() const;
    // The client rectangle of a model box, normalised and grown by margin on every side.
    [[nodiscard]] QRect ModelRectToScreen(const CDAxisAlignedRect& box, int margin) const;
    [[nodiscard]] QRect ModelRectToScreen(const CDBoundingRect& box, int margin) const;
    // The direction in radians of the line between two client points, y up, in (-pi/2, 3 pi/2].
    [[nodiscard]] static double GetAngle(QPoint from, QPoint to);
    // The mouse-move step of the temporary Pan and Zoom modes.
    void HandlePanZoomMove(Qt::MouseButtons buttons, QPoint point, bool updateRulers);
    // The mouse-move step editors share: in Pan or Zoom the view follows the drag, then the
    // rulers' trackers and the shown cursor position follow point.
    void TrackMouse(QPoint point, Qt::MouseButtons buttons);
    // An open child editor draws the overlay in place of its parent's; true when it did.
    bool DrawChildEditor(QPainter& painter, const CMatrix3DSlow& modelToClient);
    // Draws the cut's group or combination and its dependents in their layer colours (never the
    // cut itself, which the editor draws).
    void DrawCut(const CSharedPointerWContainer& cut, CCanvas& canvas,
                 const CMatrix3DSlow& modelToClient) const;
    void DrawCuts(const CCutArray& cuts, CCanvas& canvas, const CMatrix3DSlow& modelToClient) const;
    // Pushes the editor's ribbon category set.
    void ShowContextTabs();
    // After a change of the cut: the child editor's Refresh, or without one a repaint now.
    void RefreshChildOrRepaint();
    // Repaints the client rectangle of the view now (the view keeps the cached picture).
    void RepaintView(const QRect& client) const;
    void RepaintView() const;

    // The pens of the overlay.
    static constexpr CCanvasPen kHighlightPen{0xffff0000U, 2.0f, ECanvasDash::Dot};

  protected:
    // parent: the host (a top-level editor, owned by the host's widget) or an editor (a child
    // editor).
    explicit CEditors(CEditorHost& parent);
    explicit CEditors(CEditors& parent);

    // Constructs an editor and starts it; the parent owns it.
    template <class T, class... Args>
    static T* Open(Args&&... args)
    {
        T* editor = new T(std::forward<Args>(args)...);
        editor->OnEditorCreated();
        return editor;
    }

    // --- the command table ---------------------------------------------------------------------
    // What a command runs and how its state is asked; each answers whether it handled the id. An
    // empty one handles nothing.
    using CCommandRun = std::function<bool(int id)>;
    using CCommandUpdate = std::function<bool(CCommandUi& ui)>;
    // The row of id (of each of ids); it replaces the row the id had.
    void AddCommand(int id, CCommandRun run, CCommandUpdate update);
    void AddCommands(std::initializer_list<int> ids, const CCommandRun& run,
                     const CCommandUpdate& update);
    // What a command does and how its state is shown, in a row that always answers.
    using CCommandAction = std::function<void(int id)>;
    using CCommandState = std::function<void(CCommandUi& ui)>;
    // The rows of ids that always answer: run does the command (empty: the id takes no command
    // of its own, only its state), state fills its state.
    void AddAnsweredCommands(std::initializer_list<int> ids, const CCommandAction& run,
                             const CCommandState& state);
    // The rows of ids that close the editor, always enabled; every step recorded stays.
    void AddCloseCommands(std::initializer_list<int> ids);
    // The rows of the temporary Zoom and Pan.
    void AddTemporaryTools();
    // Whether an editor of one cut offers Point Move among its edit modes.
    enum class EPointMove
    {
        Offered,
        NotOffered,
    };
    // The rows of an editor of one cut: Zoom and Pan, then the edit modes Layout, Size, Rotate
    // and, when offered, Point Move.
    void AddToolsAndEditModes(EPointMove pointMove);

    // --- the editor-level commands (all editors) -----------------------------------------------
    bool OnDoneCancel(int id);
    [[nodiscard]] bool OnUpdateDoneCancel(CCommandUi& ui) const;
    bool OnEditUndo();
    bool OnEditRedo();
    [[nodiscard]] bool OnUpdateEditRedo(CCommandUi& ui) const;
    // Ends the editor and undoes every step made since it opened, each undo run silent or not;
    // answers how many were undone.
    int DestroyAndUndo(bool silent);
    // Zoom and Pan while the editor stays; only editors that offer them route these ids here.
    bool OnTemporaryTool(int id);
    bool OnUpdateTemporaryTool(CCommandUi& ui) const;
    // Colour, No Color, Filled, Layer and Name act on the edited cut through the editor's
    // CCutPropertyCommands with what the ribbon's fields hold, and the fields show the cut's.
    bool OnCutProperty(int id);
    bool OnUpdateCutProperty(CCommandUi& ui) const;
    // The properties of the edited cut. Filling asks about the tool's side with the filled-state
    // warning (CToolpathOffsetWarningDlg), whose "go to the offset settings" brings the cut's
    // ToolPath category forward in the editor's category set.
    [[nodiscard]] CCutPropertyCommands& GetCutProperties() { return m_cutProperties; }
    // On, Inside, Outside and the offset box act on the edited cut through the editor's
    // CCutToolPathCommands (the same rules as the selected cut's ToolPath category); Configure
    // Tabs opens the tab editor.
    bool OnToolPathCommand(int id);
    bool OnUpdateToolPathCommand(CCommandUi& ui) const;
    // Opens the tool-path option sheet on the edited cut (its pocket pages only when the cut is
    // filled); OK puts the sheet's configuration in as one undo step, when it changed anything.
    // A group's editor opens the group's own sheet instead.
    virtual void EditToolPathOptions();
    // Layout, Size, Point Move, Rotate; only editors that offer them route these ids here.
    bool OnEditMode(int id);
    bool OnUpdateEditMode(CCommandUi& ui) const;
    // Whether the editor can go on after document changes; by default, whether its cut is alive.
    [[nodiscard]] virtual bool IsEditable() const { return IsCutAlive(); }
    // Brings the editor up to date after document changes while it stays editable; by default
    // the open child editor refreshes, or the view repaints.
    virtual void OnRefresh() { RefreshChildOrRepaint(); }
    // An editor of one cut names its cut (empty: one AddNewCut makes) and the kind of cut it
    // edits (TCut, a CBaseCut class; CBaseCut itself: any kind).
    template <class TCut>
    void EditCut(const CSharedPointerWContainer& cut)
    {
        m_cut = cut;
        if constexpr (std::is_same_v<TCut, CBaseCut>)
            m_isEditedKind = nullptr;
        else
            m_isEditedKind = [](const CBaseCut& each) {
                return dynamic_cast<const TCut*>(&each) != nullptr;
            };
    }
    // Whether the edited cut is still in the document and of the kind the editor edits (undone,
    // deleted or replaced: there is nothing left to edit).
    [[nodiscard]] bool IsCutAlive() const;
    // Whether a command of the editor level is left to the parent editor.
    [[nodiscard]] bool DefersToParent() const;
    // The state of a command on the edited cut: nothing (false) where the parent editor answers it
    // (DefersToParent), disabled without an edited cut, else what state answers for the cut.
    bool UpdateOnEditedCut(CCommandUi& ui,
                           const std::function<bool(const CSharedPointerWContainer&)>& state) const;
    // The ribbon's fields by command id (ribbonvalues.h), the editor's own categories
    // (GetContextTabs) looked in first.
    [[nodiscard]] CRibbonFields GetRibbonFields() const;
    // Puts a new cut on the current layer into the document with one silent "Create" command
    // (RecordCreateCommand, hint 6), makes it the edited cut (the editor's and the document's)
    // and answers its container.
    CSharedPointerWContainer AddNewCut(std::unique_ptr<CBaseCut> created);
    // Runs the command that creates the editor's cut (silently) and remembers it, so that an Undo
    // that would take the cut away warns first; answers whether it ran.
    bool RecordCreateCommand(std::unique_ptr<UNDO::CCommand> create);
    // A value for a ribbon box in the user's locale, with at least that many decimals
    // (FormatUserNumber, ui/base/numberedit.h).
    [[nodiscard]] static QString FormatRibbonNumber(double value, int decimals);
    // Runs change, a live change of cuts during a gesture (a drag's step, putting the cuts back,
    // an edit backup, a typed position before its command records it), inside the document's
    // bracket, so that nothing reads the document in the middle of the change (a snapshot is
    // refused while the bracket is open). It is no command: nothing is recorded and the document
    // is not marked modified; the gesture's command records the change. Repaint after it: hints
    // raised inside wait until the bracket closes.
    void ChangeLive(const std::function<void()>& change) const;
    // Puts the edited cut (EditCut) back as its edit backup holds it and drops the backup, as a
    // live change: a gesture cancelled or cut short.
    void PutBackEditedCut() const;
    // Runs a command of the editor through the document's history, counted as a running command
    // (see the contract) while it runs and asks or tells the user; answers whether it ran.
    bool DoCommand(std::unique_ptr<UNDO::CCommand> command, bool silent);
    // Records an editor's change: the command runs silently (DoCommand), then the views hear hint
    // (by default 5) from the view, with the cuts changed (null: none named).
    bool RecordCommand(std::unique_ptr<UNDO::CCommand> command,
                       EViewHint hint = EViewHint::EditorGeometry,
                       const CCutArray* changed = nullptr);
    // Places every point of a line cut's handle sets on the screen (and its hit square) from its
    // model position.
    void UpdateScreenPoints(LINE_CUT::CControlPointSetList& sets) const;
    // Asks the main window to show a quick-help page.
    void ShowHelpTopic(int stringId) const;
    // The quick-help page of the current mode: an open child editor's; else, in a mode every
    // editor shares (the temporary Zoom and Pan, the edit modes Size, Point Move and Rotate), that
    // mode's page; else ownTopic, the page of the editor's own mode.
    [[nodiscard]] int GetModeHelpTopicId(int ownTopic) const;
    // Sets the cursor for the view to show.
    void SetCursorId(int cursorId);

    QPoint m_ptLastMouse{0, 0};
    bool m_bLButtonDown = false;
    int m_nMode = -1;
    int m_nContextTabsKey = -1;
    // The cut an editor of one cut edits (EditCut, AddNewCut); empty for an editor of several.
    CSharedPointerWContainer m_cut;
    bool m_bDeferToParent = true;

  private:
    // A row of the command table.
    struct CCommandRow
    {
        CCommandRun run;
        CCommandUpdate update;
    };

    // Counts a running command of the editor for its lifetime (see the contract).
    class CRunningCommand;

    // Drops the drags under way in the child editors and in this one (DropDrag).
    void DropDrags();
    // What the row of the id in the command table answers.
    bool OnCommand(int id);
    bool OnUpdateCommand(CCommandUi& ui);
    // The checkpoint and the command rows every editor starts with.
    void Init();
    void AddEditorCommands();
    // Help page and ribbon categories, once the subclass is complete.
    void OnEditorCreated();
    // The tool-path commands' binding: the edited cut (GetEditedCut), each change run as the
    // editor's command (DoCommand, silent) and followed by hint 11 with the cut.
    CCutToolPathCommands::CBinding EditedCutBinding();
    // The property commands' binding: the edited cut, each change recorded as the editor records
    // its changes (RecordCommand) with the hint the change names, and the filled-state warning.
    CCutPropertyCommands::CBinding EditedCutProperties();
    CCutPropertyCommands::EFillSide AskSideForFill(bool filled, const CCutToolPathConfig& before);

    // What IsCutAlive asks of the edited cut's kind (EditCut); null: any kind.
    bool (*m_isEditedKind)(const CBaseCut&) = nullptr;
    CEditorHost* m_host;
    CEditors* m_parentEditor;
    CMirvexDoc& m_document;
    // The side and offset of the edited cut's tool path, and its other properties.
    CCutToolPathCommands m_toolPath;
    CCutPropertyCommands m_cutProperties;
    QPointer<CEditors> m_childEditor;
    std::map<int, CCommandRow> m_commands;
    // Set from construction until the editor has started (Open): Refresh does nothing meanwhile.
    bool m_bInitializing = true;
    bool m_bDestroying = false;
    // Where the document's history stood when the editor opened, held while the editor lives.
    UNDO::CCheckpointHold m_start;
    // The history right after the editor created its cut (none: it edits an existing one).
    std::optional<UNDO::CCheckpoint> m_createdCut;
    int m_runningCommands = 0;
};
