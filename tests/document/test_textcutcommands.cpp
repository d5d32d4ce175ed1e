// The text-cut commands run through the document's history: one step per change, none for a
// change to the same value, and undo and redo that give back exactly what was there.
#include "commandfixture.h"
#include "commands/cutcommands.h"
#include "commands/groupcommands.h"
#include "commands/linecommands.h"
#include "commands/removesmallcutscommand.h"
#include "commands/textcutcommands.h"
#include "commands/transformcommands.h"
#include "cuts/linecut.h"
#include "geometry/line2d.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

using namespace DOCUMENT_TEST;

namespace {

class TextCutCommands : public CDocumentTest
{
  protected:
    TextCutCommands()
    {
        auto made = std::make_unique<CTextCut>();
        made->SetText("Sign");
        made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        made->SetName("Name");
        text = CSharedPointerWContainer(std::move(made));
        document.AddCut(text, -1);
        path = AddLine(0.0);
        view.hints.clear();
    }

    CSharedPointerWContainer AddLine(double y)
    {
        auto line = std::make_unique<CLineCut>();
        EXPECT_TRUE(line->AddSegment(CDLine2D({-4.0, y}, {4.0, y}), false, false));
        line->AssignNewGUID();
        CSharedPointerWContainer cut(std::move(line));
        document.AddCut(cut, -1);
        return cut;
    }

    // A text of its own, along the given cut.
    static CSharedPointerWContainer TextAlong(const CSharedPointerWContainer& along,
                                              const std::string& name)
    {
        auto made = std::make_unique<CTextCut>();
        made->SetText("Along");
        made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        made->SetName(name);
        made->AssignNewGUID();
        made->SetCurveType(CTextCut::CURVATURE_PATH);
        CSharedPointerWContainer cut(std::move(made));
        EXPECT_TRUE(dynamic_cast<CTextCut&>(*cut->GetCut()).SetPathCut(along));
        return cut;
    }

    CTextCut& Text() const { return dynamic_cast<CTextCut&>(*text->GetCut()); }
    bool Do(std::unique_ptr<UNDO::CCommand> command)
    {
        return document.GetCommandManager().DoCommand(std::move(command), false);
    }
    UNDO::CCommandManager& History() { return document.GetCommandManager(); }

    CSharedPointerWContainer text;
    CSharedPointerWContainer path;
};

TEST_F(TextCutCommands, ValueCommandsExchangeTheirValue)
{
    struct CCase
    {
        const char* name;
        std::function<std::unique_ptr<UNDO::CCommand>(CMirvexDoc&, const CSharedPointerWContainer&)>
            make;
        std::function<std::string(const CTextCut&)> value;
        const char* before;
        const char* after;
        const char* description;
    } const cases[] = {
        {"size",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutSizeCommand>(d, c, 48);
         },
         [](const CTextCut& t) { return std::to_string(t.GetSizing()); }, "72", "48",
         "Text Size 48 Name"},
        {"text",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutTextCommand>(d, c, "Hello");
         },
         [](const CTextCut& t) { return t.GetText(); }, "Sign", "Hello", "Text change. Hello"},
        {"spacing",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutSpacingCommand>(d, c, 0.25);
         },
         [](const CTextCut& t) { return std::to_string(t.GetSpacing()); }, "0.000000", "0.250000",
         "Text spacing Name"},
        {"offset",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutPathOffsetCommand>(d, c, -0.5);
         },
         [](const CTextCut& t) { return std::to_string(t.GetPathOffset()); }, "0.000000",
         "-0.500000", "Text offset Name"},
        {"reverse",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutPathReverseCommand>(d, c, true);
         },
         [](const CTextCut& t) { return std::to_string(t.GetPathReverse()); }, "0", "1",
         "Text Path Reverse Name"},
        {"shift",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutPathShiftCommand>(d, c, 2.0);
         },
         [](const CTextCut& t) { return std::to_string(t.GetPathStartShift()); }, "0.000000",
         "2.000000", "Text Path Start Name"},
        {"bold",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutFontCommand>(
                 d, c, CTextCut::CFontInfo("DejaVu Sans", false, true),
                 UNDO::ETextFontChange::Bold);
         },
         [](const CTextCut& t) { return std::to_string(t.GetFontInfo().Bold); }, "0", "1",
         "Text bold. Name"},
        {"face",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutFontCommand>(
                 d, c, CTextCut::CFontInfo("FreeSans", false, false), UNDO::ETextFontChange::Face);
         },
         [](const CTextCut& t) { return t.GetFontInfo().Face; }, "DejaVu Sans", "FreeSans",
         "Text font. Name"},
        {"position",
         [](CMirvexDoc& d, const CSharedPointerWContainer& c) {
             return std::make_unique<UNDO::CTextCutCenterPositionCommand>(d, c, CDPoint2D(1, 2));
         },
         [](const CTextCut& t) {
             return std::to_string(t.GetOriginPoint().GetX()) + "," +
                    std::to_string(t.GetOriginPoint().GetY());
         },
         "0.000000,0.000000", "1.000000,2.000000", "Position Name"},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        History().Clear();
        view.hints.clear();
        ASSERT_EQ(c.value(Text()), c.before);
        ASSERT_TRUE(Do(c.make(document, text)));
        EXPECT_EQ(c.value(Text()), c.after);
        EXPECT_EQ(History().GetUndoName(0), c.description);
        EXPECT_EQ(view.hints, std::vector<int>{2});
        History().Undo(false);
        EXPECT_EQ(c.value(Text()), c.before);
        History().Redo(false);
        EXPECT_EQ(c.value(Text()), c.after);
        History().Undo(false);
        EXPECT_EQ(History().GetRedoCount(), 1);
    }
}

