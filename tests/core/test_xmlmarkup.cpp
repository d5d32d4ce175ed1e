/*
 * Checks the XML helpers by exact expectation: number texts, the navigator's three positions
 * (parent, current element, current child), whole documents, and classes that write and read
 * themselves. Most tests feed a literal document or build one through CXmlMarkup, then compare the
 * resulting text, status, value or message. Positions carry over from one call to the next, so the
 * order of finds, resets, enters and leaves in a test is part of what it checks. Compact strips
 * layout where only structure matters, while GetDocument is compared directly where the bytes
 * matter. The class tests pass through CXmlClassReader, which gathers failures in a
 * CResultWMessages while the untouched fields keep their constructor values.
 */
#include "core/xmlmarkup.h"
#include "support/commalocale.h"

#include <gtest/gtest.h>
#include <pugixml.hpp>

#include <bit>
#include <cfloat>
#include <climits>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

using CTexts = std::vector<std::string>;

// The document's structure without layout: parsed again and printed without indentation.
std::string Compact(const std::string& text)
{
    pugi::xml_document document;
    // White space that is an element's whole content survives this parse, so a Blank element
    // holding three spaces stays distinct from an empty one, while indentation between elements is
    // dropped. The default options also leave out the declaration, comments and processing
    // instructions, so a comparison through Compact says nothing about those.
    if (!document.load_string(text.c_str(), pugi::parse_default | pugi::parse_ws_pcdata_single))
        return "<not parsed>";
    std::string compact;
    // pugixml hands its output to a writer in blocks, possibly several for one document, so write
    // has to append and must not replace what came before.
    struct CWriter : pugi::xml_writer
    {
        // Not owned, and without an initial value: it has to point at the result string before
        // save runs, because write dereferences it at once.
        std::string* out;
        void write(const void* data, std::size_t size) override
        {
            out->append(static_cast<const char*>(data), size);
        }
    } writer;
    writer.out = &compact;
    // Raw format leaves out indentation and line breaks and closes an empty element without a
    // space, which is why the expected texts have A directly followed by the slash. The second
    // flag stops pugixml from putting a declaration of its own in front.
    document.save(writer, "", pugi::format_raw | pugi::format_no_declaration);
    return compact;
}

// Goes through the written text rather than the tree in memory, so the writer's escapes and a
// second parse are part of what such a comparison covers.
std::string Compact(const CXmlMarkup& markup)
{
    return Compact(markup.GetDocument());
}

// A file in the test's own temporary folder, removed with it.
class CTempFolder
{
  public:
    CTempFolder()
    {
        // Null outside a running test, so a CTempFolder has to be created inside a test body and
        // not as a global or static object.
        const testing::TestInfo* info = testing::UnitTest::GetInstance()->current_test_info();
        // The test's name makes a leftover folder easy to recognise, and the random number keeps
        // two runs of the same test at the same time out of each other's folder.
        m_path =
            std::filesystem::temp_directory_path() / (std::string("mirvex_xml_") + info->name() +
                                                      "_" + std::to_string(std::random_device{}()));
        // This overload throws when the folder cannot be made, so a test does not go on to blame
        // CXmlMarkup for files that had nowhere to go.
        std::filesystem::create_directories(m_path);
    }
    ~CTempFolder()
    {
        // With an error code remove_all reports a failure instead of throwing it. An exception
        // leaving a destructor would end the whole test program, and a folder that cannot be
        // removed is no reason for that.
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    // Two objects with the same path would both remove the folder, the first of them while the
    // other still has its files there.
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    // Joins the path and creates nothing, so it serves for files that must be missing too. An
    // empty name gives the folder itself, which the load test uses as a path that is no document.
    [[nodiscard]] std::filesystem::path File(const std::string& name) const
    {
        return m_path / name;
    }

  private:
    std::filesystem::path m_path;
};

void WriteBytes(const std::filesystem::path& path, const std::string& bytes)
{
    // Binary mode keeps line feeds and zero bytes as given, without translation on platforms that
    // have one. The stream closes at the end of the function, so the bytes are in the file before
    // the caller loads it.
    std::ofstream file(path, std::ios::binary);
    file << bytes;
}

// Latin-1 text as UTF-16 little-endian with a byte-order mark.
std::string Utf16LE(const std::string& latin1)
{
    // Latin-1 values are the first 256 Unicode code points, so a zero high byte after each
    // character is the whole conversion: the letter R, 0x52, becomes 52 00, and 0xE9 becomes E9
    // 00. Characters beyond Latin-1 cannot be given to this function.
    std::string bytes = "\xFF\xFE";
    for (const char c : latin1) {
        bytes += c;
        bytes += '\0';
    }
    return bytes;
}

std::string ReadBytes(const std::filesystem::path& path)
{
    // A file that cannot be opened yields an empty string rather than an error, so a missing file
    // shows up in the caller as a difference in the bytes compared.
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Number text

TEST(XmlNumbers, DoubleTextForms)
{
    // Pairs a value with its one accepted spelling. Seventeen significant digits are used,
    // trailing zeros are dropped and exponents have at least three digits. The notation changes at
    // the ends of the fixed range: 1e16 is written out in 17 digits but 1e17 becomes 1e+017, and
    // 0.0001 stays fixed while 0.00001 gets an exponent.
    struct CCase
    {
        double value;
        const char* text;
    };
    const CCase cases[] = {
        {0.1, "0.10000000000000001"},
        {2.0, "2"},
        {25.4, "25.399999999999999"},
        {1e-7, "9.9999999999999995e-008"},
        {-0.0, "-0"},
        {0.0, "0"},
        {-3.25, "-3.25"},
        {100.0, "100"},
        {1e16, "10000000000000000"},
        {1e17, "1e+017"},
        {1e20, "1e+020"},
        {123456789012345678.0, "1.2345678901234568e+017"},
        {1e300, "1.0000000000000001e+300"},
        {0.0001, "0.0001"},
        {0.00001, "1.0000000000000001e-005"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "4.9406564584124654e-324"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatXmlDouble(c.value), c.text);
        // A start value that is in none of the cases, so a parser that reports Number without
        // storing a result is caught by the bit comparison below.
        double read = 12345.0;
        EXPECT_EQ(ParseXmlDouble(c.text, read), CXmlNumberStatus::Number);
        // Bits are compared because 0.0 and -0.0 are equal as doubles. With a plain comparison the
        // case "-0" would pass even if the sign got lost on the way.
        EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(c.value));
    }
}

// The shortest form: only the digits the value needs to read back, in the notation the 17-digit
// form would use, whatever the locale.
TEST(XmlNumbers, ShortestDoubleTextForms)
{
    struct CCase
    {
        double value;
        const char* text;
    };
    // The digits shrink but the layout does not: 1e-7 is 1e-007 with its three exponent digits,
    // and 1e16 is still written out with its zeros although one digit would identify it. One third
    // needs 16 digits, while 0.1 + 0.2 needs all 17 to stay apart from 0.3.
    const CCase cases[] = {
        {0.0625, "0.0625"},
        {0.12345, "0.12345"},
        {33.333, "33.333"},
        {1e-7, "1e-007"},
        {1e300, "1e+300"},
        {-0.0, "-0"},
        {0.0, "0"},
        {0.1, "0.1"},
        {25.4, "25.4"},
        {-3.25, "-3.25"},
        {100.0, "100"},
        {1234567.0, "1234567"},
        {1e16, "10000000000000000"},
        {1e17, "1e+017"},
        {0.0001, "0.0001"},
        {0.00001, "1e-005"},
        {1.0 / 3.0, "0.3333333333333333"},
        {0.1 + 0.2, "0.30000000000000004"},
        {123456789012345678.0, "1.2345678901234568e+017"},
        {DBL_MAX, "1.7976931348623157e+308"},
        {DBL_MIN, "2.2250738585072014e-308"},
        {std::numeric_limits<double>::denorm_min(), "5e-324"},
    };
    // Held in a lambda so that the same table runs twice, first under the locale the test starts
    // with and then under one with a decimal comma. The second run repeats both directions,
    // writing and parsing.
    const auto check = [&cases] {
        for (const CCase& c : cases) {
            SCOPED_TRACE(c.text);
            EXPECT_EQ(FormatXmlShortestDouble(c.value), c.text);
            double read = 12345.0;
            EXPECT_EQ(ParseXmlDouble(c.text, read), CXmlNumberStatus::Number);
            EXPECT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(c.value));
        }
    };
    check();
    // In force until the end of the test, so the second check runs under it. Where no such locale
    // is installed the test is marked as skipped, but the first check has already been made by
    // then.
    const CCommaLocale comma;
    if (!comma.IsActive()) GTEST_SKIP() << "no locale with a decimal comma is installed";
    SCOPED_TRACE("decimal comma locale");
    check();
}

TEST(XmlNumbers, RandomDoublesRoundTripBitForBit)
{
    // The fixed seed gives the same bit patterns in every run, so a value that fails once can be
    // met again.
    std::mt19937_64 random(20240611);
    std::uniform_real_distribution<double> usual(-1000.0, 1000.0);
    int checked = 0;
    for (int i = 0; i < 200000; ++i) {
        // Half arbitrary bit patterns (every exponent, subnormals), half everyday coordinates.
        const double value = (i % 2 == 0) ? std::bit_cast<double>(random()) : usual(random);
        // A pattern with all exponent bits set is an infinity or a NaN, which has no spelling in
        // these files. That is about one random pattern in 2048, so roughly 49 of the 100000 drawn
        // here.
        if (!std::isfinite(value)) continue;
        const std::string text = FormatXmlDouble(value);
        const std::string shortest = FormatXmlShortestDouble(value);
        for (const std::string& form : {text, shortest}) {
            double read = 0.0;
            ASSERT_EQ(ParseXmlDouble(form, read), CXmlNumberStatus::Number) << form;
            ASSERT_EQ(std::bit_cast<std::uint64_t>(read), std::bit_cast<std::uint64_t>(value))
                << form;
        }
        // The shortest form may equal the 17-digit form in length, as it does for 0.1 + 0.2, but
        // must not exceed it.
        ASSERT_LE(shortest.size(), text.size()) << shortest << " against " << text;
        ++checked;
    }
    // Guards the test itself: about 199950 of the 200000 values should get this far, and a filter
    // that threw most of them away would otherwise let the loop pass having tested almost nothing.
    EXPECT_GT(checked, 190000);
}

