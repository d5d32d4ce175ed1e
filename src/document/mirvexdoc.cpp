/*
 * Holds a document's part, top-level cuts, selection, edited cuts, layers and command history, and
 * tells observers of changes. A registry beside the cut list records the listed cuts with their
 * members and answers whether a cut belongs to the document. While a command run is open,
 * registrations and list nodes taken out are kept for reuse, and hints are queued instead of sent.
 * BeginCommandRun opens a run, EndCommandRun closes it, and DeliverHeldUpdates then sends the
 * queue once no run is open. An observer that fails during an update is marked stale and later
 * given a full one.
 */
#include "document/mirvexdoc.h"

#include "core/programmingerror.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/cutcopies.h"
#include "cuts/parts/basepart.h"

#include <algorithm>
#include <cassert>
#include <iterator>
#include <limits>
#include <new>
#include <utility>

namespace {

constexpr unsigned kEmptyTitle = 510;  // "Empty"
constexpr int kAllCapabilities = 0xFFFF;

bool Contains(const CCutArray& cuts, const CSharedPointerWContainer& cut)
{
    return std::find(cuts.begin(), cuts.end(), cut) != cuts.end();
}

}  // namespace

CMirvexDoc::CMirvexDoc()
    : m_part(std::make_shared<CBasePartContainer>()),
      m_commands(UNDO::CCommandManager::DOCUMENT_DEPTH, this),
      m_layers{CLayer(0), CLayer(1)},
      m_modelToOrigin(std::make_shared<CMatrix3DSlow>()),
      m_originToModel(std::make_shared<CMatrix3DSlow>())
{
    UpdateTitle();
}

CMirvexDoc::~CMirvexDoc()
{
    // The observers go first, so that nothing done while the contents are cleared can reach a
    // view.
    m_observers.clear();
    ResetContents();
}

// ---------------------------------------------------------------------------------------------
// Part and title

CBasePart* CMirvexDoc::GetPart() const
{
    return m_part->GetPart();
}

bool CMirvexDoc::IsPartUndefined() const
{
    return m_part->IsEmpty();
}

// A null part is ignored and the present one stays. The transforms and the title are derived from
// the part, so both are renewed after it is set. No hint is sent from here.
void CMirvexDoc::SetPart(std::unique_ptr<CBasePart> part)
{
    if (part == nullptr) return;
    m_part->SetPart(std::move(part));
    UpdateOriginTransforms();
    m_modified = true;
    NoteChange();
    UpdateTitle();
}

void CMirvexDoc::UpdateTitle()
{
    m_title = IsPartUndefined() ? GetResourceString(kEmptyTitle) : GetPart()->GetName();
}

// ---------------------------------------------------------------------------------------------
// Origin transforms

void CMirvexDoc::UpdateOriginTransforms()
{
    m_modelToOrigin->SetIdentity();
    m_originToModel->SetIdentity();
    const CBasePart* part = GetPart();
    if (part == nullptr) return;
    const CDPoint2D origin = part->GetXYOrigin();
    // The two matrices are opposite shifts. With the origin at (10, 5), the model point (12, 9)
    // becomes (2, 4) relative to the origin, and the other matrix takes it back to (12, 9).
    // Without a part both stay identities.
    m_originToModel->SetTranslation(origin.x, origin.y, 0.0);
    m_modelToOrigin->SetTranslation(-origin.x, -origin.y, 0.0);
}

CDPoint2D& CMirvexDoc::ConvertOrigin(CDPoint2D& point, bool toOrigin) const
{
    return (toOrigin ? m_modelToOrigin : m_originToModel)->TransformPoint(point);
}

// ---------------------------------------------------------------------------------------------
// Cut list and registry

void CMirvexDoc::AddCut(const CSharedPointerWContainer& cut, int index)
{
    Require(!cut.IsNull() && !IsCutInDocument(cut),
            "a cut was added that is empty or that the document holds already");
    // An index outside the list appends: with three cuts, index 1 inserts before the second, while
    // -1 or 3 puts the cut at the end.
    auto at = m_cuts.end();
    if (index >= 0 && index < GetCutCount()) at = std::next(m_cuts.begin(), index);
    RegisterCut(cut, true);
    // The node is made in a list of its own, so a failure leaves m_cuts untouched and only the
    // registration has to be undone. The splice that follows moves the finished node and takes no
    // memory.
    CCutList node;
    try {
        TakeCutListNode(node, cut);
    } catch (...) {
        RegisterCut(cut, false);
        throw;
    }
    m_cuts.splice(at, node);
    cut->GetCut()->ClearParent();
}

