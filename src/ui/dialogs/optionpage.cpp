#include "ui/dialogs/optionpage.h"

#include "ui/base/numberedit.h"

#include <QLabel>
#include <QLocale>

COptionPage::COptionPage(QWidget* parent) : QWidget(parent) {}

void COptionPage::showEvent(QShowEvent* event)
{
    Refresh();
    QWidget::showEvent(event);
}

double COptionPage::NumberOr(const CNumberEdit& field, double fallback)
{
    return field.GetValue().value_or(fallback);
}

QString COptionPage::LabelWithValue(const QString& caption, double value, int decimals)
{
    return QStringLiteral("%1: %2").arg(caption, FormatUserNumber(QLocale(), value, decimals));
}

void COptionPage::SetTextIfChanged(QLabel& label, const QString& text)
{
    if (label.text() != text) label.setText(text);
}
