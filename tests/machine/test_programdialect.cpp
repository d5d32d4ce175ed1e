// The dialects describe themselves once: every dialect a machine file can name has its row, and
// the rate unit of its programs follows from whether it gives feeds per second. A dialect no row
// describes is a programming error that stops the program in every build.
#include "core/stringtable.h"
#include "machine/programdialect.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace {

TEST(ProgramDialect, EveryDialectNumberHasOneRowInItsOrder)
{
    int number = ToFileNumber(CFileCodeRange<EProgramDialect>::first);
    std::set<std::string> suffixes;
    for (const CProgramDialect& row : CProgramDialect::Dialects()) {
        SCOPED_TRACE(number);
        EXPECT_EQ(ToFileNumber(row.dialect), number++);
        EXPECT_EQ(&CProgramDialect::Of(row.dialect), &row);
        for (const unsigned text : {row.name, row.fileFilter, row.rateUnitWarning})
            EXPECT_FALSE(GetResourceString(text).empty()) << text;
        // The dialog's filter names the suffix its programs get.
        EXPECT_NE(GetResourceString(row.fileFilter).find("*." + std::string(row.suffix)),
                  std::string::npos);
        EXPECT_TRUE(suffixes.insert(std::string(row.suffix)).second);
        // A dialect that changes no tool says so in the program dialog.
        EXPECT_EQ(row.noToolChangeNote == 0, row.toolChange);
        if (row.noToolChangeNote != 0) {
            EXPECT_FALSE(GetResourceString(row.noToolChangeNote).empty());
        }
    }
    EXPECT_EQ(number, ToFileNumber(CFileCodeRange<EProgramDialect>::last) + 1);
}

TEST(ProgramDialect, RateUnitFollowsTheDialectAndTheProgramsLengthUnit)
{
    struct CCase
    {
        EProgramDialect dialect;
        ELengthUnit units;
        ERateUnit rate;
    };
    const CCase cases[] = {
        {EProgramDialect::GCode, ELengthUnit::Inches, ERateUnit::InchesPerMinute},
        {EProgramDialect::GCode, ELengthUnit::Millimetres, ERateUnit::MillimetresPerMinute},
        {EProgramDialect::ShopBot, ELengthUnit::Inches, ERateUnit::InchesPerSecond},
        {EProgramDialect::ShopBot, ELengthUnit::Millimetres, ERateUnit::MillimetresPerSecond},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(ToFileNumber(c.dialect) * 10 + ToFileNumber(c.units));
        EXPECT_EQ(CProgramDialect::Of(c.dialect).GetRateUnit(c.units), c.rate);
    }
}

TEST(ProgramDialectDeathTest, ADialectWithoutARowStops)
{
    for (const int number : {2, -1})
        EXPECT_DEATH((void)CProgramDialect::Of(static_cast<EProgramDialect>(number)),
                     "a program dialect without a description");
}

}  // namespace
