// The table of pocket kinds and the plan every pocket strategy shares.
#include "toolpath/pocketstrategy.h"

#include "core/stringtable.h"
#include "cuts/parts/basepart.h"
#include "toolpath/adjustmentsurface.h"
#include "toolpath/toolpather.h"

// Each kind's strategy, defined in a file of its own.
std::unique_ptr<CPocketStrategy> MakeContourPocket(CToolPather& pather);
std::unique_ptr<CPocketStrategy> MakeZigZagPocket(CToolPather& pather);

namespace {

constexpr unsigned kStepoverTooSmall = 949;
constexpr unsigned kNoBallEnd = 2051;

// The smallest manual stepover: a share of the tool's diameter (a drag tool's is a length).
constexpr double kMinStepoverShare = 0.05;

// One row per pocket kind. Offset contours follow a circle's own shape, so the circle road's
// rings of arcs cut the contour kind of a circle exactly; raster passes need a polygon to cross.
constexpr CPocketKind kPocketKinds[] = {
    {CCutToolPathConfig::POCKET_CONTOUR, &MakeContourPocket, true},
    {CCutToolPathConfig::POCKET_ZIGZAG, &MakeZigZagPocket, false},
};
// The kind of every pocket type no row names: any type but the contour's clears by raster passes.
constexpr const CPocketKind& kOtherTypes = kPocketKinds[1];

}  // namespace

const CPocketKind& CPocketKind::Of(int pocketType)
{
    for (const CPocketKind& kind : kPocketKinds)
        if (kind.pocketType == pocketType) return kind;
    return kOtherTypes;
}

bool CPocketStrategy::PlanPocket(const CCutToolPathConfig& config, double dragMinimumInches,
                                 bool forOutput, CPocketPlan& plan, double& manualStepover)
{
    CCutToolPathConfig& active = plan.active;
    m_pather.ResolveInto(config, active);
    const bool drag = active.IsDragTool();
    manualStepover = -1.0;
    if (drag || active.GetUseStepover()) {
        double minimum = kMinStepoverShare * active.GetToolDiameter();
        if (drag) {
            active.GetDragStepover(manualStepover);
            minimum = CUnits::ConvertLength(dragMinimumInches, ELengthUnit::Inches,
                                            m_pather.GetPart().GetUnits());
        } else {
            manualStepover = active.GetStepover();
        }
        if (manualStepover < minimum) {
            m_pather.GetCutMessages().AddError(kStepoverTooSmall);
            return false;
        }
    }
    if (!IsNone(m_pather.GetSurface().get())) {
        CCutToolPathConfig ballEnd(active);
        if (config.GetBallEndConfig(ballEnd)) {
            m_pather.ResolveInto(ballEnd, active);
        } else {
            m_pather.GetCutMessages().AddWarning(
                GetResourceStringWith(kNoBallEnd, active.GetToolDescription(true)));
        }
    }
    // A ball-end tool only ever takes the place of a flat one, so the tool is a drag tool
    // exactly when the configuration's own is.
    plan.drag = active.IsDragTool();
    plan.style = plan.drag ? TOOL_CONSTANTS::STYLE_TYPE::SCRATCH : TOOL_CONSTANTS::STYLE_TYPE::SLOT;
    plan.tolerance = m_pather.GetOffsetTolerance(forOutput);
    return true;
}
