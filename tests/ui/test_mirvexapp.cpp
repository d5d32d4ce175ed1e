// The application object: the libraries it loads at start-up from the user's folder (defaults
// copied on first use, damaged files reported and kept untouched), the tolerances it answers from
// the machine configuration, and the questions it puts to the user.
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "support/tempfolder.h"
#include "ui/app/mirvexapp.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/recentfilelist.h"

#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QtTest>

namespace fs = std::filesystem;

namespace {

// The build must define MIRVEX_RESOURCE_DIR; the files below it are the reference that first-start
// copies are compared with.
const fs::path kDefaults = fs::path(MIRVEX_RESOURCE_DIR) / "defaults";

// Gives each test its own folder, settings and application, so that no test reads what another
// wrote. The order of the members matters: they are built as declared, and settings needs the path
// of folder, while app needs both. They are destroyed in reverse, so the folder outlives its
// users.
struct CApp
{
    // The app gets the user's data folder first and the defaults second. The settings go to an INI
    // file in the same folder, which keeps the tests away from the settings store of whoever runs
    // them.
    CApp()
        : settings(QString::fromStdString((folder / "settings.ini").string()),
                   QSettings::IniFormat),
          app({folder / "data", kDefaults}, settings)
    {}
    [[nodiscard]] fs::path Data(const char* name) const { return folder / "data" / name; }

    CTempFolder folder;
    QSettings settings;
    CMirvexApp app;
};

}  // namespace

// A function ending in _data fills a table, and QtTest runs the test of the same name once per
// row. Tests that open a dialog script the reply first, then make the call that opens it, and
// check the outcome afterwards.
class CMirvexAppTest : public QObject
{
    Q_OBJECT

  private slots:
    // QtTest calls this once before the first test, so the classes are registered before any CApp
    // loads or holds a document.
    void initTestCase() { RegisterPartFileClasses(); }

    void firstStartCopiesTheDefaults()
    {
        CApp each;
        QVERIFY(each.app.LoadLibraries().empty());
        for (const char* name : {"Mirvex.tools", "Mirvex.machine", "Mirvex.materials"}) {
            QVERIFY2(fs::exists(each.Data(name)), name);
            QCOMPARE(ReadFileText(each.Data(name)), ReadFileText(kDefaults / name));
        }
        QVERIFY(!each.app.GetToolLibrary().GetTools().empty());
        // Compares contents, so the snapshot may be a separate object, whereas the services below
        // are compared by address: the global accessor must return this very app's object.
        QCOMPARE(*each.app.GetToolLibrarySnapshot(), each.app.GetToolLibrary());
        QVERIFY(!each.app.GetMaterialName(1).empty());
        QCOMPARE(&GetApplicationServices(), &each.app.GetServices());
    }

