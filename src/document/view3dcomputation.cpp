#include "document/view3dcomputation.h"

#include "document/stockcutting.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>

namespace {

// How far above the surface it cuts a tool-path line is drawn, in the part's unit, so that the
// surface does not hide it.
constexpr double kLineLift = 0.01;
// The segments of the full circle an arc point is drawn as.
constexpr int kCircleSegments = 360;
// The share of the progress the tool-path phase takes at its end, before the stock is stamped,
// and the share of that the generation takes when the paths are generated here.
constexpr int kToolPathShare = 90;
constexpr int kGenerationShare = 45;

}  // namespace

double Get3DViewScale(const CPartStock& stock)
{
    const double longer = std::max(stock.Width, stock.Height);
    return longer > 0.0 ? 2.0 / longer : 1.0;
}

void Append3DViewRunStrip(C3DViewLineStrips& lines, const CToolPathPointsArray& run, bool dragTool,
                          double scale, int cutNumber, std::uint32_t colour, CCancelToken cancel)
{
    std::vector<C3DViewLineVertex>& strip = lines.strips.emplace_back();
    lines.cutNumbers.push_back(cutNumber);
    strip.reserve(run.size() + 100);
    const auto depth = [&](double z) {
        return static_cast<float>((dragTool ? -kLineLift : z - kLineLift) * scale);
    };
    const auto vertex = [&](double x, double y, double z) {
        strip.push_back(
            {static_cast<float>(x * scale), static_cast<float>(y * scale), depth(z), colour});
    };
    for (std::size_t i = 0; i < run.size(); ++i) {
        if (cancel.IsCancelled()) return;
        const CToolPathPoint& p = run[i];
        vertex(p.x, p.y, p.z);
        const int flags = p.GetFlags();
        const bool clockwise = (flags & CToolPathPoint::CIRCLE_CW) != 0;
        if (!clockwise && (flags & CToolPathPoint::CIRCLE_CCW) == 0) continue;
        if (i + 1 >= run.size()) continue;
        const CToolPathPoint& centre = run[i + 1];
        const double start = std::atan2(p.y - centre.y, p.x - centre.x);
        const double radius = centre.GetDistanceXY(p);
        for (int k = 1; k <= kCircleSegments; ++k) {
            const double a = k * 6.2831855 / kCircleSegments;
            const double angle = clockwise ? start - a : start + a;
            vertex(std::cos(angle) * radius + centre.x, std::sin(angle) * radius + centre.y,
                   centre.z);
        }
        ++i;
    }
}

