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
// Calling order for one program file: construct (or Create), ClearAll, the four Set... flags,
// a header; for each cut ClearCutMessages, generation, WriteSequence for each group made, then
// the cut's GetCutMessages; a footer, GetSummary and GetWarnings. AssembleProgram puts the
// summary where each dialect reads it.
//
// Machine programs written here can be trusted with a spinning cutter:
// - names reach comments only through SafeCommentText (programtext.h);
// - a run whose tool is missing, has a feed or plunge rate that is not above zero, or needs an
//   automatic tool change without a valid tool number is not written at all; the cut gets an
//   error in GetCutMessages;
// - every change of tool stops the spindle first (when the program controls it); without an
//   automatic changer (and always in ShopBot, which has no tool-change command here) the program
//   stops with a comment naming the next tool (G-code M00, ShopBot PAUSE), so the machine never
//   cuts on with the wrong tool;
// - every line ends with CR LF and numbers never depend on the locale.
// Write failures are the output stream's state, which the caller checks.
#pragma once

#include "core/result.h"
#include "core/units.h"
#include "geometry/matrix3dslow.h"
#include "machine/machineconfiguration.h"
#include "toolpath/codebuffer.h"
#include "toolpath/toolpathgroup.h"
#include "toolpath/toolpathrun.h"

#include <atomic>
#include <iosfwd>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class CAdjustmentSurface;
class CBasePart;
class CBasePartContainer;
class CMaterial;
class CMillToolLibrary;

// The libraries a generator reads, as snapshots that no one changes while it works.
struct CToolPatherLibraries
{
    std::shared_ptr<const CMillMachineConfiguration> machine;
    std::shared_ptr<const CMillToolLibrary> tools;
    std::shared_ptr<const CMaterial> materials;
};

class CToolPather
{
  public:
    // Fixed limits of the generators, in inches (converted into the part's unit).
    static constexpr double POINT_TOLERANCE_INCHES = 0.0005;
    static constexpr double MIN_DEPTH_RANGE_INCHES = 0.0005;
    static constexpr double MIN_OFFSET_INCHES = 0.005;
    static constexpr double MIN_HALF_CUT_WIDTH_INCHES = 0.01;
    static constexpr double MIN_APPROACH_CLEARANCE_INCHES = 0.005;
    // Room reserved for the text of one pass, so that appending never reallocates; a longer pass
    // is written in pieces of this size.
    static constexpr std::size_t PASS_TEXT_RESERVE = 10'240'000;

    // The part container must hold a part and the libraries must all be set.
    CToolPather(ELengthUnit outputUnits, std::shared_ptr<const CBasePartContainer> part,
                std::shared_ptr<const CAdjustmentSurface> surface, EAxesRotation xyRotation,
                CToolPatherLibraries libraries);
    virtual ~CToolPather();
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
    void ClearCutMessages() { m_cutMessages.Reset(); }
    // Empties both message lists and the statistics.
    void ClearAll();
    void SetFloodCoolant(bool on) { m_floodCoolant = on; }
    void SetMistCoolant(bool on) { m_mistCoolant = on; }
    void SetSpindleControl(bool on) { m_spindleControl = on; }
    void SetToolChanger(bool on) { m_toolChanger = on; }

    // Messages about the whole program, and about the cut being generated and written.
    [[nodiscard]] CResultWMessages& GetWarnings() { return m_warnings; }
    [[nodiscard]] CResultWMessages& GetCutMessages() { return m_cutMessages; }

    // ---- settings and limits (part unit unless said) -------------------------------------
    [[nodiscard]] const CBasePart& GetPart() const;
    [[nodiscard]] const std::shared_ptr<const CAdjustmentSurface>& GetSurface() const
    {
        return m_surface;
    }
    [[nodiscard]] const CToolPatherLibraries& GetLibraries() const { return m_libraries; }
    [[nodiscard]] ELengthUnit GetOutputUnits() const { return m_outputUnits; }
    [[nodiscard]] double GetSafeZ() const { return m_safeZ; }
    [[nodiscard]] double GetCurveApproximation() const { return m_curveApproximation; }
    [[nodiscard]] double GetPointTolerance() const { return m_pointTolerance; }
    [[nodiscard]] double GetMinDepthRange() const { return m_minDepthRange; }
    [[nodiscard]] double GetMinOffset() const { return m_minOffset; }
    [[nodiscard]] double GetMinHalfCutWidth() const { return m_minHalfCutWidth; }
    // How far above a run's first point the rapid approach stops.
    [[nodiscard]] double GetApproachClearance() const { return m_approachClearance; }
    [[nodiscard]] int GetPositionDigits() const { return m_positionDigits; }
    [[nodiscard]] int GetSpeedDigits() const { return m_speedDigits; }
    // Internal coordinates to program coordinates (row vectors, see matrix3dslow.h).
    [[nodiscard]] const CMatrix3DSlow& GetOutputMatrix() const { return m_output; }
    // The first spindle speed the program asked for; -1 before any.
    [[nodiscard]] int GetFirstRPM() const { return m_firstRPM; }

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

