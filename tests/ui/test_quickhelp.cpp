// The "Instructor" pane and its help pages: every page the program can ask for is installed and
// shows (a walk over the page table and the cut kinds' help pages); a page is loaded once per
// request, a missing page shows the built-in "Missing File" page; the page's "CloseQuickHelp"
// link hides the pane in the main window; requests posted from inside the window reach the pane;
// the view keeps the browser's keys and links to itself.
#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "programfixture.h"
#include "support/tempfolder.h"
#include "ui/base/productinfo.h"
#include "ui/base/uistrings.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/panes/paneframe.h"
#include "ui/panes/quickhelppane.h"

#include <QDesktopServices>
#include <QShortcut>
#include <QTextBlock>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>

namespace fs = std::filesystem;

namespace {

const QString kMissingTitle = QStringLiteral("Missing File");

// Catches the links the program hands to the desktop.
class CUrlCatcher final : public QObject
{
    Q_OBJECT

  public:
    explicit CUrlCatcher(const QStringList& schemes) : m_schemes(schemes)
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    CUrlCatcher(const CUrlCatcher&) = delete;
    CUrlCatcher& operator=(const CUrlCatcher&) = delete;
    ~CUrlCatcher() override
    {
        for (const QString& scheme : m_schemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

  public slots:
    void Open(const QUrl& url) { opened.append(url); }

  private:
    QStringList m_schemes;
};

// A copy of the installed help pages that a test may change.
struct CPageCopy
{
    CPageCopy()
    {
        fs::copy(GetInstalledFolder() / "QuickHelp", folder / "QuickHelp",
                 fs::copy_options::recursive);
    }
    CTempFolder folder;
};

// Clicks the link whose text is text in view.
void ClickLink(QTextBrowser& view, const QString& text)
{
    const QTextCursor found = view.document()->find(text);
    QVERIFY2(!found.isNull(), qPrintable(text));
    QTextCursor middle(view.document());
    middle.setPosition((found.selectionStart() + found.selectionEnd()) / 2);
    view.setTextCursor(middle);
    view.ensureCursorVisible();
    const QPoint at = view.cursorRect(middle).center();
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, at);
}

}  // namespace

class QuickHelpTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Every page of the table is installed and shows as itself, with a link that hides the pane;
    // every cut kind's help page is in the table.
    void everyContextHasItsPage()
    {
        CQuickHelpPane pane(GetInstalledFolder());
        for (const unsigned page : GetQuickHelpPages()) {
            const QString name = UiString(page);
            QVERIFY2(name.endsWith(QStringLiteral(".htm")), qPrintable(QString::number(page)));
            QVERIFY2(fs::is_regular_file(pane.GetPagePath(page)), qPrintable(name));
            pane.ShowPage(page);
            const QString title = pane.GetView()->documentTitle();
            QVERIFY2(!title.isEmpty() && title != kMissingTitle, qPrintable(name));
            QVERIFY2(pane.GetView()->toHtml().contains(QStringLiteral("#CloseQuickHelp")),
                     qPrintable(name));
        }
        const int cutPages[] = {CCircleCut::HELP_TOPIC_ID,
                                CEllipseCut::HELP_TOPIC,
                                COvalCut::HELP_TOPIC,
                                CParallelLineCut::HELP_TOPIC,
                                CRectangleCut::HELP_TOPIC_ID,
                                CRegularPolygonCut::HELP_TOPIC_ID,
                                CRoundedRectangleCut::HELP_TOPIC_ID};
        const auto pages = GetQuickHelpPages();
        for (const int page : cutPages)
            QVERIFY2(std::find(pages.begin(), pages.end(), static_cast<unsigned>(page)) !=
                         pages.end(),
                     qPrintable(QString::number(page)));
    }

    // The pane opens on the introduction; a request for the page shown is ignored, another page
    // is loaded every time; the view sits one pixel inside the pane's frame.
    void loadsEachRequestOnce()
    {
        CQuickHelpPane pane(GetInstalledFolder());
        QCOMPARE(pane.GetCurrentPage(), 365u);
        QVERIFY(
            pane.GetView()->source().toLocalFile().endsWith(QStringLiteral("introduction.htm")));
        QSignalSpy loads(pane.GetView(), &QTextBrowser::sourceChanged);
        pane.ShowPage(362);
        pane.ShowPage(362);
        QCOMPARE(loads.size(), 1);
        pane.ShowPage(380);
        pane.ShowPage(362);
        QCOMPARE(loads.size(), 3);
        QVERIFY(pane.GetView()->source().toLocalFile().endsWith(QStringLiteral("circle_cut.htm")));

        pane.resize(300, 400);
        pane.show();
        QVERIFY(QTest::qWaitForWindowExposed(&pane));
        const auto* frame = qobject_cast<CPaneFrame*>(pane.widget());
        QVERIFY(frame != nullptr);
        QCOMPARE(frame->GetChild()->geometry(), frame->rect().adjusted(1, 1, -1, -1));
    }

