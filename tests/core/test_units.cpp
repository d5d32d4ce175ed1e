#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct CConversionCase
{
    const char* name;
    double value;
    int from;
    int to;
    double expected;
};

class UnitsConvertRate : public testing::TestWithParam<CConversionCase>
{};

// Every pair of different rate units, with the length factor applied before the time factor.
const CConversionCase kRateCases[] = {
    {"InPerMinToInPerSec", 60.0, 0, 1, 1.0},
    {"InPerMinToMmPerMin", 2.0, 0, 2, 2.0 * 25.4},
    {"InPerMinToMmPerSec", 2.0, 0, 3, (2.0 * 25.4) / 60.0},
    {"InPerSecToInPerMin", 2.0, 1, 0, 120.0},
    {"InPerSecToMmPerMin", 1.0, 1, 2, 1524.0},
    {"InPerSecToMmPerSec", 2.0, 1, 3, 2.0 * 25.4},
    {"MmPerMinToInPerMin", 50.8, 2, 0, 50.8 / 25.4},
    {"MmPerMinToInPerSec", 7.0, 2, 1, (7.0 / 25.4) / 60.0},
    {"MmPerMinToMmPerSec", 120.0, 2, 3, 2.0},
    {"MmPerSecToInPerMin", 1.0, 3, 0, (1.0 / 25.4) * 60.0},
    {"MmPerSecToInPerSec", 25.4, 3, 1, 1.0},
    {"MmPerSecToMmPerMin", 2.0, 3, 2, 120.0},
};

TEST_P(UnitsConvertRate, AppliesLengthThenTimeFactor)
{
    const CConversionCase& c = GetParam();
    EXPECT_EQ(CUnits::ConvertRate(c.value, c.from, c.to), c.expected);
    // Converting back lands on the value again, up to rounding.
    EXPECT_NEAR(CUnits::ConvertRate(CUnits::ConvertRate(c.value, c.from, c.to), c.to, c.from),
                c.value, 1e-12 * std::abs(c.value));
}

