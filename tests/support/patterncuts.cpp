/*
 * Builds ready-made drill patterns, a rectangle and a square part for tests. The grid and the ring
 * each pass MakePattern a lambda that fills in the drill options, and MakePattern does the steps
 * they share. The cuts go back to the caller in shared containers, while the part is handed to the
 * document.
 */
#include "support/patterncuts.h"

#include "cuts/drillcut.h"
#include "cuts/parts/simplepart.h"
#include "cuts/rectanglecut.h"
#include "document/mirvexdoc.h"

#include <memory>
#include <string>
#include <utility>

namespace {

// A drill cut whose options layOut sets from a new cut's, placed by its reference point, named,
// with a fresh id.
template <class TLayOut>
CSharedPointerWContainer MakePattern(const TLayOut& layOut, const CDPoint2D& reference,
                                     const std::string& name)
{
    auto drill = std::make_unique<CDrillCut>();
    // Starting from the new cut's own options keeps its defaults for whatever layOut leaves alone.
    DrillCutData::COptions options = drill->GetOptions();
    layOut(options);
    drill->SetOptions(options);
    drill->SetReferencePoint(reference, false);
    drill->SetName(name);
    drill->AssignNewGUID();
    return CSharedPointerWContainer(std::move(drill));
}

}  // namespace

CSharedPointerWContainer MakePatternGrid(const CPatternGrid& grid)
{
    // The lambda runs before MakePattern returns, so it can capture the grid by reference.
    return MakePattern(
        [&](DrillCutData::COptions& options) {
            options.LayoutStyle = EDrillLayoutStyle::Grid;
            options.Grid.SetColumnCount(grid.columns);
            options.Grid.SetRowCount(grid.rows);
            options.Grid.SetColumnSpacing(grid.spacing);
            options.Grid.SetRowSpacing(grid.spacing);
            options.UseSpecified = grid.specified;
            options.Diameter = grid.diameter;
        },
        {0, 0}, grid.name);
}

CSharedPointerWContainer MakePatternRing(const CPatternRing& ring)
{
    return MakePattern(
        [&](DrillCutData::COptions& options) {
            options.LayoutStyle = EDrillLayoutStyle::Radial;
            options.Radial.SetCount(ring.count);
            options.Radial.SetRadius(ring.radius);
            // Set outright here, whereas a grid takes this flag from its caller.
            options.UseSpecified = true;
            options.Diameter = ring.diameter;
        },
        ring.centre, ring.name);
}

CSharedPointerWContainer MakePatternSheet(const CDPoint2D& centre, double width, double height)
{
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter(centre);
    rectangle->SetWidth(width);
    rectangle->SetHeight(height);
    rectangle->SetName("Sheet");
    rectangle->AssignNewGUID();
    return CSharedPointerWContainer(std::move(rectangle));
}

// The config is taken by value, so overwriting its width and height leaves the caller's copy as it
// was; its other settings go to the part unchanged.
void SetSquarePart(CMirvexDoc& document, double side, CRectangularPart::CConfig config)
{
    auto part = std::make_unique<CRectangularPart>();
    config.Width = side;
    config.Height = side;
    (void)part->ApplyConfig(config);
    document.SetPart(std::move(part));
}
