/*
 * Cuts one group into the mesher's slot, array by array, finding or building each array's tool map
 * before its runs are cut.
 */
#include "document/stockcutting.h"

#include <array>

void CutToolPathGroup(C3DMesher& mesher, const CToolPathGroup& group, std::uint16_t attribute,
                      int slot, CCancelToken cancel)
{
    const std::array<const CToolPathSequenceArray*, 3> arrays{&group.roughingToolRuns,
                                                              &group.regularRuns, &group.finalRuns};
    for (const CToolPathSequenceArray* sequences : arrays) {
        if (cancel.IsCancelled()) return;
        if (sequences->empty()) continue;
        // Reading the first run relies on the empty check above.
        const CCutToolPathConfig& config = *sequences->front().config;
        if (config.IsDragTool()) continue;

        std::string key = config.GetLibraryToolToUse();
        if (key.empty()) key = C3DMesher::DEFAULT_TOOL_KEY;
        // A negative index means the slot has no map for this key yet; only then is the footprint
        // built, at the mesher's resolution.
        int map = mesher.FindToolMap(slot, key);
        if (map < 0) {
            CMillToolGeometry::CToolHeadZMap footprint;
            config.BuildToolHeadZMap(footprint, mesher.GetCellsPerUnit());
            map = mesher.AddToolMap(slot, key, footprint);
            if (map < 0) return;
        }
        for (const CToolPathSequence& sequence : *sequences) {
            // Stopping here leaves the runs already cut in the stock.
            if (cancel.IsCancelled()) return;
            mesher.CutRun(sequence.points, slot, map, attribute, cancel);
        }
    }
}
