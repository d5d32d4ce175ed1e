// CCombinedCut: the cut whose area is a boolean combination of other cuts — the targets
// combined with the operands by subtraction, intersection or addition. The members stay complete
// cuts of their own kinds and can still be edited; the combination makes its polygons from their
// raw geometry once per change, and its command, outline, area, offset, conversion and tool path
// share what it made. Combinations come from the combine command, the drawing import and the
// offsets of line cuts, text cuts and combinations.
//
// Contract (beyond the parent contract of cuts/basecutwithchildren.h):
// - Combine types are CBooleanOps' codes: OPERATION_SUBTRACT (targets minus operands),
//   OPERATION_INTERSECTION (their common area), OPERATION_ADD (their union; operands added later
//   go to the targets). Within the targets and within the operands overlapping areas unite.
// - A cut occurs at most once in the two lists together.
// - The area is built from every member's raw polygons (filled, outlines counter-clockwise,
//   holes clockwise, self-crossing outlines split into simple pieces) by the boolean operations
//   on the 10^-6 grid. One target and no operands is that target's own area whatever the type.
//   An empty result is not an error: the combination is then undefined and produces nothing.
// - The area is made once per tolerance kind and kept (cuts/combinationareas.h) until a change
//   marks the outline for a rebuild (a change of the combination or of any member) or what its
//   making read from the settings changes (the curve tolerance, a drill pattern's hole size from
//   its tool). Copies share what was made: a shallow copy, and a deep copy (CloneUnlinked) whose
//   members are copies of the same geometry, such as a snapshot's that a worker thread reads.
// - Not combined: a combination whose drill patterns (at any depth) hold more holes than one
//   combination may (the Combine road of cuts/drillholelimits.h) is never built; one whose area
//   could not be made (memory ran out, the boolean operation or a member combination failed)
//   remembers it until it next changes, and is not built again for its outline. Either way it
//   stays defined, is kept and written as it is, its outline is the convex hull of its members'
//   outlines, it is drawn as its members with a solid pen made dashed, hit as its members are,
//   and its decorated name says "not combined"; it gives no raw polygons, no offset and no
//   conversion, and its tool-path representation is one without polygons whose warning names
//   it and the reason (CheckCombined). A road the user asks for again (the tool path, offset,
//   conversion) tries once more after memory ran out.
// - The representation is one polygon representation of the raw area with the combination's
//   configuration (the tool-path generator applies the offset); unfilled, every outline and
//   hole becomes a contour of its own. A member too small to be a shape (a drill pattern whose
//   holes its tool cannot make) gives the area nothing; the tool-path representation names each
//   such member at any depth (LeftOutMembers), so that the job and the 3D view say so.
// - A combination whose targets were all removed keeps and writes its operands (with a warning)
//   and reads back with them, so no member is lost; a combination without any member writes
//   nothing, and reading one without any member is an error.
// - Lengths in the part's length unit, y up. User-interface thread only.
// Editors are not part of the cut: the user interface opens the combination editor by class
// name.
#pragma once

#include "cuts/basecutwithchildren.h"
#include "cuts/combinationareas.h"
#include "cuts/cutrepresentation.h"
#include "geometry/booleanops.h"
#include "geometry/polygonwithholes.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CUserQuestionServices;

class CCombinedCut final : public CBaseCutWithChildren
{
  public:
    static constexpr const char* CLASS_NAME = "CCombinedCut";
    static constexpr const char* DATA_TAG = "CCombinedCutData";
    static constexpr const char* TARGET_ATTRIBUTE = "Target";

    // No members, named "Combination", filled; combine type OPERATION_ADD until members are set.
    CCombinedCut();
    // The same, then Copy(other): shares other's members.
    CCombinedCut(const CCombinedCut& other);
    CCombinedCut& operator=(const CCombinedCut&) = delete;
    // Drops the members (their parent links stay).
    ~CCombinedCut() override;

    // Places a new combination into holder (any cut it held is deleted), takes layer, colour,
    // configuration (holding tabs off) and filled state from first[0] (or second[0]), then
    // SetOperands(first, second, type). The combination is owned by holder.
    static CCombinedCut& CreateIn(const CSharedPointerWContainer& holder, const CCutArray& first,
                                  const CCutArray& second, int type);

