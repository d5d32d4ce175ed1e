// The help as a user reaches it: the Help button and its menu, F1 in the design view, in the
// ribbon and in a dialog, Shift+F1 on a ribbon element, the help window's contents and links, the
// page of an opened part's missing material and tool with what their choice changes, the bug
// tracker's page; the Instructor pane following the tools and the 3D view and coming back
// after its page hid it; the display rotation's drop-down; Export in the Import menu; the cursor
// position of a closed document. Web pages go to a stand-in for the desktop, so no test starts a
// browser.
#include "cuts/parts/basepart.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/base/productinfo.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/mainframe/contexthelp.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/panes/quickhelppane.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/taskdialog/taskdialogobserver.h"
#include "ui/taskdialog/xtaskdialog.h"
#include "windowtestsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QDockWidget>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QTabBar>
#include <QTextBrowser>
#include <QTimer>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The help window standing beside window (null: none shown).
CHelpWindow* HelpBeside(QWidget& window)
{
    auto* help = window.findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return help != nullptr && help->isVisible() ? help : nullptr;
}

QString PageName(const CHelpWindow& help)
{
    return QString::fromStdString(help.GetPage().filename().string());
}

// A stand-in for the desktop's URL handler: records what it is asked to open and answers as set.
struct CDesktop
{
    bool opens = true;
    QList<QUrl> asked;
    std::function<bool(const QUrl&)> Opener()
    {
        return [this](const QUrl& page) {
            asked.append(page);
            return opens;
        };
    }
};

// The bytes of every file under folder, by path.
std::map<fs::path, std::string> FilesUnder(const fs::path& folder)
{
    std::map<fs::path, std::string> files;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file()) files[entry.path()] = ReadBytes(entry.path());
    return files;
}

// What the owner of a task dialog hears of F1.
struct CHelpListener final : CTaskDialogObserver
{
    int helps = 0;
    void OnHelp() override { ++helps; }
};

}  // namespace

class CHelpTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The Help button's face opens the help on its start page; the contents list every page the
    // program ships, each by its own title, the topics in their reading order and the tool pages
    // after them by title; a link of a page opens the page it names.
    void helpButtonOpensTheContents()
    {
        CShownProgram program;
        QToolButton* help = program.Ribbon().GetHelpButton();
        QVERIFY(help->isEnabled());
        QTest::mouseClick(help, Qt::LeftButton, {}, QPoint(4, help->height() / 2));
        RunSentCommands();
        CHelpWindow* window = HelpBeside(program.frame);
        QVERIFY(window != nullptr);
        QCOMPARE(PageName(*window), QStringLiteral("overview.htm"));
        QCOMPARE(window->GetView()->documentTitle(), QStringLiteral("Mirvex Help"));

        const std::vector<CHelpTopic>& topics =
            program.frame.GetContextHelp().GetContents().GetTopics();
        QCOMPARE(window->GetContents()->count(), static_cast<int>(topics.size()));
        QVERIFY(topics.size() >= 13 + GetQuickHelpPages().size());
        for (const CHelpTopic& topic : topics) {
            QVERIFY2(fs::is_regular_file(topic.file), topic.file.c_str());
            QVERIFY2(!topic.title.endsWith(QStringLiteral(".htm")), topic.file.c_str());
        }
        QStringList shown;
        for (int row = 0; row < window->GetContents()->count(); ++row)
            shown.append(window->GetContents()->item(row)->text());
        const qsizetype topicCount = shown.size() - std::ssize(GetQuickHelpPages());
        QCOMPARE(shown.mid(0, 3), (QStringList{"Mirvex Help", "Files", "Setting Up the Part"}));
        const QStringList toolPages = shown.mid(topicCount);
        for (qsizetype row = 1; row < toolPages.size(); ++row)
            QVERIFY2(QString::localeAwareCompare(toolPages[row - 1], toolPages[row]) <= 0,
                     qPrintable(toolPages[row - 1] + QStringLiteral(" before ") + toolPages[row]));
        // A click in the contents shows that page; a link of the page leads on.
        const int zoom = window->GetContents()->row(
            window->GetContents()->findItems(QStringLiteral("Zoom"), Qt::MatchExactly).value(0));
        QVERIFY(zoom >= 0);
        ClickRow(*window->GetContents(), zoom);
        QCOMPARE(PageName(*window), QStringLiteral("zoom.htm"));
        window->ShowPage(topics.front().file);
        window->GetView()->setFocus();
        // The first link of the start page names the files page.
        QTest::keyClick(window->GetView(), Qt::Key_Tab);
        QTest::keyClick(window->GetView(), Qt::Key_Return);
        QCOMPARE(PageName(*window), QStringLiteral("files.htm"));
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(HelpBeside(program.frame) == nullptr);
    }

    // The Help button's menu reaches each entry: the Instructor toggle shows and hides the pane
    // and carries a check mark while it shows.
    void helpMenuEntriesAreReachable()
    {
        CShownProgram program;
        QToolButton& help = *program.Ribbon().GetHelpButton();
        QDockWidget* pane = program.frame.GetInstructorPane();
        QVERIFY(pane->isVisible());
        InDropDown(help, [](QMenu& menu) {
            for (QAction* entry : menu.actions())
                if (!entry->isSeparator()) QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
            ClickMenuEntry(menu, 32891);
        });
        QTRY_VERIFY(!pane->isVisible());
        InDropDown(help, [](QMenu& menu) {
            for (QAction* entry : menu.actions())
                if (entry->property("commandId").toInt() == 32891)
                    QVERIFY(entry->isCheckable() && !entry->isChecked());
            ClickMenuEntry(menu, 32891);
        });
        QTRY_VERIFY(pane->isVisible());
    }

    // F1 in the design view opens the page of what the user is doing: the Instructor's page,
    // the Zoom tool's while Zoom is on.
    void f1InTheDesignView()
    {
        CShownProgram program;
        program.Client()->setFocus();
        QTest::keyClick(program.Client(), Qt::Key_F1);
        CHelpWindow* window = HelpBeside(program.frame);
        QVERIFY(window != nullptr);
        QCOMPARE(PageName(*window), QStringLiteral("introduction.htm"));

        ClickCategory(program.Ribbon(), QStringLiteral("View"));
        ClickElement(program.Ribbon(), RIBBON_COMMAND::kZoom);
        program.Client()->setFocus();
        QTest::keyClick(program.Client(), Qt::Key_F1);
        QCOMPARE(HelpBeside(program.frame), window);
        QCOMPARE(PageName(*window), QStringLiteral("zoom.htm"));
    }

    // F1 on a ribbon element opens its command's page; Shift+F1 then a click on an element opens
    // its page without running the command; Escape leaves the help mode.
    void f1AndShiftF1OnTheRibbon()
    {
        CShownProgram program;
        CRibbonBar& ribbon = program.Ribbon();
        ClickCategory(ribbon, QStringLiteral("View"));
        QWidget* pan = VisibleWidget(ribbon, RIBBON_COMMAND::kPan);
        pan->setFocus();
        QTest::keyClick(pan, Qt::Key_F1);
        QCOMPARE(PageName(*HelpBeside(program.frame)), QStringLiteral("pan.htm"));

        CContextHelp& help = program.frame.GetContextHelp();
        program.Client()->setFocus();
        QTest::keyClick(program.Client(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(help.IsInHelpMode());
        QCOMPARE(QApplication::overrideCursor()->shape(), Qt::WhatsThisCursor);
        ClickElement(ribbon, RIBBON_COMMAND::kZoom);
        QVERIFY(!help.IsInHelpMode());
        QVERIFY(QApplication::overrideCursor() == nullptr);
        QCOMPARE(PageName(*HelpBeside(program.frame)), QStringLiteral("zoom.htm"));
        QCOMPARE(program.View().GetCurrentTool(), RIBBON_COMMAND::kSelect);

        QTest::keyClick(program.Client(), Qt::Key_F1, Qt::ShiftModifier);
        QVERIFY(help.IsInHelpMode());
        QTest::keyClick(program.Client(), Qt::Key_Escape);
        QVERIFY(!help.IsInHelpMode());
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    // F1 in a dialog opens the dialog's page beside the dialog, where the user can reach it while
    // the dialog is open; in a question box the owner hears it and the page is that of the window
    // it asks over.
    void f1InADialog()
    {
        CShownProgram program;
        QString page;
        CDialogScript script;
        script.Then([&](QWidget* dialog) {
            QTest::keyClick(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog,
                            Qt::Key_F1);
            // Beside the dialog, as its child: the dialog's modality does not shut it out.
            if (CHelpWindow* help = HelpBeside(*dialog)) {
                page = PageName(*help);
                help->close();
            }
            qobject_cast<QDialog*>(dialog)->reject();
        });
        ClickCategory(program.Ribbon(), QStringLiteral("View"));
        ClickElement(program.Ribbon(), 32860);  // the layers' Settings
        QCOMPARE(page, QStringLiteral("layers.htm"));
        QVERIFY(HelpBeside(program.frame) == nullptr);
        QVERIFY(script.Unexpected().isEmpty());

        CHelpListener listener;
        TASK_DIALOG::CTaskDialogConfig config;
        config.content = "A question.";
        config.commonButtons = TASK_DIALOG::OkButton;
        CXTaskDialog question(config, &program.frame, &listener);
        question.show();
        QVERIFY(QTest::qWaitForWindowExposed(&question));
        QTest::keyClick(question.FindButton(TASK_DIALOG::IDOK), Qt::Key_F1);
        QCOMPARE(listener.helps, 1);
        QVERIFY(HelpBeside(question) != nullptr);
        QCOMPARE(PageName(*HelpBeside(question)), QStringLiteral("introduction.htm"));
    }

    // A part whose material and default tool the libraries no longer hold, opened with Ctrl+O:
    // F1 in each question opens the page that says why an entry goes missing and what the choice
    // changes. As that page says, the choice holds in the open part only: the libraries and their
    // files stay as they were, and the part's file keeps the old entries until the part is saved.
    void missingEntriesAreReplacedInThePartOnly()
    {
        CShownProgram program;
        const std::string text = FixtureTextWithMissingEntries();
        const fs::path part = program.folder.Write("missing.MirvexPart", text);
        const std::map<fs::path, std::string> libraries = FilesUnder(program.folder / "data");
        std::vector<CMaterial::CMaterialDescription> materials;
        program.app.GetMaterials().GetDescriptions(materials, true, false);
        QStringList pages;
        QStringList chosen;
        const auto answer = [&](QWidget* dialog) {
            QTest::keyClick(dialog->focusWidget() != nullptr ? dialog->focusWidget() : dialog,
                            Qt::Key_F1);
            pages.append(PageName(*HelpBeside(*dialog)));
            HelpBeside(*dialog)->close();
            auto* choices = dialog->findChild<QListWidget*>(QStringLiteral("choices"));
            ClickRow(*choices, 0);
            chosen.append(choices->item(0)->text());
            ClickButton(*dialog, QStringLiteral("OK"));
        };
        CDialogScript script;
        script.ChooseFile(ToQString(part)).Then(answer).Then(answer);
        program.PressShortcut(RIBBON_COMMAND::kFileOpen);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles().mid(1), (QStringList{"Material Missing", "Tool Missing"}));
        QCOMPARE(pages, (QStringList{"missing.htm", "missing.htm"}));
        QVERIFY(script.Unexpected().isEmpty());

        const CBasePart& opened = *program.Document().GetPart();
        QVERIFY(!opened.IsMaterialMissing() && !opened.IsDefaultToolMissing());
        // The entries picked, the first of each list.
        std::vector<CMaterial::CMaterialDescription> offered;
        program.app.GetMaterials().GetDescriptions(offered, false, true);
        QVERIFY(!offered.empty());
        QCOMPARE(opened.GetMaterial(), offered.front().id);
        std::vector<std::string> tools;
        std::vector<std::string> toolIDs;
        program.app.GetToolLibrary().GetToolsForMaterial(opened.GetMaterial(), tools, toolIDs);
        QVERIFY(!toolIDs.empty());
        QCOMPARE(opened.GetDefaultToolID(), toolIDs.front());
        QCOMPARE(chosen, (QStringList{QString::fromStdString(offered.front().name),
                                      QString::fromStdString(tools.front())}));
        std::vector<CMaterial::CMaterialDescription> after;
        program.app.GetMaterials().GetDescriptions(after, true, false);
        QCOMPARE(after.size(), materials.size());
        for (std::size_t i = 0; i < after.size(); ++i)
            QCOMPARE(after[i].id, materials[i].id);
        QVERIFY(FilesUnder(program.folder / "data") == libraries);
        QVERIFY(ReadBytes(part) == text);

        program.PressShortcut(RIBBON_COMMAND::kFileSave);
        const std::string saved = ReadBytes(part);
        QVERIFY(saved.find("<Material>" + std::to_string(opened.GetMaterial()) + "</Material>") !=
                std::string::npos);
        QVERIFY(saved.find("<DefaultToolID>" + opened.GetDefaultToolID() + "</DefaultToolID>") !=
                std::string::npos);
        QVERIFY(FilesUnder(program.folder / "data") == libraries);
    }

    // Submit Bug to Website, from the application menu's Maintenance: the version to quote, then
    // the bug tracker's page in the browser; when nothing opens it, the user is told and given
    // its address.
    void submitBugToWebsite()
    {
        for (const bool opens : {true, false}) {
            CShownProgram program;
            CDesktop desktop;
            desktop.opens = opens;
            program.frame.SetUrlOpener(desktop.Opener());
            QString notice;
            QString problem;
            CDialogScript script;
            script.Then([&](QWidget* dialog) {
                notice = dialog->findChild<QLabel*>(QStringLiteral("content"))->text();
                QVERIFY(desktop.asked.isEmpty());
                qobject_cast<CXTaskDialog*>(dialog)->FindButton(TASK_DIALOG::IDOK)->click();
            });
            if (!opens)
                script.Then([&](QWidget* dialog) {
                    problem = dialog->findChild<QLabel*>(QStringLiteral("content"))->text();
                    qobject_cast<CXTaskDialog*>(dialog)->FindButton(TASK_DIALOG::IDOK)->click();
                });
            QToolButton* file = program.Ribbon().GetApplicationButton();
            QTest::mouseClick(file, Qt::LeftButton);
            QMenu* menu = program.Ribbon().GetApplicationMenu();
            QTRY_VERIFY(menu->isVisible());
            QMenu* maintenance = nullptr;
            for (QAction* entry : menu->actions())
                if (entry->property("commandId").toInt() == 33058) {
                    menu->setActiveAction(entry);
                    QTest::keyClick(menu, Qt::Key_Right);
                    maintenance = entry->menu();
                }
            QVERIFY(maintenance != nullptr && maintenance->isVisible());
            ClickMenuEntry(*maintenance, 33059);
            RunSentCommands();
            QTRY_VERIFY(script.IsDone());
            QVERIFY(notice.startsWith(QStringLiteral("Hit OK and you will go to the website.")));
            QVERIFY(notice.endsWith(GetProductVersion()));
            QCOMPARE(desktop.asked.size(), 1);
            const QUrl page = desktop.asked.front();
            QCOMPARE(page.scheme(), QStringLiteral("https"));
            QCOMPARE(page.host(), QStringLiteral("www.ostrand.example"));
            if (!opens) QVERIFY2(problem.contains(page.toString()), qPrintable(problem));
            QVERIFY(script.Unexpected().isEmpty());
        }
    }

    // The Instructor pane follows what the user does: the Zoom tool, a shape tool, the holding
    // tabs' editor, the 3D view and back; after "Hide these instructions" the View tab's
    // Instructor box brings it back.
    void instructorFollowsTheTools()
    {
        CShownProgram program;
        CQuickHelpPane& pane = *program.frame.GetInstructorPane();
        CRibbonBar& ribbon = program.Ribbon();
        const auto page = [&pane] {
            return QString::fromStdString(
                pane.GetPagePath(pane.GetCurrentPage()).filename().string());
        };
        QCOMPARE(page(), QStringLiteral("introduction.htm"));
        ClickCategory(ribbon, QStringLiteral("View"));
        ClickElement(ribbon, RIBBON_COMMAND::kZoom);
        QCOMPARE(page(), QStringLiteral("zoom.htm"));
        ClickCategory(ribbon, QStringLiteral("Edit"));
        ClickElement(ribbon, RIBBON_COMMAND::kSelect);
        QCOMPARE(page(), QStringLiteral("select.htm"));

        // The rectangle of the Shapes gallery.
        program.ChooseShape(0);
        QCOMPARE(page(), QStringLiteral("rectangle_cut.htm"));
        program.View().CloseEditor();
        QCOMPARE(page(), QStringLiteral("select.htm"));

        // The holding tabs of a selected rectangle.
        program.Document().SelectCut(FirstCut(program.Document(), "CRectangleCut"), true, true);
        program.frame.UpdateFromDocument();
        ClickCategory(ribbon, QStringLiteral("ToolPath"));
        ClickElement(ribbon, RIBBON_COMMAND::kConfigureTabs);
        QCOMPARE(page(), QStringLiteral("toolpath_tabs.htm"));
        program.View().CloseEditor();

        CTabbedView& tabs = *program.frame.GetTabbedView();
        const QString before = page();
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(CTabbedView::k3DViewTab).center());
        QCOMPARE(page(), QStringLiteral("rotate_3d.htm"));
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(CTabbedView::kDesignTab).center());
        QCOMPARE(page(), before);

        // Hidden by its own link, back from the View tab.
        pane.ShowPage(365);
        pane.GetView()->setFocus();
        QTest::keyClick(pane.GetView(), Qt::Key_Tab);
        QTest::keyClick(pane.GetView(), Qt::Key_Return);
        QTRY_VERIFY(!pane.isVisible());
        ClickCategory(ribbon, QStringLiteral("View"));
        auto* instructor = qobject_cast<QAbstractButton*>(VisibleWidget(ribbon, 32891));
        QVERIFY(instructor != nullptr && !instructor->isChecked());
        ClickIndicator(instructor);
        RunSentCommands();
        QVERIFY(pane.isVisible());
        QVERIFY(instructor->isChecked());
    }

    // The View tab's Rotate drop-down opens with a part and turns the display from its entries;
    // each turn fits the part into the view again, so that all of it stays in sight.
    void displayRotationFromItsDropDown()
    {
        CShownProgram program;
        ClickCategory(program.Ribbon(), QStringLiteral("View"));
        QToolButton* rotate = VisibleElement(program.Ribbon(), 32906);
        QVERIFY(rotate != nullptr && rotate->isEnabled());
        CDesignView& view = program.View();
        const CBasePart& part = *program.Document().GetPart();
        const QSize client = view.viewport()->size();
        // The view is wider than the part is high, so the turned part would not fit its first
        // scale.
        QVERIFY(client.height() - 20 < part.GetWidth() * view.GetBaseScale());
        InDropDown(*rotate, [](QMenu& menu) { ClickMenuEntry(menu, 32908); });
        QCOMPARE(view.GetDisplayRotation(), EDisplayRotation::Clockwise90);
        QCOMPARE(view.GetBaseScale(), view.ComputeBaseScale(client.width(), client.height()));
        for (const double x : {-0.5, 0.5})
            for (const double y : {-0.5, 0.5}) {
                const QPoint corner =
                    view.ModelToScreen(CDPoint2D(x * part.GetWidth(), y * part.GetHeight()), false);
                QVERIFY2(QRect(QPoint(0, 0), client).adjusted(9, 9, -9, -9).contains(corner),
                         qPrintable(QStringLiteral("%1, %2").arg(corner.x()).arg(corner.y())));
            }
        InDropDown(*rotate, [](QMenu& menu) {
            for (QAction* entry : menu.actions())
                if (entry->property("commandId").toInt() == 32908) QVERIFY(entry->isChecked());
            ClickMenuEntry(menu, 32910);
        });
        QCOMPARE(program.View().GetDisplayRotation(), EDisplayRotation::Normal);
    }

    // The Import drop-down of the application menu offers Export (with a cut selected) and
    // Export AI (with a part).
    void exportIsInTheImportMenu()
    {
        CShownProgram program;
        program.Document().SelectCut(FirstCut(program.Document(), "CCircleCut"), true, true);
        QMenu* import = nullptr;
        program.OpenImportMenu(import);
        QVERIFY(import != nullptr);
        QStringList entries;
        for (const QAction* entry : import->actions())
            if (!entry->isSeparator()) {
                entries.append(entry->text());
                if (entry->text().startsWith(QStringLiteral("Export")))
                    QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
            }
        QCOMPARE(entries, (QStringList{"Import", "Import Into", "Export", "Export AI"}));
        program.Ribbon().GetApplicationMenu()->close();
    }

    // The position pane forgets the document that was closed.
    void positionPaneForgetsTheClosedDocument()
    {
        CShownProgram program;
        QTest::mouseMove(program.Client(), QPoint(100, 100));
        QVERIFY(program.frame.GetPositionPane()->text() != QStringLiteral("0, 0"));
        ClickCategory(program.Ribbon(), QStringLiteral("Edit"));
        program.PressShortcut(RIBBON_COMMAND::kFileClose);
        QCOMPARE(program.frame.GetPositionPane()->text(), QStringLiteral("0, 0"));
    }
};

QTEST_MAIN(CHelpTest)
#include "test_help.moc"
