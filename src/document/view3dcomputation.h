// What the 3D view computes away from the user-interface thread: from a snapshot of the document
// and the tool-path groups of its cuts, the machined stock's mesh and the lines that show the
// tool paths and the rapid moves between them.
//
// Contract:
// - Input is a value: the snapshot and the groups are the worker's own copies, and everything
//   else the computation needs of the application (the machine's safe height) is copied into the
//   input on the user-interface thread.
// - Drawing units as in simulation/view3dcamera.h: part lengths times 2 / max(width, height), x
//   and y from the part's centre, z the depth below the stock top (positive downwards).
// - Cut numbers: the groups of entry i of the input's tool paths belong to cut number i + 1,
//   which marks the stock cells the cut lowers (the mesh's triangle attributes) and tags the line
//   strips made for it.
// - Colours are 0xAARRGGBB words, always opaque.
// - Cancel: every loop checks the caller's flag; a cancelled computation's results are thrown
//   away by the caller.
#pragma once

#include "cuts/parts/partstock.h"
#include "document/documentsnapshot.h"
#include "geometry/point2d.h"
#include "simulation/3dmesher.h"
#include "simulation/stockmesh.h"
#include "toolpath/toolpathgroup.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One vertex of a tool-path or rapid-move line.
struct C3DViewLineVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    std::uint32_t colour = 0;

    [[nodiscard]] bool operator==(const C3DViewLineVertex&) const = default;
};

// Line strips, each tagged with the cut number it was made for (0 for rapid moves).
struct C3DViewLineStrips
{
    std::vector<std::vector<C3DViewLineVertex>> strips;
    std::vector<int> cutNumbers;
};

// The mesh of the stock with the number of its subsets: subset 0 is the untouched stock and
// subset k the surface cut number k left.
struct C3DViewMesh
{
    CStockMesh mesh;
    std::uint32_t subsetCount = 0;
};

// The input of one computation.
struct C3DViewInput
{
    static constexpr std::uint32_t TOOL_PATH_COLOUR = 0xFF00FF00;
    static constexpr std::uint32_t RAPID_COLOUR = 0xFFFF0000;

    std::shared_ptr<const CDocumentSnapshot> snapshot;
    // The stock of the snapshot's part (CBasePart::GetStock); unused without a part.
    CPartStock stock;
    // Entry i holds the groups of cut number i + 1.
    std::vector<CToolPathGroupArray> cutToolPaths;
    // The stock grid's quality (C3DMesher): 1 for Low, 2 for High.
    int quality = 2;
    // The machine's safe height in the part's unit: where rapid moves travel.
    double safeHeight = 0.0;
    std::uint32_t toolPathColour = TOOL_PATH_COLOUR;
    std::uint32_t rapidColour = RAPID_COLOUR;
};

// The drawing scale of a part: 2 / max(width, height).
[[nodiscard]] double Get3DViewScale(const CPartStock& stock);

// Appends one strip for the run at the drawing scale: each point at (x, y, z - 0.01) times the
// scale, lifted just above the surface it cuts (a drag tool's run at -0.01 whatever its depth); a
// CIRCLE_CW or CIRCLE_CCW point followed by its CENTRE becomes a full circle of 360 one-degree
// segments from the point around the centre, and the centre itself is skipped.
void Append3DViewRunStrip(C3DViewLineStrips& lines, const CToolPathPointsArray& run, bool dragTool,
                          double scale, int cutNumber, std::uint32_t colour,
                          const std::atomic<bool>* cancel = nullptr);

// The rapid moves that join n tool-path strips, as n + 1 strips in the colour: from home to above
// the first start and down to it; from each strip's end up to the rapid height, across to above
// the next start and down; from the last end up and home. home is in drawing units;
// rapidHeight is the drawing-unit depth of the rapid moves (negative, above the stock). No
// strips give none.
[[nodiscard]] C3DViewLineStrips Build3DViewRapidMoves(const C3DViewLineStrips& toolPaths,
                                                      const CDPoint2D& home, float rapidHeight,
                                                      std::uint32_t colour);

// The rapid moves' home in drawing units: the part's origin corner (or centre) by its XY origin
// code, moved by the origin offset when the part uses it.
[[nodiscard]] CDPoint2D Get3DViewHome(const CBasePart& part);

// One computation: the stock is cut by the tool paths on construction-time input, then meshed
// as often as asked (coarse first, fine after). Progress runs 0..100 over both phases: the
// cutting fills the first half when there are tool paths, the meshing the rest.
class C3DViewComputation
{
  public:
    using CProgress = std::function<void(int)>;

    explicit C3DViewComputation(C3DViewInput input, CProgress progress = {},
                                const std::atomic<bool>* cancel = nullptr);

    // Lays out the stock, cuts every cut's groups into it and builds the tool-path and rapid
    // lines. False without a part (nothing to show).
    bool CutStock();
    // The lines made by CutStock.
    [[nodiscard]] const C3DViewLineStrips& GetToolPathLines() const { return m_toolPaths; }
    [[nodiscard]] const C3DViewLineStrips& GetRapidLines() const { return m_rapids; }
    // Takes the lines out (the computation keeps empty ones).
    [[nodiscard]] C3DViewLineStrips TakeToolPathLines() { return std::move(m_toolPaths); }
    [[nodiscard]] C3DViewLineStrips TakeRapidLines() { return std::move(m_rapids); }

    // The mesh of the cut stock at the mesher's sampling 0 (coarse) to 2 (every cell); reports
    // progress only when report is set. Requires a successful CutStock.
    [[nodiscard]] C3DViewMesh BuildMesh(int sampling, bool report) const;

  private:
    void Report(int value) const;

    C3DViewInput m_input;
    CProgress m_progress;
    const std::atomic<bool>* m_cancel = nullptr;
    std::optional<C3DMesher> m_mesher;
    C3DViewLineStrips m_toolPaths;
    C3DViewLineStrips m_rapids;
    int m_phaseCount = 1;
};
