#include "ui/base/numberedit.h"

#include "ui/base/uistrings.h"

#include <QDoubleValidator>
#include <QEvent>
#include <QMessageBox>

#include <cmath>

namespace {

// The locale as numbers use it: no group separators, neither written nor accepted.
QLocale NumberLocale(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator |
                            QLocale::RejectGroupSeparator);
    return locale;
}

}  // namespace

QString FormatUserNumber(const QLocale& locale, double value)
{
    return NumberLocale(locale).toString(value, 'f', QLocale::FloatingPointShortest);
}

QString FormatUserNumber(const QLocale& locale, double value, int decimals)
{
    return NumberLocale(locale).toString(value, 'f', decimals);
}

std::optional<double> ReadUserNumber(const QLocale& locale, const QString& text)
{
    bool ok = false;
    const double value = NumberLocale(locale).toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    m_validator = new QDoubleValidator(this);
    m_validator->setNotation(QDoubleValidator::StandardNotation);
    setValidator(m_validator);
    FollowLocale();
}

void CNumberEdit::SetValue(double value)
{
    setText(FormatUserNumber(locale(), value));
}

void CNumberEdit::SetValue(double value, int decimals)
{
    setText(FormatUserNumber(locale(), value, decimals));
}

std::optional<double> CNumberEdit::GetValue() const
{
    return ReadUserNumber(locale(), text());
}

void CNumberEdit::changeEvent(QEvent* event)
{
    QLineEdit::changeEvent(event);
    if (event->type() == QEvent::LocaleChange) FollowLocale();
}

void CNumberEdit::FollowLocale()
{
    // The validator keeps its own locale; it must judge keystrokes as GetValue reads them.
    m_validator->setLocale(NumberLocale(locale()));
}

CNumberEdit* NewNumberEdit(const QString& objectName)
{
    auto* edit = new CNumberEdit;
    edit->setObjectName(objectName);
    return edit;
}

bool CheckNumbersEntered(QWidget& dialog)
{
    for (CNumberEdit* edit : dialog.findChildren<CNumberEdit*>()) {
        if (!edit->isEnabledTo(&dialog) || !edit->isVisibleTo(&dialog) || edit->GetValue())
            continue;
        edit->setFocus();
        QMessageBox::warning(&dialog, dialog.windowTitle(),
                             UiString(UI_STRING::kEnterANumberFor).arg(edit->accessibleName()));
        return false;
    }
    return true;
}
