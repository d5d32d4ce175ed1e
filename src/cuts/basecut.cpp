/*
 * Gives cuts of every kind their shared behaviour: a cached outline, links to other cuts,
 * tool-path settings, an editing backup and XML reading and writing. Geometry queries go through
 * EnsureOutline, which rebuilds the outline only after a change has cleared m_valid;
 * SetValid(false) clears it here and in the cuts reached by parent and dependent links. The
 * dependent list is kept in the container that holds the cut, not in the cut, so a cut outside a
 * container has no dependents. New parent and dependent links are refused when they would close a
 * loop, and the walks along links also stop by themselves on one. Reading and writing XML leave
 * the markup at the level where they found it, with problems gathered in the returned result.
 */
#include "cuts/basecut.h"

#include "core/applicationservices.h"
#include "core/programmingerror.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/parts/basepart.h"
#include "geometry/axisalignedrect.h"
#include "geometry/boundingrect.h"
#include "geometry/point2d.h"
#include "geometry/point2darray.h"
#include "geometry/primative2d.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <climits>
#include <cstdint>
#include <iostream>
#include <memory>
#include <utility>

namespace {

// A colour reference holds blue, green and red in its low three bytes; the high byte is unused.
constexpr std::uint32_t kLargestColor = 0x00FFFFFF;
constexpr std::uint32_t kNoColorText = 0xFFFFFFFF;  // "-1" as the reader takes it
// "This shape is too small to be one: %1. ..."
constexpr unsigned kTooSmallToBeShape = 1355;

[[nodiscard]] bool Contains(const std::vector<const CBaseCut*>& cuts, const CBaseCut* cut)
{
    return std::find(cuts.begin(), cuts.end(), cut) != cuts.end();
}

// The cuts a walk along parent and dependent links has still to visit, or has visited. The
// usual family (a cut's ancestors and the texts laid along them) fits on the stack, so that
// invalidating an outline, which every change and every put-back of a change does, takes no
// memory; a larger family goes on in the heap.
class CCutStack
{
  public:
    // m_size counts both stores. Entries 1 to 32 go into the array and the 33rd starts the vector,
    // so m_far holds m_size - 32 entries once the array is full; Pop relies on this.
    void Push(const CBaseCut& cut)
    {
        if (m_size < m_near.size())
            m_near[m_size] = &cut;
        else
            m_far.push_back(&cut);
        ++m_size;
    }
    // The stack must not be empty, since m_size is unsigned and would wrap. After the decrement
    // m_size is the index of the last entry: with 33 entries it becomes 32, which is outside the
    // array, so the entry comes from m_far.
    [[nodiscard]] const CBaseCut& Pop()
    {
        --m_size;
        if (m_size < m_near.size()) return *m_near[m_size];
        const CBaseCut* last = m_far.back();
        m_far.pop_back();
        return *last;
    }
    [[nodiscard]] bool IsEmpty() const { return m_size == 0; }
    [[nodiscard]] bool Contains(const CBaseCut& cut) const
    {
        // Slots from m_size on are null or still hold cuts popped earlier, so the search ends at
        // the last slot in use.
        const auto near = m_near.begin() + static_cast<std::ptrdiff_t>(std::min(m_size, kNear));
        return std::find(m_near.begin(), near, &cut) != near ||
               std::find(m_far.begin(), m_far.end(), &cut) != m_far.end();
    }

