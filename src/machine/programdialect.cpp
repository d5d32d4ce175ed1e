// The table of program dialects.
#include "machine/programdialect.h"

#include "core/programmingerror.h"

#include <array>
#include <vector>

namespace {

// String-table numbers.
constexpr unsigned kGCodeName = 546;
constexpr unsigned kGCodeMinutesWarning = 547;
constexpr unsigned kShopBotName = 861;
constexpr unsigned kShopBotSecondsWarning = 862;
constexpr unsigned kGCodeFiles = 1104;
constexpr unsigned kShopBotFiles = 1105;
constexpr unsigned kShopBotNoToolChange = 1435;

// One row per dialect, in the order of their numbers.
constexpr std::array kDialects = {
    CProgramDialect{EProgramDialect::GCode, kGCodeName, kGCodeFiles, "nc", false,
                    kGCodeMinutesWarning, true, 0},
    // ShopBot programs have no tool-change command here: they stop for the operator instead.
    CProgramDialect{EProgramDialect::ShopBot, kShopBotName, kShopBotFiles, "sbp", true,
                    kShopBotSecondsWarning, false, kShopBotNoToolChange},
};

static_assert(HasRowPerFileCode(kDialects, &CProgramDialect::dialect),
              "one row for each dialect, in the order of their numbers");

}  // namespace

ERateUnit CProgramDialect::GetRateUnit(ELengthUnit units) const
{
    std::vector<CUnits::CRateDescription> descriptions;
    CUnits::GetRateDescriptions(descriptions);
    const bool metric = units == ELengthUnit::Millimetres;
    for (const auto& description : descriptions)
        if (CUnits::IsMetricRate(description.id) == metric &&
            CUnits::IsPerSecondRate(description.id) == perSecondRates)
            return description.id;
    return ERateUnit::InchesPerMinute;
}

std::span<const CProgramDialect> CProgramDialect::Dialects()
{
    return kDialects;
}

const CProgramDialect& CProgramDialect::Of(EProgramDialect dialect)
{
    // Carrying on with another dialect would write a program the machine misreads.
    Require(IsKnownFileCode(dialect), "a program dialect without a description");
    return kDialects[FileCodeIndex(dialect)];
}
