// CMachineConfigDlg: "Machine Configuration", the modal dialog in which the user edits the
// machine's settings: output format, units, XY rotation and default material (each list item
// carries the value it stands for), the significant digits of positions and speeds, the curve
// approximation, safe Z height and jog speed (in the configuration's own units; changing a unit
// list converts nothing), and the tool changer and spindle control.
//
// The dialog edits a copy. OK refuses a number field without a number, or with one outside the
// configuration's limits (a curve approximation from kMinCurveApproximation to
// kMaxCurveApproximation, no negative safe Z or jog speed), with a message naming the field and
// the range and the focus back in the field; nothing typed is changed in silence. It then sets
// the values on the copy and judges it with Validate: errors are listed and the dialog stays open;
// warnings are listed with "Fix Warnings" (back to the dialog, entries kept) and "Ignore Warnings"
// (accepted). Only then may the caller take the copy
// (GetConfiguration). A default material that is no longer offered leaves the first material
// selected, and OK stores that one.
#pragma once

#include "machine/machineconfiguration.h"

#include <QDialog>

class CMaterial;
class CNumberEdit;
class QCheckBox;
class QComboBox;

class CMachineConfigDlg final : public QDialog
{
    Q_OBJECT

  public:
    // materials offers the available materials; it must outlive the dialog.
    CMachineConfigDlg(const CMillMachineConfiguration& configuration, const CMaterial& materials,
                      QWidget* parent = nullptr);

    // The accepted values.
    [[nodiscard]] const CMillMachineConfiguration& GetConfiguration() const
    {
        return m_configuration;
    }

    void accept() override;

  private:
    void FillLists(const CMaterial& materials);
    // The edited values on a copy of the configuration; false when a list has no selection.
    bool ReadControls(CMillMachineConfiguration& edited) const;

    CMillMachineConfiguration m_configuration;
    QComboBox* m_output = nullptr;
    QComboBox* m_lengthUnits = nullptr;
    QComboBox* m_rateUnits = nullptr;
    QComboBox* m_rotation = nullptr;
    QComboBox* m_material = nullptr;
    QComboBox* m_positionDigits = nullptr;
    QComboBox* m_speedDigits = nullptr;
    CNumberEdit* m_curveApproximation = nullptr;
    CNumberEdit* m_safeZ = nullptr;
    CNumberEdit* m_jogSpeed = nullptr;
    QCheckBox* m_toolChanger = nullptr;
    QCheckBox* m_speedChanger = nullptr;
};
