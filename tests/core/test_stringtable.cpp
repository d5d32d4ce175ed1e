#include "core/stringtable.h"

#include <gtest/gtest.h>

TEST(StringTable, LooksUpTextsByNumber)
{
    EXPECT_TRUE(IsStringTableOrdered());
    EXPECT_EQ(GetResourceString(622), "Missing tag");
    EXPECT_EQ(GetResourceString(993), "OK");
    EXPECT_EQ(GetResourceString(998), "&Close");
    EXPECT_EQ(GetResourceString(1), "");
    EXPECT_EQ(GetResourceString(999999), "");
}
