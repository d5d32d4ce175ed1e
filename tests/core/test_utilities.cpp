/*
 * Checks number formatting and parsing, angle folding, comparisons and rounding, bit counting, and
 * queries about the machine's memory and processor cores. Most tests run a small table of inputs
 * through one function and compare exactly where the result is defined to the last bit. Tests of
 * broken preconditions split by build, stopping in checking builds and expecting a fallback
 * otherwise. The core-counting tests build a fake processor folder on disk for each test, fill it
 * with text files, and remove it afterwards.
 */
#include "core/utilities.h"
#include "support/commalocale.h"

#include <gtest/gtest.h>

#include <atomic>
#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <numbers>
#include <string>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

// ---- number text ---------------------------------------------------------------------------

struct CFormatCase
{
    // Decimals after the point; with 0 the point itself is left out, so 12.7 becomes 13.
    int digits;
    double value;
    const char* expected;
};

TEST(FormatDouble, PrintsFixedDecimals)
{
    const CFormatCase cases[] = {
        {3, 2.0, "2.000"},
        {0, 12.7, "13"},
        {3, 1.23456, "1.235"},
        {0, 3.5, "4"},
        // Ties are decided by the exact binary value, as printf decides them: 0.25 is exact and
        // goes to even, 2.675 is stored a little below and goes down.
        {1, 0.25, "0.2"},
        {2, 2.675, "2.67"},
        {0, 2.5, "2"},
        {2, -0.001, "-0.00"},
        {1, -3.0, "-3.0"},
        {17, 0.1, "0.10000000000000001"},
        {4, 1e20, "100000000000000000000.0000"},
        {2, std::numeric_limits<double>::infinity(), "inf"},
        {2, std::nan(""), "nan"},
    };
    for (const CFormatCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.digits << " digits of " << c.value);
        EXPECT_EQ(FormatDouble(c.digits, c.value), c.expected);
    }
    // A float is widened before printing. The nearest float to 0.1 is about 0.10000000149, which
    // three decimals hide and ten decimals show as 0.1000000015.
    EXPECT_EQ(FormatDouble(3, 0.1f), "0.100");
    EXPECT_EQ(FormatDouble(10, 0.1f), "0.1000000015");
}

TEST(FormatDouble, LimitsTheNumberOfDecimals)
{
    // No double has more than 1074 decimals, so more only stops at that count.
    EXPECT_EQ(FormatDouble(5000, 1.0).size(), 2u + 1074u);
    // The 2 counts the leading digit and the point, so even the largest int as a digit count
    // yields 1076 characters.
    EXPECT_EQ(FormatDouble(std::numeric_limits<int>::max(), 0.5).size(), 2u + 1074u);
    const std::string smallest = FormatDouble(1074, std::numeric_limits<double>::denorm_min());
    EXPECT_EQ(smallest.back(), '5');  // 2^-1074 written out exactly
    const std::string largest = FormatDouble(0, std::numeric_limits<double>::max());
    // The largest double is about 1.8e308, which takes 309 digits before the point.
    EXPECT_EQ(largest.size(), 309u);
    // The longest text there is: sign, 309 digits, the point and 1074 decimals.
    EXPECT_EQ(FormatDouble(1074, -std::numeric_limits<double>::max()).size(),
              1u + 309u + 1u + 1074u);
}

TEST(FormatDoubleDeathTest, NegativeDigitsCountAsNone)
{
#ifdef NDEBUG
    // A negative count acts like 0, giving the same text as the zero-decimals case above.
    EXPECT_EQ(FormatDouble(-1, 12.7), "13");
#else
    EXPECT_DEATH((void)FormatDouble(-1, 12.7), "negative number of decimals");
#endif
}

struct CParseCase
{
    const char* text;
    double expected;
};

