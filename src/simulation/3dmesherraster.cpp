// The rasteriser of C3DMesher: tool-path runs become the integer positions of the tool tip, one
// per grid cell passed, by Bresenham's line algorithm; depths are interpolated along a segment by
// the distance walked.
#include "simulation/3dmesher.h"

#include <cassert>
#include <cmath>
#include <cstdlib>

namespace {

// Positions and depths from outside are not trusted: anything beyond this many cells (or depth
// units), or not a number, is held there, which keeps the walk finite and the conversion
// defined; such positions lie far off every tool map and are ignored there.
constexpr double kFar = 1 << 20;

double Held(double v)
{
    return std::abs(v) < kFar ? v : (v < 0.0 ? -kFar : kFar);
}

// Rounds half-way values toward zero, so that a tip exactly between two cells stays in the inner
// one.
int RoundToCell(double v)
{
    v = Held(v);
    return static_cast<int>(v > 0.0 ? v + 0.499 : v - 0.499);
}

int DepthUnits(double v)
{
    return static_cast<int>(Held(v) + 0.5);
}

class CSegmentRasteriser
{
  public:
    CSegmentRasteriser(double scale, double depthScale,
                       std::vector<C3DMesher::CIntegerVertex>& vertices)
        : m_scale(scale),
          m_depthScale(depthScale),
          m_vertices(vertices)
    {}

    void Rasterise(const CDPoint3D& p, const CDPoint3D& q);

  private:
    void Append(const C3DMesher::CIntegerVertex& v)
    {
        if (m_vertices.empty() || m_vertices.back() != v) m_vertices.push_back(v);
    }

    double m_scale;
    double m_depthScale;
    std::vector<C3DMesher::CIntegerVertex>& m_vertices;
};

void CSegmentRasteriser::Rasterise(const CDPoint3D& p, const CDPoint3D& q)
{
    const int x0 = RoundToCell(p.x * m_scale);
    const int y0 = RoundToCell(p.y * m_scale);
    const int x1 = RoundToCell(q.x * m_scale);
    const int y1 = RoundToCell(q.y * m_scale);
    const int z0 = DepthUnits(p.GetZ() * m_depthScale);
    const int z1 = DepthUnits(q.GetZ() * m_depthScale);

    const std::size_t first = m_vertices.size();
    Append({x0, y0, z0});
    if (x1 == x0 && y1 == y0) {
        if (z1 != z0) m_vertices.push_back({x0, y0, z1});
        return;
    }

    const int dx = std::abs(x1 - x0);
    const int dy = std::abs(y1 - y0);
    const int sx = x1 >= x0 ? 1 : -1;
    const int sy = y1 >= y0 ? 1 : -1;
    int x = x0;
    int y = y0;
    int error = 0;
    if (dx > dy) {
        for (int i = 0; i < dx; ++i) {
            x += sx;
            error += 2 * dy;
            if (error >= dx) {
                y += sy;
                error -= 2 * dx;
            }
            m_vertices.push_back({x, y, z0});
        }
    } else {
        for (int i = 0; i < dy; ++i) {
            y += sy;
            error += 2 * dx;
            if (error >= dy) {
                x += sx;
                error -= 2 * dy;
            }
            m_vertices.push_back({x, y, z0});
        }
    }

    // A sloped segment: depths follow the distance from the segment's first vertex.
    if (z1 == z0 || m_vertices.size() - first < 2) return;
    C3DMesher::CIntegerVertex& last = m_vertices.back();
    last.z = z1;
    const C3DMesher::CIntegerVertex start = m_vertices[first];
    const double length = std::hypot(last.x - start.x, last.y - start.y);
    if (length == 0.0) return;
    for (std::size_t i = first + 1; i + 1 < m_vertices.size(); ++i) {
        C3DMesher::CIntegerVertex& v = m_vertices[i];
        const double d = std::hypot(v.x - start.x, v.y - start.y);
        v.z = static_cast<int>(z0 + (z1 - z0) * d / length);
    }
}

}  // namespace

void C3DMesher::WalkRun(std::span<const CToolPathPoint> run, std::vector<CIntegerVertex>& out) const
{
    if (run.size() < 2) return;
    CSegmentRasteriser rasteriser((m_nx - 2) / m_width, NO_MATERIAL / m_thickness, out);
    // The circle step: a full turn in 360 steps, with the turn in single precision.
    constexpr double fullTurn = static_cast<double>(6.2831855f);

    CToolPathPoint previous = run[0];
    for (std::size_t i = 1; i < run.size(); ++i) {
        const int flags = previous.GetFlags();
        if ((flags & (CToolPathPoint::CIRCLE_CW | CToolPathPoint::CIRCLE_CCW)) != 0) {
            const CToolPathPoint& centre = run[i];
            assert((centre.GetFlags() & CToolPathPoint::CENTRE) != 0);
            const double a0 = std::atan2(previous.y - centre.y, previous.x - centre.x);
            const double radius = centre.GetDistanceXY(previous);
            const double direction = (flags & CToolPathPoint::CIRCLE_CW) != 0 ? -1.0 : 1.0;
            CDPoint3D from = previous;
            for (int j = 1; j <= 360; ++j) {
                const double a = a0 + direction * j * fullTurn / 360.0;
                const CDPoint3D to(centre.x + radius * std::cos(a), centre.y + radius * std::sin(a),
                                   previous.GetZ());
                rasteriser.Rasterise(from, to);
                from = to;
            }
            previous.SetFlags(centre.GetFlags() & ~CToolPathPoint::CENTRE);
        } else {
            rasteriser.Rasterise(previous, run[i]);
            previous = run[i];
        }
    }
}
