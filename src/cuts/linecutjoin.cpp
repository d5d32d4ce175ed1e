// Joining two open line cuts end to end, and merging two closed line cuts along their shared
// sides.
#include "cuts/linecut.h"
#include "geometry/axisalignedrect.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

#include <algorithm>
#include <array>
#include <iostream>
#include <vector>

namespace {

using CSegmentChain = std::vector<std::shared_ptr<CDPath2D>>;

[[nodiscard]] bool Meet(const CDPoint2D& a, const CDPoint2D& b)
{
    return a.IsNear(b, CLineCut::MERGE_POINT_TOLERANCE);
}

// Whether two segments of this and the other cut lie on each other: lines end to end in either
// direction, splines control point by control point in either order. Arcs never count.
[[nodiscard]] bool IsSharedSide(const CDPath2D& mine, const CDPath2D& theirs)
{
    if (const auto* line = dynamic_cast<const CDLine2D*>(&mine)) {
        const auto* other = dynamic_cast<const CDLine2D*>(&theirs);
        if (other == nullptr) return false;
        return (Meet(line->GetStart(), other->GetStart()) &&
                Meet(line->GetEnd(), other->GetEnd())) ||
               (Meet(line->GetStart(), other->GetEnd()) && Meet(line->GetEnd(), other->GetStart()));
    }
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&mine)) {
        const auto* other = dynamic_cast<const CDCubicSpline*>(&theirs);
        if (other == nullptr) return false;
        const auto a = spline->GetPoints();
        const auto b = other->GetPoints();
        bool forward = true;
        bool backward = true;
        for (std::size_t i = 0; i < 4; ++i) {
            forward = forward && Meet(a[i], b[i]);
            backward = backward && Meet(a[i], b[3 - i]);
        }
        return forward || backward;
    }
    return false;
}

[[nodiscard]] CDPoint2D ChainStart(const CSegmentChain& chain)
{
    CDPoint2D p;
    CLineCut::GetSegmentStartPoint(p, chain.front().get());
    return p;
}

[[nodiscard]] CDPoint2D ChainEnd(const CSegmentChain& chain)
{
    CDPoint2D p;
    CLineCut::GetSegmentEndPoint(p, chain.back().get());
    return p;
}

// The chain walked the other way: segments in reverse order, each one reversed.
void ReverseChain(CSegmentChain& chain)
{
    std::reverse(chain.begin(), chain.end());
    for (const auto& segment : chain)
        segment->Reverse();
}

// Joins chains whose ends meet until no further join is found or one chain is left.
void JoinChains(std::vector<CSegmentChain>& chains)
{
    bool joined = true;
    while (joined && chains.size() > 1) {
        joined = false;
        for (std::size_t i = 0; i + 1 < chains.size(); ++i) {
            std::size_t j = i + 1;
            while (j < chains.size()) {
                CSegmentChain& first = chains[i];
                CSegmentChain& second = chains[j];
                const CDPoint2D a = ChainStart(first);
                const CDPoint2D b = ChainEnd(first);
                const CDPoint2D c = ChainStart(second);
                const CDPoint2D d = ChainEnd(second);
                const bool startsMeet = Meet(a, c);
                const bool endsMeet = Meet(b, d);
                if (!startsMeet && !endsMeet && !Meet(a, d) && !Meet(b, c)) {
                    ++j;
                    continue;
                }
                if (startsMeet || endsMeet) ReverseChain(second);
                if (Meet(b, ChainStart(second)))
                    first.insert(first.end(), second.begin(), second.end());
                else
                    first.insert(first.begin(), second.begin(), second.end());
                chains.erase(chains.begin() + static_cast<std::ptrdiff_t>(j));
                joined = true;
            }
        }
    }
}

