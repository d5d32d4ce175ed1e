/*
 * Turns the cuts of a document into the text of an Illustrator drawing and saves it. Export first
 * lets CheckCuts refuse cuts that cannot become paths, then has GetText build the whole text in
 * memory, and only then touches the disk. GetText sends each top-level cut to WriteWithHoles,
 * which picks a form for combinations and recurses through groups; the paths themselves come from
 * WriteConverted, which works on converted copies. The writers share the output stream, whose fill
 * colour and compound flag stay in force until changed, so each form restores what it changed. A
 * combination that fails during conversion is remembered in m_notCombined, which Export reads
 * after GetText.
 */
#include "filters/aioutput.h"

#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/combinationholes.h"
#include "cuts/combinedcut.h"
#include "cuts/drillholelimits.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/parts/basepart.h"
#include "document/mirvexdoc.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"

#include <array>
#include <chrono>
#include <sstream>

namespace {

constexpr unsigned kCannotWrite = 1297;

// Ends without a line end on purpose: GetText puts the date and the line end straight after it.
constexpr std::string_view kHeader = "%!PS-Adobe-3.0\n"
                                     "%%Creator: Mirvex\n"
                                     "%%Title: Exported data from Mirvex\n"
                                     "%%CreationDate: ";

constexpr std::string_view kHeaderRest =
    "%%DocumentProcessColors: Black\n"
    "%%DocumentNeededResources: procset Adobe_packedarray 2.0 0\n"
    "%%+ procset Adobe_cshow 1.1 0\n"
    "%%+ procset Adobe_customcolor 1.0 0\n"
    "%%+ procset Adobe_Illustrator_AI3 1.0 1\n"
    "%AI3_ColorUsage: Color\n"
    "%AI3_DocumentPreview: None\n"
    "%%PageOrigin:0 0\n"
    "%%EndComments\n"
    "%%BeginProlog\n"
    "%%IncludeResource: procset Adobe_packedarray 2.0 0\n"
    "Adobe_packedarray /initialize get exec\n"
    "%%IncludeResource: procset Adobe_cshow 1.1 0\n"
    "%%IncludeResource: procset Adobe_customcolor 1.0 0\n"
    "%%IncludeResource: procset Adobe_Illustrator_AI3 1.0 1\n"
    "%%EndProlog\n"
    "%%BeginSetup\n"
    "Adobe_cshow /initialize get exec\n"
    "Adobe_customcolor /initialize get exec\n"
    "Adobe_Illustrator_AI3 /initialize get exec\n"
    "%%EndSetup\n"
    "0 A\n"
    "0 R\n"
    "0 0 0 1 K\n"
    "0 0 0 1 k\n"
    "0 J 0 j 1 w 4 M []0 d\n";

// CMYK fill colours: paper white, and the header's black again.
constexpr std::string_view kWhiteFill = "0 0 0 0 k\n";
constexpr std::string_view kBlackFill = "0 0 0 1 k\n";
// A compound path whose outline is flagged apart from its holes ("0 D" against "1 D"), so the
// import takes the outline from the flags whatever the subpaths' directions; the flag is back
// at the header's when it ends.
constexpr std::string_view kCompoundStart = "*u\n0 D\n";
constexpr std::string_view kCompoundHoles = "1 D\n";
constexpr std::string_view kCompoundEnd = "*U\n0 D\n";
constexpr std::string_view kClipGroupStart = "q\n";
constexpr std::string_view kClipGroupEnd = "Q\n";

// Terminates the procedure sets in the reverse of the order in which the setup initialised them.
constexpr std::string_view kTrailer = "%%PageTrailer\n"
                                      "gsave annotatepage grestore showpage\n"
                                      "%%Trailer\n"
                                      "Adobe_Illustrator_AI3 /terminate get exec\n"
                                      "Adobe_customcolor /terminate get exec\n"
                                      "Adobe_cshow /terminate get exec\n"
                                      "Adobe_packedarray /terminate get exec\n"
                                      "%%EOF";

// Calls write on each direct member when the cut is a group (groups leave no trace in the file
// but their members); false when the cut is no group.
template <class TWrite>
bool WriteMembers(const CBaseCut& cut, TWrite write)
{
    // Only the direct members are visited; a nested group reaches the callback as a member, and
    // the callback's own writer opens it in turn.
    if (dynamic_cast<const CGroupCut*>(&cut) == nullptr) return false;
    CCutArray members;
    cut.GetChildren(members, false);
    for (const CSharedPointerWContainer& member : members)
        write(*member->GetCut());
    // True for an empty group as well, so the caller stops there instead of treating the group as
    // a cut with a path.
    return true;
}

}  // namespace

