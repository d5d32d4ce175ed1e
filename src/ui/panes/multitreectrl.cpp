/*
 * Keeps a tree of owned items and its selection: a selected flag on each item, one focus item and
 * one anchor from which ranges extend. Mouse, key and assistive technology input is checked
 * against the item's kind, its layer and the owner's veto, and then changes these three together.
 * Compound changes run with the notification flag off, so that the owner hears of the finished
 * selection and not of the steps. The display is told of structure changes in pairs, before and
 * after; between SetRedraw(false) and SetRedraw(true) the closing call, text changes, focus moves
 * and repaints are held back and then sent in that order.
 */
#include "ui/panes/multitreectrl.h"

#include "cuts/basecut.h"
#include "cuts/layer.h"
#include "ui/base/draggate.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace {

// Switches the selection-changed notification off for a scope and restores the old state.
class CNotifyOff
{
  public:
    // The old value is copied before the body clears the flag. Scopes can therefore nest: an inner
    // one, opened while the flag is already off, puts back false and leaves the outer caller's
    // silence intact.
    explicit CNotifyOff(bool& flag) : m_flag(flag), m_saved(flag) { m_flag = false; }
    CNotifyOff(const CNotifyOff&) = delete;
    CNotifyOff& operator=(const CNotifyOff&) = delete;
    ~CNotifyOff() { m_flag = m_saved; }

  private:
    bool& m_flag;
    bool m_saved;
};

}  // namespace

CMultiTreeCtrl::~CMultiTreeCtrl() = default;

// --- items ------------------------------------------------------------------------------------

CMultiTreeCtrl::CItem* CMultiTreeCtrl::InsertItem(CItem* parent, std::string text,
                                                  std::unique_ptr<CCtrlData> data, bool selected,
                                                  bool expanded)
{
    StructureChanging();
    std::vector<std::unique_ptr<CItem>>& siblings =
        parent != nullptr ? parent->m_children : m_roots;
    auto item = std::make_unique<CItem>();
    item->m_text = std::move(text);
    item->m_data = std::move(data);
    // Sets the flag alone: focus and anchor stay where they are and the owner is not notified.
    item->m_selected = selected;
    item->m_expanded = expanded;
    item->m_parent = parent;
    // The row is the item's index among its siblings, read before the push: with two siblings
    // present the new item gets 2. NextSibling, PreviousSibling and DeleteItem index by it, so it
    // must match the vector at all times.
    item->m_row = static_cast<int>(siblings.size());
    siblings.push_back(std::move(item));
    // Later inserts may reallocate the vector, but that moves the owning pointers and not the
    // items, so the returned address holds until the item is deleted.
    CItem* inserted = siblings.back().get();
    StructureChanged();
    return inserted;
}

void CMultiTreeCtrl::DeleteAllItems()
{
    StructureChanging();
    // These members and m_changedTexts hold plain pointers to items, so they are emptied before
    // m_roots destroys what they point to.
    m_clickedItem = nullptr;
    m_anchor = nullptr;
    m_focus = nullptr;
    m_selectPending = false;
    m_lButtonDown = false;
    m_changedTexts.clear();
    m_roots.clear();
    StructureChanged();
}

void CMultiTreeCtrl::DeleteItem(CItem* item)
{
    if (item == nullptr) {
        DeleteAllItems();
        return;
    }
    StructureChanging();
    // Forget every pointer into the subtree before it goes.
    for (CItem* at = item; at != nullptr;) {
        if (at == m_focus) m_focus = nullptr;
        if (at == m_anchor) m_anchor = nullptr;
        if (at == m_clickedItem) m_clickedItem = nullptr;
        // In this order a subtree is one unbroken run, so the walk ends at the first item that
        // does not have the deleted one among its ancestors.
        CItem* next = GetNextItem(at);
        bool inside = false;
        for (const CItem* up = next; up != nullptr && !inside; up = up->m_parent)
            inside = up == item;
        at = inside ? next : nullptr;
    }
    // May hold pointers into the subtree. Dropping the other entries as well loses nothing,
    // because a pending structure change is reported in place of single texts.
    m_changedTexts.clear();
    std::vector<std::unique_ptr<CItem>>& siblings =
        item->m_parent != nullptr ? item->m_parent->m_children : m_roots;
    // The sibling list belongs to the parent or to the tree, so it outlives the item; the row is
    // passed by value because the erase destroys the item that holds it.
    DeleteSubtree(siblings, item->m_row);
    StructureChanged();
}

