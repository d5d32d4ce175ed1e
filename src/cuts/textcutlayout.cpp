// The glyph layout of CTextCut: characters to glyphs, a pen advanced by the glyph metrics,
// kerning and letter spacing, and a placement of every letter horizontally, vertically or along
// the path cut. Placements are worked out on the cached glyph boxes first; each glyph's contours
// are then copied once, straight to where they belong.
#include "cuts/textcut.h"
#include "cuts/textfont.h"
#include "geometry/axisalignedrect.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/pointsequence.h"
#include "geometry/pointsequencewalk.h"
#include "geometry/polygonwithholes.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <optional>
#include <vector>

namespace {

// A quarter turn in single precision, as the perpendicular of the path offset is taken.
constexpr double kQuarterTurn = static_cast<double>(1.5707964F);

// The code points of UTF-8 text; a malformed sequence gives one U+FFFD per bad byte.
std::vector<char32_t> DecodeUtf8(const std::string& text)
{
    std::vector<char32_t> out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        int length = 1;
        char32_t code = lead;
        if (lead >= 0xF0 && lead < 0xF8) {
            length = 4;
            code = lead & 0x07U;
        } else if (lead >= 0xE0 && lead < 0xF0) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xC0 && lead < 0xE0) {
            length = 2;
            code = lead & 0x1FU;
        } else if (lead >= 0x80) {
            length = 0;
        }
        bool valid = length > 0 && i + static_cast<std::size_t>(length) <= text.size();
        for (int k = 1; valid && k < length; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            valid = (next & 0xC0U) == 0x80U;
            code = (code << 6U) | (next & 0x3FU);
        }
        if (!valid) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(code);
        i += static_cast<std::size_t>(length);
    }
    return out;
}

// x' = xx·x + xy·y + dx, y' = yx·x + yy·y + dy.
struct CAffine
{
    double xx = 1.0;
    double xy = 0.0;
    double yx = 0.0;
    double yy = 1.0;
    double dx = 0.0;
    double dy = 0.0;

    CDPoint2D operator()(const CDPoint2D& p) const
    {
        return {xx * p.GetX() + xy * p.GetY() + dx, yx * p.GetX() + yy * p.GetY() + dy};
    }
    static CAffine Translation(const CDPoint2D& by) { return {1, 0, 0, 1, by.GetX(), by.GetY()}; }
    static CAffine Scale(double factor) { return {factor, 0, 0, factor, 0, 0}; }
    // Turns by angle about centre.
    static CAffine Rotation(double angle, const CDPoint2D& centre)
    {
        const double c = std::cos(angle);
        const double s = std::sin(angle);
        return {c,
                -s,
                s,
                c,
                centre.GetX() - c * centre.GetX() + s * centre.GetY(),
                centre.GetY() - s * centre.GetX() - c * centre.GetY()};
    }
    // This map applied after first.
    [[nodiscard]] CAffine After(const CAffine& first) const
    {
        return {xx * first.xx + xy * first.yx,      xx * first.xy + xy * first.yy,
                yx * first.xx + yy * first.yx,      yx * first.xy + yy * first.yy,
                xx * first.dx + xy * first.dy + dx, yx * first.dx + yy * first.dy + dy};
    }
};

// A letter: its glyph and the pen (pixels) where it was laid.
struct CLaidGlyph
{
    const CTextFont::CGlyph* glyph;
    double pen;
};

// The segments of one layout in two blocks. Letters hand out pointers into them that share the
// blocks' ownership, so a layout of many thousand segments costs two allocations instead of one
// per segment. The blocks are sized before the first segment goes in and never grow, so no
// pointer into them moves.
struct CSegmentStore
{
    std::vector<CDCubicSpline> curves;
    std::vector<CDLine2D> lines;
};

// A placed copy of a cached glyph contour, its segments kept in the store.
CTextCut::CContour PlaceContour(const CTextFont::CContour& source, const CAffine& map,
                                const std::shared_ptr<CSegmentStore>& store)
{
    CTextCut::CContour contour;
    contour.reserve(source.size());
    for (const auto& segment : source) {
        if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment.get())) {
            assert(store->curves.size() < store->curves.capacity() && "the store never grows");
            CDCubicSpline& copy = store->curves.emplace_back(*spline);
            for (CDPoint2D& point : copy.GetPoints())
                point = map(point);
            contour.emplace_back(store, &copy);
        } else {
            assert(store->lines.size() < store->lines.capacity() && "the store never grows");
            const auto& line = static_cast<const CDLine2D&>(*segment);
            CDLine2D& copy = store->lines.emplace_back(map(line.GetStart()), map(line.GetEnd()));
            contour.emplace_back(store, &copy);
        }
    }
    return contour;
}

