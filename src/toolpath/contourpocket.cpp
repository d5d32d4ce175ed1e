// The contour-parallel pocket: offset contours of the outline one stepover apart, linked into
// continuous runs and cut in depth passes. The contours are offset level by level from the last
// level rather than from the original outline each time. Erosion composes exactly (shrinking by a
// and then by b is shrinking by a + b), so the result is that of offsetting the original, up to
// the chord tolerance of the round joins, at the cost of one offset of a short contour per level.
// No contour is ever more than the tool radius from the last, so nothing the tool can reach is
// left uncut, except where the levels of a pocket beside its outline step from the outline grown
// to the outline shrunk: growing closes narrow bays and shrinking loses thin strokes, and where
// that leaves stock between the two levels the outline itself is cut as a level between them.
#include "cuts/parts/basepart.h"
#include "geometry/axisalignedrect.h"
#include "geometry/booleanops.h"
#include "geometry/polygonwithholes.h"
#include "geometry/polylinesimplify.h"
#include "toolpath/contourtree.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/pocketstrategy.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kLinkingStopped = 1261;

using P = CToolPathPoint;
using TOOL_CONSTANTS::STYLE_TYPE;

// The share of the curve tolerance to which the check for stock left between the levels outside
// and inside the outline rounds its offsets: finer than the levels themselves, so that it finds
// stock thinner than the curve tolerance.
constexpr double kStockCheckShare = 0.1;
// Widths of cut this close are the same width.
constexpr double kSameWidth = 0.00001;
constexpr double kNoDepthLeft = 1e-6;
constexpr double kDepthRangeEpsilon = -1e-7;

// Offsets every piece of the region by distance (inward or outward), the pieces appended in turn.
CPolygonObjectsArray OffsetRegion(const CPolygonObjectsArray& region, double distance, bool inward,
                                  double tolerance, CCancelToken cancel)
{
    CPolygonObjectsArray out;
    for (const CDPolygonWithHoles& piece : region) {
        CPolygonObjectsArray offset;
        piece.Offset(offset, distance, inward, tolerance, true, cancel);
        out.insert(out.end(), offset.begin(), offset.end());
    }
    return out;
}

// Whether a tool of the radius, run round the edges of the last level outside the outline
// (outward) and of the first level inside it (inward, maybe empty), leaves stock between them: a
// place of the outward level farther than the radius from its own edge and from the inward level.
// Deeper inside the inward level its own levels cut; beyond the outward level the levels before
// it. The levels outside are the outline grown, which fills its narrow bays and its crotches,
// those inside the outline shrunk, which loses its thin strokes, so where both happen nothing
// runs between the two. The offsets of the check round corners within tolerance; stock thinner
// than twice that is not told from their rounding. A check the clipper fails on answers that
// stock is left.
bool LeavesStockBetween(const CPolygonObjectsArray& outward, const CPolygonObjectsArray& inward,
                        double radius, double tolerance, CCancelToken cancel)
{
    const double slack = 2 * tolerance;
    const CPolygonObjectsArray farFromEdge =
        OffsetRegion(outward, radius + slack, true, tolerance, cancel);
    if (farFromEdge.empty()) return false;
    const CPolygonObjectsArray nearInward =
        OffsetRegion(inward, radius + slack, false, tolerance, cancel);
    CPolygonObjectsArray left;
    // The outline cut as a level too never gouges; left out, it may leave stock.
    if (!CBooleanOps().Execute(CBooleanOps::OPERATION_SUBTRACT, farFromEdge, nearInward, left,
                               true))
        return true;
    double area = 0.0;
    for (const CDPolygonWithHoles& piece : left)
        area += piece.GetArea();
    return area > slack * slack;
}

CToolPathPointsArray RunOf(const CDPoint2DArray& points)
{
    CToolPathPointsArray run;
    run.reserve(points.size() + 1);
    for (const CDPoint2D& point : points)
        run.emplace_back(point.x, point.y, 0.0);
    return run;
}

