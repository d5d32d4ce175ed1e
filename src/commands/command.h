// UNDO::CCommand: the base of every undoable change to the cuts, layers or part of a document.
//
// Contract (every command class follows it):
// - The constructor keeps what the command needs to do and undo its change (shared cut
//   pointers, old and new values) and builds the description; it leaves the document as it is.
//   The change happens in Execute.
// - Execute and Unexecute first check that they can act (the operands are still in the document,
//   the state is the one they expect, the change would change something) and answer false
//   without touching anything when not. Otherwise they apply the change, tell the views with
//   their hint unless silent is set, and answer true.
// - The command manager calls them strictly in turn: Execute, Unexecute, Execute, ... so a
//   command may keep state only one direction reads.
// - A run that throws (std::bad_alloc, memory running out) leaves the document as it was: the
//   work that may run out of memory comes before the first change, or what was changed is put
//   back before the exception goes on. Putting back what the run itself changed takes no memory
//   (commands/commandtarget.h), so it holds also when no memory comes back; a run that must put
//   back more makes the room for it first (CCommandTarget::KeepRoomFor). The command manager
//   catches the exception and tells the user.
// - Marking the document modified is the command manager's job, after every run that answered
//   true, so no command can forget it and no failed run sets it.
// - A run never asks or tells the user anything: the document is in the middle of a change while
//   it runs (the command manager's bracket), and a message's event loop would run the program's
//   other work meanwhile. What the user must agree to, or hear of while the change is worked
//   out, comes before the first run (PrepareRun); why a run changed nothing is kept (Refuse) and
//   told by the command manager once the run is over (TellRefusal).
// User-interface thread only.
#pragma once

#include "core/result.h"
#include "cuts/cutcontainer.h"

#include <functional>
#include <string>
#include <utility>

class CUserQuestionServices;

namespace UNDO {

// Whether a command's next Execute is its first run or a redo. What only the first run checks —
// what a change outside the history may have changed since, such as the holes a tool library
// edit gives a combination — is checked while IsFirst; a redo repeats the step as it was done,
// so that a step on the redo list is never refused for it.
class CFirstRun
{
  public:
    [[nodiscard]] bool IsFirst() const { return !m_done; }
    // The first run is done: every later Execute is a redo.
    void Done() { m_done = true; }

  private:
    bool m_done = false;
};

class CCommand
{
  public:
    CCommand(const CCommand&) = delete;
    CCommand& operator=(const CCommand&) = delete;
    virtual ~CCommand() = default;

    // Performs the change, or performs it again after an undo.
    virtual bool Execute(bool silent) = 0;
    // Reverts the change.
    virtual bool Unexecute(bool silent) = 0;
    // The text the undo and redo lists show.
    [[nodiscard]] std::string GetName() const { return m_description; }

    // --- what the user is asked and told -------------------------------------------------------
    // Gets the first run ready where the user may be asked and told: what the user must agree to
    // is asked, and a change whose working out tells the user something (a notice) is worked out
    // here; false when the user declines and nothing is to run. The command manager calls it
    // once, before the first Execute and outside the document's bracket. Nothing here.
    virtual bool PrepareRun();
    // Tells the user why the last run changed nothing, when that run kept a reason (Refuse), and
    // forgets it; nothing otherwise. The command manager calls it once the run is over.
    void TellRefusal();

  protected:
    CCommand() = default;

    // How the user is told why a run changed nothing.
    using CTelling = std::function<void(CUserQuestionServices& questions)>;
    // Keeps why this run changes nothing, for TellRefusal; answers false, for the run to return.
    // Const, so that the checks a run makes (const themselves) may refuse.
    bool Refuse(CTelling tell) const;
    // Refuse with a result of messages, told as CUserQuestionServices::ReportResult shows one.
    bool Refuse(CResultWMessages result) const;
    // The telling of a result of messages, as Refuse gives it: made before a refusing run takes
    // back what it changed, keeping it (Refuse) then takes no memory.
    [[nodiscard]] static CTelling Telling(CResultWMessages result);

    void SetDescription(std::string description) { m_description = std::move(description); }
    // The text of string stringId, a blank and the cut's name for one cut or "Cuts" (string 480)
    // for several; the text alone for none.
    [[nodiscard]] static std::string DescribeCuts(unsigned stringId, const CCutArray& cuts);

  private:
    std::string m_description;
    // The reason the last run kept, until it is told; a run's const checks write it.
    mutable CTelling m_refusal;
};

}  // namespace UNDO
