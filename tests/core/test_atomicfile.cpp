#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "support/filesizelimit.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <sys/wait.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

bool MentionsFile(const CResultWMessages& result, const fs::path& path)
{
    return !result.GetErrors().empty() &&
           result.GetErrors().front().find(path.string()) != std::string::npos;
}

// Whether text is whole UTF-8 characters: each lead byte followed by as many continuation bytes
// as it announces.
bool IsWholeUtf8(std::string_view text)
{
    std::size_t following = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        const bool continuation = (byte & 0xC0U) == 0x80U;
        if (following > 0) {
            if (!continuation) return false;
            --following;
        } else if (continuation) {
            return false;
        } else {
            following = byte >= 0xF0U ? 3 : byte >= 0xE0U ? 2 : byte >= 0xC0U ? 1 : 0;
        }
    }
    return following == 0;
}

// The names in folder other than the given ones: each is within the folder's limit and whole
// UTF-8 characters.
std::vector<std::string> NamesBeside(const CTempFolder& folder,
                                     const std::vector<std::string>& except)
{
    const long limit = ::pathconf(folder.Path().c_str(), _PC_NAME_MAX);
    std::vector<std::string> names;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder.Path())) {
        const std::string name = entry.path().filename().string();
        if (std::find(except.begin(), except.end(), name) != except.end()) continue;
        EXPECT_LE(static_cast<long>(name.size()), limit) << name;
        EXPECT_TRUE(IsWholeUtf8(name)) << name;
        names.push_back(name);
    }
    return names;
}

// The number of a process that has ended: a child that exits at once, reaped.
pid_t EndedProcess()
{
    const pid_t child = ::fork();
    if (child == 0) ::_exit(0);
    int status = 0;
    ::waitpid(child, &status, 0);
    return child;
}

