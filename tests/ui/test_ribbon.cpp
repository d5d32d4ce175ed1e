// The ribbon as a user meets it: every page reached from its tab with every element sending its
// own command, the categories shown at start and on request (context categories with their
// captions), the command texts of the tooltips, and its own elements: the check and radio marks,
// the layer combo box and the redo button; the application menu's split Print, its face and its
// arrow; boxes wide enough for their values and a picture on every button; the moves of a
// gallery's highlight over its pictures; pictures that read their drawings when first drawn.
#include "support/tempfolder.h"
#include "ui/base/commandids.h"
#include "ui/base/drawingicon.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribboncommandtexts.h"
#include "ui/ribbon/ribbonlayercombobox.h"
#include "ui/ribbon/ribbonpalette.h"
#include "ui/ribbon/ribbonradiocheckbox.h"
#include "ui/ribbon/ribbonundobutton.h"

#include <QAbstractSpinBox>
#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFont>
#include <QFontComboBox>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QSlider>
#include <QSpinBox>
#include <QStyleOptionComboBox>
#include <QTabBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace {

// Every command's triggered signal, counted, with every command enabled (as their handlers enable
// them in the program).
class CSentCommands
{
  public:
    explicit CSentCommands(const CRibbonBar& ribbon)
    {
        for (const auto& [id, command] : ribbon.GetCommands()) {
            command->setEnabled(true);
            m_spies.emplace(id, std::make_unique<QSignalSpy>(command, &QAction::triggered));
        }
    }

    // The ids of the commands sent since the last call, once each time it was sent.
    QList<int> Take()
    {
        QCoreApplication::sendPostedEvents();
        QList<int> sent;
        for (auto& [id, spy] : m_spies) {
            for (qsizetype i = 0; i < spy->count(); ++i)
                sent.append(id);
            spy->clear();
        }
        return sent;
    }

  private:
    std::map<int, std::unique_ptr<QSignalSpy>> m_spies;
};

int CommandOf(const QObject* element)
{
    return element->property("commandId").toInt();
}

// What pressing an element of a page sends, as a user presses it: a button's face (a button whose
// click opens its drop-down sends nothing from its face), the entries of its drop-down, a check
// box or radio button, Enter in an edit box, a slider's "+" step. Lists "<id>: <ids sent>" for
// each press that did not send exactly its own command once, and the elements the page does not
// show.
QStringList PressEveryElement(QWidget& page, CSentCommands& sent)
{
    QStringList wrong;
    const auto expectOwn = [&](const QObject* element, const QString& how) {
        const QList<int> got = sent.Take();
        if (got != QList<int>{CommandOf(element)}) {
            QStringList ids;
            for (const int id : got)
                ids.append(QString::number(id));
            wrong.append(
                QStringLiteral("%1 %2: %3").arg(CommandOf(element)).arg(how, ids.join(',')));
        }
    };
    for (QWidget* element : page.findChildren<QWidget*>()) {
        if (CommandOf(element) <= 0 || element->property("ribbonLabel").isNull()) continue;
        if (!element->isVisible()) {
            wrong.append(QStringLiteral("%1 not shown").arg(CommandOf(element)));
            continue;
        }
        const QPoint face(4, element->height() / 2);
        if (auto* button = qobject_cast<QToolButton*>(element)) {
            if (button->popupMode() != QToolButton::InstantPopup) {
                QTest::mouseClick(button, Qt::LeftButton, {}, face);
                expectOwn(button, QStringLiteral("face"));
            }
            if (button->menu() != nullptr)
                for (QAction* entry : button->menu()->actions())
                    if (CommandOf(entry) > 0 && entry->menu() == nullptr) {
                        entry->trigger();
                        expectOwn(entry, QStringLiteral("entry"));
                    }
        } else if (auto* mark = qobject_cast<QAbstractButton*>(element)) {
            QTest::mouseClick(mark, Qt::LeftButton, {}, face);
            expectOwn(mark, QStringLiteral("mark"));
        } else if (auto* edit = element->findChild<QLineEdit*>();
                   edit != nullptr && qobject_cast<QAbstractSpinBox*>(edit->parent()) == nullptr &&
                   qobject_cast<QComboBox*>(edit->parent()) == nullptr) {
            edit->setFocus();
            QTest::keyClick(edit, Qt::Key_Return);
            expectOwn(element, QStringLiteral("Enter"));
        } else if (auto* slider = element->findChild<QSlider*>()) {
            const bool atEnd = slider->value() == slider->maximum();
            const QList<QToolButton*> steps = element->findChildren<QToolButton*>();
            QToolButton* step = steps.value(atEnd ? 0 : 1);
            QTest::mouseClick(step, Qt::LeftButton);
            expectOwn(element, QStringLiteral("step"));
        }
    }
    return wrong;
}

QStringList Names(const std::vector<CRibbonCategory*>& categories)
{
    QStringList names;
    for (const CRibbonCategory* category : categories)
        names.append(category->GetName());
    return names;
}

template <typename T>
T* Find(const CRibbonBar& ribbon, int id)
{
    for (QWidget* element : ribbon.FindElements(id)) {
        if (auto* found = qobject_cast<T*>(element)) return found;
        if (auto* found = element->findChild<T*>()) return found;
    }
    return nullptr;
}

}  // namespace

class CRibbonTest : public QObject
{
    Q_OBJECT

