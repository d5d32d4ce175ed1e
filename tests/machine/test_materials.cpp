/*
 * Exercises the material library through its public calls, in memory first and then through its
 * XML file. Helpers build single entries, XML elements and whole documents. The tests hand these
 * to Add, AssignWithDefault or Load, then compare names, identifiers, the next user identifier and
 * the reported result. File tests run in temporary folders, and damaged input goes through one
 * parameterised test fed from a table. Many expectations use a library loaded from a path with no
 * file, which yields the built-in materials, so a change to those shifts counts and positions in
 * several tests.
 */
#include "core/atomicfile.h"
#include "machine/materials.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

using CDescription = CMaterial::CMaterialDescription;

// The order a load must produce: "Default" in front by rule, the others by plain string
// comparison, so "Steel" precedes "Steel - Alloy" because it is a prefix of it. Tests also depend
// on positions here: index 3 is "Bronze", whose identifier is 4.
const std::vector<std::string> kBuiltInOrder = {
    "Default",
    "Aluminum",
    "Brass",
    "Bronze",
    "Cast Iron",
    "Foam",
    "MDF",
    "Plastic - Hard",
    "Plastic - Soft",
    "Plywood - Hard",
    "Plywood - Laminated",
    "Plywood - Soft",
    "Steel",
    "Steel - Alloy",
    "Steel - Carbon",
    "Steel - Free Cutting",
    "Steel - Mild",
    "Steel - Stainless",
    "Wood - Hard",
    "Wood - Soft",
};

// Leaves the remaining fields as the default constructor sets them, so entries built here differ
// only in identifier, name and availability.
CDescription Material(CMaterial::TYPE id, std::string name, bool available = true)
{
    CDescription description;
    description.id = id;
    description.name = std::move(name);
    description.available = available;
    return description;
}

// Every entry, "Default" included, in library order.
std::vector<CDescription> Entries(const CMaterial& library)
{
    std::vector<CDescription> entries;
    library.GetDescriptions(entries, true, false);
    return entries;
}

std::vector<std::string> Names(const std::vector<CDescription>& entries)
{
    std::vector<std::string> names;
    for (const CDescription& entry : entries)
        names.push_back(entry.name);
    return names;
}

std::vector<CMaterial::TYPE> IDs(const std::vector<CDescription>& entries)
{
    std::vector<CMaterial::TYPE> ids;
    for (const CDescription& entry : entries)
        ids.push_back(entry.id);
    return ids;
}

// Loads from a name that was never written in a fresh folder, so a missing file must count as OK
// and not as an error. The check is an EXPECT because the fatal ASSERT forms can only be used in
// functions returning void.
CMaterial BuiltIns()
{
    CMaterial library;
    const CTempFolder folder;
    EXPECT_EQ(library.Load(folder / "none.materials").GetState(), CResult::OK);
    return library;
}

// The name goes in unescaped, so a caller must not pass "&" or "<" unless it wants malformed XML.
std::string MaterialElement(CMaterial::TYPE id, const std::string& name, int available = 1)
{
    return "<Material Available=\"" + std::to_string(available) + "\"><ID>" + std::to_string(id) +
           "</ID><Name>" + name + "</Name></Material>";
}

// Count is passed separately from the elements so that a test can make the two disagree. The extra
// text is pasted straight after the Count attribute and therefore has to begin with a space, as in
// ' NextID="140"'.
std::string LibraryDocument(const std::string& materials, int count, const std::string& extra = "")
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><MaterialsLibrary Version=\"1\" Count=\"" +
           std::to_string(count) + "\"" + extra + ">" + materials + "</MaterialsLibrary>";
}

// The materials file a test writes, the library loaded from it and the result of the load.
struct CLoaded
{
    // Declared first, so it is destroyed last and outlives the other members. Tests read the file
    // and its backup through path after the load, which needs the folder to be still there.
    CTempFolder folder;
    fs::path path;
    CMaterial library;
    CResultWMessages result;

    explicit CLoaded(const std::string& text)
    {
        // The file must be written before the load, and Write hands back the full path that Load
        // and the later checks share.
        path = folder.Write("Mirvex.materials", text);
        result = library.Load(path);
    }
};

}  // namespace

// ---- the built-ins ---------------------------------------------------------------------------

