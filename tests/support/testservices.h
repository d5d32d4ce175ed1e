// The application services the core tests run against: fixed, settable values and a record of
// what was reported to the user.
#pragma once

#include "core/applicationservices.h"

#include <map>
#include <string>
#include <vector>

class CTestServices : public CApplicationServices
{
public:
    [[nodiscard]] double GetCurveApproximation() const override { return curveApproximation; }
    [[nodiscard]] int GetCurveApproximationUnits() const override { return curveApproximationUnits; }
    [[nodiscard]] int GetDocumentUnits() const override { return documentUnits; }
    [[nodiscard]] int GetNextCutId() override { return nextCutId++; }
    void ReportResult(const CResultWMessages& result) override;
    [[nodiscard]] std::string GetMaterialName(int material) const override;
    [[nodiscard]] bool GetMachineUsesSpeedChanger() const override { return usesSpeedChanger; }

    double curveApproximation = 0.001;  // inches, a typical machine setting
    int curveApproximationUnits = 0;
    int documentUnits = 0;
    int nextCutId = 1;
    int reportCount = 0;
    std::map<int, std::string> materialNames{{0, "Default"}};
    bool usesSpeedChanger = true;
};

// The instance installed for every core test program; tests may change its values and put them
// back with Reset.
CTestServices& TestServices();
void ResetTestServices();

// Changes the installed services' values for one scope and restores the defaults after it.
class CScopedTestServices
{
public:
    CScopedTestServices() { ResetTestServices(); }
    ~CScopedTestServices() { ResetTestServices(); }
    CScopedTestServices(const CScopedTestServices&) = delete;
    CScopedTestServices& operator=(const CScopedTestServices&) = delete;
    CTestServices& operator*() const { return TestServices(); }
    CTestServices* operator->() const { return &TestServices(); }
};
