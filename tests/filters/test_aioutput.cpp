// The Illustrator export: the exact file text, the units it writes, and the round trip through the
// import that must give the same cuts back.
#include "core/stringtable.h"
#include "cuts/drillcut.h"
#include "document/documentfixture.h"
#include "filters/aioutput.h"
#include "filters/importsupport.h"
#include "geometry/line2d.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace FILTER_TEST;

// The date is handed to GetText as ready text, so the header line built from it is the same on
// every run and can be compared exactly.
constexpr const char* kDate = "Monday, December 14, 2026";

// Joins each point to the next with a straight segment, so n points give n - 1 segments. The edge
// from the last point back to the first is never added here; a closed shape depends on SetClosed
// for it. Four corners thus give three segments.
CSharedPointerWContainer MakeLine(const std::vector<CDPoint2D>& points, bool closed, bool filled)
{
    auto line = std::make_unique<CLineCut>();
    // Written as i + 1 < size rather than i < size - 1, because the unsigned subtraction would
    // wrap round for an empty list.
    for (std::size_t i = 0; i + 1 < points.size(); ++i)
        EXPECT_TRUE(line->AddSegment(CDLine2D(points[i], points[i + 1]), false, true));
    if (closed) line->SetClosed(true);
    line->SetFilled(filled);
    line->AssignNewGUID();
    return CSharedPointerWContainer(std::unique_ptr<CBaseCut>(std::move(line)));
}

// The lines of a CR LF text; false in ok when a line end is not CR LF.
std::vector<std::string> Lines(const std::string& text, bool& crlf)
{
    // Text after the last line feed is stored as a line of its own, even when empty. "a\r\nb"
    // gives two lines, while "a\r\nb\r\n" gives three, the last one empty.
    crlf = true;
    std::vector<std::string> lines;
    std::size_t at = 0;
    while (true) {
        const std::size_t end = text.find('\n', at);
        if (end == std::string::npos) {
            lines.push_back(text.substr(at));
            return lines;
        }
        // The end == at test comes first because an empty line has no character of its own before
        // the line feed; at the start of the text, end - 1 would wrap below zero.
        if (end == at || text[end - 1] != '\r') crlf = false;
        // Drops the carriage return only where there is one, so a line with a bare line feed keeps
        // its full text and is reported through crlf alone.
        lines.push_back(text.substr(at, end - at - (end > at && text[end - 1] == '\r' ? 1 : 0)));
        at = end + 1;
    }
}

// The lines between the header (which ends with the drawing state) and the trailer.
std::vector<std::string> Paths(const std::string& text)
{
    bool crlf = false;
    const std::vector<std::string> lines = Lines(text, crlf);
    EXPECT_TRUE(crlf);
    const auto first = std::find(lines.begin(), lines.end(), "0 J 0 j 1 w 4 M []0 d");
    const auto last = std::find(lines.begin(), lines.end(), "%%PageTrailer");
    EXPECT_TRUE(first != lines.end() && last != lines.end());
    return {first + 1, last};
}

// Each test fills the document inherited from the base fixture and then reads the export back as
// text or as a file.
class ExportTest : public DOCUMENT_TEST::CDocumentTest
{
  protected:
    void UseMillimetres()
    {
        document.SetPart(DOCUMENT_TEST::MakePart(250.0, 200.0, ELengthUnit::Millimetres));
    }
    // Makes a new CAIOutput on each call, so the text shows the document as it stands at that
    // moment.
    [[nodiscard]] std::string Text() const { return CAIOutput(document).GetText(kDate); }
};

