// CToolPather: the moves of the machine program (WriteSequence), in the words of the dialect's
// writer (dialectwriter.h).
#include "core/constants.h"
#include "core/stringtable.h"
#include "toolpath/programtext.h"
#include "toolpath/toolpather.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <ostream>
#include <string_view>

namespace {

// Tool-change messages: a warning once per program when the operator must change tools, and when
// the dialect has no command to ask the changer.
constexpr unsigned kManualToolChanges = 1099;
constexpr unsigned kNoToolChangeCommand = 2050;
// A tool whose settings would stall the machine or leave the changer without a number; %s names
// the tool.
constexpr unsigned kRateNotAboveZero = 2052;
constexpr unsigned kNoToolNumberForChanger = 2053;
constexpr unsigned kChangeToTool = 2320;  // "Change to tool %1, %2": the operator's stop

// The smallest full circle written as an arc: two units of the last digit printed, and never
// below a tenth of a thousandth of an inch (controllers refuse arcs of half that as zero-radius).
constexpr double kSmallestArcDigits = 2.0;
constexpr double kSmallestArcInches = 0.0001;

TOOL_CONSTANTS::STYLE_TYPE Style(int style)
{
    return static_cast<TOOL_CONSTANTS::STYLE_TYPE>(style);
}

// A value printed with `digits` decimals, into a small reusable buffer (comparing printed depths
// tells whether a move changes z as the program will show it).
class CPrinted
{
  public:
    void Print(double value, int digits)
    {
        m_value = value;
        const auto result = std::to_chars(m_buffer.data(), m_buffer.data() + m_buffer.size(), value,
                                          std::chars_format::fixed, digits);
        m_size =
            result.ec == std::errc{} ? static_cast<std::size_t>(result.ptr - m_buffer.data()) : 0;
    }
    [[nodiscard]] double Value() const { return m_value; }
    [[nodiscard]] std::string_view View() const { return {m_buffer.data(), m_size}; }

  private:
    double m_value = 0.0;
    std::array<char, 340> m_buffer{};
    std::size_t m_size = 0;
};

}  // namespace

// ---- line builders -------------------------------------------------------------------------

CDPoint3D CToolPather::ToProgram(const CDPoint3D& point) const
{
    CDPoint3D p = point;
    m_output.TransformPoint3D(p);
    return p;
}

void CToolPather::AppendSafeZ(CCodeBuffer& buffer)
{
    m_writer->FormatSafeZ(m_line, ToProgram(CDPoint3D(0, 0, m_safeZ)).z);
    buffer.Append(m_line);
}

void CToolPather::WriteBuffer(std::ostream& file, CCodeBuffer& buffer)
{
    const std::string& text = buffer.GetText();
    file.write(text.data(), static_cast<std::streamsize>(text.size()));
    buffer.ClearText();
    m_lastLine = buffer.GetLast();
}

// ---- moves ---------------------------------------------------------------------------------

// The settings of one sequence, looked up once: its tool and, per style the run uses, the
// rates in the program's rate unit and the spindle speed.
struct CToolPather::CSequenceSettings
{
    struct CStyleSettings
    {
        bool used = false;
        double feed = 0.0;
        double plunge = 0.0;
        int rpm = 0;
    };

    bool drag = false;
    int passes = 1;
    int firstStyle = 2;
    double toolRadius = 0.0;
    bool ballEnd = false;
    // Indexed by style number 1 (EDGE), 2 (SLOT), 3 (SCRATCH); 0 unused.
    std::array<CStyleSettings, 4> styles{};
};

