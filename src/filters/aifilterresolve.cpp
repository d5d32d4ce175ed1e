// CAIFilter, resolution and clean-up: compound paths and clip groups become combined cuts, holes
// are cut out of what was drawn before them (later lies on top), and the options merge touching
// areas, drop small cuts and a bounding rectangle. Areas and distances are in points; every
// polygon, area and box comes from the filter's CAIImportGeometry.
#include "cuts/combinedcut.h"
#include "cuts/linecut.h"
#include "filters/aifilter.h"
#include "geometry/booleanops.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numeric>
#include <optional>

namespace {

// A resolved compound path smaller than this is no area (square points).
constexpr double kSmallestCompoundArea = 0.01;
// Cuts smaller than this are dropped by the ignore-small option (square points).
constexpr double kSmallestCutArea = 0.1;
// Edge, size and centre tolerance of the bounding rectangle (points).
constexpr double kRectangleTolerance = 0.0001;
// A rectangle outline's fifth point this close to its first repeats it (points).
constexpr double kRepeatedPoint = 0.00001;
// Merge passes per phase; bounds the merge on pathological drawings.
constexpr int kMaxMergePasses = 999'999;
// Boxes farther apart than this cannot share a side (wider than the merge's own box growth).
constexpr double kMergeBoxReach = 0.01;

using CItems = CAIFilter::CCutWHoleFlagArray;

[[nodiscard]] const CCombinedCut* AsCombination(const CSharedPointerWContainer& cut)
{
    return dynamic_cast<const CCombinedCut*>(cut->GetCut());
}

// A new combination of the given type in a new holder, named with its default name.
[[nodiscard]] CSharedPointerWContainer Combine(const CCutArray& targets, const CCutArray& operands,
                                               int type)
{
    const CSharedPointerWContainer holder;
    CCombinedCut& combination = CCombinedCut::CreateIn(holder, targets, operands, type);
    combination.SetName(combination.GetDefaultName());
    return holder;
}

void Detach(const CCutArray& cuts)
{
    for (const CSharedPointerWContainer& cut : cuts)
        cut->GetCut()->SetParent(CSharedPointerWContainer());
}

// A uniform grid over the boxes of the cuts placed so far, so that a hole is tested only against
// the cuts near it. Entries are only added; a cut whose box changes is added again, and callers
// test the current box of every candidate. Each cell's entries are a chain through one array,
// so a grid of a hundred thousand cells is freed at once, not cell by cell, when the import is
// cancelled.
// The cells are about as many as the boxes and as near square as the bounds allow, so a box of
// a drawing's usual spacing meets a few cells whatever the drawing's shape. As many columns as
// rows over a tall strip would make the cells thin slivers: each box listed in more of them and
// each cell holding more boxes, the more so the larger the drawing.
class CPlacedGrid
{
  public:
    // bounds covers every box that will be added (a box outside it lands in the border cells).
    CPlacedGrid(const CDAxisAlignedRect& bounds, std::size_t expected)
    {
        if (!bounds.IsSet()) return;
        const double width = bounds.GetWidth();
        const double height = bounds.GetHeight();
        const double cells = std::clamp(double(expected), 1.0, double(kMaxCells));
        const double side = CellSide(width, height, cells);
        const auto count = [](double length, double cellSide, double most) {
            const double wanted = std::ceil(length / cellSide);
            return static_cast<std::size_t>(wanted >= 1.0 ? std::min(wanted, most) : 1.0);
        };
        m_columns = count(width, side, cells);
        m_rows = count(height, side, std::floor(cells / double(m_columns)));
        m_left = bounds.GetEdge(CDAxisAlignedRect::EDGE_LEFT);
        m_bottom = bounds.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM);
        m_cellWidth = std::max(width / double(m_columns), 1e-9);
        m_cellHeight = std::max(height / double(m_rows), 1e-9);
        m_newestEntry.assign(m_columns * m_rows, kNoEntry);
        m_entries.reserve(expected);
    }

