// Cuts that the tests of the drill-pattern roads place: a grid of holes placed at the origin, a
// ring of holes, and a sheet for them to be combined with, each with a fresh id, as a command or a
// file's reader would put them into a document, and the square part they lie on.
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/parts/simplepart.h"
#include "geometry/point2d.h"

#include <string>

class CMirvexDoc;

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

// A ring of holes of the specified diameter about a centre, the first straight above it.
struct CPatternRing
{
    int count = 4;
    double radius = 1.0;
    double diameter = 0.25;
    CDPoint2D centre;
    std::string name = "Ring";
};

// The ring as a drill cut in a container of its own, with a fresh id.
[[nodiscard]] CSharedPointerWContainer MakePatternRing(const CPatternRing& ring);

// A rectangle named "Sheet", width x height about the centre (6 x 4 about the origin).
[[nodiscard]] CSharedPointerWContainer MakePatternSheet(const CDPoint2D& centre = {0, 0},
                                                        double width = 6, double height = 4);

// Gives the document a rectangular part of side x side inches, at the other settings of config
// (the part's defaults unless given).
void SetSquarePart(CMirvexDoc& document, double side, CRectangularPart::CConfig config = {});
