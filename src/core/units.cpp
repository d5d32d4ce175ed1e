#include "core/units.h"

#include "core/stringtable.h"

#include <cassert>

namespace {

constexpr double kMillimetersPerInch = 25.4;
constexpr float kMillimetersPerInchF = 25.4f;
constexpr double kSecondsPerMinute = 60.0;
constexpr float kSecondsPerMinuteF = 60.0f;

constexpr int kInches = 0;
constexpr int kMillimeters = 1;

[[nodiscard]] constexpr bool IsLengthUnit(int unit)
{
    return unit == kInches || unit == kMillimeters;
}

[[nodiscard]] constexpr bool IsRateUnit(int unit)
{
    return unit >= 0 && unit <= 3;
}

// Rate units 2 and 3 are metric, 1 and 3 are per second.
[[nodiscard]] constexpr bool RateIsMetric(int unit)
{
    return unit == 2 || unit == 3;
}

[[nodiscard]] constexpr bool RateIsPerSecond(int unit)
{
    return unit == 1 || unit == 3;
}

// The rate conversion in the arithmetic of T: the length factor first, then the time factor,
// each rounded to T, so that float and double forms follow the same steps.
template <class T>
[[nodiscard]] T ConvertRateIn(T value, int from, int to, T millimetersPerInch, T secondsPerMinute)
{
    if (from == to) return value;
    assert(IsRateUnit(from) && IsRateUnit(to) && "unknown rate unit");
    if (!IsRateUnit(from) || !IsRateUnit(to)) return value;

    T result = value;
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
[[nodiscard]] T ConvertLengthIn(T value, int from, int to, T millimetersPerInch)
{
    if (from == to) return value;
    assert(IsLengthUnit(from) && IsLengthUnit(to) && "unknown length unit");
    if (from == kInches) return value * millimetersPerInch;
    if (from == kMillimeters) return value / millimetersPerInch;
    return value;
}

template <class TDescription>
[[nodiscard]] std::string FindUnitText(const std::vector<TDescription>& descriptions, int unit,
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

double CUnits::ConvertLength(double value, int from, int to)
{
    return ConvertLengthIn(value, from, to, kMillimetersPerInch);
}

float CUnits::ConvertLength(float value, int from, int to)
{
    return ConvertLengthIn(value, from, to, kMillimetersPerInchF);
}

double CUnits::ConvertRate(double value, int from, int to)
{
    return ConvertRateIn(value, from, to, kMillimetersPerInch, kSecondsPerMinute);
}

float CUnits::ConvertRate(float value, int from, int to)
{
    return ConvertRateIn(value, from, to, kMillimetersPerInchF, kSecondsPerMinuteF);
}

void CUnits::GetLengthDescriptions(std::vector<CLengthDescription>& descriptions)
{
    descriptions.clear();
    descriptions.push_back({GetResourceString(557), GetResourceString(558), kInches});
    descriptions.push_back({GetResourceString(618), GetResourceString(619), kMillimeters});
}

void CUnits::GetRateDescriptions(std::vector<CRateDescription>& descriptions)
{
    descriptions.clear();
    descriptions.push_back({GetResourceString(559), GetResourceString(560), 0});
    descriptions.push_back({GetResourceString(561), GetResourceString(562), 1});
    descriptions.push_back({GetResourceString(623), GetResourceString(624), 2});
    descriptions.push_back({GetResourceString(625), GetResourceString(626), 3});
}

std::string CUnits::GetLengthUnitText(int unit, bool abbreviation)
{
    std::vector<CLengthDescription> descriptions;
    GetLengthDescriptions(descriptions);
    return FindUnitText(descriptions, unit, abbreviation);
}

std::string CUnits::GetRateUnitText(int unit, bool abbreviation)
{
    std::vector<CRateDescription> descriptions;
    GetRateDescriptions(descriptions);
    return FindUnitText(descriptions, unit, abbreviation);
}

bool CUnits::IsMetricRate(int rateUnit)
{
    assert(IsRateUnit(rateUnit) && "unknown rate unit");
    return RateIsMetric(rateUnit);
}

bool CUnits::IsPerSecondRate(int rateUnit)
{
    assert(IsRateUnit(rateUnit) && "unknown rate unit");
    if (!IsRateUnit(rateUnit)) return true;
    return RateIsPerSecond(rateUnit);
}
