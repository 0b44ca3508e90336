// The cluster index seen from tests that also use the map service, whose headers cannot share a
// unit with the index's.
#pragma once

#include <cstdint>

class SymbolClusterIndex;

// Adds one symbol that is never grouped at (x, y).
void AddClusterSymbol(SymbolClusterIndex* index, int32_t x, int32_t y);
// Symbols added since the index was last reset.
int32_t ClusterAddCount(const SymbolClusterIndex* index);
int32_t ClusterMaxRefs(const SymbolClusterIndex* index);
