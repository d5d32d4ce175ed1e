// The tool-path job: turns the cuts of a document into one machine program, or one program per
// tool, and replaces the program files only when the whole job succeeded.
//
// Threads: PrepareToolPathJob runs on the user-interface thread outside a command run (it copies
// the part and the cuts and asks the copies for their representations, which read the
// application services). Everything after works on those copies only: RunToolPathJob runs on any
// thread, generates the cuts in parallel on the other cores and meanwhile writes the programs on
// its own thread in cut order, each cut as soon as it is made, so that only a few cuts' paths are
// held at a time; each of its threads answers the core from the job's snapshot services.
// CToolPathJob runs it on a worker thread of its own; the owner may go away at any time:
// destroying the job asks the worker to stop and joins it.
//
// Files: every program is written to a temporary file as its cuts are made (CStagedTextFile), so
// that the memory of a job is that of the few cuts being made and written, never that of its
// programs; only the header is kept, and what is known only once the last cut is written (the
// machining summary, and how the first tool is put in) goes into it at the end, when the file,
// named then, is written anew beside its target: a file is never renamed across folders.
// All programs of a job are saved together: only when every one is written are they put in place
// of their targets, every one or none (a file that cannot be put in place, a folder standing where
// it goes, puts every target back as it was). A cancel, a cut with an error or a failed write or
// save therefore leaves every earlier program file exactly as it was and no temporary file behind.
//
// One file per tool: with SeparateFiles and cuts of two or more tools, the program "sign.nc"
// becomes "sign (Part 1 of 3).nc" ... in the same folder, numbered in order of the tools' first
// cuts, and each of those programs changes no tool; with one tool the single named file is
// written and the tool-changer choice stays. Only the tools that cut count: a cut that gives
// nothing to cut (known before it is made, as a circle too small to be one, or only once it is
// made, as a cut above the part) brings no tool and no file, and when a single tool is left its
// program is byte for byte the one a job of that tool alone writes, tool change included. Since
// that is known only once the last cut is made, the lines that depend on it (the summary and the
// first tool's change) are written at the end, with the header.
//
// Memory: a cut too large to be prepared, made or written in the memory there is (std::bad_alloc)
// is refused by name as such, and the job writes no program and says why (1252).
//
// Safety: a job in which any cut or the program as a whole has an error (the tool could hit the
// part or the machine, a tool with no rates, a surface that cannot be built, a cut that cannot be
// divided into passes) writes no program at all, and the results say so: 1251 when the only
// errors are cuts that could not be divided into passes (more depth steps or moves than a cut may
// take, a step too small), which are no danger to the machine, 1252 when a cut was too large for
// the memory there is, else 1250. Warnings alone do not stop the job.
#pragma once

#include "core/canceltoken.h"
#include "core/result.h"
#include "cuts/cutrepresentation.h"
#include "document/toolpathroute.h"
#include "toolpath/toolpather.h"
#include "toolpath/toolpathoptions.h"

#include <atomic>
#include <cstddef>
#include <filesystem>
#include <functional>
#include <memory>
#include <stop_token>
#include <thread>
#include <vector>

class CBasePartContainer;
class CMirvexDoc;

// Everything a job reads: copies that no one changes while it runs.
struct CToolPathJobInput
{
    CToolPathOptions Options;
    // The cuts to machine, in machining order, and what their generation reads (the route shared
    // with the 3D view, toolpathroute.h).
    CToolPathSource Source;
    // How the generation shares the cuts out among threads (the machine's cores unless set).
    CInOrderThreads Threads;
    // The most moves one cut may make (CToolPather::SetMoveLimit); a test sets a small limit to
    // see a cut stopped without making millions of moves first.
    std::size_t MoveLimit = static_cast<std::size_t>(CToolPather::MAX_CUT_MOVES);
};

// Takes the job's copies of the document: the part and either the selected cuts (in selection
// order) or every top-level cut (in list order), their curves flattened to the machine's curve
// approximation. A cut whose shapes cannot be made in the memory there is is kept to be refused
// by name (TakeToolPathSource); std::bad_alloc thrown here is the copies themselves, which the
// caller tells as the job's want of memory. The document must hold a part; SelectedOnly needs a
// selection.
[[nodiscard]] CToolPathJobInput PrepareToolPathJob(const CMirvexDoc& document,
                                                   const CToolPathOptions& options,
                                                   CToolPatherLibraries libraries);

