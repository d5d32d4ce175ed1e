// CAIFilter, reading: the line reader, the marker search, the scanner that splits the body into
// PostScript tokens and commands, the operator names and compound-path brackets, and the two
// operand parsers.
#include "core/stringtable.h"
#include "filters/aifilter.h"
#include "geometry/point2darray.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <istream>
#include <set>
#include <streambuf>
#include <utility>

namespace {

constexpr unsigned kUnreadableAt = 1290;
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
    // Whether the reader stands before a position marked earlier (counted in line ends, which
    // reading the same lines again counts alike).
    [[nodiscard]] bool IsBefore(const CPosition& position) const
    {
        return m_lineEnds < position.lineEnds;
    }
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

// PostScript's white space.
[[nodiscard]] bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v' || c == '\0';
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
// line found, cut at its colon, or empty when the input ended or the import was cancelled, the
// position then back where the search began. Binary and data sections are skipped unless
// inSection (the nested search for a section's end). A marker that is missing costs a reading of
// the whole drawing, so the cancel is read on every line.
std::string SkipToMarker(CLineReader& reader, std::string_view first, std::string_view second,
                         bool inSection, const CImportContext* context)
{
    const CLineReader::CPosition start = reader.Mark();
    std::string raw;
    while (reader.ReadLine(raw)) {
        if (context != nullptr && context->IsCancelled()) break;
        const std::string_view line = CutAtColon(raw);
        if (!inSection) {
            if (Contains(line, "%%BeginBinary"))
                SkipToMarker(reader, "%%EndBinary", {}, true, context);
            else if (Contains(line, "%%BeginData"))
                SkipToMarker(reader, "%%EndData", {}, true, context);
        }
        if (line.empty()) continue;
        if (Contains(line, first) || (!second.empty() && Contains(line, second)))
            return std::string(line);
    }
    reader.Seek(start);
    return {};
}

// The operators that paint raster pictures: PostScript's and Illustrator's.
[[nodiscard]] bool IsPictureOperator(std::string_view op)
{
    return op == "image" || op == "colorimage" || op == "imagemask" || op == "XI" || op == "XG";
}

// Whether a token is a PostScript number: an integer or real with an optional sign and
// exponent ("-.5", "1e2", "3."), or a radix number ("16#FF").
[[nodiscard]] bool IsNumber(std::string_view token)
{
    if (const std::size_t hash = token.find('#'); hash != std::string_view::npos) {
        const std::string_view base = token.substr(0, hash);
        const std::string_view digits = token.substr(hash + 1);
        const auto all = [](std::string_view text, auto test) {
            return std::all_of(text.begin(), text.end(),
                               [test](char c) { return test(static_cast<unsigned char>(c)) != 0; });
        };
        return !base.empty() && !digits.empty() &&
               all(base, [](int c) { return std::isdigit(c); }) &&
               all(digits, [](int c) { return std::isalnum(c); });
    }
    std::size_t at = 0;
    if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
    bool digits = false;
    while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) {
        digits = true;
        ++at;
    }
    if (at < token.size() && token[at] == '.') {
        ++at;
        while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at]))) {
            digits = true;
            ++at;
        }
    }
    if (!digits) return false;
    if (at < token.size() && (token[at] == 'e' || token[at] == 'E')) {
        ++at;
        if (at < token.size() && (token[at] == '+' || token[at] == '-')) ++at;
        const std::size_t exponent = at;
        while (at < token.size() && std::isdigit(static_cast<unsigned char>(token[at])))
            ++at;
        if (at == exponent) return false;
    }
    return at == token.size();
}

// Characters that end a regular token besides white space.
[[nodiscard]] bool IsDelimiter(char c)
{
    return c == '(' || c == ')' || c == '<' || c == '>' || c == '[' || c == ']' || c == '{' ||
           c == '}' || c == '/' || c == '%';
}

// Turns the lines of a body into commands the way PostScript reads them, whatever the line ends:
// every operator of a line, in order, with the operands written before it (which may stand on
// earlier lines). Numbers, strings in parentheses (nested, with backslash escapes), hexadecimal
// and ASCII85 strings, literal names, arrays and procedures are operands, the last three kept
// whole as one operand each; every other token is an operator. Strings, arrays and procedures
// may run over several lines. Comments ("%" outside a string) end the line.
//
// The scanner also notes which procedures paint raster pictures: a procedure defined under a
// literal name ("/name { ... }") that calls a picture operator or another such procedure. A
// picture written by a converter is often painted by one of these, defined in the prolog and
// called in the body with the picture's data after it, rather than by "image" itself.
class CCommandScanner
{
  public:
    CCommandScanner(CAIFilter::CCommandQueue& commands, CAIFilter::CCommandText& text)
        : m_commands(commands),
          m_text(text)
    {}

