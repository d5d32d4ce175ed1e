// The pocket entry for a filled polygon: self-crossing outlines split into simple pieces that
// keep their islands, each piece pocketed by the strategy of the cut's pocket kind.
#include "geometry/booleanops.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/pocketstrategy.h"
#include "toolpath/toolpather.h"

#include <iterator>
#include <memory>
#include <utility>

namespace {

constexpr unsigned kNotEnoughPoints = 1094;
constexpr unsigned kIslandsLost = 1260;

}  // namespace

void CToolPather::GeneratePocketSequence(const CDPolygonWithHoles& polygon,
                                         const CCutToolPathConfig& config, CToolPathGroup& group,
                                         bool forOutput, CCancelToken cancel)
{
    group.RemoveAll();
    if (polygon.GetOuter().GetPoints().size() <= 2) {
        m_cutMessages.AddWarning(kNotEnoughPoints);
        return;
    }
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
        bool kept = work.MakeSimple(outlinePieces, true);
        if (kept && work.GetHoleCount() > 0) {
            CPolygonObjectsArray islands;
            for (int i = 0; i < work.GetHoleCount(); ++i) {
                CDPolygonWithHoles& island = islands.emplace_back();
                island.GetOuter().GetPoints() = work.GetHole(i).GetPoints();
                island.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
            }
            kept = CBooleanOps().Execute(CBooleanOps::OPERATION_SUBTRACT, outlinePieces, islands,
                                         pieces, true);
        } else {
            pieces = std::move(outlinePieces);
        }
        if (!kept) {
            m_cutMessages.AddWarning(kIslandsLost);
            return;
        }
    }
    const std::unique_ptr<CPocketStrategy> strategy =
        CPocketKind::Of(config.GetPocketType()).make(*this);
    for (const CDPolygonWithHoles& piece : pieces) {
        if (cancel.IsCancelled()) return;
        CToolPathGroup pocket;
        strategy->Generate(config, pocket, piece, forOutput, cancel);
        // The runs move over: a pocket's runs may hold millions of points, and a cancelled
        // piece's are thrown away with the rest.
        if (cancel.IsCancelled()) return;
        for (auto [to, from] : {std::pair{&group.finalRuns, &pocket.finalRuns},
                                std::pair{&group.regularRuns, &pocket.regularRuns},
                                std::pair{&group.roughingToolRuns, &pocket.roughingToolRuns}})
            to->insert(to->end(), std::make_move_iterator(from->begin()),
                       std::make_move_iterator(from->end()));
    }
    if (!cancel.IsCancelled() && !IsNone(m_surface.get())) ProjectGroup(group, cancel);
}

void CToolPather::GeneratePocket(const CCutToolPathConfig& config, CToolPathGroup& group,
                                 const CDPolygonWithHoles& polygon, bool forOutput,
                                 CCancelToken cancel)
{
    CPocketKind::Of(CCutToolPathConfig::POCKET_CONTOUR)
        .make(*this)
        ->Generate(config, group, polygon, forOutput, cancel);
}

void CToolPather::GenerateZigZagPocket(const CCutToolPathConfig& config, CToolPathGroup& group,
                                       const CDPolygonWithHoles& polygon, bool forOutput,
                                       CCancelToken cancel)
{
    CPocketKind::Of(CCutToolPathConfig::POCKET_ZIGZAG)
        .make(*this)
        ->Generate(config, group, polygon, forOutput, cancel);
}
