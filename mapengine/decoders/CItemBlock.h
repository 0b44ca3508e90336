// The block of one layer cell as read from the layer's cell file: stored, zlib-compressed or
// phrase-coded content holding a numbered sequence of packed items, expanded in place into
// 4-byte aligned items (total length, a zero word, the 16-byte head, the payload) and indexed
// by item number. The layer cache keeps the block while its cell is cached and frees it
// through Release.
//
// Content: item count N (16-bit), absent count A (16-bit), A absent numbers (16-bit each),
// then N - A packed items: length L (16-bit), packed head, L - 18 payload bytes. A compressed
// block ends with the content length (32-bit); every number is little-endian.
//
// The file gives every size, so each one is checked against the bytes it describes before it
// is used: a block that disagrees with itself reports kEngErrorBlockData and is not loaded.
#pragma once

#include "MapContainerServices.h"

#include <cstdint>

struct CEngineStream;
struct CLayerData;
class CUnpackTable;

// Item number -> expanded item: entry i - 1 is item i, null for an absent number.
struct CBlockItemIndex {
    uint8_t** entries = nullptr;
    uint16_t count = 0;      // N
    uint32_t failed = 1;     // until the entries were obtained
    uint32_t capacity = 0;   // N + 1

    // Null when memory runs out.
    static CBlockItemIndex* Create(uint16_t count);
    static void Free(CBlockItemIndex* index);
};

class CItemBlock final : public CCompressedBlock {
public:
    static constexpr uint32_t kCompressedFlag = 0x80000000u;
    static constexpr uint8_t kIncomplete = 0x01;
    static constexpr uint8_t kNoAbsentList = 0x02;
    static constexpr uint32_t kHeadBytes = 16;
    static constexpr uint32_t kItemHeaderBytes = 4;     // total length and the zero word
    static constexpr uint32_t kMinExpandedLength = 20;
    static constexpr uint32_t kItemGrowth = 20;         // at most, per item, when expanded
    static constexpr uint32_t kTrailerBytes = 4;
    static constexpr uint32_t kContentHeaderBytes = 4;
    static constexpr uint32_t kMaxPackedHead = 17;

    // Reads the block at offset with the length word (bit 31: compressed). zlib selects
    // deflate for a compressed block, else the layer's phrase code (table may be null). The
    // inflate takes its memory from the layer data's work area. Null on failure, reported to
    // EngReportError as it happens.
    static CItemBlock* Read(CEngineStream* stream, uint32_t offset, uint32_t lengthWord, int32_t key, int zlib,
                            const CUnpackTable* phraseTable, CLayerData* context);
    // The same over the stored bytes of a block already in memory (lengthWord names their count).
    static CItemBlock* FromStored(const uint8_t* stored, uint32_t lengthWord, int32_t key, int zlib,
                                  const CUnpackTable* phraseTable, CLayerData* context);
    // Frees the index, the buffer and the block; null does nothing.
    static void Free(CItemBlock* block);

    // Decodes the packed head at source (at most available bytes) into head; the bytes used,
    // or 0 when the packed head does not fit.
    static uint16_t UnpackPackedHead(const uint8_t* source, uint32_t available, int32_t head[4]);
    // Bytes the packed head of flag byte flag takes, the flag byte included (1 to 17).
    static uint32_t PackedHeadLength(uint8_t flag);
    // Output buffer length for content length C and header (N, A): C + 20 (N - A) + 16, even.
    static uint64_t OutputLength(uint32_t contentLength, uint16_t itemCount, uint16_t absentCount);
    // What a block of output length bytes and N items holds in memory: the buffer, the entry
    // pointers, the block and its index records.
    static int32_t Footprint(uint32_t outputLength, uint16_t itemCount);

    void Release() override { Free(this); }
    const CCellRecordTable* RecordTable() const override;

    // The expanded item with the number, null when absent or out of range.
    const uint8_t* Item(uint32_t number) const;

    uint8_t* buffer = nullptr;
    uint32_t bufferLength = 0;
    CBlockItemIndex* index = nullptr;
    int32_t key = 0;
    int32_t footprint = 0;
    int32_t storedSize = 0;
    int32_t contentSize = 0;
    uint16_t itemCount = 0;
    uint16_t presentCount = 0;
    uint8_t flags = kIncomplete;

private:
    CItemBlock() = default;
    ~CItemBlock() override = default;
    static CItemBlock* Begin(int32_t key);
    static CItemBlock* Finish(CItemBlock* block, bool ok, uint32_t expandedEnd);

    uint32_t m_expandedEnd = 0;   // end of the absent list and the expanded items
    CCellRecordTable m_table;
};
