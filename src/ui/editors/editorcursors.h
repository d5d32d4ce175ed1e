// The editors' cursors and handle pictures.
//
// Cursors are named by their resource numbers (2509 the arrow, 2740 zoom, 2651 pan, 2537 the
// circle's creation cursor ...): EditorCursor makes the picture of each, 32 by 32 pixels with its
// hot spot; a number it does not know gives the arrow. The cut kinds choose the number
// (CreationCursorId for the shapes being laid out, SegmentModeCursorId for the line tools).
//
// Handles (PRIMATIVE_CUT::CControlPoint) are drawn as shaded round markers: green for the primary
// kind, blue for the secondary, red while selected; 15 pixels across with an 8-pixel hit square
// on screens more than 600 pixels high, else 11 with a 6-pixel square. Sizes are odd so that a
// marker centres on a pixel.
#pragma once

#include <QCursor>

class CPrimativeCut;
class QColor;
class QPainter;
class QRect;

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

// Draws a shaded ball of colour filling picture (client pixels): the handles' picture.
void DrawShadedBall(QPainter& painter, const QRect& picture, const QColor& colour);

// Draws the handle's picture centred on its hit square (client pixels).
void DrawControlPoint(QPainter& painter, const PRIMATIVE_CUT::CControlPoint& handle,
                      const CHandleSizes& sizes);
