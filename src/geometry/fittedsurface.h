// CAkimaUniformFittedSurface: a smooth height surface z(x, y) fitted to heights given on a
// uniform rectangular grid, and CArray2D, the flat row-by-row table it keeps its patches in.
//
// Contract:
// - The grid: row r of the height table lies at y = yMin + r·yStep, value c of a row at
//   x = xMin + c·xStep; steps are (max − min) / (count − 1). Coordinates and heights share one
//   length unit; the surface does not know which.
// - Slopes along the grid lines are Akima's local estimates: a weighted average of the slopes of
//   the neighbouring grid segments, so a step in the data gives no ripples beside it and a
//   height only shapes the cells within three grid lines of it. Cross derivatives come from
//   second-order finite differences. Every cell carries the bicubic patch that takes the height,
//   both slopes and the cross derivative at its four corners: the surface passes through every
//   grid height and has continuous first derivatives.
// - Fit refuses, with false and an empty surface, a table it cannot fit: limits not in
//   increasing order, a range below MINIMUM_RANGE, fewer than 3 rows or columns, rows of
//   different lengths, heights or limits that are not finite numbers, and heights or steps so
//   large that a slope, a patch coefficient or a value computed from a patch would overflow. The
//   table usually comes from a user's file, so none of these is a programming error, and a
//   fitted surface answers finite values only.
// - Queries answer for the closed rectangle [xMin, xMax] × [yMin, yMax]; outside it, and on a
//   surface without a successful fit, they answer false with a neutral value (height 0, normal
//   (0, 0, −1)). The normal is (dz/dx, dz/dy, −1) made unit length: it points down.
// A surface is fitted once and then only read; concurrent reads are safe.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/point3d.h"

#include <array>
#include <cassert>
#include <cstddef>
#include <span>
#include <vector>

// A table of rows × columns elements stored row after row in one array.
template <class T>
class CArray2D
{
  public:
    // Sizes the table; both counts must be above 0 (programming error otherwise, and the table
    // is cleared). Existing elements are not kept in place.
    void SetSize(int columns, int rows)
    {
        assert(columns > 0 && rows > 0 && "a table needs at least one row and one column");
        if (columns <= 0 || rows <= 0) {
            Clear();
            return;
        }
        m_columns = columns;
        m_rows = rows;
        m_data.assign(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows), T{});
    }
    void Clear()
    {
        m_data.clear();
        m_columns = 0;
        m_rows = 0;
    }
    [[nodiscard]] bool IsEmpty() const { return m_data.empty(); }

    // The elements of one row; a row index outside the table is a programming error and gives
    // an empty row.
    [[nodiscard]] std::span<T> GetRow(int row)
    {
        assert(row >= 0 && row < m_rows && "row index outside the table");
        if (row < 0 || row >= m_rows) return {};
        return {m_data.data() + Offset(row), static_cast<std::size_t>(m_columns)};
    }
    [[nodiscard]] std::span<const T> GetRow(int row) const
    {
        assert(row >= 0 && row < m_rows && "row index outside the table");
        if (row < 0 || row >= m_rows) return {};
        return {m_data.data() + Offset(row), static_cast<std::size_t>(m_columns)};
    }

  private:
    [[nodiscard]] std::size_t Offset(int row) const
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(m_columns);
    }

    int m_rows = 0;
    int m_columns = 0;
    std::vector<T> m_data;
};

class CAkimaUniformFittedSurface
{
  public:
    // The shortest x or y range a grid may span.
    static constexpr double MINIMUM_RANGE = 0.0001;
    // The fewest grid lines along each axis: the slope estimate needs two segments.
    static constexpr int MINIMUM_COUNT = 3;

