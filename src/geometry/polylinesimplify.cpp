#include "geometry/polylinesimplify.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <limits>
#include <utility>
#include <vector>

namespace {

// The share of the tolerance the thinning of a flattened contour may take: the flattening took
// the other half. A contour thinned on both sides of an offset takes half of that each time.
constexpr double kThinningShare = 0.5;

double ThinningShare(EThinningShare share)
{
    return share == EThinningShare::Once ? kThinningShare : kThinningShare / 2.0;
}
// A flattening at the machine's approximation steps about one tolerance along a curve, and an
// offset's round joins about as far: an edge longer than this many tolerances is a straight piece
// of the outline.
constexpr double kStraightEdgeInTolerances = 4.0;

// The squared distance from p to the segment a - b (to a when they coincide).
double SquaredDistanceToSegment(const CDPoint2D& p, const CDPoint2D& a, const CDPoint2D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double along = 0.0;
    if (lengthSquared > 0.0)
        along = std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / lengthSquared, 0.0, 1.0);
    const double ex = a.x + along * dx - p.x;
    const double ey = a.y + along * dy - p.y;
    return ex * ex + ey * ey;
}

bool AllFinite(const CDPoint2DArray& points)
{
    return std::all_of(points.begin(), points.end(),
                       [](const CDPoint2D& p) { return std::isfinite(p.x) && std::isfinite(p.y); });
}

// The points of a run and which of them are kept. Indexes of a ring run on past its last point,
// round to its first again, so that a stretch may wrap.
class CThinning
{
  public:
    CThinning(const CDPoint2DArray& points, double tolerance, bool closed)
        : m_points(points),
          m_toleranceSquared(tolerance * tolerance),
          m_closed(closed),
          m_keep(points.size(), false)
    {}

    [[nodiscard]] std::size_t Size() const { return m_points.size(); }
    [[nodiscard]] const CDPoint2D& At(std::size_t i) const { return m_points[i % Size()]; }
    void Keep(std::size_t i) { m_keep[i % Size()] = true; }
    [[nodiscard]] std::size_t KeptCount() const
    {
        return static_cast<std::size_t>(std::count(m_keep.begin(), m_keep.end(), true));
    }

    // Keeps both ends of every edge longer than length.
    void KeepLongEdges(double length)
    {
        const double lengthSquared = length * length;
        const std::size_t edges = m_closed ? Size() : Size() - 1;
        for (std::size_t i = 0; i < edges; ++i) {
            if (At(i).GetDistanceSquared(At(i + 1)) > lengthSquared) {
                Keep(i);
                Keep(i + 1);
            }
        }
    }

    // Thins every stretch between two kept points; a ring with a single point kept is split at
    // the point farthest from it first.
    void ThinBetweenKeptPoints()
    {
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < Size(); ++i)
            if (m_keep[i]) kept.push_back(i);
        if (m_closed && kept.size() == 1) {
            const std::size_t split = FarthestFrom(kept.front());
            if (split == kept.front()) return;
            Keep(split);
            kept = {std::min(split, kept.front()), std::max(split, kept.front())};
        }
        for (std::size_t k = 0; k + 1 < kept.size(); ++k)
            KeepBetween(kept[k], kept[k + 1]);
        if (m_closed) KeepBetween(kept.back(), kept.front() + Size());
    }

    // A ring within the tolerance of one edge keeps its point farthest from that edge too.
    void KeepThreeOfARing()
    {
        if (!m_closed || KeptCount() != 2) return;
        std::vector<std::size_t> kept;
        for (std::size_t i = 0; i < Size(); ++i)
            if (m_keep[i]) kept.push_back(i);
        const auto before = Farthest(kept[0], kept[1]);
        const auto after = Farthest(kept[1], kept[0] + Size());
        const auto& widest = before.second >= after.second ? before : after;
        if (widest.second > 0.0) Keep(widest.first);
    }

    [[nodiscard]] CDPoint2DArray KeptPoints() const
    {
        CDPoint2DArray kept;
        kept.reserve(KeptCount());
        for (std::size_t i = 0; i < Size(); ++i)
            if (m_keep[i]) kept.push_back(m_points[i]);
        return kept;
    }

  private:
    // The point strictly between first and last farthest from the edge joining them, with its
    // squared distance; none (first, distance 0) when they are neighbours.
    [[nodiscard]] std::pair<std::size_t, double> Farthest(std::size_t first, std::size_t last) const
    {
        std::size_t farthest = first;
        double largest = 0.0;
        for (std::size_t i = first + 1; i < last; ++i) {
            const double squared = SquaredDistanceToSegment(At(i), At(first), At(last));
            if (squared > largest) {
                largest = squared;
                farthest = i;
            }
        }
        return {farthest, largest};
    }

    // The point of the ring farthest from point i (i itself when they all coincide).
    [[nodiscard]] std::size_t FarthestFrom(std::size_t i) const
    {
        std::size_t farthest = i;
        double largest = 0.0;
        for (std::size_t j = 0; j < Size(); ++j) {
            const double squared = At(j).GetDistanceSquared(At(i));
            if (squared > largest) {
                largest = squared;
                farthest = j;
            }
        }
        return farthest;
    }

    // Keeps the points of the stretch from first to last that the algorithm keeps.
    void KeepBetween(std::size_t first, std::size_t last)
    {
        std::vector<std::pair<std::size_t, std::size_t>> pending{{first, last}};
        while (!pending.empty()) {
            const auto [a, b] = pending.back();
            pending.pop_back();
            if (b - a < 2) continue;
            const auto [farthest, squared] = Farthest(a, b);
            if (!(squared > m_toleranceSquared)) continue;
            Keep(farthest);
            // The left stretch last, so that it is worked first: the list stays short.
            pending.emplace_back(farthest, b);
            pending.emplace_back(a, farthest);
        }
    }

    const CDPoint2DArray& m_points;
    double m_toleranceSquared;
    bool m_closed;
    std::vector<bool> m_keep;
};

CDPoint2DArray Thin(const CDPoint2DArray& points, double tolerance, bool closed,
                    double straightEdge)
{
    if (!(tolerance > 0.0) || points.size() < 3 || !AllFinite(points)) return points;
    CThinning thinning(points, tolerance, closed);
    thinning.Keep(0);
    if (!closed) thinning.Keep(points.size() - 1);
    thinning.KeepLongEdges(straightEdge);
    thinning.ThinBetweenKeptPoints();
    thinning.KeepThreeOfARing();
    return thinning.KeptPoints();
}

}  // namespace

CDPoint2DArray SimplifyPolyline(const CDPoint2DArray& points, double tolerance, bool closed)
{
    return Thin(points, tolerance, closed, std::numeric_limits<double>::infinity());
}

CDPoint2DArray ThinFlattenedContour(const CDPoint2DArray& points, double tolerance, bool closed,
                                    EThinningShare share)
{
    return Thin(points, ThinningShare(share) * tolerance, closed,
                kStraightEdgeInTolerances * tolerance);
}
