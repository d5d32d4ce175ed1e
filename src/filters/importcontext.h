// What an import needs from the program that runs it: the length unit of the part the cuts go
// into, the user's import options and the answers to the questions a filter must ask. The user
// interface implements it with its dialogs; tests script the answers. The filters never show
// anything themselves.
#pragma once

#include "core/units.h"

// The Illustrator and PostScript import options, as the options dialog edits them. Every import
// starts with all four set.
struct CImportOptions
{
    bool bWhiteAsHoles = true;        // white (light) filled areas are cut out of what lies below
    bool bMergeTouching = true;       // filled areas sharing whole sides become one cut
    bool bRemoveBoundingRect = true;  // a rectangle enclosing everything else is dropped
    bool bIgnoreSmall = true;         // closed cuts of very small area are dropped
};

class CImportContext
{
  public:
    virtual ~CImportContext() = default;

    // The length unit of the part the imported cuts are placed on; drawings measured in
    // PostScript points are scaled into it.
    [[nodiscard]] virtual ELengthUnit GetTargetUnits() const = 0;
    // Lets the user edit the options; false when the user cancelled the import.
    virtual bool AskImportOptions(CImportOptions& options) = 0;
    // Asks whether cuts read from a damaged design file are to be kept ("Continue loading the
    // data?"); the safe answer, and the default, is no.
    virtual bool AskContinueLoading() = 0;
    // Polled between the steps of a long import; true stops it (the import then fails with no
    // cuts).
    [[nodiscard]] virtual bool IsCancelled() const { return false; }
};
