/*
 * Limits, judges and stores the settings of one machine. A new value passes through a setter that
 * clamps it, replaces it or keeps the current one, and Validate then reports on what is held
 * without changing it. Load fills a separate object that starts from the defaults: ReadXML sends
 * numbers through the same setters and codes through ReadCode, and a value that could not be taken
 * as it stood adds a warning. Save builds the whole document in memory through WriteXML and
 * touches the file last. Messages from these steps gather in one CResultWMessages that goes back
 * to the caller.
 */
#include "machine/machineconfiguration.h"

#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "core/units.h"
#include "core/xmlmarkup.h"
#include "machine/libraryfile.h"
#include "machine/materials.h"
#include "machine/toolsupport.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Load and Save share both names: renaming one makes existing files read as if the element were
// missing, which puts every setting back to its default.
constexpr const char* kRootTag = "Machine";
constexpr const char* kClassName = "CMillMachineConfiguration";

// The decimals each length or rate is written with in the file (more when the value needs them to
// read back exactly: FormatToolDouble).
constexpr int kCurveApproximationDecimals = 4;
constexpr int kSafeZDecimals = 2;
constexpr int kJogSpeedDecimals = 2;

// Thresholds of the judgement of Validate, in the machine's own units whatever they are.
constexpr double kLowCurveApproximation = 0.005;
// The default approximation of 0.01 sits exactly on this limit and stays silent, because Validate
// warns only above it.
constexpr double kHighCurveApproximation = 0.01;
constexpr double kLowSafeZ = 0.1;
constexpr double kHighSafeZ = 3.0;

// String-table numbers.
constexpr unsigned kHighCurveString = 593;
constexpr unsigned kMinimumCurveString = 594;
constexpr unsigned kLowCurveString = 595;
constexpr unsigned kLargeSafeZString = 599;
constexpr unsigned kMinimumPositionDigitsString = 600;
constexpr unsigned kLowPositionDigitsString = 601;
constexpr unsigned kSmallSafeZString = 602;
constexpr unsigned kMinimumSpeedDigitsString = 603;
constexpr unsigned kLowSpeedDigitsString = 604;
constexpr unsigned kNotWrittenString = 2044;
constexpr unsigned kNegativeSafeZString = 2047;
constexpr unsigned kMinus90String = 845;
constexpr unsigned kNoRotationString = 846;
constexpr unsigned kPlus90String = 847;

std::string Text(unsigned id)
{
    return GetResourceString(id);
}

// The suffix is joined as it stands, so callers supply the leading space. The numbers in those
// suffixes are literals: when a threshold above changes, the text passed in Validate has to change
// with it.
std::string Text(unsigned id, std::string_view suffix)
{
    std::string text = GetResourceString(id);
    text += suffix;
    return text;
}

// A digit count within the limits; program text with no decimals or with millions of them is
// useless.
int LimitDigits(int digits)
{
    // The two tests only trace; the clamp below does the limiting. A count of 9 becomes 6, and 0
    // becomes 1.
    if (digits < CMillMachineConfiguration::kMinSignificantDigits)
        TraceToolValue("Significant digits set to too small a number.");
    else if (digits > CMillMachineConfiguration::kMaxSignificantDigits)
        TraceToolValue("Significant digits set to too large a number.");
    return std::clamp(digits, CMillMachineConfiguration::kMinSignificantDigits,
                      CMillMachineConfiguration::kMaxSignificantDigits);
}

// Reads one field of the file and passes it through its setter; a value the setter did not take
// as it was gives the warning that names it and the value used. Missing and unreadable fields
// are the reader's to report.
template <class T, class Setter, class Getter>
void ReadThroughSetter(CXmlClassReader& reader, const char* field, Setter set, Getter get)
{
    T value = get();
    // Leaving here skips the setter, so the member keeps what it held, which is the default when
    // Load is the caller.
    if (!reader.ReadField(field, value)) return;
    set(value);
    // Comparing after the set detects any change without knowing the setter's rules. A SafeZHeight
    // of -1 is stored as 0, the two differ, and the warning names both -1 and 0.
    if (get() != value) AddReplacedValue(reader.Result(), reader.DataTag(), field, value, get());
}

// Reads one code of the file; a number that names no code keeps the current code and gives the
// warning that names it and the code used.
template <class E>
void ReadCode(CXmlClassReader& reader, const char* field, E& code)
{
    int number = ToFileNumber(code);
    if (!reader.ReadField(field, number)) return;
    // The code is written straight to the member without its setter, since a number that names no
    // code has already been sorted out here. For XYAxesRotate, 1 gives Minus90.
    if (const std::optional<E> read = CodeFromFileNumber<E>(number))
        code = *read;
    else
        AddReplacedValue(reader.Result(), reader.DataTag(), field, number, ToFileNumber(code));
}

}  // namespace

