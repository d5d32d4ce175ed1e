#include "core/atomicfile.h"
#include "support/filesizelimit.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool MentionsFile(const CResultWMessages& result, const fs::path& path)
{
    return !result.GetErrors().empty() &&
           result.GetErrors().front().find(path.string()) != std::string::npos;
}

}  // namespace

TEST(AtomicFileSave, WritesNewAndReplacesOldFilesLeavingNothingElse)
{
    const CTempFolder folder;
    const fs::path path = folder / "library.xml";

    const CResultWMessages created = SaveTextFileAtomically(path, "first version\n");
    EXPECT_EQ(created.GetState(), CResult::OK);
    EXPECT_EQ(ReadFileText(path), "first version\n");

    const CResultWMessages replaced = SaveTextFileAtomically(path, "second");
    EXPECT_EQ(replaced.GetState(), CResult::OK);
    EXPECT_FALSE(replaced.HasMessages());
    EXPECT_EQ(ReadFileText(path), "second");
    EXPECT_EQ(folder.ListNames(), "library.xml");

    EXPECT_TRUE(SaveTextFileAtomically(path, "").Succeeded());
    EXPECT_EQ(fs::file_size(path), 0U);
}

TEST(AtomicFileSave, KeepsThePermissionsOfTheFileItReplaces)
{
    const CTempFolder folder;
    const fs::path path = folder.Write("private.machine", "old");
    fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);

    ASSERT_TRUE(SaveTextFileAtomically(path, "new").Succeeded());
    EXPECT_EQ(fs::status(path).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST(AtomicFileSave, ReplacesTheFileBehindASymbolicLinkAndKeepsTheLink)
{
    const CTempFolder folder;
    const fs::path real = folder.Write("real.materials", "old");
    const fs::path link = folder / "link.materials";
    fs::create_symlink(real, link);

    ASSERT_TRUE(SaveTextFileAtomically(link, "new").Succeeded());
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(ReadFileText(real), "new");
    EXPECT_EQ(folder.ListNames(), "link.materials real.materials");
}

TEST(AtomicFileSave, AFailedWriteLeavesTheOldFileIntactAndIsReported)
{
    const CTempFolder folder;
    const fs::path path = folder.Write("Mirvex.tools", "the user's tools");

    CResultWMessages result;
    {
        const CScopedFileSizeLimit limit(8);
        result = SaveTextFileAtomically(path, "a text much longer than eight bytes");
    }
    EXPECT_TRUE(result.Failed());
    EXPECT_TRUE(MentionsFile(result, path));
    EXPECT_EQ(ReadFileText(path), "the user's tools");
    EXPECT_EQ(folder.ListNames(), "Mirvex.tools");
}

TEST(AtomicFileSave, PathsThatCannotTakeAFileAreReportedAndLeftAlone)
{
    const CTempFolder folder;
    const fs::path regular = folder.Write("plain", "not a folder");
    fs::create_directory(folder / "taken");
    folder.Write("taken/inside", "kept");

    struct CCase
    {
        const char* name;
        fs::path path;
    };
    const CCase cases[] = {
        {"parent is a regular file", regular / "Mirvex.machine"},
        {"a folder stands in place of the target", folder / "taken"},
        {"parent does not exist", folder / "missing" / "Mirvex.machine"},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CResultWMessages result = SaveTextFileAtomically(test.path, "text");
        EXPECT_TRUE(result.Failed());
        EXPECT_TRUE(MentionsFile(result, test.path));
    }
    EXPECT_EQ(ReadFileText(regular), "not a folder");
    EXPECT_EQ(ReadFileText(folder / "taken" / "inside"), "kept");
    EXPECT_EQ(folder.ListNames(), "plain taken");
}

TEST(AtomicFileSaveSet, ReplacesEveryFileOrNone)
{
    const CTempFolder folder;
    const fs::path small = folder.Write("a.nc", "old a");
    const fs::path large = folder.Write("b.nc", "old b");
    const std::string longText(100, 'x');

    // A set of two files, each given its whole text.
    const auto save = [&] {
        CStagedTextFile a(small);
        CStagedTextFile b(large);
        a.GetStream() << "new a";
        b.GetStream() << longText;
        return CommitStagedFiles({&a, &b});
    };
    CResultWMessages result;
    {
        // Room for the first text, not for the second: the first file must not change either.
        const CScopedFileSizeLimit limit(16);
        result = save();
    }
    EXPECT_TRUE(result.Failed());
    EXPECT_TRUE(MentionsFile(result, large));
    EXPECT_EQ(ReadFileText(small), "old a");
    EXPECT_EQ(ReadFileText(large), "old b");
    EXPECT_EQ(folder.ListNames(), "a.nc b.nc");

    EXPECT_TRUE(save().Succeeded());
    EXPECT_EQ(ReadFileText(small), "new a");
    EXPECT_EQ(ReadFileText(large), longText);
    EXPECT_EQ(folder.ListNames(), "a.nc b.nc");
}

// Files staged as they are written: the text streams into a temporary file beside the target
// (larger than the stream's own buffer, so that it is written while it is made), a head goes
// before it at the end, and the set replaces its targets only when every file was written.
TEST(AtomicFileStaged, StreamsTheTextBesideTheTargetAndReplacesEveryTargetOrNone)
{
    const CTempFolder folder;
    const fs::path first = folder.Write("a.nc", "old a");
    const fs::path second = folder / "b.nc";
    std::string body;
    for (int line = 0; line < 20000; ++line)
        body += "G01 X" + std::to_string(line) + "\r\n";
    {
        CStagedTextFile a(first);
        CStagedTextFile b(second);
        a.GetStream() << body;
        b.GetStream() << "short";
        // Written while it is made: the temporary file already holds most of the text.
        std::uintmax_t staged = 0;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path()))
            if (entry.path() != first) staged += entry.file_size();
        EXPECT_GT(staged, body.size() / 2);
        EXPECT_EQ(ReadFileText(first), "old a");
        a.Prepend("%\r\n(head)\r\n");
        a.GetStream() << "M30\r\n";
        // Renamed over the names the set ends with.
        b.SetTarget(folder / "c.nc");
        EXPECT_TRUE(CommitStagedFiles({&a, &b}).Succeeded());
    }
    EXPECT_EQ(ReadFileText(first), "%\r\n(head)\r\n" + body + "M30\r\n");
    EXPECT_EQ(ReadFileText(folder / "c.nc"), "short");
    EXPECT_EQ(folder.ListNames(), "a.nc c.nc");

    // A set that goes uncommitted, as on a cancel or a refusal, leaves nothing behind.
    {
        CStagedTextFile a(first);
        a.GetStream() << "never";
    }
    EXPECT_EQ(folder.ListNames(), "a.nc c.nc");
    EXPECT_EQ(ReadFileText(first), "%\r\n(head)\r\n" + body + "M30\r\n");
}

