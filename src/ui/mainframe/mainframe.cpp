#include "ui/mainframe/mainframe.h"

#include "commands/aligncommands.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/layercommands.h"
#include "commands/transformcommands.h"
#include "core/applicationservices.h"
#include "core/outofmemorytexts.h"
#include "core/stringtable.h"
#include "cuts/combinedcut.h"
#include "cuts/groupcut.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "document/toolpathjob.h"
#include "ui/base/applicationlook.h"
#include "ui/base/commandgate.h"
#include "ui/base/commandids.h"
#include "ui/base/productinfo.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/aboutdlg.h"
#include "ui/dialogs/bugreportdlg.h"
#include "ui/dialogs/checkupdatesdlg.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/dialogs/filedialog.h"
#include "ui/dialogs/gridoptionsdlg.h"
#include "ui/dialogs/tipdlg.h"
#include "ui/dialogs/toolpathcreationdlg.h"
#include "ui/dialogs/weblinks.h"
#include "ui/editors/editors.h"
#include "ui/libraries/librarycommands.h"
#include "ui/mainframe/contexthelp.h"
#include "ui/mainframe/frameapplication.h"
#include "ui/mainframe/recentfilelist.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/mainframe/transfercommands.h"
#include "ui/mainframe/view3dribbon.h"
#include "ui/panes/modulepane.h"
#include "ui/panes/moduleview.h"
#include "ui/panes/quickhelppane.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribboncommandtexts.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/ribbon/ribbonundobutton.h"
#include "ui/taskdialog/xtaskdialogclient.h"
#include "ui/toolpathoptions/cuttoolpathribbon.h"
#include "ui/view3d/view3d.h"
#include "ui/views/designview.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QDir>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLabel>
#include <QMenu>
#include <QProgressDialog>
#include <QScopeGuard>
#include <QSettings>
#include <QStatusBar>
#include <QUrl>

#include <cassert>
#include <memory>
#include <new>
#include <optional>
#include <set>
#include <utility>

namespace {

// The window's first size, in pixels.
constexpr int kInitialWidth = 1200;
constexpr int kInitialHeight = 800;
// The docking panes' first width, in pixels.
constexpr int kPaneWidth = 200;
// The Instructor's page about the 3D view ("rotate_3d.htm").
constexpr unsigned k3DViewHelp = 378;
// What the cursor position pane shows before the pointer has been over the part.
const QString kNoPosition = QStringLiteral("0, 0");
// The settings value that keeps the last program file Make ToolPath wrote.
const QString kToolPathFileKey = QStringLiteral("ToolPathFile");

QString ToQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// What a tool-path job had to say, in its dialog; returns when the user closes it.
void ShowToolPathResults(QWidget* parent, const CAResultWMessages& results)
{
    CErrorWarningsDlg dialog(parent, UiString(UI_STRING::kToolPathInformation), false,
                             CErrorWarningsDlg::kShowOK, results);
    dialog.exec();
}

// The job's copies of the document, or none, said to the user, when the copies themselves need
// more memory than there is (a cut too large to prepare is refused by name in the job): the user
// keeps the program and the work.
std::optional<CToolPathJobInput> PrepareJobOrTell(QWidget* parent, const CMirvexDoc& document,
                                                  const CToolPathOptions& options)
{
    try {
        return PrepareToolPathJob(document, options, GetToolPatherLibraries(GetLibraryServices()));
    } catch (const std::bad_alloc&) {
        // The handler asks for no memory: the words, and the dialog whose event loop runs the
        // window's other work, come after it, as a job's outcome out of memory is put into words
        // where nothing is being handled (CToolPathJob::Wait).
    }
    ShowToolPathResults(parent, ToolPathJobOutOfMemory().Results);
    return std::nullopt;
}

}  // namespace

CMainFrame::CMainFrame(CFrameApplication& application, CDocTemplateWPart& docTemplate,
                       CRecentFileList& recentFiles, QWidget* parent)
    : QMainWindow(parent),
      m_application(application),
      m_docTemplate(docTemplate),
      m_recentFiles(recentFiles),
      m_openUrl([](const QUrl& page) { return QDesktopServices::openUrl(page); })
{
    setObjectName(QStringLiteral("mainFrame"));
    resize(kInitialWidth, kInitialHeight);
    OnApplicationLook(ReadApplicationLook(m_application.GetSettings()));
    m_tabbedView = new CTabbedView(m_application.GetDocument(), this);
    m_tabbedView->GetDesignView()->SetFrame(this);
    setCentralWidget(m_tabbedView);
    CreateRibbon();
    CreateStatusBar();
    CreateDockingWindows();
    // The 3D tab's commands live in their own categories, which the tab brings up.
    new C3DViewRibbon(
        *m_ribbon, *m_tabbedView, [this](const QString& text) { SetPositionText(text); }, this);
    m_contextHelp = std::make_unique<CContextHelp>(
        *this, GetInstalledFolder(), [this] { return m_instructorPane->GetCurrentPage(); });
    Connect(RIBBON_COMMAND::kHelpFinder, [this] { m_contextHelp->ShowContents(); });
    m_application.GetDocument().AddObserver(this);
    // A command that runs out of memory is told as undone only when the drawing did not change.
    CCommandGate(*this).SetChangeCount(
        [this] { return m_application.GetDocument().GetChangeCount(); });
    UpdateFromDocument();

    m_fontListThread = std::jthread([this](const std::stop_token& stop) {
        QStringList families;
        for (const QString& family : QFontDatabase::families()) {
            if (stop.stop_requested()) return;
            if (QFontDatabase::isScalable(family)) families.append(family);
        }
        families.sort(Qt::CaseInsensitive);
        QMetaObject::invokeMethod(
            this,
            [this, families = std::move(families)] {
                m_fontFamilies = families;
                m_fontFamiliesListed = true;
            },
            Qt::QueuedConnection);
    });
}

