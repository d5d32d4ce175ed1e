// CToolPather: the tool-path generator and machine-program writer of one program file. A job
// creates one per output file; the stock simulation creates one per worker thread and only
// generates. Not shared between threads.
//
// Coordinates: the generator works in the part's length unit with the origin at the part's
// centre, y up and z a depth (CToolPathPoint). The writer alone turns points into program
// coordinates through GetOutputMatrix: the origin moved to the part's chosen corner or centre
// (less a used origin offset), z flipped into a height, raised by the part's thickness when zero
// is at the bottom of the part, the XY axes turned as asked, and everything scaled into the
// program's length unit.
//
// What it reads: copies only. The part container, the adjustment surface and the libraries
// (machine configuration, tool library, materials) are snapshots shared with the job; the
// configurations of the sequences written are resolved against the snapshot tool library.
//
// Generation: GenerateToolPathGroups turns one cut representation into groups of runs. The
// representation is taken apart into pieces (toolpathstrategy.h), and each piece is cut by the
// strategy of its road, chosen by one rule (CToolPathRoad::Of): drill holes, exact circles,
// profiles on, inside or outside the line, and pockets by the kind their pocket type names. The
// generator is the plan every strategy shares (toolpathplan.h: the resolved configuration, entry
// moves and depth passes, holding tabs, the contour clean-up, the projection onto the adjustment
// surface and the checks); it implements that interface with private members, so what only its
// strategies use is not part of its own interface. Expected problems (a cut above the part, a tool
// too narrow, steps that are not above zero, tabs that do not fit) become cut messages and leave
// groups empty; nothing throws. Cancel is read at every loop and leaves what was made, which the
// caller discards.
//
// Writing: the writer decides what a program says and when (toolpatherwriter.cpp,
// toolpatherprogram.cpp); the dialect's writer (dialectwriter.h) how it is said.
//
// Calling order for one program file: construct (or Create), ClearAll, SetDialect and the four
// Set... flags, the header; for each cut ClearCutMessages, generation, WriteSequence for each
// group made, then the cut's GetCutMessages; the footer, GetSummary and GetWarnings.
// AssembleProgram puts the summary where the dialect reads it. A writer that settles the tool
// changer only at the end (SetOpeningApart) also takes WriteOpening after the footer, before the
// summary, and puts the opening between the header and the rest.
//
// Machine programs written here can be trusted with a spinning cutter:
// - names reach comments only through SafeCommentText (programtext.h);
// - a run whose tool is missing, has a feed or plunge rate that is not above zero, or needs an
//   automatic tool change without a valid tool number is not written (with the opening apart,
//   the first tool's number is judged by WriteOpening); the cut gets an error in GetCutMessages;
// - every change of tool stops the spindle first (when the program controls it); without an
//   automatic changer (and always in ShopBot, which has no tool-change command here) the program
//   stops with a comment naming the next tool (G-code M00, ShopBot PAUSE), so the machine never
//   cuts on with the wrong tool;
// - every line ends with CR LF and numbers never depend on the locale.
// Write failures are the output stream's state, which the caller checks.
#pragma once

#include "core/canceltoken.h"
#include "core/result.h"
#include "core/units.h"
#include "cuts/parts/partstock.h"
#include "geometry/matrix3dslow.h"
#include "geometry/point2d.h"
#include "machine/machineconfiguration.h"
#include "toolpath/codebuffer.h"
#include "toolpath/dialectwriter.h"
#include "toolpath/movemeter.h"
#include "toolpath/toolpathgroup.h"
#include "toolpath/toolpathplan.h"
#include "toolpath/toolpathrun.h"

#include <iosfwd>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class CAdjustmentSurface;
class CBasePart;
class CBasePartContainer;
class CCutRepresentationBase;
class CCutDrillHolesRep;
class CDPoint2DArray;
class CDPolygonWithHoles;
class CMaterial;
class CMillToolLibrary;
struct CToolPathPiece;

// The libraries a generator reads, as snapshots that no one changes while it works.
struct CToolPatherLibraries
{
    std::shared_ptr<const CMillMachineConfiguration> machine;
    std::shared_ptr<const CMillToolLibrary> tools;
    std::shared_ptr<const CMaterial> materials;
};