bool CToolPather::CheckSequence(const CToolPathSequence& sequence,
                                const CCutToolPathConfig& resolved, bool finish,
                                CSequenceSettings& settings)
{
    const CResultWMessages toolCheck = resolved.CheckTool();
    if (toolCheck.Failed()) {
        m_cutMessages &= toolCheck;
        return false;
    }
    const std::string description = resolved.GetToolDescription(true);
    bool ok = true;

    settings.drag = resolved.IsDragTool();
    if (settings.drag) resolved.GetDragPasses(settings.passes);
    settings.passes = std::max(1, settings.passes);
    settings.toolRadius = resolved.GetToolDiameter() / 2;
    settings.ballEnd = resolved.GetToolEndType() == CMillToolGeometry::END_BALL;

    int found = 0;
    int kind = 0;
    int style = 0;
    sequence.points.GetFirstMoveKinds(found, kind, style);
    settings.firstStyle = style != 0 ? style : (settings.drag ? 3 : 2);
    settings.styles[static_cast<std::size_t>(settings.firstStyle)].used = true;
    for (const CToolPathPoint& point : sequence.points) {
        point.GetMoveKind(kind, style);
        if (style != 0) settings.styles[static_cast<std::size_t>(style)].used = true;
    }

    bool ratesOk = true;
    for (int s = 1; s <= 3; ++s) {
        auto& styleSettings = settings.styles[static_cast<std::size_t>(s)];
        if (!styleSettings.used) continue;
        resolved.GetFeedRate(styleSettings.feed, Style(s), finish, m_outputRateUnits);
        resolved.GetPlungeRate(styleSettings.plunge, Style(s), finish, m_outputRateUnits);
        if (!settings.drag) resolved.GetSpindleRPM(styleSettings.rpm, Style(s), finish);
        // A zero rate would stall the machine on a move (or make the controller refuse the
        // program) and give an endless machining time.
        if (!(styleSettings.feed > 0.0) || !(styleSettings.plunge > 0.0) ||
            !std::isfinite(styleSettings.feed) || !std::isfinite(styleSettings.plunge))
            ratesOk = false;
    }
    if (!ratesOk) {
        m_cutMessages.AddError(GetResourceStringWith(kRateNotAboveZero, description));
        ok = false;
    }

    const bool newTool = m_currentToolID != resolved.GetLibraryToolToUse();
    if (newTool && !ChangerCanName(resolved, description)) ok = false;
    return ok;
}

bool CToolPather::ChangerCanName(const CCutToolPathConfig& resolved, const std::string& description)
{
    if (!m_toolChanger || !CProgramDialect::Of(m_dialect).toolChange ||
        ParseToolNumber(resolved.GetToolNumber()))
        return true;
    m_cutMessages.AddError(GetResourceStringWith(kNoToolNumberForChanger, description));
    return false;
}

void CToolPather::ChangeTool(CCodeBuffer& buffer, const CCutToolPathConfig& resolved)
{
    const bool first = m_currentToolID.empty();
    m_currentToolID = resolved.GetLibraryToolToUse();
    if (!first || !m_openingApart) {
        PutInTool(buffer, resolved, first);
        return;
    }
    // The opening is written at the end; the passes go on from the safe height it ends at.
    m_openingTool = resolved;
    m_openingLastLine = buffer.GetLast();
    CCodeBuffer opening;
    AppendSafeZ(opening);
    buffer.SetLast(opening.GetLast());
}

void CToolPather::PutInTool(CCodeBuffer& buffer, const CCutToolPathConfig& resolved, bool first)
{
    const bool automatic = m_toolChanger && CProgramDialect::Of(m_dialect).toolChange;
    if (m_toolChanger && !automatic) m_warnings.AddWarning(kNoToolChangeCommand);
    if (first && !automatic) return;

    // No tool is ever changed in a turning spindle: it is stopped here and started again, with
    // its dwell, before the new tool's first move. (Before the first tool no pass has run.)
    AppendSafeZ(buffer);
    if (!first && m_spindleControl && m_spindleOn) {
        m_writer->AppendSpindleOff(buffer);
        m_spindleOn = false;
        m_currentRPM = 0;
    }
    const std::string number = SafeCommentText(resolved.GetToolNumber());
    const std::string description = SafeCommentText(resolved.GetToolDescription(true));
    if (automatic) {
        m_writer->AppendToolChange(buffer, *ParseToolNumber(resolved.GetToolNumber()));
        return;
    }
    if (!m_toolChangeWarned) {
        m_toolChangeWarned = true;
        m_warnings.AddWarning(kManualToolChanges);
    }
    // The program stops until the operator has put the named tool in.
    m_writer->AppendOperatorStop(
        buffer, GetResourceStringWithArguments(kChangeToTool, {number, description}));
}

void CToolPather::WriteOpening(std::string& out)
{
    if (!m_openingTool) return;
    CCodeBuffer buffer;
    buffer.SetLast(m_openingLastLine);
    if (ChangerCanName(*m_openingTool, m_openingTool->GetToolDescription(true)))
        PutInTool(buffer, *m_openingTool, true);
    // Where every pass begins, and where the passes written after the opening went on from.
    AppendSafeZ(buffer);
    out += buffer.GetText();
}

