// Holding tabs: where along each profile contour the tool stays raised over a bridge of
// material, and how each pass climbs over it (straight up and down, or along ramps).
#include "core/utilities.h"
#include "cuts/parts/basepart.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/passeditor.h"
#include "toolpath/segmentindex.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

constexpr unsigned kTabsMismatch = 1091;
constexpr unsigned kTabsShortened = 1092;
constexpr unsigned kTabsLeftOut = 1093;

using P = CToolPathPoint;

// Plain part-unit lengths of the tab arithmetic: the room kept free at the contour's ends, the
// shortest contour that takes tabs, and the distances at which vertices count as found.
constexpr double kTabSpare = 0.01;
constexpr double kMinTabbedLength = 0.001;
constexpr double kMinRampClimb = 0.01;
constexpr double kWrapTolerance = 0.0001;
constexpr double kVertexTolerance = 0.0005;
constexpr double kMinRampStretch = 0.00001;
constexpr int kMinTabRampAngle = 5;
constexpr int kMaxTabRampAngle = 45;
// A tab this close to an outline's vertex stands at the vertex: it takes the bisector of both
// edges as its normal (an outward path rounds the corner with an arc, and the tab belongs at the
// arc's middle rather than at either end).
constexpr double kAtVertex = 1e-7;

// The unit normal left of the walk from a to b; (0, 0) when they coincide.
CDPoint2D LeftNormal(const CDPoint2D& a, const CDPoint2D& b)
{
    CDPoint2D normal(a.y - b.y, b.x - a.x);
    normal.Normalize();
    return normal;
}

// The edges of an outline contour as the tab editor walks it: from each point to the next, and
// from the last back to the first when the contour is closed.
class COutlineEdges
{
  public:
    COutlineEdges(const CDPoint2DArray& points, bool closed)
        : m_points(points),
          m_count(points.size() < 2 ? 0 : (closed ? points.size() : points.size() - 1)),
          m_closed(closed)
    {}

    [[nodiscard]] std::size_t Count() const { return m_count; }
    [[nodiscard]] const CDPoint2D& Start(std::size_t edge) const { return m_points[edge]; }
    [[nodiscard]] const CDPoint2D& End(std::size_t edge) const
    {
        return m_points[(edge + 1) % m_points.size()];
    }
    [[nodiscard]] double Length(std::size_t edge) const
    {
        return Start(edge).GetDistance(End(edge));
    }
    // The normal of the first edge with a length, walking from `edge` one way (a closed contour
    // wraps round); (0, 0) past an open contour's end.
    [[nodiscard]] CDPoint2D NormalFrom(std::size_t edge, bool backward) const
    {
        for (std::size_t step = 0; step < m_count; ++step) {
            const CDPoint2D normal = LeftNormal(Start(edge), End(edge));
            if (normal.x != 0.0 || normal.y != 0.0) return normal;
            if (!m_closed && (backward ? edge == 0 : edge + 1 == m_count)) break;
            edge = backward ? (edge + m_count - 1) % m_count : (edge + 1) % m_count;
        }
        return {};
    }
    // The bisector of the normals of the edges before and after a vertex (points[vertex]; a
    // closed contour's last edge ends at vertex Count()); an open contour's end has one edge.
    [[nodiscard]] CDPoint2D VertexNormal(std::size_t vertex) const
    {
        CDPoint2D normal;
        if (m_closed || vertex < m_count) normal += NormalFrom(vertex % m_count, false);
        if (m_closed || vertex > 0) normal += NormalFrom((vertex + m_count - 1) % m_count, true);
        normal.Normalize();
        return normal;
    }

  private:
    const CDPoint2DArray& m_points;
    std::size_t m_count;
    bool m_closed;
};

// The length walked along a contour's edges up to each vertex: 0 at the first, the contour's
// length after the last edge.
std::vector<double> WalkedLengths(const COutlineEdges& edges)
{
    std::vector<double> walked(edges.Count() + 1, 0.0);
    for (std::size_t k = 0; k < edges.Count(); ++k)
        walked[k + 1] = walked[k] + edges.Length(k);
    return walked;
}

