// One cancel for all long work: a token sees its source's request, and a source made within a
// token is stopped by its own request or by the outer one, never the other way round.
#include "core/canceltoken.h"

#include <gtest/gtest.h>

#include <stop_token>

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
