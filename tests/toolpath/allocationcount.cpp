#include "allocationcount.h"

#include <algorithm>
#include <cstdlib>
#include <new>

#if !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#endif

namespace {

// The count of the thread, constant-initialised so that reading it inside the allocator needs
// no allocation.
struct CThreadCount
{
    bool on = false;
    std::ptrdiff_t balance = 0;
    std::ptrdiff_t peak = 0;
    std::size_t taken = 0;
};
thread_local CThreadCount t_count;

// The failure set up on the thread: by a limit of bytes, or by the number of an allocation.
struct CThreadFailure
{
    bool armed = false;
    bool failed = false;
    bool byNumber = false;
    std::ptrdiff_t balance = 0;
    std::ptrdiff_t limit = 0;
    std::size_t allocations = 0;
    std::size_t failing = 0;
    EMemoryAfterFailure after = EMemoryAfterFailure::ComesBack;
};
thread_local CThreadFailure t_failure;

// Whether the allocation of bytes asked for now fails, as the thread's failure was set up.
bool FailsNow(std::size_t bytes)
{
    if (!t_failure.armed) return false;
    ++t_failure.allocations;
    const bool fails = t_failure.byNumber ? t_failure.allocations >= t_failure.failing
                                          : t_failure.balance + static_cast<std::ptrdiff_t>(bytes) >
                                                t_failure.limit;
    if (!fails) return false;
    t_failure.failed = true;
    // A limit's failure is spent, and so is a number's whose memory comes back; memory gone for
    // good keeps every later allocation failing.
    if (!t_failure.byNumber || t_failure.after == EMemoryAfterFailure::ComesBack)
        t_failure.armed = false;
    return true;
}

void Taken(std::size_t bytes)
{
    if (!t_count.on) return;
    t_count.balance += static_cast<std::ptrdiff_t>(bytes);
    t_count.taken += bytes;
    t_count.peak = std::max(t_count.peak, t_count.balance);
}

void Given(std::size_t bytes)
{
    if (t_count.on) t_count.balance -= static_cast<std::ptrdiff_t>(bytes);
}

// What a block holds in the allocator's own bytes.
std::size_t UsableSize(void* pointer);

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer's allocator tells every allocation and release to hooks installed once, and the
// count listens to them; the program's operator new below only makes an allocation fail.
extern "C" int __sanitizer_install_malloc_and_free_hooks(void (*mallocHook)(const volatile void*,
                                                                            std::size_t),
                                                         void (*freeHook)(const volatile void*));
extern "C" std::size_t __sanitizer_get_allocated_size(const volatile void* pointer);

void MallocHook(const volatile void*, std::size_t bytes)
{
    Taken(bytes);
}

void FreeHook(const volatile void* pointer)
{
    if (t_count.on) Given(__sanitizer_get_allocated_size(pointer));
}

void ListenToTheAllocator()
{
    [[maybe_unused]] static const int installed =
        __sanitizer_install_malloc_and_free_hooks(MallocHook, FreeHook);
}

std::size_t UsableSize(void* pointer)
{
    return __sanitizer_get_allocated_size(pointer);
}

// The hooks count.
void Counted(std::size_t) {}
void Uncounted(std::size_t) {}

#else

void ListenToTheAllocator() {}

std::size_t UsableSize(void* pointer)
{
    return malloc_usable_size(pointer);
}

void Counted(std::size_t bytes)
{
    Taken(bytes);
}

void Uncounted(std::size_t bytes)
{
    Given(bytes);
}

#endif

// Memory that is not there, told as the standard's operator new tells it: through the installed
// new-handler (the program's notes the failure on the thread, core/memoryshortage.h), or by
// std::bad_alloc where none is installed or the handler returns.
[[noreturn]] void RunOut()
{
    if (const std::new_handler handler = std::get_new_handler()) handler();
    throw std::bad_alloc();
}

void* Allocate(std::size_t bytes)
{
    if (FailsNow(bytes)) RunOut();
    void* pointer = std::malloc(bytes == 0 ? 1 : bytes);
    if (pointer == nullptr) RunOut();
    const std::size_t usable = UsableSize(pointer);
    Counted(usable);
    if (t_failure.armed) t_failure.balance += static_cast<std::ptrdiff_t>(usable);
    return pointer;
}

void Release(void* pointer) noexcept
{
    if (pointer == nullptr) return;
    const std::size_t usable = UsableSize(pointer);
    Uncounted(usable);
    if (t_failure.armed) t_failure.balance -= static_cast<std::ptrdiff_t>(usable);
    std::free(pointer);
}

}  // namespace

// The program's own allocation functions, replaced; the nothrow forms too, since the sanitizer's
// own would hand out blocks that these releases give back to malloc.
void* operator new(std::size_t bytes)
{
    return Allocate(bytes);
}

void* operator new[](std::size_t bytes)
{
    return Allocate(bytes);
}

void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept
{
    try {
        return Allocate(bytes);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

void operator delete(void* pointer, const std::nothrow_t&) noexcept
{
    Release(pointer);
}

void operator delete[](void* pointer, const std::nothrow_t&) noexcept
{
    Release(pointer);
}

void operator delete(void* pointer) noexcept
{
    Release(pointer);
}

void operator delete[](void* pointer) noexcept
{
    Release(pointer);
}

void operator delete(void* pointer, std::size_t) noexcept
{
    Release(pointer);
}

void operator delete[](void* pointer, std::size_t) noexcept
{
    Release(pointer);
}

CAllocationCount::CAllocationCount()
{
    ListenToTheAllocator();
    t_count = {true, 0, 0, 0};
}

CAllocationCount::~CAllocationCount()
{
    t_count.on = false;
}

std::size_t CAllocationCount::GetPeak() const
{
    return static_cast<std::size_t>(t_count.peak);
}

std::size_t CAllocationCount::GetTaken() const
{
    return t_count.taken;
}

CAllocationFailure::CAllocationFailure(std::size_t limit)
{
    t_failure = {};
    t_failure.limit = static_cast<std::ptrdiff_t>(limit);
    t_failure.armed = true;
}

CAllocationFailure::CAllocationFailure(CFailingAllocation failing)
{
    t_failure = {};
    t_failure.byNumber = true;
    t_failure.failing = failing.number;
    t_failure.after = failing.after;
    t_failure.armed = true;
}

CAllocationFailure::~CAllocationFailure()
{
    t_failure.armed = false;
}

bool CAllocationFailure::HasFailed() const
{
    return t_failure.failed;
}

std::size_t CAllocationFailure::GetAllocations() const
{
    return t_failure.allocations;
}
