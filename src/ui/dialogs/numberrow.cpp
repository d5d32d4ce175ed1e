#include "ui/dialogs/numberrow.h"

#include "ui/app/uistrings.h"
#include "ui/dialogs/numberedit.h"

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
