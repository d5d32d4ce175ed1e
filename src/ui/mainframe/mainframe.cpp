#include "ui/mainframe/mainframe.h"

#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "ui/app/mirvexapp.h"
#include "ui/app/recentfilelist.h"
#include "ui/app/uistrings.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/mainframe/applicationlook.h"
#include "ui/views/tabbedview.h"

#include <QActionGroup>
#include <QApplication>
#include <QCloseEvent>
#include <QDockWidget>
#include <QFontDatabase>
#include <QLabel>
#include <QMenuBar>
#include <QStatusBar>

namespace {

// The window's first size, in pixels.
constexpr int kInitialWidth = 1200;
constexpr int kInitialHeight = 800;
// The docking panes' first width, in pixels.
constexpr int kPaneWidth = 200;

QLabel* MakeEmptyState(const QString& text)
{
    auto* label = new QLabel(text);
    label->setAlignment(Qt::AlignCenter);
    label->setWordWrap(true);
    label->setMargin(10);
    return label;
}

}  // namespace

CMainFrame::CMainFrame(CMirvexApp& application, CDocTemplateWPart& docTemplate,
                       CRecentFileList& recentFiles, QWidget* parent)
    : QMainWindow(parent),
      m_application(application),
      m_docTemplate(docTemplate),
      m_recentFiles(recentFiles)
{
    setObjectName(QStringLiteral("mainFrame"));
    resize(kInitialWidth, kInitialHeight);
    OnApplicationLook(ReadApplicationLook(m_application.GetSettings()));
    m_tabbedView = new CTabbedView(m_application.GetDocument(), this);
    setCentralWidget(m_tabbedView);
    CreateMenus();
    CreateStatusBar();
    CreateDockingWindows();
    m_application.GetDocument().AddObserver(this);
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
    m_fontListThread.request_stop();
    m_fontListThread.join();
    m_application.GetDocument().RemoveObserver(this);
}

void CMainFrame::CreateMenus()
{
    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(QStringLiteral("&New"), QKeySequence::New, this, &CMainFrame::OnFileNew)
        ->setObjectName(QStringLiteral("fileNew"));
    file->addAction(QStringLiteral("&Open..."), QKeySequence::Open, this, &CMainFrame::OnFileOpen)
        ->setObjectName(QStringLiteral("fileOpen"));
    m_saveAction =
        file->addAction(QStringLiteral("&Save"), QKeySequence::Save, this, &CMainFrame::OnFileSave);
    m_saveAction->setObjectName(QStringLiteral("fileSave"));
    m_saveAsAction = file->addAction(QStringLiteral("Save &As..."), QKeySequence::SaveAs, this,
                                     &CMainFrame::OnFileSaveAs);
    m_saveAsAction->setObjectName(QStringLiteral("fileSaveAs"));
    m_closeAction = file->addAction(QStringLiteral("&Close"), QKeySequence::Close, this,
                                    &CMainFrame::OnFileClose);
    m_closeAction->setObjectName(QStringLiteral("fileClose"));
    file->addSeparator();
    m_recentFileMenu = file->addMenu(QStringLiteral("Recent &Files"));
    m_recentFileMenu->setObjectName(QStringLiteral("recentFiles"));
    file->addSeparator();
    file->addAction(QStringLiteral("E&xit"), QKeySequence::Quit, this, &QWidget::close);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    m_undoAction = edit->addAction(QStringLiteral("&Undo"), QKeySequence::Undo, this, [this] {
        m_application.GetDocument().UndoRedo(true, 1);
        UpdateFromDocument();
    });
    m_undoAction->setObjectName(QStringLiteral("editUndo"));
    m_redoAction = edit->addAction(QStringLiteral("&Redo"), QKeySequence::Redo, this, [this] {
        m_application.GetDocument().UndoRedo(false, 1);
        UpdateFromDocument();
    });
    m_redoAction->setObjectName(QStringLiteral("editRedo"));

    m_viewMenu = menuBar()->addMenu(QStringLiteral("&View"));
    // A stored id the program does not know checks no look.
    m_looks = new QActionGroup(this);
    m_looks->setExclusionPolicy(QActionGroup::ExclusionPolicy::ExclusiveOptional);
    QMenu* style = m_viewMenu->addMenu(QStringLiteral("&Style"));
    const unsigned current = ReadApplicationLook(m_application.GetSettings());
    for (const CApplicationLook& look : GetApplicationLooks()) {
        QAction* action = style->addAction(QString::fromLatin1(look.name));
        action->setCheckable(true);
        action->setChecked(look.id == current);
        action->setEnabled(look.offered);
        action->setData(look.id);
        m_looks->addAction(action);
        connect(action, &QAction::triggered, this, [this, id = look.id] { OnApplicationLook(id); });
    }
}

