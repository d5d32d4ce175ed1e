#include "support/rs274judge.h"

#include "support/tempfolder.h"

#include <cmath>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <locale>
#include <numbers>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>
#include <utility>

namespace {

// The interpreter's only line on its error stream for a program it accepts.
constexpr std::string_view kStartLine = "executing";
// A program that takes longer than this to interpret has made the interpreter loop.
constexpr unsigned kTimeLimitSeconds = 60;
// How a comment that asks the operator to change the tool begins, as rs274 reports it.
constexpr const char* kManualChange = "COMMENT(\"Change to tool ";

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

// The moves of the interpreter's canonical output: lines such as
// "   9 N..... STRAIGHT_FEED(1.0000, 0.0000, -0.2000, 0.0000, 0.0000, 0.0000)" and
// "  12 N..... ARC_FEED(x, y, cx, cy, turns, z, a, b, c)" (XY plane, the only one written), each
// with the tool of the last "CHANGE_TOOL(n)" before it, or of the last manual change the program
// asks the operator for (the writer's stop with the comment "Change to tool n, ...", which rs274
// reports as "COMMENT("Change to tool n, ...")").
std::vector<CRs274Move> ParseCanonicalMoves(const std::string& canonical)
{
    std::vector<CRs274Move> moves;
    std::istringstream lines(canonical);
    std::string line;
    const auto numbers = [](const std::string& text, std::size_t open) {
        std::vector<double> values;
        std::istringstream list(text.substr(open + 1));
        list.imbue(std::locale::classic());
        double value = 0.0;
        char separator = 0;
        while (list >> value) {
            values.push_back(value);
            if (!(list >> separator) || separator != ',') break;
        }
        return values;
    };
    const std::pair<const char*, CRs274Move::EKind> kinds[] = {
        {"STRAIGHT_TRAVERSE(", CRs274Move::EKind::Rapid},
        {"STRAIGHT_FEED(", CRs274Move::EKind::Feed},
        {"ARC_FEED(", CRs274Move::EKind::Arc}};
    int tool = 0;
    while (std::getline(lines, line)) {
        if (const std::size_t at = line.find("CHANGE_TOOL("); at != std::string::npos) {
            const std::vector<double> v = numbers(line, line.find('(', at));
            if (!v.empty()) tool = static_cast<int>(v.front());
            continue;
        }
        if (const std::size_t at = line.find(kManualChange); at != std::string::npos) {
            std::istringstream number(line.substr(at + std::strlen(kManualChange)));
            int manual = 0;
            if (number >> manual) tool = manual;
            continue;
        }
        for (const auto& [name, kind] : kinds) {
            const std::size_t at = line.find(name);
            if (at == std::string::npos) continue;
            const std::vector<double> v = numbers(line, line.find('(', at));
            CRs274Move move;
            move.kind = kind;
            move.tool = tool;
            if (kind == CRs274Move::EKind::Arc && v.size() >= 6) {
                move.x = v[0];
                move.y = v[1];
                move.cx = v[2];
                move.cy = v[3];
                move.turns = static_cast<int>(v[4]);
                move.z = v[5];
            } else if (kind != CRs274Move::EKind::Arc && v.size() >= 3) {
                move.x = v[0];
                move.y = v[1];
                move.z = v[2];
            } else {
                continue;
            }
            moves.push_back(move);
        }
    }
    return moves;
}

}  // namespace

::testing::AssertionResult AcceptedByRs274(const std::string& program,
                                           const std::vector<int>& toolNumbers)
{
    std::vector<CRs274Move> moves;
    return InterpretWithRs274(program, toolNumbers, moves);
}

::testing::AssertionResult InterpretWithRs274(const std::string& program,
                                              const std::vector<int>& toolNumbers,
                                              std::vector<CRs274Move>& moves)
{
    moves.clear();
    const std::filesystem::path judge = MIRVEX_RS274;
    if (judge.empty() || !std::filesystem::exists(judge))
        return ::testing::AssertionFailure()
               << "the G-code judge rs274 was not found (\"" << judge.string()
               << "\"); run scripts/install-deps and configure again";

    const CTempFolder folder;
    folder.Write("program.ngc", program);
    std::ostringstream table;
    for (const int number : toolNumbers)
        table << 'T' << number << " P" << number << " D0.25 ;\n";
    folder.Write("tools.tbl", table.str());

    // Everything the child needs is prepared before fork: after it only system calls follow.
    const std::string folderText = folder.Path().string();
    const std::string outPath = (folder / "out.txt").string();
    const std::string errPath = (folder / "err.txt").string();
    const std::string judgeText = judge.string();
    const std::string libraryPath =
        "LD_LIBRARY_PATH=" + (judge.parent_path().parent_path() / "lib").string();
    const char* argv[] = {judgeText.c_str(), "-t", "tools.tbl", "-g", "program.ngc", nullptr};
    // The interpreter keeps its tool table in a memory-mapped file in $HOME (".tool.mmap"): runs
    // that share a home overwrite each other's table and truncate it under a running process. Each
    // run gets its own temporary folder as its home.
    const std::string home = "HOME=" + folderText;
    const char* envp[] = {libraryPath.c_str(), "LC_ALL=C", home.c_str(), nullptr};

    const pid_t child = fork();
    if (child < 0) return ::testing::AssertionFailure() << "fork failed";
    if (child == 0) {
        const int out = open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int err = open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        const int in = open("/dev/null", O_RDONLY);
        if (out < 0 || err < 0 || in < 0 || chdir(folderText.c_str()) != 0) _exit(125);
        dup2(in, 0);
        dup2(out, 1);
        dup2(err, 2);
        alarm(kTimeLimitSeconds);
        execve(argv[0], const_cast<char* const*>(argv), const_cast<char* const*>(envp));
        _exit(126);
    }
    int status = 0;
    if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid";

    const std::string errors = Trimmed(ReadFileText(errPath));
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exitedCleanly && errors == kStartLine) {
        moves = ParseCanonicalMoves(ReadFileText(outPath));
        return ::testing::AssertionSuccess();
    }
    return ::testing::AssertionFailure() << "rs274 refused the program (status " << status << "):\n"
                                         << errors << "\n--- program ---\n"
                                         << program;
}

double ArcSweep(const CRs274Move& move, double fromX, double fromY)
{
    constexpr double kTurn = 2 * std::numbers::pi;
    const double start = std::atan2(fromY - move.cy, fromX - move.cx);
    double sweep = std::atan2(move.y - move.cy, move.x - move.cx) - start;
    if (move.turns > 0) {
        while (sweep <= 1e-9)
            sweep += kTurn;
        sweep += (move.turns - 1) * kTurn;
    } else {
        while (sweep >= -1e-9)
            sweep -= kTurn;
        sweep += (move.turns + 1) * kTurn;
    }
    return sweep;
}
