/*
 * Cuts a document's tool paths out of the stock and prepares what the 3D view draws: the mesh, the
 * tool-path lines, the rapid moves and the direction symbols. CutStock lays out the stock and then
 * either cuts ready tool paths on the calling thread or has GenerateToolPaths make them on several
 * threads. Both ways send each cut through CutOneCut, which cuts the mesher and collects the cut's
 * lines in one pass. The threads share an atomic line budget, but each has its own mesher slot and
 * line list, merged at the end. Rapid moves and symbols are derived from the merged lines, and
 * BuildMesh may run only after CutStock has returned true.
 */
#include "document/view3dcomputation.h"

#include "document/stockcutting.h"
#include "document/view3dsymbols.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <string>
#include <thread>

namespace {

// How far above the surface it cuts a tool-path line is drawn, in the part's unit, so that the
// surface does not hide it.
constexpr double kLineLift = 0.01;
// The segments of the full circle an arc point is drawn as.
constexpr int kCircleSegments = 360;
// The tool-path phase's progress: a first step once it starts, the cuts up to 90, then 92 when
// the calling thread's slot is applied and 93 when the slots are merged.
constexpr int kFirstProgress = 3;
constexpr int kToolPathShare = 90;
constexpr int kAppliedProgress = 92;
constexpr int kMergedProgress = 93;

// Appends the lines of one group's runs, each strip's room taken from the budget first; false,
// with the strips appended so far kept, when the budget ran out.
bool AppendGroupLines(const CToolPathGroup& group, int cutNumber, double scale,
                      std::uint32_t colour, C3DViewLineStrips& lines, C3DViewLineBudget& budget,
                      CCancelToken cancel)
{
    // The strips follow the machining order, roughing, regular, final, because
    // Build3DViewRapidMoves later links each strip to the next one. A run without points is
    // skipped before it can take room from the budget.
    for (const CToolPathSequenceArray* sequences :
         {&group.roughingToolRuns, &group.regularRuns, &group.finalRuns})
        for (const CToolPathSequence& sequence : *sequences)
            if (!sequence.points.empty() &&
                !Append3DViewRunStrip(lines, sequence.points, sequence.config->IsDragTool(), scale,
                                      cutNumber, colour, cancel, &budget))
                return false;
    return true;
}

// Merges the slots, every one applied, into the stock, reporting the two steps.
void MergeSlots(C3DMesher& mesher, CCancelToken cancel, const std::function<void(int)>& report)
{
    report(kAppliedProgress);
    report(kMergedProgress);
    if (!cancel.IsCancelled()) mesher.MergeStocks(cancel);
}

}  // namespace

// The calling thread cuts too, so cores - 2 helpers leave one core free. 8 cores and 3 shapes give
// min(6, 2) = 2 helpers, at most one thread per shape. The early return also keeps both unsigned
// subtractions from wrapping round at 0 or 1.
std::size_t Get3DViewToolPathHelpers(unsigned cores, std::size_t count)
{
    if (cores <= 2 || count <= 1) return 0;
    return std::min<std::size_t>(cores - 2, count - 1);
}

bool Is3DViewRefinedInParallel(unsigned cores)
{
    return cores > 2;
}

// A positive coreCount in the input overrides the hardware. The standard library may report 0 when
// it cannot tell the number of cores, which counts as 1 here.
unsigned Get3DViewCoreCount(const C3DViewInput& input)
{
    return input.coreCount > 0 ? input.coreCount
                               : std::max(1U, std::thread::hardware_concurrency());
}

// For each cut number from 1 up, moves over the strips of the first source that has it, in that
// source's order. Sources with the cuts 1, 3 and 2, 4 give 1, 2, 3, 4. Strips numbered below 1 are
// dropped.
C3DViewLineStrips Merge3DViewLinesByCutNumber(std::vector<C3DViewLineStrips> sources)
{
    C3DViewLineStrips merged;
    int largest = 0;
    std::size_t total = 0;
    for (const C3DViewLineStrips& source : sources) {
        total += source.strips.size();
        for (const int number : source.cutNumbers)
            largest = std::max(largest, number);
    }
    merged.strips.reserve(total);
    merged.cutNumbers.reserve(total);
    for (int number = 1; number <= largest; ++number)
        for (C3DViewLineStrips& source : sources) {
            bool found = false;
            for (std::size_t i = 0; i < source.strips.size(); ++i)
                if (source.cutNumbers[i] == number) {
                    merged.strips.push_back(std::move(source.strips[i]));
                    merged.cutNumbers.push_back(number);
                    found = true;
                }
            // One thread makes all of a shape's strips, so no later source needs to be searched
            // for this number.
            if (found) break;
        }
    return merged;
}

