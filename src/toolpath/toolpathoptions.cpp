/*
 * Fills a job's options from the machine and checks them before use, where the check also resets
 * the surface if no patch is wanted.
 */
#include "toolpath/toolpathoptions.h"

#include "toolpath/adjustmentsurface.h"

namespace {

constexpr unsigned kNoFileName = 643;
constexpr unsigned kNoGridFile = 644;
constexpr unsigned kRadiusTooSmall = 682;
constexpr unsigned kNoSurfaceKind = 683;

}  // namespace

void CToolPathOptions::SetDefaults(const CMillMachineConfiguration& machine)
{
    XYRotation = machine.GetXYAxesRotate();
    Dialect = machine.GetDefaultOutput();
    Units = CUnits::IsMetricRate(machine.GetDefaultRateUnits()) ? ELengthUnit::Millimetres
                                                                : ELengthUnit::Inches;
    SpindleControl = machine.GetUseSpeedChanger();
    ToolChanger = machine.GetUseToolChanger();
}

CResultWMessages CToolPathOptions::Validate(bool usePatch)
{
    CResultWMessages result;
    // This comes first and returns at once, so without a file name Surface stays as it was.
    if (FileName.empty()) {
        result.AddError(kNoFileName);
        return result;
    }
    if (!usePatch) {
        Surface = EAdjustmentSurface::None;
        return result;
    }
    // The cases exclude one another, so at most one surface error is added. The negated comparison
    // also rejects a radius that is not a number.
    if (Surface == EAdjustmentSurface::None)
        result.AddError(kNoSurfaceKind);
    else if (Surface == EAdjustmentSurface::Hemisphere &&
             !(Radius >= CAdjustmentSurface::MINIMUM_RADIUS))
        result.AddError(kRadiusTooSmall);
    else if (Surface == EAdjustmentSurface::DataFile && DataFile.empty())
        result.AddError(kNoGridFile);
    return result;
}