TEST_F(TextCutCommands, AChangeToTheSameValueLeavesNoStep)
{
    ASSERT_TRUE(Text().SetSpacing(0.1));
    for (auto* make :
         {+[](CMirvexDoc&d, const CSharedPointerWContainer&c) -> std::unique_ptr<UNDO::CCommand> {
              return std::make_unique<UNDO::CTextCutSizeCommand>(d, c, 72);
          },
          +[](CMirvexDoc&d, const CSharedPointerWContainer&c) -> std::unique_ptr<UNDO::CCommand> {
              return std::make_unique<UNDO::CTextCutSpacingCommand>(d, c, 0.1009);
          },
          +[](CMirvexDoc&d, const CSharedPointerWContainer&c) -> std::unique_ptr<UNDO::CCommand> {
              return std::make_unique<UNDO::CTextCutPathOffsetCommand>(d, c, 0.0009);
          },
          +[](CMirvexDoc&d, const CSharedPointerWContainer&c) -> std::unique_ptr<UNDO::CCommand> {
              return std::make_unique<UNDO::CTextCutPathShiftCommand>(d, c, 0.0029);
          },
          +[](CMirvexDoc&d, const CSharedPointerWContainer&c) -> std::unique_ptr<UNDO::CCommand> {
              return std::make_unique<UNDO::CTextCutTextCommand>(d, c, "Sign");
          }}) {
        EXPECT_FALSE(Do(make(document, text)));
    }
    EXPECT_EQ(History().GetUndoCount(), 0);
    EXPECT_FALSE(document.IsModified());
    EXPECT_TRUE(view.hints.empty());
}

TEST_F(TextCutCommands, ChangingTheLayoutAndUndoingRestoresTheStartShift)
{
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(Text().SetPathCut(path));
    ASSERT_TRUE(Text().SetPathStartShift(1.5));

    ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
        document, text, CTextCut::CURVATURE_HORIZONTAL, Text().GetPathCut())));
    EXPECT_EQ(History().GetUndoName(0), "Text Curve Type Name");
    EXPECT_EQ(Text().GetCurveType(), CTextCut::CURVATURE_HORIZONTAL);
    EXPECT_EQ(Text().GetPathStartShift(), 0.0);
    History().Undo(false);
    EXPECT_EQ(Text().GetCurveType(), CTextCut::CURVATURE_PATH);
    EXPECT_EQ(Text().GetPathStartShift(), 1.5);
    History().Redo(false);
    EXPECT_EQ(Text().GetPathStartShift(), 0.0);

    // The same layout again changes nothing.
    EXPECT_FALSE(Do(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
        document, text, CTextCut::CURVATURE_HORIZONTAL, Text().GetPathCut())));
}

