#include "CDbTable.h"

#include "CFastCacheCursor.h"
#include "CNameGroupTable.h"
#include "CStringPool.h"
#include "DbEngMemory.h"
#include "EngHooks.h"
#include "EngMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <functional>

namespace {

constexpr uint32_t kRowRecordSize = 12;
constexpr uint32_t kNameRoom = 25;
constexpr uint32_t kStartupFieldEntry = 40;
constexpr uint32_t kStartupFieldsAt = 24;
constexpr uint32_t kSlotMask = 0xFFFFFFu;
constexpr uint8_t kNoTerminator = 0xFF;
// A record read gives its set and member pointers after its data, so reads go through a
// buffer with room for them; only the leading data bytes are used.
constexpr size_t kScratchSize = 1024;

uint32_t Le32(const uint8_t* bytes)
{
    return static_cast<uint32_t>(bytes[0]) | static_cast<uint32_t>(bytes[1]) << 8 |
           static_cast<uint32_t>(bytes[2]) << 16 | static_cast<uint32_t>(bytes[3]) << 24;
}

// A stored name of at most 25 bytes, whether or not it carries its terminator.
const char* PoolName(CStringPool* pool, const uint8_t* bytes)
{
    char name[kNameRoom + 1] = {};
    std::memcpy(name, bytes, kNameRoom);
    return pool != nullptr ? pool->Intern(name) : nullptr;
}

bool IsTerminator(uint8_t c)
{
    return c == 0 || c == 7 || c == 9;
}

// Reads running text across text records, starting at an offset of one record.
class CDbTextChainReader {
public:
    CDbTextChainReader(uint8_t* buffer, uint32_t textCount) : m_buffer(buffer), m_count(textCount) {}

    bool Start(uint32_t number, uint32_t offset, const std::function<bool(uint32_t)>& read)
    {
        m_read = &read;
        m_number = number;
        m_offset = offset;
        return number >= 1 && number <= m_count && offset < CDbTable::kTextBytes && read(number);
    }
    // The byte at the position; false when the next record is missing or unreadable.
    bool Peek(uint8_t* c)
    {
        if (m_offset >= CDbTable::kTextBytes) {
            if (m_number + 1 > m_count || !(*m_read)(m_number + 1)) {
                return false;
            }
            ++m_number;
            m_offset = 0;
        }
        *c = m_buffer[m_offset];
        return true;
    }
    void Step() { ++m_offset; }

    // Copies until a terminator (at most room - 1 bytes kept, the rest skipped) and steps past
    // it; the terminator met, or false.
    bool ReadPart(char* out, uint32_t room, uint8_t* terminator)
    {
        uint32_t kept = 0;
        uint8_t c = 0;
        for (;;) {
            if (!Peek(&c)) {
                if (room != 0) {
                    out[kept] = '\0';
                }
                return false;
            }
            Step();
            if (IsTerminator(c)) {
                break;
            }
            if (kept + 1 < room) {
                out[kept++] = static_cast<char>(c);
            }
        }
        if (room != 0) {
            out[kept] = '\0';
        }
        *terminator = c;
        return true;
    }

private:
    uint8_t* m_buffer;
    uint32_t m_count;
    const std::function<bool(uint32_t)>* m_read = nullptr;
    uint32_t m_number = 0;
    uint32_t m_offset = 0;
};

// Holds lock 0 of the database port for the dictionary read.
class CDictionaryLock {
public:
    CDictionaryLock() { EngDbLockAcquire(0); }
    ~CDictionaryLock() { EngDbLockRelease(0); }
    CDictionaryLock(const CDictionaryLock&) = delete;
    CDictionaryLock& operator=(const CDictionaryLock&) = delete;
};

}  // namespace

CDbRowItemArray::~CDbRowItemArray()
{
    EngFreeIfSet(m_items);
}

int CDbRowItemArray::Append(const CDbRowItem& item)
{
    if (m_count == m_capacity) {
        const uint64_t capacity = uint64_t{m_capacity} + m_step;
        if (capacity * sizeof(CDbRowItem) > UINT32_MAX) {
            return 0;
        }
        auto* grown = static_cast<CDbRowItem*>(DbAlloc(static_cast<size_t>(capacity) * sizeof(CDbRowItem)));
        if (grown == nullptr) {
            return 0;
        }
        if (m_count != 0) {
            std::memcpy(grown, m_items, m_count * sizeof(CDbRowItem));
        }
        EngFreeIfSet(m_items);
        m_items = grown;
        m_capacity = static_cast<uint32_t>(capacity);
    }
    m_items[m_count++] = item;
    return 1;
}

