#include "cuts/combinedcut.h"

#include "core/applicationservices.h"
#include "core/canvas.h"
#include "core/countformat.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "cuts/combinationholes.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "geometry/line2d.h"
#include "geometry/point2darray.h"
#include "geometry/pointsequence.h"
#include "geometry/polylinesimplify.h"

#include <algorithm>
#include <cassert>
#include <iostream>
#include <iterator>
#include <new>
#include <utility>

namespace {

constexpr unsigned kAddText = 398;           // "Add"
constexpr unsigned kCombinationText = 456;   // "Combination"
constexpr unsigned kIntersectionText = 567;  // "Intersection"
constexpr unsigned kLineText = 586;          // "Line"
constexpr unsigned kOffsetText = 651;        // "Offset"
constexpr unsigned kSubtractText = 884;      // "Subtract"
constexpr unsigned kTargetErrorContent = 1014;
constexpr unsigned kTargetErrorInstruction = 1015;
constexpr unsigned kTargetErrorTitle = 1016;
constexpr unsigned kNoTargetText = 1190;   // "This combination has no target cut left; ..."
constexpr unsigned kPastHoleLimit = 1359;  // "The combination %1 is not combined: ..."
constexpr unsigned kOutOfMemory = 1360;    // "The combination %1 could not be combined in ..."
constexpr unsigned kFailed = 1361;         // "The combination %1 could not be combined: ..."
constexpr unsigned kNoToolPath = 1362;     // "It gives no tool path."
constexpr unsigned kNotCombined = 1385;    // "not combined"

// Conversions and offsets flatten with the machine's curve approximation.
constexpr EToleranceKind kMachineApproximation = EToleranceKind::Machine;
// The longest edge that may lie inside a smooth run when a contour is fitted with splines; kept
// in single precision as the fitting of converted combinations always has been.
constexpr float kSplineFitMaxEdge = 0.1F;

[[nodiscard]] bool IsValidType(int type)
{
    return type == CBooleanOps::OPERATION_SUBTRACT || type == CBooleanOps::OPERATION_INTERSECTION ||
           type == CBooleanOps::OPERATION_ADD;
}

[[nodiscard]] bool Contains(const CCutArray& cuts, const CSharedPointerWContainer& cut)
{
    return std::find(cuts.begin(), cuts.end(), cut) != cuts.end();
}

// Removes the first occurrence of cut; true when there was one.
bool RemoveFirst(CCutArray& cuts, const CSharedPointerWContainer& cut)
{
    const auto found = std::find(cuts.begin(), cuts.end(), cut);
    if (found == cuts.end()) return false;
    cuts.erase(found);
    return true;
}

// A closed contour as spline segments appended to line, counter-clockwise, closed and unfilled.
void BuildLineFromContour(CLineCut& line, const CDPointSequence& contour)
{
    assert(contour.IsClosed() && "only closed contours become lines");
    CDPointSequence sequence(contour.GetPoints(), true, false);
    if (GetSequenceWinding(sequence) != CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE)
        sequence.Reverse();
    std::vector<std::unique_ptr<CDPath2D>> path;
    sequence.FitBezierCurves(path, false, static_cast<double>(kSplineFitMaxEdge));
    for (const auto& segment : path)
        line.AddSegment(*segment, false, false);
    if (line.GetSegmentCount() > 0) line.SetClosed(true);
    line.SetFilled(false);
}

// A line cut made from contour that takes over source's attributes; named "Line" when
// plainName, else "Line-" + source's name.
[[nodiscard]] CSharedPointerWContainer
NewContourLine(const CBaseCut& source, const CDPointSequence& contour, bool plainName)
{
    auto line = std::make_unique<CLineCut>();
    line->CopyAttributesFrom(source);
    if (plainName) line->SetName(line->GetDefaultName());
    BuildLineFromContour(*line, contour);
    return CSharedPointerWContainer(std::move(line));
}

// A group holding one line per contour (outline, then holes) of polygon.
void AddPolygonLines(CGroupCut& group, const CBaseCut& source, const CDPolygonWithHoles& polygon)
{
    group.AddChild(NewContourLine(source, polygon.GetOuter(), true));
    for (int i = 0; i < polygon.GetHoleCount(); ++i)
        group.AddChild(NewContourLine(source, polygon.GetHole(i), true));
}

// Appends the raw polygons of cut (forced filled, as its raw representations hold them): a drill
// pattern's without a representation and settings copy a hole, a group's member by member.
void AppendRawPolygons(const CBaseCut& cut, EToleranceKind approximation, CPolygonObjectsArray& out)
{
    if (const auto* drill = dynamic_cast<const CDrillCut*>(&cut)) {
        drill->AppendRawHolePolygons(out, approximation, true);
        return;
    }
    if (const auto* group = dynamic_cast<const CGroupCut*>(&cut)) {
        // A group's raw representations are its members' polygons under its settings.
        for (const CSharedPointerWContainer& member : group->GetMembers())
            if (const CBaseCut* each = member->PeekCut())
                AppendRawPolygons(*each, approximation, out);
        return;
    }
    std::vector<CCutPolygonRep> representations;
    cut.GetPolygonRepresentations(representations, approximation, true);
    for (CCutPolygonRep& representation : representations)
        out.insert(out.end(), std::make_move_iterator(representation.Polygons.begin()),
                   std::make_move_iterator(representation.Polygons.end()));
}

}  // namespace

