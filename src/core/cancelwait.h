// Waiting for other threads while the work may be cancelled. A cancel is a flag that wakes no one
// (the work reads it in its innermost loops, where telling waiters would cost), so a thread that
// waits for others looks at it at short intervals as well as whenever it is woken: a cancel ends
// such a wait within kCancelLookInterval, whatever the others do.
#pragma once

#include "core/canceltoken.h"

#include <chrono>
#include <condition_variable>
#include <mutex>

// How long a waiting thread may go without looking at its cancel: well under what a user notices.
inline constexpr std::chrono::milliseconds kCancelLookInterval{10};

// Waits on changed, with lock held, until done() holds or cancel is set; done() is asked with the
// lock held, whenever the thread wakes. waiting() is called once, with the lock held, just before
// the thread first waits (not at all when done() holds at once): a test's latch. Answers whether
// done() holds at the end.
template <class CDone, class CWaiting>
bool WaitUnlessCancelled(std::condition_variable& changed, std::unique_lock<std::mutex>& lock,
                         CCancelToken cancel, const CDone& done, const CWaiting& waiting)
{
    if (done()) return true;
    waiting();
    while (!cancel.IsCancelled()) {
        changed.wait_for(lock, kCancelLookInterval);
        if (done()) return true;
    }
    return false;
}
