// Conversion of a drill cut into line cuts and its offset copies. A drill cut is a set of points
// while line cuts and offsets are about outlines, so both tell the user that the result is not
// what a plain outline operation would give — each notice once per program run until the user
// ticks its "Do not show this dialog again." box.
#include "core/applicationservices.h"
#include "core/stringtable.h"
#include "cuts/drillcut.h"
#include "cuts/groupcut.h"
#include "cuts/linecut.h"
#include "cuts/shapecutsupport.h"
#include "geometry/circle.h"
#include "geometry/cubicspline.h"
#include "geometry/point2darray.h"

#include <cassert>
#include <utility>
#include <vector>

namespace {

struct CNotice
{
    EOptOutNotice which;
    unsigned title;
    unsigned instruction;
    unsigned content;
};

constexpr CNotice kConversionNotice{EOptOutNotice::DrillConversion, 775, 779, 781};
constexpr CNotice kOffsetTooSmallNotice{EOptOutNotice::DrillOffsetTooSmall, 782, 784, 791};
constexpr CNotice kOffsetSpecifiedNotice{EOptOutNotice::DrillOffsetSpecified, 797, 808, 811};

// Shows the notice unless the user asked not to see it again; the user's tick is remembered in
// the application's settings.
void ShowNotice(const CNotice& notice)
{
    CSettingsServices& settings = GetSettingsServices();
    if (settings.IsNoticeOptedOut(notice.which)) return;
    const bool optedOut = GetUserQuestionServices().ShowWarningWithOptOut(
        GetResourceString(notice.title), GetResourceString(notice.instruction),
        GetResourceString(notice.content));
    if (optedOut) settings.SetNoticeOptedOut(notice.which);
}

// A new line cut carrying the drill cut's attributes, tracing the hole at centre.
std::unique_ptr<CLineCut> MakeHoleContour(const CDrillCut& drill, const CDPoint2D& centre)
{
    auto line = std::make_unique<CLineCut>();
    line->CopyAttributesFrom(drill);
    std::vector<CDCubicSpline> splines;
    CDCircle(centre, drill.GetHoleRadius()).ToCubicSplines(splines);
    for (const CDCubicSpline& spline : splines)
        line->AddSegment(spline, false, false);
    // A hole of no size gives degenerate splines, which the line cut refuses.
    if (line->GetSegmentCount() > 0) {
        line->SetClosed(true);
        // A plunged hole is a spot to be cleared, so its trace is filled.
        line->SetFilled(drill.GetUseSpecified() ? drill.IsFilled() : true);
    }
    return line;
}

}  // namespace

void CDrillCut::ConvertToLineCuts()
{
    const CSharedPointerWContainer container = GetContainer();
    assert(!container.IsNull() && "a cut is converted inside its own container");
    if (container.IsNull()) return;

    CDPoint2DArray holes;
    GetHolePositions(holes);
    if (!IsDefined() || holes.empty()) {
        ReplaceByLineCut(*this, nullptr);
        return;
    }

    ShowNotice(kConversionNotice);

    if (holes.size() == 1) {
        std::unique_ptr<CLineCut> line = MakeHoleContour(*this, holes.front());
        line->SetParent(GetParent());
        // The container deletes this cut here.
        container->SetCut(std::move(line));
        return;
    }

    auto newGroup = std::make_unique<CGroupCut>();
    newGroup->CopyPropertiesFrom(*this);
    CGroupCut& group = *newGroup;
    // This cut leaves its container but stays alive (owned here) until the group is complete.
    const std::unique_ptr<CBaseCut> self = container->ReplaceCut(std::move(newGroup));
    for (const CDPoint2D& hole : holes) {
        std::unique_ptr<CLineCut> line = MakeHoleContour(*this, hole);
        line->SetName(line->GetDefaultName());
        group.AddChild(CSharedPointerWContainer(std::move(line)));
    }
    const CSharedPointerWContainer parent = GetParent();
    group.SetParent(parent);
    if (!parent.IsNull()) parent->GetCut()->SetValid(false);
    // self deletes this cut on return; nothing of it is used after this point.
}

bool CDrillCut::Offset(CCutArray& out, double distance, bool inward) const
{
    assert(!(distance < 0.0) && "an offset distance cannot be negative");
    if (!(distance > 0.0)) distance = 0.0;

    const double diameter = 2.0 * GetHoleRadius();
    const double offsetDiameter = inward ? diameter - 2.0 * distance : diameter + 2.0 * distance;
    if (InchesInPartUnits(MIN_OFFSET_DIAMETER_INCHES) >= offsetDiameter)
        ShowNotice(kOffsetTooSmallNotice);
    if (!m_useSpecified) ShowNotice(kOffsetSpecifiedNotice);

    auto copy = std::make_unique<CDrillCut>(*this);
    // The copy is a new cut of the document: it must not share this cut's id, parent or
    // dependents.
    copy->AssignNewGUID();
    copy->SetParent(CSharedPointerWContainer());
    copy->SetName(MakeOffsetCopyName(*this));
    copy->SetLayer(GetActiveDocumentServices().GetCurrentLayerIndex());
    if (IsDefined()) {
        copy->m_useSpecified = true;
        copy->m_diameter = offsetDiameter < 0.0 ? 0.0 : offsetDiameter;
        // A plunged hole cleared the whole spot; its cut-out copy does the same by pocketing.
        if (!m_useSpecified) copy->GetToolPathConfig().SetFilled(true);
        copy->SetValid(false);
    }
    CBaseCut& added = *copy;
    AppendOffsetCopy(out, std::move(copy));
    added.PruneDependents();
    return true;
}
