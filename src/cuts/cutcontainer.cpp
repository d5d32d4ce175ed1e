#include "cuts/cutcontainer.h"

#include "cuts/basecut.h"

#include <cassert>
#include <utility>

CBaseCutContImpl::CBaseCutContImpl(CBaseCut* cut) noexcept : m_cut(cut) {}

CBaseCutContImpl::~CBaseCutContImpl() = default;

CBaseCut* CBaseCutContImpl::GetCut() const
{
    assert(m_cut != nullptr && "the container holds no cut");
    return m_cut.get();
}

void CBaseCutContImpl::SetCut(std::unique_ptr<CBaseCut> cut)
{
    // The old cut goes first: a cut whose member function hands its own replacement in here must
    // not be touched afterwards, and nothing below touches it.
    if (m_cut != nullptr) m_cut->UnlinkReferences();
    m_cut = std::move(cut);
    LinkHeldCut();
}

std::unique_ptr<CBaseCut> CBaseCutContImpl::ReplaceCut(std::unique_ptr<CBaseCut> cut)
{
    if (m_cut != nullptr) m_cut->UnlinkReferences();
    std::unique_ptr<CBaseCut> previous = std::exchange(m_cut, std::move(cut));
    if (previous != nullptr) previous->ClearContainerLink();
    LinkHeldCut();
    return previous;
}

void CBaseCutContImpl::SwapCuts(const CSharedPointerWContainer& other)
{
    CBaseCutContImpl* otherContainer = other.get();
    assert(otherContainer != nullptr);
    if (otherContainer == nullptr) return;
    if (otherContainer != this) {
        // Both cuts leave before either arrives: two cuts following the same path stay listed
        // under both containers.
        if (m_cut != nullptr) m_cut->UnlinkReferences();
        if (otherContainer->m_cut != nullptr) otherContainer->m_cut->UnlinkReferences();
        std::swap(m_cut, otherContainer->m_cut);
    }
    LinkHeldCut();
    if (otherContainer != this) otherContainer->LinkHeldCut();
}

void CBaseCutContImpl::DeleteCut() noexcept
{
    if (m_cut == nullptr) return;
    m_cut->UnlinkReferences();
    m_cut.reset();
}

void CBaseCutContImpl::LinkHeldCut()
{
    if (m_cut == nullptr) return;
    m_cut->SetContainer(m_self.Lock(), true);
    m_cut->RelinkReferences();
}
