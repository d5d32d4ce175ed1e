#include "support/allocatedbytes.h"

#if defined(__SANITIZE_ADDRESS__)
#define MIRVEX_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MIRVEX_ADDRESS_SANITIZER 1
#endif
#endif

#ifdef MIRVEX_ADDRESS_SANITIZER
// The sanitizer's allocator's own count; declared here since GCC installs no header for it.
extern "C" std::size_t __sanitizer_get_current_allocated_bytes();
#else
#include <malloc.h>
#endif

std::size_t AllocatedBytes()
{
#ifdef MIRVEX_ADDRESS_SANITIZER
    return __sanitizer_get_current_allocated_bytes();
#else
    const struct mallinfo2 heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
#endif
}
