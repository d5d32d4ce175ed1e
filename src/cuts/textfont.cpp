/*
 * Finds a font file through fontconfig, opens it with FreeType and serves its glyphs as closed
 * contours of lines and cubic curves measured in pixels. Open resolves a face name and style, then
 * shares one font object per face, style and pixel size through tables guarded by CacheMutex.
 * GetGlyph and GetKerning fill per-font caches on demand under the font's own lock. A glyph is
 * emboldened and transformed first, then decomposed, its contours finished and finally measured,
 * and each step relies on the one before. FindInstalledFamily stands apart and tells a real match
 * from a mere substitute.
 */
#include "cuts/textfont.h"

#include "geometry/cubicspline.h"
#include "geometry/line2d.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <cassert>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>
#include <utility>

namespace {

// Two curve handles meeting at more than this angle (2π/3 in single precision) lie within 60
// degrees of a straight line, which a font draws as a smooth joint.
constexpr double kSmoothJointAngle = static_cast<double>(2.0943952F);
// How many faces stay open beyond those in use: enough for a document's few fonts and sizes.
constexpr std::size_t kKeptFaces = 16;

// What fontconfig makes of a face name and style.
struct CResolvedFace
{
    std::string file;
    int index = 0;
    std::string family;
    // Set when fontconfig wants bold to be synthesised because the matched face does not bring it;
    // the matrix below likewise carries a synthetic slant or scaling.
    bool embolden = false;
    bool transformed = false;
    // Entries are 16.16 fixed point, so 0x10000 is 1.0 and the default is the identity.
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
};

using CFaceKey = std::tuple<std::string, bool, bool>;

std::mutex& CacheMutex()
{
    // Being local to the function, the mutex is built on first use and that construction is
    // thread-safe, so callers need not care about the order in which globals are initialised.
    static std::mutex mutex;
    return mutex;
}

// Both caches are guarded by CacheMutex.
std::map<CFaceKey, CResolvedFace>& ResolvedFaces()
{
    static std::map<CFaceKey, CResolvedFace> faces;
    return faces;
}

using CFontKey = std::tuple<std::string, bool, bool, int>;
// Weak pointers let Open find a font that is still alive without keeping it alive. The key holds
// the size in pixels, so point sizes that round to the same pixel size share a font.
std::map<CFontKey, std::weak_ptr<CTextFont>>& OpenFonts()
{
    static std::map<CFontKey, std::weak_ptr<CTextFont>> fonts;
    return fonts;
}
// Strong references to recently opened fonts, so one is not closed and reopened each time its last
// user lets go.
std::deque<std::shared_ptr<CTextFont>>& KeptFonts()
{
    static std::deque<std::shared_ptr<CTextFont>> kept;
    return kept;
}

// The caller owns the returned pattern and must destroy it. Fontconfig answers with the nearest
// font it has, so a result does not mean that the requested face exists.
FcPattern* MatchFace(const std::string& face, bool bold, bool italic)
{
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return nullptr;
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcPatternAddInteger(pattern, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pattern, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pattern, FC_SCALABLE, FcTrue);
    // Both substitutions have to run before FcFontMatch: the first applies the configured aliases
    // and rules, the second fills in the properties the request left open.
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    return match;
}

bool ResolveFace(const std::string& face, bool bold, bool italic, CResolvedFace& out)
{
    if (FcInit() == FcFalse) return false;
    FcPattern* match = MatchFace(face, bold, italic);
    if (match == nullptr) return false;
    // These strings belong to the match pattern and die with it, which is why they are copied into
    // out before the pattern is destroyed below.
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    const bool found = FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch;
    if (found) {
        out.file = reinterpret_cast<const char*>(file);
        if (FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch)
            out.family = reinterpret_cast<const char*>(family);
        FcPatternGetInteger(match, FC_INDEX, 0, &out.index);
        FcBool embolden = FcFalse;
        if (FcPatternGetBool(match, FC_EMBOLDEN, 0, &embolden) == FcResultMatch)
            out.embolden = embolden == FcTrue;
        FcMatrix* matrix = nullptr;
        if (FcPatternGetMatrix(match, FC_MATRIX, 0, &matrix) == FcResultMatch &&
            matrix != nullptr) {
            out.transformed = true;
            // Converts to 16.16 fixed point: a slant of 0.2 becomes 13107, from 0.2 × 65536 =
            // 13107.2.
            out.matrix.xx = static_cast<FT_Fixed>(std::lround(matrix->xx * 0x10000));
            out.matrix.xy = static_cast<FT_Fixed>(std::lround(matrix->xy * 0x10000));
            out.matrix.yx = static_cast<FT_Fixed>(std::lround(matrix->yx * 0x10000));
            out.matrix.yy = static_cast<FT_Fixed>(std::lround(matrix->yy * 0x10000));
        }
    }
    FcPatternDestroy(match);
    return found;
}

// Family names compare as fontconfig compares them: ignoring case and blanks.
bool SameFamilyName(const FcChar8* a, const FcChar8* b)
{
    // "DejaVu Sans" and "dejavusans" both fold to the same string. FcChar8 is unsigned, so bytes
    // above 127 stay within the range tolower accepts.
    const auto folded = [](const FcChar8* name) {
        std::string out;
        for (const FcChar8* c = name; *c != 0; ++c)
            if (*c != ' ') out.push_back(static_cast<char>(std::tolower(*c)));
        return out;
    };
    return folded(a) == folded(b);
}

CDPoint2D ToPoint(const FT_Vector* v)
{
    // FreeType's 26.6 units hold 64 steps per pixel: 96 becomes 1.5.
    return {static_cast<double>(v->x) / 64.0, static_cast<double>(v->y) / 64.0};
}

// Collects FT_Outline_Decompose's moves and curves into contours.
struct CDecomposer
{
    std::vector<CTextFont::CContour> contours;
    // One list per contour, opened by MoveTo; the other callbacks append to the last one.
    std::vector<std::vector<std::shared_ptr<CDPath2D>>> building;
    // Where the previous segment ended, in pixels. FreeType passes only end points and controls,
    // so each callback takes its start from here and must move it on.
    CDPoint2D current;

