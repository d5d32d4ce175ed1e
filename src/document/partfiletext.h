// CPartFileText: a part file's text as a reader takes it a chunk at a time (CXmlDocumentReader),
// without the byte-order mark a UTF-8 file may start with. The text is checked as UTF-8 as it is
// read for the first time, so that a reader that went through the whole text can tell that it is
// the text PART_FILE::LoadFile would have read: the file's size has not changed since it was
// opened, every byte was read, nothing failed and the text is UTF-8. Anything else (also a file
// that cannot be opened or is larger than PART_FILE::MAX_FILE_BYTES) leaves IsWholeText false, and
// LoadFile must then read the file and name its problem.
#pragma once

#include "core/xmldocumentreader.h"

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

class CPartFileText final : public CXmlTextSource
{
  public:
    explicit CPartFileText(const std::filesystem::path& path);

    // False when the file could not be opened or is too large: nothing is read then.
    [[nodiscard]] bool IsOpen() const { return m_file.is_open() && !m_failed; }
    [[nodiscard]] std::size_t ReadAt(std::size_t offset, std::span<char> into) override;
    // The whole text was read (up to its end), unchanged in size, without a failure, as UTF-8.
    [[nodiscard]] bool IsWholeText() const;

  private:
    // Checks bytes that follow the bytes checked before; a sequence cut at their end waits for
    // the next bytes.
    void CheckUtf8(std::string_view bytes);

    std::ifstream m_file;
    std::uintmax_t m_size = 0;
    // The byte-order mark's length at the file's start, or 0.
    std::size_t m_textStart = 0;
    // The text before this offset was checked; m_pending holds the start of a sequence cut there.
    std::size_t m_checked = 0;
    std::string m_pending;
    bool m_utf8 = true;
    bool m_reachedEnd = false;
    bool m_failed = false;
};
