#include "ui/app/mirvexapp.h"

#include "core/filecode.h"
#include "core/stringtable.h"
#include "cuts/parts/basepart.h"
#include "document/partfile.h"
#include "ui/base/numberedit.h"
#include "ui/base/uistrings.h"
#include "ui/dialogs/cleancutsdlg.h"
#include "ui/dialogs/cutorderdlg.h"
#include "ui/dialogs/errorwarningsdlg.h"
#include "ui/dialogs/filedialog.h"
#include "ui/dialogs/partdlg.h"
#include "ui/libraries/missingentrydlgs.h"
#include "ui/taskdialog/xtaskdialogclient.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QInputDialog>
#include <QLocale>
#include <QScreen>
#include <QSettings>
#include <QStringList>

using namespace TASK_DIALOG;

namespace {

constexpr unsigned kFileChangedTitle = 1030;
constexpr unsigned kSaveChangesQuestion = 61699;  // "Save changes to %1?"
constexpr unsigned kSaveCurrentName = 1028;
constexpr unsigned kSaveOtherName = 1029;
constexpr unsigned kDoNotSave = 1026;
constexpr unsigned kCancelOperation = 1027;
constexpr unsigned kToolsInvalidTitle = 664;
constexpr unsigned kToolsInvalidInstruction = 670;
constexpr unsigned kDoNotShowAgain = 198;  // "Do not show this dialog again."
constexpr int kSaveButton = 100;
constexpr int kSaveAsButton = 101;
constexpr int kDontSaveButton = 102;
constexpr int kCancelButton = 103;
constexpr int kCopyNamesButton = 100;

QString ToQString(const std::string& text)
{
    return QString::fromStdString(text);
}

// The settings of the remembered choices.
const QString kTabHeightKey = QStringLiteral("RememberedChoices/TabHeight");
const QString kTabHeightUnitsKey = QStringLiteral("RememberedChoices/TabHeightUnits");
const QString kTabLengthKey = QStringLiteral("RememberedChoices/TabLength");
const QString kTabLengthUnitsKey = QStringLiteral("RememberedChoices/TabLengthUnits");
const QString kTabTypeKey = QStringLiteral("RememberedChoices/TabType");

QString NoticeKey(EOptOutNotice notice)
{
    switch (notice) {
    case EOptOutNotice::DrillConversion:
        return QStringLiteral("RememberedChoices/HideDrillConversionNotice");
    case EOptOutNotice::DrillOffsetTooSmall:
        return QStringLiteral("RememberedChoices/HideDrillOffsetTooSmallNotice");
    case EOptOutNotice::DrillOffsetSpecified:
        return QStringLiteral("RememberedChoices/HideDrillOffsetSpecifiedNotice");
    case EOptOutNotice::ToolPathOffset:
        return QStringLiteral("RememberedChoices/HideToolPathOffsetNotice");
    }
    return QStringLiteral("RememberedChoices/HideUnknownNotice");
}

ELengthUnit SettingsUnit(int number)
{
    return CodeFromFileNumber<ELengthUnit>(number).value_or(ELengthUnit::Inches);
}

// Gives dialog the caption, main instruction, content and icon of what the core tells or asks;
// Esc closes it as its buttons do.
void SetUpMessage(CXTaskDialogClient& dialog, const std::string& title,
                  const std::string& instruction, const std::string& content, EIcon icon)
{
    dialog.SetWindowTitle(title);
    dialog.SetMainInstruction(instruction);
    dialog.SetContent(content);
    dialog.SetMainIcon(icon);
    dialog.ModifyFlags(0, AllowCancellation);
}

void ShowNotice(QWidget* parent, const std::string& title, const std::string& instruction,
                const std::string& content, EIcon icon, const std::string& details = {})
{
    CXTaskDialogClient dialog(parent);
    SetUpMessage(dialog, title, instruction, content, icon);
    if (!details.empty()) dialog.SetExpandedInformation(details);
    dialog.DoModal();
}

}  // namespace

