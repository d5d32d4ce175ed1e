// CWorkerQuestionServices: what a worker thread (the 3D computation, the tool-path job) tells and
// asks the user. A worker shows nothing and asks nobody: every question gets its safe answer (no,
// cancel, keep), and what is reported or shown is kept, merged in order, for the worker's owner to
// take on the user-interface thread. One object may serve several threads of one job: what they
// report is kept under a lock.
#pragma once

#include "core/result.h"
#include "core/userquestionservices.h"

#include <mutex>

class CWorkerQuestionServices final : public CUserQuestionServices
{
  public:
    // What the worker's core code reported or showed, merged in order; the kept results start
    // again empty.
    [[nodiscard]] CResultWMessages TakeReported();

    // --- kept for the owner -------------------------------------------------------------------
    void ReportResult(const CResultWMessages& result) override;
    void ShowError(const std::string& title, const std::string& instruction,
                   const std::string& content, const std::string& details) override;
    void ShowInformation(const std::string& title, const std::string& instruction,
                         const std::string& content) override;
    // Kept as a warning; nobody ticks the box, so nothing is opted out (false).
    bool ShowWarningWithOptOut(const std::string& title, const std::string& instruction,
                               const std::string& content) override;
    void ShowInvalidCutTools(const std::vector<std::string>& cutNames) override;

    // --- answered safely ----------------------------------------------------------------------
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

    std::mutex m_reportedLock;
    CResultWMessages m_reported;
};
