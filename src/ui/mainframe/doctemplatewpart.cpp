#include "ui/mainframe/doctemplatewpart.h"

#include "document/mirvexdoc.h"
#include "ui/mainframe/recentfilelist.h"

CDocTemplateWPart::CDocTemplateWPart(CMirvexDoc& document, CRecentFileList& recentFiles)
    : m_document(document),
      m_recentFiles(recentFiles)
{}

CDocTemplateWPart::EOutcome
CDocTemplateWPart::OpenDocumentFile(const std::optional<std::filesystem::path>& path)
{
    if (!m_document.SaveModified()) return EOutcome::Refused;
    if (!path) {
        m_document.OnNewDocument(m_firstDocument);
        m_firstDocument = false;
        return EOutcome::Done;
    }

    // A failed open leaves the document untouched; its modified flag comes back as it was.
    const bool wasModified = m_document.IsModified();
    m_document.SetModifiedFlag(false);
    if (!m_document.OnOpenDocument(*path)) {
        if (!m_document.IsModified()) m_document.SetModifiedFlag(wasModified);
        return EOutcome::Failed;
    }
    m_recentFiles.Add(*path);
    return EOutcome::Done;
}

CDocTemplateWPart::EOutcome CDocTemplateWPart::OpenRecentFile(const std::filesystem::path& path)
{
    const EOutcome outcome = OpenDocumentFile(path);
    if (outcome == EOutcome::Failed) m_recentFiles.Remove(path);
    return outcome;
}
