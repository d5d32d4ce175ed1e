// Fitting cubic Bezier segments to a point sequence.
//
// The polyline is cleaned of repeated points, cut at corners into runs, and each run is fitted
// with the published method for automatically fitting digitized curves (a 1990 graphics
// reference): chord-length parameters, a least-squares solve for the two inner control points
// along fixed end tangents, and recursive splitting at the point of largest error with a centre
// tangent there. Indices wrap modulo the point count, so a run may pass the start of a closed
// sequence, and a closed sequence without corners is fitted as one whole loop.
//
// Degenerate input is harmless: points that are not finite are dropped with the repeats, every
// loop is bounded by the point count, and the recursion by a fixed depth.
#include "geometry/cubicspline.h"
#include "geometry/pointsequence.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>
#include <memory>
#include <numbers>
#include <span>
#include <utility>
#include <vector>

// One run of consecutive points of the cleaned copy, fitted by one or more cubic segments.
struct CDPointSequence::CCurveSegment
{
    // The run's first point.
    int first = 0;
    // The run's last point; below first when the run wraps past the end of a loop, equal to it
    // when the run goes round the whole loop.
    int last = 0;
    // The whole loop from point 0 round to point 0, with no corner anywhere.
    bool wholeLoop = false;
    // Unit tangent at the first point, pointing into the run.
    CDPoint2D tHat1;
    // Unit tangent at the last point, pointing back into the run.
    CDPoint2D tHat2;
};

