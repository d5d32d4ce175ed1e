#include "document/view3dworker.h"

#include "core/applicationservices.h"

#include <new>
#include <optional>
#include <thread>
#include <utility>

C3DViewWorker::C3DViewWorker(std::function<void()> notify, CHooks hooks)
    : m_notify(std::move(notify)),
      m_hooks(std::move(hooks)),
      m_thread([this](const std::stop_token& stop) { Run(stop); })
{}

C3DViewWorker::~C3DViewWorker()
{
    // The stop first: a test's hook may hold the input lock until it sees the stop, and the stop
    // reaches a run that has taken its input through the run's bridge. The cancel is then set
    // under the input lock and announced, so that whoever waits for it (WaitForCancelRequest)
    // wakes.
    m_thread.request_stop();
    {
        const std::scoped_lock lock(m_inputLock);
        m_cancel.Cancel();
    }
    m_inputChanged.notify_all();
    m_thread.join();
}

void C3DViewWorker::Start(C3DViewInput input)
{
    {
        const std::scoped_lock lock(m_inputLock);
        m_input = std::move(input);
        ++m_generation;
        m_cancel.Cancel();
        m_progress = 0;
    }
    m_inputChanged.notify_all();
}

void C3DViewWorker::Cancel()
{
    {
        const std::scoped_lock lock(m_inputLock);
        m_input.reset();
        const unsigned generation = ++m_generation;
        m_cancel.Cancel();
        m_progress = 0;
        FinishGeneration(generation);
    }
    m_inputChanged.notify_all();
}

bool C3DViewWorker::WaitForCancelRequest(std::chrono::milliseconds limit)
{
    std::unique_lock lock(m_inputLock);
    return m_inputChanged.wait_for(lock, limit, [this] { return m_cancel.IsCancelled(); });
}

void C3DViewWorker::FinishGeneration(unsigned generation)
{
    unsigned finished = m_finishedGeneration.load();
    while (finished < generation &&
           !m_finishedGeneration.compare_exchange_weak(finished, generation)) {
    }
}

std::optional<C3DViewWorker::CHandOver> C3DViewWorker::TryTake()
{
    const std::unique_lock lock(m_handOverLock, std::try_to_lock);
    if (!lock.owns_lock() || !m_handOver) return std::nullopt;
    std::optional<CHandOver> taken = std::exchange(m_handOver, std::nullopt);
    if (m_handOverGeneration != m_generation.load()) return std::nullopt;
    return taken;
}

void C3DViewWorker::Run(const std::stop_token& stop)
{
    while (!stop.stop_requested()) {
        std::optional<C3DViewInput> input;
        unsigned generation = 0;
        {
            std::unique_lock lock(m_inputLock);
            if (!m_inputChanged.wait(lock, stop, [this] { return m_input.has_value(); })) return;
            input = std::move(m_input);
            m_input.reset();
            generation = m_generation.load();
            if (m_hooks.inputTaken) m_hooks.inputTaken(stop);
            try {
                m_cancel.Reset();
            } catch (const std::bad_alloc&) {
                // No memory for a fresh stop: the run stays cancelled and hands nothing over.
            }
        }
        // After the reset: a stop asked for before this point cancels the run at once, one asked
        // for later on the asking thread.
        const CCancelOnStop cancelOnStop(stop, m_cancel);
        // A failed run shows nothing, and the thread lives on for the next input (an exception
        // leaving it would end the program).
        try {
            Compute(std::move(*input), generation);
        } catch (const std::bad_alloc&) {
            // Out of memory in the tool paths or the meshing: the user is told why.
            CHandOver nothing;
            nothing.noPart = true;
            nothing.outOfMemory = true;
            HandOver(std::move(nothing), generation, true);
        } catch (...) {
            CHandOver nothing;
            nothing.noPart = true;
            HandOver(std::move(nothing), generation, true);
        }
        FinishGeneration(generation);
        if (m_notify) m_notify();
    }
}

void C3DViewWorker::Compute(C3DViewInput input, unsigned generation)
{
    // The computation keeps the input, and with it the services, until the run ends.
    CSnapshotServices& services = input.source.GetServices();
    const CScopedThreadServices threadServices(services.GetServices());
    if (m_hooks.computing) m_hooks.computing();
    const int quality = input.quality;
    const unsigned cores = Get3DViewCoreCount(input);
    C3DViewComputation computation(
        std::move(input), [this](int value) { SetProgress(value); }, m_cancel.GetToken());
    if (!computation.CutStock()) {
        CHandOver nothing;
        nothing.noPart = true;
        HandOver(std::move(nothing), generation, true);
        return;
    }
    if (m_cancel.IsCancelled()) return;
    const bool refine = quality == 2;
    CHandOver fine;
    std::jthread refiner;
    if (refine && Is3DViewRefinedInParallel(cores))
        refiner = std::jthread([this, &computation, &services, &fine] {
            try {
                Refine(computation, services, fine);
            } catch (...) {
                // Out of memory: the coarse mesh stays shown.
            }
        });
    CHandOver coarse;
    coarse.mesh = computation.BuildMesh(0, true);
    coarse.toolPaths = computation.TakeToolPathLines();
    coarse.rapids = computation.TakeRapidLines();
    coarse.toolPathSymbols = computation.TakeToolPathSymbols();
    coarse.rapidSymbols = computation.TakeRapidSymbols();
    coarse.notice = computation.GetNotice();
    coarse.refining = refine;
    if (m_cancel.IsCancelled()) return;
    HandOver(std::move(coarse), generation, !refine);
    if (!refine) return;
    if (refiner.joinable())
        refiner.join();
    else
        Refine(computation, services, fine);
    if (m_cancel.IsCancelled() || !fine.mesh) return;
    HandOver(std::move(fine), generation, true);
}

void C3DViewWorker::Refine(C3DViewComputation& computation, CSnapshotServices& services,
                           CHandOver& fine) const
{
    // A thread of its own needs the run's services as much as the worker does; on the worker
    // they are installed already, and installing them again changes nothing.
    const CScopedThreadServices threadServices(services.GetServices());
    if (m_hooks.refining) m_hooks.refining();
    fine.mesh = computation.BuildMesh(2, false);
}

void C3DViewWorker::HandOver(CHandOver result, unsigned generation, bool last)
{
    {
        const std::scoped_lock lock(m_handOverLock);
        if (m_cancel.IsCancelled() || m_generation.load() != generation) return;
        // A fine mesh arriving before the view took the coarse one keeps the coarse one's lines.
        if (m_handOver && m_handOverGeneration == generation && !result.toolPaths) {
            result.toolPaths = std::move(m_handOver->toolPaths);
            result.rapids = std::move(m_handOver->rapids);
            result.toolPathSymbols = std::move(m_handOver->toolPathSymbols);
            result.rapidSymbols = std::move(m_handOver->rapidSymbols);
            result.notice = std::move(m_handOver->notice);
        }
        m_handOver = std::move(result);
        m_handOverGeneration = generation;
        // Before the notification, so that whoever takes the last result sees the run ended.
        if (last) FinishGeneration(generation);
    }
    if (m_notify) m_notify();
}

void C3DViewWorker::SetProgress(int value)
{
    if (m_progress.exchange(value) != value && m_notify) m_notify();
}
