// The help dialogs and their links: the link control (keys, the default click, sizing), the about
// box, the bug report (its text, the clipboard copy and the mail link, which must carry the
// user's words unchanged), the update check (reachable and unreachable, said plainly) and the tip
// of the day (its settings, the tips in turn, its size). Links are caught where the desktop
// would open them, so no test starts a browser or a mail program.
#include "support/tempfolder.h"
#include "ui/base/dhtmlviewspec.h"
#include "ui/base/productinfo.h"
#include "ui/dialogs/aboutdlg.h"
#include "ui/dialogs/bugreportdlg.h"
#include "ui/dialogs/checkupdatesdlg.h"
#include "ui/dialogs/hyperlink.h"
#include "ui/dialogs/tipdlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDesktopServices>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTcpServer>
#include <QUrlQuery>
#include <QtTest>

namespace fs = std::filesystem;

namespace {

// Catches the links the program hands to the desktop.
class CUrlCatcher final : public QObject
{
    Q_OBJECT

  public:
    CUrlCatcher()
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::setUrlHandler(scheme, this, "Open");
    }
    CUrlCatcher(const CUrlCatcher&) = delete;
    CUrlCatcher& operator=(const CUrlCatcher&) = delete;
    ~CUrlCatcher() override
    {
        for (const QString& scheme : kSchemes)
            QDesktopServices::unsetUrlHandler(scheme);
    }
    QList<QUrl> opened;

  public slots:
    void Open(const QUrl& url) { opened.append(url); }

  private:
    inline static const QStringList kSchemes = {QStringLiteral("https"), QStringLiteral("http"),
                                                QStringLiteral("mailto")};
};

const QString kCRLF = QStringLiteral("\r\n");

// A folder of tip pages 000 to 002, each titled with its number.
struct CTipFolder
{
    CTipFolder()
    {
        for (int n = 0; n < 3; ++n) {
            const fs::path page = fs::path("Tips") / ("00" + std::to_string(n)) / "index.html";
            fs::create_directories((folder / page).parent_path());
            folder.Write(page, "<html><head><title>tip " + std::to_string(n) +
                                   "</title></head><body><p>A tip.</p></body></html>");
        }
    }
    [[nodiscard]] QString Shown(const CTipDlg& dialog) const
    {
        return dialog.IsShowingTipFile() ? dialog.GetView()->documentTitle() : QString();
    }
    CTempFolder folder;
    QSettings settings{QString::fromStdString((folder / "settings.ini").string()),
                       QSettings::IniFormat};
};

}  // namespace

class HelpDialogsTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase() { QCoreApplication::setApplicationName(QStringLiteral("Mirvex")); }

    // A click opens the prefix and the URL (or the text when there is no URL) and marks the link
    // visited; Space and Enter open it on release, once; with the default click on, a mouse click
    // goes to the dialog and a key only repaints; a disabled link opens nothing.
    void linkOpensWhatItNames()
    {
        CUrlCatcher catcher;
        CHyperlink link(QStringLiteral("example.org/text"));
        link.SetURLPrefix(QStringLiteral("https://"));
        link.resize(200, 30);
        link.show();
        QVERIFY(QTest::qWaitForWindowExposed(&link));
        QTest::mouseClick(&link, Qt::LeftButton);
        QCOMPARE(catcher.opened, QList<QUrl>{QUrl(QStringLiteral("https://example.org/text"))});
        QVERIFY(link.IsVisited());

        link.SetURL(QStringLiteral("example.org/page"));
        link.setFocus();
        QTest::keyPress(&link, Qt::Key_Space);
        QCOMPARE(catcher.opened.size(), 1);
        QTest::keyRelease(&link, Qt::Key_Space);
        QCOMPARE(catcher.opened.size(), 2);
        QCOMPARE(catcher.opened.back(), QUrl(QStringLiteral("https://example.org/page")));
        QTest::keyClick(&link, Qt::Key_Return);
        QCOMPARE(catcher.opened.size(), 3);

        link.SetDefaultClickProcess(true);
        QSignalSpy clicked(&link, &CHyperlink::LinkClicked);
        QTest::mouseClick(&link, Qt::LeftButton);
        QTest::keyClick(&link, Qt::Key_Space);
        QCOMPARE(clicked.size(), 1);
        QCOMPARE(catcher.opened.size(), 3);
        QVERIFY(link.OpenLink());
        QCOMPARE(catcher.opened.size(), 4);

        link.setEnabled(false);
        QVERIFY(!link.OpenLink());
        QCOMPARE(catcher.opened.size(), 4);
    }

    // Sizing fits the text in the link font with 6 pixels on every side; centring keeps the
    // old centre, otherwise the left edge stays.
    void linkSizesToItsText()
    {
        QWidget parent;
        auto* link = new CHyperlink(QStringLiteral("Check for Updates Link"), &parent);
        link->SetLinkPointFont(QStringLiteral("Helvetica"), 12, false, false);
        const int text = QFontMetrics(link->GetLinkFont()).boundingRect(link->text()).width();
        for (const bool centre : {true, false}) {
            link->setGeometry(10, 20, 400, 40);
            const QSize size = link->SizeToContent(false, centre);
            QCOMPARE(size.width(), text + 12);
            QCOMPARE(link->width(), text + 12);
            QCOMPARE(link->x(), centre ? 10 + (400 - size.width()) / 2 : 10);
            QCOMPARE(link->y(), 20);
        }
    }

    // The caption and the lines name the program and its version; the link goes to the maker's
    // site over https.
    void aboutBox()
    {
        CUrlCatcher catcher;
        CAboutDlg dialog;
        QCOMPARE(dialog.windowTitle(), QStringLiteral("About Mirvex"));
        QCOMPARE(dialog.GetProductLabel()->text(), QStringLiteral("Mirvex"));
        QVERIFY(dialog.GetProductLabel()->font().bold());
        QCOMPARE(dialog.GetVersionLabel()->text(),
                 QStringLiteral("Version: ") + GetProductVersion());
        QVERIFY(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))
                    .match(GetProductVersion())
                    .hasMatch());
        QVERIFY(!dialog.GetLegalLabel()->text().isEmpty());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QTest::mouseClick(dialog.GetLink(), Qt::LeftButton);
        QCOMPARE(catcher.opened.size(), 1);
        QCOMPARE(catcher.opened.front().scheme(), QStringLiteral("https"));
        QCOMPARE(catcher.opened.front().host(), QStringLiteral("www.ostrand.example"));
    }

    // The report's sections and line ends, as the clipboard gets them.
    void bugReportText_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("expectedStart");
        QTest::newRow("two lines") << QStringLiteral("first\nsecond") << QStringLiteral("step")
                                   << QStringLiteral("--Bug Info--\r\nfirst\r\nsecond\r\n\r\n"
                                                     "--Repeat Steps--\r\nstep\r\n\r\n"
                                                     "--System Info--\r\n");
        QTest::newRow("empty edits give one empty line")
            << QString() << QString()
            << QStringLiteral("--Bug Info--\r\n\r\n\r\n--Repeat Steps--\r\n\r\n\r\n"
                              "--System Info--\r\n");
        QTest::newRow("markup stays as typed")
            << QStringLiteral("<b>R&D</b> 100% #1 a+b?") << QStringLiteral("x")
            << QStringLiteral("--Bug Info--\r\n<b>R&D</b> 100% #1 a+b?\r\n\r\n"
                              "--Repeat Steps--\r\nx\r\n\r\n--System Info--\r\n");
    }
    void bugReportText()
    {
        QFETCH(QString, description);
        QFETCH(QString, steps);
        QFETCH(QString, expectedStart);
        CBugReportDlg dialog;
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // Typed as the user types: the prompt replaced, Enter between lines.
        const auto type = [](QPlainTextEdit* edit, const QString& text) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(edit, Qt::Key_Delete);
            const QStringList lines = text.split(QLatin1Char('\n'));
            for (qsizetype i = 0; i < lines.size(); ++i) {
                if (i > 0) QTest::keyClick(edit, Qt::Key_Return);
                QTest::keyClicks(edit, lines[i]);
            }
        };
        type(dialog.GetDescriptionEdit(), description);
        type(dialog.GetStepsEdit(), steps);
        QCOMPARE(dialog.GetDescriptionEdit()->toPlainText(), description);
        QTest::mouseClick(dialog.GetCopyButton(), Qt::LeftButton);
        const QString copied = QApplication::clipboard()->text();
        QVERIFY2(copied.startsWith(expectedStart), qPrintable(copied));
        QVERIFY(copied.endsWith(kCRLF));
        QCOMPARE(copied, dialog.GetReport());
    }

    // The system lines name the product, its version, the memory, the system and its word size.
    void bugReportSystemInfo()
    {
        const QStringList lines = BuildSystemInfo().split(kCRLF, Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 5);
        QCOMPARE(lines[0], QStringLiteral("Product: Mirvex"));
        QCOMPARE(lines[1], QStringLiteral("Version: ") + GetProductVersion());
        QVERIFY(QRegularExpression(QStringLiteral("^Memory: [1-9]\\d* MB$"))
                    .match(lines[2])
                    .hasMatch());
        QVERIFY(lines[3].startsWith(QStringLiteral("Operating System: ")));
        QVERIFY(lines[4] == QStringLiteral("System Type: 64 bit") ||
                lines[4] == QStringLiteral("System Type: 32 bit"));
        CBugReportDlg dialog;
        QVERIFY(
            dialog.GetReport().endsWith(QStringLiteral("--System Info--\r\n") + BuildSystemInfo()));
    }

    // The mail link opens a message to the address, with the subject and the report, whatever
    // characters the user typed; only a mouse click opens it.
    void bugReportMail()
    {
        CUrlCatcher catcher;
        CBugReportDlg dialog;
        dialog.GetDescriptionEdit()->setPlainText(QStringLiteral("a & b # c %41 + d\nline two"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.GetMailLink()->setFocus();
        QTest::keyClick(dialog.GetMailLink(), Qt::Key_Space);
        QVERIFY(catcher.opened.isEmpty());
        QTest::mouseClick(dialog.GetMailLink(), Qt::LeftButton);
        QCOMPARE(catcher.opened.size(), 1);
        const QUrl mail = catcher.opened.front();
        QCOMPARE(mail.scheme(), QStringLiteral("mailto"));
        QCOMPARE(mail.path(), dialog.GetAddressEdit()->text());
        QVERIFY(!mail.path().isEmpty());
        const QUrlQuery query(mail);
        QCOMPARE(query.queryItemValue(QStringLiteral("subject"), QUrl::FullyDecoded),
                 QStringLiteral("Bug Submission"));
        QCOMPARE(query.queryItemValue(QStringLiteral("body"), QUrl::FullyDecoded),
                 dialog.GetReport());
        QVERIFY(dialog.GetReport().contains(QStringLiteral("a & b # c %41 + d\r\nline two\r\n")));
    }

    // The update check says whether the maker's host answers: a listening host is reachable, a
    // refused connection is said plainly; the link goes to the updates page over https.
    void updateCheck()
    {
        CUrlCatcher catcher;
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost));
        {
            CCheckUpdatesDlg dialog(nullptr,
                                    {QStringLiteral("127.0.0.1"), server.serverPort(), 10});
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Check For Updates"));
            QCOMPARE(dialog.GetVersionLabel()->text(),
                     QStringLiteral("Version: ") + GetProductVersion());
            QSignalSpy finished(&dialog, &CCheckUpdatesDlg::ProbeFinished);
            QVERIFY(finished.wait());
            QCOMPARE(finished.front().front().toBool(), true);
            QVERIFY(dialog.GetStatusLabel()->text().contains(QStringLiteral("can be reached")));

            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::mouseClick(dialog.GetLink(), Qt::LeftButton);
            QCOMPARE(catcher.opened,
                     QList<QUrl>{QUrl(QStringLiteral("https://www.ostrand.example/updates.html"))});
        }
        const quint16 closedPort = server.serverPort();
        server.close();
        CCheckUpdatesDlg dialog(nullptr, {QStringLiteral("127.0.0.1"), closedPort, 10});
        QSignalSpy finished(&dialog, &CCheckUpdatesDlg::ProbeFinished);
        QVERIFY(finished.wait());
        QCOMPARE(finished.front().front().toBool(), false);
        QVERIFY2(dialog.GetStatusLabel()->text().startsWith(
                     QStringLiteral("The updates page cannot be reached (")),
                 qPrintable(dialog.GetStatusLabel()->text()));
    }

    // First start: "Show" is written as 1, tip 000 shows and "Current" becomes 1; the tips come in
    // turn; a number past the tips shows the built-in page and starts again at 0.
    void tipsComeInTurn()
    {
        CTipFolder tips;
        QVERIFY(CTipDlg::IsShownAtStartup(tips.settings));
        QCOMPARE(tips.settings.value(QStringLiteral("StartupTips/Show")).toInt(), 1);
        const QStringList expected = {QStringLiteral("tip 0"), QStringLiteral("tip 1"),
                                      QStringLiteral("tip 2"), QStringLiteral("tip 0")};
        for (const QString& title : expected) {
            CTipDlg dialog(tips.settings, tips.folder.Path());
            QCOMPARE(dialog.windowTitle(), QStringLiteral("Tip of the Day"));
            QCOMPARE(tips.Shown(dialog), title);
        }
        QCOMPARE(tips.settings.value(QStringLiteral("StartupTips/Current")).toInt(), 1);

        tips.settings.setValue(QStringLiteral("StartupTips/Current"), 7);
        CTipDlg past(tips.settings, tips.folder.Path());
        QVERIFY(!past.IsShowingTipFile());
        QVERIFY(!past.GetView()->toPlainText().isEmpty());
        QCOMPARE(tips.settings.value(QStringLiteral("StartupTips/Current")).toInt(), 0);
    }

    // Clearing the box writes "Show" = 0 at once, and the tips stay away at the next start.
    void tipsCanBeTurnedOff()
    {
        CTipFolder tips;
        CTipDlg dialog(tips.settings, tips.folder.Path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QVERIFY(dialog.GetShowCheck()->isChecked());
        QTest::mouseClick(dialog.GetShowCheck(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, dialog.GetShowCheck()->height() / 2));
        QCOMPARE(tips.settings.value(QStringLiteral("StartupTips/Show")).toInt(), 0);
        QVERIFY(!CTipDlg::IsShownAtStartup(tips.settings));
        QTest::mouseClick(dialog.GetShowCheck(), Qt::LeftButton, Qt::NoModifier,
                          QPoint(4, dialog.GetShowCheck()->height() / 2));
        QVERIFY(CTipDlg::IsShownAtStartup(tips.settings));
    }

    // Next Tip shows the tip stored as next and moves the count on; Close, Escape and the close
    // box hide the window, which then shows the same tip again; the page never keeps Escape.
    void tipButtonsAndEscape()
    {
        CTipFolder tips;
        CTipDlg dialog(tips.settings, tips.folder.Path());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(tips.Shown(dialog), QStringLiteral("tip 0"));
        QTest::mouseClick(dialog.GetNextButton(), Qt::LeftButton);
        QCOMPARE(tips.Shown(dialog), QStringLiteral("tip 1"));
        QCOMPARE(tips.settings.value(QStringLiteral("StartupTips/Current")).toInt(), 2);
        QTest::mouseClick(dialog.GetNextButton(), Qt::LeftButton);
        QTest::mouseClick(dialog.GetNextButton(), Qt::LeftButton);
        QCOMPARE(tips.Shown(dialog), QStringLiteral("tip 0"));

        QTest::mouseClick(dialog.GetCloseButton(), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QCOMPARE(tips.Shown(dialog), QStringLiteral("tip 0"));
        // Escape, wherever the user clicked before.
        QTest::mouseClick(dialog.GetView()->viewport(), Qt::LeftButton);
        QTest::keyClick(QApplication::focusWidget() != nullptr ? QApplication::focusWidget()
                                                               : static_cast<QWidget*>(&dialog),
                        Qt::Key_Escape);
        QVERIFY(!dialog.isVisible());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.close();
        QVERIFY(!dialog.isVisible());
    }

    // The page area is 700 by 450 at least and grows to a larger tip page plus 20 pixels; the
    // built-in page never changes it.
    void tipSize()
    {
        CTipFolder tips;
        tips.folder.Write("Tips/001/index.html",
                          "<html><body><img width=\"900\" height=\"300\"></body></html>");
        CTipDlg small(tips.settings, tips.folder.Path());
        QCOMPARE(small.GetView()->size(), QSize(700, 450));
        CTipDlg large(tips.settings, tips.folder.Path());
        QVERIFY(large.IsShowingTipFile());
        QVERIFY2(std::abs(large.GetView()->width() - 920) <= 2,
                 qPrintable(QString::number(large.GetView()->width())));
        QCOMPARE(large.GetView()->height(), 450);
        tips.settings.setValue(QStringLiteral("StartupTips/Current"), 5);
        CTipDlg missing(tips.settings, tips.folder.Path());
        QCOMPARE(missing.GetView()->size(), QSize(700, 450));
    }
};

QTEST_MAIN(HelpDialogsTest)
#include "test_helpdialogs.moc"