CCombinedCut::CCombinedCut()
{
    SetName("");
    SetFilled(true);
}

CCombinedCut::CCombinedCut(const CCombinedCut& other) : CCombinedCut()
{
    Copy(other);
}

CCombinedCut::~CCombinedCut()
{
    ClearMembers();
}

CCombinedCut& CCombinedCut::CreateIn(const CSharedPointerWContainer& holder, const CCutArray& first,
                                     const CCutArray& second, int type)
{
    auto created = std::make_unique<CCombinedCut>();
    CCombinedCut& combination = *created;
    holder->SetCut(std::move(created));
    if (!first.empty() || !second.empty()) {
        const CSharedPointerWContainer& reference = first.empty() ? second.front() : first.front();
        if (const CBaseCut* cut = reference->PeekCut()) {
            combination.SetLayer(cut->GetLayer());
            combination.SetColor(cut->GetColor());
            combination.SetToolPathConfig(cut->GetToolPathConfig(), true);
            combination.SetFilled(cut->IsFilled());
        }
    }
    combination.SetOperands(first, second, type);
    return combination;
}

// ---------------------------------------------------------------------------------------------
// Members

bool CCombinedCut::IsFreeForThis(const CSharedPointerWContainer& cut) const
{
    const CBaseCut* memberCut = cut->PeekCut();
    if (memberCut == nullptr) return false;
    const CBaseCut* parent = memberCut->GetParent()->PeekCut();
    return parent == nullptr || parent == this;
}

void CCombinedCut::SetOperands(const CCutArray& first, const CCutArray& second, int type)
{
    assert(first.size() + second.size() >= 2 && "a combination combines at least two cuts");
    assert(IsValidType(type) && "unknown combine type");
    ClearMembers();
    if (IsValidType(type)) m_combineType = type;
    const auto take = [this](const CSharedPointerWContainer& cut, CCutArray& list) {
        const bool free = IsFreeForThis(cut);
        assert(free && "a member of another parent cannot be combined");
        if (!free || Contains(m_targets, cut) || Contains(m_clips, cut) || !LinkMember(cut)) return;
        list.push_back(cut);
    };
    for (const CSharedPointerWContainer& cut : first)
        take(cut, m_targets);
    // A cut given in both arrays is a target only.
    for (const CSharedPointerWContainer& cut : second)
        take(cut, m_clips);
    if (!m_targets.empty()) SetName(m_targets.front()->PeekCut()->GetName(false));
    SetValid(false);
}

void CCombinedCut::AddMembers(const CCutArray& cuts, bool toTargets)
{
    for (const CSharedPointerWContainer& cut : cuts) {
        const bool free = IsFreeForThis(cut);
        assert(free && "a member of another parent cannot be combined");
        if (!free || !LinkMember(cut)) continue;
        // A cut that is a member already is moved, never doubled.
        RemoveFirst(m_targets, cut);
        RemoveFirst(m_clips, cut);
        (toTargets ? m_targets : m_clips).push_back(cut);
    }
    SetValid(false);
}

void CCombinedCut::AddTargets(const CCutArray& cuts)
{
    AddMembers(cuts, true);
}

void CCombinedCut::AddTarget(const CSharedPointerWContainer& cut)
{
    AddMembers(CCutArray{cut}, true);
}

void CCombinedCut::AddOperands(const CCutArray& cuts)
{
    AddMembers(cuts, m_combineType == CBooleanOps::OPERATION_ADD);
}

void CCombinedCut::AddOperand(const CSharedPointerWContainer& cut)
{
    AddOperands(CCutArray{cut});
}

void CCombinedCut::GetOperands(CCutArray& targetsOut, CCutArray& operandsOut) const
{
    targetsOut = m_targets;
    operandsOut = m_clips;
}

void CCombinedCut::ClearMembers()
{
    if (HasBackupFlag()) DeleteBackup();
    m_targets.clear();
    m_clips.clear();
    m_areas.Clear();
}

CCutArray CCombinedCut::GetMembers() const
{
    CCutArray members = m_targets;
    members.insert(members.end(), m_clips.begin(), m_clips.end());
    return members;
}

void CCombinedCut::ForEachMember(
    const std::function<void(const CSharedPointerWContainer&)>& visit) const
{
    for (const CCutArray* list : {&m_targets, &m_clips})
        for (const CSharedPointerWContainer& member : *list)
            visit(member);
}

