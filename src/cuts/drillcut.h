// CDrillCut: the cut kind for holes — one hole, a grid of holes or holes on a circle (the layouts
// of cuts/drilllayouts.h). A hole is either plunged straight down (its size is then the tool's
// cut width) or, with a specified diameter, cut as a circle around the hole centre. Beside it,
// DrillCutData::COptions, the value record of all drill settings that the option pages and the
// drill undo commands exchange with the cut.
//
// Contract:
// - Lengths in the part's length unit, y up; angles in radians, counter-clockwise.
// - The cut holds all three layouts; only the one its layout style selects (the active layout) is
//   used, stored and machined, and the other two keep their values.
// - The hole radius is half the specified diameter, or half the tool's cut width at the cut depth
//   without one. The cut is defined while the active layout is placed and, with a specified
//   diameter, while that diameter exceeds the tool's cut width by at least MIN_CLEARANCE_INCHES
//   (in the part's unit). An undefined cut has no outline, representations, capabilities or
//   reference point, and ignores transforms. A placed pattern whose holes are too small for its
//   tool is kept as a shape too small to be one (CBaseCut::IsTooSmallToBeShape): written and
//   read back, inside a parent too, and named wherever its tool path is asked for. A pattern not
//   placed yet is written and read back inside a parent as at the top level too
//   (CBaseCut::IsKeptUndefined), and gives nothing until it is placed.
// - Representations: for tool paths one drill-holes representation of the pattern (the centres
//   worked out as they are read, cuts/drillholes.h), its holes plunged, or cut round by the one
//   circle the tool's centre follows (plunged when that circle is too small to cut); the raw
//   geometry is one polygon per hole, the hole itself.
// - The outline is one primitive of the whole pattern (cuts/drillholesoutline.h): a grid of
//   millions of holes is drawn and measured without a shape of its own per hole, and hit (the
//   base cut's test of its outline) within the hole radius of a hole, edge included, looking
//   only at the holes near the point. Drawn, only the holes in view, and where they are too small
//   on the screen the area the pattern covers; its area and its hull points (for a group's
//   outline) come from the pattern, not from a polygon per hole.
// - Converting to line cuts and offsetting tell the user, once per program run until the user
//   opts out, that the result is not what a plain outline operation gives; offset copies always
//   have a specified diameter and a fresh id.
// Editors are not part of the cut: the user interface opens the drill-cut editor by class name.
#pragma once

#include "cuts/basecut.h"
#include "cuts/drilllayouts.h"

#include <memory>
#include <string>

class CDrillHolesOutline;

// Which layout a drill cut uses; files store the number.
enum class EDrillLayoutStyle : int
{
    Single = 0,
    Grid = 1,
    Radial = 2,
};

template <>
struct CFileCodeRange<EDrillLayoutStyle>
{
    static constexpr EDrillLayoutStyle first = EDrillLayoutStyle::Single;
    static constexpr EDrillLayoutStyle last = EDrillLayoutStyle::Radial;
};

namespace DrillCutData {

// All settings of a drill cut as one value.
struct COptions
{
    EDrillLayoutStyle LayoutStyle = EDrillLayoutStyle::Single;
    CSingleLayout Single;
    CGridLayout Grid;
    CRadialLayout Radial;
    bool UseSpecified = false;
    double Diameter = 0.0;
};

}  // namespace DrillCutData

class CDrillCut final : public CBaseCut
{
  public:
    static constexpr const char* CLASS_NAME = "CDrillCut";
    static constexpr const char* DATA_TAG = "CDrillCutData";
    // A specified diameter must exceed the tool's cut width by this much (inches, converted).
    static constexpr double MIN_CLEARANCE_INCHES = 0.0001;
    // The rounding of two doubles that the clearance test forgives, in the part's unit.
    static constexpr double CLEARANCE_ROUNDING = 1e-9;
    // Specified holes whose tool path radius falls below this (inches, converted) are plunged.
    static constexpr double PLUNGE_LIMIT_INCHES = 0.00005;
    // A tool whose path radius falls this far below zero does not fit into the hole.
    static constexpr double FIT_TOLERANCE = 0.00001;
    // Offset copies whose diameter is at most this (inches, converted) cannot be made.
    static constexpr double MIN_OFFSET_DIAMETER_INCHES = 0.0001;

    // --- life ---------------------------------------------------------------------------------
    // SetDefaults.
    CDrillCut();
    // As a new cut, then Copy(other).
    CDrillCut(const CDrillCut& other);
    CDrillCut& operator=(const CDrillCut&) = delete;
    ~CDrillCut() override;