namespace {

using CCurveSegment = CDPointSequence::CCurveSegment;

// Squared distance within which consecutive points count as one: 0.001 for the angle search,
// 0.0001 for the windowed search, which looks at finer detail.
constexpr double kDuplicateToleranceSquared = 1e-6;
constexpr double kWindowedDuplicateToleranceSquared = 1e-8;
// An open sequence whose ends lie this close together is a loop.
constexpr double kLoopClosingDistance = 0.001;

// Every point stays within 0.005 of its fitted curve (a squared distance).
constexpr double kFitErrorSquared = 2.5e-05;
// A run is split at most this many times deep, so into at most 2^8 segments.
constexpr int kMaxFitDepth = 7;
// Reparameterisation passes before a run that almost fits is split.
constexpr int kNewtonPasses = 4;
// Inner control points closer to the ends than this fraction of the chord make a degenerate
// segment; handles of a third of the chord are used instead.
constexpr double kMinHandleFraction = 1e-6;

// The angles below are single-precision values of whole degrees, as the rest of the program
// uses them. A turn of 15° or more is a corner of the angle search.
constexpr double kCornerTurn = 0.2617993950843811;
// Two consecutive single edges turning by less than 5° are fitted together (5 times the
// single-precision degree, rounded to single precision).
constexpr double kStraightMergeTurn = 0.0872664675116539;
// The windowed search measures the angle between the vectors to the neighbours (180° on a
// straight stretch): at 100° or less it looks for the sharpest point of the window, and that
// point is a corner when its angle is 60° or less. Angles within 0.0001 are equally sharp.
constexpr double kWindowCandidateAngle = 1.7453292608261108;
constexpr double kWindowCornerAngle = 1.0471975803375244;
constexpr double kWindowAngleTie = 0.00009999999747378752;
// Indices of a run wrap up to twice the point count and must stay within int.
constexpr int kMaxPoints = std::numeric_limits<int>::max() / 2 - 1;
// Large sequences use a window of four points each side.
constexpr int kLargeWindow = 4;
constexpr int kLargeWindowMinPoints = 10;

static_assert(kCornerTurn == static_cast<double>(static_cast<float>(std::numbers::pi / 12.0)));
static_assert(kWindowCandidateAngle ==
              static_cast<double>(static_cast<float>(std::numbers::pi * 100.0 / 180.0)));
static_assert(kWindowCornerAngle ==
              static_cast<double>(static_cast<float>(std::numbers::pi / 3.0)));

// The angle between two vectors in [0, π]; not a number when either has no length (or the
// computation overflows), so that every comparison with it is false.
[[nodiscard]] double AngleBetween(const CDPoint2D& a, const CDPoint2D& b)
{
    const double lengths = std::sqrt(a.DotProduct(a)) * std::sqrt(b.DotProduct(b));
    if (!(lengths > 0.0) || !std::isfinite(lengths))
        return std::numeric_limits<double>::quiet_NaN();
    return std::acos(std::clamp(a.DotProduct(b) / lengths, -1.0, 1.0));
}

[[nodiscard]] CDPoint2D Midpoint(const CDPoint2D& a, const CDPoint2D& b)
{
    // Written from a so that equal points give that point exactly, whatever their size.
    return a + (b - a) * 0.5;
}

// The cubic Bernstein weights.
[[nodiscard]] double B0(double t)
{
    const double s = 1.0 - t;
    return s * s * s;
}
[[nodiscard]] double B1(double t)
{
    const double s = 1.0 - t;
    return 3.0 * t * s * s;
}
[[nodiscard]] double B2(double t)
{
    return 3.0 * t * t * (1.0 - t);
}
[[nodiscard]] double B3(double t)
{
    return t * t * t;
}

// The point at t of the Bezier curve of the given degree (at most 3) by de Casteljau's
// construction on a copy of its control points.
[[nodiscard]] CDPoint2D BezierII(int degree, std::span<const CDPoint2D> v, double t)
{
    assert(degree >= 0 && degree <= 3 && static_cast<int>(v.size()) > degree);
    degree = std::clamp(degree, 0, std::min(3, static_cast<int>(v.size()) - 1));
    if (degree < 0) return {};
    std::array<CDPoint2D, 4> work{};
    std::copy_n(v.begin(), degree + 1, work.begin());
    for (int i = 1; i <= degree; ++i) {
        for (int j = 0; j <= degree - i; ++j) {
            auto& a = work[static_cast<std::size_t>(j)];
            const auto& b = work[static_cast<std::size_t>(j + 1)];
            a = a * (1.0 - t) + b * t;
        }
    }
    return work[0];
}

// One Newton-Raphson step toward the parameter of the curve point nearest to p (not clamped
// to [0, 1]); u itself when the step is undefined.
[[nodiscard]] double NewtonRaphsonRootFind(const CDCubicSpline& bez, const CDPoint2D& p, double u)
{
    const std::span<const CDPoint2D, 4> q = bez.GetPoints();
    const std::array<CDPoint2D, 3> q1{(q[1] - q[0]) * 3.0, (q[2] - q[1]) * 3.0,
                                      (q[3] - q[2]) * 3.0};
    const std::array<CDPoint2D, 2> q2{(q1[1] - q1[0]) * 2.0, (q1[2] - q1[1]) * 2.0};
    const CDPoint2D qu = BezierII(3, q, u);
    const CDPoint2D q1u = BezierII(2, q1, u);
    const CDPoint2D q2u = BezierII(1, q2, u);
    const CDPoint2D offset = qu - p;
    const double numerator = offset.DotProduct(q1u);
    const double denominator = q1u.DotProduct(q1u) + offset.DotProduct(q2u);
    if (denominator == 0.0) return u;
    return u - numerator / denominator;
}

// Sets the joint of two consecutive splines to the midpoint of the first's end and the
// second's start.
void JoinAtMidpoint(CDCubicSpline& before, CDCubicSpline& after)
{
    const std::span<CDPoint2D, 4> a = before.GetPoints();
    const std::span<CDPoint2D, 4> b = after.GetPoints();
    const CDPoint2D joint = Midpoint(a[3], b[0]);
    a[3] = joint;
    b[0] = joint;
}

// The smooth flags and joints of the splines of one run: joints inside the run are smooth and
// the run's ends, which are corners, are not; every joint of a whole loop is smooth.
void SetRunJoints(std::vector<CDCubicSpline>& splines, bool wholeLoop)
{
    const std::size_t count = splines.size();
    if (count == 0) return;
    if (wholeLoop) {
        for (std::size_t m = 0; m < count; ++m) {
            splines[m].SetSmoothAt(0, true);
            splines[m].SetSmoothAt(3, true);
        }
        if (count > 1) {
            for (std::size_t m = 0; m < count; ++m)
                JoinAtMidpoint(splines[m], splines[(m + 1) % count]);
        }
        return;
    }
    for (std::size_t m = 0; m + 1 < count; ++m) {
        splines[m].SetSmoothAt(0, m != 0);
        splines[m].SetSmoothAt(3, true);
        JoinAtMidpoint(splines[m], splines[m + 1]);
    }
    if (count == 1) {
        splines[0].SetSmoothAt(0, false);
        splines[0].SetSmoothAt(3, false);
    } else {
        splines[count - 1].SetSmoothAt(0, true);
        splines[count - 1].SetSmoothAt(3, false);
    }
}

// The steps of the fitting, working on the cleaned copy d[0 … n−1] of the sequence.
class CCurveFitter
{
  public:
    CCurveFitter(const std::vector<CDPoint2D>& cleaned, bool closed, double maxEdge)
        : d(cleaned),
          n(static_cast<int>(cleaned.size())),
          loop(closed),
          // A longest edge that is not a positive number lets no edge inside a smooth run.
          maxEdgeSquared(maxEdge > 0.0 ? maxEdge * maxEdge : -1.0),
          maxEdgeLength(maxEdge)
    {}