  private slots:
    // Every category is reached from its tab and found by its data id, and every element of its
    // page sends its own command, once, when pressed (spin boxes and combo boxes send theirs as
    // their handlers read them, tested with those).
    void everyPageIsReachedAndEveryElementSendsItsCommand()
    {
        CRibbonBar ribbon;
        ribbon.resize(1800, 200);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        CSentCommands sent(ribbon);
        QSignalSpy activated(&ribbon, &CRibbonBar::CategoryActivated);
        auto* tabs = ribbon.findChild<QTabBar*>(QStringLiteral("categoryTabs"));
        QVERIFY(tabs != nullptr);
        for (CRibbonCategory* category : ribbon.GetCategories()) {
            const int id = category->GetDataId();
            QCOMPARE(ribbon.FindCategoryByData(id), category);
            const int shownFirst = id == RIBBON_TAB::kEdit ? RIBBON_TAB::kView : RIBBON_TAB::kEdit;
            ribbon.ShowCategories(std::vector<int>{shownFirst, id}, shownFirst);
            QVERIFY(ribbon.GetActiveCategory() != category);
            activated.clear();
            // The other of the two tabs.
            QCOMPARE(tabs->count(), 2);
            const int tab = 1 - tabs->currentIndex();
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QCOMPARE(ribbon.GetActiveCategory(), category);
            QCOMPARE(activated.count(), 1);
            QCOMPARE(activated.front().front().toInt(), id);
            QVERIFY(sent.Take().isEmpty());
            const QStringList wrong = PressEveryElement(*category, sent);
            QVERIFY2(wrong.isEmpty(), qPrintable(category->GetName() + QStringLiteral(": ") +
                                                 wrong.join(QStringLiteral("; "))));
        }
    }

    void applicationMenuTabRowAndQuickAccess()
    {
        const CRibbonBar ribbon;
        QStringList entries;
        for (const QAction* entry : ribbon.GetApplicationMenu()->actions())
            if (!entry->isSeparator()) entries.append(entry->text());
        QCOMPARE(entries,
                 (QStringList{"&New", "&Open...", "&Save", "Save &As...", "Import", "Print",
                              "Maintenance", "&Close", "Recent Documents", "E&xit"}));
        QCOMPARE(ribbon.GetApplicationButton()->property("keyTip").toString(), QStringLiteral("f"));
        QVERIFY(ribbon.GetApplicationButton()->toolTip().contains(QStringLiteral("Files Button")));
        QCOMPARE(ribbon.GetHelpButton()->text(), QStringLiteral("a"));
        QCOMPARE(ribbon.GetHelpButton()->popupMode(), QToolButton::MenuButtonPopup);
        QStringList help;
        for (const QAction* entry : ribbon.GetHelpButton()->menu()->actions())
            if (!entry->isSeparator()) help.append(entry->text());
        QCOMPARE(help,
                 (QStringList{"&Help Topics", "Instructor", "Statup Tips", "&About Mirvex..."}));

        // The heading of the Import drop-down shows whole, and assistive technology reads it as
        // a named heading, not as an entry to press.
        QMenu* import = nullptr;
        for (QAction* entry : ribbon.GetApplicationMenu()->actions())
            if (entry->text() == QStringLiteral("Import")) import = entry->menu();
        QVERIFY(import != nullptr);
        QAction* heading = import->actions().value(0);
        QVERIFY(heading != nullptr && heading->isSeparator());
        QCOMPARE(heading->text(), QStringLiteral("Import cuts from other files."));
        import->popup(QPoint(0, 0));
        QVERIFY(QTest::qWaitForWindowExposed(import));
        QVERIFY(import->actionGeometry(heading).width() >=
                QFontMetrics(heading->font()).horizontalAdvance(heading->text()) + 8);
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(import)->child(0);
        QCOMPARE(read->role(), QAccessible::Separator);
        QCOMPARE(read->text(QAccessible::Name), heading->text());
        QVERIFY(read->actionInterface() == nullptr ||
                read->actionInterface()->actionNames().isEmpty());
        import->close();

        std::vector<int> quickAccess;
        for (const QWidget* element : ribbon.GetQuickAccessElements())
            quickAccess.push_back(element->property("commandId").toInt());
        QCOMPARE(quickAccess, (std::vector<int>{33049, 33050, 57603}));
        QCOMPARE(ribbon.FindCategoryByData(7)->GetHiddenElements(),
                 (std::vector<int>{33049, 33050}));
    }

    // Split buttons send their own command from the face; the others open their drop-down on a
    // click anywhere. Key tips come after the label's line break.
    void buttonKindsAndKeyTips()
    {
        const CRibbonBar ribbon;
        struct CCase
        {
            int id;
            QToolButton::ToolButtonPopupMode mode;
        };
        for (const CCase& c : {CCase{33045, QToolButton::MenuButtonPopup},  // Paste
                               CCase{32914, QToolButton::MenuButtonPopup},  // Select
                               CCase{32877, QToolButton::MenuButtonPopup},  // Pan
                               CCase{32904, QToolButton::MenuButtonPopup},  // Rotate (3D)
                               CCase{32792, QToolButton::InstantPopup},     // Align
                               CCase{32906, QToolButton::InstantPopup},     // Rotate (View)
                               CCase{32869, QToolButton::InstantPopup},     // Mirror
                               CCase{32850, QToolButton::InstantPopup},     // Grid options
                               CCase{33028, QToolButton::InstantPopup},     // colour
                               CCase{32812, QToolButton::InstantPopup}}) {
            const auto* button = Find<QToolButton>(ribbon, c.id);
            QVERIFY2(button != nullptr, qPrintable(QString::number(c.id)));
            QCOMPARE(button->popupMode(), c.mode);
        }
        QCOMPARE(Find<QToolButton>(ribbon, 33045)->property("keyTip").toString(), "v");
        QCOMPARE(Find<QToolButton>(ribbon, 33045)->text(), "Paste");
        const QAction* centre = nullptr;
        for (const QAction* entry : Find<QToolButton>(ribbon, 32792)->menu()->actions())
            if (entry->property("commandId").toInt() == 32786) centre = entry;
        QCOMPARE(centre->text(), "Center Horizontal");
        QCOMPARE(centre->property("keyTip").toString(), "tesatestsest");
        // Cut and Copy are small whatever room there is.
        QCOMPARE(Find<QToolButton>(ribbon, 33043)->toolButtonStyle(), Qt::ToolButtonTextBesideIcon);
    }

