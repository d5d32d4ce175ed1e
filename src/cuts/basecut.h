// CBaseCut: the abstract base of every cut — what all cut kinds share (colour, name, id, layer,
// the cached outline used for drawing and hit testing, the tool-path configuration, the links to
// the cut's own container, its parent and the cuts that depend on it, and the backup copy taken
// while an editor changes the cut) and the virtual interface through which the document, views,
// undo commands, tool-path generation and file formats handle any cut without knowing its kind.
// Beside it: CCutDetails (a node describing a cut for the cut list and selection rules),
// CCutPositionInfo and CACutPosition (members taken out of a parent with their old places), and
// GetCutsAxisAlignedRect.
//
// Contract:
// - Lengths are in the part's length unit, y up. A cut is reached through its container
//   (cuts/cutcontainer.h); it observes its container and its parent through weak pointers and
//   owns its outline, configuration and backup. Its dependents are its container's list, which
//   the cut keeps through the container holding it: a cut in no container has none.
// - Outline cache: every change of geometry, fill, container or transformation calls SetValid
//   (false), which also marks every ancestor and every dependent (and theirs, and so on) for a
//   rebuild. Readers of the outline rebuild it first when it is out of date, through the kind's
//   RebuildOutline. The parent and dependent links never form a cycle: SetParent and
//   AddDependent refuse a link that would close one, and the invalidation walk visits each cut
//   once even if a cycle was made by other means.
// - The run-time class name (GetClassName, e.g. "CCircleCut") is the name under which the factory
//   (core/dynamic.h, base kind CBaseCut) creates the cut from a file or the clipboard, and the
//   "Class" attribute of its "NewCut" element.
// - Files are not trusted: the reader never asserts, and values out of range are replaced with a
//   warning (see ReadXML).
// - Cuts belong to the user-interface thread; worker threads get copies. The outline cache is
//   filled by const readers, so even a const cut must not be read by two threads at once.
// Editors are not part of the cut: the user interface maps a cut's class name to its editor.
#pragma once

#include "core/result.h"
#include "cuts/cutcontainer.h"
#include "cuts/cutrepresentation.h"
#include "cuts/cuttoolpathconfig.h"
#include "geometry/outline.h"

#include <functional>
#include <memory>
#include <optional>
#include <source_location>
#include <string>
#include <string_view>
#include <vector>

class CBasePartContainer;
class CCanvas;
struct CCanvasPen;
class CDAxisAlignedRect;
class CDBoundingRect;
class CDDelta2D;
class CDPoint2D;
class CDPoint2DArray;
class CDScale2D;
class CMatrix3DSlow;
class CCutLookup;
class CXmlMarkup;

// A node describing a cut and its members for the cut-list pane and for selection rules.
class CCutDetails
{
  public:
    // Capabilities: which lines the cut list shows for the cut.
    static constexpr int SHOW_ENTRY = 0x1;  // the entry itself, labelled with the decorated name
    static constexpr int SHOW_LAYER = 0x2;  // the name of the cut's layer
    static constexpr int SHOW_COLOR = 0x4;  // "Color": the cut's colour or "Transparent"
    static constexpr int SHOW_TYPE = 0x8;   // "Type": the kind's default name
    // Kind bits.
    static constexpr int KIND_CUT = 0x1;          // a cut of its own (not a combination operand)
    static constexpr int KIND_HAS_MEMBERS = 0x2;  // the entry has member entries

    // Both integers 0, an empty container, no children. Copies are deep.
    CCutDetails() = default;

    int Capabilities = 0;
    int Kind = 0;
    CSharedPointerWContainer Cut;
    std::vector<CCutDetails> Children;
};

// A member taken out of a parent, with what is needed to put it back at its old place.
class CCutPositionInfo
{
  public:
    // Index 0, an empty container, no extra memory.
    CCutPositionInfo() = default;

    int Index = 0;  // the member's position inside its parent when it was taken out
    CSharedPointerWContainer Cut;
    std::shared_ptr<int> Extra;  // kind-specific (a combination: 1 target, 0 operand)
};

using CACutPosition = std::vector<CCutPositionInfo>;

