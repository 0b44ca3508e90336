// Readers of a road feature's attribute block: its extra bytes (with the label character and
// the chain reference or level values in them), the symbol character and the flag code.
#pragma once

#include "CFeatureAttributeBlock.h"

#include <cstdint>

namespace CFeatureAttr {

// The stored extra length, not yet bounded.
uint32_t StoredExtraLength(const CFeatureAttributeBlock& block);
// The extra bytes of a present block; none when the block is absent or its stored length
// reaches past the bytes held.
CFeatureExtraBytes ExtraBytes(const CFeatureAttributeBlock& block);
// 1 and the first extra byte when the extra length is odd.
int GetLabelChar(const CFeatureAttributeBlock& block, uint8_t* out);
// 1 and byte 90 when the type word is 2 and byte 90 is non-zero; else 0 and 0.
int GetSymbolChar(const CFeatureAttributeBlock& block, uint8_t* out);
// Non-zero and byte 90's low two bits when bit 2 of the type word is set; else 0 and code 4.
int GetFlagCode(const CFeatureAttributeBlock& block, uint8_t* out);

}  // namespace CFeatureAttr

namespace CLayerSetReader {

// The extra bytes of a feature of any map but the approximated one as big-endian values: the
// last 4k bytes into the last k items, two bytes before them into the item before. 1 with
// the byte count (the label byte not counted); 0 for the approximated map, an absent block,
// no bytes, more than the items hold or a length past the bytes held.
int ReadLevelRecord(const CFeatureAttributeBlock& block, uint32_t mapIndex, uint32_t* out, uint32_t capacity,
                    uint32_t* byteCount);

}  // namespace CLayerSetReader