    static int MoveTo(const FT_Vector* to, void* user)
    {
        auto& self = *static_cast<CDecomposer*>(user);
        self.building.emplace_back();
        self.current = ToPoint(to);
        // Zero lets the decomposition go on; any other value would abort it.
        return 0;
    }
    static int LineTo(const FT_Vector* to, void* user)
    {
        auto& self = *static_cast<CDecomposer*>(user);
        const CDPoint2D end = ToPoint(to);
        // The decomposer closes every contour with a line, also when it is already closed.
        if (end == self.current || self.building.empty()) return 0;
        self.building.back().push_back(std::make_shared<CDLine2D>(self.current, end));
        self.current = end;
        return 0;
    }
    static int ConicTo(const FT_Vector* control, const FT_Vector* to, void* user)
    {
        auto& self = *static_cast<CDecomposer*>(user);
        if (self.building.empty()) return 0;
        // Raises the quadratic to a cubic of the same shape, each handle two thirds of the way
        // from its end point to the control point. Along one axis, 0, 3, 0 gives handles 2 and 2,
        // and both forms pass through 1.5 at the middle.
        const CDPoint2D a = self.current;
        const CDPoint2D b = ToPoint(control);
        const CDPoint2D c = ToPoint(to);
        self.building.back().push_back(std::make_shared<CDCubicSpline>(
            a, a + (b - a) * (2.0 / 3.0), b + (c - b) * (1.0 / 3.0), c));
        self.current = c;
        return 0;
    }
    static int CubicTo(const FT_Vector* control1, const FT_Vector* control2, const FT_Vector* to,
                       void* user)
    {
        auto& self = *static_cast<CDecomposer*>(user);
        if (self.building.empty()) return 0;
        const CDPoint2D end = ToPoint(to);
        self.building.back().push_back(std::make_shared<CDCubicSpline>(
            self.current, ToPoint(control1), ToPoint(control2), end));
        self.current = end;
        return 0;
    }
};

CDPoint2D SegmentStart(const CDPath2D& segment)
{
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment))
        return spline->GetPoints()[0];
    // The cast is unchecked: the contours hold only lines and cubic splines, as these are the only
    // segments created here. A third kind would have to be handled in each of these helpers.
    return static_cast<const CDLine2D&>(segment).GetStart();
}