CMainFrame::~CMainFrame()
{
    // The job's worker posts to this frame: stop and join it while the frame is whole.
    m_toolPathJob.reset();
    m_contextHelp.reset();
    m_fontListThread.request_stop();
    m_fontListThread.join();
    m_application.GetDocument().RemoveObserver(this);
    // The design view outlives this part of the frame (Qt deletes it with the window's children).
    GetDesignView().SetFrame(nullptr);
}

void CMainFrame::Connect(int id, const std::function<void()>& handler,
                         const QList<QKeySequence>& keys)
{
    QAction* command = m_ribbon->GetCommand(id);
    assert(command != nullptr && "a command the ribbon does not hold");
    command->setShortcuts(keys);
    command->setEnabled(true);
    m_handlers[id] = handler;
}

void CMainFrame::OnCommand(int id)
{
    // The window's gate has let the command through: no question stands and no other command
    // runs (CRibbonBar::Send). An open editor and the design view have the first say over every
    // command.
    if (!GetDesignView().OnCmdMsg(id)) {
        const auto handler = m_handlers.find(id);
        if (handler == m_handlers.end()) return;
        handler->second();
    }
    UpdateFromDocument();
}

void CMainFrame::UpdateRoutedCommands()
{
    CDesignView& view = GetDesignView();
    // An editor's command that changes the document has the window brought up to date halfway,
    // when the editor gives no states: its elements keep theirs until the update that follows the
    // command. Disabled meanwhile, the box that holds the focus would lose it (a Tab from a box
    // whose command lays out the shape would leave the page).
    if (view.IsEditorRunningCommand()) return;
    std::set<int> answered;
    for (const auto& [id, command] : m_ribbon->GetCommands()) {
        CCommandUi state{id};
        if (!view.OnCmdUi(state)) {
            // A command the view or a closed editor answered before, and nobody answers now, is
            // disabled again; the states the frame sets itself stay.
            if (m_routedCommands.contains(id) && !m_handlers.contains(id))
                command->setEnabled(false);
            continue;
        }
        answered.insert(id);
        command->setEnabled(state.enabled);
        if (state.checked && !command->isCheckable()) command->setCheckable(true);
        if (command->isCheckable()) command->setChecked(state.checked);
    }
    m_routedCommands = std::move(answered);
}

void CMainFrame::OnBoxTyped()
{
    CDesignView& view = GetDesignView();
    view.HoldRibbonFields(true);
    const auto release = qScopeGuard([&view] { view.HoldRibbonFields(false); });
    UpdateRoutedCommands();
}

std::span<const CMainFrame::CFrameCommand> CMainFrame::FrameCommands()
{
    using namespace RIBBON_COMMAND;
    using EKey = QKeySequence::StandardKey;
    const auto grid = [](CMainFrame& frame, int id) { frame.OnGridCommand(id); };
    static const CFrameCommand kCommands[] = {
        {kFileNew, [](CMainFrame& frame, int) { frame.OnFileNew(); }, EKey::New},
        {kFileOpen, [](CMainFrame& frame, int) { frame.OnFileOpen(); }, EKey::Open},
        {kFileSave, [](CMainFrame& frame, int) { frame.OnFileSave(); }, EKey::Save},
        {kFileSaveAs, [](CMainFrame& frame, int) { frame.OnFileSaveAs(); }, EKey::SaveAs},
        {kFileClose, [](CMainFrame& frame, int) { frame.OnFileClose(); }, EKey::Close},
        // The window's close passes the gate as a command of its own, once Exit has returned.
        {kAppExit,
         [](CMainFrame& frame, int) {
             QMetaObject::invokeMethod(&frame, &QWidget::close, Qt::QueuedConnection);
         },
         EKey::Quit},
        {kUndo, [](CMainFrame& frame, int) { frame.OnUndoRedo(true); }, EKey::Undo},
        {kRedo, [](CMainFrame& frame, int) { frame.OnUndoRedo(false); }, EKey::Redo},
        {kDelete, [](CMainFrame& frame, int) { frame.OnDelete(); }, EKey::Delete},
        // The design view answers Select All and prints; the frame gives them their keys.
        {kSelectAll, nullptr, EKey::SelectAll},
        {kFilePrint, nullptr, EKey::Print},
        {kGridShow, grid, EKey::UnknownKey},
        {kGridTicks, grid, EKey::UnknownKey},
        {kGridSnap, grid, EKey::UnknownKey},
        {kGridTickInterval, grid, EKey::UnknownKey},
        {kGroupCreate, [](CMainFrame& frame, int) { frame.OnGroup(); }, EKey::UnknownKey},
        {kMakeToolPath, [](CMainFrame& frame, int) { frame.OnMakeToolPath(); }, EKey::UnknownKey},
        {kGroupExplode, [](CMainFrame& frame, int) { frame.OnDissolve(CGroupCut::CLASS_NAME); },
         EKey::UnknownKey},
        {kUncombine, [](CMainFrame& frame, int) { frame.OnDissolve(CCombinedCut::CLASS_NAME); },
         EKey::UnknownKey},
        {kActiveLayer, [](CMainFrame& frame, int) { frame.OnActiveLayer(); }, EKey::UnknownKey},
        {kLayerVisible, [](CMainFrame& frame, int) { frame.OnLayerSwitch(ELayerSwitch::Visible); },
         EKey::UnknownKey},
        {kLayerLocked, [](CMainFrame& frame, int) { frame.OnLayerSwitch(ELayerSwitch::Locked); },
         EKey::UnknownKey},
    };
    return kCommands;
}

