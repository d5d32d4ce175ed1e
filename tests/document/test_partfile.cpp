// The part document: golden files of every cut kind that read and write back byte-identical, the
// version rule, and damaged or hostile files that must leave the open document as it was.
//
// The golden files are written by the program itself. After a deliberate change of the format
// (or of the program's version), regenerate them with
//   MIRVEX_REGENERATE_GOLDEN=1 build/debug/tests/test_document --gtest_filter='PartFileGolden*'
// and review the difference before committing it.
#include "commands/cutcommands.h"
#include "commands/textcutcommands.h"
#include "core/dynamic.h"
#include "core/xmldocumentreader.h"
#include "core/xmlmarkup.h"
#include "cuts/combinedcut.h"
#include "cuts/linecut.h"
#include "cuts/parts/simplepart.h"
#include "cuts/primativecut.h"
#include "cuts/textcut.h"
#include "document/partfile.h"
#include "documentfixture.h"
#include "geometry/arc2d.h"
#include "geometry/line2d.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

const std::filesystem::path kDataFolder = std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "document";
const std::filesystem::path kCorpusFolder =
    std::filesystem::path(MIRVEX_TEST_DATA_DIR) / ".." / ".." / "fuzz" / "corpus" / "partfile";

std::string XmlOf(const CMirvexDoc& document)
{
    std::string markup;
    (void)document.SaveToXml(markup);
    return markup;
}

// A shape cut of the class spanning the two corners.
CSharedPointerWContainer MakeShape(const char* className, const CDPoint2D& a, const CDPoint2D& b,
                                   const std::string& name)
{
    std::unique_ptr<CBaseCut> cut = DYNAMIC::CreateObject<CBaseCut>(className);
    auto* shape = dynamic_cast<CPrimativeCut*>(cut.get());
    EXPECT_NE(shape, nullptr) << className;
    EXPECT_TRUE(shape != nullptr && shape->SetTwoDefiningPoints(a, b)) << className;
    cut->SetName(name);
    cut->AssignNewGUID();
    return CSharedPointerWContainer(std::move(cut));
}

CSharedPointerWContainer MakeLine(double scale)
{
    auto line = std::make_unique<CLineCut>();
    const CDPoint2D a(0, 0), b(2 * scale, 0), c(2 * scale, scale);
    EXPECT_TRUE(line->AddSegment(CDLine2D(a, b), false, false));
    EXPECT_TRUE(line->AddSegment(CDArc2D(b, c, 0.5 * scale), false, false));
    line->SetName("Path \xC3\xBC\xE2\x9C\x93");  // non-ASCII survives the round trip
    line->SetColor(0x00336699);
    line->AssignNewGUID();
    return CSharedPointerWContainer(std::move(line));
}

// Every cut kind there is, on two layers, with a group holding a combination and a combination
// holding a group.
void FillEveryKind(CMirvexDoc& document, double scale)
{
    document.GetLayers().push_back(CLayer(2));
    const char* shapes[] = {"CCircleCut",         "CRectangleCut", "CRoundedRectangleCut",
                            "CRegularPolygonCut", "COvalCut",      "CEllipseCut",
                            "CParallelLineCut"};
    double x = -4 * scale;
    for (const char* shape : shapes) {
        CSharedPointerWContainer cut =
            MakeShape(shape, CDPoint2D(x, -scale), CDPoint2D(x + scale, 0.5 * scale), shape);
        cut->GetCut()->SetLayer(x < 0 ? 1 : 2);
        document.AddCut(cut, -1);
        x += 1.1 * scale;
    }
    document.AddCut(MakeLine(scale), -1);

    const CSharedPointerWContainer target =
        MakeShape("CRectangleCut", CDPoint2D(0, 2 * scale), CDPoint2D(2 * scale, 3 * scale), "T");
    const CSharedPointerWContainer hole = MakeShape(
        "CCircleCut", CDPoint2D(0.5 * scale, 2.2 * scale), CDPoint2D(scale, 2.7 * scale), "H");
    CSharedPointerWContainer combination;
    CCombinedCut::CreateIn(combination, {target}, {hole}, 0);
    combination->GetCut()->AssignNewGUID();
    const CSharedPointerWContainer loose = MakeShape("COvalCut", CDPoint2D(3 * scale, 2 * scale),
                                                     CDPoint2D(4 * scale, 3 * scale), "O");
    document.AddCut(MakeGroup({combination, loose}, "Group of a combination"), -1);

    const CSharedPointerWContainer inner =
        MakeGroup({MakeShape("CCircleCut", CDPoint2D(-3 * scale, 3 * scale),
                             CDPoint2D(-2 * scale, 4 * scale), "C1"),
                   MakeShape("CCircleCut", CDPoint2D(-2.5 * scale, 3 * scale),
                             CDPoint2D(-1.5 * scale, 4 * scale), "C2")},
                  "Inner group");
    CSharedPointerWContainer sum;
    const CSharedPointerWContainer beside = MakeShape(
        "CEllipseCut", CDPoint2D(-4 * scale, 3 * scale), CDPoint2D(-3 * scale, 3.5 * scale), "E");
    CCombinedCut::CreateIn(sum, {inner, beside}, {}, 2);
    sum->GetCut()->AssignNewGUID();
    document.AddCut(sum, -1);
}

