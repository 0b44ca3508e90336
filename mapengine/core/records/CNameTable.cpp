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

bool CNameTable::IsOpen()
{
    return cache != nullptr && database >= 0 && recordType >= kFirstRecordType && count != 0 && ReadRecordAt(1) == 1;
}

void CNameTable::CopyFrom(const CNameTable& other)
{
    database = other.database;
    file = other.file;
    recordType = other.recordType;
    count = other.count;
    zeroBased = other.zeroBased;
}

bool CNameTable::GetText(uint32_t nameId, char* buffer, size_t size, bool stopAt1, bool stopAt3)
{
    if (buffer == nullptr || size == 0) {
        return false;
    }
    buffer[0] = '\0';
    if (cache == nullptr || nameId >= kFirstNonNameId || database < 0 || recordType < kFirstRecordType) {
        return false;
    }
    uint32_t slot = (nameId & 0x00FFFFFFu) + (zeroBased != 0 ? 1u : 0u);
    uint32_t offset = nameId >> 24;
    if (offset >= kTextBytes) {
        return false;
    }
    size_t written = 0;
    for (;;) {
        if (ReadRecordAt(slot) != 1) {
            buffer[written] = '\0';
            return false;
        }
        for (; offset < kTextBytes; ++offset) {
            const uint8_t byte = cache->bytes[offset];
            if (byte == 0 || (stopAt1 && byte == kStop1) || (stopAt3 && byte == kStop3)) {
                buffer[written] = '\0';
                return true;
            }
            if (written + 1 == size) {
                buffer[written] = '\0';
                return true;
            }
            buffer[written++] = static_cast<char>(byte);
        }
        ++slot;
        offset = 0;
    }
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
