// The round steps of the rulers' labels and of the grid's lines: 1, 2, 5, 10, 20, 50, 100 ... whole
// units. Labels and lines sit on the multiples of their step, so 0 (the part's origin) is always
// among them and the values read as a person would count.
#pragma once

// Far past any length a part can have in any unit, and still exact in a double.
inline constexpr long long kMaxRoundStep = 1'000'000'000'000'000LL;

// The smallest round step not below minimum units: 1 for anything up to 1 (and for NaN), at most
// kMaxRoundStep.
[[nodiscard]] long long RoundStepAtLeast(double minimum);
