// CDocumentServices: the application services with a given document as the active one. It
// answers what the core asks of "the active document" (its part, length unit, current layer,
// fresh cut ids, the registry and the selection) from that document and hands everything else to
// the application's own services.
//
// The document reader installs one for a document it fills before that document is shown, so
// that the cuts it creates share that document's part and take ids from it; tests install one
// for the document they drive. CScopedDocumentServices installs it for a scope and puts the
// previous services back at the end. User-interface thread only.
#pragma once

#include "core/applicationservices.h"

class CMirvexDoc;

class CDocumentServices final : public CApplicationServices
{
  public:
    // application must outlive this object, and so must document.
    CDocumentServices(CApplicationServices& application, CMirvexDoc& document);

    // --- answered by the document -------------------------------------------------------------
    [[nodiscard]] ELengthUnit GetDocumentUnits() const override;
    [[nodiscard]] int GetNextCutId() override;
    [[nodiscard]] std::shared_ptr<CBasePartContainer> GetPartContainer() const override;
    [[nodiscard]] int GetCurrentLayerIndex() const override;
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    [[nodiscard]] bool IsCutRegistered(const CSharedPointerWContainer& cut) const override;
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) override;

    // --- handed to the application ------------------------------------------------------------
    [[nodiscard]] double GetCurveApproximation() const override;
    [[nodiscard]] ELengthUnit GetCurveApproximationUnits() const override;
    void ReportResult(const CResultWMessages& result) override;
    [[nodiscard]] std::string GetMaterialName(int material) const override;
    [[nodiscard]] bool GetMachineUsesSpeedChanger() const override;
    [[nodiscard]] const CMillToolLibrary& GetToolLibrary() const override;
    [[nodiscard]] const CMaterial& GetMaterials() const override;
    [[nodiscard]] std::shared_ptr<const CMillToolLibrary> GetToolLibrarySnapshot() const override;
    [[nodiscard]] std::shared_ptr<const CMillMachineConfiguration>
    GetMachineConfigurationSnapshot() const override;
    bool ChooseMissingMaterial(int& material) override;
    bool ChooseMissingDefaultTool(int material, std::string& toolID) override;
    void ShowError(const std::string& title, const std::string& instruction,
                   const std::string& content, const std::string& details) override;
    ESaveChangesAnswer AskSaveChanges(const std::string& name) override;
    bool AskSavePath(std::filesystem::path& path) override;
    std::unique_ptr<CBasePart> AskForPart(const CBasePart* current) override;
    bool AskCutOrder(CCutList& order) override;
    bool AskMinimumCutArea(double& area) override;
    void ShowInformation(const std::string& title, const std::string& instruction,
                         const std::string& content) override;
    bool ShowWarningWithOptOut(const std::string& title, const std::string& instruction,
                               const std::string& content) override;
    bool AskYesNo(const std::string& title, const std::string& instruction,
                  const std::string& content) override;
    void ShowInvalidCutTools(const std::vector<std::string>& cutNames) override;
    [[nodiscard]] std::optional<CRememberedTabDefaults> GetRememberedTabDefaults() const override;
    void SetRememberedTabDefaults(const CRememberedTabDefaults& defaults) override;
    [[nodiscard]] bool IsNoticeOptedOut(EOptOutNotice notice) const override;
    void SetNoticeOptedOut(EOptOutNotice notice) override;
    [[nodiscard]] int GetScreenHeight() const override;

  private:
    CApplicationServices& m_application;
    CMirvexDoc& m_document;
};

// Installs CDocumentServices over the installed services for the scope.
class CScopedDocumentServices
{
  public:
    explicit CScopedDocumentServices(CMirvexDoc& document);
    CScopedDocumentServices(const CScopedDocumentServices&) = delete;
    CScopedDocumentServices& operator=(const CScopedDocumentServices&) = delete;
    ~CScopedDocumentServices();

  private:
    CApplicationServices& m_previous;
    CDocumentServices m_services;
};
