#include "core/countformat.h"

#include "core/applicationservices.h"
#include "core/utilities.h"

#include <cmath>

std::string FormatUserCount(std::uint64_t count)
{
    return GetSettingsServices().GetCountFormat()->Format(count);
}

std::string FormatUserWholeNumber(double count)
{
    const double whole = std::round(count);
    // 2^64: every whole number below it is a count.
    constexpr double kBeyondCounts = 18446744073709551616.0;
    // Written so that a number that is not one is written plain too.
    if (!(whole >= 0 && whole < kBeyondCounts)) return FormatDouble(0, count);
    return FormatUserCount(static_cast<std::uint64_t>(whole));
}