// The area a closed chain encloses, flattened coarsely in units.
[[nodiscard]] double ChainArea(const CLineCut::CSegmentList& segments, ELengthUnit units)
{
    CDPolygonWithHoles polygon;
    CDPointSequence& outline = polygon.GetOuter();
    outline.SetClosedFilled(true, true);
    for (const auto& segment : segments)
        segment->GetPolygon(outline.GetPoints(), EToleranceKind::Coarse, units, true);
    polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    return polygon.GetOutlineArea();
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Connect

void CLineCut::Connect(const CLineCut* other)
{
    if (other == nullptr || other == this || other->m_segments.empty() || m_closed ||
        other->m_closed) {
        return;
    }
    if (m_segments.empty()) {
        for (const auto& segment : other->m_segments)
            AddSegment(*segment, false, false);
        return;
    }

    CDPoint2D thisStart;
    CDPoint2D thisEnd;
    CDPoint2D otherStart;
    CDPoint2D otherEnd;
    GetStartPoint(thisStart);
    GetEndPoint(thisEnd);
    other->GetStartPoint(otherStart);
    other->GetEndPoint(otherEnd);
    const std::array<double, 4> distances{
        thisStart.GetDistance(otherStart), thisStart.GetDistance(otherEnd),
        thisEnd.GetDistance(otherStart), thisEnd.GetDistance(otherEnd)};
    // The first of equal distances wins.
    const auto winner = static_cast<std::size_t>(
        std::min_element(distances.begin(), distances.end()) - distances.begin());

    // Where the other contour goes, in which order its segments are taken and whether each is
    // reversed, so that the result runs through without a turn-back.
    const bool atStart = winner <= 1;
    const bool lastToFirst = winner == 1 || winner == 3;
    const bool reversed = winner == 0 || winner == 3;

    CSegmentList added;
    added.reserve(other->m_segments.size() + 1);
    if (distances[winner] > CONNECT_BRIDGE_DISTANCE) {
        const CDPoint2D from = atStart ? (winner == 0 ? otherStart : otherEnd) : thisEnd;
        const CDPoint2D to = atStart ? thisStart : (winner == 2 ? otherStart : otherEnd);
        const CDPoint2D step = (to - from) * (1.0 / 3.0);
        if (auto bridge =
                AddableClone(CDCubicSpline(from, from + step, from + step * 2.0, to, true, true)))
            added.push_back(std::move(bridge));
    }
    const auto add = [&](const std::shared_ptr<CDPath2D>& segment) {
        std::shared_ptr<CDPath2D> copy = AddableClone(*segment);
        if (copy == nullptr) return;
        if (reversed) copy->Reverse();
        added.push_back(std::move(copy));
    };
    if (lastToFirst)
        std::for_each(other->m_segments.rbegin(), other->m_segments.rend(), add);
    else
        std::for_each(other->m_segments.begin(), other->m_segments.end(), add);
    AddSegments(added, atStart);
}

// ---------------------------------------------------------------------------------------------
// Merge

bool CLineCut::MergeTouchingCut(const CSharedPointerWContainer& other,
                                const CSharedPointerWContainer& result, CCutArray& extra) const
{
    result->DeleteCut();

    const auto* touching = dynamic_cast<const CLineCut*>(other->PeekCut());
    if (touching == nullptr || !m_closed || !touching->m_closed) return false;

    // Boxes grown by half the growth on every side, so that sides lying within the merge
    // tolerance of each other still count as touching.
    const auto grown = [](const CDAxisAlignedRect& box) {
        return CDAxisAlignedRect(box.GetCenter(), box.GetWidth() + MERGE_BOX_GROWTH,
                                 box.GetHeight() + MERGE_BOX_GROWTH);
    };
    const CDAxisAlignedRect mine = grown(GetAxisAlignedRect());
    const CDAxisAlignedRect theirs = grown(touching->GetAxisAlignedRect());
    if (!mine.Intersects(&theirs)) return false;

    std::vector<const CDPath2D*> aCommonSide;
    std::vector<const CDPath2D*> aNCommonSide;
    for (const auto& segment : m_segments) {
        for (const auto& candidate : touching->m_segments) {
            if (IsSharedSide(*segment, *candidate)) {
                aCommonSide.push_back(segment.get());
                aNCommonSide.push_back(candidate.get());
                break;
            }
        }
    }
    if (aCommonSide.empty()) return false;

    if (aCommonSide.size() == m_segments.size() ||
        aCommonSide.size() == touching->m_segments.size()) {
#ifndef NDEBUG
        std::cerr << __FILE__ << "(" << __LINE__ << "):   Trying to merge identical cuts.\n";
#endif
        result->SetCut(aCommonSide.size() == m_segments.size() ? touching->Clone() : Clone());
        return true;
    }

    // The unshared sides of both contours, as runs of consecutive segments.
    std::vector<CSegmentChain> chains(1);
    const auto collect = [&chains](const CSegmentList& segments,
                                   const std::vector<const CDPath2D*>& shared) {
        for (const auto& segment : segments) {
            if (std::find(shared.begin(), shared.end(), segment.get()) != shared.end())
                chains.emplace_back();
            else
                chains.back().push_back(CloneSegment(*segment));
        }
    };
    collect(m_segments, aCommonSide);
    chains.emplace_back();
    collect(touching->m_segments, aNCommonSide);
    std::erase_if(chains, [](const CSegmentChain& chain) { return chain.empty(); });
    // Two proper contours leave at least one run each. A contour that repeats a side (imported
    // drawings can) may have every side of the other matched without the two being identical:
    // such contours are not merged.
    if (chains.size() < 2) return false;

    JoinChains(chains);

    const auto makeCut = [](const CSegmentChain& chain) {
        auto cut = std::make_unique<CLineCut>();
        cut->m_segments.assign(chain.begin(), chain.end());
        cut->m_closed = true;
        return cut;
    };

    if (chains.size() == 1) {
        std::unique_ptr<CLineCut> merged = makeCut(chains.front());
        merged->SetName(GetName(false));
        merged->SetFilled(IsFilled());
        merged->SetValid(false);
        result->SetCut(std::move(merged));
        return true;
    }

    // Several loops: the one enclosing the largest area is the merged outline, the others are
    // handed out beside it (the importer makes holes of them).
    std::vector<std::unique_ptr<CLineCut>> loops;
    std::size_t largest = chains.size();
    double largestArea = 0.0;
    const ELengthUnit units = PartUnits();
    for (const CSegmentChain& chain : chains) {
        std::unique_ptr<CLineCut> loop = makeCut(chain);
        loop->SetFilled(true);
        loop->SetValid(false);
        const double area = ChainArea(loop->m_segments, units);
        if (area > largestArea) {
            largestArea = area;
            largest = loops.size();
        }
        loops.push_back(std::move(loop));
    }
    // Without a loop that encloses an area there is no outline to keep; the two cuts are left
    // as they are.
    if (largest == loops.size()) return false;

    for (std::size_t i = 0; i < loops.size(); ++i) {
        if (i == largest)
            result->SetCut(std::move(loops[i]));
        else
            extra.emplace_back(std::move(loops[i]));
    }
    return true;
}
