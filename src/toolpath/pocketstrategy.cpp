// The pocket road: what every pocket kind shares, from the checks of the polygon to the
// projection onto the adjustment surface.
#include "toolpath/pocketstrategy.h"

#include "core/programmingerror.h"
#include "core/stringtable.h"
#include "cuts/cutrepresentation.h"
#include "geometry/booleanops.h"
#include "geometry/point2d.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/generatorlimits.h"

#include <algorithm>
#include <iterator>
#include <utility>

namespace {

using TOOLPATH_GENERATION::kMinStepoverShare;
using TOOLPATH_GENERATION::kPointsBetweenCancelReads;

constexpr unsigned kStepoverTooSmall = 949;
constexpr unsigned kNoBallEnd = 2051;
constexpr unsigned kNotEnoughPoints = 1094;
constexpr unsigned kIslandsLost = 1260;

// Appends from to to, a share at a time; false (to cut short) when cancelled.
bool AppendPoints(CToolPathPointsArray& to, const CToolPathPointsArray& from, CCancelToken cancel)
{
    // Room for the whole of `from` is made at once, so the shares below never reallocate. On a
    // cancel `to` keeps the shares already copied.
    to.reserve(to.size() + from.size());
    for (std::size_t at = 0; at < from.size(); at += kPointsBetweenCancelReads) {
        if (cancel.IsCancelled()) return false;
        const auto first = from.begin() + static_cast<std::ptrdiff_t>(at);
        const auto last = from.begin() + static_cast<std::ptrdiff_t>(
                                             std::min(from.size(), at + kPointsBetweenCancelReads));
        to.insert(to.end(), first, last);
    }
    return true;
}

}  // namespace

// The piece must carry a polygon or, where that is null, a circle, which is read without a further
// check. The group is emptied first, so a cut refused by CheckCuttable leaves no runs from an
// earlier generation behind.
void CPocketStrategy::GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group,
                                    bool forOutput, CCancelToken cancel)
{
    group.RemoveAll();
    const CCutToolPathConfig& config = *piece.config;
    if (!m_pather.CheckCuttable(config, CToolPathPlan::ENarrowestTool::SmallestCutWidth)) return;
    if (piece.polygon != nullptr) {
        GeneratePocketSequence(*piece.polygon, config, group, forOutput, cancel);
        return;
    }
    // A circle whose kind clears polygons is given one: the circle at the machine's tolerance.
    CDPolygonWithHoles disc;
    disc.SetClosedFilled(true, config.GetFilled());
    piece.circle->Circle.GetPolygon(disc.GetOuter().GetPoints(), EToleranceKind::Machine,
                                    m_pather.GetPartUnits(), false);
    disc.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    GeneratePocketSequence(disc, config, group, forOutput, cancel);
}