void Close(CToolPathPointsArray& run)
{
    if (!run.empty()) run.push_back(run.front());
}

// The levels of one pocket, each the region at a distance into the source polygon (negative: out
// of it), and the contours of a level as the pocket cuts them. Inward levels are offset from the
// kind's last inward level (exact, as erosion composes); outward ones from the source itself.
class CPocketLevels
{
  public:
    CPocketLevels(const CToolPathPlan& pather, const CDPolygonWithHoles& source, double tolerance,
                  bool climb, bool reverseWalls)
        : m_pather(pather),
          m_source(source),
          m_tolerance(tolerance),
          m_climb(climb),
          m_reverseWalls(reverseWalls)
    {}

    [[nodiscard]] const CDPolygonWithHoles& GetSource() const { return m_source; }
    // The next levels start from the source again.
    void StartKind()
    {
        m_base.assign(1, m_source);
        m_baseDistance = 0.0;
    }
    // Replaces region by the region at distance (none left: empty).
    void RegionAt(double distance, CPolygonObjectsArray& region, CCancelToken cancel)
    {
        region.clear();
        if (std::abs(distance) <= kNoOffset) {
            region.assign(1, m_source);
            return;
        }
        const bool inward = distance > 0;
        const double by = inward ? std::max(distance - m_baseDistance, m_pather.GetMinOffset())
                                 : std::max(-distance, m_pather.GetMinOffset());
        region = OffsetRegion(inward ? m_base : CPolygonObjectsArray(1, m_source), by, inward,
                              m_tolerance, cancel);
        if (inward) {
            m_base = region;
            m_baseDistance = distance;
        }
    }
    // Appends the contours of the region, each running the way it is cut: the walls as every
    // other road cuts them, the contours inside one way round, counter-clockwise for climb.
    void AddContours(const CPolygonObjectsArray& region, CToolPathPointsArrayArray& contours,
                     bool walls) const
    {
        for (const CDPolygonWithHoles& piece : region) {
            for (const CDPointSequence& ring : piece.GetSequences()) {
                CDPoint2DArray points = ring.GetPoints();
                m_pather.SimplifyContour(points, true);
                if (points.empty()) continue;
                const bool ccw =
                    GetSequenceWinding(points) == CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE;
                const bool keep = walls ? !m_reverseWalls : ccw == m_climb;
                if (!keep) points.Reverse();
                contours.push_back(RunOf(points));
            }
        }
    }

  private:
    const CToolPathPlan& m_pather;
    const CDPolygonWithHoles& m_source;
    double m_tolerance;
    bool m_climb;
    bool m_reverseWalls;
    // The last inward level of the kind and its distance.
    CPolygonObjectsArray m_base;
    double m_baseDistance = 0.0;
};

// The rings a contour pocket cuts, worked out before any is cut: the walls, the finish levels
// and the roughing levels, each running the way it is cut. They are held beside the runs until
// the pocket is cut, so their memory is held memory of the cut.
struct CPocketRings
{
    explicit CPocketRings(CMemoryCount& count) : held(&count) {}

    // Brings the memory held up to date; false past the cut's limit.
    bool Count()
    {
        return held.Set(HeapBytes(boundaries) + HeapBytes(finishes) + HeapBytes(roughs));
    }

    CToolPathPointsArrayArray boundaries;
    CToolPathPointsArrayArray finishes;
    CToolPathPointsArrayArray roughs;
    // The roughing levels are the finish levels (the two widths are one): the finish runs start
    // where the roughing runs of the same number do.
    bool roughsAreFinishes = false;
    CHeldMemory held;
};

class CContourPocket final : public CPocketStrategy
{
  public:
    explicit CContourPocket(CToolPathPlan& plan) : CPocketStrategy(plan) {}

    void Generate(const CCutToolPathConfig& config, CToolPathGroup& group,
                  const CDPolygonWithHoles& polygon, bool forOutput, CCancelToken cancel) override;

