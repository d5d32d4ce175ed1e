// What the command manager needs of the document it keeps the history of: a bracket around every
// run of a command (Execute or Unexecute) and around an editor's live change during a gesture
// (RunLiveChange), which changes nothing recorded. Inside the bracket the document is in the middle
// of a change: it takes no snapshot and holds its hints back, and it marks itself modified when the
// run changed something. The hints held back reach the views only when the manager delivers them,
// once the bracket has closed and the step is recorded, where a view's failure can be caught: the
// close itself runs while a failed run's exception unwinds, and tells no view anything.
#pragma once

namespace UNDO {

// How a run ended, as its bracket closes.
enum class ERunEnd
{
    // It changed the document, which is marked modified.
    Changed,
    // It changed nothing: it refused, or had nothing to change.
    Unchanged,
    // It threw (memory ran out) after putting back what it had changed: what it told the views
    // is dropped, and the views are brought up to date in full instead.
    Failed,
};

class CCommandHost
{
  public:
    virtual ~CCommandHost() = default;

    // Called before a command runs.
    virtual void BeginCommandRun() = 0;
    // Called after it ran, also when it threw; only a run that changed something marks the
    // document modified. Allocates nothing and never throws.
    virtual void EndCommandRun(ERunEnd end) noexcept = 0;
    // Tells the views what the runs whose brackets have closed held back (nothing while a
    // bracket is still open). Never throws: a view that fails to take an update (memory running
    // out, or any exception of its own) is brought up to date in full later.
    virtual void DeliverHeldUpdates() noexcept = 0;
};

}  // namespace UNDO