CMirvexApp::CMirvexApp(CMirvexAppFolders folders, QSettings& settings)
    : m_folders(std::move(folders)),
      m_settings(settings),
      m_toolSnapshot(std::make_shared<const CMillToolLibrary>())
{
    SetApplicationServices(&m_services);
}

CMirvexApp::~CMirvexApp()
{
    SetApplicationServices(nullptr);
}

std::vector<CResultWMessages> CMirvexApp::LoadLibraries()
{
    CResultWMessages tools = m_tools.LoadUserLibrary(m_folders.userData, m_folders.defaults);
    tools.SetTitle(UiString(UI_STRING::kToolLibrary).toStdString());
    m_toolSnapshot = std::make_shared<const CMillToolLibrary>(m_tools);
    CResultWMessages machine =
        m_machine.LoadUserConfiguration(m_folders.userData, m_folders.defaults);
    machine.SetTitle(UiString(UI_STRING::kMachineConfiguration).toStdString());
    CResultWMessages materials =
        m_materials.LoadUserLibrary(m_folders.userData, m_folders.defaults);
    materials.SetTitle(UiString(UI_STRING::kMaterialsLibrary).toStdString());

    std::vector<CResultWMessages> problems;
    for (CResultWMessages* result : {&tools, &machine, &materials})
        if (result->HasMessages()) problems.push_back(std::move(*result));
    return problems;
}

double CMirvexApp::GetCurveApproximation() const
{
    return m_machine.GetCurveApproximation();
}

ELengthUnit CMirvexApp::GetCurveApproximationUnits() const
{
    return m_machine.GetDefaultLengthUnits();
}

ELengthUnit CMirvexApp::GetDocumentUnits() const
{
    return PartUnitsOrInches(m_document.GetPart());
}

int CMirvexApp::GetNextCutId()
{
    return m_document.AllocateCutId();
}

std::string CMirvexApp::GetMaterialName(int material) const
{
    return m_materials.GetName(material);
}

bool CMirvexApp::GetMachineUsesSpeedChanger() const
{
    return m_machine.GetUseSpeedChanger();
}

std::shared_ptr<CBasePartContainer> CMirvexApp::GetPartContainer() const
{
    return m_document.GetPartContainer();
}

int CMirvexApp::GetCurrentLayerIndex() const
{
    return m_document.GetCurrentLayerIndex();
}

void CMirvexApp::RegisterCut(const CSharedPointerWContainer& cut, bool add)
{
    m_document.RegisterCut(cut, add);
}

bool CMirvexApp::IsCutRegistered(const CSharedPointerWContainer& cut) const
{
    return m_document.IsCutInDocument(cut);
}

bool CMirvexApp::DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants)
{
    // Cuts that are not (or no longer) registered cannot be selected.
    if (!m_document.IsCutInDocument(cut)) return false;
    return m_document.DeselectCut(cut, withDescendants, true);
}

void CMirvexApp::TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut)
{
    m_document.TakeCutListNode(nodes, cut);
}

void CMirvexApp::ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept
{
    m_document.ReturnCutListNode(list, node);
}

CResultWMessages CMirvexApp::SetMachineConfiguration(const CMillMachineConfiguration& configuration)
{
    m_machine = configuration;
    return m_machine.Save(m_folders.userData / kMachineFileName);
}

CResultWMessages CMirvexApp::SetToolLibrary(const CMillToolLibrary& tools)
{
    m_tools = tools;
    m_toolSnapshot = std::make_shared<const CMillToolLibrary>(m_tools);
    return m_tools.Save(m_folders.userData / kToolLibraryFileName);
}

CResultWMessages CMirvexApp::SetMaterials(const CMaterial& materials)
{
    m_materials = materials;
    return m_materials.Save(m_folders.userData / kMaterialsFileName);
}

CMaterial::CMaterialUsers CMirvexApp::GetMaterialUsers() const
{
    CMaterial::CMaterialUsers users;
    users.tools = &m_tools;
    if (!m_document.IsPartUndefined()) users.partMaterial = m_document.GetPart()->GetMaterial();
    users.machineDefaultMaterial = m_machine.GetDefaultMaterial();
    return users;
}

