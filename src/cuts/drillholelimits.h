// The roads that turn every hole of a drill pattern into a shape of its own — a flattened circle
// with its own copy of the settings, tens of kilobytes a hole — and the limit each road sets on
// the holes it takes, counted from the patterns before anything is built. A pattern holds its
// holes as a few numbers (cuts/drillholes.h), so a grid of a million holes costs nothing until
// such a road asks for every hole: those roads count first and refuse, by name, what would not
// fit into a few hundred megabytes.
//
// Contract:
// - A road is a row of one table (HoleRoadRow): the command's name as the user reads it, the
//   most holes it takes, and which holes it builds. A pattern outside any parent is built by the
//   roads that combine it or turn it into lines, not by those that offset or measure it as a
//   pattern (CDrillCut::Offset copies the pattern; its area comes from its layout). Inside a
//   combination every hole is built, on every road, since the boolean operation needs them all.
//   Inside a group, a road that offsets or measures the group takes each member as it is; every
//   other road takes the group's raw polygons, every hole among them.
// - Each road's limit is set from what the road costs a hole: a hole turned into lines (a line
//   cut, an exported path) costs a few kilobytes, one built for a boolean operation tens. So the
//   holes inside combinations count twice: with every other hole the road builds, against the
//   road's limit, and on their own against the least of the road's limit and Combine's, since
//   the combination's boolean operation is built whatever the road.
// - CountHolesBuilt is the count of all the holes built for one cut and its members at any
//   depth, CountHolesCombined of those among them inside combinations; CheckHoles the verdict over
//   all the cuts a command takes together (their holes add up in one command's memory): a failed
//   result whose error names the one cut that passes a limit on its own, or else the holes of all
//   of them, its counts written as the user reads counts (core/countformat.h). Where Combine's
//   limit is below the road's, holes in combinations past it are named first, with that limit:
//   the combinations bind whatever else the road could take.
// - Counting walks the cuts and their members only, reading each pattern's count from its layout:
//   no hole is worked out. Lengths play no part. User-interface thread only, as the cuts are.
#pragma once

#include "core/result.h"
#include "cuts/cutcontainer.h"

#include <cstddef>

class CBaseCut;

// The roads that build every hole, each a row of the table.
enum class EHoleRoad
{
    // A boolean combination of the cuts (the combine command).
    Combine,
    // Offset copies of the cuts (Advanced > Offset).
    Offset,
    // The area of every cut, to remove the small ones (Clean Cuts).
    CleanCuts,
    // Every hole a line cut of its own (Convert to lines).
    ConvertToLines,
    // Every hole a path of the exported drawing (Export AI turns the cuts into lines).
    ExportAI,
};

struct CHoleRoadRow
{
    // The string number of the command's name, for the message.
    unsigned commandName = 0;
    // The most holes the road takes from the cuts of one command.
    std::size_t limit = 0;
    // Whether a pattern outside any parent is built on this road.
    bool buildsPattern = true;
    // Whether the patterns inside a group are built (rather than each member treated alone).
    bool buildsGroupMembers = true;
};

[[nodiscard]] const CHoleRoadRow& HoleRoadRow(EHoleRoad road);

// The holes the road builds for cut and its members at any depth.
[[nodiscard]] std::size_t CountHolesBuilt(const CBaseCut& cut, EHoleRoad road);
// Of those, the holes inside combinations, which their boolean operations take.
[[nodiscard]] std::size_t CountHolesCombined(const CBaseCut& cut, EHoleRoad road);

// Succeeds when the cuts together stay within the road's limit; otherwise a failed result with
// the message that names what passes it (see the contract).
[[nodiscard]] CResultWMessages CheckHoles(const CCutArray& cuts, EHoleRoad road);