    // The names of the picture procedures found so far, and those found by an earlier scanner
    // (over the prolog) taken over.
    [[nodiscard]] std::set<std::string, std::less<>> TakePictureProcedures()
    {
        return std::move(m_pictureProcedures);
    }
    void AdoptPictureProcedures(std::set<std::string, std::less<>> names)
    {
        m_pictureProcedures.merge(names);
    }
    // Whether an operator scanned paints a picture: a picture operator or a picture procedure.
    [[nodiscard]] bool PaintsPicture() const { return m_paintsPicture; }

    // Scans one line of the file (line number lineNumber, its line ends removed); false when the
    // queue is full.
    bool ScanLine(std::string_view line, std::size_t lineNumber)
    {
        m_lineNumber = lineNumber;
        for (std::size_t i = 0; i < line.size(); ++i) {
            const char c = line[i];
            if (m_string != EString::None) {
                ContinueString(c);
                continue;
            }
            if (IsBlank(c)) {
                EndRegular();
                if (m_depth > 0) AppendToComposite(' ');
                continue;
            }
            if (!IsDelimiter(c)) {
                m_regular.push_back(c);
                continue;
            }
            EndRegular();
            if (c == '%') break;
            const char next = i + 1 < line.size() ? line[i + 1] : '\0';
            if (c == '(') {
                Open(EString::Parentheses, "(");
            } else if (c == '<' && next == '~') {
                Open(EString::Ascii85, "<~");
                ++i;
            } else if ((c == '<' && next == '<') || (c == '>' && next == '>')) {
                // Dictionary brackets are operators of PostScript.
                m_regular.assign(2, c);
                EndRegular();
                ++i;
            } else if (c == '<') {
                Open(EString::Hexadecimal, "<");
            } else if (c == '[' || c == '{') {
                if (m_depth == 0) {
                    m_composite.clear();
                    m_openedAt = lineNumber;
                    // A procedure right after a literal name is what the name will be defined as.
                    m_procedureName = c == '{' ? m_lastName : std::string();
                    m_lastName.clear();
                    m_procedurePaints = false;
                }
                ++m_depth;
                AppendToComposite(c);
            } else if ((c == ']' || c == '}') && m_depth > 0) {
                AppendToComposite(c);
                if (--m_depth == 0) {
                    if (m_procedurePaints && !m_procedureName.empty())
                        m_pictureProcedures.insert(std::move(m_procedureName));
                    m_procedureName.clear();
                    AddOperand(m_composite);
                }
            } else if (c == '/') {
                m_regular.push_back(c);
            } else {
                // A closing bracket that closes nothing: a token of its own.
                m_regular.push_back(c);
                EndRegular();
            }
        }
        EndRegular();
        if (m_depth > 0 || m_string != EString::None) AppendToComposite(' ');
        return !m_full;
    }

    // True while a string, array or procedure is open: the next line continues it.
    [[nodiscard]] bool IsInsideToken() const { return m_depth > 0 || m_string != EString::None; }
    // The line where the open string, array or procedure began.
    [[nodiscard]] std::size_t GetOpenedAt() const { return m_openedAt; }
    // How often operands piled up past MAX_LINE_BYTES without an operator and were dropped.
    [[nodiscard]] std::size_t GetDroppedOperandRuns() const { return m_droppedRuns; }

  private:
    enum class EString
    {
        None,
        Parentheses,
        Hexadecimal,
        Ascii85,
    };

    void Open(EString kind, std::string_view opening)
    {
        if (m_depth == 0) {
            m_composite.clear();
            m_openedAt = m_lineNumber;
        }
        m_string = kind;
        m_parentheses = kind == EString::Parentheses ? 1 : 0;
        m_escaped = false;
        m_previous = '\0';
        for (const char c : opening)
            AppendToComposite(c);
    }

