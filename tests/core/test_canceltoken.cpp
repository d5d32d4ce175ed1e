// One cancel for all long work: a token sees its source's request, and a source made within a
// token is stopped by its own request or by the outer one, never the other way round; a thread
// waiting on the token's stop is woken by the cancel itself.
#include "core/canceltoken.h"

#include <gtest/gtest.h>

#include <condition_variable>
#include <latch>
#include <memory>
#include <mutex>
#include <stop_token>
#include <thread>
#include <vector>

namespace {

TEST(CancelToken, AnInnerSourceStopsWithTheOuterOneButNotTheOtherWayRound)
{
    const CCancelToken never;
    EXPECT_FALSE(never.IsCancelled());

    CCancelSource outer;
    CCancelSource inner(outer.GetToken());
    const CCancelToken work = inner.GetToken();
    EXPECT_FALSE(work.IsCancelled());

    // The inner work stopped on its own leaves the rest of the work going.
    inner.Cancel();
    EXPECT_TRUE(work.IsCancelled());
    EXPECT_FALSE(outer.GetToken().IsCancelled());
    inner.Reset();
    EXPECT_FALSE(work.IsCancelled());

    // The whole cancelled stops the inner work too, through any depth of nesting.
    CCancelSource innermost(work);
    outer.Cancel();
    EXPECT_TRUE(work.IsCancelled());
    EXPECT_TRUE(innermost.GetToken().IsCancelled());
}

TEST(CancelToken, ItsStopFollowsTheCancelThroughEveryDepthAndAReset)
{
    EXPECT_FALSE(CCancelToken().GetStopToken().stop_possible()) << "a default token never stops";

    CCancelSource outer;
    CCancelSource inner(outer.GetToken());
    CCancelSource innermost(inner.GetToken());
    inner.Cancel();
    EXPECT_TRUE(inner.GetToken().GetStopToken().stop_requested());
    EXPECT_TRUE(innermost.GetToken().GetStopToken().stop_requested());
    EXPECT_FALSE(outer.GetToken().GetStopToken().stop_requested());
    // A reset gives a stop that has not been asked for, and the nesting holds on.
    inner.Reset();
    innermost.Reset();
    EXPECT_FALSE(inner.GetToken().GetStopToken().stop_requested());
    EXPECT_FALSE(innermost.GetToken().GetStopToken().stop_requested());
    outer.Cancel();
    EXPECT_TRUE(inner.GetToken().GetStopToken().stop_requested());
    EXPECT_TRUE(innermost.GetToken().GetStopToken().stop_requested());
    // Reset within a cancelled token, or made within it: stopped at once.
    inner.Reset();
    const CCancelSource late(outer.GetToken());
    EXPECT_TRUE(inner.GetToken().GetStopToken().stop_requested());
    EXPECT_TRUE(late.GetToken().GetStopToken().stop_requested());
}

// A thread waits on the stop of the innermost of three nested sources, for a predicate that never
// holds: a cancel of any of the three, asked for while it surely waits, wakes it.
TEST(CancelToken, ACancelWakesAThreadWaitingOnItsStop)
{
    for (const int cancelled : {0, 1, 2}) {
        SCOPED_TRACE(cancelled);
        CCancelSource sources[3];
        CCancelSource inner(sources[0].GetToken());
        CCancelSource innermost(inner.GetToken());
        CCancelSource* const nested[3] = {&sources[0], &inner, &innermost};
        std::mutex lock;
        std::condition_variable_any changed;
        std::latch waits(1);
        bool woken = false;
        std::jthread waiter([&] {
            std::unique_lock held(lock);
            waits.count_down();
            // The lock is let go only inside the wait.
            const bool done =
                changed.wait(held, innermost.GetToken().GetStopToken(), [] { return false; });
            EXPECT_FALSE(done);
            woken = true;
        });
        waits.wait();
        {
            // Taken only once the waiter waits.
            const std::lock_guard sure(lock);
            EXPECT_FALSE(woken);
        }
        nested[cancelled]->Cancel();
        waiter.join();
        EXPECT_TRUE(woken);
    }
}

// A source made within a token, and reset, while another thread cancels the outer source: the
// inner stop is asked for whichever comes first.
TEST(CancelToken, AnInnerSourceMadeWhileTheOuterIsCancelledStops)
{
    for (int round = 0; round < 50; ++round) {
        CCancelSource outer;
        std::vector<std::unique_ptr<CCancelSource>> inner;
        {
            std::latch start(2);
            const std::jthread canceller([&] {
                start.arrive_and_wait();
                outer.Cancel();
            });
            start.arrive_and_wait();
            for (int i = 0; i < 8; ++i) {
                inner.push_back(std::make_unique<CCancelSource>(outer.GetToken()));
                inner.back()->Reset();
            }
        }
        for (const auto& source : inner)
            EXPECT_TRUE(source->GetToken().GetStopToken().stop_requested());
    }
}

TEST(CancelToken, AStopAskedOfAThreadReachesItsSource)
{
    std::stop_source stop;
    stop.request_stop();
    CCancelSource source;
    // Asked before the bridge was made: cancelled at once.
    const CCancelOnStop bridge(stop.get_token(), source);
    EXPECT_TRUE(source.GetToken().IsCancelled());
}

}  // namespace
