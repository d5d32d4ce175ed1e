// CGroupCut: an ordered list of member cuts that are moved, transformed, drawn, selected, saved
// and machined together. Groups come from the group command, from converting text, drill,
// parallel-lines and combined cuts into line cuts, and from offsetting a group. Members may be
// groups or combinations themselves.
//
// Contract (beyond the parent contract of cuts/basecutwithchildren.h):
// - The first member added through AddChild/AddChildren gives the group its colour, tool-path
//   configuration (holding tabs off) and layer; later members change nothing of the group.
// - The outline is the convex hull (counter-clockwise, closed, filled) of the outlines of the
//   members' polygon representations, taken from the points each member gives for its hull
//   (CBaseCut::AppendRawHullPoints), so that a drill pattern of millions of holes gives its
//   outermost holes only; its bounds are what drawing, hit tests and box selection use. Members
//   without polygon points are placed by their outlines' hull points; none leave it empty.
// - Use member tool paths (set for a new group): each member is machined with its own
//   configuration. Cleared: every member is machined with the group's configuration, its own
//   filled state (filled when forced) and without holding tabs; the tool-path representations
//   are made from a copy of the member carrying that configuration, so the member's geometry
//   is offset once, with the group's tool.
// - Filled, defined, allowed location types and capabilities are derived from the members.
// - Lengths in the part's length unit, y up. User-interface thread only.
// Editors are not part of the cut: the user interface opens the group editor by class name.
#pragma once

#include "cuts/basecutwithchildren.h"

#include <memory>
#include <string>

class CGroupCut final : public CBaseCutWithChildren
{
  public:
    static constexpr const char* CLASS_NAME = "CGroupCut";
    static constexpr const char* DATA_TAG = "CGroupCutData";

    // No members, use member tool paths set, named "Group".
    CGroupCut();
    // The same, then Copy(other): shares other's members.
    CGroupCut(const CGroupCut& other);
    CGroupCut& operator=(const CGroupCut&) = delete;
    ~CGroupCut() override;

    // --- members ------------------------------------------------------------------------------
    // Appends cut (which must not be a member yet; the group must sit in a container), links it
    // to the group, and gives an empty group the cut's colour, configuration (tabs off) and
    // layer; then SetValid(false). False, with nothing changed, when the cut holds nothing, is a
    // member already, would become its own ancestor, or the group has no container.
    bool AddChild(const CSharedPointerWContainer& cut);
    // AddChild for each cut in order with one SetValid(false) at the end; true when every cut
    // was added.
    bool AddChildren(const CCutArray& cuts);
    // Prepares a group that replaces cut (conversions into line cuts): cut's colour, the name
    // "Group-" + cut's name, cut's layer and configuration with holding tabs cleared; the group is
    // a new cut and gets a fresh id of the active document.
    void CopyPropertiesFrom(const CBaseCut& cut);
    // Gives the members order's sequence and order the previous one (so a command can swap
    // back). False, with nothing changed, unless order holds exactly the members.
    bool ReorderChildren(CCutList& order);
    [[nodiscard]] const CCutList& GetMemberList() const { return m_members; }
    [[nodiscard]] int GetMemberCount() const { return static_cast<int>(m_members.size()); }
    [[nodiscard]] bool GetUseMemberToolPaths() const { return m_useMemberToolPaths; }
    void SetUseMemberToolPaths(bool use) { m_useMemberToolPaths = use; }

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Group".
    [[nodiscard]] std::string GetDefaultName() const override;
    // At least one member is defined.
    [[nodiscard]] bool IsDefined() const override;
    // At least one member can be filled.
    [[nodiscard]] bool CanBeFilled() const override;
    // Fillable, with members, and every member filled.
    [[nodiscard]] bool IsFilled() const override;
    // Fills (or empties) every member that can be filled; nothing when the group cannot be
    // filled. The group's own configuration flag stays.
    void SetFilled(bool filled) override;
    // On the line only without members; otherwise all three ANDed with every member's.
    [[nodiscard]] int GetAllowedLocationTypes() const override;
    [[nodiscard]] CCutArray GetMembers() const override;
    void
    ForEachMember(const std::function<void(const CSharedPointerWContainer&)>& visit) const override;
    // Depth first: each member directly followed (when recursive) by its own descendants.
    void GetChildren(CCutArray& out, bool recursive) const override;

