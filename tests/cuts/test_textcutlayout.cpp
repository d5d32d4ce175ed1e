// The glyph layout of text cuts: pen advances from the glyph metrics, kerning and spacing, the
// part's unit, and the horizontal, vertical and path layouts.
#include "cuts/circlecut.h"
#include "cuts/linecut.h"
#include "cuts/textfont.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "textcutfixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>
#include <vector>

namespace {

using namespace TEXT_CUT_TEST;

using TextLayout = CTextCutTest;

// Each call builds a new layout, so a test can lay the same text, change a setting, lay it again
// and compare the two.
CTextCut::CLayout Lay(const CTextCut& text)
{
    CTextCut::CLayout layout;
    text.BuildGlyphOutlines(layout);
    return layout;
}

// The letter must have a contour and the contour a segment. A segment that is neither a spline nor
// a line makes the reference cast throw instead of giving a wrong point.
CDPoint2D FirstPoint(const CTextCut::CLetter& letter)
{
    const CDPath2D& segment = *letter.front().front();
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment))
        return spline->GetPoints()[0];
    return dynamic_cast<const CDLine2D&>(segment).GetStart();
}

// The start of the segment half way round the letter's first contour: with the first point, two
// points that fix where the letter was put.
CDPoint2D HalfWayPoint(const CTextCut::CLetter& letter)
{
    // With 4 segments this picks index 2, the start of the third. A contour of a single segment
    // would give index 0, the same point as FirstPoint, and no direction could be taken from the
    // pair.
    const CTextCut::CContour& contour = letter.front();
    const CDPath2D& segment = *contour[contour.size() / 2];
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment))
        return spline->GetPoints()[0];
    return dynamic_cast<const CDLine2D&>(segment).GetStart();
}

// The box of every letter's flattened contours.
CDAxisAlignedRect BoxOf(const std::vector<CTextCut::CLetter>& letters)
{
    // The box encloses the points of the flattened contours, so on a curve it can fall slightly
    // short of the true extreme. Comparisons with exact positions have to allow for that.
    CDPoint2DArray points;
    for (const CTextCut::CLetter& letter : letters)
        for (const CTextCut::CContour& contour : letter)
            for (const CDPoint2D& p : ContourPoints(contour))
                points.push_back(p);
    return CDAxisAlignedRect(points);
}

// Where a letter of the path layout put the point that sits at `at` in the horizontal layout:
// the letter was moved rigidly, and two of its points give the motion.
CDPoint2D PlacedAs(const CTextCut::CLetter& horizontal, const CTextCut::CLetter& placed,
                   const CDPoint2D& at)
{
    const CDPoint2D p1 = FirstPoint(horizontal);
    const CDPoint2D q1 = FirstPoint(placed);
    // Taking both vectors relative to the first point removes the shift, so what differs between
    // dp and dq is the rotation alone.
    const CDPoint2D dp = HalfWayPoint(horizontal) - p1;
    const CDPoint2D dq = HalfWayPoint(placed) - q1;
    // The difference of two atan2 results can leave the range from -pi to pi, for example 3.0 -
    // (-3.0) = 6.0. That does no harm, because the angle is used through its sine and cosine.
    const double turn = std::atan2(dq.GetY(), dq.GetX()) - std::atan2(dp.GetY(), dp.GetX());
    // The offset from the first point is turned and then added to where that point went. With p1 =
    // (1, 0), at = (3, 0) and a quarter turn, d = (2, 0) becomes (0, 2), and the result is q1 +
    // (0, 2).
    const CDPoint2D d = at - p1;
    return q1 + CDPoint2D(std::cos(turn) * d.GetX() - std::sin(turn) * d.GetY(),
                          std::sin(turn) * d.GetX() + std::cos(turn) * d.GetY());
}

