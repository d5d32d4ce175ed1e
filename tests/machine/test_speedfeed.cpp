#include "machine/speedfeed.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

namespace {

struct CSpeedFeedCase
{
    std::string name;
    ERateUnit rateUnit;
    CSpeedFeed::ECalculate calculate;
    double diameter;
    double surfaceSpeed;
    int spindleSpeed;
    int flutes;
    double expectedSurfaceSpeed;
    int expectedSpindleSpeed;
    double expectedFeedRate;
};

// The surface speed and the spindle speed follow from each other through the circumference in
// feet (inch tools) or metres (metric tools); the feed is rpm × flutes × chip load (0.004 here),
// per second for a per-second rate.
TEST(SpeedFeed, SpeedsAndFeedFollowFromEachOther)
{
    using C = CSpeedFeed::ECalculate;
    const CSpeedFeedCase cases[] = {
        {"inch defaults", ERateUnit::InchesPerMinute, C::SurfaceSpeed, 0.25, 0, 16000, 2,
         16000 * 3.1415927 * 0.25 / 12, 16000, 128.0},
        {"per second", ERateUnit::InchesPerSecond, C::SurfaceSpeed, 0.25, 0, 16000, 2,
         16000 * 3.1415927 * 0.25 / 12, 16000, 128.0 / 60},
        {"rpm from surface speed, rounded up", ERateUnit::InchesPerMinute, C::SpindleSpeed, 0.25,
         1000, 0, 2, 1000, 15279, 15279 * 2 * 0.004},
        {"metric tool in metres", ERateUnit::MillimetresPerMinute, C::SurfaceSpeed, 6.0, 0, 10000,
         2, 10000 * 3.1415927 * 6.0 / 1000, 10000, 80.0},
        {"no diameter", ERateUnit::InchesPerMinute, C::SurfaceSpeed, 0.0, 0, 12000, 1,
         12000 * 3.1415927 * 0.0001 / 12, 12000, 48.0},
        {"no flutes counts one", ERateUnit::InchesPerMinute, C::SurfaceSpeed, 0.25, 0, 10000, 0,
         10000 * 3.1415927 * 0.25 / 12, 10000, 40.0},
        {"negative surface speed stops the spindle", ERateUnit::InchesPerMinute, C::SpindleSpeed,
         0.25, -50, 1, 2, -50, 0, 0.0},
        {"unreachable surface speed is capped", ERateUnit::InchesPerMinute, C::SpindleSpeed, 0.0,
         1e300, 1, 1, 1e300, 2147483647, 2147483647 * 0.004},
    };
    for (const CSpeedFeedCase& test : cases) {
        SCOPED_TRACE(test.name);
        CSpeedFeed calculator;
        calculator.SetRateUnits(test.rateUnit);
        calculator.calculate = test.calculate;
        calculator.diameter = test.diameter;
        calculator.surfaceSpeed = test.surfaceSpeed;
        calculator.spindleSpeed = test.spindleSpeed;
        calculator.flutes = test.flutes;
        calculator.Recalculate(false);
        EXPECT_NEAR(calculator.surfaceSpeed, test.expectedSurfaceSpeed,
                    1e-9 * std::max(1.0, std::abs(test.expectedSurfaceSpeed)));
        EXPECT_EQ(calculator.spindleSpeed, test.expectedSpindleSpeed);
        EXPECT_NEAR(calculator.feedRate, test.expectedFeedRate,
                    1e-9 * std::max(1.0, test.expectedFeedRate));
    }
}

// A metric rate unit measures the surface in metres per minute, an inch one in feet per minute.
TEST(SpeedFeed, SurfaceUnitFollowsTheRateUnit)
{
    CSpeedFeed calculator;
    calculator.SetRateUnits(ERateUnit::MillimetresPerSecond);
    EXPECT_EQ(calculator.surfaceUnit, CSpeedFeed::ESurfaceSpeedUnit::MetresPerMinute);
    calculator.SetRateUnits(ERateUnit::InchesPerSecond);
    EXPECT_EQ(calculator.surfaceUnit, CSpeedFeed::ESurfaceSpeedUnit::FeetPerMinute);
}

// Only the chip load changed: the speeds stay as they are.
TEST(SpeedFeed, FeedOnlyKeepsTheSpeeds)
{
    CSpeedFeed calculator;
    calculator.surfaceSpeed = 123.0;
    calculator.chipLoad = 0.001;
    calculator.Recalculate(true);
    EXPECT_EQ(calculator.surfaceSpeed, 123.0);
    EXPECT_DOUBLE_EQ(calculator.feedRate, 16000 * 2 * 0.001);
}

}  // namespace
