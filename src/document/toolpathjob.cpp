#include "document/toolpathjob.h"

#include "core/applicationservices.h"
#include "core/atomicfile.h"
#include "core/stringoutput.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/cuttoolpathconfig.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "toolpath/adjustmentsurface.h"

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <exception>
#include <iterator>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kCutTitle = 474;
constexpr unsigned kGeneralIssues = 514;
constexpr unsigned kFileSaveError = 1077;
constexpr unsigned kProgramBlocked = 1250;
constexpr unsigned kPassesRefused = 1251;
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
    std::unique_ptr<CToolPather> pather =
        CToolPather::Create(options.Units, input.Source.GetPart(), surface, options.XYRotation,
                            input.Source.GetLibraries());
    pather->ClearAll();
    pather->SetFloodCoolant(options.FloodCoolant);
    pather->SetMistCoolant(options.MistCoolant);
    pather->SetSpindleControl(options.SpindleControl);
    pather->SetDialect(options.Dialect);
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
    return {options, TakeToolPathSource(document.TakeSnapshot(options.SelectedOnly),
                                        EToleranceKind::Machine, std::move(libraries))};
}

namespace {

// Progress that never goes back and never passes the last mark.
class CJobProgress
{
  public:
    explicit CJobProgress(const CToolPathProgress& progress) : m_progress(progress) {}
    void operator()(int value)
    {
        value = std::clamp(value, m_last, kProgressLast);
        if (value == m_last) return;
        m_last = value;
        if (m_progress) m_progress(value);
    }

  private:
    const CToolPathProgress& m_progress;
    int m_last = 0;
};

// The surface the paths follow: none for a flat top (the generators then skip every
// projection); an error in general when the chosen one cannot be built.
std::shared_ptr<const CAdjustmentSurface> BuildSurface(const CToolPathOptions& options,
                                                       CResultWMessages& general)
{
    if (options.Surface == EAdjustmentSurface::None) return nullptr;
    auto surface = std::make_shared<CAdjustmentSurface>();
    if (options.Surface == EAdjustmentSurface::Hemisphere)
        general &= surface->SetHemisphere(options.Radius);
    else
        general &= surface->LoadGridFile(options.DataFile);
    // The surface's result may bring a title of its own.
    general.SetTitle(kGeneralIssues);
    return surface;
}

// The tools that get a file each, in order of first use; none for a single file.
std::vector<std::string> ToolsOfFiles(const CToolPathOptions& options,
                                      const CCutRepresentationArray& shapes)
{
    std::vector<std::string> toolIds;
    if (!options.SeparateFiles) return toolIds;
    for (const auto& shape : shapes) {
        std::string tool = ToolOf(*shape);
        if (std::find(toolIds.begin(), toolIds.end(), tool) == toolIds.end())
            toolIds.push_back(std::move(tool));
    }
    if (toolIds.size() < 2) toolIds.clear();
    return toolIds;
}

// What the generation and the writing of one cut had to say.
struct CCutReport
{
    CResultWMessages result;
    // Set when every error of result refuses to divide the cut into passes.
    bool passesRefused = false;
};

// Why the cuts keep the program from being written.
enum class ECutsBlock
{
    None,
    // Cuts were refused for their numbers only: they could not be divided into passes.
    PassesRefused,
    // A cut has an error that says what its passes would do (the tool could hit the part or the
    // machine) or why they cannot be written.
    Errors,
};

// The programs, written in cut order as the cuts are generated: each file has a generator of its
// own, whose program state (tool, spindle, rates) runs on from cut to cut.
class CProgramWriters
{
  public:
    CProgramWriters(const CToolPathJobInput& input,
                    const std::shared_ptr<const CAdjustmentSurface>& surface,
                    const std::vector<std::string>& toolIds)
        : m_input(input),
          m_toolIds(toolIds),
          m_programs(std::max<std::size_t>(1, toolIds.size())),
          m_cutReports(input.Source.GetShapes().size())
    {
        // Each program's text grows in place in its string; no stream keeps a copy of its own.
        for (std::size_t f = 0; f < m_programs.size(); ++f) {
            m_pathers.push_back(MakePather(input, surface));
            m_pathers[f]->SetToolChanger(toolIds.empty() && input.Options.ToolChanger);
            m_outputs.push_back(std::make_unique<CStringOutput>(m_programs[f]));
            m_pathers[f]->WriteHeader(*m_outputs[f]);
        }
    }