// One open line with a single segment keeps the drawing part down to three lines (move, line,
// stroke), so all the rest of the text must be header and trailer.
TEST_F(ExportTest, HeaderAndTrailerAreExact)
{
    document.AddCut(MakeLine({{0, 0}, {1, 0}}, false, false), -1);
    const std::string text = Text();
    bool crlf = false;
    const std::vector<std::string> lines = Lines(text, crlf);
    EXPECT_TRUE(crlf);
    // The order counts as well as the wording, since the whole vector is compared. The drawing
    // state must stay last, because Paths looks for that line to find where the paths begin.
    const std::vector<std::string> header{
        "%!PS-Adobe-3.0",
        "%%Creator: Mirvex",
        "%%Title: Exported data from Mirvex",
        std::string("%%CreationDate: ") + kDate,
        "%%DocumentProcessColors: Black",
        "%%DocumentNeededResources: procset Adobe_packedarray 2.0 0",
        "%%+ procset Adobe_cshow 1.1 0",
        "%%+ procset Adobe_customcolor 1.0 0",
        "%%+ procset Adobe_Illustrator_AI3 1.0 1",
        "%AI3_ColorUsage: Color",
        "%AI3_DocumentPreview: None",
        "%%PageOrigin:0 0",
        "%%EndComments",
        "%%BeginProlog",
        "%%IncludeResource: procset Adobe_packedarray 2.0 0",
        "Adobe_packedarray /initialize get exec",
        "%%IncludeResource: procset Adobe_cshow 1.1 0",
        "%%IncludeResource: procset Adobe_customcolor 1.0 0",
        "%%IncludeResource: procset Adobe_Illustrator_AI3 1.0 1",
        "%%EndProlog",
        "%%BeginSetup",
        "Adobe_cshow /initialize get exec",
        "Adobe_customcolor /initialize get exec",
        "Adobe_Illustrator_AI3 /initialize get exec",
        "%%EndSetup",
        "0 A",
        "0 R",
        "0 0 0 1 K",
        "0 0 0 1 k",
        "0 J 0 j 1 w 4 M []0 d"};
    // The procsets are terminated in the reverse of the order in which the header initializes
    // them: packedarray comes first there and last here.
    const std::vector<std::string> trailer{"%%PageTrailer",
                                           "gsave annotatepage grestore showpage",
                                           "%%Trailer",
                                           "Adobe_Illustrator_AI3 /terminate get exec",
                                           "Adobe_customcolor /terminate get exec",
                                           "Adobe_cshow /terminate get exec",
                                           "Adobe_packedarray /terminate get exec",
                                           "%%EOF"};
    // 30 header lines, 3 path lines and 8 trailer lines make 41. This is an ASSERT because the
    // iterator offsets below need that many lines; the 30 and 8 there must follow any change to
    // the two lists.
    ASSERT_EQ(lines.size(), header.size() + 3 + trailer.size());
    EXPECT_EQ(std::vector<std::string>(lines.begin(), lines.begin() + 30), header);
    EXPECT_EQ(std::vector<std::string>(lines.end() - 8, lines.end()), trailer);
    EXPECT_EQ(text.substr(text.size() - 5), "%%EOF") << "no line end after the last line";
    // The cast matters where char is signed: a byte of 128 or more would be negative there and
    // pass the comparison.
    EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                            [](char c) { return static_cast<unsigned char>(c) < 128; }));
    // The month counts from 1, so 5 is May. The weekday is worked out from the date, here one
    // before 1970.
    EXPECT_EQ(CAIOutput::FormatDate(1965, 5, 31), "Monday, May 31, 1965");
}