CDbTable::CDbTable(IDbTextProvider* owner, CDbTableHandleParts* handle, int32_t database, uint16_t layerIndex)
    : m_handle(handle), m_owner(owner), m_database(database), m_layerIndex(layerIndex)
{
}

CDbTable::~CDbTable()
{
    Close();
}

int CDbTable::Open(const int32_t files[kDbTableParts], const int32_t recordTypes[kDbTableParts],
                   const int32_t sets[kDbTableSets], IDbLetterRangeSource* letterRanges)
{
    Close();
    m_desc = new CDbTableDesc;
    m_desc->database = m_database;
    std::copy(files, files + kDbTableParts, m_desc->files);
    std::copy(recordTypes, recordTypes + kDbTableParts, m_desc->recordTypes);
    std::copy(sets, sets + kDbTableSets, m_desc->sets);
    m_desc->opened = 1;
    m_letterRanges = letterRanges;
    LoadFromStartupCache();
    m_opened = 1;
    return 1;
}

int CDbTable::CloneFrom(const CDbTable& source, CDbTableHandleParts* handle, IDbLetterRangeSource* letterRanges)
{
    Close();
    m_handle = handle;
    m_desc = source.m_desc;
    m_database = source.m_database;
    m_letterRanges = letterRanges;
    if (!source.m_slots.empty()) {
        m_slots.resize(source.m_slots.size());
        for (size_t i = 0; i < m_slots.size(); ++i) {
            m_slots[i].typeCode = source.m_slots[i].typeCode;
            m_slots[i].descriptor = source.m_slots[i].descriptor;
            m_slots[i].owner = this;
            m_slots[i].indexBeforeSort = source.m_slots[i].indexBeforeSort;
            m_slots[i].bound = 1;
        }
        m_slotsPresent = 1;
    }
    m_opened = m_desc != nullptr ? 1 : 0;
    return m_opened;
}

void CDbTable::SetNameGroupTable(CNameGroupTable* table)
{
    m_groups = table;
    if (table == nullptr) {
        return;
    }
    if (m_loaded) {
        for (CDbFieldSlot& slot : m_slots) {
            slot.collation = static_cast<uint16_t>(table->sortOrder);
        }
        m_boundType = 0xFFFF;   // the next binding takes the new collation
    }
    if ((m_slotsPresent || m_loaded) && m_desc != nullptr) {
        table->SetDistributionSize(static_cast<uint16_t>(m_desc->fieldCount));
    }
}

void CDbTable::Close()
{
    m_slots.clear();
    delete m_cursor;
    m_cursor = nullptr;
    m_boundType = 0xFFFF;
    m_selectedField = -1;
    m_selectedSubField = -1;
    m_seekPositioned = 0;
    m_soughtField = -1;
    m_partCount = 0;
    m_slotsPresent = 0;
    m_loaded = 0;
    m_opened = 0;
    if (m_desc != nullptr && (m_handle == nullptr || !m_handle->isClone)) {
        delete m_desc;
    }
    m_desc = nullptr;
}

int CDbTable::EnsureLoaded()
{
    return m_loaded ? 1 : Load();
}

const CDbFieldDesc* CDbTable::GetRecordType(CDbTable* table, uint32_t index)
{
    if (table == nullptr || !table->EnsureLoaded() || table->m_desc == nullptr || index >= table->m_desc->fields.size()) {
        return nullptr;
    }
    return &table->m_desc->fields[index];
}

// ---- Start-up cache and loading ----

void CDbTable::LoadFromStartupCache()
{
    CFastCacheCursor& cache = EngFastCacheCursor;
    if (!cache.Holds(kStartupRecordSize)) {
        return;
    }
    const uint8_t* first = cache.Peek(kStartupRecordSize);
    const uint32_t records = first[0];
    if (records == 0) {
        cache.Take(kStartupRecordSize);
        return;
    }
    const auto available = static_cast<uint32_t>(cache.Remaining() / kStartupRecordSize);
    const uint32_t taken = std::min(records, available);
    const size_t bytes = static_cast<size_t>(taken) * kStartupRecordSize;
    const uint32_t fieldCount = Le32(first + 4);
    // Only the entries that lie within the records taken are believed.
    const auto fitting = static_cast<uint32_t>((bytes - kStartupFieldsAt) / kStartupFieldEntry);
    const uint32_t fields = std::min(fieldCount, fitting);
    m_desc->fieldCount = fields;
    m_desc->rowCount = Le32(first + 8);
    m_desc->fields.assign(fields, CDbFieldDesc{});
    m_slots.assign(fields, CDbFieldSlot{});
    for (uint32_t i = 0; i < fields; ++i) {
        const uint8_t* entry = first + kStartupFieldsAt + static_cast<size_t>(i) * kStartupFieldEntry;
        char name[kStartupFieldEntry - 4] = {};
        std::memcpy(name, entry + 5, sizeof name - 1);
        m_desc->fields[i].subFieldCount = Le32(entry);
        m_desc->fields[i].name = m_handle != nullptr && m_handle->pool != nullptr ? m_handle->pool->Intern(name) : nullptr;
        m_slots[i].typeCode = entry[4];
        m_slots[i].descriptor = &m_desc->fields[i];
        m_slots[i].owner = this;
        m_slots[i].indexBeforeSort = static_cast<uint16_t>(i);
    }
    m_slotsPresent = fields != 0 ? 1 : 0;
    m_desc->fromStartupCache = 1;
    if (m_groups != nullptr) {
        m_groups->SetDistributionSize(static_cast<uint16_t>(fields));
    }
    cache.Take(kStartupRecordSize, taken);
}

