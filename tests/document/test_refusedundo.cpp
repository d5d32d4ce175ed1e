// An undo that finds the document other than its command left it refuses and changes nothing,
// and no step leaves the history: the refused step stays where it was, with every step below it,
// the user is told, and nothing undoes what is no longer there. Each case makes its command's
// result disagree with the history the way a change outside it would (a cut the command put at
// the top level gone, a cut it took out back).
#include "commandfixture.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/layercommands.h"
#include "commands/linecommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

class RefusedUndo;

struct CRefusedUndoCase
{
    std::string name;
    std::function<std::unique_ptr<UNDO::CCommand>(RefusedUndo&)> make;
    // Changes the document outside the history, once the command ran.
    std::function<void(RefusedUndo&)> disagree;
};

class RefusedUndo : public CCommandTest, public testing::WithParamInterface<CRefusedUndoCase>
{
  public:
    CMirvexDoc& Document() { return document; }
    CCutArray TopLevelCuts() const { return TopLevel(); }
    // A circle on a layer of its own (layer 2), which a case deletes with its cuts.
    CSharedPointerWContainer onLayerTwo;

    using CCommandTest::closedLine;
    using CCommandTest::combination;
    using CCommandTest::group;
    using CCommandTest::m1;
    using CCommandTest::target;

  protected:
    RefusedUndo()
    {
        document.GetLayers().push_back(CLayer(2));
        onLayerTwo = AddCircle(3.0, 2, "on layer 2");
    }
};

TEST_P(RefusedUndo, ChangesNothingAndKeepsTheHistory)
{
    const CSharedPointerWContainer earlier = MakeCircle(1, 1, 0.5, "earlier");
    ASSERT_TRUE(Do(std::make_unique<UNDO::CCreateCutCommand>(document, earlier)));
    std::unique_ptr<UNDO::CCommand> command = GetParam().make(*this);
    const std::string name = command->GetName();
    ASSERT_TRUE(Do(std::move(command)));
    GetParam().disagree(*this);
    const std::string disagreeing = XmlOf(document);
    const int registered = document.GetRegisteredCutCount();

    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        services->shownErrors.clear();
        document.UndoRedo(true, 1);
        EXPECT_TRUE(SameText(XmlOf(document), disagreeing)) << "the refused undo changed nothing";
        EXPECT_EQ(document.GetRegisteredCutCount(), registered);
        EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 2) << "no step left the history";
        EXPECT_EQ(document.GetCommandManager().GetUndoName(0), name);
        EXPECT_FALSE(document.CanRedo());
        ASSERT_EQ(services->shownErrors.size(), 1U);
        EXPECT_EQ(services->shownErrors[0].title, "Undo Warning");
        EXPECT_EQ(services->shownErrors[0].instruction, "\"" + name + "\" could not be undone.");
        EXPECT_EQ(services->shownErrors[0].content,
                  "The drawing keeps it as it is, and it stays on the undo list with the actions "
                  "before it.");
        EXPECT_TRUE(document.IsCutInDocument(earlier)) << "the earlier step's cut stays";
    }
}

std::vector<CRefusedUndoCase> RefusedUndoCases()
{
    using T = RefusedUndo;
    return {
        {"ExplodeWithAMemberGone",
         [](T& t) { return std::make_unique<UNDO::CExplodeGroupCommand>(t.Document(), t.group); },
         [](T& t) { t.Document().RemoveCut(t.m1); }},
        {"UncombineWithATargetGone",
         [](T& t) {
             return std::make_unique<UNDO::CUnCombineCutCommand>(t.Document(), t.combination);
         },
         [](T& t) { t.Document().RemoveCut(t.target); }},
        {"SplitWithAPieceGone",
         [](T& t) {
             return std::make_unique<UNDO::CSplitLineCutCommand>(t.Document(), t.closedLine, 1);
         },
         [](T& t) { t.Document().RemoveCut(t.TopLevelCuts().back()); }},
        {"SplitWithTheLineBack",
         [](T& t) {
             return std::make_unique<UNDO::CSplitLineCutCommand>(t.Document(), t.closedLine, 1);
         },
         [](T& t) { t.Document().AddCut(t.closedLine, -1); }},
        {"LayerDeleteWithACutBack",
         [](T& t) { return std::make_unique<UNDO::CLayerDelete>(t.Document(), 2, -1); },
         [](T& t) { t.Document().AddCut(t.onLayerTwo, -1); }},
        {"ChangeParentWithTheCutMovedOn",
         [](T& t) {
             return std::make_unique<UNDO::CChangeParentCommand>(
                 t.Document(), CSharedPointerWContainer(), CCutArray{t.m1});
         },
         [](T& t) { t.Document().RemoveCut(t.m1); }},
    };
}

INSTANTIATE_TEST_SUITE_P(Commands, RefusedUndo, testing::ValuesIn(RefusedUndoCases()),
                         [](const testing::TestParamInfo<CRefusedUndoCase>& param) {
                             return param.param.name;
                         });

}  // namespace