TEST_F(TextLayout, ThePenAdvancesByTheGlyphMetricsAndTheKerning)
{
    for (const char* face : {kQuadraticFace, kCubicFace}) {
        SCOPED_TRACE(face);
        const auto font = CTextFont::Open(face, false, false, 72);
        ASSERT_NE(font, nullptr);
        const std::u32string characters = U"AVATAR";
        const CTextCut::CLayout layout = Lay(TextOf(MakeText("AVATAR", face)));
        ASSERT_EQ(layout.Letters.size(), characters.size());
        // The loop stops one short of the end because an advance is the distance to the next
        // letter, and the last letter has none.
        for (std::size_t i = 0; i + 1 < characters.size(); ++i) {
            const CTextFont::CGlyph& glyph = font->GetGlyph(characters[i]);
            // A step is the sum of three whole pixel counts: the glyph's advance, its own left
            // edge and the kerning with its successor. For 60, 2 and -5 that is 57 pixels, scaled
            // to a length afterwards.
            const int pixels =
                glyph.advance + glyph.originX + font->GetKerning(characters[i], characters[i + 1]);
            EXPECT_NEAR(layout.Positions[i + 1].Position.GetX() -
                            layout.Positions[i].Position.GetX(),
                        pixels * CTextCut::PIXEL_SCALE, 1e-9);
            // The width kept with a position is that of the glyph's black box, not its advance.
            // The path layout relies on it to find the middle of a letter.
            EXPECT_NEAR(layout.Positions[i].Width, glyph.blackBoxX * CTextCut::PIXEL_SCALE, 1e-9);
        }
    }
    // The pair A, V moves closer by its kerning in the quadratic face and not in the cubic one.
    const auto step = [](const char* face, const char* text) {
        const CTextCut::CLayout layout = Lay(TextOf(MakeText(text, face)));
        return layout.Positions[1].Position.GetX() - layout.Positions[0].Position.GetX();
    };
    const double kern = CTextFont::Open(kQuadraticFace, false, false, 72)->GetKerning(U'A', U'V') *
                        CTextCut::PIXEL_SCALE;
    EXPECT_LT(kern, 0.0);
    // Both steps begin with the same A, so its advance and left edge cancel out. What remains is
    // the kerning of A, V less that of A, X; the minus sign of the second term sits on the scale.
    EXPECT_NEAR(step(kQuadraticFace, "AV") - step(kQuadraticFace, "AX"),
                kern + (CTextFont::Open(kQuadraticFace, false, false, 72)->GetKerning(U'A', U'X') *
                        -CTextCut::PIXEL_SCALE),
                1e-9);
    // Without kerning the step depends on the A alone, so the letter that follows makes no
    // difference.
    EXPECT_NEAR(step(kCubicFace, "AV"), step(kCubicFace, "AX"), 1e-9);
}

TEST_F(TextLayout, BlanksMoveThePenWithoutLetters)
{
    // An entry in spaces is the index of the letter a blank follows: "AB " gives 1, and the two
    // blanks in "A  B" give 0 twice. Blanks before the first letter have no such index and leave
    // no entry.
    struct CCase
    {
        const char* text;
        std::size_t letters;
        std::vector<int> spaces;
    } const cases[] = {
        {"   ", 0, {}}, {"A B", 2, {0}}, {" A", 1, {}}, {"A  B", 2, {0, 0}}, {"AB ", 2, {1}},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.text);
        const CSharedPointerWContainer cut = MakeText(c.text);
        const CTextCut::CLayout layout = Lay(TextOf(cut));
        EXPECT_EQ(layout.Letters.size(), c.letters);
        EXPECT_EQ(layout.Spaces, c.spaces);
        EXPECT_EQ(TextOf(cut).GetOutline().IsEmpty(), c.letters == 0);
    }
    // A leading blank moves the first letter.
    EXPECT_GT(Lay(TextOf(MakeText(" A"))).Positions[0].Position.GetX(), 0.0);
}

