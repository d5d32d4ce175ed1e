// Memory running out at any moment of a command's run, of its undo or of its redo: an allocation
// failure swept over every allocation the step makes, once memory coming back after the failing
// allocation and once memory gone for good from it on, on a small document whose view reads the
// document at every hint as the windows' views do. After each failure the program goes on, and
// either the step is not made (the document's file text, the history and the modified flag are
// as they were) or it is made whole and recorded (its undo or redo gives the text it should).
#include "allocationcount.h"
#include "commandfixture.h"
#include "commands/aligncommands.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/linecommands.h"
#include "commands/offsetcutcommand.h"
#include "commands/removesmallcutscommand.h"
#include "commands/transformcommands.h"
#include "core/xmlmarkup.h"
#include "cuts/rectanglecut.h"
#include "filters/importcontext.h"
#include "filters/importcutscommand.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

// A view of the document as the windows have them: at every hint it reads what it shows from the
// document, and that takes memory. lastFailed tells whether the hint it took last left it midway.
class CReadingView : public CDocumentObserver
{
  public:
    explicit CReadingView(const CMirvexDoc& document) : m_document(document) {}

    void OnDocumentUpdate(EViewHint hint, const CCutArray* /*cuts*/) override
    {
        lastFailed = true;
        hints.push_back(HintNumber(hint));
        if (throwsOnce) {
            throwsOnce = false;
            throw std::runtime_error("a view that fails once");
        }
        shown = NamesOf(m_document.GetCutList());
        lastFailed = false;
    }

    std::vector<int> hints;
    std::vector<std::string> shown;
    bool lastFailed = false;
    bool throwsOnce = false;

  private:
    const CMirvexDoc& m_document;
};

// The answers of an import that asks nothing.
class CQuietImport final : public CImportContext
{
  public:
    [[nodiscard]] ELengthUnit GetTargetUnits() const override { return ELengthUnit::Inches; }
    bool AskImportOptions(CImportOptions& /*options*/) override { return true; }
    bool AskContinueLoading() override { return false; }
};

// The document every trial starts from: two overlapping circles, a rectangle, a tiny circle that
// Clean removes, a group of two circles and a circle minus a hole, with a view attached.
struct CSweepDocument
{
    CSweepDocument() : bound(document), view(document)
    {
        InstallLibraries(*services);
        document.SetPart(MakePart(20.0, 16.0));
        a = MakeCircle(0, 0, 1, "a");
        b = MakeCircle(1, 0, 1, "b");
        rectangle = CSharedPointerWContainer(std::make_unique<CRectangleCut>());
        auto* shape = dynamic_cast<CRectangleCut*>(rectangle->GetCut());
        shape->SetCenter({-4, 3});
        shape->SetWidth(2);
        shape->SetHeight(1);
        shape->SetName("rectangle");
        shape->AssignNewGUID();
        speck = MakeCircle(4, 4, 0.01, "speck");
        speck->GetCut()->SetFilled(true);
        m1 = MakeCircle(-5, -4, 0.5, "m1");
        m2 = MakeCircle(-3, -4, 0.5, "m2");
        group = MakeGroup({m1, m2}, "group");
        target = MakeCircle(5, -4, 1, "target");
        hole = MakeCircle(5, -4, 0.5, "hole");
        CCombinedCut::CreateIn(combination, {target}, {hole}, CBooleanOps::OPERATION_SUBTRACT)
            .SetName("ring");
        combination->GetCut()->AssignNewGUID();
        first = MakeLine({{0, 3}, {1, 3}, {1, 4}}, false, "first");
        second = MakeLine({{1.5, 4}, {3, 4}}, false, "second");
        for (const CSharedPointerWContainer& cut :
             {a, b, rectangle, speck, group, combination, first, second})
            document.AddCut(cut, -1);
        document.AddObserver(&view);
        document.UpdateAllViews(EViewHint::Full, nullptr);
        document.SetModifiedFlag(false);
    }
    ~CSweepDocument() { document.RemoveObserver(&view); }
    CSweepDocument(const CSweepDocument&) = delete;
    CSweepDocument& operator=(const CSweepDocument&) = delete;

