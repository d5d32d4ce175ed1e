// CBaseCutWithChildren: the base of the cut kinds that own other cuts (members) — the group
// (CGroupCut) and the boolean combination (CCombinedCut) — and the contract both follow: parent
// links, forwarding of edits to the members, taking members out and putting them back for undo,
// and the nesting of members in the XML form.
//
// Contract:
// - Members are shared handles (CSharedPointerWContainer) kept in the kind's own lists; the order
//   of the lists is the order of forwarding, persistence, the cut list and drawing. Every
//   member's parent link observes the parent's own container (never the parent object), so the
//   parent can be exchanged inside its container without touching its members. A cut is a
//   member of at most one parent. Destroying a parent only releases its handles.
// - Every change of the member set and every forwarded geometric change ends with
//   SetValid(false) on the parent; the outline is rebuilt lazily from the members.
// - Edits are forwarded member by member in forwarding order (GetMembers): Transform, Mirror,
//   Translate (members without the force flag, then the base step), Rotate, Scale,
//   AssignNewGUID, RelinkReferences, PruneDependents (base part first) and the editing backups.
// - Clone is shallow (the copy shares the member handles, so an editing backup holds the
//   membership as it was); CloneUnlinked and CloneShared are deep copies.
// - Removal with the document deselects and then unregisters each member
//   (CActiveDocumentServices::DeselectCut, RegisterCut(false)); insertion and replacement register
//   (RegisterCut(true)) once the member is in the list with its parent link set.
// - A position record entry naming a cut that is not a member is recorded with Index
//   NOT_A_MEMBER (a combination also stores NOT_A_MEMBER as its extra memory) and is passed over
//   when the record is inserted again.
// - XML: each member is written as "Child" holding the member's "NewCut". Reading creates each
//   member by its "Class" through the factory (an empty "Class" skips the member, an unknown one
//   is an error) and refuses members nested deeper than MAX_NESTING_DEPTH "Child" levels, so a
//   hostile file cannot exhaust the stack. A parent must sit in a container before it is read.
// - Nothing a user made is dropped silently on save: a member that cannot be written (a cut
//   without geometry, a parent without anything to write) is left out with a warning naming it.
// - Reading and writing agree: what a reader keeps is written back and reads back the same. A
//   member read that would not be written is left out at once, with a warning naming it, and so
//   is a parent read at the top level with nothing to write (KeepReadCut), so a document never
//   holds a cut that the next save would drop.
// User-interface thread only; worker threads receive copied representations.
#pragma once

#include "cuts/basecut.h"

#include <functional>
#include <string>