void CMirvexDoc::RemoveCut(const CSharedPointerWContainer& cut)
{
    // Registered cuts are the top-level ones and their members, and only members have parents.
    Require(IsCutInDocument(cut) && !cut->GetCut()->HasParent(),
            "a cut was removed that is not a top-level cut of the document");
    const auto at = std::find(m_cuts.begin(), m_cuts.end(), cut);
    // Deselecting comes before unregistering because DeselectCut expects the cut to be in the
    // document still. The views are not told here; that is left to the caller.
    DeselectCut(cut, true, false);
    RegisterCut(cut, false);
    ReturnCutListNode(m_cuts, at);
}

void CMirvexDoc::ReplaceCut(const CSharedPointerWContainer& oldCut,
                            const CSharedPointerWContainer& newCut)
{
    Require(!newCut.IsNull() && !IsCutInDocument(newCut),
            "a cut was replaced by one that is empty or that the document holds already");
    const auto at = std::find(m_cuts.begin(), m_cuts.end(), oldCut);
    Require(at != m_cuts.end(), "a cut was replaced that is not a top-level cut of the document");
    // Registering the new cut can throw, so it is done while the list still holds the old one. The
    // new cut takes over the old one's place in the order.
    RegisterCut(newCut, true);
    *at = newCut;
    newCut->GetCut()->ClearParent();
    RegisterCut(oldCut, false);
}

int CMirvexDoc::GetCutIndex(const CSharedPointerWContainer& cut) const
{
    if (cut.IsNull()) return -1;
    const auto at = std::find(m_cuts.begin(), m_cuts.end(), cut);
    return at == m_cuts.end() ? -1 : static_cast<int>(std::distance(m_cuts.begin(), at));
}

// Accepts only a reordering of the same cuts: for A, B, C the order A, B, B is refused because C
// is not found. On success the caller's list receives the previous order, so a second call with it
// restores the document. The registry needs no change.
bool CMirvexDoc::ExchangeCutOrder(CCutList& order)
{
    if (order.size() != m_cuts.size()) return false;
    for (const CSharedPointerWContainer& cut : m_cuts)
        if (std::find(order.begin(), order.end(), cut) == order.end()) return false;
    m_cuts.swap(order);
    return true;
}

void CMirvexDoc::RegisterCut(const CSharedPointerWContainer& cut, bool add)
{
    assert(!cut.IsNull() && "RegisterCut of an empty cut");
    if (cut.IsNull()) return;
    // This refers to the shared buffer m_family, so nothing in the loops below may call Family
    // again, and each way out clears the buffer so that it keeps no cut alive.
    const CCutArray& family = Family(cut);
    if (!add) {
        for (const CSharedPointerWContainer& each : family)
            Unregister(each.get());
        m_family.clear();
        return;
    }
    // Every registration the family lacks is made first, as taken out, so that a failure to make
    // one leaves the family unregistered; then all are put in, which takes no memory.
    try {
        for (const CSharedPointerWContainer& each : family) {
            // A registration taken out earlier in the run is found here and used again, so putting
            // a removed cut back makes no new entry for it. Only entries made now are listed as
            // taken out.
            const auto [entry, made] = m_registry.try_emplace(each.get(), CRegistration{each});
            if (made) ListTakenOut(entry->first, entry->second);
        }
    } catch (...) {
        m_family.clear();
        // Outside a run the entries made so far are erased at once. Inside one they stay, marked
        // as out, until the outermost run ends.
        if (m_runDepth == 0) DropTakenOut();
        throw;
    }
    for (const CSharedPointerWContainer& each : family) {
        CRegistration& entry = m_registry.find(each.get())->second;
        if (!entry.out) continue;
        // The entry stays on the taken-out list although it is in again; DropTakenOut sees that it
        // is not out, unlinks it and keeps it.
        entry.out = false;
        --m_takenOut;
    }
    m_family.clear();
    if (m_runDepth == 0) DropTakenOut();
}