  private:
    static constexpr std::size_t kNear = 32;
    std::array<const CBaseCut*, kNear> m_near{};
    std::vector<const CBaseCut*> m_far;
    std::size_t m_size = 0;
};

// Whether the entry lists cut (not empty). An expired entry is asked first: locking it would make
// a fresh empty container, and looking for a dependent takes no memory.
bool Lists(const CWeakPointerWContainer& entry, const CSharedPointerWContainer& cut)
{
    return !entry.Expired() && entry.Lock() == cut;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Life and copies

CBaseCut::CBaseCut() = default;

CBaseCut::~CBaseCut()
{
    m_backup.reset();
}

int CBaseCut::GetCapabilities() const
{
    return 0;
}

// The outline and m_valid are taken together, so a stale outline stays marked as stale in the
// copy. The GUID and the parent link come along too, but the container link and the backup do not:
// this cut stays in its own container, with its own dependents, and RestoreBackup can copy from
// m_backup without losing it.
void CBaseCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    m_color = source.m_color;
    m_parent = source.m_parent;
    m_GUID = source.m_GUID;
    m_name = source.m_name;
    m_outline.Copy(source.m_outline);
    m_layer = source.m_layer;
    m_valid = source.m_valid;
    m_config = source.m_config;
}

CSharedPointerWContainer CBaseCut::CloneUnlinked() const
{
    const CSharedPointerWContainer copy(Clone());
    // Clone keeps the parent link (an exchanged copy takes the original's place); a copy that
    // stands apart must not reach the original's family through it.
    copy->GetCut()->m_parent.Reset();
    return copy;
}

// The parent link is set directly, without the loop check of SetParent. The remap function returns
// each cut unchanged, so a kind that passes its references through it goes on referring to the
// same cuts as the original.
CSharedPointerWContainer CBaseCut::CloneShared() const
{
    const CSharedPointerWContainer copy = CloneUnlinked();
    copy->GetCut()->m_parent = m_parent;
    copy->GetCut()->RemapReferences([](const CSharedPointerWContainer& cut) { return cut; });
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Geometry out

void CBaseCut::GetPolygonRepresentations(std::vector<CCutPolygonRep>& out,
                                         EToleranceKind approximation, bool forceFilled) const
{
    EnsureOutline();
    CCutRepresentationArray representations;
    GetRepresentations(representations, approximation, forceFilled, true);
    for (const auto& representation : representations) {
        // Representations of other types are passed over. The polygons are copied, because the
        // array that owns them ends with this call, and they are added after whatever out already
        // holds.
        if (const auto* polygons = dynamic_cast<const CCutPolygonRep*>(representation.get()))
            out.push_back(*polygons);
    }
}

std::optional<CCutPolygonRep> CBaseCut::GetFirstPolygonRepresentation(EToleranceKind approximation,
                                                                      bool forceFilled) const
{
    CCutRepresentationArray representations;
    GetFirstRawRepresentations(representations, approximation, forceFilled);
    for (const auto& representation : representations) {
        if (const auto* polygons = dynamic_cast<const CCutPolygonRep*>(representation.get()))
            return *polygons;
    }
    return std::nullopt;
}

void CBaseCut::GetFirstRawRepresentations(CCutRepresentationArray& out,
                                          EToleranceKind approximation, bool forceFilled) const
{
    // As GetPolygonRepresentations: a kind may read its representations off its outline.
    EnsureOutline();
    GetRepresentations(out, approximation, forceFilled, true);
}

// A kind that adds nothing still gets an entry when there is something to tell: an empty polygon
// set with a warning for a shape that is too small, or one without a warning when the cut has an
// outline. A cut with neither adds nothing.
void CBaseCut::GetToolPathRepresentations(CCutRepresentationArray& out,
                                          EToleranceKind approximation) const
{
    EnsureOutline();
    // The caller may pass an array that already holds entries, so only growth shows that the kind
    // added something: 3 entries before and 3 after means it did not.
    const std::size_t before = out.size();
    GetRepresentations(out, approximation, false, false);
    if (out.size() != before) return;
    if (IsTooSmallToBeShape()) {
        auto empty = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
        empty->EmptyWarning = GetTooSmallWarning();
        out.push_back(std::move(empty));
    } else if (HasOutline()) {
        out.push_back(std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false)));
    }
}

std::string CBaseCut::GetTooSmallWarning() const
{
    return GetResourceStringWithArguments(kTooSmallToBeShape, {DescribeTooSmallSize()});
}

// The sum is an approximation, since curves are taken at the coarse tolerance. Filling is forced,
// so the cut's own fill setting does not decide whether it has an area.
double CBaseCut::GetArea() const
{
    std::vector<CCutPolygonRep> representations;
    GetPolygonRepresentations(representations, EToleranceKind::Coarse, true);
    double area = 0.0;
    for (const CCutPolygonRep& representation : representations) {
        for (const CDPolygonWithHoles& polygon : representation.Polygons)
            area += polygon.GetArea();
    }
    return area;
}