C3DViewLineStrips Build3DViewRapidMoves(const C3DViewLineStrips& toolPaths, const CDPoint2D& home,
                                        float rapidHeight, std::uint32_t colour)
{
    C3DViewLineStrips rapids;
    const auto nonEmpty = [](const std::vector<C3DViewLineVertex>& strip) {
        return !strip.empty();
    };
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

CDPoint2D Get3DViewHome(const CBasePart& part)
{
    CDPoint2D home;
    switch (part.GetXYOriginType()) {
    case 0:
        home = {-1.0, 1.0};
        break;
    case 1:
        home = {1.0, 1.0};
        break;
    case 2:
        home = {-1.0, -1.0};
        break;
    case 3:
        home = {1.0, -1.0};
        break;
    default:
        break;
    }
    if (part.GetUseOriginOffset()) {
        const double half = std::max(part.GetWidth(), part.GetHeight()) / 2.0;
        home.x += part.GetOriginOffset().x / half;
        home.y += part.GetOriginOffset().y / half;
    }
    return home;
}

C3DViewComputation::C3DViewComputation(C3DViewInput input, CProgress progress, CCancelToken cancel)
    : m_input(std::move(input)),
      m_progress(std::move(progress)),
      m_cancel(cancel)
{}

void C3DViewComputation::Report(int value) const
{
    if (m_progress) m_progress(value);
}

bool C3DViewComputation::CutStock()
{
    const CBasePart* part =
        m_input.snapshot && m_input.snapshot->Part ? m_input.snapshot->Part->GetPart() : nullptr;
    if (part == nullptr) return false;
    const CPartStock& stock = m_input.stock;
    m_mesher.emplace(stock.Width, stock.Height, stock.Thickness, m_input.quality, 1);
    m_mesher->LayOutStock(stock.Shape == EStockShape::Stadium ? C3DMesher::EStockSolid::Stadium
                                                              : C3DMesher::EStockSolid::Block,
                          m_cancel);

    const CToolPathSource& source = m_input.source;
    assert(m_input.cutToolPaths.empty() || source.Shapes.empty());
    const double scale = Get3DViewScale(stock);
    const std::size_t cutCount = std::max(m_input.cutToolPaths.size(), source.Shapes.size());
    m_phaseCount = cutCount > 0 ? 2 : 1;
    if (cutCount > 0) Report(1);
    if (!source.Shapes.empty()) {
        // The generation takes the first part of the cutting's share, the stamping the rest.
        std::vector<CCutToolPaths> generated;
        CResultWMessages warnings;
        GenerateToolPaths(
            source,
            [&] {
                return CToolPather::Create(part->GetUnits(), source.Part, nullptr,
                                           EAxesRotation::None, source.Libraries);
            },
            false, generated, warnings, m_cancel,
            [&](std::size_t done) {
                Report(static_cast<int>(done * kGenerationShare / cutCount) / m_phaseCount);
            });
        m_input.cutToolPaths.clear();
        for (CCutToolPaths& cut : generated)
            m_input.cutToolPaths.push_back(std::move(cut.Groups));
    }
    for (std::size_t i = 0; i < cutCount && !m_cancel.IsCancelled(); ++i) {
        const auto cutNumber = static_cast<std::uint16_t>(i + 1);
        const CToolPathGroupArray& groups = m_input.cutToolPaths[i];
        for (const CToolPathGroup& group : groups) {
            if (m_cancel.IsCancelled()) break;
            CutToolPathGroup(*m_mesher, group, cutNumber, 0, m_cancel);
            for (const CToolPathSequenceArray* sequences :
                 {&group.roughingToolRuns, &group.regularRuns, &group.finalRuns})
                for (const CToolPathSequence& sequence : *sequences)
                    if (!sequence.points.empty())
                        Append3DViewRunStrip(m_toolPaths, sequence.points,
                                             sequence.config.IsDragTool(), scale, cutNumber,
                                             m_input.toolPathColour, m_cancel);
        }
        const int stampStart = source.Shapes.empty() ? 0 : kGenerationShare;
        Report((stampStart + static_cast<int>((i + 1) * (kToolPathShare - stampStart) / cutCount)) /
               m_phaseCount);
    }
    m_mesher->ApplyToolMap(0, m_cancel);
    m_mesher->MergeStocks(m_cancel);
    if (m_cancel.IsCancelled()) return true;

    const auto rapidHeight = static_cast<float>(-m_input.safeHeight * scale);
    m_rapids =
        Build3DViewRapidMoves(m_toolPaths, Get3DViewHome(*part), rapidHeight, m_input.rapidColour);
    Report(100 / m_phaseCount);
    return true;
}

C3DViewMesh C3DViewComputation::BuildMesh(int sampling, bool report) const
{
    assert(m_mesher);
    C3DViewMesh result;
    const int phase = m_phaseCount - 1;
    const auto progress = [this, phase](int value) {
        Report(phase * 100 / m_phaseCount + value / m_phaseCount);
    };
    // The texture coordinates are not used by the drawing; one unit of them per drawing unit.
    result.subsetCount =
        m_mesher->BuildMesh(sampling, result.mesh, 1.0f, C3DMesher::TRIANGLE_BUDGET,
                            report ? CProgress(progress) : CProgress(), m_cancel) +
        1;
    return result;
}
