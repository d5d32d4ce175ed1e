// Numbers the user types and reads, in the user's locale: one and a half is "1.5" under an
// English locale and "1,5" under a German one, shown and read alike. Every dialog field that takes
// a number is a CNumberEdit, and every number a dialog shows goes through FormatUserNumber, so a
// value shown is always read back as the same value.
//
// Rules: a number is shown in fixed notation with the fewest digits that read back as the same
// double, without group separators. Reading takes the locale's decimal separator and refuses its
// group separator, so that "1.500" under a German locale is no number rather than 1500; leading
// and trailing blanks are ignored; infinities and NaN are no numbers. Files never use these
// functions: they are written and read without the locale.
#pragma once

#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <optional>

class QDoubleValidator;

// value as the user reads it in locale.
[[nodiscard]] QString FormatUserNumber(const QLocale& locale, double value);
// value in locale with that many decimals: for results the user only reads ("128.000"), never
// for a field whose value is read back.
[[nodiscard]] QString FormatUserNumber(const QLocale& locale, double value, int decimals);
// The number the user typed in locale; nothing when text is not one.
[[nodiscard]] std::optional<double> ReadUserNumber(const QLocale& locale, const QString& text);

// A line edit for one number, in the edit's own locale (the user's unless set otherwise). It
// accepts only keystrokes that can still make a number in that locale.
class CNumberEdit final : public QLineEdit
{
    Q_OBJECT

  public:
    explicit CNumberEdit(QWidget* parent = nullptr);

    void SetValue(double value);
    // Shows value with that many decimals.
    void SetValue(double value, int decimals);
    // The number typed; nothing when the text is not a number.
    [[nodiscard]] std::optional<double> GetValue() const;

  protected:
    void changeEvent(QEvent* event) override;

  private:
    // Gives the validator the edit's current locale.
    void FollowLocale();

    QDoubleValidator* m_validator = nullptr;
};

// A new number field with that object name (the name tests and styles find it by).
[[nodiscard]] CNumberEdit* NewNumberEdit(const QString& objectName);

// Whether every enabled, shown number field of dialog holds a number. The first one that does not
// gets the focus and the user is told which field wants a number (its accessible name); a field
// that stays blank is never taken as 0.
[[nodiscard]] bool CheckNumbersEntered(QWidget& dialog);