class CToolPather final : public CToolPathPlan
{
  public:
    // Fixed limits of the generators, in inches (converted into the part's unit).
    static constexpr double POINT_TOLERANCE_INCHES = 0.0005;
    static constexpr double MIN_DEPTH_RANGE_INCHES = 0.0005;
    static constexpr double MIN_OFFSET_INCHES = 0.005;
    static constexpr double MIN_HALF_CUT_WIDTH_INCHES = 0.01;
    static constexpr double MIN_APPROACH_CLEARANCE_INCHES = 0.005;
    // The most depth steps (layers, pecks, laps of a ramp) one cut may take, whatever its depths
    // and its tool's depth of cut: every step is a copy of the cut's path, so a cut that would
    // take more is refused before any is made. At the finest depth of cut the generator takes
    // (its point tolerance, 0.0005 inch) this still cuts 5 inches deep, past the reach of the
    // tools of the routers and mills this program drives.
    static constexpr double MAX_DEPTH_STEPS = 10'000;
    // The most moves of the tool (points of its runs, about the lines of its program) one cut may
    // take: every move is held until its program is written (some 32 bytes a point) and drawn by
    // the 3D view, so a cut of more is refused. It is judged twice: by the count of what the cut
    // surely makes, before any of it is made (cutsize.h), which refuses at once only what is sure
    // to take more, and by counting the moves as they are made, with what the generation holds
    // beside them by its weight in moves (movemeter.h), which stops every other cut at the limit.
    // This keeps one cut within a few hundred megabytes and is far beyond what a part needs: a
    // sheet of 24 by 48 inches pocketed 3/4 inch deep with a 1/8 inch tool takes some 20 thousand.
    static constexpr double MAX_CUT_MOVES = 10'000'000;
    // Room reserved for the text of one pass, so that appending never reallocates; a longer pass
    // is written in pieces of this size.
    static constexpr std::size_t PASS_TEXT_RESERVE = 10'240'000;

    // The part container must hold a part and the libraries must all be set.
    CToolPather(ELengthUnit outputUnits, std::shared_ptr<const CBasePartContainer> part,
                std::shared_ptr<const CAdjustmentSurface> surface, EAxesRotation xyRotation,
                CToolPatherLibraries libraries);
    ~CToolPather() override;
    CToolPather(const CToolPather&) = delete;
    CToolPather& operator=(const CToolPather&) = delete;

    [[nodiscard]] static std::unique_ptr<CToolPather>
    Create(ELengthUnit outputUnits, std::shared_ptr<const CBasePartContainer> part,
           std::shared_ptr<const CAdjustmentSurface> surface, EAxesRotation xyRotation,
           CToolPatherLibraries libraries);

    // ---- set-up --------------------------------------------------------------------------
    // Reloads the machine settings and clears the program state: no tool, spindle off and
    // stopped, no rates, tool changer and coolant off, spindle control from the machine.
    void Reset();
    void ClearWarnings() { m_warnings.Reset(); }
    void ClearCutMessages();
    // Empties both message lists and the statistics.
    void ClearAll();
    void SetFloodCoolant(bool on) { m_floodCoolant = on; }
    void SetMistCoolant(bool on) { m_mistCoolant = on; }
    void SetSpindleControl(bool on) { m_spindleControl = on; }
    void SetToolChanger(bool on) { m_toolChanger = on; }
    // Keeps the lines that put the program's first tool in out of the passes' text, for a writer
    // that learns only at the end whether the program changes tools (a job split by tool that
    // ends with one file writes it as a program of one tool): WriteOpening writes them then, with
    // the tool changer as it is set by then. The program is byte for byte the one written
    // without it, the opening put between the header and the passes. Set before the first
    // sequence is written.
    void SetOpeningApart(bool apart) { m_openingApart = apart; }
    // The dialect of the program written (G-code until set); its writer (dialectwriter.h) says
    // every line.
    void SetDialect(EProgramDialect dialect);
    // The most moves one cut may make as they are counted (MAX_CUT_MOVES until set; a test sets
    // a small limit to see where a cut stops).
    void SetMoveLimit(std::size_t limit) { m_moveLimit = limit; }
    // The most the last cut generated held at once as its meter counted it (movemeter.h): moves,
    // and memory by its weight in moves.
    [[nodiscard]] std::size_t GetCountedPeak() const { return m_countedPeak; }