// Erasing the owning pointer destroys the item with all its children. The siblings behind it move
// up and are renumbered: after row 1 of four goes, the former rows 2 and 3 become 1 and 2.
void CMultiTreeCtrl::DeleteSubtree(std::vector<std::unique_ptr<CItem>>& siblings, int row)
{
    siblings.erase(siblings.begin() + row);
    for (std::size_t i = static_cast<std::size_t>(row); i < siblings.size(); ++i)
        siblings[i]->m_row = static_cast<int>(i);
}

void CMultiTreeCtrl::SetItemText(CItem* item, std::string text)
{
    if (item->m_text == text) return;
    item->m_text = std::move(text);
    if (!m_redraw) {
        // With a structure change already pending the display will be told of the whole structure,
        // so the single text need not be remembered.
        if (!m_structureChanging) m_changedTexts.push_back(item);
        return;
    }
    if (m_display != nullptr) m_display->OnItemTextChanged(item);
}

void CMultiTreeCtrl::SetExpanded(CItem* item, bool expanded)
{
    if (item->m_expanded == expanded) return;
    item->m_expanded = expanded;
    // Unlike a text change, this is not held back by SetRedraw(false) alone; it is left out only
    // while a structure change is open, when the display gets OnStructureChanged instead.
    if (m_display != nullptr && !m_structureChanging) m_display->OnExpandedChanged(item);
}

CMultiTreeCtrl::CItem* CMultiTreeCtrl::GetRootItem() const
{
    return m_roots.empty() ? nullptr : m_roots.front().get();
}

// Walks parents before children and ignores whether items are expanded; null starts at the first
// root. With A holding a1 and a2, followed by B, the order is A, a1, a2, B: from a2 the loop
// climbs to A and takes A's next sibling.
CMultiTreeCtrl::CItem* CMultiTreeCtrl::GetNextItem(const CItem* item) const
{
    if (item == nullptr) return GetRootItem();
    if (!item->m_children.empty()) return item->m_children.front().get();
    for (const CItem* at = item; at != nullptr; at = at->m_parent)
        if (CItem* next = NextSibling(at); next != nullptr) return next;
    return nullptr;
}

void CMultiTreeCtrl::SetRedraw(bool redraw)
{
    // The switch is a flag and not a counter: a nested pair turns redraw back on at the inner
    // SetRedraw(true), before the outer one ends.
    if (redraw == m_redraw) return;
    m_redraw = redraw;
    if (!redraw || m_display == nullptr) return;
    if (m_structureChanging) {
        m_structureChanging = false;
        m_display->OnStructureChanged();
    } else {
        for (const CItem* item : m_changedTexts)
            m_display->OnItemTextChanged(item);
    }
    m_changedTexts.clear();
    // Sent after the structure, so that the display has heard of new or removed items before it is
    // given the focus item.
    if (m_focusMoved) m_display->OnFocusMoved(m_focus);
    m_focusMoved = false;
    m_repaintPending = false;
    m_display->OnRepaint();
}

void CMultiTreeCtrl::StructureChanging()
{
    // A run of changes is announced once: with redraw off, a hundred inserts give one
    // OnStructureChanging here and one OnStructureChanged from SetRedraw(true).
    if (m_structureChanging) return;
    m_structureChanging = true;
    if (m_display != nullptr) m_display->OnStructureChanging();
}

void CMultiTreeCtrl::StructureChanged()
{
    // The open mark stays set on purpose while redraw is off; SetRedraw finds it there and sends
    // the closing call.
    if (!m_redraw) return;
    m_structureChanging = false;
    if (m_display != nullptr) m_display->OnStructureChanged();
}

void CMultiTreeCtrl::Repaint()
{
    if (!m_redraw) {
        m_repaintPending = true;
        return;
    }
    if (m_display != nullptr) m_display->OnRepaint();
}