    // ---- writing -------------------------------------------------------------------------
    // The first lines of a program; each also chooses the rate unit of the program's feeds
    // (per minute for G-code, per second for ShopBot, metric with a millimetre program).
    void WriteGCodeHeader(std::ostream& file);
    void WriteShopBotHeader(std::ostream& file);
    // The last lines: retract, spindle and coolant stop, program end (ShopBot also the units
    // warning subroutine). The first is dropped when the program already ends with it.
    void WriteGCodeFooter(std::ostream& file);
    void WriteShopBotFooter(std::ostream& file);
    // Appends the program lines of the group: its regular runs with the tool's regular settings,
    // then its final runs with the finish settings. Stops between runs and between points once
    // cancel (when given) is set; the text of the pass so far is still written.
    void WriteSequence(std::ostream& file, const CToolPathGroup& group, bool gcode,
                       const std::atomic<bool>* cancel = nullptr);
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
    void GetSummary(std::string& out, bool gcode) const;
    // Writes a finished program to out with its summary where the dialect reads it: ahead of a
    // ShopBot program, and after the "%" line that opens a G-code program (a controller reads
    // nothing before it).
    static void AssembleProgram(std::ostream& out, std::string_view summary,
                                std::string_view program, bool gcode);

  private:
    void BuildOutputMatrix();
    // The line builders: the point transformed by the output matrix and printed with the
    // position digits.
    // head is a G-code word ("G01": words X, Y, Z follow) or a ShopBot command ("M3": comma
    // separated values follow).
    void FormatPoint(std::string& line, std::string_view head, const CDPoint3D& point,
                     bool withZ) const;
    void FormatZ(std::string& line, std::string_view head, double z) const;
    void FormatCircle(std::string& line, bool gcode, bool clockwise, const CDPoint3D& centre,
                      const CDPoint3D& start) const;
    void AppendPosition(std::string& line, double value) const;
    void AppendSpeed(std::string& line, double value) const;
    void AppendFeedLine(CCodeBuffer& buffer, bool gcode, double feed, double plunge);
    void AppendSpindleSpeed(CCodeBuffer& buffer, bool gcode, int rpm);
    void AppendSpindleOn(CCodeBuffer& buffer, bool gcode);
    void AppendSpindleOff(CCodeBuffer& buffer, bool gcode);
    void AppendSafeZ(CCodeBuffer& buffer, bool gcode);
    void WriteBuffer(std::ostream& file, CCodeBuffer& buffer);

    struct CSequenceSettings;
    // Looks up the settings of a sequence and checks them before any of it is written; false
    // (with cut errors) when it must not be machined.
    bool CheckSequence(const CToolPathSequence& sequence, const CCutToolPathConfig& resolved,
                       bool finish, bool gcode, CSequenceSettings& settings);
    void ChangeTool(CCodeBuffer& buffer, const CCutToolPathConfig& resolved, bool gcode);
    void WritePass(std::ostream& file, CCodeBuffer& buffer, const CToolPathSequence& sequence,
                   const CSequenceSettings& settings, bool gcode, const std::atomic<bool>* cancel);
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
    ERateUnit m_partRateUnits = ERateUnit::InchesPerMinute;
    ERateUnit m_outputRateUnits = ERateUnit::InchesPerMinute;
    double m_pointTolerance = 0.0;
    double m_minDepthRange = 0.0;
    double m_minOffset = 0.0;
    double m_minHalfCutWidth = 0.0;
    double m_approachClearance = 0.0;
    CMatrix3DSlow m_output;

    // Job options.
    bool m_spindleControl = false;
    bool m_toolChanger = false;
    bool m_floodCoolant = false;
    bool m_mistCoolant = false;

    // Program state, carried from one call to the next.
    bool m_toolChangeWarned = false;
    bool m_surfaceToolWarned = false;
    std::string m_lastLine;
    int m_firstRPM = -1;
    bool m_spindleOn = false;
    int m_currentRPM = 0;
    std::string m_currentToolID;
    double m_lastXYSpeed = 0.0;
    double m_lastZSpeed = 0.0;
    double m_currentRate = 0.0;

    std::vector<CToolPathRun> m_runs;
    CResultWMessages m_warnings;
    CResultWMessages m_cutMessages;
    // The line being built, kept so that its storage is reused from line to line.
    std::string m_line;
};
