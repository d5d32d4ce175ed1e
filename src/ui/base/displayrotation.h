// EDisplayRotation: how the design view turns the part on screen, by quarter turns. The values are
// the ids of the commands that choose each turn, so a command id is its rotation. The view turns
// the picture and its rulers; the editors that fix a side of a box while the user drags the other
// turn with it.
#pragma once

enum class EDisplayRotation : int
{
    Normal = 32910,
    Clockwise90 = 32908,
    CounterClockwise90 = 32907,
    Rotate180 = 32909,
};