    void Add(std::size_t index, const CDAxisAlignedRect& box)
    {
        const auto [c0, c1, r0, r1] = Span(box);
        if (!box.IsSet() || m_newestEntry.empty() ||
            (c1 - c0 + 1) * (r1 - r0 + 1) > kMaxCellsPerEntry) {
            m_everywhere.push_back(index);
            return;
        }
        for (std::size_t r = r0; r <= r1; ++r) {
            for (std::size_t c = c0; c <= c1; ++c) {
                std::size_t& newest = m_newestEntry[r * m_columns + c];
                m_entries.push_back({index, newest});
                newest = m_entries.size() - 1;
            }
        }
    }

    // The indices whose boxes may meet box, each once, in increasing order.
    [[nodiscard]] std::vector<std::size_t> Near(const CDAxisAlignedRect& box) const
    {
        std::vector<std::size_t> found(m_everywhere);
        if (!m_newestEntry.empty() && box.IsSet()) {
            const auto [c0, c1, r0, r1] = Span(box);
            for (std::size_t r = r0; r <= r1; ++r)
                for (std::size_t c = c0; c <= c1; ++c)
                    for (std::size_t at = m_newestEntry[r * m_columns + c]; at != kNoEntry;
                         at = m_entries[at].next)
                        found.push_back(m_entries[at].index);
        }
        std::sort(found.begin(), found.end());
        found.erase(std::unique(found.begin(), found.end()), found.end());
        return found;
    }

  private:
    // The most cells of one grid: a drawing of more boxes shares cells among them.
    static constexpr std::size_t kMaxCells = std::size_t{2048} * 2048;
    static constexpr std::size_t kMaxCellsPerEntry = 4096;
    static constexpr std::size_t kNoEntry = static_cast<std::size_t>(-1);

    // The side of a square cell when `cells` of them tile width by height; flat bounds (one side
    // zero) are cut along their length only. For bounds that are not finite the side is not
    // either, and the counts fall back to one cell.
    [[nodiscard]] static double CellSide(double width, double height, double cells)
    {
        if (width > 0.0 && height > 0.0) return std::sqrt(width) * std::sqrt(height / cells);
        return std::max(width, height) / cells;
    }

    // One index in one cell, and the cell's entry added before it.
    struct CEntry
    {
        std::size_t index = 0;
        std::size_t next = kNoEntry;
    };

    // First and last column and row a box covers, clamped into the grid.
    [[nodiscard]] std::array<std::size_t, 4> Span(const CDAxisAlignedRect& box) const
    {
        if (m_newestEntry.empty() || !box.IsSet()) return {0, 0, 0, 0};
        const auto cell = [](double offset, double size, std::size_t count) {
            const double at = std::floor(offset / size);
            if (!(at > 0.0)) return std::size_t{0};
            return std::min(static_cast<std::size_t>(std::min(at, 1e9)), count - 1);
        };
        return {cell(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT) - m_left, m_cellWidth, m_columns),
                cell(box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT) - m_left, m_cellWidth, m_columns),
                cell(box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM) - m_bottom, m_cellHeight, m_rows),
                cell(box.GetEdge(CDAxisAlignedRect::EDGE_TOP) - m_bottom, m_cellHeight, m_rows)};
    }

    std::size_t m_columns = 0;
    std::size_t m_rows = 0;
    double m_left = 0.0;
    double m_bottom = 0.0;
    double m_cellWidth = 1.0;
    double m_cellHeight = 1.0;
    // Per cell (row by row) the entry added to it last, where its chain starts, or kNoEntry.
    std::vector<std::size_t> m_newestEntry;
    std::vector<CEntry> m_entries;
    std::vector<std::size_t> m_everywhere;
};

// The cuts of SortOuterAndHoles as they are placed, in order, with each cut's box and area kept
// beside it and a grid over the boxes, so that a hole is tested only against the cuts near it.
// Cuts taken into a combination are marked gone rather than erased, which keeps the order
// without moving the array.
class CPlacedCuts
{
  public:
    // bounds covers the boxes of all count cuts that may be placed.
    CPlacedCuts(const CDAxisAlignedRect& bounds, std::size_t count) : m_grid(bounds, count)
    {
        // Reserved once: a placed cut holds polygons, which a larger array would copy.
        m_placed.reserve(count);
    }

