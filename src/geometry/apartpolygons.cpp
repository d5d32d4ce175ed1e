#include "core/programmingerror.h"
#include "geometry/clipperbridge.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

namespace {

using ClipperLib::cInt;
using ClipperLib::IntPoint;
using ClipperLib::Path;

// Products of two coordinates (up to about 2^62 each) and sums of them are exact in 128 bits.
__extension__ typedef __int128 CWide;

constexpr int kDecimals = CDPoint2DArray::CLIPPER_DECIMALS;
constexpr cInt kMargin = CApartPolygons::kApartMargin;

// A box in grid units, y up, edges included.
struct CBox
{
    cInt left = 0;
    cInt bottom = 0;
    cInt right = 0;
    cInt top = 0;
};

CBox Widened(const CBox& box, cInt by)
{
    return {box.left - by, box.bottom - by, box.right + by, box.top + by};
}

bool Meet(const CBox& a, const CBox& b)
{
    return a.left <= b.right && b.left <= a.right && a.bottom <= b.top && b.bottom <= a.top;
}

bool HoldsStrictly(const CBox& outer, const CBox& inner)
{
    return outer.left < inner.left && outer.bottom < inner.bottom && inner.right < outer.right &&
           inner.top < outer.top;
}

void Extend(CBox& box, const Path& ring, bool& any)
{
    for (const IntPoint& q : ring) {
        if (!any) {
            box = {q.X, q.Y, q.X, q.Y};
            any = true;
            continue;
        }
        box.left = std::min(box.left, q.X);
        box.right = std::max(box.right, q.X);
        box.bottom = std::min(box.bottom, q.Y);
        box.top = std::max(box.top, q.Y);
    }
}

// (b − a) × (c − a): positive when c lies left of the line from a to b. Coordinates within the
// clipper's range (below 2^62), even widened by the margin, keep every term within 128 bits.
CWide Cross(const IntPoint& a, const IntPoint& b, const IntPoint& c)
{
    return (CWide{b.X} - a.X) * (CWide{c.Y} - a.Y) - (CWide{b.Y} - a.Y) * (CWide{c.X} - a.X);
}

// Whether a strictly convex ring runs counter-clockwise (y up): it turns left at every point.
bool TurnsLeft(const Path& ring)
{
    return Cross(ring[0], ring[1], ring[2]) > 0;
}

// Whether the segment a - b meets the box: their boxes overlap and the box's corners do not all
// lie strictly on one side of the segment's line (the three axes that can separate them).
bool SegmentMeetsBox(const IntPoint& a, const IntPoint& b, const CBox& box)
{
    if (std::max(a.X, b.X) < box.left || std::min(a.X, b.X) > box.right ||
        std::max(a.Y, b.Y) < box.bottom || std::min(a.Y, b.Y) > box.top)
        return false;
    int left = 0;
    int right = 0;
    for (const IntPoint& corner : {IntPoint(box.left, box.bottom), IntPoint(box.right, box.bottom),
                                   IntPoint(box.right, box.top), IntPoint(box.left, box.top)}) {
        const CWide side = Cross(a, b, corner);
        if (side > 0)
            ++left;
        else if (side < 0)
            ++right;
    }
    return left < 4 && right < 4;
}

// ---- the edges of one polygon, in bands of height ---------------------------------------------
// A ring round many small polygons is asked about each of them: its edges are sorted into
// horizontal bands once, each edge into every band its heights span, so that a question reads the
// edges of the bands it concerns.
class CEdgeBands
{
  public:
    explicit CEdgeBands(const ClipperLib::Paths& rings)
    {
        std::vector<CEdge> edges;
        bool any = false;
        for (const Path& ring : rings) {
            for (std::size_t i = 0, j = ring.size() - 1; i < ring.size(); j = i++)
                edges.push_back({ring[j], ring[i]});
            Extend(m_box, ring, any);
        }
        std::size_t bands = std::max<std::size_t>(1, edges.size() / kEdgesPerBand);
        // Long edges fill many bands: fewer bands until the copies stay few.
        while (bands > 1 && Copies(edges, bands) > kMostCopiesPerEdge * edges.size())
            bands /= 2;
        SetBands(bands);
        m_start.assign(bands + 1, 0);
        for (const CEdge& edge : edges) {
            const auto [first, last] = BandsOf(edge);
            for (std::size_t band = first; band <= last; ++band)
                ++m_start[band + 1];
        }
        for (std::size_t band = 0; band < bands; ++band)
            m_start[band + 1] += m_start[band];
        m_edges.resize(m_start.back());
        std::vector<std::size_t> next(m_start.begin(), m_start.end() - 1);
        for (const CEdge& edge : edges) {
            const auto [first, last] = BandsOf(edge);
            for (std::size_t band = first; band <= last; ++band)
                m_edges[next[band]++] = edge;
        }
    }

