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
constexpr unsigned kNothingToCut = 1340;
constexpr unsigned kJobFailed = 1342;

// Progress marks: representations and surface ready, generation done, programs assembled.
constexpr int kProgressReady = 3;
constexpr int kProgressGenerated = 90;
constexpr int kProgressAssembled = 98;
constexpr int kProgressLast = 99;

// The library tool the representation is cut with (the part's default tool for none).
std::string ToolOf(const CCutRepresentationBase& rep)
{
    CCutToolPathConfig resolved;
    rep.Config.GetResolvedCopy(resolved);
    return resolved.GetLibraryToolToUse();
}

std::unique_ptr<CToolPather> MakePather(const CToolPathJobInput& input,
                                        const std::shared_ptr<const CAdjustmentSurface>& surface)
{
    const CToolPathOptions& options = input.Options;
    std::unique_ptr<CToolPather> pather = CToolPather::Create(
        options.Units, input.Source.Part, surface, options.XYRotation, input.Source.Libraries);
    pather->ClearAll();
    pather->SetFloodCoolant(options.FloodCoolant);
    pather->SetMistCoolant(options.MistCoolant);
    pather->SetSpindleControl(options.SpindleControl);
    return pather;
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
    assert(!options.SelectedOnly || !document.GetSelectedCuts().empty());
    CToolPathJobInput input;
    input.Options = options;
    input.Source = TakeToolPathSource(*document.TakeSnapshot(options.SelectedOnly),
                                      EToleranceKind::Machine, std::move(libraries));
    return input;
}

namespace {

CToolPathJobOutcome RunJob(const CToolPathJobInput& input, CCancelToken cancel,
                           const CToolPathProgress& progress)
{
    const CToolPathOptions& options = input.Options;
    assert(options.OutputFormat == CMillMachineConfiguration::kOutputGCode ||
           options.OutputFormat == CMillMachineConfiguration::kOutputShopBot);
    assert(!options.FileName.empty());
    const bool gcode = options.IsGCode();
    std::optional<CScopedThreadServices> services;
    if (input.Source.Services) services.emplace(*input.Source.Services);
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

    const CCutRepresentationArray& reps = input.Source.Shapes;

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

    std::vector<CCutToolPaths> generated;
    GenerateToolPaths(
        input.Source, [&] { return MakePather(input, surface); }, true, generated, general, cancel,
        [&](std::size_t done) {
            report(kProgressReady +
                   static_cast<int>(done * (kProgressGenerated - kProgressReady) / reps.size()));
        });
    report(kProgressGenerated);
    if (cancel.IsCancelled()) {
        outcome.Cancelled = true;
        return outcome;
    }
    const bool nothingToCut =
        std::all_of(generated.begin(), generated.end(),
                    [](const CCutToolPaths& cut) { return cut.Groups.empty(); });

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
    for (std::size_t i = 0; i < reps.size() && !cancel.IsCancelled(); ++i) {
        std::size_t file = 0;
        if (!toolIds.empty())
            file = static_cast<std::size_t>(
                std::find(toolIds.begin(), toolIds.end(), ToolOf(*reps[i])) - toolIds.begin());
        CToolPather& pather = *pathers[file];
        pather.ClearCutMessages();
        for (const CToolPathGroup& group : generated[i].Groups)
            pather.WriteSequence(bodies[file], group, gcode, cancel);
        cutResults[i] = generated[i].Messages;
        cutResults[i] &= pather.GetCutMessages();
        generated[i].Groups.clear();
    }
    for (std::size_t f = 0; f < fileCount && !cancel.IsCancelled(); ++f) {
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
    if (cancel.IsCancelled()) {
        outcome.Cancelled = true;
        return outcome;
    }

    if (input.Source.Services) general &= input.Source.Services->TakeReported();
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
    if (nothingToCut) {
        // A program without a single cut would only move the machine about.
        general.AddError(kNothingToCut);
    } else if (cutFailed || general.Failed()) {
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

}  // namespace

CToolPathJobOutcome RunToolPathJob(const CToolPathJobInput& input, CCancelToken cancel,
                                   const CToolPathProgress& progress)
{
    try {
        return RunJob(input, cancel, progress);
    } catch (...) {
        // The job's own steps do not throw; running out of memory can. The user keeps the
        // program and its work, and every program file stays as it was.
        CToolPathJobOutcome outcome;
        CResultWMessages failed;
        failed.SetTitle(kGeneralIssues);
        failed.AddCaughtError(kJobFailed);
        outcome.Results.push_back(std::move(failed));
        return outcome;
    }
}

CToolPathJob::CToolPathJob(CToolPathJobInput input, CToolPathProgress progress, CFinished finished)
    : m_state(std::make_shared<CState>())
{
    m_worker = std::thread([state = m_state, input = std::move(input),
                            progress = std::move(progress), finished = std::move(finished)] {
        state->outcome = RunToolPathJob(input, state->cancel.GetToken(), progress);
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
