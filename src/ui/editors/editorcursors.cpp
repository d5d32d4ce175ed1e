/*
 * Turns cursor numbers into cursors, chooses the number that suits a cut or a drawing mode, and
 * paints the handle markers. A number from CreationCursorId or SegmentModeCursorId goes to
 * EditorCursor, which answers with a stock Qt shape or paints a small picture on the spot. The two
 * choosers and the tables in EditorCursor have to agree: a number that neither its switch nor
 * kCrosshairs knows ends as the plain arrow, without an error. DrawTurnArrows serves both the turn
 * cursor and callers with a painter of their own.
 */
#include "ui/editors/editorcursors.h"

#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/primativecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"

#include <QPainter>
#include <QPixmap>
#include <QRadialGradient>

#include <cmath>
#include <numbers>
#include <string_view>

namespace {

// EditorCursor has no case for this number; it reaches the arrow through the final fallback.
constexpr int kArrow = 2509;
// The drawing coordinates below are fixed for this size, so a change here moves the edge but does
// not scale the crosshair, arrow or signs.
constexpr int kCursorSize = 32;

// The sign drawn beside a small crosshair, telling what a click makes.
enum class ESign
{
    None,
    Circle,
    Rectangle,
    RectangleCorner,
    RoundedRectangle,
    Triangle,
    Square,
    Polygon,
    Oval,
    Ellipse,
    ParallelLines,
    ArcStart,
    ArcEnd,
    Smooth,
    Sharp,
};

struct CCursorPicture
{
    int id;
    ESign sign;
};

// Searched from the front by EditorCursor. A new shape needs its number here as well as in the
// function that chooses it.
constexpr CCursorPicture kCrosshairs[] = {
    {2537, ESign::Circle},           {2680, ESign::Rectangle}, {2681, ESign::RectangleCorner},
    {2691, ESign::RoundedRectangle}, {2683, ESign::Triangle},  {2684, ESign::Square},
    {2685, ESign::Polygon},          {2654, ESign::Oval},      {2619, ESign::Ellipse},
    {2658, ESign::ParallelLines},    {2505, ESign::ArcStart},  {2506, ESign::ArcEnd},
    {2551, ESign::Smooth},           {2550, ESign::Sharp},
};

// Expects a painter without a brush, so that the shapes stay outlines. The signs keep to the lower
// right, clear of the crosshair's arms, which run along x = 9 and y = 9.
void DrawSign(QPainter& painter, ESign sign)
{
    const QRect box(16, 16, 12, 12);
    painter.setPen(QPen(Qt::black, 1.0));
    switch (sign) {
    case ESign::Circle:
        painter.drawEllipse(box);
        break;
    case ESign::Rectangle:
    case ESign::RectangleCorner:
        painter.drawRect(box);
        // A one-pixel outline of a 12-wide box from 16 ends at pixel 28, so a mark covering 27 to
        // 29 is centred on the corner.
        if (sign == ESign::RectangleCorner) painter.fillRect(QRect(27, 27, 3, 3), Qt::red);
        break;
    case ESign::RoundedRectangle:
        painter.drawRoundedRect(box, 3, 3);
        break;
    case ESign::Triangle:
        painter.drawPolygon(QPolygon({QPoint(22, 16), QPoint(28, 28), QPoint(16, 28)}));
        break;
    case ESign::Square:
        painter.drawRect(QRect(17, 17, 10, 10));
        break;
    case ESign::Polygon:
        painter.drawPolygon(QPolygon({QPoint(19, 16), QPoint(25, 16), QPoint(28, 22),
                                      QPoint(25, 28), QPoint(19, 28), QPoint(16, 22)}));
        break;
    case ESign::Oval:
        painter.drawRoundedRect(QRect(15, 18, 14, 8), 4, 4);
        break;
    case ESign::Ellipse:
        painter.drawEllipse(QRect(15, 18, 14, 8));
        break;
    case ESign::ParallelLines:
        for (const int y : {18, 22, 26})
            painter.drawLine(16, y, 28, y);
        break;
    case ESign::ArcStart:
    case ESign::ArcEnd:
        // Qt counts arc angles in sixteenths of a degree, counterclockwise from three o'clock: 0
        // to 180 * 16 is the upper half. The red mark then sits on the right end for ArcStart and
        // on the left end for ArcEnd.
        painter.drawArc(box, 0, 180 * 16);
        painter.fillRect(sign == ESign::ArcStart ? QRect(26, 21, 3, 3) : QRect(15, 21, 3, 3),
                         Qt::red);
        break;
    case ESign::Smooth:
        // An upper half arc from x = 16 to 22 and a lower one from 22 to 28 meet at their ends and
        // form one wave.
        painter.drawArc(QRect(16, 18, 6, 8), 0, 180 * 16);
        painter.drawArc(QRect(22, 18, 6, 8), 180 * 16, 180 * 16);
        break;
    case ESign::Sharp:
        painter.drawPolyline(QPolygon({QPoint(16, 26), QPoint(16, 18), QPoint(22, 18),
                                       QPoint(22, 26), QPoint(28, 26), QPoint(28, 18)}));
        break;
    case ESign::None:
        break;
    }
}

// A small crosshair with its hot spot at (9, 9) and the sign below and to the right of it.
QCursor SmallCrosshair(ESign sign)
{
    QPixmap picture(kCursorSize, kCursorSize);
    // A new pixmap's contents are undefined until filled.
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // The wide white strokes go first and leave a light rim around the black ones, so the cross
    // shows on dark ground too.
    painter.setPen(QPen(Qt::white, 3.0));
    painter.drawLine(9, 1, 9, 17);
    painter.drawLine(1, 9, 17, 9);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.drawLine(9, 1, 9, 17);
    painter.drawLine(1, 9, 17, 9);
    DrawSign(painter, sign);
    // Painting has to end before the pixmap is handed to the cursor.
    painter.end();
    return QCursor(picture, 9, 9);
}

// An arrow pointer with a small ball below it, red or green.
QCursor ArrowWithBall(const QColor& ball)
{
    QPixmap picture(kCursorSize, kCursorSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::black, 1.0));
    painter.setBrush(Qt::white);
    painter.drawPolygon(QPolygon({QPoint(0, 0), QPoint(0, 16), QPoint(4, 12), QPoint(7, 18),
                                  QPoint(9, 17), QPoint(6, 11), QPoint(11, 11)}));
    painter.setBrush(ball);
    painter.drawEllipse(QRect(6, 20, 7, 7));
    painter.end();
    // The hot spot is the arrow's point, the polygon's first corner.
    return QCursor(picture, 0, 0);
}

