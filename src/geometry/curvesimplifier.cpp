#include "geometry/curvesimplifier.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <span>
#include <utility>

namespace {

// The Bernstein basis of degree 3.
double B0(double u)
{
    const double v = 1.0 - u;
    return v * v * v;
}
double B1(double u)
{
    const double v = 1.0 - u;
    return 3.0 * u * v * v;
}
double B2(double u)
{
    const double v = 1.0 - u;
    return 3.0 * u * u * v;
}
double B3(double u)
{
    return u * u * u;
}

// A Bezier curve of degree N − 1 at t by de Casteljau's repeated interpolation. Any t is
// accepted: Newton-Raphson may step a parameter slightly past the ends of the curve, and the
// polynomial is as well defined there.
template <std::size_t N>
CDPoint2D EvaluateBezier(const std::array<CDPoint2D, N>& points, double t)
{
    // Plain coordinates: this is the innermost loop of the fit.
    std::array<double, N> x{};
    std::array<double, N> y{};
    for (std::size_t j = 0; j < N; ++j) {
        x[j] = points[j].x;
        y[j] = points[j].y;
    }
    for (std::size_t level = 1; level < N; ++level) {
        for (std::size_t j = 0; j + level < N; ++j) {
            x[j] = x[j] * (1.0 - t) + x[j + 1] * t;
            y[j] = y[j] * (1.0 - t) + y[j + 1] * t;
        }
    }
    return {x[0], y[0]};
}

// One Newton-Raphson step toward the parameter of q nearest to p: the root of
// (Q(u) − p)·Q'(u). A flat denominator leaves u as it is.
double NewtonRaphsonRootFind(const std::array<CDPoint2D, 4>& q, const CDPoint2D& p, double u)
{
    std::array<CDPoint2D, 3> q1;
    for (std::size_t i = 0; i < 3; ++i)
        q1[i] = (q[i + 1] - q[i]) * 3.0;
    std::array<CDPoint2D, 2> q2;
    for (std::size_t i = 0; i < 2; ++i)
        q2[i] = (q1[i + 1] - q1[i]) * 2.0;

    const CDPoint2D qu = EvaluateBezier(q, u);
    const CDPoint2D q1u = EvaluateBezier(q1, u);
    const CDPoint2D q2u = EvaluateBezier(q2, u);
    const CDPoint2D diff = qu - p;
    const double numerator = diff.DotProduct(q1u);
    const double denominator = q1u.DotProduct(q1u) + diff.DotProduct(q2u);
    if (denominator == 0.0) return u;
    return u - numerator / denominator;
}

}  // namespace

CCurveSimplifier::CCurveSimplifier(const CDPoint2DArray& points, bool closed) : m_closed(closed)
{
    assert(points.size() >= 2 && "a run to simplify needs at least 2 points");
    m_points.reserve(points.size());
    for (const CDPoint2D& p : points)
        if (m_points.empty() || !p.IsNear(m_points.back(), DUPLICATE_TOLERANCE))
            m_points.push_back(p);
    if (m_closed && m_points.size() >= 3 &&
        m_points.back().IsNear(m_points.front(), DUPLICATE_TOLERANCE))
        m_points.pop_back();
}

const CDPoint2D& CCurveSimplifier::Point(int k) const
{
    const int n = PointCount();
    return m_points[static_cast<std::size_t>(((k % n) + n) % n)];
}

int CCurveSimplifier::StretchCount(int a, int b) const
{
    const int n = PointCount();
    a = ((a % n) + n) % n;
    b = ((b % n) + n) % n;
    if (a < b) return b - a + 1;
    assert(m_closed && "only a closed run has stretches that wrap");
    if (a == b) return n + 1;
    return n + b - a + 1;
}

