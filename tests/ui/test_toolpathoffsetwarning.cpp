// The tool-path offset warning: whether a change between filled and unfilled fits the cut's side,
// which answers are offered, what the user's choice gives, and the opt-out kept in the settings.
#include "cuts/cuttoolpathconfig.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/toolpathoptions/toolpathoffsetwarningdlg.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QtTest>

#include <vector>

namespace {

using Warning = CToolpathOffsetWarningDlg;

// One row holds the constructor arguments for a warning and the result expected from it. The
// instruction is compared only when buttons are listed, so a fitting row leaves it empty.
struct CCase
{
    const char* name;
    bool newFilled;
    int side;
    double offset;
    // Order counts: the ids are compared as whole vectors, so the dialog must list its buttons in
    // this sequence.
    std::vector<int> buttons;  // empty: the new state fits, nothing is asked
    const char* instruction;
};

// In these rows an unfilled cut fits On, a filled one fits Inside, and Outside fits neither. A
// switch is offered only at offset 0: Inside becoming unfilled offers kSwitchToOn at 0.0, but at
// 0.25 only kKeep and kShowOffsetOptions remain.
const CCase kCases[] = {
    {"on, becoming filled",
     true,
     CCutToolPathConfig::LOCATION_ON_LINE,
     0.0,
     {Warning::kKeep, Warning::kSwitchToInside, Warning::kShowOffsetOptions},
     "The toolpath offset is set to: On"},
    {"on, becoming unfilled", false, CCutToolPathConfig::LOCATION_ON_LINE, 0.0, {}, ""},
    {"inside, becoming filled", true, CCutToolPathConfig::LOCATION_INSIDE, 0.25, {}, ""},
    {"inside, becoming unfilled",
     false,
     CCutToolPathConfig::LOCATION_INSIDE,
     0.0,
     {Warning::kKeep, Warning::kSwitchToOn, Warning::kShowOffsetOptions},
     "The toolpath offset is set to: Inside"},
    {"inside with offset, becoming unfilled",
     false,
     CCutToolPathConfig::LOCATION_INSIDE,
     0.25,
     {Warning::kKeep, Warning::kShowOffsetOptions},
     "The toolpath offset is set to: Inside + 0.250"},
    {"outside, becoming filled",
     true,
     CCutToolPathConfig::LOCATION_OUTSIDE,
     0.0,
     {Warning::kKeep, Warning::kShowOffsetOptions},
     "The toolpath offset is set to: Outside"},
    {"outside, becoming unfilled",
     false,
     CCutToolPathConfig::LOCATION_OUTSIDE,
     0.125,
     {Warning::kKeep, Warning::kShowOffsetOptions},
     "The toolpath offset is set to: Outside + 0.125"},
};

}  // namespace

class CToolPathOffsetWarningTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    void offersTheAnswersThatFit()
    {
        // The expected instructions spell offsets with a decimal point, as in "0.250", so the
        // default locale is pinned. The guard puts the old one back even when a failed check
        // returns early from the loop.
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        CProgram program;
        for (const CCase& c : kCases) {
            // The warning is only constructed here, not run: its buttons and instruction can be
            // read without DoModal.
            const Warning warning(c.newFilled, c.side, c.offset, program.app);
            QVERIFY2(warning.IsWarningNeeded() == !c.buttons.empty(), c.name);
            if (c.buttons.empty()) continue;
            std::vector<int> ids;
            for (const auto& button : warning.GetDialog().GetConfig().buttons)
                ids.push_back(button.id);
            QVERIFY2(ids == c.buttons, c.name);
            QCOMPARE(warning.GetDialog().GetConfig().mainInstruction, std::string(c.instruction));
        }
    }

    // A fitting change asks nothing; the user's switch is the choice; "Do not show this dialog
    // again." is kept in the settings and silences every later warning.
    void answersAndOptOut()
    {
        CProgram program;
        // An unfilled cut on the line fits, so this runs before any script exists to answer a
        // dialog.
        Warning fits(false, CCutToolPathConfig::LOCATION_ON_LINE, 0.0, program.app);
        QVERIFY(!fits.DoModal());
        QCOMPARE(fits.GetChoice(), Warning::kKeep);

        CDialogScript script;
        // Each answer is queued before the DoModal call that it has to answer.
        script.Click(Warning::kSwitchToInside);
        Warning filled(true, CCutToolPathConfig::LOCATION_ON_LINE, 0.0, program.app);
        QVERIFY(filled.DoModal());
        QCOMPARE(filled.GetChoice(), Warning::kSwitchToInside);

        script.Escape();
        Warning cancelled(true, CCutToolPathConfig::LOCATION_OUTSIDE, 0.0, program.app);
        // DoModal gives true for the switch above but false for Escape, which leaves the choice at
        // kKeep.
        QVERIFY(!cancelled.DoModal());
        QCOMPARE(cancelled.GetChoice(), Warning::kKeep);

        script.Then([](QWidget* dialog) {
            auto* verification = dialog->findChild<QCheckBox*>();
            // A failure here returns from the lambda only, not from the test function.
            QVERIFY(verification != nullptr);
            verification->click();
            // The box is ticked first, since the click on Keep ends the dialog.
            qobject_cast<CXTaskDialog*>(dialog)->FindButton(Warning::kKeep)->click();
        });
        Warning optOut(false, CCutToolPathConfig::LOCATION_INSIDE, 0.0, program.app);
        QVERIFY(!optOut.DoModal());
        QVERIFY(script.IsDone());
        QVERIFY(program.app.IsNoticeOptedOut(EOptOutNotice::ToolPathOffset));
        // This warning differs from the opted-out one in fill and side but shares its program.app.
        // The opt-out leaves IsWarningNeeded true and only keeps DoModal from asking; no answer is
        // queued for it.
        Warning silenced(true, CCutToolPathConfig::LOCATION_ON_LINE, 0.0, program.app);
        QVERIFY(silenced.IsWarningNeeded());
        QVERIFY(!silenced.DoModal());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
    }
};

QTEST_MAIN(CToolPathOffsetWarningTest)
#include "test_toolpathoffsetwarning.moc"
