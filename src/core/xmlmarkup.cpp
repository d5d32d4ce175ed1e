#include "core/xmlmarkup.h"

#include "core/atomicfile.h"
#include "core/stringtable.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <system_error>
#include <type_traits>

namespace {

// Element text keeps white space when it is all the text (a name of spaces reads back);
// whitespace between elements is layout and is dropped. Parsed as a fragment, text outside the
// root element is kept where IsDocumentLevel sees it; a parse of a document would drop it unseen.
constexpr unsigned kParseOptions = pugi::parse_default | pugi::parse_ws_pcdata_single |
                                   pugi::parse_declaration | pugi::parse_fragment;
// Declarations are written only when a writer adds one (AddXMLDeclaration).
constexpr unsigned kSaveOptions = pugi::format_indent | pugi::format_no_declaration;
constexpr const char* kIndent = "\t";

constexpr unsigned kMissingTagString = 622;
constexpr unsigned kNotANumberString = 1247;   // "is not a number."
constexpr unsigned kReadAndUsedString = 2034;  // "%1: %2 read, %3 used"
constexpr unsigned kUnreadableValueString = 2035;
constexpr unsigned kUnreadableLeftOutString = 2036;
constexpr unsigned kOutOfRangeString = 2069;  // "%1: \"%2\" is out of range"
// Text taken from a file is shown at most this long in a message.
constexpr std::size_t kMaxShownText = 40;
constexpr unsigned kCountMismatchString = 482;

// Text from a file as a message shows it: cut after kMaxShownText characters, marked "...".
std::string ShownText(std::string_view text)
{
    std::string shown(text.substr(0, kMaxShownText));
    if (text.size() > kMaxShownText) shown += "...";
    return shown;
}

// XML has no NUL character, and a parse stops reading at one without a word, taking what came
// before it for the whole text: a text holding one is no document, wherever it stands.
bool HoldsNul(std::string_view text)
{
    return text.find('\0') != std::string_view::npos;
}

// Whether a parsed text is a document's top level: one element, and besides it nothing but
// markup (declarations, comments, instructions; white space between them is dropped). Text or
// character data outside the root element is not XML, and neither is a second root element: the
// fragment parse takes both, where a reader would read the first and drop the rest unseen.
bool IsDocumentLevel(const pugi::xml_document& document)
{
    int elements = 0;
    for (pugi::xml_node node = document.first_child(); node; node = node.next_sibling()) {
        const pugi::xml_node_type type = node.type();
        if (type == pugi::node_pcdata || type == pugi::node_cdata) return false;
        if (type == pugi::node_element && ++elements > 1) return false;
    }
    return elements == 1;
}

// No node. Positions are cleared by copying it: pugixml compiles even the constructor of an
// empty node out of line, and the navigator clears positions in its inner loops.
const pugi::xml_node kNoNode;

// pugixml compiles every member of a node out of line, even the test for no node and the
// comparison of two nodes, and the navigator asks them at every step. A node is the pointer to
// its data, null for no node, which a derived class may name.
class CNodeHandle : public pugi::xml_node
{
  public:
    static constexpr auto kData = &CNodeHandle::_root;
};

bool IsNull(const pugi::xml_node& node)
{
    return node.*CNodeHandle::kData == nullptr;
}

bool IsSameNode(const pugi::xml_node& node, const pugi::xml_node& other)
{
    return node.*CNodeHandle::kData == other.*CNodeHandle::kData;
}

// Enough for "-2.2250738585072014e-308" and any int or unsigned text.
constexpr std::size_t kNumberBufferSize = 32;
using CNumberBuffer = std::array<char, kNumberBufferSize>;

// ---------------------------------------------------------------------------------------------
// Number text

// The white space the C run time's conversions skip.
bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Gives the exponent of the number text at the start of buffer at least three digits ("e-08"
// becomes "e-008"), as the layer's number forms have them; answers the new length. std::to_chars
// writes a sign and two or three digits after the "e", and no other "e", so only an "e" four
// places from the end needs a digit more.
std::size_t PadExponent(CNumberBuffer& buffer, std::size_t length)
{
    if (length < 4 || buffer[length - 4] != 'e') return length;
    assert(length < buffer.size() && "the longest number text leaves room");
    buffer[length] = buffer[length - 1];
    buffer[length - 1] = buffer[length - 2];
    buffer[length - 2] = '0';
    return length + 1;
}

std::string_view FormatDoubleTo(CNumberBuffer& buffer, double value)
{
    // std::to_chars with a precision follows printf's "%.*g" exactly, in the "C" locale.
    char* const first = buffer.data();
    const auto [end, error] =
        std::to_chars(first, first + buffer.size(), value, std::chars_format::general, 17);
    assert(error == std::errc());
    if (error != std::errc()) return {};
    return {first, PadExponent(buffer, static_cast<std::size_t>(end - first))};
}

std::string_view FormatShortestDoubleTo(CNumberBuffer& buffer, double value)
{
    // The shortest scientific text that reads back exactly gives the significant digits the
    // value needs and its decimal exponent.
    char* const first = buffer.data();
    const auto [shortestEnd, shortestError] =
        std::to_chars(first, first + buffer.size(), value, std::chars_format::scientific);
    assert(shortestError == std::errc());
    if (shortestError != std::errc()) return {};
    const std::string_view shortest(first, static_cast<std::size_t>(shortestEnd - first));
    const std::size_t e = shortest.find('e');
    if (e == std::string_view::npos) return shortest;  // "nan", "inf"
    const std::string_view mantissa = shortest.substr(0, e);
    const auto digits = static_cast<int>(std::count_if(mantissa.begin(), mantissa.end(), IsDigit));
    int exponent = 0;
    static_cast<void>(std::from_chars(shortest.data() + e + 1 + (shortest[e + 1] == '+' ? 1 : 0),
                                      shortestEnd, exponent));

    // "%.17g" writes fixed notation for exponents from -4 to 16; with at least the integer
    // digits as precision "%.*g" keeps to that, so 100 stays "100" and not "1e+002". printf
    // rounds the exact value, which in rare cases at a power of two needs one digit more than
    // the shortest text to read back.
    int precision = exponent >= 0 && exponent <= 16 ? std::max(digits, exponent + 1) : digits;
    for (;; ++precision) {
        const auto [end, error] = std::to_chars(first, first + buffer.size(), value,
                                                std::chars_format::general, precision);
        assert(error == std::errc());
        if (error != std::errc()) return {};
        double readBack = 0.0;
        static_cast<void>(std::from_chars(first, end, readBack));
        if (readBack == value || precision >= 17)
            return {first, PadExponent(buffer, static_cast<std::size_t>(end - first))};
    }
}

template <class T>
std::string_view FormatIntegerTo(CNumberBuffer& buffer, T value)
{
    char* const first = buffer.data();
    const auto [end, error] = std::to_chars(first, first + buffer.size(), value);
    assert(error == std::errc());
    if (error != std::errc()) return {};
    return {first, static_cast<std::size_t>(end - first)};
}

// Skips white space and reads an optional sign; returns the position after them.
std::size_t SkipSpaceAndSign(std::string_view text, bool& negative)
{
    std::size_t i = 0;
    while (i < text.size() && IsSpace(text[i]))
        ++i;
    negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        negative = text[i] == '-';
        ++i;
    }
    return i;
}

bool StartsWithNoCase(std::string_view text, std::string_view word)
{
    if (text.size() < word.size()) return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        const char c = text[i];
        const char lower = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
        if (lower != word[i]) return false;
    }
    return true;
}