class PartFileGolden : public testing::TestWithParam<ELengthUnit>
{};

TEST_P(PartFileGolden, EveryKindReadsAndWritesBackByteIdentical)
{
    const ELengthUnit units = GetParam();
    const bool inches = units == ELengthUnit::Inches;
    const double scale = inches ? 1.0 : 25.4;
    const std::filesystem::path golden =
        kDataFolder / (inches ? "everykind-inches.MirvexPart" : "everykind-mm.MirvexPart");

    CScopedTestServices services;
    InstallLibraries(*services);
    CMirvexDoc built;
    {
        const CScopedDocumentServices bound(built);
        built.SetPart(MakePart(12 * scale, 10 * scale, units, 2, "Every kind"));
        FillEveryKind(built, scale);
    }
    const std::string written = XmlOf(built);
    if (std::getenv("MIRVEX_REGENERATE_GOLDEN") != nullptr) {
        std::ofstream(golden, std::ios::binary) << written;
        GTEST_SKIP() << "regenerated " << golden;
    }
    EXPECT_EQ(written, ReadFileText(golden)) << "the writer's output changed";

    CMirvexDoc read;
    const CScopedDocumentServices bound(read);
    ASSERT_TRUE(read.OnOpenDocument(golden));
    EXPECT_TRUE(services->shownErrors.empty());
    EXPECT_EQ(services->reportCount, 0) << "nothing to report";
    {
        CMirvexDoc probe;
        CXmlMarkup markup;
        ASSERT_TRUE(markup.SetDocument(ReadFileText(golden)));
        const CResultWMessages result = probe.LoadFromXml(markup);
        EXPECT_EQ(result.GetState(), CResult::OK) << testing::PrintToString(result.GetWarnings());
    }
    EXPECT_EQ(XmlOf(read), ReadFileText(golden));
    EXPECT_EQ(read.GetCutCount(), built.GetCutCount());
    EXPECT_EQ(read.GetRegisteredCutCount(), built.GetRegisteredCutCount());
    EXPECT_EQ(read.GetPathName(), golden);
    EXPECT_FALSE(read.IsModified());
    EXPECT_EQ(read.GetTitle(), "Every kind");
    EXPECT_EQ(read.PeekNextCutId(), built.PeekNextCutId()) << "past the largest id read";
    for (const CSharedPointerWContainer& cut : read.GetCutList())
        EXPECT_EQ(cut->GetCut()->GetToolPathConfig().GetPartContainer(), read.GetPartContainer());
}

INSTANTIATE_TEST_SUITE_P(BothUnits, PartFileGolden,
                         testing::Values(ELengthUnit::Inches, ELengthUnit::Millimetres),
                         [](const testing::TestParamInfo<ELengthUnit>& unit) {
                             return unit.param == ELengthUnit::Inches ? std::string("Inches")
                                                                      : std::string("Millimetres");
                         });

TEST(PartFileVersion, PacksFourNumbers)
{
    struct CCase
    {
        const char* text;
        std::uint64_t packed;
    };
    const std::vector<CCase> cases{
        {"1.2.3.4", (1ULL << 48) | (2ULL << 32) | (3ULL << 16) | 4ULL},
        {"1.2", (1ULL << 48) | (2ULL << 32)},
        {"", 0},
        {"7", 7ULL << 48},
        {"1.x.3.4", 1ULL << 48},
        {"99999999999999999999.0.0.0", 0xFFFFULL << 48},
        {"70000.1.0.0", (0xFFFFULL << 48) | (1ULL << 32)},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(PART_FILE::PackFileVersion(c.text), c.packed);
    }
    EXPECT_GT(PART_FILE::PackFileVersion("0.0.0.1"), 0U);
    EXPECT_EQ(PART_FILE::PackFileVersion(PART_FILE::ProgramFileVersion()) >> 63, 0U);
}

