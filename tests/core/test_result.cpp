/*
 * Pins how a result state and its lists of error and warning texts behave when they are assigned,
 * combined and merged. Most cases are tables: a row holds the inputs and the expected outcome, and
 * SCOPED_TRACE names the row when a check fails. MakeResult builds a result with chosen state,
 * lists and title, and ExpectResult compares all four at once, so that a case also notices a part
 * that should have stayed as it was. The operators on plain states come first, then the trimming
 * of the lists, the merging of two results with messages, and arrays of results.
 */
#include "core/result.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using CTexts = std::vector<std::string>;

// Held as plain ints so that a table row can mix the named states with numbers such as Other.
constexpr int E = CResult::Error;
constexpr int O = CResult::OK;
constexpr int W = CResult::Warning;
constexpr int Other = 7;  // a state value the program never uses: neither error nor warning

// AddError and AddWarning raise the state themselves, so the wanted state has to be written after
// the texts. The qualified call of CResult::operator= switches off virtual dispatch; the override
// for results with messages would trim the lists just filled. A repeated text would be listed
// once, so the lists passed in should hold no duplicates.
CResultWMessages MakeResult(int state, const CTexts& errors, const CTexts& warnings,
                            const std::string& title = {})
{
    CResultWMessages result;
    for (const std::string& text : errors)
        result.AddError(text);
    for (const std::string& text : warnings)
        result.AddWarning(text);
    result.SetTitle(title);
    // Set the state last and without trimming, as a merge can leave it.
    static_cast<CResult&>(result).CResult::operator=(state);
    return result;
}

// The checks are EXPECT and not ASSERT, so one run reports each part that differs. A failure is
// reported at a line in here, which is why the loops set a trace before calling it.
void ExpectResult(const CResultWMessages& result, int state, const CTexts& errors,
                  const CTexts& warnings, const std::string& title)
{
    EXPECT_EQ(result.GetState(), state);
    EXPECT_EQ(result.GetErrors(), errors);
    EXPECT_EQ(result.GetWarnings(), warnings);
    EXPECT_EQ(result.GetTitle(), title);
}

}  // namespace

// The combination rule on every pair of the three states and an unused value: the worse of
// error, warning, OK wins; any other value leaves the state as it was.
TEST(Result, CombinationTable)
{
    struct CCase
    {
        int state;
        int other;
        // The state after other has been combined into state. The order counts for the unused
        // value: {Other, O, Other} and {O, Other, O} both keep the left side.
        int combined;
    };
    // All 16 ordered pairs of the four values. OK does not replace the unused value, but warning
    // and error do.
    const CCase cases[] = {
        {O, O, O},     {O, W, W},         {O, E, E},     {W, O, W},
        {W, W, W},     {W, E, E},         {E, O, E},     {E, W, E},
        {E, E, E},     {Other, O, Other}, {O, Other, O}, {Other, W, W},
        {W, Other, W}, {Other, E, E},     {E, Other, E}, {Other, Other, Other},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " & " << c.other);
        // Each form of &= changes its left side, so each gets a fresh object.
        CResult byInt(c.state);
        byInt &= c.other;
        EXPECT_EQ(byInt.GetState(), c.combined);

        CResult byResult(c.state);
        byResult &= CResult(c.other);
        EXPECT_EQ(byResult.GetState(), c.combined);

        const CResult original(c.state);
        EXPECT_EQ((original & c.other).GetState(), c.combined);
        EXPECT_EQ((original & CResult(c.other)).GetState(), c.combined);
        EXPECT_EQ(original.GetState(), c.state) << "operator& changes its operand";
        // && gives a bool that is false just when the combination is an error: a warning with OK
        // gives true, an error with OK false.
        EXPECT_EQ(original && c.other, c.combined != E);
        EXPECT_EQ(original && CResult(c.other), c.combined != E);

        CResultWMessages withMessages(c.state);
        withMessages &= c.other;
        EXPECT_EQ(withMessages.GetState(), c.combined);
    }
}

