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
#include <new>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr unsigned kCutTitle = 474;
constexpr unsigned kGeneralIssues = 514;
constexpr unsigned kFileSaveError = 1077;
constexpr unsigned kProgramBlocked = 1250;
constexpr unsigned kPassesRefused = 1251;
constexpr unsigned kCutTooLargeForMemory = 1252;
constexpr unsigned kNothingToCut = 1340;
constexpr unsigned kJobFailed = 1342;
constexpr unsigned kJobOutOfMemory = 1344;
constexpr unsigned kCutOutOfMemory = 1343;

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
    pather->SetMoveLimit(input.MoveLimit);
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
    return {options,
            TakeToolPathSource(document.TakeSnapshot(options.SelectedOnly), EToleranceKind::Machine,
                               std::move(libraries)),
            {}};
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

// Whether the programs may be split by tool: one file per tool is asked for and the shapes use
// two tools or more. Whether the split holds is known only once every cut is made (a tool whose
// cuts all give nothing gets no file, and a single file left is no split).
bool MaySplitByTool(const CToolPathOptions& options, const CCutRepresentationArray& shapes)
{
    if (!options.SeparateFiles || shapes.empty()) return false;
    const std::string first = ToolOf(*shapes.front());
    return std::any_of(shapes.begin(), shapes.end(),
                       [&first](const auto& shape) { return ToolOf(*shape) != first; });
}

// What the generation and the writing of one cut had to say.
struct CCutReport
{
    CResultWMessages result;
    // Set when every error of result refuses to divide the cut into passes.
    bool passesRefused = false;
    // Set when the cut could not be made or written in the memory there is.
    bool outOfMemory = false;
};

// Why the cuts keep the program from being written, the gravest last.
enum class ECutsBlock
{
    None,
    // Cuts were refused for their numbers only: they could not be divided into passes.
    PassesRefused,
    // A cut was too large to make in the memory there is (and none has an error of what its
    // passes would do).
    OutOfMemory,
    // A cut has an error that says what its passes would do (the tool could hit the part or the
    // machine) or why they cannot be written.
    Errors,
};

// The programs, written in cut order as the cuts are generated: each file has a generator of its
// own, whose program state (tool, spindle, rates) runs on from cut to cut. A program's text goes
// to its file as it is made (a staged file beside the target, atomicfile.h), never into memory:
// only its header is kept, for what is known only once the last cut is written. A file is made
// with the first cut that gives its program anything, so every file holds a cut. What depends on
// how many files there are in the end (the split or the single named file, and with it the tool
// changer) is written at the end, with the header: the summary and the lines that put the first
// tool in (CToolPather::SetOpeningApart). A split file changes no tool, so its text is the same
// either way.
class CProgramWriters
{
  public:
    CProgramWriters(const CToolPathJobInput& input,
                    std::shared_ptr<const CAdjustmentSurface> surface)
        : m_input(input),
          m_surface(std::move(surface)),
          m_maySplit(MaySplitByTool(input.Options, input.Source.GetShapes())),
          m_cutReports(input.Source.GetShapes().size())
    {}

    // Appends the cut's paths to its program and keeps its messages.
    void Write(std::size_t cut, const CCutToolPaths& paths, CCancelToken cancel)
    {
        CCutReport& report = m_cutReports[cut];
        report.result = paths.Messages;
        report.outOfMemory = paths.OutOfMemory;
        // Even a cut whose failure could not be put into words keeps the program from being
        // written.
        if (paths.OutOfMemory && !report.result.Failed()) report.result.AddError(kCutOutOfMemory);
        report.passesRefused = paths.PassesRefused;
        if (paths.Groups.empty()) return;
        CProgramFile& file = FileOf(cut);
        CToolPather& pather = *file.pather;
        pather.ClearCutMessages();
        try {
            for (const CToolPathGroup& group : paths.Groups)
                pather.WriteSequence(file.text->GetStream(), group, cancel);
        } catch (const std::bad_alloc&) {
            // The program holds part of the cut: it is never saved, and the cut says why.
            pather.GetCutMessages().AddError(kCutOutOfMemory);
            report.outOfMemory = true;
        }
        report.result &= pather.GetCutMessages();
        // What the writer refuses (a tool without rates) is no refusal of passes.
        report.passesRefused = paths.PassesRefused && pather.GetCutMessages().Succeeded();
    }

    [[nodiscard]] bool AnythingToCut() const { return !m_files.empty(); }
    [[nodiscard]] std::vector<CCutReport>& CutReports() { return m_cutReports; }