// Prepares a run for putting these cuts into the list without new memory. Family is called only
// for the room it makes in m_family, and its result is dropped. The nodes are gathered in a local
// list first, so a failure part of the way adds no spares. Outside a run nothing is kept.
void CMirvexDoc::KeepRoomFor(const CCutArray& cuts)
{
    if (m_runDepth == 0) return;
    CCutList places;
    for (const CSharedPointerWContainer& cut : cuts) {
        static_cast<void>(Family(cut));
        m_family.clear();
        places.push_back(cut);
    }
    m_spareNodes.splice(m_spareNodes.end(), places);
}

// Outside a run the entry is erased. Inside one it is only marked, so that a later step can put it
// back without allocating. An entry may be listed already: a cut removed, added and removed again
// in one run is linked once and counted once.
void CMirvexDoc::Unregister(const CBaseCutContImpl* container) noexcept
{
    const auto entry = m_registry.find(container);
    if (entry == m_registry.end() || entry->second.out) return;
    if (m_runDepth == 0) {
        m_registry.erase(entry);
        return;
    }
    entry->second.out = true;
    ++m_takenOut;
    if (!entry->second.listed) ListTakenOut(entry->first, entry->second);
}

// The list runs through the registrations themselves, so linking takes no memory and cannot fail.
// New entries go to the front: with A first, listing B makes B first and B's nextOut A. The count
// rises only if the entry was not marked as out before.
void CMirvexDoc::ListTakenOut(const CBaseCutContImpl* container, CRegistration& entry) noexcept
{
    if (!entry.out) {
        entry.out = true;
        ++m_takenOut;
    }
    entry.listed = true;
    entry.nextOut = std::exchange(m_firstTakenOut, container);
}

void CMirvexDoc::DropTakenOut() noexcept
{
    // Each listed container must still have its registration, as the lookup is used unchecked;
    // that is why Unregister erases nothing during a run. The next link is read before the entry
    // is erased, since it is stored in that entry.
    for (const CBaseCutContImpl* at = std::exchange(m_firstTakenOut, nullptr); at != nullptr;) {
        const auto entry = m_registry.find(at);
        at = std::exchange(entry->second.nextOut, nullptr);
        entry->second.listed = false;
        if (!entry->second.out) continue;
        --m_takenOut;
        m_registry.erase(entry);
    }
    m_spareNodes.clear();
}

void CMirvexDoc::TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut)
{
    if (m_spareNodes.empty()) {
        nodes.push_back(cut);
        return;
    }
    // A spare node still holds the cut it last carried, so the value is overwritten after the
    // move.
    nodes.splice(nodes.end(), m_spareNodes, m_spareNodes.begin());
    nodes.back() = cut;
}

void CMirvexDoc::ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept
{
    // During a run the removed node is set aside, still holding its cut, so that TakeCutListNode
    // can use it to put a cut back without allocating.
    if (m_runDepth > 0)
        m_spareNodes.splice(m_spareNodes.end(), list, node);
    else
        list.erase(node);
}

// Fills the one shared buffer with the cut first and its members after it. The reference returned
// is good only until the next call or until the buffer is cleared, so callers clear it as soon as
// they are done.
const CCutArray& CMirvexDoc::Family(const CSharedPointerWContainer& cut)
{
    m_family.clear();
    try {
        m_family.push_back(cut);
        cut->GetCut()->GetChildren(m_family, true);
    } catch (...) {
        m_family.clear();
        throw;
    }
    return m_family;
}

bool CMirvexDoc::IsCutInDocument(const CSharedPointerWContainer& cut) const
{
    if (cut.IsNull()) return false;
    const auto entry = m_registry.find(cut.get());
    // An entry marked as out is only kept for the run's sake and does not count as being in the
    // document.
    return entry != m_registry.end() && !entry->second.out;
}

bool CMirvexDoc::AreCutsInDocument(const CCutArray& cuts) const
{
    assert(!cuts.empty());
    return std::all_of(cuts.begin(), cuts.end(), [this](const CSharedPointerWContainer& cut) {
        return IsCutInDocument(cut);
    });
}

bool CMirvexDoc::AreSelectedCutsInDocument() const
{
    const CCutArray& selected = m_selection.GetCuts();
    return std::all_of(
        selected.begin(), selected.end(),
        [this](const CSharedPointerWContainer& cut) { return IsCutInDocument(cut); });
}

// ---------------------------------------------------------------------------------------------
// Cut ids

