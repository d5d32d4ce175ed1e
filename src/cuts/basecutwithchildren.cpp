/*
 * Gives a cut built from other cuts the behaviour it shares with its members. Moves, GUID changes,
 * reference updates, backups, cloning and XML go down to the members, and where a member is itself
 * a parent the same call recurses through the tree. Walks use either a copy of the member lists
 * from GetMembers or the parent's own lists through ForEachMember. Parent links name the container
 * around this object, so linking and reading members need the parent to sit in one first. Writer
 * and reader both ask IsWritable, so a member the one would leave out is also refused by the
 * other, with a warning.
 */
#include "cuts/basecutwithchildren.h"

#include "core/applicationservices.h"
#include "core/dynamic.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "geometry/calipers.h"
#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <utility>

namespace {

// How many member readers are running on this thread, one per "Child" level being read.
thread_local int g_memberReadDepth = 0;

// Counts one running reader for as long as the object lives. The destructor also runs when an
// exception leaves the reader, so the depth falls back to its earlier value. The counter is per
// thread, so files read on different threads do not add to each other's depth.
class CMemberReadDepth
{
  public:
    CMemberReadDepth() { ++g_memberReadDepth; }
    ~CMemberReadDepth() { --g_memberReadDepth; }
    // A copy would lower the counter on destruction without having raised it.
    CMemberReadDepth(const CMemberReadDepth&) = delete;
    CMemberReadDepth& operator=(const CMemberReadDepth&) = delete;
    [[nodiscard]] static int Level() { return g_memberReadDepth; }
};

// String numbers of this file's texts.
constexpr unsigned kEmptyText = 510;        // "Empty"
constexpr unsigned kNotWrittenText = 1191;  // "A cut without geometry was left out ..."
constexpr unsigned kNotReadText = 3400;     // "A cut without geometry was not taken ..."

// Calls action for every member that holds a cut.
template <class Action>
void ForEachMemberCut(const CCutArray& members, Action&& action)
{
    for (const CSharedPointerWContainer& member : members) {
        // A container may hold no cut and is then passed over. The entry itself is dereferenced
        // unchecked, so the list must not contain null pointers.
        if (CBaseCut* cut = member->PeekCut()) action(*cut);
    }
}

// The same over the parent's own lists, which action leaves as they are: no copy is made.
template <class Action>
void ForEachMemberCut(const CBaseCutWithChildren& parent, Action&& action)
{
    parent.ForEachMember([&action](const CSharedPointerWContainer& member) {
        if (CBaseCut* cut = member->PeekCut()) action(*cut);
    });
}

}  // namespace

CBaseCutWithChildren::CBaseCutWithChildren() = default;

CBaseCutWithChildren::~CBaseCutWithChildren() = default;

// ---------------------------------------------------------------------------------------------
// Members

bool CBaseCutWithChildren::IsMember(const CSharedPointerWContainer& cut) const
{
    // A null pointer is answered before the member lists are copied.
    if (cut.IsNull()) return false;
    const CCutArray members = GetMembers();
    return std::find(members.begin(), members.end(), cut) != members.end();
}

void CBaseCutWithChildren::RemoveChildCut(const CSharedPointerWContainer& child, bool withDocument)
{
    // Wraps the cut in a one-entry list so that single and multiple removal share RemoveChildren.
    // Only Cut is filled in; the other fields keep their defaults.
    CACutPosition positions(1);
    positions.front().Cut = child;
    RemoveChildren(positions, withDocument);
}

// Puts newChild into the slot of oldChild, so the member keeps its place. Returns false with
// nothing changed when oldChild is not a member, either pointer is null, newChild is a member
// already, or it may not have this parent. Passing the same cut twice skips the exchange but still
// invalidates the parent and returns true.
bool CBaseCutWithChildren::ReplaceChild(const CSharedPointerWContainer& oldChild,
                                        const CSharedPointerWContainer& newChild)
{
    // oldChild may be the very entry that is overwritten below.
    const CSharedPointerWContainer replaced = oldChild;
    // Points into the parent's own storage, so nothing between here and the assignment through it
    // may add or remove members.
    CSharedPointerWContainer* entry = FindMemberEntry(replaced);
    assert(entry != nullptr && "the cut to replace is not a member");
    if (entry == nullptr || replaced.IsNull() || newChild.IsNull()) return false;
    const bool exchanged = !(newChild == replaced);
    if (exchanged) {
        const bool member = IsMember(newChild);
        assert(!member && "the replacement is a member already");
        if (member || !newChild->GetCut()->MayHaveParent(GetContainer())) return false;
    }
    if (exchanged) {
        // Registering is the one step that takes memory: when it runs out, the replaced cut is
        // registered again (which, within a command's run, takes none) and nothing changed.
        CActiveDocumentServices& document = GetActiveDocumentServices();
        document.RegisterCut(replaced, false);
        try {
            document.RegisterCut(newChild, true);
        } catch (...) {
            document.RegisterCut(replaced, true);
            throw;
        }
        // The result is dropped on purpose: the slot is overwritten whatever the link call
        // answers.
        static_cast<void>(LinkMember(newChild));
        *entry = newChild;
    }
    SetValid(false);
    return true;
}

