/*
 * Builds command descriptions and keeps a refused run's reason as a callable until it is told.
 * Refuse stores the reason and answers false, so a run can return the call directly; TellRefusal
 * uses it up.
 */
#include "commands/command.h"

#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"

#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kCuts = 480;  // "Cuts"

}  // namespace

std::string CCommand::DescribeCuts(unsigned stringId, const CCutArray& cuts)
{
    std::string text = GetResourceString(stringId);
    // A single null container falls through both branches and leaves the text alone.
    if (cuts.size() == 1 && !cuts.front().IsNull())
        text += " " + cuts.front()->GetCut()->GetName(false);
    else if (cuts.size() > 1)
        text += " " + GetResourceString(kCuts);
    return text;
}

bool CCommand::PrepareRun()
{
    return true;
}

void CCommand::TellRefusal()
{
    if (!m_refusal) return;
    // Emptied before the call, so the reason is gone even when telling it throws.
    const CTelling tell = std::exchange(m_refusal, nullptr);
    tell(GetUserQuestionServices());
}

bool CCommand::Refuse(CTelling tell) const
{
    m_refusal = std::move(tell);
    return false;
}

bool CCommand::Refuse(CResultWMessages result) const
{
    return Refuse(Telling(std::move(result)));
}

CCommand::CTelling CCommand::Telling(CResultWMessages result)
{
    return [result = std::move(result)](CUserQuestionServices& questions) {
        questions.ReportResult(result);
    };
}

}  // namespace UNDO