int CMirvexDoc::AllocateCutId()
{
    // The largest int is never handed out, so the increment cannot overflow.
    Require(m_nextCutId < std::numeric_limits<int>::max(), "the cut ids ran out");
    return m_nextCutId++;
}

void CMirvexDoc::MapCutId(std::uint32_t id, const CSharedPointerWContainer& cut)
{
    // Zero stands for no id: it is never mapped, so FindCutById(0) gives an empty pointer. Mapping
    // an id a second time replaces the cut it named.
    if (id == 0) return;
    m_cutIds.insert_or_assign(id, cut);
}

CSharedPointerWContainer CMirvexDoc::FindCutById(std::uint32_t id) const
{
    const auto found = m_cutIds.find(id);
    return found == m_cutIds.end() ? CSharedPointerWContainer() : found->second;
}

// ---------------------------------------------------------------------------------------------
// Selection

void CMirvexDoc::SelectCut(const CSharedPointerWContainer& cut, bool clearFirst, bool notify,
                           const CDocumentObserver* sender)
{
    // An empty cut with clearFirst set is a way to clear the selection. The hint goes out if asked
    // for, even when the selection ends up as it was.
    if (clearFirst) m_selection.Clear();
    if (!cut.IsNull()) {
        assert(IsCutInDocument(cut) && "selecting a cut that is not in the document");
        m_selection.Add(cut);
    }
    if (notify) UpdateAllViews(sender, EViewHint::Selection, nullptr);
}

bool CMirvexDoc::DeselectCut(const CSharedPointerWContainer& cut, bool withMembers, bool notify,
                             const CDocumentObserver* sender)
{
    assert(IsCutInDocument(cut) && "deselecting a cut that is not in the document");
    bool removed = false;
    if (withMembers) {
        removed = m_selection.Remove(Family(cut));
        m_family.clear();
    } else {
        removed = m_selection.Remove(cut);
    }
    if (!removed) return false;
    if (notify) UpdateAllViews(sender, EViewHint::Selection, nullptr);
    return true;
}

void CMirvexDoc::ClearSelection(bool notify, const CDocumentObserver* sender)
{
    if (!m_selection.Clear()) return;
    if (notify) UpdateAllViews(sender, EViewHint::Selection, nullptr);
}

bool CMirvexDoc::IsCutSelected(const CSharedPointerWContainer& cut) const
{
    return m_selection.Contains(cut);
}

CSharedPointerWContainer CMirvexDoc::GetSingleSelectedCut() const
{
    const CCutArray& selected = m_selection.GetCuts();
    return selected.size() == 1 ? selected.front() : CSharedPointerWContainer();
}

bool CMirvexDoc::AreSelectedCutsTopLevel() const
{
    const CCutArray& selected = m_selection.GetCuts();
    return !selected.empty() && std::all_of(selected.begin(), selected.end(),
                                            [this](const CSharedPointerWContainer& cut) {
                                                return GetCutIndex(cut) >= 0;
                                            });
}

bool CMirvexDoc::AreSelectedCutsDefined() const
{
    const CCutArray& selected = m_selection.GetCuts();
    return !selected.empty() &&
           std::all_of(selected.begin(), selected.end(), [](const CSharedPointerWContainer& cut) {
               return !cut.IsNull() && cut->GetCut()->IsDefined();
           });
}

int CMirvexDoc::GetCutCapabilities(const CCutArray& cuts)
{
    // Starts with all the bits and keeps those that each defined cut has: 0x7 and 0x5 leave 0x5.
    // Empty and undefined cuts are skipped, and if no defined cut remains the answer is 0, not the
    // full mask.
    int capabilities = kAllCapabilities;
    bool anyDefined = false;
    for (const CSharedPointerWContainer& cut : cuts) {
        if (cut.IsNull() || !cut->GetCut()->IsDefined()) continue;
        anyDefined = true;
        capabilities &= cut->GetCut()->GetCapabilities();
    }
    return anyDefined ? capabilities : 0;
}

// ---------------------------------------------------------------------------------------------
// Edited cuts