// Words that other programs write for values that are not finite: "nan", "inf", "infinity" in
// any case. rest follows the white space and sign.
bool IsNotFiniteWord(std::string_view rest)
{
    return StartsWithNoCase(rest, "inf") || StartsWithNoCase(rest, "nan");
}

// For a decimal text that std::from_chars found out of range: true when it is too large,
// false when it is too small (underflow). Decided from the position of the first non-zero
// digit and the exponent.
bool IsOverflow(std::string_view number)
{
    std::size_t i = 0;
    long long magnitude = 0;  // decimal exponent of the first non-zero digit
    bool seenNonZero = false;
    long long integerDigits = 0;
    for (; i < number.size() && IsDigit(number[i]); ++i) {
        if (number[i] != '0' || seenNonZero) {
            seenNonZero = true;
            ++integerDigits;
        }
    }
    if (seenNonZero) {
        magnitude = integerDigits - 1;
    } else if (i < number.size() && number[i] == '.') {
        long long zeros = 0;
        for (++i; i < number.size() && IsDigit(number[i]); ++i) {
            if (number[i] != '0') {
                seenNonZero = true;
                break;
            }
            ++zeros;
        }
        magnitude = -(zeros + 1);
    }
    while (i < number.size() && number[i] != 'e' && number[i] != 'E')
        ++i;
    long long exponent = 0;
    if (i < number.size()) {
        bool negative = false;
        ++i;
        if (i < number.size() && (number[i] == '+' || number[i] == '-')) {
            negative = number[i] == '-';
            ++i;
        }
        // Saturate: only the sign of the sum matters, far beyond any double's range.
        for (; i < number.size() && IsDigit(number[i]); ++i)
            exponent = std::min<long long>(exponent * 10 + (number[i] - '0'), 1'000'000'000);
        if (negative) exponent = -exponent;
    }
    return magnitude + exponent > 0;
}

// The sign and decimal digits at the start of an integer text.
struct CMagnitude
{
    std::uint64_t value = 0;  // saturated beyond every 32-bit value
    std::size_t end = 0;      // the position after the last digit
    bool negative = false;
    bool digits = false;     // whether there was any
    bool overflow = false;   // more than the saturated value holds
    bool notFinite = false;  // a spelling of a value that is not finite, which atoi would read
                             // as 0, or as the 1 of "1.#INF"
};

CMagnitude ReadMagnitude(std::string_view text)
{
    constexpr std::uint64_t kLimit = std::uint64_t{1} << 40;
    CMagnitude magnitude;
    const std::size_t start = SkipSpaceAndSign(text, magnitude.negative);
    std::size_t i = start;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        if (magnitude.value < kLimit)
            magnitude.value = magnitude.value * 10 + static_cast<std::uint64_t>(text[i] - '0');
        else
            magnitude.overflow = true;
    }
    magnitude.end = i;
    magnitude.digits = i > start;
    if (magnitude.value >= kLimit) magnitude.overflow = true;
    // "1.#INF", "1.#IND", "1.#QNAN": how some C run times spell values that are not finite.
    magnitude.notFinite =
        magnitude.digits ? text.substr(i).starts_with(".#") : IsNotFiniteWord(text.substr(start));
    return magnitude;
}

