// The common interface of every 2D shape (CDPrimative2D) and of the shapes that are directed
// paths (CDPath2D). Callers hold primitives through these bases and reach every shape through
// the operations below; only creation needs the concrete class.
//
// Contract shared by every implementation:
// - Coordinates are in the part's length unit, y up, angles in radians counter-clockwise.
// - Copy and IsEqual accept only the object's own kind; another kind is a programming error or
//   is ignored (as each class states) and leaves this object unchanged. IsEqual compares the
//   defining data exactly, with no tolerance; a reversed path is not equal.
// - Clone and Split hand out new objects owned by the caller.
// - Draw maps model coordinates through the view transform to device pixels (truncating or
//   rounding as each class states) and answers true, also for shapes too small to draw.
// - Rotate places a shape by a rotation (with translation): defining points are mapped, sizes
//   stay. Transform applies a general transform that may scale; sizes are re-measured.
// - Mirror reflects in the vertical line x = about.x or in the horizontal line y = about.y
//   (EMirrorAxis); an axis outside the enumeration is a programming error.
// - Paths: distances along a path are measured from the start, or from the end backwards when
//   fromEnd is set; a negative distance or one beyond the length answers false. HitTest of a
//   path is "within kPathHitTolerance of it".
// - Expected failures (XML) come back as CResultWMessages; unsupported operations of a class are
//   programming errors that leave the object and the outputs unchanged.
// A primitive is a value-like object used by one thread at a time; worker threads use clones.
#pragma once

#include "core/applicationservices.h"
#include "core/result.h"
#include "core/units.h"

#include <memory>
#include <vector>

class CCanvas;
struct CCanvasPen;
class CDAxisAlignedRect;
class CDBoundingRect;
class CDCubicSpline;
class CDDelta2D;
class CDPoint2D;
class CDPoint2DArray;
class CMatrix3DSlow;
class CXmlMarkup;

// The line a shape is mirrored in, through the point given with it.
enum class EMirrorAxis : int
{
    Vertical = 0,    // x = about.x: x is reflected
    Horizontal = 1,  // y = about.y: y is reflected
};

[[nodiscard]] constexpr bool IsMirrorAxis(EMirrorAxis axis)
{
    return axis == EMirrorAxis::Vertical || axis == EMirrorAxis::Horizontal;
}

// The distance within which a point touches a path: 0.1 in single precision.
inline constexpr double kPathHitTolerance = static_cast<double>(0.1F);

class CDPrimative2D
{
  public:
    virtual ~CDPrimative2D() = default;

    // --- copies -------------------------------------------------------------------------------
    // Makes this object equal to other when other is of this object's kind.
    virtual void Copy(const CDPrimative2D& other) = 0;
    // A new object of the same class with the same data.
    [[nodiscard]] virtual std::unique_ptr<CDPrimative2D> Clone() const = 0;

