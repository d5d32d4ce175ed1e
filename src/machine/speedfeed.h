// CSpeedFeed: the arithmetic of the speed and feed calculator. From a tool diameter, a spindle
// speed (or a surface speed), the number of flutes and a chip load it finds the surface speed (or
// the spindle speed) and the feed rate.
//
// Units: the diameter and the chip load (length per flute and revolution) are in the length unit
// of the rate unit (millimetres for a metric rate, else inches); the feed rate is in the rate
// unit; the surface speed in feet or metres per minute; the spindle speed in revolutions per
// minute. A diameter below kMinDiameter counts as kMinDiameter and fewer than one flute as one,
// so every answer is finite.
#pragma once

#include "core/units.h"

class CSpeedFeed
{
  public:
    enum class ESurfaceSpeedUnit : int
    {
        FeetPerMinute = 1,
        MetresPerMinute = 2,
    };
    // Which of the two speeds follows from the other.
    enum class ECalculate : int
    {
        SurfaceSpeed = 0,
        SpindleSpeed = 1,
    };

    static constexpr double kMinDiameter = 0.0001;
    // Pi as the calculator has always used it (single precision), so the numbers shown stay the
    // ones users know.
    static constexpr double kPi = 3.1415927;

    // The rate unit, and with it the surface-speed unit that goes with it (metres for a metric
    // rate, else feet).
    void SetRateUnits(ERateUnit rateUnit);

    // Computes the speed that follows from the other (unless feedOnly), then the feed rate.
    void Recalculate(bool feedOnly);

    ERateUnit rateUnit = ERateUnit::InchesPerMinute;
    ESurfaceSpeedUnit surfaceUnit = ESurfaceSpeedUnit::FeetPerMinute;
    ECalculate calculate = ECalculate::SurfaceSpeed;
    double diameter = 0.25;
    double surfaceSpeed = 0.0;
    int spindleSpeed = 16000;
    int flutes = 2;
    double chipLoad = 0.004;
    double feedRate = 0.0;
};
