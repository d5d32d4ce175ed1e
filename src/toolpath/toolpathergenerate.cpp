// The generator's entry for one cut representation: each piece cut by the strategy of its road
// (toolpathstrategy.h), and the checks every road shares (the depth steps and the moves a cut may
// take, depth range, tool width, steps, the depth reached).
#include "core/countformat.h"
#include "core/stringtable.h"
#include "core/utilities.h"
#include "cuts/cutrepresentation.h"
#include "cuts/parts/basepart.h"
#include "machine/toolgeometry.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/cutsize.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/stockreach.h"
#include "toolpath/toolpather.h"
#include "toolpath/toolpathstrategy.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kToolTooNarrow = 479;
constexpr unsigned kDeeperThanPart = 1120;
constexpr unsigned kDeeperThanFlutes = 1121;
constexpr unsigned kDeeperThanFreeLength = 1122;
constexpr unsigned kNoToolPath = 1241;
constexpr unsigned kMemberLeftOut = 1399;  // "The cut %1 is left out of this combination. %2"
constexpr unsigned kStepTooSmall = 1242;
constexpr unsigned kBeyondStock = 3050;
constexpr unsigned kTooManyDepthSteps = 1262;
constexpr unsigned kTooManyMoves = 1263;
constexpr unsigned kPastMoveLimit = 1264;
constexpr unsigned kTooManyHoles = 1350;
constexpr unsigned kHolesPastMoveLimit = 1351;
// A tool that reaches past the stock's edge by no more than this only touches it (a profile
// round the whole part, rounding of the offsets).
constexpr double kStockEdgeToleranceInches = 0.001;

std::size_t MessageCount(const CResultWMessages& result)
{
    return result.GetErrors().size() + result.GetWarnings().size();
}

}  // namespace

CCutToolPathConfig CToolPather::Resolve(const CCutToolPathConfig& config) const
{
    CCutToolPathConfig resolved(config);
    config.GetResolvedCopy(resolved);
    resolved.PinToolLibrary(m_libraries.tools);
    return resolved;
}

void CToolPather::ResolveInto(const CCutToolPathConfig& config, CCutToolPathConfig& resolved) const
{
    resolved = Resolve(config);
    resolved.PinToolLibrary(m_libraries.tools);
}

std::shared_ptr<const CCutToolPathConfig> CToolPather::ShareConfig(const CCutToolPathConfig& config)
{
    if (!m_sharedConfig || !(*m_sharedConfig == config))
        m_sharedConfig = std::make_shared<const CCutToolPathConfig>(config);
    return m_sharedConfig;
}

bool CToolPather::CheckStep(double step)
{
    // A step below the point tolerance would divide a depth or a width into more passes than
    // any machine program can hold (and a zero step into endless ones).
    if (step >= m_pointTolerance) return true;
    RefusePasses(GetResourceString(kStepTooSmall));
    return false;
}

void CToolPather::RefusePasses(const std::string& text)
{
    m_cutMessages.AddError(text);
    if (std::ranges::find(m_passRefusals, text) == m_passRefusals.end())
        m_passRefusals.push_back(text);
}

bool CToolPather::CutErrorsRefusePassesOnly() const
{
    const std::vector<std::string>& errors = m_cutMessages.GetErrors();
    return !errors.empty() && std::ranges::all_of(errors, [this](const std::string& error) {
        return std::ranges::find(m_passRefusals, error) != m_passRefusals.end();
    });
}

double CToolPather::GetOffsetTolerance(bool forOutput) const
{
    return forOutput ? m_curveApproximation
                     : CUnits::ConvertLength(kPreviewToleranceInches, ELengthUnit::Inches,
                                             GetPart().GetUnits());
}

ELengthUnit CToolPather::GetPartUnits() const
{
    return GetPart().GetUnits();
}

// The pieces of a representation and the configurations that cut them.
struct CToolPather::CCutPieces
{
    CCutToolPathConfig config;
    // The ball-end tool that cuts a pocket on an adjustment surface in place of the cut's own,
    // when one stands in.
    std::optional<CCutToolPathConfig> substitute;
    std::vector<CToolPathPiece> pieces;

    [[nodiscard]] const CCutToolPathConfig& CuttingConfig(const CToolPathRoad& road) const
    {
        return road.cutsWithSurfaceSubstitute && substitute ? *substitute : config;
    }
    // The drill pattern the pieces cut, whose refusals speak of holes; none for any other
    // representation. Read off the pieces, which alone tell a representation's kind.
    [[nodiscard]] const CCutDrillHolesRep* Holes() const
    {
        const auto pattern = std::ranges::find_if(
            pieces, [](const CToolPathPiece& piece) { return piece.holes != nullptr; });
        return pattern == pieces.end() ? nullptr : pattern->holes;
    }
};