TEST_F(TextCutCommands, PickingAnotherPathIsUndoneToThePreviousOne)
{
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    const CSharedPointerWContainer other = AddLine(2.0);

    // From no path to one, and back to none.
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
        document, text, CTextCut::CURVATURE_PATH, path)));
    EXPECT_EQ(Text().GetPathCut(), path);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
        document, text, CTextCut::CURVATURE_PATH, other)));
    EXPECT_EQ(Text().GetPathCut(), other);
    EXPECT_TRUE(path->GetCut()->GetDependents().empty());

    History().Undo(false);
    EXPECT_EQ(Text().GetPathCut(), path);
    EXPECT_EQ(path->GetCut()->GetDependents().size(), 1U);
    History().Undo(false);
    EXPECT_TRUE(Text().GetPathCut().IsNull());
    History().Redo(false);
    History().Redo(false);
    EXPECT_EQ(Text().GetPathCut(), other);
}

// A file names only the cuts it holds: whatever a change of layout or path leaves the text
// following, the saved file read back saves the same bytes, after the change, its undo and its
// redo. A group leaves out a member with nothing to write (a line without segments), so a text
// along that member is saved as horizontal, which is what reading the file gives.
TEST_F(TextCutCommands, LayoutChangesReadBackAsSaved)
{
    Text().AssignNewGUID();  // as every cut in a document has, so that the file gives it back
    const CSharedPointerWContainer unwritten(std::make_unique<CLineCut>());
    unwritten->GetCut()->AssignNewGUID();
    document.AddCut(MakeGroup({MakeCircle(0, 5, 1, "kept"), unwritten}, "group"), -1);
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(Text().SetPathCut(path));

    const struct
    {
        const char* name;
        CTextCut::CURVATURE_TYPE type;
        CSharedPointerWContainer along;
    } changes[] = {
        {"along the member left out", CTextCut::CURVATURE_PATH, unwritten},
        {"horizontal", CTextCut::CURVATURE_HORIZONTAL, unwritten},
        {"along it again", CTextCut::CURVATURE_PATH, unwritten},
        {"along the line", CTextCut::CURVATURE_PATH, path},
    };
    const auto readsBackAsSaved = [this] {
        const std::string saved = XmlOf(document);
        return SameText(SavedAfterReading(saved), saved);
    };
    for (const auto& change : changes) {
        SCOPED_TRACE(change.name);
        ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
            document, text, change.type, change.along)));
        const std::string changed = XmlOf(document);
        EXPECT_TRUE(readsBackAsSaved());
        History().Undo(false);
        EXPECT_TRUE(readsBackAsSaved()) << "undone";
        History().Redo(false);
        EXPECT_TRUE(SameText(XmlOf(document), changed)) << "redone";
        EXPECT_TRUE(readsBackAsSaved()) << "redone";
    }
}

TEST_F(TextCutCommands, StoppingTheMillingOfThePathIsUndoneInFull)
{
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(Text().SetPathCut(path));
    CCutToolPathConfig milled = path->GetCut()->GetToolPathConfig();
    milled.SetOverrideDefault(true);
    milled.SetStartDepth(0.05);
    milled.SetFinishDepth(0.2);
    milled.SetRepeat(2);
    path->GetCut()->SetToolPathConfig(milled, false);
    ASSERT_TRUE(UNDO::CTextCutPathCutPathCommand::IsMilled(milled));

    ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutPathCutPathCommand>(document, text, false)));
    EXPECT_EQ(History().GetUndoName(0), "Text Path Cutable Name");
    EXPECT_EQ(view.hints, std::vector<int>{11});
    const CCutToolPathConfig& stopped = path->GetCut()->GetToolPathConfig();
    EXPECT_TRUE(stopped.GetOverrideDefault());
    EXPECT_EQ(stopped.GetStartDepth(), 0.0);
    EXPECT_EQ(stopped.GetFinishDepth(false), 0.0);
    EXPECT_FALSE(UNDO::CTextCutPathCutPathCommand::IsMilled(stopped));

    History().Undo(false);
    const CCutToolPathConfig& back = path->GetCut()->GetToolPathConfig();
    EXPECT_EQ(back.GetStartDepth(), 0.05);
    EXPECT_EQ(back.GetFinishDepth(false), 0.2);
    EXPECT_EQ(back.GetRepeat(), 2);

    // Asked to mill a stopped path again, the path gets the configuration it had when asked
    // for it if that one was milled, else the part's default depth.
    History().Redo(false);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutPathCutPathCommand>(document, text, true)));
    const CCutToolPathConfig& resumed = path->GetCut()->GetToolPathConfig();
    EXPECT_FALSE(resumed.GetOverrideDefault());
    EXPECT_TRUE(UNDO::CTextCutPathCutPathCommand::IsMilled(resumed));

    // Without a path there is nothing to mill.
    ASSERT_TRUE(Text().SetPathCut(CSharedPointerWContainer()));
    EXPECT_FALSE(Do(std::make_unique<UNDO::CTextCutPathCutPathCommand>(document, text, false)));
}

