// CMainFrame: the program's one top-level window. The tabbed view of the document fills it; the
// "Instructor" pane docks at the right and the "Cut List" pane at the left; the status bar holds a
// message pane and the cursor position pane. The ribbon (ui/ribbon) stands above: the frame
// handles the document commands (New, Open, Save, Save As, Close, the recent files, Exit, Part
// Options), Undo and Redo with their lists, Delete, Group, Explode, Uncombine, the alignments,
// Distribute, Centre on Part, Add, Subtract and Intersect, the two flips, Set Order, Reorder and
// Clean, the clipboard with Paste Into, Import and Import Into (with Export and Export AI added to
// the Import menu; see transfercommands.h), the grid's Show, Ticks, Snap and Tick Interval, the
// current layer with its Visible and Locked switches and its Settings, Make ToolPath, the
// Instructor toggle, the help (Help Topics, F1 and Shift+F1: contexthelp.h), the bug tracker's
// page and the visual styles; the selected cut's "ToolPath" commands
// (ui/toolpathoptions) and the library commands (ui/libraries) have handlers of their own. Every
// other command goes first to the design view, which passes it to its open editor first
// (OnCommand): the view handles the select commands, the tools, the display rotation, the line
// commands, printing and the tracing picture, and an editor may take over any command; the states
// of those commands come from the same route (UpdateRoutedCommands). A command nobody handles stays
// disabled. Every command, whichever road it came by, passes the window's gate first
// (commandgate.h): the ribbon's elements, key tips and key shortcuts (CRibbonBar::Send), the
// entries the frame adds to its menus (ConnectEntry), the editors' options dialogs and the
// window's close. While a question (a modal dialog or message) stands over the window nothing runs
// beneath it, and the views' tabs stay (CWindowTabBar); a ribbon box holding typed text applies it
// before any other command runs, so what is saved, kept or undone is what the screen shows; and
// one command runs at a time: a command that arrives while another one waits in a loop of its own
// is refused. Keyboard
// shortcuts are the platform's standard keys, and Ctrl+Y redoes as well as the platform's redo key.
// Paste follows the clipboard: it is offered while the clipboard holds cuts, whichever program put
// them there.
//
// Categories: the default categories ("Edit" active) are shown when a document is new or opened;
// selecting cuts leaves the categories and the one the user activated as they are. While an
// editor is open the ribbon shows the editor's categories (the design view's context-tab stack)
// and goes back when it closes.
//
// Fitting: a new or opened document is shown fitted to the design view (OnInitialUpdate); edits
// keep the user's zoom, pan and display rotation.
//
// The window title names the document (its file name once it has one, else its title), marks
// unsaved changes as the desktop does ("[*]" with the window's modified flag) and ends with
// " - Mirvex". Save, Save As and Close are offered only while the document holds a part. Closing
// the window passes the gate (a box's typed text is applied), then asks the document (every view,
// then the save question); the window stays when the user keeps the document.
//
// Threads: at construction the frame starts one worker that lists the installed scalable font
// families (so that font choices need not wait for the list later); the list reaches the frame
// through a queued call on the user-interface thread. The frame asks the worker to stop and joins
// it before it goes, so the worker never reports to a destroyed frame.
//
// Make ToolPath asks for the job's choices, copies the document (document/toolpathjob.h) and runs
// the job on a worker of its own while a modeless progress dialog shows how far it is; Abort asks
// the job to stop. The worker's progress and its end reach the frame through queued calls; the
// frame then joins the worker and shows what the job has to tell in the error and warning dialog.
// One job at a time: the command is disabled while one runs. A frame that goes while a job runs
// cancels and joins it first. A job that wrote its program says where in the status bar's message
// pane, and its file name is kept in the settings ("ToolPathFile") and offered the next time.
// Closing or replacing the document while a job runs does not stop it: the job finishes the
// program from its copy, but the pane, which speaks of the document shown, no longer says where.
#pragma once

#include "commands/command.h"
#include "document/documentobserver.h"
#include "ui/base/elidedlabel.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/views/designviewframe.h"

#include <QKeySequence>
#include <QList>
#include <QMainWindow>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

