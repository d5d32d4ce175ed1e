// The rule that every control a user operates carries a name for assistive technology, one that
// tells it from the other controls its window shows with it, as two checks any window or dialog
// test can call:
//
//     const QStringList unnamed = UnnamedControls(dialog);
//     QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(QLatin1Char('\n'))));
//     const QStringList doubled = DoublyNamedControls(dialog);
//     QVERIFY2(doubled.isEmpty(), qPrintable(doubled.join(QLatin1Char('\n'))));
//
// A control is named by what Qt hands a screen reader: the name of its accessible interface (its
// accessible name, the text of its buddy label, a button's own text) or else the label that Qt
// reports as labelling it. Neither a value nor a place counts. A name that is only what the
// control holds (its text, its number, the chosen item of a drop-down or any other item it
// offers) says nothing of what the control sets: a combo box on Linux publishes its chosen item
// as its name whatever accessible name it was given, and is read by the label relation Qt gives
// it, so a combo box needs a label beside it whose buddy it is. A control that Qt names after the
// group box around it, for want of a label, is listed too, since the group says where it stands,
// not what it is for. Controls are checked whether they are shown or enabled or not: a hidden
// page or a disabled field is read as soon as it is reached. A drop-down menu counts as a
// control: it is read by its name when it opens. The parts of a compound control (the field of a
// spin box, scroll bars, the scroll buttons of a tab bar, the list a combo box drops down, the
// headers and corner button of a table) are named by their owner and are not listed; the field
// of an editable combo box is, since assistive technology lists it as a child of its own and
// reads its name when it has the focus.
#pragma once

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSlider>
#include <QAbstractSpinBox>
#include <QAccessible>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QStackedWidget>
#include <QStringList>
#include <QTabBar>
#include <QTextEdit>
#include <QWidget>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace ACCESSIBLE_NAMES {

inline QString WithoutMnemonics(QString text)
{
    text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
    text.remove(QLatin1Char('&'));
    text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
    return text.trimmed();
}

inline bool HasAncestor(const QWidget& widget, bool (*is)(const QWidget&))
{
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget())
        if (is(*up)) return true;
    return false;
}

// Whether widget stands in an item view outside its viewport: a table's or tree's header, the
// button in a table's corner. Assistive technology reads these as the view's header cells, parts
// of the view, not as controls of their own. What stands in the viewport (a cell's editor, a
// widget placed in a cell) is a control.
inline bool IsPartOfItemView(const QWidget& widget)
{
    for (const QWidget* up = widget.parentWidget(); up != nullptr; up = up->parentWidget())
        if (const auto* view = qobject_cast<const QAbstractItemView*>(up))
            return !view->viewport()->isAncestorOf(&widget);
    return false;
}

// Whether a user operates the widget itself (not a part of a control that owns it).
inline bool IsOperable(const QWidget& widget)
{
    const auto isCompound = [](const QWidget& owner) {
        return qobject_cast<const QComboBox*>(&owner) != nullptr ||
               qobject_cast<const QAbstractSpinBox*>(&owner) != nullptr ||
               qobject_cast<const QTabBar*>(&owner) != nullptr;
    };
    // The field of an editable combo box is a child of its own for assistive technology, which
    // reads its name when the field has the focus.
    if (const auto* combo = qobject_cast<const QComboBox*>(widget.parentWidget());
        combo != nullptr && combo->lineEdit() == &widget)
        return !HasAncestor(*combo, isCompound);
    if (HasAncestor(widget, isCompound) || IsPartOfItemView(widget)) return false;
    // A drop-down is read by its name when it opens.
    if (qobject_cast<const QMenu*>(&widget) != nullptr) return true;
    if (qobject_cast<const QScrollBar*>(&widget) != nullptr) return false;
    if (const auto* text = qobject_cast<const QTextEdit*>(&widget)) return !text->isReadOnly();
    if (const auto* text = qobject_cast<const QPlainTextEdit*>(&widget)) return !text->isReadOnly();
    return qobject_cast<const QAbstractButton*>(&widget) != nullptr ||
           qobject_cast<const QLineEdit*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSpinBox*>(&widget) != nullptr ||
           qobject_cast<const QComboBox*>(&widget) != nullptr ||
           qobject_cast<const QAbstractSlider*>(&widget) != nullptr ||
           qobject_cast<const QAbstractItemView*>(&widget) != nullptr ||
           qobject_cast<const QTabBar*>(&widget) != nullptr;
}

inline QAccessibleInterface* InterfaceOf(const QWidget& control)
{
    return QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&control));
}

// The text of the label that Qt reports as labelling control (empty: none): a label beside it (a
// child of the same parent) whose buddy it is. Qt reports a group box around the control as well,
// which is left out: it says where the control stands.
inline QString BuddyText(const QWidget& control)
{
    QAccessibleInterface* face = InterfaceOf(control);
    if (face == nullptr) return {};
    for (const auto& [label, relation] : face->relations(QAccessible::Label))
        if (const auto* text = qobject_cast<const QLabel*>(label->object()))
            return WithoutMnemonics(text->text());
    return {};
}