void CBaseCut::AppendRawHullPoints(CDPoint2DArray& out) const
{
    std::vector<CCutPolygonRep> representations;
    GetPolygonRepresentations(representations, EToleranceKind::Coarse, false);
    for (const CCutPolygonRep& representation : representations) {
        for (const CDPolygonWithHoles& polygon : representation.Polygons) {
            // Holes lie inside the outer boundary and cannot widen a hull, so their points are
            // left out.
            const CDPoint2DArray& outer = polygon.GetOuter().GetPoints();
            out.insert(out.end(), outer.begin(), outer.end());
        }
    }
}

void CBaseCut::AppendOutlineHullPoints(CDPoint2DArray& out, ELengthUnit units) const
{
    if (!IsOutlineEmpty()) GetOutline().GetPolygonPoints(out, units);
}

// ---------------------------------------------------------------------------------------------
// Outline

void CBaseCut::EnsureOutline() const
{
    // m_valid is set last, so a rebuild that throws leaves the cut invalid and the next query
    // starts again from an emptied outline. For the same reason RebuildOutline must not ask for
    // this cut's outline through GetOutline or the box getters: the flag is still false and the
    // rebuild would start over without end.
    if (m_valid) return;
    m_outline.RemoveAll();
    RebuildOutline(m_outline);
    m_valid = true;
}

ELengthUnit CBaseCut::OutlineUnits() const
{
    // Cuts without a part (a configuration made while no document is open) measure in inches,
    // the unit every tolerance is defined in.
    return m_config.GetPartUnits();
}

// The reference is to the cache itself, so its contents change with the next rebuild; a caller
// that needs the old shape across a change must copy it.
const CDOutline& CBaseCut::GetOutline() const
{
    EnsureOutline();
    return m_outline;
}

const CDAxisAlignedRect& CBaseCut::GetAxisAlignedRect() const
{
    EnsureOutline();
    return m_outline.GetAxisAlignedRect(OutlineUnits());
}

const CDBoundingRect& CBaseCut::GetBoundingRect() const
{
    EnsureOutline();
    return m_outline.GetBoundingRect(OutlineUnits());
}

bool CBaseCut::IsOutlineEmpty() const
{
    EnsureOutline();
    return m_outline.IsEmpty();
}

// Tests the outline as it stands, without rebuilding it. IsHit brings it up to date first through
// its box test.
bool CBaseCut::HitTest(const CDPoint2D& p) const
{
    return m_outline.HitTest(p);
}

bool CBaseCut::IsHit(const CDPoint2D& p) const
{
    // Besides sparing the exact test for points far away, this step rebuilds an invalid outline,
    // which HitTest then reads; the two must stay in this order.
    if (!IsWithinHitBounds(p)) return false;
    return HitTest(p);
}

bool CBaseCut::IsWithinHitBounds(const CDPoint2D& p) const
{
    return GetBoundingRect().Contains(p);
}

bool CBaseCut::IsPicked(const CDPoint2D& p, double reach) const
{
    if (IsHit(p)) return true;
    if (IsOutlineEmpty()) return false;
    // The box is widened by the fine tolerance so that it does not turn away a point the line test
    // might still accept. With a reach of 0.05 and a tolerance of 0.001, points up to 0.051 from
    // the box go on to IsNearLines, which applies the reach alone.
    const double flattening =
        GetLibraryServices().GetTolerance(EToleranceKind::Fine, OutlineUnits());
    return GetBoundingRect().IsWithinDistance(p, reach + flattening) &&
           m_outline.IsNearLines(p, reach, OutlineUnits());
}

// An area that is not set means no limit, so the cut then counts as visible.
bool CBaseCut::IsWithinVisible(const CDAxisAlignedRect& visible) const
{
    // The box, not the rectangle: the box is all a render of every cut needs, and a cut whose
    // box meets the area but whose rectangle misses it is drawn outside the area, where the
    // drawing clips it.
    return !visible.IsSet() || GetAxisAlignedRect().Intersects(&visible);
}

bool CBaseCut::IsInsideRect(const CDAxisAlignedRect& box) const
{
    if (IsOutlineEmpty()) return false;
    return box.Contains(GetAxisAlignedRect());
}

