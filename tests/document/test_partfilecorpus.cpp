// Replays the part-file fuzz target's seed corpus (fuzz/corpus/partfile) in the normal test run,
// so every build checks that none of those inputs crashes, hangs or trips an assertion. The fuzz
// target itself builds with clang in its own preset.
#include "../../fuzz/partfilefuzzing.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "partfile";

TEST(PartFileCorpus, EverySeedReadsWithoutCrashing)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        CScopedTestServices services;
        ReadPartFileForFuzzing(ReadFileText(entry.path()));
        ++seeds;
    }
    EXPECT_GE(seeds, 5) << "the corpus is where the test expects it";
}

}  // namespace
