/*
 * Shows the document's cuts as a tree and keeps the selections of both in step. Document notices
 * arrive in OnDocumentUpdate, which picks the least work that will do: leave the rows, repaint,
 * set the selection, refresh in place, append or rebuild. A refresh that lacks a row it needs
 * returns false and ends in Rebuild. Selections made in the tree come back through OnSelChanged to
 * SelectionIntoDocument. While the document is being written into the tree, m_updating is set, so
 * that the tree's own notices are not taken for the user's.
 */
#include "ui/panes/moduleview.h"

#include "cuts/basecut.h"
#include "cuts/layer.h"
#include "document/mirvexdoc.h"
#include "ui/base/uistrings.h"
#include "ui/base/windowquestion.h"
#include "ui/panes/multitreewidget.h"

#include <QEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace {

using CItem = CMultiTreeCtrl::CItem;
using CCtrlData = CMultiTreeCtrl::CCtrlData;

// Switches the tree's redrawing off for a scope, unless a window holds the mouse (the tree must
// then follow each change as it happens).
class CRedrawOff
{
  public:
    explicit CRedrawOff(CMultiTreeCtrl& tree)
        : m_tree(tree),
          m_active(QWidget::mouseGrabber() == nullptr)
    {
        if (m_active) m_tree.SetRedraw(false);
    }
    CRedrawOff(const CRedrawOff&) = delete;
    CRedrawOff& operator=(const CRedrawOff&) = delete;
    ~CRedrawOff()
    {
        if (m_active) m_tree.SetRedraw(true);
    }

  private:
    CMultiTreeCtrl& m_tree;
    // Decided once in the constructor: the destructor switches redrawing on only if this object
    // switched it off, even when the mouse grab has changed in between.
    bool m_active;
};

// Sets a flag for a scope.
class CUpdating
{
  public:
    explicit CUpdating(bool& flag) : m_flag(flag) { m_flag = true; }
    CUpdating(const CUpdating&) = delete;
    CUpdating& operator=(const CUpdating&) = delete;
    // Clears the flag instead of restoring its former value, so two scopes on one flag must not
    // nest. OnDocumentUpdate therefore calls ShowPlaceholder, which has its own scope, before it
    // opens one.
    ~CUpdating() { m_flag = false; }

  private:
    bool& m_flag;
};

// Cuts are told apart by the object behind the pointer, not by the pointer holding it; an empty
// pointer gives null.
const CBaseCut* CutOf(const CSharedPointerWContainer& cut)
{
    return cut.IsNull() ? nullptr : cut->PeekCut();
}

// The top-level cut that holds cut at any depth, or cut itself.
CSharedPointerWContainer TopLevelCutOf(CSharedPointerWContainer cut)
{
    // For a hole in a group that lies in a combination, cut moves from the hole to the group to
    // the combination, which has no parent and is returned. An empty pointer comes back unchanged.
    for (const CBaseCut* each = CutOf(cut); each != nullptr; each = CutOf(cut)) {
        const CSharedPointerWContainer parent = each->GetParent();
        if (CutOf(parent) == nullptr) break;
        cut = parent;
    }
    return cut;
}

}  // namespace