bool CCurveSimplifier::FitCurves(std::vector<CDCubicSpline>& out, const CDPoint2D& tHat1,
                                 const CDPoint2D& tHat2, double error, bool useReduced, bool smooth)
{
    out.clear();
    m_smooth = smooth;
    m_segments.clear();
    assert(!useReduced && "no reduced copy of the run is kept");
    static_cast<void>(useReduced);

    const int n = PointCount();
    if (n < 2) return false;
    if (!tHat1.IsFinite() || !tHat2.IsFinite()) return false;
    if (!std::all_of(m_points.begin(), m_points.end(),
                     [](const CDPoint2D& p) { return p.IsFinite(); }))
        return false;

    if (!(error > 0.0)) {
        // No bound below or at 0 (nor NaN) accepts a stretch of three points, so the splitting
        // would end in every pair of neighbours; building the pairs at once gives the same
        // segments without the long recursion.
        FitPairs(tHat1, tHat2);
    } else {
        std::vector<CStretch> pending{{0, m_closed ? 0 : n - 1, tHat1, tHat2}};
        while (!pending.empty()) {
            const CStretch stretch = pending.back();
            pending.pop_back();
            FitCubic(stretch, error, pending);
        }
    }

#ifndef NDEBUG
    for (std::size_t i = 0; i < m_segments.size(); ++i) {
        const int expectedFirst = i == 0 ? 0 : m_segments[i - 1].GetLastIndex() % n;
        assert(m_segments[i].GetFirstIndex() == expectedFirst && "fitted segments do not chain");
    }
    assert(!m_segments.empty() && m_segments.back().GetLastIndex() == (m_closed ? n : n - 1) &&
           "fitted segments do not reach the end of the run");
#endif

    bool finite = true;
    out.reserve(m_segments.size());
    for (const CBezierSegments& segment : m_segments) {
        const std::span<const CDPoint2D, 4> points = segment.GetSpline().GetPoints();
        finite = finite && std::all_of(points.begin(), points.end(),
                                       [](const CDPoint2D& p) { return p.IsFinite(); });
        out.push_back(segment.GetSpline());
    }
    m_segments.clear();
    // Coordinates near the limits of double can overflow in the sums of the fit.
    if (!finite) {
        out.clear();
        return false;
    }
    return true;
}

void CCurveSimplifier::FitCubic(const CStretch& stretch, double error,
                                std::vector<CStretch>& pending)
{
    const int a = stretch.first;
    const int b = stretch.last;
    const int count = StretchCount(a, b);
    assert(count >= 2 && "a stretch has at least 2 points");
    // Reparameterising only pays when the first fit is already close.
    const double iterationError = error * error;

    if (count == 2) {
        AddSegment(a, b, TwoPointBezier(a, b, stretch.tHat1, stretch.tHat2));
        return;
    }

    std::vector<double> u = ChordLengthParameterize(a, count);
    CControlPoints bezier = GenerateBezier(a, b, u, stretch.tHat1, stretch.tHat2);
    int split = 0;
    double maxError = ComputeMaxError(a, bezier, u, split);
    if (maxError < error) {
        AddSegment(a, b, bezier);
        return;
    }

    if (maxError < iterationError) {
        for (int round = 0; round < MAX_REPARAMETERISATIONS; ++round) {
            std::vector<double> uPrime = Reparameterize(a, bezier, u);
            bezier = GenerateBezier(a, b, uPrime, stretch.tHat1, stretch.tHat2);
            maxError = ComputeMaxError(a, bezier, uPrime, split);
            if (maxError < error) {
                AddSegment(a, b, bezier);
                return;
            }
            u = std::move(uPrime);
        }
    }

    // The split point is always an inner point, so both halves are shorter than the stretch.
    const CDPoint2D tHatCenter = ComputeCenterTangent(split);
    pending.push_back({split, b, -tHatCenter, stretch.tHat2});
    pending.push_back({a, split, stretch.tHat1, tHatCenter});
}

void CCurveSimplifier::FitPairs(const CDPoint2D& tHat1, const CDPoint2D& tHat2)
{
    const int n = PointCount();
    const int pairs = m_closed ? n : n - 1;
    for (int i = 0; i < pairs; ++i) {
        const int j = i + 1;
        const CDPoint2D left = i == 0 ? tHat1 : -ComputeCenterTangent(i);
        const CDPoint2D right = j == pairs ? tHat2 : ComputeCenterTangent(j);
        AddSegment(i, j % n, TwoPointBezier(i, j % n, left, right));
    }
}

CCurveSimplifier::CControlPoints
CCurveSimplifier::TwoPointBezier(int a, int b, const CDPoint2D& tHat1, const CDPoint2D& tHat2) const
{
    const double dist = Point(b).GetDistance(Point(a)) / 3.0;
    return {Point(a), Point(a) + tHat1 * dist, Point(b) + tHat2 * dist, Point(b)};
}

std::vector<double> CCurveSimplifier::ChordLengthParameterize(int a, int count) const
{
    std::vector<double> u(static_cast<std::size_t>(count), 0.0);
    for (int i = 1; i < count; ++i) {
        const auto ui = static_cast<std::size_t>(i);
        u[ui] = u[ui - 1] + Point(a + i).GetDistance(Point(a + i - 1));
    }
    // Neighbouring points are more than DUPLICATE_TOLERANCE apart, so the total is positive.
    const double total = u.back();
    for (std::size_t i = 1; i < u.size(); ++i)
        u[i] = u[i] / total;
    return u;
}

