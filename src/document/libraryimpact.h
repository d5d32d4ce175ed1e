// Whether accepting a changed library changes what a document's cuts machine, so that the views
// that show tool paths (the 3D view) compute again only when their picture would differ.
//
// Contract:
// - A document without a part machines nothing: no library change affects it.
// - Tools: a change affects the document when a tool one of its cuts (or a member at any depth)
//   uses differs, appears or goes; a cut without a tool of its own uses the part's default tool.
//   Tools no cut uses may change freely.
// - The machine configuration and the materials reach every cut (heights, rates, the part's
//   material), so any difference in them affects a document with a part.
// - The comparisons read the document and both libraries only; user-interface thread, like the
//   document.
#pragma once

class CMaterial;
class CMillMachineConfiguration;
class CMillToolLibrary;
class CMirvexDoc;

[[nodiscard]] bool DoesToolLibraryChangeAffect(const CMirvexDoc& document,
                                               const CMillToolLibrary& before,
                                               const CMillToolLibrary& after);
[[nodiscard]] bool DoesMachineChangeAffect(const CMirvexDoc& document,
                                           const CMillMachineConfiguration& before,
                                           const CMillMachineConfiguration& after);
[[nodiscard]] bool DoesMaterialsChangeAffect(const CMirvexDoc& document, const CMaterial& before,
                                             const CMaterial& after);
