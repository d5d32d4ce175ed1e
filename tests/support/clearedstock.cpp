#include "support/clearedstock.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <sstream>
#include <unordered_map>
#include <vector>

namespace {

struct CPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

CPoint Lerp(const CPoint& a, const CPoint& b, double t)
{
    return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
}

// One straight stretch of a feed move with the cutter that swept it.
struct CSweep
{
    CPoint from;
    CPoint to;
    const CCutterShape* cutter = nullptr;
};

// The stock left by the sweeps so far. Sweeps are cut into pieces no longer than a bucket and
// filed in square buckets by their reach, so that a query looks at the sweeps of one bucket only.
class CSweptStock
{
  public:
    CSweptStock(double top, double bucket) : m_top(top), m_bucket(bucket) {}

    void Sweep(const CPoint& from, const CPoint& to, const CCutterShape& cutter)
    {
        const double length = std::hypot(to.x - from.x, to.y - from.y);
        const int pieces = std::max(1, static_cast<int>(std::ceil(length / m_bucket)));
        for (int i = 0; i < pieces; ++i)
            File({Lerp(from, to, static_cast<double>(i) / pieces),
                  Lerp(from, to, static_cast<double>(i + 1) / pieces), &cutter});
    }

    // The height of the stock left at (x, y).
    [[nodiscard]] double Floor(double x, double y) const
    {
        double floor = m_top;
        const auto bucket = m_buckets.find(Key(Cell(x), Cell(y)));
        if (bucket == m_buckets.end()) return floor;
        for (const std::size_t index : bucket->second)
            floor = std::min(floor, LowestSurface(m_sweeps[index], x, y));
        return floor;
    }

    // Whether the stock left at (x, y) lies no higher than `height`: the same answer as
    // Floor(x, y) <= height, found without the exact floor. The latest sweeps are tried first
    // (they are most often the ones that cut where the tool is), and sweeps that stay above the
    // height are passed over.
    [[nodiscard]] bool ClearedTo(double x, double y, double height) const
    {
        if (m_top <= height) return true;
        const auto bucket = m_buckets.find(Key(Cell(x), Cell(y)));
        if (bucket == m_buckets.end()) return false;
        const std::vector<std::size_t>& indices = bucket->second;
        for (auto index = indices.rbegin(); index != indices.rend(); ++index) {
            const CSweep& sweep = m_sweeps[*index];
            if (std::min(sweep.from.z, sweep.to.z) > height) continue;
            if (LowestSurface(sweep, x, y) <= height) return true;
        }
        return false;
    }

  private:
    [[nodiscard]] std::int64_t Cell(double value) const
    {
        return static_cast<std::int64_t>(std::floor(value / m_bucket));
    }
    [[nodiscard]] static std::int64_t Key(std::int64_t i, std::int64_t j)
    {
        return (i << 32) ^ (j & 0xFFFFFFFF);
    }

    void File(const CSweep& sweep)
    {
        const double reach = sweep.cutter->radius;
        const std::size_t index = m_sweeps.size();
        m_sweeps.push_back(sweep);
        for (std::int64_t i = Cell(std::min(sweep.from.x, sweep.to.x) - reach);
             i <= Cell(std::max(sweep.from.x, sweep.to.x) + reach); ++i)
            for (std::int64_t j = Cell(std::min(sweep.from.y, sweep.to.y) - reach);
                 j <= Cell(std::max(sweep.from.y, sweep.to.y) + reach); ++j)
                m_buckets[Key(i, j)].push_back(index);
    }