CCurveSimplifier::CControlPoints CCurveSimplifier::GenerateBezier(int a, int b,
                                                                  const std::vector<double>& u,
                                                                  const CDPoint2D& tHat1,
                                                                  const CDPoint2D& tHat2) const
{
    const CDPoint2D& first = Point(a);
    const CDPoint2D& last = Point(b);
    double c00 = 0.0;
    double c01 = 0.0;
    double c11 = 0.0;
    double x0 = 0.0;
    double x1 = 0.0;
    for (std::size_t i = 0; i < u.size(); ++i) {
        const double ui = u[i];
        const CDPoint2D a0 = tHat1 * B1(ui);
        const CDPoint2D a1 = tHat2 * B2(ui);
        c00 += a0.DotProduct(a0);
        c01 += a0.DotProduct(a1);
        c11 += a1.DotProduct(a1);
        const CDPoint2D tmp = Point(a + static_cast<int>(i)) -
                              (first * B0(ui) + first * B1(ui) + last * B2(ui) + last * B3(ui));
        x0 += a0.DotProduct(tmp);
        x1 += a1.DotProduct(tmp);
    }
    const double c10 = c01;

    const double det = c00 * c11 - c10 * c01;
    const double handleL = det == 0.0 ? 0.0 : (x0 * c11 - x1 * c01) / det;
    const double handleR = det == 0.0 ? 0.0 : (c00 * x1 - c10 * x0) / det;

    // A handle that is negative or nearly zero would make a loop or a kink: fall back to the
    // handles at one third of the chord.
    const double segLength = last.GetDistance(first);
    const double epsilon = 1.0e-6 * segLength;
    if (handleL < epsilon || handleR < epsilon) return TwoPointBezier(a, b, tHat1, tHat2);
    return {first, first + tHat1 * handleL, last + tHat2 * handleR, last};
}

double CCurveSimplifier::ComputeMaxError(int a, const CControlPoints& bezier,
                                         const std::vector<double>& u, int& split) const
{
    const int n = PointCount();
    const int count = static_cast<int>(u.size());
    split = (a + count / 2) % n;
    double maxDist = 0.0;
    for (int i = 1; i + 1 < count; ++i) {
        const CDPoint2D p = EvaluateBezier(bezier, u[static_cast<std::size_t>(i)]);
        const CDPoint2D v = p - Point(a + i);
        const double dist = v.DotProduct(v);
        if (dist >= maxDist) {
            maxDist = dist;
            split = (a + i) % n;
        }
    }
    return maxDist;
}

std::vector<double> CCurveSimplifier::Reparameterize(int a, const CControlPoints& bezier,
                                                     const std::vector<double>& u) const
{
    std::vector<double> uPrime(u.size());
    for (std::size_t i = 0; i < u.size(); ++i)
        uPrime[i] = NewtonRaphsonRootFind(bezier, Point(a + static_cast<int>(i)), u[i]);
    return uPrime;
}

CDPoint2D CCurveSimplifier::ComputeCenterTangent(int k) const
{
    const int n = PointCount();
    assert((m_closed || (k > 0 && k < n - 1)) && "an open run has no centre tangent at its ends");
    const int previous = k - 1 < 0 ? n - 1 : k - 1;
    const int next = (k + 1) % n;
    CDPoint2D v1 = Point(previous) - Point(k);
    CDPoint2D v2 = Point(k) - Point(next);
    v1.Normalize();
    v2.Normalize();
    CDPoint2D tangent = (v1 + v2) * 0.5;
    tangent.Normalize();
    return tangent;
}

void CCurveSimplifier::AddSegment(int a, int b, const CControlPoints& bezier)
{
    const int n = PointCount();
    const int first = ((a % n) + n) % n;
    // The last index counts on from the first, so it passes n when the segment wraps.
    const int last = first + StretchCount(a, b) - 1;
    const CBezierSegments segment(
        CDCubicSpline(bezier[0], bezier[1], bezier[2], bezier[3], m_smooth, m_smooth), first, last);
    // Before the first stored segment that starts later; stretches are fitted left to right, so
    // this is normally the end.
    const auto position = std::upper_bound(
        m_segments.begin(), m_segments.end(), first,
        [](int index, const CBezierSegments& stored) { return index < stored.GetFirstIndex(); });
    m_segments.insert(position, segment);
}
