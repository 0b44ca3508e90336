// A record set of the embedded database: the records of one record type in one file of one
// database, counted once and read one at a time by slot into a record cache that the tables of
// one database task share. Name tables, zip and city tables and the phoneme table handles build
// on it.
//
// A record's slot is its 1-based position in its file; records of one type are numbered without
// gaps, so the slot of the last record is the number of records.
//
// The address database's name-record reader (SetReader, ReadRecord) is installed here too.
#pragma once

#include "EngDbCalls.h"

#include <cstddef>
#include <cstdint>

struct CNameRefRecord;

// The record a set of tables read last, shared by the tables of one task.
struct CDbRecordCache {
    // Longest record the cache holds; a longer one fails to read.
    static constexpr size_t kRecordBytes = 256;

    int32_t database = -1;
    int32_t recordType = -1;
    uint32_t slot = 0;
    uint8_t bytes[kRecordBytes] = {};

    bool Holds(int32_t db, int32_t type, uint32_t recordSlot) const
    {
        return slot != 0 && database == db && recordType == type && slot == recordSlot;
    }
    void Forget()
    {
        database = -1;
        recordType = -1;
        slot = 0;
    }
};

class CNameTable {
public:
    // Record types of the embedded database start here.
    static constexpr int32_t kFirstRecordType = 10000;

    CNameTable() = default;
    explicit CNameTable(CDbRecordCache* recordCache) : cache(recordCache) {}
    virtual ~CNameTable() = default;
    CNameTable(const CNameTable&) = default;
    CNameTable& operator=(const CNameTable&) = default;

    // Stores the identity of the set and counts it on the task (from source when given).
    void Begin(int32_t databaseNumber, int16_t fileNumber, int32_t type, EngDbTask dbTask, const CNameTable* source);
    // Count 0, then, for a valid set, the source's count or the slot of the last record of the
    // type. The status of the database calls (0 also for an invalid set or a source); any
    // failure leaves the count at 0.
    virtual int32_t CountRecords(EngDbTask dbTask, const CNameTable* source);

    // 1 when the record at slot is in the cache afterwards: at once when the cache holds it, 0
    // without a cache, for an invalid set or a slot outside 1 to count, or when the database
    // fails (the cache then holds no record).
    int ReadRecordAt(uint32_t slot);

    // A negative file or a record type below kFirstRecordType is never counted or read.
    bool IsValid() const { return file >= 0 && recordType >= kFirstRecordType; }

    // ---- Name texts of the address database ----
    // A name id holds the record number in bits 0-23 and the byte offset of the text's first
    // byte in bits 24-31; ids from kFirstNonNameId on refer to other things.
    static constexpr uint32_t kFirstNonNameId = 0xF8000000u;
    // Text bytes of a name-text record; a text runs on into the next record up to a byte 0.
    static constexpr uint32_t kTextBytes = 248;
    // Bytes that may end a text besides 0 (each only when asked).
    static constexpr uint8_t kStop1 = 1;
    static constexpr uint8_t kStop3 = 3;

    // A cache, a database, a name-text record type, records, and the first one loads.
    bool IsOpen();
    // The set's identity, count and zero-based flag; not the task and not the cache.
    void CopyFrom(const CNameTable& other);
    // The text of nameId into buffer (size bytes with its terminator), ended by a 0, or by a
    // byte 1 or 3 when stopAt1 or stopAt3 is set. True when read, also when it had to be cut;
    // false for a non-name id, an offset beyond the record, no buffer, or a record that cannot
    // be loaded (buffer then keeps what was copied, terminated).
    bool GetText(uint32_t nameId, char* buffer, size_t size, bool stopAt1, bool stopAt3);

    EngDbTask task = nullptr;
    int16_t file = -1;
    int32_t recordType = 0;
    int32_t database = 0;
    uint32_t count = 0;
    CDbRecordCache* cache = nullptr;   // not owned
    int zeroBased = 0;                 // 1: record numbers in name ids count from 0

    // ---- The address database's name-record reader ----
    // Status of ReadRecord while no reader is installed.
    static constexpr int kNoReader = -1;
    using ReadRecordFn = int (*)(CNameRefRecord& record, const void* source, const void* secondSource);
    // Null clears.
    static void SetReader(ReadRecordFn reader);
    // Clears the record's value word, then the installed reader's status (0 when the value was
    // read); kNoReader without a reader.
    static int ReadRecord(CNameRefRecord& record, const void* source, const void* secondSource);
};

// A table that can be recounted from another one.
class CCountedNameTable : public CNameTable {
public:
    using CNameTable::CNameTable;
    // Count 0, then for a valid set the source's count, or without a source CountRecords.
    virtual int32_t RecountFrom(const CNameTable* source);
};

// The slot of the last record of the type in the task's database, through the installed
// database calls; 0 on any failure (status in *status when given).
uint32_t EngDbCountSlots(EngDbTask task, int32_t database, int32_t recordType, int32_t* status = nullptr);
