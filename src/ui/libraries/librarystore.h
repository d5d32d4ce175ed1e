// CLibraryStore: what the library commands need of the program that keeps the libraries — the
// machine configuration, the materials and the tool library, each read and replaced whole, what
// refers to materials, and the one document whose views hear of a change. The application object
// implements it; the library commands are handed it, so they never know the application's class.
#pragma once

#include "core/result.h"
#include "machine/materials.h"

class CMillMachineConfiguration;
class CMillToolLibrary;
class CMirvexDoc;

class CLibraryStore
{
  public:
    virtual ~CLibraryStore() = default;

    [[nodiscard]] virtual CMirvexDoc& GetDocument() = 0;
    [[nodiscard]] virtual const CMillMachineConfiguration& GetMachineConfiguration() const = 0;
    [[nodiscard]] virtual const CMillToolLibrary& GetToolLibrary() const = 0;
    [[nodiscard]] virtual const CMaterial& GetMaterials() const = 0;
    // What refers to materials now: the tool library, the open part's material and the machine's
    // default material.
    [[nodiscard]] virtual CMaterial::CMaterialUsers GetMaterialUsers() const = 0;
    // Each takes the library the user accepted (in use at once) and writes it to the user's file;
    // an error naming the file when it could not be written.
    [[nodiscard]] virtual CResultWMessages
    SetMachineConfiguration(const CMillMachineConfiguration& configuration) = 0;
    [[nodiscard]] virtual CResultWMessages SetToolLibrary(const CMillToolLibrary& tools) = 0;
    [[nodiscard]] virtual CResultWMessages SetMaterials(const CMaterial& materials) = 0;
};