void CCombinedCut::GetChildren(CCutArray& out, bool recursive) const
{
    // Appended straight from the lists: an out with room enough takes no memory.
    for (const CCutArray* list : {&m_targets, &m_clips})
        out.insert(out.end(), list->begin(), list->end());
    if (!recursive) return;
    for (const CCutArray* list : {&m_targets, &m_clips})
        for (const CSharedPointerWContainer& member : *list)
            if (const CBaseCutWithChildren* parent = AsParentCut(member))
                parent->GetChildren(out, true);
}

void CCombinedCut::ReplaceMembers(
    const std::function<CSharedPointerWContainer(const CSharedPointerWContainer&)>& copy)
{
    for (CCutArray* list : {&m_targets, &m_clips}) {
        CCutArray copies;
        for (const CSharedPointerWContainer& member : *list) {
            CSharedPointerWContainer memberCopy = copy(member);
            if (!memberCopy.IsNull()) copies.push_back(std::move(memberCopy));
        }
        *list = std::move(copies);
    }
    SetValid(false);
}

bool CCombinedCut::CanRemoveChildren(const CCutArray& cuts) const
{
    for ([[maybe_unused]] const CSharedPointerWContainer& cut : cuts)
        assert((Contains(m_targets, cut) || Contains(m_clips, cut)) && "not a member");
    if (m_combineType == CBooleanOps::OPERATION_ADD) return true;
    assert(IsValidType(m_combineType) && "unknown combine type");
    if (!IsValidType(m_combineType)) return false;
    // A combination that has lost its targets already may still give up its other members.
    if (m_targets.empty()) return true;
    const bool everyTarget = std::all_of(
        m_targets.begin(), m_targets.end(),
        [&cuts](const CSharedPointerWContainer& target) { return Contains(cuts, target); });
    return !everyTarget;
}

void CCombinedCut::ShowTargetError(CUserQuestionServices& questions)
{
    questions.ShowError(GetResourceString(kTargetErrorTitle),
                        GetResourceString(kTargetErrorInstruction),
                        GetResourceString(kTargetErrorContent), {});
}

// ---------------------------------------------------------------------------------------------
// Derived answers

std::string CCombinedCut::GetDefaultName() const
{
    if (m_targets.empty()) return GetResourceString(kCombinationText);
    switch (m_combineType) {
    case CBooleanOps::OPERATION_SUBTRACT:
        return GetResourceString(kSubtractText);
    case CBooleanOps::OPERATION_INTERSECTION:
        return GetResourceString(kIntersectionText);
    case CBooleanOps::OPERATION_ADD:
        return GetResourceString(kAddText);
    default:
        assert(false && "unknown combine type");
        return GetResourceString(kCombinationText);
    }
}

bool CCombinedCut::IsDefined() const
{
    return !IsOutlineEmpty() || IsNotCombined();
}

double CCombinedCut::GetArea() const
{
    // As the raw representations give it (the outline brought up to date first), without copying
    // the polygons out.
    static_cast<void>(GetOutline());
    const CCombinationAreas::CArea area = MakeArea(EToleranceKind::Coarse, false);
    double sum = 0.0;
    if (area != nullptr) {
        for (const CDPolygonWithHoles& polygon : *area)
            sum += polygon.GetArea();
    }
    return sum;
}

std::string CCombinedCut::GetName(bool decorated) const
{
    std::string name = CBaseCutWithChildren::GetName(decorated);
    if (decorated && !IsEmptyParent() && GetMade() != EMade::Combined)
        name += " (" + GetResourceString(kNotCombined) + ")";
    return name;
}

int CCombinedCut::GetAllowedLocationTypes() const
{
    return CCutToolPathConfig::LOCATION_ON_LINE | CCutToolPathConfig::LOCATION_INSIDE |
           CCutToolPathConfig::LOCATION_OUTSIDE;
}

// ---------------------------------------------------------------------------------------------
// Copies

