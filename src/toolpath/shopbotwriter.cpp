// The ShopBot dialect: two-letter commands with comma-separated values, comments from "'" to the
// line's end, move speeds per second set apart for XY and Z ("MS"), and a subroutine after the
// program's end that warns when the machine's unit setting differs from the program's.
#include "core/programmingerror.h"
#include "core/stringtable.h"
#include "core/utilities.h"
#include "toolpath/dialectwriter.h"

#include <array>
#include <memory>
#include <string>

namespace {

constexpr unsigned kUnitsMetricWarning = 1096;
constexpr unsigned kUnitsInchWarning = 1097;
constexpr unsigned kTurnOnFlood = 1101;
constexpr unsigned kTurnOnMist = 1102;

// A jog speed this small (output rate unit) is no setting: the controller's own is kept.
constexpr double kMinimumJogSpeed = 0.01;

class CShopBotWriter final : public CDialectWriter
{
  public:
    explicit CShopBotWriter(CProgramDigits digits) : CDialectWriter(digits) {}

    void AppendHeader(CCodeBuffer& buffer, const CProgramFrame& frame) override
    {
        buffer.Append("'Setup configuration");
        buffer.Append("SA,");
        // The machine has no coolant command: the operator turns it on.
        for (const auto& [on, text] : {std::pair{frame.floodCoolant, kTurnOnFlood},
                                       std::pair{frame.mistCoolant, kTurnOnMist}}) {
            if (!on) continue;
            buffer.Append("'" + GetResourceString(text));
            buffer.Append("PAUSE");
        }
        // The machine's variable 25 holds its unit setting: 0 inches, 1 millimetres.
        buffer.Append(frame.units == ELengthUnit::Millimetres
                          ? "IF %(25) = 0 THEN GOSUB UnitsWarning"
                          : "IF %(25) = 1 THEN GOSUB UnitsWarning");
        if (frame.jogSpeed > kMinimumJogSpeed) {
            m_line.assign("JS, ");
            AppendSpeed(m_line, frame.jogSpeed);
            m_line.append(", ");
            AppendSpeed(m_line, frame.jogSpeed);
            buffer.Append(m_line);
        }
        FormatSafeZ(m_line, frame.safeZ);
        buffer.Append(m_line);
    }

    void AppendFooter(CCodeBuffer& buffer, const CProgramFrame& frame) override
    {
        buffer.Append("JH,");
        if (frame.stopSpindle) buffer.Append("SO, 1,0");
        buffer.Append("END");
        buffer.Append("");
        // Called by the header when the machine's unit setting disagrees with the program: the
        // answer No goes back to the program, any other reaches the END below it.
        buffer.Append("UnitsWarning:");
        buffer.Append("MSGBOX(" +
                      GetResourceString(frame.units == ELengthUnit::Millimetres
                                            ? kUnitsMetricWarning
                                            : kUnitsInchWarning) +
                      ", YesNo, Units Error)");
        buffer.Append("IF &MsgAnswer=No RETURN");
        buffer.Append("END");
    }

    [[nodiscard]] std::string_view GetCommentOpen() const override { return "'"; }
    [[nodiscard]] std::string_view GetCommentClose() const override { return ""; }

    void PlaceSummary(std::string& program, std::string_view summary) const override
    {
        program.insert(0, summary);
    }

    void FormatSafeZ(std::string& line, double z) const override
    {
        line.assign("JZ, ");
        AppendPosition(line, z);
    }

    void FormatMove(std::string& line, EMoveLine kind, const CDPoint3D& point,
                    bool withZ) const override
    {
        // Jog (rapid) and move commands name the axes they take: 2 for X and Y, 3 with Z.
        if (kind == EMoveLine::Rapid)
            line.assign(withZ ? "J3, " : "J2, ");
        else
            line.assign(withZ ? "M3, " : "M2, ");
        AppendPosition(line, point.x);
        line.append(", ");
        AppendPosition(line, point.y);
        if (!withZ) return;
        line.append(", ");
        AppendPosition(line, point.z);
    }

    void FormatCircle(std::string& line, ETurn turn, const CDPoint3D& centre,
                      const CDPoint3D& start) const override
    {
        // No diameter (the centre's offset gives it), the end point and the centre's offset from
        // the start; then T (offsets), the direction (1 clockwise) and a full circle without
        // plunge, repetition or tabs.
        line.assign("CG, ");
        const std::array<double, 4> values = {start.x, start.y, centre.x - start.x,
                                              centre.y - start.y};
        for (const double value : values) {
            line.append(", ");
            AppendPosition(line, value);
        }
        line.append(turn == ETurn::Clockwise ? ", T, 1, 0, 1, 1, 1, 0, 1, 0"
                                             : ", T, 0, 0, 1, 1, 1, 0, 1, 0");
    }

    void SetPlungeRate(CCodeBuffer& buffer, double& currentRate, double feed,
                       double plunge) override
    {
        currentRate = plunge;
        SetSpeeds(buffer, feed, plunge);
    }

    void SetMoveRate(CCodeBuffer& buffer, double& currentRate, double rate, double feed,
                     double plunge) override
    {
        // The machine chooses between the XY and the Z speed by the axes a move takes, so the
        // speeds are the style's whatever the move; the rate counts the move's time.
        SetSpeeds(buffer, feed, plunge);
        currentRate = rate;
    }

    void AppendSpindleSpeed(CCodeBuffer& buffer, int rpm) override
    {
        m_line.assign("TR, ");
        m_line.append(std::to_string(rpm));
        m_line.append(", 1");
        buffer.Append(m_line);
    }

    void AppendSpindleOn(CCodeBuffer& buffer) override
    {
        // The pause lets the spindle reach its speed before the tool enters the stock.
        buffer.Append("SO, 1, 1");
        buffer.Append("PAUSE 5");
    }

    void AppendSpindleOff(CCodeBuffer& buffer) override { buffer.Append("SO, 1, 0"); }

    // The dialect describes its tool changes as manual, so the program stops for the operator
    // instead; a writer asked anyway would leave the old tool in the spindle.
    void AppendToolChange(CCodeBuffer& /*buffer*/, int /*toolNumber*/) override
    {
        StopOnProgrammingError("a ShopBot program asked for an automatic tool change");
    }

    void AppendOperatorStop(CCodeBuffer& buffer, std::string_view request) override
    {
        m_line.assign("'");
        m_line.append(request);
        buffer.Append(m_line);
        buffer.Append("PAUSE");
    }

  private:
    // The XY and Z move speeds, written when either changes.
    void SetSpeeds(CCodeBuffer& buffer, double feed, double plunge)
    {
        if (!(PercentDifference(plunge, m_lastZSpeed) > RATE_CHANGE_PERCENT ||
              PercentDifference(feed, m_lastXYSpeed) > RATE_CHANGE_PERCENT))
            return;
        m_line.assign("MS, ");
        AppendSpeed(m_line, feed);
        m_line.append(", ");
        AppendSpeed(m_line, plunge);
        buffer.Append(m_line);
        m_lastXYSpeed = feed;
        m_lastZSpeed = plunge;
    }

    // The speeds last written; none before the first.
    double m_lastXYSpeed = 0.0;
    double m_lastZSpeed = 0.0;
};

}  // namespace

std::unique_ptr<CDialectWriter> MakeShopBotWriter(CProgramDigits digits)
{
    return std::make_unique<CShopBotWriter>(digits);
}
