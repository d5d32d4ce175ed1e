/*
 * Covers CMillToolLibrary as a list of tools in memory and as an XML file on disk: lookups,
 * validation, saving, loading and the first start of a user. MakeTool and MakeLibrary build the
 * tools, LibraryText turns a library into text, and Replace or RemoveNth damage that text before
 * it is written to a temporary folder and loaded. The load tests hold to one rule: keep what can
 * be read, name what cannot, leave the file as it is and put a copy beside it. Each file test has
 * its own folder, so the tests do not depend on their order.
 */
#include "core/atomicfile.h"
#include "core/stringtable.h"
#include "core/xmlmarkup.h"
#include "machine/toollibrary.h"
#include "support/tempfolder.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using enum TOOL_CONSTANTS::STYLE_TYPE;
using enum TOOL_CONSTANTS::DIRECTION_TYPE;

using CTexts = std::vector<std::string>;

// With allSame a tool suits any material; without it, only those listed, besides material 0.
// MakeTool("2", "Brass and foam", false, {3, 7}) is offered for 3 and 7 but not for 11.
CMillToolConfiguration MakeTool(const std::string& id, const std::string& description,
                                bool allSame = true, std::vector<int> materials = {})
{
    CMillToolConfiguration tool;
    CToolGeneralInfo& info = tool.GetGeneralInfo();
    info.SetDescription(description);
    info.SetToolID(id);
    CMillToolGeometry& geometry = tool.GetGeometry();
    // Diameter and both lengths are needed for a valid tool. Loading warns about a tool that does
    // not validate, so without them the tests expecting a clean load would fail.
    geometry.SetMainDiameter(0.25);
    geometry.SetFreeLength(1.5);
    geometry.SetCuttingLength(0.75);
    tool.SetAllSame(allSame);
    for (const int material : materials) {
        CMillToolConfigurationGeneric configuration;
        configuration.SetMaterial(material);
        configuration.SetUseDefault(false);
        tool.AddConfiguration(configuration);
    }
    return tool;
}

// Tools are added in the order of the pairs. Equal ids are accepted here, which the lookup and
// validation tests make use of; only Validate objects to them.
CMillToolLibrary MakeLibrary(const std::vector<std::pair<std::string, std::string>>& tools)
{
    CMillToolLibrary library;
    for (const auto& [id, description] : tools)
        library.AddTool(MakeTool(id, description));
    return library;
}

// A library with several kinds of tool, for file round trips.
CMillToolLibrary MakeRichLibrary()
{
    CMillToolLibrary library;
    library.AddTool(MakeTool("1", "Quarter inch flat"));
    // The description holds characters that XML must escape and one outside ASCII, so the round
    // trip covers both escaping and encoding.
    CMillToolConfiguration vbit = MakeTool("2", "V-bit <90°> & more", false, {3, 104});
    // The type must change before the angle is set: on the flat tool from MakeTool, SetAngle would
    // store 0.
    vbit.GetGeometry().SetEndType(CMillToolGeometry::END_VBIT);
    vbit.GetGeometry().SetAngle(45.0);
    vbit.GetConfigurations()[1].SetUseFinish(true, EDGE);
    // 1/3 has no short decimal form, so it only survives the file if the writer spends more digits
    // on it.
    vbit.GetConfigurations()[1].SetFeedRate(1.0 / 3.0, EDGE, false);
    library.AddTool(vbit);
    CMillToolConfiguration metric = MakeTool("3", "6 mm flat");
    // Relabels the tool without converting: the diameter is set anew below, while the lengths of
    // 1.5 and 0.75 now count as millimetres.
    metric.SetUnits(ERateUnit::MillimetresPerMinute);
    metric.GetGeometry().SetMainDiameter(6.0);
    metric.GetGeometry().SetStepover(0.7);
    // An unavailable tool is left out of the material lists but must still be saved with the
    // library.
    metric.GetGeneralInfo().SetAvailable(false);
    library.AddTool(metric);
    CMillToolConfiguration drag = MakeTool("4", "Drag point");
    drag.GetGeometry().SetEndType(CMillToolGeometry::END_DRAG);
    drag.GetGeometry().SetStepover(0.0125);
    library.AddTool(drag);
    return library;
}

