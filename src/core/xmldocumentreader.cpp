#include "core/xmldocumentreader.h"

#include <algorithm>
#include <cassert>
#include <cstring>

namespace {

constexpr std::size_t kNone = std::string_view::npos;

// The markup that is not an element: how it starts, and what ends it as a parse skips it.
struct CSkipped
{
    std::string_view open;
    std::string_view close;
};
constexpr CSkipped kSkipped[] = {{"<!--", "-->"}, {"<![CDATA[", "]]>"}, {"<?", "?>"}};

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

}  // namespace

std::size_t CXmlStringSource::ReadAt(std::size_t offset, std::span<char> into)
{
    if (offset >= m_text.size()) return 0;
    const std::string_view copied = m_text.substr(offset, into.size());
    std::copy(copied.begin(), copied.end(), into.begin());
    return copied.size();
}

CXmlDocumentReader::CXmlDocumentReader(CXmlTextSource& source, std::size_t chunk)
    : m_source(source),
      m_chunk(std::max<std::size_t>(chunk, 1))
{}

// --- the text in the window -------------------------------------------------------------------

bool CXmlDocumentReader::Fill()
{
    if (m_atEnd) return false;
    const std::size_t old = m_window.size();
    m_window.resize(old + m_chunk);
    const std::size_t read =
        m_source.ReadAt(m_windowStart + old, std::span<char>(m_window.data() + old, m_chunk));
    m_window.resize(old + read);
    m_atEnd = read < m_chunk;
    return read > 0;
}

bool CXmlDocumentReader::Reaches(std::size_t offset)
{
    while (offset >= m_windowStart + m_window.size())
        if (!Fill()) return false;
    return true;
}

std::string_view CXmlDocumentReader::WindowText(std::size_t begin, std::size_t end) const
{
    assert(begin >= m_windowStart && end >= begin && end <= m_windowStart + m_window.size());
    return std::string_view(m_window).substr(begin - m_windowStart, end - begin);
}

std::size_t CXmlDocumentReader::Find(char c, std::size_t from)
{
    assert(from >= m_windowStart && "a search before the window");
    std::size_t at = from;
    while (true) {
        const std::size_t end = m_windowStart + m_window.size();
        if (at < end) {
            const char* const begin = m_window.data() + (at - m_windowStart);
            const void* hit = std::memchr(begin, c, end - at);
            if (hit != nullptr)
                return at + static_cast<std::size_t>(static_cast<const char*>(hit) - begin);
            at = end;
        }
        if (!Fill()) return kNone;
    }
}

std::size_t CXmlDocumentReader::Find(std::string_view text, std::size_t from)
{
    assert(from >= m_windowStart && !text.empty());
    std::size_t at = from;
    while (true) {
        const std::size_t hit = std::string_view(m_window).find(text, at - m_windowStart);
        if (hit != kNone) return m_windowStart + hit;
        // A match may begin in the last bytes of the window and end in the next chunk.
        const std::size_t end = m_windowStart + m_window.size();
        at = std::max(at, end - std::min(end - m_windowStart, text.size() - 1));
        if (!Fill()) return kNone;
    }
}

bool CXmlDocumentReader::StartsWith(std::size_t offset, std::string_view text)
{
    return Reaches(offset + text.size() - 1) && WindowText(offset, offset + text.size()) == text;
}

void CXmlDocumentReader::Discard(std::size_t offset)
{
    // At most once a chunk: what is kept moves to the window's front.
    if (offset - m_windowStart < m_chunk) return;
    m_window.erase(0, offset - m_windowStart);
    m_windowStart = offset;
}

// --- the scan ---------------------------------------------------------------------------------

CXmlDocumentReader::EMarkup CXmlDocumentReader::KindAt(std::size_t at)
{
    if (!Reaches(at + 1)) return EMarkup::Other;
    switch (At(at + 1)) {
    case '/':
        return EMarkup::EndTag;
    case '?':
        return EMarkup::Skipped;
    case '!':
        return StartsWith(at, kSkipped[0].open) || StartsWith(at, kSkipped[1].open)
                   ? EMarkup::Skipped
                   : EMarkup::Other;
    case '>':
        return EMarkup::Other;
    default:
        return IsSpace(At(at + 1)) ? EMarkup::Other : EMarkup::StartTag;
    }
}

