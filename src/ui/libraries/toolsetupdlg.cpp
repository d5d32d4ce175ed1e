/*
 * Edits one tool through m_working, a copy that is assigned to the caller's m_tool when accept has
 * validated it. The settings per material pass between m_working and one of two pages:
 * StoreCurrent writes the page into the current material's configuration, and FillMaterials loads
 * the page from it. A change of material, tool kind or set of configurations therefore stores
 * first and fills afterwards. m_currentMaterialIndex says whose values the page holds, and
 * IsDragTool says which page is in use. Copy and paste move values between the page and the
 * clipboard without going through m_working.
 */
#include "ui/libraries/toolsetupdlg.h"

#include "core/filecode.h"
#include "machine/materials.h"
#include "ui/base/buttonpicture.h"
#include "ui/base/helpbutton.h"
#include "ui/base/labelbuddies.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/base/windowquestion.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/libraries/materialdlg.h"
#include "ui/libraries/speedfeeddlg.h"
#include "ui/libraries/toolclipboard.h"
#include "ui/libraries/toolgeometrydlg.h"
#include "ui/libraries/toolsetuppages.h"

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <cassert>

// Keeps tool and materials by reference, so both must outlive the dialog. Signals are connected
// after the first fill, so that loading the fields does not run the handlers.
CToolSetupDlg::CToolSetupDlg(CMillToolConfiguration& tool, std::vector<std::string> otherToolIDs,
                             const CMaterial& materials, QWidget* parent)
    : QDialog(parent),
      m_tool(tool),
      m_working(tool),
      m_otherToolIDs(std::move(otherToolIDs)),
      m_materials(materials)
{
    setObjectName(QStringLiteral("toolSetupDlg"));
    setWindowTitle(UiString(UI_STRING::kToolSetup));
    BuildControls();
    const CToolGeneralInfo& general = m_working.GetGeneralInfo();
    m_description->setText(QString::fromStdString(general.GetDescription()));
    m_comment->setPlainText(QString::fromStdString(general.GetComments()));
    m_toolNumber->setText(QString::fromStdString(general.GetToolNumber()));
    m_toolID->setText(QString::fromStdString(general.GetToolID()));
    ShowPage();
    FillMaterials(true);
    // Created before ConnectControls, because OnUnitsChanged uses it. It lives as long as the
    // dialog; its button only shows and raises it, while OnUnitsChanged and OnToolGeometry keep
    // its unit and diameter up to date.
    m_calculator =
        new CSpeedFeedDlg(m_working.GetUnits(), m_working.GetGeometry().GetMainDiameter(), this);
    ConnectControls();
    UpdateControls();
    LinkLabelsToControls(*this);
}

