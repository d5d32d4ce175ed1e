// The zig-zag pocket: the roughing, finish and extra edge fills of one simple polygon made by
// CZigZagger (parallel passes at the configured angle, linked along the region's edge where they
// can be, with optional wall and finish passes) and cut in depth passes.
#include "cuts/parts/basepart.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/nearestpoints.h"
#include "toolpath/pocketstrategy.h"
#include "toolpath/zigzagger.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <optional>
#include <span>
#include <vector>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kNotConnected = 944;

using P = CToolPathPoint;
using TOOL_CONSTANTS::STYLE_TYPE;

// Angles this small (degrees) leave the passes along x.
constexpr double kNoAngleDegrees = 0.001;
// The extra edge pass lies this share of the tool radius (at most the finish width) inside.
constexpr double kExtraEdgeShare = 0.1;

class CZigZagPocket final : public CPocketStrategy
{
  public:
    explicit CZigZagPocket(CToolPathPlan& plan) : CPocketStrategy(plan) {}

    void Generate(const CCutToolPathConfig& config, CToolPathGroup& group,
                  const CDPolygonWithHoles& polygon, bool forOutput, CCancelToken cancel) override;

  private:
    struct CZigZagPlan;
    // The resolved settings of a zig-zag pocket; false (with an error) when it cannot be cut.
    bool PlanZigZagPocket(const CCutToolPathConfig& config, bool forOutput, CZigZagPlan& plan);
    // The roughing, finish and extra edge fills of the polygon.
    void MakeZigZagFills(const CZigZagPlan& plan, const CDPolygonWithHoles& polygon,
                         std::vector<CDPointSequence>& roughing,
                         std::vector<CDPointSequence>& finishing,
                         std::vector<CDPointSequence>& extraBoundary, CCancelToken cancel);
    // The fills cut in depth passes into the group.
    void CutZigZagFills(const CZigZagPlan& plan, const std::vector<CDPointSequence>& roughing,
                        const std::vector<CDPointSequence>& finishing,
                        const std::vector<CDPointSequence>& extraBoundary, CToolPathGroup& group,
                        CCancelToken cancel);
    // The three lists of paths a zig-zag pocket cuts, in the order the machine cuts them: the
    // roughing list makes the regular runs, which come first, the others the final runs.
    enum class EZigZagList
    {
        Roughing,
        Finish,
        Extra
    };
    // The depth the roughing lines have to cut and the bottom they stop at, both short of the
    // finish step when finish lines take the last step of the depth.
    struct CZigZagDepths
    {
        double uncut = 0.0;
        double bottom = 0.0;
        double finishStep = 0.0;
    };
    // The depths of a pocket whose finish list is `finishing`.
    [[nodiscard]] static CZigZagDepths ZigZagDepths(const CZigZagPlan& plan,
                                                    const std::vector<CDPointSequence>& finishing);
    // The open lines of a list at its depths, each entered by the tool's plunge from the level
    // above (the finish lines from one finish step above the bottom) where the floor shows that
    // level cut: on the same line at the level above, or for the first level on one of the
    // contours cut before (their numbers in the floor). Within a level each next line is the one
    // starting nearest to where the last one ended (the list's first line opens when nothing was
    // cut before); lines keep their direction. False when cancelled.
    bool CutZigZagLines(const CZigZagPlan& plan, const std::vector<const CDPoint2DArray*>& lines,
                        EZigZagList kind, const CZigZagDepths& depths,
                        std::span<const CCutFloor::CSequenceNumber> contoursCut, CCutFloor& floor,
                        CToolPathSequenceArray& to, CCancelToken cancel);
    // The closed contours of a list, each cut down from the start depth in steps of
    // depthOfCut, nearest first as the lines are; answers their numbers in the floor.
    std::vector<CCutFloor::CSequenceNumber> CutZigZagContours(const CZigZagPlan& plan,
                                                              CToolPathPointsArrayArray& contours,
                                                              double depthOfCut, CCutFloor& floor,
                                                              CToolPathSequenceArray& to,
                                                              CCancelToken cancel);
};

// The settings of one zig-zag pocket, worked out once.
struct CZigZagPocket::CZigZagPlan : CPocketPlan
{
    bool inward = true;
    // A spacing set by hand instead of the widths of cut (-1 for none).
    double manualSpacing = -1.0;
    bool extraEdge = false;
    bool boundary = false;
    double extraEdgeOffset = 0.0;
    int mode = 0;
    bool reverseBoundary = false;
};