    // One cell's bicubic patch p(s, t) = Σ A[i][j]·s^i·t^j, i and j from 0 to 3, where s and t
    // are measured from the cell's left and lower grid lines. A new patch is 0 everywhere.
    class CPolynomial
    {
      public:
        // The partial derivative taken a times in s and b times in t at (s, t); an order above 3
        // gives 0, a negative order is a programming error and gives 0.
        [[nodiscard]] double Derivative(int a, int b, double s, double t) const;
        // p(s, t) by nested multiplication, t first.
        [[nodiscard]] double Evaluate(double s, double t) const;
        // A[i][j]; i or j outside 0 to 3 is a programming error and reaches the nearest valid
        // coefficient.
        double& Coefficient(int i, int j);
        [[nodiscard]] double Coefficient(int i, int j) const;

      private:
        [[nodiscard]] static std::size_t Index(int i, int j);

        std::array<double, 16> m_coefficients{};
    };

    // One quantity at a cell's four corners, in the order of the CORNER_ constants.
    using CCornerValues = std::array<double, 4>;
    static constexpr std::size_t CORNER_LEFT_BOTTOM = 0;
    static constexpr std::size_t CORNER_LEFT_TOP = 1;
    static constexpr std::size_t CORNER_RIGHT_BOTTOM = 2;
    static constexpr std::size_t CORNER_RIGHT_TOP = 3;

    CAkimaUniformFittedSurface() = default;
    virtual ~CAkimaUniformFittedSurface() = default;
    CAkimaUniformFittedSurface(const CAkimaUniformFittedSurface&) = default;
    CAkimaUniformFittedSurface& operator=(const CAkimaUniformFittedSurface&) = default;

    // --- fitting ------------------------------------------------------------------------------
    // Fits the surface to z (z[r][c] at x = xMin + c·xStep, y = yMin + r·yStep). False, with the
    // patches cleared, when the table is refused (see the contract); a refit starts afresh.
    bool Fit(double xMin, double xMax, double yMin, double yMax,
             const std::vector<std::vector<double>>& z);

    // --- queries ------------------------------------------------------------------------------
    // The height at (x, y); outside the grid value = 0 and false.
    bool GetValue(double x, double y, double& value) const;
    // The unit normal (dz/dx, dz/dy, −1)/length at (x, y); outside the grid (0, 0, −1) and false.
    bool GetNormal(double x, double y, CDPoint3D& normal) const;
    // The grid's extent; the unset box before a successful fit.
    [[nodiscard]] const CDAxisAlignedRect& GetBounds() const { return m_bounds; }

    // --- the pieces of the fit ----------------------------------------------------------------
    // Akima's slope at the grid point between the segments of slopes m2 and m3, given the
    // segment slopes m1 to m4 in order along the grid line. Comparisons are exact.
    [[nodiscard]] static double AkimaSlope(double m1, double m2, double m3, double m4);
    // Fills patch with the bicubic that takes the given heights, x slopes, y slopes and cross
    // derivatives at the four corners of a cell of the fitted grid's x and y steps.
    void ComputePatch(CPolynomial& patch, const CCornerValues& height, const CCornerValues& xSlope,
                      const CCornerValues& ySlope, const CCornerValues& crossDerivative) const;
    // The cell holding a coordinate along one axis and the coordinate's offset from the cell's
    // lower grid line; a coordinate on the last grid line belongs to the last cell. False outside
    // [minimum, maximum] (NaN included), with index and offset unchanged.
    bool FindCellX(double x, int& index, double& offset) const;
    bool FindCellY(double y, int& index, double& offset) const;

  private:
    // The patch and the offsets (s, t) inside it at (x, y); null outside the grid.
    [[nodiscard]] const CPolynomial* FindPatch(double x, double y, double& s, double& t) const;

    int m_xCount = 0;
    double m_xMin = 0.0;
    double m_xMax = 0.0;
    double m_xStep = 0.0;
    int m_yCount = 0;
    double m_yMin = 0.0;
    double m_yMax = 0.0;
    double m_yStep = 0.0;
    // ny − 1 rows by nx − 1 columns, one patch per cell.
    CArray2D<CPolynomial> m_patches;
    CDAxisAlignedRect m_bounds;
};