TEST_F(TextLayout, SpacingWidensEveryAdvance)
{
    // Blanks have no position of their own, so the B of "A B" is found at index 1 and not at 2.
    const auto second = [](double spacing) {
        const CSharedPointerWContainer cut = MakeText("A B");
        TextOf(cut).SetSpacing(spacing);
        return Lay(TextOf(cut)).Positions[1].Position.GetX();
    };
    // A spacing as small as 0.0005 counts as none at all, which is why the positions must be equal
    // rather than near. The next check shows that 0.002 does take effect.
    EXPECT_DOUBLE_EQ(second(0.0005), second(0.0));
    // Two advances (the A and the blank) lie before the B.
    EXPECT_NEAR(second(0.002) - second(0.0), 0.004, 1e-9);
    // Negative spacing is applied in the same way and not clamped to zero: 2 * -0.25 = -0.5.
    EXPECT_NEAR(second(-0.25) - second(0.0), -0.5, 1e-9);
}

TEST_F(TextLayout, TheSizeFollowsThePartsUnit)
{
    const auto height = [](const CSharedPointerWContainer& cut) {
        return BoxOf(Lay(TextOf(cut)).Letters).GetHeight();
    };
    const double inches = height(MakeText("H"));
    // The capital H of the quadratic face is about three quarters of its em of 0.96 inch.
    EXPECT_NEAR(inches, 0.70, 0.05);
    // The unit is changed before the next text is made, so the heights compared come from separate
    // texts and not from one that was converted.
    UsePart(ELengthUnit::Millimetres, 0.25);
    // The letter keeps its physical size, so the number grows by 25.4: a height of 0.70 inch reads
    // as 17.78 millimetres.
    EXPECT_NEAR(height(MakeText("H")), inches * 25.4, 1e-6);
    // Spacing is a length of the part.
    const CSharedPointerWContainer spaced = MakeText("HH");
    const double plain = Lay(TextOf(spaced)).Positions[1].Position.GetX();
    TextOf(spaced).SetSpacing(1.0);
    // One advance lies between the two letters, so a spacing of 1.0 must move the second by 1.0
    // and not by 25.4: unlike the letter size, it is not converted from inches.
    EXPECT_NEAR(Lay(TextOf(spaced)).Positions[1].Position.GetX() - plain, 1.0, 1e-9);
}

TEST_F(TextLayout, HorizontalTextIsCentredOnItsOriginAndTurnsAboutIt)
{
    const CSharedPointerWContainer cut = MakeText("Mill");
    CTextCut& text = TextOf(cut);
    text.SetOrigin(CDPoint2D(3.0, -1.0));
    const CTextCut::CLayout flat = Lay(text);
    const CDAxisAlignedRect box = BoxOf(flat.Letters);
    EXPECT_NEAR(box.GetCenter().GetX(), 3.0, 1e-3);
    EXPECT_NEAR(box.GetCenter().GetY(), -1.0, 1e-3);
    // The handle is read before the rotation changes, because the end of the test compares it with
    // the turned one.
    const CDPoint2D handle = text.GetEndHandlePoint();
    // The spacing handle sits after the last letter.
    EXPECT_GT(handle.GetX(), box.GetCenter().GetX() + box.GetWidth() / 4.0);

    // An angle of 0.0005 is treated as no rotation, so the point must stay exactly where it was. A
    // real turn by that angle would already break the equality.
    text.SetRotation(0.0005);
    EXPECT_EQ(FirstPoint(Lay(text).Letters[0]), FirstPoint(flat.Letters[0]));
    text.SetRotation(std::numbers::pi / 2.0);
    const CTextCut::CLayout turned = Lay(text);
    const CDAxisAlignedRect turnedBox = BoxOf(turned.Letters);
    // A quarter turn swaps the sides of the box, so the height of the flat text becomes the width
    // of the turned one.
    EXPECT_NEAR(turnedBox.GetWidth(), box.GetHeight(), 1e-6);
    EXPECT_NEAR(turnedBox.GetHeight(), box.GetWidth(), 1e-6);
    // Both points are taken relative to the origin, since that is the fixed point of the turn. A
    // counter-clockwise quarter turn takes (x, y) to (-y, x), so (-2, 0.5) becomes (-0.5, -2).
    const CDPoint2D p = FirstPoint(flat.Letters[0]) - CDPoint2D(3.0, -1.0);
    const CDPoint2D q = FirstPoint(turned.Letters[0]) - CDPoint2D(3.0, -1.0);
    EXPECT_NEAR(q.GetX(), -p.GetY(), 1e-9);
    EXPECT_NEAR(q.GetY(), p.GetX(), 1e-9);
    // The handle must follow the same turn as the letters, or it would part from the text it
    // belongs to.
    const CDPoint2D h = handle - CDPoint2D(3.0, -1.0);
    const CDPoint2D g = text.GetEndHandlePoint() - CDPoint2D(3.0, -1.0);
    EXPECT_NEAR(g.GetX(), -h.GetY(), 1e-9);
    EXPECT_NEAR(g.GetY(), h.GetX(), 1e-9);
}

