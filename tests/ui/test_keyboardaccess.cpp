// The window without a mouse: key tips with Alt, the application menu by keyboard and by
// assistive technology (every entry of it and its lists pressed as a click presses it, a part
// closed and opened again), every gallery's pictures walked and picked with the keys and reached by
// assistive technology, every button with a drop-down opened and pressed by assistive technology
// without waiting, keys alone from an empty window to a saved part with a rectangle and its
// program, presses that return before the dialog they start, and a name for every control of
// every ribbon page and of every dialog the window's commands open.
#include "accessiblenames.h"
#include "cuts/parallellinecut.h"
#include "cuts/parts/registerparts.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "dialogscript.h"
#include "filters/importcontext.h"
#include "programfixture.h"
#include "support/rs274judge.h"
#include "ui/base/applicationlook.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/aioptionsdlg.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/dialogs/toolpathcreationdlg.h"
#include "ui/editors/shapecuteditor.h"
#include "ui/libraries/materialdlg.h"
#include "ui/libraries/missingentrydlgs.h"
#include "ui/preview/raytracedlg.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonkeytips.h"
#include "ui/ribbon/ribbonpalette.h"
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
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <functional>
#include <numeric>
#include <optional>
#include <set>
#include <vector>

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
    // As their handlers enable them in the program.
    void EnableEveryCommand()
    {
        for (const auto& [id, command] : ribbon->GetCommands())
            command->setEnabled(true);
    }
    // Opens every tab once, as a user looking through the ribbon does: a page is made when it is
    // first shown. The default tabs are shown again after.
    void VisitEveryPage()
    {
        for (const CRibbonCategory* category : ribbon->GetCategories())
            ribbon->ShowCategories(std::vector<int>{category->GetDataId()}, category->GetDataId());
        ribbon->ShowDefaultCategories();
    }
    // Shows the category whose page holds element as the only tab, active.
    CRibbonCategory* ShowCategoryOf(const QWidget& element)
    {
        for (QWidget* up = element.parentWidget(); up != nullptr; up = up->parentWidget())
            if (auto* category = qobject_cast<CRibbonCategory*>(up)) {
                ribbon->ShowCategories(std::vector<int>{category->GetDataId()},
                                       category->GetDataId());
                return category;
            }
        return nullptr;
    }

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

// The entries of a menu as assistive technology reads them: its children but separators and
// headings.
std::vector<QAccessibleInterface*> Entries(QAccessibleInterface& menu)
{
    std::vector<QAccessibleInterface*> entries;
    for (int i = 0; i < menu.childCount(); ++i)
        if (QAccessibleInterface* entry = menu.child(i);
            entry != nullptr && entry->role() != QAccessible::Separator)
            entries.push_back(entry);
    return entries;
}

// The entry of a menu that assistive technology reads as name (null: none).
QAccessibleInterface* NamedEntry(QAccessibleInterface& menu, const QString& name)
{
    for (QAccessibleInterface* entry : Entries(menu))
        if (entry->text(QAccessible::Name) == name) return entry;
    return nullptr;
}

// Presses a control as assistive technology does.
void PressAccessibly(QWidget* control)
{
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(control);
    QVERIFY(face != nullptr && face->actionInterface() != nullptr);
    face->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
}

// A key pressed and released where the keyboard sends it: to the open drop-down's focused control,
// else to the focused control of the active window.
void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::keyClick(static_cast<QWidget*>(nullptr), key, modifiers);
}

