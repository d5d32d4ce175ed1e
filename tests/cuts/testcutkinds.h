// Small concrete cut kinds for the cut framework tests: a box shape (centre, width, height) that
// counts its outline rebuilds and destructions, can follow another cut (a dependent, as a text
// laid along a path) and can add a point representation beside its polygon; and a group that
// holds members, so that parent chains, member links and cut details can be exercised.
#pragma once

#include "cuts/basecut.h"
#include "cuts/cutcontainer.h"
#include "cuts/cutrepresentation.h"
#include "cuts/primativecut.h"
#include "geometry/axisalignedrect.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "geometry/pointsequence.h"
#include "geometry/transforms.h"

#include <cassert>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

class CTestBoxCut final : public CPrimativeCut
{
  public:
    static constexpr const char* CLASS_NAME = "CTestBoxCut";
    static constexpr double SENTINEL = 12345.0;
    static constexpr double MIN_SIZE = 0.01;

    CTestBoxCut() { SetName(""); }
    CTestBoxCut(const CDPoint2D& boxCentre, double boxWidth, double boxHeight)
        : centre(boxCentre),
          width(boxWidth),
          height(boxHeight)
    {
        SetName("");
    }
    CTestBoxCut(const CTestBoxCut& other) : CPrimativeCut() { Copy(other); }
    ~CTestBoxCut() override
    {
        if (destroyed != nullptr) ++*destroyed;
    }

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::string GetDefaultName() const override { return "Box"; }
    [[nodiscard]] int GetState() const
    {
        if (IsSentinel(centre, SENTINEL)) return STATE_NO_CENTRE;
        return width > MIN_SIZE || height > MIN_SIZE ? STATE_DEFINED : STATE_TOO_SMALL;
    }
    [[nodiscard]] bool IsDefined() const override { return GetState() == STATE_DEFINED; }

    void Copy(const CBaseCut& source) override
    {
        const auto* box = dynamic_cast<const CTestBoxCut*>(&source);
        assert(box != nullptr);
        if (box == nullptr || box == this) return;
        centre = box->centre;
        width = box->width;
        height = box->height;
        addPointRepresentation = box->addPointRepresentation;
        follows = box->follows;
        CBaseCut::Copy(source);
    }
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override
    {
        return std::make_unique<CTestBoxCut>(*this);
    }

    void GetRepresentations(CCutRepresentationArray& out, int /*approximation*/, bool forceFilled,
                            bool /*raw*/) const override
    {
        if (!IsDefined()) return;
        auto polygon = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
        CDPolygonWithHoles shape;
        shape.GetOuter() = Outline();
        shape.SetClosedFilled(true, forceFilled || IsFilled());
        shape.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
        polygon->Polygons.push_back(shape);
        out.push_back(polygon);
        if (addPointRepresentation) {
            auto point =
                std::make_shared<CCutSingularPointRep>(GetToolPathConfig(), GetName(false));
            point->Points.push_back(centre);
            out.push_back(point);
        }
    }

    bool Offset(CCutArray& out, double distance, bool inward) const override
    {
        const double change = inward ? -2.0 * distance : 2.0 * distance;
        auto copy = std::make_unique<CTestBoxCut>(centre, std::max(0.0, width + change),
                                                  std::max(0.0, height + change));
        copy->SetToolPathConfig(GetToolPathConfig(), false);
        copy->SetName(GetName(false) + "-Offset");
        out.emplace_back(std::move(copy));
        return true;
    }

    void ConvertToLineCuts() override
    {
        auto replacement = std::make_unique<CTestBoxCut>(centre, width, height);
        replacement->converted = true;
        replacement->SetName(GetName(false));
        replacement->SetParent(GetParent());
        GetContainer()->SetCut(std::move(replacement));
    }

