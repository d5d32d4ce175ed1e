// Whether accepting a changed library changes what a document's cuts machine, so that the views
// that show tool paths (the 3D view) compute again only when their picture would differ.
//
// Contract:
// - A document without a part machines nothing: no library change affects it.
// - Tools: a change affects a top-level cut when a tool it or a member at any depth uses differs,
//   appears or goes; a cut without a tool of its own uses the part's default tool. Tools no cut
//   uses may change freely, and a cut whose tools are as they were is left as it was (its
//   outline, a combination's boolean operation, is not made again).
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

// The top-level cuts the change of the tool library affects, in document order; none without a
// part.
[[nodiscard]] CCutArray CutsToolLibraryChangeAffects(const CMirvexDoc& document,
                                                     const CMillToolLibrary& before,
                                                     const CMillToolLibrary& after);
[[nodiscard]] bool DoesMachineChangeAffect(const CMirvexDoc& document,
                                           const CMillMachineConfiguration& before,
                                           const CMillMachineConfiguration& after);
[[nodiscard]] bool DoesMaterialsChangeAffect(const CMirvexDoc& document, const CMaterial& before,
                                             const CMaterial& after);
