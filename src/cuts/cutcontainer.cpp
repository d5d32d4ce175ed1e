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
    std::vector<CWeakPointerWContainer> dependents = TakeDependents();
    m_cut = std::move(cut);
    GiveDependents(std::move(dependents));
    LinkHeldCut();
}

std::unique_ptr<CBaseCut> CBaseCutContImpl::ReplaceCut(std::unique_ptr<CBaseCut> cut)
{
    if (m_cut != nullptr) m_cut->UnlinkReferences();
    std::vector<CWeakPointerWContainer> dependents = TakeDependents();
    std::unique_ptr<CBaseCut> previous = std::exchange(m_cut, std::move(cut));
    if (previous != nullptr) previous->ClearContainerLink();
    GiveDependents(std::move(dependents));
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
        std::vector<CWeakPointerWContainer> dependents = TakeDependents();
        std::vector<CWeakPointerWContainer> otherDependents = otherContainer->TakeDependents();
        std::swap(m_cut, otherContainer->m_cut);
        GiveDependents(std::move(dependents));
        otherContainer->GiveDependents(std::move(otherDependents));
    }
    LinkHeldCut();
    if (otherContainer != this) otherContainer->LinkHeldCut();
}

void CBaseCutContImpl::DeleteCut() noexcept
{
    if (m_cut == nullptr) return;
    m_cut->UnlinkReferences();
    m_dependents = TakeDependents();
    m_cut.reset();
}

std::vector<CWeakPointerWContainer> CBaseCutContImpl::TakeDependents()
{
    return std::exchange(m_cut != nullptr ? m_cut->m_dependents : m_dependents, {});
}

void CBaseCutContImpl::GiveDependents(std::vector<CWeakPointerWContainer> dependents)
{
    if (m_cut == nullptr) {
        m_dependents = std::move(dependents);
        return;
    }
    // A cut placed here may bring dependents of its own (it was made for this place); the
    // container's join them once each.
    for (CWeakPointerWContainer& dependent : dependents) {
        const CSharedPointerWContainer cut = dependent.Lock();
        if (!cut.IsNull() && !m_cut->HasDependent(cut))
            m_cut->m_dependents.push_back(std::move(dependent));
    }
}

void CBaseCutContImpl::LinkHeldCut()
{
    if (m_cut == nullptr) return;
    m_cut->SetContainer(m_self.Lock(), true);
    m_cut->RelinkReferences();
}
