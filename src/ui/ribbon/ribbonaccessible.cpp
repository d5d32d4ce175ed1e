#include "ui/ribbon/ribbonaccessible.h"

#include "ui/base/accessibleleaf.h"
#include "ui/ribbon/ribbonapplicationmenu.h"
#include "ui/ribbon/ribboncommandtexts.h"
#include "ui/ribbon/ribbonedit.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QAction>
#include <QDoubleSpinBox>
#include <QFontMetrics>
#include <QMenu>
#include <QPointer>
#include <QSpinBox>
#include <QToolButton>
#include <QWidgetAction>

#include <vector>

namespace {

const char* const kPanelMenu = "panelMenu";
const char* const kCommandMenu = "commandMenu";
const char* const kMenuButton = "menuButton";
// The drop-down of a button that opens it itself (a QObject pointer).
const char* const kDropDown = "dropDown";

bool IsMarkedMenu(const QMenu& menu)
{
    return menu.property(kPanelMenu).toBool() || menu.property(kCommandMenu).toBool();
}

// The marked menu (a panel menu or a menu of commands) that holds entry; null: none.
QMenu* MarkedMenuOf(const QAction& entry)
{
    for (QObject* owner : entry.associatedObjects())
        if (auto* menu = qobject_cast<QMenu*>(owner); menu != nullptr && IsMarkedMenu(*menu))
            return menu;
    return nullptr;
}

// Closes menu and the menus it stands in, the innermost first, as a click on one of its entries
// does.
void CloseWithOuterMenus(QMenu& menu)
{
    for (QWidget* up = &menu; up != nullptr; up = up->parentWidget())
        if (auto* open = qobject_cast<QMenu*>(up)) open->close();
}

// An entry of a marked menu that is no panel: named by its text, pressed or toggled as a click
// does. An entry that opens a list has the list as its child; its "show menu" opens the list and
// its "press" does what a click does: the face of a split entry of the application menu sends the
// entry's command, any other such entry opens its list.
class CMenuEntryAccessible final : public QAccessibleInterface, public QAccessibleActionInterface
{
  public:
    CMenuEntryAccessible(QMenu& menu, QAction& entry) : m_menu(&menu), m_entry(&entry) {}

    [[nodiscard]] bool isValid() const override { return m_menu != nullptr && m_entry != nullptr; }
    [[nodiscard]] QObject* object() const override { return m_entry; }
    [[nodiscard]] QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(m_menu);
    }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        if (index != 0 || List() == nullptr) return nullptr;
        return QAccessible::queryAccessibleInterface(List());
    }
    [[nodiscard]] int childCount() const override { return List() != nullptr ? 1 : 0; }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && List() != nullptr && child->object() == List() ? 0 : -1;
    }
    [[nodiscard]] QAccessibleInterface* childAt(int /*x*/, int /*y*/) const override
    {
        return nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        if (!isValid()) return {};
        if (kind == QAccessible::Name) return WithoutMnemonic(m_entry->text());
        if (kind == QAccessible::Description) return GetPlainDescription(*m_entry);
        return {};
    }
    void setText(QAccessible::Text /*kind*/, const QString& /*text*/) override {}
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
        state.hasPopup = List() != nullptr;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::ActionInterface)
            return static_cast<QAccessibleActionInterface*>(this);
        return nullptr;
    }

    [[nodiscard]] QStringList actionNames() const override
    {
        if (!isValid()) return {};
        if (m_entry->isCheckable()) return {toggleAction()};
        if (List() == nullptr) return {pressAction()};
        // First, so that the default action is what a click does.
        if (SplitMenu() == nullptr || SplitMenu()->GetFaceCommand(*m_entry)->isEnabled())
            return {pressAction(), showMenuAction()};
        return {showMenuAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !m_entry->isEnabled() || !actionNames().contains(name)) return;
        if (name == showMenuAction()) {
            OpenList();
        } else if (CRibbonApplicationMenu* split = SplitMenu()) {
            split->PressFace(*m_entry);
        } else if (List() != nullptr) {
            OpenList();  // as a click anywhere on the entry opens it
        } else {
            CloseWithOuterMenus(*m_menu);
            // After the press has returned, as a click's command is sent: what the entry starts
            // may open a modal dialog.
            QMetaObject::invokeMethod(m_entry, &QAction::trigger, Qt::QueuedConnection);
        }
    }
    [[nodiscard]] QStringList keyBindingsForAction(const QString& /*name*/) const override
    {
        return {};
    }

  private:
    [[nodiscard]] QMenu* List() const { return isValid() ? m_entry->menu() : nullptr; }
    // The application menu when the entry is one of its split entries; null otherwise.
    [[nodiscard]] CRibbonApplicationMenu* SplitMenu() const
    {
        auto* menu = qobject_cast<CRibbonApplicationMenu*>(m_menu);
        return menu != nullptr && menu->GetFaceCommand(*m_entry) != nullptr ? menu : nullptr;
    }
    // Opens the list beside its entry, as the pointer resting on the entry does, without waiting
    // for it to close; a list opens only from its shown menu.
    void OpenList() const
    {
        if (m_menu->isVisible() && !List()->isVisible()) m_menu->setActiveAction(m_entry);
    }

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
// the drop-down of a button that opens on the press, and presses the face of a split button or of
// a button that opens its drop-down itself on its click.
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
    [[nodiscard]] int childCount() const override { return DropDown() != nullptr ? 1 : 0; }
    [[nodiscard]] QAccessibleInterface* child(int index) const override
    {
        if (index != 0 || DropDown() == nullptr) return nullptr;
        return QAccessible::queryAccessibleInterface(DropDown());
    }
    [[nodiscard]] int indexOfChild(const QAccessibleInterface* child) const override
    {
        return child != nullptr && DropDown() != nullptr && child->object() == DropDown() ? 0 : -1;
    }
    [[nodiscard]] QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (!Button().isEnabled()) return names;
        if (DropDown() != nullptr) names.prepend(showMenuAction());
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
    // The button's menu, else the menu it opens itself.
    [[nodiscard]] QMenu* DropDown() const
    {
        if (QMenu* menu = Button().menu()) return menu;
        return qobject_cast<QMenu*>(Button().property(kDropDown).value<QObject*>());
    }

    // The button's own way would run the drop-down's loop and keep the caller waiting until it
    // closes, or do nothing for a button that opens on the press.
    void OpenDropDown() const
    {
        QMenu* menu = DropDown();
        if (!Button().isEnabled() || menu == nullptr || menu->isVisible()) return;
        menu->popup(Button().mapToGlobal(QPoint(0, Button().height())));
    }
};

