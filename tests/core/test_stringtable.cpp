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

TEST(StringTable, PutsAnArgumentInPlaceOfTheFirstPlaceholder)
{
    // The argument is taken as it stands, even when it looks like a placeholder itself.
    EXPECT_EQ(GetResourceStringWith(542, "%s 100%"),
              "Font %s 100% was not found on your computer.");
    EXPECT_EQ(GetResourceStringWith(993, "ignored"), "OK");
    EXPECT_EQ(GetResourceStringWith(1, "ignored"), "");
}