// --- navigation -------------------------------------------------------------------------------

const std::vector<std::unique_ptr<CMultiTreeCtrl::CItem>>&
CMultiTreeCtrl::Siblings(const CItem* item, const std::vector<std::unique_ptr<CItem>>& roots)
{
    return item->m_parent != nullptr ? item->m_parent->m_children : roots;
}

CMultiTreeCtrl::CItem* CMultiTreeCtrl::NextSibling(const CItem* item) const
{
    const auto& siblings = Siblings(item, m_roots);
    const auto next = static_cast<std::size_t>(item->m_row) + 1;
    return next < siblings.size() ? siblings[next].get() : nullptr;
}

CMultiTreeCtrl::CItem* CMultiTreeCtrl::PreviousSibling(const CItem* item) const
{
    const auto& siblings = Siblings(item, m_roots);
    return item->m_row > 0 ? siblings[static_cast<std::size_t>(item->m_row) - 1].get() : nullptr;
}

// Like GetNextItem, but enters only expanded items. The item passed in is expected to be visible
// itself, since its ancestors are not checked.
CMultiTreeCtrl::CItem* CMultiTreeCtrl::NextVisible(const CItem* item) const
{
    if (item->m_expanded && !item->m_children.empty()) return item->m_children.front().get();
    for (const CItem* at = item; at != nullptr; at = at->m_parent)
        if (CItem* next = NextSibling(at); next != nullptr) return next;
    return nullptr;
}

// The row above is the deepest last row of the previous sibling's open branch, or the parent if
// there is no previous sibling. With A open over a1 and a2, the row above B is a2; with A closed
// it is A. The first root gives null.
CMultiTreeCtrl::CItem* CMultiTreeCtrl::PreviousVisible(const CItem* item) const
{
    CItem* previous = PreviousSibling(item);
    if (previous == nullptr) return item->m_parent;
    while (previous->m_expanded && !previous->m_children.empty())
        previous = previous->m_children.back().get();
    return previous;
}

CMultiTreeCtrl::CItem* CMultiTreeCtrl::LastVisible() const
{
    if (m_roots.empty()) return nullptr;
    CItem* last = m_roots.back().get();
    while (last->m_expanded && !last->m_children.empty())
        last = last->m_children.back().get();
    return last;
}

// --- selection queries ------------------------------------------------------------------------

CMultiTreeCtrl::CItem* CMultiTreeCtrl::GetFirstSelectedItem() const
{
    return GetNextSelectedItem(nullptr);
}

CMultiTreeCtrl::CItem* CMultiTreeCtrl::GetNextSelectedItem(const CItem* item) const
{
    for (CItem* at = GetNextItem(item); at != nullptr; at = GetNextItem(at))
        if (at->m_selected) return at;
    return nullptr;
}

int CMultiTreeCtrl::GetSelectedCount() const
{
    int count = 0;
    for (const CItem* at = GetRootItem(); at != nullptr; at = GetNextItem(at))
        count += at->m_selected ? 1 : 0;
    return count;
}

std::vector<CMultiTreeCtrl::CItem*> CMultiTreeCtrl::GetSelectedList() const
{
    std::vector<CItem*> list;
    for (CItem* at = GetRootItem(); at != nullptr; at = GetNextItem(at))
        if (at->m_selected) list.push_back(at);
    return list;
}

// The layer is that of the item's root cut, so group members are judged by the top-level cut they
// belong to. Null when there is no data, owner, root cut or layer list.
const CLayer* CMultiTreeCtrl::GetItemLayer(const CCtrlData* data) const
{
    if (data == nullptr || m_owner == nullptr || data->RootCut.IsNull()) return nullptr;
    const CLayerArray* layers = m_owner->GetLayers();
    if (layers == nullptr || layers->empty()) return nullptr;
    const int last = static_cast<int>(layers->size()) - 1;
    // A layer number outside the list falls to the nearest end: with four layers, 7 gives 3 and -1
    // gives 0.
    const int index = std::clamp(data->RootCut->GetCut()->GetLayer(), 0, last);
    return &(*layers)[static_cast<std::size_t>(index)];
}