std::string_view NameText(CXmlName name)
{
    return name.IsNull() ? std::string_view{} : std::string_view(name.Get());
}

// Whether pugixml's search by name finds only elements with that name. Besides elements only
// the declaration has a name here ("xml": processing instructions are neither read nor
// written), so only that name, and no name at all, needs the node kinds checked.
bool FindsOnlyElements(CXmlName name)
{
    return !name.IsNull() && !(name.Get()[0] == 'x' && std::strcmp(name.Get(), "xml") == 0);
}

// From node (a child, or null) on, the first element with that name (null: any).
pugi::xml_node SkipToElement(pugi::xml_node node, CXmlName name)
{
    while (!IsNull(node) && node.type() != pugi::node_element)
        node = name.IsNull() ? node.next_sibling() : node.next_sibling(name.Get());
    return node;
}

// The first element child of parent with that name (null: any). A named search lets pugixml
// scan the siblings itself, which is most of the navigator's reading time.
pugi::xml_node FirstElement(const pugi::xml_node& parent, CXmlName name)
{
    if (FindsOnlyElements(name)) return parent.child(name.Get());
    return SkipToElement(name.IsNull() ? parent.first_child() : parent.child(name.Get()), name);
}

// The next element sibling of node with that name (null: any).
pugi::xml_node ElementAfter(const pugi::xml_node& node, CXmlName name)
{
    if (FindsOnlyElements(name)) return node.next_sibling(name.Get());
    return SkipToElement(name.IsNull() ? node.next_sibling() : node.next_sibling(name.Get()), name);
}

// Finds the next element child of parent after `after` (from the first child when null) with
// that name (null: any).
bool FindNextElement(const pugi::xml_node& parent, const pugi::xml_node& after, CXmlName name,
                     pugi::xml_node& found)
{
    found = IsNull(after) ? FirstElement(parent, name) : ElementAfter(after, name);
    return !IsNull(found);
}

// Collects the saved document in a string. pugixml writes a carriage return in element text as
// it is, and every reader of XML turns line ends into line feeds, so a name holding "\r\n"
// would come back as "\n": it becomes a character reference here. Nothing else in the output
// holds a raw carriage return: attribute values get references from pugixml, and the line
// breaks between elements are line feeds.
class CStringWriter : public pugi::xml_writer
{
  public:
    explicit CStringWriter(std::string& text) : m_text(text) {}
    void write(const void* data, std::size_t size) override
    {
        std::string_view chunk(static_cast<const char*>(data), size);
        for (std::size_t cr = chunk.find('\r'); cr != std::string_view::npos;
             cr = chunk.find('\r')) {
            m_text.append(chunk.substr(0, cr));
            m_text.append("&#13;");
            chunk.remove_prefix(cr + 1);
        }
        m_text.append(chunk);
    }

  private:
    std::string& m_text;
};

bool ReadWholeFile(const std::filesystem::path& path, std::string& bytes)
{
    struct CClose
    {
        void operator()(std::FILE* file) const { std::fclose(file); }
    };
    const std::unique_ptr<std::FILE, CClose> file(std::fopen(path.c_str(), "rb"));
    if (!file) return false;
    std::array<char, 65536> chunk{};
    for (;;) {
        const std::size_t read = std::fread(chunk.data(), 1, chunk.size(), file.get());
        bytes.append(chunk.data(), read);
        if (read < chunk.size()) break;
    }
    return std::ferror(file.get()) == 0;
}

}  // namespace

std::string FormatXmlDouble(double value)
{
    CNumberBuffer buffer;
    return std::string(FormatDoubleTo(buffer, value));
}

std::string FormatXmlShortestDouble(double value)
{
    CNumberBuffer buffer;
    return std::string(FormatShortestDoubleTo(buffer, value));
}

std::string FormatXmlInt(int value)
{
    CNumberBuffer buffer;
    return std::string(FormatIntegerTo(buffer, value));
}

std::string FormatXmlULong(std::uint32_t value)
{
    CNumberBuffer buffer;
    return std::string(FormatIntegerTo(buffer, value));
}