TEST(XmlNumbers, IntegerTextForms)
{
    EXPECT_EQ(FormatXmlInt(0), "0");
    EXPECT_EQ(FormatXmlInt(-17), "-17");
    EXPECT_EQ(FormatXmlInt(INT_MAX), "2147483647");
    // The one int whose magnitude does not fit an int, so a formatter that negated the value
    // before writing its digits would overflow here.
    EXPECT_EQ(FormatXmlInt(INT_MIN), "-2147483648");
    EXPECT_EQ(FormatXmlULong(0xFFFFFFFFU), "4294967295");
    EXPECT_EQ(FormatXmlULong(16711680U), "16711680");
}

// Text from files: the longest valid prefix, as the C run time reads it, but nothing that is
// not finite or does not fit ever becomes a value.
TEST(XmlNumbers, ReadingDoublesFromHostileText)
{
    using S = CXmlNumberStatus;
    struct CCase
    {
        std::string text;
        S status;
        double value;
    };
    // The longest valid prefix counts: "1e+" gives 1 because an exponent without digits is not
    // part of the number, "1,5" stops at the comma, and "0x10" gives the 0 before the x. Overflow
    // and underflow part ways: 1e400 is Unreadable, while 1e-400 is a Number with value 0. The
    // case ending in 159e308 lies just above DBL_MAX, so it must be refused and not rounded down.
    const CCase cases[] = {
        {"abc", S::NoNumber, 0.0},
        {"12abc", S::Number, 12.0},
        {"  -3.5e2x", S::Number, -350.0},
        {"\t\n+7.25", S::Number, 7.25},
        {"", S::NoNumber, 0.0},
        {"   ", S::NoNumber, 0.0},
        {"-", S::NoNumber, 0.0},
        {"+-5", S::NoNumber, 0.0},
        {"--5", S::NoNumber, 0.0},
        {".", S::NoNumber, 0.0},
        {".5", S::Number, 0.5},
        {"-.5", S::Number, -0.5},
        {"5.", S::Number, 5.0},
        {"1e", S::Number, 1.0},
        {"1e+", S::Number, 1.0},
        {"2E3", S::Number, 2000.0},
        {"1,5", S::Number, 1.0},
        {"0x10", S::Number, 0.0},
        {"nan", S::Unreadable, 0.0},
        {"NaN", S::Unreadable, 0.0},
        {"-nan(ind)", S::Unreadable, 0.0},
        {"inf", S::Unreadable, 0.0},
        {"-Infinity", S::Unreadable, 0.0},
        {"1.#INF", S::Unreadable, 0.0},
        {"-1.#IND", S::Unreadable, 0.0},
        {"1.#QNAN", S::Unreadable, 0.0},
        {"1e400", S::Unreadable, 0.0},
        {"-1e400", S::Unreadable, 0.0},
        {"1.7976931348623159e308", S::Unreadable, 0.0},
        {"1" + std::string(400, '0'), S::Unreadable, 0.0},
        {"1e-400", S::Number, 0.0},
        {"0." + std::string(400, '0') + "1", S::Number, 0.0},
        {"0." + std::string(5000, '0'), S::Number, 0.0},
        {"1e99999999999999999999", S::Unreadable, 0.0},
        {"1e-99999999999999999999", S::Number, 0.0},
    };
    for (const CCase& c : cases) {
        // Some of these texts have hundreds or thousands of digits; 40 characters are enough to
        // tell the cases apart in a failure report.
        SCOPED_TRACE(c.text.substr(0, 40));
        // No case expects 99, so the checks below also prove that the parser stores a value on
        // failure. For doubles that value is 0, whether the status is NoNumber or Unreadable.
        double value = 99.0;
        EXPECT_EQ(ParseXmlDouble(c.text, value), c.status);
        EXPECT_EQ(value, c.value);
        EXPECT_TRUE(std::isfinite(value));
    }
    double negativeTiny = 1.0;
    // Underflow keeps the sign: the result is -0.0, which equals 0.0, so signbit has to tell the
    // two apart.
    EXPECT_EQ(ParseXmlDouble("-1e-400", negativeTiny), S::Number);
    EXPECT_TRUE(negativeTiny == 0.0 && std::signbit(negativeTiny));
}

TEST(XmlNumbers, ReadingIntegersFromHostileText)
{
    using S = CXmlNumberStatus;
    struct CCase
    {
        const char* text;
        S status;
        int value;
    };
    // Out of range and not finite are both Unreadable but leave different values: 2147483648 stops
    // at INT_MAX, while "nan" gives 0. The fraction in "12.7" and the exponent in "1e3" are simply
    // where the integer ends, giving 12 and 1. Length alone is no overflow, as the 40 characters
    // of zeros before 12 show, and "in" is too short to count as a spelling of infinity.
    const CCase cases[] = {
        {"42", S::Number, 42},
        {"  -7x", S::Number, -7},
        {"+3", S::Number, 3},
        {"12.7", S::Number, 12},
        {"1e3", S::Number, 1},
        {"abc", S::NoNumber, 0},
        {"", S::NoNumber, 0},
        {"-", S::NoNumber, 0},
        {"2147483647", S::Number, INT_MAX},
        {"-2147483648", S::Number, INT_MIN},
        {"2147483648", S::Unreadable, INT_MAX},
        {"-2147483649", S::Unreadable, INT_MIN},
        {"99999999999999999999999999", S::Unreadable, INT_MAX},
        {"-99999999999999999999999999", S::Unreadable, INT_MIN},
        {"0000000000000000000000000000000000000012", S::Number, 12},
        // Spellings of values that are not finite are no numbers, not 0 (or the 1 of "1.#INF").
        {"nan", S::Unreadable, 0},
        {" -NaN", S::Unreadable, 0},
        {"inf", S::Unreadable, 0},
        {"-Infinity", S::Unreadable, 0},
        {"1.#INF", S::Unreadable, 0},
        {"-1.#IND", S::Unreadable, 0},
        {"1.5", S::Number, 1},
        {"nano", S::Unreadable, 0},
        {"in", S::NoNumber, 0},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        int value = 99;
        EXPECT_EQ(ParseXmlInt(c.text, value), c.status);
        EXPECT_EQ(value, c.value);
    }
}

TEST(XmlNumbers, ReadingUnsignedFromHostileText)
{
    using S = CXmlNumberStatus;
    struct CCase
    {
        const char* text;
        S status;
        std::uint32_t value;
    };
    // A minus sign is applied modulo 2^32 after the magnitude has been checked. So -4294967295
    // gives 4294967296 - 4294967295 = 1, while -4294967296 has a magnitude that no longer fits and
    // yields the largest value with the status Unreadable.
    const CCase cases[] = {
        {"16711680", S::Number, 16711680U},
        {"4294967295", S::Number, 0xFFFFFFFFU},
        {"-1", S::Number, 0xFFFFFFFFU},  // as strtoul: reads back as -1 in an int
        {"-4294967295", S::Number, 1U},
        {" +5z", S::Number, 5U},
        {"4294967296", S::Unreadable, 0xFFFFFFFFU},
        {"-4294967296", S::Unreadable, 0xFFFFFFFFU},
        {"123456789012345678901234567890", S::Unreadable, 0xFFFFFFFFU},
        {"abc", S::NoNumber, 0U},
        {"", S::NoNumber, 0U},
        {"nan", S::Unreadable, 0U},
        {"-inf", S::Unreadable, 0U},
        {"1.#QNAN", S::Unreadable, 0U},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        std::uint32_t value = 99;
        EXPECT_EQ(ParseXmlULong(c.text, value), c.status);
        EXPECT_EQ(value, c.value);
    }
}

