// The XML layer every file and clipboard format goes through: the number text forms, the
// CXmlMarkup document and navigator, and the helpers persistent classes read and write their
// elements with.
//
// Number text never depends on the locale ("." is always the decimal point):
// - doubles: 17 significant digits by the rules of printf's "%.17g", with an exponent of at
//   least three digits: 0.1 -> "0.10000000000000001", 2.0 -> "2", 1e-7 ->
//   "9.9999999999999995e-008". Every finite double reads back bit for bit.
// - the shortest form of a double, for fields written with a fixed count of decimals whose
//   decimals would change the value: the same rules with the smallest precision that reads
//   back bit for bit: 33.333 -> "33.333", 0.1 -> "0.1", 1e-7 -> "1e-007".
// - int: "%d"; unsigned 32-bit values (colours, identifiers): unsigned decimal digits.
// Reading takes the longest valid prefix after leading white space, as the C run time's atof,
// atoi and strtoul do: "12abc" reads 12, "abc" and "" read 0. Text from files is never
// trusted: "nan", "inf" (also in an integer field, where atoi would read 0 or the 1 of
// "1.#INF") and numbers the type cannot hold ("1e400") never become values; the checked
// readers (Read...) report them, the plain readers (Get...) give 0 for a double and for those
// spellings, and the clamped value for an integer that does not fit.
//
// Navigation keeps three positions: the parent (whose children are walked or written), the
// current element (one of the parent's children, or none) and the current child (one of the
// current element's children, or none). A search goes on after the previous hit; additions go
// after the current element (or child). An operation that cannot do its job answers false and
// leaves the positions as they were.
//
// Persistent classes write one class element named after the class plus "Data" with the
// attribute "Version" = 1 and one child element per field; readers find each field from the
// first child on, so field order does not matter, and treat a missing field by one of three
// disciplines (CXmlMissing).
//
// Documents are UTF-8; Save writes UTF-8 without a byte-order mark. One CXmlMarkup is used by
// one thread at a time.
#pragma once

#include "core/result.h"

#include <pugixml.hpp>

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// ---------------------------------------------------------------------------------------------
// Number text

// How a number text was read.
enum class CXmlNumberStatus
{
    Number,      // a number, possibly followed by other text ("12abc" is 12)
    NoNumber,    // no number at the start of the text; the value is 0
    Unreadable,  // a number the type cannot hold or that is not finite ("1e400", "nan", "inf")
};

// A double that is not finite gives "nan", "inf" or "-inf", which no reader takes back;
// AddElement refuses such values.
[[nodiscard]] std::string FormatXmlDouble(double value);
[[nodiscard]] std::string FormatXmlShortestDouble(double value);
[[nodiscard]] std::string FormatXmlInt(int value);
[[nodiscard]] std::string FormatXmlULong(std::uint32_t value);

// Each parser skips leading white space, reads an optional sign and the longest valid prefix.
// value gets the number, 0 for NoNumber, and for Unreadable the plain readers' fallback:
// 0.0 for a double, the nearest int limit for an int, 0xFFFFFFFF for an unsigned value that
// does not fit, and 0 for a spelling of a value that is not finite. A decimal too small for a
// double ("1e-400") reads as zero of its sign. An unsigned text with a minus sign is negated
// modulo 2^32 ("-1" is 0xFFFFFFFF).
[[nodiscard]] CXmlNumberStatus ParseXmlDouble(std::string_view text, double& value);
[[nodiscard]] CXmlNumberStatus ParseXmlInt(std::string_view text, int& value);
[[nodiscard]] CXmlNumberStatus ParseXmlULong(std::string_view text, std::uint32_t& value);

// Whether text holds one whole number, with nothing but white space around it, that is too large
// for an int ("99999999999"): a value out of range rather than a damaged one. Every reader of an
// int field tells the two apart by it, and names such a text with OutOfRangeValueMessage.
[[nodiscard]] bool IsXmlIntOutOfRange(std::string_view text);