// Text is checked as UTF-8 a word of ASCII at a time: a sequence is judged the same wherever it
// stands in or across the words.
TEST(PartFileUtf8, EverySequenceIsJudgedWhereverItStands)
{
    struct CCase
    {
        const char* name;
        std::string sequence;
        bool valid;
    };
    const std::vector<CCase> cases{
        {"two bytes", "\xC3\xA9", true},          {"three bytes", "\xE2\x9C\x93", true},
        {"four bytes", "\xF0\x9F\x98\x80", true}, {"a lone continuation byte", "\x80", false},
        {"a sequence cut short", "\xC3(", false}, {"an overlong form", "\xC0\xAF", false},
        {"a surrogate", "\xED\xA0\x80", false},   {"past U+10FFFF", "\xF4\x90\x80\x80", false},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::size_t before = 0; before < 18; ++before) {
            SCOPED_TRACE(before);
            const std::string text = std::string(before, 'a') + c.sequence + std::string(9, 'b');
            EXPECT_EQ(PART_FILE::IsValidUtf8(text), c.valid);
        }
    }
    EXPECT_FALSE(PART_FILE::IsValidUtf8("abcdefg\xC3"));
    EXPECT_TRUE(PART_FILE::IsValidUtf8(""));
}

// A small document, its file text, and the document open before each damaged file is tried.
class PartFileDamage : public CDocumentTest
{
  protected:
    PartFileDamage()
    {
        AddCircle(1.0, 1, "first");
        AddCircle(2.0, 1, "second");
        good = XmlOf(document);
    }

    // Opens text from a file; the answer of OnOpenDocument.
    bool Open(const std::string& text)
    {
        return document.OnOpenDocument(folder.Write("damaged.MirvexPart", text));
    }

    // Reads text from a file a cut at a time into target: no result when the file is left to
    // the parse of the whole text.
    std::optional<CResultWMessages> Streamed(const std::string& text, CMirvexDoc& target)
    {
        return target.LoadFileStreamed(folder.Write("streamed.MirvexPart", text));
    }

    // A read a cut at a time must give what the parse of the whole text gives.
    void ExpectStreamedAsParsed(const std::string& text)
    {
        CMirvexDoc parsed;
        CXmlMarkup markup;
        ASSERT_TRUE(markup.SetDocument(text));
        const CResultWMessages expected = parsed.LoadFromXml(markup);
        CMirvexDoc streamed;
        const std::optional<CResultWMessages> result = Streamed(text, streamed);
        ASSERT_TRUE(result.has_value()) << "a sound file is read a cut at a time";
        EXPECT_EQ(result->GetState(), expected.GetState());
        EXPECT_EQ(result->GetWarnings(), expected.GetWarnings());
        EXPECT_EQ(XmlOf(streamed), XmlOf(parsed));
        EXPECT_EQ(streamed.GetRegisteredCutCount(), parsed.GetRegisteredCutCount());
        EXPECT_EQ(streamed.PeekNextCutId(), parsed.PeekNextCutId());
    }

    std::string Replace(std::string text, const std::string& from, const std::string& to)
    {
        const auto at = text.find(from);
        EXPECT_NE(at, std::string::npos) << from;
        if (at != std::string::npos) text.replace(at, from.size(), to);
        return text;
    }

    CTempFolder folder;
    std::string good;
};

