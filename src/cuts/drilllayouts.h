// The hole patterns of a drill cut (cuts/drillcut.h), in the namespace DrillCutData: one hole
// (CSingleLayout), a grid of columns and rows (CGridLayout) and holes on a circle
// (CRadialLayout). A layout knows where its holes are, which of its points the user places (the
// reference point), how it moves under transforms and mirrors, and how it is stored.
//
// Contract:
// - Lengths in the part's length unit, y up; angles in radians, counter-clockwise.
// - A layout is unplaced while its origin lies within UNSET_TOLERANCE of (UNSET, UNSET) in either
//   coordinate; an unplaced layout has no holes and ignores transforms and mirrors.
// - The anchor (EDrillAnchor) picks the reference point on the 3 by 3 grid of the pattern's box:
//   its column gives the x offset (left -1, centre 0, right +1), its row the y offset (top +1,
//   middle 0, bottom -1), each times a half extent. The grid's box is that of its hole centres
//   before rotation, and the grid turns its anchor with it; the radial box is the square around
//   the circle, and the anchor does not turn with the ring.
// - Counts lie in 1..MAX_COUNT and spacings and the radius in MIN_LENGTH..MAX_LENGTH whoever sets
//   them: setters clamp, and readers clamp with a warning naming the element, so a file cannot
//   make a pattern of billions of holes. Angles are kept folded into [-pi, pi].
// - Files: one element per layout ("CSingleLayoutData", "CGridLayoutData", "CRadialLayoutData",
//   Version 1); fields are found from the first child on; a missing field is an error without a
//   message and ends the reading (fields not reached keep their values).
#pragma once

#include "core/filecode.h"
#include "core/result.h"
#include "cuts/drillholes.h"
#include "geometry/point2d.h"

class CDDelta2D;
class CDPoint2DArray;
class CMatrix3DSlow;
class CXmlMarkup;
enum class EMirrorAxis : int;

// The anchor of a layout's reference point, numbered row by row from the top (+y).
enum class EDrillAnchor : int
{
    TopLeft = 0,
    TopCentre = 1,
    TopRight = 2,
    MiddleLeft = 3,
    Centre = 4,
    MiddleRight = 5,
    BottomLeft = 6,
    BottomCentre = 7,
    BottomRight = 8,
};

template <>
struct CFileCodeRange<EDrillAnchor>
{
    static constexpr EDrillAnchor first = EDrillAnchor::TopLeft;
    static constexpr EDrillAnchor last = EDrillAnchor::BottomRight;
};

// The anchor mirrored in a vertical line (left and right swap) or a horizontal one (top and
// bottom swap).
[[nodiscard]] EDrillAnchor MirrorAnchor(EDrillAnchor anchor, EMirrorAxis axis);

namespace DrillCutData {

class CLayoutAbstract
{
  public:
    // Both coordinates of the origin of an unplaced layout.
    static constexpr double UNSET = -999999.0;
    // A coordinate this close to UNSET counts as unset.
    static constexpr double UNSET_TOLERANCE = 1.0;
    // Angles up to this are taken as no rotation.
    static constexpr double ANGLE_TOLERANCE = 0.001;
    // The limits of counts, spacings and the radius.
    static constexpr int MAX_COUNT = 5000;
    static constexpr double MIN_LENGTH = 0.001;
    static constexpr double MAX_LENGTH = 10000.0;

    virtual ~CLayoutAbstract() = default;

    // Moves the pattern through the matrix; nothing (and a programming error) when unplaced.
    virtual void Transform(const CMatrix3DSlow& matrix) = 0;
    virtual void Mirror(EMirrorAxis axis, const CDPoint2D& about) = 0;
    // The hole centres in the layout's order, as a pattern that works each out when asked
    // (drillholes.h); none when unplaced.
    [[nodiscard]] virtual CDrillHoles GetHoles() const = 0;
    // Empties out, then appends the hole centres of GetHoles.
    void GetHolePositions(CDPoint2DArray& out) const;
    // The point the user places.
    [[nodiscard]] virtual CDPoint2D GetReferencePoint() const = 0;
    // Places the layout so that its reference point lands on point.
    virtual void SetReferencePoint(const CDPoint2D& point) = 0;
    virtual CResultWMessages ReadXML(CXmlMarkup& markup) = 0;
    virtual CResultWMessages WriteXML(CXmlMarkup& markup) const = 0;

    [[nodiscard]] bool IsPositionSet() const;
    void ClearPosition();
    // The hole centre, the grid's centre or the circle's centre.
    [[nodiscard]] const CDPoint2D& GetOrigin() const { return m_origin; }
    // Moves the origin; an unplaced layout moves too (it stays unplaced in practice).
    void Translate(const CDDelta2D& delta);

  protected:
    CLayoutAbstract() = default;
    CLayoutAbstract(const CLayoutAbstract&) = default;
    CLayoutAbstract& operator=(const CLayoutAbstract&) = default;

    // Whether a coordinate marks the origin as unset.
    [[nodiscard]] static bool IsUnsetCoordinate(double value);

    CDPoint2D m_origin{UNSET, UNSET};
};

class CSingleLayout final : public CLayoutAbstract
{
  public:
    static constexpr const char* DATA_TAG = "CSingleLayoutData";

    // Unplaced.
    CSingleLayout() = default;

    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    [[nodiscard]] CDrillHoles GetHoles() const override;
    // The origin, placed or not.
    [[nodiscard]] CDPoint2D GetReferencePoint() const override { return m_origin; }
    void SetReferencePoint(const CDPoint2D& point) override { m_origin = point; }
    // "Origin" holding the point's element.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
};

// What the grid and the radial layout share: the anchor, the rotation and the rules of the
// reference point, of transforms and of mirrors.
class CAnchoredLayout : public CLayoutAbstract
{
  public:
    [[nodiscard]] EDrillAnchor GetLocation() const { return m_location; }
    // Stored as given; the origin stays, so the reference point moves.
    void SetLocation(EDrillAnchor location);
    [[nodiscard]] double GetAngle() const { return m_angle; }
    // Stores the folded angle, keeping the reference point where it is.
    void SetAngle(double angle);