// A flag combines as a state would: true as OK, false as error. So true leaves the unused value 7
// alone, while false turns it into an error.
TEST(Result, BooleanFlags)
{
    struct CCase
    {
        int state;
        bool flag;
        int combined;
        // False only when both sides failed: {E, true} still gives true, and {E, false} is the one
        // row with false.
        bool either;  // operator||
    };
    const CCase cases[] = {
        {O, true, O, true},         {O, false, E, true},     {W, true, W, true},
        {W, false, E, true},        {E, true, E, true},      {E, false, E, false},
        {Other, true, Other, true}, {Other, false, E, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.state << " & " << c.flag);
        CResult result(c.state);
        result &= c.flag;
        EXPECT_EQ(result.GetState(), c.combined);
        EXPECT_EQ((CResult(c.state) & c.flag).GetState(), c.combined);
        EXPECT_EQ(CResult(c.state) && c.flag, c.combined != E);
        // With the flag on the left, the expected value is worked out from the two inputs instead
        // of from combined; both ways agree on these rows.
        EXPECT_EQ(c.flag && CResult(c.state), c.flag && c.state != E);
        EXPECT_EQ(CResult(c.state) || c.flag, c.either);
    }
    EXPECT_EQ(CResult(true).GetState(), O);
    EXPECT_EQ(CResult(false).GetState(), E);
    // Assignment replaces the state and does not combine: after false has made it an error, true
    // brings it back to OK, where &= true would have left the error.
    CResult assigned(W);
    assigned = false;
    EXPECT_TRUE(assigned.Failed());
    assigned = true;
    EXPECT_TRUE(assigned == O);
}

// Success is the absence of the error state, not membership in a list of good states, so the
// unused values 7 and -1 succeed too.
TEST(Result, SucceededMeansAnyStateButError)
{
    for (const int state : {E, O, W, Other, -1}) {
        SCOPED_TRACE(state);
        const CResult result(state);
        EXPECT_EQ(result.Succeeded(), state != E);
        EXPECT_EQ(result.Failed(), state == E);
        EXPECT_TRUE(result == state);
        EXPECT_FALSE(result != state);
        EXPECT_TRUE(result == CResult(state));
    }
    EXPECT_TRUE(CResult() == O);
    EXPECT_TRUE(CResultWMessages(W) != CResult(O));
}

TEST(Result, DefaultIsOkWithoutMessages)
{
    const CResultWMessages result;
    ExpectResult(result, O, {}, {}, "");
    EXPECT_FALSE(result.HasMessages());
}

// Adding a text raises the state where needed: the warnings added after e1 leave it at error. A
// text already in its list is skipped and the order of first addition is kept, so w1, w2, w1 gives
// {w1, w2}.
TEST(Result, AddingMessages)
{
    CResultWMessages result;
    result.AddWarning("w1");
    ExpectResult(result, W, {}, {"w1"}, "");

    result.AddError("e1");
    result.AddError("e1");
    result.AddWarning("w2");
    result.AddWarning("w1");
    ExpectResult(result, E, {"e1"}, {"w1", "w2"}, "");
    EXPECT_TRUE(result.HasMessages());

    // Texts differing only in case are different messages.
    result.AddError("E1");
    EXPECT_EQ(result.GetErrors(), (CTexts{"e1", "E1"}));

    CResultWMessages titled;
    titled.SetTitle("Title");
    EXPECT_FALSE(titled.HasMessages()) << "the title is no message";
}

// The unsigned argument stands for a string number whose text is looked up. The same text lands in
// both lists, because duplicates are sought within one list and not across the two.
TEST(Result, MessagesFromTheStringTable)
{
    CResultWMessages result;
    result.AddError(622U);
    result.AddWarning(622U);
    result.SetTitle(622U);
    ExpectResult(result, E, {"Missing tag"}, {"Missing tag"}, "Missing tag");
}

// An empty text or a string number without a text is a programming error: asserted in checking
// builds (the death happens in a child process), otherwise nothing is listed and the state still
// changes.
TEST(Result, EmptyMessageTexts)
{
#ifdef NDEBUG
    // With NDEBUG, EXPECT_DEBUG_DEATH runs its statement in this process, so its effect on the
    // object can be checked. Without it the statement runs in a child process and the object here
    // stays as it was, so the checks after it must be skipped.
    constexpr bool kReleaseBuild = true;
#else
    constexpr bool kReleaseBuild = false;
#endif
    CResultWMessages error;
    error.AddError("kept");
    EXPECT_DEBUG_DEATH(error.AddError(""), "text");
    if (kReleaseBuild) ExpectResult(error, E, {"kept"}, {}, "");

    CResultWMessages unknown;
    EXPECT_DEBUG_DEATH(unknown.AddError(999999U), "string number");
    if (kReleaseBuild) ExpectResult(unknown, E, {}, {}, "");

    CResultWMessages warning;
    EXPECT_DEBUG_DEATH(warning.AddWarning(""), "text");
    if (kReleaseBuild) ExpectResult(warning, W, {}, {}, "");
}