// The open paths of a list (the passes, cut where they lie) and its closed ones as runs at depth 0
// (contours, closed again; they are cut down in place).
void SplitZigZagList(const std::vector<CDPointSequence>& list,
                     std::vector<const CDPoint2DArray*>& passes,
                     CToolPathPointsArrayArray& contours)
{
    for (const CDPointSequence& sequence : list) {
        if (sequence.GetPoints().empty()) continue;
        if (!sequence.IsClosed()) {
            passes.push_back(&sequence.GetPoints());
            continue;
        }
        CToolPathPointsArray& run = contours.emplace_back();
        for (const CDPoint2D& point : sequence.GetPoints())
            run.emplace_back(point.x, point.y, 0.0);
        run.push_back(run.front());
    }
}

// The memory of a list of paths: the paths and their points.
std::size_t ListBytes(const std::vector<CDPointSequence>& list)
{
    std::size_t bytes = HeapBytes(list);
    for (const CDPointSequence& sequence : list)
        bytes += HeapBytes(sequence.GetPoints());
    return bytes;
}

CDPoint2D PlanePoint(const CToolPathPoint& point)
{
    return CDPoint2D(point.x, point.y);
}

// Where the tool stands after the runs cut so far, if any were.
std::optional<CDPoint2D> ToolAfter(const CToolPathSequenceArray& cut)
{
    if (cut.empty() || cut.back().points.empty()) return std::nullopt;
    return PlanePoint(cut.back().points.back());
}

// Runs whose order is free handed out one at a time, so that the work on each can stop at a
// cancel: the run first in the list opens when nothing was cut before, and every next run is the
// one starting nearest to where the last one ended, so the tool travels from one run to a
// neighbour rather than back across the pocket.
class CNearestFirst
{
  public:
    CNearestFirst(std::vector<CDPoint2D> starts, std::vector<CDPoint2D> ends)
        : m_starts(std::move(starts)),
          m_ends(std::move(ends))
    {}

    // Starts an order from where the tool stands (nothing cut yet: none).
    void Restart(std::optional<CDPoint2D> tool)
    {
        m_left = m_starts;
        m_tool = tool;
    }
    // The next run of the order; false when every run has been handed out.
    bool Next(std::size_t& index)
    {
        if (m_left.IsEmpty()) return false;
        if (m_tool) {
            index = m_left.TakeNearest(*m_tool);
        } else {
            index = 0;
            m_left.Take(0);
        }
        m_tool = m_ends[index];
        return true;
    }

  private:
    CNearestPoints m_starts;
    std::vector<CDPoint2D> m_ends;
    CNearestPoints m_left{{}};
    std::optional<CDPoint2D> m_tool;
};

// The order of closed runs (they start and end at one point).
CNearestFirst ContoursInOrder(const CToolPathPointsArrayArray& contours)
{
    std::vector<CDPoint2D> starts;
    starts.reserve(contours.size());
    for (const CToolPathPointsArray& run : contours)
        starts.push_back(PlanePoint(run.front()));
    std::vector<CDPoint2D> ends = starts;
    return CNearestFirst(std::move(starts), std::move(ends));
}

// The order of open passes.
CNearestFirst PassesInOrder(const std::vector<const CDPoint2DArray*>& passes)
{
    std::vector<CDPoint2D> starts;
    std::vector<CDPoint2D> ends;
    starts.reserve(passes.size());
    ends.reserve(passes.size());
    for (const CDPoint2DArray* pass : passes) {
        starts.push_back(pass->front());
        ends.push_back(pass->back());
    }
    return CNearestFirst(std::move(starts), std::move(ends));
}

// The pass at the depth into run; false (run cut short) when cancelled.
bool PassAtDepth(const CDPoint2DArray& pass, double depth, CToolPathPointsArray& run,
                 CCancelToken cancel)
{
    run.clear();
    run.reserve(pass.size());
    for (std::size_t i = 0; i < pass.size(); ++i) {
        if (i % kPointsBetweenCancelReads == 0 && cancel.IsCancelled()) return false;
        run.emplace_back(pass[i].x, pass[i].y, depth);
    }
    return true;
}

}  // namespace

std::unique_ptr<CPocketStrategy> MakeZigZagPocket(CToolPathPlan& plan)
{
    return std::make_unique<CZigZagPocket>(plan);
}

