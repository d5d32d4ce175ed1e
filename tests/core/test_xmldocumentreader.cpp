// A document read a child at a time must show the elements one parse of the whole text shows,
// and must never pass a text that parse refuses, whatever the chunk the text comes in.
#include "core/xmldocumentreader.h"
#include "core/xmlmarkup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr unsigned kParseOptions =
    pugi::parse_default | pugi::parse_ws_pcdata_single | pugi::parse_declaration;

std::string Printed(const pugi::xml_node& node)
{
    std::ostringstream text;
    node.print(text, "\t", pugi::format_indent);
    return text.str();
}

// The root's attributes and each element child of the root, printed; none when the text is not
// one document with one root element.
struct CElements
{
    std::string root;
    std::vector<std::string> children;
    bool operator==(const CElements&) const = default;
};

std::string RootPrinted(const pugi::xml_node& root)
{
    std::string text = root.name();
    for (const pugi::xml_attribute& attribute : root.attributes())
        text += std::string(" ") + attribute.name() + "=" + attribute.value();
    return text;
}

// The program's parse of the whole text decides whether it is a document; its elements are
// printed from a plain parse.
std::optional<CElements> WholeParse(const std::string& text)
{
    CXmlMarkup markup;
    if (!markup.SetDocument(text) || !markup.HasSingleRoot()) return std::nullopt;
    pugi::xml_document document;
    if (!document.load_buffer(text.data(), text.size(), kParseOptions, pugi::encoding_utf8))
        return std::nullopt;
    pugi::xml_node root;
    for (const pugi::xml_node& node : document.children()) {
        if (node.type() != pugi::node_element) continue;
        if (root) return std::nullopt;
        root = node;
    }
    if (!root) return std::nullopt;
    CElements elements{RootPrinted(root), {}};
    for (const pugi::xml_node& child : root.children())
        if (child.type() == pugi::node_element) elements.children.push_back(Printed(child));
    return elements;
}

// The element the markup's document holds under its root, printed.
pugi::xml_node OnlyElement(const pugi::xml_node& parent)
{
    for (const pugi::xml_node& node : parent.children())
        if (node.type() == pugi::node_element) return node;
    return {};
}

// Reads the text a child at a time: none when any step refuses it.
std::optional<CElements> ReadByChildren(const std::string& text, std::size_t chunk)
{
    CXmlStringSource source(text);
    CXmlDocumentReader reader(source, chunk);
    if (!reader.ReadHead()) return std::nullopt;
    pugi::xml_document head;
    head.load_string(reader.Markup().GetDocument().c_str(), kParseOptions);
    CElements elements{RootPrinted(OnlyElement(head)), {}};
    std::size_t next = 0;
    // Every element child, whatever its name: a search for each name in turn would skip some.
    while (true) {
        std::optional<std::size_t> found;
        for (const char* name : {"A", "B", "NewCut", "Big"}) {
            const std::optional<std::size_t> at = reader.FindChild(next, name);
            if (at && (!found || *at < *found)) found = at;
        }
        if (!found) break;
        if (!reader.ReadChild(*found)) return std::nullopt;
        pugi::xml_document piece;
        piece.load_string(reader.Markup().GetDocument().c_str(), kParseOptions);
        const pugi::xml_node child = OnlyElement(OnlyElement(piece));
        elements.children.push_back(Printed(child));
        next = *found + 1;
    }
    if (!reader.CheckUnread()) return std::nullopt;
    return elements;
}

const std::vector<std::size_t> kChunks{1, 2, 3, 7, 64, CXmlDocumentReader::kDefaultChunk};

struct CCase
{
    const char* name;
    std::string text;
};

}  // namespace