TEST(Materials, WithoutAFileTheBuiltInsStandSortedWithDefaultFirst)
{
    const CMaterial library = BuiltIns();
    const std::vector<CDescription> entries = Entries(library);
    EXPECT_EQ(Names(entries), kBuiltInOrder);
    // Matched by position with kBuiltInOrder: index 12 is "Steel" with 19 and index 13 is "Steel -
    // Alloy" with 1. Together the values cover 0 to 19 once each, and since files store these
    // numbers, sorting must not renumber them.
    EXPECT_EQ(IDs(entries), (std::vector<CMaterial::TYPE>{0,  2,  3,  4, 6, 7, 13, 9,  15, 10,
                                                          12, 16, 19, 1, 5, 8, 14, 18, 11, 17}));
    for (const CDescription& entry : entries)
        EXPECT_TRUE(entry.available) << entry.name;
    EXPECT_EQ(library.GetName(7), "Foam");
    EXPECT_EQ(library.GetName(11), "Wood - Hard");
    // An unknown identifier gives an empty name, not an error. The damaged-file test uses this to
    // tell whether an entry exists.
    EXPECT_EQ(library.GetName(55), "");
    EXPECT_EQ(library.GetNextUserMaterialID(), 100);
}

TEST(Materials, DescriptionsAreFilteredByTheCallersOptions)
{
    // Builds 22 entries: the 20 built-ins with "Steel" made unavailable, plus 100 and an
    // unavailable 101. Dropping "Default" leaves 21, dropping the two unavailable ones leaves 20,
    // and dropping both kinds leaves 19, which are the sizes in the table below.
    CMaterial library = BuiltIns();
    CMaterial edited;
    for (const CDescription& entry : Entries(library))
        edited.Add(entry.id == 19 ? Material(19, "Steel", false) : entry);
    edited.Add(Material(100, "Oak veneer"));
    edited.Add(Material(101, "Retired foam", false));
    library.AssignWithDefault(edited);

    struct CCase
    {
        const char* name;
        bool addDefault;
        bool onlyAvailable;
        std::size_t size;
        bool defaultFirst;
        bool hasUnavailable;
    };
    const CCase cases[] = {
        {"materials dialog: everything but Default", false, false, 21, false, true},
        {"selection lists: available, without Default", false, true, 19, false, false},
        {"tool setup: Default, then the available", true, true, 20, true, false},
        {"everything", true, false, 22, true, true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        // The list starts with an entry that belongs to no library. The size check would be one
        // too high if GetDescriptions appended to the list instead of replacing its contents.
        std::vector<CDescription> out{Material(555, "stale")};
        library.GetDescriptions(out, test.addDefault, test.onlyAvailable);
        EXPECT_EQ(out.size(), test.size);
        EXPECT_EQ(out.front().id == 0, test.defaultFirst);
        bool unavailable = false;
        for (const CDescription& entry : out)
            unavailable = unavailable || !entry.available;
        EXPECT_EQ(unavailable, test.hasUnavailable);
        for (const CDescription& entry : out)
            EXPECT_TRUE(entry.usageNotes.empty());
    }
}

TEST(Materials, AddRefusesDuplicateAndImpossibleIdentifiers)
{
    // Starts empty, without built-ins, which lets identifier 7 be added by hand. The second 100,
    // the 50 in the gap below the user range and the negative one are dropped silently, since Add
    // is not asked for a result here.
    CMaterial library;
    library.Add(Material(100, "First"));
    library.Add(Material(100, "Second with the same id"));
    library.Add(Material(50, "Between built-ins and user materials"));
    library.Add(Material(-3, "Negative"));
    library.Add(Material(7, "Foam"));
    std::vector<CDescription> out;
    library.GetDescriptions(out, false, false);
    // "First" before "Foam" is the order of adding. The next identifier is 101, one past the
    // highest user identifier, and the refused 50 and the built-in 7 have no influence on it.
    EXPECT_EQ(Names(out), (std::vector<std::string>{"First", "Foam"}));
    EXPECT_EQ(library.GetNextUserMaterialID(), 101);
}

TEST(Materials, AssignWithDefaultPutsAFreshDefaultFirstAndKeepsTheOrder)
{
    // "Default" is placed in the middle, renamed and unavailable, to show that AssignWithDefault
    // takes nothing from it. "Zebrano" stays ahead of "Ash", so assigning does not sort, unlike
    // loading.
    CMaterial other;
    other.Add(Material(105, "Zebrano"));
    other.Add(Material(0, "Renamed default", false));
    other.Add(Material(100, "Ash"));
    CMaterial library = BuiltIns();
    library.AssignWithDefault(other);
    const std::vector<CDescription> entries = Entries(library);
    EXPECT_EQ(Names(entries), (std::vector<std::string>{"Default", "Zebrano", "Ash"}));
    EXPECT_TRUE(entries.front().available);

    // Passing the library to itself must work: an implementation that cleared its own entries
    // before reading the argument would lose them all here.
    const CMaterial before = library;
    library.AssignWithDefault(library);
    EXPECT_EQ(library, before);
}

TEST(Materials, NamesSortOrdinallyAfterDefault)
{
    // Identifier 0 wins whatever its name, so "Zinc" comes before "Aluminum" here and the reversed
    // call gives the opposite sign.
    EXPECT_EQ(CMaterial::CompareDescriptions(Material(0, "Zinc"), Material(2, "Aluminum")), -1);
    EXPECT_EQ(CMaterial::CompareDescriptions(Material(2, "Aluminum"), Material(0, "Zinc")), 1);
    // Comparison is by byte value, so upper case comes before lower case: "B" is 0x42 and "a" is
    // 0x61.
    EXPECT_EQ(CMaterial::CompareDescriptions(Material(100, "Birch"), Material(101, "ash")), -1);
    // Equal names compare as 0 even with different identifiers, so the comparison alone does not
    // settle their order; the test of saving and loading uses a stable sort for that reason.
    EXPECT_EQ(CMaterial::CompareDescriptions(Material(100, "Ash"), Material(101, "Ash")), 0);
    // The accented letter starts with byte 0xC3, which is above "Z" at 0x5A only when bytes are
    // compared as unsigned. As a signed char it would be -61 and sort first.
    EXPECT_EQ(CMaterial::CompareDescriptions(Material(100, "\xc3\x89rable"), Material(101, "Z")),
              1);
}

// ---- identifiers stay stable -----------------------------------------------------------------

TEST(Materials, FreedIdentifiersAreNotGivenOutAgain)
{
    CMaterial library = BuiltIns();
    CMaterial edited;
    edited.Add(Material(100, "Ash"));
    edited.Add(Material(101, "Birch"));
    edited.Add(Material(105, "Cherry"));
    library.AssignWithDefault(edited);
    // One past the highest identifier handed in, 105. The unused 102 to 104 are not filled.
    EXPECT_EQ(library.GetNextUserMaterialID(), 106);

    // The dialog deletes 105 and 101: the library hands back only 100. Nothing is renumbered.
    CMaterial shrunk;
    // On its own this library would give 101 next. The target must keep its higher mark of 106
    // when it takes over the entries, or a new material could receive the identifier of a deleted
    // one.
    shrunk.Add(Material(100, "Ash"));
    library.AssignWithDefault(shrunk);
    EXPECT_EQ(library.GetNextUserMaterialID(), 106);
    EXPECT_EQ(library.GetName(100), "Ash");

    // The mark survives the file.
    const CTempFolder folder;
    ASSERT_TRUE(library.Save(folder / "Mirvex.materials").Succeeded());
    // A new object has no memory of 105, and the highest identifier in the file is 100, so 106 can
    // only come from the stored mark.
    CMaterial reloaded;
    ASSERT_EQ(reloaded.Load(folder / "Mirvex.materials").GetState(), CResult::OK);
    EXPECT_EQ(reloaded.GetNextUserMaterialID(), 106);
}

TEST(Materials, AnExhaustedMarkFallsBackOnTheLowestFreeIdentifier)
{
    // With the last permitted identifier in use, one past the highest is not available. The search
    // then starts at 100: that one is taken in the first library, giving 101, and free in the
    // second, giving 100.
    CMaterial library;
    library.Add(Material(100, "Ash"));
    library.Add(Material(CMaterial::kLastUserMaterial, "The last one"));
    EXPECT_EQ(library.GetNextUserMaterialID(), 101);
    CMaterial beyond;
    beyond.Add(Material(CMaterial::kLastUserMaterial, "The last one"));
    EXPECT_EQ(beyond.GetNextUserMaterialID(), 100);
}

// ---- the file --------------------------------------------------------------------------------

TEST(MaterialsFile, WritesTheLibraryFormatWithDefaultAlwaysAvailable)
{
    // Built with Add, so that "Default" really is flagged unavailable.
    CMaterial raw;
    // Entries are written in library order, so 19 follows 100 in the text below. The user material
    // also makes the file necessary; a library equal to the built-ins would be saved as no file at
    // all.
    raw.Add(Material(0, "Default", false));
    raw.Add(Material(100, "Oak & <Pine>"));
    raw.Add(Material(19, "Steel", false));

    const CTempFolder folder;
    ASSERT_EQ(raw.Save(folder / "Mirvex.materials").GetState(), CResult::OK);
    // The whole text is compared, which fixes indentation, attribute order, escaping and the final
    // line break. "Default" is written with Available="1" despite its flag, Count is the 3
    // elements, and NextID is 100 + 1.
    EXPECT_EQ(ReadFileText(folder / "Mirvex.materials"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<MaterialsLibrary Version=\"1\" Count=\"3\" NextID=\"101\">\n"
              "\t<Material Available=\"1\">\n"
              "\t\t<ID>0</ID>\n"
              "\t\t<Name>Default</Name>\n"
              "\t</Material>\n"
              "\t<Material Available=\"1\">\n"
              "\t\t<ID>100</ID>\n"
              "\t\t<Name>Oak &amp; &lt;Pine&gt;</Name>\n"
              "\t</Material>\n"
              "\t<Material Available=\"0\">\n"
              "\t\t<ID>19</ID>\n"
              "\t\t<Name>Steel</Name>\n"
              "\t</Material>\n"
              "</MaterialsLibrary>\n");
}

TEST(MaterialsFile, TheInstalledDefaultsAreTheBuiltIns)
{
    // The user folder does not exist yet, so the load has to create it and put a copy of the
    // installed defaults there. Comparing with BuiltIns() ties the installed file to the values
    // compiled into the program: changing one without the other fails here.
    const CTempFolder folder;
    CMaterial library;
    const CResultWMessages result =
        library.LoadUserLibrary(folder / "user", fs::path(MIRVEX_RESOURCE_DIR) / "defaults");
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    EXPECT_EQ(library, BuiltIns());
    // Holding nothing beyond the built-ins, the user's copy goes at the first save.
    ASSERT_TRUE(fs::exists(folder / "user" / "Mirvex.materials"));
    ASSERT_EQ(library.Save(folder / "user" / "Mirvex.materials").GetState(), CResult::OK);
    EXPECT_FALSE(fs::exists(folder / "user" / "Mirvex.materials"));
}

// Only what the built-ins do not say needs a file: a user material, a material not offered, or
// the mark of a user identifier given out before, which must outlive its material.
TEST(MaterialsFile, TheBuiltInsAloneLeaveNoFile)
{
    struct CCase
    {
        const char* name;
        std::function<void(CMaterial&)> edit;
        bool needsFile;
    };
    // The dialog hands back the built-ins (the fourth one offered or not) and the user's own.
    const auto handBack = [](bool offerFourth, std::vector<CDescription> own) {
        return [offerFourth, own](CMaterial& library) {
            std::vector<CDescription> entries = Entries(BuiltIns());
            // Index 3 is "Bronze" in the sorted built-ins. Index 0 would not serve, as "Default"
            // is made available again on assignment.
            entries[3].available = offerFourth;
            entries.insert(entries.end(), own.begin(), own.end());
            CMaterial edited;
            for (const CDescription& entry : entries)
                edited.Add(entry);
            library.AssignWithDefault(edited);
        };
    };
    // The last case adds 100 and then drops it. Its entries equal the built-ins again, but the
    // mark stays at 101, and that alone requires a file.
    const CCase cases[] = {
        {"built-ins", handBack(true, {}), false},
        {"a user material", handBack(true, {Material(100, "Ash")}), true},
        {"a built-in not offered", handBack(false, {}), true},
        {"a user material deleted again",
         [&](CMaterial& library) {
             handBack(true, {Material(100, "Ash")})(library);
             handBack(true, {})(library);
         },
         true},
    };
    for (const CCase& test : cases) {
        SCOPED_TRACE(test.name);
        const CTempFolder folder;
        // Existing content forces Save to act in both directions: it must replace the text when a
        // file is needed and delete the file when it is not.
        const fs::path file = folder.Write("Mirvex.materials", "the old file");
        CMaterial library = BuiltIns();
        test.edit(library);
        EXPECT_EQ(library.NeedsFile(), test.needsFile);
        ASSERT_EQ(library.Save(file).GetState(), CResult::OK);
        EXPECT_EQ(fs::exists(file), test.needsFile);
        // Nothing is lost: what is read back is what was saved.
        CMaterial reloaded;
        // When no file is left, this load takes the missing-file route and must still rebuild the
        // same library.
        ASSERT_EQ(reloaded.Load(file).GetState(), CResult::OK);
        // Sorting by identifier removes a difference that is expected: the edit appends "Ash" at
        // the end, while loading sorts it between "Aluminum" and "Brass". Identifiers are unique
        // within a library, so the order is definite.
        const auto byID = [](const CMaterial& materials) {
            std::vector<CDescription> entries = Entries(materials);
            std::ranges::sort(entries, {}, &CDescription::id);
            return entries;
        };
        EXPECT_EQ(byID(reloaded), byID(library));
        EXPECT_EQ(reloaded.GetNextUserMaterialID(), library.GetNextUserMaterialID());
        // Saving again with no file there changes nothing.
        ASSERT_EQ(library.Save(file).GetState(), CResult::OK);
        EXPECT_EQ(fs::exists(file), test.needsFile);
    }
}

TEST(MaterialsFile, AFileThatCannotBeDeletedIsReported)
{
    const CTempFolder folder;
    // A folder stands where the file would be. The built-ins need no file, so Save takes the
    // deleting route. Plain std::filesystem::remove would delete an empty directory without
    // complaint, so Save has to tell a folder from a file for this to be reported.
    fs::create_directory(folder / "Mirvex.materials");
    const CResultWMessages result = BuiltIns().Save(folder / "Mirvex.materials");
    EXPECT_TRUE(result.Failed());
    ASSERT_FALSE(result.GetErrors().empty());
    EXPECT_NE(result.GetErrors().front().find("Could not delete the file"), std::string::npos);
    EXPECT_TRUE(fs::is_directory(folder / "Mirvex.materials"));
}

TEST(MaterialsFile, SaveAndLoadLoseNothing)
{
    // The entries cover what XML tends to alter: characters that need escaping, non-ASCII text, a
    // name of spaces only, and a tab and newline inside a name. The renamed, unavailable 13 shows
    // that a built-in can be overridden and that the file's version wins on loading.
    CMaterial edited;
    for (const CDescription& entry : Entries(BuiltIns()))
        edited.Add(entry.id == 13 ? Material(13, "Fibreboard", false) : entry);
    edited.Add(Material(100, "\xc3\x89rable & \"Ahorn\" <maple>"));
    edited.Add(Material(104, "   "));
    edited.Add(Material(102, "Tab\tand\nnewline", false));
    edited.Add(Material(250, "Zebrano"));
    CMaterial library = BuiltIns();
    library.AssignWithDefault(edited);

    const CTempFolder folder;
    ASSERT_EQ(library.Save(folder / "Mirvex.materials").GetState(), CResult::OK);
    CMaterial loaded;
    const CResultWMessages result = loaded.Load(folder / "Mirvex.materials");
    EXPECT_EQ(result.GetState(), CResult::OK);
    EXPECT_FALSE(result.HasMessages());
    // Only the library itself may remain: no temporary file from the save and no backup, since an
    // undamaged load makes none.
    EXPECT_EQ(folder.ListNames(), "Mirvex.materials");

    // Loading sorts; everything else reads back as it was.
    std::vector<CDescription> expected = Entries(library);
    // Repeats the sort that loading performs, using the library's own comparison. The name of
    // three spaces moves to just behind "Default", and the accented one goes last.
    std::stable_sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return CMaterial::CompareDescriptions(a, b) < 0;
    });
    EXPECT_EQ(Entries(loaded), expected);
    EXPECT_EQ(loaded.GetNextUserMaterialID(), 251);
    EXPECT_EQ(loaded.GetName(13), "Fibreboard");
    EXPECT_EQ(loaded.GetName(104), "   ");
}

