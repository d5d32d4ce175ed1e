// A small world for the program writer's tests: a rectangular part, tools with chosen numbers,
// rates and speeds, a machine, and a helper that writes a whole program (header, groups, footer,
// summary) as the job does.
#pragma once

#include "cuts/parts/basepart.h"
#include "cuts/parts/simplepart.h"
#include "machine/materials.h"
#include "machine/toolconfig.h"
#include "machine/toollibrary.h"
#include "support/testservices.h"
#include "toolpath/toolpather.h"

#include <memory>
#include <sstream>
#include <string>
#include <vector>

struct CToolEntry
{
    std::string id;
    std::string number;
    std::string description;
    double feed = 30.0;  // inches per minute (millimetres with a metric tool)
    double plunge = 10.0;
    int rpm = 10000;
    int endType = CMillToolGeometry::END_FLAT;
    int dragPasses = 1;
    double diameter = 0.25;
};

class CWriterWorld
{
  public:
    explicit CWriterWorld(ELengthUnit partUnits = ELengthUnit::Inches, int originType = 2,
                          int zOrigin = 0, std::string partName = "Test part")
    {
        part = std::make_shared<CBasePartContainer>();
        auto rectangle = std::make_unique<CRectangularPart>();
        rectangle->ApplyConfig(CRectangularPart::CConfig(6, 10, 0.75, 0.1, originType, zOrigin,
                                                         partUnits, 11, "1", CDPoint2D(), false,
                                                         std::move(partName)));
        part->SetPart(std::move(rectangle));
        materials.Add({"Wood - Hard", 11, true, {}});
        AddTool({"1", "1", "Quarter inch flat"});
    }

    void AddTool(const CToolEntry& entry)
    {
        CMillToolConfiguration tool;
        tool.GetGeneralInfo().SetToolID(entry.id);
        tool.GetGeneralInfo().SetToolNumber(entry.number);
        tool.GetGeneralInfo().SetDescription(entry.description);
        tool.GetGeometry().SetEndType(entry.endType);
        tool.GetGeometry().SetMainDiameter(entry.diameter);
        tool.SetAllSame(true);
        for (CMillToolConfigurationGeneric& settings : tool.GetConfigurations()) {
            for (const auto style :
                 {TOOL_CONSTANTS::STYLE_TYPE::EDGE, TOOL_CONSTANTS::STYLE_TYPE::SLOT,
                  TOOL_CONSTANTS::STYLE_TYPE::SCRATCH}) {
                for (const bool regular : {true, false}) {
                    settings.SetFeedRate(entry.feed, style, regular);
                    settings.SetPlungeRate(entry.plunge, style, regular);
                    if (style != TOOL_CONSTANTS::STYLE_TYPE::SCRATCH)
                        settings.SetSpindleRPM(entry.rpm, style, regular);
                }
            }
            settings.SetDragPasses(entry.dragPasses);
        }
        tools.AddTool(tool);
    }

    // A generator over snapshots of this world.
    [[nodiscard]] std::unique_ptr<CToolPather>
    MakePather(ELengthUnit outputUnits = ELengthUnit::Inches,
               EAxesRotation rotation = EAxesRotation::None,
               std::shared_ptr<const CAdjustmentSurface> surface = nullptr) const
    {
        CToolPatherLibraries libraries{std::make_shared<const CMillMachineConfiguration>(machine),
                                       std::make_shared<const CMillToolLibrary>(tools),
                                       std::make_shared<const CMaterial>(materials)};
        return CToolPather::Create(outputUnits, part, std::move(surface), rotation,
                                   std::move(libraries));
    }

    // A sequence of the points machined with the tool (empty: the part's default tool).
    [[nodiscard]] CToolPathSequence Sequence(const std::string& toolID,
                                             std::vector<CToolPathPoint> points) const
    {
        CToolPathSequence sequence;
        sequence.points.assign(points.begin(), points.end());
        auto config = std::make_shared<CCutToolPathConfig>();
        config->SetPart(part);
        config->SetLibraryToolToUse(toolID);
        sequence.config = std::move(config);
        return sequence;
    }

    std::shared_ptr<CBasePartContainer> part;
    CMillMachineConfiguration machine;
    CMillToolLibrary tools;
    CMaterial materials;
};

// One group with these regular runs.
[[nodiscard]] inline CToolPathGroup RegularGroup(std::vector<CToolPathSequence> sequences)
{
    CToolPathGroup group;
    group.regularRuns = std::move(sequences);
    return group;
}

// The program as the job assembles it: header, every group, footer, then the summary in its
// place. The program alone (without summary) goes to body when asked.
[[nodiscard]] inline std::string WriteProgram(CToolPather& pather, EProgramDialect dialect,
                                              const std::vector<CToolPathGroup>& groups,
                                              std::string* body = nullptr)
{
    std::ostringstream program;
    pather.SetDialect(dialect);
    pather.WriteHeader(program);
    for (const CToolPathGroup& group : groups) {
        pather.ClearCutMessages();
        pather.WriteSequence(program, group);
    }
    pather.WriteFooter(program);
    std::string summary;
    pather.GetSummary(summary);
    if (body != nullptr) *body = program.str();
    std::string whole = program.str();
    CToolPather::AssembleProgram(whole, summary, dialect);
    return whole;
}

// The lines of a text with CR LF line ends; an error line "<no CR>" for a bare LF.
[[nodiscard]] inline std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (start < text.size()) {
        const auto end = text.find('\n', start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start) + "<no line end>");
            break;
        }
        if (end == start || text[end - 1] != '\r')
            lines.push_back("<no CR>");
        else
            lines.push_back(text.substr(start, end - 1 - start));
        start = end + 1;
    }
    return lines;
}
