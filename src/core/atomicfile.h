// Saving the user's files so that a failure never costs what was there before: the libraries
// (tools, materials, machine) and the documents are written through these helpers.
//
// A save writes a temporary file in the target's own folder, flushes it to the disk and then
// renames it over the target, so the target is at any moment either the old file or the new one,
// never a mixture. A save that fails removes its temporary file, leaves the target as it was and
// says so in an error result naming the file. A target that is a symbolic link is resolved: the
// file it points to is replaced and the link stays.
//
// The texts are written as given (UTF-8, no conversion of line ends). Paths are explicit: the
// caller decides where the user's files live.
#pragma once

#include "core/result.h"

#include <filesystem>
#include <string_view>
#include <vector>

// Replaces the file at path by text, atomically as described above. A new file gets the
// permissions the process's file-creation mask allows; an existing file keeps its permissions.
[[nodiscard]] CResultWMessages SaveTextFileAtomically(const std::filesystem::path& path,
                                                      std::string_view text);

// One file of a set saved together: its path and its whole text.
struct CFileText
{
    std::filesystem::path path;
    std::string_view text;
};

// Replaces several files as one save: every text is first written and made durable beside its
// target, and only when all of them are written are they renamed over their targets, in order. A
// failed write leaves every target as it was and no temporary file behind; the result names the
// file that failed.
[[nodiscard]] CResultWMessages SaveTextFilesAtomically(const std::vector<CFileText>& files);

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
