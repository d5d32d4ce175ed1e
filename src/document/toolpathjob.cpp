#include "document/toolpathjob.h"

#include "core/applicationservices.h"
#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "toolpath/adjustmentsurface.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <mutex>
#include <optional>
#include <sstream>
#include <string>
#include <utility>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kCutTitle = 474;
constexpr unsigned kGeneralIssues = 514;
constexpr unsigned kFileSaveError = 1077;
constexpr unsigned kProgramBlocked = 1250;

// Progress marks: representations and surface ready, generation done, programs assembled.
constexpr int kProgressReady = 3;
constexpr int kProgressGenerated = 90;
constexpr int kProgressAssembled = 98;
constexpr int kProgressLast = 99;

bool IsSet(const std::atomic<bool>& cancel)
{
    return cancel.load(std::memory_order_relaxed);
}

// The library tool the representation is cut with (the part's default tool for none).
std::string ToolOf(const CCutRepresentationBase& rep)
{
    CCutToolPathConfig resolved;
    rep.Config.GetResolvedCopy(resolved);
    return resolved.GetLibraryToolToUse();
}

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

// What generating one representation gave.
struct CGenerated
{
    CToolPathGroupArray groups;
    CResultWMessages messages;
};

std::unique_ptr<CToolPather> MakePather(const CToolPathJobInput& input,
                                        const std::shared_ptr<const CAdjustmentSurface>& surface)
{
    const CToolPathOptions& options = input.Options;
    std::unique_ptr<CToolPather> pather = CToolPather::Create(options.Units, input.Part, surface,
                                                              options.XYRotation, input.Libraries);
    pather->ClearAll();
    pather->SetFloodCoolant(options.FloodCoolant);
    pather->SetMistCoolant(options.MistCoolant);
    pather->SetSpindleControl(options.SpindleControl);
    return pather;
}

// Generates every representation on all cores. Each thread has a generator of its own; the cuts
// are independent, so they are handed out one at a time. Progress is reported by the calling
// thread only. The warnings of the generators are merged into general.
void GenerateAll(const CToolPathJobInput& input,
                 const std::shared_ptr<const CAdjustmentSurface>& surface,
                 const CCutRepresentationArray& reps, std::vector<CGenerated>& generated,
                 CResultWMessages& general, const std::atomic<bool>& cancel,
                 const CToolPathProgress& report)
{
    const std::size_t count = reps.size();
    generated.resize(count);
    std::atomic<std::size_t> next{0};
    std::atomic<std::size_t> done{0};
    std::mutex warningsLock;

    const auto work = [&](bool reporting) {
        std::optional<CScopedThreadServices> services;
        if (input.Services) services.emplace(*input.Services);
        const std::unique_ptr<CToolPather> pather = MakePather(input, surface);
        for (;;) {
            const std::size_t i = next.fetch_add(1);
            if (i >= count || IsSet(cancel)) break;
            pather->ClearCutMessages();
            pather->GenerateToolPathGroups(reps[i], generated[i].groups, true, &cancel);
            generated[i].messages = pather->GetCutMessages();
            const std::size_t finished = done.fetch_add(1) + 1;
            if (reporting)
                report(kProgressReady +
                       static_cast<int>(finished * (kProgressGenerated - kProgressReady) / count));
        }
        const std::lock_guard lock(warningsLock);
        general &= pather->GetWarnings();
    };

    const std::size_t helpers =
        std::min<std::size_t>(count, std::max(1U, std::thread::hardware_concurrency())) - 1;
    std::vector<std::jthread> threads;
    threads.reserve(helpers);
    for (std::size_t t = 0; t < helpers; ++t)
        threads.emplace_back([&] { work(false); });
    work(true);
    threads.clear();  // joins
}

// The file of each part of a program split by tool: "<stem> (Part m of n)<extension>" beside the
// named file.
fs::path PartFileName(const fs::path& named, std::size_t m, std::size_t n)
{
    std::string name = named.stem().string();
    name += " (Part ";
    name += std::to_string(m + 1);
    name += " of ";
    name += std::to_string(n);
    name += ')';
    name += named.extension().string();
    return named.parent_path() / name;
}

}  // namespace