// ---- setters ---------------------------------------------------------------------------------

void CMillMachineConfiguration::SetPositionSignificantDigits(int digits)
{
    m_positionSignificantDigits = LimitDigits(digits);
}

void CMillMachineConfiguration::SetSpeedSignificantDigits(int digits)
{
    m_speedSignificantDigits = LimitDigits(digits);
}

void CMillMachineConfiguration::SetCurveApproximation(double length)
{
    // Infinity is tested first, because the comparisons below would otherwise turn it into one of
    // the two limits instead of keeping the current length.
    if (std::isinf(length)) {
        TraceToolValue("Curve approximation length set to an infinite value.");
        return;
    }
    // A length of 250 becomes 100. Not-a-number fails this test as well as the next one and so
    // ends at the minimum.
    if (length > kMaxCurveApproximation) {
        TraceToolValue("Curve approximation length set to too large a number.");
        m_curveApproximation = kMaxCurveApproximation;
        return;
    }
    // "Not below the minimum" also catches not-a-number, which compares false with everything.
    if (length >= kMinCurveApproximation) {
        m_curveApproximation = length;
        return;
    }
    TraceToolValue("Curve approximation length set to too small a number.");
    m_curveApproximation = kMinCurveApproximation;
}

void CMillMachineConfiguration::SetSafeZHeight(double height)
{
    // This has to come before the sign test: positive infinity would pass that test and be stored.
    if (std::isinf(height)) {
        TraceToolValue("Safe Z set to an infinite value.");
        return;
    }
    // Asking for "at least zero" instead of "below zero" sends not-a-number to the branch that
    // stores 0.
    if (height >= 0.0) {
        m_safeZHeight = height;
        return;
    }
    TraceToolValue("Safe Z set to negative value.");
    m_safeZHeight = 0.0;
}

void CMillMachineConfiguration::SetJogSpeed(double speed)
{
    // Same order as in SetSafeZHeight: infinity keeps the current speed, while -5 or not-a-number
    // becomes 0.
    if (std::isinf(speed)) {
        TraceToolValue("Jog speed set to an infinite value.");
        return;
    }
    if (speed >= 0.0) {
        m_jogSpeed = speed;
        return;
    }
    TraceToolValue("Jog speed set to negative value.");
    m_jogSpeed = 0.0;
}

// The output format, rotation and units are looked up by the writers; an unknown value would
// leave them without an answer, so it is refused.
void CMillMachineConfiguration::SetDefaultOutput(EProgramDialect output)
{
    if (IsKnownFileCode(output))
        m_defaultOutput = output;
    else
        TraceToolValue("Unknown output format refused.");
}

void CMillMachineConfiguration::SetDefaultMaterial(int material)
{
    // The check covers identifier ranges, not the materials library, so a user material that has
    // since been deleted is still accepted. "Default" (0) is a valid identifier and therefore
    // needs its own test.
    if (CMaterial::IsValidID(material) && material != CMaterial::kDefault)
        m_defaultMaterial = material;
    else
        TraceToolValue("Default material set to an identifier no material has.");
}

void CMillMachineConfiguration::SetXYAxesRotate(EAxesRotation rotate)
{
    if (IsKnownFileCode(rotate))
        m_xyAxesRotate = rotate;
    else
        TraceToolValue("Unknown axes rotation refused.");
}

// Changing the unit converts nothing: a safe Z of 0.5 stays 0.5 and is from then on read in the
// new unit. A caller that wants the same physical height must convert and set it as well. The rate
// unit and the jog speed behave alike.
void CMillMachineConfiguration::SetDefaultLengthUnits(ELengthUnit units)
{
    if (IsKnownFileCode(units))
        m_defaultLengthUnits = units;
    else
        TraceToolValue("Unknown length unit refused.");
}

void CMillMachineConfiguration::SetDefaultRateUnits(ERateUnit units)
{
    if (IsKnownFileCode(units))
        m_defaultRateUnits = units;
    else
        TraceToolValue("Unknown rate unit refused.");
}

// ---- lists -----------------------------------------------------------------------------------

void CMillMachineConfiguration::GetToolPathTypeDescriptions(
    std::vector<CToolPathTypeDescription>& descriptions)
{
    descriptions.clear();
    // The entries follow the dialect table, so a dialect added there appears in this list without
    // a change here.
    for (const CProgramDialect& dialect : CProgramDialect::Dialects())
        descriptions.push_back({Text(dialect.name), dialect.dialect});
}