// The program never localises numbers in files, even when the user's regional settings (which
// the UI toolkit activates at start-up) use "," as the decimal separator.
TEST(XmlNumbers, IgnoreACommaDecimalLocale)
{
    // Systems spell the same locale differently and install different ones, so several names are
    // tried and the first that setlocale accepts is used.
    const char* const commaLocales[] = {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "fr_FR.utf8",
                                        "nl_NL.UTF-8", "de_DE",      "fr_FR"};
    // A null name asks for the current setting without changing it. The answer is copied at once
    // because a later setlocale call may overwrite the text the pointer refers to.
    const std::string previous = std::setlocale(LC_NUMERIC, nullptr);
    const char* active = nullptr;
    for (const char* name : commaLocales) {
        if (std::setlocale(LC_NUMERIC, name) != nullptr) {
            active = name;
            break;
        }
    }
    if (active == nullptr) GTEST_SKIP() << "no locale with a decimal comma is installed";

    char printed[32];
    std::snprintf(printed, sizeof printed, "%.1f", 2.5);
    // Asks printf whether the switch really took effect, as a locale may be accepted and still use
    // a point. Without this the number checks could pass without having met a comma. The answer is
    // asserted at the end, after the locale has been put back.
    const bool commaActive = std::string(printed) == "2,5";

    EXPECT_EQ(FormatXmlDouble(0.1), "0.10000000000000001");
    double value = 0.0;
    EXPECT_EQ(ParseXmlDouble("25.399999999999999", value), CXmlNumberStatus::Number);
    EXPECT_EQ(value, 25.4);
    CXmlMarkup markup;
    EXPECT_TRUE(markup.AddElement("Root"));
    EXPECT_TRUE(markup.AddChildElement("X", 1.5));
    EXPECT_EQ(Compact(markup), "<Root><X>1.5</X></Root>");
    // AddChildElement made X the current child and a search starts behind the current child, so
    // without this reset X would not be found.
    markup.ResetChildPosition();
    ASSERT_TRUE(markup.FindChildElement("X"));
    double read = 0.0;
    EXPECT_TRUE(markup.ReadChildDouble(read));
    EXPECT_EQ(read, 1.5);

    // The locale belongs to the whole process, so tests that run later in the same program would
    // otherwise inherit the comma.
    std::setlocale(LC_NUMERIC, previous.c_str());
    EXPECT_TRUE(commaActive) << active << " did not switch printf to a decimal comma";
}

// ---------------------------------------------------------------------------------------------
// Navigator

class XmlNavigator : public testing::Test
{
  protected:
    // Leaves no current element, so a test has to find the root before it can look at children. A
    // failed ASSERT here returns from Load alone and not from the test that called it; the test
    // then goes on with whatever document is there.
    void Load(const char* text)
    {
        ASSERT_TRUE(markup.SetDocument(text));
        ASSERT_TRUE(markup.HasSingleRoot());
    }

    // GoogleTest builds a new fixture object for each test, so every test starts with an empty
    // document and no positions left from another.
    CXmlMarkup markup;
};

TEST_F(XmlNavigator, ChildSearchGoesOnAfterThePreviousHit)
{
    Load("<Root><P>1</P><Q>q</Q><P>2</P><!-- note --><P>3</P></Root>");
    ASSERT_TRUE(markup.FindElement("Root"));
    CTexts found;
    // Ends because each search starts behind the child found before. The Q element and the comment
    // between the hits are passed over, and the failed fourth search leaves the third P current.
    while (markup.FindChildElement("P"))
        found.push_back(markup.GetChildText());
    EXPECT_EQ(found, (CTexts{"1", "2", "3"}));
    EXPECT_EQ(markup.GetChildText(), "3") << "a failed search keeps the current child";

    markup.ResetChildPosition();
    EXPECT_EQ(markup.GetChildText(), "");
    // Moving to Q first makes the next search for P skip the P that stands before Q, hence the
    // text "2" and not "1".
    ASSERT_TRUE(markup.FindChildElement("Q"));
    ASSERT_TRUE(markup.FindChildElement("P"));
    EXPECT_EQ(markup.GetChildText(), "2");
    ASSERT_TRUE(markup.FindChildElement());  // any name
    EXPECT_EQ(markup.GetChildText(), "3");
    EXPECT_FALSE(markup.FindChildElement());

    // From the first child, wherever the current child is.
    ASSERT_TRUE(markup.FindFirstChildElement("P"));
    EXPECT_EQ(markup.PeekChildText(), "1");
    ASSERT_TRUE(markup.FindFirstChildElement("Q"));
    // Differs from FindChildElement on failure: that one keeps the current child, this one drops
    // it. The search went back to the first child anyway, so keeping Q would tie the next search
    // to a place unrelated to the failed one.
    EXPECT_FALSE(markup.FindFirstChildElement("Missing"));
    EXPECT_EQ(markup.PeekChildText(), "") << "as after ResetChildPosition, no current child";
    ASSERT_TRUE(markup.FindChildElement("P")) << "so the next search starts at the first child";
    EXPECT_EQ(markup.PeekChildText(), "1");
    ASSERT_TRUE(markup.FindChildElement("P"));
    ASSERT_TRUE(markup.FindFirstChildElement());
    EXPECT_EQ(markup.PeekChildText(), "1");
    // Without a current element there are no children to search, and the current child goes with
    // it, so both the search and the text read below come back empty.
    markup.ResetMainPosition();
    EXPECT_FALSE(markup.FindFirstChildElement("P")) << "no current element";
    EXPECT_EQ(markup.PeekChildText(), "");
}

TEST_F(XmlNavigator, MainSearchAndTopLevel)
{
    Load("<?xml version=\"1.0\"?><Root><A/></Root>");
    // FindElement looks among the children of the current parent, which is the document itself
    // until an element is entered. A lies one level below that and is reached through
    // FindChildElement or by entering Root.
    EXPECT_FALSE(markup.FindElement("A")) << "A is no top-level element";
    ASSERT_TRUE(markup.FindElement("Root"));
    EXPECT_FALSE(markup.FindElement("Root")) << "the search goes on after the hit";
    markup.ResetMainPosition();
    EXPECT_FALSE(markup.FindElement("xml")) << "the declaration is no element";
    EXPECT_TRUE(markup.FindElement());
    EXPECT_FALSE(markup.LeaveElement()) << "nothing above the top level";
    // Works only if the refused LeaveElement changed nothing: had it cleared the current element,
    // there would be no Root whose children could be searched.
    EXPECT_TRUE(markup.FindChildElement("A")) << "a failed leave keeps the positions";
}

TEST_F(XmlNavigator, EnterAndLeaveMoveAllThreePositions)
{
    Load("<Root><A><X>ax</X><Y>ay</Y></A><B><X>bx</X></B></Root>");
    EXPECT_FALSE(markup.EnterElement()) << "no current element yet";
    ASSERT_TRUE(markup.FindElement("Root"));
    ASSERT_TRUE(markup.FindChildElement("A"));
    ASSERT_TRUE(markup.EnterElement());  // parent Root, current A, no child
    EXPECT_EQ(markup.GetChildText(), "");
    ASSERT_TRUE(markup.FindChildElement("Y"));
    EXPECT_EQ(markup.GetChildText(), "ay");
    ASSERT_TRUE(markup.LeaveElement());  // parent document, current Root, child A
    // This failed search has to keep A as the current child. The next line finds B from there, and
    // EnterElement then goes into B instead of an element the failed search left behind.
    ASSERT_TRUE(markup.FindChildElement("X") == false) << "X is no child of Root";
    ASSERT_TRUE(markup.FindChildElement("B")) << "the search goes on after A";
    ASSERT_TRUE(markup.EnterElement());
    ASSERT_TRUE(markup.FindChildElement("X"));
    EXPECT_EQ(markup.GetChildText(), "bx");

    // Entering with no current child leaves no current element; entering again fails.
    ASSERT_TRUE(markup.EnterElement());  // parent B, current X, no child
    // Entering needs a current element but not a current child. X has no element children, so the
    // new level has no current element, and neither another enter nor a child search has anything
    // to work on; LeaveElement brings X back as the current element.
    ASSERT_TRUE(markup.EnterElement());  // parent X, no current element
    EXPECT_FALSE(markup.EnterElement());
    EXPECT_FALSE(markup.FindChildElement());
    ASSERT_TRUE(markup.LeaveElement());  // parent B, current X
    ASSERT_TRUE(markup.LeaveElement());  // parent Root, current B, child X
    EXPECT_EQ(markup.GetChildText(), "bx");
    ASSERT_TRUE(markup.LeaveElement());  // parent document, current Root, child B
    EXPECT_FALSE(markup.LeaveElement());
    EXPECT_FALSE(markup.FindChildElement("B")) << "B is the current child already";
}

TEST_F(XmlNavigator, AddElementInsertsAfterTheCurrentElement)
{
    ASSERT_TRUE(markup.AddElement("Root"));
    ASSERT_TRUE(markup.EnterElement());
    ASSERT_TRUE(markup.AddElement("A"));
    ASSERT_TRUE(markup.AddElement("C", "c"));
    markup.ResetMainPosition();
    ASSERT_TRUE(markup.AddElement("Z")) << "no current element: at the end";
    // C and Z were already added when A is looked up from the start, so B has to be inserted
    // between A and C. An AddElement that merely appended would put B behind Z, and the expected
    // text below would show it.
    markup.ResetMainPosition();
    ASSERT_TRUE(markup.FindElement("A"));
    ASSERT_TRUE(markup.AddElement("B", 7));
    // SetAttribute works on the current element, which after AddElement is the new one. The flag
    // landing on B and not on A shows that the position moved with the insertion.
    ASSERT_TRUE(markup.SetAttribute("Flag", -1)) << "B is the current element";
    ASSERT_TRUE(markup.LeaveElement());
    EXPECT_EQ(Compact(markup), "<Root><A/><B Flag=\"-1\">7</B><C>c</C><Z/></Root>");
    EXPECT_TRUE(markup.FindChildElement("C")) << "leaving makes B the current child";
}

