// The circle road: exact circles cut with full-circle arc moves — separate rings, connected
// rings for a drag tool, or a circular pocket widened ring by ring.
#include "core/applicationservices.h"
#include "cuts/cutrepresentation.h"
#include "cuts/parts/basepart.h"
#include "toolpath/generatorlimits.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

using namespace TOOLPATH_GENERATION;

using P = CToolPathPoint;
using TOOL_CONSTANTS::STYLE_TYPE;

constexpr double kMinRadius = 0.00001;
// The centre ring of a pocket is this share of the tool's cut width across.
constexpr double kCentreRingShare = 0.75;
// Every circle is stored as two points, its start carrying the CIRCLE_CW or CIRCLE_CCW flag and
// then the centre at the same depth carrying these flags, so the pair must stay adjacent.
constexpr int kCentreFlags = P::CENTRE | P::FEED;

}  // namespace

// Depths grow downward, so finish is the larger number. After the settings are read, one of three
// branches fills out: ringsOnly cuts each ring to full depth by itself, the drag branch links its
// rings into one run at finish depth, and the pocket branch cuts a centre ring and widens it level
// by level. Finish cuts go to finalRuns and the rest to regularRuns. A step that CheckStep rejects
// empties out again, while a cancel keeps the runs made so far.
void CToolPather::GenerateCircle(const CCutCircleRep& rep, CToolPathGroup& out, CCancelToken cancel)
{
    out.RemoveAll();
    const double radius = rep.Circle.GetRadius();
    if (radius < kMinRadius) return;
    assert(rep.Config.GetLocationType() == CCutToolPathConfig::LOCATION_ON_LINE &&
           "a circle comes with its tool offset applied");
    const CCutToolPathConfig config = Resolve(rep.Config);
    const CDPoint2D centre = rep.Circle.GetOrigin();
    const bool drag = config.IsDragTool();
    const double finish = config.GetFinishDepth(true);
    const double start = config.GetStartDepth();
    const CMillToolGeometry::PLUNGE_TYPE plungeType = config.GetEntryPlunge();
    // A drag tool is exempt from the minimum depth range, and it also skips the finish pass and
    // spindle settings below, so useFinish stays false for it.
    if (!drag && finish - start < m_minDepthRange) {
        m_cutMessages.AddWarning(kAbovePart);
        return;
    }
    bool useFinish = false;
    if (!drag) {
        if (!config.GetUseFinishPass(useFinish, STYLE_TYPE::SLOT))
            m_cutMessages.AddWarning(kNoMaterialSettings);
        // Without speed control the finish pass cannot run at a speed of its own.
        int finishRPM = 0;
        int regularRPM = 0;
        config.GetSpindleRPM(finishRPM, STYLE_TYPE::SLOT, true);
        config.GetSpindleRPM(regularRPM, STYLE_TYPE::SLOT, false);
        // With regular at 12000 and finish at 10000 the finish pass is dropped, and the regular
        // passes then go all the way to finish depth.
        if (useFinish && !m_spindleControl) useFinish = finishRPM == regularRPM;
    }
    TOOL_CONSTANTS::DIRECTION_TYPE interior = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    config.GetInteriorDirection(interior);
    // The wall is cut from inside the circle unless the tool runs outside it. Conventional
    // milling inside a circle, with a clockwise spindle, runs clockwise.
    const int side = rep.Side == CCutToolPathConfig::LOCATION_OUTSIDE
                         ? CCutToolPathConfig::LOCATION_OUTSIDE
                         : CCutToolPathConfig::LOCATION_INSIDE;
    const bool boundaryClockwise =
        config.GetBoundaryWinding(side) == CCutToolPathConfig::EPathWinding::Clockwise;
    // Only CONVENTIONAL turns the interior rings clockwise; EITHER, the value set before the call,
    // runs them counter-clockwise. The wall takes its own direction from GetBoundaryWinding, so
    // the two can differ.
    const bool interiorClockwise = interior == TOOL_CONSTANTS::DIRECTION_TYPE::CONVENTIONAL;
    const int circleKind = [](bool clockwise) {
        return clockwise ? P::CIRCLE_CW : P::CIRCLE_CCW;
    }(boundaryClockwise);

    const ELengthUnit units = GetPart().GetUnits();
    // A ring of radius r at depth z: its arc start, or for a ramped entry the whole polygon to
    // ramp along, running the way the arcs will.
    const auto ring = [&](double r, double z, bool clockwise, bool polygon) {
        CToolPathPointsArray run;
        if (!polygon) {
            // One point is enough for a straight or pecked plunge, which uses only the front of
            // its path, and a full circle can start anywhere on the ring.
            run.emplace_back(centre.x + r, centre.y, z);
            return run;
        }
        CDPoint2DArray points;
        CDCircle(centre, r).GetPolygon(points, EToleranceKind::Machine, units, false);
        for (const CDPoint2D& point : points)
            run.emplace_back(point.x, point.y, z);
        // Orientation needs an area, so runs of fewer than three points keep the order they came
        // in.
        if (run.size() >= 3)
            run.SetOrientation(clockwise ? CToolPathPointsArray::CLOCKWISE
                                         : CToolPathPointsArray::COUNTER_CLOCKWISE);
        return run;
    };
    const auto centreAt = [&](double z) { return P(centre.x, centre.y, z, kCentreFlags); };
    const bool rampRings = plungeType == CMillToolGeometry::PLUNGE_RAMP;
    // Runs may already be stored when a later step size is rejected, so all of them are dropped
    // rather than leaving half a cut.
    const auto fail = [&out] { out.RemoveAll(); };

    double width = 0.0;
    config.GetWidthOfCut(width, STYLE_TYPE::SLOT, false);
    const bool filled = config.GetFilled();
    const bool connected = config.GetUseConnectedPaths();
    // An unfilled circle is a single ring. The last case is a flat tool at least as wide as the
    // circle: with a cut width of 8 and a radius of 4 or less there is nothing to widen, so the
    // pocket branch is not needed.
    const bool ringsOnly = !filled || (drag && !connected) ||
                           (!drag && (config.GetUseStepover() || !connected)) ||
                           (config.GetToolEndType() == CMillToolGeometry::END_FLAT &&
                            2 * radius <= config.GetToolCutWidth());

    CToolPathPointsArray entry;
    if (ringsOnly) {
        double stepover = width;
        // A filled circle without a stepover of its own spaces its rings by the slot width of cut.
        if (drag || (filled && config.GetUseStepover())) {
            config.GetDragStepover(stepover);
            if (!drag) stepover = config.GetStepover();
        }
        // An unfilled circle never divides by the stepover, so a bad value matters only when
        // filled.
        if (filled && !CheckStep(stepover)) return fail();
        const int rings = filled ? PassCount(radius, stepover) : 1;
        const int circleFlags = (drag ? P::STYLE_SCRATCH : P::STYLE_SLOT) | circleKind;
        double passDepth = 0.0;
        if (!drag) {
            config.GetDepthOfCut(passDepth, STYLE_TYPE::SLOT, false);
            if (!CheckStep(passDepth)) return fail();
        }
        for (int i = 0; i < rings && !cancel.IsCancelled(); ++i) {
            // Rings shrink from the outside in: radius 10 and stepover 4 give 10, 6 and 2 over
            // three rings. A ring that would reach the centre or pass it is skipped.
            const double r = radius - i * stepover;
            if (r <= 0) continue;
            CToolPathPointsArray path = ring(r, finish, boundaryClockwise, rampRings);
            if (path.empty()) continue;
            double remaining = finish - start;
            double bottom = finish;
            // A drag tool has no depth of cut here, so its pass depth is derived from the whole
            // remaining depth.
            if (drag) passDepth = remaining + kDragPassMargin;
            if (useFinish) {
                double finishStep = 0.0;
                config.GetDepthOfCut(finishStep, STYLE_TYPE::SLOT, true);
                // With start 0, finish 10 and a finish step of 2, the finish pass enters at 8 and
                // the regular passes below get the remaining 8. A finish step of 12 is clamped to
                // enter at 0, and remaining turns negative, so no regular pass follows.
                const double top = std::max(finish - finishStep, start);
                CToolPathSequence& sequence = out.finalRuns.emplace_back();
                sequence.config = config;
                // This must come before the regular passes, which overwrite the depths in path.
                // The last point has to be kept, because it is the ring's start and becomes the
                // start of the arc.
                GeneratePlunge(plungeType, config, top, path, sequence.points, true,
                               STYLE_TYPE::SLOT, cancel);
                if (sequence.points.empty()) return;
                sequence.points.back().SetFlags(circleFlags);
                sequence.points.push_back(centreAt(finish));
                bottom = finish - finishStep;
                remaining -= finishStep;
            }
            if (remaining <= 0) continue;
            const int passes = PassCount(remaining, passDepth);
            const double step = remaining / passes;
            CToolPathSequence& sequence = out.regularRuns.emplace_back();
            sequence.config = config;
            for (int j = 0; j < passes; ++j) {
                if (cancel.IsCancelled()) return;
                const double top = start + j * step;
                // The last pass takes bottom itself instead of a sum of steps, so rounding cannot
                // shift the final depth. A remaining depth of 8 in four passes gives 2, 4, 6 and
                // 8, each entered from the depth before.
                const double z = j == passes - 1 ? bottom : top + step;
                for (P& point : path)
                    point.z = z;
                GeneratePlunge(plungeType, config, top, path, entry, true,
                               drag ? STYLE_TYPE::SCRATCH : STYLE_TYPE::SLOT, cancel);
                // The plunge comes back empty when a ramp has no room for its moves, and then
                // there is no point to turn into an arc start.
                if (entry.empty()) return;
                entry.back().SetFlags(circleFlags);
                entry.push_back(centreAt(z));
                sequence.points.insert(sequence.points.end(), entry.begin(), entry.end());
            }
        }
        return;
    }

    if (drag) {
        m_cutMessages.AddWarning(kDragConnected);
        const int circleFlags = P::STYLE_SCRATCH | circleKind;
        double stepover = 0.0;
        config.GetDragStepover(stepover);
        if (!CheckStep(stepover)) return fail();
        const int rings = PassCount(radius, stepover);
        CToolPathSequence& sequence = out.regularRuns.emplace_back();
        sequence.config = config;
        for (int m = 0; m < rings && !cancel.IsCancelled(); ++m) {
            const double r = radius - m * stepover;
            if (r <= 0) continue;
            const CToolPathPointsArray path = ring(r, finish, boundaryClockwise, rampRings);
            if (path.empty()) continue;
            // The first ring is plunged into; the tool feeds in to each smaller one at depth.
            if (sequence.points.empty()) {
                GeneratePlunge(plungeType, config, start, path, sequence.points, true,
                               STYLE_TYPE::SCRATCH, cancel);
                if (sequence.points.empty()) return;
                sequence.points.back().SetFlags(circleFlags);
            } else {
                sequence.points.push_back(P(path.front().x, path.front().y, finish, circleFlags));
            }
            sequence.points.push_back(centreAt(finish));
        }
        // No ring was made, for instance because of a cancel before the first one, so the empty
        // run is taken out.
        if (sequence.points.empty()) out.regularRuns.pop_back();
        return;
    }

    // The circular pocket: a small centre ring cut down first, then rings widened outward at
    // every level, each level entered inside the part already cut.
    bool edgeOK = true;
    bool edgeFinish = false;
    {
        int slotRPM = 0;
        int edgeRPM = 0;
        int edgeFinishRPM = 0;
        config.GetSpindleRPM(slotRPM, STYLE_TYPE::SLOT, false);
        config.GetSpindleRPM(edgeRPM, STYLE_TYPE::EDGE, false);
        config.GetSpindleRPM(edgeFinishRPM, STYLE_TYPE::EDGE, true);
        // Without speed control the rings can use the edge settings only if these run at the slot
        // speed; otherwise they are cut with the slot style.
        if (!m_spindleControl) edgeOK = slotRPM == edgeRPM;
        bool edgeUseFinish = false;
        config.GetUseFinishPass(edgeUseFinish, STYLE_TYPE::EDGE);
        // A separate finish of the wall and floor needs both finish settings on, and without speed
        // control the edge finish must also share the regular edge speed.
        edgeFinish =
            useFinish && edgeUseFinish && edgeOK && (m_spindleControl || edgeFinishRPM == edgeRPM);
    }
    const int styleBits = edgeOK ? P::STYLE_EDGE : P::STYLE_SLOT;
    const int boundaryFlags = styleBits | circleKind;
    const int interiorFlags = styleBits | (interiorClockwise ? P::CIRCLE_CW : P::CIRCLE_CCW);
    // A cut width of 8 gives a radius of 3, less than the tool's half width of 4, so the cut
    // reaches over the centre and leaves no core standing.
    const double centreRadius = kCentreRingShare * config.GetToolCutWidth() / 2;
    // The polygon is wanted whatever the plunge type, since GenerateContourPasses cuts this ring
    // point by point and rejects fewer than three points.
    CToolPathPointsArray centreRing = ring(centreRadius, finish, interiorClockwise, true);
    if (centreRing.empty()) centreRing.emplace_back(centre.x, centre.y, finish);
    const double rampAngle = config.GetRampAngleRadians();
    const double clearance = m_approachClearance;

    double centreBottom = finish;
    if (useFinish) {
        double edgeStep = 0.0;
        double slotStep = 0.0;
        config.GetDepthOfCut(edgeStep, STYLE_TYPE::EDGE, true);
        config.GetDepthOfCut(slotStep, STYLE_TYPE::SLOT, true);
        if (!CheckStep(slotStep)) return fail();
        // The smaller finish step counts: finish 10 with steps 3 and 2 gives a top of 8, where the
        // regular centre cut below then stops.
        const double top = std::max(finish - std::min(edgeStep, slotStep), start);
        // GenerateContourPasses replaces the ring it is given with the finished run, so each call
        // works on a copy.
        CToolPathPointsArray run = centreRing;
        GenerateContourPasses(config, plungeType, run, slotStep, top, finish, STYLE_TYPE::SLOT,
                              rampAngle, cancel);
        if (!run.empty()) out.finalRuns.push_back({std::move(run), config});
        centreBottom = top;
    }
    if (start < centreBottom) {
        double slotStep = 0.0;
        config.GetDepthOfCut(slotStep, STYLE_TYPE::SLOT, false);
        if (!CheckStep(slotStep)) return fail();
        CToolPathPointsArray run = centreRing;
        GenerateContourPasses(config, plungeType, run, slotStep, start, centreBottom,
                              STYLE_TYPE::SLOT, rampAngle, cancel);
        if (!run.empty()) out.regularRuns.push_back({std::move(run), config});
    }
    if (cancel.IsCancelled()) return;

    double floorDepth = finish;
    double outerRadius = radius;
    if (edgeFinish) {
        double depthStep = 0.0;
        double widthStep = 0.0;
        config.GetDepthOfCut(depthStep, STYLE_TYPE::EDGE, true);
        config.GetWidthOfCut(widthStep, STYLE_TYPE::EDGE, true);
        if (!CheckStep(depthStep) || !CheckStep(widthStep)) return fail();
        // Roughing stops one finish width short of the wall and, through floorDepth, one finish
        // level above the floor.
        outerRadius = radius - widthStep;
        const int levels = PassCount(finish - start, depthStep);
        // Evening out the step lets the levels end exactly at finish: a depth of 10 in four levels
        // gives 2.5, so roughing stops at 7.5.
        depthStep = (finish - start) / levels;
        floorDepth = finish - depthStep;
        for (int g = 0; g < levels; ++g) {
            if (cancel.IsCancelled()) return;
            CToolPathPointsArray run;
            if (g < levels - 1) {
                // The level above the last uses the same expression as floorDepth, so the wall
                // finish and the roughed floor meet at one depth.
                const double z = g == levels - 2 ? finish - depthStep : start + (g + 1) * depthStep;
                // The tool enters short of the material left on the wall, by the approach
                // clearance, and feeds out to it. The clamp keeps a small pocket's entry from
                // crossing the centre.
                run.emplace_back(centre.x,
                                 std::max(centre.y + radius - widthStep - clearance, centre.y), z,
                                 P::FEED | P::STYLE_EDGE);
                run.emplace_back(centre.x, centre.y + radius, z, boundaryFlags);
                run.push_back(centreAt(z));
            } else {
                // The last level finishes the whole floor, from the centre ring outward. Radius
                // 20, centre ring 3 and four rings give w 4.25 and radii of 7.25, 11.5, 15.75 and
                // 20.
                const int rings = PassCount(radius - centreRadius, widthStep);
                const double w = (radius - centreRadius) / rings;
                for (int i = 0; i < rings; ++i) {
                    if (cancel.IsCancelled()) return;
                    if (i == 0)
                        run.emplace_back(centre.x,
                                         std::max(centre.y + centreRadius - clearance, centre.y),
                                         finish, P::FEED | P::STYLE_EDGE);
                    const bool outermost = i == rings - 1;
                    const double y =
                        outermost ? centre.y + radius : centre.y + centreRadius + (i + 1) * w;
                    run.emplace_back(centre.x, y, finish,
                                     outermost ? boundaryFlags : interiorFlags);
                    run.push_back(centreAt(finish));
                }
            }
            if (!run.empty()) out.finalRuns.push_back({std::move(run), config});
        }
    }

    // Nothing is left to rough when the finish levels take the full depth or the centre ring
    // already reaches outerRadius; the check also keeps the ring division below on a positive
    // width.
    if (start < floorDepth && centreRadius < outerRadius) {
        const STYLE_TYPE style = edgeOK ? STYLE_TYPE::EDGE : STYLE_TYPE::SLOT;
        double depthStep = 0.0;
        double widthStep = 0.0;
        config.GetDepthOfCut(depthStep, style, false);
        config.GetWidthOfCut(widthStep, style, false);
        if (!CheckStep(depthStep) || !CheckStep(widthStep)) return fail();
        const int levels = PassCount(floorDepth - start, depthStep);
        depthStep = (floorDepth - start) / levels;
        const int rings = PassCount(outerRadius - centreRadius, widthStep);
        widthStep = (outerRadius - centreRadius) / rings;
        for (int j = 0; j < levels; ++j) {
            if (cancel.IsCancelled()) return;
            const double z = j == levels - 1 ? floorDepth : start + (j + 1) * depthStep;
            CToolPathPointsArray run;
            for (int h = 0; h < rings; ++h) {
                if (cancel.IsCancelled()) return;
                const bool outermost = h == rings - 1;
                // Each ring starts with a feed move just inside the previous ring's radius, or the
                // centre ring's for h = 0, so the tool comes down where this level is already
                // open.
                run.emplace_back(
                    centre.x,
                    std::max(centre.y + h * widthStep + centreRadius - clearance, centre.y), z,
                    styleBits | P::FEED);
                const double y = outermost ? centre.y + outerRadius
                                           : centre.y + (h + 1) * widthStep + centreRadius;
                // The outermost ring is the real wall only when no edge finish follows; otherwise
                // it leaves material for that finish and keeps the interior direction.
                run.emplace_back(centre.x, y, z,
                                 outermost && !edgeFinish ? boundaryFlags : interiorFlags);
                run.push_back(centreAt(z));
            }
            if (!run.empty()) out.regularRuns.push_back({std::move(run), config});
        }
    }
}
