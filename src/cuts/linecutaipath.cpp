// A line cut's contour as an Adobe Illustrator path (PostScript with Illustrator's path
// operators), for the Illustrator export.
#include "core/utilities.h"
#include "cuts/linecut.h"
#include "geometry/arc2d.h"
#include "geometry/cubicspline.h"
#include "geometry/line2d.h"

#include <iterator>
#include <ostream>
#include <string>
#include <vector>

namespace {

// "%f" of the coordinate in points: six decimals, '.' whatever the locale.
[[nodiscard]] std::string Points(double value)
{
    return FormatDouble(6, value * CLineCut::AI_POINTS_PER_UNIT);
}

void WritePoint(std::ostream& out, const CDPoint2D& p)
{
    out << Points(p.GetX()) << ' ' << Points(p.GetY());
}

// One curveto line; the lower-case operator marks a smooth point at the curve's end.
void WriteCurve(std::ostream& out, const CDCubicSpline& spline, bool smooth)
{
    const auto points = spline.GetPoints();
    WritePoint(out, points[1]);
    out << ' ';
    WritePoint(out, points[2]);
    out << ' ';
    WritePoint(out, points[3]);
    out << (smooth ? " c\n" : " C\n");
}

}  // namespace

void CLineCut::WriteAIPath(std::ostream& out) const
{
    if (m_segments.empty()) return;

    CDPoint2D start;
    GetStartPoint(start);
    WritePoint(out, start);
    out << " m\n";

    for (auto it = m_segments.begin(); it != m_segments.end(); ++it) {
        // The end of this segment is a smooth point when the segment after it (the first one
        // after the last of a closed contour) is a spline that starts smoothly.
        auto next = std::next(it);
        const CDPath2D* following = nullptr;
        if (next != m_segments.end())
            following = next->get();
        else if (m_closed)
            following = m_segments.front().get();
        const auto* followingSpline = dynamic_cast<const CDCubicSpline*>(following);
        const bool smooth = followingSpline != nullptr && followingSpline->IsSmoothAt(0);

        if (const auto* line = dynamic_cast<const CDLine2D*>(it->get())) {
            WritePoint(out, line->GetEnd());
            out << (smooth ? " l\n" : " L\n");
        } else if (const auto* spline = dynamic_cast<const CDCubicSpline*>(it->get())) {
            WriteCurve(out, *spline, smooth);
        } else if (const auto* arc = dynamic_cast<const CDArc2D*>(it->get())) {
            std::vector<CDCubicSpline> pieces;
            arc->ToCubicSplines(pieces);
            for (std::size_t i = 0; i < pieces.size(); ++i)
                WriteCurve(out, pieces[i], i + 1 < pieces.size() || smooth);
        }
    }

    if (!m_closed)
        out << "S\n";
    else if (IsFilled())
        out << "b\n";
    else
        out << "s\n";
}