    // Ends every program with its footer and puts its summary and its opening before it; the
    // programs' warnings go to general. Once, after the last cut. A single file left is the named
    // program and changes its tool as asked; the parts of a split change none.
    void Finish(CResultWMessages& general, CCancelToken cancel, CJobProgress& report)
    {
        const std::size_t fileCount = m_files.size();
        NameFiles();
        const bool toolChanger = fileCount == 1 && m_input.Options.ToolChanger;
        for (std::size_t f = 0; f < fileCount && !cancel.IsCancelled(); ++f) {
            CProgramFile& file = m_files[f];
            CToolPather& pather = *file.pather;
            pather.SetToolChanger(toolChanger);
            pather.WriteFooter(file.text->GetStream());
            std::string opening;
            pather.ClearCutMessages();
            pather.WriteOpening(opening);
            // What the tool changer refuses (a tool it cannot name) is said by the file's first
            // cut, as a program that knew its changer from the start says it.
            CCutReport& first = m_cutReports[file.firstCut];
            first.result &= pather.GetCutMessages();
            first.passesRefused = first.passesRefused && pather.GetCutMessages().Succeeded();
            std::string summary;
            pather.GetSummary(summary);
            CToolPather::AssembleProgram(file.header, summary, m_input.Options.Dialect);
            file.header += opening;
            // Staged anew, beside the file's own target.
            file.text->Prepend(file.header);
            general &= pather.GetWarnings();
            report(
                kProgressGenerated +
                static_cast<int>((f + 1) * (kProgressAssembled - kProgressGenerated) / fileCount));
        }
    }

    // Saves the programs together, under the names Finish gave them. The files written, or the
    // save's error in results. Programs not saved leave nothing behind.
    std::vector<fs::path> Save(CAResultWMessages& results)
    {
        std::vector<CStagedTextFile*> files;
        for (CProgramFile& file : m_files)
            files.push_back(file.text.get());
        CResultWMessages saved = CommitStagedFiles(files);
        if (saved.Failed()) {
            saved.SetTitle(kFileSaveError);
            results.push_back(std::move(saved));
            return {};
        }
        std::vector<fs::path> written;
        for (const CStagedTextFile* file : files)
            written.push_back(file->GetTarget());
        return written;
    }

  private:
    struct CProgramFile
    {
        // The tool of the file's cuts in a split, else empty: the one file takes every cut.
        std::string tool;
        // The first cut written to the file.
        std::size_t firstCut = 0;
        std::unique_ptr<CToolPather> pather;
        // The first lines of the program, which the summary and the opening go into at the end.
        std::string header;
        // Everything after the header and the opening, as it is written.
        std::unique_ptr<CStagedTextFile> text;
    };

    // Names the files once they are counted: one file takes the name asked for (where a link of
    // that name leads), two or more are numbered parts of it, in order of their tools' first cuts,
    // in the folder the user named it in (beside a link, not where it leads).
    void NameFiles()
    {
        const fs::path& named = m_input.Options.FileName;
        const std::size_t count = m_files.size();
        for (std::size_t f = 0; f < count; ++f)
            m_files[f].text->SetTarget(count == 1 ? named : PartFileName(named, f, count));
    }

    // The file the cut goes to, made when the cut is the first of its file.
    CProgramFile& FileOf(std::size_t cut)
    {
        std::string tool = m_maySplit ? ToolOf(*m_input.Source.GetShapes()[cut]) : std::string();
        const auto found =
            std::find_if(m_files.begin(), m_files.end(),
                         [&tool](const CProgramFile& file) { return file.tool == tool; });
        if (found != m_files.end()) return *found;
        CProgramFile& file = m_files.emplace_back();
        file.tool = std::move(tool);
        file.firstCut = cut;
        file.pather = MakePather(m_input, m_surface);
        // A part of a split changes no tool; a single file's changer is settled at the end.
        file.pather->SetToolChanger(!m_maySplit && m_input.Options.ToolChanger);
        file.pather->SetOpeningApart(true);
        CStringOutput header(file.header);
        file.pather->WriteHeader(header);
        // Named by Finish, once the files are counted.
        file.text = std::make_unique<CStagedTextFile>(m_input.Options.FileName);
        return file;
    }

    const CToolPathJobInput& m_input;
    std::shared_ptr<const CAdjustmentSurface> m_surface;
    bool m_maySplit;
    std::vector<CProgramFile> m_files;
    std::vector<CCutReport> m_cutReports;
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
        if (result.Failed()) {
            const ECutsBlock cutBlock = reports[i].outOfMemory     ? ECutsBlock::OutOfMemory
                                        : reports[i].passesRefused ? ECutsBlock::PassesRefused
                                                                   : ECutsBlock::Errors;
            block = std::max(block, cutBlock);
        }
        std::string title = GetResourceString(kCutTitle);
        title += ' ';
        title += shapes[i]->Name;
        result.SetTitle(title);
        cuts.push_back(std::move(result));
    }
    return cuts;
}

