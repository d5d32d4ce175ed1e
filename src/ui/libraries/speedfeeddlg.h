// CSpeedFeedDlg: "Speed & Feed", the small calculator the tool setup dialog shows beside itself.
// From the diameter, the spindle speed (or the surface speed), the flutes and the chip load it
// shows the surface speed (or the spindle speed) and the feed rate (CSpeedFeed), recalculated
// after every change the user types; the copy button puts the feed rate's text on the clipboard
// for pasting into the tool's settings. It never writes into a tool.
//
// Modeless: Done, Enter and Escape hide it and it keeps its values for the next showing. Typing a
// spindle speed makes the surface speed follow, typing a surface speed makes the spindle speed
// follow; the two radio buttons show (and choose) which one is calculated. A number field without
// a number changes nothing until it holds one again.
#pragma once

#include "machine/speedfeed.h"

#include <QDialog>

class CNumberEdit;
class QComboBox;
class QPushButton;
class QRadioButton;
class QSpinBox;

class CSpeedFeedDlg final : public QDialog
{
    Q_OBJECT

  public:
    // rateUnit and diameter (in the rate unit's length unit) of the tool being set up.
    CSpeedFeedDlg(ERateUnit rateUnit, double diameter, QWidget* parent);

    // The tool's rate unit changed: the surface-speed unit follows it; everything is recalculated.
    void SetRateUnits(ERateUnit rateUnit);
    // The tool's diameter changed; everything is recalculated.
    void SetDiameter(double diameter);

    // Hides the window (Done, Enter, Escape).
    void done(int result) override;

  private:
    void BuildControls();
    void ConnectEdits();
    // Shows every value of the calculator (opening, a new unit or diameter from the tool).
    void ShowValues();
    // Shows what the calculator computed: the calculated speed and the feed rate.
    void ShowResults();
    void Recalculate(bool feedOnly);
    void CopyFeedRate();

    CSpeedFeed m_calculator;
    QComboBox* m_rateUnits = nullptr;
    QComboBox* m_surfaceUnits = nullptr;
    CNumberEdit* m_diameter = nullptr;
    CNumberEdit* m_surfaceSpeed = nullptr;
    QSpinBox* m_spindleSpeed = nullptr;
    QSpinBox* m_flutes = nullptr;
    CNumberEdit* m_chipLoad = nullptr;
    CNumberEdit* m_feedRate = nullptr;
    QRadioButton* m_calcSurfaceSpeed = nullptr;
    QRadioButton* m_calcSpindleSpeed = nullptr;
    QPushButton* m_copy = nullptr;
    // Set while the dialog writes its own fields, whose change signals are then no user input.
    bool m_showing = false;
};