std::string CAIOutput::FormatDate(int year, int month, int day)
{
    static constexpr std::array<const char*, 7> kWeekdays{
        "Sunday", "Monday", "Tuesday", "Wednesday", "Thursday", "Friday", "Saturday"};
    static constexpr std::array<const char*, 12> kMonths{
        "January", "February", "March",     "April",   "May",      "June",
        "July",    "August",   "September", "October", "November", "December"};
    const std::chrono::year_month_day date{std::chrono::year(year),
                                           std::chrono::month(static_cast<unsigned>(month)),
                                           std::chrono::day(static_cast<unsigned>(day))};
    // An impossible date, such as 30 February, gives an empty string.
    if (!date.ok()) return {};
    // The weekday is computed from the day count, with Sunday as 0 to match the table. For 1965,
    // 5, 31 it is 1, "Monday", and the month is kMonths[4], "May".
    const std::chrono::weekday weekday{std::chrono::sys_days(date)};
    return std::string(kWeekdays[weekday.c_encoding()]) + ", " + kMonths[month - 1] + " " +
           std::to_string(day) + ", " + std::to_string(year);
}

std::string CAIOutput::GetText(std::string_view creationDate) const
{
    if (m_document.IsPartUndefined() || m_document.GetCutCount() == 0) return {};

    const bool millimetres = m_document.GetPart()->GetUnits() == ELengthUnit::Millimetres;
    // Convert replaces this only while it holds a success, so a failure kept from an earlier text
    // would hide the result of this one.
    m_notCombined = CResultWMessages();
    std::ostringstream out;
    out << kHeader << creationDate << '\n' << kHeaderRest;
    for (const CSharedPointerWContainer& cut : m_document.GetCutList())
        WriteWithHoles(*cut->GetCut(), out, millimetres);
    out << kTrailer;

    const std::string text = out.str();
    std::string crlf;
    // Leaves room for one added CR per 16 characters: 1600 characters reserve 1700. Shorter lines
    // only cost a reallocation.
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        // The writers must emit bare LF: a CR already in the text would be doubled here.
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    return crlf;
}

CResultWMessages CAIOutput::CheckCuts() const
{
    const CCutList& cuts = m_document.GetCutList();
    CResultWMessages holes = CheckHoles(CCutArray(cuts.begin(), cuts.end()), EHoleRoad::ExportAI);
    // Combinations are looked at only once the hole count has passed, so a failure reports one
    // kind of problem at a time.
    if (holes.Succeeded()) holes = CheckCombined(CCutArray(cuts.begin(), cuts.end()));
    if (holes.Failed())
        holes.SetTitle(GetResourceString(HoleRoadRow(EHoleRoad::ExportAI).commandName));
    return holes;
}

CResultWMessages CAIOutput::Export(const std::filesystem::path& path) const
{
    if (CResultWMessages holes = CheckCuts(); holes.Failed()) return holes;
    // The system clock counts in UTC, so this is the UTC day, which near midnight can differ from
    // the local one.
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    const std::string text = GetText(FormatDate(static_cast<int>(today.year()),
                                                static_cast<int>(unsigned(today.month())),
                                                static_cast<int>(unsigned(today.day()))));
    // Known only after GetText has converted every cut, and tested before saving, so a text
    // lacking a path never replaces an existing file.
    if (m_notCombined.Failed()) {
        m_notCombined.SetTitle(GetResourceString(HoleRoadRow(EHoleRoad::ExportAI).commandName));
        return m_notCombined;
    }
    // No part or no cut: a success, although no file is written.
    if (text.empty()) return CResultWMessages();
    CResultWMessages result = SaveTextFileAtomically(path, text);
    if (result.Failed()) result.AddError(GetResourceString(kCannotWrite) + " " + path.string());
    return result;
}

