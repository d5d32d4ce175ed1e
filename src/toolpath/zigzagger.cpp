#include "toolpath/zigzagger.h"

#include "geometry/polygonwithholes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

// A linked run follows the edge between lines only this far across the lines (in spacings).
constexpr double kLinkExcursion = 1.1;
// Consecutive points of a run closer than this are one point.
constexpr double kSamePointSquared = 2.5e-9;
// A piece of a line shorter than this is no pass.
constexpr double kMinPass = 0.0001;
// Bounds of the region are widened by this before the lines are placed.
constexpr double kBoundsMargin = 0.00001;
constexpr double kNoAngle = 1e-12;
// How far below a line the region is probed to tell a pass from an edge lying on the line.
constexpr double kEdgeProbe = 1e-7;

CDPoint2D Turn(const CDPoint2D& p, double c, double s)
{
    return CDPoint2D(p.x * c - p.y * s, p.x * s + p.y * c);
}

void AddPoint(CDPoint2DArray& run, const CDPoint2D& point)
{
    if (run.empty() || run.back().GetDistanceSquared(point) > kSamePointSquared)
        run.push_back(point);
}

}  // namespace

CZigZagger::CZigZagger(int mode, bool reverseBoundary, bool boundaryPass, bool connect,
                       double spacing, double offset, bool offsetInward)
{
    SetParameters(mode, reverseBoundary, boundaryPass, connect, spacing, offset, offsetInward);
}

void CZigZagger::SetParameters(int mode, bool reverseBoundary, bool boundaryPass, bool connect,
                               double spacing, double offset, bool offsetInward)
{
    assert(spacing > 0 && "lines one spacing apart");
    assert(offset >= 0 && "an offset to one side");
    m_mode = mode;
    m_reverseBoundary = reverseBoundary;
    m_boundaryPass = boundaryPass;
    m_connect = connect;
    m_spacing = std::max(spacing, MIN_SPACING);
    m_offset = std::max(offset, 0.0);
    m_offsetInward = offsetInward;
}

void CZigZagger::Generate(std::vector<CDPointSequence>& out, const CDPolygonWithHoles& region,
                          double tolerance, CCancelToken cancel)
{
    Fill(out, region, tolerance, false, cancel);
}

void CZigZagger::GenerateCrosshatch(std::vector<CDPointSequence>& out,
                                    const CDPolygonWithHoles& region, double tolerance,
                                    CCancelToken cancel)
{
    Fill(out, region, tolerance, true, cancel);
}

void CZigZagger::Fill(std::vector<CDPointSequence>& out, const CDPolygonWithHoles& region,
                      double tolerance, bool crosshatch, CCancelToken cancel)
{
    out.clear();
    CPolygonObjectsArray pieces;
    if (!region.Offset(pieces, m_offset, m_offsetInward, tolerance, false, cancel)) return;
    for (const CDPolygonWithHoles& piece : pieces) {
        if (cancel.IsCancelled()) return;
        for (int set = 0; set < (crosshatch ? 2 : 1); ++set) {
            const double angle = m_angle + set * std::numbers::pi / 2;
            const double c = std::cos(-angle);
            const double s = std::sin(-angle);
            m_rings.clear();
            m_lengths.clear();
            for (const CDPointSequence& sequence : piece.GetSequences()) {
                if (sequence.GetPoints().size() < 3) continue;
                CDPoint2DArray& ring = m_rings.emplace_back();
                std::vector<double>& lengths = m_lengths.emplace_back(1, 0.0);
                for (const CDPoint2D& p : sequence.GetPoints())
                    ring.push_back(Turn(p, c, s));
                for (std::size_t i = 0; i < ring.size(); ++i)
                    lengths.push_back(lengths.back() +
                                      ring[i].GetDistance(ring[(i + 1) % ring.size()]));
            }
            if (m_rings.empty()) continue;
            const std::size_t first = out.size();
            Scan(out, Turn(m_start, c, s).y, cancel);
            if (std::abs(angle) > kNoAngle) {
                for (std::size_t i = first; i < out.size(); ++i)
                    for (CDPoint2D& p : out[i].GetPoints())
                        p = Turn(p, c, -s);
            }
        }
        if (m_boundaryPass) {
            for (const CDPointSequence& sequence : piece.GetSequences()) {
                CDPointSequence& contour = out.emplace_back(sequence);
                contour.SetClosedFilled(true, false);
                if (m_reverseBoundary) contour.GetPoints().Reverse();
            }
        }
    }
}

