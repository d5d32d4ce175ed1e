/*
 * Forwards the core's active-document calls to one given document. Questions go through a const
 * reference; calls that change the document pass through Changed, which demands the pointer that
 * only the non-const constructor sets. The scoped class builds such an object and installs it for
 * the thread beside the user-question, settings and library services.
 */
#include "document/documentservices.h"

#include "core/programmingerror.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"

CDocumentServices::CDocumentServices(CMirvexDoc& document)
    : m_document(document),
      m_changed(&document)
{}

CDocumentServices::CDocumentServices(const CMirvexDoc& document) : m_document(document) {}

ELengthUnit CDocumentServices::GetDocumentUnits() const
{
    return PartUnitsOrInches(m_document.GetPart());
}

CMirvexDoc& CDocumentServices::Changed(const char* reason) const
{
    Require(m_changed != nullptr, reason);
    return *m_changed;
}

int CDocumentServices::GetNextCutId()
{
    return Changed("no cut takes an id while a document is written").AllocateCutId();
}

std::shared_ptr<CBasePartContainer> CDocumentServices::GetPartContainer() const
{
    return m_document.GetPartContainer();
}

int CDocumentServices::GetCurrentLayerIndex() const
{
    return m_document.GetCurrentLayerIndex();
}

void CDocumentServices::RegisterCut(const CSharedPointerWContainer& cut, bool add)
{
    Changed("no cut is registered while a document is written").RegisterCut(cut, add);
}

bool CDocumentServices::IsCutRegistered(const CSharedPointerWContainer& cut) const
{
    return m_document.IsCutInDocument(cut);
}

bool CDocumentServices::DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants)
{
    // Asked for before the registration test, so services that only answer stop here even for a
    // cut the document does not hold.
    CMirvexDoc& document = Changed("no cut is deselected while a document is written");
    // Cuts that are not (or no longer) registered cannot be selected.
    if (!document.IsCutInDocument(cut)) return false;
    return document.DeselectCut(cut, withDescendants, true);
}

void CDocumentServices::TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut)
{
    Changed("no cut joins a list while a document is written").TakeCutListNode(nodes, cut);
}

void CDocumentServices::ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept
{
    Changed("no cut leaves a list while a document is written").ReturnCutListNode(list, node);
}

namespace {

// The services the thread has, with document as its active document.
CApplicationServices WithDocument(CDocumentServices& document)
{
    // The other three services are fetched at the time of the call, so they must be read before
    // the new set is installed.
    return CApplicationServices{document, GetUserQuestionServices(), GetSettingsServices(),
                                GetLibraryServices()};
}

}  // namespace

// The member order matters: m_document is built before m_installed, which is given a reference to
// it, and is destroyed after it, so the previous services are back before this object's own go
// away.
CScopedDocumentServices::CScopedDocumentServices(CMirvexDoc& document)
    : m_document(document),
      m_installed(WithDocument(m_document))
{}

CScopedDocumentServices::CScopedDocumentServices(const CMirvexDoc& document)
    : m_document(document),
      m_installed(WithDocument(m_document))
{}
