// The registration of the part kinds with the factory registry, so that a document's "NewPart"
// element can name the kind to create ("CRectangularPart", "CRoundPart", base kind CBasePart).
#pragma once

// Registers the part kinds; safe to call more than once and from several places.
void RegisterPartClasses();

// Registers every class a part file or the clipboard can name: the geometry, the cut and the part
// kinds; what the program and every tool that reads documents calls once at its start.
void RegisterPartFileClasses();
