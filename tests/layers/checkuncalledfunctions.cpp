// Finds the functions of the program that nothing calls: a function declared in a header of the
// source folder whose name stands nowhere in the program, its tests, benchmarks or fuzz targets
// except where a function of that name is declared or defined. Such a function is code that no
// road reaches and that still has to be read, kept compiling and kept true.
//
// It reads the files as text, with comments and preprocessor lines set aside (string contents
// count as a use, since a slot can be named in a string). An occurrence of a name followed by "("
// is a declaration or definition when what stands before it (its qualifiers "A::B::" skipped) is
// a type: a name other than a statement keyword, or "*", "&" or ">" that follow one; a declaration
// marked "override" does not count, since the function it overrides is the one a caller reaches.
// Every other occurrence is a use. The judgement is by name, not by class: a name used anywhere
// keeps every function of that name.
//
// Usage: check_uncalled_functions <declarations folder> [<folder of callers> ...] [--keep <file>]
// The declarations folder is searched for callers too. The keep file lists, one a line, names
// kept although nothing calls them, each with its reason after a "#". Prints each finding as
// "<folder>/<file>:<line>: <name> is declared but nothing calls it" and a last line with the
// count; the exit status is 1 when it found any, or when a kept name is no longer declared or is
// called after all (so the list cannot go stale).
#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct CToken
{
    std::string text;
    int line = 0;
};

struct CDeclaration
{
    std::string where;  // "<folder>/<file>:<line>"
    std::string name;
};

