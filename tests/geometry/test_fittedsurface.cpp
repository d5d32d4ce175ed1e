/*
 * Checks CAkimaUniformFittedSurface, which passes a smooth surface through heights on an even
 * grid. The tests go from the slope formula and a single bicubic patch to whole surfaces: exact
 * shapes, random grids, cell lookup, refused tables, and how far one height reaches. CGridLayout
 * holds the limits and counts of a grid and samples a function on it, and Fit takes those limits
 * with the heights. Values and normals can be asked for after a successful Fit; before that, after
 * a refused one, or outside the grid, the answers are false with a neutral result.
 */
#include "geometry/fittedsurface.h"
#include "geometry/point3d.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

using CGrid = std::vector<std::vector<double>>;
using CPolynomial = CAkimaUniformFittedSurface::CPolynomial;

constexpr double NaN = std::numeric_limits<double>::quiet_NaN();
constexpr double Inf = std::numeric_limits<double>::infinity();

// The limits and heights of a fit, and the grid coordinates they imply.
struct CGridLayout
{
    double xMin = 0.0;
    double xMax = 1.0;
    double yMin = 0.0;
    double yMax = 1.0;
    // Counts grid points, not cells: three points a side make two cells. The tests refuse grids
    // with just two rows or columns, so three is the smallest usable value.
    int nx = 3;
    int ny = 3;

    // Divides by the number of cells, nx - 1, so a layout needs at least two points per axis. For
    // -1 to 2 with 4 points the step is 3 / 3 = 1.
    [[nodiscard]] double XStep() const { return (xMax - xMin) / (nx - 1); }
    [[nodiscard]] double YStep() const { return (yMax - yMin) / (ny - 1); }
    // Multiplies the step instead of adding it up, so rounding doesn't build up along the axis.
    // The last coordinate can still miss xMax by a rounding error when the step isn't exact.
    [[nodiscard]] double X(int c) const { return xMin + c * XStep(); }
    [[nodiscard]] double Y(int r) const { return yMin + r * YStep(); }

    // Heights of f at the grid points, rows along y.
    [[nodiscard]] CGrid Sample(const std::function<double(double, double)>& f) const
    {
        // Rows come first, so a height is z[r][c] with r along y and c along x. Fit expects the
        // same order.
        CGrid z(static_cast<std::size_t>(ny), std::vector<double>(static_cast<std::size_t>(nx)));
        for (int r = 0; r < ny; ++r)
            for (int c = 0; c < nx; ++c)
                z[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = f(X(c), Y(r));
        return z;
    }
};

// The columns come before the rows in the arguments, although the result is indexed by row first:
// RandomGrid(4, 3, 1) has 3 rows of 4 heights. The seed fixes the generator's sequence, so a
// failing grid can be produced again.
CGrid RandomGrid(int nx, int ny, unsigned seed, double low = -5.0, double high = 5.0)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<double> height(low, high);
    CGrid z(static_cast<std::size_t>(ny), std::vector<double>(static_cast<std::size_t>(nx)));
    for (std::vector<double>& row : z)
        for (double& v : row)
            v = height(random);
    return z;
}

