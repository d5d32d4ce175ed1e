/*
 * Checks unit conversion for lengths and feed rates, in double and in float, along with the texts,
 * unit kinds and stored numbers that belong to each unit. A table drives the rate conversions
 * through one parameterised test, and plain tests cover the rest with short lists of units and
 * values. Most results are compared exactly, so the expected values repeat the same factors in the
 * same order as the conversion. The last test depends on the build: with NDEBUG it reads fallback
 * answers, otherwise it expects the process to stop.
 */
#include "core/units.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

constexpr ERateUnit kInMin = ERateUnit::InchesPerMinute;
constexpr ERateUnit kInSec = ERateUnit::InchesPerSecond;
constexpr ERateUnit kMmMin = ERateUnit::MillimetresPerMinute;
constexpr ERateUnit kMmSec = ERateUnit::MillimetresPerSecond;
constexpr ELengthUnit kInches = ELengthUnit::Inches;
constexpr ELengthUnit kMillimetres = ELengthUnit::Millimetres;

// The same-unit test walks both lists, so a new unit has to be added here to be covered by it.
const ELengthUnit kLengthUnits[] = {kInches, kMillimetres};
const ERateUnit kRateUnits[] = {kInMin, kInSec, kMmMin, kMmSec};

// A code no enumerator names, as only a cast can make one.
template <class E>
E Unknown(int number)
{
    // Callers pass numbers outside 0 to 1 for lengths and outside 0 to 3 for rates; a number
    // inside those ranges would name a real unit and defeat the test.
    return static_cast<E>(number);
}

struct CConversionCase
{
    const char* name;
    double value;
    ERateUnit from;
    ERateUnit to;
    // Given as an expression where rounding matters, because the comparison is exact and a rounded
    // decimal literal could differ in the last bit.
    double expected;
};

class UnitsConvertRate : public testing::TestWithParam<CConversionCase>
{};

// Every pair of different rate units, with the length factor applied before the time factor.
const CConversionCase kRateCases[] = {
    {"InPerMinToInPerSec", 60.0, kInMin, kInSec, 1.0},
    {"InPerMinToMmPerMin", 2.0, kInMin, kMmMin, 2.0 * 25.4},
    {"InPerMinToMmPerSec", 2.0, kInMin, kMmSec, (2.0 * 25.4) / 60.0},
    {"InPerSecToInPerMin", 2.0, kInSec, kInMin, 120.0},
    {"InPerSecToMmPerMin", 1.0, kInSec, kMmMin, 1524.0},
    {"InPerSecToMmPerSec", 2.0, kInSec, kMmSec, 2.0 * 25.4},
    {"MmPerMinToInPerMin", 50.8, kMmMin, kInMin, 50.8 / 25.4},
    {"MmPerMinToInPerSec", 7.0, kMmMin, kInSec, (7.0 / 25.4) / 60.0},
    {"MmPerMinToMmPerSec", 120.0, kMmMin, kMmSec, 2.0},
    {"MmPerSecToInPerMin", 1.0, kMmSec, kInMin, (1.0 / 25.4) * 60.0},
    {"MmPerSecToInPerSec", 25.4, kMmSec, kInSec, 1.0},
    {"MmPerSecToMmPerMin", 2.0, kMmSec, kMmMin, 120.0},
};

// For 2 in/min to mm/s the length step gives 2 * 25.4 = 50.8 and the time step 50.8 / 60, about
// 0.8467. Dividing by 60 first may round differently and fail the exact check.
TEST_P(UnitsConvertRate, AppliesLengthThenTimeFactor)
{
    const CConversionCase& c = GetParam();
    EXPECT_EQ(CUnits::ConvertRate(c.value, c.from, c.to), c.expected);
    // Converting back lands on the value again, up to rounding.
    EXPECT_NEAR(CUnits::ConvertRate(CUnits::ConvertRate(c.value, c.from, c.to), c.to, c.from),
                c.value, 1e-12 * std::abs(c.value));
}

// The lambda turns each case's name into the test's suffix, so names must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(AllPairs, UnitsConvertRate, testing::ValuesIn(kRateCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(Units, ConvertsLengthsByTheInch)
{
    EXPECT_EQ(CUnits::ConvertLength(1.0, kInches, kMillimetres), 25.4);
    EXPECT_EQ(CUnits::ConvertLength(25.4, kMillimetres, kInches), 1.0);
    EXPECT_EQ(CUnits::ConvertLength(-2.0, kInches, kMillimetres), -50.8);
    EXPECT_EQ(CUnits::InchesToMillimeters(0.5), 12.7);
    EXPECT_EQ(CUnits::MillimetersToInches(12.7), 0.5);
    // Two divisions are involved, 1524 / 25.4 = 60 and 60 / 60 = 1, so this check allows a few
    // units of rounding in the last place.
    EXPECT_DOUBLE_EQ(CUnits::ConvertRate(1524.0, kMmMin, kInSec), 1.0);
}

