// The task dialog: which buttons it shows and in what order, which one is the default, what
// closes it and what it answers, the radio buttons, the verification box, the expandable details,
// plain-text display of every text, and the client's recorded configuration and results.
#include "dialogscript.h"
#include "ui/taskdialog/xtaskdialog.h"
#include "ui/taskdialog/xtaskdialogclient.h"

#include <QCheckBox>
#include <QCommandLinkButton>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QtTest>

#include <algorithm>

using namespace TASK_DIALOG;

namespace {

CTaskDialogConfig Config(unsigned commonButtons, std::vector<CTaskDialogButton> buttons = {},
                         unsigned flags = 0, int defaultButton = 0)
{
    CTaskDialogConfig config;
    config.windowTitle = "Title";
    config.mainInstruction = "Instruction";
    config.commonButtons = commonButtons;
    config.buttons = std::move(buttons);
    config.flags = flags;
    config.defaultButton = defaultButton;
    return config;
}

const std::vector<CTaskDialogButton> kThreeCustom{{100, "First"}, {101, "Second"}, {102, "Third"}};

// The ids of the dialog's push buttons from left to right, then top to bottom.
std::vector<int> ButtonOrder(const CXTaskDialog& dialog)
{
    std::vector<std::pair<QPoint, int>> placed;
    for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
        const QString name = button->objectName();
        if (!name.startsWith(QStringLiteral("button-"))) continue;
        placed.emplace_back(button->mapTo(&dialog, QPoint(0, 0)), name.mid(7).toInt());
    }
    std::sort(placed.begin(), placed.end(), [](const auto& a, const auto& b) {
        return a.first.y() != b.first.y() ? a.first.y() < b.first.y() : a.first.x() < b.first.x();
    });
    std::vector<int> ids;
    for (const auto& [position, id] : placed)
        ids.push_back(id);
    return ids;
}

}  // namespace

Q_DECLARE_METATYPE(std::vector<int>)

class CTaskDialogTest : public QObject
{
    Q_OBJECT

  private slots:
    // The keyboard focus shows on the command links: moving it from one link to the next
    // changes how both look.
    void focusShowsOnCommandLinks()
    {
        CXTaskDialog dialog(Config(0, {{100, "Save"}, {101, "Save as"}, {102, "Discard"}},
                                   UseCommandLinks | AllowCancellation, 100));
        dialog.show();
        dialog.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QAbstractButton* first = dialog.FindButton(100);
        QAbstractButton* second = dialog.FindButton(101);
        QTRY_VERIFY(first->hasFocus());
        const QImage firstFocused = first->grab().toImage();
        const QImage secondPlain = second->grab().toImage();
        QTest::keyClick(&dialog, Qt::Key_Tab);
        QTRY_VERIFY(second->hasFocus());
        QVERIFY2(first->grab().toImage() != firstFocused, "the focus left the first link unseen");
        QVERIFY2(second->grab().toImage() != secondPlain, "the focus came to the second unseen");
    }