  private:
    struct CContourPlan;
    // The resolved settings of a contour pocket; false when it cannot be cut (an error says why
    // unless the depth is empty).
    bool PlanContourPocket(const CCutToolPathConfig& config, bool forOutput, CContourPlan& plan);
    // The wall contours and the finish and roughing levels of the polygon, each running the
    // way it is cut, counted as they are made; the roughing levels are left to be the finish
    // levels when the widths are one.
    void MakePocketContours(const CContourPlan& plan, const CDPolygonWithHoles& polygon,
                            CPocketRings& rings, CCancelToken cancel);
    // Up to `levels` levels of one kind, width apart, outside the outline first (beside it) and
    // then inside, their contours appended to the kind's list of the rings (`kind`), the rings
    // counted level by level.
    void MakeLevels(const CContourPlan& plan, CPocketLevels& offsets, int levels, double width,
                    CToolPathPointsArrayArray CPocketRings::*kind, CPocketRings& rings,
                    CCancelToken cancel) const;
    // The outline itself as a level between the last level outside it (outward) and the first
    // inside (inward), where the tool on those two would leave stock between them.
    void AddOutlineLevelWhereStockIsLeft(const CContourPlan& plan, const CPocketLevels& offsets,
                                         const CPolygonObjectsArray& outward,
                                         const CPolygonObjectsArray& inward,
                                         CToolPathPointsArrayArray& contours,
                                         CCancelToken cancel) const;
    // The contours of a kind of the rings linked into runs when connected paths are on, else each
    // closed on its own, the rings counted; false when cancelled.
    bool LinkPocketContours(const CContourPlan& plan, CPocketRings& rings,
                            CToolPathPointsArrayArray CPocketRings::*kind, double width,
                            CCancelToken cancel);
    // The walls, finish and roughing runs cut in depth passes into the group.
    void CutPocketContours(const CContourPlan& plan, CPocketRings& rings, CToolPathGroup& group,
                           CCancelToken cancel);
    // The roughing runs cut in depth passes from the start depth down to bottom (uncut below the
    // start depth) into `to`, recorded in the floor, with the numbers of each run's last pass
    // there (none when there is no roughing); false when cancelled.
    bool CutRoughingContours(const CContourPlan& plan, CToolPathPointsArrayArray& roughs,
                             double bottom, double uncut, CCutFloor& floor,
                             CToolPathSequenceArray& to,
                             std::vector<CCutFloor::CSequenceNumber>& lastPasses,
                             CCancelToken cancel);
};

}  // namespace

std::unique_ptr<CPocketStrategy> MakeContourPocket(CToolPathPlan& plan)
{
    return std::make_unique<CContourPocket>(plan);
}

// The settings of one contour-parallel pocket, worked out once.
struct CContourPocket::CContourPlan : CPocketPlan
{
    // Half the tool's cut width at the cut depth.
    double radius = 0.0;
    // Width and depth of cut of the wall pass.
    double fWOCBoundary = 0.0;
    double fDOCBoundary = 0.0;
    bool connected = false;
    // Contours further apart than the tool is wide are cut one by one.
    bool separateRuns = false;
    // The finish pass takes the whole depth: no roughing.
    bool finishOnly = false;
};

void CContourPocket::Generate(const CCutToolPathConfig& config, CToolPathGroup& group,
                              const CDPolygonWithHoles& polygon, bool forOutput,
                              CCancelToken cancel)
{
    group.RemoveAll();
    CContourPlan plan;
    if (!PlanContourPocket(config, forOutput, plan)) return;
    CPocketRings rings(m_pather);
    MakePocketContours(plan, polygon, rings, cancel);
    if (cancel.IsCancelled() ||
        (rings.boundaries.empty() && rings.finishes.empty() && rings.roughs.empty()))
        return;
    if (!LinkPocketContours(plan, rings, &CPocketRings::roughs, plan.fWOCR, cancel) ||
        !LinkPocketContours(plan, rings, &CPocketRings::finishes, plan.fWOCF, cancel))
        return;
    // Levels of one width are linked once: the finish runs and the roughing runs are the same.
    if (rings.roughsAreFinishes) rings.roughs = rings.finishes;
    for (CToolPathPointsArray& contour : rings.boundaries)
        Close(contour);
    if (!rings.Count()) return;
    CutPocketContours(plan, rings, group, cancel);
}