class CFrameApplication;
class CContextHelp;
class CMirvexDoc;
class CModulePane;
class CQuickHelpPane;
class CTipDlg;
class CRecentFileList;
class CCutToolPathRibbon;
class CLibraryCommands;
class CRibbonBar;
class CRibbonUndoButton;
class CResultWMessages;
class CDesignView;
class CTabbedView;
class QAction;
class QActionGroup;
class CToolPathJob;
struct CToolPathJobOutcome;
class CTransferCommands;
class QDockWidget;
class QLabel;
class QProgressDialog;
class QUrl;

class CMainFrame final : public QMainWindow, public CDocumentObserver, public CDesignViewFrame
{
    Q_OBJECT

  public:
    // All three must outlive the frame.
    CMainFrame(CFrameApplication& application, CDocTemplateWPart& docTemplate,
               CRecentFileList& recentFiles, QWidget* parent = nullptr);
    CMainFrame(const CMainFrame&) = delete;
    CMainFrame& operator=(const CMainFrame&) = delete;
    ~CMainFrame() override;

    [[nodiscard]] CTabbedView* GetTabbedView() const { return m_tabbedView; }
    [[nodiscard]] CRibbonBar* GetRibbon() const override { return m_ribbon; }
    [[nodiscard]] CQuickHelpPane* GetInstructorPane() const { return m_instructorPane; }
    [[nodiscard]] CModulePane* GetCutListPane() const { return m_cutListPane; }
    // The selected cut's "ToolPath" commands.
    [[nodiscard]] CCutToolPathRibbon* GetCutToolPathCommands() const { return m_cutToolPath; }
    // The library commands of the "ToolPath & Machine" category.
    [[nodiscard]] CLibraryCommands* GetLibraryCommands() const { return m_libraryCommands; }
    [[nodiscard]] QLabel* GetPositionPane() const { return m_positionPane; }
    // Where the frame says where a program went and the 3D view what it could not draw: one
    // line, a long sentence shortened with the whole of it in the tooltip.
    [[nodiscard]] CElidedLabel* GetMessagePane() const { return m_messagePane; }
    // Shows text in the cursor position pane.
    void SetPositionText(const QString& text) override;
    [[nodiscard]] const QSettings& GetSettings() const override;
    // The installed scalable font families, sorted; empty until the worker has reported.
    [[nodiscard]] const QStringList& GetFontFamilies() const { return m_fontFamilies; }
    [[nodiscard]] bool HasFontFamilies() const { return m_fontFamiliesListed; }

    // The document commands; each answers whether it did what was asked.
    bool OnFileNew();
    bool OnFileOpen();
    bool OpenFile(const std::filesystem::path& path);
    bool OnOpenRecentFile(int index);
    bool OnFileSave();
    bool OnFileSaveAs();
    bool OnFileClose();
    void OnApplicationLook(unsigned id);
    // Undoes (undo) or redoes as many steps as the Undo or Redo button picked: one for its face,
    // none when nothing was picked.
    void OnUndoRedo(bool undo);
    void OnDelete();
    // Routes a ribbon command, once the window's gate has let it through: the design view (and
    // its open editor) first, then the frame.
    void OnCommand(int id);
    // Groups the selected top-level cuts; the group becomes the selection.
    void OnGroup();
    // Dissolves the one selected group or combination (className) into its members.
    void OnDissolve(std::string_view className);

    // Aligns the selected cuts (at least two) against the one the user picks.
    void OnAlign(int id);
    // Combines the selected top-level cuts (type 0 subtract, 1 intersection, 2 add) around the
    // targets the user picks; the combination becomes the selection.
    void OnCombine(int type);

    // Asks for the tool-path choices and starts the job; returns at once when the command is not
    // available or the user cancels.
    void OnMakeToolPath();
    // True while a tool-path job runs (its outcome not yet shown).
    [[nodiscard]] bool IsToolPathRunning() const { return m_toolPathJob != nullptr; }
    [[nodiscard]] QProgressDialog* GetToolPathProgress() const { return m_toolPathProgress; }
    // Called on the job's thread with each progress report of the jobs started afterwards, before
    // the report is passed on: a test holds the job there to act at a known point of it.
    void SetToolPathProgressHook(std::function<void(int)> hook)
    {
        m_toolPathHook = std::move(hook);
    }
    // Called on the window's thread as a job's end begins to be shown: a test makes the memory
    // run out there.
    void SetToolPathEndHook(std::function<void()> hook) { m_toolPathEndHook = std::move(hook); }

