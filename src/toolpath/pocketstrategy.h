// CPocketStrategy: one way of clearing a pocket (the area inside a filled polygon's outline and
// outside its islands), the base of every pocket kind (pocketkind.h).
//
// The base is the pocket road (toolpathstrategy.h) and keeps what every pocket shares
// (GeneratePiece): the checks of a polygon cut, a filled circle turned into its polygon at the
// machine's tolerance, a self-crossing outline split into simple pieces that keep their islands,
// and the result lifted onto the adjustment surface. For each simple piece it asks its kind
// (Generate), which asks the plan for what every cut shares (the resolved configuration, entry
// moves, depth passes, the checks of a step and the cut messages). A kind replaces a group by the
// final and regular runs of one simple polygon (outline counter-clockwise, holes clockwise),
// reports expected problems in the plan's cut messages, and stops at a cancel, leaving what it
// made, which the caller discards.
//
// A kind makes its runs in the order the machine cuts them (the regular runs before the final
// ones) and enters each through the base (AppendEntered), which records it in the pocket's floor
// (cutfloor.h): the rapid approach of a run never drops below what the runs before it have cut
// there, whatever the kind meant them to leave.
//
// A new pocket kind is one file that defines its strategy and one row in the table of pocket
// kinds (pocketkind.h); nothing else in the generator asks which kind it cuts.
#pragma once

#include "core/canceltoken.h"
#include "cuts/cuttoolpathconfig.h"
#include "toolpath/cutfloor.h"
#include "toolpath/toolpathgroup.h"
#include "toolpath/toolpathstrategy.h"

#include <memory>
#include <optional>
#include <span>

class CDPolygonWithHoles;

// The stepover a pocket sets by hand: a drag tool's own, or the configuration's when it uses one;
// -1 for none (the widths of cut of the tool's settings are used). tooSmall when it is below the
// smallest a pocket takes (dragMinimumInches for a drag tool, a share of the tool's diameter
// otherwise), which refuses the pocket. `drag` is the pocket's own flag (a ball-end substitute
// stands in for a tool that is not a drag tool).
struct CManualStepover
{
    double stepover = -1.0;
    bool tooSmall = false;
};
[[nodiscard]] CManualStepover GetManualStepover(const CCutToolPathConfig& config, bool drag,
                                                double dragMinimumInches, ELengthUnit units);

class CPocketStrategy : public CToolPathStrategy
{
  public:
    // The pocket of the piece: every simple piece of a filled polygon (or of a filled circle's
    // polygon), each keeping the polygon's islands (or no pocket at all, with a warning, when
    // they cannot be kept), cut by the kind, lifted onto the adjustment surface when there is
    // one.
    void GeneratePiece(const CToolPathPiece& piece, CToolPathGroup& group, bool forOutput,
                       CCancelToken cancel) final;

    // Replaces group by the pocket of one simple polygon with the configuration; forOutput
    // chooses the curve tolerance of offsets (the machine's, else a coarser preview one).
    virtual void Generate(const CCutToolPathConfig& config, CToolPathGroup& group,
                          const CDPolygonWithHoles& polygon, bool forOutput,
                          CCancelToken cancel) = 0;

  protected:
    explicit CPocketStrategy(CToolPathPlan& plan) : m_pather(plan) {}

    // What every pocket kind works out before it cuts.
    struct CPocketPlan
    {
        // The configuration the pocket cuts with, and the same for its runs to share (set once
        // the plan is made).
        CCutToolPathConfig active;
        std::shared_ptr<const CCutToolPathConfig> shared;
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
    // The first step of a pocket's plan: the configuration resolved (the part's default tool for
    // none), whether its tool is a drag tool and the style that follows. The drag flag is the
    // plan's one: a ball-end substitute (PlanPocket) is never a drag tool, as the tool it stands
    // in for is not.
    void ResolvePocket(const CCutToolPathConfig& config, CPocketPlan& plan) const;
    // The rest of the shared part of a resolved plan: the configuration it cuts with (a ball-end
    // tool on an adjustment surface when the library has one) and the offset tolerance;
    // manualStepover becomes the manual stepover (-1 for none). False, with error 949, when the
    // manual stepover is below its minimum (dragMinimumInches for a drag tool, a share of the
    // tool's diameter otherwise).
    bool PlanPocket(const CCutToolPathConfig& config, double dragMinimumInches, bool forOutput,
                    CPocketPlan& plan, double& manualStepover);

    // The floor of one pocket of the plan: nothing cut below its start depth yet; what it holds is
    // held memory of the cut.
    [[nodiscard]] CCutFloor MakeCutFloor(const CPocketPlan& plan) const;
    // Appends to `to` the run (at its depths, its first point marked) with the entry of the
    // plan's plunge type down to it from top, or from as high as the floor shows the stock cut
    // above its first point where that is higher, and records it in the floor; answers its
    // number there, none when cancelled or past the moves the cut may make (the sequence may
    // then be cut short or missing; the entry and the run are counted). The hints are the
    // sequences recorded before that the run is expected to start on (cutfloor.h).
    std::optional<CCutFloor::CSequenceNumber>
    AppendEntered(const CPocketPlan& plan, double top, const CToolPathPointsArray& run,
                  std::span<const CCutFloor::CSequenceNumber> hints, CCutFloor& floor,
                  CToolPathSequenceArray& to, CCancelToken cancel);
    // Appends to `to` a run that holds its own entries from the start depth (a contour cut down
    // in passes, counted as its passes were made) and records it in the floor; answers its
    // number there.
    CCutFloor::CSequenceNumber AppendWhole(const CPocketPlan& plan, CToolPathPointsArray&& run,
                                           CCutFloor& floor, CToolPathSequenceArray& to);

    // The generator, through the plan its strategies share.
    CToolPathPlan& m_pather;

  private:
    // The entry of the run being appended, worked out in a buffer kept for every run.
    CToolPathPointsArray m_entry;

    // The pocket of one polygon as a road takes it: the simple pieces cut by the kind, lifted
    // onto the surface.
    void GeneratePocketSequence(const CDPolygonWithHoles& polygon, const CCutToolPathConfig& config,
                                CToolPathGroup& group, bool forOutput, CCancelToken cancel);
};
