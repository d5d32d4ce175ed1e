/*
 * Gives CShape and CSquare members trivial bodies, and sums in TotalArea the areas of the shapes
 * that have corners.
 */
#include "shapes/shape.h"

#include <functional>

bool CShape::IsEmpty() const
{
    return Area() <= 0;
}

bool CShape::HasCorners() const
{
    return !IsEmpty() && Area() > 1;
}

void CShape::OnResized() {}

void CShape::Redraw() {}

int CShape::CountForTests() const
{
    return 1;
}

void CShape::Forgotten() {}

std::vector<std::vector<int>> CShape::NestedLists() const
{
    return {};
}

void CShape::KeptOnPurpose() {}

std::string DescribeNothing(const CShape&)
{
    return "nothing";
}

bool CSquare::Unrelated() const
{
    return false;
}

double TotalArea(const std::vector<const CShape*>& shapes, const char** slot)
{
    *slot = "OnResized";
    // Names the member without a parenthesis after it, so it counts as a use, not a declaration.
    std::function<void(CShape&)> redraw = &CShape::Redraw;
    double total = 0;
    for (const CShape* shape : shapes) {
        // The null test comes first, so an empty entry adds nothing.
        if (shape != nullptr && shape->HasCorners()) total += shape->Area();
    }
    return total;
}
