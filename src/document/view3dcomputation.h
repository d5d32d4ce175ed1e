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
// - Cut numbers: the tool paths of cut number i + 1 come from entry i of the input's tool paths
//   or representations; the number marks the stock cells the cut lowers (the mesh's triangle
//   attributes) and tags the line strips made for it.
// - Colours are 0xAARRGGBB words, always opaque.
// - Cancel: every loop checks the caller's flag; a cancelled computation's results are thrown
//   away by the caller.
#pragma once

#include "core/canceltoken.h"
#include "cuts/cutrepresentation.h"
#include "cuts/parts/partstock.h"
#include "document/documentsnapshot.h"
#include "document/toolpathroute.h"
#include "geometry/point2d.h"
#include "simulation/3dmesher.h"
#include "simulation/stockmesh.h"
#include "toolpath/toolpather.h"
#include "toolpath/toolpathgroup.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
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

// One vertex of a direction symbol: position, normal (for the lighting) and colour.
struct C3DViewSymbolVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    std::uint32_t colour = 0;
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

// The most line vertices the 3D view keeps for the tool paths of a whole part and the rapid moves
// between them (16 bytes each, held by the view and once more by the graphics driver; a full
// circle takes 361). The lines of a cut that would pass it are left out, whole, and the
// computation names the first cut left out (GetNotice); the stock shows every cut all the same,
// as its grid does not grow with the paths.
inline constexpr std::size_t kMax3DViewLineVertices = 10'000'000;
// The rapid moves' vertices that each tool-path strip brings (Build3DViewRapidMoves: from the end
// of the strip before up, across and down to its start), and those the rapid moves hold beyond
// them all (the first strip comes from home, the last goes back there).
inline constexpr std::size_t k3DViewRapidVerticesPerStrip = 4;
inline constexpr std::size_t k3DViewRapidVerticesBeyondStrips = 2;

// What a computation tells the user of its picture. The window words it, numbers in the user's
// locale. Nothing to tell: no cuts in either part.
struct C3DViewNotice
{
    // The cuts named in one part of the notice: how many, and the name of the first of them by
    // cut number.
    struct CCuts
    {
        std::size_t cuts = 0;
        std::string firstCutName;

        [[nodiscard]] bool operator==(const CCuts&) const = default;
    };

    // The cuts whose tool-path lines were left out for passing the bound, and the bound.
    CCuts linesLeftOut;
    std::size_t vertexLimit = 0;
    // The cuts not shown at all for being too large to prepare or make in the memory there is.
    CCuts tooLargeForMemory;
    // The cuts whose shapes give no tool path for a reason of their own (a combination that is
    // not combined, a shape too small to be one, also as a member a combination leaves out), and
    // the first one's reason as its shape tells it (CCutRepresentationBase::EmptyWarning, or the
    // member's warning among the combination's LeftOutMembers).
    CCuts withoutToolPath;
    std::string firstReason;

    [[nodiscard]] bool IsEmpty() const
    {
        return linesLeftOut.cuts == 0 && tooLargeForMemory.cuts == 0 && withoutToolPath.cuts == 0;
    }
    [[nodiscard]] bool operator==(const C3DViewNotice&) const = default;
};

// The line vertices one computation may still keep, tool paths and rapid moves, shared by its
// threads.
class C3DViewLineBudget
{
  public:
    // A budget of at most `vertices` in all, the rapid moves' own beyond their strips set aside.
    explicit C3DViewLineBudget(std::size_t vertices)
        : m_left(vertices - std::min(vertices, k3DViewRapidVerticesBeyondStrips))
    {}
    C3DViewLineBudget(const C3DViewLineBudget&) = delete;
    C3DViewLineBudget& operator=(const C3DViewLineBudget&) = delete;

    // Takes room for `vertices`; false, taking nothing, when less than that is left.
    bool Take(std::size_t vertices);
    // Gives back room taken for lines that were dropped after all.
    void GiveBack(std::size_t vertices) { m_left.fetch_add(vertices); }

  private:
    std::atomic<std::size_t> m_left;
};

// The input of one computation.
struct C3DViewInput
{
    static constexpr std::uint32_t TOOL_PATH_COLOUR = 0xFF00FF00;
    static constexpr std::uint32_t RAPID_COLOUR = 0xFFFF0000;

    // The input of the source's snapshot; every other value at its default.
    C3DViewInput(std::shared_ptr<const CDocumentSnapshot> documentCopy,
                 CToolPathSource toolPathSource)
        : snapshot(std::move(documentCopy)),
          source(std::move(toolPathSource))
    {}

