// CTessellationCollector: splits polygons (with holes, overlapping or touching contours) into
// triangles with GLU's polygon tessellator, for what draws filled areas from triangles: the 3D
// view and the photo-realistic scene.
//
// Contract:
// - Contours are closed rings in any length unit, y up; a ring may repeat its first point at its
//   end. Which regions are inside follows the winding rule: Odd (a region inside an odd number of
//   rings, so holes need no particular direction) or NonZero (a region whose rings' windings do
//   not cancel, so overlapping outlines of one direction merge).
// - The triangles cover the inside region exactly once and run counter-clockwise; rings of fewer
//   than three points and regions of no area give none. Where edges cross, the tessellator makes
//   new points; the collector owns them until it is destroyed (the triangles hold copies).
// - A collector serves one thread at a time; it owns its GLU tessellator, which needs no OpenGL
//   context.
#pragma once

#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

#include <memory>
#include <vector>

class CTessellationCollector
{
  public:
    enum class EWindingRule
    {
        Odd,
        NonZero,
    };

    // Empties output, which then receives one three-point array per triangle.
    explicit CTessellationCollector(std::vector<CDPoint2DArray>& output);
    CTessellationCollector(const CTessellationCollector&) = delete;
    CTessellationCollector& operator=(const CTessellationCollector&) = delete;
    ~CTessellationCollector();

    // Appends the triangles of the contours to the output. False, with nothing appended, when the
    // tessellator cannot be made or reports an error (a coordinate that is not finite, for one).
    bool Tessellate(const std::vector<CDPoint2DArray>& contours, EWindingRule rule);
    // The outline and holes of polygon, under the odd rule.
    bool Tessellate(const CDPolygonWithHoles& polygon);

  private:
    struct CState;

    // The tessellator's callbacks (GLU's "data" forms, handed this collector's state).
    static void Begin(unsigned kind, void* data);
    static void Vertex(void* vertex, void* data);
    static void Combine(const double coordinates[3], void* vertices[4], const float weights[4],
                        void** out, void* data);
    static void EdgeFlag(unsigned char flag, void* data);
    static void End(void* data);
    static void Error(unsigned code, void* data);

    std::unique_ptr<CState> m_state;
};