    void parseHyperlinks_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        QTest::newRow("one link") << "See <A HREF=\"https://x\">the page</A> now."
                                  << "See the page now.";
        QTest::newRow("two links") << "<A HREF=a>one</A> and <A HREF=b>two</A>"
                                   << "one and two";
        QTest::newRow("no closing bracket stops") << "a <A HREF=x b </A>c"
                                                  << "a <A HREF=x b c";
        QTest::newRow("lower case is text") << "<a href=x>y</a>"
                                            << "<a href=x>y</a>";
        QTest::newRow("plain") << "x < 1 & y > 2"
                               << "x < 1 & y > 2";
    }
    void parseHyperlinks()
    {
        QFETCH(QString, text);
        QFETCH(QString, shown);
        QCOMPARE(QString::fromStdString(ParseHyperlinks(text.toStdString())), shown);
    }

    void buttonsAndDefault_data()
    {
        QTest::addColumn<unsigned>("common");
        QTest::addColumn<bool>("custom");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("defaultButton");
        QTest::addColumn<std::vector<int>>("order");
        QTest::addColumn<int>("expectedDefault");
        QTest::newRow("no buttons: one OK")
            << 0u << false << 0u << 0 << std::vector<int>{IDOK} << IDOK;
        QTest::newRow("common buttons in their order")
            << unsigned(CloseButton | CancelButton | RetryButton | NoButton | YesButton | OkButton)
            << false << 0u << 0 << std::vector<int>{IDOK, IDYES, IDNO, IDRETRY, IDCANCEL, IDCLOSE}
            << IDOK;
        QTest::newRow("default 2 without Cancel: the first, Yes")
            << unsigned(YesButton | NoButton) << false << 0u << IDCANCEL
            << std::vector<int>{IDYES, IDNO} << IDYES;
        QTest::newRow("default No") << unsigned(YesButton | NoButton) << false << 0u << IDNO
                                    << std::vector<int>{IDYES, IDNO} << IDNO;
        QTest::newRow("custom row before common")
            << unsigned(CancelButton) << true << 0u << 101
            << std::vector<int>{100, 101, 102, IDCANCEL} << 101;
        QTest::newRow("command links stacked, first default")
            << 0u << true << unsigned(UseCommandLinks) << 0 << std::vector<int>{100, 101, 102}
            << 100;
    }
    void buttonsAndDefault()
    {
        QFETCH(unsigned, common);
        QFETCH(bool, custom);
        QFETCH(unsigned, flags);
        QFETCH(int, defaultButton);
        QFETCH(std::vector<int>, order);
        QFETCH(int, expectedDefault);

        CXTaskDialog dialog(Config(common, custom ? kThreeCustom : std::vector<CTaskDialogButton>{},
                                   flags, defaultButton));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(ButtonOrder(dialog), order);
        QCOMPARE(dialog.GetDefaultButton(), dialog.FindButton(expectedDefault));
        QVERIFY(dialog.GetDefaultButton()->isDefault());

        QTest::keyClick(dialog.GetDefaultButton(), Qt::Key_Space);
        QCOMPARE(dialog.result(), expectedDefault);
        QCOMPARE(dialog.GetSelectedButton(), expectedDefault);
        QVERIFY(!dialog.isVisible());
    }

    void commonButtonTexts()
    {
        CXTaskDialog dialog(
            Config(OkButton | YesButton | NoButton | RetryButton | CancelButton | CloseButton));
        const QStringList expected{"OK", "&Yes", "&No", "&Retry", "Cancel", "&Close"};
        const std::vector<int> ids{IDOK, IDYES, IDNO, IDRETRY, IDCANCEL, IDCLOSE};
        for (std::size_t i = 0; i < ids.size(); ++i)
            QCOMPARE(dialog.FindButton(ids[i])->text(), expected[static_cast<int>(i)]);
    }

    void commandLinkDescription()
    {
        CXTaskDialog dialog(
            Config(0, {{100, "Save the file\nunder its current name."}}, UseCommandLinks));
        auto* link = qobject_cast<QCommandLinkButton*>(dialog.FindButton(100));
        QVERIFY(link != nullptr);
        QCOMPARE(link->text(), QStringLiteral("Save the file"));
        QCOMPARE(link->description(), QStringLiteral("under its current name."));
    }

    void escapeAndCloseBox_data()
    {
        QTest::addColumn<unsigned>("common");
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<bool>("closes");
        QTest::newRow("OK only: nothing") << unsigned(OkButton) << 0u << false;
        QTest::newRow("cancellation allowed")
            << unsigned(OkButton) << unsigned(AllowCancellation) << true;
        QTest::newRow("a Cancel button") << unsigned(OkButton | CancelButton) << 0u << true;
        QTest::newRow("command links, cancellation allowed")
            << 0u << unsigned(UseCommandLinks | AllowCancellation) << true;
    }
    void escapeAndCloseBox()
    {
        QFETCH(unsigned, common);
        QFETCH(unsigned, flags);
        QFETCH(bool, closes);
        for (const bool escape : {true, false}) {
            CXTaskDialog dialog(Config(common, kThreeCustom, flags));
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            if (escape)
                QTest::keyClick(&dialog, Qt::Key_Escape);
            else
                dialog.close();
            QCOMPARE(dialog.isVisible(), !closes);
            QCOMPARE(dialog.GetSelectedButton(), closes ? IDCANCEL : 0);
        }
    }

    void radioButtonsAndVerification_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<int>("defaultRadio");
        QTest::addColumn<int>("radioResult");
        QTest::addColumn<bool>("verification");
        QTest::newRow("first radio, box clear") << 0u << 0 << 10 << false;
        QTest::newRow("chosen radio, box ticked")
            << unsigned(VerificationFlagChecked) << 12 << 12 << true;
        QTest::newRow("no default radio") << unsigned(NoDefaultRadioButton) << 0 << -1 << false;
    }
    void radioButtonsAndVerification()
    {
        QFETCH(unsigned, flags);
        QFETCH(int, defaultRadio);
        QFETCH(int, radioResult);
        QFETCH(bool, verification);
        CTaskDialogConfig config = Config(OkButton, {}, flags);
        config.radioButtons = {{10, "Ten"}, {11, "Eleven"}, {12, "Twelve"}};
        config.defaultRadioButton = defaultRadio;
        config.verificationText = "Do not show this again";
        CXTaskDialog dialog(config);
        dialog.show();
        // Nothing is recorded before the dialog closes.
        QCOMPARE(dialog.GetSelectedRadioButton(), 0);
        QCOMPARE(dialog.IsVerificationChecked(), false);
        dialog.FindButton(IDOK)->click();
        QCOMPARE(dialog.GetSelectedRadioButton(), radioResult);
        QCOMPARE(dialog.IsVerificationChecked(), verification);
    }

    void userChoicesAreRecorded()
    {
        CTaskDialogConfig config = Config(OkButton);
        config.radioButtons = {{10, "Ten"}, {11, "Eleven"}};
        config.verificationText = "Remember";
        CXTaskDialog dialog(config);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        dialog.findChild<QRadioButton*>(QStringLiteral("radio-11"))->click();
        dialog.findChild<QCheckBox*>(QStringLiteral("verification"))->click();
        dialog.FindButton(IDOK)->click();
        QCOMPARE(dialog.GetSelectedRadioButton(), 11);
        QVERIFY(dialog.IsVerificationChecked());
    }

    void expandedInformation_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::addColumn<QString>("expanded");
        QTest::addColumn<QString>("collapsed");
        QTest::newRow("collapsed, default labels") << 0u << ""
                                                   << "";
        QTest::newRow("expanded by default") << unsigned(ExpandedByDefault) << ""
                                             << "";
        QTest::newRow("in the footer, own labels") << unsigned(ExpandFooterArea) << "Less"
                                                   << "More";
    }
    void expandedInformation()
    {
        QFETCH(unsigned, flags);
        QFETCH(QString, expanded);
        QFETCH(QString, collapsed);
        CTaskDialogConfig config = Config(OkButton, {}, flags);
        config.expandedInformation = "The details.";
        config.expandedControlText = expanded.toStdString();
        config.collapsedControlText = collapsed.toStdString();
        CXTaskDialog dialog(config);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QString expandedLabel = expanded.isEmpty() ? "Hide &details <<" : expanded;
        const QString collapsedLabel = collapsed.isEmpty() ? "See &details >>" : collapsed;

        const bool start = (flags & ExpandedByDefault) != 0;
        QCOMPARE(dialog.GetExpandedInformation()->isVisible(), start);
        QCOMPARE(dialog.GetExpandoButton()->text(), start ? expandedLabel : collapsedLabel);
        dialog.GetExpandoButton()->click();
        QCOMPARE(dialog.GetExpandedInformation()->isVisible(), !start);
        QCOMPARE(dialog.GetExpandoButton()->text(), start ? collapsedLabel : expandedLabel);
        // The expando button never closes the dialog.
        QVERIFY(dialog.isVisible());
    }

    void textsArePlain()
    {
        CTaskDialogConfig config = Config(OkButton);
        config.mainInstruction = "Cut <b>A</b> & B";
        config.content = "<img src=\"x\"> <a href=\"https://x\">link</a>";
        config.footer = "Footer <i>text</i>";
        CXTaskDialog dialog(config);
        for (const char* name : {"mainInstruction", "content", "footer"}) {
            auto* label = dialog.findChild<QLabel*>(QString::fromLatin1(name));
            QVERIFY(label != nullptr);
            QCOMPARE(label->textFormat(), Qt::PlainText);
        }
        QCOMPARE(dialog.findChild<QLabel*>(QStringLiteral("content"))->text(),
                 QString::fromStdString(config.content));
    }

    void emptyTitleIsTheProgramName()
    {
        CTaskDialogConfig config = Config(OkButton);
        config.windowTitle.clear();
        CXTaskDialog dialog(config);
        QCOMPARE(dialog.windowTitle(),
                 QFileInfo(QCoreApplication::applicationFilePath()).fileName());
    }

    void clientRecordsConfiguration()
    {
        CXTaskDialogClient client;
        QCOMPARE(client.ModifyFlags(0, UseCommandLinks | AllowCancellation), 0x18u);
        QCOMPARE(client.ModifyFlags(UseCommandLinks, 0), 0x08u);
        client.SetMainInstruction(1035, -1);
        QCOMPARE(client.GetHelpID(), 1035);
        QCOMPARE(client.GetConfig().mainInstruction,
                 std::string("An error occured when trying to open or load the file."));
        client.SetMainInstruction(std::string("Text"));
        QCOMPARE(client.GetHelpID(), 0);
        client.SetButtons({{100, 1028}, {101, 1029}}, 101);
        client.SetButtons({{100, 1028}, {101, 1029}}, 0);
        QCOMPARE(client.GetConfig().defaultButton, 101);
        QCOMPARE(client.GetConfig().buttons.at(0).text,
                 std::string("Save the file using the current filename."));
    }

    void clientRunsTwice()
    {
        CXTaskDialogClient client;
        client.SetWindowTitle(std::string("Question"));
        client.SetCommonButtons(YesButton | NoButton);
        client.SetVerificationText(1026);
        QCOMPARE(client.GetSelectedButton(), 0);

        CDialogScript script;
        script.Then([](QWidget* dialog) {
            dialog->findChild<QCheckBox*>(QStringLiteral("verification"))->click();
            qobject_cast<CXTaskDialog*>(dialog)->FindButton(IDNO)->click();
        });
        script.Click(IDYES);
        QCOMPARE(client.DoModal(), IDNO);
        QVERIFY(client.IsVerificationChecked());
        QCOMPARE(client.DoModal(), IDYES);
        QCOMPARE(client.GetSelectedButton(), IDYES);
        QVERIFY(!client.IsVerificationChecked());
        QCOMPARE(script.Titles(), QStringList({"Question", "Question"}));
        QVERIFY(script.Unexpected().isEmpty());
    }
};

QTEST_MAIN(CTaskDialogTest)
#include "test_taskdialog.moc"