TEST_F(PartFileDamage, FailedOpensLeaveTheDocumentAsItWas)
{
    struct CCase
    {
        const char* name;
        std::string text;
        std::string message;  // a text the report must hold; empty: the load-error dialog
    };
    const std::string deep = [&] {
        std::string nested;
        for (int i = 0; i < 300; ++i)
            nested +=
                "<Child><NewCut Class=\"CGroupCut\"><CGroupCutData Version=\"1\"><Tool>1</Tool>";
        for (int i = 0; i < 300; ++i)
            nested += "</CGroupCutData></NewCut></Child>";
        return Replace(good, "</MirvexPartAndCutsData>",
                       "<NewCut Class=\"CGroupCut\"><CGroupCutData Version=\"1\"><Tool>1</Tool>" +
                           nested + "</CGroupCutData></NewCut></MirvexPartAndCutsData>");
    }();
    const std::vector<CCase> cases{
        {"not XML", "this is no part file", ""},
        {"truncated", good.substr(0, good.size() / 2), ""},
        {"invalid UTF-8", Replace(good, ">first<", ">fir\xC3\x28st<"), ""},
        {"no root", "<?xml version=\"1.0\"?><Other/>", "Missing tag: MirvexPartAndCutsData"},
        {"newer version",
         Replace(good, "Version=\"" + PART_FILE::ProgramFileVersion() + "\"",
                 "Version=\"65535.0.0.0\""),
         "The file being loaded is version that was made using a newer version of this "
         "program.  The newer program version is required."},
        {"no layers",
         Replace(Replace(good, "<LayersData", "<LayerzData"), "</LayersData>", "</LayerzData>"),
         "Missing tag: LayersData"},
        {"no part", Replace(Replace(good, "<NewPart", "<NewPartz"), "</NewPart>", "</NewPartz>"),
         "Missing tag: NewPart"},
        {"unknown part", Replace(good, "Class=\"CRectangularPart\"", "Class=\"CBogusPart\""),
         "This kind of part is unknown: CBogusPart"},
        {"unknown cut in the last NewCut",
         Replace(good, "</MirvexPartAndCutsData>",
                 "<NewCut Class=\"CNoSuchCut\"/></MirvexPartAndCutsData>"),
         "This kind of cut is unknown: CNoSuchCut"},
        {"a cut whose data is missing",
         Replace(good, "</MirvexPartAndCutsData>",
                 "<NewCut Class=\"CCircleCut\"/></MirvexPartAndCutsData>"),
         "This element could not be read: NewCut 3 (CCircleCut)"},
        {"nesting too deep", deep, "This element could not be read: NewCut 3 (CGroupCut)"},
    };
    const std::string before = XmlOf(document);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        document.SetModifiedFlag(true);
        services->shownErrors.clear();
        services->reportCount = 0;
        view.hints.clear();
        EXPECT_FALSE(Open(c.text));
        EXPECT_EQ(XmlOf(document), before);
        CMirvexDoc streamed;
        EXPECT_FALSE(Streamed(c.text, streamed).has_value())
            << "a damaged file is left to the parse of the whole text, which names its problem";
        EXPECT_TRUE(document.IsModified()) << "a failed open keeps the unsaved changes marked";
        EXPECT_TRUE(document.GetPathName().empty());
        EXPECT_TRUE(view.hints.empty());
        if (c.message.empty()) {
            ASSERT_EQ(services->shownErrors.size(), 1U);
            EXPECT_EQ(services->shownErrors[0].title, "File Load Error");
        } else {
            EXPECT_EQ(services->reportCount, 1);
            CMirvexDoc scratch;
            CXmlMarkup markup;
            ASSERT_TRUE(markup.SetDocument(c.text));
            const CResultWMessages result = scratch.LoadFromXml(markup);
            EXPECT_TRUE(result.Failed());
            const auto& errors = result.GetErrors();
            EXPECT_NE(std::find(errors.begin(), errors.end(), c.message), errors.end())
                << testing::PrintToString(errors);
        }
    }
}

// A file that starts with a byte-order mark opens as the same file without one, and saves back
// without it; a mark alone before nothing is no document.
TEST_F(PartFileDamage, AByteOrderMarkIsSkipped)
{
    const std::string mark = "\xEF\xBB\xBF";
    ASSERT_TRUE(Open(mark + good));
    EXPECT_EQ(XmlOf(document), good);
    EXPECT_FALSE(Open(mark));
    EXPECT_EQ(XmlOf(document), good);
}

