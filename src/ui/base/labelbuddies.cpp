#include "ui/base/labelbuddies.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QWidget>

#include <cassert>

namespace {

QWidget* WidgetOf(QLayoutItem* item)
{
    return item != nullptr ? item->widget() : nullptr;
}

bool IsControl(const QWidget* widget)
{
    return widget != nullptr && qobject_cast<const QLabel*>(widget) == nullptr &&
           widget->focusPolicy() != Qt::NoFocus;
}

// A label that has a buddy names that one; Qt reads a buddy's text as the name of a few kinds of
// control only, so the name is set as well.
void Link(QWidget* labelWidget, QWidget* control)
{
    auto* label = qobject_cast<QLabel*>(labelWidget);
    if (label == nullptr) return;
    if (label->buddy() != nullptr) control = label->buddy();
    if (!IsControl(control)) return;
    if (control->accessibleName().isEmpty()) {
        QString text = label->text();
        text.replace(QStringLiteral("&&"), QStringLiteral("\x01"));
        text.remove(QLatin1Char('&'));
        text.replace(QStringLiteral("\x01"), QStringLiteral("&"));
        label->setBuddy(control);
        control->setAccessibleName(text.trimmed());
    }
    NameEditableField(*control);
}

void LinkGrid(QGridLayout& grid)
{
    for (int index = 0; index < grid.count(); ++index) {
        int row = 0;
        int column = 0;
        int rowSpan = 0;
        int columnSpan = 0;
        grid.getItemPosition(index, &row, &column, &rowSpan, &columnSpan);
        // The control beside the label, or else the one below it.
        QWidget* control = WidgetOf(grid.itemAtPosition(row, column + columnSpan));
        if (!IsControl(control)) control = WidgetOf(grid.itemAtPosition(row + rowSpan, column));
        Link(WidgetOf(grid.itemAt(index)), control);
    }
}

void LinkBox(QBoxLayout& box)
{
    for (int index = 0; index + 1 < box.count(); ++index)
        Link(WidgetOf(box.itemAt(index)), WidgetOf(box.itemAt(index + 1)));
}

void LinkForm(QFormLayout& form)
{
    for (int row = 0; row < form.rowCount(); ++row)
        Link(WidgetOf(form.itemAt(row, QFormLayout::LabelRole)),
             WidgetOf(form.itemAt(row, QFormLayout::FieldRole)));
}

}  // namespace

void LinkLabelsToControls(QWidget& root)
{
    QList<QLayout*> layouts = root.findChildren<QLayout*>();
    if (root.layout() != nullptr && !layouts.contains(root.layout())) layouts.append(root.layout());
    for (QLayout* layout : layouts) {
        if (auto* grid = qobject_cast<QGridLayout*>(layout))
            LinkGrid(*grid);
        else if (auto* form = qobject_cast<QFormLayout*>(layout))
            LinkForm(*form);
        else if (auto* box = qobject_cast<QBoxLayout*>(layout))
            LinkBox(*box);
    }
}

void NameByUnseenLabel(QWidget& control, const QString& name)
{
    QWidget* parent = control.parentWidget();
    assert(parent != nullptr && "an unseen label is put beside a control without a parent");
    for (QLabel* beside : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (beside->buddy() == &control) beside->setBuddy(nullptr);
    auto* label = new QLabel(name, parent);
    label->setBuddy(&control);
    label->hide();
    control.setAccessibleName(name);
    NameEditableField(control);
}

void NameEditableField(QWidget& control)
{
    auto* combo = qobject_cast<QComboBox*>(&control);
    QLineEdit* field = combo != nullptr ? combo->lineEdit() : nullptr;
    if (field != nullptr && field->accessibleName().isEmpty())
        field->setAccessibleName(combo->accessibleName());
}

QString QualifiedName(const QString& owner, const QString& name)
{
    return owner + QLatin1Char(' ') + name;
}

void NameAfterServed(QAbstractButton& button, const QWidget& served)
{
    assert(!served.accessibleName().isEmpty() && "a sign named after a nameless control");
    button.setAccessibleName(QualifiedName(served.accessibleName(), button.text()));
}
