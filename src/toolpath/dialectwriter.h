// CDialectWriter: the words of one machine-program dialect (G-code, ShopBot) behind one interface.
// The tool-path generator decides what a program says and when (a tool change, the spindle, a
// rate, each move; toolpatherwriter.cpp); its writer decides how the dialect says it: the lines of
// the header and footer, of moves, arcs, rates, the spindle and tool changes, the comments of the
// summary and where the summary stands in the finished program.
//
// A writer belongs to one generator (one program file) and one thread. It keeps the state only its
// dialect has (a dialect that sets XY and Z speeds apart remembers the two last written); the
// state every dialect shares (the rate in force, the spindle, the tool) is the generator's and is
// handed in where a line depends on it.
//
// Coordinates handed in are program coordinates (the generator's output transform applied).
// Positions are printed with the program's position digits and rates with its speed digits,
// rounded as printf's "%.<n>f" and never with the locale's decimal separator (programtext.h).
// Lines are built without their end; CCodeBuffer ends each with CR LF and drops a line equal to
// the one before it.
//
// What the rest of the program knows of a dialect (its name, files, rate unit and whether it can
// change tools) is its description (machine/programdialect.h). A new dialect is that description,
// one file that defines its writer, and one row in the table of Make (dialectwriter.cpp); nothing
// else in the generator asks which dialect it writes.
#pragma once

#include "core/units.h"
#include "geometry/point3d.h"
#include "machine/programdialect.h"
#include "toolpath/codebuffer.h"

#include <memory>
#include <string>
#include <string_view>

// The digits after the point of a program's numbers.
struct CProgramDigits
{
    int position = 3;
    int speed = 2;
};

// What the first and last lines of a program depend on.
struct CProgramFrame
{
    // The length unit of the program.
    ELengthUnit units = ELengthUnit::Inches;
    bool floodCoolant = false;
    bool mistCoolant = false;
    // The safe height, as a program z.
    double safeZ = 0.0;
    // The machine's jog speed in the dialect's rate unit (CProgramDialect::GetRateUnit).
    double jogSpeed = 0.0;
    // Footer: the program started the spindle and controls it, so it stops it at the end.
    bool stopSpindle = false;
};

// Whether a move line travels at the rapid rate or cuts at the rate in force.
enum class EMoveLine
{
    Rapid,
    Cut,
};

// A full circle's way round, seen from above.
enum class ETurn
{
    Clockwise,
    CounterClockwise,
};

class CDialectWriter
{
  public:
    // A rate line is written again when the rate changes by more than this, per cent.
    static constexpr double RATE_CHANGE_PERCENT = 2.0;

    // The writer of a dialect, printing with the digits.
    [[nodiscard]] static std::unique_ptr<CDialectWriter> Make(EProgramDialect dialect,
                                                              CProgramDigits digits);

    virtual ~CDialectWriter() = default;
    CDialectWriter(const CDialectWriter&) = delete;
    CDialectWriter& operator=(const CDialectWriter&) = delete;

    // ---- the program's frame -------------------------------------------------------------------
    // The first lines: units, modes, coolant, and the move to the safe height.
    virtual void AppendHeader(CCodeBuffer& buffer, const CProgramFrame& frame) = 0;
    // The last lines: retract, spindle and coolant stop, program end (and whatever the dialect
    // needs after its end).
    virtual void AppendFooter(CCodeBuffer& buffer, const CProgramFrame& frame) = 0;
    // A summary line is the comment opening, a blank, the text and a blank, and the closing.
    [[nodiscard]] virtual std::string_view GetCommentOpen() const = 0;
    [[nodiscard]] virtual std::string_view GetCommentClose() const = 0;
    // Puts the summary into the finished program where the dialect's controllers read it; in
    // place, so that a long program is not copied.
    virtual void PlaceSummary(std::string& program, std::string_view summary) const = 0;

    // ---- moves (line replaced) -----------------------------------------------------------------
    // The rapid move to the height z.
    virtual void FormatSafeZ(std::string& line, double z) const = 0;
    // The move to the point, in x and y, or in x, y and z.
    virtual void FormatMove(std::string& line, EMoveLine kind, const CDPoint3D& point,
                            bool withZ) const = 0;
    // The full circle from start round centre, ending where it started.
    virtual void FormatCircle(std::string& line, ETurn turn, const CDPoint3D& centre,
                              const CDPoint3D& start) const = 0;

    // ---- rates (lines appended when due) -------------------------------------------------------
    // Before the plunge onto a pass's first point, for the style's feed and plunge rates:
    // currentRate becomes the plunge's rate.
    virtual void SetPlungeRate(CCodeBuffer& buffer, double& currentRate, double feed,
                               double plunge) = 0;
    // For the moves that follow at `rate`, worked out from the style's feed and plunge rates:
    // currentRate becomes the rate the moves run at.
    virtual void SetMoveRate(CCodeBuffer& buffer, double& currentRate, double rate, double feed,
                             double plunge) = 0;

    // ---- spindle and tools (lines appended) ----------------------------------------------------
    virtual void AppendSpindleSpeed(CCodeBuffer& buffer, int rpm) = 0;
    // Starts the spindle and waits until it has reached its speed.
    virtual void AppendSpindleOn(CCodeBuffer& buffer) = 0;
    virtual void AppendSpindleOff(CCodeBuffer& buffer) = 0;
    // The command that asks an automatic changer for the tool number (only for a dialect whose
    // description has a tool change).
    virtual void AppendToolChange(CCodeBuffer& buffer, int toolNumber) = 0;
    // Stops the program until the operator has done what the request (safe comment text) says.
    virtual void AppendOperatorStop(CCodeBuffer& buffer, std::string_view request) = 0;

  protected:
    explicit CDialectWriter(CProgramDigits digits) : m_digits(digits) {}

    // The value appended with the position or the speed digits.
    void AppendPosition(std::string& line, double value) const;
    void AppendSpeed(std::string& line, double value) const;

    // The line being built, kept so that its storage is reused from line to line.
    std::string m_line;

  private:
    CProgramDigits m_digits;
};
