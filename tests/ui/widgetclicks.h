// What the window tests do with widgets, as a user would: find a named child, click a button (a
// check box or radio button on its indicator), type into a field, press OK; pick a ribbon tab and
// click a command's element on the page shown (the cuts and files the tests look at:
// partfixture.h).
#pragma once

#include "partfixture.h"
#include "ui/ribbon/ribbonbar.h"
#include "ui/ribbon/ribbonkeytips.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QWindow>
#include <QtTest>

#include <algorithm>
#include <functional>
#include <vector>

// The child of parent with that object name (null, with a warning, when there is none).
template <class TWidget>
TWidget* Child(QWidget* parent, const char* name)
{
    auto* widget = parent->findChild<TWidget*>(QString::fromLatin1(name));
    if (widget == nullptr) qWarning("no widget %s", name);
    return widget;
}

// A double-click as a user makes it on a window that changes under the pointer: the first click,
// the window laid out again as it is between any two clicks of a user, then the second click at
// the same place, within the double-click interval. The events go through the window, so the
// platform tells the double-click and the widget under the pointer gets it. at: in the window's
// coordinates. Returns the widget under the pointer at the second click.
inline QWidget* DoubleClickAsItMoves(QWidget& window, QPoint at)
{
    QWindow* handle = window.windowHandle();
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    QWidget* under = window.childAt(at);
    // Qt Test's clock moves on by its own double-click interval after each click, so that two
    // clicks never make a double-click by chance; a user's second click follows the first at once.
    QTest::lastMouseTimestamp -= QTest::mouseDoubleClickInterval;
    QTest::mouseClick(handle, Qt::LeftButton, {}, at);
    return under;
}

// Clicks a check box or radio button on its indicator (a click beside its text misses it).
inline void ClickIndicator(QAbstractButton* button)
{
    QVERIFY(button != nullptr);
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(4, button->height() / 2));
}

// Clicks the button with that text in a dialog.
inline void ClickButton(QWidget* dialog, const QString& text)
{
    for (QPushButton* button : dialog->findChildren<QPushButton*>())
        if (button->text() == text) {
            QTest::mouseClick(button, Qt::LeftButton);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no button ") + text));
}

// Clicks OK in a dialog's button box.
inline void ClickOk(QWidget* dialog)
{
    auto* buttons = dialog->findChild<QDialogButtonBox*>();
    QVERIFY(buttons != nullptr);
    QTest::mouseClick(buttons->button(QDialogButtonBox::Ok), Qt::LeftButton);
}

// Types text into a line edit, replacing what it held.
// The combination's target dialog: the first cut listed is the target, then OK.
inline void ChooseFirstTarget(QWidget* dialog)
{
    auto* targets = Child<QListWidget>(dialog, "targetList");
    QVERIFY(targets != nullptr);
    QTest::mouseClick(targets->viewport(), Qt::LeftButton, {},
                      targets->visualItemRect(targets->item(0)).center());
    ClickOk(dialog);
}

inline void TypeInto(QLineEdit* edit, const QString& text)
{
    QVERIFY(edit != nullptr);
    edit->setFocus();
    edit->selectAll();
    // Nothing typed empties the field, as a Delete of the selection does.
    if (text.isEmpty()) QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
}

// The user's locale for one test: numbers shown and read under it, the old one back at the end.
class CScopedUserLocale
{
  public:
    explicit CScopedUserLocale(const QLocale& locale) { QLocale::setDefault(locale); }
    ~CScopedUserLocale() { QLocale::setDefault(m_before); }
    CScopedUserLocale(const CScopedUserLocale&) = delete;
    CScopedUserLocale& operator=(const CScopedUserLocale&) = delete;

  private:
    QLocale m_before;
};

// Clicks the tab of a shown category.
inline void ClickCategory(CRibbonBar& ribbon, const QString& name)
{
    auto* tabs = ribbon.findChild<QTabBar*>(QStringLiteral("categoryTabs"));
    QVERIFY(tabs != nullptr);
    for (int tab = 0; tab < tabs->count(); ++tab)
        if (tabs->tabText(tab) == name) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(tab).center());
            QCOMPARE(ribbon.GetActiveCategory()->GetName(), name);
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no tab ") + name));
}

// The element of a command on the page the ribbon shows (null: none).
inline QWidget* VisibleWidget(const CRibbonBar& ribbon, int id)
{
    for (QWidget* element : ribbon.FindElements(id))
        if (element->isVisible() && ribbon.GetActiveCategory()->isAncestorOf(element))
            return element;
    return nullptr;
}

inline QToolButton* VisibleElement(const CRibbonBar& ribbon, int id)
{
    return qobject_cast<QToolButton*>(VisibleWidget(ribbon, id));
}

