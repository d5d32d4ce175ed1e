// What a command asks and tells the user comes outside its run: the question, and a notice
// shown while the change is worked out, before anything changes; the reason a run changed nothing
// once the run is over. While a command runs, the document is in the middle of a change (no
// snapshot is taken, hints wait) and a message's event loop would run the program's other work
// inside the change.
#include "commandfixture.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/offsetcutcommand.h"
#include "commands/shapegeometrycommands.h"
#include "commands/transformcommands.h"
#include "cuts/circlecut.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

class CommandQuestions;

struct CQuestionCase
{
    std::string name;
    std::function<std::unique_ptr<UNDO::CCommand>(CommandQuestions&)> make;
    // Whether the command goes on after its message (a notice) rather than refusing.
    bool changes = false;
};

class CommandQuestions : public CCommandTest, public testing::WithParamInterface<CQuestionCase>
{
  public:
    CMirvexDoc& Document() { return document; }
    using CCommandTest::big;
    using CCommandTest::closedLine;
    using CCommandTest::openLine;
    using CCommandTest::shapes;
    using CCommandTest::small;
    using CCommandTest::target;
};

// Every command here asks, warns or refuses with a message; the user declines where asked.
std::vector<CQuestionCase> QuestionCases()
{
    using T = CommandQuestions;
    return {
        {"CombineWithAnOpenTarget",
         [](T& t) {
             return std::make_unique<UNDO::CCombineCutsCommand>(t.Document(), CCutArray{t.openLine},
                                                                CCutArray{t.small},
                                                                CBooleanOps::OPERATION_SUBTRACT);
         }},
        {"CombineIntoNothing",
         [](T& t) {
             return std::make_unique<UNDO::CCombineCutsCommand>(
                 t.Document(), CCutArray{t.big}, CCutArray{t.closedLine},
                 CBooleanOps::OPERATION_INTERSECTION);
         }},
        {"DeleteTheTargetOfASubtraction",
         [](T& t) {
             return std::make_unique<UNDO::CDeleteCutCommand>(t.Document(), CCutArray{t.target});
         }},
        {"ResizeByAFactorOfZero",
         [](T& t) {
             return std::make_unique<UNDO::CResizeCutCommand>(t.Document(), CCutArray{t.big}, 0.0,
                                                              1.0, CDPoint2D());
         }},
        {"MoveBeyondWhatAFileHolds",
         [](T& t) {
             return std::make_unique<UNDO::CTranslateCutCommand>(t.Document(), CCutArray{t.big},
                                                                 CDDelta2D(2e6, 0.0));
         }},
        {"RadiusBeyondWhatAFileHolds",
         [](T& t) {
             auto values = UNDO::CUpdateCircleGeometryCommand::ValuesOf(
                 dynamic_cast<const CCircleCut&>(*t.big->GetCut()));
             values.Radius = 2e6;
             return std::make_unique<UNDO::CUpdateCircleGeometryCommand>(
                 t.Document(), t.big, values, UNDO::CUpdateCircleGeometryCommand::RADIUS);
         }},
        {"OffsetADrillCutToAlmostNothing",
         [](T& t) {
             // The holes are 0.75 across: an inward offset this far leaves holes too small to
             // cut, which the user is warned of; the copy is made all the same.
             return std::make_unique<UNDO::CCreateOffsetCutCommand>(
                 t.Document(), CCutArray{t.shapes.back()}, UNDO::EOffsetSide::Inside, 0.37499);
         },
         true},
    };
}

TEST_P(CommandQuestions, AskAndTellOnlyOutsideTheRun)
{
    services->yesNoAnswer = false;
    int messages = 0;
    int whileChanging = 0;
    services->onMessage = [&] {
        ++messages;
        if (document.IsChanging()) ++whileChanging;
    };
    const std::string before = XmlOf(document);
    const bool changes = GetParam().changes;
    EXPECT_EQ(Do(GetParam().make(*this)), changes);
    EXPECT_EQ(messages, 1);
    EXPECT_EQ(whileChanging, 0);
    EXPECT_EQ(SameText(XmlOf(document), before), !changes);
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), changes ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, CommandQuestions, testing::ValuesIn(QuestionCases()),
                         [](const testing::TestParamInfo<CQuestionCase>& each) {
                             return each.param.name;
                         });

}  // namespace