// Makes this parent's container the parent of the member's cut and passes on the answer of
// SetParent. Returns false when this parent sits in no container or the member holds no cut.
bool CBaseCutWithChildren::LinkMember(const CSharedPointerWContainer& member)
{
    const CSharedPointerWContainer self = GetContainer();
    assert(!self.IsNull() && "a parent takes members only while it sits in a container");
    CBaseCut* cut = member->PeekCut();
    if (self.IsNull() || cut == nullptr) return false;
    return cut->SetParent(self);
}

// Orders by ascending Index, so 4, 1, 3 becomes 1, 3, 4. Entries with an equal Index may end up in
// either order, so callers must not rely on their sequence.
void CBaseCutWithChildren::SortByIndex(CACutPosition& positions) noexcept
{
    // std::sort, unlike std::stable_sort, sorts without a buffer of its own.
    std::sort(
        positions.begin(), positions.end(),
        [](const CCutPositionInfo& a, const CCutPositionInfo& b) { return a.Index < b.Index; });
}

// ---------------------------------------------------------------------------------------------
// Forwarded operations

void CBaseCutWithChildren::Transform(const CMatrix3DSlow& matrix)
{
    // The matrix goes to the members alone; the parent is just marked invalid and, unlike in
    // Rotate or Scale, no base class version is called.
    ForEachMemberCut(*this, [&](CBaseCut& cut) { cut.Transform(matrix); });
    SetValid(false);
}

void CBaseCutWithChildren::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    ForEachMemberCut(*this, [&](CBaseCut& cut) { cut.Mirror(axis, about); });
    SetValid(false);
}

void CBaseCutWithChildren::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    // Members have a parent, so each one invalidates itself (and this parent) rather than moving
    // its outline: the parent's outline is rebuilt from the moved members.
    ForEachMemberCut(*this, [&](CBaseCut& cut) { cut.Translate(delta, false); });
    // Runs after the members have moved. The caller's forceRebuild is applied here, once for the
    // whole parent, while the members were given false.
    CBaseCut::Translate(delta, forceRebuild);
}

void CBaseCutWithChildren::Rotate(const CMatrix3DSlow& matrix, double angle)
{
    ForEachMemberCut(*this, [&](CBaseCut& cut) { cut.Rotate(matrix, angle); });
    CBaseCut::Rotate(matrix, angle);
}

void CBaseCutWithChildren::Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors)
{
    ForEachMemberCut(*this, [&](CBaseCut& cut) { cut.Scale(matrix, factors); });
    CBaseCut::Scale(matrix, factors);
}

void CBaseCutWithChildren::AssignNewGUID()
{
    CBaseCut::AssignNewGUID();
    ForEachMemberCut(*this, [](CBaseCut& cut) { cut.AssignNewGUID(); });
}

void CBaseCutWithChildren::RelinkReferences()
{
    CBaseCut::RelinkReferences();
    ForEachMemberCut(*this, [](CBaseCut& cut) { cut.RelinkReferences(); });
}

void CBaseCutWithChildren::RemapReferences(const CCutRemap& remap)
{
    CBaseCut::RemapReferences(remap);
    ForEachMemberCut(*this, [&remap](CBaseCut& cut) { cut.RemapReferences(remap); });
}

void CBaseCutWithChildren::PruneDependents()
{
    CBaseCut::PruneDependents();
    ForEachMemberCut(*this, [](CBaseCut& cut) { cut.PruneDependents(); });
}

void CBaseCutWithChildren::SetContainer(const CSharedPointerWContainer& container,
                                        bool relinkMembers)
{
    // The base call comes first, so the parent knows its container before members are linked to
    // it. With relinkMembers false the members keep the parent links they have.
    CBaseCut::SetContainer(container, relinkMembers);
    if (!relinkMembers) return;
    assert(!container.IsNull() && "members are linked only to a container holding their parent");
    if (container.IsNull()) return;
    ForEachMemberCut(*this, [&](CBaseCut& cut) { cut.SetParent(container); });
}