// ---------------------------------------------------------------------------------------------
// Names

// An element or attribute name as the navigator takes it: a literal or a std::string's text.
// No name (null) means "any element" to the searches.
class CXmlName
{
  public:
    constexpr CXmlName() = default;
    constexpr CXmlName(const char* name) : m_name(name) {}       // NOLINT: implicit by design
    CXmlName(const std::string& name) : m_name(name.c_str()) {}  // NOLINT: implicit by design

    [[nodiscard]] constexpr const char* Get() const { return m_name; }
    [[nodiscard]] constexpr bool IsNull() const { return m_name == nullptr; }

  private:
    const char* m_name = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Document and navigator

class CXmlMarkup
{
  public:
    CXmlMarkup();
    CXmlMarkup(const CXmlMarkup&) = delete;
    CXmlMarkup& operator=(const CXmlMarkup&) = delete;
    ~CXmlMarkup() = default;

    // --- Whole document ---

    // Replaces the document by the parsed text (empty text: an empty document) and resets the
    // positions. Text that is not XML (unended elements, mismatched tags, no element at all, a
    // second root element, text or character data outside the root element, a NUL character
    // anywhere) leaves an empty document and answers false, as Load does for such a file.
    bool SetDocument(std::string_view text);
    // As SetDocument, but the text is parsed where it lies instead of being copied: the markup
    // keeps the string as long as the document lives. A part file of many cuts is hundreds of
    // megabytes of text, and a copy is as much fresh memory again.
    bool AdoptDocument(std::string text);
    // The whole document as text, as Save writes it.
    [[nodiscard]] std::string GetDocument() const;
    // Appends the document's text to text: at depth 0 exactly GetDocument's text; at a greater
    // depth each top-level node's text with every line indented by that many levels, as the same
    // nodes would read as children of an element at depth - 1 (CXmlDocumentStream writes a long
    // document so, a piece at a time).
    void AppendDocument(std::string& text, unsigned depth = 0) const;
    // True when the document has exactly one root element: a text parsed has, unless it was empty;
    // a document written may have none or several.
    [[nodiscard]] bool HasSingleRoot() const;
    // Reads a file (UTF-8, or the encoding its byte-order mark or declaration gives) and resets
    // the positions. A file that cannot be read, does not parse or has not exactly one root
    // element leaves an empty document and answers false.
    bool Load(const std::filesystem::path& path);
    // Writes the document as UTF-8 without a byte-order mark, replacing the file atomically
    // (the old file stays when the save fails); false when the file could not be written.
    bool Save(const std::filesystem::path& path) const;
    // Puts the declaration <?xml version="1.0" encoding="UTF-8"?> at the head of the document
    // (once; a second call changes nothing). Writers of whole files call it first.
    bool AddXMLDeclaration();

    // --- Moving ---

    // The next FindElement starts with the parent's first child.
    void ResetMainPosition();
    // Moves the current element to the next element after it among the parent's children with
    // that name (null: any); the current child becomes none.
    bool FindElement(CXmlName name = {});
    // The next FindChildElement starts with the current element's first child.
    void ResetChildPosition();
    // Moves the current child to the next child of the current element after it with that name
    // (null: any).
    bool FindChildElement(CXmlName name = {});
    // ResetChildPosition and FindChildElement in one: the first child with that name (null:
    // any), or no current child when there is none.
    bool FindFirstChildElement(CXmlName name = {});
    // The current element becomes the parent, the current child the current element; no
    // current child. False when there is no current element.
    bool EnterElement();
    // The current element becomes the current child, the parent the current element, the
    // parent's parent the parent. False at the top level.
    bool LeaveElement();

    // --- Writing ---

