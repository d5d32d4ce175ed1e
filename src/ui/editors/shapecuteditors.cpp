#include "ui/editors/shapecuteditors.h"

#include "commands/shapegeometrycommands.h"
#include "cuts/circlecut.h"
#include "cuts/parallellinecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "document/mirvexdoc.h"
#include "ui/app/uistrings.h"

#include <array>

namespace {

using V = EShapeValue;
using B = EShapeBox;
using F = EShapeField;

// The options dialogs' fields.
constexpr CShapeField kWidthField{F::Length, V::Width, UI_STRING::kWidth};
constexpr CShapeField kHeightField{F::Length, V::Height, UI_STRING::kHeight};
constexpr CShapeField kAngleField{F::Angle, V::Rotation, UI_STRING::kShapeAngle};
constexpr CShapeField kSizeField{F::Size, V::Radius, UI_STRING::kShapeSize};
constexpr CShapeField kCornerRadiusField{F::Length, V::CornerRadius, UI_STRING::kCornerRadius};
constexpr std::array<CShapeField, 1> kCircleFields = {{kSizeField}};
constexpr std::array<CShapeField, 3> kFrameFields = {{kWidthField, kHeightField, kAngleField}};
constexpr std::array<CShapeField, 4> kRoundedRectangleFields = {
    {kWidthField, kHeightField, kAngleField, kCornerRadiusField}};
constexpr std::array<CShapeField, 4> kPolygonFields = {
    {kSizeField, {F::Sides, V::Sides, UI_STRING::kSides}, kAngleField, kCornerRadiusField}};
constexpr std::array<CShapeField, 10> kParallelLineFields = {{
    kWidthField,
    kHeightField,
    kAngleField,
    {F::Option, V::Vertical, UI_STRING::kVertical},
    {F::Option, V::Symmetric, UI_STRING::kSymmetric},
    {F::Lines, V::Lines, UI_STRING::kLines},
    {F::EndShape, V::LeftEnd, UI_STRING::kLeftEnd},
    {F::Option, V::LeftInvert, UI_STRING::kInvertShape},
    {F::EndShape, V::RightEnd, UI_STRING::kRightEnd},
    {F::Option, V::RightInvert, UI_STRING::kInvertShape},
}};

CShapeValues Centred(const CDPoint2D& centre)
{
    CShapeValues values;
    values[V::CentreX] = centre.x;
    values[V::CentreY] = centre.y;
    return values;
}

CDPoint2D CentreOf(const CShapeValues& values)
{
    return {values[V::CentreX], values[V::CentreY]};
}

// What a new shape's controls show the first time: the centre at the part origin and these sizes.
CShapeValues Initial(std::initializer_list<std::pair<V, double>> sizes)
{
    CShapeValues values;
    for (const auto& [value, size] : sizes)
        values[value] = size;
    return values;
}

template <class TCut>
const TCut& CutOf(const CPrimativeCut& cut)
{
    return dynamic_cast<const TCut&>(cut);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Circle

namespace {

using UNDO::CUpdateCircleGeometryCommand;
constexpr std::array<CShapeBox, 3> kCircleBoxes = {{
    {2756, B::CentreX, V::CentreX, CUpdateCircleGeometryCommand::CENTRE},
    {2757, B::CentreY, V::CentreY, CUpdateCircleGeometryCommand::CENTRE},
    {2804, B::Length, V::Radius, CUpdateCircleGeometryCommand::RADIUS},
}};

}  // namespace

CCircleCutEditor* CCircleCutEditor::Open(CDesignView& view, const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CCircleCutEditor>(view, cut);
}

CCircleCutEditor::CCircleCutEditor(CDesignView& view, const CSharedPointerWContainer& cut)
    : CShapeCutEditor(view, CCircleCut::CLASS_NAME, cut)
{
    CreateRawDialog(UI_STRING::kCircleOptions, kCircleFields);
}

std::span<const CShapeBox> CCircleCutEditor::GetBoxes() const
{
    return kCircleBoxes;
}

int CCircleCutEditor::GetAllMask() const
{
    return CUpdateCircleGeometryCommand::ALL;
}

CShapeValues CCircleCutEditor::GetInitialValues() const
{
    return Initial({{V::Radius, 1.0}});
}

CShapeValues CCircleCutEditor::ReadCut() const
{
    const auto& circle = CutOf<CCircleCut>(GetPrimativeCut());
    CShapeValues values = Centred(circle.GetCenter());
    values[V::Radius] = circle.GetRadius();
    return values;
}

std::unique_ptr<UNDO::CCommand> CCircleCutEditor::MakeCommand(const CShapeValues& values,
                                                              int mask) const
{
    return std::make_unique<CUpdateCircleGeometryCommand>(
        GetDocument(), GetEditedCut(),
        CUpdateCircleGeometryCommand::CValues{CentreOf(values), values[V::Radius]}, mask);
}

// ---------------------------------------------------------------------------------------------
// Ellipse, oval and rectangle

namespace {

// The ribbon of a frame kind: its "Configuration" category and its five boxes, and the caption of
// its options dialog.
struct CFrameKindRibbon
{
    unsigned title;
    int category;
    std::array<CShapeBox, 5> boxes;
};

template <class TCut>
constexpr CFrameKindRibbon FrameRibbon(unsigned title, int category, int x, int y, int width,
                                       int height, int angle)
{
    using C = UNDO::CUpdateFrameGeometryCommand<TCut>;
    return {title,
            category,
            {{{x, B::CentreX, V::CentreX, C::CENTRE},
              {y, B::CentreY, V::CentreY, C::CENTRE},
              {width, B::Length, V::Width, C::WIDTH},
              {height, B::Length, V::Height, C::HEIGHT},
              {angle, B::Angle, V::Rotation, C::ROTATION}}}};
}

template <class TCut>
const CFrameKindRibbon& FrameRibbonOf();

template <>
const CFrameKindRibbon& FrameRibbonOf<CEllipseCut>()
{
    static constexpr CFrameKindRibbon ribbon =
        FrameRibbon<CEllipseCut>(UI_STRING::kEllipseOptions, 29, 2772, 2771, 2773, 2774, 2775);
    return ribbon;
}

template <>
const CFrameKindRibbon& FrameRibbonOf<COvalCut>()
{
    static constexpr CFrameKindRibbon ribbon =
        FrameRibbon<COvalCut>(UI_STRING::kOvalOptions, 25, 2767, 2766, 2768, 2769, 2770);
    return ribbon;
}

template <>
const CFrameKindRibbon& FrameRibbonOf<CRectangleCut>()
{
    static constexpr CFrameKindRibbon ribbon =
        FrameRibbon<CRectangleCut>(UI_STRING::kRectangleOptions, 31, 2762, 2761, 2763, 2764, 2765);
    return ribbon;
}

}  // namespace

template <class TCut>
CFrameShapeCutEditor<TCut>* CFrameShapeCutEditor<TCut>::Open(CDesignView& view,
                                                             const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CFrameShapeCutEditor>(view, cut);
}

template <class TCut>
CFrameShapeCutEditor<TCut>::CFrameShapeCutEditor(CDesignView& view,
                                                 const CSharedPointerWContainer& cut)
    : CShapeCutEditor(view, TCut::CLASS_NAME, cut)
{
    CreateRawDialog(FrameRibbonOf<TCut>().title, kFrameFields);
}

template <class TCut>
std::span<const CShapeBox> CFrameShapeCutEditor<TCut>::GetBoxes() const
{
    return FrameRibbonOf<TCut>().boxes;
}

template <class TCut>
int CFrameShapeCutEditor<TCut>::GetAllMask() const
{
    return UNDO::CUpdateFrameGeometryCommand<TCut>::ALL;
}

template <class TCut>
int CFrameShapeCutEditor<TCut>::GetConfigurationCategory() const
{
    return FrameRibbonOf<TCut>().category;
}

template <class TCut>
CShapeValues CFrameShapeCutEditor<TCut>::GetInitialValues() const
{
    return Initial({{V::Width, 2.0}, {V::Height, 1.0}});
}

template <class TCut>
CShapeValues CFrameShapeCutEditor<TCut>::ReadCut() const
{
    const auto& frame = CutOf<TCut>(GetPrimativeCut());
    CShapeValues values = Centred(frame.GetCenter());
    values[V::Width] = frame.GetWidth();
    values[V::Height] = frame.GetHeight();
    values[V::Rotation] = frame.GetRotation();
    return values;
}

template <class TCut>
std::unique_ptr<UNDO::CCommand> CFrameShapeCutEditor<TCut>::MakeCommand(const CShapeValues& values,
                                                                        int mask) const
{
    using C = UNDO::CUpdateFrameGeometryCommand<TCut>;
    return std::make_unique<C>(GetDocument(), GetEditedCut(),
                               typename C::CValues{CentreOf(values), values[V::Width],
                                                   values[V::Height], values[V::Rotation]},
                               mask);
}

template class CFrameShapeCutEditor<CEllipseCut>;
template class CFrameShapeCutEditor<COvalCut>;
template class CFrameShapeCutEditor<CRectangleCut>;

// ---------------------------------------------------------------------------------------------
// Rounded rectangle

namespace {

using UNDO::CUpdateRRectangleGeometryCommand;
constexpr std::array<CShapeBox, 6> kRoundedRectangleBoxes = {{
    {2777, B::CentreX, V::CentreX, CUpdateRRectangleGeometryCommand::CENTRE},
    {2776, B::CentreY, V::CentreY, CUpdateRRectangleGeometryCommand::CENTRE},
    {2778, B::Length, V::Width, CUpdateRRectangleGeometryCommand::WIDTH},
    {2779, B::Length, V::Height, CUpdateRRectangleGeometryCommand::HEIGHT},
    {2780, B::Angle, V::Rotation, CUpdateRRectangleGeometryCommand::ROTATION},
    {32911, B::Length, V::CornerRadius, CUpdateRRectangleGeometryCommand::ROUNDING},
}};

}  // namespace

CRoundedRectangleCutEditor* CRoundedRectangleCutEditor::Open(CDesignView& view,
                                                             const CSharedPointerWContainer& cut)
{
    return CEditors::Open<CRoundedRectangleCutEditor>(view, cut);
}

CRoundedRectangleCutEditor::CRoundedRectangleCutEditor(CDesignView& view,
                                                       const CSharedPointerWContainer& cut)
    : CShapeCutEditor(view, CRoundedRectangleCut::CLASS_NAME, cut)
{
    CreateRawDialog(UI_STRING::kRoundedRectangleOptions, kRoundedRectangleFields);
}

std::span<const CShapeBox> CRoundedRectangleCutEditor::GetBoxes() const
{
    return kRoundedRectangleBoxes;
}

int CRoundedRectangleCutEditor::GetAllMask() const
{
    return CUpdateRRectangleGeometryCommand::ALL;
}

CShapeValues CRoundedRectangleCutEditor::GetInitialValues() const
{
    return Initial({{V::Width, 1.0}, {V::Height, 1.0}});
}

CShapeValues CRoundedRectangleCutEditor::ReadCut() const
{
    const auto& rect = CutOf<CRoundedRectangleCut>(GetPrimativeCut());
    CShapeValues values = Centred(rect.GetCenter());
    values[V::Width] = rect.GetWidth();
    values[V::Height] = rect.GetHeight();
    values[V::Rotation] = rect.GetRotation();
    values[V::CornerRadius] = rect.GetRounding();
    return values;
}

std::unique_ptr<UNDO::CCommand> CRoundedRectangleCutEditor::MakeCommand(const CShapeValues& values,
                                                                        int mask) const
{
    CUpdateRRectangleGeometryCommand::CValues command;
    command.Centre = CentreOf(values);
    command.Width = values[V::Width];
    command.Height = values[V::Height];
    command.Rotation = values[V::Rotation];
    command.Rounding = values[V::CornerRadius];
    return std::make_unique<CUpdateRRectangleGeometryCommand>(GetDocument(), GetEditedCut(),
                                                              command, mask);
}

// ---------------------------------------------------------------------------------------------
// Regular polygon

namespace {

using UNDO::CUpdateRPolygonGeometryCommand;
constexpr std::array<CShapeBox, 6> kPolygonBoxes = {{
    {2781, B::CentreX, V::CentreX, CUpdateRPolygonGeometryCommand::CENTRE},
    {2782, B::CentreY, V::CentreY, CUpdateRPolygonGeometryCommand::CENTRE},
    {2785, B::Length, V::Radius, CUpdateRPolygonGeometryCommand::RADIUS},
    {2786, B::Length, V::CornerRadius, CUpdateRPolygonGeometryCommand::CORNER_RADIUS},
    {2787, B::Angle, V::Rotation, CUpdateRPolygonGeometryCommand::ROTATION},
    {32897, B::Sides, V::Sides, CUpdateRPolygonGeometryCommand::SIDES},
}};

}  // namespace

CRegularPolygonCutEditor*
CRegularPolygonCutEditor::Open(CDesignView& view, const CSharedPointerWContainer& cut, int sides)
{
    return CEditors::Open<CRegularPolygonCutEditor>(view, cut, sides);
}

CRegularPolygonCutEditor::CRegularPolygonCutEditor(CDesignView& view,
                                                   const CSharedPointerWContainer& cut, int sides)
    : CShapeCutEditor(view, CRegularPolygonCut::CLASS_NAME, cut)
{
    if (HasCreatedCut())
        dynamic_cast<CRegularPolygonCut&>(*GetEditedCut()->GetCut())
            .SetSides(sides >= CRegularPolygonCut::MIN_SIDES ? sides : kDefaultSides);
    CreateRawDialog(UI_STRING::kRegularPolygonOptions, kPolygonFields);
}

std::span<const CShapeBox> CRegularPolygonCutEditor::GetBoxes() const
{
    return kPolygonBoxes;
}

int CRegularPolygonCutEditor::GetAllMask() const
{
    return CUpdateRPolygonGeometryCommand::ALL;
}

CShapeValues CRegularPolygonCutEditor::GetInitialValues() const
{
    return Initial({{V::Radius, 1.0}});
}

CShapeValues CRegularPolygonCutEditor::ReadCut() const
{
    const auto& polygon = CutOf<CRegularPolygonCut>(GetPrimativeCut());
    CShapeValues values = Centred(polygon.GetCenter());
    values[V::Radius] = polygon.GetRadius();
    values[V::CornerRadius] = polygon.GetCornerRadius();
    values[V::Rotation] = polygon.GetRotation();
    values[V::Sides] = polygon.GetSides();
    return values;
}

std::unique_ptr<UNDO::CCommand> CRegularPolygonCutEditor::MakeCommand(const CShapeValues& values,
                                                                      int mask) const
{
    CUpdateRPolygonGeometryCommand::CValues command;
    command.Centre = CentreOf(values);
    command.Radius = values[V::Radius];
    command.Sides = static_cast<int>(values[V::Sides]);
    command.CornerRadius = values[V::CornerRadius];
    command.Rotation = values[V::Rotation];
    return std::make_unique<CUpdateRPolygonGeometryCommand>(GetDocument(), GetEditedCut(), command,
                                                            mask);
}

// ---------------------------------------------------------------------------------------------
// Parallel lines

namespace {

using UNDO::CUpdatePLGeometryCommand;
// In the order a new cut reads them: the frame, the lines, the right end, then the left.
constexpr std::array<CShapeBox, 12> kParallelLineBoxes = {{
    {2789, B::CentreX, V::CentreX, CUpdatePLGeometryCommand::CENTRE},
    {2788, B::CentreY, V::CentreY, CUpdatePLGeometryCommand::CENTRE},
    {2790, B::Length, V::Width, CUpdatePLGeometryCommand::WIDTH},
    {2791, B::Length, V::Height, CUpdatePLGeometryCommand::HEIGHT},
    {2792, B::Angle, V::Rotation, CUpdatePLGeometryCommand::ROTATION},
    {32882, B::Lines, V::Lines, CUpdatePLGeometryCommand::NUMBER_LINES},
    {32886, B::EndShape, V::RightEnd, CUpdatePLGeometryCommand::RIGHT_END_TYPE},
    {32884, B::EndShape, V::LeftEnd, CUpdatePLGeometryCommand::LEFT_END_TYPE},
    {32888, B::Toggle, V::Vertical, CUpdatePLGeometryCommand::VERTICAL},
    {32887, B::Toggle, V::Symmetric, CUpdatePLGeometryCommand::SYMMETRIC},
    {32883, B::Toggle, V::LeftInvert, CUpdatePLGeometryCommand::LEFT_INVERT},
    {32885, B::Toggle, V::RightInvert, CUpdatePLGeometryCommand::RIGHT_INVERT},
}};

// How far the arrow ends of the gallery's five lines reach in (per cent).
constexpr int kVariantAdjustment = 30;

}  // namespace

CParallelLineCutEditor*
CParallelLineCutEditor::Open(CDesignView& view, const CSharedPointerWContainer& cut, int variant)
{
    return CEditors::Open<CParallelLineCutEditor>(view, cut, variant);
}

CParallelLineCutEditor::CParallelLineCutEditor(CDesignView& view,
                                               const CSharedPointerWContainer& cut, int variant)
    : CShapeCutEditor(view, CParallelLineCut::CLASS_NAME, cut)
{
    if (HasCreatedCut()) ApplyVariant(variant);
    CreateRawDialog(UI_STRING::kParallelLinesOptions, kParallelLineFields);
}

void CParallelLineCutEditor::ApplyVariant(int variant)
{
    auto& lines = dynamic_cast<CParallelLineCut&>(*GetEditedCut()->GetCut());
    // A new cut is symmetric: each right-side setter sets the left side too.
    switch (variant) {
    case kThreeLines:
        lines.SetNumberLines(3);
        lines.SetVertical(false);
        lines.SetLeftEndType(CParallelLineCut::END_FLAT);
        lines.SetRightEndType(CParallelLineCut::END_FLAT);
        break;
    case kFiveHorizontalLines:
        lines.SetNumberLines(5);
        lines.SetVertical(false);
        lines.SetLeftEndType(CParallelLineCut::END_ARROW);
        lines.SetLeftAdjustment(kVariantAdjustment);
        lines.SetRightEndType(CParallelLineCut::END_ARROW);
        lines.SetRightAdjustment(kVariantAdjustment);
        break;
    case kFiveVerticalLines:
        lines.SetNumberLines(5);
        lines.SetVertical(true);
        lines.SetLeftEndType(CParallelLineCut::END_ARROW);
        lines.SetLeftInvert(false);
        lines.SetLeftAdjustment(kVariantAdjustment);
        lines.SetRightEndType(CParallelLineCut::END_ARROW);
        lines.SetRightInvert(true);
        lines.SetRightAdjustment(kVariantAdjustment);
        break;
    default:
        break;
    }
}

std::span<const CShapeBox> CParallelLineCutEditor::GetBoxes() const
{
    return kParallelLineBoxes;
}

int CParallelLineCutEditor::GetAllMask() const
{
    return CUpdatePLGeometryCommand::ALL;
}

CShapeValues CParallelLineCutEditor::GetInitialValues() const
{
    return Initial({{V::Width, 2.0}, {V::Height, 1.0}});
}

CShapeValues CParallelLineCutEditor::ReadCut() const
{
    const auto& lines = CutOf<CParallelLineCut>(GetPrimativeCut());
    CShapeValues values = Centred(lines.GetCenter());
    values[V::Width] = lines.GetWidth();
    values[V::Height] = lines.GetHeight();
    values[V::Rotation] = lines.GetRotation();
    values[V::Lines] = lines.GetNumberLines();
    values[V::Vertical] = lines.IsVertical() ? 1.0 : 0.0;
    values[V::Symmetric] = lines.IsSymmetric() ? 1.0 : 0.0;
    values[V::LeftEnd] = lines.GetLeftEndType();
    values[V::LeftInvert] = lines.GetLeftInvert() ? 1.0 : 0.0;
    values[V::RightEnd] = lines.GetRightEndType();
    values[V::RightInvert] = lines.GetRightInvert() ? 1.0 : 0.0;
    return values;
}

std::unique_ptr<UNDO::CCommand> CParallelLineCutEditor::MakeCommand(const CShapeValues& values,
                                                                    int mask) const
{
    const auto endType = [](double code) {
        return static_cast<CParallelLineCut::END_TYPES>(static_cast<int>(code));
    };
    CUpdatePLGeometryCommand::CValues command;
    command.Vertical = values[V::Vertical] != 0.0;
    command.Symmetric = values[V::Symmetric] != 0.0;
    command.NumberLines = static_cast<int>(values[V::Lines]);
    command.LeftEndType = endType(values[V::LeftEnd]);
    command.LeftInvert = values[V::LeftInvert] != 0.0;
    command.RightEndType = endType(values[V::RightEnd]);
    command.RightInvert = values[V::RightInvert] != 0.0;
    command.Centre = CentreOf(values);
    command.Width = values[V::Width];
    command.Height = values[V::Height];
    command.Rotation = values[V::Rotation];
    return std::make_unique<CUpdatePLGeometryCommand>(GetDocument(), GetEditedCut(), command, mask);
}
