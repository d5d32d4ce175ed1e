// A small world for the tool-path generation tests: a rectangular part (10 by 6 inches, 0.75
// thick, or the same in millimetres), one tool whose cutting settings a test chooses, a generator
// over snapshots of both, and measures of the runs it makes (distances to outlines, sides,
// orientation) so that tests check geometric facts instead of point lists.
#pragma once

#include "cuts/cutrepresentation.h"
#include "cuts/parts/basepart.h"
#include "cuts/parts/simplepart.h"
#include "machine/materials.h"
#include "machine/toolconfig.h"
#include "machine/toollibrary.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

struct CGenerationTool
{
    int endType = CMillToolGeometry::END_FLAT;
    double diameter = 0.25;  // inches
    // Per cent of the diameter.
    double slotDOC = 40.0;
    double slotFinishDOC = 40.0;
    double slotWOC = 50.0;
    // The finish passes' width of cut when it differs from slotWOC.
    std::optional<double> slotFinishWOC;
    double edgeDOC = 40.0;
    double edgeWOC = 20.0;
    bool useFinish = false;
    TOOL_CONSTANTS::DIRECTION_TYPE boundary = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    TOOL_CONSTANTS::DIRECTION_TYPE interior = TOOL_CONSTANTS::DIRECTION_TYPE::EITHER;
    int plungeType = CMillToolGeometry::PLUNGE_SIMPLE;
    int rampAngle = 30;
    // A V end's flank angle, degrees.
    double angle = 0.0;
    double stepover = 0.05;  // a drag tool's own stepover, inches
};

class CGenerationWorld
{
  public:
    static constexpr const char* TOOL_ID = "1";

    explicit CGenerationWorld(const CGenerationTool& tool = {},
                              ELengthUnit partUnits = ELengthUnit::Inches)
        : units(partUnits)
    {
        scale = units == ELengthUnit::Millimetres ? 25.4 : 1.0;
        part = std::make_shared<CBasePartContainer>();
        auto rectangle = std::make_unique<CRectangularPart>();
        rectangle->ApplyConfig(CRectangularPart::CConfig(6 * scale, 10 * scale, 0.75 * scale,
                                                         0.1 * scale, 2, 0, units, 11, TOOL_ID,
                                                         CDPoint2D(), false, "Generation part"));
        part->SetPart(std::move(rectangle));
        materials.Add({"Wood - Hard", 11, true, {}});
        tools.AddTool(MakeTool(tool));
        pather = MakePather();
    }

    [[nodiscard]] static CMillToolConfiguration MakeTool(const CGenerationTool& wanted)
    {
        using TOOL_CONSTANTS::STYLE_TYPE;
        CMillToolConfiguration tool;
        tool.GetGeneralInfo().SetToolID(TOOL_ID);
        tool.GetGeneralInfo().SetToolNumber("1");
        tool.GetGeneralInfo().SetDescription("Generation tool");
        CMillToolGeometry& geometry = tool.GetGeometry();
        geometry.SetEndType(wanted.endType);
        geometry.SetMainDiameter(wanted.diameter);
        geometry.SetFreeLength(3.0);
        geometry.SetCuttingLength(2.0);
        geometry.SetPlungeType(wanted.plungeType);
        geometry.SetRampAngle(wanted.rampAngle);
        if (wanted.angle > 0) geometry.SetAngle(wanted.angle);
        geometry.SetStepover(wanted.stepover);
        tool.SetAllSame(true);
        for (CMillToolConfigurationGeneric& settings : tool.GetConfigurations()) {
            for (const auto style : {STYLE_TYPE::EDGE, STYLE_TYPE::SLOT, STYLE_TYPE::SCRATCH}) {
                for (const bool regular : {true, false}) {
                    settings.SetFeedRate(30.0, style, regular);
                    settings.SetPlungeRate(10.0, style, regular);
                    if (style != STYLE_TYPE::SCRATCH) settings.SetSpindleRPM(10000, style, regular);
                }
            }
            settings.SetDOC(wanted.slotDOC, STYLE_TYPE::SLOT, true);
            settings.SetDOC(wanted.slotFinishDOC, STYLE_TYPE::SLOT, false);
            settings.SetWOC(wanted.slotWOC, STYLE_TYPE::SLOT, true);
            settings.SetWOC(wanted.slotFinishWOC.value_or(wanted.slotWOC), STYLE_TYPE::SLOT, false);
            settings.SetDOC(wanted.edgeDOC, STYLE_TYPE::EDGE, true);
            settings.SetDOC(wanted.edgeDOC, STYLE_TYPE::EDGE, false);
            settings.SetWOC(wanted.edgeWOC, STYLE_TYPE::EDGE, true);
            settings.SetWOC(wanted.edgeWOC, STYLE_TYPE::EDGE, false);
            settings.SetUseFinish(wanted.useFinish, STYLE_TYPE::SLOT);
            settings.SetUseFinish(wanted.useFinish, STYLE_TYPE::EDGE);
            settings.SetBoundaryDirection(wanted.boundary);
            settings.SetInteriorDirection(wanted.interior);
        }
        return tool;
    }

    [[nodiscard]] std::unique_ptr<CToolPather>
    MakePather(std::shared_ptr<const CAdjustmentSurface> surface = nullptr) const
    {
        CToolPatherLibraries libraries{std::make_shared<const CMillMachineConfiguration>(machine),
                                       std::make_shared<const CMillToolLibrary>(tools),
                                       std::make_shared<const CMaterial>(materials)};
        return CToolPather::Create(units, part, std::move(surface), EAxesRotation::None,
                                   std::move(libraries));
    }

