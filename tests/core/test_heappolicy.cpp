// The heap policy keeps what one piece of work frees for the next: a block written and freed is
// served again from the same pages, on the main thread and on a worker, whatever the process did
// before. Each case runs in a process of its own, started afresh, as the program starts.
#include "core/heappolicy.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/resource.h>
#include <thread>

namespace {

constexpr std::size_t kPage = 4096;
// Far above glibc's first threshold (128 KB) and below the policy's largest heap block.
constexpr std::size_t kBlock = std::size_t{8} << 20;
// A block served from pages already touched takes none; a fresh one takes one per page (2048).
constexpr long kFewFaults = 64;

long ThreadMinorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The page faults of writing every page of a block and freeing it.
long FaultsOfOneBlock()
{
    const long before = ThreadMinorFaults();
    volatile char* const block = static_cast<char*>(std::malloc(kBlock));
    for (std::size_t i = 0; i < kBlock; i += kPage)
        block[i] = 1;
    std::free(const_cast<char*>(block));
    return ThreadMinorFaults() - before;
}

// Exits 0 when a second block after a first one faulted in few pages, else 1 with the count.
[[noreturn]] void ExitWithSecondBlockFaults()
{
    static_cast<void>(FaultsOfOneBlock());
    const long second = FaultsOfOneBlock();
    std::fprintf(stderr, "second block: %ld page faults\n", second);
    std::exit(second <= kFewFaults ? 0 : 1);
}

class HeapPolicyDeathTest : public testing::Test
{
  protected:
    // A fresh process for each case: the allocator's state is the point.
    void SetUp() override
    {
#if defined(__SANITIZE_ADDRESS__)
        GTEST_SKIP() << "the sanitiser's allocator takes no heap policy";
#elif !defined(__GLIBC__)
        GTEST_SKIP() << "the heap policy is glibc's";
#endif
        GTEST_FLAG_SET(death_test_style, "threadsafe");
    }
};

TEST_F(HeapPolicyDeathTest, ABlockFreedOnTheMainThreadIsServedAgainFromTheSamePages)
{
    EXPECT_EXIT(
        {
            ASSERT_TRUE(SetHeapPolicy());
            ExitWithSecondBlockFaults();
        },
        testing::ExitedWithCode(0), "");
}

TEST_F(HeapPolicyDeathTest, ABlockFreedOnAWorkerIsServedAgainFromTheSamePages)
{
    EXPECT_EXIT(
        {
            ASSERT_TRUE(SetHeapPolicy());
            std::thread(ExitWithSecondBlockFaults).join();
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
