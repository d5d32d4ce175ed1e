// CPartStock: the block a part is machined from, as the part describes it to the stock
// simulation. The simulation builds its stock from this description alone, so it needs no part
// kinds and the parts need nothing of the simulation.
//
// Contract:
// - Sizes in the part's length unit: Width along x, Height along y, Thickness along z, all
//   positive for a configured part.
// - The solid is centred on the origin in x and y: a rectangular block, or a stadium block whose
//   two shorter ends are half circles of diameter min(Width, Height).
// - Footprint is the part's outline polygon (CBasePart::GetOutlinePolygons) at the quality asked
//   for: counter-clockwise, y up; empty for a part without an outline.
#pragma once

#include "geometry/point2darray.h"

// The solid of a part's stock.
enum class EStockShape
{
    Block,
    Stadium,
};

struct CPartStock
{
    EStockShape Shape = EStockShape::Block;
    double Width = 0.0;
    double Height = 0.0;
    double Thickness = 0.0;
    CDPoint2DArray Footprint;
};