    // What the clipboard holds after the rectangle was copied.
    [[nodiscard]] std::unique_ptr<UNDO::CCommand> Paste(const CSharedPointerWContainer& into)
    {
        std::string text;
        EXPECT_TRUE(document.ExportCuts(text, {rectangle}).Succeeded());
        CXmlMarkup clipboard;
        EXPECT_TRUE(clipboard.SetDocument(text));
        CQuietImport import;
        return std::make_unique<UNDO::CImportCutsCommand>(document, into, clipboard, import);
    }

    CScopedTestServices services;
    CMirvexDoc document;
    CScopedDocumentServices bound;
    CReadingView view;
    CSharedPointerWContainer a, b, rectangle, speck, m1, m2, group, target, hole, first, second;
    CSharedPointerWContainer combination{std::unique_ptr<CBaseCut>{}};
};

using CMakeCommand = std::function<std::unique_ptr<UNDO::CCommand>(CSweepDocument&)>;

struct CCommandRow
{
    const char* name;
    CMakeCommand make;
};

const std::vector<CCommandRow>& Commands()
{
    using namespace UNDO;
    static const std::vector<CCommandRow> rows = {
        {"Group",
         [](CSweepDocument& d) {
             return std::make_unique<CGroupCutsCommand>(d.document, CCutArray{d.a, d.b});
         }},
        {"Explode",
         [](CSweepDocument& d) {
             return std::make_unique<CExplodeGroupCommand>(d.document, d.group);
         }},
        {"Combine",
         [](CSweepDocument& d) {
             return std::make_unique<CCombineCutsCommand>(
                 d.document, CCutArray{d.a}, CCutArray{d.b}, CBooleanOps::OPERATION_ADD);
         }},
        {"Uncombine",
         [](CSweepDocument& d) {
             return std::make_unique<CUnCombineCutCommand>(d.document, d.combination);
         }},
        {"Delete",
         [](CSweepDocument& d) {
             return std::make_unique<CDeleteCutCommand>(d.document, CCutArray{d.a, d.rectangle});
         }},
        {"Delete a member",
         [](CSweepDocument& d) {
             return std::make_unique<CDeleteCutCommand>(d.document, CCutArray{d.m1});
         }},
        {"Paste", [](CSweepDocument& d) { return d.Paste({}); }},
        {"Paste Into", [](CSweepDocument& d) { return d.Paste(d.group); }},
        {"Paste Into a combination", [](CSweepDocument& d) { return d.Paste(d.combination); }},
        {"Align",
         [](CSweepDocument& d) {
             return std::make_unique<CAlignCutsCommand>(
                 d.document, CCutArray{d.a, d.rectangle, d.group}, EAlignment::Left);
         }},
        {"Offset",
         [](CSweepDocument& d) {
             return std::make_unique<CCreateOffsetCutCommand>(
                 d.document, CCutArray{d.a, d.rectangle}, EOffsetSide::Outside, 0.25);
         }},
        {"Convert",
         [](CSweepDocument& d) {
             return std::make_unique<CConvertCutToLinesCommand>(d.document,
                                                                CCutArray{d.a, d.group});
         }},
        {"Move",
         [](CSweepDocument& d) {
             return std::make_unique<CTranslateCutCommand>(
                 d.document, CCutArray{d.a, d.group, d.combination}, CDDelta2D(1, 2));
         }},
        {"Size",
         [](CSweepDocument& d) {
             return std::make_unique<CResizeCutCommand>(
                 d.document, CCutArray{d.a, d.group, d.combination}, 2, 0.5, CDPoint2D(0, 0));
         }},
        {"Rotate",
         [](CSweepDocument& d) {
             return std::make_unique<CRotateCutCommand>(d.document, CCutArray{d.b, d.group}, 0.5,
                                                        CDPoint2D(1, 1));
         }},
        {"Flip",
         [](CSweepDocument& d) {
             return std::make_unique<CReflectCutsCommand>(
                 d.document, CCutArray{d.rectangle, d.group}, EReflection::FlipHorizontal,
                 CDPoint2D(0, 0));
         }},
        {"Mirror",
         [](CSweepDocument& d) {
             return std::make_unique<CReflectCutsCommand>(
                 d.document, CCutArray{d.a, d.group}, EReflection::MirrorVertical, CDPoint2D(8, 0));
         }},
        {"Connect",
         [](CSweepDocument& d) {
             return std::make_unique<CConnectLineCommand>(d.document, CCutArray{d.first, d.second});
         }},
        {"Split",
         [](CSweepDocument& d) {
             return std::make_unique<CSplitLineCutCommand>(d.document, d.first, 0);
         }},
        {"Change Group",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeParentCommand>(d.document, d.group,
                                                           CCutArray{d.a, d.rectangle});
         }},
        {"Change Group to the top",
         [](CSweepDocument& d) {
             return std::make_unique<CChangeParentCommand>(d.document, CSharedPointerWContainer(),
                                                           CCutArray{d.m2});
         }},
        {"Clean",
         [](CSweepDocument& d) {
             return std::make_unique<CRemoveSmallCutsCommand>(d.document, 0.01);
         }},
    };
    return rows;
}

