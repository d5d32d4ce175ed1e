#include "document/documentservices.h"

#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"

CDocumentServices::CDocumentServices(CApplicationServices& application, CMirvexDoc& document)
    : m_application(application),
      m_document(document)
{}

ELengthUnit CDocumentServices::GetDocumentUnits() const
{
    const CBasePart* part = m_document.GetPart();
    return part == nullptr ? ELengthUnit::Inches : part->GetUnits();
}

int CDocumentServices::GetNextCutId()
{
    return m_document.AllocateCutId();
}

std::shared_ptr<CBasePartContainer> CDocumentServices::GetPartContainer() const
{
    return m_document.GetPartContainer();
}

int CDocumentServices::GetCurrentLayerIndex() const
{
    return m_document.GetCurrentLayerIndex();
}

void CDocumentServices::RegisterCut(const CSharedPointerWContainer& cut, bool add)
{
    m_document.RegisterCut(cut, add);
}

bool CDocumentServices::IsCutRegistered(const CSharedPointerWContainer& cut) const
{
    return m_document.IsCutInDocument(cut);
}

bool CDocumentServices::DeselectCut(const CSharedPointerWContainer& cut, bool withDescendants)
{
    // Cuts that are not (or no longer) registered cannot be selected.
    if (!m_document.IsCutInDocument(cut)) return false;
    return m_document.DeselectCut(cut, withDescendants, true);
}

double CDocumentServices::GetCurveApproximation() const
{
    return m_application.GetCurveApproximation();
}

ELengthUnit CDocumentServices::GetCurveApproximationUnits() const
{
    return m_application.GetCurveApproximationUnits();
}

void CDocumentServices::ReportResult(const CResultWMessages& result)
{
    m_application.ReportResult(result);
}

std::string CDocumentServices::GetMaterialName(int material) const
{
    return m_application.GetMaterialName(material);
}

bool CDocumentServices::GetMachineUsesSpeedChanger() const
{
    return m_application.GetMachineUsesSpeedChanger();
}

const CMillToolLibrary& CDocumentServices::GetToolLibrary() const
{
    return m_application.GetToolLibrary();
}

const CMaterial& CDocumentServices::GetMaterials() const
{
    return m_application.GetMaterials();
}

std::shared_ptr<const CMillToolLibrary> CDocumentServices::GetToolLibrarySnapshot() const
{
    return m_application.GetToolLibrarySnapshot();
}

bool CDocumentServices::ChooseMissingMaterial(int& material)
{
    return m_application.ChooseMissingMaterial(material);
}

bool CDocumentServices::ChooseMissingDefaultTool(int material, std::string& toolID)
{
    return m_application.ChooseMissingDefaultTool(material, toolID);
}

void CDocumentServices::ShowError(const std::string& title, const std::string& instruction,
                                  const std::string& content, const std::string& details)
{
    m_application.ShowError(title, instruction, content, details);
}

ESaveChangesAnswer CDocumentServices::AskSaveChanges(const std::string& name)
{
    return m_application.AskSaveChanges(name);
}

bool CDocumentServices::AskSavePath(std::filesystem::path& path)
{
    return m_application.AskSavePath(path);
}

std::unique_ptr<CBasePart> CDocumentServices::AskForPart(const CBasePart* current)
{
    return m_application.AskForPart(current);
}

bool CDocumentServices::AskCutOrder(CCutList& order)
{
    return m_application.AskCutOrder(order);
}

bool CDocumentServices::AskMinimumCutArea(double& area)
{
    return m_application.AskMinimumCutArea(area);
}

void CDocumentServices::ShowInformation(const std::string& title, const std::string& instruction,
                                        const std::string& content)
{
    m_application.ShowInformation(title, instruction, content);
}

bool CDocumentServices::ShowWarningWithOptOut(const std::string& title,
                                              const std::string& instruction,
                                              const std::string& content)
{
    return m_application.ShowWarningWithOptOut(title, instruction, content);
}

bool CDocumentServices::AskYesNo(const std::string& title, const std::string& instruction,
                                 const std::string& content)
{
    return m_application.AskYesNo(title, instruction, content);
}

void CDocumentServices::ShowInvalidCutTools(const std::vector<std::string>& cutNames)
{
    m_application.ShowInvalidCutTools(cutNames);
}

CScopedDocumentServices::CScopedDocumentServices(CMirvexDoc& document)
    : m_previous(GetApplicationServices()),
      m_services(m_previous, document)
{
    SetApplicationServices(&m_services);
}

CScopedDocumentServices::~CScopedDocumentServices()
{
    SetApplicationServices(&m_previous);
}

std::shared_ptr<const CMillMachineConfiguration>
CDocumentServices::GetMachineConfigurationSnapshot() const
{
    return m_application.GetMachineConfigurationSnapshot();
}

std::optional<CRememberedTabDefaults> CDocumentServices::GetRememberedTabDefaults() const
{
    return m_application.GetRememberedTabDefaults();
}

void CDocumentServices::SetRememberedTabDefaults(const CRememberedTabDefaults& defaults)
{
    m_application.SetRememberedTabDefaults(defaults);
}

bool CDocumentServices::IsNoticeOptedOut(EOptOutNotice notice) const
{
    return m_application.IsNoticeOptedOut(notice);
}

void CDocumentServices::SetNoticeOptedOut(EOptOutNotice notice)
{
    m_application.SetNoticeOptedOut(notice);
}

int CDocumentServices::GetScreenHeight() const
{
    return m_application.GetScreenHeight();
}
