// CToolPathCreationDlg: "ToolPath Creation", the modal dialog that edits the choices of one
// tool-path job before it starts: program format, axes rotation, program unit, one file or one
// per tool, the program file (typed or browsed for), the machine's abilities and which cuts to
// machine. It works on a copy of the options; after OK the caller reads it (GetOptions).
//
// OK refuses, with a message box naming what is missing, whatever CToolPathOptions::Validate
// refuses, and the dialog stays open; the message box and the file dialog of "..." run after the
// press that asked for them has returned. The adjustment surface group is shown but cannot be
// switched on (its labels greyed with their fields): no surface kind produces dependable programs
// yet, so Validate always runs without the patch and clears both surface choices. A format whose
// programs change no tool shows a note saying so while it is chosen. The formats, their file
// filters and default suffixes and the note come from the dialects' descriptions
// (machine/programdialect.h).
#pragma once

#include "toolpath/toolpathoptions.h"

#include <QDialog>

class CNumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

class CToolPathCreationDlg final : public QDialog
{
    Q_OBJECT

  public:
    // cutIsSelected offers "Selected cuts"; without a selection every cut is machined.
    CToolPathCreationDlg(const CToolPathOptions& options, bool cutIsSelected,
                         QWidget* parent = nullptr);

    [[nodiscard]] const CToolPathOptions& GetOptions() const { return m_options; }

    void accept() override;

  private:
    void ReadControls();
    void FillControls();
    // Asks for the program file; the extension follows the chosen format.
    void OnBrowseOutput();
    // What only one format needs shows with that format.
    void OnFormatChanged();
    [[nodiscard]] EProgramDialect ChosenDialect() const;

    CToolPathOptions m_options;
    QComboBox* m_format = nullptr;
    QComboBox* m_rotation = nullptr;
    QComboBox* m_units = nullptr;
    QCheckBox* m_separateFiles = nullptr;
    QLineEdit* m_fileName = nullptr;
    QCheckBox* m_spindleControl = nullptr;
    QCheckBox* m_toolChanger = nullptr;
    QCheckBox* m_flood = nullptr;
    QCheckBox* m_mist = nullptr;
    // The chosen dialect's note that its programs change no tool, shown only for such a dialect.
    QLabel* m_dialectNote = nullptr;
    QRadioButton* m_allCuts = nullptr;
    QRadioButton* m_selectedCuts = nullptr;
    QRadioButton* m_hemisphere = nullptr;
    CNumberEdit* m_radius = nullptr;
    QRadioButton* m_dataFileSurface = nullptr;
    QLineEdit* m_dataFile = nullptr;
};
