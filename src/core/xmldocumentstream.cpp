#include "core/xmldocumentstream.h"

#include <algorithm>
#include <cassert>

namespace {

// The child the head is printed with, so that the printer writes the root's start and end tags
// apart (an empty root is one tag). Only its position in the text matters.
constexpr const char* kStandIn = "StandIn";
// Room reserved beyond the expected size, for pieces larger than the one measured: reserved
// memory that is never written costs nothing.
constexpr double kReserveMargin = 1.5;

// Whether markup holds one root element without children; the root becomes its current element.
bool HoldsOnlyARoot(CXmlMarkup& markup)
{
    if (!markup.HasSingleRoot()) return false;
    markup.ResetMainPosition();
    return markup.FindElement() && !markup.FindFirstChildElement();
}

}  // namespace

CXmlDocumentStream::CXmlDocumentStream(std::string& text) : m_text(text) {}

bool CXmlDocumentStream::OpenRoot()
{
    assert(m_state == EState::Head && "the root is opened once");
    if (m_state != EState::Head) return false;
    const bool rootOnly = HoldsOnlyARoot(m_piece);
    assert(rootOnly && "the head is one root element without children");
    if (!rootOnly) return false;

    m_emptyRoot = m_piece.GetDocument();
    if (!m_piece.AddChildElement(kStandIn)) return false;
    const std::string withChild = m_piece.GetDocument();
    CXmlMarkup standIn;
    std::string child;
    if (!standIn.AddElement(kStandIn)) return false;
    standIn.AppendDocument(child, 1);
    // Attribute values are escaped, so the stand-in's tag can only be the stand-in itself.
    const std::size_t at = withChild.rfind(child);
    assert(at != std::string::npos);
    if (at == std::string::npos) return false;

    m_headStart = m_text.size();
    m_text.append(withChild, 0, at);
    m_rootEnd = withChild.substr(at + child.size());
    static_cast<void>(m_piece.SetDocument({}));
    m_state = EState::Open;
    return true;
}

bool CXmlDocumentStream::AddChildren()
{
    assert(m_state == EState::Open && "children go into an open root");
    if (m_state != EState::Open) return false;
    const std::size_t before = m_text.size();
    m_piece.AppendDocument(m_text, 1);
    const std::size_t added = m_text.size() - before;
    m_hasChildren = m_hasChildren || added != 0;
    if (m_expectedPieces != 0) {
        const double room =
            static_cast<double>(added) * static_cast<double>(m_expectedPieces) * kReserveMargin;
        const double wanted = static_cast<double>(m_text.size() + m_rootEnd.size()) + room;
        m_text.reserve(static_cast<std::size_t>(
            std::min(wanted, static_cast<double>(std::max(m_reserveLimit, m_text.size())))));
        m_expectedPieces = 0;
    }
    static_cast<void>(m_piece.SetDocument({}));
    return true;
}

void CXmlDocumentStream::ExpectPieces(std::size_t count, std::size_t limit)
{
    m_expectedPieces = count;
    m_reserveLimit = limit;
}

bool CXmlDocumentStream::CloseRoot()
{
    assert(m_state == EState::Open && "only an open root is closed");
    if (m_state != EState::Open) return false;
    if (m_hasChildren) {
        m_text += m_rootEnd;
    } else {
        m_text.resize(m_headStart);
        m_text += m_emptyRoot;
    }
    m_state = EState::Closed;
    return true;
}
