// The cuts a command takes out of their places come each once and from one parent. The selection,
// which the design view hands to its commands, holds each cut once however often it was selected,
// so every command on it acts on each cut once; and a command given a cut twice, or cuts of
// several parents, refuses and changes nothing, rather than take a cut out twice or out of a
// parent it is not in.
#include "commandfixture.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/linecommands.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// Declared ahead because the two types need each other: the functions in COperandsCase take the
// fixture by reference, and the fixture names COperandsCase as its parameter type.
class CommandOperands;

// Holds functions instead of ready cuts and commands, because the cases are built when the tests
// are registered, before a fixture with a document exists. Both functions run inside the test
// body.
struct COperandsCase
{
    // Becomes the last part of the test's name, so it must be unique among the cases and hold only
    // letters, digits and underscores.
    std::string name;
    // The cuts the case selects (or gives the command), in order, one of them twice.
    std::function<CCutArray(CommandOperands&)> operands;
    // Receives the document's selection, not the list operands returned, so the command sees what
    // the selection made of the repeated cut.
    std::function<std::unique_ptr<UNDO::CCommand>(CommandOperands&, const CCutArray&)> make;
};

// The using declarations name the inherited cuts again in the public part, because the lambdas of
// SelectionCases are not members and reach the fixture only through a reference.
class CommandOperands : public CCommandTest, public testing::WithParamInterface<COperandsCase>
{
  public:
    CMirvexDoc& Document() { return document; }
    using CCommandTest::big;
    using CCommandTest::combination;
    using CCommandTest::group;
    using CCommandTest::m1;
    using CCommandTest::openLine;
    using CCommandTest::segment;
    using CCommandTest::shapes;
    using CCommandTest::small;
    using CCommandTest::target;

  protected:
    // The registry holds exactly the cuts of the tree, each once.
    testing::AssertionResult RegistryMatchesTheTree() const
    {
        // The loop finds cuts of the tree that the registry lacks. It cannot see the opposite, a
        // cut still registered after it left the tree.
        const CCutArray all = AllCutsOf(document);
        for (const CSharedPointerWContainer& cut : all)
            if (!document.IsCutInDocument(cut))
                return testing::AssertionFailure()
                       << cut->GetCut()->GetName(false) << " is not registered";
        // The count finds those leftovers: with four cuts in the tree and five registered, the
        // loop passes and this comparison fails.
        if (document.GetRegisteredCutCount() != static_cast<int>(all.size()))
            return testing::AssertionFailure() << document.GetRegisteredCutCount()
                                               << " registered for " << all.size() << " cuts";
        return IdsAreUnique(document);
    }
};

// The commands the design view runs on the selection.
std::vector<COperandsCase> SelectionCases()
{
    using T = CommandOperands;
    // Each case names its cuts in the pattern A, B, A, so the repeat is not next to the first
    // mention and a check of neighbours alone would miss it.
    return {
        {"Delete",
         [](T& t) {
             return CCutArray{t.big, t.small, t.big};
         },
         [](T& t, const CCutArray& cuts) {
             return std::make_unique<UNDO::CDeleteCutCommand>(t.Document(), cuts);
         }},
        {"Group",
         [](T& t) {
             return CCutArray{t.shapes[0], t.big, t.shapes[0]};
         },
         [](T& t, const CCutArray& cuts) {
             return std::make_unique<UNDO::CGroupCutsCommand>(t.Document(), cuts);
         }},
        {"Combine",
         [](T& t) {
             return CCutArray{t.big, t.small, t.big};
         },
         [](T& t, const CCutArray& cuts) {
             // The whole selection goes in as the first list and the second stays empty.
             return std::make_unique<UNDO::CCombineCutsCommand>(t.Document(), cuts, CCutArray{},
                                                                CBooleanOps::OPERATION_ADD);
         }},
        {"Connect",
         [](T& t) {
             return CCutArray{t.openLine, t.segment, t.openLine};
         },
         [](T& t, const CCutArray& cuts) {
             return std::make_unique<UNDO::CConnectLineCommand>(t.Document(), cuts);
         }},
        {"ConvertToLines",
         [](T& t) {
             return CCutArray{t.big, t.shapes[2], t.big};
         },
         [](T& t, const CCutArray& cuts) {
             return std::make_unique<UNDO::CConvertCutToLinesCommand>(t.Document(), cuts);
         }},
        {"ChangeParent",
         [](T& t) {
             return CCutArray{t.shapes[0], t.shapes[1], t.shapes[0]};
         },
         [](T& t, const CCutArray& cuts) {
             return std::make_unique<UNDO::CChangeParentCommand>(t.Document(), t.group, cuts);
         }},
    };
}