QList<QKeySequence> CMainFrame::FrameKeys(QKeySequence::StandardKey key)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(key);
    // The platform's redo key is Ctrl+Shift+Z here; users of other desktops press Ctrl+Y.
    const QKeySequence ctrlY(Qt::CTRL | Qt::Key_Y);
    if (key == QKeySequence::Redo && !keys.contains(ctrlY)) keys.append(ctrlY);
    return keys;
}

void CMainFrame::CreateRibbon()
{
    m_ribbon = new CRibbonBar(this);
    setMenuWidget(m_ribbon);
    for (const CFrameCommand& command : FrameCommands()) {
        const QList<QKeySequence> keys = FrameKeys(command.keys);
        if (command.run == nullptr)
            m_ribbon->GetCommand(command.id)->setShortcuts(keys);
        else
            Connect(
                command.id, [this, &command] { command.run(*this, command.id); }, keys);
    }
    for (const CSelectionCommand& command : SelectionCommands())
        Connect(command.id, [this, &command] { OnSelectionCommand(command); });
    ConnectDocumentCommands();
    // The selected cut's ToolPath category is the main category set's, on the design view's
    // stack, so that an editor's set coming and going leaves it as the selection wants it.
    m_cutToolPath = new CCutToolPathRibbon(
        *m_ribbon, m_application.GetDocument(), GetLibraryServices(), this, [this](bool shown) {
            GetDesignView().SetMainCategoryShown(CCutToolPathRibbon::kCategory, shown);
        });
    m_libraryCommands = new CLibraryCommands(*m_ribbon, m_application, this);

    for (const bool undo : {true, false})
        connect(m_ribbon->GetUndoButton(undo), &CRibbonUndoButton::AboutToFill, this,
                &CMainFrame::FillUndoButton);
    for (const auto& [id, command] : m_ribbon->GetCommands())
        connect(command, &QAction::triggered, this, [this, id = id] { OnCommand(id); });
    CDesignView& view = GetDesignView();
    connect(&view, &CDesignView::CommandStatesChanged, this, &CMainFrame::UpdateFromDocument);
    // A button whose state hangs on a box (an offset's Apply, a typed point's Add) follows what the
    // box shows as the user types, not only the value the box last gave.
    connect(m_ribbon, &CRibbonBar::BoxTyped, this, &CMainFrame::OnBoxTyped);
    connect(m_ribbon, &CRibbonBar::CategoryActivated, &view, &CDesignView::OnChangeRibbonCategory);
    CreateLookMenu();
}

void CMainFrame::CreateLookMenu()
{
    // A stored id the program does not know checks no look.
    m_looks = new QActionGroup(this);
    m_looks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QMenu* style = m_ribbon->GetStyleMenu();
    const unsigned current = ReadApplicationLook(m_application.GetSettings());
    for (const CApplicationLook& look : GetApplicationLooks()) {
        QAction* action = style->addAction(UiString(look.name));
        action->setCheckable(true);
        action->setChecked(look.id == current);
        action->setEnabled(look.offered);
        action->setData(look.id);
        m_looks->addAction(action);
        // Beneath a question the look stays, and its entry is checked again.
        ConnectEntry(
            *action, [this, id = look.id] { OnApplicationLook(id); },
            [this] { CheckLook(ReadApplicationLook(GetSettings())); });
    }
}

void CMainFrame::ConnectEntry(QAction& entry, std::function<void()> run,
                              std::function<void()> refused)
{
    connect(&entry, &QAction::triggered, this,
            [this, run = std::move(run), refused = std::move(refused)] {
                if (!CCommandGate(*this).Run(run) && refused) refused();
            });
}

void CMainFrame::OnActiveLayer()
{
    const CRibbonLayerComboBox* box = m_ribbon->GetLayerComboBox(RIBBON_COMMAND::kActiveLayer);
    CMirvexDoc& document = m_application.GetDocument();
    document.SetCurrentLayerIndex(static_cast<int>(box->GetLayerWord(-1) & 0x3F));
    document.UpdateAllViews(EViewHint::Layers, nullptr);
}

void CMainFrame::OnLayerSwitch(ELayerSwitch layerSwitch)
{
    CMirvexDoc& document = m_application.GetDocument();
    const int layer = document.GetCurrentLayerIndex();
    std::unique_ptr<UNDO::CCommand> change;
    if (layerSwitch == ELayerSwitch::Visible)
        change = std::make_unique<UNDO::CLayerVisible>(document, layer);
    else
        change = std::make_unique<UNDO::CLayerLock>(document, layer);
    document.GetCommandManager().DoCommand(std::move(change), false);
    UpdateFromDocument();
}

void CMainFrame::CreateStatusBar()
{
    m_messagePane = new CElidedLabel;
    m_messagePane->setObjectName(QStringLiteral("messagePane"));
    // What the 3D view could not draw is said where the frame says where a program went.
    connect(m_tabbedView->Get3DView(), &C3DView::NoticeChanged, m_messagePane,
            [this](const QString& notice) { m_messagePane->SetMessage(notice); });
    statusBar()->addWidget(m_messagePane, 1);

    m_positionPane = new QLabel(kNoPosition);
    m_positionPane->setObjectName(QStringLiteral("positionPane"));
    // Wide enough for the widest position the design view shows.
    const QString widest = UiString(UI_STRING::kPositionFormat)
                               .replace(QStringLiteral("%.2f"), QStringLiteral("10000.00"));
    m_positionPane->setMinimumWidth(m_positionPane->fontMetrics().horizontalAdvance(widest) + 8);
    statusBar()->addPermanentWidget(m_positionPane);
}

