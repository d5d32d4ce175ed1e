/*
 * Checks that taking a snapshot neither ties its copies to the document nor disturbs the
 * document's cuts. TakesASnapshotApart records the state of the live cuts, takes the snapshot,
 * lets StandsApart follow the links out of the copies, and then compares the live cuts with the
 * record. The first mismatch ends the check and becomes the failure message, which names the cut.
 * The record has to come before the snapshot, or a change would be compared with itself.
 */
#include "snapshotapart.h"

#include "cuts/basecut.h"
#include "cuts/textcut.h"
#include "document/documentsnapshot.h"
#include "documentfixture.h"

#include <string>
#include <unordered_set>
#include <utility>
#include <vector>

namespace DOCUMENT_TEST {
namespace {

// What a snapshot may not change of a cut of the document.
struct CLiveState
{
    CSharedPointerWContainer cut;
    bool valid = false;
    // Address and length of the follower list as it was. The address is compared and never read
    // through, since a list that was reallocated leaves it dangling.
    const CWeakPointerWContainer* followers = nullptr;
    std::size_t followerCount = 0;
};

std::vector<CLiveState> LiveStateOf(const CMirvexDoc& document)
{
    std::vector<CLiveState> states;
    for (const CSharedPointerWContainer& cut : AllCutsOf(document)) {
        const CBaseCut& live = *cut->GetCut();
        states.push_back(
            {cut, live.IsValid(), live.GetDependents().data(), live.GetDependents().size()});
    }
    return states;
}

// The cuts one link away from cut, each with the name of the link.
std::vector<std::pair<std::string, CSharedPointerWContainer>> Linked(const CBaseCut& cut)
{
    std::vector<std::pair<std::string, CSharedPointerWContainer>> linked;
    const CSharedPointerWContainer parent = cut.GetParent();
    if (!parent.IsNull()) linked.emplace_back("its parent", parent);
    CCutArray members;
    cut.GetChildren(members, false);
    for (const CSharedPointerWContainer& member : members)
        linked.emplace_back("a member", member);
    if (const auto* text = dynamic_cast<const CTextCut*>(&cut)) {
        const CSharedPointerWContainer path = text->GetPathLink();
        if (!path.IsNull()) linked.emplace_back("its path", path);
    }
    for (const CWeakPointerWContainer& entry : cut.GetDependents()) {
        // An entry whose cut is gone locks to null and counts as no link.
        const CSharedPointerWContainer follower = entry.Lock();
        if (!follower.IsNull()) linked.emplace_back("a follower", follower);
    }
    return linked;
}

testing::AssertionResult StandsApart(const CDocumentSnapshot& snapshot, const CMirvexDoc& document)
{
    // All copies are gathered before any link is followed, because a copy may point to one that
    // comes later in the lists.
    std::unordered_set<const CBaseCut*> copies;
    std::vector<CSharedPointerWContainer> pending;
    for (const CCutList* list : {&snapshot.Cuts, &snapshot.Referenced})
        for (const CSharedPointerWContainer& copy : *list)
            for (const CSharedPointerWContainer& each : CutWithMembers(copy)) {
                copies.insert(each->GetCut());
                pending.push_back(each);
            }
    // Only chooses the wording: a link to a cut outside the copies fails whether or not the
    // document holds that cut.
    std::unordered_set<const CBaseCut*> live;
    for (const CSharedPointerWContainer& cut : AllCutsOf(document))
        live.insert(cut->GetCut());
    for (const CSharedPointerWContainer& copy : pending) {
        // One link deep is enough: a cut reached inside the copies has its own turn in pending.
        for (const auto& [link, reached] : Linked(*copy->GetCut())) {
            const CBaseCut* cut = reached->PeekCut();
            if (cut == nullptr || copies.count(cut) != 0) continue;
            return testing::AssertionFailure()
                   << "the copy of " << copy->GetCut()->GetName(false) << " reaches "
                   << (live.count(cut) != 0 ? "the document's " : "the copies' outsider ")
                   << cut->GetName(false) << " as " << link;
        }
    }
    return testing::AssertionSuccess();
}

}  // namespace

testing::AssertionResult TakesASnapshotApart(const CMirvexDoc& document, bool selectedOnly)
{
    const std::vector<CLiveState> before = LiveStateOf(document);
    const std::shared_ptr<const CDocumentSnapshot> snapshot = document.TakeSnapshot(selectedOnly);
    testing::AssertionResult apart = StandsApart(*snapshot, document);
    if (!apart) return apart;
    for (const CLiveState& state : before) {
        const CBaseCut& cut = *state.cut->GetCut();
        if (cut.IsValid() != state.valid)
            return testing::AssertionFailure() << "the snapshot marked the document's "
                                               << cut.GetName(false) << " for a rebuild";
        // The address is compared as well as the count, so a list rebuilt elsewhere with as many
        // entries is noticed too.
        if (cut.GetDependents().data() != state.followers ||
            cut.GetDependents().size() != state.followerCount)
            return testing::AssertionFailure() << "the snapshot changed the followers of the "
                                               << "document's " << cut.GetName(false);
    }
    return testing::AssertionSuccess();
}

}  // namespace DOCUMENT_TEST
