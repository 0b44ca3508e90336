#include "CFieldTable.h"

#include "CFieldInterpreter.h"
#include "CNameTable.h"

#include <new>

CFieldTable::~CFieldTable()
{
    FreeEntries();
}

void CFieldTable::FreeEntries()
{
    for (uint32_t i = 0; i < count && entries != nullptr; ++i) {
        delete entries[i].interpreter;
    }
    delete[] entries;
    entries = nullptr;
    count = 0;
}

bool CFieldTable::HasCachedFields(uint32_t fieldCount) const
{
    return owner != nullptr && owner->HasCacheBlock() &&
           owner->cacheBlock[CDbStoreOwner::kFieldListMarkerOffset] == CDbStoreOwner::kFieldListMarker &&
           CDbStoreOwner::kFieldListOffset + kEntryBytes * static_cast<uint64_t>(fieldCount) <=
               CDbStoreOwner::kCacheBlockSize;
}

uint32_t CFieldTable::CountFields(const CFieldTable* source)
{
    if (owner != nullptr && owner->HasCacheBlock()) {
        const uint32_t n = owner->CacheWord(CDbStoreOwner::kFieldCountOffset);
        if (n == 0) {
            ready = 1;
        }
        return n <= kMaxFields ? n : 0;
    }
    if (source != nullptr) {
        return source->count;
    }
    if (file < 0 || recordType < CNameTable::kFirstRecordType) {
        return 0;
    }
    const uint32_t n = EngDbCountSlots(owner != nullptr ? owner->task : nullptr, database, recordType);
    return n <= kMaxFields ? n : 0;
}

int CFieldTable::Load(int32_t databaseNumber, int16_t fileNumber, int32_t type, CValueStore* rawStore,
                      CValueStore* textStore, const CFieldTable* source)
{
    FreeEntries();
    database = databaseNumber;
    file = fileNumber;
    recordType = type;
    rawValues = rawStore;
    texts = textStore;
    ready = 0;
    const uint32_t n = CountFields(source);
    if (n == 0) {
        return 1;
    }
    entries = new (std::nothrow) Entry[n];
    if (entries == nullptr) {
        ready = 0;
        return 0;
    }
    count = n;
    if (HasCachedFields(n)) {
        for (uint32_t i = 0; i < n; ++i) {
            const size_t at = CDbStoreOwner::kFieldListOffset + kEntryBytes * i;
            entries[i].position = owner->CacheWord(at);
            entries[i].codeHigh = owner->cacheBlock[at + 4];
            entries[i].codeLow = owner->cacheBlock[at + 5];
        }
        ready = 1;
    } else if (source != nullptr) {
        for (uint32_t i = 0; i < n && i < source->count; ++i) {
            entries[i].position = source->entries[i].position;
            entries[i].codeHigh = source->entries[i].codeHigh;
            entries[i].codeLow = source->entries[i].codeLow;
        }
        ready = source->ready;
    } else {
        LoadFromDatabase();
    }
    return 1;
}

void CFieldTable::LoadFromDatabase()
{
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = owner != nullptr ? owner->task : nullptr;
    uint32_t read = 0;
    int32_t status = db.RecFirst(recordType, task, database);
    while (status == 0 && read < count) {
        // Room for a padded record; only its first six bytes are the entry.
        uint8_t record[8] = {};
        if (db.RecRead(record, sizeof record, task, database) != 0) {
            break;
        }
        entries[read].position = static_cast<uint32_t>(record[0]) | static_cast<uint32_t>(record[1]) << 8 |
                                 static_cast<uint32_t>(record[2]) << 16 | static_cast<uint32_t>(record[3]) << 24;
        entries[read].codeHigh = record[4];
        entries[read].codeLow = record[5];
        ++read;
        status = db.RecNext(task, database);
    }
    ready = read == count ? 1 : 0;
}

int32_t CFieldTable::GetCode(uint32_t i) const
{
    if (i >= count || entries == nullptr) {
        return -1;
    }
    return static_cast<int32_t>(entries[i].codeHigh) << 8 | entries[i].codeLow;
}
