/*
 * Turns either a sphere radius or a text file of measured points into a surface that can be asked
 * for height and normal at any (x, y). Loading runs in one direction: lines become points, the
 * points are sorted into rows, the grid is checked for shape, range and spacing, and only then are
 * the heights fitted. The mode flags set along the way route each query, either to closed-form
 * sphere geometry or to the fitted surface. A surface must therefore be set up before it is
 * queried, and the member queries assert this. The free functions at the end test for a null or
 * unset surface first, so their callers need no such care.
 */
#include "toolpath/adjustmentsurface.h"

#include "core/stringtable.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace {

// "Line %1 of the surface adjustment file is not a point given as x, y, z."
constexpr unsigned kBadLineString = 2067;

constexpr unsigned kHemisphereInvalid = 568;
constexpr unsigned kCannotOpen = 646;
constexpr unsigned kUnusable = 885;
constexpr unsigned kFlat = 886;
constexpr unsigned kNonUniform = 887;

// Two grid coordinates this close lie on one grid line.
constexpr double kSameLine = 0.001;
// The smallest extent along any axis that makes a usable surface.
constexpr double kMinimumRange = 0.005;
// Below this squared distance from the centre the hemisphere is flat (its top).
constexpr double kCentreSquared = 0.0001;

// The result is a view into the caller's text, so that text must outlive it. Carriage return
// counts as a blank because the grid file is opened in binary mode, where a line ending in CR LF
// can keep its CR.
std::string_view Trim(std::string_view text)
{
    constexpr std::string_view blanks = " \t\r\n\v\f";
    const auto first = text.find_first_not_of(blanks);
    if (first == std::string_view::npos) return {};
    const auto last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// A whole field as a finite number; nothing for any other text.
std::optional<double> ParseField(std::string_view field)
{
    field = Trim(field);
    // std::from_chars accepts a leading minus but no plus, so the plus is dropped here.
    if (!field.empty() && field.front() == '+') field.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(field.data(), field.data() + field.size(), value);
    // Parsing stops at the first character that does not fit, so "1.5mm" yields 1.5 with end short
    // of the field's end; comparing end refuses it. The finite test is needed because from_chars
    // also reads "inf" and "nan".
    if (field.empty() || error != std::errc{} || end != field.data() + field.size() ||
        !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The first three non-empty comma-separated fields of a line as a point.
std::optional<CDPoint3D> ParseLine(std::string_view line)
{
    double values[3] = {};
    int count = 0;
    while (count < 3 && !line.empty()) {
        const auto comma = line.find(',');
        const std::string_view field = line.substr(0, comma);
        line = comma == std::string_view::npos ? std::string_view() : line.substr(comma + 1);
        // Empty fields are skipped without being counted, so "1,,2,3" gives the point (1, 2, 3).
        if (Trim(field).empty()) continue;
        const auto value = ParseField(field);
        if (!value) return std::nullopt;
        values[count++] = *value;
    }
    if (count < 3) return std::nullopt;
    return CDPoint3D(values[0], values[1], values[2]);
}

std::string BadLineMessage(int lineNumber)
{
    return GetResourceStringWithArguments(kBadLineString, {std::to_string(lineNumber)});
}

}  // namespace

CResultWMessages CAdjustmentSurface::SetHemisphere(double radius)
{
    CResultWMessages result;
    if (!(radius >= MINIMUM_RADIUS)) {
        result.AddError(kHemisphereInvalid);
        return result;
    }
    m_none = false;
    m_hemisphere = true;
    m_fitted = false;
    m_radius = radius;
    return result;
}

CResultWMessages CAdjustmentSurface::LoadGridFile(const std::filesystem::path& path)
{
    CResultWMessages result;
    // The old surface is given up before the file is opened. Every early return below thus leaves
    // grid mode without a fit, which the queries answer with false.
    m_none = false;
    m_hemisphere = false;
    m_fitted = false;

    std::ifstream file(path, std::ios::binary);
    if (!file) {
        result.AddError(kCannotOpen);
        return result;
    }
    std::vector<CDPoint3D> points;
    std::string line;
    // Blank lines are counted too, so the number in the message matches the line in a text editor.
    for (int lineNumber = 1; std::getline(file, line); ++lineNumber) {
        const std::string_view text = Trim(line);
        if (text.empty()) continue;
        const auto point = ParseLine(text);
        if (!point) {
            result.AddError(BadLineMessage(lineNumber));
            return result;
        }
        points.push_back(*point);
    }

    // Rows: points sorted by y, a step of more than kSameLine starting a new row; each row then
    // sorted by x. Sorting by exact y first keeps the order well defined for near-equal values.
    std::sort(points.begin(), points.end(),
              [](const CDPoint3D& a, const CDPoint3D& b) { return a.y < b.y; });
    // Holds the index of each row's first point plus a closing end index. With y values 0, 0.0004
    // and 1 it becomes 0, 2, 3: two rows, the first of two points.
    std::vector<std::size_t> rowStarts;
    for (std::size_t i = 0; i < points.size(); ++i)
        if (i == 0 || points[i].y - points[i - 1].y > kSameLine) rowStarts.push_back(i);
    rowStarts.push_back(points.size());
    for (std::size_t r = 0; r + 1 < rowStarts.size(); ++r)
        std::sort(points.begin() + static_cast<std::ptrdiff_t>(rowStarts[r]),
                  points.begin() + static_cast<std::ptrdiff_t>(rowStarts[r + 1]),
                  [](const CDPoint3D& a, const CDPoint3D& b) { return a.x < b.x; });

    // The first row's length sets the column count. Fewer than two rows, or no points at all,
    // gives 0 columns, which avoids a division by zero and is refused below, before points.front()
    // is read. Rows of 4, 3 and 5 points still pass the product test, but the spacing check
    // catches them.
    const std::size_t columns = rowStarts.size() > 2 ? rowStarts[1] : 0;
    const std::size_t rows = columns > 0 ? points.size() / columns : 0;
    if (columns <= 2 || rows <= 2 || rows * columns != points.size()) {
        result.AddError(kUnusable);
        return result;
    }

    CDPoint3D low = points.front();
    CDPoint3D high = points.front();
    for (const CDPoint3D& p : points) {
        low.Set(std::min(low.x, p.x), std::min(low.y, p.y), std::min(low.z, p.z));
        high.Set(std::max(high.x, p.x), std::max(high.y, p.y), std::max(high.z, p.z));
    }
    if (high.z - low.z < kMinimumRange) {
        result.AddError(kFlat);
        return result;
    }
    if (high.x - low.x < kMinimumRange || high.y - low.y < kMinimumRange) {
        result.AddError(kUnusable);
        return result;
    }

    // The first cell sets the step that all other cells are measured against.
    const double dx = points[1].x - points[0].x;
    const double dy = points[columns].y - points[0].y;
    const auto at = [&](std::size_t row, std::size_t column) -> const CDPoint3D& {
        return points[row * columns + column];
    };
    for (std::size_t k = 0; k + 1 < rows; ++k) {
        for (std::size_t l = 0; l + 1 < columns; ++l) {
            const CDPoint3D& p00 = at(k, l);
            const CDPoint3D& p01 = at(k, l + 1);
            const CDPoint3D& p10 = at(k + 1, l);
            const CDPoint3D& p11 = at(k + 1, l + 1);
            // The diagonal point p11 ties neighbouring rows together: a row shifted sideways by
            // half a step has correct steps of its own, yet fails here.
            if (std::abs(p10.y - p00.y - dy) > kSameLine ||
                std::abs(p11.y - p00.y - dy) > kSameLine ||
                std::abs(p01.x - p00.x - dx) > kSameLine ||
                std::abs(p11.x - p00.x - dx) > kSameLine) {
                result.AddError(kNonUniform);
                return result;
            }
        }
    }

    // Measured z points up while heights count downwards, so a point at z = -0.2 is stored as 0.2.
    // Rows run with rising y and columns with rising x, matching the bounds passed to Fit.
    std::vector<std::vector<double>> heights(rows, std::vector<double>(columns));
    for (std::size_t r = 0; r < rows; ++r)
        for (std::size_t c = 0; c < columns; ++c)
            heights[r][c] = -at(r, c).z;
    if (!m_surface.Fit(low.x, high.x, low.y, high.y, heights)) {
        result.AddError(kUnusable);
        return result;
    }
    m_fitted = true;
    return result;
}

bool CAdjustmentSurface::GetHeight(double x, double y, double& height) const
{
    height = 0.0;
    assert(!m_none && "height asked of a surface in mode none");
    if (m_none) return false;
    if (!m_hemisphere) return m_fitted && m_surface.GetValue(x, y, height);

    const double r2 = x * x + y * y;
    const double big2 = m_radius * m_radius;
    // Within 0.01 of the centre the height stays at the 0 set above.
    if (r2 < kCentreSquared) return true;
    if (r2 > big2) return false;
    if (r2 == big2) {
        height = m_radius;
        return true;
    }
    // For radius 5 at (3, 0) this is 5 - sqrt(25 - 9) = 1. The max keeps rounding from giving a
    // negative height.
    height = std::max(0.0, m_radius - std::sqrt(big2 - r2));
    return true;
}

bool CAdjustmentSurface::GetNormal(double x, double y, CDPoint3D& normal) const
{
    normal = CDPoint3D(0, 0, -1);
    assert(!m_none && "normal asked of a surface in mode none");
    if (m_none) return false;
    if (!m_hemisphere) return m_fitted && m_surface.GetNormal(x, y, normal);

    const double r2 = x * x + y * y;
    const double big2 = m_radius * m_radius;
    // The top and the exact rim both keep the vertical normal set above.
    if (r2 < kCentreSquared || r2 == big2) return true;
    if (r2 > big2) return false;
    // The vector lies along the sphere's radius: for radius 5 at (3, 0) it is (3, 0, -4),
    // normalised to (0.6, 0, -0.8).
    normal = CDPoint3D(x, y, -std::sqrt(big2 - r2));
    normal.Normalize();
    return true;
}

bool IsNone(const CAdjustmentSurface* surface)
{
    return surface == nullptr || surface->IsNone();
}

// The height is set before the null test, so the caller gets 0 even without a surface, and the
// mode test keeps the member's assert from firing.
bool GetHeight(const CAdjustmentSurface* surface, double x, double y, double& height)
{
    height = 0.0;
    return surface != nullptr && !surface->IsNone() && surface->GetHeight(x, y, height);
}

bool GetNormal(const CAdjustmentSurface* surface, double x, double y, CDPoint3D& normal)
{
    normal = CDPoint3D(0, 0, -1);
    return surface != nullptr && !surface->IsNone() && surface->GetNormal(x, y, normal);
}
