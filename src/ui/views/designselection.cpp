/*
 * Turns clicks, rubber bands and the select-all commands into SelectCut and DeselectCut calls on
 * the document, which holds the selection; nothing is remembered here between calls. Click and
 * RubberBand both end in Take, which applies the modifier keys to one cut but checks no layer.
 * Whoever calls Take must therefore have filtered the cut through IsLayerSelectable first.
 */
#include "ui/views/designselection.h"

#include "cuts/basecut.h"
#include "document/mirvexdoc.h"
#include "geometry/axisalignedrect.h"

namespace DESIGN_SELECTION {

namespace {

// Shift is tested before Ctrl is acted on, so with both held a cut that is already selected stays
// selected.
void Take(CMirvexDoc& document, const CSharedPointerWContainer& cut, CModifiers modifiers)
{
    if (!modifiers.shift && !modifiers.ctrl) {
        document.SelectCut(cut, true, false);
    } else if (modifiers.shift) {
        document.SelectCut(cut, false, false);
    } else if (document.IsCutSelected(cut)) {
        document.DeselectCut(cut, true, false);
    } else {
        document.SelectCut(cut, false, false);
    }
}

}  // namespace

bool IsLayerSelectable(const CMirvexDoc& document, int layer)
{
    const CLayerArray& layers = document.GetLayers();
    // The range check comes before the cast, which would turn -1 into a huge index.
    if (layer < 0 || layer >= static_cast<int>(layers.size())) return false;
    const CLayer& onLayer = layers[static_cast<std::size_t>(layer)];
    return onLayer.Visible && !onLayer.Locked;
}

// Two passes over the cut list. With A on layer 1 listed before B on layer 2, both under the point
// and layer 2 current, the first pass returns B; if layer 2 is locked, the second returns A.
CSharedPointerWContainer FindClickedCut(const CMirvexDoc& document, const CDPoint2D& point,
                                        double reach)
{
    const int current = document.GetCurrentLayerIndex();
    const auto picked = [&](const CSharedPointerWContainer& cut) {
        return cut->GetCut()->IsPicked(point, reach);
    };
    if (IsLayerSelectable(document, current))
        for (const CSharedPointerWContainer& cut : document.GetCutList())
            if (cut->GetCut()->GetLayer() == current && picked(cut)) return cut;
    for (const CSharedPointerWContainer& cut : document.GetCutList())
        if (IsLayerSelectable(document, cut->GetCut()->GetLayer()) && picked(cut)) return cut;
    return {};
}

bool Click(CMirvexDoc& document, const CDPoint2D& point, double reach, CModifiers modifiers)
{
    const CSharedPointerWContainer cut = FindClickedCut(document, point, reach);
    if (cut.IsNull()) return false;
    Take(document, cut, modifiers);
    return true;
}

bool RubberBand(CMirvexDoc& document, const CDAxisAlignedRect& box, CModifiers modifiers)
{
    // Shift without Ctrl adds, as no modifier does: the press has already cleared the selection
    // when neither key was held.
    const CModifiers rule{!modifiers.ctrl, modifiers.ctrl};
    bool taken = false;
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        if (!IsLayerSelectable(document, cut->GetCut()->GetLayer()) ||
            !cut->GetCut()->IsInsideRect(box))
            continue;
        // One of the rule's two flags is always set, so Take never replaces here; otherwise each
        // cut would drop the one taken before it.
        Take(document, cut, rule);
        // Set for a cut that Ctrl deselects too.
        taken = true;
    }
    return taken;
}

bool CanSelectAll(const CMirvexDoc& document, bool inCurrentLayerOnly)
{
    if (document.IsPartUndefined()) return false;
    if (inCurrentLayerOnly) return IsLayerSelectable(document, document.GetCurrentLayerIndex());
    // Layer 0 holds the part's own design, which Select All never takes.
    for (int layer = 1; layer < static_cast<int>(document.GetLayers().size()); ++layer)
        if (IsLayerSelectable(document, layer)) return true;
    return false;
}

bool SelectAll(CMirvexDoc& document, bool inCurrentLayerOnly)
{
    document.ClearSelection(false);
    const int current = document.GetCurrentLayerIndex();
    if (inCurrentLayerOnly && !IsLayerSelectable(document, current)) return false;
    for (const CSharedPointerWContainer& cut : document.GetCutList()) {
        const int layer = cut->GetCut()->GetLayer();
        // The current layer was checked before the loop, so comparing indices is enough.
        const bool wanted =
            inCurrentLayerOnly ? layer == current : layer > 0 && IsLayerSelectable(document, layer);
        if (wanted) document.SelectCut(cut, false, false);
    }
    // An empty current layer still gives true, as the selection was cleared.
    return inCurrentLayerOnly || document.GetLayers().size() > 1;
}

}  // namespace DESIGN_SELECTION
