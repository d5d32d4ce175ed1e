// CCanTest: a geometry class's visual self-test, a developer's harness rather than a user's
// feature. A test draws figures on a canvas, shows them through its host after each step it wants
// seen, and writes trace lines about what it checked; a failed check is a programming error (an
// assertion). The host decides where the pictures and lines go, how long a pause lasts and the
// seed of the random cases, so that a test can run paced for the eye or at once and repeatably.
//
// Threads: a test runs on whatever thread calls Test and touches only its own objects, the canvas
// and the host; it returns soon after a pause answers that it is asked to stop.
#pragma once

#include <chrono>
#include <string_view>

class CCanvas;
class CMatrix3DSlow;

class ISelfTestHost
{
  public:
    virtual ~ISelfTestHost() = default;
    // Shows what the canvas holds now.
    virtual void Refresh() = 0;
    // Waits between two steps; false when the test is to stop, at once.
    [[nodiscard]] virtual bool Pause(std::chrono::milliseconds wait) = 0;
    virtual void Trace(std::string_view line) = 0;
    // The seed of the random cases.
    [[nodiscard]] virtual unsigned GetSeed() const = 0;
};

class CCanTest
{
  public:
    virtual ~CCanTest() = default;
    // Runs the test on canvas; view takes model coordinates to the canvas's pixels.
    virtual void Test(CCanvas& canvas, const CMatrix3DSlow& view, ISelfTestHost& host) = 0;
};
