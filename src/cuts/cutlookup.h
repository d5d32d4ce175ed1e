// CCutLookup: what a cut that refers to other cuts asks of the document holding them — whether a
// cut is registered there, and which cut carried an id in the file or clipboard data being read.
// The document implements it; declaring it here keeps cuts free of the document's headers.
//
// Contract: cuts are compared by identity (CSharedPointerWContainer equality). FindCutById
// answers only while a file or pasted data is read (the document fills the id map for that
// time); an unknown id, and id 0, give an empty container. User-interface thread only.
#pragma once

#include "cuts/cutcontainer.h"

#include <cstdint>

class CCutLookup
{
  public:
    CCutLookup(const CCutLookup&) = delete;
    CCutLookup& operator=(const CCutLookup&) = delete;
    virtual ~CCutLookup() = default;

    // Whether the cut (top-level or a member at any depth) belongs to the document.
    [[nodiscard]] virtual bool IsCutInDocument(const CSharedPointerWContainer& cut) const = 0;
    // The cut read with id, or an empty container.
    [[nodiscard]] virtual CSharedPointerWContainer FindCutById(std::uint32_t id) const = 0;

  protected:
    CCutLookup() = default;
};