    // Appends the cut's paths to its program and keeps its messages.
    void Write(std::size_t cut, const CCutToolPaths& paths, CCancelToken cancel)
    {
        std::size_t file = 0;
        if (!m_toolIds.empty())
            file = static_cast<std::size_t>(std::find(m_toolIds.begin(), m_toolIds.end(),
                                                      ToolOf(*m_input.Source.GetShapes()[cut])) -
                                            m_toolIds.begin());
        CToolPather& pather = *m_pathers[file];
        pather.ClearCutMessages();
        for (const CToolPathGroup& group : paths.Groups)
            pather.WriteSequence(*m_outputs[file], group, cancel);
        CCutReport& report = m_cutReports[cut];
        report.result = paths.Messages;
        report.result &= pather.GetCutMessages();
        // What the writer refuses (a tool without rates) is no refusal of passes.
        report.passesRefused = paths.PassesRefused && pather.GetCutMessages().Succeeded();
        m_anythingToCut = m_anythingToCut || !paths.Groups.empty();
        if (cut + 1 == m_estimateAfter) ReserveByEstimate(cut + 1);
    }

    [[nodiscard]] bool AnythingToCut() const { return m_anythingToCut; }
    [[nodiscard]] std::vector<CCutReport>& CutReports() { return m_cutReports; }

    // The finished programs, each with its footer and its summary where the dialect reads it;
    // the programs' warnings go to general. Once, after the last cut: the texts are moved out.
    std::vector<std::string> Finish(CResultWMessages& general, CCancelToken cancel,
                                    CJobProgress& report)
    {
        const std::size_t fileCount = m_programs.size();
        for (std::size_t f = 0; f < fileCount && !cancel.IsCancelled(); ++f) {
            CToolPather& pather = *m_pathers[f];
            pather.WriteFooter(*m_outputs[f]);
            std::string summary;
            pather.GetSummary(summary);
            CToolPather::AssembleProgram(m_programs[f], summary, m_input.Options.Dialect);
            general &= pather.GetWarnings();
            report(
                kProgressGenerated +
                static_cast<int>((f + 1) * (kProgressAssembled - kProgressGenerated) / fileCount));
        }
        return std::move(m_programs);
    }

  private:
    // A program grown by doubling touches twice its final size in fresh memory and copies its
    // text at every step; once a sixteenth of the cuts is written, each program's room is
    // reserved for the whole job at the rate so far, with a little to spare for the summary.
    // A program that outgrows the estimate simply grows on.
    static constexpr std::size_t kEstimateShare = 16;
    static constexpr std::size_t kEstimateSpare = 16;

    void ReserveByEstimate(std::size_t written)
    {
        const std::size_t cuts = m_cutReports.size();
        for (std::string& program : m_programs) {
            const std::size_t estimate = program.size() / written * cuts;
            try {
                program.reserve(estimate + estimate / kEstimateSpare);
            } catch (const std::exception&) {
                // Too much room to have at once: the text finds its room as it grows.
            }
        }
    }

