#include "commands/commandhost.h"
#include "commands/commandmanager.h"
#include "commands/multiplecommands.h"
#include "cuts/circlecut.h"
#include "document/mirvexdoc.h"
#include "support/testservices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace {

// A command with scripted answers that counts the live instances and logs its runs.
struct CCommandLog
{
    int alive = 0;
    std::vector<std::string> runs;  // "name+" for Execute, "name-" for Unexecute
};

class CScriptedCommand : public UNDO::CCommand
{
  public:
    CScriptedCommand(CCommandLog& log, std::string name, bool executeAnswer = true,
                     bool unexecuteAnswer = true)
        : executes(executeAnswer),
          unexecutes(unexecuteAnswer),
          m_log(log)
    {
        ++m_log.alive;
        SetDescription(std::move(name));
    }
    ~CScriptedCommand() override { --m_log.alive; }

    bool Execute(bool /*silent*/) override
    {
        m_log.runs.push_back(GetName() + "+");
        return executes;
    }
    bool Unexecute(bool /*silent*/) override
    {
        m_log.runs.push_back(GetName() + "-");
        return unexecutes;
    }

    bool executes;
    bool unexecutes;

  private:
    CCommandLog& m_log;
};

// The document's side: counts brackets and modified marks, and checks that they pair up.
class CRecordingHost : public UNDO::CCommandHost
{
  public:
    void BeginCommandRun() override
    {
        EXPECT_FALSE(open) << "nested bracket";
        open = true;
        ++runs;
    }
    void EndCommandRun(UNDO::ERunEnd end) noexcept override
    {
        EXPECT_TRUE(open) << "bracket closed twice";
        open = false;
        if (end == UNDO::ERunEnd::Changed) ++modifiedMarks;
    }
    void DeliverHeldUpdates() noexcept override { EXPECT_FALSE(open) << "delivered in a run"; }
    bool open = false;
    int runs = 0;
    int modifiedMarks = 0;
};

class CommandManager : public testing::Test
{
  protected:
    std::unique_ptr<CScriptedCommand> Make(const std::string& name, bool executes = true,
                                           bool unexecutes = true)
    {
        return std::make_unique<CScriptedCommand>(log, name, executes, unexecutes);
    }

    CCommandLog log;
    CRecordingHost host;
    UNDO::CCommandManager manager{UNDO::CCommandManager::DOCUMENT_DEPTH, &host};
};

TEST_F(CommandManager, KeepsAtMostTheDepthAndDropsTheOldest)
{
    for (int i = 0; i <= 100; ++i)
        ASSERT_TRUE(manager.DoCommand(Make("c" + std::to_string(i)), false));
    EXPECT_EQ(manager.GetUndoCount(), 100);
    EXPECT_EQ(log.alive, 100) << "the oldest command is destroyed";
    EXPECT_EQ(manager.GetUndoCommand(99)->GetName(), "c1");
    EXPECT_EQ(manager.GetUndoCommand(0)->GetName(), "c100");
    EXPECT_EQ(manager.GetUndoCommand(100), nullptr);
    EXPECT_EQ(manager.GetUndoName(100), "");
    EXPECT_EQ(manager.GetUndoName(-1), "");
    manager.Clear();
    EXPECT_EQ(log.alive, 0);
    EXPECT_EQ(manager.GetUndoCommand(0), nullptr);
}

TEST_F(CommandManager, EmptyHistoryDoesNothing)
{
    manager.Undo(false);
    manager.Redo(false);
    EXPECT_EQ(host.runs, 0) << "no run, so no hint and no modified mark";
    EXPECT_FALSE(manager.CanUndo());
    EXPECT_FALSE(manager.CanRedo());
    EXPECT_EQ(manager.GetRedoName(0), "");
}

