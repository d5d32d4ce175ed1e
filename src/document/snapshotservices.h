// CSnapshotServices: the application services of a worker thread (the 3D computation, the tool-path
// job). They answer what the core asks of "the active document" and of the libraries from a
// document snapshot and library copies, so a worker never reads the user's live document or the
// application's libraries while the user-interface thread changes them. A worker asks the user
// nothing: every question gets its safe answer (no, cancel, keep) and reported results are kept
// for the worker's owner. Made on the user-interface thread (it copies the curve approximation, the
// current layer and the remembered choices from the installed services), then installed on the
// worker with CScopedThreadServices. One object may serve several threads of one job: what they
// change (cut ids, reports, choices) is kept under a lock, and choices made on a worker stay in
// its copy, never reaching the user's settings.
#pragma once

#include "core/applicationservices.h"
#include "core/result.h"
#include "document/documentsnapshot.h"
#include "toolpath/toolpather.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_set>

class CSnapshotServices final : public CApplicationServices
{
  public:
    // The snapshot's cuts (with their members and the cuts they refer to) are the registered
    // ones, its part the active part; every library of libraries is set. The services keep the
    // snapshot alive.
    CSnapshotServices(std::shared_ptr<const CDocumentSnapshot> snapshot,
                      CToolPatherLibraries libraries);

    // What the worker's core code reported, merged in order.
    [[nodiscard]] CResultWMessages TakeReported();

    // --- answered from the copies -------------------------------------------------------------
    [[nodiscard]] double GetCurveApproximation() const override;
    [[nodiscard]] ELengthUnit GetCurveApproximationUnits() const override;
    [[nodiscard]] ELengthUnit GetDocumentUnits() const override;
    [[nodiscard]] int GetNextCutId() override;
    [[nodiscard]] std::string GetMaterialName(int material) const override;
    [[nodiscard]] bool GetMachineUsesSpeedChanger() const override;
    [[nodiscard]] const CMillToolLibrary& GetToolLibrary() const override;
    [[nodiscard]] const CMaterial& GetMaterials() const override;
    [[nodiscard]] std::shared_ptr<const CMillToolLibrary> GetToolLibrarySnapshot() const override;
    [[nodiscard]] std::shared_ptr<const CMillMachineConfiguration>
    GetMachineConfigurationSnapshot() const override;
    [[nodiscard]] std::shared_ptr<CBasePartContainer> GetPartContainer() const override;
    [[nodiscard]] int GetCurrentLayerIndex() const override;
    // Copies made by a worker belong to no document: nothing is registered or selected.
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    [[nodiscard]] bool IsCutRegistered(const CSharedPointerWContainer& cut) const override;
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) override;
    [[nodiscard]] std::optional<CRememberedTabDefaults> GetRememberedTabDefaults() const override;
    void SetRememberedTabDefaults(const CRememberedTabDefaults& defaults) override;
    [[nodiscard]] bool IsNoticeOptedOut(EOptOutNotice notice) const override;
    void SetNoticeOptedOut(EOptOutNotice notice) override;
    [[nodiscard]] int GetScreenHeight() const override;

    // --- kept or answered safely --------------------------------------------------------------
    void ReportResult(const CResultWMessages& result) override;
    void ShowError(const std::string& title, const std::string& instruction,
                   const std::string& content, const std::string& details) override;
    void ShowInformation(const std::string& title, const std::string& instruction,
                         const std::string& content) override;
    bool ShowWarningWithOptOut(const std::string& title, const std::string& instruction,
                               const std::string& content) override;
    void ShowInvalidCutTools(const std::vector<std::string>& cutNames) override;
    bool ChooseMissingMaterial(int& material) override;
    bool ChooseMissingDefaultTool(int material, std::string& toolID) override;
    ESaveChangesAnswer AskSaveChanges(const std::string& name) override;
    bool AskSavePath(std::filesystem::path& path) override;
    std::unique_ptr<CBasePart> AskForPart(const CBasePart* current) override;
    bool AskCutOrder(CCutList& order) override;
    bool AskMinimumCutArea(double& area) override;
    bool AskYesNo(const std::string& title, const std::string& instruction,
                  const std::string& content) override;

  private:
    void Keep(const std::string& title, const std::string& text, bool error);

    std::shared_ptr<const CDocumentSnapshot> m_snapshot;
    std::unordered_set<const CBaseCutContImpl*> m_registry;
    CToolPatherLibraries m_libraries;
    double m_curveApproximation;
    ELengthUnit m_curveApproximationUnits;
    int m_currentLayer;
    int m_screenHeight;
    std::atomic<int> m_nextCutId{1};
    std::mutex m_reportedLock;
    CResultWMessages m_reported;
    mutable std::mutex m_choicesLock;
    std::optional<CRememberedTabDefaults> m_tabDefaults;
    std::set<EOptOutNotice> m_optedOut;
};
