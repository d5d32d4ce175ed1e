// CPocketStrategy: one way of clearing a pocket (the area inside a filled polygon's outline and
// outside its islands), and CPocketKind, the one rule that chooses the way from a cut's pocket
// type.
//
// The generator keeps what every pocket shares (CToolPather::GeneratePocketSequence): it splits a
// self-crossing outline into simple pieces that keep their islands, asks the strategy of the cut's
// pocket kind for the pocket of each piece, and lifts the result onto the adjustment surface; a
// strategy asks the generator for the plan every cut shares (the resolved configuration, entry
// moves, depth passes, the checks of a step and the cut messages). A strategy replaces a group by
// the final and regular runs of one simple polygon (outline counter-clockwise, holes clockwise),
// reports expected problems in the generator's cut messages, and stops at a cancel, leaving what
// it made, which the caller discards.
//
// The rule (CPocketKind::Of): pocket type 0 (POCKET_CONTOUR) is the contour-parallel pocket and
// every other value the zig-zag pocket, for polygons and exact circles alike; a kind also says
// whether an exact circle of it keeps the circle road's rings of arcs or is made a polygon first.
// Files never hand the generator an unknown type (reading one gives the contour pocket and a
// warning), so only a program that sets one meets the fallback.
//
// A new pocket kind is one file that defines its strategy and one row in the table of
// CPocketKind::Of (pocketstrategy.cpp); nothing else in the generator asks which kind it cuts.
#pragma once

#include "core/canceltoken.h"
#include "cuts/cuttoolpathconfig.h"
#include "toolpath/toolpathgroup.h"

#include <memory>

class CDPolygonWithHoles;
class CToolPather;

class CPocketStrategy
{
  public:
    virtual ~CPocketStrategy() = default;
    CPocketStrategy(const CPocketStrategy&) = delete;
    CPocketStrategy& operator=(const CPocketStrategy&) = delete;

    // Replaces group by the pocket of one simple polygon with the configuration; forOutput
    // chooses the curve tolerance of offsets (the machine's, else a coarser preview one).
    virtual void Generate(const CCutToolPathConfig& config, CToolPathGroup& group,
                          const CDPolygonWithHoles& polygon, bool forOutput,
                          CCancelToken cancel) = 0;

  protected:
    explicit CPocketStrategy(CToolPather& pather) : m_pather(pather) {}

    // What every pocket kind works out before it cuts.
    struct CPocketPlan
    {
        // The configuration the pocket cuts with.
        CCutToolPathConfig active;
        bool drag = false;
        TOOL_CONSTANTS::STYLE_TYPE style = TOOL_CONSTANTS::STYLE_TYPE::SLOT;
        // How far the tool centre stays from the outline.
        double locationOffset = 0.0;
        bool useFinish = false;
        // Widths and depths of cut of the roughing (R) and finish (F) passes.
        double fWOCR = 0.0;
        double fWOCF = 0.0;
        double fDOCR = 0.0;
        double fDOCF = 0.0;
        // The chord tolerance of the pocket's offsets.
        double tolerance = 0.0;
    };
    // The shared part of a pocket's plan: the configuration it cuts with (a ball-end tool on an
    // adjustment surface when the library has one), whether that is a drag tool, its style and
    // the offset tolerance; manualStepover becomes the manual stepover (-1 for none). False,
    // with error 949, when the manual stepover is below its minimum (dragMinimumInches for a drag
    // tool, a share of the tool's diameter otherwise).
    bool PlanPocket(const CCutToolPathConfig& config, double dragMinimumInches, bool forOutput,
                    CPocketPlan& plan, double& manualStepover);

    // The generator whose cut is pocketed.
    CToolPather& m_pather;
};

// A pocket kind: the pocket type that names it, the strategy that cuts it, and whether an exact
// circle of it keeps the circle road's own pocket of arcs rather than being cut as a polygon.
struct CPocketKind
{
    int pocketType = CCutToolPathConfig::POCKET_CONTOUR;
    std::unique_ptr<CPocketStrategy> (*make)(CToolPather& pather) = nullptr;
    bool keepsCircles = false;

    // The kind of a pocket type: the one rule above.
    [[nodiscard]] static const CPocketKind& Of(int pocketType);
};
