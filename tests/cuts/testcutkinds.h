// Small concrete cut kinds for the cut framework tests: a box shape (centre, width, height) that
// counts its outline rebuilds and destructions, can follow another cut (a dependent, as a text
// laid along a path) and can add a point representation beside its polygon; and a group that
// holds members, so that parent chains, member links and cut details can be exercised. The
// bodies live in testcutkinds.cpp, so the many test files including this header stay light.
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/primativecut.h"
#include "geometry/point2d.h"

#include <memory>
#include <string>
#include <vector>

class CDPointSequence;

class CTestBoxCut final : public CPrimativeCut
{
  public:
    static constexpr const char* CLASS_NAME = "CTestBoxCut";
    static constexpr double SENTINEL = 12345.0;
    static constexpr double MIN_SIZE = 0.01;

    CTestBoxCut();
    CTestBoxCut(const CDPoint2D& boxCentre, double boxWidth, double boxHeight);
    CTestBoxCut(const CTestBoxCut& other);
    ~CTestBoxCut() override;

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::string GetDefaultName() const override { return "Box"; }
    [[nodiscard]] int GetDefinitionState() const override;
    [[nodiscard]] bool IsDefined() const override { return GetDefinitionState() == STATE_DEFINED; }
    // The box around the centre while there is one.
    [[nodiscard]] CDAxisAlignedRect GetPlaceRect() const override;

    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    void ConvertToLineCuts() override;
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;
    [[nodiscard]] bool DependsOn(const CSharedPointerWContainer& cut) const override;

    // --- shape definition ---------------------------------------------------------------------
    bool AddDefiningPoint(const CDPoint2D& point) override;
    bool RemoveLastDefiningPoint(CDPoint2D& removed) override;
    bool SetTwoDefiningPoints(const CDPoint2D& corner1, const CDPoint2D& corner2) override;
    void ClearDefiningPoints() override;
    bool DrawCreationPreview(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                             const CDPoint2D& cursor) const override;
    bool DrawCreationPreviewBox(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
                                const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    [[nodiscard]] CDAxisAlignedRect GetCreationPreviewRect(const CDPoint2D& cursor) const override;
    [[nodiscard]] CDAxisAlignedRect
    GetCreationPreviewBoxRect(const CDPoint2D& corner1, const CDPoint2D& corner2) const override;
    void GetControlPoints(std::vector<PRIMATIVE_CUT::CControlPoint>& out) const override;
    void MoveControlPoint(const PRIMATIVE_CUT::CControlPoint& handle, const CDPoint2D& to) override;
    [[nodiscard]] int GetHelpTopicId() const override { return 375; }

    // The closed outline, counter-clockwise from the top-left corner.
    [[nodiscard]] CDPointSequence Outline() const;

    CDPoint2D centre{SENTINEL, SENTINEL};
    double width = 0.0;
    double height = 0.0;
    bool addPointRepresentation = false;
    bool converted = false;
    CWeakPointerWContainer follows;
    mutable int rebuilds = 0;
    int* destroyed = nullptr;

  protected:
    void RebuildOutline(CDOutline& outline) const override;
};

// A parent that holds members in order; its outline is made of its members' outlines.
class CTestGroupCut final : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CTestGroupCut";

    CTestGroupCut();

    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    [[nodiscard]] std::string GetDefaultName() const override { return "Group"; }
    [[nodiscard]] bool IsDefined() const override { return !members.empty(); }
    [[nodiscard]] bool CanBeFilled() const override { return true; }
    [[nodiscard]] int GetAllowedLocationTypes() const override { return 7; }
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    void ConvertToLineCuts() override {}
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;

    // Appends a member and makes this group's container its parent.
    void AddMember(const CSharedPointerWContainer& member);
    void SetContainer(const CSharedPointerWContainer& container, bool relinkMembers) override;
    void GetChildren(CCutArray& out, bool recursive) const override;
    [[nodiscard]] CCutDetails GetCutDetails() const override;

    CCutList members;
    mutable int rebuilds = 0;

  protected:
    void RebuildOutline(CDOutline& outline) const override;
};

// A new box in a container of its own.
[[nodiscard]] CSharedPointerWContainer MakeBox(const CDPoint2D& centre, double width,
                                               double height);
[[nodiscard]] CSharedPointerWContainer MakeGroup();

// The cut a container holds, as its kind (a programming error of the test otherwise).
template <class TCut>
TCut& CutOf(const CSharedPointerWContainer& pointer)
{
    return dynamic_cast<TCut&>(*pointer->GetCut());
}

[[nodiscard]] CTestBoxCut& BoxOf(const CSharedPointerWContainer& pointer);
[[nodiscard]] CTestGroupCut& GroupOf(const CSharedPointerWContainer& pointer);