double Height(const CGrid& z, int r, int c)
{
    return z[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
}

double ValueAt(const CAkimaUniformFittedSurface& surface, double x, double y)
{
    // NaN fails the later comparisons, so a value that GetValue never wrote can't pass by chance.
    // EXPECT is used because the ASSERT macros need a function that returns void.
    double value = NaN;
    EXPECT_TRUE(surface.GetValue(x, y, value)) << "at (" << x << ", " << y << ")";
    return value;
}

// The x and y slopes of the surface, read back from the normal (fx, fy, −1)/length.
std::array<double, 2> SlopesAt(const CAkimaUniformFittedSurface& surface, double x, double y)
{
    CDPoint3D normal;
    EXPECT_TRUE(surface.GetNormal(x, y, normal));
    // Dividing by z cancels the length: -(fx/L) / (-1/L) = fx. If GetNormal fails, its neutral
    // normal (0, 0, -1) gives slopes of zero, and the expectation above records the failure.
    return {-normal.x / normal.z, -normal.y / normal.z};
}

// ---- Akima slopes and patches ----------------------------------------------------------------

struct CAkimaCase
{
    const char* name;
    // The slopes of four neighbouring segments from left to right; the grid point in question lies
    // between the second and the third.
    std::array<double, 4> m;
    double expected;
};

TEST(FittedSurfaceAkimaSlope, WeightsTheNeighbouringSegments)
{
    // The weight of each middle slope is the change on the opposite side. For {0, 2, 4, 8} that is
    // |8 - 4| = 4 on the slope 2 and |2 - 0| = 2 on the slope 4, so the result is 16 / 6. For {1,
    // 1, 3, 5} the left change is zero, so the slope 3 has no weight and 1 remains. With {1, 1, 3,
    // 3} both weights vanish, and the mean avoids dividing zero by zero.
    const CAkimaCase cases[] = {
        {"MiddleSlopesEqual", {5, 2, 2, -7}, 2},
        {"BothSidesFlatGiveTheMean", {1, 1, 3, 3}, 2},
        {"FlatOnTheLeftKeepsTheLeftSlope", {1, 1, 3, 5}, 1},
        {"FlatOnTheRightKeepsTheRightSlope", {0, 1, 3, 3}, 3},
        {"WeightedAverage", {0, 2, 4, 8}, (4.0 * 2 + 2.0 * 4) / (4 + 2)},
        {"WeightsUseMagnitudes", {5, 1, 3, 0}, (3.0 * 1 + 4.0 * 3) / 7},
    };
    for (const CAkimaCase& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_DOUBLE_EQ(CAkimaUniformFittedSurface::AkimaSlope(c.m[0], c.m[1], c.m[2], c.m[3]),
                         c.expected);
    }
}

TEST(FittedSurfacePolynomial, EvaluatesAndDifferentiatesTheBicubic)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coefficient(-3.0, 3.0);
    CPolynomial p;
    // A separate copy of the coefficients, so the reference sum below doesn't depend on how
    // CPolynomial stores or reads them.
    std::array<std::array<double, 4>, 4> a{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j)
            p.Coefficient(i, j) = a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] =
                coefficient(random);

    // The derivative of Σ A[i][j] s^i t^j term by term.
    const auto direct = [&a](int da, int db, double s, double t) {
        // The factor that k derivatives bring down from a power n: for n = 3 and k = 2 it is 3 · 2
        // = 6, as the second derivative of s³ is 6s. For k = 0 it is 1.
        const auto falling = [](int n, int k) {
            double f = 1.0;
            for (int i = 0; i < k; ++i)
                f *= n - i;
            return f;
        };
        double sum = 0.0;
        // Starting at the order of the derivative leaves out the terms it has removed, and also
        // keeps the exponents from going negative, which would divide by zero at s = 0.
        for (int i = da; i < 4; ++i)
            for (int j = db; j < 4; ++j)
                sum += a[static_cast<std::size_t>(i)][static_cast<std::size_t>(j)] *
                       falling(i, da) * falling(j, db) * std::pow(s, i - da) * std::pow(t, j - db);
        return sum;
    };
    // The points include zero, where the constant term depends on pow(0, 0) being 1, and offsets
    // that are negative or large, since the polynomial itself isn't limited to a cell.
    for (const std::array<double, 2> st :
         {std::array<double, 2>{0.0, 0.0}, {0.3, 0.7}, {1.5, -0.4}, {-2.0, 2.5}}) {
        SCOPED_TRACE(testing::Message() << "s=" << st[0] << " t=" << st[1]);
        EXPECT_NEAR(p.Evaluate(st[0], st[1]), direct(0, 0, st[0], st[1]), 1e-12);
        for (int da = 0; da <= 3; ++da)
            for (int db = 0; db <= 3; ++db)
                EXPECT_NEAR(p.Derivative(da, db, st[0], st[1]), direct(da, db, st[0], st[1]), 1e-10)
                    << "order " << da << ", " << db;
        // A cubic has no derivative beyond the third order, so the answer is exactly zero and not
        // merely small.
        EXPECT_EQ(p.Derivative(4, 0, st[0], st[1]), 0.0);
        EXPECT_EQ(p.Derivative(1, 4, st[0], st[1]), 0.0);
    }
    EXPECT_EQ(CPolynomial().Evaluate(2.0, 3.0), 0.0);
}

TEST(FittedSurfacePatch, TakesTheCornerDataAtAllFourCorners)
{
    const CGridLayout grid{-1.0, 2.0, 0.5, 1.3, 4, 3};  // steps 1 and 0.4
    CAkimaUniformFittedSurface surface;
    // ComputePatch depends on the grid steps that a fit has set, so a fit comes first. The fitted
    // heights play no part, because the corner data is made up below.
    ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, RandomGrid(4, 3, 1)));
    const double h = grid.XStep();
    const double k = grid.YStep();

    std::mt19937 random(11);
    std::uniform_real_distribution<double> value(-4.0, 4.0);
    for (int trial = 0; trial < 20; ++trial) {
        SCOPED_TRACE(trial);
        // One array for each quantity: heights, slopes in x, slopes in y and cross derivatives.
        // Four of them at four corners make 16 conditions, just enough to fix the 16 coefficients
        // of a bicubic.
        std::array<CAkimaUniformFittedSurface::CCornerValues, 4> data{};
        for (auto& quantity : data)
            for (double& v : quantity)
                v = value(random);
        CPolynomial patch;
        surface.ComputePatch(patch, data[0], data[1], data[2], data[3]);
        // Corner order: left-bottom, left-top, right-bottom, right-top.
        const std::array<std::array<double, 2>, 4> corners{{{0, 0}, {0, k}, {h, 0}, {h, k}}};
        for (std::size_t corner = 0; corner < 4; ++corner) {
            // The patch takes offsets in grid units of length from the left-bottom corner, not
            // fractions of the cell, so the far corner is (1, 0.4) here.
            const double s = corners[corner][0];
            const double t = corners[corner][1];
            EXPECT_NEAR(patch.Evaluate(s, t), data[0][corner], 1e-9);
            EXPECT_NEAR(patch.Derivative(1, 0, s, t), data[1][corner], 1e-9);
            EXPECT_NEAR(patch.Derivative(0, 1, s, t), data[2][corner], 1e-9);
            EXPECT_NEAR(patch.Derivative(1, 1, s, t), data[3][corner], 1e-9);
        }
    }
}