    void ContinueString(char c)
    {
        const char previous = m_previous;
        m_previous = c;
        AppendToComposite(c);
        switch (m_string) {
        case EString::Parentheses:
            if (m_escaped) {
                m_escaped = false;
            } else if (c == '\\') {
                m_escaped = true;
            } else if (c == '(') {
                ++m_parentheses;
            } else if (c == ')' && --m_parentheses == 0) {
                CloseString();
            }
            break;
        case EString::Hexadecimal:
            if (c == '>') CloseString();
            break;
        case EString::Ascii85:
            if (c == '>' && previous == '~') CloseString();
            break;
        case EString::None:
            break;
        }
    }

    void CloseString()
    {
        m_string = EString::None;
        m_previous = '\0';
        if (m_depth == 0) AddOperand(m_composite);
    }

    // Strings, arrays and procedures only ever serve as operands that the interpretation reads
    // no geometry from: past MAX_LINE_BYTES their text is not kept.
    void AppendToComposite(char c)
    {
        if (m_composite.size() < CAIFilter::MAX_LINE_BYTES) m_composite.push_back(c);
    }

    void EndRegular()
    {
        if (m_regular.empty()) return;
        if (m_depth > 0) {
            for (const char c : m_regular)
                AppendToComposite(c);
            if (IsPictureCall(m_regular)) m_procedurePaints = true;
        } else if (m_regular.front() == '/' || IsNumber(m_regular)) {
            AddOperand(m_regular);
            if (m_regular.front() == '/') m_lastName = m_regular.substr(1);
        } else {
            AddOperator(m_regular);
        }
        m_regular.clear();
    }

    [[nodiscard]] bool IsPictureCall(std::string_view op) const
    {
        return IsPictureOperator(op) || m_pictureProcedures.contains(op);
    }

    void AddOperand(std::string_view text)
    {
        m_lastName.clear();
        if (m_operands.size() + text.size() >= CAIFilter::MAX_LINE_BYTES) {
            // No command takes operands this long: they belong to nothing the import reads.
            m_operands.clear();
            ++m_droppedRuns;
            return;
        }
        if (!m_operands.empty()) m_operands.push_back(' ');
        m_operands.append(text);
    }

    void AddOperator(std::string_view name)
    {
        m_lastName.clear();
        if (IsPictureCall(name)) m_paintsPicture = true;
        if (m_commands.size() >= CAIFilter::MAX_COMMANDS) {
            m_full = true;
            return;
        }
        m_commands.push_back({m_text.Keep(name), m_text.Keep(m_operands), m_lineNumber});
        m_operands.clear();
    }

    CAIFilter::CCommandQueue& m_commands;
    CAIFilter::CCommandText& m_text;
    std::size_t m_lineNumber = 0;
    std::string m_regular;    // the regular token being read
    std::string m_operands;   // the operands read since the last operator
    std::string m_composite;  // the string, array or procedure being read
    int m_depth = 0;          // arrays and procedures open
    EString m_string = EString::None;
    int m_parentheses = 0;
    bool m_escaped = false;
    char m_previous = '\0';
    std::size_t m_openedAt = 0;
    std::size_t m_droppedRuns = 0;
    bool m_full = false;
    // The picture procedures: the literal name read last at the top level (empty once another
    // token followed it), the name of the procedure being read and whether it paints.
    std::set<std::string, std::less<>> m_pictureProcedures;
    std::string m_lastName;
    std::string m_procedureName;
    bool m_procedurePaints = false;
    bool m_paintsPicture = false;
};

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

// What a line outside any token means to the scan of the body.
enum class EBodyLine
{
    Scan,
    Skip,
    End
};

// A line outside any token: binary and data sections are skipped (they hold pictures or
// embedded files, never paths to read, so holdsPicture is set), the trailer ends the body,
// comments and empty lines are passed over.
EBodyLine ClassifyBodyLine(CLineReader& reader, const std::string& raw, bool& holdsPicture,
                           const CImportContext* context)
{
    const std::string_view line = CutAtColon(raw);
    if (Contains(line, "%%BeginBinary")) {
        SkipToMarker(reader, "%%EndBinary", {}, true, context);
        holdsPicture = true;
        return EBodyLine::Skip;
    }
    if (Contains(line, "%%BeginData")) {
        SkipToMarker(reader, "%%EndData", {}, true, context);
        holdsPicture = true;
        return EBodyLine::Skip;
    }
    if (Contains(line, "%%PageTrailer") || Contains(line, "%%Trailer") || Contains(line, "%%EOF"))
        return EBodyLine::End;
    if (line.empty() || line.front() == '%') return EBodyLine::Skip;
    return EBodyLine::Scan;
}

