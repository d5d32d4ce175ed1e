// CToolPather: the first and last lines of a machine program, and the machining summary that
// opens it.
#include "core/stringtable.h"
#include "core/units.h"
#include "cuts/parts/basepart.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"
#include "toolpath/programtext.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <array>
#include <ostream>
#include <vector>

namespace {

constexpr unsigned kUnitsMetricWarning = 1096;
constexpr unsigned kUnitsInchWarning = 1097;
constexpr unsigned kTurnOnFlood = 1101;
constexpr unsigned kTurnOnMist = 1102;

// The summary's texts.
constexpr unsigned kMaterialBeingMachined = 369;
constexpr unsigned kTotalMachiningTime = 454;
constexpr unsigned kToolText = 912;
constexpr unsigned kMinutes = 1106;
constexpr unsigned kTotalMachiningDistance = 1107;
constexpr unsigned kToolMovementBounds = 1108;
constexpr unsigned kZeroAtTop = 1109;
constexpr unsigned kZeroAtBottom = 1110;
constexpr unsigned kPartBeingMade = 1111;
constexpr unsigned kAxisNames[3] = {1112, 1113, 1114};
constexpr unsigned kMin = 1115;
constexpr unsigned kMax = 1116;
constexpr unsigned kIndividualToolUse = 1117;
constexpr unsigned kSetSpindleSpeed = 1118;
constexpr unsigned kRPM = 1119;
// The XY origin texts by origin type 0 to 4.
constexpr std::array<unsigned, 5> kOriginTexts = {834, 835, 837, 840, 841};

// A jog speed this small (output rate unit) is no setting: the controller's own is kept.
constexpr double kMinimumJogSpeed = 0.01;

// The first rate unit, in their listed order, that is metric with a metric program and per
// minute or per second as the dialect wants.
ERateUnit ChooseRateUnit(ELengthUnit outputUnits, bool perSecond)
{
    std::vector<CUnits::CRateDescription> descriptions;
    CUnits::GetRateDescriptions(descriptions);
    const bool metric = outputUnits == ELengthUnit::Millimetres;
    for (const auto& description : descriptions)
        if (CUnits::IsMetricRate(description.id) == metric &&
            CUnits::IsPerSecondRate(description.id) == perSecond)
            return description.id;
    return ERateUnit::InchesPerMinute;
}

const std::string& Text(unsigned id)
{
    return GetResourceString(id);
}

}  // namespace

// ---- header and footer ---------------------------------------------------------------------

void CToolPather::WriteHeader(std::ostream& file)
{
    if (WritesGCode())
        WriteGCodeHeader(file);
    else
        WriteShopBotHeader(file);
}

void CToolPather::WriteFooter(std::ostream& file)
{
    if (WritesGCode())
        WriteGCodeFooter(file);
    else
        WriteShopBotFooter(file);
}

void CToolPather::WriteGCodeHeader(std::ostream& file)
{
    CCodeBuffer buffer;
    buffer.Append("%");
    buffer.Append(m_outputUnits == ELengthUnit::Millimetres ? "G21" : "G20");
    m_outputRateUnits = ChooseRateUnit(m_outputUnits, false);
    // No cutter radius compensation, no tool length offset, absolute positions, feeds per minute.
    for (const char* mode : {"G40", "G49", "G90", "G94"})
        buffer.Append(mode);
    if (m_mistCoolant) buffer.Append("M07");
    if (m_floodCoolant) buffer.Append("M08");
    AppendSafeZ(buffer);
    WriteBuffer(file, buffer);
}

void CToolPather::WriteShopBotHeader(std::ostream& file)
{
    CCodeBuffer buffer;
    buffer.Append("'Setup configuration");
    buffer.Append("SA,");
    if (m_floodCoolant) {
        buffer.Append("'" + Text(kTurnOnFlood));
        buffer.Append("PAUSE");
    }
    if (m_mistCoolant) {
        buffer.Append("'" + Text(kTurnOnMist));
        buffer.Append("PAUSE");
    }
    // The machine's variable 25 holds its unit setting: 0 inches, 1 millimetres.
    buffer.Append(m_outputUnits == ELengthUnit::Millimetres
                      ? "IF %(25) = 0 THEN GOSUB UnitsWarning"
                      : "IF %(25) = 1 THEN GOSUB UnitsWarning");
    m_outputRateUnits = ChooseRateUnit(m_outputUnits, true);
    const CMillMachineConfiguration& machine = *m_libraries.machine;
    const double jog = CUnits::ConvertRate(machine.GetJogSpeed(), machine.GetDefaultRateUnits(),
                                           m_outputRateUnits);
    if (jog > kMinimumJogSpeed) {
        m_line.assign("JS, ");
        AppendSpeed(m_line, jog);
        m_line.append(", ");
        AppendSpeed(m_line, jog);
        buffer.Append(m_line);
    }
    AppendSafeZ(buffer);
    WriteBuffer(file, buffer);
}

void CToolPather::WriteGCodeFooter(std::ostream& file)
{
    CCodeBuffer buffer;
    buffer.SetLast(m_lastLine);
    AppendSafeZ(buffer);
    buffer.Append("G00 X0 Y0");
    if (m_spindleControl && m_spindleOn) {
        buffer.Append("M05");
        m_spindleOn = false;
    }
    if (m_mistCoolant || m_floodCoolant) buffer.Append("M09");
    buffer.Append("M02");
    buffer.Append("%");
    WriteBuffer(file, buffer);
}