// Parsing skips leading white space, takes the longest valid number and ignores the rest: "12abc"
// gives 12, and "1e" gives 1 because the exponent has no digits. Text without a leading decimal
// number gives 0, as do the words for infinity and not-a-number and values too large for a double.
TEST(TextPrecision, ReadsTheLeadingNumberAndZeroOtherwise)
{
    const CParseCase cases[] = {
        {"1.23456", 1.23456},
        {"abc", 0.0},
        {"", 0.0},
        {"12abc", 12.0},
        {"  -3.5e2x", -350.0},
        {"\t\n 42", 42.0},
        {"+7", 7.0},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e", 1.0},
        {"1e+", 1.0},
        {"2E-3", 0.002},
        {"1,5", 1.0},
        {"-", 0.0},
        {".", 0.0},
        {"-.e5", 0.0},
        {"--1", 0.0},
        {"inf", 0.0},
        {"-infinity", 0.0},
        {"nan", 0.0},
        {"0x1A", 0.0},
        {"1e400", 0.0},
        {"-1e400", 0.0},
        {"\xE2\x88\x92"
         "5",
         0.0},  // U+2212 MINUS SIGN is not a sign
        {"0000000000000000000000000000000000000000000000000000000000000000000000000000003.25",
         3.25},
    };
    for (const CParseCase& c : cases) {
        SCOPED_TRACE(c.text);
        // The odd starting value exposes a parse that leaves its target untouched on failure,
        // where 0 must be stored.
        double value = -99.0;
        TextPrecisionParse(c.text, value);
        EXPECT_EQ(value, c.expected);
        EXPECT_TRUE(std::isfinite(value));
    }
    double negativeZero = 1.0;
    TextPrecisionParse("-0", negativeZero);
    // Comparing with zero would not notice a lost minus sign.
    EXPECT_TRUE(std::signbit(negativeZero));
}

TEST(TextPrecision, FloatFieldsStoreTheNumberAsFloat)
{
    float value = -99.0f;
    TextPrecisionParse("0.1", value);
    EXPECT_EQ(value, 0.1f);
    // This number fits a double but exceeds the float limit of about 3.4e38, so the range check
    // must follow the target's type.
    TextPrecisionParse("1e39", value);  // beyond the float range
    EXPECT_EQ(value, 0.0f);
    TextPrecisionParse("-3.5 mm", value);
    EXPECT_EQ(value, -3.5f);
    EXPECT_EQ(TextPrecisionFormat(2.5f, 2), "2.50");
}

TEST(TextPrecision, ShowsAndReadsBackWithTheGivenDecimals)
{
    EXPECT_EQ(TextPrecisionFormat(1.23456, 3), "1.235");
    EXPECT_EQ(TextPrecisionFormat(-0.5, 4), "-0.5000");
    double value = 0.0;
    // 0.0625 is a power of two and needs exactly four decimals, so the round trip loses nothing
    // and can be compared exactly.
    TextPrecisionParse(TextPrecisionFormat(0.0625, 4), value);
    EXPECT_EQ(value, 0.0625);
}