CSharedPointerWContainer CAIOutput::Convert(const CBaseCut& cut, bool millimetres) const
{
    // Conversion and scaling change the cut in place, so they work on a copy and the document
    // keeps its own.
    const CSharedPointerWContainer twin = cut.CloneShared();
    twin->GetCut()->ConvertToLineCuts();
    // A combination that could not be combined stays one and writes no path.
    if (m_notCombined.Succeeded()) m_notCombined = CheckCombined({twin});
    // The paths are in points; a millimetre part is first brought to inches.
    if (millimetres) {
        // Scaling about the origin moves nothing else: x = 50.8 mm becomes 2 inches, which is 144
        // points in the file.
        const CDScale2D toInches(1.0 / 25.4, 1.0 / 25.4);
        twin->GetCut()->Scale(ScaleMatrix2D(toInches, CDPoint2D(0.0, 0.0)), toInches);
    }
    return twin;
}

void CAIOutput::WriteConverted(const CBaseCut& cut, std::ostream& out, bool millimetres,
                               EPaint paint) const
{
    if (!cut.IsDefined()) return;
    // The twin owns the converted cuts and has to outlive the writing below.
    const CSharedPointerWContainer twin = Convert(cut, millimetres);
    WriteLines(*twin->GetCut(), out, paint);
}

void CAIOutput::WriteLines(const CBaseCut& cut, std::ostream& out, EPaint paint)
{
    if (!cut.IsDefined()) return;
    if (WriteMembers(cut, [&](const CBaseCut& member) { WriteLines(member, out, paint); })) return;
    const auto* line = dynamic_cast<const CLineCut*>(&cut);
    // Reached by a combination that could not be combined; Convert has already noted the reason.
    if (line == nullptr) return;
    if (paint == EPaint::Clip) {
        // The path with its painting operator (always its last line) replaced by the clipping
        // path's.
        std::ostringstream path;
        line->WriteAIPath(path);
        std::string text = path.str();
        // The search starts before the final line end, so it finds the end of the last line but
        // one. In "a\nb\n" it starts at index 2, finds 1 and erases from 2, leaving "a\n". For a
        // single line npos + 1 wraps to 0 and the whole text goes.
        text.erase(text.rfind('\n', text.size() - 2) + 1);
        out << text << "h\n";
        return;
    }
    // An open line has no area to fill and a filled one needs no change, so only a closed,
    // unfilled line goes on to the copy below.
    if (paint == EPaint::AsDrawn || !line->IsClosed() || line->IsFilled()) {
        line->WriteAIPath(out);
        return;
    }
    CLineCut filled(*line);
    filled.SetFilled(true);
    filled.WriteAIPath(out);
}

bool CAIOutput::IsOneClosedPath(const CBaseCut& cut)
{
    if (!cut.IsDefined()) return false;
    if (const auto* line = dynamic_cast<const CLineCut*>(&cut)) return line->IsClosed();
    // Refused without trying the conversion, even where the result would be a single closed line.
    if (dynamic_cast<const CCombinedCut*>(&cut) != nullptr ||
        dynamic_cast<const CGroupCut*>(&cut) != nullptr)
        return false;
    const CSharedPointerWContainer twin = cut.CloneShared();
    twin->GetCut()->ConvertToLineCuts();
    // Asks the container again, because the answer depends on the cut it holds after the
    // conversion.
    const auto* line = dynamic_cast<const CLineCut*>(twin->GetCut());
    return line != nullptr && line->IsClosed();
}

bool CAIOutput::IsSimpleSubtraction(const CCombinedCut& combination)
{
    // The count is tested before front() is used. Empty clips are refused here because all_of
    // accepts an empty list.
    if (combination.GetCombineType() != CBooleanOps::OPERATION_SUBTRACT ||
        combination.GetTargets().size() != 1 || combination.GetClips().empty() ||
        !IsOneClosedPath(*combination.GetTargets().front()->GetCut()))
        return false;
    return std::all_of(combination.GetClips().begin(), combination.GetClips().end(),
                       [](const CSharedPointerWContainer& operand) {
                           return IsOneClosedPath(*operand->GetCut());
                       });
}