void CMirvexDoc::SetEditedCuts(const CDocumentObserver* sender, const CCutArray* cuts)
{
    m_selectMode = false;
    // A copy is taken before m_edited is touched, so the caller may pass an array that depends on
    // it. The comparison ignores order: going from A, B to B, A raises no EditedCuts hint.
    const CCutArray next = cuts == nullptr ? CCutArray() : *cuts;
    bool changed = next.size() != m_edited.size();
    if (!changed)
        changed = std::any_of(
            m_edited.begin(), m_edited.end(),
            [&next](const CSharedPointerWContainer& cut) { return !Contains(next, cut); });
    m_edited = next;
    bool shown = false;
    for (const CSharedPointerWContainer& cut : m_edited) {
        const int layer = cut->GetCut()->GetLayer();
        if (layer >= 0 && layer < static_cast<int>(m_layers.size()) && !m_layers[layer].Visible) {
            m_layers[layer].Visible = true;
            shown = true;
        }
    }
    // The Layers hint names no sender, so the caller's own view hears that a hidden layer was
    // switched on. It precedes the EditedCuts hint, and is sent even when the edited cuts are the
    // same as before.
    if (shown) UpdateAllViews(nullptr, EViewHint::Layers, nullptr);
    if (changed) UpdateAllViews(sender, EViewHint::EditedCuts, nullptr);
}

void CMirvexDoc::SetEditedCut(const CDocumentObserver* sender, const CSharedPointerWContainer& cut)
{
    if (cut.IsNull()) {
        SetEditedCuts(sender, nullptr);
        return;
    }
    const CCutArray one{cut};
    SetEditedCuts(sender, &one);
}

bool CMirvexDoc::IsEditedCut(const CSharedPointerWContainer& cut) const
{
    return Contains(m_edited, cut);
}

bool CMirvexDoc::IsCutBeingEdited(const CSharedPointerWContainer& cut) const
{
    if (m_edited.empty() || cut.IsNull()) return false;
    const CCutArray family = CutWithMembers(cut);
    return std::any_of(family.begin(), family.end(),
                       [this](const CSharedPointerWContainer& each) { return IsEditedCut(each); });
}

bool CMirvexDoc::IsDependentOfEditedCut(const CSharedPointerWContainer& cut) const
{
    for (const CSharedPointerWContainer& edited : m_edited) {
        if (edited.IsNull()) continue;
        for (const CWeakPointerWContainer& dependent : edited->GetCut()->GetFamilyDependents())
            if (dependent.Lock() == cut) return true;
    }
    return false;
}

// ---------------------------------------------------------------------------------------------
// Layers

const CLayer& CMirvexDoc::GetCurrentLayer() const
{
    assert(m_currentLayer >= 0 && m_currentLayer < static_cast<int>(m_layers.size()) &&
           "the current layer index names a layer");
    return m_layers[static_cast<std::size_t>(m_currentLayer)];
}

int CMirvexDoc::SetCurrentLayerIndex(int index)
{
    assert(index >= 0 && "negative layer index");
    // With two layers, index 5 gives 1. The layer array must not be empty, because clamp needs its
    // upper bound to be no less than 0.
    m_currentLayer = std::clamp(index, 0, static_cast<int>(m_layers.size()) - 1);
    return m_currentLayer;
}

void CMirvexDoc::ResetLayers()
{
    m_selectMode = true;
    m_layers = CLayerArray{CLayer(0), CLayer(1)};
    m_currentLayer = 1;
}

// ---------------------------------------------------------------------------------------------
// History, views, contents

void CMirvexDoc::UndoRedo(bool undo, int count)
{
    if (count == 0) return;
    // A negative count means one step. A larger count stops early when the history runs out:
    // asking for 5 with 3 available does 3. Several steps run silently and are followed by one
    // full update.
    if (count < 0) count = 1;
    const bool silent = count > 1;
    for (int step = 0; step < count; ++step) {
        if (undo ? !m_commands.CanUndo() : !m_commands.CanRedo()) break;
        if (undo)
            m_commands.Undo(silent);
        else
            m_commands.Redo(silent);
    }
    if (silent) UpdateAllViews(nullptr, EViewHint::Full, nullptr);
}

std::vector<std::string> CMirvexDoc::GetUndoRedoList(bool undo) const
{
    return m_commands.GetListRows(undo);
}

void CMirvexDoc::AddObserver(CDocumentObserver* observer)
{
    assert(observer != nullptr);
    if (std::find(m_observers.begin(), m_observers.end(), observer) != m_observers.end()) return;
    // Keeps room for every observer to be stale at once, so that SetStale can mark one without
    // allocating, even after memory has run out.
    m_staleObservers.reserve(m_observers.size() + 1);
    m_observers.push_back(observer);
}

