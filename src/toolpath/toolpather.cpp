#include "toolpath/toolpather.h"

#include "core/constants.h"
#include "cuts/parts/basepart.h"
#include "toolpath/adjustmentsurface.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <utility>

namespace {

constexpr unsigned kNonBallOnSurface = 647;
constexpr unsigned kOutsideSurface = 946;

// Moves shorter than this (part unit) have no direction to work a ramp rate out from.
constexpr double kRampSegmentMinimum = 1e-6;
// A ramp segment rising or falling less than this is level; one with less xy travel vertical.
constexpr double kRampLevel = 1e-7;

// The per-minute rate unit of a length unit.
ERateUnit PerMinuteRate(ELengthUnit unit)
{
    return unit == ELengthUnit::Millimetres ? ERateUnit::MillimetresPerMinute
                                            : ERateUnit::InchesPerMinute;
}

}  // namespace

CToolPather::CToolPather(ELengthUnit outputUnits, std::shared_ptr<const CBasePartContainer> part,
                         std::shared_ptr<const CAdjustmentSurface> surface,
                         EAxesRotation xyRotation, CToolPatherLibraries libraries)
    : m_part(std::move(part)),
      m_surface(std::move(surface)),
      m_libraries(std::move(libraries)),
      m_outputUnits(outputUnits),
      m_xyRotation(xyRotation)
{
    assert(m_part && m_part->GetPart() && "a tool-path generator needs a part");
    assert(m_libraries.machine && m_libraries.tools && m_libraries.materials &&
           "a tool-path generator needs its libraries");

    const ELengthUnit units = GetPart().GetUnits();
    const auto fromInches = [units](double inches) {
        return CUnits::ConvertLength(inches, ELengthUnit::Inches, units);
    };
    m_pointTolerance = fromInches(POINT_TOLERANCE_INCHES);
    m_minDepthRange = fromInches(MIN_DEPTH_RANGE_INCHES);
    m_minOffset = fromInches(MIN_OFFSET_INCHES);
    m_minHalfCutWidth = fromInches(MIN_HALF_CUT_WIDTH_INCHES);
    // The approach stops five units of the last printed digit above the run, and never closer
    // than a fixed clearance, so it is a real move even with few digits.
    const double digitsClearance =
        5.0 / std::pow(10.0, m_libraries.machine->GetPositionSignificantDigits());
    m_approachClearance = std::max(digitsClearance, fromInches(MIN_APPROACH_CLEARANCE_INCHES));
    Reset();
}

CToolPather::~CToolPather() = default;

std::unique_ptr<CToolPather> CToolPather::Create(ELengthUnit outputUnits,
                                                 std::shared_ptr<const CBasePartContainer> part,
                                                 std::shared_ptr<const CAdjustmentSurface> surface,
                                                 EAxesRotation xyRotation,
                                                 CToolPatherLibraries libraries)
{
    return std::make_unique<CToolPather>(outputUnits, std::move(part), std::move(surface),
                                         xyRotation, std::move(libraries));
}

void CToolPather::SetDialect(EProgramDialect dialect)
{
    m_dialect = dialect;
    m_writer = CDialectWriter::Make(m_dialect, {m_positionDigits, m_speedDigits});
}

const CBasePart& CToolPather::GetPart() const
{
    return *m_part->GetPart();
}

void CToolPather::Reset()
{
    const CMillMachineConfiguration& machine = *m_libraries.machine;
    m_toolChangeWarned = false;
    m_spindleControl = machine.GetUseSpeedChanger();
    m_toolChanger = false;
    m_floodCoolant = false;
    m_mistCoolant = false;
    m_surfaceToolWarned = false;
    m_plungeAxisWarned = false;
    m_firstRPM = -1;
    m_spindleOn = false;
    m_currentRPM = 0;
    m_currentToolID.clear();
    m_currentRate = 0.0;
    m_openingApart = false;
    m_openingTool.reset();
    m_openingLastLine.clear();

    const CBasePart& part = GetPart();
    m_partThickness = part.GetThickness();
    m_stock = part.GetStock(EToleranceKind::Coarse);
    m_partRateUnits = PerMinuteRate(part.GetUnits());
    m_safeZ = -CUnits::ConvertLength(machine.GetSafeZHeight(), machine.GetDefaultLengthUnits(),
                                     part.GetUnits());
    m_positionDigits = machine.GetPositionSignificantDigits();
    m_speedDigits = machine.GetSpeedSignificantDigits();
    m_writer = CDialectWriter::Make(m_dialect, {m_positionDigits, m_speedDigits});
    m_curveApproximation = CUnits::ConvertLength(machine.GetCurveApproximation(),
                                                 machine.GetDefaultLengthUnits(), part.GetUnits());
    BuildOutputMatrix();
    ClearAll();
    m_lastLine.clear();
}

