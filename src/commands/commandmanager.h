// UNDO::CCommandManager: the undo and redo history of one document.
//
// Contract:
// - The manager owns every command handed to it (DoCommand), whatever the outcome, and destroys a
//   command when it drops it.
// - The undo list holds at most the depth given at construction (unless a held checkpoint needs
//   more, below); pushing one more drops the oldest. A command is in at most one list.
// - The redo list is dropped only when a new change succeeded: a command that fails (or would
//   change nothing) leaves the history exactly as it was, so a no-op never costs the user the
//   redo steps.
// - No step is ever lost from the history by an undo or a redo. A step is redone as it was done,
//   whatever changed outside the history since (its command does not check again what only its
//   first run asks, such as the holes a tool library edit gave a combination). A command whose
//   Unexecute or Execute still refuses has left the document as it was, which is the state the
//   step stands at: it stays where it was, every other step stays on its list, and the user is
//   told which step could not be undone or redone (after the command's own reason, when it kept
//   one).
// - Every run goes through the host's bracket (commands/commandhost.h); the host marks the
//   document modified after each successful Execute and Unexecute. A live change
//   (RunLiveChange) goes through the bracket too, and marks nothing.
// - The user is asked and told outside the bracket: DoCommand lets the command ask and tell what
//   it must before its first run (CCommand::PrepareRun), and a run that changed nothing tells its
//   reason (CCommand::TellRefusal) once its bracket has closed.
// - Memory running out (std::bad_alloc) never leaves the manager: a command whose preparation or
//   run throws it has left the document as it was (CCommand's contract), and the manager keeps
//   the history as it was — a new command is dropped, a step that was to be undone or redone stays
//   where it was — and tells the user which command ran out, once the bracket has closed (when
//   even the message finds no memory, nobody is told, and the program goes on). What recording a
//   step takes is taken before the step runs (the history's entry of a new command; a step undone
//   or redone moves between the lists by its own entry), so a run that is done is always recorded
//   and one the user is told was undone was.
// - The views hear of a run once its bracket has closed and the history records it
//   (CCommandHost::DeliverHeldUpdates): a view that fails then is the host's to bring up to date,
//   and never ends a run that was done or the program.
// - Checkpoints: every command recorded gets the next serial number, which it keeps through undo
//   and redo and which is never given again, so a checkpoint (a state of the history, taken
//   before a series of steps) never mistakes a later command for the one it was taken at, and
//   UndoTo comes back to it exactly. While a checkpoint is held (CCheckpointHold), the depth does
//   not drop the commands newer than it: an editor that made more steps than the depth can still
//   be cancelled exactly; the list comes back to the depth when the hold ends.
// User-interface thread only; it takes no lock of its own.
#pragma once

#include "commands/command.h"

#include <cstdint>
#include <functional>
#include <list>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace UNDO {

class CCommandHost;
class CCommandManager;

// A state of one manager's history: the one after the command it was taken at. Only the manager
// that gave it reads it.
class CCheckpoint
{
  public:
    CCheckpoint() = default;
    // The same state of the history.
    friend bool operator==(const CCheckpoint& a, const CCheckpoint& b)
    {
        return a.m_state == b.m_state;
    }

  private:
    friend class CCommandManager;
    CCheckpoint(std::uint64_t state, std::uint64_t next) : m_state(state), m_next(next) {}

    // The serial of the newest undo command when it was taken; with an empty undo list, of the
    // newest command dropped from it (0: none).
    std::uint64_t m_state = 0;
    // The first serial a command recorded after it gets.
    std::uint64_t m_next = 1;
};

// A checkpoint kept reachable while the object lives (see the manager's contract). Move-only; the
// manager must outlive it.
class CCheckpointHold
{
  public:
    CCheckpointHold() = default;
    // Takes the manager's checkpoint now and holds it.
    explicit CCheckpointHold(CCommandManager& manager);
    CCheckpointHold(CCheckpointHold&& other) noexcept;
    CCheckpointHold& operator=(CCheckpointHold&& other) noexcept;
    CCheckpointHold(const CCheckpointHold&) = delete;
    CCheckpointHold& operator=(const CCheckpointHold&) = delete;
    ~CCheckpointHold();

    [[nodiscard]] const CCheckpoint& Get() const { return m_checkpoint; }
    // Ends the hold (nothing when none is held).
    void Release();

  private:
    CCommandManager* m_manager = nullptr;
    CCheckpoint m_checkpoint;
};

class CCommandManager
{
  public:
    // The depth the document's history keeps.
    static constexpr unsigned DOCUMENT_DEPTH = 100;
    // The most rows the undo and redo drop-down lists show.
    static constexpr int MAX_LIST_ROWS = 10;

    // An empty history of at most maxDepth undo steps (at least 1). host may be null: nothing is
    // bracketed and nothing is marked modified.
    explicit CCommandManager(unsigned maxDepth, CCommandHost* host = nullptr);
    CCommandManager(const CCommandManager&) = delete;
    CCommandManager& operator=(const CCommandManager&) = delete;
    // Every hold of a checkpoint has ended.
    ~CCommandManager();

