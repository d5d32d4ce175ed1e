// What the rest of the system takes from a text cut's geometry: its outline, its machining
// representations, offset copies and the conversion into line cuts, each from a fresh layout.
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/combinedcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/shapecutsupport.h"
#include "cuts/textcut.h"
#include "geometry/booleanops.h"
#include "geometry/line2d.h"
#include "geometry/pathsequence.h"
#include "geometry/point2darray.h"
#include "geometry/polygonwithholes.h"
#include "geometry/polylinesimplify.h"

#include <cassert>
#include <memory>
#include <utility>
#include <vector>

namespace {

// String table ids: a single offset piece is named by the first two joined with a hyphen, while
// the finished offset takes the text's own name followed by kOffsetName.
constexpr unsigned kLineName = 586;
constexpr unsigned kOffsetName = 651;
constexpr unsigned kLettersNotUnited = 1380;  // "The letters of this text could not be made ..."

// The points of a contour's segments flattened one after the other.
CDPoint2DArray FlattenContour(const CTextCut::CContour& contour, EToleranceKind approximation,
                              ELengthUnit units)
{
    // One array is handed to each segment in turn, so the points follow the segment order of the
    // contour and keep its direction, which the callers rely on to tell outer loops from holes.
    CDPoint2DArray points;
    for (const auto& segment : contour)
        segment->GetPolygon(points, approximation, units, true);
    return points;
}

// A closed, unfilled line cut of the contour's segments with the text's attributes.
std::unique_ptr<CLineCut> LineCutOf(const CTextCut& text, const CTextCut::CContour& contour)
{
    auto line = std::make_unique<CLineCut>();
    line->CopyAttributesFrom(text);
    for (const auto& segment : contour)
        line->AddSegment(*segment, false, true);
    // A contour without segments comes back as an empty line cut that is not marked closed.
    if (line->GetSegmentCount() > 0) line->SetClosed(true);
    // Has to follow CopyAttributesFrom, so that a fill taken over from the text cannot survive the
    // copy.
    line->SetFilled(false);
    return line;
}

}  // namespace

// Sorts the contours by the direction they run in: counter-clockwise ones become primitives, the
// others holes. That works because the font code hands over outer loops counter-clockwise whatever
// the font format. An undefined text leaves the outline as it was received.
void CTextCut::RebuildOutline(CDOutline& outline) const
{
    if (!IsDefined()) return;
    CLayout layout;
    BuildGlyphOutlines(layout);
    const ELengthUnit units = PartUnits();
    for (const CLetter& letter : layout.Letters) {
        for (const CContour& contour : letter) {
            auto sequence = std::make_unique<CDPathSequence>(contour, EToleranceKind::Coarse, units,
                                                             true, true);
            if (GetSequenceWinding(sequence->GetSequence()) ==
                CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE)
                outline.AddPrimitive(std::move(sequence));
            else
                outline.AddHole(std::move(sequence));
        }
    }
}

