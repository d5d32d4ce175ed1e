// The window without a mouse: key tips with Alt, the application menu by keyboard and by its
// accessible press, presses that return before the dialog they start, and a name for every
// control of every ribbon page and of every dialog the window's commands open.
#include "accessiblenames.h"
#include "cuts/parts/registerparts.h"
#include "dialogscript.h"
#include "programfixture.h"
#include "ui/dialogs/toolpathcreationdlg.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonkeytips.h"
#include "ui/ribbon/ribbontable.h"
#include "ui/ribbon/ribbonundobutton.h"

#include <QAccessible>
#include <QApplication>
#include <QColorDialog>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFontDialog>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <set>

namespace {

using namespace RIBBON_COMMAND;

// A ribbon on a window of its own, shown and active, as the main window holds it.
struct CRibbonWindow
{
    CRibbonWindow()
    {
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(ribbon);
        layout->addStretch(1);
        window.resize(900, 300);
        window.show();
        window.activateWindow();
    }
    [[nodiscard]] bool IsReady() { return QTest::qWaitForWindowActive(&window); }
    [[nodiscard]] CRibbonKeyTips& KeyTips() const { return ribbon->GetKeyTips(); }

    QWidget window;
    CRibbonBar* ribbon = new CRibbonBar(&window);
};

// The first element of a command that stands on the shown page.
QToolButton* ShownButton(const CRibbonBar& ribbon, int id)
{
    for (QWidget* element : ribbon.FindElements(id))
        if (auto* button = qobject_cast<QToolButton*>(element); button && button->isVisible())
            return button;
    return nullptr;
}

QAction* ApplicationEntry(const CRibbonBar& ribbon, int id)
{
    for (QAction* entry : ribbon.GetApplicationMenu()->actions())
        if (entry->property("commandId").toInt() == id) return entry;
    return nullptr;
}

// Commands are sent after the press returns: waits for the count the spy should reach.
bool WaitForCount(QSignalSpy& spy, int count)
{
    while (spy.count() < count)
        if (!spy.wait(5000)) return false;
    return spy.count() == count;
}

// Presses a control as assistive technology does.
void PressAccessibly(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// Checks the names of every dialog as it shows, and closes it again (Cancel, for a question).
class CDialogInspector final : public QObject
{
  public:
    CDialogInspector() { qApp->installEventFilter(this); }
    ~CDialogInspector() override { qApp->removeEventFilter(this); }
    CDialogInspector(const CDialogInspector&) = delete;
    CDialogInspector& operator=(const CDialogInspector&) = delete;

    std::set<QString> seen;
    QStringList problems;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() != QEvent::Show || dialog == nullptr || !dialog->isWindow()) return false;
        QTimer::singleShot(0, dialog, [this, dialog] { Inspect(dialog); });
        return false;
    }

  private:
    void Inspect(QDialog* dialog)
    {
        const QString name = QString::fromLatin1(dialog->metaObject()->className());
        seen.insert(name);
        // Qt's own pickers are Qt's to name.
        const bool qtPicker = qobject_cast<QFileDialog*>(dialog) != nullptr ||
                              qobject_cast<QColorDialog*>(dialog) != nullptr ||
                              qobject_cast<QFontDialog*>(dialog) != nullptr;
        if (!qtPicker) {
            for (const QString& control : UnnamedControls(*dialog))
                problems.append(name + QStringLiteral(": ") + control);
            for (const QString& doubled : DoublyNamedControls(*dialog))
                problems.append(name + QStringLiteral(": ") + doubled);
        }
        dialog->reject();
        // A question without Cancel is left some other way.
        if (dialog->isVisible()) dialog->done(QDialog::Rejected);
    }
};

}  // namespace

