// The contour clean-up every road shares, as a function of the points alone, so that what judges
// a cut before it is made (cutsize.h) keeps the points the roads keep.
//
// Contract: lengths in the part's unit. Drops points within pointTolerance of the last kept one
// and points straight through their neighbours (turning less than kStraightCosine allows, never a
// point where the contour turns back); may empty the array (a closed contour of fewer than three
// points kept, an open one of fewer than two). A closed result never repeats its first point.
// A polygon is cleaned up ring by ring: its outline as its closed flag says, every hole closed.
#pragma once

#include "geometry/point2darray.h"

class CDPolygonWithHoles;

void CleanUpContour(CDPoint2DArray& points, bool closed, double pointTolerance);
void CleanUpPolygon(CDPolygonWithHoles& polygon, double pointTolerance);