// Puts at most one representation into out, holding the polygons of all letters; a text that lays
// out to no letters adds nothing. Filled or force-filled letters are united one at a time, so two
// letters that overlap stay separate polygons. Otherwise each contour becomes a closed, unfilled
// polygon of its own.
void CTextCut::GetRepresentations(CCutRepresentationArray& out, EToleranceKind approximation,
                                  bool forceFilled, bool /*raw*/) const
{
    CLayout layout;
    BuildGlyphOutlines(layout);
    if (layout.Letters.empty()) return;

    auto representation = std::make_shared<CCutPolygonRep>(GetToolPathConfig(), GetName(false));
    const ELengthUnit units = PartUnits();
    const bool filled = IsFilled();
    for (const CLetter& letter : layout.Letters) {
        if (filled || forceFilled) {
            // Inner contours run the other way, so under the non-zero rule they cut holes.
            CPolygonObjectsArray contours;
            for (const CContour& contour : letter) {
                // Every contour goes in as the outer ring of its own polygon, inner ones too. The
                // two contours of an O are therefore two polygons here, and the union turns them
                // into a ring with a hole.
                CDPolygonWithHoles polygon;
                polygon.GetOuter().GetPoints() = FlattenContour(contour, approximation, units);
                polygon.SetClosedFilled(true, true);
                contours.push_back(std::move(polygon));
            }
            CPolygonObjectsArray united;
            if (!CBooleanOps().Execute(CBooleanOps::OPERATION_ADD, {}, contours, united, filled)) {
                // A text missing some of its letters would be cut as if it were whole: none is
                // cut, and the job says why.
                representation->Polygons.clear();
                representation->EmptyWarning = GetResourceString(kLettersNotUnited);
                // Leaves the loop over the letters, not the function: the representation, now
                // without polygons, is still appended below so that its warning reaches the
                // caller.
                break;
            }
            for (CDPolygonWithHoles& polygon : united)
                representation->Polygons.push_back(std::move(polygon));
        } else {
            for (const CContour& contour : letter) {
                CDPolygonWithHoles polygon;
                polygon.GetOuter().GetPoints() = FlattenContour(contour, approximation, units);
                polygon.SetClosedFilled(true, false);
                // Nothing is united on this branch, so direction no longer has to mark holes, and
                // inner contours are given the same winding as outer ones.
                polygon.SetOutlineWinding(CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE);
                representation->Polygons.push_back(std::move(polygon));
            }
        }
    }
    out.push_back(std::move(representation));
}

// Offsets each contour on its own, turns the resulting rings into line cuts and sorts them by
// winding into bodies and holes. One piece goes out as it is, several as a combined cut. Returns
// false with out untouched when there are no letters or no ring is left.
bool CTextCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "an offset distance cannot be negative");
    // Written as a negation so that NaN is caught as well: NaN passes the assertion above, because
    // NaN < 0 is false, and becomes 0 here. With assertions disabled a negative distance also ends
    // up as 0.
    if (!(distance >= 0.0)) distance = 0.0;
    CLayout layout;
    BuildGlyphOutlines(layout);
    if (layout.Letters.empty()) return false;

    const ELengthUnit units = PartUnits();
    const int layer = GetActiveDocumentServices().GetCurrentLayerIndex();
    const double tolerance = GetLibraryServices().GetTolerance(EToleranceKind::Machine, units);
    const std::string pieceName =
        GetResourceString(kLineName) + "-" + GetResourceString(kOffsetName);

    CCutArray targets;
    CCutArray clips;
    for (const CLetter& letter : layout.Letters) {
        for (const CContour& contour : letter) {
            const CDPoint2DArray points = FlattenContour(contour, EToleranceKind::Machine, units);
            std::vector<CDPoint2DArray> rings;
            if (!points.OffsetPolygon(rings, distance, inward, tolerance)) continue;
            for (const CDPoint2DArray& offsetRing : rings) {
                // Flattened and offset at the machine's approximation, a curve is a point every
                // tolerance along it; the piece keeps what its shape needs.
                const CDPoint2DArray ring = ThinFlattenedContour(offsetRing, tolerance, true);
                // Fewer than three points enclose no area, so a ring that thinning reduced this
                // far is dropped.
                if (ring.size() < 3) continue;
                auto piece = std::make_unique<CLineCut>();
                piece->SetToolPathConfig(GetToolPathConfig(), true);
                piece->SetName(pieceName);
                piece->SetLayer(layer);
                // Joins neighbouring points only, so four points give three lines. No line from
                // the last point to the first is added here; SetClosed marks the piece as a loop.
                for (std::size_t i = 0; i + 1 < ring.size(); ++i)
                    piece->AddSegment(CDLine2D(ring[i], ring[i + 1]), false, true);
                if (piece->GetSegmentCount() == 0) continue;
                piece->SetClosed(true);
                // Judged on the offset and thinned ring, not on the contour it came from.
                // Counter-clockwise pieces are material, the rest are taken away from it.
                const bool target =
                    GetSequenceWinding(ring) == CDPolygonWithHoles::WINDING_COUNTER_CLOCKWISE;
                (target ? targets : clips).emplace_back(std::move(piece));
            }
        }
    }
    if (targets.empty() && clips.empty()) return false;

    const std::string name = GetName(false) + "-" + GetResourceString(kOffsetName);
    if (targets.size() + clips.size() == 1) {
        // With a single piece there is nothing to combine, even if it was sorted as a clip. Its
        // piece name is replaced by the name of the whole offset.
        const CSharedPointerWContainer only = targets.empty() ? clips.front() : targets.front();
        only->GetCut()->SetName(name);
        out.push_back(only);
        return true;
    }
    auto created = std::make_unique<CCombinedCut>();
    created->SetToolPathConfig(GetToolPathConfig(), true);
    created->SetLayer(layer);
    // Taken before the pointer is moved away; the reference stays good because the container then
    // owns the same object.
    CCombinedCut& combination = *created;
    const CSharedPointerWContainer container(std::move(created));
    // An O gives one target and one clip, hence a subtraction; an i gives two targets and no clip,
    // hence an addition.
    combination.SetOperands(targets, clips,
                            clips.empty() ? CBooleanOps::OPERATION_ADD
                                          : CBooleanOps::OPERATION_SUBTRACT);
    combination.SetName(name);
    out.push_back(container);
    return true;
}

