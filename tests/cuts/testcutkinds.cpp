/*
 * Implements two small cuts for tests: an axis-aligned box held as centre, width and height, and a
 * group that passes work on to its members. Changes to the shape mark the cut invalid, and
 * RebuildOutline then supplies the primitives from the current values while counting its runs. The
 * box moves through its definition states as points are added and removed, with a sentinel centre
 * standing for no point yet. The group has no geometry of its own and gathers representations,
 * children, details and outline from its members. The helpers at the end wrap new cuts in the
 * shared pointer and give typed access to them.
 */
#include "cuts/testcutkinds.h"

#include "cuts/cutrepresentation.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/pointsequence.h"
#include "geometry/polygonwithholes.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// ---------------------------------------------------------------------------------------------
// CTestBoxCut

CTestBoxCut::CTestBoxCut()
{
    SetName("");
}

CTestBoxCut::CTestBoxCut(const CDPoint2D& boxCentre, double boxWidth, double boxHeight)
    : centre(boxCentre),
      width(boxWidth),
      height(boxHeight)
{
    SetName("");
}

// The base is built by default and Copy then fills in its state along with the box's fields, so
// copying has one place to maintain.
CTestBoxCut::CTestBoxCut(const CTestBoxCut& other) : CPrimativeCut()
{
    Copy(other);
}

CTestBoxCut::~CTestBoxCut()
{
    // Lets a test count destructions. The counter has to outlive the cut, and Copy leaves this
    // pointer alone.
    if (destroyed != nullptr) ++*destroyed;
}

int CTestBoxCut::GetDefinitionState() const
{
    // The centre is checked first, so a box without one is undefined whatever its size. After that
    // one side above MIN_SIZE is enough: a box with a good width and no height still counts as
    // defined.
    if (IsSentinel(centre, SENTINEL)) return STATE_NO_CENTRE;
    return width > MIN_SIZE || height > MIN_SIZE ? STATE_DEFINED : STATE_TOO_SMALL;
}

CDAxisAlignedRect CTestBoxCut::GetPlaceRect() const
{
    // Needs just the centre, so a box still too small to be defined has a place as well.
    return HasCentre() ? CDAxisAlignedRect(centre, width, height) : CDAxisAlignedRect();
}

void CTestBoxCut::Copy(const CBaseCut& source)
{
    const auto* box = dynamic_cast<const CTestBoxCut*>(&source);
    assert(box != nullptr);
    // In a build without asserts a source of another type leaves this box unchanged. Copying onto
    // itself is skipped too.
    if (box == nullptr || box == this) return;
    centre = box->centre;
    width = box->width;
    height = box->height;
    addPointRepresentation = box->addPointRepresentation;
    follows = box->follows;
    CBaseCut::Copy(source);
}

std::unique_ptr<CBaseCut> CTestBoxCut::Clone() const
{
    return std::make_unique<CTestBoxCut>(*this);
}

void CTestBoxCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind /*approximation*/,
                                     bool forceFilled, bool /*raw*/) const
{
    // An undefined box adds nothing. Otherwise results are appended, and entries already in out
    // stay, which the group relies on when it collects from several members.
    if (!IsDefined()) return;
    auto polygon = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
    CDPolygonWithHoles shape;
    shape.GetOuter() = Outline();
    shape.SetClosedFilled(true, forceFilled || IsFilled());
    shape.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
    polygon->Polygons.push_back(shape);
    out.push_back(polygon);
    if (addPointRepresentation) {
        auto point = std::make_shared<CCutSingularPointRep>(GetToolPathConfig(), GetName(false));
        point->Points.push_back(centre);
        out.push_back(point);
    }
}

bool CTestBoxCut::Offset(CCutArray& out, double distance, bool inward) const
{
    // Each side moves by the distance, so a dimension changes by twice as much: 10 x 4 offset
    // outward by 1 gives 12 x 6. Inward by 3 it gives 4 x 0, as a negative height is held at zero,
    // and the result is still true.
    const double change = inward ? -2.0 * distance : 2.0 * distance;
    auto copy = std::make_unique<CTestBoxCut>(centre, std::max(0.0, width + change),
                                              std::max(0.0, height + change));
    // The new box is made from its dimensions and not through Copy, so the configuration and name
    // have to be passed on by hand.
    copy->SetToolPathConfig(GetToolPathConfig(), false);
    copy->SetName(GetName(false) + "-Offset");
    out.emplace_back(std::move(copy));
    return true;
}

void CTestBoxCut::ConvertToLineCuts()
{
    auto replacement = std::make_unique<CTestBoxCut>(centre, width, height);
    replacement->converted = true;
    replacement->SetName(GetName(false));
    replacement->SetParent(GetParent());
    // Has to come last: the container swaps this cut for the replacement, which can end this
    // object's life, so no member may be used afterwards. The cut must already be in a container.
    GetContainer()->SetCut(std::move(replacement));
}