// True also covers having nothing to draw, as with an empty outline or a cut outside the visible
// area. False means a null canvas or at least one primitive or hole that failed.
bool CBaseCut::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                    const CDAxisAlignedRect& visible) const
{
    assert(canvas != nullptr);
    if (canvas == nullptr) return false;
    if (IsOutlineEmpty()) return true;
    if (!IsWithinVisible(visible)) return true;
    bool drawn = true;
    // Draw stands to the left of && so that it runs even after an earlier failure: one bad
    // primitive does not keep the rest off the canvas.
    for (int i = 0; i < m_outline.GetPrimitiveCount(); ++i)
        drawn = m_outline.GetPrimitive(i)->Draw(canvas, pen, view) && drawn;
    for (int i = 0; i < m_outline.GetHoleCount(); ++i)
        drawn = m_outline.GetHole(i)->Draw(canvas, pen, view) && drawn;
    return drawn;
}

// The two directions differ: false spreads to the cuts linked to this one, because their geometry
// may follow from it, while true marks this cut alone.
void CBaseCut::SetValid(bool value)
{
    if (!value) {
        // The walk does not visit the cut it starts from, so this cut's own made geometry is
        // dropped here and its flag is set at the end.
        ForgetMadeGeometry();
        WalkLinked([](const CBaseCut& cut) {
            cut.m_valid = false;
            cut.ForgetMadeGeometry();
            // False tells WalkLinked to go on; true would leave the rest of the family with
            // outdated outlines.
            return false;
        });
    }
    m_valid = value;
}

// Answers true as soon as visit does, and false when the family is exhausted. The starting cut
// counts as visited from the outset, so visit is not called for it.
bool CBaseCut::WalkLinked(const std::function<bool(const CBaseCut&)>& visit) const
{
    // Ancestors and dependents follow this cut, each visited once, so that a family reached along
    // several paths (or a cycle made behind the guards' backs) cannot loop.
    CCutStack visited;
    CCutStack pending;
    visited.Push(*this);
    ForEachLinked([&pending](const CBaseCut& linked) { pending.Push(linked); });
    while (!pending.IsEmpty()) {
        const CBaseCut& cut = pending.Pop();
        // A cut may wait in pending more than once, so the check comes when it is taken out. If B
        // and C are dependents of this cut and both list D, D is pushed twice, visited the first
        // time and skipped the second.
        if (visited.Contains(cut)) continue;
        if (visit(cut)) return true;
        visited.Push(cut);
        cut.ForEachLinked([&pending](const CBaseCut& linked) { pending.Push(linked); });
    }
    return false;
}

// Follows the parent and the dependents, but not the members GetChildren lists. Links whose
// container is alive but holds no cut are passed over.
void CBaseCut::ForEachLinked(const std::function<void(const CBaseCut&)>& each) const
{
    // An expired link is asked first: locking it would make a fresh empty container.
    if (!m_parent.Expired()) {
        if (const CBaseCut* parent = m_parent.Lock()->PeekCut()) each(*parent);
    }
    for (const CWeakPointerWContainer& dependent : GetDependents()) {
        if (dependent.Expired()) continue;
        if (const CBaseCut* cut = dependent.Lock()->PeekCut()) each(*cut);
    }
}

bool CBaseCut::HasParent() const noexcept
{
    return !m_parent.Expired() && m_parent.Lock()->PeekCut() != nullptr;
}

// A cut reaches itself. WalkLinked leaves out its starting cut, so the comparison with this is
// needed; through it a cut can be neither its own parent nor its own dependent.
bool CBaseCut::Reaches(const CBaseCut* target) const
{
    return target == this || WalkLinked([target](const CBaseCut& cut) { return &cut == target; });
}

// ---------------------------------------------------------------------------------------------
// Changes

void CBaseCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    // A cut without parent or dependents can have its outline shifted in place, which saves a
    // rebuild. With links the move concerns the family as well, so the outlines are invalidated.
    // The shift leaves m_valid as it was: an outline that was already stale is still rebuilt on
    // its next use.
    const bool rebuild = forceRebuild || !GetDependents().empty() || !GetParent().IsNull();
    if (rebuild)
        SetValid(false);
    else
        m_outline += delta;
}

void CBaseCut::Rotate(const CMatrix3DSlow& /*matrix*/, double /*angle*/)
{
    SetValid(false);
}