void CToolSetupDlg::BuildControls()
{
    const auto named = [](auto* widget, const char* name) {
        widget->setObjectName(QString::fromLatin1(name));
        return widget;
    };
    m_material = named(new QComboBox, "material");
    m_description = named(new QLineEdit, "description");
    m_comment = named(new QPlainTextEdit, "comment");
    // Tab moves on to the next field and does not type a tab character into the comment.
    m_comment->setTabChangesFocus(true);
    m_toolNumber = named(new QLineEdit, "toolNumber");
    // Lets the user type digits only; the star also allows an empty number.
    m_toolNumber->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
    m_toolID = named(new QLineEdit, "toolID");
    m_units = named(new QComboBox, "units");
    std::vector<CUnits::CRateDescription> rates;
    CUnits::GetRateDescriptions(rates);
    for (const CUnits::CRateDescription& rate : rates)
        m_units->addItem(QString::fromStdString(rate.name), ToFileNumber(rate.id));
    // Sorted by the shown name. The position then says nothing about the unit, which is why the
    // code finds entries by their data, the unit's file number.
    m_units->model()->sort(0);
    m_useDefault = named(new QCheckBox(UiString(UI_STRING::kUseDefaultMaterial)), "useDefault");
    m_dragPage = new CDragToolChildDlg;
    m_rotatingPage = new CRotatingToolChildDlg;

    auto* identity = new QFormLayout;
    identity->addRow(UiString(UI_STRING::kToolDescription), m_description);
    identity->addRow(UiString(UI_STRING::kComment), m_comment);
    identity->addRow(UiString(UI_STRING::kToolNumberInMill), m_toolNumber);
    identity->addRow(UiString(UI_STRING::kToolID), m_toolID);
    identity->addRow(UiString(UI_STRING::kUnits), m_units);
    auto* material = new QFormLayout;
    material->addRow(UiString(UI_STRING::kMaterial), m_material);
    material->addRow(m_useDefault);

    auto* commands = new QHBoxLayout;
    const auto addCommand = [this, commands](unsigned text, const char* name, auto handler) {
        auto* button = new QPushButton(UiString(text));
        button->setObjectName(QString::fromLatin1(name));
        // A push button in a dialog is auto-default at first and would take Enter while it has the
        // focus; with this off, Enter reaches the dialog's default button.
        button->setAutoDefault(false);
        connect(button, &QPushButton::clicked, this, handler);
        commands->addWidget(button);
        return button;
    };
    addCommand(UI_STRING::kToolGeometry, "toolGeometry", &CToolSetupDlg::OnToolGeometry);
    addCommand(UI_STRING::kSelectMaterials, "selectMaterials", &CToolSetupDlg::OnSelectMaterials);
    addCommand(UI_STRING::kCopy, "copySettings", &CToolSetupDlg::OnCopySettings);
    m_paste = addCommand(UI_STRING::kPaste, "pasteSettings", &CToolSetupDlg::OnPasteSettings);
    // Sized to its picture and caption; Enter goes to the dialog's OK, as it always did.
    auto* calculator = new CImageButton(UiString(UI_STRING::kCalculator),
                                        EButtonPicture::Calculator, EEnterKey::GoesToDialog);
    calculator->setObjectName(QStringLiteral("calculator"));
    calculator->setToolTip(UiString(UI_STRING::kCalculatorTip));
    connect(calculator, &QToolButton::clicked, this, [this] {
        m_calculator->show();
        m_calculator->raise();
    });
    commands->addWidget(calculator);

    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
    connect(buttons, &QDialogButtonBox::accepted, this, &CToolSetupDlg::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &CToolSetupDlg::reject);
    AddHelpButton(*buttons);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(identity);
    layout->addLayout(commands);
    layout->addLayout(material);
    // Both pages stay in the layout for the dialog's life, and ShowPage makes one of them visible.
    layout->addWidget(m_dragPage);
    layout->addWidget(m_rotatingPage);
    layout->addWidget(buttons);
}

// The material list reports changes made by the program too, so FillMaterials has to block its
// signals. The unit list uses activated, which the user's choice alone sends, so setting its index
// in code does not run OnUnitsChanged.
void CToolSetupDlg::ConnectControls()
{
    connect(m_material, &QComboBox::currentIndexChanged, this, &CToolSetupDlg::OnMaterialChanged);
    connect(m_units, &QComboBox::activated, this, &CToolSetupDlg::OnUnitsChanged);
    connect(m_useDefault, &QCheckBox::toggled, this, &CToolSetupDlg::UpdateControls);
    // Paste follows the clipboard while the dialog is open, including copies made by another
    // program.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this,
            &CToolSetupDlg::UpdateControls);
}

// Asks the working copy and not m_tool, so the answer changes as soon as the geometry dialog is
// accepted.
bool CToolSetupDlg::IsDragTool() const
{
    return m_working.GetGeometry().GetEndType() == CMillToolGeometry::END_DRAG;
}

EToolKind CToolSetupDlg::ToolKind() const
{
    return IsDragTool() ? EToolKind::Drag : EToolKind::Rotating;
}

void CToolSetupDlg::ShowPage()
{
    m_dragPage->setVisible(IsDragTool());
    m_rotatingPage->setVisible(!IsDragTool());
}

