// The cancel latency of tool-path generation (see cancellatency.h): the generator makes the tool
// paths of one representation, cancelled `cancels` times over its run.
#pragma once

#include "cancellatency.h"
#include "toolpath/generationfixture.h"

#include <memory>

inline void MeasureGenerationCancels(benchmark::State& state, const CGenerationWorld& world,
                                     std::shared_ptr<const CCutRepresentationBase> rep, int cancels)
{
    CANCEL_LATENCY::Measure(
        state,
        [&](CCancelToken cancel) {
            CToolPathGroupArray groups;
            world.pather->GenerateToolPathGroups(rep, groups, true, cancel);
            return groups;
        },
        cancels);
}
