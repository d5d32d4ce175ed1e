// CAIFilter, reading: the line reader, the marker search, the tokenizer and the two operand
// parsers.
#include "core/stringtable.h"
#include "filters/aifilter.h"
#include "geometry/point2darray.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <streambuf>

namespace {

constexpr unsigned kLinesSkipped = 1292;
constexpr unsigned kTooManyCommands = 1293;

// Lines as bytes between runs of line ends (LF, CR and FF alike), read straight from the
// stream's buffer. A line longer than MAX_LINE_BYTES is read to its end but handed out empty and
// marked overlong: no drawing command is that long.
class CLineReader
{
  public:
    explicit CLineReader(std::istream& in) : m_buffer(*in.rdbuf()) {}

    // False at the end of the input with nothing read. A run of line ends at the very start
    // gives one empty line.
    bool ReadLine(std::string& line)
    {
        line.clear();
        bool ended = false;
        bool overlong = false;
        bool started = false;
        for (int c = m_buffer.sgetc(); c != std::char_traits<char>::eof(); c = m_buffer.sgetc()) {
            if (c == '\n' || c == '\r' || c == '\f') {
                // CR LF ends one line of the file; every other line end ends one each.
                if (c != '\n' || m_previous != '\r') ++m_lineEnds;
                ended = true;
            } else if (ended) {
                break;
            } else {
                if (!started) m_line = m_lineEnds + 1;
                started = true;
                if (line.size() < CAIFilter::MAX_LINE_BYTES)
                    line.push_back(static_cast<char>(c));
                else
                    overlong = true;
            }
            m_previous = c;
            m_buffer.sbumpc();
        }
        if (overlong) {
            line.clear();
            ++m_overlong;
            return true;
        }
        return ended || !line.empty();
    }

    // Where the reader stands, to come back to it.
    struct CPosition
    {
        std::streampos offset;
        std::size_t lineEnds = 0;
        int previous = 0;
    };
    [[nodiscard]] CPosition Mark()
    {
        return {m_buffer.pubseekoff(0, std::ios::cur, std::ios::in), m_lineEnds, m_previous};
    }
    void Seek(const CPosition& position)
    {
        // Only the read position: a string buffer refuses to move both from the current one.
        m_buffer.pubseekpos(position.offset, std::ios::in);
        m_lineEnds = position.lineEnds;
        m_previous = position.previous;
    }
    void Rewind() { Seek(CPosition{0, 0, 0}); }
    // The file's line (1-based) of the last line read.
    [[nodiscard]] std::size_t GetLine() const { return m_line; }
    [[nodiscard]] std::size_t GetOverlongCount() const { return m_overlong; }