// Gives, for a cut that a copied cut refers to, the copy to refer to instead (the cut itself when
// it keeps referring to the original).
using CCutRemap = std::function<CSharedPointerWContainer(const CSharedPointerWContainer&)>;

class CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CBaseCut";
    static constexpr const char* DATA_TAG = "CBaseCutData";
    // The element that wraps a whole cut in a file or on the clipboard, its class attribute
    // naming the kind to create.
    static constexpr const char* NEW_CUT_TAG = "NewCut";

    // Color when the cut has no colour of its own.
    static constexpr int NO_COLOR = -1;
    // Cuts live on layers 1 and up (layer 0 is the part design); the packed layer word addresses
    // 64 layers, so 63 is the highest index a file may name.
    static constexpr int FIRST_CUT_LAYER = 1;
    static constexpr int LAST_LAYER = 63;

    // GetCapabilities bits; the document ANDs them over the selected, defined cuts.
    static constexpr int CAPABILITY_MOVE_AND_SIZE = 0x1;    // position entry, arrows, sizing
    static constexpr int CAPABILITY_SCALE_UNIFORM = 0x2;    // a size change scales both axes
    static constexpr int CAPABILITY_STRAIGHT_LINES = 0x4;   // with 0x8: a line cut without arcs
    static constexpr int CAPABILITY_SCALE_ONE_AXIS = 0x8;   // a size change may scale one axis
    static constexpr int CAPABILITY_MOVE_POINTS = 0x10;     // single control points may move
    static constexpr int CAPABILITY_ROTATE = 0x20;          // the cut may be rotated
    static constexpr int CAPABILITY_DIRECT_REPAINT = 0x40;  // an editor refresh repaints directly
    // The same bit read as a permission: the kinds an editor repaints directly are exactly the
    // kinds whose reflection is a cut of the same kind, so reflections ask for it.
    static constexpr int CAPABILITY_MIRROR = CAPABILITY_DIRECT_REPAINT;

    CBaseCut(const CBaseCut&) = delete;
    CBaseCut& operator=(const CBaseCut&) = delete;
    // Deletes the backup, then the members.
    virtual ~CBaseCut();

    // --- kind ---------------------------------------------------------------------------------
    // The run-time class name ("CCircleCut", "CGroupCut" ...).
    [[nodiscard]] virtual const char* GetClassName() const = 0;
    // The kind's name from the string table ("Circle" ...).
    [[nodiscard]] virtual std::string GetDefaultName() const = 0;
    // Whether the geometry is complete.
    [[nodiscard]] virtual bool IsDefined() const = 0;
    // Whether the cut may be pocketed.
    [[nodiscard]] virtual bool CanBeFilled() const = 0;
    // The allowed tool-path location types, a mask of CCutToolPathConfig::LOCATION_TYPE.
    [[nodiscard]] virtual int GetAllowedLocationTypes() const = 0;
    // The CAPABILITY_ bits; none here.
    [[nodiscard]] virtual int GetCapabilities() const;

    // --- copies -------------------------------------------------------------------------------
    // Copies Color, the parent link, GUID, Name, the outline with its cached bounds, Layer, the
    // valid flag and the configuration; not the container link, not the backup and not the
    // dependents: the cuts that follow this cut's container stay as they are, and a fresh copy
    // has none. Kinds override it: they check that the source is of their own class, copy their
    // geometry and then call this.
    virtual void Copy(const CBaseCut& source);
    // A new object of the same class equal to this one.
    [[nodiscard]] virtual std::unique_ptr<CBaseCut> Clone() const = 0;
    // A new container holding Clone(), linked as the shared-pointer constructor links it, and
    // without a parent; cuts with members replace every member by its own deep copy, whose
    // parent is the new copy. The copy names the cuts this one follows but is not yet among
    // their dependents: RemapReferences makes those links, once the set of copies it belongs to
    // is complete, so that copies of several cuts follow each other without ever joining the
    // originals (a snapshot, the cuts a command replaces). Neither making the copy nor anything
    // done to it afterwards reaches the original's family through a parent link.
    [[nodiscard]] virtual CSharedPointerWContainer CloneUnlinked() const;
    // CloneUnlinked whose copy has this cut's parent link and follows the very cuts this one
    // follows (RemapReferences with every cut mapped to itself): a copy that is to take this
    // cut's place.
    [[nodiscard]] CSharedPointerWContainer CloneShared() const;

    // --- geometry out -------------------------------------------------------------------------
    // Appends the geometry as representations (an undefined cut appends nothing). raw asks for
    // the plain geometry without tool offset; forceFilled marks polygons filled whatever the
    // configuration says; approximation is the tolerance kind of the primitives' flattening.
    virtual void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                    bool forceFilled, bool raw) const = 0;
    // Copies of the polygon representations of the raw geometry (other kinds are dropped),
    // appended to out.
    void GetPolygonRepresentations(std::vector<CCutPolygonRep>& out, EToleranceKind approximation,
                                   bool forceFilled) const;
    // The first of those, or none: what the roads that keep only the first take (the tab
    // layout, a text's path). A drill pattern makes the polygon of its first hole alone and a
    // group its first member's, so neither builds what is not kept.
    [[nodiscard]] std::optional<CCutPolygonRep>
    GetFirstPolygonRepresentation(EToleranceKind approximation, bool forceFilled) const;
    // The geometry as the tool is to cut it, appended to out. A cut that has an outline but gives
    // no geometry to cut (its tool does not fit inside it), or stands on the part too small to
    // be a shape (IsTooSmallToBeShape), appends one polygon representation without polygons
    // under its name, so that whoever makes its tool paths can say that it gives none instead of
    // leaving it out unnamed; the too small one carries the warning that says so, with its sizes
    // (CCutRepresentationBase::EmptyWarning). Any other undefined cut appends nothing.
    void GetToolPathRepresentations(CCutRepresentationArray& out,
                                    EToleranceKind approximation) const;
    // Whether the cut has its place on the part but its sizes are too small for a shape of its
    // kind: it then gives no geometry and its decorated name is marked empty, by this one rule;
    // false for every cut kind without such a state.
    [[nodiscard]] virtual bool IsTooSmallToBeShape() const { return false; }
    // Whether an undefined cut holds what the user gave it all the same, and so is kept inside a
    // group or combination as at the top level (written to files and read back): a cut too small
    // to be a shape, or a kind that keeps its settings before it is placed. A cut the user has
    // given nothing yet (a shape not laid out) is left out of its parent's file instead.
    [[nodiscard]] virtual bool IsKeptUndefined() const { return IsTooSmallToBeShape(); }
    // The sizes of a cut too small to be a shape as a message names them ("its radius is
    // 0.008 in"), in the part's length unit; asked only of a cut IsTooSmallToBeShape.
    [[nodiscard]] virtual std::string DescribeTooSmallSize() const { return {}; }
    // What the user is told of a cut too small to be a shape, wherever it is named (its tool
    // path, the 3D view, a combination that leaves it out): that it gives no tool path, why and
    // what to do. A shape's sentence with its sizes (DescribeTooSmallSize) unless the kind says
    // otherwise; asked only of a cut IsTooSmallToBeShape.
    [[nodiscard]] virtual std::string GetTooSmallWarning() const;
    // The summed area of the filled raw polygons (tolerance kind Coarse): polygons that overlap
    // each count whole. A kind that knows its polygons without making them (a drill pattern)
    // answers from what it knows, the same sum.
    [[nodiscard]] virtual double GetArea() const;
    // Appends points whose convex hull is that of the outer boundaries of the raw polygons
    // (GetPolygonRepresentations, Coarse): by default those boundaries' points; a kind whose
    // hull is known from fewer points (a drill pattern's outermost holes) gives only those.
    virtual void AppendRawHullPoints(CDPoint2DArray& out) const;
    // Appends points whose convex hull is that of the outline flattened coarsely in units
    // (CDOutline::GetPolygonPoints): by default those points; nothing for an empty outline.
    virtual void AppendOutlineHullPoints(CDPoint2DArray& out, ELengthUnit units) const;
    // Appends offset copies (distance >= 0, inward or outward), each in a new container, placed
    // on the current layer; false when no copy can be made. A clipping of polygons that fails of
    // its own accord throws CClipFailure (geometry/clipfailure.h), naming it.
    virtual bool Offset(CCutArray& out, double distance, bool inward) const = 0;
    // Replaces this cut inside its own container by equivalent line cuts. This object is deleted
    // by the exchange: the caller must not touch it afterwards.
    virtual void ConvertToLineCuts() = 0;

    // --- outline ------------------------------------------------------------------------------
    // The outline, rebuilt first when out of date.
    [[nodiscard]] const CDOutline& GetOutline() const;
    // The outline's bounds in the part's length unit (inches when the configuration has no part);
    // no outline gives the unset box and the empty rectangle.
    [[nodiscard]] const CDAxisAlignedRect& GetAxisAlignedRect() const;
    [[nodiscard]] const CDBoundingRect& GetBoundingRect() const;
    [[nodiscard]] bool IsOutlineEmpty() const;
    [[nodiscard]] bool HasOutline() const { return !IsOutlineEmpty(); }
    // Whether p lies inside the outline and outside its holes, without a rebuild (callers use
    // IsHit).
    [[nodiscard]] virtual bool HitTest(const CDPoint2D& p) const;
    // Rebuilds when needed; false outside the kind's hit bounds (IsWithinHitBounds), else
    // HitTest.
    [[nodiscard]] bool IsHit(const CDPoint2D& p) const;
    // Whether a pick at p takes the cut: a hit (IsHit), or p within reach (>= 0, the part's unit)
    // of a line of the outline as drawn (CDOutline::IsNearLines), so that a click on the line the
    // user sees takes the cut on whichever side of it the pointer's pixel falls.
    [[nodiscard]] virtual bool IsPicked(const CDPoint2D& p, double reach) const;
    // Whether the outline's box lies within box, edges included; a cut without outline is never
    // inside.
    [[nodiscard]] virtual bool IsInsideRect(const CDAxisAlignedRect& box) const;
    // Draws every outline primitive and then every hole with pen through view, unless the
    // outline is empty or its box misses visible; an unset visible box (the default box)
    // limits nothing, so an editor draws its cut wherever it lies. False when drawing failed (a
    // null canvas is a programming error).
    virtual bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                      const CDAxisAlignedRect& visible) const;
    // Whether the outline cache matches the geometry.
    [[nodiscard]] bool IsValid() const { return m_valid; }
    // false marks this cut, all its ancestors and all dependents (transitively) for a rebuild
    // (ForgetMadeGeometry on each); true only stores the flag.
    void SetValid(bool value);

    // --- changes ------------------------------------------------------------------------------
    // Moves the geometry's reference points through the matrix without changing its size.
    virtual void Transform(const CMatrix3DSlow& matrix) = 0;
    // Vertical mirrors x about about.x, Horizontal mirrors y about about.y.
    virtual void Mirror(EMirrorAxis axis, const CDPoint2D& about) = 0;
    // The base step every kind runs after moving its own geometry: a top-level cut without
    // dependents moves its cached outline along (no rebuild); with forceRebuild, a parent or any
    // dependent entry the cut is marked for a rebuild instead.
    virtual void Translate(const CDDelta2D& delta, bool forceRebuild);
    // Base steps run after the kind has transformed its geometry: invalidate.
    virtual void Rotate(const CMatrix3DSlow& matrix, double angle);
    virtual void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors);

    // --- attributes ---------------------------------------------------------------------------
    // Name; decorated asks the kind to mark an undefined cut (the base ignores it).
    [[nodiscard]] virtual std::string GetName(bool decorated) const;
    // An empty name gives the kind's default name.
    void SetName(std::string_view name);
    [[nodiscard]] int GetColor() const { return m_color; }
    // A colour reference (0x00BBGGRR) or NO_COLOR, stored unchanged.
    void SetColor(int color) { m_color = color; }
    [[nodiscard]] int GetLayer() const { return m_layer; }
    // Stores max(layer, FIRST_CUT_LAYER): no cut is put on the part design layer this way.
    void SetLayer(int layer);
    [[nodiscard]] int GetGUID() const { return m_GUID; }
    // GUID = a fresh id from the application services.
    virtual void AssignNewGUID();

    // --- tool-path configuration --------------------------------------------------------------
    [[nodiscard]] CCutToolPathConfig& GetToolPathConfig() { return m_config; }
    [[nodiscard]] const CCutToolPathConfig& GetToolPathConfig() const { return m_config; }
    // Copies config; with clearTabs, holding tabs are switched off and their positions reset.
    // The copy is made before the cut takes it (ExchangeToolPathConfig): memory running out
    // leaves the configuration as it was.
    void SetToolPathConfig(const CCutToolPathConfig& config, bool clearTabs);
    // Exchanges the configuration with config, which takes no memory: a configuration made
    // beforehand goes in, and comes out again, where nothing may fail. A kind whose outline
    // follows its configuration is invalidated.
    virtual void ExchangeToolPathConfig(CCutToolPathConfig& config);
    // The configuration's Filled value.
    [[nodiscard]] virtual bool IsFilled() const;
    // Invalidates, then sets the configuration's Filled value.
    virtual void SetFilled(bool filled);
    // Links the configuration to another part container, which must hold a part (a null or empty
    // container is a programming error and is ignored).
    void SetPart(const std::shared_ptr<CBasePartContainer>& part);

    // --- container, parent, members, dependents -----------------------------------------------
    // The pointer templates' direct link (no invalidation): the container link observes
    // container.
    void SetContainerLink(const CSharedPointerWContainer& container) noexcept
    {
        m_container = container;
    }
    // The container link observes container; when it holds a cut the outline is invalidated.
    // relinkMembers asks a parent to make the container the parent of every member (the base
    // ignores it).
    virtual void SetContainer(const CSharedPointerWContainer& container, bool relinkMembers);
    // This cut's own container. When the cut is in no container (a programming error where it is
    // called), a debug trace names the class and the caller and the answer is an empty
    // container; callers check IsNull where that can happen.
    [[nodiscard]] CSharedPointerWContainer
    GetContainer(std::source_location where = std::source_location::current()) const;
    // Whether the cut sits in a container (GetContainer would find it).
    [[nodiscard]] bool HasContainer() const { return !m_container.Expired(); }
    // The parent (an empty container at document level).
    [[nodiscard]] CSharedPointerWContainer GetParent() const { return m_parent.Lock(); }
    // Whether the cut has a parent holding a cut (GetParent would not be empty); asked without
    // making an empty container, so that it takes no memory.
    [[nodiscard]] bool HasParent() const noexcept;
    // The cut has no parent any longer, at document level; takes no memory, so that a cut put
    // back where a failed change took it from never fails there.
    void ClearParent() noexcept { m_parent.Reset(); }
    // Makes parent this cut's parent; refused (false, nothing changed) when that would make the
    // cut its own ancestor or dependent.
    bool SetParent(const CSharedPointerWContainer& parent);
    // Whether SetParent would take parent (a text cannot join the group it follows).
    [[nodiscard]] bool MayHaveParent(const CSharedPointerWContainer& parent) const;
    // The top-most ancestor's container, or this cut's own container at document level.
    [[nodiscard]] CSharedPointerWContainer GetRoot() const;
    // The members (recursively with recursive set) appended to out; nothing here.
    virtual void GetChildren(CCutArray& out, bool recursive) const;

    // The dependents are the list of the container holding this cut (CBaseCutContImpl::
    // GetDependents), so they stay with the container whatever cut it comes to hold.
    // Records cut as depending on this cut's geometry (it is invalidated with this cut). An empty
    // container and a cut already recorded are ignored; a link that would close a cycle (cut is
    // this cut or an ancestor or dependent of it) is refused, and so is any cut while no
    // container holds this one. True when recorded.
    bool AddDependent(const CSharedPointerWContainer& cut);
    // Whether cut is among the dependents or AddDependent would record it: false for an empty
    // container, for a link that would close a cycle and while no container holds this cut.
    [[nodiscard]] bool MayHaveDependent(const CSharedPointerWContainer& cut) const;
    // Whether an entry of the dependents holds cut (never for an empty container).
    [[nodiscard]] bool HasDependent(const CSharedPointerWContainer& cut) const;
    // Removes the first entry holding cut; an empty container is ignored. Removing a cut that is
    // not listed is a programming error that stops the program: the two sides of a link would
    // disagree.
    void RemoveDependent(const CSharedPointerWContainer& cut);
    // The container's list; empty while no container holds this cut.
    [[nodiscard]] const std::vector<CWeakPointerWContainer>& GetDependents() const;
    // The dependents of the whole family: the members of the top-most ancestor (recursively),
    // then the ancestor itself, each contributing its dependents array in that order, unfiltered.
    [[nodiscard]] std::vector<CWeakPointerWContainer> GetFamilyDependents() const;
    // Whether this cut's geometry depends on cut's; false here.
    [[nodiscard]] virtual bool DependsOn(const CSharedPointerWContainer& cut) const;
    // Removes, last to first, every dependent entry that is gone or no longer depends on this
    // cut.
    virtual void PruneDependents();
    // Looks up cuts this one refers to by id after a document or pasted cuts were read; a
    // reference that cannot be kept is dropped and named in the answer. Nothing here.
    [[nodiscard]] virtual CResultWMessages ResolveReferences(CCutLookup& document);
    // Registers again with the cuts this one refers to; nothing here.
    virtual void RelinkReferences();
    // Takes this cut, as its container holds it, off the dependents of the cuts it refers to;
    // the container calls it before it gives the cut up (and RelinkReferences once it holds a
    // cut), so that a cut is listed by the cuts it follows exactly while a container holds it.
    // Members are not forwarded to: they stay in their own containers. Nothing here.
    virtual void UnlinkReferences();
    // Completes a copy made by CloneUnlinked: it follows what remap gives for each cut it refers
    // to (that cut's copy, or the cut itself) and joins the dependents of those cuts. Parents
    // forward to their members. Only for such a copy: a cut linked already would stay listed by
    // the cuts it followed. Nothing here.
    virtual void RemapReferences(const CCutRemap& remap);

    // --- cut list -----------------------------------------------------------------------------
    // This cut's node: own container, no children, Capabilities SHOW_ENTRY | SHOW_LAYER |
    // SHOW_TYPE, Kind KIND_CUT. Parents add their members.
    [[nodiscard]] virtual CCutDetails GetCutDetails() const;
    // The node as the cut's parent describes it (so a parent can restrict what its members
    // show); GetCutDetails at document level.
    [[nodiscard]] CCutDetails GetCutDetailsFromParent() const;
    // Depth first: the first node of tree describing this cut, copied into out.
    bool FindCutDetails(CCutDetails& out, const CCutDetails& tree) const;

    // --- editing backup -----------------------------------------------------------------------
    // Takes a copy of the cut while an editor changes it; a second backup is a programming error
    // and replaces the first.
    virtual void CreateBackup();
    // Copy from the backup, which stays; without one a programming error and nothing happens.
    virtual void RestoreBackup();
    // Drops the backup; without one a programming error and nothing happens.
    virtual void DeleteBackup();

    // --- persistence --------------------------------------------------------------------------
    // Reads "CBaseCutData" among the current element's children: "Color", "Name", "GUID",
    // "Layer" (each missing key is the error "Missing tag: CBaseCutData <key>" and keeps the
    // member) and the optional "ToolpathInfo" with the configuration. A missing element is the
    // error "Missing tag: CBaseCutData" and nothing is read. Values out of range become defaults
    // with a warning: a Color other than -1 or 0..0xFFFFFF becomes NO_COLOR, a negative GUID 0
    // (unassigned), a Layer outside FIRST_CUT_LAYER..LAST_LAYER FIRST_CUT_LAYER.
    virtual CResultWMessages ReadXML(CXmlMarkup& markup);
    // Writes "CBaseCutData" (Version 1) after the current element: Color ("-1" or the unsigned
    // value), Name, GUID, Layer (the top-most ancestor's, so members are written on their group's
    // layer) and "ToolpathInfo" holding the configuration's element.
    virtual CResultWMessages WriteXML(CXmlMarkup& markup) const;
    // Whether a part file takes back every coordinate and length WriteXML writes, none lying
    // beyond the file's limits (geometry/filelimits.h), so that a document holding the cut opens
    // again. Here the configuration's; each kind adds its geometry, a parent its members.
    [[nodiscard]] virtual bool IsWithinFileLimits() const;
    // The element a kind's WriteXML writes: NEW_CUT_TAG naming className, when className is this
    // cut's own run-time class (a kind derived from another writes its own wrapper and calls in
    // for its base's element), holding dataTag, which holds what writeData writes (merged into
    // the result it is given) followed by this base part's element. A wrapper or data element
    // that cannot be added fails the result, and nothing more is written.
    [[nodiscard]] CResultWMessages
    WriteKindElement(CXmlMarkup& markup, std::string_view className, const char* dataTag,
                     const std::function<void(CResultWMessages&)>& writeData) const;

  protected:
    // Colour NO_COLOR, out of date, in no container, no parent or dependents, GUID 0, empty name,
    // layer 1, a default configuration (the active document's part), no backup.
    CBaseCut();

    // Fills outline (handed over empty) from the geometry. Called by the readers whenever the
    // cache is out of date; the cache is valid afterwards.
    virtual void RebuildOutline(CDOutline& outline) const = 0;
    // Called on every cut SetValid(false) marks for a rebuild, this one first: a kind that keeps
    // more made from its geometry than the outline lets it go here. Nothing by default.
    virtual void ForgetMadeGeometry() const noexcept {}
    // Appends the raw geometry as GetRepresentations(raw) does, or a beginning of it that holds
    // its first polygon representation (a kind whose raw geometry is many representations stops
    // there, and brings its outline up to date only when it needs it: a group's outline is built
    // from every member); here the whole of it, with the outline brought up to date first.
    virtual void GetFirstRawRepresentations(CCutRepresentationArray& out,
                                            EToleranceKind approximation, bool forceFilled) const;

    // The quick test IsHit makes before HitTest: inside the outline's rectangle. Kinds whose
    // strokes are hit within a distance (a straight line has a rectangle without width) widen
    // it by that distance.
    [[nodiscard]] virtual bool IsWithinHitBounds(const CDPoint2D& p) const;
    // The test Draw makes: whether the outline's box meets visible; always true for an unset
    // visible box.
    [[nodiscard]] bool IsWithinVisible(const CDAxisAlignedRect& visible) const;

  private:
    friend class CBaseCutContImpl;

    // ReplaceCut hands the cut back to its caller without a container.
    void ClearContainerLink() noexcept { m_container.Reset(); }
    // The container that holds this very cut, whose list of dependents is this cut's; null while
    // the cut is in none (or its link still names a container that holds another cut, between
    // the two halves of an exchange).
    [[nodiscard]] CBaseCutContImpl* HoldingContainer() const;
    // Brings the outline cache up to date.
    void EnsureOutline() const;
    // The length unit the outline's bounds are measured in.
    [[nodiscard]] ELengthUnit OutlineUnits() const;
    // The top-most ancestor, or this cut.
    [[nodiscard]] const CBaseCut& RootCut() const;
    // Whether target is this cut or can be reached from it through parent and dependent links.
    [[nodiscard]] bool Reaches(const CBaseCut* target) const;
    // Calls each with the parent and with every dependent that holds a cut; takes no memory.
    void ForEachLinked(const std::function<void(const CBaseCut&)>& each) const;
    // Visits every cut reachable from this one through parent and dependent links, each once and
    // this one not, until visit answers true; answers whether it did. Takes no memory for the
    // usual family.
    bool WalkLinked(const std::function<bool(const CBaseCut&)>& visit) const;

    int m_color = NO_COLOR;
    mutable bool m_valid = false;
    CWeakPointerWContainer m_container;
    CWeakPointerWContainer m_parent;
    int m_GUID = 0;
    std::string m_name;
    mutable CDOutline m_outline;
    int m_layer = FIRST_CUT_LAYER;
    CCutToolPathConfig m_config;
    std::unique_ptr<CBaseCut> m_backup;
};

// The union of the boxes of the cuts, in array order; containers without a cut are passed over.
// A degenerate box (a horizontal line) still widens the union; no cuts give the unset box.
[[nodiscard]] CDAxisAlignedRect GetCutsAxisAlignedRect(const CCutArray& cuts);

// The cut and all its members at any depth, the cut first; a copy of the cut lists its members
// in the same order.
[[nodiscard]] CCutArray CutWithMembers(const CSharedPointerWContainer& cut);
