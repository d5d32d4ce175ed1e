// CToolPathOptions: the choices of one tool-path job — program format and file, adjustment
// surface, axes rotation, program unit, the machine's abilities and which cuts to machine — with
// the machine's defaults and the check the creation dialog makes before it accepts them.
//
// Lengths: Radius is in the part's length unit. FileName is the program file the user named; with
// SeparateFiles the job writes one file per tool beside it instead (document/toolpathjob.h).
#pragma once

#include "core/result.h"
#include "core/units.h"
#include "machine/machineconfiguration.h"

#include <filesystem>

// The surface the tool paths are lifted onto: none (the flat top of the part), a hemisphere of
// Radius, or the grid of DataFile.
enum class EAdjustmentSurface
{
    None,
    Hemisphere,
    DataFile,
};

struct CToolPathOptions
{
    EProgramDialect Dialect = EProgramDialect::GCode;
    std::filesystem::path FileName;
    EAdjustmentSurface Surface = EAdjustmentSurface::None;
    // The grid file of a fitted adjustment surface (EAdjustmentSurface::DataFile).
    std::filesystem::path DataFile;
    // The radius of a hemisphere adjustment surface (EAdjustmentSurface::Hemisphere).
    double Radius = 0.0;
    EAxesRotation XYRotation = EAxesRotation::None;
    ELengthUnit Units = ELengthUnit::Inches;
    bool SpindleControl = false;
    bool ToolChanger = false;
    bool MistCoolant = false;
    bool FloodCoolant = false;
    bool SelectedOnly = false;
    bool SeparateFiles = false;

    // Takes the machine's rotation, output format, spindle control and tool changer; the program
    // unit is millimetres exactly when the machine's rates are metric (whatever its length unit).
    // The other choices stay.
    void SetDefaults(const CMillMachineConfiguration& machine);

    // The creation dialog's OK: an error naming what is missing (643 no file name; with the
    // adjustment patch chosen, 683 no surface kind, 682 a hemisphere below the smallest radius,
    // 644 no grid file), else OK. Without the patch the surface is switched off.
    [[nodiscard]] CResultWMessages Validate(bool usePatch);
};
