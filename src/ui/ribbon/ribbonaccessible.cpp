#include "ui/ribbon/ribbonaccessible.h"

#include "ui/base/accessibleleaf.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QToolButton>
#include <QWidgetAction>

#include <vector>

namespace {

const char* const kPanelMenu = "panelMenu";
const char* const kMenuButton = "menuButton";

QMenu* PanelMenuOf(const QAction& entry)
{
    for (QObject* owner : entry.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner);
            menu != nullptr && menu->property(kPanelMenu).toBool())
            return menu;
    return nullptr;
}

// An entry of a panel menu that is no panel: named by its text, pressed or toggled as a click.
class CPanelMenuEntryAccessible final : public CAccessibleLeaf
{
  public:
    CPanelMenuEntryAccessible(QMenu& menu, QAction& entry) : m_menu(&menu), m_entry(&entry) {}

    [[nodiscard]] bool isValid() const override { return m_menu != nullptr && m_entry != nullptr; }
    [[nodiscard]] QObject* object() const override { return m_entry; }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        if (kind == QAccessible::Name) return WithoutMnemonic(m_entry->text());
        if (kind == QAccessible::Description) return m_entry->toolTip();
        return {};
    }
    [[nodiscard]] QRect rect() const override
    {
        if (!isValid()) return {};
        const QRect area = m_menu->actionGeometry(m_entry);
        return {m_menu->mapToGlobal(area.topLeft()), area.size()};
    }
    [[nodiscard]] QAccessible::Role role() const override
    {
        return isValid() && m_entry->isCheckable() ? QAccessible::CheckBox : QAccessible::MenuItem;
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state;
        if (!isValid()) {
            state.invalid = true;
            return state;
        }
        state.disabled = !m_entry->isEnabled();
        state.invisible = !m_entry->isVisible();
        state.focusable = true;
        state.focused = m_menu->activeAction() == m_entry;
        state.checkable = m_entry->isCheckable();
        state.checked = m_entry->isChecked();
        return state;
    }
    [[nodiscard]] QStringList actionNames() const override
    {
        return {isValid() && m_entry->isCheckable() ? toggleAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !m_entry->isEnabled() || !actionNames().contains(name)) return;
        m_menu->close();
        m_entry->trigger();
    }

  private:
    QPointer<QMenu> m_menu;
    QPointer<QAction> m_entry;
};

// A panel menu: its children are the panels' interfaces and the other entries', in order.
class CPanelMenuAccessible final : public QAccessibleWidget
{
  public:
    explicit CPanelMenuAccessible(QMenu& menu) : QAccessibleWidget(&menu, QAccessible::PopupMenu) {}

    [[nodiscard]] int childCount() const override { return static_cast<int>(Children().size()); }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        const std::vector<QObject*> children = Children();
        if (index < 0 || index >= static_cast<int>(children.size())) return nullptr;
        return QAccessible::queryAccessibleInterface(children[static_cast<std::size_t>(index)]);
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        if (child == nullptr) return -1;
        const std::vector<QObject*> children = Children();
        for (std::size_t i = 0; i < children.size(); ++i)
            if (children[i] == child->object()) return static_cast<int>(i);
        return -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int x, int y) const override
    {
        for (int i = 0; i < childCount(); ++i)
            if (QAccessibleInterface* candidate = child(i);
                candidate != nullptr && candidate->rect().contains(x, y))
                return candidate;
        return nullptr;
    }

  private:
    [[nodiscard]] std::vector<QObject*> Children() const
    {
        std::vector<QObject*> children;
        for (QAction* entry : static_cast<QMenu*>(widget())->actions()) {
            if (entry->isSeparator()) continue;
            if (auto* holder = qobject_cast<QWidgetAction*>(entry);
                holder != nullptr && holder->defaultWidget() != nullptr)
                children.push_back(holder->defaultWidget());
            else
                children.push_back(entry);
        }
        return children;
    }
};

// A button with a drop-down: a menu button whose one child is its drop-down. "Show menu" opens the
// drop-down below it without waiting for it to close; "press" does what a click does: it opens
// the drop-down of a button that opens on the press, and presses the face of a split button.
class CMenuButtonAccessible final : public QAccessibleWidget
{
  public:
    explicit CMenuButtonAccessible(QToolButton& button)
        : QAccessibleWidget(&button, QAccessible::ButtonMenu)
    {}

    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (kind != QAccessible::Name) return QAccessibleWidget::text(kind);
        const QString name = Button().accessibleName();
        return name.isEmpty() ? WithoutMnemonic(Button().text()) : name;
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.hasPopup = true;
        state.pressed = Button().isDown();
        return state;
    }
    [[nodiscard]] int childCount() const override { return Button().menu() != nullptr ? 1 : 0; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        if (index != 0 || Button().menu() == nullptr) return nullptr;
        return QAccessible::queryAccessibleInterface(Button().menu());
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && Button().menu() != nullptr && child->object() == Button().menu()
                   ? 0
                   : -1;
    }
    [[nodiscard]] QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (!Button().isEnabled()) return names;
        if (Button().menu() != nullptr) names.prepend(showMenuAction());
        // First, so that the default action is what a click does.
        names.prepend(pressAction());
        return names;
    }
    void doAction(const QString& name) override
    {
        if (name == showMenuAction())
            OpenDropDown();
        else if (name != pressAction())
            QAccessibleWidget::doAction(name);
        else if (Button().popupMode() == QToolButton::InstantPopup)
            OpenDropDown();
        else if (Button().isEnabled())
            Button().click();
    }

  private:
    [[nodiscard]] QToolButton& Button() const { return *static_cast<QToolButton*>(widget()); }

    // The button's own way would run the drop-down's loop and keep the caller waiting until it
    // closes, or do nothing for a button that opens on the press.
    void OpenDropDown() const
    {
        QMenu* menu = Button().menu();
        if (!Button().isEnabled() || menu == nullptr || menu->isVisible()) return;
        menu->popup(Button().mapToGlobal(QPoint(0, Button().height())));
    }
};

QAccessibleInterface* RibbonAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(QMenu::staticMetaObject.className()) &&
        object->property(kPanelMenu).toBool())
        return new CPanelMenuAccessible(*static_cast<QMenu*>(object));
    if (className == QLatin1String(QAction::staticMetaObject.className())) {
        auto* entry = static_cast<QAction*>(object);
        if (QMenu* menu = PanelMenuOf(*entry)) return new CPanelMenuEntryAccessible(*menu, *entry);
    }
    if (className == QLatin1String(QToolButton::staticMetaObject.className()) &&
        object->property(kMenuButton).toBool())
        return new CMenuButtonAccessible(*static_cast<QToolButton*>(object));
    return nullptr;
}

// Qt makes and keeps an object's interface at the object's first accessibility event (its text
// set, say), which may come before the mark: that one is dropped, so that the next one asked for
// comes from the factory.
void ForgetEarlierInterface(QObject& object)
{
    if (QAccessibleInterface* earlier = QAccessible::queryAccessibleInterface(&object))
        QAccessible::deleteAccessibleInterface(QAccessible::uniqueId(earlier));
}

}  // namespace

void InstallRibbonAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(&RibbonAccessible);
        return true;
    }();
    static_cast<void>(installed);
}

void MarkPanelMenu(QMenu& menu)
{
    menu.setProperty(kPanelMenu, true);
    ForgetEarlierInterface(menu);
}

void MarkMenuButton(QToolButton& button)
{
    button.setProperty(kMenuButton, true);
    ForgetEarlierInterface(button);
}