// Scales the longer side of the stock to 2 units: 400 by 200 gives 0.005, so a view of 2 by 1. A
// stock without size gets 1, which avoids a division by zero.
double Get3DViewScale(const CPartStock& stock)
{
    const double longer = std::max(stock.Width, stock.Height);
    return longer > 0.0 ? 2.0 / longer : 1.0;
}

// Takes the whole amount or nothing, from several threads at once. A failed exchange loads the
// current value into left, so the check is made again before the next try. With 10 left and two
// threads asking for 6, one gets them and the other then sees 4 and is refused.
bool C3DViewLineBudget::Take(std::size_t vertices)
{
    std::size_t left = m_left.load();
    do {
        if (vertices > left) return false;
    } while (!m_left.compare_exchange_weak(left, left - vertices));
    return true;
}

// Must count exactly what Append3DViewRunStrip appends, since room is taken by this count and
// given back by the strip's size. A plain point, an arc point with its centre and another plain
// point give 1 + 361 + 1 = 363. An arc flag on the last point has no centre after it and counts as
// a plain point.
std::size_t Get3DViewStripVertexCount(const CToolPathPointsArray& run)
{
    std::size_t count = 0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        ++count;
        const int flags = run[i].GetFlags();
        if ((flags & (CToolPathPoint::CIRCLE_CW | CToolPathPoint::CIRCLE_CCW)) == 0 ||
            i + 1 >= run.size())
            continue;
        // The arc's segments stand for the centre that follows it.
        count += kCircleSegments;
        ++i;
    }
    return count;
}

// Returns false only when the budget refuses the strip, and lines is then unchanged. Without a
// budget there is no limit. The room taken includes the rapid moves that this strip will bring
// later.
bool Append3DViewRunStrip(C3DViewLineStrips& lines, const CToolPathPointsArray& run, bool dragTool,
                          double scale, int cutNumber, std::uint32_t colour, CCancelToken cancel,
                          C3DViewLineBudget* budget)
{
    const std::size_t vertices = Get3DViewStripVertexCount(run);
    if (budget != nullptr && !budget->Take(vertices + k3DViewRapidVerticesPerStrip)) return false;
    std::vector<C3DViewLineVertex>& strip = lines.strips.emplace_back();
    lines.cutNumbers.push_back(cutNumber);
    strip.reserve(vertices);
    // Smaller z is higher, so subtracting the lift raises the line. A drag tool's line ignores the
    // point's depth and lies just above the stock's top. At scale 0.005 a depth of 3 becomes 2.99
    // * 0.005 = 0.01495.
    const auto depth = [&](double z) {
        return static_cast<float>((dragTool ? -kLineLift : z - kLineLift) * scale);
    };
    const auto vertex = [&](double x, double y, double z) {
        strip.push_back(
            {static_cast<float>(x * scale), static_cast<float>(y * scale), depth(z), colour});
    };
    for (std::size_t i = 0; i < run.size(); ++i) {
        // A cancel must not look like a spent budget, so it returns true with the strip cut short;
        // callers check the token themselves.
        if (cancel.IsCancelled()) return true;
        const CToolPathPoint& p = run[i];
        vertex(p.x, p.y, p.z);
        const int flags = p.GetFlags();
        const bool clockwise = (flags & CToolPathPoint::CIRCLE_CW) != 0;
        if (!clockwise && (flags & CToolPathPoint::CIRCLE_CCW) == 0) continue;
        if (i + 1 >= run.size()) continue;
        const CToolPathPoint& centre = run[i + 1];
        const double start = std::atan2(p.y - centre.y, p.x - centre.x);
        const double radius = centre.GetDistanceXY(p);
        // An arc is drawn as a full circle. k starts at 1 because the arc point itself is already
        // in the strip, and the last step comes back to it. From (10, 0) round (0, 0), step 90 is
        // at (0, -10) clockwise and at (0, 10) counterclockwise.
        for (int k = 1; k <= kCircleSegments; ++k) {
            const double a = k * 6.2831855 / kCircleSegments;
            const double angle = clockwise ? start - a : start + a;
            vertex(std::cos(angle) * radius + centre.x, std::sin(angle) * radius + centre.y,
                   centre.z);
        }
        // The centre is no point of the path, so it is skipped, as in the count.
        ++i;
    }
    return true;
}