std::shared_ptr<const CMillMachineConfiguration> CMirvexApp::GetMachineConfigurationSnapshot() const
{
    return std::make_shared<const CMillMachineConfiguration>(m_machine);
}

std::optional<CRememberedTabDefaults> CMirvexApp::GetRememberedTabDefaults() const
{
    if (!m_settings.contains(kTabHeightKey)) return std::nullopt;
    // Settings are read back as they were written, but a damaged file must not give a tab of no
    // size or an unknown unit: those values fall back to the first defaults.
    bool heightRead = false;
    bool lengthRead = false;
    CRememberedTabDefaults defaults;
    defaults.height = m_settings.value(kTabHeightKey).toDouble(&heightRead);
    defaults.length = m_settings.value(kTabLengthKey).toDouble(&lengthRead);
    defaults.heightUnits = SettingsUnit(m_settings.value(kTabHeightUnitsKey).toInt());
    defaults.lengthUnits = SettingsUnit(m_settings.value(kTabLengthUnitsKey).toInt());
    defaults.type = m_settings.value(kTabTypeKey).toInt();
    if (!heightRead || !lengthRead || !(defaults.height > 0.0) || !(defaults.length > 0.0))
        return std::nullopt;
    return defaults;
}

void CMirvexApp::SetRememberedTabDefaults(const CRememberedTabDefaults& defaults)
{
    m_settings.setValue(kTabHeightKey, defaults.height);
    m_settings.setValue(kTabHeightUnitsKey, ToFileNumber(defaults.heightUnits));
    m_settings.setValue(kTabLengthKey, defaults.length);
    m_settings.setValue(kTabLengthUnitsKey, ToFileNumber(defaults.lengthUnits));
    m_settings.setValue(kTabTypeKey, defaults.type);
}

bool CMirvexApp::IsNoticeOptedOut(EOptOutNotice notice) const
{
    return m_settings.value(NoticeKey(notice), false).toBool();
}

void CMirvexApp::SetNoticeOptedOut(EOptOutNotice notice)
{
    m_settings.setValue(NoticeKey(notice), true);
}

int CMirvexApp::GetScreenHeight() const
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    return screen == nullptr ? 0 : screen->geometry().height();
}

std::shared_ptr<const CCountFormat> CMirvexApp::GetCountFormat() const
{
    return std::make_shared<const CLocaleCountFormat>(QLocale());
}

void CMirvexApp::ReportResult(const CResultWMessages& result)
{
    if (!result.HasMessages()) return;
    // The title is the dialog's caption; the page lists the messages without repeating it.
    CResultWMessages untitled = result;
    untitled.SetTitle(std::string_view());
    const QString caption = result.GetTitle().empty() ? QCoreApplication::applicationName()
                                                      : ToQString(result.GetTitle());
    CErrorWarningsDlg dialog(m_dialogParent, caption, false, CErrorWarningsDlg::kShowOK, untitled);
    dialog.exec();
}

bool CMirvexApp::ChooseMissingMaterial(int& material)
{
    CMaterialMissingDlg dialog(m_materials, m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) return false;
    material = dialog.GetMaterial();
    return true;
}

bool CMirvexApp::ChooseMissingDefaultTool(int material, std::string& toolID)
{
    CDefaultToolMissingDlg dialog(m_tools, material, m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) return false;
    toolID = dialog.GetToolID();
    return true;
}

void CMirvexApp::ShowError(const std::string& title, const std::string& instruction,
                           const std::string& content, const std::string& details)
{
    ShowNotice(m_dialogParent, title, instruction, content, EIcon::Error, details);
}

void CMirvexApp::ShowInformation(const std::string& title, const std::string& instruction,
                                 const std::string& content)
{
    ShowNotice(m_dialogParent, title, instruction, content, EIcon::Information);
}

