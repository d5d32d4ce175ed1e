/*
 * Defines integer constants in one namespace, where two names share 32772.
 */
#pragma once

namespace RIBBON_COMMAND {
inline constexpr int kOpen = 32771;
inline constexpr int kClose = 32772;
inline constexpr int kShut = 32772;
inline constexpr int kWidthBox = 2756;
inline constexpr int kNone = -1;
}  // namespace RIBBON_COMMAND