bool CContourPocket::PlanContourPocket(const CCutToolPathConfig& config, bool forOutput,
                                       CContourPlan& plan)
{
    CCutToolPathConfig& active = plan.active;
    // An empty depth range and a drag tool's connected paths are judged before the stepover.
    ResolvePocket(config, plan);
    if (!plan.drag && active.GetFinishDepth(true) - active.GetStartDepth() <= kDepthRangeEpsilon)
        return false;
    if (plan.drag && config.GetUseConnectedPaths())
        m_pather.GetCutMessages().AddWarning(kDragConnected);
    double manualStepover = -1.0;
    if (!PlanPocket(config, kDragMinContourStepoverInches, forOutput, plan, manualStepover))
        return false;

    const double r = active.GetToolCutWidth() / 2;
    plan.radius = r;
    // A wider step than the radius would leave ridges between contours whatever the stepover
    // asked for, so every width is held below it. A drag tool scratches lines rather than
    // clearing an area: its stepover is kept.
    const double maxWOC = plan.drag ? 2 * manualStepover : kContourMaxWidthShare * r;
    switch (active.GetLocationType()) {
    case CCutToolPathConfig::LOCATION_INSIDE:
        plan.locationOffset = active.GetOffset() + r;
        break;
    case CCutToolPathConfig::LOCATION_OUTSIDE:
        plan.locationOffset = -(r + active.GetOffset());
        break;
    default:
        break;
    }
    bool haveSettings = true;
    if (!plan.drag) haveSettings = active.GetUseFinishPass(plan.useFinish, plan.style);
    if (plan.drag) plan.useFinish = false;

    const auto widthOfCut = [&](STYLE_TYPE widthStyle, bool finish) {
        double value = 0.0;
        if (!active.GetWidthOfCut(value, widthStyle, finish)) haveSettings = false;
        return std::max(value, m_pather.GetMinOffset());
    };
    const bool manual = manualStepover > 0;
    plan.fWOCR = manual ? manualStepover : widthOfCut(plan.style, false);
    plan.fWOCF = manual ? manualStepover : (plan.useFinish ? widthOfCut(plan.style, true) : 0.0);
    plan.fWOCBoundary = manual ? manualStepover : widthOfCut(STYLE_TYPE::EDGE, plan.useFinish);
    if (!haveSettings) m_pather.GetCutMessages().AddWarning(kNoMaterialSettings);
    plan.fWOCR = std::min(plan.fWOCR, maxWOC);
    plan.fWOCF = std::min(plan.fWOCF, maxWOC);
    plan.fWOCBoundary = std::min(plan.fWOCBoundary, maxWOC);

    const double effectiveFinish = active.GetFinishDepth(true);
    const double startDepth = active.GetStartDepth();
    if (plan.drag) {
        plan.fDOCR = effectiveFinish + kDragPassMargin;
    } else {
        active.GetDepthOfCut(plan.fDOCBoundary, STYLE_TYPE::SLOT, plan.useFinish);
        active.GetDepthOfCut(plan.fDOCF, plan.style, true);
        active.GetDepthOfCut(plan.fDOCR, plan.style, false);
        // Widths and depths divide the pocket into passes: a step that is not above zero would
        // never end.
        if (!m_pather.CheckStep(plan.fDOCR) || !m_pather.CheckStep(plan.fDOCBoundary) ||
            (plan.useFinish && !m_pather.CheckStep(plan.fDOCF)))
            return false;
    }
    if (!m_pather.CheckStep(plan.fWOCR) || (plan.useFinish && !m_pather.CheckStep(plan.fWOCF)) ||
        !m_pather.CheckStep(plan.fWOCBoundary))
        return false;
    plan.connected = active.GetUseConnectedPaths();
    plan.separateRuns = 2 * r < manualStepover && !plan.connected;
    plan.finishOnly = plan.useFinish && effectiveFinish - startDepth <= plan.fDOCF;
    return true;
}

