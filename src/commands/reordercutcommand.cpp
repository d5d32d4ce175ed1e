/*
 * Reorders one level of cuts, finding that level on each run from the parent of the first cut in
 * the held order: no parent means the document's top level.
 */
#include "commands/reordercutcommand.h"

#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/groupcut.h"

#include <algorithm>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kReorder = 726;  // "ReOrder"
constexpr unsigned kCuts = 480;     // "Cuts"

}  // namespace

CReorderCutCommand::CReorderCutCommand(CCommandTarget& document, CCutList order)
    : m_document(document),
      m_order(std::move(order))
{
    std::string text = GetResourceString(kReorder) + " ";
    // The empty test comes first because front() needs an element.
    const CSharedPointerWContainer parent =
        m_order.empty() ? CSharedPointerWContainer() : m_order.front()->GetCut()->GetParent();
    text += parent.IsNull() ? GetResourceString(kCuts) : parent->GetCut()->GetName(false);
    SetDescription(std::move(text));
}

bool CReorderCutCommand::Execute(bool silent)
{
    // One cut has no other order, and this test also keeps an empty list from the front() call in
    // Exchange.
    if (m_order.size() < 2) return false;
    return Exchange(silent);
}

bool CReorderCutCommand::Unexecute(bool silent)
{
    return Exchange(silent);
}

bool CReorderCutCommand::Exchange(bool silent)
{
    const CSharedPointerWContainer parent = m_order.front()->GetCut()->GetParent();
    bool exchanged = false;
    if (parent.IsNull()) {
        exchanged = m_document.ExchangeCutOrder(m_order);
    } else if (m_document.IsCutInDocument(parent)) {
        auto* group = dynamic_cast<CGroupCut*>(parent->GetCut());
        // Members are reordered through CGroupCut only; a parent of another kind makes the cast
        // null and the run fails.
        exchanged = group != nullptr && group->ReorderChildren(m_order);
    }
    if (!exchanged) return false;
    if (!silent) m_document.UpdateAllViews(EViewHint::Order, nullptr);
    return true;
}

}  // namespace UNDO
