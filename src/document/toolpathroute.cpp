#include "document/toolpathroute.h"

#include "core/programmingerror.h"
#include "cuts/basecut.h"
#include "cuts/cuttoolpathconfig.h"
#include "document/documentsnapshot.h"
#include "document/heldmoves.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <new>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

constexpr unsigned kGenerationFailed = 1341;
constexpr unsigned kOutOfMemory = 1343;

// A polygon representation with holding tabs gets a copy whose tab positions are matched to its
// own polygons (the cut's tabs were placed on its drawn outline); a drill pattern cut round, to
// the circle each of its holes is cut by.
std::shared_ptr<const CCutRepresentationBase>
WithMatchedTabs(const std::shared_ptr<const CCutRepresentationBase>& rep)
{
    if (!rep->Config.GetUseTabs()) return rep;
    if (const auto* polygons = dynamic_cast<const CCutPolygonRep*>(rep.get())) {
        auto copy = std::make_shared<CCutPolygonRep>(*polygons);
        CToolPathTabHolders tabs = copy->Config.GetTabHolders();
        // Tabs were placed on the outline as drawn; a shape's path is an offset of it.
        static_cast<void>(tabs.MatchPolygons(copy->Drawn.Polygons.empty() ? copy->Polygons
                                                                          : copy->Drawn.Polygons));
        copy->Config.GetTabHolders() = tabs;
        return copy;
    }
    const auto* holes = dynamic_cast<const CCutDrillHolesRep*>(rep.get());
    if (holes == nullptr || !holes->Round) return rep;
    auto copy = std::make_shared<CCutDrillHolesRep>(*holes);
    CToolPathTabHolders tabs = copy->Config.GetTabHolders();
    static_cast<void>(tabs.MatchPolygons({*copy->Round}));
    copy->Config.GetTabHolders() = tabs;
    return copy;
}

// Called as a shape is started, inside the guard of its generation (CInOrderThreads).
using CShapeStarting = std::function<void(std::size_t shape)>;

// Generates shape `index` of the source, its moves reported to held; a failure (a fault in a
// generator, a shape that cannot even be started) becomes an error of that shape, and running out
// of memory, in the generation or already in the preparation, is named as such. Nothing is thrown:
// whoever waits for the shape gets it, made or failed.
void GenerateOne(CToolPather& pather, const CToolPathSource& source, bool forOutput,
                 CCutToolPaths& out, CCancelToken cancel, CHeldMoves& held, std::size_t index,
                 const CShapeStarting& starting = {})
{
    const auto failed = [&] {
        // What was made goes back to the allocator at once: the other shapes need it.
        CToolPathGroupArray().swap(out.Groups);
        out.Messages = pather.GetCutMessages();
        out.PassesRefused = false;
    };
    const auto outOfMemory = [&] {
        out.OutOfMemory = true;
        failed();
        out.Messages.AddError(kOutOfMemory);
    };
    try {
        try {
            pather.ClearCutMessages();
            if (starting) starting(index);
            held.Start(index);
            if (source.IsOutOfMemory(index)) {
                outOfMemory();
                return;
            }
            CHeldMoves::CShape moves(held, index);
            pather.GenerateToolPathGroups(source.GetShapes()[index], out.Groups, forOutput, cancel,
                                          &moves);
            out.Messages = pather.GetCutMessages();
            out.PassesRefused = pather.CutErrorsRefusePassesOnly();
        } catch (const std::bad_alloc&) {
            outOfMemory();
        } catch (...) {
            failed();
            out.Messages.AddCaughtError(kGenerationFailed);
        }
    } catch (...) {
        // Not even the failure could be put into words: memory ran out again. The flag says it.
        CToolPathGroupArray().swap(out.Groups);
        out.OutOfMemory = true;
    }
}

// Starts up to count helper threads into threads, numbered 1 and up, each running run(number);
// starting (a test's hook) hears of each just before. A thread that cannot be had
// (std::system_error) ends the starting, and the helpers started do the work of the rest. Any other
// failure (no memory for the thread) first has stop keep the started helpers from taking more
// work, then is passed on: the caller's unwinding joins them. Returns the number started.
std::size_t StartHelpers(std::vector<std::jthread>& threads, std::size_t count,
                         const std::function<void(std::size_t helper)>& run,
                         const CHelperStarting& starting, const std::function<void()>& stop)
{
    threads.reserve(count);
    for (std::size_t helper = 1; helper <= count; ++helper) {
        try {
            if (starting) starting(helper);
            threads.emplace_back(run, helper);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer helpers do the same work
        } catch (...) {
            stop();
            throw;
        }
    }
    return threads.size();
}

