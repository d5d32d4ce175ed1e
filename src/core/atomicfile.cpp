#include "core/atomicfile.h"

#include "core/stringtable.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cerrno>
#include <charconv>
#include <csignal>
#include <cstdint>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <ostream>
#include <random>
#include <streambuf>
#include <string>
#include <string_view>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The beginnings of the messages: what could not be done (the file and the reason follow).
constexpr unsigned kCouldNotWrite = 2011;
constexpr unsigned kCouldNotRead = 2012;
constexpr unsigned kCouldNotCreateFolder = 2013;
constexpr unsigned kCouldNotDelete = 3210;
// A set that failed and could not put a target back as it was: the target, the reason and, for an
// old file, where it is kept.
constexpr unsigned kOldFileNotPutBack = 1391;
constexpr unsigned kNewFileNotRemoved = 1392;

// How often a temporary name is drawn again when another file already has it.
constexpr int kTemporaryNameAttempts = 100;
// The longest file name of the usual Linux file systems (ext4, XFS, Btrfs, FAT's long names).
constexpr std::size_t kUsualNameLimit = 255;
constexpr std::size_t kCopyBufferSize = 64 * 1024;

std::string Quoted(const fs::path& path)
{
    std::string quoted(1, '"');
    quoted += path.string();
    quoted += '"';
    return quoted;
}

std::string ErrorText(int error)
{
    return std::generic_category().message(error);
}

CResultWMessages Failure(unsigned what, const fs::path& path, int error)
{
    CResultWMessages result;
    std::string message(GetResourceString(what));
    message += ' ';
    message += Quoted(path);
    message += ": ";
    message += ErrorText(error);
    message += '.';
    result.AddError(message);
    return result;
}

// The file a save really replaces: the end of a chain of symbolic links, so that the links stay.
fs::path ResolveTarget(const fs::path& path)
{
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(path, error))) return path;
    const fs::path resolved = fs::weakly_canonical(path, error);
    return error ? path : resolved;
}

// The longest name the folder takes: its file system's own limit, or the usual 255 bytes when it
// does not say (a folder that does not exist yet says nothing).
std::size_t NameLimit(const fs::path& folder)
{
    const long limit = ::pathconf(folder.empty() ? "." : folder.c_str(), _PC_NAME_MAX);
    return limit > 0 ? static_cast<std::size_t>(limit) : kUsualNameLimit;
}

// The longest start of a UTF-8 name within size bytes that ends between two characters.
std::string_view LeadingCharacters(std::string_view name, std::size_t size)
{
    if (name.size() <= size) return name;
    // A byte 10xxxxxx continues the character before it: the cut goes before that character.
    while (size > 0 && (static_cast<unsigned char>(name[size]) & 0xC0U) == 0x80U)
        --size;
    return name.substr(0, size);
}

// The kinds of file a target's own save keeps beside it for a while: a text being written, and the
// file a save replaces.
constexpr std::string_view kStagedKind = "tmp";
constexpr std::string_view kKeptAsideKind = "old";

// The name beside a target of the name targetName with the unique part
// ".<kind>-<process>-<counter>-<random>", in a folder that takes names of limit bytes: the hidden
// file's leading dot and the unique part come first, and the target's name, shortened between two
// characters, gets the rest.
// Names are built by appending: GCC 12 warns falsely (-Wrestrict) about "literal" + std::string
// at -O3.
std::string NameWithUniquePart(std::string_view targetName, std::string_view unique,
                               std::size_t limit)
{
    const std::size_t room = limit > unique.size() + 1 ? limit - unique.size() - 1 : 0;
    std::string name(1, '.');
    name += LeadingCharacters(targetName, room);
    name += unique;
    return name;
}

// A name beside the target that no one else is likely to draw, for a file the target's own save
// keeps there for a while (kind: kStagedKind or kKeptAsideKind). The name stays within what the
// folder takes: a target of the longest name allowed still has a name beside it. It carries the
// process, so that a later save can tell the files of a process that no longer runs.
fs::path NameBeside(const fs::path& target, std::string_view kind)
{
    static std::atomic<unsigned> counter{0};
    thread_local std::mt19937 generator{std::random_device{}()};
    std::string unique(1, '.');
    unique += kind;
    unique += '-';
    unique += std::to_string(::getpid());
    unique += '-';
    unique += std::to_string(counter.fetch_add(1));
    unique += '-';
    unique += std::to_string(generator());
    return target.parent_path() /
           NameWithUniquePart(target.filename().string(), unique, NameLimit(target.parent_path()));
}

