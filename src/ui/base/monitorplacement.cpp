#include "ui/base/monitorplacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>
#include <cassert>

namespace {

// The area two rectangles share, in square pixels.
long long OverlapArea(const QRect& a, const QRect& b)
{
    const QRect shared = a.intersected(b);
    return shared.isEmpty() ? 0 : static_cast<long long>(shared.width()) * shared.height();
}

// The square of the shortest distance between two rectangles; 0 when they touch or overlap.
long long SquaredGap(const QRect& a, const QRect& b)
{
    const long long dx = std::max({0, b.left() - a.right(), a.left() - b.right()});
    const long long dy = std::max({0, b.top() - a.bottom(), a.top() - b.bottom()});
    return dx * dx + dy * dy;
}

}  // namespace

std::size_t NearestMonitor(const QRect& window, std::span<const CMonitorAreas> monitors)
{
    assert(!monitors.empty() && "a desktop with monitors");
    std::size_t nearest = 0;
    long long mostOverlap = 0;
    for (std::size_t i = 0; i < monitors.size(); ++i) {
        const long long overlap = OverlapArea(window, monitors[i].screen);
        if (overlap > mostOverlap) {
            mostOverlap = overlap;
            nearest = i;
        }
    }
    if (mostOverlap > 0) return nearest;
    long long smallestGap = SquaredGap(window, monitors[0].screen);
    for (std::size_t i = 1; i < monitors.size(); ++i) {
        const long long gap = SquaredGap(window, monitors[i].screen);
        if (gap < smallestGap) {
            smallestGap = gap;
            nearest = i;
        }
    }
    return nearest;
}

QPoint CentreOn(const QRect& workArea, QSize frame)
{
    return {workArea.left() + (workArea.width() - frame.width()) / 2,
            workArea.top() + (workArea.height() - frame.height()) / 2};
}

std::vector<CMonitorAreas> CurrentMonitors()
{
    std::vector<CMonitorAreas> monitors;
    for (const QScreen* screen : QGuiApplication::screens())
        monitors.push_back({screen->geometry(), screen->availableGeometry()});
    return monitors;
}

void CentreOnOwnersMonitor(QWidget& window, const QWidget* owner)
{
    const std::vector<CMonitorAreas> monitors = CurrentMonitors();
    if (monitors.empty()) return;
    const std::size_t nearest =
        owner == nullptr ? 0 : NearestMonitor(owner->window()->frameGeometry(), monitors);
    window.move(CentreOn(monitors[nearest].workArea, window.frameGeometry().size()));
}