    // Messages about the whole program, and about the cut being generated and written.
    [[nodiscard]] CResultWMessages& GetWarnings() { return m_warnings; }
    [[nodiscard]] CResultWMessages& GetCutMessages() override { return m_cutMessages; }
    // Whether the cut's messages hold errors and every one of them refuses to divide the cut into
    // passes (more depth steps than a cut may take, a step too small to divide by): the cut was
    // refused for its numbers, not for anything its passes would do.
    [[nodiscard]] bool CutErrorsRefusePassesOnly() const;

    // ---- settings and limits (part unit unless said) -------------------------------------
    [[nodiscard]] double GetSafeZ() const { return m_safeZ; }
    [[nodiscard]] double GetCurveApproximation() const { return m_curveApproximation; }
    [[nodiscard]] double GetPointTolerance() const override { return m_pointTolerance; }
    [[nodiscard]] double GetMinDepthRange() const override { return m_minDepthRange; }
    [[nodiscard]] double GetMinOffset() const override { return m_minOffset; }
    [[nodiscard]] double GetMinHalfCutWidth() const { return m_minHalfCutWidth; }
    [[nodiscard]] double GetApproachClearance() const override { return m_approachClearance; }
    [[nodiscard]] bool GetSpindleControl() const override { return m_spindleControl; }
    // Internal coordinates to program coordinates (row vectors, see matrix3dslow.h).
    [[nodiscard]] const CMatrix3DSlow& GetOutputMatrix() const { return m_output; }

    // ---- statistics ----------------------------------------------------------------------
    // The record of the configuration's tool (its library tool, else the part's default tool),
    // appended on first use; records stay in order of first use until ClearAll.
    CToolPathRun& GetRun(const CCutToolPathConfig& config);
    [[nodiscard]] const std::vector<CToolPathRun>& GetRuns() const { return m_runs; }

    // ---- adjustment surface --------------------------------------------------------------
    // Where the tool tip must go so that the configuration's tool touches the surface at the
    // point: the point itself without a surface; else, for a ball of radius r, the point lowered
    // by r and moved r along the surface normal (unchanged on a flat area). Warns once per
    // generator when the tool is not a ball (647, cut messages) and whenever the point lies
    // outside the surface (946, warnings). Keeps the point's flags.
    [[nodiscard]] CToolPathPoint AdjustToSurface(const CToolPathPoint& point,
                                                 const CCutToolPathConfig& config);
    // out = in with every depth lowered by the surface height under the point; segments longer
    // than the curve approximation are subdivided to follow the surface.
    void ProjectOnSurface(const CToolPathPointsArray& in, CToolPathPointsArray& out,
                          CCancelToken cancel);

    // ---- generation (toolpathergenerate.cpp, and a strategy per road) ---------------------
    // Replaces out by the groups of one representation (not null): one per piece that gives
    // anything, in the order of the pieces (toolpathstrategy.h). forOutput chooses the curve
    // tolerance of offsets (the machine's, else 0.05 inch). First of all, a cut that would take
    // more than MAX_DEPTH_STEPS steps down, or that surely makes more than MAX_CUT_MOVES moves
    // (EstimateMoves), is refused with an error and nothing is made, even with cancel already set
    // (a pocket on an adjustment surface is judged with the ball-end tool that cuts it). Its moves
    // are then counted as they are made (movemeter.h, reported to `shared` when given): a cut that
    // makes more than the move limit is stopped there, its groups freed, and refused with that
    // error alone (1264), whatever its pieces said before they were stopped.
    // Afterwards the deepest point is checked against the part's thickness and the tool's lengths
    // (a drag tool's too: its point has no flute length, but it can still be pressed through the
    // part), and a cut that gives nothing says so in the cut messages. Each member a combination
    // left out (CCutRepresentationBase::LeftOutMembers) is named among the cut messages first,
    // whatever the cut's own paths come to.
    void GenerateToolPathGroups(const std::shared_ptr<const CCutRepresentationBase>& rep,
                                CToolPathGroupArray& out, bool forOutput, CCancelToken cancel = {},
                                CMoveAllowance* shared = nullptr);
    // The moves of the tool that generating the representation surely makes, counted from below
    // before any is made (each road's count, cutsize.h): the figure compared with MAX_CUT_MOVES.
    [[nodiscard]] double EstimateMoves(const CCutRepresentationBase& rep, bool forOutput) const;

