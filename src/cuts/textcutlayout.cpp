// The glyph layout of CTextCut: characters to glyph contours, a pen advanced by the glyph
// metrics, kerning and letter spacing, scaled into the part's unit and placed horizontally,
// vertically or along the path cut.
#include "cuts/textcut.h"
#include "cuts/textfont.h"
#include "geometry/axisalignedrect.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"
#include "geometry/pointsequence.h"
#include "geometry/polygonwithholes.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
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
        } else if (lead >= 0xE0) {
            length = 3;
            code = lead & 0x0FU;
        } else if (lead >= 0xC0) {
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

// Applies map to every point of a line or spline segment.
template <class Map>
void MapSegment(CDPath2D& segment, const Map& map)
{
    if (auto* spline = dynamic_cast<CDCubicSpline*>(&segment)) {
        for (CDPoint2D& point : spline->GetPoints())
            point = map(point);
        return;
    }
    auto& line = static_cast<CDLine2D&>(segment);
    line.Set(map(line.GetStart()), map(line.GetEnd()));
}

template <class Map>
void MapLetter(CTextCut::CLetter& letter, const Map& map)
{
    for (CTextCut::CContour& contour : letter)
        for (const auto& segment : contour)
            MapSegment(*segment, map);
}

void TranslateLetter(CTextCut::CLetter& letter, const CDPoint2D& by)
{
    MapLetter(letter, [&by](const CDPoint2D& p) { return p + by; });
}

// The exact extent of a cubic Bezier along one axis, from its end points and the roots of the
// derivative.
void CubicExtent(double p0, double p1, double p2, double p3, double& low, double& high)
{
    low = std::min(p0, p3);
    high = std::max(p0, p3);
    const double a = -p0 + 3.0 * p1 - 3.0 * p2 + p3;
    const double b = 2.0 * (p0 - 2.0 * p1 + p2);
    const double c = p1 - p0;
    std::array<double, 2> roots{-1.0, -1.0};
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

void ExtendBounds(const CDPath2D& segment, double& left, double& bottom, double& right, double& top)
{
    if (const auto* spline = dynamic_cast<const CDCubicSpline*>(&segment)) {
        const auto points = spline->GetPoints();
        double low = 0.0;
        double high = 0.0;
        CubicExtent(points[0].GetX(), points[1].GetX(), points[2].GetX(), points[3].GetX(), low,
                    high);
        left = std::min(left, low);
        right = std::max(right, high);
        CubicExtent(points[0].GetY(), points[1].GetY(), points[2].GetY(), points[3].GetY(), low,
                    high);
        bottom = std::min(bottom, low);
        top = std::max(top, high);
        return;
    }
    const auto& line = static_cast<const CDLine2D&>(segment);
    for (const CDPoint2D& p : {line.GetStart(), line.GetEnd()}) {
        left = std::min(left, p.GetX());
        right = std::max(right, p.GetX());
        bottom = std::min(bottom, p.GetY());
        top = std::max(top, p.GetY());
    }
}

// The box of the letters' curves; unset without segments.
CDAxisAlignedRect LettersBounds(const std::vector<CTextCut::CLetter>& letters)
{
    double left = HUGE_VAL;
    double bottom = HUGE_VAL;
    double right = -HUGE_VAL;
    double top = -HUGE_VAL;
    for (const CTextCut::CLetter& letter : letters)
        for (const CTextCut::CContour& contour : letter)
            for (const auto& segment : contour)
                ExtendBounds(*segment, left, bottom, right, top);
    if (left > right) return {};
    return CDAxisAlignedRect(left, top, right, bottom);
}

// A placed copy of a cached glyph contour, moved by the pen.
CTextCut::CContour PlaceContour(const CTextFont::CContour& source, const CDPoint2D& pen)
{
    CTextCut::CContour contour;
    contour.reserve(source.size());
    for (const auto& segment : source) {
        std::shared_ptr<CDPath2D> copy;
        if (const auto* spline = dynamic_cast<const CDCubicSpline*>(segment.get()))
            copy = std::make_shared<CDCubicSpline>(*spline);
        else
            copy = std::make_shared<CDLine2D>(static_cast<const CDLine2D&>(*segment));
        MapSegment(*copy, [&pen](const CDPoint2D& p) { return p + pen; });
        contour.push_back(std::move(copy));
    }
    return contour;
}

// The texts whose path sequence is being found on this thread: a text met again there would lay
// itself out without end, so it is laid without its path instead.
thread_local std::vector<const CTextCut*> t_pathWalks;

}  // namespace

void CTextCut::BuildGlyphOutlines(CLayout& out) const
{
    assert(out.Letters.empty() && "the layout starts from no letters");
    m_startHandlePoint = CDPoint2D(0.0, 0.0);
    if (!IsDefined()) return;
    const std::shared_ptr<CTextFont> font =
        CTextFont::Open(m_font.Face, m_font.Bold, m_font.Italic, m_sizing);
    if (font == nullptr) return;

    const double unitsPerPixel = ModelUnitsPerPixel();
    const double spacingPixels =
        std::fabs(m_spacing) > IGNORED_SPACING ? m_spacing / unitsPerPixel : 0.0;
    const std::vector<char32_t> characters = DecodeUtf8(m_text);
    double pen = 0.0;
    for (std::size_t i = 0; i < characters.size(); ++i) {
        const char32_t character = characters[i];
        const bool last = i + 1 == characters.size();
        const char32_t next = last ? U'\0' : characters[i + 1];
        const CTextFont::CGlyph* glyph = &font->GetGlyph(character);
        if (glyph->loaded && !glyph->contours.empty()) {
            CLetter letter;
            letter.reserve(glyph->contours.size());
            for (const CTextFont::CContour& contour : glyph->contours)
                letter.push_back(PlaceContour(contour, CDPoint2D(pen, 0.0)));
            out.Letters.push_back(std::move(letter));
            out.Positions.push_back(CGlyphInfo{CDPoint2D(pen, 0.0),
                                               static_cast<double>(glyph->blackBoxX),
                                               static_cast<double>(glyph->blackBoxY)});
            if (!last) pen += glyph->advance + glyph->originX + font->GetKerning(character, next);
        } else if (glyph->loaded) {
            if (!out.Letters.empty())
                out.Spaces.push_back(static_cast<int>(out.Letters.size()) - 1);
            pen += glyph->advance + glyph->originX + font->GetKerning(character, next);
        }
        // A character the font cannot give at all does not move the pen; spacing still does.
        pen += spacingPixels;
    }
    if (out.Letters.empty()) return;

    for (CLetter& letter : out.Letters)
        MapLetter(letter, [unitsPerPixel](const CDPoint2D& p) { return p * unitsPerPixel; });
    for (CGlyphInfo& info : out.Positions) {
        info.Position *= unitsPerPixel;
        info.Width *= unitsPerPixel;
        info.Height *= unitsPerPixel;
    }

    const CDAxisAlignedRect bounds = LettersBounds(out.Letters);
    switch (m_curveType) {
    case CURVATURE_HORIZONTAL:
        PlaceHorizontally(out, bounds);
        break;
    case CURVATURE_VERTICAL:
        PlaceVertically(out);
        break;
    case CURVATURE_PATH:
        PlaceAlongPath(out, bounds);
        break;
    }

    if (std::fabs(m_rotation) > IGNORED_ROTATION && m_curveType != CURVATURE_PATH) {
        const double c = std::cos(m_rotation);
        const double s = std::sin(m_rotation);
        const CDPoint2D origin = m_origin;
        const auto rotate = [c, s, origin](const CDPoint2D& p) {
            const CDPoint2D d = p - origin;
            return CDPoint2D(origin.GetX() + c * d.GetX() - s * d.GetY(),
                             origin.GetY() + s * d.GetX() + c * d.GetY());
        };
        for (CLetter& letter : out.Letters)
            MapLetter(letter, rotate);
        m_endHandlePoint = rotate(m_endHandlePoint);
    }
}

void CTextCut::PlaceHorizontally(CLayout& layout, const CDAxisAlignedRect& bounds) const
{
    const CDPoint2D by = m_origin - bounds.GetCenter();
    for (CLetter& letter : layout.Letters)
        TranslateLetter(letter, by);
    if (!layout.Positions.empty()) {
        const CGlyphInfo& info = layout.Positions.back();
        m_endHandlePoint = CDPoint2D(info.Position.GetX() + 1.75 * info.Width,
                                     info.Position.GetY() + 0.5 * info.Height) +
                           by;
    }
}

void CTextCut::PlaceVertically(CLayout& layout) const
{
    const double inches = CUnits::ConvertLength(1.0, ELengthUnit::Inches, PartUnits());
    // A tenth of an inch per 72 points between letters, and three quarters of an inch per 72
    // points for a blank.
    const double gap = m_sizing / 72.0 / 10.0 * inches + m_spacing;
    const double blank = m_sizing * 3.0 / 72.0 / 4.0 * inches;

    std::vector<CDAxisAlignedRect> boxes;
    boxes.reserve(layout.Letters.size());
    for (const CLetter& letter : layout.Letters)
        boxes.push_back(LettersBounds({letter}));

    double along = 0.0;
    for (std::size_t i = 0; i < layout.Letters.size(); ++i) {
        TranslateLetter(layout.Letters[i], CDPoint2D(0.0, along) - boxes[i].GetCenter());
        along -= boxes[i].GetHeight() / 2.0 + gap;
        if (i + 1 < layout.Letters.size()) along -= boxes[i + 1].GetHeight() / 2.0;
        const auto blanks =
            std::count(layout.Spaces.begin(), layout.Spaces.end(), static_cast<int>(i));
        along -= static_cast<double>(blanks) * (blank - gap);
    }

    const CDAxisAlignedRect column = LettersBounds(layout.Letters);
    const CDPoint2D by = m_origin - column.GetCenter();
    for (CLetter& letter : layout.Letters)
        TranslateLetter(letter, by);
    m_endHandlePoint =
        CDPoint2D(column.GetCenter().GetX(),
                  column.GetCenter().GetY() - column.GetHeight() / 2.0 - column.GetWidth() / 2.0) +
        by;
}

void CTextCut::PlaceAlongPath(CLayout& layout, const CDAxisAlignedRect& bounds) const
{
    if (GetPathCut().IsNull()) {
        PlaceHorizontally(layout, bounds);
        return;
    }
    CDPointSequence path;
    if (!GetPathSequence(path)) {
        const CDPoint2D by = CDPoint2D(0.0, 0.0) - bounds.GetCenter();
        for (CLetter& letter : layout.Letters)
            TranslateLetter(letter, by);
        return;
    }

    const double shift = m_path.PathStartShift;
    const bool reverse = m_path.PathReverse;
    for (std::size_t i = 0; i < layout.Letters.size(); ++i) {
        const CGlyphInfo& info = layout.Positions[i];
        const double x = info.Position.GetX();
        const double y = info.Position.GetY();
        const double w = info.Width;
        const double h = info.Height;
        CDPoint2D start;
        CDPoint2D middle;
        CDPoint2D end;
        const bool startFound = path.GetPointAtDistance(x + shift, reverse, start);
        if (!path.GetPointAtDistance(x + shift + w / 2.0, reverse, middle)) {
            // The middle of the letter lies beyond the end of an open path.
            layout.Letters.erase(layout.Letters.begin() + static_cast<std::ptrdiff_t>(i),
                                 layout.Letters.end());
            layout.Positions.erase(layout.Positions.begin() + static_cast<std::ptrdiff_t>(i),
                                   layout.Positions.end());
            break;
        }
        if (!startFound) start = middle;
        if (!path.GetPointAtDistance(x + shift + w, reverse, end)) {
            const CDPoint2D half = middle - start;
            const double length = std::sqrt(half.DotProduct(half));
            const double direction = std::atan2(half.GetY(), half.GetX());
            end = middle + CDPoint2D(std::cos(direction), std::sin(direction)) * length;
        }
        const double angle = std::atan2(end.GetY() - start.GetY(), end.GetX() - start.GetX());
        CDPoint2D offset =
            CDPoint2D(std::cos(angle + kQuarterTurn), std::sin(angle + kQuarterTurn)) *
            m_path.PathOffset;
        if (reverse) offset = -offset;

        const double c = std::cos(angle);
        const double s = std::sin(angle);
        const CDPoint2D anchor(x + w / 2.0, y);
        const CDPoint2D target = middle + offset;
        const auto place = [c, s, anchor, target](const CDPoint2D& p) {
            const CDPoint2D d = p - anchor;
            return CDPoint2D(target.GetX() + c * d.GetX() - s * d.GetY(),
                             target.GetY() + s * d.GetX() + c * d.GetY());
        };
        if (i == 0) m_startHandlePoint = place(CDPoint2D(x - 0.75 * w, y + 0.5 * h));
        m_endHandlePoint = place(CDPoint2D(x + 1.75 * w, y + 0.5 * h));
        MapLetter(layout.Letters[i], place);
    }
}

bool CTextCut::GetPathSequence(CDPointSequence& out) const
{
    const CSharedPointerWContainer path = GetPathCut();
    if (path.IsNull()) return false;
    if (std::find(t_pathWalks.begin(), t_pathWalks.end(), this) != t_pathWalks.end()) return false;

    std::vector<CCutPolygonRep> representations;
    t_pathWalks.push_back(this);
    struct CPop
    {
        ~CPop() { t_pathWalks.pop_back(); }
    } pop;
    path->GetCut()->GetPolygonRepresentations(representations, EToleranceKind::Fine, false);
    if (representations.empty() || representations.front().Polygons.empty()) return false;
    CDPolygonWithHoles outline = representations.front().Polygons.front();
    outline.SetOutlineWinding(CDPolygonWithHoles::WINDING_CLOCKWISE);
    out = outline.GetOuter();
    return true;
}
