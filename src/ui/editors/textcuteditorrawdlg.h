// CTextCutEditorRawDlg: "Text Options", the numeric-entry dialog of a text cut. It shows every
// setting of the text that can be typed — the position of the chosen anchor of the text's box
// (base class), the font face, bold, italic, the point size, the text, the orientation
// ("Horizontal", "Vertical", "Path") and the angle in degrees — and applies them all at once as
// one undo step ("Options <name>", UNDO::CTextCutDialogOptionsCommand), also when nothing
// changed.
//
// Contract (beyond the numeric-entry protocol of abstractorigindlg.h):
// - The box the anchor refers to is the axis-aligned hull of the text's bounding rectangle as it
//   is when the fields are loaded or read; it ignores the text's rotation.
// - The values shown are the design view's text dialog values (textdialogvalues.h), one set for
//   the whole run: a laid-out text puts its own into them whenever the dialog opens or refreshes
//   on it; a text not laid out yet shows the last ones, with "Type Text Here" for an empty text
//   and "Horizontal" for a remembered "Path".
// - A field that is no number (X, Y, Angle) is refused with "Enter a number." and nothing is
//   stored or recorded. The size is a whole number of points, kept within the text cut's limits.
// - Numbers are shown and read in the user's locale; X and Y with three decimals, the angle
//   normalised with two.
// The text cut must be in the document while the dialog applies; once it has left (its creation
// undone) Apply records nothing.
#pragma once

#include "cuts/cutcontainer.h"
#include "ui/editors/abstractorigindlg.h"

class CNumberEdit;
class CTextCut;
struct CTextDialogValues;
class QCheckBox;
class QComboBox;
class QFontComboBox;
class QLineEdit;
class QSpinBox;

class CTextCutEditorRawDlg final : public CAbstractOriginDlg
{
    Q_OBJECT

  public:
    // The dialog of cut (a text cut of the document) for its editor; hidden until shown.
    CTextCutEditorRawDlg(CEditors& editor, CSharedPointerWContainer cut);

    void RefreshFromCut() override;

  protected:
    void LoadFields() override;
    bool SaveFields() override;
    std::unique_ptr<UNDO::CCommand> MakeApplyCommand() override;

  private:
    [[nodiscard]] const CTextCut& GetTextCut() const;
    [[nodiscard]] CTextDialogValues& Values() const;
    // The half sizes of the hull of the text's bounding rectangle.
    [[nodiscard]] CHalfSize GetHalfSize() const;
    // The text's settings into the dialog values.
    void TakeValuesFromCut();

    CSharedPointerWContainer m_cut;
    QFontComboBox* m_font = nullptr;
    QCheckBox* m_bold = nullptr;
    QCheckBox* m_italic = nullptr;
    QSpinBox* m_size = nullptr;
    QLineEdit* m_text = nullptr;
    QComboBox* m_orientation = nullptr;
    CNumberEdit* m_angle = nullptr;
};