void CToolPather::TakeApart(const CCutRepresentationBase& rep, CCutPieces& parts) const
{
    // Filled in place: a configuration's copies leave its pin to the tool library behind.
    ResolveInto(rep.Config, parts.config);
    parts.substitute.emplace();
    if (!GetSurfaceSubstitute(rep.Config, *parts.substitute)) parts.substitute.reset();
    parts.pieces = GetPieces(rep);
}

void CToolPather::GenerateToolPathGroups(const std::shared_ptr<const CCutRepresentationBase>& rep,
                                         CToolPathGroupArray& out, bool forOutput,
                                         CCancelToken cancel, CMoveAllowance* shared)
{
    out.clear();
    assert(rep && "a representation to generate from");
    if (!rep) return;
    // Told whatever the cut's own paths come to: a member left out is missing from them.
    for (const CCutRepresentationBase::CLeftOutMember& member : rep->LeftOutMembers)
        m_cutMessages.AddWarning(
            GetResourceStringWithArguments(kMemberLeftOut, {member.Name, member.Warning}));
    const std::size_t messagesBefore = MessageCount(m_cutMessages);
    CCutPieces parts;
    TakeApart(*rep, parts);
    // Judged before anything is made: the steps and moves of a cut no job can hold would take all
    // memory long before any later check.
    if (!CheckDepthSteps(parts) || !CheckCutSize(parts, forOutput)) return;
    if (!GeneratePieces(parts, out, forOutput, cancel, shared)) return;

    if (!cancel.IsCancelled()) CheckDepth(out, parts.config, cancel);
    if (!cancel.IsCancelled()) CheckStockEdge(out, parts.config);
    // A cut that silently gives nothing would be missing from the program unnoticed; a shape
    // too small to be one says that rather than point at its depths or its tool.
    if (out.empty() && !cancel.IsCancelled() && MessageCount(m_cutMessages) == messagesBefore) {
        if (rep->EmptyWarning.empty())
            m_cutMessages.AddWarning(kNoToolPath);
        else
            m_cutMessages.AddWarning(rep->EmptyWarning);
    }
}

bool CToolPather::GeneratePieces(const CCutPieces& parts, CToolPathGroupArray& out, bool forOutput,
                                 CCancelToken cancel, CMoveAllowance* shared)
{
    // The strategies read the meter's token: past the limit it stops them as a cancel does. The
    // meter counts this cut only, however its generation ends.
    CMoveMeter& meter = m_meter.emplace(m_moveLimit, cancel, shared);
    struct CMeterEnd
    {
        std::optional<CMoveMeter>& meter;
        std::size_t& peak;
        ~CMeterEnd()
        {
            peak = meter->GetPeak();
            meter.reset();
        }
    } const meterEnd{m_meter, m_countedPeak};
    const CResultWMessages before = m_cutMessages;
    // The holes of a drill pattern made whole before the cut stopped.
    std::size_t holesMade = 0;
    for (const CToolPathPiece& piece : parts.pieces) {
        if (meter.GetToken().IsCancelled()) break;
        if (IsRoundHoles(piece)) {
            holesMade += GenerateRoundHoles(piece, out, forOutput, meter.GetToken());
            continue;
        }
        CToolPathGroup& group = out.emplace_back();
        CToolPathRoad::Of(piece)
            .make(piece, *this)
            ->GeneratePiece(piece, group, forOutput, meter.GetToken());
        // A plunged hole is one run, kept once it was counted.
        if (piece.holes != nullptr) holesMade += group.finalRuns.size();
        // The room the runs' vectors keep beyond their points is held with them.
        static_cast<void>(meter.HoldMemory(GetRoomBeyondRuns(group)));
    }
    if (meter.IsPastLimit()) {
        const CCutDrillHolesRep* const pattern = parts.Holes();
        // What was made goes back to the allocator now, not when the caller drops the groups.
        CToolPathGroupArray().swap(out);
        // The cut is refused for its size alone: what its pieces said on the way (a division onto
        // the surface that gave up where the runs grew without end, say) was said of passes that
        // are not made.
        m_cutMessages = before;
        RefusePasses(
            pattern != nullptr
                ? GetResourceStringWithArguments(
                      kHolesPastMoveLimit,
                      {FormatUserCount(pattern->Holes.GetCount()), FormatUserCount(holesMade)})
                : GetResourceStringWithArguments(kPastMoveLimit, {FormatUserCount(m_moveLimit)}));
        return false;
    }
    std::erase_if(out, [](const CToolPathGroup& group) { return group.IsEmpty(); });
    return true;
}