    // The application menu's Print is split as the ribbon's split buttons are, a line parting its
    // face from its arrow on the screen, by the pointer
    // (clicks through the menu's window, as the platform sends them, whether the list is open or
    // not) and the keys: its face and Enter close the menu and send Print once; its arrow and
    // Right open its list, sending nothing, and an entry of the list sends its own command. While
    // Print is disabled its face opens the list as any entry with a list does. Import, which opens
    // its list on a click anywhere, sends nothing of its own.
    void applicationMenuPrintIsSplit()
    {
        CRibbonBar ribbon;
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        CSentCommands sent(ribbon);
        QMenu* menu = ribbon.GetApplicationMenu();
        const auto entryOf = [](const QMenu& in, int id) {
            for (QAction* entry : in.actions())
                if (CommandOf(entry) == id) return entry;
            return static_cast<QAction*>(nullptr);
        };
        QAction* print = entryOf(*menu, RIBBON_COMMAND::kFilePrint);
        QVERIFY(print != nullptr && print->menu() != nullptr);
        QMenu* list = print->menu();
        const auto open = [&] {
            QTest::mouseClick(ribbon.GetApplicationButton(), Qt::LeftButton);
            QVERIFY(QTest::qWaitForWindowExposed(menu));
        };
        const auto click = [](QMenu& in, QPoint at) {
            QTest::mouseClick(in.windowHandle(), Qt::LeftButton, {}, at);
        };
        const auto closed = [&] { return !menu->isVisible() && !list->isVisible(); };
        const auto face = [&] {
            const QRect area = menu->actionGeometry(print);
            return QPoint(area.left() + area.width() / 3, area.center().y());
        };
        const auto arrow = [&] {
            const QRect area = menu->actionGeometry(print);
            return QPoint(area.right() - 3, area.center().y());
        };
        const auto openList = [&] {
            open();
            click(*menu, arrow());
            QTRY_VERIFY(list->isVisible());
        };
        using Sent = QList<int>;

        QAction* import = entryOf(*menu, RIBBON_COMMAND::kImport);
        QVERIFY(import != nullptr && import->menu() != nullptr);

        // A line on the screen parts Print's face from its arrow; Import has none.
        open();
        const QImage shown = menu->grab().toImage();
        const auto lineBeforeArrow = [&](QAction* entry) {
            const QRect part = CRibbonApplicationMenu::GetArrowArea(menu->actionGeometry(entry));
            int drawn = 0;
            for (int y = part.top(); y <= part.bottom(); ++y)
                if (qGray(shown.pixel(part.left(), y)) + 20 <
                    qGray(shown.pixel(part.left() - 4, y)))
                    ++drawn;
            return drawn;
        };
        QVERIFY(lineBeforeArrow(print) >= menu->actionGeometry(print).height() / 2);
        QCOMPARE(lineBeforeArrow(import), 0);
        click(*menu, face());
        QVERIFY(closed());
        QCOMPARE(sent.Take(), Sent{RIBBON_COMMAND::kFilePrint});

        openList();
        QVERIFY(menu->isVisible());
        QCOMPARE(sent.Take(), Sent{});
        // With its list open, as the pointer resting on the entry leaves it, the face still sends.
        click(*menu, face());
        QVERIFY(closed());
        QCOMPARE(sent.Take(), Sent{RIBBON_COMMAND::kFilePrint});

        openList();
        click(*list,
              list->actionGeometry(entryOf(*list, RIBBON_COMMAND::kFilePrintPreview)).center());
        QVERIFY(closed());
        QCOMPARE(sent.Take(), Sent{RIBBON_COMMAND::kFilePrintPreview});

        // The keys: Down to Print, Right opens the list, Enter sends Print.
        open();
        for (int step = 0; step < menu->actions().size() && menu->activeAction() != print; ++step)
            QTest::keyClick(menu, Qt::Key_Down);
        QCOMPARE(menu->activeAction(), print);
        QVERIFY(!list->isVisible());
        QTest::keyClick(menu, Qt::Key_Right);
        QVERIFY(list->isVisible());
        QTest::keyClick(list, Qt::Key_Left);
        QVERIFY(!list->isVisible());
        QCOMPARE(menu->activeAction(), print);
        QTest::keyClick(menu, Qt::Key_Return);
        QVERIFY(closed());
        QCOMPARE(sent.Take(), Sent{RIBBON_COMMAND::kFilePrint});

        open();
        const QRect importArea = menu->actionGeometry(import);
        click(*menu, QPoint(importArea.left() + importArea.width() / 3, importArea.center().y()));
        QTRY_VERIFY(import->menu()->isVisible());
        QCOMPARE(sent.Take(), Sent{});
        import->menu()->close();
        menu->close();

        ribbon.GetCommand(RIBBON_COMMAND::kFilePrint)->setEnabled(false);
        open();
        click(*menu, face());
        QTRY_VERIFY(list->isVisible());
        QCOMPARE(sent.Take(), Sent{});
        list->close();
        menu->close();
    }