TEST_F(TextLayout, VerticalTextStacksLettersAGapApart)
{
    const auto gapBetween = [](const char* text, double spacing) {
        const CSharedPointerWContainer cut = MakeText(text);
        TextOf(cut).SetCurveType(CTextCut::CURVATURE_VERTICAL);
        TextOf(cut).SetSpacing(spacing);
        const CTextCut::CLayout layout = Lay(TextOf(cut));
        EXPECT_EQ(layout.Letters.size(), 2U);
        const CDAxisAlignedRect upper = BoxOf({layout.Letters[0]});
        const CDAxisAlignedRect lower = BoxOf({layout.Letters[1]});
        // Letters of different width are stacked on a common vertical axis, so their centres agree
        // while their left edges need not.
        EXPECT_NEAR(upper.GetCenter().GetX(), lower.GetCenter().GetX(), 1e-3);
        // The gap runs from the bottom edge of the upper letter to the top edge of the lower one.
        // It is positive when they are clear of each other and would turn negative if they
        // overlapped.
        return (upper.GetCenter().GetY() - upper.GetHeight() / 2.0) -
               (lower.GetCenter().GetY() + lower.GetHeight() / 2.0);
    };
    // A tenth of an inch per 72 points, plus the spacing.
    EXPECT_NEAR(gapBetween("AB", 0.0), 0.1, 2e-3);
    // The spacing comes on top of the normal gap: 0.1 + 0.05 = 0.15.
    EXPECT_NEAR(gapBetween("AB", 0.05), 0.15, 2e-3);
    // A blank stands for 72 points / 96.
    EXPECT_NEAR(gapBetween("A B", 0.0), 0.75, 2e-3);
    // A second blank adds 0.65 and not another 0.75. With no, one and two blanks the gaps are 0.1,
    // 0.75 and 1.4.
    EXPECT_NEAR(gapBetween("A  B", 0.0), 1.4, 2e-3);
}

class TextAlongPath : public CTextCutTest
{
  protected:
    // The text laid horizontally about the origin and along path.
    void LayBoth(const std::string& string, const CSharedPointerWContainer& path)
    {
        text = MakeText(string);
        // The path has to be registered for the text to find it. Registering the text alone later
        // takes the path away again, which one of the tests below uses.
        SetRegistered({path, text});
        // The flat layout must be taken before the curve type changes: Anchor measures the motion
        // of each letter against it.
        horizontal = Lay(TextOf(text));
        ASSERT_TRUE(TextOf(text).SetCurveType(CTextCut::CURVATURE_PATH));
        ASSERT_TRUE(TextOf(text).SetPathCut(path));
    }