void CCombinedCut::Copy(const CBaseCut& source)
{
    if (&source == this) return;
    const auto* combination = dynamic_cast<const CCombinedCut*>(&source);
    assert(combination != nullptr && "a combination copies only a combination");
    if (combination != nullptr) {
        m_combineType = combination->m_combineType;
        m_targets = combination->m_targets;
        m_clips = combination->m_clips;
        // Go with the outline, which the base part copies.
        m_made = combination->m_made;
        m_areas = combination->m_areas;
    }
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CCombinedCut::Clone() const
{
    return std::make_unique<CCombinedCut>(*this);
}

CSharedPointerWContainer CCombinedCut::CloneUnlinked() const
{
    const CSharedPointerWContainer copy = CBaseCutWithChildren::CloneUnlinked();
    // The copy's members were put in after the areas had been dropped for them; they are copies
    // of the same geometry, so the copy gets them back instead of making them again.
    if (auto* combination = dynamic_cast<CCombinedCut*>(copy->PeekCut()))
        combination->m_areas = m_areas;
    return copy;
}

// ---------------------------------------------------------------------------------------------
// Area

bool CCombinedCut::CollectPolygons(const CBaseCut& cut, EToleranceKind approximation,
                                   CPolygonObjectsArray& out)
{
    // Forced filling closes open contours too: an open line combined with others encloses the
    // area its closing edge makes.
    CPolygonObjectsArray raw;
    AppendRawPolygons(cut, approximation, raw);
    for (CDPolygonWithHoles& polygon : raw) {
        polygon.SetClosedFilled(true, true);
        polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        polygon.SetHoleWinding(-1, CDPolygonWithHoles::WINDING_CLOCKWISE);
        if (polygon.IsOutlineSimple()) {
            out.push_back(std::move(polygon));
            continue;
        }
        CPolygonObjectsArray pieces;
        if (polygon.GetHoleCount() == 0) {
            polygon.MakeSimple(pieces, false);
            out.insert(out.end(), pieces.begin(), pieces.end());
            continue;
        }
        // The split works on a bare outline: split it, then take the holes out of the pieces, so
        // that they stay holes.
        CDPolygonWithHoles outline = polygon;
        outline.RemoveHoles();
        outline.MakeSimple(pieces, true);
        CPolygonObjectsArray holes;
        for (int i = 0; i < polygon.GetHoleCount(); ++i) {
            CDPolygonWithHoles hole;
            hole.GetOuter() = polygon.GetHole(i);
            hole.SetClosedFilled(true, true);
            hole.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
            holes.push_back(std::move(hole));
        }
        CPolygonObjectsArray remaining;
        if (!CBooleanOps().Execute(CBooleanOps::OPERATION_SUBTRACT, pieces, holes, remaining, true))
            return false;
        out.insert(out.end(), remaining.begin(), remaining.end());
    }
    return true;
}

bool CCombinedCut::CollectMembers(const CCutArray& list, EToleranceKind approximation,
                                  CPolygonObjectsArray& out) const
{
    for (const CSharedPointerWContainer& member : list) {
        const CBaseCut* cut = member->PeekCut();
        if (cut == nullptr) continue;
        if (!CollectPolygons(*cut, approximation, out)) {
            m_made = EMade::Failed;
            return false;
        }
        // A member combination that is not combined gives no polygons, and leaves this one
        // without an area too.
        for (const CSharedPointerWContainer& each : CutWithMembers(member)) {
            const auto* combination = dynamic_cast<const CCombinedCut*>(each->PeekCut());
            if (combination == nullptr || !combination->IsNotCombined()) continue;
            m_made = combination->m_made;
            return false;
        }
    }
    return true;
}

bool CCombinedCut::Combine(CPolygonObjectsArray& out, EToleranceKind approximation) const
{
    out.clear();
    if (m_targets.empty()) return true;
    CPolygonObjectsArray targetArray;
    if (!CollectMembers(m_targets, approximation, targetArray)) return false;
    // The members' polygons are handed over: the area that thousands of holes make reuses their
    // memory instead of taking as much again.
    bool combined = false;
    if (m_targets.size() == 1 && m_clips.empty()) {
        // The target's own area, its overlaps merged, whatever the combine type.
        combined = CBooleanOps().Execute(CBooleanOps::OPERATION_ADD, std::move(targetArray),
                                         CPolygonObjectsArray(), out, IsFilled());
    } else {
        CPolygonObjectsArray clipArray;
        if (!CollectMembers(m_clips, approximation, clipArray)) return false;
        combined = CBooleanOps().Execute(m_combineType, std::move(targetArray),
                                         std::move(clipArray), out, IsFilled());
    }
    if (!combined) m_made = EMade::Failed;
    return combined;
}

CAreaInputs CCombinedCut::AreaInputs(EToleranceKind approximation) const
{
    CAreaInputs inputs;
    inputs.Tolerance =
        GetLibraryServices().GetTolerance(approximation, GetToolPathConfig().GetPartUnits());
    CCutArray members;
    GetChildren(members, true);
    for (const CSharedPointerWContainer& member : members) {
        if (const auto* drill = dynamic_cast<const CDrillCut*>(member->PeekCut()))
            inputs.HoleSizes.push_back(drill->IsDefined() ? drill->GetHoleRadius() : -1.0);
    }
    return inputs;
}

CCombinationAreas::CArea CCombinedCut::MakeArea(EToleranceKind approximation, bool retry) const
{
    // After memory ran out a road the user asks for tries again; the outline stays as it was
    // made until the next change, whatever this making gives.
    if (IsNotCombined() && !(retry && m_made == EMade::OutOfMemory)) return nullptr;
    try {
        CAreaInputs inputs = AreaInputs(approximation);
        if (CCombinationAreas::CArea kept = m_areas.Find(approximation, inputs)) return kept;
        auto area = std::make_shared<CPolygonObjectsArray>();
        if (!Combine(*area, approximation)) return nullptr;
        m_areas.Keep(approximation, std::move(inputs), area);
        return area;
    } catch (const std::bad_alloc&) {
        m_made = EMade::OutOfMemory;
        throw;
    }
}

CCombinationAreas::CArea CCombinedCut::MakeUpToDateArea(EToleranceKind approximation) const
{
    // The outline's making sets the state the making of the area starts from.
    static_cast<void>(GetOutline());
    return MakeArea(approximation, true);
}

void CCombinedCut::BuildPolygons(CPolygonObjectsArray& out, EToleranceKind approximation) const
{
    out.clear();
    if (const CCombinationAreas::CArea area = MakeUpToDateArea(approximation)) out = *area;
}

CCombinedCut::EMade CCombinedCut::GetMade() const
{
    // The outline's making sets the state.
    static_cast<void>(GetOutline());
    return m_made;
}

bool CCombinedCut::IsPastHoleLimit() const
{
    return PassesCombinationHoleLimit(CountCombinationHoles(*this));
}

CResultWMessages CCombinedCut::CheckCombined() const
{
    CResultWMessages result;
    const std::string name = NameForMessages(*this);
    switch (GetMade()) {
    case EMade::Combined:
        break;
    case EMade::PastHoleLimit:
        result.AddError(GetResourceStringWithArguments(
            kPastHoleLimit, {name, FormatUserCount(CountCombinationHoles(*this)),
                             FormatUserCount(CombinationHoleLimit())}));
        break;
    case EMade::OutOfMemory:
        result.AddError(GetResourceStringWithArguments(kOutOfMemory, {name}));
        break;
    case EMade::Failed:
        result.AddError(GetResourceStringWithArguments(kFailed, {name}));
        break;
    }
    return result;
}

void CCombinedCut::RebuildOutline(CDOutline& outline) const
{
    m_made = IsPastHoleLimit() ? EMade::PastHoleLimit : EMade::Combined;
    if (!IsNotCombined()) {
        try {
            if (const CCombinationAreas::CArea area = MakeArea(EToleranceKind::Coarse, false)) {
                for (const CDPolygonWithHoles& polygon : *area) {
                    outline.AddPrimitive(polygon.GetOuter().Clone());
                    for (int i = 0; i < polygon.GetHoleCount(); ++i)
                        outline.AddHole(polygon.GetHole(i).Clone());
                }
                return;
            }
        } catch (const std::bad_alloc&) {
            // Remembered, and not tried again on every paint: the members are drawn.
            m_made = EMade::OutOfMemory;
            outline.RemoveAll();
        }
    }
    AddMembersHull(outline);
}

void CCombinedCut::AddMembersHull(CDOutline& outline) const
{
    try {
        CDPoint2DArray points;
        AppendMembersOutlineHullPoints(points);
        AddConvexHull(points, outline);
    } catch (const std::bad_alloc&) {
        // Without even its hull the combination is still not combined, and still defined.
        outline.RemoveAll();
    }
}

void CCombinedCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                      bool forceFilled, bool raw) const
{
    // The raw area goes out with the configuration as it stands: the tool-path generator
    // applies the offset for the location type.
    if (IsOutlineEmpty() && !IsNotCombined()) return;
    auto representation = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
    // The raw geometry of a combination that is not combined is nothing: it is not made again
    // for every reader of it. Its tool path is asked for by the user, and made again after
    // memory ran out.
    const CCombinationAreas::CArea area = MakeArea(approximation, !raw);
    if (area == nullptr) {
        if (raw) return;
        representation->EmptyWarning =
            CheckCombined().GetErrors().front() + " " + GetResourceString(kNoToolPath);
        out.push_back(std::move(representation));
        return;
    }
    representation->Polygons = *area;
    if (!IsFilled() && !forceFilled) representation->Polygons.ToUnfilledContours();
    if (!raw) AppendLeftOutMembers(representation->LeftOutMembers);
    out.push_back(std::move(representation));
}

