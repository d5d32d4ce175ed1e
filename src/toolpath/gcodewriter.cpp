// The G-code dialect (RS-274, as LinuxCNC and most small controllers read it): words of a letter
// and a number, comments in parentheses, feeds per minute, a program between two "%" lines.
#include "core/utilities.h"
#include "toolpath/dialectwriter.h"

#include <array>
#include <cassert>
#include <memory>
#include <string>

namespace {

class CGCodeWriter final : public CDialectWriter
{
  public:
    explicit CGCodeWriter(CProgramDigits digits) : CDialectWriter(digits) {}

    void AppendHeader(CCodeBuffer& buffer, const CProgramFrame& frame) override
    {
        buffer.Append("%");
        buffer.Append(frame.units == ELengthUnit::Millimetres ? "G21" : "G20");
        // No cutter radius compensation, no tool length offset, absolute positions, feeds per
        // minute.
        for (const char* mode : {"G40", "G49", "G90", "G94"})
            buffer.Append(mode);
        if (frame.mistCoolant) buffer.Append("M07");
        if (frame.floodCoolant) buffer.Append("M08");
        FormatSafeZ(m_line, frame.safeZ);
        buffer.Append(m_line);
    }

    void AppendFooter(CCodeBuffer& buffer, const CProgramFrame& frame) override
    {
        FormatSafeZ(m_line, frame.safeZ);
        buffer.Append(m_line);
        buffer.Append("G00 X0 Y0");
        if (frame.stopSpindle) buffer.Append("M05");
        if (frame.mistCoolant || frame.floodCoolant) buffer.Append("M09");
        buffer.Append("M02");
        buffer.Append("%");
    }

    [[nodiscard]] std::string_view GetCommentOpen() const override { return "("; }
    [[nodiscard]] std::string_view GetCommentClose() const override { return " )"; }

    void PlaceSummary(std::string& program, std::string_view summary) const override
    {
        // A controller reads nothing before the "%" line that opens the program.
        std::size_t split = 0;
        if (program.starts_with("%")) {
            const auto lineEnd = program.find('\n');
            split = lineEnd == std::string::npos ? program.size() : lineEnd + 1;
        }
        program.insert(split, summary);
    }

    void FormatSafeZ(std::string& line, double z) const override
    {
        line.assign("G00 Z");
        AppendPosition(line, z);
    }

    void FormatMove(std::string& line, EMoveLine kind, const CDPoint3D& point,
                    bool withZ) const override
    {
        line.assign(kind == EMoveLine::Rapid ? "G00 X" : "G01 X");
        AppendPosition(line, point.x);
        line.append(" Y");
        AppendPosition(line, point.y);
        if (!withZ) return;
        line.append(" Z");
        AppendPosition(line, point.z);
    }

    void FormatCircle(std::string& line, ETurn turn, const CDPoint3D& centre,
                      const CDPoint3D& start) const override
    {
        // The end point (the start: a full circle) and the centre's offset from the start, in the
        // XY plane.
        line.assign(turn == ETurn::Clockwise ? "G17 G02" : "G17 G03");
        static constexpr std::array<std::string_view, 4> kWords = {" X", " Y", " I", " J"};
        const std::array<double, 4> values = {start.x, start.y, centre.x - start.x,
                                              centre.y - start.y};
        for (std::size_t i = 0; i < values.size(); ++i) {
            line.append(kWords[i]);
            AppendPosition(line, values[i]);
        }
    }

    void SetPlungeRate(CCodeBuffer& buffer, double& currentRate, double /*feed*/,
                       double plunge) override
    {
        // One feed serves every axis: the plunge's rate is written for the plunge.
        if (currentRate < kNoRate || PercentDifference(currentRate, plunge) > RATE_CHANGE_PERCENT) {
            AppendFeed(buffer, plunge);
            currentRate = plunge;
        }
    }

    void SetMoveRate(CCodeBuffer& buffer, double& currentRate, double rate, double /*feed*/,
                     double /*plunge*/) override
    {
        if (PercentDifference(rate, currentRate) > RATE_CHANGE_PERCENT) {
            AppendFeed(buffer, rate);
            currentRate = rate;
        }
    }

    void AppendSpindleSpeed(CCodeBuffer& buffer, int rpm) override
    {
        m_line.assign("S ");
        m_line.append(std::to_string(rpm));
        buffer.Append(m_line);
    }

    void AppendSpindleOn(CCodeBuffer& buffer) override
    {
        // The dwell lets the spindle reach its speed before the tool enters the stock: five
        // seconds (G04's P counts seconds on standard controllers, never milliseconds here).
        buffer.Append("M03");
        buffer.Append("G04 P5");
    }

    void AppendSpindleOff(CCodeBuffer& buffer) override { buffer.Append("M05"); }

    void AppendToolChange(CCodeBuffer& buffer, int toolNumber) override
    {
        m_line.assign("T");
        m_line.append(std::to_string(toolNumber));
        m_line.append(" M06");
        buffer.Append(m_line);
    }

    void AppendOperatorStop(CCodeBuffer& buffer, std::string_view request) override
    {
        m_line.assign("M00 (");
        m_line.append(request);
        m_line.append(")");
        buffer.Append(m_line);
    }

  private:
    // A rate in force below this is none yet: the first plunge always writes its feed.
    static constexpr double kNoRate = 1e-5;

    void AppendFeed(CCodeBuffer& buffer, double rate)
    {
        m_line.assign("F");
        AppendSpeed(m_line, rate);
        buffer.Append(m_line);
    }
};

}  // namespace

std::unique_ptr<CDialectWriter> MakeGCodeWriter(CProgramDigits digits)
{
    return std::make_unique<CGCodeWriter>(digits);
}