TEST(TextPrecision, IgnoresTheProcessLocale)
{
    const CCommaLocale locale;
    // Without a comma locale the checks below would pass for the wrong reason, so the test is
    // skipped instead.
    if (!locale.IsActive()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    EXPECT_EQ(FormatDouble(3, 2.0), "2.000");
    EXPECT_EQ(TextPrecisionFormat(-1.25, 2), "-1.25");
    double value = 0.0;
    TextPrecisionParse("1.5", value);
    EXPECT_EQ(value, 1.5);
    // Under this locale a locale-aware parser would read 1.5; the expected result stops at the
    // comma.
    TextPrecisionParse("1,5", value);
    EXPECT_EQ(value, 1.0);
}

// ---- angles --------------------------------------------------------------------------------

TEST(Angles, UseTheSinglePrecisionConstants)
{
    // The degree factor is a rounded decimal, slightly above the double value of pi / 180, and kPi
    // is the float pi widened to double. Replacing either with a more exact constant would change
    // results that these tests compare bit for bit.
    EXPECT_EQ(kDegreesToRadians, 0.017453293);
    EXPECT_NE(kDegreesToRadians, std::numbers::pi / 180.0);
    EXPECT_EQ(kPi, 3.1415927410125732);
    EXPECT_EQ(kTwoPi, 6.2831854820251465);
    EXPECT_EQ(DegreesToRadians(180.0, false), 180.0 * 0.017453293);
    EXPECT_NEAR(DegreesToRadians(180.0, false), 3.14159274, 1e-15);
    EXPECT_NE(DegreesToRadians(180.0, false), std::numbers::pi);
}

struct CAngleCase
{
    double angle;
    double expected;
};

TEST(Angles, NormalizeFoldsIntoOneTurnAroundZero)
{
    // Folding takes the remainder by a full turn, then adds or subtracts one turn if the result
    // lies beyond half a turn. For 10 the remainder is about 3.717, above pi, so the result is
    // about -2.566. Both ends, plus and minus kPi, stay as they are.
    const CAngleCase cases[] = {
        {7.0, 7.0 - 6.2831854820251465},
        {-4.0, -4.0 + 6.2831854820251465},
        {3.1415927410125732, 3.1415927410125732},
        {-3.1415927410125732, -3.1415927410125732},
        {0.0, 0.0},
        {1.0, 1.0},
        {6.2831854820251465, 0.0},
        {20.0, std::fmod(20.0, 6.2831854820251465)},
        {10.0, std::fmod(10.0, 6.2831854820251465) - 6.2831854820251465},
        {-10.0, std::fmod(-10.0, 6.2831854820251465) + 6.2831854820251465},
    };
    for (const CAngleCase& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(NormalizeAngle(c.angle), c.expected);
    }
    // Large angles have no hand-written results, so only the range is checked, with both ends
    // allowed.
    for (const double angle : {1e6, -1e6, 1e15, -123.456}) {
        SCOPED_TRACE(angle);
        const double folded = NormalizeAngle(angle);
        EXPECT_GE(folded, -kPi);
        EXPECT_LE(folded, kPi);
    }
    // An infinite angle has no remainder, so the result is not-a-number rather than an endless
    // reduction.
    EXPECT_TRUE(std::isnan(NormalizeAngle(std::numeric_limits<double>::infinity())));
}

TEST(Angles, ConvertDegreesAndRadiansBothWays)
{
    // The flag asks for folding after the conversion: 270 degrees is about 4.712 radians, above
    // kPi, so one turn comes off and about -1.571 remains.
    EXPECT_EQ(DegreesToRadians(270.0, true), 270.0 * 0.017453293 - kTwoPi);
    EXPECT_EQ(DegreesToRadians(270.0, false), 270.0 * 0.017453293);
    EXPECT_EQ(DegreesToRadians(-90.0, true), -90.0 * 0.017453293);
    EXPECT_EQ(RadiansToDegrees(kPi, false), kPi / 0.017453293);
    // Here folding comes before the division: 7 radians becomes about 0.717, or 41.07 degrees,
    // against 401.07 without folding.
    EXPECT_EQ(RadiansToDegrees(7.0, true), (7.0 - kTwoPi) / 0.017453293);
    EXPECT_EQ(RadiansToDegrees(7.0, false), 7.0 / 0.017453293);
    EXPECT_NEAR(RadiansToDegrees(DegreesToRadians(45.0, false), false), 45.0, 1e-12);
}

// ---- comparisons and rounding --------------------------------------------------------------

TEST(Clamp, KeepsValuesWithinTheRange)
{
    struct CCase
    {
        double value, low, high, expected;
    };
    const CCase cases[] = {{5, 0, 10, 5}, {-1, 0, 10, 0}, {11, 0, 10, 10}, {0, 0, 10, 0}};
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.value);
        // Clamp changes its argument in place, so each call works on a fresh copy.
        double value = c.value;
        Clamp(value, c.low, c.high);
        EXPECT_EQ(value, c.expected);
        auto single = static_cast<float>(c.value);
        Clamp(single, c.low, c.high);
        EXPECT_EQ(single, static_cast<float>(c.expected));
    }
}

TEST(KeepMinMax, TrackExtremes)
{
    // Both trackers start at a value inside the sequence's range, so each has to move.
    double low = 5.0;
    double high = 5.0;
    for (const double value : {3.0, 8.0, 4.0, -2.0, 7.0}) {
        KeepMin(&low, value);
        KeepMax(&high, value);
    }
    EXPECT_EQ(low, -2.0);
    EXPECT_EQ(high, 8.0);
}

TEST(KeepMinMaxDeathTest, NullTargetChangesNothing)
{
    // In debug builds the null target must trip the assertion. In other builds the statement
    // simply runs, so it must return without writing anything.
    EXPECT_DEBUG_DEATH(KeepMin(nullptr, 1.0), "target != nullptr");
    EXPECT_DEBUG_DEATH(KeepMax(nullptr, 1.0), "target != nullptr");
}

TEST(PercentDifference, ComparesMagnitudes)
{
    struct CCase
    {
        double a, b, expected;
    };
    // The result is the gap between the magnitudes as a percentage of the larger one: -30 and -40
    // give (40 - 30) / 40 = 25. Signs are ignored, so 5 and -5 do not differ. Magnitudes of 1e-13
    // and 5e-13 count as equal, although their ratio alone would give 80.
    const CCase cases[] = {
        {0, 0, 0},          {50, 100, 50},      {100, 50, 50},  {-100, 100, 0},
        {5, -5, 0},         {0, 1, 100},        {1, 0, 100},    {1e-13, 0, 0},
        {-1e-13, 5e-13, 0}, {2e-12, 1e-12, 50}, {-30, -40, 25},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << " and " << c.b);
        EXPECT_DOUBLE_EQ(PercentDifference(c.a, c.b), c.expected);
    }
    // What the tool-path writers compare with their 2 per cent threshold.
    EXPECT_LT(PercentDifference(100.0, 98.5), 2.0);
    // The gap is 2.5 of 100 here and 1.5 in the line before, one on each side of the threshold.
    EXPECT_GT(PercentDifference(100.0, 97.5), 2.0);
}

