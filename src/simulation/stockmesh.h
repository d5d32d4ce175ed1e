// The triangle mesh of the machined stock, as C3DMesher::BuildMesh hands it to the 3D view: an
// indexed triangle list whose vertices carry a position, a normal and one texture coordinate,
// all single precision, and one attribute per triangle (the number of the cut that made its
// surface, 0 for the untouched stock).
//
// Contract:
// - Positions: x and y from the part's centre, scaled so that the longer side of the stock grid
//   spans -1..1 (y up); z is the depth below the stock top in the same scale, positive downwards.
// - Normals are sums of face normals, not normalised; tu and tv follow x and y.
// - Every index is below the vertex count; three indices and one attribute per triangle.
// - All counts and indices are 32-bit unsigned values.
#pragma once

#include <cstdint>
#include <vector>

struct CD3DNormalVertex
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float nx = 0.0f;
    float ny = 0.0f;
    float nz = 0.0f;
    float tu = 0.0f;
    float tv = 0.0f;
};

struct CStockMesh
{
    std::vector<CD3DNormalVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<std::uint32_t> attributes;

    [[nodiscard]] std::uint32_t GetTriangleCount() const
    {
        return static_cast<std::uint32_t>(attributes.size());
    }
};