    // The lowest height of the sweep's cutter surface over (x, y); the top of the stock where the
    // cutter never came over it. Along the sweep, the tip height plus the cutter's height at the
    // distance is convex (linear plus a convex, rising function of a convex distance), so its
    // minimum over the stretch within reach is found by a ternary search.
    [[nodiscard]] double LowestSurface(const CSweep& sweep, double x, double y) const
    {
        const CCutterShape& cutter = *sweep.cutter;
        const double R = cutter.radius;
        const double dx = sweep.to.x - sweep.from.x;
        const double dy = sweep.to.y - sweep.from.y;
        const double lengthSquared = dx * dx + dy * dy;
        const double qx = x - sweep.from.x;
        const double qy = y - sweep.from.y;
        if (lengthSquared < 1e-18) {
            const double distance = std::hypot(qx, qy);
            if (distance > R) return m_top;
            return std::min(sweep.from.z, sweep.to.z) + cutter.HeightAt(distance);
        }
        const double along = (qx * dx + qy * dy) / lengthSquared;
        const double across = std::abs(qx * dy - qy * dx) / std::sqrt(lengthSquared);
        if (across > R) return m_top;
        const double halfChord = std::sqrt((R * R - across * across) / lengthSquared);
        const double t0 = std::max(0.0, along - halfChord);
        const double t1 = std::min(1.0, along + halfChord);
        if (t0 > t1) return m_top;
        const auto surface = [&](double t) {
            const double distance = std::min(R, std::hypot(qx - t * dx, qy - t * dy));
            return sweep.from.z + t * (sweep.to.z - sweep.from.z) + cutter.HeightAt(distance);
        };
        // Under a flat end the surface is the tip's height, lowest at one end of the stretch.
        if (cutter.end == CCutterShape::EEnd::Flat) return std::min(surface(t0), surface(t1));
        double low = t0;
        double high = t1;
        for (int i = 0; i < 60 && high - low > 1e-12; ++i) {
            const double a = low + (high - low) / 3;
            const double b = high - (high - low) / 3;
            if (surface(a) <= surface(b))
                high = b;
            else
                low = a;
        }
        return std::min({surface(t0), surface(t1), surface((low + high) / 2)});
    }

    double m_top;
    double m_bucket;
    std::vector<CSweep> m_sweeps;
    std::unordered_map<std::int64_t, std::vector<std::size_t>> m_buckets;
};

// The straight stretches of an arc move from `from`, each short enough that its chord stays
// within a quarter of the tolerance of the arc.
std::vector<CPoint> ArcPoints(const CPoint& from, const CRs274Move& arc, double tolerance)
{
    const double radius = std::hypot(from.x - arc.cx, from.y - arc.cy);
    const double start = std::atan2(from.y - arc.cy, from.x - arc.cx);
    double end = std::atan2(arc.y - arc.cy, arc.x - arc.cx);
    const bool ccw = arc.turns > 0;
    double sweep = ccw ? end - start : start - end;
    while (sweep <= 1e-12)
        sweep += 2 * std::numbers::pi;
    sweep += 2 * std::numbers::pi * (std::abs(arc.turns) - 1);
    const double step =
        radius > tolerance / 4 ? 2 * std::acos(1 - tolerance / (4 * radius)) : std::numbers::pi;
    const int pieces = std::max(8, static_cast<int>(std::ceil(sweep / step)));
    std::vector<CPoint> points;
    for (int i = 1; i <= pieces; ++i) {
        const double t = static_cast<double>(i) / pieces;
        const double angle = start + (ccw ? 1 : -1) * sweep * t;
        points.push_back({arc.cx + radius * std::cos(angle), arc.cy + radius * std::sin(angle),
                          from.z + t * (arc.z - from.z)});
    }
    points.back() = {arc.x, arc.y, arc.z};
    return points;
}

// The points at which a cutter at `at` is checked against the stock, each with the height of
// the cutter's surface there: its tip and the rings.
// The footprint is checked on rings at even steps out to just inside the radius, each with twice
// the points of the one inside it, so that a pin of stock left standing anywhere under the cutter
// is found, not only one at its rim.
constexpr int kRings = 3;
constexpr int kInnermostRingPoints = 8;
struct CCheckPoint
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

std::vector<CCheckPoint> CheckPoints(const CCutterShape& cutter, const CPoint& at, double margin)
{
    std::vector<CCheckPoint> points{{at.x, at.y, at.z}};
    const double outer = cutter.radius - margin;
    if (outer <= 0) return points;
    for (int r = 1; r <= kRings; ++r) {
        const double ring = outer * r / kRings;
        const double lift = cutter.HeightAt(ring);
        const int count = kInnermostRingPoints << (r - 1);
        for (int k = 0; k < count; ++k) {
            const double angle = 2 * std::numbers::pi * (k + 0.5 * (r % 2)) / count;
            points.push_back(
                {at.x + ring * std::cos(angle), at.y + ring * std::sin(angle), at.z + lift});
        }
    }
    return points;
}

// How far the cutter at `at` reaches into the stock left (positive), or 0 when it stays within
// `tolerance` of the stock at every check point.
double Intrusion(const CSweptStock& stock, const CCutterShape& cutter, const CPoint& at,
                 double margin, double tolerance)
{
    const std::vector<CCheckPoint> points = CheckPoints(cutter, at, margin);
    const bool clear = std::all_of(points.begin(), points.end(), [&](const CCheckPoint& point) {
        return stock.ClearedTo(point.x, point.y, point.z + tolerance);
    });
    if (clear) return 0.0;
    double worst = 0.0;
    for (const CCheckPoint& point : points)
        worst = std::max(worst, stock.Floor(point.x, point.y) - point.z);
    return worst;
}

}  // namespace