int CDbTable::CountOf(int part, uint32_t* count)
{
    IEngDbCalls& db = EngDbCalls();
    const int32_t status = db.RecLast(m_desc->recordTypes[part], m_handle->task, m_database);
    if (status > 0) {
        *count = 0;   // no record of the type
        return 1;
    }
    uint32_t address = 0;
    if (status < 0 || db.CrGet(&address, m_handle->task, m_database) != 0) {
        return 0;
    }
    int16_t file = 0;
    uint32_t slot = 0;
    EngDbDecodeAddress(address, &file, &slot);
    *count = slot;
    return 1;
}

int CDbTable::ReadCounts()
{
    if (!CountOf(kDbRowPart, &m_desc->rowCount) || !CountOf(kDbTextPart, &m_desc->textCount) ||
        !CountOf(kDbValuePart, &m_desc->valueCount)) {
        return 0;
    }
    m_desc->values.assign(m_desc->valueCount, CDbValueEntry{});
    if (!m_desc->fromStartupCache) {
        uint32_t fields = 0;
        if (!CountOf(kDbFieldPart, &fields)) {
            return 0;
        }
        m_desc->fieldCount = fields;
        m_desc->fields.assign(fields, CDbFieldDesc{});
    }
    return 1;
}

// Reads the members of the set owned by the current record into the next value entries;
// count takes how many were stored.
int CDbTable::ReadValues(int32_t set, uint32_t* count)
{
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = m_handle->task;
    *count = 0;
    int32_t members = 0;
    if (db.SetOr(set, task, m_database) != 0 || db.Members(set, &members, task, m_database) != 0) {
        return 0;
    }
    int32_t status = db.FindFm(set, task, m_database);
    for (int32_t k = 0; k < members && status == 0 && m_nextValue < m_desc->valueCount; ++k) {
        uint8_t record[kScratchSize] = {};
        if (db.RecRead(record, sizeof record, task, m_database) != 0) {
            return 0;
        }
        CDbValueEntry& entry = m_desc->values[m_nextValue++];
        entry.text = PoolName(m_handle->pool, record);
        entry.flag = record[kNameRoom];
        ++*count;
        status = db.FindNm(set, task, m_database);
    }
    return status >= 0 ? 1 : 0;
}

int CDbTable::ReadDictionary()
{
    if (m_desc->dictionaryRead.load(std::memory_order_acquire)) {
        return 1;
    }
    CDictionaryLock lock;
    if (m_desc->dictionaryRead.load(std::memory_order_acquire)) {
        return 1;
    }
    if (ReadDictionaryLocked()) {
        m_desc->dictionaryRead.store(1, std::memory_order_release);
        return 1;
    }
    // Nothing half-read stays behind: value lists would point into the value entries that
    // the next attempt allocates again.
    for (CDbFieldDesc& field : m_desc->fields) {
        field.subFields.clear();
    }
    m_desc->largestValueList = 0;
    return 0;
}

