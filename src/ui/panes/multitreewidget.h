// CMultiTreeWidget: the window of a CMultiTreeCtrl. It shows the control's items (with expand
// buttons and lines), draws the selection from the control's own selected bits and the cut list's
// rows (grey text on hidden or locked layers; the layer row with its eye, padlock and colour
// swatch), and turns presses and keys into the control's calls. The control decides everything:
// Qt's selection model of the view only shows the control's selected items and its focus item
// (the current index) to assistive technology, which reads the selected rows, their selected
// state and the focused row from it. A selection assistive technology asks of the model (a row
// selected or taken out through the tree's table interface, a row's "Toggle" action) is not
// stored: it becomes the control's request (CMultiTreeCtrl::OnSelectionRequest), as the press a
// user makes for it, and the model shows what the control then holds.
//
// Hit parts: a press left of an item's text lies on its expand button (the last indentation step,
// when the item has children) or on the indentation; a press on the text is on the label, one
// right of it is right of the label. Placeholder rows draw as plain text.
//
// The control and its owner must outlive the widget. User-interface thread only.
#pragma once

#include "ui/panes/multitreectrl.h"

#include <QItemSelectionModel>
#include <QTreeView>

class CMultiTreeModel;
class CMultiTreeSelection;

class CMultiTreeWidget final : public QTreeView, public CMultiTreeCtrl::CDisplay
{
    Q_OBJECT

  public:
    // Registers itself as the control's display.
    explicit CMultiTreeWidget(CMultiTreeCtrl& control, QWidget* parent = nullptr);
    CMultiTreeWidget(const CMultiTreeWidget&) = delete;
    CMultiTreeWidget& operator=(const CMultiTreeWidget&) = delete;
    ~CMultiTreeWidget() override;

    // The model index of an item, and the item of an index (null for an invalid one).
    [[nodiscard]] QModelIndex IndexOf(const CMultiTreeCtrl::CItem* item) const;
    [[nodiscard]] static CMultiTreeCtrl::CItem* ItemOf(const QModelIndex& index);
    // The item under a viewport point and where on its row the point lies.
    [[nodiscard]] CMultiTreeCtrl::EHit HitTest(QPoint point, CMultiTreeCtrl::CItem** item) const;
    // The rectangle of an item's text in viewport coordinates (empty for an item not shown).
    [[nodiscard]] QRect LabelRect(const CMultiTreeCtrl::CItem* item) const;
    // How many times the items were laid out anew (full rebuilds).
    [[nodiscard]] int GetResetCount() const { return m_resetCount; }
    // Whether the control's owner takes selections at all now (it says so whenever that may have
    // changed). While it takes none, a row selected through the tree's table interface answers
    // false to assistive technology, as nothing is selected.
    void SetTakesSelections(bool takes);

    // --- CMultiTreeCtrl::CDisplay --------------------------------------------------------------
    void OnStructureChanging() override;
    void OnStructureChanged() override;
    void OnItemTextChanged(const CMultiTreeCtrl::CItem* item) override;
    void OnExpandedChanged(const CMultiTreeCtrl::CItem* item) override;
    void OnRepaint() override;
    void OnFocusMoved(const CMultiTreeCtrl::CItem* item) override;

  protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

  private:
    // Opens the items whose expanded bit is set after the model was laid out anew.
    void ApplyExpansion();
    // Qt's selection model takes the control's selected items and focus item.
    void ShowSelection();
    // A selection asked of Qt's selection model from outside, as the control's requests.
    void OnSelectionAsked(const QItemSelection& selection,
                          QItemSelectionModel::SelectionFlags command);

    CMultiTreeCtrl& m_control;
    CMultiTreeModel* m_model;
    CMultiTreeSelection* m_selection;
    // Between the control's structure changing and changed, when the model's rows are not whole.
    bool m_structureChanging = false;
    bool m_syncingExpansion = false;
    int m_resetCount = 0;
    int m_savedVertical = 0;
    int m_savedHorizontal = 0;
};
