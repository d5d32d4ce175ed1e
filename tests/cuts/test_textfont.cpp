// Faces found through fontconfig and glyphs read through FreeType: metrics as FreeType reports
// them, kerning, and contours that run the same way in quadratic and cubic fonts.
#include "cuts/textfont.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "textcutfixtures.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using namespace TEXT_CUT_TEST;

// The metrics of one glyph read straight from FreeType at a 96-pixel em.
struct CFreeTypeMetrics
{
    // All three values are whole pixels, the form in which the glyphs under test hold theirs, so
    // the two can be compared for equality.
    int advance = 0;
    int left = 0;
    int width = 0;
};

// Opens the file the face was found in with FreeType of its own, so the expectations do not go
// through the code under test.
class CFreeTypeFace
{
  public:
    // The steps depend on each other: the library must exist before a face can be opened, and the
    // face before its size can be set. The expectations report a failure but do not stop the
    // constructor.
    explicit CFreeTypeFace(const std::string& file)
    {
        EXPECT_EQ(FT_Init_FreeType(&m_library), 0);
        EXPECT_EQ(FT_New_Face(m_library, file.c_str(), 0, &m_face), 0);
        // A width of 0 tells FreeType to use the height for both. The 96 pixels match the em that
        // a 72-point font reports.
        EXPECT_EQ(FT_Set_Pixel_Sizes(m_face, 0, 96), 0);
    }
    ~CFreeTypeFace()
    {
        // The face goes first: closing the library destroys the faces still open in it, and
        // releasing one afterwards would touch freed memory.
        FT_Done_Face(m_face);
        FT_Done_FreeType(m_library);
    }
    // A copy would hold the same two handles, and both destructors would release them.
    CFreeTypeFace(const CFreeTypeFace&) = delete;
    CFreeTypeFace& operator=(const CFreeTypeFace&) = delete;

    CFreeTypeMetrics Metrics(char32_t character) const
    {
        // Without hinting the outline is not fitted to the pixel grid, and without bitmaps an
        // embedded picture cannot replace it. Each load overwrites the face's one glyph slot, so
        // the numbers are copied out before the next.
        EXPECT_EQ(FT_Load_Char(m_face, character, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP), 0);
        FT_BBox box;
        // The control box encloses the control points as well, so it can be larger than the ink of
        // a curve.
        FT_Outline_Get_CBox(&m_face->glyph->outline, &box);
        CFreeTypeMetrics metrics;
        // FreeType counts in 1/64 pixel: an advance of 3300 is 51.56 pixels and is rounded to 52.
        metrics.advance = static_cast<int>(std::lround(m_face->glyph->advance.x / 64.0));
        // The edges are rounded outwards so that the box still encloses the glyph. With xMin 70
        // and xMax 300 the left edge is 1, the right one 5 and the width 4.
        metrics.left = static_cast<int>(std::floor(box.xMin / 64.0));
        metrics.width = static_cast<int>(std::ceil(box.xMax / 64.0)) - metrics.left;
        return metrics;
    }
    int Kerning(char32_t left, char32_t right) const
    {
        // The vector stays at zero for a face without kerning, so such a pair gives 0.
        FT_Vector kerning{0, 0};
        FT_Get_Kerning(m_face, FT_Get_Char_Index(m_face, left), FT_Get_Char_Index(m_face, right),
                       FT_KERNING_DEFAULT, &kerning);
        // In the default mode the distance is already fitted to whole pixels, so the division
        // loses nothing: -320 / 64 = -5.
        return static_cast<int>(kerning.x / 64);
    }

  private:
    FT_Library m_library = nullptr;
    FT_Face m_face = nullptr;
};

// GetPolygon appends to the array, so the segments build up one closed polygon. The sign of its
// area gives the direction: positive for counter-clockwise.
double ContourArea(const CTextFont::CContour& contour)
{
    CDPoint2DArray points;
    for (const auto& segment : contour)
        segment->GetPolygon(points, EToleranceKind::Coarse, ELengthUnit::Inches, true);
    return SignedArea(points);
}

