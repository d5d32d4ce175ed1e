// C3DMesher: the stock simulation behind the 3D view. The stock is a grid of cells over the
// part's bounding box; a cell holds the depth of the surface there and the number of the cut that
// last lowered it. Tool paths are rasterised into a height map of the tool tip (one map per tool
// and slot), each map is stamped with its tool's footprint into a copy of the grid where its
// stamps reach (the slot stock), the slot stocks are merged into the grid, and BuildMesh turns
// the grid into triangles.
//
// Contract:
// - Lengths are in the part's unit. x and y are measured from the part's centre (y up), so the
//   part spans -W/2..W/2 by -H/2..H/2; depths are measured down from the stock top.
// - A cell's height is a depth in depth units, 65535 of which make the thickness T: 0 is the
//   untouched top, 65535 means no material. Its attribute is the 1-based number of the cut that
//   last lowered it, 0 where no cut reached.
// - The grid is nx × ny cells, each one more than a multiple of four; grid coordinates gx, gy count
// from the centre cell
//   (column = gx + nx/2, row = gy + ny/2). A length becomes (nx - 2)/W cells, so the part covers
//   |gx| <= (nx - 3)/2 and the outermost ring of cells never holds material, which closes the
//   sides of the meshed model. Positions outside the grid read as no material.
// - A grid has at least 5 × 5 cells, whatever the part's size: the cell budget of the quality
//   is shared out by area and never rounds down to nothing.
// - Threads: no locking of its own. SetToolCount runs before any worker starts; each thread
//   passes only its own slot to the cutting calls (which write nothing outside that slot and
//   only read the grid); MergeStocks runs after all of them have ended. BuildMesh only reads, so
//   several meshes may be built from one mesher at once.
// - Cancel: every loop over runs, map cells, stock cells and tree nodes stops at the next check
//   once the caller's flag is set; a cancelled mesher is half done and is thrown away.
#pragma once

#include "core/canceltoken.h"
#include "machine/toolgeometry.h"
#include "simulation/stockmesh.h"
#include "toolpath/toolpathpoint.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

class C3DMesher
{
  public:
    // One grid cell.
    struct CHeightAttributeData
    {
        std::uint16_t height = 0;
        std::uint16_t attribute = 0;

        [[nodiscard]] bool operator==(const CHeightAttributeData&) const = default;
    };

    // A rasterised tool-tip position: grid coordinates and a depth in depth units.
    struct CIntegerVertex
    {
        std::int32_t x = 0;
        std::int32_t y = 0;
        std::int32_t z = 0;

        [[nodiscard]] bool operator==(const CIntegerVertex&) const = default;
    };

    // The solid of the stock: a rectangular block, or a stadium whose two shorter ends are half
    // circles of diameter min(W, H).
    enum class EStockSolid
    {
        Block,
        Stadium,
    };

    // The depth of a cell without material.
    static constexpr std::uint16_t NO_MATERIAL = 65535;
    // The key of the map of a cut that uses the part's default tool.
    static constexpr const char* DEFAULT_TOOL_KEY = "Using Default 1@4";
    // The most triangles a mesh is thinned to by default: the largest primitive count of a
    // single draw call on the graphics hardware the 3D view was first made for.
    static constexpr std::uint32_t TRIANGLE_BUDGET = 0xFFFFF;

    // ---- construction and layout -------------------------------------------------------------

    // A grid for a part of width × height × thickness (each > 0) at quality 0, 1 or 2 (cell
    // budgets of a quarter, a half and one million cells; any other value counts as 2), every
    // cell without material, and slotCount (> 0) empty tool slots.
    C3DMesher(double width, double height, double thickness, int quality, int slotCount);

    // Sets the cell under (x, y) to the depth (clamped to the stock: within 0.001 of the top or
    // the bottom counts as there) and the attribute. With onlyRaise the cell only ever gains
    // material. A position off the part is ignored.
    void SetStockHeight(double x, double y, double depth, std::uint16_t attribute, bool onlyRaise);
    // Gives every cell under the solid full material: the lattice of GetSampleStep()/2 over the
    // part, both ends included, each point on the solid set to depth 0, attribute 0. The lattice
    // rows are shared out in bands of whole grid rows among threadCount (>= 1) joined threads.
    void LayOutStock(EStockSolid solid, CCancelToken cancel = {}, int threadCount = 1);

