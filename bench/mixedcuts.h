// The mixed cuts the tool-path job and the 3D view are measured on: a grid of outside profiles
// with holding tabs, closed line cuts on the line, inside profiles of rounded rectangles, circles,
// pocketed ellipses and drill holes, cut with two library tools ("1", a 1/4" and "2", a 1/8" flat
// end mill), in the order of their index.
#pragma once

#include "cuts/circlecut.h"
#include "cuts/drillcut.h"
#include "cuts/ellipsecut.h"
#include "cuts/linecut.h"
#include "cuts/parts/simplepart.h"
#include "cuts/rectanglecut.h"
#include "cuts/roundedrectanglecut.h"
#include "document/mirvexdoc.h"
#include "document/toolpathroute.h"
#include "document/view3dcomputation.h"
#include "geometry/line2d.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"
#include "toolpath/generationfixture.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

namespace mixedcuts {

inline void Configure(CBaseCut& cut, int index, const char* tool, int location, double depth)
{
    ConfigureTestCut(cut, "Cut " + std::to_string(index), tool, location, depth);
}

inline CMillToolConfiguration Tool(const char* id, double diameter)
{
    CGenerationTool wanted;
    wanted.diameter = diameter;
    CMillToolConfiguration tool = CGenerationWorld::MakeTool(wanted);
    tool.GetGeneralInfo().SetToolID(id);
    tool.GetGeneralInfo().SetToolNumber(id);
    return tool;
}

}  // namespace mixedcuts

// Adds the two tools the cuts use to the test services' library.
inline void AddMixedCutTools()
{
    TestServices().toolLibrary.AddTool(mixedcuts::Tool("1", 0.25));
    TestServices().toolLibrary.AddTool(mixedcuts::Tool("2", 0.125));
}

// Cut index (its kind is index % 6) centred on centre; size 1 fits a 2.3 in pitch, and smaller
// sizes shrink the outlines (not the tabs, tools or depths) for a denser grid.
inline std::unique_ptr<CBaseCut> MakeMixedCut(int index, const CDPoint2D& centre, double size)
{
    using mixedcuts::Configure;
    switch (index % 6) {
    case 0: {
        auto cut = std::make_unique<CRectangleCut>();
        cut->SetCenter(centre);
        cut->SetWidth(1.6 * size);
        cut->SetHeight(1.2 * size);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_OUTSIDE, 0.75);
        CCutToolPathConfig& config = cut->GetToolPathConfig();
        config.SetUseTabs(true, true);
        config.GetTabHolders().SetHeight(0.2);
        config.GetTabHolders().SetLength(0.3 * size);
        for (const double position : {10.0, 60.0})
            config.GetTabHolders().AddPosition(0, 0, position);
        return cut;
    }
    case 1: {
        auto cut = std::make_unique<CLineCut>();
        const CDPoint2D corners[] = {centre + CDPoint2D(-0.8, -0.6) * size,
                                     centre + CDPoint2D(0.8, -0.6) * size,
                                     centre + CDPoint2D(0.0, 0.7) * size};
        for (int i = 0; i < 3; ++i)
            static_cast<void>(
                cut->AddSegment(CDLine2D(corners[i], corners[(i + 1) % 3]), false, false));
        cut->SetClosed(true);
        Configure(*cut, index, "2", CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
        return cut;
    }
    case 2: {
        auto cut = std::make_unique<CRoundedRectangleCut>();
        cut->SetCenter(centre);
        cut->SetWidth(1.5 * size);
        cut->SetHeight(1.0 * size);
        cut->SetRounding(0.3 * size);
        Configure(*cut, index, "2", CCutToolPathConfig::LOCATION_INSIDE, 0.3);
        return cut;
    }
    case 3: {
        auto cut = std::make_unique<CCircleCut>();
        cut->SetCenter(centre);
        cut->SetRadius(0.7 * size);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_ON_LINE, 0.4);
        return cut;
    }
    case 4: {
        auto cut = std::make_unique<CEllipseCut>();
        cut->SetCenter(centre);
        cut->SetWidth(1.6 * size);
        cut->SetHeight(1.0 * size);
        cut->GetToolPathConfig().SetFilled(true);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_ON_LINE, 0.2);
        return cut;
    }
    default: {
        auto cut = std::make_unique<CDrillCut>();
        cut->SetReferencePoint(centre, false);
        Configure(*cut, index, "1", CCutToolPathConfig::LOCATION_ON_LINE, 0.5);
        return cut;
    }
    }
}

// A width × height × 0.75 in part of the material holding count mixed cuts of the size in a grid
// of columns spread over the whole part.
inline void FillWithMixedCuts(CMirvexDoc& document, double width, double height, int count,
                              int columns, double size, int material = 0)
{
    auto part = std::make_unique<CRectangularPart>();
    CRectangularPart::CConfig config;
    config.Width = width;
    config.Height = height;
    config.Thickness = 0.75;
    config.DefaultToolID = "1";
    config.Material = material;
    static_cast<void>(part->ApplyConfig(config));
    document.SetPart(std::move(part));
    const int rows = (count + columns - 1) / columns;
    const double pitchX = width / columns;
    const double pitchY = height / rows;
    for (int i = 0; i < count; ++i) {
        const CDPoint2D centre(-width / 2 + (i % columns + 0.5) * pitchX,
                               -height / 2 + (i / columns + 0.5) * pitchY);
        document.AddCut(CSharedPointerWContainer(MakeMixedCut(i, centre, size)), -1);
    }
}

// The 3D view's input for the document at High quality, its shapes generated by the computation
// on the route the job takes, planned for the cores.
inline C3DViewInput MakeMixedCutsView3DInput(const CMirvexDoc& document, unsigned cores)
{
    const std::shared_ptr<const CDocumentSnapshot> snapshot = document.TakeSnapshot();
    C3DViewInput input(
        snapshot,
        TakeToolPathSource(snapshot, EToleranceKind::Coarse,
                           {std::make_shared<const CMillMachineConfiguration>(),
                            TestServices().GetToolLibrarySnapshot(),
                            std::make_shared<const CMaterial>(TestServices().materials)}));
    input.stock = document.GetPart()->GetStock(EToleranceKind::Coarse);
    input.quality = 2;
    input.coreCount = cores;
    return input;
}

// Takes the 3D view's computation of the input to its first (coarse) mesh once per iteration.
inline void MeasureFirstMesh(benchmark::State& state, const C3DViewInput& input)
{
    for (auto _ : state) {
        C3DViewComputation computation(input);
        computation.CutStock();
        const C3DViewMesh coarse = computation.BuildMesh(0, false);
        benchmark::DoNotOptimize(coarse.mesh.indices.data());
        state.counters["Triangles"] = coarse.mesh.GetTriangleCount();
    }
}
