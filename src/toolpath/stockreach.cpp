#include "toolpath/stockreach.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The signed distance from a point to the edge of the stock's footprint: negative inside.
class CStockEdge
{
  public:
    explicit CStockEdge(const CPartStock& stock)
        : m_stadium(stock.Shape == EStockShape::Stadium),
          m_halfWidth(stock.Width / 2),
          m_halfHeight(stock.Height / 2),
          m_radius(std::min(m_halfWidth, m_halfHeight))
    {}

    [[nodiscard]] double Beyond(double x, double y) const
    {
        if (!m_stadium) {
            const double dx = std::abs(x) - m_halfWidth;
            const double dy = std::abs(y) - m_halfHeight;
            // Outside a corner the distance is to the corner itself.
            if (dx > 0 && dy > 0) return std::hypot(dx, dy);
            return std::max(dx, dy);
        }
        // A stadium is every point within its radius of the segment along its longer axis.
        const double alongX = std::max(0.0, std::abs(x) - (m_halfWidth - m_radius));
        const double alongY = std::max(0.0, std::abs(y) - (m_halfHeight - m_radius));
        return std::hypot(alongX, alongY) - m_radius;
    }

  private:
    bool m_stadium;
    double m_halfWidth;
    double m_halfHeight;
    double m_radius;
};

// Walks one run's cutting moves and keeps the farthest reach of the tool's disc.
class CReachWalk
{
  public:
    CReachWalk(const CStockEdge& edge, double toolRadius) : m_edge(edge), m_radius(toolRadius) {}

    void Walk(const CToolPathPointsArray& run)
    {
        if (run.empty()) return;
        // The tool arrives at the first point by a plunge from above.
        int kind = CToolPathPoint::PLUNGE;
        const CToolPathPoint* from = &run[0];
        Point(*from);
        kind = KindAfter(*from, kind);
        for (std::size_t i = 1; i < run.size(); ++i) {
            const CToolPathPoint& to = run[i];
            if (kind == CToolPathPoint::CIRCLE_CW || kind == CToolPathPoint::CIRCLE_CCW) {
                // `to` is the centre; the tool goes round it and ends where it started.
                if (from->z > 0)
                    Keep(m_edge.Beyond(to.x, to.y) + to.GetDistanceXY(*from) + m_radius);
            } else {
                if (kind != CToolPathPoint::RAPID) Segment(*from, to);
                from = &to;
            }
            kind = KindAfter(to, kind);
        }
    }

    [[nodiscard]] double Farthest() const { return m_farthest; }

  private:
    static int KindAfter(const CToolPathPoint& point, int kind)
    {
        const int own = point.GetFlags() & CToolPathPoint::MOVE_KIND_MASK;
        return own != 0 ? own : kind;
    }
    void Keep(double reach) { m_farthest = std::max(m_farthest, reach); }
    void Point(const CToolPathPoint& p)
    {
        if (p.z > 0) Keep(m_edge.Beyond(p.x, p.y) + m_radius);
    }
    // The part of the move below the stock top, measured at its ends.
    void Segment(const CToolPathPoint& a, const CToolPathPoint& b)
    {
        if (a.z <= 0 && b.z <= 0) return;
        if (a.z > 0 && b.z > 0) {
            Point(a);
            Point(b);
            return;
        }
        const CToolPathPoint& inside = a.z > 0 ? a : b;
        const CToolPathPoint& above = a.z > 0 ? b : a;
        const double t = inside.z / (inside.z - above.z);
        Point(inside);
        Keep(m_edge.Beyond(inside.x + t * (above.x - inside.x),
                           inside.y + t * (above.y - inside.y)) +
             m_radius);
    }

    const CStockEdge& m_edge;
    double m_radius;
    double m_farthest = -std::numeric_limits<double>::infinity();
};

}  // namespace

double MeasureReachBeyondStock(const CToolPathGroupArray& groups, const CPartStock& stock,
                               double toolRadius)
{
    const CStockEdge edge(stock);
    CReachWalk walk(edge, std::max(toolRadius, 0.0));
    for (const CToolPathGroup& group : groups)
        for (const CToolPathSequenceArray* runs : {&group.regularRuns, &group.finalRuns})
            for (const CToolPathSequence& sequence : *runs)
                walk.Walk(sequence.points);
    return walk.Farthest();
}
