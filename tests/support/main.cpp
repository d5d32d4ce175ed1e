#include "core/memoryshortage.h"
#include "cuts/parts/registerparts.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    testing::InitGoogleTest(&argc, argv);
    // As the program does: memory running out inside a library that catches it is told as such.
    InstallMemoryShortageNote();
    // The fixture starts from known values, remembered choices included; each test that changes
    // them puts them back (CScopedTestServices).
    ResetTestServices();
    SetApplicationServices(&TestApplicationServices());
    RegisterPartFileClasses();
    return RUN_ALL_TESTS();
}