// The point at share (hundredths of the length) of the contour whose edges and walked lengths
// are given, and the contour's normal there. A contour's lengths are walked once for all its
// tabs: an outline of many thousand vertices holds a few tabs.
void PointAtShare(const CDPointSequence& contour, const COutlineEdges& edges,
                  const std::vector<double>& walked, double share, CDPoint2D& point,
                  CDPoint2D& normal)
{
    const double length = walked.back();
    if (edges.Count() == 0 || length <= 0.0) {
        if (!contour.GetPoints().empty()) point = contour.GetPoints().front();
        return;
    }
    const double distance = std::clamp(share, 0.0, 100.0) * length / 100;
    // The first edge that reaches the distance, or the last edge.
    const auto reaching = std::lower_bound(walked.begin() + 1, walked.end(), distance);
    const std::size_t k = reaching == walked.end()
                              ? edges.Count() - 1
                              : static_cast<std::size_t>(reaching - walked.begin()) - 1;
    const double edge = edges.Length(k);
    const double into = std::clamp(distance - walked[k], 0.0, edge);
    const CDPoint2D& a = edges.Start(k);
    const CDPoint2D& b = edges.End(k);
    point = edge > 0.0 ? a + (b - a) * (into / edge) : a;
    if (into < kAtVertex)
        normal = edges.VertexNormal(k);
    else if (edge - into < kAtVertex)
        normal = edges.VertexNormal(k + 1);
    else
        normal = LeftNormal(a, b);
}

// The point of a run nearest to p: how far it lies from p and its distance along the run.
struct CRunFoot
{
    double distance = std::numeric_limits<double>::max();
    double along = 0.0;
};

CDPoint2D PlanPoint(const CToolPathPoint& point)
{
    return {point.x, point.y};
}

// The length of segment k of a run, worked out as FootOnSegment works it out.
double SegmentLength(const CToolPathPointsArray& run, std::size_t k)
{
    const CDPoint2D ab = PlanPoint(run[k + 1]) - PlanPoint(run[k]);
    return std::sqrt(ab.DotProduct(ab));
}

// The foot of p on segment k of a run, `walked` being the run's length before the segment.
CRunFoot FootOnSegment(const CToolPathPointsArray& run, std::size_t k, const CDPoint2D& p,
                       double walked)
{
    const CDPoint2D a = PlanPoint(run[k]);
    const CDPoint2D ab = PlanPoint(run[k + 1]) - a;
    const double lengthSquared = ab.DotProduct(ab);
    const double t =
        lengthSquared > 0.0 ? std::clamp((p - a).DotProduct(ab) / lengthSquared, 0.0, 1.0) : 0.0;
    return {p.GetDistance(a + ab * t), walked + t * std::sqrt(lengthSquared)};
}

// The first of the nearest points of the run's segments to p.
CRunFoot NearestOnRun(const CToolPathPointsArray& run, const CDPoint2D& p)
{
    CRunFoot best;
    double walked = 0.0;
    for (std::size_t k = 0; k + 1 < run.size(); ++k) {
        const CRunFoot foot = FootOnSegment(run, k, p, walked);
        if (foot.distance < best.distance) best = foot;
        walked += SegmentLength(run, k);
    }
    return best;
}

// The runs a tab may stand on, each with its segments in boxes (CSegmentIndex, made when first
// asked for) and the length walked to each of its points, so that the foot of a point near a
// run is found among the few segments near it rather than along the whole run: tabs by the
// thousand on runs of many thousand points are placed in time about linear in both.
class CRunsNearby
{
  public:
    explicit CRunsNearby(const CToolPathPointsArrayArray& runs)
        : m_runs(runs),
          m_indexes(runs.size()),
          m_walked(runs.size())
    {}

    // The foot of p on run i, as NearestOnRun finds it, when it lies within `radius` of p; no
    // foot (at the greatest distance) when it lies farther.
    CRunFoot NearestWithin(std::size_t i, const CDPoint2D& p, double radius)
    {
        const CToolPathPointsArray& run = m_runs[i];
        if (run.size() < 2) return {};
        if (!m_indexes[i]) MakeIndex(i);
        // The boxes are measured in the plain arithmetic of their corners: a margin keeps a
        // segment at the radius among the answers.
        const CDPoint3D point(p.x, p.y, 0.0);
        m_indexes[i]->Near(run, point, point, radius * (1 + kRadiusMargin) + kRadiusMargin, m_near);
        CRunFoot best;
        for (const std::size_t k : m_near) {
            // The index closes the run with a segment from its last point to its first.
            if (k + 1 >= run.size()) continue;
            const CRunFoot foot = FootOnSegment(run, k, p, m_walked[i][k]);
            if (foot.distance < best.distance) best = foot;
        }
        // The nearest segment is among those near when it lies within the radius; beyond, the
        // nearest of those is not the run's.
        return best.distance <= radius ? best : CRunFoot{};
    }

