/*
 * Converts lengths and feed rates between inch and millimetre units, and turns units and lengths
 * into text for the user. The public conversions are thin wrappers that choose float or double
 * constants and pass them to shared templates, so both precisions follow the same steps. Text goes
 * another way: a description list is built from string resources, searched by unit code, and the
 * abbreviation found there ends a formatted length. Nothing is kept between calls.
 */
#include "core/units.h"

#include "core/stringtable.h"
#include "core/utilities.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <string>
#include <utility>

namespace {

constexpr double kMillimetersPerInch = 25.4;
// The templates deduce T from the value and these factors together, so the float overloads need
// float constants; passing a double one would not compile.
constexpr float kMillimetersPerInchF = 25.4f;
constexpr double kSecondsPerMinute = 60.0;
constexpr float kSecondsPerMinuteF = 60.0f;
// The decimals a message shows a length with at least, and at most.
constexpr int kInchDecimals = 3;
constexpr int kMillimetreDecimals = 2;
constexpr int kMostLengthDecimals = 6;
// How far (relative to the value, at least 1) a number written with fewer decimals may read back
// from the value and still count as the value: the rounding of the decimal conversion.
constexpr double kReadBackNoise = 1e-12;

// The metric rate units and the per-second ones.
[[nodiscard]] constexpr bool RateIsMetric(ERateUnit unit)
{
    return unit == ERateUnit::MillimetresPerMinute || unit == ERateUnit::MillimetresPerSecond;
}

[[nodiscard]] constexpr bool RateIsPerSecond(ERateUnit unit)
{
    return unit == ERateUnit::InchesPerSecond || unit == ERateUnit::MillimetresPerSecond;
}

// The rate conversion in the arithmetic of T: the length factor first, then the time factor,
// each rounded to T, so that float and double forms follow the same steps.
template <class T>
[[nodiscard]] T ConvertRateIn(T value, ERateUnit from, ERateUnit to, T millimetersPerInch,
                              T secondsPerMinute)
{
    // Equal units return before any arithmetic, so no rounding creeps in, and also before the
    // assertion, so two equal unknown codes pass silently.
    if (from == to) return value;
    assert(IsKnownFileCode(from) && IsKnownFileCode(to) && "unknown rate unit");
    // Repeats the asserted condition because assert disappears when NDEBUG is defined; an unknown
    // code would otherwise count as inches per minute in the tests below.
    if (!IsKnownFileCode(from) || !IsKnownFileCode(to)) return value;

    T result = value;
    // Length and time are settled independently, each by at most one step. From 60 inches per
    // minute to millimetres per second, this step gives 60 * 25.4 = 1524 and the next 1524 / 60 =
    // 25.4.
    if (!RateIsMetric(from) && RateIsMetric(to))
        result = result * millimetersPerInch;
    else if (RateIsMetric(from) && !RateIsMetric(to))
        result = result / millimetersPerInch;

    if (RateIsPerSecond(from) && !RateIsPerSecond(to))
        result = result * secondsPerMinute;
    else if (!RateIsPerSecond(from) && RateIsPerSecond(to))
        result = result / secondsPerMinute;
    return result;
}

template <class T>
[[nodiscard]] T ConvertLengthIn(T value, ELengthUnit from, ELengthUnit to, T millimetersPerInch)
{
    if (from == to) return value;
    assert(IsKnownFileCode(from) && IsKnownFileCode(to) && "unknown length unit");
    // Equal units have already returned, so for known codes the source alone fixes the direction:
    // 2 inches give 50.8, and 50.8 millimetres give 2.
    if (from == ELengthUnit::Inches) return value * millimetersPerInch;
    if (from == ELengthUnit::Millimetres) return value / millimetersPerInch;
    return value;
}

// Works for any description type with id, name and abbreviation members. The search goes by id,
// not position, so the order of a list does not matter here.
template <class TDescription, class TUnit>
[[nodiscard]] std::string FindUnitText(const std::vector<TDescription>& descriptions, TUnit unit,
                                       bool abbreviation)
{
    for (const TDescription& description : descriptions) {
        if (description.id == unit)
            return abbreviation ? description.abbreviation : description.name;
    }
    assert(false && "unknown unit");
    return {};
}

}  // namespace

double CUnits::InchesToMillimeters(double value)
{
    return value * kMillimetersPerInch;
}

float CUnits::InchesToMillimeters(float value)
{
    return value * kMillimetersPerInchF;
}

double CUnits::MillimetersToInches(double value)
{
    return value / kMillimetersPerInch;
}