    // A cut placed without its area: that is measured when a hole first comes near it. Most
    // cuts of a large drawing have no hole near them, and measuring them all would cost time,
    // and more again to free.
    void Place(const CSharedPointerWContainer& cut, const CDAxisAlignedRect& box)
    {
        m_placed.push_back({cut, box, std::nullopt, false});
        m_grid.Add(m_placed.size() - 1, box);
    }

    // The hole cut out of every placed cut it overlaps: added to the first of them that is a
    // subtraction, which takes the others in, or else a new subtraction of the hole from all
    // of them.
    void CutOutHole(const CSharedPointerWContainer& hole, const CDAxisAlignedRect& holeBox,
                    const CAIImportGeometry& geometry)
    {
        const CPolygonObjectsArray holePolygons = geometry.Polygons(*hole->GetCut());
        std::vector<std::size_t> overlapping = Overlapping(holeBox, holePolygons, geometry);
        if (overlapping.empty()) return;
        const auto targetAt =
            std::find_if(overlapping.begin(), overlapping.end(), [this](std::size_t i) {
                const CCombinedCut* combination = AsCombination(m_placed[i].cut);
                return combination != nullptr &&
                       combination->GetCombineType() == CBooleanOps::OPERATION_SUBTRACT;
            });
        if (targetAt != overlapping.end()) {
            const std::size_t targetIndex = *targetAt;
            overlapping.erase(targetAt);
            AddToSubtraction(targetIndex, overlapping, hole, holePolygons, geometry);
        } else {
            PlaceNewSubtraction(overlapping, hole);
        }
        // A cut taken in is never measured again: its polygons go now, not with all the rest.
        for (const std::size_t i : overlapping) {
            m_placed[i].gone = true;
            m_placed[i].polygons.reset();
        }
    }

    // The cuts still placed, in order, appended to cuts.
    void AppendRemaining(CCutArray& cuts) const
    {
        for (const CPlaced& each : m_placed)
            if (!each.gone) cuts.push_back(each.cut);
    }

  private:
    struct CPlaced
    {
        CSharedPointerWContainer cut;
        CDAxisAlignedRect box;
        std::optional<CPolygonObjectsArray> polygons;
        bool gone = false;
    };

    // The area of the placed cut at index, measured on first use.
    CPolygonObjectsArray& AreaOf(std::size_t index, const CAIImportGeometry& geometry)
    {
        std::optional<CPolygonObjectsArray>& polygons = m_placed[index].polygons;
        if (!polygons) polygons = geometry.Polygons(*m_placed[index].cut->GetCut());
        return *polygons;
    }

    // The placed cuts whose area overlaps the hole's, in the grid's order.
    [[nodiscard]] std::vector<std::size_t> Overlapping(const CDAxisAlignedRect& holeBox,
                                                       const CPolygonObjectsArray& holePolygons,
                                                       const CAIImportGeometry& geometry)
    {
        std::vector<std::size_t> overlapping;
        for (const std::size_t i : m_grid.Near(holeBox)) {
            if (m_placed[i].gone || !holeBox.IsSet() || !m_placed[i].box.IsSet() ||
                !holeBox.Intersects(&m_placed[i].box))
                continue;
            if (CAIImportGeometry::Overlaps(AreaOf(i, geometry), holePolygons))
                overlapping.push_back(i);
        }
        return overlapping;
    }

    // The hole becomes an operand of the subtraction at targetIndex, whose targets take in the
    // other overlapping cuts (a subtraction's targets and operands, any other cut whole).
    void AddToSubtraction(std::size_t targetIndex, const std::vector<std::size_t>& others,
                          const CSharedPointerWContainer& hole,
                          const CPolygonObjectsArray& holePolygons,
                          const CAIImportGeometry& geometry)
    {
        auto* combination = dynamic_cast<CCombinedCut*>(m_placed[targetIndex].cut->GetCut());
        combination->AddOperand(hole);
        CDAxisAlignedRect box = m_placed[targetIndex].box;
        for (const std::size_t i : others) {
            box |= m_placed[i].box;
            const CSharedPointerWContainer& cut = m_placed[i].cut;
            const CCombinedCut* other = AsCombination(cut);
            if (other == nullptr ||
                other->GetCombineType() == CBooleanOps::OPERATION_INTERSECTION) {
                combination->AddTarget(cut);
                continue;
            }
            CCutArray targets;
            CCutArray operands;
            other->GetOperands(targets, operands);
            Detach(targets);
            Detach(operands);
            combination->AddOperands(operands);
            combination->AddTargets(targets);
        }
        m_placed[targetIndex].box = box;
        CPolygonObjectsArray& area = AreaOf(targetIndex, geometry);
        if (others.empty())
            CAIImportGeometry::Combine(CBooleanOps::OPERATION_SUBTRACT, area, holePolygons, area);
        else
            area = geometry.Polygons(*combination);
        m_grid.Add(targetIndex, box);
    }