void CZigZagPocket::Generate(const CCutToolPathConfig& config, CToolPathGroup& group,
                             const CDPolygonWithHoles& polygon, bool forOutput, CCancelToken cancel)
{
    group.RemoveAll();
    CZigZagPlan plan;
    if (!PlanZigZagPocket(config, forOutput, plan)) return;
    std::vector<CDPointSequence> roughing;
    std::vector<CDPointSequence> finishing;
    std::vector<CDPointSequence> extraBoundary;
    MakeZigZagFills(plan, polygon, roughing, finishing, extraBoundary, cancel);
    if (cancel.IsCancelled() || (roughing.empty() && finishing.empty() && extraBoundary.empty()))
        return;
    // The lists are held beside the runs until the pocket is cut.
    CHeldMemory lists(&m_pather);
    if (!lists.Set(ListBytes(roughing) + ListBytes(finishing) + ListBytes(extraBoundary))) return;
    CutZigZagFills(plan, roughing, finishing, extraBoundary, group, cancel);
}

bool CZigZagPocket::PlanZigZagPocket(const CCutToolPathConfig& config, bool forOutput,
                                     CZigZagPlan& plan)
{
    ResolvePocket(config, plan);
    if (!PlanPocket(config, kDragMinZigZagSpacingInches, forOutput, plan, plan.manualSpacing))
        return false;
    const CCutToolPathConfig& active = plan.active;
    const double r = active.GetToolCutWidth() / 2;
    const int location = active.GetLocationType();
    plan.locationOffset =
        location == CCutToolPathConfig::LOCATION_ON_LINE ? 0.0 : active.GetOffset() + r;
    plan.inward = location != CCutToolPathConfig::LOCATION_OUTSIDE;

    if (!plan.drag && !active.GetUseFinishPass(plan.useFinish, plan.style))
        m_pather.GetCutMessages().AddWarning(kNoMaterialSettings);
    if (plan.drag) plan.useFinish = false;
    const double maxSpacing = kZigZagMaxSpacingShare * 2 * r;
    if (plan.manualSpacing < 0) {
        active.GetWidthOfCut(plan.fWOCR, plan.style, false);
        active.GetWidthOfCut(plan.fWOCF, plan.style, true);
        // Widths divide the region into lines: they are held between the smallest offset and
        // the widest spacing that still leaves nothing between the lines.
        plan.fWOCR = std::clamp(plan.fWOCR, m_pather.GetMinOffset(), maxSpacing);
        plan.fWOCF = std::clamp(plan.fWOCF, m_pather.GetMinOffset(), maxSpacing);
    } else if (!plan.drag) {
        // A drag tool scratches lines rather than clearing an area: its spacing is kept.
        plan.manualSpacing =
            std::min(plan.manualSpacing, std::max(maxSpacing, m_pather.GetMinOffset()));
    }
    plan.extraEdge = !plan.drag && active.GetExtraEdgeFinishPass() && plan.manualSpacing < 0;
    plan.boundary = active.GetZigZagBoundary() || plan.extraEdge;
    plan.extraEdgeOffset = plan.extraEdge ? std::min(kExtraEdgeShare * r, plan.fWOCF) : 0.0;
    TOOL_CONSTANTS::DIRECTION_TYPE interior = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    TOOL_CONSTANTS::DIRECTION_TYPE boundaryDirection = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    if (!plan.drag) {
        active.GetInteriorDirection(interior);
        active.GetBoundaryDirection(boundaryDirection);
    }
    plan.mode = static_cast<int>(interior);
    plan.reverseBoundary = boundaryDirection != TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    if (plan.drag) {
        plan.fDOCR = active.GetFinishDepth(true) - active.GetStartDepth() + kDragPassMargin;
        return true;
    }
    active.GetDepthOfCut(plan.fDOCR, plan.style, false);
    active.GetDepthOfCut(plan.fDOCF, plan.style, true);
    return m_pather.CheckStep(plan.fDOCR) &&
           (!(plan.useFinish || plan.extraEdge) || m_pather.CheckStep(plan.fDOCF));
}

