// Cutting a cut's tool paths into the stock simulation: the glue between the tool-path
// generator's groups, whose runs carry the configuration they are machined with, and the
// mesher, which knows only runs and tool footprints.
//
// Contract:
// - The three run arrays of a group are cut in the order roughing-tool runs, regular runs, final
//   runs; every run of an array is cut with the tool of the array's first run.
// - A tool's map in the slot is keyed by the configuration's library tool, or by
//   C3DMesher::DEFAULT_TOOL_KEY when the cut uses the part's default tool, so cuts sharing a
//   tool share one map.
// - An array machined with a drag tool is skipped (a drag knife removes no stock); a tool whose
//   footprint is empty ends the call with nothing more cut.
// - Threads: writes only the given slot of the mesher (see C3DMesher).
#pragma once

#include "core/canceltoken.h"
#include "simulation/3dmesher.h"
#include "toolpath/toolpathgroup.h"

#include <cstdint>

void CutToolPathGroup(C3DMesher& mesher, const CToolPathGroup& group, std::uint16_t attribute,
                      int slot, CCancelToken cancel = {});