// Links the strips in their given order: from home at rapid height to above the first start and
// down, then from each end up, across and down to the next start, and at last back home. Two
// strips A and B give three rapid strips of 3, 4 and 3 vertices. home must already be in the
// view's scale, as the vertices are.
C3DViewLineStrips Build3DViewRapidMoves(const C3DViewLineStrips& toolPaths, const CDPoint2D& home,
                                        float rapidHeight, std::uint32_t colour)
{
    C3DViewLineStrips rapids;
    const auto nonEmpty = [](const std::vector<C3DViewLineVertex>& strip) {
        return !strip.empty();
    };
    // Past this check at least one strip has vertices, so end is surely set when the way home is
    // built from it.
    if (std::none_of(toolPaths.strips.begin(), toolPaths.strips.end(), nonEmpty)) return rapids;
    const C3DViewLineVertex homeVertex{static_cast<float>(home.x), static_cast<float>(home.y),
                                       rapidHeight, colour};
    const auto above = [&](C3DViewLineVertex v) {
        v.z = rapidHeight;
        v.colour = colour;
        return v;
    };
    std::optional<C3DViewLineVertex> end;
    for (const std::vector<C3DViewLineVertex>& strip : toolPaths.strips) {
        if (strip.empty()) continue;
        std::vector<C3DViewLineVertex>& rapid = rapids.strips.emplace_back();
        // Rapid moves belong to no cut; cut numbers start at 1, so 0 marks them.
        rapids.cutNumbers.push_back(0);
        if (end) {
            rapid.push_back(*end);
            rapid.push_back(above(*end));
        } else {
            rapid.push_back(homeVertex);
        }
        rapid.push_back(above(strip.front()));
        C3DViewLineVertex start = strip.front();
        start.colour = colour;
        rapid.push_back(start);
        end = strip.back();
        end->colour = colour;
    }
    rapids.strips.push_back({*end, above(*end), homeVertex});
    rapids.cutNumbers.push_back(0);
    return rapids;
}

CDPoint2D Get3DViewHome(const CBasePart& part, double scale)
{
    const CDPoint2D origin = part.GetXYOrigin();
    return {origin.x * scale, origin.y * scale};
}

// The budget reads m_input because the parameter has been moved from by then. Members are
// initialised in the order of their declaration, so m_input must stay declared before
// m_lineBudget.
C3DViewComputation::C3DViewComputation(C3DViewInput input, CProgress progress, CCancelToken cancel)
    : m_input(std::move(input)),
      m_progress(std::move(progress)),
      m_cancel(cancel),
      m_lineBudget(m_input.lineVertexLimit)
{}

// Keeps the smallest number, not the first one added, so the result does not depend on which
// thread finished first: adding 5 and then 3 gives first cut 3 of 2 cuts.
void C3DViewComputation::CLinesLeftOut::Add(int cutNumber)
{
    firstCutNumber = cuts == 0 ? cutNumber : std::min(firstCutNumber, cutNumber);
    ++cuts;
}

void C3DViewComputation::CLinesLeftOut::Add(const CLinesLeftOut& other)
{
    // The number of an empty tally means nothing and must not enter the minimum.
    if (other.cuts == 0) return;
    firstCutNumber =
        cuts == 0 ? other.firstCutNumber : std::min(firstCutNumber, other.firstCutNumber);
    cuts += other.cuts;
}

// Runs on several threads at once, each with its own slot, lines and leftOut. Running out of line
// budget ends only the drawing: the remaining groups are still cut, so the stock is complete even
// when the cut's lines are missing.
void C3DViewComputation::CutOneCut(const CToolPathGroupArray& groups, int cutNumber, int slot,
                                   double scale, C3DViewLineStrips& lines, CLinesLeftOut& leftOut)
{
    const std::size_t firstStrip = lines.strips.size();
    bool keepLines = true;
    for (const CToolPathGroup& group : groups) {
        if (m_cancel.IsCancelled()) return;
        CutToolPathGroup(*m_mesher, group, static_cast<std::uint16_t>(cutNumber), slot, m_cancel);
        keepLines = keepLines && AppendGroupLines(group, cutNumber, scale, m_input.toolPathColour,
                                                  lines, m_lineBudget, m_cancel);
    }
    if (keepLines) return;
    // A cut is drawn whole or not at all: its strips so far give their room back, and that of
    // the rapid moves they brought.
    for (std::size_t i = firstStrip; i < lines.strips.size(); ++i)
        m_lineBudget.GiveBack(lines.strips[i].size() + k3DViewRapidVerticesPerStrip);
    lines.strips.resize(firstStrip);
    lines.cutNumbers.resize(firstStrip);
    leftOut.Add(cutNumber);
}

