// Cuts that the tests of the drill-pattern roads place: a grid of holes placed at the origin
// and a sheet for it to be combined with, each with a fresh id, as a command or a file's reader
// would put them into a document.
#pragma once

#include "cuts/cutcontainer.h"

#include <string>

// A grid of holes, placed by its reference point (the layout's default anchor) at the origin.
struct CPatternGrid
{
    int columns = 1;
    int rows = 1;
    // Between neighbouring columns and rows alike.
    double spacing = 0.35;
    // The holes' diameter where specified; otherwise they are plunged by the cut's tool.
    double diameter = 0.3;
    bool specified = true;
    std::string name = "Grid";
};

// The grid as a drill cut in a container of its own, with a fresh id.
[[nodiscard]] CSharedPointerWContainer MakePatternGrid(const CPatternGrid& grid);

// A rectangle named "Sheet", 6 x 4, about the origin.
[[nodiscard]] CSharedPointerWContainer MakePatternSheet();