    // Corners where the sequence turns by 15° or more and at both ends of every edge longer
    // than maxEdge; the runs between them.
    [[nodiscard]] std::vector<CCurveSegment> FindCornersByAngle() const;
    // Corners at the sharpest point of each window whose angle is 60° or less, and at both ends
    // of every long edge; the runs between them.
    [[nodiscard]] std::vector<CCurveSegment> FindCornersWindowed() const;
    // Joins each pair of consecutive single-edge runs that turn by less than 5°.
    void MergeStraightRuns(std::vector<CCurveSegment>& runs) const;

    void ComputeEndTangents(CCurveSegment& seg, bool atStart) const;
    // With next: the tangent at the split point seg.last (= next.first). Without: the tangent
    // at point 0 of a whole loop.
    void ComputeCenterTangent(CCurveSegment& seg, CCurveSegment* next) const;
    // Appends the splines of one run; error is a squared distance.
    void FitCubic(const CCurveSegment& seg, std::vector<CDCubicSpline>& out, double error,
                  int depth) const;

  private:
    [[nodiscard]] int Wrap(int i) const
    {
        const int r = i % n;
        return r < 0 ? r + n : r;
    }
    [[nodiscard]] const CDPoint2D& At(int i) const { return d[static_cast<std::size_t>(Wrap(i))]; }

    // The points of a run, its two ends included. A run that goes round the loop back to its
    // own start (a whole loop, or a loop with a single corner) counts the closing edge, so its
    // start point appears at both ends.
    [[nodiscard]] int PointCount(const CCurveSegment& seg) const
    {
        if (seg.wholeLoop || seg.first == seg.last) return n + 1;
        if (seg.first < seg.last) return seg.last - seg.first + 1;
        return n + seg.last - seg.first + 1;
    }
    [[nodiscard]] bool IsSingleEdge(const CCurveSegment& seg) const
    {
        return !seg.wholeLoop && Wrap(seg.first + 1) == seg.last;
    }
    [[nodiscard]] bool IsLongEdge(int a, int b) const
    {
        return !(At(a).GetDistanceSquared(At(b)) <= maxEdgeSquared);
    }
    // Whether an edge at point i (to either neighbour it has) is long.
    [[nodiscard]] bool HasLongEdge(int i) const
    {
        const bool hasPrevious = loop || i > 0;
        const bool hasNext = loop || i < n - 1;
        return (hasPrevious && IsLongEdge(i - 1, i)) || (hasNext && IsLongEdge(i, i + 1));
    }

