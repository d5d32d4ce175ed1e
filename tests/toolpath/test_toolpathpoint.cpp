/*
 * Shows that a tool path point behaves as a 3D point carrying 16 bits of flags, which copying and
 * transforming preserve.
 */
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "toolpath/toolpathpoint.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(ToolPathPoint, IsA3DPointWithFlags)
{
    const CToolPathPoint empty;
    EXPECT_EQ(empty, CDPoint3D(0, 0, 0));
    EXPECT_EQ(empty.GetFlags(), 0);

    CToolPathPoint p(1, 2, 3);
    EXPECT_EQ(p.GetFlags(), 0);
    p.SetFlags(0x204);
    EXPECT_EQ(p.GetFlags(), 0x204);
    // Only the low 16 bits are kept.
    p.SetFlags(0x12345);
    EXPECT_EQ(p.GetFlags(), 0x2345);

    const CToolPathPoint copy = p;
    // The flags travel with the copy but take no part in comparing it with a plain point.
    EXPECT_EQ(copy.GetFlags(), 0x2345);
    EXPECT_EQ(copy, CDPoint3D(1, 2, 3));

    const CToolPathPoint fromPoint(CDPoint3D(4, 6, 6));
    EXPECT_EQ(fromPoint.GetFlags(), 0);
    // Only x and y count: 3 and 4 give 5, although z differs by 3.
    EXPECT_EQ(fromPoint.GetDistanceXY(copy), 5);
}

TEST(ToolPathPoint, TransformsInPlaceKeepingFlags)
{
    std::vector<CToolPathPoint> run{{0, 0, 1}, {1, 0, 1}};
    run[1].SetFlags(0x004);
    const CMatrix3DSlow output = TranslationMatrix3D({10, 20, -1});
    // Iterating by reference matters, since the matrix writes the new coordinates into the point
    // it is given.
    for (CToolPathPoint& point : run)
        output.TransformPoint3D(point);
    EXPECT_EQ(run[0], CDPoint3D(10, 20, 0));
    EXPECT_EQ(run[1], CDPoint3D(11, 20, 0));
    EXPECT_EQ(run[1].GetFlags(), 0x004);
}

}  // namespace
