// The rows of number fields that option pages build: the label's text from the string table
// beside a CNumberEdit, in a form layout, so every page's number rows look and read alike (the
// form makes the label the field's buddy, which gives the field its accessible name).
#pragma once

#include <QString>

class CNumberEdit;
class QFormLayout;

// A new field named objectName showing value with that many decimals in the user's locale.
[[nodiscard]] CNumberEdit* NewNumberField(const QString& objectName, double value, int decimals);
// Adds the row "label  field" to form; the form's widget owns the field. Answers field.
CNumberEdit* AddNumberRow(QFormLayout& form, unsigned label, CNumberEdit* field);