// Reads the number after the last '-' of text and cuts it off with its '-': whole decimal digits
// as std::to_string writes them (no sign, no leading zero), within the range of T.
template <class T>
std::optional<T> TakeLastNumber(std::string_view& text)
{
    const std::size_t dash = text.rfind('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::string_view digits = text.substr(dash + 1);
    if (digits.empty() || digits.front() < '0' || digits.front() > '9' ||
        (digits.size() > 1 && digits.front() == '0'))
        return std::nullopt;
    T value{};
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
    text = text.substr(0, dash);
    return value;
}

// The process that left the file name beside the target of the name targetName, when it is a name
// NameBeside gives that target of that kind in a folder that takes names of limit bytes; none for
// any other name, those of other targets and kinds included.
std::optional<pid_t> ProcessOfNameBeside(std::string_view name, std::string_view targetName,
                                         std::string_view kind, std::size_t limit)
{
    std::string_view start = name;
    // From the end: the random number, the counter, the process and the kind.
    if (!TakeLastNumber<std::uint32_t>(start) || !TakeLastNumber<unsigned>(start))
        return std::nullopt;
    const std::optional<pid_t> process = TakeLastNumber<pid_t>(start);
    if (!process || *process <= 0) return std::nullopt;
    if (start.size() <= kind.size() || !start.ends_with(kind) ||
        start[start.size() - kind.size() - 1] != '.')
        return std::nullopt;
    const std::size_t uniqueStart = start.size() - kind.size() - 1;
    if (name != NameWithUniquePart(targetName, name.substr(uniqueStart), limit))
        return std::nullopt;
    return process;
}

// Whether the process still runs (one that runs under another user counts too): a number given
// again to a new process keeps the files of the old one, which is safe.
bool ProcessRuns(pid_t process)
{
    return ::kill(process, 0) == 0 || errno == EPERM;
}

// Removes the texts a save of the target staged beside it when the process that saved no longer
// runs: it was killed, or the machine lost power, before it could remove them. An old file kept
// aside stays whoever left it: a set that could not put it back told the user it is the old text's
// only copy, and a save cut short may have left it as one. The files of a process that runs, of
// other targets and every other file stay too. Nothing here is worth a failure of the save.
void RemoveFilesOfEndedSaves(const fs::path& target)
{
    const fs::path folder = target.parent_path();
    const std::size_t limit = NameLimit(folder);
    const std::string targetName = target.filename().string();
    std::error_code error;
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::optional<pid_t> process =
            ProcessOfNameBeside(entry->path().filename().string(), targetName, kStagedKind, limit);
        if (!process || ProcessRuns(*process)) continue;
        std::error_code status;
        if (entry->is_regular_file(status) && !entry->is_symlink(status))
            static_cast<void>(::unlink(entry->path().c_str()));
    }
}

// Writes the whole buffer, going on after short writes and interruptions; 0 or an errno value.
int WriteAll(int descriptor, const char* data, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(descriptor, data, size);
        if (written < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        data += written;
        size -= static_cast<std::size_t>(written);
    }
    return 0;
}

// Makes a renamed file's new name durable; failing here loses nothing already written, so it is
// not reported.
void SyncFolder(const fs::path& folder)
{
    const int descriptor =
        ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (descriptor < 0) return;
    static_cast<void>(::fsync(descriptor));
    static_cast<void>(::close(descriptor));
}

// Creates a new temporary file beside target, named into temporary, with the permissions of an
// existing target; its descriptor, or -1 with errno set.
int CreateTemporary(const fs::path& target, fs::path& temporary)
{
    RemoveFilesOfEndedSaves(target);
    int descriptor = -1;
    for (int attempt = 0; attempt < kTemporaryNameAttempts && descriptor < 0; ++attempt) {
        temporary = NameBeside(target, kStagedKind);
        // The mode is narrowed by the process's file-creation mask, as for any new file.
        descriptor = ::open(temporary.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor < 0 && errno != EEXIST) break;
    }
    if (descriptor < 0) return -1;
    // An existing file keeps its permissions.
    struct stat existing = {};
    if (::stat(target.c_str(), &existing) == 0 && S_ISREG(existing.st_mode))
        static_cast<void>(::fchmod(descriptor, existing.st_mode & 07777));
    return descriptor;
}

// A temporary file beside its target, filled and made durable, waiting to be renamed over it.
struct CStagedFile
{
    fs::path requested;
    fs::path target;
    fs::path temporary;
};

