// The settings of the one machine the program writes programs for: output format, number
// precision of the program text, curve approximation, safe Z height, jog speed, tool and spindle
// control, a rotation of the XY axes, the default material and the units of its own values.
//
// Units: CurveApproximation and SafeZHeight are lengths in DefaultLengthUnits, JogSpeed a rate in
// DefaultRateUnits, all stored as entered; readers convert them with CUnits into the unit they work
// in. The curve approximation (the length of the straight pieces curves are divided into) is the
// application's Machine tolerance kind.
//
// Every value the object holds is within the setters' limits, also after reading a file: digit
// counts 1 to kMaxSignificantDigits, a curve approximation from kMinCurveApproximation to
// kMaxCurveApproximation, no negative safe Z or jog speed, a default material that a material can
// have (CMaterial::IsValidID) other than "Default", and only known output formats, rotations and
// units. Validate judges the values further for the user.
//
// A plain copyable value: the dialog edits a copy and assigns it back, and threads that read it
// get an immutable snapshot (std::shared_ptr<const CMillMachineConfiguration>).
#pragma once

#include "core/filecode.h"
#include "core/result.h"
#include "core/units.h"
#include "machine/programdialect.h"

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

class CXmlMarkup;

// The rotation of the XY axes in the machine program (XYAxesRotate): none, minus or plus 90
// degrees.
enum class EAxesRotation : int
{
    None = 0,
    Minus90 = 1,
    Plus90 = 2,
};

template <>
struct CFileCodeRange<EAxesRotation>
{
    static constexpr EAxesRotation first = EAxesRotation::None;
    static constexpr EAxesRotation last = EAxesRotation::Plus90;
};

class CMillMachineConfiguration
{
  public:
    // The digit counts the machine dialog offers; values read from a file are kept within them.
    static constexpr int kMinSignificantDigits = 1;
    static constexpr int kMaxSignificantDigits = 6;
    // The finest curve approximation; finer values would divide curves into unbounded numbers of
    // pieces.
    static constexpr double kMinCurveApproximation = 0.0001;
    // The coarsest: a piece of a hundred units, inches or millimetres, leaves no curve of a part a
    // router holds a curve, ten thousand times the value above which the dialog already warns.
    static constexpr double kMaxCurveApproximation = 100.0;
    // The default material of a new configuration, the built-in "Wood - Hard".
    static constexpr int kInitialDefaultMaterial = 11;

    // One entry of the output format list: its text and the dialect it stands for.
    struct CToolPathTypeDescription
    {
        std::string text;
        EProgramDialect value = EProgramDialect::GCode;
    };

    // One entry of the XY rotation list: its text and the XYAxesRotate value it stands for.
    struct CAxesRotateDescription
    {
        std::string text;
        EAxesRotation value = EAxesRotation::None;
    };

    // The defaults: 3 and 2 digits, curve approximation 0.01, G-code, safe Z 0.5, jog speed 60,
    // no tool changer, no spindle control, no rotation, material 11 ("Wood - Hard"), inches and
    // inches per minute.
    CMillMachineConfiguration() = default;

    // ---- getters (values as stored) ------------------------------------------------------
    [[nodiscard]] int GetPositionSignificantDigits() const { return m_positionSignificantDigits; }
    [[nodiscard]] int GetSpeedSignificantDigits() const { return m_speedSignificantDigits; }
    [[nodiscard]] double GetCurveApproximation() const { return m_curveApproximation; }
    [[nodiscard]] EProgramDialect GetDefaultOutput() const { return m_defaultOutput; }
    [[nodiscard]] double GetSafeZHeight() const { return m_safeZHeight; }
    [[nodiscard]] double GetJogSpeed() const { return m_jogSpeed; }
    [[nodiscard]] bool GetUseToolChanger() const { return m_useToolChanger; }
    [[nodiscard]] bool GetUseSpeedChanger() const { return m_useSpeedChanger; }
    [[nodiscard]] EAxesRotation GetXYAxesRotate() const { return m_xyAxesRotate; }
    [[nodiscard]] int GetDefaultMaterial() const { return m_defaultMaterial; }
    [[nodiscard]] ELengthUnit GetDefaultLengthUnits() const { return m_defaultLengthUnits; }
    [[nodiscard]] ERateUnit GetDefaultRateUnits() const { return m_defaultRateUnits; }