    // Whether an edge meets the box, touching included.
    [[nodiscard]] bool AnyEdgeMeets(const CBox& box) const
    {
        if (m_edges.empty() || box.top < m_box.bottom || box.bottom > m_box.top) return false;
        for (std::size_t band = BandOf(box.bottom); band <= BandOf(box.top); ++band) {
            for (std::size_t i = m_start[band]; i < m_start[band + 1]; ++i)
                if (SegmentMeetsBox(m_edges[i].from, m_edges[i].to, box)) return true;
        }
        return false;
    }

    // The winding number of the rings about p, which lies on none of their edges: +1 inside a
    // counter-clockwise ring (Sunday's crossing rule).
    [[nodiscard]] int Winding(const IntPoint& p) const
    {
        if (m_edges.empty() || p.Y < m_box.bottom || p.Y > m_box.top) return 0;
        int winding = 0;
        const std::size_t band = BandOf(p.Y);
        for (std::size_t i = m_start[band]; i < m_start[band + 1]; ++i) {
            const CEdge& edge = m_edges[i];
            if (edge.from.Y <= p.Y) {
                if (edge.to.Y > p.Y && Cross(edge.from, edge.to, p) > 0) ++winding;
            } else if (edge.to.Y <= p.Y && Cross(edge.from, edge.to, p) < 0) {
                --winding;
            }
        }
        return winding;
    }

  private:
    struct CEdge
    {
        IntPoint from;
        IntPoint to;
    };

    // About this many edges to a band, each in at most so many bands on average.
    static constexpr std::size_t kEdgesPerBand = 8;
    static constexpr std::size_t kMostCopiesPerEdge = 8;

    void SetBands(std::size_t bands)
    {
        m_bands = bands;
        m_height = (m_box.top - m_box.bottom) / static_cast<cInt>(bands) + 1;
    }

    [[nodiscard]] std::size_t BandOf(cInt y) const
    {
        const cInt band =
            std::clamp<cInt>((y - m_box.bottom) / m_height, 0, static_cast<cInt>(m_bands) - 1);
        return static_cast<std::size_t>(band);
    }

    [[nodiscard]] std::pair<std::size_t, std::size_t> BandsOf(const CEdge& edge) const
    {
        return {BandOf(std::min(edge.from.Y, edge.to.Y)), BandOf(std::max(edge.from.Y, edge.to.Y))};
    }

    [[nodiscard]] std::size_t Copies(const std::vector<CEdge>& edges, std::size_t bands)
    {
        SetBands(bands);
        std::size_t copies = 0;
        for (const CEdge& edge : edges) {
            const auto [first, last] = BandsOf(edge);
            copies += last - first + 1;
        }
        return copies;
    }