std::size_t CToolPather::GenerateRoundHoles(const CToolPathPiece& pattern, CToolPathGroupArray& out,
                                            bool forOutput, CCancelToken cancel)
{
    const std::size_t count = pattern.holes->Holes.GetCount();
    if (count == 0) return 0;
    // Every hole is the same circle moved, so the rule gives every hole the road of the first,
    // and one strategy cuts them all: a strategy keeps nothing of one piece for the next.
    CDPolygonWithHoles moved;
    const CToolPathPiece first = HolePiece(pattern, 0, moved);
    const std::unique_ptr<CToolPathStrategy> strategy = CToolPathRoad::Of(first).make(first, *this);
    // Room for the groups up front: grown as they come, they would be moved about twice over.
    out.reserve(out.size() + std::min(count, GetMovesLeft() / CMoveMeter::GROUP_WEIGHT));
    std::size_t made = 0;
    for (std::size_t i = 0; i < count && !cancel.IsCancelled(); ++i) {
        if (!CountMoves(CMoveMeter::GROUP_WEIGHT)) break;
        const CToolPathPiece hole = HolePiece(pattern, i, moved);
        CToolPathGroup& group = out.emplace_back();
        strategy->GeneratePiece(hole, group, forOutput, cancel);
        // The room the hole's runs keep beyond their points is held with them.
        static_cast<void>(HoldMemory(GetRoomBeyondRuns(group)));
        if (!cancel.IsCancelled()) ++made;
    }
    return made;
}

bool CToolPather::CountMoves(std::size_t moves)
{
    return !m_meter || m_meter->Count(moves);
}

bool CToolPather::CountRun(std::size_t moves)
{
    return CountMoves(moves + CMoveMeter::RUN_WEIGHT);
}

bool CToolPather::HasRoomForMoves(std::size_t moves)
{
    return !m_meter || m_meter->HasRoomFor(moves);
}

std::size_t CToolPather::GetMovesLeft() const
{
    return m_meter ? m_meter->GetLeft() : std::numeric_limits<std::size_t>::max();
}

bool CToolPather::HoldMemory(std::size_t bytes)
{
    return !m_meter || m_meter->HoldMemory(bytes);
}

void CToolPather::ReleaseMemory(std::size_t bytes)
{
    if (m_meter) m_meter->ReleaseMemory(bytes);
}

double CToolPather::EstimateMoves(const CCutRepresentationBase& rep, bool forOutput) const
{
    CCutPieces parts;
    TakeApart(rep, parts);
    return EstimateMoves(parts, forOutput);
}

double CToolPather::EstimateMoves(const CCutPieces& parts, bool forOutput) const
{
    CCutSizeScale scale;
    scale.pointTolerance = m_pointTolerance;
    scale.minOffset = m_minOffset;
    scale.curveTolerance = GetOffsetTolerance(forOutput);
    // Projected runs are divided into stretches of the curve approximation.
    scale.surfaceStep = IsNone(m_surface.get()) ? 0.0 : m_curveApproximation;
    scale.minDepthRange = m_minDepthRange;
    scale.minHalfCutWidth = m_minHalfCutWidth;
    scale.spindleControl = m_spindleControl;
    scale.units = GetPart().GetUnits();
    double moves = 0.0;
    for (const CToolPathPiece& piece : parts.pieces) {
        const CToolPathRoad& road = CToolPathRoad::Of(piece);
        const double each = road.estimateMoves(piece, parts.CuttingConfig(road), scale);
        moves += IsRoundHoles(piece) ? EstimateRoundHolesMoves(piece, each) : each;
    }
    return moves;
}

double CToolPather::GetFinestStep(const CCutToolPathConfig& config, bool cutsInLayers) const
{
    double finest = GetFinestEntryStep(config, config.GetEntryPlunge());
    if (!cutsInLayers) return finest;
    using TOOL_CONSTANTS::STYLE_TYPE;
    for (const STYLE_TYPE style : {STYLE_TYPE::SLOT, STYLE_TYPE::EDGE}) {
        for (const bool finishPass : {false, true}) {
            double step = 0.0;
            if (config.GetDepthOfCut(step, style, finishPass) && step > 0)
                finest = std::min(finest, std::max(step, m_pointTolerance));
        }
    }
    return finest;
}

