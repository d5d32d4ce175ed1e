#include "toolpath/zigzagger.h"

#include "geometry/axisalignedrect.h"
#include "geometry/polygonwithholes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <iostream>
#include <numbers>

namespace {

// A linked run follows the edge between lines only this far across the lines (in spacings).
constexpr double kLinkExcursion = 1.1;
// Consecutive points of a run closer than this are one point.
constexpr double kSamePointSquared = 2.5e-9;
// A pass cut back or split around an edge on its line is dropped when shorter than this.
constexpr double kMinPass = 0.0001;
// Bounds of the region are widened by this before the lines are placed.
constexpr double kBoundsMargin = 0.00001;
// Smaller angles (radians) leave the region unturned.
constexpr double kNoAngle = 0.00001;
// Scan decisions compare coordinates in millionths of the unit, as integers.
constexpr double kScale = 1e6;
// Scaled coordinates are kept inside this range so that no conversion overflows.
constexpr double kScaledLimit = 4e18;
// Passes over a line's edges that lie on it end once nothing changes, and after at most this
// many.
constexpr int kMaxEdgePasses = 100;
// Points a linked run takes per piece of a line: its two ends, and about one more for the way
// along the edge to the next piece.
constexpr std::size_t kLinkedRunRoom = 3;

using Scaled = std::int64_t;

Scaled ScaleOf(double value)
{
    return static_cast<Scaled>(std::clamp(value * kScale, -kScaledLimit, kScaledLimit));
}

CDPoint2D Turn(const CDPoint2D& p, double c, double s)
{
    return CDPoint2D(p.x * c - p.y * s, p.x * s + p.y * c);
}

// The frame of the set at right angles: its own inverse.
CDPoint2D Mirror(const CDPoint2D& p)
{
    return CDPoint2D(-p.y, -p.x);
}

void AddPoint(CDPoint2DArray& run, const CDPoint2D& point)
{
    if (run.empty() || run.back().GetDistanceSquared(point) > kSamePointSquared)
        run.push_back(point);
}

}  // namespace

// The scan conversion of one set of rings (outline first) into the pieces of horizontal lines
// inside them, lines from the top down. Every decision of whether a vertex lies on, above or
// below a line compares scaled integers; only crossing points are computed in doubles.
class CZigZagger::CScanConversion
{
  public:
    // A cancel may leave the edges unmade: Lines then makes no line.
    CScanConversion(const std::vector<CDPoint2DArray>& rings, double spacing, CCancelToken cancel)
        : m_rings(rings),
          m_spacing(spacing)
    {
        MakeEdges(cancel);
    }

    // The lines from the first position down to the bottom of the region. topAcross is a line
    // position; the first line is the highest one on its grid not above the region's top.
    [[nodiscard]] std::vector<std::vector<CLineSegment>> Lines(double topAcross,
                                                               CCancelToken cancel);
    [[nodiscard]] double GetMinY() const { return m_minY; }
    [[nodiscard]] double GetMaxY() const { return m_maxY; }

  private:
    struct CEdge
    {
        CDPoint2D a;
        CDPoint2D b;
        Scaled ax = 0;
        Scaled ay = 0;
        Scaled bx = 0;
        Scaled by = 0;
        std::size_t prev = 0;
        std::size_t next = 0;
        std::size_t contour = 0;
        std::size_t index = 0;
        bool parallel = false;
    };
    // A piece of a contour lying on the line, from its first end along the line to its last.
    struct CContourRun
    {
        CSegmentEnd start;
        CSegmentEnd end;
        Scaled startX = 0;
        Scaled endX = 0;
    };
    struct CLine
    {
        std::vector<CSegmentEnd> crossings;
        std::vector<CContourRun> runs;
    };

    void MakeEdges(CCancelToken cancel);
    // Brings the edges that reach up to the line into the active list and drops those wholly
    // above it; false when every edge lies above the line.
    bool UpdateActive(Scaled s);
    void ScanLine(double across, CLine& line);
    void AddVertexOnLine(const CEdge& edge, Scaled s, CLine& line);
    void AddContourRun(const CEdge& edge, CLine& line);
    [[nodiscard]] std::vector<CLineSegment> PairCrossings(CLine& line) const;
    void Ignore(std::size_t edge);