// Gives 0 for a null item or one without data, so callers can compare kinds without testing for
// either first.
unsigned CMultiTreeCtrl::Kind(const CItem* item)
{
    if (item == nullptr || item->m_data == nullptr) return 0;
    return item->m_data->Flags & (SELECT_SINGLE | SELECT_MULTI);
}

bool CMultiTreeCtrl::IsUsable(const CLayer* layer)
{
    return layer != nullptr && layer->Visible && !layer->Locked;
}

bool CMultiTreeCtrl::IsItemUsable(const CItem* item) const
{
    return IsUsable(GetItemLayer(item->GetData()));
}

// An item without a layer counts as not locked, although IsItemUsable refuses it too.
// DeselectLockedItems therefore leaves such items, and those on hidden but unlocked layers,
// selected.
bool CMultiTreeCtrl::IsItemLocked(const CItem* item) const
{
    const CLayer* layer = GetItemLayer(item->GetData());
    return layer != nullptr && layer->Locked;
}

// --- selection operations ---------------------------------------------------------------------

void CMultiTreeCtrl::SelectFocus(CItem* item)
{
    if (item == m_focus) {
        if (item != nullptr) item->m_selected = true;
        return;
    }
    CItem* old = m_focus;
    // Moving the focus also takes the selection from the old focus item. Callers that extend a
    // selection must set that flag again afterwards, as SetItemSelection, ClickSelection and
    // OnKeyDown do.
    if (old != nullptr) old->m_selected = false;
    m_focus = item;
    if (item != nullptr) item->m_selected = true;
    if (m_redraw && m_display != nullptr)
        m_display->OnFocusMoved(item);
    else
        m_focusMoved = true;
    if (m_notifySelChanged) NotifySelChanged(item, old);
}

void CMultiTreeCtrl::NotifySelChanged(const CItem* newItem, const CItem* oldItem)
{
    if (m_owner != nullptr) m_owner->OnSelChanged(newItem, oldItem);
}

void CMultiTreeCtrl::SetSelectedBit(CItem* item, bool selected)
{
    item->m_selected = selected;
    Repaint();
}

// Clears every selection but that of keep, which is left as it was and not selected here; a keep
// that cannot be selected counts as null. The focus is dropped only without a keep. The result
// says whether a flag was cleared, so that callers can notify on a real change.
bool CMultiTreeCtrl::DeselectAll(CItem* keep)
{
    const CNotifyOff off(m_notifySelChanged);
    if (!IsSelectable(keep)) keep = nullptr;
    bool changed = false;
    for (CItem* at = GetRootItem(); at != nullptr; at = GetNextItem(at)) {
        if (at != keep && at->m_selected) {
            at->m_selected = false;
            changed = true;
        }
    }
    if (keep == nullptr) SelectFocus(nullptr);
    // Becomes keep if that is selected and null otherwise, so callers wanting another anchor must
    // set it after this call.
    m_anchor = GetFirstSelectedItem();
    Repaint();
    return changed;
}

// Clears selected items that keep rejects. Losing the focus item goes through SelectFocus, which
// would notify the owner in the middle of the walk, so both callers switch notification off first.
template <class Keep>
bool CMultiTreeCtrl::DeselectWhere(Keep keep)
{
    bool changed = false;
    for (CItem* at = GetRootItem(); at != nullptr; at = GetNextItem(at)) {
        if (!at->m_selected || keep(at)) continue;
        at->m_selected = false;
        changed = true;
        if (at == m_anchor) m_anchor = nullptr;
        if (at == m_focus) SelectFocus(nullptr);
    }
    // If the anchor was cleared with its item, the first item still selected takes its place, so a
    // later range has a start.
    if (m_anchor == nullptr) m_anchor = GetFirstSelectedItem();
    Repaint();
    return changed;
}

bool CMultiTreeCtrl::DeselectAllButSiblings(CItem* item)
{
    const CNotifyOff off(m_notifySelChanged);
    return DeselectWhere([item](const CItem* at) {
        // Top-level items all have a null parent and so count as siblings of one another.
        return at == item || (at->m_parent == item->m_parent && Kind(at) == SELECT_MULTI);
    });
}

