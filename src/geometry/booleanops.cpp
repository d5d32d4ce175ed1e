#include "geometry/booleanops.h"

#include "geometry/clipperbridge.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

namespace {

constexpr int kDecimals = CDPoint2DArray::CLIPPER_DECIMALS;

using CPolygonList = CPolygonPointers;
using CPolygonSpan = std::span<const CDPolygonWithHoles* const>;

// Hands every polygon of the operand to the clipper in the given role: its outline, then its
// holes. One record is reused for the conversion, so no second copy of the operand is held.
// False when a coordinate cannot be converted; `added` is set when the clipper took a ring.
bool AddOperand(ClipperLib::Clipper& clippingObject, CPolygonSpan operand,
                ClipperLib::PolyType role, bool& added)
{
    CClipperExPolygon iter;
    for (const CDPolygonWithHoles* polygon : operand) {
        if (!ToClipper(*polygon, iter, true, true, kDecimals)) return false;
        // Rings of fewer than three points, or without area, are refused by the clipper and
        // simply enclose nothing.
        added = AddRingToSweep(clippingObject, iter.outer, role) || added;
        for (const ClipperLib::Path& hole : iter.holes)
            added = AddRingToSweep(clippingObject, hole, role) || added;
    }
    return true;
}

ClipperLib::ClipType ToClipType(int operation)
{
    switch (operation) {
    case CBooleanOps::OPERATION_SUBTRACT:
        return ClipperLib::ctDifference;
    case CBooleanOps::OPERATION_ADD:
        return ClipperLib::ctUnion;
    case CBooleanOps::OPERATION_INTERSECTION:
        return ClipperLib::ctIntersection;
    default:
        assert(false && "unknown boolean operation code");
        return ClipperLib::ctIntersection;
    }
}

CPolygonList ListOf(const CPolygonObjectsArray& operand)
{
    CPolygonList list;
    list.reserve(operand.size());
    for (const CDPolygonWithHoles& polygon : operand)
        list.push_back(&polygon);
    return list;
}

// ---- batches --------------------------------------------------------------------------------
// The clipper's sweep visits, at every height where an edge begins or ends, each edge spanning
// it, and every crossing: over thousands of polygons that overlap (the holes of a dense drill
// ring, each overlapping some fifty others) both grow with every pair, and one pass runs for
// minutes. So an operand of many polygons that overlap is united in small batches of neighbours
// (in the order of a Hilbert curve through their boxes' centres), and the batches' regions are
// then merged pairwise, neighbours with neighbours: each pass is handed one batch, or the regions
// of two merged neighbours whose boxes meet (the others are kept as they are), and so no pass
// carries the edges of the whole operand. For polygons in the orientation convention whose holes
// lie inside their outlines, the union of the batches is the region one pass gives, up to the
// rounding of crossings to the grid.

// An operand of fewer polygons, or whose polygons' boxes meet fewer times than they number,
// costs one pass little: it keeps the single pass and the answer it always had.
constexpr std::size_t kBatchFromPolygons = 64;
// A first batch takes polygons until it holds this many, or until the next would bring its
// points past the second number (it always takes one).
constexpr std::size_t kPolygonsPerBatch = 16;
constexpr std::size_t kPointsPerBatch = 16384;
// The boxes whose meeting is looked for in the decision, per polygon: past it, so many boxes
// share the sweep's heights that one pass would carry all their edges at each of them.
constexpr std::size_t kPairsExaminedPerPolygon = 64;
// The Hilbert curve runs through a grid of 2^16 cells a side.
constexpr int kHilbertBits = 16;

struct CBox
{
    double left = 0.0;
    double bottom = 0.0;
    double right = 0.0;
    double top = 0.0;
};

// The box of the polygon's outline (its holes lie inside it); empty at the origin without points.
CBox BoxOf(const CDPolygonWithHoles& polygon)
{
    const CDPoint2DArray& points = polygon.GetOuter().GetPoints();
    if (points.empty()) return {};
    CBox box{points.front().x, points.front().y, points.front().x, points.front().y};
    for (const CDPoint2D& p : points) {
        box.left = std::min(box.left, p.x);
        box.right = std::max(box.right, p.x);
        box.bottom = std::min(box.bottom, p.y);
        box.top = std::max(box.top, p.y);
    }
    return box;
}

// Whether the box lies within the clipper's range at 6 decimals (about 4.6e12): the order of the
// batches is worked out on such boxes; a polygon beyond it fails the one pass, as it must.
bool IsWithinReach(const CBox& box)
{
    constexpr double kReach = 4.6e12;
    return std::fabs(box.left) < kReach && std::fabs(box.bottom) < kReach &&
           std::fabs(box.right) < kReach && std::fabs(box.top) < kReach;
}

// Whether the polygon encloses its area once: outline not clockwise, no hole counter-clockwise.
bool EnclosesOnce(const CDPolygonWithHoles& polygon)
{
    if (polygon.GetOutlineWinding() == CDPolygonWithHoles::WINDING_CLOCKWISE) return false;
    for (int i = 0; i < polygon.GetHoleCount(); ++i) {
        if (polygon.GetHoleWinding(i) == CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE)
            return false;
    }
    return true;
}

// Whether the boxes meet in at least `wanted` pairs, by a sweep upwards; so many pairs examined
// that the sweep's heights each carry many boxes count as meeting.
bool MeetInPairs(const std::vector<CBox>& boxes, std::size_t wanted)
{
    std::vector<std::size_t> order(boxes.size());
    for (std::size_t i = 0; i < order.size(); ++i)
        order[i] = i;
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return boxes[a].bottom < boxes[b].bottom; });
    const std::size_t mostExamined = kPairsExaminedPerPolygon * boxes.size();
    std::size_t examined = 0;
    std::size_t meeting = 0;
    std::vector<std::size_t> active;
    for (const std::size_t i : order) {
        const CBox& box = boxes[i];
        std::erase_if(active, [&](std::size_t j) { return boxes[j].top < box.bottom; });
        for (const std::size_t j : active) {
            if (boxes[j].left <= box.right && box.left <= boxes[j].right) ++meeting;
            if (meeting >= wanted || ++examined >= mostExamined) return true;
        }
        active.push_back(i);
    }
    return false;
}