    void Transform(const CMatrix3DSlow& matrix) override
    {
        matrix.TransformPoint(centre);
        SetValid(false);
    }
    void Mirror(int axis, const CDPoint2D& about) override
    {
        centre.Mirror(axis, about);
        SetValid(false);
    }
    void Translate(const CDDelta2D& delta, bool forceRebuild) override
    {
        if (!IsDefined()) return;
        centre.Translate(delta);
        CBaseCut::Translate(delta, forceRebuild);
    }

    [[nodiscard]] bool DependsOn(const CSharedPointerWContainer& cut) const override
    {
        return !follows.Expired() && follows.Lock() == cut;
    }

    // --- shape definition ---------------------------------------------------------------------
    bool AddDefiningPoint(const CDPoint2D& point) override
    {
        switch (GetState()) {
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
    bool RemoveLastDefiningPoint(CDPoint2D& removed) override
    {
        if (GetState() == STATE_NO_CENTRE) return false;
        if (GetState() == STATE_DEFINED) {
            removed = CDPoint2D(centre.GetX() + width / 2.0, centre.GetY() + height / 2.0);
            width = height = 0.0;
        } else {
            removed = centre;
            centre = CDPoint2D(SENTINEL, SENTINEL);
        }
        SetValid(false);
        return true;
    }
    bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) override
    {
        centre = (corner1 + corner2) * 0.5;
        width = std::fabs(corner2.GetX() - corner1.GetX());
        height = std::fabs(corner2.GetY() - corner1.GetY());
        SetValid(false);
        return IsDefined();
    }
    void ClearDefiningPoints() override
    {
        centre = CDPoint2D(SENTINEL, SENTINEL);
        width = height = 0.0;
        SetValid(false);
    }
    bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                             const CDPoint2D& /*cursor*/) const override
    {
        return !IsDefined() || Outline().Draw(canvas, pen, view);
    }
    bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                const CDPoint2D& corner1, const CDPoint2D& corner2) const override
    {
        CTestBoxCut preview(*this);
        preview.SetTwoDefiningPoints(corner1, corner2);
        return preview.DrawCreationPreview(canvas, pen, view, corner2);
    }
    [[nodiscard]] CDAxisAlignedRect GetCreationPreviewRect(const CDPoint2D& cursor) const override
    {
        return CDAxisAlignedRect(cursor, cursor);
    }
    [[nodiscard]] CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const override
    {
        return CDAxisAlignedRect(corner1, corner2);
    }
    void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const override
    {
        out.clear();
        out.emplace_back();
        out.back().SetPosition(centre);
        out.emplace_back();
        out.back().SetPosition(
            CDPoint2D(centre.GetX() + width / 2.0, centre.GetY() + height / 2.0));
        out.back().SetIndex(1);
        out.back().SetType(PRIMATIVE_CUT::CControlPoint::TYPE_SECONDARY);
    }
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override
    {
        if (GetState() == STATE_NO_CENTRE) return;
        if (handle.GetIndex() == 0) {
            centre = to;
        } else {
            width = 2.0 * std::fabs(to.GetX() - centre.GetX());
            height = 2.0 * std::fabs(to.GetY() - centre.GetY());
        }
        SetValid(false);
    }
    [[nodiscard]] int GetHelpTopicId() const override { return 375; }

    // The closed outline, counter-clockwise from the top-left corner.
    [[nodiscard]] CDPointSequence Outline() const
    {
        const double x = centre.GetX();
        const double y = centre.GetY();
        const double w = width / 2.0;
        const double h = height / 2.0;
        return CDPointSequence(
            std::vector<CDPoint2D>{{x - w, y + h}, {x - w, y - h}, {x + w, y - h}, {x + w, y + h}},
            true, true);
    }

    CDPoint2D centre{SENTINEL, SENTINEL};
    double width = 0.0;
    double height = 0.0;
    bool addPointRepresentation = false;
    bool converted = false;
    CWeakPointerWContainer follows;
    mutable int rebuilds = 0;
    int* destroyed = nullptr;

  protected:
    void RebuildOutline(CDOutline& outline) const override
    {
        ++rebuilds;
        if (IsDefined()) outline.AddPrimitive(std::make_unique<CDPointSequence>(Outline()));
    }
};