  private:
    static constexpr double kRadiusMargin = 1e-9;

    void MakeIndex(std::size_t i)
    {
        const CToolPathPointsArray& run = m_runs[i];
        m_indexes[i].emplace(run);
        // Walked as NearestOnRun walks, so that the lengths along agree to the last bit.
        std::vector<double>& walked = m_walked[i];
        walked.assign(run.size(), 0.0);
        for (std::size_t k = 0; k + 1 < run.size(); ++k)
            walked[k + 1] = walked[k] + SegmentLength(run, k);
    }

    const CToolPathPointsArrayArray& m_runs;
    std::vector<std::optional<CSegmentIndex>> m_indexes;
    std::vector<std::vector<double>> m_walked;
    std::vector<std::size_t> m_near;
};

// The places in a pass of a flat tab's first and last raised points.
struct CTabIndices
{
    std::size_t start;
    std::size_t end;
};

// The ends of tabs that lie past the start of a tab after them: only a first tab whose start lies
// across the start of a closed pass has one. Flat tabs are raised from the last, each inserting
// points past its own start, so these are the only ends of tabs still to be raised that such
// insertions move.
std::vector<std::size_t*> StrayTabEnds(std::vector<CTabIndices>& tabs)
{
    std::vector<std::size_t*> strays;
    std::size_t firstStartAfter = std::numeric_limits<std::size_t>::max();
    for (std::size_t t = tabs.size(); t-- > 0;) {
        for (std::size_t* end : {&tabs[t].start, &tabs[t].end})
            if (*end > firstStartAfter) strays.push_back(end);
        firstStartAfter = std::min(firstStartAfter, tabs[t].start);
    }
    return strays;
}

// The vertices of a contour at distances along it, found walking from its start: with INSERT a
// vertex is inserted at the distance unless one lies within kVertexTolerance, with SNAP the
// nearer end of the edge is taken. A closed contour's distances wrap round; an open one's stop
// at its ends. Each distance is found as a walk from the start would find it, but a distance
// not short of the last one found goes on from where that walk stopped: the edges before it
// end short of the distance by more than the tolerance, so a walk from the start passes them
// too, adding up the same lengths in the same order. Ascending distances cost one walk.
class CVertexWalk
{
  public:
    enum EFind
    {
        INSERT,
        SNAP
    };

    CVertexWalk(CPassEditor& contour, double pathLength, bool closed)
        : m_contour(contour),
          m_pathLength(pathLength),
          m_closed(closed)
    {
        assert(pathLength >= kWrapTolerance && "a contour with a length");
    }

    // The index of the vertex at `distance` along the contour.
    std::size_t Find(double distance, EFind find)
    {
        if (m_pathLength < kWrapTolerance || m_contour.Size() == 0) return 0;
        const std::size_t last = m_contour.Size() - 1;
        if (!m_closed) {
            if (distance <= 0) return 0;
            if (distance >= m_pathLength) return last;
        }
        assert(m_contour.Size() >= (m_closed ? 3U : 2U) && "too few points to place a tab on");
        while (distance > m_pathLength)
            distance -= m_pathLength;
        if (std::abs(distance) < kWrapTolerance) return 0;
        while (distance < 0)
            distance += m_pathLength;
        if (std::abs(distance - m_pathLength) < kWrapTolerance) return last;

        if (distance < m_distance) {
            m_edge = 0;
            m_before = 0.0;
        }
        m_distance = distance;
        const std::size_t count = m_contour.Size();
        const std::size_t edges = m_closed ? count : count - 1;
        for (; m_edge < edges; ++m_edge) {
            const std::size_t next = (m_edge + 1) % count;
            const double after = m_before + m_contour[m_edge].GetDistanceXY(m_contour[next]);
            if (std::abs(after - distance) < kVertexTolerance) return next;
            if (distance < after) {
                if (find == SNAP)
                    return std::abs(distance - after) >= std::abs(distance - m_before) ? m_edge
                                                                                       : next;
                m_contour.Insert(m_edge + 1, m_contour[m_edge].Interpolate(m_contour[next],
                                                                           distance - m_before));
                return m_edge + 1;
            }
            m_before = after;
        }
        return last;
    }