    // --- other forms of the outline -----------------------------------------------------------
    // Appends the cubic Bezier segments of the shape, in its own direction (splines is not
    // emptied first). Kinds without a spline form treat the call as a programming error.
    virtual void ToCubicSplines(std::vector<CDCubicSpline>& splines) const = 0;
    // Strokes the outline with pen after mapping it through view (model to device pixels).
    // A null canvas is a programming error: nothing is drawn and the answer is false.
    virtual bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view) const = 0;

    // --- placement ----------------------------------------------------------------------------
    virtual void Rotate(const CMatrix3DSlow& m) = 0;
    virtual void Mirror(EMirrorAxis axis, const CDPoint2D& about) = 0;

    // --- flattened outline and bounds ---------------------------------------------------------
    // The outline as points, curves flattened with the tolerance of toleranceKind in the length
    // unit units, resolved through GetLibraryServices().GetTolerance(toleranceKind, units).
    // Without append, points must be empty on entry (programming error otherwise). With append
    // the points are added to the end, and the first one is left out when it lies within 0.001
    // of the array's last point.
    virtual void GetPolygon(CDPoint2DArray& points, EToleranceKind toleranceKind, ELengthUnit units,
                            bool append) const = 0;
    // The axis-aligned box of the shape.
    [[nodiscard]] virtual CDAxisAlignedRect GetAxisAlignedRect() const = 0;
    // The oriented rectangle of the shape, usually its minimum-area rectangle.
    [[nodiscard]] virtual CDBoundingRect GetBoundingRect() const = 0;

    // --- placement, continued -----------------------------------------------------------------
    // The general transform; the interface's own body does nothing.
    virtual void Transform(const CMatrix3DSlow& m);
    virtual CDPrimative2D& Translate(const CDDelta2D& d) = 0;

    // --- queries ------------------------------------------------------------------------------
    // True when p (model coordinates) touches the shape.
    [[nodiscard]] virtual bool HitTest(const CDPoint2D& p) const = 0;
    // Whether p lies within `within` (>= 0) of the shape's lines as they are drawn, flattened
    // with tolerance kind Fine in units: a closed shape is a ring, an open path is not closed by
    // an edge from its end to its start. A shape that stands for several apart measures each.
    // The interface's own body measures the flattened line as a ring; sequences that may be
    // open and shapes of several lines answer for themselves.
    [[nodiscard]] virtual bool IsNearEdges(const CDPoint2D& p, double within,
                                           ELengthUnit units) const;
    [[nodiscard]] virtual bool IsEqual(const CDPrimative2D& other) const = 0;

    // --- persistence --------------------------------------------------------------------------
    // Reads the class element (class name + "Data") among the children of the navigator's
    // current element. A coordinate or length beyond MAX_FILE_LENGTH (geometry/filelimits.h) is
    // refused with an error message naming it, and keeps its value.
    virtual CResultWMessages LoadXML(CXmlMarkup& xml) = 0;
    // Writes the class element at the navigator's current position.
    virtual CResultWMessages SaveXML(CXmlMarkup& xml) const = 0;
    // Whether LoadXML takes back every coordinate and length SaveXML writes (IsFilePoint and
    // IsFileLength of geometry/filelimits.h); true for a kind that is never stored.
    [[nodiscard]] virtual bool IsWithinFileLimits() const = 0;

  protected:
    CDPrimative2D() = default;
    // IsNearEdges of the shape's one line flattened (Fine, units), joined from its end back to
    // its start by an edge when closed.
    [[nodiscard]] bool IsNearFlattenedLine(const CDPoint2D& p, double within, ELengthUnit units,
                                           bool closed) const;
    // Copying belongs to the concrete classes; protected here so a base cannot be sliced.
    CDPrimative2D(const CDPrimative2D&) = default;
    CDPrimative2D& operator=(const CDPrimative2D&) = default;
};

class CDPath2D : public CDPrimative2D
{
  public:
    // The run-time class name under which files and the factory know the kind of a stored
    // segment ("CDLine2D", "CDArc2D", "CDCubicSpline"); kinds that are never stored as segments
    // answer "CDPath2D", which no factory creates.
    [[nodiscard]] virtual const char* GetClassName() const;

    // Within kPathHitTolerance of the path.
    [[nodiscard]] bool HitTest(const CDPoint2D& p) const override;

    // Splits the path at the path point that corresponds to at, when that point lies strictly
    // inside the path: appends the two pieces in path order and answers true; the path itself
    // is unchanged. Otherwise false and pieces unchanged.
    virtual bool Split(const CDPoint2D& at,
                       std::vector<std::shared_ptr<CDPath2D>>& pieces) const = 0;
    // Direction of travel (range of atan2) at distance along the path; from the end it is the
    // direction of the reversed path. False (angle unchanged) outside [0, length].
    virtual bool GetTangentAngle(double distance, bool fromEnd, double& angle) const = 0;
    // Square of the distance from p to the nearest point of the path.
    [[nodiscard]] virtual double GetDistanceSquared(const CDPoint2D& p) const = 0;
    [[nodiscard]] virtual bool IsWithinDistance(const CDPoint2D& p, double distance) const = 0;
    [[nodiscard]] virtual double GetLength() const = 0;
    // Reverses the direction in place.
    virtual void Reverse() = 0;
    // The point distance along the path into at; false when the distance is negative or beyond
    // the length (at then unchanged unless the class says otherwise).
    virtual bool GetPointAtDistance(double distance, bool fromEnd, CDPoint2D& at) const = 0;

  protected:
    CDPath2D() = default;
    CDPath2D(const CDPath2D&) = default;
    CDPath2D& operator=(const CDPath2D&) = default;
};
