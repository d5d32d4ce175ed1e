// CAIImportGeometry: the areas the Illustrator and PostScript import decides with — which cuts
// overlap, how large a cut is, its box, which way a subpath runs — all taken from outlines that
// this class flattens itself at one tolerance.
//
// Contract:
// - Lengths in the drawing's own unit, the PostScript point, y up; areas in square points.
// - Curves are flattened at the tolerance given to the constructor (the part's curve tolerance
//   converted to points), never at a tolerance read from the cut's part: the cuts of an import
//   carry point coordinates whatever the part's unit, so a tolerance meant for inches or
//   millimetres would make the decisions depend on the part. With this class an inch part and a
//   millimetre part get the same cuts.
// - Polygons: a closed line cut gives its contour (open ones give none: a stroke has no area); a
//   combination gives its area, built from its members' polygons by its combine type the way the
//   combination builds its own; any other cut gives its own polygons. Outlines run
//   counter-clockwise.
// - A curve gives at most MAX_CURVE_PIECES pieces and a contour keeps at most
//   CDPathSequence::MAX_POINTS points, so damaged or huge coordinates cost bounded work.
// - A boolean that fails (the clipper's failure, or coordinates it cannot take) throws
//   CClipFailure with the text COMBINATION_FAILED, so that no decision is taken on an area that
//   is missing; the import fails naming it. Memory running out throws std::bad_alloc.
// Stateless apart from the tolerance; safe to use from one thread at a time.
#pragma once

#include "geometry/axisalignedrect.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

class CBaseCut;
class CLineCut;

class CAIImportGeometry
{
  public:
    // The most pieces one curve is flattened into.
    static constexpr int MAX_CURVE_PIECES = 1024;
    // "The drawing could not be imported: the clipping of the polygons of its areas failed."
    static constexpr unsigned COMBINATION_FAILED = 1384;

    // flatness: the largest distance, in points, between a curve and its flattened pieces
    // (clamped to a small positive value).
    explicit CAIImportGeometry(double flatness);

    // The points of a line cut's contour, flattened: its start and then the end of every piece.
    [[nodiscard]] CDPoint2DArray Contour(const CLineCut& line) const;
    // The cut's area as polygons (see the contract).
    [[nodiscard]] CPolygonObjectsArray Polygons(const CBaseCut& cut) const;
    // The box of the cut's flattened contour (open line cuts included); unset without points.
    [[nodiscard]] CDAxisAlignedRect Box(const CBaseCut& cut) const;
    // The area of the polygons, holes taken off.
    [[nodiscard]] static double Area(const CPolygonObjectsArray& polygons);
    // The outline area of the polygons, holes not taken off.
    [[nodiscard]] static double OutlineArea(const CPolygonObjectsArray& polygons);
    // Whether two areas have a part in common.
    [[nodiscard]] static bool Overlaps(const CPolygonObjectsArray& a,
                                       const CPolygonObjectsArray& b);
    // +1 when a closed line cut runs counter-clockwise, -1 clockwise, 0 when it encloses no area
    // or is open.
    [[nodiscard]] int Orientation(const CLineCut& line) const;
    // result = first (operation) second, as CBooleanOps::Execute gives it, or CClipFailure.
    static void Combine(int operation, const CPolygonObjectsArray& first,
                        const CPolygonObjectsArray& second, CPolygonObjectsArray& result);

  private:
    double m_flatness;
};