    // ---- writing -------------------------------------------------------------------------
    // The first lines of a program in the dialect; they also choose the rate unit of the
    // program's feeds (per minute for G-code, per second for ShopBot, metric with a millimetre
    // program).
    void WriteHeader(std::ostream& file);
    // The last lines: retract, spindle and coolant stop, program end (ShopBot also the units
    // warning subroutine). The first is dropped when the program already ends with it.
    void WriteFooter(std::ostream& file);
    // Appends the program lines of the group: its regular runs with the tool's regular settings,
    // then its final runs with the finish settings. Stops between runs and between points once
    // cancel (when given) is set; the text of the pass so far is still written.
    void WriteSequence(std::ostream& file, const CToolPathGroup& group, CCancelToken cancel = {});
    // With the opening apart: appends to out the lines that go between the header and the passes,
    // which put the first tool written in as the tool changer is set now (its automatic change,
    // or nothing: the operator puts it in before the program starts). A tool the changer cannot
    // name (no tool number) gets the error in the cut messages that its first sequence would
    // have got. Nothing when no sequence was written.
    void WriteOpening(std::string& out);
    // The rate of the moves that leave point `index` of the run, for a move kind and the tool's
    // feed and plunge rates; false (rate unchanged) for a kind without a rate or a ramp with no
    // later point apart from this one. A ramp gets the fastest rate at which neither the feed
    // across nor the plunge rate down (the larger of both up) is exceeded.
    static bool GetMoveRate(double& rate, double feed, double plunge, int kind,
                            const CToolPathPointsArray& run, std::size_t index);

    // ---- summary -------------------------------------------------------------------------
    // Appends the machining summary (comment lines; origin, part, material, time, distance,
    // bounds, tools) to out. Called after the footer: it needs every run written. Bounds of a
    // program that recorded no position on an axis are written as 0.
    void GetSummary(std::string& out) const;
    // Puts the summary into a finished program where the dialect reads it: ahead of a ShopBot
    // program, and after the "%" line that opens a G-code program (a controller reads nothing
    // before it). In place: a long program is not copied.
    static void AssembleProgram(std::string& program, std::string_view summary,
                                EProgramDialect dialect);

  private:
    // ---- the plan its strategies share (toolpathplan.h) -------------------------------------
    [[nodiscard]] CCutToolPathConfig Resolve(const CCutToolPathConfig& config) const override;
    void ResolveInto(const CCutToolPathConfig& config, CCutToolPathConfig& resolved) const override;
    [[nodiscard]] std::shared_ptr<const CCutToolPathConfig>
    ShareConfig(const CCutToolPathConfig& config) override;
    [[nodiscard]] ELengthUnit GetPartUnits() const override;
    [[nodiscard]] const std::shared_ptr<const CAdjustmentSurface>& GetSurface() const override
    {
        return m_surface;
    }
    bool GetSurfaceSubstitute(const CCutToolPathConfig& config,
                              CCutToolPathConfig& substitute) const override;
    [[nodiscard]] double GetOffsetTolerance(bool forOutput) const override;
    bool CountMoves(std::size_t moves) override;
    bool CountRun(std::size_t moves) override;
    bool HasRoomForMoves(std::size_t moves) override;
    [[nodiscard]] std::size_t GetMovesLeft() const override;
    bool HoldMemory(std::size_t bytes) override;
    void ReleaseMemory(std::size_t bytes) override;
    bool CheckStep(double step) override;
    bool CheckCuttable(const CCutToolPathConfig& config, ENarrowestTool narrowest) override;
    int SimplifyPolygon(CDPolygonWithHoles& polygon) const override;
    void SimplifyContour(CDPoint2DArray& points, bool closed) const override;
    void RemoveClosePoints(CToolPathPointsArray& run, bool closed) const override;
    void GeneratePlunge(CMillToolGeometry::PLUNGE_TYPE plungeType, const CCutToolPathConfig& config,
                        double zTop, const CToolPathPointsArray& path, CToolPathPointsArray& out,
                        bool keepLast, CEntryStyle style, CCancelToken cancel) override;
    void GenerateChipClearPlunge(const CCutToolPathConfig& config, const CDPoint3D& top,
                                 const CDPoint3D& bottom, CToolPathPointsArray& out,
                                 CEntryStyle style, CCancelToken cancel) override;
    void GenerateContourPasses(const CCutToolPathConfig& config,
                               CMillToolGeometry::PLUNGE_TYPE plungeType,
                               CToolPathPointsArray& ring, double depthOfCut, double zTop,
                               double zBottom, CEntryStyle style, double rampAngleRadians,
                               CCancelToken cancel) override;
    bool PrepareTabs(CToolPathPointsArrayArray& contours, const std::vector<bool>& closed,
                     const CTabAnchors& anchors, const CProfileOffset& pathOffset,
                     const CCutToolPathConfig& config, double finishDepth, double& fTabDepth,
                     std::vector<double>& pathLengths, std::vector<CTabStretches>& stretches,
                     std::vector<CTabEnds>& ends) override;
    void RaiseTabs(CToolPathPointsArray& pass, double pathLength, bool closed,
                   const CTabStretches& stretches, const CTabEnds& ends,
                   const CCutToolPathConfig& config, double fTabDepth,
                   CCancelToken cancel) override;
    void ProjectGroup(CToolPathGroup& group, CCancelToken cancel) override;

