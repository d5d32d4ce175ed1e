#include "document/toolpathroute.h"

#include "cuts/basecut.h"
#include "cuts/cuttoolpathconfig.h"
#include "document/documentsnapshot.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <algorithm>
#include <atomic>
#include <cassert>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>

namespace {

constexpr unsigned kGenerationFailed = 1341;

// A polygon representation with holding tabs gets a copy whose tab positions are matched to its
// own polygons (the cut's tabs were placed on its drawn outline).
std::shared_ptr<const CCutRepresentationBase>
WithMatchedTabs(const std::shared_ptr<const CCutRepresentationBase>& rep)
{
    const auto* polygons = dynamic_cast<const CCutPolygonRep*>(rep.get());
    if (polygons == nullptr || !polygons->Config.GetUseTabs()) return rep;
    auto copy = std::make_shared<CCutPolygonRep>(*polygons);
    CToolPathTabHolders tabs = copy->Config.GetTabHolders();
    static_cast<void>(tabs.MatchPolygons(copy->Polygons));
    copy->Config.GetTabHolders() = tabs;
    return copy;
}

// Generates one shape; a failure (out of memory, a fault in a generator) becomes an error of that
// shape.
void GenerateOne(CToolPather& pather, const std::shared_ptr<const CCutRepresentationBase>& shape,
                 bool forOutput, CCutToolPaths& out, CCancelToken cancel)
{
    pather.ClearCutMessages();
    try {
        pather.GenerateToolPathGroups(shape, out.Groups, forOutput, cancel);
        out.Messages = pather.GetCutMessages();
    } catch (...) {
        out.Groups.clear();
        out.Messages = pather.GetCutMessages();
        out.Messages.AddCaughtError(kGenerationFailed);
    }
}

}  // namespace

CToolPatherLibraries GetToolPatherLibraries(const CApplicationServices& services)
{
    return {services.GetMachineConfigurationSnapshot(), services.GetToolLibrarySnapshot(),
            std::make_shared<const CMaterial>(services.GetMaterials())};
}

CToolPathSource TakeToolPathSource(std::shared_ptr<const CDocumentSnapshot> snapshot,
                                   EToleranceKind tolerance, CToolPatherLibraries libraries)
{
    assert(snapshot && snapshot->Part != nullptr && !snapshot->Part->IsEmpty());
    CToolPathSource source;
    source.Part = snapshot->Part;
    source.Libraries = std::move(libraries);
    source.Services = std::make_shared<CSnapshotServices>(snapshot, source.Libraries);
    CCutRepresentationArray shapes;
    {
        // The copies answer from the snapshot (a text follows the copy of its path).
        const CScopedThreadServices copies(*source.Services);
        for (const CSharedPointerWContainer& cut : snapshot->Cuts)
            cut->GetCut()->GetToolPathRepresentations(shapes, tolerance);
    }
    source.Shapes.reserve(shapes.size());
    for (const auto& shape : shapes)
        source.Shapes.push_back(WithMatchedTabs(shape));
    return source;
}

void GenerateToolPaths(const CToolPathSource& source, const CMakeToolPather& makePather,
                       bool forOutput, std::vector<CCutToolPaths>& out, CResultWMessages& warnings,
                       CCancelToken cancel, const CToolPathsDone& done,
                       const CToolPathThreads& threading)
{
    const std::size_t count = source.Shapes.size();
    out.assign(count, {});
    if (count == 0) return;
    // The shapes are independent, so they are handed out one at a time.
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> finished{0};
    std::mutex warningsLock;

    const auto work = [&](std::size_t thread) {
        std::optional<CScopedThreadServices> services;
        if (source.Services) services.emplace(*source.Services);
        const std::unique_ptr<CToolPather> pather = makePather();
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count || cancel.IsCancelled()) break;
            GenerateOne(*pather, source.Shapes[i], forOutput, out[i], cancel);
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
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t) {
        try {
            threads.emplace_back(helperWork, t + 1);
        } catch (const std::system_error&) {
            break;  // no more threads to be had: fewer helpers do the same work
        }
    }
    try {
        work(0);
    } catch (...) {
        // The calling thread's generator could not be made; the helpers took what they could.
        const std::lock_guard lock(warningsLock);
        warnings.AddCaughtError(kGenerationFailed);
    }
    threads.clear();  // joins
}