void CTestBoxCut::Transform(const CMatrix3DSlow& matrix)
{
    // Only the centre goes through the matrix; width and height stay, so the box remains
    // axis-aligned and of the same size.
    matrix.TransformPoint(centre);
    SetValid(false);
}

void CTestBoxCut::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    centre.Mirror(axis, about);
    SetValid(false);
}

void CTestBoxCut::Translate(const CDDelta2D& delta, bool forceRebuild)
{
    // Without a centre there is nothing to move, and shifting the sentinel would make the box look
    // as if it had one.
    if (!IsDefined()) return;
    centre.Translate(delta);
    CBaseCut::Translate(delta, forceRebuild);
}

bool CTestBoxCut::DependsOn(const CSharedPointerWContainer& cut) const
{
    // A box whose followed cut is gone depends on nothing, whichever cut is asked about.
    return !follows.Expired() && follows.Lock() == cut;
}

bool CTestBoxCut::AddDefiningPoint(const CDPoint2D& point)
{
    // The first point sets the centre and the next one a corner: centre (1, 1) and point (3, 2)
    // give 4 x 2. A second point too near the centre is accepted but leaves the state unchanged,
    // so the following point sets the size again. A defined box refuses more points.
    switch (GetDefinitionState()) {
    case STATE_NO_CENTRE:
        centre = point;
        break;
    case STATE_TOO_SMALL:
        width = 2.0 * std::fabs(point.GetX() - centre.GetX());
        height = 2.0 * std::fabs(point.GetY() - centre.GetY());
        break;
    default:
        return false;
    }
    SetValid(false);
    return true;
}

bool CTestBoxCut::RemoveLastDefiningPoint(CDPoint2D& removed)
{
    if (GetDefinitionState() == STATE_NO_CENTRE) return false;
    if (GetDefinitionState() == STATE_DEFINED) {
        // The point given back is the upper right corner, whichever corner was used to set the
        // size, because the box does not keep the point itself. With the size at zero the next
        // call removes the centre.
        removed = CDPoint2D(centre.GetX() + width / 2.0, centre.GetY() + height / 2.0);
        width = height = 0.0;
    } else {
        removed = centre;
        centre = CDPoint2D(SENTINEL, SENTINEL);
    }
    SetValid(false);
    return true;
}

bool CTestBoxCut::SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2)
{
    // The corners may come in either order: (4, 2) and (0, 0) give centre (2, 1) and 4 x 2.
    // Coinciding corners still set the centre, but the result is false.
    centre = (corner1 + corner2) * 0.5;
    width = std::fabs(corner2.GetX() - corner1.GetX());
    height = std::fabs(corner2.GetY() - corner1.GetY());
    SetValid(false);
    return IsDefined();
}

void CTestBoxCut::ClearDefiningPoints()
{
    centre = CDPoint2D(SENTINEL, SENTINEL);
    width = height = 0.0;
    SetValid(false);
}

bool CTestBoxCut::DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen,
                                      const CMatrix3DSlow& view, const CDPoint2D& /*cursor*/) const
{
    // Nothing to draw counts as success.
    return !IsDefined() || Outline().Draw(canvas, pen, view);
}

bool CTestBoxCut::DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen,
                                         const CMatrix3DSlow& view, const CDPoint2D& corner1,
                                         const CDPoint2D& corner2) const
{
    // Works on a copy, because the method is const and the preview must not change the real box.
    CTestBoxCut preview(*this);
    preview.SetTwoDefiningPoints(corner1, corner2);
    return preview.DrawCreationPreview(canvas, pen, view, corner2);
}

CDAxisAlignedRect CTestBoxCut::GetCreationPreviewRect(const CDPoint2D& cursor) const
{
    return CDAxisAlignedRect(cursor, cursor);
}

CDAxisAlignedRect CTestBoxCut::GetCreationPreviewBoxRect(const CDPoint2D& corner1,
                                                         const CDPoint2D& corner2) const
{
    return CDAxisAlignedRect(corner1, corner2);
}

void CTestBoxCut::GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const
{
    // Unlike GetRepresentations, this replaces what the caller had in the list.
    out.clear();
    out.emplace_back();
    out.back().SetPosition(centre);
    out.emplace_back();
    out.back().SetPosition(CDPoint2D(centre.GetX() + width / 2.0, centre.GetY() + height / 2.0));
    out.back().SetIndex(1);
    out.back().SetType(PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY);
}

void CTestBoxCut::MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to)
{
    if (GetDefinitionState() == STATE_NO_CENTRE) return;
    // Index 0 is the centre handle and moves the box. The corner handle carries index 1 and
    // resizes the box about its fixed centre, so the opposite side moves too.
    if (handle.GetIndex() == 0) {
        centre = to;
    } else {
        width = 2.0 * std::fabs(to.GetX() - centre.GetX());
        height = 2.0 * std::fabs(to.GetY() - centre.GetY());
    }
    SetValid(false);
}