// Moved together, the path is exchanged for its moved copy and the group for a copy holding a
// copy of the text. The path's copy was taken before the text's copy joined the path, and it
// did not list the text: taking the text off its path again then found it missing.
TEST_F(TextCutCommands, APathMovedWithTheGroupOfItsTextStillListsTheText)
{
    const CSharedPointerWContainer other = AddLine(2.0);
    const CSharedPointerWContainer group =
        MakeGroup({TextAlong(path, "member"), MakeCircle(0, 5, 1, "circle")}, "group");
    document.AddCut(group, -1);
    ASSERT_TRUE(TextPathLinksAgree(document));

    ASSERT_TRUE(Do(std::make_unique<UNDO::CTranslateCutCommand>(document, CCutArray{path, group},
                                                                CDDelta2D(1.0, 0.0))));
    ASSERT_TRUE(TextPathLinksAgree(document));
    History().Undo(false);
    ASSERT_TRUE(TextPathLinksAgree(document)) << "undone";
    History().Redo(false);
    ASSERT_TRUE(TextPathLinksAgree(document)) << "redone";

    CCutArray members;
    group->GetCut()->GetChildren(members, false);
    const CSharedPointerWContainer member = members.front();
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
        document, member, CTextCut::CURVATURE_PATH, other)));
    EXPECT_TRUE(TextPathLinksAgree(document));
    History().Undo(false);
    EXPECT_TRUE(TextPathLinksAgree(document)) << "undone";
    EXPECT_EQ(dynamic_cast<const CTextCut&>(*member->GetCut()).GetPathCut(), path);
}

// Converting cuts to lines puts converted copies in their place. A copy listed the texts that
// followed the original, and a text converted to lines stayed listed by its path. Such a stale
// entry made a path seem to lead back to a text: a text put into the converted group could not
// be listed by a text along the group, yet it followed that text, on one side only.
TEST_F(TextCutCommands, CutsConvertedToLinesListOnlyTheTextsThatFollowThem)
{
    const CSharedPointerWContainer group = MakeGroup({MakeCircle(0, 5, 1, "circle")}, "group");
    document.AddCut(group, -1);
    const CSharedPointerWContainer alongGroup = TextAlong(group, "along the group");
    document.AddCut(alongGroup, -1);
    const CSharedPointerWContainer alongPath = TextAlong(path, "along the path");
    document.AddCut(alongPath, -1);
    const int at = document.GetCutIndex(group);

    ASSERT_TRUE(Do(
        std::make_unique<UNDO::CConvertCutToLinesCommand>(document, CCutArray{group, alongPath})));
    ASSERT_TRUE(TextPathLinksAgree(document));
    const CSharedPointerWContainer converted =
        *std::next(document.GetCutList().begin(), static_cast<std::ptrdiff_t>(at));
    ASSERT_TRUE(
        Do(std::make_unique<UNDO::CChangeParentCommand>(document, converted, CCutArray{text})));
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(Do(std::make_unique<UNDO::CTextCutCurvatureTypeCommand>(
        document, text, CTextCut::CURVATURE_PATH, alongGroup)));
    EXPECT_TRUE(TextPathLinksAgree(document));
    for (int step = 0; step < 3; ++step) {
        History().Undo(false);
        EXPECT_TRUE(TextPathLinksAgree(document)) << "undo " << step;
    }
    for (int step = 0; step < 3; ++step) {
        History().Redo(false);
        EXPECT_TRUE(TextPathLinksAgree(document)) << "redo " << step;
    }
}

