// CRecentFileList: the part documents opened or saved last, newest first, at most four, kept in
// the settings ("RecentFiles") so that they survive the program; the settings are written only
// when the list changes.
#pragma once

#include <QStringList>

#include <filesystem>
#include <vector>

class QSettings;

class CRecentFileList
{
  public:
    static constexpr int kSize = 4;

    // Reads the list from settings, which must outlive the object.
    explicit CRecentFileList(QSettings& settings);

    // Puts path first (moving it when it is listed already) and drops what passes the size.
    void Add(const std::filesystem::path& path);
    // Drops path from the list; nothing happens when it is not listed.
    void Remove(const std::filesystem::path& path);
    [[nodiscard]] const std::vector<std::filesystem::path>& GetFiles() const { return m_files; }

  private:
    void Store() const;

    QSettings& m_settings;
    std::vector<std::filesystem::path> m_files;
};