// Text typed where the keyboard sends it, over what the focused field holds.
void TypeOver(const QString& text)
{
    Press(Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(static_cast<QWidget*>(nullptr), text);
}

// Moves the focus with Tab to the control assistive technology calls name.
void TabToNamed(const QString& name)
{
    for (int step = 0; step < 40; ++step) {
        const QWidget* focus = QApplication::focusWidget();
        if (focus != nullptr && ACCESSIBLE_NAMES::NameOf(*focus) == name) return;
        Press(Qt::Key_Tab);
    }
    QFAIL(qPrintable(QStringLiteral("Tab never reached ") + name));
}

// The window takes the keyboard back when its dialog closes, as the window manager gives it back
// (the offscreen platform does not).
void ActivateAgain(QWidget& window)
{
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// A gallery of the ribbon: its button and the palette its drop-down holds.
struct CGallery
{
    QToolButton* button;
    CRibbonPalette* palette;

    [[nodiscard]] int Command() const { return button->property("commandId").toInt(); }
    [[nodiscard]] QMenu* DropDown() const { return button->menu(); }
};

std::vector<CGallery> Galleries(const CRibbonBar& ribbon)
{
    std::vector<CGallery> galleries;
    for (CRibbonPalette* palette : ribbon.findChildren<CRibbonPalette*>())
        galleries.push_back(
            {qobject_cast<QToolButton*>(palette->parentWidget()->parentWidget()), palette});
    return galleries;
}

// Whether the gallery's last pick was its picture number picture: what a gallery's command reads,
// or the colour a colour button shows.
bool Picked(CRibbonBar& ribbon, const CGallery& gallery, int picture)
{
    if (gallery.button->property("color").isValid()) {
        const auto swatch = [](const QToolButton& button) {
            return button.icon().pixmap(16).toImage();
        };
        return swatch(*gallery.button) ==
               swatch(*gallery.palette->GetPictures()[static_cast<std::size_t>(picture)]);
    }
    return ribbon.TakeGallerySelection(gallery.Command()) == picture;
}

// Opens a gallery with Space on its focused button, as a user does, and acts while it is open
// (Space returns when the drop-down closes); the drop-down must be closed by then.
void InGalleryOpenedBySpace(const CGallery& gallery, const std::function<void()>& act)
{
    QCOMPARE(QApplication::focusWidget(), gallery.button);
    bool acted = false;
    QTimer::singleShot(0, gallery.button, [&] {
        QCOMPARE(QApplication::activePopupWidget(), gallery.DropDown());
        // The window system hands the drop-down the keyboard before the user sees it.
        QTRY_COMPARE(QGuiApplication::focusWindow(), gallery.DropDown()->windowHandle());
        acted = true;
        act();
        if (gallery.DropDown()->isVisible()) {
            gallery.DropDown()->close();
            QFAIL("the drop-down stayed open");
        }
    });
    Press(Qt::Key_Space);
    QVERIFY(acted);
}

// Whether an accessible action returned at once, before the drop-down it opened was closed. An
// action that runs the drop-down's own loop would wait for it: the guard closes the drop-down from
// that loop, so that the action comes back and the wait is seen.
bool ReturnsAtOnce(const std::function<void()>& act)
{
    bool waited = false;
    // The timer goes with this call, so it never fires after it.
    QObject scope;
    QTimer::singleShot(0, &scope, [&waited] {
        waited = true;
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
    });
    act();
    return !waited;
}

// Whether (x, y) lies on the outline of the box from low to high, within tolerance.
bool OnOutline(double x, double y, const QPointF& low, const QPointF& high, double tolerance)
{
    const bool withinX = x > low.x() - tolerance && x < high.x() + tolerance;
    const bool withinY = y > low.y() - tolerance && y < high.y() + tolerance;
    const bool onSide = std::min(std::abs(x - low.x()), std::abs(x - high.x())) < tolerance;
    const bool onEnd = std::min(std::abs(y - low.y()), std::abs(y - high.y())) < tolerance;
    return (onSide && withinY) || (onEnd && withinX);
}

// What the naming rule finds in dialog, each line led by the dialog's class.
QStringList NamingProblems(const QDialog& dialog)
{
    const QString name = QString::fromLatin1(dialog.metaObject()->className());
    QStringList problems;
    for (const QString& found : UnnamedControls(dialog) + DoublyNamedControls(dialog))
        problems.append(name + QStringLiteral(": ") + found);
    return problems;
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
    std::size_t inspected = 0;
    QStringList problems;

    // The problems found, and a line for each of the dialogs expected that was not seen.
    [[nodiscard]] QStringList Report(std::initializer_list<const char*> expected) const
    {
        QStringList report = problems;
        for (const char* dialog : expected)
            if (seen.count(QString::fromLatin1(dialog)) == 0)
                report.append(QString::fromLatin1(dialog) + QStringLiteral(" was not seen"));
        return report;
    }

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
        ++inspected;
        // Qt's own pickers are Qt's to name.
        const bool qtPicker = qobject_cast<QFileDialog*>(dialog) != nullptr ||
                              qobject_cast<QColorDialog*>(dialog) != nullptr ||
                              qobject_cast<QFontDialog*>(dialog) != nullptr;
        if (!qtPicker) problems.append(NamingProblems(*dialog));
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

    // Assistive technology reaches the application menu: the File button is a menu button whose
    // "show menu" opens the menu and returns at once, the menu its child; every entry is named,
    // with its list (Import, Print, Maintenance, Recent Documents) as its child, and its "press"
    // does what a click does and returns at once. An entry of the menu or of a list closes the
    // menus and sends its command once; Import and Recent Documents open their lists and send
    // nothing; Print sends Print, and its "show menu" opens Quick Print, Print Preview and Print
    // Setup. A recent document is opened.
    void applicationMenuThroughAccessibility()
    {
        CRibbonWindow shell;
        QVERIFY(shell.IsReady());
        shell.EnableEveryCommand();
        CRibbonBar& ribbon = *shell.ribbon;
        QMenu* menu = ribbon.GetApplicationMenu();
        // The window lists the recent documents.
        QAction* recent =
            ribbon.GetRecentFileMenu()->addAction(QStringLiteral("&1 part.MirvexPart"));
        QSignalSpy opened(recent, &QAction::triggered);

        QAccessibleInterface* file =
            QAccessible::queryAccessibleInterface(ribbon.GetApplicationButton());
        QVERIFY(file != nullptr && file->actionInterface() != nullptr);
        QCOMPARE(file->text(QAccessible::Name), QStringLiteral("File"));
        QCOMPARE(file->role(), QAccessible::ButtonMenu);
        QVERIFY(file->state().hasPopup);
        QCOMPARE(file->actionInterface()->actionNames().mid(0, 2),
                 (QStringList{QAccessibleActionInterface::pressAction(),
                              QAccessibleActionInterface::showMenuAction()}));
        QVERIFY(file->childCount() == 1 && file->child(0)->object() == menu);
        const auto act = [](QAccessibleInterface& node, const QString& action) {
            return ReturnsAtOnce([&node, &action] { node.actionInterface()->doAction(action); });
        };
        const auto closed = [menu] {
            return QApplication::activePopupWidget() == nullptr && !menu->isVisible();
        };

        QVERIFY(act(*file, QAccessibleActionInterface::showMenuAction()));
        QVERIFY(menu->isVisible());
        QStringList names;
        for (QAccessibleInterface* entry : Entries(*file->child(0))) {
            names.append(entry->text(QAccessible::Name));
            QVERIFY2(entry->actionInterface()->actionNames().value(0) ==
                         QAccessibleActionInterface::pressAction(),
                     qPrintable(names.back()));
        }
        QCOMPARE(names, (QStringList{"New", "Open...", "Save", "Save As...", "Import", "Print",
                                     "Maintenance", "Close", "Recent Documents", "Exit"}));
        menu->close();

        // An entry of the menu, or of the list an entry opens ("show menu"), and the command its
        // press sends.
        struct CPress
        {
            const char* entry;
            const char* inList;
            int command;
        };
        for (const CPress& press :
             {CPress{"New", nullptr, kFileNew}, CPress{"Save As...", nullptr, kFileSaveAs},
              CPress{"Close", nullptr, kFileClose}, CPress{"Exit", nullptr, kAppExit},
              CPress{"Print", nullptr, kFilePrint},
              CPress{"Print", "Quick Print", kFilePrintDirect},
              CPress{"Print", "Print Preview", kFilePrintPreview},
              CPress{"Print", "Print Setup", kFilePrintSetup},
              CPress{"Import", "Import Into", kImportInto},
              CPress{"Maintenance", "Check For Updates", kCheckForUpdates}}) {
            const QString where = QString::fromLatin1(press.entry) + QLatin1Char('/') +
                                  QString::fromLatin1(press.inList != nullptr ? press.inList : "");
            QSignalSpy sent(ribbon.GetCommand(press.command), &QAction::triggered);
            QVERIFY(act(*file, QAccessibleActionInterface::showMenuAction()));
            QAccessibleInterface* entry = NamedEntry(*file->child(0), press.entry);
            QVERIFY2(entry != nullptr, qPrintable(where));
            if (press.inList != nullptr) {
                QVERIFY2(act(*entry, QAccessibleActionInterface::showMenuAction()),
                         qPrintable(where));
                QVERIFY2(entry->childCount() == 1 && entry->child(0)->object() != nullptr,
                         qPrintable(where));
                QVERIFY2(static_cast<QMenu*>(entry->child(0)->object())->isVisible(),
                         qPrintable(where));
                entry = NamedEntry(*entry->child(0), press.inList);
                QVERIFY2(entry != nullptr, qPrintable(where));
            }
            QVERIFY2(act(*entry, QAccessibleActionInterface::pressAction()), qPrintable(where));
            QVERIFY2(closed(), qPrintable(where));
            QVERIFY2(WaitForCount(sent, 1), qPrintable(where));
        }

        // Import and Recent Documents open their lists on a press, as on a click.
        for (const char* name : {"Import", "Recent Documents"}) {
            QSignalSpy sentImport(ribbon.GetCommand(kImport), &QAction::triggered);
            QVERIFY(act(*file, QAccessibleActionInterface::showMenuAction()));
            QAccessibleInterface* entry = NamedEntry(*file->child(0), name);
            QVERIFY2(entry != nullptr, name);
            QVERIFY2(act(*entry, QAccessibleActionInterface::pressAction()), name);
            auto* list = static_cast<QMenu*>(entry->child(0)->object());
            QVERIFY2(list->isVisible() && menu->isVisible(), name);
            if (list == ribbon.GetRecentFileMenu()) {
                QAccessibleInterface* document = NamedEntry(*entry->child(0), "1 part.MirvexPart");
                QVERIFY(document != nullptr);
                QVERIFY(act(*document, QAccessibleActionInterface::pressAction()));
                QVERIFY(closed());
                QVERIFY(WaitForCount(opened, 1));
            } else {
                list->close();
                menu->close();
            }
            RunSentCommands();
            QVERIFY2(sentImport.isEmpty(), name);
        }
    }

    // The program by assistive technology alone: Close in the application menu closes the part,
    // and its entry under Recent Documents opens it again.
    void applicationMenuClosesAndReopensThePart()
    {
        CShownProgram program;
        const std::filesystem::path part = program.Document().GetPathName();
        QVERIFY(!part.empty());
        program.frame.UpdateFromDocument();
        QAccessibleInterface* file =
            QAccessible::queryAccessibleInterface(program.Ribbon().GetApplicationButton());
        QVERIFY(file != nullptr && file->actionInterface() != nullptr);
        // The entry at path below the File button, its menus opened by "show menu" and the
        // presses of the entries before it (null: not there).
        const auto reach = [file](const QStringList& path) -> QAccessibleInterface* {
            file->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
            QAccessibleInterface* entry = file;
            for (const QString& name : path) {
                if (entry->childCount() != 1) return nullptr;
                if (entry != file)
                    entry->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                entry = NamedEntry(*entry->child(0), name);
                if (entry == nullptr || entry->actionInterface() == nullptr) return nullptr;
            }
            return entry;
        };

        QAccessibleInterface* close = reach({QStringLiteral("Close")});
        QVERIFY(close != nullptr);
        close->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_VERIFY(program.Document().GetPathName().empty());
        QAccessibleInterface* document =
            reach({QStringLiteral("Recent Documents"), QStringLiteral("1 part.MirvexPart")});
        QVERIFY(document != nullptr);
        document->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QTRY_COMPARE(program.Document().GetPathName(), part);
    }

    // Every gallery of the ribbon by keys alone (the Shapes and Texture pictures, each colour
    // button's swatches), its page reached with Alt, its tab's tip and Tab: Space on its button
    // opens it with the first picture highlighted; Right, Down and Tab move the highlight over the
    // grid, and the highlighted picture is seen drawn apart; Enter or Space picks it as a click
    // does, once; Escape closes it with nothing picked. A colour palette's Down from its last row
    // goes on to the entry below it, and Up comes back to the last swatch.
    void everyGalleryByKeys()
    {
        CRibbonWindow shell;
        QVERIFY(shell.IsReady());
        shell.EnableEveryCommand();
        CRibbonBar& ribbon = *shell.ribbon;
        shell.VisitEveryPage();
        const std::vector<CGallery> galleries = Galleries(ribbon);
        QVERIFY(galleries.size() > 4);
        for (const CGallery& gallery : galleries) {
            const CRibbonCategory* category = shell.ShowCategoryOf(*gallery.button);
            QVERIFY(category != nullptr);
            const QString where =
                category->GetName() + QLatin1Char('/') + ACCESSIBLE_NAMES::NameOf(*gallery.button);
            OpenCategoryByKeyTip(shell.window, ribbon, category->GetDataId());
            TabTo(gallery.button);
            const std::vector<QToolButton*>& pictures = gallery.palette->GetPictures();
            QSignalSpy sent(ribbon.GetCommand(gallery.Command()), &QAction::triggered);
            const auto highlighted = [&gallery] { return gallery.palette->GetHighlighted(); };

            int below = -1;
            InGalleryOpenedBySpace(gallery, [&] {
                QVERIFY2(highlighted() == 0, qPrintable(where));
                const QImage plain = pictures[1]->grab().toImage();
                Press(Qt::Key_Right);
                QVERIFY2(highlighted() == 1, qPrintable(where));
                QVERIFY2(pictures[1]->grab().toImage() != plain, qPrintable(where));
                Press(Qt::Key_Down);
                below = highlighted();
                QVERIFY2(below > 1, qPrintable(where));
                QCOMPARE(pictures[static_cast<std::size_t>(below)]->x(), pictures[1]->x());
                QVERIFY(pictures[static_cast<std::size_t>(below)]->y() > pictures[1]->y());
                Press(Qt::Key_Tab);
                QVERIFY2(highlighted() == below + 1, qPrintable(where));
                Press(Qt::Key_Return);
            });
            QVERIFY2(WaitForCount(sent, 1), qPrintable(where));
            QVERIFY2(Picked(ribbon, gallery, below + 1), qPrintable(where));

            InGalleryOpenedBySpace(gallery, [] {
                Press(Qt::Key_Right);
                Press(Qt::Key_Space);
            });
            QVERIFY2(WaitForCount(sent, 2), qPrintable(where));
            QVERIFY2(Picked(ribbon, gallery, 1), qPrintable(where));

            InGalleryOpenedBySpace(gallery, [] { Press(Qt::Key_Escape); });
            RunSentCommands();
            QVERIFY2(sent.count() == 2, qPrintable(where));

            const QList<QAction*> entries = gallery.DropDown()->actions();
            if (entries.size() < 2) continue;
            InGalleryOpenedBySpace(gallery, [&] {
                for (int row = 0; row < 10 && highlighted() >= 0; ++row)
                    Press(Qt::Key_Down);
                QVERIFY2(gallery.DropDown()->activeAction() == entries[1], qPrintable(where));
                Press(Qt::Key_Up);
                QVERIFY2(highlighted() == static_cast<int>(pictures.size()) - 1, qPrintable(where));
                Press(Qt::Key_Escape);
            });
        }
    }

    // Assistive technology reaches every gallery's pictures: the gallery's button is a menu
    // button whose "show menu" opens the drop-down and returns at once; below the button in the
    // tree the drop-down holds the palette, named as the gallery, and in it each picture as a
    // button with its own name and a press action, the highlighted one focused; pressing a
    // picture picks it as a click does, once.
    void galleryPicturesThroughAccessibility()
    {
        CRibbonWindow shell;
        QVERIFY(shell.IsReady());
        shell.EnableEveryCommand();
        CRibbonBar& ribbon = *shell.ribbon;
        for (const CGallery& gallery : Galleries(ribbon)) {
            const CRibbonCategory* category = shell.ShowCategoryOf(*gallery.button);
            QVERIFY(category != nullptr);
            QAccessibleInterface* button = QAccessible::queryAccessibleInterface(gallery.button);
            QVERIFY(button != nullptr && button->actionInterface() != nullptr);
            const QString name = button->text(QAccessible::Name);
            const QString where = category->GetName() + QLatin1Char('/') + name;
            QVERIFY2(!name.isEmpty(), qPrintable(where));
            QCOMPARE(button->role(), QAccessible::ButtonMenu);
            QVERIFY2(button->actionInterface()->actionNames().contains(
                         QAccessibleActionInterface::showMenuAction()),
                     qPrintable(where));
            button->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
            QVERIFY2(gallery.DropDown()->isVisible(), qPrintable(where));

            QAccessibleInterface* dropDown = button->child(0);
            QVERIFY(dropDown != nullptr && dropDown->object() == gallery.DropDown());
            QAccessibleInterface* palette = nullptr;
            for (int i = 0; i < dropDown->childCount(); ++i)
                if (dropDown->child(i)->object() == gallery.palette) palette = dropDown->child(i);
            QVERIFY2(palette != nullptr, qPrintable(where));
            QCOMPARE(palette->text(QAccessible::Name), name);
            std::vector<QAccessibleInterface*> pictures;
            QStringList names;
            for (int i = 0; i < palette->childCount(); ++i) {
                QAccessibleInterface* picture = palette->child(i);
                if (picture->role() != QAccessible::Button) continue;
                QVERIFY2(picture->actionInterface() != nullptr &&
                             picture->actionInterface()->actionNames().contains(
                                 QAccessibleActionInterface::pressAction()),
                         qPrintable(where));
                QCOMPARE(static_cast<bool>(picture->state().focused), pictures.empty());
                names.append(picture->text(QAccessible::Name));
                pictures.push_back(picture);
            }
            QCOMPARE(pictures.size(), gallery.palette->GetPictures().size());
            QVERIFY2(!names.contains(QString()) && names.removeDuplicates() == 0,
                     qPrintable(where + QStringLiteral(": ") + names.join(QLatin1Char(','))));
            if (gallery.Command() == kShapes)
                QCOMPARE(names.mid(0, 3),
                         (QStringList{QStringLiteral("Rotatable rectangle."),
                                      QStringLiteral("Oval"), QStringLiteral("Simple circle")}));

            QSignalSpy sent(ribbon.GetCommand(gallery.Command()), &QAction::triggered);
            pictures[1]->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
            QVERIFY2(!gallery.DropDown()->isVisible(), qPrintable(where));
            QVERIFY2(WaitForCount(sent, 1), qPrintable(where));
            QVERIFY2(Picked(ribbon, gallery, 1), qPrintable(where));
        }
    }

    // Every button that opens a drop-down, on a page, in the quick access bar or on the tab row,
    // whether a press anywhere on it opens its menu (Align, Mirror, Style, a gallery) or only its
    // arrow does (a split button: Undo, Help), is a menu button to assistive technology, named,
    // with its drop-down as its child. Its "show menu" opens the drop-down and returns at once,
    // the drop-down's entries each named; its "press" does what a click does and returns at
    // once: it opens the drop-down of a button that opens on the press, sending nothing, and sends
    // a split button's command, once, leaving its drop-down closed.
    void everyMenuButtonThroughAccessibility()
    {
        CRibbonWindow shell;
        QVERIFY(shell.IsReady());
        shell.EnableEveryCommand();
        CRibbonBar& ribbon = *shell.ribbon;
        // The window fills the Style menu with its looks.
        for (const CApplicationLook& look : GetApplicationLooks())
            ribbon.GetStyleMenu()->addAction(UiString(look.name));
        shell.VisitEveryPage();
        QStringList opensOnPress;
        QStringList split;
        for (QToolButton* button : ribbon.findChildren<QToolButton*>()) {
            QMenu* dropDown = button->menu();
            if (dropDown == nullptr) continue;
            const CRibbonCategory* category = shell.ShowCategoryOf(*button);
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(button);
            QVERIFY(face != nullptr && face->actionInterface() != nullptr);
            QAccessibleActionInterface& actions = *face->actionInterface();
            const QString name = face->text(QAccessible::Name);
            const QString where =
                (category != nullptr ? category->GetName() : QStringLiteral("Top row")) +
                QLatin1Char('/') + name;
            QVERIFY2(!name.isEmpty(), qPrintable(where));
            QVERIFY2(face->role() == QAccessible::ButtonMenu && face->state().hasPopup,
                     qPrintable(where));
            QVERIFY2(face->childCount() == 1 && face->child(0)->object() == dropDown,
                     qPrintable(where));
            QVERIFY2(actions.actionNames().contains(QAccessibleActionInterface::showMenuAction()) &&
                         actions.actionNames().contains(QAccessibleActionInterface::pressAction()),
                     qPrintable(where + QStringLiteral(": ") + actions.actionNames().join(',')));

            QVERIFY2(ReturnsAtOnce([&actions] {
                         actions.doAction(QAccessibleActionInterface::showMenuAction());
                     }),
                     qPrintable(where + QStringLiteral(": show menu waits for the menu")));
            QVERIFY2(dropDown->isVisible(), qPrintable(where + QStringLiteral(": no menu")));
            QAccessibleInterface* list = QAccessible::queryAccessibleInterface(dropDown);
            int entries = 0;
            for (int i = 0; i < list->childCount(); ++i) {
                QAccessibleInterface* entry = list->child(i);
                if (entry->role() == QAccessible::Separator) continue;
                QVERIFY2(!entry->text(QAccessible::Name).isEmpty(),
                         qPrintable(where + QStringLiteral(": entry %1").arg(i)));
                ++entries;
            }
            QVERIFY2(entries > 0, qPrintable(where));
            dropDown->close();
            QVERIFY(!dropDown->isVisible());

            QAction* command = ribbon.GetCommand(button->property("commandId").toInt());
            std::optional<QSignalSpy> sent;
            if (command != nullptr) sent.emplace(command, &QAction::triggered);
            QVERIFY2(ReturnsAtOnce([&actions] {
                         actions.doAction(QAccessibleActionInterface::pressAction());
                     }),
                     qPrintable(where + QStringLiteral(": press waits for the menu")));
            if (button->popupMode() == QToolButton::MenuButtonPopup) {
                split.append(where);
                QVERIFY2(!dropDown->isVisible(), qPrintable(where));
                QVERIFY2(sent.has_value() && WaitForCount(*sent, 1), qPrintable(where));
            } else {
                opensOnPress.append(where);
                QVERIFY2(dropDown->isVisible(), qPrintable(where));
                dropDown->close();
                RunSentCommands();
                QVERIFY2(!sent.has_value() || sent->isEmpty(), qPrintable(where));
            }
        }
        for (const char* button : {"Edit/Align", "Advanced/Mirror", "View/Rotate", "View/Options",
                                   "Top row/Style", "Insert/Shapes", "3D Display/Color"})
            QVERIFY2(opensOnPress.contains(QString::fromLatin1(button)), button);
        for (const char* button :
             {"Edit/Paste", "Top row/Undo", "Top row/Redo", "Top row/Help Topics"})
            QVERIFY2(split.contains(QString::fromLatin1(button)), button);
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
        // The label before it stands in an element of its own, so it is the field's buddy for
        // its click, not a label Qt reports beside it.
        const QList<QLabel*> labels = ribbon.findChildren<QLabel*>();
        QVERIFY(std::any_of(labels.begin(), labels.end(), [radius](const QLabel* label) {
            return label->buddy() == radius && label->text() == QStringLiteral("Radius");
        }));
        // The boxes without a label of their own are read by their names, not by their values.
        for (const auto& [id, name] :
             {std::pair{32847, "Font"}, std::pair{32974, "Point Size"}, std::pair{32855, "Layer"}})
            QCOMPARE(ACCESSIBLE_NAMES::NameOf(*field(id, static_cast<QComboBox*>(nullptr))),
                     QString::fromLatin1(name));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*ribbon.FindElements(32802).front()),
                 QStringLiteral("Bold"));
        // The polygon's two radii: its corners' rounding and its size.
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*field(2786, static_cast<QLineEdit*>(nullptr))),
                 QStringLiteral("Corner Radius"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*field(2785, static_cast<QLineEdit*>(nullptr))),
                 QStringLiteral("Radius"));
    }

    // The rule can fail: an icon-only button, a field named only by its group box, a combo box
    // with a value but no label, a combo box whose accessible name Linux does not read (it reads
    // the chosen item), a field whose name is its own text, the field of a named editable combo
    // box, a drop-down menu without a name and a field placed in a table's cell are listed; a
    // buddy (for a combo box one beside it, shown or not), a text or an accessible name names. A
    // table's headers and corner button are parts of the table, neither listed nor sharing its
    // name. Two controls of one window with one name are listed, a drop-down's apart from its
    // window's.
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
        named->setObjectName(QStringLiteral("named"));
        named->addItems({QStringLiteral("Climb"), QStringLiteral("Conventional")});
        named->setAccessibleName(QStringLiteral("Conventional"));
        auto* unitsLabel = new QLabel(QStringLiteral("&Units:"));
        auto* units = new QComboBox;
        units->addItem(QStringLiteral("Inches"));
        unitsLabel->setBuddy(units);
        auto* echo = new QLineEdit(QStringLiteral("0.25"));
        echo->setObjectName(QStringLiteral("echo"));
        echo->setAccessibleName(QStringLiteral("0.25"));
        auto* text = new QPushButton(QStringLiteral("&OK"));
        auto* typedLabel = new QLabel(QStringLiteral("Lines"));
        auto* typed = new QComboBox;
        typed->setEditable(true);
        typed->setAccessibleName(QStringLiteral("Lines"));
        typed->lineEdit()->setObjectName(QStringLiteral("typedField"));
        typedLabel->setBuddy(typed);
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
             std::initializer_list<QWidget*>{group, icon, valued, named, unitsLabel, units, echo,
                                             text, typedLabel, typed, table})
            layout->addWidget(widget);
        auto* material = new QComboBox(&window);
        material->addItem(QStringLiteral("Hardwood"));
        auto* unseen = new QLabel(QStringLiteral("Material"), &window);
        unseen->setBuddy(material);
        unseen->hide();

        QCOMPARE(
            UnnamedControls(window),
            (QStringList{"QLineEdit inGroup", "QToolButton icon", "QMenu dropDown in icon",
                         "QComboBox valued", "QComboBox named", "QLineEdit echo",
                         "QLineEdit typedField", "QLineEdit inCell in qt_scrollarea_viewport"}));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*labelled), QStringLiteral("Width"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*units), QStringLiteral("Units:"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*typed), QStringLiteral("Lines"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*material), QStringLiteral("Material"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*text), QStringLiteral("OK"));
        QCOMPARE(DoublyNamedControls(window), QStringList());
        typed->lineEdit()->setAccessibleName(QStringLiteral("Lines"));
        menu->setAccessibleName(QStringLiteral("Tools"));
        inCell->setAccessibleName(QStringLiteral("Diameter"));
        QCOMPARE(UnnamedControls(window),
                 (QStringList{"QLineEdit inGroup", "QToolButton icon", "QComboBox valued",
                              "QComboBox named", "QLineEdit echo"}));
        QCOMPARE(DoublyNamedControls(window), QStringList());
        unitsLabel->setText(QStringLiteral("&Width"));
        QCOMPARE(DoublyNamedControls(window), QStringList{"Width: QLineEdit, QComboBox"});
        unitsLabel->setText(QStringLiteral("&Units:"));
        QCOMPARE(ACCESSIBLE_NAMES::NameOf(*inMenu), QStringLiteral("OK"));

        // Two pages of a stack show one at a time: a name may stand once on each, not twice on
        // one, nor on a page and beside the stack.
        auto* pages = new QTabWidget;
        layout->addWidget(pages);
        for (const char* page : {"grid", "radial"}) {
            auto* field = new QLineEdit;
            field->setObjectName(QString::fromLatin1(page) + QStringLiteral("X"));
            field->setAccessibleName(QStringLiteral("X"));
            pages->addTab(field, QString::fromLatin1(page));
        }
        QCOMPARE(DoublyNamedControls(window), QStringList());
        auto* beside = new QLineEdit;
        beside->setAccessibleName(QStringLiteral("X"));
        layout->addWidget(beside);
        QCOMPARE(DoublyNamedControls(window),
                 QStringList{"X: QLineEdit radialX in qt_tabwidget_stackedwidget, QLineEdit "
                             "gridX in qt_tabwidget_stackedwidget, QLineEdit"});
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

    // Keys alone from an empty window to a saved part with a rectangle and its program: Ctrl+N
    // and the Part Setup fields reached with Tab; Alt and the Insert tab's tip, which put the focus
    // on Shapes; Space, which opens the gallery on its first picture, the rectangle, and Enter,
    // which starts its editor; the rectangle's Configuration boxes typed and confirmed with Enter
    // (the first defines the shape); Done; Make ToolPath with the program's file typed in its
    // dialog; Ctrl+S with the part's file typed. The part holds the rectangle typed and is saved as
    // it stands; the program, which the judge accepts, cuts along the rectangle's outline.
    void keysAloneDrawASavedRectangleWithItsProgram()
    {
        CProgram program;
        program.frame.show();
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        CRibbonBar& ribbon = *program.frame.GetRibbon();
        const std::filesystem::path partFile = program.folder / "keys.MirvexPart";
        const std::filesystem::path programFile = program.folder / "keys.nc";
        // The rectangle, in the part's origin coordinates (inches from its lower left corner).
        const QPointF low(2.0, 2.0);
        const QPointF high(6.0, 4.0);
        const auto type = [](const QString& field, double value) {
            TabToNamed(field);
            TypeOver(QString::number(value));
            Press(Qt::Key_Return);
            RunSentCommands();
        };

        CDialogScript newPart;
        newPart.Then([](QWidget* dialog) {
            QTRY_VERIFY(dialog->isActiveWindow());
            for (const auto& [field, value] : {std::pair{"Width", "12"}, std::pair{"Height", "8"},
                                               std::pair{"Thickness", "0.75"}}) {
                TabToNamed(QString::fromLatin1(field));
                TypeOver(QString::fromLatin1(value));
            }
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_N, Qt::ControlModifier);
        RunSentCommands();
        QTRY_VERIFY(newPart.IsDone());
        QVERIFY(!program.Document().IsPartUndefined());
        QCOMPARE(program.Document().GetPart()->GetThickness(), 0.75);
        ActivateAgain(program.frame);

        OpenCategoryByKeyTip(program.frame, ribbon, RIBBON_TAB::kInsert);
        QToolButton* shapes = ShownButton(ribbon, kShapes);
        QVERIFY(shapes != nullptr && shapes->isEnabled());
        QCOMPARE(QApplication::focusWidget(), shapes);
        InGalleryOpenedBySpace(CGallery{shapes, shapes->menu()->findChild<CRibbonPalette*>()},
                               [] { Press(Qt::Key_Return); });
        RunSentCommands();
        CDesignView& view = *program.frame.GetTabbedView()->GetDesignView();
        const auto* editor = qobject_cast<CShapeCutEditor*>(view.GetActiveEditor());
        QVERIFY2(editor != nullptr, "Enter on the highlighted picture starts its tool");

        constexpr int kRectangleConfiguration = 31;
        constexpr int kRectangleCut = 30;
        OpenCategoryByKeyTip(program.frame, ribbon, kRectangleConfiguration);
        type(QStringLiteral("X"), (low.x() + high.x()) / 2.0);
        type(QStringLiteral("Y"), (low.y() + high.y()) / 2.0);
        type(QStringLiteral("Width"), high.x() - low.x());
        type(QStringLiteral("Height"), high.y() - low.y());
        OpenCategoryByKeyTip(program.frame, ribbon, kRectangleCut);
        TabTo(ShownButton(ribbon, kDone));
        Press(Qt::Key_Space);
        RunSentCommands();
        QVERIFY(view.GetActiveEditor() == nullptr);
        const CSharedPointerWContainer rectangle =
            FirstCut(program.Document(), CRectangleCut::CLASS_NAME);
        QVERIFY(!rectangle.IsNull());
        const CDAxisAlignedRect& bounds = rectangle->GetCut()->GetAxisAlignedRect();
        QCOMPARE(bounds.GetWidth(), high.x() - low.x());
        QCOMPARE(bounds.GetHeight(), high.y() - low.y());

        OpenCategoryByKeyTip(program.frame, ribbon, RIBBON_TAB::kToolPathMachine);
        TabTo(ShownButton(ribbon, kMakeToolPath));
        CDialogScript creation;
        creation.Then([&programFile](QWidget* dialog) {
            QTRY_VERIFY(dialog->isActiveWindow());
            TabToNamed(QStringLiteral("Filename"));
            TypeOver(ToQString(programFile));
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_Space);
        RunSentCommands();
        QTRY_VERIFY(creation.IsDone());
        QTRY_VERIFY_WITH_TIMEOUT(!program.frame.IsToolPathRunning(), 60000);
        ActivateAgain(program.frame);
        std::vector<int> tools(99);
        std::iota(tools.begin(), tools.end(), 1);
        std::vector<CRs274Move> moves;
        const ::testing::AssertionResult judged =
            InterpretWithRs274(ReadBytes(programFile), tools, moves);
        QVERIFY2(judged, judged.message());
        int cutting = 0;
        for (const CRs274Move& move : moves) {
            if (move.kind == CRs274Move::EKind::Rapid || move.z > -1e-6) continue;
            ++cutting;
            QVERIFY2(OnOutline(move.x, move.y, low, high, 0.002),
                     qPrintable(QStringLiteral("(%1, %2)").arg(move.x).arg(move.y)));
        }
        QVERIFY(cutting >= 4);

        CDialogScript save;
        save.Then([&partFile](QWidget* dialog) {
            QTRY_VERIFY(dialog->isActiveWindow());
            TypeOver(ToQString(partFile));
            Press(Qt::Key_Return);
        });
        Press(Qt::Key_S, Qt::ControlModifier);
        RunSentCommands();
        QTRY_VERIFY(save.IsDone());
        QVERIFY2(newPart.Unexpected().isEmpty() && creation.Unexpected().isEmpty() &&
                     save.Unexpected().isEmpty(),
                 qPrintable((newPart.Unexpected() + creation.Unexpected() + save.Unexpected())
                                .join(QStringLiteral(", "))));
        QCOMPARE(ReadBytes(partFile), FileText(program.Document()));
        QVERIFY(!program.Document().IsModified());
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

    // Tab from a box whose command changes the shape goes on to the next box of the page, whatever
    // the command did: from a new polygon's Sides, which lays the polygon out from the boxes, to
    // Corner Radius; from an existing parallel-lines cut's Lines to the box after it; Shift+Tab
    // from there goes back. The page is opened with Alt and its tab's tip, which put the focus on
    // its first box.
    void tabStaysOnThePage()
    {
        CShownProgram program;
        program.frame.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&program.frame));
        CRibbonBar& ribbon = program.Ribbon();
        CMirvexDoc& document = program.Document();
        // The control of a box's element that takes the focus.
        const auto box = [&ribbon](int id) -> QWidget* {
            QWidget* element = VisibleWidget(ribbon, id);
            if (element == nullptr) return nullptr;
            for (QWidget* inside : element->findChildren<QWidget*>())
                if ((inside->focusPolicy() & Qt::TabFocus) != 0 && inside->focusProxy() == nullptr)
                    return inside;
            return nullptr;
        };
        const auto nextOnPage = [](QWidget* from) {
            QWidget* next = from->nextInFocusChain();
            while ((next->focusPolicy() & Qt::TabFocus) == 0 || !next->isVisible() ||
                   next->focusProxy() != nullptr)
                next = next->nextInFocusChain();
            return next;
        };

        // Insert, Shapes, the Polygon picture (the last of the basic shapes' second row).
        OpenCategoryByKeyTip(program.frame, ribbon, RIBBON_TAB::kInsert);
        QToolButton* shapes = ShownButton(ribbon, kShapes);
        InGalleryOpenedBySpace(CGallery{shapes, shapes->menu()->findChild<CRibbonPalette*>()}, [] {
            for (const Qt::Key key : {Qt::Key_Down, Qt::Key_Right, Qt::Key_Right, Qt::Key_Right})
                Press(key);
            Press(Qt::Key_Return);
        });
        RunSentCommands();
        const auto* polygonEditor =
            qobject_cast<CShapeCutEditor*>(program.View().GetActiveEditor());
        QVERIFY(polygonEditor != nullptr);
        const CSharedPointerWContainer polygon = polygonEditor->GetEditedCut();
        QVERIFY(dynamic_cast<const CRegularPolygonCut*>(polygon->GetCut()) != nullptr);
        constexpr int kPolygonConfiguration = 35;
        OpenCategoryByKeyTip(program.frame, ribbon, kPolygonConfiguration);
        QCOMPARE(QApplication::focusWidget(), box(kPolygonSides));
        QVERIFY(!polygon->GetCut()->IsDefined());
        Press(Qt::Key_Tab);
        RunSentCommands();
        QVERIFY2(polygon->GetCut()->IsDefined(), "leaving Sides lays the polygon out");
        QCOMPARE(QApplication::focusWidget(), box(kPolygonCornerRadius));
        program.Send(kDone);

        const CSharedPointerWContainer lines = FirstCut(document, CParallelLineCut::CLASS_NAME);
        QVERIFY(!lines.IsNull());
        document.SetSelectMode(true);
        document.SelectCut(lines, true, true);
        program.Send(kEdit);
        constexpr int kLinesConfiguration = 37;
        OpenCategoryByKeyTip(program.frame, ribbon, kLinesConfiguration);
        QWidget* count = box(kLinesCount);
        QVERIFY(count != nullptr);
        TabTo(count);
        QWidget* after = nextOnPage(count);
        Press(Qt::Key_Tab);
        RunSentCommands();
        QCOMPARE(QApplication::focusWidget(), after);
        Press(Qt::Key_Tab, Qt::ShiftModifier);
        RunSentCommands();
        QCOMPARE(QApplication::focusWidget(), count);
    }

    // Every command the window offers runs once, with the part open, every cut selected and
    // unsaved changes; each dialog that opens (whoever adds it) names all its controls, and every
    // dialog the commands open is seen, so that none drops out of the walk unnoticed. Questions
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
        const QStringList report = inspector.Report(
            {"CAboutDlg", "CBugReportDlg", "CCheckUpdatesDlg", "CCleanCutsDlg",
             "CCutAlignSelectDlg", "CCutOrderDlg", "CGridOptionsDlg", "CHelpWindow",
             "CLayerOptionsDlg", "CMachineConfigDlg", "CMaterialDlg", "CPartDlg",
             "CSelectTargetDlg", "CTipDlg", "CToolLibraryDlg", "CToolPathCreationDlg",
             "CXTaskDialog", "QPageSetupDialog"});
        QVERIFY2(report.isEmpty(), qPrintable(report.join(QLatin1Char('\n'))));
    }

    // The dialogs of every cut's editor, opened as a user opens them (the cut alone selected and
    // Edit, or a new text or drill pattern made from the Insert tab, the drill placed with a
    // click; then each command that asks): a shape's and a text's settings, the tool-path options
    // of a cut and of a group, and a drill's layout. Each names all its controls.
    void everyEditorDialogNamesItsControls()
    {
        CShownProgram program;
        CDialogInspector inspector;
        const auto askEach = [&program, &inspector](const char* edited) {
            for (const int asks : {kCutDetails, kToolPathOptions, kDrillLayoutSettings}) {
                program.frame.UpdateFromDocument();
                if (!program.IsEnabled(asks)) continue;
                const std::size_t before = inspector.inspected;
                program.Command(asks)->trigger();
                RunSentCommands();
                QTRY_VERIFY2(inspector.inspected > before, edited);
            }
        };
        std::set<std::string> kinds;
        const CCutList cuts = program.Document().GetCutList();
        for (const CSharedPointerWContainer& cut : cuts) {
            const char* kind = cut->GetCut()->GetClassName();
            if (!kinds.insert(kind).second) continue;
            program.Edit(cut);
            askEach(kind);
            program.Send(kDone);
        }
        program.Send(kText);
        askEach("new text");
        program.Send(kCancel);
        program.Send(kDrill);
        QTest::mouseClick(program.Client(), Qt::LeftButton, {}, program.At({2.0, 1.0}));
        askEach("new drill pattern");
        program.Send(kCancel);
        const QStringList report =
            inspector.Report({"CShapeOptionsDlg", "CTextCutEditorRawDlg", "CToolPathOptionsSheet",
                              "CPropertySheetWStyles"});
        QVERIFY2(report.isEmpty(), qPrintable(report.join(QLatin1Char('\n'))));
    }

    // The dialogs that neither the window's commands nor an editor open: a material's name
    // (asked by Materials), the questions and problems of a part read (a missing material or
    // default tool, the list of problems with its buttons), an AI file's import options and the 3D
    // view's picture options. Each names all its controls.
    void dialogsOpenedElsewhereNameTheirControls()
    {
        CProgram program;
        CImportOptions importOptions;
        const std::vector<std::function<std::unique_ptr<QDialog>()>> openers = {
            [] { return std::make_unique<CMaterialEditDlg>(QStringLiteral("Oak")); },
            [&program] {
                return std::make_unique<CMaterialMissingDlg>(program.app.GetMaterials());
            },
            [&program] {
                return std::make_unique<CDefaultToolMissingDlg>(program.app.GetToolLibrary(), 1);
            },
            [] {
                CResultWMessages problems;
                problems.AddWarning("The material of the part is not in the library.");
                return std::make_unique<CErrorWarningsDlg>(
                    nullptr, QStringLiteral("File Load Problems"), true,
                    CErrorWarningsDlg::kFixWarnings | CErrorWarningsDlg::kIgnoreWarnings, problems);
            },
            [&importOptions] { return std::make_unique<CAIOptionsDlg>(importOptions); },
            [] { return std::make_unique<CRayTraceDlg>(CRayTraceDlg::CSettings{}); },
        };
        QStringList problems;
        for (const auto& open : openers)
            problems.append(NamingProblems(*open()));
        QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n'))));
    }
};

QTEST_MAIN(CKeyboardAccessTest)
#include "test_keyboardaccess.moc"
