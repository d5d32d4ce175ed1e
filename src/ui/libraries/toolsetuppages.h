// The two pages of the tool setup dialog that show the cutting settings of one tool for one
// material (a CMillToolConfigurationGeneric); the dialog shows the one that fits the tool:
//   CDragToolChildDlg      a drag or scratch tool: feed and plunge rate, press distance
//                          (the drag depth) and the number of passes (style SCRATCH);
//   CRotatingToolChildDlg  a rotating tool: for side milling (EDGE) and slot milling (SLOT) the
//                          standard and the finish depth and width of cut (per cent of the
//                          diameter), spindle speed, feed and plunge rate, whether finish
//                          settings are used, and the boundary and interior cutting directions.
// Neither page keeps a configuration: LoadSettings shows one, StoreSettings writes the fields into
// one through its setters (which apply their own limits). A side or slot column stored with "Do
// not use finish settings" gets finish values equal to its standard values. While the material
// uses the default material's settings (SetUseDefault) every field of the page is disabled;
// otherwise the finish fields follow their check boxes.
//
// Numbers are shown so that they read back as the same values: a page loaded and stored without
// an edit leaves the configuration as it was.
#pragma once

#include "core/units.h"
#include "ui/dialogs/optionpage.h"

#include <array>

class CMillToolConfigurationGeneric;
class CNumberEdit;
class QCheckBox;
class QComboBox;
class QLabel;
class QSpinBox;

class CDragToolChildDlg final : public COptionPage
{
    Q_OBJECT

  public:
    explicit CDragToolChildDlg(QWidget* parent = nullptr);

    void LoadSettings(const CMillToolConfigurationGeneric& settings);
    void StoreSettings(CMillToolConfigurationGeneric& settings) const;
    // The rate unit's abbreviation beside the rates, its length unit's beside the distance.
    void SetUnitLabels(ERateUnit rateUnit);
    void SetUseDefault(bool useDefault);

  private:
    CNumberEdit* m_feedRate = nullptr;
    CNumberEdit* m_plungeRate = nullptr;
    CNumberEdit* m_pressDistance = nullptr;
    QSpinBox* m_passes = nullptr;
    QLabel* m_feedUnit = nullptr;
    QLabel* m_plungeUnit = nullptr;
    QLabel* m_distanceUnit = nullptr;
};

class CRotatingToolChildDlg final : public COptionPage
{
    Q_OBJECT

  public:
    explicit CRotatingToolChildDlg(QWidget* parent = nullptr);

    void LoadSettings(const CMillToolConfigurationGeneric& settings);
    void StoreSettings(CMillToolConfigurationGeneric& settings) const;
    // The rate unit's abbreviation beside the feed and plunge rows.
    void SetUnitLabels(ERateUnit rateUnit);
    void SetUseDefault(bool useDefault);

  private:
    // The five values of one set (standard or finish) of one style.
    struct CSetFields
    {
        CNumberEdit* doc = nullptr;
        CNumberEdit* woc = nullptr;
        QSpinBox* rpm = nullptr;
        CNumberEdit* feedRate = nullptr;
        CNumberEdit* plungeRate = nullptr;
    };
    // Side milling (EDGE) or slot milling (SLOT).
    struct CStyleFields
    {
        CSetFields standard;
        CSetFields finish;
        QCheckBox* noFinish = nullptr;
    };

    // The object names of one set's fields.
    struct CSetObjectNames
    {
        const char* doc;
        const char* woc;
        const char* rpm;
        const char* feedRate;
        const char* plungeRate;
    };

    // The fields of one set; name says which column they are in.
    [[nodiscard]] CSetFields NewSet(const QString& name, const CSetObjectNames& objects);
    // Enables every field, or with the default's settings none; the finish fields follow their
    // check boxes.
    void UpdateControls();

    CStyleFields m_side;
    CStyleFields m_slot;
    QComboBox* m_boundary = nullptr;
    QComboBox* m_interior = nullptr;
    std::array<QLabel*, 2> m_rateUnitLabels{};
    bool m_useDefault = false;
};
