#include "commands/commandmanager.h"

#include "commands/commandhost.h"
#include "core/stringtable.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kUndoRowFormat = 961;  // "Undo %s"
constexpr unsigned kRedoRowFormat = 709;  // "Redo %s"

// The format with its "%s" replaced by name; the name is never read as a format itself.
std::string FormatRow(const std::string& format, const std::string& name)
{
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + name + format.substr(at + 2);
}

}  // namespace

CCommandManager::CCommandManager(unsigned maxDepth, CCommandHost* host)
    : m_maxDepth(std::max(maxDepth, 1U)),
      m_host(host)
{}

bool CCommandManager::DoCommand(std::unique_ptr<CCommand> command, bool silent)
{
    assert(command != nullptr && "DoCommand without a command");
    if (command == nullptr) return false;
    if (!Run(*command, true, silent)) return false;
    ClearRedo();
    PushUndo(std::move(command));
    return true;
}

void CCommandManager::AddExecutedCommand(std::unique_ptr<CCommand> command)
{
    assert(command != nullptr && "AddExecutedCommand without a command");
    if (command == nullptr) return;
    if (m_host != nullptr) {
        m_host->BeginCommandRun();
        m_host->EndCommandRun(true);
    }
    ClearRedo();
    PushUndo(std::move(command));
}

void CCommandManager::Undo(bool silent)
{
    if (m_undo.empty()) return;
    std::unique_ptr<CCommand> command = std::move(m_undo.back());
    m_undo.pop_back();
    if (Run(*command, false, silent)) m_redo.push_back(std::move(command));
}

void CCommandManager::Redo(bool silent)
{
    if (m_redo.empty()) return;
    std::unique_ptr<CCommand> command = std::move(m_redo.back());
    m_redo.pop_back();
    if (Run(*command, true, silent)) PushUndo(std::move(command));
}

const CCommand* CCommandManager::GetUndoCommand(int n) const
{
    return FromNewest(m_undo, n);
}

std::string CCommandManager::GetUndoName(int n) const
{
    const CCommand* command = FromNewest(m_undo, n);
    return command == nullptr ? std::string() : command->GetName();
}

std::string CCommandManager::GetRedoName(int n) const
{
    const CCommand* command = FromNewest(m_redo, n);
    return command == nullptr ? std::string() : command->GetName();
}

std::vector<std::string> CCommandManager::GetListRows(bool undo) const
{
    const CCommandList& list = undo ? m_undo : m_redo;
    const std::string& format = GetResourceString(undo ? kUndoRowFormat : kRedoRowFormat);
    std::vector<std::string> rows;
    for (auto it = list.rbegin(); it != list.rend() && rows.size() < MAX_LIST_ROWS; ++it)
        rows.push_back(FormatRow(format, (*it)->GetName()));
    return rows;
}

void CCommandManager::Clear()
{
    ClearUndo();
    ClearRedo();
}

void CCommandManager::PushUndo(std::unique_ptr<CCommand> command)
{
    while (m_undo.size() >= m_maxDepth)
        m_undo.pop_front();
    m_undo.push_back(std::move(command));
}

bool CCommandManager::Run(CCommand& command, bool execute, bool silent)
{
    // Closes the host's bracket even when a command throws (memory running out), so the
    // document's lock is never left taken.
    class CBracket
    {
      public:
        explicit CBracket(CCommandHost* host) : m_host(host)
        {
            if (m_host != nullptr) m_host->BeginCommandRun();
        }
        CBracket(const CBracket&) = delete;
        CBracket& operator=(const CBracket&) = delete;
        ~CBracket()
        {
            if (m_host != nullptr) m_host->EndCommandRun(changed);
        }
        bool changed = false;

      private:
        CCommandHost* m_host;
    } bracket(m_host);
    bracket.changed = execute ? command.Execute(silent) : command.Unexecute(silent);
    return bracket.changed;
}

const CCommand* CCommandManager::FromNewest(const CCommandList& list, int n)
{
    if (n < 0 || n >= static_cast<int>(list.size())) return nullptr;
    return std::next(list.rbegin(), n)->get();
}

}  // namespace UNDO