CDPoint2D SegmentEnd(const CDPath2D& segment)
{
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment))
        return spline->GetPoints()[3];
    return static_cast<const CDLine2D&>(segment).GetEnd();
}

void MoveSegmentEnd(CDPath2D& segment, const CDPoint2D& to, bool atStart)
{
    if (auto* spline = dynamic_cast<CDCubicSpline*>(&segment)) {
        spline->MoveEndPoint(to, atStart);
        return;
    }
    auto& line = static_cast<CDLine2D&>(segment);
    if (atStart)
        line.SetStart(to);
    else
        line.SetEnd(to);
}

// The exact extent of a cubic Bezier along one axis, from its end points and the roots of the
// derivative.
void CubicExtent(double p0, double p1, double p2, double p3, double& low, double& high)
{
    low = std::min(p0, p3);
    high = std::max(p0, p3);
    // The derivative divided by three, written as a·t² + b·t + c. For 0, 4, 4, 0 this gives a = 0,
    // b = -8 and c = 4, so t = 0.5 and the extent reaches 3, not the 4 of the handles.
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    // -1 stands for no root, since the loop below takes only values strictly between 0 and 1; the
    // end points are already counted.
    double roots[2] = {-1.0, -1.0};
    // With a close to zero the quadratic formula would divide by almost nothing, so the linear
    // equation is solved instead. If b vanishes too, there is no turning point to find.
    if (std::fabs(a) < 1e-12) {
        if (std::fabs(b) > 1e-12) roots[0] = -c / b;
    } else {
        const double discriminant = b * b - 4.0 * a * c;
        if (discriminant >= 0.0) {
            const double root = std::sqrt(discriminant);
            roots[0] = (-b + root) / (2.0 * a);
            roots[1] = (-b - root) / (2.0 * a);
        }
    }
    for (const double t : roots) {
        if (!(t > 0.0 && t < 1.0)) continue;
        const double u = 1.0 - t;
        const double value =
            u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
        low = std::min(low, value);
        high = std::max(high, value);
    }
}

// The glyph's extent and segment counts from its finished contours.
void MeasureGlyph(CTextFont::CGlyph& glyph)
{
    // Starts as an inverted box that the first segment replaces. Without segments left stays
    // greater than right, and the glyph keeps its default extent.
    double left = HUGE_VAL;
    double bottom = HUGE_VAL;
    double right = -HUGE_VAL;
    double top = -HUGE_VAL;
    for (const CTextFont::CContour& contour : glyph.contours) {
        for (const auto& segment : contour) {
            if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment.get())) {
                const auto p = spline->GetPoints();
                double low = 0.0;
                double high = 0.0;
                CubicExtent(p[0].GetX(), p[1].GetX(), p[2].GetX(), p[3].GetX(), low, high);
                left = std::min(left, low);
                right = std::max(right, high);
                CubicExtent(p[0].GetY(), p[1].GetY(), p[2].GetY(), p[3].GetY(), low, high);
                bottom = std::min(bottom, low);
                top = std::max(top, high);
                // The layout reserves its segment blocks from curveCount and lineCount and hands
                // out pointers into them. A segment missed here would make a block grow and leave
                // those pointers dangling.
                ++glyph.curveCount;
                continue;
            }
            const auto& line = static_cast<const CDLine2D&>(*segment);
            ++glyph.lineCount;
            for (const CDPoint2D& p : {line.GetStart(), line.GetEnd()}) {
                left = std::min(left, p.GetX());
                right = std::max(right, p.GetX());
                bottom = std::min(bottom, p.GetY());
                top = std::max(top, p.GetY());
            }
        }
    }
    if (left > right) return;
    glyph.left = left;
    glyph.bottom = bottom;
    glyph.right = right;
    glyph.top = top;
}

