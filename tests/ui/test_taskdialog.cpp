// The task dialog: which buttons it shows and in what order, which one is the default, what
// closes it and what it answers, the radio buttons, the verification box, the expandable details,
// plain-text display of every text, and the client's recorded configuration and results; what
// its owner hears while it runs (clicks, links, the timer), the owner keeping it open, and the
// requests the owner sends (buttons, texts, icons, the progress bar); the details opening in steps
// where the desktop animates and at once where it does not; the event sound each icon asks for.
#include "dialogscript.h"
#include "ui/base/eventsound.h"
#include "ui/base/monitorplacement.h"
#include "ui/taskdialog/detailsclickguard.h"
#include "ui/taskdialog/expandoanimation.h"
#include "ui/taskdialog/taskdialogobserver.h"
#include "ui/taskdialog/xtaskdialog.h"
#include "ui/taskdialog/xtaskdialogclient.h"
#include "widgetclicks.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QCommandLinkButton>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTextDocument>
#include <QtTest>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <vector>

using namespace TASK_DIALOG;
using namespace std::chrono_literals;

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

// An owner that writes down what it hears, in order, and answers button clicks and timer ticks
// as the test asks.
class CRecordingOwner final : public CTaskDialogObserver
{
  public:
    QStringList heard;
    CXTaskDialog* dialog = nullptr;
    // Answers to OnButtonClicked, first to last; true keeps the dialog open. Empty: false.
    std::vector<bool> keepOpen;
    std::function<bool(int)> onTimer;

    void OnDialogConstructed(CXTaskDialog& constructed) override
    {
        dialog = &constructed;
        heard.append(QStringLiteral("constructed"));
    }
    void OnCreated() override { heard.append(QStringLiteral("created")); }
    bool OnButtonClicked(int id) override
    {
        heard.append(QStringLiteral("button %1").arg(id));
        if (keepOpen.empty()) return false;
        const bool keep = keepOpen.front();
        keepOpen.erase(keepOpen.begin());
        return keep;
    }
    void OnRadioButtonClicked(int id) override { heard.append(QStringLiteral("radio %1").arg(id)); }
    void OnHyperlinkClicked(const std::string& target) override
    {
        heard.append(QStringLiteral("link ") + QString::fromStdString(target));
    }
    void OnExpandoButtonClicked(bool expanded) override
    {
        heard.append(QStringLiteral("expanded %1").arg(expanded));
    }
    void OnVerificationClicked(bool checked) override
    {
        heard.append(QStringLiteral("verification %1").arg(checked));
    }
    void OnHelp() override { heard.append(QStringLiteral("help")); }
    bool OnTimer(int milliseconds) override { return onTimer && onTimer(milliseconds); }
    void OnDestroyed() override { heard.append(QStringLiteral("destroyed")); }
};

// The desktop's animation of a window's parts, as Qt reports it (its toolbox effect, which Qt
// reports on only with its general effects), set for the scope and put back after.
class CWindowAnimations
{
  public:
    CWindowAnimations(bool general, bool toolBox)
        : m_general(QApplication::isEffectEnabled(Qt::UI_General)),
          m_toolBox(QApplication::isEffectEnabled(Qt::UI_AnimateToolBox))
    {
        QApplication::setEffectEnabled(Qt::UI_General, general);
        QApplication::setEffectEnabled(Qt::UI_AnimateToolBox, toolBox);
    }
    ~CWindowAnimations()
    {
        QApplication::setEffectEnabled(Qt::UI_General, m_general);
        QApplication::setEffectEnabled(Qt::UI_AnimateToolBox, m_toolBox);
    }
    CWindowAnimations(const CWindowAnimations&) = delete;
    CWindowAnimations& operator=(const CWindowAnimations&) = delete;

  private:
    bool m_general;
    bool m_toolBox;
};

// A dialog with four lines of details, in the content area or (with ExpandFooterArea) the footer.
CTaskDialogConfig DetailsConfig(unsigned flags)
{
    CTaskDialogConfig config = Config(OkButton, {}, flags);
    config.content = "Content.";
    config.expandedInformation =
        "The first line of the details.\nThe second.\nThe third.\nThe fourth.";
    return config;
}