// The boxes of the operand's polygons when it is united in batches (see above); empty when not.
std::vector<CBox> BoxesWorthBatching(const CPolygonList& operand)
{
    if (operand.size() < kBatchFromPolygons) return {};
    std::vector<CBox> boxes;
    boxes.reserve(operand.size());
    for (const CDPolygonWithHoles* polygon : operand) {
        if (!EnclosesOnce(*polygon)) return {};
        boxes.push_back(BoxOf(*polygon));
        if (!IsWithinReach(boxes.back())) return {};
    }
    if (!MeetInPairs(boxes, operand.size())) return {};
    return boxes;
}

// The position of cell (x, y) along the Hilbert curve through the grid.
std::uint64_t HilbertIndex(std::uint32_t x, std::uint32_t y)
{
    constexpr std::uint32_t kSide = 1U << kHilbertBits;
    std::uint64_t index = 0;
    for (std::uint32_t s = kSide / 2; s > 0; s /= 2) {
        const std::uint32_t rx = (x & s) != 0 ? 1 : 0;
        const std::uint32_t ry = (y & s) != 0 ? 1 : 0;
        index += std::uint64_t{s} * s * ((3 * rx) ^ ry);
        // The quadrant turned so that the curve runs on through it.
        if (ry == 0) {
            if (rx == 1) {
                x = kSide - 1 - x;
                y = kSide - 1 - y;
            }
            std::swap(x, y);
        }
    }
    return index;
}

// The operand's polygons in the order of the Hilbert curve through the centres of their boxes.
CPolygonList InHilbertOrder(const CPolygonList& operand, const std::vector<CBox>& boxes)
{
    CBox all = boxes.front();
    for (const CBox& box : boxes) {
        all.left = std::min(all.left, box.left);
        all.bottom = std::min(all.bottom, box.bottom);
        all.right = std::max(all.right, box.right);
        all.top = std::max(all.top, box.top);
    }
    constexpr double kLastCell = double((1U << kHilbertBits) - 1);
    const auto cell = [&](double centre, double low, double high) {
        const double share = high > low ? (centre - low) / (high - low) : 0.0;
        return static_cast<std::uint32_t>(std::clamp(share, 0.0, 1.0) * kLastCell);
    };
    std::vector<std::pair<std::uint64_t, std::size_t>> keys;
    keys.reserve(operand.size());
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        const CBox& box = boxes[i];
        const std::uint32_t x = cell((box.left + box.right) / 2, all.left, all.right);
        const std::uint32_t y = cell((box.bottom + box.top) / 2, all.bottom, all.top);
        keys.emplace_back(HilbertIndex(x, y), i);
    }
    std::sort(keys.begin(), keys.end());
    CPolygonList ordered;
    ordered.reserve(operand.size());
    for (const auto& [index, i] : keys)
        ordered.push_back(operand[i]);
    return ordered;
}

