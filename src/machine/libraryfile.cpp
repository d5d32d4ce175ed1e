#include "machine/libraryfile.h"

#include "core/atomicfile.h"
#include "core/stringtable.h"

#include <cerrno>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// The beginning of the message of a library file that cannot be read.
constexpr unsigned kCouldNotRead = 2012;
// "The file "%1" is not a readable XML document."
constexpr unsigned kNotXmlString = 2042;
// "The file %1 could not be read completely: ... The file as it was is kept as %2."
constexpr unsigned kKeptDamagedString = 2046;

std::string Quoted(const fs::path& path)
{
    return "\"" + path.string() + "\"";
}

}  // namespace

bool IsLibraryFileReadable(const fs::path& file, CResultWMessages& result)
{
    std::error_code error;
    if (!fs::exists(file, error)) {
        // Only "no such file" is the first start; a folder that cannot be searched is a fault.
        if (error)
            result.AddError(GetResourceString(kCouldNotRead) + " " + Quoted(file) + ": " +
                            error.message() + ".");
        return false;
    }

    // Opening is the only reliable test of permission; the file is closed again at once. Not
    // blocking: a named pipe in its place must not hang the start of the program.
    int problem = 0;
    const int descriptor = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (descriptor < 0) {
        problem = errno;
    } else {
        struct stat status = {};
        if (::fstat(descriptor, &status) != 0)
            problem = errno;
        else if (!S_ISREG(status.st_mode))
            problem = S_ISDIR(status.st_mode) ? EISDIR : EINVAL;
        static_cast<void>(::close(descriptor));
    }
    if (problem == 0) return true;

    result.AddError(GetResourceString(kCouldNotRead) + " " + Quoted(file) + ": " +
                    std::generic_category().message(problem) + ".");
    return false;
}

void KeepDamagedLibraryFile(const fs::path& file, CResultWMessages& result)
{
    const CResultWMessages backup = KeepBackupCopy(file);
    if (backup.Failed()) {
        result &= backup;
        return;
    }
    result.AddWarning(GetResourceStringWithArguments(kKeptDamagedString,
                                                     {Quoted(file), Quoted(BackupPath(file))}));
}

std::string NotAnXmlDocumentMessage(const fs::path& file)
{
    return GetResourceStringWithArguments(kNotXmlString, {file.string()});
}
