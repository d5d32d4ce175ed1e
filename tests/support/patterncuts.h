// Cuts that the tests of the drill-pattern roads place: a grid of holes about the part's centre
// and a sheet for it to be combined with, each with a fresh id, as a command or a file's reader
// would put them into a document.
#pragma once

#include "cuts/cutcontainer.h"

// A grid named "Grid" of columns x rows holes 0.3 wide, 0.35 apart, about the origin.
[[nodiscard]] CSharedPointerWContainer MakePatternGrid(int columns, int rows);

// A rectangle named "Sheet", 6 x 4, about the origin.
[[nodiscard]] CSharedPointerWContainer MakePatternSheet();