// Two arrows turning about the hot spot in the middle.
QCursor TurnCursor()
{
    QPixmap picture(kCursorSize, kCursorSize);
    picture.fill(Qt::transparent);
    QPainter painter(&picture);
    // With a 32-pixel square the arc is centred on (0, 31) with radius 22.4, so its middle passes
    // near (15.8, 15.2), almost on the hot spot.
    DrawTurnArrows(painter, QRect(0, 0, kCursorSize, kCursorSize), ETurnCorner::TopRight);
    painter.end();
    return QCursor(picture, kCursorSize / 2, kCursorSize / 2);
}

}  // namespace

QCursor EditorCursor(int resourceId)
{
    switch (resourceId) {
    case 2740:
        return QCursor(Qt::SizeVerCursor);
    case 2651:
        return QCursor(Qt::OpenHandCursor);
    case 2625:
        return QCursor(Qt::SizeAllCursor);
    case 2626:
        return QCursor(Qt::ClosedHandCursor);
    case 2719:
        return QCursor(Qt::CrossCursor);
    case 2727:
    case 2728:
        return QCursor(Qt::SizeFDiagCursor);
    case 2510:
    case 2511:
        return QCursor(Qt::SizeBDiagCursor);
    case 2725:
    case 2726:
        return QCursor(Qt::SizeVerCursor);
    case 2633:
    case 2634:
        return QCursor(Qt::SizeHorCursor);
    case 2687:
        return TurnCursor();
    case 2507:
        return ArrowWithBall(Qt::red);
    case 2508:
        return ArrowWithBall(Qt::green);
    default:
        break;
    }
    // Reached only by numbers the switch does not handle.
    for (const CCursorPicture& crosshair : kCrosshairs)
        if (crosshair.id == resourceId) return SmallCrosshair(crosshair.sign);
    return QCursor(Qt::ArrowCursor);
}

int CreationCursorId(const CPrimativeCut& cut)
{
    // Tested before the kind, so a finished shape gets the arrow whatever it is.
    if (cut.IsDefined()) return kArrow;
    const std::string_view kind = cut.GetClassName();
    if (kind == CCircleCut::CLASS_NAME) return 2537;
    if (kind == CRoundedRectangleCut::CLASS_NAME) return 2691;
    if (kind == COvalCut::CLASS_NAME) return 2654;
    if (kind == CEllipseCut::CLASS_NAME) return 2619;
    if (kind == CParallelLineCut::CLASS_NAME) return 2658;
    if (kind == CRectangleCut::CLASS_NAME) {
        // The cast rests on the class name matched just above.
        const auto& rectangle = static_cast<const CRectangleCut&>(cut);
        return rectangle.GetDefinitionState() == CPrimativeCut::STATE_NO_CENTRE ? 2680 : 2681;
    }
    if (kind == CRegularPolygonCut::CLASS_NAME) {
        const int sides = static_cast<const CRegularPolygonCut&>(cut).GetSides();
        // Five or more sides share one picture.
        return sides == 3 ? 2683 : sides == 4 ? 2684 : 2685;
    }
    return kArrow;
}

