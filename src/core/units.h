// Length and rate units: their identifiers, conversions between them and their user-visible
// names. Length units: 0 inches, 1 millimetres. Rate units: 0 inches per minute, 1 inches per
// second, 2 millimetres per minute, 3 millimetres per second. These numbers are stored in files
// and passed to the geometry's flattening, so they never change. An inch is 25.4 millimetres
// (the nearest double; the float forms use 25.4f) and a minute 60 seconds. Passing any other
// identifier is a programming error; each function states what it then answers.
#pragma once

#include <string>
#include <vector>

class CUnits
{
  public:
    struct CLengthDescription
    {
        std::string name;  // full name, as in "inches"
        std::string abbreviation;
        int id = 0;
    };

    struct CRateDescription
    {
        std::string name;  // full name, as in "Inches/Minute"
        std::string abbreviation;
        int id = 0;
    };

    // ---- conversions ---------------------------------------------------------------------
    [[nodiscard]] static double InchesToMillimeters(double value);
    [[nodiscard]] static float InchesToMillimeters(float value);
    [[nodiscard]] static double MillimetersToInches(double value);
    [[nodiscard]] static float MillimetersToInches(float value);

    // The value in length unit `to`; the same unit gives the value back bit for bit. An unknown
    // source unit gives the value unchanged.
    [[nodiscard]] static double ConvertLength(double value, int from, int to);
    [[nodiscard]] static float ConvertLength(float value, int from, int to);

    // The rate in rate unit `to`: the length factor is applied first, the time factor second.
    // The same unit, or an unknown one on either side, gives the value unchanged.
    [[nodiscard]] static double ConvertRate(double value, int from, int to);
    [[nodiscard]] static float ConvertRate(float value, int from, int to);

    // ---- names ---------------------------------------------------------------------------
    // Empties the list, then lists inches and millimetres in that order.
    static void GetLengthDescriptions(std::vector<CLengthDescription>& descriptions);
    // Empties the list, then lists the rate units 0, 1, 2 and 3 in that order.
    static void GetRateDescriptions(std::vector<CRateDescription>& descriptions);

    // The unit's abbreviation when `abbreviation` is set, else its full name; empty for an
    // unknown unit.
    [[nodiscard]] static std::string GetLengthUnitText(int unit, bool abbreviation);
    [[nodiscard]] static std::string GetRateUnitText(int unit, bool abbreviation);

    // ---- rate unit kinds -----------------------------------------------------------------
    // True for millimetres per minute and per second; false for an unknown unit.
    [[nodiscard]] static bool IsMetricRate(int rateUnit);
    // True for inches and millimetres per second; true for an unknown unit.
    [[nodiscard]] static bool IsPerSecondRate(int rateUnit);
};