// The step of the history the failure is swept over.
enum class EStep
{
    Do,
    Undo,
    Redo,
};

const char* NameOf(EStep step)
{
    return step == EStep::Do ? "do" : step == EStep::Undo ? "undo" : "redo";
}

// Where the trial stands before its step, and how it came there.
struct CStart
{
    std::string text;
    int undoCount = 0;
    int redoCount = 0;
};

// Everything the document holds is registered, and nothing else: no cut was lost to the
// registry or left in it.
testing::AssertionResult RegistryAgrees(const CMirvexDoc& document)
{
    const CCutArray all = AllCutsOf(document);
    for (const CSharedPointerWContainer& cut : all)
        if (!document.IsCutInDocument(cut))
            return testing::AssertionFailure()
                   << cut->GetCut()->GetName(false) << " is held but not registered";
    if (document.GetRegisteredCutCount() != static_cast<int>(all.size()))
        return testing::AssertionFailure() << document.GetRegisteredCutCount()
                                           << " cuts registered for " << all.size() << " held";
    return testing::AssertionSuccess();
}

class OutOfMemorySweep : public testing::Test
{
  protected:
    // The texts of the document before the command and after it, without any failure.
    struct CTexts
    {
        std::string before;
        std::string after;
    };

    static CTexts Reference(const CCommandRow& row)
    {
        CSweepDocument d;
        CTexts texts{XmlOf(d.document), {}};
        EXPECT_TRUE(d.document.GetCommandManager().DoCommand(row.make(d), false));
        texts.after = XmlOf(d.document);
        EXPECT_NE(texts.after, texts.before) << "the command changes the document";
        return texts;
    }

    // Brings a fresh document to where step starts: the command done for undo, done and undone
    // for redo. Answers the command for do.
    static std::unique_ptr<UNDO::CCommand> Prepare(CSweepDocument& d, const CCommandRow& row,
                                                   EStep step)
    {
        std::unique_ptr<UNDO::CCommand> command = row.make(d);
        if (step == EStep::Do) return command;
        UNDO::CCommandManager& history = d.document.GetCommandManager();
        EXPECT_TRUE(history.DoCommand(std::move(command), false));
        if (step == EStep::Redo) history.Undo(false);
        return nullptr;
    }

    // Runs step; answers whether it was made.
    static bool Run(CSweepDocument& d, EStep step, std::unique_ptr<UNDO::CCommand> command)
    {
        UNDO::CCommandManager& history = d.document.GetCommandManager();
        const int undo = history.GetUndoCount();
        switch (step) {
        case EStep::Do:
            return history.DoCommand(std::move(command), false);
        case EStep::Undo:
            history.Undo(false);
            return history.GetUndoCount() < undo;
        case EStep::Redo:
            history.Redo(false);
            return history.GetUndoCount() > undo;
        }
        return false;
    }

    // How many allocations step makes when none fails.
    static std::size_t AllocationsOf(const CCommandRow& row, EStep step)
    {
        CSweepDocument d;
        std::unique_ptr<UNDO::CCommand> command = Prepare(d, row, step);
        const CAllocationFailure counting{CFailingAllocation{}};
        EXPECT_TRUE(Run(d, step, std::move(command)));
        return counting.GetAllocations();
    }