double CCutterShape::HeightAt(double distance) const
{
    switch (end) {
    case EEnd::Ball:
        return radius - std::sqrt(std::max(0.0, radius * radius - distance * distance));
    case EEnd::V:
        return distance / std::tan(halfAngle);
    case EEnd::Flat:
        break;
    }
    return 0.0;
}

::testing::AssertionResult RapidsStayInClearedStock(const std::vector<CRs274Move>& moves,
                                                    const CCutterTable& cutters, double top,
                                                    double tolerance)
{
    double largest = tolerance;
    for (const auto& [number, cutter] : cutters)
        largest = std::max(largest, cutter.radius);
    CSweptStock stock(top, 2 * largest);
    const double margin = 2 * tolerance;

    // Where the tool starts is unknown: the first move is judged by its end only.
    CPoint at;
    bool placed = false;
    for (std::size_t index = 0; index < moves.size(); ++index) {
        const CRs274Move& move = moves[index];
        const CPoint to{move.x, move.y, move.z};
        const auto cutter = cutters.find(move.tool);
        if (cutter == cutters.end()) {
            // Moves before the first tool change (the program's move to its safe height) are
            // made with whatever tool is in the spindle: only rapids above the stock are sure.
            const bool above = to.z >= top - tolerance && (!placed || at.z >= top - tolerance);
            if (move.kind == CRs274Move::EKind::Rapid && above) {
                at = to;
                placed = true;
                continue;
            }
            return ::testing::AssertionFailure() << "move " << index << " is made with tool "
                                                 << move.tool << ", which has no cutter shape";
        }
        const CCutterShape& shape = cutter->second;
        if (move.kind == CRs274Move::EKind::Rapid) {
            const CPoint from = placed ? at : to;
            const double length = std::hypot(to.x - from.x, to.y - from.y);
            const double step = std::max(shape.radius / 2, tolerance);
            const int samples = std::max(1, static_cast<int>(std::ceil(length / step)));
            for (int i = 0; i <= samples; ++i) {
                const CPoint sample = Lerp(from, to, static_cast<double>(i) / samples);
                if (sample.z >= top - tolerance) continue;
                const double intrusion = Intrusion(stock, shape, sample, margin, tolerance);
                if (intrusion > 0.0) {
                    std::ostringstream text;
                    text << "rapid move " << index << " to (" << to.x << ", " << to.y << ", "
                         << to.z << ") reaches " << intrusion << " into uncut stock at ("
                         << sample.x << ", " << sample.y << ", " << sample.z << ")";
                    return ::testing::AssertionFailure() << text.str();
                }
            }
        } else if (placed && move.kind == CRs274Move::EKind::Feed) {
            stock.Sweep(at, to, shape);
        } else if (placed) {
            CPoint from = at;
            for (const CPoint& point : ArcPoints(at, move, tolerance)) {
                stock.Sweep(from, point, shape);
                from = point;
            }
        }
        at = to;
        placed = true;
    }
    return ::testing::AssertionSuccess();
}