void CMainFrame::CreateDockingWindows()
{
    m_instructorPane = new CQuickHelpPane(GetInstalledFolder(), this);
    addDockWidget(Qt::RightDockWidgetArea, m_instructorPane);

    m_cutListPane = new CModulePane(this);
    m_cutListPane->CreateModuleView(m_application.GetDocument());
    addDockWidget(Qt::LeftDockWidgetArea, m_cutListPane);
    resizeDocks({m_instructorPane, m_cutListPane}, {kPaneWidth, kPaneWidth}, Qt::Horizontal);

    QAction* toggle = m_instructorPane->toggleViewAction();
    QAction* instructor = m_ribbon->GetCommand(RIBBON_COMMAND::kInstructor);
    instructor->setCheckable(true);
    instructor->setChecked(toggle->isChecked());
    instructor->setEnabled(true);
    connect(instructor, &QAction::triggered, toggle, &QAction::trigger);
    connect(toggle, &QAction::toggled, instructor, &QAction::setChecked);
    connect(m_instructorPane, &CQuickHelpPane::ToggleRequested, toggle, &QAction::trigger);

    Connect(RIBBON_COMMAND::kAppAbout, [this] { OnAppAbout(); });
    Connect(RIBBON_COMMAND::kCheckForUpdates, [this] { OnCheckUpdates(); });
    Connect(RIBBON_COMMAND::kEmailBugReport, [this] { OnEmailBugReport(); });
    Connect(RIBBON_COMMAND::kSubmitBugToWebsite, [this] { OnSubmitBugToWebsite(); });
    Connect(RIBBON_COMMAND::kStartupTips, [this] { OnStartupTips(); });
    ConnectInstructorPages();
}

void CMainFrame::ConnectInstructorPages()
{
    connect(&GetDesignView(), &CDesignView::HelpTopicRequested, m_instructorPane,
            [this](int page) { m_instructorPane->ShowPage(static_cast<unsigned>(page)); });
    connect(m_tabbedView, &QTabWidget::currentChanged, this, [this](int tab) {
        if (tab == CTabbedView::k3DViewTab) {
            m_pageBefore3DView = m_instructorPane->GetCurrentPage();
            m_instructorPane->ShowPage(k3DViewHelp);
        } else if (m_pageBefore3DView != 0) {
            m_instructorPane->ShowPage(std::exchange(m_pageBefore3DView, 0));
        }
    });
}

