#include "commands/cutexchange.h"

#include <algorithm>
#include <cassert>

namespace UNDO {

void ExchangeCuts(CCommandTarget& document, const CCutArray& cuts, const CCutArray& copies,
                  bool members)
{
    assert(cuts.size() == copies.size() && "one copy per cut");
    for (std::size_t i = 0; i < cuts.size() && i < copies.size(); ++i) {
        if (members) document.RegisterCut(cuts[i], false);
        cuts[i]->SwapCuts(copies[i]);
        if (members) document.RegisterCut(cuts[i], true);
    }
}

bool RepairSelection(CCommandTarget& document)
{
    const CCutArray& selected = document.GetSelectedCuts();
    if (std::all_of(selected.begin(), selected.end(),
                    [&document](const auto& cut) { return document.IsCutInDocument(cut); }))
        return false;
    document.ClearSelection(false);
    for (const CSharedPointerWContainer& cut : document.GetEditedCuts())
        document.SelectCut(cut, false, false);
    return true;
}

void TellExchanged(CCommandTarget& document, const CCutArray& cuts, bool members, bool silent)
{
    const bool repaired = RepairSelection(document);
    if (silent) return;
    if (repaired)
        document.UpdateAllViews(EViewHint::Full, nullptr);
    else
        document.UpdateAllViews(members ? EViewHint::Full : EViewHint::CutsChanged, &cuts);
}

}  // namespace UNDO
