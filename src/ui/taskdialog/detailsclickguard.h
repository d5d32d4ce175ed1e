// CDetailsClickGuard: whether a press on one of the task dialog's answers (a command link or a
// button) is the second click of a double-click on the details button. Opening or closing the
// details moves the command links below them, and the button row, at once; the second click of a
// double-click on "See details >>" then lands on whatever has moved under the pointer, and would
// answer the question without the user choosing. So a press that arrives within the platform's
// double-click interval after the details toggled is dropped; a later press answers as always.
//
// Times are the input events' timestamps, in milliseconds: the clock the platform itself uses to
// tell a double-click from two clicks (a test gives its own numbers and never waits). A press
// whose time lies before the toggle (a clock that wrapped) is never dropped. A plain value: the
// dialog feeds it the events, a test its own times.
#pragma once

#include <chrono>
#include <optional>

class CDetailsClickGuard
{
  public:
    using CTime = std::chrono::milliseconds;

    // doubleClickInterval: the longest time between the two clicks of a double-click.
    explicit CDetailsClickGuard(CTime doubleClickInterval);

    // The details opened or closed on an input event of time at.
    void OnDetailsToggled(CTime at);
    // Whether a press on an answer at time at is to be dropped.
    [[nodiscard]] bool IsAnswerPressDropped(CTime at) const;

  private:
    CTime m_interval;
    std::optional<CTime> m_toggledAt;
};