    [[nodiscard]] const CBasePart& GetPart() const;

    // ---- entry moves ----
    // The shallowest step down an entry of the plunge type takes with the configuration's tool
    // (a peck, a lap of a ramp); infinity for a straight plunge, which goes down in one.
    [[nodiscard]] double GetFinestEntryStep(const CCutToolPathConfig& config,
                                            CMillToolGeometry::PLUNGE_TYPE plungeType) const;
    // A zig-zag descent at the ramp angle (limited to 5..70 degrees) along the start of path,
    // over at most four tool diameters; pecks (warning 831) where the path is too short, or where
    // the ramp would take more passes than MAX_DEPTH_STEPS (a tool of no diameter has no stretch
    // to ramp on).
    void GenerateRampedPlunge(const CCutToolPathConfig& config, const CDPoint3D& top,
                              const CToolPathPointsArray& path, CToolPathPointsArray& out,
                              CEntryStyle style, CCancelToken cancel);
    // The closed contour (without its closing point) cut in layers from zTop to zBottom, each
    // entered by the plunge type from the layer above; only the first entry has the style.
    [[nodiscard]] CToolPathPointsArray CutRingInLayers(const CCutToolPathConfig& config,
                                                       CMillToolGeometry::PLUNGE_TYPE plungeType,
                                                       CToolPathPointsArray contour, int passes,
                                                       double zTop, double zBottom,
                                                       CEntryStyle style, CCancelToken cancel);

    // ---- adjustment surface ----
    // The points of one segment between two projected ends, steps of about the curve
    // approximation; a vertical segment is not subdivided.
    void SubdivideOnSurface(const CToolPathPoint& start, const CToolPathPoint& end,
                            CToolPathPointsArray& out, CCancelToken cancel);

    // ---- holding tabs ----
    // The distances along each contour (ascending) of the centres of the tabs that stand on it.
    // An outward offset keeps outlines and holes apart (an outline's tab goes to an outer ring,
    // a hole's to a hole ring near it); a hole's tab with no such ring left (the hole is too
    // small for the tool) stands nowhere, with a warning.
    std::vector<std::vector<double>> PlaceTabCentres(const CToolPathPointsArrayArray& contours,
                                                     const std::vector<double>& pathLengths,
                                                     const CTabAnchors& anchors,
                                                     const CProfileOffset& pathOffset);
    // A pass's tabs raised in one walk along it whatever their number (passeditor.h): flat ones
    // from the last to the first, ramped ones from the first to the last.
    void RaiseFlatTabs(CToolPathPointsArray& pass, bool closed, const CTabEnds& ends,
                       const CCutToolPathConfig& config, double fTabDepth, CCancelToken cancel);
    void RaiseRampedTabs(CToolPathPointsArray& pass, double pathLength, bool closed,
                         const CTabStretches& stretches, const CTabEnds& ends, double fTabDepth,
                         CCancelToken cancel);