void CMainFrame::OnAppAbout()
{
    CAboutDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnCheckUpdates()
{
    CCheckUpdatesDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnEmailBugReport()
{
    CBugReportDlg dialog(this);
    dialog.exec();
}

void CMainFrame::OnSubmitBugToWebsite()
{
    CXTaskDialogClient notice(this);
    notice.SetMainIcon(TASK_DIALOG::EIcon::Information);
    notice.SetContent(
        (UiString(UI_STRING::kSubmitBugMessage) + QLatin1Char(' ') + GetProductVersion())
            .toStdString());
    notice.SetCommonButtons(TASK_DIALOG::OkButton);
    notice.ModifyFlags(0, TASK_DIALOG::AllowCancellation);
    notice.DoModal();

    const QUrl page = BugTrackerUrl();
    if (m_openUrl(page)) return;
    CXTaskDialogClient problem(this);
    problem.SetMainIcon(TASK_DIALOG::EIcon::Warning);
    problem.SetMainInstruction(UiString(UI_STRING::kWebPageNotOpened).toStdString());
    problem.SetContent(
        UiString(UI_STRING::kOpenAddressYourself).arg(page.toString()).toStdString());
    problem.SetCommonButtons(TASK_DIALOG::OkButton);
    problem.ModifyFlags(0, TASK_DIALOG::AllowCancellation);
    problem.DoModal();
}

void CMainFrame::OnStartupTips()
{
    QAction* command = m_ribbon->GetCommand(RIBBON_COMMAND::kStartupTips);
    if (m_tipDialog == nullptr) {
        m_tipDialog = new CTipDlg(m_application.GetSettings(), GetInstalledFolder(), this);
        // The command stays off while the tips are on the screen.
        connect(m_tipDialog, &QDialog::finished, command, [command] { command->setEnabled(true); });
    }
    command->setEnabled(false);
    m_tipDialog->show();
    m_tipDialog->raise();
}

void CMainFrame::ShowStartupTipsIfWanted()
{
    if (CTipDlg::IsShownAtStartup(m_application.GetSettings())) OnStartupTips();
}

void CMainFrame::SetPositionText(const QString& text)
{
    m_positionPane->setText(text);
    m_positionPane->repaint();
}

void CMainFrame::UpdateFromDocument()
{
    const CMirvexDoc& document = m_application.GetDocument();
    UpdateTitle();
    const bool hasPart = document.CanCloseSaveOrPrint();
    for (const int id :
         {RIBBON_COMMAND::kFileSave, RIBBON_COMMAND::kFileSaveAs, RIBBON_COMMAND::kFileClose})
        m_ribbon->GetCommand(id)->setEnabled(hasPart);
    m_ribbon->GetCommand(RIBBON_COMMAND::kUndo)->setEnabled(document.CanUndo());
    m_ribbon->GetCommand(RIBBON_COMMAND::kRedo)->setEnabled(document.CanRedo());
    UpdateDeleteCommand();
    for (const CSelectionCommand& command : SelectionCommands())
        m_ribbon->GetCommand(command.id)->setEnabled(CanRunOnSelection(command));
    // The Align drop-down opens whenever one of its entries could apply.
    m_ribbon->GetCommand(RIBBON_COMMAND::kAlignMenu)
        ->setEnabled(CanRunOnSelection({RIBBON_COMMAND::kAlignMenu, 1, 0x01, {}}));
    m_ribbon->GetCommand(RIBBON_COMMAND::kGroupCreate)->setEnabled(CanGroup());
    m_ribbon->GetCommand(RIBBON_COMMAND::kGroupExplode)
        ->setEnabled(!GetDissolvable(CGroupCut::CLASS_NAME).IsNull());
    m_ribbon->GetCommand(RIBBON_COMMAND::kUncombine)
        ->setEnabled(!GetDissolvable(CCombinedCut::CLASS_NAME).IsNull());
    m_ribbon->GetCommand(RIBBON_COMMAND::kMakeToolPath)->setEnabled(CanMakeToolPath());
    UpdateDocumentCommands();
    UpdateLayerControls();
    UpdateGridCommands();
    UpdateRecentFileMenu();
    UpdateRoutedCommands();
    if (m_cutListPane != nullptr) m_cutListPane->GetView()->FollowSelectMode();
    // After the routed states: the ToolPath commands an editor answered until it closed are the
    // selection's again.
    m_cutToolPath->SetCategoryRule(GetDesignView().GetActiveEditor() != nullptr
                                       ? CCutToolPathRibbon::ECategoryRule::LeftToEditor
                                       : CCutToolPathRibbon::ECategoryRule::FollowSelection);
    m_cutToolPath->Update();
}

void CMainFrame::UpdateDeleteCommand()
{
    const CMirvexDoc& document = m_application.GetDocument();
    const bool selected = !document.GetSelectedCuts().empty();
    const bool membersSelected = selected && !document.AreSelectedCutsTopLevel();
    QAction* command = m_ribbon->GetCommand(RIBBON_COMMAND::kDelete);
    // Greyed for a member, Delete says why and what takes a member out, to the eye and to
    // assistive technology; otherwise it says what it does.
    CCommandText tips = GetRibbonCommandTooltip(RIBBON_COMMAND::kDelete);
    if (membersSelected) tips.description = UiString(UI_STRING::kMemberNotDeletedTip);
    SetCommandTips(*command, tips);
    command->setEnabled(selected && !membersSelected);
}

void CMainFrame::UpdateTitle()
{
    const CMirvexDoc& document = m_application.GetDocument();
    const std::filesystem::path& path = document.GetPathName();
    const QString name =
        path.empty() ? QString::fromStdString(document.GetTitle()) : ToQString(path.filename());
    // "[*]" is where the desktop shows the modified mark.
    setWindowTitle(QStringLiteral("%1[*] - %2").arg(name, QCoreApplication::applicationName()));
    setWindowModified(document.IsModified());
}

void CMainFrame::OnInitialUpdate()
{
    GetDesignView().OnInitialUpdate();
    // The design view's stack, back to its main set, is what the Design tab shows (even before
    // the window is shown); the 3D tab keeps its own categories.
    if (m_tabbedView->currentIndex() == CTabbedView::kDesignTab) GetDesignView().ApplyContextTabs();
}

bool CMainFrame::OpenDocument(const std::function<CDocTemplateWPart::EOutcome()>& open)
{
    // The document tells the views as soon as it holds the new contents; the design view draws
    // them once, fitted, when the open is done, and not first at the old document's zoom.
    const CDesignView::CRenderHold hold(GetDesignView());
    const bool done = open() == CDocTemplateWPart::EOutcome::Done;
    if (done) {
        OnInitialUpdate();
        // After the render: the position pane repaints the window at once.
        ForgetDocumentMessages();
    }
    UpdateFromDocument();
    return done;
}

const QSettings& CMainFrame::GetSettings() const
{
    return m_application.GetSettings();
}

CDesignView& CMainFrame::GetDesignView() const
{
    return *m_tabbedView->GetDesignView();
}

void CMainFrame::UpdateGridCommands()
{
    const bool hasPart = m_application.GetDocument().CanCloseSaveOrPrint();
    const CGridOptions& grid = GetDesignView().GetGrid();
    const bool shown = hasPart && grid.IsGridShown();
    const auto set = [this](int id, bool enabled, bool checked) {
        QAction* command = m_ribbon->GetCommand(id);
        command->setEnabled(enabled);
        command->setChecked(checked);
    };
    set(RIBBON_COMMAND::kGridShow, hasPart, grid.IsGridShown());
    set(RIBBON_COMMAND::kGridTicks, shown, grid.AreTicksShown());
    set(RIBBON_COMMAND::kGridSnap, shown, grid.IsSnapOn());
    set(RIBBON_COMMAND::kGridTickInterval, shown && grid.AreTicksShown(), false);
    set(RIBBON_COMMAND::kGridOptionsMenu, shown, false);
}

void CMainFrame::OnGridCommand(int id)
{
    if (!m_application.GetDocument().CanCloseSaveOrPrint()) return;
    CDesignView& view = GetDesignView();
    CGridOptions options = view.GetGrid();
    switch (id) {
    case RIBBON_COMMAND::kGridShow:
        options.SetGridShown(!options.IsGridShown());
        break;
    case RIBBON_COMMAND::kGridTicks:
        options.SetTicksShown(!options.AreTicksShown());
        break;
    case RIBBON_COMMAND::kGridSnap:
        options.SetSnap(!options.IsSnapOn());
        break;
    case RIBBON_COMMAND::kGridTickInterval: {
        CGridOptionsDlg dialog(options, this);
        if (dialog.exec() != QDialog::Accepted) return;
        options = dialog.GetOptions();
        break;
    }
    default:
        assert(false && "not a grid command");
        return;
    }
    view.SetGridSettings(options);
    UpdateGridCommands();
}

void CMainFrame::UpdateLayerControls()
{
    const CMirvexDoc& document = m_application.GetDocument();
    const CLayerArray& layers = document.GetLayers();
    const int current = document.GetCurrentLayerIndex();
    if (CRibbonLayerComboBox* box = m_ribbon->GetLayerComboBox(RIBBON_COMMAND::kActiveLayer)) {
        const QSignalBlocker blocker(box);
        box->clear();
        for (int index = static_cast<int>(layers.size()) - 1; index >= 0; --index) {
            box->AddLayer(QString::fromStdString(layers[static_cast<std::size_t>(index)].Name),
                          layers.GetLayerWord(index));
            if (index == current) box->setCurrentIndex(box->count() - 1);
        }
    }
    const bool hasLayer = current >= 0 && current < static_cast<int>(layers.size());
    QAction* visible = m_ribbon->GetCommand(RIBBON_COMMAND::kLayerVisible);
    QAction* locked = m_ribbon->GetCommand(RIBBON_COMMAND::kLayerLocked);
    visible->setChecked(hasLayer && layers[static_cast<std::size_t>(current)].Visible);
    locked->setChecked(hasLayer && layers[static_cast<std::size_t>(current)].Locked);
    for (QAction* command : {visible, m_ribbon->GetCommand(RIBBON_COMMAND::kActiveLayer)})
        command->setEnabled(hasLayer);
    // Layer 0 holds the part's own design and stays locked.
    locked->setEnabled(hasLayer && current > 0);
}

void CMainFrame::FillUndoButton(CRibbonUndoButton* button)
{
    const bool undo = button->property("commandId").toInt() == RIBBON_COMMAND::kUndo;
    button->CleanUpUndoList();
    for (const std::string& row : m_application.GetDocument().GetUndoRedoList(undo))
        button->AddUndoAction(QString::fromStdString(row));
}

void CMainFrame::OnUndoRedo(bool undo)
{
    const int id = undo ? RIBBON_COMMAND::kUndo : RIBBON_COMMAND::kRedo;
    const int count = m_ribbon->GetUndoRedoActionCount(id);
    if (count == 0) return;
    m_application.GetDocument().UndoRedo(undo, count < 0 ? 1 : count);
    UpdateFromDocument();
}

void CMainFrame::OnDelete()
{
    CMirvexDoc& document = m_application.GetDocument();
    if (document.GetSelectedCuts().empty() || !document.AreSelectedCutsTopLevel()) return;
    document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CDeleteCutCommand>(document, document.GetSelectedCuts()), false);
    UpdateFromDocument();
}

std::span<const CMainFrame::CSelectionCommand> CMainFrame::SelectionCommands()
{
    using UNDO::CAlignCutsCommand;
    using UNDO::CAlignCutsOnPartCommand;
    using UNDO::CReflectCutsCommand;
    constexpr int kMove = CBaseCut::CAPABILITY_MOVE_AND_SIZE;
    // Only cuts whose reflection is a cut of the same kind may be flipped.
    constexpr int kReflect = CBaseCut::CAPABILITY_DIRECT_REPAINT;
    const auto distribute = [](UNDO::EAlignment alignment) {
        return [alignment](CMirvexDoc& document, const CCutArray& cuts) -> Command {
            return std::make_unique<CAlignCutsCommand>(document, cuts, alignment);
        };
    };
    const auto centre = [](UNDO::ECentring centring) {
        return [centring](CMirvexDoc& document, const CCutArray& cuts) -> Command {
            return std::make_unique<CAlignCutsOnPartCommand>(document, cuts, centring);
        };
    };
    const auto flip = [](UNDO::EReflection reflection) {
        return [reflection](CMirvexDoc& document, const CCutArray& cuts) -> Command {
            return std::make_unique<CReflectCutsCommand>(document, cuts, reflection,
                                                         CDPoint2D(0.0, 0.0));
        };
    };
    static const CSelectionCommand kCommands[] = {
        {RIBBON_COMMAND::kDistributeHorizontally, 3, kMove,
         distribute(UNDO::EAlignment::DistributeX)},
        {RIBBON_COMMAND::kDistributeVertically, 3, kMove,
         distribute(UNDO::EAlignment::DistributeY)},
        {RIBBON_COMMAND::kCentreOnPart, 1, kMove, centre(UNDO::ECentring::Both)},
        {RIBBON_COMMAND::kCentreOnPartHorizontally, 1, kMove,
         centre(UNDO::ECentring::Horizontally)},
        {RIBBON_COMMAND::kCentreOnPartVertically, 1, kMove, centre(UNDO::ECentring::Vertically)},
        {RIBBON_COMMAND::kFlipHorizontal, 1, kReflect, flip(UNDO::EReflection::FlipHorizontal)},
        {RIBBON_COMMAND::kFlipVertical, 1, kReflect, flip(UNDO::EReflection::FlipVertical)},
    };
    return kCommands;
}

bool CMainFrame::CanRunOnSelection(const CSelectionCommand& command) const
{
    const CMirvexDoc& document = m_application.GetDocument();
    const CCutArray& cuts = document.GetSelectedCuts();
    return document.GetPart() != nullptr && document.IsSelectMode() &&
           static_cast<int>(cuts.size()) >= command.minimumCuts &&
           (document.GetSelectionCapabilities() & command.capability) == command.capability;
}

void CMainFrame::OnSelectionCommand(const CSelectionCommand& command)
{
    if (!CanRunOnSelection(command)) return;
    CMirvexDoc& document = m_application.GetDocument();
    document.GetCommandManager().DoCommand(command.make(document, document.GetSelectedCuts()),
                                           false);
    UpdateFromDocument();
}

bool CMainFrame::CanGroup() const
{
    const CMirvexDoc& document = m_application.GetDocument();
    return document.GetPart() != nullptr && document.IsSelectMode() &&
           document.GetSelectedCuts().size() > 1 && document.AreSelectedCutsTopLevel();
}

CSharedPointerWContainer CMainFrame::GetDissolvable(std::string_view className) const
{
    const CMirvexDoc& document = m_application.GetDocument();
    if (document.GetPart() == nullptr || !document.IsSelectMode() ||
        !document.AreSelectedCutsTopLevel() || !document.AreSelectedCutsDefined())
        return {};
    const CSharedPointerWContainer cut = document.GetSingleSelectedCut();
    if (cut.IsNull() || std::string_view(cut->GetCut()->GetClassName()) != className) return {};
    return cut;
}

void CMainFrame::OnGroup()
{
    if (!CanGroup()) return;
    CMirvexDoc& document = m_application.GetDocument();
    auto command = std::make_unique<UNDO::CGroupCutsCommand>(document, document.GetSelectedCuts());
    // The history owns the command once it ran; it keeps the new group.
    const UNDO::CGroupCutsCommand& grouping = *command;
    if (!document.GetCommandManager().DoCommand(std::move(command), true)) return;
    const CSharedPointerWContainer group = grouping.GetGroup();
    document.SelectCut(group, true, false);
    document.UpdateAllViews(EViewHint::Full, nullptr);
    // The user goes on with the new group in its editor.
    GetDesignView().OnTool(RIBBON_COMMAND::kEdit);
}

void CMainFrame::OnDissolve(std::string_view className)
{
    const CSharedPointerWContainer cut = GetDissolvable(className);
    if (cut.IsNull()) return;
    CMirvexDoc& document = m_application.GetDocument();
    document.ClearSelection(false);
    std::unique_ptr<UNDO::CCommand> command;
    if (className == CGroupCut::CLASS_NAME)
        command = std::make_unique<UNDO::CExplodeGroupCommand>(document, cut);
    else
        command = std::make_unique<UNDO::CUnCombineCutCommand>(document, cut);
    document.GetCommandManager().DoCommand(std::move(command), false);
    UpdateFromDocument();
}

void CMainFrame::UpdateRecentFileMenu()
{
    QMenu* recentFileMenu = m_ribbon->GetRecentFileMenu();
    recentFileMenu->clear();
    const std::vector<std::filesystem::path>& files = m_recentFiles.GetFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString::fromStdString(files[i].filename().string()));
        QAction* action = recentFileMenu->addAction(text);
        action->setToolTip(QString::fromStdString(files[i].string()));
        ConnectEntry(*action, [this, index = static_cast<int>(i)] { OnOpenRecentFile(index); });
    }
    recentFileMenu->setEnabled(!files.empty());
}

