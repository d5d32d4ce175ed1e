// The elements of a part document's root as the document's reader walks them: the root itself
// (for its version), then its children searched by name, each handed out as a markup whose
// current element it is, at the root's level, as a reader of that element expects. Two sources
// give them: a document parsed as one tree, and a document's text read a child at a time
// (CXmlDocumentReader), which a large part file opens much faster by.
#pragma once

#include "core/xmldocumentreader.h"

#include <cstddef>

class CXmlMarkup;

class CPartDocumentChildren
{
  public:
    virtual ~CPartDocumentChildren() = default;

    // The markup with the document's root as its current element when the root has that name;
    // null otherwise.
    [[nodiscard]] virtual CXmlMarkup* FindRoot(const char* name) = 0;
    // The next search starts at the root's first child (after FindRoot).
    virtual void Rewind() = 0;
    // The next child of the root with that name after the one found last: the markup with that
    // child as its current element and the root as its parent. Null when there is none.
    [[nodiscard]] virtual CXmlMarkup* FindNext(const char* name) = 0;

  protected:
    CPartDocumentChildren() = default;
    CPartDocumentChildren(const CPartDocumentChildren&) = default;
    CPartDocumentChildren& operator=(const CPartDocumentChildren&) = default;
};

// The children of a document parsed as one tree; the markup's positions are the walk's.
class CParsedPartChildren final : public CPartDocumentChildren
{
  public:
    explicit CParsedPartChildren(CXmlMarkup& markup) : m_markup(markup) {}

    [[nodiscard]] CXmlMarkup* FindRoot(const char* name) override;
    void Rewind() override;
    [[nodiscard]] CXmlMarkup* FindNext(const char* name) override;

  private:
    CXmlMarkup& m_markup;
    bool m_entered = false;
};

// The children of a document's text, each parsed when it is found (CXmlDocumentReader). A child
// that does not parse is not found, and the walk is then no answer for the text: IsWholeDocument
// says whether it is (every child found parsed, and the text is one document with this root and
// these children).
class CStreamedPartChildren final : public CPartDocumentChildren
{
  public:
    // source must outlive this object.
    explicit CStreamedPartChildren(CXmlTextSource& source) : m_reader(source) {}

    [[nodiscard]] CXmlMarkup* FindRoot(const char* name) override;
    void Rewind() override { m_next = 0; }
    [[nodiscard]] CXmlMarkup* FindNext(const char* name) override;
    // Reads and parses what the walk did not reach: true when the walk's answer is the whole
    // text's.
    [[nodiscard]] bool IsWholeDocument();

  private:
    CXmlDocumentReader m_reader;
    std::size_t m_next = 0;
    bool m_failed = false;
};
