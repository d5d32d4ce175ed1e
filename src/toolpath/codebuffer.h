// CCodeBuffer: the text of a machine program collected before it is written, with the rule that
// a line equal to the line before it is dropped (so a program never repeats a line). Lines are
// appended without their end; the buffer ends each with CR LF, the line end of machine programs.
// The last line is kept apart from the text, so the rule holds across passes and calls: the
// writer empties the text after each write and carries the last line over.
#pragma once

#include <string>
#include <string_view>

class CCodeBuffer
{
  public:
    static constexpr std::string_view LINE_END = "\r\n";

    // Appends line and its end unless line equals the last line appended.
    void Append(std::string_view line)
    {
        if (line == m_last) return;
        m_text.append(line);
        m_text.append(LINE_END);
        m_last.assign(line);
    }
    // Replaces the last line (without its end) without touching the text.
    void SetLast(std::string_view line) { m_last.assign(line); }
    [[nodiscard]] const std::string& GetLast() const { return m_last; }

    [[nodiscard]] const std::string& GetText() const { return m_text; }
    // Empties the text (the last line stays), keeping room for `reserve` characters.
    void ClearText(std::size_t reserve = 0)
    {
        m_text.clear();
        m_text.reserve(reserve);
    }

  private:
    std::string m_text;
    std::string m_last;
};