void CMainFrame::OnDocumentUpdate(EViewHint /*hint*/, const CCutArray* /*cuts*/)
{
    UpdateFromDocument();
}

bool CMainFrame::OnFileNew()
{
    return OpenDocument([this] { return m_docTemplate.OpenDocumentFile(std::nullopt); });
}

bool CMainFrame::OnFileOpen()
{
    std::filesystem::path path = m_application.GetDocument().GetPathName().parent_path();
    if (!AskPartFilePath(this, false, path)) return false;
    return OpenFile(path);
}

bool CMainFrame::OpenFile(const std::filesystem::path& path)
{
    return OpenDocument([this, &path] { return m_docTemplate.OpenDocumentFile(path); });
}

bool CMainFrame::OnOpenRecentFile(int index)
{
    const std::vector<std::filesystem::path>& files = m_recentFiles.GetFiles();
    if (index < 0 || index >= static_cast<int>(files.size())) return false;
    const std::filesystem::path path = files[static_cast<std::size_t>(index)];
    return OpenDocument([this, &path] { return m_docTemplate.OpenRecentFile(path); });
}

bool CMainFrame::OnFileSave()
{
    CMirvexDoc& document = m_application.GetDocument();
    if (!document.CanCloseSaveOrPrint()) return false;
    if (document.GetPathName().empty()) return OnFileSaveAs();
    const bool saved = document.OnSaveDocument(document.GetPathName());
    UpdateFromDocument();
    return saved;
}