TEST(MaterialsFile, AFirstEntryOtherThanDefaultGetsAFreshDefault)
{
    // Count agrees with the 3 elements, so the result is OK. The element with identifier 0 is
    // dropped without a message, and the total is the 20 built-ins plus 100 and 101.
    const CLoaded loaded(LibraryDocument(MaterialElement(100, "Ash") +
                                             MaterialElement(0, "Impostor", 0) +
                                             MaterialElement(101, "Birch"),
                                         3));
    EXPECT_EQ(loaded.result.GetState(), CResult::OK);
    const std::vector<CDescription> entries = Entries(loaded.library);
    EXPECT_EQ(entries.front().name, "Default");
    EXPECT_TRUE(entries.front().available);
    EXPECT_EQ(entries.size(), 22U);
    EXPECT_EQ(loaded.library.GetName(100), "Ash");
}

TEST(MaterialsFile, AShortFileKeepsItsEntriesAndTheBuiltInsFillIn)
{
    // Nineteen entries, the first "Default", "Steel" missing; and twenty user materials alone.
    std::string nineteen;
    // Count is 19 to match the elements, so leaving out a built-in is not damage in itself.
    // "Steel" must come back in its sorted place, not at the end, because the comparison is
    // against the full built-in order.
    for (const CDescription& entry : Entries(BuiltIns()))
        if (entry.id != 19) nineteen += MaterialElement(entry.id, entry.name);
    const CLoaded short19(LibraryDocument(nineteen, 19));
    EXPECT_EQ(short19.result.GetState(), CResult::OK);
    EXPECT_EQ(Entries(short19.library), Entries(BuiltIns()));

    std::string users;
    for (int id = 100; id < 120; ++id)
        users += MaterialElement(id, "User " + std::to_string(id));
    const CLoaded onlyUsers(LibraryDocument(users, 20));
    EXPECT_EQ(onlyUsers.result.GetState(), CResult::OK);
    // The 20 user materials plus 20 built-ins, though the file names none of the latter.
    EXPECT_EQ(Entries(onlyUsers.library).size(), 40U);
    EXPECT_EQ(onlyUsers.library.GetName(119), "User 119");
    EXPECT_EQ(onlyUsers.library.GetName(11), "Wood - Hard");
    EXPECT_EQ(onlyUsers.library.GetNextUserMaterialID(), 120);
}

