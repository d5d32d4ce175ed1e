#include "core/heappolicy.h"

// Any C library header says whether the library is glibc (__GLIBC__).
#include <cstdlib>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

namespace {

// The largest block the heap serves itself, and the free memory a heap's end may hold.
constexpr int kLargestHeapBlock = 32 << 20;
constexpr int kKeptAtHeapEnd = 128 << 20;

}  // namespace

bool SetHeapPolicy()
{
#if defined(__GLIBC__)
    // mallopt answers 1 when it took the setting.
    const bool largest = mallopt(M_MMAP_THRESHOLD, kLargestHeapBlock) == 1;
    const bool kept = mallopt(M_TRIM_THRESHOLD, kKeptAtHeapEnd) == 1;
    return largest && kept;
#else
    return false;
#endif
}

void GiveFreedMemoryBack()
{
#if defined(__GLIBC__)
    static_cast<void>(malloc_trim(0));
#endif
}
