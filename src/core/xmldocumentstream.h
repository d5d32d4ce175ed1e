// CXmlDocumentStream: writes a document of one root element with many children (a part document
// of 100,000 cuts) without ever holding it as one tree. The head (the declaration and the root with
// its attributes) and then each child are written into one small markup, whose text is appended to
// the caller's string and which is emptied for the next piece. A whole tree of such a document is
// hundreds of megabytes of fresh memory, whose first touch costs more than the writing itself;
// this way the memory in use is the text and one piece.
//
// The text is byte for byte the text CXmlMarkup::GetDocument gives for the same document written
// as one tree: every piece is printed by the markup's own printer at its depth, and the root's
// start and end tags are cut from the printer's text of the head with a stand-in child (or, for a
// root that got no children, the head's own text is the whole document).
//
// Writing the pieces in the wrong order (a child before the root is open, anything after it is
// closed) is a programming error: it is asserted and answers false. One stream is used by one
// thread at a time; the string belongs to the caller and must outlive the stream.
//
//   std::string text;
//   CXmlDocumentStream stream(text);
//   stream.Markup().AddXMLDeclaration();
//   stream.Markup().AddElement("Root") && stream.Markup().SetAttribute("Version", 1);
//   stream.OpenRoot();
//   stream.ExpectPieces(items.size(), kLargestFile);
//   for (const CItem& item : items) {
//       item.WriteXML(stream.Markup());   // at the top level of an empty markup
//       stream.AddChildren();
//   }
//   stream.CloseRoot();
#pragma once

#include "core/xmlmarkup.h"

#include <cstddef>
#include <string>

class CXmlDocumentStream
{
  public:
    // The text is appended to text, which the stream keeps as long as it lives.
    explicit CXmlDocumentStream(std::string& text);
    CXmlDocumentStream(const CXmlDocumentStream&) = delete;
    CXmlDocumentStream& operator=(const CXmlDocumentStream&) = delete;
    ~CXmlDocumentStream() = default;

    // The markup the next piece is written into, at its top level: first the head, then the
    // children of the root.
    [[nodiscard]] CXmlMarkup& Markup() { return m_piece; }

    // Takes the head written into Markup(): exactly one element (the root, with its attributes and
    // no children), after the declaration when there is one. Its start tag goes into the text and
    // Markup() is emptied for the first child. False for a head of another form or a second call.
    bool OpenRoot();
    // Appends every element written at the top level of Markup() as children of the root, in
    // order, and empties Markup(). False before OpenRoot or after CloseRoot.
    bool AddChildren();
    // Says that count more pieces of about the size of the next one follow, so that the text is
    // reserved once for all of them when the next one is added instead of growing step by step:
    // every step is a fresh block of memory, and first touching fresh memory is slow. The text is
    // never reserved beyond limit bytes in all (a large first piece says little about the rest). A
    // wrong count costs only time.
    void ExpectPieces(std::size_t count, std::size_t limit);
    // Ends the root: its end tag, or the root written as an empty element when it got no
    // children. False before OpenRoot or on a second call.
    bool CloseRoot();

  private:
    enum class EState
    {
        Head,
        Open,
        Closed,
    };

    std::string& m_text;
    CXmlMarkup m_piece;
    EState m_state = EState::Head;
    // Where the head's text starts in m_text, and whether any child followed the root's start tag.
    std::size_t m_headStart = 0;
    bool m_hasChildren = false;
    // The pieces announced by ExpectPieces, until the next piece shows their size.
    std::size_t m_expectedPieces = 0;
    std::size_t m_reserveLimit = 0;
    // The head as a whole document (the root empty), and the root's end tag with what follows it.
    std::string m_emptyRoot;
    std::string m_rootEnd;
};