    // A new subtraction of the hole from the overlapping cuts, placed after them. Its area is
    // measured, like any placed cut's, only when a later hole comes near it.
    void PlaceNewSubtraction(const std::vector<std::size_t>& overlapping,
                             const CSharedPointerWContainer& hole)
    {
        CCutArray targets;
        CDAxisAlignedRect box;
        for (const std::size_t i : overlapping) {
            targets.push_back(m_placed[i].cut);
            box |= m_placed[i].box;
        }
        Place(Combine(targets, CCutArray{hole}, CBooleanOps::OPERATION_SUBTRACT), box);
    }

    CPlacedGrid m_grid;
    std::vector<CPlaced> m_placed;
};

// The boxes of the items in a uniform grid, so that the pairs that can share a side are found
// among the boxes of the cells each box meets, not among every box of a whole column of the
// drawing.
class CBoxIndex
{
  public:
    explicit CBoxIndex(const std::vector<CDAxisAlignedRect>& boxes)
        : m_boxes(boxes),
          m_grid(BoundsOf(boxes), boxes.size())
    {
        for (std::size_t i = 0; i < m_boxes.size(); ++i)
            if (m_boxes[i].IsSet()) m_grid.Add(i, m_boxes[i]);
    }

    // The indices after j whose boxes come within kMergeBoxReach of j's, in index order.
    [[nodiscard]] std::vector<std::size_t> NeighboursAfter(std::size_t j) const
    {
        std::vector<std::size_t> found;
        const CDAxisAlignedRect& box = m_boxes[j];
        if (!box.IsSet()) return found;
        const CDAxisAlignedRect reach(box.GetEdge(CDAxisAlignedRect::EDGE_LEFT) - kMergeBoxReach,
                                      box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM) - kMergeBoxReach,
                                      box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT) + kMergeBoxReach,
                                      box.GetEdge(CDAxisAlignedRect::EDGE_TOP) + kMergeBoxReach);
        for (const std::size_t k : m_grid.Near(reach)) {
            if (k <= j) continue;
            const CDAxisAlignedRect& other = m_boxes[k];
            if (other.GetEdge(CDAxisAlignedRect::EDGE_LEFT) - kMergeBoxReach >
                    box.GetEdge(CDAxisAlignedRect::EDGE_RIGHT) ||
                other.GetEdge(CDAxisAlignedRect::EDGE_RIGHT) + kMergeBoxReach <
                    box.GetEdge(CDAxisAlignedRect::EDGE_LEFT) ||
                other.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM) - kMergeBoxReach >
                    box.GetEdge(CDAxisAlignedRect::EDGE_TOP) ||
                other.GetEdge(CDAxisAlignedRect::EDGE_TOP) + kMergeBoxReach <
                    box.GetEdge(CDAxisAlignedRect::EDGE_BOTTOM))
                continue;
            found.push_back(k);
        }
        return found;
    }

  private:
    [[nodiscard]] static CDAxisAlignedRect BoundsOf(const std::vector<CDAxisAlignedRect>& boxes)
    {
        CDAxisAlignedRect bounds;
        for (const CDAxisAlignedRect& box : boxes)
            bounds |= box;
        return bounds;
    }

    std::vector<CDAxisAlignedRect> m_boxes;
    CPlacedGrid m_grid;
};