    // Every layout unplaced and at its defaults, single style, plunged, Diameter one inch in the
    // part's unit, named "Drill".
    void SetDefaults();

    // --- options ------------------------------------------------------------------------------
    [[nodiscard]] DrillCutData::COptions GetOptions() const;
    // Takes the style, the layout of that style (the other two stay), UseSpecified and Diameter;
    // then invalidates. A style outside the enumeration is a programming error and is ignored.
    void SetOptions(const DrillCutData::COptions& options);
    [[nodiscard]] EDrillLayoutStyle GetLayoutStyle() const { return m_layoutStyle; }
    [[nodiscard]] bool GetUseSpecified() const { return m_useSpecified; }
    [[nodiscard]] double GetDiameter() const { return m_diameter; }
    [[nodiscard]] const DrillCutData::CLayoutAbstract& GetActiveLayout() const;
    [[nodiscard]] DrillCutData::CLayoutAbstract& GetActiveLayout();
    // The hole radius (see the contract).
    [[nodiscard]] double GetHoleRadius() const;
    // The hole centres of the active layout, in its order: as a pattern, and all of them.
    [[nodiscard]] CDrillHoles GetHoles() const;
    void GetHolePositions(CDPoint2DArray& out) const;
    // False when the cut is undefined; otherwise the active layout's reference point.
    bool GetReferencePoint(CDPoint2D& out) const;
    // Places the active layout by its reference point, or unplaces it with clear; invalidates.
    void SetReferencePoint(const CDPoint2D& point, bool clear);
    // The definition test of the contract.
    [[nodiscard]] bool IsHoleSizeValid() const;
    // Draws the cut with cutPen (as Draw does within visible), then, for a defined cut, the guide
    // of its pattern with guidePen: the four edges of the minimum-area rectangle around the hole
    // centres of a grid of several holes, or the circle of a ring (not for a centre hole alone);
    // nothing for one hole. False when drawing failed.
    bool DrawLayoutGuides(CCanvas* canvas, const CCanvasPen& cutPen, const CCanvasPen& guidePen,
                          const CMatrix3DSlow& view, const CDAxisAlignedRect& visible) const;

    // The raw polygon of every hole, as the raw representations hold them but without a
    // representation (and its copy of the settings) each: the one circle moved onto each hole.
    // Nothing for an undefined cut.
    void AppendRawHolePolygons(CPolygonObjectsArray& out, EToleranceKind approximation,
                               bool forceFilled) const;

