#include "ui/panes/paneframe.h"

#include <QPainter>
#include <QVBoxLayout>

CPaneFrame::CPaneFrame(QWidget* child, QWidget* parent) : QWidget(parent), m_child(child)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(child);
    setFocusProxy(child);
}

void CPaneFrame::paintEvent(QPaintEvent* /*event*/)
{
    QPainter painter(this);
    const QRect edge = rect();
    painter.setPen(palette().color(QPalette::Shadow));
    painter.drawLine(edge.topLeft(), edge.topRight());
    painter.drawLine(edge.topLeft(), edge.bottomLeft());
    painter.setPen(palette().color(QPalette::Light));
    painter.drawLine(edge.bottomLeft(), edge.bottomRight());
    painter.drawLine(edge.topRight(), edge.bottomRight());
}
