// Every dialog's Help button, each dialog reached as a user reaches it: its ribbon element, an
// entry of the File menu, or a button of the dialog that opens it. Pressed with the mouse, with
// the keyboard (Tab until it has the focus, then Space) and as assistive technology presses it,
// the button opens the help window beside the dialog on the page F1 opens there; the dialog stays
// open and answers the user while the help shows (its own button, clicked then, closes it).
//
// The picture options are reached through the 3D view, which needs OpenGL: the program runs on a
// virtual X server with Mesa's software renderer (ui/render/run-render).
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/base/commandids.h"
#include "ui/dialogs/helpwindow.h"
#include "ui/editors/shapecuteditor.h"
#include "ui/mainframe/contexthelp.h"
#include "ui/mainframe/tabbedview.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/view3d/view3dcommands.h"
#include "windowtestsupport.h"

#include <QAccessible>
#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QScopeGuard>
#include <QTabBar>
#include <QTableWidget>
#include <QToolButton>
#include <QtTest>

#include <filesystem>
#include <functional>
#include <string>

namespace fs = std::filesystem;

namespace {

constexpr int kMachine = 32831;
constexpr int kMaterials = 32832;
constexpr int kTools = 32834;
constexpr int kPartOptions = 32889;
constexpr int kLayerSettings = 32860;
constexpr int kSetOrder = 32919;
constexpr int kClean = 32810;
constexpr int kAlign = 32792;
constexpr int kAlignLeft = 32791;
constexpr int kSubtract = 32826;
constexpr int kGridShow = 32851;
constexpr int kGridTicks = 32977;
constexpr int kGridOptions = 32850;
constexpr int kGridTickInterval = 32976;
// The shape editor's Settings and the text editor's Details share their element.
constexpr int kEditorSettings = RIBBON_COMMAND::kCutDetails;
constexpr int kTextTool = 32965;

// The help window standing beside window (null: none shown).
CHelpWindow* HelpBeside(QWidget& window)
{
    auto* help = window.findChild<CHelpWindow*>(QString(), Qt::FindDirectChildrenOnly);
    return help != nullptr && help->isVisible() ? help : nullptr;
}

QString PageName(const CHelpWindow* help)
{
    return help != nullptr ? QString::fromStdString(help->GetPage().filename().string())
                           : QStringLiteral("(no help window)");
}

// Presses a control as assistive technology does.
void PressAccessibly(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Clicks the tabs of the ribbon in turn until one shows the element of command id; the element
// (null, with a failure, when no tab shows it).
QWidget* ShowElement(CShownProgram& program, int id)
{
    program.frame.UpdateFromDocument();
    CRibbonBar& ribbon = program.Ribbon();
    auto* tabs = ribbon.findChild<QTabBar*>(QStringLiteral("categoryTabs"));
    for (int tab = 0; tabs != nullptr && tab < tabs->count(); ++tab) {
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
        if (QWidget* element = VisibleWidget(ribbon, id)) return element;
    }
    QTest::qFail(qPrintable(QStringLiteral("no element %1").arg(id)), __FILE__, __LINE__);
    return nullptr;
}

// Clicks the element of command id on the tab that shows it.
void PressElement(CShownProgram& program, int id)
{
    if (ShowElement(program, id) != nullptr) ClickElement(program.Ribbon(), id);
}

// Opens the drop-down of the element of command menu on the tab that shows it and clicks its
// entry of command id.
void PressMenuEntry(CShownProgram& program, int menu, int id)
{
    auto* button = qobject_cast<QToolButton*>(ShowElement(program, menu));
    if (button == nullptr) return;
    bool clicked = false;
    InDropDown(*button, [id, &clicked](QMenu& entries) {
        for (QAction* entry : entries.actions())
            if (entry->property("commandId").toInt() == id) {
                QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
                QTest::mouseClick(&entries, Qt::LeftButton, {},
                                  entries.actionGeometry(entry).center());
                clicked = true;
                return;
            }
    });
    QVERIFY2(clicked, qPrintable(QStringLiteral("no entry %1").arg(id)));
}

// How a dialog is closed once its help was checked: a click on one of its buttons.
using CCloser = std::function<void(QWidget&)>;

CCloser Press(const QString& text)
{
    return [text](QWidget& dialog) { ClickButton(&dialog, text); };
}

// The missing-entry questions have no Cancel: a choice and OK.
void ChooseFirstAndOk(QWidget& dialog)
{
    ClickRow(*Child<QListWidget>(&dialog, "choices"), 0);
    ClickOk(&dialog);
}

// F1 in dialog opens page, and its Help button pressed three ways opens it too, beside it; then
// close, clicked while the help still shows, must close the dialog. The dialog is closed whatever
// fails, so that a failure cannot leave a modal dialog waiting.
void CheckHelpButton(QWidget& dialog, const QString& page, const CCloser& close,
                     QStringList& checked)
{
    const auto closeAnyway = qScopeGuard([&dialog] {
        if (!dialog.isVisible()) return;
        if (auto* modal = qobject_cast<QDialog*>(&dialog))
            modal->done(QDialog::Rejected);
        else
            dialog.close();
    });
    const QString title = dialog.windowTitle();
    auto* help = dialog.findChild<QPushButton*>(QStringLiteral("help"));
    QVERIFY2(help != nullptr, qPrintable(title));
    QVERIFY2(help->isVisible() && help->isEnabled(), qPrintable(title));
    QCOMPARE(help->text(), QStringLiteral("Help"));

    // F1 in the dialog opens the page the button must open.
    QTest::keyClick(dialog.focusWidget() != nullptr ? dialog.focusWidget() : &dialog, Qt::Key_F1);
    QCOMPARE(PageName(HelpBeside(dialog)), page);
    HelpBeside(dialog)->close();

    QTest::mouseClick(help, Qt::LeftButton);
    QCOMPARE(PageName(HelpBeside(dialog)), page);
    HelpBeside(dialog)->close();

    dialog.activateWindow();
    QWidget* focused = dialog.focusWidget();
    for (int step = 0; step < 60 && focused != help; ++step) {
        QTest::keyClick(focused != nullptr ? focused : &dialog, Qt::Key_Tab);
        focused = dialog.focusWidget();
    }
    QVERIFY2(focused == help, qPrintable(title + QStringLiteral(": Tab never reaches Help")));
    QTest::keyClick(help, Qt::Key_Space);
    QCOMPARE(PageName(HelpBeside(dialog)), page);
    HelpBeside(dialog)->close();

    PressAccessibly(help);
    QTRY_VERIFY2(HelpBeside(dialog) != nullptr, qPrintable(title));
    QCOMPARE(PageName(HelpBeside(dialog)), page);

    // The help window leaves the dialog open and within the user's reach.
    QVERIFY2(dialog.isVisible() && dialog.isEnabled(), qPrintable(title));
    QVERIFY(!HelpBeside(dialog)->isModal());
    close(dialog);
    QVERIFY2(!dialog.isVisible(), qPrintable(title + QStringLiteral(" did not close")));
    checked.append(title);
}

// An answer of a dialog script that checks the Help button of the dialog it gets.
CDialogScript::Answer HelpAnswer(const QString& page, CCloser close, QStringList& checked)
{
    return [page, close = std::move(close), &checked](QWidget* dialog) {
        CheckHelpButton(*dialog, page, close, checked);
    };
}

// The part fixture with two of its cuts selected, as the alignments and combinations want them.
void SelectTwoCuts(CShownProgram& program)
{
    CMirvexDoc& document = program.Document();
    document.SelectCut(FirstCut(document, "CCircleCut"), true, true);
    document.SelectCut(FirstCut(document, "CRectangleCut"), false, true);
    program.frame.UpdateFromDocument();
}

}  // namespace

class CDialogHelpTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // The dialogs a ribbon element or an entry of its drop-down opens, each on a fresh program.
    void dialogsOfTheRibbon_data()
    {
        QTest::addColumn<int>("menu");
        QTest::addColumn<int>("command");
        QTest::addColumn<bool>("twoSelected");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("closer");
        QTest::newRow("machine") << 0 << kMachine << false << "Machine Configuration"
                                 << "libraries.htm"
                                 << "Cancel";
        QTest::newRow("materials") << 0 << kMaterials << false << "Materials"
                                   << "libraries.htm"
                                   << "Cancel";
        QTest::newRow("tool path creation")
            << 0 << RIBBON_COMMAND::kMakeToolPath << false << "ToolPath Creation"
            << "toolpaths.htm"
            << "Cancel";
        QTest::newRow("part setup") << 0 << kPartOptions << false << "Part Setup"
                                    << "part_setup.htm"
                                    << "Cancel";
        QTest::newRow("layer settings") << 0 << kLayerSettings << false << "Layer Settings"
                                        << "layers.htm"
                                        << "OK";
        QTest::newRow("cut order") << 0 << kSetOrder << false << "Cut Order"
                                   << "editing.htm"
                                   << "Cancel";
        QTest::newRow("clean") << 0 << kClean << false << "Clean Cuts"
                               << "editing.htm"
                               << "Cancel";
        QTest::newRow("align") << kAlign << kAlignLeft << true << "Cut Alignment Selection"
                               << "editing.htm"
                               << "Cancel";
        QTest::newRow("select target") << 0 << kSubtract << true << "Select Target"
                                       << "editing.htm"
                                       << "Cancel";
    }
    void dialogsOfTheRibbon()
    {
        QFETCH(int, menu);
        QFETCH(int, command);
        QFETCH(bool, twoSelected);
        QFETCH(QString, title);
        QFETCH(QString, page);
        QFETCH(QString, closer);
        CShownProgram program;
        if (twoSelected) SelectTwoCuts(program);
        QStringList checked;
        CDialogScript script;
        script.Then(HelpAnswer(page, Press(closer), checked));
        if (menu != 0)
            PressMenuEntry(program, menu, command);
        else
            PressElement(program, command);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{title});
        QCOMPARE(checked, QStringList{title});
        QVERIFY(script.Unexpected().isEmpty());
    }

    // The grid's Tick Interval, once the grid and its ticks show.
    void gridOptions()
    {
        CShownProgram program;
        if (!program.Command(kGridShow)->isChecked()) PressElement(program, kGridShow);
        if (!program.Command(kGridTicks)->isChecked())
            PressMenuEntry(program, kGridOptions, kGridTicks);
        QStringList checked;
        CDialogScript script;
        script.Then(
            HelpAnswer(QStringLiteral("view.htm"), Press(QStringLiteral("Cancel")), checked));
        PressMenuEntry(program, kGridOptions, kGridTickInterval);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(checked, QStringList{QStringLiteral("Grid Options")});
    }

    // Deleting a layer that holds cuts asks first, from within the layer settings.
    void layerDelete()
    {
        CShownProgram program;
        QStringList checked;
        CDialogScript script;
        script
            .Then([&checked](QWidget* settings) {
                const auto close = qScopeGuard([settings] { ClickOk(settings); });
                // The fixture's first layer holds cuts.
                ClickRow(*Child<QListWidget>(settings, "layerList"), 1);
                QTest::mouseClick(Child<QPushButton>(settings, "deleteLayer"), Qt::LeftButton);
            })
            .Then(
                HelpAnswer(QStringLiteral("layers.htm"), Press(QStringLiteral("Cancel")), checked));
        PressElement(program, kLayerSettings);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), (QStringList{"Layer Settings", "Layer Delete"}));
        QCOMPARE(checked, QStringList{QStringLiteral("Layer Delete")});
    }

    // The tool library's Edit opens the tool setup, whose Select Materials opens the material
    // selection and whose Calculator shows the speed and feed calculator beside it; the tool
    // setup's own Help is checked last, once both have closed.
    void toolDialogs()
    {
        CShownProgram program;
        QStringList checked;
        CDialogScript script;
        script
            .Then([](QWidget* library) {
                const auto close = qScopeGuard([library] { ClickButton(library, "Cancel"); });
                auto* tools = Child<QTableWidget>(library, "tools");
                QTableWidgetItem* first = tools->item(0, 1);
                QTest::mouseClick(tools->viewport(), Qt::LeftButton, {},
                                  tools->visualItemRect(first).center());
                QTest::mouseClick(Child<QAbstractButton>(library, "edit"), Qt::LeftButton);
            })
            .Then([&checked](QWidget* setup) {
                const auto close = qScopeGuard([setup] {
                    if (setup->isVisible()) ClickButton(setup, "Cancel");
                });
                QTest::mouseClick(Child<QPushButton>(setup, "selectMaterials"), Qt::LeftButton);
                QTest::mouseClick(Child<QAbstractButton>(setup, "calculator"), Qt::LeftButton);
                auto* calculator = Child<QWidget>(setup, "speedFeedDlg");
                QVERIFY(calculator != nullptr && calculator->isVisible());
                CheckHelpButton(*calculator, QStringLiteral("libraries.htm"),
                                Press(QStringLiteral("Done")), checked);
                CheckHelpButton(*setup, QStringLiteral("libraries.htm"),
                                Press(QStringLiteral("Cancel")), checked);
            })
            .Then(HelpAnswer(QStringLiteral("libraries.htm"), Press(QStringLiteral("Cancel")),
                             checked));
        PressElement(program, kTools);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(),
                 (QStringList{"Tool Library", "Tool Setup", "Material Selection"}));
        QCOMPARE(checked, (QStringList{"Material Selection", "Speed & Feed", "Tool Setup"}));
        QVERIFY(script.Unexpected().isEmpty());
    }

    // A part whose material and default tool the libraries no longer hold, opened from the File
    // menu's Open, asks for both.
    void missingMaterialAndTool()
    {
        CShownProgram program;
        const std::string text = FixtureTextWithMissingEntries();
        const fs::path part = program.folder.Write("missing.MirvexPart", text);
        QStringList checked;
        CDialogScript script;
        script.ChooseFile(ToQString(part))
            .Then(HelpAnswer(QStringLiteral("missing.htm"), ChooseFirstAndOk, checked))
            .Then(HelpAnswer(QStringLiteral("missing.htm"), ChooseFirstAndOk, checked));
        program.PressShortcut(RIBBON_COMMAND::kFileOpen);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(checked, (QStringList{"Material Missing", "Tool Missing"}));
        QCOMPARE(program.Document().GetPathName(), part);
    }

    // Import, from the File menu, asks for its options when it reads an Illustrator drawing.
    void illustratorOptions()
    {
        CShownProgram program;
        QStringList checked;
        CDialogScript script;
        script.ChooseFile(ToQString(fs::path(MIRVEX_TEST_DATA_DIR) / "filters" / "square.ai"))
            .Then(
                HelpAnswer(QStringLiteral("files.htm"), Press(QStringLiteral("Cancel")), checked));
        QMenu* import = nullptr;
        program.OpenImportMenu(import);
        QVERIFY(import != nullptr);
        const int command = CTransferCommands::GetCommandId(ETransfer::Import);
        for (QAction* entry : import->actions())
            if (entry->property("commandId").toInt() == command)
                QTest::mouseClick(import, Qt::LeftButton, {},
                                  import->actionGeometry(entry).center());
        RunSentCommands();
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(checked, QStringList{QStringLiteral("AI Import Options")});
    }

    // The numeric-entry dialogs of the editors, shown by the editor's Settings (Details for a
    // text), open the page of their cut's tool: a selected circle's Edit, and the Text tool.
    void editorDialogs_data()
    {
        QTest::addColumn<bool>("circle");
        QTest::addColumn<QString>("page");
        QTest::newRow("circle") << true << "circle_cut.htm";
        QTest::newRow("text") << false << "text_cut.htm";
    }
    void editorDialogs()
    {
        QFETCH(bool, circle);
        QFETCH(QString, page);
        CShownProgram program;
        CMirvexDoc& document = program.Document();
        if (circle) {
            document.SelectCut(FirstCut(document, "CCircleCut"), true, true);
            PressElement(program, RIBBON_COMMAND::kEdit);
        } else {
            PressElement(program, kTextTool);
        }
        QVERIFY(program.View().GetActiveEditor() != nullptr);
        PressElement(program, kEditorSettings);
        QWidget* dialog = nullptr;
        for (QWidget* window : QApplication::topLevelWidgets())
            if (window->isVisible() && window != &program.frame &&
                window->findChild<QPushButton*>(QStringLiteral("help")) != nullptr)
                dialog = window;
        QVERIFY(dialog != nullptr);
        QStringList checked;
        CheckHelpButton(*dialog, page, Press(QStringLiteral("Cancel")), checked);
        QCOMPARE(checked.size(), 1);
        program.View().CloseEditor();
    }

    // The picture options of the 3D view, once it has computed the stock.
    void pictureOptions()
    {
        CShownProgram program;
        CTabbedView& tabs = *program.frame.GetTabbedView();
        QTest::mouseClick(tabs.tabBar(), Qt::LeftButton, {},
                          tabs.tabBar()->tabRect(CTabbedView::k3DViewTab).center());
        QTRY_VERIFY_WITH_TIMEOUT(program.Command(RIBBON_COMMAND::k3DRenderStart)->isEnabled(),
                                 300000);
        QStringList checked;
        CDialogScript script;
        script.Then(
            HelpAnswer(QStringLiteral("view3d.htm"), Press(QStringLiteral("Cancel")), checked));
        PressElement(program, RIBBON_COMMAND::k3DRenderOptions);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(checked, QStringList{QStringLiteral("Picture Options")});
    }
};

QTEST_MAIN(CDialogHelpTest)
#include "dialog_help.moc"