    // Shows the problems of the libraries read at start-up, once, in the error and warning
    // dialog; nothing when there are none.
    void ShowLibraryProblems(const std::vector<CResultWMessages>& problems);

    // Brings the title, the enabled commands and the recent-file menu up to date with the
    // document.
    void UpdateFromDocument();
    // What a new or opened document starts with: the views fitted to it, the default ribbon
    // categories with "Edit" active.
    void OnInitialUpdate();

    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override;

    // The help dialogs, each modal over the frame: the about box, the update check and the bug
    // report.
    void OnAppAbout();
    void OnCheckUpdates();
    void OnEmailBugReport();
    // Says what to quote (the version) and then opens the bug tracker's page in the desktop's
    // web browser; when nothing can open it, says so and shows its address to open by hand.
    void OnSubmitBugToWebsite();
    // What opens web pages (the desktop's handler); a test stands in for the desktop.
    void SetUrlOpener(std::function<bool(const QUrl&)> opener) { m_openUrl = std::move(opener); }
    // F1, Shift+F1 and Help Topics.
    [[nodiscard]] CContextHelp& GetContextHelp() const { return *m_contextHelp; }
    // Shows the tip of the day; the dialog is made once and kept for the rest of the run.
    void OnStartupTips();
    // At start-up: the tip of the day, when the user has not turned it off.
    void ShowStartupTipsIfWanted();

  protected:
    void closeEvent(QCloseEvent* event) override;

  private:
    // A command the frame answers itself, as its table lists it: the id, what it runs (null:
    // another window answers it, the frame gives only its keys) and the platform's keys for it
    // (QKeySequence::UnknownKey: none).
    struct CFrameCommand
    {
        int id;
        void (*run)(CMainFrame& frame, int id);
        QKeySequence::StandardKey keys;
    };
    [[nodiscard]] static std::span<const CFrameCommand> FrameCommands();
    // The keys of a command of the table.
    [[nodiscard]] static QList<QKeySequence> FrameKeys(QKeySequence::StandardKey key);
    // Makes the ribbon and ties its commands to the frame's table, the selection's commands, the
    // document commands, the ToolPath category and the libraries.
    void CreateRibbon();
    // The looks of the Style drop-down, the current one checked.
    void CreateLookMenu();
    // Checks the Style drop-down's entry of look id alone (none for an id it does not list).
    void CheckLook(unsigned id);
    // The layer the Layer box of the Edit category chose becomes the current one.
    void OnActiveLayer();
    // Turns a switch of the current layer, one undo step.
    enum class ELayerSwitch
    {
        Visible,
        Locked,
    };
    void OnLayerSwitch(ELayerSwitch layerSwitch);
    // Runs run when entry is chosen, through the window's gate: the entries the frame adds to the
    // ribbon's menus itself (the looks, the recent files, Export and Export AI) are refused
    // beneath a question, and follow a box's typed text, as the ribbon's commands are and do;
    // refused (when given) then shows again what is in force.
    void ConnectEntry(QAction& entry, std::function<void()> run,
                      std::function<void()> refused = {});
    // Enables command id, runs handler when it is sent, and gives it keys.
    void Connect(int id, const std::function<void()>& handler,
                 const QList<QKeySequence>& keys = {});
    // Clipboard, import and export, alignment, combination, cut order and clean-up.
    void ConnectDocumentCommands();
    void UpdateDocumentCommands();
    [[nodiscard]] bool CanCombine() const;
    void CreateStatusBar();
    void CreateDockingWindows();
    // The Instructor pane follows the design view's tools and the 3D view.
    void ConnectInstructorPages();
    void UpdateRecentFileMenu();
    // Delete takes whole cuts: greyed without a selection or with a member of a combination or
    // group selected, where its tooltip says why.
    void UpdateDeleteCommand();
    void UpdateTitle();
    void UpdateLayerControls();
    // The states of the commands the design view and its editor decide.
    void UpdateRoutedCommands();
    // A box was typed into: the states follow what it shows (an offset's Apply), the fields
    // stay as they show.
    void OnBoxTyped();
    // The grid commands follow the design view's grid.
    void UpdateGridCommands();
    // Runs one of the grid commands (Show, Ticks, Snap, Tick Interval) on the design view.
    void OnGridCommand(int id);
    // Runs open (a new or another document) and, when it was done, starts the views and the
    // ribbon afresh; true when done.
    bool OpenDocument(const std::function<CDocTemplateWPart::EOutcome()>& open);
    void FillUndoButton(CRibbonUndoButton* button);
    // A command run on the selected cuts: enabled with a part, in select mode, with at least
    // minimumCuts selected whose capabilities all hold capability.
    using Command = std::unique_ptr<UNDO::CCommand>;
    struct CSelectionCommand
    {
        int id;
        int minimumCuts;
        int capability;
        std::function<Command(CMirvexDoc&, const CCutArray&)> make;
    };
    [[nodiscard]] static std::span<const CSelectionCommand> SelectionCommands();
    [[nodiscard]] bool CanRunOnSelection(const CSelectionCommand& command) const;
    void OnSelectionCommand(const CSelectionCommand& command);
    [[nodiscard]] bool CanGroup() const;
    [[nodiscard]] CDesignView& GetDesignView() const;
    [[nodiscard]] bool CanMakeToolPath() const;
    void OnToolPathProgress(int progress);
    // Joins the finished job and shows its results; memory running out while they are shown is
    // told (TellToolPathEndUnshown), never left to the event loop.
    void OnToolPathFinished();
    // Says where the job wrote its programs and shows what it has to tell.
    void ShowToolPathOutcome(const CToolPathJobOutcome& outcome);
    // Tells the user that the job's end could not be shown for want of memory, and whether the
    // job wrote its programs; nobody, when even the message finds none.
    void TellToolPathEndUnshown(CToolPathJob& job);
    // Says where the job wrote its programs and remembers its file for the next job.
    void ReportToolPathWritten(const std::vector<std::filesystem::path>& files);
    // Clears what the status bar says about the document that was closed or replaced.
    void ForgetDocumentMessages();
    // The one selected top-level cut of that class that may be dissolved, or an empty pointer.
    [[nodiscard]] CSharedPointerWContainer GetDissolvable(std::string_view className) const;

