// The services lookup guards the one rule that keeps workers off the user's live document: a
// thread that reaches the application services without services of its own, or any thread
// before services are installed, stops the program with a message in every build (these are
// programming errors, and going on would read another thread's state while it changes).
#include "core/applicationservices.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class ApplicationServicesDeathTest : public testing::Test
{
  protected:
    // The test program's threads must not be forked in the middle of their work.
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
};

TEST_F(ApplicationServicesDeathTest, AThreadWithoutServicesOfItsOwnStopsTheProgram)
{
    EXPECT_DEATH(std::thread([] { static_cast<void>(GetApplicationServices()); }).join(),
                 "programming error: a thread without services of its own reached the "
                 "application services");
}

TEST_F(ApplicationServicesDeathTest, ServicesUsedBeforeBeingInstalledStopTheProgram)
{
    EXPECT_DEATH(
        {
            SetApplicationServices(nullptr);
            static_cast<void>(GetApplicationServices());
        },
        "programming error: the application services were used before being installed");
}

TEST(ApplicationServices, AThreadWithServicesOfItsOwnReachesThem)
{
    // The thread's set names the same implementations as the one it was given.
    CApplicationServices& installed = GetApplicationServices();
    const CActiveDocumentServices* seen = nullptr;
    std::thread([&installed, &seen] {
        const CScopedThreadServices own(installed);
        seen = &GetActiveDocumentServices();
    }).join();
    EXPECT_EQ(seen, &installed.document);
}

}  // namespace