bool CMultiTreeCtrl::DeselectLockedItems()
{
    if (m_owner == nullptr || m_owner->GetLayers() == nullptr) return false;
    const CNotifyOff off(m_notifySelChanged);
    return DeselectWhere([this](const CItem* at) { return !IsItemLocked(at); });
}

bool CMultiTreeCtrl::SetItemSelection(CItem* item, bool select)
{
    // An item that cannot be selected, or has no layer, empties the whole selection and gives
    // false.
    const CLayer* layer = IsSelectable(item) ? GetItemLayer(item->GetData()) : nullptr;
    if (layer == nullptr) {
        DeselectAll(nullptr);
        return false;
    }
    if (Kind(item) == SELECT_SINGLE) {
        const bool selecting = select && IsUsable(layer);
        DeselectAll(selecting ? item : nullptr);
        if (selecting) {
            SelectFocus(item);
            m_anchor = item;
        }
        Repaint();
        return true;
    }
    DeselectAllButSiblings(item);
    // Read after the siblings are sorted out: a focus item under another parent has been dropped
    // by then and must not be selected again below.
    CItem* previous = m_focus;
    const bool previousSelected = previous != nullptr && previous->m_selected;
    if (!select || layer->Locked) {
        item->m_selected = false;
        if (m_focus == item) SelectFocus(nullptr);
        if (m_anchor == nullptr || m_anchor == item) m_anchor = GetFirstSelectedItem();
    } else {
        SelectFocus(item);
        m_anchor = item;
        // SelectFocus has just cleared this flag. With A focused and selected, adding B would
        // otherwise leave B alone.
        if (previous != nullptr && previous != item && previousSelected)
            previous->m_selected = true;
    }
    Repaint();
    return true;
}

// Selects the usable multi-select siblings between two items, in either order, and clears the
// rest. The anchor is left alone on success. SelectFocus may notify from inside the walk, so
// ClickSelection and OnKeyDown turn notification off before calling.
bool CMultiTreeCtrl::SelectRange(CItem* first, CItem* last)
{
    if (!IsSelectable(first)) {
        DeselectAll(nullptr);
        return false;
    }
    if (Kind(first) == SELECT_SINGLE) {
        DeselectAll(first);
        SetItemSelection(first, true);
        return first == last;
    }
    if (Kind(first) != Kind(last)) return false;
    const CItem* met = nullptr;
    for (const CItem* at = GetRootItem(); at != nullptr && met == nullptr; at = GetNextItem(at))
        if (at == first || at == last) met = at;
    if (met == nullptr) return false;
    // Whichever end the walk meets first becomes the start. For A, B, C, D with C locked, a call
    // from D to A is swapped, selects A, B and D and puts the focus on A.
    if (met == last) std::swap(first, last);

    std::vector<const CItem*> allowed{first};
    for (const CItem* sibling = NextSibling(first); sibling != nullptr && allowed.back() != last;
         sibling = NextSibling(sibling))
        if (Kind(sibling) == SELECT_MULTI) allowed.push_back(sibling);
    // The end was not reached among the following siblings, so the two items have different
    // parents and form no range.
    if (allowed.back() != last) {
        DeselectAll(nullptr);
        return false;
    }

    bool inRange = false;
    bool focusSet = false;
    for (CItem* at = GetRootItem(); at != nullptr; at = GetNextItem(at)) {
        if (at == first) inRange = true;
        const bool usable = IsItemUsable(at);
        if (at->m_selected && (Kind(at) == SELECT_SINGLE || !usable)) {
            // Being inside the range does not help an item on a locked or hidden layer: it loses
            // its selection even if it had one.
            at->m_selected = false;
        } else if (usable && inRange &&
                   std::find(allowed.begin(), allowed.end(), at) != allowed.end()) {
            if (!focusSet) {
                SelectFocus(at);
                focusSet = true;
            }
            at->m_selected = true;
        } else if (at->m_selected && usable) {
            at->m_selected = false;
        }
        if (at == last) inRange = false;
    }
    if (!focusSet) SelectFocus(nullptr);
    Repaint();
    return true;
}