// One merge phase: items of the kind (holes or solids) that share sides are fused, restarting
// after each merge at the merged index. The loops a merge leaves over become items of the other
// kind, put before the first item of that kind after the merged one.
void MergePhase(CItems& items, bool holes, const CAIImportGeometry& geometry,
                const CImportContext* context)
{
    // The items' boxes, kept in step with the items: a pass looks at every box, and flattening
    // every contour again for each pass would cost passes times contours.
    std::vector<CDAxisAlignedRect> boxes;
    boxes.reserve(items.size());
    for (const auto& item : items) {
        if (context != nullptr && context->IsCancelled()) return;
        boxes.push_back(geometry.Box(*item.spCut->GetCut()));
    }
    const auto at = [](auto& array, std::size_t i) {
        return array.begin() + static_cast<std::ptrdiff_t>(i);
    };

    bool changed = true;
    std::size_t start = 0;
    for (int pass = 0; changed && pass < kMaxMergePasses; ++pass) {
        if (context != nullptr && context->IsCancelled()) return;
        changed = false;
        const CBoxIndex index(boxes);
        for (std::size_t j = start; j + 1 < items.size() && !changed; ++j) {
            if (context != nullptr && context->IsCancelled()) return;
            if (items[j].bHole != holes) continue;
            const auto* line = dynamic_cast<const CLineCut*>(items[j].spCut->GetCut());
            if (line == nullptr || (!holes && !line->IsFilled())) continue;
            for (const std::size_t k : index.NeighboursAfter(j)) {
                if (items[k].bHole != holes) continue;
                const CSharedPointerWContainer merged;
                CCutArray extra;
                if (!line->MergeTouchingCut(items[k].spCut, merged, extra)) continue;
                changed = true;
                start = j;
                items.erase(at(items, k));
                items.erase(at(items, j));
                boxes.erase(at(boxes, k));
                boxes.erase(at(boxes, j));
                CAIFilter::CCutWHoleFlag item;
                item.spCut = merged;
                item.bHole = holes;
                items.insert(at(items, j), item);
                boxes.insert(at(boxes, j), geometry.Box(*merged->GetCut()));
                if (!extra.empty()) {
                    const auto other =
                        std::find_if(at(items, j + 1), items.end(),
                                     [holes](const auto& each) { return each.bHole != holes; });
                    const auto position = static_cast<std::size_t>(other - items.begin());
                    CItems leftOver;
                    std::vector<CDAxisAlignedRect> leftOverBoxes;
                    for (const CSharedPointerWContainer& cut : extra) {
                        CAIFilter::CCutWHoleFlag loop;
                        loop.spCut = cut;
                        loop.bHole = !holes;
                        leftOver.push_back(loop);
                        leftOverBoxes.push_back(geometry.Box(*cut->GetCut()));
                    }
                    items.insert(other, leftOver.begin(), leftOver.end());
                    boxes.insert(at(boxes, position), leftOverBoxes.begin(), leftOverBoxes.end());
                }
                break;
            }
        }
    }
}

// The place of one subpath in a compound path resolved by nesting.
struct CSubpath
{
    std::size_t item = 0;  // index in the level's array
    CPolygonObjectsArray polygons;
    CDAxisAlignedRect box;
    double outlineArea = 0.0;
    int sign = 1;                // +1 counter-clockwise, -1 clockwise (non-zero rule only)
    std::ptrdiff_t parent = -1;  // the smallest larger subpath it overlaps, in `order`
    int winding = 0;             // the winding number just inside it
    bool filledInside = false;
    bool filledOutside = false;
};

}  // namespace

int CAIFilter::CountHoles(const CCutWHoleFlagArray& items)
{
    return static_cast<int>(
        std::count_if(items.begin(), items.end(), [](const auto& item) { return item.bHole; }));
}

int CAIFilter::CountSolids(const CCutWHoleFlagArray& items)
{
    return static_cast<int>(items.size()) - CountHoles(items);
}

void CAIFilter::ResolveCompoundPath(CCutWHoleFlagArray& items) const
{
    if (m_options.bIgnoreSmall) RemoveSmallCuts(items);
    if (items.size() >= 2) {
        const auto countSet = std::count_if(items.begin(), items.end(),
                                            [](const auto& item) { return item.bDirection; });
        const bool flagsTell = countSet > 0 && countSet < static_cast<std::ptrdiff_t>(items.size());
        if (m_bNonZeroFill && flagsTell)
            ResolveCompoundByDirection(items);
        else
            ResolveCompoundByNesting(items);
    }
    for (auto& item : items)
        item.bDirection = true;
}