// Cut numbers start at 1, shape indexes at 0. Ready tool paths come without shapes, so their cuts
// are named by their number.
std::string C3DViewComputation::CutName(int cutNumber) const
{
    const auto index = static_cast<std::size_t>(cutNumber - 1);
    const CCutRepresentationArray& shapes = m_input.source.GetShapes();
    return index < shapes.size() ? shapes[index]->Name : std::to_string(cutNumber);
}

void C3DViewComputation::SetNotice(const CLinesLeftOut& leftOut, const CLinesLeftOut& outOfMemory)
{
    m_notice = {};
    const auto named = [this](const CLinesLeftOut& cuts) {
        return cuts.cuts == 0 ? C3DViewNotice::CCuts{}
                              : C3DViewNotice::CCuts{cuts.cuts, CutName(cuts.firstCutNumber)};
    };
    m_notice.linesLeftOut = named(leftOut);
    if (leftOut.cuts > 0) m_notice.vertexLimit = m_input.lineVertexLimit;
    m_notice.tooLargeForMemory = named(outOfMemory);
    // In cut order, a combination's members left out just after the combination.
    C3DViewNotice::CCuts& without = m_notice.withoutToolPath;
    const auto add = [&](const std::string& name, const std::string& reason) {
        // Every entry is counted, but only the first gives its name and reason.
        if (without.cuts++ > 0) return;
        without.firstCutName = name;
        m_notice.firstReason = reason;
    };
    for (const auto& shape : m_input.source.GetShapes()) {
        if (!shape->EmptyWarning.empty()) add(shape->Name, shape->EmptyWarning);
        for (const CCutRepresentationBase::CLeftOutMember& member : shape->LeftOutMembers)
            add(member.Name, member.Warning);
    }
}

void C3DViewComputation::Report(int value) const
{
    if (m_progress) m_progress(value);
}

// Maps a phase's 0 to 100 onto its share of the whole. With two phases, 90 in the first is
// reported as 45 and 50 in the second as 75. CutStock must have set m_phaseCount before.
void C3DViewComputation::ReportPhase(int value) const
{
    Report(m_phase * 100 / m_phaseCount + value / m_phaseCount);
}

// Returns false only when there is no part. A cancel also returns true, with incomplete data, so
// the caller has to check the token.
bool C3DViewComputation::CutStock()
{
    const CBasePart* part =
        m_input.snapshot && m_input.snapshot->Part ? m_input.snapshot->Part->GetPart() : nullptr;
    if (part == nullptr) return false;
    const CPartStock& stock = m_input.stock;
    m_mesher.emplace(stock.Width, stock.Height, stock.Thickness, m_input.quality, 1);
    m_mesher->LayOutStock(stock.Shape == EStockShape::Stadium ? C3DMesher::EStockSolid::Stadium
                                                              : C3DMesher::EStockSolid::Block,
                          m_cancel, static_cast<int>(Get3DViewCoreCount(m_input)));

    assert(m_input.cutToolPaths.empty() || m_input.source.GetShapes().empty());
    const double scale = Get3DViewScale(stock);
    const bool hasCuts = !m_input.cutToolPaths.empty() || !m_input.source.GetShapes().empty();
    // With cuts, the second phase is the meshing in BuildMesh; without cuts the mesh has the whole
    // scale to itself.
    m_phaseCount = hasCuts ? 2 : 1;
    m_phase = 0;
    if (hasCuts) {
        ReportPhase(kFirstProgress);
        if (m_input.source.GetShapes().empty())
            CutGivenToolPaths(scale);
        else
            GenerateAndCutShapes(*part, scale);
    }
    if (m_cancel.IsCancelled()) return true;

    ReportPhase(100);
    const auto rapidHeight = static_cast<float>(-m_input.safeHeight * scale);
    // Needs m_toolPaths merged in cut order, since each rapid move starts where the strip before
    // it ended.
    m_rapids = Build3DViewRapidMoves(m_toolPaths, Get3DViewHome(*part, scale), rapidHeight,
                                     m_input.rapidColour);
    if (!m_toolPaths.strips.empty()) {
        m_toolPathSymbols = Build3DViewDirectionSymbols(m_toolPaths, m_input.symbolFrequency,
                                                        m_input.symbolSize, m_cancel);
        m_rapidSymbols = Build3DViewDirectionSymbols(m_rapids, m_input.symbolFrequency,
                                                     m_input.symbolSize, m_cancel);
    }
    // Set last, so that the reports above stay in the first half and those of BuildMesh go on from
    // 50.
    if (hasCuts) m_phase = 1;
    return true;
}

