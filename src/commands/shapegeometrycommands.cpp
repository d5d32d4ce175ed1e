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
    return document.IsCutInDocument(cut) ? dynamic_cast<TCut*>(cut->GetCut()) : nullptr;
}

// When the bit is set, the cut takes value through set.
template <class TCut, class TValue, class TSetter>
void SetIf(int mask, int bit, TCut& cut, const TValue& value, TSetter set)
{
    if ((mask & bit) != 0) (cut.*set)(value);
}

// A shape takes sizes only once it has a centre: a size asked of a shape without one is refused.
template <class TCut>
bool HasPlaceForSize(const TCut& shape, int mask, int sizeBits)
{
    return (mask & sizeBits) == 0 || shape.IsCenterDefined();
}

}  // namespace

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
    SetDescription(Describe(m_cut));
}

// ---------------------------------------------------------------------------------------------
// The values of the cuts

CUpdatePLGeometryCommand::CValues CUpdatePLGeometryCommand::ValuesOf(const CParallelLineCut& cut)
{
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

CUpdateRPolygonGeometryCommand::CValues
CUpdateRPolygonGeometryCommand::ValuesOf(const CRegularPolygonCut& cut)
{
    CValues values;
    values.Centre = cut.GetCenter();
    values.Radius = cut.GetRadius();
    values.Sides = cut.GetSides();
    values.CornerRadius = cut.GetCornerRadius();
    values.Rotation = cut.GetRotation();
    return values;
}

CUpdateRRectangleGeometryCommand::CValues
CUpdateRRectangleGeometryCommand::ValuesOf(const CRoundedRectangleCut& cut)
{
    CValues values;
    values.Centre = cut.GetCenter();
    values.Width = cut.GetWidth();
    values.Height = cut.GetHeight();
    values.Rotation = cut.GetRotation();
    values.Rounding = cut.GetRounding();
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
    m_leftAdjustment = lines->GetLeftAdjustment();
    m_rightAdjustment = lines->GetRightAdjustment();
    m_rightEndType = lines->GetRightEndType();
    m_rightInvert = lines->GetRightInvert();
}

bool CUpdatePLGeometryCommand::Apply(CBaseCut& copy) const
{
    auto& lines = dynamic_cast<CParallelLineCut&>(copy);
    using C = CParallelLineCut;
    const CValues& v = m_values;
    SetIf(m_mask, CENTRE, lines, v.Centre, &C::SetCenter);
    if (!HasPlaceForSize(lines, m_mask, WIDTH | HEIGHT)) return false;
    SetIf(m_mask, WIDTH, lines, v.Width, &C::SetWidth);
    SetIf(m_mask, HEIGHT, lines, v.Height, &C::SetHeight);
    SetIf(m_mask, ROTATION, lines, v.Rotation, &C::SetRotation);
    SetIf(m_mask, VERTICAL, lines, v.Vertical, &C::SetVertical);
    SetIf(m_mask, SYMMETRIC, lines, v.Symmetric, &C::SetSymmetric);
    SetIf(m_mask, NUMBER_LINES, lines, v.NumberLines, &C::SetNumberLines);
    SetIf(m_mask, LEFT_END_TYPE, lines, v.LeftEndType, &C::SetLeftEndType);
    SetIf(m_mask, LEFT_INVERT, lines, v.LeftInvert, &C::SetLeftInvert);
    // The end-type setters clear the adjustment of a side that turns flat.
    if ((m_mask & (LEFT_END_TYPE | LEFT_INVERT)) != 0) lines.SetLeftAdjustment(m_leftAdjustment);
    // A symmetric cut repeats its left side on the right; otherwise the right side is the one of
    // the moment the command was made, except what the mask changes.
    if (lines.IsSymmetric()) return true;
    lines.SetRightEndType((m_mask & RIGHT_END_TYPE) != 0 ? v.RightEndType : m_rightEndType);
    lines.SetRightInvert((m_mask & RIGHT_INVERT) != 0 ? v.RightInvert : m_rightInvert);
    lines.SetRightAdjustment(m_rightAdjustment);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CUpdateRPolygonGeometryCommand

CUpdateRPolygonGeometryCommand::CUpdateRPolygonGeometryCommand(CCommandTarget& document,
                                                               CSharedPointerWContainer cut,
                                                               const CValues& values, int mask)
    : CShapeGeometryCommand(document, std::move(cut), mask),
      m_values(values)
{
    assert(CutInDocument<const CRegularPolygonCut>(m_document, m_cut) != nullptr &&
           "not a regular-polygon cut in the document");
    assert((mask & ALL) != 0 && "a geometry change that changes nothing");
}

bool CUpdateRPolygonGeometryCommand::Apply(CBaseCut& copy) const
{
    auto& polygon = dynamic_cast<CRegularPolygonCut&>(copy);
    using C = CRegularPolygonCut;
    const CValues& v = m_values;
    SetIf(m_mask, CENTRE, polygon, v.Centre, &C::SetCenter);
    if (!HasPlaceForSize(polygon, m_mask, RADIUS)) return false;
    SetIf(m_mask, RADIUS, polygon, v.Radius, &C::SetRadius);
    SetIf(m_mask, CORNER_RADIUS, polygon, v.CornerRadius, &C::SetCornerRadius);
    SetIf(m_mask, ROTATION, polygon, v.Rotation, &C::SetRotation);
    SetIf(m_mask, SIDES, polygon, v.Sides, &C::SetSides);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CUpdateRRectangleGeometryCommand

CUpdateRRectangleGeometryCommand::CUpdateRRectangleGeometryCommand(CCommandTarget& document,
                                                                   CSharedPointerWContainer cut,
                                                                   const CValues& values, int mask)
    : CShapeGeometryCommand(document, std::move(cut), mask),
      m_values(values)
{
    assert(CutInDocument<const CRoundedRectangleCut>(m_document, m_cut) != nullptr &&
           "not a rounded-rectangle cut in the document");
    assert((mask & ALL) != 0 && "a geometry change that changes nothing");
}

bool CUpdateRRectangleGeometryCommand::Apply(CBaseCut& copy) const
{
    auto& rect = dynamic_cast<CRoundedRectangleCut&>(copy);
    using C = CRoundedRectangleCut;
    const CValues& v = m_values;
    SetIf(m_mask, CENTRE, rect, v.Centre, &C::SetCenter);
    if (!HasPlaceForSize(rect, m_mask, WIDTH | HEIGHT)) return false;
    SetIf(m_mask, WIDTH, rect, v.Width, &C::SetWidth);
    SetIf(m_mask, HEIGHT, rect, v.Height, &C::SetHeight);
    SetIf(m_mask, ROTATION, rect, v.Rotation, &C::SetRotation);
    SetIf(m_mask, ROUNDING, rect, v.Rounding, &C::SetRounding);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CUpdateCircleGeometryCommand

CUpdateCircleGeometryCommand::CValues CUpdateCircleGeometryCommand::ValuesOf(const CCircleCut& cut)
{
    return {cut.GetCenter(), cut.GetRadius()};
}

CUpdateCircleGeometryCommand::CUpdateCircleGeometryCommand(CCommandTarget& document,
                                                           CSharedPointerWContainer cut,
                                                           const CValues& values, int mask)
    : CShapeGeometryCommand(document, std::move(cut), mask),
      m_values(values)
{
    assert(CutInDocument<const CCircleCut>(m_document, m_cut) != nullptr &&
           "not a circle cut in the document");
    assert((mask & ALL) != 0 && "a geometry change that changes nothing");
}

bool CUpdateCircleGeometryCommand::Apply(CBaseCut& copy) const
{
    auto& circle = dynamic_cast<CCircleCut&>(copy);
    SetIf(m_mask, CENTRE, circle, m_values.Centre, &CCircleCut::SetCenter);
    if (!HasPlaceForSize(circle, m_mask, RADIUS)) return false;
    SetIf(m_mask, RADIUS, circle, m_values.Radius, &CCircleCut::SetRadius);
    return true;
}

// ---------------------------------------------------------------------------------------------
// CUpdateFrameGeometryCommand

template <class TCut>
typename CUpdateFrameGeometryCommand<TCut>::CValues
CUpdateFrameGeometryCommand<TCut>::ValuesOf(const TCut& cut)
{
    return {cut.GetCenter(), cut.GetWidth(), cut.GetHeight(), cut.GetRotation()};
}

template <class TCut>
CUpdateFrameGeometryCommand<TCut>::CUpdateFrameGeometryCommand(CCommandTarget& document,
                                                               CSharedPointerWContainer cut,
                                                               const CValues& values, int mask)
    : CShapeGeometryCommand(document, std::move(cut), mask),
      m_values(values)
{
    assert(CutInDocument<const TCut>(m_document, m_cut) != nullptr &&
           "not a cut of the kind in the document");
    assert((mask & ALL) != 0 && "a geometry change that changes nothing");
}

template <class TCut>
bool CUpdateFrameGeometryCommand<TCut>::Apply(CBaseCut& copy) const
{
    // The setters are the frame's (CFrameCut), shared by the three kinds; the oval keeps the
    // state of its centre itself through the virtual SetCenter.
    auto& frame = dynamic_cast<TCut&>(copy);
    const CValues& v = m_values;
    if ((m_mask & CENTRE) != 0) frame.SetCenter(v.Centre);
    if (!HasPlaceForSize(frame, m_mask, WIDTH | HEIGHT)) return false;
    if ((m_mask & WIDTH) != 0) frame.SetWidth(v.Width);
    if ((m_mask & HEIGHT) != 0) frame.SetHeight(v.Height);
    if ((m_mask & ROTATION) != 0) frame.SetRotation(v.Rotation);
    return true;
}

template class CUpdateFrameGeometryCommand<CEllipseCut>;
template class CUpdateFrameGeometryCommand<COvalCut>;
template class CUpdateFrameGeometryCommand<CRectangleCut>;

}  // namespace UNDO
