// CMultiTreeCtrl: the behaviour of the cut list's tree, without a window — the items, their
// records, and the rules by which the mouse and the keyboard select several items at once. The
// widget (multitreewidget.h) shows it and turns the user's presses into the calls below; the
// owner (the cut list's view) fills it, answers its questions and learns of its changes.
//
// Items. Every item has a text, a selected bit and an expanded bit, and, unless it is a
// placeholder, a record (CCtrlData) naming the cut it stands for, whether it is the cut itself or
// one of its detail rows, and its selection kind. Item pointers stay valid until the item is
// deleted. Tree order is pre-order over all items, collapsed ones included.
//
// Selection. The selected bits are separate from the focus item (the caret). An item is
// selectable when its record carries SELECT_SINGLE (selectable only alone) or SELECT_MULTI
// (selectable together with selected siblings of the same kind); those two bits are its kind.
// The layer of an item is the layer of its record's RootCut (the index clamped to the last layer);
// a layer is usable when it is visible and not locked. Items on an unusable layer cannot be
// chosen by the user. Moving the focus works as the platform's single-selection trees do: the new
// focus item gets the selected bit and the previous one loses it, and the owner is told unless
// notifications are switched off; where a multi-selection must survive such a move, the previous
// item's bit is set again afterwards.
//
// Owner conversation: before a user-driven change the owner is asked (true refuses the input),
// after it the owner is told. The owner also gives the layers; without layers every layer lookup
// fails, so clicks only clear the selection.
//
// Display: structural changes, text changes, repaints and focus moves are reported to the display
// (the widget); while redrawing is switched off they are held back and reported once when it is
// switched on again. User-interface thread only.
#pragma once

#include "cuts/cutcontainer.h"

#include <memory>
#include <string>
#include <vector>

class CLayer;
class CLayerArray;

class CMultiTreeCtrl
{
  public:
    // The record behind an item.
    struct CCtrlData
    {
        // The cut whose layer decides whether the item may be selected (the top-level cut under
        // which the item was inserted).
        CSharedPointerWContainer RootCut;
        // The cut the item stands for: the cut itself, or the cut a detail row describes.
        CSharedPointerWContainer Cut;
        unsigned Flags = 0;
    };

    // Record flags.
    static constexpr unsigned ITEM_CUT = 0x1;    // the item shows the cut's name
    static constexpr unsigned ITEM_TYPE = 0x2;   // the cut's "Type" row
    static constexpr unsigned ITEM_LAYER = 0x4;  // the cut's layer row
    static constexpr unsigned ITEM_COLOR = 0x8;  // a colour row
    static constexpr unsigned SELECT_SINGLE = 0x20;
    static constexpr unsigned SELECT_MULTI = 0x40;
    static constexpr unsigned CAN_DRAG = 0x80;
    static constexpr unsigned CAN_DROP = 0x100;

    class CItem
    {
      public:
        [[nodiscard]] const std::string& GetText() const { return m_text; }
        // Null for a placeholder.
        [[nodiscard]] const CCtrlData* GetData() const { return m_data.get(); }
        [[nodiscard]] CCtrlData* GetData() { return m_data.get(); }
        [[nodiscard]] bool IsSelected() const { return m_selected; }
        [[nodiscard]] bool IsExpanded() const { return m_expanded; }
        [[nodiscard]] CItem* GetParent() const { return m_parent; }
        // The position among its siblings.
        [[nodiscard]] int GetRow() const { return m_row; }
        [[nodiscard]] const std::vector<std::unique_ptr<CItem>>& GetChildren() const
        {
            return m_children;
        }

      private:
        friend class CMultiTreeCtrl;
        std::string m_text;
        std::unique_ptr<CCtrlData> m_data;
        bool m_selected = false;
        bool m_expanded = false;
        CItem* m_parent = nullptr;
        int m_row = 0;
        std::vector<std::unique_ptr<CItem>> m_children;
    };

