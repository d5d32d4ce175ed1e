// A document written a piece at a time must be byte for byte the document written as one tree by
// the same writers: the root's tags, indentation, escapes and line ends all come out the same.
#include "core/xmldocumentstream.h"
#include "core/xmlmarkup.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

namespace {

// Writes elements at the top level of a markup (the root's level when the root is entered).
using CPieceWriter = std::function<void(CXmlMarkup&)>;

struct CDocumentCase
{
    const char* name;
    bool declaration;
    // The root's attributes, name and value.
    std::vector<std::pair<const char*, std::string>> attributes;
    std::vector<CPieceWriter> pieces;
};

void WriteHead(CXmlMarkup& markup, const CDocumentCase& c)
{
    if (c.declaration) {
        ASSERT_TRUE(markup.AddXMLDeclaration());
    }
    ASSERT_TRUE(markup.AddElement("Root"));
    for (const auto& [name, value] : c.attributes)
        ASSERT_TRUE(markup.SetAttribute(name, value));
}

// The whole document as one tree, as a writer that holds it all would build it.
std::string AsOneTree(const CDocumentCase& c)
{
    CXmlMarkup markup;
    WriteHead(markup, c);
    EXPECT_TRUE(markup.EnterElement());
    for (const CPieceWriter& piece : c.pieces)
        piece(markup);
    EXPECT_TRUE(markup.LeaveElement());
    return markup.GetDocument();
}

// The same document streamed after text that was there before.
std::string Streamed(const CDocumentCase& c, const std::string& before)
{
    std::string text = before;
    CXmlDocumentStream stream(text);
    WriteHead(stream.Markup(), c);
    EXPECT_TRUE(stream.OpenRoot());
    stream.ExpectPieces(c.pieces.size(), 1U << 20);
    for (const CPieceWriter& piece : c.pieces) {
        piece(stream.Markup());
        EXPECT_TRUE(stream.AddChildren());
    }
    EXPECT_TRUE(stream.CloseRoot());
    return text;
}

void Cut(CXmlMarkup& markup, const std::string& name)
{
    ASSERT_TRUE(markup.AddElement("NewCut") && markup.SetAttribute("Class", "CCircleCut") &&
                markup.EnterElement());
    ASSERT_TRUE(markup.AddElement("CCircleCutData") && markup.SetAttribute("Version", 1) &&
                markup.EnterElement());
    ASSERT_TRUE(markup.AddElement("Name", name));
    ASSERT_TRUE(markup.AddElement("Radius", 0.1));
    ASSERT_TRUE(markup.AddElement("Empty"));
    ASSERT_TRUE(markup.AddElement("Centre") && markup.AddChildElement("X", 1.5) &&
                markup.AddChildElement("Y", -2));
    ASSERT_TRUE(markup.LeaveElement() && markup.LeaveElement());
}

CPieceWriter CutPiece(std::string name)
{
    return [name](CXmlMarkup& markup) { Cut(markup, name); };
}

std::vector<CDocumentCase> Cases()
{
    std::vector<CPieceWriter> many;
    for (int i = 0; i < 300; ++i)
        many.push_back(CutPiece("Hole " + std::to_string(i)));
    return {
        {"RootWithoutChildren", true, {{"Version", "1.2.3.4"}}, {}},
        {"NoDeclaration", false, {}, {CutPiece("a")}},
        {"EscapedAttributes",
         true,
         {{"Version", "1"}, {"Note", "a\"b&c<d>'\r\n\tz"}},
         {CutPiece("x")}},
        {"TextsWithLineEndsAndMarkup",
         true,
         {},
         {CutPiece("line\r\nnext & <tag> \"q\""), CutPiece("   "),
          CutPiece("\xC3\xBC\xE2\x9C\x93")}},
        {"SeveralElementsInOnePieceAndAnEmptyPiece",
         true,
         {{"Version", "1"}},
         {[](CXmlMarkup& markup) {
              Cut(markup, "one");
              Cut(markup, "two");
              ASSERT_TRUE(markup.AddElement("Text", "only text"));
          },
          [](CXmlMarkup&) {}, CutPiece("three")}},
        {"OnlyEmptyPieces", true, {{"Version", "1"}}, {[](CXmlMarkup&) {}, [](CXmlMarkup&) {}}},
        {"ManyPieces", true, {{"Version", "1"}}, many},
    };
}

}  // namespace

TEST(XmlDocumentStream, PiecesGiveTheBytesOfTheWholeTree)
{
    for (const CDocumentCase& c : Cases()) {
        SCOPED_TRACE(c.name);
        const std::string whole = AsOneTree(c);
        EXPECT_EQ(Streamed(c, ""), whole);
        EXPECT_EQ(Streamed(c, "kept "), "kept " + whole) << "text before the document stays";
        CXmlMarkup reread;
        EXPECT_TRUE(reread.SetDocument(whole) && reread.HasSingleRoot());
    }
}

TEST(XmlDocumentStream, ALargeFirstPieceReservesNoMoreThanTheLimit)
{
    const std::string large(100'000, 'x');
    std::string text;
    CXmlDocumentStream stream(text);
    ASSERT_TRUE(stream.Markup().AddElement("Root"));
    ASSERT_TRUE(stream.OpenRoot());
    // A thousand million pieces like this one would be 100 TB: the reservation keeps to the limit.
    constexpr std::size_t kLimit = 1U << 20;
    stream.ExpectPieces(1'000'000'000, kLimit);
    ASSERT_TRUE(stream.Markup().AddElement("Big", large));
    ASSERT_TRUE(stream.AddChildren());
    EXPECT_LE(text.capacity(), 2 * kLimit);
    ASSERT_TRUE(stream.CloseRoot());
    EXPECT_EQ(text, "<Root>\n\t<Big>" + large + "</Big>\n</Root>\n");
}
