// CDocumentServices: the active-document services of a given document. It answers what the core
// asks of "the active document" (its part, length unit, current layer, fresh cut ids, the
// registry and the selection) from that document; the other concerns stay with the services
// installed before.
//
// The document reader installs one for a document it fills before that document is shown, so
// that the cuts it creates share that document's part and take ids from it; tests install one
// for the document they drive. CScopedDocumentServices installs it for the calling thread and
// the scope only (CScopedThreadServices) and puts the previous services back at the end: the
// services installed for the program stay as they are, so nothing that runs outside the scope
// is answered from a document that is still being read. A document that writes its file answers
// the questions of its own cuts while they write (CScopedDocumentServices of a const document).
// User-interface thread only.
#pragma once

#include "core/applicationservices.h"

class CMirvexDoc;

class CDocumentServices final : public CActiveDocumentServices
{
  public:
    // document must outlive this object.
    explicit CDocumentServices(CMirvexDoc& document);
    // Services that only answer: handing out an id, registering or deselecting a cut through
    // them is a programming error that stops the program in every build (nothing changes while
    // a document is written, and id 0 or a skipped registration would be saved as if sound).
    explicit CDocumentServices(const CMirvexDoc& document);

    [[nodiscard]] ELengthUnit GetDocumentUnits() const override;
    [[nodiscard]] int GetNextCutId() override;
    [[nodiscard]] std::shared_ptr<CBasePartContainer> GetPartContainer() const override;
    [[nodiscard]] int GetCurrentLayerIndex() const override;
    void RegisterCut(const CSharedPointerWContainer& cut, bool add) override;
    [[nodiscard]] bool IsCutRegistered(const CSharedPointerWContainer& cut) const override;
    bool DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants) override;
    void TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut) override;
    void ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept override;

  private:
    // The document to change; services that only answer stop the program with reason.
    [[nodiscard]] CMirvexDoc& Changed(const char* reason) const;

    const CMirvexDoc& m_document;
    // The same document where the services may change it; null for services that only answer.
    CMirvexDoc* m_changed = nullptr;
};

// Installs CDocumentServices as the active document of the calling thread for the scope, with
// the other concerns of the services the thread had. Made of a const document, the services only
// answer: a document writing its file installs itself so, and the cuts it writes ask it, not
// whichever document the thread has bound, whether a cut they name is one of its own (a text names
// its path in the file exactly when the document holds that path, so a document writes the same
// bytes whichever document is active).
class CScopedDocumentServices
{
  public:
    explicit CScopedDocumentServices(CMirvexDoc& document);
    explicit CScopedDocumentServices(const CMirvexDoc& document);
    CScopedDocumentServices(const CScopedDocumentServices&) = delete;
    CScopedDocumentServices& operator=(const CScopedDocumentServices&) = delete;
    ~CScopedDocumentServices() = default;

  private:
    CDocumentServices m_document;
    CScopedThreadServices m_installed;
};