void CCombinedCut::AppendLeftOutMembers(
    std::vector<CCutRepresentationBase::CLeftOutMember>& out) const
{
    CCutArray members;
    GetChildren(members, true);
    for (const CSharedPointerWContainer& member : members) {
        const CBaseCut* cut = member->PeekCut();
        if (cut != nullptr && cut->IsTooSmallToBeShape())
            out.push_back({NameForMessages(*cut), cut->GetTooSmallWarning()});
    }
}

bool CCombinedCut::HitTest(const CDPoint2D& p) const
{
    if (IsNotCombined()) return AnyMember([&p](const CBaseCut& member) { return member.IsHit(p); });
    const CDOutline& outline = GetOutline();
    if (outline.IsEmpty()) return false;
    int count = 0;
    for (int i = 0; i < outline.GetPrimitiveCount(); ++i) {
        if (outline.GetPrimitive(i)->HitTest(p)) ++count;
    }
    for (int i = 0; i < outline.GetHoleCount(); ++i) {
        if (outline.GetHole(i)->HitTest(p)) --count;
    }
    return count > 0;
}

bool CCombinedCut::IsPicked(const CDPoint2D& p, double reach) const
{
    if (GetMade() == EMade::Combined) return CBaseCut::IsPicked(p, reach);
    return AnyMember([&](const CBaseCut& member) { return member.IsPicked(p, reach); });
}