CModuleView::CModuleView(CMirvexDoc& document, QWidget* parent)
    : QWidget(parent),
      m_document(document),
      m_widget(new CMultiTreeWidget(m_tree, this))
{
    setObjectName(QStringLiteral("moduleView"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_widget);
    setFocusProxy(m_widget);
    setContextMenuPolicy(Qt::PreventContextMenu);
    m_tree.SetOwner(this);
    m_document.AddObserver(this);
    // The first fill takes the same path as a full change announced by the document, so a missing
    // or empty part gets its placeholder here too.
    OnDocumentUpdate(EViewHint::Full, nullptr);
}

CModuleView::~CModuleView()
{
    // Unregistering comes first, so that no document update reaches a view whose widget is already
    // gone.
    m_document.RemoveObserver(this);
    // The widget shows the tree, which goes with this object: take it away first.
    delete m_widget;
    m_tree.SetOwner(nullptr);
}

bool CModuleView::HasPartAndCuts() const
{
    return m_document.GetPart() != nullptr && m_document.GetCutCount() > 0;
}

const CLayerArray* CModuleView::GetLayers() const
{
    return &m_document.GetLayers();
}

// --- document to tree -------------------------------------------------------------------------

void CModuleView::FollowSelectMode()
{
    // The two conditions change independently: select mode is followed on document updates, the
    // question on the window's blocked and unblocked events. Both paths call this method.
    m_widget->SetTakesSelections(m_document.IsSelectMode() && !IsHeldByQuestion(*this));
}

bool CModuleView::event(QEvent* event)
{
    // Qt tells every widget of a window that a modal window blocks it, or no longer does.
    if (event->type() == QEvent::WindowBlocked || event->type() == QEvent::WindowUnblocked)
        FollowSelectMode();
    return QWidget::event(event);
}

void CModuleView::OnDocumentUpdate(EViewHint hint, const CCutArray* cuts)
{
    // Done ahead of the early returns, so that hints which leave the rows alone still bring the
    // select mode up to date.
    FollowSelectMode();
    if (m_document.GetPart() == nullptr) {
        ShowPlaceholder(UI_STRING::kEmpty);
        return;
    }
    if (hint == EViewHint::Layers) {
        m_widget->viewport()->update();
        return;
    }
    if (hint == EViewHint::EditedCuts || hint == EViewHint::ToolPathSettings) return;
    if (m_document.GetCutCount() == 0) {
        ShowPlaceholder(UI_STRING::kNoCuts);
        return;
    }

    const CUpdating updating(m_updating);
    switch (hint) {
    case EViewHint::Selection:
        SelectionIntoTree();
        break;
    case EViewHint::CutsChanged:
    case EViewHint::Attributes:
        // Without a list of the changed cuts there is nothing to refresh singly, so the whole tree
        // is built again.
        if (cuts == nullptr || !RefreshCuts(*cuts)) Rebuild();
        break;
    case EViewHint::EditorGeometry:
        if (!RefreshEditedCuts()) Rebuild();
        break;
    case EViewHint::CutsAdded:
        if (cuts != nullptr && !cuts->empty())
            AppendCuts(*cuts);
        else
            Rebuild();
        break;
    default:
        Rebuild();
        break;
    }
}

void CModuleView::ShowPlaceholder(unsigned text)
{
    const CUpdating updating(m_updating);
    const CRedrawOff redrawOff(m_tree);
    m_tree.DeleteAllItems();
    // The placeholder is the row without a record. Other methods recognise it by GetData() being
    // null, so each row for a cut must have one.
    m_tree.InsertItem(nullptr, UiString(text).toStdString(), nullptr, false, false);
}

CModuleView::CCutSet CModuleView::SelectedCuts() const
{
    CCutSet selected;
    for (const CSharedPointerWContainer& cut : m_document.GetSelectedCuts())
        selected.insert(CutOf(cut));
    return selected;
}

std::string CModuleView::TypeText(const CBaseCut& cut) const
{
    return UiString(UI_STRING::kType).toStdString() + ": " + cut.GetDefaultName();
}

std::string CModuleView::LayerText(const CBaseCut& cut) const
{
    const CLayerArray& layers = m_document.GetLayers();
    if (layers.empty()) return {};
    // A layer index out of range falls to the nearest layer: with three layers, index 7 shows the
    // name of layer 2 and index -1 that of layer 0.
    const int last = static_cast<int>(layers.size()) - 1;
    return layers[static_cast<std::size_t>(std::clamp(cut.GetLayer(), 0, last))].Name;
}

void CModuleView::Rebuild()
{
    // The items are about to be deleted, so the expanded state is remembered by cut and given back
    // in InsertCut. A row without a record is the placeholder, which has no state worth keeping.
    CCutSet expanded;
    for (const CItem* item = m_tree.GetRootItem(); item != nullptr;
         item = m_tree.GetNextItem(item)) {
        if (item->GetData() == nullptr) {
            expanded.clear();
            break;
        }
        if (item->IsExpanded()) expanded.insert(CutOf(item->GetData()->Cut));
    }
    // Taken from the document and not from the old rows, so the new tree shows the document's
    // selection even if the rows had fallen behind.
    const CCutSet selected = SelectedCuts();

    const CRedrawOff redrawOff(m_tree);
    m_tree.DeleteAllItems();
    for (const CSharedPointerWContainer& cut : m_document.GetCutList())
        InsertCut(cut, nullptr, cut->GetCut()->GetCutDetailsFromParent(), expanded, selected);
    if (CItem* first = m_tree.GetFirstSelectedItem(); first != nullptr)
        m_tree.SetItemSelection(first, true);
}

CItem* CModuleView::InsertCut(const CSharedPointerWContainer& rootCut, CItem* parent,
                              const CCutDetails& node, const CCutSet& expanded,
                              const CCutSet& selected)
{
    // Returns before the children are visited, so a node without SHOW_ENTRY hides its whole
    // branch.
    if ((node.Capabilities & CCutDetails::SHOW_ENTRY) == 0) return nullptr;
    unsigned flags = CMultiTreeCtrl::ITEM_CUT;
    // Only nodes of KIND_CUT can be selected together and dragged; other nodes are selected
    // singly. Being a drop target is separate and depends on having members.
    flags |= (node.Kind & CCutDetails::KIND_CUT) != 0
                 ? CMultiTreeCtrl::SELECT_MULTI | CMultiTreeCtrl::CAN_DRAG
                 : CMultiTreeCtrl::SELECT_SINGLE;
    if ((node.Kind & CCutDetails::KIND_HAS_MEMBERS) != 0) flags |= CMultiTreeCtrl::CAN_DROP;
    const CBaseCut& cut = *node.Cut->GetCut();
    const auto record = [&](unsigned recordFlags) {
        return std::make_unique<CCtrlData>(CCtrlData{rootCut, node.Cut, recordFlags});
    };

    CItem* item = m_tree.InsertItem(parent, cut.GetName(true), record(flags),
                                    selected.contains(&cut), expanded.contains(&cut));
    // The order of type, layer and then members is a contract with RefreshItem, which walks the
    // child rows by position; change both together.
    if ((node.Capabilities & CCutDetails::SHOW_TYPE) != 0)
        m_tree.InsertItem(item, TypeText(cut), record(CMultiTreeCtrl::ITEM_TYPE), false, false);
    if ((node.Capabilities & CCutDetails::SHOW_LAYER) != 0)
        m_tree.InsertItem(item, LayerText(cut), record(CMultiTreeCtrl::ITEM_LAYER), false, false);
    for (const CCutDetails& child : node.Children)
        InsertCut(rootCut, item, child, expanded, selected);
    return item;
}

// Updates a row and the rows below it in place, keeping the items and with them their expanded
// state. It returns false when a needed row is missing or of the wrong kind. Some texts may have
// changed by then, so the caller must let false lead to a rebuild, as OnDocumentUpdate does.
bool CModuleView::RefreshItem(const CSharedPointerWContainer& rootCut, CItem* item,
                              const CCutDetails& node)
{
    if ((node.Capabilities & CCutDetails::SHOW_ENTRY) == 0 || item->GetData() == nullptr)
        return false;
    const auto takeCuts = [&](CItem* row) {
        CCtrlData* record = row->GetData();
        // The document may now hold another object for the same row; the record must follow it, or
        // later selections would refer to the old cut.
        if (CutOf(record->Cut) != CutOf(node.Cut)) record->Cut = node.Cut;
        if (CutOf(record->RootCut) != CutOf(rootCut)) record->RootCut = rootCut;
    };
    takeCuts(item);
    if ((item->GetData()->Flags & CMultiTreeCtrl::ITEM_CUT) == 0) return false;
    const CBaseCut& cut = *node.Cut->GetCut();
    m_tree.SetItemText(item, cut.GetName(true));

    const auto& children = item->GetChildren();
    const bool wantsRows =
        (node.Capabilities & (CCutDetails::SHOW_LAYER | CCutDetails::SHOW_TYPE)) != 0 ||
        !node.Children.empty();
    if (wantsRows != !children.empty()) return false;
    // Position of the next child row to match. With type and layer shown and two members, row 0 is
    // the type, row 1 the layer, and rows 2 and 3 are the members.
    std::size_t next = 0;
    const auto refreshRow = [&](unsigned rowFlag, const std::string& text) {
        if (next >= children.size()) return false;
        CItem* row = children[next++].get();
        if (row->GetData() == nullptr || (row->GetData()->Flags & rowFlag) == 0) return false;
        takeCuts(row);
        m_tree.SetItemText(row, text);
        return true;
    };
    if ((node.Capabilities & CCutDetails::SHOW_TYPE) != 0 &&
        !refreshRow(CMultiTreeCtrl::ITEM_TYPE, TypeText(cut)))
        return false;
    if ((node.Capabilities & CCutDetails::SHOW_LAYER) != 0 &&
        !refreshRow(CMultiTreeCtrl::ITEM_LAYER, LayerText(cut)))
        return false;
    for (const CCutDetails& child : node.Children) {
        if (next >= children.size() || !RefreshItem(rootCut, children[next++].get(), child))
            return false;
    }
    return true;
}

bool CModuleView::RefreshCuts(const CCutArray& cuts)
{
    const CRedrawOff redrawOff(m_tree);
    // A member's change reaches every parent around it (a combination's holes, whether it is
    // combined, and so its name): the row of its top-level cut is refreshed whole, once however
    // many of its members changed.
    CCutSet roots;
    // Three changed holes of one combination give a single entry in roots, and so a single
    // refresh.
    for (const CSharedPointerWContainer& cut : cuts)
        roots.insert(CutOf(TopLevelCutOf(cut)));
    std::size_t refreshed = 0;
    for (const auto& item : m_tree.GetRootItems()) {
        const CCtrlData* record = item->GetData();
        if (record == nullptr || roots.count(CutOf(record->Cut)) == 0) continue;
        // A copy, because RefreshItem takes the root by reference while it may assign a new cut to
        // this very record.
        const CSharedPointerWContainer root = record->Cut;
        if (!RefreshItem(root, item.get(), root->GetCut()->GetCutDetailsFromParent())) return false;
        ++refreshed;
    }
    // A changed cut whose row the tree does not hold yet.
    return refreshed == roots.size();
}

bool CModuleView::RefreshEditedCuts()
{
    const CRedrawOff redrawOff(m_tree);
    for (const auto& root : m_tree.GetRootItems()) {
        const CCtrlData* record = root->GetData();
        // The placeholder stands in the tree although the part now has cuts; false makes the
        // caller rebuild and so removes it.
        if (record == nullptr) return false;
        const CSharedPointerWContainer cut = record->Cut;
        if (!m_document.IsCutBeingEdited(cut)) continue;
        if (!RefreshItem(cut, root.get(), cut->GetCut()->GetCutDetailsFromParent())) return false;
    }
    return true;
}

void CModuleView::AppendCuts(const CCutArray& cuts)
{
    const CRedrawOff redrawOff(m_tree);
    const CItem* root = m_tree.GetRootItem();
    // The placeholder must go before the first real cut is added, or it would stay above it.
    if (root != nullptr && root->GetData() == nullptr) m_tree.DeleteAllItems();
    const CCutSet selected = SelectedCuts();
    for (const CSharedPointerWContainer& cut : cuts)
        InsertCut(cut, nullptr, cut->GetCut()->GetCutDetailsFromParent(), {}, selected);
}

void CModuleView::SelectionIntoTree()
{
    const CCutSet selected = SelectedCuts();
    const CRedrawOff redrawOff(m_tree);
    m_tree.DeselectAll(nullptr);
    bool first = true;
    for (CItem* item = m_tree.GetRootItem(); item != nullptr; item = m_tree.GetNextItem(item)) {
        const CCtrlData* record = item->GetData();
        // Type and layer rows carry the same cut as the row above them but neither select flag;
        // without this mask they would be selected along with it.
        const unsigned kind =
            record != nullptr
                ? record->Flags & (CMultiTreeCtrl::SELECT_SINGLE | CMultiTreeCtrl::SELECT_MULTI)
                : 0;
        if (kind == 0 || !selected.contains(CutOf(record->Cut))) continue;
        if (first)
            m_tree.SetItemSelection(item, true);
        else
            m_tree.SetSelectedBit(item, true);
        first = false;
    }
}

// --- tree to document -------------------------------------------------------------------------

bool CModuleView::OnQuerySelChange(const CMultiTreeCtrl::CItem* /*item*/)
{
    // The answer is false only in select mode, with cuts in the part, no question over the window
    // and no update of the tree under way.
    if (m_updating || !HasPartAndCuts() || IsHeldByQuestion(*this)) return true;
    return !m_document.IsSelectMode();
}

void CModuleView::OnSelChanged(const CMultiTreeCtrl::CItem* /*newItem*/,
                               const CMultiTreeCtrl::CItem* /*oldItem*/)
{
    // Without this, each step of writing the document's selection into the tree could send a
    // half-finished selection back to the document.
    if (m_updating) return;
    // The only row is then the placeholder, which stands for no cut, so its selection is taken
    // back.
    if (!HasPartAndCuts()) {
        m_tree.DeselectAll(nullptr);
        return;
    }
    if (!m_document.IsSelectMode()) return;
    SelectionIntoDocument();
}

void CModuleView::SelectionIntoDocument()
{
    const std::vector<CItem*> items = m_tree.GetSelectedList();
    const CCutSet selected = SelectedCuts();
    // Equal sizes and every row's cut already selected mean that nothing changed, and the other
    // views are spared an update. Two selected rows of one cut differ in size from its single
    // entry, so they go on.
    const bool same =
        selected.size() == items.size() &&
        std::all_of(items.begin(), items.end(), [&](const CItem* item) {
            return item->GetData() != nullptr && selected.contains(CutOf(item->GetData()->Cut));
        });
    if (same) return;

    m_document.ClearSelection(false, this);
    for (const CItem* item : items) {
        const CCtrlData* record = item->GetData();
        if (record == nullptr) continue;
        // A cut on a locked layer stays out of the document's selection although its row is
        // selected; a record for which no layer is found counts as unlocked.
        const CLayer* layer = m_tree.GetItemLayer(record);
        // A cut shown by several selected rows is selected once: the document keeps one entry.
        if (layer == nullptr || !layer->Locked)
            m_document.SelectCut(record->Cut, false, false, this);
    }
    // Sent after the last cut is in, so that the views see the complete selection, with this view
    // named as the sender.
    m_document.UpdateAllViews(this, EViewHint::Selection, nullptr);
}
