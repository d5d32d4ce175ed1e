// The editors' cursors and handle pictures.
//
// Cursors are named by their resource numbers (2509 the arrow, 2740 zoom, 2651 pan, 2537 the
// circle's creation cursor ...): EditorCursor makes the picture of each, 32 by 32 pixels with its
// hot spot; a number it does not know gives the arrow. The cut kinds choose the number
// (CreationCursorId for the shapes being laid out, SegmentModeCursorId for the line tools).
//
// The transform tools' cursors: 2687 turns (over a rotate handle), 2727/2728 and 2510/2511 size
// along a diagonal, 2725/2726 vertically, 2633/2634 horizontally (hover and pressed alike).
//
// Handles (PRIMATIVE_CUT::CControlPoint) are drawn as shaded round markers: green for the primary
// kind, blue for the secondary, red while selected; 15 pixels across with an 8-pixel hit square
// on screens more than 600 pixels high, else 11 with a 6-pixel square. Sizes are odd so that a
// marker centres on a pixel.
#pragma once

#include <QCursor>
#include <QRect>

class CPrimativeCut;
class QPainter;

namespace PRIMATIVE_CUT {
class CControlPoint;
}

[[nodiscard]] QCursor EditorCursor(int resourceId);

// The cursor of a shape while it is laid out: 2509 once defined, else the kind's own.
[[nodiscard]] int CreationCursorId(const CPrimativeCut& cut);
// The line editor's cursor for a drawing mode's segment type (1 line, 2 arc, 3 smooth, 4 sharp);
// the arc's differs before the first segment.
[[nodiscard]] int SegmentModeCursorId(int segmentType, bool hasSegments);

struct CHandleSizes
{
    int picture = 15;
    int hit = 8;
};
[[nodiscard]] CHandleSizes HandleSizesForScreenHeight(int screenHeight);

// The corner of the rotate tool's box a turn handle stands in.
enum class ETurnCorner
{
    TopLeft,
    TopRight,
    BottomLeft,
    BottomRight,
};
// Draws a rotate handle's picture into square: a curved double arrow around the box's corner.
void DrawTurnArrows(QPainter& painter, const QRect& square, ETurnCorner corner);

// Draws the handle's picture centred on its hit square (client pixels).
void DrawControlPoint(QPainter& painter, const PRIMATIVE_CUT::CControlPoint& handle,
                      const CHandleSizes& sizes);
