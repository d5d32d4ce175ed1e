// What the program tells about itself (the about box, the bug report, the update check, the help
// pages): its name, its version as four numbers joined by dots, its legal notice, and the folder
// of the read-only files installed with it. Any window may ask, without knowing the application
// object.
#pragma once

#include <QString>

#include <filesystem>

[[nodiscard]] QString GetProductName();
[[nodiscard]] QString GetProductVersion();
[[nodiscard]] QString GetLegalCopyright();
// The read-only files installed with the program (help pages, tips).
[[nodiscard]] std::filesystem::path GetInstalledFolder();
