// C3DViewWorker: the 3D view's computation thread. The view hands it an input (a snapshot of the
// document with its tool paths, see view3dcomputation.h); the thread cuts the stock, meshes it
// and leaves the results in a hand-over record that the view takes when it is told to.
//
// Contract:
// - One thread for the worker's whole life. Start gives it a new input: a computation still
//   running is cancelled at its next check and its results are never handed over; the thread
//   then starts on the newest input (inputs given while it was busy are skipped).
// - With quality 2 the coarse mesh (sampling 0) is handed over first, with the lines and marked
//   refining, and then the fine mesh (sampling 2); with any other quality one mesh of sampling 0.
//   With more than two cores the fine mesh is built on a refinement thread of the run's own
//   beside the coarse one (the mesher is only read while meshing); the run waits for it before
//   it ends, also when cancelled.
// - The notification is called on the worker thread whenever the progress changes or a result
//   is ready; it must only post to the caller's own thread (it may not call back into the
//   worker).
// - TryTake never waits: it answers nothing while the thread is handing a result over, and the
//   caller tries again at its next notification or idle time.
// - The thread is a std::jthread: the destructor asks it to stop and joins it; a thread is never
//   terminated. Each run's cancel is bridged to the thread's stop token (CCancelOnStop) once the
//   run has taken its input, so a stop asked for at any moment reaches the running computation:
//   at its next check, or before it starts.
// - Every thread of a run (the worker and its refinement thread) answers the core from the
//   input's snapshot services, never from the installed ones.
// - Nothing thrown leaves the thread: a computation that fails hands over nothing to show, and
//   one that ran out of memory says so.
#pragma once

#include "document/view3dcomputation.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

class C3DViewWorker
{
  public:
    // What one hand-over passes to the view; every part is optional, as the coarse mesh comes
    // with the lines and the fine mesh alone.
    struct CHandOver
    {
        std::optional<C3DViewMesh> mesh;
        std::optional<C3DViewLineStrips> toolPaths;
        std::optional<C3DViewLineStrips> rapids;
        // The direction symbols of the lines (view3dsymbols.h), with the lines.
        std::optional<std::vector<C3DViewSymbolVertex>> toolPathSymbols;
        std::optional<std::vector<C3DViewSymbolVertex>> rapidSymbols;
        // What the user should know of the lines (view3dcomputation.h), with the lines: no cuts
        // when there is nothing to say.
        std::optional<C3DViewNotice> notice;
        // The mesh is the coarse one and a fine one follows.
        bool refining = false;
        // There is nothing to show: the input held no part, or its computation failed.
        bool noPart = false;
        // With noPart: the computation ran out of memory, which the user is told.
        bool outOfMemory = false;
    };

    // Points at which a test holds the worker to decide an order; the program sets none.
    struct CHooks
    {
        // On the worker thread after a run took its input and before its cancel is made ready
        // for the run, with the input lock held (so it must not call the worker); it is given the
        // thread's stop token.
        std::function<void(const std::stop_token&)> inputTaken;
        // On the worker thread as a run's computation starts, with the run's services installed;
        // what it throws fails the run as a failure of the computation would.
        std::function<void()> computing;
        // On the thread that builds the fine mesh, just before it builds it.
        std::function<void()> refining;
    };

    explicit C3DViewWorker(std::function<void()> notify, CHooks hooks = {});
    C3DViewWorker(const C3DViewWorker&) = delete;
    C3DViewWorker& operator=(const C3DViewWorker&) = delete;
    // Cancels the running computation (waking WaitForCancelRequest), asks the thread to stop and
    // joins it.
    ~C3DViewWorker();

    // Cancels the running computation and queues input as the next one.
    void Start(C3DViewInput input);
    // Cancels the running computation (and any queued input); nothing of it is handed over.
    void Cancel();
    // The results handed over since the last take, or nothing when there are none or the
    // thread is handing over right now.
    [[nodiscard]] std::optional<CHandOver> TryTake();

    // Progress of the current computation, 0 to 100.
    [[nodiscard]] int GetProgress() const { return m_progress.load(); }
    // Whether the running computation has been asked to stop (by a newer input, or by the worker
    // going away); the computation stops at its next check.
    [[nodiscard]] bool IsCancelRequested() const { return m_cancel.IsCancelled(); }
    // Waits until the running computation is asked to stop, at most for limit, and tells whether
    // it was: for a notification that holds the computation on purpose (a test's), so that it
    // sleeps instead of spinning. Any thread may wait; every request wakes the waiters.
    [[nodiscard]] bool WaitForCancelRequest(std::chrono::milliseconds limit);
    // From Start until the last mesh of that input is handed over or the run was cancelled.
    [[nodiscard]] bool IsComputing() const
    {
        return m_finishedGeneration.load() != m_generation.load();
    }

  private:
    void Run(const std::stop_token& stop);
    void Compute(C3DViewInput input, unsigned generation);
    // The fine mesh, built with the run's services installed on the calling thread.
    void Refine(C3DViewComputation& computation, CSnapshotServices& services,
                CHandOver& fine) const;
    // Puts the result into the hand-over record unless the run was cancelled; the last result of
    // a run ends its computing.
    void HandOver(CHandOver result, unsigned generation, bool last);
    void SetProgress(int value);
    // Marks the runs up to generation ended (never moves back).
    void FinishGeneration(unsigned generation);

    std::function<void()> m_notify;
    CHooks m_hooks;
    CCancelSource m_cancel;
    std::atomic<int> m_progress{0};
    // The number of the newest input, and of the newest run that ended (handed over its last
    // result, or was cancelled and so superseded).
    std::atomic<unsigned> m_generation{0};
    std::atomic<unsigned> m_finishedGeneration{0};

    std::mutex m_inputLock;
    std::condition_variable_any m_inputChanged;
    std::optional<C3DViewInput> m_input;

    std::mutex m_handOverLock;
    std::optional<CHandOver> m_handOver;
    unsigned m_handOverGeneration = 0;

    // Last, so that it is joined before the members it uses go.
    std::jthread m_thread;
};
