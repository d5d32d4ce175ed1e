#include "simulation/3dmesher.h"
#include "support/zigzagruns.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace {

using CZMap = CMillToolGeometry::CToolHeadZMap;

CZMap Footprint(int endType, double diameter, double cellsPerUnit)
{
    CMillToolGeometry tool;
    tool.SetEndType(endType);
    tool.SetMainDiameter(diameter);
    CZMap map;
    EXPECT_TRUE(tool.BuildToolHeadZMap(map, cellsPerUnit, ELengthUnit::Inches));
    return map;
}

C3DMesher LaidOutBlock(int quality)
{
    C3DMesher mesher(10.0, 10.0, 1.0, quality, 1);
    mesher.LayOutStock(C3DMesher::EStockSolid::Block);
    return mesher;
}

// A block with two pockets: a ball-end zig-zag (cut 1) and a deeper flat one inside it (cut 2).
C3DMesher PocketedBlock(int quality)
{
    C3DMesher mesher = LaidOutBlock(quality);
    const double k = mesher.GetCellsPerUnit();
    const int ball = mesher.AddToolMap(0, "ball", Footprint(CMillToolGeometry::END_BALL, 0.5, k));
    mesher.CutRun(ZigZagRun(-3, -2, 2, 3, 0.2, 0.4), 0, ball, 1);
    const int flat = mesher.AddToolMap(0, "flat", Footprint(CMillToolGeometry::END_FLAT, 0.25, k));
    mesher.CutRun(ZigZagRun(-1, -1, 1, 1.5, 0.1, 0.7), 0, flat, 2);
    mesher.ApplyToolMap(0);
    mesher.MergeStocks();
    return mesher;
}

// A triangle corner in grid coordinates with the height of its cell.
struct CCorner
{
    int gx;
    int gy;
    int height;
};

std::array<CCorner, 3> TriangleCorners(const C3DMesher& mesher, const CStockMesh& mesh,
                                       std::size_t triangle)
{
    const float cells = static_cast<float>(std::max(mesher.GetColumns(), mesher.GetRows()) - 1);
    std::array<CCorner, 3> corners{};
    for (int k = 0; k < 3; ++k) {
        const CD3DNormalVertex& v = mesh.vertices.at(mesh.indices.at(3 * triangle + k));
        const int gx = static_cast<int>(std::lround(v.x * cells / 2.0f));
        const int gy = static_cast<int>(std::lround(v.y * cells / 2.0f));
        corners[k] = {gx, gy, mesher.GetStockCell(gx, gy).height};
    }
    return corners;
}

// Checks that the mesh closes without cracks: every triangle edge, cut into steps of one
// cell, is shared by exactly two triangles that agree on the height along it, except on the
// open bottom (both ends without material), where the floor triangles are left out.
void ExpectWatertight(const C3DMesher& mesher, const CStockMesh& mesh)
{
    struct CUse
    {
        int count = 0;
        double from = 0.0;
        double to = 0.0;
    };
    std::map<std::array<int, 4>, CUse> steps;
    int mismatches = 0;
    for (std::size_t t = 0; t < mesh.GetTriangleCount(); ++t) {
        const std::array<CCorner, 3> c = TriangleCorners(mesher, mesh, t);
        for (int e = 0; e < 3; ++e) {
            const CCorner& a = c[e];
            const CCorner& b = c[(e + 1) % 3];
            const int n = std::max(std::abs(b.gx - a.gx), std::abs(b.gy - a.gy));
            ASSERT_GT(n, 0);
            // Edges run along the grid or at 45 degrees.
            ASSERT_TRUE(a.gx == b.gx || a.gy == b.gy ||
                        std::abs(b.gx - a.gx) == std::abs(b.gy - a.gy));
            const int sx = (b.gx - a.gx) / n;
            const int sy = (b.gy - a.gy) / n;
            for (int i = 0; i < n; ++i) {
                std::array<int, 2> p{a.gx + i * sx, a.gy + i * sy};
                std::array<int, 2> q{p[0] + sx, p[1] + sy};
                double hp = a.height + (b.height - a.height) * static_cast<double>(i) / n;
                double hq = a.height + (b.height - a.height) * static_cast<double>(i + 1) / n;
                if (q < p) {
                    std::swap(p, q);
                    std::swap(hp, hq);
                }
                CUse& use = steps[{p[0], p[1], q[0], q[1]}];
                if (use.count > 0 &&
                    (std::abs(use.from - hp) > 1e-6 || std::abs(use.to - hq) > 1e-6))
                    ++mismatches;
                use.count += 1;
                use.from = hp;
                use.to = hq;
            }
        }
    }
    int open = 0;
    int overused = 0;
    for (const auto& [key, use] : steps) {
        if (use.count > 2) ++overused;
        if (use.count == 1 && !(use.from == 65535.0 && use.to == 65535.0)) ++open;
    }
    EXPECT_EQ(mismatches, 0) << "edges whose two sides disagree on the height";
    EXPECT_EQ(open, 0) << "edge steps used by one triangle only";
    EXPECT_EQ(overused, 0) << "edge steps used by more than two triangles";
}

