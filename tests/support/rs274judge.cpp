#include "support/rs274judge.h"

#include "support/tempfolder.h"

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// The interpreter's only line on its error stream for a program it accepts.
constexpr std::string_view kStartLine = "executing";
// A program that takes longer than this to interpret has made the interpreter loop.
constexpr unsigned kTimeLimitSeconds = 60;
// Runs of the interpreter for one program when it is killed by a signal.
constexpr int kAttempts = 3;

std::string Trimmed(std::string text)
{
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' '))
        text.pop_back();
    return text;
}

}  // namespace

::testing::AssertionResult AcceptedByRs274(const std::string& program,
                                           const std::vector<int>& toolNumbers)
{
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
    const char* envp[] = {libraryPath.c_str(), "LC_ALL=C", nullptr};

    // The interpreter itself has been seen to die by a bus error, without a message, now and then
    // on a loaded machine, while the same program passes every other time: a run killed by a
    // signal other than the time limit gives no verdict, so it is tried again a few times.
    int status = 0;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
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
        if (waitpid(child, &status, 0) != child) return ::testing::AssertionFailure() << "waitpid";
        if (!WIFSIGNALED(status) || WTERMSIG(status) == SIGALRM) break;
    }

    const std::string errors = Trimmed(ReadFileText(errPath));
    const bool exitedCleanly = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (exitedCleanly && errors == kStartLine) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "rs274 refused the program (status " << status << "):\n"
                                         << errors << "\n--- program ---\n"
                                         << program;
}