bool CMainFrame::OnFileSaveAs()
{
    CMirvexDoc& document = m_application.GetDocument();
    if (!document.CanCloseSaveOrPrint()) return false;
    std::filesystem::path path = document.GetPathName();
    if (path.empty()) path = document.GetTitle() + PART_FILE::PART_EXTENSION;
    if (!AskPartFilePath(this, true, path)) return false;
    const bool saved = document.OnSaveDocument(path);
    if (saved) m_recentFiles.Add(path);
    UpdateFromDocument();
    return saved;
}

bool CMainFrame::OnFileClose()
{
    CMirvexDoc& document = m_application.GetDocument();
    if (!document.CanCloseSaveOrPrint()) return false;
    const bool closed = document.OnFileClose();
    if (closed) ForgetDocumentMessages();
    UpdateFromDocument();
    return closed;
}

void CMainFrame::ForgetDocumentMessages()
{
    // What the message pane says (where the tool path went), the last position of the pointer
    // and the report of a job still running speak of the document that went.
    m_messagePane->SetMessage({});
    SetPositionText(kNoPosition);
    if (m_toolPathJob != nullptr) m_toolPathDocumentGone = true;
}

void CMainFrame::OnApplicationLook(unsigned id)
{
    ApplyApplicationLook(id, m_application.GetSettings());
    CheckLook(id);
}

void CMainFrame::CheckLook(unsigned id)
{
    if (m_looks == nullptr) return;
    for (QAction* action : m_looks->actions())
        action->setChecked(action->data().toUInt() == id);
}

bool CMainFrame::CanMakeToolPath() const
{
    const CMirvexDoc& document = m_application.GetDocument();
    return m_toolPathJob == nullptr && document.CanCloseSaveOrPrint() && document.GetCutCount() > 0;
}

