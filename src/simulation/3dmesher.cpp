#include "simulation/3dmesher.h"

#include <algorithm>
#include <bit>
#include <cassert>
#include <cmath>
#include <cstring>
#include <thread>
#include <utility>

namespace {

// The cells a quality shares out over the part's area.
double CellBudget(int quality)
{
    switch (quality) {
    case 0:
        return 250000.0;
    case 1:
        return 500000.0;
    default:
        return 1000000.0;
    }
}

// A side of the grid: one more than a multiple of four, and at least 5. The mesh's coarser
// lattices (every 2nd and every 4th cell from the grid's corner) then meet the empty outer ring,
// so the model's sides close at every mesh quality.
int GridSide(double cells)
{
    const int side = std::max(static_cast<int>(cells), 5);
    return side + (5 - side % 4) % 4;
}

int BitLength(int value)
{
    int bits = 0;
    for (; value > 0; value >>= 1)
        ++bits;
    return bits;
}

// Lattice positions from -extent/2 to extent/2 in steps, both ends included.
int LatticeCount(double extent, double step)
{
    return static_cast<int>(std::ceil(extent / step)) + 1;
}

double LatticePosition(int index, int count, double extent, double step)
{
    return index + 1 == count ? extent / 2.0 : -extent / 2.0 + index * step;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Construction and layout

C3DMesher::C3DMesher(double width, double height, double thickness, int quality, int slotCount)
    : m_width(width),
      m_height(height),
      m_thickness(thickness)
{
    assert(width > 0.0 && height > 0.0 && thickness > 0.0);
    // Whole cells per unit keep the grid lines on round lengths; a part larger than the budget
    // in square units would get none, so it takes the fraction instead.
    // A side never takes more than the whole budget, however thin the part.
    const double budget = CellBudget(quality);
    const double perUnit = std::sqrt(budget / (width * height));
    const double cellsPerUnit = perUnit >= 1.0 ? std::trunc(perUnit) : perUnit;
    m_nx = GridSide(std::min(cellsPerUnit * width, budget));
    m_ny = GridSide(std::min(cellsPerUnit * height, budget));
    m_levelCount = BitLength(std::max(m_nx, m_ny));

    // The smallest step of 0.0001 + k × 0.001 that is no finer than a grid cell; the part lays
    // its stock out at half of three quarters of it, so that every cell under the part is hit.
    // Cells finer than the first such step take the cell's own size.
    double step = 0.0001;
    while (m_nx < width / step)
        step += 0.001;
    m_sampleStep = std::min(0.75 * step, 1.0 / GetCellsPerUnit());

    const auto cells = static_cast<std::size_t>(m_nx) * static_cast<std::size_t>(m_ny);
    m_grid.heights.assign(cells, NO_MATERIAL);
    m_grid.attributes.assign(cells, 0);
    SetToolCount(slotCount);
}

double C3DMesher::GetCellsPerUnit() const
{
    return (m_nx - 2) / m_width;
}

void C3DMesher::SetStockHeight(double x, double y, double depth, std::uint16_t attribute,
                               bool onlyRaise)
{
    const double fx = (m_nx - 2) * x / m_width;
    const double fy = (m_ny - 2) * y / m_height;
    if (!(std::abs(fx) < m_nx && std::abs(fy) < m_ny)) return;
    const auto gx = static_cast<int>(fx);
    const auto gy = static_cast<int>(fy);
    if (std::abs(gx) > (m_nx - 2) / 2 || std::abs(gy) > (m_ny - 2) / 2) return;

    std::uint16_t value = 0;
    if (depth <= 0.001)
        value = 0;
    else if (depth >= m_thickness - 0.001)
        value = NO_MATERIAL;
    else
        value = static_cast<std::uint16_t>(depth * NO_MATERIAL / m_thickness);

    const std::size_t index =
        static_cast<std::size_t>(gy + m_ny / 2) * m_nx + static_cast<std::size_t>(gx + m_nx / 2);
    if (onlyRaise && m_grid.heights[index] < value) return;
    m_grid.heights[index] = value;
    m_grid.attributes[index] = attribute;
}

void C3DMesher::LayOutStock(EStockSolid solid, CCancelToken cancel, int threadCount)
{
    // The stadium: a centre rectangle shortened by r at each end of the longer side, and two end
    // circles of radius r on the longer axis.
    const bool alongX = m_width >= m_height;
    const double radius = std::min(m_width, m_height) / 2.0;
    const double centre = std::max(m_width, m_height) / 2.0 - radius;
    const auto onSolid = [&](double x, double y) {
        if (solid == EStockSolid::Block) return true;
        const double along = std::abs(alongX ? x : y);
        const double across = alongX ? y : x;
        if (along <= centre) return true;
        const double dx = along - centre;
        return dx * dx + across * across <= radius * radius;
    };

    const double step = m_sampleStep / 2.0;
    const int columns = LatticeCount(m_width, step);
    const int rows = LatticeCount(m_height, step);
    const auto layOut = [&](int firstRow, int endRow) {
        for (int j = firstRow; j < endRow && !cancel.IsCancelled(); ++j) {
            const double y = LatticePosition(j, rows, m_height, step);
            for (int i = 0; i < columns; ++i) {
                const double x = LatticePosition(i, columns, m_width, step);
                if (onSolid(x, y)) SetStockHeight(x, y, 0.0, 0, false);
            }
        }
    };

    // Several lattice rows fall into one grid row (as SetStockHeight places them); a band ends
    // only where the grid row changes, so that no two threads write one cell.
    const auto gridRow = [&](int j) {
        return static_cast<int>((m_ny - 2) * LatticePosition(j, rows, m_height, step) / m_height);
    };
    const int bands = std::clamp(threadCount, 1, rows);
    std::vector<int> starts{0};
    for (int band = 1; band < bands; ++band) {
        int start = std::max(rows * band / bands, starts.back());
        while (start > 0 && start < rows && gridRow(start) == gridRow(start - 1))
            ++start;
        starts.push_back(start);
    }
    starts.push_back(rows);
    std::vector<std::jthread> workers;
    for (std::size_t band = 1; band + 1 < starts.size(); ++band)
        workers.emplace_back(layOut, starts[band], starts[band + 1]);
    layOut(starts[0], starts[1]);
}

// ---------------------------------------------------------------------------------------------
// Slots and maps

void C3DMesher::SetToolCount(int count)
{
    assert(count > 0);
    m_slots.clear();
    m_slots.resize(static_cast<std::size_t>(std::max(count, 1)));
}

int C3DMesher::FindToolMap(int slot, const std::string& toolKey) const
{
    const std::vector<CToolHeightMapData>& maps = m_slots.at(slot).maps;
    for (std::size_t i = 0; i < maps.size(); ++i)
        if (maps[i].toolKey == toolKey) return static_cast<int>(i);
    return -1;
}

int C3DMesher::AddToolMap(int slot, const std::string& toolKey,
                          const CMillToolGeometry::CToolHeadZMap& footprint)
{
    const int side = footprint.GetSize();
    if (side == 0) return -1;

    CToolHeightMapData map;
    map.toolKey = toolKey;
    map.side = side;
    map.lift.resize(static_cast<std::size_t>(side) * side);
    const int half = footprint.GetHalfSize();
    for (int row = 0; row < side; ++row) {
        for (int column = 0; column < side; ++column) {
            const CMillToolGeometry::CToolHeadZMap::CZMap& cell =
                footprint.GetCell(row - half, column - half);
            // The tool's surface lies above its tip by -height; a cell off the tool's circle
            // lies above everything, so it never lowers the stock.
            const double lift = -cell.height * NO_MATERIAL / m_thickness;
            map.lift[static_cast<std::size_t>(row) * side + column] =
                cell.inside ? static_cast<std::uint16_t>(std::clamp(lift, 0.0, 65535.0))
                            : NO_MATERIAL;
        }
    }
    map.width = m_nx - 2 + side;
    map.height = m_ny - 2 + side;
    if (map.width % 2 == 0) ++map.width;
    if (map.height % 2 == 0) ++map.height;
    map.cells.Reset(map.width, map.height);

    std::vector<CToolHeightMapData>& maps = m_slots.at(slot).maps;
    maps.push_back(std::move(map));
    return static_cast<int>(maps.size()) - 1;
}

void C3DMesher::CutRun(std::span<const CToolPathPoint> run, int slot, int map,
                       std::uint16_t attribute, CCancelToken cancel)
{
    if (cancel.IsCancelled()) return;
    CToolSlot& toolSlot = m_slots.at(slot);
    CToolHeightMapData& target = toolSlot.maps.at(map);

    toolSlot.scratch.clear();
    WalkRun(run, toolSlot.scratch);

    const int hw = target.width / 2;
    const int hh = target.height / 2;
    for (const CIntegerVertex& v : toolSlot.scratch) {
        if (std::abs(v.x) > hw || std::abs(v.y) > hh || v.z <= 0) continue;
        const int column = v.x + hw;
        const int row = v.y + hh;
        std::unique_ptr<CTiledCells::CTile>& tile = target.cells.At(column, row);
        if (!tile) tile = std::make_unique<CTiledCells::CTile>();
        const std::size_t index = CTiledCells::GetIndex(column, row);
        if (tile->heights[index] < v.z) {
            tile->heights[index] = static_cast<std::uint16_t>(std::min(v.z, 65535));
            tile->attributes[index] = attribute;
        }
    }
}

C3DMesher::CTiledCells::CTiledCells(const CTiledCells& other) : tileColumns(other.tileColumns)
{
    tiles.reserve(other.tiles.size());
    for (const std::unique_ptr<CTile>& tile : other.tiles)
        tiles.push_back(tile ? std::make_unique<CTile>(*tile) : nullptr);
}

C3DMesher::CTiledCells& C3DMesher::CTiledCells::operator=(const CTiledCells& other)
{
    if (this != &other) *this = CTiledCells(other);
    return *this;
}

void C3DMesher::CTiledCells::Reset(int columns, int rows)
{
    tileColumns = (columns + TILE_SIDE - 1) / TILE_SIDE;
    const int tileRows = (rows + TILE_SIDE - 1) / TILE_SIDE;
    tiles.clear();
    tiles.resize(static_cast<std::size_t>(tileColumns) * static_cast<std::size_t>(tileRows));
}

// ---------------------------------------------------------------------------------------------
// Stamping and merging

namespace {

// Eight 16-bit cells at a time, in the compiler's portable vector types; comparisons give lanes
// of all ones or all zeros.
using CLanes = std::uint16_t __attribute__((vector_size(16)));
using CMask = std::int16_t __attribute__((vector_size(16)));
constexpr int kLanes = 8;

CLanes Select(CMask mask, CLanes yes, CLanes no)
{
    const auto bits = std::bit_cast<CLanes>(mask);
    return (yes & bits) | (no & ~bits);
}

// One footprint row pressed into one stock row: the tip at depth tip makes the tool's surface
// tip - lift deep (none where lift reaches the tip); a stock cell only ever deepens, and takes
// the larger of its own and the map's attribute when it does.
void StampSpan(const std::uint16_t* lift, std::uint16_t* heights, std::uint16_t* attributes,
               int count, std::uint16_t tip, std::uint16_t attribute)
{
    const CLanes tips = CLanes{} + tip;
    const CLanes cuts = CLanes{} + attribute;
    int c = 0;
    for (; c + kLanes <= count; c += kLanes) {
        CLanes l;
        CLanes old;
        CLanes a;
        std::memcpy(&l, lift + c, sizeof l);
        std::memcpy(&old, heights + c, sizeof old);
        std::memcpy(&a, attributes + c, sizeof a);
        const CLanes depth = Select(tips > l, tips - l, CLanes{});
        const CMask deeper = depth > old;
        const CLanes newHeights = Select(deeper, depth, old);
        const CLanes newAttributes = Select(deeper, Select(a > cuts, a, cuts), a);
        std::memcpy(heights + c, &newHeights, sizeof newHeights);
        std::memcpy(attributes + c, &newAttributes, sizeof newAttributes);
    }
    for (; c < count; ++c) {
        const std::uint16_t l = lift[c];
        const auto depth = static_cast<std::uint16_t>(tip > l ? tip - l : 0);
        if (depth > heights[c]) {
            heights[c] = depth;
            attributes[c] = std::max(attributes[c], attribute);
        }
    }
}

}  // namespace

void C3DMesher::StampTarget(const CStampTarget& target, int row, int column, int count,
                            const std::uint16_t* lift, std::uint16_t tip,
                            std::uint16_t attribute) const
{
    if (target.planes != nullptr) {
        const std::size_t at = static_cast<std::size_t>(row) * m_nx + column;
        StampSpan(lift, &target.planes->heights[at], &target.planes->attributes[at], count, tip,
                  attribute);
        return;
    }
    // The span in pieces, one per tile it crosses.
    while (count > 0) {
        const int piece = std::min(count, CTiledCells::TILE_SIDE - column % CTiledCells::TILE_SIDE);
        CTiledCells::CTile* tile = target.tiles->At(column, row).get();
        assert(tile != nullptr);
        const std::size_t at = CTiledCells::GetIndex(column, row);
        StampSpan(lift, &tile->heights[at], &tile->attributes[at], piece, tip, attribute);
        lift += piece;
        column += piece;
        count -= piece;
    }
}

void C3DMesher::CopyStampedTiles(CToolSlot& slot) const
{
    constexpr int T = CTiledCells::TILE_SIDE;
    CTiledCells& stock = slot.stock;
    stock.Reset(m_nx, m_ny);
    // The inner cells, the only ones stamped.
    const int hx = (m_nx - 2) / 2;
    const int hy = (m_ny - 2) / 2;
    const int firstColumn = m_nx / 2 - hx;
    const int lastColumn = m_nx / 2 + hx;
    const int firstRow = m_ny / 2 - hy;
    const int lastRow = m_ny / 2 + hy;
    const auto copy = [&](int tileRow, int tileColumn) {
        std::unique_ptr<CTiledCells::CTile>& tile = stock.At(tileColumn * T, tileRow * T);
        if (tile) return;
        tile = std::make_unique<CTiledCells::CTile>();
        const int columns = std::min(T, m_nx - tileColumn * T);
        for (int r = 0; r < T && tileRow * T + r < m_ny; ++r) {
            const std::size_t from = static_cast<std::size_t>(tileRow * T + r) * m_nx +
                                     static_cast<std::size_t>(tileColumn) * T;
            const std::size_t to = static_cast<std::size_t>(r) * T;
            std::copy_n(&m_grid.heights[from], columns, &tile->heights[to]);
            std::copy_n(&m_grid.attributes[from], columns, &tile->attributes[to]);
        }
    };
    for (const CToolHeightMapData& map : slot.maps) {
        // Map cell (i, j) stamps the grid columns i - width/2 - side/2 + nx/2 onwards, side of
        // them, and likewise rows.
        const int h = map.side / 2;
        const int dx = m_nx / 2 - map.width / 2 - h;
        const int dy = m_ny / 2 - map.height / 2 - h;
        for (std::size_t t = 0; t < map.cells.tiles.size(); ++t) {
            if (!map.cells.tiles[t]) continue;
            const auto mapTileRow = static_cast<int>(t / map.cells.tileColumns);
            const auto mapTileColumn = static_cast<int>(t % map.cells.tileColumns);
            const int columnBegin = std::max(mapTileColumn * T + dx, firstColumn);
            const int columnEnd =
                std::min(mapTileColumn * T + T - 1 + dx + map.side - 1, lastColumn);
            const int rowBegin = std::max(mapTileRow * T + dy, firstRow);
            const int rowEnd = std::min(mapTileRow * T + T - 1 + dy + map.side - 1, lastRow);
            for (int row = rowBegin / T; row <= rowEnd / T && rowBegin <= rowEnd; ++row)
                for (int column = columnBegin / T;
                     column <= columnEnd / T && columnBegin <= columnEnd; ++column)
                    copy(row, column);
        }
    }
}

void C3DMesher::StampRows(const CToolSlot& slot, const CStampTarget& target, int firstRow,
                          int lastRow, CCancelToken cancel) const
{
    // The inner cells: grid coordinates within -hx..hx and -hy..hy.
    const int hx = (m_nx - 2) / 2;
    const int firstColumn = m_nx / 2 - hx;
    const int lastColumn = m_nx / 2 + hx;
    constexpr int T = CTiledCells::TILE_SIDE;

    for (const CToolHeightMapData& map : slot.maps) {
        const int mw = map.width / 2;
        const int mh = map.height / 2;
        const int s = map.side;
        const int h = s / 2;
        // Map rows whose footprint reaches the band: the footprint of map row j covers the grid
        // rows j - h .. j - h + s - 1 (as rows: plus ny/2).
        const int lowJ = std::max(-mh, firstRow - m_ny / 2 + h - (s - 1));
        const int highJ = std::min(mh, lastRow - m_ny / 2 + h);
        // Row by row and left to right within a row, whatever the tiles: where footprints
        // overlap, the order decides which cut number a cell keeps.
        for (int j = lowJ; j <= highJ; ++j) {
            const int mapRow = j + mh;
            const int y0 = j - h + m_ny / 2;
            const int rowBegin = std::max(y0, firstRow);
            const int rowEnd = std::min(y0 + s - 1, lastRow);
            for (int k = -mw; k <= mw; ++k) {
                const int mapColumn = k + mw;
                const CTiledCells::CTile* tile = map.cells.Find(mapColumn, mapRow);
                if (tile == nullptr) {
                    // On to the next tile's first column (the loop steps onto it).
                    k += T - 1 - mapColumn % T;
                    continue;
                }
                const std::size_t index = CTiledCells::GetIndex(mapColumn, mapRow);
                const std::uint16_t tip = tile->heights[index];
                if (tip == 0) continue;
                if (cancel.IsCancelled()) return;
                const std::uint16_t attribute = tile->attributes[index];
                const int x0 = k - h + m_nx / 2;
                const int columnBegin = std::max(x0, firstColumn);
                const int columnEnd = std::min(x0 + s - 1, lastColumn);
                if (columnBegin > columnEnd) continue;
                for (int row = rowBegin; row <= rowEnd; ++row)
                    StampTarget(target, row, columnBegin, columnEnd - columnBegin + 1,
                                &map.lift[static_cast<std::size_t>(row - y0) * s +
                                          static_cast<std::size_t>(columnBegin - x0)],
                                tip, attribute);
            }
        }
    }
}

void C3DMesher::ApplyToolMap(int slot, CCancelToken cancel, int threadCount)
{
    CToolSlot& toolSlot = m_slots.at(slot);
    assert(toolSlot.stock.IsEmpty());
    if (toolSlot.maps.empty()) return;
    // A lone slot has no other thread reading the grid, so it stamps the grid itself and
    // leaves nothing to merge.
    CStampTarget target;
    if (m_slots.size() == 1) {
        target.planes = &m_grid;
    } else {
        CopyStampedTiles(toolSlot);
        target.tiles = &toolSlot.stock;
    }

    // The inner rows 1 .. ny - 2, shared out in bands; each band is written by one thread only.
    const int firstRow = m_ny / 2 - (m_ny - 2) / 2;
    const int lastRow = m_ny / 2 + (m_ny - 2) / 2;
    const int rows = lastRow - firstRow + 1;
    const int bands = std::clamp(threadCount, 1, rows);
    const auto bandStart = [&](int band) { return firstRow + rows * band / bands; };
    {
        std::vector<std::jthread> workers;
        for (int band = 1; band < bands; ++band)
            workers.emplace_back([this, &toolSlot, &target, cancel, band, &bandStart] {
                StampRows(toolSlot, target, bandStart(band), bandStart(band + 1) - 1, cancel);
            });
        StampRows(toolSlot, target, bandStart(0), bandStart(1) - 1, cancel);
    }
    if (cancel.IsCancelled()) return;
    toolSlot.maps.clear();
}

void C3DMesher::MergeStocks(CCancelToken cancel)
{
    // A cell outside a slot's tiles is the grid's own, which merging leaves as it is: the grid
    // is never shallower, and where it is as deep no stamp changed its cut number.
    constexpr int T = CTiledCells::TILE_SIDE;
    for (CToolSlot& slot : m_slots) {
        const CTiledCells& stock = slot.stock;
        for (std::size_t t = 0; t < stock.tiles.size(); ++t) {
            const CTiledCells::CTile* tile = stock.tiles[t].get();
            if (tile == nullptr) continue;
            if (cancel.IsCancelled()) return;
            const int top = static_cast<int>(t / stock.tileColumns) * T;
            const int left = static_cast<int>(t % stock.tileColumns) * T;
            const int columns = std::min(T, m_nx - left);
            for (int r = 0; r < T && top + r < m_ny; ++r) {
                const std::size_t row = static_cast<std::size_t>(top + r) * m_nx + left;
                for (int c = 0; c < columns; ++c) {
                    const std::size_t from = static_cast<std::size_t>(r) * T + c;
                    if (tile->heights[from] >= m_grid.heights[row + c]) {
                        m_grid.heights[row + c] = tile->heights[from];
                        m_grid.attributes[row + c] = tile->attributes[from];
                    }
                }
            }
        }
    }
    for (CToolSlot& slot : m_slots)
        slot.stock = {};
}