// Creates a temporary file beside the target, lets fill write its content (answering 0 or an
// errno value) and makes it durable. On failure the temporary file is removed and the target is
// untouched.
CResultWMessages Stage(const fs::path& requested, const std::function<int(int)>& fill,
                       CStagedFile& staged)
{
    staged.requested = requested;
    staged.target = ResolveTarget(requested);

    const int descriptor = CreateTemporary(staged.target, staged.temporary);
    if (descriptor < 0) return Failure(kCouldNotWrite, requested, errno);

    int error = fill(descriptor);
    if (error == 0 && ::fsync(descriptor) != 0) error = errno;
    if (::close(descriptor) != 0 && error == 0) error = errno;
    if (error != 0) {
        static_cast<void>(::unlink(staged.temporary.c_str()));
        return Failure(kCouldNotWrite, requested, error);
    }
    return CResultWMessages();
}

// Renames temporary over target (requested names it in a failure); on failure the temporary file
// is removed.
CResultWMessages RenameOver(const fs::path& temporary, const fs::path& target,
                            const fs::path& requested)
{
    if (::rename(temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        static_cast<void>(::unlink(temporary.c_str()));
        return Failure(kCouldNotWrite, requested, error);
    }
    SyncFolder(target.parent_path());
    return CResultWMessages();
}

// Renames the staged file over its target; on failure the temporary file is removed.
CResultWMessages Commit(const CStagedFile& staged)
{
    return RenameOver(staged.temporary, staged.target, staged.requested);
}

// Stage and Commit: whatever fails, target stays as it was.
CResultWMessages ReplaceAtomically(const fs::path& requested, const std::function<int(int)>& fill)
{
    CStagedFile staged;
    CResultWMessages result = Stage(requested, fill, staged);
    if (result.Failed()) return result;
    return Commit(staged);
}

// Copies the open source into the open destination; 0 or an errno value. readError tells which
// side failed.
int CopyContent(int source, int destination, bool& readError)
{
    std::array<char, kCopyBufferSize> buffer{};
    for (;;) {
        const ssize_t count = ::read(source, buffer.data(), buffer.size());
        if (count < 0) {
            if (errno == EINTR) continue;
            readError = true;
            return errno;
        }
        if (count == 0) return 0;
        const int error = WriteAll(destination, buffer.data(), static_cast<std::size_t>(count));
        if (error != 0) return error;
    }
}

// Copies the file source to destination atomically.
CResultWMessages CopyFileAtomically(const fs::path& source, const fs::path& destination)
{
    const int input = ::open(source.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (input < 0) return Failure(kCouldNotRead, source, errno);
    bool readError = false;
    int readErrno = 0;
    CResultWMessages result = ReplaceAtomically(destination, [&](int output) {
        const int error = CopyContent(input, output, readError);
        if (readError) readErrno = error;
        return error;
    });
    static_cast<void>(::close(input));
    // A failed read is the source's fault; say so rather than blaming the destination.
    if (readError) return Failure(kCouldNotRead, source, readErrno);
    return result;
}

}  // namespace

CResultWMessages SaveTextFileAtomically(const fs::path& path, std::string_view text)
{
    return ReplaceAtomically(
        path, [text](int output) { return WriteAll(output, text.data(), text.size()); });
}

CResultWMessages DeleteFileIfPresent(const fs::path& path)
{
    if (::unlink(path.c_str()) == 0) {
        SyncFolder(path.parent_path());
        return CResultWMessages();
    }
    if (errno == ENOENT) return CResultWMessages();
    return Failure(kCouldNotDelete, path, errno);
}

fs::path BackupPath(const fs::path& path)
{
    fs::path backup = path;
    backup += ".bak";
    return backup;
}

CResultWMessages KeepBackupCopy(const fs::path& path)
{
    std::error_code error;
    if (!fs::exists(path, error)) return CResultWMessages();
    return CopyFileAtomically(path, BackupPath(path));
}

CResultWMessages CopyDefaultFileIfMissing(const fs::path& userFolder,
                                          const fs::path& defaultsFolder, const fs::path& fileName)
{
    const fs::path target = userFolder / fileName;
    std::error_code error;
    // Anything at the user's path, even a dangling link or a damaged file, is the user's.
    if (fs::exists(fs::symlink_status(target, error))) return CResultWMessages();

    fs::create_directories(userFolder, error);
    if (error) return Failure(kCouldNotCreateFolder, userFolder, error.value());

    const fs::path source = defaultsFolder / fileName;
    if (!fs::is_regular_file(source, error)) return CResultWMessages();
    return CopyFileAtomically(source, target);
}

// ---- a set put in place together -----------------------------------------------------------

namespace {

// Keeps the file at target beside it under a name of its own (aside) until the whole set is in
// place: as a second name of the same file (a hard link), so that the target is never missing, or,
// where the file system has no such names (FAT), by renaming it. Where nothing exists there is
// nothing to keep, and a folder standing there is left alone (putting the new file in its place
// then fails). 0 or an errno value.
int KeepAside(const fs::path& target, fs::path& aside, bool& linked)
{
    struct stat existing = {};
    if (::lstat(target.c_str(), &existing) != 0) return errno == ENOENT ? 0 : errno;
    if (S_ISDIR(existing.st_mode)) return 0;
    for (int attempt = 0; attempt < kTemporaryNameAttempts; ++attempt) {
        aside = NameBeside(target, kKeptAsideKind);
        linked = ::link(target.c_str(), aside.c_str()) == 0;
        if (linked) return 0;
        if (errno == EEXIST) continue;
        if (::rename(target.c_str(), aside.c_str()) == 0) return 0;
        break;
    }
    const int error = errno;
    aside.clear();
    return error;
}

// Makes the names in the targets' folders durable, each folder once.
void SyncFoldersOf(const std::vector<fs::path>& targets)
{
    std::vector<fs::path> folders;
    for (const fs::path& target : targets) {
        fs::path folder = target.parent_path();
        if (std::find(folders.begin(), folders.end(), folder) != folders.end()) continue;
        SyncFolder(folder);
        folders.push_back(std::move(folder));
    }
}

}  // namespace

// ---- files staged as they are written --------------------------------------------------------

// A stream buffer that writes into a file descriptor: what is written collects in a buffer of its
// own and goes out when it is full (a longer piece goes out directly). A write that fails is told
// to the file, which keeps its error; the stream then fails too.
class CStagedTextFile::CDescriptorBuffer : public std::streambuf
{
  public:
    explicit CDescriptorBuffer(CStagedTextFile& file) : m_file(file)
    {
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
    }

    // Writes out what the buffer holds; false after any failure.
    bool Drain()
    {
        const std::size_t count = static_cast<std::size_t>(pptr() - pbase());
        setp(m_buffer.data(), m_buffer.data() + m_buffer.size());
        return Put(m_buffer.data(), count);
    }

  protected:
    int_type overflow(int_type character) override
    {
        if (!Drain()) return traits_type::eof();
        if (traits_type::eq_int_type(character, traits_type::eof()))
            return traits_type::not_eof(character);
        *pptr() = traits_type::to_char_type(character);
        pbump(1);
        return character;
    }

    std::streamsize xsputn(const char* text, std::streamsize count) override
    {
        const auto size = static_cast<std::size_t>(count);
        if (size <= static_cast<std::size_t>(epptr() - pptr())) {
            std::copy_n(text, size, pptr());
            pbump(static_cast<int>(size));
            return count;
        }
        if (!Drain() || !Put(text, size)) return 0;
        return count;
    }

    int sync() override { return Drain() ? 0 : -1; }

  private:
    bool Put(const char* text, std::size_t size)
    {
        if (m_file.m_error != 0) return false;
        if (size == 0) return true;
        const int error = WriteAll(m_file.m_descriptor, text, size);
        if (error != 0) m_file.Fail(error);
        return error == 0;
    }

    CStagedTextFile& m_file;
    std::array<char, kCopyBufferSize> m_buffer{};
};

CStagedTextFile::CStagedTextFile(const fs::path& path)
    : m_requested(path),
      m_buffer(std::make_unique<CDescriptorBuffer>(*this)),
      m_stream(std::make_unique<std::ostream>(m_buffer.get()))
{
    m_descriptor = CreateTemporary(ResolveTarget(path), m_temporary);
    if (m_descriptor < 0) {
        m_temporary.clear();
        Fail(errno);
    }
}

CStagedTextFile::~CStagedTextFile()
{
    Discard();
}

std::ostream& CStagedTextFile::GetStream()
{
    return *m_stream;
}

void CStagedTextFile::SetTarget(const fs::path& path)
{
    m_requested = path;
}

void CStagedTextFile::Fail(int error)
{
    if (m_error == 0) m_error = error;
}

void CStagedTextFile::Prepend(std::string_view head)
{
    if (!m_buffer->Drain() || m_descriptor < 0) return;
    fs::path temporary;
    const int descriptor = CreateTemporary(ResolveTarget(m_requested), temporary);
    if (descriptor < 0) {
        Fail(errno);
        return;
    }
    int error = WriteAll(descriptor, head.data(), head.size());
    bool readError = false;
    if (error == 0 && ::lseek(m_descriptor, 0, SEEK_SET) != 0) error = errno;
    if (error == 0) error = CopyContent(m_descriptor, descriptor, readError);
    // The old file goes whatever happened; the new one takes its place, or fails the save.
    static_cast<void>(::close(m_descriptor));
    static_cast<void>(::unlink(m_temporary.c_str()));
    m_descriptor = descriptor;
    m_temporary = temporary;
    if (error != 0) Fail(error);
}

CResultWMessages CStagedTextFile::Close()
{
    if (m_descriptor >= 0) {
        static_cast<void>(m_buffer->Drain());
        if (m_error == 0 && ::fsync(m_descriptor) != 0) Fail(errno);
        if (::close(m_descriptor) != 0) Fail(errno);
        m_descriptor = -1;
    }
    if (m_error != 0) return Failure(kCouldNotWrite, m_requested, m_error);
    return CResultWMessages();
}

CResultWMessages CStagedTextFile::PutInPlace(CPlacement& placement)
{
    placement.target = ResolveTarget(m_requested);
    int error = KeepAside(placement.target, placement.aside, placement.linked);
    if (error == 0) {
        if (::rename(m_temporary.c_str(), placement.target.c_str()) == 0) {
            placement.placed = true;
            // The temporary file is the target now: nothing is left to discard.
            m_committed = true;
        } else {
            error = errno;
        }
    }
    if (error != 0) return Failure(kCouldNotWrite, m_requested, error);
    return CResultWMessages();
}

CResultWMessages CStagedTextFile::CPlacement::PutBack(const CStagedCommitFaults& faults) const
{
    CResultWMessages result;
    if (linked && !placed) {
        // The target is still the old file, under both names: nothing changed.
        static_cast<void>(::unlink(aside.c_str()));
        return result;
    }
    if (aside.empty() && !placed) return result;
    int error = faults.PutBack ? faults.PutBack(target) : 0;
    if (aside.empty()) {
        // There was no file to keep: a new one goes.
        if (error == 0 && ::unlink(target.c_str()) != 0) error = errno;
        if (error != 0)
            result.AddError(GetResourceStringWithArguments(kNewFileNotRemoved,
                                                           {Quoted(target), ErrorText(error)}));
        return result;
    }
    // Over the new file, or where the old one was renamed from; if even this fails, the old file
    // stays beside the target under its kept name rather than be lost, and the user is told where.
    if (error == 0 && ::rename(aside.c_str(), target.c_str()) != 0) error = errno;
    if (error != 0)
        result.AddError(GetResourceStringWithArguments(
            kOldFileNotPutBack, {Quoted(target), ErrorText(error), Quoted(aside)}));
    return result;
}

void CStagedTextFile::CPlacement::Forget() const
{
    if (!aside.empty()) static_cast<void>(::unlink(aside.c_str()));
}

void CStagedTextFile::Discard()
{
    if (m_descriptor >= 0) {
        static_cast<void>(::close(m_descriptor));
        m_descriptor = -1;
    }
    if (!m_committed && !m_temporary.empty()) static_cast<void>(::unlink(m_temporary.c_str()));
    m_committed = true;
}

CResultWMessages CommitStagedFiles(const std::vector<CStagedTextFile*>& files,
                                   const CStagedCommitFaults& faults)
{
    CResultWMessages result;
    for (CStagedTextFile* file : files)
        if (!result.Failed()) result = file->Close();
    std::vector<CStagedTextFile::CPlacement> placements;
    placements.reserve(files.size());
    for (CStagedTextFile* file : files) {
        if (result.Failed()) break;
        result = file->PutInPlace(placements.emplace_back());
    }
    std::vector<fs::path> targets;
    for (const CStagedTextFile::CPlacement& placement : placements)
        targets.push_back(placement.target);
    if (result.Failed()) {
        // The last placed first, so that each target gets back what it held before the set.
        for (auto placement = placements.rbegin(); placement != placements.rend(); ++placement)
            result &= placement->PutBack(faults);
        SyncFoldersOf(targets);
        for (CStagedTextFile* file : files)
            file->Discard();
        return result;
    }
    // The new names are made durable before the old files go.
    SyncFoldersOf(targets);
    for (const CStagedTextFile::CPlacement& placement : placements)
        placement.Forget();
    return result;
}
