// CCurveSimplifier: replaces a run of densely sampled points by a short chain of cubic Bezier
// segments that stays within an error bound of every point — least-squares fitting of the two
// inner control points along given end tangents, Newton-Raphson improvement of the points'
// curve parameters, and splitting at the worst point until every piece fits.
//
// Contract:
// - Points are in any length unit, y up. Point indexes wrap around the run, so a closed run is
//   fitted as one loop that starts and ends at point 0.
// - Clean-up on construction: a point within DUPLICATE_TOLERANCE of the last point kept is
//   dropped; a closed run of at least 3 points that ends within DUPLICATE_TOLERANCE of its
//   first point loses that last point.
// - The error bound is on the squared distance between a point and the fitted curve at the
//   point's parameter (so it also bounds the squared distance to the curve): a caller that
//   wants a distance tolerance d passes d². A bound of 0 (or below) accepts no fit of three or
//   more points and gives one segment per pair of neighbouring points.
// - Tangents are unit vectors pointing from an end point into the curve. Inside the chain two
//   segments meet with opposite handles along the bisector of the neighbouring chords, so the
//   joints are smooth; the only corners are the run's own ends, and for a closed run the start
//   point when the two given tangents are not opposite.
// - Any input finishes in bounded time and stack: splitting runs on an explicit work list, and
//   each split leaves two strictly shorter stretches.
// A simplifier is made for one run, used by one thread for one or more fits, and discarded.
#pragma once

#include "geometry/cubicspline.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"

#include <array>
#include <cstdint>
#include <vector>

class CCurveSimplifier
{
  public:
    // One fitted segment and the stretch of the run it covers: the index of its first point
    // and of its last, which exceeds the point count when the segment wraps past the end of a
    // closed run.
    class CBezierSegments
    {
      public:
        CBezierSegments() = default;
        CBezierSegments(const CDCubicSpline& spline, std::int32_t first, std::int32_t last)
            : m_spline(spline),
              m_first(first),
              m_last(last)
        {}

        [[nodiscard]] const CDCubicSpline& GetSpline() const { return m_spline; }
        [[nodiscard]] std::int32_t GetFirstIndex() const { return m_first; }
        [[nodiscard]] std::int32_t GetLastIndex() const { return m_last; }

      private:
        CDCubicSpline m_spline;
        std::int32_t m_first = 0;
        std::int32_t m_last = 0;
    };

    // Consecutive points closer than this are one point.
    static constexpr double DUPLICATE_TOLERANCE = 0.00001;
    // Rounds of Newton-Raphson reparameterisation tried on a stretch before it is split.
    static constexpr int MAX_REPARAMETERISATIONS = 4;

    // Takes the run (at least 2 points; fewer is a programming error) and cleans it up as the
    // contract says.
    CCurveSimplifier(const CDPoint2DArray& points, bool closed);

    // Fits the whole run and replaces out by the segments in run order: they chain end to end
    // from point 0 to the last point (open) or back to point 0 (closed).
    // - tHat1: unit tangent at point 0 along the run; tHat2: unit tangent at the last point
    //   pointing back into the run (for a closed run, at point 0 pointing back along the loop).
    // - error: the bound on the squared distance (see the contract).
    // - useReduced: must be false (a reduced copy of the run is not kept); true is a programming
    //   error and fits the run itself.
    // - smooth: the smooth flag given to both ends of every segment.
    // False, with out empty, when fewer than 2 points remain after the clean-up, when a point or
    // a tangent is not a finite number, or when the fit overflows.
    bool FitCurves(std::vector<CDCubicSpline>& out, const CDPoint2D& tHat1, const CDPoint2D& tHat2,
                   double error, bool useReduced, bool smooth);

  private:
    using CControlPoints = std::array<CDPoint2D, 4>;

    // A stretch of the run still to be fitted, with its end tangents.
    struct CStretch
    {
        int first = 0;
        int last = 0;
        CDPoint2D tHat1;
        CDPoint2D tHat2;
    };

    [[nodiscard]] int PointCount() const { return static_cast<int>(m_points.size()); }
    // Point k of the run, k taken modulo the point count.
    [[nodiscard]] const CDPoint2D& Point(int k) const;
    // The number of points of the stretch from a to b (both taken modulo the count first): the
    // whole loop back to its start when a = b, wrapping when a > b.
    [[nodiscard]] int StretchCount(int a, int b) const;

    // Fits one stretch: either adds its segment or pushes its two halves onto pending, the left
    // half last so that it is fitted first and segments arrive in run order.
    void FitCubic(const CStretch& stretch, double error, std::vector<CStretch>& pending);
    // One two-point segment per pair of neighbouring points: what every bound of 0 or below
    // ends in, built directly.
    void FitPairs(const CDPoint2D& tHat1, const CDPoint2D& tHat2);
    // The handles at one third of the chord along the tangents.
    [[nodiscard]] CControlPoints TwoPointBezier(int a, int b, const CDPoint2D& tHat1,
                                                const CDPoint2D& tHat2) const;
    // Normalised cumulative chord lengths of the count points from a: 0 to 1.
    [[nodiscard]] std::vector<double> ChordLengthParameterize(int a, int count) const;
    // The least-squares handles along the tangents for the given parameters.
    [[nodiscard]] CControlPoints GenerateBezier(int a, int b, const std::vector<double>& u,
                                                const CDPoint2D& tHat1,
                                                const CDPoint2D& tHat2) const;
    // The largest squared distance of an inner point from the curve at its parameter, and the
    // index of that point (ties go to the later one).
    [[nodiscard]] double ComputeMaxError(int a, const CControlPoints& bezier,
                                         const std::vector<double>& u, int& split) const;
    // One Newton-Raphson step for every parameter.
    [[nodiscard]] std::vector<double> Reparameterize(int a, const CControlPoints& bezier,
                                                     const std::vector<double>& u) const;
    // The unit tangent at inner point k, pointing back along the run.
    [[nodiscard]] CDPoint2D ComputeCenterTangent(int k) const;
    // Stores the segment of the stretch a to b in run order.
    void AddSegment(int a, int b, const CControlPoints& bezier);

    CDPoint2DArray m_points;
    bool m_closed = false;
    bool m_smooth = false;
    // The segments found so far; only filled during FitCurves.
    std::vector<CBezierSegments> m_segments;
};