float CUnits::MillimetersToInches(float value)
{
    return value / kMillimetersPerInchF;
}

double CUnits::ConvertLength(double value, ELengthUnit from, ELengthUnit to)
{
    return ConvertLengthIn(value, from, to, kMillimetersPerInch);
}

float CUnits::ConvertLength(float value, ELengthUnit from, ELengthUnit to)
{
    return ConvertLengthIn(value, from, to, kMillimetersPerInchF);
}

double CUnits::ConvertRate(double value, ERateUnit from, ERateUnit to)
{
    return ConvertRateIn(value, from, to, kMillimetersPerInch, kSecondsPerMinute);
}

float CUnits::ConvertRate(float value, ERateUnit from, ERateUnit to)
{
    return ConvertRateIn(value, from, to, kMillimetersPerInchF, kSecondsPerMinuteF);
}

void CUnits::GetLengthDescriptions(std::vector<CLengthDescription>& descriptions)
{
    descriptions.clear();
    // The id must match the texts beside it, since FindUnitText relies on that pairing alone.
    descriptions.push_back({GetResourceString(557), GetResourceString(558), ELengthUnit::Inches});
    descriptions.push_back(
        {GetResourceString(618), GetResourceString(619), ELengthUnit::Millimetres});
}

void CUnits::GetRateDescriptions(std::vector<CRateDescription>& descriptions)
{
    descriptions.clear();
    descriptions.push_back(
        {GetResourceString(559), GetResourceString(560), ERateUnit::InchesPerMinute});
    descriptions.push_back(
        {GetResourceString(561), GetResourceString(562), ERateUnit::InchesPerSecond});
    descriptions.push_back(
        {GetResourceString(623), GetResourceString(624), ERateUnit::MillimetresPerMinute});
    descriptions.push_back(
        {GetResourceString(625), GetResourceString(626), ERateUnit::MillimetresPerSecond});
}

std::string CUnits::GetLengthUnitText(ELengthUnit unit, bool abbreviation)
{
    // The list is rebuilt on each call, so the text comes from the string resources as they are
    // now.
    std::vector<CLengthDescription> descriptions;
    GetLengthDescriptions(descriptions);
    return FindUnitText(descriptions, unit, abbreviation);
}

std::string CUnits::FormatLength(double length, ELengthUnit unit)
{
    const int least = unit == ELengthUnit::Millimetres ? kMillimetreDecimals : kInchDecimals;
    // The tolerance grows with the length: 1e-12 up to a magnitude of 1, 1e-9 at 1000. It lets 0.1
    // + 0.2, which is not exactly 0.3 in binary, still pass as "0.300".
    const double noise = kReadBackNoise * std::max(1.0, std::abs(length));
    const auto readsBack = [&](const std::string& text) {
        double back = 0.0;
        // std::from_chars ignores the locale and so always accepts the point that FormatDouble
        // writes.
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
        return error == std::errc{} && std::abs(back - length) <= noise;
    };
    std::string shown = FormatDouble(least, length);
    if (!readsBack(shown)) {
        // Tries one more decimal at a time and stops at the first text that reads back, giving the
        // shortest faithful one. 0.0005 inches fails as "0.001" and passes as "0.0005"; 1.0 / 3
        // fails up to six decimals, so "0.333" stays.
        for (int decimals = least + 1; decimals <= kMostLengthDecimals; ++decimals) {
            std::string text = FormatDouble(decimals, length);
            if (readsBack(text)) {
                shown = std::move(text);
                break;
            }
        }
    }
    return shown + " " + GetLengthUnitText(unit, true);
}

std::string CUnits::GetRateUnitText(ERateUnit unit, bool abbreviation)
{
    std::vector<CRateDescription> descriptions;
    GetRateDescriptions(descriptions);
    return FindUnitText(descriptions, unit, abbreviation);
}

bool CUnits::IsMetricRate(ERateUnit rateUnit)
{
    assert(IsKnownFileCode(rateUnit) && "unknown rate unit");
    return RateIsMetric(rateUnit);
}

bool CUnits::IsPerSecondRate(ERateUnit rateUnit)
{
    assert(IsKnownFileCode(rateUnit) && "unknown rate unit");
    // Needed because RateIsPerSecond would answer false for an unknown code, while this function
    // promises true.
    if (!IsKnownFileCode(rateUnit)) return true;
    return RateIsPerSecond(rateUnit);
}

ELengthUnit CUnits::GetLengthUnitOfRate(ERateUnit rateUnit)
{
    return IsMetricRate(rateUnit) ? ELengthUnit::Millimetres : ELengthUnit::Inches;
}