int CDbTable::ReadDictionaryLocked()
{
    if (m_handle == nullptr || !ReadCounts()) {
        return 0;
    }
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = m_handle->task;
    m_desc->largestValueList = 0;
    m_nextValue = 0;
    int32_t status = db.RecFirst(m_desc->recordTypes[kDbFieldPart], task, m_database);
    if (status != 0) {
        return status > 0 ? 1 : 0;   // no field records, or a failure
    }
    for (uint32_t index = 0; status == 0; ++index) {
        if (index >= m_desc->fieldCount) {
            return 0;   // more field records than counted
        }
        uint8_t record[kScratchSize] = {};
        uint32_t fieldAddress = 0;
        if (db.RecRead(record, sizeof record, task, m_database) != 0 ||
            db.CrGet(&fieldAddress, task, m_database) != 0) {
            return 0;
        }
        uint32_t common = 0;
        if (!ReadValues(m_desc->sets[kDbFieldValues], &common)) {
            return 0;
        }
        const size_t commonAt = m_nextValue - common;
        int32_t subFields = 0;
        if (db.CrSet(fieldAddress, task, m_database) != 0 ||
            db.SetOr(m_desc->sets[kDbFieldSubFields], task, m_database) != 0 ||
            db.Members(m_desc->sets[kDbFieldSubFields], &subFields, task, m_database) != 0 || subFields < 0) {
            return 0;
        }
        CDbFieldDesc& field = m_desc->fields[index];
        field.rowCount = Le32(record);
        field.firstRow = Le32(record + 4);
        field.lastRow = Le32(record + 8);
        field.displayNameId = Le32(record + 168);
        field.name = PoolName(m_handle->pool, record + 172);
        field.typeCode = record[197];
        field.address = fieldAddress;
        field.subFieldCount = static_cast<uint32_t>(subFields);
        field.subFields.assign(static_cast<size_t>(subFields), CDbSubFieldDesc{});

        status = db.FindFm(m_desc->sets[kDbFieldSubFields], task, m_database);
        for (int32_t k = 0; k < subFields && status == 0; ++k) {
            CDbSubFieldDesc& sub = field.subFields[static_cast<size_t>(k)];
            uint8_t subRecord[kScratchSize] = {};
            if (db.CrGet(&sub.address, task, m_database) != 0 ||
                db.RecRead(subRecord, sizeof subRecord, task, m_database) != 0) {
                return 0;
            }
            uint32_t own = 0;
            if (!ReadValues(m_desc->sets[kDbSubFieldValues], &own)) {
                return 0;
            }
            sub.typeCode = subRecord[189];
            sub.commonCount = common;
            sub.values.clear();
            for (uint32_t v = 0; v < common; ++v) {
                sub.values.push_back(&m_desc->values[commonAt + v]);
            }
            for (uint32_t v = 0; v < own; ++v) {
                sub.values.push_back(&m_desc->values[m_nextValue - own + v]);
            }
            m_desc->largestValueList = std::max(m_desc->largestValueList, common + own);
            if (db.CrSet(sub.address, task, m_database) != 0) {
                return 0;
            }
            status = db.FindNm(m_desc->sets[kDbFieldSubFields], task, m_database);
        }
        if (status < 0) {
            return 0;
        }
        std::sort(field.subFields.begin(), field.subFields.end(),
                  [](const CDbSubFieldDesc& a, const CDbSubFieldDesc& b) { return a.typeCode < b.typeCode; });
        if (db.CrSet(fieldAddress, task, m_database) != 0) {
            return 0;
        }
        status = db.RecNext(task, m_database);
    }
    return 1;
}

int CDbTable::Load()
{
    if (!m_opened || m_desc == nullptr || !ReadDictionary()) {
        return 0;
    }
    if (m_groups != nullptr) {
        m_groups->SetDistributionSize(static_cast<uint16_t>(m_desc->fieldCount));
    }
    if (!m_slotsPresent || m_slots.size() != m_desc->fields.size()) {
        m_slots.assign(m_desc->fields.size(), CDbFieldSlot{});
    }
    for (size_t i = 0; i < m_slots.size(); ++i) {
        m_slots[i].descriptor = &m_desc->fields[i];
        m_slots[i].typeCode = m_desc->fields[i].typeCode;
        m_slots[i].bound = 1;
        m_slots[i].owner = this;
        m_slots[i].indexBeforeSort = static_cast<uint16_t>(i);
    }
    m_slotsPresent = m_slots.empty() ? 0 : 1;
    if (m_handle != nullptr) {
        m_handle->subFieldDatabase = m_database;
    }
    if (m_cursor == nullptr) {
        m_cursor = new CDbKeyCursor;
        if (m_cursor != nullptr) {
            m_cursor->SetIterator(new CDbRecordRangeIterator);
        }
    }
    m_boundType = 0xFFFF;
    // The order of equal type codes is not defined.
    std::sort(m_slots.begin(), m_slots.end(),
              [](const CDbFieldSlot& a, const CDbFieldSlot& b) { return a.typeCode < b.typeCode; });
    m_partCount = 0;
    if (m_handle != nullptr && m_handle->partBuffers.size() < m_desc->largestValueList) {
        m_handle->partBuffers.assign(m_desc->largestValueList, std::vector<char>(CDbTableHandleParts::kPartBufferSize, '\0'));
    }
    m_loaded = 1;
    if (m_groups != nullptr) {
        for (CDbFieldSlot& slot : m_slots) {
            slot.collation = static_cast<uint16_t>(m_groups->sortOrder);
        }
    }
    return 1;
}

// ---- Records ----