CDPoint2D StartOf(const CDPath2D& segment)
{
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment))
        return spline->GetPoints()[0];
    return dynamic_cast<const CDLine2D&>(segment).GetStart();
}

CDPoint2D EndOf(const CDPath2D& segment)
{
    // A cubic spline has four control points, and the last of them is where the curve ends.
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment))
        return spline->GetPoints()[3];
    return dynamic_cast<const CDLine2D&>(segment).GetEnd();
}

TEST(TextFont, FacesResolveToInstalledFamilies)
{
    // The second case differs in letter case and has a double blank, so matching must ignore both.
    // A null family means that the face opened is not checked.
    struct CCase
    {
        const char* face;
        const char* family;  // the family actually opened
        bool installed;
        const char* resolved;  // the installed family that stands for the face
    } const cases[] = {
        {kQuadraticFace, "DejaVu Sans", true, "DejaVu Sans"},
        {"dejavu  SANS", "DejaVu Sans", true, "DejaVu Sans"},
        {kCubicFace, "FreeSans", true, "FreeSans"},
        // Not installed, but the configuration names a metric-compatible face for it.
        {"Arial", "Liberation Sans", true, "Liberation Sans"},
        // Unknown: laid in the default face, which does not make it installed.
        {"No Such Face Anywhere", nullptr, false, ""},
    };
    for (const CCase& c : cases) {
        SCOPED_TRACE(c.face);
        const auto font = CTextFont::Open(c.face, false, false, 72);
        ASSERT_NE(font, nullptr);
        // Which face stands in for an unknown name depends on the system's configuration, so it is
        // required to open but not to be a particular one.
        if (c.family != nullptr) {
            EXPECT_EQ(font->GetFamily(), c.family);
        }
        EXPECT_EQ(IsFontFamilyInstalled(c.face), c.installed);
        EXPECT_EQ(FindInstalledFamily(c.face), c.resolved);
        EXPECT_EQ(font->GetEmPixels(), 96);
    }
    EXPECT_FALSE(IsFontFamilyInstalled(""));
    // If the name resolved to a TrueType file instead, the loops over both faces would test one
    // outline format twice without failing.
    EXPECT_NE(CTextFont::Open(kCubicFace, false, false, 72)->GetFile().find(".otf"),
              std::string::npos)
        << "the cubic test face must be the OpenType/CFF one";
}

TEST(TextFont, MetricsAndKerningAreFreeTypes)
{
    for (const char* face : {kQuadraticFace, kCubicFace}) {
        SCOPED_TRACE(face);
        const auto font = CTextFont::Open(face, false, false, 72);
        ASSERT_NE(font, nullptr);
        // The reference opens the very file the font reports, so a substituted face cannot cause a
        // difference in the metrics.
        const CFreeTypeFace reference(font->GetFile());
        for (const char32_t character : std::u32string(U"AVOB8iW")) {
            const CFreeTypeMetrics expected = reference.Metrics(character);
            const CTextFont::CGlyph& glyph = font->GetGlyph(character);
            ASSERT_TRUE(glyph.loaded);
            EXPECT_EQ(glyph.advance, expected.advance);
            EXPECT_EQ(glyph.originX, expected.left);
            EXPECT_EQ(glyph.blackBoxX, expected.width);
        }
        // Kerning belongs to an ordered pair, so A, V and V, A are asked separately; swapped
        // arguments could go unnoticed with one of them.
        EXPECT_EQ(font->GetKerning(U'A', U'V'), reference.Kerning(U'A', U'V'));
        EXPECT_EQ(font->GetKerning(U'V', U'A'), reference.Kerning(U'V', U'A'));
    }
    // The quadratic face kerns the pair; the cubic one has no kerning table.
    EXPECT_LT(CTextFont::Open(kQuadraticFace, false, false, 72)->GetKerning(U'A', U'V'), 0);
    EXPECT_EQ(CTextFont::Open(kCubicFace, false, false, 72)->GetKerning(U'A', U'V'), 0);
}

