// The import framework: which filter claims a file by its first bytes, the codes and messages
// that reach the caller, the refused picture formats, and the design-file import.
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "document/documentfixture.h"
#include "document/partfile.h"
#include "filters/importsupport.h"
#include "filters/mirvexfilter.h"
#include "filters/rasterfilters.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace FILTER_TEST;

// Bytes padded with blanks to size.
std::string Padded(std::string bytes, std::size_t size)
{
    bytes.resize(std::max(size, bytes.size()), ' ');
    return bytes;
}

CImported Import(const std::filesystem::path& path, CScriptedImportContext& context,
                 CResultWMessages messages = CResultWMessages())
{
    CImported imported;
    imported.messages = messages;
    imported.code = CBaseFilter::ImportFile(path, imported.cuts, imported.messages, context);
    return imported;
}

TEST(ImportFile, CodesAndMessagesByTheFirstBytes)
{
    struct CCase
    {
        const char* name;
        std::string bytes;
        EImportCode code;
        unsigned text;  // the one warning (Handled) or error (otherwise)
    };
    constexpr unsigned kRefusedPicture = 525;
    constexpr unsigned kNotADrawing = 1283;
    const CCase cases[] = {
        {"Gif87", Padded("GIF87a", 200), EImportCode::Handled, kRefusedPicture},
        {"Gif89", Padded("GIF89a", 200), EImportCode::Handled, kRefusedPicture},
        {"GifFirstByteDiffers", Padded("HIF89a", 200), EImportCode::NotMine, kNotADrawing},
        {"GifFourthByteDiffers", Padded("GIF9", 200), EImportCode::NotMine, kNotADrawing},
        {"Png", Padded("\x89PNG\r\n\x1a\n", 200), EImportCode::Handled, kRefusedPicture},
        {"PngLastByteDiffers", Padded("\x89PNG\r\n\x1a\r", 200), EImportCode::NotMine,
         kNotADrawing},
        {"Jpeg", Padded("\xff\xd8\xff\xe0", 200), EImportCode::Handled, kRefusedPicture},
        {"UnknownBytes", Padded("just some text", 300), EImportCode::NotMine, kNotADrawing},
        // Short files are offered to the filters with the bytes they have.
        {"GifShorterThan200Bytes", Padded("GIF89a", 199), EImportCode::Handled, kRefusedPicture},
        {"EmptyFile", "", EImportCode::NotMine, kNotADrawing},
        {"PostScriptUnder100Bytes", "%!PS-Adobe-3.0\n", EImportCode::NotMine, kNotADrawing},
        {"BinaryPreviewEps", Padded("\xc5\xd0\xd3\xc6", 300), EImportCode::Unreadable, 1281},
        {"Pdf", Padded("%PDF-1.4\n", 300), EImportCode::Unreadable, 1280},
    };
    const CTempFolder folder;
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.name);
        CScriptedImportContext context;
        CResultWMessages passedIn;
        passedIn.AddWarning("from before");
        const CImported imported = Import(folder.Write("file", each.bytes), context, passedIn);
        EXPECT_EQ(imported.code, each.code);
        EXPECT_TRUE(imported.cuts.empty());
        // The filters asked before the one that answered refused the file, which reset the
        // messages: only the answer's own text is left.
        const std::vector<std::string> text{GetResourceString(each.text)};
        if (each.code == EImportCode::Handled) {
            EXPECT_EQ(imported.messages.GetWarnings(), text);
            EXPECT_TRUE(imported.messages.GetErrors().empty());
        } else {
            EXPECT_EQ(imported.messages.GetErrors(), text);
            EXPECT_TRUE(imported.messages.GetWarnings().empty());
        }
    }
}