void CBaseCutWithChildren::CreateBackup()
{
    assert(!m_backupFlag && "a backup exists already");
    if (m_backupFlag) return;
    // Set before the check for an empty parent, so DeleteBackup finds its matching flag even when
    // there was nothing to save.
    m_backupFlag = true;
    // The walk uses a copy of the lists, so it does not depend on them staying unchanged during
    // the calls.
    const CCutArray members = GetMembers();
    if (members.empty() && !BacksUpWhenEmpty()) return;
    ForEachMemberCut(members, [](CBaseCut& cut) { cut.CreateBackup(); });
    CBaseCut::CreateBackup();
}

void CBaseCutWithChildren::DeleteBackup()
{
    assert(m_backupFlag && "no backup to delete");
    if (!m_backupFlag) return;
    // Cleared before the early return, so a new backup can be taken afterwards even if the parent
    // is empty.
    m_backupFlag = false;
    const CCutArray members = GetMembers();
    if (members.empty() && !BacksUpWhenEmpty()) return;
    ForEachMemberCut(members, [](CBaseCut& cut) { cut.DeleteBackup(); });
    CBaseCut::DeleteBackup();
}

// Leaves the flag set: the backup stays in force after a restore until DeleteBackup ends it.
void CBaseCutWithChildren::RestoreBackup()
{
    assert(m_backupFlag && "no backup to restore");
    if (!m_backupFlag) return;
    const CCutArray members = GetMembers();
    if (members.empty() && !BacksUpWhenEmpty()) return;
    ForEachMemberCut(members, [](CBaseCut& cut) { cut.RestoreBackup(); });
    CBaseCut::RestoreBackup();
}

// ---------------------------------------------------------------------------------------------
// Common answers

int CBaseCutWithChildren::GetCapabilities() const
{
    // Starts with the low 16 bits set and keeps the bits that all defined members share: members
    // answering 0b0111 and 0b0101 leave 0b0101. Undefined members have no say.
    int capabilities = 0xFFFF;
    bool anyDefined = false;
    ForEachMemberCut(*this, [&](const CBaseCut& cut) {
        if (!cut.IsDefined()) return;
        anyDefined = true;
        capabilities &= cut.GetCapabilities();
    });
    // Without this, a parent with no defined member would return the untouched starting mask and
    // claim every capability.
    if (!anyDefined) return 0;
    // Single control points of members are never moved through their parent.
    return capabilities & ~CAPABILITY_MOVE_POINTS;
}

std::string CBaseCutWithChildren::GetName(bool decorated) const
{
    // Asks for the undecorated name, so the suffix added here is the only decoration. An empty
    // parent named Slot shows as "Slot (Empty)".
    std::string name = CBaseCut::GetName(false);
    if (decorated && IsEmptyParent()) name += " (" + GetResourceString(kEmptyText) + ")";
    return name;
}

CCutDetails CBaseCutWithChildren::GetCutDetails() const
{
    CCutDetails details = CBaseCut::GetCutDetails();
    details.Kind |= CCutDetails::KIND_HAS_MEMBERS;
    ForEachMemberCut(*this, [&](const CBaseCut& cut) {
        CCutDetails child = cut.GetCutDetails();
        // Replaces the member's own capabilities, since it is listed here as part of its parent.
        // AdjustMemberDetails runs afterwards and can still change the entry.
        child.Capabilities = CCutDetails::SHOW_ENTRY;
        AdjustMemberDetails(child);
        details.Children.push_back(std::move(child));
    });
    return details;
}

// ---------------------------------------------------------------------------------------------
// Copies

CSharedPointerWContainer CBaseCutWithChildren::CloneUnlinked() const
{
    // Without a parent while its members are replaced: the invalidation that ends the
    // replacement then reaches the copies alone, never the original's ancestors.
    const CSharedPointerWContainer container = CBaseCut::CloneUnlinked();
    auto* copy = dynamic_cast<CBaseCutWithChildren*>(container->PeekCut());
    assert(copy != nullptr && "a parent's clone is a parent");
    if (copy == nullptr) return container;
    copy->ReplaceMembers([&container](const CSharedPointerWContainer& member) {
        const CBaseCut* cut = member->PeekCut();
        if (cut == nullptr) return CSharedPointerWContainer();
        // A member that is a parent clones its own members in this call, so the whole subtree is
        // copied before it is linked one level up.
        CSharedPointerWContainer memberCopy = cut->CloneUnlinked();
        // Links to the clone's container rather than the original's, which keeps the two trees
        // apart.
        memberCopy->PeekCut()->SetParent(container);
        return memberCopy;
    });
    return container;
}

