// CAbstractOriginDlg: the base of the shape editors' numeric-entry dialogs ("Circle Options",
// "Rectangle Options", ...). Such a dialog shows a shape's position through one of the nine
// anchor points of its box ("XY Origin"): the X and Y fields hold that anchor in part-origin
// coordinates, three decimals. This class owns the anchor choice, the X and Y fields, the buttons
// and the dialog protocol; a kind's dialog owns its size fields and the arithmetic of its box.
//
// Contract:
// - The anchor choice is one for the whole program run: it lives in the design view, so choosing
//   the top-left anchor in one dialog makes every numeric-entry dialog of every kind show its
//   top-left anchor from then on. It is not remembered between runs.
// - The dialog is modeless and belongs to its editor (closed with it). It starts hidden, placed
//   at the design view's client point (20, 20); the editor shows and hides it.
// - Choosing an anchor reloads the fields from the dialog's values (the last applied or refreshed
//   shape): numbers typed but not applied are dropped.
// - Apply is a command of the editor (CEditors::RunDialogCommand): it passes the window's gate
//   (nothing beneath a question; a ribbon box's typed text is applied first) and is refused while
//   another command of the editor runs. It reads every field; a field that is no number is
//   refused with "Enter a number.", gets the focus, and nothing is recorded. Otherwise the kind's
//   command runs silently through the document's command manager (one undo step) and the views
//   hear hint 5. OK is Apply, then hide when Apply succeeded; Cancel hides and applies nothing.
// - The values a dialog keeps (its centre in model coordinates and its sizes) stay the last ones
//   applied or read from the cut, so the X and Y fields always show the anchor of those.
#pragma once

#include "geometry/point2d.h"
#include "ui/editors/originanchor.h"

#include <QDialog>

#include <memory>
#include <optional>

class CEditorHost;
class CEditors;
class CMirvexDoc;
class CNumberEdit;
class COriginAnchorButtons;
class QGroupBox;
class QVBoxLayout;

namespace UNDO {
class CCommand;
}

class CAbstractOriginDlg : public QDialog
{
    Q_OBJECT

  public:
    // Where the dialog is placed, in client pixels of the design view.
    static constexpr QPoint kPlacement{20, 20};
    // Decimals the X and Y fields show.
    static constexpr int kOriginDecimals = 3;

    CAbstractOriginDlg(const CAbstractOriginDlg&) = delete;
    CAbstractOriginDlg& operator=(const CAbstractOriginDlg&) = delete;
    ~CAbstractOriginDlg() override;

    // Reads the fields and records the kind's command; false when a field was refused or the
    // command was not taken (see the contract).
    bool Apply();
    // When the cut is defined: its values into the dialog's and the fields reloaded; an
    // undefined cut leaves the dialog as it is.
    virtual void RefreshFromCut() = 0;

    void accept() override;
    void reject() override;

    [[nodiscard]] EOriginAnchor GetAnchor() const;
    [[nodiscard]] CNumberEdit& GetXField() const { return *m_x; }
    [[nodiscard]] CNumberEdit& GetYField() const { return *m_y; }
    [[nodiscard]] COriginAnchorButtons& GetAnchorButtons() const { return *m_anchorButtons; }

  protected:
    // editor: the shape editor that owns the dialog (its design view holds the anchor choice);
    // title: the dialog's caption; helpPage: the string number of its quick-help page, which F1
    // and the Help button open.
    CAbstractOriginDlg(CEditors& editor, const QString& title, unsigned helpPage);

    // --- what a kind's dialog gives ------------------------------------------------------------
    // The dialog's values into the fields.
    virtual void LoadFields() = 0;
    // The fields into the dialog's values; false when a field was refused (ReadNumber).
    virtual bool SaveFields() = 0;
    // The command that gives the cut the dialog's values.
    virtual std::unique_ptr<UNDO::CCommand> MakeApplyCommand() = 0;
    // After the user chose another anchor: the fields reloaded.
    virtual void OnOriginChanged() { LoadFields(); }

    // --- building the dialog -------------------------------------------------------------------
    // The layout the kind's groups go into, above the buttons; the "XY Origin" group is in it.
    [[nodiscard]] QVBoxLayout& GetBodyLayout() const { return *m_body; }
    // Adds the buttons, names the controls and places the dialog; the end of a kind's
    // constructor calls it, after its fields, and then loads them.
    void FinishLayout();

    // --- the anchor arithmetic -----------------------------------------------------------------
    // Writes the anchor of the box around modelCentre into X and Y, in part-origin coordinates.
    void LoadOrigin(const CDPoint2D& modelCentre, CHalfSize half);
    // Reads X and Y as the anchor of a box of that half size; the box's centre in model
    // coordinates, or nothing when a field was refused.
    [[nodiscard]] std::optional<CDPoint2D> SaveOrigin(CHalfSize half);
    // Shows value in field as the decimals given show it (more when a typed value has more), so
    // that what the user reads is what is kept.
    static void ShowValue(CNumberEdit& field, double value, int decimals);
    // The number in field under its rule; a field that holds none is refused with a message
    // naming it (ReadNumberField) and nothing is answered.
    [[nodiscard]] std::optional<double> ReadNumber(CNumberEdit& field);

    [[nodiscard]] CEditors& GetEditor() const { return m_editor; }
    [[nodiscard]] CMirvexDoc& GetDocument() const;

  private:
    [[nodiscard]] CEditorHost& GetHost() const;
    void OnAnchorChosen(EOriginAnchor anchor);

    CEditors& m_editor;
    QVBoxLayout* m_body = nullptr;
    QGroupBox* m_originGroup = nullptr;
    COriginAnchorButtons* m_anchorButtons = nullptr;
    CNumberEdit* m_x = nullptr;
    CNumberEdit* m_y = nullptr;
};