    std::map<int, std::function<void()>> m_handlers;
    // The commands whose states the design view or its editor gave at the last update.
    std::set<int> m_routedCommands;
    CFrameApplication& m_application;
    CDocTemplateWPart& m_docTemplate;
    CRecentFileList& m_recentFiles;
    CTabbedView* m_tabbedView = nullptr;
    CQuickHelpPane* m_instructorPane = nullptr;
    CTipDlg* m_tipDialog = nullptr;
    CModulePane* m_cutListPane = nullptr;
    CElidedLabel* m_messagePane = nullptr;
    QLabel* m_positionPane = nullptr;
    CRibbonBar* m_ribbon = nullptr;
    CCutToolPathRibbon* m_cutToolPath = nullptr;
    CLibraryCommands* m_libraryCommands = nullptr;
    QActionGroup* m_looks = nullptr;
    QStringList m_fontFamilies;
    bool m_fontFamiliesListed = false;
    std::jthread m_fontListThread;
    std::unique_ptr<CTransferCommands> m_transfers;
    std::unique_ptr<CContextHelp> m_contextHelp;
    std::function<bool(const QUrl&)> m_openUrl;
    // The Instructor's page while the 3D view is shown, to come back to.
    unsigned m_pageBefore3DView = 0;
    // Export and Export AI, which the ribbon's table has no element for.
    QAction* m_exportCommand = nullptr;
    QAction* m_exportAICommand = nullptr;
    std::unique_ptr<CToolPathJob> m_toolPathJob;
    std::function<void(int)> m_toolPathHook;
    std::function<void()> m_toolPathEndHook;
    // The program file the running job was asked to write, and whether the document it was made
    // from has been closed or replaced since.
    std::filesystem::path m_toolPathTarget;
    bool m_toolPathDocumentGone = false;
    QProgressDialog* m_toolPathProgress = nullptr;
};
