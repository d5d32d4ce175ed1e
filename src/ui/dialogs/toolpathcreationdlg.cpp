#include "ui/dialogs/toolpathcreationdlg.h"

#include "core/units.h"
#include "machine/machineconfiguration.h"
#include "machine/programdialect.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/base/windowquestion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include <vector>

namespace {

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

QString ToQString(const std::filesystem::path& path)
{
    return QString::fromStdString(path.string());
}

// Selects the item carrying code; a code no item carries leaves the first item selected.
void SelectCode(QComboBox* combo, int code)
{
    const int index = combo->findData(code);
    combo->setCurrentIndex(index < 0 ? 0 : index);
}

QComboBox* NewCombo(const char* name)
{
    auto* combo = new QComboBox;
    combo->setObjectName(QString::fromLatin1(name));
    return combo;
}

// A label that names field, also for assistive technology where the label is no sibling of the
// field.
QLabel* LabelFor(QWidget* field, const QString& text)
{
    auto* label = new QLabel(text);
    label->setBuddy(field);
    field->setAccessibleName(text);
    return label;
}

// A line edit and the "..." button that browses for its file, side by side.
QWidget* WithBrowseButton(QLineEdit* edit, QPushButton* button)
{
    auto* row = new QWidget;
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(edit);
    layout->addWidget(button);
    return row;
}

}  // namespace