// Files that hold no drawing this program reads are refused with the reason.
TEST(ImportFile, RefusedFilesSayWhy)
{
    struct CCase
    {
        const char* file;
        EImportCode code;
        std::string message;  // the error, or for Handled the warning
    };
    const std::string unsupported =
        "The drawing could not be read: the operator \"rectclip\" at line 72 is not supported.";
    ASSERT_EQ(GetResourceString(1299),
              "The drawing could not be read: the operator \"%1\" at line %2 is not supported.");
    const CCase cases[] = {
        {"pdf.ai", EImportCode::Unreadable, GetResourceString(1280)},
        {"preview.eps", EImportCode::Unreadable, GetResourceString(1281)},
        {"raster.eps", EImportCode::Unreadable, GetResourceString(1282)},
        // Level 1: the picture is painted by a procedure of the prolog that calls "image".
        {"raster-level1.eps", EImportCode::Unreadable, GetResourceString(1282)},
        {"tiny.png", EImportCode::Handled, GetResourceString(525)},
        // Cairo's EPS clips and fills rectangles with operators this reader does not follow.
        {"cairo.eps", EImportCode::Unreadable, unsupported},
    };
    CScopedTestServices services;
    for (const CCase& each : cases) {
        SCOPED_TRACE(each.file);
        CScriptedImportContext context;
        context.options = CImportOptions{};
        CImported imported;
        imported.code = CBaseFilter::ImportFile(kFixtures / each.file, imported.cuts,
                                                imported.messages, context);
        EXPECT_EQ(imported.code, each.code);
        EXPECT_TRUE(imported.cuts.empty());
        const std::vector<std::string>& texts = each.code == EImportCode::Handled
                                                    ? imported.messages.GetWarnings()
                                                    : imported.messages.GetErrors();
        EXPECT_EQ(texts, std::vector<std::string>{each.message});
    }
}

TEST(ImportFile, MissingFileCannotBeOpened)
{
    const CTempFolder folder;
    CScriptedImportContext context;
    CResultWMessages before;
    before.AddWarning("kept");
    const CImported imported = Import(folder / "missing.ai", context, before);
    EXPECT_EQ(imported.code, EImportCode::CannotOpen);
    EXPECT_EQ(imported.messages.GetWarnings(), std::vector<std::string>{"kept"});
}

// A file of a gigabyte (sparse, so the test costs no disk) is refused at once with a message.
TEST(ImportFile, HugePostScriptFileIsRefusedWithAMessage)
{
    const CTempFolder folder;
    const std::filesystem::path path = folder.Write("huge.eps", Padded("%!PS-Adobe-3.0\n", 200));
    std::filesystem::resize_file(path, 1024ULL * 1024U * 1024U);
    CScriptedImportContext context;
    const CImported imported = Import(path, context);
    EXPECT_EQ(imported.code, EImportCode::Unreadable);
    EXPECT_EQ(imported.messages.GetErrors(), std::vector<std::string>{GetResourceString(1294)});
    EXPECT_EQ(context.optionQuestions, 0);
}

TEST(ImportFile, BinaryJunkAfterTheHeaderIsUnreadableWithAMessage)
{
    std::string junk = "%!PS-Adobe-3.0\n";
    for (int i = 0; i < 5000; ++i)
        junk.push_back(static_cast<char>((i * 7919) % 251));
    const CTempFolder folder;
    CScriptedImportContext context;
    const CImported imported = Import(folder.Write("junk.eps", junk), context);
    // Either nothing came out (a warning says so) or the junk could not be read (an error says
    // why); never a silent answer.
    EXPECT_TRUE(
        (imported.code == EImportCode::Handled && imported.cuts.empty() &&
         !imported.messages.GetWarnings().empty()) ||
        (imported.code == EImportCode::Unreadable && !imported.messages.GetErrors().empty()))
        << static_cast<int>(imported.code);
}

TEST(ImportFile, FilterStringsAreAppendedInTheDialogsOrder)
{
    std::vector<std::string> strings{"All Files (*.*)|*.*"};
    CBaseFilter::GetFilterStrings(strings);
    EXPECT_EQ(strings, (std::vector<std::string>{
                           "All Files (*.*)|*.*", "Design Files (*.MirvexDesign)|*.MirvexDesign",
                           "Adobe Illustrator Files (*.ai)|*.ai", "EPS Files (*.eps)|*.eps",
                           "JPEG Files (*.jpg)|*.jpg; *.jpeg", "PNG Files (*.png)|*.png",
                           "GIF Files (*.gif)|*.gif"}));
}