    // Who fills the tree and hears of its changes.
    class COwner
    {
      public:
        virtual ~COwner() = default;
        // Asked before a press or a navigation key acts, with the item under the mouse (null for
        // keys or a press on no item); true refuses the input.
        [[nodiscard]] virtual bool OnQuerySelChange(const CItem* item) = 0;
        // Told before a Ctrl-click changes the selection.
        virtual void OnSelChanging(const CItem* /*item*/) {}
        // Told after the selection changed: the item acted on and the previous focus item, each
        // possibly null.
        virtual void OnSelChanged(const CItem* newItem, const CItem* oldItem) = 0;
        // Told of every key the tree consumed.
        virtual void OnTreeKeyDown(int /*key*/) {}
        // Asked when a drag gesture starts on a CAN_DRAG item; true would start a drag.
        [[nodiscard]] virtual bool OnBeginDrag(const CItem* /*item*/) { return false; }
        // The document's layers; null when there are none to look up.
        [[nodiscard]] virtual const CLayerArray* GetLayers() const = 0;
    };

    // What shows the tree.
    class CDisplay
    {
      public:
        virtual ~CDisplay() = default;
        // Called before items are inserted or deleted, and after, once the structure is whole
        // again (with redrawing off, once for the whole change).
        virtual void OnStructureChanging() = 0;
        virtual void OnStructureChanged() = 0;
        virtual void OnItemTextChanged(const CItem* item) = 0;
        virtual void OnExpandedChanged(const CItem* item) = 0;
        // The selection, the focus or a layer's look changed: repaint.
        virtual void OnRepaint() = 0;
        // The focus moved to item (null: no focus item).
        virtual void OnFocusMoved(const CItem* item) = 0;
    };

    // Where a press landed on an item's row.
    enum class EHit
    {
        Nowhere,
        Button,     // the expand button
        Indent,     // the indentation left of the item
        StateIcon,  // the state image (the cut list shows none)
        Label,      // the item's icon or text
        Right,      // right of the text
    };

    // The keys the tree treats itself; every other key is Other.
    enum class EKey
    {
        Up,
        Down,
        PageUp,
        PageDown,
        Left,
        Right,
        Home,
        End,
        Other,
    };

    CMultiTreeCtrl() = default;
    CMultiTreeCtrl(const CMultiTreeCtrl&) = delete;
    CMultiTreeCtrl& operator=(const CMultiTreeCtrl&) = delete;
    ~CMultiTreeCtrl();

    void SetOwner(COwner* owner) { m_owner = owner; }
    void SetDisplay(CDisplay* display) { m_display = display; }

    // --- items --------------------------------------------------------------------------------
    // Appends an item after its siblings (parent null: at the top level); data null makes a
    // placeholder.
    CItem* InsertItem(CItem* parent, std::string text, std::unique_ptr<CCtrlData> data,
                      bool selected, bool expanded);
    // Deletes every item; the focus, the anchor and the clicked item are forgotten.
    void DeleteAllItems();
    // Deletes the item with its descendants (null: every item).
    void DeleteItem(CItem* item);
    void SetItemText(CItem* item, std::string text);
    void SetExpanded(CItem* item, bool expanded);
    [[nodiscard]] const std::vector<std::unique_ptr<CItem>>& GetRootItems() const
    {
        return m_roots;
    }
    [[nodiscard]] CItem* GetRootItem() const;
    // The next item in tree order (children first), or null after the last.
    [[nodiscard]] CItem* GetNextItem(const CItem* item) const;
    [[nodiscard]] CItem* GetFocusItem() const { return m_focus; }
    // While off, display reports are held back; switching on reports what was held.
    void SetRedraw(bool redraw);

    // --- selection queries --------------------------------------------------------------------
    [[nodiscard]] CItem* GetFirstSelectedItem() const;
    [[nodiscard]] CItem* GetNextSelectedItem(const CItem* item) const;
    [[nodiscard]] int GetSelectedCount() const;
    // Every selected item in tree order.
    [[nodiscard]] std::vector<CItem*> GetSelectedList() const;
    // The layer of an item's record, or null when the lookup fails.
    [[nodiscard]] const CLayer* GetItemLayer(const CCtrlData* data) const;

    // --- selection operations (no notification of their own) ---------------------------------
    // Sets or clears an item's bit alone: no focus, anchor or rule is involved.
    void SetSelectedBit(CItem* item, bool selected);
    void DeselectItem(CItem* item) { SetSelectedBit(item, false); }
    bool DeselectAll(CItem* keep);
    bool DeselectAllButSiblings(CItem* item);
    bool DeselectLockedItems();
    bool SetItemSelection(CItem* item, bool select);
    bool SelectRange(CItem* first, CItem* last);