// Releases a shape's moves when it goes.
struct CReleaseWhenDone
{
    CHeldMoves& held;
    std::size_t shape;
    ~CReleaseWhenDone() { held.Release(shape); }
};

}  // namespace

CToolPatherLibraries GetToolPatherLibraries(const CLibraryServices& services)
{
    return {services.GetMachineConfigurationSnapshot(), services.GetToolLibrarySnapshot(),
            std::make_shared<const CMaterial>(services.GetMaterials())};
}

CToolPathSource::CToolPathSource(std::shared_ptr<const CDocumentSnapshot> snapshot,
                                 CToolPatherLibraries libraries)
    : m_libraries(std::move(libraries))
{
    Require(snapshot != nullptr, "a tool-path source was made without a snapshot");
    Require(snapshot->Part != nullptr && !snapshot->Part->IsEmpty(),
            "a tool-path source was made of a snapshot without a part");
    Require(m_libraries.machine != nullptr,
            "a tool-path source was made without a machine configuration");
    Require(m_libraries.tools != nullptr, "a tool-path source was made without a tool library");
    Require(m_libraries.materials != nullptr, "a tool-path source was made without materials");
    m_part = snapshot->Part;
    m_services = std::make_shared<CSnapshotServices>(std::move(snapshot), m_libraries);
}

void CToolPathSource::AddShape(const std::shared_ptr<const CCutRepresentationBase>& shape)
{
    AddShapes({shape});
}

void CToolPathSource::AddShapes(const CCutRepresentationArray& shapes)
{
    CCutRepresentationArray matched;
    matched.reserve(shapes.size());
    for (const auto& shape : shapes)
        matched.push_back(WithMatchedTabs(shape));
    // Room first, so that the shapes go in whole or not at all.
    m_shapes.reserve(m_shapes.size() + matched.size());
    m_outOfMemory.reserve(m_outOfMemory.size() + matched.size());
    m_shapes.insert(m_shapes.end(), matched.begin(), matched.end());
    m_outOfMemory.resize(m_shapes.size(), false);
}

void CToolPathSource::AddShapeOutOfMemory(const CCutToolPathConfig& config, std::string name)
{
    m_shapes.push_back(std::make_shared<CCutPolygonRep>(config, std::move(name)));
    m_outOfMemory.push_back(true);
}

CToolPathSource TakeToolPathSource(std::shared_ptr<const CDocumentSnapshot> snapshot,
                                   EToleranceKind tolerance, CToolPatherLibraries libraries,
                                   const CShapesPreparing& preparing)
{
    CToolPathSource source(snapshot, std::move(libraries));
    // The copies answer from the snapshot (a text follows the copy of its path).
    const CScopedThreadServices copies(source.GetServices().GetServices());
    std::size_t index = 0;
    for (const CSharedPointerWContainer& copy : snapshot->Cuts) {
        const CBaseCut& cut = *copy->GetCut();
        try {
            if (preparing) preparing(index);
            CCutRepresentationArray shapes;
            cut.GetToolPathRepresentations(shapes, tolerance);
            source.AddShapes(shapes);
        } catch (const std::bad_alloc&) {
            // What the cut made so far has gone with the unwinding: the rest are prepared.
            source.AddShapeOutOfMemory(cut.GetToolPathConfig(), cut.GetName(false));
        }
        ++index;
    }
    return source;
}

void GenerateToolPaths(const CToolPathSource& source, const CMakeToolPather& makePather,
                       bool forOutput, std::vector<CCutToolPaths>& out, CResultWMessages& warnings,
                       CCancelToken cancel, const CToolPathsDone& done,
                       const CToolPathThreads& threading)
{
    const std::size_t count = source.GetShapes().size();
    out.assign(count, {});
    if (count == 0) return;
    // The shapes are independent, so they are handed out one at a time.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::mutex warningsLock;

    // A shape's moves are held until it was handed to ShapeMade: a caller that keeps the paths
    // of every shape keeps them beyond what the generation bounds.
    CHeldMoves held(count, kMovesHeldBeside);

    const auto work = [&](std::size_t thread) {
        const CScopedThreadServices services(source.GetServices().GetServices());
        const std::unique_ptr<CToolPather> pather = makePather();
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count || cancel.IsCancelled()) break;
            // Released however the shape ends, so that no other shape waits for it in vain.
            const CReleaseWhenDone release{held, i};
            GenerateOne(*pather, source, forOutput, out[i], cancel, held, i);
            if (threading.ShapeMade) threading.ShapeMade(i, thread, out[i]);
            const std::size_t made = finished.fetch_add(1) + 1;
            if (thread == 0 && done) done(made);
        }
        if (threading.ThreadDone) threading.ThreadDone(thread);
        const std::lock_guard lock(warningsLock);
        warnings &= pather->GetWarnings();
    };
    const auto helperWork = [&](std::size_t thread) {
        try {
            work(thread);
        } catch (...) {
            // Only making a generator can throw here (out of memory): the calling thread and
            // the other helpers still take every shape.
        }
    };

    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t helpers = threading.Helpers.value_or(std::min(count, cores) - 1);
    std::vector<std::jthread> threads;
    // A helper that cannot be started for want of memory ends the generation at once: the helpers
    // started take no new shape and wait for no room.
    StartHelpers(threads, helpers, helperWork, threading.HelperStarting, [&] {
        next.store(count);
        held.Stop();
    });
    try {
        work(0);
    } catch (...) {
        // The calling thread's generator could not be made; the helpers took what they could.
        const std::lock_guard lock(warningsLock);
        warnings.AddCaughtError(kGenerationFailed);
    }
    // A helper still waiting for room (the calling thread stopped early) goes on to its end.
    held.Stop();
    threads.clear();  // joins
}

