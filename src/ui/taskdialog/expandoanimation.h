// CExpandoAnimation: the task dialog's details opening or closing in steps. The details area
// grows (or shrinks) from one height to another, in pixels, by a tenth of the details' full
// height a tick (at least a pixel, so small details take a pixel a tick), never past the height it
// goes to; the dialog's edge follows it. One tick every 25 milliseconds gives about a quarter of
// a second for any details, short or tall.
//
// A plain value: the dialog drives it with its timer, a test with its own ticks.
#pragma once

#include <chrono>

class CExpandoAnimation
{
  public:
    // The time between two ticks.
    static constexpr std::chrono::milliseconds kTickInterval{25};
    // How many ticks the full height takes (the last one may move less).
    static constexpr int kTicksForFullHeight = 10;

    // from, to: the heights the area starts at and goes to (0 or fullHeight, or between when a
    // toggle reverses a running animation); fullHeight: the details' height, which sets the step.
    CExpandoAnimation(int from, int to, int fullHeight);

    // One tick: the area moves one step towards the height it goes to.
    void Step();

    [[nodiscard]] int GetHeight() const { return m_height; }
    [[nodiscard]] bool IsFinished() const { return m_height == m_target; }

  private:
    int m_height;
    int m_target;
    int m_step;
};
