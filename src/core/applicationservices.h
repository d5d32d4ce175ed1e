// What the core needs of the running application: curve tolerances, the machine's curve
// approximation, cut ids, the active document's length unit and reports to the user. The user
// interface installs its implementation at start-up; tests install a fixture. Worker threads
// never call these services: they are handed snapshots when they start.
#pragma once

#include <string>

class CResultWMessages;

class CApplicationServices
{
public:
    virtual ~CApplicationServices() = default;

    // The flattening tolerance of a tolerance kind in the length unit `units` (0 inches,
    // 1 millimetres): kind 0 is 0.05 inch, kind 1 is 0.01 inch, kind 2 is the machine
    // configuration's curve approximation converted from the machine's own unit; any other kind
    // gives the kind-0 value. A machine value below 0.0001 counts as 0.0001 and a non-finite one
    // as the machine default 0.01, so flattening never divides by zero or loops without bound.
    [[nodiscard]] double GetTolerance(int kind, int units) const;

    // The machine configuration's curve approximation length, in the unit
    // GetCurveApproximationUnits gives.
    [[nodiscard]] virtual double GetCurveApproximation() const = 0;
    [[nodiscard]] virtual int GetCurveApproximationUnits() const = 0;

    // The length unit of the active document's part (0 inches, 1 millimetres); 0 without one.
    [[nodiscard]] virtual int GetDocumentUnits() const = 0;

    // A fresh cut id, unique within the active document.
    [[nodiscard]] virtual int GetNextCutId() = 0;

    // Shows a result's title, errors and warnings to the user.
    virtual void ReportResult(const CResultWMessages& result) = 0;

    // The name of a material of the materials library; empty when it holds no such material.
    [[nodiscard]] virtual std::string GetMaterialName(int material) const = 0;

    // True when the machine configuration sets the spindle speed itself (a speed changer).
    [[nodiscard]] virtual bool GetMachineUsesSpeedChanger() const = 0;
};

// The installed services; installing none before the first use is a programming error.
[[nodiscard]] CApplicationServices& GetApplicationServices();

// Installs the services (the caller keeps ownership); null uninstalls them.
void SetApplicationServices(CApplicationServices* services);
