#include "commands/multiplecommands.h"

#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kEdit = 504;

}  // namespace

CMultipleCommands::CMultipleCommands(CCommandTarget& document,
                                     std::vector<std::unique_ptr<CCommand>> commands,
                                     CCutArray cuts)
    : m_document(document),
      m_commands(std::move(commands)),
      m_cuts(std::move(cuts))
{
    if (m_commands.size() == 1)
        SetDescription(m_commands.front()->GetName());
    else
        SetDescription(DescribeCuts(kEdit, m_cuts));
}

bool CMultipleCommands::Execute(bool silent)
{
    return Run(true, silent);
}

bool CMultipleCommands::Unexecute(bool silent)
{
    return Run(false, silent);
}

bool CMultipleCommands::Run(bool forward, bool silent)
{
    if (m_commands.empty() || m_cuts.empty()) return false;
    if (m_commands.size() == 1) {
        CCommand& only = *m_commands.front();
        return forward ? only.Execute(silent) : only.Unexecute(silent);
    }
    const std::size_t count = m_commands.size();
    // Undo runs the children newest first, so each one finds the state it left.
    const auto child = [&](std::size_t step) -> CCommand& {
        return *m_commands[forward ? step : count - 1 - step];
    };
    // The children run before step go back, newest first.
    const auto putBack = [&](std::size_t step) {
        while (step-- > 0)
            (void)(forward ? child(step).Unexecute(true) : child(step).Execute(true));
    };
    for (std::size_t step = 0; step < count; ++step) {
        bool done = false;
        try {
            done = forward ? child(step).Execute(true) : child(step).Unexecute(true);
        } catch (...) {
            // The child that threw left the document as it was (the contract of every command).
            putBack(step);
            throw;
        }
        if (done) continue;
        putBack(step);
        return false;
    }
    if (!silent) m_document.UpdateAllViews(EViewHint::Full, nullptr);
    return true;
}

}  // namespace UNDO
