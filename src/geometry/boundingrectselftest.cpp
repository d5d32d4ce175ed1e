/*
 * Exercises CDBoundingRect first against known answers and then on random figures meant for the
 * eye. Only the fixed cases compare a result with an expected one; the random rounds draw and
 * trace whatever comes out. The host supplies the seed, takes the traces and paces the rounds, and
 * its refusal to go on in the overlap rounds also skips the point rounds. Each random test owns
 * one generator for all its rounds, so the order of the draws decides the figures.
 */
#include "geometry/boundingrectselftest.h"

#include "core/canvas.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2darray.h"

#include <cassert>
#include <cmath>
#include <random>

namespace {

constexpr CCanvasBrush kWhite{0xffffffffU};
constexpr CCanvasBrush kBlack{0xff000000U};
// Clears far more than any window shows.
constexpr int kClearFrom = -1000;
// Starting at -1000, the cleared square ends at 65536 - 1000 = 64536 in both directions.
constexpr int kClearSize = 1 << 16;
constexpr int kDotSize = 2;

// The points a and b are opposite corners of the box in no fixed order: some cases run from right
// to left or from top to bottom. The text is traced only when the result matches.
struct CFixedCase
{
    double ax, ay;
    double bx, by;
    bool overlaps;
    const char* passed;
};

// Boxes around, near and across the edges of the square turned by 45 degrees with corners
// (±10, 0) and (0, ±10).
constexpr CFixedCase kFixedCases[] = {
    {25, 5, 25.1, 4.9, false, "passed large distance away not intersecting"},
    {5.2, 5.1, 5.1, 6.1, false, "passed close not intersecting"},
    {25, -25, -25, 25, true, "passed AA enclosing"},
    {3, -3, -3, 3, true, "passed AA enclosed by non AA"},
    {5.5, 4, 4.5, 6, true, "passed intersection of non AA top right edge"},
    {5.5, -6, 4.5, -4, true, "passed intersection of non AA bottom right edge"},
    {-4.5, -6, -5.5, -4, true, "passed intersection of non AA bottom left edge"},
    {-4.5, 4, -5.5, 6, true, "passed intersection of non AA top left edge"},
};

// Coordinates spread evenly over [-half, half], the same on every platform for one seed.
class CRandomPoints
{
  public:
    explicit CRandomPoints(unsigned seed) : m_engine(seed) {}
    CDPoint2DArray Make(int count, double half)
    {
        CDPoint2DArray points;
        for (int i = 0; i < count; ++i) {
            // x is drawn in a statement of its own because the evaluation order of function
            // arguments is unspecified; two calls inside one argument list could swap x and y
            // between compilers.
            const double x = Next(half);
            points.push_back(CDPoint2D(x, Next(half)));
        }
        return points;
    }

  private:
    double Next(double half)
    {
        // Scales the engine's range to [0, 1], then stretches and shifts it: for half = 75 the
        // smallest output gives -75 and the largest 150 - 75 = 75. The engine's sequence is fixed
        // by the standard, unlike the results of the library's distributions.
        return static_cast<double>(m_engine()) / static_cast<double>(std::mt19937::max()) * 2.0 *
                   half -
               half;
    }
    // Advances with each coordinate, so successive calls of Make continue the sequence instead of
    // repeating a set.
    std::mt19937 m_engine;
};

void Clear(CCanvas& canvas)
{
    canvas.FillRectangle(kWhite, kClearFrom, kClearFrom, kClearSize, kClearSize);
}

void DrawDot(CCanvas& canvas, const CMatrix3DSlow& view, CDPoint2D point)
{
    const CCanvasPoint pixel = view.TransformPoint(point).ToCPoint();
    canvas.FillRectangle(kBlack, pixel.x, pixel.y, kDotSize, kDotSize);
}

}  // namespace

void CBoundingRectSelfTest::Test(CCanvas& canvas, const CMatrix3DSlow& view, ISelfTestHost& host)
{
    TestFixedCases(host);
    if (!TestRandomOverlaps(canvas, view, host)) return;
    TestRandomPoints(canvas, view, host);
}

void CBoundingRectSelfTest::TestFixedCases(ISelfTestHost& host)
{
    // Counter-clockwise, as the four-corner constructor demands: the cross product of (10, -10)
    // and (10, 10) is 200.
    const CDBoundingRect diamond(CDPoint2D(-10, 0), CDPoint2D(0, -10), CDPoint2D(10, 0),
                                 CDPoint2D(0, 10));
    for (const CFixedCase& fixed : kFixedCases) {
        CDAxisAlignedRect box;
        box.SetFromCorners(CDPoint2D(fixed.ax, fixed.ay), CDPoint2D(fixed.bx, fixed.by));
        // The upper right edge lies on x + y = 10. The second case's nearest corner, (5.1, 5.1),
        // sums to 10.2 and stays outside, while the fifth case's corner (4.5, 4) sums to 8.5 and
        // lies inside.
        const bool overlaps = diamond.Intersects(&box);
        assert(overlaps == fixed.overlaps && "the turned square's overlap test failed");
        if (overlaps == fixed.overlaps) host.Trace(fixed.passed);
    }
}

bool CBoundingRectSelfTest::TestRandomOverlaps(CCanvas& canvas, const CMatrix3DSlow& view,
                                               ISelfTestHost& host)
{
    CRandomPoints random(host.GetSeed());
    host.Trace("Creating random points between -75 to 75, and making two bounding rectangles, "
               "testing intersection.");
    for (int round = 0; round < kOverlapRounds; ++round) {
        Clear(canvas);
        // Both sets come from the same generator, so exchanging these two lines would change the
        // figures for a given seed.
        const CDBoundingRect large(random.Make(4, 75.0));
        const CDBoundingRect small(random.Make(4, 15.0));
        large.Draw(&canvas, view);
        small.Draw(&canvas, view);
        host.Trace(large.Intersects(small) ? "intersection" : "no intersection");
        host.Refresh();
        if (!host.Pause(kRoundPause)) return false;
    }
    return true;
}

bool CBoundingRectSelfTest::TestRandomPoints(CCanvas& canvas, const CMatrix3DSlow& view,
                                             ISelfTestHost& host)
{
    // The shifted seed starts a different sequence from the one used in the overlap rounds.
    CRandomPoints random(host.GetSeed() + 1);
    host.Trace("Creating random points between -75 to 75, and then showing bounding rectangle.");
    for (int round = 0; round < kPointRounds; ++round) {
        Clear(canvas);
        const CDPoint2DArray points = random.Make(6, 75.0);
        for (const CDPoint2D& point : points)
            DrawDot(canvas, view, point);
        CDBoundingRect(points).Draw(&canvas, view);
        host.Refresh();
        if (!host.Pause(kRoundPause)) return false;
    }
    return true;
}