// The sentence that says why no program was written: a cut that could not be divided into passes,
// or made in the memory there is, is no danger to the part or the machine, and is not called one.
unsigned ProgramBlockedSentence(ECutsBlock block, const CResultWMessages& general)
{
    if (general.Failed()) return kProgramBlocked;
    switch (block) {
    case ECutsBlock::PassesRefused:
        return kPassesRefused;
    case ECutsBlock::OutOfMemory:
        return kCutTooLargeForMemory;
    default:
        return kProgramBlocked;
    }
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
    report(kProgressReady);

    // Each cut is written as soon as it and all before it are made, so that the writing runs
    // beside the generation and only a few cuts' paths are ever held.
    CProgramWriters writers(input, surface);
    GenerateToolPathsInOrder(
        input.Source, [&] { return MakePather(input, surface); }, true,
        [&](std::size_t cut, const CCutToolPaths& paths) {
            writers.Write(cut, paths, cancel);
            report(kProgressReady +
                   static_cast<int>((cut + 1) * (kProgressGenerated - kProgressReady) /
                                    shapes.size()));
        },
        general, cancel, input.Threads);
    if (!cancel.IsCancelled()) writers.Finish(general, cancel, report);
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
        outcome.Files = writers.Save(results);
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

namespace {

// The outcome of a job that failed as a whole: the failure, under the program's general issues.
CToolPathJobOutcome JobFailed(CResultWMessages failed)
{
    failed.SetTitle(kGeneralIssues);
    CToolPathJobOutcome outcome;
    outcome.Results.push_back(std::move(failed));
    return outcome;
}

}  // namespace

CToolPathJobOutcome ToolPathJobOutOfMemory()
{
    CResultWMessages failed;
    failed.AddError(kJobOutOfMemory);
    CToolPathJobOutcome outcome = JobFailed(std::move(failed));
    outcome.OutOfMemory = true;
    return outcome;
}

namespace {

// A job out of memory as a whole, told by its flag alone: nothing here asks for memory.
CToolPathJobOutcome OutOfMemoryUntold() noexcept
{
    CToolPathJobOutcome outcome;
    outcome.OutOfMemory = true;
    return outcome;
}

// The outcome of a job that failed with what is being handled (inside a handler only), or one
// out of memory when not even that failure can be put into words.
CToolPathJobOutcome JobFailedOrOutOfMemory() noexcept
{
    try {
        CResultWMessages failed;
        failed.AddCaughtError(kJobFailed);
        return JobFailed(std::move(failed));
    } catch (...) {
        return OutOfMemoryUntold();
    }
}

}  // namespace

CToolPathJobOutcome RunToolPathJob(const CToolPathJobInput& input, CCancelToken cancel,
                                   const CToolPathProgress& progress) noexcept
{
    // The job's own steps do not throw; running out of memory can. The user keeps the program
    // and its work, and every program file stays as it was.
    try {
        return RunJob(input, cancel, progress);
    } catch (const std::bad_alloc&) {
        return OutOfMemoryUntold();
    } catch (...) {
        return JobFailedOrOutOfMemory();
    }
}

CToolPathJob::CToolPathJob(CToolPathJobInput input, CToolPathProgress progress, CFinished finished)
    : m_finished(std::move(finished))
{
    try {
        m_worker = std::jthread([this, input = std::move(input), progress = std::move(progress)](
                                    const std::stop_token& stop) { Run(stop, input, progress); });
    } catch (const std::system_error&) {
        // No thread to be had: in a short address space its stack finds no room. The job ends
        // at once as one without the memory it needs.
        End(OutOfMemoryUntold());
    } catch (const std::bad_alloc&) {
        End(OutOfMemoryUntold());
    }
}

void CToolPathJob::Run(const std::stop_token& stop, const CToolPathJobInput& input,
                       const CToolPathProgress& progress)
{
    CCancelSource cancel;
    const CCancelOnStop cancelOnStop(stop, cancel);
    End(RunToolPathJob(input, cancel.GetToken(), progress));
}

void CToolPathJob::End(CToolPathJobOutcome outcome)
{
    m_outcome = std::move(outcome);
    if (m_finished) m_finished(m_outcome);
    m_running.store(false);
}

void CToolPathJob::Join()
{
    if (m_worker.joinable()) m_worker.join();
}

bool CToolPathJob::HasWrittenPrograms()
{
    Join();
    return !m_outcome.Files.empty();
}

const CToolPathJobOutcome& CToolPathJob::Wait()
{
    Join();
    // Put into words here, on the owner's thread, where nothing is being handled.
    if (m_outcome.OutOfMemory && m_outcome.Results.empty()) m_outcome = ToolPathJobOutOfMemory();
    return m_outcome;
}