    // --- notifications ------------------------------------------------------------------------
    // Tells the owner that the selection changed, naming no item.
    void SendSelChangedNotify();
    void SendKeyDownNotify(int key);

    // --- user input (the widget translates events into these) -------------------------------
    // A left press; answers whether the widget should toggle the item's expansion (a press on
    // the expand button). A press right of an item's text takes the item as a press on its text
    // does: the whole row is the target, not only the words.
    bool OnLButtonDown(CItem* item, EHit hit, bool shift, bool control, int x, int y);
    void OnLButtonUp(bool shift, bool control);
    // The mouse at (x, y) with the left button held: the press becomes a drag once the mouse lies
    // more than distance pixels from it across or down, by the rule of every drag in the
    // program (ui/base/draggate.h).
    void OnMouseMove(int x, int y, int distance);
    void OnRButtonDown(CItem* item, EHit hit);
    // key is passed on to the owner's key notification as it is. Up and Down move the selection
    // (with Shift: extend it over siblings); Left, Right, Home and End move the focus as the
    // platform's trees do.
    void OnKeyDown(EKey which, int key, bool shift);
    void OnSetFocus();
    // The press in progress ended elsewhere: the focus (and with it the mouse) went to another
    // widget or window.
    void OnCaptureLost();

    // What assistive technology asks of the selection: item alone, item added or item taken out
    // (item null with Only: nothing selected). Each request is the press a user makes for it, with
    // every rule and question of a press: Only is a click on the item (on no item, beside them),
    // Add a click when nothing is selected and a Ctrl+click otherwise, Remove a Ctrl+click. A
    // request the item's state already answers changes nothing.
    enum class ERequest
    {
        Only,
        Add,
        Remove,
    };
    void OnSelectionRequest(CItem* item, ERequest request);

  private:
    [[nodiscard]] static unsigned Kind(const CItem* item);
    [[nodiscard]] static bool IsSelectable(const CItem* item) { return Kind(item) != 0; }
    [[nodiscard]] static bool IsUsable(const CLayer* layer);
    [[nodiscard]] bool IsItemUsable(const CItem* item) const;
    [[nodiscard]] bool IsItemLocked(const CItem* item) const;
    [[nodiscard]] static const std::vector<std::unique_ptr<CItem>>&
    Siblings(const CItem* item, const std::vector<std::unique_ptr<CItem>>& roots);
    [[nodiscard]] CItem* NextSibling(const CItem* item) const;
    [[nodiscard]] CItem* PreviousSibling(const CItem* item) const;
    [[nodiscard]] CItem* NextVisible(const CItem* item) const;
    [[nodiscard]] CItem* PreviousVisible(const CItem* item) const;
    [[nodiscard]] CItem* LastVisible() const;
    // The platform tree's focus move: the new item gets the selected bit, the old one loses it,
    // and the owner is told through the notification filter.
    void SelectFocus(CItem* item);
    // Clears bits outside keep (a predicate) and repairs the anchor and the focus.
    template <class Keep>
    bool DeselectWhere(Keep keep);
    void NotifySelChanged(const CItem* newItem, const CItem* oldItem);
    void ClickSelection(CItem* item, bool shift, bool control);
    // Left (collapse, else to the parent), Right (expand), Home and End.
    void OnBaseKey(EKey which);
    void DeleteSubtree(std::vector<std::unique_ptr<CItem>>& siblings, int row);
    void StructureChanging();
    void StructureChanged();
    void Repaint();

    COwner* m_owner = nullptr;
    CDisplay* m_display = nullptr;
    std::vector<std::unique_ptr<CItem>> m_roots;
    CItem* m_focus = nullptr;
    CItem* m_anchor = nullptr;
    CItem* m_clickedItem = nullptr;
    bool m_selectPending = false;
    bool m_lButtonDown = false;
    int m_clickX = 0;
    int m_clickY = 0;
    bool m_notifySelChanged = true;
    // Display reports held back while redrawing is off.
    bool m_redraw = true;
    bool m_structureChanging = false;
    bool m_repaintPending = false;
    bool m_focusMoved = false;
    std::vector<const CItem*> m_changedTexts;
};
