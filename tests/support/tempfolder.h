// A fresh, empty folder for one test that writes files; removed with everything in it when the
// object goes. Each object gets its own folder, so tests can run side by side.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>

class CTempFolder
{
  public:
    CTempFolder();
    ~CTempFolder();
    CTempFolder(const CTempFolder&) = delete;
    CTempFolder& operator=(const CTempFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& Path() const { return m_path; }
    // The path of name inside the folder.
    [[nodiscard]] std::filesystem::path operator/(const std::filesystem::path& name) const
    {
        return m_path / name;
    }

    // Writes text to the file name inside the folder (creating or replacing it); the path.
    std::filesystem::path Write(const std::filesystem::path& name, std::string_view text) const;
    // The names of the folder's entries, sorted.
    [[nodiscard]] std::string ListNames() const;

  private:
    std::filesystem::path m_path;
};

// The whole content of a file; empty when it cannot be read.
[[nodiscard]] std::string ReadFileText(const std::filesystem::path& path);