    const CToolPathJobInput& m_input;
    const std::vector<std::string>& m_toolIds;
    std::vector<std::unique_ptr<CToolPather>> m_pathers;
    std::vector<std::string> m_programs;
    std::vector<std::unique_ptr<CStringOutput>> m_outputs;
    std::vector<CCutReport> m_cutReports;
    bool m_anythingToCut = false;
    // Small jobs grow as they go.
    std::size_t m_estimateAfter = m_cutReports.size() / kEstimateShare;
};

// The results of the cuts that have something to say, each titled "Cut <name>"; block tells
// whether, and why, their errors keep the program from being written.
CAResultWMessages TitledCutResults(const CCutRepresentationArray& shapes,
                                   std::vector<CCutReport>& reports, ECutsBlock& block)
{
    CAResultWMessages cuts;
    block = ECutsBlock::None;
    for (std::size_t i = 0; i < shapes.size(); ++i) {
        CResultWMessages& result = reports[i].result;
        if (!result.HasMessages() || result == CResult::OK) continue;
        if (result.Failed())
            block = reports[i].passesRefused && block != ECutsBlock::Errors
                        ? ECutsBlock::PassesRefused
                        : ECutsBlock::Errors;
        std::string title = GetResourceString(kCutTitle);
        title += ' ';
        title += shapes[i]->Name;
        result.SetTitle(title);
        cuts.push_back(std::move(result));
    }
    return cuts;
}

// The sentence that says why no program was written: a cut that could not be divided into passes
// is no danger to the part or the machine, and is not called one.
unsigned ProgramBlockedSentence(ECutsBlock block, const CResultWMessages& general)
{
    return block == ECutsBlock::PassesRefused && !general.Failed() ? kPassesRefused
                                                                   : kProgramBlocked;
}

// Saves all programs together; the files written, or the save's error in results.
std::vector<fs::path> SavePrograms(const CToolPathOptions& options,
                                   const std::vector<std::string>& toolIds,
                                   const std::vector<std::string>& programs,
                                   CAResultWMessages& results)
{
    std::vector<CFileText> files;
    for (std::size_t f = 0; f < programs.size(); ++f)
        files.push_back({toolIds.empty() ? options.FileName
                                         : PartFileName(options.FileName, f, programs.size()),
                         programs[f]});
    CResultWMessages saved = SaveTextFilesAtomically(files);
    if (saved.Failed()) {
        saved.SetTitle(kFileSaveError);
        results.push_back(std::move(saved));
        return {};
    }
    std::vector<fs::path> written;
    for (const CFileText& file : files)
        written.push_back(file.path);
    return written;
}

CToolPathJobOutcome RunJob(const CToolPathJobInput& input, CCancelToken cancel,
                           const CToolPathProgress& progress)
{
    const CToolPathOptions& options = input.Options;
    assert(IsKnownFileCode(options.Dialect));
    assert(!options.FileName.empty());
    const CScopedThreadServices services(input.Source.GetServices().GetServices());
    CJobProgress report(progress);
    CToolPathJobOutcome outcome;
    CResultWMessages general;
    general.SetTitle(kGeneralIssues);

    const std::shared_ptr<const CAdjustmentSurface> surface = BuildSurface(options, general);
    if (general.Failed()) {
        outcome.Results.push_back(general);
        return outcome;
    }
    const CCutRepresentationArray& shapes = input.Source.GetShapes();
    const std::vector<std::string> toolIds = ToolsOfFiles(options, shapes);
    report(kProgressReady);

    // Each cut is written as soon as it and all before it are made, so that the writing runs
    // beside the generation and only a few cuts' paths are ever held.
    CProgramWriters writers(input, surface, toolIds);
    GenerateToolPathsInOrder(
        input.Source, [&] { return MakePather(input, surface); }, true,
        [&](std::size_t cut, const CCutToolPaths& paths) {
            writers.Write(cut, paths, cancel);
            report(kProgressReady +
                   static_cast<int>((cut + 1) * (kProgressGenerated - kProgressReady) /
                                    shapes.size()));
        },
        general, cancel);
    const std::vector<std::string> programs =
        cancel.IsCancelled() ? std::vector<std::string>() : writers.Finish(general, cancel, report);
    if (cancel.IsCancelled()) {
        outcome.Cancelled = true;
        return outcome;
    }

    general &= input.Source.GetServices().TakeReported();
    ECutsBlock block = ECutsBlock::None;
    CAResultWMessages cuts = TitledCutResults(shapes, writers.CutReports(), block);
    CAResultWMessages results;
    if (block != ECutsBlock::None) {
        // Said first: a cut refused for its numbers or its errors gives no tool path either, and
        // the user needs to hear why rather than that nothing was there to cut.
        general.AddError(ProgramBlockedSentence(block, general));
    } else if (!writers.AnythingToCut()) {
        // A program without a single cut would only move the machine about.
        general.AddError(kNothingToCut);
    } else if (general.Failed()) {
        general.AddError(ProgramBlockedSentence(block, general));
    } else {
        outcome.Files = SavePrograms(options, toolIds, programs, results);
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
    : m_worker([this, input = std::move(input), progress = std::move(progress),
                finished = std::move(finished)](const std::stop_token& stop) {
          Run(stop, input, progress, finished);
      })
{}

void CToolPathJob::Run(const std::stop_token& stop, const CToolPathJobInput& input,
                       const CToolPathProgress& progress, const CFinished& finished)
{
    CCancelSource cancel;
    const CCancelOnStop cancelOnStop(stop, cancel);
    m_outcome = RunToolPathJob(input, cancel.GetToken(), progress);
    if (finished) finished(m_outcome);
    m_running.store(false);
}

const CToolPathJobOutcome& CToolPathJob::Wait()
{
    if (m_worker.joinable()) m_worker.join();
    return m_outcome;
}