bool CMirvexApp::ShowWarningWithOptOut(const std::string& title, const std::string& instruction,
                                       const std::string& content)
{
    CXTaskDialogClient dialog(m_dialogParent);
    SetUpMessage(dialog, title, instruction, content, EIcon::Warning);
    dialog.SetVerificationText(kDoNotShowAgain);
    dialog.DoModal();
    return dialog.IsVerificationChecked();
}

bool CMirvexApp::AskYesNo(const std::string& title, const std::string& instruction,
                          const std::string& content)
{
    CXTaskDialogClient dialog(m_dialogParent);
    SetUpMessage(dialog, title, instruction, content, EIcon::Information);
    dialog.SetCommonButtons(YesButton | NoButton);
    // Return or a stray click must not start what the user did not agree to.
    dialog.SetDefaultButton(IDNO);
    return dialog.DoModal() == IDYES;
}

ESaveChangesAnswer CMirvexApp::AskSaveChanges(const std::string& name)
{
    CXTaskDialogClient dialog(m_dialogParent);
    dialog.SetWindowTitle(kFileChangedTitle);
    dialog.SetMainInstruction(ToQString(GetResourceString(kSaveChangesQuestion))
                                  .replace(QStringLiteral("%1"), ToQString(name))
                                  .toStdString());
    dialog.SetMainIcon(EIcon::Warning);
    dialog.SetButtons({{kSaveButton, kSaveCurrentName},
                       {kSaveAsButton, kSaveOtherName},
                       {kDontSaveButton, kDoNotSave},
                       {kCancelButton, kCancelOperation}},
                      kSaveButton);
    dialog.ModifyFlags(0, UseCommandLinks | AllowCancellation);
    switch (dialog.DoModal()) {
    case kSaveButton:
        return ESaveChangesAnswer::Save;
    case kSaveAsButton:
        return ESaveChangesAnswer::SaveAs;
    case kDontSaveButton:
        return ESaveChangesAnswer::DontSave;
    default:
        return ESaveChangesAnswer::Cancel;
    }
}

bool CMirvexApp::AskSavePath(std::filesystem::path& path)
{
    return AskPartFilePath(m_dialogParent, true, path);
}

std::unique_ptr<CBasePart> CMirvexApp::AskForPart(const CBasePart* current)
{
    CPartDlg dialog(current, m_tools, m_materials, m_machine.GetDefaultMaterial(), m_dialogParent);
    if (dialog.exec() != QDialog::Accepted) return nullptr;
    return dialog.TakePart();
}

bool CMirvexApp::AskCutOrder(CCutList& order)
{
    CCutOrderDlg dialog(order, m_dialogParent);
    return dialog.exec() == QDialog::Accepted;
}

bool CMirvexApp::AskMinimumCutArea(double& area)
{
    CCleanCutsDlg dialog(area, m_dialogParent);
    return dialog.exec() == QDialog::Accepted;
}

void CMirvexApp::ShowInvalidCutTools(const std::vector<std::string>& cutNames)
{
    QStringList names;
    for (const std::string& name : cutNames)
        names.append(ToQString(name));
    const QString joined = names.join(QLatin1Char('\n'));

    // The names go to the clipboard only when the user asks: the clipboard may hold the user's
    // own data.
    CXTaskDialogClient dialog(m_dialogParent);
    dialog.SetWindowTitle(kToolsInvalidTitle);
    dialog.SetMainInstruction(kToolsInvalidInstruction, -1);
    dialog.SetContent(joined.toStdString());
    dialog.SetMainIcon(EIcon::Warning);
    dialog.SetButtons(
        std::vector<CTaskDialogButton>{
            {kCopyNamesButton, UiString(UI_STRING::kCopyNames).toStdString()}},
        0);
    dialog.SetCommonButtons(OkButton);
    dialog.SetDefaultButton(IDOK);
    dialog.ModifyFlags(0, AllowCancellation);
    if (dialog.DoModal() == kCopyNamesButton) QGuiApplication::clipboard()->setText(joined);
}