    CBox m_box;
    std::size_t m_bands = 1;
    cInt m_height = 1;
    std::vector<std::size_t> m_start;
    std::vector<CEdge> m_edges;
};

// ---- the polygons of the operation ------------------------------------------------------------

struct CEntry
{
    const CDPolygonWithHoles* polygon = nullptr;
    bool inSubject = false;
    // The box of every ring.
    CBox box;
    // No holes, and still possibly apart from the rest.
    bool candidate = false;
    // The entries whose boxes hold this one's widened box whole.
    std::vector<std::size_t> holders;
    // The polygon's edges, made when it is first asked as a holder.
    std::unique_ptr<CEdgeBands> bands;
};

// The box of every ring of the polygon on the grid; false when a coordinate cannot be converted
// (an empty polygon gives an empty box at the origin). Rounding keeps the order of values, so
// the extremes rounded are the extremes of the points rounded.
bool BoxOf(const CDPolygonWithHoles& polygon, CBox& box)
{
    bool any = false;
    CDPoint2D low;
    CDPoint2D high;
    for (const CDPointSequence& ring : polygon.GetSequences()) {
        for (const CDPoint2D& p : ring.GetPoints()) {
            if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
            if (!any) {
                low = high = p;
                any = true;
                continue;
            }
            low.x = std::min(low.x, p.x);
            low.y = std::min(low.y, p.y);
            high.x = std::max(high.x, p.x);
            high.y = std::max(high.y, p.y);
        }
    }
    box = {};
    if (!any) return true;
    Path corners;
    if (!ToClipperPolygon(CDPoint2DArray(std::vector<CDPoint2D>{low, high}), corners, false, false,
                          kDecimals))
        return false;
    box = {corners[0].X, corners[0].Y, corners[1].X, corners[1].Y};
    return true;
}

// The entries of both operands with their boxes; empty when a coordinate cannot be converted.
std::vector<CEntry> EntriesOf(const CPolygonPointers& subject, const CPolygonPointers& clip)
{
    std::vector<CEntry> entries;
    entries.reserve(subject.size() + clip.size());
    for (const auto& [list, inSubject] : {std::pair{&subject, true}, std::pair{&clip, false}}) {
        for (const CDPolygonWithHoles* polygon : *list) {
            CEntry& entry = entries.emplace_back();
            entry.polygon = polygon;
            entry.inSubject = inSubject;
            if (!BoxOf(*polygon, entry.box)) return {};
            entry.candidate =
                polygon->GetHoleCount() == 0 && polygon->GetOuter().GetPoints().size() >= 3;
        }
    }
    return entries;
}

void Reject(CEntry& entry)
{
    entry.candidate = false;
    std::vector<std::size_t>().swap(entry.holders);
}

// What the neighbour `other` (whose box comes within the margin) makes of the candidate: a
// holder when its box holds the candidate's widened box whole, otherwise the end of it.
void Relate(std::vector<CEntry>& entries, std::size_t candidate, std::size_t other)
{
    CEntry& entry = entries[candidate];
    if (!entry.candidate) return;
    if (!HoldsStrictly(entries[other].box, Widened(entry.box, kMargin)) ||
        entry.holders.size() == CApartPolygons::kMostHolders) {
        Reject(entry);
        return;
    }
    entry.holders.push_back(other);
}

// Relates every two entries whose boxes come within the margin, by a sweep from the left.
void RelateNeighbours(std::vector<CEntry>& entries)
{
    std::vector<std::size_t> order(entries.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        return entries[a].box.left < entries[b].box.left;
    });
    std::vector<std::size_t> active;
    for (const std::size_t i : order) {
        const CBox near = Widened(entries[i].box, kMargin);
        std::erase_if(active, [&](std::size_t j) { return entries[j].box.right < near.left; });
        for (const std::size_t j : active) {
            if (!Meet(near, entries[j].box)) continue;
            Relate(entries, i, j);
            Relate(entries, j, i);
        }
        active.push_back(i);
    }
}