void CZigZagPocket::MakeZigZagFills(const CZigZagPlan& plan, const CDPolygonWithHoles& polygon,
                                    std::vector<CDPointSequence>& roughing,
                                    std::vector<CDPointSequence>& finishing,
                                    std::vector<CDPointSequence>& extraBoundary,
                                    CCancelToken cancel)
{
    const CCutToolPathConfig& active = plan.active;
    const auto fill = [&](bool boundaryPass, bool connect, double spacing, double offset,
                          std::vector<CDPointSequence>& out) {
        bool side = plan.inward;
        if (offset < 0) {
            offset = -offset;
            side = true;
        }
        CZigZagger filler(plan.mode, plan.reverseBoundary, boundaryPass, connect, spacing, offset,
                          side);
        if (std::abs(active.GetZigZagAngle()) > kNoAngleDegrees)
            filler.SetAngle(active.GetZigZagAngle() * std::numbers::pi / 180);
        filler.SetStartPoint(active.GetUseZigZagStart(), active.GetZigZagStart());
        if (active.GetZigZagCrosshatch())
            filler.GenerateCrosshatch(out, polygon, plan.tolerance, cancel);
        else
            filler.Generate(out, polygon, plan.tolerance, cancel);
    };
    const auto sideOffset = [&](double by) {
        return plan.inward ? plan.locationOffset + by : plan.locationOffset - by;
    };
    const bool boundary = plan.boundary;
    if (plan.manualSpacing > 0) {
        bool connect = active.GetUseConnectedPaths();
        if (connect && boundary && plan.drag) {
            connect = false;
            m_pather.GetCutMessages().AddWarning(kNotConnected);
        }
        fill(boundary && !plan.useFinish, connect, plan.manualSpacing, plan.locationOffset,
             roughing);
        if (cancel.IsCancelled()) return;
        if (plan.useFinish) {
            if (boundary)
                fill(true, connect, plan.manualSpacing, plan.locationOffset, finishing);
            else
                finishing = roughing;
        }
    } else {
        const double edgeOffset =
            plan.extraEdge ? sideOffset(plan.extraEdgeOffset) : plan.locationOffset;
        if (plan.useFinish) fill(boundary, true, plan.fWOCF, edgeOffset, finishing);
        if (cancel.IsCancelled()) return;
        if (plan.extraEdge)
            fill(boundary, true, plan.fWOCR, edgeOffset, roughing);
        else if (plan.useFinish && boundary)
            fill(boundary, true, plan.fWOCR, sideOffset(plan.fWOCF), roughing);
        else if (plan.useFinish)
            fill(boundary, true, plan.fWOCF, plan.locationOffset, roughing);
        else
            fill(boundary, true, plan.fWOCR, plan.locationOffset, roughing);
    }
    if (!plan.extraEdge || cancel.IsCancelled()) return;
    CPolygonObjectsArray pieces;
    polygon.Offset(pieces, plan.locationOffset, plan.inward, plan.tolerance, false, cancel);
    for (const CDPolygonWithHoles& piece : pieces) {
        for (const CDPointSequence& ring : piece.GetSequences()) {
            CDPointSequence& contour = extraBoundary.emplace_back(ring);
            contour.SetClosedFilled(true, false);
            if (plan.reverseBoundary) contour.GetPoints().Reverse();
        }
    }
}

CZigZagPocket::CZigZagDepths
CZigZagPocket::ZigZagDepths(const CZigZagPlan& plan, const std::vector<CDPointSequence>& finishing)
{
    const double finish = plan.active.GetFinishDepth(true);
    CZigZagDepths depths{finish - plan.active.GetStartDepth(), finish, 0.0};
    const bool finishLines =
        !plan.drag && std::any_of(finishing.begin(), finishing.end(), [](const auto& sequence) {
            return !sequence.IsClosed() && !sequence.GetPoints().empty();
        });
    if (finishLines) {
        depths.finishStep = std::min(plan.fDOCF, depths.uncut);
        depths.uncut -= depths.finishStep;
        depths.bottom -= depths.finishStep;
    }
    return depths;
}

void CZigZagPocket::CutZigZagFills(const CZigZagPlan& plan,
                                   const std::vector<CDPointSequence>& roughing,
                                   const std::vector<CDPointSequence>& finishing,
                                   const std::vector<CDPointSequence>& extraBoundary,
                                   CToolPathGroup& group, CCancelToken cancel)
{
    // Every list's lines are cut at one depth before the next; its contours are cut down whole,
    // one after the other. The lists are worked out in the order the machine cuts them, so that
    // the floor holds every run cut before the one being entered: a line is entered from the
    // level above only where a run already cut has cleared it (the same line at the level above,
    // the finish contour it starts on, the roughing beside it), else from as high as one has.
    const CZigZagDepths depths = ZigZagDepths(plan, finishing);
    CCutFloor floor = MakeCutFloor(plan);
    for (const EZigZagList kind :
         {EZigZagList::Roughing, EZigZagList::Finish, EZigZagList::Extra}) {
        if (cancel.IsCancelled()) return;
        if (plan.drag && kind != EZigZagList::Roughing) continue;
        const std::vector<CDPointSequence>& list = kind == EZigZagList::Finish  ? finishing
                                                   : kind == EZigZagList::Extra ? extraBoundary
                                                                                : roughing;
        const bool roughs = kind == EZigZagList::Roughing;
        if (list.empty() || (roughs && depths.uncut < 0 && !plan.drag)) continue;
        CToolPathSequenceArray& to = roughs ? group.regularRuns : group.finalRuns;
        std::vector<const CDPoint2DArray*> lines;
        CToolPathPointsArrayArray contours;
        SplitZigZagList(list, lines, contours);
        const double depthOfCut = roughs ? plan.fDOCR : plan.fDOCF;
        if (kind == EZigZagList::Finish) {
            // The finish contours go first: the finish lines start on them.
            const std::vector<CCutFloor::CSequenceNumber> contoursCut =
                CutZigZagContours(plan, contours, depthOfCut, floor, to, cancel);
            if (!CutZigZagLines(plan, lines, kind, depths, contoursCut, floor, to, cancel)) return;
        } else {
            if (!CutZigZagLines(plan, lines, kind, depths, {}, floor, to, cancel)) return;
            static_cast<void>(CutZigZagContours(plan, contours, depthOfCut, floor, to, cancel));
        }
    }
}