TEST_F(PartFileDamage, RecoverableProblemsLoadWithWarnings)
{
    struct CCase
    {
        const char* name;
        std::string text;
        std::string warning;  // empty: none
        int layers;
    };
    const std::string base = "<CBaseCutData Version=\"1\"><Color>-1</Color><Name>@</Name>"
                             "<GUID>0</GUID><Layer>1</Layer></CBaseCutData>";
    const auto named = [&base](const std::string& name) {
        std::string text = base;
        return text.replace(text.find('@'), 1, name);
    };
    const std::string emptyGroup = "<NewCut Class=\"CGroupCut\"><CGroupCutData Version=\"1\">"
                                   "<Tool>1</Tool>" +
                                   named("Empty") + "</CGroupCutData></NewCut>";
    // A circle at the given centre, of radius 0: without a centre it has no geometry; with one it
    // has its place, too small to be a shape.
    const auto circleAt = [&named](const char* centre, const std::string& name) {
        return "<NewCut Class=\"CCircleCut\"><CCircleCutData Version=\"1\"><Circle><CDCircleData "
               "Version=\"1\"><Radius>0</Radius><Origin><CDPoint2DData Version=\"1\">" +
               std::string(centre) + "</CDPoint2DData></Origin></CDCircleData></Circle>" +
               named(name) + "</CCircleCutData></NewCut>";
    };
    const std::string blank = circleAt("<X>999989</X><Y>999989</Y>", "Blank");
    const auto groupOf = [&named](const std::string& member) {
        return "<NewCut Class=\"CGroupCut\"><CGroupCutData Version=\"1\"><Tool>1</Tool><Child>" +
               member + "</Child>" + named("Group") + "</CGroupCutData></NewCut>";
    };
    const std::string blankGroup = groupOf(blank);
    const std::string blankCombination =
        "<NewCut Class=\"CCombinedCut\"><CCombinedCutData Version=\"1\"><Operation>0</Operation>"
        "<Child Target=\"1\">" +
        blank + "</Child>" + named("Combination") + "</CCombinedCutData></NewCut>";
    std::string extraLayers = "";
    for (int i = 0; i < 70; ++i)
        extraLayers += "<Layer Version=\"1\"><Name>L</Name><Color>0</Color><Visible>1</Visible>"
                       "<Locked>0</Locked></Layer>";
    const std::vector<CCase> cases{
        {"no version", Replace(good, "Version=\"" + PART_FILE::ProgramFileVersion() + "\"", ""), "",
         2},
        {"an empty cut class is skipped",
         Replace(good, "</MirvexPartAndCutsData>", "<NewCut Class=\"\"/></MirvexPartAndCutsData>"),
         "", 2},
        {"more layers counted than written", Replace(good, "Count=\"2\"", "Count=\"4\""),
         "A layer of the file is missing or damaged; a default layer takes its place: Layer 3", 4},
        {"fewer than two layers", Replace(good, "Count=\"2\"", "Count=\"1\""),
         "A layer of the file is missing or damaged; a default layer takes its place: Layer 1", 2},
        {"more layers than can be addressed",
         Replace(Replace(good, "Count=\"2\"", "Count=\"72\""), "</LayersData>",
                 extraLayers + "</LayersData>"),
         "The file has more layers than can be addressed; the extra layers were ignored.", 64},
        {"a cut on a missing layer", Replace(good, "<Layer>1</Layer>", "<Layer>5</Layer>"),
         "A cut was on a layer the file does not have; it was moved to layer 1: first", 2},
        // A save would drop a group with nothing to write: it is left out at once.
        {"an empty group",
         Replace(good, "</MirvexPartAndCutsData>", emptyGroup + "</MirvexPartAndCutsData>"),
         "A cut without geometry was not taken from the file or clipboard: Empty", 2},
        {"a group whose member has no geometry",
         Replace(good, "</MirvexPartAndCutsData>", blankGroup + "</MirvexPartAndCutsData>"),
         "A cut without geometry was not taken from the file or clipboard: Group", 2},
        {"a combination whose member has no geometry",
         Replace(good, "</MirvexPartAndCutsData>", blankCombination + "</MirvexPartAndCutsData>"),
         "A cut without geometry was not taken from the file or clipboard: Combination", 2},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CMirvexDoc target;
        CXmlMarkup markup;
        ASSERT_TRUE(markup.SetDocument(c.text));
        const CResultWMessages result = target.LoadFromXml(markup);
        EXPECT_TRUE(result.Succeeded()) << testing::PrintToString(result.GetErrors());
        EXPECT_EQ(result.GetState(), c.warning.empty() ? CResult::OK : CResult::Warning);
        if (!c.warning.empty()) {
            const auto& warnings = result.GetWarnings();
            EXPECT_NE(std::find(warnings.begin(), warnings.end(), c.warning), warnings.end())
                << testing::PrintToString(warnings);
        }
        EXPECT_EQ(static_cast<int>(target.GetLayers().size()), c.layers);
        EXPECT_TRUE(target.GetLayers()[0].Locked) << "layer 0 is always locked";
        EXPECT_EQ(target.GetCutCount(), 2);
        for (const CSharedPointerWContainer& cut : target.GetCutList())
            EXPECT_LT(cut->GetCut()->GetLayer(), static_cast<int>(target.GetLayers().size()));
        ExpectStreamedAsParsed(c.text);
    }

    // A member too small to be a shape has its place, as it has at the top level: it is kept
    // without a word, and its group with it.
    const std::string tinyGroup =
        Replace(good, "</MirvexPartAndCutsData>",
                groupOf(circleAt("<X>0</X><Y>0</Y>", "Tiny")) + "</MirvexPartAndCutsData>");
    CMirvexDoc target;
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(tinyGroup));
    EXPECT_EQ(target.LoadFromXml(markup).GetState(), CResult::OK);
    EXPECT_EQ(target.GetCutCount(), 3);
    ExpectStreamedAsParsed(tinyGroup);
}