// A name that a save of the target of the name targetName keeps beside it in a folder that takes
// names of 255 bytes (ASCII names only).
std::string NameBesideTarget(const std::string& targetName, const std::string& unique)
{
    return "." + targetName.substr(0, std::min(targetName.size(), 255 - unique.size() - 1)) +
           unique;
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

// A set whose file cannot be put in place (a folder stands where it goes) replaces no target:
// every target replaced before it gets its old file back byte for byte, one that did not exist is
// gone again, the folder is untouched, a target behind a symbolic link keeps its link, nothing
// else is left in the folder, and the message names the file that could not be put in place.
// Without the folder the same set replaces every target.
TEST(AtomicFileSaveSet, AFileThatCannotBePutInPlaceLeavesEveryTargetAsItWas)
{
    enum class EBefore
    {
        Absent,
        File,
        Link,
        Folder
    };
    struct CCase
    {
        const char* name;
        std::vector<EBefore> targets;
    };
    const CCase cases[] = {
        {"a folder where part 2 of 2 goes", {EBefore::File, EBefore::Folder}},
        {"a folder where part 1 of 2 goes", {EBefore::Folder, EBefore::File}},
        {"a folder where the middle of 3 goes", {EBefore::File, EBefore::Folder, EBefore::Absent}},
        {"new targets before the folder", {EBefore::Absent, EBefore::Absent, EBefore::Folder}},
        {"a link before the folder", {EBefore::Link, EBefore::File, EBefore::Folder}},
        {"no folder in the way", {EBefore::File, EBefore::Absent, EBefore::Link}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        const CTempFolder folder;
        fs::create_directory(folder / "elsewhere");
        std::vector<fs::path> targets;
        fs::path inTheWay;
        // The files the links lead to.
        std::vector<std::string> linked;
        for (std::size_t i = 0; i < c.targets.size(); ++i) {
            const std::string name = "sign (Part " + std::to_string(i + 1) + ").nc";
            const std::string old = "old " + std::to_string(i);
            targets.push_back(folder / name);
            switch (c.targets[i]) {
            case EBefore::Absent:
                break;
            case EBefore::File:
                folder.Write(name, old);
                break;
            case EBefore::Link:
                fs::create_symlink(folder.Write("elsewhere/" + name, old), targets.back());
                linked.push_back(name);
                break;
            case EBefore::Folder:
                fs::create_directory(targets.back());
                folder.Write(name + "/inside", "kept");
                if (inTheWay.empty()) inTheWay = targets.back();
                break;
            }
        }
        const std::string namesBefore = folder.ListNames();
        // Every target and the links' folder, once the set is in place.
        std::string namesAfter = "elsewhere";
        for (const fs::path& target : targets)
            namesAfter += " " + target.filename().string();

        CResultWMessages result;
        {
            std::vector<std::unique_ptr<CStagedTextFile>> staged;
            std::vector<CStagedTextFile*> set;
            for (std::size_t i = 0; i < targets.size(); ++i) {
                staged.push_back(std::make_unique<CStagedTextFile>(targets[i]));
                staged.back()->GetStream() << "new " << i;
                set.push_back(staged.back().get());
            }
            result = CommitStagedFiles(set);
        }
        EXPECT_EQ(result.Failed(), !inTheWay.empty());
        if (!inTheWay.empty()) {
            EXPECT_TRUE(MentionsFile(result, inTheWay))
                << testing::PrintToString(result.GetErrors());
        }
        EXPECT_EQ(folder.ListNames(), inTheWay.empty() ? namesAfter : namesBefore);
        for (std::size_t i = 0; i < targets.size(); ++i) {
            SCOPED_TRACE(targets[i].filename().string());
            const std::string old = "old " + std::to_string(i);
            const std::string now = "new " + std::to_string(i);
            switch (c.targets[i]) {
            case EBefore::Absent:
                EXPECT_EQ(fs::exists(targets[i]), inTheWay.empty());
                if (inTheWay.empty()) {
                    EXPECT_EQ(ReadFileText(targets[i]), now);
                }
                break;
            case EBefore::File:
                EXPECT_EQ(ReadFileText(targets[i]), inTheWay.empty() ? now : old);
                break;
            case EBefore::Link:
                EXPECT_TRUE(fs::is_symlink(targets[i]));
                EXPECT_EQ(ReadFileText(targets[i]), inTheWay.empty() ? now : old);
                break;
            case EBefore::Folder:
                EXPECT_TRUE(fs::is_directory(targets[i]));
                EXPECT_EQ(ReadFileText(targets[i] / "inside"), "kept");
                break;
            }
        }
        std::vector<std::string> elsewhere;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "elsewhere"))
            elsewhere.push_back(entry.path().filename().string());
        EXPECT_EQ(elsewhere, linked);
    }
}