    [[nodiscard]] std::vector<CCurveSegment>
    RunsFromCorners(const std::vector<char>& isCorner) const;
    [[nodiscard]] double WindowAngle(int j, int window) const;
    [[nodiscard]] CDPoint2D WindowVector(int j, int window, int step) const;
    // The unit tangent at c, pointing backwards along the sequence.
    [[nodiscard]] CDPoint2D CenterTangent(int c) const;

    [[nodiscard]] std::vector<double> ChordLengthParameterize(const CCurveSegment& seg) const;
    [[nodiscard]] CDCubicSpline GenerateBezier(const CCurveSegment& seg,
                                               const std::vector<double>& u) const;
    [[nodiscard]] double ComputeMaxError(const CDCubicSpline& bez, const CCurveSegment& seg,
                                         int& splitPoint, const std::vector<double>& u) const;

    const std::vector<CDPoint2D>& d;
    int n;
    bool loop;
    double maxEdgeSquared;
    double maxEdgeLength;
};

std::vector<CCurveSegment> CCurveFitter::RunsFromCorners(const std::vector<char>& isCorner) const
{
    std::vector<int> corners;
    for (int i = 0; i < n; ++i)
        if (isCorner[static_cast<std::size_t>(i)] != 0) corners.push_back(i);

    std::vector<CCurveSegment> runs;
    const std::size_t m = corners.size();
    if (m == 0) {
        // Only a loop can be without corners; an open copy always has its ends.
        assert(loop && "an open sequence has corners at its ends");
        CCurveSegment whole;
        whole.first = 0;
        whole.last = loop ? 0 : n - 1;
        whole.wholeLoop = loop;
        runs.push_back(whole);
        return runs;
    }
    const std::size_t runCount = loop ? m : m - 1;
    runs.reserve(runCount);
    for (std::size_t k = 0; k < runCount; ++k) {
        CCurveSegment run;
        run.first = corners[k];
        run.last = corners[(k + 1) % m];
        runs.push_back(run);
    }
    return runs;
}

std::vector<CCurveSegment> CCurveFitter::FindCornersByAngle() const
{
    if (n < 2) return {};
    std::vector<char> isCorner(static_cast<std::size_t>(n), 1);
    // Four points or fewer are a polygon, not a sampled curve: every point is a corner.
    if (n > 4) {
        for (int p = 0; p < n; ++p) {
            bool corner = false;
            if (!loop && (p == 0 || p == n - 1))
                corner = true;
            else if (IsLongEdge(p, p - 1) || IsLongEdge(p, p + 1))
                corner = true;
            else
                corner = !(AngleBetween(At(p) - At(p - 1), At(p + 1) - At(p)) < kCornerTurn);
            isCorner[static_cast<std::size_t>(p)] = corner ? 1 : 0;
        }
    }
    return RunsFromCorners(isCorner);
}

CDPoint2D CCurveFitter::WindowVector(int j, int window, int step) const
{
    const CDPoint2D& here = At(j);
    const CDPoint2D neighbour = At(j + step) - here;
    // Far enough away, the neighbour alone gives the direction; closer points are summed over
    // the window so that fine noise does not look like a corner.
    const double radius = maxEdgeLength / 4.0;
    if (neighbour.DotProduct(neighbour) >= radius * radius) return neighbour;
    CDPoint2D sum;
    for (int e = window; e >= 1; --e) {
        const CDPoint2D v = At(j + e * step) - here;
        if (v.DotProduct(v) < radius * radius) sum += v;
    }
    return sum;
}

double CCurveFitter::WindowAngle(int j, int window) const
{
    if (HasLongEdge(j)) return std::numeric_limits<double>::quiet_NaN();
    return AngleBetween(WindowVector(j, window, -1), WindowVector(j, window, 1));
}

std::vector<CCurveSegment> CCurveFitter::FindCornersWindowed() const
{
    if (n < 2) return {};
    const int window = n > kLargeWindowMinPoints ? kLargeWindow : (n - 3) / 2;
    if (window < 2) return RunsFromCorners(std::vector<char>(static_cast<std::size_t>(n), 1));

    std::vector<char> isCorner(static_cast<std::size_t>(n), 0);
    // Both ends of a long edge are corners, and so are the ends of an open copy, so that every
    // point belongs to a run.
    for (int i = 0; i < n; ++i)
        if (HasLongEdge(i)) isCorner[static_cast<std::size_t>(i)] = 1;
    if (!loop) {
        isCorner.front() = 1;
        isCorner.back() = 1;
    }

    // An open copy is scanned where a whole window fits on each side.
    const int scanFirst = loop ? 0 : window;
    const int scanLast = loop ? n - 1 : n - 1 - window;
    int j = scanFirst;
    while (j <= scanLast) {
        const double angle = WindowAngle(j, window);
        if (!(angle <= kWindowCandidateAngle)) {
            ++j;
            continue;
        }
        // Look for the sharpest point within a window past the sharpest point so far.
        double best = angle;
        int bestIndex = j;
        std::vector<int> equallySharp;
        int l = j;
        while (l + 1 <= scanLast && l + 1 < bestIndex + window) {
            ++l;
            const double next = WindowAngle(l, window);
            if (std::abs(next - best) <= kWindowAngleTie) {
                equallySharp.push_back(l);
            } else if (next < best) {
                best = next;
                bestIndex = l;
                equallySharp.clear();
            }
        }
        if (best <= kWindowCornerAngle) {
            isCorner[static_cast<std::size_t>(bestIndex)] = 1;
            for (const int i : equallySharp)
                isCorner[static_cast<std::size_t>(i)] = 1;
        }
        j = l + 1;
    }
    return RunsFromCorners(isCorner);
}

void CCurveFitter::MergeStraightRuns(std::vector<CCurveSegment>& runs) const
{
    const auto mergeable = [this](const CCurveSegment& a, const CCurveSegment& b) {
        return IsSingleEdge(a) && IsSingleEdge(b) &&
               AngleBetween(At(a.last) - At(a.first), At(b.last) - At(a.last)) < kStraightMergeTurn;
    };
    // One pass in order: a merged run spans two edges, so it never merges again.
    std::vector<CCurveSegment> merged;
    merged.reserve(runs.size());
    for (const CCurveSegment& run : runs) {
        if (!merged.empty() && mergeable(merged.back(), run))
            merged.back().last = run.last;
        else
            merged.push_back(run);
    }
    // Round a loop, the last run and the first one meet too.
    if (loop && merged.size() > 1 && mergeable(merged.back(), merged.front())) {
        merged.back().last = merged.front().last;
        merged.erase(merged.begin());
    }
    runs = std::move(merged);
}

void CCurveFitter::ComputeEndTangents(CCurveSegment& seg, bool atStart) const
{
    if (atStart) {
        seg.tHat1 = At(seg.first + 1) - At(seg.first);
        seg.tHat1.Normalize();
    } else {
        seg.tHat2 = At(seg.last - 1) - At(seg.last);
        seg.tHat2.Normalize();
    }
}

CDPoint2D CCurveFitter::CenterTangent(int c) const
{
    const CDPoint2D& before = At(c - 1);
    const CDPoint2D& here = At(c);
    const CDPoint2D& after = At(c + 1);
    assert(!(before == here) && !(after == here) && "cleaned neighbours are distinct");
    const CDPoint2D e1 = before - here;
    const CDPoint2D e2 = here - after;
    CDPoint2D t = (e1 + e2) * 0.5;
    if (t.x == 0.0 && t.y == 0.0) t = e1;
    t.Normalize();
    return t;
}

void CCurveFitter::ComputeCenterTangent(CCurveSegment& seg, CCurveSegment* next) const
{
    if (next != nullptr) {
        const CDPoint2D t = CenterTangent(seg.last);
        seg.tHat2 = t;
        next->tHat1 = -t;
    } else {
        const CDPoint2D t = CenterTangent(0);
        seg.tHat1 = -t;
        seg.tHat2 = t;
    }
}

std::vector<double> CCurveFitter::ChordLengthParameterize(const CCurveSegment& seg) const
{
    const int k = PointCount(seg);
    std::vector<double> u(static_cast<std::size_t>(k), 0.0);
    for (int i = 1; i < k; ++i) {
        const auto at = static_cast<std::size_t>(i);
        u[at] = u[at - 1] + At(seg.first + i).GetDistance(At(seg.first + i - 1));
    }
    const double total = u.back();
    if (total > 0.0 && std::isfinite(total)) {
        for (double& value : u)
            value /= total;
    } else {
        // Lengths that overflow give no measure: equal steps keep the parameters ordered.
        for (int i = 0; i < k; ++i)
            u[static_cast<std::size_t>(i)] = static_cast<double>(i) / (k - 1);
    }
    return u;
}

CDCubicSpline CCurveFitter::GenerateBezier(const CCurveSegment& seg,
                                           const std::vector<double>& u) const
{
    const int k = PointCount(seg);
    assert(static_cast<int>(u.size()) == k);
    const CDPoint2D& p0 = At(seg.first);
    const CDPoint2D& p3 = At(seg.last);

    double c00 = 0.0;
    double c01 = 0.0;
    double c11 = 0.0;
    double x0 = 0.0;
    double x1 = 0.0;
    for (int i = 0; i < k; ++i) {
        const double t = u[static_cast<std::size_t>(i)];
        const CDPoint2D a0 = seg.tHat1 * B1(t);
        const CDPoint2D a1 = seg.tHat2 * B2(t);
        c00 += a0.DotProduct(a0);
        c01 += a0.DotProduct(a1);
        c11 += a1.DotProduct(a1);
        const CDPoint2D tmp =
            At(seg.first + i) - (p0 * B0(t) + p0 * B1(t) + p3 * B2(t) + p3 * B3(t));
        x0 += a0.DotProduct(tmp);
        x1 += a1.DotProduct(tmp);
    }
    const double det = c00 * c11 - c01 * c01;
    double alphaLeft = det == 0.0 ? 0.0 : (x0 * c11 - x1 * c01) / det;
    double alphaRight = det == 0.0 ? 0.0 : (c00 * x1 - c01 * x0) / det;

    // Handles that point backwards, nearly vanish or cannot be computed make a poor segment;
    // a third of the chord along the tangents is the safe guess.
    const double segLength = p0.GetDistance(p3);
    const double epsilon = kMinHandleFraction * segLength;
    if (!(alphaLeft >= epsilon) || !(alphaRight >= epsilon) || !std::isfinite(alphaLeft) ||
        !std::isfinite(alphaRight)) {
        alphaLeft = segLength / 3.0;
        alphaRight = alphaLeft;
    }
    return {p0, p0 + seg.tHat1 * alphaLeft, p3 + seg.tHat2 * alphaRight, p3};
}

double CCurveFitter::ComputeMaxError(const CDCubicSpline& bez, const CCurveSegment& seg,
                                     int& splitPoint, const std::vector<double>& u) const
{
    const int k = PointCount(seg);
    assert(k >= 3 && "the error is measured at interior points");
    splitPoint = Wrap(k / 2 + seg.first);
    double maxDistance = 0.0;
    for (int i = 1; i < k - 1; ++i) {
        const CDPoint2D p = BezierII(3, bez.GetPoints(), u[static_cast<std::size_t>(i)]);
        double distance = p.GetDistanceSquared(At(seg.first + i));
        // A distance that cannot be computed is no fit at all.
        if (std::isnan(distance)) distance = std::numeric_limits<double>::infinity();
        if (distance >= maxDistance) {
            maxDistance = distance;
            splitPoint = Wrap(seg.first + i);
        }
    }
    return maxDistance;
}

void CCurveFitter::FitCubic(const CCurveSegment& seg, std::vector<CDCubicSpline>& out, double error,
                            int depth) const
{
    // Two points: a straight chord bent only by the tangents, handles a third of its length.
    if (IsSingleEdge(seg)) {
        const CDPoint2D& a = At(seg.first);
        const CDPoint2D& b = At(seg.last);
        const double dist = a.GetDistance(b) / 3.0;
        out.emplace_back(a, a + seg.tHat1 * dist, b + seg.tHat2 * dist, b);
        return;
    }

    std::vector<double> u = ChordLengthParameterize(seg);
    CDCubicSpline bez = GenerateBezier(seg, u);
    if (depth > kMaxFitDepth) {
        out.push_back(bez);
        return;
    }

    int splitPoint = 0;
    double maxError = ComputeMaxError(bez, seg, splitPoint, u);
    if (maxError < error) {
        out.push_back(bez);
        return;
    }
    // A fit that is nearly good enough is improved by moving the parameters toward the nearest
    // curve points before the run is split.
    if (maxError < error * error) {
        const int k = PointCount(seg);
        for (int pass = 0; pass < kNewtonPasses; ++pass) {
            for (int j = 0; j < k; ++j) {
                double& uj = u[static_cast<std::size_t>(j)];
                uj = NewtonRaphsonRootFind(bez, At(seg.first + j), uj);
            }
            bez = GenerateBezier(seg, u);
            maxError = ComputeMaxError(bez, seg, splitPoint, u);
            if (maxError < error) {
                out.push_back(bez);
                return;
            }
        }
    }

    CCurveSegment left;
    left.first = seg.first;
    left.last = splitPoint;
    left.tHat1 = seg.tHat1;
    CCurveSegment right;
    right.first = splitPoint;
    right.last = seg.last;
    right.tHat2 = seg.tHat2;
    ComputeCenterTangent(left, &right);
    FitCubic(left, out, error, depth + 1);
    FitCubic(right, out, error, depth + 1);
}

}  // namespace

