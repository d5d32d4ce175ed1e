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

namespace {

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
// Indexed by the same 0 to 2 as minima and maxima in GetSummary, so the order has to stay x, y, z.
constexpr unsigned kAxisNames[3] = {1112, 1113, 1114};
constexpr unsigned kMin = 1115;
constexpr unsigned kMax = 1116;
constexpr unsigned kIndividualToolUse = 1117;
constexpr unsigned kSetSpindleSpeed = 1118;
constexpr unsigned kRPM = 1119;
// The XY origin texts by origin type 0 to 4.
constexpr std::array<unsigned, 5> kOriginTexts = {834, 835, 837, 840, 841};

const std::string& Text(unsigned id)
{
    return GetResourceString(id);
}

}  // namespace

// ---- header and footer ---------------------------------------------------------------------

CProgramFrame CToolPather::GetProgramFrame() const
{
    CProgramFrame frame;
    frame.units = m_outputUnits;
    frame.floodCoolant = m_floodCoolant;
    frame.mistCoolant = m_mistCoolant;
    // The safe height goes through the same conversion as a point of the path; x and y are
    // fillers, and only the resulting z is kept.
    frame.safeZ = ToProgram(CDPoint3D(0, 0, m_safeZ)).z;
    const CMillMachineConfiguration& machine = *m_libraries.machine;
    // The rate unit must be settled before this runs: WriteHeader sets m_outputRateUnits first,
    // and WriteFooter relies on the value left from then.
    frame.jogSpeed = CUnits::ConvertRate(machine.GetJogSpeed(), machine.GetDefaultRateUnits(),
                                         m_outputRateUnits);
    // A stop is asked for only when the program controls the spindle and has it running.
    frame.stopSpindle = m_spindleControl && m_spindleOn;
    return frame;
}

// Sets m_outputRateUnits as well as writing, so it has to run before anything that converts a feed
// or calls GetProgramFrame.
void CToolPather::WriteHeader(std::ostream& file)
{
    // The header chooses the rate unit that every feed of the program is asked for in.
    m_outputRateUnits = CProgramDialect::Of(m_dialect).GetRateUnit(m_outputUnits);
    CCodeBuffer buffer;
    m_writer->AppendHeader(buffer, GetProgramFrame());
    WriteBuffer(file, buffer);
}

// Ends the program and brings the spindle state up to date. The frame is taken once, before
// m_spindleOn changes, so that the writer and the state update act on the same stopSpindle.
void CToolPather::WriteFooter(std::ostream& file)
{
    CCodeBuffer buffer;
    // The buffer is new, so it is handed m_lastLine before the writer appends to it; the header,
    // which opens the program, has no such step.
    buffer.SetLast(m_lastLine);
    const CProgramFrame frame = GetProgramFrame();
    m_writer->AppendFooter(buffer, frame);
    // Once the footer has been given the stop, the spindle counts as off, and a later frame does
    // not ask for it again.
    if (frame.stopSpindle) m_spindleOn = false;
    WriteBuffer(file, buffer);
}

// ---- summary -------------------------------------------------------------------------------

void CToolPather::GetSummary(std::string& out) const
{
    const std::string open(m_writer->GetCommentOpen());
    const std::string close(m_writer->GetCommentClose());
    const std::string end(CCodeBuffer::LINE_END);
    const CBasePart& part = GetPart();
    // The text goes between the comment marks unchanged, so names that come from the part or the
    // libraries are passed through SafeCommentText before they are joined in.
    const auto line = [&](const std::string& text) {
        out += open + " " + text + " " + close + end;
    };
    // For lengths only, which are in the part's unit. The movement bounds don't use it: they are
    // positions and go through m_output instead.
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
    // Tells the first run with an extent from later ones. Merging into the initial zeros would
    // pull the origin into the bounds: a single run from x 5 to x 9 would report a minimum of 0.
    bool anyExtent = false;
    for (const CToolPathRun& run : m_runs) {
        totalTime += run.time;
        totalDistance += run.distance;
        // A run without an extent still adds its time and distance to the totals above; it is left
        // out of the bounds alone.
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
        // If the transform negates z, corners at z 2 and 10 become -2 and -10, so the former low
        // corner now holds the maximum. Two opposite corners describe the whole box only while the
        // transform maps axes onto axes.
        minima = {std::min(low.x, high.x), std::min(low.y, high.y), std::min(low.z, high.z)};
        maxima = {std::max(low.x, high.x), std::max(low.y, high.y), std::max(low.z, high.z)};
    }

    line(Text(part.GetZOrigin() == 0 ? kZeroAtTop : kZeroAtBottom));
    const int originType = part.GetXYOriginType();
    // The clamp keeps the index inside the five texts: type -1 takes the first text and type 7 the
    // last.
    line(Text(kOriginTexts[static_cast<std::size_t>(std::clamp(originType, 0, 4))]));
    out += open + " " + Text(kPartBeingMade) + ": " + SafeCommentText(part.GetName()) + ". " +
           close + end;
    out += open + " " + Text(kMaterialBeingMachined) + ": " +
           SafeCommentText(m_libraries.materials->GetName(part.GetMaterial())) + ". " + close + end;
    // Run times are summed and printed without conversion, so CToolPathRun::time has to be in
    // minutes to match the text after it.
    line(Text(kTotalMachiningTime) + ": " + fixed(totalTime, 1) + " " + Text(kMinutes));
    line(Text(kTotalMachiningDistance) + ": " + fixed(toOutput(totalDistance), 2) + " " + unitName);
    out += open + " " + Text(kToolMovementBounds) + ": " + close + end;
    for (std::size_t axis = 0; axis < 3; ++axis) {
        const std::string& name = Text(kAxisNames[axis]);
        out += open + " \t " + name + " " + Text(kMin) + ": " + fixed(minima[axis], 3) + "   " +
               name + " " + Text(kMax) + ": " + fixed(maxima[axis], 3) + " " + close + end;
    }
    // An empty line without comment marks separates the totals from the list of tools.
    out += end;
    out += open + " " + Text(kIndividualToolUse) + ": " + close + end;

    // One block for each run, in the order of m_runs; a tool used by two runs is listed twice,
    // each time with that run's own time and distance.
    for (std::size_t i = 0; i < m_runs.size(); ++i) {
        const CToolPathRun& run = m_runs[i];
        // A tool gone from the library is named by its ID.
        CMillToolConfiguration tool;
        const bool known = m_libraries.tools->GetToolByID(run.toolID, tool);
        // Read only when the tool was found; otherwise the number is shown as a question mark.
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

// Works from its arguments alone, with a writer made for the given dialect instead of m_writer. A
// summary from GetSummary already carries m_writer's comment marks, so the dialect passed here
// should use the same ones.
void CToolPather::AssembleProgram(std::string& program, std::string_view summary,
                                  EProgramDialect dialect)
{
    CDialectWriter::Make(dialect, {})->PlaceSummary(program, summary);
}
