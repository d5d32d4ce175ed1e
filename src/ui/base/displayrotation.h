// EDisplayRotation: how the design view turns the part on screen, by quarter turns. The values are
// the ids of the commands that choose each turn, so a command id is its rotation. The view turns
// the picture and its rulers; the editors that fix a side of a box while the user drags the other
// turn with it.
#pragma once

#include "ui/base/commandids.h"

enum class EDisplayRotation : int
{
    Normal = RIBBON_COMMAND::kRotateDisplayNormal,
    Clockwise90 = RIBBON_COMMAND::kRotateDisplayClockwise90,
    CounterClockwise90 = RIBBON_COMMAND::kRotateDisplayCounterClockwise90,
    Rotate180 = RIBBON_COMMAND::kRotateDisplay180,
};
