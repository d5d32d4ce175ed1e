/*
 * Holds one slot per tolerance kind, so keeping an area replaces the slot's former one, and a
 * lookup answers null when the slot is empty or its inputs differ.
 */
#include "cuts/combinationareas.h"

#include <utility>

std::size_t CCombinationAreas::IndexOf(EToleranceKind kind)
{
    const auto index = static_cast<std::size_t>(kind);
    // A kind outside the enumeration flattens as Coarse does.
    return index < kKinds ? index : static_cast<std::size_t>(EToleranceKind::Coarse);
}

CCombinationAreas::CArea CCombinationAreas::Find(EToleranceKind kind,
                                                 const CAreaInputs& inputs) const
{
    const CKept& kept = m_kept[IndexOf(kind)];
    return kept.area != nullptr && kept.inputs == inputs ? kept.area : nullptr;
}

void CCombinationAreas::Keep(EToleranceKind kind, CAreaInputs inputs, CArea area)
{
    CKept& kept = m_kept[IndexOf(kind)];
    kept.inputs = std::move(inputs);
    kept.area = std::move(area);
}

void CCombinationAreas::Clear() noexcept
{
    for (CKept& kept : m_kept) {
        kept.area.reset();
        // Tolerance stays as it was: with the area null, Find answers null whatever the inputs.
        kept.inputs.HoleSizes.clear();
    }
}