// ---- exact reproduction ------------------------------------------------------------------------

struct CPlaneCase
{
    const char* name;
    CGridLayout grid;
    double a, b, c;  // z = a + b·x + c·y
};

TEST(FittedSurfaceReproduction, PlaneIsExactWithItsNormal)
{
    // The cases include the smallest allowed grid, steps of very different size along the two
    // axes, and steep slopes. Every segment slope along an axis is the same on a plane, so the fit
    // has to return that slope exactly.
    const CPlaneCase cases[] = {
        {"Smallest grid", {0, 1, 0, 1, 3, 3}, 1.0, 0.0, 0.0},
        {"Tilted", {-2, 3, 1, 4, 6, 4}, 0.5, 2.0, -1.5},
        {"Fine and narrow", {10, 10.01, -3, 7, 5, 30}, -7.0, 0.25, 0.125},
        {"Steep", {0, 2, 0, 2, 9, 9}, 0.0, -40.0, 25.0},
    };
    std::mt19937 random(3);
    for (const CPlaneCase& pc : cases) {
        SCOPED_TRACE(pc.name);
        const auto plane = [&pc](double x, double y) { return pc.a + pc.b * x + pc.c * y; };
        CAkimaUniformFittedSurface surface;
        ASSERT_TRUE(surface.Fit(pc.grid.xMin, pc.grid.xMax, pc.grid.yMin, pc.grid.yMax,
                                pc.grid.Sample(plane)));
        // The normal to z = a + bx + cy is (b, c, -1) over this length; for slopes 2 and -1.5 the
        // length is √7.25. The minus sign makes it point downward.
        const double length = std::sqrt(pc.b * pc.b + pc.c * pc.c + 1.0);
        std::uniform_real_distribution<double> xs(pc.grid.xMin, pc.grid.xMax);
        std::uniform_real_distribution<double> ys(pc.grid.yMin, pc.grid.yMax);
        for (int i = 0; i < 200; ++i) {
            const double x = xs(random);
            const double y = ys(random);
            // The allowance grows with the height, since the steep plane reaches values where a
            // fixed 1e-9 would be a tighter relative demand.
            EXPECT_NEAR(ValueAt(surface, x, y), plane(x, y), 1e-9 * (1 + std::abs(plane(x, y))));
            CDPoint3D normal;
            ASSERT_TRUE(surface.GetNormal(x, y, normal));
            EXPECT_NEAR(normal.x, pc.b / length, 1e-9);
            EXPECT_NEAR(normal.y, pc.c / length, 1e-9);
            EXPECT_NEAR(normal.z, -1.0 / length, 1e-9);
        }
    }
}

TEST(FittedSurfaceReproduction, SaddleNeedsTheCrossDerivativeAtEdgesAndCorners)
{
    // x·y is linear along every grid line, so the slopes are exact and only a cross derivative
    // of 1 at every grid point (edges and corners included) gives the saddle back.
    const CGridLayout grid{-1.0, 2.0, 0.0, 1.5, 4, 4};
    const auto saddle = [](double x, double y) { return x * y; };
    CAkimaUniformFittedSurface surface;
    ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, grid.Sample(saddle)));
    for (int i = 0; i <= 30; ++i) {
        for (int j = 0; j <= 30; ++j) {
            // Multiplying before dividing lets the last sample fall exactly on the limit: 3 · 30 /
            // 30 - 1 = 2. A point even slightly past the limit would have no value.
            const double x = grid.xMin + (grid.xMax - grid.xMin) * i / 30.0;
            const double y = grid.yMin + (grid.yMax - grid.yMin) * j / 30.0;
            EXPECT_NEAR(ValueAt(surface, x, y), x * y, 1e-12) << x << ", " << y;
            // For z = x·y the slope along x is y and the slope along y is x, so the two are
            // expected crosswise.
            const std::array<double, 2> slopes = SlopesAt(surface, x, y);
            EXPECT_NEAR(slopes[0], y, 1e-9);
            EXPECT_NEAR(slopes[1], x, 1e-9);
        }
    }
}

TEST(FittedSurfaceReproduction, GridHeightsComeBackOnRandomGrids)
{
    for (unsigned seed = 1; seed <= 5; ++seed) {
        SCOPED_TRACE(seed);
        // The seeds 1 to 5 give grids from 4 by 5 to 8 by 13 points, with unequal steps along the
        // axes.
        const CGridLayout grid{
            -3.0, 4.0, 2.0, 3.0, static_cast<int>(3 + seed), static_cast<int>(3 + 2 * seed)};
        const CGrid z = RandomGrid(grid.nx, grid.ny, seed);
        CAkimaUniformFittedSurface surface;
        ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, z));
        for (int r = 0; r < grid.ny; ++r)
            for (int c = 0; c < grid.nx; ++c)
                EXPECT_NEAR(ValueAt(surface, grid.X(c), grid.Y(r)), Height(z, r, c), 1e-10)
                    << "row " << r << ", column " << c;
    }
}

