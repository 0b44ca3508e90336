#include "CValueStore.h"

#include "CNameTable.h"

uint32_t CDbStoreOwner::CacheWord(size_t offset) const
{
    const uint8_t* p = cacheBlock + offset;
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 | static_cast<uint32_t>(p[2]) << 16 |
           static_cast<uint32_t>(p[3]) << 24;
}

void CValueStore::Open(const CDbStoreOwner* storeOwner, int32_t databaseNumber, int16_t fileNumber, int32_t type,
                       const CValueStore* source)
{
    owner = storeOwner;
    database = databaseNumber;
    file = fileNumber;
    recordType = type;
    count = 0;
    ready = 0;
    currentSlot = 0;
    CountRecords(source);
}

int32_t CValueStore::CountRecords(const CValueStore* source)
{
    if (owner != nullptr && owner->HasCacheBlock()) {
        count = owner->CacheWord(secondCount != 0 ? CDbStoreOwner::kSecondCountOffset
                                                  : CDbStoreOwner::kFirstCountOffset);
        ready = 1;
        return 0;
    }
    if (source != nullptr) {
        count = source->count;
        ready = source->ready;
        return 0;
    }
    count = 0;
    ready = 0;
    if (file < 0 || recordType < CNameTable::kFirstRecordType) {
        return 0;
    }
    int32_t status = 0;
    count = EngDbCountSlots(owner != nullptr ? owner->task : nullptr, database, recordType, &status);
    ready = status == 0 ? 1 : 0;
    return status;
}

int CValueStore::ReadRecordAt(uint32_t slot)
{
    if (slot == 0 || slot > count) {
        return 0;
    }
    if (slot == currentSlot) {
        return 1;
    }
    currentSlot = 0;
    if (file < 0 || recordType < CNameTable::kFirstRecordType) {
        return 0;
    }
    EngDbTask task = owner != nullptr ? owner->task : nullptr;
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(database, static_cast<uint32_t>(file), slot, task) != 0) {
        return 0;
    }
    const int32_t read = db.ReadRecord(record, sizeof record, task);
    const int32_t end = db.End(task);
    if (read != 0 || end != 0) {
        return 0;
    }
    currentSlot = slot;
    return 1;
}

int CValueStore::ReadBytes(uint32_t position, uint8_t* out, uint32_t length, uint8_t stop)
{
    uint32_t offset = position >> 24;
    uint32_t slot = position & 0x00FFFFFFu;
    if (out == nullptr || offset >= kRecordDataBytes) {
        return 0;
    }
    for (uint32_t i = 0; i < length; ++i) {
        if (offset == kRecordDataBytes) {
            offset = 0;
            ++slot;
        }
        if (!ReadRecordAt(slot)) {
            return 0;
        }
        out[i] = record[offset++];
        if (stop != kNoStopByte && out[i] == stop) {
            return 1;
        }
    }
    return 1;
}

namespace {

// count (at most 4) bytes read at position as one big-endian number; position moved past.
int ReadBigEndian(CValueStore& store, uint32_t& position, uint32_t count, uint32_t* value)
{
    uint8_t bytes[4] = {};
    const uint32_t next = store.Advance(position, count);
    if (value == nullptr || next == 0xFFFFFFFFu || !store.ReadBytes(position, bytes, count)) {
        return 0;
    }
    uint32_t number = 0;
    for (uint32_t i = 0; i < count; ++i) {
        number = number << 8 | bytes[i];
    }
    *value = number;
    position = next;
    return 1;
}

}  // namespace

int CValueStore::ReadByte(uint32_t& position, uint8_t* value)
{
    uint32_t number = 0;
    if (value == nullptr || !ReadBigEndian(*this, position, 1, &number)) {
        return 0;
    }
    *value = static_cast<uint8_t>(number);
    return 1;
}

int CValueStore::ReadUInt16(uint32_t& position, uint16_t* value)
{
    uint32_t number = 0;
    if (value == nullptr || !ReadBigEndian(*this, position, 2, &number)) {
        return 0;
    }
    *value = static_cast<uint16_t>(number);
    return 1;
}

int CValueStore::ReadUInt32(uint32_t& position, uint32_t* value)
{
    return ReadBigEndian(*this, position, 4, value);
}

uint32_t CValueStore::Advance(uint32_t position, uint32_t bytes) const
{
    const uint64_t offset = position >> 24;
    if (offset >= kRecordDataBytes) {
        return 0xFFFFFFFFu;
    }
    const uint64_t total = offset + bytes;
    const uint64_t slot = (position & 0x00FFFFFFu) + total / kRecordDataBytes;
    if (slot > 0x00FFFFFFu) {
        return 0xFFFFFFFFu;
    }
    return static_cast<uint32_t>(total % kRecordDataBytes) << 24 | static_cast<uint32_t>(slot);
}
