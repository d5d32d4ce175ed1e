// Programming errors that must stop the program in every build. Going on after one would hand
// out an answer that nothing later can tell from a right one (an id already in use, a list of
// followers that disagrees with the cut that follows, a snapshot copied while another thread
// rebuilds what it reads), so a release build must not skip the check as it skips an assertion.
// Expected failures (a damaged file, a refused command) come back as results (core/result.h)
// instead; assertions stay for checks too costly to keep in a release build.
#pragma once

#include <source_location>

// Writes "Mirvex: programming error: <reason> (<file>:<line>)" to the standard error and aborts
// the program.
[[noreturn]] void
StopOnProgrammingError(const char* reason,
                       std::source_location where = std::source_location::current());

// Stops the program (StopOnProgrammingError) unless condition holds, in every build.
inline void Require(bool condition, const char* reason,
                    std::source_location where = std::source_location::current())
{
    if (!condition) [[unlikely]]
        StopOnProgrammingError(reason, where);
}