// A region of a union: an outer ring with the holes directly inside it, in integer units, and
// the box of its outer ring.
struct CRegion
{
    CClipperExPolygon rings;
    ClipperLib::IntRect box{};
};
using CRegions = std::vector<CRegion>;

ClipperLib::IntRect BoxOf(const ClipperLib::Path& ring)
{
    ClipperLib::IntRect box{};
    if (ring.empty()) return box;
    box = {ring.front().X, ring.front().Y, ring.front().X, ring.front().Y};
    for (const ClipperLib::IntPoint& q : ring) {
        box.left = std::min(box.left, q.X);
        box.right = std::max(box.right, q.X);
        box.top = std::min(box.top, q.Y);
        box.bottom = std::max(box.bottom, q.Y);
    }
    return box;
}

// The regions of a union the clipper has been handed, appended to out.
EClipOutcome RunUnion(ClipperLib::Clipper& clipper, bool added, CRegions& out)
{
    if (!added) return EClipOutcome::Answered;
    ClipperLib::PolyTree solution;
    if (!RunClipper(clipper, ClipperLib::ctUnion, solution, ClipperLib::pftNonZero))
        return EClipOutcome::Failed;
    CClipperExPolygons records;
    PolyTreeToExPolygons(solution, records);
    for (CClipperExPolygon& record : records) {
        const ClipperLib::IntRect box = BoxOf(record.outer);
        out.push_back({std::move(record), box});
    }
    return EClipOutcome::Answered;
}

// The union of one batch of polygons.
EClipOutcome UniteBatch(CPolygonSpan batch, CRegions& out)
{
    ClipperLib::Clipper clipper;
    bool added = false;
    if (!AddOperand(clipper, batch, ClipperLib::ptSubject, added))
        return EClipOutcome::Unconvertible;
    return RunUnion(clipper, added, out);
}

// Hands the region's rings to the clipper in the role; `added` is set when it took a ring.
void AddRegion(ClipperLib::Clipper& clipper, const CRegion& region, ClipperLib::PolyType role,
               bool& added)
{
    added = AddRingToSweep(clipper, region.rings.outer, role) || added;
    for (const ClipperLib::Path& hole : region.rings.holes)
        added = AddRingToSweep(clipper, hole, role) || added;
}

bool Meet(const ClipperLib::IntRect& a, const ClipperLib::IntRect& b)
{
    return a.left <= b.right && b.left <= a.right && a.top <= b.bottom && b.top <= a.bottom;
}

// Marks the regions of each side whose boxes meet a box of the other side, touching included.
void MarkMeeting(const CRegions& a, const CRegions& b, std::vector<bool>& meetA,
                 std::vector<bool>& meetB)
{
    meetA.assign(a.size(), false);
    meetB.assign(b.size(), false);
    struct CEntry
    {
        const ClipperLib::IntRect* box;
        std::size_t index;
        bool fromB;
    };
    std::vector<CEntry> entries;
    entries.reserve(a.size() + b.size());
    for (std::size_t i = 0; i < a.size(); ++i)
        entries.push_back({&a[i].box, i, false});
    for (std::size_t i = 0; i < b.size(); ++i)
        entries.push_back({&b[i].box, i, true});
    std::sort(entries.begin(), entries.end(),
              [](const CEntry& x, const CEntry& y) { return x.box->left < y.box->left; });
    std::vector<CEntry> active;
    for (const CEntry& entry : entries) {
        std::erase_if(active, [&](const CEntry& e) { return e.box->right < entry.box->left; });
        for (const CEntry& other : active) {
            if (other.fromB == entry.fromB || !Meet(*other.box, *entry.box)) continue;
            (entry.fromB ? meetB : meetA)[entry.index] = true;
            (other.fromB ? meetB : meetA)[other.index] = true;
        }
        active.push_back(entry);
    }
}