    // Where letter i's baseline point under the middle of its black box went.
    [[nodiscard]] CDPoint2D Anchor(const CTextCut::CLayout& placed, std::size_t i) const
    {
        // The horizontal layout moved every letter by the one shift that centred the text.
        const CDPoint2D shift = FirstPoint(horizontal.Letters[0]) - Unplaced(0);
        // Positions hold the pen before the text was centred, whereas the contours in Letters have
        // been moved already. The shift bridges the two.
        const CTextCut::CGlyphInfo& info = horizontal.Positions[i];
        // A pen at 2.0 and a black box 0.6 wide give 2.3 on the baseline, to which the shift is
        // added. The point need not lie on the letter's contour.
        const CDPoint2D at = info.Position + CDPoint2D(info.Width / 2.0, 0.0) + shift;
        return PlacedAs(horizontal.Letters[i], placed.Letters[i], at);
    }

    // Letter i's first point before any placement: the glyph's own point moved by the pen.
    [[nodiscard]] CDPoint2D Unplaced(std::size_t i) const
    {
        // Face and size must be those that MakeText uses when given the string alone; with another
        // glyph the shift recovered in Anchor would be wrong.
        const auto font = CTextFont::Open(kQuadraticFace, false, false, 72);
        // The index serves both the characters and the letters, so it fits only texts without
        // blanks: a blank is a character but adds no letter or position.
        const std::u32string characters(TextOf(text).GetText().begin(),
                                        TextOf(text).GetText().end());
        const CDPath2D& segment = *font->GetGlyph(characters[i]).contours.front().front();
        CDPoint2D start;
        if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment))
            start = spline->GetPoints()[0];
        else
            start = dynamic_cast<const CDLine2D&>(segment).GetStart();
        // The glyph's contours are in pixels, so they are scaled before the pen position, already
        // a length, is added.
        return start * CTextCut::PIXEL_SCALE + horizontal.Positions[i].Position;
    }

    CSharedPointerWContainer text;
    // Letters that a path is too short for are missing from the placed layout but can still be
    // looked up here under their index.
    CTextCut::CLayout horizontal;
};

// The direction from the first point to the second matters: the text starts at the first and walks
// towards the second unless it is reversed.
CSharedPointerWContainer MakeLinePath(const CDPoint2D& from, const CDPoint2D& to)
{
    auto line = std::make_unique<CLineCut>();
    EXPECT_TRUE(line->AddSegment(CDLine2D(from, to), false, false));
    return CSharedPointerWContainer(std::move(line));
}

TEST_F(TextAlongPath, AlongALineTheLettersKeepTheirBaselineSpacing)
{
    const CSharedPointerWContainer path = MakeLinePath({0, 0}, {20, 0});
    LayBoth("Path", path);
    CTextCut& cut = TextOf(text);
    // The start shift moves the text along the path, and the offset moves it sideways. Walking in
    // the direction of x, a positive offset puts the baseline above the line.
    ASSERT_TRUE(cut.SetPathStartShift(1.5));
    ASSERT_TRUE(cut.SetPathOffset(0.25));
    const CTextCut::CLayout placed = Lay(cut);
    ASSERT_EQ(placed.Letters.size(), 4U);
    for (std::size_t i = 0; i < placed.Letters.size(); ++i) {
        SCOPED_TRACE(i);
        const CTextCut::CGlyphInfo& info = placed.Positions[i];
        const CDPoint2D anchor = Anchor(placed, i);
        // With a pen at 0.6 and a width of 0.4 the middle is expected at 1.5 + 0.6 + 0.2 = 2.3
        // along the path.
        EXPECT_NEAR(anchor.GetX(), 1.5 + info.Position.GetX() + info.Width / 2.0, 1e-6);
        EXPECT_NEAR(anchor.GetY(), 0.25, 1e-6);
    }

    // Walking the path backwards keeps the text on the same side of it.
    ASSERT_TRUE(cut.SetPathReverse(true));
    const CTextCut::CLayout reversed = Lay(cut);
    for (std::size_t i = 0; i < reversed.Letters.size(); ++i) {
        const CTextCut::CGlyphInfo& info = reversed.Positions[i];
        const CDPoint2D anchor = Anchor(reversed, i);
        // Distances now count from the far end, so the letter that stood at 2.3 is expected at 20
        // - 2.3 = 17.7. The offset stays at +0.25 although the left side of the walk has changed
        // from above the line to below it.
        EXPECT_NEAR(anchor.GetX(), 20.0 - (1.5 + info.Position.GetX() + info.Width / 2.0), 1e-6);
        EXPECT_NEAR(anchor.GetY(), 0.25, 1e-6);
    }
}