void CMillMachineConfiguration::GetAxesRotateDescriptions(
    std::vector<CAxesRotateDescription>& descriptions)
{
    descriptions.clear();
    // The order is that of display, not of the codes, which run 1, 0, 2 here. A selection must be
    // taken from the entry's value, not from its position.
    descriptions.push_back({Text(kMinus90String), EAxesRotation::Minus90});
    descriptions.push_back({Text(kNoRotationString), EAxesRotation::None});
    descriptions.push_back({Text(kPlus90String), EAxesRotation::Plus90});
}

// ---- judging ---------------------------------------------------------------------------------

CResultWMessages CMillMachineConfiguration::Validate() const
{
    CResultWMessages result;

    const CProgramDialect& output = CProgramDialect::Of(m_defaultOutput);
    // Warns when the rate unit and the output format disagree on the time base, for example inches
    // per minute with a dialect that expects rates per second. The wording comes from the dialect.
    if (CUnits::IsPerSecondRate(m_defaultRateUnits) != output.perSecondRates)
        result.AddWarning(output.rateUnitWarning);

    if (m_positionSignificantDigits == 1)
        result.AddWarning(Text(kLowPositionDigitsString, " 2."));
    else if (m_positionSignificantDigits <= 0)
        result.AddError(Text(kMinimumPositionDigitsString, " 1."));

    if (m_speedSignificantDigits == 1)
        result.AddWarning(Text(kLowSpeedDigitsString, " 2."));
    else if (m_speedSignificantDigits <= 0)
        result.AddError(Text(kMinimumSpeedDigitsString, " 1."));

    // The error is tested first because a value below the minimum would also satisfy the low
    // warning. Exactly 0.005 still warns; values above it up to and including 0.01 pass silently.
    if (m_curveApproximation < kMinCurveApproximation)
        result.AddError(Text(kMinimumCurveString, " 0.0001"));
    else if (m_curveApproximation <= kLowCurveApproximation)
        result.AddWarning(Text(kLowCurveString, " 0.005"));
    else if (m_curveApproximation > kHighCurveApproximation)
        result.AddWarning(Text(kHighCurveString, " 0.01"));

    // Silent from 0.1 up to but not including 3.0: the default 0.5 gives no message, while 3.0
    // itself already warns.
    if (m_safeZHeight < 0.0)
        result.AddError(GetResourceString(kNegativeSafeZString));
    else if (m_safeZHeight < kLowSafeZ)
        result.AddWarning(Text(kSmallSafeZString, " 0.1"));
    else if (m_safeZHeight >= kHighSafeZ)
        result.AddWarning(kLargeSafeZString);

    return result;
}

// ---- XML -------------------------------------------------------------------------------------

CResultWMessages CMillMachineConfiguration::ReadXML(CXmlMarkup& markup)
{
    CResultWMessages result;
    CXmlClassReader reader(markup, result, MakeDataTag(kClassName), CXmlMissing::Reported);
    // Without the class element no field is read and the object stays unchanged.
    if (!reader.EnterClassElement(CXmlSearch::FromFirstChild)) return result;
    // "Version" is 1 in every file written so far; other versions are read the same way.

    ReadThroughSetter<int>(
        reader, "PositionSignificantDigits",
        [this](int value) { SetPositionSignificantDigits(value); },
        [this] { return m_positionSignificantDigits; });
    ReadThroughSetter<int>(
        reader, "SpeedSignificantDigits", [this](int value) { SetSpeedSignificantDigits(value); },
        [this] { return m_speedSignificantDigits; });
    ReadThroughSetter<double>(
        reader, "CurveApproximation", [this](double value) { SetCurveApproximation(value); },
        [this] { return m_curveApproximation; });
    ReadThroughSetter<double>(
        reader, "SafeZHeight", [this](double value) { SetSafeZHeight(value); },
        [this] { return m_safeZHeight; });
    ReadThroughSetter<double>(
        reader, "JogSpeed", [this](double value) { SetJogSpeed(value); },
        [this] { return m_jogSpeed; });
    ReadCode(reader, "DefaultOutput", m_defaultOutput);
    // The two switches have no limits to keep, so they are read directly into their members.
    reader.ReadField("UseToolChanger", m_useToolChanger);
    reader.ReadField("UseSpeedChanger", m_useSpeedChanger);
    ReadCode(reader, "XYAxesRotate", m_xyAxesRotate);
    ReadThroughSetter<int>(
        reader, "DefaultMaterial", [this](int value) { SetDefaultMaterial(value); },
        [this] { return m_defaultMaterial; });
    // Reading the units after the lengths and the jog speed does no harm, as neither the setters
    // nor this method converts anything.
    ReadCode(reader, "DefaultLengthUnits", m_defaultLengthUnits);
    ReadCode(reader, "DefaultRateUnits", m_defaultRateUnits);

    reader.LeaveClassElement();
    return result;
}