// A parent that holds members in order; its outline is made of its members' outlines.
class CTestGroupCut final : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CTestGroupCut";

    CTestGroupCut() { SetName(""); }

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::string GetDefaultName() const override { return "Group"; }
    [[nodiscard]] bool IsDefined() const override { return !members.empty(); }
    [[nodiscard]] bool CanBeFilled() const override { return true; }
    [[nodiscard]] int GetAllowedLocationTypes() const override { return 7; }
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override
    {
        auto copy = std::make_unique<CTestGroupCut>();
        copy->Copy(*this);
        return copy;
    }
    void GetRepresentations(CCutRepresentationArray& out, int approximation, bool forceFilled,
                            bool raw) const override
    {
        for (const auto& member : members)
            member->GetCut()->GetRepresentations(out, approximation, forceFilled, raw);
    }
    bool Offset(CCutArray& /*out*/, double /*distance*/, bool /*inward*/) const override
    {
        return false;
    }
    void ConvertToLineCuts() override {}
    void Transform(const CMatrix3DSlow& matrix) override
    {
        for (const auto& member : members)
            member->GetCut()->Transform(matrix);
        SetValid(false);
    }
    void Mirror(int axis, const CDPoint2D& about) override
    {
        for (const auto& member : members)
            member->GetCut()->Mirror(axis, about);
        SetValid(false);
    }

    // Appends a member and makes this group's container its parent.
    void AddMember(const CSharedPointerWContainer& member)
    {
        members.push_back(member);
        member->GetCut()->SetParent(GetContainer());
        SetValid(false);
    }
    void SetContainer(const CSharedPointerWContainer& container, bool relinkMembers) override
    {
        CBaseCut::SetContainer(container, relinkMembers);
        if (relinkMembers) {
            for (const auto& member : members)
                member->GetCut()->SetParent(container);
        }
    }
    void GetChildren(CCutArray& out, bool recursive) const override
    {
        for (const auto& member : members) {
            out.push_back(member);
            if (recursive) member->GetCut()->GetChildren(out, true);
        }
    }
    [[nodiscard]] CCutDetails GetCutDetails() const override
    {
        CCutDetails details = CBaseCut::GetCutDetails();
        details.Kind |= CCutDetails::KIND_HAS_MEMBERS;
        for (const auto& member : members) {
            CCutDetails child = member->GetCut()->GetCutDetails();
            child.Capabilities = CCutDetails::SHOW_ENTRY;
            details.Children.push_back(child);
        }
        return details;
    }

    CCutList members;
    mutable int rebuilds = 0;

  protected:
    void RebuildOutline(CDOutline& outline) const override
    {
        ++rebuilds;
        for (const auto& member : members) {
            const CDOutline& memberOutline = member->GetCut()->GetOutline();
            for (int i = 0; i < memberOutline.GetPrimitiveCount(); ++i)
                outline.AddPrimitive(memberOutline.GetPrimitive(i)->Clone());
        }
    }
};

// A new box in a container of its own.
inline CSharedPointerWContainer MakeBox(const CDPoint2D& centre, double width, double height)
{
    return CSharedPointerWContainer(std::make_unique<CTestBoxCut>(centre, width, height));
}

inline CSharedPointerWContainer MakeGroup()
{
    return CSharedPointerWContainer(std::make_unique<CTestGroupCut>());
}

template <class TCut>
TCut& CutOf(const CSharedPointerWContainer& pointer)
{
    auto* cut = dynamic_cast<TCut*>(pointer->GetCut());
    assert(cut != nullptr);
    return *cut;
}

inline CTestBoxCut& BoxOf(const CSharedPointerWContainer& pointer)
{
    return CutOf<CTestBoxCut>(pointer);
}

inline CTestGroupCut& GroupOf(const CSharedPointerWContainer& pointer)
{
    return CutOf<CTestGroupCut>(pointer);
}