void CZigZagger::ScanLines(double startAcross)
{
    m_lines.clear();
    double minY = m_rings[0][0].y;
    double maxY = minY;
    for (const CDPoint2D& p : m_rings[0]) {
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    minY -= kBoundsMargin;
    maxY += kBoundsMargin;
    // The lines are placed from the top down: through the start point when there is one, else
    // centred in the region's height.
    double top = maxY - std::fmod(maxY - minY, m_spacing) / 2;
    if (m_useStart) top = startAcross + std::floor((maxY - startAcross) / m_spacing) * m_spacing;
    if (top < minY) return;
    const std::size_t count = static_cast<std::size_t>(std::floor((top - minY) / m_spacing)) + 1;
    const auto across = [&](std::size_t k) { return top - static_cast<double>(k) * m_spacing; };

    // Each edge is tested only against the lines its height spans.
    struct CCrossing
    {
        double x;
        CSegmentEnd end;
    };
    std::vector<std::vector<CCrossing>> crossings(count);
    for (std::size_t c = 0; c < m_rings.size(); ++c) {
        const CDPoint2DArray& ring = m_rings[c];
        for (std::size_t e = 0; e < ring.size(); ++e) {
            const CDPoint2D& a = ring[e];
            const CDPoint2D& b = ring[(e + 1) % ring.size()];
            const double low = std::min(a.y, b.y);
            const double high = std::max(a.y, b.y);
            if (low == high) continue;
            const double kFirst = std::max(0.0, std::floor((top - high) / m_spacing));
            const double kLast =
                std::min(static_cast<double>(count - 1), std::ceil((top - low) / m_spacing));
            for (auto k = static_cast<std::size_t>(kFirst); static_cast<double>(k) <= kLast; ++k) {
                const double y = across(k);
                if (y < low || y >= high) continue;
                const double x = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
                crossings[k].push_back({x, {c, e, CDPoint2D(x, y)}});
            }
        }
    }
    m_lines.resize(count);
    for (std::size_t k = 0; k < count; ++k) {
        std::vector<CCrossing>& line = crossings[k];
        assert(line.size() % 2 == 0 && "closed contours cross a line an even number of times");
        std::sort(line.begin(), line.end(),
                  [](const CCrossing& a, const CCrossing& b) { return a.x < b.x; });
        for (std::size_t i = 0; i + 1 < line.size(); i += 2) {
            if (line[i + 1].x - line[i].x < kMinPass) continue;
            // Half-open edges pair the crossings as the line just above it sees the region; a
            // pass with no region just below lies on an edge, which is the boundary's to cut.
            if (!Inside((line[i].x + line[i + 1].x) / 2, across(k) - kEdgeProbe)) continue;
            m_lines[k].push_back({line[i].end, line[i + 1].end, false});
        }
    }
}

bool CZigZagger::Inside(double x, double y) const
{
    bool inside = false;
    for (const CDPoint2DArray& ring : m_rings) {
        for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
            const CDPoint2D& a = ring[i];
            const CDPoint2D& b = ring[j];
            if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
                inside = !inside;
        }
    }
    return inside;
}

void CZigZagger::Scan(std::vector<CDPointSequence>& out, double across, CCancelToken cancel)
{
    ScanLines(across);
    const auto emit = [&out](const CDPoint2DArray& points) {
        CDPointSequence& run = out.emplace_back();
        run.GetPoints() = points;
        run.SetClosedFilled(false, false);
    };
    if (m_mode == MODE_ALTERNATE && m_connect) {
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            for (std::size_t i = 0; i < m_lines[k].size(); ++i) {
                if (cancel.IsCancelled()) return;
                if (m_lines[k][i].used) continue;
                CDPoint2DArray run;
                LinkRun(run, k, i, cancel);
                emit(run);
            }
        }
        return;
    }
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        if (cancel.IsCancelled()) return;
        const bool reversed = m_mode == MODE_REVERSED || (m_mode == MODE_ALTERNATE && k % 2 == 1);
        std::vector<CLineSegment> line = m_lines[k];
        if (reversed) std::reverse(line.begin(), line.end());
        for (const CLineSegment& segment : line) {
            CDPoint2DArray run;
            run.push_back(reversed ? segment.end.pt : segment.start.pt);
            run.push_back(reversed ? segment.start.pt : segment.end.pt);
            emit(run);
        }
    }
}

