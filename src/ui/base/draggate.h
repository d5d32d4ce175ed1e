// CDragGate: when a press of the left button becomes a drag. A hand's click trembles: the pointer
// leaves the press point by a pixel or two before the release. Every gesture of the design view
// and its editors that drags something (a handle, the cuts, a tab, a frame of selection) asks
// this gate, so that a press the pointer does not leave by more than the desktop's drag distance
// (QApplication::startDragDistance) stays a click: it picks what it picks and moves or frames
// nothing. Once the pointer has gone further the drag has started, and it stays started until
// the next press, also when the pointer comes back. A new shape's layout keeps a fixed distance
// of its own, judged at the release (ui/editors/primativecuteditor.h).
//
// Contract:
// - Client pixels. The drag starts once the pointer lies more than the distance from the press
//   point across or down: |dx| > distance or |dy| > distance. A pointer within the distance on
//   both axes (the square of side 2 * distance + 1 round the press, its edge included) has not
//   started it, whichever way it wandered.
// - A distance of 0 makes the first pixel of a move a drag; a distance below 0 counts as 0.
// - The gate only decides. A gesture that has started follows the pointer from the press point,
//   so its first step carries the whole way the pointer travelled within the distance.
// - The temporary Zoom and Pan of the editors, the view's Zoom and Pan tools and the 3D view's
//   turning do not ask it: they change only what the view shows, a click means nothing to them,
//   and they follow the hand from the first pixel.
#pragma once

#include <QPoint>

class CDragGate
{
  public:
    // A press at point, with the desktop's drag distance as it is now: no drag yet.
    void Press(QPoint point);
    // A press at point that becomes a drag beyond distance pixels.
    void Press(QPoint point, int distance);
    // The pointer at point with the button held since the press: whether the drag has started,
    // now or at an earlier move.
    bool Move(QPoint point);

    [[nodiscard]] bool HasStarted() const { return m_started; }
    [[nodiscard]] QPoint GetPressPoint() const { return m_press; }

    // Whether a pointer offset from the press by way lies beyond distance (at least 0) on an axis.
    [[nodiscard]] static bool IsBeyond(QPoint way, int distance);

  private:
    QPoint m_press;
    int m_distance = 0;
    bool m_started = false;
};
