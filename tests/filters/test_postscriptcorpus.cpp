// Replays the PostScript fuzz target's seed corpus (fuzz/corpus/postscript) in the normal test
// run, so every build checks that none of those inputs crashes, hangs or trips an assertion. The
// fuzz target itself builds with clang in its own preset.
#include "../../fuzz/postscriptfuzzing.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "postscript";

TEST(PostScriptCorpus, EverySeedImportsWithoutCrashing)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        CScopedTestServices services;
        ImportPostScriptForFuzzing(ReadFileText(entry.path()));
        ++seeds;
    }
    EXPECT_GE(seeds, 10) << "the corpus is where the test expects it";
}

}  // namespace