    // Prepares the command's first run (CCommand::PrepareRun), then executes it; on success it
    // becomes the newest undo step and the redo list is dropped, on failure (the user declined, or
    // Execute answered false) it is destroyed and the history is unchanged. The answer is whether
    // it ran.
    bool DoCommand(std::unique_ptr<CCommand> command, bool silent);
    // Runs change inside the host's bracket without recording anything: a live change an editor
    // makes to the document during a gesture (a drag's step, an edit backup), which the
    // gesture's command records when it ends. The history is unchanged and the document is not
    // marked modified. An exception of change (memory running out) leaves it after the bracket
    // has closed as failed; what change had done is the caller's to put back.
    void RunLiveChange(const std::function<void()>& change);
    // Undoes the newest command (nothing when there is none); it moves to the redo list. When its
    // Unexecute refuses or runs out of memory it stays where it was, and the user is told.
    void Undo(bool silent);
    // Redoes the most recently undone command (nothing when there is none); it moves back to the
    // undo list. When its Execute refuses or runs out of memory it stays where it was, and the
    // user is told.
    void Redo(bool silent);

    [[nodiscard]] bool CanUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool CanRedo() const { return !m_redo.empty(); }
    [[nodiscard]] int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    [[nodiscard]] int GetRedoCount() const { return static_cast<int>(m_redo.size()); }
    // The n-th undo command from the newest (0 = newest); null when n is not below the count.
    [[nodiscard]] const CCommand* GetUndoCommand(int n) const;

    // --- checkpoints ---------------------------------------------------------------------------
    // The present state of the history.
    [[nodiscard]] CCheckpoint GetCheckpoint() const;
    // Undoes the commands newer than checkpoint, newest first (each as Undo does); answers how
    // many were undone. When the checkpoint's state is no longer in the history (it was cleared),
    // the whole undo list is undone. A step that is refused or runs out of memory ends the walk,
    // in place.
    int UndoTo(const CCheckpoint& checkpoint, bool silent);
    // Whether undoing that many steps (at least 1) would undo a command that is not newer than
    // checkpoint, that is go back beyond it.
    [[nodiscard]] bool UndoPasses(const CCheckpoint& checkpoint, int steps) const;
    // Whether the next redo step is a command recorded after checkpoint (steps undone since).
    [[nodiscard]] bool CanRedoSince(const CCheckpoint& checkpoint) const;
    // The name of the n-th command from the newest of that list; empty when n is not below its
    // count.
    [[nodiscard]] std::string GetUndoName(int n) const;
    [[nodiscard]] std::string GetRedoName(int n) const;
    // The rows of the undo (undo true) or redo drop-down list, newest first, at most
    // MAX_LIST_ROWS: "Undo %s" or "Redo %s" around each command's name.
    [[nodiscard]] std::vector<std::string> GetListRows(bool undo) const;

    // Drops both lists.
    void Clear();
    void ClearUndo();
    void ClearRedo() { m_redo.clear(); }

  private:
    friend class CCheckpointHold;

    // How a run ended.
    enum class ERun
    {
        Done,
        // It answered false, changing nothing; its reason is kept to be told.
        Refused,
        // It threw std::bad_alloc, leaving the document as it was.
        OutOfMemory,
    };

    // A command and its serial number. Serials rise from the front of the undo list to its back,
    // and every command of the redo list has a higher one than every command of the undo list.
    struct CEntry
    {
        std::unique_ptr<CCommand> command;
        std::uint64_t serial = 0;
    };
    using CCommandList = std::list<CEntry>;

    // Drops the oldest commands while the list is deeper than the depth and no held checkpoint
    // needs them.
    void TrimToDepth();
    // Runs the newest command of from (Execute for a redo, Unexecute for an undo) and moves it to
    // the end of to when it was done; otherwise it stays where it was. Tells the user as Undo and
    // Redo say.
    void Step(CCommandList& from, CCommandList& to, bool execute, bool silent);
    // Runs the command's Execute or Unexecute inside the host's bracket.
    ERun Run(CCommand& command, bool execute, bool silent);
    // Once a run is recorded: the views hear of it, then the user of what went wrong (a run that
    // changed nothing tells its reason; one that ran out of memory is told with the instruction
    // and content of TellOutOfMemory).
    void Conclude(ERun run, CCommand& command, unsigned instruction, unsigned content);
    void DeliverHeldUpdates();
    // Tells the user that the command ran out of memory: the instruction's "%1" is its name,
    // content says what became of the drawing.
    static void TellOutOfMemory(unsigned instruction, unsigned content, const CCommand& command);
    // Shows an error of the texts of the string numbers, the command's name in the instruction's
    // "%1" (content 0: none). A refused undo or redo is told so, its content saying whether the
    // steps beyond it went with it. With no memory even for the message, nobody is told: the
    // document and the history are as the message would have said.
    static void TellError(unsigned title, unsigned instruction, unsigned content,
                          const CCommand& command);
    [[nodiscard]] static const CCommand* FromNewest(const CCommandList& list, int n);
    void Hold(const CCheckpoint& checkpoint);
    void Release(const CCheckpoint& checkpoint);

    CCommandList m_undo;  // oldest at the front
    CCommandList m_redo;  // most recently undone at the back
    unsigned m_maxDepth;
    CCommandHost* m_host;
    std::uint64_t m_nextSerial = 1;
    // The state below the oldest undo command: the serial of the newest command dropped from the
    // bottom of the undo list, or 0.
    std::uint64_t m_floor = 0;
    // The states of the held checkpoints.
    std::multiset<std::uint64_t> m_held;
};

}  // namespace UNDO