INSTANTIATE_TEST_SUITE_P(AllPairs, UnitsConvertRate, testing::ValuesIn(kRateCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Units, ConvertsLengthsByTheInch)
{
    EXPECT_EQ(CUnits::ConvertLength(1.0, 0, 1), 25.4);
    EXPECT_EQ(CUnits::ConvertLength(25.4, 1, 0), 1.0);
    EXPECT_EQ(CUnits::ConvertLength(-2.0, 0, 1), -50.8);
    EXPECT_EQ(CUnits::InchesToMillimeters(0.5), 12.7);
    EXPECT_EQ(CUnits::MillimetersToInches(12.7), 0.5);
    EXPECT_DOUBLE_EQ(CUnits::ConvertRate(1524.0, 2, 1), 1.0);
}

TEST(Units, SameUnitGivesTheValueBitForBit)
{
    const double values[] = {0.1, -0.0, 1e-310, 123456.789, 3.0e38};
    for (const double value : values) {
        SCOPED_TRACE(value);
        for (int unit = 0; unit < 2; ++unit) {
            EXPECT_EQ(std::signbit(CUnits::ConvertLength(value, unit, unit)), std::signbit(value));
            EXPECT_EQ(CUnits::ConvertLength(value, unit, unit), value);
            const auto single = static_cast<float>(value);
            EXPECT_EQ(CUnits::ConvertLength(single, unit, unit), single);
        }
        for (int unit = 0; unit < 4; ++unit) {
            EXPECT_EQ(CUnits::ConvertRate(value, unit, unit), value);
            const auto single = static_cast<float>(value);
            EXPECT_EQ(CUnits::ConvertRate(single, unit, unit), single);
        }
    }
    // Not-a-number comes back as it went in, too.
    EXPECT_TRUE(std::isnan(CUnits::ConvertLength(std::nan(""), 1, 1)));
}

TEST(Units, FloatFormsUseTheSinglePrecisionInch)
{
    EXPECT_EQ(static_cast<double>(CUnits::ConvertLength(1.0f, 0, 1)), 25.399999618530273);
    EXPECT_EQ(CUnits::InchesToMillimeters(1.0f), 25.4f);
    EXPECT_EQ(CUnits::MillimetersToInches(25.4f), 1.0f);
    EXPECT_EQ(CUnits::ConvertLength(25.4f, 1, 0), 1.0f);
    EXPECT_EQ(CUnits::ConvertRate(1.0f, 1, 2), 25.4f * 60.0f);
    EXPECT_EQ(CUnits::ConvertRate(60.0f, 0, 1), 1.0f);
    EXPECT_EQ(CUnits::ConvertRate(1.0f, 3, 0), (1.0f / 25.4f) * 60.0f);
}

TEST(Units, ListsLengthUnitsInOrder)
{
    std::vector<CUnits::CLengthDescription> descriptions{{"stale", "x", 9}};
    CUnits::GetLengthDescriptions(descriptions);
    ASSERT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(descriptions[0].name, "inches");
    EXPECT_EQ(descriptions[0].abbreviation, "in");
    EXPECT_EQ(descriptions[0].id, 0);
    EXPECT_EQ(descriptions[1].name, "millimeter");
    EXPECT_EQ(descriptions[1].abbreviation, "mm");
    EXPECT_EQ(descriptions[1].id, 1);
}

TEST(Units, ListsExactlyFourRateUnitsOnANonEmptyList)
{
    std::vector<CUnits::CRateDescription> descriptions(3, CUnits::CRateDescription{"old", "o", 7});
    CUnits::GetRateDescriptions(descriptions);
    const CUnits::CRateDescription expected[] = {
        {"Inches/Minute", "in/min", 0},
        {"Inches/Second", "in/sec", 1},
        {"Millimeters/Minute", "mm/min", 2},
        {"Millimeters/Second", "mm/sec", 3},
    };
    ASSERT_EQ(descriptions.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(descriptions[i].name, expected[i].name);
        EXPECT_EQ(descriptions[i].abbreviation, expected[i].abbreviation);
        EXPECT_EQ(descriptions[i].id, expected[i].id);
    }
}

TEST(Units, NamesUnits)
{
    EXPECT_EQ(CUnits::GetLengthUnitText(1, true), "mm");
    EXPECT_EQ(CUnits::GetLengthUnitText(1, false), "millimeter");
    EXPECT_EQ(CUnits::GetLengthUnitText(0, true), "in");
    EXPECT_EQ(CUnits::GetLengthUnitText(0, false), "inches");
    EXPECT_EQ(CUnits::GetRateUnitText(2, false), "Millimeters/Minute");
    EXPECT_EQ(CUnits::GetRateUnitText(1, true), "in/sec");
    EXPECT_EQ(CUnits::GetRateUnitText(3, true), "mm/sec");
}

TEST(Units, TellsRateUnitKinds)
{
    const bool metric[] = {false, false, true, true};
    const bool perSecond[] = {false, true, false, true};
    for (int unit = 0; unit < 4; ++unit) {
        SCOPED_TRACE(unit);
        EXPECT_EQ(CUnits::IsMetricRate(unit), metric[unit]);
        EXPECT_EQ(CUnits::IsPerSecondRate(unit), perSecond[unit]);
    }
}

// Unknown identifiers stop checking builds; other builds answer the documented fallbacks.
TEST(UnitsDeathTest, UnknownIdentifiersFallBack)
{
#ifdef NDEBUG
    EXPECT_EQ(CUnits::GetLengthUnitText(2, true), "");
    EXPECT_EQ(CUnits::GetRateUnitText(-1, false), "");
    EXPECT_FALSE(CUnits::IsMetricRate(5));
    EXPECT_TRUE(CUnits::IsPerSecondRate(5));
    EXPECT_EQ(CUnits::ConvertLength(3.0, 4, 0), 3.0);
    EXPECT_EQ(CUnits::ConvertRate(3.0, 0, 9), 3.0);
#else
    EXPECT_DEATH((void)CUnits::GetLengthUnitText(2, true), "unknown unit");
    EXPECT_DEATH((void)CUnits::IsMetricRate(5), "unknown rate unit");
    EXPECT_DEATH((void)CUnits::IsPerSecondRate(5), "unknown rate unit");
    EXPECT_DEATH((void)CUnits::ConvertLength(3.0, 4, 0), "unknown length unit");
    EXPECT_DEATH((void)CUnits::ConvertRate(3.0, 0, 9), "unknown rate unit");
#endif
}

}  // namespace