TEST(RoundToDecimals, RoundsHalfAwayFromZero)
{
    struct CCase
    {
        double value;
        int decimals;
        double expected;
    };
    // Unlike FormatDouble, which prints 2.5 as 2, ties move away from zero here. For 0.125 with
    // two decimals the scaled value is exactly 12.5, which becomes 13 and then 0.13.
    const CCase cases[] = {
        {2.5, 0, 3.0},       {-2.5, 0, -3.0},       {2.4, 0, 2.0}, {-2.4, 0, -2.0},
        {1.23456, 3, 1.235}, {-1.23456, 3, -1.235}, {0.0, 5, 0.0}, {1234.5678, 2, 1234.57},
        {0.125, 2, 0.13},    {-0.125, 2, -0.13},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.value << " to " << c.decimals);
        EXPECT_DOUBLE_EQ(RoundToDecimals(c.value, c.decimals), c.expected);
    }
    // The scale is applied back as a multiplication by the negative power of ten.
    EXPECT_EQ(RoundToDecimals(1.23456, 3), 1235.0 * 1e-3);
    EXPECT_EQ(RoundToDecimals(2.5f, 0), 3.0f);
    // The expected value is worked out in double, -12.6 rounding to -13 and then times 0.1, and
    // narrowed to float once at the end.
    EXPECT_EQ(RoundToDecimals(-1.26f, 1), static_cast<float>(-13.0 * 0.1));
}

TEST(RoundToDecimals, KeepsWhatHasNothingToRound)
{
    const double value = 0.123456789012345678;
    // Counts above 14 act as 14, so asking for 20 or 15 decimals gives identical results.
    EXPECT_EQ(RoundToDecimals(value, 20), RoundToDecimals(value, 14));
    EXPECT_EQ(RoundToDecimals(value, 15), RoundToDecimals(value, 14));
    EXPECT_TRUE(std::signbit(RoundToDecimals(-0.0, 3)));
    EXPECT_TRUE(std::isnan(RoundToDecimals(std::nan(""), 3)));
    // Values already whole at the asked scale come back unchanged instead of overflowing or
    // stepping to the next integer.
    EXPECT_EQ(RoundToDecimals(1e300, 14), 1e300);
    // Scaling would give 1e314, past the largest double of about 1.8e308, and the result would be
    // infinite.
    EXPECT_EQ(RoundToDecimals(-1e300, 14), -1e300);
    // This is 2^52 + 1, where doubles are spaced a whole unit apart. Adding a half before
    // truncating would round up to the even neighbour ending in 498.
    EXPECT_EQ(RoundToDecimals(4503599627370497.0, 0), 4503599627370497.0);
    EXPECT_EQ(RoundToDecimals(std::numeric_limits<double>::infinity(), 2),
              std::numeric_limits<double>::infinity());
}

TEST(RoundToDecimalsDeathTest, NegativeDecimalsKeepTheValue)
{
#ifdef NDEBUG
    EXPECT_EQ(RoundToDecimals(2.5, -1), 2.5);
#else
    EXPECT_DEATH((void)RoundToDecimals(2.5, -1), "negative number of decimals");
#endif
}

TEST(CountSetBits, CountsAllThirtyTwoBits)
{
    EXPECT_EQ(CountSetBits(0u), 0);
    EXPECT_EQ(CountSetBits(0xFFFFFFFFu), 32);
    // The highest bit must count like the others, which a signed shift or comparison could get
    // wrong.
    EXPECT_EQ(CountSetBits(0x80000001u), 2);
    EXPECT_EQ(CountSetBits(0x0F0F0000u), 8);
}

// ---- the machine ---------------------------------------------------------------------------

TEST(Machine, AnswersPlausibleSizes)
{
    EXPECT_GT(GetTotalPhysicalMemoryMB(), 0);
    const int cores = GetProcessorCoreCount();
    EXPECT_GE(cores, 1);
    // The standard library may answer 0 when it cannot tell, so the upper bound is checked only
    // for a real count.
    const unsigned logical = std::thread::hardware_concurrency();
    if (logical > 0) {
        EXPECT_LE(cores, static_cast<int>(logical));
    }
}

