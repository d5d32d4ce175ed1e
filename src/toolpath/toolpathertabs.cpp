// Holding tabs: where along each profile contour the tool stays raised over a bridge of
// material, and how each pass climbs over it (straight up and down, or along ramps).
#include "core/utilities.h"
#include "cuts/parts/basepart.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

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

// The resume kind after a tab: the last feed or ramp kind among points 0..last.
int ResumeKind(const CToolPathPointsArray& pass, std::size_t last)
{
    int kind = P::FEED;
    for (std::size_t i = 0; i <= last && i < pass.size(); ++i) {
        const int flags = pass[i].GetFlags();
        if ((flags & P::FEED) != 0) kind = P::FEED;
        if ((flags & P::RAMP) != 0) kind = P::RAMP;
    }
    return kind;
}

}  // namespace

int CToolPather::FindPointAtDistance(CToolPathPointsArray& run, double pathLength, double distance,
                                     bool snapOnly, bool closed)
{
    assert(pathLength >= kWrapTolerance && "a run with a length");
    if (pathLength < kWrapTolerance || run.empty()) return 0;
    const int last = static_cast<int>(run.size()) - 1;
    if (!closed) {
        if (distance <= 0) return 0;
        if (distance >= pathLength) return last;
    }
    assert(run.size() >= (closed ? 3U : 2U) && "too few points to place a tab on");
    while (distance > pathLength)
        distance -= pathLength;
    if (std::abs(distance) < kWrapTolerance) return 0;
    while (distance < 0)
        distance += pathLength;
    if (std::abs(distance - pathLength) < kWrapTolerance) return last;

    const std::size_t count = run.size();
    const std::size_t segments = closed ? count : count - 1;
    double before = 0.0;
    for (std::size_t k = 0; k < segments; ++k) {
        const std::size_t next = (k + 1) % count;
        const double after = before + run[k].GetDistanceXY(run[next]);
        if (std::abs(after - distance) < kVertexTolerance) return static_cast<int>(next);
        if (distance < after) {
            if (snapOnly)
                return static_cast<int>(
                    std::abs(distance - after) >= std::abs(distance - before) ? k : next);
            const P inserted = run[k].Interpolate(run[next], distance - before);
            run.insert(run.begin() + static_cast<std::ptrdiff_t>(k + 1), inserted);
            return static_cast<int>(k + 1);
        }
        before = after;
    }
    return last;
}

