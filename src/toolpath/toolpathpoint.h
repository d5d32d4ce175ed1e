// The tool-path point: a 3D point of the tool-path generator plus a 16-bit flag word. x and y
// lie in the plane of the part and z is a depth measured down from the stock top, all in the
// part's length unit. Coordinates, distances and operators are those of CDPoint3D (results of
// the arithmetic are plain 3D points); the generator moves points in place with
// CMatrix3DSlow::TransformPoint3D. A plain value, stored by the thousand in arrays.
#pragma once

#include "geometry/point3d.h"

#include <cstdint>

class CToolPathPoint : public CDPoint3D
{
  public:
    constexpr CToolPathPoint() = default;
    constexpr CToolPathPoint(double xValue, double yValue, double zValue)
        : CDPoint3D(xValue, yValue, zValue)
    {}
    // A point at p with no flags.
    constexpr CToolPathPoint(const CDPoint3D& p) : CDPoint3D(p) {}

    // The flag word (0 to 65535).
    [[nodiscard]] int GetFlags() const { return flags; }
    // Keeps the low 16 bits of value.
    void SetFlags(int value) { flags = static_cast<std::uint16_t>(value & 0xFFFF); }

  private:
    std::uint16_t flags = 0;
};