// Takes the ring in as the clipper does (its repeated points are dropped already; the middles of
// straight runs go) and answers whether it is then strictly convex: it turns one way at every
// point and goes once round (its edges' x directions change sign twice). A ring that turns back
// on itself (a spike) is not. Dropping a point in a straight run turns none of its neighbours
// the other way, so every turn is read once, on the ring as it comes.
bool TakeInConvex(Path& ring)
{
    const std::size_t n = ring.size();
    if (n < 3) return false;
    int turn = 0;
    int changes = 0;
    int firstSign = 0;
    int lastSign = 0;
    std::vector<std::size_t> straight;
    for (std::size_t i = 0; i < n; ++i) {
        const IntPoint& before = ring[(i + n - 1) % n];
        const IntPoint& at = ring[i];
        const IntPoint& after = ring[(i + 1) % n];
        const CWide side = Cross(before, at, after);
        if (side == 0) {
            // Going on past the point, not back.
            const CWide onward = (CWide{at.X} - before.X) * (CWide{after.X} - at.X) +
                                 (CWide{at.Y} - before.Y) * (CWide{after.Y} - at.Y);
            if (onward <= 0) return false;
            straight.push_back(i);
        } else {
            const int sign = side > 0 ? 1 : -1;
            if (turn != 0 && sign != turn) return false;
            turn = sign;
        }
        const int sign = after.X > at.X ? 1 : (after.X < at.X ? -1 : 0);
        if (sign == 0) continue;
        if (firstSign == 0) firstSign = sign;
        if (lastSign != 0 && sign != lastSign) ++changes;
        lastSign = sign;
    }
    if (lastSign != firstSign) ++changes;
    if (turn == 0 || changes != 2) return false;
    if (!straight.empty()) {
        std::size_t kept = 0;
        std::size_t next = 0;
        for (std::size_t i = 0; i < n; ++i) {
            if (next < straight.size() && straight[next] == i) {
                ++next;
                continue;
            }
            ring[kept++] = ring[i];
        }
        ring.resize(kept);
    }
    return true;
}

// What becomes of a polygon taken out.
enum class EPlace
{
    Vanishes,
    OwnPolygon,
    Hole,
};

bool Combines(ClipperLib::ClipType clipType, bool inSubject, bool inClip)
{
    switch (clipType) {
    case ClipperLib::ctIntersection:
        return inSubject && inClip;
    case ClipperLib::ctUnion:
        return inSubject || inClip;
    case ClipperLib::ctDifference:
        return inSubject && !inClip;
    case ClipperLib::ctXor:
        return inSubject != inClip;
    }
    return false;
}

// The strictly convex ring run as the clipper gives it back (an outline with a positive area, a
// hole with a negative one) and turned to end at its lowest point, the right one of two: the
// clipper's sweep closes a convex ring there, and its answer reads the ring back from the point
// before.
void TurnAsTheClipper(Path& ring, bool hole)
{
    if (TurnsLeft(ring) == hole) std::reverse(ring.begin(), ring.end());
    const auto last = std::min_element(ring.begin(), ring.end(), [](const auto& a, const auto& b) {
        return a.Y < b.Y || (a.Y == b.Y && a.X > b.X);
    });
    std::rotate(ring.begin(), last + 1, ring.end());
}

CBox BoxOf(const Path& ring)
{
    CBox box;
    bool any = false;
    Extend(box, ring, any);
    return box;
}

}  // namespace

struct CApartPolygons::CTakenOut
{
    Path ring;
    EPlace place = EPlace::Vanishes;
    CBox box;
};

namespace {

// The edges of the holder, made once.
const CEdgeBands& BandsOf(CEntry& holder)
{
    if (holder.bands == nullptr) {
        CClipperExPolygon rings;
        const bool converted = ToClipper(*holder.polygon, rings, true, true, kDecimals);
        Require(converted, "a polygon whose box was made converts");
        ClipperLib::Paths all = std::move(rings.holes);
        all.push_back(std::move(rings.outer));
        holder.bands = std::make_unique<CEdgeBands>(all);
    }
    return *holder.bands;
}

// What becomes of the candidate whose ring, taken in, is given: none when a holder's edge comes
// within the margin of its box. Otherwise the rings round it wind the same about every point of
// its box: the operation gives one answer inside the ring and one outside it.
std::optional<EPlace> PlaceOf(ClipperLib::ClipType clipType, std::vector<CEntry>& entries,
                              std::size_t candidate, const Path& ring)
{
    const CEntry& entry = entries[candidate];
    const CBox near = Widened(entry.box, kMargin);
    const IntPoint& inside = ring.front();
    int subjectWinding = 0;
    int clipWinding = 0;
    for (const std::size_t h : entry.holders) {
        const CEdgeBands& holder = BandsOf(entries[h]);
        if (holder.AnyEdgeMeets(near)) return std::nullopt;
        (entries[h].inSubject ? subjectWinding : clipWinding) += holder.Winding(inside);
    }
    const int own = TurnsLeft(ring) ? 1 : -1;
    const bool outside = Combines(clipType, subjectWinding != 0, clipWinding != 0);
    const bool within = entry.inSubject
                            ? Combines(clipType, subjectWinding + own != 0, clipWinding != 0)
                            : Combines(clipType, subjectWinding != 0, clipWinding + own != 0);
    if (within == outside) return EPlace::Vanishes;
    return within ? EPlace::OwnPolygon : EPlace::Hole;
}

}  // namespace