    // --- the cut interface --------------------------------------------------------------------
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }
    // "Drill".
    [[nodiscard]] std::string GetDefaultName() const override;
    [[nodiscard]] bool IsDefined() const override { return IsHoleSizeValid(); }
    // Placed, with holes specified too small for its tool (the definition test fails for the
    // clearance alone): it gives no holes, and is kept and named as a shape too small to be one.
    [[nodiscard]] bool IsTooSmallToBeShape() const override;
    // That its holes are too small for its tool, with both sizes, and what to do.
    [[nodiscard]] std::string GetTooSmallWarning() const override;
    // Always: a pattern not placed yet keeps the layout, counts and sizes the user gave it, and
    // one placed is defined or too small to be a shape.
    [[nodiscard]] bool IsKeptUndefined() const override { return true; }
    // Specified holes of a valid size.
    [[nodiscard]] bool CanBeFilled() const override;
    // On the line only.
    [[nodiscard]] int GetAllowedLocationTypes() const override;
    // Move and size and direct repaint; uniform scaling with a specified diameter or a pattern of
    // several holes; rotation for several holes; a grid that is not turned may be stretched along
    // each axis with more than one hole. Nothing when undefined.
    [[nodiscard]] int GetCapabilities() const override;
    // With decorated, an invalid hole size marks the name empty.
    [[nodiscard]] std::string GetName(bool decorated) const override;

    // Copies the style, all three layouts, UseSpecified and Diameter, then the base part; another
    // kind is a programming error and only the base part is copied.
    void Copy(const CBaseCut& source) override;
    [[nodiscard]] std::unique_ptr<CBaseCut> Clone() const override;
    // See the contract; the configuration copies are set to follow the line.
    void GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, bool raw) const override;
    // The holes' count times the area of one hole's raw polygon: the sum of the raw polygons'
    // areas, overlapping holes each counted whole, without a polygon per hole.
    [[nodiscard]] double GetArea() const override;
    // Of the raw circles only those of the holes on the hull, and of each only the arc facing out
    // (CHullHoleDirections).
    void AppendRawHullPoints(CDPoint2DArray& out) const override;
    // Of the outline's circles only the arcs facing out of the hull holes'.
    void AppendOutlineHullPoints(CDPoint2DArray& out, ELengthUnit units) const override;
    // As the base cut, but only the holes that may meet visible, and the pattern as the area it
    // covers where its holes are too small on the screen or too many in view
    // (cuts/drillholesoutline.h): a paint costs what is in view, not what the pattern holds.
    bool Draw(CCanvas* canvas, const CCanvasPen& pen, const CMatrix3DSlow& view,
              const CDAxisAlignedRect& visible) const override;
    // The base step, then invalidation (the hole radius follows the new tool).
    void ExchangeToolPathConfig(CCutToolPathConfig& config) override;

    // One copy with holes larger (outward) or smaller (inward) by twice the distance, named with
    // the "-Offset" suffix, on the current layer, with a fresh id and a specified diameter (not
    // below 0; a plunged original's copy is filled). An undefined cut gives a renamed copy.
    // Always true.
    bool Offset(CCutArray& out, double distance, bool inward) const override;
    // Puts a closed line cut of the four quarter-circle splines of each hole in the cut's place
    // (a group of them for several holes; an empty line cut for an undefined cut).
    void ConvertToLineCuts() override;

    // --- changes (each does nothing while the cut is undefined) -------------------------------
    void Translate(const CDDelta2D& delta, bool forceRebuild) override;
    void Transform(const CMatrix3DSlow& matrix) override;
    void Mirror(EMirrorAxis axis, const CDPoint2D& about) override;
    // Turns the pattern in place by angle (the grid about its reference point, the ring about
    // its centre); a pattern of one hole stays as it is.
    void Rotate(const CMatrix3DSlow& matrix, double angle) override;
    // Scales the spacings (each axis with more than one hole) or the radius (by the larger
    // factor); a single specified hole grows its diameter by the larger factor instead. The
    // position is kept.
    void Scale(const CMatrix3DSlow& matrix, const CDScale2D& factors) override;

    // --- persistence --------------------------------------------------------------------------
    // "NewCut" (Class "CDrillCut") holding "CDrillCutData" (Version 1) with "LayoutStyle",
    // "Diameter" (attribute "UseSpecified"), "LayoutData" holding the active layout's element,
    // and the base cut's element.
    CResultWMessages WriteXML(CXmlMarkup& markup) const override;
    // SetDefaults, then reads "CDrillCutData" among the current element's children: only the
    // active layout is read. A missing element is an error without a message and ends the
    // reading; a style outside the three is an error naming the data element; a negative
    // diameter becomes 0 with a warning.
    CResultWMessages ReadXML(CXmlMarkup& markup) override;
    // The base cut's answer and the active layout's origin, placed or not.
    [[nodiscard]] bool IsWithinFileLimits() const override;

  protected:
    // Per hole a circle of the hole radius with a small cross at its centre, as one primitive.
    void RebuildOutline(CDOutline& outline) const override;
    // The polygon of the first hole alone.
    void GetFirstRawRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                    bool forceFilled) const override;

  private:
    // One inch in the part's unit.
    [[nodiscard]] double InchesInPartUnits(double inches) const;
    // Whether the active pattern has a single hole.
    [[nodiscard]] bool HasSingleHole() const;
    // The outline's one primitive (the outline must not be empty).
    [[nodiscard]] const CDrillHolesOutline& HolesOutline() const;
    // A hole's raw polygon about the origin: the circle of the hole's radius (the specified
    // diameter's, else the tool's, as the holes are drawn and made), flattened.
    [[nodiscard]] CDPoint2DArray RawHoleCircle(EToleranceKind approximation) const;
    // The raw geometry: a polygon representation of each of the first holes (at most count),
    // in the pattern's order.
    void AppendHolePolygons(CCutRepresentationArray& out, EToleranceKind approximation,
                            bool forceFilled, std::size_t count) const;

    EDrillLayoutStyle m_layoutStyle = EDrillLayoutStyle::Single;
    DrillCutData::CSingleLayout m_single;
    DrillCutData::CGridLayout m_grid;
    DrillCutData::CRadialLayout m_radial;
    bool m_useSpecified = false;
    double m_diameter = 0.0;
};