bool CZigZagPocket::CutZigZagLines(const CZigZagPlan& plan,
                                   const std::vector<const CDPoint2DArray*>& lines,
                                   EZigZagList kind, const CZigZagDepths& depths,
                                   std::span<const CCutFloor::CSequenceNumber> contoursCut,
                                   CCutFloor& floor, CToolPathSequenceArray& to,
                                   CCancelToken cancel)
{
    // Roughing lines go down in equal levels to the bottom the finish leaves; finish lines are
    // cut once, at the finish depth, entered from one finish step above it.
    if (lines.empty()) return true;
    const CCutToolPathConfig& active = plan.active;
    const double finish = active.GetFinishDepth(true);
    const double startDepth = active.GetStartDepth();
    int count = 1;
    double step = depths.finishStep;
    double last = finish;
    if (kind == EZigZagList::Roughing) {
        count = PassCount(depths.uncut, plan.fDOCR);
        step = depths.uncut / count;
        last = depths.bottom;
        if (plan.drag) {
            count = 1;
            step = finish - startDepth;
            last = finish;
        }
    }
    const int mark = plan.drag ? P::STYLE_SCRATCH : P::STYLE_SLOT;
    // Every line was cut at the level above before any is entered at the next, so the lines of
    // one level may go in any order.
    CNearestFirst order = PassesInOrder(lines);
    // A line at its depth is worked out in a buffer kept for every line: a fresh copy of a long
    // line each time would touch new memory, which costs more than the line itself.
    CToolPathPointsArray run;
    // Each line as cut at the level above, where it was.
    std::vector<CCutFloor::CSequenceNumber> cutAbove(lines.size());
    for (int i = 1; i <= count; ++i) {
        const double depth = i == count ? last : startDepth + i * step;
        order.Restart(ToolAfter(to));
        for (std::size_t index = 0; order.Next(index);) {
            if (cancel.IsCancelled()) return false;
            if (!PassAtDepth(*lines[index], depth, run, cancel)) return false;
            run.front().SetFlags(mark | P::FEED);
            const std::span<const CCutFloor::CSequenceNumber> hints =
                i == 1 ? contoursCut : std::span(&cutAbove[index], 1);
            const std::optional<CCutFloor::CSequenceNumber> cut = AppendEntered(
                plan, std::max(depth - step, startDepth), run, hints, floor, to, cancel);
            if (!cut) return false;
            cutAbove[index] = *cut;
        }
    }
    return true;
}

std::vector<CCutFloor::CSequenceNumber>
CZigZagPocket::CutZigZagContours(const CZigZagPlan& plan, CToolPathPointsArrayArray& contours,
                                 double depthOfCut, CCutFloor& floor, CToolPathSequenceArray& to,
                                 CCancelToken cancel)
{
    std::vector<CCutFloor::CSequenceNumber> cut;
    if (contours.empty()) return cut;
    const CCutToolPathConfig& active = plan.active;
    // Each contour is cut down whole from the start depth, so they may go in any order.
    CNearestFirst order = ContoursInOrder(contours);
    order.Restart(ToolAfter(to));
    for (std::size_t index = 0; order.Next(index);) {
        if (cancel.IsCancelled()) return cut;
        CToolPathPointsArray& run = contours[index];
        m_pather.GenerateContourPasses(active, active.GetEntryPlunge(), run, depthOfCut,
                                       active.GetStartDepth(), active.GetFinishDepth(true),
                                       plan.style, active.GetRampAngleRadians(), cancel);
        if (run.empty()) continue;
        cut.push_back(AppendWhole(plan, std::move(run), floor, to));
    }
    return cut;
}