    // A library file that cannot be read is reported once, under its library's name, and stays
    // exactly as it was (with a copy beside it); nothing is written over it.
    void damagedLibrariesAreReportedAndKept_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("title");
        QTest::newRow("tools") << "Mirvex.tools"
                               << "Tool library";
        QTest::newRow("machine") << "Mirvex.machine"
                                 << "Machine configuration";
        QTest::newRow("materials") << "Mirvex.materials"
                                   << "Materials library";
    }
    void damagedLibrariesAreReportedAndKept()
    {
        QFETCH(QString, file);
        QFETCH(QString, title);
        CApp each;
        // The damaged file has to be in place before LoadLibraries runs; otherwise the load would
        // copy the default, as on a first start.
        fs::create_directories(each.folder / "data");
        const std::string damaged = "<not a library";
        const fs::path path = each.folder.Write(fs::path("data") / file.toStdString(), damaged);

        const std::vector<CResultWMessages> problems = each.app.LoadLibraries();
        // One problem exactly: the other two libraries are absent here, and filling them from the
        // defaults is no problem to report.
        QCOMPARE(problems.size(), std::size_t{1});
        QCOMPARE(QString::fromStdString(problems.front().GetTitle()), title);
        QVERIFY(problems.front().HasMessages());
        QCOMPARE(ReadFileText(path), damaged);
        QCOMPARE(ReadFileText(fs::path(path.string() + ".bak")), damaged);

        // The main window shows them in one error and warning dialog.
        CRecentFileList recent(each.settings);
        CDocTemplateWPart docTemplate(each.app.GetDocument(), recent);
        CMainFrame frame(each.app, docTemplate, recent);
        CDialogScript script;
        script.Escape();
        frame.ShowLibraryProblems(problems);
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Library Problems")});
        // Read once more because showing the problems must not write over the file either.
        QCOMPARE(ReadFileText(path), damaged);
    }

    void machineToleranceFollowsTheMachine()
    {
        CApp each;
        QVERIFY(each.app.LoadLibraries().empty());
        const CMillMachineConfiguration& machine = each.app.GetMachineConfiguration();
        const double inMachineUnits = machine.GetCurveApproximation();
        // The machine states its approximation in its own length units, and the app is asked for
        // millimetres. On an inch machine 0.001 would become 0.0254; on a millimetre machine the
        // factor 1.0 leaves the value as it is.
        const double factor = machine.GetDefaultLengthUnits() == ELengthUnit::Inches ? 25.4 : 1.0;
        QCOMPARE(each.app.GetTolerance(EToleranceKind::Machine, ELengthUnit::Millimetres),
                 inMachineUnits * factor);
        QCOMPARE(each.app.GetTolerance(EToleranceKind::Fine, ELengthUnit::Inches), 0.01);
    }

    // The names of cuts with invalid tools reach the clipboard only when the user asks.
    void invalidToolNamesAreCopiedOnRequest_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("clipboard");
        // An answer of 0 stands for the Escape key, any other value is the id of the button to
        // click. Only button 100 may replace the clipboard text.
        QTest::newRow("OK keeps the clipboard") << TASK_DIALOG::IDOK << "the user's text";
        QTest::newRow("Escape keeps the clipboard") << 0 << "the user's text";
        QTest::newRow("Copy names") << 100 << "Circle <1>\nGroup member";
    }
    void invalidToolNamesAreCopiedOnRequest()
    {
        QFETCH(int, answer);
        QFETCH(QString, clipboard);
        CApp each;
        // The clipboard outlives a single row, so each row starts from known text; the two
        // refusing rows must find it unchanged.
        QGuiApplication::clipboard()->setText(QStringLiteral("the user's text"));
        CDialogScript script;
        // Runs on the open dialog. The two names are joined by a line break, and the angle
        // brackets in "Circle <1>" must stay literal, both in the label and in the copied text.
        script.Then([answer](QWidget* dialog) {
            QCOMPARE(dialog->findChild<QLabel*>(QStringLiteral("content"))->text(),
                     QStringLiteral("Circle <1>\nGroup member"));
            if (answer == 0)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                qobject_cast<CXTaskDialog*>(dialog)->FindButton(answer)->click();
        });
        each.app.ShowInvalidCutTools({"Circle <1>", "Group member"});
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Tools Are Invalid")});
        QCOMPARE(QGuiApplication::clipboard()->text(), clipboard);
    }

    // The opt-out box answers whether the user ticked it, whichever way the notice was closed.
    void warningOptOut_data()
    {
        QTest::addColumn<bool>("tick");
        QTest::addColumn<bool>("escape");
        QTest::newRow("OK") << false << false;
        QTest::newRow("ticked, OK") << true << false;
        QTest::newRow("ticked, Escape") << true << true;
    }
    void warningOptOut()
    {
        QFETCH(bool, tick);
        QFETCH(bool, escape);
        CApp each;
        CDialogScript script;
        script.Then([tick, escape](QWidget* dialog) {
            auto* box = dialog->findChild<QCheckBox*>(QStringLiteral("verification"));
            QCOMPARE(box->text(), QStringLiteral("Do not show this dialog again."));
            // The box has to be ticked while the dialog is still open, before either way of
            // closing it.
            if (tick) box->click();
            if (escape)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                qobject_cast<CXTaskDialog*>(dialog)->FindButton(TASK_DIALOG::IDOK)->click();
        });
        // The expected result is tick alone. In the row "ticked, Escape" the answer is still true,
        // although no button was pressed.
        QCOMPARE(each.app.ShowWarningWithOptOut("Title", "Instruction", "Content"), tick);
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Title")});
    }

    // Only Yes agrees; No is the default, so Return cannot agree by accident.
    void yesNoQuestionAnswers_data()
    {
        QTest::addColumn<int>("button");  // 0: Escape
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << TASK_DIALOG::IDYES << true;
        QTest::newRow("no") << TASK_DIALOG::IDNO << false;
        QTest::newRow("escape") << 0 << false;
    }
    void yesNoQuestionAnswers()
    {
        QFETCH(int, button);
        QFETCH(bool, answer);
        CApp each;
        CDialogScript script;
        script.Then([button](QWidget* dialog) {
            // The default flag belongs to QPushButton, hence the cast; the null test comes first
            // so that a missing button fails the check instead of being dereferenced. It is
            // checked in every row, before the reply.
            auto* no = qobject_cast<QPushButton*>(
                qobject_cast<CXTaskDialog*>(dialog)->FindButton(TASK_DIALOG::IDNO));
            QVERIFY(no != nullptr && no->isDefault());
            if (button == 0)
                QTest::keyClick(dialog, Qt::Key_Escape);
            else
                qobject_cast<CXTaskDialog*>(dialog)->FindButton(button)->click();
        });
        QCOMPARE(each.app.AskYesNo("Title", "Instruction", "Content"), answer);
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("Title")});
    }

    // Escape must give the same answer as the Cancel button, so that closing the question never
    // counts as a choice to save or to discard. The enum values travel through the table as int.
    void saveQuestionAnswers_data()
    {
        QTest::addColumn<int>("button");  // 0: Escape
        QTest::addColumn<int>("answer");
        QTest::newRow("save") << 100 << int(ESaveChangesAnswer::Save);
        QTest::newRow("save as") << 101 << int(ESaveChangesAnswer::SaveAs);
        QTest::newRow("do not save") << 102 << int(ESaveChangesAnswer::DontSave);
        QTest::newRow("cancel") << 103 << int(ESaveChangesAnswer::Cancel);
        QTest::newRow("escape") << 0 << int(ESaveChangesAnswer::Cancel);
    }
    void saveQuestionAnswers()
    {
        QFETCH(int, button);
        QFETCH(int, answer);
        CApp each;
        CDialogScript script;
        if (button == 0)
            script.Escape();
        else
            script.Click(button);
        QCOMPARE(int(each.app.AskSaveChanges("part.MirvexPart")), answer);
        // Confirms that the scripted reply was used up, since the returned answer alone would not
        // show that the question was put.
        QVERIFY(script.IsDone());
    }
};

// Creates the QApplication that the widgets and the clipboard need before any test runs.
QTEST_MAIN(CMirvexAppTest)
#include "test_mirvexapp.moc"
