#include "EngLayerPairs.h"

#include "CLayerCache.h"
#include "CLayerCell.h"
#include "CLayerLockPool.h"
#include "CLayerShared.h"

void EngLayerSetPair(int kind, uint32_t layer, int32_t pair)
{
    CLayerCache* cache = CLayerCache::Instance();
    if (cache != nullptr) {
        cache->SetDecoderCallback(kind, layer, EngPairWord(pair));
    }
}

void EngLayerSetCctPair(uint32_t layer, int32_t pair)
{
    EngLayerSetPair(0, layer, pair);
}

void EngLayerSetHtcPair(uint32_t layer, int32_t pair)
{
    EngLayerSetPair(1, layer, pair);
}

void EngLayerSetSlcPair(uint32_t layer, int32_t pair)
{
    EngLayerSetPair(2, layer, pair);
}

int32_t EngLayerGetPair(int kind, uint32_t layer)
{
    CLayerCache* cache = CLayerCache::Instance();
    CLayerShared* record = cache != nullptr ? cache->Layer(layer) : nullptr;
    if (record == nullptr || kind < 0 || kind >= CLayerCell::kDecoderKinds) {
        return kEngNoPair;
    }
    // The same key SetDecoderCallback writes under.
    CLayerKeyGuard key(cache->PoolB(), reinterpret_cast<uintptr_t>(record), 0);
    return EngPairFromWord(record->decoderCallbacks[kind]);
}
