// What the readers of the library files (tools, materials, machine) share: telling "no file yet"
// from "a file that cannot be read", and keeping a file that did not read cleanly before anything
// can overwrite it.
//
// Library files are the user's data. They are only ever read by the readers, never deleted, and a
// damaged one is kept beside itself as "<file>.bak" (KeepBackupCopy of core/atomicfile.h) while the
// library goes on with what could be read.
#pragma once

#include "core/result.h"

#include <filesystem>
#include <string>

// True when a file can be read at path. Nothing at path is not a fault: false with the result
// unchanged (the library keeps its built-in defaults). Something that exists but cannot be read
// (a folder, no permission), or a path that cannot be searched, gives false and an error naming
// it.
[[nodiscard]] bool IsLibraryFileReadable(const std::filesystem::path& file,
                                         CResultWMessages& result);

// The error of a library file whose text is no XML document, naming the file.
[[nodiscard]] std::string NotAnXmlDocumentMessage(const std::filesystem::path& file);

// For a file that did not read cleanly: copies it to "<file>.bak" and tells the user, in result,
// that what could be read is kept, that the rest takes default values and where the copy is. When
// the copy cannot be made, its error is added instead.
void KeepDamagedLibraryFile(const std::filesystem::path& file, CResultWMessages& result);