namespace {

// How the number at the start of a text was read, and the position after its last character
// (meaningful for a Number).
struct CNumberRead
{
    CXmlNumberStatus status = CXmlNumberStatus::NoNumber;
    std::size_t end = 0;
    // An Unreadable number that is too large for the type, as opposed to a spelling of a value
    // that is not finite; end is then the position after it.
    bool outOfRange = false;
};

CNumberRead ReadDoubleText(std::string_view text, double& value)
{
    bool negative = false;
    const std::size_t start = SkipSpaceAndSign(text, negative);
    const std::string_view rest = text.substr(start);
    value = 0.0;
    const bool startsNumber =
        !rest.empty() &&
        (IsDigit(rest[0]) || (rest[0] == '.' && rest.size() > 1 && IsDigit(rest[1])));
    if (!startsNumber)
        return {IsNotFiniteWord(rest) ? CXmlNumberStatus::Unreadable : CXmlNumberStatus::NoNumber};
    // The text starts with a digit or ".digit", so from_chars reads only the decimal forms
    // (never "inf", "nan" or a second sign).
    double number = 0.0;
    const char* const first = rest.data();
    const char* const last = first + rest.size();
    const auto [end, error] = std::from_chars(first, last, number, std::chars_format::general);
    const std::size_t read = start + static_cast<std::size_t>(end - first);
    if (error == std::errc::result_out_of_range) {
        if (IsOverflow(std::string_view(first, static_cast<std::size_t>(end - first))))
            return {CXmlNumberStatus::Unreadable, read, true};
        value = negative ? -0.0 : 0.0;  // too small for a double: the nearest value is zero
        return {CXmlNumberStatus::Number, read};
    }
    if (error != std::errc()) return {CXmlNumberStatus::NoNumber};
    // "1.#INF", "1.#QNAN" and the like: how some run times spell values that are not finite.
    if (end != last && *end == '#' && end[-1] == '.') return {CXmlNumberStatus::Unreadable};
    value = negative ? -number : number;
    return {CXmlNumberStatus::Number, read};
}

CNumberRead ReadIntText(std::string_view text, int& value)
{
    const CMagnitude magnitude = ReadMagnitude(text);
    if (magnitude.notFinite) {
        value = 0;
        return {CXmlNumberStatus::Unreadable};
    }
    if (!magnitude.digits) {
        value = 0;
        return {CXmlNumberStatus::NoNumber};
    }
    const bool negative = magnitude.negative;
    const std::uint64_t limit = negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
    if (magnitude.overflow || magnitude.value > limit) {
        value = negative ? INT_MIN : INT_MAX;
        return {CXmlNumberStatus::Unreadable, magnitude.end, true};
    }
    value = negative ? static_cast<int>(-static_cast<std::int64_t>(magnitude.value))
                     : static_cast<int>(magnitude.value);
    return {CXmlNumberStatus::Number, magnitude.end};
}

CNumberRead ReadULongText(std::string_view text, std::uint32_t& value)
{
    const CMagnitude magnitude = ReadMagnitude(text);
    if (magnitude.notFinite) {
        value = 0;
        return {CXmlNumberStatus::Unreadable};
    }
    if (!magnitude.digits) {
        value = 0;
        return {CXmlNumberStatus::NoNumber};
    }
    if (magnitude.overflow || magnitude.value > std::numeric_limits<std::uint32_t>::max()) {
        value = std::numeric_limits<std::uint32_t>::max();
        return {CXmlNumberStatus::Unreadable, magnitude.end, true};
    }
    // As strtoul does: a minus sign negates in unsigned arithmetic, so "-1" is 0xFFFFFFFF.
    const auto bits = static_cast<std::uint32_t>(magnitude.value);
    value = magnitude.negative ? static_cast<std::uint32_t>(0U - bits) : bits;
    return {CXmlNumberStatus::Number, magnitude.end};
}

// Reads a text that holds one number and nothing but white space around it into value; false
// (value unchanged) for any other text: "12abc", "1.5" for an integer and "3 4" are damaged
// values, not the number they start with. The number is read once, and its end tells the rest.
bool OnlySpaceFrom(std::string_view text, std::size_t from)
{
    for (std::size_t i = from; i < text.size(); ++i)
        if (!IsSpace(text[i])) return false;
    return true;
}

template <class T, CNumberRead (*Read)(std::string_view, T&)>
bool ReadWholeNumber(std::string_view text, T& value)
{
    T read{};
    const CNumberRead number = Read(text, read);
    if (number.status != CXmlNumberStatus::Number || !OnlySpaceFrom(text, number.end)) return false;
    value = read;
    return true;
}

// Whether text holds one number, with nothing but white space around it, that is too large for
// T: a value out of range rather than a damaged one.
template <class T, CNumberRead (*Read)(std::string_view, T&)>
bool IsWholeNumberOutOfRange(std::string_view text)
{
    T ignored{};
    const CNumberRead number = Read(text, ignored);
    return number.outOfRange && OnlySpaceFrom(text, number.end);
}

constexpr auto ReadWholeDouble = ReadWholeNumber<double, ReadDoubleText>;
constexpr auto ReadWholeInt = ReadWholeNumber<int, ReadIntText>;
constexpr auto ReadWholeULong = ReadWholeNumber<std::uint32_t, ReadULongText>;
constexpr auto IsDoubleOutOfRange = IsWholeNumberOutOfRange<double, ReadDoubleText>;
constexpr auto IsULongOutOfRange = IsWholeNumberOutOfRange<std::uint32_t, ReadULongText>;

}  // namespace

