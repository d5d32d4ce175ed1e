// The containers in which the tool-path generator hands its result to the program writer, the
// machining summary and the stock simulation: a run of points (one continuous pass of the tool,
// in machining order), a sequence (a run with the configuration it is machined with) and a group
// (the sequences made for one contour of a cut: regular runs, written first with the tool's
// regular settings, then final runs with its finish settings, and runs of a separate roughing
// tool, which no writer uses). Coordinates are those of CToolPathPoint. Plain values, but for the
// configuration a run shares with the runs cut alike.
#pragma once

#include "core/arrayex.h"
#include "cuts/cuttoolpathconfig.h"
#include "toolpath/toolpathpoint.h"

#include <memory>
#include <type_traits>
#include <vector>

class CToolPathPointsArray : public CArrayEx<CToolPathPoint>
{
  public:
    using CArrayEx<CToolPathPoint>::CArrayEx;

    // The run's first move kind and first style. Walking from the first point: the first point
    // whose kind and style are both non-zero, while neither has been seen yet, gives both with
    // found = 1. Otherwise each takes the first non-zero value seen for it (found = 0), and the
    // walk stops once both are known. All three are 0 for an empty run.
    void GetFirstMoveKinds(int& found, int& kind, int& style) const;

    // Orientation codes of a closed run seen from above.
    static constexpr int CLOCKWISE = 0;
    static constexpr int COUNTER_CLOCKWISE = 1;
    static constexpr int UNDETERMINED = 2;

    // The sum of the XY distances of consecutive points (z ignored); 0 for one point. The run
    // must not be empty (asserted).
    [[nodiscard]] double GetLength() const;
    // The turn at the extreme vertex (lowest y, then highest x) of the points taken as a closed
    // ring, exact repeats and a closing point ignored: UNDETERMINED for fewer than three distinct
    // points or a straight turn there.
    [[nodiscard]] int GetOrientation() const;
    // Reverses the run when its orientation is determined and not the wanted one (CLOCKWISE or
    // COUNTER_CLOCKWISE); returns the orientation found before.
    int SetOrientation(int wanted);
};

// A working list of runs.
using CToolPathPointsArrayArray = std::vector<CToolPathPointsArray>;

struct CToolPathSequence
{
    CToolPathPointsArray points;
    // The tool, depths and styles the run is machined with; the writer takes the tool's feeds,
    // speeds and passes from it. Shared by the runs cut alike (the runs of a piece, every hole of
    // a drill pattern), so that a cut of a million short runs holds one copy of its settings, not
    // a million; no one changes it once a run holds it. Never null in a run the generator made.
    std::shared_ptr<const CCutToolPathConfig> config;
};

// A cut's runs grow one at a time into arrays of millions: moved, not copied, when an array
// grows.
static_assert(std::is_nothrow_move_constructible_v<CToolPathSequence>);

using CToolPathSequenceArray = std::vector<CToolPathSequence>;

class CToolPathGroup
{
  public:
    // Empties all three arrays.
    void RemoveAll()
    {
        finalRuns.clear();
        regularRuns.clear();
        roughingToolRuns.clear();
    }
    // True when all three arrays are empty.
    [[nodiscard]] bool IsEmpty() const
    {
        return finalRuns.empty() && regularRuns.empty() && roughingToolRuns.empty();
    }

    CToolPathSequenceArray finalRuns;
    CToolPathSequenceArray regularRuns;
    CToolPathSequenceArray roughingToolRuns;
};

// The groups made for one cut representation, one per contour.
using CToolPathGroupArray = std::vector<CToolPathGroup>;