// Draws the same rectangle, 1 by 2 inches, in each unit and expects the same numbers at 72 points
// to the inch: 25.4 mm and 1 inch both become 72.000000.
TEST_F(ExportTest, PathsInPointsForInchesAndMillimetres)
{
    struct CCase
    {
        const char* name;
        ELengthUnit units;
        double unit;  // one inch in the part's unit
        bool closed;
        bool filled;
        std::vector<std::string> expected;
    };
    // The last line tells the cases apart: b for closed and filled, s for closed without fill, S
    // for open. A closed path also repeats its first point as a final L line before that operator,
    // which the open one must not do.
    const CCase cases[] = {
        {"ClosedFilledInches",
         ELengthUnit::Inches,
         1.0,
         true,
         true,
         {"0.000000 0.000000 m", "72.000000 0.000000 L", "72.000000 144.000000 L",
          "0.000000 144.000000 L", "0.000000 0.000000 L", "b"}},
        {"ClosedUnfilledMillimetres",
         ELengthUnit::Millimetres,
         25.4,
         true,
         false,
         {"0.000000 0.000000 m", "72.000000 0.000000 L", "72.000000 144.000000 L",
          "0.000000 144.000000 L", "0.000000 0.000000 L", "s"}},
        {"OpenInches",
         ELengthUnit::Inches,
         1.0,
         false,
         false,
         {"0.000000 0.000000 m", "72.000000 0.000000 L", "72.000000 144.000000 L",
          "0.000000 144.000000 L", "S"}},
    };
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.name);
        // Starts each case from an emptied document; a cut left from the case before would add its
        // own lines to the paths compared below.
        document.ResetContents();
        document.SetPart(DOCUMENT_TEST::MakePart(10.0 * each.unit, 8.0 * each.unit, each.units));
        const double u = each.unit;
        document.AddCut(
            MakeLine({{0, 0}, {u, 0}, {u, 2 * u}, {0, 2 * u}}, each.closed, each.filled), -1);
        EXPECT_EQ(Paths(Text()), each.expected);
    }
}

// The coordinate left of the origin must come out as it is, -0.5 inch as -36 points, neither
// clamped nor shifted. The group leaves no lines of its own: its members follow one another in
// order, each as a separate path.
TEST_F(ExportTest, NegativeCoordinatesAndGroups)
{
    CCutArray members{MakeLine({{-0.5, 0}, {1, 0}}, false, false),
                      MakeLine({{0, 1}, {1, 1}}, false, false),
                      MakeLine({{0, 2}, {1, 2}}, false, false)};
    document.AddCut(DOCUMENT_TEST::MakeGroup(members), -1);
    const std::vector<std::string> paths = Paths(Text());
    EXPECT_EQ(paths,
              (std::vector<std::string>{"-36.000000 0.000000 m", "72.000000 0.000000 L", "S",
                                        "0.000000 72.000000 m", "72.000000 72.000000 L", "S",
                                        "0.000000 144.000000 m", "72.000000 144.000000 L", "S"}));
}

// A drill hole leaves as the closed path of its four quarter circles.
TEST_F(ExportTest, DrillHoleLeavesAsItsCircle)
{
    auto drill = std::make_unique<CDrillCut>();
    // Changes a copy of the cut's present options and sets it back whole, so the options not named
    // here keep their values.
    DrillCutData::COptions options = drill->GetOptions();
    options.LayoutStyle = EDrillLayoutStyle::Single;
    options.UseSpecified = true;
    options.Diameter = 1.0;
    drill->SetOptions(options);
    drill->SetReferencePoint({2, 2}, false);
    drill->AssignNewGUID();
    document.AddCut(CSharedPointerWContainer(std::unique_ptr<CBaseCut>(std::move(drill))), -1);
    const std::vector<std::string> paths = Paths(Text());
    // One move, four curves and one closing operator make six lines. The ASSERT also ensures that
    // back() below has a line to read.
    ASSERT_EQ(paths.size(), 6U);
    // Either case of the curve operator counts, as the test is about the number of quarters and
    // not about how their joints are marked.
    EXPECT_EQ(std::count_if(paths.begin(), paths.end(),
                            [](const std::string& line) {
                                return line.ends_with(" c") || line.ends_with(" C");
                            }),
              4);
    // Filled or not is left open, but the path has to be closed: an S here would fail.
    EXPECT_TRUE(paths.back() == "b" || paths.back() == "s") << paths.back();
}