void CToolPather::WriteShopBotFooter(std::ostream& file)
{
    CCodeBuffer buffer;
    buffer.SetLast(m_lastLine);
    buffer.Append("JH,");
    if (m_spindleControl && m_spindleOn) {
        buffer.Append("SO, 1,0");
        m_spindleOn = false;
    }
    buffer.Append("END");
    buffer.Append("");
    // Called by the header when the machine's unit setting disagrees with the program: the
    // answer No goes back to the program, any other reaches the END below it.
    buffer.Append("UnitsWarning:");
    buffer.Append(
        "MSGBOX(" +
        Text(m_outputUnits == ELengthUnit::Millimetres ? kUnitsMetricWarning : kUnitsInchWarning) +
        ", YesNo, Units Error)");
    buffer.Append("IF &MsgAnswer=No RETURN");
    buffer.Append("END");
    WriteBuffer(file, buffer);
}

// ---- summary -------------------------------------------------------------------------------

void CToolPather::GetSummary(std::string& out) const
{
    const std::string open = WritesGCode() ? "(" : "'";
    const std::string close = WritesGCode() ? " )" : "";
    const std::string end(CCodeBuffer::LINE_END);
    const CBasePart& part = GetPart();
    const auto line = [&](const std::string& text) {
        out += open + " " + text + " " + close + end;
    };
    const auto toOutput = [&](double length) {
        return CUnits::ConvertLength(length, part.GetUnits(), m_outputUnits);
    };
    const auto fixed = [](double value, int digits) {
        std::string text;
        AppendFixed(text, value, digits);
        return text;
    };
    const std::string unitName = CUnits::GetLengthUnitText(m_outputUnits, false);

    double totalTime = 0.0;
    double totalDistance = 0.0;
    CDPoint3D low(0, 0, 0);
    CDPoint3D high(0, 0, 0);
    bool anyExtent = false;
    for (const CToolPathRun& run : m_runs) {
        totalTime += run.time;
        totalDistance += run.distance;
        if (!run.HasExtent()) continue;
        if (!anyExtent) {
            low.Set(run.xMin, run.yMin, run.zMin);
            high.Set(run.xMax, run.yMax, run.zMax);
            anyExtent = true;
            continue;
        }
        low.Set(std::min(low.x, run.xMin), std::min(low.y, run.yMin), std::min(low.z, run.zMin));
        high.Set(std::max(high.x, run.xMax), std::max(high.y, run.yMax),
                 std::max(high.z, run.zMax));
    }
    // The transform flips z and may turn the XY axes: the corners are sorted again after it. A
    // program that recorded no position reports 0 bounds rather than the untouched extremes.
    std::array<double, 3> minima{};
    std::array<double, 3> maxima{};
    if (anyExtent) {
        m_output.TransformPoint3D(low);
        m_output.TransformPoint3D(high);
        minima = {std::min(low.x, high.x), std::min(low.y, high.y), std::min(low.z, high.z)};
        maxima = {std::max(low.x, high.x), std::max(low.y, high.y), std::max(low.z, high.z)};
    }

    line(Text(part.GetZOrigin() == 0 ? kZeroAtTop : kZeroAtBottom));
    const int originType = part.GetXYOriginType();
    line(Text(kOriginTexts[static_cast<std::size_t>(std::clamp(originType, 0, 4))]));
    out += open + " " + Text(kPartBeingMade) + ": " + SafeCommentText(part.GetName()) + ". " +
           close + end;
    out += open + " " + Text(kMaterialBeingMachined) + ": " +
           SafeCommentText(m_libraries.materials->GetName(part.GetMaterial())) + ". " + close + end;
    line(Text(kTotalMachiningTime) + ": " + fixed(totalTime, 1) + " " + Text(kMinutes));
    line(Text(kTotalMachiningDistance) + ": " + fixed(toOutput(totalDistance), 2) + " " + unitName);
    out += open + " " + Text(kToolMovementBounds) + ": " + close + end;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::string& name = Text(kAxisNames[axis]);
        out += open + " \t " + name + " " + Text(kMin) + ": " + fixed(minima[axis], 3) + "   " +
               name + " " + Text(kMax) + ": " + fixed(maxima[axis], 3) + " " + close + end;
    }
    out += end;
    out += open + " " + Text(kIndividualToolUse) + ": " + close + end;

    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const CToolPathRun& run = m_runs[i];
        // A tool gone from the library is named by its ID.
        CMillToolConfiguration tool;
        const bool known = m_libraries.tools->GetToolByID(run.toolID, tool);
        const CToolGeneralInfo& info = tool.GetGeneralInfo();
        out += open + " \t " + Text(kToolText) + " # " +
               SafeCommentText(known ? info.GetToolNumber() : "?") + ", " +
               SafeCommentText(known ? info.GetDescription() : run.toolID) + " " + close + end;
        out += open + " \t " + Text(kTotalMachiningTime) + ": " + fixed(run.time, 1) + " " +
               Text(kMinutes) + " " + close + end;
        out += open + " \t " + Text(kTotalMachiningDistance) + ": " +
               fixed(toOutput(run.distance), 2) + " " + unitName + " " + close + end;
        // Without a changer the operator sets the speed by hand for the first tool; the
        // program stops for every later change.
        if (i == 0 && !m_toolChanger)
            out += open + " \t " + Text(kSetSpindleSpeed) + " " + std::to_string(m_firstRPM) + " " +
                   Text(kRPM) + ". " + close + end;
        out += end;
    }
    out += end;
}

void CToolPather::AssembleProgram(std::string& program, std::string_view summary,
                                  EProgramDialect dialect)
{
    std::size_t split = 0;
    if (dialect == EProgramDialect::GCode && program.starts_with("%")) {
        const auto lineEnd = program.find('\n');
        split = lineEnd == std::string::npos ? program.size() : lineEnd + 1;
    }
    program.insert(split, summary);
}