bool CToolPather::CheckDepthSteps(const CCutPieces& parts)
{
    // A drag tool scratches in one pass, plunged straight.
    const CCutToolPathConfig& config = parts.config;
    if (config.IsDragTool()) return true;
    const double start = config.GetStartDepth();
    const double finish = config.GetFinishDepth(true);
    if (finish - start <= 0) return true;
    double finest = std::numeric_limits<double>::infinity();
    for (const CToolPathPiece& piece : parts.pieces) {
        const CToolPathRoad& road = CToolPathRoad::Of(piece);
        finest = std::min(finest, GetFinestStep(parts.CuttingConfig(road), road.cutsInLayers));
    }
    // Counted as doubles: the steps of a million by the finest step overflow an int.
    const double steps = std::ceil((finish - start - kPassEpsilon) / finest);
    if (steps <= MAX_DEPTH_STEPS) return true;
    const ELengthUnit units = GetPart().GetUnits();
    RefusePasses(GetResourceStringWithArguments(
        kTooManyDepthSteps,
        {FormatUserWholeNumber(steps), CUnits::FormatLength(start, units),
         CUnits::FormatLength(finish, units), FormatUserWholeNumber(MAX_DEPTH_STEPS)}));
    return false;
}

bool CToolPather::CheckCutSize(const CCutPieces& parts, bool forOutput)
{
    const double moves = EstimateMoves(parts, forOutput);
    // Written so that a count that is not a number is refused too.
    if (moves <= MAX_CUT_MOVES) return true;
    if (const CCutDrillHolesRep* const pattern = parts.Holes()) {
        // Said in holes: the depth of cut and the stepover do not make a pattern's moves.
        const std::size_t holes = pattern->Holes.GetCount();
        const double perHole = moves / static_cast<double>(holes);
        RefusePasses(GetResourceStringWithArguments(
            kTooManyHoles, {FormatUserCount(holes),
                            FormatUserCount(static_cast<std::size_t>(MAX_CUT_MOVES / perHole))}));
        return false;
    }
    RefusePasses(GetResourceStringWithArguments(
        kTooManyMoves, {FormatUserWholeNumber(moves), FormatUserWholeNumber(MAX_CUT_MOVES)}));
    return false;
}

void CToolPather::CheckDepth(const CToolPathGroupArray& groups, const CCutToolPathConfig& config,
                             CCancelToken cancel)
{
    double deepest = -std::numeric_limits<double>::max();
    for (const CToolPathGroup& group : groups) {
        for (const CToolPathSequenceArray* runs : {&group.finalRuns, &group.regularRuns}) {
            for (const CToolPathSequence& sequence : *runs) {
                if (cancel.IsCancelled()) return;
                for (const CToolPathPoint& point : sequence.points)
                    deepest = std::max(deepest, point.z);
            }
        }
    }
    // A cut exactly through the part is what a cut-out asks for; only deeper reaches the bed.
    // Whatever the kind of tool: a drag tool pressed through the part scratches the bed too.
    if (deepest > m_partThickness + kSameDepth) m_cutMessages.AddWarning(kDeeperThanPart);
    if (config.GetToolFreeLength() < deepest)
        m_cutMessages.AddError(kDeeperThanFreeLength);
    else if (CMillToolGeometry::HasFlutes(config.GetToolEndType()) &&
             config.GetToolCuttingLength() < deepest)
        // A drag tool's point has no flutes, so no flute length to go past.
        m_cutMessages.AddWarning(kDeeperThanFlutes);
}

void CToolPather::CheckStockEdge(const CToolPathGroupArray& groups,
                                 const CCutToolPathConfig& config)
{
    const double reach = MeasureReachBeyondStock(groups, m_stock, config.GetToolCutWidth() / 2);
    const ELengthUnit units = GetPart().GetUnits();
    if (reach <= CUnits::ConvertLength(kStockEdgeToleranceInches, ELengthUnit::Inches, units))
        return;
    m_cutMessages.AddWarning(
        GetResourceStringWith(kBeyondStock, CUnits::FormatLength(reach, units)));
}

bool CToolPather::CheckCuttable(const CCutToolPathConfig& config, ENarrowestTool narrowest)
{
    const CCutToolPathConfig resolved = Resolve(config);
    if (LiesAbovePart(resolved, m_minDepthRange)) {
        m_cutMessages.AddWarning(kAbovePart);
        return false;
    }
    if (IsToolTooNarrow(resolved, m_minHalfCutWidth, narrowest)) {
        m_cutMessages.AddWarning(kToolTooNarrow);
        return false;
    }
    return true;
}