CXmlNumberStatus ParseXmlDouble(std::string_view text, double& value)
{
    return ReadDoubleText(text, value).status;
}

CXmlNumberStatus ParseXmlInt(std::string_view text, int& value)
{
    return ReadIntText(text, value).status;
}

CXmlNumberStatus ParseXmlULong(std::string_view text, std::uint32_t& value)
{
    return ReadULongText(text, value).status;
}

bool IsXmlIntOutOfRange(std::string_view text)
{
    return IsWholeNumberOutOfRange<int, ReadIntText>(text);
}

// ---------------------------------------------------------------------------------------------
// CXmlMarkup: whole document

CXmlMarkup::CXmlMarkup()
{
    ResetPositions();
}

void CXmlMarkup::ResetPositions()
{
    m_parent = m_document;
    m_grandparent = kNoNode;
    m_current = kNoNode;
    m_child = kNoNode;
}

void CXmlMarkup::ClearDocument()
{
    // The document goes first: it may point into the adopted text.
    m_document.reset();
    std::string().swap(m_text);
    ResetPositions();
}

bool CXmlMarkup::KeepParsed(const pugi::xml_parse_result& parsed, bool holdsNul)
{
    // A NUL byte is a NUL character in a text of single bytes; in UTF-16 or UTF-32 most
    // characters hold one.
    const bool singleBytes =
        parsed.encoding == pugi::encoding_utf8 || parsed.encoding == pugi::encoding_latin1;
    if (!parsed || (holdsNul && singleBytes) || !IsDocumentLevel(m_document)) {
        ClearDocument();
        return false;
    }
    ResetPositions();
    return true;
}

bool CXmlMarkup::ParseInPlace(std::string text, pugi::xml_encoding encoding)
{
    ClearDocument();
    if (text.empty()) return true;
    m_text = std::move(text);
    const bool holdsNul = HoldsNul(m_text);
    return KeepParsed(
        m_document.load_buffer_inplace(m_text.data(), m_text.size(), kParseOptions, encoding),
        holdsNul);
}

bool CXmlMarkup::SetDocument(std::string_view text)
{
    ClearDocument();
    if (text.empty()) return true;
    // UTF-8: the text is no document before it is parsed.
    if (HoldsNul(text)) return false;
    return KeepParsed(
        m_document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8),
        false);
}

bool CXmlMarkup::AdoptDocument(std::string text)
{
    return ParseInPlace(std::move(text), pugi::encoding_utf8);
}

std::string CXmlMarkup::GetDocument() const
{
    std::string text;
    AppendDocument(text);
    return text;
}

void CXmlMarkup::AppendDocument(std::string& text, unsigned depth) const
{
    CStringWriter writer(text);
    if (depth == 0) {
        m_document.save(writer, kIndent, kSaveOptions, pugi::encoding_utf8);
        return;
    }
    // The document node itself would be indented too when printed at a depth: its nodes are
    // printed one by one instead.
    for (pugi::xml_node node = m_document.first_child(); node; node = node.next_sibling())
        node.print(writer, kIndent, kSaveOptions, pugi::encoding_utf8, depth);
}

bool CXmlMarkup::HasSingleRoot() const
{
    // Documents that did not parse are never kept, so only the root count is left to check.
    int roots = 0;
    for (pugi::xml_node node = m_document.first_child(); node; node = node.next_sibling())
        if (node.type() == pugi::node_element && ++roots > 1) return false;
    return roots == 1;
}

bool CXmlMarkup::Load(const std::filesystem::path& path)
{
    ClearDocument();
    // Only plain files: a directory, a device or a pipe is no document.
    std::error_code error;
    if (!std::filesystem::is_regular_file(path, error)) return false;
    std::string bytes;
    if (!ReadWholeFile(path, bytes)) return false;
    // The encoding comes from the byte-order mark or the declaration; UTF-8 otherwise.
    if (!ParseInPlace(std::move(bytes), pugi::encoding_auto) || !HasSingleRoot()) {
        ClearDocument();
        return false;
    }
    return true;
}

bool CXmlMarkup::Save(const std::filesystem::path& path) const
{
    // Written beside the target and renamed over it, so a failed save never destroys the file
    // that was there.
    return SaveTextFileAtomically(path, GetDocument()).Succeeded();
}

bool CXmlMarkup::AddXMLDeclaration()
{
    pugi::xml_node declaration = m_document.first_child();
    if (declaration.type() != pugi::node_declaration)
        declaration = m_document.prepend_child(pugi::node_declaration);
    if (!declaration) return false;
    pugi::xml_attribute version = declaration.attribute("version");
    if (!version) version = declaration.append_attribute("version");
    pugi::xml_attribute encoding = declaration.attribute("encoding");
    if (!encoding) encoding = declaration.append_attribute("encoding");
    return version.set_value("1.0") && encoding.set_value("UTF-8");
}