CResultWMessages CMillMachineConfiguration::WriteXML(CXmlMarkup& markup) const
{
    CResultWMessages result;
    if (!AddClassElement(markup, MakeDataTag(kClassName))) {
        result &= false;
        return result;
    }
    bool written = true;
    const auto add = [&](const char* field, std::string_view text) {
        // The earlier outcome is tested last, so a failed field does not stop later ones from
        // being added, yet the flag stays false once it is false. Empty text from a formatter
        // counts as a failure and adds no element.
        written = !text.empty() && markup.AddElement(field, text) && written;
    };
    add("PositionSignificantDigits", FormatXmlInt(m_positionSignificantDigits));
    add("SpeedSignificantDigits", FormatXmlInt(m_speedSignificantDigits));
    add("CurveApproximation", FormatToolDouble(m_curveApproximation, kCurveApproximationDecimals));
    add("SafeZHeight", FormatToolDouble(m_safeZHeight, kSafeZDecimals));
    add("JogSpeed", FormatToolDouble(m_jogSpeed, kJogSpeedDecimals));
    add("DefaultOutput", FormatXmlInt(ToFileNumber(m_defaultOutput)));
    add("UseToolChanger", FormatXmlInt(m_useToolChanger ? 1 : 0));
    add("UseSpeedChanger", FormatXmlInt(m_useSpeedChanger ? 1 : 0));
    // The enumerator's number is what the file holds, Minus90 being 1, so renumbering
    // EAxesRotation would change the meaning of existing files.
    add("XYAxesRotate", FormatXmlInt(ToFileNumber(m_xyAxesRotate)));
    add("DefaultMaterial", FormatXmlInt(m_defaultMaterial));
    add("DefaultLengthUnits", FormatXmlInt(ToFileNumber(m_defaultLengthUnits)));
    add("DefaultRateUnits", FormatXmlInt(ToFileNumber(m_defaultRateUnits)));
    result &= written;
    // The element is left even when a field failed, which keeps this call paired with the one that
    // opened it.
    result &= markup.LeaveElement();
    return result;
}

// ---- file ------------------------------------------------------------------------------------

CResultWMessages CMillMachineConfiguration::Load(const std::filesystem::path& file)
{
    CResultWMessages result;
    // Returning here leaves the object as it was, both when there is no file and when it cannot be
    // read.
    if (!IsLibraryFileReadable(file, result)) return result;

    // Every setting the file does not give takes its default.
    CMillMachineConfiguration read;
    CXmlMarkup markup;
    // Whichever branch runs, the object read is assigned afterwards. A file that is no XML or
    // lacks the root therefore resets the settings to their defaults instead of keeping the
    // earlier ones.
    if (!markup.Load(file))
        result.AddError(NotAnXmlDocumentMessage(file));
    else if (!markup.FindElement(kRootTag))
        result.AddError(MissingTagMessage(kRootTag));
    else
        result &= read.ReadXML(markup);
    *this = read;

    // A single warning is enough for a copy: a digit count of 9 is used as 6, and a later Save
    // would overwrite the 9. The test comes before the call because KeepDamagedLibraryFile adds
    // messages of its own.
    if (result.GetState() != CResult::OK || result.HasMessages())
        KeepDamagedLibraryFile(file, result);
    return result;
}

CResultWMessages CMillMachineConfiguration::Save(const std::filesystem::path& file) const
{
    CResultWMessages result;
    CXmlMarkup markup;
    // The nesting must match what Load looks for: the root first, then the class element as its
    // child.
    result &= markup.AddElement(kRootTag);
    result &= markup.EnterElement();
    result &= WriteXML(markup);
    result &= markup.LeaveElement();
    // Checked before anything is written, so an incomplete document cannot replace the existing
    // file.
    if (result.Failed()) {
        result.AddError(GetResourceStringWithArguments(kNotWrittenString, {file.string()}));
        return result;
    }
    result &= SaveTextFileAtomically(file, markup.GetDocument());
    return result;
}

CResultWMessages
CMillMachineConfiguration::LoadUserConfiguration(const std::filesystem::path& userFolder,
                                                 const std::filesystem::path& defaultsFolder)
{
    CResultWMessages result =
        CopyDefaultFileIfMissing(userFolder, defaultsFolder, kMachineFileName);
    // Load runs even if the copy failed. When there is still no file, the current settings stay
    // and the result carries what the copy reported.
    result &= Load(userFolder / kMachineFileName);
    return result;
}