    // --- members ------------------------------------------------------------------------------
    // Replaces the members: targets first, operands second (a cut given in both is a target
    // only), type the combine type; the name becomes the first target's. Needs a container;
    // every cut must be free of any other parent (programming errors: such cuts are left out).
    void SetOperands(const CCutArray& first, const CCutArray& second, int type);
    // Appends the cuts to the targets (moving any already in a list); each must be free of any
    // other parent.
    void AddTargets(const CCutArray& cuts);
    void AddTarget(const CSharedPointerWContainer& cut);
    // As AddTargets, to the operands, or to the targets for OPERATION_ADD.
    void AddOperands(const CCutArray& cuts);
    void AddOperand(const CSharedPointerWContainer& cut);
    // Copies of both lists.
    void GetOperands(CCutArray& targetsOut, CCutArray& operandsOut) const;
    [[nodiscard]] const CCutArray& GetTargets() const { return m_targets; }
    [[nodiscard]] const CCutArray& GetClips() const { return m_clips; }
    [[nodiscard]] int GetCombineType() const { return m_combineType; }
    // Ends an edit backup that is running, then empties both lists and drops the areas made;
    // members keep their links.
    void ClearMembers();
    // Makes room for count more members in each list, so that inserting them takes no memory
    // there: a move into the combination calls it before a cut leaves its place.
    void KeepRoomForMembers(std::size_t count);
    // Whether the cuts (members) may be removed: not when that would leave a subtraction or an
    // intersection without a target. A command refused for it shows ShowTargetError.
    [[nodiscard]] bool CanRemoveChildren(const CCutArray& cuts) const;
    // The "Target Error" message: a subtraction or an intersection keeps a target.
    static void ShowTargetError(CUserQuestionServices& questions);
    // The combination's area (see the contract); approximation is passed to the members. Empty
    // when the combination is not combined (CheckCombined says why).
    void BuildPolygons(CPolygonObjectsArray& out, EToleranceKind approximation) const;

