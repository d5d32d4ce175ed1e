// Where a window opens to stand centred on the work area of the monitor nearest its owner: the
// monitor's whole screen less the desktop's panels and docks, so the window is never placed under
// a panel nor split across two monitors because its owner straddles them.
//
// The monitor nearest a window is the one it overlaps most; a window on no monitor (moved off
// every screen) goes to the monitor closest to it, the first of equals. Rectangles are in global
// desktop coordinates, in device-independent pixels. Plain functions: the window asks the
// platform for its monitors (CurrentMonitors), a test gives its own.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

#include <cstddef>
#include <span>
#include <vector>

class QWidget;

struct CMonitorAreas
{
    QRect screen;    // the whole monitor
    QRect workArea;  // the part of it windows may use
};

// The index of the monitor nearest window; monitors must not be empty.
[[nodiscard]] std::size_t NearestMonitor(const QRect& window,
                                         std::span<const CMonitorAreas> monitors);

// The top-left corner that centres a window of size frame on workArea (integer halves, the odd
// pixel to the right and below). A window larger than the work area overhangs it on both sides.
[[nodiscard]] QPoint CentreOn(const QRect& workArea, QSize frame);

// The monitors of the desktop, the primary one first.
[[nodiscard]] std::vector<CMonitorAreas> CurrentMonitors();

// Moves window (a top-level widget, shown or about to show) so that its frame is centred on the
// work area of the monitor nearest owner's window, or of the primary monitor when owner is null.
// Nothing happens on a desktop that reports no monitor.
void CentreOnOwnersMonitor(QWidget& window, const QWidget* owner);
