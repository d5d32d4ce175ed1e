#include "geometry/fittedsurface.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <limits>

namespace {

// n! / (n − k)!: the factor a power picks up when it is differentiated k times.
double FallingFactorial(int n, int k)
{
    double product = 1.0;
    for (int i = 0; i < k; ++i)
        product *= static_cast<double>(n - i);
    return product;
}

// The slopes of the count − 1 grid segments of a line of values, placed at index 2 onwards and
// extended by two straight-line extrapolations at each end, so that Akima's four-slope stencil
// also has neighbours at the first and last grid points: count + 3 entries in all.
std::vector<double> ExtendedSegmentSlopes(const std::vector<double>& values, double step)
{
    const std::size_t count = values.size();
    std::vector<double> slopes(count + 3, 0.0);
    for (std::size_t k = 0; k + 1 < count; ++k)
        slopes[k + 2] = (values[k + 1] - values[k]) / step;
    slopes[1] = 2.0 * slopes[2] - slopes[3];
    slopes[0] = 2.0 * slopes[1] - slopes[2];
    slopes[count + 1] = 2.0 * slopes[count] - slopes[count - 1];
    slopes[count + 2] = 2.0 * slopes[count + 1] - slopes[count];
    return slopes;
}

// Twice the step times the first derivative at grid index k of a line of n values (n ≥ 3),
// second-order accurate: the central difference inside and the three-point one-sided
// differences at both ends.
template <class Values>
double GridDifference(const Values& f, int n, int k)
{
    if (k == 0) return -3.0 * f(0) + 4.0 * f(1) - f(2);
    if (k == n - 1) return 3.0 * f(n - 1) - 4.0 * f(n - 2) + f(n - 3);
    return f(k + 1) - f(k - 1);
}

// Whether every value the queries compute from the patch over its cell stays finite. Each one,
// and each partial sum of its nested multiplication, is at most 9 times (the factors of the
// cross derivative) the sum of the terms' magnitudes with the steps taken at least 1, so that
// sum must leave room for a factor of 16. Steps whose powers overflow, or whose powers vanish and
// blow up the coefficients, fail the test too.
bool StaysFinite(const CAkimaUniformFittedSurface::CPolynomial& patch, double h, double k)
{
    const double s = std::max(h, 1.0);
    const double t = std::max(k, 1.0);
    double sum = 0.0;
    double sPower = 1.0;
    for (int i = 0; i < 4; ++i, sPower *= s) {
        double tPower = 1.0;
        for (int j = 0; j < 4; ++j, tPower *= t)
            sum += std::fabs(patch.Coefficient(i, j)) * sPower * tPower;
    }
    return std::isfinite(16.0 * sum);
}

// The cell of a coordinate along one axis of count grid lines from minimum in equal steps.
bool FindCell(double coordinate, double minimum, double maximum, double step, int count, int& index,
              double& offset)
{
    if (!(coordinate >= minimum && coordinate <= maximum)) return false;
    if (count < 2 || !(step > 0.0)) return false;

    const double d = coordinate - minimum;
    // The first guess sits one cell low so that rounding in d / step can only leave the walk
    // below a few steps long.
    const double guess = std::floor(d / step) - 1.0;
    int cell = static_cast<int>(std::clamp(guess, 0.0, static_cast<double>(count - 1)));
    while (cell < count - 1) {
        if (d < static_cast<double>(cell + 1) * step) break;
        ++cell;
    }
    // The last grid line closes the last cell.
    if (cell == count - 1) cell = count - 2;

    index = cell;
    offset = coordinate - (static_cast<double>(cell) * step + minimum);
    // Rounding in cell·step + minimum can leave the offset a few units in the last place of the
    // limits past the cell's end, however large those limits are.
    assert(offset <= step + 1e-9 * (std::fabs(minimum) + std::fabs(maximum)) &&
           "offset past the end of its cell");
    return true;
}

}  // namespace

// --- CPolynomial --------------------------------------------------------------------------------

std::size_t CAkimaUniformFittedSurface::CPolynomial::Index(int i, int j)
{
    assert(i >= 0 && i <= 3 && j >= 0 && j <= 3 && "patch coefficient index outside 0 to 3");
    const int row = std::clamp(i, 0, 3);
    const int column = std::clamp(j, 0, 3);
    return static_cast<std::size_t>(row * 4 + column);
}

