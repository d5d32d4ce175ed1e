// The commands through which the shape editors change a shape's geometry, one command per change:
// UNDO::CUpdatePLGeometryCommand (parallel lines), UNDO::CUpdateRPolygonGeometryCommand (regular
// polygon), UNDO::CUpdateRRectangleGeometryCommand (rounded rectangle),
// UNDO::CUpdateCircleGeometryCommand (circle) and UNDO::CUpdateEllipseGeometryCommand,
// UNDO::CUpdateOvalGeometryCommand and UNDO::CUpdateRectangleGeometryCommand (the frame of an
// ellipse, an oval or a rectangle). All but the parallel lines' are one template,
// UNDO::CUpdateGeometryCommand, over what the kind's geometry names (its values, their bits and
// the order its setters need); the parallel lines' command also keeps sides and end adjustments of
// the moment it was made, so it is written out. Each carries a
// whole set of values and a mask of the ones that apply: one bit when a ribbon control changed
// one property, every bit when the numeric-entry dialog was confirmed.
//
// Contract:
// - Lengths in the part's length unit, y up; rotations in radians, counter-clockwise.
// - The first run gives a copy of the cut every property whose bit is set, through its setter
//   (which may limit it), and exchanges the copy with the cut inside its container. Every later
//   run, undo or redo, exchanges the two again, so undo puts back the very object the cut was,
//   with every stored value exactly as it was (a setter that normalises a rotation or clears the
//   sizes of an undefined shape cannot change what undo gives back), also for a cut the command
//   gives its first geometry.
// - The properties are applied in a fixed order, because some setters depend on others: the
//   centre first (it may clear the sizes), the polygon's sides after its corner radius, the
//   rectangle's rounding after its rotation, and the parallel lines' right side last.
// - Lengths (sizes, radii) are never negative: the callers pass what the user typed through
//   NonNegativeLength, as the cuts store 0 for any size not above 0.
// - Runs fail only when the cut has left the document, and when a size (a width, a height or a
//   radius) is asked of a shape that has no centre: a shape takes sizes only around its centre.
//   Hint 2 with the cut; the editors run these commands silently and send their own hint 5.
#pragma once

#include "commands/cutexchange.h"
#include "cuts/circlecut.h"
#include "cuts/ellipsecut.h"
#include "cuts/ovalcut.h"
#include "cuts/parallellinecut.h"
#include "cuts/rectanglecut.h"
#include "cuts/regularpolygoncut.h"
#include "cuts/roundedrectanglecut.h"
#include "geometry/point2d.h"

namespace UNDO {

// A length the user typed as a shape's size or radius: 0 when it is not above 0.
[[nodiscard]] double NonNegativeLength(double length);

// What every kind's command shares: "Change" and the cut's name as description, the cut and the
// mask, and runs that alternate the same two states, so undo and redo are one and the same
// exchange.
class CShapeGeometryCommand : public CChangedCopyCommand
{
  protected:
    // mask: at least one bit.
    CShapeGeometryCommand(CCommandTarget& document, CSharedPointerWContainer cut, int mask);

    int m_mask;
};

// "Change" and the cut's name: the settings of a parallel-lines cut.
class CUpdatePLGeometryCommand final : public CShapeGeometryCommand
{
  public:
    static constexpr int CENTRE = 0x1;
    static constexpr int WIDTH = 0x2;
    static constexpr int HEIGHT = 0x4;
    static constexpr int ROTATION = 0x8;
    static constexpr int VERTICAL = 0x10;
    static constexpr int SYMMETRIC = 0x20;
    static constexpr int NUMBER_LINES = 0x40;
    static constexpr int LEFT_END_TYPE = 0x80;
    static constexpr int LEFT_INVERT = 0x100;
    static constexpr int RIGHT_END_TYPE = 0x200;
    static constexpr int RIGHT_INVERT = 0x400;
    static constexpr int ALL = 0x7FF;

    struct CValues
    {
        bool Vertical = false;
        bool Symmetric = true;
        int NumberLines = CParallelLineCut::DEFAULT_NUMBER_LINES;
        CParallelLineCut::END_TYPES LeftEndType = CParallelLineCut::END_FLAT;
        bool LeftInvert = false;
        CParallelLineCut::END_TYPES RightEndType = CParallelLineCut::END_FLAT;
        bool RightInvert = false;
        CDPoint2D Centre;
        double Width = 0.0;
        double Height = 0.0;
        double Rotation = 0.0;
    };

    // The values the cut has, every one of them.
    [[nodiscard]] static CValues ValuesOf(const CParallelLineCut& cut);

    // cut: a parallel-lines cut in the document. Its end adjustments, and the end type and
    // invert flag of its right side, are kept as they are now: every run gives the adjustments
    // back after the setters that clear them, and while the cut is not symmetric it writes the
    // right side of this moment except what the mask changes, so leaving symmetric mode restores
    // that right side. A run that leaves the cut symmetric holds, for the next run, the right-side
    // values it replaced.
    CUpdatePLGeometryCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                             const CValues& values, int mask);

  private:
    bool Apply(CBaseCut& copy) const override;

    CValues m_values;
    int m_leftAdjustment;
    int m_rightAdjustment;
    CParallelLineCut::END_TYPES m_rightEndType;
    bool m_rightInvert;
};

