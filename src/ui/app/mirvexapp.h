// CMirvexApp: the application object. It owns what the whole program shares — the tool library,
// the machine configuration, the materials, the one document and the settings — and answers the
// core's application services (core/applicationservices.h) with them: tolerances and library
// look-ups from the libraries, the active document's part, layer, cut ids and registry from the
// document, and the questions and reports to the user through task dialogs, the error and
// warning dialog and file dialogs, all modal over the main window.
//
// The libraries live in the user's data folder; on first use the installed defaults are copied
// there. A library file that does not read cleanly is kept as it was (a ".bak" copy beside it)
// and the load results are shown once, when the window first appears. A library changes only
// when the user accepts its dialog; it is then written back to the user's folder atomically.
//
// Construction installs the object as the application services and destruction uninstalls it.
// User-interface thread only.
#pragma once

#include "core/applicationservices.h"
#include "document/mirvexdoc.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "ui/mainframe/frameapplication.h"

#include <QString>

#include <filesystem>
#include <memory>

class QSettings;
class QWidget;

// Where the libraries are: the user's folder and the installed defaults copied into it on first
// use.
struct CMirvexAppFolders
{
    std::filesystem::path userData;
    std::filesystem::path defaults;
};

class CMirvexApp final : public CActiveDocumentServices,
                         public CUserQuestionServices,
                         public CSettingsServices,
                         public CLibraryServices,
                         public CFrameApplication
{
  public:
    // settings must outlive the object.
    CMirvexApp(CMirvexAppFolders folders, QSettings& settings);
    CMirvexApp(const CMirvexApp&) = delete;
    CMirvexApp& operator=(const CMirvexApp&) = delete;
    ~CMirvexApp() override;

    // The application services it installs: this object answers every concern.
    [[nodiscard]] CApplicationServices& GetServices() { return m_services; }

    // Loads the tool library, the machine configuration and the materials, in this order, from
    // the user's folder; the results that have something to tell, each titled with its library.
    std::vector<CResultWMessages> LoadLibraries();

    // --- the main window's view of the program (CFrameApplication) ------------------------
    [[nodiscard]] CMirvexDoc& GetDocument() override { return m_document; }
    [[nodiscard]] const CMillMachineConfiguration& GetMachineConfiguration() const override
    {
        return m_machine;
    }
    // Takes the machine configuration the user accepted and writes it to the user's file
    // atomically; an error naming the file when it could not be written (the new values are in
    // use all the same).
    [[nodiscard]] CResultWMessages
    SetMachineConfiguration(const CMillMachineConfiguration& configuration) override;
    // Takes the tool library the user accepted (worker threads started from now on see it) and
    // writes it to the user's file, as SetMachineConfiguration does.
    [[nodiscard]] CResultWMessages SetToolLibrary(const CMillToolLibrary& tools) override;
    // Takes the materials library the user accepted and writes it to the user's file, as
    // SetMachineConfiguration does.
    [[nodiscard]] CResultWMessages SetMaterials(const CMaterial& materials) override;
    // What refers to materials now: the tool library, the open part's material and the machine's
    // default material.
    [[nodiscard]] CMaterial::CMaterialUsers GetMaterialUsers() const override;
    [[nodiscard]] QSettings& GetSettings() override { return m_settings; }
    [[nodiscard]] const CMirvexAppFolders& GetFolders() const { return m_folders; }

    // The window the dialogs are modal over (null: the active window).
    void SetDialogParent(QWidget* parent) { m_dialogParent = parent; }

    // --- the active document: the one document ------------------------------------------------
    [[nodiscard]] ELengthUnit GetDocumentUnits() const override;
    [[nodiscard]] int GetNextCutId() override;
    [[nodiscard]] std::shared_ptr<CBasePartContainer> GetPartContainer() const override;
    [[nodiscard]] int GetCurrentLayerIndex() const override;
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    [[nodiscard]] bool IsCutRegistered(const CSharedPointerWContainer& cut) const override;
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) override;
    void TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut) override;
    void ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept override;

    // --- questions to the user: modal dialogs over the main window -----------------------------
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

    // --- settings ------------------------------------------------------------------------------
    // The remembered choices live in the settings ("RememberedChoices" group), so they outlast
    // the run.
    [[nodiscard]] std::optional<CRememberedTabDefaults> GetRememberedTabDefaults() const override;
    void SetRememberedTabDefaults(const CRememberedTabDefaults& defaults) override;
    [[nodiscard]] bool IsNoticeOptedOut(EOptOutNotice notice) const override;
    void SetNoticeOptedOut(EOptOutNotice notice) override;
    // The primary screen's height.
    [[nodiscard]] int GetScreenHeight() const override;
    // Counts grouped in the user's locale as it is now (the default locale).
    [[nodiscard]] std::shared_ptr<const CCountFormat> GetCountFormat() const override;

    // --- libraries and machine -----------------------------------------------------------------
    [[nodiscard]] double GetCurveApproximation() const override;
    [[nodiscard]] ELengthUnit GetCurveApproximationUnits() const override;
    [[nodiscard]] bool GetMachineUsesSpeedChanger() const override;
    [[nodiscard]] std::shared_ptr<const CMillMachineConfiguration>
    GetMachineConfigurationSnapshot() const override;
    [[nodiscard]] const CMillToolLibrary& GetToolLibrary() const override { return m_tools; }
    [[nodiscard]] const CMaterial& GetMaterials() const override { return m_materials; }
    [[nodiscard]] std::shared_ptr<const CMillToolLibrary> GetToolLibrarySnapshot() const override
    {
        return m_toolSnapshot;
    }
    [[nodiscard]] std::string GetMaterialName(int material) const override;

  private:
    CMirvexAppFolders m_folders;
    QSettings& m_settings;
    CMillToolLibrary m_tools;
    std::shared_ptr<const CMillToolLibrary> m_toolSnapshot;
    CMillMachineConfiguration m_machine;
    CMaterial m_materials;
    CMirvexDoc m_document;
    QWidget* m_dialogParent = nullptr;
    CApplicationServices m_services{*this, *this, *this, *this};
};