double& CAkimaUniformFittedSurface::CPolynomial::Coefficient(int i, int j)
{
    return m_coefficients[Index(i, j)];
}

double CAkimaUniformFittedSurface::CPolynomial::Coefficient(int i, int j) const
{
    return m_coefficients[Index(i, j)];
}

double CAkimaUniformFittedSurface::CPolynomial::Evaluate(double s, double t) const
{
    std::array<double, 4> b{};
    for (int i = 0; i < 4; ++i)
        b[static_cast<std::size_t>(i)] =
            ((Coefficient(i, 3) * t + Coefficient(i, 2)) * t + Coefficient(i, 1)) * t +
            Coefficient(i, 0);
    return ((b[3] * s + b[2]) * s + b[1]) * s + b[0];
}

double CAkimaUniformFittedSurface::CPolynomial::Derivative(int a, int b, double s, double t) const
{
    assert(a >= 0 && b >= 0 && "negative derivative order");
    if (a < 0 || b < 0 || a > 3 || b > 3) return 0.0;

    double result = 0.0;
    for (int i = 3; i >= a; --i) {
        double row = 0.0;
        for (int j = 3; j >= b; --j)
            row = row * t + Coefficient(i, j) * FallingFactorial(j, b);
        result = result * s + row * FallingFactorial(i, a);
    }
    return result;
}

// --- fitting ------------------------------------------------------------------------------------

double CAkimaUniformFittedSurface::AkimaSlope(double m1, double m2, double m3, double m4)
{
    if (m2 == m3) return m2;
    if (m1 == m2) return m3 == m4 ? (m2 + m3) / 2.0 : m2;
    if (m3 == m4) return m3;
    const double weight2 = std::abs(m4 - m3);
    const double weight3 = std::abs(m2 - m1);
    return (weight2 * m2 + weight3 * m3) / (weight2 + weight3);
}

void CAkimaUniformFittedSurface::ComputePatch(CPolynomial& patch, const CCornerValues& height,
                                              const CCornerValues& xSlope,
                                              const CCornerValues& ySlope,
                                              const CCornerValues& crossDerivative) const
{
    const double h = m_xStep;
    const double k = m_yStep;
    patch = CPolynomial();

    // The left-bottom corner fixes the constant, linear and bilinear terms.
    patch.Coefficient(0, 0) = height[CORNER_LEFT_BOTTOM];
    patch.Coefficient(1, 0) = xSlope[CORNER_LEFT_BOTTOM];
    patch.Coefficient(0, 1) = ySlope[CORNER_LEFT_BOTTOM];
    patch.Coefficient(1, 1) = crossDerivative[CORNER_LEFT_BOTTOM];

    // Each edge then adds the two higher powers that close the gap between the patch so far
    // and the corner it runs to: a cubic Hermite step along that edge.
    double r = (height[CORNER_RIGHT_BOTTOM] - patch.Evaluate(h, 0.0)) / (h * h);
    double q = (xSlope[CORNER_RIGHT_BOTTOM] - patch.Derivative(1, 0, h, 0.0)) / h;
    patch.Coefficient(2, 0) = 3.0 * r - q;
    patch.Coefficient(3, 0) = (q - 2.0 * r) / h;

    r = (height[CORNER_LEFT_TOP] - patch.Evaluate(0.0, k)) / (k * k);
    q = (ySlope[CORNER_LEFT_TOP] - patch.Derivative(0, 1, 0.0, k)) / k;
    patch.Coefficient(0, 2) = 3.0 * r - q;
    patch.Coefficient(0, 3) = (q - 2.0 * r) / k;

    r = (ySlope[CORNER_RIGHT_BOTTOM] - patch.Derivative(0, 1, h, 0.0)) / (h * h);
    q = (crossDerivative[CORNER_RIGHT_BOTTOM] - patch.Derivative(1, 1, h, 0.0)) / h;
    patch.Coefficient(2, 1) = 3.0 * r - q;
    patch.Coefficient(3, 1) = (q - 2.0 * r) / h;

    r = (xSlope[CORNER_LEFT_TOP] - patch.Derivative(1, 0, 0.0, k)) / (k * k);
    q = (crossDerivative[CORNER_LEFT_TOP] - patch.Derivative(1, 1, 0.0, k)) / k;
    patch.Coefficient(1, 2) = 3.0 * r - q;
    patch.Coefficient(1, 3) = (q - 2.0 * r) / k;

    // The right-top corner leaves four conditions for the four terms of degree two and three in
    // both s and t.
    const double a = (height[CORNER_RIGHT_TOP] - patch.Evaluate(h, k)) / (h * h * k * k);
    const double b = (xSlope[CORNER_RIGHT_TOP] - patch.Derivative(1, 0, h, k)) / (h * k * k);
    const double c = (ySlope[CORNER_RIGHT_TOP] - patch.Derivative(0, 1, h, k)) / (h * h * k);
    const double e = (crossDerivative[CORNER_RIGHT_TOP] - patch.Derivative(1, 1, h, k)) / (h * k);
    patch.Coefficient(2, 2) = 9.0 * a - 3.0 * b - 3.0 * c + e;
    patch.Coefficient(3, 2) = (3.0 * b - 6.0 * a + 2.0 * c - e) / h;
    patch.Coefficient(2, 3) = (3.0 * c - 6.0 * a + 2.0 * b - e) / k;
    patch.Coefficient(3, 3) = (e + 4.0 * a - 2.0 * b - 2.0 * c) / (h * k);
}