// Lays the dialog out as the next turn of the event loop would (its layout requests, no timers).
void LayOut(CXTaskDialog& dialog)
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
    dialog.layout()->activate();
}

// The heights of the details area after each tick of a running animation, the dialog laid out
// after each one as the next event would lay it out; the details must stay hidden until the last.
std::vector<int> StepUntilSettled(CXTaskDialog& dialog)
{
    std::vector<int> heights;
    for (int tick = 0; tick < 100 && dialog.IsExpandoAnimating(); ++tick) {
        if (dialog.GetExpandedInformation()->isVisible()) return {};
        dialog.StepExpandoAnimation();
        LayOut(dialog);
        heights.push_back(dialog.GetExpandoArea()->isVisible() ? dialog.GetExpandoArea()->height()
                                                               : 0);
    }
    return heights;
}

// The change of each tick from the height before it.
std::vector<int> Moves(int start, const std::vector<int>& heights)
{
    std::vector<int> moves;
    for (const int height : heights) {
        moves.push_back(height - start);
        start = height;
    }
    return moves;
}

// Records the event sounds windows ask for, as the program's sound player hears them.
class CSoundRecorder final : public QObject
{
  public:
    CSoundRecorder() { qApp->installEventFilter(this); }
    ~CSoundRecorder() override { qApp->removeEventFilter(this); }
    CSoundRecorder(const CSoundRecorder&) = delete;
    CSoundRecorder& operator=(const CSoundRecorder&) = delete;

    QStringList heard;

  protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override
    {
        if (event->type() != CEventSoundRequest::Type()) return false;
        heard.append(QString::fromLatin1(
            GetEventSoundName(static_cast<const CEventSoundRequest*>(event)->GetSound())));
        return true;
    }
};

// The text a rich-text label shows.
QString ShownText(const QLabel& label)
{
    QTextDocument document;
    document.setHtml(label.text());
    return document.toPlainText();
}

