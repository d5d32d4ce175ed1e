/*
 * Writes selected values into a shape cut, a bit mask saying which ones. The constructors store
 * the values and the mask, and Apply later writes them to the copy it is given. Parallel-lines
 * cuts have an Apply of their own, because their right end depends on symmetry and on what was
 * read at construction. The other kinds share CUpdateGeometryCommand, whose geometry type supplies
 * a static Give; the kinds with extra values call the Give of their centred or frame base first.
 * The centre is written before the sizes throughout, since a size needs one.
 */
#include "commands/shapegeometrycommands.h"

#include "core/stringtable.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace UNDO {

namespace {

constexpr unsigned kChange = 1137;

std::string Describe(const CSharedPointerWContainer& cut)
{
    return GetResourceString(kChange) + " " + cut->GetCut()->GetName(false);
}

// The cut of the kind, when it is still in the document; else null.
template <class TCut>
TCut* CutInDocument(const CCommandTarget& document, const CSharedPointerWContainer& cut)
{
    // The document is asked first, so the cut is not cast once it has left the document. TCut may
    // be const for callers that only read.
    return document.IsCutInDocument(cut) ? dynamic_cast<TCut*>(cut->GetCut()) : nullptr;
}

// When the bit is set, the cut takes value through set.
template <class TCut, class TValue, class TSetter>
void SetIf(int mask, int bit, TCut& cut, const TValue& value, TSetter set)
{
    // With the bit clear the cut keeps its own value and the entry in the values is ignored, so a
    // caller need only fill in what its mask names.
    if ((mask & bit) != 0) (cut.*set)(value);
}

// A shape takes sizes only once it has a centre: a size asked of a shape without one is refused.
template <class TCut>
bool HasPlaceForSize(const TCut& shape, int mask, int sizeBits)
{
    // Callers test this after writing the centre. A mask of CENTRE and WIDTH can therefore give a
    // shape its first centre and a width in one go, while WIDTH alone is refused on a shape
    // without a centre. A mask without size bits passes either way.
    return (mask & sizeBits) == 0 || shape.IsCenterDefined();
}

}  // namespace

// Turns -2.5 into 0 and leaves 3 as it is. Positive infinity passes unchanged, so the result is
// not necessarily finite.
double NonNegativeLength(double length)
{
    // The comparison is also false for a length that is not a number.
    return length > 0.0 ? length : 0.0;
}

// ---------------------------------------------------------------------------------------------
// CShapeGeometryCommand

CShapeGeometryCommand::CShapeGeometryCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                                             int mask)
    : CChangedCopyCommand(document, std::move(cut)),
      m_mask(mask)
{
    assert(mask != 0 && "a geometry change that changes nothing");
    // Reads m_cut because the parameter was moved into the base.
    SetDescription(Describe(m_cut));
}

// ---------------------------------------------------------------------------------------------
// The values of the cuts

CUpdatePLGeometryCommand::CValues CUpdatePLGeometryCommand::ValuesOf(const CParallelLineCut& cut)
{
    // The adjustments of the two ends are not read here; the command takes them from the cut
    // itself when it is made.
    CValues values;
    values.Vertical = cut.IsVertical();
    values.Symmetric = cut.IsSymmetric();
    values.NumberLines = cut.GetNumberLines();
    values.LeftEndType = cut.GetLeftEndType();
    values.LeftInvert = cut.GetLeftInvert();
    values.RightEndType = cut.GetRightEndType();
    values.RightInvert = cut.GetRightInvert();
    values.Centre = cut.GetCenter();
    values.Width = cut.GetWidth();
    values.Height = cut.GetHeight();
    values.Rotation = cut.GetRotation();
    return values;
}

// ---------------------------------------------------------------------------------------------
// CUpdatePLGeometryCommand