CDAxisAlignedRect Union(const std::vector<CDAxisAlignedRect>& boxes)
{
    CDAxisAlignedRect all;
    for (const CDAxisAlignedRect& box : boxes)
        all |= box;
    return all;
}

// The handle beside a laid letter: (x + 1.75 w, y + 0.5 h) before placement.
CDPoint2D EndHandleOf(const CTextCut::CGlyphInfo& info)
{
    return {info.Position.GetX() + 1.75 * info.Width, info.Position.GetY() + 0.5 * info.Height};
}

// The texts whose path sequence is being found on this thread: a text met again there would lay
// itself out without end, so it is laid without its path instead.
thread_local std::vector<const CTextCut*> t_pathWalks;

// The letters of the characters, laid by a pen that runs in the font's pixels, their positions
// and the blanks put into out. A character the font cannot give at all does not move the pen,
// but spacing still does.
std::vector<CLaidGlyph> LayGlyphs(CTextFont& font, const std::vector<char32_t>& characters,
                                  double scale, double spacingPixels, CTextCut::CLayout& out)
{
    std::vector<CLaidGlyph> laid;
    double pen = 0.0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t character = characters[i];
        const bool last = i + 1 == characters.size();
        const char32_t next = last ? U'\0' : characters[i + 1];
        const CTextFont::CGlyph& glyph = font.GetGlyph(character);
        if (glyph.loaded && !glyph.contours.empty()) {
            laid.push_back({&glyph, pen});
            out.Positions.push_back(CTextCut::CGlyphInfo{
                CDPoint2D(pen * scale, 0.0), glyph.blackBoxX * scale, glyph.blackBoxY * scale});
            if (!last) pen += glyph.advance + glyph.originX + font.GetKerning(character, next);
        } else if (glyph.loaded) {
            if (!laid.empty()) out.Spaces.push_back(static_cast<int>(laid.size()) - 1);
            pen += glyph.advance + glyph.originX + font.GetKerning(character, next);
        }
        pen += spacingPixels;
    }
    return laid;
}

// Every letter's box in model units, before it is placed.
std::vector<CDAxisAlignedRect> UnplacedBoxes(const std::vector<CLaidGlyph>& laid, double scale)
{
    std::vector<CDAxisAlignedRect> boxes;
    boxes.reserve(laid.size());
    for (const CLaidGlyph& letter : laid) {
        const CTextFont::CGlyph& glyph = *letter.glyph;
        boxes.emplace_back((glyph.left + letter.pen) * scale, glyph.top * scale,
                           (glyph.right + letter.pen) * scale, glyph.bottom * scale);
    }
    return boxes;
}

// Where each letter goes: one map per letter from the unplaced model coordinates, and the two
// handle points (each left as it was where a placement does not set it).
struct CPlacement
{
    std::vector<CAffine> places;
    CDPoint2D startHandle;
    CDPoint2D endHandle;

    void PlaceAll(const CAffine& map)
    {
        for (CAffine& place : places)
            place = map.After(place);
    }
};

// The letters on a line, their boxes centred on origin.
void PlaceHorizontally(const CDPoint2D& origin, const CDAxisAlignedRect& bounds,
                       const CTextCut::CLayout& out, CPlacement& placement)
{
    const CDPoint2D by = origin - bounds.GetCenter();
    placement.PlaceAll(CAffine::Translation(by));
    placement.endHandle = EndHandleOf(out.Positions.back()) + by;
}