    [[nodiscard]] double GetWidth() const { return m_width; }
    [[nodiscard]] double GetHeight() const { return m_height; }
    [[nodiscard]] double GetThickness() const { return m_thickness; }
    [[nodiscard]] int GetColumns() const { return m_nx; }
    [[nodiscard]] int GetRows() const { return m_ny; }
    // The number of binary digits of max(nx, ny): the depth of the mesh's quadtree.
    [[nodiscard]] int GetLevelCount() const { return m_levelCount; }
    // The lattice step the part lays its stock out with is half of this.
    [[nodiscard]] double GetSampleStep() const { return m_sampleStep; }
    // Grid cells per unit length, (nx - 2)/W: the resolution tool footprints are built at.
    [[nodiscard]] double GetCellsPerUnit() const;
    // The cell at grid coordinates gx, gy; (65535, 0) outside the grid.
    [[nodiscard]] CHeightAttributeData GetStockCell(int gx, int gy) const;

    // ---- cutting -----------------------------------------------------------------------------

    // Discards every tool map and slot stock and makes count (> 0) empty slots.
    void SetToolCount(int count);
    [[nodiscard]] int GetToolCount() const { return static_cast<int>(m_slots.size()); }

    // The index of the slot's map for the tool key, -1 when the slot has none.
    [[nodiscard]] int FindToolMap(int slot, const std::string& toolKey) const;
    // Appends an empty map for the tool key with this footprint (built at GetCellsPerUnit()) and
    // returns its index; -1, with nothing added, for an empty footprint (a tool that cannot cut).
    int AddToolMap(int slot, const std::string& toolKey,
                   const CMillToolGeometry::CToolHeadZMap& footprint);
    // Rasterises one run of tool-path points into a map of the slot: every grid cell the tool
    // tip passes keeps the deepest tip depth reached there, with the attribute. A circle point
    // (CIRCLE_CW or CIRCLE_CCW, then a CENTRE) is walked as a full circle of 360 segments.
    void CutRun(std::span<const CToolPathPoint> run, int slot, int map, std::uint16_t attribute,
                CCancelToken cancel = {});
    // Stamps every map of the slot, in creation order, into a fresh copy of the grid's cells its
    // footprints reach (the slot stock) and then discards the maps; a mesher with a single slot
    // stamps the grid itself. The rows of the stock are shared out among threadCount (>= 1) joined
    // threads. A slot without maps keeps an empty stock.
    void ApplyToolMap(int slot, CCancelToken cancel = {}, int threadCount = 1);
    // Folds the slot stocks into the grid (the deeper cell wins; a later slot wins ties) and
    // empties them. Without any slot stock the grid stays as it is.
    void MergeStocks(CCancelToken cancel = {});

    // ---- meshing -----------------------------------------------------------------------------

    // Replaces mesh by the triangles of the grid. Quality 0, 1 or 2 samples every 4th, 2nd or
    // every cell (any other value counts as 2); an adaptive quadtree keeps flat regions to few
    // triangles and is thinned until at most triangleBudget triangles remain (or ten passes
    // have run). progress, when set, receives 25, 30, 50, 70, 95 and 100 in that order. Returns
    // the highest attribute met while sampling: the highest cut number that reached the stock.
    // After a cancel the mesh is incomplete and must be discarded.
    std::uint32_t BuildMesh(int quality, CStockMesh& mesh, float textureScale,
                            std::uint32_t triangleBudget = TRIANGLE_BUDGET,
                            const std::function<void(int)>& progress = {},
                            CCancelToken cancel = {}) const;

  private:
    // A stock as two planes of nx × ny values, row-major, so that stamping runs over plain
    // arrays of 16-bit values.
    struct CStockPlanes
    {
        std::vector<std::uint16_t> heights;
        std::vector<std::uint16_t> attributes;

        [[nodiscard]] bool IsEmpty() const { return heights.empty(); }
    };

    // Cells kept in square tiles, row by row, each made when first written: a slot's runs
    // usually pass over a small share of the stock (with several slots, each a fraction of it),
    // and a grid-sized block per slot and tool would cost every thread its clearing or copying.
    struct CTiledCells
    {
        static constexpr int TILE_SIDE = 32;
        static constexpr std::size_t TILE_CELLS = std::size_t{TILE_SIDE} * TILE_SIDE;
        struct CTile
        {
            std::array<std::uint16_t, TILE_CELLS> heights{};
            std::array<std::uint16_t, TILE_CELLS> attributes{};
        };

