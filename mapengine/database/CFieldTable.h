// The attribute fields of the address database: per field where its value begins in the raw
// value store and its 16-bit interpreter code, with the interpreter the database makes for it.
// Loaded from the start-up cache block when it holds the field list, else from a source table,
// else from the field records of the embedded database.
#pragma once

#include "CValueStore.h"

#include <cstdint>

class CFieldInterpreter;

class CFieldTable {
public:
    static constexpr uint32_t kMaxFields = 255;
    // Bytes of a field entry in the cache block and of a field record: a little-endian 32-bit
    // position, then the code's high and low byte.
    static constexpr uint32_t kEntryBytes = 6;

    struct Entry {
        uint32_t position = 0xFFFFFFFF;
        uint8_t codeHigh = 0xFF;
        uint8_t codeLow = 0xFF;
        CFieldInterpreter* interpreter = nullptr;   // owned
    };

    CFieldTable() = default;
    explicit CFieldTable(const CDbStoreOwner* storeOwner) : owner(storeOwner) {}
    ~CFieldTable();
    CFieldTable(const CFieldTable&) = delete;
    CFieldTable& operator=(const CFieldTable&) = delete;

    // Frees the previous entries and their interpreters, counts the fields and fills that
    // many entries from the cache block, the source or the database; ready when all were
    // filled. 0 when the entries cannot be allocated.
    int Load(int32_t databaseNumber, int16_t fileNumber, int32_t type, CValueStore* rawStore, CValueStore* textStore,
             const CFieldTable* source);
    // From the cache block (above 255 gives 0; 0 is ready at once), else from the source,
    // else the slot of the last field record (above 255 gives 0).
    uint32_t CountFields(const CFieldTable* source);
    // The cache block holds a field list of count entries.
    bool HasCachedFields(uint32_t fieldCount) const;
    // High byte x 256 + low byte; -1 for i at or beyond the count.
    int32_t GetCode(uint32_t i) const;
    // Entry i, or null beyond the count.
    Entry* GetEntry(uint32_t i) const { return i < count ? &entries[i] : nullptr; }

    const CDbStoreOwner* owner = nullptr;
    CValueStore* rawValues = nullptr;   // not owned
    CValueStore* texts = nullptr;       // not owned
    Entry* entries = nullptr;
    uint32_t count = 0;
    int32_t database = 0;
    int16_t file = -1;
    int32_t recordType = 0;
    int ready = 0;

private:
    void FreeEntries();
    void LoadFromDatabase();
};