class CBaseCutWithChildren : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CBaseCutWithChildren";
    // Element names of the nested form.
    static constexpr const char* CHILD_TAG = "Child";
    // The deepest nesting of "Child" elements a reader accepts.
    static constexpr int MAX_NESTING_DEPTH = 256;
    // Index (and a combination's extra memory) of a position entry that named no member.
    static constexpr int NOT_A_MEMBER = -1;

    ~CBaseCutWithChildren() override;

    // --- members ------------------------------------------------------------------------------
    // The direct members in forwarding order (a combination: targets, then operands).
    [[nodiscard]] virtual CCutArray GetMembers() const = 0;
    // Calls visit with every direct member in forwarding order, without a copy of the list: it
    // takes no memory. visit must not change the member lists.
    virtual void
    ForEachMember(const std::function<void(const CSharedPointerWContainer&)>& visit) const = 0;
    // Whether cut (compared by identity) is a direct member.
    [[nodiscard]] bool IsMember(const CSharedPointerWContainer& cut) const;
    // The members (recursively with recursive set) appended to out; the order is the kind's.
    void GetChildren(CCutArray& out, bool recursive) const override = 0;

    // Puts the cuts named by the entries (back) into the parent (each kind decides where);
    // each gets its parent link and is registered with the document. Ends with SetValid(false).
    // Without append (the undo of a removal) the entries are first put in ascending index order,
    // in place. Memory running out leaves the parent and the registry as they were: the cuts
    // join all together or not at all. Putting back, within a command's run, what RemoveChildren
    // took out in that run takes no memory: the parent keeps the room its members left (a
    // combination's lists their capacity, a group's list its nodes with the document), and the
    // document keeps their registrations and the room to walk their families
    // (CCommandTarget::KeepRoomFor).
    virtual void InsertChildren(CACutPosition& positions, bool append) = 0;
    // Takes the named members out and records in each entry what InsertChildren needs. With
    // withDocument every removed member is first deselected (with its descendants) and then
    // unregistered. Removed members keep their parent link; the caller re-parents or drops them.
    // Ends with SetValid(false). Once the entries are recorded it takes no memory (the document
    // keeps room for the members' families: CCommandTarget::KeepRoomFor).
    virtual void RemoveChildren(CACutPosition& positions, bool withDocument) = 0;
    // Puts newChild in oldChild's place (same list, same position), unregisters oldChild,
    // registers newChild and links it to this parent. False, with nothing changed, when oldChild
    // is not a member or newChild is one already (programming errors), or when newChild cannot be
    // linked.
    bool ReplaceChild(const CSharedPointerWContainer& oldChild,
                      const CSharedPointerWContainer& newChild);
    // RemoveChildren with a record of one entry; the record is discarded, so there is no way
    // back by itself.
    void RemoveChildCut(const CSharedPointerWContainer& child, bool withDocument);

    // --- forwarded operations -----------------------------------------------------------------
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;
    void AssignNewGUID() override;
    void RelinkReferences() override;
    void RemapReferences(const CCutRemap& remap) override;
    void PruneDependents() override;
    // The base step; with relinkMembers (container must hold a cut) every member's parent link
    // observes container.
    void SetContainer(const CSharedPointerWContainer& container, bool relinkMembers) override;
    // The backup flag mirrors the edit backup of the parent and all its members.
    void CreateBackup() override;
    void DeleteBackup() override;
    void RestoreBackup() override;
    [[nodiscard]] bool HasBackupFlag() const { return m_backupFlag; }

    // --- common answers -----------------------------------------------------------------------
    // 0xFFFF ANDed with the capabilities of every defined member, without point moving; 0 when
    // no member is defined.
    [[nodiscard]] int GetCapabilities() const override;
    // The name; decorated and empty (IsEmptyParent) gives Name + " (Empty)".
    [[nodiscard]] std::string GetName(bool decorated) const override;
    // The base node with KIND_HAS_MEMBERS and one child per member (the member's own node with
    // Capabilities SHOW_ENTRY), adjusted by the kind (AdjustMemberDetails).
    [[nodiscard]] CCutDetails GetCutDetails() const override;

    // --- copies -------------------------------------------------------------------------------
    // The deep copy: Clone wrapped in a new container without a parent, every member replaced
    // (same order) by its own CloneUnlinked copy whose parent link is the new container.
    [[nodiscard]] CSharedPointerWContainer CloneUnlinked() const override;

    // --- persistence helpers ------------------------------------------------------------------
    // Whether the parent has anything to write (a member that IsWritable).
    [[nodiscard]] bool HasWritableMembers() const;
    // Whether a cut the reader of a file or of the clipboard has just read at the top level is
    // kept: a group or combination with nothing to write (no member left, or none with
    // geometry) would vanish at the next save, so it is left out at once with the warning that
    // names it. Any other cut is kept.
    [[nodiscard]] static bool KeepReadCut(const CSharedPointerWContainer& cut,
                                          CResultWMessages& result);
    // Whether a cut writes an element that reads back: a parent with something to write, or a
    // cut of another kind that is defined or holds what the user gave it though undefined (too
    // small to be a shape, a drill pattern not placed yet: CBaseCut::IsKeptUndefined), which is
    // kept as a cut of the top level is.
    [[nodiscard]] static bool IsWritable(const CBaseCut& cut);
    // The base part's answer and every member's that is written (IsWritable).
    [[nodiscard]] bool IsWithinFileLimits() const override;

  protected:
    CBaseCutWithChildren();

    // Whether the parent counts as empty for its decorated name (no members; a combination: no
    // targets).
    [[nodiscard]] virtual bool IsEmptyParent() const = 0;
    // Whether the backup operations reach the members and the base part even without members.
    [[nodiscard]] virtual bool BacksUpWhenEmpty() const = 0;
    // Adjusts a member's node once the common rule has filled it (the combination clears Kind).
    virtual void AdjustMemberDetails(CCutDetails& /*child*/) const {}
    // Replaces every member handle, in place and order, by copy(member).
    virtual void ReplaceMembers(
        const std::function<CSharedPointerWContainer(const CSharedPointerWContainer&)>& copy) = 0;
    // The entry of the kind's lists that holds cut, or null when cut is not a direct member.
    [[nodiscard]] virtual CSharedPointerWContainer*
    FindMemberEntry(const CSharedPointerWContainer& cut) = 0;

    // Writes member as "Child" (with the attribute when attribute is not null) holding the
    // member's own element, after the current element; merges the member's result.
    static void WriteMember(CXmlMarkup& markup, CResultWMessages& result, const CBaseCut& member,
                            const char* attribute, int attributeValue);
    // Writes every member of members that IsWritable (WriteMember) while the result has not
    // failed, with the warning WarnNotWritten for each one that is not.
    static void WriteMembers(CXmlMarkup& markup, CResultWMessages& result, const CCutArray& members,
                             const char* attribute, int attributeValue);
    // Writes the parent's element (WriteKindElement, writeData writing the kind's fields and
    // members). When the parent has nothing to write (HasWritableMembers), every member gets the
    // warning that it was left out, or the parent itself when it has no member, and nothing at
    // all is written.
    CResultWMessages WriteParentXML(CXmlMarkup& markup, const char* className, const char* dataTag,
                                    const std::function<void(CResultWMessages&)>& writeData) const;
    // The name a message gives cut: its undecorated name, or its default name when it has none.
    [[nodiscard]] static std::string NameForMessages(const CBaseCut& cut);

    // Reads every "Child" of the current element (the kind's data element) while the result is
    // not an error: the member is created by class name, put into a new container, given this
    // parent's container as its parent and read; its result is merged. A member read without
    // error is handed to add with the "Child"'s attribute value (0 when attribute is null or
    // absent) when it IsWritable, else left out with the warning that names it; the answer is how
    // many were left out. The child position is reset before and after. Needs this parent's
    // container (an error otherwise).
    int ReadMembers(CXmlMarkup& markup, CResultWMessages& result, const char* attribute,
                    const std::function<void(const CSharedPointerWContainer&, int)>& add);

    // Links member to this parent (false when that would make a cycle or there is no container).
    bool LinkMember(const CSharedPointerWContainer& member);
    // Puts the entries in ascending index order, in place and without memory. Two entries of one
    // index name one cut (or, in a combination, one cut of each list): their order is no matter.
    static void SortByIndex(CACutPosition& positions) noexcept;

    // --- outlines of the members --------------------------------------------------------------
    // Appends every member's outline hull points (CBaseCut::AppendOutlineHullPoints) in the
    // part's unit: a few points per pattern of holes, whatever its size.
    void AppendMembersOutlineHullPoints(CDPoint2DArray& points) const;
    // Adds the convex hull of points to outline as one closed primitive; nothing without points.
    // The points are reordered.
    static void AddConvexHull(CDPoint2DArray& points, CDOutline& outline);

  private:
    // The warning that a member was left out of the file.
    static void WarnNotWritten(CResultWMessages& result, const CBaseCut& member);
    // The warning that a cut read was left out, since it would not be written back.
    static void WarnNotRead(CResultWMessages& result, const CBaseCut& cut);

    bool m_backupFlag = false;
};

// The parent kind of a cut, or null when it holds no cut or is not a parent.
[[nodiscard]] CBaseCutWithChildren* AsParentCut(const CSharedPointerWContainer& cut);