// Adding an element with its attribute and entering it in one step moves the positions as the
// three steps do, and leaving it makes it the current element again.
TEST_F(XmlNavigator, AddAndEnterElementIsAddSetAttributeAndEnter)
{
    ASSERT_TRUE(markup.AddElement("Root"));
    ASSERT_TRUE(markup.EnterElement());
    ASSERT_TRUE(markup.AddElement("A"));
    ASSERT_TRUE(markup.AddElement("C"));
    markup.ResetMainPosition();
    ASSERT_TRUE(markup.FindElement("A"));
    // A is current, so B goes between A and C as with AddElement. Afterwards B is the parent and
    // there is no current element, so Inner becomes its first child. The ampersand checks that the
    // attribute is escaped on this path as well.
    ASSERT_TRUE(markup.AddAndEnterElement("B", "Class", "a&b"));
    EXPECT_FALSE(markup.FindElement()) << "no current element in the new parent";
    ASSERT_TRUE(markup.AddElement("Inner", 1));
    ASSERT_TRUE(markup.LeaveElement());
    EXPECT_EQ(markup.GetAttribute("Class"), "a&b") << "B is the current element";
    EXPECT_EQ(markup.GetChildText(), "1") << "leaving makes Inner the current child";
    ASSERT_TRUE(markup.LeaveElement()) << "up to the top level";
    EXPECT_FALSE(markup.LeaveElement());
    EXPECT_EQ(Compact(markup), "<Root><A/><B Class=\"a&amp;b\"><Inner>1</Inner></B><C/></Root>");
}

TEST_F(XmlNavigator, AddChildElementInsertsAfterTheCurrentChild)
{
    EXPECT_FALSE(markup.AddChildElement("X")) << "no current element";
    ASSERT_TRUE(markup.AddElement("Root"));
    ASSERT_TRUE(markup.AddChildElement("A", "a"));
    ASSERT_TRUE(markup.AddChildElement("C", 2.5));
    markup.ResetChildPosition();
    ASSERT_TRUE(markup.AddChildElement("Last")) << "no current child: at the end";
    // Last is the current child after it was added and nothing follows it, so A, which stands at
    // the front, is out of reach until the next reset.
    EXPECT_FALSE(markup.FindChildElement("A")) << "the search goes on after the added child";
    markup.ResetChildPosition();
    ASSERT_TRUE(markup.FindChildElement("A"));
    ASSERT_TRUE(markup.AddChildElement("B", -4));
    EXPECT_EQ(markup.GetChildText(), "-4") << "the added child is the current child";
    EXPECT_EQ(Compact(markup), "<Root><A>a</A><B>-4</B><C>2.5</C><Last/></Root>");
    // AddChildElement moves the current child but not the current element. Code that fills an
    // element with children can therefore still set the element's own attributes afterwards.
    EXPECT_TRUE(markup.SetAttribute("OnRoot", "yes")) << "the current element stays Root";
    EXPECT_EQ(markup.GetAttribute("OnRoot"), "yes");
}

TEST_F(XmlNavigator, TextsAndAttributes)
{
    Load("<Root Version=\"2\" Name=\"a&amp;b\" Bad=\"x\" Empty=\"\">"
         "<C Count=\"3\" Huge=\"99999999999\">"
         "<![CDATA[1.5]]></C><Empty/><Spaces>  </Spaces></Root>");
    EXPECT_EQ(markup.GetAttribute("Version"), "") << "no current element";
    // The Get functions answer 0 or an empty text for a missing attribute, an unreadable one or no
    // current element, and so cannot tell these from a real 0. The Read functions further down
    // make that difference: they return false and leave the caller's variable alone.
    EXPECT_EQ(markup.GetAttributeInt("Version"), 0);
    ASSERT_TRUE(markup.FindElement("Root"));
    EXPECT_EQ(markup.GetAttributeInt("Version"), 2);
    EXPECT_EQ(markup.GetAttribute("Name"), "a&b");
    EXPECT_EQ(markup.GetAttribute("Absent"), "");
    EXPECT_EQ(markup.GetAttributeInt("Absent"), 0);
    EXPECT_EQ(markup.GetAttributeInt("Bad"), 0);
    EXPECT_EQ(markup.GetChildAttributeInt("Count"), 0) << "no current child";

    // Stays 5 through the refused reads below, which covers an absent attribute, one with the text
    // "x" and one that is present but empty. Callers can thus put a default in the variable before
    // they read.
    int checked = 5;
    EXPECT_FALSE(markup.ReadAttributeInt("Absent", checked));
    EXPECT_FALSE(markup.ReadAttributeInt("Bad", checked));
    EXPECT_EQ(checked, 5);
    EXPECT_FALSE(markup.ReadAttributeInt("Empty", checked)) << "present, without a number";
    EXPECT_EQ(checked, 5);
    EXPECT_FALSE(markup.ReadChildAttributeInt("Count", checked)) << "no current child";

    ASSERT_TRUE(markup.FindChildElement("C"));
    EXPECT_EQ(markup.GetChildAttributeInt("Count"), 3);
    EXPECT_EQ(markup.GetChildAttribute("Count"), "3");
    double real = 4.0;
    EXPECT_TRUE(markup.ReadChildDouble(real));
    EXPECT_EQ(real, 1.5) << "CDATA is text";
    // 99999999999 does not fit an int. The plain parser would store INT_MAX for it; the checked
    // reader refuses it, so the variable gets its 3 from Count alone.
    EXPECT_FALSE(markup.ReadChildAttributeInt("Huge", checked));
    EXPECT_TRUE(markup.ReadChildAttributeInt("Count", checked));
    EXPECT_EQ(checked, 3);

    ASSERT_TRUE(markup.FindChildElement("Empty"));
    EXPECT_EQ(markup.GetChildText(), "");
    real = 4.0;
    EXPECT_FALSE(markup.ReadChildDouble(real)) << "a child without text holds no number";
    EXPECT_EQ(real, 4.0);
    ASSERT_TRUE(markup.FindChildElement("Spaces"));
    EXPECT_EQ(markup.GetChildText(), "  ");
}

TEST_F(XmlNavigator, CheckedReadersTellUnreadableValues)
{
    Load("<R><Nan>nan</Nan><Big>1e400</Big><Word>abc</Word><Prefix>12abc</Prefix>"
         "<IntBig>99999999999</IntBig><IntNan Flag=\"inf\">nan</IntNan></R>");
    ASSERT_TRUE(markup.FindElement("R"));
    double d = 7.0;
    EXPECT_FALSE(markup.ReadChildDouble(d)) << "no current child";
    // Starts again at the first child each time, so the checks below do not depend on the order of
    // the elements in the text. Without the reset, an element standing before the current child
    // would not be found.
    const auto child = [this](const char* name) {
        markup.ResetChildPosition();
        return markup.FindChildElement(name);
    };
    ASSERT_TRUE(child("Nan"));
    EXPECT_FALSE(markup.ReadChildDouble(d));
    ASSERT_TRUE(child("Big"));
    EXPECT_FALSE(markup.ReadChildDouble(d));
    EXPECT_EQ(d, 7.0);
    // Text that is not one number is refused too, not read as 0 or as the number it starts with.
    ASSERT_TRUE(child("Word"));
    EXPECT_FALSE(markup.ReadChildDouble(d));
    ASSERT_TRUE(child("Prefix"));
    // ParseXmlDouble takes 12 from this text and calls it a Number. The checked reader also
    // demands that nothing but the number is there, so a damaged field is not read as a plausible
    // value.
    EXPECT_FALSE(markup.ReadChildDouble(d));
    EXPECT_EQ(d, 7.0);

    int i = 3;
    ASSERT_TRUE(child("IntBig"));
    EXPECT_FALSE(markup.ReadChildInt(i));
    EXPECT_EQ(i, 3);

    // An integer field holding no number at all is refused as well, not read as 0.
    ASSERT_TRUE(child("IntNan"));
    EXPECT_FALSE(markup.ReadChildInt(i));
    EXPECT_FALSE(markup.ReadChildAttributeInt("Flag", i));
    EXPECT_EQ(i, 3);
    // The plain getter still gives 0 for a text that the checked reader has just refused, so the
    // two must not be exchanged where a wrong 0 would matter.
    EXPECT_EQ(markup.GetChildAttributeInt("Flag"), 0);
}

TEST_F(XmlNavigator, TextRoundTrip)
{
    // Covers the characters markup needs for itself, both kinds of quotes, UTF-8 sequences of two,
    // three and four bytes, a line feed, and a blank at the end that a trimming reader would lose.
    const std::string awkward = "<a & \"b\" 'c'> \xC3\x98\xE2\x82\xAC\xF0\x9D\x84\x9E\n end ";
    ASSERT_TRUE(markup.AddElement("Root"));
    ASSERT_TRUE(markup.SetAttribute("Text", awkward));
    ASSERT_TRUE(markup.AddChildElement("Name", awkward));
    ASSERT_TRUE(markup.AddChildElement("Blank", "   "));
    // Numbers that are not finite are refused before anything is added: neither NotFinite nor
    // Infinite is in the expected document below. A writer therefore cannot produce a text that
    // the readers would turn away.
    EXPECT_FALSE(markup.AddChildElement("NotFinite", std::nan("")));
    EXPECT_FALSE(markup.AddElement("Infinite", HUGE_VAL));
    // In a debug build GoogleTest runs the statement in a child process and expects it to die with
    // this message. In a build without assertions the statement simply runs here, and the inner
    // check demands false.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(markup.AddElement("")), "needs a name");
    // The expected text goes through Compact as well, so both sides are normalised in the same
    // way. The line feed in the attribute is a character reference because a raw one would be read
    // back as a space.
    EXPECT_EQ(Compact(markup), Compact("<Root Text=\"&lt;a &amp; &quot;b&quot; 'c'&gt; "
                                       "\xC3\x98\xE2\x82\xAC\xF0\x9D\x84\x9E&#10; end \">"
                                       "<Name>&lt;a &amp; \"b\" 'c'&gt; "
                                       "\xC3\x98\xE2\x82\xAC\xF0\x9D\x84\x9E\n end </Name>"
                                       "<Blank>   </Blank></Root>"));

    CXmlMarkup copy;
    ASSERT_TRUE(copy.SetDocument(markup.GetDocument()));
    ASSERT_TRUE(copy.FindElement("Root"));
    ASSERT_TRUE(copy.FindChildElement("Name"));
    EXPECT_EQ(copy.GetChildText(), awkward);
    ASSERT_TRUE(copy.FindChildElement("Blank"));
    EXPECT_EQ(copy.GetChildText(), "   ");
    EXPECT_EQ(copy.GetAttribute("Text"), awkward);
}