TEST_F(CommandManager, UndoAndRedoMoveCommandsBetweenTheLists)
{
    manager.DoCommand(Make("a"), false);
    manager.DoCommand(Make("b"), false);
    manager.Undo(false);
    EXPECT_EQ(manager.GetUndoName(0), "a");
    EXPECT_EQ(manager.GetRedoName(0), "b");
    manager.Undo(false);
    EXPECT_EQ(manager.GetRedoName(0), "a");
    EXPECT_EQ(manager.GetRedoName(1), "b");
    manager.Redo(false);
    EXPECT_EQ(manager.GetUndoName(0), "a");
    EXPECT_EQ(manager.GetRedoName(0), "b");
    EXPECT_EQ(log.runs, (std::vector<std::string>{"a+", "b+", "b-", "a-", "a+"}));
    EXPECT_EQ(host.modifiedMarks, 5) << "every successful Execute and Unexecute marks";
}

TEST_F(CommandManager, FailedRunsMarkNothingAndLoseNoStep)
{
    struct CCase
    {
        const char* name;
        bool executes;  // the command's Execute on its first run
        bool unexecutes;
        int undoCount, redoCount, alive, marks;
    };
    // Each case: "a" done and undone (redo holds "a"), then the case's command is done, undone
    // and redone as far as it gets.
    const std::vector<CCase> cases{
        // A command that fails or would change nothing keeps the redo list and marks nothing.
        {"failed execute", false, true, 0, 1, 1, 2},
        // A command whose undo fails stays on the undo list (the document is still in the state
        // after it); the successful Execute marked the document, the failed undo nothing.
        {"failed unexecute", true, false, 1, 0, 1, 3},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CCommandLog caseLog;
        CRecordingHost caseHost;
        UNDO::CCommandManager history(UNDO::CCommandManager::DOCUMENT_DEPTH, &caseHost);
        history.DoCommand(std::make_unique<CScriptedCommand>(caseLog, "a"), false);
        history.Undo(false);
        const bool done = history.DoCommand(
            std::make_unique<CScriptedCommand>(caseLog, "b", c.executes, c.unexecutes), false);
        EXPECT_EQ(done, c.executes);
        history.Undo(false);
        EXPECT_EQ(history.GetUndoCount(), c.undoCount);
        EXPECT_EQ(history.GetRedoCount(), c.redoCount);
        EXPECT_EQ(caseLog.alive, c.alive);
        EXPECT_EQ(caseHost.modifiedMarks, c.marks);
    }
}