void CMainFrame::CreateStatusBar()
{
    m_messagePane = new QLabel;
    m_messagePane->setObjectName(QStringLiteral("messagePane"));
    statusBar()->addWidget(m_messagePane, 1);

    m_positionPane = new QLabel(QStringLiteral("0, 0"));
    m_positionPane->setObjectName(QStringLiteral("positionPane"));
    // Wide enough for the widest position the design view shows.
    const QString widest = UiString(UI_STRING::kPositionFormat)
                               .replace(QStringLiteral("%.2f"), QStringLiteral("10000.00"));
    m_positionPane->setMinimumWidth(m_positionPane->fontMetrics().horizontalAdvance(widest) + 8);
    statusBar()->addPermanentWidget(m_positionPane);
}

void CMainFrame::CreateDockingWindows()
{
    m_instructorPane = new QDockWidget(UiString(UI_STRING::kInstructorPane), this);
    m_instructorPane->setObjectName(QStringLiteral("instructorPane"));
    m_instructorPane->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_instructorPane->setWidget(MakeEmptyState(QStringLiteral("No help page is shown.")));
    addDockWidget(Qt::RightDockWidgetArea, m_instructorPane);

    m_cutListPane = new QDockWidget(UiString(UI_STRING::kCutListPane), this);
    m_cutListPane->setObjectName(QStringLiteral("cutListPane"));
    m_cutListPane->setAllowedAreas(Qt::LeftDockWidgetArea | Qt::RightDockWidgetArea);
    m_cutListPane->setWidget(MakeEmptyState(QStringLiteral("The cut list is not shown.")));
    addDockWidget(Qt::LeftDockWidgetArea, m_cutListPane);
    resizeDocks({m_instructorPane, m_cutListPane}, {kPaneWidth, kPaneWidth}, Qt::Horizontal);

    m_viewMenu->addSeparator();
    m_viewMenu->addAction(m_instructorPane->toggleViewAction());
    m_viewMenu->addAction(m_cutListPane->toggleViewAction());
}

void CMainFrame::SetPositionText(const QString& text)
{
    m_positionPane->setText(text);
    m_positionPane->repaint();
}

void CMainFrame::UpdateFromDocument()
{
    const CMirvexDoc& document = m_application.GetDocument();
    setWindowTitle(QString::fromStdString(document.GetTitle()) + QStringLiteral(" - ") +
                   QCoreApplication::applicationName());
    const bool hasPart = document.CanCloseSaveOrPrint();
    m_saveAction->setEnabled(hasPart);
    m_saveAsAction->setEnabled(hasPart);
    m_closeAction->setEnabled(hasPart);
    m_undoAction->setEnabled(document.CanUndo());
    m_redoAction->setEnabled(document.CanRedo());
    UpdateRecentFileMenu();
}

void CMainFrame::UpdateRecentFileMenu()
{
    m_recentFileMenu->clear();
    const std::vector<std::filesystem::path>& files = m_recentFiles.GetFiles();
    for (std::size_t i = 0; i < files.size(); ++i) {
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(
            QString::fromStdString(files[i].filename().string()));
        QAction* action = m_recentFileMenu->addAction(text);
        action->setToolTip(QString::fromStdString(files[i].string()));
        connect(action, &QAction::triggered, this,
                [this, index = static_cast<int>(i)] { OnOpenRecentFile(index); });
    }
    m_recentFileMenu->setEnabled(!files.empty());
}

void CMainFrame::OnDocumentUpdate(EViewHint /*hint*/, const CCutArray* /*cuts*/)
{
    UpdateFromDocument();
}

bool CMainFrame::OnFileNew()
{
    const bool done =
        m_docTemplate.OpenDocumentFile(std::nullopt) == CDocTemplateWPart::EOutcome::Done;
    UpdateFromDocument();
    return done;
}

bool CMainFrame::OnFileOpen()
{
    std::filesystem::path path = m_application.GetDocument().GetPathName().parent_path();
    if (!AskPartFilePath(this, false, path)) return false;
    return OpenFile(path);
}

bool CMainFrame::OpenFile(const std::filesystem::path& path)
{
    const bool done = m_docTemplate.OpenDocumentFile(path) == CDocTemplateWPart::EOutcome::Done;
    UpdateFromDocument();
    return done;
}

bool CMainFrame::OnOpenRecentFile(int index)
{
    const std::vector<std::filesystem::path>& files = m_recentFiles.GetFiles();
    if (index < 0 || index >= static_cast<int>(files.size())) return false;
    const std::filesystem::path path = files[static_cast<std::size_t>(index)];
    const bool done = m_docTemplate.OpenRecentFile(path) == CDocTemplateWPart::EOutcome::Done;
    UpdateFromDocument();
    return done;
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
    UpdateFromDocument();
    return closed;
}

void CMainFrame::OnApplicationLook(unsigned id)
{
    ApplyApplicationLook(id, m_application.GetSettings());
    if (m_looks == nullptr) return;
    for (QAction* action : m_looks->actions())
        action->setChecked(action->data().toUInt() == id);
}

void CMainFrame::ShowLibraryProblems(const std::vector<CResultWMessages>& problems)
{
    if (problems.empty()) return;
    CErrorWarningsDlg dialog(this, QStringLiteral("Library Problems"), false,
                             CErrorWarningsDlg::kShowOK, problems);
    dialog.exec();
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    if (!m_application.GetDocument().CanCloseFrame()) {
        event->ignore();
        return;
    }
    event->accept();
}
