// UNDO::CCommandManager: the undo and redo history of one document.
//
// Contract:
// - The manager owns every command handed to it (DoCommand, AddExecutedCommand), whatever the
//   outcome, and destroys a command when it drops it.
// - The undo list holds at most the depth given at construction; pushing one more drops the
//   oldest. A command is in at most one list.
// - The redo list is dropped only when a new change succeeded: a command that fails (or would
//   change nothing) leaves the history exactly as it was, so a no-op never costs the user the
//   redo steps.
// - A command whose Execute or Unexecute fails during a redo or an undo is dropped; the others
//   keep their places.
// - Every run goes through the host's bracket (commands/commandhost.h); the host marks the
//   document modified after each successful Execute, Unexecute and recorded command.
// User-interface thread only; it takes no lock of its own.
#pragma once

#include "commands/command.h"

#include <list>
#include <memory>
#include <string>
#include <vector>

namespace UNDO {

class CCommandHost;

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
    ~CCommandManager() = default;

    // Executes the command; on success it becomes the newest undo step and the redo list is
    // dropped, on failure it is destroyed and the history is unchanged. The answer is Execute's.
    bool DoCommand(std::unique_ptr<CCommand> command, bool silent);
    // Records a command whose Execute the caller has already run with success (editors that need
    // the result first): the redo list is dropped and the command becomes the newest undo step.
    void AddExecutedCommand(std::unique_ptr<CCommand> command);
    // Undoes the newest command (nothing when there is none); it moves to the redo list, or is
    // destroyed when its Unexecute fails.
    void Undo(bool silent);
    // Redoes the most recently undone command (nothing when there is none); it moves back to the
    // undo list, or is destroyed when its Execute fails.
    void Redo(bool silent);

    [[nodiscard]] bool CanUndo() const { return !m_undo.empty(); }
    [[nodiscard]] bool CanRedo() const { return !m_redo.empty(); }
    [[nodiscard]] int GetUndoCount() const { return static_cast<int>(m_undo.size()); }
    [[nodiscard]] int GetRedoCount() const { return static_cast<int>(m_redo.size()); }
    // The n-th undo command from the newest (0 = newest); null when n is not below the count.
    // Editors keep the newest as their mark and undo back to it on Cancel.
    [[nodiscard]] const CCommand* GetUndoCommand(int n) const;
    // The name of the n-th command from the newest of that list; empty when n is not below its
    // count.
    [[nodiscard]] std::string GetUndoName(int n) const;
    [[nodiscard]] std::string GetRedoName(int n) const;
    // The rows of the undo (undo true) or redo drop-down list, newest first, at most
    // MAX_LIST_ROWS: "Undo %s" or "Redo %s" around each command's name.
    [[nodiscard]] std::vector<std::string> GetListRows(bool undo) const;

    // Drops both lists.
    void Clear();
    void ClearUndo() { m_undo.clear(); }
    void ClearRedo() { m_redo.clear(); }

  private:
    using CCommandList = std::list<std::unique_ptr<CCommand>>;

    // Appends to the undo list, dropping the oldest when the list is full.
    void PushUndo(std::unique_ptr<CCommand> command);
    // Runs the command's Execute or Unexecute inside the host's bracket.
    bool Run(CCommand& command, bool execute, bool silent);
    [[nodiscard]] static const CCommand* FromNewest(const CCommandList& list, int n);

    CCommandList m_undo;  // oldest at the front
    CCommandList m_redo;  // most recently undone at the back
    unsigned m_maxDepth;
    CCommandHost* m_host;
};

}  // namespace UNDO