bool IsIdentifierStart(char c)
{
    return std::isalpha(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsIdentifierChar(char c)
{
    return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_';
}

bool IsIdentifier(const std::string& token)
{
    return !token.empty() && IsIdentifierStart(token.front());
}

std::string ReadFile(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The file as tokens: identifiers, and single punctuation characters ("::" as one token).
// Comments and preprocessor lines are dropped; a string's or character's contents are split into
// its words, which count as uses.
class CTokenizer
{
  public:
    explicit CTokenizer(const std::string& text) : m_text(text) {}

    std::vector<CToken> Run()
    {
        while (m_at < m_text.size())
            Step();
        return std::move(m_tokens);
    }

  private:
    void Step()
    {
        const char c = m_text[m_at];
        if (c == '\n') {
            ++m_line;
            ++m_at;
            m_lineStart = true;
        } else if (std::isspace(static_cast<unsigned char>(c)) != 0) {
            ++m_at;
        } else if (c == '#' && m_lineStart) {
            SkipPreprocessorLine();
        } else if (StartsWith("//")) {
            SkipTo("\n", false);
        } else if (StartsWith("/*")) {
            SkipTo("*/", true);
        } else if (c == 'R' && StartsWith("R\"")) {
            RawString();
        } else if (c == '"' || c == '\'') {
            QuotedText(c);
        } else if (IsIdentifierStart(c)) {
            Identifier();
        } else if (std::isdigit(static_cast<unsigned char>(c)) != 0) {
            while (m_at < m_text.size() &&
                   (IsIdentifierChar(m_text[m_at]) || m_text[m_at] == '.' || m_text[m_at] == '\''))
                ++m_at;
            m_lineStart = false;
        } else if (const char* compound = CompoundOperator()) {
            Push(compound);
            m_at += std::char_traits<char>::length(compound);
        } else {
            Push(std::string(1, c));
            ++m_at;
        }
    }

    bool StartsWith(const char* prefix) const
    {
        return m_text.compare(m_at, std::char_traits<char>::length(prefix), prefix) == 0;
    }

    // Operators of two characters are one token, so that "a && F()" is not read as "T& & F()".
    const char* CompoundOperator() const
    {
        static constexpr const char* kOperators[] = {
            "::", "&&", "||", "->", "==", "!=", "<=", ">=", "<<", ">>", "+=", "-=", "*=", "/="};
        for (const char* op : kOperators) {
            if (StartsWith(op)) return op;
        }
        return nullptr;
    }

    void Push(std::string token)
    {
        m_tokens.push_back({std::move(token), m_line});
        m_lineStart = false;
    }

    void Identifier()
    {
        const std::size_t start = m_at;
        while (m_at < m_text.size() && IsIdentifierChar(m_text[m_at]))
            ++m_at;
        Push(m_text.substr(start, m_at - start));
    }

    // A directive runs to the end of its line, continued by a backslash.
    void SkipPreprocessorLine()
    {
        while (m_at < m_text.size() && m_text[m_at] != '\n') {
            if (m_text[m_at] == '\\' && m_at + 1 < m_text.size() && m_text[m_at + 1] == '\n') {
                ++m_line;
                ++m_at;
            }
            ++m_at;
        }
    }

    void SkipTo(const std::string& end, bool past)
    {
        const std::size_t found = m_text.find(end, m_at);
        const std::size_t stop =
            found == std::string::npos ? m_text.size() : found + (past ? end.size() : 0);
        m_line +=
            static_cast<int>(std::count(m_text.begin() + static_cast<std::ptrdiff_t>(m_at),
                                        m_text.begin() + static_cast<std::ptrdiff_t>(stop), '\n'));
        m_at = stop;
    }

    void QuotedText(char quote)
    {
        ++m_at;
        std::size_t start = m_at;
        while (m_at < m_text.size() && m_text[m_at] != quote && m_text[m_at] != '\n') {
            m_at += m_text[m_at] == '\\' ? 2 : 1;
        }
        Words(m_text.substr(start, std::min(m_at, m_text.size()) - start));
        if (m_at < m_text.size() && m_text[m_at] == quote) ++m_at;
        m_lineStart = false;
    }

    void RawString()
    {
        const std::size_t open = m_text.find('(', m_at);
        if (open == std::string::npos) {
            m_at = m_text.size();
            return;
        }
        const std::string close = ")" + m_text.substr(m_at + 2, open - m_at - 2) + "\"";
        const std::size_t start = open + 1;
        m_at = start;
        SkipTo(close, false);
        Words(m_text.substr(start, m_at - start));
        m_at = std::min(m_text.size(), m_at + close.size());
        m_lineStart = false;
    }

    void Words(const std::string& text)
    {
        std::size_t at = 0;
        while (at < text.size()) {
            if (!IsIdentifierStart(text[at])) {
                ++at;
                continue;
            }
            const std::size_t start = at;
            while (at < text.size() && IsIdentifierChar(text[at]))
                ++at;
            m_tokens.push_back({text.substr(start, at - start), m_line});
        }
    }

    const std::string& m_text;
    std::size_t m_at = 0;
    int m_line = 1;
    bool m_lineStart = true;
    std::vector<CToken> m_tokens;
};

// Words before a name that make it a call or an expression, never a declaration's type.
const std::set<std::string> kStatementWords = {
    "return",   "else",     "case", "throw",  "new",    "delete",   "co_return",
    "co_await", "co_yield", "emit", "Q_EMIT", "sizeof", "decltype", "typeid",
    "do",       "and",      "or",   "not",    "goto"};

// Whether the token before position `at` (qualifiers already skipped) makes the name a
// declaration or definition.
bool StandsAfterAType(const std::vector<CToken>& tokens, std::size_t at)
{
    if (at == 0) return false;
    const std::string& before = tokens[at - 1].text;
    if (IsIdentifier(before)) return kStatementWords.count(before) == 0;
    if (before == "*" || before == "&" || before == ">" || before == ">>") {
        // "T* F(" or "std::vector<T> F(" declare; "&C::F" and "a > F(" do not.
        if (at < 2) return false;
        const std::string& further = tokens[at - 2].text;
        return (IsIdentifier(further) && kStatementWords.count(further) == 0) || further == ">" ||
               further == ">>" || further == "*" || further == "&" || further == "::";
    }
    return false;
}

// The start of the qualifier chain "A::B::" before the name at `at` (at itself when none), and
// whether a template argument list closes the chain ("C<T>::F"), which only a definition has.
std::size_t QualifiedStart(const std::vector<CToken>& tokens, std::size_t at)
{
    std::size_t start = at;
    while (start >= 2 && tokens[start - 1].text == "::" && IsIdentifier(tokens[start - 2].text)) {
        start -= 2;
    }
    return start;
}

// Whether the declaration whose name is at `at` is marked "override" before its body or ";".
bool IsOverride(const std::vector<CToken>& tokens, std::size_t at)
{
    int depth = 0;
    for (std::size_t i = at + 1; i < tokens.size(); ++i) {
        const std::string& text = tokens[i].text;
        if (text == "(") ++depth;
        if (text == ")") --depth;
        if (depth == 0 && (text == "{" || text == ";" || text == "=")) return false;
        if (depth == 0 && (text == "override" || text == "final")) return true;
    }
    return false;
}

bool IsSourceFile(const fs::path& path)
{
    const std::string extension = path.extension().string();
    return extension == ".h" || extension == ".cpp";
}

std::vector<fs::path> SourceFiles(const fs::path& folder)
{
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder)) {
        if (entry.is_regular_file() && IsSourceFile(entry.path())) files.push_back(entry.path());
    }
    std::sort(files.begin(), files.end());
    return files;
}

struct CScan
{
    std::vector<CDeclaration> declarations;  // names declared in a header of the first folder
    std::set<std::string> used;
};

void ScanFile(const fs::path& file, const std::string& where, bool declaresHere, CScan& scan)
{
    const std::string text = ReadFile(file);
    const std::vector<CToken> tokens = CTokenizer(text).Run();
    const bool header = file.extension() == ".h";
    for (std::size_t at = 0; at < tokens.size(); ++at) {
        const std::string& name = tokens[at].text;
        if (!IsIdentifier(name)) continue;
        const bool call = at + 1 < tokens.size() && tokens[at + 1].text == "(";
        const bool declares = call && StandsAfterAType(tokens, QualifiedStart(tokens, at));
        if (!declares) {
            scan.used.insert(name);
        } else if (declaresHere && header && !IsOverride(tokens, at) &&
                   QualifiedStart(tokens, at) == at) {
            scan.declarations.push_back({where + ":" + std::to_string(tokens[at].line), name});
        }
    }
}

// The kept names: "Name  # reason" a line; blank lines and lines starting with "#" are skipped.
std::map<std::string, bool> ReadKeptNames(const fs::path& path)
{
    std::map<std::string, bool> kept;
    std::istringstream lines(ReadFile(path));
    std::string line;
    while (std::getline(lines, line)) {
        const std::string name = line.substr(0, line.find('#'));
        std::istringstream words(name);
        std::string word;
        if (words >> word) kept[word] = false;
    }
    return kept;
}

}  // namespace