// ---- cells and the edge of the grid ---------------------------------------------------------

TEST(FittedSurfaceCells, LookupAlongEachAxis)
{
    const CGridLayout grid{1.0, 4.0, -2.0, 0.0, 4, 5};  // x step 1, y step 0.5
    CAkimaUniformFittedSurface surface;
    ASSERT_TRUE(
        surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, RandomGrid(grid.nx, grid.ny, 5)));
    struct CCellCase
    {
        // The query is x, and the other fields are what FindCellX should answer: whether a cell
        // was found, its number, and the distance from the cell's left edge.
        double x;
        bool found;
        int index;
        double offset;
    };
    // A grid line between two cells belongs to the cell on its right: x = 2 is cell 1 with offset
    // 0. The last line has no cell to its right, so x = 4 stays in cell 2 with the full offset 1.
    // The value -7 marks outputs that a failed lookup must leave alone.
    const CCellCase xCases[] = {
        {1.0, true, 0, 0.0},      {1.25, true, 0, 0.25},  {2.0, true, 1, 0.0},
        {3.75, true, 2, 0.75},    {4.0, true, 2, 1.0},    {0.999, false, -7, -7.0},
        {4.001, false, -7, -7.0}, {NaN, false, -7, -7.0},
    };
    for (const CCellCase& c : xCases) {
        SCOPED_TRACE(testing::Message() << "x=" << c.x);
        int index = -7;
        double offset = -7.0;
        EXPECT_EQ(surface.FindCellX(c.x, index, offset), c.found);
        EXPECT_EQ(index, c.index);
        EXPECT_NEAR(offset, c.offset, 1e-12);
    }
    int index = -7;
    double offset = -7.0;
    EXPECT_TRUE(surface.FindCellY(0.0, index, offset));
    EXPECT_EQ(index, 3);
    EXPECT_NEAR(offset, 0.5, 1e-12);
    // Worked through: -1.2 lies 0.8 above the lower limit, and 0.8 / 0.5 = 1.6 puts it in cell 1,
    // with 0.8 - 0.5 = 0.3 left over.
    EXPECT_TRUE(surface.FindCellY(-1.2, index, offset));
    EXPECT_EQ(index, 1);
    EXPECT_NEAR(offset, 0.3, 1e-12);
    EXPECT_FALSE(surface.FindCellY(0.1, index, offset));
}

TEST(FittedSurfaceCells, EdgesBelongAndOutsideIsNeutral)
{
    const CGridLayout grid{0.0, 2.0, 0.0, 3.0, 5, 4};
    const CGrid z = RandomGrid(grid.nx, grid.ny, 9);
    CAkimaUniformFittedSurface surface;
    ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, z));

    // The far corner is a grid point of the last cell.
    EXPECT_NEAR(ValueAt(surface, 2.0, 3.0), Height(z, 3, 4), 1e-10);
    EXPECT_NEAR(ValueAt(surface, 2.0, 0.0), Height(z, 0, 4), 1e-10);

    // The points miss the grid by as little as 1e-9, so the limits have no slack. NaN and infinity
    // must be refused as well, although NaN answers false to every ordering comparison.
    const double outside[][2] = {{-1e-9, 1.0},      {2.0 + 1e-9, 1.0}, {1.0, -1e-9},
                                 {1.0, 3.0 + 1e-9}, {NaN, 1.0},        {1.0, Inf}};
    for (const auto& p : outside) {
        SCOPED_TRACE(testing::Message() << p[0] << ", " << p[1]);
        // A failed GetValue overwrites the old 5 with zero, and a failed GetNormal writes (0, 0,
        // -1). FindCellX behaves differently and leaves its outputs as they were.
        double value = 5.0;
        EXPECT_FALSE(surface.GetValue(p[0], p[1], value));
        EXPECT_EQ(value, 0.0);
        CDPoint3D normal(1, 2, 3);
        EXPECT_FALSE(surface.GetNormal(p[0], p[1], normal));
        EXPECT_EQ(normal, CDPoint3D(0, 0, -1));
    }

    // The rectangle is given by its centre and its sizes: the middle of 0 to 2 and 0 to 3 is (1,
    // 1.5).
    CDAxisAlignedRect expected({1.0, 1.5}, 2.0, 3.0);
    EXPECT_EQ(surface.GetBounds(), expected);
}

// ---- refused tables -------------------------------------------------------------------------

struct CRefusedCase
{
    std::string name;
    CGridLayout grid;
    CGrid z;
};

