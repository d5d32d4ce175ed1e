// The drill road: each hole one plunge from the start to the finish depth.
#include "toolpath/drillstrategy.h"

#include "cuts/cutrepresentation.h"
#include "toolpath/generatorlimits.h"

#include <algorithm>
#include <cassert>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kDragToolDrill = 1158;

}  // namespace

void CDrillStrategy::GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group,
                                   bool /*forOutput*/, CCancelToken cancel)
{
    Generate(*piece.points, group, cancel);
}

void CDrillStrategy::Generate(const CCutSingularPointRep& rep, CToolPathGroup& out,
                              CCancelToken cancel)
{
    out.RemoveAll();
    if (rep.Points.empty()) return;
    const CCutToolPathConfig config = m_pather.Resolve(rep.Config);
    const double start = config.GetStartDepth();
    const double finish = config.GetFinishDepth(true);
    const bool drag = config.IsDragTool();
    if (!drag && finish - start < m_pather.GetMinDepthRange()) {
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

    // A hole's run is made, counted and then kept: a grid of holes may hold millions of them.
    for (std::size_t i = 0; i < rep.Points.size() && !cancel.IsCancelled(); ++i) {
        const CDPoint2D& hole = rep.Points[i];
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
        if (!m_pather.CountRun(points.size())) break;
        out.finalRuns.push_back({std::move(points), config});
    }
}