int CDbTable::ReadTextRecord(uint32_t number)
{
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(m_database, static_cast<uint32_t>(m_desc->files[kDbTextPart]), number, m_handle->task) != 0) {
        return 0;
    }
    std::memset(m_handle->recordBuffer, 0, sizeof m_handle->recordBuffer);
    const int32_t read = db.ReadRecord(m_handle->recordBuffer, sizeof m_handle->recordBuffer, m_handle->task);
    const int32_t end = db.End(m_handle->task);
    return read == 0 && end == 0 ? 1 : 0;
}

int CDbTable::ReadRowRecord(uint32_t row, uint8_t out[kRowRecordSize])
{
    if (!m_opened || m_desc == nullptr || m_handle == nullptr || row == 0 || row > m_desc->rowCount) {
        return 0;
    }
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(m_database, static_cast<uint32_t>(m_desc->files[kDbRowPart]), row, m_handle->task) != 0) {
        return 0;
    }
    uint8_t record[kScratchSize] = {};
    const int32_t read = db.ReadRecord(record, sizeof record, m_handle->task);
    const int32_t end = db.End(m_handle->task);
    std::memcpy(out, record, kRowRecordSize);
    return read == 0 && end == 0 ? 1 : 0;
}

uint16_t CDbTable::ValueColumn(uint8_t fieldNumber) const
{
    return m_groups != nullptr ? m_groups->GetValueColumn(fieldNumber) : 0;
}

int CDbTable::ReadText(uint32_t id, char* buffer, uint32_t size, int zeroBased, int multiPart, int cut)
{
    if (buffer == nullptr || size == 0) {
        return 0;
    }
    buffer[0] = '\0';
    if (!EnsureLoaded() || m_handle == nullptr || id >= kInvalidId) {
        return 0;
    }
    const uint32_t number = (id & kSlotMask) + (zeroBased ? 1 : 0);
    const std::function<bool(uint32_t)> read = [this](uint32_t n) { return ReadTextRecord(n) == 1; };
    CDbTextChainReader chain(m_handle->recordBuffer, m_desc->textCount);
    if (!chain.Start(number, id >> 24, read)) {
        return 0;
    }
    uint8_t terminator = kNoTerminator;
    const bool noNames = m_groups != nullptr && m_groups->noNames != 0;
    if (!noNames && !chain.ReadPart(buffer, size, &terminator)) {
        return 0;
    }
    if (multiPart && zeroBased && m_selectedField >= 0 && m_selectedSubField >= 0 &&
        static_cast<uint32_t>(m_selectedField) < m_slots.size()) {
        const CDbFieldDesc* field = m_slots[static_cast<size_t>(m_selectedField)].descriptor;
        if (field != nullptr && static_cast<size_t>(m_selectedSubField) < field->subFields.size()) {
            const CDbSubFieldDesc& sub = field->subFields[static_cast<size_t>(m_selectedSubField)];
            const auto parts = static_cast<uint32_t>(std::min(sub.values.size(), m_handle->partBuffers.size()));
            for (uint32_t p = 0; p < parts; ++p) {
                m_handle->partBuffers[p][0] = '\0';
            }
            if (parts != 0) {
                const size_t length = std::min<size_t>(std::strlen(buffer), kPartRoom);
                std::memcpy(m_handle->partBuffers[0].data(), buffer, length);
                m_handle->partBuffers[0][length] = '\0';
            }
            for (uint32_t p = 1; p < parts && terminator != 0 && terminator != 7; ++p) {
                if (sub.values[p]->flag == 1 && !chain.ReadPart(m_handle->partBuffers[p].data(), kPartRoom + 1, &terminator)) {
                    return 0;
                }
            }
            m_partCount = parts;
        }
    }
    if (cut) {
        if (char* mark = std::strrchr(buffer, 0x01)) {
            *mark = '\0';
        }
    }
    return 1;
}

int CDbTable::ReadRowInfo(uint32_t row, CDbRowInfo* out)
{
    if (out == nullptr) {
        return 0;
    }
    *out = CDbRowInfo{};
    uint8_t record[kRowRecordSize] = {};
    if (!EnsureLoaded() || !ReadRowRecord(row, record)) {
        return 0;
    }
    out->nameId = Le32(record);
    out->value = static_cast<int32_t>(Le32(record + 4));
    out->value2 = static_cast<uint16_t>(record[8] | record[9] << 8);
    out->field = record[10];
    out->subField = record[11];
    out->valid = 1;
    out->mapIndex = m_groups != nullptr ? m_groups->mapNumber : 0xFFFF;
    out->valueColumn = ValueColumn(out->field);
    return 1;
}