// The union of two sides' regions (each side's regions apart from one another): those that meet
// a region of the other side go through the clipper, the others are kept as they are.
EClipOutcome UniteRegions(CRegions a, CRegions b, CRegions& out)
{
    out.clear();
    std::vector<bool> meetA;
    std::vector<bool> meetB;
    MarkMeeting(a, b, meetA, meetB);
    ClipperLib::Clipper clipper;
    bool added = false;
    for (const auto& [side, meets] : {std::pair{&a, &meetA}, std::pair{&b, &meetB}}) {
        for (std::size_t i = 0; i < side->size(); ++i) {
            CRegion& region = (*side)[i];
            if (!(*meets)[i]) {
                out.push_back(std::move(region));
                continue;
            }
            AddRegion(clipper, region, ClipperLib::ptSubject, added);
        }
    }
    // The regions handed over go now: the union's own may need the memory.
    CRegions().swap(a);
    CRegions().swap(b);
    return RunUnion(clipper, added, out);
}

// The union of the operand's polygons, in batches of neighbours merged pairwise.
EClipOutcome UniteInBatches(const CPolygonList& operand, const std::vector<CBox>& boxes,
                            CRegions& out)
{
    const CPolygonList ordered = InHilbertOrder(operand, boxes);
    std::vector<CRegions> level;
    for (std::size_t first = 0; first < ordered.size();) {
        std::size_t last = first;
        std::size_t points = 0;
        for (; last < ordered.size() && last - first < kPolygonsPerBatch; ++last) {
            std::size_t polygonPoints = 0;
            for (const CDPointSequence& ring : ordered[last]->GetSequences())
                polygonPoints += ring.GetPoints().size();
            if (last > first && points + polygonPoints > kPointsPerBatch) break;
            points += polygonPoints;
        }
        CRegions& regions = level.emplace_back();
        if (const EClipOutcome outcome =
                UniteBatch(CPolygonSpan(ordered).subspan(first, last - first), regions);
            outcome != EClipOutcome::Answered)
            return outcome;
        first = last;
    }
    while (level.size() > 1) {
        std::vector<CRegions> next;
        next.reserve((level.size() + 1) / 2);
        for (std::size_t i = 0; i + 1 < level.size(); i += 2) {
            if (const EClipOutcome outcome =
                    UniteRegions(std::move(level[i]), std::move(level[i + 1]), next.emplace_back());
                outcome != EClipOutcome::Answered)
                return outcome;
        }
        if (level.size() % 2 == 1) next.push_back(std::move(level.back()));
        level = std::move(next);
    }
    out = level.empty() ? CRegions() : std::move(level.front());
    return EClipOutcome::Answered;
}

void AddRegions(ClipperLib::Clipper& clipper, const CRegions& regions, ClipperLib::PolyType role,
                bool& added)
{
    for (const CRegion& region : regions)
        AddRegion(clipper, region, role, added);
}

// ---- the combination ------------------------------------------------------------------------

// One operand as the last pass takes it: its polygons, or the regions of their union.
struct COperand
{
    explicit COperand(CPolygonList list) : polygons(std::move(list)) {}

    CPolygonList polygons;
    bool united = false;
    CRegions regions;
};

EClipOutcome Prepare(COperand& operand)
{
    const std::vector<CBox> boxes = BoxesWorthBatching(operand.polygons);
    operand.united = !boxes.empty();
    return operand.united ? UniteInBatches(operand.polygons, boxes, operand.regions)
                          : EClipOutcome::Answered;
}

bool AddToClipper(ClipperLib::Clipper& clipper, const COperand& operand, ClipperLib::PolyType role,
                  bool& added)
{
    if (!operand.united) return AddOperand(clipper, operand.polygons, role, added);
    AddRegions(clipper, operand.regions, role, added);
    return true;
}