struct CDamagedMaterialsCase
{
    // Also becomes the suffix of the generated test name, so it must be unique and hold only
    // letters, digits and underscores.
    const char* name;
    std::string text;
    int state;
    // Messages that must be among the reported errors. Others may occur beside them, so an empty
    // list does not mean that no error is expected.
    std::vector<std::string> errors;
    std::size_t warnings;  // besides the note about the kept copy
    std::vector<CMaterial::TYPE> present;
    std::vector<CMaterial::TYPE> absent;
};

class MaterialsDamagedFile : public testing::TestWithParam<CDamagedMaterialsCase>
{};

// A damaged file keeps what could be read, tells the user, and stays as it was with a copy
// beside it; the built-ins are always there.
TEST_P(MaterialsDamagedFile, KeepsWhatWasReadReportsAndKeepsTheFile)
{
    const CDamagedMaterialsCase& test = GetParam();
    const CLoaded loaded(test.text);
    EXPECT_EQ(loaded.result.GetState(), test.state);
    for (const std::string& error : test.errors) {
        const auto& errors = loaded.result.GetErrors();
        EXPECT_NE(std::find(errors.begin(), errors.end(), error), errors.end()) << error;
    }
    // Fatal on purpose: calling back() on an empty list would be undefined behaviour. The note
    // naming the backup has to be the last warning.
    ASSERT_FALSE(loaded.result.GetWarnings().empty());
    EXPECT_NE(loaded.result.GetWarnings().back().find(BackupPath(loaded.path).string()),
              std::string::npos);
    EXPECT_EQ(loaded.result.GetWarnings().size(), test.warnings + 1);

    // Holds even when nothing was read, as with a missing root element.
    for (CMaterial::TYPE id = 0; id <= CMaterial::kLastBuiltIn; ++id)
        EXPECT_FALSE(loaded.library.GetName(id).empty()) << id;
    for (CMaterial::TYPE id : test.present)
        EXPECT_FALSE(loaded.library.GetName(id).empty()) << id;
    for (CMaterial::TYPE id : test.absent)
        EXPECT_TRUE(loaded.library.GetName(id).empty()) << id;

    // Both texts must equal the input exactly: loading may not rewrite the damaged file with its
    // repaired contents.
    EXPECT_EQ(ReadFileText(loaded.path), test.text);
    EXPECT_EQ(ReadFileText(BackupPath(loaded.path)), test.text);
}