bool CCombinedCut::AnyMember(const std::function<bool(const CBaseCut&)>& test) const
{
    for (const CCutArray* list : {&m_targets, &m_clips})
        for (const CSharedPointerWContainer& member : *list)
            if (const CBaseCut* cut = member->PeekCut(); cut != nullptr && test(*cut)) return true;
    return false;
}

bool CCombinedCut::Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                        const CDAxisAlignedRect& visible) const
{
    if (GetMade() == EMade::Combined) return CBaseCut::Draw(canvas, pen, view, visible);
    // The members as they are, dashed where the pen is solid: what the user sees is not the
    // combination's area.
    CCanvasPen dashed = pen;
    if (dashed.dash == ECanvasDash::Solid) dashed.dash = ECanvasDash::Dash;
    bool drawn = true;
    ForEachMember([&](const CSharedPointerWContainer& member) {
        if (const CBaseCut* cut = member->PeekCut())
            drawn = cut->Draw(canvas, dashed, view, visible) && drawn;
    });
    return drawn;
}

void CCombinedCut::AppendRawHullPoints(CDPoint2DArray& out) const
{
    AppendOutlineHullPoints(out, GetToolPathConfig().GetPartUnits());
}

// ---------------------------------------------------------------------------------------------
// Offsets and conversion

bool CCombinedCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(distance >= 0.0 && "an offset distance is not negative");
    const std::string suffix = "-" + GetResourceString(kOffsetText);
    const std::string lineName = GetResourceString(kLineText) + suffix;
    const int layer = GetActiveDocumentServices().GetCurrentLayerIndex();
    const ELengthUnit units = GetToolPathConfig().GetPartUnits();
    const double tolerance = GetLibraryServices().GetTolerance(kMachineApproximation, units);

    const CCombinationAreas::CArea area = MakeUpToDateArea(kMachineApproximation);
    if (area == nullptr) return false;
    CCutArray targetLines;
    CCutArray clipLines;
    const auto offsetContour = [&](const CDPointSequence& contour) {
        std::vector<CDPoint2DArray> rings;
        // Flattened at the machine's approximation, a curve is a point every tolerance along it:
        // thinned first, a hole's circle is offset from a few dozen points instead of hundreds,
        // whose every corner the offset would have to join and untangle.
        const CDPoint2DArray thinned = ThinFlattenedContour(contour.GetPoints(), tolerance, true,
                                                            EThinningShare::EachSideOfAnOffset);
        // Left of a counter-clockwise outline and left of a clockwise hole both lie in the
        // material, so one side flag shrinks (or grows) the whole area.
        thinned.OffsetPolygon(rings, distance, inward, tolerance);
        for (const CDPoint2DArray& offsetRing : rings) {
            // The offset's round joins are a point every tolerance along them again; the line
            // keeps what its shape needs.
            const CDPoint2DArray ring = ThinFlattenedContour(offsetRing, tolerance, true,
                                                             EThinningShare::EachSideOfAnOffset);
            const std::size_t n = ring.size();
            if (n < 3) continue;
            auto line = std::make_unique<CLineCut>();
            line->SetToolPathConfig(GetToolPathConfig(), true);
            line->SetName(lineName);
            line->SetLayer(layer);
            const bool outer =
                GetSequenceWinding(ring) == CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE;
            // Every line runs counter-clockwise; the rings of holes are walked backwards.
            if (outer) {
                for (std::size_t k = 0; k + 1 < n; ++k)
                    line->AddSegment(CDLine2D(ring[k], ring[k + 1]), false, false);
            } else {
                for (std::size_t k = n - 1; k >= 1; --k)
                    line->AddSegment(CDLine2D(ring[k], ring[k - 1]), false, false);
            }
            if (line->GetSegmentCount() == 0) continue;
            line->SetClosed(true);
            line->SetFilled(IsFilled());
            (outer ? targetLines : clipLines).emplace_back(std::move(line));
        }
    };
    for (const CDPolygonWithHoles& polygon : *area) {
        offsetContour(polygon.GetOuter());
        for (int i = 0; i < polygon.GetHoleCount(); ++i)
            offsetContour(polygon.GetHole(i));
    }

    // Holes without any outline around them enclose nothing: the area is gone.
    if (targetLines.empty()) return false;
    if (targetLines.size() == 1 && clipLines.empty()) {
        targetLines.front()->PeekCut()->SetName(GetName(false) + suffix);
        out.push_back(targetLines.front());
        return true;
    }
    auto combination = std::make_unique<CCombinedCut>();
    combination->SetToolPathConfig(GetToolPathConfig(), false);
    combination->SetLayer(layer);
    CCombinedCut& offsetCombination = *combination;
    const CSharedPointerWContainer container(std::move(combination));
    offsetCombination.SetOperands(targetLines, clipLines,
                                  clipLines.empty() ? CBooleanOps::OPERATION_ADD
                                                    : CBooleanOps::OPERATION_SUBTRACT);
    offsetCombination.SetName(GetName(false) + suffix);
    out.push_back(container);
    return true;
}

