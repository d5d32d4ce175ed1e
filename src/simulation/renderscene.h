// The photo-realistic picture's scene: the picture size, the camera copied from the 3D view, and
// the machined stock as triangles. Two writers turn it into text for a renderer: the RenderMan
// scene (RIB), whose text is fixed line by line, and the same scene for POV-Ray, which renders
// the preview.
//
// Contract:
// - Coordinates are the 3D view's drawing units (view3dcamera.h): x right, y up, z the depth
//   below the stock top. Both renderers share the frame: left-handed, the camera at the origin
//   looking along +z with +y up, the scene moved in front of it by the camera transform (pitch
//   about x, then yaw about y, then the pan and a depth of 10, then the zoom).
// - Triangles are consecutive vertex triples; the writers reverse each triangle's winding.
// - Numbers are written with six decimals (RIB) or in their shortest exact form (POV-Ray),
//   whatever the locale.
// - Plain values; the writers keep no state and run on any thread.
#pragma once

#include "simulation/stockmesh.h"
#include "simulation/view3dcamera.h"

#include <string>
#include <vector>

// One vertex of a scene triangle.
struct C3DVertexData
{
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
};

struct CRenderScene
{
    static constexpr int DEFAULT_WIDTH = 800;
    static constexpr int DEFAULT_HEIGHT = 600;
    // The picture sizes the options accept.
    static constexpr int MIN_SIZE = 100;
    static constexpr int MAX_SIZE = 3000;

    int width = DEFAULT_WIDTH;
    int height = DEFAULT_HEIGHT;
    // The options dialog keeps these; neither writer uses them.
    bool fillCuts = false;
    int fillColour = 0;
    // The untouched stock, and one solid per cut (the surfaces that cut left).
    std::vector<C3DVertexData> stockTriangles;
    std::vector<std::vector<C3DVertexData>> cutSolids;
    // The 3D view's camera; the fit scale is not written (the renderers fit the part's -1..1
    // extent themselves).
    C3DViewTransform camera;
};

// Fills the scene's triangles from the 3D view's stock mesh: the untouched stock (subset 0) as
// the stock triangles, the surface of cut k as cut solid k - 1 (cuts that left no surface give
// empty solids).
void FillRenderSceneFromMesh(CRenderScene& scene, const CStockMesh& mesh);

// The RIB text of the scene, every line ending in a line feed.
[[nodiscard]] std::string WriteRibScene(const CRenderScene& scene);

// The POV-Ray scene (version 3.7) of the same camera, lights and materials. RenderMan's
// "brushedSteel.tx" texture does not exist, so the stock is plain painted plastic; the cut solids
// are red metal as in the RIB text.
[[nodiscard]] std::string WritePovRayScene(const CRenderScene& scene);
