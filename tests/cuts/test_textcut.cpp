// The text cut model: defaults, setters and their tolerances, the path link, capabilities and
// the file element.
#include "core/xmlmarkup.h"
#include "cuts/linecut.h"
#include "geometry/line2d.h"
#include "geometry/matrix3dslow.h"
#include "geometry/transforms.h"
#include "textcutfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <numbers>
#include <string>

namespace {

using namespace TEXT_CUT_TEST;
using namespace shapecuttest;

using TextCut = CTextCutTest;

CSharedPointerWContainer MakeLine(const CDPoint2D& from, const CDPoint2D& to, int guid)
{
    auto line = std::make_unique<CLineCut>();
    EXPECT_TRUE(line->AddSegment(CDLine2D(from, to), false, false));
    CSharedPointerWContainer cut(std::move(line));
    // The id a file would carry; the services' counter starts from 1.
    while (cut->GetCut()->GetGUID() < guid)
        cut->GetCut()->AssignNewGUID();
    return cut;
}

TEST_F(TextCut, DefaultsAndNames)
{
    const CTextCut text;
    EXPECT_EQ(text.GetText(), "Type Text Here");
    EXPECT_EQ(text.GetFontInfo(), CTextCut::CFontInfo("Arial", false, false));
    EXPECT_EQ(text.GetSizing(), 72);
    EXPECT_EQ(text.GetSpacing(), 0.0);
    EXPECT_EQ(text.GetCurveType(), CTextCut::CURVATURE_HORIZONTAL);
    EXPECT_TRUE(text.IsFilled());
    EXPECT_TRUE(text.IsDefined());
    EXPECT_EQ(text.GetName(true), "Text");
    EXPECT_EQ(text.GetCapabilities(),
              CBaseCut::CAPABILITY_MOVE_AND_SIZE | CBaseCut::CAPABILITY_ROTATE);
    // The default face is laid in its metric-compatible replacement, not left empty.
    EXPECT_FALSE(text.GetOutline().IsEmpty());

    CTextCut empty;
    empty.SetText("");
    EXPECT_FALSE(empty.IsDefined());
    EXPECT_EQ(empty.GetName(true), "Text (Empty)");
    EXPECT_TRUE(empty.GetOutline().IsEmpty());
    empty.Translate(CDDelta2D(1.0, 1.0), false);
    EXPECT_EQ(empty.GetOriginPoint(), CDPoint2D(0.0, 0.0));
}

TEST_F(TextCut, SettersAnswerChangesWithinTheirTolerances)
{
    CTextCut text;
    static_cast<void>(text.GetOutline());
    EXPECT_TRUE(text.SetSizing(0));
    EXPECT_EQ(text.GetSizing(), 1);
    EXPECT_FALSE(text.SetSizing(-5));
    EXPECT_FALSE(text.SetSizing(1));
    EXPECT_TRUE(text.SetSizing(100000));
    EXPECT_EQ(text.GetSizing(), CTextCut::MAX_SIZING);

    struct CCase
    {
        const char* name;
        bool (CTextCut::*set)(double);
        double (CTextCut::*get)() const;
        double smallStep;  // refused
        double largeStep;  // taken
    } const cases[] = {
        {"spacing", &CTextCut::SetSpacing, &CTextCut::GetSpacing, 0.0009, 0.0011},
        {"path offset", &CTextCut::SetPathOffset, &CTextCut::GetPathOffset, 0.0009, 0.0011},
        {"start shift", &CTextCut::SetPathStartShift, &CTextCut::GetPathStartShift, 0.0029, 0.0031},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        static_cast<void>(text.GetOutline());
        ASSERT_TRUE(text.IsValid());
        EXPECT_FALSE((text.*c.set)((text.*c.get)() + c.smallStep));
        EXPECT_TRUE(text.IsValid());
        EXPECT_TRUE((text.*c.set)((text.*c.get)() + c.largeStep));
        EXPECT_FALSE(text.IsValid());
        // A value that is not a finite number would be lost in the file: refused.
        const double kept = (text.*c.get)();
        for (const double odd : {std::nan(""), std::numeric_limits<double>::infinity(),
                                 -std::numeric_limits<double>::infinity()}) {
            EXPECT_FALSE((text.*c.set)(odd));
            EXPECT_EQ((text.*c.get)(), kept);
        }
    }

    EXPECT_FALSE(text.SetText(text.GetText()));
    EXPECT_TRUE(text.SetText("Abc"));
    EXPECT_FALSE(text.SetFontInfo(text.GetFontInfo()));
    EXPECT_TRUE(text.SetFontInfo(CTextCut::CFontInfo("arial", false, false)));
    EXPECT_FALSE(text.SetPathReverse(false));
    EXPECT_TRUE(text.SetPathReverse(true));

    ASSERT_TRUE(text.SetPathStartShift(2.0));
    EXPECT_FALSE(text.SetCurveType(CTextCut::CURVATURE_HORIZONTAL));
    EXPECT_EQ(text.GetPathStartShift(), 2.0);
    EXPECT_TRUE(text.SetCurveType(CTextCut::CURVATURE_VERTICAL));
    EXPECT_EQ(text.GetPathStartShift(), 0.0);

    EXPECT_TRUE(text.SetOrigin(CDPoint2D(1.0, 2.0)));
    EXPECT_TRUE(text.SetCurveType(CTextCut::CURVATURE_PATH));
    EXPECT_FALSE(text.SetOrigin(CDPoint2D(3.0, 4.0)));
    EXPECT_EQ(text.GetOriginPoint(), CDPoint2D(3.0, 4.0));
}

TEST_F(TextCut, FollowingAPathMakesTheTextItsDependent)
{
    const CSharedPointerWContainer path = MakeLine({0, 0}, {20, 0}, 7);
    const CSharedPointerWContainer other = MakeLine({0, 5}, {20, 5}, 8);
    const CSharedPointerWContainer cut = MakeText("Hi");
    CTextCut& text = TextOf(cut);
    SetRegistered({path, other, cut});

    ASSERT_TRUE(text.SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(text.SetPathStartShift(1.0));
    EXPECT_TRUE(text.SetPathCut(path));
    EXPECT_FALSE(text.SetPathCut(path));
    EXPECT_EQ(text.GetPathStartShift(), 0.0);
    EXPECT_EQ(text.GetPathCut(), path);
    EXPECT_TRUE(text.DependsOn(path));
    ASSERT_EQ(path->GetCut()->GetDependents().size(), 1U);

    static_cast<void>(text.GetOutline());
    path->GetCut()->SetValid(false);
    EXPECT_FALSE(text.IsValid()) << "a change of the path re-lays the text";

    EXPECT_TRUE(text.SetPathCut(other));
    EXPECT_TRUE(path->GetCut()->GetDependents().empty());
    EXPECT_EQ(other->GetCut()->GetDependents().size(), 1U);
    EXPECT_EQ(text.GetCapabilities(), 0);

    // A path that left the document (kept alive by the undo history) places nothing: the text
    // is laid horizontally, may be moved and is saved as horizontal.
    SetRegistered({path, cut});
    EXPECT_TRUE(text.GetPathCut().IsNull());
    EXPECT_EQ(text.GetCapabilities(),
              CBaseCut::CAPABILITY_MOVE_AND_SIZE | CBaseCut::CAPABILITY_ROTATE);
    const std::string saved = WriteText(text);
    EXPECT_NE(saved.find("<CurveType>0</CurveType>"), std::string::npos) << saved;
    EXPECT_NE(saved.find("<PathGUID>0</PathGUID>"), std::string::npos) << saved;
    SetRegistered({path, other, cut});
    EXPECT_EQ(text.GetCapabilities(), 0);

    // Nor does a file hold a path with nothing defined to write (a line without segments):
    // the text is saved as horizontal, as it reads back.
    const CSharedPointerWContainer empty(std::make_unique<CLineCut>());
    SetRegistered({path, other, empty, cut});
    ASSERT_TRUE(text.SetPathCut(empty));
    EXPECT_EQ(text.GetPathCut(), empty);
    const std::string unwritten = WriteText(text);
    EXPECT_NE(unwritten.find("<CurveType>0</CurveType>"), std::string::npos) << unwritten;
    EXPECT_NE(unwritten.find("<PathGUID>0</PathGUID>"), std::string::npos) << unwritten;
    ASSERT_TRUE(text.SetPathCut(other));

    // Clones share the path and register as its dependents once they have a container.
    const CSharedPointerWContainer clone = text.CloneShared();
    EXPECT_EQ(TextOf(clone).GetPathCut(), other);
    EXPECT_EQ(other->GetCut()->GetDependents().size(), 2U);
}

// A text is listed by its path under the container that holds it: exchanged with a copy along
// another path (as an undo exchanges them), each path lists the container now holding its text;
// turned into lines or deleted, the text leaves its path's list.
TEST_F(TextCut, APathListsTheContainerThatHoldsItsText)
{
    const CSharedPointerWContainer path = MakeLine({0, 0}, {20, 0}, 7);
    const CSharedPointerWContainer other = MakeLine({0, 5}, {20, 5}, 8);
    const CSharedPointerWContainer cut = MakeText("Hi");
    SetRegistered({path, other, cut});
    ASSERT_TRUE(TextOf(cut).SetCurveType(CTextCut::CURVATURE_PATH));
    ASSERT_TRUE(TextOf(cut).SetPathCut(path));
    const CSharedPointerWContainer copy = cut->GetCut()->CloneShared();
    ASSERT_TRUE(TextOf(copy).SetPathCut(other));

    cut->SwapCuts(copy);
    EXPECT_EQ(TextOf(cut).GetPathLink(), other);
    EXPECT_TRUE(other->GetCut()->HasDependent(cut));
    EXPECT_FALSE(other->GetCut()->HasDependent(copy));
    EXPECT_TRUE(path->GetCut()->HasDependent(copy));
    EXPECT_FALSE(path->GetCut()->HasDependent(cut));

    copy->SetCut(std::make_unique<CLineCut>());
    EXPECT_TRUE(path->GetCut()->GetDependents().empty()) << "the text became a line";
    cut->DeleteCut();
    EXPECT_TRUE(other->GetCut()->GetDependents().empty()) << "the text is gone";
}

TEST_F(TextCut, APathThatLeadsBackToTheTextIsRefused)
{
    const CSharedPointerWContainer first = MakeText("A");
    const CSharedPointerWContainer second = MakeText("B");
    SetRegistered({first, second});
    for (const auto& cut : {first, second})
        ASSERT_TRUE(TextOf(cut).SetCurveType(CTextCut::CURVATURE_PATH));

    EXPECT_FALSE(TextOf(first).SetPathCut(first));
    ASSERT_TRUE(TextOf(first).SetPathCut(second));
    EXPECT_FALSE(TextOf(second).SetPathCut(first));
    EXPECT_TRUE(TextOf(second).GetPathCut().IsNull());
}

// A text and its path agree whatever brings the text to a path: a text that arrives in the
// container of a cut its own path follows (an undo exchanges a cut with its stored copy) cannot
// follow that path, which would then depend on its own dependent. The link is dropped where it
// fails, the user is told which text and which path, and the next change of the text's path
// finds nothing amiss.
TEST_F(TextCut, AJoinThePathRefusesDropsTheLinkAndSaysSo)
{
    const CSharedPointerWContainer line = MakeLine({0, 0}, {20, 0}, 5);
    const CSharedPointerWContainer other = MakeLine({0, 5}, {20, 5}, 6);
    const CSharedPointerWContainer path = MakeText("Path");
    const CSharedPointerWContainer text = MakeText("Text");
    path->GetCut()->AssignNewGUID();
    text->GetCut()->SetName("Sign");
    SetRegistered({line, other, path, text});
    for (const auto& [follower, followed] : {std::pair{path, line}, std::pair{text, path}}) {
        ASSERT_TRUE(TextOf(follower).SetCurveType(CTextCut::CURVATURE_PATH));
        ASSERT_TRUE(TextOf(follower).SetPathCut(followed));
    }

    line->SwapCuts(text);
    CTextCut& arrived = TextOf(line);
    EXPECT_TRUE(arrived.GetPathLink().IsNull());
    EXPECT_FALSE(path->GetCut()->HasDependent(line));
    ASSERT_EQ(m_services->reportedResults.size(), 1U);
    EXPECT_EQ(m_services->reportedResults.front().GetWarnings(),
              std::vector<std::string>{"Path of the text Sign: the cut with the id " +
                                       std::to_string(path->GetCut()->GetGUID()) +
                                       " leads back to the text itself, so the text is laid "
                                       "Horizontal"});

    ASSERT_TRUE(arrived.SetPathCut(other));
    EXPECT_TRUE(other->GetCut()->HasDependent(line));
}

TEST_F(TextCut, TheElementRoundTrips)
{
    const CSharedPointerWContainer path = MakeLine({0, 0}, {20, 0}, 42);
    const CSharedPointerWContainer cut = MakeText("Round & trip", kCubicFace, 48);
    CTextCut& text = TextOf(cut);
    SetRegistered({path, cut});
    text.SetFontInfo(CTextCut::CFontInfo(kCubicFace, true, true));
    text.SetOrigin(CDPoint2D(1.5, -2.25));
    text.SetRotation(0.5);
    text.SetSpacing(0.125);
    text.SetCurveType(CTextCut::CURVATURE_PATH);
    text.SetPathCut(path);
    text.SetPathOffset(0.3);
    text.SetPathReverse(true);
    text.SetPathStartShift(1.25);
    text.SetName("Sign");

    const std::string saved = WriteText(text);
    EXPECT_EQ(GoldenText("textcut.xml", saved), saved);

    CResultWMessages read;
    const std::unique_ptr<CBaseCut> back = ReadText(saved, read);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(read.GetState(), CResult::OK) << read.GetErrors().size();
    auto& copy = dynamic_cast<CTextCut&>(*back);
    EXPECT_EQ(copy.GetText(), "Round & trip");
    EXPECT_EQ(copy.GetFontInfo(), text.GetFontInfo());
    EXPECT_EQ(copy.GetOriginPoint(), text.GetOriginPoint());
    EXPECT_EQ(copy.GetRotation(), 0.5);
    EXPECT_EQ(copy.GetSpacing(), 0.125);
    EXPECT_EQ(copy.GetSizing(), 48);
    EXPECT_EQ(copy.GetCurveType(), CTextCut::CURVATURE_PATH);
    EXPECT_EQ(copy.GetPathOffset(), 0.3);
    EXPECT_TRUE(copy.GetPathReverse());
    EXPECT_EQ(copy.GetPathStartShift(), 1.25);
    EXPECT_EQ(copy.GetName(false), "Sign");

    // The path waits for the ids of the whole document.
    EXPECT_TRUE(copy.GetPathCut().IsNull());
    CFakeLookup reading;
    reading.ids[42] = path;
    SetRegistered({path});
    EXPECT_EQ(copy.ResolveReferences(reading).GetState(), CResult::OK);
    EXPECT_EQ(copy.GetPathCut(), path);
}

TEST_F(TextCut, FilesAreNotTrusted)
{
    const CSharedPointerWContainer cut = MakeText("Abc");
    const std::string saved = WriteText(*cut->GetCut());

    struct CCase
    {
        const char* name;
        std::string text;
        int state;
        int sizing;
        CTextCut::CURVATURE_TYPE curveType;
        const char* warning;  // the start of the one warning, or null for none
    } const cases[] = {
        {"size below one", Replace(saved, "<Sizing>72<", "<Sizing>-3<"), CResult::Warning, 1,
         CTextCut::CURVATURE_HORIZONTAL, "CTextCutData Sizing: -3 read, 1 used"},
        {"huge size", Replace(saved, "<Sizing>72<", "<Sizing>2000000000<"), CResult::Warning,
         CTextCut::MAX_SIZING, CTextCut::CURVATURE_HORIZONTAL,
         "CTextCutData Sizing: 2000000000 read, 7200 used"},
        {"unknown layout", Replace(saved, "<CurveType>0<", "<CurveType>7<"), CResult::Warning, 72,
         CTextCut::CURVATURE_HORIZONTAL, "CTextCutData CurveType: 7 read, Horizontal used"},
        {"vertical", Replace(saved, "<CurveType>0<", "<CurveType>1<"), CResult::OK, 72,
         CTextCut::CURVATURE_VERTICAL, nullptr},
        {"face not installed", Replace(saved, "<Font>DejaVu Sans<", "<Font>No Such Face Anywhere<"),
         CResult::Warning, 72, CTextCut::CURVATURE_HORIZONTAL,
         "Font No Such Face Anywhere was not found on your computer."},
        // A missing key stops the reading of the keys after it: the size stays the default.
        {"missing size",
         Replace(Replace(saved, "<Sizing>72</Sizing>", ""), "<Spacing>0<", "<Spacing>0.5<"),
         CResult::Error, 72, CTextCut::CURVATURE_HORIZONTAL, nullptr},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.name);
        CTextCut text;
        text.SetSizing(72);
        const CResultWMessages read = ReadTextInto(text, c.text);
        EXPECT_EQ(read.GetState(), c.state);
        EXPECT_EQ(text.GetSizing(), c.sizing);
        EXPECT_EQ(text.GetCurveType(), c.curveType);
        if (c.warning != nullptr) {
            ASSERT_EQ(read.GetWarnings().size(), 1U);
            EXPECT_TRUE(read.GetWarnings().front().starts_with(c.warning))
                << read.GetWarnings().front();
        } else {
            EXPECT_TRUE(read.GetWarnings().empty());
        }
        // Whatever was read, the layout has a font to work with.
        if (read.Succeeded()) {
            EXPECT_FALSE(text.GetOutline().IsEmpty());
        }
    }
}

TEST_F(TextCut, MovingAndRotatingCarryTheHandles)
{
    CTextCut text;
    text.SetText("Go");
    const CDPoint2D handle = text.GetEndHandlePoint();
    text.Translate(CDDelta2D(2.0, 1.0), false);
    EXPECT_EQ(text.GetOriginPoint(), CDPoint2D(2.0, 1.0));
    EXPECT_NEAR(text.GetEndHandlePoint().GetX(), handle.GetX() + 2.0, 1e-9);
    EXPECT_NEAR(text.GetEndHandlePoint().GetY(), handle.GetY() + 1.0, 1e-9);

    // A whole turn and a bit wraps round.
    const double angle = std::numbers::pi / 2.0;
    text.Rotate(RotationMatrix(angle, CDPoint2D(0.0, 0.0)), angle);
    EXPECT_NEAR(text.GetOriginPoint().GetX(), -1.0, 1e-9);
    EXPECT_NEAR(text.GetOriginPoint().GetY(), 2.0, 1e-9);
    EXPECT_DOUBLE_EQ(text.GetRotation(), angle);
    text.Rotate(RotationMatrix(7.0, CDPoint2D(0.0, 0.0)), 7.0);
    EXPECT_LT(text.GetRotation(), 2.0 * std::numbers::pi);

    // Mirroring, transforming and scaling are not offered for text.
    const CDPoint2D origin = text.GetOriginPoint();
    text.Mirror(EMirrorAxis::Vertical, CDPoint2D(5.0, 5.0));
    text.Scale(CMatrix3DSlow(), CDScale2D(2.0, 2.0));
    EXPECT_EQ(text.GetOriginPoint(), origin);
}

}  // namespace