// The geometry of one kind of shape as its geometry command changes it: the cut class (Cut), a
// mask bit for each value and ALL for every one, the values (CValues), the values a cut has
// (ValuesOf), and Give, which gives a cut the values whose bits the mask sets, in the order its
// setters need, false when a size is asked of a shape without a centre.
// CUpdateGeometryCommand<TGeometry> is the command of the kind.

// A centre and a radius (TCut: CCircleCut, or the regular polygon's geometry below).
template <class TCut>
struct CCentredGeometry
{
    using Cut = TCut;

    static constexpr int CENTRE = 0x1;
    static constexpr int RADIUS = 0x2;
    static constexpr int ALL = 0x3;

    struct CValues
    {
        CDPoint2D Centre;
        double Radius = 0.0;
    };

    [[nodiscard]] static CValues ValuesOf(const Cut& cut);
    static bool Give(Cut& cut, const CValues& values, int mask);
};

using CCircleGeometry = CCentredGeometry<CCircleCut>;

// A regular polygon: its centre and radius, then the corner radius, the rotation and the sides
// (which the corner radius must precede).
struct CRPolygonGeometry : CCentredGeometry<CRegularPolygonCut>
{
    static constexpr int SIDES = 0x4;
    static constexpr int CORNER_RADIUS = 0x8;
    static constexpr int ROTATION = 0x10;
    static constexpr int ALL = CCentredGeometry::ALL | SIDES | CORNER_RADIUS | ROTATION;

    struct CValues : CCentredGeometry::CValues
    {
        int Sides = CRegularPolygonCut::MIN_SIDES;
        double CornerRadius = 0.0;
        double Rotation = 0.0;
    };

    [[nodiscard]] static CValues ValuesOf(const Cut& cut);
    static bool Give(Cut& cut, const CValues& values, int mask);
};

// The frame of an ellipse, an oval or a rectangle (TCut: CEllipseCut, COvalCut or CRectangleCut;
// the three kinds keep the same four values).
template <class TCut>
struct CFrameGeometry
{
    using Cut = TCut;

    static constexpr int CENTRE = 0x1;
    static constexpr int WIDTH = 0x2;
    static constexpr int HEIGHT = 0x4;
    static constexpr int ROTATION = 0x8;
    static constexpr int ALL = 0xF;

    struct CValues
    {
        CDPoint2D Centre;
        double Width = 0.0;
        double Height = 0.0;
        double Rotation = 0.0;
    };

    [[nodiscard]] static CValues ValuesOf(const Cut& cut);
    static bool Give(Cut& cut, const CValues& values, int mask);
};

// A rounded rectangle: its frame, then the rounding.
struct CRRectangleGeometry : CFrameGeometry<CRoundedRectangleCut>
{
    static constexpr int ROUNDING = 0x10;
    static constexpr int ALL = CFrameGeometry::ALL | ROUNDING;

    struct CValues : CFrameGeometry::CValues
    {
        double Rounding = 0.0;
    };

    [[nodiscard]] static CValues ValuesOf(const Cut& cut);
    static bool Give(Cut& cut, const CValues& values, int mask);
};

// "Change" and the cut's name: the geometry of a shape of the kind TGeometry describes, whose
// mask bits, CValues and ValuesOf it offers as its own.
template <class TGeometry>
class CUpdateGeometryCommand final : public CShapeGeometryCommand, public TGeometry
{
  public:
    using CValues = typename TGeometry::CValues;

    // cut: a cut of the kind in the document; mask: at least one bit of ALL.
    CUpdateGeometryCommand(CCommandTarget& document, CSharedPointerWContainer cut,
                           const CValues& values, int mask);

  private:
    bool Apply(CBaseCut& copy) const override;

    CValues m_values;
};

using CUpdateCircleGeometryCommand = CUpdateGeometryCommand<CCircleGeometry>;
using CUpdateRPolygonGeometryCommand = CUpdateGeometryCommand<CRPolygonGeometry>;
using CUpdateRRectangleGeometryCommand = CUpdateGeometryCommand<CRRectangleGeometry>;
template <class TCut>
using CUpdateFrameGeometryCommand = CUpdateGeometryCommand<CFrameGeometry<TCut>>;
using CUpdateEllipseGeometryCommand = CUpdateFrameGeometryCommand<CEllipseCut>;
using CUpdateOvalGeometryCommand = CUpdateFrameGeometryCommand<COvalCut>;
using CUpdateRectangleGeometryCommand = CUpdateFrameGeometryCommand<CRectangleCut>;

extern template struct CCentredGeometry<CCircleCut>;
extern template struct CCentredGeometry<CRegularPolygonCut>;
extern template struct CFrameGeometry<CEllipseCut>;
extern template struct CFrameGeometry<COvalCut>;
extern template struct CFrameGeometry<CRectangleCut>;
extern template struct CFrameGeometry<CRoundedRectangleCut>;
extern template class CUpdateGeometryCommand<CCircleGeometry>;
extern template class CUpdateGeometryCommand<CRPolygonGeometry>;
extern template class CUpdateGeometryCommand<CRRectangleGeometry>;
extern template class CUpdateGeometryCommand<CFrameGeometry<CEllipseCut>>;
extern template class CUpdateGeometryCommand<CFrameGeometry<COvalCut>>;
extern template class CUpdateGeometryCommand<CFrameGeometry<CRectangleCut>>;

}  // namespace UNDO
