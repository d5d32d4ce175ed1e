#include "commands/commandmanager.h"

#include "commands/commandhost.h"
#include "core/applicationservices.h"
#include "core/outofmemorytexts.h"
#include "core/stringtable.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <new>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kUndoRowFormat = 961;  // "Undo %s"
constexpr unsigned kRedoRowFormat = 709;  // "Redo %s"
// What the user is told when a step could not be undone or redone.
constexpr unsigned kUndoWarning = 1503;      // "Undo Warning"
constexpr unsigned kUndoRefused = 2310;      // "\"%1\" could not be undone."
constexpr unsigned kUndoRefusedKept = 2311;  // "The drawing keeps it, and it stays ..."
constexpr unsigned kRedoWarning = 2312;      // "Redo Warning"
constexpr unsigned kRedoRefused = 2313;      // "\"%1\" could not be redone."
constexpr unsigned kRedoRefusedKept = 2314;  // "Nothing was changed, and it stays ..."
// The format with its "%s" replaced by name; the name is never read as a format itself.
std::string FormatRow(const std::string& format, const std::string& name)
{
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + name + format.substr(at + 2);
}

// The host's bracket around one run; it closes even when the run throws (memory running out),
// so the document never stays in the middle of a change. A run that has not returned closes it
// as failed.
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
        if (m_host != nullptr) m_host->EndCommandRun(end);
    }
    ERunEnd end = ERunEnd::Failed;

  private:
    CCommandHost* m_host;
};

}  // namespace

// ---------------------------------------------------------------------------------------------
// CCheckpointHold

CCheckpointHold::CCheckpointHold(CCommandManager& manager)
    : m_manager(&manager),
      m_checkpoint(manager.GetCheckpoint())
{
    m_manager->Hold(m_checkpoint);
}

CCheckpointHold::CCheckpointHold(CCheckpointHold&& other) noexcept
    : m_manager(std::exchange(other.m_manager, nullptr)),
      m_checkpoint(other.m_checkpoint)
{}

CCheckpointHold& CCheckpointHold::operator=(CCheckpointHold&& other) noexcept
{
    if (this != &other) {
        Release();
        m_manager = std::exchange(other.m_manager, nullptr);
        m_checkpoint = other.m_checkpoint;
    }
    return *this;
}

CCheckpointHold::~CCheckpointHold()
{
    Release();
}

void CCheckpointHold::Release()
{
    if (m_manager != nullptr) std::exchange(m_manager, nullptr)->Release(m_checkpoint);
}

// ---------------------------------------------------------------------------------------------
// CCommandManager

CCommandManager::CCommandManager(unsigned maxDepth, CCommandHost* host)
    : m_maxDepth(std::max(maxDepth, 1U)),
      m_host(host)
{}

CCommandManager::~CCommandManager()
{
    assert(m_held.empty() && "a checkpoint is still held");
}

bool CCommandManager::DoCommand(std::unique_ptr<CCommand> command, bool silent)
{
    assert(command != nullptr && "DoCommand without a command");
    if (command == nullptr) return false;
    // The history's entry for the step is made before anything runs, so that a change that is
    // done is always recorded: once it has run, recording it takes no memory.
    CCommandList step;
    try {
        step.emplace_back();
    } catch (const std::bad_alloc&) {
        TellOutOfMemory(OUT_OF_MEMORY_TEXT::kCommand, OUT_OF_MEMORY_TEXT::kCommandUndone, *command);
        return false;
    }
    CEntry& entry = step.back();
    entry.command = std::move(command);
    try {
        if (!entry.command->PrepareRun()) return false;
    } catch (const std::bad_alloc&) {
        // Prepared outside the document's bracket: nothing of the document was changed.
        TellOutOfMemory(OUT_OF_MEMORY_TEXT::kCommand, OUT_OF_MEMORY_TEXT::kCommandUndone,
                        *entry.command);
        return false;
    }
    const ERun run = Run(*entry.command, true, silent);
    if (run == ERun::Done) {
        ClearRedo();
        entry.serial = m_nextSerial++;
        m_undo.splice(m_undo.end(), step);
        TrimToDepth();
    }
    Conclude(run, *entry.command, OUT_OF_MEMORY_TEXT::kCommand, OUT_OF_MEMORY_TEXT::kCommandUndone);
    return run == ERun::Done;
}

void CCommandManager::RunLiveChange(const std::function<void()>& change)
{
    try {
        CBracket bracket(m_host);
        change();
        bracket.end = ERunEnd::Unchanged;
    } catch (...) {
        DeliverHeldUpdates();
        throw;
    }
    DeliverHeldUpdates();
}

void CCommandManager::Undo(bool silent)
{
    Step(m_undo, m_redo, false, silent);
}

void CCommandManager::Redo(bool silent)
{
    Step(m_redo, m_undo, true, silent);
}

