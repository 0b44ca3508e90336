// The record decoders of one map context, one per record kind, lent to one reader at a time,
// the decoder work area beside them, and the factory of decoders by kind.
#pragma once

#include <cstdint>

struct CRecordDecoder;

// A new decoder of kind 11, 12, 13 or 15-24 (16 is the text point decoder, the others come
// from IRecordDecoderKinds); null for other kinds or when none can be made.
CRecordDecoder* CreateRecordDecoder(int kind);
// The kinds that have decoders: 13 of them, 11, 12, 13, 15, 16, ..., 24.
uint32_t RecordKindCount();
void GetRecordKinds(uint8_t* out);
uint32_t MaxRecordKindValue();

struct CDecoderSet {
    static constexpr int kSlots = 25;   // kinds 0-24

    struct Slot {
        int32_t lent;
        CRecordDecoder* decoder;
    };

    // From the engine pool with the decoders of kinds 11, 12, 13, 15 and 16 made (a decoder
    // that cannot be made yet is tried again when asked for); null when memory runs out.
    static CDecoderSet* Create();
    static void Destroy(CDecoderSet* set);
    // The set's decoder of the kind, now lent; null for a kind above 24, one already lent or
    // one that cannot be made (the caller then makes its own).
    static CRecordDecoder* Acquire(CDecoderSet* set, int kind);
    // Resets the decoder in every case; 1 when it was the set's of that kind (no longer lent),
    // 0 when it is the caller's own to destroy.
    static int Release(CDecoderSet* set, CRecordDecoder* decoder, int kind);
    static int IsLent(const CDecoderSet* set, int kind);

    Slot slots[kSlots];
};

struct CDecoderWorkArea {
    static constexpr uint32_t kBlockSize = 4096;
    static constexpr uint32_t kBufferCapacity = 8192;

    // Zeroed, from the hooked engine pool; null when memory runs out.
    static CDecoderWorkArea* Create();
    static void Destroy(CDecoderWorkArea* area);

    uint32_t blockSize;
    uint32_t bufferCapacity;
    uint8_t* block;
    uint8_t* buffer;
    uint32_t counters[2];
};
