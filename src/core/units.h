// Length and rate units: their codes, conversions between them and their user-visible names.
// The codes' numbers are those files store (core/filecode.h), so they never change. An inch is
// 25.4 millimetres (the nearest double; the float forms use 25.4f) and a minute 60 seconds.
// A code outside its enumeration (made by a cast) is a programming error; each function states
// what it then answers.
#pragma once

#include "core/filecode.h"

#include <string>
#include <vector>

enum class ELengthUnit : int
{
    Inches = 0,
    Millimetres = 1,
};

enum class ERateUnit : int
{
    InchesPerMinute = 0,
    InchesPerSecond = 1,
    MillimetresPerMinute = 2,
    MillimetresPerSecond = 3,
};

template <>
struct CFileCodeRange<ELengthUnit>
{
    static constexpr ELengthUnit first = ELengthUnit::Inches;
    static constexpr ELengthUnit last = ELengthUnit::Millimetres;
};

template <>
struct CFileCodeRange<ERateUnit>
{
    static constexpr ERateUnit first = ERateUnit::InchesPerMinute;
    static constexpr ERateUnit last = ERateUnit::MillimetresPerSecond;
};

class CUnits
{
  public:
    struct CLengthDescription
    {
        std::string name;  // full name, as in "inches"
        std::string abbreviation;
        ELengthUnit id = ELengthUnit::Inches;
    };

    struct CRateDescription
    {
        std::string name;  // full name, as in "Inches/Minute"
        std::string abbreviation;
        ERateUnit id = ERateUnit::InchesPerMinute;
    };

    // ---- conversions ---------------------------------------------------------------------
    [[nodiscard]] static double InchesToMillimeters(double value);
    [[nodiscard]] static float InchesToMillimeters(float value);
    [[nodiscard]] static double MillimetersToInches(double value);
    [[nodiscard]] static float MillimetersToInches(float value);

    // The value in length unit `to`; the same unit gives the value back bit for bit. An unknown
    // source unit gives the value unchanged.
    [[nodiscard]] static double ConvertLength(double value, ELengthUnit from, ELengthUnit to);
    [[nodiscard]] static float ConvertLength(float value, ELengthUnit from, ELengthUnit to);

    // The rate in rate unit `to`: the length factor is applied first, the time factor second.
    // The same unit, or an unknown one on either side, gives the value unchanged.
    [[nodiscard]] static double ConvertRate(double value, ERateUnit from, ERateUnit to);
    [[nodiscard]] static float ConvertRate(float value, ERateUnit from, ERateUnit to);

    // ---- names ---------------------------------------------------------------------------
    // Empties the list, then lists inches and millimetres in that order.
    static void GetLengthDescriptions(std::vector<CLengthDescription>& descriptions);
    // Empties the list, then lists the rate units in the order of their codes.
    static void GetRateDescriptions(std::vector<CRateDescription>& descriptions);

    // The unit's abbreviation when `abbreviation` is set, else its full name; empty for an
    // unknown unit.
    [[nodiscard]] static std::string GetLengthUnitText(ELengthUnit unit, bool abbreviation);
    [[nodiscard]] static std::string GetRateUnitText(ERateUnit unit, bool abbreviation);
    // A length as the program's messages show it: fixed notation with a point (never the
    // locale's), three decimals in inches and two in millimetres, or more up to six where the
    // value has them (0.0005 in is not shown as 0.001 in; a computed value with still more digits
    // shows the unit's decimals), then a blank and the unit's abbreviation: "0.250 in".
    [[nodiscard]] static std::string FormatLength(double length, ELengthUnit unit);

    // ---- rate unit kinds -----------------------------------------------------------------
    // True for millimetres per minute and per second; false for an unknown unit.
    [[nodiscard]] static bool IsMetricRate(ERateUnit rateUnit);
    // True for inches and millimetres per second; true for an unknown unit.
    [[nodiscard]] static bool IsPerSecondRate(ERateUnit rateUnit);
    // The length unit that goes with a rate unit: millimetres for a metric one, else inches.
    [[nodiscard]] static ELengthUnit GetLengthUnitOfRate(ERateUnit rateUnit);
};
