#include "MainLayRecord.h"

#include "CAddressRange.h"
#include "CFastCacheCursor.h"
#include "CNameGroupTable.h"
#include "CPlaceIndexTable.h"
#include "DbStreetNames.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t kStatisticsSize = CFastCacheCursor::kDatabaseRecordSize;
constexpr uint32_t kSlotMask = 0x00FFFFFFu;
// The engine writes set pointers after a record's data, so whole-record reads get room.
constexpr size_t kMemberReadRoom = 1024;

uint32_t Load32(const uint8_t* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint16_t Load16(const uint8_t* bytes)
{
    uint16_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool IsRecordId(uint32_t id)
{
    return (id & 0xFF000000u) == kLayerRecordIdTag;
}

void CutAt(char* text, char mark)
{
    if (char* at = std::strchr(text, mark)) {
        *at = '\0';
    }
}

}  // namespace

MainLayRecord::MainLayRecord(CLayerHandleParts* handle, uint16_t ownIndex) : m_handle(handle), m_ownIndex(ownIndex)
{
    if (handle != nullptr) {
        m_names.task = handle->task;
        m_names.cache = &handle->layerNames;
    }
}

MainLayRecord::~MainLayRecord()
{
    DropCursors();
    FreeFields();
}

void MainLayRecord::DropCursors()
{
    delete m_primary;
    m_primary = nullptr;
    delete m_secondary;
    m_secondary = nullptr;
    m_active = nullptr;
    m_cursorActive = 0;
}

void MainLayRecord::FreeFields()
{
    m_fields.clear();
    m_recordBuffer.clear();
    m_logicalCount = 0;
    m_lowText = kNoIndex;
    m_highText = kNoIndex;
}

uint16_t MainLayRecord::MapIndex() const
{
    return m_group != nullptr ? m_group->mapNumber : kNoIndex;
}

uint16_t MainLayRecord::GroupValueColumn(uint8_t code) const
{
    return m_group != nullptr ? m_group->GetValueColumn(code) : 0;
}

// ---- Life -----------------------------------------------------------------------------------

void MainLayRecord::Init(int32_t database, int32_t file, int32_t recordType, int32_t nameField, int32_t groupField,
                         int32_t featureField, int32_t subValueField, int32_t memberFile, int32_t memberType,
                         int32_t nameTextType, int32_t nameTextFile, const MainLayRecord* source)
{
    FreeFields();
    m_table.reset();
    DropCursors();
    m_empty = 0;
    m_database = database;
    m_file = file;
    m_recordType = recordType;
    m_nameField = nameField;
    m_groupField = groupField;
    m_featureField = featureField;
    m_subValueField = subValueField;
    m_memberFile = memberFile;
    m_memberType = memberType;
    m_count = 0;

    const uint8_t* entry =
        EngFastCacheCursor.Holds(kStatisticsSize) ? EngFastCacheCursor.Peek(kStatisticsSize) : nullptr;
    if (IsValid()) {
        CountRecords(entry, source);
        m_names.Begin(database, static_cast<int16_t>(nameTextFile), nameTextType, Task(), nullptr);
    }
    m_searchNames.Reset(m_count);
    auto* cursor = new CDbKeyCursor();
    if (cursor != nullptr) {
        cursor->SetProvider(this, 0);
        cursor->SetCollation(DbNoCaseCollation());
        cursor->SetPrimaryOnly(true);
        cursor->SetBackward(0);
        cursor->SetIterator(new CDbRecordRangeIterator());
        if (m_count != 0) {
            cursor->SetRange(1, m_count);
        }
        cursor->SetLetterRanges(m_handle != nullptr ? m_handle->letterRanges : nullptr,
                                reinterpret_cast<const void*>(static_cast<uintptr_t>(m_ownIndex)));
    }
    if (entry != nullptr) {
        EngFastCacheCursor.Take(kStatisticsSize);
    }
    m_primary = cursor;
    m_active = cursor;
    PassCollation();
}

int MainLayRecord::InitTable(int32_t database, const int32_t files[kDbTableParts], const int32_t types[kDbTableParts],
                             const int32_t sets[kDbTableSets])
{
    DropCursors();
    FreeFields();
    m_empty = 0;
    m_database = database;
    if (m_handle == nullptr) {
        return 0;
    }
    m_handle->table.task = m_handle->task;
    m_searchNames.Reset(0);
    m_table = std::make_unique<CDbTable>(this, &m_handle->table, database, m_ownIndex);
    const int opened = m_table->Open(files, types, sets, m_handle->letterRanges);
    PassCollation();
    return opened;
}

void MainLayRecord::InitEmpty()
{
    DropCursors();
    FreeFields();
    m_table.reset();
    m_searchNames.Reset(0);
    m_empty = 1;
    if (EngFastCacheCursor.Holds(kStatisticsSize)) {
        EngFastCacheCursor.Take(kStatisticsSize);
    }
}

bool MainLayRecord::IsValid() const
{
    if (m_table != nullptr) {
        return m_table->IsOpened() != 0 && m_table->Description() != nullptr && m_table->Description()->opened != 0;
    }
    if (m_empty != 0) {
        return true;
    }
    if (m_file < 0 || m_memberFile < 0 || m_nameField < 0 || m_groupField < 0 || m_featureField < 0 ||
        m_recordType < CNameTable::kFirstRecordType || m_memberType < CNameTable::kFirstRecordType || m_subValueField == 0) {
        return false;
    }
    if (m_zipField != kNoIndex && (m_zipField == m_addField || m_zipField == m_rangeField)) {
        return false;
    }
    return true;
}

void MainLayRecord::CountRecords(const uint8_t* statisticsEntry, const MainLayRecord* source)
{
    m_count = 0;
    if (statisticsEntry != nullptr) {
        m_count = Load32(statisticsEntry);
    } else if (source != nullptr) {
        m_count = source->m_count;
    } else if (m_file >= 0 && m_recordType >= CNameTable::kFirstRecordType) {
        m_count = EngDbCountSlots(Task(), m_database, m_recordType);
    }
}

bool MainLayRecord::CloneFrom(const MainLayRecord& source, CLayerHandleParts* handle, ZipCityTbl* zip,
                              CPlaceIndexTable* places, ILayerAddFields* addFields)
{
    m_handle = handle;
    m_names.task = handle != nullptr ? handle->task : nullptr;
    m_names.cache = handle != nullptr ? &handle->layerNames : nullptr;
    m_ownIndex = source.m_ownIndex;
    m_fromField = source.m_fromField;
    m_toField = source.m_toField;
    if (source.m_zip != nullptr && zip != nullptr) {
        SetZipLink(zip, places, source.m_zipField);
    }
    if (source.m_addFields != nullptr && addFields != nullptr) {
        SetAddFieldsLink(addFields, source.m_addField);
    }
    if (source.m_rangeField != kNoIndex) {
        SetRangeField(source.m_rangeField);
    }
    m_database = source.m_database;
    if (source.m_table != nullptr) {
        if (handle == nullptr) {
            return false;
        }
        DropCursors();
        FreeFields();
        handle->table.task = handle->task;
        // The description stays the source's: a handle that clones tables never frees it.
        handle->table.isClone = 1;
        m_table = std::make_unique<CDbTable>(this, &handle->table, m_database, m_ownIndex);
        if (!m_table->CloneFrom(*source.m_table, &handle->table, handle->letterRanges)) {
            return false;
        }
    } else if (source.m_empty != 0) {
        InitEmpty();
    } else {
        Init(source.m_database, source.m_file, source.m_recordType, source.m_nameField, source.m_groupField,
             source.m_featureField, source.m_subValueField, source.m_memberFile, source.m_memberType, -1, -1, &source);
        m_names.CopyFrom(source.m_names);
        m_searchNames.Reset(m_count);
        uint32_t largestCount = 0;
        size_t largestText = 0;
        SetFields(source.m_fields.data(), static_cast<uint32_t>(source.m_fields.size()), &largestCount, &largestText);
    }
    SetNameGroup(source.m_group);
    return IsValid();
}

void MainLayRecord::SetNameGroup(CNameGroupTable* group)
{
    // The address-information flag is the opening's to set (MarkAddressInfo): clones attach
    // groups that other threads read.
    m_group = group;
    PassCollation();
}

void MainLayRecord::PassCollation()
{
    if (m_group == nullptr) {
        return;
    }
    if (m_table != nullptr) {
        m_table->SetNameGroupTable(m_group);
    } else if (m_primary != nullptr) {
        m_primary->SetCollation(CDbCollation(static_cast<uint16_t>(m_group->sortOrder)));
    }
}

bool MainLayRecord::SetZipLink(ZipCityTbl* zip, CPlaceIndexTable* places, uint16_t zipField)
{
    if (!m_fields.empty() || (zipField != kNoIndex && zipField == m_addField)) {
        return false;
    }
    m_zip = zip;
    m_places = places;
    m_zipField = zipField;
    return true;
}

bool MainLayRecord::SetAddFieldsLink(ILayerAddFields* table, uint16_t field)
{
    if (!m_fields.empty() || (field != kNoIndex && field == m_zipField)) {
        return false;
    }
    m_addFields = table;
    m_addField = field;
    return true;
}

void MainLayRecord::SetSimpleAddressFields(uint16_t fromField, uint16_t toField)
{
    m_fromField = fromField < m_logicalCount ? fromField : kNoIndex;
    m_toField = toField < m_logicalCount ? toField : kNoIndex;
}

// ---- Engine reads ---------------------------------------------------------------------------

bool MainLayRecord::ReadFieldsAt(uint32_t slot, const FieldRead* reads, size_t count)
{
    if (!DirectReady() || !SlotInRange(slot) || m_file < 0) {
        return false;
    }
    IEngDbCalls& db = EngDbCalls();
    if (db.BeginRecordAt(m_database, static_cast<uint32_t>(m_file), slot, Task()) != 0) {
        return false;
    }
    bool ok = true;
    for (size_t i = 0; ok && i < count; ++i) {
        ok = db.ReadField(reads[i].field, reads[i].buffer, reads[i].size, Task()) == 0;
    }
    const int32_t end = db.End(Task());
    return ok && end == 0;
}

bool MainLayRecord::ReadMain(uint32_t slot, uint32_t* nameId, int32_t* feature, uint16_t* subValue, uint8_t* groupCode)
{
    uint8_t name[8] = {};
    uint8_t value[8] = {};
    uint8_t sub[8] = {};
    uint8_t group[8] = {};
    FieldRead reads[4];
    size_t count = 0;
    if (nameId != nullptr) {
        reads[count++] = {m_nameField, name, sizeof name};
    }
    if (feature != nullptr) {
        reads[count++] = {m_featureField, value, sizeof value};
    }
    if (subValue != nullptr) {
        reads[count++] = {m_subValueField, sub, sizeof sub};
    }
    if (groupCode != nullptr) {
        reads[count++] = {m_groupField, group, sizeof group};
    }
    if (!ReadFieldsAt(slot, reads, count)) {
        return false;
    }
    if (nameId != nullptr) {
        *nameId = Load32(name);
    }
    if (feature != nullptr) {
        *feature = static_cast<int32_t>(Load32(value));
    }
    if (subValue != nullptr) {
        *subValue = Load16(sub);
    }
    if (groupCode != nullptr) {
        *groupCode = group[0];
    }
    return true;
}

bool MainLayRecord::ReadMembers(uint32_t first, uint16_t count, std::vector<CDbRowItem>& out, uint16_t groupValue)
{
    out.clear();
    // The run must name member slots of the member file: slots are 24 bits of an address.
    if (count == 0 || first == 0 || first > kSlotMask || uint64_t{first} + count - 1 > kSlotMask || m_memberFile < 0 ||
        m_memberFile > 0xFF) {
        return false;
    }
    IEngDbCalls& db = EngDbCalls();
    const uint32_t address = static_cast<uint32_t>(m_memberFile) << 24 | first;
    if (db.CrSet(address, Task(), m_database) != 0 || db.RecSet(m_memberType, Task(), m_database) != 0) {
        return false;
    }
    out.reserve(count);
    uint8_t record[kMemberReadRoom];
    for (uint16_t i = 0; i < count; ++i) {
        std::memset(record, 0, sizeof record);
        if (db.RecRead(record, sizeof record, Task(), m_database) != 0) {
            out.clear();
            return false;
        }
        out.push_back(CDbRowItem{MapIndex(), groupValue, static_cast<int32_t>(Load32(record)), Load16(record + 4)});
        if (i + 1 < count && db.RecNext(Task(), m_database) != 0) {
            out.clear();
            return false;
        }
    }
    return true;
}

// ---- Reads by slot ----------------------------------------------------------------------------

bool MainLayRecord::ReadRecordById(uint32_t slot, uint32_t* nameId, uint8_t* groupCode)
{
    if (m_empty != 0) {
        return false;
    }
    if (m_table != nullptr) {
        CDbRowInfo info;
        if (!m_table->ReadRowInfo(slot, &info)) {
            return false;
        }
        if (nameId != nullptr) {
            *nameId = info.nameId;
        }
        if (groupCode != nullptr) {
            *groupCode = info.field;
        }
        return true;
    }
    uint32_t id = 0;
    uint8_t code = 0;
    if (!ReadMain(slot, &id, nullptr, nullptr, groupCode != nullptr ? &code : nullptr)) {
        return false;
    }
    if (nameId != nullptr) {
        *nameId = id;
    }
    if (groupCode != nullptr) {
        *groupCode = code;
    }
    return true;
}

bool MainLayRecord::ReadPosition(uint32_t slot, CLayerPosition* out)
{
    if (out == nullptr) {
        return false;
    }
    *out = CLayerPosition{};
    if (m_cursorActive != 0 || m_empty != 0) {
        return false;
    }
    if (m_table != nullptr) {
        CDbRowInfo info;
        if (!m_table->ReadRowInfo(slot, &info)) {
            return false;
        }
        out->nameId = info.nameId;
        out->groupCode = info.field;
        out->extra[0] = info.subField;
        out->referenceCount = info.value == 0 && info.value2 == 0 ? 0 : 1;
        out->mapIndex = info.mapIndex;
        out->groupValue = info.valueColumn;
        out->featureValue = info.value;
        out->subValue = info.value2;
        return true;
    }
    uint32_t nameId = 0;
    int32_t feature = 0;
    uint16_t sub = 0;
    uint8_t code = 0;
    if (!ReadMain(slot, &nameId, &feature, &sub, &code)) {
        return false;
    }
    out->nameId = nameId;
    out->groupCode = code;
    out->featureValue = feature;
    out->subValue = sub;
    out->groupValue = GroupValueColumn(code);
    out->mapIndex = MapIndex();
    out->referenceCount = feature == 0 && sub == 0 ? 0 : (feature < 0 ? sub : 1);
    return true;
}

bool MainLayRecord::ExpandFeatureRef(const CDbRowItem& reference, std::vector<CDbRowItem>& out)
{
    out.clear();
    if (m_cursorActive != 0 || m_empty != 0) {
        return false;
    }
    if (m_table == nullptr) {
        if (reference.value == 0 && reference.value2 == 0) {
            return false;
        }
        if (reference.value < 0) {
            return ReadMembers(static_cast<uint32_t>(reference.value) & ~kLayerMemberRun, reference.value2, out,
                               reference.valueColumn);
        }
    }
    CDbRowItem copy = reference;
    copy.mapIndex = MapIndex();
    out.push_back(copy);
    return true;
}

bool MainLayRecord::ReadRecord(uint32_t slot, char* buffer, std::vector<CDbRowItem>* references, bool withFields)
{
    if (references != nullptr) {
        references->clear();
    }
    if (buffer == nullptr || m_cursorActive != 0 || m_empty != 0) {
        return false;
    }
    if (m_table != nullptr) {
        CDbRowItem* item = nullptr;
        uint32_t count = 0;
        const int read = m_table->ReadRow(slot, buffer, references != nullptr ? &item : nullptr, &count, withFields ? 1 : 0);
        if (read && item != nullptr && references != nullptr) {
            references->push_back(*item);
        }
        delete item;
        if (read && withFields) {
            ExportTexts();
        }
        return read != 0;
    }
    buffer[101] = static_cast<char>(255);
    buffer[99] = '\0';
    uint32_t nameId = 0;
    int32_t feature = 0;
    uint16_t sub = 0;
    uint8_t code = 0;
    if (!ReadMain(slot, &nameId, &feature, &sub, &code)) {
        return false;
    }
    buffer[100] = static_cast<char>(code);
    if (withFields && !ReadCurrentFields()) {
        return false;
    }
    // The name id came with the record: only feature names need the record again.
    const bool named = NamesFromFeatures() ? ReadNameByNumber(slot, buffer, kNameRoom, m_rawNames == 0)
                                           : ReadNameById(nameId, buffer, kNameRoom, m_rawNames == 0);
    if (!named) {
        return false;
    }
    m_lastGroup = code;
    m_lastReference = CDbRowItem{};
    const CDbRowItem stored{MapIndex(), GroupValueColumn(code), feature, sub};
    if (feature != 0 || sub != 0) {
        m_lastReference = stored;
        if (references != nullptr) {
            if (feature < 0) {
                if (!ReadMembers(static_cast<uint32_t>(feature) & ~kLayerMemberRun, sub, *references, stored.valueColumn)) {
                    return false;
                }
                m_lastReference = references->front();
            } else {
                references->push_back(stored);
            }
        }
    }
    if (withFields) {
        FillRangeTexts();
        ExportTexts();
    }
    return true;
}

bool MainLayRecord::ReadGroup(uint32_t slot, char* buffer, uint16_t* groupValue, uint16_t* secondValue)
{
    if (buffer == nullptr || m_cursorActive != 0 || m_empty != 0) {
        return false;
    }
    if (m_table != nullptr) {
        uint16_t value = 0xFFFF;
        uint8_t field = 0xFF;
        if (!m_table->ReadRowGroup(slot, buffer, &value, &field)) {
            return false;
        }
        if (groupValue != nullptr) {
            *groupValue = value;
        }
        if (secondValue != nullptr) {
            *secondValue = field;
        }
        return true;
    }
    buffer[101] = static_cast<char>(255);
    buffer[99] = '\0';
    uint8_t code = 0;
    if (!ReadMain(slot, nullptr, nullptr, nullptr, &code)) {
        return false;
    }
    buffer[100] = static_cast<char>(code);
    if (!ReadNameByNumber(slot, buffer, kNameRoom, true)) {
        return false;
    }
    uint16_t first = 0xFFFF;
    uint16_t second = 0xFFFF;
    if (m_group != nullptr) {
        first = m_group->GetValue(code);
        const auto& items = m_group->Items();
        second = code < items.size() ? items[code].value : code;
    }
    if (groupValue != nullptr) {
        *groupValue = first;
    }
    if (secondValue != nullptr) {
        *secondValue = second;
    }
    return true;
}

bool MainLayRecord::AppendRowItems(uint32_t slot, char* buffer, CDbRowItemArray& items)
{
    if (m_table != nullptr) {
        return m_cursorActive == 0 && m_table->ReadRowItem(slot, buffer, items) != 0;
    }
    std::vector<CDbRowItem> references;
    if (!ReadRecord(slot, buffer, &references, false)) {
        return false;
    }
    for (const CDbRowItem& item : references) {
        if (!items.Append(item)) {
            return false;
        }
    }
    return true;
}

bool MainLayRecord::ReadNameIdAt(uint32_t slot, uint32_t* nameId)
{
    return nameId != nullptr && ReadMain(slot, nameId, nullptr, nullptr, nullptr);
}

bool MainLayRecord::ReadNameAt(uint32_t slot, char* buffer, size_t room, uint32_t* nameId)
{
    if (!DirectReady()) {
        return false;
    }
    uint32_t id = 0;
    if (!ReadNameIdAt(slot, &id) || !ReadNameByNumber(slot, buffer, room, true)) {
        return false;
    }
    if (nameId != nullptr) {
        *nameId = id;
    }
    return true;
}

// ---- Names ------------------------------------------------------------------------------------

void MainLayRecord::FormatName(char* text, size_t room) const
{
    // Without words to format by, the text stays as read.
    if (text == nullptr || room == 0 || NameParts() == nullptr) {
        return;
    }
    char composite[kDbNameBuffer] = {};
    std::strncpy(composite, text, kDbNameChars);
    char out[kDbNameBuffer] = {};
    if (DisplayName(composite, out)) {
        const size_t length = std::min(std::strlen(out), room - 1);
        std::memcpy(text, out, length);
        text[length] = '\0';
    }
}

bool MainLayRecord::ReadNameById(uint32_t nameId, char* buffer, size_t room, bool format)
{
    if (m_empty != 0 || buffer == nullptr || room == 0) {
        return false;
    }
    if (m_table != nullptr) {
        return m_table->ReadText(nameId, buffer, static_cast<uint32_t>(room), 1, 0, format ? 1 : 0) != 0;
    }
    if (!m_names.GetText(nameId, buffer, room, format, true)) {
        return false;
    }
    ParseRangeNumbers(buffer, format);
    if (format) {
        FormatName(buffer, room);
    }
    return true;
}

bool MainLayRecord::ReadFeatureName(uint32_t slot, char* buffer, size_t room)
{
    uint32_t nameId = 0;
    int32_t feature = 0;
    uint16_t sub = 0;
    uint8_t code = 0;
    if (m_handle == nullptr || m_handle->featureNames == nullptr || !ReadMain(slot, &nameId, &feature, &sub, &code)) {
        return false;
    }
    const uint32_t mapAndGroup = uint32_t{MapIndex()} << 16 | GroupValueColumn(code);
    return m_handle->featureNames->ReadFeatureName(mapAndGroup, feature, sub, buffer, room);
}

bool MainLayRecord::ReadNameByNumber(uint32_t slot, char* buffer, size_t room, bool format)
{
    if (m_empty != 0 || buffer == nullptr || room == 0) {
        return false;
    }
    uint32_t nameId = 0;
    if (m_table != nullptr) {
        return m_table->ReadRowNameId(slot, &nameId) &&
               m_table->ReadText(nameId, buffer, static_cast<uint32_t>(room), 1, 0, format ? 1 : 0);
    }
    if (NamesFromFeatures()) {
        if (!ReadFeatureName(slot, buffer, room)) {
            return false;
        }
        if (format) {
            FormatName(buffer, room);
        }
        return true;
    }
    return ReadSlotName(slot, buffer, room, format, false, kNoSearch);
}

bool MainLayRecord::ReadSlotName(uint32_t slot, char* buffer, size_t room, bool format, bool raw, uint32_t rank)
{
    const bool stopAt1 = !raw && format;
    const bool stopAt3 = !raw;
    if (!m_searchNames.Find(slot, buffer, room, stopAt1, stopAt3)) {
        uint32_t nameId = 0;
        if (!ReadRecordById(slot, &nameId, nullptr)) {
            return false;
        }
        char text[CLayerSearchNames::kTextRoom + 1];
        if (rank >= CLayerSearchNames::kKeptReads ||
            !m_names.GetText(nameId, text, sizeof text, false, false)) {
            return raw ? ReadRawNameById(nameId, buffer, room) : ReadNameById(nameId, buffer, room, format);
        }
        const size_t length = std::strlen(text);
        m_searchNames.Keep(slot, rank, text, length, length < CLayerSearchNames::kTextRoom);
        if (!m_searchNames.Find(slot, buffer, room, stopAt1, stopAt3)) {
            return raw ? ReadRawNameById(nameId, buffer, room) : ReadNameById(nameId, buffer, room, format);
        }
    }
    if (!raw) {
        ParseRangeNumbers(buffer, format);
        if (format) {
            FormatName(buffer, room);
        }
    }
    return true;
}

bool MainLayRecord::ReadRawNameByNumber(uint32_t slot, char* buffer, size_t room)
{
    if (m_empty != 0 || buffer == nullptr || room == 0) {
        return false;
    }
    uint32_t nameId = 0;
    if (m_table != nullptr) {
        return m_table->ReadRowNameId(slot, &nameId) &&
               m_table->ReadText(nameId, buffer, static_cast<uint32_t>(room), 1, 0, 0);
    }
    if (NamesFromFeatures()) {
        return ReadFeatureName(slot, buffer, room);
    }
    return ReadSlotName(slot, buffer, room, false, true, kNoSearch);
}

bool MainLayRecord::ReadRawNameById(uint32_t nameId, char* buffer, size_t room)
{
    if (m_empty != 0 || buffer == nullptr || room == 0) {
        return false;
    }
    if (m_table != nullptr) {
        return m_table->ReadText(nameId, buffer, static_cast<uint32_t>(room), 1, 0, 0) != 0;
    }
    return m_names.GetText(nameId, buffer, room, false, false);
}

bool MainLayRecord::ReadName(uint32_t id, char* buffer, size_t room, bool format)
{
    if (IsRecordId(id)) {
        return ReadNameByNumber(id & kSlotMask, buffer, room, format);
    }
    return !NamesFromFeatures() && ReadNameById(id, buffer, room, format);
}

bool MainLayRecord::ReadRawName(uint32_t id, char* buffer, size_t room)
{
    if (IsRecordId(id)) {
        return ReadRawNameByNumber(id & kSlotMask, buffer, room);
    }
    return !NamesFromFeatures() && m_empty == 0 && ReadRawNameById(id, buffer, room);
}

bool MainLayRecord::ReadBaseName(uint32_t id, char* buffer, size_t room)
{
    if (!ReadName(id, buffer, room, false)) {
        return false;
    }
    // The base name ends where the type, the prefix or the suffix begins.
    if (std::strchr(buffer, 0x09) != nullptr) {
        CutAt(buffer, 0x09);
    } else if (std::strchr(buffer, 0x10) != nullptr) {
        CutAt(buffer, 0x10);
    } else {
        CutAt(buffer, 0x11);
    }
    CutAt(buffer, 0x03);
    CutAt(buffer, 0x02);
    CutAt(buffer, 0x01);
    return true;
}

int MainLayRecord::GetText(uint32_t record, char* buffer, uint32_t size, int flag, int mode)
{
    // The reads of a key search come here in the order of the search.
    const uint32_t rank = m_searchRead;
    if (m_searchRead != kNoSearch) {
        ++m_searchRead;
    }
    if (m_empty != 0 || m_table != nullptr || NamesFromFeatures() || buffer == nullptr || size == 0) {
        const bool read =
            mode == 0 ? ReadNameByNumber(record, buffer, size, flag != 0) : ReadRawNameByNumber(record, buffer, size);
        return read ? 1 : 0;
    }
    return ReadSlotName(record, buffer, size, flag != 0, mode != 0, rank) ? 1 : 0;
}

bool MainLayRecord::NamesFromFeatures() const
{
    return m_group != nullptr && m_group->noNames != 0;
}

// ---- Key cursor -------------------------------------------------------------------------------

bool MainLayRecord::FindKey(const char* text, int* status, uint32_t field)
{
    if (m_table != nullptr) {
        m_tableField = field;
        return m_table->Seek(field, text, status) != 0;
    }
    int local = 0;
    if (m_active == nullptr || text == nullptr || !SearchFind(*m_active, text, status != nullptr ? status : &local)) {
        return false;
    }
    m_cursorActive = 1;
    return true;
}

bool MainLayRecord::SetPosition(const CDbKeyPosition& position, uint32_t field)
{
    if (m_table != nullptr) {
        m_tableField = field;
        return m_table->SeekTo(position.record, field) != 0;
    }
    if (m_active == nullptr || !m_active->GoTo(position)) {
        return false;
    }
    m_cursorActive = 1;
    return true;
}

bool MainLayRecord::GetPosition(uint32_t* slot, uint32_t* secondWord)
{
    if (m_table != nullptr) {
        return m_table->GetSeekPosition(slot, secondWord) != 0;
    }
    if (m_cursorActive == 0 || m_active == nullptr) {
        return false;
    }
    const CDbKeyPosition position = m_active->GetPosition();
    if (slot != nullptr) {
        *slot = position.record;
    }
    if (secondWord != nullptr) {
        *secondWord = position.index;
    }
    return position.record != 0;
}

bool MainLayRecord::Next()
{
    if (m_table != nullptr) {
        CDbKeyCursor* cursor = m_table->GetFieldCursor(m_tableField);
        return cursor != nullptr && cursor->Next();
    }
    return m_cursorActive != 0 && m_active != nullptr && m_active->Next();
}

bool MainLayRecord::Prev()
{
    if (m_table != nullptr) {
        CDbKeyCursor* cursor = m_table->GetFieldCursor(m_tableField);
        return cursor != nullptr && cursor->Prev();
    }
    return m_cursorActive != 0 && m_active != nullptr && m_active->Prev();
}

bool MainLayRecord::First(uint32_t field)
{
    if (m_table != nullptr) {
        m_tableField = field;
        return m_table->SeekFirst(field) != 0;
    }
    m_cursorActive = m_active != nullptr && m_active->First() ? 1 : 0;
    return m_cursorActive != 0;
}

bool MainLayRecord::Last(uint32_t field)
{
    if (m_table != nullptr) {
        m_tableField = field;
        return m_table->SeekLast(field) != 0;
    }
    m_cursorActive = m_active != nullptr && m_active->Last() ? 1 : 0;
    return m_cursorActive != 0;
}

CDbCollation MainLayRecord::GetKeyCollation(int field)
{
    if (m_table != nullptr) {
        return m_table->GetFieldCollation(field);
    }
    return m_active != nullptr ? m_active->Collation() : CDbCollation();
}

int MainLayRecord::SetPrimaryOnly(int value, uint32_t field)
{
    if (m_table != nullptr) {
        return m_table->SetPrimaryOnly(value, field);
    }
    if (m_active == nullptr) {
        return 1;
    }
    const int old = m_active->PrimaryOnly();
    m_active->SetPrimaryOnly(value != 0);
    return old;
}

int MainLayRecord::SetBackward(int value, uint32_t field)
{
    if (m_table != nullptr) {
        return m_table->SetBackward(value, field);
    }
    return m_active != nullptr ? m_active->SetBackward(value) : 0;
}

// ---- Features ---------------------------------------------------------------------------------

bool MainLayRecord::FindFeatureRecord(uint32_t id, uint32_t stateKey, int32_t featureNumber, uint16_t subValue,
                                      uint32_t* slot, uint8_t fieldNumber, uint8_t subFieldNumber)
{
    if (slot == nullptr) {
        return false;
    }
    if (IsRecordId(id)) {
        *slot = id & kSlotMask;
        return true;
    }
    if (m_table != nullptr) {
        return m_table->FindRowByNameId(id, stateKey, featureNumber, subValue, slot, fieldNumber, subFieldNumber) != 0;
    }
    if (m_group == nullptr || m_primary == nullptr || m_empty != 0) {
        return false;
    }
    // Over one place's runs the search is refused; the terminator's runs cover every street.
    // The search itself runs on the primary cursor, so the place cursor keeps its texts.
    if (IsPlaceCursorActive() && (m_places == nullptr || m_secondary->FirstRecord() <= m_places->IndexCount())) {
        return false;
    }
    char text[kNameRoom + 1] = {};
    if (!ReadRawNameById(id, text, sizeof text)) {
        return false;
    }
    const int primaryOnly = m_primary->PrimaryOnly();
    m_primary->SetPrimaryOnly(false);
    m_primary->SetProvider(this, 1);
    const int found = SearchFindExact(*m_primary, text, m_primary->FirstRecord());
    m_primary->SetPrimaryOnly(primaryOnly != 0);
    m_primary->SetProvider(this, 0);
    if (!found) {
        return false;
    }
    const uint16_t state = static_cast<uint16_t>(stateKey >> 16);
    std::vector<CDbRowItem> members;
    for (uint32_t j = m_primary->GetPosition().record; j != 0 && j <= m_count; ++j) {
        uint32_t nameId = 0;
        int32_t feature = 0;
        uint16_t sub = 0;
        uint8_t code = 0;
        if (!ReadMain(j, &nameId, &feature, &sub, &code)) {
            return false;
        }
        const int order = CompareNameIds(nameId, id);
        if (order > 0) {
            return false;
        }
        if (order != 0 || GroupValueColumn(code) != state || (feature == 0 && sub == 0)) {
            continue;
        }
        bool match = false;
        if (feature < 0) {
            if (!ReadMembers(static_cast<uint32_t>(feature) & ~kLayerMemberRun, sub, members, 0)) {
                return false;
            }
            match = std::any_of(members.begin(), members.end(), [&](const CDbRowItem& member) {
                return member.value == featureNumber && member.value2 == subValue;
            });
        } else {
            match = feature == featureNumber && sub == subValue;
        }
        if (!match) {
            continue;
        }
        // A record whose zip reference is flagged stands for the feature elsewhere.
        if (IsZipFlagged(j)) {
            continue;
        }
        *slot = j;
        return true;
    }
    return false;
}

bool MainLayRecord::ReadZipValueAt(uint32_t slot, uint32_t* value)
{
    if (m_zipField == kNoIndex || m_zipField >= m_fields.size()) {
        return false;
    }
    const CLayerFieldDesc& desc = m_fields[m_zipField];
    uint8_t bytes[8] = {};
    const FieldRead read{desc.number, bytes, sizeof bytes};
    if (!ReadFieldsAt(slot, &read, 1)) {
        return false;
    }
    *value = desc.type == 's' ? Load16(bytes) : Load32(bytes);
    return true;
}

bool MainLayRecord::IsZipFlagged(uint32_t slot)
{
    if (m_zip == nullptr || m_zipField == kNoIndex || m_zipField >= m_fields.size() || m_fields[m_zipField].type == 's') {
        return false;
    }
    uint32_t value = 0;
    return ReadZipValueAt(slot, &value) && (value & 0x80000000u) != 0;
}

bool MainLayRecord::ReadZipName(uint32_t nameId, char* buffer, size_t room)
{
    return m_zip != nullptr && m_zip->ReadNameText(nameId, buffer, room, false, CZipCityRecord::kPrimary, nullptr);
}

int MainLayRecord::GetPlaceIndexFlag() const
{
    return m_places != nullptr && m_places->CityCheck() ? 1 : 0;
}