// Swaps this text for line cuts inside its own container. No letters go to ReplaceByLineCut, a
// single contour becomes one line cut, and anything more becomes a group. Without a container
// nothing changes. After a swap the object is gone by the time the call returns, so callers must
// not touch it again.
void CTextCut::ConvertToLineCuts()
{
    CLayout layout;
    BuildGlyphOutlines(layout);
    const CSharedPointerWContainer container = GetContainer();
    if (container.IsNull()) return;

    if (layout.Letters.empty()) {
        ReplaceByLineCut(*this, nullptr);
        return;
    }
    if (layout.Letters.size() == 1 && layout.Letters.front().size() == 1) {
        // Built and given its parent before SetCut, since both steps read this text, and no member
        // may be used once it is deleted.
        std::unique_ptr<CLineCut> line = LineCutOf(*this, layout.Letters.front().front());
        line->SetParent(GetParent());
        // The container deletes this text here.
        container->SetCut(std::move(line));
        return;
    }

    // Fetched while the text still sits in its container; the group receives it once its children
    // are complete.
    const CSharedPointerWContainer parent = GetParent();
    auto created = std::make_unique<CGroupCut>();
    created->CopyPropertiesFrom(*this);
    CGroupCut& group = *created;
    // The text leaves its container alive, so its layout stays readable until the end.
    const std::unique_ptr<CBaseCut> text = container->ReplaceCut(std::move(created));
    const auto defaultLine = [this](const CContour& contour) {
        std::unique_ptr<CLineCut> line = LineCutOf(*this, contour);
        line->SetName("");
        return CSharedPointerWContainer(std::move(line));
    };
    if (layout.Letters.size() == 1) {
        for (const CContour& contour : layout.Letters.front())
            group.AddChild(defaultLine(contour));
    } else {
        // For "Hi" the H has one contour and becomes a direct child, while the i has two and gets
        // an inner group, so the outer group ends with two children.
        for (const CLetter& letter : layout.Letters) {
            if (letter.size() == 1) {
                group.AddChild(defaultLine(letter.front()));
                continue;
            }
            auto letterGroup = std::make_unique<CGroupCut>();
            letterGroup->CopyPropertiesFrom(*this);
            letterGroup->SetName("");
            CGroupCut& inner = *letterGroup;
            const CSharedPointerWContainer innerContainer(std::move(letterGroup));
            for (const CContour& contour : letter)
                inner.AddChild(defaultLine(contour));
            group.AddChild(innerContainer);
        }
    }
    group.SetParent(parent);
    // The parent now holds a group where the text was, so it is marked as no longer valid.
    if (!parent.IsNull()) parent->GetCut()->SetValid(false);
}