// An empty document counts as success, so a caller that needs the file can't rely on Succeeded
// alone.
TEST_F(ExportTest, NothingToExportWritesNoFile)
{
    const CTempFolder folder;
    EXPECT_TRUE(CAIOutput(document).Export(folder / "none.ai").Succeeded());
    EXPECT_FALSE(std::filesystem::exists(folder / "none.ai"));
}

// The document needs a cut, since an empty one succeeds without writing. The folder "missing" is
// never created, so the file can't be opened. The error has to name the file; its other wording is
// free.
TEST_F(ExportTest, UnwritableFileIsAnError)
{
    document.AddCut(MakeLine({{0, 0}, {1, 0}}, false, false), -1);
    const CTempFolder folder;
    const CResultWMessages result = CAIOutput(document).Export(folder / "missing" / "x.ai");
    EXPECT_TRUE(result.Failed());
    ASSERT_FALSE(result.GetErrors().empty());
    EXPECT_NE(result.GetErrors().back().find("x.ai"), std::string::npos);
}

// The largest distance from a point of one set of rings to the other set's edges, both ways.
double OutlineDistance(const std::vector<std::vector<CDPoint2D>>& a,
                       const std::vector<std::vector<CDPoint2D>>& b)
{
    // Finds the distance from p to the nearest edge, not the nearest point, so two outlines that
    // split the same edge at different places still count as equal.
    const auto toEdges = [](const CDPoint2D& p, const std::vector<std::vector<CDPoint2D>>& rings) {
        // With no edges to measure against, the distance stays infinite, so an outline missing
        // altogether fails any tolerance.
        double best = INFINITY;
        for (const auto& ring : rings) {
            for (std::size_t i = 0; i < ring.size(); ++i) {
                const CDPoint2D& s = ring[i];
                // The remainder joins the last point to the first, so every ring is treated as
                // closed whether or not it repeats its first point.
                const CDPoint2D& e = ring[(i + 1) % ring.size()];
                const double dx = e.GetX() - s.GetX();
                const double dy = e.GetY() - s.GetY();
                // This is the squared length, which is what the projection below divides by. For
                // the edge (0,0) to (2,0) and p at (3,1), t is 6 / 4 = 1.5, clamped to 1, and the
                // distance is that to the end point, about 1.414.
                const double length = dx * dx + dy * dy;
                // Two equal points in a row give a zero length; t = 0 then measures to that point
                // instead of dividing by zero.
                double t = length > 0
                               ? ((p.GetX() - s.GetX()) * dx + (p.GetY() - s.GetY()) * dy) / length
                               : 0;
                t = std::clamp(t, 0.0, 1.0);
                best = std::min(
                    best, std::hypot(p.GetX() - s.GetX() - t * dx, p.GetY() - s.GetY() - t * dy));
            }
        }
        return best;
    };
    double worst = 0.0;
    // Measuring from a finds parts that b lacks; the second loop finds parts that b has in
    // addition. One direction alone would miss the other kind.
    for (const auto& ring : a)
        for (const CDPoint2D& p : ring)
            worst = std::max(worst, toEdges(p, b));
    for (const auto& ring : b)
        for (const CDPoint2D& p : ring)
            worst = std::max(worst, toEdges(p, a));
    return worst;
}

