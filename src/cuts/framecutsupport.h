// What the shape cuts laid out in a rotated frame (CDRect: oval, ellipse, parallel lines) share:
// the frame spanned by two corners, the two corner handles and their drag with the opposite
// corner held, the closed polygon representation of a flattened outline and the exchange of a cut
// for the line cut that replaces it (the names are shapecutsupport's, as for every shape cut).
//
// Contract:
// - Lengths in the part's length unit, y up; rotations in radians, counter-clockwise about the
//   frame's centre. Corner handles stand on the frame's top-left (index 0) and bottom-right
//   (index 1) corners before the turn.
// - "turned" tells whether a kind applies its rotation to handle offsets: the kinds differ in
//   how small a rotation they ignore, so each decides and passes the answer.
#pragma once

#include "cuts/cutrepresentation.h"
#include "cuts/primativecut.h"
#include "geometry/cubicspline.h"
#include "geometry/point2d.h"
#include "geometry/rect.h"

#include <memory>
#include <string>
#include <vector>

class CBaseCut;
class CLineCut;

namespace FRAME_CUT {

// Indexes of the two corner handles.
constexpr int HANDLE_TOP_LEFT = 0;
constexpr int HANDLE_BOTTOM_RIGHT = 1;

// v turned counter-clockwise by angle about the origin.
[[nodiscard]] CDPoint2D Turn(const CDPoint2D& v, double angle);

// The frame of the box spanned by a and b, given in any order: centre the mid point, width and
// height the distances along x and y; the rotation is kept.
void SetFromCorners(CDRect& frame, const CDPoint2D& a, const CDPoint2D& b);

// The shape of a rubber band from the first defining point (held as the frame's centre) to the
// cursor: a copy of frame laid out in the box of the two.
template <class TFrame>
[[nodiscard]] TFrame RubberBand(const TFrame& frame, const CDPoint2D& cursor)
{
    TFrame band(frame);
    const CDPoint2D firstCorner = frame.GetOrigin();
    SetFromCorners(band, firstCorner, cursor);
    return band;
}

// Replaces out by the two corner handles, TYPE_PRIMARY: index 0 at centre + v and index 1 at
// centre − v with v = (−width/2, +height/2), turned by the rotation when turned.
void GetCornerHandles(const CDRect& frame, bool turned,
                      std::vector<PRIMATIVE_CUT::CControlPoint>& out);

// Drags corner handle index (0 or 1; another index is a programming error and changes nothing)
// to `to` with the opposite corner held: the dragged corner may reach the lines of the held
// corner but never cross them. Width, height and centre change; the rotation stays.
void MoveCorner(CDRect& frame, int index, const CDPoint2D& to, bool turned);

// A polygon representation for cut holding one closed polygon, filled when forceFilled is set and
// otherwise as the cut; its outer sequence is left empty for the caller to fill.
[[nodiscard]] std::shared_ptr<CCutPolygonRep> NewClosedPolygonRep(const CBaseCut& cut,
                                                                  bool forceFilled);

// The line cut that replaces cut: the attributes the conversion passes on (CopyAttributesFrom)
// and, in order, the splines as segments (tangents matched at smooth joints unless keepSharp),
// closed and filled as cut when any segment was taken.
[[nodiscard]] std::unique_ptr<CLineCut>
NewClosedLineCut(const CBaseCut& cut, const std::vector<CDCubicSpline>& splines, bool keepSharp);

// Puts replacement in cut's place: it takes cut's parent and cut's container receives it, which
// deletes cut. A cut in no container is a programming error and nothing happens.
void ReplaceCut(CBaseCut& cut, std::unique_ptr<CBaseCut> replacement);

}  // namespace FRAME_CUT
