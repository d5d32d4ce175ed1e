/*
 * Walks the root's children by name, over a parsed tree or over text parsed child by child; each
 * search moves the one markup its callers share.
 */
#include "document/partdocumentchildren.h"

#include "core/xmlmarkup.h"

#include <optional>

CXmlMarkup* CParsedPartChildren::FindRoot(const char* name)
{
    m_entered = false;
    m_markup.ResetMainPosition();
    return m_markup.FindElement(name) ? &m_markup : nullptr;
}

// The first call after FindRoot steps into the root; later ones are already among its children,
// where entering again would descend into a child.
void CParsedPartChildren::Rewind()
{
    if (m_entered)
        m_markup.ResetMainPosition();
    else
        m_entered = m_markup.EnterElement();
}

CXmlMarkup* CParsedPartChildren::FindNext(const char* name)
{
    return m_entered && m_markup.FindElement(name) ? &m_markup : nullptr;
}

CXmlMarkup* CStreamedPartChildren::FindRoot(const char* name)
{
    if (!m_reader.ReadHead()) {
        m_failed = true;
        return nullptr;
    }
    CXmlMarkup& markup = m_reader.Markup();
    markup.ResetMainPosition();
    return markup.FindElement(name) ? &markup : nullptr;
}

CXmlMarkup* CStreamedPartChildren::FindNext(const char* name)
{
    const std::optional<std::size_t> index = m_reader.FindChild(m_next, name);
    // A scan that stopped is CheckUnread's to tell.
    if (!index) return nullptr;
    // After child 4 is found the search resumes at 5, so children of one name come in turn.
    m_next = *index + 1;
    if (m_reader.ReadChild(*index)) return &m_reader.Markup();
    m_failed = true;
    return nullptr;
}

bool CStreamedPartChildren::IsWholeDocument()
{
    return !m_failed && m_reader.CheckUnread();
}