// Opening reads a sound file a cut at a time, a chunk of text at a time, and gets the document
// the parse of the whole text gets, whatever stands around the cuts and wherever a chunk ends.
TEST_F(PartFileDamage, SoundFilesAreReadACutAtATimeAsTheWholeParseReadsThem)
{
    const std::string golden = ReadFileText(kDataFolder / "everykind-mm.MirvexPart");
    std::string crlf;
    for (const char c : golden)
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    const std::size_t name = good.find(">first<") + 1;
    // A two-byte character split by the end of the first chunk the file is read in.
    const std::string acrossChunks =
        Replace(good, ">first<",
                ">" + std::string(CXmlDocumentReader::kDefaultChunk - 1 - name, 'n') + "\xC3\xA9<");
    const std::vector<std::pair<const char*, std::string>> cases{
        {"every kind", golden},
        {"line ends of two bytes", crlf},
        {"a byte-order mark", "\xEF\xBB\xBF" + good},
        {"comments and instructions around the cuts",
         Replace(Replace(good, "<NewCut", "<!-- a <NewCut> --><?note x?>\n<NewCut"),
                 "</MirvexPartAndCutsData>", "</MirvexPartAndCutsData>\n<!-- end -->")},
        {"a cut before the part, which is not read",
         Replace(good, "<NewPart", "<NewCut Class=\"CNoSuchCut\"/><NewPart")},
        {"a character across two chunks", acrossChunks},
    };
    for (const auto& [caseName, text] : cases) {
        SCOPED_TRACE(caseName);
        ExpectStreamedAsParsed(text);
    }

    // Text that is not UTF-8 where a chunk ends is refused as the whole text would be.
    std::string broken = acrossChunks;
    broken[broken.find("\xC3\xA9") + 1] = '(';
    CMirvexDoc streamed;
    EXPECT_FALSE(Streamed(broken, streamed).has_value());
    const std::string before = XmlOf(document);
    services->shownErrors.clear();
    EXPECT_FALSE(Open(broken));
    ASSERT_EQ(services->shownErrors.size(), 1U);
    EXPECT_NE(services->shownErrors[0].details.find("UTF-8"), std::string::npos);
    EXPECT_EQ(XmlOf(document), before);
}

// What lies around the root element is judged alike on both roads a file is read by, the parse
// of the whole text and the read a cut at a time: markup that is no element (comments,
// instructions, white space) is read; text, character data, another element or a NUL character
// (which XML does not have, and at which a parse stops reading without a word) make the file no
// XML document, and opening it says so.
TEST_F(PartFileDamage, WhatLiesAroundTheRootIsJudgedAlikeOnBothRoads)
{
    const std::string nuls(40, '\0');
    const std::string cutEnd = "</NewCut>";
    const std::size_t afterLastCut = good.rfind(cutEnd) + cutEnd.size();
    const std::size_t beforeSecondCut = good.find("<NewCut", good.find(cutEnd));
    const std::size_t rootStart = good.find("<MirvexPartAndCutsData");
    const auto inserted = [this](std::size_t at, const std::string& what) {
        std::string text = good;
        return text.insert(at, what);
    };
    struct CCase
    {
        const char* name;
        std::string text;
        bool xml;
    };
    const std::vector<CCase> cases{
        {"comments and an instruction after the root", good + "<!-- saved -->\n<?note x?>\n", true},
        {"white space after the root", good + " \r\n\t\n", true},
        {"a comment between the last cut and the root's end", inserted(afterLastCut, "<!--x-->"),
         true},
        {"NUL characters between the last cut and the root's end", inserted(afterLastCut, nuls),
         false},
        {"NUL characters between two cuts", inserted(beforeSecondCut, nuls), false},
        {"NUL characters before the root", inserted(rootStart, nuls), false},
        {"NUL characters after the root", good + nuls, false},
        {"text after the root", good + "trailing words", false},
        {"text before the root", inserted(rootStart, "leading words"), false},
        {"character data after the root", good + "<![CDATA[x]]>", false},
        {"an element after the root", good + "<NewCut Class=\"CCircleCut\"/>", false},
        {"a second end of the root", good + "</MirvexPartAndCutsData>", false},
    };
    const std::string notXml = "The file is not an XML document:";
    const std::string before = XmlOf(document);
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CXmlMarkup markup;
        const CResultWMessages whole =
            PART_FILE::LoadFile(folder.Write("whole.MirvexPart", c.text), markup);
        CMirvexDoc streamed;
        const std::optional<CResultWMessages> read = Streamed(c.text, streamed);
        services->shownErrors.clear();
        if (c.xml) {
            EXPECT_TRUE(whole.Succeeded()) << testing::PrintToString(whole.GetErrors());
            ExpectStreamedAsParsed(c.text);
            EXPECT_TRUE(Open(c.text));
            EXPECT_TRUE(services->shownErrors.empty());
            continue;
        }
        EXPECT_TRUE(whole.Failed());
        for (const std::string& error : whole.GetErrors())
            EXPECT_EQ(error.rfind(notXml, 0), 0U) << error;
        EXPECT_FALSE(read.has_value()) << "left to the whole parse, which names the problem";
        document.SetModifiedFlag(true);
        EXPECT_FALSE(Open(c.text));
        EXPECT_EQ(services->shownErrors.size(), 1U);
        for (const auto& shown : services->shownErrors) {
            EXPECT_EQ(shown.title, "File Load Error");
            EXPECT_NE(shown.details.find(notXml), std::string::npos) << shown.details;
        }
        EXPECT_EQ(XmlOf(document), before);
        EXPECT_TRUE(document.IsModified());
    }

    // The reported file: NUL characters between the part and the end of the root.
    const std::string reported =
        ReadFileText(kCorpusFolder / "partfile-nul-bytes-inside.MirvexPart");
    ASSERT_NE(reported.find('\0'), std::string::npos);
    CMirvexDoc streamed;
    EXPECT_FALSE(Streamed(reported, streamed).has_value());
    services->shownErrors.clear();
    EXPECT_FALSE(Open(reported));
    ASSERT_EQ(services->shownErrors.size(), 1U);
    EXPECT_NE(services->shownErrors[0].details.find(notXml), std::string::npos);
}