    // Inserts a new element after the current element among the parent's children (at the end
    // when there is none) and makes it the current element, with no current child. Numbers are
    // written in the text forms above; a double that is not finite is not written (false).
    bool AddElement(CXmlName name);
    bool AddElement(CXmlName name, std::string_view text);
    bool AddElement(CXmlName name, int value);
    bool AddElement(CXmlName name, double value);
    // The same one level down: inserts a new child of the current element after the current
    // child (at the end when there is none) and makes it the current child.
    bool AddChildElement(CXmlName name);
    bool AddChildElement(CXmlName name, std::string_view text);
    bool AddChildElement(CXmlName name, int value);
    bool AddChildElement(CXmlName name, double value);
    // AddElement, SetAttribute and EnterElement in one, for an element written with one
    // attribute (a class element's "Version", a wrapper's "Class"): the new element becomes the
    // parent, with no current element. Nothing is added when it cannot be written whole.
    bool AddAndEnterElement(CXmlName name, CXmlName attribute, std::string_view value);
    // Sets an attribute of the current element.
    bool SetAttribute(CXmlName name, std::string_view text);
    bool SetAttribute(CXmlName name, int value);

    // --- Reading ---

    // Texts; empty when the element, the child or the attribute is absent.
    [[nodiscard]] std::string GetAttribute(CXmlName name) const;
    [[nodiscard]] std::string GetChildAttribute(CXmlName name) const;
    [[nodiscard]] std::string GetChildText() const;
    // The current child's text without a copy, valid until the document changes.
    [[nodiscard]] std::string_view PeekChildText() const;

    // An attribute as a number, read as described at the top; an absent attribute reads as 0.
    [[nodiscard]] int GetAttributeInt(CXmlName name) const;
    [[nodiscard]] int GetChildAttributeInt(CXmlName name) const;

    // Checked forms: false, with value unchanged, when there is nothing to read (no current
    // child, an absent attribute), the text is not one number with nothing but white space
    // around it (an empty text, "abc", "12abc", "1.5" for an integer) or the number is
    // Unreadable. Numbers are read in place from the document's text: nothing is copied.
    [[nodiscard]] bool ReadChildDouble(double& value) const;
    [[nodiscard]] bool ReadChildInt(int& value) const;
    [[nodiscard]] bool ReadAttributeInt(CXmlName name, int& value) const;
    [[nodiscard]] bool ReadChildAttributeInt(CXmlName name, int& value) const;

  private:
    [[nodiscard]] const char* ChildText() const;
    // The current child's text, or null when there is no current child.
    [[nodiscard]] const char* CheckedChildText() const;
    [[nodiscard]] bool InsertElement(pugi::xml_node parent, pugi::xml_node after, CXmlName name,
                                     std::string_view text, pugi::xml_node& added);
    void ResetPositions();
    // An empty document, no adopted text, the positions reset.
    void ClearDocument();
    // Replaces the document by text parsed in place; false (an empty document) when it does not
    // parse.
    bool ParseInPlace(std::string text, pugi::xml_encoding encoding);
    // After a parse: the positions reset on the new document, or an empty document and false
    // when the text did not parse, is no document's top level, or (holdsNul) held a NUL byte
    // where its encoding makes that a character.
    bool KeepParsed(const pugi::xml_parse_result& parsed, bool holdsNul);

