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
