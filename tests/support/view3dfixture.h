// A pocketed part for the 3D view's tests and benchmarks: a rectangular part with a zig-zag
// pocket (cut 1) and a deeper profile around a smaller square inside it (cut 2), both machined
// with a 1/4" flat end mill from the test services' tool library, handed to the 3D computation
// as hand-made tool-path groups with snapshot services over the test services' libraries, so the
// computation thread never reads the live services.
#pragma once

#include "cuts/parts/simplepart.h"
#include "document/mirvexdoc.h"
#include "document/toolpathroute.h"
#include "document/view3dcomputation.h"
#include "support/testservices.h"
#include "support/toolpathconfigsupport.h"
#include "support/zigzagruns.h"

#include <memory>

// The library tool the fixture's runs use.
inline constexpr const char* kView3DFixtureTool = "Flat";

// Adds the fixture's tool to the services' library; call once per test services.
inline void AddView3DFixtureTool(CTestServices& services)
{
    services.toolLibrary.AddTool(
        MakeTestTool(kView3DFixtureTool, CMillToolGeometry::END_FLAT, 0.25));
}

// A width × height × 1 in rectangular part, origin at the bottom left corner.
inline std::shared_ptr<CBasePartContainer> MakeView3DFixturePart(double width, double height)
{
    auto part = std::make_unique<CRectangularPart>();
    part->ApplyConfig(CRectangularPart::CConfig(height, width, 1.0, 0.1, 2, 0, ELengthUnit::Inches,
                                                0, kView3DFixtureTool, CDPoint2D(), false,
                                                "Pocketed"));
    return std::make_shared<CBasePartContainer>(std::move(part));
}

// The input for the fixture part of width × height: the pocket covers the middle half of the
// part at 0.25 in deep, the profile goes round a square of a fifth of the shorter side at 0.5 in.
inline C3DViewInput MakeView3DFixtureInput(double width, double height, int quality)
{
    auto snapshot = std::make_shared<CDocumentSnapshot>();
    snapshot->Part = MakeView3DFixturePart(width, height);
    const CBasePart& part = *snapshot->Part->GetPart();

    const auto sequence = [&](CToolPathPointsArray points) {
        CToolPathSequence run;
        run.points = std::move(points);
        auto config = std::make_shared<CCutToolPathConfig>();
        config->SetPart(snapshot->Part);
        config->SetLibraryToolToUse(kView3DFixtureTool);
        run.config = std::move(config);
        return run;
    };
    CToolPathGroup pocket;
    const std::vector<CToolPathPoint> zigzag =
        ZigZagRun(-width / 4, -height / 4, width / 4, height / 4, 0.2, 0.25);
    pocket.regularRuns.push_back(sequence(CToolPathPointsArray(zigzag.begin(), zigzag.end())));

    const double side = std::min(width, height) / 10;
    CToolPathGroup profile;
    profile.regularRuns.push_back(sequence({{-side, -side, 0.5, CToolPathPoint::FEED},
                                            {side, -side, 0.5, CToolPathPoint::FEED},
                                            {side, side, 0.5, CToolPathPoint::FEED},
                                            {-side, side, 0.5, CToolPathPoint::FEED},
                                            {-side, -side, 0.5, CToolPathPoint::FEED}}));

    C3DViewInput input(snapshot,
                       CToolPathSource(snapshot, GetToolPatherLibraries(GetLibraryServices())));
    input.stock = part.GetStock(EToleranceKind::Coarse);
    input.cutToolPaths = {{pocket}, {profile}};
    input.quality = quality;
    input.safeHeight = 0.5;
    return input;
}

// The 3D view's input for a document's cuts as the view prepares it: a snapshot, its cuts' shapes
// at the coarse tolerance (preparing called before each cut's, as the view's preparation is) and
// the part's stock, computed at the lowest quality on one core.
inline C3DViewInput MakeDocumentView3DInput(const CMirvexDoc& document,
                                            const CLibraryServices& services,
                                            const CShapesPreparing& preparing = {})
{
    const std::shared_ptr<const CDocumentSnapshot> snapshot = document.TakeSnapshot(false);
    C3DViewInput input(snapshot, TakeToolPathSource(snapshot, EToleranceKind::Coarse,
                                                    GetToolPatherLibraries(services), preparing));
    input.stock = document.GetPart()->GetStock(EToleranceKind::Coarse);
    input.quality = 1;
    input.coreCount = 1;
    return input;
}
