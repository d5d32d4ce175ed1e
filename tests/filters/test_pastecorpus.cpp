// Replays the clipboard-paste fuzz target's seed corpus (fuzz/corpus/paste) in the normal test
// run, so every build checks that none of those inputs crashes, hangs or trips an assertion, and
// that what they paste undoes, redoes, saves and reopens as it was. The fuzz target itself builds
// with clang in its own preset.
#include "../../fuzz/pastefuzzing.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

const std::filesystem::path kCorpus =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "paste";

TEST(PasteCorpus, EverySeedPastesUndoesRedoesAndReopens)
{
    int seeds = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kCorpus)) {
        SCOPED_TRACE(entry.path().filename().string());
        CScopedTestServices services;
        PasteForFuzzing(ReadFileText(entry.path()));
        ++seeds;
    }
    EXPECT_GE(seeds, 6) << "the corpus is where the test expects it";
}

}  // namespace
