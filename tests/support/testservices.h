// The application services the core tests run against, one object for every concern: fixed,
// settable values, libraries the tests fill, scripted answers to the user's questions and a
// record of what was reported and asked.
#pragma once

#include "core/applicationservices.h"
#include "core/result.h"
#include "cuts/parts/basepart.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

// Counts written with their digits in groups of three, the groups parted by a separator (none:
// ungrouped, as the numbers of files are), as a locale that groups so writes them.
class CTestCountFormat final : public CCountFormat
{
  public:
    explicit CTestCountFormat(std::string separator = {}) : m_separator(std::move(separator)) {}
    [[nodiscard]] std::string Format(std::uint64_t count) const override;

  private:
    std::string m_separator;
};

class CTestServices : public CActiveDocumentServices,
                      public CUserQuestionServices,
                      public CSettingsServices,
                      public CLibraryServices
{
  public:
    [[nodiscard]] double GetCurveApproximation() const override { return curveApproximation; }
    [[nodiscard]] ELengthUnit GetCurveApproximationUnits() const override
    {
        return curveApproximationUnits;
    }
    [[nodiscard]] ELengthUnit GetDocumentUnits() const override { return documentUnits; }
    [[nodiscard]] int GetNextCutId() override { return nextCutId++; }
    void ReportResult(const CResultWMessages& result) override;
    [[nodiscard]] std::string GetMaterialName(int material) const override;
    [[nodiscard]] bool GetMachineUsesSpeedChanger() const override { return usesSpeedChanger; }
    [[nodiscard]] const CMillToolLibrary& GetToolLibrary() const override { return toolLibrary; }
    [[nodiscard]] const CMaterial& GetMaterials() const override { return materials; }
    [[nodiscard]] std::shared_ptr<const CMillToolLibrary> GetToolLibrarySnapshot() const override
    {
        return std::make_shared<const CMillToolLibrary>(toolLibrary);
    }
    [[nodiscard]] std::shared_ptr<const CMillMachineConfiguration>
    GetMachineConfigurationSnapshot() const override
    {
        return std::make_shared<const CMillMachineConfiguration>(machine);
    }
    [[nodiscard]] std::shared_ptr<CBasePartContainer> GetPartContainer() const override
    {
        return partContainer;
    }
    [[nodiscard]] int GetCurrentLayerIndex() const override { return currentLayer; }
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
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    [[nodiscard]] bool IsCutRegistered(const CSharedPointerWContainer& cut) const override;
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) override;
    // No run keeps room: nodes are made and freed as asked.
    void TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut) override;
    void ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept override;
    [[nodiscard]] std::optional<CRememberedTabDefaults> GetRememberedTabDefaults() const override
    {
        return rememberedTabDefaults;
    }
    void SetRememberedTabDefaults(const CRememberedTabDefaults& defaults) override
    {
        rememberedTabDefaults = defaults;
    }
    [[nodiscard]] bool IsNoticeOptedOut(EOptOutNotice notice) const override
    {
        return optedOutNotices.contains(notice);
    }
    void SetNoticeOptedOut(EOptOutNotice notice) override { optedOutNotices.insert(notice); }
    [[nodiscard]] int GetScreenHeight() const override { return screenHeight; }
    [[nodiscard]] std::shared_ptr<const CCountFormat> GetCountFormat() const override
    {
        return countFormat;
    }

    double curveApproximation = 0.001;  // inches, a typical machine setting
    ELengthUnit curveApproximationUnits = ELengthUnit::Inches;
    ELengthUnit documentUnits = ELengthUnit::Inches;
    int nextCutId = 1;
    int reportCount = 0;
    // The results reported, in order.
    std::vector<CResultWMessages> reportedResults;
    std::map<int, std::string> materialNames{{0, "Default"}};
    bool usesSpeedChanger = true;
    CMillToolLibrary toolLibrary;
    CMaterial materials;
    CMillMachineConfiguration machine;
    // The remembered choices, as the application's settings would keep them.
    std::optional<CRememberedTabDefaults> rememberedTabDefaults;
    std::set<EOptOutNotice> optedOutNotices;
    int screenHeight = 768;
    std::shared_ptr<const CCountFormat> countFormat = std::make_shared<CTestCountFormat>();
    std::shared_ptr<CBasePartContainer> partContainer;
    int currentLayer = 1;
    // The user's answers to the questions; no value means the user closed the question.
    std::optional<int> missingMaterialAnswer;
    std::optional<std::string> missingToolAnswer;
    int missingMaterialQuestions = 0;
    int missingToolQuestions = 0;
    // Runs while either of the two questions is asked, as the events a modal question's loop
    // delivers (a repaint, a timer) would run.
    std::function<void()> whileAsking;
    // Errors shown: title, instruction and content each.
    struct CShownError
    {
        std::string title;
        std::string instruction;
        std::string content;
        std::string details;
    };
    std::vector<CShownError> shownErrors;
    // Registry calls in order: the container (compare with CSharedPointerWContainer::get; not
    // held, so the fixture keeps no cut alive) and whether it was added or removed.
    std::vector<std::pair<const CBaseCutContImpl*, bool>> registrations;
    // The cuts registered now (each as it was given, members are not added with it): what
    // IsCutRegistered answers from. Register puts several there at once.
    std::set<const CBaseCutContImpl*> registered;
    void Register(std::initializer_list<CSharedPointerWContainer> cuts)
    {
        for (const CSharedPointerWContainer& cut : cuts)
            RegisterCut(cut, true);
    }
    // DeselectCut calls in order (container and withDescendants), and what they answer.
    std::vector<std::pair<const CBaseCutContImpl*, bool>> deselections;
    bool deselectAnswer = false;
    // Save-changes questions asked (the names shown) and the scripted answer.
    std::vector<std::string> saveChangesQuestions;
    ESaveChangesAnswer saveChangesAnswer = ESaveChangesAnswer::Cancel;
    // The Save As answer: no value means the user cancelled.
    std::optional<std::filesystem::path> savePathAnswer;
    int savePathQuestions = 0;
    // The part dialog: a factory of the part the user sets up; none means Cancel.
    std::function<std::unique_ptr<CBasePart>()> partAnswer;
    int partQuestions = 0;
    // The cut order dialog: reverses the order it is given when set, else the user cancels.
    bool reverseCutOrder = false;
    int cutOrderQuestions = 0;
    // The clean dialog's answer (none: cancelled) and the area it was offered.
    std::optional<double> minimumAreaAnswer;
    double offeredMinimumArea = 0.0;
    // Information messages shown.
    std::vector<CShownError> shownInformation;
    // Warnings shown with the "Do not show this dialog again." box, and whether the user ticks
    // it.
    std::vector<CShownError> shownOptOutWarnings;
    bool optOutAnswer = false;
    // Yes/No questions asked, and the scripted answer (true: Yes).
    std::vector<CShownError> yesNoQuestions;
    bool yesNoAnswer = false;
    // The lists of cuts with invalid tools shown.
    std::vector<std::vector<std::string>> invalidToolLists;
    // Called whenever a result is reported, an error or a warning shown or a yes/no question
    // asked: a test's look at the moment it comes.
    std::function<void()> onMessage;
};

// Every tolerance kind, for tests that go through them all.
inline constexpr EToleranceKind kAllToleranceKinds[] = {
    EToleranceKind::Coarse, EToleranceKind::Fine, EToleranceKind::Machine};

// The instance installed for every core test program; tests may change its values and put them
// back with Reset.
CTestServices& TestServices();
// TestServices as the answer to every concern: what a test program installs.
CApplicationServices& TestApplicationServices();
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