CToolPathCreationDlg::CToolPathCreationDlg(const CToolPathOptions& options, bool cutIsSelected,
                                           QWidget* parent)
    : QDialog(parent),
      m_options(options)
{
    setObjectName(QStringLiteral("toolPathCreationDlg"));
    setWindowTitle(UiString(UI_STRING::kToolPathCreation));

    m_format = NewCombo("format");
    std::vector<CMillMachineConfiguration::CToolPathTypeDescription> formats;
    CMillMachineConfiguration::GetToolPathTypeDescriptions(formats);
    for (const auto& format : formats)
        m_format->addItem(ToQString(format.text), ToFileNumber(format.value));
    m_rotation = NewCombo("rotation");
    std::vector<CMillMachineConfiguration::CAxesRotateDescription> rotations;
    CMillMachineConfiguration::GetAxesRotateDescriptions(rotations);
    for (const auto& rotation : rotations)
        m_rotation->addItem(ToQString(rotation.text), static_cast<int>(rotation.value));
    m_units = NewCombo("units");
    std::vector<CUnits::CLengthDescription> units;
    CUnits::GetLengthDescriptions(units);
    for (const auto& unit : units)
        m_units->addItem(ToQString(unit.name), static_cast<int>(unit.id));
    m_separateFiles = new QCheckBox(UiString(UI_STRING::kSeparateFiles));
    m_separateFiles->setObjectName(QStringLiteral("separateFiles"));
    m_fileName = new QLineEdit;
    m_fileName->setObjectName(QStringLiteral("fileName"));
    auto* browseOutput = new QPushButton(QStringLiteral("..."));
    browseOutput->setObjectName(QStringLiteral("browseOutput"));
    // The file dialog is modal: it opens after the press has returned, so that assistive
    // technology is not kept waiting for it.
    connect(browseOutput, &QPushButton::clicked, this, &CToolPathCreationDlg::OnBrowseOutput,
            Qt::QueuedConnection);

    auto* toolPath = new QGroupBox(UiString(UI_STRING::kToolPath));
    auto* toolPathLayout = new QFormLayout(toolPath);
    toolPathLayout->addRow(UiString(UI_STRING::kToolPathFormat), m_format);
    toolPathLayout->addRow(UiString(UI_STRING::kAxesRotation), m_rotation);
    toolPathLayout->addRow(UiString(UI_STRING::kUnits), m_units);
    toolPathLayout->addRow(m_separateFiles);
    // The label names the field itself, not the row that holds it with its button.
    toolPathLayout->addRow(LabelFor(m_fileName, UiString(UI_STRING::kFilename)),
                           WithBrowseButton(m_fileName, browseOutput));
    NameAfterServed(*browseOutput, *m_fileName);

    m_spindleControl = new QCheckBox(UiString(UI_STRING::kSpindleControl));
    m_spindleControl->setObjectName(QStringLiteral("spindleControl"));
    m_toolChanger = new QCheckBox(UiString(UI_STRING::kToolChanger));
    m_toolChanger->setObjectName(QStringLiteral("toolChanger"));
    m_flood = new QCheckBox(UiString(UI_STRING::kFloodCooling));
    m_flood->setObjectName(QStringLiteral("flood"));
    m_mist = new QCheckBox(UiString(UI_STRING::kMistCooling));
    m_mist->setObjectName(QStringLiteral("mist"));
    auto* machine = new QGroupBox(UiString(UI_STRING::kMachineOptions));
    auto* machineLayout = new QVBoxLayout(machine);
    for (QWidget* check : {m_spindleControl, m_toolChanger, m_flood, m_mist})
        machineLayout->addWidget(check);
    m_dialectNote = new QLabel;
    m_dialectNote->setObjectName(QStringLiteral("dialectNote"));
    // The group keeps its size whichever format is chosen.
    QSizePolicy notePolicy = m_dialectNote->sizePolicy();
    notePolicy.setRetainSizeWhenHidden(true);
    m_dialectNote->setSizePolicy(notePolicy);
    machineLayout->addWidget(m_dialectNote);

    m_allCuts = new QRadioButton(UiString(UI_STRING::kAllCuts));
    m_allCuts->setObjectName(QStringLiteral("allCuts"));
    m_selectedCuts = new QRadioButton(UiString(UI_STRING::kSelectedCuts));
    m_selectedCuts->setObjectName(QStringLiteral("selectedCuts"));
    m_selectedCuts->setEnabled(cutIsSelected);
    m_allCuts->setChecked(true);
    auto* cuts = new QGroupBox(UiString(UI_STRING::kCutsToUse));
    auto* cutsLayout = new QVBoxLayout(cuts);
    cutsLayout->addWidget(m_allCuts);
    cutsLayout->addWidget(m_selectedCuts);

    // The surface choices are shown as they stand but cannot be switched on (see the header).
    auto* usePatch = new QCheckBox(UiString(UI_STRING::kUseAdjustmentPatch));
    usePatch->setEnabled(false);
    m_hemisphere = new QRadioButton(UiString(UI_STRING::kHemisphereSurface));
    m_radius = new CNumberEdit;
    m_radius->setObjectName(QStringLiteral("radius"));
    m_dataFileSurface = new QRadioButton(UiString(UI_STRING::kDataFileSurface));
    m_dataFile = new QLineEdit;
    m_dataFile->setObjectName(QStringLiteral("dataFile"));
    // The surface's choice labels its file's field; the name tells the field from the choice.
    m_dataFile->setAccessibleName(
        QualifiedName(UiString(UI_STRING::kDataFileSurface), UiString(UI_STRING::kFilename)));
    auto* browseDataFile = new QPushButton(QStringLiteral("..."));
    browseDataFile->setObjectName(QStringLiteral("browseDataFile"));
    NameAfterServed(*browseDataFile, *m_dataFile);
    auto* surface = new QGroupBox(UiString(UI_STRING::kAdjustmentSurface));
    auto* surfaceLayout = new QGridLayout(surface);
    surfaceLayout->addWidget(usePatch, 0, 0, 1, 2);
    surfaceLayout->addWidget(m_hemisphere, 1, 0, 1, 2);
    QLabel* radiusLabel = LabelFor(m_radius, UiString(UI_STRING::kRadius));
    surfaceLayout->addWidget(radiusLabel, 2, 0);
    surfaceLayout->addWidget(m_radius, 2, 1);
    surfaceLayout->addWidget(m_dataFileSurface, 3, 0, 1, 2);
    surfaceLayout->addWidget(WithBrowseButton(m_dataFile, browseDataFile), 4, 0, 1, 2);
    for (QWidget* control : std::initializer_list<QWidget*>{
             m_hemisphere, radiusLabel, m_radius, m_dataFileSurface, m_dataFile, browseDataFile})
        control->setEnabled(false);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolPathCreationDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToolPathCreationDlg::reject);
    AddHelpButton(*buttons);

    auto* layout = new QGridLayout(this);
    layout->addWidget(toolPath, 0, 0);
    layout->addWidget(machine, 0, 1);
    layout->addWidget(cuts, 1, 0);
    layout->addWidget(surface, 1, 1);
    layout->addWidget(buttons, 2, 0, 1, 2);

    connect(m_format, &QComboBox::currentIndexChanged, this,
            &CToolPathCreationDlg::OnFormatChanged);
    FillControls();
    OnFormatChanged();
    m_format->setFocus();
}

