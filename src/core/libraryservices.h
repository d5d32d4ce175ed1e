// CLibraryServices: the application's libraries and machine as the core reads them — the curve
// tolerances (from the machine configuration's curve approximation), the tool library, the
// materials and the machine configuration, each also as an immutable copy a worker thread may
// keep. The application answers from the libraries it owns, a worker thread from the copies taken
// when it starts. Reached through GetLibraryServices (core/applicationservices.h).
#pragma once

#include "core/units.h"

#include <memory>
#include <string>

class CMaterial;
class CMillMachineConfiguration;
class CMillToolLibrary;

// How finely curves are flattened into straight pieces: the kinds of GetTolerance.
enum class EToleranceKind : int
{
    Coarse = 0,   // 0.05 inch
    Fine = 1,     // 0.01 inch
    Machine = 2,  // the machine configuration's curve approximation
};

class CLibraryServices
{
  public:
    virtual ~CLibraryServices() = default;

    // The flattening tolerance of a tolerance kind in the length unit `units`: Coarse is 0.05 inch,
    // Fine 0.01 inch, Machine the machine configuration's curve approximation converted from the
    // machine's own unit; a kind outside the enumeration gives the Coarse value. A machine value
    // below 0.0001 counts as 0.0001 and a non-finite one as the machine default 0.01, so flattening
    // never divides by zero or loops without bound.
    [[nodiscard]] double GetTolerance(EToleranceKind kind, ELengthUnit units) const;

    // The machine configuration's curve approximation length, in the unit
    // GetCurveApproximationUnits gives.
    [[nodiscard]] virtual double GetCurveApproximation() const = 0;
    [[nodiscard]] virtual ELengthUnit GetCurveApproximationUnits() const = 0;

    // True when the machine configuration sets the spindle speed itself (a speed changer).
    [[nodiscard]] virtual bool GetMachineUsesSpeedChanger() const = 0;
    // The machine configuration as an immutable copy a worker thread may keep (the machine
    // dialog installs a new one).
    [[nodiscard]] virtual std::shared_ptr<const CMillMachineConfiguration>
    GetMachineConfigurationSnapshot() const = 0;

    // The application's tool library and materials library, one each for the whole process.
    [[nodiscard]] virtual const CMillToolLibrary& GetToolLibrary() const = 0;
    [[nodiscard]] virtual const CMaterial& GetMaterials() const = 0;
    // The tool library as an immutable snapshot that stays valid while the user edits the
    // library (an edit installs a new one): what cut representations hold, so that worker
    // threads never read the live library.
    [[nodiscard]] virtual std::shared_ptr<const CMillToolLibrary>
    GetToolLibrarySnapshot() const = 0;
    // The name of a material of the materials library; empty when it holds no such material.
    [[nodiscard]] virtual std::string GetMaterialName(int material) const = 0;
};