    // --- whether it is combined ---------------------------------------------------------------
    // What the making of the area gave since the combination last changed (the outline's making
    // first, then any later one).
    enum class EMade
    {
        Combined,
        // More holes than one combination may hold: never made.
        PastHoleLimit,
        // Memory ran out while it was made.
        OutOfMemory,
        // The boolean operation failed, here or in a member combination.
        Failed,
    };
    // The state, the outline brought up to date first.
    [[nodiscard]] EMade GetMade() const;
    // Succeeds when the area was made; otherwise a failed result whose one error names the
    // combination and why it is not combined.
    [[nodiscard]] CResultWMessages CheckCombined() const;
    // Whether the holes of its drill patterns at any depth pass what one combination may hold;
    // counted from the patterns, nothing built.
    [[nodiscard]] bool IsPastHoleLimit() const;

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Combination" without targets, else "Subtract", "Intersection" or "Add".
    [[nodiscard]] std::string GetDefaultName() const override;
    // Decorated, a combination that is not combined says so after its name.
    [[nodiscard]] std::string GetName(bool decorated) const override;
    // The area is not empty, or the combination is not combined (its members are still there).
    [[nodiscard]] bool IsDefined() const override;
    // The area of the coarse area made, read where it is kept.
    [[nodiscard]] double GetArea() const override;
    [[nodiscard]] bool CanBeFilled() const override { return true; }
    [[nodiscard]] int GetAllowedLocationTypes() const override;
    [[nodiscard]] CCutArray GetMembers() const override;
    void
    ForEachMember(const std::function<void(const CSharedPointerWContainer&)>& visit) const override;
    // Targets, then operands, then (recursive) the descendants of each parent among them.
    void GetChildren(CCutArray& out, bool recursive) const override;
    // The combine type, both lists (shared handles) and the areas made, then the base part.
    void Copy(const CBaseCut& source) override;
    // Shallow: the copy shares the members and the areas made.
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    // A deep copy (see the parent's) that shares the areas made: its members have the very
    // geometry of these.
    [[nodiscard]] CSharedPointerWContainer CloneUnlinked() const override;
    // See the contract; raw makes no difference.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // On the cached outline: outline pieces hit minus holes hit is positive; not combined, a
    // member is hit.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // Not combined, a member is picked; otherwise as every cut.
    [[nodiscard]] bool IsPicked(const CDPoint2D& p, double reach) const override;
    // Not combined, the members drawn with the pen made dashed; otherwise as every cut.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
              const CDAxisAlignedRect& visible) const override;
    // The outline's points: its outer boundaries are those of the raw area, made once for it.
    void AppendRawHullPoints(CDPoint2DArray& out) const override;
    // Offsets every contour of the area into closed line cuts named "Line-Offset" on the current
    // layer: one ring gives that line (named after the combination), several a new combination
    // (added, or outlines minus holes); false when nothing remains or it is not combined.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Replaces the combination in its container by closed, unfilled line cuts fitted with cubic
    // splines: one line, or a group of lines (and sub-groups for polygons with holes). A
    // combination that is not combined stays as it is.
    void ConvertToLineCuts() override;

    // --- parent protocol ----------------------------------------------------------------------
    // Each entry's cut goes back into the list its extra memory names (targets when missing or
    // not 0): at its recorded index, entries taken by ascending index, so that a removal undone
    // gives the former order back; with append (a cut moved in from elsewhere), at the list's end.
    // The lists keep the capacity of members removed, so putting them back takes no memory; the
    // room for cuts new to the combination is made before anything changes, or beforehand
    // (KeepRoomForMembers).
    void InsertChildren(CACutPosition& positions, bool append) override;
    // Records in each entry's extra memory whether the cut was a target (1) or an operand (0), and
    // its index in that list before any of the entries was removed.
    void RemoveChildren(CACutPosition& positions, bool withDocument) override;

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "CCombinedCut") holding "CCombinedCutData" (Version 1) with "Operation",
    // one "Child" (Target 1) per target and one (Target 0) per operand, and the base element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CCombinedCutData" among the current element's children: "Operation" (missing or
    // not 0..2: error), the writable members (one without geometry is left out with a
    // warning), then the base element. No member at all is an error; a combination whose members
    // were all left out reads without error and empty, for the file's reader to leave out
    // (CBaseCutWithChildren::KeepReadCut).
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  protected:
    void RebuildOutline(CDOutline& outline) const override;
    // The areas made go with the outline.
    void ForgetMadeGeometry() const noexcept override { m_areas.Clear(); }
    [[nodiscard]] bool IsEmptyParent() const override { return m_targets.empty(); }
    [[nodiscard]] bool BacksUpWhenEmpty() const override { return true; }
    // Members of a combination are not cuts of their own in the cut list.
    void AdjustMemberDetails(CCutDetails& child) const override { child.Kind = 0; }
    void ReplaceMembers(
        const std::function<CSharedPointerWContainer(const CSharedPointerWContainer&)>& copy)
        override;
    [[nodiscard]] CSharedPointerWContainer*
    FindMemberEntry(const CSharedPointerWContainer& cut) override;

  private:
    // Whether InsertChildren puts the entry's cut in: it names a member that is not one now.
    [[nodiscard]] bool Joins(const CCutPositionInfo& entry) const;
    // Whether the entry's cut joins the targets (its extra memory missing or not 0).
    [[nodiscard]] static bool JoinsTargets(const CCutPositionInfo& entry);
    // Links each cut and puts it into list (targets or operands), taking it out of both lists
    // first; cuts of another parent are left out.
    void AddMembers(const CCutArray& cuts, bool toTargets);
    // Whether the cut may become a member: it holds a cut whose parent is none or this
    // combination.
    [[nodiscard]] bool IsFreeForThis(const CSharedPointerWContainer& cut) const;
    // The warning that the combination has no target left, naming it.
    void WarnNoTarget(CResultWMessages& result) const;
    // Appends one member's polygons, prepared for the boolean operation; false when the
    // boolean operation that keeps a self-crossing member's holes failed.
    static bool CollectPolygons(const CBaseCut& cut, EToleranceKind approximation,
                                CPolygonObjectsArray& out);
    // Appends the polygons of the members of list, then marks this combination not combined
    // when one of them holds a combination that is not: false then.
    bool CollectMembers(const CCutArray& list, EToleranceKind approximation,
                        CPolygonObjectsArray& out) const;
    // The area at the approximation, made unless it is kept already: null, with the state set,
    // when the combination is not combined. retry makes it again after memory ran out; memory
    // running out here is remembered and passed on.
    [[nodiscard]] CCombinationAreas::CArea MakeArea(EToleranceKind approximation, bool retry) const;
    // The members at any depth that give the area nothing, being too small to be shapes, each
    // with what the user is told of it.
    void AppendLeftOutMembers(std::vector<CCutRepresentationBase::CLeftOutMember>& out) const;
    // MakeArea, with retry, once the outline is up to date.
    [[nodiscard]] CCombinationAreas::CArea MakeUpToDateArea(EToleranceKind approximation) const;
    // What the making of the area at the approximation reads beyond the members' geometry.
    [[nodiscard]] CAreaInputs AreaInputs(EToleranceKind approximation) const;
    // The making itself: false, with the state set, when a boolean operation or a member failed.
    bool Combine(CPolygonObjectsArray& out, EToleranceKind approximation) const;
    // The outline of a combination that is not combined: the convex hull of its members'
    // outlines, or nothing when memory runs out for it.
    void AddMembersHull(CDOutline& outline) const;
    // Whether test holds for a member.
    [[nodiscard]] bool AnyMember(const std::function<bool(const CBaseCut&)>& test) const;
    // Whether the state, already up to date, says the combination is not combined.
    [[nodiscard]] bool IsNotCombined() const { return m_made != EMade::Combined; }

    int m_combineType = CBooleanOps::OPERATION_ADD;
    CCutArray m_targets;
    CCutArray m_clips;
    // Reset by each making of the outline; see the contract.
    mutable EMade m_made = EMade::Combined;
    mutable CCombinationAreas m_areas;
};