std::vector<CRefusedCase> RefusedCases()
{
    // A table that would fit; the damaged ones are copies of it with one change each, so a refusal
    // can be put down to that change.
    const CGrid good = RandomGrid(4, 4, 2);
    CGrid shortRow = good;
    shortRow[2].pop_back();
    CGrid longRow = good;
    longRow[3].push_back(1.0);
    CGrid nanHeight = good;
    nanHeight[1][2] = NaN;
    CGrid infHeight = good;
    infHeight[3][0] = -Inf;
    // Finite heights whose slopes overflow.
    CGrid overflowing = good;
    // Neighbours alternate between 1e308 and -1e308. Each height is finite, but the difference of
    // two is 2e308, beyond the largest double of about 1.8e308.
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            overflowing[r][c] = (r + c) % 2 == 0 ? 1e308 : -1e308;
    const CGridLayout unit{0, 1, 0, 1, 4, 4};

    // Layouts given as four limits keep the default counts, which doesn't matter, since just the
    // limits are passed to Fit and the size comes from the table. RangeOverflows has finite limits
    // whose difference, 3.4e308, isn't finite. In StepCubeOverflows the step is about 3.3e103, and
    // its cube exceeds the range of a double although the step itself is harmless.
    return {
        {"TwoRows", unit, RandomGrid(4, 2, 3)},
        {"TwoColumns", unit, RandomGrid(2, 4, 3)},
        {"NoRows", unit, {}},
        {"EmptyRows", unit, CGrid(4)},
        {"EqualXLimits", {1, 1, 0, 1}, good},
        {"ReversedXLimits", {1, 0, 0, 1}, good},
        {"EqualYLimits", {0, 1, 2, 2}, good},
        {"ReversedYLimits", {0, 1, 3, 2}, good},
        {"XRangeTooShort", {0, 0.00009, 0, 1}, good},
        {"YRangeTooShort", {0, 1, 5, 5.00009}, good},
        {"NaNLimit", {NaN, 1, 0, 1}, good},
        {"InfiniteLimit", {0, Inf, 0, 1}, good},
        {"RangeOverflows", {-1.7e308, 1.7e308, 0, 1}, good},
        {"ShortRow", unit, shortRow},
        {"LongRow", unit, longRow},
        {"NaNHeight", unit, nanHeight},
        {"InfiniteHeight", unit, infHeight},
        {"SlopesOverflow", {0, 0.001, 0, 0.001}, overflowing},
        // The patches work in powers of the offsets up to the cube of each step.
        {"StepCubeOverflows", {0, 1, 0, 1e104}, good},
        {"StepsOfHugeRanges", {3.4e79, 1.85e159, -9.9e115, 0}, good},
    };
}

// Limits and heights of a file that made the patches overflow: no normal may come of them.
TEST(FittedSurfaceFit, RefusesPatchesThatOverflowAndNeverAnswersAnInfiniteNormal)
{
    // 34 rows of 10 columns, flat apart from three heights in the first row.
    CGrid z(34, std::vector<double>(10, 0.0));
    z[0][0] = z[0][1] = z[0][2] = 1.3824172084878715e+306;
    CAkimaUniformFittedSurface surface;
    // The y range is about 8.5e301, which makes steps of about 2.6e300 over 33 cells. Their cubes
    // overflow, so the fit has to be refused even though every input is finite.
    EXPECT_FALSE(surface.Fit(-3.2500000074505806, 8.256667e-317, 1.382331824296077e+306,
                             1.3824172084878715e+306, z));
    CDPoint3D normal;
    // The point lies between the limits given above, so the refusal can't come from asking outside
    // the grid.
    EXPECT_FALSE(surface.GetNormal(-3.0694444514811039, 1.3823331179959526e+306, normal));
    EXPECT_EQ(normal, CDPoint3D(0, 0, -1));
}

// Grid points of very long axes lie on their cells' lines, whatever the rounding of the step
// at such magnitudes; a range whose step cubes overflow is refused instead.
TEST(FittedSurfaceCells, GridPointsOfHugeRangesFindTheirCells)
{
    struct CHugeCase
    {
        double minimum;
        double maximum;
        bool fits;
    } const cases[] = {
        {0, 1e14, true},       {3.4e79, 1.34e80, true},   {-1e100, 1e100, true},
        {3.4e79, 1e102, true}, {3.4e79, 1.85e159, false}, {3.4e79, 1e272, false},
    };
    // 39 points make 38 cells. For 3.4e79 to 1e102 the step is about 2.6e100 and its cube about
    // 1.8e301, which still fits; for 1.85e159 the cube is far out of range.
    constexpr int count = 39;
    for (const CHugeCase& c : cases) {
        for (const bool alongX : {true, false}) {
            SCOPED_TRACE(testing::Message()
                         << c.minimum << " to " << c.maximum << (alongX ? " along x" : " along y"));
            const CGridLayout grid = alongX ? CGridLayout{c.minimum, c.maximum, 0, 1, count, 5}
                                            : CGridLayout{0, 1, c.minimum, c.maximum, 5, count};
            CAkimaUniformFittedSurface surface;
            // All heights are zero. A fitted surface therefore answers zero at every grid point,
            // and a refused one answers zero as its neutral value, so the loop below can expect
            // the same number in both cases.
            EXPECT_EQ(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax,
                                  CGrid(static_cast<std::size_t>(grid.ny),
                                        std::vector<double>(static_cast<std::size_t>(grid.nx)))),
                      c.fits);
            for (int i = 0; i < count; ++i) {
                // The step times the index can round to slightly more than the limit, which would
                // count as outside; the minimum brings the last grid line back onto it.
                const double x = alongX ? std::min(grid.X(i), grid.xMax) : 0.5;
                const double y = alongX ? 0.5 : std::min(grid.Y(i), grid.yMax);
                double value = NaN;
                EXPECT_EQ(surface.GetValue(x, y, value), c.fits) << "grid line " << i;
                EXPECT_EQ(value, 0.0) << "grid line " << i;
            }
        }
    }
}