// ---------------------------------------------------------------------------------------------
// CXmlMarkup: moving

void CXmlMarkup::ResetMainPosition()
{
    m_current = kNoNode;
    m_child = kNoNode;
}

bool CXmlMarkup::FindElement(CXmlName name)
{
    pugi::xml_node node = kNoNode;
    if (!FindNextElement(m_parent, m_current, name, node)) return false;
    m_current = node;
    m_child = kNoNode;
    return true;
}

void CXmlMarkup::ResetChildPosition()
{
    m_child = kNoNode;
}

bool CXmlMarkup::FindChildElement(CXmlName name)
{
    // Without a current element there is no current child either, and the search of a null
    // node finds nothing.
    pugi::xml_node node = kNoNode;
    if (!FindNextElement(m_current, m_child, name, node)) return false;
    m_child = node;
    return true;
}

bool CXmlMarkup::FindFirstChildElement(CXmlName name)
{
    m_child = FirstElement(m_current, name);
    return !IsNull(m_child);
}

bool CXmlMarkup::EnterElement()
{
    if (IsNull(m_current)) return false;
    m_grandparent = m_parent;
    m_parent = m_current;
    m_current = m_child;
    m_child = kNoNode;
    return true;
}

bool CXmlMarkup::LeaveElement()
{
    if (IsSameNode(m_parent, m_document)) return false;
    m_child = m_current;
    m_current = m_parent;
    m_parent = IsNull(m_grandparent) ? m_parent.parent() : m_grandparent;
    m_grandparent = kNoNode;
    return true;
}

// ---------------------------------------------------------------------------------------------
// CXmlMarkup: writing

bool CXmlMarkup::InsertElement(pugi::xml_node parent, pugi::xml_node after, CXmlName name,
                               std::string_view text, pugi::xml_node& added)
{
    assert(!name.IsNull() && *name.Get() != '\0' && "an element needs a name");
    if (name.IsNull() || *name.Get() == '\0') return false;
    pugi::xml_node node = IsNull(after) ? parent.append_child(pugi::node_element)
                                        : parent.insert_child_after(pugi::node_element, after);
    if (IsNull(node)) return false;
    bool written = node.set_name(name.Get());
    if (written && !text.empty())
        written = node.append_child(pugi::node_pcdata).set_value(text.data(), text.size());
    if (!written) {
        parent.remove_child(node);
        return false;
    }
    added = node;
    return true;
}

bool CXmlMarkup::AddElement(CXmlName name)
{
    return AddElement(name, std::string_view{});
}

bool CXmlMarkup::AddElement(CXmlName name, std::string_view text)
{
    pugi::xml_node added = kNoNode;
    if (!InsertElement(m_parent, m_current, name, text, added)) return false;
    m_current = added;
    m_child = kNoNode;
    return true;
}

bool CXmlMarkup::AddElement(CXmlName name, int value)
{
    CNumberBuffer buffer;
    return AddElement(name, FormatIntegerTo(buffer, value));
}

bool CXmlMarkup::AddElement(CXmlName name, double value)
{
    // A value that is not finite would come back as unreadable text: it is not written.
    if (!std::isfinite(value)) return false;
    CNumberBuffer buffer;
    return AddElement(name, FormatDoubleTo(buffer, value));
}

bool CXmlMarkup::AddChildElement(CXmlName name)
{
    return AddChildElement(name, std::string_view{});
}

bool CXmlMarkup::AddChildElement(CXmlName name, std::string_view text)
{
    if (IsNull(m_current)) return false;
    pugi::xml_node added = kNoNode;
    if (!InsertElement(m_current, m_child, name, text, added)) return false;
    m_child = added;
    return true;
}

bool CXmlMarkup::AddChildElement(CXmlName name, int value)
{
    CNumberBuffer buffer;
    return AddChildElement(name, FormatIntegerTo(buffer, value));
}

bool CXmlMarkup::AddChildElement(CXmlName name, double value)
{
    if (!std::isfinite(value)) return false;
    CNumberBuffer buffer;
    return AddChildElement(name, FormatDoubleTo(buffer, value));
}

bool CXmlMarkup::AddAndEnterElement(CXmlName name, CXmlName attribute, std::string_view value)
{
    assert(!attribute.IsNull() && *attribute.Get() != '\0' && "an attribute needs a name");
    if (attribute.IsNull() || *attribute.Get() == '\0') return false;
    pugi::xml_node added = kNoNode;
    if (!InsertElement(m_parent, m_current, name, {}, added)) return false;
    // The new element has no attributes yet: the attribute is appended without a search.
    if (!added.append_attribute(attribute.Get()).set_value(value.data(), value.size())) {
        m_parent.remove_child(added);
        return false;
    }
    m_grandparent = m_parent;
    m_parent = added;
    m_current = kNoNode;
    m_child = kNoNode;
    return true;
}

