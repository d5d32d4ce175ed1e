// The Make ToolPath command: the creation dialog's checks, the job it starts from the window, its
// progress dialog with Abort and the program it writes.
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "document/mirvexdoc.h"
#include "machine/machineconfiguration.h"
#include "machine/programdialect.h"
#include "programfixture.h"
#include "support/rs274judge.h"
#include "support/tempfolder.h"
#include "ui/app/mirvexapp.h"
#include "ui/base/commandids.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/dialogs/toolpathcreationdlg.h"
#include "ui/mainframe/doctemplatewpart.h"
#include "ui/mainframe/mainframe.h"
#include "ui/mainframe/recentfilelist.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbontable.h"
#include "windowtestsupport.h"

#include <QAction>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressDialog>
#include <QPushButton>
#include <QRadioButton>
#include <QSettings>
#include <QTextBrowser>
#include <QtTest>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <new>
#include <numeric>

namespace fs = std::filesystem;

namespace {

// Answers the creation dialog: G-code into program, then OK.
CDialogScript::Answer CreateGCode(const fs::path& program)
{
    return [program](QWidget* dialog) {
        auto* creation = qobject_cast<CToolPathCreationDlg*>(dialog);
        QVERIFY(creation != nullptr);
        auto* format = creation->findChild<QComboBox*>(QStringLiteral("format"));
        format->setCurrentIndex(format->findData(ToFileNumber(EProgramDialect::GCode)));
        creation->findChild<QLineEdit*>(QStringLiteral("fileName"))->setText(ToQString(program));
        creation->accept();
    };
}

// A gate a job's progress report waits at until the test opens it; once open, it stays open.
class CGate
{
  public:
    void Open()
    {
        {
            const std::scoped_lock lock(m_lock);
            m_open = true;
        }
        m_opened.notify_all();
    }
    // Whether the gate opened within the limit.
    bool Wait(std::chrono::seconds limit)
    {
        std::unique_lock lock(m_lock);
        return m_opened.wait_for(lock, limit, [this] { return m_open; });
    }

  private:
    std::mutex m_lock;
    std::condition_variable m_opened;
    bool m_open = false;
};

}  // namespace

class CToolPathCreationTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The dialog starts from the options it is given and offers "Selected cuts" only with a
    // selection; OK without a file name names what is missing and keeps the dialog open.
    void dialogRefusesWhatValidateRefuses()
    {
        CToolPathOptions options;
        options.Dialect = EProgramDialect::ShopBot;
        options.Units = ELengthUnit::Millimetres;
        options.XYRotation = EAxesRotation::Plus90;
        CToolPathCreationDlg dialog(options, false);
        dialog.show();
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("format"))->currentData().toInt(),
                 ToFileNumber(EProgramDialect::ShopBot));
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("units"))->currentData().toInt(),
                 static_cast<int>(ELengthUnit::Millimetres));
        QCOMPARE(dialog.findChild<QComboBox*>(QStringLiteral("rotation"))->currentData().toInt(),
                 static_cast<int>(EAxesRotation::Plus90));
        QVERIFY(!dialog.findChild<QRadioButton*>(QStringLiteral("selectedCuts"))->isEnabled());

        QString message;
        CDialogScript script;
        script.Then([&message](QWidget* box) {
            auto* messageBox = qobject_cast<QMessageBox*>(box);
            if (messageBox != nullptr) message = messageBox->text();
            qobject_cast<QDialog*>(box)->done(QDialog::Accepted);
        });
        // The refusal shows after OK has returned; the answer reads it when it shows.
        dialog.accept();
        QTRY_COMPARE(message,
                     QStringLiteral("You need to either define a filename to use or use Cancel."));
        QVERIFY(script.IsDone());
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));

        dialog.findChild<QLineEdit*>(QStringLiteral("fileName"))->setText(QStringLiteral("a.sbp"));
        dialog.accept();
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetOptions().FileName, fs::path("a.sbp"));
        QCOMPARE(dialog.GetOptions().Units, ELengthUnit::Millimetres);
        QVERIFY(!dialog.GetOptions().SelectedOnly);
    }

    // The refusal does not hold OK back from assistive technology, which can press it again
    // while the refusal is open: that press adds no second refusal.
    void okPressedPastItsRefusalAddsNone()
    {
        CToolPathCreationDlg dialog(CToolPathOptions{}, false);
        QVERIFY(ShowDialog(dialog));
        QPushButton* ok = dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
        const auto shownRefusals = [&dialog] {
            QList<QMessageBox*> shown = dialog.findChildren<QMessageBox*>();
            shown.removeIf([](const QMessageBox* box) { return !box->isVisible(); });
            return shown;
        };
        QVERIFY(PressAccessibly(*ok));
        QCOMPARE(shownRefusals().size(), 1);
        for (int press = 0; press < 3; ++press)
            QVERIFY(PressAccessibly(*ok));
        QCOMPARE(shownRefusals().size(), 1);
        ClickButton(shownRefusals().front(), QStringLiteral("OK"));
        QVERIFY(shownRefusals().isEmpty());
        QVERIFY(dialog.isVisible());
    }

    // Under a decimal comma the dialog shows the radius with a comma and reads it back as it
    // was; the file name and OK come through the widgets.
    void dialogReadsNumbersInTheUsersLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        CToolPathOptions options;
        options.Radius = 1.5;
        CToolPathCreationDlg dialog(options, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        QCOMPARE(dialog.findChild<CNumberEdit*>(QStringLiteral("radius"))->text(),
                 QStringLiteral("1,5"));
        auto* fileName = dialog.findChild<QLineEdit*>(QStringLiteral("fileName"));
        fileName->setFocus();
        QTest::keyClicks(fileName, QStringLiteral("teil.nc"));
        auto* buttons = dialog.findChild<QDialogButtonBox*>();
        QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.GetOptions().Radius, 1.5);
        QCOMPARE(dialog.GetOptions().FileName, fs::path("teil.nc"));
    }

    // The adjustment surface cannot be switched on: its labels are greyed with their fields.
    // Each format comes from the dialects' table: while it is chosen, a dialect that changes no
    // tool shows its note (the dialog keeps its size either way), and "..." offers its programs'
    // filter first, then the other dialects' and all files, adding its suffix to a bare name.
    void surfaceGreyedAndEachDialectsNoteAndFiles()
    {
        CToolPathOptions options;
        CToolPathCreationDlg dialog(options, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* radius = dialog.findChild<CNumberEdit*>(QStringLiteral("radius"));
        QVERIFY(!radius->isEnabled());
        for (const QLabel* label : dialog.findChildren<QLabel*>())
            if (label->buddy() == radius) QVERIFY(!label->isEnabled());
        auto* note = dialog.findChild<QLabel*>(QStringLiteral("dialectNote"));
        auto* format = dialog.findChild<QComboBox*>(QStringLiteral("format"));
        auto* browse = dialog.findChild<QPushButton*>(QStringLiteral("browseOutput"));
        QVERIFY(note != nullptr && format != nullptr && browse != nullptr);
        QCOMPARE(format->count(), qsizetype(CProgramDialect::Dialects().size()));
        const QSize size = dialog.size();
        for (const CProgramDialect& dialect : CProgramDialect::Dialects()) {
            const int index = format->findData(ToFileNumber(dialect.dialect));
            QVERIFY(index >= 0);
            QCOMPARE(format->itemText(index), UiString(dialect.name));
            format->setFocus();
            format->setCurrentIndex(index);
            QCOMPARE(note->isVisible(), dialect.noToolChangeNote != 0);
            if (dialect.noToolChangeNote != 0)
                QCOMPARE(note->text(), UiString(dialect.noToolChangeNote));
            QCOMPARE(dialog.size(), size);

            QStringList expected{UiFileFilter(dialect.fileFilter)};
            for (const CProgramDialect& other : CProgramDialect::Dialects())
                if (other.dialect != dialect.dialect)
                    expected.append(UiFileFilter(other.fileFilter));
            expected.append(UiFileFilter(UI_STRING::kAllFiles));
            QStringList filters;
            QString suffix;
            CDialogScript script;
            script.Then([&filters, &suffix](QWidget* shown) {
                auto* files = qobject_cast<QFileDialog*>(shown);
                QVERIFY(files != nullptr);
                filters = files->nameFilters();
                suffix = files->defaultSuffix();
                files->reject();
            });
            QTest::mouseClick(browse, Qt::LeftButton);
            QTRY_VERIFY(script.IsDone());
            QVERIFY(script.Unexpected().isEmpty());
            QCOMPARE(filters, expected);
            QCOMPARE(suffix,
                     QString::fromLatin1(dialect.suffix.data(), qsizetype(dialect.suffix.size())));
        }
    }

    // The command needs a part with cuts; it writes a program the judge accepts, opening with
    // the machining summary, and is disabled while the job runs.
    void writesTheProgramOfTheDocument()
    {
        CProgram program;
        QVERIFY(!program.Command(RIBBON_COMMAND::kMakeToolPath)->isEnabled());
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        QVERIFY(program.Command(RIBBON_COMMAND::kMakeToolPath)->isEnabled());

        const fs::path target = program.folder / "out" / "sign.nc";
        fs::create_directories(target.parent_path());
        CDialogScript script;
        script.Then(CreateGCode(target));
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QVERIFY(script.IsDone());
        QVERIFY(program.frame.IsToolPathRunning());
        QVERIFY(!program.Command(RIBBON_COMMAND::kMakeToolPath)->isEnabled());
        QVERIFY(program.frame.GetToolPathProgress() != nullptr);
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QVERIFY(program.Command(RIBBON_COMMAND::kMakeToolPath)->isEnabled());
        QVERIFY(program.frame.GetToolPathProgress() == nullptr);
        // It says where it wrote, and offers that file the next time.
        QCOMPARE(program.frame.GetMessagePane()->text(),
                 QStringLiteral("ToolPath written to %1")
                     .arg(QDir::toNativeSeparators(ToQString(target))));
        QString offered;
        script.Then([&offered](QWidget* dialog) {
            offered = dialog->findChild<QLineEdit*>(QStringLiteral("fileName"))->text();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QVERIFY(script.IsDone());
        QCOMPARE(offered, ToQString(target));
        QVERIFY(!program.frame.IsToolPathRunning());

        const std::string written = ReadFileText(target);
        QVERIFY2(written.starts_with("%\r\n( "), written.substr(0, 200).c_str());
        const std::size_t firstMove = written.find("G01");
        QVERIFY(firstMove != std::string::npos);
        QVERIFY(written.find("machining distance") < firstMove);
        std::vector<int> tools(99);
        std::iota(tools.begin(), tools.end(), 1);
        const ::testing::AssertionResult judged = AcceptedByRs274(written, tools);
        QVERIFY2(judged, judged.message());
        // Nothing but the program itself.
        QCOMPARE(
            std::distance(fs::directory_iterator(target.parent_path()), fs::directory_iterator()),
            1);
    }
    // "ToolPath written to ..." speaks of the document it was made from: closing that document,
    // or opening another one, clears it.
    void theWrittenMessageGoesWithItsDocument()
    {
        CProgram program;
        const fs::path target = program.folder / "out" / "sign.nc";
        fs::create_directories(target.parent_path());
        CDialogScript script;
        const auto writeProgram = [&] {
            script.Then(CreateGCode(target));
            program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
            QVERIFY(script.IsDone());
            QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
            QVERIFY(program.frame.GetMessagePane()->text().startsWith(
                QStringLiteral("ToolPath written to ")));
        };

        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        writeProgram();
        program.Command(RIBBON_COMMAND::kFileClose)->trigger();
        QVERIFY(program.Document().IsPartUndefined());
        QVERIFY(program.frame.GetMessagePane()->text().isEmpty());

        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        writeProgram();
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture("other.MirvexPart")));
        QVERIFY(program.frame.GetMessagePane()->text().isEmpty());
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
    }

    // Closing the document while Make ToolPath runs: the close goes ahead at once, the job
    // finishes the program from the copy it took when the command ran (the very program made
    // without the close, which the judge accepts), and the message pane says nothing of a
    // document that is gone. The job is held in its first progress report until the document
    // has been closed.
    void closingTheDocumentWhileTheJobRunsKeepsItsProgram()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        const fs::path alone = program.folder / "alone" / "sign.nc";
        const fs::path closed = program.folder / "closed" / "sign.nc";
        fs::create_directories(alone.parent_path());
        fs::create_directories(closed.parent_path());
        CDialogScript script;
        script.Then(CreateGCode(alone));
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QVERIFY(script.IsDone());
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);

        CGate documentClosed;
        program.frame.SetToolPathProgressHook(
            [&documentClosed](int) { documentClosed.Wait(std::chrono::seconds(60)); });
        script.Then(CreateGCode(closed));
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QVERIFY(script.IsDone());
        QVERIFY(program.frame.IsToolPathRunning());
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kFileClose));
        program.Command(RIBBON_COMMAND::kFileClose)->trigger();
        QVERIFY(program.Document().IsPartUndefined());
        documentClosed.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QVERIFY(program.frame.GetMessagePane()->text().isEmpty());
        QVERIFY(!program.IsEnabled(RIBBON_COMMAND::kMakeToolPath));
        QVERIFY(program.frame.GetToolPathProgress() == nullptr);

        const std::string written = ReadFileText(closed);
        QVERIFY(!written.empty());
        QVERIFY(written == ReadFileText(alone));
        std::vector<int> tools(99);
        std::iota(tools.begin(), tools.end(), 1);
        const ::testing::AssertionResult judged = AcceptedByRs274(written, tools);
        QVERIFY2(judged, judged.message());
    }

    // Abort asks the job to stop; the frame joins it, writes nothing and shows nothing. The job
    // is held in its first progress report until Abort has been clicked, so it has surely not
    // written anything yet.
    void abortLeavesNoFile()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CGate aborted;
        // A gate that never opens lets the job run on after the guard: it then writes the file.
        program.frame.SetToolPathProgressHook(
            [&aborted](int) { aborted.Wait(std::chrono::seconds(60)); });
        const fs::path target = program.folder / "out" / "sign.nc";
        fs::create_directories(target.parent_path());
        CDialogScript script;
        script.Then(CreateGCode(target));
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QVERIFY(script.IsDone());
        QProgressDialog* progress = program.frame.GetToolPathProgress();
        QVERIFY(progress != nullptr);
        QCOMPARE(progress->windowTitle(), QStringLiteral("ToolPath"));
        auto* abort = progress->findChild<QPushButton*>();
        QVERIFY(abort != nullptr);
        QCOMPARE(abort->text(), QStringLiteral("Abort"));
        abort->click();
        aborted.Open();
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QVERIFY2(script.Unexpected().isEmpty(), qPrintable(script.Unexpected().join(", ")));
        QVERIFY(program.Command(RIBBON_COMMAND::kMakeToolPath)->isEnabled());
        QVERIFY(fs::is_empty(target.parent_path()));
        QVERIFY(program.frame.GetMessagePane()->text().isEmpty());
    }
    // Memory that runs out while the window shows the end of a job is told as the window tells
    // every shortage, once the handler has returned; the program goes on, with Make ToolPath
    // offered again. The words say only what is true: the folder chosen holds a program only
    // where the job wrote one, and a job that could not save or was aborted wrote none.
    void aJobsEndShortOfMemoryIsTold_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<bool>("aborted");
        QTest::addColumn<bool>("written");
        QTest::newRow("a program written") << QStringLiteral("out") << false << true;
        QTest::newRow("no folder to save it in") << QStringLiteral("missing") << false << false;
        QTest::newRow("aborted") << QStringLiteral("out") << true << false;
    }
    void aJobsEndShortOfMemoryIsTold()
    {
        QFETCH(QString, folder);
        QFETCH(bool, aborted);
        QFETCH(bool, written);
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        program.frame.SetToolPathEndHook([] { throw std::bad_alloc(); });
        CGate abortClicked;
        if (aborted)
            program.frame.SetToolPathProgressHook(
                [&abortClicked](int) { abortClicked.Wait(std::chrono::seconds(60)); });
        fs::create_directories(program.folder / "out");
        const fs::path target = program.folder / folder.toStdString() / "sign.nc";
        QString told;
        CDialogScript script;
        script.Then(CreateGCode(target)).Then([&told](QWidget* message) {
            told = TextOf(message);
            QTest::keyClick(message, Qt::Key_Escape);
        });
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        if (aborted) {
            QProgressDialog* progress = program.frame.GetToolPathProgress();
            QVERIFY(progress != nullptr);
            auto* abort = progress->findChild<QPushButton*>();
            QVERIFY(abort != nullptr);
            abort->click();
            abortClicked.Open();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), (QStringList{QStringLiteral("ToolPath Creation"),
                                               QStringLiteral("Not Enough Memory")}));
        QVERIFY2(told.contains(QStringLiteral("there was not enough memory to show what it did")),
                 qPrintable(told));
        QCOMPARE(told.contains(QStringLiteral("in the folder you chose")), written);
        QCOMPARE(told.contains(QStringLiteral("It wrote no program.")), !written);
        QCOMPARE(fs::exists(target), written);
        QVERIFY(program.frame.GetToolPathProgress() == nullptr);
        QVERIFY(program.IsEnabled(RIBBON_COMMAND::kMakeToolPath));
    }

    // A job that cannot save tells why in the error and warning dialog.
    void showsWhatTheJobHasToTell()
    {
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CDialogScript script;
        script.Then(CreateGCode(program.folder / "missing" / "sign.nc")).Escape();
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), (QStringList{QStringLiteral("ToolPath Creation"),
                                               QStringLiteral("ToolPath Information")}));
        QVERIFY(!fs::exists(program.folder / "missing"));
    }

    // The counts of what the job has to tell are grouped as the user's locale writes counts, as
    // every count the window shows: a cut that would take more depth steps than one cut may is
    // refused for more than "10.000" of them under a German locale.
    void tellsTheJobsCountsInTheUsersLocale()
    {
        const QLocale before;
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        const auto restore = qScopeGuard([before] { QLocale::setDefault(before); });
        CProgram program;
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CBaseCut& cut = *program.Document().GetCutList().front()->GetCut();
        CCutToolPathConfig config = cut.GetToolPathConfig();
        config.SetOverrideDefault(true);
        config.SetFinishDepth(1e5);
        cut.SetToolPathConfig(config, false);
        QString told;
        CDialogScript script;
        script.Then(CreateGCode(program.folder / "deep.nc")).Then([&told](QWidget* dialog) {
            auto* results = qobject_cast<CErrorWarningsDlg*>(dialog);
            QVERIFY(results != nullptr);
            told = results->GetBrowser()->toPlainText();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
        program.Command(RIBBON_COMMAND::kMakeToolPath)->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        QTRY_VERIFY(script.IsDone());
        QVERIFY2(told.contains(QStringLiteral(", more than the 10.000 one cut may take")),
                 qPrintable(told));
    }
};

QTEST_MAIN(CToolPathCreationTest)
#include "test_toolpathcreation.moc"
