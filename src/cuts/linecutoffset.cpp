// Offset copies of a line cut: the contour flattened with the machine's curve approximation and
// offset as a polygon (closed) or a polyline (open); the pieces come back as line cuts of
// straight lines, several pieces combined into one combined cut.
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/combinedcut.h"
#include "cuts/linecut.h"
#include "geometry/line2d.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"
#include "geometry/polylineoffset.h"
#include "geometry/polylinesimplify.h"

#include <cassert>
#include <utility>

namespace {

constexpr unsigned kOffsetSuffixString = 651;  // "Offset"
// Flattening with the machine's curve approximation: the offset is a tool path's neighbour.
constexpr EToleranceKind kOffsetApproximation = EToleranceKind::Machine;

}  // namespace

std::unique_ptr<CLineCut> CLineCut::NewOffsetCut(const std::string& name, int layer) const
{
    auto cut = std::make_unique<CLineCut>();
    cut->SetName(name);
    cut->SetToolPathConfig(GetToolPathConfig(), false);
    cut->SetLayer(layer);
    return cut;
}

std::unique_ptr<CLineCut> CLineCut::NewOffsetCutFromPoints(const CDPoint2DArray& points,
                                                           bool closed, const std::string& name,
                                                           int layer) const
{
    // Flattened and offset at the machine's approximation, a curve is a point every tolerance
    // along it; the piece keeps what its shape needs.
    const CDPoint2DArray kept = ThinFlattenedContour(
        points, GetLibraryServices().GetTolerance(kOffsetApproximation, PartUnits()), closed);
    std::unique_ptr<CLineCut> cut = NewOffsetCut(name, layer);
    for (std::size_t i = 1; i < kept.size(); ++i)
        cut->AddSegment(CDLine2D(kept[i - 1], kept[i]), false, false);
    if (cut->m_segments.empty()) return nullptr;
    // The edge from the last point back to the first is implied by the flag.
    cut->m_closed = closed;
    cut->SetValid(false);
    return cut;
}

void CLineCut::AppendOffsetPieces(CCutArray& out, std::vector<std::unique_ptr<CLineCut>> targets,
                                  std::vector<std::unique_ptr<CLineCut>> clips)
{
    assert(!targets.empty() && targets.size() + clips.size() >= 2 && "several pieces to combine");
    if (targets.empty()) return;
    // Every piece carries the offset's name, the source's configuration and the current layer;
    // the combination takes them from the first.
    const CLineCut& first = *targets.front();
    auto created = std::make_unique<CCombinedCut>();
    created->SetToolPathConfig(first.GetToolPathConfig(), true);
    created->SetLayer(first.GetLayer());
    const std::string name = first.GetName(false);
    CCombinedCut& combination = *created;
    const CSharedPointerWContainer container(std::move(created));

    // The pieces become the combination's members, not cuts of their own in out.
    CCutArray targetCuts;
    for (auto& piece : targets)
        targetCuts.emplace_back(std::move(piece));
    CCutArray clipCuts;
    for (auto& piece : clips)
        clipCuts.emplace_back(std::move(piece));
    // Loops that make up the offset are united; holes that broke away are taken out of them.
    combination.SetOperands(targetCuts, clipCuts,
                            clipCuts.empty() ? CBooleanOps::OPERATION_ADD
                                             : CBooleanOps::OPERATION_SUBTRACT);
    combination.SetName(name);
    out.push_back(container);
}

bool CLineCut::Offset(CCutArray& out, double distance, bool side) const
{
    assert(distance >= 0.0 && "an offset distance is not negative");
    // A distance that is negative or not a number makes a plain copy rather than a guess.
    if (!(distance >= 0.0)) distance = 0.0;

    const std::string name = GetName(false) + "-" + GetResourceString(kOffsetSuffixString);
    const int layer = GetActiveDocumentServices().GetCurrentLayerIndex();
    const std::size_t countBefore = out.size();

    if (distance == 0.0 || !IsDefined()) {
        std::unique_ptr<CLineCut> copy = NewOffsetCut(name, layer);
        for (const auto& segment : m_segments)
            copy->AddSegment(*segment, false, false);
        copy->m_closed = m_closed && !copy->m_segments.empty();
        copy->SetValid(false);
        out.emplace_back(std::move(copy));
        return true;
    }

    const ELengthUnit units = PartUnits();
    CDPoint2DArray points;
    for (const auto& segment : m_segments)
        segment->GetPolygon(points, kOffsetApproximation, units, true);
    const double tolerance = GetLibraryServices().GetTolerance(kOffsetApproximation, units);

    if (m_closed) {
        std::vector<CDPoint2DArray> simple;
        points.SplitIntoSimplePolygons(simple, true, CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        std::vector<std::unique_ptr<CLineCut>> aTargetCuts;
        for (const CDPoint2DArray& polygon : simple) {
            // Counter-clockwise polygons have their inside on the left.
            std::vector<CDPoint2DArray> rings;
            if (!polygon.OffsetPolygon(rings, distance, side, tolerance)) continue;
            for (const CDPoint2DArray& ring : rings) {
                if (auto piece = NewOffsetCutFromPoints(ring, true, name, layer))
                    aTargetCuts.push_back(std::move(piece));
            }
        }
        if (aTargetCuts.empty()) return false;
        if (aTargetCuts.size() == 1)
            out.emplace_back(std::move(aTargetCuts.front()));
        else
            AppendOffsetPieces(out, std::move(aTargetCuts), {});
        return true;
    }

    // The polyline offset takes its side as "to the right"; side asks for the left.
    CDPoint2DArray mainLine;
    std::vector<CDPoint2DArray> outlines;
    std::vector<CDPoint2DArray> holes;
    if (!points.OffsetPolyline(mainLine, outlines, holes, distance, !side, tolerance)) return false;
    if (auto piece = NewOffsetCutFromPoints(mainLine, false, name, layer))
        out.emplace_back(std::move(piece));

    std::vector<std::unique_ptr<CLineCut>> aTargetCuts;
    for (const CDPoint2DArray& outline : outlines) {
        if (auto piece = NewOffsetCutFromPoints(outline, true, name, layer))
            aTargetCuts.push_back(std::move(piece));
    }
    if (!aTargetCuts.empty()) {
        std::vector<std::unique_ptr<CLineCut>> aClipCuts;
        for (const CDPoint2DArray& hole : holes) {
            if (auto piece = NewOffsetCutFromPoints(hole, true, name, layer))
                aClipCuts.push_back(std::move(piece));
        }
        if (aClipCuts.empty()) {
            for (auto& piece : aTargetCuts)
                out.emplace_back(std::move(piece));
        } else {
            AppendOffsetPieces(out, std::move(aTargetCuts), std::move(aClipCuts));
        }
    }
    return out.size() > countBefore;
}