// What control holds, as texts a screen reader may read for its name: the value its interface
// reports (an item view reports none: its interface answers every text with its name), the text of
// a field, a spin box or a slider, and every item a combo box offers, since the chosen one changes
// as the user chooses.
inline QStringList ValuesOf(const QWidget& control)
{
    QStringList values;
    if (QAccessibleInterface* face = InterfaceOf(control);
        face != nullptr && (face->valueInterface() != nullptr || face->textInterface() != nullptr))
        values.append(face->text(QAccessible::Value));
    if (const auto* field = qobject_cast<const QLineEdit*>(&control)) values.append(field->text());
    if (const auto* spin = qobject_cast<const QAbstractSpinBox*>(&control))
        values.append(spin->text());
    if (const auto* slider = qobject_cast<const QAbstractSlider*>(&control))
        values.append(QString::number(slider->value()));
    if (const auto* combo = qobject_cast<const QComboBox*>(&control)) {
        values.append(combo->currentText());
        for (int item = 0; item < combo->count(); ++item)
            values.append(combo->itemText(item));
    }
    for (QString& value : values)
        value = value.trimmed();
    values.removeAll(QString());
    return values;
}

// The name assistive technology reads for control; empty when it has none that says what the
// control is for.
inline QString NameOf(const QWidget& control)
{
    if (const auto* tabs = qobject_cast<const QTabBar*>(&control)) {
        if (!control.accessibleName().trimmed().isEmpty()) return control.accessibleName();
        for (int tab = 0; tab < tabs->count(); ++tab)
            if (WithoutMnemonics(tabs->tabText(tab)).isEmpty()) return {};
        return tabs->count() > 0 ? WithoutMnemonics(tabs->tabText(0)) : QString();
    }
    QAccessibleInterface* face = InterfaceOf(control);
    const QString name = face != nullptr ? face->text(QAccessible::Name).trimmed() : QString();
    if (name.isEmpty() || ValuesOf(control).contains(name)) return BuddyText(control);
    // A name given is the developer's; one Qt took from the group box around the control is not.
    if (control.accessibleName().trimmed().isEmpty() &&
        qobject_cast<const QAbstractButton*>(&control) == nullptr) {
        for (const QWidget* up = control.parentWidget(); up != nullptr; up = up->parentWidget())
            if (const auto* group = qobject_cast<const QGroupBox*>(up)) {
                if (name == WithoutMnemonics(group->title()) && BuddyText(control).isEmpty())
                    return {};
                break;
            }
    }
    return name;
}

inline QString Describe(const QWidget& control)
{
    QString text = QString::fromLatin1(control.metaObject()->className());
    if (!control.objectName().isEmpty()) text += QLatin1Char(' ') + control.objectName();
    for (const QWidget* up = control.parentWidget(); up != nullptr; up = up->parentWidget())
        if (!up->objectName().isEmpty()) {
            text += QStringLiteral(" in ") + up->objectName();
            break;
        }
    if (!control.toolTip().isEmpty())
        text += QStringLiteral(" (tooltip: ") + control.toolTip() + ')';
    return text;
}

}  // namespace ACCESSIBLE_NAMES

// The controls in root (root included) that a user operates and that assistive technology
// cannot name, one line each (class, object name, nearest named owner).
inline QStringList UnnamedControls(const QWidget& root)
{
    using namespace ACCESSIBLE_NAMES;
    QStringList unnamed;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&root));
    for (const QWidget* widget : widgets)
        if (IsOperable(*widget) && NameOf(*widget).isEmpty()) unnamed.append(Describe(*widget));
    return unnamed;
}

// The names that more than one control of a window in root carries (root included), one line
// each: the name and the controls that carry it. A screen reader tells such controls apart only by
// where they stand. Controls on different pages of one stack (the pages of a tab widget or of a
// sheet) never show together, and a screen reader reads the page shown, so they may share a name.
// The field of an editable combo box carries its box's name and counts as that box.
inline QStringList DoublyNamedControls(const QWidget& root)
{
    using namespace ACCESSIBLE_NAMES;
    struct CHolder
    {
        const QWidget* control;
        std::map<const QWidget*, const QWidget*> pages;  // the page of each stack it stands in
    };
    const auto pagesOf = [](const QWidget& control) {
        std::map<const QWidget*, const QWidget*> pages;
        for (const QWidget* page = &control; page->parentWidget() != nullptr;
             page = page->parentWidget())
            if (const auto* stack = qobject_cast<const QStackedWidget*>(page->parentWidget()))
                pages[stack] = page;
        return pages;
    };
    const auto showTogether = [](const CHolder& one, const CHolder& other) {
        for (const auto& [stack, page] : one.pages)
            if (const auto found = other.pages.find(stack);
                found != other.pages.end() && found->second != page)
                return false;
        return true;
    };
    // By window: the controls of a drop-down are read apart from those of the window under it.
    std::map<std::pair<const QWidget*, QString>, std::vector<CHolder>> holders;
    QList<QWidget*> widgets = root.findChildren<QWidget*>();
    widgets.prepend(const_cast<QWidget*>(&root));
    for (const QWidget* widget : widgets) {
        if (!IsOperable(*widget)) continue;
        if (const auto* combo = qobject_cast<const QComboBox*>(widget->parentWidget());
            combo != nullptr && combo->lineEdit() == widget)
            continue;
        const QString name = NameOf(*widget);
        if (!name.isEmpty())
            holders[{widget->window(), name}].push_back({widget, pagesOf(*widget)});
    }
    QStringList doubled;
    for (const auto& [place, controls] : holders) {
        QStringList together;
        for (const CHolder& one : controls)
            if (std::any_of(controls.begin(), controls.end(), [&](const CHolder& other) {
                    return other.control != one.control && showTogether(one, other);
                }))
                together.append(Describe(*one.control));
        if (!together.isEmpty())
            doubled.append(place.second + QStringLiteral(": ") +
                           together.join(QStringLiteral(", ")));
    }
    return doubled;
}