void CMainFrame::OnMakeToolPath()
{
    if (!CanMakeToolPath()) return;
    const CMirvexDoc& document = m_application.GetDocument();
    CToolPathOptions options;
    options.SetDefaults(m_application.GetMachineConfiguration());
    options.FileName = m_application.GetSettings().value(kToolPathFileKey).toString().toStdString();
    CToolPathCreationDlg dialog(options, !document.GetSelectedCuts().empty(), this);
    if (dialog.exec() != QDialog::Accepted) return;

    m_toolPathTarget = dialog.GetOptions().FileName;
    m_toolPathDocumentGone = false;
    m_messagePane->SetMessage({});
    std::optional<CToolPathJobInput> prepared =
        PrepareJobOrTell(this, document, dialog.GetOptions());
    if (!prepared) return;
    CToolPathJobInput input = std::move(*prepared);

    m_toolPathProgress = new QProgressDialog(UiString(UI_STRING::kProgress),
                                             UiString(UI_STRING::kAbort), 0, 100, this);
    m_toolPathProgress->setObjectName(QStringLiteral("toolPathProgress"));
    m_toolPathProgress->setWindowTitle(UiString(UI_STRING::kToolPath));
    m_toolPathProgress->setAutoReset(false);
    m_toolPathProgress->setAutoClose(false);
    m_toolPathProgress->setMinimumDuration(0);
    m_toolPathProgress->setValue(0);
    connect(m_toolPathProgress, &QProgressDialog::canceled, this, [this] {
        if (m_toolPathJob != nullptr) m_toolPathJob->Cancel();
    });
    m_toolPathProgress->show();

    // Both callbacks run on the worker; the queued calls bring them to this thread. The frame
    // joins the worker before it goes, and Qt drops calls queued for a destroyed frame.
    m_toolPathJob = std::make_unique<CToolPathJob>(
        std::move(input),
        [this, hook = m_toolPathHook](int progress) {
            if (hook) hook(progress);
            QMetaObject::invokeMethod(
                this, [this, progress] { OnToolPathProgress(progress); }, Qt::QueuedConnection);
        },
        [this](const CToolPathJobOutcome&) {
            QMetaObject::invokeMethod(
                this, [this] { OnToolPathFinished(); }, Qt::QueuedConnection);
        });
    UpdateFromDocument();
}

void CMainFrame::OnToolPathProgress(int progress)
{
    if (m_toolPathProgress != nullptr) m_toolPathProgress->setValue(progress);
}

void CMainFrame::OnToolPathFinished()
{
    if (m_toolPathJob == nullptr) return;
    const std::unique_ptr<CToolPathJob> job = std::move(m_toolPathJob);
    // The progress goes whatever follows; nothing else refers to it now.
    const std::unique_ptr<QProgressDialog> progress(std::exchange(m_toolPathProgress, nullptr));
    bool shown = false;
    try {
        if (m_toolPathEndHook) m_toolPathEndHook();
        if (progress != nullptr) progress->hide();
        UpdateFromDocument();
        // The outcome is read where the job keeps it: no copy. An out-of-memory one is put
        // into words here.
        ShowToolPathOutcome(job->Wait());
        shown = true;
    } catch (const std::bad_alloc&) {
        // Told once the handler has returned, as every shortage of the window is: what was
        // being built is freed by now.
    }
    if (!shown) TellToolPathEndUnshown(*job);
}

void CMainFrame::ShowToolPathOutcome(const CToolPathJobOutcome& outcome)
{
    if (!outcome.Cancelled && !outcome.Files.empty()) ReportToolPathWritten(outcome.Files);
    if (outcome.Cancelled || !outcome.Results.HasMessages()) return;
    ShowToolPathResults(this, outcome.Results);
}

void CMainFrame::TellToolPathEndUnshown(CToolPathJob& job)
{
    // The folder is named only where the job put a program in it: a job that ran out of memory
    // as a whole, was cancelled or failed wrote none.
    const bool programsWritten = job.HasWrittenPrograms();
    try {
        UpdateFromDocument();
        GetUserQuestionServices().ShowError(
            GetResourceString(OUT_OF_MEMORY_TEXT::kTitle),
            GetResourceString(programsWritten ? OUT_OF_MEMORY_TEXT::kJobEnd
                                              : OUT_OF_MEMORY_TEXT::kJobEndNoProgram),
            {}, {});
    } catch (const std::bad_alloc&) {
        // Without the memory even for the message, nobody can be told; the program goes on.
    }
}

void CMainFrame::ReportToolPathWritten(const std::vector<std::filesystem::path>& files)
{
    m_application.GetSettings().setValue(kToolPathFileKey, ToQString(m_toolPathTarget));
    if (m_toolPathDocumentGone) return;
    const QString text =
        files.size() == 1
            ? UiString(UI_STRING::kToolPathWritten)
                  .arg(QDir::toNativeSeparators(ToQString(files.front())))
            : UiString(UI_STRING::kToolPathFilesWritten)
                  .arg(files.size())
                  .arg(QDir::toNativeSeparators(ToQString(files.front().parent_path())));
    m_messagePane->SetMessage(text);
}

void CMainFrame::ShowLibraryProblems(const std::vector<CResultWMessages>& problems)
{
    if (problems.empty()) return;
    CErrorWarningsDlg dialog(this, UiString(UI_STRING::kLibraryProblems), false,
                             CErrorWarningsDlg::kShowOK, problems);
    dialog.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // The close passes the window's gate as a command does: a box's typed text is applied first,
    // so the question about unsaved changes asks about what the screen shows.
    bool closing = false;
    CCommandGate(*this).Run(
        [this, &closing] { closing = m_application.GetDocument().CanCloseFrame(); });
    if (!closing) {
        event->ignore();
        return;
    }
    // Only now that the close goes ahead does an open editor end, taking its categories along.
    GetDesignView().CloseEditor();
    event->accept();
}