// A refused step has left the document as it was, which is the state it stands at: it stays
// where it was, and so does every other step on either list. The user is told which step it was,
// once the run's bracket has closed; the next undo or redo tries it again, and once it is no
// longer refused every step is undone and redone in turn.
TEST_F(CommandManager, ARefusedStepStaysWhereItWasWithEveryOtherStep)
{
    struct CCase
    {
        const char* name;
        std::vector<const char*> done;  // recorded in order
        int undoneFirst;                // steps undone before the refused one
        const char* refused;            // the step whose run is refused
        bool undo;                      // the refused run is an undo (else a redo)
        const char* title;
        const char* instruction;
        const char* content;
    };
    const char* const undoKept =
        "The drawing keeps it as it is, and it stays on the undo list with the actions before it.";
    const char* const redoKept =
        "Nothing was changed, and it stays on the redo list with the actions after it.";
    const std::vector<CCase> cases{
        {"undo below others",
         {"a", "b", "c", "d"},
         1,
         "c",
         true,
         "Undo Warning",
         "\"c\" could not be undone.",
         undoKept},
        {"undo of the oldest",
         {"a", "b"},
         1,
         "a",
         true,
         "Undo Warning",
         "\"a\" could not be undone.",
         undoKept},
        {"redo below others",
         {"a", "b", "c", "d"},
         3,
         "b",
         false,
         "Redo Warning",
         "\"b\" could not be redone.",
         redoKept},
        {"redo of the newest",
         {"a", "b"},
         1,
         "b",
         false,
         "Redo Warning",
         "\"b\" could not be redone.",
         redoKept},
    };
    const auto names = [](const UNDO::CCommandManager& history) {
        std::pair<std::vector<std::string>, std::vector<std::string>> lists;
        for (int n = 0; n < history.GetUndoCount(); ++n)
            lists.first.push_back(history.GetUndoName(n));
        for (int n = 0; n < history.GetRedoCount(); ++n)
            lists.second.push_back(history.GetRedoName(n));
        return lists;
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CScopedTestServices services;
        CCommandLog caseLog;
        CRecordingHost caseHost;
        UNDO::CCommandManager history(UNDO::CCommandManager::DOCUMENT_DEPTH, &caseHost);
        CScriptedCommand* refused = nullptr;
        for (const char* name : c.done) {
            auto command = std::make_unique<CScriptedCommand>(caseLog, name);
            if (std::string(name) == c.refused) refused = command.get();
            ASSERT_TRUE(history.DoCommand(std::move(command), false));
        }
        ASSERT_NE(refused, nullptr);
        for (int i = 0; i < c.undoneFirst; ++i)
            history.Undo(false);
        (c.undo ? refused->unexecutes : refused->executes) = false;
        bool toldInsideTheRun = false;
        services->onMessage = [&] { toldInsideTheRun = caseHost.open; };
        const UNDO::CCheckpoint before = history.GetCheckpoint();
        const auto listsBefore = names(history);
        const int marks = caseHost.modifiedMarks;
        if (c.undo)
            history.Undo(false);
        else
            history.Redo(false);

        EXPECT_EQ(names(history), listsBefore);
        EXPECT_TRUE(history.GetCheckpoint() == before);
        EXPECT_EQ(caseLog.alive, static_cast<int>(c.done.size())) << "no step is destroyed";
        EXPECT_EQ(caseHost.modifiedMarks, marks);
        ASSERT_EQ(services->shownErrors.size(), 1U);
        EXPECT_EQ(services->shownErrors[0].title, c.title);
        EXPECT_EQ(services->shownErrors[0].instruction, c.instruction);
        EXPECT_EQ(services->shownErrors[0].content, c.content);
        EXPECT_FALSE(toldInsideTheRun);

        // Run again once it is no longer refused, it goes, and so do the steps beyond it.
        (c.undo ? refused->unexecutes : refused->executes) = true;
        while (history.CanUndo())
            history.Undo(false);
        EXPECT_EQ(history.GetRedoCount(), static_cast<int>(c.done.size()));
        while (history.CanRedo())
            history.Redo(false);
        EXPECT_EQ(history.GetUndoCount(), static_cast<int>(c.done.size()));
        EXPECT_EQ(services->shownErrors.size(), 1U);
    }
}

TEST_F(CommandManager, LiveChangeRunsInsideTheBracketAndRecordsNothing)
{
    manager.DoCommand(Make("a"), false);
    manager.Undo(false);
    const int runs = host.runs;
    const int marks = host.modifiedMarks;
    bool inside = false;
    manager.RunLiveChange([&] { inside = host.open; });
    EXPECT_TRUE(inside);
    EXPECT_FALSE(host.open);
    EXPECT_EQ(host.runs, runs + 1);
    EXPECT_EQ(host.modifiedMarks, marks) << "a live change marks nothing";
    EXPECT_EQ(manager.GetUndoCount(), 0);
    EXPECT_EQ(manager.GetRedoName(0), "a") << "nor does it cost the redo steps";
    // A change that throws (memory running out) still closes the bracket.
    EXPECT_THROW(manager.RunLiveChange([] { throw std::bad_alloc(); }), std::bad_alloc);
    EXPECT_FALSE(host.open);
}

