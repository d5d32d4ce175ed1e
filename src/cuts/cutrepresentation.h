// Cut representations: the form in which geometry leaves a cut for the tool-path generator, the
// 3D view, area sums, boolean combinations and the drawing import. Four kinds, one per kind of
// machining:
// - CCutPolygonRep: closed polygons with holes (profiles and pockets);
// - CCutCircleRep: one exact circle, cut by arcs;
// - CCutSingularPointRep: single plunge points (circles too small for a path);
// - CCutDrillHolesRep: the holes of a drill pattern, all alike: the pattern's centres and the one
//   path round a hole that each is cut by, or none where each is plunged. A pattern of millions
//   of holes is a few numbers, never a polygon or a representation a hole.
//
// Contract:
// - A representation is a self-contained snapshot: it holds its own copy of the cut's tool-path
//   configuration, pinned to the tool library's snapshot of the moment it was made (so tool
//   queries on it never read the live library), and the cut's name, never a reference to the
//   cut. It is built by the cut's
//   producer, which fills the members right after construction, and is never changed after the
//   producer returns: the array hands representations out as const objects, so they can be
//   passed to worker threads and outlive any change of the cut.
// - The configuration copy says how the consumer is to treat the geometry: LocationType is
//   CCutToolPathConfig::LOCATION_ON_LINE when the producer has already applied the tool offset
//   (the tool then follows the stored geometry exactly), otherwise the cut's own value and the
//   consumer applies the offset; Filled tells whether to pocket the inside (for polygons the
//   polygon's own filled flag says the same). Everything else is the cut's configuration.
// - Raw geometry (producers asked for raw) is the plain geometry without any offset, with the
//   configuration copy unchanged.
// - Coordinates in the part's length unit, y up; polygon outlines counter-clockwise, holes
//   clockwise.
// - The configuration copy shares the part container, so the part outlives every representation
//   that refers to it. The shared pointers' counts are atomic.
// - Consumers tell the kinds apart by GetClassName or dynamic_pointer_cast.
#pragma once

#include "cuts/cuttoolpathconfig.h"
#include "cuts/drillholes.h"
#include "geometry/circle.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

class CCutRepresentationBase
{
  public:
    CCutRepresentationBase(const CCutRepresentationBase&) = default;
    CCutRepresentationBase& operator=(const CCutRepresentationBase&) = default;
    virtual ~CCutRepresentationBase() = default;

    // The run-time class name ("CCutPolygonRep", "CCutCircleRep", "CCutSingularPointRep",
    // "CCutDrillHolesRep").
    [[nodiscard]] virtual const char* GetClassName() const = 0;

    // The cut's configuration at the time of the call, adjusted by the producer (see above).
    CCutToolPathConfig Config;
    // The cut's name.
    std::string Name;
    // What the user is told of a representation without geometry instead of that the cut gives
    // no tool path: set for a shape too small to be one (it says so, with its sizes), empty for
    // every other representation.
    std::string EmptyWarning;
    // A member, at any depth, that gives a combination nothing of its own, being too small to be
    // a shape (a drill pattern whose holes its tool cannot make): its name and what the user is
    // told of it (CBaseCut::GetTooSmallWarning).
    struct CLeftOutMember
    {
        std::string Name;
        std::string Warning;

        [[nodiscard]] bool operator==(const CLeftOutMember&) const = default;
    };
    // A combination's members left out so, named among the cut's warnings by its tool path and
    // among the cuts not shown by the 3D view; empty for every other representation.
    std::vector<CLeftOutMember> LeftOutMembers;

  protected:
    // Takes copies of the configuration and the name and pins the copy to the application's
    // current tool-library snapshot. The configuration is copied rather than made fresh, so
    // nothing else of the application's state is read.
    CCutRepresentationBase(const CCutToolPathConfig& config, std::string name);
};

class CCutPolygonRep final : public CCutRepresentationBase
{
  public:
    static constexpr const char* CLASS_NAME = "CCutPolygonRep";

    // No polygons.
    CCutPolygonRep(const CCutToolPathConfig& config, std::string name);
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }

    // The contours; each polygon's outline carries the closed and filled flags.
    CPolygonObjectsArray Polygons;

    // Set where Polygons are already the path of the tool's centre beside what the user drew
    // (shape cuts offset their exact shape themselves): the outline as drawn, as the tab editor
    // shows it, and how far from it and to which side the path runs. Holding tabs were placed on
    // the drawn outline, so they are found there. No polygons: Polygons are the outline as drawn.
    struct CDrawnOutline
    {
        CPolygonObjectsArray Polygons;
        double Offset = 0.0;
        bool Inward = false;
    };
    CDrawnOutline Drawn;
};

class CCutCircleRep final : public CCutRepresentationBase
{
  public:
    static constexpr const char* CLASS_NAME = "CCutCircleRep";

    // A circle of radius 0 at the origin.
    CCutCircleRep(const CCutToolPathConfig& config, std::string name);
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }

    // The circle the tool centre follows when the offset is applied, or the cut itself.
    CDCircle Circle;
    // Where the tool runs beside the drawn circle (CCutToolPathConfig::LOCATION_TYPE), which
    // decides the way round that cuts as the tool's direction asks; the configuration itself is
    // on the line, the offset being applied.
    int Side = CCutToolPathConfig::LOCATION_ON_LINE;
};

class CCutSingularPointRep final : public CCutRepresentationBase
{
  public:
    static constexpr const char* CLASS_NAME = "CCutSingularPointRep";

    // No points.
    CCutSingularPointRep(const CCutToolPathConfig& config, std::string name);
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }

    // The plunge positions.
    CDPoint2DArray Points;
};

class CCutDrillHolesRep final : public CCutRepresentationBase
{
  public:
    static constexpr const char* CLASS_NAME = "CCutDrillHolesRep";

    // No holes, each plunged.
    CCutDrillHolesRep(const CCutToolPathConfig& config, std::string name);
    [[nodiscard]] const char* GetClassName() const override { return CLASS_NAME; }

    // The centres, in the order the holes are cut.
    CDrillHoles Holes;
    // None: each hole is plunged at its centre. Otherwise the path of the tool's centre round a
    // hole centred at (0, 0), with its closed and filled flags (filled: the hole is pocketed); a
    // hole is cut by it moved onto the hole's centre.
    std::optional<CDPolygonWithHoles> Round;
};

// What every cut's GetRepresentations appends to: shared, read-only snapshots.
using CCutRepresentationArray = std::vector<std::shared_ptr<const CCutRepresentationBase>>;