TEST(XmlDocumentReader, ShowsTheElementsOfTheWholeParse)
{
    const std::string big =
        "<Big>" + std::string(5000, 'x') + "<A v=\"" + std::string(3000, '>') + "\"/></Big>";
    const std::vector<CCase> cases{
        {"plain", "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<R Version=\"1.0\">\n\t<A x=\"1\">"
                  "<B>text</B></A>\n\t<B/>\n\t<NewCut Class=\"C\"><NewCut><A/></NewCut></NewCut>\n"
                  "</R>\n"},
        {"comments, instructions and character data",
         "<!-- <R> --><?pi <A> ?>\n<R><!-- <A/> -- - -> --><A><![CDATA[<B></A>]] ]>]]></A>"
         "<?keep <B/>?><B><!--x--></B></R><!-- after --><?pi?>"},
        {"quoted '>' and quotes", "<R a='>' b=\"'>\"><A v=\"a>b\" w='x\"y'/><B v='</A>'>t</B></R>"},
        {"an empty root", "<R/>"},
        {"an empty root with an end tag", "<?xml version=\"1.0\"?><R a=\"1\"></R>\n<!-- c -->"},
        {"white space kept as the only text", "<R><A> </A><B>\t</B></R>"},
        {"text beside the children", "<R>before<A/>between<B/>after</R>"},
        {"line ends of both kinds", "<R>\r\n<A>a\r\nb</A>\r\n<B\r\nx=\"1\"\r\n/>\r\n</R >\r\n"},
        {"end tags with spaces", "<R><A><B></B ></A  ></R\t>"},
        {"a child much longer than a chunk", "<R><A/>" + big + "<B/></R>"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const std::optional<CElements> whole = WholeParse(c.text);
        ASSERT_TRUE(whole.has_value()) << "the case is a document";
        for (const std::size_t chunk : kChunks) {
            SCOPED_TRACE(chunk);
            EXPECT_EQ(ReadByChildren(c.text, chunk), whole);
        }
    }
}

TEST(XmlDocumentReader, NeverPassesWhatTheWholeParseRefuses)
{
    const std::vector<CCase> cases{
        {"truncated in a child", "<R><A><B>text</B"},
        {"truncated after a child", "<R><A/>"},
        {"tags crossed inside a child", "<R><A><B></A></B></R>"},
        {"a second root", "<R><A/></R><R/>"},
        {"the root's end tag misspelt", "<R><A/></Q>"},
        {"a comment that does not end", "<R><A/><!-- <B/></R>"},
        {"character data that does not end", "<R><A><![CDATA[x</A></R>"},
        {"a tag that is no tag", "<R><A>< B/></A></R>"},
        {"a stray '<' at the end", "<R><A/></R><"},
        {"a null character in a child", std::string("<R><A>a\0b</A></R>", 17)},
        {"a null character after the last child", std::string("<R><A/>\0\0\n</R>", 15)},
        {"a null character after the root", std::string("<R><A/></R>\0<junk", 17)},
        {"a null character before the root", std::string("\0<R><A/></R>", 12)},
        {"text before the root", "junk<R><A/></R>"},
        {"text after the root", "<R><A/></R>junk"},
        {"character data after the root", "<R><A/></R><![CDATA[junk]]>"},
        {"a declaration inside the root", "<R><?xml version=\"1.0\"?><A/></R>"},
        {"a document type inside the root", "<R><!DOCTYPE R><A/></R>"},
        {"an attribute without quotes", "<R><A v=1/></R>"},
        {"no root", "<!-- nothing -->"},
        {"nothing", ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_FALSE(WholeParse(c.text).has_value()) << "the case is no document";
        for (const std::size_t chunk : kChunks) {
            SCOPED_TRACE(chunk);
            EXPECT_FALSE(ReadByChildren(c.text, chunk).has_value());
        }
    }
    // A document the reader does not take apart is left to the whole parse: one with a document
    // type always; one whose quoted value holds the end tag of the child it stands in when the
    // quick scan finds the child's end there. What the reader does read is what the parse reads.
    const std::string typed = "<!DOCTYPE R [<!ENTITY e \"<A/>\">]><R><A/></R>";
    ASSERT_TRUE(WholeParse(typed).has_value());
    for (const std::size_t chunk : kChunks)
        EXPECT_FALSE(ReadByChildren(typed, chunk).has_value());
    const std::string quoted = "<R><A><B v=\"</A>\"/></A><B/></R>";
    const std::optional<CElements> whole = WholeParse(quoted);
    ASSERT_TRUE(whole.has_value());
    EXPECT_FALSE(ReadByChildren(quoted, CXmlDocumentReader::kDefaultChunk).has_value());
    for (const std::size_t chunk : kChunks) {
        SCOPED_TRACE(chunk);
        const std::optional<CElements> read = ReadByChildren(quoted, chunk);
        if (read) {
            EXPECT_EQ(*read, *whole);
        }
    }
}

TEST(XmlDocumentReader, ASearchFromAnEarlierChildReadsItAgain)
{
    std::string text = "<R>";
    for (int i = 0; i < 50; ++i)
        text += "<A n=\"" + std::to_string(i) + "\"/><B/>";
    text += "</R>";
    CXmlStringSource source(text);
    CXmlDocumentReader reader(source, 16);
    ASSERT_TRUE(reader.ReadHead());
    reader.Markup().ResetMainPosition();
    EXPECT_TRUE(reader.Markup().FindElement("R"));
    // The last B, far past the first chunks, then the first A again.
    std::optional<std::size_t> last;
    for (std::optional<std::size_t> at = reader.FindChild(0, "B"); at;
         at = reader.FindChild(*at + 1, "B"))
        last = at;
    ASSERT_EQ(last, 99U);
    const std::optional<std::size_t> first = reader.FindChild(0, "A");
    ASSERT_EQ(first, 0U);
    ASSERT_TRUE(reader.ReadChild(*first));
    EXPECT_EQ(reader.Markup().GetAttribute("n"), "0");
    EXPECT_TRUE(reader.CheckUnread());
}
