/*
 * Each function returns the field, so a page can nest NewNumberField inside AddNumberRow and still
 * keep the pointer for reading the value later.
 */
#include "ui/base/numberrow.h"

#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"

#include <QFormLayout>

CNumberEdit* NewNumberField(const QString& objectName, double value, int decimals)
{
    CNumberEdit* field = NewNumberEdit(objectName);
    field->SetValue(value, decimals);
    return field;
}

CNumberEdit* AddNumberRow(QFormLayout& form, unsigned label, CNumberEdit* field)
{
    form.addRow(UiString(label), field);
    return field;
}
