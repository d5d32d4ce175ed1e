#include "commands/shapegeometrycommands.h"

#include "core/stringtable.h"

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

// When the bit is set: the cut takes stored through set, and stored takes the value the cut had
// when the run began (read before any setter ran, since some setters clear others' values).
template <class TCut, class TValue, class TSetter>
void ExchangeIf(int mask, int bit, TCut& cut, TValue& stored, const TValue& before, TSetter set)
{
    if ((mask & bit) == 0) return;
    (cut.*set)(stored);
    stored = before;
}

void Tell(CCommandTarget& document, const CSharedPointerWContainer& cut, bool silent)
{
    if (silent) return;
    const CCutArray changed{cut};
    document.UpdateAllViews(EViewHint::CutsChanged, &changed);
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// CShapeGeometryCommand

CShapeGeometryCommand::CShapeGeometryCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                                             int mask)
    : m_document(document),
      m_cut(std::move(cut)),
      m_mask(mask)
{
    assert(mask != 0 && "a geometry change that changes nothing");
    SetDescription(Describe(m_cut));
}

bool CShapeGeometryCommand::Execute(bool silent)
{
    if (!Exchange()) return false;
    Tell(m_document, m_cut, silent);
    return true;
}

bool CShapeGeometryCommand::Unexecute(bool silent)
{
    return Execute(silent);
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

bool CUpdatePLGeometryCommand::Exchange()
{
    auto* lines = CutInDocument<CParallelLineCut>(m_document, m_cut);
    if (lines == nullptr) return false;
    using C = CParallelLineCut;
    const CValues before = ValuesOf(*lines);
    CValues& held = m_values;
    ExchangeIf(m_mask, CENTRE, *lines, held.Centre, before.Centre, &C::SetCenter);
    ExchangeIf(m_mask, WIDTH, *lines, held.Width, before.Width, &C::SetWidth);
    ExchangeIf(m_mask, HEIGHT, *lines, held.Height, before.Height, &C::SetHeight);
    ExchangeIf(m_mask, ROTATION, *lines, held.Rotation, before.Rotation, &C::SetRotation);
    ExchangeIf(m_mask, VERTICAL, *lines, held.Vertical, before.Vertical, &C::SetVertical);
    ExchangeIf(m_mask, SYMMETRIC, *lines, held.Symmetric, before.Symmetric, &C::SetSymmetric);
    ExchangeIf(m_mask, NUMBER_LINES, *lines, held.NumberLines, before.NumberLines,
               &C::SetNumberLines);
    ExchangeIf(m_mask, LEFT_END_TYPE, *lines, held.LeftEndType, before.LeftEndType,
               &C::SetLeftEndType);
    ExchangeIf(m_mask, LEFT_INVERT, *lines, held.LeftInvert, before.LeftInvert, &C::SetLeftInvert);
    // The end-type setters clear the adjustment of a side that turns flat.
    if ((m_mask & (LEFT_END_TYPE | LEFT_INVERT)) != 0) lines->SetLeftAdjustment(m_leftAdjustment);
    if (lines->IsSymmetric()) {
        // The right side now repeats the left: the held right values become the ones this run
        // replaced, so that the next run, which may leave symmetric mode, puts them back.
        if ((m_mask & RIGHT_END_TYPE) != 0) held.RightEndType = before.RightEndType;
        if ((m_mask & RIGHT_INVERT) != 0) held.RightInvert = before.RightInvert;
    } else {
        if ((m_mask & RIGHT_END_TYPE) != 0)
            ExchangeIf(m_mask, RIGHT_END_TYPE, *lines, held.RightEndType, before.RightEndType,
                       &C::SetRightEndType);
        else
            lines->SetRightEndType(m_rightEndType);
        if ((m_mask & RIGHT_INVERT) != 0)
            ExchangeIf(m_mask, RIGHT_INVERT, *lines, held.RightInvert, before.RightInvert,
                       &C::SetRightInvert);
        else
            lines->SetRightInvert(m_rightInvert);
        lines->SetRightAdjustment(m_rightAdjustment);
    }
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

bool CUpdateRPolygonGeometryCommand::Exchange()
{
    auto* polygon = CutInDocument<CRegularPolygonCut>(m_document, m_cut);
    if (polygon == nullptr) return false;
    using C = CRegularPolygonCut;
    const CValues before = ValuesOf(*polygon);
    CValues& held = m_values;
    ExchangeIf(m_mask, CENTRE, *polygon, held.Centre, before.Centre, &C::SetCenter);
    ExchangeIf(m_mask, RADIUS, *polygon, held.Radius, before.Radius, &C::SetRadius);
    ExchangeIf(m_mask, CORNER_RADIUS, *polygon, held.CornerRadius, before.CornerRadius,
               &C::SetCornerRadius);
    ExchangeIf(m_mask, ROTATION, *polygon, held.Rotation, before.Rotation, &C::SetRotation);
    ExchangeIf(m_mask, SIDES, *polygon, held.Sides, before.Sides, &C::SetSides);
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

bool CUpdateRRectangleGeometryCommand::Exchange()
{
    auto* rect = CutInDocument<CRoundedRectangleCut>(m_document, m_cut);
    if (rect == nullptr) return false;
    using C = CRoundedRectangleCut;
    const CValues before = ValuesOf(*rect);
    CValues& held = m_values;
    ExchangeIf(m_mask, CENTRE, *rect, held.Centre, before.Centre, &C::SetCenter);
    ExchangeIf(m_mask, WIDTH, *rect, held.Width, before.Width, &C::SetWidth);
    ExchangeIf(m_mask, HEIGHT, *rect, held.Height, before.Height, &C::SetHeight);
    ExchangeIf(m_mask, ROTATION, *rect, held.Rotation, before.Rotation, &C::SetRotation);
    ExchangeIf(m_mask, ROUNDING, *rect, held.Rounding, before.Rounding, &C::SetRounding);
    return true;
}

}  // namespace UNDO
