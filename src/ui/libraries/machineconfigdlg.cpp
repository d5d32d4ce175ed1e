/*
 * Builds a form from a machine configuration and turns the form back into one when the user
 * presses OK. The constructor creates the controls, has the lists filled from the descriptions the
 * machine and unit classes supply, and loads the numbers and switches. Each list item pairs a
 * shown text with an integer, so a choice is stored by that integer and not by its position. On OK
 * the numbers are checked first, then the controls are read into a local copy, then that copy is
 * validated. Only a copy that passes replaces the member, so Cancel or a refused OK leaves the
 * starting values there.
 */
#include "ui/libraries/machineconfigdlg.h"

#include "core/filecode.h"
#include "machine/materials.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/errorwarningsdlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QMessageBox>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>
#include <vector>

namespace {

using CItems = std::vector<std::pair<QString, int>>;

// The box is made without a parent; the layout it is added to later hands it to the dialog, which
// then deletes it.
QComboBox* NewCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// Fills combo with items (sorted by their texts when sorted is set) and selects the one that
// carries value, else the first.
void Fill(QComboBox* combo, CItems items, bool sorted, int value)
{
    // The comparison is QString's plain one by character code, not by the user's locale. The items
    // are a copy, so sorting leaves the caller's list as it was.
    if (sorted)
        std::stable_sort(items.begin(), items.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
    for (const auto& [text, data] : items)
        combo->addItem(text, data);
    // findData gives -1 for a value no item carries, which becomes index 0. On an empty list index
    // 0 selects nothing and the current index stays -1, the case ReadControls looks for.
    const int index = combo->findData(value);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

}  // namespace

// The configuration is copied in the initialiser list because FillLists reads the member, not the
// parameter. materials is used only while the lists are filled here and is not stored.
CMachineConfigDlg::CMachineConfigDlg(const CMillMachineConfiguration& configuration,
                                     const CMaterial& materials, QWidget* parent)
    : QDialog(parent),
      m_configuration(configuration)
{
    setObjectName(QStringLiteral("machineConfigDlg"));
    setWindowTitle(UiString(UI_STRING::kMachineConfigurationTitle));
    m_output = NewCombo("output");
    m_lengthUnits = NewCombo("lengthUnits");
    m_rateUnits = NewCombo("rateUnits");
    m_rotation = NewCombo("rotation");
    m_material = NewCombo("material");
    m_positionDigits = NewCombo("positionDigits");
    m_speedDigits = NewCombo("speedDigits");
    m_curveApproximation = NewNumberEdit(QStringLiteral("curveApproximation"));
    m_safeZ = NewNumberEdit(QStringLiteral("safeZ"));
    m_jogSpeed = NewNumberEdit(QStringLiteral("jogSpeed"));
    // The configuration would bring a value outside its limits within them; typed, such a value
    // is refused instead, so that what the user sees is what is used.
    m_curveApproximation->SetRange({CMillMachineConfiguration::kMinCurveApproximation,
                                    CMillMachineConfiguration::kMaxCurveApproximation});
    // Only a lower limit is given here and for the jog speed: 0 itself is accepted, a negative
    // number is not.
    m_safeZ->SetRange({0.0});
    m_jogSpeed->SetRange({0.0});
    m_toolChanger = new QCheckBox(UiString(UI_STRING::kUseToolchanger));
    m_toolChanger->setObjectName(QStringLiteral("toolChanger"));
    m_speedChanger = new QCheckBox(UiString(UI_STRING::kUseSpindleControl));
    m_speedChanger->setObjectName(QStringLiteral("speedChanger"));
    // Needs the seven combo boxes to exist already, since it fills them through the members.
    FillLists(materials);
    m_curveApproximation->SetValue(configuration.GetCurveApproximation());
    m_safeZ->SetValue(configuration.GetSafeZHeight());
    m_jogSpeed->SetValue(configuration.GetJogSpeed());
    m_toolChanger->setChecked(configuration.GetUseToolChanger());
    m_speedChanger->setChecked(configuration.GetUseSpeedChanger());

    // Adding a row to a form layout with a text creates the label and makes the control its buddy,
    // so an access key in the text leads to the control.
    auto* defaults = new QGroupBox(UiString(UI_STRING::kDefaults));
    auto* defaultsLayout = new QFormLayout(defaults);
    defaultsLayout->addRow(UiString(UI_STRING::kToolPathCode), m_output);
    defaultsLayout->addRow(UiString(UI_STRING::kLength), m_lengthUnits);
    defaultsLayout->addRow(UiString(UI_STRING::kSpeed), m_rateUnits);
    defaultsLayout->addRow(UiString(UI_STRING::kAxesRotation), m_rotation);
    defaultsLayout->addRow(UiString(UI_STRING::kMaterial), m_material);
    auto* digits = new QGroupBox(UiString(UI_STRING::kSignificantDigits));
    auto* digitsLayout = new QFormLayout(digits);
    digitsLayout->addRow(UiString(UI_STRING::kPosition), m_positionDigits);
    digitsLayout->addRow(UiString(UI_STRING::kSpeed), m_speedDigits);
    // The digit lists are named with their group: "Speed" alone names the default speed unit.
    for (const auto& [list, label] : {std::pair{m_positionDigits, UI_STRING::kPosition},
                                      std::pair{m_speedDigits, UI_STRING::kSpeed}})
        NameByUnseenLabel(*list,
                          QualifiedName(UiString(label), UiString(UI_STRING::kSignificantDigits)));
    auto* numbers = new QFormLayout;
    numbers->addRow(UiString(UI_STRING::kCurveApproximationLength), m_curveApproximation);
    numbers->addRow(UiString(UI_STRING::kSafeZHeight), m_safeZ);
    numbers->addRow(UiString(UI_STRING::kJogSpeed), m_jogSpeed);
    numbers->addRow(m_toolChanger);
    numbers->addRow(m_speedChanger);

    // OK goes to this class's own accept, so the checks there stand between the button and the
    // closing of the dialog.
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CMachineConfigDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CMachineConfigDlg::reject);
    AddHelpButton(*buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(defaults);
    layout->addWidget(digits);
    layout->addLayout(numbers);
    layout->addWidget(buttons);
    m_output->setFocus();
}

// Each list is built the same way: fetch the descriptions, turn them into pairs of text and
// number, and let Fill select the configured value. The enum values pass through ToFileNumber both
// as item data and as the value searched for; the two must use the same numbering or the search
// would miss and select the first item.
void CMachineConfigDlg::FillLists(const CMaterial& materials)
{
    const CMillMachineConfiguration& configuration = m_configuration;
    CItems outputs;
    std::vector<CMillMachineConfiguration::CToolPathTypeDescription> formats;
    CMillMachineConfiguration::GetToolPathTypeDescriptions(formats);
    for (const auto& format : formats)
        outputs.emplace_back(QString::fromStdString(format.text), ToFileNumber(format.value));
    Fill(m_output, outputs, true, ToFileNumber(configuration.GetDefaultOutput()));

    CItems rotations;
    std::vector<CMillMachineConfiguration::CAxesRotateDescription> rotateDescriptions;
    CMillMachineConfiguration::GetAxesRotateDescriptions(rotateDescriptions);
    for (const auto& rotation : rotateDescriptions)
        rotations.emplace_back(QString::fromStdString(rotation.text), ToFileNumber(rotation.value));
    // Left unsorted, so the rotations stay in the order in which the configuration class describes
    // them.
    Fill(m_rotation, rotations, false, ToFileNumber(configuration.GetXYAxesRotate()));

    CItems materialItems;
    std::vector<CMaterial::CMaterialDescription> offered;
    materials.GetDescriptions(offered, false, true);
    for (const auto& material : offered)
        materialItems.emplace_back(QString::fromStdString(material.name), material.id);
    // Materials are identified by their number, so two with the same name remain distinct choices.
    Fill(m_material, materialItems, true, configuration.GetDefaultMaterial());

    CItems lengths;
    std::vector<CUnits::CLengthDescription> lengthDescriptions;
    CUnits::GetLengthDescriptions(lengthDescriptions);
    for (const auto& unit : lengthDescriptions)
        lengths.emplace_back(QString::fromStdString(unit.name), ToFileNumber(unit.id));
    Fill(m_lengthUnits, lengths, true, ToFileNumber(configuration.GetDefaultLengthUnits()));

    CItems rates;
    std::vector<CUnits::CRateDescription> rateDescriptions;
    CUnits::GetRateDescriptions(rateDescriptions);
    for (const auto& unit : rateDescriptions)
        rates.emplace_back(QString::fromStdString(unit.name), ToFileNumber(unit.id));
    Fill(m_rateUnits, rates, true, ToFileNumber(configuration.GetDefaultRateUnits()));

    // One list serves both digit boxes, as Fill takes its items by value. It is not sorted,
    // because the counts are compared as texts there and "10" would come before "2".
    CItems digitCounts;
    for (int count = CMillMachineConfiguration::kMinSignificantDigits;
         count <= CMillMachineConfiguration::kMaxSignificantDigits; ++count)
        digitCounts.emplace_back(QString::number(count), count);
    Fill(m_positionDigits, digitCounts, false, configuration.GetPositionSignificantDigits());
    Fill(m_speedDigits, digitCounts, false, configuration.GetSpeedSignificantDigits());
}

// Works only after CheckNumbersEntered has passed. When it returns false nothing has been written
// to edited, because the lists are tested before the first setter runs.
bool CMachineConfigDlg::ReadControls(CMillMachineConfiguration& edited) const
{
    // Without a selection currentData is an invalid variant and toInt gives 0, which would be
    // stored as if the user had chosen it.
    for (const QComboBox* list : {m_output, m_positionDigits, m_speedDigits, m_rotation,
                                  m_lengthUnits, m_rateUnits, m_material})
        if (list->currentIndex() < 0) return false;
    // CheckNumbersEntered has refused every field without a number it takes.
    const auto number = [](const CNumberEdit* edit) { return edit->GetValue().value_or(0.0); };
    // The casts reverse ToFileNumber: the integer in the item becomes the enum value it was made
    // from.
    edited.SetDefaultOutput(static_cast<EProgramDialect>(m_output->currentData().toInt()));
    edited.SetPositionSignificantDigits(m_positionDigits->currentData().toInt());
    edited.SetSpeedSignificantDigits(m_speedDigits->currentData().toInt());
    edited.SetCurveApproximation(number(m_curveApproximation));
    edited.SetSafeZHeight(number(m_safeZ));
    edited.SetJogSpeed(number(m_jogSpeed));
    edited.SetXYAxesRotate(static_cast<EAxesRotation>(m_rotation->currentData().toInt()));
    edited.SetDefaultLengthUnits(static_cast<ELengthUnit>(m_lengthUnits->currentData().toInt()));
    edited.SetDefaultRateUnits(static_cast<ERateUnit>(m_rateUnits->currentData().toInt()));
    edited.SetDefaultMaterial(m_material->currentData().toInt());
    edited.SetUseToolChanger(m_toolChanger->isChecked());
    edited.SetUseSpeedChanger(m_speedChanger->isChecked());
    return true;
}

// The steps go from single fields to the whole: numbers, list selections, then the rules of the
// configuration. Each failing step returns before QDialog::accept, so the dialog stays open with
// the entries untouched.
void CMachineConfigDlg::accept()
{
    if (!CheckNumbersEntered(*this)) return;
    // Starting from the current configuration keeps whatever it holds that no control here edits.
    CMillMachineConfiguration edited = m_configuration;
    if (!ReadControls(edited)) {
        QMessageBox::warning(this, windowTitle(), UiString(UI_STRING::kNoListSelection));
        return;
    }
    if (!AcceptValidation(this, UiString(UI_STRING::kMachineWarningsTitle), edited.Validate()))
        return;
    // Assigned before closing, so GetConfiguration gives the new values as soon as exec returns.
    m_configuration = edited;
    QDialog::accept();
}
