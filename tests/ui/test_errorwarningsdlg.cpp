// The error and warning dialog: the page it builds from results (headings, titles, lists), the
// escaping of every title and message, and its buttons, answers and hint.
#include "ui/dialogs/errorwarningsdlg.h"

#include <QLabel>
#include <QPushButton>
#include <QTextBrowser>
#include <QtTest>

namespace {

CResultWMessages Result(const std::string& title, std::vector<std::string> errors,
                        std::vector<std::string> warnings)
{
    CResultWMessages result;
    result.SetTitle(std::string_view(title));
    for (const std::string& error : errors)
        result.AddError(error);
    for (const std::string& warning : warnings)
        result.AddWarning(warning);
    return result;
}

const QString kRedHeading =
    QStringLiteral("<h1 style=\"text-align: center; color: #FF0000\">Errors</h1>");
const QString kBlueHeading =
    QStringLiteral("<h1 style=\"text-align: center; color: #0000FF\">Warnings</h1>");

QString SubHeading(const QString& title)
{
    return QStringLiteral("<h2 style=\"text-align: center; color: #000000\">%1</h2>").arg(title);
}

}  // namespace

class CErrorWarningsDlgTest : public QObject
{
    Q_OBJECT

  private slots:
    void page_data()
    {
        QTest::addColumn<std::vector<CResultWMessages>>("results");
        QTest::addColumn<QString>("page");
        QTest::newRow("warnings only, untitled")
            << std::vector<CResultWMessages>{Result("", {}, {"Check the depth."})}
            << "<html><body>" + kBlueHeading +
                   "<ul><li>Check the depth.</li></ul><br /></body></html>";
        QTest::newRow("titled warnings")
            << std::vector<CResultWMessages>{Result("Tool 3", {}, {"Slow feed."})}
            << "<html><body>" + kBlueHeading + SubHeading("Tool 3") +
                   "<ul><li>Slow feed.</li></ul><br /></body></html>";
        QTest::newRow("two results with errors: one heading, two lists")
            << std::vector<CResultWMessages>{Result("A", {"a1", "a2"}, {}),
                                             Result("B", {"b1"}, {"bw"})}
            << "<html><body>" + kRedHeading + SubHeading("A") +
                   "<ul><li>a1</li><li>a2</li></ul><br />" + SubHeading("B") +
                   "<ul><li>b1</li></ul><br />" + kBlueHeading + SubHeading("B") +
                   "<ul><li>bw</li></ul><br /></body></html>";
    }
    void page()
    {
        QFETCH(std::vector<CResultWMessages>, results);
        QFETCH(QString, page);
        QCOMPARE(BuildErrorWarningsHtml(results), page);
    }

    // Titles and messages are outside text: markup in them must never reach the page as markup.
    void everyTextIsEscaped_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("escaped");
        QTest::newRow("lone less-than") << "Depth < 0 & x"
                                        << "Depth &lt; 0 &amp; x";
        QTest::newRow("balanced tags") << "<b>Tool</b>"
                                       << "&lt;b&gt;Tool&lt;/b&gt;";
        QTest::newRow("one of each") << "x < 1 or y > 2"
                                     << "x &lt; 1 or y &gt; 2";
        QTest::newRow("script") << "<script>alert(1)</script>"
                                << "&lt;script&gt;alert(1)&lt;/script&gt;";
        QTest::newRow("image") << "<img src=\"file:///etc/passwd\">"
                               << "&lt;img src=&quot;file:///etc/passwd&quot;&gt;";
        QTest::newRow("line breaks kept") << "  first\r\nsecond\nthird "
                                          << "first<br />second<br />third";
    }
    void everyTextIsEscaped()
    {
        QFETCH(QString, text);
        QFETCH(QString, escaped);
        const std::string raw = text.toStdString();
        const QString page = BuildErrorWarningsHtml({Result(raw, {raw}, {})});
        QVERIFY2(page.contains(SubHeading(escaped)), qPrintable(page));
        QVERIFY2(page.contains("<li>" + escaped + "</li>"), qPrintable(page));
    }

    void browserShowsTheCharacters()
    {
        CErrorWarningsDlg dialog(nullptr, QStringLiteral("File Load Problems"), false,
                                 CErrorWarningsDlg::kShowOK,
                                 Result("", {"<b>bold</b> & <i>not</i>"}, {}));
        QCOMPARE(dialog.windowTitle(), QStringLiteral("File Load Problems"));
        QVERIFY(dialog.GetBrowser()->toPlainText().contains("<b>bold</b> & <i>not</i>"));
        QVERIFY(!dialog.GetBrowser()->openLinks());
        QVERIFY(!dialog.GetBrowser()->openExternalLinks());
    }

    void buttonsAndAnswers_data()
    {
        QTest::addColumn<int>("mask");
        QTest::addColumn<QString>("button");
        QTest::addColumn<int>("answer");
        const int fixAndIgnore =
            CErrorWarningsDlg::kFixWarnings | CErrorWarningsDlg::kIgnoreWarnings;
        QTest::newRow("OK") << int(CErrorWarningsDlg::kShowOK) << "ok" << CErrorWarningsDlg::IDOK;
        QTest::newRow("OK, Escape")
            << int(CErrorWarningsDlg::kShowOK) << "" << CErrorWarningsDlg::IDCANCEL;
        QTest::newRow("Fix Warnings")
            << fixAndIgnore << "fixWarnings" << CErrorWarningsDlg::IDCANCEL;
        QTest::newRow("Ignore Warnings")
            << fixAndIgnore << "ignoreWarnings" << CErrorWarningsDlg::IDRETRY;
        QTest::newRow("Fix and Ignore, Escape")
            << fixAndIgnore << "" << CErrorWarningsDlg::IDCANCEL;
    }
    void buttonsAndAnswers()
    {
        QFETCH(int, mask);
        QFETCH(QString, button);
        QFETCH(int, answer);
        CErrorWarningsDlg dialog(nullptr, QStringLiteral("Tool Errors and Warnings"),
                                 mask != CErrorWarningsDlg::kShowOK, mask,
                                 Result("", {}, {"A warning."}));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const auto visible = [&](const char* name) {
            return dialog.findChild<QWidget*>(QString::fromLatin1(name))->isVisible();
        };
        QCOMPARE(visible("ok"), (mask & CErrorWarningsDlg::kShowOK) != 0);
        QCOMPARE(visible("fixWarnings"), (mask & CErrorWarningsDlg::kFixWarnings) != 0);
        QCOMPARE(visible("ignoreWarnings"), (mask & CErrorWarningsDlg::kIgnoreWarnings) != 0);
        QCOMPARE(visible("hint"), mask != CErrorWarningsDlg::kShowOK);
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("hint"))->text(),
                 QStringLiteral("Warnings can be ignored, errors must be fixed."));

        if (button.isEmpty())
            QTest::keyClick(&dialog, Qt::Key_Escape);
        else
            dialog.findChild<QPushButton*>(button)->click();
        QCOMPARE(dialog.result(), answer);
        QVERIFY(!dialog.isVisible());
    }
};

QTEST_MAIN(CErrorWarningsDlgTest)
#include "test_errorwarningsdlg.moc"