void CCombinedCut::ConvertToLineCuts()
{
    const CSharedPointerWContainer container = GetContainer();
    assert(!container.IsNull() && "only a combination in a container can be converted");
    if (container.IsNull()) return;
    // Held here: this object is destroyed on the way.
    const CCombinationAreas::CArea area = MakeUpToDateArea(kMachineApproximation);
    if (area == nullptr) return;
    const CPolygonObjectsArray& polygons = *area;
    const CSharedPointerWContainer parent = GetParent();

    if (polygons.empty() || (polygons.size() == 1 && polygons.front().GetHoleCount() == 0)) {
        auto line = std::make_unique<CLineCut>();
        line->CopyAttributesFrom(*this);
        if (!polygons.empty()) BuildLineFromContour(*line, polygons.front().GetOuter());
        line->SetParent(parent);
        // This object is destroyed here: nothing below may touch it.
        container->SetCut(std::move(line));
        return;
    }

    // The combination stays alive (owned by `self`) until the group is complete.
    auto group = std::make_unique<CGroupCut>();
    CGroupCut& replacement = *group;
    const std::unique_ptr<CBaseCut> self = container->ReplaceCut(std::move(group));
    replacement.CopyPropertiesFrom(*this);
    if (polygons.size() == 1) {
        AddPolygonLines(replacement, *this, polygons.front());
    } else {
        for (const CDPolygonWithHoles& polygon : polygons) {
            if (polygon.GetHoleCount() == 0) {
                replacement.AddChild(NewContourLine(*this, polygon.GetOuter(), false));
                continue;
            }
            auto subGroup = std::make_unique<CGroupCut>();
            CGroupCut& sub = *subGroup;
            const CSharedPointerWContainer subContainer(std::move(subGroup));
            sub.CopyPropertiesFrom(*this);
            AddPolygonLines(sub, *this, polygon);
            replacement.AddChild(subContainer);
        }
    }
    replacement.SetParent(parent);
    if (CBaseCut* parentCut = parent->PeekCut()) parentCut->SetValid(false);
}

// ---------------------------------------------------------------------------------------------
// Parent protocol

void CCombinedCut::RemoveChildren(CACutPosition& positions, bool withDocument)
{
    assert(positions.size() <= m_targets.size() + m_clips.size() && "more entries than members");
    const bool hadTargets = !m_targets.empty();
    // Every index is taken, in its own list, before anything is removed, so that re-inserting the
    // entries by ascending index puts each member back where it was.
    for (CCutPositionInfo& entry : positions) {
        assert(entry.Extra == nullptr && "a position entry is filled once");
        entry.Extra = std::make_shared<int>(NOT_A_MEMBER);
        entry.Index = NOT_A_MEMBER;
        if (entry.Cut.IsNull()) continue;
        for (const auto& [list, wasTarget] : {std::pair{&m_targets, 1}, std::pair{&m_clips, 0}}) {
            const auto found = std::find(list->begin(), list->end(), entry.Cut);
            if (found == list->end()) continue;
            entry.Index = static_cast<int>(found - list->begin());
            *entry.Extra = wasTarget;
            break;
        }
    }
    CActiveDocumentServices& document = GetActiveDocumentServices();
    for (const CCutPositionInfo& entry : positions) {
        if (entry.Index == NOT_A_MEMBER) continue;
        CCutArray& list = *entry.Extra != 0 ? m_targets : m_clips;
        const auto found = std::find(list.begin(), list.end(), entry.Cut);
        if (found == list.end()) continue;  // named twice in the record
        if (withDocument) {
            document.DeselectCut(entry.Cut, true);
            document.RegisterCut(entry.Cut, false);
        }
        list.erase(found);
    }
#ifndef NDEBUG
    if (hadTargets && m_targets.empty() && m_combineType != CBooleanOps::OPERATION_ADD)
        std::cerr << "Removing all targets in a CCombinedCut\n";
#else
    static_cast<void>(hadTargets);
#endif
    SetValid(false);
}

