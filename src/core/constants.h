// Angle constants shared by the whole program. The turn constants are the single-precision
// values of π, π/2, 3π/2 and 2π widened to double, and the degree factor is the nine-digit
// decimal 0.017453293 rather than π/180: outlines, point counts and saved angles depend on these
// exact values, so every angle computation uses them and none uses std::numbers::pi.
#pragma once

#include <numbers>

inline constexpr double kPi = 3.1415927410125732;
inline constexpr double kHalfPi = 1.5707963705062866;
inline constexpr double kThreeHalvesPi = 4.71238899230957;
inline constexpr double kTwoPi = 6.2831854820251465;

// Radians per degree (degrees × kDegreesToRadians = radians).
inline constexpr double kDegreesToRadians = 0.017453293;

static_assert(kPi == static_cast<double>(static_cast<float>(std::numbers::pi)));
static_assert(kHalfPi == static_cast<double>(static_cast<float>(std::numbers::pi / 2.0)));
static_assert(kThreeHalvesPi == static_cast<double>(static_cast<float>(std::numbers::pi * 1.5)));
static_assert(kTwoPi == static_cast<double>(static_cast<float>(std::numbers::pi * 2.0)));