// Goes by m_currentMaterialIndex and not by the list's own current index. While OnMaterialChanged
// runs, the list already stands on the new material but the page still holds the old one's values.
// The index must be set, which FillMaterials(true) does.
int CToolSetupDlg::CurrentMaterial() const
{
    assert(m_currentMaterialIndex >= 0);
    return m_material->itemData(m_currentMaterialIndex).toInt();
}

// Looks the configuration up afresh on each call, and gives null when the tool has none for the
// material. The pointer leads into m_working's configurations, so it must not be kept across
// adding or erasing one.
CMillToolConfigurationGeneric* CToolSetupDlg::CurrentConfiguration()
{
    const int material = CurrentMaterial();
    auto& configurations = m_working.GetConfigurations();
    const auto found =
        std::find_if(configurations.begin(), configurations.end(),
                     [material](const auto& each) { return each.GetMaterial() == material; });
    return found == configurations.end() ? nullptr : &*found;
}

// With refill the material list is rebuilt and its first entry becomes current; without it only
// the page is loaded again for the current material. Neither stores the page first, so a caller
// that wants the typed values kept calls StoreCurrent before.
void CToolSetupDlg::FillMaterials(bool refill)
{
    if (refill) {
        // Clearing and filling the list would otherwise run OnMaterialChanged, whose StoreCurrent
        // would write the page's values into whatever material the half-built list names.
        const QSignalBlocker quiet(m_material);
        m_material->clear();
        // A tool with the same settings for all materials gets a single entry, which stands for
        // the default configuration.
        if (m_working.GetAllSame()) {
            m_material->addItem(UiString(UI_STRING::kAllMaterialsSame), CMaterial::kDefault);
        } else {
            std::vector<CMaterial::CMaterialDescription> offered;
            m_materials.GetDescriptions(offered, true, true);
            for (const CMaterial::CMaterialDescription& each : offered)
                if (m_working.SupportsMaterial(each.id))
                    m_material->addItem(QString::fromStdString(each.name), each.id);
        }
        m_currentMaterialIndex = 0;
        m_material->setCurrentIndex(0);
    }
    const CMillToolConfigurationGeneric* configuration = CurrentConfiguration();
    {
        // Keeps the toggled signal from running UpdateControls before the page and units are
        // loaded; it is called once at the end. The default material cannot refer to itself, so
        // its box is unticked.
        const QSignalBlocker quiet(m_useDefault);
        m_useDefault->setChecked(CurrentMaterial() != CMaterial::kDefault &&
                                 configuration != nullptr && configuration->GetUseDefault());
    }
    if (configuration != nullptr) {
        if (IsDragTool())
            m_dragPage->LoadSettings(*configuration);
        else
            m_rotatingPage->LoadSettings(*configuration);
    }
    m_units->setCurrentIndex(m_units->findData(ToFileNumber(m_working.GetUnits())));
    m_dragPage->SetUnitLabels(m_working.GetUnits());
    m_rotatingPage->SetUnitLabels(m_working.GetUnits());
    UpdateControls();
}

// Writes the page into the configuration that CurrentMaterial names. For a material that uses the
// default only the flag is stored, and the method leaves the configuration's own numbers as they
// were. Without a configuration nothing is stored.
void CToolSetupDlg::StoreCurrent()
{
    CMillToolConfigurationGeneric* configuration = CurrentConfiguration();
    if (configuration == nullptr) return;
    if (CurrentMaterial() != CMaterial::kDefault) {
        configuration->SetUseDefault(m_useDefault->isChecked());
        if (m_useDefault->isChecked()) return;
    }
    if (IsDragTool())
        m_dragPage->StoreSettings(*configuration);
    else
        m_rotatingPage->StoreSettings(*configuration);
}

