// The design view's selection rules as plain functions of the document: which top-level cut a
// click hits, what a click or a rubber band does to the selection under the Shift and Ctrl keys,
// and the two "select all" commands (when a press turns into a rubber band is the drag gate's
// rule, ui/base/draggate.h). The view only translates mouse events into these calls and sends the
// selection hint when they report a change.
//
// Rules:
// - A layer is selectable when it is visible and not locked; cuts of other layers are never
//   taken by a click, a rubber band or Select All.
// - A click takes a cut it hits (CBaseCut::IsHit) or whose drawn line passes within the click's
//   reach (kPickPixels on the screen): a click on the line the user sees takes the cut, on
//   whichever side of the line the pixel lies.
// - A click prefers the current layer: when it is selectable, the first top-level cut of that
//   layer under the point (in cut-list order) wins over cuts of other layers listed before it.
// - Modifiers: none replaces the selection; Shift (with or without Ctrl) adds; Ctrl alone
//   toggles (a deselected cut takes its members with it). A rubber band adds without Ctrl and
//   toggles with it.
// - Select All never takes layer 0 (the part's own design).
// Points are model coordinates; nothing here notifies the views.
#pragma once

#include "cuts/cutcontainer.h"

class CDAxisAlignedRect;
class CDPoint2D;
class CMirvexDoc;

namespace DESIGN_SELECTION {

// How near a click must come to a cut's line to take it, in screen pixels.
inline constexpr double kPickPixels = 3.0;

struct CModifiers
{
    bool shift = false;
    bool ctrl = false;
};

[[nodiscard]] bool IsLayerSelectable(const CMirvexDoc& document, int layer);

// The top-level cut a click at point takes, or an empty pointer; reach is kPickPixels in model
// units at the view's scale.
[[nodiscard]] CSharedPointerWContainer FindClickedCut(const CMirvexDoc& document,
                                                      const CDPoint2D& point, double reach);

// A click at point; true when a cut was taken (the selection changed or was confirmed, and the
// views are to hear of it). Nothing hit leaves the selection as it is.
bool Click(CMirvexDoc& document, const CDPoint2D& point, double reach, CModifiers modifiers);

// A rubber band over box; true when at least one cut was taken.
bool RubberBand(CMirvexDoc& document, const CDAxisAlignedRect& box, CModifiers modifiers);

// Select All (inCurrentLayerOnly false) or Select All in Layer; the selection is replaced
// without notification. True when the views are to hear of it.
bool SelectAll(CMirvexDoc& document, bool inCurrentLayerOnly);
[[nodiscard]] bool CanSelectAll(const CMirvexDoc& document, bool inCurrentLayerOnly);

}  // namespace DESIGN_SELECTION