    std::shared_ptr<const CDocumentSnapshot> snapshot;
    // The stock of the snapshot's part (CBasePart::GetStock); unused without a part.
    CPartStock stock;
    // The cuts' tool paths, one entry per cut number: either made already (entry i holds the
    // groups of cut number i + 1), or generated by the computation from the source's shapes
    // (shape i gives cut number i + 1) on the route the tool-path job takes
    // (toolpathroute.h), so the preview shows what the machine will run. The source is taken on
    // the user-interface thread, as making the shapes reads the application services.
    std::vector<CToolPathGroupArray> cutToolPaths;
    CToolPathSource source;
    // The stock grid's quality (C3DMesher): 1 for Low, 2 for High.
    int quality = 2;
    // The machine's safe height in the part's unit: where rapid moves travel.
    double safeHeight = 0.0;
    std::uint32_t toolPathColour = TOOL_PATH_COLOUR;
    std::uint32_t rapidColour = RAPID_COLOUR;
    // The direction symbols' spacing (1 / frequency drawing units) and size (view3dsymbols.h).
    int symbolFrequency = 5;
    int symbolSize = 3;
    // Texture coordinates per drawing unit of the mesh (the texture's pixels over the client's
    // pixels along the side that fits the part), worked out on the user-interface thread.
    float textureScale = 1.0f;
    // The processor cores to plan the threads for; 0 asks the machine.
    unsigned coreCount = 0;
    // The most line vertices kept for the whole part (a test lowers it to see what is left out).
    std::size_t lineVertexLimit = kMax3DViewLineVertices;
};

// The number of tool-path helper threads for count shapes on cores cores: with more than two
// cores and more than one shape, one per core but two (the user-interface thread keeps one), and
// never more than shapes beyond the first; none otherwise.
[[nodiscard]] std::size_t Get3DViewToolPathHelpers(unsigned cores, std::size_t count);

// Whether the fine mesh of High quality is built on a thread of its own beside the coarse one:
// with more than two cores.
[[nodiscard]] bool Is3DViewRefinedInParallel(unsigned cores);

// The processor cores the input plans for.
[[nodiscard]] unsigned Get3DViewCoreCount(const C3DViewInput& input);

// Joins the line strips that several threads made, each in cut-number order of its own, into
// one set in cut-number order: for each cut number from 1 up, every strip of that number from
// the first source that holds any, in their order.
[[nodiscard]] C3DViewLineStrips Merge3DViewLinesByCutNumber(std::vector<C3DViewLineStrips> sources);

// The drawing scale of a part: 2 / max(width, height).
[[nodiscard]] double Get3DViewScale(const CPartStock& stock);

// Appends one strip for the run at the drawing scale: each point at (x, y, z - 0.01) times the
// scale, lifted just above the surface it cuts (a drag tool's run at -0.01 whatever its depth); a
// CIRCLE_CW or CIRCLE_CCW point followed by its CENTRE becomes a full circle of 360 one-degree
// segments from the point around the centre, and the centre itself is skipped. With a budget,
// the strip's vertices and those of the rapid moves it brings are taken from it first; false,
// appending nothing, when it has no room.
bool Append3DViewRunStrip(C3DViewLineStrips& lines, const CToolPathPointsArray& run, bool dragTool,
                          double scale, int cutNumber, std::uint32_t colour,
                          CCancelToken cancel = {}, C3DViewLineBudget* budget = nullptr);

// The vertices of the run's strip (Append3DViewRunStrip).
[[nodiscard]] std::size_t Get3DViewStripVertexCount(const CToolPathPointsArray& run);

// The rapid moves that join n tool-path strips, as n + 1 strips in the colour: from home to above
// the first start and down to it; from each strip's end up to the rapid height, across to above
// the next start and down; from the last end up and home. home is in drawing units;
// rapidHeight is the drawing-unit depth of the rapid moves (negative, above the stock). No
// strips give none.
[[nodiscard]] C3DViewLineStrips Build3DViewRapidMoves(const C3DViewLineStrips& toolPaths,
                                                      const CDPoint2D& home, float rapidHeight,
                                                      std::uint32_t colour);

// The rapid moves' home in drawing units at the drawing scale: where the program starts and ends,
// its X0 Y0 (the part's XY origin, CBasePart::GetXYOrigin).
[[nodiscard]] CDPoint2D Get3DViewHome(const CBasePart& part, double scale);