void CContourPocket::MakePocketContours(const CContourPlan& plan, const CDPolygonWithHoles& polygon,
                                        CPocketRings& rings, CCancelToken cancel)
{
    // The polygon's rings are thinned within half the curve tolerance, so that thinning and the
    // chords of the offsets together stay within it.
    CDPolygonWithHoles source(polygon);
    for (CDPointSequence& ring : source.GetSequences())
        ring.GetPoints() = ThinFlattenedContour(ring.GetPoints(), plan.tolerance, true);
    const CDPoint2DArray& outline = source.GetOuter().GetPoints();
    if (outline.size() < 3) return;
    const CDAxisAlignedRect bounds(outline);
    const double extent =
        std::max(bounds.GetWidth(), bounds.GetHeight()) + 2 * std::max(0.0, -plan.locationOffset);
    const double smallestStep = plan.useFinish ? std::min(plan.fWOCR, plan.fWOCF) : plan.fWOCR;
    const int levels = 2 * static_cast<int>(extent / smallestStep) + 1;

    TOOL_CONSTANTS::DIRECTION_TYPE direction = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    plan.active.GetBoundaryDirection(direction);
    // The walls are cut as every other road cuts them: the offset gives the outline
    // counter-clockwise and the islands clockwise, each with the material on its right.
    const bool reverseWalls = plan.active.GetBoundaryWinding(CCutToolPathConfig::LOCATION_INSIDE) ==
                              CCutToolPathConfig::EPathWinding::Clockwise;
    CPocketLevels offsets(m_pather, source, plan.tolerance,
                          direction == TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB, reverseWalls);
    if (!plan.drag) {
        CPolygonObjectsArray walls;
        offsets.StartKind();
        offsets.RegionAt(plan.locationOffset, walls, cancel);
        offsets.AddContours(walls, rings.boundaries, true);
        if (!rings.Count()) return;
    }
    if (plan.useFinish)
        MakeLevels(plan, offsets, levels, plan.fWOCF, &CPocketRings::finishes, rings, cancel);
    if (plan.finishOnly) return;
    rings.roughsAreFinishes = plan.useFinish && std::abs(plan.fWOCF - plan.fWOCR) <= kSameWidth;
    if (!rings.roughsAreFinishes)
        MakeLevels(plan, offsets, levels, plan.fWOCR, &CPocketRings::roughs, rings, cancel);
}

void CContourPocket::MakeLevels(const CContourPlan& plan, CPocketLevels& offsets, int levels,
                                double width, CToolPathPointsArrayArray CPocketRings::*kind,
                                CPocketRings& rings, CCancelToken cancel) const
{
    CToolPathPointsArrayArray& contours = rings.*kind;
    // The levels of a kind, outside the outline first (beside it) and then inside, each width
    // further in than the last.
    offsets.StartKind();
    CPolygonObjectsArray region;
    CPolygonObjectsArray outward;
    for (int l = 1; l <= levels; ++l) {
        if (cancel.IsCancelled()) return;
        const double distance = plan.locationOffset + plan.fWOCBoundary + (l - 1) * width;
        offsets.RegionAt(distance, region, cancel);
        if (distance >= -kNoOffset) {
            if (distance > kNoOffset && !outward.empty())
                AddOutlineLevelWhereStockIsLeft(plan, offsets, outward, region, contours, cancel);
            outward.clear();
        }
        if (region.empty()) return;
        offsets.AddContours(region, contours, false);
        if (distance < -kNoOffset) outward = region;
        // Past the cut's limit its cancel stops the levels.
        static_cast<void>(rings.Count());
    }
}

