#include "commands/groupcommands.h"

#include "commands/cutcommands.h"
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/basecutwithchildren.h"
#include "cuts/combinationholes.h"
#include "cuts/combinedcut.h"
#include "cuts/drillholelimits.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kChangeGroup = 440;
constexpr unsigned kExplode = 517;
constexpr unsigned kGroup = 549;
constexpr unsigned kIntersection = 567;
constexpr unsigned kMultipleCuts = 632;
constexpr unsigned kUncombine = 960;
constexpr unsigned kEmptyCombinationContent = 1020;
constexpr unsigned kEmptyCombinationInstruction = 1021;
constexpr unsigned kEmptyCombinationTitle = 1022;
constexpr unsigned kOpenLineContent = 1046;
constexpr unsigned kOpenLineInstruction = 1047;
constexpr unsigned kOpenLineTitle = 1048;

[[nodiscard]] std::string NameOf(const CSharedPointerWContainer& cut)
{
    return cut.IsNull() ? std::string() : cut->GetCut()->GetName(false);
}

[[nodiscard]] bool IsTopLevel(const CSharedPointerWContainer& cut)
{
    return !cut.IsNull() && cut->GetCut()->GetParent().IsNull();
}

// The record of cuts for RemoveChildren: each entry names one.
CACutPosition RecordOf(const CCutArray& cuts)
{
    CACutPosition record(cuts.size());
    for (std::size_t i = 0; i < cuts.size(); ++i)
        record[i].Cut = cuts[i];
    return record;
}

void TellViews(CCommandTarget& document, bool silent)
{
    if (!silent) document.UpdateAllViews(EViewHint::Full, nullptr);
}

// Whether a target is a line that the combination has to close.
[[nodiscard]] bool HasOpenLine(const CCutArray& targets)
{
    return std::any_of(targets.begin(), targets.end(), [](const CSharedPointerWContainer& cut) {
        const auto* line = dynamic_cast<const CLineCut*>(cut->GetCut());
        return line != nullptr && !line->IsClosed();
    });
}