// How closely the mesh follows the grid: the largest difference, in depth units, between a
// cell's height and the mesh surface above it, over every grid point the triangles cover, and
// the cells with material that no triangle covers.
struct CSurfaceFit
{
    int largestError = 0;
    std::vector<std::array<int, 2>> uncovered;
};

CSurfaceFit FitSurface(const C3DMesher& mesher, const CStockMesh& mesh)
{
    const int hx = mesher.GetColumns() / 2;
    const int hy = mesher.GetRows() / 2;
    std::vector<bool> covered(static_cast<std::size_t>(mesher.GetColumns()) * mesher.GetRows());
    double largest = 0.0;
    for (std::size_t t = 0; t < mesh.GetTriangleCount(); ++t) {
        const std::array<CCorner, 3> c = TriangleCorners(mesher, mesh, t);
        const int minX = std::min({c[0].gx, c[1].gx, c[2].gx});
        const int maxX = std::max({c[0].gx, c[1].gx, c[2].gx});
        const int minY = std::min({c[0].gy, c[1].gy, c[2].gy});
        const int maxY = std::max({c[0].gy, c[1].gy, c[2].gy});
        const double area = static_cast<double>(c[1].gx - c[0].gx) * (c[2].gy - c[0].gy) -
                            static_cast<double>(c[2].gx - c[0].gx) * (c[1].gy - c[0].gy);
        EXPECT_NE(area, 0.0);
        for (int y = minY; y <= maxY; ++y) {
            for (int x = minX; x <= maxX; ++x) {
                std::array<double, 3> w{};
                for (int k = 0; k < 3; ++k) {
                    const CCorner& p = c[(k + 1) % 3];
                    const CCorner& q = c[(k + 2) % 3];
                    w[k] = (static_cast<double>(q.gx - p.gx) * (y - p.gy) -
                            static_cast<double>(x - p.gx) * (q.gy - p.gy)) /
                           area;
                }
                if (w[0] < 0 || w[1] < 0 || w[2] < 0) continue;
                const double surface = w[0] * c[0].height + w[1] * c[1].height + w[2] * c[2].height;
                largest = std::max(largest, std::abs(surface - mesher.GetStockCell(x, y).height));
                covered[static_cast<std::size_t>(y + hy) * mesher.GetColumns() + (x + hx)] = true;
            }
        }
    }
    CSurfaceFit fit;
    fit.largestError = static_cast<int>(std::ceil(largest));
    for (int gy = -hy; gy <= hy; ++gy)
        for (int gx = -hx; gx <= hx; ++gx)
            if (mesher.GetStockCell(gx, gy).height != 65535 &&
                !covered[static_cast<std::size_t>(gy + hy) * mesher.GetColumns() + (gx + hx)])
                fit.uncovered.push_back({gx, gy});
    return fit;
}

void ExpectConsistentArrays(const CStockMesh& mesh)
{
    ASSERT_EQ(mesh.indices.size(), 3 * mesh.attributes.size());
    for (const std::uint32_t index : mesh.indices)
        ASSERT_LT(index, mesh.vertices.size());
}

TEST(StockMesh, AGridWithoutMaterialGivesNoTriangles)
{
    const C3DMesher mesher(10.0, 10.0, 1.0, 0, 1);
    CStockMesh mesh;
    std::vector<int> reports;
    const std::uint32_t highest =
        mesher.BuildMesh(2, mesh, 1.0f, C3DMesher::TRIANGLE_BUDGET,
                         [&](int percent) { reports.push_back(percent); });
    EXPECT_EQ(highest, 0u);
    EXPECT_TRUE(mesh.vertices.empty());
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_TRUE(mesh.attributes.empty());
    EXPECT_EQ(reports, (std::vector<int>{25, 30, 50, 70, 95, 100}));
}

TEST(StockMesh, FlatStockIsFewTrianglesAndClosed)
{
    const C3DMesher mesher = LaidOutBlock(0);
    for (const int quality : {0, 1, 2}) {
        SCOPED_TRACE(quality);
        CStockMesh mesh;
        EXPECT_EQ(mesher.BuildMesh(quality, mesh, 1.0f), 0u);
        ExpectConsistentArrays(mesh);
        ExpectWatertight(mesher, mesh);
        // Every cell is sampled at quality 2: the surface passes through all of them. Coarser
        // samples may cut the part's corners short by less than a sample step.
        const CSurfaceFit fit = FitSurface(mesher, mesh);
        if (quality == 2) {
            EXPECT_EQ(fit.largestError, 0);
            EXPECT_TRUE(fit.uncovered.empty());
        }
        const int corner = mesher.GetColumns() / 2 - 1;
        for (const std::array<int, 2>& cell : fit.uncovered)
            EXPECT_TRUE(std::abs(cell[0]) + std::abs(cell[1]) >= 2 * corner - 4)
                << cell[0] << ", " << cell[1];
        // A full-resolution mesh of the grid has 2 × 500 × 500 triangles; only the part's
        // border needs fine ones.
        EXPECT_LT(mesh.GetTriangleCount(), 20000u);
        for (const std::uint32_t attribute : mesh.attributes)
            EXPECT_EQ(attribute, 0u);

        // The top is at depth 0; the empty ring at the full thickness in the mesh's scale.
        const float cells = static_cast<float>(mesher.GetColumns() - 1);
        for (const CD3DNormalVertex& v : mesh.vertices) {
            ASSERT_LE(std::abs(v.x), 1.0f + 1e-6f);
            ASSERT_LE(std::abs(v.y), 1.0f + 1e-6f);
            const bool ring = std::lround(std::max(std::abs(v.x), std::abs(v.y)) * cells / 2) ==
                              mesher.GetColumns() / 2;
            EXPECT_NEAR(v.z, ring ? 2.0f / 10.0f : 0.0f, 1e-6f);
            EXPECT_FLOAT_EQ(v.tu, v.x / 2.0f);
        }
    }
}