int CDbTable::ReadRowNameId(uint32_t row, uint32_t* out)
{
    CDbRowInfo info;
    if (out == nullptr || !ReadRowInfo(row, &info)) {
        return 0;
    }
    *out = info.nameId;
    return 1;
}

int CDbTable::ReadRow(uint32_t row, char* buffer, CDbRowItem** item, uint32_t* count, int multiPart)
{
    CDbRowInfo info;
    if (buffer == nullptr || !ReadRowInfo(row, &info)) {
        return 0;
    }
    buffer[100] = static_cast<char>(info.subField);
    buffer[101] = static_cast<char>(info.field);
    if (multiPart) {
        SelectSubField(info.field, info.subField);
    }
    if (!ReadText(info.nameId, buffer, 100, 1, multiPart, 1)) {
        return 0;
    }
    if (item != nullptr && count != nullptr) {
        *count = 1;
        *item = new CDbRowItem{info.mapIndex, info.valueColumn, info.value, info.value2};
    }
    return 1;
}

int CDbTable::ReadRowGroup(uint32_t row, char* buffer, uint16_t* value, uint8_t* fieldNumber)
{
    if (!ReadRow(row, buffer, nullptr, nullptr, 0)) {
        return 0;
    }
    const auto field = static_cast<uint8_t>(buffer[101]);
    if (value != nullptr) {
        *value = m_groups != nullptr ? m_groups->GetValue(field) : 0xFFFF;
    }
    if (fieldNumber != nullptr) {
        *fieldNumber = field;
    }
    return 1;
}

int CDbTable::ReadRowItem(uint32_t row, char* buffer, CDbRowItemArray& items)
{
    CDbRowItem* item = nullptr;
    uint32_t count = 0;
    if (!ReadRow(row, buffer, &item, &count, 0)) {
        return 0;
    }
    const int appended = item != nullptr ? items.Append(*item) : 0;
    delete item;
    return appended;
}

const char* CDbTable::GetPartText(uint32_t index) const
{
    return m_handle != nullptr && index < m_partCount && index < m_handle->partBuffers.size()
               ? m_handle->partBuffers[index].data()
               : nullptr;
}

int CDbTable::ReadFieldRecord(uint32_t n, uint8_t out[kFieldRecordSize])
{
    if (out == nullptr || !EnsureLoaded() || n == 0 || n > m_desc->fieldCount) {
        return 0;
    }
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(m_database, static_cast<uint32_t>(m_desc->files[kDbFieldPart]), n, m_handle->task) != 0) {
        return 0;
    }
    uint8_t record[kScratchSize] = {};
    const int32_t read = db.ReadRecord(record, sizeof record, m_handle->task);
    const int32_t end = db.End(m_handle->task);
    std::memcpy(out, record, kFieldRecordSize);
    return read == 0 && end == 0 ? 1 : 0;
}

int CDbTable::ReadSubFieldRecord(const CDbSubFieldDesc& subField, uint8_t out[CDbTableHandleParts::kSubFieldRecordSize])
{
    if (out == nullptr) {
        return 0;
    }
    std::memset(out, 0, CDbTableHandleParts::kSubFieldRecordSize);
    out[189] = 0xFF;
    if (!EnsureLoaded() || m_handle == nullptr || subField.address == 0) {
        return 0;
    }
    if (m_handle->subFieldDatabase != m_database || m_handle->subFieldAddress != subField.address) {
        IEngDbCalls& db = EngDbCalls();
        uint8_t record[kScratchSize] = {};
        if (db.CrSet(subField.address, m_handle->task, m_database) != 0 ||
            db.RecRead(record, sizeof record, m_handle->task, m_database) != 0) {
            m_handle->subFieldAddress = 0;
            return 0;
        }
        std::memcpy(m_handle->subFieldRecord, record, sizeof m_handle->subFieldRecord);
        m_handle->subFieldDatabase = m_database;
        m_handle->subFieldAddress = subField.address;
    }
    std::memcpy(out, m_handle->subFieldRecord, CDbTableHandleParts::kSubFieldRecordSize);
    return 1;
}

// ---- Letter ranges ----