// Brings one contour to the contract's form: outer loops counter-clockwise, closed, joints
// shared and smooth where the font drew them nearly straight.
void FinishContour(std::vector<std::shared_ptr<CDPath2D>>& contour, bool reverse)
{
    // Too short to enclose anything; LoadGlyph drops such a contour afterwards.
    if (contour.size() < 2) return;
    // Both reversals are needed: turning only the segments, or only their order, would leave ends
    // that no longer meet.
    if (reverse) {
        for (const auto& segment : contour)
            segment->Reverse();
        std::reverse(contour.begin(), contour.end());
    }
    const CDPoint2D end = SegmentEnd(*contour.back());
    const CDPoint2D start = SegmentStart(*contour.front());
    // Only a gap wider than the limit gets a line of its own; a smaller one is absorbed when the
    // loop below pulls the two ends together.
    if (!end.IsNear(start, CTextFont::CLOSE_GAP_PIXELS))
        contour.push_back(std::make_shared<CDLine2D>(end, start));

    for (std::size_t i = 0; i < contour.size(); ++i) {
        CDPath2D& current = *contour[i];
        // The remainder pairs the last segment with the first, so the closing joint is treated
        // like the others.
        CDPath2D& next = *contour[(i + 1) % contour.size()];
        // Both ends move to the midpoint and then share exactly the same coordinates: a gap of
        // 0.02 shifts each of them by 0.01.
        const CDPoint2D middle = (SegmentEnd(current) + SegmentStart(next)) * 0.5;
        MoveSegmentEnd(current, middle, false);
        MoveSegmentEnd(next, middle, true);
        auto* curveIn = dynamic_cast<CDCubicSpline*>(&current);
        auto* curveOut = dynamic_cast<CDCubicSpline*>(&next);
        if (curveIn == nullptr || curveOut == nullptr) continue;
        // Both handles are taken as seen from the joint, so a straight run gives opposite vectors
        // and an angle of π, while a square corner gives π/2 and stays sharp. A handle lying on
        // the joint gives an angle of 0 and counts as a corner too.
        const CDPoint2D a = curveIn->GetPoints()[2] - middle;
        const CDPoint2D b = curveOut->GetPoints()[1] - middle;
        if (std::abs(std::atan2(a.CrossProduct(b), a.DotProduct(b))) > kSmoothJointAngle) {
            curveIn->SetSmoothAt(3, true);
            curveOut->SetSmoothAt(0, true);
            curveIn->SmoothJoin(*curveOut, 2);
        }
    }
}

}  // namespace

// Each font owns a FreeType library as well as a face, so fonts share no FreeType state and a lock
// per font is enough.
struct CTextFont::CImpl
{
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    bool embolden = false;
    bool transformed = false;
    FT_Matrix matrix{0x10000, 0, 0, 0x10000};
    // FreeType faces are not safe to share between threads: every use of face holds this lock.
    std::mutex mutex;
    // Failed loads are stored as well, with loaded false, so a bad glyph is not tried again.
    std::unordered_map<char32_t, CGlyph> glyphs;
    std::unordered_map<std::uint64_t, int> kerning;

    ~CImpl()
    {
        // The face goes first because closing the library also destroys the faces it still holds.
        // The null checks cover an Open that failed halfway.
        if (face != nullptr) FT_Done_Face(face);
        if (library != nullptr) FT_Done_FreeType(library);
    }

    CGlyph LoadGlyph(char32_t character) const;
};

