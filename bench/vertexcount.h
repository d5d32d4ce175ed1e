// The vertices of polygons with holes, outlines and holes alike: what the benchmarks of booleans
// report of the areas they are handed and build.
#pragma once

#include "geometry/polygonwithholes.h"

#include <cstdint>

inline std::int64_t VertexCount(const CPolygonObjectsArray& polygons)
{
    std::int64_t n = 0;
    for (const CDPolygonWithHoles& polygon : polygons) {
        for (const CDPointSequence& ring : polygon.GetSequences())
            n += static_cast<std::int64_t>(ring.GetPoints().size());
    }
    return n;
}
