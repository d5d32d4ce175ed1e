// The independent judge of the G-code programs the tests write: LinuxCNC's stand-alone
// interpreter (rs274), which reads a program the way a machine controller does and names the
// first thing it refuses. scripts/install-deps unpacks it and the build records where
// (MIRVEX_RS274); a missing judge fails the test that asks for it, never skips it.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Success when rs274 runs the whole program with a tool table holding the given tool numbers
// and reports nothing but its start; otherwise a failure with the interpreter's complaint.
[[nodiscard]] ::testing::AssertionResult AcceptedByRs274(const std::string& program,
                                                         const std::vector<int>& toolNumbers = {});

// One move as the interpreter understood it, in the program's length unit: a rapid or straight
// feed to (x, y, z), or an arc in the XY plane to (x, y, z) around (cx, cy), counter-clockwise
// for a positive turn count and clockwise for a negative one. tool is the number of the tool in
// the spindle (the last tool change before the move, automatic or a stop that asks the operator
// for "Change to tool <n>, ..."; 0 before any).
struct CRs274Move
{
    enum class EKind
    {
        Rapid,
        Feed,
        Arc,
    };
    EKind kind = EKind::Feed;
    double x = 0.0;
    double y = 0.0;
    double z = 0.0;
    double cx = 0.0;
    double cy = 0.0;
    int turns = 0;
    int tool = 0;
};

// As AcceptedByRs274, and moves receives the moves the interpreter made of an accepted program,
// so that a test measures what a machine would do rather than what the writer meant.
[[nodiscard]] ::testing::AssertionResult InterpretWithRs274(const std::string& program,
                                                            const std::vector<int>& toolNumbers,
                                                            std::vector<CRs274Move>& moves);

// The signed angle (radians) an arc move turns through from (fromX, fromY) to its end round its
// centre: positive counter-clockwise, each full turn beyond the first adding 2π.
[[nodiscard]] double ArcSweep(const CRs274Move& move, double fromX, double fromY);
