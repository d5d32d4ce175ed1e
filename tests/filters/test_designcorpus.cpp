// Replays the design-file fuzz target's seed corpus (fuzz/corpus/design) in the normal test run,
// so every build checks that none of those inputs crashes, hangs or trips an assertion, and that
// what they yield exports and reads back. The fuzz target itself builds with clang in its own
// preset.
#include "../../fuzz/designfuzzing.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "design";

TEST(DesignCorpus, EverySeedReadsWithoutCrashing)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        CScopedTestServices services;
        ReadDesignForFuzzing(ReadFileText(entry.path()));
        ++seeds;
    }
    EXPECT_GE(seeds, 4) << "the corpus is where the test expects it";
}

}  // namespace
