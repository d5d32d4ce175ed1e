// The codes with which the document tells its views what changed. Commands send them after they
// ran, the document's own operations send the rest; every view reacts to them (the design view
// redraws, the cut list rebuilds rows, the 3D view recomputes). The numbers are part of the
// contract between the document and its views and never change.
#pragma once

enum class EViewHint : int
{
    Full = 0,               // everything may have changed: rebuild all
    Selection = 1,          // the selection changed
    CutsChanged = 2,        // cuts changed in place (geometry, filling, options); the cuts
    Attributes = 3,         // name, layer or colour of cuts changed; the cuts or none
    EditedCuts = 4,         // the set of cuts open in an editor changed
    EditorGeometry = 5,     // an editor changed its cut while the user drags or types
    CutsAdded = 6,          // cuts were added; the new cuts
    CutsRemoved = 7,        // cuts were removed; the removed cuts
    CutsRestored = 8,       // removed cuts came back; the restored cuts
    Order = 9,              // the order of cuts changed
    Layers = 10,            // layers changed (visibility, lock, new, deleted, current)
    ToolPathSettings = 11,  // tool-path settings changed, nothing to redraw in 2D
    Part = 12,              // the part was replaced or its settings changed
};

// The hint's number, as views and traces show it.
[[nodiscard]] constexpr int HintNumber(EViewHint hint)
{
    return static_cast<int>(hint);
}