void CToolPather::WriteSequence(std::ostream& file, const CToolPathGroup& group,
                                CCancelToken cancel)
{
    CCodeBuffer& buffer = m_passText;
    buffer.ClearText();
    buffer.SetLast(m_lastLine);
    for (const bool finish : {false, true}) {
        const CToolPathSequenceArray& sequences = finish ? group.finalRuns : group.regularRuns;
        for (const CToolPathSequence& sequence : sequences) {
            if (cancel.IsCancelled()) break;
            if (sequence.points.empty()) continue;
            CCutToolPathConfig resolved;
            sequence.config->GetResolvedCopy(resolved);
            resolved.PinToolLibrary(m_libraries.tools);
            CSequenceSettings settings;
            if (!CheckSequence(sequence, resolved, finish, settings)) continue;
            for (int pass = 0; pass < settings.passes; ++pass) {
                buffer.ClearText(PASS_TEXT_RESERVE);
                if (m_currentToolID != resolved.GetLibraryToolToUse()) ChangeTool(buffer, resolved);
                WritePass(file, buffer, sequence, settings, cancel);
                WriteBuffer(file, buffer);
            }
        }
    }
    m_lastLine = buffer.GetLast();
}

// What a pass carries from one point to the next as its lines are written.
struct CToolPather::CPassState
{
    CToolPathRun* statistics = nullptr;
    const CSequenceSettings* settings = nullptr;
    int style = 2;
    int kind = CToolPathPoint::PLUNGE;
    // Where the tool is (after the surface adjustment).
    CToolPathPoint prev;
    // The printed depth of the last line appended and of the point at hand; two buffers that
    // swap roles, so that a depth is printed once however many points share it.
    std::array<CPrinted, 2> zTexts;
    std::size_t lastZ = 0;
    // The rate the time of the moves is counted at, per minute in the part's unit.
    double timeRate = 0.0;

    [[nodiscard]] const CSequenceSettings::CStyleSettings& Rates() const
    {
        return settings->styles[static_cast<std::size_t>(style)];
    }
};

void CToolPather::WritePass(std::ostream& file, CCodeBuffer& buffer,
                            const CToolPathSequence& sequence, const CSequenceSettings& settings,
                            CCancelToken cancel)
{
    const CToolPathPointsArray& run = sequence.points;
    CPassState pass;
    pass.statistics = &GetRun(*sequence.config);
    pass.settings = &settings;
    pass.style = settings.firstStyle;
    WriteApproach(buffer, run.front(), pass);
    for (std::size_t index = 0; index < run.size(); ++index) {
        if (cancel.IsCancelled()) break;
        if (WriteMove(file, buffer, run[index], pass)) FollowFlags(buffer, run, index, pass);
    }
    AppendSafeZ(buffer);
}

void CToolPather::WriteApproach(CCodeBuffer& buffer, const CToolPathPoint& first, CPassState& pass)
{
    // Up to the safe height, across above the first point, the spindle on, and down to the
    // approach clearance above it; the move onto the point is a plunge.
    AppendSafeZ(buffer);
    pass.statistics->UpdateZ(m_safeZ);
    CToolPathPoint approachStart = first;
    approachStart.z -= m_approachClearance;
    const CToolPathPoint approach =
        AdjustToSurface(approachStart, pass.settings->toolRadius, pass.settings->ballEnd);
    m_writer->FormatMove(m_line, EMoveLine::Rapid, ToProgram(approach), false);
    buffer.Append(m_line);
    pass.statistics->UpdateXY(approach);
    SetPassSpindle(buffer, pass.Rates().rpm);
    m_writer->FormatMove(m_line, EMoveLine::Rapid, ToProgram(approach), true);
    buffer.Append(m_line);
    pass.zTexts[pass.lastZ].Print(approach.z, m_positionDigits);
    m_writer->SetPlungeRate(buffer, m_currentRate, pass.Rates().feed, pass.Rates().plunge);
    pass.timeRate = CUnits::ConvertRate(m_currentRate, m_outputRateUnits, m_partRateUnits);
    pass.prev = approach;
    pass.kind = CToolPathPoint::PLUNGE;
}

void CToolPather::SetPassSpindle(CCodeBuffer& buffer, int rpm)
{
    if (rpm != m_currentRPM) {
        m_currentRPM = rpm;
        if (m_spindleControl) {
            m_writer->AppendSpindleSpeed(buffer, rpm);
            if (rpm == 0) {
                if (m_spindleOn) m_writer->AppendSpindleOff(buffer);
                m_spindleOn = false;
            } else {
                if (!m_spindleOn) m_writer->AppendSpindleOn(buffer);
                m_spindleOn = true;
            }
        }
    }
    if (m_firstRPM == -1) m_firstRPM = m_currentRPM;
}