// Gives null for a cut of another kind and for a container without a cut, as dynamic_cast passes
// null through. The container pointer itself must not be null. The result does not own the cut.
CBaseCutWithChildren* AsParentCut(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<CBaseCutWithChildren*>(cut->PeekCut());
}

// ---------------------------------------------------------------------------------------------
// Persistence

bool CBaseCutWithChildren::HasWritableMembers() const
{
    // Calls IsWritable, which calls back here for nested parents, so one writable cut at any depth
    // is enough. A parent holding just an empty parent gives false; put a defined cut into the
    // inner one and both become writable.
    const CCutArray members = GetMembers();
    return std::any_of(members.begin(), members.end(), [](const CSharedPointerWContainer& m) {
        return m->PeekCut() != nullptr && IsWritable(*m->PeekCut());
    });
}

bool CBaseCutWithChildren::IsWritable(const CBaseCut& cut)
{
    // A parent is judged by its members alone; its own IsDefined is not asked.
    if (const auto* parent = dynamic_cast<const CBaseCutWithChildren*>(&cut))
        return parent->HasWritableMembers();
    return cut.IsDefined() || cut.IsKeptUndefined();
}

bool CBaseCutWithChildren::IsWithinFileLimits() const
{
    const CCutArray members = GetMembers();
    return CBaseCut::IsWithinFileLimits() &&
           std::all_of(members.begin(), members.end(), [](const CSharedPointerWContainer& m) {
               const CBaseCut* member = m->PeekCut();
               // Members the writer leaves out cannot break a limit of the file, so they are not
               // checked.
               return member == nullptr || !IsWritable(*member) || member->IsWithinFileLimits();
           });
}

void CBaseCutWithChildren::WriteMember(CXmlMarkup& markup, CResultWMessages& result,
                                       const CBaseCut& member, const char* attribute,
                                       int attributeValue)
{
    // The attribute has to be set while the new element is still the current one, hence before
    // entering it. The chain stops at the first failing step.
    const bool entered = markup.AddElement(CHILD_TAG) &&
                         (attribute == nullptr || markup.SetAttribute(attribute, attributeValue)) &&
                         markup.EnterElement();
    result &= entered;
    if (!entered) return;
    result &= member.WriteXML(markup);
    // Done even when the member failed to write, so the markup position matches the EnterElement
    // above; the failure stays in result.
    result &= markup.LeaveElement();
}

void CBaseCutWithChildren::WriteMembers(CXmlMarkup& markup, CResultWMessages& result,
                                        const CCutArray& members, const char* attribute,
                                        int attributeValue)
{
    for (const CSharedPointerWContainer& member : members) {
        // After a failure the remaining members are neither written nor warned about.
        if (result.Failed()) break;
        const CBaseCut* cut = member->PeekCut();
        if (cut == nullptr) continue;
        if (IsWritable(*cut))
            WriteMember(markup, result, *cut, attribute, attributeValue);
        else
            WarnNotWritten(result, *cut);
    }
}

CResultWMessages
CBaseCutWithChildren::WriteParentXML(CXmlMarkup& markup, const char* className, const char* dataTag,
                                     const std::function<void(CResultWMessages&)>& writeData) const
{
    // Without a writable member no element is written and the returned result carries warnings
    // instead: three undefined members give three, one for each.
    if (HasWritableMembers()) return WriteKindElement(markup, className, dataTag, writeData);
    CResultWMessages result;
    bool anyMember = false;
    ForEachMemberCut(*this, [&result, &anyMember](const CBaseCut& cut) {
        anyMember = true;
        WarnNotWritten(result, cut);
    });
    // A parent whose members earlier steps took away (Delete, Clean) is named itself.
    if (!anyMember) WarnNotWritten(result, *this);
    return result;
}

void CBaseCutWithChildren::AppendMembersOutlineHullPoints(CDPoint2DArray& points) const
{
    // All members add their points in this one unit, so that the collected points can be compared
    // with each other.
    const ELengthUnit units = GetToolPathConfig().GetPartUnits();
    for (const CSharedPointerWContainer& member : GetMembers()) {
        if (const CBaseCut* cut = member->PeekCut()) cut->AppendOutlineHullPoints(points, units);
    }
}