    // ---- checks ----
    struct CCutPieces;
    // The representation's pieces (toolpathstrategy.h), its resolved configuration and the
    // ball-end tool that stands in for it on an adjustment surface, into parts.
    void TakeApart(const CCutRepresentationBase& rep, CCutPieces& parts) const;
    [[nodiscard]] double EstimateMoves(const CCutPieces& parts, bool forOutput) const;
    // The shallowest step down a piece cut with the configuration takes: of its entries and,
    // cutsInLayers, of its depths of cut (none finer than the point tolerance, which CheckStep
    // refuses where it divides a depth).
    [[nodiscard]] double GetFinestStep(const CCutToolPathConfig& config, bool cutsInLayers) const;
    // False, with the cut error naming the steps, the depths and MAX_DEPTH_STEPS, when the cut
    // from its start to its effective finish depth would take more steps down than that by the
    // finest step of any of its pieces, each with the tool that cuts it. Cheap, and asked before
    // anything of the cut is made.
    bool CheckDepthSteps(const CCutPieces& parts);
    // False, with the cut error naming the moves and MAX_CUT_MOVES (the holes of a drill pattern
    // and how many of them that many moves allow), when the pieces surely make more moves than
    // that all told. Cheap, and asked before anything of the cut is made.
    bool CheckCutSize(const CCutPieces& parts, bool forOutput);
    // The pieces cut into out, their moves counted by a meter of the move limit: false, with the
    // cut error naming the limit (a drill pattern's holes and how many were made within it) and
    // out emptied and freed, when they made more.
    bool GeneratePieces(const CCutPieces& parts, CToolPathGroupArray& out, bool forOutput,
                        CCancelToken cancel, CMoveAllowance* shared);
    // The holes of a drill pattern cut round, each a group of its own made by the road of its
    // circle; the holes made whole.
    std::size_t GenerateRoundHoles(const CToolPathPiece& pattern, CToolPathGroupArray& out,
                                   bool forOutput, CCancelToken cancel);
    // The cut error text, which refuses to divide the cut into passes.
    void RefusePasses(const std::string& text);
    // The deepest point of the groups against the part's thickness and the tool's lengths (the
    // flute length only for a tool with flutes).
    void CheckDepth(const CToolPathGroupArray& groups, const CCutToolPathConfig& config,
                    CCancelToken cancel);
    // A warning naming how far the groups' cutting moves reach beyond the stock's edge, when
    // they do (stockreach.h); the program is written all the same, as cutting up to the edge
    // is common.
    void CheckStockEdge(const CToolPathGroupArray& groups, const CCutToolPathConfig& config);

    // ---- writing ----
    void BuildOutputMatrix();
    // The point in program coordinates (the output matrix applied).
    [[nodiscard]] CDPoint3D ToProgram(const CDPoint3D& point) const;
    // What the header and footer depend on, as the program stands.
    [[nodiscard]] CProgramFrame GetProgramFrame() const;
    void AppendSafeZ(CCodeBuffer& buffer);
    void WriteBuffer(std::ostream& file, CCodeBuffer& buffer);

