// Creation of a record kind's decoder: a zeroed decoder record of the pool, initialised by the
// kind's init function at the kind's depth.
#pragma once

#include "CRecordDecoder.h"
#include "EngPoolKinds.h"

#include <cstdint>

// Null when memory runs out; nothing is then held.
template <class T>
T* CreateKindDecoder(int (*init)(T*, uint16_t), uint16_t depth)
{
    T* d = NewPooledDecoder<T>();
    if (d == nullptr) {
        return nullptr;
    }
    if (!init(d, depth)) {
        if (d->destroy.slots != nullptr) {
            CRecordDecoder::Destroy(d);
        } else {
            d->~T();
            EngPoolFreeKind(kPoolKindRecordDecoder, d);
        }
        return nullptr;
    }
    return d;
}

// The layer's two flag bytes as the kinds read them: the coordinate flags, then link detail.
constexpr int kCoordFlagsByte = 0;
constexpr int kLinkDetailByte = 1;
constexpr uint8_t kCoordEscapes = 0x01;        // delta runs may escape to 16-bit or absolute
constexpr uint8_t kCoordMarkBlocks = 0x02;     // lines mark their attribute blocks

inline bool BoxIsPoint(const CRecordDecoder* d)
{
    return d->box[0] == d->box[2] && d->box[1] == d->box[3];
}