void CToolPather::ClearAll()
{
    ClearCutMessages();
    m_warnings.Reset();
    m_runs.clear();
}

void CToolPather::ClearCutMessages()
{
    m_cutMessages.Reset();
    m_passRefusals.clear();
}

void CToolPather::BuildOutputMatrix()
{
    const CBasePart& part = GetPart();
    // The program counts from the part's XY origin.
    const CDPoint2D origin = part.GetXYOrigin();
    m_output.SetTranslation(-origin.x, -origin.y, 0);
    // z becomes a height, measured from the top or the bottom of the part.
    m_output.Multiply(CMatrix3DSlow().SetScale(1, 1, -1), 0);
    if (part.GetZOrigin() == 1)
        m_output.Multiply(CMatrix3DSlow().SetTranslation(0, 0, m_partThickness), 0);
    // A quarter turn, at the single-precision angle the rest of the program uses.
    constexpr double quarterTurn = kPi / 2;
    if (m_xyRotation == EAxesRotation::Minus90)
        m_output.Multiply(CMatrix3DSlow().SetRotation(-quarterTurn), 0);
    else if (m_xyRotation == EAxesRotation::Plus90)
        m_output.Multiply(CMatrix3DSlow().SetRotation(quarterTurn), 0);
    const double scale = CUnits::ConvertLength(1.0, part.GetUnits(), m_outputUnits);
    m_output.Multiply(CMatrix3DSlow().SetScale(scale, scale, scale), 0);
}

CToolPathRun& CToolPather::GetRun(const CCutToolPathConfig& config)
{
    std::string toolID = config.GetEffectiveToolID(GetPart().GetDefaultToolID());
    assert(!toolID.empty() && "a run needs a tool");
    const auto found = std::find_if(m_runs.begin(), m_runs.end(),
                                    [&](const CToolPathRun& run) { return run.toolID == toolID; });
    if (found != m_runs.end()) return *found;
    CToolPathRun& run = m_runs.emplace_back();
    run.toolID = std::move(toolID);
    return run;
}

CToolPathPoint CToolPather::AdjustToSurface(const CToolPathPoint& point,
                                            const CCutToolPathConfig& config)
{
    if (IsNone(m_surface.get())) return point;
    CCutToolPathConfig pinned = config;
    pinned.PinToolLibrary(m_libraries.tools);
    return AdjustToSurface(point, pinned.GetToolDiameter() / 2,
                           pinned.GetToolEndType() == CMillToolGeometry::END_BALL);
}

CToolPathPoint CToolPather::AdjustToSurface(const CToolPathPoint& point, double toolRadius,
                                            bool ballEnd)
{
    if (IsNone(m_surface.get())) return point;
    if (!ballEnd && !m_surfaceToolWarned) {
        m_surfaceToolWarned = true;
        m_cutMessages.AddWarning(kNonBallOnSurface);
    }
    CDPoint3D normal;
    if (!GetNormal(m_surface.get(), point.x, point.y, normal))
        m_warnings.AddWarning(kOutsideSurface);
    // The ball's centre lies r above the tip; the tip goes where the ball touches the surface.
    const CDPoint3D ballCentre(point.x, point.y, point.z + toolRadius);
    CToolPathPoint adjusted(ballCentre + normal * toolRadius);
    adjusted.SetFlags(point.GetFlags());
    return adjusted;
}

bool CToolPather::GetMoveRate(double& rate, double feed, double plunge, int kind,
                              const CToolPathPointsArray& run, std::size_t index)
{
    switch (kind) {
    case CToolPathPoint::PLUNGE:
        rate = plunge;
        return true;
    case CToolPathPoint::FEED:
    case CToolPathPoint::CIRCLE_CW:
    case CToolPathPoint::CIRCLE_CCW:
        rate = feed;
        return true;
    case CToolPathPoint::RAMP:
        break;
    default:
        return false;
    }
    const CToolPathPoint& from = run[index];
    for (std::size_t j = index + 1; j < run.size(); ++j) {
        const double d = from.GetDistance(run[j]);
        if (d <= kRampSegmentMinimum) continue;
        const double dxy = from.GetDistanceXY(run[j]);
        double dz = run[j].z - from.z;
        double vertical = plunge;
        if (dz < 0) {
            // Rising: the tool may move up as fast as it may feed.
            vertical = std::max(feed, plunge);
            dz = -dz;
        }
        if (dz < kRampLevel)
            rate = feed;
        else if (dxy < kRampLevel)
            rate = vertical;
        else
            rate = std::max(std::min(d * feed / dxy, d * vertical / dz), std::min(feed, vertical));
        return true;
    }
    return false;
}
