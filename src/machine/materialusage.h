// The usage notes of materials: for each material, the texts naming what refers to it by its
// identifier. A material with notes is in use and may not be deleted; "Default" (0) stands for
// any material and never has notes.
//
// The notes of one material, in this order: the description of every tool that has settings of
// its own for it (tools whose settings are the same for all materials do not count), in library
// order; "Current Part" when it is the material of the open document's part; "Machine default
// material" when it is the machine configuration's default material. They are computed afresh on
// every call; nothing is cached.
#pragma once

#include "machine/materials.h"

#include <vector>

// Replaces the usage notes of every description by the notes users give for its identifier.
void FillUsageNotes(std::vector<CMaterial::CMaterialDescription>& descriptions,
                    const CMaterial::CMaterialUsers& users);
