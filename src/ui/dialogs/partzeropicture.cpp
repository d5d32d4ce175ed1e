#include "ui/dialogs/partzeropicture.h"

#include <QPainter>
#include <QPolygonF>

namespace {

constexpr QSize kPictureSize(50, 50);

// The cube in an oblique view: its front face a square, its depth drawn up and to the right.
constexpr double kMargin = 6.0;
constexpr double kFace = 26.0;
constexpr double kDepth = 10.0;
constexpr double kDotRadius = 4.0;

}  // namespace

CPartZeroPicture::CPartZeroPicture(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("zeroPicture"));
    setFixedSize(kPictureSize);
}

void CPartZeroPicture::SetZeroAt(EZeroAt zeroAt)
{
    if (zeroAt == m_zeroAt) return;
    m_zeroAt = zeroAt;
    update();
}

void CPartZeroPicture::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QPointF frontTopLeft(kMargin, kMargin + kDepth);
    const QPointF back(kDepth, -kDepth);
    const QRectF front(frontTopLeft, QSizeF(kFace, kFace));
    const QPolygonF top{front.topLeft(), front.topLeft() + back, front.topRight() + back,
                        front.topRight()};
    const QPolygonF side{front.topRight(), front.topRight() + back, front.bottomRight() + back,
                         front.bottomRight()};

    painter.setPen(QPen(palette().color(QPalette::WindowText), 1.0));
    painter.setBrush(palette().color(QPalette::Midlight));
    painter.drawRect(front);
    painter.setBrush(palette().color(QPalette::Light));
    painter.drawPolygon(top);
    painter.setBrush(palette().color(QPalette::Mid));
    painter.drawPolygon(side);

    const QPointF zero = m_zeroAt == EZeroAt::Top ? front.topLeft() : front.bottomLeft();
    painter.setPen(Qt::NoPen);
    painter.setBrush(palette().color(QPalette::Highlight));
    painter.drawEllipse(zero, kDotRadius, kDotRadius);
}