namespace {

// The shared state of GenerateToolPathsInOrder: helpers take shapes in order while they are
// fewer than `ahead` past the shapes taken by the caller, and the caller waits for each shape in
// turn. One lock guards it all; it is held only to hand a shape over, never while generating or
// taking.
class CInOrderGeneration
{
  public:
    CInOrderGeneration(const CToolPathSource& source, const CMakeToolPather& makePather,
                       bool forOutput, CResultWMessages& warnings, CCancelToken cancel,
                       const CInOrderThreads& threading)
        : m_source(source),
          m_makePather(makePather),
          m_forOutput(forOutput),
          m_warnings(warnings),
          m_cancel(cancel),
          m_starting(threading.ShapeStarting),
          m_waiting(threading.Waiting),
          m_slots(std::clamp<std::size_t>(threading.Ahead, 1, source.GetShapes().size())),
          m_made(source.GetShapes().size(), false),
          m_held(source.GetShapes().size(), kMovesHeldBeside)
    {}

    // A helper thread's whole life. Counted as live from before its start (HelpersStarting) to
    // its end, however it ends.
    void RunHelper()
    {
        try {
            const CScopedThreadServices services(m_source.GetServices().GetServices());
            const std::unique_ptr<CToolPather> pather = m_makePather();
            while (const std::optional<std::size_t> shape = nextForHelper())
                Generate(*pather, *shape);
            const std::lock_guard lock(m_lock);
            m_warnings &= pather->GetWarnings();
        } catch (...) {
            // Only making a generator can throw here (out of memory): the caller takes over.
        }
        HelpersEnded(1);
    }

    // The helpers about to be started count as live.
    void HelpersStarting(std::size_t helpers)
    {
        const std::lock_guard lock(m_lock);
        m_liveHelpers += helpers;
    }
    // Helpers counted by HelpersStarting have ended or could not be started.
    void HelpersEnded(std::size_t helpers)
    {
        const std::lock_guard lock(m_lock);
        m_liveHelpers -= helpers;
        m_madeOne.notify_one();
    }

    // The caller's loop: every shape in order to take, until a cancel.
    void TakeAll(const CTakeToolPaths& take)
    {
        for (std::size_t shape = 0; shape < m_made.size() && !m_cancel.IsCancelled(); ++shape) {
            const EShapeReady ready = waitFor(shape);
            if (ready == EShapeReady::Cancelled) break;
            if (ready == EShapeReady::LeftToCaller) Generate(ownPather(), shape);
            // A cancel leaves the shape half made.
            if (m_cancel.IsCancelled()) break;
            CCutToolPaths& paths = slot(shape);
            take(shape, paths);
            // The paths' memory goes back to the allocator, to be reused by the next shapes.
            paths = {};
            m_held.Release(shape);
            const std::lock_guard lock(m_lock);
            ++m_taken;
            // Room for one more shape: one helper is enough to take it.
            m_room.notify_one();
        }
        if (m_own) {
            const std::lock_guard lock(m_lock);
            m_warnings &= m_own->GetWarnings();
        }
    }

    // No helper takes a new shape after this, and none waits for room to make more moves.
    void Stop()
    {
        m_held.Stop();
        const std::lock_guard lock(m_lock);
        m_stopped = true;
        m_room.notify_all();
    }

  private:
    // How the caller's wait for a shape ended.
    enum class EShapeReady
    {
        Made,
        // No helper is left to make it: the caller makes it.
        LeftToCaller,
        Cancelled,
    };

