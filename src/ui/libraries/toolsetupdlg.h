// CToolSetupDlg: "Tool Setup", the modal dialog in which the user edits one tool: its description,
// comment, tool number, tool ID and rate unit; its geometry (through the tool geometry dialog);
// the materials it has settings for (through the material selection dialog); and, material by
// material, its cutting settings on the page that fits the tool (drag or rotating).
//
// The dialog works on a copy of the tool. The page shows the settings of the material chosen in
// the material list; they are stored back into the copy before the material changes, before the
// material selection, before Copy and on OK. A material other than "Default" may use the default
// material's settings ("Use default material"): its page is then disabled and its values are not
// stored. Copy puts the page's values on the clipboard (the tool format, naming the kind of tool
// and its rate unit); Paste shows the values of a configuration copied from a tool of the same
// kind in the page, its rates and drag depth converted into this tool's unit, from where they are
// stored like typed values. A paste that cannot be taken (copied from the other
// kind of tool, a value missing or unreadable) changes nothing and says why; values it replaced
// are named over the page that shows the values used. Changing the rate unit relabels the values
// and converts none.
//
// OK refuses a field without a number, keeps the tool ID without white space at either end, and
// judges the copy under "Tool Errors and Warnings": a tool ID another tool of the library has is
// an error, and so is whatever the tool's own validation finds; errors keep the dialog open,
// warnings may be fixed or ignored. Only an accepted dialog changes the caller's tool. The speed
// and feed calculator belongs to the dialog and follows the tool's unit and diameter. Help opens
// the page of the libraries beside the dialog, as F1 does in it.
#pragma once

#include "machine/toolconfig.h"

#include <QDialog>

#include <string>
#include <vector>

class CDragToolChildDlg;
class CMaterial;
class CRotatingToolChildDlg;
class CSpeedFeedDlg;
class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class CToolSetupDlg final : public QDialog
{
    Q_OBJECT

  public:
    // tool changes only when OK is accepted; otherToolIDs are the IDs of the library's other
    // tools; materials names the materials and offers the available ones. tool and materials must
    // outlive the dialog.
    CToolSetupDlg(CMillToolConfiguration& tool, std::vector<std::string> otherToolIDs,
                  const CMaterial& materials, QWidget* parent = nullptr);

    // The tool as edited so far (the page's values are stored on the actions named above).
    [[nodiscard]] const CMillToolConfiguration& GetWorkingCopy() const { return m_working; }

    void OnToolGeometry();
    void OnSelectMaterials();
    void OnCopySettings();
    void OnPasteSettings();
    void accept() override;

  private:
    void BuildControls();
    void ConnectControls();
    // Fills the material list from the copy's configurations (refill) and shows the settings of
    // the current material.
    void FillMaterials(bool refill);
    // Stores the page (unless the material uses the default's settings) and the use-default flag
    // into the current material's configuration.
    void StoreCurrent();
    void OnMaterialChanged(int index);
    void OnUnitsChanged();
    // Shows the page that fits the tool (drag or rotating).
    void ShowPage();
    // "Use default material" only for a material other than "Default"; Paste only while the
    // clipboard holds a copied configuration; the page follows the flag.
    void UpdateControls();
    [[nodiscard]] int CurrentMaterial() const;
    // The current material's configuration in the copy; null when it has none.
    [[nodiscard]] CMillToolConfigurationGeneric* CurrentConfiguration();
    [[nodiscard]] bool IsDragTool() const;
    // The kind of tool by its settings: the drag tool's or the rotating tool's.
    [[nodiscard]] EToolKind ToolKind() const;

    CMillToolConfiguration& m_tool;
    CMillToolConfiguration m_working;
    std::vector<std::string> m_otherToolIDs;
    const CMaterial& m_materials;
    // The material list's entry whose settings the page shows.
    int m_currentMaterialIndex = -1;
    QComboBox* m_material = nullptr;
    QLineEdit* m_description = nullptr;
    QPlainTextEdit* m_comment = nullptr;
    QLineEdit* m_toolNumber = nullptr;
    QLineEdit* m_toolID = nullptr;
    QComboBox* m_units = nullptr;
    QCheckBox* m_useDefault = nullptr;
    QPushButton* m_paste = nullptr;
    CDragToolChildDlg* m_dragPage = nullptr;
    CRotatingToolChildDlg* m_rotatingPage = nullptr;
    CSpeedFeedDlg* m_calculator = nullptr;
};