CDPointSequence CTestBoxCut::Outline() const
{
    const double x = centre.GetX();
    const double y = centre.GetY();
    const double w = width / 2.0;
    const double h = height / 2.0;
    // Runs from the upper left corner down and round counter-clockwise, in line with the winding
    // that GetRepresentations sets.
    return CDPointSequence(
        std::vector<CDPoint2D>{{x - w, y + h}, {x - w, y - h}, {x + w, y - h}, {x + w, y + h}},
        true, true);
}

void CTestBoxCut::RebuildOutline(CDOutline& outline) const
{
    // Counted before the check, so a rebuild that adds nothing for an undefined box counts too.
    ++rebuilds;
    if (IsDefined()) outline.AddPrimitive(std::make_unique<CDPointSequence>(Outline()));
}

// ---------------------------------------------------------------------------------------------
// CTestGroupCut

CTestGroupCut::CTestGroupCut()
{
    SetName("");
}

std::unique_ptr<CBaseCut> CTestGroupCut::Clone() const
{
    auto copy = std::make_unique<CTestGroupCut>();
    copy->Copy(*this);
    return copy;
}

void CTestGroupCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                       bool forceFilled, bool raw) const
{
    for (const auto& member : members)
        member->GetCut()->GetRepresentations(out, approximation, forceFilled, raw);
}

// A group has no offset: the result is false and out stays as it was, whereas a box reports true.
bool CTestGroupCut::Offset(CCutArray& /*out*/, double /*distance*/, bool /*inward*/) const
{
    return false;
}

void CTestGroupCut::Transform(const CMatrix3DSlow& matrix)
{
    for (const auto& member : members)
        member->GetCut()->Transform(matrix);
    // The group's outline is made of copies of its members' primitives, so it is out of date once
    // they have moved.
    SetValid(false);
}

void CTestGroupCut::Mirror(EMirrorAxis axis, const CDPoint2D& about)
{
    for (const auto& member : members)
        member->GetCut()->Mirror(axis, about);
    SetValid(false);
}

void CTestGroupCut::AddMember(const CSharedPointerWContainer& member)
{
    members.push_back(member);
    // Takes the container the group has at this moment. If the group gets one later, SetContainer
    // with relinkMembers links the members to it.
    member->GetCut()->SetParent(GetContainer());
    SetValid(false);
}

void CTestGroupCut::SetContainer(const CSharedPointerWContainer& container, bool relinkMembers)
{
    CBaseCut::SetContainer(container, relinkMembers);
    // Without relinkMembers the members keep the parent they had.
    if (relinkMembers) {
        for (const auto& member : members)
            member->GetCut()->SetParent(container);
    }
}

// Appends in depth-first order, each member ahead of its own children. Without recursive, just the
// direct members are added.
void CTestGroupCut::GetChildren(CCutArray& out, bool recursive) const
{
    for (const auto& member : members) {
        out.push_back(member);
        if (recursive) member->GetCut()->GetChildren(out, true);
    }
}

CCutDetails CTestGroupCut::GetCutDetails() const
{
    CCutDetails details = CBaseCut::GetCutDetails();
    details.Kind |= CCutDetails::KIND_HAS_MEMBERS;
    for (const auto& member : members) {
        CCutDetails child = member->GetCut()->GetCutDetails();
        // Replaces whatever the member reports, so inside a group it offers nothing beyond
        // SHOW_ENTRY. The change is made on a copy and the member's own details stay as they are.
        child.Capabilities = CCutDetails::SHOW_ENTRY;
        details.Children.push_back(child);
    }
    return details;
}

void CTestGroupCut::RebuildOutline(CDOutline& outline) const
{
    ++rebuilds;
    for (const auto& member : members) {
        const CDOutline& memberOutline = member->GetCut()->GetOutline();
        // Cloned, because the member's outline keeps its primitives while the group's outline
        // needs ones of its own.
        for (int i = 0; i < memberOutline.GetPrimitiveCount(); ++i)
            outline.AddPrimitive(memberOutline.GetPrimitive(i)->Clone());
    }
}

// ---------------------------------------------------------------------------------------------
// Helpers

CSharedPointerWContainer MakeBox(const CDPoint2D& centre, double width, double height)
{
    return CSharedPointerWContainer(std::make_unique<CTestBoxCut>(centre, width, height));
}

CSharedPointerWContainer MakeGroup()
{
    return CSharedPointerWContainer(std::make_unique<CTestGroupCut>());
}

CTestBoxCut& BoxOf(const CSharedPointerWContainer& pointer)
{
    return CutOf<CTestBoxCut>(pointer);
}

CTestGroupCut& GroupOf(const CSharedPointerWContainer& pointer)
{
    return CutOf<CTestGroupCut>(pointer);
}