    // The text the document was parsed from in place, or empty; declared before the document
    // so that it outlives it.
    std::string m_text;
    pugi::xml_document m_document;
    pugi::xml_node m_parent;   // the document node at the top level
    pugi::xml_node m_current;  // null: none
    pugi::xml_node m_child;    // null: none
    // The parent's parent when the parent was entered from it, else none (pugixml is asked): a
    // class element is entered and left once for every object read or written.
    pugi::xml_node m_grandparent;
};

// ---------------------------------------------------------------------------------------------
// Writing and reading class elements

// What a reader does when a field element (or its class element) is missing.
enum class CXmlMissing
{
    Optional,  // the field keeps its current value; no message; the result is unchanged
    Required,  // the result becomes an error, without a message
    Reported,  // "Missing tag: <class element> <field>" is added as an error
};

// Where a reader looks for its class element among the current element's children.
enum class CXmlSearch
{
    FromFirstChild,     // from the first child on
    AfterCurrentChild,  // after the previous hit, so consecutive objects of a list read in order
};

// The attributes every persistent class's elements share: a class element's version (1 in every
// file written so far; a document's root holds the program's version) and the class a wrapper
// names for its reader to create.
namespace XML_NAME {
inline constexpr const char* VERSION = "Version";
inline constexpr const char* CLASS = "Class";
}  // namespace XML_NAME

// The class element name of a run-time class: the class name followed by "Data".
[[nodiscard]] std::string MakeDataTag(std::string_view className);

// "Missing tag: <dataTag>" for a missing class element, "Missing tag: <dataTag> <field>" for a
// missing field (string 622 is "Missing tag").
[[nodiscard]] std::string MissingTagMessage(std::string_view dataTag, std::string_view field = {});
// "<dataTag> <field>": how a file's problems name a field.
[[nodiscard]] std::string FieldName(std::string_view dataTag, std::string_view field);
// "<name>: <read> read, <used> used" (string 2034): a value read from a file that could not be
// taken as it stands, and the value taken in its place.
[[nodiscard]] std::string ReplacedValueMessage(std::string_view name, std::string_view read,
                                               std::string_view used);
// "<name>: "<text>" cannot be read" (string 2035): an element that stands in the file with a text
// that is no value of its kind. Text from the file is shown up to 40 characters, followed by "..."
// when it is longer.
[[nodiscard]] std::string UnreadableValueMessage(std::string_view name, std::string_view text);
// "<name>: "<text>" cannot be read, the element is left out" (string 2036): an element whose
// text names nothing the reader knows, so that nothing of it is taken.
[[nodiscard]] std::string UnreadableElementMessage(std::string_view name, std::string_view text);
// "<name>: "<text>" is out of range" (string 2069): an element whose text is a number too large
// for the value it is read into ("99999999999" for a whole number, "1e400").
[[nodiscard]] std::string OutOfRangeValueMessage(std::string_view name, std::string_view text);
// "The number of array entries differs from the indicated amount.: <dataTag>" (string 482), the
// error of a reader whose list holds another number of entries than its "Count" announces.
[[nodiscard]] std::string CountMismatchMessage(std::string_view dataTag);

// Applies a discipline to a missing field (an empty field: the class element itself).
void ReportMissing(CResultWMessages& result, CXmlMissing discipline, std::string_view dataTag,
                   std::string_view field = {});

// Adds the class element dataTag with its version 1 after the current element and enters it.
// The caller leaves it when its fields are written.
[[nodiscard]] bool AddClassElement(CXmlMarkup& markup, CXmlName dataTag);
// Adds the wrapper of an object whose class is chosen when it is read ("NewCut", "NewPart")
// with its class attribute = className and enters it.
[[nodiscard]] bool AddClassWrapper(CXmlMarkup& markup, CXmlName wrapper,
                                   std::string_view className);

// Reads one class element into an object, applying the missing-field disciplines, and collects
// the outcome in the caller's result:
//
//   CResultWMessages result;
//   CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
//   if (!reader.EnterClassElement(CXmlSearch::AfterCurrentChild)) return result;
//   reader.ReadField("Radius", m_radius, CXmlMissing::Optional);
//   reader.ReadObject("Origin", [&](CXmlMarkup& xml) { return m_origin.LoadXML(xml); });
//   reader.LeaveClassElement();
//   return result;
//
// A number field is read only from a text that is one number with nothing but white space around
// it. A field found with any other text ("abc", an empty text, "12abc", "1.5" for an integer) or
// with one that is Unreadable (not finite, too large) keeps its value and makes the result an
// error naming the class element, the field and the text: a number too large for the field
// ("99999999999" for an int, "1e400") "<dataTag> <field>: "1e400" is out of range", whatever the
// discipline; any other text under Reported "<dataTag> <field>: "nan" cannot be read" ("Missing
// tag" is for a missing element only), otherwise "<dataTag> <field>: "nan" is not a number.". A
// value that cannot be taken is never silent, nor read as the 0 or the leading number the plain
// parsers give.
class CXmlClassReader
{
  public:
    // The class element name as a literal (or text that outlives the reader), which the reader
    // refers to: a reader is made for every object read, and most names are constants.
    CXmlClassReader(CXmlMarkup& markup, CResultWMessages& result, const char* dataTag,
                    CXmlMissing discipline);
    // A name made at run time ("<class name>Data"), which the reader keeps.
    CXmlClassReader(CXmlMarkup& markup, CResultWMessages& result, std::string dataTag,
                    CXmlMissing discipline);
    // Not copied: the name may point into the reader's own copy of it.
    CXmlClassReader(const CXmlClassReader&) = delete;
    CXmlClassReader& operator=(const CXmlClassReader&) = delete;
    ~CXmlClassReader() = default;

