/*
 * Checks that a tolerance comes out in the asked unit, at 25.4 mm to the inch, whichever unit the
 * machine setting uses. Each table row is written into the test services and then read back
 * through GetLibraryServices, so the scoped services must exist before the question is asked. An
 * unknown kind has a case of its own, because its outcome depends on whether assertions are
 * compiled in.
 */
#include "core/applicationservices.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

constexpr ELengthUnit kIn = ELengthUnit::Inches;
constexpr ELengthUnit kMm = ELengthUnit::Millimetres;

// A code no enumerator names, as only a cast can make one.
template <class E = ELengthUnit>
constexpr E Unknown(int number)
{
    return static_cast<E>(number);
}

struct CToleranceCase
{
    const char* name;
    EToleranceKind kind;
    ELengthUnit units;
    // Measured in machineUnits, while expected is measured in units.
    double machineApproximation;
    ELengthUnit machineUnits;
    double expected;
};

class Tolerance : public testing::TestWithParam<CToleranceCase>
{};

// Coarse is 0.05 inch, or 0.05 * 25.4 = 1.27 mm. The minimum applies in the machine's own unit:
// -1.0 mm becomes 0.0001 mm, with no conversion from inches.
const CToleranceCase kToleranceCases[] = {
    {"CoarseInches", EToleranceKind::Coarse, kIn, 0.001, kIn, 0.05},
    {"CoarseMillimeters", EToleranceKind::Coarse, kMm, 0.001, kIn, 1.27},
    {"FineInches", EToleranceKind::Fine, kIn, 0.001, kIn, 0.01},
    {"FineMillimeters", EToleranceKind::Fine, kMm, 0.001, kIn, 0.254},
    {"MachineInchesInInches", EToleranceKind::Machine, kIn, 0.002, kIn, 0.002},
    {"MachineInchesInMillimeters", EToleranceKind::Machine, kMm, 0.002, kIn, 0.0508},
    {"MachineMillimetersInInches", EToleranceKind::Machine, kIn, 0.0254, kMm, 0.001},
    {"MachineMillimetersInMillimeters", EToleranceKind::Machine, kMm, 0.02, kMm, 0.02},
    // The machine does not change the fixed kinds.
    {"CoarseIgnoresTheMachine", EToleranceKind::Coarse, kMm, 0.3, kMm, 1.27},
    // A damaged machine setting: below the machine's minimum 0.0001 counts as the minimum, a
    // non-finite one as the machine's default 0.01, an unknown unit as inches.
    {"MachineZero", EToleranceKind::Machine, kIn, 0.0, kIn, 0.0001},
    {"MachineNegative", EToleranceKind::Machine, kMm, -1.0, kMm, 0.0001},
    {"MachineTiny", EToleranceKind::Machine, kIn, 1e-300, kIn, 0.0001},
    {"MachineNotANumber", EToleranceKind::Machine, kIn, std::numeric_limits<double>::quiet_NaN(),
     kIn, 0.01},
    {"MachineInfinite", EToleranceKind::Machine, kMm, std::numeric_limits<double>::infinity(), kMm,
     0.01},
    {"MachineUnknownUnit", EToleranceKind::Machine, kMm, 0.001, Unknown(7), 0.0254},
};

TEST_P(Tolerance, ConvertsTheKindsValueToTheAskedUnit)
{
    const CToleranceCase& c = GetParam();
    const CScopedTestServices services;
    services->curveApproximation = c.machineApproximation;
    services->curveApproximationUnits = c.machineUnits;
    // The comparison allows a few units in the last place, which absorbs the rounding of the
    // conversion.
    EXPECT_DOUBLE_EQ(GetLibraryServices().GetTolerance(c.kind, c.units), c.expected);
}

// The name becomes part of the test's name, so it must be unique in the table and made of letters,
// digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, Tolerance, testing::ValuesIn(kToleranceCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

// With NDEBUG the coarse value is returned in the asked unit; otherwise an assertion ends the
// child process that EXPECT_DEATH starts.
TEST(ToleranceDeathTest, UnknownKindGivesTheCoarseValue)
{
#ifdef NDEBUG
    EXPECT_DOUBLE_EQ(GetLibraryServices().GetTolerance(Unknown<EToleranceKind>(3), kMm), 1.27);
    EXPECT_DOUBLE_EQ(GetLibraryServices().GetTolerance(Unknown<EToleranceKind>(-1), kIn), 0.05);
#else
    EXPECT_DEATH((void)GetLibraryServices().GetTolerance(Unknown<EToleranceKind>(3), kMm),
                 "unknown tolerance kind");
#endif
}

}  // namespace