    // Empties the list, then takes src's member handles and flag (src must be a group), then the
    // base part.
    void Copy(const CBaseCut& source) override;
    // Shallow: the copy shares the members.
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;

    // See the contract.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // The raw polygons are the members': the sum of the members' areas, and their hull points.
    [[nodiscard]] double GetArea() const override;
    void AppendRawHullPoints(CDPoint2DArray& out) const override;
    // False without members or outside the hull's rectangle; otherwise whether some member is
    // hit.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;
    // Whether some member is picked (the hull is no line the user sees).
    [[nodiscard]] bool IsPicked(const CDPoint2D& p, double reach) const override;
    // Every member's drawing, in order, when the hull's rectangle meets visible (an unset box
    // limits nothing); the hull itself is not drawn.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
              const CDAxisAlignedRect& visible) const override;
    // A new group (configuration copied, name + "-Offset", on the current layer) holding the
    // offsets of every member; false when some member's offset failed (the group is still
    // appended, without that member's part).
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Converts every member in place; the group stays a group.
    void ConvertToLineCuts() override;

    // --- parent protocol ----------------------------------------------------------------------
    // append: each cut not yet a member goes to the end. Otherwise (undo of a removal) the
    // entries are taken by ascending index and every cut goes back before the member now at its
    // entry's index, or to the end, which restores the order RemoveChildren recorded. A cut that
    // is a member already stays where it is. The list nodes come from the document, which keeps
    // those of members taken out during a command's run (CActiveDocumentServices).
    void InsertChildren(CACutPosition& positions, bool append) override;
    // Records each member's index (counted before anything is removed), then removes them; their
    // list nodes stay with the document for the run under way.
    void RemoveChildren(CACutPosition& positions, bool withDocument) override;

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "CGroupCut") holding "CGroupCutData" (Version 1) with "Tool" (1 or 0), one
    // "Child" per writable member and the base element; nothing at all (OK, with warnings for
    // members left out) when no member can be written.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // Reads "CGroupCutData" among the current element's children: "Tool" (missing: error), the
    // writable members (appended; one without geometry is left out with a warning), then the
    // base element. A group left without members is no error here: the file's reader leaves it
    // out (CBaseCutWithChildren::KeepReadCut).
    CResultWMessages ReadXML(CXmlMarkup& markup) override;

  protected:
    void RebuildOutline(CDOutline& outline) const override;
    [[nodiscard]] bool IsEmptyParent() const override { return m_members.empty(); }
    [[nodiscard]] bool BacksUpWhenEmpty() const override { return false; }
    void ReplaceMembers(
        const std::function<CSharedPointerWContainer(const CSharedPointerWContainer&)>& copy)
        override;
    [[nodiscard]] CSharedPointerWContainer*
    FindMemberEntry(const CSharedPointerWContainer& cut) override;
    // The first raw polygon representation of the first member that gives one.
    void GetFirstRawRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                    bool forceFilled) const override;

  private:
    // Whether InsertChildren puts the entry's cut in: it names a cut that is neither a member
    // nor joining already and may have this group as its parent.
    [[nodiscard]] bool Joins(const CCutPositionInfo& entry, const CCutList& joining) const;
    // The common step of AddChild and AddChildren (no invalidation).
    bool AppendChild(const CSharedPointerWContainer& cut);
    // Appends the representations of one member made with the group's configuration.
    void AppendGroupConfiguredRepresentations(CCutRepresentationArray& out, const CBaseCut& member,
                                              EToleranceKind approximation, bool forceFilled,
                                              bool raw) const;
    // A member's raw polygon representation as the group hands it out: as it is when the group
    // machines its members with their own tool paths, else with the group's configuration.
    [[nodiscard]] std::shared_ptr<const CCutPolygonRep>
    AsGroupPolygon(CCutPolygonRep polygon, const CBaseCut& member, bool forceFilled) const;

    bool m_useMemberToolPaths = true;
    CCutList m_members;
};
