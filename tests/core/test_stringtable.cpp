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

TEST(StringTable, PutsArgumentsInPlaceOfTheirNumberedPlaceholders)
{
    EXPECT_EQ(GetResourceStringWithArguments(2034, {"Width of the part", "-12", "0.1"}),
              "Width of the part: -12 read, 0.1 used");
    // In one pass: an argument that looks like a later placeholder is taken as it stands.
    EXPECT_EQ(GetResourceStringWithArguments(1299, {"%2", "7"}),
              "The drawing could not be read: the operator \"%2\" at line 7 is not supported.");
    // A placeholder without its argument stays.
    EXPECT_EQ(GetResourceStringWithArguments(2000, {"1", "2"}), "Red 1, Green 2, Blue %3");
    EXPECT_EQ(GetResourceStringWithArguments(1, {"ignored"}), "");
}