CUpdatePLGeometryCommand::CUpdatePLGeometryCommand(CCommandTarget& document,
                                                   CSharedPointerWContainer cut,
                                                   const CValues& values, int mask)
    : CShapeGeometryCommand(document, std::move(cut), mask),
      m_values(values)
{
    const auto* lines = CutInDocument<const CParallelLineCut>(m_document, m_cut);
    assert(lines != nullptr && "not a parallel-lines cut in the document");
    // Kept from the cut as it is now, because Apply sets end types whose setters can clear an
    // adjustment, and needs the right side's present state for whatever the mask leaves out.
    m_leftAdjustment = lines->GetLeftAdjustment();
    m_rightAdjustment = lines->GetRightAdjustment();
    m_rightEndType = lines->GetRightEndType();
    m_rightInvert = lines->GetRightInvert();
}

bool CUpdatePLGeometryCommand::Apply(CBaseCut& copy) const
{
    // A cast to a reference throws std::bad_cast on a cut of another kind, where a pointer cast
    // would give null.
    auto& lines = dynamic_cast<CParallelLineCut&>(copy);
    using C = CParallelLineCut;
    const CValues& v = m_values;
    SetIf(m_mask, CENTRE, lines, v.Centre, &C::SetCenter);
    if (!HasPlaceForSize(lines, m_mask, WIDTH | HEIGHT)) return false;
    SetIf(m_mask, WIDTH, lines, v.Width, &C::SetWidth);
    SetIf(m_mask, HEIGHT, lines, v.Height, &C::SetHeight);
    SetIf(m_mask, ROTATION, lines, v.Rotation, &C::SetRotation);
    SetIf(m_mask, VERTICAL, lines, v.Vertical, &C::SetVertical);
    // Has to come before the IsSymmetric test below, which must judge the cut by its new symmetry.
    SetIf(m_mask, SYMMETRIC, lines, v.Symmetric, &C::SetSymmetric);
    SetIf(m_mask, NUMBER_LINES, lines, v.NumberLines, &C::SetNumberLines);
    SetIf(m_mask, LEFT_END_TYPE, lines, v.LeftEndType, &C::SetLeftEndType);
    SetIf(m_mask, LEFT_INVERT, lines, v.LeftInvert, &C::SetLeftInvert);
    // The end-type setters clear the adjustment of a side that turns flat.
    if ((m_mask & (LEFT_END_TYPE | LEFT_INVERT)) != 0) lines.SetLeftAdjustment(m_leftAdjustment);
    // A symmetric cut repeats its left side on the right; otherwise the right side is the one of
    // the moment the command was made, except what the mask changes.
    if (lines.IsSymmetric()) return true;
    // With RIGHT_END_TYPE alone in the mask, the type comes from the values and the inversion from
    // construction. A cut that this change turns from symmetric to not symmetric gets both from
    // construction unless the mask names them.
    lines.SetRightEndType((m_mask & RIGHT_END_TYPE) != 0 ? v.RightEndType : m_rightEndType);
    lines.SetRightInvert((m_mask & RIGHT_INVERT) != 0 ? v.RightInvert : m_rightInvert);
    // Set last, as setting the end type before it may have cleared the adjustment.
    lines.SetRightAdjustment(m_rightAdjustment);
    return true;
}

// ---------------------------------------------------------------------------------------------
// The geometry of each kind

template <class TCut>
typename CCentredGeometry<TCut>::CValues CCentredGeometry<TCut>::ValuesOf(const Cut& cut)
{
    return {cut.GetCenter(), cut.GetRadius()};
}

template <class TCut>
bool CCentredGeometry<TCut>::Give(Cut& cut, const CValues& values, int mask)
{
    SetIf(mask, CENTRE, cut, values.Centre, &Cut::SetCenter);
    // A refusal here can come after the centre was tested but before any radius is written; the
    // false also stops the Give of a kind built on this one.
    if (!HasPlaceForSize(cut, mask, RADIUS)) return false;
    SetIf(mask, RADIUS, cut, values.Radius, &Cut::SetRadius);
    return true;
}

CRPolygonGeometry::CValues CRPolygonGeometry::ValuesOf(const Cut& cut)
{
    // The first entry is the whole centred part, centre and radius, followed by what only the
    // polygon has.
    return {CCentredGeometry::ValuesOf(cut), cut.GetSides(), cut.GetCornerRadius(),
            cut.GetRotation()};
}

