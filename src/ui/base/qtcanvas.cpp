/*
 * Turns canvas calls into QPainter calls. Outlines go through UsePen, which leaves the painter
 * with the scaled pen and no brush, so ellipses and curves stay unfilled. Fills pass their colour
 * straight to the painter and need no pen. Every drawing call is counted first, even one that
 * draws nothing.
 */
#include "ui/base/qtcanvas.h"

#include <QPainter>
#include <QPainterPath>
#include <QPolygon>

namespace {

QColor ToColor(std::uint32_t argb)
{
    return QColor::fromRgba(argb);
}

QPolygon ToPolygon(const std::vector<CCanvasPoint>& points)
{
    QPolygon polygon;
    polygon.reserve(static_cast<qsizetype>(points.size()));
    for (const CCanvasPoint& point : points)
        polygon.append(QPoint(point.x, point.y));
    return polygon;
}

Qt::PenStyle ToPenStyle(ECanvasDash dash)
{
    switch (dash) {
    case ECanvasDash::Dash:
        return Qt::DashLine;
    case ECanvasDash::Dot:
        return Qt::DotLine;
    case ECanvasDash::DashDot:
        return Qt::DashDotLine;
    case ECanvasDash::Solid:
        break;
    }
    return Qt::SolidLine;
}

}  // namespace

CQtCanvas::CQtCanvas(QPainter& painter, double penScale) : m_painter(painter), m_penScale(penScale)
{}

// m_lastPen starts empty and so equals no pen, which makes the first call always set one. Width 2
// at scale 1.5 gives a pen 3 wide.
void CQtCanvas::UsePen(const CCanvasPen& pen)
{
    // Cuts drawn one after another mostly share their pen: it is made and set again only when
    // it changes, or when the painter no longer holds what was set last (a caller may draw on
    // the same painter in between).
    if (m_lastPen == pen && m_painter.pen() == m_qpen && m_painter.brush().style() == Qt::NoBrush)
        return;
    m_qpen =
        QPen(ToColor(pen.argb), static_cast<qreal>(pen.width) * m_penScale, ToPenStyle(pen.dash));
    m_lastPen = pen;
    m_painter.setPen(m_qpen);
    m_painter.setBrush(Qt::NoBrush);
}

bool CQtCanvas::DrawLine(const CCanvasPen& pen, CCanvasPoint from, CCanvasPoint to)
{
    ++m_calls;
    UsePen(pen);
    m_painter.drawLine(QPoint(from.x, from.y), QPoint(to.x, to.y));
    return true;
}

bool CQtCanvas::DrawLines(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points)
{
    ++m_calls;
    UsePen(pen);
    m_painter.drawPolyline(ToPolygon(points));
    return true;
}

bool CQtCanvas::DrawBeziers(const CCanvasPen& pen, const std::vector<CCanvasPoint>& points)
{
    ++m_calls;
    if (points.empty()) return true;
    UsePen(pen);
    QPainterPath path(QPointF(points[0].x, points[0].y));
    // The first point starts the path, then each three points add a curve: two controls and an
    // end, which starts the next. Seven points make two curves (i = 1 and 4); with six, the last
    // two are left out.
    for (std::size_t i = 1; i + 2 < points.size(); i += 3)
        path.cubicTo(QPointF(points[i].x, points[i].y), QPointF(points[i + 1].x, points[i + 1].y),
                     QPointF(points[i + 2].x, points[i + 2].y));
    m_painter.drawPath(path);
    return true;
}

bool CQtCanvas::DrawEllipse(const CCanvasPen& pen, int left, int top, int width, int height)
{
    ++m_calls;
    UsePen(pen);
    m_painter.drawEllipse(left, top, width, height);
    return true;
}

bool CQtCanvas::FillRectangle(const CCanvasBrush& brush, int left, int top, int width, int height)
{
    ++m_calls;
    m_painter.fillRect(left, top, width, height, ToColor(brush.argb));
    return true;
}

bool CQtCanvas::FillContours(const CCanvasBrush& brush,
                             const std::vector<std::vector<CCanvasPoint>>& contours)
{
    ++m_calls;
    QPainterPath path;
    // Odd-even filling makes a contour inside another a hole, whichever way either one runs.
    path.setFillRule(Qt::OddEvenFill);
    for (const std::vector<CCanvasPoint>& contour : contours) {
        path.addPolygon(ToPolygon(contour));
        path.closeSubpath();
    }
    m_painter.fillPath(path, ToColor(brush.argb));
    return true;
}

// Swaps the red and blue bytes and forces full alpha, ignoring the input's top byte: 0x00FF8000
// becomes 0xFF0080FF.
std::uint32_t LayerColorToArgb(std::uint32_t colorReference)
{
    const std::uint32_t red = colorReference & 0xffU;
    const std::uint32_t green = (colorReference >> 8) & 0xffU;
    const std::uint32_t blue = (colorReference >> 16) & 0xffU;
    return 0xff000000U | (red << 16) | (green << 8) | blue;
}
