/*
 * Loads a tool's shape into form fields, keeps the fields in step with the chosen end type and
 * writes them back on OK. The constructor builds the controls, fills the lists, shows the values
 * and then lets UpdateControls adjust them; each step needs the one before it. On OK the fields go
 * through EditedGeometry into a copy, which is validated and then assigned to the caller's object.
 * Until that assignment m_geometry is only read.
 */
#include "ui/libraries/toolgeometrydlg.h"

#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/errorwarningsdlg.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QSpinBox>
#include <QVBoxLayout>

#include <vector>

namespace {

// A ramp that cannot plunge: straight down.
constexpr int kNoRampAngle = 90;

}  // namespace

CToolGeometryDlg::CToolGeometryDlg(CMillToolGeometry& geometry, QWidget* parent)
    : QDialog(parent),
      m_geometry(geometry)
{
    setObjectName(QStringLiteral("toolGeometryDlg"));
    setWindowTitle(UiString(UI_STRING::kToolGeometry));
    BuildControls();
    FillLists();
    ShowValues();
    UpdateControls();
    // The activated signal comes from the user's choice and not from setCurrentIndex, so the
    // constructor has to call UpdateControls itself for the end type it loaded.
    connect(m_endType, &QComboBox::activated, this, &CToolGeometryDlg::UpdateControls);
    LinkLabelsToControls(*this);
    m_endType->setFocus();
}

void CToolGeometryDlg::BuildControls()
{
    m_endType = new QComboBox;
    m_endType->setObjectName(QStringLiteral("endType"));
    m_freeLength = NewNumberEdit(QStringLiteral("freeLength"));
    m_cuttingLength = NewNumberEdit(QStringLiteral("cuttingLength"));
    m_diameter = NewNumberEdit(QStringLiteral("diameter"));
    m_tipDiameter = NewNumberEdit(QStringLiteral("tipDiameter"));
    m_angle = NewNumberEdit(QStringLiteral("angle"));
    m_stepover = NewNumberEdit(QStringLiteral("stepover"));
    m_rampAngle = new QSpinBox;
    m_rampAngle->setObjectName(QStringLiteral("rampAngle"));
    // QSpinBox clamps to this range: an angle of 95 in the geometry would show as 90.
    m_rampAngle->setRange(0, kNoRampAngle);
    m_plunge = new QComboBox;
    m_plunge->setObjectName(QStringLiteral("plunge"));

    m_lengths = new QGroupBox(
        UiString(UI_STRING::kGeometry) + QLatin1Char(' ') +
        QString::fromStdString(CUnits::GetLengthUnitText(m_geometry.GetUnits(), false)));
    auto* lengths = new QFormLayout(m_lengths);
    lengths->addRow(UiString(UI_STRING::kFreeLength), m_freeLength);
    lengths->addRow(UiString(UI_STRING::kCuttingLength), m_cuttingLength);
    lengths->addRow(UiString(UI_STRING::kDiameter), m_diameter);
    lengths->addRow(UiString(UI_STRING::kTipDiameter), m_tipDiameter);
    lengths->addRow(UiString(UI_STRING::kStepover), m_stepover);
    auto* plunge = new QGroupBox(UiString(UI_STRING::kPlungeDefault));
    auto* plungeLayout = new QFormLayout(plunge);
    plungeLayout->addRow(UiString(UI_STRING::kPlunge), m_plunge);
    plungeLayout->addRow(UiString(UI_STRING::kRampAngle), m_rampAngle);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolGeometryDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToolGeometryDlg::reject);
    auto* top = new QFormLayout;
    top->addRow(UiString(UI_STRING::kToolType), m_endType);
    top->addRow(UiString(UI_STRING::kAngle), m_angle);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(m_lengths);
    layout->addWidget(plunge);
    layout->addWidget(buttons);
}

// Each entry carries its type number as item data, and the class reads that number and not the
// list position, so the order of the descriptions does not matter.
void CToolGeometryDlg::FillLists()
{
    std::vector<CMillToolGeometry::CToolEndDescription> ends;
    CMillToolGeometry::GetEndDescriptions(ends);
    for (const auto& end : ends)
        m_endType->addItem(QString::fromStdString(end.name), end.endType);
    // findData gives -1 for a type that is not in the list; std::max turns that into 0, so the
    // first entry is chosen and the box is not left blank.
    m_endType->setCurrentIndex(std::max(0, m_endType->findData(m_geometry.GetEndType())));
    std::vector<CMillToolGeometry::CPlungeDescription> plunges;
    CMillToolGeometry::GetPlungeDescriptions(plunges);
    // PLUNGE_DEFAULT is not offered, so a geometry that holds it gets -1 from findData below and
    // shows the first entry.
    for (const auto& plunge : plunges)
        if (plunge.plungeType != CMillToolGeometry::PLUNGE_DEFAULT)
            m_plunge->addItem(QString::fromStdString(plunge.name), plunge.plungeType);
    m_plunge->setCurrentIndex(std::max(0, m_plunge->findData(m_geometry.GetPlungeType())));
}