// The order is the point. When the list goes from entry 0 to entry 2, StoreCurrent still sees 0
// and saves the page there; then the index becomes 2 and FillMaterials loads that material. An
// index of -1 means no entry and is ignored.
void CToolSetupDlg::OnMaterialChanged(int index)
{
    if (index < 0) return;
    StoreCurrent();
    m_currentMaterialIndex = index;
    FillMaterials(false);
}

void CToolSetupDlg::UpdateControls()
{
    // The index is tested first because CurrentMaterial asserts that it is not negative.
    m_useDefault->setEnabled(m_currentMaterialIndex >= 0 &&
                             CurrentMaterial() != CMaterial::kDefault);
    m_paste->setEnabled(TOOL_CLIPBOARD::HasSettings(*QApplication::clipboard()));
    // Reads the enabled state set above: on the default material the box is disabled, so the pages
    // are never told there to use the default.
    const bool useDefault = m_useDefault->isEnabled() && m_useDefault->isChecked();
    m_dragPage->SetUseDefault(useDefault);
    m_rotatingPage->SetUseDefault(useDefault);
}

void CToolSetupDlg::OnUnitsChanged()
{
    // Turns the file number stored with the entry back into a unit; a number that stands for none
    // gives no value, and nothing changes.
    const auto unit = CodeFromFileNumber<ERateUnit>(m_units->currentData().toInt());
    if (!unit) return;
    m_working.SetUnits(*unit);
    m_dragPage->SetUnitLabels(*unit);
    m_rotatingPage->SetUnitLabels(*unit);
    m_calculator->SetRateUnits(*unit);
}

void CToolSetupDlg::OnToolGeometry()
{
    // The page's values go to the copy first: a tool that becomes a drag tool (or stops being
    // one) shows the settings of its new kind, which the copy holds beside the others.
    StoreCurrent();
    // The dialog edits the working copy's geometry, so cancelling the tool setup also drops an
    // accepted geometry. Its result is not needed: after a cancel the geometry is unchanged and
    // the steps below only show it again.
    CToolGeometryDlg(m_working.GetGeometry(), this).exec();
    ShowPage();
    FillMaterials(false);
    m_calculator->SetDiameter(m_working.GetGeometry().GetMainDiameter());
}

// Brings the configurations in line with the chosen materials: those no longer chosen are erased,
// missing ones are added and the rest keep their settings. If the tool has the default, A and B
// and the user picks B and C, A goes, C is added, and the default and B stay.
void CToolSetupDlg::OnSelectMaterials()
{
    // Must come first, as the final refill moves to the first material and loads the page without
    // saving it.
    StoreCurrent();
    std::vector<CMaterial::TYPE> selected;
    for (const CMillToolConfigurationGeneric& each : m_working.GetConfigurations())
        selected.push_back(each.GetMaterial());
    CMaterialSelectionDlg selection(m_materials, selected, m_working.GetAllSame(), this);
    if (selection.exec() != QDialog::Accepted) return;
    m_working.SetAllSame(selection.GetAllSame());
    // With the same settings for all materials the list holds the default alone, so the
    // configurations of the other materials are erased. The default is added in either case, as
    // the materials that use it depend on it.
    selected = m_working.GetAllSame() ? std::vector<CMaterial::TYPE>{} : selection.GetSelected();
    selected.push_back(CMaterial::kDefault);
    std::erase_if(m_working.GetConfigurations(), [&selected](const auto& each) {
        return std::find(selected.begin(), selected.end(), each.GetMaterial()) == selected.end();
    });
    for (const CMaterial::TYPE material : selected) {
        bool found = false;
        // Looks through the configurations as they are now, including those just added, so a
        // material that appears twice in the list is added once.
        for (const CMillToolConfigurationGeneric& each : m_working.GetConfigurations())
            found = found || each.GetMaterial() == material;
        if (found) continue;
        CMillToolConfigurationGeneric added;
        added.SetMaterial(material);
        m_working.AddConfiguration(added);
    }
    FillMaterials(true);
}