// The command under its Illustrator operator appended to named. PostScript has one colour for
// filling and stroking, Illustrator one of each: a PostScript colour sets both, so it is named
// twice.
void AppendIllustratorCommand(CAIFilter::C2String command, CAIFilter::CCommandQueue& named)
{
    std::string_view& op = command.sCommand;
    if (EqualsNoCase(op, "fill")) {
        op = "F";
    } else if (EqualsNoCase(op, "stroke")) {
        op = "S";
    } else if (EqualsNoCase(op, "curveto")) {
        op = "C";
    } else if (EqualsNoCase(op, "setgray") || EqualsNoCase(op, "setcmykcolor")) {
        const bool grey = EqualsNoCase(op, "setgray");
        named.push_back({grey ? "g" : "k", command.sOperands, command.iLine});
        op = grey ? "G" : "K";
    } else if (EqualsNoCase(op, "lineto")) {
        op = "L";
    } else if (EqualsNoCase(op, "moveto")) {
        op = "m";
    } else if (EqualsNoCase(op, "group")) {
        op = "u";
    } else if (EqualsNoCase(op, "ungroup")) {
        op = "U";
    }
    named.push_back(std::move(command));
}

// The operators that end a path: the painting ones and the clipping path ("h").
bool IsPathEnd(const CAIFilter::C2String& command)
{
    return EqualsNoCase(command.sCommand, "n") || EqualsNoCase(command.sCommand, "f") ||
           EqualsNoCase(command.sCommand, "s") || EqualsNoCase(command.sCommand, "b") ||
           EqualsNoCase(command.sCommand, "h");
}

bool IsMoveTo(const CAIFilter::C2String& command)
{
    return command.sCommand == "m";
}

// The path commands[start..paint] (a moveto to its painting operator, holding further movetos)
// moved into bracketed as a compound path under the even-odd rule, each earlier subpath filled
// on its own.
void AppendCompoundPath(CAIFilter::CCommandQueue& commands, std::size_t start, std::size_t paint,
                        CAIFilter::CCommandQueue& bracketed)
{
    const std::size_t line = commands[start].iLine;
    bracketed.push_back({"XR", "1", line});
    bracketed.push_back({"*u", "", line});
    bracketed.push_back(std::move(commands[start]));
    for (std::size_t i = start + 1; i < paint; ++i) {
        if (IsMoveTo(commands[i])) bracketed.push_back({"f", "", commands[i].iLine});
        bracketed.push_back(std::move(commands[i]));
    }
    const std::size_t paintLine = commands[paint].iLine;
    bracketed.push_back(std::move(commands[paint]));
    bracketed.push_back({"*U", "", paintLine});
}

// The picture procedures defined before the reader's position (the prolog and setup): the lines
// from the start are scanned again up to it, binary and data sections skipped. The commands are
// of no use and dropped line by line; the reader ends where it stood. A cancel of the import ends
// the search early.
std::set<std::string, std::less<>> FindPictureProcedures(CLineReader& reader,
                                                         const CImportContext* context)
{
    const CLineReader::CPosition body = reader.Mark();
    reader.Rewind();
    CAIFilter::CCommandQueue dropped;
    CAIFilter::CCommandText droppedText;
    CCommandScanner scanner(dropped, droppedText);
    std::string raw;
    while (reader.IsBefore(body) && reader.ReadLine(raw)) {
        if (context != nullptr && context->IsCancelled()) break;
        const std::string_view line = CutAtColon(raw);
        if (Contains(line, "%%BeginBinary")) {
            SkipToMarker(reader, "%%EndBinary", {}, true, context);
            continue;
        }
        if (Contains(line, "%%BeginData")) {
            SkipToMarker(reader, "%%EndData", {}, true, context);
            continue;
        }
        scanner.ScanLine(raw, reader.GetLine());
        dropped.clear();
        droppedText.Clear();
    }
    reader.Seek(body);
    return scanner.TakePictureProcedures();
}

}  // namespace