// Line ends and other control characters in texts, as names from other systems hold them: a
// carriage return written as it is would come back as a line feed, so none is written raw.
TEST_F(XmlNavigator, LineEndsAndControlCharactersRoundTrip)
{
    // The mixed sequences matter most. A parser turns a carriage return with its line feed, or a
    // lone carriage return, into one line feed, so the four characters of the fifth-last kind,
    // return, return, feed, feed, would come back as three if written raw.
    const std::string texts[] = {"dos\r\nline",    "old mac\rline",   "unix\nline", "\r",
                                 "\r\n",           "\r\r\n\n",        "tab\there",  "trailing\r",
                                 "bell\a\x01\x1f", "\v\f form feeds", " \t\r\n "};
    ASSERT_TRUE(markup.AddElement("Root"));
    int index = 0;
    for (const std::string& text : texts) {
        const std::string name = "T" + std::to_string(index++);
        ASSERT_TRUE(markup.AddChildElement(name, text));
        // The same text goes into an attribute and into element content, since the two have
        // different rules for white space and escapes. Root stays the current element, so the
        // attributes collect there while the children are added below it.
        ASSERT_TRUE(markup.SetAttribute(name, text));
    }
    const std::string document = markup.GetDocument();
    EXPECT_EQ(document.find('\r'), std::string::npos) << document;

    CXmlMarkup copy;
    ASSERT_TRUE(copy.SetDocument(document)) << document;
    ASSERT_TRUE(copy.FindElement("Root"));
    index = 0;
    for (const std::string& text : texts) {
        SCOPED_TRACE(testing::PrintToString(text));
        const std::string name = "T" + std::to_string(index++);
        copy.ResetChildPosition();
        ASSERT_TRUE(copy.FindChildElement(name));
        EXPECT_EQ(copy.GetChildText(), text);
        EXPECT_EQ(copy.GetAttribute(name), text);
    }
    // Saved again, the document is the same text.
    EXPECT_EQ(copy.GetDocument(), document);
}

// An adopted text stays the document's own: it reads, changes and saves like any other, after
// the caller's string is gone and after a second document replaced the first.
TEST(XmlDocument, AdoptedTextIsTheDocumentsOwn)
{
    // Declared outside the block below, so the markup outlives the string handed to it. If the
    // tree pointed into the caller's string, the reads after the block would use memory that is
    // gone.
    CXmlMarkup markup;
    {
        std::string text = "<Root Name=\"first\"><X>1.5</X><Name>a &amp; b</Name></Root>";
        ASSERT_TRUE(markup.AdoptDocument(std::move(text)));
    }
    ASSERT_TRUE(markup.FindElement("Root"));
    EXPECT_EQ(markup.GetAttribute("Name"), "first");
    ASSERT_TRUE(markup.FindChildElement("X"));
    EXPECT_EQ(markup.GetChildText(), "1.5");
    ASSERT_TRUE(markup.FindChildElement("Name"));
    EXPECT_EQ(markup.GetChildText(), "a & b");
    // Name is the current child at this point, so Y follows it. Changing an attribute and adding
    // an element mixes new values with those still lying in the adopted text, and the written
    // document has to hold both.
    ASSERT_TRUE(markup.AddChildElement("Y", 2));
    ASSERT_TRUE(markup.SetAttribute("Name", "second"));
    EXPECT_EQ(markup.GetDocument(), "<Root Name=\"second\">\n\t<X>1.5</X>\n\t<Name>a &amp; "
                                    "b</Name>\n\t<Y>2</Y>\n</Root>\n");

    ASSERT_TRUE(markup.AdoptDocument("<Other/>"));
    EXPECT_EQ(markup.GetDocument(), "<Other />\n");
    // A refused text also discards the earlier document: the result is empty and not the Other
    // element from before. The SetDocument that follows shows that the object can still be used
    // after the failure.
    EXPECT_FALSE(markup.AdoptDocument("<Broken>"));
    EXPECT_EQ(markup.GetDocument(), "");
    ASSERT_TRUE(markup.SetDocument("<Copied/>"));
    EXPECT_EQ(markup.GetDocument(), "<Copied />\n");
}

TEST(XmlDocument, HasSingleRoot)
{
    using namespace std::string_view_literals;
    struct CCase
    {
        // A view carries its length, so the cases with a zero byte reach the parser whole. As a
        // plain C string, the root followed by a zero byte would end at that byte and look like a
        // valid document.
        std::string_view text;
        bool parses;
        bool singleRoot;
    };
    // Parsing and having a root are separate answers. The empty text parses and has no root, as a
    // new document does, while blanks alone are refused. Comments and processing instructions may
    // stand beside the root, but text, character data or a zero byte may not.
    const CCase cases[] = {
        {"<a/>", true, true},
        {"<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<a><b/></a>\n", true, true},
        {"<a></b>", false, false},
        // A second root is refused as Load refuses it: a reader would take the first alone.
        {"<a/><b/>", false, false},
        {"<a/><!-- c --><a/>", false, false},
        {"<a>", false, false},
        {"<a><b></a></b>", false, false},
        {"</a>", false, false},
        {"<1a/>", false, false},
        {"<a b=c/>", false, false},
        {"", true, false},
        {"   ", false, false},
        {"just text", false, false},
        {"<?xml version=\"1.0\"?>", false, false},
        // Nothing but markup may stand beside the root.
        {"<a/><!-- c --><?pi x?>", true, true},
        {"<a/>text", false, false},
        {"text<a/>", false, false},
        {"<a/><![CDATA[x]]>", false, false},
        {"<a/>\0"sv, false, false},
        {"\0<a/>"sv, false, false},
        {"<a>\0</a>"sv, false, false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.text));
        CXmlMarkup markup;
        EXPECT_EQ(markup.SetDocument(c.text), c.parses);
        EXPECT_EQ(markup.HasSingleRoot(), c.singleRoot);
        if (!c.parses) {
            EXPECT_EQ(markup.GetDocument(), "") << "a text that does not parse leaves nothing";
            EXPECT_FALSE(markup.FindElement());
        }
        // A text parsed where it lies gives the same document.
        CXmlMarkup adopted;
        // Puts a document in place first, so that a refused adoption that kept the old tree would
        // be noticed when the two texts are compared.
        ASSERT_TRUE(adopted.SetDocument("<Earlier/>"));
        EXPECT_EQ(adopted.AdoptDocument(std::string(c.text)), c.parses);
        EXPECT_EQ(adopted.HasSingleRoot(), c.singleRoot);
        EXPECT_EQ(adopted.GetDocument(), markup.GetDocument());
    }

    CXmlMarkup written;
    EXPECT_FALSE(written.HasSingleRoot());
    ASSERT_TRUE(written.AddElement("A"));
    EXPECT_TRUE(written.HasSingleRoot());
    // AddElement at the top level does not itself refuse a second root. A document built by calls
    // can therefore hold two, and HasSingleRoot is what tells the caller so.
    ASSERT_TRUE(written.AddElement("B"));
    EXPECT_FALSE(written.HasSingleRoot());
}

// Hostile documents: none crashes, hangs or expands.
TEST(XmlDocument, HostileDocuments)
{
    // Deep nesting is walked, written and destroyed without recursion.
    constexpr int kDepth = 200000;
    // 200000 start tags, one letter and 200000 end tags make about 1.4 million characters. A
    // function that called itself once for each level would be likely to exhaust the stack at this
    // depth.
    std::string deep;
    for (int i = 0; i < kDepth; ++i)
        deep += "<a>";
    deep += "x";
    for (int i = 0; i < kDepth; ++i)
        deep += "</a>";
    {
        CXmlMarkup markup;
        ASSERT_TRUE(markup.SetDocument(deep));
        ASSERT_TRUE(markup.FindElement("a"));
        // Counts the root, which is already current. Each turn finds the next element and enters
        // one level, which makes that element current, so the count ends at kDepth on the
        // innermost one, whose only content is the letter.
        int depth = 1;
        while (markup.FindChildElement("a") && markup.EnterElement())
            ++depth;
        EXPECT_EQ(depth, kDepth);
        EXPECT_FALSE(markup.FindChildElement());
    }
    // Entities are never expanded (no "billion laughs").
    const std::string laughs =
        "<!DOCTYPE r [<!ENTITY a \"aaaaaaaaaa\"><!ENTITY b \"&a;&a;&a;&a;&a;&a;&a;&a;&a;&a;\">"
        "<!ENTITY c \"&b;&b;&b;&b;&b;&b;&b;&b;&b;&b;\">]><r><t>&c;</t></r>";
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(laughs));
    ASSERT_TRUE(markup.FindElement("r"));
    ASSERT_TRUE(markup.FindChildElement("t"));
    EXPECT_EQ(markup.GetChildText(), "&c;");

    // Truncated documents of every length never parse half-way into a usable tree.
    const std::string whole = "<R a=\"1\"><X>1.5</X><Y><![CDATA[2]]></Y><Z/></R>";
    // Stops before the full length, so the longest text tried lacks just the last bracket.
    for (std::size_t length = 0; length < whole.size(); ++length) {
        SCOPED_TRACE(length);
        CXmlMarkup truncated;
        // The status is left out on purpose: the empty text at length 0 parses with success, so
        // false cannot be demanded for every length. What has to hold for each is that there is no
        // single root.
        static_cast<void>(truncated.SetDocument(whole.substr(0, length)));
        EXPECT_FALSE(truncated.HasSingleRoot());
    }
}

