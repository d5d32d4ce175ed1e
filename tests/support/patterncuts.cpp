#include "support/patterncuts.h"

#include "cuts/drillcut.h"
#include "cuts/rectanglecut.h"

#include <memory>
#include <utility>

CSharedPointerWContainer MakePatternGrid(const CPatternGrid& grid)
{
    auto drill = std::make_unique<CDrillCut>();
    DrillCutData::COptions options = drill->GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Grid;
    options.Grid.SetColumnCount(grid.columns);
    options.Grid.SetRowCount(grid.rows);
    options.Grid.SetColumnSpacing(grid.spacing);
    options.Grid.SetRowSpacing(grid.spacing);
    options.UseSpecified = grid.specified;
    options.Diameter = grid.diameter;
    drill->SetOptions(options);
    drill->SetReferencePoint({0, 0}, false);
    drill->SetName(grid.name);
    drill->AssignNewGUID();
    return CSharedPointerWContainer(std::move(drill));
}

CSharedPointerWContainer MakePatternRing(const CPatternRing& ring)
{
    auto drill = std::make_unique<CDrillCut>();
    DrillCutData::COptions options = drill->GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Radial;
    options.Radial.SetCount(ring.count);
    options.Radial.SetRadius(ring.radius);
    options.UseSpecified = true;
    options.Diameter = ring.diameter;
    drill->SetOptions(options);
    drill->SetReferencePoint(ring.centre, false);
    drill->SetName(ring.name);
    drill->AssignNewGUID();
    return CSharedPointerWContainer(std::move(drill));
}

CSharedPointerWContainer MakePatternSheet()
{
    auto rectangle = std::make_unique<CRectangleCut>();
    rectangle->SetCenter({0, 0});
    rectangle->SetWidth(6);
    rectangle->SetHeight(4);
    rectangle->SetName("Sheet");
    rectangle->AssignNewGUID();
    return CSharedPointerWContainer(std::move(rectangle));
}
