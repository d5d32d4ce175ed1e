// CToolGeometryDlg: "Tool Geometry", the modal dialog in which the user edits the shape of one
// tool (CMillToolGeometry): end type, lengths and diameters (in the geometry's own length unit,
// named in the group's caption), V angle, the drag tool's stepover, and the default plunge and
// ramp angle.
//
// Choosing an end type disables what that type does not have and sets it to what the type
// implies: no angle (0), no flutes (cutting length 0), no tip (0), no plunging (ramp angle 90,
// plunge "Simple"); the stepover is a drag tool's alone. OK refuses a field without a number,
// sets the values on a copy through the geometry's setters (which apply their own limits) and
// judges the copy with Validate under "Tool Errors and Warnings": errors keep the dialog open,
// warnings may be fixed or ignored. Only an accepted dialog changes the caller's geometry.
#pragma once

#include "machine/toolgeometry.h"

#include <QDialog>

class CNumberEdit;
class QComboBox;
class QGroupBox;
class QSpinBox;

class CToolGeometryDlg final : public QDialog
{
    Q_OBJECT

  public:
    // geometry must outlive the dialog; it changes only when OK is accepted.
    CToolGeometryDlg(CMillToolGeometry& geometry, QWidget* parent = nullptr);

    void accept() override;

  private:
    void BuildControls();
    void FillLists();
    void ShowValues();
    // Enables what the chosen end type has and sets the rest to what the type implies.
    void UpdateControls();
    [[nodiscard]] int SelectedEndType() const;
    // The values of the fields on a copy of the geometry.
    [[nodiscard]] CMillToolGeometry EditedGeometry() const;

    CMillToolGeometry& m_geometry;
    QGroupBox* m_lengths = nullptr;
    QComboBox* m_endType = nullptr;
    CNumberEdit* m_freeLength = nullptr;
    CNumberEdit* m_cuttingLength = nullptr;
    CNumberEdit* m_diameter = nullptr;
    CNumberEdit* m_tipDiameter = nullptr;
    CNumberEdit* m_angle = nullptr;
    CNumberEdit* m_stepover = nullptr;
    QSpinBox* m_rampAngle = nullptr;
    QComboBox* m_plunge = nullptr;
};