void CMirvexDoc::RemoveObserver(CDocumentObserver* observer)
{
    SetStale(observer, false);
    m_observers.erase(std::remove(m_observers.begin(), m_observers.end(), observer),
                      m_observers.end());
}

void CMirvexDoc::UpdateAllViews(const CDocumentObserver* sender, EViewHint hint,
                                const CCutArray* cuts)
{
    const CCutArray& selected = m_selection.GetCuts();
    if (!selected.empty()) {
        // The current layer follows the selection: if no selected cut lies on it, the first
        // selected cut's layer becomes current, with a negative layer taken as 0. This happens at
        // once, even during a run when the hint itself is queued.
        const bool onCurrent = std::any_of(
            selected.begin(), selected.end(), [this](const CSharedPointerWContainer& cut) {
                return !cut.IsNull() && cut->GetCut()->GetLayer() == m_currentLayer;
            });
        if (!onCurrent && !selected.front().IsNull())
            SetCurrentLayerIndex(std::max(selected.front()->GetCut()->GetLayer(), 0));
    }
    if (m_runDepth == 0) {
        DeliverHint(sender, hint, cuts);
        return;
    }
    // A full update covers whatever this hint would tell, so nothing more needs to be queued.
    if (m_fullUpdateOwed) return;
    try {
        // The cuts are copied because the caller's array may be gone by the time the hint is
        // delivered. The flag keeps a null pointer distinct from an empty array.
        m_pendingHints.push_back({sender, hint, cuts != nullptr, cuts ? *cuts : CCutArray()});
    } catch (const std::bad_alloc&) {
        // The change the hint tells of is made: the views learn of it with everything else.
        m_fullUpdateOwed = true;
    }
}

void CMirvexDoc::DeliverHint(const CDocumentObserver* sender, EViewHint hint,
                             const CCutArray* cuts) noexcept
{
    std::vector<CDocumentObserver*> observers;
    try {
        // A copy, so an observer may add or remove observers while it reacts.
        observers = m_observers;
    } catch (const std::bad_alloc&) {
        // Without memory for the copy no observer is called now. Each but the sender is marked
        // stale and gets a full update with a later hint.
        for (const CDocumentObserver* observer : m_observers)
            if (observer != sender) SetStale(observer, true);
        return;
    }
    for (CDocumentObserver* observer : observers)
        if (observer != sender) Tell(*observer, hint, cuts);
    // This also asks again those that failed just now, and it may reach the sender if that was
    // stale from before.
    RefreshStaleObservers();
}

void CMirvexDoc::Tell(CDocumentObserver& observer, EViewHint hint, const CCutArray* cuts) noexcept
{
    const bool stale = IsStale(&observer);
    try {
        // A stale view has missed something, so a partial hint would not bring it up to date; it
        // gets the full update in place of the hint.
        if (stale)
            observer.OnDocumentUpdate(EViewHint::Full, nullptr);
        else
            observer.OnDocumentUpdate(hint, cuts);
    } catch (...) {
        // Whatever the view holds now is rebuilt from the whole document later.
        SetStale(&observer, true);
        return;
    }
    // Only a full update that returned normally ends staleness; success with a partial hint leaves
    // the list as it is.
    if (stale || hint == EViewHint::Full) SetStale(&observer, false);
}

void CMirvexDoc::RefreshStaleObservers() noexcept
{
    // An observer may raise a hint of its own while it refreshes, which leads back here. The flag
    // keeps that inner call from walking and changing the same list.
    if (m_refreshingStale || m_staleObservers.empty()) return;
    m_refreshingStale = true;
    // Each is asked once: one that fails again stays stale until the next hint.
    const std::size_t count = m_staleObservers.size();
    for (std::size_t asked = 0, at = 0; asked < count && at < m_staleObservers.size(); ++asked) {
        const CDocumentObserver* stale = m_staleObservers[at];
        const auto observer = std::find(m_observers.begin(), m_observers.end(), stale);
        if (observer != m_observers.end())
            Tell(**observer, EViewHint::Full, nullptr);
        else
            SetStale(stale, false);
        // Moves on only if the entry is still there. With A and B stale, a successful A is erased
        // and B slides into place 0; if B then fails, it stays and the walk ends after two calls.
        if (at < m_staleObservers.size() && m_staleObservers[at] == stale) ++at;
    }
    m_refreshingStale = false;
}