bool CToolPather::PrepareTabs(CToolPathPointsArrayArray& contours, const std::vector<bool>& closed,
                              int polygonIndex, const CCutToolPathConfig& config,
                              double finishDepth, double& fTabDepth,
                              std::vector<double>& pathLengths,
                              std::vector<CTabStretches>& stretches, std::vector<CTabEnds>& ends)
{
    pathLengths.clear();
    stretches.clear();
    ends.clear();
    const CToolPathTabHolders& holders = config.GetTabHolders();
    if (polygonIndex < 0 || polygonIndex >= holders.GetPositionArrays().GetSize()) return false;
    const CToolPathTabHolders::CAAToolPathTabPositions& positions =
        holders.GetPolygonPositions(polygonIndex);

    fTabDepth = std::clamp(m_partThickness - holders.GetHeight(), 0.0, finishDepth);
    // Tabs only where the profile goes clearly deeper than their tops.
    if (!(finishDepth - m_approachClearance > fTabDepth)) return false;
    if (positions.GetSize() != static_cast<int>(contours.size()))
        m_cutMessages.AddWarning(kTabsMismatch);

    const bool ramped = holders.GetType() == CToolPathTabHolders::TAB_RAMPED_TOP;
    const double halfStretch = holders.GetLength() / 2 + config.GetToolCutWidth() / 2;
    double rampLength = 0.0;
    if (ramped) {
        const int degrees =
            std::clamp(config.GetRampAngle(true), kMinTabRampAngle, kMaxTabRampAngle);
        const double climb = std::max(std::abs(finishDepth - fTabDepth), kMinRampClimb);
        rampLength = climb / std::tan(DegreesToRadians(degrees, false));
    }

    bool any = false;
    const std::size_t count =
        std::min(contours.size(), static_cast<std::size_t>(positions.GetSize()));
    for (std::size_t i = 0; i < count; ++i) {
        CToolPathPointsArray& contour = contours[i];
        RemoveClosePoints(contour, closed[i]);
        CTabStretches& values = stretches.emplace_back();
        CTabEnds& found = ends.emplace_back();
        double& length = pathLengths.emplace_back(0.0);
        if (contour.empty()) continue;
        length = contour.GetLength();
        const std::vector<double>& shares = positions[static_cast<int>(i)];
        if (length < kMinTabbedLength || shares.empty()) continue;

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
        // Positions ascend, so overlapping tabs are neighbours: one pass merges them. Ramped
        // tabs merge only where their tops overlap.
        for (const double share : shares) {
            const double centre = share * length / 100;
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
        for (const double value : values)
            FindPointAtDistance(contour, length, value, false, closed[i]);
        // Found once all are inserted: an insertion moves the vertices after it.
        found.reserve(values.size());
        for (const double value : values)
            found.push_back(static_cast<std::size_t>(
                FindPointAtDistance(contour, length, value, true, closed[i])));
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

void CToolPather::RaiseFlatTabs(CToolPathPointsArray& pass, bool closed, const CTabEnds& ends,
                                const CCutToolPathConfig& config, double fTabDepth,
                                CCancelToken cancel)
{
    struct CTabIndices
    {
        std::size_t start;
        std::size_t end;
    };
    std::vector<CTabIndices> tabs;
    tabs.reserve(ends.size() / 2);
    for (std::size_t t = 0; t + 1 < ends.size(); t += 2)
        tabs.push_back({ends[t], ends[t + 1]});
    // Insertions move the points of every tab at or after them.
    const auto inserted = [&](std::size_t at, std::size_t count, std::size_t current) {
        for (std::size_t t = 0; t < tabs.size(); ++t) {
            if (t == current) continue;
            if (tabs[t].start >= at) tabs[t].start += count;
            if (tabs[t].end >= at) tabs[t].end += count;
        }
    };
    const CMillToolGeometry::PLUNGE_TYPE plungeType = config.GetEntryPlunge();
    const double rampReach = 4.0 * config.GetToolDiameter();
    CToolPathPointsArray following;
    CToolPathPointsArray entry;
    // Takes the tool from the raised copy at `end` back down to the pass after it.
    const auto descend = [&](std::size_t end, std::size_t current, int verticalKind) {
        if (plungeType == CMillToolGeometry::PLUNGE_SIMPLE) {
            pass[end].SetMoveKind(verticalKind);
            return;
        }
        // The entry moves read the path only as far as a ramp can reach.
        following.clear();
        double reach = 0.0;
        const std::size_t count = closed ? pass.size() : pass.size() - end - 1;
        for (std::size_t k = 0; k < count; ++k) {
            const P& point = pass[(end + 1 + k) % pass.size()];
            if (!following.empty()) reach += following.back().GetDistanceXY(point);
            following.push_back(point);
            if (reach > rampReach) break;
        }
        GeneratePlunge(plungeType, config, pass[end].z, following, entry, false, std::nullopt,
                       cancel);
        if (entry.empty()) {
            pass[end].SetMoveKind(verticalKind);
            return;
        }
        pass.insert(pass.begin() + static_cast<std::ptrdiff_t>(end + 1), entry.begin(),
                    entry.end());
        inserted(end + 1, entry.size(), current);
    };
    const auto raise = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i <= to; ++i)
            pass[i].z = std::min(pass[i].z, fTabDepth);
    };

    for (std::size_t t = tabs.size(); t-- > 0;) {
        if (cancel.IsCancelled()) return;
        std::size_t start = tabs[t].start;
        std::size_t end = tabs[t].end;
        if (start < end) {
            const int resume = ResumeKind(pass, end - 1);
            if (start >= 1) {
                P climb = pass[start];
                climb.SetFlags(P::FEED);
                pass.insert(pass.begin() + static_cast<std::ptrdiff_t>(start + 1), climb);
                inserted(start + 1, 1, t);
                ++start;
                ++end;
            }
            const bool descends = end < pass.size() - 1;
            if (descends) {
                pass.insert(pass.begin() + static_cast<std::ptrdiff_t>(end), pass[end]);
                inserted(end, 1, t);
            }
            raise(start, end);
            if (descends) {
                pass[end + 1].SetFlags(resume);
                descend(end, t, P::PLUNGE);
            }
        } else if (start > end) {
            assert(closed && "only a closed pass has tabs across its start");
            P climb = pass[start];
            climb.SetFlags(P::FEED);
            pass.insert(pass.begin() + static_cast<std::ptrdiff_t>(start + 1), climb);
            inserted(start + 1, 1, t);
            raise(start + 1, pass.size() - 1);
            pass.insert(pass.begin() + static_cast<std::ptrdiff_t>(end), pass[end]);
            inserted(end, 1, t);
            raise(0, end);
            const int resume = ResumeKind(pass, end);
            pass[end + 1].SetFlags(resume);
            descend(end, t, P::PLUNGE);
        } else {
            pass[start].z = std::min(pass[start].z, fTabDepth);
        }
    }
}

void CToolPather::RaiseRampedTabs(CToolPathPointsArray& pass, double pathLength, bool closed,
                                  const CTabStretches& stretches, const CTabEnds& ends,
                                  double fTabDepth, CCancelToken cancel)
{
    const double rampLength = std::abs(stretches[0] - stretches[1]);
    // z along a ramp from `from` to `to` over the points first..last (cyclically), never lower.
    const auto slope = [&](std::size_t first, std::size_t last, double zFrom, double zTo,
                           double along) {
        for (std::size_t n = first;; n = (n + 1) % pass.size()) {
            const double zLine = zFrom + (zTo - zFrom) * along / rampLength;
            pass[n].z = std::min(zLine, pass[n].z);
            if (n == last) break;
            along += pass[n].GetDistanceXY(pass[(n + 1) % pass.size()]);
        }
    };
    const auto stretchLength = [&](std::size_t first, std::size_t last) {
        double length = 0.0;
        for (std::size_t n = first; n != last; n = (n + 1) % pass.size())
            length += pass[n].GetDistanceXY(pass[(n + 1) % pass.size()]);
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
            const std::size_t last = pass.size() - 1;
            const std::size_t start = ends[t + j];
            const std::size_t end = ends[t + j + 1];
            if (!resumeKnown && end < last) {
                resume = ResumeKind(pass, end);
                resumeKnown = true;
            }
            const double zFrom = j == 0 ? pass[start].z : fTabDepth;
            const double zTo = j == 2 ? pass[end].z : fTabDepth;
            if (start == end) {
                pass[start].z = std::min(pass[start].z, fTabDepth);
            } else if (j == 1) {
                for (std::size_t n = start;; n = (n + 1) % pass.size()) {
                    pass[n].z = std::min(pass[n].z, fTabDepth);
                    pass[n].ClearMoveKind();
                    if (n == end) break;
                }
                pass[start].SetMoveKind(P::FEED);
                if (start > end) pass[0].SetMoveKind(P::FEED);
            } else {
                assert((closed || start < end) && "an open pass has no tab across its start");
                const double length = stretchLength(start, end);
                if (length <= kMinRampStretch) continue;
                // A ramp cut short at the start of an open pass begins part-way up.
                const double along =
                    (j == 0 && start < end) ? std::max(rampLength - length, 0.0) : 0.0;
                slope(start, end, zFrom, zTo, along);
                // The moves down the ramp go at the rate a descent allows.
                if (j == 2) pass[start].SetMoveKind(P::RAMP);
            }
            if (j == 2 && resumeKnown) pass[end].SetMoveKind(resume);
        }
    }
}