// Whether cut is one of cuts or lies inside one of them.
[[nodiscard]] bool IsWithin(const CSharedPointerWContainer& cut, const CCutArray& cuts)
{
    for (CSharedPointerWContainer at = cut; !at.IsNull(); at = at->GetCut()->GetParent())
        if (std::find(cuts.begin(), cuts.end(), at) != cuts.end()) return true;
    return false;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CGroupCutsCommand

CGroupCutsCommand::CGroupCutsCommand(CCommandTarget& document, CCutArray cuts)
    : m_cuts(std::move(cuts)),
      m_document(document)
{
    assert(!m_cuts.empty() && "a group of no cuts");
    assert(std::all_of(m_cuts.begin(), m_cuts.end(), IsTopLevel) && "grouped cuts are top-level");
    SetDescription(GetResourceString(kGroup));
}

bool CGroupCutsCommand::Execute(bool silent)
{
    if (m_cuts.empty()) return false;
    for (const CSharedPointerWContainer& cut : m_cuts)
        if (m_document.GetCutIndex(cut) < 0) return false;
    // The group and what undoing its making takes are made before a cut leaves its place.
    CACutPosition members = RecordOf(m_cuts);
    if (m_parked == nullptr) {
        m_parked = std::make_unique<CGroupCut>();
        m_parked->AssignNewGUID();
    }
    m_group->SetCut(std::move(m_parked));
    bool detached = false;
    try {
        detached = DetachCuts(m_document, m_cuts, m_positions);
        if (detached) {
            const bool added = dynamic_cast<CGroupCut*>(m_group->GetCut())->AddChildren(m_cuts);
            assert(added && "free top-level cuts always join a new group");
            (void)added;
            m_document.AddCut(m_group, -1);
        }
    } catch (...) {
        // Memory ran out: the cuts go back where they were, which takes no memory.
        if (detached) {
            AsParentCut(m_group)->RemoveChildren(members, false);
            PutBackCuts(m_document, m_positions);
            m_positions.clear();
        }
        m_parked = m_group->ReplaceCut(nullptr);
        throw;
    }
    if (!detached) {
        m_parked = m_group->ReplaceCut(nullptr);
        return false;
    }
    TellViews(m_document, silent);
    return true;
}

bool CGroupCutsCommand::Unexecute(bool silent)
{
    if (m_group.IsNull() || m_document.GetCutIndex(m_group) < 0) return false;
    CACutPosition members = RecordOf(m_cuts);
    // The members' places at the top level are made first: from the group's removal on, nothing
    // takes memory.
    m_document.KeepRoomFor(m_cuts);
    m_document.RemoveCut(m_group);
    AsParentCut(m_group)->RemoveChildren(members, false);
    PutBackCuts(m_document, m_positions);
    m_positions.clear();
    m_parked = m_group->ReplaceCut(nullptr);
    TellViews(m_document, silent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CExplodeGroupCommand

CExplodeGroupCommand::CExplodeGroupCommand(CCommandTarget& document, CSharedPointerWContainer group)
    : m_document(document),
      m_group(std::move(group))
{
    assert(dynamic_cast<const CGroupCut*>(m_group->GetCut()) != nullptr && "explode of a group");
    SetDescription(GetResourceString(kExplode) + " " + NameOf(m_group));
}

bool CExplodeGroupCommand::Execute(bool silent)
{
    const auto* group =
        m_group.IsNull() ? nullptr : dynamic_cast<const CGroupCut*>(m_group->GetCut());
    if (group == nullptr || !group->GetParent().IsNull()) return false;
    const int groupIndex = m_document.GetCutIndex(m_group);
    if (groupIndex < 0) return false;
    CCutArray members;
    group->GetChildren(members, false);
    if (members.empty()) return false;
    // The members' own configurations are exchanged for the group's (holding tabs cleared), made
    // here: exchanging takes no memory, and neither does exchanging them back.
    std::vector<CCutToolPathConfig> configs;
    if (!group->GetUseMemberToolPaths()) {
        configs.assign(members.size(), group->GetToolPathConfig());
        for (CCutToolPathConfig& config : configs)
            config.SetUseTabs(false, true);
    }
    m_document.KeepRoomFor(members);
    m_document.RemoveCut(m_group);
    for (const CSharedPointerWContainer& member : members)
        m_document.AddCut(member, -1);
    for (std::size_t i = 0; i < configs.size(); ++i)
        ExchangeConfig(*members[i]->GetCut(), configs[i]);
    m_groupIndex = groupIndex;
    m_members = std::move(members);
    m_memberConfigs = std::move(configs);
    TellViews(m_document, silent);
    return true;
}

bool CExplodeGroupCommand::Unexecute(bool silent)
{
    // The members are where the explosion put them, and the group is still out of the document.
    if (m_members.empty() || m_document.IsCutInDocument(m_group) ||
        !AreTopLevelCuts(m_document, m_members))
        return false;
    CACutPosition positions;
    if (!DetachCuts(m_document, m_members, positions)) return false;
    const auto rejoin = [this](bool back) {
        for (std::size_t i = 0; i < m_memberConfigs.size(); ++i)
            ExchangeConfig(*m_members[i]->GetCut(), m_memberConfigs[i]);
        for (const CSharedPointerWContainer& member : m_members) {
            if (back)
                member->GetCut()->SetParent(m_group);
            else
                member->GetCut()->ClearParent();
        }
    };
    rejoin(true);
    try {
        m_document.AddCut(m_group, m_groupIndex);
    } catch (...) {
        rejoin(false);
        PutBackCuts(m_document, positions);
        throw;
    }
    m_members.clear();
    m_memberConfigs.clear();
    TellViews(m_document, silent);
    return true;
}

void CExplodeGroupCommand::ExchangeConfig(CBaseCut& member, CCutToolPathConfig& config)
{
    member.GetToolPathConfig().Swap(config);
    // As a configuration set anew: a drill pattern's holes depend on it.
    member.SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// CCombineCutsCommand

CCombineCutsCommand::CCombineCutsCommand(CCommandTarget& document, CCutArray targets,
                                         CCutArray operands, int type)
    : m_targets(std::move(targets)),
      m_operands(std::move(operands)),
      m_document(document),
      m_combineType(type)
{
    assert(!m_targets.empty() && m_targets.size() + m_operands.size() >= 2 &&
           "a combination of at least two cuts with a target");
    const std::size_t count = m_targets.size() + m_operands.size();
    std::string text = m_targets.empty() ? std::string() : NameOf(m_targets.front());
    text += " ";
    if (type == CBooleanOps::OPERATION_SUBTRACT)
        text += "-";
    else if (type == CBooleanOps::OPERATION_INTERSECTION)
        text += GetResourceString(kIntersection);
    else
        text += "+";
    text += " ";
    if (count == 2)
        text += m_operands.empty() ? NameOf(m_targets[1]) : NameOf(m_operands.front());
    else
        text += GetResourceString(kMultipleCuts);
    SetDescription(std::move(text));
}

bool CCombineCutsCommand::PrepareRun()
{
    return !HasOpenLine(m_targets) ||
           GetUserQuestionServices().AskYesNo(GetResourceString(kOpenLineTitle),
                                              GetResourceString(kOpenLineInstruction),
                                              GetResourceString(kOpenLineContent));
}

bool CCombineCutsCommand::Execute(bool silent)
{
    if (m_targets.size() + m_operands.size() < 2) return false;
    for (const CSharedPointerWContainer& target : m_targets)
        if (std::find(m_operands.begin(), m_operands.end(), target) != m_operands.end())
            return false;
    CCutArray all = m_targets;
    all.insert(all.end(), m_operands.begin(), m_operands.end());
    for (const CSharedPointerWContainer& cut : all)
        if (m_document.GetCutIndex(cut) < 0) return false;
    // Every hole of a pattern becomes a polygon of the boolean operation: counted first. A redo
    // repeats the step as it was done: a combination that a change outside the history has left
    // past the limit, or without an area, comes back not combined or empty, and is named where
    // its area is needed.
    const bool firstRun = m_firstRun.IsFirst();
    if (firstRun) {
        if (CResultWMessages holes = CheckHoles(all, EHoleRoad::Combine); holes.Failed()) {
            holes.SetTitle(GetName());
            return Refuse(std::move(holes));
        }
    }

    if (!DetachCuts(m_document, all, m_positions)) return false;
    bool empty = false;
    CResultWMessages combined;
    try {
        empty = MakeCombination();
        if (firstRun) combined = CheckCombined({m_combination});
        if (!firstRun || (!empty && combined.Succeeded())) m_document.AddCut(m_combination, -1);
    } catch (...) {
        // The area ran out of memory (or failed otherwise) with the cuts detached: they go back
        // before the failure goes on, so the document is as it was.
        ParkCombination();
        RestoreCuts();
        throw;
    }
    if (firstRun && (combined.Failed() || empty)) {
        ParkCombination();
        RestoreCuts();
        // A boolean operation that failed leaves no area either, for a reason of its own.
        if (combined.Failed()) {
            combined.SetTitle(GetName());
            return Refuse(std::move(combined));
        }
        return Refuse([](CUserQuestionServices& questions) {
            questions.ShowError(GetResourceString(kEmptyCombinationTitle),
                                GetResourceString(kEmptyCombinationInstruction),
                                GetResourceString(kEmptyCombinationContent), {});
        });
    }
    m_firstRun.Done();
    TellViews(m_document, silent);
    return true;
}

bool CCombineCutsCommand::Unexecute(bool silent)
{
    if (m_combination.IsNull() || m_document.GetCutIndex(m_combination) < 0) return false;
    // The members' places at the top level are made first: from the combination's removal on,
    // nothing takes memory.
    CCutArray all = m_targets;
    all.insert(all.end(), m_operands.begin(), m_operands.end());
    m_document.KeepRoomFor(all);
    m_document.RemoveCut(m_combination);
    ParkCombination();
    RestoreCuts();
    TellViews(m_document, silent);
    return true;
}

void CCombineCutsCommand::RestoreCuts()
{
    PutBackCuts(m_document, m_positions);
    m_positions.clear();
}

bool CCombineCutsCommand::MakeCombination()
{
    if (m_parked != nullptr) {
        m_combination->SetCut(std::move(m_parked));
        dynamic_cast<CCombinedCut*>(m_combination->GetCut())
            ->SetOperands(m_targets, m_operands, m_combineType);
    } else {
        CCombinedCut& created =
            CCombinedCut::CreateIn(m_combination, m_targets, m_operands, m_combineType);
        // A new id for the combination alone: renumbering it with members in place would
        // renumber them too.
        created.ClearMembers();
        created.AssignNewGUID();
        created.SetOperands(m_targets, m_operands, m_combineType);
    }
    const auto& combination = dynamic_cast<const CCombinedCut&>(*m_combination->GetCut());
    // Told as any command that runs out of memory is.
    if (combination.GetMade() == CCombinedCut::EMade::OutOfMemory) throw std::bad_alloc();
    return combination.IsOutlineEmpty();
}

void CCombineCutsCommand::ParkCombination()
{
    // A combination whose making failed may not have been placed yet.
    auto* combination = dynamic_cast<CCombinedCut*>(m_combination->PeekCut());
    if (combination == nullptr) return;
    combination->ClearMembers();
    m_parked = m_combination->ReplaceCut(nullptr);
}

// ---------------------------------------------------------------------------------------------
// CUnCombineCutCommand

CUnCombineCutCommand::CUnCombineCutCommand(CCommandTarget& document,
                                           CSharedPointerWContainer combination)
    : m_document(document),
      m_combination(std::move(combination))
{
    SetDescription(GetResourceString(kUncombine) + " " + NameOf(m_combination));
}

bool CUnCombineCutCommand::Execute(bool silent)
{
    if (m_combination.IsNull() || dynamic_cast<CCombinedCut*>(m_combination->GetCut()) == nullptr ||
        !IsTopLevel(m_combination) || m_document.GetCutIndex(m_combination) < 0)
        return false;
    CCutArray members;
    m_combination->GetCut()->GetChildren(members, false);
    // The members' places at the top level are made first: from the combination's removal on,
    // nothing takes memory.
    m_document.KeepRoomFor(members);
    if (!DetachCuts(m_document, {m_combination}, m_positions)) return false;
    for (const CSharedPointerWContainer& member : members)
        m_document.AddCut(member, -1);
    TellViews(m_document, silent);
    return true;
}

bool CUnCombineCutCommand::Unexecute(bool silent)
{
    if (m_positions.empty() || m_document.IsCutInDocument(m_combination)) return false;
    CCutArray members;
    m_combination->GetCut()->GetChildren(members, false);
    // The members are where the uncombination put them.
    if (!AreTopLevelCuts(m_document, members)) return false;
    // A combination whose members earlier steps took away comes back without any.
    CACutPosition places;
    if (!members.empty() && !DetachCuts(m_document, members, places)) return false;
    for (const CSharedPointerWContainer& member : members)
        member->GetCut()->SetParent(m_combination);
    try {
        m_document.AddCut(m_combination, m_positions.front().Index);
    } catch (...) {
        // Memory ran out: the members go back to the top level, which takes no memory.
        for (const CSharedPointerWContainer& member : members)
            member->GetCut()->ClearParent();
        PutBackCuts(m_document, places);
        throw;
    }
    m_positions.clear();
    TellViews(m_document, silent);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CChangeParentCommand

CChangeParentCommand::CChangeParentCommand(CCommandTarget& document,
                                           CSharedPointerWContainer newParent, CCutArray cuts)
    : m_newParent(std::move(newParent)),
      m_cuts(std::move(cuts)),
      m_document(document)
{
    assert((m_newParent.IsNull() || m_document.IsCutInDocument(m_newParent)) &&
           "the new parent is the top level or a cut of the document");
    if (!m_cuts.empty()) m_oldParent = m_cuts.front()->GetCut()->GetParent();
    SetDescription(DescribeCuts(kChangeGroup, m_cuts));
}

bool CChangeParentCommand::Execute(bool silent)
{
    // A cut cannot become its own member: moving a group into itself would lose it; nor can a
    // text join the group it follows. Either is refused before any cut leaves its place.
    if (!m_newParent.IsNull() && IsWithin(m_newParent, m_cuts)) return false;
    if (!m_newParent.IsNull() &&
        !std::all_of(m_cuts.begin(), m_cuts.end(), [this](const CSharedPointerWContainer& cut) {
            return cut->GetCut()->MayHaveParent(m_newParent);
        }))
        return false;
    // A combination builds every hole it holds: counted before any cut leaves its place, on the
    // first run (a redo repeats the move as it was done).
    if (m_firstRun.IsFirst()) {
        if (CResultWMessages holes = CheckHolesPutInto(m_newParent, m_cuts, ECutsComing::Moved);
            holes.Failed()) {
            holes.SetTitle(GetName());
            return Refuse(std::move(holes));
        }
    }
    if (!MoveCuts(false)) return false;
    m_firstRun.Done();
    TellViews(m_document, silent);
    return true;
}

bool CChangeParentCommand::Unexecute(bool silent)
{
    if (!MoveCuts(true)) return false;
    TellViews(m_document, silent);
    return true;
}

bool CChangeParentCommand::MoveCuts(bool back)
{
    const CSharedPointerWContainer& from = back ? m_newParent : m_oldParent;
    const CSharedPointerWContainer& to = back ? m_oldParent : m_newParent;
    if (!to.IsNull() && (AsParentCut(to) == nullptr || !m_document.IsCutInDocument(to)))
        return false;
    // Every cut leaves the one parent the move starts from, and is given once: a cut elsewhere
    // would be taken out of a parent it is not in, and one given twice taken out twice.
    if (from == to || !AreDetachable(m_document, m_cuts) ||
        !(m_cuts.front()->GetCut()->GetParent() == from))
        return false;
    // The cuts' places where they go are made before any leaves its place: at the top level and
    // in a group list nodes the document keeps for the run, in a combination its lists' room.
    m_document.KeepRoomFor(m_cuts);
    if (auto* combination = dynamic_cast<CCombinedCut*>(to->PeekCut()))
        combination->KeepRoomForMembers(m_cuts.size());
    CACutPosition left;
    if (!DetachCuts(m_document, m_cuts, left)) return false;
    try {
        if (back)
            Join(m_oldParent, m_positions, false);
        else if (m_newParent.IsNull())
            AddCutsWhole(m_document, m_cuts);
        else
            Join(m_newParent, left, true);
    } catch (...) {
        // Memory ran out: the cuts go back to the parent they left, which keeps their room.
        Join(from, left, false);
        throw;
    }
    if (!back) m_positions = std::move(left);
    return true;
}

void CChangeParentCommand::Join(const CSharedPointerWContainer& parent, CACutPosition& positions,
                                bool append)
{
    if (parent.IsNull())
        PutBackCuts(m_document, positions);
    else
        AsParentCut(parent)->InsertChildren(positions, append);
}

}  // namespace UNDO