// A target that cannot be put back as it was while a failed set is undone (putting it back is made
// to fail, as no arrangement of files can make it fail) is told as it is, after the failure that
// undid the set: the file left changed and the file its old text is kept in, or a new file that
// could not be removed. The other targets are put back, and nothing else is left: no staged file
// and no other old file.
TEST(AtomicFileSaveSet, ATargetThatCannotBePutBackIsNamedWithWhereItsOldTextIsKept)
{
    enum class EBefore
    {
        Absent,
        File,
        Link
    };
    const struct
    {
        const char* name;
        EBefore before;
    } cases[] = {
        {"an old file", EBefore::File},
        {"an old file behind a symbolic link", EBefore::Link},
        {"no file before", EBefore::Absent},
    };
    const auto quoted = [](const fs::path& path) { return "\"" + path.string() + "\""; };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const CTempFolder folder;
        fs::create_directory(folder / "elsewhere");
        // The first target is the one that cannot be put back; the second is put back; a folder
        // stands where the third goes.
        const fs::path first = folder / "sign (Part 1 of 3).nc";
        fs::path changed = first;
        if (c.before == EBefore::File) folder.Write(first.filename(), "old 0");
        if (c.before == EBefore::Link) {
            fs::create_symlink(folder.Write("elsewhere/" + first.filename().string(), "old 0"),
                               first);
            // The file a save replaces is the end of the link, as the save resolves it.
            changed = fs::weakly_canonical(first);
        }
        const fs::path second = folder.Write("sign (Part 2 of 3).nc", "old 1");
        const fs::path inTheWay = folder / "sign (Part 3 of 3).nc";
        fs::create_directory(inTheWay);
        const std::vector<std::string> namesBefore = NamesBeside(folder, {});

        CStagedCommitFaults faults;
        std::vector<fs::path> asked;
        faults.PutBack = [&](const fs::path& target) {
            asked.push_back(target);
            return target == changed ? EIO : 0;
        };
        CResultWMessages result;
        {
            CStagedTextFile a(first);
            CStagedTextFile b(second);
            CStagedTextFile d(inTheWay);
            a.GetStream() << "new 0";
            b.GetStream() << "new 1";
            d.GetStream() << "new 2";
            result = CommitStagedFiles({&a, &b, &d}, faults);
        }
        EXPECT_EQ(asked, (std::vector<fs::path>{second, changed}));
        EXPECT_EQ(ReadFileText(second), "old 1");
        EXPECT_EQ(ReadFileText(changed), "new 0");
        EXPECT_EQ(fs::is_symlink(first), c.before == EBefore::Link);
        ASSERT_EQ(result.GetErrors().size(), 2U) << testing::PrintToString(result.GetErrors());
        EXPECT_TRUE(MentionsFile(result, inTheWay));
        // What the set left that was not there before.
        std::vector<fs::path> left;
        for (const std::string& name : NamesBeside(folder, namesBefore))
            left.push_back(folder / name);
        for (const fs::directory_entry& entry : fs::directory_iterator(folder / "elsewhere"))
            if (entry.path() != changed) left.push_back(entry.path());
        const std::string reason = std::generic_category().message(EIO);
        if (c.before == EBefore::Absent) {
            EXPECT_EQ(left, std::vector<fs::path>{first});
            EXPECT_EQ(result.GetErrors()[1],
                      GetResourceStringWithArguments(1392, {quoted(first), reason}));
            continue;
        }
        // The old text is kept in the one file left beside the file left changed.
        ASSERT_EQ(left.size(), 1U);
        EXPECT_EQ(left.front().parent_path(), changed.parent_path());
        EXPECT_EQ(ReadFileText(left.front()), "old 0");
        EXPECT_EQ(
            result.GetErrors()[1],
            GetResourceStringWithArguments(1391, {quoted(changed), reason, quoted(left.front())}));
    }
}

// The old text a failed set could not put back stays in the file the set named, until the user
// does something with it: a later save of the target leaves it, also one made once the program that
// kept it has ended (as the next session's would be), whichever way the target is saved.
TEST(AtomicFileSaveSet, ASaveAfterAFailedPutBackLeavesTheKeptFile)
{
    const CTempFolder folder;
    const fs::path target = folder.Write("sign.nc", "old");
    // A folder stands where the set's second file goes: the set fails, and putting the target back
    // is made to fail.
    const fs::path inTheWay = folder / "sign (Part 2 of 2).nc";
    fs::create_directory(inTheWay);
    const std::vector<std::string> saved = {"sign.nc", "sign (Part 2 of 2).nc"};

    // The failed set is saved by a program of its own, which ends and hands back what it told.
    int told[2] = {-1, -1};
    ASSERT_EQ(::pipe(told), 0);
    const pid_t saver = ::fork();
    if (saver == 0) {
        ::close(told[0]);
        CStagedCommitFaults faults;
        faults.PutBack = [&target](const fs::path& at) { return at == target ? EIO : 0; };
        std::string message;
        {
            CStagedTextFile first(target);
            CStagedTextFile second(inTheWay);
            first.GetStream() << "new";
            second.GetStream() << "new";
            const CResultWMessages result = CommitStagedFiles({&first, &second}, faults);
            if (result.GetErrors().size() == 2) message = result.GetErrors()[1];
        }
        const bool sent = ::write(told[1], message.data(), message.size()) ==
                          static_cast<ssize_t>(message.size());
        ::_exit(sent ? 0 : 1);
    }
    ::close(told[1]);
    std::string message;
    std::array<char, 512> buffer{};
    for (ssize_t count = 0; (count = ::read(told[0], buffer.data(), buffer.size())) > 0;)
        message.append(buffer.data(), static_cast<std::size_t>(count));
    ::close(told[0]);
    int status = 0;
    ASSERT_EQ(::waitpid(saver, &status, 0), saver);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

    const std::vector<std::string> kept = NamesBeside(folder, saved);
    ASSERT_EQ(kept.size(), 1U);
    const fs::path keptFile = folder / kept.front();
    EXPECT_EQ(ReadFileText(target), "new");
    EXPECT_EQ(ReadFileText(keptFile), "old");
    const auto quoted = [](const fs::path& path) { return "\"" + path.string() + "\""; };
    EXPECT_EQ(message,
              GetResourceStringWithArguments(
                  1391, {quoted(target), std::generic_category().message(EIO), quoted(keptFile)}));

    const struct
    {
        const char* name;
        std::function<bool()> save;
    } saves[] = {
        {"saved at once", [&] { return SaveTextFileAtomically(target, "later").Succeeded(); }},
        {"saved in a set",
         [&] {
             CStagedTextFile staged(target);
             staged.GetStream() << "later still";
             return CommitStagedFiles({&staged}).Succeeded();
         }},
    };
    for (const auto& save : saves) {
        SCOPED_TRACE(save.name);
        EXPECT_TRUE(save.save());
        EXPECT_EQ(NamesBeside(folder, saved), kept);
        EXPECT_EQ(ReadFileText(keptFile), "old");
    }
}

