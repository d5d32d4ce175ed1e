#include "document/documentservices.h"

#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"

CDocumentServices::CDocumentServices(CMirvexDoc& document) : m_document(document) {}

ELengthUnit CDocumentServices::GetDocumentUnits() const
{
    const CBasePart* part = m_document.GetPart();
    return part == nullptr ? ELengthUnit::Inches : part->GetUnits();
}

int CDocumentServices::GetNextCutId()
{
    return m_document.AllocateCutId();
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
    m_document.RegisterCut(cut, add);
}

bool CDocumentServices::IsCutRegistered(const CSharedPointerWContainer& cut) const
{
    return m_document.IsCutInDocument(cut);
}

bool CDocumentServices::DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants)
{
    // Cuts that are not (or no longer) registered cannot be selected.
    if (!m_document.IsCutInDocument(cut)) return false;
    return m_document.DeselectCut(cut, withDescendants, true);
}

CScopedDocumentServices::CScopedDocumentServices(CMirvexDoc& document)
    : m_previous(GetApplicationServices()),
      m_document(document),
      m_services{m_document, m_previous.questions, m_previous.settings, m_previous.libraries}
{
    SetApplicationServices(&m_services);
}

CScopedDocumentServices::~CScopedDocumentServices()
{
    SetApplicationServices(&m_previous);
}