// A folder that cannot take the file is told when the set is saved, naming the file.
TEST(AtomicFileStaged, AFolderThatCannotTakeTheFileIsReportedByName)
{
    const CTempFolder folder;
    const fs::path notAFolder = folder.Write("plain", "text");
    CStagedTextFile nowhere(notAFolder / "c.nc");
    nowhere.GetStream() << "text";
    const CResultWMessages refused = CommitStagedFiles({&nowhere});
    EXPECT_TRUE(refused.Failed());
    EXPECT_TRUE(MentionsFile(refused, notAFolder / "c.nc"));
}

TEST(AtomicFileBackup, CopiesTheFileBesideItselfReplacingAnOlderCopy)
{
    const CTempFolder folder;
    const fs::path path = folder.Write("Mirvex.materials", "damaged <Material");
    folder.Write("Mirvex.materials.bak", "an older copy");
    EXPECT_EQ(BackupPath(path), folder / "Mirvex.materials.bak");

    const CResultWMessages result = KeepBackupCopy(path);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_EQ(ReadFileText(folder / "Mirvex.materials.bak"), "damaged <Material");
    EXPECT_EQ(ReadFileText(path), "damaged <Material");
    EXPECT_EQ(folder.ListNames(), "Mirvex.materials Mirvex.materials.bak");
}

TEST(AtomicFileBackup, NothingToKeepIsFineAnUnreadableFileIsNot)
{
    const CTempFolder folder;
    const CResultWMessages missing = KeepBackupCopy(folder / "absent.machine");
    EXPECT_EQ(missing.GetState(), CResult::OK);
    EXPECT_EQ(folder.ListNames(), "");

    fs::create_directory(folder / "folder.machine");
    const CResultWMessages folderInPlace = KeepBackupCopy(folder / "folder.machine");
    EXPECT_TRUE(folderInPlace.Failed());
    EXPECT_TRUE(MentionsFile(folderInPlace, folder / "folder.machine"));
    EXPECT_EQ(folder.ListNames(), "folder.machine");
}

TEST(AtomicFileDefaults, CopiesTheInstalledDefaultOnlyWhenTheUserHasNoFile)
{
    const CTempFolder folder;
    const fs::path defaults = folder / "defaults";
    fs::create_directory(defaults);
    folder.Write("defaults/Mirvex.machine", "default settings");
    const fs::path user = folder / "home" / "data";

    EXPECT_EQ(CopyDefaultFileIfMissing(user, defaults, "Mirvex.machine").GetState(), CResult::OK);
    EXPECT_EQ(ReadFileText(user / "Mirvex.machine"), "default settings");

    // The user's own file, damaged or not, is never replaced by the default.
    folder.Write("home/data/Mirvex.machine", "the user's <broken");
    EXPECT_EQ(CopyDefaultFileIfMissing(user, defaults, "Mirvex.machine").GetState(), CResult::OK);
    EXPECT_EQ(ReadFileText(user / "Mirvex.machine"), "the user's <broken");

    // No default installed: nothing to copy, and the reader falls back on its built-in values.
    EXPECT_EQ(CopyDefaultFileIfMissing(user, defaults, "Mirvex.tools").GetState(), CResult::OK);
    EXPECT_FALSE(fs::exists(user / "Mirvex.tools"));
}

TEST(AtomicFileDefaults, AUserFolderThatCannotBeMadeIsReported)
{
    const CTempFolder folder;
    fs::create_directory(folder / "defaults");
    folder.Write("defaults/Mirvex.materials", "defaults");
    const fs::path blocked = folder.Write("blocked", "a file where the folder should be");

    const CResultWMessages result =
        CopyDefaultFileIfMissing(blocked / "data", folder / "defaults", "Mirvex.materials");
    EXPECT_TRUE(result.Failed());
    EXPECT_EQ(ReadFileText(blocked), "a file where the folder should be");
}