  private:
    CPassEditor& m_contour;
    double m_pathLength;
    bool m_closed;
    // Where the last walk stopped: the edge it stopped on, the length walked before that edge,
    // and the distance it found.
    std::size_t m_edge = 0;
    double m_before = 0.0;
    double m_distance = 0.0;
};

}  // namespace

CToolPathPlan::CTabAnchors CToolPathPlan::FindTabAnchors(const CDPolygonWithHoles& polygon,
                                                         int polygonIndex,
                                                         const CCutToolPathConfig& config)
{
    CTabAnchors anchors;
    const CToolPathTabHolders& holders = config.GetTabHolders();
    if (!config.GetUseTabs() || polygonIndex < 0 ||
        polygonIndex >= holders.GetPositionArrays().GetSize())
        return anchors;
    const CToolPathTabHolders::CAAToolPathTabPositions& positions =
        holders.GetPolygonPositions(polygonIndex);
    const std::vector<CDPointSequence>& sequences = polygon.GetSequences();
    anchors.matchOutline = positions.GetSize() == static_cast<int>(sequences.size());
    const std::size_t count =
        std::min(sequences.size(), static_cast<std::size_t>(positions.GetSize()));
    for (std::size_t c = 0; c < count; ++c) {
        if (positions[static_cast<int>(c)].empty()) continue;
        const COutlineEdges edges(sequences[c].GetPoints(), sequences[c].IsClosed());
        const std::vector<double> walked = WalkedLengths(edges);
        for (const double share : positions[static_cast<int>(c)]) {
            CTabAnchor& anchor = anchors.tabs.emplace_back();
            anchor.contour = c;
            anchor.share = share;
            PointAtShare(sequences[c], edges, walked, share, anchor.point, anchor.normal);
        }
    }
    return anchors;
}

std::vector<std::vector<double>>
CToolPather::PlaceTabCentres(const CToolPathPointsArrayArray& contours,
                             const std::vector<double>& pathLengths, const CTabAnchors& anchors,
                             const CProfileOffset& pathOffset)
{
    std::vector<std::vector<double>> centres(contours.size());
    // Offset rings come as outer rings turning one way and hole rings the other, the first ring
    // being an outer one.
    std::vector<bool> holeRing(contours.size(), false);
    if (pathOffset.distance > 0.0 && !contours.empty() && !contours.front().empty()) {
        const int outer = contours.front().GetOrientation();
        for (std::size_t i = 1; i < contours.size(); ++i)
            holeRing[i] = !contours[i].empty() && contours[i].GetOrientation() != outer;
    }
    bool lost = false;
    CRunsNearby nearby(contours);
    for (const CTabAnchor& tab : anchors.tabs) {
        if (pathOffset.distance == 0.0) {
            if (tab.contour < contours.size() && pathLengths[tab.contour] >= kMinTabbedLength)
                centres[tab.contour].push_back(tab.share * pathLengths[tab.contour] / 100);
            continue;
        }
        // The path runs on one side of the outline; the side the tab's point moved along the
        // normal lands on (nearly) is the path's side. Within `reach` of the moved points only,
        // or everywhere (std::nullopt).
        CRunFoot best;
        std::size_t bestContour = contours.size();
        const auto search = [&](std::optional<double> reach) {
            for (const double side : {1.0, -1.0}) {
                const CDPoint2D moved = tab.point + tab.normal * (side * pathOffset.distance);
                for (std::size_t i = 0; i < contours.size(); ++i) {
                    if (pathLengths[i] < kMinTabbedLength) continue;
                    if (!pathOffset.inward && holeRing[i] != (tab.contour > 0)) continue;
                    // Only a foot nearer than the best so far counts.
                    const CRunFoot foot =
                        reach ? nearby.NearestWithin(i, moved, std::min(*reach, best.distance))
                              : NearestOnRun(contours[i], moved);
                    if (foot.distance < best.distance) {
                        best = foot;
                        bestContour = i;
                    }
                }
            }
        };
        // An outward offset shrinks a hole's ring, never taking it far from the hole's tabs
        // (twice the offset allows for the ring's corners cut short of sharp ones); beyond
        // that the hole is too small for the tool and its ring is gone.
        const bool onAHoleRing = !pathOffset.inward && tab.contour > 0;
        const double holeRingReach = 2 * pathOffset.distance;
        // The moved point lands on the path, or within the offset of it; a tab that finds no
        // path so near is searched for farther: on a hole's ring as far as it may lie, elsewhere
        // everywhere.
        search(pathOffset.distance);
        if (bestContour == contours.size())
            search(onAHoleRing ? std::optional<double>(holeRingReach) : std::nullopt);
        const bool ringGone = onAHoleRing && best.distance > holeRingReach;
        if (bestContour == contours.size() || ringGone)
            lost = true;
        else
            centres[bestContour].push_back(best.along);
    }
    if (lost) m_cutMessages.AddWarning(kTabsMismatch);
    for (std::vector<double>& onContour : centres)
        std::sort(onContour.begin(), onContour.end());
    return centres;
}

