#include "ui/base/numberedit.h"

#include "ui/base/uistrings.h"
#include "ui/base/windowquestion.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QDialog>
#include <QMessageBox>

#include <algorithm>
#include <cmath>

namespace {

// The locale as numbers use it: no group separators, neither written nor accepted.
QLocale NumberLocale(QLocale locale)
{
    locale.setNumberOptions(locale.numberOptions() | QLocale::OmitGroupSeparator |
                            QLocale::RejectGroupSeparator);
    return locale;
}

// A text that reads back within this (relative to the value, at least absolute) is the value:
// what is left is the rounding of the double itself.
constexpr double kReadBackNoise = 1e-12;

bool BreaksRule(double value, ENumberRule rule)
{
    return rule == ENumberRule::Positive && !(value > 0.0);
}

// What a message calls a box: the name assistive technology reads for it (its own, or its buddy
// label's), else its owner's (a combo box's edit field), without a mnemonic or a closing colon.
QString NameOf(const QWidget& box)
{
    const auto nameOf = [](const QWidget& widget) {
        QAccessibleInterface* accessible =
            QAccessible::queryAccessibleInterface(const_cast<QWidget*>(&widget));
        QString name =
            accessible != nullptr ? accessible->text(QAccessible::Name) : widget.accessibleName();
        name.remove(QLatin1Char('&'));
        name = name.trimmed();
        if (name.endsWith(QLatin1Char(':'))) name.chop(1);
        return name;
    };
    const QString name = nameOf(box);
    if (!name.isEmpty() || box.parentWidget() == nullptr) return name;
    return nameOf(*box.parentWidget());
}

// The caption of a message about a box: its dialog's, else the program's name.
QString MessageTitle(const QWidget& box)
{
    if (const auto* dialog = qobject_cast<const QDialog*>(box.window()))
        return dialog->windowTitle();
    return QCoreApplication::applicationName();
}

// Refuses what box holds with message: the box gets the focus with its text selected and the
// message stands over its window. Pressed again while the window's question is open (only
// assistive technology can): that question still stands, no second one joins it.
void Refuse(QLineEdit& box, const QString& message)
{
    QWidget& window = *box.window();
    if (IsAskingOver(window)) return;
    box.setFocus();
    box.selectAll();
    QMessageBox refusal(QMessageBox::Warning, MessageTitle(box), message, QMessageBox::Ok, &window);
    [[maybe_unused]] const int answer = AskOver(refusal);
}

bool IsWithin(double value, const CNumberRange& range)
{
    return value >= range.lowest && value <= range.highest;
}

}  // namespace

QString FormatUserNumber(const QLocale& locale, double value)
{
    return NumberLocale(locale).toString(value, 'f', QLocale::FloatingPointShortest);
}

QString FormatUserNumber(const QLocale& locale, double value, int decimals)
{
    const QLocale numbers = NumberLocale(locale);
    // A value is shown with more decimals only when they make it read back as itself: a value
    // typed with up to kMostShownDecimals comes back as typed, one computed with more digits
    // (a drag, a division) shows the box's decimals.
    const double noise = kReadBackNoise * std::max(1.0, std::abs(value));
    for (int shown = decimals; shown <= kMostShownDecimals; ++shown) {
        const QString text = numbers.toString(value, 'f', shown);
        const std::optional<double> back = ReadUserNumber(numbers, text);
        if (!back || std::abs(*back - value) > noise) continue;
        // No "-0.000" for a rounding leftover below the decimals shown.
        return *back == 0.0 ? numbers.toString(0.0, 'f', shown) : text;
    }
    return numbers.toString(value, 'f', decimals);
}

QString FormatUserCount(const QLocale& locale, std::uint64_t count)
{
    QLocale grouped = locale;
    grouped.setNumberOptions(locale.numberOptions() & ~QLocale::OmitGroupSeparator);
    return grouped.toString(static_cast<qulonglong>(count));
}

std::string CLocaleCountFormat::Format(std::uint64_t count) const
{
    return FormatUserCount(m_locale, count).toStdString();
}

std::optional<double> ReadUserNumber(const QLocale& locale, const QString& text)
{
    bool ok = false;
    const double value = NumberLocale(locale).toDouble(text.trimmed(), &ok);
    if (!ok || !std::isfinite(value)) return std::nullopt;
    return value;
}

QLocale NumberLocaleOf(const QWidget& box)
{
    return box.testAttribute(Qt::WA_SetLocale) ? box.locale() : QLocale();
}

std::optional<double> NumberIn(const QLineEdit& box, ENumberRule rule)
{
    const std::optional<double> value = ReadUserNumber(NumberLocaleOf(box), box.text());
    if (!value || BreaksRule(*value, rule)) return std::nullopt;
    return value;
}

std::optional<double> ReadNumberField(QLineEdit& box, ENumberRule rule)
{
    if (const std::optional<double> number = NumberIn(box, rule)) return number;
    // A number the rule refuses is told from text that is no number.
    const std::optional<double> value = ReadUserNumber(NumberLocaleOf(box), box.text());
    const unsigned message =
        value ? UI_STRING::kEnterAPositiveNumberFor : UI_STRING::kEnterANumberFor;
    Refuse(box, UiString(message).arg(NameOf(box)));
    return std::nullopt;
}

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent) {}

void CNumberEdit::SetValue(double value)
{
    setText(FormatUserNumber(NumberLocaleOf(*this), value));
}

void CNumberEdit::SetValue(double value, int decimals)
{
    setText(FormatUserNumber(NumberLocaleOf(*this), value, decimals));
}

std::optional<double> CNumberEdit::GetValue() const
{
    const std::optional<double> value = NumberIn(*this, m_rule);
    if (!value || !IsWithin(*value, m_range)) return std::nullopt;
    return value;
}

std::optional<double> CNumberEdit::ReadEntered()
{
    if (const std::optional<double> value = GetValue()) return value;
    const std::optional<double> number = NumberIn(*this, m_rule);
    if (!number) return ReadNumberField(*this, m_rule);
    const QLocale locale = NumberLocaleOf(*this);
    const QString message =
        std::isinf(m_range.highest)
            ? UiString(UI_STRING::kEnterANumberAtLeastFor)
                  .arg(FormatUserNumber(locale, m_range.lowest), NameOf(*this))
            : UiString(UI_STRING::kEnterANumberFromToFor)
                  .arg(FormatUserNumber(locale, m_range.lowest),
                       FormatUserNumber(locale, m_range.highest), NameOf(*this));
    Refuse(*this, message);
    return std::nullopt;
}

CNumberEdit* NewNumberEdit(const QString& objectName, ENumberRule rule)
{
    auto* edit = new CNumberEdit;
    edit->setObjectName(objectName);
    edit->SetRule(rule);
    return edit;
}

bool CheckNumbersEntered(QWidget& dialog)
{
    for (CNumberEdit* edit : dialog.findChildren<CNumberEdit*>()) {
        if (!edit->isEnabledTo(&dialog) || !edit->isVisibleTo(&dialog) || edit->GetValue())
            continue;
        // The field is refused, and the user told why.
        [[maybe_unused]] const std::optional<double> refused = edit->ReadEntered();
        return false;
    }
    return true;
}
