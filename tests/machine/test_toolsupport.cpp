#include "core/utilities.h"
#include "machine/toolsupport.h"
#include "support/commalocale.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <string>

namespace {

// The customary decimals while they read back as the value (files stay as they were), else the
// shortest text that does; never the 17-digit noise of "33.332999999999998".
TEST(ToolNumberText, FixedDecimalsOrTheShortestExactText)
{
    struct CCase
    {
        double value;
        int decimals;
        std::string text;
    };
    const CCase cases[] = {
        {0.125, 4, "0.1250"},
        {0.0625, 4, "0.0625"},
        {0.0625, 3, "0.0625"},  // "0.062" would change it
        {0.12345, 4, "0.12345"},
        {33.33, 2, "33.33"},
        {33.333, 2, "33.333"},
        {2.5, 1, "2.5"},
        {60.0, 2, "60.00"},
        {1e-7, 4, "1e-007"},
        {-0.0004, 3, "-0.0004"},
        {-0.0, 4, "-0.0000"},
        {1.0 / 3.0, 4, "0.3333333333333333"},
        {0.1 + 0.2, 4, "0.30000000000000004"},
        // Fixed notation holds every double of this size exactly, as it always has.
        {1e300, 4, FormatDouble(4, 1e300)},
    };
    const auto check = [&cases] {
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text.substr(0, 40));
            const std::string text = FormatToolDouble(c.value, c.decimals);
            EXPECT_EQ(text, c.text);
            double read = 12345.0;
            EXPECT_EQ(ParseXmlDouble(text, read), CXmlNumberStatus::Number);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(c.value));
        }
        EXPECT_EQ(FormatToolDouble(std::nan(""), 4), "");
        EXPECT_EQ(FormatToolDouble(-HUGE_VAL, 4), "");
    };
    check();
    const CCommaLocale comma;
    if (!comma.IsActive()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    SCOPED_TRACE("decimal comma locale");
    check();
}

}  // namespace
