// The drill road: each hole one plunge from the start to the finish depth.
#include "toolpath/drillstrategy.h"

#include "cuts/cutrepresentation.h"
#include "toolpath/cutsize.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/movemeter.h"

#include <algorithm>
#include <cassert>
#include <cstddef>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kDragToolDrill = 1158;

}  // namespace

void CDrillStrategy::GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group,
                                   bool /*forOutput*/, CCancelToken cancel)
{
    if (piece.points != nullptr) {
        Generate(*piece.points, group, cancel);
        return;
    }
    GenerateHoles(*piece.config, piece.holes->Holes, group, cancel);
}

void CDrillStrategy::Generate(const CCutSingularPointRep& rep, CToolPathGroup& out,
                              CCancelToken cancel)
{
    GenerateHoles(rep.Config, CDrillHoles(rep.Points), out, cancel);
}

void CDrillStrategy::GenerateHoles(const CCutToolPathConfig& repConfig, const CDrillHoles& holes,
                                   CToolPathGroup& out, CCancelToken cancel)
{
    out.RemoveAll();
    const std::size_t count = holes.GetCount();
    if (count == 0) return;
    const CCutToolPathConfig config = m_pather.Resolve(repConfig);
    const double start = config.GetStartDepth();
    const double finish = config.GetFinishDepth(true);
    const bool drag = config.IsDragTool();
    if (LiesAbovePart(config, m_pather.GetMinDepthRange())) {
        m_pather.GetCutMessages().AddWarning(kAbovePart);
        return;
    }
    if (drag) {
        m_pather.GetCutMessages().AddWarning(kDragToolDrill);
    } else {
        bool useFinish = false;
        if (!config.GetUseFinishPass(useFinish, TOOL_CONSTANTS::STYLE_TYPE::SLOT))
            m_pather.GetCutMessages().AddWarning(kNoMaterialSettings);
    }
    // A ramp needs a path to run along; a hole has none, so it is pecked instead.
    CMillToolGeometry::PLUNGE_TYPE plungeType = config.GetEntryPlunge();
    if (plungeType == CMillToolGeometry::PLUNGE_RAMP)
        plungeType = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
    assert((plungeType == CMillToolGeometry::PLUNGE_SIMPLE ||
            plungeType == CMillToolGeometry::PLUNGE_CHIP_CLEAR) &&
           "unknown plunge type");

    const std::shared_ptr<const CCutToolPathConfig> shared = m_pather.ShareConfig(config);
    // Room for the runs up front (no more than the cut may make: each hole is at least its
    // record and a move down), so that a million of them are not moved about as they grow.
    out.finalRuns.reserve(std::min(count, m_pather.GetMovesLeft() / (CMoveMeter::RUN_WEIGHT + 1)));
    // A hole's run is made, counted and then kept: a grid of holes may hold millions of them.
    for (std::size_t i = 0; i < count && !cancel.IsCancelled(); ++i) {
        const CDPoint2D hole = holes.GetHole(i);
        const CDPoint3D top(hole.x, hole.y, start);
        const CDPoint3D bottom(hole.x, hole.y, finish);
        CToolPathPointsArray points;
        if (plungeType == CMillToolGeometry::PLUNGE_CHIP_CLEAR) {
            m_pather.GenerateChipClearPlunge(config, top, bottom, points,
                                             TOOL_CONSTANTS::STYLE_TYPE::SLOT, cancel);
        } else {
            points = {CToolPathPoint(hole.x, hole.y, start,
                                     CToolPathPoint::PLUNGE | CToolPathPoint::STYLE_SLOT),
                      CToolPathPoint(hole.x, hole.y, finish)};
        }
        // A run keeps no room beyond its points: the count is then what the holes hold, so a
        // pattern whose holes all fit is never refused after its last hole for room it never
        // uses, and one refused is refused at a hole it could not make.
        points.shrink_to_fit();
        if (!m_pather.CountRun(points.size())) break;
        out.finalRuns.push_back({std::move(points), shared});
    }
}