// A ribbon box that takes typing, an edit box or a spin box: its text, selection and cursor read as
// its field's (a line edit's) are, and an edit through the editable-text interface handed to the
// field as an entry the user gave it (CRibbonEdit::EnterFromOutside), since assistive technology
// has no Enter to confirm it with. The field is the box itself or the spin box's field.
class CRibbonFieldAccessible : public QAccessibleWidget,
                               public QAccessibleTextInterface,
                               public QAccessibleEditableTextInterface
{
  public:
    CRibbonFieldAccessible(QWidget& box, CRibbonEdit& field, QAccessible::Role role)
        : QAccessibleWidget(&box, role),
          m_field(&field)
    {}

    [[nodiscard]] bool isValid() const override
    {
        return QAccessibleWidget::isValid() && m_field != nullptr;
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override
    {
        return kind == QAccessible::Value ? Field().text() : QAccessibleWidget::text(kind);
    }
    void setText(QAccessible::Text kind, const QString& text) override
    {
        if (kind == QAccessible::Value) replaceText(0, characterCount(), text);
    }
    [[nodiscard]] QAccessible::State state() const override
    {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = !Field().isReadOnly();
        state.readOnly = Field().isReadOnly();
        state.selectableText = true;
        return state;
    }
    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        if (kind == QAccessible::EditableTextInterface)
            return static_cast<QAccessibleEditableTextInterface*>(this);
        return QAccessibleWidget::interface_cast(kind);
    }

    // --- the text as it stands ------------------------------------------------------------------
    void selection(int selectionIndex, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = 0;
        if (selectionIndex != 0 || !Field().hasSelectedText()) return;
        *startOffset = Field().selectionStart();
        *endOffset = *startOffset + Field().selectionLength();
    }
    [[nodiscard]] int selectionCount() const override { return Field().hasSelectedText() ? 1 : 0; }
    void addSelection(int startOffset, int endOffset) override
    {
        Field().setSelection(startOffset, endOffset - startOffset);
    }
    void removeSelection(int /*selectionIndex*/) override { Field().deselect(); }
    void setSelection(int /*selectionIndex*/, int startOffset, int endOffset) override
    {
        Field().setSelection(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int cursorPosition() const override { return Field().cursorPosition(); }
    void setCursorPosition(int position) override { Field().setCursorPosition(position); }
    [[nodiscard]] QString text(int startOffset, int endOffset) const override
    {
        return Field().text().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override
    {
        return static_cast<int>(Field().text().size());
    }
    // Measured from the start of the text: a box is made wide enough for the numbers it shows.
    [[nodiscard]] QRect characterRect(int offset) const override
    {
        const QString text = Field().text();
        if (offset < 0 || offset >= text.size()) return {};
        const QFontMetrics metrics = Field().fontMetrics();
        const QRect area = Field().contentsRect().marginsRemoved(Field().textMargins());
        const QPoint topLeft(area.left() + metrics.horizontalAdvance(text.left(offset)),
                             area.top());
        return {Field().mapToGlobal(topLeft),
                QSize(metrics.horizontalAdvance(text.at(offset)), area.height())};
    }
    [[nodiscard]] int offsetAtPoint(const QPoint& point) const override
    {
        return Field().cursorPositionAt(Field().mapFromGlobal(point));
    }
    void scrollToSubstring(int startIndex, int endIndex) override
    {
        Field().setCursorPosition(endIndex);
        Field().setCursorPosition(startIndex);
    }
    [[nodiscard]] QString attributes(int /*offset*/, int* startOffset,
                                     int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
        return {};
    }

    // --- edits: each an entry of the box --------------------------------------------------------
    void deleteText(int startOffset, int endOffset) override
    {
        Field().EnterFromOutside(startOffset, endOffset, QString());
    }
    void insertText(int offset, const QString& text) override
    {
        Field().EnterFromOutside(offset, offset, text);
    }
    void replaceText(int startOffset, int endOffset, const QString& text) override
    {
        Field().EnterFromOutside(startOffset, endOffset, text);
    }

  protected:
    [[nodiscard]] CRibbonEdit& Field() const { return *m_field; }

  private:
    QPointer<CRibbonEdit> m_field;
};

// A spin box of the ribbon: its field's text as CRibbonFieldAccessible gives it, and its number
// through the value interface, a value given there applied at once (CRibbonEdit::
// EnterValueFromOutside). (The platform's interface reads a decimal spin box's value for its text,
// so a text written and not applied would not show, and writes its field as the window does.)
class CRibbonSpinAccessible final : public CRibbonFieldAccessible, public QAccessibleValueInterface
{
  public:
    CRibbonSpinAccessible(QAbstractSpinBox& spin, CRibbonEdit& field)
        : CRibbonFieldAccessible(spin, field, QAccessible::SpinBox)
    {}

    void* interface_cast(QAccessible::InterfaceType kind) override
    {
        if (kind == QAccessible::ValueInterface)
            return static_cast<QAccessibleValueInterface*>(this);
        return CRibbonFieldAccessible::interface_cast(kind);
    }

    // Both kinds of spin box hold their number and its limits as these properties.
    [[nodiscard]] QVariant currentValue() const override { return Number("value"); }
    void setCurrentValue(const QVariant& value) override
    {
        Field().EnterValueFromOutside(value.toDouble());
    }
    [[nodiscard]] QVariant maximumValue() const override { return Number("maximum"); }
    [[nodiscard]] QVariant minimumValue() const override { return Number("minimum"); }
    [[nodiscard]] QVariant minimumStepSize() const override { return Number("singleStep"); }

  private:
    [[nodiscard]] QVariant Number(const char* name) const { return widget()->property(name); }
};

// The field of a ribbon spin box (null for another spin box).
CRibbonEdit* RibbonFieldOf(const QAbstractSpinBox& spin)
{
    return spin.findChild<CRibbonEdit*>(QString(), Qt::FindDirectChildrenOnly);
}

QAccessibleInterface* RibbonAccessible(const QString& className, QObject* object)
{
    if (className == QLatin1String(CRibbonEdit::staticMetaObject.className())) {
        auto* field = static_cast<CRibbonEdit*>(object);
        return new CRibbonFieldAccessible(*field, *field, QAccessible::EditableText);
    }
    if (className == QLatin1String(QSpinBox::staticMetaObject.className()) ||
        className == QLatin1String(QDoubleSpinBox::staticMetaObject.className())) {
        auto* spin = static_cast<QAbstractSpinBox*>(object);
        if (CRibbonEdit* field = RibbonFieldOf(*spin))
            return new CRibbonSpinAccessible(*spin, *field);
    }
    if (className == QLatin1String(QMenu::staticMetaObject.className()) &&
        object->property(kPanelMenu).toBool())
        return new CPanelMenuAccessible(*static_cast<QMenu*>(object));
    if (className == QLatin1String(QAction::staticMetaObject.className())) {
        auto* entry = static_cast<QAction*>(object);
        // A separator or heading keeps Qt's interface, which reads it as one.
        if (QMenu* menu = MarkedMenuOf(*entry); menu != nullptr && !entry->isSeparator())
            return new CMenuEntryAccessible(*menu, *entry);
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

void MarkCommandMenu(QMenu& menu)
{
    menu.setProperty(kCommandMenu, true);
    for (QAction* entry : menu.actions())
        ForgetEarlierInterface(*entry);
}

void MarkMenuButton(QToolButton& button)
{
    button.setProperty(kMenuButton, true);
    ForgetEarlierInterface(button);
}

void MarkSpinBox(QAbstractSpinBox& spin)
{
    ForgetEarlierInterface(spin);
}

void MarkMenuOpener(QToolButton& button, QMenu& menu)
{
    button.setProperty(kDropDown, QVariant::fromValue(static_cast<QObject*>(&menu)));
    MarkMenuButton(button);
}
