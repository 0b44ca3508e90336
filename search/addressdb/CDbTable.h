// A layer table whose layout the database describes itself (the POI table): field records,
// each owning the contiguous range of its rows sorted by name, sub-fields and value lists, rows
// and running name texts. The description is read once per database, shared by the table
// and its clones; a table and its handle's parts belong to one thread.
#pragma once

#include "CDbKeyCursor.h"
#include "EngDbCalls.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <vector>

class CNameGroupTable;
class CStringPool;

struct CDbValueEntry {
    const char* text = nullptr;   // pooled
    uint8_t flag = 0;             // 1: stored as a part of the row names
};

struct CDbSubFieldDesc {
    uint8_t typeCode = 0xFF;
    uint32_t address = 0;
    std::vector<const CDbValueEntry*> values{};   // the field's common values first
    uint32_t commonCount = 0;
};

struct CDbFieldDesc {
    uint32_t rowCount = 0;
    uint32_t firstRow = 0;
    uint32_t lastRow = 0;
    uint32_t displayNameId = 0;
    const char* name = nullptr;   // pooled
    uint8_t typeCode = 0xFF;
    uint32_t address = 0;
    std::vector<CDbSubFieldDesc> subFields{};
    uint32_t subFieldCount = 0;   // as the start-up cache or the dictionary gives it
};

// File numbers and record types in this order; set types: field to sub-fields, field to
// values, sub-field to values.
enum EDbTablePart : int { kDbFieldPart = 0, kDbSubFieldPart, kDbRowPart, kDbTextPart, kDbValuePart, kDbTableParts };
enum EDbTableSet : int { kDbFieldSubFields = 0, kDbFieldValues, kDbSubFieldValues, kDbTableSets };

struct CDbTableDesc {
    int fromStartupCache = 0;
    std::atomic<int> dictionaryRead{0};
    int opened = 0;
    int32_t database = 0;
    std::vector<CDbValueEntry> values{};
    uint32_t valueCount = 0;
    int32_t files[kDbTableParts] = {};
    int32_t recordTypes[kDbTableParts] = {};
    int32_t sets[kDbTableSets] = {};
    uint32_t rowCount = 0;
    uint32_t textCount = 0;
    std::vector<CDbFieldDesc> fields{};
    uint32_t fieldCount = 0;
    uint32_t largestValueList = 0;
};

// What a table shares with its address database handle.
struct CDbTableHandleParts {
    static constexpr size_t kPartBufferSize = 250;
    static constexpr size_t kRecordBufferSize = 256;
    static constexpr size_t kSubFieldRecordSize = 192;

    EngDbTask task = nullptr;
    int isClone = 0;
    CStringPool* pool = nullptr;   // pooled field names and values; null: none kept
    uint8_t recordBuffer[kRecordBufferSize] = {};
    std::vector<std::vector<char>> partBuffers{};
    int32_t subFieldDatabase = -1;
    uint32_t subFieldAddress = 0;
    uint8_t subFieldRecord[kSubFieldRecordSize] = {};
};

struct CDbFieldSlot {
    uint8_t typeCode = 0xFF;
    CDbFieldDesc* descriptor = nullptr;
    uint16_t collation = kCollationCompositeKey;
    int bound = 0;
    class CDbTable* owner = nullptr;
    uint16_t indexBeforeSort = 0;
};

// A row as ReadRowInfo gives it.
struct CDbRowInfo {
    uint32_t nameId = 0xFFFFFFFFu;
    uint8_t field = 0xFF;
    uint8_t subField = 0xFF;
    int valid = 0;
    uint16_t mapIndex = 0xFFFF;
    uint16_t valueColumn = 0;
    int32_t value = -1;
    uint16_t value2 = 0xFFFF;
};

struct CDbRowItem {
    uint16_t mapIndex = 0xFFFF;
    uint16_t valueColumn = 0;
    int32_t value = 0;
    uint16_t value2 = 0;
};

// Feature references of rows, in engine memory; Append grows by the growth step and, when
// that fails, keeps the items and capacity it had and answers 0.
class CDbRowItemArray {
public:
    explicit CDbRowItemArray(uint32_t growthStep = 8) : m_step(growthStep != 0 ? growthStep : 1) {}
    ~CDbRowItemArray();
    CDbRowItemArray(const CDbRowItemArray&) = delete;
    CDbRowItemArray& operator=(const CDbRowItemArray&) = delete;

    int Append(const CDbRowItem& item);
    uint32_t Count() const { return m_count; }
    uint32_t Capacity() const { return m_capacity; }
    const CDbRowItem* At(uint32_t index) const { return index < m_count ? &m_items[index] : nullptr; }

private:
    CDbRowItem* m_items = nullptr;
    uint32_t m_count = 0;
    uint32_t m_capacity = 0;
    uint32_t m_step;
};

class CDbTable {
public:
    static constexpr uint32_t kFieldRecordSize = 200;
    static constexpr uint32_t kTextBytes = 248;
    static constexpr uint32_t kPartRoom = 249;
    static constexpr uint32_t kInvalidId = 0xF8000000u;
    static constexpr uint32_t kStartupRecordSize = 164;

    // owner: the main-layer record reader, whose texts the key cursor reads; layerIndex its own
    // layer index (the low half of the letter-range key).
    CDbTable(IDbTextProvider* owner, CDbTableHandleParts* handle, int32_t database, uint16_t layerIndex = 0);
    ~CDbTable();
    CDbTable(const CDbTable&) = delete;
    CDbTable& operator=(const CDbTable&) = delete;

