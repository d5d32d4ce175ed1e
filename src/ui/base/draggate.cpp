#include "ui/base/draggate.h"

#include <QApplication>

#include <algorithm>

void CDragGate::Press(QPoint point)
{
    // Read at every press: the desktop's setting may change while the program runs.
    Press(point, QApplication::startDragDistance());
}

void CDragGate::Press(QPoint point, int distance)
{
    m_press = point;
    // A distance of 0 would make every press a drag; the smallest real move is one pixel.
    m_distance = std::max(distance, 1);
    m_started = false;
}

bool CDragGate::Move(QPoint point)
{
    if (!m_started) m_started = (point - m_press).manhattanLength() >= m_distance;
    return m_started;
}
