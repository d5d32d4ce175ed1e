// What the command manager needs of the document it keeps the history of: a bracket around every
// run of a command (Execute or Unexecute) and around an editor's live change during a gesture
// (RunLiveChange), which changes nothing recorded. Inside the bracket the document is in the middle
// of a change: it takes no snapshot and holds its hints back until the bracket closes, and it marks
// itself modified when the run changed something.
#pragma once

namespace UNDO {

class CCommandHost
{
  public:
    virtual ~CCommandHost() = default;

    // Called before a command runs.
    virtual void BeginCommandRun() = 0;
    // Called after it ran; changed is true when the run succeeded (a command that would change
    // nothing answers false), and only then is the document marked modified.
    virtual void EndCommandRun(bool changed) = 0;
};

}  // namespace UNDO