    int Open(const int32_t files[kDbTableParts], const int32_t recordTypes[kDbTableParts],
             const int32_t sets[kDbTableSets], IDbLetterRangeSource* letterRanges);
    int CloneFrom(const CDbTable& source, CDbTableHandleParts* handle, IDbLetterRangeSource* letterRanges);
    void SetNameGroupTable(CNameGroupTable* table);
    void Close();
    int EnsureLoaded();

    // The field descriptor (loaded first); null beyond the field count.
    static const CDbFieldDesc* GetRecordType(CDbTable* table, uint32_t index);

    // ---- Reading: 1 on success, 0 on failure ----
    int ReadText(uint32_t id, char* buffer, uint32_t size, int zeroBased, int multiPart, int cut);
    int ReadRowInfo(uint32_t row, CDbRowInfo* out);
    int ReadRowNameId(uint32_t row, uint32_t* out);
    // buffer: at least 102 bytes; bytes 100 and 101 take the sub-field and field numbers. With
    // item and count a new item (the caller deletes it).
    int ReadRow(uint32_t row, char* buffer, CDbRowItem** item, uint32_t* count, int multiPart);
    int ReadRowGroup(uint32_t row, char* buffer, uint16_t* value, uint8_t* fieldNumber);
    int ReadRowItem(uint32_t row, char* buffer, CDbRowItemArray& items);
    const char* GetPartText(uint32_t index) const;
    uint32_t PartCount() const { return m_partCount; }
    int ReadFieldRecord(uint32_t n, uint8_t out[kFieldRecordSize]);
    int ReadSubFieldRecord(const CDbSubFieldDesc& subField, uint8_t out[CDbTableHandleParts::kSubFieldRecordSize]);

    // The field's 39 letter ranges; by key, the field whose index before sorting is the key's
    // high half.
    int GetLetterRanges(uint32_t field, CDbLetterRange out[kDbLetterPositions]);
    int GetLetterRangesByKey(CDbLetterRange out[kDbLetterPositions], uint32_t key);

    // ---- Seeking, per field slot ----
    CDbKeyCursor* GetFieldCursor(uint32_t field);
    int SeekFirst(uint32_t field);
    int SeekLast(uint32_t field);
    int Seek(uint32_t field, const char* text, int* status);
    int GetSeekPosition(uint32_t* row, uint32_t* word1);
    int ReadSeekRow(char* buffer, uint32_t* row, int multiPart);
    int SeekTo(uint32_t positionWord, uint32_t field);
    // -1: field 0. The cursor takes the field's collation; the default one for a bad field or
    // without a cursor.
    CDbCollation GetFieldCollation(int field);
    // The old flag; 1 (primary only), respectively 0, for a field without a cursor.
    int SetPrimaryOnly(int value, uint32_t field);
    int SetBackward(int value, uint32_t field);

    // ---- Finding rows ----
    int FindRowInField(const char* text, uint32_t nameId, uint32_t field, uint32_t groupKey, int32_t value,
                       uint32_t value2, uint32_t* row, uint8_t subFieldNumber);
    int FindRow(const char* text, uint32_t nameId, uint32_t groupKey, int32_t value, uint32_t value2, uint32_t* row,
                uint8_t fieldNumber, uint8_t subFieldNumber);
    int FindRowByNameId(uint32_t nameId, uint32_t groupKey, int32_t value, uint32_t value2, uint32_t* row,
                        uint8_t fieldNumber, uint8_t subFieldNumber);

    void SelectSubField(uint8_t fieldNumber, uint8_t subFieldNumber);

    uint32_t FieldCount() const { return static_cast<uint32_t>(m_slots.size()); }
    const CDbFieldSlot* Slot(uint32_t field) const { return field < m_slots.size() ? &m_slots[field] : nullptr; }
    const CDbTableDesc* Description() const { return m_desc; }
    int IsOpened() const { return m_opened; }
    int IsLoaded() const { return m_loaded; }

private:
    int Load();
    int ReadDictionary();
    int ReadDictionaryLocked();
    int ReadCounts();
    int ReadValues(int32_t set, uint32_t* count);
    int CountOf(int part, uint32_t* count);
    void LoadFromStartupCache();
    void MakeSlots();
    int ReadRowRecord(uint32_t row, uint8_t out[12]);
    int ReadTextRecord(uint32_t number);
    uint16_t ValueColumn(uint8_t fieldNumber) const;

    CDbTableHandleParts* m_handle;
    CDbTableDesc* m_desc = nullptr;
    IDbLetterRangeSource* m_letterRanges = nullptr;
    IDbTextProvider* m_owner;
    CNameGroupTable* m_groups = nullptr;
    int32_t m_database;
    uint16_t m_layerIndex;
    std::vector<CDbFieldSlot> m_slots{};
    CDbKeyCursor* m_cursor = nullptr;
    uint16_t m_boundType = 0xFFFF;
    uint32_t m_partCount = 0;
    int m_selectedField = -1;
    int m_selectedSubField = -1;
    int m_seekPositioned = 0;
    int m_soughtField = -1;
    int m_opened = 0;
    int m_slotsPresent = 0;
    int m_loaded = 0;
    uintptr_t m_letterKey = 0;
    uint32_t m_nextValue = 0;   // while the dictionary is read
};
