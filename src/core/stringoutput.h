// CStringOutput: an output stream that appends what is written to a std::string the caller owns
// and keeps alive for the stream's life. Unlike std::ostringstream it keeps no second buffer and
// never copies the text out at the end: the caller's string is the text, grown by its usual
// doubling (or reserved ahead when the size is known), so writing n characters costs O(n) and
// each page of memory is touched once. Writes never fail.
#pragma once

#include <ostream>
#include <streambuf>
#include <string>

class CStringOutput : public std::ostream
{
  public:
    explicit CStringOutput(std::string& text) : std::ostream(nullptr), m_buffer(text)
    {
        rdbuf(&m_buffer);
    }
    CStringOutput(const CStringOutput&) = delete;
    CStringOutput& operator=(const CStringOutput&) = delete;

  private:
    class CAppendBuffer : public std::streambuf
    {
      public:
        explicit CAppendBuffer(std::string& text) : m_text(text) {}

      protected:
        std::streamsize xsputn(const char* text, std::streamsize count) override
        {
            m_text.append(text, static_cast<std::size_t>(count));
            return count;
        }
        int_type overflow(int_type character) override
        {
            if (!traits_type::eq_int_type(character, traits_type::eof()))
                m_text.push_back(traits_type::to_char_type(character));
            return traits_type::not_eof(character);
        }

      private:
        std::string& m_text;
    };

    CAppendBuffer m_buffer;
};
