/*
 * Creates a uniquely named directory under the system's temporary path, and reads and writes whole
 * files as raw bytes. The constructor makes the directory and the destructor deletes it with its
 * contents, so paths handed out by Write lead nowhere once the object is gone.
 */
#include "support/tempfolder.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <vector>

CTempFolder::CTempFolder()
{
    std::string pattern = (std::filesystem::temp_directory_path() / "mirvex-test-XXXXXX").string();
    // mkdtemp replaces the six X's in place, so pattern must be writable and afterwards holds the
    // real name.
    if (::mkdtemp(pattern.data()) == nullptr)
        throw std::runtime_error("cannot create a temporary folder");
    m_path = pattern;
}

CTempFolder::~CTempFolder()
{
    // The error_code overload reports failure without throwing a filesystem error from the
    // destructor.
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

std::filesystem::path CTempFolder::Write(const std::filesystem::path& name,
                                         std::string_view text) const
{
    const std::filesystem::path path = m_path / name;
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    return path;
}

std::string CTempFolder::ListNames() const
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(m_path))
        names.push_back(entry.path().filename().string());
    // Directory iteration has no specified order; sorting makes the result comparable, for example
    // "a.txt b.txt".
    std::sort(names.begin(), names.end());
    std::string list;
    for (const std::string& name : names) {
        if (!list.empty()) list += ' ';
        list += name;
    }
    return list;
}

std::string ReadFileText(const std::filesystem::path& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}