// A file is offered to the picture recognisers in the dialog's order; that order decides nothing
// only while no picture is claimed by two of them.
TEST(ImportFile, EachPictureIsClaimedByItsOwnRecogniserAlone)
{
    const std::pair<const char*, std::string> pictures[] = {
        {"GIF", "GIF89a"}, {"PNG", "\x89PNG\r\n\x1a\n"}, {"JPEG", "\xff\xd8\xff\xe0"}};
    CGIFFilter gif;
    CPNGFilter png;
    CJPEGFilter jpeg;
    const std::pair<const char*, CBaseFilter*> recognisers[] = {
        {"GIF", &gif}, {"PNG", &png}, {"JPEG", &jpeg}};
    for (const auto& [format, bytes] : pictures) {
        CBaseFilter::CMagicBytes magic{};
        std::copy(bytes.begin(), bytes.end(), magic.begin());
        for (const auto& [name, recogniser] : recognisers) {
            SCOPED_TRACE(std::string(format) + " offered to " + name);
            CScriptedImportContext context;
            CCutArray cuts;
            CResultWMessages messages;
            const EImportCode code = recogniser->Import("picture", magic, cuts, messages, context);
            EXPECT_EQ(code,
                      std::string(format) == name ? EImportCode::Handled : EImportCode::NotMine);
        }
    }
}

// --- design files -------------------------------------------------------------------------------

class DesignImportTest : public DOCUMENT_TEST::CDocumentTest
{
  protected:
    // An exported design of n circles, its Version attribute replaced by version (none: removed).
    std::string Design(int circles, const std::optional<std::string>& version = std::nullopt)
    {
        CCutArray cuts;
        for (int i = 0; i < circles; ++i)
            cuts.push_back(DOCUMENT_TEST::MakeCircle(i, 0, 0.5));
        std::string text;
        EXPECT_TRUE(document.ExportCuts(text, cuts).Succeeded());
        const std::string current =
            std::string("Version=\"") + PART_FILE::ProgramFileVersion() + "\"";
        const std::size_t at = text.find(current);
        EXPECT_NE(at, std::string::npos);
        if (version) text.replace(at, current.size(), "Version=\"" + *version + "\"");
        return text;
    }

    CImported ImportDesign(const std::string& text)
    {
        return Import(folder.Write("cuts.MirvexDesign", text), context);
    }

    CTempFolder folder;
    CScriptedImportContext context;
};

TEST_F(DesignImportTest, VersionDecidesWhetherTheFileIsRead)
{
    const std::string program = PART_FILE::ProgramFileVersion();
    const std::string newerBuild =
        program.substr(0, program.rfind('.') + 1) +
        std::to_string(std::stoi(program.substr(program.rfind('.') + 1)) + 1);
    struct CCase
    {
        std::optional<std::string> version;
        EImportCode code;
    };
    for (const CCase& each :
         {CCase{program, EImportCode::Handled}, CCase{"", EImportCode::Handled},
          CCase{newerBuild, EImportCode::Unreadable}, CCase{"99", EImportCode::Unreadable}}) {
        SCOPED_TRACE(each.version.value_or("none"));
        const CImported imported = ImportDesign(Design(2, each.version));
        EXPECT_EQ(imported.code, each.code);
        if (each.code == EImportCode::Handled) {
            EXPECT_EQ(imported.cuts.size(), 2U);
            EXPECT_EQ(Describe(imported.cuts), "CCircleCut, CCircleCut");
        } else {
            EXPECT_TRUE(imported.cuts.empty());
            EXPECT_EQ(imported.messages.GetErrors(),
                      std::vector<std::string>{GetResourceString(524)});
        }
    }
}

// A design one byte past the limit the part files share is refused before it is read, named too
// large with its size among the import's problems.
TEST_F(DesignImportTest, ADesignPastTheLimitIsNamedTooLargeWithItsSize)
{
    const std::filesystem::path path = folder.Write("large.MirvexDesign", Design(1));
    std::filesystem::resize_file(path, PART_FILE::MAX_FILE_BYTES + 1);
    const CImported imported = Import(path, context);
    EXPECT_EQ(imported.code, EImportCode::Unreadable);
    EXPECT_TRUE(imported.cuts.empty());
    ASSERT_FALSE(imported.messages.GetErrors().empty());
    EXPECT_EQ(imported.messages.GetErrors().front(),
              "The file is too large to be a part file: " + path.string() +
                  " (257 MB, more than the 256 MB a part file may hold)");
}