class CKeyboardAccessTest : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase()
    {
        QCoreApplication::setApplicationName(QStringLiteral("Mirvex"));
        RegisterPartFileClasses();
    }

    // Letters narrow the tips they begin; a tip typed whole acts; a letter that begins none
    // changes nothing. Tabs take the first free letter of their names.
    void keyTipTyping()
    {
        struct CCase
        {
            const char* name;
            QStringList tips;
            QString typed;
            CKeyTipMatcher::EResult last;
            int completed;
            QStringList candidates;
        };
        using R = CKeyTipMatcher::EResult;
        const QStringList tips = {"f", "v", "tesatestsest", "1"};
        for (const CCase& c : {
                 CCase{"one letter", tips, "V", R::Complete, 1, {"v"}},
                 CCase{"digit", tips, "1", R::Complete, 3, {"1"}},
                 CCase{"narrowed", tips, "tes", R::Narrowed, -1, {"tesatestsest"}},
                 CCase{"long tip whole", tips, "TESATESTSEST", R::Complete, 2, {"tesatestsest"}},
                 CCase{"stray letter", tips, "q", R::NoMatch, -1, tips},
                 CCase{"stray after narrowing", tips, "tx", R::NoMatch, -1, {"tesatestsest"}},
             }) {
            CKeyTipMatcher matcher(c.tips);
            R result = R::NoMatch;
            for (const QChar letter : c.typed)
                result = matcher.Type(letter);
            QVERIFY2(result == c.last, c.name);
            QCOMPARE(matcher.GetCompleted(), c.completed);
            QStringList candidates;
            for (int index = 0; index < c.tips.size(); ++index)
                if (matcher.IsCandidate(index)) candidates.append(c.tips[index]);
            QCOMPARE(candidates, c.candidates);
        }

        QCOMPARE(AssignKeyTips({"Edit", "View", "Insert", "Combinations", "Advanced", "Trace Image",
                                "ToolPath & Machine"},
                               {"f", "1", "2", "3"}),
                 (QStringList{"e", "v", "i", "c", "a", "t", "o"}));
        // A name whose letters are all taken falls back on a free digit.
        QCOMPARE(AssignKeyTips({"Fee", "Ef"}, {"f", "e", "1"}), (QStringList{"2", "3"}));
    }

    // Alt shows the first level; a tab's tip opens its page with the tips its elements carry,
    // and an element's tip sends its command. Escape goes back a level, then ends the tips.
    void altShowsKeyTipsThatAct()
    {
        CRibbonWindow shell;
        QVERIFY(shell.IsReady());
        CRibbonBar& ribbon = *shell.ribbon;
        for (const int id : {kPaste, kCut, kCopy, kUndo, kRedo, kFileSave})
            ribbon.GetCommand(id)->setEnabled(true);
        ribbon.ShowCategories(std::vector<int>{RIBBON_TAB::kView, RIBBON_TAB::kEdit},
                              RIBBON_TAB::kView);

        QTest::keyClick(&shell.window, Qt::Key_Alt);
        QVERIFY(shell.KeyTips().IsActive());
        QCOMPARE(shell.KeyTips().GetShownTips(), (QStringList{"F", "1", "2", "3", "E", "V"}));
        const auto shownLabels = [&ribbon] {
            int shown = 0;
            for (const QLabel* label : ribbon.findChildren<QLabel*>(QStringLiteral("keyTip")))
                shown += label->isVisible() ? 1 : 0;
            return shown;
        };
        QCOMPARE(shownLabels(), 6);

        QTest::keyClick(&shell.window, Qt::Key_E);
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), RIBBON_TAB::kEdit);
        QCOMPARE(shell.KeyTips().GetShownTips(), (QStringList{"V", "X", "C"}));
        QVERIFY(ribbon.GetActiveCategory()->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(&shell.window, Qt::Key_Escape);
        QCOMPARE(shell.KeyTips().GetShownTips().front(), QStringLiteral("F"));
        QTest::keyClick(&shell.window, Qt::Key_Escape);
        QVERIFY(!shell.KeyTips().IsActive());

        QSignalSpy pasted(ribbon.GetCommand(kPaste), &QAction::triggered);
        QTest::keyClick(&shell.window, Qt::Key_Alt);
        QTest::keyClicks(&shell.window, QStringLiteral("ev"));
        QVERIFY(!shell.KeyTips().IsActive());
        QVERIFY(WaitForCount(pasted, 1));
        QCOMPARE(shownLabels(), 0);

        // Another key or a click ends the tips and does its own work.
        QTest::keyClick(&shell.window, Qt::Key_Alt);
        QTest::keyClick(&shell.window, Qt::Key_Tab);
        QVERIFY(!shell.KeyTips().IsActive());
        QTest::keyClick(&shell.window, Qt::Key_Alt);
        QTest::mouseClick(ribbon.GetHelpButton(), Qt::LeftButton);
        QVERIFY(!shell.KeyTips().IsActive());
        // Alt as part of a shortcut shows nothing.
        QTest::keyClick(&shell.window, Qt::Key_X, Qt::AltModifier);
        QVERIFY(!shell.KeyTips().IsActive());
    }

    // The application button opens its menu on Alt+F, on its tip, on Enter and Space while it
    // has the focus and on its accessible press, which returns with the menu open. In the menu,
    // Print sends its command on "P" and opens its list on "W".
    void applicationMenuWithoutMouse()
    {
        CRibbonWindow shell;
        QVERIFY(shell.IsReady());
        CRibbonBar& ribbon = *shell.ribbon;
        QMenu* menu = ribbon.GetApplicationMenu();
        QToolButton* button = ribbon.GetApplicationButton();
        const auto closeMenu = [menu] {
            menu->close();
            return !menu->isVisible();
        };

        QTest::keyClick(&shell.window, Qt::Key_F, Qt::AltModifier);
        QVERIFY(menu->isVisible());
        QVERIFY(closeMenu());
        // The shortcut's Alt shows no tips when it is let go.
        QVERIFY(!shell.KeyTips().IsActive());

        QVERIFY(button->focusPolicy() & Qt::TabFocus);
        for (const Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space}) {
            button->setFocus(Qt::TabFocusReason);
            QCOMPARE(QApplication::focusWidget(), button);
            QTest::keyClick(button, key);
            QVERIFY2(menu->isVisible(), qPrintable(QKeySequence(key).toString()));
            QVERIFY(closeMenu());
        }

        PressAccessibly(button);
        QVERIFY(menu->isVisible());
        QVERIFY(closeMenu());

        QAction* printCommand = ribbon.GetCommand(kFilePrint);
        printCommand->setEnabled(true);
        QTest::keyClick(&shell.window, Qt::Key_Alt);
        QTest::keyClick(&shell.window, Qt::Key_F);
        QVERIFY(menu->isVisible());
        QCOMPARE(shell.KeyTips().GetShownTips(), (QStringList{"P", "W"}));
        QTest::keyClick(menu, Qt::Key_W);
        QMenu* printList = ApplicationEntry(ribbon, kFilePrint)->menu();
        QVERIFY(printList != nullptr);
        QTRY_VERIFY(printList->isVisible());
        QVERIFY(!shell.KeyTips().IsActive());
        QVERIFY(closeMenu());

        QSignalSpy printed(printCommand, &QAction::triggered);
        QTest::keyClick(&shell.window, Qt::Key_Alt);
        QTest::keyClick(&shell.window, Qt::Key_F);
        QTest::keyClick(menu, Qt::Key_P);
        QVERIFY(!menu->isVisible());
        QVERIFY(WaitForCount(printed, 1));
    }

    // Every control of every page (the main ones and every editor's), of the top row and of every
    // drop-down has a name, and no two controls of a page share one.
    void everyRibbonPageNamesItsControls()
    {
        CRibbonWindow shell;
        QVERIFY(shell.IsReady());
        CRibbonBar& ribbon = *shell.ribbon;
        for (CRibbonCategory* category : ribbon.GetCategories()) {
            ribbon.ShowCategories(std::vector<int>{category->GetDataId()}, category->GetDataId());
            QCOMPARE(ribbon.GetActiveCategory(), category);
            const QStringList unnamed = UnnamedControls(*category);
            QVERIFY2(unnamed.isEmpty(), qPrintable(category->GetName() + QStringLiteral(": ") +
                                                   unnamed.join(QStringLiteral("; "))));
            const QStringList doubled = DoublyNamedControls(*category);
            QVERIFY2(doubled.isEmpty(), qPrintable(category->GetName() + QStringLiteral(": ") +
                                                   doubled.join(QStringLiteral("; "))));
        }
        const QStringList unnamed = UnnamedControls(ribbon);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
        // The drop-downs of the quick access bar are read by their buttons' names.
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*ribbon.GetUndoButton(true)->menu()),
                 QStringLiteral("Undo"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*ribbon.GetUndoButton(false)->menu()),
                 QStringLiteral("Redo"));

        // Fields are named by their labels, which are their buddies; icon-only buttons and the
        // one-letter Help button by their commands' titles.
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*ribbon.GetHelpButton()), QStringLiteral("Help Topics"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*ribbon.GetQuickAccessElements().back()),
                 QStringLiteral("Save"));
        const auto field = [&ribbon]<typename T>(int id, T*) {
            return ribbon.FindElements(id).front()->findChild<T*>();
        };
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*field(32990, static_cast<QSpinBox*>(nullptr))),
                 QStringLiteral("X Pos:"));
        QCOMPARE(ACCESSIBLE_NAMES::BuddyText(*field(32856, static_cast<QComboBox*>(nullptr))),
                 QStringLiteral("Layer"));
        QLineEdit* radius = field(2804, static_cast<QLineEdit*>(nullptr));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*radius), QStringLiteral("Radius"));
        QCOMPARE(ACCESSIBLE_NAMES::BuddyText(*radius), QStringLiteral("Radius"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*ribbon.FindElements(32802).front()),
                 QStringLiteral("Bold"));
        // The polygon's two radii: its corners' rounding and its size.
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*field(2786, static_cast<QLineEdit*>(nullptr))),
                 QStringLiteral("Corner Radius"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*field(2785, static_cast<QLineEdit*>(nullptr))),
                 QStringLiteral("Radius"));
    }

    // The rule can fail: an icon-only button, a field named only by its group box, a combo box
    // with a value but no label, the field of a named editable combo box, a drop-down menu
    // without a name and a field placed in a table's cell are listed; a buddy, a text or an
    // accessible name names. A table's headers and corner button are parts of the table, neither
    // listed nor sharing its name. Two controls of one window with one name are listed, a
    // drop-down's apart from its window's.
    void unnamedControlsAreFound()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* group = new QGroupBox(QStringLiteral("Group"));
        auto* groupLayout = new QVBoxLayout(group);
        auto* inGroup = new QLineEdit;
        inGroup->setObjectName(QStringLiteral("inGroup"));
        groupLayout->addWidget(inGroup);
        auto* labelled = new QLineEdit;
        auto* label = new QLabel(QStringLiteral("&Width"));
        label->setBuddy(labelled);
        groupLayout->addWidget(label);
        groupLayout->addWidget(labelled);
        auto* icon = new QToolButton;
        icon->setObjectName(QStringLiteral("icon"));
        auto* valued = new QComboBox;
        valued->setObjectName(QStringLiteral("valued"));
        valued->addItem(QStringLiteral("72"));
        auto* named = new QComboBox;
        named->setAccessibleName(QStringLiteral("Size"));
        auto* text = new QPushButton(QStringLiteral("&OK"));
        auto* typed = new QComboBox;
        typed->setEditable(true);
        typed->setAccessibleName(QStringLiteral("Lines"));
        typed->lineEdit()->setObjectName(QStringLiteral("typedField"));
        auto* menu = new QMenu(icon);
        menu->setObjectName(QStringLiteral("dropDown"));
        auto* inMenu = new QPushButton(QStringLiteral("OK"), menu);
        auto* table = new QTableWidget(2, 2);
        table->setObjectName(QStringLiteral("table"));
        table->setAccessibleName(QStringLiteral("Tools"));
        table->setHorizontalHeaderLabels({QStringLiteral("Name"), QStringLiteral("Diameter")});
        auto* inCell = new QLineEdit;
        inCell->setObjectName(QStringLiteral("inCell"));
        table->setCellWidget(0, 1, inCell);
        for (QWidget* widget :
             std::initializer_list<QWidget*>{group, icon, valued, named, text, typed, table})
            layout->addWidget(widget);

        QCOMPARE(UnnamedControls(window),
                 (QStringList{"QLineEdit inGroup", "QToolButton icon", "QMenu dropDown in icon",
                              "QComboBox valued", "QLineEdit typedField",
                              "QLineEdit inCell in qt_scrollarea_viewport"}));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*labelled), QStringLiteral("Width"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*text), QStringLiteral("OK"));
        QCOMPARE(DoublyNamedControls(window), QStringList());
        typed->lineEdit()->setAccessibleName(QStringLiteral("Lines"));
        menu->setAccessibleName(QStringLiteral("Tools"));
        inCell->setAccessibleName(QStringLiteral("Diameter"));
        QCOMPARE(UnnamedControls(window),
                 (QStringList{"QLineEdit inGroup", "QToolButton icon", "QComboBox valued"}));
        QCOMPARE(DoublyNamedControls(window), QStringList());
        named->setAccessibleName(QStringLiteral("Width"));
        QCOMPARE(DoublyNamedControls(window), QStringList{"Width: QLineEdit, QComboBox"});
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*inMenu), QStringLiteral("OK"));
    }

    // The ToolPath Creation dialog names its fields after their labels, not their groups; the
    // surface's file field after the choice that labels it, and each "..." after its field.
    void toolPathCreationNamesItsFields()
    {
        CToolPathCreationDlg dialog(CToolPathOptions{}, false);
        const QStringList unnamed = UnnamedControls(dialog);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QStringLiteral("; "))));
        const QStringList doubled = DoublyNamedControls(dialog);
        QVERIFY2(doubled.isEmpty(), qPrintable(doubled.join(QStringLiteral("; "))));
        const auto nameOf = [&dialog](const char* objectName) {
            return ACCESSIBLE_NAMES::NameOf(
                *dialog.findChild<QWidget*>(QString::fromLatin1(objectName)));
        };
        QCOMPARE(nameOf("fileName"), QStringLiteral("Filename"));
        QCOMPARE(nameOf("browseOutput"), QStringLiteral("Filename ..."));
        QCOMPARE(nameOf("radius"), QStringLiteral("Radius"));
        QCOMPARE(nameOf("dataFile"), QStringLiteral("Data file based surface Filename"));
        QCOMPARE(nameOf("browseDataFile"), QStringLiteral("Data file based surface Filename ..."));
    }

    // Keys alone open the application menu and reach Make ToolPath: Alt, the tab's tip, the
    // focus on the page, Space.
    void keysAloneReachTheMenuAndMakeToolPath()
    {
        CProgram program;
        program.frame.show();
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        QVERIFY(program.frame.OpenFile(program.CopyOfFixture()));
        CRibbonBar& ribbon = *program.frame.GetRibbon();

        QTest::keyClick(&program.frame, Qt::Key_F, Qt::AltModifier);
        QVERIFY(ribbon.GetApplicationMenu()->isVisible());
        QTest::keyClick(ribbon.GetApplicationMenu(), Qt::Key_Escape);
        QVERIFY(!ribbon.GetApplicationMenu()->isVisible());

        OpenCategoryByKeyTip(program.frame, ribbon, RIBBON_TAB::kToolPathMachine);

        QToolButton* toolPath = ShownButton(ribbon, kMakeToolPath);
        QVERIFY(toolPath != nullptr && toolPath->isEnabled());
        TabTo(toolPath);

        CDialogScript script;
        script.Escape();
        QTest::keyClick(toolPath, Qt::Key_Space);
        QTRY_VERIFY(script.IsDone());
        QCOMPARE(script.Titles(), QStringList{QStringLiteral("ToolPath Creation")});
        QVERIFY(script.Unexpected().isEmpty());
    }

    // A press from assistive technology returns before the modal dialog it asks for opens: the
    // ribbon's Make ToolPath, the creation dialog's "..." and its OK that refuses an empty file
    // name.
    void accessiblePressReturnsBeforeTheDialog()
    {
        CShownProgram program;
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        ribbon.ShowCategories(std::vector<int>{RIBBON_TAB::kToolPathMachine},
                              RIBBON_TAB::kToolPathMachine);
        {
            // Only one script may watch for dialogs at a time: a second one left alive would
            // take the next dialog as unexpected and close it before its own script saw it.
            CDialogScript script;
            script.Escape();
            PressAccessibly(ShownButton(ribbon, kMakeToolPath));
            QVERIFY(!script.IsDone());
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            QTRY_VERIFY(script.IsDone());
            QCOMPARE(script.Titles(), QStringList{QStringLiteral("ToolPath Creation")});
        }

        CToolPathCreationDlg dialog(CToolPathOptions{}, false);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        for (QAbstractButton* button :
             {static_cast<QAbstractButton*>(
                  dialog.findChild<QPushButton*>(QStringLiteral("browseOutput"))),
              static_cast<QAbstractButton*>(
                  dialog.findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok))}) {
            QVERIFY(button != nullptr);
            CDialogScript answers;
            answers.Escape();
            PressAccessibly(button);
            QVERIFY2(!answers.IsDone(), qPrintable(button->text()));
            QVERIFY(QApplication::activeModalWidget() == nullptr);
            QTRY_VERIFY2(answers.IsDone(), qPrintable(button->text()));
            QVERIFY(answers.Unexpected().isEmpty());
            QVERIFY(dialog.isVisible());
        }
    }

    // Every command the window offers runs once, with the part open, every cut selected and
    // unsaved changes; each dialog that opens (whoever adds it) names all its controls. Questions
    // are answered Cancel, so nothing is lost or closed.
    void everyDialogOfTheWindowNamesItsControls()
    {
        CProgram program;
        program.frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&program.frame));
        const std::filesystem::path part = program.CopyOfFixture();
        CDialogInspector inspector;
        // The part is opened again whenever a command changed it, and the grid is shown with its
        // ticks, so that its commands (and Tick Interval's dialog) can run. A second round runs
        // what a command of the first switched on.
        constexpr int kGridShow = 32851;
        constexpr int kGridTicks = 32977;
        const auto prepare = [&program, &part] {
            CMirvexDoc& document = program.Document();
            if (document.GetCommandManager().CanUndo() || !document.CanCloseSaveOrPrint()) {
                document.SetModifiedFlag(false);
                if (!program.frame.OpenFile(part)) return false;
            }
            for (const int toggle : {kGridShow, kGridTicks})
                if (!program.Command(toggle)->isChecked()) program.Command(toggle)->trigger();
            program.Command(kSelectAll)->trigger();
            document.SetModifiedFlag(true);
            return true;
        };
        QVERIFY(program.frame.OpenFile(part));
        std::set<int> run;
        for (int round = 0; round < 2; ++round)
            for (const auto& [id, command] : program.frame.GetRibbon()->GetCommands()) {
                QVERIFY(prepare());
                if (run.count(id) != 0 || !command->isEnabled()) continue;
                command->trigger();
                QCoreApplication::sendPostedEvents();
                run.insert(id);
            }
        QVERIFY(run.size() > 20);
        for (const char* expected : {"CToolPathCreationDlg", "CGridOptionsDlg", "CXTaskDialog"})
            QVERIFY2(inspector.seen.count(QString::fromLatin1(expected)) == 1, expected);
        QVERIFY2(inspector.problems.isEmpty(),
                 qPrintable(inspector.problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(CKeyboardAccessTest)
#include "test_keyboardaccess.moc"