TEST(XmlDocument, SaveAndLoadFiles)
{
    CTempFolder folder;
    CXmlMarkup markup;
    ASSERT_TRUE(markup.AddXMLDeclaration());
    ASSERT_TRUE(markup.AddElement("Root"));
    ASSERT_TRUE(markup.AddChildElement("X", 0.1));
    // Counts as success because the document has its declaration, so callers need not keep track
    // of whether it was added before. The search from offset 1 below proves that there is just one
    // in the file.
    ASSERT_TRUE(markup.AddXMLDeclaration()) << "a second declaration is not added";
    const auto path = folder.File("saved.xml");
    ASSERT_TRUE(markup.Save(path));

    const std::string bytes = ReadBytes(path);
    const std::string declaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
    EXPECT_EQ(bytes.substr(0, declaration.size()), declaration) << "UTF-8 without a BOM";
    EXPECT_EQ(bytes.find(declaration, 1), std::string::npos);
    // Save and GetDocument must give the same bytes, so tests that look at GetDocument hold for
    // saved files too, line ends included.
    EXPECT_EQ(bytes, markup.GetDocument());

    CXmlMarkup loaded;
    ASSERT_TRUE(loaded.Load(path));
    EXPECT_TRUE(loaded.HasSingleRoot());
    ASSERT_TRUE(loaded.FindElement("Root"));
    ASSERT_TRUE(loaded.FindChildElement("X"));
    double read = 0.0;
    EXPECT_TRUE(loaded.ReadChildDouble(read));
    EXPECT_EQ(read, 0.1);

    // A declaration added after the root still goes first.
    CXmlMarkup late;
    ASSERT_TRUE(late.AddElement("Root"));
    ASSERT_TRUE(late.AddXMLDeclaration());
    EXPECT_EQ(late.GetDocument().substr(0, declaration.size()), declaration);

    // Save creates no missing folders. It reports failure, and the caller has to make the folder
    // first.
    EXPECT_FALSE(markup.Save(folder.File("no/such/folder/file.xml")));
}

TEST(XmlDocument, LoadFailuresAndEncodings)
{
    CTempFolder folder;
    struct CCase
    {
        const char* name;
        std::string bytes;
        bool loads;
        std::string text;  // of the root's child "T"
    };
    // The loading cases spell the same letter in UTF-8, Latin-1 and UTF-16, and each must arrive
    // as the two UTF-8 bytes C3 A9. An explicit length keeps zero bytes in the string: the root
    // text has 15 characters, so 16 takes in the zero after it. An empty file is refused here
    // although SetDocument accepts an empty text.
    const CCase cases[] = {
        {"utf8", "<R><T>\xC3\xA9</T></R>", true, "\xC3\xA9"},
        {"utf8 bom", "\xEF\xBB\xBF<R><T>\xC3\xA9</T></R>", true, "\xC3\xA9"},
        {"latin1", "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><R><T>\xE9</T></R>", true,
         "\xC3\xA9"},
        {"utf16le bom", Utf16LE("<R><T>\xE9</T></R>"), true, "\xC3\xA9"},
        {"mismatched", "<R><T>1</X></R>", false, ""},
        {"two roots", "<R/><S/>", false, ""},
        {"empty", "", false, ""},
        {"binary", std::string("\0\x01\x02\xFF\xFE\x00garbage", 13), false, ""},
        {"utf8 with a NUL after the root", std::string("<R><T>1</T></R>\0", 16), false, ""},
        {"utf16le with text after the root", Utf16LE("<R><T>1</T></R>x"), false, ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const auto path = folder.File(std::string(c.name) + ".xml");
        WriteBytes(path, c.bytes);
        CXmlMarkup markup;
        ASSERT_EQ(markup.Load(path), c.loads);
        if (c.loads) {
            ASSERT_TRUE(markup.FindElement("R"));
            ASSERT_TRUE(markup.FindChildElement("T"));
            EXPECT_EQ(markup.GetChildText(), c.text);
        } else {
            EXPECT_FALSE(markup.HasSingleRoot());
            EXPECT_FALSE(markup.FindElement());
        }
    }

    CXmlMarkup markup;
    EXPECT_FALSE(markup.Load(folder.File("missing.xml")));
    EXPECT_FALSE(markup.Load(folder.File(""))) << "a folder is no document";
    // A device that delivers zeros without end. A loader that read until the end of the file would
    // not return, so this path has to be refused rather than read to completion.
    EXPECT_FALSE(markup.Load("/dev/zero"));
}

// ---------------------------------------------------------------------------------------------
// Class elements and the missing-field disciplines

namespace {

// A small persistent class written and read the way every persistent class is.
struct CTestPoint
{
    double x = 0.0;
    double y = 0.0;

    [[nodiscard]] CResultWMessages SaveXML(CXmlMarkup& markup) const
    {
        // Every step runs and its outcome is merged, so one field that cannot be written makes the
        // result fail without stopping the others. AddClassElement enters the element it adds, and
        // the LeaveElement at the end matches it; a missing leave would put whatever the caller
        // writes next inside this point.
        CResultWMessages result;
        result &= AddClassElement(markup, "CTestPointData");
        result &= markup.AddElement("X", x);
        result &= markup.AddElement("Y", y);
        result &= markup.LeaveElement();
        return result;
    }

    // Consecutive points of a list are read one after another.
    CResultWMessages LoadXML(CXmlMarkup& markup)
    {
        CResultWMessages result;
        CXmlClassReader reader(markup, result, "CTestPointData", CXmlMissing::Required);
        // When the element is not found the reader has already put the failure into result, so it
        // is returned as it stands. Searching behind the current child is what lets repeated calls
        // walk through a list.
        if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
        reader.ReadField("X", x);
        reader.ReadField("Y", y);
        // Makes the point just read the current child of its parent again. The next LoadXML
        // searches from there; without this step it would look for the next point inside this one.
        reader.LeaveClassElement();
        return result;
    }
};

// Has one field of each kind the reader handles: a double, an int, an unsigned value, a flag, a
// text and a nested object. The constructor values all differ from those in kShapeFile, so a test
// can see from the value alone whether a field was read or kept.
struct CTestShape
{
    double radius = 1.5;
    int sides = 6;
    std::uint32_t color = 0xFF00FFU;
    bool filled = false;
    std::string name = "default";
    CTestPoint origin{3.0, 4.0};

    // The discipline of every field; a test changes one field's.
    CXmlMissing radiusMissing = CXmlMissing::Reported;
    // Handed to the reader as its default, so it applies to the class element itself and to the
    // fields read without a discipline of their own. Radius alone passes its own.
    CXmlMissing otherMissing = CXmlMissing::Reported;

    static constexpr const char* DATA_TAG = "CTestShapeData";

    [[nodiscard]] CResultWMessages SaveXML(CXmlMarkup& markup) const
    {
        CResultWMessages result;
        result &= AddClassElement(markup, DATA_TAG);
        result &= markup.AddElement("Radius", radius);
        result &= markup.AddElement("Sides", sides);
        // Written through the unsigned formatter, so that 0xFFFFFFFF becomes 4294967295 and not
        // the -1 it would be as an int.
        result &= markup.AddElement("Color", FormatXmlULong(color));
        result &= markup.AddElement("Filled", filled ? 1 : 0);
        result &= markup.AddElement("Name", name);
        // The nested object gets a field element, and the point writes its own class element
        // inside that. The two leaves after it are for different levels: the first goes out of
        // Origin, the second out of the shape's class element.
        result &= markup.AddElement("Origin");
        result &= markup.EnterElement();
        result &= origin.SaveXML(markup);
        result &= markup.LeaveElement();
        result &= markup.LeaveElement();
        return result;
    }

    CResultWMessages LoadXML(CXmlMarkup& markup)
    {
        CResultWMessages result;
        CXmlClassReader reader(markup, result, DATA_TAG, otherMissing);
        // The shape is found wherever the current child stands. That suits an object that occurs
        // once under its parent, but used in a list it would read the first one again and again.
        if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
        reader.ReadField("Radius", radius, radiusMissing);
        reader.ReadField("Sides", sides);
        reader.ReadField("Color", color);
        reader.ReadField("Filled", filled);
        reader.ReadField("Name", name);
        // The point's loader runs inside Origin and applies its own discipline, Required, whatever
        // the shape uses. Its result is merged into this one: a missing Y makes the shape fail as
        // well, though without a message.
        reader.ReadObject("Origin", [this](CXmlMarkup& xml) { return origin.LoadXML(xml); });
        reader.LeaveClassElement();
        return result;
    }
};

// A complete file from which the tests below make their damaged ones. Without and Replace look for
// exact pieces of it, so a change to a spelling here has to be made in those tests too.
const char* const kShapeFile = "<Doc><CTestShapeData Version=\"1\">"
                               "<Radius>0.10000000000000001</Radius><Sides>5</Sides>"
                               "<Color>255</Color><Filled>1</Filled><Name>ring</Name>"
                               "<Origin><CTestPointData Version=\"1\"><X>1</X><Y>2</Y>"
                               "</CTestPointData></Origin></CTestShapeData></Doc>";

// Reads a document holding one shape below its root into shape.
CResultWMessages ReadShape(const std::string& text, CTestShape& shape)
{
    CXmlMarkup markup;
    EXPECT_TRUE(markup.SetDocument(text));
    // Makes the root the current element. LoadXML searches among the children of the current
    // element, so without this step even a complete file would be reported as having no shape.
    EXPECT_TRUE(markup.FindElement());
    return shape.LoadXML(markup);
}

std::string Without(std::string text, const std::string& part)
{
    // Removes the first occurrence alone. A part that is not there fails the test at once, because
    // the unchanged text would otherwise make a case about a missing field pass or fail for the
    // wrong reason.
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos) text.erase(at, part.size());
    return text;
}

std::string Replace(std::string text, const std::string& part, const std::string& by)
{
    // As in Without, the first occurrence is changed, and a part that is not found is itself a
    // failure.
    const std::size_t at = text.find(part);
    EXPECT_NE(at, std::string::npos) << part;
    if (at != std::string::npos) text.replace(at, part.size(), by);
    return text;
}

}  // namespace