TEST(FittedSurfaceFit, RefusesTablesItCannotFitAndStaysEmpty)
{
    for (const CRefusedCase& c : RefusedCases()) {
        SCOPED_TRACE(c.name);
        // A surface that held a good fit before is emptied by the refused one.
        CAkimaUniformFittedSurface surface;
        // Gives the surface something to lose. The point (0.5, 0.5) queried below has a value in
        // this fit, so a false answer shows that the refused fit cleared it.
        ASSERT_TRUE(surface.Fit(0, 1, 0, 1, RandomGrid(3, 3, 4)));
        EXPECT_FALSE(surface.Fit(c.grid.xMin, c.grid.xMax, c.grid.yMin, c.grid.yMax, c.z));
        double value = 5.0;
        EXPECT_FALSE(surface.GetValue(0.5, 0.5, value));
        EXPECT_EQ(value, 0.0);
        CDPoint3D normal;
        EXPECT_FALSE(surface.GetNormal(0.5, 0.5, normal));
        EXPECT_EQ(normal, CDPoint3D(0, 0, -1));
        // The bounds go too, so a caller can't read the limits of the earlier fit from an emptied
        // surface.
        EXPECT_FALSE(surface.GetBounds().IsSet());
    }
}

TEST(FittedSurfaceFit, UnfittedSurfaceAnswersNeutrally)
{
    const CAkimaUniformFittedSurface surface;
    double value = 5.0;
    EXPECT_FALSE(surface.GetValue(0.0, 0.0, value));
    EXPECT_EQ(value, 0.0);
    CDPoint3D normal;
    EXPECT_FALSE(surface.GetNormal(0.0, 0.0, normal));
    EXPECT_EQ(normal, CDPoint3D(0, 0, -1));
}

TEST(FittedSurfaceFit, RefitReplacesTheSurface)
{
    CAkimaUniformFittedSurface surface;
    ASSERT_TRUE(surface.Fit(
        0, 10, 0, 10,
        CGridLayout{0, 10, 0, 10, 6, 6}.Sample([](double x, double y) { return x + y; })));
    const CGridLayout small{0, 1, 0, 1, 3, 3};
    // Smaller than the first fit in both range and number of points, so anything left over from
    // the first would show.
    ASSERT_TRUE(surface.Fit(0, 1, 0, 1, small.Sample([](double, double) { return 4.0; })));
    EXPECT_NEAR(ValueAt(surface, 0.3, 0.6), 4.0, 1e-12);
    double value = 0.0;
    // The point (5, 5) lay inside the first grid but is outside the new one, so the old range must
    // be gone.
    EXPECT_FALSE(surface.GetValue(5.0, 5.0, value));
}

// ---- Akima's behaviour: no overshoot at steps, local influence ----------------------------------

struct CStepCase
{
    const char* name;
    std::function<double(double, double)> f;
    // Chooses the axis that the test walks along when it checks that heights never fall; the other
    // axis is the one held fixed.
    bool risesAlongX;
};