    // One trial: step with allocation failing as failing says.
    static void Trial(const CCommandRow& row, EStep step, const CTexts& texts,
                      CFailingAllocation failing)
    {
        CSweepDocument d;
        std::unique_ptr<UNDO::CCommand> command = Prepare(d, row, step);
        const UNDO::CCommandManager& history = d.document.GetCommandManager();
        d.document.SetModifiedFlag(false);
        const CStart start{XmlOf(d.document), history.GetUndoCount(), history.GetRedoCount()};
        d.services->shownErrors.clear();
        bool made = false;
        bool failed = false;
        {
            const CAllocationFailure failure(failing);
            made = Run(d, step, std::move(command));
            failed = failure.HasFailed();
        }
        ASSERT_FALSE(d.document.IsChanging());
        EXPECT_TRUE(RegistryAgrees(d.document));
        const std::string now = XmlOf(d.document);
        if (!made) {
            EXPECT_TRUE(failed) << "only memory running out keeps the step from being made";
            EXPECT_TRUE(SameText(now, start.text)) << "a step not made changed the document";
            EXPECT_EQ(history.GetUndoCount(), start.undoCount);
            EXPECT_EQ(history.GetRedoCount(), start.redoCount);
            EXPECT_FALSE(d.document.IsModified());
            // Told unless even the message found no memory.
            if (failing.after == EMemoryAfterFailure::ComesBack) {
                EXPECT_EQ(d.services->shownErrors.size(), 1U);
            }
        } else {
            const bool forward = step != EStep::Undo;
            EXPECT_TRUE(SameText(now, forward ? texts.after : texts.before));
            EXPECT_EQ(history.GetUndoCount(), start.undoCount + (forward ? 1 : -1));
            EXPECT_EQ(history.GetRedoCount(), step == EStep::Undo ? 1 : 0);
            EXPECT_TRUE(d.document.IsModified());
            EXPECT_TRUE(d.services->shownErrors.empty()) << "a step made is not told as failed";
            // The step recorded goes back.
            UNDO::CCommandManager& steps = d.document.GetCommandManager();
            if (forward)
                steps.Undo(false);
            else
                steps.Redo(false);
            EXPECT_TRUE(SameText(XmlOf(d.document), forward ? texts.before : texts.after));
        }
        // A view that missed the step, or was left midway by the failure, is brought up to date
        // in full at the next hint.
        const bool owed = d.view.lastFailed || d.view.shown != NamesOf(d.document.GetCutList());
        d.document.UpdateAllViews(EViewHint::Selection, nullptr);
        if (owed) {
            EXPECT_EQ(d.view.hints.back(), HintNumber(EViewHint::Full));
        }
        EXPECT_EQ(d.view.shown, NamesOf(d.document.GetCutList()));
    }
};

TEST_F(OutOfMemorySweep, EveryAllocationOfEveryStepOfEveryCommand)
{
    for (const CCommandRow& row : Commands()) {
        const CTexts texts = Reference(row);
        for (const EStep step : {EStep::Do, EStep::Undo, EStep::Redo}) {
            const std::size_t allocations = AllocationsOf(row, step);
            ASSERT_GT(allocations, 0U);
            for (std::size_t number = 1; number <= allocations; ++number)
                for (const EMemoryAfterFailure after :
                     {EMemoryAfterFailure::ComesBack, EMemoryAfterFailure::Gone}) {
                    SCOPED_TRACE(testing::Message()
                                 << row.name << ", " << NameOf(step) << ", allocation " << number
                                 << " of " << allocations
                                 << (after == EMemoryAfterFailure::Gone ? ", memory gone"
                                                                        : ", memory back"));
                    Trial(row, step, texts, {number, after});
                    if (HasFatalFailure()) return;
                }
        }
    }
}

// A view that throws once while it takes a command's hint ends neither the command nor the
// program: the step is made and recorded, nobody is told it failed, and the view is brought up
// to date in full at once.
TEST_F(OutOfMemorySweep, AViewThatThrowsOnceIsBroughtUpToDateInFull)
{
    for (const CCommandRow& row : Commands()) {
        SCOPED_TRACE(row.name);
        CSweepDocument d;
        std::unique_ptr<UNDO::CCommand> command = row.make(d);
        d.view.throwsOnce = true;
        d.view.hints.clear();
        EXPECT_TRUE(d.document.GetCommandManager().DoCommand(std::move(command), false));
        EXPECT_EQ(d.document.GetCommandManager().GetUndoCount(), 1);
        EXPECT_TRUE(d.services->shownErrors.empty());
        ASSERT_GE(d.view.hints.size(), 2U);
        EXPECT_EQ(d.view.hints.back(), HintNumber(EViewHint::Full));
        EXPECT_EQ(d.view.shown, NamesOf(d.document.GetCutList()));
    }
}

}  // namespace
