/*
 * Supplies the data and the small functions by which one editor class serves seven shape kinds.
 * Each kind has a table of ribbon boxes, a table of dialog fields, a function that reads a cut
 * into CShapeValues and one that packs such values into the kind's undoable command. Read and make
 * use the same slots in opposite directions, so what one stores the other must convert back;
 * counts, flags and end types travel as plain numbers. Some kinds also prepare a new cut for a
 * gallery variant. The editor reaches all this through the rows that GetShapeKinds hands out.
 */
#include "ui/editors/shapecuteditors.h"

#include "commands/shapegeometrycommands.h"
#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/framecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "document/mirvexdoc.h"
#include "ui/base/commandids.h"
#include "ui/base/uistrings.h"

#include <array>
#include <initializer_list>
#include <utility>

namespace {

using V = EShapeValue;
using B = EShapeBox;
using F = EShapeField;

// The options dialogs' fields.
constexpr CShapeField kWidthField{F::Length, V::Width, UI_STRING::kWidth};
constexpr CShapeField kHeightField{F::Length, V::Height, UI_STRING::kHeight};
constexpr CShapeField kAngleField{F::Angle, V::Rotation, UI_STRING::kShapeAngle};
// Shared by the circle and the polygon, which both keep their size in the Radius slot. Its field
// kind is Size, whereas widths, heights and corner radii use Length.
constexpr CShapeField kSizeField{F::Size, V::Radius, UI_STRING::kShapeSize};
// Serves the rounded rectangle and the polygon: both read functions put their corner value in the
// CornerRadius slot, though the cuts name it differently (GetRounding and GetCornerRadius).
constexpr CShapeField kCornerRadiusField{F::Length, V::CornerRadius, UI_STRING::kCornerRadius};
// None of these field lists names the centre; it appears only in the box tables. The array size
// must match the rows written: a row too many does not compile, but one too few leaves a
// zero-filled field at the end without an error.
constexpr std::array<CShapeField, 1> kCircleFields = {{kSizeField}};
// Used as it stands by the ellipse, the oval and the rectangle, through FrameKind.
constexpr std::array<CShapeField, 3> kFrameFields = {{kWidthField, kHeightField, kAngleField}};
constexpr std::array<CShapeField, 4> kRoundedRectangleFields = {
    {kWidthField, kHeightField, kAngleField, kCornerRadiusField}};
// The order here is the dialog's own and need not match the kind's boxes: the sides come second
// here but last in kPolygonBoxes.
constexpr std::array<CShapeField, 4> kPolygonFields = {
    {kSizeField, {F::Sides, V::Sides, UI_STRING::kSides}, kAngleField, kCornerRadiusField}};
// Both invert options have the same caption, so each also carries the caption of its end to tell
// the left one from the right.
constexpr std::array<CShapeField, 10> kParallelLineFields = {{
    kWidthField,
    kHeightField,
    kAngleField,
    {F::Option, V::Vertical, UI_STRING::kVertical},
    {F::Option, V::Symmetric, UI_STRING::kSymmetric},
    {F::Lines, V::Lines, UI_STRING::kLines},
    {F::EndShape, V::LeftEnd, UI_STRING::kLeftEnd},
    {F::Option, V::LeftInvert, UI_STRING::kInvertShape, UI_STRING::kLeftEnd},
    {F::EndShape, V::RightEnd, UI_STRING::kRightEnd},
    {F::Option, V::RightInvert, UI_STRING::kInvertShape, UI_STRING::kRightEnd},
}};

// What a new shape's controls show the first time: the centre at the part origin and these sizes.
constexpr CShapeValues Initial(std::initializer_list<std::pair<V, double>> sizes)
{
    // Slots that the list does not name keep what CShapeValues starts with. For a rectangle the
    // list sets width 2 and height 1 and leaves the centre and the angle alone.
    CShapeValues values;
    for (const auto& [value, size] : sizes)
        values[value] = size;
    return values;
}

// The first step of the read functions: it fills the two centre slots, and the caller adds the
// slots its kind has. Slots the kind lacks, such as a circle's rotation, stay as CShapeValues
// starts them.
CShapeValues Centred(const CDPoint2D& centre)
{
    CShapeValues values;
    values[V::CentreX] = centre.x;
    values[V::CentreY] = centre.y;
    return values;
}

// The reverse of Centred, used by the make functions. It converts nothing, so the values must
// already be in model coordinates; a centre typed in the ribbon has to be converted before it gets
// here.
CDPoint2D CentreOf(const CShapeValues& values)
{
    return {values[V::CentreX], values[V::CentreY]};
}

template <class TCut>
const TCut& CutOf(const CPrimativeCut& cut)
{
    // A dynamic_cast to a reference cannot give null: a cut of another class throws std::bad_cast.
    // A row's read function must therefore get a cut of that row's kind. TCut may also be a base
    // class, as CFrameCut in ReadFrame.
    return dynamic_cast<const TCut&>(cut);
}

// ---------------------------------------------------------------------------------------------
// Circle

using UNDO::CUpdateCircleGeometryCommand;
// Both centre boxes carry the same CENTRE bit, because the command takes the centre as one point.
// A change of x alone thus applies y as well, so both slots must be filled before the command is
// made.
constexpr std::array<CShapeBox, 3> kCircleBoxes = {{
    {RIBBON_COMMAND::kCircleCentreX, B::CentreX, V::CentreX, CUpdateCircleGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kCircleCentreY, B::CentreY, V::CentreY, CUpdateCircleGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kCircleRadius, B::Length, V::Radius, CUpdateCircleGeometryCommand::RADIUS},
}};

CShapeValues ReadCircle(const CPrimativeCut& cut)
{
    const auto& circle = CutOf<CCircleCut>(cut);
    CShapeValues values = Centred(circle.GetCenter());
    values[V::Radius] = circle.GetRadius();
    return values;
}

std::unique_ptr<UNDO::CCommand> MakeCircleCommand(CMirvexDoc& document,
                                                  const CSharedPointerWContainer& cut,
                                                  const CShapeValues& values, int mask)
{
    // The command is only built here; running it and telling the views is left to the caller. All
    // values are handed over whatever the mask says, and the mask picks those that apply: with
    // RADIUS alone, the centre passed along has no effect.
    return std::make_unique<CUpdateCircleGeometryCommand>(
        document, cut, CUpdateCircleGeometryCommand::CValues{CentreOf(values), values[V::Radius]},
        mask);
}

// ---------------------------------------------------------------------------------------------
// Ellipse, oval and rectangle: TCut is CEllipseCut, COvalCut or CRectangleCut, whose geometry is
// a frame of four values.

template <class TCut>
constexpr std::array<CShapeBox, 5> FrameBoxes(int x, int y, int width, int height, int angle)
{
    using C = UNDO::CUpdateFrameGeometryCommand<TCut>;
    // The mask bits come from the command class of the same TCut that MakeFrameCommand builds, so
    // a box's bit and the command that receives it stay in step for each frame kind.
    return {{{x, B::CentreX, V::CentreX, C::CENTRE},
             {y, B::CentreY, V::CentreY, C::CENTRE},
             {width, B::Length, V::Width, C::WIDTH},
             {height, B::Length, V::Height, C::HEIGHT},
             {angle, B::Angle, V::Rotation, C::ROTATION}}};
}

// The five ids are all plain ints, in the order x, y, width, height, angle. Two swapped ids would
// still compile and would tie a control to the wrong value.
constexpr auto kEllipseBoxes = FrameBoxes<CEllipseCut>(
    RIBBON_COMMAND::kEllipseCentreX, RIBBON_COMMAND::kEllipseCentreY, RIBBON_COMMAND::kEllipseWidth,
    RIBBON_COMMAND::kEllipseHeight, RIBBON_COMMAND::kEllipseAngle);
constexpr auto kOvalBoxes = FrameBoxes<COvalCut>(
    RIBBON_COMMAND::kOvalCentreX, RIBBON_COMMAND::kOvalCentreY, RIBBON_COMMAND::kOvalWidth,
    RIBBON_COMMAND::kOvalHeight, RIBBON_COMMAND::kOvalAngle);
constexpr auto kRectangleBoxes =
    FrameBoxes<CRectangleCut>(RIBBON_COMMAND::kRectangleCentreX, RIBBON_COMMAND::kRectangleCentreY,
                              RIBBON_COMMAND::kRectangleWidth, RIBBON_COMMAND::kRectangleHeight,
                              RIBBON_COMMAND::kRectangleAngle);

// Every kind whose geometry is a frame (CFrameCut) reads it alike.
CShapeValues ReadFrame(const CPrimativeCut& cut)
{
    // Casting to the common base CFrameCut rather than to one kind lets the rounded rectangle and
    // the parallel lines start from this function too and then add their own slots.
    const auto& frame = CutOf<CFrameCut>(cut);
    CShapeValues values = Centred(frame.GetCenter());
    values[V::Width] = frame.GetWidth();
    values[V::Height] = frame.GetHeight();
    values[V::Rotation] = frame.GetRotation();
    return values;
}

template <class TCut>
std::unique_ptr<UNDO::CCommand> MakeFrameCommand(CMirvexDoc& document,
                                                 const CSharedPointerWContainer& cut,
                                                 const CShapeValues& values, int mask)
{
    using C = UNDO::CUpdateFrameGeometryCommand<TCut>;
    // CValues is filled by position: centre, width, height, rotation. The last three come from
    // slots of the same type, so a wrong order would not be caught by the compiler.
    return std::make_unique<C>(document, cut,
                               typename C::CValues{CentreOf(values), values[V::Width],
                                                   values[V::Height], values[V::Rotation]},
                               mask);
}

// The row of a frame kind: its options dialog's caption, its "Configuration" category and boxes.
template <class TCut>
constexpr CShapeKind FrameKind(unsigned title, int category, std::span<const CShapeBox> boxes)
{
    // The entries follow the member order of CShapeKind. The row keeps only a view of the boxes,
    // so they must be an array that lives as long as the row. The false makes the editor open on
    // the kind's own category, and the final nullptr says that there are no gallery variants.
    // Reading is shared by the frame kinds, while the command is instantiated per TCut.
    return {TCut::CLASS_NAME,
            title,
            kFrameFields,
            boxes,
            UNDO::CUpdateFrameGeometryCommand<TCut>::ALL,
            category,
            false,
            Initial({{V::Width, 2.0}, {V::Height, 1.0}}),
            &ReadFrame,
            &MakeFrameCommand<TCut>,
            nullptr};
}

// ---------------------------------------------------------------------------------------------
// Rounded rectangle

using UNDO::CUpdateRRectangleGeometryCommand;
constexpr std::array<CShapeBox, 6> kRoundedRectangleBoxes = {{
    {RIBBON_COMMAND::kRoundedRectangleCentreX, B::CentreX, V::CentreX,
     CUpdateRRectangleGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kRoundedRectangleCentreY, B::CentreY, V::CentreY,
     CUpdateRRectangleGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kRoundedRectangleWidth, B::Length, V::Width,
     CUpdateRRectangleGeometryCommand::WIDTH},
    {RIBBON_COMMAND::kRoundedRectangleHeight, B::Length, V::Height,
     CUpdateRRectangleGeometryCommand::HEIGHT},
    {RIBBON_COMMAND::kRoundedRectangleAngle, B::Angle, V::Rotation,
     CUpdateRRectangleGeometryCommand::ROTATION},
    {RIBBON_COMMAND::kRoundedRectangleRadius, B::Length, V::CornerRadius,
     CUpdateRRectangleGeometryCommand::ROUNDING},
}};

CShapeValues ReadRoundedRectangle(const CPrimativeCut& cut)
{
    // Works only while CRoundedRectangleCut derives from CFrameCut; the frame's slots are filled
    // first and the rounding is added to them.
    CShapeValues values = ReadFrame(cut);
    values[V::CornerRadius] = CutOf<CRoundedRectangleCut>(cut).GetRounding();
    return values;
}

std::unique_ptr<UNDO::CCommand> MakeRoundedRectangleCommand(CMirvexDoc& document,
                                                            const CSharedPointerWContainer& cut,
                                                            const CShapeValues& values, int mask)
{
    // Holds the values for the command, not the command itself. The fields are set by name, and
    // every one is set even when the mask will apply only one of them.
    CUpdateRRectangleGeometryCommand::CValues command;
    command.Centre = CentreOf(values);
    command.Width = values[V::Width];
    command.Height = values[V::Height];
    command.Rotation = values[V::Rotation];
    command.Rounding = values[V::CornerRadius];
    return std::make_unique<CUpdateRRectangleGeometryCommand>(document, cut, command, mask);
}

// ---------------------------------------------------------------------------------------------
// Regular polygon

using UNDO::CUpdateRPolygonGeometryCommand;
constexpr std::array<CShapeBox, 6> kPolygonBoxes = {{
    {RIBBON_COMMAND::kPolygonCentreX, B::CentreX, V::CentreX,
     CUpdateRPolygonGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kPolygonCentreY, B::CentreY, V::CentreY,
     CUpdateRPolygonGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kPolygonRadius, B::Length, V::Radius, CUpdateRPolygonGeometryCommand::RADIUS},
    {RIBBON_COMMAND::kPolygonCornerRadius, B::Length, V::CornerRadius,
     CUpdateRPolygonGeometryCommand::CORNER_RADIUS},
    {RIBBON_COMMAND::kPolygonAngle, B::Angle, V::Rotation,
     CUpdateRPolygonGeometryCommand::ROTATION},
    {RIBBON_COMMAND::kPolygonSides, B::Sides, V::Sides, CUpdateRPolygonGeometryCommand::SIDES},
}};

// The sides of a new polygon whose variant names none.
constexpr int kDefaultSides = 5;

CShapeValues ReadPolygon(const CPrimativeCut& cut)
{
    const auto& polygon = CutOf<CRegularPolygonCut>(cut);
    CShapeValues values = Centred(polygon.GetCenter());
    values[V::Radius] = polygon.GetRadius();
    values[V::CornerRadius] = polygon.GetCornerRadius();
    values[V::Rotation] = polygon.GetRotation();
    // The whole number is stored as a floating-point value, which holds such counts exactly, so
    // MakePolygonCommand gets the same number back.
    values[V::Sides] = polygon.GetSides();
    return values;
}

std::unique_ptr<UNDO::CCommand> MakePolygonCommand(CMirvexDoc& document,
                                                   const CSharedPointerWContainer& cut,
                                                   const CShapeValues& values, int mask)
{
    CUpdateRPolygonGeometryCommand::CValues command;
    command.Centre = CentreOf(values);
    command.Radius = values[V::Radius];
    // The cast drops any fraction: 6.0 gives 6, and 6.9 would give 6 as well. The slot is expected
    // to hold a whole number already.
    command.Sides = static_cast<int>(values[V::Sides]);
    command.CornerRadius = values[V::CornerRadius];
    command.Rotation = values[V::Rotation];
    return std::make_unique<CUpdateRPolygonGeometryCommand>(document, cut, command, mask);
}

// For a polygon the variant is the number of sides itself: 6 gives a hexagon. A number below
// MIN_SIDES, such as the 0 that Open passes by default, gives kDefaultSides. The cut is changed
// directly, without a command.
void PrepareNewPolygon(CBaseCut& cut, int sides)
{
    dynamic_cast<CRegularPolygonCut&>(cut).SetSides(
        sides >= CRegularPolygonCut::MIN_SIDES ? sides : kDefaultSides);
}

// ---------------------------------------------------------------------------------------------
// Parallel lines

using UNDO::CUpdatePLGeometryCommand;
// In the order a new cut reads them: the frame, the lines, the right end, then the left.
constexpr std::array<CShapeBox, 12> kParallelLineBoxes = {{
    {RIBBON_COMMAND::kLinesCentreX, B::CentreX, V::CentreX, CUpdatePLGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kLinesCentreY, B::CentreY, V::CentreY, CUpdatePLGeometryCommand::CENTRE},
    {RIBBON_COMMAND::kLinesWidth, B::Length, V::Width, CUpdatePLGeometryCommand::WIDTH},
    {RIBBON_COMMAND::kLinesHeight, B::Length, V::Height, CUpdatePLGeometryCommand::HEIGHT},
    {RIBBON_COMMAND::kLinesAngle, B::Angle, V::Rotation, CUpdatePLGeometryCommand::ROTATION},
    {RIBBON_COMMAND::kLinesCount, B::Lines, V::Lines, CUpdatePLGeometryCommand::NUMBER_LINES},
    {RIBBON_COMMAND::kLinesRightEnd, B::EndShape, V::RightEnd,
     CUpdatePLGeometryCommand::RIGHT_END_TYPE},
    {RIBBON_COMMAND::kLinesLeftEnd, B::EndShape, V::LeftEnd,
     CUpdatePLGeometryCommand::LEFT_END_TYPE},
    {RIBBON_COMMAND::kLinesVertical, B::Toggle, V::Vertical, CUpdatePLGeometryCommand::VERTICAL},
    {RIBBON_COMMAND::kLinesSymmetric, B::Toggle, V::Symmetric, CUpdatePLGeometryCommand::SYMMETRIC},
    {RIBBON_COMMAND::kLinesLeftInvert, B::Toggle, V::LeftInvert,
     CUpdatePLGeometryCommand::LEFT_INVERT},
    {RIBBON_COMMAND::kLinesRightInvert, B::Toggle, V::RightInvert,
     CUpdatePLGeometryCommand::RIGHT_INVERT},
}};

// The gallery's variants of a new cut.
constexpr int kThreeLines = 1;
constexpr int kFiveHorizontalLines = 2;
constexpr int kFiveVerticalLines = 3;
// How far the arrow ends of the gallery's five lines reach in (per cent).
constexpr int kVariantAdjustment = 30;

CShapeValues ReadParallelLines(const CPrimativeCut& cut)
{
    const auto& lines = CutOf<CParallelLineCut>(cut);
    // Fills the centre, width, height and rotation; the lines' own slots follow. This relies on
    // CParallelLineCut being a CFrameCut.
    CShapeValues values = ReadFrame(cut);
    values[V::Lines] = lines.GetNumberLines();
    // Flags are stored as 1.0 or 0.0, and MakeParallelLinesCommand turns them back by comparing
    // with 0.0, so any other number would count as set.
    values[V::Vertical] = lines.IsVertical() ? 1.0 : 0.0;
    values[V::Symmetric] = lines.IsSymmetric() ? 1.0 : 0.0;
    // The end type is kept as its enumerator's number; endType in MakeParallelLinesCommand turns
    // it back.
    values[V::LeftEnd] = lines.GetLeftEndType();
    values[V::LeftInvert] = lines.GetLeftInvert() ? 1.0 : 0.0;
    values[V::RightEnd] = lines.GetRightEndType();
    values[V::RightInvert] = lines.GetRightInvert() ? 1.0 : 0.0;
    return values;
}

std::unique_ptr<UNDO::CCommand> MakeParallelLinesCommand(CMirvexDoc& document,
                                                         const CSharedPointerWContainer& cut,
                                                         const CShapeValues& values, int mask)
{
    // Turns a stored number back into an end type. Nothing checks the range here, so the slot must
    // hold the number of a real END_TYPES enumerator.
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
    return std::make_unique<CUpdatePLGeometryCommand>(document, cut, command, mask);
}

void PrepareNewParallelLines(CBaseCut& cut, int variant)
{
    auto& lines = dynamic_cast<CParallelLineCut&>(cut);
    // A new cut is symmetric: each right-side setter sets the left side too.
    switch (variant) {
    // Sets the count, the direction and the end types only; the inversion and the adjustment of
    // the ends stay as the cut was constructed.
    case kThreeLines:
        lines.SetNumberLines(3);
        lines.SetVertical(false);
        lines.SetLeftEndType(CParallelLineCut::END_FLAT);
        lines.SetRightEndType(CParallelLineCut::END_FLAT);
        break;
    // Arrow ends at both sides with the same adjustment. The inversion is not set, so it stays as
    // constructed.
    case kFiveHorizontalLines:
        lines.SetNumberLines(5);
        lines.SetVertical(false);
        lines.SetLeftEndType(CParallelLineCut::END_ARROW);
        lines.SetLeftAdjustment(kVariantAdjustment);
        lines.SetRightEndType(CParallelLineCut::END_ARROW);
        lines.SetRightAdjustment(kVariantAdjustment);
        break;
    // The only variant that sets the inversion, and with a different value for each side. Keep the
    // left calls before the right ones: where a right-side setter also writes the left side, the
    // later call decides what remains.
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
    // Any other variant, including Open's default of 0, leaves the new cut as it was constructed.
    default:
        break;
    }
}

// ---------------------------------------------------------------------------------------------
// The kinds

constexpr std::array<CShapeKind, 7> kShapeKinds = {{
    {CCircleCut::CLASS_NAME, UI_STRING::kCircleOptions, kCircleFields, kCircleBoxes,
     CUpdateCircleGeometryCommand::ALL, 27, false, Initial({{V::Radius, 1.0}}), &ReadCircle,
     &MakeCircleCommand, nullptr},
    FrameKind<CEllipseCut>(UI_STRING::kEllipseOptions, 29, kEllipseBoxes),
    FrameKind<COvalCut>(UI_STRING::kOvalOptions, 25, kOvalBoxes),
    FrameKind<CRectangleCut>(UI_STRING::kRectangleOptions, 31, kRectangleBoxes),
    {CRoundedRectangleCut::CLASS_NAME, UI_STRING::kRoundedRectangleOptions, kRoundedRectangleFields,
     kRoundedRectangleBoxes, CUpdateRRectangleGeometryCommand::ALL, 33, false,
     Initial({{V::Width, 1.0}, {V::Height, 1.0}}), &ReadRoundedRectangle,
     &MakeRoundedRectangleCommand, nullptr},
    {CRegularPolygonCut::CLASS_NAME, UI_STRING::kRegularPolygonOptions, kPolygonFields,
     kPolygonBoxes, CUpdateRPolygonGeometryCommand::ALL, 35, false, Initial({{V::Radius, 1.0}}),
     &ReadPolygon, &MakePolygonCommand, &PrepareNewPolygon},
    {CParallelLineCut::CLASS_NAME, UI_STRING::kParallelLinesOptions, kParallelLineFields,
     kParallelLineBoxes, CUpdatePLGeometryCommand::ALL, 37, true,
     Initial({{V::Width, 2.0}, {V::Height, 1.0}}), &ReadParallelLines, &MakeParallelLinesCommand,
     &PrepareNewParallelLines},
}};

}  // namespace

// The rows have static storage, so the span and references to a row stay valid while the program
// runs; an editor keeps such a reference. When adding a kind, raise the array's count along with
// the row: a count larger than the rows written compiles, but leaves a last row with null name and
// function pointers.
std::span<const CShapeKind> GetShapeKinds()
{
    return kShapeKinds;
}
