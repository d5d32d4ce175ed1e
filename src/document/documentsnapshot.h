// A copy of what a worker thread (the tool-path job, the 3D computation, the scene writer) reads
// of a document: the part, the top-level cuts with their members and the layers. The copy shares
// nothing with the document, so the user may go on editing while the worker runs: a copied cut
// that refers to another (a text along a path) refers to that cut's copy, a copied member's
// parent is its parent's copy, and a member copied on its own (selected, or followed by a text)
// has no parent, so that nothing walking up from a copy reaches the document.
#pragma once

#include "cuts/cutcontainer.h"
#include "cuts/layer.h"
#include "cuts/parts/basepart.h"

#include <memory>

struct CDocumentSnapshot
{
    // Holds a clone of the document's part (or none); the copied cuts' configurations use it.
    std::shared_ptr<CBasePartContainer> Part;
    // Deep copies of the top-level cuts in document order (or of the selected cuts in selection
    // order, when the snapshot was taken of the selection).
    CCutList Cuts;
    // Copies of cuts that the copies above refer to but that were not copied with them (the path
    // of a selected text when the path is not selected): not worked on, only followed.
    CCutList Referenced;
    CLayerArray Layers;
};
