// CLayerOptionsDlg: "Layer Settings", in which the user manages the document's layers: makes and
// deletes layers, shows and hides them, locks and unlocks them, renames them and sets their
// colours, and picks the current layer. The list shows the layers from the highest down, each with
// its visibility and lock icons, its colour and its name, as the ribbon's layer box draws them.
//
// Every change reaches the document at once. New, Delete, Visible and Locked are undo steps;
// a name or a colour is set on the layer directly (marking the document changed, so that it is not
// lost unasked). Layer 0 holds the part design: it is never renamed, unlocked or deleted here.
// New is offered while the document has fewer than 63 layers; Delete needs more than two (greyed
// on the last cut layer, its tooltip and accessible description say that it cannot go). A layer
// that holds cuts is deleted only after CLayerDeleteDlg, which chooses between deleting the cuts
// and moving them to another layer; Cancel there keeps the layer. After a deletion no layer is
// picked. The dialog has no Cancel: closing it, by OK or Escape, keeps the changes and makes the
// picked layer the current one. User-interface thread only.
#pragma once

#include <QDialog>

#include <cstdint>
#include <memory>

class CMirvexDoc;
class CRibbonLayerComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;

class CLayerOptionsDlg final : public QDialog
{
    Q_OBJECT

  public:
    // document must outlive the dialog.
    CLayerOptionsDlg(CMirvexDoc& document, QWidget* parent = nullptr);
    ~CLayerOptionsDlg() override;

    // The layer of the picked entry, -1 without one.
    [[nodiscard]] int GetSelectedLayer() const;

    void done(int result) override;

  private:
    // Lists the layers from the highest down; picks the entry of layer (-1: none).
    void FillList(int layer);
    // Sets every entry's word again from the layers.
    void RefreshWords();
    void UpdateControls();
    void OnNew();
    void OnVisible();
    void OnLocked();
    void OnDelete();
    void OnColor();
    void OnRename(const QString& name);

    CMirvexDoc& m_document;
    // Draws the entries' icons and swatches as the ribbon's layer box does. It is never shown and
    // belongs to no window, so that assistive technology finds no second layer box here.
    std::unique_ptr<CRibbonLayerComboBox> m_rowPainter;
    QListWidget* m_list = nullptr;
    QPushButton* m_new = nullptr;
    QPushButton* m_delete = nullptr;
    QPushButton* m_visible = nullptr;
    QPushButton* m_locked = nullptr;
    QPushButton* m_color = nullptr;
    QLineEdit* m_name = nullptr;
};

// CLayerDeleteDlg: "Layer Delete", asked before a layer that holds cuts is deleted. It lists the
// layers that may take the cuts (every other layer but the part design's), the first one picked.
// "Shift cuts to replacement layer" (the default button) sets replacement to the picked layer,
// "Delete cuts" sets it to -1; both end accepted. Cancel ends rejected and leaves replacement.
class CLayerDeleteDlg final : public QDialog
{
    Q_OBJECT

  public:
    // layer is neither 0 nor outside the document's layers; replacement must outlive the dialog.
    CLayerDeleteDlg(const CMirvexDoc& document, int layer, int& replacement,
                    QWidget* parent = nullptr);

  private:
    int& m_replacement;
    QListWidget* m_layers = nullptr;
};