// One computation: the stock is cut by the tool paths on construction-time input, then meshed
// as often as asked (coarse first, fine after). Progress runs 0..100 over both phases: the
// cutting fills the first half when there are tool paths, the meshing the rest.
class C3DViewComputation
{
  public:
    using CProgress = std::function<void(int)>;

    explicit C3DViewComputation(C3DViewInput input, CProgress progress = {},
                                CCancelToken cancel = {});

    // Lays out the stock, generates the tool paths of the representations, cuts every cut's
    // groups into it and builds the tool-path and rapid lines. False without a part (nothing to
    // show).
    bool CutStock();
    // The lines made by CutStock.
    [[nodiscard]] const C3DViewLineStrips& GetToolPathLines() const { return m_toolPaths; }
    // What the user should know of the lines made by CutStock: which cuts' lines were left out
    // for passing the input's lineVertexLimit, and which cuts are not shown at all for being too
    // large to prepare or make in the memory there is (empty when every cut is drawn).
    [[nodiscard]] const C3DViewNotice& GetNotice() const { return m_notice; }
    [[nodiscard]] const C3DViewLineStrips& GetRapidLines() const { return m_rapids; }
    // Takes the lines out (the computation keeps empty ones).
    [[nodiscard]] C3DViewLineStrips TakeToolPathLines() { return std::move(m_toolPaths); }
    [[nodiscard]] C3DViewLineStrips TakeRapidLines() { return std::move(m_rapids); }
    // The direction symbols of the tool-path lines and of the rapid moves (view3dsymbols.h),
    // made by CutStock at the input's frequency and size.
    [[nodiscard]] const std::vector<C3DViewSymbolVertex>& GetToolPathSymbols() const
    {
        return m_toolPathSymbols;
    }
    [[nodiscard]] const std::vector<C3DViewSymbolVertex>& GetRapidSymbols() const
    {
        return m_rapidSymbols;
    }
    [[nodiscard]] std::vector<C3DViewSymbolVertex> TakeToolPathSymbols()
    {
        return std::move(m_toolPathSymbols);
    }
    [[nodiscard]] std::vector<C3DViewSymbolVertex> TakeRapidSymbols()
    {
        return std::move(m_rapidSymbols);
    }

    // The mesh of the cut stock at the mesher's sampling 0 (coarse) to 2 (every cell); reports
    // progress only when report is set. Requires a successful CutStock.
    [[nodiscard]] C3DViewMesh BuildMesh(int sampling, bool report) const;

  private:
    void Report(int value) const;
    // Progress within the current phase, 0..100, as the whole computation's progress.
    void ReportPhase(int value) const;
    // The cuts left out of the lines, or out of the view: the first by cut number, and how many.
    struct CLinesLeftOut
    {
        int firstCutNumber = 0;
        std::size_t cuts = 0;

        void Add(int cutNumber);
        void Add(const CLinesLeftOut& other);
    };

    // The cuts whose tool paths the input holds, one after the other into slot 0.
    void CutGivenToolPaths(double scale);
    // The input's shapes: generated and cut by the calling thread and the helpers, each cutting
    // into a slot of its own, the lines merged by cut number afterwards.
    void GenerateAndCutShapes(const CBasePart& part, double scale);
    // Cuts the groups of one cut into the slot and appends their lines, unless the budget has no
    // room for all of them: then none of the cut's lines is kept and the cut is noted as left out.
    void CutOneCut(const CToolPathGroupArray& groups, int cutNumber, int slot, double scale,
                   C3DViewLineStrips& lines, CLinesLeftOut& leftOut);
    // The notice of the cuts left out of the lines, of those too large for the memory and of
    // those without a tool path for a reason of their own, each naming the first.
    void SetNotice(const CLinesLeftOut& leftOut, const CLinesLeftOut& outOfMemory);
    // The name of a cut by its number.
    [[nodiscard]] std::string CutName(int cutNumber) const;

    C3DViewInput m_input;
    CProgress m_progress;
    CCancelToken m_cancel = {};
    std::optional<C3DMesher> m_mesher;
    C3DViewLineStrips m_toolPaths;
    C3DViewLineStrips m_rapids;
    std::vector<C3DViewSymbolVertex> m_toolPathSymbols;
    std::vector<C3DViewSymbolVertex> m_rapidSymbols;
    C3DViewLineBudget m_lineBudget;
    C3DViewNotice m_notice;
    int m_phaseCount = 1;
    int m_phase = 0;
};