// A target may have the longest name the folder takes (255 bytes on the usual file systems), in
// ASCII or in characters of two, three and four bytes: the temporary files and the old file kept
// aside while a set is put in place are named within the limit, never cut inside a character, and
// the file is saved whichever way it is saved.
TEST(AtomicFileNames, ATargetOfTheLongestNameAllowedIsSaved)
{
    const CTempFolder folder;
    const long limit = ::pathconf(folder.Path().c_str(), _PC_NAME_MAX);
    if (limit < 255) GTEST_SKIP() << "the temporary folder takes names of " << limit << " bytes";
    const auto repeated = [](std::string_view piece, std::size_t bytes) {
        std::string name;
        while (name.size() + piece.size() + 3 <= bytes)
            name += piece;
        name.append(bytes - 3 - name.size(), 'x');
        return name + ".nc";
    };
    const struct
    {
        const char* name;
        std::string file;
    } cases[] = {
        {"243 bytes", repeated("a", 243)},
        {"255 bytes", repeated("a", 255)},
        {"255 bytes of two-byte characters", repeated("\xc3\xa9", 255)},
        {"255 bytes of three-byte characters", repeated("\xe2\x82\xac", 255)},
        {"254 bytes of four-byte characters", repeated("\xf0\x9d\x84\x9e", 254)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_LE(c.file.size(), 255U);
        const fs::path target = folder / c.file;

        EXPECT_TRUE(SaveTextFileAtomically(target, "saved whole").Succeeded());
        EXPECT_EQ(ReadFileText(target), "saved whole");
        {
            // Replaced through a set: the old file is kept aside beside it meanwhile.
            CStagedTextFile staged(target);
            staged.GetStream() << "body";
            EXPECT_EQ(NamesBeside(folder, {c.file}).size(), 1U);
            staged.Prepend("head ");
            EXPECT_EQ(NamesBeside(folder, {c.file}).size(), 1U);
            const CResultWMessages committed = CommitStagedFiles({&staged});
            EXPECT_TRUE(committed.Succeeded()) << testing::PrintToString(committed.GetErrors());
        }
        EXPECT_EQ(ReadFileText(target), "head body");
        if (c.file.size() + 4 <= 255) {
            EXPECT_TRUE(KeepBackupCopy(target).Succeeded());
            EXPECT_EQ(ReadFileText(BackupPath(target)), "head body");
            fs::remove(BackupPath(target));
        }
        EXPECT_EQ(folder.ListNames(), c.file);
        fs::remove(target);
    }
}

// A save clears the texts saves of its own target staged beside it when their process no longer
// runs (it was killed, or the power failed), also under a target's name shortened to fit. It
// leaves an old file kept aside whoever kept it (it may be the old text's only copy), those of a
// process that runs (this one: a number given again to a new process is such a one), those of
// other targets, names that only look like them, and anything but a file; whichever way the
// target is saved.
TEST(AtomicFileNames, ASaveRemovesWhatEndedSavesOfItsTargetLeftBesideIt)
{
    const std::string ended = std::to_string(EndedProcess());
    const std::string running = std::to_string(::getpid());
    const std::string longName = std::string(252, 'a') + ".nc";
    struct CLeftOver
    {
        std::string name;
        bool removed;
    };
    // What ended and running saves of the target of the name target left beside it.
    const auto ofTarget = [&](const std::string& target) {
        return std::vector<CLeftOver>{
            {NameBesideTarget(target, ".tmp-" + ended + "-0-1234"), true},
            {NameBesideTarget(target, ".old-" + ended + "-17-4294967295"), false},
            {NameBesideTarget(target, ".tmp-" + running + "-0-1234"), false},
            {NameBesideTarget(target, ".old-" + running + "-3-5"), false},
            {NameBesideTarget("other.nc", ".tmp-" + ended + "-0-1"), false},
        };
    };
    std::vector<CLeftOver> lookAlikes = {
        {NameBesideTarget("sign.nc.bak", ".tmp-" + ended + "-0-1"), false},
        {NameBesideTarget("sign", ".tmp-" + ended + "-0-1"), false},
        {"sign.nc.tmp-" + ended + "-0-1", false},
        {".sign.nc.tmp-" + ended + "-0", false},
        {".sign.nc.tmp-" + ended + "-0-1-2", false},
        {".sign.nc.new-" + ended + "-0-1", false},
        {".sign.nc-" + ended + "-0-1", false},
        {".sign.nc.tmp-0" + ended + "-0-1", false},
        {".sign.nc.tmp-+" + ended + "-0-1", false},
        {".sign.nc.tmp-" + ended + "-0-1.nc", false},
        {".sign.nc.tmp-" + ended + "-0-4294967296", false},
    };
    const struct
    {
        const char* name;
        std::string target;
        std::vector<CLeftOver> leftOvers;
    } cases[] = {
        {"a target", "sign.nc", ofTarget("sign.nc")},
        {"names that look alike", "sign.nc", lookAlikes},
        {"a target of a name shortened beside it", longName, ofTarget(longName)},
    };
    const struct
    {
        const char* name;
        std::function<bool(const fs::path&)> save;
    } saves[] = {
        {"saved at once",
         [](const fs::path& target) { return SaveTextFileAtomically(target, "new").Succeeded(); }},
        {"saved in a set",
         [](const fs::path& target) {
             CStagedTextFile staged(target);
             staged.GetStream() << "new";
             return CommitStagedFiles({&staged}).Succeeded();
         }},
    };
    for (const auto& c : cases)
        for (const auto& save : saves) {
            SCOPED_TRACE(std::string(c.name) + ", " + save.name);
            const CTempFolder folder;
            if (::pathconf(folder.Path().c_str(), _PC_NAME_MAX) < 255) GTEST_SKIP();
            const fs::path target = folder.Write(c.target, "old");
            std::vector<std::string> kept = {c.target};
            for (const CLeftOver& leftOver : c.leftOvers) {
                folder.Write(leftOver.name, "left over");
                if (!leftOver.removed) kept.push_back(leftOver.name);
            }
            // Only files go: a folder of such a name stays.
            const std::string folderName = NameBesideTarget(c.target, ".tmp-" + ended + "-9-9");
            fs::create_directory(folder / folderName);
            kept.push_back(folderName);

            EXPECT_TRUE(save.save(target));
            EXPECT_EQ(ReadFileText(target), "new");
            std::sort(kept.begin(), kept.end());
            std::vector<std::string> names = NamesBeside(folder, {});
            std::sort(names.begin(), names.end());
            EXPECT_EQ(names, kept);
        }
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