TEST_F(TextAlongPath, AlongAnArcTheLettersKeepTheirBaselineSpacing)
{
    auto circle = std::make_unique<CCircleCut>();
    circle->SetCenter(CDPoint2D(0.0, 0.0));
    circle->SetRadius(3.0);
    const CSharedPointerWContainer path(std::move(circle));
    // The circle's circumference is about 18.85, and all six letters are expected to fit on it.
    LayBoth("Around", path);
    const CTextCut::CLayout placed = Lay(TextOf(text));
    ASSERT_EQ(placed.Letters.size(), 6U);
    double previousAngle = 0.0;
    for (std::size_t i = 0; i < placed.Letters.size(); ++i) {
        SCOPED_TRACE(i);
        const CDPoint2D anchor = Anchor(placed, i);
        // On the circle (as flattened), whose outline the text walks clockwise.
        EXPECT_NEAR(anchor.GetDistance(CDPoint2D(0.0, 0.0)), 3.0, 0.01);
        // The start of the text on the circle is not assumed. Angles are compared between
        // neighbours, so the first letter merely supplies the starting value.
        const double angle = std::atan2(anchor.GetY(), anchor.GetX());
        if (i > 0) {
            const CTextCut::CGlyphInfo& a = placed.Positions[i - 1];
            const CTextCut::CGlyphInfo& b = placed.Positions[i];
            // The distance between the middles of two black boxes on the flat baseline is the arc
            // length expected between them, because each letter is anchored by its middle.
            const double along =
                (b.Position.GetX() + b.Width / 2.0) - (a.Position.GetX() + a.Width / 2.0);
            // Walking clockwise lowers the angle, so the difference is normally positive. Where
            // atan2 jumps from -pi to pi it turns negative: from -3.0 to 3.1 it is -6.1, and a
            // full turn added gives about 0.18.
            double turned = previousAngle - angle;
            if (turned < 0.0) turned += 2.0 * std::numbers::pi;
            // Angle times radius gives the arc length. The tolerance leaves room for the circle
            // being flattened into chords, which are slightly shorter than their arcs.
            EXPECT_NEAR(turned * 3.0, along, 0.01);
        }
        previousAngle = angle;
    }
}

TEST_F(TextAlongPath, AnOpenPathTooShortDropsTheLettersBeyondItsEnd)
{
    const CSharedPointerWContainer path = MakeLinePath({0, 0}, {2, 0});
    LayBoth("HHHHHH", path);
    const CTextCut::CLayout placed = Lay(TextOf(text));
    // Some letters must fit and some must not, or the checks on the last one kept and the first
    // one dropped would have nothing to look at.
    ASSERT_FALSE(placed.Letters.empty());
    ASSERT_LT(placed.Letters.size(), 6U);
    EXPECT_EQ(placed.Positions.size(), placed.Letters.size());
    const CTextCut::CGlyphInfo& last = placed.Positions.back();
    // The middle of the black box decides, so a kept letter may stick out past the end by up to
    // half its width. At a width of 0.6 a pen at 1.6 gives 1.9 and stays, while one at 1.8 gives
    // 2.1 and is dropped.
    EXPECT_LE(last.Position.GetX() + last.Width / 2.0, 2.0);
    // Letters are dropped from the end of the text, so the number placed is also the index of the
    // first one missing.
    const CTextCut::CGlyphInfo& dropped = horizontal.Positions[placed.Letters.size()];
    EXPECT_GT(dropped.Position.GetX() + dropped.Width / 2.0, 2.0);
}

