// CSnapshotServices: the application services of a worker thread (the 3D computation, the tool-path
// job). They answer what the core asks of "the active document", of the settings and of the
// libraries from a document snapshot and library copies, so a worker never reads the user's live
// document or the application's libraries while the user-interface thread changes them; the
// user's questions go to worker question services (a worker asks nobody, and reported results are
// kept for the worker's owner). Made on the user-interface thread (it copies the curve
// approximation, the current layer, the screen height, the way of writing counts and the
// remembered choices from the installed services), then installed on the worker with
// CScopedThreadServices(GetServices()). One object may serve several threads of one job: what they
// change (cut ids, reports, choices) is kept under a lock, and choices made on a worker stay in its
// copy, never reaching the user's settings.
#pragma once

#include "core/applicationservices.h"
#include "core/result.h"
#include "document/documentsnapshot.h"
#include "document/workerquestionservices.h"
#include "toolpath/toolpather.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <unordered_set>

class CSnapshotServices final : public CActiveDocumentServices,
                                public CSettingsServices,
                                public CLibraryServices
{
  public:
    // The snapshot's cuts (with their members and the cuts they refer to) are the registered
    // ones, its part the active part; every library of libraries is set. The services keep the
    // snapshot alive.
    CSnapshotServices(std::shared_ptr<const CDocumentSnapshot> snapshot,
                      CToolPatherLibraries libraries);

    // Every concern of a worker's services: this object's answers and its question services.
    [[nodiscard]] CApplicationServices GetServices();

    // What the worker's core code reported, merged in order.
    [[nodiscard]] CResultWMessages TakeReported();

    // --- the active document: the snapshot ----------------------------------------------------
    [[nodiscard]] ELengthUnit GetDocumentUnits() const override;
    [[nodiscard]] int GetNextCutId() override;
    [[nodiscard]] std::shared_ptr<CBasePartContainer> GetPartContainer() const override;
    [[nodiscard]] int GetCurrentLayerIndex() const override;
    // Copies made by a worker belong to no document: nothing is registered or selected.
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    [[nodiscard]] bool IsCutRegistered(const CSharedPointerWContainer& cut) const override;
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) override;
    // No run keeps room: nodes are made and freed as asked.
    void TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut) override;
    void ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept override;

    // --- settings: the copies -----------------------------------------------------------------
    [[nodiscard]] std::optional<CRememberedTabDefaults> GetRememberedTabDefaults() const override;
    void SetRememberedTabDefaults(const CRememberedTabDefaults& defaults) override;
    [[nodiscard]] bool IsNoticeOptedOut(EOptOutNotice notice) const override;
    void SetNoticeOptedOut(EOptOutNotice notice) override;
    [[nodiscard]] int GetScreenHeight() const override;
    [[nodiscard]] std::shared_ptr<const CCountFormat> GetCountFormat() const override;

    // --- libraries: the copies ----------------------------------------------------------------
    [[nodiscard]] double GetCurveApproximation() const override;
    [[nodiscard]] ELengthUnit GetCurveApproximationUnits() const override;
    [[nodiscard]] bool GetMachineUsesSpeedChanger() const override;
    [[nodiscard]] std::shared_ptr<const CMillMachineConfiguration>
    GetMachineConfigurationSnapshot() const override;
    [[nodiscard]] const CMillToolLibrary& GetToolLibrary() const override;
    [[nodiscard]] const CMaterial& GetMaterials() const override;
    [[nodiscard]] std::shared_ptr<const CMillToolLibrary> GetToolLibrarySnapshot() const override;
    [[nodiscard]] std::string GetMaterialName(int material) const override;

  private:
    std::shared_ptr<const CDocumentSnapshot> m_snapshot;
    std::unordered_set<const CBaseCutContImpl*> m_registry;
    CToolPatherLibraries m_libraries;
    double m_curveApproximation;
    ELengthUnit m_curveApproximationUnits;
    int m_currentLayer;
    int m_screenHeight;
    std::shared_ptr<const CCountFormat> m_countFormat;
    std::atomic<int> m_nextCutId{1};
    CWorkerQuestionServices m_questions;
    mutable std::mutex m_choicesLock;
    std::optional<CRememberedTabDefaults> m_tabDefaults;
    std::set<EOptOutNotice> m_optedOut;
};