TEST_F(DesignImportTest, AnUnknownOrNonCutClassStopsTheReadingAndTheUserDecides)
{
    for (const char* badClass : {"CNoSuchCut", "CRectangularPart", "CDLine2D"}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(badClass) + (keep ? " kept" : " dropped"));
            std::string text = Design(3);
            const std::size_t second =
                text.find("Class=\"CCircleCut\"", text.find("Class=\"CCircleCut\"") + 1);
            text.replace(second, 18, std::string("Class=\"") + badClass + "\"");
            context.continueAnswer = keep;
            context.continueQuestions = 0;
            const CImported imported = ImportDesign(text);
            EXPECT_EQ(context.continueQuestions, 1);
            EXPECT_EQ(imported.code, keep ? EImportCode::Handled : EImportCode::Unreadable);
            EXPECT_EQ(imported.cuts.size(), keep ? 1U : 0U);
            EXPECT_EQ(imported.messages.GetState(), CResult::Error);
            EXPECT_EQ(
                imported.messages.GetErrors(),
                std::vector<std::string>{"This kind of cut is unknown: " + std::string(badClass)})
                << "the problem is named, whatever the user answers";
        }
    }
}

// The two reproductions: a design naming an unknown cut class, and one whose line cut has a
// segment that cannot be read. The problem is named in both answers, and accepting imports the
// cuts read before it, never the damaged one.
TEST_F(DesignImportTest, ADamagedCutIsNamedAndLeftOut)
{
    struct CCase
    {
        const char* file;
        std::size_t before;  // cuts read before the damaged one
        std::string error;
    };
    const std::filesystem::path repro = std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "filters";
    for (const CCase& each :
         {CCase{"design-unknown-class.MirvexDesign", 1, "This kind of cut is unknown: CNoSuchCut"},
          CCase{"design-line-bad-segment.MirvexDesign", 0,
                "This element could not be read: NewCut 1 (CLineCut)"},
          // Fields whose text is not a number: empty ones, and a radius of "x".
          CCase{"design-empty-group.MirvexDesign", 0,
                "This element could not be read: NewCut 1 (CGroupCut)"},
          CCase{"design-group-member-without-geometry.MirvexDesign", 0,
                "This element could not be read: NewCut 1 (CGroupCut)"}}) {
        for (const bool keep : {true, false}) {
            SCOPED_TRACE(std::string(each.file) + (keep ? " kept" : " dropped"));
            context.continueAnswer = keep;
            const CImported imported = Import(repro / each.file, context);
            const bool kept = keep && each.before > 0;
            EXPECT_EQ(imported.code, kept ? EImportCode::Handled : EImportCode::Unreadable);
            EXPECT_EQ(imported.cuts.size(), kept ? each.before : 0U);
            const std::vector<std::string>& errors = imported.messages.GetErrors();
            EXPECT_NE(std::find(errors.begin(), errors.end(), each.error), errors.end())
                << testing::PrintToString(errors);
            for (const CSharedPointerWContainer& cut : imported.cuts)
                EXPECT_EQ(std::string(cut->GetCut()->GetClassName()), "CCircleCut");
        }
    }
}