    void elementValuesAndItems()
    {
        const CRibbonBar ribbon;
        const auto items = [&](int id) {
            QStringList texts;
            QList<int> data;
            const auto* box = Find<QComboBox>(ribbon, id);
            for (int i = 0; i < box->count(); ++i) {
                texts.append(box->itemText(i));
                data.append(box->itemData(i).toInt());
            }
            return std::pair{texts, data};
        };
        QCOMPARE(items(32974).first,
                 (QStringList{"72", "90", "108", "126", "144", "162", "180", "198", "216"}));
        QCOMPARE(items(32974).second, QList<int>(9, 0));
        QCOMPARE(items(32897).first.size(), 10);
        QCOMPARE(items(32897).second.front(), 3);
        QCOMPARE(items(32882).first.size(), 13);
        QCOMPARE(items(32882).second.back(), 15);
        QCOMPARE(items(32884), items(32886));
        QCOMPARE(items(32884).first, (QStringList{"Flat", "Curve", "Arrow"}));
        QCOMPARE(items(32921).second, (QList<int>{438, 591, 592, 968, 969}));

        struct CSlider
        {
            int id, minimum, maximum, value;
        };
        for (const CSlider& s :
             {CSlider{32989, 1, 1000, 100}, CSlider{32994, 1, 100, 100},
              CSlider{33027, 0, 100, 100}, CSlider{33032, 1, 6, 3}, CSlider{33033, 1, 10, 5}}) {
            const auto* slider = Find<QSlider>(ribbon, s.id);
            QCOMPARE(slider->minimum(), s.minimum);
            QCOMPARE(slider->maximum(), s.maximum);
            QCOMPARE(slider->value(), s.value);
        }
        QCOMPARE(Find<QSpinBox>(ribbon, 32990)->minimum(), -2000);
        QCOMPARE(Find<QDoubleSpinBox>(ribbon, 32992)->maximum(), 180.0);
        QCOMPARE(Find<QDoubleSpinBox>(ribbon, 32992)->decimals(), 1);
        QCOMPARE(Find<QSpinBox>(ribbon, 32991)->value(), 0);
        QCOMPARE(Find<QLineEdit>(ribbon, 32988)->text(), "100");
        QCOMPARE(Find<QLineEdit>(ribbon, 33018)->text(), "4");
        QCOMPARE(Find<QToolButton>(ribbon, 33028)->property("color").toUInt(), 0x00620507u);
        QCOMPARE(Find<QToolButton>(ribbon, 33031)->property("color").toUInt(), 0x0000FF00u);
        QCOMPARE(Find<QToolButton>(ribbon, 32812)->property("color").toUInt(), kNoColor);
        QVERIFY(Find<CRibbonLayerComboBox>(ribbon, 32856)->minimumWidth() >= 70);
        QVERIFY(!Find<CRibbonLayerComboBox>(ribbon, 32856)->IsIconInList());
        QVERIFY(Find<CRibbonLayerComboBox>(ribbon, 32855)->IsIconInList());
        QVERIFY(!Find<CRibbonLayerComboBox>(ribbon, 32855)->IsIconInBox());
    }

    // Every copy of a command sends the one command, and commands without a handler stay off.
    void copiesShareTheirCommand()
    {
        CRibbonBar ribbon;
        QAction* select = ribbon.GetCommand(32914);
        QVERIFY(!select->isEnabled());
        select->setEnabled(true);
        QSignalSpy sent(select, &QAction::triggered);
        int buttons = 0;
        for (QWidget* element : ribbon.FindElements(32914))
            if (auto* button = qobject_cast<QToolButton*>(element)) {
                QVERIFY(button->isEnabled());
                button->click();
                ++buttons;
            }
        QCOMPARE(buttons, 3);  // Edit, Combinations, Advanced
        // Each press sends the command once the press has returned.
        QCOMPARE(sent.count(), 0);
        QCoreApplication::sendPostedEvents();
        QCOMPARE(sent.count(), 3);
    }

    // The elements of a command id are found, from a lookup that walks none of the bar's widgets,
    // as the bar holds them: all of them, in the order of the table (category by category); one
    // deleted drops out.
    void elementsAreFoundByTheirId()
    {
        CRibbonBar ribbon;
        // Looked up on a fresh bar, which makes the pages of the editors as their elements are
        // asked for; then the bar holds every page.
        std::map<int, std::vector<QWidget*>> lookedUp;
        for (const CRibbonRow& row : GetRibbonTable())
            if (row.kind != ERibbonRow::Category && row.kind != ERibbonRow::ApplicationMenu)
                lookedUp.emplace(row.id, ribbon.FindElements(row.id));
        std::map<int, std::vector<QWidget*>> held;
        for (QWidget* widget : ribbon.findChildren<QWidget*>())
            if (widget->property("commandId").isValid()) held[CommandOf(widget)].push_back(widget);
        QVERIFY(held.size() > 100);
        const auto categoryIndex = [&ribbon](const QWidget* element) {
            const std::vector<CRibbonCategory*>& categories = ribbon.GetCategories();
            for (std::size_t i = 0; i < categories.size(); ++i)
                if (categories[i]->isAncestorOf(element)) return i;
            return categories.size();  // the quick access bar and the row of tabs
        };
        for (auto& [id, elements] : held) {
            const QByteArray name = QByteArray::number(id);
            std::vector<QWidget*> found = lookedUp[id];
            QVERIFY2(found == ribbon.FindElements(id), name.constData());
            QVERIFY2(std::is_sorted(found.begin(), found.end(),
                                    [&](const QWidget* a, const QWidget* b) {
                                        return categoryIndex(a) < categoryIndex(b);
                                    }),
                     name.constData());
            std::sort(found.begin(), found.end());
            std::sort(elements.begin(), elements.end());
            QVERIFY2(found == elements, name.constData());
        }
        QVERIFY(ribbon.FindElements(1).empty());
        const std::vector<QWidget*> select = ribbon.FindElements(RIBBON_COMMAND::kSelect);
        delete select.front();
        QCOMPARE(ribbon.FindElements(RIBBON_COMMAND::kSelect),
                 std::vector<QWidget*>(select.begin() + 1, select.end()));
    }

    // The pages of the categories that editors and the 3D view bring up are made when they are
    // first needed, not with the bar. Every command is there from the start, and no page made
    // later makes or changes one; the row of pages keeps its height; Tab reaches a page made when
    // it is shown between the neighbours it has when made with the bar: the quick access Redo
    // button before it, the Style button after it.
    void editorPagesAreMadeWhenFirstNeeded()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* ribbon = new CRibbonBar(&window);
        layout->addWidget(ribbon);
        layout->addStretch(1);
        window.resize(1600, 300);
        window.show();
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const auto commands = [ribbon] {
            QStringList texts;
            for (const auto& [id, command] : ribbon->GetCommands())
                texts.append(QStringLiteral("%1 %2 %3 %4 %5")
                                 .arg(id)
                                 .arg(command->text(), command->toolTip())
                                 .arg(command->isCheckable())
                                 .arg(command->icon().isNull()));
            return texts;
        };
        const QStringList atStart = commands();
        const int height = ribbon->sizeHint().height();
        for (const auto& [id, command] : ribbon->GetCommands())
            command->setEnabled(true);

