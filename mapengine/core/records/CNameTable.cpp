#include "CNameTable.h"

#include "CNameRefRecord.h"

#include <atomic>

namespace {

std::atomic<CNameTable::ReadRecordFn> g_reader{nullptr};

}   // namespace

uint32_t EngDbCountSlots(EngDbTask task, int32_t database, int32_t recordType, int32_t* status)
{
    IEngDbCalls& db = EngDbCalls();
    int32_t rc = db.RecLast(recordType, task, database);
    uint32_t address = 0;
    if (rc == 0) {
        rc = db.CrGet(&address, task, database);
    }
    uint32_t slot = 0;
    if (rc == 0) {
        int16_t file = 0;
        rc = EngDbDecodeAddress(address, &file, &slot);
    }
    if (status != nullptr) {
        *status = rc;
    }
    return rc == 0 ? slot : 0;
}

void CNameTable::Begin(int32_t databaseNumber, int16_t fileNumber, int32_t type, EngDbTask dbTask,
                       const CNameTable* source)
{
    database = databaseNumber;
    file = fileNumber;
    recordType = type;
    CountRecords(dbTask, source);
}

int32_t CNameTable::CountRecords(EngDbTask dbTask, const CNameTable* source)
{
    task = dbTask;
    count = 0;
    if (!IsValid()) {
        return 0;
    }
    if (source != nullptr) {
        count = source->count;
        return 0;
    }
    int32_t status = 0;
    count = EngDbCountSlots(task, database, recordType, &status);
    return status;
}

int CNameTable::ReadRecordAt(uint32_t slot)
{
    if (cache == nullptr || !IsValid()) {
        return 0;
    }
    if (cache->Holds(database, recordType, slot)) {
        return 1;
    }
    if (slot == 0 || slot > count) {
        return 0;
    }
    // The read overwrites the bytes, so the cache holds nothing until it has succeeded.
    cache->Forget();
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(database, static_cast<uint32_t>(file), slot, task) != 0) {
        return 0;
    }
    // Once begun, the task is always left again.
    const int32_t read = db.ReadRecord(cache->bytes, sizeof cache->bytes, task);
    const int32_t end = db.End(task);
    if (read != 0 || end != 0) {
        return 0;
    }
    cache->database = database;
    cache->recordType = recordType;
    cache->slot = slot;
    return 1;
}

int32_t CCountedNameTable::RecountFrom(const CNameTable* source)
{
    count = 0;
    if (!IsValid()) {
        return 0;
    }
    if (source != nullptr) {
        count = source->count;
        return 0;
    }
    return CountRecords(task, nullptr);
}

void CNameTable::SetReader(ReadRecordFn reader)
{
    g_reader.store(reader, std::memory_order_release);
}

int CNameTable::ReadRecord(CNameRefRecord& record, const void* source, const void* secondSource)
{
    record.value = 0;
    ReadRecordFn reader = g_reader.load(std::memory_order_acquire);
    return reader != nullptr ? reader(record, source, secondSource) : kNoReader;
}