void CPocketStrategy::GeneratePocketSequence(const CDPolygonWithHoles& polygon,
                                             const CCutToolPathConfig& config,
                                             CToolPathGroup& group, bool forOutput,
                                             CCancelToken cancel)
{
    group.RemoveAll();
    // Two points or fewer enclose no area, so the cut ends with a warning and an empty group.
    if (polygon.GetOuter().GetPoints().size() <= 2) {
        m_pather.GetCutMessages().AddWarning(kNotEnoughPoints);
        return;
    }
    // Worked on as a copy, because closing the outline and setting the windings change the polygon
    // and the caller's is const.
    CDPolygonWithHoles work(polygon);
    work.SetClosedFilled(true, true);
    work.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    work.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);

    CPolygonObjectsArray pieces;
    if (work.IsOutlineSimple()) {
        pieces.push_back(work);
    } else {
        // A self-crossing outline is pocketed piece by piece; its islands are cut out of every
        // piece, since machining them away would destroy the part.
        CPolygonObjectsArray outlinePieces;
        // From here `kept` carries the success of each step. Once it is false nothing is pocketed,
        // since a partial result could lack an island.
        bool kept = work.MakeSimple(outlinePieces, true);
        if (kept && work.GetHoleCount() > 0) {
            CPolygonObjectsArray islands;
            for (int i = 0; i < work.GetHoleCount(); ++i) {
                CDPolygonWithHoles& island = islands.emplace_back();
                island.GetOuter().GetPoints() = work.GetHole(i).GetPoints();
                // Each hole becomes the outline of a polygon of its own for the subtraction, so it
                // is wound as an outline and not clockwise as it was in `work`.
                island.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
            }
            kept = CBooleanOps().Execute(CBooleanOps::OPERATION_SUBTRACT, outlinePieces, islands,
                                         pieces, true);
        } else {
            // Also reached when MakeSimple failed; the pieces moved here are then not used, as the
            // check below returns.
            pieces = std::move(outlinePieces);
        }
        if (!kept) {
            m_pather.GetCutMessages().AddWarning(kIslandsLost);
            return;
        }
    }
    for (const CDPolygonWithHoles& piece : pieces) {
        if (cancel.IsCancelled()) return;
        // Each piece is generated into a group of its own, so that Generate does not meet the runs
        // of the pieces before it.
        CToolPathGroup pocket;
        Generate(config, pocket, piece, forOutput, cancel);
        // The runs move over: a pocket's runs may hold millions of points, and a cancelled
        // piece's are thrown away with the rest.
        if (cancel.IsCancelled()) return;
        for (auto [to, from] : {std::pair{&group.finalRuns, &pocket.finalRuns},
                                std::pair{&group.regularRuns, &pocket.regularRuns},
                                std::pair{&group.roughingToolRuns, &pocket.roughingToolRuns}})
            to->insert(to->end(), std::make_move_iterator(from->begin()),
                       std::make_move_iterator(from->end()));
    }
    // Projection waits until the runs of all pieces are gathered, so each run is projected once.
    // Inside the loop the earlier pieces' runs would be projected again with every new piece.
    if (!cancel.IsCancelled() && !IsNone(m_pather.GetSurface().get()))
        m_pather.ProjectGroup(group, cancel);
}

// A drag tool takes its stepover from the drag setting whether or not GetUseStepover is set;
// another tool without it gets the default result. The minimum is a share of the diameter for a
// milling tool, and a fixed length converted to the part's units for a drag tool: 0.01 inches is
// 0.254 in millimetres. A stepover equal to the minimum is accepted.
CManualStepover GetManualStepover(const CCutToolPathConfig& config, bool drag,
                                  double dragMinimumInches, ELengthUnit units)
{
    CManualStepover manual;
    if (!drag && !config.GetUseStepover()) return manual;
    double minimum = kMinStepoverShare * config.GetToolDiameter();
    if (drag) {
        config.GetDragStepover(manual.stepover);
        minimum = CUnits::ConvertLength(dragMinimumInches, ELengthUnit::Inches, units);
    } else {
        manual.stepover = config.GetStepover();
    }
    manual.tooSmall = manual.stepover < minimum;
    return manual;
}

// Has to run before PlanPocket, which reads the active configuration and the drag flag set here.
void CPocketStrategy::ResolvePocket(const CCutToolPathConfig& config, CPocketPlan& plan) const
{
    m_pather.ResolveInto(config, plan.active);
    plan.drag = plan.active.IsDragTool();
    plan.style = plan.drag ? TOOL_CONSTANTS::STYLE_TYPE::SCRATCH : TOOL_CONSTANTS::STYLE_TYPE::SLOT;
}