void CContourPocket::AddOutlineLevelWhereStockIsLeft(const CContourPlan& plan,
                                                     const CPocketLevels& offsets,
                                                     const CPolygonObjectsArray& outward,
                                                     const CPolygonObjectsArray& inward,
                                                     CToolPathPointsArrayArray& contours,
                                                     CCancelToken cancel) const
{
    // Where the levels step across the outline and the step leaves stock between them (a bay
    // the outer level bridged beside strokes the inner level lost), the outline itself is a
    // level too: the tool on it reaches every place nearer than the levels on either side. A
    // drag tool scratches lines rather than clearing an area.
    if (plan.drag || !LeavesStockBetween(outward, inward, plan.radius,
                                         kStockCheckShare * plan.tolerance, cancel))
        return;
    offsets.AddContours(CPolygonObjectsArray(1, offsets.GetSource()), contours, false);
}

bool CContourPocket::LinkPocketContours(const CContourPlan& plan, CPocketRings& rings,
                                        CToolPathPointsArrayArray CPocketRings::*kind, double width,
                                        CCancelToken cancel)
{
    CToolPathPointsArrayArray& contours = rings.*kind;
    if (plan.separateRuns || !plan.connected || contours.empty()) {
        for (CToolPathPointsArray& contour : contours)
            Close(contour);
        return true;
    }
    CToolPathPointsArrayArray runs;
    {
        // The tree takes the contours over and counts what it holds while it links them, the
        // runs among it: the rings count them again only once the tree is gone.
        CToolPathPointsArrayArray taken = std::move(contours);
        contours = CToolPathPointsArrayArray();
        static_cast<void>(rings.Count());
        CContourTree tree(std::move(taken), width, cancel, CContourTree::MAX_LINK_STEPS, &m_pather);
        if (!tree.Connect(runs, cancel)) {
            if (cancel.IsCancelled()) return false;
            // Linking gave up: the runs it made are cut, and the contours it did not reach each
            // on its own.
            m_pather.GetCutMessages().AddWarning(kLinkingStopped);
            const std::size_t linked = runs.size();
            tree.TakeContoursLeft(runs);
            for (std::size_t r = linked; r < runs.size(); ++r)
                Close(runs[r]);
        }
    }
    contours = std::move(runs);
    static_cast<void>(rings.Count());
    return true;
}

void CContourPocket::CutPocketContours(const CContourPlan& plan, CPocketRings& rings,
                                       CToolPathGroup& group, CCancelToken cancel)
{
    // The machine cuts the regular runs (the roughing) before the final ones (the finish runs,
    // then the walls), and the runs are made in that order, so that the floor holds every run cut
    // before the one being entered. The finish runs take the last finish step of the depth.
    const CCutToolPathConfig& active = plan.active;
    const double startDepth = active.GetStartDepth();
    double bottom = active.GetFinishDepth(true);
    double uncut = bottom - startDepth;
    CToolPathPointsArrayArray& finishes = rings.finishes;
    CToolPathPointsArrayArray& roughs = rings.roughs;
    if (!finishes.empty()) {
        for (CToolPathPointsArray& run : finishes) {
            for (P& point : run)
                point.z = bottom;
            run.front().SetFlags(P::STYLE_SLOT | P::FEED);
        }
        bottom -= plan.fDOCF;
        uncut -= plan.fDOCF;
        if (uncut <= kNoDepthLeft) roughs.clear();
    }
    CCutFloor floor = MakeCutFloor(plan);
    std::vector<CCutFloor::CSequenceNumber> lastPasses;
    if (!CutRoughingContours(plan, roughs, bottom, uncut, floor, group.regularRuns, lastPasses,
                             cancel) ||
        !rings.Count())
        return;
    // A finish run is entered from the roughing's bottom only where the roughing cut the whole
    // tool's footprint that deep: the roughing contours leave ridges between them under a round
    // or pointed end, and stock where they do not reach the finish contours. Where the finish
    // runs are the roughing runs, each starts on its roughing run's last pass, which shows that.
    const bool onRoughs = rings.roughsAreFinishes && lastPasses.size() == finishes.size();
    for (std::size_t f = 0; f < finishes.size(); ++f) {
        if (cancel.IsCancelled()) return;
        const CToolPathPointsArray& run = finishes[f];
        const std::span<const CCutFloor::CSequenceNumber> hints =
            onRoughs ? std::span(&lastPasses[f], 1) : std::span<const CCutFloor::CSequenceNumber>();
        if (!AppendEntered(plan, std::max(run.front().z - plan.fDOCF, startDepth), run, hints,
                           floor, group.finalRuns, cancel))
            return;
    }
    for (CToolPathPointsArray& run : rings.boundaries) {
        if (cancel.IsCancelled()) return;
        m_pather.GenerateContourPasses(active, active.GetEntryPlunge(), run, plan.fDOCBoundary,
                                       startDepth, active.GetFinishDepth(true), STYLE_TYPE::SLOT,
                                       active.GetRampAngleRadians(), cancel);
        if (!run.empty())
            static_cast<void>(AppendWhole(plan, std::move(run), floor, group.finalRuns));
    }
}