CToolPathJobInput PrepareToolPathJob(const CMirvexDoc& document, const CToolPathOptions& options,
                                     CToolPatherLibraries libraries)
{
    CToolPathJobInput input;
    input.Options = options;
    input.Libraries = std::move(libraries);

    assert(!options.SelectedOnly || !document.GetSelectedCuts().empty());
    const std::shared_ptr<const CDocumentSnapshot> snapshot =
        document.TakeSnapshot(options.SelectedOnly);
    assert(snapshot->Part != nullptr && !snapshot->Part->IsEmpty());
    input.Part = snapshot->Part;
    input.Services = std::make_shared<CSnapshotServices>(snapshot, input.Libraries);
    // The copies answer from the snapshot (a text follows the copy of its path), not from the
    // live document.
    const CScopedThreadServices copies(*input.Services);
    for (const CSharedPointerWContainer& cut : snapshot->Cuts)
        cut->GetCut()->GetToolPathRepresentations(input.Representations, EToleranceKind::Machine);
    return input;
}

CToolPathJobOutcome RunToolPathJob(const CToolPathJobInput& input, const std::atomic<bool>& cancel,
                                   const CToolPathProgress& progress)
{
    const CToolPathOptions& options = input.Options;
    assert(options.OutputFormat == CMillMachineConfiguration::kOutputGCode ||
           options.OutputFormat == CMillMachineConfiguration::kOutputShopBot);
    assert(!options.FileName.empty());
    const bool gcode = options.IsGCode();
    std::optional<CScopedThreadServices> services;
    if (input.Services) services.emplace(*input.Services);
    int lastProgress = 0;
    const CToolPathProgress report = [&](int value) {
        value = std::clamp(value, lastProgress, kProgressLast);
        if (value == lastProgress) return;
        lastProgress = value;
        if (progress) progress(value);
    };

    CToolPathJobOutcome outcome;
    CResultWMessages general;
    general.SetTitle(kGeneralIssues);

    // The surface the paths follow.
    std::shared_ptr<CAdjustmentSurface> surface = std::make_shared<CAdjustmentSurface>();
    if (options.HemisphereSurface)
        general &= surface->SetHemisphere(options.Radius);
    else if (options.DataFileSurface)
        general &= surface->LoadGridFile(options.DataFile);
    if (general.Failed()) {
        // The surface's result may bring a title of its own.
        general.SetTitle(kGeneralIssues);
        outcome.Results.push_back(general);
        return outcome;
    }

    // A flat top needs no surface: the generators then skip every projection.
    if (!options.HemisphereSurface && !options.DataFileSurface) surface.reset();

    CCutRepresentationArray reps;
    reps.reserve(input.Representations.size());
    for (const auto& rep : input.Representations)
        reps.push_back(WithMatchedTabs(rep));

    // The tools that get a file each, in order of first use; none for a single file.
    std::vector<std::string> toolIds;
    if (options.SeparateFiles) {
        for (const auto& rep : reps) {
            std::string tool = ToolOf(*rep);
            if (std::find(toolIds.begin(), toolIds.end(), tool) == toolIds.end())
                toolIds.push_back(std::move(tool));
        }
        if (toolIds.size() < 2) toolIds.clear();
    }
    const std::size_t fileCount = std::max<std::size_t>(1, toolIds.size());
    report(kProgressReady);

    std::vector<CGenerated> generated;
    GenerateAll(input, surface, reps, generated, general, cancel, report);
    report(kProgressGenerated);
    if (IsSet(cancel)) {
        outcome.Cancelled = true;
        return outcome;
    }

    // The programs, written in cut order: each file has a generator of its own, whose program
    // state (tool, spindle, rates) runs on from cut to cut.
    std::vector<std::string> programs(fileCount);
    std::vector<std::unique_ptr<CToolPather>> pathers;
    std::vector<std::ostringstream> bodies(fileCount);
    for (std::size_t f = 0; f < fileCount; ++f) {
        pathers.push_back(MakePather(input, surface));
        pathers[f]->SetToolChanger(toolIds.empty() && options.ToolChanger);
        if (gcode)
            pathers[f]->WriteGCodeHeader(bodies[f]);
        else
            pathers[f]->WriteShopBotHeader(bodies[f]);
    }
    std::vector<CResultWMessages> cutResults(reps.size());
    for (std::size_t i = 0; i < reps.size() && !IsSet(cancel); ++i) {
        std::size_t file = 0;
        if (!toolIds.empty())
            file = static_cast<std::size_t>(
                std::find(toolIds.begin(), toolIds.end(), ToolOf(*reps[i])) - toolIds.begin());
        CToolPather& pather = *pathers[file];
        pather.ClearCutMessages();
        for (const CToolPathGroup& group : generated[i].groups)
            pather.WriteSequence(bodies[file], group, gcode, &cancel);
        cutResults[i] = generated[i].messages;
        cutResults[i] &= pather.GetCutMessages();
        generated[i].groups.clear();
    }
    for (std::size_t f = 0; f < fileCount && !IsSet(cancel); ++f) {
        CToolPather& pather = *pathers[f];
        if (gcode)
            pather.WriteGCodeFooter(bodies[f]);
        else
            pather.WriteShopBotFooter(bodies[f]);
        std::string summary;
        pather.GetSummary(summary, gcode);
        std::ostringstream assembled;
        CToolPather::AssembleProgram(assembled, summary, bodies[f].view(), gcode);
        programs[f] = std::move(assembled).str();
        general &= pather.GetWarnings();
        report(kProgressGenerated +
               static_cast<int>((f + 1) * (kProgressAssembled - kProgressGenerated) / fileCount));
    }
    if (IsSet(cancel)) {
        outcome.Cancelled = true;
        return outcome;
    }

    if (input.Services) general &= input.Services->TakeReported();
    bool cutFailed = false;
    CAResultWMessages cuts;
    for (std::size_t i = 0; i < reps.size(); ++i) {
        if (!cutResults[i].HasMessages() || cutResults[i] == CResult::OK) continue;
        cutFailed = cutFailed || cutResults[i].Failed();
        std::string title = GetResourceString(kCutTitle);
        title += ' ';
        title += reps[i]->Name;
        cutResults[i].SetTitle(title);
        cuts.push_back(std::move(cutResults[i]));
    }

    CAResultWMessages results;
    if (cutFailed || general.Failed()) {
        general.AddError(kProgramBlocked);
    } else {
        std::vector<CFileText> files;
        for (std::size_t f = 0; f < fileCount; ++f)
            files.push_back(
                {toolIds.empty() ? options.FileName : PartFileName(options.FileName, f, fileCount),
                 programs[f]});
        CResultWMessages saved = SaveTextFilesAtomically(files);
        if (saved.Failed()) {
            saved.SetTitle(kFileSaveError);
            results.push_back(std::move(saved));
        } else {
            for (const CFileText& file : files)
                outcome.Files.push_back(file.path);
        }
    }
    general.SetTitle(kGeneralIssues);
    if (general.HasMessages()) results.push_back(std::move(general));
    results.insert(results.end(), std::make_move_iterator(cuts.begin()),
                   std::make_move_iterator(cuts.end()));
    report(kProgressLast);
    if (!results.AllEqual(CResult::OK) && results.HasMessages())
        outcome.Results = std::move(results);
    return outcome;
}

CToolPathJob::CToolPathJob(CToolPathJobInput input, CToolPathProgress progress, CFinished finished)
    : m_state(std::make_shared<CState>())
{
    m_worker = std::thread([state = m_state, input = std::move(input),
                            progress = std::move(progress), finished = std::move(finished)] {
        state->outcome = RunToolPathJob(input, state->cancel, progress);
        if (finished) finished(state->outcome);
        state->running.store(false);
    });
}

CToolPathJob::~CToolPathJob()
{
    Cancel();
    if (m_worker.joinable()) m_worker.join();
}

const CToolPathJobOutcome& CToolPathJob::Wait()
{
    if (m_worker.joinable()) m_worker.join();
    return m_state->outcome;
}