bool CAkimaUniformFittedSurface::Fit(double xMin, double xMax, double yMin, double yMax,
                                     const std::vector<std::vector<double>>& z)
{
    m_patches.Clear();
    m_bounds = CDAxisAlignedRect();
    m_xMin = xMin;
    m_xMax = xMax;
    m_yMin = yMin;
    m_yMax = yMax;
    m_xCount = 0;
    m_yCount = 0;
    m_xStep = 0.0;
    m_yStep = 0.0;

    // The table is read from a user's file: every check is a refusal, never an assertion.
    // Written so that NaN limits fail the test too.
    if (!(xMin < xMax) || !(yMin < yMax)) return false;
    // Counts are kept as int, with room for the extended slope tables.
    constexpr std::size_t largestCount =
        static_cast<std::size_t>(std::numeric_limits<int>::max() / 4);
    const std::size_t rows = z.size();
    const std::size_t columns = rows > 0 ? z.front().size() : 0;
    if (rows < MINIMUM_COUNT || columns < MINIMUM_COUNT) return false;
    if (rows > largestCount || columns > largestCount) return false;
    const double xRange = xMax - xMin;
    const double yRange = yMax - yMin;
    if (xRange < MINIMUM_RANGE || yRange < MINIMUM_RANGE) return false;
    if (!std::isfinite(xRange) || !std::isfinite(yRange)) return false;
    for (const std::vector<double>& row : z) {
        if (row.size() != columns) return false;
        if (!std::all_of(row.begin(), row.end(), [](double v) { return std::isfinite(v); }))
            return false;
    }

    const int nx = static_cast<int>(columns);
    const int ny = static_cast<int>(rows);
    const double h = xRange / static_cast<double>(nx - 1);
    const double k = yRange / static_cast<double>(ny - 1);
    if (!(h > 0.0) || !(k > 0.0)) return false;

    // Grid-point slopes along x (per row) and along y (per column) by Akima's estimate.
    CArray2D<double> fx;
    CArray2D<double> fy;
    fx.SetSize(nx, ny);
    fy.SetSize(nx, ny);
    for (int r = 0; r < ny; ++r) {
        const std::vector<double> xs = ExtendedSegmentSlopes(z[static_cast<std::size_t>(r)], h);
        const std::span<double> out = fx.GetRow(r);
        for (std::size_t c = 0; c < columns; ++c)
            out[c] = AkimaSlope(xs[c], xs[c + 1], xs[c + 2], xs[c + 3]);
    }
    std::vector<double> column(rows);
    for (std::size_t c = 0; c < columns; ++c) {
        for (std::size_t r = 0; r < rows; ++r)
            column[r] = z[r][c];
        const std::vector<double> ys = ExtendedSegmentSlopes(column, k);
        for (std::size_t r = 0; r < rows; ++r)
            fy.GetRow(static_cast<int>(r))[c] = AkimaSlope(ys[r], ys[r + 1], ys[r + 2], ys[r + 3]);
    }

    // Cross derivatives: the x difference of every row, then the y difference of those.
    CArray2D<double> dx;
    dx.SetSize(nx, ny);
    for (int r = 0; r < ny; ++r) {
        const std::vector<double>& row = z[static_cast<std::size_t>(r)];
        const auto value = [&row](int c) { return row[static_cast<std::size_t>(c)]; };
        for (int c = 0; c < nx; ++c)
            dx.GetRow(r)[static_cast<std::size_t>(c)] = GridDifference(value, nx, c);
    }
    CArray2D<double> fxy;
    fxy.SetSize(nx, ny);
    const double crossScale = 4.0 * h * k;
    for (int c = 0; c < nx; ++c) {
        const auto ci = static_cast<std::size_t>(c);
        const auto value = [&dx, ci](int r) { return dx.GetRow(r)[ci]; };
        for (int r = 0; r < ny; ++r)
            fxy.GetRow(r)[ci] = GridDifference(value, ny, r) / crossScale;
    }

    m_xCount = nx;
    m_yCount = ny;
    m_xStep = h;
    m_yStep = k;
    m_patches.SetSize(nx - 1, ny - 1);
    bool finite = true;
    for (int r = 0; r + 1 < ny; ++r) {
        for (int c = 0; c + 1 < nx; ++c) {
            const auto gather = [r, c](const CArray2D<double>& table) {
                const auto left = static_cast<std::size_t>(c);
                return CCornerValues{table.GetRow(r)[left], table.GetRow(r + 1)[left],
                                     table.GetRow(r)[left + 1], table.GetRow(r + 1)[left + 1]};
            };
            const auto left = static_cast<std::size_t>(c);
            const std::vector<double>& bottom = z[static_cast<std::size_t>(r)];
            const std::vector<double>& top = z[static_cast<std::size_t>(r) + 1];
            const CCornerValues heights{bottom[left], top[left], bottom[left + 1], top[left + 1]};
            CPolynomial& patch = m_patches.GetRow(r)[left];
            ComputePatch(patch, heights, gather(fx), gather(fy), gather(fxy));
            finite = finite && StaysFinite(patch, h, k);
        }
    }
    // Finite but enormous heights or steps can still overflow in the slopes or the patch terms.
    if (!finite) {
        m_patches.Clear();
        m_xCount = 0;
        m_yCount = 0;
        return false;
    }

    m_bounds.SetFromCenter({(xMin + xMax) / 2.0, (yMin + yMax) / 2.0}, xRange, yRange);
    return true;
}

