// CDocTemplateWPart: carries out New and Open on the program's one document, the way a
// single-document program does: the document is asked about unsaved changes first, a New
// after the first one asks for a part, and a file that fails to open leaves the document, its
// path and its modified state exactly as they were. Opened files join the recent-file list; a
// recent file that fails to open leaves it.
#pragma once

#include <filesystem>
#include <optional>

class CMirvexDoc;
class CRecentFileList;

class CDocTemplateWPart
{
  public:
    enum class EOutcome
    {
        Done,     // the document is new or holds the file
        Refused,  // the user kept the changed document (the save question was cancelled)
        Failed,   // the file could not be opened; the user has been told why
    };

    // Both must outlive the template.
    CDocTemplateWPart(CMirvexDoc& document, CRecentFileList& recentFiles);

    // New without a path, Open with one.
    EOutcome OpenDocumentFile(const std::optional<std::filesystem::path>& path);
    // Opens a file of the recent-file list, which the list drops when it cannot be opened.
    EOutcome OpenRecentFile(const std::filesystem::path& path);

  private:
    CMirvexDoc& m_document;
    CRecentFileList& m_recentFiles;
    // The empty document made at start-up asks for no part.
    bool m_firstDocument = true;
};