void CCombinedCut::InsertChildren(CACutPosition& positions, bool append)
{
    CActiveDocumentServices& document = GetActiveDocumentServices();
    // Going back by ascending index restores the former order whatever order the record lists
    // the cuts in.
    if (!append) SortByIndex(positions);
    // What takes memory comes first, the lists' room and the registrations, so that the members
    // join all together or, when memory runs out, none of them. A list keeps the room of the
    // members it lost, so putting them back takes none.
    std::size_t toTargets = 0;
    std::size_t toClips = 0;
    for (const CCutPositionInfo& entry : positions) {
        if (Joins(entry)) ++(JoinsTargets(entry) ? toTargets : toClips);
    }
    m_targets.reserve(m_targets.size() + toTargets);
    m_clips.reserve(m_clips.size() + toClips);
    std::size_t registered = 0;
    try {
        for (const CCutPositionInfo& entry : positions) {
            if (!Joins(entry)) continue;
            document.RegisterCut(entry.Cut, true);
            ++registered;
        }
    } catch (...) {
        for (const CCutPositionInfo& entry : positions) {
            if (registered == 0) break;
            if (!Joins(entry)) continue;
            document.RegisterCut(entry.Cut, false);
            --registered;
        }
        throw;
    }
    for (const CCutPositionInfo& entry : positions) {
        if (!Joins(entry)) continue;
        if (!LinkMember(entry.Cut)) {
            document.RegisterCut(entry.Cut, false);
            continue;
        }
        CCutArray& list = JoinsTargets(entry) ? m_targets : m_clips;
        auto place = list.end();
        if (!append && entry.Index >= 0 && static_cast<std::size_t>(entry.Index) < list.size())
            place = list.begin() + entry.Index;
        list.insert(place, entry.Cut);
    }
    SetValid(false);
}

void CCombinedCut::KeepRoomForMembers(std::size_t count)
{
    m_targets.reserve(m_targets.size() + count);
    m_clips.reserve(m_clips.size() + count);
}

bool CCombinedCut::Joins(const CCutPositionInfo& entry) const
{
    if (entry.Cut.IsNull() || entry.Index == NOT_A_MEMBER) return false;
    if (entry.Extra != nullptr && *entry.Extra == NOT_A_MEMBER) return false;
    return !Contains(m_targets, entry.Cut) && !Contains(m_clips, entry.Cut);
}

bool CCombinedCut::JoinsTargets(const CCutPositionInfo& entry)
{
    return entry.Extra == nullptr || *entry.Extra != 0;
}

CSharedPointerWContainer* CCombinedCut::FindMemberEntry(const CSharedPointerWContainer& cut)
{
    for (CCutArray* list : {&m_targets, &m_clips}) {
        const auto found = std::find(list->begin(), list->end(), cut);
        if (found != list->end()) return &*found;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Persistence

void CCombinedCut::WarnNoTarget(CResultWMessages& result) const
{
    result.AddWarning(GetResourceString(kNoTargetText) + " " + NameForMessages(*this));
}

CResultWMessages CCombinedCut::WriteXML(CXmlMarkup& markup) const
{
    return WriteParentXML(markup, CLASS_NAME, DATA_TAG, [&](CResultWMessages& result) {
        result &= markup.AddElement("Operation", m_combineType);
        const bool anyTarget =
            std::any_of(m_targets.begin(), m_targets.end(), [](const CSharedPointerWContainer& m) {
                return m->PeekCut() != nullptr && IsWritable(*m->PeekCut());
            });
        if (!anyTarget) WarnNoTarget(result);
        WriteMembers(markup, result, m_targets, TARGET_ATTRIBUTE, 1);
        WriteMembers(markup, result, m_clips, TARGET_ATTRIBUTE, 0);
    });
}

CResultWMessages CCombinedCut::ReadXML(CXmlMarkup& markup)
{
    assert(m_targets.empty() && m_clips.empty() && "a combination is read into an empty one");
    ClearMembers();
    CResultWMessages result;
    CXmlClassReader reader(markup, result, DATA_TAG, CXmlMissing::Required);
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    int operation = CBooleanOps::OPERATION_ADD;
    if (reader.ReadField("Operation", operation)) {
        if (IsValidType(operation))
            m_combineType = operation;
        else
            result &= false;
    }
    const int leftOut = ReadMembers(markup, result, TARGET_ATTRIBUTE,
                                    [this](const CSharedPointerWContainer& member, int target) {
                                        (target == 1 ? m_targets : m_clips).push_back(member);
                                    });
    if (result.Succeeded()) result &= CBaseCut::ReadXML(markup);
    reader.LeaveClassElement();
    if (m_targets.empty()) {
        if (m_clips.empty()) {
            // A combination of members without geometry, each named by a warning, is no damage:
            // the file's reader leaves it out whole. One that names no member is damaged.
            if (leftOut == 0) result &= false;
        } else {
            // Written by a combination whose targets were removed: its cuts are kept.
            WarnNoTarget(result);
        }
    }
    SetValid(false);
    return result;
}