void CAIFilter::ResolveCompoundByDirection(CCutWHoleFlagArray& items) const
{
    // The outer subpath is the one whose direction differs from the rest; when several differ
    // either way, the first one is taken as the outer and all others as its holes.
    const auto countSet = static_cast<std::size_t>(std::count_if(
        items.begin(), items.end(), [](const auto& item) { return item.bDirection; }));
    const std::size_t countClear = items.size() - countSet;
    bool singleSet = countSet == 1;
    if (countSet > 1 && countClear > 1) {
        for (auto& item : items)
            item.bDirection = false;
        items[0].bDirection = true;
        singleSet = true;
    }
    const auto outer = static_cast<std::size_t>(
        std::find_if(items.begin(), items.end(),
                     [singleSet](const auto& item) { return item.bDirection == singleSet; }) -
        items.begin());
    const CCutWHoleFlag outerItem = items[outer];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(outer));

    const CPolygonObjectsArray outerPolygons = m_geometry.Polygons(*outerItem.spCut->GetCut());
    std::vector<std::size_t> overlapping;
    for (std::size_t i = 0; i < items.size(); ++i)
        if (CAIImportGeometry::Overlaps(m_geometry.Polygons(*items[i].spCut->GetCut()),
                                        outerPolygons))
            overlapping.push_back(i);
    if (overlapping.empty()) {
        items.insert(items.begin() + static_cast<std::ptrdiff_t>(outer), outerItem);
        return;
    }
    const std::size_t insertAt = std::min(outer, overlapping.front());
    CCutArray operands;
    for (auto it = overlapping.rbegin(); it != overlapping.rend(); ++it) {
        operands.insert(operands.begin(), items[*it].spCut);
        items.erase(items.begin() + static_cast<std::ptrdiff_t>(*it));
    }

    CCutWHoleFlag item;
    item.bHole = IsFilledHole();
    const CCutArray outerCut{outerItem.spCut};
    item.spCut = Combine(outerCut, operands, CBooleanOps::OPERATION_SUBTRACT);
    if (CAIImportGeometry::Area(m_geometry.Polygons(*item.spCut->GetCut())) <
        kSmallestCompoundArea) {
        // The inner subpaths cover the outer one: they are the area, the outer one the hole.
        item.spCut->DeleteCut();
        Detach(operands);
        Detach(outerCut);
        item.spCut = Combine(operands, outerCut, CBooleanOps::OPERATION_SUBTRACT);
    }
    if (CAIImportGeometry::Area(m_geometry.Polygons(*item.spCut->GetCut())) < kSmallestCompoundArea)
        return;
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(insertAt), item);
}