  private:
    std::streambuf& m_buffer;
    std::size_t m_line = 0;
    std::size_t m_lineEnds = 0;
    int m_previous = 0;
    std::size_t m_overlong = 0;
};

[[nodiscard]] bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

[[nodiscard]] std::string_view Trim(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The line cut at its first colon (leading colons skipped), trimmed: text after a colon never
// reaches the interpretation.
[[nodiscard]] std::string_view CutAtColon(std::string_view line)
{
    const std::size_t first = line.find_first_not_of(':');
    if (first == std::string_view::npos) return {};
    line.remove_prefix(first);
    return Trim(line.substr(0, line.find(':')));
}

[[nodiscard]] bool Contains(std::string_view text, std::string_view part)
{
    return text.find(part) != std::string_view::npos;
}

[[nodiscard]] bool EqualsNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

[[nodiscard]] std::string Lower(std::string text)
{
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Looks for a line holding first (or second, when not empty) from the reader's position; the
// line found, cut at its colon, or empty when the input ended, the position then back where the
// search began. Binary and data sections are skipped unless inSection (the nested search for a
// section's end).
std::string SkipToMarker(CLineReader& reader, std::string_view first, std::string_view second,
                         bool inSection)
{
    const CLineReader::CPosition start = reader.Mark();
    std::string raw;
    while (reader.ReadLine(raw)) {
        const std::string_view line = CutAtColon(raw);
        if (!inSection) {
            if (Contains(line, "%%BeginBinary"))
                SkipToMarker(reader, "%%EndBinary", {}, true);
            else if (Contains(line, "%%BeginData"))
                SkipToMarker(reader, "%%EndData", {}, true);
        }
        if (line.empty()) continue;
        if (Contains(line, first) || (!second.empty() && Contains(line, second)))
            return std::string(line);
    }
    reader.Seek(start);
    return {};
}

// Splits at blanks (space only), runs of blanks counting as one.
template <class TVisit>
bool ForEachToken(std::string_view text, TVisit visit)
{
    std::size_t at = 0;
    while (true) {
        at = text.find_first_not_of(' ', at);
        if (at == std::string_view::npos) return true;
        const std::size_t end = std::min(text.find(' ', at), text.size());
        if (!visit(text.substr(at, end - at))) return false;
        at = end;
    }
}

// A token read the way atof reads it (leading white space, a sign, the longest number prefix;
// nothing readable gives 0) but without the locale. False for a token without a digit and for
// a value that is not finite or exceeds MAX_COORDINATE.
bool ReadNumber(std::string_view token, double& value)
{
    if (token.find_first_of("0123456789") == std::string_view::npos) return false;
    token = Trim(token);
    bool negative = false;
    if (!token.empty() && (token.front() == '+' || token.front() == '-')) {
        negative = token.front() == '-';
        token.remove_prefix(1);
    }
    double magnitude = 0.0;
    const auto [end, error] = std::from_chars(token.data(), token.data() + token.size(), magnitude,
                                              std::chars_format::general);
    if (error == std::errc::result_out_of_range) return false;
    if (error != std::errc()) magnitude = 0.0;
    (void)end;
    value = negative ? -magnitude : magnitude;
    return std::isfinite(value) && std::abs(value) <= CAIFilter::MAX_COORDINATE;
}

}  // namespace

bool CAIFilter::Tokenize(std::istream& in, CResultWMessages& messages)
{
    m_commands.clear();
    m_next = 0;
    CLineReader reader(in);
    reader.Rewind();
    for (const char* marker : {"%%EndProlog", "%%EndSetup", "%%EndPageSetup"})
        SkipToMarker(reader, marker, {}, false);

    // Phase 1: one command per line of the body.
    std::string raw;
    while (reader.ReadLine(raw)) {
        const std::string_view line = CutAtColon(raw);
        if (Contains(line, "%%BeginBinary")) {
            SkipToMarker(reader, "%%EndBinary", {}, true);
            continue;
        }
        if (Contains(line, "%%BeginData")) {
            SkipToMarker(reader, "%%EndData", {}, true);
            continue;
        }
        if (Contains(line, "%%PageTrailer") || Contains(line, "%%Trailer") ||
            Contains(line, "%%EOF"))
            break;
        if (line.empty() || line.front() == '%') continue;
        if (m_commands.size() >= MAX_COMMANDS) {
            messages.AddError(kTooManyCommands);
            m_commands.clear();
            return false;
        }
        C2String command;
        command.iLine = reader.GetLine();
        const std::size_t blank = line.rfind(' ');
        if (blank == std::string_view::npos) {
            command.sCommand = line;
        } else {
            command.sOperands = Trim(line.substr(0, blank));
            command.sCommand = Trim(line.substr(blank + 1));
        }
        m_commands.push_back(std::move(command));
    }
    if (reader.GetOverlongCount() > 0) messages.AddWarning(kLinesSkipped);

    // Phase 2: long PostScript names become the Illustrator operators.
    for (C2String& command : m_commands) {
        std::string& op = command.sCommand;
        const std::string& operands = command.sOperands;
        if (EqualsNoCase(op, "fill")) {
            op = Contains(operands, "closepath") ? "f" : "F";
            command.sOperands.clear();
        } else if (EqualsNoCase(op, "stroke")) {
            op = Contains(operands, "fill") ? "B" : "S";
            if (Contains(operands, "closepath")) op = Lower(op);
            command.sOperands.clear();
        } else if (EqualsNoCase(op, "curveto")) {
            op = "C";
        } else if (EqualsNoCase(op, "setgray")) {
            op = "g";
        } else if (EqualsNoCase(op, "setcmykcolor")) {
            op = "k";
        } else if (EqualsNoCase(op, "lineto")) {
            op = "L";
        } else if (EqualsNoCase(op, "moveto")) {
            op = "m";
        } else if (EqualsNoCase(op, "group")) {
            op = "u";
        } else if (EqualsNoCase(op, "ungroup")) {
            op = "U";
        }
    }

    // Phase 3: a path of several subpaths closed by one painting operator becomes a compound
    // path under the even-odd rule, each earlier subpath filled on its own. Built into a new
    // queue in one pass, so a drawing of many such paths costs linear time.
    const auto isPainter = [](const C2String& command) {
        return EqualsNoCase(command.sCommand, "n") || EqualsNoCase(command.sCommand, "f") ||
               EqualsNoCase(command.sCommand, "s") || EqualsNoCase(command.sCommand, "b");
    };
    const auto isMoveTo = [](const C2String& command) { return command.sCommand == "m"; };
    std::vector<C2String> bracketed;
    bracketed.reserve(m_commands.size());
    std::size_t next = 0;
    const std::size_t count = m_commands.size();
    while (next < count) {
        std::size_t start = next;
        while (start < count && !isMoveTo(m_commands[start]))
            ++start;
        if (start + 1 >= count) break;
        std::size_t paint = start + 1;
        while (paint < count && !isPainter(m_commands[paint]))
            ++paint;
        if (paint == count) break;
        const bool compound =
            std::any_of(m_commands.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                        m_commands.begin() + static_cast<std::ptrdiff_t>(paint), isMoveTo);
        for (std::size_t i = next; i < start; ++i)
            bracketed.push_back(std::move(m_commands[i]));
        if (!compound) {
            for (std::size_t i = start; i <= paint; ++i)
                bracketed.push_back(std::move(m_commands[i]));
        } else {
            const std::size_t line = m_commands[start].iLine;
            bracketed.push_back({"XR", "1", line});
            bracketed.push_back({"*u", "", line});
            bracketed.push_back(std::move(m_commands[start]));
            for (std::size_t i = start + 1; i < paint; ++i) {
                if (isMoveTo(m_commands[i])) bracketed.push_back({"f", "", m_commands[i].iLine});
                bracketed.push_back(std::move(m_commands[i]));
            }
            const std::size_t paintLine = m_commands[paint].iLine;
            bracketed.push_back(std::move(m_commands[paint]));
            bracketed.push_back({"*U", "", paintLine});
        }
        next = paint + 1;
    }
    for (std::size_t i = next; i < count; ++i)
        bracketed.push_back(std::move(m_commands[i]));
    m_commands = std::move(bracketed);
    return !m_commands.empty();
}

bool CAIFilter::ParsePoints(std::string_view operands, CDPoint2DArray& points)
{
    points.clear();
    bool haveX = false;
    double x = 0.0;
    return ForEachToken(operands, [&](std::string_view token) {
        double value = 0.0;
        if (!ReadNumber(token, value)) return false;
        if (haveX) points.push_back(CDPoint2D(x, value));
        x = value;
        haveX = !haveX;
        return true;
    });
}

bool CAIFilter::ParseColour(std::string operands, std::string_view command, bool& light)
{
    constexpr double kLightness = 0.75;
    const auto lightness = [](double c, double m, double y, double k) {
        const double cyan = std::min(c + k, 1.0);
        const double magenta = std::min(m + k, 1.0);
        const double yellow = std::min(y + k, 1.0);
        return 0.3 * (1.0 - cyan) + 0.59 * (1.0 - magenta) + 0.11 * (1.0 - yellow);
    };

    const std::size_t firstAt = operands.find_first_not_of(' ');
    if (firstAt == std::string::npos) return false;
    const std::string lowerCommand = Lower(std::string(command));
    if (lowerCommand == "g") {
        const std::string_view first =
            std::string_view(operands).substr(firstAt, operands.find(' ', firstAt) - firstAt);
        double grey = 0.0;
        if (first.find_first_of("0123456789") == std::string_view::npos) return false;
        if (!ReadNumber(first, grey)) grey = 0.0;
        light = grey > kLightness;
        return true;
    }
    if (lowerCommand == "x") {
        // The custom colour's name, in parentheses, is no number.
        const std::size_t open = operands.find('(');
        if (open != std::string::npos) {
            const std::size_t close = operands.find(')', open);
            std::string joined = operands.substr(0, open);
            if (close != std::string::npos) {
                const std::size_t further = operands.find(')', close + 1);
                joined +=
                    operands.substr(close + 1, further == std::string::npos ? std::string::npos
                                                                            : further - close - 1);
            }
            operands = std::move(joined);
        }
    }

    light = false;
    std::array<double, 5> values{};
    std::size_t read = 0;
    bool understood = false;
    ForEachToken(operands, [&](std::string_view token) {
        double value = 0.0;
        if (token.find_first_of("0123456789") == std::string_view::npos) return false;
        if (!ReadNumber(token, value)) value = 0.0;
        if (read < values.size()) values[read] = value;
        ++read;
        if (read == 3 && lowerCommand == "xa") {
            light = 0.3 * values[0] + 0.59 * values[1] + 0.11 * values[2] > kLightness;
            understood = true;
        } else if (read == 4 && lowerCommand == "k") {
            light = lightness(values[0], values[1], values[2], values[3]) > kLightness;
            understood = true;
        } else if (read == 5 && lowerCommand == "x") {
            const double tint = std::min(values[4] / 100.0, 1.0);
            light =
                lightness(values[0], values[1], values[2], values[3]) * (1.0 - tint) > kLightness;
            understood = true;
        }
        return !understood;
    });
    return understood;
}