// Assigning or combining a plain state trims the lists to what the state may hold; the title
// always stays.
TEST(Result, PlainStatesTrimMessages)
{
    struct CCase
    {
        const char* name;
        // Applied to an error that holds the texts e and w and the title T. The lambdas capture
        // nothing, which lets them convert to a plain function pointer.
        void (*apply)(CResultWMessages&);
        int state;
        CTexts errors;
        CTexts warnings;
    };
    // OK may hold neither list, a warning only warnings, an error both. Assigning W to the
    // starting error therefore drops e and keeps w, while &= OK leaves the error and with it both
    // lists.
    const CCase cases[] = {
        {"= OK", [](CResultWMessages& r) { r = O; }, O, {}, {}},
        {"= warning", [](CResultWMessages& r) { r = W; }, W, {}, {"w"}},
        {"= error", [](CResultWMessages& r) { r = E; }, E, {"e"}, {"w"}},
        {"= true", [](CResultWMessages& r) { r = true; }, O, {}, {}},
        {"= false", [](CResultWMessages& r) { r = false; }, E, {"e"}, {"w"}},
        {"= CResult(W)", [](CResultWMessages& r) { r = CResult(W); }, W, {}, {"w"}},
        {"&= true", [](CResultWMessages& r) { r &= true; }, E, {"e"}, {"w"}},
        {"&= OK", [](CResultWMessages& r) { r &= O; }, E, {"e"}, {"w"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CResultWMessages result = MakeResult(E, {"e"}, {"w"}, "T");
        c.apply(result);
        ExpectResult(result, c.state, c.errors, c.warnings, "T");
    }

    // From a warning holding warnings: false gives error and keeps them, true keeps everything.
    CResultWMessages warning = MakeResult(W, {}, {"w"}, "T");
    warning &= true;
    ExpectResult(warning, W, {}, {"w"}, "T");
    warning &= false;
    ExpectResult(warning, E, {}, {"w"}, "T");
}

// The operators are virtual: a result with messages reached through its base still trims.
TEST(Result, TrimsThroughTheBaseClass)
{
    CResultWMessages result = MakeResult(E, {"e"}, {"w"}, "T");
    CResult& base = result;
    base = W;
    ExpectResult(result, W, {}, {"w"}, "T");
    // OK combined into a warning leaves the warning, so nothing is trimmed here; the assignment of
    // true below lowers the state to OK and empties the list.
    base &= CResult(O);
    ExpectResult(result, W, {}, {"w"}, "T");
    base = true;
    ExpectResult(result, O, {}, {}, "T");

    CResultWMessages other = MakeResult(E, {"e"}, {}, "");
    CResult& otherBase = other;
    otherBase = static_cast<const CResult&>(otherBase);  // self-assignment changes nothing
    ExpectResult(other, E, {"e"}, {}, "");
}

// A merge takes the worse state and appends the texts the left side lacks. A left side without a
// title takes the right one's, and an empty title on the right does not erase the left one's.
TEST(Result, MergeTable)
{
    struct CCase
    {
        const char* name;
        CResultWMessages into;
        CResultWMessages from;
        int state;
        CTexts errors;
        CTexts warnings;
        std::string title;
    };
    // In the row on duplicates, {a, b} merged with {c, a} appends c and skips a, giving {a, b, c};
    // {x} with {y, x} gives {x, y}. An error state without texts is carried over as well.
    const CCase cases[] = {
        {"OK without title into titled error",
         MakeResult(E, {"e"}, {}, "T"),
         CResultWMessages(),
         E,
         {"e"},
         {},
         "T"},
        {"warning with title into OK",
         CResultWMessages(),
         MakeResult(W, {}, {"w"}, "T2"),
         W,
         {},
         {"w"},
         "T2"},
        {"error into warning keeps warnings",
         MakeResult(W, {}, {"w"}, "T"),
         MakeResult(E, {"e"}, {}, ""),
         E,
         {"e"},
         {"w"},
         "T"},
        {"duplicates skipped, order kept",
         MakeResult(E, {"a", "b"}, {"x"}, ""),
         MakeResult(E, {"c", "a"}, {"y", "x"}, ""),
         E,
         {"a", "b", "c"},
         {"x", "y"},
         ""},
        {"plain error state without texts", CResultWMessages(), CResultWMessages(E), E, {}, {}, ""},
        {"warning texts into error",
         MakeResult(E, {"e"}, {}, ""),
         MakeResult(W, {}, {"w"}, ""),
         E,
         {"e"},
         {"w"},
         ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        // Merged in a copy, because the check of operator& below needs the row's own value
        // unmerged.
        CResultWMessages merged = c.into;
        merged &= c.from;
        ExpectResult(merged, c.state, c.errors, c.warnings, c.title);

        // operator& merges into a copy and leaves the operand.
        const CResultWMessages copy = c.into & c.from;
        ExpectResult(copy, c.state, c.errors, c.warnings, c.title);
    }

    // Merging the same sub-result again and again lists its messages once.
    CResultWMessages total;
    const CResultWMessages part = MakeResult(E, {"e"}, {"w"}, "");
    for (int i = 0; i < 3; ++i)
        total &= part;
    ExpectResult(total, E, {"e"}, {"w"}, "");
    // Source and target are one object here. Each text is already listed, so the merge must add
    // nothing.
    total &= total;
    ExpectResult(total, E, {"e"}, {"w"}, "");
}

TEST(Result, CopyResetAndPlainCopies)
{
    const CResultWMessages source = MakeResult(E, {"e"}, {"w"}, "T");
    CResultWMessages copy(source);
    ExpectResult(copy, E, {"e"}, {"w"}, "T");
    CResultWMessages assigned;
    assigned = source;
    ExpectResult(assigned, E, {"e"}, {"w"}, "T");
    CResultWMessages moved(std::move(copy));
    ExpectResult(moved, E, {"e"}, {"w"}, "T");

    // Reset clears the title too, unlike assigning OK, which empties the lists but keeps the
    // title.
    moved.Reset();
    ExpectResult(moved, O, {}, {}, "");

    // operator& of a result with messages against a plain state combines a copy.
    ExpectResult(source & W, E, {"e"}, {"w"}, "T");
    ExpectResult(MakeResult(W, {}, {"w"}, "T") & CResult(O), W, {}, {"w"}, "T");
    // A false flag turns the warning into an error without adding an error text, and the warnings
    // stay.
    ExpectResult(MakeResult(W, {}, {"w"}, "T") & false, E, {}, {"w"}, "T");
    const CResultWMessages warning = MakeResult(W, {}, {"w"}, "T");
    ExpectResult(warning & O, W, {}, {"w"}, "T");
    ExpectResult(warning, W, {}, {"w"}, "T");
}

// An empty array acts like a single OK result: it equals OK and differs from warning and error.
// This departs from the usual logic, in which a claim about all elements of nothing is true.
TEST(Result, ArrayOfResults)
{
    const CAResultWMessages empty;
    EXPECT_TRUE(empty.AllSucceeded());
    EXPECT_TRUE(empty.AllEqual(O));
    EXPECT_FALSE(empty.AllEqual(W));
    EXPECT_FALSE(empty.AllEqual(E));
    EXPECT_TRUE(empty.NotAllEqual(W));
    EXPECT_FALSE(empty.HasMessages());
    EXPECT_TRUE(CResult(O) == empty);
    EXPECT_TRUE(CResult(W) != empty);

    struct CCase
    {
        const char* name;
        CAResultWMessages results;
        bool allSucceeded;
        bool allWarning;
        bool hasMessages;
    };
    // A state alone is no message, so a warning beside an OK, both without texts, has none; one
    // element with a text is enough for the whole array.
    const CCase cases[] = {
        {"two warnings", {MakeResult(W, {}, {"w"}), CResultWMessages(W)}, true, true, true},
        {"warning and OK", {CResultWMessages(W), CResultWMessages(O)}, true, false, false},
        {"one error", {CResultWMessages(O), CResultWMessages(E)}, false, false, false},
        {"error with text", {MakeResult(E, {"e"}, {})}, false, false, true},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.results.AllSucceeded(), c.allSucceeded);
        EXPECT_EQ(c.results.AllEqual(W), c.allWarning);
        // NotAllEqual is the negation of AllEqual, not a claim that no element matches: a warning
        // beside an OK gives true for W. The operators == and != follow the same two meanings.
        EXPECT_EQ(c.results.NotAllEqual(W), !c.allWarning);
        EXPECT_EQ(c.results == CResult(W), c.allWarning);
        EXPECT_EQ(CResult(W) == c.results, c.allWarning);
        EXPECT_EQ(c.results != CResult(W), !c.allWarning);
        EXPECT_EQ(c.results.HasMessages(), c.hasMessages);
    }
}