// --- notifications ----------------------------------------------------------------------------

void CMultiTreeCtrl::SendSelChangedNotify()
{
    const bool saved = m_notifySelChanged;
    // NotifySelChanged does not look at the flag. It is on during the call, so selection changes
    // the owner makes in reply can notify as well, and the caller's state returns afterwards.
    m_notifySelChanged = true;
    NotifySelChanged(nullptr, nullptr);
    m_notifySelChanged = saved;
}

void CMultiTreeCtrl::SendKeyDownNotify(int key)
{
    if (m_owner != nullptr) m_owner->OnTreeKeyDown(key);
}

// --- mouse ------------------------------------------------------------------------------------

bool CMultiTreeCtrl::OnLButtonDown(CItem* item, EHit hit, bool shift, bool control, int x, int y)
{
    // The one path that returns true; neither the owner is asked nor the selection touched.
    if (hit == EHit::Button) return true;
    // A true answer from the owner means refusal.
    if (m_owner != nullptr && m_owner->OnQuerySelChange(item)) return false;
    m_clickedItem = nullptr;
    m_selectPending = false;
    if (hit == EHit::StateIcon) return false;
    const bool onRow = hit == EHit::Label || hit == EHit::Right;
    if (!onRow || item == nullptr) {
        if (!shift && !control && DeselectAll(nullptr)) SendSelChangedNotify();
        return false;
    }
    if (IsSelectable(item) && IsItemUsable(item)) {
        m_clickedItem = item;
        m_lButtonDown = true;
        if (item->m_selected) {
            // A press on a selected item may begin a drag of the whole selection, so the change
            // waits for the release. With A, B and C selected, a plain press on B keeps all three
            // and the release leaves B alone.
            m_selectPending = true;
        } else {
            SetRedraw(false);
            ClickSelection(item, shift, control);
            SetRedraw(true);
        }
        m_clickX = x;
        m_clickY = y;
    } else if (!shift && !control && DeselectAll(nullptr)) {
        SendSelChangedNotify();
    }
    return false;
}

void CMultiTreeCtrl::OnLButtonUp(bool shift, bool control)
{
    m_lButtonDown = false;
    if (m_selectPending && m_clickedItem != nullptr) {
        SetRedraw(false);
        // The modifiers held at the release decide, not those held at the press.
        ClickSelection(m_clickedItem, shift, control);
        SetRedraw(true);
    }
    m_selectPending = false;
    m_clickedItem = nullptr;
}

void CMultiTreeCtrl::OnMouseMove(int x, int y, int distance)
{
    if (!m_selectPending && !m_lButtonDown) return;
    if (!CDragGate::IsBeyond(QPoint(x - m_clickX, y - m_clickY), distance)) return;
    // Once the pointer has moved past the distance, the release must no longer change the
    // selection.
    m_selectPending = false;
    m_lButtonDown = false;
    CItem* pressed = m_clickedItem;
    if (pressed == nullptr || pressed->m_data == nullptr ||
        (pressed->m_data->Flags & CAN_DRAG) == 0)
        return;
    m_clickedItem = nullptr;
    // The cut list refuses every drag, so a drag gesture ends here.
    if (m_owner != nullptr) static_cast<void>(m_owner->OnBeginDrag(pressed));
}

void CMultiTreeCtrl::OnCaptureLost()
{
    m_lButtonDown = false;
    // A waiting selection is cancelled by this too, since OnLButtonUp acts only with a clicked
    // item.
    m_clickedItem = nullptr;
}

void CMultiTreeCtrl::OnSelectionRequest(CItem* item, ERequest request)
{
    // A request that is already met stops here. It must, because the Ctrl click used below
    // toggles: removing an unselected item would select it.
    if (item != nullptr && item->m_selected == (request != ERequest::Remove) &&
        (request != ERequest::Only || GetSelectedCount() == 1))
        return;
    // Add becomes a Ctrl click only if something is selected, otherwise a plain one. Remove on a
    // selected item waits at the press and toggles it off at the release, which is why both calls
    // are made with the same modifiers.
    const bool control = request == ERequest::Remove ||
                         (request == ERequest::Add && GetFirstSelectedItem() != nullptr);
    OnLButtonDown(item, item != nullptr ? EHit::Label : EHit::Nowhere, false, control, 0, 0);
    OnLButtonUp(false, control);
}