// Writes the first target only, so callers must have checked IsSimpleSubtraction. It sets no
// colour: the same code serves a black outline and a white hole.
void CAIOutput::WriteCompoundPath(const CCombinedCut& combination, std::ostream& out,
                                  bool millimetres) const
{
    out << kCompoundStart;
    WriteConverted(*combination.GetTargets().front()->GetCut(), out, millimetres, EPaint::AsDrawn);
    out << kCompoundHoles;
    for (const CSharedPointerWContainer& operand : combination.GetClips())
        WriteConverted(*operand->GetCut(), out, millimetres, EPaint::Filled);
    out << kCompoundEnd;
}

void CAIOutput::WriteWithHoles(const CBaseCut& cut, std::ostream& out, bool millimetres) const
{
    if (!cut.IsDefined()) return;
    if (WriteMembers(cut,
                     [&](const CBaseCut& member) { WriteWithHoles(member, out, millimetres); }))
        return;
    const auto* combination = dynamic_cast<const CCombinedCut*>(&cut);
    // A combination without targets is converted whole, like a plain cut.
    if (combination == nullptr || combination->GetTargets().empty()) {
        WriteConverted(cut, out, millimetres, EPaint::AsDrawn);
        return;
    }
    switch (combination->GetCombineType()) {
    case CBooleanOps::OPERATION_SUBTRACT:
        if (IsSimpleSubtraction(*combination)) {
            // One outline and its holes: a compound path, which cuts nothing else.
            WriteCompoundPath(*combination, out, millimetres);
            return;
        }
        // The targets in black and then the operands in white: the import cuts each white area
        // out of the black ones drawn before it.
        for (const CSharedPointerWContainer& target : combination->GetTargets())
            WriteWithHoles(*target->GetCut(), out, millimetres);
        // Must come after all the targets, since a nested subtraction among them ends by setting
        // black again.
        out << kWhiteFill;
        for (const CSharedPointerWContainer& operand : combination->GetClips())
            WriteHole(*operand->GetCut(), out, millimetres);
        // Without this, the cuts that follow would be filled white and read as holes.
        out << kBlackFill;
        return;
    case CBooleanOps::OPERATION_INTERSECTION:
        // A clip group: the targets clipped by the operands, painted as clipping paths.
        out << kClipGroupStart;
        for (const CSharedPointerWContainer& target : combination->GetTargets())
            WriteWithHoles(*target->GetCut(), out, millimetres);
        // Each clip is converted whole, so a combination used as a clip leaves as its resulting
        // paths, not in a form of its own.
        for (const CSharedPointerWContainer& clip : combination->GetClips())
            WriteConverted(*clip->GetCut(), out, millimetres, EPaint::Clip);
        out << kClipGroupEnd;
        return;
    default:
        WriteConverted(cut, out, millimetres, EPaint::AsDrawn);
        return;
    }
}

void CAIOutput::WriteHole(const CBaseCut& cut, std::ostream& out, bool millimetres) const
{
    if (!cut.IsDefined()) return;
    // Recurses into WriteHole, not WriteWithHoles, so that the members of a group are filled too
    // and no nested combination switches the colour back to black.
    if (WriteMembers(cut, [&](const CBaseCut& member) { WriteHole(member, out, millimetres); }))
        return;
    // A hole with holes of its own (an island inside it) stays one hole: a compound path in
    // the hole's colour.
    if (const auto* combination = dynamic_cast<const CCombinedCut*>(&cut);
        combination != nullptr && IsSimpleSubtraction(*combination)) {
        WriteCompoundPath(*combination, out, millimetres);
        return;
    }
    // Only filled areas are holes: a white outline would be read as a stroke and dropped.
    WriteConverted(cut, out, millimetres, EPaint::Filled);
}

void CAIOutput::WriteCut(const CBaseCut& cut, std::ostream& out)
{
    if (!cut.IsDefined()) return;
    if (WriteMembers(cut, [&](const CBaseCut& member) { WriteCut(member, out); })) return;
    // No conversion happens here: a circle or a combination passed in unconverted is skipped
    // silently.
    if (const auto* line = dynamic_cast<const CLineCut*>(&cut)) line->WriteAIPath(out);
}