void CCommandManager::Step(CCommandList& from, CCommandList& to, bool execute, bool silent)
{
    if (from.empty()) return;
    // The step moves between the lists by its own node: no move takes memory.
    CCommandList step;
    step.splice(step.end(), from, std::prev(from.end()));
    CEntry& entry = step.back();
    const ERun run = Run(*entry.command, execute, silent);
    if (run == ERun::Done) {
        to.splice(to.end(), step);
        TrimToDepth();
    } else {
        // A run refused or out of memory left the document as it was, which is the state the
        // step stands at: it stays where it was, to be tried again, and so do the steps beyond it.
        from.splice(from.end(), step);
    }
    Conclude(run, *entry.command, execute ? OUT_OF_MEMORY_TEXT::kRedo : OUT_OF_MEMORY_TEXT::kUndo,
             OUT_OF_MEMORY_TEXT::kStepKept);
    if (run == ERun::Refused)
        TellError(execute ? kRedoWarning : kUndoWarning, execute ? kRedoRefused : kUndoRefused,
                  execute ? kRedoRefusedKept : kUndoRefusedKept, *entry.command);
}

void CCommandManager::DeliverHeldUpdates()
{
    if (m_host != nullptr) m_host->DeliverHeldUpdates();
}

void CCommandManager::Conclude(ERun run, CCommand& command, unsigned instruction, unsigned content)
{
    DeliverHeldUpdates();
    if (run == ERun::OutOfMemory) TellOutOfMemory(instruction, content, command);
    if (run != ERun::Refused) return;
    // Told with the document free again: the message's event loop runs the program's other work.
    try {
        command.TellRefusal();
    } catch (const std::bad_alloc&) {
        // Without the memory to tell it, the reason goes untold; nothing was changed.
    }
}

void CCommandManager::TellError(unsigned title, unsigned instruction, unsigned content,
                                const CCommand& command)
{
    try {
        GetUserQuestionServices().ShowError(
            GetResourceString(title),
            GetResourceStringWithArguments(instruction, {command.GetName()}),
            GetResourceString(content), {});
    } catch (const std::bad_alloc&) {
        // See the contract: the message would only have repeated what the history holds.
    }
}

void CCommandManager::TellOutOfMemory(unsigned instruction, unsigned content,
                                      const CCommand& command)
{
    TellError(OUT_OF_MEMORY_TEXT::kTitle, instruction, content, command);
}

const CCommand* CCommandManager::GetUndoCommand(int n) const
{
    return FromNewest(m_undo, n);
}

CCheckpoint CCommandManager::GetCheckpoint() const
{
    return {m_undo.empty() ? m_floor : m_undo.back().serial, m_nextSerial};
}

int CCommandManager::UndoTo(const CCheckpoint& checkpoint, bool silent)
{
    int undone = 0;
    while (!m_undo.empty() && m_undo.back().serial > checkpoint.m_state) {
        const std::uint64_t serial = m_undo.back().serial;
        Undo(silent);
        // A step that was refused or ran out of memory stays in place: the walk back ends there.
        if (!m_undo.empty() && m_undo.back().serial == serial) break;
        ++undone;
    }
    return undone;
}

bool CCommandManager::UndoPasses(const CCheckpoint& checkpoint, int steps) const
{
    assert(steps >= 1 && "an undo of no step");
    // The state the undo lands on: the command below the steps undone, or the floor.
    const int depth = static_cast<int>(m_undo.size());
    const std::uint64_t landing =
        steps >= depth ? m_floor : std::next(m_undo.rbegin(), steps)->serial;
    return landing < checkpoint.m_state;
}

bool CCommandManager::CanRedoSince(const CCheckpoint& checkpoint) const
{
    return !m_redo.empty() && m_redo.back().serial >= checkpoint.m_next;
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
        rows.push_back(FormatRow(format, it->command->GetName()));
    return rows;
}

void CCommandManager::Clear()
{
    ClearUndo();
    ClearRedo();
}

void CCommandManager::ClearUndo()
{
    if (!m_undo.empty()) m_floor = m_undo.back().serial;
    m_undo.clear();
}

void CCommandManager::TrimToDepth()
{
    while (m_undo.size() > m_maxDepth) {
        // Dropping the oldest command loses the state below it, the floor: not while it is held.
        const auto held = m_held.lower_bound(m_floor);
        if (held != m_held.end() && *held < m_undo.front().serial) return;
        m_floor = m_undo.front().serial;
        m_undo.pop_front();
    }
}

void CCommandManager::Hold(const CCheckpoint& checkpoint)
{
    m_held.insert(checkpoint.m_state);
}

void CCommandManager::Release(const CCheckpoint& checkpoint)
{
    const auto held = m_held.find(checkpoint.m_state);
    assert(held != m_held.end() && "a checkpoint released that was not held");
    if (held != m_held.end()) m_held.erase(held);
    TrimToDepth();
}

CCommandManager::ERun CCommandManager::Run(CCommand& command, bool execute, bool silent)
{
    try {
        CBracket bracket(m_host);
        const bool done = execute ? command.Execute(silent) : command.Unexecute(silent);
        bracket.end = done ? ERunEnd::Changed : ERunEnd::Unchanged;
        return done ? ERun::Done : ERun::Refused;
    } catch (const std::bad_alloc&) {
        // The run put back what it had changed before the exception left it (the command's
        // contract), and the bracket closed as a failed run; what it had built is freed, so the
        // message has the memory it needs.
        return ERun::OutOfMemory;
    }
}

const CCommand* CCommandManager::FromNewest(const CCommandList& list, int n)
{
    if (n < 0 || n >= static_cast<int>(list.size())) return nullptr;
    return std::next(list.rbegin(), n)->command.get();
}

}  // namespace UNDO