// The letters stacked downwards, gap apart and blank more for each blank after a letter, the
// column centred on origin.
void PlaceVertically(const std::vector<CDAxisAlignedRect>& boxes, const std::vector<int>& spaces,
                     double gap, double blank, const CDPoint2D& origin, CPlacement& placement)
{
    double along = 0.0;
    std::vector<CDAxisAlignedRect> stacked;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CDPoint2D by = CDPoint2D(0.0, along) - boxes[i].GetCenter();
        placement.places[i] = CAffine::Translation(by);
        stacked.emplace_back(boxes[i].GetCenter() + by, boxes[i].GetWidth(), boxes[i].GetHeight());
        along -= boxes[i].GetHeight() / 2.0 + gap;
        if (i + 1 < boxes.size()) along -= boxes[i + 1].GetHeight() / 2.0;
        const auto blanks = std::count(spaces.begin(), spaces.end(), static_cast<int>(i));
        along -= static_cast<double>(blanks) * (blank - gap);
    }
    const CDAxisAlignedRect column = Union(stacked);
    const CDPoint2D by = origin - column.GetCenter();
    placement.PlaceAll(CAffine::Translation(by));
    placement.endHandle =
        CDPoint2D(column.GetCenter().GetX(),
                  column.GetCenter().GetY() - column.GetHeight() / 2.0 - column.GetWidth() / 2.0) +
        by;
}

// The start, middle and end of a letter of width w at x along the path; false when the middle
// lies beyond the end of an open path. A start before the path's start is the middle; an end
// past the path's end continues the first half of the chord.
bool FindLetterChord(const CDPointSequenceWalk& walk, double x, double w,
                     const CTextCut::CPathInfo& pathInfo, CDPoint2D& start, CDPoint2D& middle,
                     CDPoint2D& end)
{
    const double shift = pathInfo.PathStartShift;
    const bool reverse = pathInfo.PathReverse;
    const bool startFound = walk.GetPointAtDistance(x + shift, reverse, start);
    if (!walk.GetPointAtDistance(x + shift + w / 2.0, reverse, middle)) return false;
    if (!startFound) start = middle;
    if (!walk.GetPointAtDistance(x + shift + w, reverse, end)) {
        const CDPoint2D half = middle - start;
        const double direction = std::atan2(half.GetY(), half.GetX());
        end = middle + CDPoint2D(std::cos(direction), std::sin(direction)) *
                           std::sqrt(half.DotProduct(half));
    }
    return true;
}

// The letters along the path; those from the first whose middle lies beyond the end of an open
// path are dropped.
void PlaceAlongPath(const CDPointSequence& path, const CTextCut::CPathInfo& pathInfo,
                    std::vector<CLaidGlyph>& laid, CTextCut::CLayout& out, CPlacement& placement)
{
    // Three points a letter along the same path: measured once, searched for each.
    const CDPointSequenceWalk walk(path);
    std::vector<CAffine>& places = placement.places;
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const CTextCut::CGlyphInfo& info = out.Positions[i];
        const double x = info.Position.GetX();
        const double w = info.Width;
        CDPoint2D start;
        CDPoint2D middle;
        CDPoint2D end;
        if (!FindLetterChord(walk, x, w, pathInfo, start, middle, end)) {
            laid.resize(i);
            places.resize(i);
            out.Positions.resize(i);
            break;
        }
        const double angle = std::atan2(end.GetY() - start.GetY(), end.GetX() - start.GetX());
        CDPoint2D offset =
            CDPoint2D(std::cos(angle + kQuarterTurn), std::sin(angle + kQuarterTurn)) *
            pathInfo.PathOffset;
        if (pathInfo.PathReverse) offset = -offset;
        // The baseline point half a black box after the pen sits on the path (moved off it by
        // the offset), the letter turned along the chord of its box.
        const CDPoint2D anchor(x + w / 2.0, info.Position.GetY());
        places[i] = CAffine::Translation(middle + offset)
                        .After(CAffine::Rotation(angle, CDPoint2D(0.0, 0.0)))
                        .After(CAffine::Translation(CDPoint2D(0.0, 0.0) - anchor));
        if (i == 0)
            placement.startHandle =
                places[i](CDPoint2D(x - 0.75 * w, info.Position.GetY() + 0.5 * info.Height));
        placement.endHandle = places[i](EndHandleOf(info));
    }
}

