// The routing configuration grid searches run under, current while the object lives, and how
// many of its pairs a test on the larger grids takes.
#pragma once

#include "CRoutingConfig.h"

#include <cstdint>

// A run on the grid of 10^4 junctions costs about ten times as much under AddressSanitizer or
// ThreadSanitizer (all pairs would take the program several minutes there): a test takes the first
// fifth of its pairs, the default build all of them. A fifth shows the same faults: the searches
// run on the test's own thread, so ThreadSanitizer has nothing to see in any of them, and every
// pair runs the same steps over the same grid and memory, where AddressSanitizer looks; what
// differs from pair to pair is the route found, which the default build checks for every pair.
constexpr uint32_t GridPairs(uint32_t pairs)
{
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    return pairs / 5 > 0 ? pairs / 5 : 1;
#else
    return pairs;
#endif
}

// Metre lengths, one map unit to 1e-5 degrees and a constant cosine: the Manhattan measure is
// then twice dx plus dy, a metric, and with road costs never below it the estimates are
// admissible on the grid.
inline void SetGridMeasure(CRoutingConfig& config)
{
    config.metricLength = 1;
    config.coordScale = {{1e-5, 1e-5}, {0.0, 0.0}};
    config.cosLat.ready = 1;
    config.cosLat.rows = {3};
    config.cosLat.originRow = 0;
    config.cosLat.unitsPerRow = 1;
    // "routing.cfg"'s table, which the Manhattan measure weighs with: the same cosine, y alike.
    config.settings.cosLatTable = {3};
    config.settings.cosLatTableSize = 1;
    config.settings.multiplier = 3;
    config.settings.originIndex = 0;
    config.settings.step = 1;
    config.settings.tableValid = 1;
}

class GridConfig {
public:
    GridConfig()
    {
        SetGridMeasure(config);
        CRoutingConfig::SetCurrent(&config);
    }
    ~GridConfig() { CRoutingConfig::SetCurrent(nullptr); }
    GridConfig(const GridConfig&) = delete;
    GridConfig& operator=(const GridConfig&) = delete;

    CRoutingConfig config;
};