bool CXmlMarkup::SetAttribute(CXmlName name, std::string_view text)
{
    assert(!name.IsNull() && *name.Get() != '\0' && "an attribute needs a name");
    if (IsNull(m_current) || name.IsNull() || *name.Get() == '\0') return false;
    pugi::xml_attribute attribute = m_current.attribute(name.Get());
    if (!attribute) attribute = m_current.append_attribute(name.Get());
    // An attribute that could not be added takes no value either.
    return attribute.set_value(text.data(), text.size());
}

bool CXmlMarkup::SetAttribute(CXmlName name, int value)
{
    CNumberBuffer buffer;
    return SetAttribute(name, FormatIntegerTo(buffer, value));
}

// ---------------------------------------------------------------------------------------------
// CXmlMarkup: reading

const char* CXmlMarkup::ChildText() const
{
    return m_child.child_value();  // "" for no child
}

const char* CXmlMarkup::CheckedChildText() const
{
    // Text is there only with a child, so the child is looked at only for empty text.
    const char* text = m_child.child_value();
    return *text != '\0' || !IsNull(m_child) ? text : nullptr;
}

std::string CXmlMarkup::GetAttribute(CXmlName name) const
{
    if (IsNull(m_current) || name.IsNull()) return {};
    return m_current.attribute(name.Get()).value();
}

std::string CXmlMarkup::GetChildAttribute(CXmlName name) const
{
    if (IsNull(m_child) || name.IsNull()) return {};
    return m_child.attribute(name.Get()).value();
}

std::string CXmlMarkup::GetChildText() const
{
    return ChildText();
}

std::string_view CXmlMarkup::PeekChildText() const
{
    return ChildText();
}

int CXmlMarkup::GetAttributeInt(CXmlName name) const
{
    int value = 0;
    if (!IsNull(m_current) && !name.IsNull())
        static_cast<void>(ParseXmlInt(m_current.attribute(name.Get()).value(), value));
    return value;
}

int CXmlMarkup::GetChildAttributeInt(CXmlName name) const
{
    int value = 0;
    if (!IsNull(m_child) && !name.IsNull())
        static_cast<void>(ParseXmlInt(m_child.attribute(name.Get()).value(), value));
    return value;
}

namespace {

template <class T>
bool ReadCheckedAttribute(const pugi::xml_node& node, CXmlName name, T& value,
                          bool (*readWhole)(std::string_view, T&))
{
    if (name.IsNull()) return false;
    // A null node has no attributes, and only a present attribute has text: presence is asked
    // only for empty text.
    const pugi::xml_attribute attribute = node.attribute(name.Get());
    const char* const text = attribute.value();
    if (*text == '\0' && !attribute) return false;
    return readWhole(text, value);
}

}  // namespace

bool CXmlMarkup::ReadChildDouble(double& value) const
{
    const char* const text = CheckedChildText();
    return text != nullptr && ReadWholeDouble(text, value);
}

bool CXmlMarkup::ReadChildInt(int& value) const
{
    const char* const text = CheckedChildText();
    return text != nullptr && ReadWholeInt(text, value);
}

bool CXmlMarkup::ReadAttributeInt(CXmlName name, int& value) const
{
    return ReadCheckedAttribute(m_current, name, value, ReadWholeInt);
}

bool CXmlMarkup::ReadChildAttributeInt(CXmlName name, int& value) const
{
    return ReadCheckedAttribute(m_child, name, value, ReadWholeInt);
}

// ---------------------------------------------------------------------------------------------
// Class elements

std::string MakeDataTag(std::string_view className)
{
    std::string tag(className);
    tag += "Data";
    return tag;
}

std::string MissingTagMessage(std::string_view dataTag, std::string_view field)
{
    std::string message = GetResourceString(kMissingTagString);
    message += ": ";
    message += dataTag;
    if (!field.empty()) {
        message += ' ';
        message += field;
    }
    return message;
}

std::string FieldName(std::string_view dataTag, std::string_view field)
{
    std::string name(dataTag);
    name += ' ';
    name += field;
    return name;
}

std::string ReplacedValueMessage(std::string_view name, std::string_view read,
                                 std::string_view used)
{
    return GetResourceStringWithArguments(kReadAndUsedString, {name, read, used});
}

std::string UnreadableValueMessage(std::string_view name, std::string_view text)
{
    return GetResourceStringWithArguments(kUnreadableValueString, {name, ShownText(text)});
}

std::string UnreadableElementMessage(std::string_view name, std::string_view text)
{
    return GetResourceStringWithArguments(kUnreadableLeftOutString, {name, ShownText(text)});
}

std::string OutOfRangeValueMessage(std::string_view name, std::string_view text)
{
    return GetResourceStringWithArguments(kOutOfRangeString, {name, ShownText(text)});
}

std::string CountMismatchMessage(std::string_view dataTag)
{
    std::string message = GetResourceString(kCountMismatchString);
    message += ": ";
    message += dataTag;
    return message;
}