// The two reproductions of groups that vanished at the next save: an empty group, and a group
// whose only member has no geometry (its circle without a centre). What would not be written back
// is left out and named, the colour warning that would mislead is not given, and beside a circle
// the circle alone comes in and exports and reads back as it was read. A member that has its place
// though it is too small to be a shape (the reproduction's circle of radius 0 at the origin) is
// kept as it would be at the top level, and its group with it: both export and read back.
TEST_F(DesignImportTest, WhatWouldNotBeWrittenBackIsLeftOutAndNamed)
{
    const std::string prefix = "A cut without geometry was not taken from the file or clipboard: ";
    // The member's centre as the file gives it, and the circle's undefined centre.
    const std::string origin = "<X>0</X><Y>0</Y>";
    const std::string noCentre = "<X>999989</X><Y>999989</Y>";
    struct CCase
    {
        const char* file;
        std::string centre;
        std::vector<std::string> warnings;
        // The cuts kept when the group is read alone (beside two circles: two more).
        std::size_t kept;
        const char* described;
    };
    const std::filesystem::path repro = std::filesystem::path(MIRVEX_TEST_DATA_DIR) / "filters";
    for (const CCase& each : {CCase{"design-empty-group.MirvexDesign",
                                    origin,
                                    {"Invalid value: CBaseCutData Layer", prefix + "Group"},
                                    0,
                                    "CCircleCut, CCircleCut"},
                              CCase{"design-group-member-without-geometry.MirvexDesign",
                                    noCentre,
                                    {prefix + "c", prefix + "g"},
                                    0,
                                    "CCircleCut, CCircleCut"},
                              CCase{"design-group-member-without-geometry.MirvexDesign",
                                    origin,
                                    {},
                                    1,
                                    "CCircleCut, Group(CCircleCut), CCircleCut"}}) {
        SCOPED_TRACE(std::string(each.file) + " " + each.centre);
        // The reproductions hold number fields without a number (empty, and a radius of "x"),
        // which the reader refuses (ADamagedCutIsNamedAndLeftOut); given as zeros, the groups are
        // read and left out for what they hold.
        std::string group = ReadFileText(repro / each.file);
        for (const char* field : {"Tool", "Color", "GUID", "Layer", "Radius"})
            for (const std::string& text : {std::string(), std::string("x")}) {
                const std::string damaged = "<" + std::string(field) + ">" + text + "</";
                for (std::size_t at = group.find(damaged); at != std::string::npos;
                     at = group.find(damaged))
                    group.replace(at, damaged.size(), "<" + std::string(field) + ">0</");
            }
        if (const std::size_t at = group.find(origin); at != std::string::npos)
            group.replace(at, origin.size(), each.centre);
        const std::string inner = group.substr(
            group.find("<NewCut"), group.rfind("</MirvexExportedCutData>") - group.find("<NewCut"));
        const std::string circles = Design(2);
        const std::string between = circles.substr(0, circles.rfind("<NewCut")) + inner +
                                    circles.substr(circles.rfind("<NewCut"));
        for (const auto& [text, beside] :
             {std::pair{group, std::size_t{0}}, std::pair{between, std::size_t{2}}}) {
            const std::size_t cuts = each.kept + beside;
            const CImported imported = ImportDesign(text);
            EXPECT_EQ(imported.code, cuts == 0 ? EImportCode::Unreadable : EImportCode::Handled);
            EXPECT_EQ(imported.cuts.size(), cuts);
            EXPECT_EQ(imported.messages.GetState(),
                      each.warnings.empty() ? CResult::OK : CResult::Warning);
            EXPECT_EQ(imported.messages.GetWarnings(), each.warnings);
            if (beside == 0) continue;
            EXPECT_EQ(Describe(imported.cuts), each.described);
            std::string exported;
            ASSERT_TRUE(document.ExportCuts(exported, imported.cuts).Succeeded());
            const CImported again = ImportDesign(exported);
            EXPECT_EQ(again.messages.GetState(), CResult::OK);
            EXPECT_EQ(again.cuts.size(), cuts);
        }
    }
}

TEST_F(DesignImportTest, NoCutsGivesWarning641)
{
    const CImported imported = ImportDesign(Padded("<?xml version=\"1.0\"?><MirvexExportedCutData "
                                                   "Version=\"0.0.0.1\"></MirvexExportedCutData>",
                                                   200));
    EXPECT_EQ(imported.code, EImportCode::Unreadable);
    EXPECT_EQ(imported.messages.GetState(), CResult::Warning);
    EXPECT_EQ(imported.messages.GetWarnings(), std::vector<std::string>{GetResourceString(641)});
}

TEST_F(DesignImportTest, ClipboardAndFileTextsDiffer)
{
    CXmlMarkup markup;
    ASSERT_TRUE(markup.SetDocument("<Other/>"));
    for (const bool fromFile : {true, false}) {
        CCutArray cuts;
        CResultWMessages messages;
        EXPECT_FALSE(CMirvexFilter().ReadExportedCuts(markup, cuts, fromFile, messages, context));
        EXPECT_EQ(messages.GetErrors(),
                  std::vector<std::string>{GetResourceString(fromFile ? 427 : 426)});
    }
}

TEST_F(DesignImportTest, TagBeyondTheFirstBytesOrInWideTextIsNotRecognised)
{
    const std::string late = std::string(250, ' ') + Design(1);
    EXPECT_EQ(ImportDesign(late).code, EImportCode::NotMine);
    std::string wide = "\xff\xfe";
    for (const char c : Design(1)) {
        wide.push_back(c);
        wide.push_back('\0');
    }
    EXPECT_EQ(ImportDesign(wide).code, EImportCode::NotMine);
}

TEST_F(DesignImportTest, TagInACommentOfAnotherDocumentIsError427)
{
    const CImported imported =
        ImportDesign(Padded("<?xml version=\"1.0\"?><!-- MirvexExportedCutData --><Other/>", 300));
    EXPECT_EQ(imported.code, EImportCode::Unreadable);
    EXPECT_EQ(imported.messages.GetErrors(), std::vector<std::string>{GetResourceString(427)});
}

}  // namespace
