// CBoundingRectSelfTest: the visual self-test of CDBoundingRect (geometry/boundingrect.h).
// Fixed cases check the overlap of a square turned by 45 degrees with axis-aligned boxes (each
// traced "passed ..."); then 100 rounds draw the minimum-area rectangles of two random point sets
// (coordinates within ±75 and ±15) and trace whether they overlap, and 20 rounds draw six random
// points as 2 by 2 pixel dots with their minimum-area rectangle. Each round clears the canvas to
// white, shows the picture and pauses a second. Model units: the figures fit a square of 200
// units around the origin.
#pragma once

#include "geometry/cantest.h"

class CBoundingRectSelfTest final : public CCanTest
{
  public:
    static constexpr int kOverlapRounds = 100;
    static constexpr int kPointRounds = 20;
    static constexpr std::chrono::milliseconds kRoundPause{1000};

    void Test(CCanvas& canvas, const CMatrix3DSlow& view, ISelfTestHost& host) override;

  private:
    static void TestFixedCases(ISelfTestHost& host);
    // False when the host asked the test to stop.
    static bool TestRandomOverlaps(CCanvas& canvas, const CMatrix3DSlow& view, ISelfTestHost& host);
    static bool TestRandomPoints(CCanvas& canvas, const CMatrix3DSlow& view, ISelfTestHost& host);
};