void ReportMissing(CResultWMessages& result, CXmlMissing discipline, std::string_view dataTag,
                   std::string_view field)
{
    switch (discipline) {
    case CXmlMissing::Optional:
        break;
    case CXmlMissing::Required:
        result &= false;
        break;
    case CXmlMissing::Reported:
        result.AddError(MissingTagMessage(dataTag, field));
        break;
    }
}

bool AddClassElement(CXmlMarkup& markup, CXmlName dataTag)
{
    return markup.AddAndEnterElement(dataTag, XML_NAME::VERSION, "1");
}

bool AddClassWrapper(CXmlMarkup& markup, CXmlName wrapper, std::string_view className)
{
    return markup.AddAndEnterElement(wrapper, XML_NAME::CLASS, className);
}

CXmlClassReader::CXmlClassReader(CXmlMarkup& markup, CResultWMessages& result, const char* dataTag,
                                 CXmlMissing discipline)
    : m_markup(markup),
      m_result(result),
      m_dataTag(dataTag),
      m_discipline(discipline)
{
    assert(dataTag != nullptr && "a class element needs a name");
}

CXmlClassReader::CXmlClassReader(CXmlMarkup& markup, CResultWMessages& result, std::string dataTag,
                                 CXmlMissing discipline)
    : m_markup(markup),
      m_result(result),
      m_ownTag(std::move(dataTag)),
      m_dataTag(m_ownTag.c_str()),
      m_discipline(discipline)
{}

bool CXmlClassReader::EnterClassElement(CXmlSearch from)
{
    const bool found = from == CXmlSearch::FromFirstChild
                           ? m_markup.FindFirstChildElement(m_dataTag)
                           : m_markup.FindChildElement(m_dataTag);
    if (!found) {
        // A missing class element is always an error: there is nothing to read.
        ReportMissing(m_result,
                      m_discipline == CXmlMissing::Optional ? CXmlMissing::Required : m_discipline,
                      m_dataTag);
        return false;
    }
    if (!m_markup.EnterElement()) {
        m_result &= false;
        return false;
    }
    return true;
}

bool CXmlClassReader::LeaveClassElement()
{
    const bool left = m_markup.LeaveElement();
    if (!left) m_result &= false;
    return left;
}

bool CXmlClassReader::FindField(CXmlName field, const std::optional<CXmlMissing>& discipline)
{
    assert(!field.IsNull() && "a field needs a name");
    if (!field.IsNull() && m_markup.FindFirstChildElement(field)) return true;
    ReportMissing(m_result, discipline.value_or(m_discipline), m_dataTag, NameText(field));
    return false;
}

void CXmlClassReader::Unreadable(CXmlName field, std::string_view text, bool outOfRange,
                                 const std::optional<CXmlMissing>& discipline)
{
    const std::string name = FieldName(m_dataTag, NameText(field));
    if (outOfRange) {
        // A number the value cannot hold is a number all the same.
        m_result.AddError(OutOfRangeValueMessage(name, text));
        return;
    }
    if (discipline.value_or(m_discipline) == CXmlMissing::Reported) {
        // The element stands in the file: it is not missing, its text is no value.
        m_result.AddError(UnreadableValueMessage(name, text));
        return;
    }
    std::string message = name;
    message += ": \"";
    message += ShownText(text);
    message += "\" ";
    message += GetResourceString(kNotANumberString);
    m_result.AddError(message);
}

template <class T>
bool CXmlClassReader::ReadNumberField(CXmlName field, T& value,
                                      const std::optional<CXmlMissing>& discipline,
                                      bool (*readWhole)(std::string_view, T&),
                                      bool (*outOfRange)(std::string_view))
{
    if (!FindField(field, discipline)) return false;
    const std::string_view text = m_markup.PeekChildText();
    if (readWhole(text, value)) return true;
    Unreadable(field, text, outOfRange(text), discipline);
    return false;
}

bool CXmlClassReader::ReadField(CXmlName field, double& value,
                                const std::optional<CXmlMissing>& discipline)
{
    return ReadNumberField(field, value, discipline, ReadWholeDouble, IsDoubleOutOfRange);
}

bool CXmlClassReader::ReadField(CXmlName field, int& value,
                                const std::optional<CXmlMissing>& discipline)
{
    return ReadNumberField(field, value, discipline, ReadWholeInt, IsXmlIntOutOfRange);
}

bool CXmlClassReader::ReadField(CXmlName field, std::uint32_t& value,
                                const std::optional<CXmlMissing>& discipline)
{
    return ReadNumberField(field, value, discipline, ReadWholeULong, IsULongOutOfRange);
}

bool CXmlClassReader::ReadField(CXmlName field, bool& value,
                                const std::optional<CXmlMissing>& discipline)
{
    int number = 0;
    if (!ReadNumberField(field, number, discipline, ReadWholeInt, IsXmlIntOutOfRange)) return false;
    value = number != 0;
    return true;
}

bool CXmlClassReader::ReadField(CXmlName field, std::string& value,
                                const std::optional<CXmlMissing>& discipline)
{
    if (!FindField(field, discipline)) return false;
    value = m_markup.GetChildText();
    return true;
}