int SegmentModeCursorId(int segmentType, bool hasSegments)
{
    switch (segmentType) {
    case 1:
        return 2719;
    case 2:
        return hasSegments ? 2506 : 2505;
    case 3:
        return 2551;
    case 4:
        return 2550;
    default:
        return kArrow;
    }
}

CHandleSizes HandleSizesForScreenHeight(int screenHeight)
{
    const int hit = PRIMATIVE_CUT::CControlPoint::HitSizeForScreenHeight(screenHeight);
    // The picture follows from the hit size, so the screen-height threshold stays in CControlPoint
    // alone.
    return {hit == PRIMATIVE_CUT::CControlPoint::HIT_SIZE_LARGE ? 15 : 11, hit};
}

void DrawControlPoint(QPainter& painter, const PRIMATIVE_CUT::CControlPoint& handle,
                      const CHandleSizes& sizes)
{
    const PRIMATIVE_CUT::CScreenRect& square = handle.GetScreenRect();
    // Only the centre of the hit square matters here. A square from 100 to 108 gives 104, and a
    // 15-pixel picture then starts at 97 and ends at 111.
    const int centreX = (square.left + square.right) / 2;
    const int centreY = (square.top + square.bottom) / 2;
    const QRect picture(centreX - sizes.picture / 2, centreY - sizes.picture / 2, sizes.picture,
                        sizes.picture);
    // Selection outranks the handle's type.
    const QColor colour = handle.IsSelected() ? QColor(220, 0, 0)
                          : handle.GetType() == PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY
                              ? QColor(0, 70, 220)
                              : QColor(0, 160, 0);
    // The light spot lies up and left of the middle, by 3 pixels for a 15-pixel marker.
    QRadialGradient shade(picture.center() - QPoint(sizes.picture / 5, sizes.picture / 5),
                          sizes.picture / 2.0);
    shade.setColorAt(0.0, colour.lighter(190));
    shade.setColorAt(1.0, colour);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(colour.darker(160), 1.0));
    painter.setBrush(shade);
    // Half a pixel of inset on each side keeps the one-pixel outline inside the picture's square.
    painter.drawEllipse(QRectF(picture).adjusted(0.5, 0.5, -0.5, -0.5));
    painter.restore();
}

void DrawTurnArrows(QPainter& painter, const QRect& square, ETurnCorner corner)
{
    // A quarter arc bulging away from the box, with an arrowhead at each end.
    const bool left = corner == ETurnCorner::TopLeft || corner == ETurnCorner::BottomLeft;
    const bool top = corner == ETurnCorner::TopLeft || corner == ETurnCorner::TopRight;
    // The arc's centre is the square's corner opposite the named one, so the arc bulges towards
    // the named corner.
    const QPointF centre(left ? square.right() : square.left(),
                         top ? square.bottom() : square.top());
    const double radius = square.width() * 0.7;
    // The quarter facing the named corner, in degrees counterclockwise: TopRight 0 to 90, TopLeft
    // 90 to 180, BottomLeft 180 to 270, BottomRight 270 to 360.
    const int start = left ? (top ? 90 : 180) : (top ? 0 : 270);
    const QRectF circle(centre.x() - radius, centre.y() - radius, 2 * radius, 2 * radius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Replaces any clip the caller had set, until restore brings it back; nothing is painted
    // outside the square.
    painter.setClipRect(square);
    painter.setPen(QPen(QColor(0, 90, 200), 3.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawArc(circle, start * 16, 90 * 16);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(0, 90, 200));
    for (const int end : {start, start + 90}) {
        const double angle = end * std::numbers::pi / 180.0;
        // The sine is subtracted because y grows downwards on the screen. The point is the arc's
        // end and the middle of the arrowhead's base.
        const QPointF tip(centre.x() + radius * std::cos(angle),
                          centre.y() - radius * std::sin(angle));
        // The head points along the arc, away from its middle.
        const double along =
            end == start ? angle - std::numbers::pi / 2 : angle + std::numbers::pi / 2;
        // At end 0 the direction is -90 degrees, giving forward (0, 1), straight down. In a
        // 32-pixel square length is 8, so the head reaches 4.8 pixels ahead and 4 to each side.
        const QPointF forward(std::cos(along), -std::sin(along));
        const QPointF side(-forward.y(), forward.x());
        const double length = square.width() / 4.0;
        painter.drawPolygon(QPolygonF(
            {tip + forward * length * 0.6, tip + side * length * 0.5, tip - side * length * 0.5}));
    }
    painter.restore();
}
