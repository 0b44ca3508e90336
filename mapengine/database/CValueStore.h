// The attribute value stores of the address database: the records of one record type in one
// file of the embedded database, counted from the address database's start-up cache block when
// it has one, and read one at a time into the store's own buffer. ReadBytes reads a field's
// bytes at a position that may run on into the following records.
#pragma once

#include "CFieldInterpreter.h"
#include "EngDbCalls.h"

#include <cstddef>
#include <cstdint>

// What a store needs of its database: the task and the start-up cache block of the address
// database (its 164 bytes, or null). The block's layout:
//   0  4  number of attribute fields      4  4  record count of the first value store
//   8  4  record count of the second one  12 1  0xFF when a field list follows
//   13 6 x n  field list entries (at most 25)
// all numbers little-endian.
struct CDbStoreOwner {
    static constexpr size_t kCacheBlockSize = 164;
    static constexpr size_t kFieldCountOffset = 0;
    static constexpr size_t kFirstCountOffset = 4;
    static constexpr size_t kSecondCountOffset = 8;
    static constexpr size_t kFieldListMarkerOffset = 12;
    static constexpr size_t kFieldListOffset = 13;
    static constexpr uint8_t kFieldListMarker = 0xFF;

    EngDbTask task = nullptr;
    const uint8_t* cacheBlock = nullptr;
    size_t cacheBlockSize = 0;

    // A block of any other length is not used.
    bool HasCacheBlock() const { return cacheBlock != nullptr && cacheBlockSize == kCacheBlockSize; }
    uint32_t CacheWord(size_t offset) const;
};

class CValueStore : public IFieldByteSource {
public:
    // Data bytes of each record; the position's top 8 bits are an offset below it, so
    // positions from 0xF8000000 on are invalid.
    static constexpr uint32_t kRecordDataBytes = 248;

    // Stores the identity, clears count and ready flag and counts the store.
    void Open(const CDbStoreOwner* storeOwner, int32_t databaseNumber, int16_t fileNumber, int32_t type,
              const CValueStore* source);
    // From the cache block (the first or second count, by secondCount), else from the source,
    // else the slot of the last record of the type. The status of the database calls.
    int32_t CountRecords(const CValueStore* source);
    // 1 when the record at slot is current afterwards; 0 for a slot outside 1 to count or a
    // database failure (no record is current then).
    int ReadRecordAt(uint32_t slot);
    // count bytes from position (record offset in the top 8 bits, slot in the low 24) on, into
    // the following records as needed; a stop byte other than kNoStopByte ends the read after
    // it. 1 when the bytes (or the stop byte) were read; 0 for an invalid position or a record
    // that cannot be read.
    int ReadBytes(uint32_t position, uint8_t* out, uint32_t count, uint8_t stop = kNoStopByte) override;
    // Big-endian numbers of 1, 2 or 4 bytes at position, across records; position moves past
    // them. 0 (position unchanged) when a byte cannot be read.
    int ReadByte(uint32_t& position, uint8_t* value);
    int ReadUInt16(uint32_t& position, uint16_t* value);
    int ReadUInt32(uint32_t& position, uint32_t* value);
    // The position bytes further on, across records; 0xFFFFFFFF from an invalid position or
    // beyond the last slot a position can name.
    uint32_t Advance(uint32_t position, uint32_t bytes) const override;

    const CDbStoreOwner* owner = nullptr;
    uint8_t record[kRecordDataBytes] = {};
    uint32_t currentSlot = 0;
    int32_t database = 0;
    int16_t file = -1;
    int32_t recordType = 0;
    uint32_t count = 0;
    int ready = 0;
    int secondCount = 0;   // 1: the cache block's second count is this store's
};