int main(int argc, char** argv)
{
    std::vector<fs::path> folders;
    fs::path keepFile;
    for (int i = 1; i < argc; ++i) {
        const std::string argument = argv[i];
        if (argument == "--keep" && i + 1 < argc) {
            keepFile = argv[++i];
        } else {
            folders.emplace_back(argument);
        }
    }
    if (folders.empty()) {
        std::cerr << "usage: check_uncalled_functions <declarations folder> [<folder> ...] "
                     "[--keep <file>]\n";
        return 2;
    }

    CScan scan;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const fs::path& folder = folders[i];
        const std::string folderName = folder.filename().string();
        for (const fs::path& file : SourceFiles(folder)) {
            const std::string where = folderName + "/" + fs::relative(file, folder).string();
            ScanFile(file, where, i == 0, scan);
        }
    }

    std::map<std::string, bool> kept;
    if (!keepFile.empty()) kept = ReadKeptNames(keepFile);

    int found = 0;
    std::set<std::string> reported;
    for (const CDeclaration& declaration : scan.declarations) {
        if (scan.used.count(declaration.name) != 0) continue;
        const auto keep = kept.find(declaration.name);
        if (keep != kept.end()) {
            keep->second = true;
            continue;
        }
        if (!reported.insert(declaration.name).second) continue;
        std::cout << declaration.where << ": " << declaration.name
                  << " is declared but nothing calls it\n";
        ++found;
    }
    for (const auto& [name, stillDead] : kept) {
        if (stillDead) continue;
        std::cout << keepFile.filename().string() << ": " << name
                  << " is kept as uncalled, but it is called or no longer declared\n";
        ++found;
    }
    std::cout << found << " functions that nothing calls\n";
    return found == 0 ? 0 : 1;
}