void CDPointSequence::FitBezierCurves(std::vector<std::unique_ptr<CDPath2D>>& out, bool windowed,
                                      double maxEdge) const
{
    assert(out.empty() && "fitted splines go into an empty array");
    out.clear();
    if (points.size() < 2) return;

    // The cleaned copy: no repeated points, and no points without a position.
    const double duplicateSquared =
        windowed ? kWindowedDuplicateToleranceSquared : kDuplicateToleranceSquared;
    std::vector<CDPoint2D> cleaned;
    cleaned.reserve(points.size());
    for (const CDPoint2D& p : points) {
        if (!p.IsFinite()) continue;
        if (cleaned.empty() || cleaned.back().GetDistanceSquared(p) > duplicateSquared)
            cleaned.push_back(p);
    }

    // A closed sequence, and an open one that comes back to its start, are fitted as loops
    // without a repeated closing point.
    bool isLoop = false;
    if (cleaned.size() > 1) {
        const bool endsMeet = cleaned.front().IsNear(cleaned.back(), kLoopClosingDistance);
        isLoop = Closed || endsMeet;
        if (!Closed && endsMeet) cleaned.pop_back();
        while (isLoop && cleaned.size() > 1 &&
               !(cleaned.back().GetDistanceSquared(cleaned.front()) > duplicateSquared))
            cleaned.pop_back();
    }
    // Run ends are int indices that may reach twice the point count while they wrap.
    if (cleaned.size() < 2 || cleaned.size() > static_cast<std::size_t>(kMaxPoints)) return;
    // Every spline ends at a different point of the copy, so this is room enough.
    out.reserve(cleaned.size() + 1);

    const CCurveFitter fitter(cleaned, isLoop, maxEdge);
    std::vector<CCurveSegment> runs =
        windowed ? fitter.FindCornersWindowed() : fitter.FindCornersByAngle();
    fitter.MergeStraightRuns(runs);
    assert(!runs.empty() && "two or more points make at least one run");

    std::vector<CDCubicSpline> splines;
    for (CCurveSegment& run : runs) {
        if (run.wholeLoop) {
            fitter.ComputeCenterTangent(run, nullptr);
        } else {
            fitter.ComputeEndTangents(run, true);
            fitter.ComputeEndTangents(run, false);
        }
        splines.clear();
        fitter.FitCubic(run, splines, kFitErrorSquared, 0);
        SetRunJoints(splines, run.wholeLoop);
        for (const CDCubicSpline& spline : splines)
            out.push_back(std::make_unique<CDCubicSpline>(spline));
    }
}