int CDbTable::GetLetterRanges(uint32_t field, CDbLetterRange out[kDbLetterPositions])
{
    if (out == nullptr || !EnsureLoaded() || field >= m_slots.size() || m_handle == nullptr) {
        return 0;
    }
    CDbCollation collation;
    if (m_cursor != nullptr) {
        m_cursor->SetCollation(CDbCollation(m_slots[0].collation));
        collation = m_cursor->Collation();
    }
    const CDbFieldDesc* desc = m_slots[field].descriptor;
    if (collation.GetCodePage() == 65001) {
        for (size_t k = 0; k < kDbLetterPositions; ++k) {
            out[k] = {desc->firstRow, desc->lastRow};
        }
        return 1;
    }
    IEngDbCalls& db = EngDbCalls();
    uint32_t saved = 0;
    if (db.CrGet(&saved, m_handle->task, m_database) != 0) {
        saved = 0;   // no current record: nothing to restore
    }
    uint8_t record[kScratchSize] = {};
    if (db.CrSet(desc->address, m_handle->task, m_database) != 0 ||
        db.RecRead(record, sizeof record, m_handle->task, m_database) != 0) {
        return 0;
    }
    uint32_t words[kDbLetterPositions] = {};
    for (size_t k = 0; k < kDbLetterPositions; ++k) {
        words[k] = Le32(record + 12 + 4 * k);
    }
    DbReadLetterRanges(words, desc->firstRow, desc->lastRow, out);
    return saved == 0 || db.CrSet(saved, m_handle->task, m_database) == 0 ? 1 : 0;
}

int CDbTable::GetLetterRangesByKey(CDbLetterRange out[kDbLetterPositions], uint32_t key)
{
    if (!EnsureLoaded()) {
        return 0;
    }
    for (uint32_t field = 0; field < m_slots.size(); ++field) {
        if (m_slots[field].indexBeforeSort == key >> 16) {
            return GetLetterRanges(field, out);
        }
    }
    return 0;
}

// ---- Seeking ----

CDbKeyCursor* CDbTable::GetFieldCursor(uint32_t field)
{
    if (!EnsureLoaded() || field >= m_slots.size() || m_cursor == nullptr) {
        return nullptr;
    }
    CDbFieldSlot& slot = m_slots[field];
    if ((m_seekPositioned && m_soughtField == static_cast<int>(field)) || m_boundType == slot.typeCode) {
        return m_cursor;
    }
    const CDbFieldDesc* desc = slot.descriptor;
    if (desc == nullptr || desc->lastRow < desc->firstRow || desc->rowCount != desc->lastRow - desc->firstRow + 1) {
        return nullptr;
    }
    m_cursor->SetRange(desc->firstRow, desc->lastRow);
    m_cursor->SetProvider(m_owner);
    m_cursor->SetCollation(CDbCollation(slot.collation));
    m_letterKey = static_cast<uintptr_t>(slot.indexBeforeSort) << 16 | m_layerIndex;
    m_cursor->SetLetterRanges(m_letterRanges, reinterpret_cast<const void*>(m_letterKey));
    m_boundType = slot.typeCode;
    m_seekPositioned = 0;
    return m_cursor;
}

int CDbTable::SeekFirst(uint32_t field)
{
    CDbKeyCursor* cursor = GetFieldCursor(field);
    m_seekPositioned = cursor != nullptr && cursor->First() ? 1 : 0;
    m_soughtField = m_seekPositioned ? static_cast<int>(field) : -1;
    return m_seekPositioned;
}

int CDbTable::SeekLast(uint32_t field)
{
    CDbKeyCursor* cursor = GetFieldCursor(field);
    m_seekPositioned = cursor != nullptr && cursor->Last() ? 1 : 0;
    m_soughtField = m_seekPositioned ? static_cast<int>(field) : -1;
    return m_seekPositioned;
}

int CDbTable::Seek(uint32_t field, const char* text, int* status)
{
    CDbKeyCursor* cursor = GetFieldCursor(field);
    int found = 0;
    if (cursor != nullptr && text != nullptr) {
        int local = 0;
        found = cursor->Find(text, status != nullptr ? status : &local);
    }
    m_seekPositioned = found != 0 ? 1 : 0;
    m_soughtField = m_seekPositioned ? static_cast<int>(field) : -1;
    return found;
}

int CDbTable::GetSeekPosition(uint32_t* row, uint32_t* word1)
{
    if (!m_seekPositioned || m_cursor == nullptr || m_soughtField < 0 ||
        static_cast<size_t>(m_soughtField) >= m_slots.size()) {
        return 0;
    }
    const CDbKeyPosition position = m_cursor->GetPosition();
    if (row != nullptr) {
        *row = position.record;
    }
    if (word1 != nullptr) {
        *word1 = position.index;
    }
    const CDbFieldDesc* desc = m_slots[static_cast<size_t>(m_soughtField)].descriptor;
    return desc != nullptr && position.record >= desc->firstRow && position.record <= desc->lastRow ? 1 : 0;
}

int CDbTable::ReadSeekRow(char* buffer, uint32_t* row, int multiPart)
{
    uint32_t at = 0;
    if (!GetSeekPosition(&at, nullptr)) {
        return 0;
    }
    if (row != nullptr) {
        *row = at;
    }
    return ReadRow(at, buffer, nullptr, nullptr, multiPart);
}