// The caller must hold the mutex, since loading overwrites the face's single glyph slot. A result
// with loaded false means no usable outline; loaded without contours means a blank, which the
// layout records as a space.
CTextFont::CGlyph CTextFont::CImpl::LoadGlyph(char32_t character) const
{
    CGlyph glyph;
    // Gives 0 for a character the font lacks, which loads the font's missing-glyph shape rather
    // than failing.
    const FT_UInt index = FT_Get_Char_Index(face, character);
    // Without hinting the outline is not bent to the pixel grid, which matters because it is
    // scaled to model units later. Embedded bitmaps are refused because only outlines can be cut.
    if (FT_Load_Glyph(face, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return glyph;
    FT_Outline& outline = slot->outline;
    FT_Pos advance = slot->advance.x;
    if (embolden) {
        // The strength FreeType's own synthetic bold uses: a 24th of the em.
        const FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&outline, strength);
        advance += strength;
    }
    if (transformed) FT_Outline_Transform(&outline, &matrix);

    glyph.loaded = true;
    // Rounds 26.6 units to the nearest pixel, 32 being half of one: 664 (10.375) gives 10 and 680
    // (10.625) gives 11.
    glyph.advance = static_cast<int>((advance + 32) >> 6);
    if (outline.n_contours == 0) return glyph;

    FT_BBox box;
    // The control box includes curve handles, so it can be larger than the exact extent
    // MeasureGlyph finds. It is rounded outwards to whole pixels: xMin -10 and xMax 650 give
    // originX -1 and blackBoxX 12.
    FT_Outline_Get_CBox(&outline, &box);
    glyph.originX = static_cast<int>(std::floor(static_cast<double>(box.xMin) / 64.0));
    glyph.blackBoxX =
        static_cast<int>(std::ceil(static_cast<double>(box.xMax) / 64.0)) - glyph.originX;
    glyph.blackBoxY = static_cast<int>(std::ceil(static_cast<double>(box.yMax) / 64.0)) -
                      static_cast<int>(std::floor(static_cast<double>(box.yMin) / 64.0));

    // Quadratic-outline fonts run their outer loops clockwise, cubic ones counter-clockwise;
    // turning the former round gives every font the same holes.
    const bool reverse = FT_Outline_Get_Orientation(&outline) == FT_ORIENTATION_TRUETYPE;
    const FT_Outline_Funcs functions{&CDecomposer::MoveTo,
                                     &CDecomposer::LineTo,
                                     &CDecomposer::ConicTo,
                                     &CDecomposer::CubicTo,
                                     0,
                                     0};
    CDecomposer decomposer;
    if (FT_Outline_Decompose(&outline, &functions, &decomposer) != 0) {
        // Advance and box are already set at this point, but the layout checks loaded first and so
        // does not use them.
        glyph.loaded = false;
        return glyph;
    }
    for (auto& contour : decomposer.building) {
        FinishContour(contour, reverse);
        if (contour.size() < 2) continue;
        glyph.contours.emplace_back(contour.begin(), contour.end());
    }
    // Must come after FinishContour, which may add a closing line and shifts joints; measured
    // earlier, the counts and the extent could be too small.
    MeasureGlyph(glyph);
    return glyph;
}

CTextFont::CTextFont(std::unique_ptr<CImpl> impl, std::string family, std::string file,
                     int emPixels)
    : m_impl(std::move(impl)),
      m_family(std::move(family)),
      m_file(std::move(file)),
      m_emPixels(emPixels)
{}

CTextFont::~CTextFont() = default;

// Returns null when no face can be resolved or its file cannot be opened at this size. CacheMutex
// is held throughout, so two threads asking for the same font get one object.
std::shared_ptr<CTextFont> CTextFont::Open(const std::string& face, bool bold, bool italic,
                                           int points)
{
    // Sizes below one point count as one, and the result is at least one pixel.
    const int emPixels =
        std::max(1, static_cast<int>(std::lround(std::max(points, 1) * PIXELS_PER_INCH / 72.0)));
    const std::lock_guard lock(CacheMutex());
    const CFontKey fontKey(face, bold, italic, emPixels);
    // A miss leaves an empty entry under the key; it is either filled below or swept out by a
    // later successful open.
    if (auto open = OpenFonts()[fontKey].lock()) return open;

    const CFaceKey faceKey(face, bold, italic);
    auto resolved = ResolvedFaces().find(faceKey);
    if (resolved == ResolvedFaces().end()) {
        CResolvedFace found;
        // Only successes are remembered, so a face that could not be resolved is looked up again
        // next time.
        if (!ResolveFace(face, bold, italic, found)) return nullptr;
        resolved = ResolvedFaces().emplace(faceKey, std::move(found)).first;
    }
    const CResolvedFace& source = resolved->second;

    auto impl = std::make_unique<CImpl>();
    if (FT_Init_FreeType(&impl->library) != 0) return nullptr;
    // On failure impl goes out of scope and its destructor releases whatever was already opened.
    if (FT_New_Face(impl->library, source.file.c_str(), source.index, &impl->face) != 0 ||
        FT_Set_Pixel_Sizes(impl->face, 0, static_cast<FT_UInt>(emPixels)) != 0)
        return nullptr;
    impl->embolden = source.embolden;
    impl->transformed = source.transformed;
    impl->matrix = source.matrix;

    std::shared_ptr<CTextFont> font(
        new CTextFont(std::move(impl), source.family, source.file, emPixels));
    OpenFonts()[fontKey] = font;
    KeptFonts().push_back(font);
    // The oldest opened goes first, and using a font again does not move it back. The 17th font
    // pushes out the first, which lives on, and can still be found in OpenFonts, while someone
    // holds it.
    if (KeptFonts().size() > kKeptFaces) KeptFonts().pop_front();
    std::erase_if(OpenFonts(), [](const auto& entry) { return entry.second.expired(); });
    return font;
}

// The reference is good for as long as the font lives, so callers must keep their shared pointer
// while using it. It may be read without the lock because an entry is not changed once stored.
const CTextFont::CGlyph& CTextFont::GetGlyph(char32_t character) const
{
    const std::lock_guard lock(m_impl->mutex);
    auto found = m_impl->glyphs.find(character);
    if (found == m_impl->glyphs.end())
        found = m_impl->glyphs.emplace(character, m_impl->LoadGlyph(character)).first;
    // Elements of an unordered map keep their address when others are added.
    return found->second;
}

int CTextFont::GetKerning(char32_t left, char32_t right) const
{
    const std::lock_guard lock(m_impl->mutex);
    FT_Face face = m_impl->face;
    if (!FT_HAS_KERNING(face)) return 0;
    // The left character fills the upper 32 bits, so the order counts: A then V gives
    // 0x4100000056, V then A another key.
    const std::uint64_t pair = (static_cast<std::uint64_t>(left) << 32U) | right;
    const auto known = m_impl->kerning.find(pair);
    if (known != m_impl->kerning.end()) return known->second;
    FT_Vector kerning{0, 0};
    // Stays 0 if FreeType reports an error, and that 0 is cached like a real value. Default
    // kerning is already fitted to whole pixels, so the shift loses nothing: -128 gives -2.
    int pixels = 0;
    if (FT_Get_Kerning(face, FT_Get_Char_Index(face, left), FT_Get_Char_Index(face, right),
                       FT_KERNING_DEFAULT, &kerning) == 0)
        pixels = static_cast<int>(kerning.x >> 6);
    m_impl->kerning.emplace(pair, pixels);
    return pixels;
}

// Returns the installed family name in the font's own spelling, or an empty string if fontconfig
// could offer only a fallback. The match is accepted only if one of its family names equals a name
// the request binds strongly.
std::string FindInstalledFamily(const std::string& face)
{
    if (face.empty() || FcInit() == FcFalse) return {};
    FcPattern* pattern = FcPatternCreate();
    if (pattern == nullptr) return {};
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(face.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    std::string installed;
    // The names the request binds strongly are the face itself and the metric-compatible
    // replacements the configuration names for it; the default substitutions bind weakly.
    for (int i = 0; match != nullptr && installed.empty(); ++i) {
        FcChar8* family = nullptr;
        // A font can carry several family names, so each is tried until one fits or the list ends.
        if (FcPatternGetString(match, FC_FAMILY, i, &family) != FcResultMatch) break;
        for (int j = 0; installed.empty(); ++j) {
            FcValue value;
            FcValueBinding binding = FcValueBindingWeak;
            // Reads the pattern after substitution, so the names compared include configured
            // replacements as well as the requested face. The value still belongs to the pattern
            // and is not freed here.
            if (FcPatternGetWithBinding(pattern, FC_FAMILY, j, &value, &binding) != FcResultMatch)
                break;
            if (value.type == FcTypeString && binding != FcValueBindingWeak &&
                SameFamilyName(value.u.s, family))
                installed = reinterpret_cast<const char*>(family);
        }
    }
    // Safe to destroy now that the name has been copied into installed; the match is null if
    // fontconfig found no font.
    if (match != nullptr) FcPatternDestroy(match);
    FcPatternDestroy(pattern);
    return installed;
}

bool IsFontFamilyInstalled(const std::string& face)
{
    return !FindInstalledFamily(face).empty();
}