TEST(Units, SameUnitGivesTheValueBitForBit)
{
    // The values include a negative zero, a subnormal and a fraction with no exact binary form,
    // which stray arithmetic could alter. The largest stays below the float limit of about 3.4e38,
    // so the casts to float remain in range.
    const double values[] = {0.1, -0.0, 1e-310, 123456.789, 3.0e38};
    for (const double value : values) {
        SCOPED_TRACE(value);
        for (const ELengthUnit unit : kLengthUnits) {
            // Negative zero compares equal to zero, so the sign bit needs its own check.
            EXPECT_EQ(std::signbit(CUnits::ConvertLength(value, unit, unit)), std::signbit(value));
            EXPECT_EQ(CUnits::ConvertLength(value, unit, unit), value);
            // The float argument exercises the single-precision form; 1e-310 is too small for a
            // float and becomes zero here.
            const auto single = static_cast<float>(value);
            EXPECT_EQ(CUnits::ConvertLength(single, unit, unit), single);
        }
        for (const ERateUnit unit : kRateUnits) {
            EXPECT_EQ(CUnits::ConvertRate(value, unit, unit), value);
            const auto single = static_cast<float>(value);
            EXPECT_EQ(CUnits::ConvertRate(single, unit, unit), single);
        }
    }
    // Not-a-number comes back as it went in, too.
    EXPECT_TRUE(std::isnan(CUnits::ConvertLength(std::nan(""), kMillimetres, kMillimetres)));
}

TEST(Units, FloatFormsUseTheSinglePrecisionInch)
{
    // Widening to double makes the float inch visible: 25.4f is really 25.399999618530273, so a
    // factor held in double would give a different number.
    EXPECT_EQ(static_cast<double>(CUnits::ConvertLength(1.0f, kInches, kMillimetres)),
              25.399999618530273);
    EXPECT_EQ(CUnits::InchesToMillimeters(1.0f), 25.4f);
    EXPECT_EQ(CUnits::MillimetersToInches(25.4f), 1.0f);
    EXPECT_EQ(CUnits::ConvertLength(25.4f, kMillimetres, kInches), 1.0f);
    EXPECT_EQ(CUnits::ConvertRate(1.0f, kInSec, kMmMin), 25.4f * 60.0f);
    EXPECT_EQ(CUnits::ConvertRate(60.0f, kInMin, kInSec), 1.0f);
    EXPECT_EQ(CUnits::ConvertRate(1.0f, kMmSec, kInMin), (1.0f / 25.4f) * 60.0f);
}

TEST(Units, ListsLengthUnitsInOrder)
{
    // The list starts with a stale entry, so a size of 2 afterwards shows that the call replaces
    // the contents instead of appending to them.
    std::vector<CUnits::CLengthDescription> descriptions{{"stale", "x", kMillimetres}};
    CUnits::GetLengthDescriptions(descriptions);
    ASSERT_EQ(descriptions.size(), 2u);
    EXPECT_EQ(descriptions[0].name, "inches");
    EXPECT_EQ(descriptions[0].abbreviation, "in");
    EXPECT_EQ(descriptions[0].id, kInches);
    EXPECT_EQ(descriptions[1].name, "millimeter");
    EXPECT_EQ(descriptions[1].abbreviation, "mm");
    EXPECT_EQ(descriptions[1].id, kMillimetres);
}

TEST(Units, ListsExactlyFourRateUnitsOnANonEmptyList)
{
    // Three old entries go in and four must come out; appending would leave seven.
    std::vector<CUnits::CRateDescription> descriptions(
        3, CUnits::CRateDescription{"old", "o", kMmSec});
    CUnits::GetRateDescriptions(descriptions);
    const CUnits::CRateDescription expected[] = {
        {"Inches/Minute", "in/min", kInMin},
        {"Inches/Second", "in/sec", kInSec},
        {"Millimeters/Minute", "mm/min", kMmMin},
        {"Millimeters/Second", "mm/sec", kMmSec},
    };
    // An assertion that ends the test is needed here, since the loop below indexes four entries.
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
    // The flag selects the abbreviation when true and the full name when false.
    EXPECT_EQ(CUnits::GetLengthUnitText(kMillimetres, true), "mm");
    EXPECT_EQ(CUnits::GetLengthUnitText(kMillimetres, false), "millimeter");
    EXPECT_EQ(CUnits::GetLengthUnitText(kInches, true), "in");
    EXPECT_EQ(CUnits::GetLengthUnitText(kInches, false), "inches");
    EXPECT_EQ(CUnits::GetRateUnitText(kMmMin, false), "Millimeters/Minute");
    EXPECT_EQ(CUnits::GetRateUnitText(kInSec, true), "in/sec");
    EXPECT_EQ(CUnits::GetRateUnitText(kMmSec, true), "mm/sec");
}