TEST(FittedSurfaceShape, StepsAndTerracesStayWithinTheirHeightsAndRiseMonotonically)
{
    // Grid lines at whole numbers; a step sits between two grid lines.
    const CGridLayout grid{0.0, 8.0, 0.0, 6.0, 9, 7};
    // The edges at 3.5 and 2.5 fall between grid lines, so no grid point sits on a jump. The
    // terraces have the heights 0, 0, 0, 1, 1, 1, 2, 2, 2 at x = 0 to 8, which puts their risers
    // between 2 and 3 and between 5 and 6.
    const CStepCase cases[] = {
        {"StepAlongX", [](double x, double) { return x < 3.5 ? 0.0 : 1.0; }, true},
        {"StepAlongY", [](double, double y) { return y < 2.5 ? -2.0 : 3.0; }, false},
        {"TerracesAlongX", [](double x, double) { return std::floor(x / 3.0); }, true},
    };
    for (const CStepCase& sc : cases) {
        SCOPED_TRACE(sc.name);
        const CGrid z = grid.Sample(sc.f);
        double low = Inf;
        double high = -Inf;
        for (const std::vector<double>& row : z) {
            low = std::min(low, *std::min_element(row.begin(), row.end()));
            high = std::max(high, *std::max_element(row.begin(), row.end()));
        }
        CAkimaUniformFittedSurface surface;
        // The flat stretches make this work. At the foot of a terrace riser the segment slopes are
        // 0, 0, 1, 0: the rising segment has the weight |0 - 0| = 0, so the slope there is 0 and
        // the patch can't dip or overshoot.
        ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, z));
        constexpr int samples = 160;
        for (int j = 0; j <= samples; ++j) {
            // Starts afresh for each line, since heights are compared along the rise and not from
            // the end of one line to the start of the next.
            double previous = -Inf;
            for (int i = 0; i <= samples; ++i) {
                const double along = static_cast<double>(i) / samples;
                const double across = static_cast<double>(j) / samples;
                const double x =
                    grid.xMin + (grid.xMax - grid.xMin) * (sc.risesAlongX ? along : across);
                const double y =
                    grid.yMin + (grid.yMax - grid.yMin) * (sc.risesAlongX ? across : along);
                const double value = ValueAt(surface, x, y);
                EXPECT_GE(value, low - 1e-12) << x << ", " << y;
                EXPECT_LE(value, high + 1e-12) << x << ", " << y;
                EXPECT_GE(value, previous - 1e-12) << x << ", " << y;
                previous = value;
            }
        }
        // Away from the risers the surface is exactly flat: no ripples spread from a step.
        if (sc.risesAlongX) {
            // These points lie in the first and the seventh cell, whose corners all have the same
            // height, so the surface must equal the step function itself there.
            EXPECT_NEAR(ValueAt(surface, 0.5, 2.2), sc.f(0.5, 2.2), 1e-12);
            EXPECT_NEAR(ValueAt(surface, 6.5, 4.7), sc.f(6.5, 4.7), 1e-12);
        } else {
            EXPECT_NEAR(ValueAt(surface, 3.3, 0.5), -2.0, 1e-12);
            EXPECT_NEAR(ValueAt(surface, 7.1, 5.5), 3.0, 1e-12);
        }
    }
}

TEST(FittedSurfaceShape, GridLineSlopesLieBetweenTheNeighbouringSegmentSlopes)
{
    for (unsigned seed = 20; seed < 25; ++seed) {
        SCOPED_TRACE(seed);
        const CGridLayout grid{-1.0, 5.0, 0.0, 2.0, 7, 5};
        const CGrid z = RandomGrid(grid.nx, grid.ny, seed);
        CAkimaUniformFittedSurface surface;
        ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, z));
        // Stops one short of each border, because the comparison needs a segment on both sides of
        // the grid point.
        for (int r = 1; r + 1 < grid.ny; ++r) {
            for (int c = 1; c + 1 < grid.nx; ++c) {
                SCOPED_TRACE(testing::Message() << "row " << r << ", column " << c);
                const std::array<double, 2> slopes = SlopesAt(surface, grid.X(c), grid.Y(r));
                // The Akima slope is an average of these two with weights that are never negative,
                // so it can't leave their interval. If the left slope is 3 and the right one is
                // -2, the result lies between -2 and 3.
                const double left = (Height(z, r, c) - Height(z, r, c - 1)) / grid.XStep();
                const double right = (Height(z, r, c + 1) - Height(z, r, c)) / grid.XStep();
                EXPECT_GE(slopes[0], std::min(left, right) - 1e-9);
                EXPECT_LE(slopes[0], std::max(left, right) + 1e-9);
                const double below = (Height(z, r, c) - Height(z, r - 1, c)) / grid.YStep();
                const double above = (Height(z, r + 1, c) - Height(z, r, c)) / grid.YStep();
                EXPECT_GE(slopes[1], std::min(below, above) - 1e-9);
                EXPECT_LE(slopes[1], std::max(below, above) + 1e-9);
            }
        }
    }
}

TEST(FittedSurfaceShape, InnerCellsStayCloseToTheRangeOfTheirNeighbourhood)
{
    // With slopes inside the neighbouring segment slopes and central cross differences, a
    // bicubic Hermite patch strays at most R/4 + R/4 + R/32 beyond the range R of the 4 × 4
    // grid points around its cell (the Hermite basis bounds σ(1 − σ) ≤ 1/4).
    for (unsigned seed = 30; seed < 36; ++seed) {
        SCOPED_TRACE(seed);
        const CGridLayout grid{0.0, 7.0, 0.0, 6.0, 8, 7};
        const CGrid z = RandomGrid(grid.nx, grid.ny, seed);
        CAkimaUniformFittedSurface surface;
        ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, z));
        // The bounds keep rows r - 1 to r + 2 inside the grid, so the full block of 4 by 4 heights
        // exists around every cell tested.
        for (int r = 1; r + 2 < grid.ny; ++r) {
            for (int c = 1; c + 2 < grid.nx; ++c) {
                double low = Inf;
                double high = -Inf;
                for (int i = r - 1; i <= r + 2; ++i)
                    for (int j = c - 1; j <= c + 2; ++j) {
                        low = std::min(low, Height(z, i, j));
                        high = std::max(high, Height(z, i, j));
                    }
                // The three shares add up to 8/32 + 8/32 + 1/32 = 17/32. For a neighbourhood with
                // a range of 10 the surface may go 5.3125 beyond it.
                const double margin = (high - low) * 17.0 / 32.0 + 1e-9;
                for (int i = 0; i <= 8; ++i)
                    for (int j = 0; j <= 8; ++j) {
                        const double x = grid.X(c) + grid.XStep() * i / 8.0;
                        const double y = grid.Y(r) + grid.YStep() * j / 8.0;
                        const double value = ValueAt(surface, x, y);
                        EXPECT_GE(value, low - margin) << x << ", " << y;
                        EXPECT_LE(value, high + margin) << x << ", " << y;
                    }
            }
        }
    }
}