void CToolGeometryDlg::ShowValues()
{
    m_angle->SetValue(m_geometry.GetAngle());
    m_stepover->SetValue(m_geometry.GetStepover());
    m_cuttingLength->SetValue(m_geometry.GetCuttingLength());
    m_diameter->SetValue(m_geometry.GetMainDiameter());
    m_freeLength->SetValue(m_geometry.GetFreeLength());
    m_tipDiameter->SetValue(m_geometry.GetTipDiameter());
    m_rampAngle->setValue(m_geometry.GetRampAngle());
}

int CToolGeometryDlg::SelectedEndType() const
{
    return m_endType->currentData().toInt();
}

// Runs once at construction and again on each choice of an end type. It overwrites fields but does
// not remember them: an angle of 60 becomes 0 when a type without an angle is chosen, and stays 0
// when the user goes back.
void CToolGeometryDlg::UpdateControls()
{
    const int endType = SelectedEndType();
    const auto follow = [](CNumberEdit* edit, bool has) {
        edit->setEnabled(has);
        if (!has) edit->SetValue(0.0);
    };
    follow(m_angle, CMillToolGeometry::HasAngle(endType));
    follow(m_cuttingLength, CMillToolGeometry::HasFlutes(endType));
    follow(m_tipDiameter, CMillToolGeometry::HasTipDiameter(endType));
    const bool plunges = CMillToolGeometry::CanPlunge(endType);
    m_rampAngle->setEnabled(plunges);
    m_plunge->setEnabled(plunges);
    // The disabled controls still show values, so they are set to the straight plunge that goes
    // with such a tool.
    if (!plunges) {
        m_rampAngle->setValue(kNoRampAngle);
        m_plunge->setCurrentIndex(m_plunge->findData(CMillToolGeometry::PLUNGE_SIMPLE));
    }
    // Unlike the fields above, the stepover is not cleared when disabled; EditedGeometry ignores
    // it for other end types, and a return to the drag tool finds the number still there.
    m_stepover->setEnabled(endType == CMillToolGeometry::END_DRAG);
}

// Starts from a copy of the original, so whatever the dialog has no field for is carried over. The
// end type is set first, so that the setters after it work on a geometry that already has the new
// type.
CMillToolGeometry CToolGeometryDlg::EditedGeometry() const
{
    // A field without a number counts as 0 here; accept has run CheckNumbersEntered before it
    // calls this method.
    const auto number = [](const CNumberEdit* edit) { return edit->GetValue().value_or(0.0); };
    CMillToolGeometry edited = m_geometry;
    const int endType = SelectedEndType();
    edited.SetEndType(endType);
    edited.SetAngle(number(m_angle));
    edited.SetCuttingLength(number(m_cuttingLength));
    edited.SetMainDiameter(number(m_diameter));
    edited.SetFreeLength(number(m_freeLength));
    edited.SetTipDiameter(number(m_tipDiameter));
    if (endType == CMillToolGeometry::END_DRAG) edited.SetStepover(number(m_stepover));
    // For a type that cannot plunge the two controls are not read, and the copy keeps what it
    // holds after SetEndType.
    if (CMillToolGeometry::CanPlunge(endType)) {
        edited.SetRampAngle(m_rampAngle->value());
        edited.SetPlungeType(m_plunge->currentData().toInt());
    }
    return edited;
}

// The order matters: the number check comes before EditedGeometry, which would turn an empty field
// into 0, and the caller's geometry is assigned after the last step that can refuse. Each early
// return leaves the dialog open with the fields as typed.
void CToolGeometryDlg::accept()
{
    if (!CheckNumbersEntered(*this)) return;
    const CMillToolGeometry edited = EditedGeometry();
    if (!AcceptValidation(this, UiString(UI_STRING::kToolErrorsTitle), edited.Validate())) return;
    m_geometry = edited;
    QDialog::accept();
}