// Import, export and import again, for every drawing among the fixtures that imports: the same
// cuts, the same hole and combination structure, the same holes and areas, the outlines within
// 0.001 inch, in either unit.
TEST_F(ExportTest, RoundTripKeepsTheCuts)
{
    // Counts the passes that reach the end of the loop body, since files that don't import are
    // skipped without a failure.
    int roundTrips = 0;
    for (const auto& entry : std::filesystem::directory_iterator(kFixtures)) {
        const std::string extension = entry.path().extension().string();
        if (extension != ".ai" && extension != ".eps") continue;
        for (const ELengthUnit units : {ELengthUnit::Inches, ELengthUnit::Millimetres}) {
            // One inch in the current unit; it scales the part and the tolerances, so both units
            // are held to the same real accuracy.
            const double inch = units == ELengthUnit::Inches ? 1.0 : 25.4;
            SCOPED_TRACE(entry.path().filename().string() + (inch == 1.0 ? " in" : " mm"));
            document.ResetContents();
            document.SetPart(DOCUMENT_TEST::MakePart(10.0 * inch, 8.0 * inch, units));
            // Kept equal to the part's unit and to the unit given to both imports, so that all
            // steps of a pass work in one unit.
            services->documentUnits = units;
            const CImported first =
                ImportFixture(entry.path().filename().string(), HolesOnly(), units);
            // Files refused with a reason have their own tests.
            if (first.code != EImportCode::Handled || first.cuts.empty()) continue;
            for (const CSharedPointerWContainer& cut : first.cuts)
                document.AddCut(cut, -1);

            const CTempFolder folder;
            ASSERT_TRUE(CAIOutput(document).Export(folder / "round.ai").Succeeded());
            // Repeats the options and units of the first import; otherwise a difference between
            // the two results could come from the settings and not from the exported file.
            CScriptedImportContext context;
            context.options = HolesOnly();
            context.units = units;
            CImported second;
            second.code =
                CBaseFilter::ImportFile(folder / "round.ai", second.cuts, second.messages, context);
            ASSERT_EQ(second.code, EImportCode::Handled);

            EXPECT_EQ(Describe(second.cuts), Describe(first.cuts));
            // Measure is given the inch, so the tolerance here is a plain 0.001. The outlines
            // below are in the part's own unit, which is why theirs is multiplied: 0.001 * 25.4 =
            // 0.0254 mm.
            ExpectSameMeasures(Measure(second.cuts, inch), Measure(first.cuts, inch), 0.001);
            // Stops before the loop indexes both lists with the same i. Cuts are compared
            // pairwise, so their order has to survive the round trip too.
            ASSERT_EQ(second.cuts.size(), first.cuts.size());
            for (std::size_t i = 0; i < first.cuts.size(); ++i)
                EXPECT_LE(OutlineDistance(Outlines(*first.cuts[i]->GetCut()),
                                          Outlines(*second.cuts[i]->GetCut())),
                          0.001 * inch)
                    << i;
            ++roundTrips;
        }
    }
    // 14 fixtures in two units make at least 28 passes. Without this, an empty folder or fixtures
    // that stopped importing would let the test pass with nothing checked. Adding fixtures needs
    // no change here.
    EXPECT_GE(roundTrips, 2 * 14) << "every fixture that imports takes part";
}

// A hole with an island of its own (a white ring on a black square) leaves as one white
// compound path whose outline is flagged apart from its hole, so it comes back as one hole.
TEST_F(ExportTest, HoleWithAHoleLeavesAsAWhiteCompoundPath)
{
    const CImported imported = ImportFixture("ring.ai", HolesOnly());
    ASSERT_EQ(imported.cuts.size(), 1U);
    document.AddCut(imported.cuts[0], -1);
    // Reduces the paths to their structure: moves without coordinates, no lines or curves, and all
    // other lines whole, because the operands of the colour and D lines matter. In the list
    // expected below, 0 D marks the outline and 1 D its hole, and the last line sets the fill back
    // to the header's black.
    std::vector<std::string> operators;
    for (const std::string& line : Paths(Text())) {
        // For a line without a space, such as "b" or "*u", rfind gives npos, and npos + 1 wraps to
        // 0, so the whole line is taken as the operator.
        const std::string op = line.substr(line.rfind(' ') + 1);
        if (op == "m")
            operators.push_back(op);
        else if (op != "c" && op != "C" && op != "l" && op != "L")
            operators.push_back(line);
    }
    // The square; the ring, as one white compound path; the white disc.
    EXPECT_EQ(operators,
              (std::vector<std::string>{"m", "b", "0 0 0 0 k", "*u", "0 D", "m", "b", "1 D", "m",
                                        "b", "*U", "0 D", "m", "b", "0 0 0 1 k"}));
}

}  // namespace