void CAIFilter::ResolveCompoundByNesting(CCutWHoleFlagArray& items) const
{
    // Each subpath with an area sits inside the smallest larger subpath it overlaps. The winding
    // number just inside a subpath is its parent's plus its own direction (under the even-odd
    // rule only the count matters), and the fill rule says whether that is inside the area. A
    // subpath with area on its inside only bounds the area; one with area on its outside only
    // bounds a hole, cut from the nearest area-bounding subpath around it. Subpaths with area on
    // both sides (or neither) bound nothing visible and stay cuts of their own.
    std::vector<CSubpath> subpaths;
    for (std::size_t i = 0; i < items.size(); ++i) {
        const CBaseCut& cut = *items[i].spCut->GetCut();
        CSubpath subpath;
        subpath.item = i;
        subpath.polygons = m_geometry.Polygons(cut);
        subpath.outlineArea = CAIImportGeometry::OutlineArea(subpath.polygons);
        if (subpath.outlineArea <= 0.0) continue;
        subpath.box = m_geometry.Box(cut);
        if (const auto* line = dynamic_cast<const CLineCut*>(&cut))
            subpath.sign = m_geometry.Orientation(*line) < 0 ? -1 : 1;
        subpaths.push_back(std::move(subpath));
    }
    std::stable_sort(subpaths.begin(), subpaths.end(),
                     [](const auto& a, const auto& b) { return a.outlineArea > b.outlineArea; });
    for (std::size_t k = 0; k < subpaths.size(); ++k) {
        if (IsCancelled()) return;
        CSubpath& subpath = subpaths[k];
        for (std::size_t j = k; j-- > 0;) {
            const CSubpath& larger = subpaths[j];
            if (!larger.box.Intersects(&subpath.box) ||
                !CAIImportGeometry::Overlaps(larger.polygons, subpath.polygons))
                continue;
            subpath.parent = static_cast<std::ptrdiff_t>(j);
            break;
        }
        const int outside = subpath.parent < 0 ? 0 : subpaths[subpath.parent].winding;
        subpath.winding = outside + (m_bNonZeroFill ? subpath.sign : 1);
        const auto filled = [this](int winding) {
            return m_bNonZeroFill ? winding != 0 : winding % 2 != 0;
        };
        subpath.filledOutside = filled(outside);
        subpath.filledInside = filled(subpath.winding);
    }

    // The holes of each area-bounding subpath, by index of the subpath in `subpaths`.
    std::vector<std::vector<std::size_t>> holes(subpaths.size());
    std::vector<bool> taken(items.size(), false);
    const auto boundsArea = [](const CSubpath& s) { return s.filledInside && !s.filledOutside; };
    for (std::size_t k = 0; k < subpaths.size(); ++k) {
        const CSubpath& subpath = subpaths[k];
        if (!subpath.filledOutside || subpath.filledInside) continue;
        std::ptrdiff_t around = subpath.parent;
        while (around >= 0 && !boundsArea(subpaths[around]))
            around = subpaths[around].parent;
        if (around < 0) continue;
        holes[static_cast<std::size_t>(around)].push_back(k);
        taken[subpath.item] = true;
    }

    // Each area with holes becomes one subtraction in the place of the first of its subpaths.
    std::vector<std::optional<CCutWHoleFlag>> replacement(items.size());
    for (std::size_t k = 0; k < subpaths.size(); ++k) {
        if (holes[k].empty()) continue;
        const CSubpath& outline = subpaths[k];
        std::size_t first = outline.item;
        CCutArray operands;
        std::sort(holes[k].begin(), holes[k].end(), [&subpaths](std::size_t a, std::size_t b) {
            return subpaths[a].item < subpaths[b].item;
        });
        for (const std::size_t hole : holes[k]) {
            operands.push_back(items[subpaths[hole].item].spCut);
            first = std::min(first, subpaths[hole].item);
        }
        taken[outline.item] = true;
        CCutWHoleFlag item;
        item.bHole = IsFilledHole();
        item.spCut = Combine(CCutArray{items[outline.item].spCut}, operands,
                             CBooleanOps::OPERATION_SUBTRACT);
        // Holes covering their whole outline leave nothing.
        if (CAIImportGeometry::Area(m_geometry.Polygons(*item.spCut->GetCut())) <
            kSmallestCompoundArea)
            continue;
        replacement[first] = item;
    }

    CCutWHoleFlagArray resolved;
    resolved.reserve(items.size());
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (replacement[i]) resolved.push_back(*replacement[i]);
        if (!taken[i]) resolved.push_back(items[i]);
    }
    items = std::move(resolved);
}

void CAIFilter::ResolveClipGroup(CCutWHoleFlagArray& items) const
{
    if (items.empty()) return;
    CCutArray clips;
    for (auto it = items.begin(); it != items.end();) {
        if (it->bClip) {
            clips.push_back(it->spCut);
            it = items.erase(it);
        } else {
            ++it;
        }
    }
    if (clips.empty()) return;
    if (m_options.bMergeTouching) MergeTouchingCuts(items);
    CCutArray simple;
    SortOuterAndHoles(simple, items);
    items.clear();
    if (simple.empty()) return;
    CCutWHoleFlag item;
    item.bDirection = true;
    item.spCut = Combine(simple, clips, CBooleanOps::OPERATION_INTERSECTION);
    items.push_back(item);
}