void CBaseCutWithChildren::AddConvexHull(CDPoint2DArray& points, CDOutline& outline)
{
    // Holds pointers into points, which must therefore not grow or be destroyed while the hull is
    // in use.
    CADPoint2DPointers hull;
    hull.reserve(points.size());
    for (CDPoint2D& point : points)
        hull.push_back(&point);
    // Input and output are the same list: the pointers to all points are replaced by those on the
    // hull.
    ConvexHull(hull, hull);
    if (hull.empty()) return;
    outline.AddPrimitive(std::make_unique<CDPointSequence>(hull, true, true));
}

std::string CBaseCutWithChildren::NameForMessages(const CBaseCut& cut)
{
    std::string name = cut.GetName(false);
    if (name.empty()) name = cut.GetDefaultName();
    return name;
}

void CBaseCutWithChildren::WarnNotWritten(CResultWMessages& result, const CBaseCut& member)
{
    result.AddWarning(GetResourceString(kNotWrittenText) + " " + NameForMessages(member));
}

void CBaseCutWithChildren::WarnNotRead(CResultWMessages& result, const CBaseCut& cut)
{
    result.AddWarning(GetResourceString(kNotReadText) + " " + NameForMessages(cut));
}

// Refuses just a parent without writable members, adding a warning that names it. Other cuts pass,
// even undefined ones, whereas ReadMembers tests every member with IsWritable.
bool CBaseCutWithChildren::KeepReadCut(const CSharedPointerWContainer& cut,
                                       CResultWMessages& result)
{
    const CBaseCutWithChildren* parent = AsParentCut(cut);
    if (parent == nullptr || parent->HasWritableMembers()) return true;
    WarnNotRead(result, *parent);
    return false;
}

// Hands each kept member to add in file order, with the value of the attribute or 0 when none is
// named, and returns how many were left out with a warning. Failures are reported through result,
// and members added before a failure stay added.
int CBaseCutWithChildren::ReadMembers(
    CXmlMarkup& markup, CResultWMessages& result, const char* attribute,
    const std::function<void(const CSharedPointerWContainer&, int)>& add)
{
    const CSharedPointerWContainer self = GetContainer();
    assert(!self.IsNull() && "a parent is read only while it sits in a container");
    if (self.IsNull()) {
        result &= false;
        return 0;
    }
    // Reading a member that is itself a parent can lead back into this method, which raises the
    // level by one. The outermost call has level 1, so with a limit of 3 three nested calls read
    // their members and a fourth fails at its first child element.
    const CMemberReadDepth depth;
    int leftOut = 0;
    // The search continues from the current child, so it has to start ahead of the first one.
    markup.ResetChildPosition();
    while (result.Succeeded() && markup.FindChildElement(CHILD_TAG)) {
        // Each level of members is read by a nested call; a file nested deeper than any drawing
        // needs is refused before it can exhaust the stack.
        if (CMemberReadDepth::Level() > MAX_NESTING_DEPTH || !markup.EnterElement()) {
            result &= false;
            break;
        }
        const int value = attribute == nullptr ? 0 : markup.GetAttributeInt(attribute);
        if (!markup.FindChildElement(NEW_CUT_TAG) || !markup.EnterElement()) {
            result &= false;
            // The outer element was entered already and has to be left before breaking out; the
            // refusal above happens before anything is entered.
            markup.LeaveElement();
            break;
        }
        const std::string className = markup.GetAttribute(XML_NAME::CLASS);
        // An element without a class name is skipped: it is no error and does not count as left
        // out.
        if (!className.empty()) {
            std::unique_ptr<CBaseCut> created = DYNAMIC::CreateObject<CBaseCut>(className);
            if (created == nullptr) {
                // An unknown class fails the read, yet both elements are still left below before
                // the loop condition ends the loop.
                result &= false;
            } else {
                // The cut goes into a container before it is read, because a nested parent needs
                // its own container when it links its members.
                const CSharedPointerWContainer member(std::move(created));
                CBaseCut& cut = *member->PeekCut();
                cut.SetParent(self);
                const CResultWMessages memberRead = cut.ReadXML(markup);
                result &= memberRead;
                // A member the writer would leave out is not kept either: the document never
                // holds what its next save would drop.
                if (memberRead.Succeeded()) {
                    if (IsWritable(cut)) {
                        add(member, value);
                    } else {
                        WarnNotRead(result, cut);
                        ++leftOut;
                    }
                }
            }
        }
        // Two calls for the two elements entered: first the cut's element, then the child element
        // around it.
        result &= markup.LeaveElement();
        result &= markup.LeaveElement();
    }
    // Lets the caller search the same element's children from the start again.
    markup.ResetChildPosition();
    return leftOut;
}