TEST(XmlClassElements, WriteAndReadBackExactly)
{
    CTestShape shape;
    // 1e-7 has no exact binary form and needs an exponent, the colour needs all 32 bits, and the
    // name holds characters that must be escaped. A loss in any of the conversions would show
    // after reading back.
    shape.radius = 1e-7;
    shape.sides = -3;
    shape.color = 0xFFFFFFFFU;
    shape.filled = true;
    shape.name = "a <b> & c";
    shape.origin = {0.1, -25.4};

    CXmlMarkup markup;
    ASSERT_TRUE(markup.AddElement("Doc"));
    ASSERT_TRUE(markup.EnterElement());
    const CResultWMessages written = shape.SaveXML(markup);
    EXPECT_TRUE(written == CResult::OK);
    ASSERT_TRUE(markup.LeaveElement());
    // After the last leave Doc is current and the shape is its current child. A caller can
    // therefore set attributes on what a writer has just written or add something behind it.
    EXPECT_EQ(markup.GetChildAttributeInt("Version"), 1) << "writers leave their element current";
    EXPECT_EQ(Compact(markup),
              "<Doc><CTestShapeData Version=\"1\"><Radius>9.9999999999999995e-008</Radius>"
              "<Sides>-3</Sides><Color>4294967295</Color><Filled>1</Filled>"
              "<Name>a &lt;b&gt; &amp; c</Name><Origin><CTestPointData Version=\"1\">"
              "<X>0.10000000000000001</X><Y>-25.399999999999999</Y></CTestPointData></Origin>"
              "</CTestShapeData></Doc>");

    CTestShape read;
    const CResultWMessages result = ReadShape(markup.GetDocument(), read);
    EXPECT_TRUE(result == CResult::OK);
    EXPECT_EQ(std::bit_cast<std::uint64_t>(read.radius), std::bit_cast<std::uint64_t>(1e-7));
    EXPECT_EQ(read.sides, -3);
    EXPECT_EQ(read.color, 0xFFFFFFFFU);
    EXPECT_TRUE(read.filled);
    EXPECT_EQ(read.name, "a <b> & c");
    EXPECT_EQ(read.origin.x, 0.1);
    EXPECT_EQ(read.origin.y, -25.4);
}

TEST(XmlClassElements, OrderVersionAndExtraElementsDoNotMatter)
{
    // Radius is read first but stands last, so the reader has to go back for Sides and must not
    // search on from the field it found before. The version is 2 here and absent on the point,
    // which shows that the number does not decide whether an element is read.
    const std::string shuffled = "<Doc><Other/><CTestShapeData Version=\"2\"><Unknown>9</Unknown>"
                                 "<Origin><CTestPointData><Y>2</Y><X>1</X></CTestPointData>"
                                 "</Origin><Name>ring</Name><Filled>1</Filled><Color>255</Color>"
                                 "<Sides>5</Sides><Radius>0.10000000000000001</Radius>"
                                 "</CTestShapeData></Doc>";
    CTestShape shape;
    EXPECT_TRUE(ReadShape(shuffled, shape) == CResult::OK);
    EXPECT_EQ(shape.radius, 0.1);
    EXPECT_EQ(shape.sides, 5);
    EXPECT_EQ(shape.color, 255U);
    EXPECT_TRUE(shape.filled);
    EXPECT_EQ(shape.name, "ring");
    EXPECT_EQ(shape.origin.x, 1.0);
    EXPECT_EQ(shape.origin.y, 2.0);
}

// Each discipline for a missing field: the field keeps its value, the others are still read.
TEST(XmlClassElements, MissingFieldDisciplines)
{
    struct CCase
    {
        const char* name;
        CXmlMissing discipline;
        int state;
        CTexts errors;
    };
    // Required and Reported both end in Error; they differ in that just Reported names the field.
    // A caller that shows the messages to a user gets nothing to show from a Required field that
    // is missing.
    const CCase cases[] = {
        {"optional", CXmlMissing::Optional, CResult::OK, {}},
        {"required", CXmlMissing::Required, CResult::Error, {}},
        {"reported", CXmlMissing::Reported, CResult::Error, {"Missing tag: CTestShapeData Radius"}},
    };
    // Takes out the whole element, since an element left empty would be a value that cannot be
    // read and not a missing field.
    const std::string file = Without(kShapeFile, "<Radius>0.10000000000000001</Radius>");
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestShape shape;
        shape.radiusMissing = c.discipline;
        const CResultWMessages result = ReadShape(file, shape);
        EXPECT_EQ(result.GetState(), c.state);
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_EQ(shape.radius, 1.5) << "the constructor's value stays";
        EXPECT_EQ(shape.sides, 5);
        EXPECT_EQ(shape.name, "ring");
        EXPECT_EQ(shape.origin.y, 2.0) << "fields after the missing one are read";
    }
}

TEST(XmlClassElements, SeveralMissingFieldsAreEachReportedOnce)
{
    std::string file = Without(kShapeFile, "<Sides>5</Sides>");
    file = Without(file, "<Name>ring</Name>");
    file = Replace(file, "<Y>2</Y>", "");
    CTestShape shape;
    CResultWMessages total = ReadShape(file, shape);
    // The messages come in the order in which LoadXML reads the fields, not in the order of a
    // search for damage. Y is missing too but leaves no entry, because the point reads its fields
    // as Required.
    EXPECT_EQ(total.GetErrors(),
              (CTexts{"Missing tag: CTestShapeData Sides", "Missing tag: CTestShapeData Name"}));
    EXPECT_TRUE(total.Failed()) << "the point's required Y fails without a message";
    EXPECT_EQ(shape.origin.x, 1.0);
    EXPECT_EQ(shape.origin.y, 4.0);

    // The same file read again and merged lists each message once.
    CTestShape again;
    // Merging leaves out a message that is already in the list, so two objects with the same
    // damage give two lines and not four.
    total &= ReadShape(file, again);
    EXPECT_EQ(total.GetErrors().size(), 2U);
}