    CCutToolPaths& slot(std::size_t shape) { return m_slots[shape % m_slots.size()]; }

    void Generate(CToolPather& pather, std::size_t shape)
    {
        GenerateOne(pather, m_source, m_forOutput, slot(shape), m_cancel, m_held, shape,
                    m_starting);
        const std::lock_guard lock(m_lock);
        m_made[shape] = true;
        m_madeOne.notify_one();  // only the caller waits for shapes
    }

    // The next shape for a helper once there is room for it; none when all are handed out, the
    // caller stopped or the work is cancelled.
    std::optional<std::size_t> nextForHelper()
    {
        std::unique_lock lock(m_lock);
        const bool ready = waitUnlessCancelled(
            m_room, lock,
            [&] {
                return m_stopped || m_next >= m_made.size() || m_next < m_taken + m_slots.size();
            },
            EGenerationWait::ForRoom);
        if (!ready || m_stopped || m_next >= m_made.size()) return std::nullopt;
        return m_next++;
    }

    // Waits until the shape is made, no helper is left to make it (which hands it to the
    // caller) or the work is cancelled.
    EShapeReady waitFor(std::size_t shape)
    {
        std::unique_lock lock(m_lock);
        const bool ready = waitUnlessCancelled(
            m_madeOne, lock,
            [&] { return m_made[shape] || (m_liveHelpers == 0 && m_next <= shape); },
            EGenerationWait::ForShape);
        if (!ready) return EShapeReady::Cancelled;
        if (m_made[shape]) return EShapeReady::Made;
        m_next = shape + 1;
        return EShapeReady::LeftToCaller;
    }

    // Waits on changed, with lock held, until done() holds or the work is cancelled (its stop
    // wakes the thread); the hook hears of the wait just before the thread first waits, not at all
    // when done() holds at once. Whether done() holds at the end.
    template <class CDone>
    bool waitUnlessCancelled(std::condition_variable_any& changed,
                             std::unique_lock<std::mutex>& lock, const CDone& done,
                             EGenerationWait wait)
    {
        if (done()) return true;
        if (m_waiting) m_waiting(wait);
        return changed.wait(lock, m_cancel.GetStopToken(), done);
    }

    CToolPather& ownPather()
    {
        if (!m_own) m_own = m_makePather();
        return *m_own;
    }

    const CToolPathSource& m_source;
    const CMakeToolPather& m_makePather;
    bool m_forOutput;
    CResultWMessages& m_warnings;
    CCancelToken m_cancel;
    CShapeStarting m_starting;
    std::function<void(EGenerationWait)> m_waiting;
    // Shape i is made into slot i % size: a helper never runs more than size shapes ahead.
    std::vector<CCutToolPaths> m_slots;
    std::unique_ptr<CToolPather> m_own;

    std::mutex m_lock;
    std::condition_variable_any m_room;
    std::condition_variable_any m_madeOne;
    std::vector<bool> m_made;
    std::size_t m_next = 0;
    std::size_t m_taken = 0;
    std::size_t m_liveHelpers = 0;
    bool m_stopped = false;
    // The moves of the shapes made and not yet taken, or being made.
    CHeldMoves m_held;
};

}  // namespace

void GenerateToolPathsInOrder(const CToolPathSource& source, const CMakeToolPather& makePather,
                              bool forOutput, const CTakeToolPaths& take,
                              CResultWMessages& warnings, CCancelToken cancel,
                              const CInOrderThreads& threading)
{
    const std::size_t count = source.GetShapes().size();
    if (count == 0) return;
    const CScopedThreadServices services(source.GetServices().GetServices());
    CInOrderGeneration generation(source, makePather, forOutput, warnings, cancel, threading);
    const std::size_t cores = std::max(1U, std::thread::hardware_concurrency());
    const std::size_t helpers = threading.Helpers.value_or(std::min(count, cores) - 1);
    std::vector<std::jthread> threads;
    // Counted as live before any of them runs; those that could not be started are taken off
    // before the caller waits for a shape.
    generation.HelpersStarting(helpers);
    // A helper that cannot be started for want of memory stops the helpers started: each would
    // otherwise wait for room that no one makes.
    const std::size_t started = StartHelpers(
        threads, helpers, [&generation](std::size_t) { generation.RunHelper(); },
        threading.HelperStarting, [&generation] { generation.Stop(); });
    generation.HelpersEnded(helpers - started);
    // The helpers stop before they are joined, also when take throws.
    struct CStopHelpers
    {
        CInOrderGeneration& generation;
        ~CStopHelpers() { generation.Stop(); }
    } const stopHelpers{generation};
    generation.TakeAll(take);
}
