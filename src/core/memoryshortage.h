// Memory running out, noted where it happens. Some libraries catch std::bad_alloc inside
// themselves and answer only that they failed (the polygon clipper's Execute does), which alone
// cannot be told from a failure of their own. So the program installs, once at start, a
// new-handler that notes on the calling thread that an allocation failed and then throws
// std::bad_alloc as operator new would; a watch begun before such a library call tells after it
// whether memory ran out on the thread meanwhile, and the caller throws std::bad_alloc in turn, so
// that every road that names memory running out (a command's "Not Enough Memory", the tool-path
// job's cut too large for the memory there is) names it.
//
// Contract:
// - The note is kept per thread: a watch sees only what ran out on its own thread, and reading
//   the note allocates nothing.
// - Without the handler installed, a watch never sees memory run out, and a library's failure
//   reads as its own. Another new-handler installed later replaces this one.
// - Allocation functions that a program replaces note a failure by calling the installed
//   new-handler, as the standard's operator new does (the tests' failing allocator does).
#pragma once

#include <cstdint>

// Installs the new-handler that notes a failed allocation. Called by the program, its test and
// benchmark programs at start, before any thread.
void InstallMemoryShortageNote();

// Whether memory ran out on the calling thread since the watch began.
class CMemoryShortageWatch
{
  public:
    CMemoryShortageWatch();

    [[nodiscard]] bool HasRunShort() const;
    // Throws std::bad_alloc when memory ran out on the thread since the watch began.
    void ThrowIfRunShort() const;

  private:
    std::uint64_t m_shortagesBefore;
};