// --- queries ------------------------------------------------------------------------------------

bool CAkimaUniformFittedSurface::FindCellX(double x, int& index, double& offset) const
{
    return FindCell(x, m_xMin, m_xMax, m_xStep, m_xCount, index, offset);
}

bool CAkimaUniformFittedSurface::FindCellY(double y, int& index, double& offset) const
{
    return FindCell(y, m_yMin, m_yMax, m_yStep, m_yCount, index, offset);
}

const CAkimaUniformFittedSurface::CPolynomial*
CAkimaUniformFittedSurface::FindPatch(double x, double y, double& s, double& t) const
{
    if (m_patches.IsEmpty()) return nullptr;
    int column = 0;
    int row = 0;
    if (!FindCellX(x, column, s) || !FindCellY(y, row, t)) return nullptr;
    return &m_patches.GetRow(row)[static_cast<std::size_t>(column)];
}

bool CAkimaUniformFittedSurface::GetValue(double x, double y, double& value) const
{
    value = 0.0;
    double s = 0.0;
    double t = 0.0;
    const CPolynomial* patch = FindPatch(x, y, s, t);
    if (patch == nullptr) return false;
    value = patch->Evaluate(s, t);
    return true;
}

bool CAkimaUniformFittedSurface::GetNormal(double x, double y, CDPoint3D& normal) const
{
    normal.Set(0.0, 0.0, -1.0);
    double s = 0.0;
    double t = 0.0;
    const CPolynomial* patch = FindPatch(x, y, s, t);
    if (patch == nullptr) return false;
    // (0, 1, fy) × (1, 0, fx): the two tangent directions crossed so that the normal points down.
    normal.Set(patch->Derivative(1, 0, s, t), patch->Derivative(0, 1, s, t), -1.0);
    normal.Normalize();
    return true;
}
