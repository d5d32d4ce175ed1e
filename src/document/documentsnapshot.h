// A copy of what a worker thread (the tool-path job, the 3D computation, the scene writer) reads
// of a document: the part, the top-level cuts with their members and the layers. The copy shares
// nothing with the document, so the user may go on editing while the worker runs.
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
    CLayerArray Layers;
};