void CToolPathCreationDlg::OnFormatChanged()
{
    const CProgramDialect& dialect = CProgramDialect::Of(ChosenDialect());
    m_dialectNote->setText(dialect.noToolChangeNote != 0 ? UiString(dialect.noToolChangeNote)
                                                         : QString());
    m_dialectNote->setVisible(dialect.noToolChangeNote != 0);
}

EProgramDialect CToolPathCreationDlg::ChosenDialect() const
{
    // The list holds the described dialects only.
    return CodeFromFileNumber<EProgramDialect>(m_format->currentData().toInt())
        .value_or(EProgramDialect::GCode);
}

void CToolPathCreationDlg::FillControls()
{
    SelectCode(m_format, ToFileNumber(m_options.Dialect));
    SelectCode(m_rotation, static_cast<int>(m_options.XYRotation));
    SelectCode(m_units, static_cast<int>(m_options.Units));
    m_separateFiles->setChecked(m_options.SeparateFiles);
    m_fileName->setText(ToQString(m_options.FileName));
    m_spindleControl->setChecked(m_options.SpindleControl);
    m_toolChanger->setChecked(m_options.ToolChanger);
    m_flood->setChecked(m_options.FloodCoolant);
    m_mist->setChecked(m_options.MistCoolant);
    m_hemisphere->setChecked(m_options.Surface == EAdjustmentSurface::Hemisphere);
    m_radius->SetValue(m_options.Radius);
    m_dataFileSurface->setChecked(m_options.Surface == EAdjustmentSurface::DataFile);
    m_dataFile->setText(ToQString(m_options.DataFile));
}

void CToolPathCreationDlg::ReadControls()
{
    m_options.Dialect = ChosenDialect();
    m_options.XYRotation = static_cast<EAxesRotation>(m_rotation->currentData().toInt());
    m_options.Units = static_cast<ELengthUnit>(m_units->currentData().toInt());
    m_options.SeparateFiles = m_separateFiles->isChecked();
    m_options.FileName = std::filesystem::path(m_fileName->text().trimmed().toStdString());
    m_options.SpindleControl = m_spindleControl->isChecked();
    m_options.ToolChanger = m_toolChanger->isChecked();
    m_options.FloodCoolant = m_flood->isChecked();
    m_options.MistCoolant = m_mist->isChecked();
    m_options.SelectedOnly = m_selectedCuts->isEnabled() && m_selectedCuts->isChecked();
    m_options.Surface = m_hemisphere->isChecked()        ? EAdjustmentSurface::Hemisphere
                        : m_dataFileSurface->isChecked() ? EAdjustmentSurface::DataFile
                                                         : EAdjustmentSurface::None;
    // A radius that is not a number counts as none, which the check of the surface refuses.
    m_options.Radius = m_radius->GetValue().value_or(0.0);
    m_options.DataFile = std::filesystem::path(m_dataFile->text().toStdString());
}

void CToolPathCreationDlg::accept()
{
    // Pressed again while its refusal is open (assistive technology can): that one stands.
    if (IsAskingOver(*this)) return;
    if (!CheckNumbersEntered(*this)) return;
    ReadControls();
    const CResultWMessages checked = m_options.Validate(false);
    if (!checked.GetErrors().empty()) {
        // Shown without a loop of its own, so that the press of OK returns at once.
        auto* refusal =
            new QMessageBox(QMessageBox::Warning, windowTitle(),
                            ToQString(checked.GetErrors().front()), QMessageBox::Ok, this);
        refusal->setAttribute(Qt::WA_DeleteOnClose);
        refusal->open();
        return;
    }
    QDialog::accept();
}

void CToolPathCreationDlg::OnBrowseOutput()
{
    ReadControls();
    const CProgramDialect& chosen = CProgramDialect::Of(m_options.Dialect);
    // The chosen dialect's programs first, then the other dialects' and all files.
    QStringList filters{UiFileFilter(chosen.fileFilter)};
    for (const CProgramDialect& other : CProgramDialect::Dialects())
        if (other.dialect != chosen.dialect) filters.append(UiFileFilter(other.fileFilter));
    filters.append(UiFileFilter(UI_STRING::kAllFiles));
    QFileDialog dialog(this);
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setNameFilters(filters);
    dialog.setDefaultSuffix(
        QString::fromLatin1(chosen.suffix.data(), static_cast<qsizetype>(chosen.suffix.size())));
    if (!m_options.FileName.empty()) dialog.selectFile(ToQString(m_options.FileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    m_options.FileName = std::filesystem::path(dialog.selectedFiles().constFirst().toStdString());
    FillControls();
}