// Takes the values from the page and not from m_working, so numbers typed but not yet stored are
// copied too.
void CToolSetupDlg::OnCopySettings()
{
    // The page shows the values in the tool's rate unit, and the clipboard names it.
    CMillToolConfigurationGeneric copied;
    copied.SetUnits(m_working.GetUnits());
    if (IsDragTool())
        m_dragPage->StoreSettings(copied);
    else
        m_rotatingPage->StoreSettings(copied);
    // The block carries values of its own, even when the material on the page uses the default.
    copied.SetUseDefault(false);
    TOOL_CLIPBOARD::PutSettings(*QApplication::clipboard(), copied, ToolKind());
    QApplication::beep();
}

// Reads into a fresh configuration and loads the page from it; after a failure the page is
// untouched. On success only the page changes here, and m_working gets the values through a later
// StoreCurrent, under that method's rules.
void CToolSetupDlg::OnPasteSettings()
{
    // The values are taken in the tool's rate unit, which the page shows.
    CMillToolConfigurationGeneric pasted;
    pasted.SetUnits(m_working.GetUnits());
    const CResultWMessages taken =
        TOOL_CLIPBOARD::TakeSettings(*QApplication::clipboard(), pasted, ToolKind());
    if (taken.Failed()) {
        // What the text says of itself (a value missing, the other kind of tool) is listed; a
        // clipboard that holds no readable text has only the one message.
        if (!taken.HasMessages()) {
            QMessageBox::warning(this, windowTitle(), UiString(UI_STRING::kProblemPasting));
            return;
        }
        CErrorWarningsDlg refused(this, UiString(UI_STRING::kProblemPasting), false,
                                  CErrorWarningsDlg::kShowOK, taken);
        [[maybe_unused]] const int answer = AskOver(refused);
        return;
    }
    // Without a configuration for the material StoreCurrent would have nowhere to put the values,
    // so none are shown.
    if (CurrentConfiguration() == nullptr) return;
    if (IsDragTool())
        m_dragPage->LoadSettings(pasted);
    else
        m_rotatingPage->LoadSettings(pasted);
    // What the paste replaced is said over the pages that now show the values used, as the
    // tool library's own problems are when it is read.
    if (!taken.HasMessages()) return;
    CErrorWarningsDlg replaced(this, UiString(UI_STRING::kProblemPasting), false,
                               CErrorWarningsDlg::kShowOK, taken);
    [[maybe_unused]] const int answer = AskOver(replaced);
}

// Gathers the whole form into m_working, validates it and then overwrites the caller's tool. A
// refusal at any step leaves m_tool unchanged and the dialog open, and the next OK reads the
// fields again.
void CToolSetupDlg::accept()
{
    // Comes before StoreCurrent, so that the page is not stored while a field lacks its number.
    if (!CheckNumbersEntered(*this)) return;
    StoreCurrent();
    CToolGeneralInfo& general = m_working.GetGeneralInfo();
    general.SetDescription(m_description->text().toStdString());
    general.SetComments(m_comment->toPlainText().toStdString());
    general.SetToolID(m_toolID->text().toStdString());
    general.SetToolNumber(m_toolNumber->text().toStdString());
    // Shows the ID as the working copy now holds it, which is the text compared with the other
    // tools below.
    m_toolID->setText(QString::fromStdString(general.GetToolID()));
    CResultWMessages result;
    // The tool cannot see its neighbours, so the caller's list of their IDs is searched here. The
    // error is joined with the messages of Validate, and the user sees them together.
    if (std::find(m_otherToolIDs.begin(), m_otherToolIDs.end(), general.GetToolID()) !=
        m_otherToolIDs.end())
        result.AddError(UI_STRING::kToolIDInUse);
    result &= m_working.Validate();
    if (!AcceptValidation(this, UiString(UI_STRING::kToolErrorsTitle), result)) return;
    // The one place where the caller's tool is written. For an edit in the tool library this is
    // the library's own element, so it must come after the validation.
    m_tool = m_working;
    QDialog::accept();
}