TEST_F(TextAlongPath, WithoutItsPathTheTextIsLaidHorizontally)
{
    const CSharedPointerWContainer path = MakeLinePath({0, 0}, {20, 0});
    LayBoth("Gone", path);
    TextOf(text).SetOrigin(CDPoint2D(-4.0, 2.0));
    TextOf(text).SetRotation(1.0);
    // Leaving the path out of the registered cuts makes it unfindable while the text is still set
    // to follow one. That is the state in which it falls back to the flat layout.
    SetRegistered({text});
    const CDAxisAlignedRect box = BoxOf(Lay(TextOf(text)).Letters);
    EXPECT_NEAR(box.GetCenter().GetX(), -4.0, 1e-3);
    EXPECT_NEAR(box.GetCenter().GetY(), 2.0, 1e-3);
    // A rotation of 1.0 would change the width of the box. The same width as in the unrotated
    // layout shows that the fallback takes the origin into account but not the rotation.
    EXPECT_NEAR(box.GetWidth(), BoxOf(horizontal.Letters).GetWidth(), 1e-6) << "not rotated";
}

TEST_F(TextAlongPath, TextsFollowingEachOtherFromAFileDoNotRecurse)
{
    // The lookup stands for the ids met while reading a file and leads from an id to the cut that
    // carries it.
    CFakeLookup reading;
    const CSharedPointerWContainer first = MakeText("One");
    const CSharedPointerWContainer second = MakeText("Two");
    // Both ids must exist before the loop, because each text's saved form names the id of the
    // other.
    first->GetCut()->AssignNewGUID();
    second->GetCut()->AssignNewGUID();
    // Files can name any path: each text names the other.
    for (const auto& [cut, other] : {std::pair{first, second}, std::pair{second, first}}) {
        // The link is made by editing the saved text, not through SetPathCut, so that the loop of
        // references arises in the way a file would bring it in.
        std::string saved = shapecuttest::WriteText(*cut->GetCut());
        saved = shapecuttest::Replace(
            saved, "<PathGUID>0<", "<PathGUID>" + std::to_string(other->GetCut()->GetGUID()) + "<");
        saved = shapecuttest::Replace(saved, "<CurveType>0<", "<CurveType>2<");
        // At this point the id is merely read. It becomes a link in ResolveReferences, when the
        // other text can be looked up.
        ASSERT_TRUE(shapecuttest::ReadTextInto(*cut->GetCut(), saved).Succeeded());
        reading.ids[static_cast<std::uint32_t>(cut->GetCut()->GetGUID())] = cut;
    }
    SetRegistered({first, second});
    // Both texts are read before either is resolved, since each must find the other. The order
    // then decides which link survives: the first to be resolved keeps its path.
    const CResultWMessages firstRead = first->GetCut()->ResolveReferences(reading);
    const CResultWMessages secondRead = second->GetCut()->ResolveReferences(reading);
    // The first follows the second; the second cannot follow the first without depending on its
    // own dependent, so it is laid without a path, says so, and each side of the link agrees.
    EXPECT_EQ(firstRead.GetState(), CResult::OK);
    ASSERT_EQ(secondRead.GetWarnings().size(), 1U);
    EXPECT_NE(secondRead.GetWarnings().front().find(
                  "id " + std::to_string(first->GetCut()->GetGUID()) + " leads back"),
              std::string::npos)
        << secondRead.GetWarnings().front();
    // The link is checked from both ends: the follower names its path and the path knows its
    // dependent. For the refused direction neither side may remain.
    ASSERT_EQ(TextOf(first).GetPathCut(), second);
    EXPECT_TRUE(second->GetCut()->HasDependent(first));
    EXPECT_TRUE(TextOf(second).GetPathLink().IsNull());
    EXPECT_FALSE(first->GetCut()->HasDependent(second));
    // Building an outline of a text on a path needs the path's outline. Had both links been kept,
    // these calls would lead back into each other without end.
    EXPECT_FALSE(first->GetCut()->GetOutline().IsEmpty());
    EXPECT_FALSE(second->GetCut()->GetOutline().IsEmpty());
}

}  // namespace
