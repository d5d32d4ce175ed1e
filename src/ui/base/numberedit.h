// Numbers the user types and reads, in the user's locale: one and a half is "1.5" under an
// English locale and "1,5" under a German one, shown and read alike. Every number box of the
// window (a dialog's CNumberEdit, a ribbon box an editor or the ribbon fills and reads) shows its
// number through FormatUserNumber and reads it through ReadUserNumber, and takes what the user
// typed through ReadNumberField (or CheckNumbersEntered for a dialog's fields), so a value shown
// is always read back as the same value and no typed text is ever taken for another number.
//
// Rules: a number is shown in fixed notation without group separators, with the fewest digits
// that read back as the same double, or, where a box shows a number of decimals, with that many,
// or more when the value has more that matter, up to kMostShownDecimals (0.0005 shows as
// "0.0005" in a three-decimal box, never as "0.001"; a value with still more digits, computed
// rather than typed, shows the box's decimals). Reading
// takes the locale's decimal separator and refuses its group separator, so that "1.500" under a
// German locale and "12,5" under an English one are no numbers rather than 1500 and 125; leading
// and trailing blanks are ignored; an exponent ("1e9") is read; infinities and NaN are no numbers.
// A box keeps whatever is typed into it: text that is no number, a size that is not above 0
// where a size must be, or a number outside the range a box takes, is refused when it is taken,
// with a message that names the box (and the range), and nothing is done with it: a value out of
// range is never brought within it in silence. A count a sentence states (cuts, points) is no
// number to type back: it is shown whole with the locale's group separators (10,000,000 under an
// English locale, 10.000.000 under a German one), grouped even where the locale leaves groups
// out by default (the C locale); the counts of the core's messages are written the same way
// (CLocaleCountFormat). Files never use these functions: they are written and read without the
// locale.
#pragma once

#include "core/countformat.h"

#include <QLineEdit>
#include <QLocale>
#include <QString>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <utility>

// The most decimals a box shows (a millionth of the part's unit, or of a degree).
inline constexpr int kMostShownDecimals = 6;

// What a box takes besides a number.
enum class ENumberRule
{
    Any,
    // A size (a width, a radius, a thickness): above 0.
    Positive,
};

// value as the user reads it in locale, with the fewest digits that read back as value.
[[nodiscard]] QString FormatUserNumber(const QLocale& locale, double value);
// value in locale with decimals decimals, or more that the value needs (see the rules above).
[[nodiscard]] QString FormatUserNumber(const QLocale& locale, double value, int decimals);
// A count as a sentence shows it to the user in locale, grouped (see the rules above).
[[nodiscard]] QString FormatUserCount(const QLocale& locale, std::uint64_t count);
// The core's counts (core/countformat.h) as FormatUserCount writes them in a locale; safe to use
// from any thread, since it writes each count with a copy of its locale.
class CLocaleCountFormat final : public CCountFormat
{
  public:
    explicit CLocaleCountFormat(QLocale locale) : m_locale(std::move(locale)) {}
    [[nodiscard]] std::string Format(std::uint64_t count) const override;

  private:
    QLocale m_locale;
};
// The number the user typed in locale; nothing when text is not one.
[[nodiscard]] std::optional<double> ReadUserNumber(const QLocale& locale, const QString& text);
// The locale a box's numbers are in: the one set on the box itself, else the user's (the
// default locale as it is now, also for a box made before it changed).
[[nodiscard]] QLocale NumberLocaleOf(const QWidget& box);

// The number box holds, in its locale (NumberLocaleOf), under rule; nothing, and not a word, when
// it holds none.
[[nodiscard]] std::optional<double> NumberIn(const QLineEdit& box,
                                             ENumberRule rule = ENumberRule::Any);

// The number typed into box, in its locale (NumberLocaleOf), under rule. Text that is no number
// (blank too) or that breaks the rule is refused: the box gets the focus with its text selected, a
// message over the box's window names the box (its accessible name), and nothing is answered.
// While that window already has a question open (ui/base/windowquestion.h), it is refused without
// a word; the message closes when its window does.
[[nodiscard]] std::optional<double> ReadNumberField(QLineEdit& box,
                                                    ENumberRule rule = ENumberRule::Any);

// The numbers a box takes, both ends included; an infinite end leaves that side open.
struct CNumberRange
{
    double lowest = -std::numeric_limits<double>::infinity();
    double highest = std::numeric_limits<double>::infinity();
};

// A line edit for one number, in the edit's own locale (the user's unless set otherwise). It
// keeps whatever is typed; GetValue tells whether that is a number it takes, ReadEntered and
// CheckNumbersEntered refuse anything else with a message.
class CNumberEdit final : public QLineEdit
{
    Q_OBJECT

  public:
    explicit CNumberEdit(QWidget* parent = nullptr);

    void SetValue(double value);
    // Shows value with at least that many decimals.
    void SetValue(double value, int decimals);
    // The number typed; nothing when the text is not a number, breaks the field's rule or lies
    // outside its range.
    [[nodiscard]] std::optional<double> GetValue() const;
    // What the field takes (any number unless set).
    void SetRule(ENumberRule rule) { m_rule = rule; }
    [[nodiscard]] ENumberRule GetRule() const { return m_rule; }
    // The numbers the field takes besides its rule (any unless set). A number outside is refused
    // with "Enter a number from <lowest> to <highest>: <box>" (or "of <lowest> or more" for a
    // range open above), the ends in the box's locale.
    void SetRange(CNumberRange range) { m_range = range; }
    // The number typed, as GetValue; when there is none the field is refused as ReadNumberField
    // refuses a box, with the message of what it holds (no number, against the rule, out of
    // range).
    [[nodiscard]] std::optional<double> ReadEntered();

  private:
    ENumberRule m_rule = ENumberRule::Any;
    CNumberRange m_range;
};

// A new number field with that object name (the name tests and styles find it by).
[[nodiscard]] CNumberEdit* NewNumberEdit(const QString& objectName,
                                         ENumberRule rule = ENumberRule::Any);

// Whether every enabled, shown number field of dialog holds a number its rule takes. The first
// one that does not is refused as ReadNumberField refuses it; a field that stays blank is never
// taken as 0.
[[nodiscard]] bool CheckNumbersEntered(QWidget& dialog);
