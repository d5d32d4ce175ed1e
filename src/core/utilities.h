// Small numeric helpers shared across the program: fixed-decimal number text, the number text of
// decimal edit fields, degree and radian conversion with angle folding, clamping, the relative
// difference of two magnitudes, rounding to decimals, bit counting, and two questions about the
// machine the program runs on.
//
// Number text never depends on the process locale: "." is always the decimal point, also after
// the user interface has switched the C library to the user's locale. Angles are radians unless
// a name says degrees, and use the constants of core/constants.h.
#pragma once

#include "core/constants.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

// ---- number text ---------------------------------------------------------------------------

// The value in fixed notation with `digits` decimals, rounded as printf's "%.<digits>f" rounds
// ("2.000" for 3 digits and 2; "13" for 0 digits and 12.7). Negative digits are a programming
// error and count as 0; more than 1074 digits (the longest exact decimal fraction of a double)
// count as 1074.
[[nodiscard]] std::string FormatDouble(int digits, double value);
[[nodiscard]] std::string FormatDouble(int digits, float value);

// Decimal edit fields. The dialogs show a number with a fixed count of decimals and read back
// whatever the user typed, without complaint: the value is the text's leading decimal number
// (leading white space, an optional sign, digits with an optional "." and an optional exponent),
// and text that does not start with one — or whose number does not fit the value's type — reads
// as 0. Range checks are the dialog's own.
[[nodiscard]] std::string TextPrecisionFormat(double value, int digits);
[[nodiscard]] std::string TextPrecisionFormat(float value, int digits);
void TextPrecisionParse(std::string_view text, double& value);
void TextPrecisionParse(std::string_view text, float& value);

// ---- angles --------------------------------------------------------------------------------

// degrees × kDegreesToRadians, folded by NormalizeAngle when `normalize` is set.
[[nodiscard]] double DegreesToRadians(double degrees, bool normalize);
// radians ÷ kDegreesToRadians, after folding by NormalizeAngle when `normalize` is set.
[[nodiscard]] double RadiansToDegrees(double radians, bool normalize);
// The angle folded into [−kPi, kPi] (the C remainder by kTwoPi, then one turn added or taken
// away); ±kPi themselves are kept.
[[nodiscard]] double NormalizeAngle(double radians);

// ---- comparisons ---------------------------------------------------------------------------

// value becomes max(low, min(value, high)).
void Clamp(double& value, double low, double high);
void Clamp(float& value, double low, double high);
// *target becomes value when value is below (KeepMin) or above (KeepMax) it. A null target is a
// programming error and changes nothing.
void KeepMin(double* target, double value);
void KeepMax(double* target, double value);

// How much the magnitudes |a| and |b| differ, in per cent of the larger one: 0 to 100, and 0
// when both are below 1e-12 (5 and −5 differ by 0 per cent).
[[nodiscard]] double PercentDifference(double a, double b);

// The value rounded half away from zero to `decimals` decimals (0 to 14; more count as 14).
// Negative decimals are a programming error and give the value unchanged, as do 0, not-a-number
// and values that have no fraction left at that scale.
[[nodiscard]] double RoundToDecimals(double value, int decimals);
[[nodiscard]] float RoundToDecimals(float value, int decimals);

// The number of 1 bits in the word.
[[nodiscard]] int CountSetBits(std::uint32_t word);

// ---- the machine ---------------------------------------------------------------------------

// Total physical memory in megabytes (whole megabytes, rounded down); 1024 when the system
// cannot tell.
[[nodiscard]] int GetTotalPhysicalMemoryMB();

// The number of physical processor cores, at least 1. Worked out once per run (safe from any
// thread) from the processor topology; the count of logical processors when the topology is
// unreadable, and 1 when that is unknown too.
[[nodiscard]] int GetProcessorCoreCount();

// The number of distinct cores (pairs of package and core id) among the online processors
// described under `cpuFolder`, which has the layout of /sys/devices/system/cpu (a file "online"
// with a list such as "0-3,6" and cpu<N>/topology/{physical_package_id,core_id}); 0 when it
// cannot be read. GetProcessorCoreCount asks it about the running system.
[[nodiscard]] int CountPhysicalCores(const std::filesystem::path& cpuFolder);