std::string_view CAIFilter::CCommandText::Keep(std::string_view text)
{
    if (text.empty()) return {};
    if (m_blocks.empty() || m_capacity - m_used < text.size()) {
        // A text never spans two blocks; one longer than a block gets a block of its own.
        const std::size_t size = std::max(BLOCK_BYTES, text.size());
        m_blocks.emplace_back(new char[size]);  // NOLINT: raw text, written before it is read
        m_used = 0;
        m_capacity = size;
    }
    char* at = m_blocks.back().get() + m_used;
    std::copy(text.begin(), text.end(), at);
    m_used += text.size();
    return {at, text.size()};
}

void CAIFilter::CCommandText::Clear()
{
    if (m_blocks.empty()) return;
    m_blocks.resize(1);
    m_used = 0;
    m_capacity = BLOCK_BYTES;
}

bool CAIFilter::Tokenize(std::istream& in, CResultWMessages& messages)
{
    m_commands.clear();
    m_commandText.Clear();
    m_next = 0;
    m_bHoldsPicture = false;
    if (!ScanBody(in, messages) || !NameIllustratorOperators() || !BracketCompoundPaths()) {
        m_commands = {};
        m_commandText = {};
        return false;
    }
    return !m_commands.empty();
}

bool CAIFilter::ScanBody(std::istream& in, CResultWMessages& messages)
{
    CLineReader reader(in);
    reader.Rewind();
    for (const char* marker : {"%%EndProlog", "%%EndSetup", "%%EndPageSetup"})
        SkipToMarker(reader, marker, {}, false, m_context);

    // Phase 1: every operator of the body with its operands, knowing the picture procedures the
    // prolog defines.
    CCommandScanner scanner(m_commands, m_commandText);
    scanner.AdoptPictureProcedures(FindPictureProcedures(reader, m_context));
    std::string raw;
    while (reader.ReadLine(raw)) {
        if (IsCancelled()) return false;
        if (!scanner.IsInsideToken()) {
            const EBodyLine kind = ClassifyBodyLine(reader, raw, m_bHoldsPicture, m_context);
            if (kind == EBodyLine::End) break;
            if (kind == EBodyLine::Skip) continue;
        }
        if (!scanner.ScanLine(raw, reader.GetLine())) {
            messages.AddError(kTooManyCommands);
            return false;
        }
    }
    if (reader.GetOverlongCount() > 0 || scanner.GetDroppedOperandRuns() > 0)
        messages.AddWarning(kLinesSkipped);
    if (scanner.IsInsideToken()) {
        // A string, array or procedure that never closes: the rest of the body is lost in it.
        messages.AddError(GetResourceString(kUnreadableAt) + " " +
                          std::to_string(scanner.GetOpenedAt()) + ".");
        return false;
    }
    if (scanner.PaintsPicture()) m_bHoldsPicture = true;
    return true;
}

bool CAIFilter::NameIllustratorOperators()
{
    CCommandQueue named;
    for (C2String& command : m_commands) {
        if (IsCancelled()) {
            m_commands.clear();
            return false;
        }
        AppendIllustratorCommand(std::move(command), named);
    }
    m_commands = std::move(named);
    return true;
}

bool CAIFilter::BracketCompoundPaths()
{
    CCommandQueue bracketed;
    std::size_t next = 0;
    const std::size_t count = m_commands.size();
    while (next < count) {
        if (IsCancelled()) {
            m_commands.clear();
            return false;
        }
        std::size_t start = next;
        while (start < count && !IsMoveTo(m_commands[start]))
            ++start;
        if (start + 1 >= count) break;
        std::size_t paint = start + 1;
        while (paint < count && !IsPathEnd(m_commands[paint]))
            ++paint;
        if (paint == count) break;
        const bool compound =
            std::any_of(m_commands.begin() + static_cast<std::ptrdiff_t>(start) + 1,
                        m_commands.begin() + static_cast<std::ptrdiff_t>(paint), IsMoveTo);
        for (std::size_t i = next; i < start; ++i)
            bracketed.push_back(std::move(m_commands[i]));
        if (compound) {
            AppendCompoundPath(m_commands, start, paint, bracketed);
        } else {
            for (std::size_t i = start; i <= paint; ++i)
                bracketed.push_back(std::move(m_commands[i]));
        }
        next = paint + 1;
    }
    for (std::size_t i = next; i < count; ++i)
        bracketed.push_back(std::move(m_commands[i]));
    m_commands = std::move(bracketed);
    return true;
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
