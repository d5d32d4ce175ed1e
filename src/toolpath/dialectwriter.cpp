// The table of dialects and what every dialect's writer shares.
#include "toolpath/dialectwriter.h"

#include "toolpath/programtext.h"

#include <cassert>
#include <vector>

// Each dialect's writer, defined in a file of its own.
std::unique_ptr<CDialectWriter> MakeGCodeWriter(CProgramDigits digits);
std::unique_ptr<CDialectWriter> MakeShopBotWriter(CProgramDigits digits);

namespace {

// One row per dialect a program can be written in.
struct CDialectRow
{
    EProgramDialect dialect;
    std::unique_ptr<CDialectWriter> (*make)(CProgramDigits digits);
};

constexpr CDialectRow kDialects[] = {
    {EProgramDialect::GCode, &MakeGCodeWriter},
    {EProgramDialect::ShopBot, &MakeShopBotWriter},
};

}  // namespace

std::unique_ptr<CDialectWriter> CDialectWriter::Make(EProgramDialect dialect, CProgramDigits digits)
{
    for (const CDialectRow& row : kDialects)
        if (row.dialect == dialect) return row.make(digits);
    // The machine configuration and the job options hold only dialects of the table.
    assert(false && "a dialect without a writer");
    return kDialects[0].make(digits);
}

void CDialectWriter::AppendPosition(std::string& line, double value) const
{
    AppendFixed(line, value, m_digits.position);
}

void CDialectWriter::AppendSpeed(std::string& line, double value) const
{
    AppendFixed(line, value, m_digits.speed);
}

ERateUnit CDialectWriter::ChooseRateUnit(ELengthUnit units, bool perSecond)
{
    std::vector<CUnits::CRateDescription> descriptions;
    CUnits::GetRateDescriptions(descriptions);
    const bool metric = units == ELengthUnit::Millimetres;
    for (const auto& description : descriptions)
        if (CUnits::IsMetricRate(description.id) == metric &&
            CUnits::IsPerSecondRate(description.id) == perSecond)
            return description.id;
    return ERateUnit::InchesPerMinute;
}