void CAIFilter::SortOuterAndHoles(CCutArray& cuts, CCutWHoleFlagArray& items) const
{
    cuts.clear();
    if (CountHoles(items) == 0 || CountSolids(items) == 0) {
        for (const auto& item : items)
            if (!item.bClip) cuts.push_back(item.spCut);
        return;
    }

    std::vector<CDAxisAlignedRect> boxes;
    boxes.reserve(items.size());
    CDAxisAlignedRect bounds;
    for (const auto& item : items) {
        if (IsCancelled()) return;
        boxes.push_back(m_geometry.Box(*item.spCut->GetCut()));
        bounds |= boxes.back();
    }
    CPlacedCuts placed(bounds, items.size());
    for (std::size_t n = 0; n < items.size(); ++n) {
        const CCutWHoleFlag& item = items[n];
        // Each hole is tested against the cuts before it: a long run on a huge drawing can be
        // stopped, leaving cuts empty (the caller then fails the import).
        if (IsCancelled()) {
            items.clear();
            return;
        }
        if (item.bClip) continue;
        if (item.bHole)
            placed.CutOutHole(item.spCut, boxes[n], m_geometry);
        else
            placed.Place(item.spCut, boxes[n]);
    }
    placed.AppendRemaining(cuts);
    items.clear();
}

void CAIFilter::MergeTouchingCuts(CCutWHoleFlagArray& items) const
{
    if (CountSolids(items) > 0) MergePhase(items, false, m_geometry, m_context);
    if (CountHoles(items) >= 1) MergePhase(items, true, m_geometry, m_context);
}

void CAIFilter::RemoveSmallCuts(CCutWHoleFlagArray& items) const
{
    // Once the import is cancelled the rest is kept unmeasured: the caller fails it anyway.
    std::erase_if(items, [this](const CCutWHoleFlag& item) {
        if (IsCancelled()) return false;
        const CBaseCut* cut = item.spCut->GetCut();
        if (const auto* line = dynamic_cast<const CLineCut*>(cut);
            line != nullptr && !line->IsClosed())
            return false;
        return CAIImportGeometry::Area(m_geometry.Polygons(*cut)) < kSmallestCutArea;
    });
}

void CAIFilter::RemoveBoundingRectangle(CCutWHoleFlagArray& items) const
{
    if (items.size() < 2) return;
    std::vector<CDAxisAlignedRect> boxes;
    boxes.reserve(items.size());
    CDAxisAlignedRect bounds;
    for (const auto& item : items) {
        if (IsCancelled()) return;
        boxes.push_back(m_geometry.Box(*item.spCut->GetCut()));
        bounds |= boxes.back();
    }

    const auto isBoundingRectangle = [this, &bounds](const CCutWHoleFlag& item,
                                                     const CDAxisAlignedRect& outlineBox) {
        const auto* line = dynamic_cast<const CLineCut*>(item.spCut->GetCut());
        if (line == nullptr || !line->IsClosed()) return false;
        if (line->GetSegmentCount() != 4 && line->GetSegmentCount() != 5) return false;
        // The outline's box already tells most shapes apart, before the contour is walked.
        if (std::abs(outlineBox.GetWidth() - bounds.GetWidth()) > kRectangleTolerance ||
            std::abs(outlineBox.GetHeight() - bounds.GetHeight()) > kRectangleTolerance)
            return false;
        const CDPoint2DArray contour = m_geometry.Contour(*line);
        std::vector<CDPoint2D> points(contour.begin(), contour.end());
        // The contour repeats its start at its end; a fifth corner near the first repeats it.
        while (points.size() > 1 && points.back().IsNear(points.front(), kRepeatedPoint))
            points.pop_back();
        if (points.size() != 4) return false;
        for (std::size_t i = 0; i < 4; ++i) {
            const CDPoint2D& a = points[i];
            const CDPoint2D& b = points[(i + 1) % 4];
            if (std::abs(a.GetX() - b.GetX()) > kRectangleTolerance &&
                std::abs(a.GetY() - b.GetY()) > kRectangleTolerance)
                return false;
        }
        const CDAxisAlignedRect box(CDPoint2DArray(points.begin(), points.end()));
        return std::abs(box.GetWidth() - bounds.GetWidth()) <= kRectangleTolerance &&
               std::abs(box.GetHeight() - bounds.GetHeight()) <= kRectangleTolerance &&
               box.GetCenter().IsNear(bounds.GetCenter(), kRectangleTolerance);
    };
    for (std::size_t i = 0; i < items.size(); ++i) {
        if (isBoundingRectangle(items[i], boxes[i])) {
            items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}
