/*
 * Checks that appending to a CArrayEx adds the source's elements from a start index onward,
 * returns the target's old size and leaves the source unchanged. A table of cases drives one
 * parameterised test; separate tests cover refused arguments, derived arrays and emptiness.
 * Contents are compared through std::vector references, so the checks see plain vector contents.
 */
#include "core/arrayex.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

struct CAppendCase
{
    // Becomes part of the generated test's name, so it must be unique in the table and hold only
    // characters GoogleTest accepts there.
    const char* name;
    std::vector<int> target;
    std::vector<int> source;
    // May equal or exceed the source's size; nothing is appended then.
    int start;
    std::vector<int> expected;
};

class ArrayExAppend : public testing::TestWithParam<CAppendCase>
{};

const CAppendCase kAppendCases[] = {
    {"EmptySource", {1, 2}, {}, 0, {1, 2}},
    {"WholeSourceIntoEmpty", {}, {4, 5, 6}, 0, {4, 5, 6}},
    {"WholeSource", {1}, {4, 5, 6}, 0, {1, 4, 5, 6}},
    {"Tail", {1, 2}, {4, 5, 6}, 1, {1, 2, 5, 6}},
    {"LastElement", {1}, {4, 5, 6}, 2, {1, 6}},
    {"StartAtSourceEnd", {1, 2}, {4, 5, 6}, 3, {1, 2}},
    {"StartPastSourceEnd", {1, 2}, {4, 5, 6}, 40, {1, 2}},
};

TEST_P(ArrayExAppend, AppendsTheTailAndReturnsTheOldSize)
{
    const CAppendCase& c = GetParam();
    CArrayEx<int> target(c.target.begin(), c.target.end());
    CArrayEx<int> source(c.source.begin(), c.source.end());
    // The old size is also the index of the first appended element: for "Tail", 2, where the 5
    // lands.
    EXPECT_EQ(target.Append(source, c.start), static_cast<int>(c.target.size()));
    EXPECT_EQ(static_cast<const std::vector<int>&>(target), c.expected);
    EXPECT_EQ(static_cast<const std::vector<int>&>(source), c.source);
}

INSTANTIATE_TEST_SUITE_P(Cases, ArrayExAppend, testing::ValuesIn(kAppendCases),
                         [](const auto& testInfo) { return std::string(testInfo.param.name); });

TEST(ArrayEx, RefusesToAppendItselfAndChangesNothing)
{
    CArrayEx<int> array{1, 2, 3};
    EXPECT_THROW(array.Append(array, 0), std::invalid_argument);
    EXPECT_THROW(array.Append(array, 2), std::invalid_argument);
    // The same object under its base type: the refusal must hold for this overload too.
    const std::vector<int>& asVector = array;
    EXPECT_THROW(array.Append(asVector, 1), std::invalid_argument);
    EXPECT_EQ(asVector, (std::vector<int>{1, 2, 3}));
}

TEST(ArrayEx, RefusesANegativeStartAndChangesNothing)
{
    // Unlike a start past the end, a negative one throws.
    CArrayEx<int> array{1};
    const CArrayEx<int> source{7, 8};
    EXPECT_THROW(array.Append(source, -1), std::invalid_argument);
    EXPECT_EQ(static_cast<const std::vector<int>&>(array), (std::vector<int>{1}));
}

// Arrays of the program's own element types derive from CArrayEx, and append each other.
struct CLabelArray : CArrayEx<std::string>
{
    using CArrayEx<std::string>::CArrayEx;
};

TEST(ArrayEx, AppendsDerivedArraysAndPlainVectorsInOrder)
{
    CLabelArray labels{"a"};
    const CLabelArray more{"skip", "b", "c"};
    EXPECT_EQ(labels.Append(more, 1), 1);
    // The array holds a, b and c by now, hence 3.
    EXPECT_EQ(labels.Append(std::vector<std::string>{"d"}, 0), 3);
    EXPECT_EQ(static_cast<const std::vector<std::string>&>(labels),
              (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(labels.Append(more), 4);  // from the start when no index is given
    EXPECT_EQ(labels.size(), 7u);
}

TEST(ArrayEx, TellsWhetherItIsEmpty)
{
    CArrayEx<int> array;
    EXPECT_TRUE(array.IsEmpty());
    // A zero value still counts as an element.
    array.push_back(0);
    EXPECT_FALSE(array.IsEmpty());
    array.clear();
    EXPECT_TRUE(array.IsEmpty());
}

}  // namespace