int CDbTable::SeekTo(uint32_t positionWord, uint32_t field)
{
    CDbKeyCursor* cursor = GetFieldCursor(field);
    m_seekPositioned = cursor != nullptr && cursor->GoTo(CDbKeyPosition{positionWord, 0}) ? 1 : 0;
    m_soughtField = m_seekPositioned ? static_cast<int>(field) : -1;
    return m_seekPositioned;
}

CDbCollation CDbTable::GetFieldCollation(int field)
{
    const uint32_t index = field < 0 ? 0 : static_cast<uint32_t>(field);
    if (!EnsureLoaded() || index >= m_slots.size() || m_cursor == nullptr) {
        return CDbCollation();
    }
    m_cursor->SetCollation(CDbCollation(m_slots[index].collation));
    return m_cursor->Collation();
}

int CDbTable::SetPrimaryOnly(int value, uint32_t field)
{
    CDbKeyCursor* cursor = GetFieldCursor(field);
    if (cursor == nullptr) {
        return 1;
    }
    const int old = cursor->PrimaryOnly();
    cursor->SetPrimaryOnly(value != 0);
    return old;
}

int CDbTable::SetBackward(int value, uint32_t field)
{
    CDbKeyCursor* cursor = GetFieldCursor(field);
    return cursor != nullptr ? cursor->SetBackward(value) : 0;
}

// ---- Finding rows ----

int CDbTable::FindRowInField(const char* text, uint32_t nameId, uint32_t field, uint32_t groupKey, int32_t value,
                             uint32_t value2, uint32_t* row, uint8_t subFieldNumber)
{
    if (text == nullptr || row == nullptr || !EnsureLoaded() || field >= m_slots.size() || m_groups == nullptr) {
        return 0;
    }
    CDbKeyCursor* cursor = GetFieldCursor(field);
    if (cursor == nullptr || (groupKey >> 16) != m_groups->GetValueColumn(m_slots[field].typeCode)) {
        return 0;
    }
    const int primaryOnly = cursor->PrimaryOnly();
    cursor->SetPrimaryOnly(false);
    const int found = cursor->FindExact(text, 1);
    cursor->SetPrimaryOnly(primaryOnly != 0);
    if (!found) {
        return 0;
    }
    const uint32_t last = m_slots[field].descriptor->lastRow;
    for (uint32_t at = cursor->GetPosition().record; at != 0 && at <= last; ++at) {
        CDbRowInfo info;
        if (!ReadRowInfo(at, &info)) {
            return 0;
        }
        if (info.nameId == nameId && (subFieldNumber == 0xFF || info.subField == subFieldNumber) &&
            info.value == value && info.value2 == static_cast<uint16_t>(value2 & 0xFFFF)) {
            *row = at;
            return 1;
        }
    }
    return 0;
}

int CDbTable::FindRow(const char* text, uint32_t nameId, uint32_t groupKey, int32_t value, uint32_t value2,
                      uint32_t* row, uint8_t fieldNumber, uint8_t subFieldNumber)
{
    if (!EnsureLoaded()) {
        return 0;
    }
    if (fieldNumber == 0xFF) {
        for (uint32_t field = 0; field < m_slots.size(); ++field) {
            if (FindRowInField(text, nameId, field, groupKey, value, value2, row, subFieldNumber)) {
                return 1;
            }
        }
        return 0;
    }
    const uint32_t field = static_cast<uint8_t>(fieldNumber - 1);
    return field < m_slots.size() ? FindRowInField(text, nameId, field, groupKey, value, value2, row, subFieldNumber) : 0;
}

int CDbTable::FindRowByNameId(uint32_t nameId, uint32_t groupKey, int32_t value, uint32_t value2, uint32_t* row,
                              uint8_t fieldNumber, uint8_t subFieldNumber)
{
    if (!m_opened) {
        return 0;
    }
    char text[104] = {};
    if (!ReadText(nameId, text, 100, 1, 0, 0)) {
        return 0;
    }
    return FindRow(text, nameId, groupKey, value, value2, row, fieldNumber, subFieldNumber);
}

void CDbTable::SelectSubField(uint8_t fieldNumber, uint8_t subFieldNumber)
{
    const uint32_t field = static_cast<uint8_t>(fieldNumber - 1);
    m_selectedField = field < m_slots.size() ? static_cast<int>(field) : -1;
    m_selectedSubField = -1;
    if (m_selectedField >= 0) {
        const CDbFieldDesc* desc = m_slots[field].descriptor;
        const uint32_t sub = static_cast<uint8_t>(subFieldNumber - 1);
        if (desc != nullptr && sub < desc->subFields.size()) {
            m_selectedSubField = static_cast<int>(sub);
        }
    }
}
