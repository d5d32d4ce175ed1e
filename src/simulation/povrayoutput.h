// CPovRayOutput: what POV-Ray writes on its console while it renders the preview's scene, read
// piece by piece as it arrives: the whole log, for the user to read when a render fails, and how
// far the render has come, for the preview window's title.
//
// Contract:
// - Append takes the output in pieces of any size; a line or a progress record may be split
//   between pieces.
// - POV-Ray rewrites its progress line in place: a carriage return that no line feed follows
//   starts the line again, so the log keeps only the line's last text, as a terminal shows it.
//   "\r\n" ends a line as "\n" does. Nothing else is dropped: the log is the whole output.
// - The progress is the last complete "Rendered <done> of <total> pixels" record (one ended by a
//   carriage return or a line feed); until there is one it is 0 of 0.
// - The text is kept as the renderer wrote it (bytes; POV-Ray writes ASCII).
// A plain value: one reader per render, used from one thread at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

class CPovRayOutput
{
  public:
    // How many pixels the render has finished of how many.
    struct CProgress
    {
        std::int64_t done = 0;
        std::int64_t total = 0;

        // done × 100 / total, within 0..100; 0 while the total is not known.
        [[nodiscard]] int GetPercent() const;
        bool operator==(const CProgress&) const = default;
    };

    void Append(std::string_view piece);

    [[nodiscard]] const std::string& GetText() const { return m_text; }
    // The last lines of the log that together hold at most maxChars characters (whole lines; a
    // single last line longer than that is cut at its start), without the blank lines at the end.
    [[nodiscard]] std::string GetTail(std::size_t maxChars) const;
    [[nodiscard]] CProgress GetProgress() const { return m_progress; }

  private:
    // A line (or a rewritten state of it) is complete: it may be a progress record.
    void ReadRecord(std::string_view line);

    std::string m_text;
    // Where the line now being written starts in m_text.
    std::size_t m_lineStart = 0;
    // A carriage return was read; what follows decides between a line end and a rewrite.
    bool m_returnPending = false;
    CProgress m_progress;
};
