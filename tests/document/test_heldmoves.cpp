// The moves that shapes made at the same time hold together: past the allowance a shape waits
// for the earlier ones to be handed over, the earliest never waits, and a stop or a cancel lets
// every shape go on. Each case holds a shape's thread where it must wait and lets it go by the
// change that must free it; a thread that went on too early is seen by its flag.
#include "document/heldmoves.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <thread>

namespace {

// Shape 1 makes `moves` beside shape 0, which holds 10; `free` is what lets shape 1 go on.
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
        {"the work is cancelled",
         [](CHeldMoves& held, CCancelSource& cancel) {
             cancel.Cancel();
             // A cancel reaches a waiting shape through the earliest shape's end.
             held.Release(0);
         }},
    };
    for (const CWaitCase& c : cases) {
        SCOPED_TRACE(c.name);
        CHeldMoves held(3, 15);
        CCancelSource cancel;
        held.Start(0);
        held.Start(1);
        // The earliest shape never waits, whatever it holds.
        held.Made(0, 10, cancel.GetToken());
        held.Made(0, 100, cancel.GetToken());
        EXPECT_EQ(held.GetHeld(), 110U);
        std::atomic<bool> wentOn{false};
        std::jthread later([&] {
            held.Made(1, 5, cancel.GetToken());
            wentOn = true;
        });
        EXPECT_FALSE(wentOn.load()) << "shape 1 went on while 110 moves were held";
        c.free(held, cancel);
        later.join();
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