    // Finds the class element among the current element's children and enters it. When it is
    // missing the result becomes an error ("Missing tag: <dataTag>" under Reported, no message
    // otherwise) and the parent and current element stay as they were.
    bool EnterClassElement(CXmlSearch from);
    // Leaves the class element; a failure makes the result an error.
    bool LeaveClassElement();

    // Disciplines come by reference: a read that finds its field never looks at one, and an
    // optional passed by value is built in memory and loaded whole again at every call, a stall
    // in the loop of every reader.

    // Finds the field element from the first child on and makes it the current child; a
    // missing field is treated by the discipline (the reader's own when none is given).
    bool FindField(CXmlName field, const std::optional<CXmlMissing>& discipline = {});

    // Finds the field and reads its text into value; true when value was set. A bool is read
    // as an int, non-zero being true. A text that is not one number is refused (see above).
    bool ReadField(CXmlName field, double& value,
                   const std::optional<CXmlMissing>& discipline = {});
    bool ReadField(CXmlName field, int& value, const std::optional<CXmlMissing>& discipline = {});
    bool ReadField(CXmlName field, std::uint32_t& value,
                   const std::optional<CXmlMissing>& discipline = {});
    bool ReadField(CXmlName field, bool& value, const std::optional<CXmlMissing>& discipline = {});
    bool ReadField(CXmlName field, std::string& value,
                   const std::optional<CXmlMissing>& discipline = {});

    // Finds the field holding an embedded object, enters it, calls read (CXmlMarkup& ->
    // CResultWMessages), merges that result (messages too) and leaves again. True when the
    // field was found and read without error.
    template <class ReadFunction>
    bool ReadObject(CXmlName field, ReadFunction&& read,
                    const std::optional<CXmlMissing>& discipline = {})
    {
        if (!FindField(field, discipline)) return false;
        if (!m_markup.EnterElement()) {
            m_result &= false;
            return false;
        }
        const CResultWMessages inner = std::forward<ReadFunction>(read)(m_markup);
        m_result &= inner;
        const bool left = m_markup.LeaveElement();
        m_result &= left;
        return inner.Succeeded() && left;
    }

    [[nodiscard]] CXmlMarkup& Markup() const { return m_markup; }
    [[nodiscard]] CResultWMessages& Result() const { return m_result; }
    [[nodiscard]] std::string_view DataTag() const { return m_dataTag; }

  private:
    template <class T>
    bool ReadNumberField(CXmlName field, T& value, const std::optional<CXmlMissing>& discipline,
                         bool (*readWhole)(std::string_view, T&),
                         bool (*outOfRange)(std::string_view));
    // The error of a field found with text that is no value (outOfRange: a number too large for
    // it).
    void Unreadable(CXmlName field, std::string_view text, bool outOfRange,
                    const std::optional<CXmlMissing>& discipline);

    CXmlMarkup& m_markup;
    CResultWMessages& m_result;
    std::string m_ownTag;   // a name made at run time, or empty
    const char* m_dataTag;  // a literal, or m_ownTag's text
    CXmlMissing m_discipline;
};