struct CToolPathJobOutcome
{
    // What to show the user, empty when there is nothing to say or the job was cancelled: a
    // failed save first (titled 1077), then the messages about the whole program (titled 514
    // "General Issues"), then one result per cut with messages (titled "Cut <name>").
    CAResultWMessages Results;
    // The program files written, empty unless the job succeeded.
    std::vector<std::filesystem::path> Files;
    bool Cancelled = false;
    // The job as a whole ran out of memory (its start or its run): no program was written. Where
    // memory ran out it is told by this flag alone, since words would ask for more: Results is
    // then empty until whoever shows the outcome puts it into ToolPathJobOutOfMemory's words
    // (CToolPathJob::Wait does).
    bool OutOfMemory = false;
};

// Progress from 0 to 99, never decreasing, always reported from the thread running the job.
using CToolPathProgress = std::function<void(int)>;

// Runs the whole job on the calling thread. cancel may be set from any thread; the job then stops
// at its next check and changes no file. Nothing is thrown: a failure of the job or of one cut's
// generation becomes an error result, and a job whose cuts give no tool path at all writes no
// program and says so (1340), unless a cut with errors or refused for its numbers explains why
// (1250, 1251). A job that runs out of memory as a whole ends with OutOfMemory set and nothing
// else, so that ending it asks for no memory.
[[nodiscard]] CToolPathJobOutcome RunToolPathJob(const CToolPathJobInput& input,
                                                 CCancelToken cancel,
                                                 const CToolPathProgress& progress = {}) noexcept;

// The outcome of a job that ran out of memory as a whole, in its preparation or its run, in
// words: no program is written, and the user hears why (1344, titled 514 "General Issues").
[[nodiscard]] CToolPathJobOutcome ToolPathJobOutOfMemory();

// One job on a worker thread of its own, owned by a std::jthread: Cancel asks the thread to stop
// (its stop token reaches the job as its CCancelToken), and destroying the job asks it to stop
// and joins it before the outcome it writes goes. The worker writes the outcome and then calls
// finished; the owner reads the outcome only after Wait has joined the thread.
class CToolPathJob
{
  public:
    // Called on the worker thread when the job has ended, cancelled or not, with the outcome as
    // it ended (one out of memory as a whole without its words, which Wait gives); a user
    // interface forwards it to its own thread (the job may not be destroyed from inside it).
    using CFinished = std::function<void(const CToolPathJobOutcome&)>;

    // Starts the worker. progress and finished may be empty. When no thread can be started (no
    // room for its stack, or no memory), the job has ended before the constructor returns, out of
    // memory (OutOfMemory), told to finished on the constructing thread.
    CToolPathJob(CToolPathJobInput input, CToolPathProgress progress, CFinished finished);
    // Asks the worker to stop and waits for it.
    ~CToolPathJob() = default;
    CToolPathJob(const CToolPathJob&) = delete;
    CToolPathJob& operator=(const CToolPathJob&) = delete;

    // Asks the worker to stop; returns at once. Any thread.
    void Cancel() { m_worker.request_stop(); }
    [[nodiscard]] bool IsCancelled() const { return m_worker.get_stop_token().stop_requested(); }
    // The stop that Cancel and the destructor ask for, for a thread that waits until it comes
    // (std::stop_callback, std::condition_variable_any) instead of asking IsCancelled again and
    // again.
    [[nodiscard]] std::stop_token GetStopToken() const { return m_worker.get_stop_token(); }
    [[nodiscard]] bool IsRunning() const { return m_running.load(); }
    // Waits for the worker and answers its outcome, a job out of memory as a whole in
    // ToolPathJobOutOfMemory's words: they are made here, on the owner's thread.
    [[nodiscard]] const CToolPathJobOutcome& Wait();
    // Waits for the worker, as Wait does, and answers whether the job wrote its programs. Asks for
    // no memory: it serves where showing the outcome ran out of it.
    [[nodiscard]] bool HasWrittenPrograms();

  private:
    // Waits for the worker, once it has been started.
    void Join();
    void Run(const std::stop_token& stop, const CToolPathJobInput& input,
             const CToolPathProgress& progress);
    // Keeps the outcome, tells finished, and marks the job ended.
    void End(CToolPathJobOutcome outcome);

    CFinished m_finished;
    CToolPathJobOutcome m_outcome;
    std::atomic<bool> m_running{true};
    // Last, so that it is joined before the members it writes go.
    std::jthread m_worker;
};