    struct CSequenceSettings;
    // Looks up the settings of a sequence and checks them before any of it is written; false
    // (with cut errors) when it must not be machined.
    bool CheckSequence(const CToolPathSequence& sequence, const CCutToolPathConfig& resolved,
                       bool finish, CSequenceSettings& settings);
    // Whether the tool changer, when the program uses one, can be told the resolved tool by its
    // number; when it cannot, the cut gets an error naming the tool (description).
    bool ChangerCanName(const CCutToolPathConfig& resolved, const std::string& description);
    void ChangeTool(CCodeBuffer& buffer, const CCutToolPathConfig& resolved);
    // The lines that put the resolved configuration's tool in, the first tool of the program or
    // a later one.
    void PutInTool(CCodeBuffer& buffer, const CCutToolPathConfig& resolved, bool first);
    // One pass of a sequence: the approach, a line per move, the retract.
    void WritePass(std::ostream& file, CCodeBuffer& buffer, const CToolPathSequence& sequence,
                   const CSequenceSettings& settings, CCancelToken cancel);
    struct CPassState;
    void WriteApproach(CCodeBuffer& buffer, const CToolPathPoint& first, CPassState& pass);
    // The spindle speed of the pass (started or stopped when the program controls it).
    void SetPassSpindle(CCodeBuffer& buffer, int rpm);
    // Whether a full circle round centre from start (internal coordinates) can be written with
    // the program's digits as an arc a controller accepts.
    [[nodiscard]] bool IsWritableCircle(const CDPoint3D& centre, const CDPoint3D& start) const;
    // The line of the move onto the point, unless it repeats the last one; false when the line
    // was dropped and the point changes nothing (no flags).
    bool WriteMove(std::ostream& file, CCodeBuffer& buffer, const CToolPathPoint& point,
                   CPassState& pass);
    // The kind, style and rate of the moves that leave point `index` of the run.
    void FollowFlags(CCodeBuffer& buffer, const CToolPathPointsArray& run, std::size_t index,
                     CPassState& pass);
    CToolPathPoint AdjustToSurface(const CToolPathPoint& point, double toolRadius, bool ballEnd);

    // The part, the surface and the libraries.
    std::shared_ptr<const CBasePartContainer> m_part;
    std::shared_ptr<const CAdjustmentSurface> m_surface;
    CToolPatherLibraries m_libraries;
    ELengthUnit m_outputUnits;
    EAxesRotation m_xyRotation;

    // Settings from the machine and the part.
    double m_safeZ = 0.0;
    double m_curveApproximation = 0.0;
    int m_positionDigits = 3;
    int m_speedDigits = 2;
    double m_partThickness = 0.0;
    CPartStock m_stock;
    ERateUnit m_partRateUnits = ERateUnit::InchesPerMinute;
    ERateUnit m_outputRateUnits = ERateUnit::InchesPerMinute;
    double m_pointTolerance = 0.0;
    double m_minDepthRange = 0.0;
    double m_minOffset = 0.0;
    double m_minHalfCutWidth = 0.0;
    double m_approachClearance = 0.0;
    CMatrix3DSlow m_output;

    // The moves of the cut being generated, counted while its pieces are made (none otherwise:
    // a strategy driven on its own counts nothing).
    std::optional<CMoveMeter> m_meter;
    std::size_t m_moveLimit = static_cast<std::size_t>(MAX_CUT_MOVES);
    std::size_t m_countedPeak = 0;
    // The configuration runs shared last (ShareConfig).
    std::shared_ptr<const CCutToolPathConfig> m_sharedConfig;

    // Job options.
    EProgramDialect m_dialect = EProgramDialect::GCode;
    // The words of the dialect, printed with the machine's digits.
    std::unique_ptr<CDialectWriter> m_writer;
    bool m_spindleControl = false;
    bool m_toolChanger = false;
    bool m_floodCoolant = false;
    bool m_mistCoolant = false;

    bool m_openingApart = false;

    // Program state, carried from one call to the next.
    bool m_toolChangeWarned = false;
    // With the opening apart, once the first sequence is written: its resolved configuration
    // and the last line written before it (the header's).
    std::optional<CCutToolPathConfig> m_openingTool;
    std::string m_openingLastLine;
    bool m_surfaceToolWarned = false;
    bool m_plungeAxisWarned = false;
    std::string m_lastLine;
    int m_firstRPM = -1;
    bool m_spindleOn = false;
    int m_currentRPM = 0;
    std::string m_currentToolID;
    // The rate in force, in the program's rate unit.
    double m_currentRate = 0.0;

    std::vector<CToolPathRun> m_runs;
    CResultWMessages m_warnings;
    CResultWMessages m_cutMessages;
    // The errors of m_cutMessages that refuse to divide the cut into passes (RefusePasses).
    std::vector<std::string> m_passRefusals;
    // The move line being built, kept so that its storage is reused from line to line.
    std::string m_line;
    // The text of the pass being written, kept so that its room is reserved once per program
    // rather than once per cut.
    CCodeBuffer m_passText;
};