void C3DViewComputation::CutGivenToolPaths(double scale)
{
    const std::size_t count = m_input.cutToolPaths.size();
    CLinesLeftOut leftOut;
    for (std::size_t i = 0; i < count && !m_cancel.IsCancelled(); ++i) {
        CutOneCut(m_input.cutToolPaths[i], static_cast<int>(i + 1), 0, scale, m_toolPaths, leftOut);
        ReportPhase(static_cast<int>((i + 1) * kToolPathShare / count));
    }
    SetNotice(leftOut, CLinesLeftOut());
    // The single slot has to be applied before MergeSlots, as each thread does in ThreadDone when
    // the shapes are generated.
    m_mesher->ApplyToolMap(0, m_cancel);
    MergeSlots(*m_mesher, m_cancel, [this](int value) { ReportPhase(value); });
}

void C3DViewComputation::GenerateAndCutShapes(const CBasePart& part, double scale)
{
    const CToolPathSource& source = m_input.source;
    const std::size_t count = source.GetShapes().size();
    const std::size_t helpers = Get3DViewToolPathHelpers(Get3DViewCoreCount(m_input), count);
    // One slot per helper and slot 0 for the calling thread, set before any thread cuts. 5 cores
    // and 10 shapes give 3 helpers and 4 slots.
    if (helpers > 0) m_mesher->SetToolCount(static_cast<int>(helpers + 1));
    // Each thread cuts into its own slot and draws into its own lines; the slots are merged and
    // the lines ordered once every thread has finished.
    std::vector<C3DViewLineStrips> lines(helpers + 1);
    std::vector<CLinesLeftOut> leftOut(helpers + 1);
    std::vector<CLinesLeftOut> outOfMemory(helpers + 1);
    CToolPathThreads threading;
    // Set even when it is 0: left empty, GenerateToolPaths would choose its own number of helpers,
    // and thread numbers could run past the slots and the vectors above.
    threading.Helpers = helpers;
    threading.ShapeMade = [&](std::size_t shape, std::size_t thread, CCutToolPaths& paths) {
        // The flag is noted here, on the thread that made the shape, because generated is not read
        // afterwards.
        if (paths.OutOfMemory) outOfMemory[thread].Add(static_cast<int>(shape + 1));
        CutOneCut(paths.Groups, static_cast<int>(shape + 1), static_cast<int>(thread), scale,
                  lines[thread], leftOut[thread]);
        // The stamped groups are not needed any more: their memory goes back at once.
        CToolPathGroupArray().swap(paths.Groups);
    };
    // Each thread stamps its own slot as soon as it runs out of shapes, while the others are
    // still cutting.
    threading.ThreadDone = [&](std::size_t thread) {
        m_mesher->ApplyToolMap(static_cast<int>(thread), m_cancel);
    };
    std::vector<CCutToolPaths> generated;
    CResultWMessages warnings;
    // The slots and tallies are merged only after this call returns, so they need no lock. The
    // false asks for the coarse curve tolerance, enough for a view.
    GenerateToolPaths(
        source,
        [&] {
            return CToolPather::Create(part.GetUnits(), source.GetPart(), nullptr,
                                       EAxesRotation::None, source.GetLibraries());
        },
        false, generated, warnings, m_cancel,
        [&](std::size_t done) { ReportPhase(static_cast<int>(done * kToolPathShare / count)); },
        threading);
    MergeSlots(*m_mesher, m_cancel, [this](int value) { ReportPhase(value); });
    if (m_cancel.IsCancelled()) return;
    // Helpers take shapes as they become free, so their lines need sorting by cut number; a lone
    // thread has drawn them in order already.
    m_toolPaths =
        helpers > 0 ? Merge3DViewLinesByCutNumber(std::move(lines)) : std::move(lines.front());
    CLinesLeftOut all;
    for (const CLinesLeftOut& each : leftOut)
        all.Add(each);
    CLinesLeftOut allOutOfMemory;
    for (const CLinesLeftOut& each : outOfMemory)
        allOutOfMemory.Add(each);
    SetNotice(all, allOutOfMemory);
}

// Works on the stock that CutStock left in the mesher and does not change this object. Progress is
// passed on only when report is set, scaled by the phase CutStock ended in.
C3DViewMesh C3DViewComputation::BuildMesh(int sampling, bool report) const
{
    assert(m_mesher);
    C3DViewMesh result;
    const auto progress = [this](int value) { ReportPhase(value); };
    result.subsetCount =
        m_mesher->BuildMesh(sampling, result.mesh, m_input.textureScale, C3DMesher::TRIANGLE_BUDGET,
                            report ? CProgress(progress) : CProgress(), m_cancel) +
        1;
    return result;
}