void CBaseCut::Scale(const CMatrix3DSlow& /*matrix*/, const CDScale2D& /*factors*/)
{
    SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// Attributes

std::string CBaseCut::GetName(bool /*decorated*/) const
{
    return m_name;
}

void CBaseCut::SetName(std::string_view name)
{
    m_name = name.empty() ? GetDefaultName() : std::string(name);
}

void CBaseCut::SetLayer(int layer)
{
    m_layer = std::max(layer, FIRST_CUT_LAYER);
}

void CBaseCut::AssignNewGUID()
{
    m_GUID = GetActiveDocumentServices().GetNextCutId();
}

// ---------------------------------------------------------------------------------------------
// Tool-path configuration

void CBaseCut::SetToolPathConfig(const CCutToolPathConfig& config, bool clearTabs)
{
    // The exchange swaps its argument with the cut's settings, so it is given a copy and the
    // caller's configuration stays untouched.
    CCutToolPathConfig copy(config);
    if (clearTabs) copy.SetUseTabs(false, true);
    ExchangeToolPathConfig(copy);
}

// On return config holds the cut's previous settings, so a second exchange with the same object
// puts them back.
void CBaseCut::ExchangeToolPathConfig(CCutToolPathConfig& config)
{
    m_config.Swap(config);
}

bool CBaseCut::IsFilled() const
{
    return m_config.GetFilled();
}

void CBaseCut::SetFilled(bool filled)
{
    // Invalidating before the flag changes is enough, since the rebuild waits for the next query
    // and then sees the new setting.
    SetValid(false);
    m_config.SetFilled(filled);
}

void CBaseCut::SetPart(const std::shared_ptr<CBasePartContainer>& part)
{
    // Debug builds stop on a missing or empty part; release builds ignore the call and keep the
    // part already set.
    assert(part != nullptr && !part->IsEmpty());
    if (part == nullptr || part->IsEmpty()) return;
    m_config.SetPart(part);
}

// ---------------------------------------------------------------------------------------------
// Container, parent, members, dependents

void CBaseCut::SetContainer(const CSharedPointerWContainer& container, bool /*relinkMembers*/)
{
    // The link is set before the invalidation because the dependents to invalidate are found
    // through it. A null container only detaches the cut and leaves its outline valid.
    m_container = container;
    if (!container.IsNull()) SetValid(false);
}

CSharedPointerWContainer CBaseCut::GetContainer(std::source_location where) const
{
    if (m_container.Expired()) {
#ifndef NDEBUG
        std::cerr << "Attempt to use uninitialized container. Object " << GetClassName() << " File "
                  << where.file_name() << " Line: " << where.line() << '\n';
#else
        static_cast<void>(where);
#endif
        return {};
    }
    CSharedPointerWContainer container = m_container.Lock();
    // The link must observe the container that holds this very cut; a container holding another
    // cut is never handed out as this cut's own.
    assert(container.IsNull() || container->PeekCut() == this);
    if (!container.IsNull() && container->PeekCut() != this) return {};
    return container;
}

// A refused parent leaves the previous one in place. An empty container is accepted, which is how
// a cut is taken off its parent.
bool CBaseCut::SetParent(const CSharedPointerWContainer& parent)
{
    if (!MayHaveParent(parent)) return false;
    m_parent = parent;
    return true;
}

bool CBaseCut::MayHaveParent(const CSharedPointerWContainer& parent) const
{
    const CBaseCut* parentCut = parent->PeekCut();
    // If B already has A as its parent, B reaches A, so A may not take B as its parent. Dependent
    // links count as well: a cut that lists this one as a dependent is refused.
    return parentCut == nullptr || !parentCut->Reaches(this);
}

const CBaseCut& CBaseCut::RootCut() const
{
    const CBaseCut* root = this;
    std::vector<const CBaseCut*> visited{this};
    for (;;) {
        const CSharedPointerWContainer parent = root->GetParent();
        const CBaseCut* parentCut = parent->PeekCut();
        // The list of visited cuts ends the climb if the parent links form a loop: with A and B as
        // each other's parent, a start at A goes to B, finds A again and answers B.
        if (parentCut == nullptr || Contains(visited, parentCut)) return *root;
        visited.push_back(parentCut);
        root = parentCut;
    }
}

CSharedPointerWContainer CBaseCut::GetRoot() const
{
    const CBaseCut& root = RootCut();
    if (&root == this) return GetContainer();
    return root.GetContainer();
}

// Adds nothing, so for a cut without members CutWithMembers gives just the cut itself.
void CBaseCut::GetChildren(CCutArray& /*out*/, bool /*recursive*/) const {}

CBaseCutContImpl* CBaseCut::HoldingContainer() const
{
    // An expired link is asked first: locking it would make a fresh empty container.
    if (m_container.Expired()) return nullptr;
    CBaseCutContImpl* const container = m_container.Lock().get();
    // A container that now holds another cut does not count, so a cut that was replaced cannot
    // read or change the dependents of its successor. The pointer carries no ownership and should
    // not be kept beyond the current operation.
    return container->PeekCut() == this ? container : nullptr;
}

// False when this cut is in no container of its own, when cut is empty or already listed, or when
// the link would close a loop. The entry is weak, so being listed does not keep a dependent alive.
bool CBaseCut::AddDependent(const CSharedPointerWContainer& cut)
{
    CBaseCutContImpl* const container = HoldingContainer();
    if (container == nullptr || !MayHaveDependent(cut) || HasDependent(cut)) return false;
    CWeakPointerWContainer entry;
    entry = cut;
    container->m_dependents.push_back(std::move(entry));
    return true;
}

bool CBaseCut::MayHaveDependent(const CSharedPointerWContainer& cut) const
{
    const CBaseCut* dependent = cut->PeekCut();
    // The dependent is invalidated with this cut; if this cut could be reached from it, an
    // invalidation would come round again (and the geometry would depend on itself).
    return dependent != nullptr && HoldingContainer() != nullptr && !dependent->Reaches(this);
}

bool CBaseCut::HasDependent(const CSharedPointerWContainer& cut) const
{
    const std::vector<CWeakPointerWContainer>& dependents = GetDependents();
    return !cut.IsNull() &&
           std::any_of(dependents.begin(), dependents.end(),
                       [&cut](const CWeakPointerWContainer& entry) { return Lists(entry, cut); });
}

void CBaseCut::RemoveDependent(const CSharedPointerWContainer& cut)
{
    if (cut.IsNull()) return;
    CBaseCutContImpl* const container = HoldingContainer();
    // The erase below needs an entry that exists, since erasing the end position is undefined.
    // HasDependent uses the same test as the search, and AddDependent refuses duplicates, so
    // removing the first match removes the cut.
    Require(container != nullptr && HasDependent(cut),
            "a cut that was not a dependent was removed as one");
    std::vector<CWeakPointerWContainer>& dependents = container->m_dependents;
    dependents.erase(
        std::find_if(dependents.begin(), dependents.end(),
                     [&cut](const CWeakPointerWContainer& entry) { return Lists(entry, cut); }));
}

const std::vector<CWeakPointerWContainer>& CBaseCut::GetDependents() const
{
    // The function returns a reference, so a cut without a container needs an empty list that
    // outlives the call.
    static const std::vector<CWeakPointerWContainer> none;
    const CBaseCutContImpl* const container = HoldingContainer();
    return container != nullptr ? container->GetDependents() : none;
}

// Gives the same list whichever member of the family is asked, because it starts from the root.
// The root is not among its own children, so its dependents are added separately at the end. The
// entries are copies, so the caller may change the original lists while going through them; some
// may have expired.
std::vector<CWeakPointerWContainer> CBaseCut::GetFamilyDependents() const
{
    const CBaseCut& root = RootCut();
    CCutArray family;
    root.GetChildren(family, true);
    std::vector<CWeakPointerWContainer> out;
    for (const CSharedPointerWContainer& member : family) {
        if (const CBaseCut* cut = member->PeekCut()) {
            const auto& dependents = cut->GetDependents();
            out.insert(out.end(), dependents.begin(), dependents.end());
        }
    }
    const auto& rootDependents = root.GetDependents();
    out.insert(out.end(), rootDependents.begin(), rootDependents.end());
    return out;
}

// A kind whose geometry follows another cut has to answer true for that cut, or PruneDependents
// there drops its entry.
bool CBaseCut::DependsOn(const CSharedPointerWContainer& /*cut*/) const
{
    return false;
}

void CBaseCut::PruneDependents()
{
    CBaseCutContImpl* const container = HoldingContainer();
    if (container == nullptr) return;
    const CSharedPointerWContainer self = GetContainer();
    std::vector<CWeakPointerWContainer>& dependents = container->m_dependents;
    // Going from the end, an erase moves only entries already checked: removing index 1 of 3
    // shifts the old index 2, which is done. The test comes before the decrement, so the unsigned
    // index ends correctly at 0 and an empty list is not entered.
    for (std::size_t i = dependents.size(); i-- > 0;) {
        const CSharedPointerWContainer dependent = dependents[i].Lock();
        if (dependent.IsNull() || !dependent->PeekCut()->DependsOn(self))
            dependents.erase(dependents.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

// The base holds no reference to another cut besides its parent link, so there is nothing to
// resolve or report, and the three hooks below are empty for the same reason.
CResultWMessages CBaseCut::ResolveReferences(CCutLookup& /*document*/)
{
    return {};
}

void CBaseCut::RelinkReferences() {}

void CBaseCut::UnlinkReferences() {}

void CBaseCut::RemapReferences(const CCutRemap& /*remap*/) {}

// ---------------------------------------------------------------------------------------------
// Cut list

CCutDetails CBaseCut::GetCutDetails() const
{
    CCutDetails details;
    details.Cut = GetContainer();
    // The cut must sit in its container by now, because FindCutDetails looks at the cut behind
    // each entry of the tree.
    assert(!details.Cut.IsNull());
    details.Capabilities =
        CCutDetails::SHOW_ENTRY | CCutDetails::SHOW_LAYER | CCutDetails::SHOW_TYPE;
    details.Kind = CCutDetails::KIND_CUT;
    return details;
}

CCutDetails CBaseCut::GetCutDetailsFromParent() const
{
    const CSharedPointerWContainer parent = GetParent();
    if (parent.IsNull()) return GetCutDetails();
    CCutDetails details;
    // The parent's whole tree is built and searched, and the matching entry is copied out before
    // that temporary tree ends. A member its parent does not list falls back to its own details in
    // release builds.
    const bool found = FindCutDetails(details, parent->PeekCut()->GetCutDetails());
    assert(found && "a member missing from its parent's details");
    if (!found) return GetCutDetails();
    return details;
}

// Searches depth first and stops at the first match. When the cut is not in the tree, out keeps
// its value.
bool CBaseCut::FindCutDetails(CCutDetails& out, const CCutDetails& tree) const
{
    if (tree.Cut->PeekCut() == this) {
        out = tree;
        return true;
    }
    return std::any_of(tree.Children.begin(), tree.Children.end(),
                       [&](const CCutDetails& child) { return FindCutDetails(out, child); });
}

// ---------------------------------------------------------------------------------------------
// Editing backup

void CBaseCut::CreateBackup()
{
    assert(m_backup == nullptr && "a backup exists already");
    // One backup exists at a time, and it must be deleted before the next is made.
    m_backup = Clone();
}

void CBaseCut::RestoreBackup()
{
    assert(m_backup != nullptr && "no backup to restore");
    // The backup stays after a restore, so the cut can be put back repeatedly until DeleteBackup
    // is called.
    if (m_backup != nullptr) Copy(*m_backup);
}

void CBaseCut::DeleteBackup()
{
    assert(m_backup != nullptr && "no backup to delete");
    m_backup.reset();
}

// ---------------------------------------------------------------------------------------------
// Persistence

CResultWMessages CBaseCut::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, DATA_TAG)) {
        result &= false;
        return result;
    }
    // The reader takes "-1" as an unsigned number, modulo 2^32, and gets 0xFFFFFFFF, which is
    // kNoColorText; so a cut without a colour survives writing and reading.
    const std::string color = m_color == NO_COLOR
                                  ? std::string("-1")
                                  : FormatXmlULong(static_cast<std::uint32_t>(m_color));
    result &= markup.AddElement("Color", color);
    result &= markup.AddElement("Name", m_name);
    result &= markup.AddElement("GUID", FormatXmlULong(static_cast<std::uint32_t>(m_GUID)));
    // A member is written with the layer of its root cut, so the members of one family carry the
    // same layer in the file.
    result &= markup.AddElement("Layer", RootCut().m_layer);
    const bool added = markup.AddElement("ToolpathInfo");
    result &= added;
    // Entering depends on the add: a failed add leaves "Layer" as the current element, and
    // EnterElement would then put the configuration inside it.
    if (added && markup.EnterElement()) {
        result &= m_config.WriteXML(markup);
        result &= markup.LeaveElement();
    } else {
        result &= false;
    }
    result &= markup.LeaveElement();
    return result;
}

// The wrapper that names the class for the reader is written only when className is the object's
// own run-time class; a call with the name of one of its base classes writes the data element
// alone. The kind's own fields come first, followed by the base element.
CResultWMessages
CBaseCut::WriteKindElement(CXmlMarkup& markup, std::string_view className, const char* dataTag,
                           const std::function<void(CResultWMessages&)>& writeData) const
{
    const bool wrapped = className == GetClassName();
    if (wrapped && !AddClassWrapper(markup, NEW_CUT_TAG, className)) return CResultWMessages(false);
    CResultWMessages result;
    if (AddClassElement(markup, dataTag)) {
        writeData(result);
        // The qualified call runs the base writer above even when a kind overrides WriteXML.
        result &= CBaseCut::WriteXML(markup);
        result &= markup.LeaveElement();
    } else {
        result &= false;
    }
    // The wrapper is left even if the data element failed, so the caller's position in the markup
    // is restored.
    if (wrapped) result &= markup.LeaveElement();
    return result;
}

bool CBaseCut::IsWithinFileLimits() const
{
    return m_config.IsWithinFileLimits();
}

// Fields are read independently: one that is missing or unreadable adds an error and keeps its
// present value, and reading goes on with the next. A number that can be read but lies outside its
// range is replaced and gives only a warning.
CResultWMessages CBaseCut::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Reported);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;

    std::uint32_t color = 0;
    if (reader.ReadField("Color", color)) {
        // "255" is kept as 255 and "-1" means no colour, while "16777216" is 0x01000000, one above
        // the largest colour, and becomes NO_COLOR with a warning.
        if (color == kNoColorText || color <= kLargestColor) {
            m_color = color == kNoColorText ? NO_COLOR : static_cast<int>(color);
        } else {
            m_color = NO_COLOR;
            result.AddWarning(InvalidValueMessage(DATA_TAG, "Color"));
        }
    }
    reader.ReadField("Name", m_name);
    std::uint32_t guid = 0;
    if (reader.ReadField("GUID", guid)) {
        // The text is read as unsigned, so "-1" arrives as 4294967295 and fails this test, as does
        // "2147483648"; the largest id kept is 2147483647.
        if (guid <= static_cast<std::uint32_t>(INT_MAX)) {
            m_GUID = static_cast<int>(guid);
        } else {
            // A negative id is no id the document hands out; 0 leaves the cut unnumbered.
            m_GUID = 0;
            result.AddWarning(InvalidValueMessage(DATA_TAG, "GUID"));
        }
    }
    int layer = FIRST_CUT_LAYER;
    if (reader.ReadField("Layer", layer)) {
        if (layer < FIRST_CUT_LAYER || layer > LAST_LAYER) {
            layer = FIRST_CUT_LAYER;
            result.AddWarning(InvalidValueMessage(DATA_TAG, "Layer"));
        }
        m_layer = layer;
    }
    // Taken after "Name" has been read, so the configuration reader is given the name from the
    // file. Under the Optional discipline a missing "ToolpathInfo" leaves the present settings
    // without a message.
    const std::string name = m_name;
    reader.ReadObject(
        "ToolpathInfo", [&](CXmlMarkup& xml) { return m_config.ReadXMLData(xml, name); },
        CXmlMissing::Optional);
    reader.LeaveClassElement();
    return result;
}

// ---------------------------------------------------------------------------------------------

CCutArray CutWithMembers(const CSharedPointerWContainer& cut)
{
    // The cut itself comes first and its members follow at every depth. The container passed in
    // must hold a cut.
    CCutArray all{cut};
    cut->GetCut()->GetChildren(all, true);
    return all;
}

CDAxisAlignedRect GetCutsAxisAlignedRect(const CCutArray& cuts)
{
    CDAxisAlignedRect box;
    for (const CSharedPointerWContainer& cut : cuts) {
        // Empty containers add nothing to the box. Asking for a cut's rectangle rebuilds its
        // outline if it is invalid, so a first call after many changes can be slow.
        if (const CBaseCut* held = cut->PeekCut()) box |= held->GetAxisAlignedRect();
    }
    return box;
}
