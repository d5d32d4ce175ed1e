// The bytes the program's heap holds for it now, as the allocator itself counts them: under the
// address sanitizer its allocator's own count of the bytes asked for and not freed, otherwise
// glibc's count of the bytes in use in every thread's heap and in blocks mapped on their own. A
// test reads it before and after the work it measures; what it measures is the heap, not the
// process (neither stacks nor the code, nor pages the allocator keeps after a free).
#pragma once

#include <cstddef>

[[nodiscard]] std::size_t AllocatedBytes();
