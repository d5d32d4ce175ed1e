// A wait for other threads ends when what it waits for holds or when the work is cancelled, the
// cancel seen by the waiting thread itself: no one tells it.
#include "core/cancelwait.h"

#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace {

TEST(CancelWait, EndsWhenDoneOrCancelledAndSaysWhich)
{
    std::mutex lock;
    std::condition_variable changed;
    bool done = false;
    CCancelSource cancel;
    {
        // Done at once: no wait, and the hook is not called.
        done = true;
        std::unique_lock held(lock);
        EXPECT_TRUE(WaitUnlessCancelled(
            changed, held, cancel.GetToken(), [&] { return done; },
            [] { ADD_FAILURE() << "waited for what held already"; }));
        done = false;
    }
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "done");
        std::atomic<bool> waiting{false};
        std::atomic<int> ended{-1};
        std::jthread waiter([&] {
            std::unique_lock held(lock);
            ended = WaitUnlessCancelled(
                changed, held, cancel.GetToken(), [&] { return done; },
                [&] {
                    waiting = true;
                    waiting.notify_all();
                });
        });
        waiting.wait(false);
        if (cancelled) {
            cancel.Cancel();
        } else {
            const std::lock_guard held(lock);
            done = true;
            changed.notify_all();
        }
        waiter.join();
        EXPECT_EQ(ended.load(), cancelled ? 0 : 1);
        done = false;
    }
}

}  // namespace