void CMultiTreeCtrl::ClickSelection(CItem* item, bool shift, bool control)
{
    DeselectLockedItems();
    if (!IsSelectable(item) || !IsItemUsable(item)) return;
    // Asked again because a click put off to the release arrives later than the press that was
    // allowed.
    if (m_owner != nullptr && m_owner->OnQuerySelChange(item)) return;
    CItem* old = m_focus;
    if (m_anchor == nullptr) m_anchor = old;
    // Without an anchor there is nothing to extend from, so the click counts as plain.
    if (m_anchor == nullptr) shift = control = false;
    if (shift || control) {
        const unsigned anchorKind = Kind(m_anchor);
        // Items chosen together must share a parent and be of the multi-select kind; a Shift or
        // Ctrl click that would break this is ignored.
        const bool otherParent =
            anchorKind == SELECT_MULTI && item != m_anchor && item->m_parent != m_anchor->m_parent;
        if (anchorKind != Kind(item) || otherParent || (shift && Kind(item) == SELECT_SINGLE))
            return;
    }
    if (Kind(item) == SELECT_SINGLE) shift = false;

    m_notifySelChanged = false;
    if (shift) {
        if (!SelectRange(m_anchor, item)) {
            m_notifySelChanged = true;
            return;
        }
        // SelectRange left the focus on the first usable item, so it is moved to the clicked one
        // and that item's flag restored. The anchor stays: from B, Shift-clicking D gives B to D,
        // and then Shift-clicking A gives A and B.
        CItem* previous = m_focus;
        const bool previousSelected = previous != nullptr && previous->m_selected;
        SelectFocus(item);
        if (previous != nullptr && previousSelected) previous->m_selected = true;
    } else if (control) {
        // Both states are read before the calls below, which overwrite them; the toggle works from
        // the saved value.
        const bool itemWasSelected = item->m_selected;
        const bool oldWasSelected = old != nullptr && old->m_selected;
        if (m_owner != nullptr) m_owner->OnSelChanging(item);
        if (Kind(item) == SELECT_SINGLE) {
            DeselectAll(item);
            m_anchor = nullptr;
            SelectFocus(item);
            item->m_selected = !itemWasSelected;
            if (!itemWasSelected) m_anchor = item;
        } else {
            DeselectAllButSiblings(item);
            CItem* previous = m_focus;
            SelectFocus(item);
            item->m_selected = !itemWasSelected;
            if (oldWasSelected && previous != nullptr && previous != item)
                previous->m_selected = true;
            if (m_anchor == nullptr) m_anchor = item;
        }
    } else {
        DeselectAll(item);
        SelectFocus(item);
        m_anchor = item;
    }
    m_notifySelChanged = true;
    NotifySelChanged(item, control ? nullptr : old);
    Repaint();
}

void CMultiTreeCtrl::OnRButtonDown(CItem* item, EHit hit)
{
    if (m_owner != nullptr && m_owner->OnQuerySelChange(item)) return;
    if (item == nullptr || (hit != EHit::Label && hit != EHit::StateIcon)) return;
    if (!IsSelectable(item) || !IsItemUsable(item)) return;
    if (Kind(item) == SELECT_SINGLE) {
        const bool wasSelected = item->m_selected;
        const bool changed = DeselectAll(item);
        if (!wasSelected)
            SelectFocus(item);
        else if (changed)
            SendSelChangedNotify();
    } else if (!item->m_selected) {
        SelectFocus(item);
    }
    Repaint();
}

// --- keys -------------------------------------------------------------------------------------