    // ---- setters (never fail) ------------------------------------------------------------
    // Digit counts below 1 become 1, above kMaxSignificantDigits become that maximum.
    void SetPositionSignificantDigits(int digits);
    void SetSpeedSignificantDigits(int digits);
    // Below kMinCurveApproximation (or not a number) becomes kMinCurveApproximation, above
    // kMaxCurveApproximation becomes kMaxCurveApproximation; an infinite value keeps the current
    // one.
    void SetCurveApproximation(double length);
    // Negative (or not a number) becomes 0; an infinite value keeps the current one.
    void SetSafeZHeight(double height);
    void SetJogSpeed(double speed);
    // An unknown output format, rotation or unit keeps the current value.
    void SetDefaultOutput(EProgramDialect output);
    void SetUseToolChanger(bool use) { m_useToolChanger = use; }
    void SetUseSpeedChanger(bool use) { m_useSpeedChanger = use; }
    void SetXYAxesRotate(EAxesRotation rotate);
    // An identifier no material can have, or that of "Default", keeps the current material: the
    // machine's default material is the one "Default" stands for.
    void SetDefaultMaterial(int material);
    void SetDefaultLengthUnits(ELengthUnit units);
    void SetDefaultRateUnits(ERateUnit units);

    // ---- lists for the dialog ------------------------------------------------------------
    // "G Code" (0), "Shop Bot" (1).
    static void GetToolPathTypeDescriptions(std::vector<CToolPathTypeDescription>& descriptions);
    // "-90 Degrees" (Minus90), "No Rotation" (None), "+90 Degrees" (Plus90), in that order.
    static void GetAxesRotateDescriptions(std::vector<CAxesRotateDescription>& descriptions);

    // ---- judging -------------------------------------------------------------------------
    // Warnings and errors about the current values, for the user; changes nothing. No title.
    [[nodiscard]] CResultWMessages Validate() const;

    // ---- file ----------------------------------------------------------------------------
    // Reads the file (root "Machine"), which is only read. Without a file the settings stay as
    // they are and the result is OK. From a file every setting starts at its default and takes
    // the value read; values outside the setters' limits are brought within them with a warning
    // naming the value read and the value used, a missing value keeps the default with an error
    // ("Missing tag: ...") and an unreadable one likewise, naming the text found. A file
    // that did not read cleanly is never deleted: it is kept as a ".bak" copy before anything
    // can overwrite it, and the result says so.
    CResultWMessages Load(const std::filesystem::path& file);
    // Gives the user a machine file from the installed defaults when userFolder has none yet
    // (CopyDefaultFileIfMissing), then loads userFolder/kMachineFileName.
    CResultWMessages LoadUserConfiguration(const std::filesystem::path& userFolder,
                                           const std::filesystem::path& defaultsFolder);
    // Writes the settings to the file atomically; the old file stays intact when writing fails,
    // and the result then is an error naming the file.
    [[nodiscard]] CResultWMessages Save(const std::filesystem::path& file) const;

    // Read and write the element "CMillMachineConfigurationData" as a child of the current
    // element (reading) or after it (writing). Reading searches each field from the first child,
    // so the order of fields does not matter, and the "Version" attribute is not enforced.
    CResultWMessages ReadXML(CXmlMarkup& markup);
    [[nodiscard]] CResultWMessages WriteXML(CXmlMarkup& markup) const;

    friend bool operator==(const CMillMachineConfiguration&,
                           const CMillMachineConfiguration&) = default;

  private:
    int m_positionSignificantDigits = 3;
    int m_speedSignificantDigits = 2;
    double m_curveApproximation = 0.01;
    EProgramDialect m_defaultOutput = EProgramDialect::GCode;
    double m_safeZHeight = 0.5;
    double m_jogSpeed = 60.0;
    bool m_useToolChanger = false;
    bool m_useSpeedChanger = false;
    EAxesRotation m_xyAxesRotate = EAxesRotation::None;
    int m_defaultMaterial = kInitialDefaultMaterial;
    ELengthUnit m_defaultLengthUnits = ELengthUnit::Inches;
    ERateUnit m_defaultRateUnits = ERateUnit::InchesPerMinute;
};

// The name of the machine configuration file in the user's folder and among the installed
// defaults.
inline constexpr std::string_view kMachineFileName = "Mirvex.machine";
