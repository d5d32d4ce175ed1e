// The zig-zag pocket road: roughing, finish and extra edge fills of one simple polygon made by
// CZigZagger and cut in depth passes.
#include "cuts/parts/basepart.h"
#include "geometry/polygonwithholes.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/toolpather.h"
#include "toolpath/zigzagger.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace {

using namespace TOOLPATH_GENERATION;

constexpr unsigned kNotConnected = 944;

using P = CToolPathPoint;
using TOOL_CONSTANTS::STYLE_TYPE;

// Angles this small (degrees) leave the passes along x.
constexpr double kNoAngleDegrees = 0.001;
// Passes further apart than the tool's width leave ridges between them; the spacing is held
// just below it.
constexpr double kMaxSpacingShare = 0.99;
// The extra edge pass lies this share of the tool radius (at most the finish width) inside.
constexpr double kExtraEdgeShare = 0.1;

}  // namespace

// Works in three stages: the settings become spacings, offsets and depth steps; CZigZagger turns
// these into flat sequences; the loop at the end gives them depths and entries. An early return
// before that loop leaves the group empty, while a cancel inside it leaves the runs made so far.
void CToolPather::GenerateZigZagPocket(const CCutToolPathConfig& config, CToolPathGroup& group,
                                       const CDPolygonWithHoles& polygon, bool forOutput,
                                       CCancelToken cancel)
{
    group.RemoveAll();
    CCutToolPathConfig active;
    // A negative value means that the configuration's widths of cut set the line spacing; a
    // positive one is itself the spacing for roughing and finish alike.
    double manualSpacing = -1.0;
    if (!PocketSettings(config, kDragMinZigZagSpacingInches, active, manualSpacing)) return;
    const bool drag = active.IsDragTool();
    const STYLE_TYPE style = drag ? STYLE_TYPE::SCRATCH : STYLE_TYPE::SLOT;
    const double r = active.GetToolCutWidth() / 2;
    const int location = active.GetLocationType();
    // Off the line, the tool's centre keeps its radius plus the configured offset away from the
    // outline, so that its edge and not its centre follows it: a radius of 3 and an offset of 0.5
    // give 3.5.
    const double locationOffset =
        location == CCutToolPathConfig::LOCATION_ON_LINE ? 0.0 : active.GetOffset() + r;
    const bool inward = location != CCutToolPathConfig::LOCATION_OUTSIDE;

    bool useFinish = false;
    // A failed lookup only adds a warning; the pocket is still generated.
    if (!drag && !active.GetUseFinishPass(useFinish, style))
        m_cutMessages.AddWarning(kNoMaterialSettings);
    if (drag) useFinish = false;
    const double maxSpacing = kMaxSpacingShare * 2 * r;
    double fWOCR = 0.0;
    double fWOCF = 0.0;
    if (manualSpacing < 0) {
        active.GetWidthOfCut(fWOCR, style, false);
        active.GetWidthOfCut(fWOCF, style, true);
        // Widths divide the region into lines: they are held between the smallest offset and
        // the widest spacing that still leaves nothing between the lines.
        fWOCR = std::clamp(fWOCR, m_minOffset, maxSpacing);
        fWOCF = std::clamp(fWOCF, m_minOffset, maxSpacing);
    } else if (!drag) {
        // A drag tool scratches lines rather than clearing an area: its spacing is kept.
        manualSpacing = std::min(manualSpacing, std::max(maxSpacing, m_minOffset));
    }
    // A manual spacing rules the extra edge pass out, because its offset is limited by fWOCF,
    // which stays 0 in that case.
    const bool extraEdge = !drag && active.GetExtraEdgeFinishPass() && manualSpacing < 0;
    const bool boundary = active.GetZigZagBoundary() || extraEdge;
    // With r = 3 the share is 0.3; a finish width of 0.2 would lower the offset to 0.2.
    const double extraEdgeOffset = extraEdge ? std::min(kExtraEdgeShare * r, fWOCF) : 0.0;
    TOOL_CONSTANTS::DIRECTION_TYPE interior = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    TOOL_CONSTANTS::DIRECTION_TYPE boundaryDirection = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    if (!drag) {
        active.GetInteriorDirection(interior);
        active.GetBoundaryDirection(boundaryDirection);
    }
    const int mode = static_cast<int>(interior);
    // EITHER counts as reversed too; climb alone keeps the direction as generated.
    const bool reverseBoundary = boundaryDirection != TOOL_CONSTANTS::DIRECTION_TYPE::CLIMB;
    const double tolerance = forOutput
                                 ? m_curveApproximation
                                 : CUnits::ConvertLength(kPreviewToleranceInches,
                                                         ELengthUnit::Inches, GetPart().GetUnits());

    double fDOCR = 0.0;
    double fDOCF = 0.0;
    const double effectiveFinish = active.GetFinishDepth(true);
    const double startDepth = active.GetStartDepth();
    if (drag) {
        // The step is made slightly larger than the whole depth, so that a drag tool gets there in
        // one pass.
        fDOCR = effectiveFinish - startDepth + kDragPassMargin;
    } else {
        active.GetDepthOfCut(fDOCR, style, false);
        active.GetDepthOfCut(fDOCF, style, true);
        // Roughing depth is divided by fDOCR, so a step that is too small ends the cut here. The
        // finish step is checked only when a finish or extra edge pass will use it.
        if (!CheckStep(fDOCR) || ((useFinish || extraEdge) && !CheckStep(fDOCF))) return;
    }

    // Makes one flat fill with a fresh CZigZagger, so nothing carries over between the roughing
    // and finish calls.
    const auto fill = [&](bool boundaryPass, bool connect, double spacing, double offset,
                          std::vector<CDPointSequence>& out) {
        bool side = inward;
        // For an outside pocket sideOffset subtracts, and the result can cross the outline: 3 - 4
        // = -1 becomes an offset of 1 on the inner side.
        if (offset < 0) {
            offset = -offset;
            side = true;
        }
        CZigZagger filler(mode, reverseBoundary, boundaryPass, connect, spacing, offset, side);
        if (std::abs(active.GetZigZagAngle()) > kNoAngleDegrees)
            filler.SetAngle(active.GetZigZagAngle() * std::numbers::pi / 180);
        filler.SetStartPoint(active.GetUseZigZagStart(), active.GetZigZagStart());
        if (active.GetZigZagCrosshatch())
            filler.GenerateCrosshatch(out, polygon, tolerance, cancel);
        else
            filler.Generate(out, polygon, tolerance, cancel);
    };
    std::vector<CDPointSequence> roughing;
    std::vector<CDPointSequence> finishing;
    std::vector<CDPointSequence> extraBoundary;
    // Moves the edge further into the area being cleared: from 3.5, a step of 0.2 gives 3.7 for an
    // inward offset and 3.3 for an outside one.
    const auto sideOffset = [&](double by) {
        return inward ? locationOffset + by : locationOffset - by;
    };
    if (manualSpacing > 0) {
        bool connect = active.GetUseConnectedPaths();
        if (connect && boundary && drag) {
            connect = false;
            m_cutMessages.AddWarning(kNotConnected);
        }
        // When a finish pass follows, the boundary is left to it and roughing cuts the lines
        // alone. Without a boundary both passes use the same lines, so the finish is a plain copy.
        fill(boundary && !useFinish, connect, manualSpacing, locationOffset, roughing);
        if (useFinish) {
            if (boundary)
                fill(true, connect, manualSpacing, locationOffset, finishing);
            else
                finishing = roughing;
        }
    } else {
        const double edgeOffset = extraEdge ? sideOffset(extraEdgeOffset) : locationOffset;
        if (useFinish) fill(boundary, true, fWOCF, edgeOffset, finishing);
        if (cancel.IsCancelled()) return;
        // With an extra edge pass, roughing and finish share one edge, and the thin rest is left
        // to the extra contour. With a finish and a boundary, roughing stays one finish width
        // further away: at an inward offset of 3 and fWOCF = 1 it runs at 4. A finish without a
        // boundary makes roughing take the finish spacing, so both follow the same lines.
        if (extraEdge)
            fill(boundary, true, fWOCR, edgeOffset, roughing);
        else if (useFinish && boundary)
            fill(boundary, true, fWOCR, sideOffset(fWOCF), roughing);
        else if (useFinish)
            fill(boundary, true, fWOCF, locationOffset, roughing);
        else
            fill(boundary, true, fWOCR, locationOffset, roughing);
    }
    if (extraEdge && !cancel.IsCancelled()) {
        CPolygonObjectsArray pieces;
        // The fills stopped extraEdgeOffset short of this offset, so these contours remove the
        // last layer at the outline's final position.
        polygon.Offset(pieces, locationOffset, inward, tolerance, false, cancel);
        for (const CDPolygonWithHoles& piece : pieces) {
            for (const CDPointSequence& ring : piece.GetSequences()) {
                CDPointSequence& contour = extraBoundary.emplace_back(ring);
                contour.SetClosedFilled(true, false);
                if (reverseBoundary) contour.GetPoints().Reverse();
            }
        }
    }
    if (cancel.IsCancelled() || (roughing.empty() && finishing.empty() && extraBoundary.empty()))
        return;

    // Depth passes: every list's passes are cut at one depth before the next; its contours are
    // cut down whole, one after the other.
    const double R = effectiveFinish;
    // U is the depth left for roughing passes and bottom is where they end; an open finish pass
    // reduces both by its own thickness.
    double U = R - startDepth;
    double bottom = R;
    const CMillToolGeometry::PLUNGE_TYPE plungeType = active.GetEntryPlunge();
    const double rampAngle = active.GetRampAngleRadians();
    const int mark = drag ? P::STYLE_SCRATCH : P::STYLE_SLOT;
    CToolPathPointsArray entry;
    enum class EList
    {
        Finish,
        Extra,
        Roughing
    };
    // Finish has to come before Roughing because it decides how much depth roughing gets. Cutting
    // order does not suffer, since the two go to different arrays of the group.
    for (const EList kind : {EList::Finish, EList::Extra, EList::Roughing}) {
        if (cancel.IsCancelled()) return;
        if (drag && kind != EList::Roughing) continue;
        const std::vector<CDPointSequence>& list = kind == EList::Finish  ? finishing
                                                   : kind == EList::Extra ? extraBoundary
                                                                          : roughing;
        if (list.empty() || (kind == EList::Roughing && U < 0 && !drag)) continue;
        CToolPathSequenceArray& to = kind == EList::Roughing ? group.regularRuns : group.finalRuns;
        CToolPathPointsArrayArray passes;
        CToolPathPointsArrayArray contours;
        for (const CDPointSequence& sequence : list) {
            if (sequence.GetPoints().empty()) continue;
            CToolPathPointsArray run;
            // The zero depth is a placeholder: open passes get theirs in the loop below, contours
            // from GenerateContourPasses.
            for (const CDPoint2D& point : sequence.GetPoints())
                run.emplace_back(point.x, point.y, 0.0);
            if (sequence.IsClosed()) {
                // The copied first point brings the tool back to where the contour began.
                run.push_back(run.front());
                contours.push_back(std::move(run));
            } else {
                passes.push_back(std::move(run));
            }
        }
        if (!passes.empty()) {
            int count = 1;
            double step = 0.0;
            double last = R;
            if (kind == EList::Roughing) {
                count = PassCount(U, fDOCR);
                step = U / count;
                last = bottom;
                // A drag tool goes straight to full depth, whatever PassCount returned, and its
                // entry starts at startDepth.
                if (drag) {
                    count = 1;
                    step = R - startDepth;
                    last = R;
                }
            } else {
                // A finish step thicker than the cut is reduced to the whole depth, so U cannot
                // drop below 0 here.
                step = std::min(fDOCF, U);
            }
            for (int i = 1; i <= count; ++i) {
                // The last pass takes its depth directly instead of i * step, so rounding cannot
                // shift the floor.
                const double depth = i == count ? last : startDepth + i * step;
                // Each run is taken by value because the same flat passes are used again at the
                // next depth.
                for (CToolPathPointsArray run : passes) {
                    if (cancel.IsCancelled()) return;
                    for (P& point : run)
                        point.z = depth;
                    run.front().SetFlags(mark | P::FEED);
                    // The entry starts at the level the previous pass reached: at depth 6 with a
                    // step of 3 it begins at 3, and never above startDepth. The plunge leaves out
                    // its last point, since run's first point follows it directly.
                    GeneratePlunge(plungeType, active, std::max(depth - step, startDepth), run,
                                   entry, false, style, cancel);
                    CToolPathSequence& sequence = to.emplace_back();
                    sequence.config = active;
                    sequence.points = entry;
                    sequence.points.insert(sequence.points.end(), run.begin(), run.end());
                }
            }
            // With R = 10, startDepth = 0 and fDOCF = 1, the finish cuts at 10 and leaves U = 9
            // and bottom = 9; three roughing passes then lie at 3, 6 and 9.
            if (kind == EList::Finish) {
                U -= step;
                bottom -= step;
            }
        }
        // Each contour is replaced in place by all its passes from startDepth to R, using the
        // depth step of its own list; one that comes back empty adds no sequence.
        for (CToolPathPointsArray& run : contours) {
            if (cancel.IsCancelled()) return;
            GenerateContourPasses(active, plungeType, run, kind == EList::Roughing ? fDOCR : fDOCF,
                                  startDepth, R, style, rampAngle, cancel);
            if (run.empty()) continue;
            CToolPathSequence& sequence = to.emplace_back();
            sequence.config = active;
            sequence.points = std::move(run);
        }
    }
}
