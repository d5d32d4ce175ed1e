// The text options dialog's command run through the document's history: every setting in one
// step, recorded also when nothing changes, and undo that gives the cut back completely.
#include "commandfixture.h"
#include "commands/textcutoptionscommand.h"
#include "cuts/linecut.h"
#include "documentfixture.h"
#include "geometry/line2d.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

using namespace DOCUMENT_TEST;
using UNDO::CTextCutDialogOptionsCommand;
using UNDO::CTextCutOptions;

namespace {

// Drives the command on a text cut in a small document that also holds a straight line cut. The
// tests that go through the history hand a full set of options to Do and compare the document's
// XML with the text taken earlier, while Current reads the live cut back as options. The line
// serves as the path when a test lays the text along one. The last test bypasses the history and
// calls the command itself.
class TextCutOptionsCommand : public CDocumentTest
{
  protected:
    TextCutOptionsCommand()
    {
        auto line = std::make_unique<CLineCut>();
        EXPECT_TRUE(line->AddSegment(CDLine2D({-4.0, 0.0}, {4.0, 0.0}), false, false));
        line->AssignNewGUID();
        path = CSharedPointerWContainer(std::move(line));
        document.AddCut(path, -1);
        auto made = std::make_unique<CTextCut>();
        made->SetText("Sign");
        made->SetFontInfo(CTextCut::CFontInfo("DejaVu Sans", false, false));
        made->SetName("Name");
        made->AssignNewGUID();
        text = CSharedPointerWContainer(std::move(made));
        document.AddCut(text, -1);
        // Hints left by adding the two cuts are dropped, so a test can compare the whole list with
        // what its own command sent.
        view.hints.clear();
    }
    [[nodiscard]] CTextCut& Text() const { return dynamic_cast<CTextCut&>(*text->GetCut()); }
    [[nodiscard]] CTextCutOptions Current() const
    {
        // The values follow the member order of the options: centre, rotation, font, text, size,
        // layout.
        return {Text().GetOriginPoint(), Text().GetRotation(), Text().GetFontInfo(),
                Text().GetText(),        Text().GetSizing(),   Text().GetCurveType()};
    }
    bool Do(const CTextCutOptions& options)
    {
        return document.GetCommandManager().DoCommand(
            std::make_unique<CTextCutDialogOptionsCommand>(document, text, options), false);
    }

    CSharedPointerWContainer path;
    CSharedPointerWContainer text;
};

TEST_F(TextCutOptionsCommand, SetsEverySettingInOneStep)
{
    const std::string before = XmlOf(document);
    const CTextCutOptions wanted{{1.5, -2.0}, 0.5, CTextCut::CFontInfo("DejaVu Serif", true, true),
                                 "Door",      36,  CTextCut::CURVATURE_VERTICAL};
    ASSERT_TRUE(Do(wanted));
    // The step is named after the cut's name, Name, not after its letters, Sign.
    EXPECT_EQ(document.GetCommandManager().GetUndoName(0), "Options Name");
    const CTextCutOptions now = Current();
    EXPECT_TRUE(now.Center.IsNear(wanted.Center, 0.0));
    EXPECT_EQ(now.Rotation, wanted.Rotation);
    EXPECT_EQ(now.Font, wanted.Font);
    EXPECT_EQ(now.Text, wanted.Text);
    EXPECT_EQ(now.Size, wanted.Size);
    EXPECT_EQ(now.Layout, wanted.Layout);
    // Six settings change but the view gets one hint, not one per setting.
    EXPECT_EQ(view.hints, (std::vector<int>{2}));
    const std::string after = XmlOf(document);

    document.UndoRedo(true, 1);
    EXPECT_TRUE(SameText(XmlOf(document), before));
    document.UndoRedo(false, 1);
    EXPECT_TRUE(SameText(XmlOf(document), after));
}

TEST_F(TextCutOptionsCommand, UnchangedSettingsAreStillOneStep)
{
    const std::string before = XmlOf(document);
    // The flag is cleared first, so that finding it set below is the work of the command.
    document.SetModifiedFlag(false);
    EXPECT_TRUE(Do(Current()));
    EXPECT_EQ(document.GetCommandManager().GetUndoCount(), 1);
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(SameText(XmlOf(document), before));
}

TEST_F(TextCutOptionsCommand, UndoPutsBackTheStartShiftALayoutChangeReset)
{
    ASSERT_TRUE(Text().SetPathCut(path));
    ASSERT_TRUE(Text().SetCurveType(CTextCut::CURVATURE_PATH));
    // The shift must differ from 0.0, the value the layout change leaves, or the undo would prove
    // nothing. The options hold no shift, so undo cannot recover it from them.
    ASSERT_TRUE(Text().SetPathStartShift(1.25));
    const std::string before = XmlOf(document);
    CTextCutOptions flat = Current();
    flat.Layout = CTextCut::CURVATURE_HORIZONTAL;
    ASSERT_TRUE(Do(flat));
    EXPECT_EQ(Text().GetPathStartShift(), 0.0);
    document.UndoRedo(true, 1);
    EXPECT_EQ(Text().GetPathStartShift(), 1.25);
    EXPECT_TRUE(SameText(XmlOf(document), before));
}

TEST_F(TextCutOptionsCommand, FailsOnceTheCutHasLeftTheDocument)
{
    // The command is made while the cut is still in the document, so the refusal has to come from
    // Execute.
    auto command =
        std::make_unique<CTextCutDialogOptionsCommand>(document, text, CTextCutOptions{});
    document.RemoveCut(text);
    EXPECT_FALSE(command->Execute(false));
    // The fixture's own pointer keeps the removed cut alive, so its letters can still be read.
    EXPECT_EQ(Text().GetText(), "Sign");
}

}  // namespace
