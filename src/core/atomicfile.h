// Saving the user's files so that a failure never costs what was there before: the libraries
// (tools, materials, machine) and the documents are written through these helpers.
//
// A save writes a temporary file in the target's own folder, flushes it to the disk and then
// renames it over the target, so the target is at any moment either the old file or the new one,
// never a mixture. A save that fails removes its temporary file, leaves the target as it was and
// says so in an error result naming the file. A target that is a symbolic link is resolved: the
// file it points to is replaced and the link stays.
//
// The temporary file is named after the target, its name shortened (between two UTF-8 characters)
// so that it stays within the longest name the folder takes: a target of any name allowed can be
// saved. The names of the files a save keeps beside its target carry the saving process's number:
// a save clears the texts that earlier saves of the same target staged there when their process
// no longer runs (it was killed, or the power failed), and no other file. An old file kept aside
// beside its target (CommitStagedFiles) is never cleared by a later save: it may be the only copy
// of the old text. A process on another machine saving into a shared folder cannot be told from
// one that ended.
//
// The texts are written as given (UTF-8, no conversion of line ends). Paths are explicit: the
// caller decides where the user's files live.
#pragma once

#include "core/result.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <ostream>
#include <string_view>
#include <vector>

// Replaces the file at path by text, atomically as described above. A new file gets the
// permissions the process's file-creation mask allows; an existing file keeps its permissions.
[[nodiscard]] CResultWMessages SaveTextFileAtomically(const std::filesystem::path& path,
                                                      std::string_view text);

// Failures a test makes where no file system can be made to fail (a test may run as root, and
// nothing can come between putting a file in place and putting it back). The program passes none.
struct CStagedCommitFaults
{
    // Asked with the target just before a target that a failed set changed is put back as it was:
    // an errno value makes putting it back fail with that error, 0 lets it go ahead.
    std::function<int(const std::filesystem::path& target)> PutBack;
};

// A file of a set saved together, written piece by piece as its text is made, so that a text of
// any length never has to be held in memory. What is written goes to a temporary file beside the
// target (through a buffer of its own); a head known only at the end (a summary of what follows)
// may be put before it; CommitStagedFiles then makes every file of the set durable and only then
// puts them in place of their targets, in order, each old target kept aside beside it until the
// whole set is in place, so that the set replaces every target or none. A staged file that is
// not committed (a refusal, a cancel, a failure) removes its temporary file when it goes: nothing
// is left behind and every target stays as it was.
class CStagedTextFile
{
  public:
    // Creates the temporary file beside path. A failure is kept, and told when the set is
    // committed; the stream then takes the text and drops it.
    explicit CStagedTextFile(const std::filesystem::path& path);
    ~CStagedTextFile();
    CStagedTextFile(const CStagedTextFile&) = delete;
    CStagedTextFile& operator=(const CStagedTextFile&) = delete;

    // Where the text goes, in order.
    [[nodiscard]] std::ostream& GetStream();
    // Puts head before everything written so far (the file is written anew beside the target,
    // head first, and the first one removed); the stream goes on after the old text.
    void Prepend(std::string_view head);
    // The target the file is renamed over, in the same folder as the one it was made for.
    void SetTarget(const std::filesystem::path& path);
    [[nodiscard]] const std::filesystem::path& GetTarget() const { return m_requested; }

  private:
    friend CResultWMessages CommitStagedFiles(const std::vector<CStagedTextFile*>& files,
                                              const CStagedCommitFaults& faults);
    class CDescriptorBuffer;

    // A target of a set being put in place, and the old file kept beside it meanwhile.
    struct CPlacement
    {
        // The file replaced (a symbolic link's own target: the link stays).
        std::filesystem::path target;
        // Where the old file is kept; empty when there was none (or a folder stood there).
        std::filesystem::path aside;
        // The kept file is a second name of the old file, which is still the target until the new
        // file is put in place; otherwise it was renamed away.
        bool linked = false;
        // The new file is the target.
        bool placed = false;

        // The old file back at the target, the new one gone; nothing kept aside is left. A target
        // that cannot be put back is told: the target left changed and where its old file is
        // kept, or a new target that could not be removed.
        [[nodiscard]] CResultWMessages PutBack(const CStagedCommitFaults& faults) const;
        // The set is in place: the old file goes.
        void Forget() const;
    };

    // Writes out what the stream holds and makes the file durable; the first failure since it
    // was made, naming the target, or OK. Nothing can be written after.
    [[nodiscard]] CResultWMessages Close();
    // Keeps the target's old file aside and renames the closed file over the target; what was
    // done goes into placement, so that it can be undone. A failure names the target.
    [[nodiscard]] CResultWMessages PutInPlace(CPlacement& placement);
    // Removes the temporary file, once.
    void Discard();
    // Keeps the first failure.
    void Fail(int error);

    std::filesystem::path m_requested;
    std::filesystem::path m_temporary;
    int m_descriptor = -1;
    // The first errno value of a failure, 0 while none.
    int m_error = 0;
    bool m_committed = false;
    std::unique_ptr<CDescriptorBuffer> m_buffer;
    std::unique_ptr<std::ostream> m_stream;
};

// Closes the staged files (what their streams hold written out and made durable) and, only when
// every one was written without a failure, puts them in place of their targets in order. The set
// replaces every target or none: the first failure (a write's, or a file's that cannot be put in
// place, a folder standing where it goes) is answered, naming its file, and every target already
// replaced gets its old file back, a target that did not exist before is removed again, and a
// folder in the way is left alone. No staged file and no kept old file is left behind, but for an
// old file that could not even be put back: it stays beside its target rather than be lost, and
// an error after the first names the target left changed and the file its old text is kept in (a
// new target that could not be removed is named too).
[[nodiscard]] CResultWMessages CommitStagedFiles(const std::vector<CStagedTextFile*>& files,
                                                 const CStagedCommitFaults& faults = {});

// Deletes the file at path, for a save that has nothing to keep. A path where nothing exists gives
// OK; anything that cannot be deleted (a folder in its place, a folder without write permission)
// gives an error naming it and stays.
[[nodiscard]] CResultWMessages DeleteFileIfPresent(const std::filesystem::path& path);

// Where KeepBackupCopy keeps its copy of path: the same name with ".bak" appended
// ("Mirvex.materials" -> "Mirvex.materials.bak").
[[nodiscard]] std::filesystem::path BackupPath(const std::filesystem::path& path);

// Copies the file at path to BackupPath(path), replacing an older backup, atomically. Readers call
// it before anything may overwrite a file that did not read cleanly. A path where no file exists
// has nothing to keep and gives OK; a file that cannot be read or a copy that cannot be written
// gives an error.
[[nodiscard]] CResultWMessages KeepBackupCopy(const std::filesystem::path& path);

// Gives the user a file of their own from the read-only defaults installed with the program: when
// userFolder/fileName does not exist, userFolder is created as needed and
// defaultsFolder/fileName is copied there (atomically). An existing user file, even a damaged one,
// is never touched. When the defaults hold no such file there is nothing to copy and the result is
// OK: the reader then starts from its built-in defaults. Failing to create the folder or to copy
// gives an error.
[[nodiscard]] CResultWMessages CopyDefaultFileIfMissing(const std::filesystem::path& userFolder,
                                                        const std::filesystem::path& defaultsFolder,
                                                        const std::filesystem::path& fileName);