TEST_F(CommandManager, ListRowsAreNewestFirstAndAtMostTen)
{
    for (int i = 0; i < 12; ++i)
        manager.DoCommand(Make("Move " + std::to_string(i)), false);
    const std::vector<std::string> undoRows = manager.GetListRows(true);
    ASSERT_EQ(undoRows.size(), 10U);
    EXPECT_EQ(undoRows.front(), "Undo Move 11");
    EXPECT_EQ(undoRows.back(), "Undo Move 2");
    manager.Undo(false);
    manager.Undo(false);
    EXPECT_EQ(manager.GetListRows(false),
              (std::vector<std::string>{"Redo Move 10", "Redo Move 11"}));
    // A name is inserted as it is, never read as a format.
    manager.DoCommand(Make("100%s done %d"), false);
    EXPECT_EQ(manager.GetListRows(true).front(), "Undo 100%s done %d");
}

// A checkpoint is a state of the history: UndoTo comes back to it and to nothing older, whatever
// became of the commands around it.
TEST_F(CommandManager, UndoToComesBackToTheCheckpointExactly)
{
    manager.DoCommand(Make("before"), false);
    const UNDO::CCheckpoint start = manager.GetCheckpoint();
    manager.DoCommand(Make("a"), false);
    manager.DoCommand(Make("b"), false);
    manager.Undo(false);
    manager.DoCommand(Make("c"), false);
    EXPECT_EQ(manager.UndoTo(start, true), 2);
    EXPECT_EQ(manager.GetUndoName(0), "before");
    EXPECT_EQ(manager.GetCheckpoint(), start);
    EXPECT_EQ(manager.UndoTo(start, true), 0) << "nothing newer is left";

    // A checkpoint of the empty history undoes everything.
    UNDO::CCommandManager history(UNDO::CCommandManager::DOCUMENT_DEPTH);
    const UNDO::CCheckpoint empty = history.GetCheckpoint();
    history.DoCommand(Make("x"), false);
    history.DoCommand(Make("y"), false);
    EXPECT_EQ(history.UndoTo(empty, true), 2);
    EXPECT_FALSE(history.CanUndo());
}

// The command a checkpoint was taken at can fall off the bottom of the history, and a new command
// may then live where it lived: neither makes UndoTo stop early. Holding the checkpoint keeps the
// steps since it beyond the depth until the hold ends.
TEST_F(CommandManager, HeldCheckpointOutlivesTheDepth)
{
    const auto fill = [this](UNDO::CCommandManager& history, int count) {
        for (int i = 0; i < count; ++i)
            ASSERT_TRUE(history.DoCommand(Make("step " + std::to_string(i)), false));
    };
    manager.DoCommand(Make("before"), false);
    const int depth = static_cast<int>(UNDO::CCommandManager::DOCUMENT_DEPTH);
    {
        const UNDO::CCheckpoint loose = manager.GetCheckpoint();
        fill(manager, depth + 20);
        EXPECT_EQ(manager.GetUndoCount(), depth);
        // The state is gone: the whole list is undone, none of it kept by mistake.
        EXPECT_EQ(manager.UndoTo(loose, true), depth);
        EXPECT_FALSE(manager.CanUndo());
    }
    manager.Clear();
    manager.DoCommand(Make("before"), false);
    UNDO::CCheckpointHold hold(manager);
    fill(manager, depth + 20);
    EXPECT_EQ(manager.GetUndoCount(), depth + 20) << "held: nothing since the checkpoint dropped";
    EXPECT_EQ(manager.UndoTo(hold.Get(), true), depth + 20);
    EXPECT_EQ(manager.GetCheckpoint(), hold.Get());
    EXPECT_EQ(log.runs.back(), "step 0-");
    hold.Release();

    // After the hold the list comes back to the depth, the oldest first.
    manager.Clear();
    UNDO::CCheckpointHold second(manager);
    fill(manager, depth + 5);
    second.Release();
    EXPECT_EQ(manager.GetUndoCount(), depth);
    EXPECT_EQ(manager.GetUndoName(depth - 1), "step 5");
}