TEST(TextFont, OuterLoopsRunCounterClockwiseAndHolesClockwiseInEveryFormat)
{
    struct CCase
    {
        char32_t character;
        int holes;
    } const cases[] = {{U'O', 1}, {U'B', 2}, {U'8', 2}, {U'I', 0}, {U'i', 0}};
    for (const char* face : {kQuadraticFace, kCubicFace}) {
        const auto font = CTextFont::Open(face, false, false, 72);
        ASSERT_NE(font, nullptr);
        for (const CCase& c : cases) {
            SCOPED_TRACE(std::string(face) + " " + static_cast<char>(c.character));
            const CTextFont::CGlyph& glyph = font->GetGlyph(c.character);
            int outer = 0;
            int holes = 0;
            double outerArea = 0.0;
            double holeArea = 0.0;
            for (const CTextFont::CContour& contour : glyph.contours) {
                // The sign sorts the contours: positive areas count as outer loops, the rest as
                // holes. The lines below add the size without its sign to the matching sum.
                const double area = ContourArea(contour);
                (area > 0.0 ? outer : holes) += 1;
                (area > 0.0 ? outerArea : holeArea) += std::fabs(area);
            }
            EXPECT_EQ(holes, c.holes);
            // The i consists of a stem and a dot, two outer loops without a hole.
            EXPECT_EQ(outer, c.character == U'i' ? 2 : 1);
            // Counts alone would not notice an O with both contours reversed, as it still has one
            // of each. The areas do, because the larger contour would then be counted as the hole.
            EXPECT_LT(holeArea, outerArea);
        }
    }
}

TEST(TextFont, ContoursAreClosedChainsOfSharedJoints)
{
    for (const char* face : {kQuadraticFace, kCubicFace}) {
        const auto font = CTextFont::Open(face, false, false, 72);
        ASSERT_NE(font, nullptr);
        for (const char32_t character : std::u32string(U"O8@&g")) {
            for (const CTextFont::CContour& contour : font->GetGlyph(character).contours) {
                // With a single segment the joint check below would compare that segment's end
                // with its own start.
                ASSERT_GE(contour.size(), 2U);
                // The index wraps round, so the last segment must end where the first one starts.
                // The points are compared exactly, which asks for the same joint in both segments
                // and not merely a close one.
                for (std::size_t i = 0; i < contour.size(); ++i)
                    EXPECT_EQ(EndOf(*contour[i]), StartOf(*contour[(i + 1) % contour.size()]));
            }
        }
    }
}

TEST(TextFont, BoldAndSizeChangeTheGlyphs)
{
    const auto regular = CTextFont::Open(kQuadraticFace, false, false, 72);
    const auto bold = CTextFont::Open(kQuadraticFace, true, false, 72);
    const auto large = CTextFont::Open(kQuadraticFace, false, false, 144);
    ASSERT_NE(regular, nullptr);
    ASSERT_NE(bold, nullptr);
    ASSERT_NE(large, nullptr);
    // Different files show that the bold glyphs come from a face of their own and not from the
    // regular one made heavier.
    EXPECT_NE(bold->GetFile(), regular->GetFile());
    EXPECT_GT(bold->GetGlyph(U'H').advance, regular->GetGlyph(U'H').advance);
    // The em grows in proportion to the size: 144 * 96 / 72 = 192 pixels.
    EXPECT_EQ(large->GetEmPixels(), 192);
    // Each advance is rounded to whole pixels by itself, so doubling can miss by one: 36.4 gives
    // 36 and doubled 72, while 72.8 gives 73.
    EXPECT_NEAR(large->GetGlyph(U'H').advance, 2 * regular->GetGlyph(U'H').advance, 1);
    // The same face and size is one shared face, glyphs read once.
    EXPECT_EQ(CTextFont::Open(kQuadraticFace, false, false, 72), regular);
    // Equal addresses show that the second call returns the stored glyph and does not read it
    // anew.
    EXPECT_EQ(&regular->GetGlyph(U'H'), &regular->GetGlyph(U'H'));
}

}  // namespace