TEST(FittedSurfaceShape, AHeightOnlyShapesTheCellsNearIt)
{
    const CGridLayout grid{0.0, 11.0, 0.0, 11.0, 12, 12};
    const CGrid z = RandomGrid(grid.nx, grid.ny, 40);
    CGrid changed = z;
    const int r0 = 6;
    const int c0 = 5;
    // The two tables differ in this one height, so any difference between the surfaces comes from
    // it.
    changed[r0][c0] += 3.0;
    CAkimaUniformFittedSurface before;
    CAkimaUniformFittedSurface after;
    ASSERT_TRUE(before.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, z));
    ASSERT_TRUE(after.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, changed));
    // Slopes reach two grid points, cross differences one, and a cell reads its four corners:
    // cells c0 − 3 to c0 + 2 (and likewise for rows) may change, all others must not.
    int changedCells = 0;
    for (int r = 0; r + 1 < grid.ny; ++r) {
        for (int c = 0; c + 1 < grid.nx; ++c) {
            // The grid step is 1, so these offsets land inside the cell, away from its edges and
            // its middle, where a change might cancel or vanish.
            const double x = grid.X(c) + 0.37;
            const double y = grid.Y(r) + 0.61;
            // In numbers this is rows 3 to 8 and columns 2 to 7. The lower side reaches one cell
            // further because a cell also reads the grid points at its upper end: cell c0 - 3 has
            // c0 - 2 as its right edge.
            const bool near = r >= r0 - 3 && r <= r0 + 2 && c >= c0 - 3 && c <= c0 + 2;
            const double difference = ValueAt(after, x, y) - ValueAt(before, x, y);
            if (near) {
                changedCells += difference != 0.0 ? 1 : 0;
            } else {
                // Exact equality is right here: with the same inputs these cells go through the
                // same arithmetic, so even a rounding difference would mean that the changed
                // height reached them.
                EXPECT_EQ(difference, 0.0) << "cell row " << r << ", column " << c;
            }
        }
    }
    // More than the four cells that touch the changed point, which shows that the height also acts
    // through the slopes of its neighbours.
    EXPECT_GT(changedCells, 4);
}

// ---- normals
// -------------------------------------------------------------------------------------

TEST(FittedSurfaceNormal, IsUnitAndMatchesTheFiniteDifferenceSlope)
{
    const CGridLayout grid{-2.0, 3.0, 1.0, 4.0, 8, 6};
    const CGrid z = RandomGrid(grid.nx, grid.ny, 50);
    CAkimaUniformFittedSurface surface;
    ASSERT_TRUE(surface.Fit(grid.xMin, grid.xMax, grid.yMin, grid.yMax, z));
    std::mt19937 random(51);
    const double delta = 1e-6;
    // The samples keep delta away from the limits, so the shifted points x ± delta and y ± delta
    // still lie on the grid and have values.
    std::uniform_real_distribution<double> xs(grid.xMin + delta, grid.xMax - delta);
    std::uniform_real_distribution<double> ys(grid.yMin + delta, grid.yMax - delta);
    for (int i = 0; i < 300; ++i) {
        const double x = xs(random);
        const double y = ys(random);
        SCOPED_TRACE(testing::Message() << x << ", " << y);
        CDPoint3D normal;
        ASSERT_TRUE(surface.GetNormal(x, y, normal));
        EXPECT_NEAR(normal.x * normal.x + normal.y * normal.y + normal.z * normal.z, 1.0, 1e-12);
        EXPECT_LT(normal.z, 0.0);
        // A central difference, whose error falls with the square of delta. It uses GetValue alone
        // and so checks the normals against the heights independently.
        const double fx =
            (ValueAt(surface, x + delta, y) - ValueAt(surface, x - delta, y)) / (2 * delta);
        const double fy =
            (ValueAt(surface, x, y + delta) - ValueAt(surface, x, y - delta)) / (2 * delta);
        // The allowance grows with the slope, since a steep place loses more digits in the
        // difference than a flat one.
        EXPECT_NEAR(-normal.x / normal.z, fx, 1e-5 * (1 + std::abs(fx)));
        EXPECT_NEAR(-normal.y / normal.z, fy, 1e-5 * (1 + std::abs(fy)));
    }
}

}  // namespace
