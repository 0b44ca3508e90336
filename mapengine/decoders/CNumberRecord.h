// The flag-coded number record of the address database: four 16-bit numbers and two lists of
// numbered entries behind a flags byte that says which numbers are stored, which are copied
// from their partners and whether the second list repeats the first. Unlike the map records,
// its words are big-endian.
#pragma once

#include <cstdint>

// The address database's byte stream as the record reads it.
class INumberRecordStream {
public:
    virtual ~INumberRecordStream() = default;
    // false when the stream cannot give the byte at position.
    virtual bool ReadByte(uint32_t position, uint8_t& value) = 0;
    // Bytes the stream holds from position on; 0 at or past its end.
    virtual uint32_t Remaining(uint32_t position) const = 0;
};

struct CNumberEntry {
    int32_t value;
    uint16_t word;
    uint8_t flags;   // bits 0 and 1
};

class CNumberRecord {
public:
    CNumberRecord() = default;
    ~CNumberRecord();
    CNumberRecord(const CNumberRecord&) = delete;
    CNumberRecord& operator=(const CNumberRecord&) = delete;

    // Reads one record from position on and leaves position behind it. 1 when the whole record
    // was read; 0 when the stream fails, a list claims more words than the stream still holds,
    // the second list header names the list already read, or memory runs out. The record then
    // holds what was read so far. Lists of an earlier decode are freed first.
    int Decode(INumberRecordStream& stream, uint32_t& position);

    uint16_t numberA = 0;
    uint16_t numberB = 0xFFFF;
    uint16_t numberC = 0;
    uint16_t numberD = 0xFFFF;
    int32_t count[2] = {0, 0};
    CNumberEntry* list[2] = {nullptr, nullptr};   // engine heap, null when empty
};