// Activates the first link of a label from the keyboard, as a user does.
void ActivateFirstLink(QLabel& label)
{
    label.setFocus();
    QTest::keyClick(&label, Qt::Key_Tab);
    QTest::keyClick(&label, Qt::Key_Return);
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
        const CWindowAnimations animations(false, false);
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

    // The animation's own steps: a tenth of the details' height a tick, at least a pixel, never
    // past the height it goes to; turned back, it goes down from where it was.
    void expandoAnimationSteps()
    {
        struct CCase
        {
            const char* name;
            int from;
            int to;
            int fullHeight;
            std::vector<int> heights;
        };
        for (const CCase& c : {
                 CCase{"opening", 0, 100, 100, {10, 20, 30, 40, 50, 60, 70, 80, 90, 100}},
                 CCase{"closing", 100, 0, 100, {90, 80, 70, 60, 50, 40, 30, 20, 10, 0}},
                 CCase{"last step short", 0, 95, 95, {9, 18, 27, 36, 45, 54, 63, 72, 81, 90, 95}},
                 CCase{"small details", 0, 7, 7, {1, 2, 3, 4, 5, 6, 7}},
                 CCase{"turned back", 30, 0, 100, {20, 10, 0}},
             }) {
            CExpandoAnimation animation(c.from, c.to, c.fullHeight);
            std::vector<int> heights;
            while (!animation.IsFinished() && heights.size() < 100) {
                animation.Step();
                heights.push_back(animation.GetHeight());
            }
            QVERIFY2(heights == c.heights, c.name);
        }
        QCOMPARE(CExpandoAnimation::kTickInterval, 25ms);
    }

    // Where the desktop animates, the expando button opens the details in steps, one every 25
    // milliseconds: the empty area grows by the same step each tick, the dialog with it, and the
    // details show at the end, the dialog then as tall as one shown open; a second click closes
    // them the same way, back to the height it had.
    void expandoOpensInSteps_data()
    {
        QTest::addColumn<unsigned>("flags");
        QTest::newRow("details in the content area") << 0u;
        QTest::newRow("details in the footer") << unsigned(ExpandFooterArea);
    }
    void expandoOpensInSteps()
    {
        QFETCH(unsigned, flags);
        const CWindowAnimations animations(true, true);
        CXTaskDialog opened(DetailsConfig(flags | ExpandedByDefault));
        CXTaskDialog dialog(DetailsConfig(flags));
        opened.show();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opened));
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize closedSize = dialog.size();
        QWidget* area = dialog.GetExpandoArea();
        const int detailsHeight = opened.GetExpandoArea()->height();
        QVERIFY(detailsHeight > 20);

        QTest::mouseClick(dialog.GetExpandoButton(), Qt::LeftButton);
        QVERIFY(dialog.IsExpandoAnimating());
        QVERIFY(dialog.GetExpandoTimer()->isActive());
        QCOMPARE(dialog.GetExpandoTimer()->intervalAsDuration(), 25ms);
        QCOMPARE(dialog.GetExpandoButton()->text(), QStringLiteral("Hide &details <<"));
        LayOut(dialog);
        QCOMPARE(area->height(), 0);
        // What the area adds to the dialog beyond its own height (the layout's spacing).
        const int spacing = dialog.height() - closedSize.height();

        const std::vector<int> opening = StepUntilSettled(dialog);
        QVERIFY2(!opening.empty(), "the details showed before the area was full");
        // A tenth of the height a tick, the last tick the rest.
        const int step = std::max(1, detailsHeight / 10);
        QCOMPARE(opening.size(), std::size_t((detailsHeight + step - 1) / step));
        for (const int move : Moves(0, opening))
            QVERIFY2(move == step || (move > 0 && move < step && opening.back() == detailsHeight),
                     qPrintable(QString::number(move)));
        QCOMPARE(opening.back(), detailsHeight);
        QVERIFY(!dialog.IsExpandoAnimating());
        QVERIFY(!dialog.GetExpandoTimer()->isActive());
        QVERIFY(dialog.GetExpandedInformation()->isVisible());
        QCOMPARE(dialog.size(), opened.size());
        QCOMPARE(dialog.height(), closedSize.height() + spacing + area->height());

        QTest::mouseClick(dialog.GetExpandoButton(), Qt::LeftButton);
        QVERIFY(dialog.IsExpandoAnimating());
        QVERIFY(!dialog.GetExpandedInformation()->isVisible());
        const std::vector<int> closing = StepUntilSettled(dialog);
        QVERIFY(!closing.empty());
        QCOMPARE(closing.back(), 0);
        for (const int move :
             Moves(detailsHeight, std::vector<int>(closing.begin(), closing.end() - 1)))
            QCOMPARE(move, -step);
        QVERIFY(!area->isVisible());
        QCOMPARE(dialog.size(), closedSize);
        QCOMPARE(dialog.GetExpandoButton()->text(), QStringLiteral("See &details >>"));
    }

    // A click while the details open turns the steps back from where they are.
    void expandoTurnsBack()
    {
        const CWindowAnimations animations(true, true);
        CXTaskDialog dialog(DetailsConfig(0));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize closedSize = dialog.size();
        QTest::mouseClick(dialog.GetExpandoButton(), Qt::LeftButton);
        for (int tick = 0; tick < 3; ++tick)
            dialog.StepExpandoAnimation();
        LayOut(dialog);
        const int reached = dialog.GetExpandoArea()->height();
        QVERIFY(reached > 0);
        QTest::keyClick(dialog.GetExpandoButton(), Qt::Key_Space);
        QVERIFY(dialog.IsExpandoAnimating());
        const std::vector<int> closing = StepUntilSettled(dialog);
        QVERIFY(!closing.empty());
        QCOMPARE(closing.size(), 3u);
        QVERIFY(closing.front() < reached);
        QVERIFY(!dialog.IsExpanded());
        QVERIFY(!dialog.GetExpandedInformation()->isVisible());
        QCOMPARE(dialog.size(), closedSize);
    }

    // Where the desktop animates nothing (its general effects off), or not the opening of a
    // window's parts, the details open and close at once.
    void expandoAtOnce_data()
    {
        QTest::addColumn<bool>("general");
        QTest::addColumn<bool>("toolBox");
        QTest::newRow("effects off") << false << true;
        QTest::newRow("no toolbox animation") << true << false;
    }
    void expandoAtOnce()
    {
        QFETCH(bool, general);
        QFETCH(bool, toolBox);
        const CWindowAnimations animations(general, toolBox);
        CXTaskDialog opened(DetailsConfig(ExpandedByDefault));
        CXTaskDialog dialog(DetailsConfig(0));
        opened.show();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&opened));
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QSize closedSize = dialog.size();
        QTest::mouseClick(dialog.GetExpandoButton(), Qt::LeftButton);
        QVERIFY(!dialog.IsExpandoAnimating());
        QVERIFY(!dialog.GetExpandoTimer()->isActive());
        QVERIFY(dialog.GetExpandedInformation()->isVisible());
        LayOut(dialog);
        QCOMPARE(dialog.size(), opened.size());
        QTest::mouseClick(dialog.GetExpandoButton(), Qt::LeftButton);
        QVERIFY(!dialog.GetExpandedInformation()->isVisible());
        LayOut(dialog);
        QCOMPARE(dialog.size(), closedSize);
    }

    // The rule of the guard on its own: a press on an answer within the double-click interval
    // after the details toggled is dropped; a press at the interval or later, before any toggle,
    // or timed before the toggle (a clock that wrapped) answers. The last toggle counts.
    void detailsClickGuardRule()
    {
        struct CCase
        {
            const char* name;
            std::vector<std::chrono::milliseconds> toggles;
            std::chrono::milliseconds press;
            bool dropped;
        };
        for (const CCase& c : {
                 CCase{"no toggle", {}, 10ms, false},
                 CCase{"at the toggle", {1000ms}, 1000ms, true},
                 CCase{"just inside the interval", {1000ms}, 1399ms, true},
                 CCase{"at the interval", {1000ms}, 1400ms, false},
                 CCase{"later", {1000ms}, 5000ms, false},
                 CCase{"timed before the toggle", {1000ms}, 999ms, false},
                 CCase{"after the last of two toggles", {1000ms, 3000ms}, 3100ms, true},
             }) {
            CDetailsClickGuard guard(400ms);
            for (const std::chrono::milliseconds toggle : c.toggles)
                guard.OnDetailsToggled(toggle);
            QVERIFY2(guard.IsAnswerPressDropped(c.press) == c.dropped, c.name);
        }
    }

    // Opening the details moves the command links below them at once, so the second click of a
    // double-click on "See details >>" falls on an answer: it is dropped, and the dialog waits
    // with its details open. A later click on a link answers; so does a click at once after the
    // details were opened from the keyboard, where no double-click can be.
    void aDoubleClickOnTheDetailsAnswersNothing()
    {
        const CWindowAnimations animations(false, false);
        CTaskDialogConfig config = DetailsConfig(UseCommandLinks);
        config.buttons = kThreeCustom;
        config.expandedInformation += "\nThe fifth.\nThe sixth.";
        const auto linkCentre = [](CXTaskDialog& dialog, int id) {
            QAbstractButton* link = dialog.FindButton(id);
            return link->mapTo(&dialog, link->rect().center());
        };
        {
            CXTaskDialog dialog(config);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QPushButton* details = dialog.GetExpandoButton();
            QWidget* under =
                DoubleClickAsItMoves(dialog, details->mapTo(&dialog, details->rect().center()));
            QVERIFY2(qobject_cast<QCommandLinkButton*>(under) != nullptr,
                     "the second click falls on an answer");
            QVERIFY(dialog.isVisible());
            QVERIFY(dialog.IsExpanded());
            QCOMPARE(dialog.GetSelectedButton(), 0);

            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, linkCentre(dialog, 101));
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.GetSelectedButton(), 101);
        }
        {
            CXTaskDialog dialog(config);
            dialog.show();
            QVERIFY(QTest::qWaitForWindowExposed(&dialog));
            QTest::keyClick(dialog.GetExpandoButton(), Qt::Key_Space);
            QVERIFY(dialog.IsExpanded());
            QTest::mouseClick(dialog.windowHandle(), Qt::LeftButton, {}, linkCentre(dialog, 102));
            QCOMPARE(dialog.GetSelectedButton(), 102);
        }
    }

    // The dialog opens centred on the work area of its parent's monitor, not over its parent
    // (here in a corner of the screen).
    void opensCentredOnTheWorkAreaOfItsParentsMonitor()
    {
        QWidget parent;
        const QRect work = QGuiApplication::primaryScreen()->availableGeometry();
        parent.setGeometry(QRect(work.topLeft() + QPoint(10, 10), QSize(200, 150)));
        parent.show();
        QVERIFY(QTest::qWaitForWindowExposed(&parent));
        CXTaskDialog dialog(Config(OkButton), &parent);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        const QRect frame = dialog.frameGeometry();
        QCOMPARE(frame.topLeft(), CentreOn(work, frame.size()));
        QVERIFY(std::abs(2 * frame.left() + frame.width() - (2 * work.left() + work.width())) <= 1);
        QVERIFY(std::abs(2 * frame.top() + frame.height() - (2 * work.top() + work.height())) <= 1);
    }

    // The monitor nearest a window is the one it overlaps most, else the one closest to it; a
    // window is centred on that monitor's work area, in integer halves.
    void nearestMonitorAndItsCentre()
    {
        const std::vector<CMonitorAreas> monitors{
            {QRect(0, 0, 1920, 1080), QRect(0, 0, 1920, 1040)},
            {QRect(1920, 0, 1280, 1024), QRect(1920, 30, 1280, 994)},
        };
        struct CCase
        {
            const char* name;
            QRect window;
            std::size_t monitor;
        };
        for (const CCase& c : {
                 CCase{"on the first", QRect(100, 100, 400, 300), 0},
                 CCase{"on the second", QRect(2000, 100, 400, 300), 1},
                 CCase{"mostly on the second", QRect(1800, 100, 400, 300), 1},
                 CCase{"mostly on the first", QRect(1700, 100, 400, 300), 0},
                 CCase{"off every screen, right", QRect(4000, 100, 100, 100), 1},
                 CCase{"off every screen, left", QRect(-500, 2000, 100, 100), 0},
             })
            QVERIFY2(NearestMonitor(c.window, monitors) == c.monitor, c.name);
        QCOMPARE(CentreOn(monitors[1].workArea, QSize(400, 200)), QPoint(2360, 427));
        QCOMPARE(CentreOn(QRect(0, 0, 101, 101), QSize(10, 10)), QPoint(45, 45));
        QCOMPARE(CentreOn(QRect(0, 0, 100, 100), QSize(130, 10)), QPoint(-15, 45));
    }

    // As it first shows, a dialog asks for the event sound of its main icon: an error, a warning
    // and an information sound as the freedesktop sound theme names them; a shield, no icon or a
    // footer icon alone sound nothing. Showing it again does not sound again.
    void iconSounds_data()
    {
        QTest::addColumn<int>("mainIcon");
        QTest::addColumn<int>("footerIcon");
        QTest::addColumn<QStringList>("sounds");
        QTest::newRow("error") << int(EIcon::Error) << int(EIcon::None)
                               << QStringList{"dialog-error"};
        QTest::newRow("warning") << int(EIcon::Warning) << int(EIcon::Information)
                                 << QStringList{"dialog-warning"};
        QTest::newRow("information")
            << int(EIcon::Information) << int(EIcon::None) << QStringList{"dialog-information"};
        QTest::newRow("shield") << int(EIcon::Shield) << int(EIcon::None) << QStringList{};
        QTest::newRow("no icon") << int(EIcon::None) << int(EIcon::None) << QStringList{};
        QTest::newRow("footer icon only") << int(EIcon::None) << int(EIcon::Error) << QStringList{};
    }
    void iconSounds()
    {
        QFETCH(int, mainIcon);
        QFETCH(int, footerIcon);
        QFETCH(QStringList, sounds);
        CSoundRecorder recorder;
        CTaskDialogConfig config = Config(OkButton);
        config.mainIcon = static_cast<EIcon>(mainIcon);
        config.footerIcon = static_cast<EIcon>(footerIcon);
        config.footer = "Footer.";
        CXTaskDialog dialog(config);
        QVERIFY(recorder.heard.isEmpty());
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(recorder.heard, sounds);
        dialog.hide();
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(recorder.heard, sounds);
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

    // Every run of link-marked text in turn: the shown text is ParseHyperlinks', the targets are
    // the HREFs without quotes.
    void splitHyperlinks()
    {
        struct CCase
        {
            const char* text;
            std::vector<CHyperlinkRun> runs;
        };
        const CCase cases[] = {
            {"See <A HREF=\"https://x\">the page</A> now.",
             {{"See ", ""}, {"the page", "https://x"}, {" now.", ""}}},
            {"<A HREF=a>one</A> and <A HREF='b'>two</A>",
             {{"one", "a"}, {" and ", ""}, {"two", "b"}}},
            {"a <A HREF=x b </A>c", {{"a <A HREF=x b c", ""}}},
            {"<A HREF=x>open to the end", {{"open to the end", "x"}}},
            {"<A HREF=x></A>empty link", {{"empty link", ""}}},
            {"x < 1 & y > 2", {{"x < 1 & y > 2", ""}}},
        };
        for (const CCase& test : cases) {
            const std::vector<CHyperlinkRun> runs = SplitHyperlinks(test.text);
            QCOMPARE(runs.size(), test.runs.size());
            std::string shown;
            for (std::size_t i = 0; i < runs.size(); ++i) {
                QCOMPARE(runs[i].text, test.runs[i].text);
                QCOMPARE(runs[i].target, test.runs[i].target);
                shown += runs[i].text;
            }
            QCOMPARE(shown, ParseHyperlinks(test.text));
        }
    }

    // The owner hears the user's clicks in the order they come, and nothing of its own requests;
    // with hyperlinks on, links are clicked by keyboard and the rest of the text stays plain.
    void ownerHearsTheUser()
    {
        CTaskDialogConfig config = Config(OkButton | CancelButton, {}, EnableHyperlinks);
        config.content = "Read <A HREF=\"https://example.org/help\">the help</A> <first> & last.";
        config.footer = "Footer <A HREF=\"mailto:a@example.org\">mail</A>";
        config.expandedInformation = "Details.";
        config.radioButtons = {{10, "Ten"}, {11, "Eleven"}};
        config.verificationText = "Remember";
        CRecordingOwner owner;
        CXTaskDialog dialog(config, nullptr, &owner);
        QCOMPARE(owner.dialog, &dialog);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));

        QLabel* content = dialog.GetElementLabel(EElement::Content);
        QCOMPARE(ShownText(*content), QStringLiteral("Read the help <first> & last."));
        ClickIndicator(dialog.FindRadioButton(11));
        ClickIndicator(dialog.findChild<QCheckBox*>(QStringLiteral("verification")));
        QTest::mouseClick(dialog.GetExpandoButton(), Qt::LeftButton);
        ActivateFirstLink(*content);
        ActivateFirstLink(*dialog.GetElementLabel(EElement::Footer));
        // The owner's own requests are not told back to it.
        dialog.ClickRadioButton(10);
        dialog.ClickVerification(false, true);
        QVERIFY(dialog.FindRadioButton(10)->isChecked());
        QVERIFY(dialog.findChild<QCheckBox*>(QStringLiteral("verification"))->hasFocus());
        // Assistive technology toggles without clicking; the owner hears it all the same.
        QAccessibleInterface* radio =
            QAccessible::queryAccessibleInterface(dialog.FindRadioButton(11));
        radio->actionInterface()->doAction(QAccessibleActionInterface::toggleAction());
        QTest::mouseClick(dialog.FindButton(IDOK), Qt::LeftButton);

        QCOMPARE(owner.heard,
                 (QStringList{"constructed", "created", "radio 11", "verification 1", "expanded 1",
                              "link https://example.org/help", "link mailto:a@example.org",
                              "radio 11", "button 1", "destroyed"}));
        QCOMPARE(dialog.GetSelectedRadioButton(), 11);
        QVERIFY(!dialog.IsVerificationChecked());
    }

    // An owner that answers "keep open" keeps the dialog on the screen with nothing recorded, for
    // a button, for Escape and for the close box alike; the next click goes through.
    void ownerKeepsTheDialogOpen()
    {
        CTaskDialogConfig config = Config(OkButton | CancelButton);
        config.verificationText = "Remember";
        CRecordingOwner owner;
        owner.keepOpen = {true, true, true};
        CXTaskDialog dialog(config, nullptr, &owner);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        dialog.findChild<QCheckBox*>(QStringLiteral("verification"))->click();
        QTest::mouseClick(dialog.FindButton(IDOK), Qt::LeftButton);
        QTest::keyClick(&dialog, Qt::Key_Escape);
        dialog.close();
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.GetSelectedButton(), 0);
        QVERIFY(!dialog.IsVerificationChecked());
        QTest::mouseClick(dialog.FindButton(IDOK), Qt::LeftButton);
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.GetSelectedButton(), IDOK);
        QVERIFY(dialog.IsVerificationChecked());
        QCOMPARE(owner.heard, (QStringList{"constructed", "created", "verification 1", "button 1",
                                           "button 2", "button 2", "button 1", "destroyed"}));
    }

    // The requests change what the dialog shows; those naming what the dialog does not show
    // change nothing.
    void requestsChangeTheDialog()
    {
        CTaskDialogConfig config = Config(OkButton, {{100, "Go"}}, ShowProgressBar);
        config.content = "Working.";
        config.mainIcon = EIcon::Information;
        CXTaskDialog dialog(config);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));

        dialog.EnableButton(100, false);
        QVERIFY(!dialog.FindButton(100)->isEnabled());
        dialog.EnableButton(999, false);

        QVERIFY(dialog.SetElementText(EElement::Content, "Half way."));
        QCOMPARE(dialog.GetElementLabel(EElement::Content)->text(), QStringLiteral("Half way."));
        QVERIFY(dialog.SetElementText(EElement::MainInstruction, "Copying"));
        QCOMPARE(dialog.GetElementLabel(EElement::MainInstruction)->text(),
                 QStringLiteral("Copying"));
        QVERIFY(!dialog.SetElementText(EElement::Footer, "No footer here"));
        QVERIFY(!dialog.SetElementText(EElement::ExpandedInformation, "Nor details"));

        QProgressBar* bar = dialog.GetProgressBar();
        QVERIFY(bar != nullptr && bar->isVisible());
        dialog.SetProgressBarRange(0, 40);
        QCOMPARE(dialog.SetProgressBarPosition(10), 0);
        QCOMPARE(dialog.SetProgressBarPosition(30), 10);
        QCOMPARE(bar->maximum(), 40);
        const QColor normal = bar->palette().color(QPalette::Highlight);
        dialog.SetProgressBarState(EProgressState::Error);
        QVERIFY(bar->palette().color(QPalette::Highlight) != normal);
        dialog.SetProgressBarState(EProgressState::Normal);
        QCOMPARE(bar->palette().color(QPalette::Highlight), normal);
        dialog.SetMarqueeProgressBar(true);
        QVERIFY(dialog.IsMarquee());
        QCOMPARE(bar->maximum(), 0);
        dialog.SetMarqueeProgressBar(false);
        QCOMPARE(bar->maximum(), 40);
        QCOMPARE(bar->value(), 30);

        const QImage plain = dialog.FindButton(100)->grab().toImage();
        dialog.SetButtonElevationRequiredState(100, true);
        QVERIFY(!dialog.FindButton(100)->icon().isNull());
        dialog.SetButtonElevationRequiredState(100, false);
        QCOMPARE(dialog.FindButton(100)->grab().toImage(), plain);

        auto* icon = dialog.findChild<QLabel*>(QStringLiteral("mainIcon"));
        const QImage information = icon->pixmap().toImage();
        dialog.UpdateIcon(EIconElement::Main, EIcon::Error);
        QVERIFY(icon->pixmap().toImage() != information);
        // The dialog was shown without a footer icon: there is no place for one.
        dialog.UpdateIcon(EIconElement::Footer, EIcon::Warning);
        QVERIFY(dialog.findChild<QLabel*>(QStringLiteral("footerIcon")) == nullptr);
    }

    // A marquee bar runs from the start without a position.
    void marqueeFromTheStart()
    {
        CXTaskDialog dialog(Config(CancelButton, {}, ShowMarqueeProgressBar));
        QVERIFY(dialog.IsMarquee());
        QCOMPARE(dialog.GetProgressBar()->maximum(), 0);
        const CXTaskDialog without(Config(OkButton));
        QVERIFY(without.GetProgressBar() == nullptr);
    }

    // With the timer the owner hears the time since the dialog came up, every tick; answering
    // true starts the count again. Here the owner restarts at the first tick and closes the
    // dialog at the third, through a request.
    void timerTicks()
    {
        CRecordingOwner owner;
        std::vector<int> reported;
        std::vector<qint64> own;
        QElapsedTimer clock;
        owner.onTimer = [&](int milliseconds) {
            reported.push_back(milliseconds);
            own.push_back(clock.elapsed());
            if (reported.size() == 3) owner.dialog->ClickButton(IDOK);
            return reported.size() == 1;
        };
        CXTaskDialog dialog(Config(OkButton, {}, CallbackTimer), nullptr, &owner);
        QSignalSpy finished(&dialog, &QDialog::finished);
        clock.start();
        dialog.show();
        QVERIFY(finished.wait(10000));
        QCOMPARE(reported.size(), 3u);
        QVERIFY(reported[2] > reported[1]);
        // Restarted at the first tick: the second counts from there, not from the start.
        QVERIFY2(
            reported[1] <= own[1] - own[0] + own[0] / 2,
            qPrintable(
                QStringLiteral("%1 ms after a restart %2 ms in").arg(reported[1]).arg(own[0])));
        QCOMPARE(owner.heard.last(), QStringLiteral("destroyed"));
    }

    // A client that derives from the task dialog client hears the run and sends its requests to
    // the running dialog: here it disables Yes as the dialog comes up and keeps the dialog open
    // on the first No.
    void clientAsOwner()
    {
        class CClient final : public CXTaskDialogClient
        {
          public:
            int noClicks = 0;
            void OnCreated() override
            {
                GetRunningDialog()->EnableButton(TASK_DIALOG::IDYES, false);
            }
            bool OnButtonClicked(int id) override
            {
                return id == TASK_DIALOG::IDNO && ++noClicks == 1;
            }
        };
        CClient client;
        client.SetCommonButtons(YesButton | NoButton);
        CDialogScript script;
        script.Then([](QWidget* dialog) {
            auto* task = qobject_cast<CXTaskDialog*>(dialog);
            QVERIFY(!task->FindButton(IDYES)->isEnabled());
            task->FindButton(IDNO)->click();
            QVERIFY(task->isVisible());
            task->FindButton(IDNO)->click();
        });
        QCOMPARE(client.DoModal(), IDNO);
        QCOMPARE(client.noClicks, 2);
        QVERIFY(client.GetRunningDialog() == nullptr);
        QVERIFY(script.Unexpected().isEmpty());
    }
};

QTEST_MAIN(CTaskDialogTest)
#include "test_taskdialog.moc"