// Each letter's glyph contours copied once, straight to where the letter goes, into out.
void CopyPlacedGlyphs(const std::vector<CLaidGlyph>& laid, const std::vector<CAffine>& places,
                      double scale, CTextCut::CLayout& out)
{
    auto store = std::make_shared<CSegmentStore>();
    std::size_t curves = 0;
    std::size_t lines = 0;
    for (const CLaidGlyph& letter : laid) {
        curves += letter.glyph->curveCount;
        lines += letter.glyph->lineCount;
    }
    store->curves.reserve(curves);
    store->lines.reserve(lines);
    out.Letters.reserve(laid.size());
    for (std::size_t i = 0; i < laid.size(); ++i) {
        const CAffine map = places[i]
                                .After(CAffine::Scale(scale))
                                .After(CAffine::Translation(CDPoint2D(laid[i].pen, 0.0)));
        CTextCut::CLetter letter;
        letter.reserve(laid[i].glyph->contours.size());
        for (const CTextFont::CContour& contour : laid[i].glyph->contours)
            letter.push_back(PlaceContour(contour, map, store));
        out.Letters.push_back(std::move(letter));
    }
}

}  // namespace

void CTextCut::BuildGlyphOutlines(CLayout& out) const
{
    assert(out.Letters.empty() && "the layout starts from no letters");
    m_startHandlePoint = CDPoint2D(0.0, 0.0);
    if (!IsDefined()) return;
    const std::shared_ptr<CTextFont> font =
        CTextFont::Open(m_font.Face, m_font.Bold, m_font.Italic, m_sizing);
    if (font == nullptr) return;

    const double scale = ModelUnitsPerPixel();
    const double spacingPixels = std::fabs(m_spacing) > IGNORED_SPACING ? m_spacing / scale : 0.0;
    std::vector<CLaidGlyph> laid = LayGlyphs(*font, DecodeUtf8(m_text), scale, spacingPixels, out);
    if (laid.empty()) return;
    const std::vector<CDAxisAlignedRect> boxes = UnplacedBoxes(laid, scale);
    const CDAxisAlignedRect bounds = Union(boxes);

    CPlacement placement{std::vector<CAffine>(laid.size()), CDPoint2D(0.0, 0.0), m_endHandlePoint};
    switch (m_curveType) {
    case CURVATURE_HORIZONTAL:
        PlaceHorizontally(m_origin, bounds, out, placement);
        break;
    case CURVATURE_VERTICAL: {
        const double inches = CUnits::ConvertLength(1.0, ELengthUnit::Inches, PartUnits());
        // A tenth of an inch per 72 points between letters, three quarters of an inch per 72
        // points for a blank.
        const double gap = m_sizing / 72.0 / 10.0 * inches + m_spacing;
        const double blank = m_sizing * 3.0 / 72.0 / 4.0 * inches;
        PlaceVertically(boxes, out.Spaces, gap, blank, m_origin, placement);
        break;
    }
    case CURVATURE_PATH: {
        CDPointSequence path;
        if (GetPathCut().IsNull())
            PlaceHorizontally(m_origin, bounds, out, placement);
        else if (!GetPathSequence(path))
            placement.PlaceAll(CAffine::Translation(CDPoint2D(0.0, 0.0) - bounds.GetCenter()));
        else
            PlaceAlongPath(path, m_path, laid, out, placement);
        break;
    }
    }

    if (std::fabs(m_rotation) > IGNORED_ROTATION && m_curveType != CURVATURE_PATH) {
        const CAffine turn = CAffine::Rotation(m_rotation, m_origin);
        placement.PlaceAll(turn);
        placement.endHandle = turn(placement.endHandle);
    }
    m_startHandlePoint = placement.startHandle;
    m_endHandlePoint = placement.endHandle;
    CopyPlacedGlyphs(laid, placement.places, scale, out);
}

bool CTextCut::GetPathSequence(CDPointSequence& out) const
{
    const CSharedPointerWContainer path = GetPathCut();
    if (path.IsNull()) return false;
    if (std::find(t_pathWalks.begin(), t_pathWalks.end(), this) != t_pathWalks.end()) return false;

    t_pathWalks.push_back(this);
    struct CPop
    {
        ~CPop() { t_pathWalks.pop_back(); }
    } pop;
    const std::optional<CCutPolygonRep> first =
        path->GetCut()->GetFirstPolygonRepresentation(EToleranceKind::Fine, false);
    if (!first || first->Polygons.empty()) return false;
    CDPolygonWithHoles outline = first->Polygons.front();
    outline.SetOutlineWinding(CDPolygonWithHoles::WINDING_CLOCKWISE);
    out = outline.GetOuter();
    return true;
}