bool CRPolygonGeometry::Give(Cut& cut, const CValues& values, int mask)
{
    // Centre and radius go first; when they are refused, corner radius, rotation and sides are not
    // written either.
    if (!CCentredGeometry::Give(cut, values, mask)) return false;
    SetIf(mask, CORNER_RADIUS, cut, values.CornerRadius, &Cut::SetCornerRadius);
    SetIf(mask, ROTATION, cut, values.Rotation, &Cut::SetRotation);
    SetIf(mask, SIDES, cut, values.Sides, &Cut::SetSides);
    return true;
}

template <class TCut>
typename CFrameGeometry<TCut>::CValues CFrameGeometry<TCut>::ValuesOf(const Cut& cut)
{
    return {cut.GetCenter(), cut.GetWidth(), cut.GetHeight(), cut.GetRotation()};
}

template <class TCut>
bool CFrameGeometry<TCut>::Give(Cut& cut, const CValues& values, int mask)
{
    // The setters are the frame's (CFrameCut), shared by the kinds; the oval keeps the state of
    // its centre itself through the virtual SetCenter.
    if ((mask & CENTRE) != 0) cut.SetCenter(values.Centre);
    // One check covers both sizes, so a frame without a centre gets neither width nor height, and
    // its rotation stays as it was too.
    if (!HasPlaceForSize(cut, mask, WIDTH | HEIGHT)) return false;
    if ((mask & WIDTH) != 0) cut.SetWidth(values.Width);
    if ((mask & HEIGHT) != 0) cut.SetHeight(values.Height);
    if ((mask & ROTATION) != 0) cut.SetRotation(values.Rotation);
    return true;
}

CRRectangleGeometry::CValues CRRectangleGeometry::ValuesOf(const Cut& cut)
{
    return {CFrameGeometry::ValuesOf(cut), cut.GetRounding()};
}

bool CRRectangleGeometry::Give(Cut& cut, const CValues& values, int mask)
{
    // The rounding is written after width and height, and not at all when the frame refused its
    // sizes.
    if (!CFrameGeometry::Give(cut, values, mask)) return false;
    SetIf(mask, ROUNDING, cut, values.Rounding, &Cut::SetRounding);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CUpdateGeometryCommand

template <class TGeometry>
CUpdateGeometryCommand<TGeometry>::CUpdateGeometryCommand(CCommandTarget& document,
                                                          CSharedPointerWContainer cut,
                                                          const CValues& values, int mask)
    : CShapeGeometryCommand(document, std::move(cut), mask),
      m_values(values)
{
    assert(CutInDocument<const typename TGeometry::Cut>(m_document, m_cut) != nullptr &&
           "not a cut of the kind in the document");
    // Stricter than the base's test for zero: a mask made up only of bits this kind does not know
    // is not zero, yet would change nothing.
    assert((mask & TGeometry::ALL) != 0 && "a geometry change that changes nothing");
}

template <class TGeometry>
bool CUpdateGeometryCommand<TGeometry>::Apply(CBaseCut& copy) const
{
    // Give is picked at compile time through TGeometry, so a new kind needs a geometry type with
    // Cut, CValues, ALL and Give, but no Apply of its own.
    return TGeometry::Give(dynamic_cast<typename TGeometry::Cut&>(copy), m_values, m_mask);
}

// The template bodies stand in this source file, so other files can link only to the kinds
// instantiated here; a new kind needs its lines added. The rounded rectangle has a frame geometry
// but no command on it, as its command uses CRRectangleGeometry, which adds the rounding.
template struct CCentredGeometry<CCircleCut>;
template struct CCentredGeometry<CRegularPolygonCut>;
template struct CFrameGeometry<CEllipseCut>;
template struct CFrameGeometry<COvalCut>;
template struct CFrameGeometry<CRectangleCut>;
template struct CFrameGeometry<CRoundedRectangleCut>;
template class CUpdateGeometryCommand<CCircleGeometry>;
template class CUpdateGeometryCommand<CRPolygonGeometry>;
template class CUpdateGeometryCommand<CRRectangleGeometry>;
template class CUpdateGeometryCommand<CFrameGeometry<CEllipseCut>>;
template class CUpdateGeometryCommand<CFrameGeometry<COvalCut>>;
template class CUpdateGeometryCommand<CFrameGeometry<CRectangleCut>>;

}  // namespace UNDO