TEST(Machine, CoreCountIsTheSameFromEveryThread)
{
    const int expected = GetProcessorCoreCount();
    std::atomic<int> mismatches{0};
    std::vector<std::jthread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            // Workers only bump an atomic counter, and the main thread does the checking once they
            // have finished.
            if (GetProcessorCoreCount() != expected) ++mismatches;
        });
    // Destroying a jthread joins it, so after this line every worker has finished and the counter
    // is final.
    threads.clear();
    EXPECT_EQ(mismatches.load(), 0);
}

// A processor topology folder in the layout of /sys/devices/system/cpu, built in a temporary
// folder.
class CountPhysicalCoresTest : public testing::Test
{
  protected:
    void SetUp() override
    {
        const auto* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test's name and the process id keep tests that run at the same time out of each
        // other's folders.
        folder_ =
            std::filesystem::temp_directory_path() /
            (std::string("mirvex_topology_") + info->name() + "_" + std::to_string(::getpid()));
        // Leftovers from an earlier run that had the same process id would otherwise be counted.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
    }
    // Runs after failed checks too, so no folder stays behind.
    void TearDown() override { std::filesystem::remove_all(folder_); }

    void Write(const std::filesystem::path& relative, const std::string& text) const
    {
        std::filesystem::create_directories((folder_ / relative).parent_path());
        // The temporary stream closes at the end of the statement, so the text is on disk before
        // the counting function reads it. An existing file is replaced, which lets a test rewrite
        // one file several times.
        std::ofstream(folder_ / relative) << text;
    }
    // Writes just the two id files; the test has to list the processor in "online" itself.
    void AddProcessor(int processor, const std::string& package, const std::string& core) const
    {
        const std::filesystem::path topology =
            std::filesystem::path("cpu" + std::to_string(processor)) / "topology";
        Write(topology / "physical_package_id", package + "\n");
        Write(topology / "core_id", core + "\n");
    }

    std::filesystem::path folder_;
};

TEST_F(CountPhysicalCoresTest, CountsCoresSharedByLogicalProcessorsOnce)
{
    Write("online", "0-3\n");
    AddProcessor(0, "0", "0");
    AddProcessor(1, "0", "1");
    AddProcessor(2, "0", "0");
    AddProcessor(3, "0", "1");
    // Four processors yield the pairs 0/0, 0/1, 0/0 and 0/1 of package and core, so two distinct
    // cores remain.
    EXPECT_EQ(CountPhysicalCores(folder_), 2);
}

TEST_F(CountPhysicalCoresTest, TellsPackagesApart)
{
    Write("online", "0-1");
    AddProcessor(0, "0", "0");
    AddProcessor(1, "1", "0");
    // Both processors have core number 0, but in different packages, so the core number alone
    // would give 1.
    EXPECT_EQ(CountPhysicalCores(folder_), 2);
}

TEST_F(CountPhysicalCoresTest, LooksOnlyAtOnlineProcessors)
{
    // Processor 1 is missing from the list and has no folder, so reading it would fail the count.
    Write("online", "0,2-3\n");
    AddProcessor(0, "0", "0");
    AddProcessor(2, "-1", "1");  // some systems do not number their packages
    AddProcessor(3, "-1", "2");
    EXPECT_EQ(CountPhysicalCores(folder_), 3);
}

TEST_F(CountPhysicalCoresTest, UnreadableDescriptionsCountNothing)
{
    EXPECT_EQ(CountPhysicalCores(folder_), 0);  // no "online" file
    EXPECT_EQ(CountPhysicalCores(folder_ / "missing"), 0);

    // Processor 0 stays readable throughout the loop, so the zeros come from the list's text or
    // from processors it names that have no folder. The range 0-99999 includes processor 0 and
    // still counts nothing: there is no partial result.
    AddProcessor(0, "0", "0");
    for (const char* online :
         {"", "abc", "3-1", "0-", "-1", "0;1", "0-4000000000", "0-99999", "1-2"}) {
        SCOPED_TRACE(online);
        Write("online", online);
        EXPECT_EQ(CountPhysicalCores(folder_), 0);
    }

    Write("online", "0");
    Write("cpu0/topology/core_id", "x\n");
    EXPECT_EQ(CountPhysicalCores(folder_), 0);
    // A number this long fits no integer type and must be refused like the letter above.
    Write("cpu0/topology/core_id", std::string(100000, '7'));
    EXPECT_EQ(CountPhysicalCores(folder_), 0);
    Write("cpu0/topology/core_id", "0\n");
    // With the core number restored the same folder counts 1, which shows that the bad text caused
    // the zeros before it.
    EXPECT_EQ(CountPhysicalCores(folder_), 1);
}

}  // namespace
