/*
 * Checks the usage notes a material list carries when it is asked for together with its users: the
 * tools, the current part and the machine. The helpers build tools and a library in memory,
 * CMaterial::GetDescriptions fills a vector from them, and NotesOf picks one material's notes out
 * of that vector. Notes are compared as whole ordered vectors, so both the wording and the order
 * of the users count.
 */
#include "machine/materials.h"
#include "machine/materialusage.h"
#include "machine/toollibrary.h"
#include "support/tempfolder.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <vector>

namespace {

using CDescription = CMaterial::CMaterialDescription;

// A tool with settings of its own for each of the materials (besides material 0), or the same
// settings for all materials.
CMillToolConfiguration Tool(const std::string& description, std::initializer_list<int> materials,
                            bool allSame = false)
{
    CMillToolConfiguration tool;
    tool.GetGeneralInfo().SetDescription(description);
    tool.GetGeneralInfo().SetToolID(description);
    tool.SetAllSame(allSame);
    for (int material : materials) {
        // A new tool already holds a configuration for material 0, so Tool("V-bit", {100}) ends up
        // with two: 0 and 100.
        CMillToolConfigurationGeneric configuration;
        configuration.SetMaterial(material);
        tool.AddConfiguration(configuration);
    }
    return tool;
}

CMaterial Library()
{
    CMaterial library;
    const CTempFolder folder;
    // Nothing here creates this file, yet Load is expected to succeed, so the library starts
    // without any stored user materials.
    EXPECT_TRUE(library.Load(folder / "none.materials").Succeeded());
    CMaterial edited;
    std::vector<CDescription> entries;
    // The entries present after the load go into edited first; the user materials are then added
    // behind them, and AssignWithDefault gets the combined list.
    library.GetDescriptions(entries, false, false);
    for (const CDescription& entry : entries)
        edited.Add(entry);
    for (const auto& [id, name] : {std::pair{100, "Ash"}, {101, "Birch"}, {107, "Cherry"}}) {
        CDescription user;
        user.id = id;
        user.name = name;
        edited.Add(user);
    }
    library.AssignWithDefault(edited);
    return library;
}

std::vector<std::string> NotesOf(const std::vector<CDescription>& descriptions, CMaterial::TYPE id)
{
    // The first entry with this id decides. A missing material is recorded as a failure, so a test
    // that expects no notes cannot pass merely because the material is absent.
    for (const CDescription& description : descriptions)
        if (description.id == id) return description.usageNotes;
    ADD_FAILURE() << "no material " << id;
    return {};
}

}  // namespace

TEST(MaterialUsage, NamesToolsInLibraryOrderThenThePartThenTheMachine)
{
    CMillToolLibrary tools;
    tools.AddTool(Tool("Quarter-inch endmill", {100, 7}));
    // Lists 100 but has the same settings everywhere, so it must not appear among the notes of 100
    // below.
    tools.AddTool(Tool("Same for everything", {100}, true));
    tools.AddTool(Tool("V-bit", {100}));
    tools.AddTool(Tool("Drill", {107}));
    const CMaterial library = Library();

    CMaterial::CMaterialUsers users;
    users.tools = &tools;
    users.partMaterial = 100;
    users.machineDefaultMaterial = 11;
    std::vector<CDescription> out;
    library.GetDescriptions(out, true, false, users);

    EXPECT_EQ(NotesOf(out, 100),
              (std::vector<std::string>{"Quarter-inch endmill", "V-bit", "Current Part"}));
    EXPECT_EQ(NotesOf(out, 107), (std::vector<std::string>{"Drill"}));
    EXPECT_EQ(NotesOf(out, 7), (std::vector<std::string>{"Quarter-inch endmill"}));
    EXPECT_EQ(NotesOf(out, 11), (std::vector<std::string>{"Machine default material"}));
    EXPECT_TRUE(NotesOf(out, 101).empty());
    // "Default" stands for any material and is never in use.
    EXPECT_TRUE(NotesOf(out, 0).empty());

    // The library's own list never carries notes.
    std::vector<CDescription> plain;
    library.GetDescriptions(plain, true, false);
    for (const CDescription& entry : plain)
        EXPECT_TRUE(entry.usageNotes.empty());
}

TEST(MaterialUsage, AbsentUsersGiveNoNotes)
{
    const CMaterial library = Library();
    std::vector<CDescription> out;
    // No tools, no open part (or one whose part is not defined), the machine on material 107.
    CMaterial::CMaterialUsers users;
    users.machineDefaultMaterial = 107;
    library.GetDescriptions(out, false, false, users);
    // Compares two truth values: for 107 both sides are false (it has a note), for every other
    // material both must be true (no note).
    for (const CDescription& entry : out)
        EXPECT_EQ(entry.usageNotes.empty(), entry.id != 107) << entry.name;
    EXPECT_EQ(NotesOf(out, 107), (std::vector<std::string>{"Machine default material"}));
}
