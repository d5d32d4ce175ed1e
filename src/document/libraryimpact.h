// Whether accepting a changed library changes what a document's cuts machine, so that the views
// that show tool paths (the 3D view) compute again only when their picture would differ, and what
// it changes of the cuts' shapes, so that only those are made again.
//
// Contract:
// - A document without a part machines nothing: no library change affects it.
// - Tools: a change reaches a top-level cut when a tool it or a member at any depth uses differs,
//   appears or goes; a cut without a tool of its own uses the part's default tool
//   (CCutToolPathConfig::GetEffectiveToolID). Tools no cut uses may change freely.
// - Of those, a cut's shape (a drill pattern's holes, and so a combination's area) reads only the
//   tool's geometry: only a change of a used tool's geometry, or a used tool appearing or going,
//   reshapes it. A comment, a feed or a speed reaches the cut's machining alone, and its outline
//   is not made again.
// - The machine configuration and the materials reach every cut (heights, rates, the part's
//   material), so any difference in them affects a document with a part.
// - The comparisons read the document and both libraries only; user-interface thread, like the
//   document.
#pragma once

#include "cuts/cutcontainer.h"

class CMaterial;
class CMillMachineConfiguration;
class CMillToolLibrary;
class CMirvexDoc;

// The top-level cuts a change of the tools reaches, each in document order.
struct CToolChangeImpact
{
    // Whose machining follows the change (their tool paths, feeds and speeds): the views hear of
    // them.
    CCutArray machined;
    // Those of them whose shapes read what changed: made again from the tools as they are now.
    CCutArray reshaped;
};

// What the change of the tool library does to the document's top-level cuts; nothing without a
// part.
[[nodiscard]] CToolChangeImpact ToolLibraryChangeImpact(const CMirvexDoc& document,
                                                        const CMillToolLibrary& before,
                                                        const CMillToolLibrary& after);
[[nodiscard]] bool DoesMachineChangeAffect(const CMirvexDoc& document,
                                           const CMillMachineConfiguration& before,
                                           const CMillMachineConfiguration& after);
[[nodiscard]] bool DoesMaterialsChangeAffect(const CMirvexDoc& document, const CMaterial& before,
                                             const CMaterial& after);