TEST_F(PartFileDamage, IdsStayUniqueAndNewIdsLiePastTheLargestRead)
{
    // The first circle has no id, the second the large id 500, a third repeats 500.
    std::string text = good;
    const auto firstId = text.find("<GUID>");
    const auto firstEnd = text.find("</GUID>", firstId);
    text.replace(firstId, firstEnd - firstId, "<GUID>0");
    const auto secondId = text.find("<GUID>", firstId + 7);
    const auto secondEnd = text.find("</GUID>", secondId);
    text.replace(secondId, secondEnd - secondId, "<GUID>500");
    const auto lastCut = text.rfind("<NewCut");
    const auto rootEnd = text.find("</MirvexPartAndCutsData>");
    text.insert(rootEnd, text.substr(lastCut, rootEnd - lastCut));

    CMirvexDoc read;
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument(text));
    ASSERT_TRUE(read.LoadFromXml(markup).Succeeded());
    std::vector<int> ids;
    for (const CSharedPointerWContainer& cut : read.GetCutList())
        ids.push_back(cut->GetCut()->GetGUID());
    ASSERT_EQ(ids.size(), 3U);
    EXPECT_EQ(ids[1], 500);
    EXPECT_GT(ids[0], 500);
    EXPECT_GT(ids[2], 500);
    EXPECT_NE(ids[0], ids[2]);
    EXPECT_GT(read.PeekNextCutId(), std::max(ids[0], ids[2]));
}

// A file whose ids leave new cuts no room (a text with the largest id but one, along a circle
// with the largest id there is) opens with every cut and reference and nothing to report: the
// cuts whose ids cannot be kept get fresh ones, a new cut gets an id of its own, and a text laid
// along the new cut still follows it once saved and opened again.
TEST_F(PartFileDamage, IdsLeavingNewCutsNoRoomAreRenumberedKeepingReferences)
{
    ASSERT_TRUE(Open(ReadFileText(kCorpusFolder / "largest-cut-ids.MirvexPart")));
    EXPECT_EQ(services->reportCount, 0) << "nothing to report";
    const CCutArray cuts(document.GetCutList().begin(), document.GetCutList().end());
    ASSERT_EQ(cuts.size(), 3U);
    auto& text = dynamic_cast<CTextCut&>(*cuts[0]->GetCut());
    EXPECT_EQ(text.GetPathCut(), cuts[1]) << "the text follows the circle it named";
    EXPECT_EQ(cuts[2]->GetCut()->GetGUID(), 3) << "an id that leaves room is kept";
    std::set<int> ids;
    for (const CSharedPointerWContainer& cut : cuts) {
        const int id = cut->GetCut()->GetGUID();
        EXPECT_GT(id, 0);
        EXPECT_LE(id, CMirvexDoc::LARGEST_READ_CUT_ID);
        EXPECT_LT(id, document.PeekNextCutId());
        ids.insert(id);
    }
    EXPECT_EQ(ids.size(), cuts.size());

    const CSharedPointerWContainer added = MakeCircle(4, 2, 0.5, "new");
    ASSERT_TRUE(document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CCreateCutCommand>(document, added), false));
    EXPECT_GT(added->GetCut()->GetGUID(), 0);
    EXPECT_FALSE(ids.contains(added->GetCut()->GetGUID()));
    ASSERT_TRUE(document.GetCommandManager().DoCommand(
        std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(document, cuts[0],
                                                             CTextCut::CURVATURE_PATH, added),
        false));
    ASSERT_EQ(text.GetPathCut(), added);

    const std::string saved = XmlOf(document);
    ASSERT_TRUE(Open(saved));
    const auto& reread = dynamic_cast<const CTextCut&>(*document.GetCutList().front()->GetCut());
    EXPECT_EQ(reread.GetPathCut(), document.GetCutList().back()) << "the text follows the new cut";
    EXPECT_TRUE(XmlOf(document) == saved) << "saved again, the same bytes";
}

// The room left past the largest id a file may keep is for new cuts, not an endless supply:
// once it is used up, the next id would repeat one, so the program stops, in every build.
using PartFileDamageDeathTest = PartFileDamage;