// Clean Cuts puts cleaned copies of every cut in place of the cuts: a text along a path follows
// the path's copy, so it keeps its path through the clean, its undo and its redo, and the file
// names the path as before.
TEST_F(TextCutCommands, CleanCutsKeepsTheTextsOnTheirPaths)
{
    const CSharedPointerWContainer group = MakeGroup({TextAlong(path, "member")}, "group");
    document.AddCut(group, -1);
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(Text().SetPathCut(path));
    const CSharedPointerWContainer small = MakeCircle(8, 8, 0.01, "small");
    small->GetCut()->SetFilled(true);
    document.AddCut(small, -1);
    const std::string before = XmlOf(document);

    ASSERT_TRUE(Do(std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, 0.01)));
    const auto pathOf = [](const CSharedPointerWContainer& cut) {
        return dynamic_cast<const CTextCut&>(*cut->GetCut()).GetPathCut();
    };
    const CCutList& cuts = document.GetCutList();
    ASSERT_EQ(cuts.size(), 3U);
    const CSharedPointerWContainer textCopy = cuts.front();
    const CSharedPointerWContainer line = *std::next(cuts.begin());
    const CSharedPointerWContainer member = AsParentCut(cuts.back())->GetMembers().front();
    EXPECT_EQ(pathOf(textCopy), line);
    EXPECT_EQ(pathOf(member), line);
    EXPECT_TRUE(TextPathLinksAgree(document));
    const std::string cleaned = XmlOf(document);
    EXPECT_EQ(cleaned.find("small"), std::string::npos);

    History().Undo(false);
    EXPECT_TRUE(TextPathLinksAgree(document)) << "undone";
    EXPECT_EQ(XmlOf(document), before);
    History().Redo(false);
    EXPECT_TRUE(TextPathLinksAgree(document)) << "redone";
    EXPECT_EQ(XmlOf(document), cleaned);
}

// A path deleted before Clean Cuts is kept by the history only: the text's cleaned copy follows
// nothing (the text lay horizontal already), and the deleted path never lists the copy, which an
// undo of the deletion would otherwise bring back as a follower of a path it is not laid along.
// Undone, the original text follows its path again.
TEST_F(TextCutCommands, CleanCutsAfterThePathWasDeletedJoinsNoCopyToIt)
{
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(Text().SetPathCut(path));
    const CSharedPointerWContainer small = MakeCircle(8, 8, 0.01, "small");
    small->GetCut()->SetFilled(true);
    document.AddCut(small, -1);
    ASSERT_TRUE(Do(std::make_unique<UNDO::CDeleteCutCommand>(document, CCutArray{path})));
    const std::string deleted = XmlOf(document);

    ASSERT_TRUE(Do(std::make_unique<UNDO::CRemoveSmallCutsCommand>(document, 0.01)));
    const CSharedPointerWContainer textCopy = document.GetCutList().front();
    ASSERT_FALSE(textCopy == text);
    EXPECT_TRUE(dynamic_cast<const CTextCut&>(*textCopy->GetCut()).GetPathLink().IsNull());
    EXPECT_FALSE(path->GetCut()->HasDependent(textCopy));
    EXPECT_TRUE(TextPathLinksAgree(document));

    History().Undo(false);
    EXPECT_EQ(XmlOf(document), deleted);
    History().Undo(false);
    EXPECT_EQ(Text().GetPathLink(), path);
    EXPECT_TRUE(TextPathLinksAgree(document));
    EXPECT_EQ(path->GetCut()->GetDependents().size(), 1U) << "the text alone follows the path";
}

TEST_F(TextCutCommands, ACommandForATextThatLeftTheDocumentFails)
{
    auto command = std::make_unique<UNDO::CTextCutSizeCommand>(document, text, 10);
    document.RemoveCut(text);
    EXPECT_FALSE(Do(std::move(command)));
    EXPECT_EQ(Text().GetSizing(), 72);
}

}  // namespace
