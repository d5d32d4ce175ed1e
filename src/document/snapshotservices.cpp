/*
 * Answers a worker's questions from values fixed at construction, when the constructor copies the
 * installed settings and indexes the snapshot's cuts. Later reads of the snapshot, the libraries
 * and the copied numbers take no lock, because nothing here changes them. What does change is the
 * cut id counter, which is atomic, and the tab defaults and notice choices, which share
 * m_choicesLock. Reports gather in m_questions until TakeReported hands them over.
 */
#include "document/snapshotservices.h"

#include "cuts/basecut.h"
#include "cuts/parts/basepart.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <cassert>
#include <utility>

// The initializers ask the services installed at the moment of the call, so this object must be
// complete before it is installed itself.
CSnapshotServices::CSnapshotServices(std::shared_ptr<const CDocumentSnapshot> snapshot,
                                     CToolPatherLibraries libraries)
    : m_snapshot(std::move(snapshot)),
      m_libraries(std::move(libraries)),
      m_curveApproximation(GetLibraryServices().GetCurveApproximation()),
      m_curveApproximationUnits(GetLibraryServices().GetCurveApproximationUnits()),
      m_currentLayer(GetActiveDocumentServices().GetCurrentLayerIndex()),
      m_screenHeight(GetSettingsServices().GetScreenHeight()),
      m_countFormat(GetSettingsServices().GetCountFormat()),
      m_tabDefaults(GetSettingsServices().GetRememberedTabDefaults())
{
    // The members are tested because the parameters have been moved from by now.
    assert(m_snapshot && m_libraries.machine && m_libraries.tools && m_libraries.materials &&
           "a worker's services need a snapshot and every library");
    // The list starts with the top-level cut itself, so it is registered along with its members.
    // The set holds bare addresses, which m_snapshot keeps valid; a cut met twice is stored once.
    for (const CCutList* cuts : {&m_snapshot->Cuts, &m_snapshot->Referenced}) {
        for (const CSharedPointerWContainer& cut : *cuts) {
            CCutArray all{cut};
            cut->GetCut()->GetChildren(all, true);
            for (const CSharedPointerWContainer& each : all)
                m_registry.insert(each.get());
        }
    }
    const CSettingsServices& settings = GetSettingsServices();
    // Only the notices listed here are carried over. Another one reads as not opted out until
    // SetNoticeOptedOut adds it, so a new notice that workers ask about belongs in this list.
    for (const EOptOutNotice notice :
         {EOptOutNotice::DrillConversion, EOptOutNotice::DrillOffsetTooSmall,
          EOptOutNotice::DrillOffsetSpecified, EOptOutNotice::ToolPathOffset})
        if (settings.IsNoticeOptedOut(notice)) m_optedOut.insert(notice);
}

// The result refers to this object and its m_questions, so this object must outlive every use of
// it.
CApplicationServices CSnapshotServices::GetServices()
{
    return {*this, m_questions, *this, *this};
}

CResultWMessages CSnapshotServices::TakeReported()
{
    return m_questions.TakeReported();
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
    return PartUnitsOrInches(m_snapshot->Part ? m_snapshot->Part->GetPart() : nullptr);
}

// fetch_add returns the value before the increment: the first call gives 1, the next 2, and two
// threads never get the same id from one object.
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

// The reference lasts only as long as the library is held; GetToolLibrarySnapshot shares ownership
// instead.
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

// Returns a copy made under the lock, so a later change cannot reach the caller's value.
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

std::shared_ptr<const CCountFormat> CSnapshotServices::GetCountFormat() const
{
    return m_countFormat;
}

std::shared_ptr<CBasePartContainer> CSnapshotServices::GetPartContainer() const
{
    return m_snapshot->Part;
}

int CSnapshotServices::GetCurrentLayerIndex() const
{
    return m_currentLayer;
}

// Leaving m_registry untouched after construction is what lets IsCutRegistered read it without a
// lock.
void CSnapshotServices::RegisterCut(const CSharedPointerWContainer&, bool) {}

// Compares addresses, so a worker's copy of a registered cut is not registered.
bool CSnapshotServices::IsCutRegistered(const CSharedPointerWContainer& cut) const
{
    return !cut.IsNull() && m_registry.contains(cut.get());
}

bool CSnapshotServices::DeselectCut(const CSharedPointerWContainer&, bool)
{
    return false;
}

void CSnapshotServices::TakeCutListNode(CCutList& nodes, const CSharedPointerWContainer& cut)
{
    nodes.push_back(cut);
}

void CSnapshotServices::ReturnCutListNode(CCutList& list, CCutList::iterator node) noexcept
{
    list.erase(node);
}