TEST_P(CommandOperands, ACutSelectedTwiceIsActedOnOnce)
{
    const CCutArray chosen = GetParam().operands(*this);
    for (const CSharedPointerWContainer& cut : chosen)
        document.SelectCut(cut, false, false);
    const CCutArray& selected = document.GetSelectedCuts();
    // With three cuts chosen and one of them repeated, 3 - 1 = 2 must be selected. The test stops
    // here otherwise, since the command would not get the operands the case is about.
    ASSERT_EQ(selected.size(), chosen.size() - 1) << "the cut selected twice is held once";
    // Taken after selecting, so that the comparison after undo covers only what the command did.
    const std::string original = XmlOf(document);

    // Undo and redo below mean something only if the command went through, hence the assertion
    // that ends the test.
    ASSERT_TRUE(Do(GetParam().make(*this, selected)));
    EXPECT_TRUE(RegistryMatchesTheTree());
    const std::string executed = XmlOf(document);
    // True undoes and false redoes, here one step each.
    document.UndoRedo(true, 1);
    EXPECT_TRUE(RegistryMatchesTheTree());
    EXPECT_TRUE(SameText(XmlOf(document), original));
    document.UndoRedo(false, 1);
    // The redo must give the same text as the first execution, not merely an equivalent document.
    EXPECT_TRUE(SameText(XmlOf(document), executed));
}

INSTANTIATE_TEST_SUITE_P(Selection, CommandOperands, testing::ValuesIn(SelectionCases()),
                         [](const testing::TestParamInfo<COperandsCase>& param) {
                             return param.param.name;
                         });

// Has no parameter: its one test runs all the cases in turn on the same document, which works
// because each refusal must leave it unchanged for the next.
class GivenOperands : public CCommandTest
{};

// Handed such operands directly, the commands that take cuts out of their places refuse.
TEST_F(GivenOperands, ACutTwiceOrCutsOfSeveralParentsChangeNothing)
{
    // A null pointer, which as the new parent stands for the top level of the document.
    const CSharedPointerWContainer top;
    const std::vector<std::pair<std::string, std::function<std::unique_ptr<UNDO::CCommand>()>>>
        cases{
            {"delete a cut twice",
             [&] {
                 return std::make_unique<UNDO::CDeleteCutCommand>(document, CCutArray{big, big});
             }},
            {"group a cut twice",
             [&] {
                 return std::make_unique<UNDO::CGroupCutsCommand>(document,
                                                                  CCutArray{big, small, big});
             }},
            {"combine with an operand twice",
             [&] {
                 // Here the repeat is in the second list while the first is in order, so checking
                 // the first list alone is not enough.
                 return std::make_unique<UNDO::CCombineCutsCommand>(
                     document, CCutArray{big}, CCutArray{small, small},
                     CBooleanOps::OPERATION_SUBTRACT);
             }},
            {"connect a line twice",
             [&] {
                 return std::make_unique<UNDO::CConnectLineCommand>(
                     document, CCutArray{openLine, segment, openLine});
             }},
            {"move a member twice",
             [&] {
                 return std::make_unique<UNDO::CChangeParentCommand>(document, top,
                                                                     CCutArray{m1, m1});
             }},
            {"move a member and a top-level cut",
             [&] {
                 return std::make_unique<UNDO::CChangeParentCommand>(document, combination,
                                                                     CCutArray{m1, big});
             }},
            {"move members of a group and of a combination",
             [&] {
                 return std::make_unique<UNDO::CChangeParentCommand>(document, top,
                                                                     CCutArray{m1, target});
             }},
            {"move a top-level cut and a member into a combination",
             [&] {
                 // The top-level cut comes first here and second in the earlier mixed case, so the
                 // refusal must not depend on which parent is met first.
                 return std::make_unique<UNDO::CChangeParentCommand>(document, combination,
                                                                     CCutArray{big, m2});
             }},
        };
    const std::string original = XmlOf(document);
    // Compared beside the text, because a cut wrongly added to or dropped from the registry need
    // not show in the saved document.
    const int registered = document.GetRegisteredCutCount();
    for (const auto& [name, make] : cases) {
        SCOPED_TRACE(name);
        // Expectations instead of assertions, so that the remaining cases still run after one
        // fails. Each command is made only now, just before it runs.
        EXPECT_FALSE(Do(make()));
        EXPECT_TRUE(SameText(XmlOf(document), original));
        EXPECT_EQ(document.GetRegisteredCutCount(), registered);
        // A refused command must not enter the history either. This relies on the history being
        // empty when the loop starts.
        EXPECT_FALSE(document.GetCommandManager().CanUndo());
    }
}

}  // namespace
