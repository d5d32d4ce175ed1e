// The 3D point: x and y of CDPoint2DBase plus z, doubles in the part's length unit. Tool paths
// are built from it (the tool-path point derives from it). Compared exactly; a plain value that
// is cheap to copy and store in large arrays.
#pragma once

#include "geometry/point2d.h"
#include "geometry/transforms.h"

class CDPoint3D : public CDPoint2DBase
{
  public:
    constexpr CDPoint3D() = default;
    constexpr CDPoint3D(double xValue, double yValue, double zValue)
        : CDPoint2DBase(xValue, yValue),
          z(zValue)
    {}

    [[nodiscard]] double GetZ() const { return z; }
    CDPoint3D& SetZ(double zValue)
    {
        z = zValue;
        return *this;
    }
    CDPoint3D& Set(double xValue, double yValue, double zValue)
    {
        x = xValue;
        y = yValue;
        z = zValue;
        return *this;
    }

    // --- measures -----------------------------------------------------------------------------
    [[nodiscard]] double GetDistance(const CDPoint3D& p) const;
    [[nodiscard]] double GetDistanceSquared(const CDPoint3D& p) const
    {
        const double vx = x - p.x;
        const double vy = y - p.y;
        const double vz = z - p.z;
        return vx * vx + vy * vy + vz * vz;
    }
    // In the xy plane, z ignored.
    [[nodiscard]] double GetDistanceXY(const CDPoint3D& p) const;
    [[nodiscard]] double GetDistanceXYSquared(const CDPoint3D& p) const
    {
        const double vx = x - p.x;
        const double vy = y - p.y;
        return vx * vx + vy * vy;
    }
    // Makes this vector unit length and returns the length it had; a zero vector is left as it
    // is (no threshold, unlike the 2D point).
    double Normalize();

    // --- comparison and arithmetic (component-wise) -----------------------------------------
    [[nodiscard]] bool operator==(const CDPoint3D& p) const
    {
        return x == p.x && y == p.y && z == p.z;
    }
    CDPoint3D& operator+=(const CDPoint3D& p)
    {
        x += p.x;
        y += p.y;
        z += p.z;
        return *this;
    }
    CDPoint3D& operator-=(const CDPoint3D& p)
    {
        x -= p.x;
        y -= p.y;
        z -= p.z;
        return *this;
    }
    CDPoint3D& operator+=(const CDDelta3D& d)
    {
        x += d.dx;
        y += d.dy;
        z += d.dz;
        return *this;
    }
    CDPoint3D& operator-=(const CDDelta3D& d)
    {
        x -= d.dx;
        y -= d.dy;
        z -= d.dz;
        return *this;
    }
    [[nodiscard]] CDPoint3D operator+(const CDPoint3D& p) const
    {
        return {x + p.x, y + p.y, z + p.z};
    }
    // The vector from p to this point.
    [[nodiscard]] CDPoint3D operator-(const CDPoint3D& p) const
    {
        return {x - p.x, y - p.y, z - p.z};
    }
    [[nodiscard]] CDPoint3D operator-() const { return {-x, -y, -z}; }
    [[nodiscard]] CDPoint3D operator*(double k) const { return {k * x, k * y, k * z}; }

    double z = 0.0;
};
