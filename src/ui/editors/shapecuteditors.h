// The editors of the seven shape kinds, each a CShapeCutEditor (shapecuteditor.h) that gives its
// kind's ribbon controls, its values and its geometry command:
// - CCircleCutEditor: centre and radius ("Configuration" 27);
// - CEllipseCutEditor, COvalCutEditor, CRectangleCutEditor: centre, width, height and angle of
//   the frame ("Configuration" 29, 25 and 31), one design for the three kinds;
// - CRoundedRectangleCutEditor: the frame and the corner radius ("Configuration" 33);
// - CRegularPolygonCutEditor: centre, radius, corner radius, angle and number of sides
//   ("Configuration" 35); a new polygon gets the sides the Shapes gallery asked for;
// - CParallelLineCutEditor: the frame, the orientation, the symmetry, the number of lines and the
//   two ends ("Configuration" 37, shown active); a new cut gets the gallery's variant.
// Each opens through its Open, on an existing cut or (an empty cut) on a new cut of its kind.
#pragma once

#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/rectanglecut.h"
#include "ui/editors/shapecuteditor.h"

class CCircleCutEditor final : public CShapeCutEditor
{
    Q_OBJECT

  public:
    static CCircleCutEditor* Open(CDesignView& view, const CSharedPointerWContainer& cut);

    [[nodiscard]] std::span<const CShapeBox> GetBoxes() const override;
    [[nodiscard]] int GetAllMask() const override;
    [[nodiscard]] CShapeValues GetInitialValues() const override;
    [[nodiscard]] CShapeValues ReadCut() const override;
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> MakeCommand(const CShapeValues& values,
                                                              int mask) const override;
    [[nodiscard]] int GetConfigurationCategory() const override { return 27; }

  private:
    CCircleCutEditor(CDesignView& view, const CSharedPointerWContainer& cut);
    friend class CEditors;
};

// The editor of a kind whose geometry is a frame of four values: TCut is CEllipseCut, COvalCut or
// CRectangleCut.
template <class TCut>
class CFrameShapeCutEditor final : public CShapeCutEditor
{
  public:
    static CFrameShapeCutEditor* Open(CDesignView& view, const CSharedPointerWContainer& cut);

    [[nodiscard]] std::span<const CShapeBox> GetBoxes() const override;
    [[nodiscard]] int GetAllMask() const override;
    [[nodiscard]] CShapeValues GetInitialValues() const override;
    [[nodiscard]] CShapeValues ReadCut() const override;
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> MakeCommand(const CShapeValues& values,
                                                              int mask) const override;
    [[nodiscard]] int GetConfigurationCategory() const override;

  private:
    CFrameShapeCutEditor(CDesignView& view, const CSharedPointerWContainer& cut);
    friend class CEditors;
};

using CEllipseCutEditor = CFrameShapeCutEditor<CEllipseCut>;
using COvalCutEditor = CFrameShapeCutEditor<COvalCut>;
using CRectangleCutEditor = CFrameShapeCutEditor<CRectangleCut>;

extern template class CFrameShapeCutEditor<CEllipseCut>;
extern template class CFrameShapeCutEditor<COvalCut>;
extern template class CFrameShapeCutEditor<CRectangleCut>;

class CRoundedRectangleCutEditor final : public CShapeCutEditor
{
    Q_OBJECT

  public:
    static CRoundedRectangleCutEditor* Open(CDesignView& view, const CSharedPointerWContainer& cut);

    [[nodiscard]] std::span<const CShapeBox> GetBoxes() const override;
    [[nodiscard]] int GetAllMask() const override;
    [[nodiscard]] CShapeValues GetInitialValues() const override;
    [[nodiscard]] CShapeValues ReadCut() const override;
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> MakeCommand(const CShapeValues& values,
                                                              int mask) const override;
    [[nodiscard]] int GetConfigurationCategory() const override { return 33; }

  private:
    CRoundedRectangleCutEditor(CDesignView& view, const CSharedPointerWContainer& cut);
    friend class CEditors;
};

class CRegularPolygonCutEditor final : public CShapeCutEditor
{
    Q_OBJECT

  public:
    // A new polygon has 5 sides unless sides (the gallery's "Triangle" 3, "Square" 4) is at
    // least 3.
    static constexpr int kDefaultSides = 5;

    static CRegularPolygonCutEditor* Open(CDesignView& view, const CSharedPointerWContainer& cut,
                                          int sides);

    [[nodiscard]] std::span<const CShapeBox> GetBoxes() const override;
    [[nodiscard]] int GetAllMask() const override;
    [[nodiscard]] CShapeValues GetInitialValues() const override;
    [[nodiscard]] CShapeValues ReadCut() const override;
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> MakeCommand(const CShapeValues& values,
                                                              int mask) const override;
    [[nodiscard]] int GetConfigurationCategory() const override { return 35; }

  private:
    CRegularPolygonCutEditor(CDesignView& view, const CSharedPointerWContainer& cut, int sides);
    friend class CEditors;
};

class CParallelLineCutEditor final : public CShapeCutEditor
{
    Q_OBJECT

  public:
    // The gallery's variants of a new cut.
    static constexpr int kThreeLines = 1;
    static constexpr int kFiveHorizontalLines = 2;
    static constexpr int kFiveVerticalLines = 3;

    static CParallelLineCutEditor* Open(CDesignView& view, const CSharedPointerWContainer& cut,
                                        int variant);

    [[nodiscard]] std::span<const CShapeBox> GetBoxes() const override;
    [[nodiscard]] int GetAllMask() const override;
    [[nodiscard]] CShapeValues GetInitialValues() const override;
    [[nodiscard]] CShapeValues ReadCut() const override;
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> MakeCommand(const CShapeValues& values,
                                                              int mask) const override;
    [[nodiscard]] int GetConfigurationCategory() const override { return 37; }
    [[nodiscard]] bool ActivatesConfiguration() const override { return true; }

  private:
    CParallelLineCutEditor(CDesignView& view, const CSharedPointerWContainer& cut, int variant);
    // Gives a new cut the variant's lines and ends (no undo step of its own: undoing the
    // creation removes the cut).
    void ApplyVariant(int variant);
    friend class CEditors;
};
