// CXmlDocumentReader: reads a document of one root element with many children (a part document of
// 100,000 cuts) a child at a time, the reading side of CXmlDocumentStream. Neither the text nor a
// tree of the whole document is ever held: the text comes from a source a chunk at a time, and
// only the child being read is parsed. The whole text and its tree are hundreds of megabytes of
// fresh memory for a large document, and first touching fresh memory costs more than the parse;
// this way the memory in use is a chunk of text and one child.
//
// A light scan of the text finds the pieces: the head (what comes before the root and the root's
// start tag), each child element of the root with the comments, instructions and text before it,
// and the tail (what follows the last child: the comments, instructions and text before the
// root's end tag, the end tag and what follows it). Each piece is parsed by the markup on its
// own, wrapped in the head and the root's end tag, so that it reads as the root holding that one
// child, in the very context the whole document would give it. When every piece and the head with
// the tail parse, the text parses as one document (pieces of whole nodes put together are whole
// nodes) with the same root and the same children; CheckUnread parses what a reader skipped, so
// that the reader can tell. A text the scan does not take apart, or a piece that does not parse,
// says nothing about the text: a whole parse must decide (it may still be a document the scan does
// not take apart, such as one with a document type declaration).
//
// Children are found in order, as far as a search needs; a search may start again at an earlier
// child, whose piece is then read from the source again. One reader is used by one thread at a
// time; the source must outlive it.
//
//   CXmlDocumentReader reader(source);
//   if (reader.ReadHead()) {
//       ... reader.Markup(): the root is the current element, its attributes can be read
//       for (auto at = reader.FindChild(0, "Item"); at && reader.ReadChild(*at);
//            at = reader.FindChild(*at + 1, "Item"))
//           ... reader.Markup(): the child is the current element, the root its parent
//       const bool whole = reader.CheckUnread();
//   }
#pragma once

#include "core/xmlmarkup.h"

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Where a reader's text comes from.
class CXmlTextSource
{
  public:
    virtual ~CXmlTextSource() = default;
    // Copies the text from offset on into into: the count copied, less than into's size only at
    // the text's end (0 past it) or when reading failed.
    [[nodiscard]] virtual std::size_t ReadAt(std::size_t offset, std::span<char> into) = 0;

  protected:
    CXmlTextSource() = default;
    CXmlTextSource(const CXmlTextSource&) = default;
    CXmlTextSource& operator=(const CXmlTextSource&) = default;
};

// A text in memory as a reader's source; the text must outlive it.
class CXmlStringSource final : public CXmlTextSource
{
  public:
    explicit CXmlStringSource(std::string_view text) : m_text(text) {}
    [[nodiscard]] std::size_t ReadAt(std::size_t offset, std::span<char> into) override;

  private:
    std::string_view m_text;
};

class CXmlDocumentReader
{
  public:
    // The text is read a chunk at a time: a window of a few chunks is all the fresh memory it
    // takes, and a read of one costs little next to its scan.
    static constexpr std::size_t kDefaultChunk = std::size_t{1} << 18;

    explicit CXmlDocumentReader(CXmlTextSource& source, std::size_t chunk = kDefaultChunk);
    CXmlDocumentReader(const CXmlDocumentReader&) = delete;
    CXmlDocumentReader& operator=(const CXmlDocumentReader&) = delete;
    ~CXmlDocumentReader() = default;

    // Finds the head and parses the root without its children into Markup(), the root the
    // current element at the top level. False when there is no root start tag to find (a null
    // character first, where a parse stops reading, or a document type declaration) or the head
    // does not parse.
    bool ReadHead();
    // The index of the first child from index from on with that name, the scan going on as far
    // as needed; none when no such child follows, or when the scan cannot go on (a child that
    // does not end, markup it does not take apart), which CheckUnread then tells.
    [[nodiscard]] std::optional<std::size_t> FindChild(std::size_t from, std::string_view name);
    // Parses child index (found before) into Markup() as the only child of the root: the root
    // the parent, the child the current element. False when it does not parse.
    bool ReadChild(std::size_t index);
    // Scans to the end of the text and parses every child not read yet and the tail; true when
    // all of them parse and the tail holds no other element, so that the whole text is one
    // document with this root and these children. Markup() is left empty.
    bool CheckUnread();

    [[nodiscard]] CXmlMarkup& Markup() { return m_markup; }

  private:
    struct CChild
    {
        std::string name;
        // The piece, as offsets in the text: the comments, instructions and text after the
        // previous child, then the child element.
        std::size_t begin = 0;
        std::size_t end = 0;
        bool read = false;
    };
    // What starts at a '<'.
    enum class EMarkup
    {
        StartTag,
        EndTag,
        Skipped,  // a comment, character data or a processing instruction
        Other,    // a document type declaration or no markup at all: the scan stops
    };

    // --- the text in the window (offsets are the text's) ---
    // Reads the next chunk into the window; false at the text's end.
    bool Fill();
    // Whether the text reaches offset (the window is filled as far as needed).
    bool Reaches(std::size_t offset);
    [[nodiscard]] char At(std::size_t offset) const { return m_window[offset - m_windowStart]; }
    [[nodiscard]] std::string_view WindowText(std::size_t begin, std::size_t end) const;
    // The offset of c or of text from from on; none when the text has none.
    std::size_t Find(char c, std::size_t from);
    std::size_t Find(std::string_view text, std::size_t from);
    bool StartsWith(std::size_t offset, std::string_view text);
    // Drops the window's text before offset, which no scan goes back to.
    void Discard(std::size_t offset);

    // --- the scan ---
    EMarkup KindAt(std::size_t at);
    // Past the end of the comment, character data or instruction at at; none when it does not
    // end.
    std::size_t SkippedEnd(std::size_t at);
    // Past the '>' of the start tag at at (quoted attribute values may hold '>'); empty tells a
    // tag that closes itself. None when it does not end.
    std::size_t StartTagEnd(std::size_t at, bool& empty);
    std::string NameAt(std::size_t at);
    // ElementEnd found by the first end tag of the element's name, for an element that lies
    // wholly in the window and holds no element of its name, no comment, instruction or
    // character data; none for any other, which the general scan then takes. The parse of the
    // piece and the check that it holds this one element tell a piece so found wrong.
    [[nodiscard]] std::size_t QuickElementEnd(std::size_t at, std::string_view name) const;
    // Past the end tag of the element named name whose start tag is at at; none when it does
    // not end.
    std::size_t ElementEnd(std::size_t at, std::string_view name);
    // Finds the next child, or the root's end tag; false when there is none or the scan stopped.
    bool ScanChild();

    // Parses the head, the piece's text and the root's end into Markup().
    bool ParsePiece(std::string_view piece);

    CXmlTextSource& m_source;
    std::size_t m_chunk;
    // The text from m_windowStart on, as far as it was read.
    std::string m_window;
    std::size_t m_windowStart = 0;
    bool m_atEnd = false;
    bool m_failed = false;  // the scan stopped where it could not take the text apart

    std::string m_head;
    // The root's end tag that closes a piece ("</Root>"); empty for a root written empty.
    std::string m_closing;
    std::vector<CChild> m_children;
    // Where the scan goes on, and where the tail starts once it was found.
    std::size_t m_scan = 0;
    std::optional<std::size_t> m_tailBegin;
    // The text a piece is parsed from, kept for the next piece.
    std::string m_piece;
    CXmlMarkup m_markup;
};