    // A missing page shows the built-in page; the same request after the file came back changes
    // nothing until another page was shown in between.
    void missingPage()
    {
        CPageCopy copy;
        fs::rename(copy.folder / "QuickHelp" / "zoom.htm", copy.folder / "zoom.htm");
        CQuickHelpPane pane(copy.folder.Path());
        pane.ShowPage(388);
        QCOMPARE(pane.GetView()->documentTitle(), kMissingTitle);
        QVERIFY(pane.GetView()->toPlainText().contains(QStringLiteral(
            "A file appears to be missing that is used in displaying dynamic help.")));
        fs::rename(copy.folder / "zoom.htm", copy.folder / "QuickHelp" / "zoom.htm");
        pane.ShowPage(388);
        QCOMPARE(pane.GetView()->documentTitle(), kMissingTitle);
        pane.ShowPage(372);
        pane.ShowPage(388);
        QCOMPARE(pane.GetView()->documentTitle(), QStringLiteral("Zoom"));
    }

    // Links: the "CloseQuickHelp" link hides the pane in the main window and the Instructor
    // command brings it back; an https link goes to the desktop; any other link leads nowhere.
    void links()
    {
        CProgram program;
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        CQuickHelpPane* pane = program.frame.GetInstructorPane();
        QVERIFY(pane->isVisible());
        QAction* instructor = program.Command(32891);
        QVERIFY(instructor->isChecked());
        QSignalSpy toggled(pane, &CQuickHelpPane::ToggleRequested);
        ClickLink(*pane->GetView(), QStringLiteral("Hide these instructions"));
        QVERIFY(toggled.wait());
        QVERIFY(!pane->isVisible());
        QVERIFY(!instructor->isChecked());
        instructor->trigger();
        QVERIFY(pane->isVisible());

        CUrlCatcher catcher(
            {QStringLiteral("https"), QStringLiteral("http"), QStringLiteral("file")});
        CQuickHelpView view;
        view.resize(400, 300);
        view.setHtml(QStringLiteral("<p><a href=\"https://example.org/a\">secure</a></p>"
                                    "<p><a href=\"http://example.org/b\">plain</a></p>"
                                    "<p><a href=\"file:///etc/passwd\">local</a></p>"));
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const QString before = view.toHtml();
        ClickLink(view, QStringLiteral("plain"));
        ClickLink(view, QStringLiteral("local"));
        QVERIFY(catcher.opened.isEmpty());
        QCOMPARE(view.toHtml(), before);
        ClickLink(view, QStringLiteral("secure"));
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/a"))});
    }

    // A request from the design view (an editor's or a tool's) shows its page in the pane.
    void requestsReachThePane()
    {
        CProgram program;
        program.frame.GetTabbedView()->GetDesignView()->RequestHelpTopic(362);
        program.frame.GetTabbedView()->GetDesignView()->RequestHelpTopic(388);
        QCOMPARE(program.frame.GetInstructorPane()->GetCurrentPage(), 388u);
        QVERIFY(program.frame.GetInstructorPane()->GetView()->source().toLocalFile().endsWith(
            QStringLiteral("zoom.htm")));
    }

    // While the view has the focus, the function keys, Escape and the browser's own shortcuts are
    // kept from the window; other keys pass.
    void keysStayInTheView_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("swallowed");
        QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << true;
        QTest::newRow("F5") << int(Qt::Key_F5) << int(Qt::NoModifier) << true;
        QTest::newRow("F12") << int(Qt::Key_F12) << int(Qt::NoModifier) << true;
        QTest::newRow("Escape") << int(Qt::Key_Escape) << int(Qt::NoModifier) << true;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+N") << int(Qt::Key_N) << int(Qt::ControlModifier) << true;
        QTest::newRow("Ctrl+D") << int(Qt::Key_D) << int(Qt::ControlModifier) << true;
        QTest::newRow("Alt+Left") << int(Qt::Key_Left) << int(Qt::AltModifier) << true;
        QTest::newRow("Alt+Right") << int(Qt::Key_Right) << int(Qt::AltModifier) << true;
        QTest::newRow("Ctrl+S") << int(Qt::Key_S) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Up") << int(Qt::Key_Up) << int(Qt::AltModifier) << false;
    }
    void keysStayInTheView()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, swallowed);
        QWidget window;
        auto* view = new CQuickHelpView(&window);
        const QKeySequence sequence(key | modifiers);
        auto* shortcut = new QShortcut(sequence, &window);
        QSignalSpy fired(shortcut, &QShortcut::activated);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        view->setFocus();
        QTest::keyClick(view, static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
        QCOMPARE(fired.size(), swallowed ? 0 : 1);
    }
};

QTEST_MAIN(QuickHelpTest)
#include "test_quickhelp.moc"
