/*
 * Turns a renderer's console output, arriving in pieces, into a log and a progress count. Append
 * walks the characters and keeps the current line's start and a pending carriage return between
 * calls, so a split between pieces does not matter. A return or line feed hands the line to
 * ReadRecord while its text is still in the log, and a match replaces the progress.
 */
#include "simulation/povrayoutput.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace {

constexpr std::string_view kRendered = "Rendered ";
constexpr std::string_view kOf = " of ";
constexpr std::string_view kPixels = " pixels";

// Reads a whole number at the start of text and moves text past it.
std::optional<std::int64_t> TakeNumber(std::string_view& text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end == text.data()) return std::nullopt;
    text.remove_prefix(static_cast<std::size_t>(end - text.data()));
    return value;
}

bool TakePrefix(std::string_view& text, std::string_view prefix)
{
    if (!text.starts_with(prefix)) return false;
    text.remove_prefix(prefix.size());
    return true;
}

}  // namespace

int CPovRayOutput::CProgress::GetPercent() const
{
    if (total <= 0) return 0;
    // The division rounds down, so 2 of 3 gives 66 and 100 appears only once done reaches total.
    return static_cast<int>(std::clamp<std::int64_t>(done * 100 / total, 0, 100));
}

void CPovRayOutput::Append(std::string_view piece)
{
    for (const char c : piece) {
        if (c == '\r') {
            // After a pending return the line has already been read, so a repeated return does not
            // parse it again.
            if (!m_returnPending) ReadRecord(std::string_view(m_text).substr(m_lineStart));
            m_returnPending = true;
            continue;
        }
        if (c == '\n') {
            if (!m_returnPending) ReadRecord(std::string_view(m_text).substr(m_lineStart));
            m_returnPending = false;
            m_text += '\n';
            m_lineStart = m_text.size();
            continue;
        }
        if (m_returnPending) {
            // The line is written again from its start.
            m_text.resize(m_lineStart);
            m_returnPending = false;
        }
        m_text += c;
    }
}

void CPovRayOutput::ReadRecord(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(' ');
    if (start == std::string_view::npos) return;
    line.remove_prefix(start);
    if (!TakePrefix(line, kRendered)) return;
    const std::optional<std::int64_t> done = TakeNumber(line);
    if (!done || !TakePrefix(line, kOf)) return;
    const std::optional<std::int64_t> total = TakeNumber(line);
    // A minus sign parses as part of a number, hence the range checks; a line failing any check
    // leaves the former progress in place.
    if (!total || !line.starts_with(kPixels) || *done < 0 || *total <= 0) return;
    m_progress = {*done, *total};
}

std::string CPovRayOutput::GetTail(std::size_t maxChars) const
{
    std::string_view text(m_text);
    const std::size_t last = text.find_last_not_of(" \r\n\t");
    if (last == std::string_view::npos) return {};
    text = text.substr(0, last + 1);
    if (text.size() <= maxChars) return std::string(text);
    // Whole lines that fit; at least the last line, cut at its start when it alone is too long.
    const std::size_t cut = text.size() - maxChars;
    // Searching from one character before the cut keeps a line that fits exactly: with "ab\ncd"
    // and maxChars 2, cut is 3, the line feed is found at 2 and "cd" is returned.
    const std::size_t lineStart = text.find('\n', cut == 0 ? 0 : cut - 1);
    if (lineStart == std::string_view::npos || lineStart + 1 >= text.size())
        return std::string(text.substr(cut));
    return std::string(text.substr(lineStart + 1));
}
