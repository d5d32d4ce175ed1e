#include "cuts/parts/registerparts.h"
#include "cuts/registercuts.h"
#include "geometry/registergeometry.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    SetApplicationServices(&TestServices());
    RegisterGeometryClasses();
    RegisterCutClasses();
    RegisterPartClasses();
    return RUN_ALL_TESTS();
}