TEST(Units, TellsRateUnitKinds)
{
    const struct
    {
        ERateUnit unit;
        bool metric;
        bool perSecond;
        ELengthUnit length;
    } cases[] = {
        {kInMin, false, false, kInches},
        {kInSec, false, true, kInches},
        {kMmMin, true, false, kMillimetres},
        {kMmSec, true, true, kMillimetres},
    };
    for (const auto& c : cases) {
        // The stored number identifies the failing unit in the trace.
        SCOPED_TRACE(ToFileNumber(c.unit));
        EXPECT_EQ(CUnits::IsMetricRate(c.unit), c.metric);
        EXPECT_EQ(CUnits::IsPerSecondRate(c.unit), c.perSecond);
        EXPECT_EQ(CUnits::GetLengthUnitOfRate(c.unit), c.length);
    }
}

// Files store these numbers; a number outside the enumeration names no unit.
TEST(Units, FileNumbersNameTheUnits)
{
    EXPECT_EQ(ToFileNumber(kInches), 0);
    EXPECT_EQ(ToFileNumber(kMillimetres), 1);
    EXPECT_EQ(ToFileNumber(kInMin), 0);
    EXPECT_EQ(ToFileNumber(kInSec), 1);
    EXPECT_EQ(ToFileNumber(kMmMin), 2);
    EXPECT_EQ(ToFileNumber(kMmSec), 3);
    EXPECT_EQ(CodeFromFileNumber<ELengthUnit>(1), kMillimetres);
    EXPECT_EQ(CodeFromFileNumber<ERateUnit>(3), kMmSec);
    // The number 2 is the first past the length units, though it is a valid rate unit, so the
    // accepted range depends on the enumeration asked for.
    for (const int number : {-1, 2, 1 << 30})
        EXPECT_FALSE(CodeFromFileNumber<ELengthUnit>(number).has_value()) << number;
    // The smallest int is written as a subtraction because 2147483648 does not fit in an int, so
    // negating that literal would give a wider type.
    for (const int number : {-2147483647 - 1, -1, 4})
        EXPECT_FALSE(CodeFromFileNumber<ERateUnit>(number).has_value()) << number;
}

// Unknown identifiers stop checking builds; other builds answer the documented fallbacks.
TEST(UnitsDeathTest, UnknownIdentifiersFallBack)
{
#ifdef NDEBUG
    EXPECT_EQ(CUnits::GetLengthUnitText(Unknown<ELengthUnit>(2), true), "");
    EXPECT_EQ(CUnits::GetRateUnitText(Unknown<ERateUnit>(-1), false), "");
    EXPECT_FALSE(CUnits::IsMetricRate(Unknown<ERateUnit>(5)));
    // The two fallbacks differ: an unknown rate unit counts as not metric, yet as per second.
    EXPECT_TRUE(CUnits::IsPerSecondRate(Unknown<ERateUnit>(5)));
    // With an unknown unit on either side, the conversion hands back the value unchanged.
    EXPECT_EQ(CUnits::ConvertLength(3.0, Unknown<ELengthUnit>(4), kInches), 3.0);
    EXPECT_EQ(CUnits::ConvertRate(3.0, kInMin, Unknown<ERateUnit>(9)), 3.0);
#else
    // The statement runs in a child process, whose error output must contain the given text; the
    // cast to void discards the unused result.
    EXPECT_DEATH((void)CUnits::GetLengthUnitText(Unknown<ELengthUnit>(2), true), "unknown unit");
    EXPECT_DEATH((void)CUnits::IsMetricRate(Unknown<ERateUnit>(5)), "unknown rate unit");
    EXPECT_DEATH((void)CUnits::IsPerSecondRate(Unknown<ERateUnit>(5)), "unknown rate unit");
    EXPECT_DEATH((void)CUnits::ConvertLength(3.0, Unknown<ELengthUnit>(4), kInches),
                 "unknown length unit");
    EXPECT_DEATH((void)CUnits::ConvertRate(3.0, kInMin, Unknown<ERateUnit>(9)),
                 "unknown rate unit");
#endif
}

}  // namespace