TEST_F(PartFileDamageDeathTest, RunningOutOfCutIdsStopsTheProgram)
{
    // The first circle keeps the largest id a file may give.
    std::string text = good;
    const auto id = text.find("<GUID>");
    text.replace(id, text.find("</GUID>", id) - id,
                 "<GUID>" + std::to_string(CMirvexDoc::LARGEST_READ_CUT_ID));
    ASSERT_TRUE(Open(text));
    ASSERT_EQ(document.PeekNextCutId(), CMirvexDoc::LARGEST_READ_CUT_ID + 1);
    EXPECT_DEATH(
        {
            for (;;)
                static_cast<void>(document.AllocateCutId());
        },
        "programming error: the cut ids ran out");
}

TEST_F(PartFileDamage, HugeTextIsRefusedOrReadWithoutExhaustingMemory)
{
    // Texts of many megabytes are read as what they are (a name) or refused with a message of
    // bounded length (a class name); a file past the size limit is refused before it is read.
    const std::string huge(16U * 1024U * 1024U, 'n');
    EXPECT_TRUE(Open(Replace(good, ">first<", ">" + huge + "<")));
    EXPECT_EQ(document.GetCutList().front()->GetCut()->GetName(false).size(), huge.size());

    CXmlMarkup markup;
    ASSERT_TRUE(
        markup.SetDocument(Replace(good, "Class=\"CCircleCut\"", "Class=\"" + huge + "\"")));
    CMirvexDoc target;
    const CResultWMessages result = target.LoadFromXml(markup);
    EXPECT_TRUE(result.Failed());
    ASSERT_FALSE(result.GetErrors().empty());
    EXPECT_LT(result.GetErrors().back().size(), 200U);

    const std::filesystem::path tooLarge = folder / "large.MirvexPart";
    {
        std::ofstream file(tooLarge, std::ios::binary);
        file.seekp(static_cast<std::streamoff>(PART_FILE::MAX_FILE_BYTES));
        file.put('x');
    }
    services->shownErrors.clear();
    EXPECT_FALSE(document.OnOpenDocument(tooLarge));
    EXPECT_EQ(services->shownErrors.size(), 1U);
}

// A file that cannot be opened keeps the quoted texts and names the file with the system's
// reason in the details.
TEST_F(PartFileDamage, AMissingFileIsNamedWithTheSystemsReason)
{
    const std::filesystem::path missing = folder / "gone" / "missing.MirvexPart";
    EXPECT_FALSE(document.OnOpenDocument(missing));
    ASSERT_EQ(services->shownErrors.size(), 1U);
    const auto& shown = services->shownErrors[0];
    EXPECT_EQ(shown.title, "File Load Error");
    EXPECT_NE(shown.details.find(missing.string()), std::string::npos) << shown.details;
    EXPECT_NE(shown.details.find("(No such file or directory)"), std::string::npos)
        << shown.details;
}

TEST_F(PartFileDamage, HostileNumbersNeverReachTheDocument)
{
    for (const char* value : {"nan", "inf", "-1e400", "1e308", "-1.7976931348623157e308", "",
                              "99999999999999999999999"}) {
        SCOPED_TRACE(value);
        std::string text = good;
        const auto from = text.find("<Radius>") + std::string("<Radius>").size();
        text.replace(from, text.find("</Radius>") - from, value);
        CXmlMarkup markup;
        ASSERT_TRUE(markup.SetDocument(text));
        CMirvexDoc target;
        const CResultWMessages result = target.LoadFromXml(markup);
        if (result.Failed()) continue;
        for (const CSharedPointerWContainer& cut : target.GetCutList()) {
            const auto* circle = dynamic_cast<const CCircleCut*>(cut->GetCut());
            ASSERT_NE(circle, nullptr);
            EXPECT_TRUE(std::isfinite(circle->GetRadius()));
            (void)cut->GetCut()->GetAxisAlignedRect();
        }
    }
}

TEST_F(PartFileDamage, ExportWritesOnlyTheGivenCuts)
{
    std::string empty;
    const CResultWMessages nothing = document.ExportCuts(empty, {});
    EXPECT_EQ(nothing.GetState(), CResult::Warning);
    EXPECT_EQ(nothing.GetWarnings(), (std::vector<std::string>{"Nothing to export."}));

    const CSharedPointerWContainer group = MakeGroup({MakeCircle(0, 0, 1, "m")}, "g");
    document.AddCut(group, -1);
    std::string text;
    ASSERT_TRUE(document.ExportCuts(text, {group}).Succeeded());
    EXPECT_NE(text.substr(0, 200).find("MirvexExportedCutData"), std::string::npos);
    EXPECT_EQ(text.find("LayersData"), std::string::npos);
    EXPECT_EQ(text.find("NewPart"), std::string::npos);
    EXPECT_EQ(text.find("first"), std::string::npos);
    EXPECT_NE(text.find(">m<"), std::string::npos) << "members inside their group";
}

}  // namespace