// What an editor asks before an undo or a redo: whether the undo reaches behind where it started,
// and whether the next redo step is one undone since then.
TEST_F(CommandManager, UndoPassesAndRedoSinceTellStepsFromEachOther)
{
    manager.DoCommand(Make("old"), false);
    manager.DoCommand(Make("undone before"), false);
    manager.Undo(false);
    const UNDO::CCheckpoint start = manager.GetCheckpoint();
    EXPECT_FALSE(manager.CanRedoSince(start)) << "a step undone before the checkpoint";
    manager.DoCommand(Make("a"), false);
    const UNDO::CCheckpoint created = manager.GetCheckpoint();
    manager.DoCommand(Make("b"), false);
    EXPECT_FALSE(manager.UndoPasses(start, 1));
    EXPECT_FALSE(manager.UndoPasses(start, 2)) << "back to the checkpoint, not beyond";
    EXPECT_TRUE(manager.UndoPasses(start, 3));
    EXPECT_TRUE(manager.UndoPasses(start, 10));
    EXPECT_FALSE(manager.UndoPasses(created, 1));
    EXPECT_TRUE(manager.UndoPasses(created, 2)) << "undoes the command the checkpoint followed";
    manager.Undo(false);
    EXPECT_TRUE(manager.CanRedoSince(start));
    manager.Redo(false);
    EXPECT_FALSE(manager.CanRedoSince(start));
}

// A command whose run runs out of memory halfway: it has put back what it changed (its
// contract), so the manager keeps the history as it was, closes the bracket without a mark, and
// tells the user which command ran out, whichever run it was.
TEST_F(CommandManager, RunOutOfMemoryKeepsTheHistoryAndNamesTheCommand)
{
    class CRunningOut final : public CScriptedCommand
    {
      public:
        CRunningOut(CCommandLog& log, bool onExecute, int runsBefore)
            : CScriptedCommand(log, "Combine a + b"),
              m_onExecute(onExecute),
              m_runsBefore(runsBefore)
        {}
        bool Execute(bool silent) override
        {
            if (m_onExecute && m_runs++ == m_runsBefore) throw std::bad_alloc();
            return CScriptedCommand::Execute(silent);
        }
        bool Unexecute(bool silent) override
        {
            if (!m_onExecute) throw std::bad_alloc();
            return CScriptedCommand::Unexecute(silent);
        }

      private:
        bool m_onExecute;
        int m_runsBefore;
        int m_runs = 0;
    };
    struct CCase
    {
        const char* name;
        bool onExecute;
        // Executes that succeed before the one that runs out.
        int runsBefore;
        // What the user does after the command was given.
        bool undo, redo;
        int undoCount, redoCount, alive;
        const char* instruction;
    };
    for (const CCase& c : {
             CCase{"do", true, 0, false, false, 1, 0, 1,
                   "There was not enough memory for \"Combine a + b\"."},
             CCase{"undo", false, 0, true, false, 2, 0, 2,
                   "\"Combine a + b\" could not be undone: there was not enough memory."},
             CCase{"redo", true, 1, true, true, 1, 1, 2,
                   "\"Combine a + b\" could not be redone: there was not enough memory."},
         }) {
        SCOPED_TRACE(c.name);
        CScopedTestServices services;
        manager.Clear();
        manager.DoCommand(Make("a"), false);
        // The marks before the run that runs out.
        int marks = host.modifiedMarks;
        const bool given =
            manager.DoCommand(std::make_unique<CRunningOut>(log, c.onExecute, c.runsBefore), false);
        EXPECT_EQ(given, c.runsBefore > 0 || !c.onExecute);
        if (c.undo) {
            marks = host.modifiedMarks;
            manager.Undo(false);
        }
        if (c.redo) {
            marks = host.modifiedMarks;
            manager.Redo(false);
        }
        EXPECT_FALSE(host.open) << "the bracket closed";
        EXPECT_EQ(manager.GetUndoCount(), c.undoCount);
        EXPECT_EQ(manager.GetRedoCount(), c.redoCount);
        EXPECT_EQ(log.alive, c.alive) << "a new command that ran out is dropped, a step stays";
        EXPECT_EQ(host.modifiedMarks, marks);
        ASSERT_EQ(services->shownErrors.size(), 1U);
        EXPECT_EQ(services->shownErrors.front().title, "Not Enough Memory");
        EXPECT_EQ(services->shownErrors.front().instruction, c.instruction);
    }
}