std::size_t CXmlDocumentReader::SkippedEnd(std::size_t at)
{
    for (const CSkipped& skipped : kSkipped) {
        if (!StartsWith(at, skipped.open)) continue;
        const std::size_t close = Find(skipped.close, at + skipped.open.size());
        return close == kNone ? kNone : close + skipped.close.size();
    }
    return kNone;
}

std::size_t CXmlDocumentReader::StartTagEnd(std::size_t at, bool& empty)
{
    std::size_t i = at + 1;
    while (Reaches(i)) {
        const std::size_t end = m_windowStart + m_window.size();
        for (; i < end; ++i) {
            const char c = At(i);
            if (c == '>') {
                empty = At(i - 1) == '/';
                return i + 1;
            }
            if (c == '"' || c == '\'') {
                // The search may read on: the window is looked at afresh.
                i = Find(c, i + 1);
                if (i == kNone) return kNone;
                ++i;
                break;
            }
        }
    }
    return kNone;
}

std::string CXmlDocumentReader::NameAt(std::size_t at)
{
    std::size_t end = at + 1;
    while (Reaches(end) && !IsSpace(At(end)) && At(end) != '/' && At(end) != '>')
        ++end;
    return std::string(WindowText(at + 1, std::min(end, m_windowStart + m_window.size())));
}

std::size_t CXmlDocumentReader::QuickElementEnd(std::size_t at, std::string_view name) const
{
    const char* const begin = m_window.data();
    const char* const end = begin + m_window.size();
    // The first c in [from, to), or null.
    const auto find = [](const char* from, const char* to, char c) {
        return static_cast<const char*>(std::memchr(from, c, static_cast<std::size_t>(to - from)));
    };
    // The element's own start tag ends at the first '>' after its quoted values, which may hold
    // one.
    const char* close = nullptr;
    for (const char* from = begin + (at - m_windowStart) + 1;;) {
        close = find(from, end, '>');
        if (close == nullptr) return kNone;
        const char* doubleQuote = find(from, close, '"');
        const char* singleQuote = find(from, close, '\'');
        const char* quote = doubleQuote == nullptr   ? singleQuote
                            : singleQuote == nullptr ? doubleQuote
                                                     : std::min(doubleQuote, singleQuote);
        if (quote == nullptr) break;
        const char* closingQuote = find(quote + 1, end, *quote);
        if (closingQuote == nullptr) return kNone;
        from = closingQuote + 1;
    }
    if (close[-1] == '/') return m_windowStart + static_cast<std::size_t>(close - begin) + 1;
    // Elements of other names nest within it as they may: the first end tag of its name closes
    // it, unless a start tag of its name, a comment, an instruction or character data comes
    // first, which the general scan takes.
    const auto endsName = [](char c) { return c == '>' || c == '/' || IsSpace(c); };
    for (const char* p = find(close + 1, end, '<'); p != nullptr; p = find(p + 1, end, '<')) {
        if (static_cast<std::size_t>(end - p) < name.size() + 3) return kNone;
        if (p[1] == '!' || p[1] == '?') return kNone;
        const bool closing = p[1] == '/';
        const char* named = p + (closing ? 2 : 1);
        if (std::memcmp(named, name.data(), name.size()) != 0 || !endsName(named[name.size()]))
            continue;
        if (!closing) return kNone;
        const char* tagEnd = find(named + name.size(), end, '>');
        if (tagEnd == nullptr) return kNone;
        return m_windowStart + static_cast<std::size_t>(tagEnd - begin) + 1;
    }
    return kNone;
}

std::size_t CXmlDocumentReader::ElementEnd(std::size_t at, std::string_view name)
{
    // Nearly every element is plain markup that lies wholly in the window.
    if (const std::size_t quick = QuickElementEnd(at, name); quick != kNone) return quick;
    std::size_t depth = 0;
    std::size_t next = at;
    while (true) {
        std::size_t end = kNone;
        switch (KindAt(next)) {
        case EMarkup::StartTag: {
            bool empty = false;
            end = StartTagEnd(next, empty);
            if (end != kNone && !empty) ++depth;
            break;
        }
        case EMarkup::EndTag:
            end = Find('>', next);
            if (end != kNone) ++end;
            // Every end tag inside the element closes one of its start tags; a stray one is
            // found wrong by the parse of the piece.
            if (depth > 0) --depth;
            break;
        case EMarkup::Skipped:
            end = SkippedEnd(next);
            break;
        case EMarkup::Other:
            return kNone;
        }
        if (end == kNone || depth == 0) return end;
        next = Find('<', end);
        if (next == kNone) return kNone;
    }
}