    // A configuration with the world's tool, cutting from start to finish (part unit), reading
    // the world's tool library.
    [[nodiscard]] CCutToolPathConfig Config(int location, double finish, double start = 0.0) const
    {
        CCutToolPathConfig config;
        config.SetPart(part);
        config.SetLibraryToolToUse(TOOL_ID);
        config.SetOverrideDefault(true);
        config.SetFinishDepth(finish);
        config.SetStartDepth(start);
        config.SetLocationType(location);
        config.SetFilled(false);
        config.SetUseTabs(false, true);
        config.PinToolLibrary(std::make_shared<const CMillToolLibrary>(tools));
        return config;
    }

    // An unfilled polygon representation of one outline (with holes when closed).
    [[nodiscard]] static std::shared_ptr<CCutPolygonRep>
    Profile(const CCutToolPathConfig& config, const CDPoint2DArray& outline, bool closed,
            const std::vector<CDPoint2DArray>& holes = {})
    {
        auto rep = std::make_shared<CCutPolygonRep>(config, "Profile");
        CDPolygonWithHoles& polygon = rep->Polygons.emplace_back();
        polygon.SetClosedFilled(closed, false);
        polygon.GetOuter().GetPoints() = outline;
        for (const CDPoint2DArray& hole : holes)
            polygon.AddHole().GetPoints() = hole;
        polygon.GetOuter().SetClosedFilled(closed, false);
        return rep;
    }

    // A filled polygon representation of one outline, pocketed by the kind.
    [[nodiscard]] static std::shared_ptr<CCutPolygonRep>
    Pocket(CCutToolPathConfig config, EPocketType kind, const CDPoint2DArray& outline)
    {
        config.SetFilled(true);
        config.SetPocketType(kind);
        auto rep = Profile(config, outline, true);
        rep->Polygons.front().SetClosedFilled(true, true);
        return rep;
    }

    [[nodiscard]] CToolPathGroupArray
    Generate(const std::shared_ptr<const CCutRepresentationBase>& rep, CCancelToken cancel = {})
    {
        pather->ClearCutMessages();
        CToolPathGroupArray groups;
        pather->GenerateToolPathGroups(rep, groups, true, cancel);
        return groups;
    }

    [[nodiscard]] double ToolRadius() const { return 0.125 * scale; }

    // The generator as its strategies see it: entry moves, depth passes and the contour clean-up.
    [[nodiscard]] CToolPathPlan& Plan() { return *pather; }

    ELengthUnit units;
    double scale = 1.0;
    std::shared_ptr<CBasePartContainer> part;
    CMillMachineConfiguration machine;
    CMillToolLibrary tools;
    CMaterial materials;
    std::unique_ptr<CToolPather> pather;
};

// ---- measures ------------------------------------------------------------------------------

// Every point of the final and regular runs of the groups.
[[nodiscard]] inline std::vector<CToolPathPoint> AllPoints(const CToolPathGroupArray& groups)
{
    std::vector<CToolPathPoint> points;
    for (const CToolPathGroup& group : groups)
        for (const auto* runs : {&group.regularRuns, &group.finalRuns})
            for (const CToolPathSequence& sequence : *runs)
                points.insert(points.end(), sequence.points.begin(), sequence.points.end());
    return points;
}

[[nodiscard]] inline double DistanceToSegment(double px, double py, const CDPoint2D& a,
                                              const CDPoint2D& b)
{
    const double dx = b.x - a.x;
    const double dy = b.y - a.y;
    const double lengthSquared = dx * dx + dy * dy;
    double t = lengthSquared > 0 ? ((px - a.x) * dx + (py - a.y) * dy) / lengthSquared : 0.0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(px - (a.x + t * dx), py - (a.y + t * dy));
}

// The distance from (x, y) to the nearest edge of the rings (each closed).
[[nodiscard]] inline double DistanceToRings(double x, double y,
                                            const std::vector<CDPoint2DArray>& rings)
{
    double best = std::numeric_limits<double>::max();
    for (const CDPoint2DArray& ring : rings)
        for (std::size_t i = 0; i < ring.size(); ++i)
            best = std::min(best, DistanceToSegment(x, y, ring[i], ring[(i + 1) % ring.size()]));
    return best;
}

// Whether (x, y) lies inside the closed ring (even-odd).
[[nodiscard]] inline bool InsideRing(double x, double y, const CDPoint2DArray& ring)
{
    bool inside = false;
    for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++) {
        const CDPoint2D& a = ring[i];
        const CDPoint2D& b = ring[j];
        if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Twice the signed area of the run's XY points taken as a ring: positive counter-clockwise.
[[nodiscard]] inline double SignedArea(const CToolPathPointsArray& run)
{
    double sum = 0.0;
    for (std::size_t i = 0; i < run.size(); ++i) {
        const CToolPathPoint& a = run[i];
        const CToolPathPoint& b = run[(i + 1) % run.size()];
        sum += a.x * b.y - b.x * a.y;
    }
    return sum;
}

// The length of a contour's edges (and of the edge back to its start when closed).
[[nodiscard]] inline double ContourLength(const CDPoint2DArray& contour, bool closed)
{
    double length = 0.0;
    const std::size_t segments = closed ? contour.size() : contour.size() - 1;
    for (std::size_t i = 0; i < segments; ++i)
        length += contour[i].GetDistance(contour[(i + 1) % contour.size()]);
    return length;
}

[[nodiscard]] inline CDPoint2DArray Rectangle(double x0, double y0, double x1, double y1)
{
    return CDPoint2DArray{{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}
