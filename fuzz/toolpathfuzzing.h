// What the tool-path fuzz target does with one input, shared with the test that replays the seed
// corpus in the normal test run: the bytes are read as a part document (as opening a file does)
// and, when they hold a part and cuts, the tool-path job makes their G-code program into a folder
// of the caller's, as the user's Make ToolPath does, with a cancel set after a time budget. The
// tools the cuts name come from a fixed library of flat, ball and V ends, with and without finish
// passes, every plunge kind (IDs "T", "1", "2" and "3").
//
// Nothing may crash, hang or trip an assertion, whatever the bytes; no generation may fail by an
// exception; a cancelled job writes nothing, and a job that wrote a program reports no error.
#pragma once

#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "document/documentservices.h"
#include "document/mirvexdoc.h"
#include "document/partfile.h"
#include "document/toolpathjob.h"
#include "support/testservices.h"
#include "toolpath/generationfixture.h"

#include <cassert>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <stop_token>
#include <string_view>
#include <thread>

// Puts the fuzz target's tools and material into the services' libraries.
inline void InstallToolPathFuzzLibraries(CTestServices& services)
{
    CMaterial::CMaterialDescription material;
    material.id = 1;
    material.name = "Fuzz stock";
    services.materials.Add(material);
    const auto add = [&](const char* id, const CGenerationTool& wanted) {
        CMillToolConfiguration tool = CGenerationWorld::MakeTool(wanted);
        tool.GetGeneralInfo().SetToolID(id);
        services.toolLibrary.AddTool(tool);
    };
    CGenerationTool flat;
    flat.useFinish = true;
    add("T", flat);
    CGenerationTool ball;
    ball.endType = CMillToolGeometry::END_BALL;
    ball.diameter = 0.125;
    ball.useFinish = true;
    ball.slotFinishDOC = 144;
    ball.slotFinishWOC = 40;
    ball.plungeType = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
    add("1", ball);
    CGenerationTool vee;
    vee.endType = CMillToolGeometry::END_VBIT;
    vee.diameter = 0.5;
    vee.angle = 60;
    vee.plungeType = CMillToolGeometry::PLUNGE_CHIP_CLEAR;
    add("2", vee);
    CGenerationTool ramped;
    ramped.plungeType = CMillToolGeometry::PLUNGE_RAMP;
    ramped.rampAngle = 12;
    ramped.useFinish = true;
    add("3", ramped);
}

// Cancels a source once the budget has passed, unless it is destroyed first.
class CCancelAfter
{
  public:
    CCancelAfter(CCancelSource& source, std::chrono::milliseconds budget)
        : m_thread([&source, budget](std::stop_token stop) {
              std::mutex mutex;
              std::condition_variable_any woken;
              std::unique_lock lock(mutex);
              if (!woken.wait_for(lock, stop, budget, [] { return false; }) &&
                  !stop.stop_requested())
                  source.Cancel();
          })
    {}

  private:
    std::jthread m_thread;
};

// True when the job wrote a program.
inline bool RunToolPathJobForFuzzing(std::string_view bytes, const std::filesystem::path& folder,
                                     std::chrono::milliseconds budget)
{
    // "The tool path of this cut could not be made:" and "The tool-path job failed:", the
    // texts of a failure caught inside the job.
    static constexpr unsigned kGenerationFailed = 1341;
    static constexpr unsigned kJobFailed = 1342;
    if (!PART_FILE::IsValidUtf8(bytes)) return false;
    CXmlMarkup markup;
    if (!markup.SetDocument(bytes) || !markup.HasSingleRoot()) return false;
    InstallToolPathFuzzLibraries(TestServices());
    CMirvexDoc document;
    const CScopedDocumentServices active(document);
    if (document.LoadFromXml(markup).Failed() || document.GetPart() == nullptr ||
        document.GetCutCount() == 0)
        return false;
    CToolPathOptions options;
    options.Dialect = EProgramDialect::GCode;
    options.FileName = folder / "fuzz.nc";
    options.Units = document.GetPart()->GetUnits();
    CCancelSource cancel;
    CToolPathJobOutcome outcome;
    {
        const CCancelAfter deadline(cancel, budget);
        outcome = RunToolPathJob(
            PrepareToolPathJob(document, options, GetToolPatherLibraries(TestServices())),
            cancel.GetToken());
    }
    assert((!outcome.Cancelled || outcome.Files.empty()) && "a cancelled job writes nothing");
    assert((outcome.Files.empty() || outcome.Results.AllSucceeded()) &&
           "a program is written only when nothing failed");
    for (const CResultWMessages& result : outcome.Results) {
        [[maybe_unused]] const auto failedInside = [](const std::string& text) {
            return text.find(GetResourceString(kGenerationFailed)) != std::string::npos ||
                   text.find(GetResourceString(kJobFailed)) != std::string::npos;
        };
        assert(!failedInside(result.GetTitle()) && "no generation fails by an exception");
        for ([[maybe_unused]] const std::string& error : result.GetErrors())
            assert(!failedInside(error) && "no generation fails by an exception");
    }
    return !outcome.Files.empty();
}
