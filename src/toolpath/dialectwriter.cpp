// The table of dialects and what every dialect's writer shares.
#include "toolpath/dialectwriter.h"

#include "toolpath/programtext.h"

#include <array>

// Each dialect's writer, defined in a file of its own.
std::unique_ptr<CDialectWriter> MakeGCodeWriter(CProgramDigits digits);
std::unique_ptr<CDialectWriter> MakeShopBotWriter(CProgramDigits digits);

namespace {

// One writer per dialect (machine/programdialect.h), in the order of their numbers.
struct CDialectRow
{
    EProgramDialect dialect;
    std::unique_ptr<CDialectWriter> (*make)(CProgramDigits digits);
};

constexpr std::array kWriters = {
    CDialectRow{EProgramDialect::GCode, &MakeGCodeWriter},
    CDialectRow{EProgramDialect::ShopBot, &MakeShopBotWriter},
};

static_assert(HasRowPerFileCode(kWriters, &CDialectRow::dialect),
              "one writer for each dialect, in the order of their numbers");

}  // namespace

std::unique_ptr<CDialectWriter> CDialectWriter::Make(EProgramDialect dialect, CProgramDigits digits)
{
    // The description stops the program for a dialect no table knows; every known dialect has
    // its writer.
    const CProgramDialect& described = CProgramDialect::Of(dialect);
    return kWriters[FileCodeIndex(described.dialect)].make(digits);
}

void CDialectWriter::AppendPosition(std::string& line, double value) const
{
    AppendFixed(line, value, m_digits.position);
}

void CDialectWriter::AppendSpeed(std::string& line, double value) const
{
    AppendFixed(line, value, m_digits.speed);
}