    // Origin plus the anchor offset (turned with the pattern where the kind says so); the origin
    // itself for the centre anchor or a pattern whose anchor is its origin.
    [[nodiscard]] CDPoint2D GetReferencePoint() const final;
    // The inverse of GetReferencePoint; a point whose x is unset clears the position.
    void SetReferencePoint(const CDPoint2D& point) final;
    // The anchor becomes the centre; the angle follows the image of its direction; the origin is
    // transformed. Sizes and counts stay.
    void Transform(const CMatrix3DSlow& matrix) final;
    // The reference point and the anchor are mirrored, the pattern placed by them, and the
    // angle negated.
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) final;

  protected:
    explicit CAnchoredLayout(EDrillAnchor location) : m_location(location) {}
    CAnchoredLayout(const CAnchoredLayout&) = default;
    CAnchoredLayout& operator=(const CAnchoredLayout&) = default;

    // The half width and half height of the anchor box.
    [[nodiscard]] virtual CDPoint2D GetHalfExtents() const = 0;
    // Whether the reference point is the origin whatever the anchor (a pattern of one hole).
    [[nodiscard]] virtual bool IsAnchoredAtOrigin() const = 0;
    // Whether the anchor offset turns with the angle.
    [[nodiscard]] virtual bool RotatesAnchor() const = 0;

    // Writes "Origin" with the attribute "Location" and the point inside.
    [[nodiscard]] bool WriteOrigin(CXmlMarkup& markup) const;
    // Reads "Origin" with the location; an anchor outside the nine becomes the centre with a
    // warning.
    void ReadOrigin(CXmlMarkup& markup, CResultWMessages& result, const char* dataTag);
    // Reads "Angle" and folds it.
    void ReadAngle(CXmlMarkup& markup, CResultWMessages& result, const char* dataTag);

    EDrillAnchor m_location;
    double m_angle = 0.0;

  private:
    // The anchor offset from the origin, before rotation.
    [[nodiscard]] CDPoint2D GetAnchorOffset() const;
    [[nodiscard]] bool UsesAnchorOffset() const;
};

class CGridLayout final : public CAnchoredLayout
{
  public:
    static constexpr const char* DATA_TAG = "CGridLayoutData";

    // Unplaced, top-left anchor, 2 by 2, both spacings one inch in the active document's unit,
    // no rotation.
    CGridLayout();

    [[nodiscard]] int GetColumnCount() const { return m_columnCount; }
    [[nodiscard]] int GetRowCount() const { return m_rowCount; }
    [[nodiscard]] double GetColumnSpacing() const { return m_columnSpacing; }
    [[nodiscard]] double GetRowSpacing() const { return m_rowSpacing; }
    // Each clamps into the limits and keeps the reference point where it is.
    void SetColumnCount(int count);
    void SetRowCount(int count);
    void SetColumnSpacing(double spacing);
    void SetRowSpacing(double spacing);
    // More than one hole.
    [[nodiscard]] bool HasSeveralHoles() const { return m_columnCount > 1 || m_rowCount > 1; }

    // Column by column from the left, each from the bottom up, then turned about the origin.
    [[nodiscard]] CDrillHoles GetHoles() const override;
    // "Origin" (Location), "Column" and "Row" (each "Count" and "Spacing"), "Angle".
    CResultWMessages ReadXML(CXmlMarkup& markup) override;
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;

  private:
    [[nodiscard]] CDPoint2D GetHalfExtents() const override;
    [[nodiscard]] bool IsAnchoredAtOrigin() const override { return !HasSeveralHoles(); }
    [[nodiscard]] bool RotatesAnchor() const override { return true; }

    int m_columnCount = 2;
    int m_rowCount = 2;
    double m_columnSpacing;
    double m_rowSpacing;
};

class CRadialLayout final : public CAnchoredLayout
{
  public:
    static constexpr const char* DATA_TAG = "CRadialLayoutData";

    // Unplaced, no centre hole, centre anchor, 4 holes, no rotation, radius one inch in the
    // active document's unit.
    CRadialLayout();

    [[nodiscard]] int GetCount() const { return m_count; }
    [[nodiscard]] double GetRadius() const { return m_radius; }
    [[nodiscard]] bool GetIncludeCenter() const { return m_includeCenter; }
    // Clamped into the limits; the origin stays.
    void SetCount(int count);
    // Clamped into the limits; the reference point stays.
    void SetRadius(double radius);
    // The centre hole counts as one of the holes.
    void SetIncludeCenter(bool include) { m_includeCenter = include; }

    // The centre hole first (when included), then the ring from straight above the centre,
    // counter-clockwise, evenly spaced; then the ring turned by the angle about the centre.
    [[nodiscard]] CDrillHoles GetHoles() const override;
    // "Origin" (Location), "Count", "Radius", "Spacing" (the centre hole flag), "Angle".
    CResultWMessages ReadXML(CXmlMarkup& markup) override;
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;

  private:
    [[nodiscard]] CDPoint2D GetHalfExtents() const override { return {m_radius, m_radius}; }
    [[nodiscard]] bool IsAnchoredAtOrigin() const override
    {
        return m_count == 1 && m_includeCenter;
    }
    [[nodiscard]] bool RotatesAnchor() const override { return false; }

    bool m_includeCenter = false;
    int m_count = 4;
    double m_radius;
};

}  // namespace DrillCutData
