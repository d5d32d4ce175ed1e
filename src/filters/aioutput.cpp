#include "filters/aioutput.h"

#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "cuts/basecut.h"
#include "cuts/combinedcut.h"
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

constexpr std::string_view kTrailer = "%%PageTrailer\n"
                                      "gsave annotatepage grestore showpage\n"
                                      "%%Trailer\n"
                                      "Adobe_Illustrator_AI3 /terminate get exec\n"
                                      "Adobe_customcolor /terminate get exec\n"
                                      "Adobe_cshow /terminate get exec\n"
                                      "Adobe_packedarray /terminate get exec\n"
                                      "%%EOF";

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
    if (!date.ok()) return {};
    const std::chrono::weekday weekday{std::chrono::sys_days(date)};
    return std::string(kWeekdays[weekday.c_encoding()]) + ", " + kMonths[month - 1] + " " +
           std::to_string(day) + ", " + std::to_string(year);
}

std::string CAIOutput::GetText(std::string_view creationDate) const
{
    if (m_document.IsPartUndefined() || m_document.GetCutCount() == 0) return {};

    const bool millimetres = m_document.GetPart()->GetUnits() == ELengthUnit::Millimetres;
    std::ostringstream out;
    out << kHeader << creationDate << '\n' << kHeaderRest;
    for (const CSharedPointerWContainer& cut : m_document.GetCutList())
        WriteWithHoles(*cut->GetCut(), out, millimetres);
    out << kTrailer;

    const std::string text = out.str();
    std::string crlf;
    crlf.reserve(text.size() + text.size() / 16);
    for (const char c : text) {
        if (c == '\n') crlf.push_back('\r');
        crlf.push_back(c);
    }
    return crlf;
}

CResultWMessages CAIOutput::Export(const std::filesystem::path& path) const
{
    const std::chrono::year_month_day today{
        std::chrono::floor<std::chrono::days>(std::chrono::system_clock::now())};
    const std::string text = GetText(FormatDate(static_cast<int>(today.year()),
                                                static_cast<int>(unsigned(today.month())),
                                                static_cast<int>(unsigned(today.day()))));
    if (text.empty()) return CResultWMessages();
    CResultWMessages result = SaveTextFileAtomically(path, text);
    if (result.Failed()) result.AddError(GetResourceString(kCannotWrite) + " " + path.string());
    return result;
}

void CAIOutput::WriteConverted(const CBaseCut& cut, std::ostream& out, bool millimetres)
{
    if (!cut.IsDefined()) return;
    const CSharedPointerWContainer twin = cut.CloneShared();
    twin->GetCut()->ConvertToLineCuts();
    // The paths are in points; a millimetre part is first brought to inches.
    if (millimetres) {
        const CDScale2D toInches(1.0 / 25.4, 1.0 / 25.4);
        twin->GetCut()->Scale(ScaleMatrix2D(toInches, CDPoint2D(0.0, 0.0)), toInches);
    }
    WriteCut(*twin->GetCut(), out);
}

void CAIOutput::WriteWithHoles(const CBaseCut& cut, std::ostream& out, bool millimetres)
{
    if (!cut.IsDefined()) return;
    if (const auto* group = dynamic_cast<const CGroupCut*>(&cut)) {
        CCutArray members;
        group->GetChildren(members, false);
        for (const CSharedPointerWContainer& member : members)
            WriteWithHoles(*member->GetCut(), out, millimetres);
        return;
    }
    const auto* combination = dynamic_cast<const CCombinedCut*>(&cut);
    if (combination == nullptr ||
        combination->GetCombineType() != CBooleanOps::OPERATION_SUBTRACT ||
        combination->GetTargets().empty()) {
        WriteConverted(cut, out, millimetres);
        return;
    }
    // A subtraction leaves as its targets in black and then its operands in white: the import
    // cuts each white area out of the black ones drawn before it.
    for (const CSharedPointerWContainer& target : combination->GetTargets())
        WriteConverted(*target->GetCut(), out, millimetres);
    out << kWhiteFill;
    for (const CSharedPointerWContainer& operand : combination->GetClips())
        WriteConverted(*operand->GetCut(), out, millimetres);
    out << kBlackFill;
}

void CAIOutput::WriteCut(const CBaseCut& cut, std::ostream& out)
{
    if (!cut.IsDefined()) return;
    if (dynamic_cast<const CGroupCut*>(&cut) != nullptr) {
        CCutArray members;
        cut.GetChildren(members, false);
        for (const CSharedPointerWContainer& member : members)
            WriteCut(*member->GetCut(), out);
        return;
    }
    if (const auto* line = dynamic_cast<const CLineCut*>(&cut)) line->WriteAIPath(out);
}