bool CMirvexDoc::IsStale(const CDocumentObserver* observer) const
{
    return std::find(m_staleObservers.begin(), m_staleObservers.end(), observer) !=
           m_staleObservers.end();
}

void CMirvexDoc::SetStale(const CDocumentObserver* observer, bool stale) noexcept
{
    const auto at = std::find(m_staleObservers.begin(), m_staleObservers.end(), observer);
    if (!stale) {
        if (at != m_staleObservers.end()) m_staleObservers.erase(at);
        return;
    }
    // The room for every observer was kept when it was added: this takes no memory.
    if (at == m_staleObservers.end() && m_staleObservers.size() < m_staleObservers.capacity())
        m_staleObservers.push_back(observer);
}

void CMirvexDoc::ResetContents()
{
    NoteChange();
    m_commands.Clear();
    m_cuts.clear();
    m_registry.clear();
    // The taken-out list is linked through the registry's entries, so its head and count must be
    // reset along with it; otherwise DropTakenOut would look up entries that are gone.
    m_firstTakenOut = nullptr;
    m_takenOut = 0;
    m_spareNodes.clear();
    m_selection.Clear();
    m_edited.clear();
    m_part->Clear();
}

// ---------------------------------------------------------------------------------------------
// Threads

std::shared_ptr<const CDocumentSnapshot> CMirvexDoc::TakeSnapshot(bool selectedOnly) const
{
    Require(std::this_thread::get_id() == m_ownerThread,
            "a snapshot was asked on another thread than the document's own");
    Require(m_runDepth == 0, "a snapshot was asked during a command run");
    auto snapshot = std::make_shared<CDocumentSnapshot>();
    snapshot->Part =
        std::make_shared<CBasePartContainer>(IsPartUndefined() ? nullptr : GetPart()->Clone());
    // The copies follow copies only (cuts/cutcopies.h): the document's own cuts are read, never
    // changed, and a path the document no longer holds is followed by no copy.
    const CCutArray originals =
        selectedOnly ? m_selection.GetCuts() : CCutArray(m_cuts.begin(), m_cuts.end());
    const std::shared_ptr<CBasePartContainer>& part = snapshot->Part;
    const CCutCopies copies =
        CopyCutsApart(originals, *this, [&part](const CSharedPointerWContainer& copy) {
            // If the document has no part, the copies are given none. Otherwise each copy and its
            // members share the cloned part, never the document's own.
            if (part->IsEmpty()) return;
            for (const CSharedPointerWContainer& each : CutWithMembers(copy))
                each->GetCut()->SetPart(part);
        });
    snapshot->Cuts.assign(copies.Copies.begin(), copies.Copies.end());
    snapshot->Referenced.assign(copies.Referenced.begin(), copies.Referenced.end());
    snapshot->Layers = m_layers;
    return snapshot;
}

void CMirvexDoc::BeginCommandRun()
{
    ++m_runDepth;
}

void CMirvexDoc::EndCommandRun(UNDO::ERunEnd end) noexcept
{
    Require(m_runDepth > 0, "a command run ended that did not begin");
    // What the runs took out of the document goes once no run can put it back.
    if (--m_runDepth == 0) DropTakenOut();
    if (end == UNDO::ERunEnd::Changed) {
        m_modified = true;
        NoteChange();
    } else if (end == UNDO::ERunEnd::Failed) {
        // What the run told describes a change it has put back.
        m_pendingHints.clear();
        m_fullUpdateOwed = true;
    }
}

void CMirvexDoc::DeliverHeldUpdates() noexcept
{
    if (m_runDepth > 0) return;
    // The flag is cleared before delivery, so a full update that becomes owed while the observers
    // react is not lost.
    if (std::exchange(m_fullUpdateOwed, false)) {
        m_pendingHints.clear();
        DeliverHint(nullptr, EViewHint::Full, nullptr);
        return;
    }
    // Hints raised by the runs reach the views now that the change is complete and recorded.
    std::vector<CPendingHint> pending;
    // The queue is emptied by the swap before any observer is called, so a hint queued during
    // delivery cannot disturb this loop and waits for the next call.
    pending.swap(m_pendingHints);
    for (const CPendingHint& each : pending)
        DeliverHint(each.Sender, each.Hint, each.HasCuts ? &each.Cuts : nullptr);
}
