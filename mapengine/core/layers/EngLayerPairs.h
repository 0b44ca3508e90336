// The engine layer table's record of each layer's auxiliary file pairs: per layer and pair kind
// (0 key tables, 1 traffic history, 2 ranges) the number of the pair in the map set's list of
// that kind. The cell loads of the layer cache hand the number to the map database, which
// makes the cell's table from that pair.
#pragma once

#include <cstdint>

constexpr int32_t kEngNoPair = -1;
constexpr int kEngPairKinds = 3;

// Under the layer record's slot lock; nothing without the process's layer cache or for a layer
// outside it. A pair number of kEngNoPair (or any negative one) clears the layer's entry.
void EngLayerSetCctPair(uint32_t layer, int32_t pair);
void EngLayerSetHtcPair(uint32_t layer, int32_t pair);
void EngLayerSetSlcPair(uint32_t layer, int32_t pair);
void EngLayerSetPair(int kind, uint32_t layer, int32_t pair);

// The pair number of the layer's kind; kEngNoPair when none is recorded.
int32_t EngLayerGetPair(int kind, uint32_t layer);

// The layer-cache word that carries a pair number to the decoder factory (0: no pair), and back.
inline uintptr_t EngPairWord(int32_t pair) { return pair < 0 ? 0 : static_cast<uintptr_t>(pair) + 1; }
inline int32_t EngPairFromWord(uintptr_t word)
{
    return word == 0 || word > 0x80000000u ? kEngNoPair : static_cast<int32_t>(word - 1);
}
