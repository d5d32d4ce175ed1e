// Which accepted library changes reach a document's tool paths: the tools its cuts use (their own
// or the part's default, also inside a group), and of those only a tool's geometry, or the tool
// coming or going, its cuts' shapes; and any change of the machine or the materials while there
// is a part.
#include "document/libraryimpact.h"
#include "documentfixture.h"
#include "machine/machineconfiguration.h"
#include "machine/materials.h"
#include "machine/toollibrary.h"

#include <functional>
#include <string>
#include <utility>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

constexpr const char* kMemberTool = "M";
constexpr const char* kUnusedTool = "U";

class LibraryImpact : public CDocumentTest
{
  protected:
    LibraryImpact()
    {
        // One circle on the part's default tool, one inside a group on a tool of its own.
        AddCircle(-2.0, 1, "Alone");
        CSharedPointerWContainer member = MakeCircle(2.0, 0.0, 0.5);
        member->GetCut()->GetToolPathConfig().SetLibraryToolToUse(kMemberTool);
        document.AddCut(MakeGroup({member}, "Group"), -1);
        tools.AddTool(MakeTestTool(kPartTool, CMillToolGeometry::END_FLAT, 0.25));
        tools.AddTool(MakeTestTool(kMemberTool, CMillToolGeometry::END_FLAT, 0.125));
        tools.AddTool(MakeTestTool(kUnusedTool, CMillToolGeometry::END_FLAT, 0.5));
    }

    CMillToolLibrary tools;
};

void SetDiameter(CMillToolLibrary& library, const char* tool, double diameter)
{
    for (CMillToolConfiguration& each : library.GetTools())
        if (each.GetGeneralInfo().GetToolID() == tool) each.GetGeometry().SetMainDiameter(diameter);
}

void SetComment(CMillToolLibrary& library, const char* tool, const char* comment)
{
    for (CMillToolConfiguration& each : library.GetTools())
        if (each.GetGeneralInfo().GetToolID() == tool) each.GetGeneralInfo().SetComments(comment);
}

void SetFeedRate(CMillToolLibrary& library, const char* tool, double rate)
{
    for (CMillToolConfiguration& each : library.GetTools())
        if (each.GetGeneralInfo().GetToolID() == tool)
            for (CMillToolConfigurationGeneric& settings : each.GetConfigurations())
                settings.SetFeedRate(rate, TOOL_CONSTANTS::STYLE_TYPE::EDGE, true);
}

struct CToolChange
{
    const char* name;
    std::function<void(CMillToolLibrary&)> change;
    // The names of the top-level cuts whose machining the change reaches, and of those whose
    // shapes it reaches.
    std::vector<std::string> machined;
    std::vector<std::string> reshaped;
};

// The names of the cuts the change reaches, machined and reshaped.
std::pair<std::vector<std::string>, std::vector<std::string>>
Reached(const CMirvexDoc& document, const CMillToolLibrary& before, const CMillToolLibrary& after)
{
    const CToolChangeImpact impact = ToolLibraryChangeImpact(document, before, after);
    return {NamesOf(CCutList(impact.machined.begin(), impact.machined.end())),
            NamesOf(CCutList(impact.reshaped.begin(), impact.reshaped.end()))};
}

}  // namespace

TEST_F(LibraryImpact, OnlyTheCutsUsingAChangedToolAreAffected)
{
    using CNames = std::vector<std::string>;
    const CToolChange cases[] = {
        {"nothing changed", [](CMillToolLibrary&) {}, {}, {}},
        {"unused tool's diameter",
         [](CMillToolLibrary& l) { SetDiameter(l, kUnusedTool, 1.0); },
         {},
         {}},
        {"unused tool removed", [](CMillToolLibrary& l) { l.RemoveTool(kUnusedTool); }, {}, {}},
        {"tool added",
         [](CMillToolLibrary& l) {
             l.AddTool(MakeTestTool("N", CMillToolGeometry::END_BALL, 0.1));
         },
         {},
         {}},
        {"part default tool's diameter",
         [](CMillToolLibrary& l) { SetDiameter(l, kPartTool, 0.3); }, CNames{"Alone"},
         CNames{"Alone"}},
        {"group member's own tool's diameter",
         [](CMillToolLibrary& l) { SetDiameter(l, kMemberTool, 0.2); }, CNames{"Group"},
         CNames{"Group"}},
        {"group member's own tool removed", [](CMillToolLibrary& l) { l.RemoveTool(kMemberTool); },
         CNames{"Group"}, CNames{"Group"}},
        {"part default tool's comment",
         [](CMillToolLibrary& l) { SetComment(l, kPartTool, "sharpened"); },
         CNames{"Alone"},
         {}},
        {"group member's own tool's feed rate",
         [](CMillToolLibrary& l) { SetFeedRate(l, kMemberTool, 123.0); },
         CNames{"Group"},
         {}},
        {"a feed rate of one and the diameter of the other",
         [](CMillToolLibrary& l) {
             SetFeedRate(l, kPartTool, 77.0);
             SetDiameter(l, kMemberTool, 0.2);
         },
         CNames{"Alone", "Group"}, CNames{"Group"}},
    };
    for (const CToolChange& each : cases) {
        SCOPED_TRACE(each.name);
        CMillToolLibrary after = tools;
        each.change(after);
        EXPECT_EQ(Reached(document, tools, after), std::make_pair(each.machined, each.reshaped));
        // A tool that comes back as it was is no change either way round.
        EXPECT_EQ(Reached(document, after, tools), std::make_pair(each.machined, each.reshaped));
    }
}

TEST_F(LibraryImpact, MachineAndMaterialsReachEveryCutOfAPart)
{
    const CMillMachineConfiguration machine;
    CMillMachineConfiguration higher = machine;
    higher.SetSafeZHeight(machine.GetSafeZHeight() + 0.5);
    EXPECT_FALSE(DoesMachineChangeAffect(document, machine, machine));
    EXPECT_TRUE(DoesMachineChangeAffect(document, machine, higher));

    const CMaterial& materials = services->materials;
    CMaterial more = materials;
    CMaterial::CMaterialDescription added;
    added.id = kPartMaterial + 1;
    added.name = "Other stock";
    more.Add(added);
    EXPECT_FALSE(DoesMaterialsChangeAffect(document, materials, materials));
    EXPECT_TRUE(DoesMaterialsChangeAffect(document, materials, more));

    // Without a part nothing is machined.
    CMirvexDoc empty;
    CMillToolLibrary changed = tools;
    SetDiameter(changed, kPartTool, 0.3);
    EXPECT_TRUE(ToolLibraryChangeImpact(empty, tools, changed).machined.empty());
    EXPECT_FALSE(DoesMachineChangeAffect(empty, machine, higher));
    EXPECT_FALSE(DoesMaterialsChangeAffect(empty, materials, more));
}
