/*
 * Keeps a most-recent-first list of paths in memory and mirrors it to one settings value as
 * strings; Add and Remove change the vector and then call Store, which compares before it writes.
 */
#include "ui/mainframe/recentfilelist.h"

#include <QSettings>

#include <algorithm>

namespace {

const QString kKey = QStringLiteral("RecentFiles");

}  // namespace

CRecentFileList::CRecentFileList(QSettings& settings) : m_settings(settings)
{
    for (const QString& file : m_settings.value(kKey).toStringList()) {
        if (file.isEmpty() || static_cast<int>(m_files.size()) == kSize) continue;
        m_files.emplace_back(file.toStdString());
    }
}

void CRecentFileList::Add(const std::filesystem::path& path)
{
    std::vector<std::filesystem::path> files{path};
    // With A, B, C, D listed, adding C gives C, A, B, D. Adding E gives E, A, B, C, and D falls
    // out because the size is reached before its turn.
    for (const std::filesystem::path& file : m_files)
        if (file != path && static_cast<int>(files.size()) < kSize) files.push_back(file);
    m_files = std::move(files);
    Store();
}

void CRecentFileList::Remove(const std::filesystem::path& path)
{
    if (std::erase(m_files, path) > 0) Store();
}

void CRecentFileList::Store() const
{
    QStringList files;
    for (const std::filesystem::path& file : m_files)
        files.append(QString::fromStdString(file.string()));
    // Opening the file that is first already changes nothing: the settings, whose every write
    // waits for the disk, are left alone.
    if (m_settings.value(kKey).toStringList() != files) m_settings.setValue(kKey, files);
}