bool CContourPocket::CutRoughingContours(const CContourPlan& plan,
                                         CToolPathPointsArrayArray& roughs, double bottom,
                                         double uncut, CCutFloor& floor, CToolPathSequenceArray& to,
                                         std::vector<CCutFloor::CSequenceNumber>& lastPasses,
                                         CCancelToken cancel)
{
    lastPasses.clear();
    if (roughs.empty() || uncut <= kPassEpsilon) return true;
    const CCutToolPathConfig& active = plan.active;
    const double startDepth = active.GetStartDepth();
    if (plan.separateRuns) {
        // Each run holds all its passes; one that gives none leaves the numbers short.
        for (CToolPathPointsArray& run : roughs) {
            if (cancel.IsCancelled()) return false;
            m_pather.GenerateContourPasses(active, active.GetEntryPlunge(), run, plan.fDOCR,
                                           startDepth, bottom, plan.style,
                                           active.GetRampAngleRadians(), cancel);
            if (!run.empty()) lastPasses.push_back(AppendWhole(plan, std::move(run), floor, to));
        }
        return true;
    }
    int passes = PassCount(uncut, plan.fDOCR);
    double step = uncut / passes;
    if (plan.drag) {
        passes = 1;
        bottom = active.GetFinishDepth(true);
        step = bottom - startDepth;
    }
    const int mark = plan.drag ? P::STYLE_SCRATCH : P::STYLE_SLOT;
    // Each pass sets the depth of every point and the flags of the first, so the runs are set in
    // place rather than copied per pass: a copy of a long run would touch fresh memory each time.
    // Every run is entered on itself as cut at the level above.
    std::vector<CCutFloor::CSequenceNumber> cutAbove(roughs.size());
    for (int i = 1; i <= passes; ++i) {
        const double depth = i == passes ? bottom : startDepth + i * step;
        for (std::size_t r = 0; r < roughs.size(); ++r) {
            if (cancel.IsCancelled()) return false;
            CToolPathPointsArray& run = roughs[r];
            for (P& point : run)
                point.z = depth;
            run.front().SetFlags(mark | P::FEED);
            const std::optional<CCutFloor::CSequenceNumber> cut = AppendEntered(
                plan, std::max(depth - step, startDepth), run,
                i == 1 ? std::span<const CCutFloor::CSequenceNumber>() : std::span(&cutAbove[r], 1),
                floor, to, cancel);
            if (!cut) return false;
            cutAbove[r] = *cut;
        }
    }
    lastPasses = std::move(cutAbove);
    return true;
}