bool CToolPather::IsWritableCircle(const CDPoint3D& centre, const CDPoint3D& start) const
{
    // The controller draws the circle round the centre it reads back from the printed offsets;
    // a radius the printed digits cannot hold reads as zero, which a controller refuses. Such a
    // circle is no wider than the program's resolution, so leaving it out leaves the tool where
    // the circle would have ended.
    CDPoint3D c = centre;
    CDPoint3D s = start;
    m_output.TransformPoint3D(c);
    m_output.TransformPoint3D(s);
    const double scale = std::pow(10.0, m_positionDigits);
    const double i = std::round((c.x - s.x) * scale) / scale;
    const double j = std::round((c.y - s.y) * scale) / scale;
    const double smallest =
        std::max(kSmallestArcDigits / scale,
                 CUnits::ConvertLength(kSmallestArcInches, ELengthUnit::Inches, m_outputUnits));
    return std::hypot(i, j) >= smallest;
}

bool CToolPather::WriteMove(std::ostream& file, CCodeBuffer& buffer, const CToolPathPoint& point,
                            CPassState& pass)
{
    CToolPathPoint pt = AdjustToSurface(point, pass.settings->toolRadius, pass.settings->ballEnd);
    CToolPathRun& statistics = *pass.statistics;
    const bool circle =
        pass.kind == CToolPathPoint::CIRCLE_CW || pass.kind == CToolPathPoint::CIRCLE_CCW;
    std::size_t nextZ = pass.lastZ;
    double radius = 0.0;
    if (circle) {
        if (!IsWritableCircle(pt, pass.prev)) return true;
        m_writer->FormatCircle(m_line,
                               pass.kind == CToolPathPoint::CIRCLE_CW ? ETurn::Clockwise
                                                                      : ETurn::CounterClockwise,
                               ToProgram(pt), ToProgram(pass.prev));
        radius = pt.GetDistanceXY(pass.prev);
        statistics.UpdateXY(CDPoint3D(pt.x + radius, pt.y + radius, 0));
        statistics.UpdateXY(CDPoint3D(pt.x - radius, pt.y - radius, 0));
    } else {
        if (pt.z != pass.zTexts[pass.lastZ].Value()) {
            nextZ = 1 - pass.lastZ;
            pass.zTexts[nextZ].Print(pt.z, m_positionDigits);
        }
        const bool withZ = pass.zTexts[nextZ].View() != pass.zTexts[pass.lastZ].View();
        m_writer->FormatMove(m_line,
                             pass.kind == CToolPathPoint::RAPID ? EMoveLine::Rapid : EMoveLine::Cut,
                             ToProgram(pt), withZ);
        if (withZ)
            statistics.UpdateXYZ(pt);
        else
            statistics.UpdateXY(pt);
    }

    const bool same = m_line == buffer.GetLast();
    if (same) return point.GetFlags() != 0;
    if (circle) {
        const double length = kTwoPi * radius;
        statistics.distance += length;
        statistics.time += length / pass.timeRate;
        // The tool ends the circle where it started.
        pt = pass.prev;
    } else if (pass.kind != CToolPathPoint::RAPID) {
        const double length = pass.prev.GetDistance(pt);
        statistics.distance += length;
        statistics.time += length / pass.timeRate;
    }
    pass.lastZ = nextZ;
    pass.prev = pt;
    buffer.Append(m_line);
    // A long pass goes out in pieces of the reserved size, so its text never grows.
    if (buffer.GetText().size() + m_line.size() + CCodeBuffer::LINE_END.size() > PASS_TEXT_RESERVE)
        WriteBuffer(file, buffer);
    return true;
}

void CToolPather::FollowFlags(CCodeBuffer& buffer, const CToolPathPointsArray& run,
                              std::size_t index, CPassState& pass)
{
    // The point's flags set the kind and style of the moves that leave it; a ramp's rate is
    // worked out anew at every point.
    const CToolPathPoint& point = run[index];
    if (point.GetFlags() == 0 && pass.kind != CToolPathPoint::RAMP) return;
    int kind = 0;
    int style = 0;
    point.GetMoveKind(kind, style);
    bool restyled = false;
    if (style != 0 && style != pass.style) {
        restyled = true;
        pass.style = style;
        const int styleRPM = pass.Rates().rpm;
        if (styleRPM != m_currentRPM) {
            m_currentRPM = styleRPM;
            m_writer->AppendSpindleSpeed(buffer, styleRPM);
        }
    }
    if (!restyled && kind == 0 && pass.kind != CToolPathPoint::RAMP) return;
    if (kind != 0) pass.kind = kind;
    if (pass.kind != CToolPathPoint::RAPID) {
        const auto& rates = pass.Rates();
        double rate = m_currentRate;
        GetMoveRate(rate, rates.feed, rates.plunge, pass.kind, run, index);
        m_writer->SetMoveRate(buffer, m_currentRate, rate, rates.feed, rates.plunge);
    }
    pass.timeRate = CUnits::ConvertRate(m_currentRate, m_outputRateUnits, m_partRateUnits);
}