namespace {

// Holds three elements, "Default" included, so 3 is the matching Count. Defined ahead of the table
// because objects in one source file are initialised in order of definition.
const std::string kTwoUsers =
    MaterialElement(0, "Default") + MaterialElement(100, "Ash") + MaterialElement(101, "Birch");

// Where Count is not the subject it includes the bad elements, 3 + 1 or 3 + 2, so the expected
// outcome comes from the element alone. Unreadable elements give Error; refused but readable
// identifiers give Warning, one for each. "Oak" with 11 adds no warning, as a file may rename a
// built-in. A number just below the 32-bit minimum, -2147483649, is "out of range", whereas
// "99999999999x" is no number and "cannot be read". The cut at 120 characters falls inside the
// name of the first element, so 100 is never reached.
const CDamagedMaterialsCase kDamagedMaterialsCases[] = {
    {"count_one_higher", LibraryDocument(kTwoUsers, 4), CResult::Error, {}, 0, {100, 101}, {}},
    {"hostile_count",
     LibraryDocument(kTwoUsers, std::numeric_limits<int>::max()),
     CResult::Error,
     {},
     0,
     {100, 101},
     {}},
    {"missing_id",
     LibraryDocument(kTwoUsers + "<Material Available=\"1\"><Name>Cedar</Name></Material>", 4),
     CResult::Error,
     {"Missing tag: Material ID"},
     0,
     {100, 101},
     {}},
    {"missing_name",
     LibraryDocument(kTwoUsers + "<Material Available=\"1\"><ID>102</ID></Material>", 4),
     CResult::Error,
     {"Missing tag: Material Name"},
     0,
     {100, 101},
     {102}},
    {"id_out_of_range",
     LibraryDocument(
         kTwoUsers + "<Material Available=\"1\"><ID>99999999999</ID><Name>Cedar</Name></Material>",
         4),
     CResult::Error,
     {"Material ID: \"99999999999\" is out of range"},
     0,
     {100, 101},
     {}},
    {"negative_id_out_of_range",
     LibraryDocument(
         kTwoUsers +
             "<Material Available=\"1\"><ID> -2147483649 </ID><Name>Cedar</Name></Material>",
         4),
     CResult::Error,
     {"Material ID: \" -2147483649 \" is out of range"},
     0,
     {100, 101},
     {}},
    {"id_that_is_a_number_and_more",
     LibraryDocument(
         kTwoUsers + "<Material Available=\"1\"><ID>99999999999x</ID><Name>Cedar</Name></Material>",
         4),
     CResult::Error,
     {"Material ID: \"99999999999x\" cannot be read, the element is left out"},
     0,
     {100, 101},
     {}},
    {"id_that_is_no_number",
     LibraryDocument(
         kTwoUsers + "<Material Available=\"1\"><ID>x</ID><Name>Cedar</Name></Material>", 4),
     CResult::Error,
     {"Material ID: \"x\" cannot be read, the element is left out"},
     0,
     {100, 101},
     {}},
    {"duplicate_ids_keep_the_first",
     LibraryDocument(kTwoUsers + MaterialElement(100, "Other ash") + MaterialElement(11, "Oak"), 5),
     CResult::Warning,
     {},
     1,
     {100, 101},
     {}},
    {"impossible_ids_are_left_out",
     LibraryDocument(kTwoUsers + MaterialElement(50, "Fifty") + MaterialElement(-4, "Minus"), 5),
     CResult::Warning,
     {},
     2,
     {100, 101},
     {50, -4}},
    {"truncated", LibraryDocument(kTwoUsers, 3).substr(0, 120), CResult::Error, {}, 0, {}, {100}},
    {"missing_root",
     "<Materials>" + kTwoUsers + "</Materials>",
     CResult::Error,
     {"Missing tag: MaterialsLibrary"},
     0,
     {},
     {100}},
};

}  // namespace