        CRibbonCategory* circle = ribbon->FindCategoryByData(26);
        QVERIFY(circle->findChildren<QWidget*>().isEmpty());
        ribbon->ShowCategories(std::vector<int>{RIBBON_TAB::kEdit, 26}, 26);
        QCOMPARE(ribbon->GetActiveCategory(), circle);
        std::vector<QWidget*> expected;
        for (QWidget* control : circle->findChildren<QWidget*>())
            if ((control->focusPolicy() & Qt::TabFocus) != 0 && control->isVisible())
                expected.push_back(control);
        QVERIFY(expected.size() >= 8);
        expected.push_back(ribbon->GetStyleMenu()->parentWidget());
        ribbon->GetUndoButton(false)->setFocus(Qt::TabFocusReason);
        std::vector<QWidget*> reached;
        for (std::size_t press = 0; press < expected.size(); ++press) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            reached.push_back(QApplication::focusWidget());
        }
        QVERIFY(reached == expected);

        for (const CRibbonCategory* category : ribbon->GetCategories())
            QVERIFY(!category->GetPanels().empty());
        QCOMPARE(commands(), atStart);
        QCOMPARE(ribbon->sizeHint().height(), height);
    }

    // A box looked up inside one category makes that category's page only, not the other pages
    // that hold a box of the command (the tool-path sheet looks up its offset box at start); a
    // lookup everywhere makes them all.
    void lookupInACategoryMakesThatPageOnly()
    {
        CRibbonBar ribbon;
        const CRibbonCategory* offsetCut = ribbon.FindCategoryByData(12);
        const CRibbonCategory* toolPath = ribbon.FindCategoryByData(40);
        const auto* box = ribbon.FindInCategory<QLineEdit>(40, RIBBON_COMMAND::kOffsetDistance);
        QVERIFY(box != nullptr && toolPath->isAncestorOf(box));
        QVERIFY(offsetCut->findChildren<QWidget*>().isEmpty());

        const std::vector<QWidget*> everywhere =
            ribbon.FindElements(RIBBON_COMMAND::kOffsetDistance);
        QCOMPARE(everywhere.size(), std::size_t{2});
        QVERIFY(offsetCut->isAncestorOf(everywhere.front()));
        QVERIFY(toolPath->isAncestorOf(everywhere.back()));
    }

    // A drop-down with headings opens wide enough for their bold texts and the room around them,
    // also where its entries alone would make it narrower.
    void dropDownsOpenWideEnoughForTheirHeadings()
    {
        CRibbonBar ribbon;
        for (const CRibbonCategory* category : ribbon.GetCategories())
            QVERIFY(!category->GetPanels().empty());
        // The text and the room on each side of it.
        constexpr int kHeadingRoom = 16;
        int widened = 0;
        for (QMenu* menu : ribbon.findChildren<QMenu*>()) {
            QFont bold = menu->font();
            bold.setBold(true);
            int heading = 0;
            for (const QAction* entry : menu->actions())
                if (entry->objectName() == QLatin1String("menuCaption"))
                    heading =
                        std::max(heading, QFontMetrics(bold).horizontalAdvance(entry->text()));
            if (heading == 0) continue;
            if (menu->sizeHint().width() < heading + kHeadingRoom) ++widened;
            menu->popup(QPoint(0, 0));
            QVERIFY(QTest::qWaitForWindowExposed(menu));
            QVERIFY2(menu->width() >= heading + kHeadingRoom, qPrintable(menu->accessibleName()));
            menu->close();
        }
        QVERIFY(widened > 0);
    }

    // Elements shown or hidden by their command id take that state at once on a page that is
    // made, and when it is made on a page that is not: Pan stands on View, made with the bar, and
    // on 3D Display, made when first shown; so do Start and Stop, which take turns.
    void elementsKeepTheirShownStateForPagesMadeLater()
    {
        using namespace RIBBON_COMMAND;
        CRibbonBar ribbon;
        const CRibbonCategory* display = ribbon.FindCategoryByData(RIBBON_TAB::k3DDisplay);
        ribbon.SetElementsVisible(kPan, false);
        ribbon.SetElementsVisible(k3DRenderStart, false);
        ribbon.SetElementsVisible(k3DRenderStop, true);
        ribbon.SetElementsVisible(k3DRenderStop, false);
        ribbon.SetElementsVisible(k3DRenderStop, true);
        QVERIFY(display->findChildren<QWidget*>().isEmpty());

        ribbon.ShowCategories(std::vector<int>{RIBBON_TAB::k3DDisplay, RIBBON_TAB::k3DToolPath},
                              RIBBON_TAB::k3DDisplay);
        const std::vector<QWidget*> pans = ribbon.FindElements(kPan);
        QCOMPARE(pans.size(), std::size_t{2});
        QVERIFY(!display->isAncestorOf(pans.front()) && pans.front()->isHidden());
        QVERIFY(display->isAncestorOf(pans.back()) && pans.back()->isHidden());
        const auto shown = [&ribbon](int id) {
            const std::vector<QWidget*> elements = ribbon.FindElements(id);
            return elements.size() == 1 && !elements.front()->isHidden();
        };
        QVERIFY(!shown(k3DRenderStart));
        QVERIFY(shown(k3DRenderStop));
        QVERIFY(shown(k3DRenderOptions));

        ribbon.SetElementsVisible(k3DRenderStart, true);
        ribbon.SetElementsVisible(k3DRenderStop, false);
        QVERIFY(shown(k3DRenderStart));
        QVERIFY(!shown(k3DRenderStop));
    }

    void startShowsTheDefaultCategories()
    {
        CRibbonBar ribbon;
        QCOMPARE(Names(ribbon.GetVisibleCategories()),
                 (QStringList{"Edit", "View", "Insert", "Combinations", "Advanced", "Trace Image",
                              "ToolPath & Machine"}));
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 2);
        const std::span<const int> defaults = GetDefaultTabIds();
        QCOMPARE(std::vector<int>(defaults.begin(), defaults.end()),
                 (std::vector<int>{7, 8, 6, 5, 4, 3, 2}));
        QVERIFY(ribbon.FindCategoryByData(40) != ribbon.FindCategoryByData(14));
        QCOMPARE(ribbon.FindCategoryByData(9), nullptr);

        // A minimised ribbon activates nothing new.
        ribbon.ShowCategories(std::vector<int>{4, 2}, 4);
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 4);
        ribbon.SetMinimized(true);
        ribbon.ShowCategories(std::vector<int>{2, 4, 3}, 3);
        QCOMPARE(ribbon.GetActiveCategory()->GetDataId(), 4);
    }

    void contextCategoriesByContextId()
    {
        CRibbonBar ribbon;
        QCOMPARE(ribbon.ContextIdsToDataIds(std::vector<int>{1, 2, 3, 18, 20, 39, 99}),
                 (std::vector<int>{15, 16, 17, 18, 20, 39}));
        int contexts = 0;
        for (const CRibbonCategory* category : ribbon.GetCategories())
            if (category->GetContextId() != 0) ++contexts;
        QCOMPARE(contexts, 13);

        // The circle's editor: "View", "Trace Image", "Circle Cut", "ToolPath" and the circle's
        // "Configuration", with "Circle Cut" active.
        std::vector<int> ids = {4, 8, 26, 40};
        for (int id : ribbon.ContextIdsToDataIds(std::vector<int>{27}))
            ids.push_back(id);
        ribbon.ShowCategories(ids, 26);
        QCOMPARE(Names(ribbon.GetVisibleCategories()),
                 (QStringList{"View", "Trace Image", "Circle Cut", "Configuration", "ToolPath"}));
        QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Circle Cut");
        QCOMPARE(ribbon.GetVisibleCategories()[3]->GetContextCaption(), "Configuration");

        ribbon.ShowDefaultCategories();
        QCOMPARE(ribbon.GetVisibleCategories().size(), std::size_t{7});
        QCOMPARE(ribbon.GetActiveCategory()->GetName(), "Edit");
    }

    void commandTexts()
    {
        struct CCase
        {
            int id;
            const char* title;
            const char* description;  // null: not checked
        };
        const CCase cases[] = {
            {32786, "Center Horziontal",
             "Selected cuts will have the same center horizontal position."},
            {32908, "90 degrees clockwise\"", nullptr},
            {32921, "",
             "When adjusting the position of a cut, which position should be used refering to "
             "the cut's origin.rigin"},
            {32811, "", "Closed"},
            {32818, "Make ToolPath", nullptr},
            {33056, "Turn Off Preview",
             "Turn off part and toolpath preview.  Available for when machine is has limited "
             "capability."},
            {32772, "Animate", "The model will automagically slowly rotate."},
            {33049, "Undo", nullptr},
            {57665, "Exit", nullptr},
            {32813, "", nullptr},
            {32996, "", nullptr},
        };
        for (const CCase& c : cases) {
            const CCommandText text = GetRibbonCommandTooltip(c.id);
            QCOMPARE(text.title, QString::fromUtf8(c.title));
            if (c.description != nullptr)
                QCOMPARE(text.description, QString::fromUtf8(c.description));
            QVERIFY(!text.description.isEmpty() || !text.title.isEmpty());
        }
        for (int none : {32795, 32979, 32980, 32981, 32983, 32986, 32998, 33008, 33057, 0, -1})
            QVERIFY(GetRibbonCommandText(none).isEmpty());
        QCOMPARE(StripMnemonics(QStringLiteral("Save &As && more")), "Save As & more");

        const CRibbonBar ribbon;
        QVERIFY(ribbon.GetCommand(32786)->toolTip().contains(QStringLiteral("Center Horziontal")));
        QVERIFY(Find<QToolButton>(ribbon, 33040)->toolTip().contains(QStringLiteral("Delete")));
    }

    // A screen reader hears words, not markup: no element of any page, of the quick access bar or
    // of a drop-down hands assistive technology a name, description or help text with tags or
    // entities in it, though the tooltips are rich text. A command's element describes it in its
    // tooltip's words, title and description; so do the quick access bar's buttons and the
    // entries of the drop-downs.
    void assistiveTechnologyHearsWordsNotMarkup()
    {
        CRibbonBar ribbon;
        ribbon.resize(1800, 200);
        ribbon.show();
        QVERIFY(QTest::qWaitForWindowExposed(&ribbon));
        for (const CRibbonCategory* category : ribbon.GetCategories())
            QVERIFY(!category->GetPanels().empty());

        static const QRegularExpression markup(
            QStringLiteral("<\\s*/?\\s*[A-Za-z][^>]*>|&(?:[A-Za-z]+|#[0-9]+);"));
        QStringList marked;
        int read = 0;
        const std::function<void(QAccessibleInterface*)> visit = [&](QAccessibleInterface* at) {
            if (at == nullptr || !at->isValid()) return;
            ++read;
            for (const QAccessible::Text kind :
                 {QAccessible::Name, QAccessible::Description, QAccessible::Help}) {
                const QString text = at->text(kind);
                if (text.contains(markup))
                    marked.append(
                        QStringLiteral("%1 (%2): %3")
                            .arg(at->object() != nullptr ? at->object()->objectName() : QString())
                            .arg(kind)
                            .arg(text));
            }
            for (int child = 0; child < at->childCount(); ++child)
                visit(at->child(child));
        };
        visit(QAccessible::queryAccessibleInterface(&ribbon));
        for (QMenu* menu : ribbon.findChildren<QMenu*>())
            visit(QAccessible::queryAccessibleInterface(menu));
        QVERIFY(read > 500);
        QVERIFY2(marked.isEmpty(), qPrintable(marked.join(QLatin1Char('\n'))));

        const QString undo = QStringLiteral("Undo\nUndoes the last change.");
        for (QWidget* element : ribbon.FindElements(RIBBON_COMMAND::kUndo))
            QCOMPARE(QAccessible::queryAccessibleInterface(element)->text(QAccessible::Description),
                     undo);
        const std::vector<QWidget*>& quickAccess = ribbon.GetQuickAccessElements();
        QVERIFY(!quickAccess.empty());
        QCOMPARE(QAccessible::queryAccessibleInterface(quickAccess.front())
                     ->text(QAccessible::Description),
                 undo);
        QAction* saveEntry = nullptr;
        for (QAction* entry : ribbon.GetApplicationMenu()->actions())
            if (CommandOf(entry) == RIBBON_COMMAND::kFileSave) saveEntry = entry;
        QVERIFY(saveEntry != nullptr);
        QAccessibleInterface* menu =
            QAccessible::queryAccessibleInterface(ribbon.GetApplicationMenu());
        QAccessibleInterface* save = nullptr;
        for (int child = 0; child < menu->childCount(); ++child)
            if (menu->child(child)->object() == saveEntry) save = menu->child(child);
        QVERIFY(save != nullptr);
        QCOMPARE(save->text(QAccessible::Description), QStringLiteral("Save\nSaves the part."));
    }

    void radioAndCheckMarks()
    {
        QCOMPARE(CRibbonRadioCheckboxBase::ComputeSize({40, 13}, 1.0), QSize(68, 22));
        QCOMPARE(CRibbonRadioCheckboxBase::ComputeSize({40, 13}, 1.25), QSize(72, 24));
        struct CCase
        {
            bool checked, highlighted, pressed, disabled;
            int image;
        };
        for (const CCase& c :
             {CCase{false, false, false, false, 0}, CCase{false, true, false, false, 1},
              CCase{false, false, true, false, 2}, CCase{false, false, false, true, 3},
              CCase{true, false, false, false, 4}, CCase{true, true, false, false, 5},
              CCase{true, true, true, false, 5}, CCase{true, false, true, false, 6},
              CCase{true, true, false, true, 7}})
            QCOMPARE(CRibbonRadioCheckboxBase::GetMarkImageIndex(c.checked, c.highlighted,
                                                                 c.pressed, c.disabled),
                     c.image);

        CRibbonBar ribbon;
        auto* wireframe = Find<CRibbonCheckBox>(ribbon, 32783);
        QAction* command = ribbon.GetCommand(32783);
        QVERIFY(!wireframe->isEnabled());
        command->setEnabled(true);
        command->setChecked(true);
        QVERIFY(wireframe->isEnabled() && wireframe->isChecked());
        QCOMPARE(wireframe->GetDefaultAction(), "Uncheck");
        QSignalSpy sent(command, &QAction::triggered);
        wireframe->click();
        QCoreApplication::sendPostedEvents();
        QCOMPARE(sent.count(), 1);
        QCOMPARE(wireframe->GetDefaultAction(), "Check");
        QCOMPARE(Find<CRibbonRadio>(ribbon, 33054)->GetStyle(), CRibbonRadioCheckboxBase::kRadio);
    }

    void layerItemDrawing()
    {
        CRibbonLayerComboBox box;
        QImage image(120, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QRect rect(0, 0, 120, 20);
        // Layer 1, visible, unlocked, red.
        const std::uint32_t word = 1u | 0x80u | (0x0000FFu << 8);
        const int textLeft = box.DrawLayerItem(painter, rect, word, true);
        painter.end();
        QCOMPARE(rect.left(), textLeft);
        const auto isRed = [&image](int x, int y) {
            const QColor c = image.pixelColor(x, y);
            return c.red() > 200 && c.green() < 60 && c.blue() < 60;
        };
        QVERIFY(!isRed(12, 10));               // the eye: plain
        QVERIFY(isRed(30, 10));                // the padlock: crossed out
        QVERIFY(isRed(textLeft - 8 - 3, 10));  // the swatch

        const QSize withIcons = box.GetDropListItemSize({50, 13}, {10, 10});
        box.SetIconDisplay(false, false);
        const QSize without = box.GetDropListItemSize({50, 13}, {10, 10});
        QCOMPARE(withIcons.width() - without.width(), 2 * CRibbonLayerComboBox::kIconSide + 7);
        QCOMPARE(withIcons.height(), CRibbonLayerComboBox::kIconSide + 2);
        QCOMPARE(box.GetDropListItemSize({500, 13}, {10, 10}).width() > 500, true);

        QCOMPARE(box.GetLayerWord(-1), 0u);  // no selection: word 0
        box.SetIconDisplay(true, true);
        QVERIFY(box.SetIconDisplay(false, true));
        QVERIFY(!box.SetIconDisplay(false, false));
    }

    // On every page, each box is wide enough for what it holds (its widest item, a number such
    // as "-000.000"), and each button shows a picture beside or above its label.
    void fieldsShowWholeValuesAndButtonsTheirPictures()
    {
        QWidget window;
        auto* layout = new QVBoxLayout(&window);
        auto* ribbon = new CRibbonBar(&window);
        layout->addWidget(ribbon);
        window.resize(1600, 300);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QString number = QStringLiteral("-000.000");
        for (CRibbonCategory* category : ribbon->GetCategories()) {
            const int id = category->GetDataId();
            ribbon->ShowCategories(std::span<const int>(&id, 1), id);
            QCOMPARE(ribbon->GetActiveCategory(), category);
            window.layout()->activate();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::LayoutRequest);
            const QString where = category->GetName() + QStringLiteral(": ");
            for (QComboBox* box : category->findChildren<QComboBox*>()) {
                if (qobject_cast<QFontComboBox*>(box) != nullptr) continue;
                QStyleOptionComboBox option;
                option.initFrom(box);
                option.editable = box->isEditable();
                const int room = box->style()
                                     ->subControlRect(QStyle::CC_ComboBox, &option,
                                                      QStyle::SC_ComboBoxEditField, box)
                                     .width();
                for (int item = 0; item < box->count(); ++item)
                    QVERIFY2(room >= box->fontMetrics().horizontalAdvance(box->itemText(item)),
                             qPrintable(where + box->itemText(item)));
            }
            for (QLineEdit* edit : category->findChildren<QLineEdit*>()) {
                if (qobject_cast<QComboBox*>(edit->parentWidget()) != nullptr ||
                    qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) != nullptr)
                    continue;
                QVERIFY2(edit->width() >= edit->fontMetrics().horizontalAdvance(number),
                         qPrintable(where + edit->parentWidget()->objectName()));
            }
            for (QToolButton* button : category->findChildren<QToolButton*>()) {
                if (!button->property("commandId").isValid()) continue;
                QVERIFY2(!button->icon().isNull() &&
                             button->toolButtonStyle() != Qt::ToolButtonTextOnly,
                         qPrintable(where + button->text()));
            }
        }
    }

    // The Shapes gallery's grid: two groups, each starting a row of its own under its caption
    // (rows 1 and 2 of four pictures, row 4 of three). Moves keep to reading order and to the
    // column, find the last picture of a shorter row, and leave the grid only by Up, Down, Tab and
    // Shift+Tab at its edges.
    void paletteGridMoves()
    {
        CPaletteGrid grid;
        for (int picture = 0; picture < 8; ++picture)
            grid.Add(1 + picture / 4, picture % 4);
        for (int picture = 0; picture < 3; ++picture)
            grid.Add(4, picture);
        QCOMPARE(grid.GetCount(), 11);
        using M = EPaletteMove;
        constexpr int kLeaves = -1;
        const struct
        {
            int from;
            EPaletteMove move;
            int to;
        } moves[] = {
            {0, M::Right, 1},      {3, M::Right, 4},
            {10, M::Right, 10},    {0, M::Left, 0},
            {4, M::Left, 3},       {1, M::Down, 5},
            {5, M::Down, 9},       {7, M::Down, 10},
            {9, M::Down, kLeaves}, {10, M::Up, 6},
            {8, M::Up, 4},         {2, M::Up, kLeaves},
            {7, M::Next, 8},       {10, M::Next, kLeaves},
            {8, M::Previous, 7},   {0, M::Previous, kLeaves},
        };
        for (const auto& [from, move, to] : moves)
            QVERIFY2(grid.Move(from, move).value_or(kLeaves) == to,
                     qPrintable(QStringLiteral("from %1 by move %2").arg(from).arg(int(move))));
    }

    // A command's picture draws as Qt's own icon of its drawing does, at every size, mode and
    // pixel ratio; the drawing is read when the picture is first drawn, not when it is made, and
    // the picture is null while its file is missing.
    void picturesReadTheirDrawingsWhenFirstDrawn()
    {
        const QStringList drawings = QDir(QStringLiteral(":/icons")).entryList();
        QVERIFY(drawings.size() > 50);
        for (const QString& name : drawings) {
            const QString file = QStringLiteral(":/icons/") + name;
            const QIcon picture = DrawingIcon(file);
            const QIcon qt(file);
            QVERIFY(!picture.isNull());
            for (const int side : {16, 32})
                for (const qreal ratio : {1.0, 2.0})
                    for (const QIcon::Mode mode : {QIcon::Normal, QIcon::Disabled, QIcon::Active}) {
                        const QSize size(side, side);
                        const QImage drawn = picture.pixmap(size, ratio, mode).toImage();
                        QVERIFY2(!drawn.isNull() && drawn == qt.pixmap(size, ratio, mode).toImage(),
                                 qPrintable(name));
                        QCOMPARE(picture.actualSize(size, mode), qt.actualSize(size, mode));
                    }
        }

        const CTempFolder folder;
        const auto square = [](const char* colour) {
            return std::string("<svg xmlns='http://www.w3.org/2000/svg' width='16' height='16'>"
                               "<rect width='16' height='16' fill='") +
                   colour + "'/></svg>";
        };
        // Made before its drawing is there, drawn after.
        const QIcon late = DrawingIcon(QString::fromStdString((folder / "square.svg").string()));
        QVERIFY(late.isNull());
        folder.Write("square.svg", square("blue"));
        QVERIFY(!late.isNull());
        QCOMPARE(late.pixmap(QSize(16, 16), 1.0).toImage().pixelColor(8, 8), QColor(Qt::blue));
    }

    void redoButtonTexts()
    {
        CRibbonRedoButton redo(QStringLiteral("Redo"));
        QCOMPARE(redo.GetLabelFor(0), "Cancel");
        QCOMPARE(redo.GetLabelFor(1), "Redo 1 Action");
        QCOMPARE(redo.GetLabelFor(3), "Redo 3 Actions");
        CRibbonUndoButton undo(QStringLiteral("Undo"));
        QCOMPARE(undo.GetLabelFor(2), "Undo 2 Actions");

        QSignalSpy sent(&redo, &CRibbonUndoButton::Clicked);
        connect(&redo, &CRibbonUndoButton::AboutToFill, &redo, [](CRibbonUndoButton* button) {
            button->CleanUpUndoList();
            for (int i = 1; i <= 4; ++i)
                button->AddUndoAction(QStringLiteral("Redo %1").arg(i));
        });
        redo.OpenList();
        QCOMPARE(redo.GetActions().size(), 4);
        QCOMPARE(redo.GetLabelText(), "Cancel");
        redo.HoverLine(3);
        QCOMPARE(redo.GetLabelText(), "Redo 3 Actions");
        int picked = 0;
        connect(&redo, &CRibbonUndoButton::Clicked, &redo,
                [&picked](CRibbonUndoButton* button) { picked = button->GetActionNumber(); });
        redo.PickLine(3);
        QCOMPARE(picked, 3);
        redo.click();
        QCOMPARE(picked, -1);
        QCOMPARE(sent.count(), 2);
    }
};

QTEST_MAIN(CRibbonTest)
#include "test_ribbon.moc"