// Gives the text a save would produce without touching the disk, for the tests to damage.
// Insisting on OK here makes sure that later errors stem from the damage and not from the writing.
std::string LibraryText(const CMillToolLibrary& library)
{
    CResultWMessages result;
    const std::string text = library.WriteDocument(result);
    EXPECT_EQ(result.GetState(), CResult::OK);
    return text;
}

int CountOf(const std::string& text, const std::string& fragment)
{
    int count = 0;
    // Each search starts one character after the last match, so overlapping matches would count
    // too; for whole tags this makes no difference.
    for (std::size_t at = text.find(fragment); at != std::string::npos;
         at = text.find(fragment, at + 1))
        ++count;
    return count;
}

// Changes the first occurrence only. In a library of several tools that is the first tool, and the
// others stay intact.
std::string Replace(std::string text, const std::string& from, const std::string& to)
{
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    // The check above reports a missing fragment but does not stop; std::string::replace at npos
    // would throw.
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// The text with the n-th (from 0) occurrence of the element start..end removed.
std::string RemoveNth(std::string text, const std::string& start, const std::string& end, int n)
{
    std::size_t from = text.find(start);
    // Steps over the first n matches, so n = 2 ends on the third. The npos test keeps a search
    // that ran out from starting again at the front, since npos + 1 is 0.
    for (int i = 0; i < n && from != std::string::npos; ++i)
        from = text.find(start, from + 1);
    EXPECT_NE(from, std::string::npos) << start;
    if (from == std::string::npos) return text;
    // Searched from the opening tag, so the closing tag of an earlier element is not taken.
    const std::size_t to = text.find(end, from);
    // The length includes the closing tag: from its start, plus its size, back to the opening tag.
    text.erase(from, to + end.size() - from);
    return text;
}

// A short way to check both which tools are present and in what order.
std::vector<std::string> Descriptions(const CMillToolLibrary& library)
{
    std::vector<std::string> descriptions;
    for (const CMillToolConfiguration& tool : library.GetTools())
        descriptions.push_back(tool.GetGeneralInfo().GetDescription());
    return descriptions;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Lookups

TEST(ToolLibraryLookups, NextToolIdIsOnePastTheLargestLeadingNumber)
{
    struct CCase
    {
        std::vector<std::string> ids;
        std::string next;
    };
    // Leading blanks and a plus sign are skipped, so " 7mm" and "+4" give 7 and 4, and the next is
    // 8. "A7" has no leading number and does not count. −20 would lead to −19, but ids start at 1.
    // 2147483647 shows that the count goes beyond 32 bits, and a longer run of digits is held at
    // 10^18 so that adding one cannot overflow.
    const CCase cases[] = {
        {{}, "1"},
        {{"3", "12", "A7"}, "13"},
        {{"A7", "B"}, "1"},
        {{" 7mm", "+4"}, "8"},
        {{"-20"}, "1"},
        {{"2147483647"}, "2147483648"},
        {{"99999999999999999999999"}, "1000000000000000001"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.next);
        CMillToolLibrary library;
        for (const std::string& id : c.ids)
            library.AddTool(MakeTool(id, "T" + id));
        EXPECT_EQ(library.GetNextToolID(), c.next);
    }
}

TEST(ToolLibraryLookups, ToolByIdMatchesExactlyAndCopies)
{
    // T1 occurs twice: the first in library order is found, and the second cannot be reached by
    // its id.
    const CMillToolLibrary library =
        MakeLibrary({{"T1", "First"}, {"T2", "Second"}, {"T1", "Third"}});
    CMillToolConfiguration tool;
    ASSERT_TRUE(library.GetToolByID("T1", tool));
    EXPECT_EQ(tool.GetGeneralInfo().GetDescription(), "First");
    ASSERT_TRUE(library.GetToolByID("T2", tool));
    EXPECT_EQ(tool, library.GetTools()[1]);

    // A lookup that fails must leave the caller's tool as it was. Both ids differ from T1 only
    // slightly, by case and by a trailing blank, which shows that nothing is trimmed or folded.
    CMillToolConfiguration untouched = MakeTool("X", "Mine");
    const CMillToolConfiguration before = untouched;
    EXPECT_FALSE(library.GetToolByID("t1", untouched));
    EXPECT_FALSE(library.GetToolByID("T1 ", untouched));
    EXPECT_EQ(untouched, before);
    EXPECT_EQ(library.FindToolByID("t1"), nullptr);
    // FindToolByID points at the library's own element, where GetToolByID fills a copy; changes to
    // the library can therefore reach or invalidate the pointer.
    EXPECT_EQ(library.FindToolByID("T2"), &library.GetTools()[1]);
}

TEST(ToolLibraryLookups, ToolsForMaterial)
{
    CMillToolLibrary library;
    library.AddTool(MakeTool("1", "Any material"));
    library.AddTool(MakeTool("2", "Brass and foam", false, {3, 7}));
    CMillToolConfiguration unavailable = MakeTool("3", "Unavailable");
    // Suits every material but is not available, so it appears in none of the expected lists.
    unavailable.GetGeneralInfo().SetAvailable(false);
    library.AddTool(unavailable);
    library.AddTool(MakeTool("4", "Foam only", false, {7}));

    struct CCase
    {
        int material;
        CTexts descriptions, ids, configured;
    };
    // Material 11 is configured nowhere, so only the tool that treats all materials alike is
    // offered, and the configured list is empty.
    const CCase cases[] = {
        {7,
         {"Any material", "Brass and foam", "Foam only"},
         {"1", "2", "4"},
         {"Brass and foam", "Foam only"}},
        {3, {"Any material", "Brass and foam"}, {"1", "2"}, {"Brass and foam"}},
        {11, {"Any material"}, {"1"}, {}},
        // Every tool has a configuration for material 0, but only its own settings count.
        {0,
         {"Any material", "Brass and foam", "Foam only"},
         {"1", "2", "4"},
         {"Brass and foam", "Foam only"}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.material);
        // The old entry must be gone afterwards: both methods replace the caller's lists instead
        // of adding to them.
        CTexts descriptions = {"stale"};
        CTexts ids = {"stale"};
        // The return value is the number of tools in the library, 4 in every row, and not the
        // length of the lists; callers must use the lists' sizes for that.
        EXPECT_EQ(library.GetToolsForMaterial(c.material, descriptions, ids), 4);
        EXPECT_EQ(descriptions, c.descriptions);
        EXPECT_EQ(ids, c.ids);
        CTexts configured = {"stale"};
        EXPECT_EQ(library.GetToolsConfiguredForMaterial(c.material, configured), 4);
        EXPECT_EQ(configured, c.configured);
    }
}

TEST(ToolLibraryLookups, AddAndRemoveKeepLibraryOrder)
{
    CMillToolLibrary library = MakeLibrary({{"1", "A"}, {"2", "B"}});
    // AddTool returns the index of the new tool, which is the old size because it goes to the end.
    EXPECT_EQ(library.AddTool(MakeTool("3", "C")), 2);
    EXPECT_TRUE(library.RemoveTool("2"));
    // The tool is gone after the first call, so the second finds nothing and says so.
    EXPECT_FALSE(library.RemoveTool("2"));
    EXPECT_EQ(Descriptions(library), (CTexts{"A", "C"}));
}

TEST(ToolLibraryLookups, SnapshotsDoNotSeeLaterEdits)
{
    CMillToolLibrary library = MakeLibrary({{"1", "A"}});
    // make_shared copies the library at this point. A reader can keep using the copy while the
    // original is edited, provided that a copy shares no tool data with it.
    const std::shared_ptr<const CMillToolLibrary> snapshot =
        std::make_shared<const CMillToolLibrary>(library);
    library.GetTools()[0].GetGeometry().SetMainDiameter(0.5);
    library.AddTool(MakeTool("2", "B"));
    ASSERT_EQ(snapshot->GetTools().size(), 1u);
    EXPECT_EQ(snapshot->GetTools()[0].GetGeometry().GetMainDiameter(), 0.25);
}

// ---------------------------------------------------------------------------------------------
// Validation

TEST(ToolLibraryValidation, OneErrorPerPairOfEqualIds)
{
    const std::string duplicates = GetResourceString(502);
    CMillToolLibrary two = MakeLibrary({{"T1", "A"}, {"T2", "X"}, {"T1", "B"}});
    // The equal ids are not next to each other, so neighbours alone must not be compared. The
    // tools are named by description, as the ids could not tell them apart.
    EXPECT_EQ(two.Validate().GetErrors(), CTexts{duplicates + "<ul><li>A</li><li>B</li></ul>"});

    CMillToolLibrary three = MakeLibrary({{"T1", "A"}, {"T1", "B"}, {"T1", "C"}});
    // Three equal ids make three pairs, in library order: A with B, A with C, B with C.
    EXPECT_EQ(three.Validate().GetErrors(), (CTexts{duplicates + "<ul><li>A</li><li>B</li></ul>",
                                                    duplicates + "<ul><li>A</li><li>C</li></ul>",
                                                    duplicates + "<ul><li>B</li><li>C</li></ul>"}));

    // Ids that differ by case are different, in agreement with GetToolByID.
    EXPECT_EQ(MakeLibrary({{"T1", "A"}, {"t1", "B"}}).Validate().GetState(), CResult::OK);
}

TEST(ToolLibraryValidation, DescriptionsCannotChangeTheHtmlOfTheMessage)
{
    CMillToolLibrary library =
        MakeLibrary({{"T1", "<b>bold</b> & \"quoted\""}, {"T1", "</li></ul><script>x</script>"}});
    // The message is HTML, so markup characters inside a description are escaped while the list's
    // own tags stay. Escaping the finished message instead would destroy the list as well.
    EXPECT_EQ(library.Validate().GetErrors(),
              CTexts{GetResourceString(502) +
                     "<ul><li>&lt;b&gt;bold&lt;/b&gt; &amp; &quot;quoted&quot;</li>"
                     "<li>&lt;/li&gt;&lt;/ul&gt;&lt;script&gt;x&lt;/script&gt;</li></ul>"});
}

TEST(ToolLibraryValidation, EveryToolIsValidatedInOrder)
{
    CMillToolLibrary library = MakeLibrary({{"1", "Good"}});
    CMillToolConfiguration bad = MakeTool("2", "");
    // Two faults in one tool: no diameter and no description.
    bad.GetGeometry().SetMainDiameter(0.0);
    library.AddTool(bad);
    // The geometry's error comes before the one about the description, and the good tool ahead of
    // it adds nothing.
    EXPECT_EQ(library.Validate().GetErrors(),
              (CTexts{GetResourceString(919), GetResourceString(918)}));
}

// ---------------------------------------------------------------------------------------------
// The file

TEST(ToolLibraryFile, SaveThenLoadReproducesEveryTool)
{
    const CTempFolder folder;
    const fs::path file = folder / "Mirvex.tools";
    const CMillToolLibrary library = MakeRichLibrary();
    ASSERT_EQ(library.Save(file).GetState(), CResult::OK);

    const std::string text = ReadFileText(file);
    // Searching backwards from position 0 can only match at the start, so this asks whether the
    // text begins with the declaration.
    EXPECT_EQ(text.rfind("<?xml version=\"1.0\" encoding=\"UTF-8\"?>", 0), 0u);
    // The Count attribute states the number of tools, which lets a later load notice that some are
    // missing.
    EXPECT_NE(text.find("<MirvexToolLibrary Version=\"1\" Count=\"4\">"), std::string::npos);
    EXPECT_EQ(CountOf(text, "<MillTool>"), 4);

    // Holds a tool beforehand, so equality below also shows that Load replaces the contents.
    CMillToolLibrary read = MakeLibrary({{"old", "Replaced"}});
    const CResultWMessages result = read.Load(file);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(read, library);
    EXPECT_EQ(folder.ListNames(), "Mirvex.tools") << "a clean file needs no backup";
}

TEST(ToolLibraryFile, NoFileMeansNoToolsYet)
{
    const CTempFolder folder;
    CMillToolLibrary library = MakeLibrary({{"1", "A"}});
    const CResultWMessages result = library.Load(folder / "Mirvex.tools");
    // A missing file is the normal state of a new user and no error, but the tools held before are
    // still dropped.
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_TRUE(library.GetTools().empty());
    EXPECT_EQ(library.GetNextToolID(), "1");
    // Reading creates neither the library file nor a backup.
    EXPECT_EQ(folder.ListNames(), "");
}

TEST(ToolLibraryFile, CountMismatchKeepsEveryToolReportsAndKeepsABackup)
{
    const std::string text =
        LibraryText(MakeLibrary({{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}}));
    // One count too high and one too low. With 0, all four tools still have to be read, so the
    // count serves as a check and not as a limit for the loop.
    for (const char* count : {"5", "0"}) {
        SCOPED_TRACE(count);
        const CTempFolder folder;
        const std::string damaged =
            Replace(text, "Count=\"4\"", std::string("Count=\"") + count + "\"");
        const fs::path file = folder.Write("Mirvex.tools", damaged);
        CMillToolLibrary library;
        const CResultWMessages result = library.Load(file);
        EXPECT_TRUE(result.Failed());
        EXPECT_TRUE(result.HasMessages()) << "the user is told";
        EXPECT_EQ(Descriptions(library), (CTexts{"A", "B", "C", "D"}));
        EXPECT_EQ(ReadFileText(BackupPath(file)), damaged);
        EXPECT_EQ(ReadFileText(file), damaged) << "the file itself is never changed by reading";
    }
}

TEST(ToolLibraryFile, ADamagedToolDoesNotCostTheToolsAfterIt)
{
    const CTempFolder folder;
    const std::string text =
        LibraryText(MakeLibrary({{"1", "A"}, {"2", "B"}, {"3", "C"}, {"4", "D"}}));
    // Index 2 is the third tool, which leaves one intact tool behind the damage.
    const std::string damaged = RemoveNth(text, "<Geometry>", "</Geometry>", 2);
    const fs::path file = folder.Write("Mirvex.tools", damaged);
    CMillToolLibrary library;
    const CResultWMessages result = library.Load(file);
    EXPECT_TRUE(result.Failed());
    const CTexts& errors = result.GetErrors();
    // Only the presence of this error is asked for, so further messages may stand beside it.
    EXPECT_NE(
        std::find(errors.begin(), errors.end(), "Missing tag: CMillToolConfigurationData Geometry"),
        errors.end());
    // Fatal because the checks below index the third and fourth tool.
    ASSERT_EQ(Descriptions(library), (CTexts{"A", "B", "C", "D"}));
    // The third tool's missing geometry takes the defaults; the others keep theirs.
    EXPECT_EQ(library.GetTools()[2].GetGeometry(), CMillToolGeometry());
    EXPECT_EQ(library.GetTools()[3].GetGeometry().GetMainDiameter(), 0.25);
    EXPECT_EQ(ReadFileText(BackupPath(file)), damaged);

    // Saving the repaired library replaces the file; the backup keeps what the user had.
    ASSERT_TRUE(library.Save(file).Succeeded());
    // Saving must not refresh the backup from the damaged or the new file.
    EXPECT_EQ(ReadFileText(BackupPath(file)), damaged);
    EXPECT_EQ(folder.ListNames(), "Mirvex.tools Mirvex.tools.bak");
}

// A value a tool lacks is named where it is missing, whichever part of the tool holds it, and a
// number too large for its value is called out of range: the user learns more than that the file
// could not be read completely.
TEST(ToolLibraryFile, ValuesMissingOrOutOfRangeAreNamed)
{
    // A row removes the element from start to end and puts the replacement in its place; an empty
    // replacement leaves it missing.
    const struct
    {
        const char* start;
        const char* end;
        const char* replacement;
        const char* named;
    } cases[] = {
        {"<UseFinish>", "</UseFinish>", "", "Missing tag: CEndmillToolSettingsData UseFinish"},
        {"<DOC>", "</DOC>", "", "Missing tag: CEndmillBaseSettingsData DOC"},
        {"<SpindleRPM>", "</SpindleRPM>", "", "Missing tag: CEndmillBaseSettingsData SpindleRPM"},
        {"<Passes>", "</Passes>", "", "Missing tag: CDragToolSettingsData Passes"},
        {"<ToolID>", "</ToolID>", "", "Missing tag: CToolGeneralInfoData ToolID"},
        {"<MainDiameter>", "</MainDiameter>", "",
         "Missing tag: CMillToolGeometryData MainDiameter"},
        {"<SpindleRPM>", "</SpindleRPM>", "<SpindleRPM>99999999999</SpindleRPM>",
         "CEndmillBaseSettingsData SpindleRPM: \"99999999999\" is out of range"},
    };
    const std::string text = LibraryText(MakeLibrary({{"1", "A"}, {"2", "B"}}));
    for (const auto& c : cases) {
        SCOPED_TRACE(c.named);
        const CTempFolder folder;
        // Occurrence 0 belongs to the first tool, so the second shows that reading carries on
        // after the fault.
        std::string damaged = RemoveNth(text, c.start, c.end, 0);
        // The position is looked up in the undamaged text. It is still right for the shortened
        // one, since nothing before the removed element has moved.
        damaged.insert(text.find(c.start), c.replacement);
        CMillToolLibrary library;
        const CResultWMessages result = library.Load(folder.Write("Mirvex.tools", damaged));
        EXPECT_TRUE(result.Failed());
        // The list must hold this one error and no other: one missing value may not set off
        // further messages.
        EXPECT_EQ(result.GetErrors(), CTexts{c.named});
        EXPECT_EQ(Descriptions(library), (CTexts{"A", "B"}));
    }
}

TEST(ToolLibraryFile, ValuesLackingInALaterToolAreDefaultsNotTheToolBefore)
{
    const CTempFolder folder;
    CMillToolLibrary library = MakeLibrary({{"1", "A"}, {"2", "B"}});
    // 0.3 differs from the default of 0.05. If the reader carried one tool's values over into the
    // next, the second tool would come out with 0.3.
    library.GetTools()[0].GetGeometry().SetStepover(0.3);
    // Occurrence 1 is the second tool's stepover, an element the reader treats as optional.
    const std::string text = RemoveNth(LibraryText(library), "<Stepover>", "</Stepover>", 1);
    CMillToolLibrary read;
    const CResultWMessages result = read.Load(folder.Write("Mirvex.tools", text));
    EXPECT_EQ(result.GetState(), CResult::OK) << "Stepover may be missing";
    ASSERT_EQ(read.GetTools().size(), 2u);
    EXPECT_EQ(read.GetTools()[0].GetGeometry().GetStepover(), 0.3);
    EXPECT_EQ(read.GetTools()[1].GetGeometry().GetStepover(), 0.05);
}

TEST(ToolLibraryFile, FilesThatAreNotToolLibrariesAreReportedAndKept)
{
    // In turn: an empty file, one cut off in the middle, sound XML with another root, and bytes
    // that are not XML.
    const std::string cases[] = {
        "",
        "<MirvexToolLibrary Version=\"1\" Count=\"1\"><MillTool>",
        "<?xml version=\"1.0\"?><Materials/>",
        "\xff\xfe garbage",
    };
    for (const std::string& text : cases) {
        SCOPED_TRACE(text);
        const CTempFolder folder;
        const fs::path file = folder.Write("Mirvex.tools", text);
        // The tool held before must not survive a failed load, or it would pass for the content of
        // the file.
        CMillToolLibrary library = MakeLibrary({{"1", "A"}});
        const CResultWMessages result = library.Load(file);
        EXPECT_TRUE(result.Failed());
        EXPECT_FALSE(result.GetErrors().empty());
        EXPECT_TRUE(library.GetTools().empty());
        EXPECT_EQ(ReadFileText(file), text);
        // Even the empty file gets a backup, which is then empty too.
        EXPECT_EQ(ReadFileText(BackupPath(file)), text);
    }
}

TEST(ToolLibraryFile, MillToolsWithoutToolDataAreNotKept)
{
    const CTempFolder folder;
    // The count is raised along with the empty MillTool put in front, so it agrees with the number
    // of elements and the first error is about the missing tool data.
    const std::string text = Replace(LibraryText(MakeLibrary({{"1", "A"}})),
                                     "<MirvexToolLibrary Version=\"1\" Count=\"1\">",
                                     "<MirvexToolLibrary Version=\"1\" Count=\"2\"><MillTool/>");
    CMillToolLibrary library;
    const CResultWMessages result = library.Load(folder.Write("Mirvex.tools", text));
    EXPECT_EQ(result.GetErrors().front(), "Missing tag: CMillToolConfigurationData");
    // The empty element leaves no blank tool behind, and the real one after it is kept.
    EXPECT_EQ(Descriptions(library), CTexts{"A"});
}

TEST(ToolLibraryFile, HostileNumbersAreLimitedAndReported)
{
    const CTempFolder folder;
    std::string text = LibraryText(MakeLibrary({{"1", "A"}}));
    text =
        Replace(text, "<MainDiameter>0.2500</MainDiameter>", "<MainDiameter>1e300</MainDiameter>");
    text = Replace(text, "<EndType>1</EndType>", "<EndType>99</EndType>");
    text = Replace(text, "<Passes>1</Passes>", "<Passes>-7</Passes>");
    const fs::path file = folder.Write("Mirvex.tools", text);
    CMillToolLibrary library;
    const CResultWMessages result = library.Load(file);
    // Numbers that can be read but lie out of range are replaced, which is a warning and not a
    // failure.
    EXPECT_EQ(result.GetState(), CResult::Warning);
    ASSERT_EQ(library.GetTools().size(), 1u);
    const CMillToolConfiguration& tool = library.GetTools()[0];
    EXPECT_EQ(tool.GetGeometry().GetMainDiameter(), CMillToolGeometry::MAX_LENGTH);
    EXPECT_EQ(tool.GetGeometry().GetEndType(), CMillToolGeometry::END_FLAT);
    EXPECT_EQ(tool.GetConfigurations()[0].GetDragPasses(), 1);
    for (const char* warning : {"CMillToolGeometryData MainDiameter: 1e+300 read, 10000 used",
                                "CMillToolGeometryData EndType: 99 read, 1 used",
                                "CDragToolSettingsData Passes: -7 read, 1 used"}) {
        const CTexts& warnings = result.GetWarnings();
        EXPECT_NE(std::find(warnings.begin(), warnings.end(), warning), warnings.end()) << warning;
    }
    // A warning is enough for a backup: the next save would write the limited values over those in
    // the file.
    EXPECT_TRUE(fs::exists(BackupPath(file)));
    // The Z map of such a tool is refused, not allocated.
    CMillToolGeometry::CToolHeadZMap map;
    // 10000 inches at 100 cells per inch would need a million cells a side.
    EXPECT_FALSE(tool.GetGeometry().BuildToolHeadZMap(map, 100.0, ELengthUnit::Inches));
}

// A tool the geometry dialog would refuse is kept as the file has it, so that the dialog can mend
// it, and named when the library is read with the dialog's own reasons: the tool-path job would
// otherwise refuse it later, far from its cause.
TEST(ToolLibraryFile, ToolsTheGeometryDialogWouldRefuseAreNamedAndKept)
{
    const CTempFolder folder;
    std::string text = LibraryText(MakeLibrary({{"1", "A"}, {"2", "B"}}));
    // Replace changes the first match, so both faults land in tool A and B stays valid.
    text = Replace(text, "<MainDiameter>0.2500</MainDiameter>", "<MainDiameter>0</MainDiameter>");
    text = Replace(text, "<CuttingLength>0.7500</CuttingLength>",
                   "<CuttingLength>2.0000</CuttingLength>");
    const fs::path file = folder.Write("Mirvex.tools", text);
    CMillToolLibrary library;
    const CResultWMessages result = library.Load(file);
    EXPECT_EQ(result.GetState(), CResult::Warning);
    std::vector<std::string> warnings = result.GetWarnings();
    // Has to stop the test when nothing was reported, because pop_back on an empty vector is
    // undefined.
    ASSERT_FALSE(warnings.empty());
    warnings.pop_back();  // the note about the copy kept
    // Each reason is preceded by the tool's description, since the messages cover the whole
    // library at once.
    EXPECT_EQ(warnings,
              (CTexts{"A: Diameter must be larger than 0.",
                      "A: Tool overall length must be equal or larger than cutting length."}));
    ASSERT_EQ(library.GetTools().size(), 2u);
    // Neither value is corrected, unlike the out-of-range numbers, which are replaced on reading.
    EXPECT_EQ(library.GetTools()[0].GetGeometry().GetMainDiameter(), 0.0);
    EXPECT_EQ(library.GetTools()[0].GetGeometry().GetCuttingLength(), 2.0);
    EXPECT_EQ(library.GetTools()[1].GetGeometry().GetMainDiameter(), 0.25);
}

TEST(ToolLibraryFile, FailedSaveIsReportedAndLeavesTheFileAsItWas)
{
    const CTempFolder folder;
    const fs::path file = folder / "Mirvex.tools";
    ASSERT_TRUE(MakeLibrary({{"1", "A"}}).Save(file).Succeeded());
    const std::string before = ReadFileText(file);
    // A folder where the file's folder should be: nothing can be written there.
    const CResultWMessages result =
        MakeLibrary({{"2", "B"}}).Save(folder.Write("blocker", "x") / "Mirvex.tools");
    // "blocker" is an ordinary file, so no path below it can be created, whatever rights the user
    // has.
    EXPECT_TRUE(result.Failed());
    EXPECT_FALSE(result.GetErrors().empty());
    EXPECT_EQ(ReadFileText(file), before);
}

TEST(ToolLibraryFile, UserLibraryStartsFromTheInstalledDefaults)
{
    const CTempFolder folder;
    const fs::path defaults = fs::path(MIRVEX_RESOURCE_DIR) / "defaults";
    CMillToolLibrary library;
    // The user folder does not exist yet; it is created and given a copy of the installed library
    // before that copy is read.
    const CResultWMessages result = library.LoadUserLibrary(folder / "user", defaults);
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(ReadFileText(folder / "user" / kToolLibraryFileName),
              ReadFileText(defaults / kToolLibraryFileName));
    EXPECT_GE(library.GetTools().size(), 5u);

    // The defaults are a library the user can work with as it is.
    const CResultWMessages valid = library.Validate();
    // The first error is added to the failure text; the test for an empty list guards the index.
    EXPECT_EQ(valid.GetState(), CResult::OK)
        << (valid.GetErrors().empty() ? std::string() : valid.GetErrors()[0]);
    CTexts descriptions;
    CTexts ids;
    library.GetToolsForMaterial(11, descriptions, ids);
    // Equal sizes mean that each default tool is available and fits material 11.
    EXPECT_EQ(descriptions.size(), library.GetTools().size());

    // A user file, once there, is the one read.
    library.GetTools().resize(1);
    ASSERT_TRUE(library.Save(folder / "user" / kToolLibraryFileName).Succeeded());
    CMillToolLibrary again;
    EXPECT_EQ(again.LoadUserLibrary(folder / "user", defaults).GetState(), CResult::OK);
    EXPECT_EQ(again.GetTools().size(), 1u);

    // Without defaults and without a user file, the user simply has no tools yet.
    CMillToolLibrary empty;
    // Neither folder holds a library, and this counts as a normal start, just as a missing file
    // does for Load.
    EXPECT_EQ(empty.LoadUserLibrary(folder / "other", folder / "nothing").GetState(), CResult::OK);
    EXPECT_TRUE(empty.GetTools().empty());
}
