#include "ui/base/draggate.h"

#include <QApplication>

#include <algorithm>
#include <cstdlib>

void CDragGate::Press(QPoint point)
{
    // Read at every press: the desktop's setting may change while the program runs.
    Press(point, QApplication::startDragDistance());
}

void CDragGate::Press(QPoint point, int distance)
{
    m_press = point;
    m_distance = distance;
    m_started = false;
}

bool CDragGate::Move(QPoint point)
{
    if (!m_started) m_started = IsBeyond(point - m_press, m_distance);
    return m_started;
}

bool CDragGate::IsBeyond(QPoint way, int distance)
{
    const int limit = std::max(distance, 0);
    return std::abs(way.x()) > limit || std::abs(way.y()) > limit;
}