// Undoing back to a checkpoint stops at a step that runs out of memory, which stays.
TEST_F(CommandManager, UndoToStopsAtAStepThatRunsOutOfMemory)
{
    class CUndoRunsOut final : public CScriptedCommand
    {
      public:
        explicit CUndoRunsOut(CCommandLog& log) : CScriptedCommand(log, "b") {}
        bool Unexecute(bool /*silent*/) override { throw std::bad_alloc(); }
    };
    CScopedTestServices services;
    const UNDO::CCheckpoint start = manager.GetCheckpoint();
    manager.DoCommand(Make("a"), false);
    manager.DoCommand(std::make_unique<CUndoRunsOut>(log), false);
    manager.DoCommand(Make("c"), false);
    EXPECT_EQ(manager.UndoTo(start, false), 1);
    EXPECT_EQ(manager.GetUndoName(0), "b");
    EXPECT_EQ(manager.GetUndoCount(), 2);
    EXPECT_EQ(manager.GetRedoName(0), "c");
    EXPECT_EQ(services->shownErrors.size(), 1U);
}

// A bundle whose child throws, memory running out or any other failure, puts back the children it
// ran before, newest first, whichever way it runs, and lets the exception go on: the manager then
// keeps the history as it was.
TEST_F(CommandManager, ABundlePutsBackTheChildrenItRanWhenOneThrows)
{
    class CThrowing final : public CScriptedCommand
    {
      public:
        CThrowing(CCommandLog& log, std::string name, bool onExecute, bool memory)
            : CScriptedCommand(log, std::move(name)),
              m_onExecute(onExecute),
              m_memory(memory)
        {}
        bool Execute(bool silent) override
        {
            const bool done = CScriptedCommand::Execute(silent);
            if (m_onExecute) Throw();
            return done;
        }
        bool Unexecute(bool silent) override
        {
            const bool done = CScriptedCommand::Unexecute(silent);
            if (!m_onExecute) Throw();
            return done;
        }

      private:
        void Throw() const
        {
            if (m_memory) throw std::bad_alloc();
            throw std::runtime_error("a child that fails");
        }
        bool m_onExecute;
        bool m_memory;
    };
    CMirvexDoc document;
    const CSharedPointerWContainer cut(std::make_unique<CCircleCut>());
    const auto bundle = [&](bool onExecute, bool memory) {
        std::vector<std::unique_ptr<UNDO::CCommand>> children;
        children.push_back(Make("a"));
        children.push_back(std::make_unique<CThrowing>(log, "b", onExecute, memory));
        children.push_back(Make("c"));
        return std::make_unique<UNDO::CMultipleCommands>(document, std::move(children),
                                                         CCutArray{cut});
    };
    using CRuns = std::vector<std::string>;

    const auto forward = bundle(true, false);
    EXPECT_THROW(forward->Execute(false), std::runtime_error);
    EXPECT_EQ(log.runs, (CRuns{"a+", "b+", "a-"}));

    log.runs.clear();
    const auto back = bundle(false, false);
    ASSERT_TRUE(back->Execute(false));
    EXPECT_THROW(back->Unexecute(false), std::runtime_error);
    EXPECT_EQ(log.runs, (CRuns{"a+", "b+", "c+", "c-", "b-", "c+"}));

    const CScopedTestServices services;
    log.runs.clear();
    EXPECT_FALSE(manager.DoCommand(bundle(true, true), false));
    EXPECT_EQ(log.runs, (CRuns{"a+", "b+", "a-"}));
    EXPECT_EQ(manager.GetUndoCount(), 0);
    EXPECT_EQ(host.modifiedMarks, 0);
    EXPECT_EQ(services->shownErrors.size(), 1U) << "told as memory running out";
}

}  // namespace
