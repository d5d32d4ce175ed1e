// Replays the tool-path fuzz target's seed corpus (fuzz/corpus/toolpath) in the normal test run,
// so every build checks that none of those part files crashes the job, trips an assertion or
// fails inside it. The fuzz target itself builds with clang in its own preset.
#include "../../fuzz/toolpathfuzzing.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "toolpath";

TEST(ToolPathCorpus, EverySeedIsMachinedWithoutCrashing)
{
    int seeds = 0;
    int programs = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        CScopedTestServices services;
        const CTempFolder folder;
        // A budget no seed needs, so that the whole job runs.
        if (RunToolPathJobForFuzzing(ReadFileText(entry.path()), folder.Path(),
                                     std::chrono::minutes(5)))
            ++programs;
        ++seeds;
    }
    EXPECT_GE(seeds, 5) << "the corpus is where the test expects it";
    EXPECT_GE(programs, seeds - 1) << "the seeds are machined, not refused";
}

}  // namespace