// Takes the test name from the case, so a failure shows which kind of damage it was instead of an
// index.
INSTANTIATE_TEST_SUITE_P(Cases, MaterialsDamagedFile, testing::ValuesIn(kDamagedMaterialsCases),
                         [](const auto& test) { return std::string(test.param.name); });

TEST(MaterialsFile, DuplicateIdentifiersKeepTheFirstEntry)
{
    // The second 100 loses to the first, but 11 from the file beats the built-in "Wood - Hard",
    // because built-ins only fill identifiers the file left open. The total stays at 20 + 2.
    const CLoaded loaded(LibraryDocument(
        kTwoUsers + MaterialElement(100, "Other ash") + MaterialElement(11, "Oak"), 5));
    EXPECT_EQ(loaded.library.GetName(100), "Ash");
    EXPECT_EQ(loaded.library.GetName(11), "Oak");
    EXPECT_EQ(Entries(loaded.library).size(), 22U);
}

// The mark of the next user identifier never gives out one in use or past the last, and a mark
// the program never writes is named with the mark used in its place.
TEST(MaterialsFile, ANextIdentifierOutOfRangeIsReplacedAndNamed)
{
    // Each document holds 100 and 101, so 102 is the lowest valid mark: it passes silently, while
    // 101 is in use and gets replaced. For 2147483647 the mark and the result differ: the mark is
    // lowered to 1000000000, and the next material then gets 102 as the lowest free identifier.
    // Text that is not a number appears in quotes in the message.
    const struct
    {
        const char* nextID;
        CMaterial::TYPE given;  // the identifier the next new material gets
        const char* named;      // null: nothing to say
    } cases[] = {
        {"140", 140, nullptr},
        {"102", 102, nullptr},
        {"5", 102, "MaterialsLibrary NextID: 5 read, 102 used"},
        {"-1", 102, "MaterialsLibrary NextID: -1 read, 102 used"},
        {"101", 102, "MaterialsLibrary NextID: 101 read, 102 used"},
        // Past the last identifier the lowest free one is given again.
        {"2147483647", 102, "MaterialsLibrary NextID: 2147483647 read, 1000000000 used"},
        {"x", 102, "MaterialsLibrary NextID: \"x\" read, 102 used"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nextID);
        const CLoaded loaded(
            LibraryDocument(kTwoUsers, 3, std::string(" NextID=\"") + c.nextID + "\""));
        EXPECT_EQ(loaded.library.GetNextUserMaterialID(), c.given);
        if (c.named == nullptr) {
            EXPECT_EQ(loaded.result.GetState(), CResult::OK);
            continue;
        }
        EXPECT_EQ(loaded.result.GetState(), CResult::Warning);
        ASSERT_FALSE(loaded.result.GetWarnings().empty());
        // The message about the mark must come first among the warnings, and it is compared in
        // full.
        EXPECT_EQ(loaded.result.GetWarnings().front(), c.named);
    }
}

TEST(MaterialsFile, AFailedSaveIsReportedAndKeepsTheOldFile)
{
    const CTempFolder folder;
    const fs::path path = folder.Write("Mirvex.materials", "the user's materials");
    // Two obstacles are tried: a folder in the place of the file, and below, a path that leads
    // through a regular file as if it were a folder. The second must fail although there is
    // nothing to delete there, unlike an absent file in an existing folder, where saving the
    // built-ins succeeds.
    fs::create_directory(folder / "Mirvex.materials.d");
    const CResultWMessages overFolder = BuiltIns().Save(folder / "Mirvex.materials.d");
    EXPECT_TRUE(overFolder.Failed());
    const CResultWMessages intoFile = BuiltIns().Save(path / "Mirvex.materials");
    EXPECT_TRUE(intoFile.Failed());
    EXPECT_FALSE(intoFile.GetErrors().empty());
    EXPECT_EQ(ReadFileText(path), "the user's materials");
    // Neither failure may leave a temporary file behind or remove the folder.
    EXPECT_EQ(folder.ListNames(), "Mirvex.materials Mirvex.materials.d");
}