bool CXmlDocumentReader::ScanChild()
{
    if (m_failed || m_tailBegin) return false;
    Discard(m_scan);
    const std::size_t begin = m_scan;
    std::size_t at = Find('<', begin);
    while (at != kNone) {
        std::size_t end = kNone;
        switch (KindAt(at)) {
        case EMarkup::EndTag:
            // The tail takes what lies between the last child and the root's end too, so that
            // no text of the document goes unparsed.
            m_tailBegin = begin;
            return false;
        case EMarkup::Skipped:
            end = SkippedEnd(at);
            break;
        case EMarkup::StartTag: {
            std::string name = NameAt(at);
            end = ElementEnd(at, name);
            if (end != kNone) {
                m_children.push_back({std::move(name), begin, end, false});
                m_scan = end;
                return true;
            }
            break;
        }
        case EMarkup::Other:
            break;
        }
        if (end == kNone) break;
        at = Find('<', end);
    }
    m_failed = true;
    return false;
}

// --- reading ----------------------------------------------------------------------------------

bool CXmlDocumentReader::ParsePiece(std::string_view piece)
{
    m_piece.assign(m_head);
    m_piece.append(piece);
    m_piece.append(m_closing);
    return m_markup.SetDocument(m_piece);
}

bool CXmlDocumentReader::ReadHead()
{
    // The root: the first start tag after the declaration, instructions and comments.
    std::size_t at = Find('<', 0);
    while (at != kNone && KindAt(at) == EMarkup::Skipped) {
        const std::size_t end = SkippedEnd(at);
        at = end == kNone ? kNone : Find('<', end);
    }
    bool empty = false;
    const std::size_t headEnd =
        at != kNone && KindAt(at) == EMarkup::StartTag ? StartTagEnd(at, empty) : kNone;
    if (headEnd == kNone) {
        m_failed = true;
        return false;
    }
    m_head.assign(WindowText(0, headEnd));
    m_scan = headEnd;
    if (empty) {
        m_closing.clear();
        m_tailBegin = headEnd;
    } else {
        m_closing = "</" + NameAt(at) + ">";
    }
    if (!ParsePiece({})) return false;
    m_markup.ResetMainPosition();
    return m_markup.FindElement();
}

std::optional<std::size_t> CXmlDocumentReader::FindChild(std::size_t from, std::string_view name)
{
    for (std::size_t i = from;; ++i) {
        if (i >= m_children.size() && !ScanChild()) return std::nullopt;
        if (m_children[i].name == name) return i;
    }
}

bool CXmlDocumentReader::ReadChild(std::size_t index)
{
    assert(index < m_children.size() && "a child the reader did not find");
    if (index >= m_children.size()) return false;
    CChild& child = m_children[index];
    child.read = true;
    bool parsed = false;
    if (child.begin >= m_windowStart) {
        parsed = ParsePiece(WindowText(child.begin, child.end));
    } else {
        // A search went back to a child the window no longer holds.
        std::string text(child.end - child.begin, '\0');
        parsed = m_source.ReadAt(child.begin, text) == text.size() && ParsePiece(text);
    }
    // The piece holds the child and nothing but text and markup that is no element besides:
    // the scan took the child apart from its neighbours, or the piece is no answer.
    m_markup.ResetMainPosition();
    if (!parsed || !m_markup.FindElement() || !m_markup.EnterElement() || !m_markup.FindElement() ||
        m_markup.FindElement())
        return false;
    m_markup.ResetMainPosition();
    return m_markup.FindElement(child.name);
}

bool CXmlDocumentReader::CheckUnread()
{
    while (ScanChild())
        if (!ReadChild(m_children.size() - 1)) return false;
    if (m_failed || !m_tailBegin) return false;
    for (std::size_t i = 0; i < m_children.size(); ++i)
        if (!m_children[i].read && !ReadChild(i)) return false;
    // The tail closes the root itself: the piece holds the head and the tail only.
    while (Fill()) {
    }
    m_piece.assign(m_head);
    m_piece.append(WindowText(*m_tailBegin, m_windowStart + m_window.size()));
    const bool whole = m_markup.SetDocument(m_piece) && m_markup.HasSingleRoot();
    m_markup.SetDocument({});
    return whole;
}
