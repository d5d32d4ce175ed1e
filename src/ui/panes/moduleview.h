// CModuleView: the view inside the "Cut List" pane. It shows the document's cuts as a tree and
// keeps the tree and the document's selection in step, both ways.
//
// Content: one root item per top-level cut, in document order, showing the cut's name (undefined
// cuts marked " (Empty)"), then a "Type: <kind>" row and a row with its layer's name; below them
// the members of groups (by name; selectable with their siblings, draggable) and of combinations
// (first list, then second; selectable only alone). Without a part the tree holds only "Empty",
// with a part but no cuts only "No Cuts".
//
// Hints: the view is a document observer. A selection change (hint 1) is mirrored into the tree;
// changed cuts (hints 2 and 3) and the cuts being edited (hint 5) are refreshed in place with
// every parent around them (a member's change may make its combination combined or not), new cuts
// (hint 6) appended, and only where the tree no longer matches the document is it rebuilt; a layer
// change (hint 10) only repaints; hints 4 and 11 change nothing; every other hint rebuilds, the
// part's too (12): its tools are the tools of the cuts without their own, and a combination they
// turn past its hole limit is named "not combined".
// A rebuild keeps the expanded items (by cut identity) and the scroll position. Hints come once a
// command's change is complete, so the tree is read and filled from a whole document.
//
// Tree to document: in select mode, a selection the user makes in the tree becomes the document's
// selection (items on locked layers left out), and the other views follow (hint 1 from this
// view). While an editor is open (no select mode), without a part or without cuts, and while a
// question stands over the window, the tree refuses presses, navigation keys and the selections
// assistive technology asks for; while an editor is open or a question stands over the window it
// answers assistive technology so too (a row's selection through the tree's table interface
// answers false). Dragging is not offered.
//
// User-interface thread only.
#pragma once

#include "document/documentobserver.h"
#include "ui/panes/multitreectrl.h"

#include <QWidget>

#include <unordered_set>

class CBaseCut;
class CCutDetails;
class CMirvexDoc;
class CMultiTreeWidget;

class CModuleView final : public QWidget, public CDocumentObserver, public CMultiTreeCtrl::COwner
{
    Q_OBJECT

  public:
    // Registers with the document (which must outlive the view) and fills the tree.
    explicit CModuleView(CMirvexDoc& document, QWidget* parent = nullptr);
    CModuleView(const CModuleView&) = delete;
    CModuleView& operator=(const CModuleView&) = delete;
    ~CModuleView() override;

    [[nodiscard]] CMultiTreeCtrl& GetTree() { return m_tree; }
    [[nodiscard]] CMultiTreeWidget* GetTreeWidget() const { return m_widget; }
    // Has the tree tell assistive technology whether it takes selections: in select mode, with
    // no question over the window. The document names no change of its mode, so this follows
    // every hint and the main window calls it whenever it brings itself up to date (after every
    // command, an editor's end); a question opening or closing over the window calls it too.
    void FollowSelectMode();

    // --- CDocumentObserver ---------------------------------------------------------------------
    void OnDocumentUpdate(EViewHint hint, const CCutArray* cuts) override;

    // --- CMultiTreeCtrl::COwner ----------------------------------------------------------------
    [[nodiscard]] bool OnQuerySelChange(const CMultiTreeCtrl::CItem* item) override;
    void OnSelChanged(const CMultiTreeCtrl::CItem* newItem,
                      const CMultiTreeCtrl::CItem* oldItem) override;
    [[nodiscard]] const CLayerArray* GetLayers() const override;

  protected:
    bool event(QEvent* event) override;

  private:
    using CCutSet = std::unordered_set<const CBaseCut*>;

    [[nodiscard]] bool HasPartAndCuts() const;
    void ShowPlaceholder(unsigned text);
    void Rebuild();
    CMultiTreeCtrl::CItem* InsertCut(const CSharedPointerWContainer& rootCut,
                                     CMultiTreeCtrl::CItem* parent, const CCutDetails& node,
                                     const CCutSet& expanded, const CCutSet& selected);
    // False when the item no longer matches the node (the tree must be rebuilt).
    bool RefreshItem(const CSharedPointerWContainer& rootCut, CMultiTreeCtrl::CItem* item,
                     const CCutDetails& node);
    // Refreshes the items of the top-level cuts holding cuts, whole and once each (hints 2 and
    // 3); false when one could not be refreshed or has no item.
    bool RefreshCuts(const CCutArray& cuts);
    bool RefreshEditedCuts();
    void AppendCuts(const CCutArray& cuts);
    void SelectionIntoTree();
    void SelectionIntoDocument();
    [[nodiscard]] CCutSet SelectedCuts() const;
    [[nodiscard]] std::string TypeText(const CBaseCut& cut) const;
    [[nodiscard]] std::string LayerText(const CBaseCut& cut) const;

    CMirvexDoc& m_document;
    CMultiTreeCtrl m_tree;
    CMultiTreeWidget* m_widget;
    // True while the view changes the tree from the document: the tree's notifications are then
    // its own doing and are not passed back.
    bool m_updating = false;
};
