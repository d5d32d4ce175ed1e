#include "core/applicationservices.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

struct CToleranceCase
{
    const char* name;
    int kind;
    int units;
    double machineApproximation;
    int machineUnits;
    double expected;
};

class Tolerance : public testing::TestWithParam<CToleranceCase>
{};

const CToleranceCase kToleranceCases[] = {
    {"CoarseInches", 0, 0, 0.001, 0, 0.05},
    {"CoarseMillimeters", 0, 1, 0.001, 0, 1.27},
    {"FineInches", 1, 0, 0.001, 0, 0.01},
    {"FineMillimeters", 1, 1, 0.001, 0, 0.254},
    {"MachineInchesInInches", 2, 0, 0.002, 0, 0.002},
    {"MachineInchesInMillimeters", 2, 1, 0.002, 0, 0.0508},
    {"MachineMillimetersInInches", 2, 0, 0.0254, 1, 0.001},
    {"MachineMillimetersInMillimeters", 2, 1, 0.02, 1, 0.02},
    // The machine does not change the fixed kinds.
    {"CoarseIgnoresTheMachine", 0, 1, 0.3, 1, 1.27},
    // A damaged machine setting: below the machine's minimum 0.0001 counts as the minimum, a
    // non-finite one as the machine's default 0.01, an unknown unit as inches.
    {"MachineZero", 2, 0, 0.0, 0, 0.0001},
    {"MachineNegative", 2, 1, -1.0, 1, 0.0001},
    {"MachineTiny", 2, 0, 1e-300, 0, 0.0001},
    {"MachineNotANumber", 2, 0, std::numeric_limits<double>::quiet_NaN(), 0, 0.01},
    {"MachineInfinite", 2, 1, std::numeric_limits<double>::infinity(), 1, 0.01},
    {"MachineUnknownUnit", 2, 1, 0.001, 7, 0.0254},
};

TEST_P(Tolerance, ConvertsTheKindsValueToTheAskedUnit)
{
    const CToleranceCase& c = GetParam();
    const CScopedTestServices services;
    services->curveApproximation = c.machineApproximation;
    services->curveApproximationUnits = c.machineUnits;
    EXPECT_DOUBLE_EQ(GetApplicationServices().GetTolerance(c.kind, c.units), c.expected);
}

INSTANTIATE_TEST_SUITE_P(Kinds, Tolerance, testing::ValuesIn(kToleranceCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ToleranceDeathTest, UnknownKindGivesTheCoarseValue)
{
#ifdef NDEBUG
    EXPECT_DOUBLE_EQ(GetApplicationServices().GetTolerance(3, 1), 1.27);
    EXPECT_DOUBLE_EQ(GetApplicationServices().GetTolerance(-1, 0), 0.05);
#else
    EXPECT_DEATH((void)GetApplicationServices().GetTolerance(3, 1), "unknown tolerance kind");
#endif
}

}  // namespace
