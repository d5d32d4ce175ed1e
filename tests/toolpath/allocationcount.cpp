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

#if defined(__SANITIZE_ADDRESS__)

// The sanitizer's allocator tells every allocation and release to hooks installed once.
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

#else

void ListenToTheAllocator() {}

void* Allocate(std::size_t bytes)
{
    void* pointer = std::malloc(bytes == 0 ? 1 : bytes);
    if (pointer == nullptr) throw std::bad_alloc();
    Taken(malloc_usable_size(pointer));
    return pointer;
}

void Release(void* pointer) noexcept
{
    if (pointer == nullptr) return;
    Given(malloc_usable_size(pointer));
    std::free(pointer);
}

#endif

}  // namespace

#if !defined(__SANITIZE_ADDRESS__)

// The program's own allocation functions, replaced (the nothrow and sized forms of the standard
// library call these).
void* operator new(std::size_t bytes)
{
    return Allocate(bytes);
}

void* operator new[](std::size_t bytes)
{
    return Allocate(bytes);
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

#endif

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