// The stepover is checked before any substitute is sought, so it is measured against the cut's own
// tool. `manualStepover` is written even when the check fails, and the tolerance and shared
// configuration are set only on success.
bool CPocketStrategy::PlanPocket(const CCutToolPathConfig& config, double dragMinimumInches,
                                 bool forOutput, CPocketPlan& plan, double& manualStepover)
{
    CCutToolPathConfig& active = plan.active;
    const CManualStepover manual =
        GetManualStepover(active, plan.drag, dragMinimumInches, m_pather.GetPartUnits());
    manualStepover = manual.stepover;
    if (manual.tooSmall) {
        m_pather.GetCutMessages().AddError(kStepoverTooSmall);
        return false;
    }
    if (!IsNone(m_pather.GetSurface().get())) {
        if (m_pather.GetSurfaceSubstitute(config, active)) {
            // The drag flag and style were taken from the configuration's own tool and hold for
            // the substitute only while it is a ball tool, which is never a drag tool.
            Require(active.GetToolEndType() == CMillToolGeometry::END_BALL && !plan.drag,
                    "a ball-end substitute is a ball tool standing in for a milling tool");
        } else {
            // Without a substitute the cut is not refused: it goes on with the tool it has.
            m_pather.GetCutMessages().AddWarning(
                GetResourceStringWith(kNoBallEnd, active.GetToolDescription(true)));
        }
    }
    plan.tolerance = m_pather.GetOffsetTolerance(forOutput);
    // Shared after the substitution, so that the runs carry the configuration of the tool that
    // really cuts them.
    plan.shared = m_pather.ShareConfig(active);
    return true;
}

CCutFloor CPocketStrategy::MakeCutFloor(const CPocketPlan& plan) const
{
    CCutFloor::CCutter cutter;
    // The floor works with a radius, while the configuration gives a diameter: a tool of 6 has a
    // radius of 3.
    cutter.radius = plan.active.GetToolDiameter() / 2;
    cutter.flatEnd = plan.active.GetToolEndType() == CMillToolGeometry::END_FLAT;
    return CCutFloor(cutter, plan.active.GetStartDepth(), m_pather.GetPointTolerance(), &m_pather);
}

// Joins an entry move and a run into one sequence, and records it in the floor. `run` must hold at
// least one point, as its first point places the entry. An empty result means that the count
// refused the run or that the copy was cancelled; in the second case a partly filled sequence
// stays at the end of `to`, unknown to the floor.
std::optional<CCutFloor::CSequenceNumber>
CPocketStrategy::AppendEntered(const CPocketPlan& plan, double top, const CToolPathPointsArray& run,
                               std::span<const CCutFloor::CSequenceNumber> hints, CCutFloor& floor,
                               CToolPathSequenceArray& to, CCancelToken cancel)
{
    const CToolPathPoint& first = run.front();
    // The height to enter from is asked of the floor at the run's first point, so it can reflect
    // the runs recorded there before.
    const double entryTop = floor.EntryTop(CDPoint2D(first.x, first.y), top, hints, cancel);
    m_pather.GeneratePlunge(plan.active.GetEntryPlunge(), plan.active, entryTop, run, m_entry,
                            false, plan.style, cancel);
    // Counted before the sequence is made, so a refusal leaves `to` as it was. An entry of 5
    // points and a run of 200 are counted as 205.
    if (!m_pather.CountRun(m_entry.size() + run.size())) return std::nullopt;
    CToolPathSequence& sequence = to.emplace_back();
    sequence.config = plan.shared;
    // Copied and not moved, since m_entry belongs to the strategy and outlives this call.
    sequence.points = m_entry;
    if (!AppendPoints(sequence.points, run, cancel)) return std::nullopt;
    // AddLast takes the last sequence of `to`, so the points must be complete before it is called.
    return floor.AddLast(to);
}

// Appends a run that needs no entry from here, taking over its array instead of copying it, so the
// caller must not rely on the contents of `run` afterwards. Unlike AppendEntered it ignores the
// answer of the count and appends the run even past the limit, so it has a sequence number to
// return in every case.
CCutFloor::CSequenceNumber CPocketStrategy::AppendWhole(const CPocketPlan& plan,
                                                        CToolPathPointsArray&& run,
                                                        CCutFloor& floor,
                                                        CToolPathSequenceArray& to)
{
    // Its passes were counted as they were made; a cut past its limit is stopped by its cancel.
    static_cast<void>(m_pather.CountRun(0));
    CToolPathSequence& sequence = to.emplace_back();
    sequence.config = plan.shared;
    sequence.points = std::move(run);
    return floor.AddLast(to);
}
