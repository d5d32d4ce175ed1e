#include "support/patterncuts.h"

#include "cuts/drillcut.h"
#include "cuts/rectanglecut.h"

#include <memory>
#include <utility>

CSharedPointerWContainer MakePatternGrid(int columns, int rows)
{
    auto grid = std::make_unique<CDrillCut>();
    DrillCutData::COptions options = grid->GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Grid;
    options.Grid.SetColumnCount(columns);
    options.Grid.SetRowCount(rows);
    options.Grid.SetColumnSpacing(0.35);
    options.Grid.SetRowSpacing(0.35);
    options.UseSpecified = true;
    options.Diameter = 0.3;
    grid->SetOptions(options);
    grid->SetReferencePoint({0, 0}, false);
    grid->SetName("Grid");
    grid->AssignNewGUID();
    return CSharedPointerWContainer(std::move(grid));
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
