// Seeded random documents for the property tests of the tool-path job: a rectangular part in
// inches or millimetres, one to three tools (flat, ball or V ends, with and without finish passes,
// every plunge type, ramp angle and cutting direction) and a handful of cuts of every kind
// (shapes, line cuts with arcs, parallel lines, text, drill patterns, groups and combinations),
// each with random valid machining settings: depths (down to the part's full thickness), the side
// of the line, pockets by contours or zig-zag with all their options, stepovers, plunges, offsets
// and holding tabs. The same seed always gives the same document.
//
// All cuts share one start depth: the test treats the stock above it as already faced. Tools are
// put into the services' tool library (the job reads its snapshot); their lengths always reach
// below the part.
#pragma once

#include "cuts/cutcontainer.h"
#include "document/mirvexdoc.h"
#include "support/clearedstock.h"
#include "support/testservices.h"

#include <cstdint>
#include <string>

namespace DOCUMENT_TEST {

struct CRandomDocument
{
    ELengthUnit units = ELengthUnit::Inches;
    // Part unit.
    double thickness = 0.0;
    double startDepth = 0.0;
    bool zeroAtBottom = false;
    // The cutter of every tool number, in inches.
    CCutterTable cuttersInches;
    // A line per cut and tool, for failure messages.
    std::string description;
};

// What a random document is made of.
enum class ERandomDocumentKind
{
    // Cuts of every kind, filled or not, with tools that finish now and then.
    EveryCut,
    // Pockets (filled cuts of the kinds that can be filled, contour or zig-zag, on every side of
    // their line, with and without the extra edge pass), each a few diameters of its own tool
    // across or less, cut by tools that always finish their slots.
    Pockets,
};

// Fills the active document (which must be empty) and the services' tool library from seed.
[[nodiscard]] CRandomDocument
MakeRandomDocument(std::uint32_t seed, CMirvexDoc& document, CTestServices& services,
                   ERandomDocumentKind kind = ERandomDocumentKind::EveryCut);

}  // namespace DOCUMENT_TEST