        CTiledCells() = default;
        // A copy holds copies of the tiles.
        CTiledCells(const CTiledCells& other);
        CTiledCells& operator=(const CTiledCells& other);
        CTiledCells(CTiledCells&&) noexcept = default;
        CTiledCells& operator=(CTiledCells&&) noexcept = default;
        ~CTiledCells() = default;

        // Room for columns × rows cells, no tile made.
        void Reset(int columns, int rows);
        [[nodiscard]] bool IsEmpty() const { return tiles.empty(); }
        // The tile of cell (column, row), null while not made.
        [[nodiscard]] std::unique_ptr<CTile>& At(int column, int row)
        {
            return tiles[static_cast<std::size_t>(row / TILE_SIDE) * tileColumns +
                         static_cast<std::size_t>(column / TILE_SIDE)];
        }
        [[nodiscard]] const CTile* Find(int column, int row) const
        {
            return tiles[static_cast<std::size_t>(row / TILE_SIDE) * tileColumns +
                         static_cast<std::size_t>(column / TILE_SIDE)]
                .get();
        }
        // The cell's index within its tile.
        [[nodiscard]] static std::size_t GetIndex(int column, int row)
        {
            return static_cast<std::size_t>(row % TILE_SIDE) * TILE_SIDE +
                   static_cast<std::size_t>(column % TILE_SIDE);
        }

        // The tiles row by row, tileColumns to a row.
        int tileColumns = 0;
        std::vector<std::unique_ptr<CTile>> tiles;
    };

    // The height map of one tool's tip in one slot, larger than the grid by about one
    // footprint so that a tip just off the stock still cuts its edge. Map cell (i, j) lies at
    // grid coordinates (i - width/2, j - height/2); a cell of a tile not made is 0 (not reached).
    struct CToolHeightMapData
    {
        std::string toolKey;
        int width = 0;
        int height = 0;
        CTiledCells cells;
        // The footprint: side × side depths in depth units by which the tool's surface lies
        // above its tip, row-major; 65535 for cells outside the tool's circle.
        int side = 0;
        std::vector<std::uint16_t> lift;
    };

    struct CToolSlot
    {
        std::vector<CToolHeightMapData> maps;
        // The slot's stock, once applied: the tiles of the grid that its stamps reach, copied
        // from the grid and stamped; elsewhere the grid's own cells. Empty before.
        CTiledCells stock;
        std::vector<CIntegerVertex> scratch;
    };

    // Where stamping writes: the grid's own planes (a lone slot) or a slot's tiles, all made.
    struct CStampTarget
    {
        CStockPlanes* planes = nullptr;
        CTiledCells* tiles = nullptr;
    };

    void WalkRun(std::span<const CToolPathPoint> run, std::vector<CIntegerVertex>& out) const;
    // Makes the slot's stock: every tile of the grid a stamp of its maps may reach, copied.
    void CopyStampedTiles(CToolSlot& slot) const;
    void StampRows(const CToolSlot& slot, const CStampTarget& target, int firstRow, int lastRow,
                   CCancelToken cancel) const;
    // Stamps the footprint row lift into count cells of the target from (column, row) on.
    void StampTarget(const CStampTarget& target, int row, int column, int count,
                     const std::uint16_t* lift, std::uint16_t tip, std::uint16_t attribute) const;

    std::vector<CToolSlot> m_slots;
    CStockPlanes m_grid;
    int m_nx = 0;
    int m_ny = 0;
    int m_levelCount = 0;
    double m_sampleStep = 0.0;
    double m_width = 0.0;
    double m_height = 0.0;
    double m_thickness = 0.0;
};

// Inline: the mesh builder reads every cell through it.
inline C3DMesher::CHeightAttributeData C3DMesher::GetStockCell(int gx, int gy) const
{
    const int column = gx + m_nx / 2;
    const int row = gy + m_ny / 2;
    if (column < 0 || column >= m_nx || row < 0 || row >= m_ny) return {NO_MATERIAL, 0};
    const std::size_t index = static_cast<std::size_t>(row) * m_nx + column;
    return {m_grid.heights[index], m_grid.attributes[index]};
}