// Opens a ribbon tab with keys alone, as a user does: Alt in the window, then the tab's key tip
// (which puts the focus on its page). categoryData: the tab's data in the ribbon table.
inline void OpenCategoryByKeyTip(QWidget& window, CRibbonBar& ribbon, int categoryData)
{
    QTest::keyClick(&window, Qt::Key_Alt);
    const std::vector<CRibbonCategory*> tabs = ribbon.GetVisibleCategories();
    const auto category =
        std::find(tabs.begin(), tabs.end(), ribbon.FindCategoryByData(categoryData));
    QVERIFY(category != tabs.end());
    const QString tip = ribbon.GetKeyTips().GetTipOfTab(static_cast<int>(category - tabs.begin()));
    QVERIFY2(!tip.isEmpty(), qPrintable(ribbon.GetKeyTips().GetShownTips().join(',')));
    QTest::keyClicks(&window, tip.toLower());
    QCOMPARE(ribbon.GetActiveCategory(), *category);
}

// Moves the focus with Tab until target has it (a page holds fewer than 20 stops before it).
inline void TabTo(QWidget* target)
{
    for (int step = 0; step < 20 && QApplication::focusWidget() != target; ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), target);
}

// Lets the commands the ribbon sends after a press (a queued call) run.
inline void RunSentCommands()
{
    QCoreApplication::sendPostedEvents();
}

// Clicks the element of a command (button, check box or radio button) on the shown page.
inline void ClickElement(CRibbonBar& ribbon, int id)
{
    QWidget* element = VisibleWidget(ribbon, id);
    QVERIFY2(element != nullptr, qPrintable(QString::number(id)));
    QVERIFY2(element->isEnabled(), qPrintable(QString::number(id)));
    QTest::mouseClick(element, Qt::LeftButton, {}, QPoint(4, element->height() / 2));
    RunSentCommands();
}

// The edit box of a command's element on the shown page (null: none).
inline QLineEdit* VisibleBox(const CRibbonBar& ribbon, int id)
{
    QWidget* element = VisibleWidget(ribbon, id);
    if (element == nullptr) return nullptr;
    if (auto* box = qobject_cast<QLineEdit*>(element)) return box;
    return element->findChild<QLineEdit*>();
}

// Types text into a ribbon box, replacing what it held, and presses Enter; the commands the box
// sends then run.
inline void EnterInBox(QLineEdit* box, const QString& text)
{
    TypeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    RunSentCommands();
}

// Opens the drop-down of a ribbon button as a click does (on the arrow of a split button) and
// acts on it while it is open.
inline void InDropDown(QToolButton& button, const std::function<void(QMenu&)>& act)
{
    bool acted = false;
    QTimer::singleShot(0, &button, [&] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        QVERIFY(menu != nullptr);
        acted = true;
        act(*menu);
        if (menu->isVisible()) menu->close();
    });
    const QPoint at = button.popupMode() == QToolButton::MenuButtonPopup
                          ? QPoint(button.width() - 3, button.height() / 2)
                          : QPoint(button.width() / 2, button.height() / 2);
    QTest::mouseClick(&button, Qt::LeftButton, {}, at);
    QVERIFY(acted);
    RunSentCommands();
}

// Shows the page of an options sheet with that title, as a click in its list does.
inline void ShowSheetPage(QWidget* sheet, const QString& header)
{
    auto* pages = sheet->findChild<QListWidget*>();
    QVERIFY(pages != nullptr);
    const QList<QListWidgetItem*> found = pages->findItems(header, Qt::MatchExactly);
    QVERIFY2(found.size() == 1, qPrintable(header));
    QTest::mouseClick(pages->viewport(), Qt::LeftButton, {},
                      pages->visualItemRect(found.front()).center());
}

// Clicks the entry of command in an open drop-down menu, as a user does; the entry must be
// enabled.
inline void ClickMenuEntry(QMenu& menu, int command)
{
    for (QAction* entry : menu.actions())
        if (entry->property("commandId").toInt() == command) {
            QVERIFY2(entry->isEnabled(), qPrintable(entry->text()));
            QTest::mouseClick(&menu, Qt::LeftButton, {}, menu.actionGeometry(entry).center());
            return;
        }
    QFAIL(qPrintable(QStringLiteral("no entry %1").arg(command)));
}

// The rows of a round-trip table of typed numbers: 1500 (no group separator), 0.0005 (all its
// decimals) and -2.5 (a negative size), each under English and German.
inline void AddNumberRoundTripRows()
{
    QTest::addColumn<QLocale>("locale");
    QTest::addColumn<double>("value");
    for (const QLocale& locale : {QLocale(QLocale::English, QLocale::UnitedStates),
                                  QLocale(QLocale::German, QLocale::Germany)})
        for (const double value : {1500.0, 0.0005, -2.5})
            QTest::addRow("%s, %g", qPrintable(locale.name()), value) << locale << value;
}
