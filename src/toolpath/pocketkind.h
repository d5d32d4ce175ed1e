// CPocketKind: the ways a filled cut can be cleared, one row per pocket type (EPocketType), and
// everything the program knows of each: the strategy that cuts it and the count of what it surely
// makes, whether an exact circle keeps the circle road's rings of arcs, whether the zig-zag
// settings apply, and the caption and name under which the options page offers it.
//
// The table is the one place that knows the kinds: the generator asks it for the strategy of a
// cut's pocket type, the circle rule for keepsCircles, and the options page builds its choices
// from Kinds() and decides whether the zig-zag page may be edited by usesZigZagSettings. Each
// value of EPocketType has exactly one row; files never hand over any other value (reading one
// gives the contour pocket and a warning), so a pocket type without a row is a programming error
// and stops the program.
//
// A new pocket kind is one value of EPocketType, one file that defines its strategy
// (pocketstrategy.h), its count of the moves it surely makes (cutsize.h) and one row in the table,
// which stands beside the table of roads (toolpathstrategy.cpp).
#pragma once

#include "cuts/cuttoolpathconfig.h"
#include "toolpath/cutsize.h"

#include <memory>
#include <span>
#include <string_view>

class CPocketStrategy;
class CToolPathPlan;

struct CPocketKind
{
    EPocketType type = EPocketType::Contour;
    // The string-table number of the kind's caption ("Contour", "Zig Zag").
    unsigned caption = 0;
    // A short name that never changes with the language (the options page names its choice by it).
    std::string_view name;
    // The strategy that cuts a simple polygon of this kind.
    std::unique_ptr<CPocketStrategy> (*make)(CToolPathPlan& plan) = nullptr;
    // The moves that strategy surely makes of a pocket piece (cutsize.h).
    CEstimateMoves estimateMoves = nullptr;
    // Whether an exact circle of this kind is cut as the circle road's rings of arcs rather than
    // as a polygon.
    bool keepsCircles = false;
    // Whether the zig-zag settings (angle, boundary, crosshatch, extra pass, start) shape the cut.
    bool usesZigZagSettings = false;

    // Every kind, in the order of their pocket types.
    [[nodiscard]] static std::span<const CPocketKind> Kinds();
    // The kind of a pocket type.
    [[nodiscard]] static const CPocketKind& Of(EPocketType type);
};
