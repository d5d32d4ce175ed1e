#include "document/snapshotservices.h"

#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <cassert>
#include <utility>

CSnapshotServices::CSnapshotServices(std::shared_ptr<const CDocumentSnapshot> snapshot,
                                     CToolPatherLibraries libraries)
    : m_snapshot(std::move(snapshot)),
      m_libraries(std::move(libraries)),
      m_curveApproximation(GetApplicationServices().GetCurveApproximation()),
      m_curveApproximationUnits(GetApplicationServices().GetCurveApproximationUnits()),
      m_currentLayer(GetApplicationServices().GetCurrentLayerIndex()),
      m_screenHeight(GetApplicationServices().GetScreenHeight()),
      m_tabDefaults(GetApplicationServices().GetRememberedTabDefaults())
{
    assert(m_snapshot && m_libraries.machine && m_libraries.tools && m_libraries.materials &&
           "a worker's services need a snapshot and every library");
    for (const CCutList* cuts : {&m_snapshot->Cuts, &m_snapshot->Referenced}) {
        for (const CSharedPointerWContainer& cut : *cuts) {
            CCutArray all{cut};
            cut->GetCut()->GetChildren(all, true);
            for (const CSharedPointerWContainer& each : all)
                m_registry.insert(each.get());
        }
    }
    const CApplicationServices& application = GetApplicationServices();
    for (const EOptOutNotice notice :
         {EOptOutNotice::DrillConversion, EOptOutNotice::DrillOffsetTooSmall,
          EOptOutNotice::DrillOffsetSpecified})
        if (application.IsNoticeOptedOut(notice)) m_optedOut.insert(notice);
}

CResultWMessages CSnapshotServices::TakeReported()
{
    const std::lock_guard lock(m_reportedLock);
    return std::exchange(m_reported, CResultWMessages());
}

double CSnapshotServices::GetCurveApproximation() const
{
    return m_curveApproximation;
}

ELengthUnit CSnapshotServices::GetCurveApproximationUnits() const
{
    return m_curveApproximationUnits;
}

ELengthUnit CSnapshotServices::GetDocumentUnits() const
{
    const CBasePart* part = m_snapshot->Part ? m_snapshot->Part->GetPart() : nullptr;
    return part == nullptr ? ELengthUnit::Inches : part->GetUnits();
}

int CSnapshotServices::GetNextCutId()
{
    return m_nextCutId.fetch_add(1);
}

std::string CSnapshotServices::GetMaterialName(int material) const
{
    return m_libraries.materials->GetName(material);
}

bool CSnapshotServices::GetMachineUsesSpeedChanger() const
{
    return m_libraries.machine->GetUseSpeedChanger();
}

const CMillToolLibrary& CSnapshotServices::GetToolLibrary() const
{
    return *m_libraries.tools;
}

const CMaterial& CSnapshotServices::GetMaterials() const
{
    return *m_libraries.materials;
}

std::shared_ptr<const CMillToolLibrary> CSnapshotServices::GetToolLibrarySnapshot() const
{
    return m_libraries.tools;
}

std::shared_ptr<const CMillMachineConfiguration>
CSnapshotServices::GetMachineConfigurationSnapshot() const
{
    return m_libraries.machine;
}

std::optional<CRememberedTabDefaults> CSnapshotServices::GetRememberedTabDefaults() const
{
    const std::lock_guard lock(m_choicesLock);
    return m_tabDefaults;
}

void CSnapshotServices::SetRememberedTabDefaults(const CRememberedTabDefaults& defaults)
{
    const std::lock_guard lock(m_choicesLock);
    m_tabDefaults = defaults;
}

bool CSnapshotServices::IsNoticeOptedOut(EOptOutNotice notice) const
{
    const std::lock_guard lock(m_choicesLock);
    return m_optedOut.contains(notice);
}

void CSnapshotServices::SetNoticeOptedOut(EOptOutNotice notice)
{
    const std::lock_guard lock(m_choicesLock);
    m_optedOut.insert(notice);
}

int CSnapshotServices::GetScreenHeight() const
{
    return m_screenHeight;
}

std::shared_ptr<CBasePartContainer> CSnapshotServices::GetPartContainer() const
{
    return m_snapshot->Part;
}

int CSnapshotServices::GetCurrentLayerIndex() const
{
    return m_currentLayer;
}

void CSnapshotServices::RegisterCut(const CSharedPointerWContainer&, bool) {}

bool CSnapshotServices::IsCutRegistered(const CSharedPointerWContainer& cut) const
{
    return !cut.IsNull() && m_registry.contains(cut.get());
}

bool CSnapshotServices::DeselectCut(const CSharedPointerWContainer&, bool)
{
    return false;
}

void CSnapshotServices::ReportResult(const CResultWMessages& result)
{
    const std::lock_guard lock(m_reportedLock);
    m_reported &= result;
}

void CSnapshotServices::Keep(const std::string& title, const std::string& text, bool error)
{
    CResultWMessages kept;
    kept.SetTitle(title);
    const std::string message = text.empty() ? title : text;
    if (error)
        kept.AddError(message);
    else
        kept.AddWarning(message);
    ReportResult(kept);
}

void CSnapshotServices::ShowError(const std::string& title, const std::string& instruction,
                                  const std::string& content, const std::string& details)
{
    std::string message = content.empty() ? instruction : instruction + " " + content;
    if (!details.empty()) message += " " + details;
    Keep(title, message, true);
}

void CSnapshotServices::ShowInformation(const std::string& title, const std::string& instruction,
                                        const std::string& content)
{
    Keep(title, content.empty() ? instruction : instruction + " " + content, false);
}

bool CSnapshotServices::ShowWarningWithOptOut(const std::string& title,
                                              const std::string& instruction,
                                              const std::string& content)
{
    Keep(title, content.empty() ? instruction : instruction + " " + content, false);
    return false;
}

void CSnapshotServices::ShowInvalidCutTools(const std::vector<std::string>& cutNames)
{
    for (const std::string& name : cutNames)
        Keep("Tools Are Invalid", name, true);
}

bool CSnapshotServices::ChooseMissingMaterial(int&)
{
    return false;
}

bool CSnapshotServices::ChooseMissingDefaultTool(int, std::string&)
{
    return false;
}

ESaveChangesAnswer CSnapshotServices::AskSaveChanges(const std::string&)
{
    return ESaveChangesAnswer::Cancel;
}

bool CSnapshotServices::AskSavePath(std::filesystem::path&)
{
    return false;
}

std::unique_ptr<CBasePart> CSnapshotServices::AskForPart(const CBasePart*)
{
    return nullptr;
}

bool CSnapshotServices::AskCutOrder(CCutList&)
{
    return false;
}

bool CSnapshotServices::AskMinimumCutArea(double&)
{
    return false;
}

bool CSnapshotServices::AskYesNo(const std::string&, const std::string&, const std::string&)
{
    return false;
}
