#include "machine/speedfeed.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The largest spindle speed the calculator answers; beyond it the typed surface speed is no
// speed a spindle turns at, and an int must hold the answer.
constexpr double kMaxSpindleSpeed = std::numeric_limits<int>::max();

}  // namespace

void CSpeedFeed::SetRateUnits(ERateUnit rate)
{
    rateUnit = rate;
    surfaceUnit = CUnits::IsMetricRate(rate) ? ESurfaceSpeedUnit::MetresPerMinute
                                             : ESurfaceSpeedUnit::FeetPerMinute;
}

void CSpeedFeed::Recalculate(bool feedOnly)
{
    if (!feedOnly) {
        const bool feet = surfaceUnit == ESurfaceSpeedUnit::FeetPerMinute;
        const double d = CUnits::ConvertLength(
            std::max(diameter, kMinDiameter), CUnits::GetLengthUnitOfRate(rateUnit),
            feet ? ELengthUnit::Inches : ELengthUnit::Millimetres);
        // Inches to the foot, millimetres to the metre.
        const double perSurfaceUnit = feet ? 12.0 : 1000.0;
        const double circumference = kPi * d / perSurfaceUnit;
        if (calculate == ECalculate::SpindleSpeed) {
            const double rpm = std::ceil(surfaceSpeed / circumference);
            spindleSpeed =
                std::isnan(rpm) ? 0 : static_cast<int>(std::clamp(rpm, 0.0, kMaxSpindleSpeed));
        } else
            surfaceSpeed = spindleSpeed * circumference;
    }
    feedRate = static_cast<double>(spindleSpeed) * std::max(flutes, 1) * chipLoad;
    if (CUnits::IsPerSecondRate(rateUnit)) feedRate /= 60.0;
}