TEST(StockMesh, PocketMeshFollowsTheMap)
{
    const C3DMesher mesher = PocketedBlock(1);
    CStockMesh mesh;
    EXPECT_EQ(mesher.BuildMesh(2, mesh, 0.5f), 2u);
    ExpectConsistentArrays(mesh);
    ExpectWatertight(mesher, mesh);
    // Nothing is thinned away at this budget: the surface passes through every cell.
    const CSurfaceFit fit = FitSurface(mesher, mesh);
    EXPECT_EQ(fit.largestError, 0);
    EXPECT_TRUE(fit.uncovered.empty());
    EXPECT_LT(mesh.GetTriangleCount(), 2u * 700u * 700u);

    // Vertices sit on their cells' depths, in the mesh's scale.
    const float cells = static_cast<float>(mesher.GetColumns() - 1);
    std::map<std::pair<long, long>, int> vertexCount;
    for (const CD3DNormalVertex& v : mesh.vertices) {
        const long gx = std::lround(v.x * cells / 2);
        const long gy = std::lround(v.y * cells / 2);
        const int height = mesher.GetStockCell(static_cast<int>(gx), static_cast<int>(gy)).height;
        ASSERT_NEAR(v.z, static_cast<float>(height) * 0.2f / 65535.0f, 1e-6f);
        ++vertexCount[{gx, gy}];
    }
    // Walls meet floors at a hard edge: some grid points carry a wall and a floor vertex.
    const auto doubled = std::count_if(vertexCount.begin(), vertexCount.end(),
                                       [](const auto& entry) { return entry.second == 2; });
    EXPECT_GT(doubled, 100);

    // Triangles whose corners all lie in one cut's floor carry that cut's number.
    int floors = 0;
    for (std::size_t t = 0; t < mesh.GetTriangleCount(); ++t) {
        const std::array<CCorner, 3> c = TriangleCorners(mesher, mesh, t);
        const int depth = c[0].height;
        if (c[1].height != depth || c[2].height != depth) continue;
        if (depth == static_cast<int>(0.7 * 65535 + 0.5)) {
            EXPECT_EQ(mesh.attributes[t], 2u);
            ++floors;
        }
    }
    EXPECT_GT(floors, 0);

    for (const int coarse : {0, 1}) {
        SCOPED_TRACE(coarse);
        CStockMesh preview;
        EXPECT_EQ(mesher.BuildMesh(coarse, preview, 0.5f), 2u);
        ExpectConsistentArrays(preview);
        ExpectWatertight(mesher, preview);
        EXPECT_LT(preview.GetTriangleCount(), mesh.GetTriangleCount());
    }
}

TEST(StockMesh, ThinningMeetsTheBudgetAndStaysClosed)
{
    const C3DMesher mesher = PocketedBlock(0);
    CStockMesh full;
    mesher.BuildMesh(2, full, 1.0f);
    for (const std::uint32_t budget : {20000u, 5000u}) {
        SCOPED_TRACE(budget);
        CStockMesh mesh;
        EXPECT_EQ(mesher.BuildMesh(2, mesh, 1.0f, budget), 2u);
        ExpectConsistentArrays(mesh);
        EXPECT_LT(mesh.GetTriangleCount(), full.GetTriangleCount());
        EXPECT_LE(mesh.GetTriangleCount(), budget);
        ExpectWatertight(mesher, mesh);
    }
}

TEST(StockMesh, ACancelledBuildHandsBackNothing)
{
    const C3DMesher mesher = PocketedBlock(0);
    CCancelSource cancel;
    cancel.Cancel();
    CStockMesh mesh;
    std::vector<int> reports;
    EXPECT_EQ(mesher.BuildMesh(
                  2, mesh, 1.0f, C3DMesher::TRIANGLE_BUDGET,
                  [&](int percent) { reports.push_back(percent); }, cancel.GetToken()),
              0u);
    EXPECT_TRUE(mesh.indices.empty());
    EXPECT_EQ(reports, (std::vector<int>{25}));
}

}  // namespace
