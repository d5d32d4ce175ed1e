#include "commands/commandmanager.h"

#include "commands/commandhost.h"
#include "core/applicationservices.h"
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
// What the user is told when a step could not be undone or redone and took others with it.
constexpr unsigned kUndoWarning = 1503;      // "Undo Warning"
constexpr unsigned kUndoRefused = 2310;      // "\"%1\" could not be undone."
constexpr unsigned kUndoRefusedKept = 2311;  // "The drawing keeps it as it is. ..."
constexpr unsigned kRedoWarning = 2312;      // "Redo Warning"
constexpr unsigned kRedoRefused = 2313;      // "\"%1\" could not be redone."
constexpr unsigned kRedoRefusedGone = 2314;  // "The actions after it were taken off ..."
// What the user is told when a run ran out of memory.
constexpr unsigned kOutOfMemoryTitle = 1369;        // "Not Enough Memory"
constexpr unsigned kDoOutOfMemory = 1370;           // "There was not enough memory for \"%1\"."
constexpr unsigned kDoOutOfMemoryContent = 1371;    // "It was undone: the drawing is as it was ..."
constexpr unsigned kUndoOutOfMemory = 1372;         // "\"%1\" could not be undone: ..."
constexpr unsigned kRedoOutOfMemory = 1373;         // "\"%1\" could not be redone: ..."
constexpr unsigned kStepOutOfMemoryContent = 1374;  // "The drawing and its history are as ..."

// The format with its "%s" replaced by name; the name is never read as a format itself.
std::string FormatRow(const std::string& format, const std::string& name)
{
    const std::size_t at = format.find("%s");
    if (at == std::string::npos) return format;
    return format.substr(0, at) + name + format.substr(at + 2);
}

// The host's bracket around one run; it closes even when the run throws (memory running out),
// so the document never stays in the middle of a change.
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
    try {
        if (!command->PrepareRun()) return false;
    } catch (const std::bad_alloc&) {
        // Prepared outside the document's bracket: nothing of the document was changed.
        TellOutOfMemory(kDoOutOfMemory, kDoOutOfMemoryContent, command->GetName());
        return false;
    }
    const ERun run = Run(*command, true, silent);
    if (run == ERun::OutOfMemory)
        TellOutOfMemory(kDoOutOfMemory, kDoOutOfMemoryContent, command->GetName());
    if (run != ERun::Done) return false;
    ClearRedo();
    PushUndo({std::move(command), m_nextSerial++});
    return true;
}

void CCommandManager::RunLiveChange(const std::function<void()>& change)
{
    const CBracket bracket(m_host);
    change();
}

void CCommandManager::Undo(bool silent)
{
    if (m_undo.empty()) return;
    CEntry entry = std::move(m_undo.back());
    m_undo.pop_back();
    const ERun run = Run(*entry.command, false, silent);
    if (run == ERun::Done) {
        m_redo.push_back(std::move(entry));
        return;
    }
    if (run == ERun::OutOfMemory) {
        // The run left the document as it was: the step stays where it was, to be tried again.
        const std::string name = entry.command->GetName();
        m_undo.push_back(std::move(entry));
        TellOutOfMemory(kUndoOutOfMemory, kStepOutOfMemoryContent, name);
        return;
    }
    // The refused step's change stays in the document, so every step below it would undo from a
    // state it never left: they go with it. The history's state is now the one after the step.
    const bool dropped = !m_undo.empty();
    m_undo.clear();
    m_floor = entry.serial;
    TellRefused(kUndoWarning, kUndoRefused, dropped ? kUndoRefusedKept : 0,
                entry.command->GetName());
}

void CCommandManager::Redo(bool silent)
{
    if (m_redo.empty()) return;
    CEntry entry = std::move(m_redo.back());
    m_redo.pop_back();
    const ERun run = Run(*entry.command, true, silent);
    if (run == ERun::Done) {
        PushUndo(std::move(entry));
        return;
    }
    if (run == ERun::OutOfMemory) {
        const std::string name = entry.command->GetName();
        m_redo.push_back(std::move(entry));
        TellOutOfMemory(kRedoOutOfMemory, kStepOutOfMemoryContent, name);
        return;
    }
    // The steps above a refused one were made on top of its change, which is not in the
    // document: they go with it.
    const bool dropped = !m_redo.empty();
    m_redo.clear();
    TellRefused(kRedoWarning, kRedoRefused, dropped ? kRedoRefusedGone : 0,
                entry.command->GetName());
}

void CCommandManager::TellRefused(unsigned title, unsigned instruction, unsigned content,
                                  const std::string& name)
{
    GetUserQuestionServices().ShowError(GetResourceString(title),
                                        GetResourceStringWithArguments(instruction, {name}),
                                        GetResourceString(content), {});
}

void CCommandManager::TellOutOfMemory(unsigned instruction, unsigned content,
                                      const std::string& name)
{
    GetUserQuestionServices().ShowError(GetResourceString(kOutOfMemoryTitle),
                                        GetResourceStringWithArguments(instruction, {name}),
                                        GetResourceString(content), {});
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
        // A step that ran out of memory stays in place: the walk back ends there.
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

void CCommandManager::PushUndo(CEntry entry)
{
    m_undo.push_back(std::move(entry));
    TrimToDepth();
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
    bool done = false;
    try {
        CBracket bracket(m_host);
        done = execute ? command.Execute(silent) : command.Unexecute(silent);
        bracket.changed = done;
    } catch (const std::bad_alloc&) {
        // The run put back what it had changed before the exception left it (the command's
        // contract), and the bracket closed as a run that changed nothing; what it had built is
        // freed, so the message has the memory it needs.
        return ERun::OutOfMemory;
    }
    // Told with the document free again: the message's event loop runs the program's other work.
    if (!done) command.TellRefusal();
    return done ? ERun::Done : ERun::Refused;
}

const CCommand* CCommandManager::FromNewest(const CCommandList& list, int n)
{
    if (n < 0 || n >= static_cast<int>(list.size())) return nullptr;
    return std::next(list.rbegin(), n)->command.get();
}

}  // namespace UNDO