CApartPolygons::CApartPolygons(ClipperLib::ClipType clipType, CPolygonPointers& subject,
                               CPolygonPointers& clip)
{
    std::vector<CEntry> entries = EntriesOf(subject, clip);
    if (entries.empty()) return;
    RelateNeighbours(entries);
    std::vector<bool> takenOut(entries.size(), false);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        if (!entries[i].candidate) continue;
        CTakenOut apart;
        if (!ToClipperPolygon(entries[i].polygon->GetOuter().GetPoints(), apart.ring, true, true,
                              kDecimals) ||
            !TakeInConvex(apart.ring))
            continue;
        const std::optional<EPlace> place = PlaceOf(clipType, entries, i, apart.ring);
        if (!place.has_value()) continue;
        takenOut[i] = true;
        if (*place == EPlace::Vanishes) continue;
        apart.place = *place;
        TurnAsTheClipper(apart.ring, apart.place == EPlace::Hole);
        apart.box = BoxOf(apart.ring);
        m_takenOut.push_back(std::move(apart));
    }
    std::size_t index = 0;
    for (CPolygonPointers* list : {&subject, &clip}) {
        CPolygonPointers kept;
        kept.reserve(list->size());
        for (const CDPolygonWithHoles* polygon : *list)
            if (!takenOut[index++]) kept.push_back(polygon);
        *list = std::move(kept);
    }
    // The order they go into the answer in.
    std::stable_sort(
        m_takenOut.begin(), m_takenOut.end(), [](const CTakenOut& a, const CTakenOut& b) {
            return a.box.top > b.box.top || (a.box.top == b.box.top && a.box.left < b.box.left);
        });
}

CApartPolygons::~CApartPolygons() = default;

void CApartPolygons::PutBack(CClipperExPolygons& records)
{
    std::vector<CBox> boxes;
    boxes.reserve(records.size());
    for (const CClipperExPolygon& record : records)
        boxes.push_back(BoxOf(record.outer));
    std::vector<std::unique_ptr<CEdgeBands>> bands(records.size());
    const auto holds = [&](std::size_t r, const IntPoint& p) {
        if (bands[r] == nullptr) {
            ClipperLib::Paths rings = records[r].holes;
            rings.push_back(records[r].outer);
            bands[r] = std::make_unique<CEdgeBands>(rings);
        }
        return bands[r]->Winding(p) != 0;
    };
    // Holes are looked for among the sweep's polygons only: a polygon taken out holds none.
    const std::size_t answered = records.size();
    for (CTakenOut& apart : m_takenOut) {
        if (apart.place != EPlace::Hole) continue;
        const IntPoint& inside = apart.ring.front();
        std::size_t r = 0;
        for (; r < answered; ++r) {
            const CBox& box = boxes[r];
            if (inside.X < box.left || inside.X > box.right || inside.Y < box.bottom ||
                inside.Y > box.top)
                continue;
            if (holds(r, inside)) break;
        }
        Require(r < answered, "a hole apart from the rest lies within a polygon of the answer");
        records[r].holes.push_back(std::move(apart.ring));
    }
    for (CTakenOut& apart : m_takenOut) {
        if (apart.place == EPlace::OwnPolygon) records.push_back({std::move(apart.ring), {}});
    }
    m_takenOut.clear();
}
