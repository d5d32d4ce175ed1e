// CDocumentServices: the active-document services of a given document. It answers what the core
// asks of "the active document" (its part, length unit, current layer, fresh cut ids, the
// registry and the selection) from that document; the other concerns stay with the services
// installed before.
//
// The document reader installs one for a document it fills before that document is shown, so
// that the cuts it creates share that document's part and take ids from it; tests install one
// for the document they drive. CScopedDocumentServices installs it for a scope and puts the
// previous services back at the end. User-interface thread only.
#pragma once

#include "core/applicationservices.h"

class CMirvexDoc;

class CDocumentServices final : public CActiveDocumentServices
{
  public:
    // document must outlive this object.
    explicit CDocumentServices(CMirvexDoc& document);

    [[nodiscard]] ELengthUnit GetDocumentUnits() const override;
    [[nodiscard]] int GetNextCutId() override;
    [[nodiscard]] std::shared_ptr<CBasePartContainer> GetPartContainer() const override;
    [[nodiscard]] int GetCurrentLayerIndex() const override;
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    [[nodiscard]] bool IsCutRegistered(const CSharedPointerWContainer& cut) const override;
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) override;

  private:
    CMirvexDoc& m_document;
};

// Installs CDocumentServices as the active document for the scope, with the installed services'
// other concerns.
class CScopedDocumentServices
{
  public:
    explicit CScopedDocumentServices(CMirvexDoc& document);
    CScopedDocumentServices(const CScopedDocumentServices&) = delete;
    CScopedDocumentServices& operator=(const CScopedDocumentServices&) = delete;
    ~CScopedDocumentServices();

  private:
    CApplicationServices& m_previous;
    CDocumentServices m_document;
    CApplicationServices m_services;
};