// The records of the subject's polygons (clipType) the clip's, all of them swept.
EClipOutcome Sweep(ClipperLib::ClipType clipType, ClipperLib::PolyFillType fillRule,
                   CPolygonList subjectPolygons, CPolygonList clipPolygons,
                   CClipperExPolygons& records)
{
    records.clear();
    COperand subject{std::move(subjectPolygons)};
    COperand clip{std::move(clipPolygons)};
    // Batches unite, which only the non-zero rule does for every polygon it is handed.
    if (fillRule == ClipperLib::pftNonZero) {
        if (clipType == ClipperLib::ctUnion) {
            // A union in batches is one operand of both.
            COperand both{subject.polygons};
            both.polygons.insert(both.polygons.end(), clip.polygons.begin(), clip.polygons.end());
            if (const EClipOutcome outcome = Prepare(both); outcome != EClipOutcome::Answered)
                return outcome;
            if (both.united) {
                for (CRegion& region : both.regions)
                    records.push_back(std::move(region.rings));
                return EClipOutcome::Answered;
            }
        } else {
            for (COperand* operand : {&subject, &clip}) {
                if (const EClipOutcome outcome = Prepare(*operand);
                    outcome != EClipOutcome::Answered)
                    return outcome;
            }
        }
    }
    ClipperLib::PolyTree solution;
    ClipperLib::Clipper clipper;
    bool added = false;
    if (!AddToClipper(clipper, subject, ClipperLib::ptSubject, added) ||
        !AddToClipper(clipper, clip, ClipperLib::ptClip, added))
        return EClipOutcome::Unconvertible;
    // With no ring at all the clipper reports failure; nothing combined with nothing is simply
    // nothing.
    if (added && !RunClipper(clipper, clipType, solution, fillRule)) return EClipOutcome::Failed;
    PolyTreeToExPolygons(solution, records);
    return EClipOutcome::Answered;
}

// The records of first (clipType) second.
EClipOutcome Combine(ClipperLib::ClipType clipType, ClipperLib::PolyFillType fillRule,
                     const CPolygonObjectsArray& first, const CPolygonObjectsArray& second,
                     CClipperExPolygons& records)
{
    CPolygonList subject = ListOf(first);
    CPolygonList clip = ListOf(second);
    if (fillRule != ClipperLib::pftNonZero)
        return Sweep(clipType, fillRule, std::move(subject), std::move(clip), records);
    // Polygons apart from the rest go round the sweep.
    CApartPolygons apart(clipType, subject, clip);
    const EClipOutcome outcome =
        Sweep(clipType, fillRule, std::move(subject), std::move(clip), records);
    if (outcome == EClipOutcome::Answered) apart.PutBack(records);
    return outcome;
}

// The records of first (clipType) second, the clipper's own refusal answered as a failure.
EClipOutcome CombineRecords(ClipperLib::ClipType clipType, ClipperLib::PolyFillType fillRule,
                            const CPolygonObjectsArray& first, const CPolygonObjectsArray& second,
                            CClipperExPolygons& records)
{
    try {
        return Combine(clipType, fillRule, first, second, records);
    } catch (const ClipperLib::clipperException&) {
        // Its range is checked as the points are converted; any other refusal is its own.
        return EClipOutcome::Failed;
    }
}

// Replaces result by the polygons of the records when the combination answered; empties it
// otherwise.
void TakeAnswer(EClipOutcome outcome, const CClipperExPolygons& records,
                CPolygonObjectsArray& result, bool filled)
{
    result.clear();
    if (outcome == EClipOutcome::Answered) FromClipper(result, records, filled, true, kDecimals);
}

}  // namespace

bool CBooleanOps::Execute(int operation, const CPolygonObjectsArray& first,
                          const CPolygonObjectsArray& second, CPolygonObjectsArray& result,
                          bool filled) const
{
    return ClipperCombine(ToClipType(operation), ClipperLib::pftNonZero, first, second, result,
                          filled) == EClipOutcome::Answered;
}

bool CBooleanOps::Execute(int operation, CPolygonObjectsArray&& first,
                          CPolygonObjectsArray&& second, CPolygonObjectsArray& result,
                          bool filled) const
{
    CClipperExPolygons records;
    const EClipOutcome outcome =
        CombineRecords(ToClipType(operation), ClipperLib::pftNonZero, first, second, records);
    // Read in full: their memory goes back before the result takes its own, which it then mostly
    // reuses.
    first = CPolygonObjectsArray();
    second = CPolygonObjectsArray();
    TakeAnswer(outcome, records, result, filled);
    return outcome == EClipOutcome::Answered;
}

EClipOutcome ClipperCombine(ClipperLib::ClipType clipType, ClipperLib::PolyFillType fillRule,
                            const CPolygonObjectsArray& first, const CPolygonObjectsArray& second,
                            CPolygonObjectsArray& result, bool filled)
{
    CClipperExPolygons records;
    const EClipOutcome outcome = CombineRecords(clipType, fillRule, first, second, records);
    // The operands have been read in full: the result may now be one of them.
    TakeAnswer(outcome, records, result, filled);
    return outcome;
}