bool CToolPather::PrepareTabs(CToolPathPointsArrayArray& contours, const std::vector<bool>& closed,
                              const CTabAnchors& anchors, const CProfileOffset& pathOffset,
                              const CCutToolPathConfig& config, double finishDepth,
                              double& fTabDepth, std::vector<double>& pathLengths,
                              std::vector<CTabStretches>& stretches, std::vector<CTabEnds>& ends)
{
    pathLengths.clear();
    stretches.clear();
    ends.clear();
    if (anchors.tabs.empty() && anchors.matchOutline) return false;
    const CToolPathTabHolders& holders = config.GetTabHolders();

    fTabDepth = std::clamp(m_partThickness - holders.GetHeight(), 0.0, finishDepth);
    // Tabs only where the profile goes clearly deeper than their tops.
    if (!(finishDepth - m_approachClearance > fTabDepth)) return false;
    if (!anchors.matchOutline) m_cutMessages.AddWarning(kTabsMismatch);

    const bool ramped = holders.GetType() == CToolPathTabHolders::TAB_RAMPED_TOP;
    const double halfStretch = holders.GetLength() / 2 + config.GetToolCutWidth() / 2;
    double rampLength = 0.0;
    if (ramped) {
        const int degrees =
            std::clamp(config.GetRampAngle(true), kMinTabRampAngle, kMaxTabRampAngle);
        const double climb = std::max(std::abs(finishDepth - fTabDepth), kMinRampClimb);
        rampLength = climb / std::tan(DegreesToRadians(degrees, false));
    }

    for (std::size_t i = 0; i < contours.size(); ++i) {
        RemoveClosePoints(contours[i], closed[i]);
        pathLengths.push_back(contours[i].empty() ? 0.0 : contours[i].GetLength());
    }
    const std::vector<std::vector<double>> centres =
        PlaceTabCentres(contours, pathLengths, anchors, pathOffset);

    bool any = false;
    for (std::size_t i = 0; i < contours.size(); ++i) {
        CToolPathPointsArray& contour = contours[i];
        CTabStretches& values = stretches.emplace_back();
        CTabEnds& found = ends.emplace_back();
        const double length = pathLengths[i];
        if (centres[i].empty()) continue;

        double half = halfStretch;
        double ramp = rampLength;
        if (2 * (half + ramp) + kTabSpare >= length) {
            half = (length - 2 * ramp) / 2 - kTabSpare;
            if (ramped && half < kTabSpare) {
                ramp = kTabSpare;
                half = (length - 2 * kTabSpare) / 2 - kTabSpare;
            }
            if (half < kTabSpare) {
                m_cutMessages.AddWarning(kTabsLeftOut);
                continue;
            }
            m_cutMessages.AddWarning(kTabsShortened);
        }
        // Centres ascend, so overlapping tabs are neighbours: one pass merges them. Ramped
        // tabs merge only where their tops overlap.
        for (const double centre : centres[i]) {
            const bool merges = ramped
                                    ? !values.empty() && centre - half <= values[values.size() - 2]
                                    : !values.empty() && centre - half <= values.back();
            if (ramped) {
                if (merges) {
                    values[values.size() - 2] = centre + half;
                    values.back() = centre + half + ramp;
                } else {
                    values.insert(values.end(), {centre - half - ramp, centre - half, centre + half,
                                                 centre + half + ramp});
                }
            } else if (merges) {
                values.back() = centre + half;
            } else {
                values.insert(values.end(), {centre - half, centre + half});
            }
        }
        {
            CPassEditor edited(contour);
            CVertexWalk inserting(edited, length, closed[i]);
            for (const double value : values)
                inserting.Find(value, CVertexWalk::INSERT);
            // Found once all are inserted: an insertion moves the vertices after it.
            CVertexWalk snapping(edited, length, closed[i]);
            found.reserve(values.size());
            for (const double value : values)
                found.push_back(snapping.Find(value, CVertexWalk::SNAP));
        }
        any = true;
    }
    return any;
}

