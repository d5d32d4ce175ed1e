#include "core/memoryshortage.h"

#include <new>

namespace {

// The allocations that failed on this thread, constant-initialised so that the handler, running
// when there is no memory, touches nothing that needs any.
thread_local std::uint64_t t_shortages = 0;

void NoteShortageAndThrow()
{
    ++t_shortages;
    throw std::bad_alloc();
}

}  // namespace

void InstallMemoryShortageNote()
{
    std::set_new_handler(&NoteShortageAndThrow);
}

CMemoryShortageWatch::CMemoryShortageWatch() : m_shortagesBefore(t_shortages) {}

bool CMemoryShortageWatch::HasRunShort() const
{
    return t_shortages != m_shortagesBefore;
}

void CMemoryShortageWatch::ThrowIfRunShort() const
{
    if (HasRunShort()) throw std::bad_alloc();
}