    const std::vector<CDPoint2DArray>& m_rings;
    double m_spacing;
    double m_minY = 0.0;
    double m_maxY = 0.0;
    std::vector<CEdge> m_edges;
    // The edges by their lower end, highest first (then by their start's x): a line drops the
    // edges wholly above it from the front, and walks the rest in this order.
    std::vector<std::size_t> m_order;
    std::size_t m_head = 0;
    // The edges by their upper end, highest first: the walk needs only the edges that reach the
    // line (the others lie wholly below it), so they join the walk as the lines come down.
    std::vector<std::size_t> m_byTop;
    std::size_t m_nextTop = 0;
    // Positions in m_order of the edges that reach the line, ascending.
    std::vector<std::size_t> m_active;
    std::vector<std::size_t> m_rank;
    // Edges already accounted for on the current line.
    std::vector<bool> m_ignored;
    std::vector<std::size_t> m_ignoredList;
};

void CZigZagger::CScanConversion::MakeEdges(CCancelToken cancel)
{
    // The height of the outline only: holes lie inside it.
    CDPoint2D upperLeft;
    CDPoint2D lowerRight;
    CDAxisAlignedRect(m_rings.front()).GetCorners(upperLeft, lowerRight);
    m_minY = lowerRight.y;
    m_maxY = upperLeft.y;
    m_minY -= kBoundsMargin;
    m_maxY += kBoundsMargin;
    for (std::size_t c = 0; c < m_rings.size(); ++c) {
        if (cancel.IsCancelled()) return;
        const CDPoint2DArray& ring = m_rings[c];
        const std::size_t base = m_edges.size();
        const std::size_t n = ring.size();
        for (std::size_t i = 0; i < n; ++i) {
            CEdge& edge = m_edges.emplace_back();
            edge.a = ring[i];
            edge.b = ring[(i + 1) % n];
            edge.ax = ScaleOf(edge.a.x);
            edge.ay = ScaleOf(edge.a.y);
            edge.bx = ScaleOf(edge.b.x);
            edge.by = ScaleOf(edge.b.y);
            edge.prev = base + (i + n - 1) % n;
            edge.next = base + (i + 1) % n;
            edge.contour = c;
            edge.index = i;
            edge.parallel = edge.ay == edge.by;
        }
    }
    if (cancel.IsCancelled()) return;
    m_order.resize(m_edges.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_order[i] = i;
    std::stable_sort(m_order.begin(), m_order.end(), [this](std::size_t i, std::size_t j) {
        const CEdge& a = m_edges[i];
        const CEdge& b = m_edges[j];
        const Scaled lowA = std::min(a.ay, a.by);
        const Scaled lowB = std::min(b.ay, b.by);
        if (lowA != lowB) return lowA > lowB;
        return a.ax < b.ax;
    });
    m_rank.resize(m_order.size());
    for (std::size_t i = 0; i < m_order.size(); ++i)
        m_rank[m_order[i]] = i;
    m_byTop = m_order;
    std::stable_sort(m_byTop.begin(), m_byTop.end(), [this](std::size_t i, std::size_t j) {
        return std::max(m_edges[i].ay, m_edges[i].by) > std::max(m_edges[j].ay, m_edges[j].by);
    });
    m_ignored.assign(m_edges.size(), false);
}

bool CZigZagger::CScanConversion::UpdateActive(Scaled s)
{
    const auto above = [this, s](std::size_t edge) {
        return m_edges[edge].ay > s && m_edges[edge].by > s;
    };
    while (m_head < m_order.size() && above(m_order[m_head]))
        ++m_head;
    if (m_head == m_order.size()) return false;
    const std::size_t before = m_active.size();
    for (; m_nextTop < m_byTop.size() &&
           std::max(m_edges[m_byTop[m_nextTop]].ay, m_edges[m_byTop[m_nextTop]].by) >= s;
         ++m_nextTop)
        m_active.push_back(m_rank[m_byTop[m_nextTop]]);
    if (m_active.size() != before) std::sort(m_active.begin(), m_active.end());
    std::erase_if(m_active, [&](std::size_t rank) { return above(m_order[rank]); });
    return true;
}

std::vector<std::vector<CZigZagger::CLineSegment>>
CZigZagger::CScanConversion::Lines(double topAcross, CCancelToken cancel)
{
    std::vector<std::vector<CLineSegment>> lines;
    // The highest grid position not above the top. Stepping from far away one spacing at a time
    // could take for ever (or never move, once the spacing is below the position's precision),
    // so the steps are counted first and then corrected by at most a few.
    double top = topAcross + std::floor((m_maxY - topAcross) / m_spacing) * m_spacing;
    for (int i = 0; i < 4 && top > m_maxY; ++i)
        top -= m_spacing;
    for (int i = 0; i < 4 && top + m_spacing <= m_maxY; ++i)
        top += m_spacing;
    for (std::size_t k = 0;; ++k) {
        const double across = top - static_cast<double>(k) * m_spacing;
        if (across < m_minY || cancel.IsCancelled()) break;
        if (!UpdateActive(ScaleOf(across))) break;
        CLine line;
        ScanLine(across, line);
        lines.push_back(PairCrossings(line));
    }
    return lines;
}

void CZigZagger::CScanConversion::Ignore(std::size_t edge)
{
    if (!m_ignored[edge]) m_ignoredList.push_back(edge);
    m_ignored[edge] = true;
}

void CZigZagger::CScanConversion::ScanLine(double across, CLine& line)
{
    const Scaled s = ScaleOf(across);
    for (std::size_t rank : m_active) {
        const std::size_t index = m_order[rank];
        if (m_ignored[index]) continue;
        const CEdge& edge = m_edges[index];
        if (edge.ay < s && edge.by < s) continue;
        if (edge.ay == s || edge.by == s) {
            if (edge.parallel)
                AddContourRun(edge, line);
            else
                AddVertexOnLine(edge, s, line);
            continue;
        }
        // The edge passes through the line between its ends.
        const double t = std::clamp((across - edge.a.y) / (edge.b.y - edge.a.y), 0.0, 1.0);
        const CDPoint2D crossing(edge.a.x + t * (edge.b.x - edge.a.x), across);
        line.crossings.push_back({edge.contour, edge.index, crossing});
    }
    for (std::size_t edge : m_ignoredList)
        m_ignored[edge] = false;
    m_ignoredList.clear();
}

void CZigZagger::CScanConversion::AddVertexOnLine(const CEdge& edge, Scaled s, CLine& line)
{
    // Both ends of a vertex's edges are looked at once, by whichever edge comes first; the other
    // edge is then left alone on this line. Where an edge on the line meets the vertex, the
    // vertex crosses only when the edge's other end lies below, as the contour run's end.
    const auto opposite = [s](Scaled p, Scaled q) { return (p > s && q < s) || (p < s && q > s); };
    const bool atStart = edge.ay == s;
    const std::size_t neighbourIndex = atStart ? edge.prev : edge.next;
    const CEdge& neighbour = m_edges[neighbourIndex];
    // The ends of the two edges off the line.
    const Scaled own = atStart ? edge.by : edge.ay;
    const Scaled beyond = atStart ? neighbour.ay : neighbour.by;
    bool counts = false;
    if (neighbour.parallel) {
        counts = own < s;
    } else {
        Ignore(neighbourIndex);
        counts = opposite(beyond, own);
    }
    const CDPoint2D& vertex = atStart ? edge.a : edge.b;
    if (counts) line.crossings.push_back({edge.contour, edge.index, vertex});
}

void CZigZagger::CScanConversion::AddContourRun(const CEdge& edge, CLine& line)
{
    // The edges on the line next to this one belong to the same run. A contour lying wholly on
    // the line encloses nothing and makes no run.
    const std::size_t count = m_rings[edge.contour].size();
    std::size_t before = edge.prev;
    std::size_t after = edge.next;
    std::size_t steps = 0;
    for (; m_edges[before].parallel && steps < count; ++steps) {
        Ignore(before);
        before = m_edges[before].prev;
    }
    for (; m_edges[after].parallel && steps < count; ++steps) {
        Ignore(after);
        after = m_edges[after].next;
    }
    if (steps >= count) return;
    const CEdge& j = m_edges[before];
    const CEdge& k = m_edges[after];
    const CSegmentEnd jEnd{j.contour, j.index, j.b};
    const CSegmentEnd kStart{k.contour, k.index, k.a};
    if (j.bx < k.ax)
        line.runs.push_back({jEnd, kStart, j.bx, k.ax});
    else
        line.runs.push_back({kStart, jEnd, k.ax, j.bx});
}

std::vector<CZigZagger::CLineSegment> CZigZagger::CScanConversion::PairCrossings(CLine& line) const
{
    std::vector<CLineSegment> segments;
    std::vector<CSegmentEnd>& crossings = line.crossings;
    assert(crossings.size() % 2 == 0 && "closed contours cross a line an even number of times");
    std::stable_sort(crossings.begin(), crossings.end(),
                     [](const CSegmentEnd& a, const CSegmentEnd& b) { return a.pt.x < b.pt.x; });
    for (std::size_t i = 0; i + 1 < crossings.size(); i += 2)
        segments.push_back({crossings[i], crossings[i + 1], false});
    // Pieces of passes lying on an edge of the region are the boundary's to cut: they are
    // removed, cut back to the edge's ends or split around it.
    const auto tooShort = [](const CLineSegment& segment) {
        return segment.start.pt.GetDistance(segment.end.pt) < kMinPass;
    };
    bool changed = !line.runs.empty();
    for (int pass = 0; changed && pass < kMaxEdgePasses; ++pass) {
        changed = false;
        for (const CContourRun& run : line.runs) {
            assert(run.startX <= run.endX && "a contour run in line order");
            for (std::size_t i = 0; i < segments.size(); ++i) {
                const Scaled ls = ScaleOf(segments[i].start.pt.x);
                const Scaled le = ScaleOf(segments[i].end.pt.x);
                assert(ls <= le && "a pass in line order");
                const auto at = [&](std::size_t index) {
                    return segments.begin() + static_cast<std::ptrdiff_t>(index);
                };
                if (run.startX <= ls && le <= run.endX) {
                    segments.erase(at(i--));
                    changed = true;
                } else if (ls < run.startX && run.endX < le) {
                    // The second piece is not looked at again against this run.
                    const CLineSegment second{run.end, segments[i].end, false};
                    segments[i].end = run.start;
                    changed = true;
                    const bool firstShort = tooShort(segments[i]);
                    const bool secondShort = tooShort(second);
                    if (!secondShort) segments.insert(at(i + 1), second);
                    if (firstShort) segments.erase(at(i));
                    if (!firstShort && !secondShort) ++i;
                    if (firstShort && secondShort) --i;
                } else if (run.startX <= ls && ls < run.endX) {
                    segments[i].start = run.end;
                    changed = true;
                    if (tooShort(segments[i])) segments.erase(at(i--));
                } else if (ls < run.startX && run.startX < le && le <= run.endX) {
                    segments[i].end = run.start;
                    changed = true;
                    if (tooShort(segments[i])) segments.erase(at(i--));
                }
            }
        }
    }
    return segments;
}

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
    if (spacing < MIN_SPACING) {
#ifndef NDEBUG
        std::cerr << __FILE__ << "(" << __LINE__
                  << "):  Creating zigzag toolpath with very small spacing.\n";
#endif
        spacing = MIN_SPACING;
    }
    m_mode = mode;
    m_reverseBoundary = reverseBoundary;
    m_boundaryPass = boundaryPass;
    m_connect = connect;
    m_spacing = spacing;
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
    const bool turned = std::abs(m_angle) > kNoAngle;
    const double c = std::cos(-m_angle);
    const double s = std::sin(-m_angle);
    for (const CDPolygonWithHoles& piece : pieces) {
        if (cancel.IsCancelled()) return;
        // The piece in the scan frame: the outline first, then the holes.
        std::vector<CDPoint2DArray> rings;
        for (const CDPointSequence& sequence : piece.GetSequences()) {
            if (sequence.GetPoints().size() < 3) {
                if (rings.empty()) break;
                continue;
            }
            CDPoint2DArray& ring = rings.emplace_back();
            for (const CDPoint2D& p : sequence.GetPoints())
                ring.push_back(turned ? Turn(p, c, s) : p);
        }
        const std::size_t first = out.size();
        if (!rings.empty()) {
            const CDPoint2D start = turned ? Turn(m_start, c, s) : m_start;
            ScanSet(out, rings, start, ESet::AlongAngle, cancel);
            if (crosshatch && !cancel.IsCancelled())
                ScanSet(out, rings, start, ESet::AtRightAngles, cancel);
        }
        // What a cancel left is thrown away: it is neither turned back nor given its boundary.
        if (cancel.IsCancelled()) return;
        if (turned) {
            for (std::size_t i = first; i < out.size(); ++i)
                for (CDPoint2D& p : out[i].GetPoints())
                    p = Turn(p, c, -s);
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

void CZigZagger::ScanSet(std::vector<CDPointSequence>& out,
                         const std::vector<CDPoint2DArray>& rings, const CDPoint2D& start, ESet set,
                         CCancelToken cancel)
{
    const bool mirrored = set == ESet::AtRightAngles;
    m_rings.clear();
    m_lengths.clear();
    for (const CDPoint2DArray& ring : rings) {
        CDPoint2DArray& scanned = m_rings.emplace_back();
        std::vector<double>& lengths = m_lengths.emplace_back(1, 0.0);
        for (const CDPoint2D& p : ring)
            scanned.push_back(mirrored ? Mirror(p) : p);
        for (std::size_t i = 0; i < scanned.size(); ++i)
            lengths.push_back(lengths.back() +
                              scanned[i].GetDistance(scanned[(i + 1) % scanned.size()]));
    }
    CScanConversion scan(m_rings, m_spacing, cancel);
    // The first line: through the start point, or placed from the top by half the remainder of
    // the height (below the top along the angle; above it, so one spacing less, at right
    // angles, where the top is the left side turned).
    double across = mirrored ? Mirror(start).y : start.y;
    if (!m_useStart) {
        const double remainder = std::fmod(std::abs(scan.GetMaxY() - scan.GetMinY()), m_spacing);
        across = mirrored ? scan.GetMaxY() + remainder / 2 : scan.GetMaxY() - remainder / 2;
    }
    m_lines = scan.Lines(across, cancel);
    const std::size_t first = out.size();
    MakeRuns(out, set, cancel);
    if (mirrored) {
        for (std::size_t i = first; i < out.size(); ++i)
            for (CDPoint2D& p : out[i].GetPoints())
                p = Mirror(p);
    }
}

void CZigZagger::MakeRuns(std::vector<CDPointSequence>& out, ESet set, CCancelToken cancel)
{
    const auto emit = [&out](const CDPoint2DArray& points) {
        CDPointSequence& run = out.emplace_back();
        run.GetPoints() = points;
        run.SetClosedFilled(false, false);
    };
    if (m_mode == MODE_ALTERNATE && m_connect) {
        // A linked run may take in every piece left: room for that is reserved before it starts,
        // so that a long run never copies itself as it grows. Such a copy touches fresh memory
        // all at once, one step that no cancel can break into and that costs more than linking.
        std::size_t left = 0;
        for (const std::vector<CLineSegment>& line : m_lines)
            left += line.size();
        CDPoint2DArray run;
        for (std::size_t k = 0; k < m_lines.size(); ++k) {
            for (std::size_t i = 0; i < m_lines[k].size(); ++i) {
                if (cancel.IsCancelled()) return;
                if (m_lines[k][i].used) continue;
                if (run.capacity() == 0) run.reserve(kLinkedRunRoom * left);
                run.clear();
                left -= LinkRun(run, k, i, cancel);
                if (cancel.IsCancelled()) return;
                // A run that fills most of its room moves out whole, for the same reason; a short
                // one is copied and the room kept for the next, so that little room is left
                // unused.
                CDPointSequence& sequence = out.emplace_back();
                sequence.SetClosedFilled(false, false);
                if (2 * run.size() >= run.capacity()) {
                    sequence.GetPoints() = std::move(run);
                    run = CDPoint2DArray();
                } else {
                    sequence.GetPoints() = run;
                }
            }
        }
        return;
    }
    for (std::size_t k = 0; k < m_lines.size(); ++k) {
        if (cancel.IsCancelled()) return;
        bool reversed = m_mode == MODE_REVERSED || (m_mode == MODE_ALTERNATE && k % 2 == 1);
        // The set at right angles runs each pass the other way.
        if (set == ESet::AtRightAngles) reversed = !reversed;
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

std::size_t CZigZagger::LinkRun(CDPoint2DArray& run, std::size_t line, std::size_t index,
                                CCancelToken cancel)
{
    bool forward = true;
    std::size_t linked = 0;
    while (!cancel.IsCancelled()) {
        CLineSegment& segment = m_lines[line][index];
        AddPoint(run, forward ? segment.start.pt : segment.end.pt);
        AddPoint(run, forward ? segment.end.pt : segment.start.pt);
        segment.used = true;
        ++linked;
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
        if (!found) return linked;
        const CLineSegment& next = m_lines[bestLine][bestIndex];
        AddPath(run, exit, bestForward ? next.start : next.end, bestPath.forward);
        line = bestLine;
        index = bestIndex;
        forward = bestForward;
    }
    return linked;
}
