#include "CDbTableHandle.h"

#include "IDbKeySearch.h"

#include <atomic>
#include <cstdio>
#include <cstring>

namespace {

std::atomic<DbKeySearchMaker> g_keySearchMaker{nullptr};

// Identifier records: two little-endian 32-bit values.
constexpr size_t kRecordBytes = 8;

int32_t Le32(const uint8_t* p)
{
    return static_cast<int32_t>(static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                                static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24);
}

}   // namespace

void EngSetKeySearchMaker(DbKeySearchMaker maker)
{
    g_keySearchMaker.store(maker, std::memory_order_release);
}

DbKeySearchMaker EngGetKeySearchMaker()
{
    return g_keySearchMaker.load(std::memory_order_acquire);
}

CDbTableHandle::~CDbTableHandle()
{
    delete keySearch;
}

void CDbTableHandle::Open(EngDbTask dbTask, const int32_t* key, int32_t databaseNumber, int16_t nameFile,
                          int32_t nameType, int16_t dataFileNumber, int32_t dataType, const CDbTableHandle* source,
                          CDbRecordCache* cache)
{
    task = dbTask;
    sharedKey = key;
    database = databaseNumber;
    names.cache = cache;
    names.Begin(databaseNumber, nameFile, nameType, dbTask, source != nullptr ? &source->names : nullptr);
    dataFile = dataFileNumber;
    dataRecordType = dataType;
    recordCount = source != nullptr ? source->recordCount : EngDbCountSlots(task, database, dataRecordType);
    if (keySearch == nullptr) {
        if (DbKeySearchMaker maker = EngGetKeySearchMaker()) {
            keySearch = maker(*this);
        }
    }
    if (keySearch != nullptr) {
        keySearch->SetRange(1, recordCount);
    }
}

int CDbTableHandle::ReadRecord(uint32_t slot, int32_t (&out)[2]) const
{
    out[0] = -1;
    out[1] = -1;
    if (slot == 0 || slot > recordCount || dataFile < 0) {
        return 0;
    }
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(database, static_cast<uint32_t>(dataFile), slot, task) != 0) {
        return 0;
    }
    uint8_t bytes[kRecordBytes] = {};
    const int32_t read = db.ReadRecord(bytes, sizeof bytes, task);
    const int32_t end = db.End(task);
    if (read != 0 || end != 0) {
        return 0;
    }
    out[0] = Le32(bytes);
    out[1] = Le32(bytes + 4);
    return 1;
}

int CDbTableHandle::GetIdText(uint32_t slot, char* text, uint32_t size)
{
    if (text == nullptr || size == 0) {
        return 0;
    }
    text[0] = '\0';
    int32_t values[2];
    if (!ReadRecord(slot, values)) {
        return 0;
    }
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", static_cast<uint32_t>(values[0]));
    std::snprintf(text, size, "%s", digits);
    return 1;
}

int32_t CDbTableHandle::LookupId(uint32_t id)
{
    if (keySearch == nullptr) {
        return -1;
    }
    char digits[9];
    std::snprintf(digits, sizeof digits, "%08X", id);
    int status = 0;
    if (!keySearch->Find(digits, status) || status != 1) {
        return -1;
    }
    int32_t values[2];
    return ReadRecord(keySearch->Position(), values) ? values[1] : -1;
}

int CDbTableHandle::ReadText(uint32_t offset, char* text, uint32_t size)
{
    return names.GetText(offset, text, size, false, false) ? 1 : 0;
}