TEST(XmlClassElements, MissingClassElement)
{
    struct CCase
    {
        const char* name;
        CXmlMissing discipline;
        CTexts errors;
    };
    const CCase cases[] = {
        {"optional fields", CXmlMissing::Optional, {}},
        {"required", CXmlMissing::Required, {}},
        {"reported", CXmlMissing::Reported, {"Missing tag: CTestShapeData"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTestShape shape;
        shape.otherMissing = c.discipline;
        // The name in the file lacks the ending Data, so this also shows that the tag must match
        // in full. Even with optional fields the result fails: the discipline decides about the
        // message, while an object whose class element is absent has not been read.
        const CResultWMessages result = ReadShape("<Doc><CTestShape/></Doc>", shape);
        EXPECT_TRUE(result.Failed());
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_EQ(shape.name, "default");
    }
}

// A class element name made at run time is the reader's own: the text it was made from is gone
// (and its memory used again) when the reader looks for the element and names a missing field.
TEST(XmlClassElements, ReaderKeepsANameMadeAtRunTime)
{
    // Longer than the buffer a std::string keeps inside itself, so the characters lie on the heap.
    // A short name could survive by chance inside the old object and hide a reader that kept a
    // mere reference.
    const std::string dataTag = "CTestNameLongerThanAnyInlineStringData";
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument("<Doc><" + dataTag + " Version=\"1\"/></Doc>"));
    ASSERT_TRUE(markup.FindElement());
    CResultWMessages result;
    // The name is a temporary that is destroyed at the end of this statement, so the reader needs
    // its own copy for the search and for the messages that come later.
    CXmlClassReader reader(markup, result, MakeDataTag("CTestNameLongerThanAnyInlineString"),
                           CXmlMissing::Reported);
    // Has the same length as the name, so it is likely to get the memory just given back. A reader
    // still looking there would then see number signs instead of the tag.
    const std::string reused(dataTag.size(), '#');
    EXPECT_EQ(reader.DataTag(), dataTag);
    ASSERT_TRUE(reader.EnterClassElement(CXmlSearch::FromFirstChild));
    double radius = 0.0;
    EXPECT_FALSE(reader.ReadField("Radius", radius));
    EXPECT_TRUE(reader.LeaveClassElement());
    EXPECT_EQ(result.GetErrors(), CTexts{"Missing tag: " + dataTag + " Radius"});
}

// Values in a field that cannot be taken: the field keeps its value and the result says so with a
// message naming the field and the text, also for an optional field, and never calls the element
// missing where missing fields are reported. A text that is not one number is such a value too,
// though the plain parsers read it as 0 or as the number it starts with.
TEST(XmlClassElements, UnreadableValues)
{
    struct CCase
    {
        const char* text;
        CXmlMissing discipline;
        double radius;
        int state;
        CTexts errors;
    };
    // The wording depends on the discipline: Reported says the text cannot be read, Required and
    // Optional say it is not a number, and a value too large is out of range. A long text is cut
    // after 40 characters, here after "on the", and gets three dots. White space around a number
    // is accepted, a second number is not, and 1e-400 is taken as 0.
    const CCase cases[] = {
        {"nan",
         CXmlMissing::Reported,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"nan\" cannot be read"}},
        {"inf",
         CXmlMissing::Required,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"inf\" is not a number."}},
        {"1e400",
         CXmlMissing::Optional,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"1e400\" is out of range"}},
        {"-1.#IND",
         CXmlMissing::Optional,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"-1.#IND\" is not a number."}},
        {"12abc",
         CXmlMissing::Reported,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"12abc\" cannot be read"}},
        {"0.1 inches, measured by a caliper on the tool",
         CXmlMissing::Reported,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"0.1 inches, measured by a caliper on the...\" cannot be read"}},
        {"abc",
         CXmlMissing::Required,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"abc\" is not a number."}},
        {"",
         CXmlMissing::Optional,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"\" is not a number."}},
        {"0.5 0.5",
         CXmlMissing::Optional,
         1.5,
         CResult::Error,
         {"CTestShapeData Radius: \"0.5 0.5\" is not a number."}},
        {" 0.25\n", CXmlMissing::Reported, 0.25, CResult::OK, {}},
        {"2.", CXmlMissing::Reported, 2.0, CResult::OK, {}},
        {"-.5e-1", CXmlMissing::Reported, -0.05, CResult::OK, {}},
        {"1e-400", CXmlMissing::Reported, 0.0, CResult::OK, {}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        CTestShape shape;
        shape.radiusMissing = c.discipline;
        // Only the digits are exchanged, so the Radius element stays. The empty text thus tests a
        // field that is present without content, which is an error even where a missing field is
        // allowed.
        const CResultWMessages result =
            ReadShape(Replace(kShapeFile, "0.10000000000000001", c.text), shape);
        EXPECT_EQ(shape.radius, c.radius);
        EXPECT_EQ(result.GetState(), c.state);
        EXPECT_EQ(result.GetErrors(), c.errors);
        EXPECT_EQ(shape.sides, 5);
    }

    // An integer field the same, whether its number does not fit (out of range), is no number at
    // all or is not a whole number; and a flag, which keeps its value, not the 0 the plain parser
    // gives.
    const std::pair<const char*, const char*> sidesCases[] = {
        {"4294967296", "is out of range"},
        {"-2147483649", "is out of range"},
        {"nan", "cannot be read"},
        {"-inf", "cannot be read"},
        {"1.#INF", "cannot be read"},
        {"five", "cannot be read"},
        {"5.0", "cannot be read"},
        {"5 sides", "cannot be read"},
        {"", "cannot be read"},
    };
    for (const auto& [sides, said] : sidesCases) {
        SCOPED_TRACE(sides);
        CTestShape shape;
        const CResultWMessages result = ReadShape(
            Replace(kShapeFile, "<Sides>5</Sides>", std::string("<Sides>") + sides + "</Sides>"),
            shape);
        EXPECT_EQ(shape.sides, 6);
        EXPECT_EQ(result.GetErrors(),
                  CTexts{"CTestShapeData Sides: \"" + std::string(sides) + "\" " + said});
    }
    CTestShape shape;
    // Starts as true because the plain parser gives 0 for "yes". From false, a reader that stored
    // that 0 would look the same as one that kept the value.
    shape.filled = true;
    const CResultWMessages result =
        ReadShape(Replace(kShapeFile, "<Filled>1</Filled>", "<Filled>yes</Filled>"), shape);
    EXPECT_TRUE(shape.filled);
    EXPECT_EQ(result.GetErrors(), CTexts{"CTestShapeData Filled: \"yes\" cannot be read"});
}

TEST(XmlClassElements, ListsReadInFileOrder)
{
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument("<Points Count=\"3\"><CTestPointData><X>1</X><Y>1</Y>"
                                   "</CTestPointData><Other/><CTestPointData><X>2</X><Y>2</Y>"
                                   "</CTestPointData><CTestPointData><X>3</X><Y>3</Y>"
                                   "</CTestPointData></Points>"));
    ASSERT_TRUE(markup.FindElement("Points"));
    std::vector<double> xs;
    // Each successful read leaves its point as the current child, so the next one starts behind it
    // and passes over the Other element. After the third point the required class element is
    // missing, LoadXML fails and the loop ends. Count is not used, so a wrong count in a file
    // would not matter to this loop.
    for (;;) {
        CTestPoint point;
        if (point.LoadXML(markup).Failed()) break;
        xs.push_back(point.x);
    }
    EXPECT_EQ(xs, (std::vector<double>{1.0, 2.0, 3.0}));
}

namespace {

// A base and a derived class whose objects are created by class name when read: only the
// most-derived writer wraps the element.
struct CTestBase
{
    virtual ~CTestBase() = default;
    // Virtual so that the base writer, when called for a derived object, learns the class of the
    // whole object. That answer decides which writer adds the wrapper.
    [[nodiscard]] virtual std::string ClassName() const { return "CTestBase"; }
    int color = 1;

    [[nodiscard]] virtual CResultWMessages WriteXML(CXmlMarkup& markup) const
    {
        CResultWMessages result;
        // True just for an object that is a CTestBase itself. When CTestDerived::WriteXML calls
        // this function, ClassName answers "CTestDerived", so the base part adds its data element
        // without a second wrapper.
        const bool wrapped = ClassName() == "CTestBase";
        if (wrapped) result &= AddClassWrapper(markup, "NewCut", ClassName());
        result &= AddClassElement(markup, MakeDataTag("CTestBase"));
        result &= markup.AddElement("Color", color);
        result &= markup.LeaveElement();
        // Has to follow the same condition as the wrapper. A leave without a wrapper would take
        // the derived writer out of its own element, and what it wrote next would land one level
        // too high.
        if (wrapped) result &= markup.LeaveElement();
        return result;
    }
};

struct CTestDerived : CTestBase
{
    [[nodiscard]] std::string ClassName() const override { return "CTestDerived"; }
    double width = 2.0;

    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const override
    {
        CResultWMessages result;
        const bool wrapped = ClassName() == "CTestDerived";
        if (wrapped) result &= AddClassWrapper(markup, "NewCut", ClassName());
        result &= AddClassElement(markup, MakeDataTag("CTestDerived"));
        result &= markup.AddElement("Width", width);
        // The qualified name calls the base version directly; an ordinary virtual call would come
        // back to this function without end. It runs before the derived element is left, so the
        // base data lies inside it, behind Width.
        result &= CTestBase::WriteXML(markup);
        result &= markup.LeaveElement();
        if (wrapped) result &= markup.LeaveElement();
        return result;
    }
};

}  // namespace

TEST(XmlClassElements, OnlyTheMostDerivedWriterWraps)
{
    const CTestDerived derived;
    CXmlMarkup markup;
    ASSERT_TRUE(markup.AddElement("Cuts"));
    ASSERT_TRUE(markup.EnterElement());
    EXPECT_TRUE(derived.WriteXML(markup).Succeeded());
    // Written after the derived object at the same level. It lands beside the first wrapper and
    // not inside it only if the derived writer left as many levels as it entered.
    EXPECT_TRUE(CTestBase().WriteXML(markup).Succeeded());
    ASSERT_TRUE(markup.LeaveElement());
    EXPECT_EQ(Compact(markup), "<Cuts><NewCut Class=\"CTestDerived\"><CTestDerivedData "
                               "Version=\"1\"><Width>2</Width><CTestBaseData Version=\"1\">"
                               "<Color>1</Color></CTestBaseData></CTestDerivedData></NewCut>"
                               "<NewCut Class=\"CTestBase\"><CTestBaseData Version=\"1\">"
                               "<Color>1</Color></CTestBaseData></NewCut></Cuts>");

    // The reader side finds the wrappers in order and learns each class from "Class".
    CTexts classes;
    // The last wrapper written is still the current child after the leave, so a search without
    // this reset would find nothing. A reader takes the class name from the wrapper before it
    // creates the object, and for that it need not enter the element.
    markup.ResetChildPosition();
    while (markup.FindChildElement("NewCut"))
        classes.push_back(markup.GetChildAttribute("Class"));
    EXPECT_EQ(classes, (CTexts{"CTestDerived", "CTestBase"}));
}

TEST(XmlClassElements, MessageText)
{
    EXPECT_EQ(MissingTagMessage("CBaseCutData", "Color"), "Missing tag: CBaseCutData Color");
    EXPECT_EQ(MissingTagMessage("CBaseCutData"), "Missing tag: CBaseCutData");
    EXPECT_EQ(MakeDataTag("CDPoint2D"), "CDPoint2DData");

    // One result goes through all the calls below, so the order matters: Optional has to leave it
    // at OK before Required makes it fail without a message. The two equal Reported calls then add
    // a single entry.
    CResultWMessages result;
    ReportMissing(result, CXmlMissing::Optional, "CBaseCutData", "Color");
    EXPECT_TRUE(result == CResult::OK);
    ReportMissing(result, CXmlMissing::Required, "CBaseCutData", "Color");
    EXPECT_TRUE(result.Failed());
    EXPECT_FALSE(result.HasMessages());
    ReportMissing(result, CXmlMissing::Reported, "CBaseCutData", "Color");
    ReportMissing(result, CXmlMissing::Reported, "CBaseCutData", "Color");
    EXPECT_EQ(result.GetErrors(), CTexts{"Missing tag: CBaseCutData Color"});
}
