// CAdjustmentSurface: a non-flat top of the stock that tool paths follow. For a point (x, y) of
// the part (the generator's coordinates: part unit, origin at the part's centre) it gives a
// height, in the tool-path depth sense (positive moves the tool down, into the stock), and a unit
// surface normal pointing down.
//
// Modes: none (flat; the default), a hemisphere of radius R centred at (0, 0) whose top is at the
// origin (the depth added grows from 0 at the centre to R at the rim; nothing exists outside the
// rim), or a smooth surface fitted through a grid of measured points read from a text file.
//
// Grid file: one point "x, y, z" per line, z measured upward; blank lines and white space around
// a line are accepted; fields after the third are ignored. A line whose first three fields are not
// all numbers is refused with its line number, so a header or a typing error never becomes a
// point at (0, 0, 0). The points must form a complete rectangular grid (at least 3 by 3) with
// equal steps in x and in y (within 0.001), in any line order.
//
// Queries outside the surface, on a surface in mode none or on a grid that failed to load answer
// false with height 0 and normal (0, 0, -1); the generator warns about them. Set up once by the
// job's worker, then only read (shared through std::shared_ptr<const CAdjustmentSurface>).
#pragma once

#include "core/result.h"
#include "geometry/fittedsurface.h"
#include "geometry/point3d.h"

#include <filesystem>

class CAdjustmentSurface
{
  public:
    // The smallest hemisphere radius accepted, part unit.
    static constexpr double MINIMUM_RADIUS = 0.5;

    CAdjustmentSurface() = default;
    virtual ~CAdjustmentSurface() = default;

    // A radius below MINIMUM_RADIUS (or not a number) is an error (568) and leaves the surface
    // as it was; otherwise hemisphere mode.
    [[nodiscard]] CResultWMessages SetHemisphere(double radius);
    // Reads and fits the grid file. Errors: 646 the file cannot be opened; a line that does not
    // parse (named by number); 885 no complete grid, an x or y range below 0.005 or a failed fit;
    // 886 a z range below 0.005; 887 uneven spacing. After an error the surface answers no query.
    [[nodiscard]] CResultWMessages LoadGridFile(const std::filesystem::path& path);

    [[nodiscard]] bool GetHeight(double x, double y, double& height) const;
    [[nodiscard]] bool GetNormal(double x, double y, CDPoint3D& normal) const;
    [[nodiscard]] bool IsNone() const { return m_none; }

  private:
    bool m_none = true;
    bool m_hemisphere = false;
    bool m_fitted = false;
    double m_radius = 0.0;
    CAkimaUniformFittedSurface m_surface;
};

// The queries on a surface the generator may not have: a null surface is none, its height 0 and
// its normal (0, 0, -1), both answered false.
[[nodiscard]] bool IsNone(const CAdjustmentSurface* surface);
[[nodiscard]] bool GetHeight(const CAdjustmentSurface* surface, double x, double y, double& height);
[[nodiscard]] bool GetNormal(const CAdjustmentSurface* surface, double x, double y,
                             CDPoint3D& normal);