CZigZagger::CPath CZigZagger::MeasurePath(const CSegmentEnd& from, const CSegmentEnd& to) const
{
    if (from.edge == to.edge) return {from.pt.GetDistance(to.pt), true};
    const std::vector<double>& lengths = m_lengths[from.contour];
    const CDPoint2DArray& ring = m_rings[from.contour];
    const double perimeter = lengths.back();
    const double a = lengths[from.edge] + from.pt.GetDistance(ring[from.edge]);
    const double b = lengths[to.edge] + to.pt.GetDistance(ring[to.edge]);
    const double ahead = b >= a ? b - a : perimeter - (a - b);
    const double behind = perimeter - ahead;
    return ahead <= behind ? CPath{ahead, true} : CPath{behind, false};
}

bool CZigZagger::PathWithin(const CSegmentEnd& from, const CSegmentEnd& to, bool forward,
                            double limit) const
{
    const double exit = from.pt.y;
    double low = (from.pt.y + to.pt.y) / 2;
    double high = low;
    const auto within = [&] {
        return std::max(std::abs(exit - high), std::abs(exit - low)) <= limit;
    };
    if (from.edge == to.edge) return within();
    const CDPoint2DArray& ring = m_rings[from.contour];
    const std::size_t n = ring.size();
    std::size_t i = forward ? (from.edge + 1) % n : from.edge;
    const std::size_t last = forward ? to.edge : (to.edge + 1) % n;
    for (std::size_t steps = 0; steps < n; ++steps) {
        low = std::min(low, ring[i].y);
        high = std::max(high, ring[i].y);
        if (!within()) return false;
        if (i == last) break;
        i = forward ? (i + 1) % n : (i + n - 1) % n;
    }
    return within();
}

void CZigZagger::AddPath(CDPoint2DArray& run, const CSegmentEnd& from, const CSegmentEnd& to,
                         bool forward) const
{
    AddPoint(run, from.pt);
    if (from.edge != to.edge) {
        const CDPoint2DArray& ring = m_rings[from.contour];
        const std::size_t n = ring.size();
        std::size_t i = forward ? (from.edge + 1) % n : from.edge;
        const std::size_t last = forward ? to.edge : (to.edge + 1) % n;
        for (std::size_t steps = 0; steps < n; ++steps) {
            AddPoint(run, ring[i]);
            if (i == last) break;
            i = forward ? (i + 1) % n : (i + n - 1) % n;
        }
    }
    AddPoint(run, to.pt);
}

void CZigZagger::LinkRun(CDPoint2DArray& run, std::size_t line, std::size_t index,
                         CCancelToken cancel)
{
    bool forward = true;
    while (!cancel.IsCancelled()) {
        CLineSegment& segment = m_lines[line][index];
        AddPoint(run, forward ? segment.start.pt : segment.end.pt);
        AddPoint(run, forward ? segment.end.pt : segment.start.pt);
        segment.used = true;
        const CSegmentEnd exit = forward ? segment.end : segment.start;

        bool found = false;
        std::size_t bestLine = 0;
        std::size_t bestIndex = 0;
        bool bestForward = true;
        CPath bestPath;
        for (int delta = -1; delta <= 1; ++delta) {
            if ((delta < 0 && line == 0) || (delta > 0 && line + 1 >= m_lines.size())) continue;
            const std::size_t candidateLine =
                delta < 0 ? line - 1 : line + static_cast<std::size_t>(delta);
            const bool direction = delta == 0 ? forward : !forward;
            // The nearest end on the exit's contour; a used one closes this line.
            bool any = false;
            std::size_t nearest = 0;
            CPath path;
            const std::vector<CLineSegment>& segments = m_lines[candidateLine];
            for (std::size_t j = 0; j < segments.size(); ++j) {
                if (delta == 0 && j == index) continue;
                const CSegmentEnd& entry = direction ? segments[j].start : segments[j].end;
                if (entry.contour != exit.contour) continue;
                const CPath measured = MeasurePath(exit, entry);
                if (!any || measured.length < path.length) {
                    any = true;
                    nearest = j;
                    path = measured;
                }
            }
            if (!any || segments[nearest].used) continue;
            const CSegmentEnd& entry = direction ? segments[nearest].start : segments[nearest].end;
            if (!PathWithin(exit, entry, path.forward, kLinkExcursion * m_spacing)) continue;
            if (!found || path.length < bestPath.length) {
                found = true;
                bestLine = candidateLine;
                bestIndex = nearest;
                bestForward = direction;
                bestPath = path;
            }
        }
        if (!found) return;
        const CLineSegment& next = m_lines[bestLine][bestIndex];
        AddPath(run, exit, bestForward ? next.start : next.end, bestPath.forward);
        line = bestLine;
        index = bestIndex;
        forward = bestForward;
    }
}
