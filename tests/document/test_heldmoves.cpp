// The moves that shapes made at the same time hold together: past the allowance a shape waits
// for the earlier ones to be handed over, the earliest never waits, and a stop or a cancel lets
// every shape go on. Each case sees a shape's thread about to wait (its hook, a latch) before it
// lets it go by the change that must free it; a thread that goes on without waiting says so
// instead, and the case fails at once.
#include "document/heldmoves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// What the thread of a later shape did first once it made moves past the allowance.
enum class ELater
{
    NotYet,
    // It is about to wait (the hook said so, with the lock held).
    Waits,
    // It went on without waiting.
    WentOn,
};

// Shape 1 makes moves beside shape 0, which holds 110; `free` is what lets shape 1 go on.
struct CWaitCase
{
    const char* name;
    std::function<void(CHeldMoves& held, CCancelSource& cancel)> free;
};

TEST(HeldMoves, ALaterShapeWaitsPastTheAllowanceUntilWhatHoldsItGoes)
{
    const CWaitCase cases[] = {
        {"the earliest shape is handed over",
         [](CHeldMoves& held, CCancelSource&) { held.Release(0); }},
        {"the work stops", [](CHeldMoves& held, CCancelSource&) { held.Stop(); }},
        // Nothing else changes: the cancel itself wakes the waiting thread.
        {"the work is cancelled", [](CHeldMoves&, CCancelSource& cancel) { cancel.Cancel(); }},
    };
    for (const CWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        std::atomic<ELater> later{ELater::NotYet};
        const auto tell = [&later](ELater what) {
            ELater notYet = ELater::NotYet;
            later.compare_exchange_strong(notYet, what);
            later.notify_all();
        };
        CHeldMoves held(3, 15, [&](std::size_t shape) {
            EXPECT_EQ(shape, 1U) << "only the later shape waits";
            tell(ELater::Waits);
        });
        CCancelSource cancel;
        held.Start(0);
        held.Start(1);
        // The earliest shape never waits, whatever it holds.
        held.Made(0, 10, cancel.GetToken());
        held.Made(0, 100, cancel.GetToken());
        EXPECT_EQ(held.GetHeld(), 110U);
        std::atomic<bool> wentOn{false};
        std::jthread thread([&] {
            held.Made(1, 5, cancel.GetToken());
            wentOn = true;
            tell(ELater::WentOn);
        });
        later.wait(ELater::NotYet);
        ASSERT_EQ(later.load(), ELater::Waits) << "shape 1 went on while 110 moves were held";
        EXPECT_FALSE(wentOn.load());
        c.free(held, cancel);
        thread.join();
        EXPECT_TRUE(wentOn.load());
    }
}

TEST(HeldMoves, ShapesWithinTheAllowanceGoOnAndAReleasedShapeHoldsNothing)
{
    CHeldMoves held(3, 100);
    const CCancelToken none;
    for (std::size_t shape = 0; shape < 3; ++shape)
        held.Start(shape);
    held.Made(2, 40, none);
    held.Made(1, 40, none);
    held.Made(0, 20, none);
    EXPECT_EQ(held.GetHeld(), 100U);
    held.Release(1);
    EXPECT_EQ(held.GetHeld(), 60U);
    // Shape 2 is the earliest once shape 0 is handed over too: it goes on past the allowance.
    held.Release(0);
    held.Made(2, 500, none);
    EXPECT_EQ(held.GetHeld(), 540U);
}

}  // namespace