void CMultiTreeCtrl::OnKeyDown(EKey which, int key, bool shift)
{
    if (m_focus == nullptr) {
        SendKeyDownNotify(key);
        return;
    }
    const bool navigation = which == EKey::Up || which == EKey::Down || which == EKey::PageUp ||
                            which == EKey::PageDown;
    if (navigation && m_owner != nullptr && m_owner->OnQuerySelChange(nullptr)) {
        SendKeyDownNotify(key);
        return;
    }
    if (which == EKey::PageUp || which == EKey::PageDown) {
        SendKeyDownNotify(key);
        return;
    }
    // On an open item Right moves into the branch, searching downwards as Down does.
    if (which == EKey::Right && m_focus->m_expanded && !m_focus->m_children.empty())
        which = EKey::Down;
    if (which != EKey::Up && which != EKey::Down) {
        OnBaseKey(which);
        SendKeyDownNotify(key);
        Repaint();
        return;
    }

    const CLayer* layer = GetItemLayer(m_focus->GetData());
    // Also true for a focused row without data, which OnBaseKey can reach.
    if (!IsUsable(layer)) {
        DeselectAll(nullptr);
        SendKeyDownNotify(key);
        return;
    }
    if (!IsSelectable(m_focus)) {
        SendKeyDownNotify(key);
        return;
    }
    // Shift never extends from an item that may only be selected alone; Ctrl plays no part in
    // moving.
    if (Kind(m_focus) == SELECT_SINGLE && shift) return;

    // Shift moves among siblings, because a range cannot cross parents; otherwise the move follows
    // the visible rows. Either way the loop passes over items of the wrong kind or on unusable
    // layers.
    const bool bySibling = shift && Kind(m_focus) == SELECT_MULTI;
    const bool up = which == EKey::Up;
    CItem* target = nullptr;
    for (CItem* candidate = m_focus;;) {
        candidate = bySibling ? (up ? PreviousSibling(candidate) : NextSibling(candidate))
                              : (up ? PreviousVisible(candidate) : NextVisible(candidate));
        if (candidate == nullptr) break;
        const bool kindFits = shift ? Kind(candidate) == SELECT_MULTI : IsSelectable(candidate);
        if (kindFits && IsItemUsable(candidate)) {
            target = candidate;
            break;
        }
    }

    if (!shift) {
        if (target != nullptr) {
            DeselectAll(nullptr);
            SelectFocus(target);
            m_anchor = target;
            SendSelChangedNotify();
        } else if (DeselectAll(m_focus)) {
            SendSelChangedNotify();
        }
    } else if (target != nullptr) {
        m_notifySelChanged = false;
        if (m_anchor == nullptr) m_anchor = m_focus;
        SelectRange(m_anchor, target);
        CItem* previous = m_focus;
        const bool previousSelected = previous != nullptr && previous->m_selected;
        // Moves the focus off the range's first item so that the next key continues from the
        // target. With anchor B and focus C, Shift+Down selects B to D; Shift+Up then goes from D
        // to C and shrinks the range to B and C.
        SelectFocus(target);
        if (previous != nullptr && previousSelected) previous->m_selected = true;
        m_notifySelChanged = true;
        NotifySelChanged(target, nullptr);
    }
    SendKeyDownNotify(key);
    Repaint();
}

// Needs a focus item, which OnKeyDown has checked. Left closes an open item and otherwise goes to
// the parent; Left, Home and End move through SelectFocus without testing kind or layer.
void CMultiTreeCtrl::OnBaseKey(EKey which)
{
    switch (which) {
    case EKey::Left:
        if (m_focus->m_expanded && !m_focus->m_children.empty())
            SetExpanded(m_focus, false);
        else if (m_focus->m_parent != nullptr)
            SelectFocus(m_focus->m_parent);
        break;
    case EKey::Right:
        if (!m_focus->m_children.empty()) SetExpanded(m_focus, true);
        break;
    case EKey::Home:
        SelectFocus(GetRootItem());
        break;
    case EKey::End:
        SelectFocus(LastVisible());
        break;
    default:
        break;
    }
}

void CMultiTreeCtrl::OnSetFocus()
{
    // With nothing selected a leftover focus item is dropped, so keys go to the owner without
    // moving until an item is focused again.
    if (GetFirstSelectedItem() == nullptr) DeselectAll(nullptr);
    Repaint();
}
