#include "document/partfiletext.h"

#include "document/partfile.h"

#include <algorithm>
#include <string_view>

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

// The length of the UTF-8 sequence a lead byte starts; 1 for a byte that starts none (the check
// refuses it).
std::size_t SequenceLength(char lead)
{
    const auto byte = static_cast<unsigned char>(lead);
    if ((byte & 0xE0) == 0xC0) return 2;
    if ((byte & 0xF0) == 0xE0) return 3;
    if ((byte & 0xF8) == 0xF0) return 4;
    return 1;
}

// Where a sequence that the bytes' end cuts short starts; bytes.size() when none is.
std::size_t CutSequenceStart(std::string_view bytes)
{
    for (std::size_t back = 1; back <= std::min<std::size_t>(3, bytes.size()); ++back) {
        const char c = bytes[bytes.size() - back];
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue;
        return SequenceLength(c) > back ? bytes.size() - back : bytes.size();
    }
    return bytes.size();
}

}  // namespace

CPartFileText::CPartFileText(const std::filesystem::path& path)
{
    const PART_FILE::CFileMeasure measured = PART_FILE::MeasureFile(path);
    m_size = measured.bytes;
    if (!measured.refusal.empty()) {
        m_failed = true;
        return;
    }
    m_file.open(path, std::ios::binary);
    char head[3] = {};
    if (!m_file.read(head, sizeof head)) {
        // Shorter than a byte-order mark: read from the start.
        m_file.clear();
    } else if (std::string_view(head, sizeof head) == kByteOrderMark) {
        m_textStart = kByteOrderMark.size();
    }
    m_file.seekg(static_cast<std::streamoff>(m_textStart));
}

std::size_t CPartFileText::ReadAt(std::size_t offset, std::span<char> into)
{
    if (!IsOpen() || into.empty()) return 0;
    m_file.clear();
    if (!m_file.seekg(static_cast<std::streamoff>(m_textStart + offset))) {
        m_failed = true;
        return 0;
    }
    m_file.read(into.data(), static_cast<std::streamsize>(into.size()));
    const auto read = static_cast<std::size_t>(m_file.gcount());
    if (read < into.size()) {
        if (m_file.bad() || !m_file.eof()) m_failed = true;
        m_reachedEnd = true;
    }
    // Bytes are checked once, in order: the reader reads on from where it stopped, and a read
    // again of an earlier piece brings nothing new.
    if (offset <= m_checked && offset + read > m_checked) {
        CheckUtf8(std::string_view(into.data(), read).substr(m_checked - offset));
        m_checked = offset + read;
    }
    return read;
}

void CPartFileText::CheckUtf8(std::string_view bytes)
{
    if (!m_pending.empty()) {
        const std::size_t wanted = SequenceLength(m_pending.front()) - m_pending.size();
        const std::size_t taken = std::min(wanted, bytes.size());
        m_pending.append(bytes.substr(0, taken));
        bytes.remove_prefix(taken);
        if (taken < wanted) return;
        m_utf8 = m_utf8 && PART_FILE::IsValidUtf8(m_pending);
        m_pending.clear();
    }
    const std::size_t cut = CutSequenceStart(bytes);
    m_utf8 = m_utf8 && PART_FILE::IsValidUtf8(bytes.substr(0, cut));
    m_pending.assign(bytes.substr(cut));
}

bool CPartFileText::IsWholeText() const
{
    return IsOpen() && m_reachedEnd && m_utf8 && m_pending.empty() &&
           m_textStart + m_checked == m_size;
}
