// The registration of the cut kinds with the factory registry, so that a "NewCut" element of a
// document, an exported design or the cut clipboard can name the kind to create ("CLineCut",
// base kind CBaseCut).
#pragma once

// Registers the cut kinds; safe to call more than once and from several places.
void RegisterCutClasses();