void CToolPather::RaiseTabs(CToolPathPointsArray& pass, double pathLength, bool closed,
                            const CTabStretches& stretches, const CTabEnds& ends,
                            const CCutToolPathConfig& config, double fTabDepth, CCancelToken cancel)
{
    assert(ends.size() == stretches.size() && "every stretch end found");
    if (pass.empty() ||
        std::none_of(pass.begin(), pass.end(), [&](const P& p) { return p.z > fTabDepth; }))
        return;
    assert(pass.front().GetFlags() != 0 && "a pass starts with its move kind");
    assert((!closed || pass.front().GetDistanceXY(pass.back()) < 0.00001) &&
           "a closed pass ends where it starts");
    if (config.GetTabHolders().GetType() == CToolPathTabHolders::TAB_RAMPED_TOP) {
        assert(stretches.size() % 4 == 0 && "ramped tabs come in fours");
        RaiseRampedTabs(pass, pathLength, closed, stretches, ends, fTabDepth, cancel);
    } else {
        assert(stretches.size() % 2 == 0 && "flat tabs come in pairs");
        RaiseFlatTabs(pass, closed, ends, config, fTabDepth, cancel);
    }
}

void CToolPather::RaiseFlatTabs(CToolPathPointsArray& points, bool closed, const CTabEnds& ends,
                                const CCutToolPathConfig& config, double fTabDepth,
                                CCancelToken cancel)
{
    std::vector<CTabIndices> tabs;
    tabs.reserve(ends.size() / 2);
    for (std::size_t t = 0; t + 1 < ends.size(); t += 2)
        tabs.push_back({ends[t], ends[t + 1]});
    const std::vector<std::size_t*> strays = StrayTabEnds(tabs);
    // Insertions move the ends at or after them of the tabs still to be raised. A tab in order
    // along the pass inserts only past its own start, which moves none but the strays; a tab
    // across the start of a closed pass inserts near the pass's start and moves them all.
    const auto inserted = [&](std::size_t at, std::size_t count, std::size_t current,
                              bool acrossStart) {
        const auto move = [&](std::size_t& index) {
            if (index >= at) index += count;
        };
        if (!acrossStart) {
            for (std::size_t* end : strays)
                move(*end);
            return;
        }
        for (std::size_t t = 0; t < current; ++t) {
            move(tabs[t].start);
            move(tabs[t].end);
        }
    };
    CPassEditor pass(points);
    const CMillToolGeometry::PLUNGE_TYPE plungeType = config.GetEntryPlunge();
    const double rampReach = 4.0 * config.GetToolDiameter();
    CToolPathPointsArray following;
    CToolPathPointsArray entry;
    // Takes the tool from the raised copy at `end` back down to the pass after it.
    const auto descend = [&](std::size_t end, std::size_t current, bool acrossStart) {
        if (plungeType == CMillToolGeometry::PLUNGE_SIMPLE) {
            pass.SetMoveKind(end, P::PLUNGE);
            return;
        }
        // The entry moves read the path only as far as a ramp can reach.
        following.clear();
        double reach = 0.0;
        const std::size_t count = closed ? pass.Size() : pass.Size() - end - 1;
        for (std::size_t k = 0; k < count; ++k) {
            const P& point = pass[(end + 1 + k) % pass.Size()];
            if (!following.empty()) reach += following.back().GetDistanceXY(point);
            following.push_back(point);
            if (reach > rampReach) break;
        }
        GeneratePlunge(plungeType, config, pass[end].z, following, entry, false, std::nullopt,
                       cancel);
        if (entry.empty()) {
            pass.SetMoveKind(end, P::PLUNGE);
            return;
        }
        pass.Insert(end + 1, entry);
        inserted(end + 1, entry.size(), current, acrossStart);
    };
    const auto raise = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i)
            pass.RaiseTo(i, fTabDepth);
    };
    // A copy of the point at `index` that climbs to the tab's top with the feed.
    const auto climb = [&](std::size_t index) {
        P point = pass[index];
        point.SetFlags(P::FEED);
        return point;
    };

    // From the last tab to the first, so that the places found for the tabs still to be raised
    // stay where they were but for the strays.
    for (std::size_t t = tabs.size(); t-- > 0;) {
        if (cancel.IsCancelled()) return;
        std::size_t start = tabs[t].start;
        std::size_t end = tabs[t].end;
        if (start < end) {
            const int resume = pass.ResumeKind(end - 1);
            if (start >= 1) {
                pass.Insert(start + 1, climb(start));
                inserted(start + 1, 1, t, false);
                ++start;
                ++end;
            }
            const bool descends = end < pass.Size() - 1;
            if (descends) {
                pass.Insert(end, pass[end]);
                inserted(end, 1, t, false);
            }
            raise(start, end);
            if (descends) {
                pass.SetFlags(end + 1, resume);
                descend(end, t, false);
            }
        } else if (start > end) {
            assert(closed && "only a closed pass has tabs across its start");
            pass.Insert(start + 1, climb(start));
            inserted(start + 1, 1, t, true);
            raise(start + 1, pass.Size() - 1);
            pass.Insert(end, pass[end]);
            inserted(end, 1, t, true);
            raise(0, end);
            const int resume = pass.ResumeKind(end);
            pass.SetFlags(end + 1, resume);
            descend(end, t, true);
        } else {
            pass.RaiseTo(start, fTabDepth);
        }
    }
}

