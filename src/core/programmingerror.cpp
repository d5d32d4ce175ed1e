#include "core/programmingerror.h"

#include <cstdio>
#include <cstdlib>

void StopOnProgrammingError(const char* reason, std::source_location where)
{
    // Plain stdio: whatever state the error left behind, nothing here allocates or locks more
    // than the standard error stream does.
    std::fprintf(stderr, "Mirvex: programming error: %s (%s:%u)\n", reason, where.file_name(),
                 static_cast<unsigned>(where.line()));
    std::fflush(stderr);
    std::abort();
}
