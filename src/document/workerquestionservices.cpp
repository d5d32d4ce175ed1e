/*
 * Turns calls meant for dialogs into messages and fixed answers, so the calling thread never waits
 * for a user. The showing calls join their texts into one message and pass it through Keep to
 * ReportResult, which merges it into the shared results under the lock; TakeReported empties them
 * under the same lock. The asking calls touch no shared state and return at once.
 */
#include "document/workerquestionservices.h"

#include "cuts/parts/basepart.h"

#include <utility>

namespace {

// What a dialog would show in its main instruction and below it, as one message.
std::string JoinMessage(const std::string& instruction, const std::string& content)
{
    return content.empty() ? instruction : instruction + " " + content;
}

}  // namespace

CResultWMessages CWorkerQuestionServices::TakeReported()
{
    const std::lock_guard lock(m_reportedLock);
    // Reading and emptying under one lock means a report from another thread lands either in this
    // take or in the next, never in both or neither.
    return std::exchange(m_reported, CResultWMessages());
}

void CWorkerQuestionServices::ReportResult(const CResultWMessages& result)
{
    const std::lock_guard lock(m_reportedLock);
    m_reported &= result;
}

void CWorkerQuestionServices::Keep(const std::string& title, const std::string& text, bool error)
{
    CResultWMessages kept;
    kept.SetTitle(title);
    // With no text the title serves as the message, so an entry is never blank unless both are
    // empty.
    const std::string message = text.empty() ? title : text;
    if (error)
        kept.AddError(message);
    else
        kept.AddWarning(message);
    // Called without the lock held: ReportResult takes it itself, and std::mutex must not be
    // locked twice by one thread.
    ReportResult(kept);
}

void CWorkerQuestionServices::ShowError(const std::string& title, const std::string& instruction,
                                        const std::string& content, const std::string& details)
{
    // Joined in two steps, so an empty content or details adds no stray space: "A", "" and "C"
    // give "A C".
    Keep(title, JoinMessage(JoinMessage(instruction, content), details), true);
}

void CWorkerQuestionServices::ShowInformation(const std::string& title,
                                              const std::string& instruction,
                                              const std::string& content)
{
    Keep(title, JoinMessage(instruction, content), false);
}

bool CWorkerQuestionServices::ShowWarningWithOptOut(const std::string& title,
                                                    const std::string& instruction,
                                                    const std::string& content)
{
    ShowInformation(title, instruction, content);
    return false;
}

void CWorkerQuestionServices::ShowInvalidCutTools(const std::vector<std::string>& cutNames)
{
    // One error for each name; an empty list keeps nothing.
    for (const std::string& name : cutNames)
        Keep("Tools Are Invalid", name, true);
}

bool CWorkerQuestionServices::ChooseMissingMaterial(int&)
{
    // The caller's material stays as it was, as the reference is not written.
    return false;
}

bool CWorkerQuestionServices::ChooseMissingDefaultTool(int, std::string&)
{
    return false;
}

ESaveChangesAnswer CWorkerQuestionServices::AskSaveChanges(const std::string&)
{
    return ESaveChangesAnswer::Cancel;
}

bool CWorkerQuestionServices::AskSavePath(std::filesystem::path&)
{
    return false;
}

std::unique_ptr<CBasePart> CWorkerQuestionServices::AskForPart(const CBasePart*)
{
    return nullptr;
}

bool CWorkerQuestionServices::AskCutOrder(CCutList&)
{
    return false;
}

bool CWorkerQuestionServices::AskMinimumCutArea(double&)
{
    return false;
}

bool CWorkerQuestionServices::AskYesNo(const std::string&, const std::string&, const std::string&)
{
    return false;
}