void CToolPather::RaiseRampedTabs(CToolPathPointsArray& points, double pathLength, bool closed,
                                  const CTabStretches& stretches, const CTabEnds& ends,
                                  double fTabDepth, CCancelToken cancel)
{
    CPassEditor pass(points);
    const double rampLength = std::abs(stretches[0] - stretches[1]);
    // z along a ramp from `from` to `to` over the points first..last (cyclically), never lower.
    const auto slope = [&](std::size_t first, std::size_t last, double zFrom, double zTo,
                           double along) {
        for (std::size_t n = first;; n = (n + 1) % pass.Size()) {
            const double zLine = zFrom + (zTo - zFrom) * along / rampLength;
            pass.RaiseTo(n, zLine);
            if (n == last) break;
            along += pass[n].GetDistanceXY(pass[(n + 1) % pass.Size()]);
        }
    };
    const auto stretchLength = [&](std::size_t first, std::size_t last) {
        double length = 0.0;
        for (std::size_t n = first; n != last; n = (n + 1) % pass.Size())
            length += pass[n].GetDistanceXY(pass[(n + 1) % pass.Size()]);
        return length;
    };
    for (std::size_t t = 0; t + 3 < stretches.size(); t += 4) {
        if (cancel.IsCancelled()) return;
        bool resumeKnown = false;
        int resume = P::FEED;
        for (std::size_t j = 0; j < 3; ++j) {
            const double a = stretches[t + j];
            const double b = stretches[t + j + 1];
            if (!closed && ((a < 0 && b <= 0) || (a >= pathLength && b > pathLength))) continue;
            const std::size_t last = pass.Size() - 1;
            const std::size_t start = ends[t + j];
            const std::size_t end = ends[t + j + 1];
            if (!resumeKnown && end < last) {
                resume = pass.ResumeKind(end);
                resumeKnown = true;
            }
            const double zFrom = j == 0 ? pass[start].z : fTabDepth;
            const double zTo = j == 2 ? pass[end].z : fTabDepth;
            if (start == end) {
                pass.RaiseTo(start, fTabDepth);
            } else if (j == 1) {
                for (std::size_t n = start;; n = (n + 1) % pass.Size()) {
                    pass.RaiseTo(n, fTabDepth);
                    pass.ClearMoveKind(n);
                    if (n == end) break;
                }
                pass.SetMoveKind(start, P::FEED);
                if (start > end) pass.SetMoveKind(0, P::FEED);
            } else {
                assert((closed || start < end) && "an open pass has no tab across its start");
                const double length = stretchLength(start, end);
                if (length <= kMinRampStretch) continue;
                // A ramp cut short at the start of an open pass begins part-way up.
                const double along =
                    (j == 0 && start < end) ? std::max(rampLength - length, 0.0) : 0.0;
                slope(start, end, zFrom, zTo, along);
                // The moves down the ramp go at the rate a descent allows.
                if (j == 2) pass.SetMoveKind(start, P::RAMP);
            }
            if (j == 2 && resumeKnown) pass.SetMoveKind(end, resume);
        }
    }
}
