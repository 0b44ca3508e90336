#include "ExternalDBase.h"

#include "CAddressTableRef.h"
#include "CEngLayerRecord.h"
#include "CEngineState.h"
#include "CFastCacheEntry.h"
#include "CNameGroupTable.h"
#include "CStringPool.h"
#include "EngHooks.h"

#include <cstring>
#include <mutex>
#include <new>
#include <type_traits>

namespace {

constexpr int32_t kCountTopic = 0;
constexpr int32_t kRecordTopic = 3;
constexpr int32_t kSetTopic = 4;
constexpr int32_t kMemberTopic = 5;
constexpr int32_t kFieldTopic = 7;
constexpr int32_t kRecordCountItem = 20;
constexpr int32_t kSetCountItem = 21;
constexpr int32_t kMemberCountItem = 22;
constexpr int32_t kFieldCountItem = 24;
constexpr int32_t kFirstRecordType = 10000;
constexpr int32_t kFirstSet = 20000;
constexpr int32_t kFieldsPerType = 1000;
// Fields 0-3 of a layer record: name reference, feature, sub-value, group code.
constexpr uint32_t kFixedFields = 4;
constexpr uint32_t kLayerGroupTypes = 3;
constexpr uint32_t kTableGroupTypes = 5;
constexpr uint32_t kAddFieldsTypes = 3;
constexpr uint32_t kZipTypes = 2;
constexpr uint32_t kZipWithPlaces = 5;
constexpr uint32_t kZipWithPlaceZips = 6;
constexpr uint32_t kZipWithPureZips = 7;
// Table indexes are 16-bit signed wherever the configuration keeps them.
constexpr uint32_t kMaxTables = 0x7FFF;

std::mutex g_listMutex;
std::string g_databaseList;

int16_t Load16(const uint8_t* bytes)
{
    int16_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

uint32_t Load32(const uint8_t* bytes)
{
    uint32_t value = 0;
    std::memcpy(&value, bytes, sizeof value);
    return value;
}

bool Fits(int32_t first, int32_t count, int32_t total)
{
    return first >= 0 && count >= 0 && first <= total && count <= total - first;
}

}  // namespace

struct ExternalDBase::Dictionary {
    struct Record {
        int16_t file = 0;
        int16_t firstField = 0;
        int16_t fieldCount = 0;
    };
    struct Field {
        char type = 0;
        int16_t length = 0;
        int16_t flags = 0;
    };
    struct Set {
        int16_t owner = 0;
        int16_t firstMember = 0;
        int16_t memberCount = 0;
    };
    std::vector<Record> records;
    std::vector<Field> fields;
    std::vector<Set> sets;
    std::vector<int16_t> members;   // the member record of each entry
};

struct ExternalDBase::DatabaseInfo {
    int32_t firstFile = 0, fileCount = 0;
    int32_t firstRecord = 0, recordCount = 0;
    int32_t firstField = 0, fieldCount = 0;
    int32_t firstSet = 0, setCount = 0;
    int32_t firstMember = 0, memberCount = 0;
    int32_t number = -1;
    std::string name;
};

ExternalDBase::ExternalDBase(int owner) : m_owner(owner), m_textPool(new (std::nothrow) CStringPool(true))
{
    m_parts.letterRanges = &m_letters;
    m_parts.table.pool = m_textPool.get();
    m_letters.SetFiller([this](uint32_t key, CDbLetterRange out[kDbLetterPositions]) { return FillLetters(key, out); });
}

ExternalDBase::ExternalDBase(const char* names, CEngLayerRecord* layers, uint16_t layerCount,
                             CNameGroupTable* const* groups, uint16_t groupCount, const CExternalDbLayout* layouts,
                             void* holder, const CExternalDbServices& services)
    : ExternalDBase(0)
{
    m_layers = layers;
    m_layerCount = layers != nullptr ? layerCount : uint16_t{0};
    m_addFieldsMaker = services.addFields;
    m_pages = services.pages;
    Open(names, groups, groups != nullptr ? groupCount : uint16_t{0}, layouts, holder, services);
}

ExternalDBase::~ExternalDBase()
{
    m_tables.clear();
    for (ZipCityTbl& zip : m_zips) {
        zip = ZipCityTbl();
    }
    m_zips.clear();
    for (ILayerAddFields* table : m_addFields) {
        if (table != nullptr && m_addFieldsMaker != nullptr) {
            m_addFieldsMaker->Destroy(table);
        }
    }
    m_addFields.clear();
    m_places.clear();
    if (m_parts.task != nullptr) {
        IEngDbCalls& db = EngDbCalls();
        db.Close(m_parts.task);
        db.CloseTask(m_parts.task);
        m_parts.task = nullptr;
    }
    if (m_owner == 0 && m_valid != 0) {
        std::lock_guard<std::mutex> lock(g_listMutex);
        g_databaseList.clear();
    }
}

std::string ExternalDBase::DatabaseList()
{
    std::lock_guard<std::mutex> lock(g_listMutex);
    return g_databaseList;
}

// ---- Opening --------------------------------------------------------------------------------

void ExternalDBase::Open(const char* names, CNameGroupTable* const* groups, uint16_t groupCount,
                         const CExternalDbLayout* layouts, void* holder, const CExternalDbServices& services)
{
    IEngDbCalls& db = EngDbCalls();
    void* area = holder != nullptr ? *static_cast<void**>(holder) : nullptr;
    EngDbTask task = nullptr;
    if (db.OpenTask(&task, area) != 0 || task == nullptr) {
        EngLogPrint("d_opentask() failed !");
        return;
    }
    m_parts.task = task;
    if (db.SetPages(services.pages, 0, task) != 0) {
        EngLogPrint("d_setpages failed in ExternalDBase::ExternalDBase");
    }
    if (names == nullptr || db.Open(names, "s", task) != 0) {
        EngLogPrint("d_open() failed !");
        return;
    }
    m_opened = true;

    Dictionary dict;
    std::vector<DatabaseInfo> infos;
    std::vector<uint16_t> counts;
    if (!ReadDictionary(dict) || !ReadDatabases(names, dict, infos) || layouts == nullptr ||
        !CountTables(infos, layouts, counts)) {
        return;
    }
    m_databaseCount = static_cast<uint16_t>(infos.size());
    m_firstTables.assign(infos.size(), 0);
    uint32_t total = 0;
    for (size_t d = 0; d < infos.size(); ++d) {
        m_firstTables[d] = static_cast<uint16_t>(total);
        total += counts[d];
    }
    m_tableCount = static_cast<uint16_t>(total);
    RewriteTableIndexes(groups, groupCount, counts);
    if (!CreateTables(services)) {
        return;
    }
    m_mapIndexes.assign(infos.size(), kNoMap);
    for (uint16_t g = 0; g < groupCount; ++g) {
        const CNameGroupTable* group = groups[g];
        if (group != nullptr && group->dbNumber >= 0 && static_cast<size_t>(group->dbNumber) < infos.size()) {
            m_mapIndexes[static_cast<size_t>(group->dbNumber)] = group->mapNumber;
        }
    }

    // Each table object takes its statistics entry in walk order; the cursor is process-wide.
    CEngineState* state = services.startupState;
    struct StateHold {
        CEngineState* state;
        explicit StateHold(CEngineState* held) : state(held)
        {
            if (state != nullptr) {
                state->Lock();
            }
        }
        ~StateHold()
        {
            if (state != nullptr) {
                state->ReleaseCache();
                state->Unlock();
            }
        }
    } hold(state);
    uint32_t largestCount = 0;
    size_t largestText = 0;
    for (uint16_t d = 0; d < m_databaseCount; ++d) {
        if (state != nullptr) {
            if (m_mapIndexes[d] != kNoMap) {
                state->SelectCache(m_mapIndexes[d], kFastCacheDatabase);
            } else {
                state->ReleaseCache();
            }
        }
        if (!WalkDatabase(d, infos[d], dict, layouts[d], counts[d], services, &largestCount, &largestText)) {
            return;
        }
    }

    if (largestCount != 0) {
        m_parts.AllocateTexts(largestCount, largestText);
    }
    if (m_layerCount != 0 && groupCount != 0) {
        for (uint16_t g = 0; g < groupCount; ++g) {
            CNameGroupTable* group = groups[g];
            if (group == nullptr || group->tableIndex < 0 || group->tableIndex >= m_tableCount) {
                continue;
            }
            MainLayRecord& table = *m_tables[static_cast<size_t>(group->tableIndex)];
            table.SetNameGroup(group);
            table.MarkAddressInfo();
        }
    }
    ResolveSimpleLists(groups, groupCount, layouts);
    {
        std::lock_guard<std::mutex> lock(g_listMutex);
        g_databaseList = names;
    }
    m_valid = 1;
}

bool ExternalDBase::ReadDictionary(Dictionary& dict) const
{
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = m_parts.task;
    int16_t counts[4] = {};
    const int32_t items[4] = {kRecordCountItem, kFieldCountItem, kSetCountItem, kMemberCountItem};
    for (int i = 0; i < 4; ++i) {
        uint8_t word[2] = {};
        if (db.Internals(task, kCountTopic, items[i], 0, word, sizeof word) != 0) {
            return false;
        }
        counts[i] = Load16(word);
        if (counts[i] < 0) {
            return false;
        }
    }
    dict.records.resize(static_cast<size_t>(counts[0]));
    dict.fields.resize(static_cast<size_t>(counts[1]));
    dict.sets.resize(static_cast<size_t>(counts[2]));
    dict.members.resize(static_cast<size_t>(counts[3]));
    uint8_t entry[16] = {};
    for (size_t i = 0; i < dict.records.size(); ++i) {
        if (db.Internals(task, kRecordTopic, 0, static_cast<int32_t>(i), entry, 12) != 0) {
            return false;
        }
        dict.records[i] = Dictionary::Record{Load16(entry), Load16(entry + 6), Load16(entry + 8)};
    }
    for (size_t i = 0; i < dict.fields.size(); ++i) {
        if (db.Internals(task, kFieldTopic, 0, static_cast<int32_t>(i), entry, 16) != 0) {
            return false;
        }
        dict.fields[i] = Dictionary::Field{static_cast<char>(entry[1]), Load16(entry + 2), Load16(entry + 14)};
    }
    for (size_t i = 0; i < dict.sets.size(); ++i) {
        if (db.Internals(task, kSetTopic, 0, static_cast<int32_t>(i), entry, 12) != 0) {
            return false;
        }
        dict.sets[i] = Dictionary::Set{Load16(entry + 2), Load16(entry + 6), Load16(entry + 8)};
    }
    for (size_t i = 0; i < dict.members.size(); ++i) {
        if (db.Internals(task, kMemberTopic, 0, static_cast<int32_t>(i), entry, 8) != 0) {
            return false;
        }
        dict.members[i] = Load16(entry);
    }
    return true;
}

bool ExternalDBase::ReadDatabases(const char* names, const Dictionary& dict, std::vector<DatabaseInfo>& out) const
{
    IEngDbCalls& db = EngDbCalls();
    EngDbTask task = m_parts.task;
    int32_t firsts[5] = {};
    const char* at = names;
    while (true) {
        const char* end = std::strchr(at, ';');
        DatabaseInfo info;
        info.name.assign(at, end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at));
        info.number = db.DbNum(info.name.c_str(), task);
        uint8_t header[kEngDbHeaderSize] = {};
        if (info.number < 0 || db.SetDb(info.number, task) != 0 ||
            db.Internals(task, kEngDbHeaderTopic, 0, info.number, header, sizeof header) != 0) {
            return false;
        }
        int32_t counts[5] = {};
        for (int i = 0; i < 5; ++i) {
            counts[i] = static_cast<int32_t>(Load32(header + 4 * i) & 0xFFFF);
        }
        info.firstFile = firsts[0];
        info.fileCount = counts[0];
        info.firstRecord = firsts[1];
        info.recordCount = counts[1];
        info.firstField = firsts[2];
        info.fieldCount = counts[2];
        info.firstSet = firsts[3];
        info.setCount = counts[3];
        info.firstMember = firsts[4];
        info.memberCount = counts[4];
        for (int i = 0; i < 5; ++i) {
            firsts[i] += counts[i];
        }
        // The ranges are outside input: every later index is checked against them.
        if (!Fits(info.firstRecord, info.recordCount, static_cast<int32_t>(dict.records.size())) ||
            !Fits(info.firstField, info.fieldCount, static_cast<int32_t>(dict.fields.size())) ||
            !Fits(info.firstSet, info.setCount, static_cast<int32_t>(dict.sets.size())) ||
            !Fits(info.firstMember, info.memberCount, static_cast<int32_t>(dict.members.size()))) {
            return false;
        }
        for (int32_t r = 0; r < info.recordCount; ++r) {
            const Dictionary::Record& record = dict.records[static_cast<size_t>(info.firstRecord + r)];
            if (!Fits(record.firstField, record.fieldCount, info.firstField + info.fieldCount) ||
                record.firstField < info.firstField || record.file - info.firstFile < 0 ||
                record.file - info.firstFile >= info.fileCount) {
                return false;
            }
        }
        out.push_back(std::move(info));
        if (end == nullptr || out.size() > 0xFFFF) {
            break;
        }
        at = end + 1;
    }
    return out.size() <= 0xFFFF;
}

bool ExternalDBase::CountTables(const std::vector<DatabaseInfo>& infos, const CExternalDbLayout* layouts,
                                std::vector<uint16_t>& counts) const
{
    uint32_t total = 0;
    for (size_t d = 0; d < infos.size(); ++d) {
        const CExternalDbLayout& layout = layouts[d];
        const int32_t p = layout.poiIndex != -1 ? 1 : 0;
        const int32_t h = layout.helpIndex != -1 ? 1 : 0;
        int32_t m = 0;
        int32_t z = 0;
        if (layout.tables != nullptr) {
            const CAddressTableRef& zip = layout.tables[CExternalDbLayout::kZipTable];
            m = layout.tables[CExternalDbLayout::kAddFieldsTable].table != CAddressTableRef::kNoTable ? 1 : 0;
            if (zip.table != CAddressTableRef::kNoTable) {
                z = zip.zipUsesPlaceIndex == 0 ? 2 : zip.placeUsesZipIndex == 0 ? 5 : 6;
            }
        }
        // The rest truncates toward zero: a few record types short of the special groups still
        // leave the POI and help tables counted. A negative count names tables that cannot be.
        const int32_t rest = infos[d].recordCount - 5 * p - 5 * h - 3 * m - z;
        const int32_t tables = p + h + rest / 3;
        if (tables < 0) {
            return false;
        }
        const auto count = static_cast<uint32_t>(tables);
        total += count;
        if (total > kMaxTables) {
            return false;
        }
        counts.push_back(static_cast<uint16_t>(count));
    }
    return true;
}

void ExternalDBase::RewriteTableIndexes(CNameGroupTable* const* groups, uint16_t groupCount,
                                        const std::vector<uint16_t>& counts)
{
    // A local index at or past its database's tables would reach a neighbour's: it names none.
    const auto global = [&](int16_t database, int16_t table) -> int16_t {
        if (database < 0 || static_cast<size_t>(database) >= counts.size() || table == -1) {
            return table;
        }
        if (table < 0 || table >= counts[static_cast<size_t>(database)]) {
            return -1;
        }
        return static_cast<int16_t>(table + m_firstTables[static_cast<size_t>(database)]);
    };
    for (uint16_t l = 0; l < m_layerCount; ++l) {
        m_layers[l].dbReference = global(m_layers[l].dbNumber, m_layers[l].dbReference);
    }
    for (uint16_t g = 0; g < groupCount; ++g) {
        if (CNameGroupTable* group = groups[g]) {
            group->tableIndex = global(group->dbNumber, group->tableIndex);
        }
    }
}

bool ExternalDBase::CreateTables(const CExternalDbServices& services)
{
    m_tables.reserve(m_tableCount);
    for (uint16_t t = 0; t < m_tableCount; ++t) {
        auto* table = new (std::nothrow) MainLayRecord(&m_parts, t);
        if (table == nullptr) {
            return false;
        }
        m_tables.emplace_back(table);
    }
    m_zips.resize(m_databaseCount);
    m_places.resize(m_databaseCount);
    m_placeReaders.resize(m_databaseCount);
    m_addFields.assign(m_databaseCount, nullptr);
    for (uint16_t d = 0; d < m_databaseCount; ++d) {
        m_zips[d].Bind(m_parts.task, &m_zipNames);
        m_places[d].reset(new (std::nothrow) CPlaceIndexTable());
        m_placeReaders[d].reset(new (std::nothrow) PlaceNameReader());
        if (m_places[d] == nullptr || m_placeReaders[d] == nullptr) {
            return false;
        }
        if (services.addFields != nullptr) {
            m_addFields[d] = services.addFields->Create(d, m_parts.task);
        }
    }
    return true;
}

void ExternalDBase::LinkLayout(uint16_t d, const CExternalDbLayout& layout, uint16_t tables)
{
    if (layout.tables == nullptr) {
        return;
    }
    const uint16_t first = m_firstTables[d];
    const auto each = [&](const CAddressTableRef& ref, auto&& link) {
        for (uint16_t i = 0; ref.pairs != nullptr && i < ref.count; ++i) {
            if (ref.pairs[i][0] < tables) {
                link(*m_tables[first + ref.pairs[i][0]], ref.pairs[i][1]);
            }
        }
    };
    each(layout.tables[CExternalDbLayout::kZipTable], [&](MainLayRecord& table, uint16_t field) {
        table.SetZipLink(&m_zips[d], m_places[d].get(), field);
        m_placeReaders[d]->table = &table;
    });
    if (m_addFields[d] != nullptr) {
        each(layout.tables[CExternalDbLayout::kAddFieldsTable], [&](MainLayRecord& table, uint16_t field) {
            table.SetAddFieldsLink(m_addFields[d], field);
        });
    }
    each(layout.tables[CExternalDbLayout::kExtendedAddress], [&](MainLayRecord& table, uint16_t field) {
        if (table.SetRangeField(field) && table.AddFieldsField() == field) {
            table.SetAddFieldsLink(table.AddFieldsTable(), MainLayRecord::kNoIndex);
        }
    });
}

bool ExternalDBase::WalkDatabase(uint16_t d, const DatabaseInfo& info, const Dictionary& dict,
                                 const CExternalDbLayout& layout, uint16_t tables, const CExternalDbServices& services,
                                 uint32_t* largestCount, size_t* largestText)
{
    LinkLayout(d, layout, tables);
    const CAddressTableRef* zip = layout.tables != nullptr ? &layout.tables[CExternalDbLayout::kZipTable] : nullptr;
    const CAddressTableRef* more =
        layout.tables != nullptr ? &layout.tables[CExternalDbLayout::kAddFieldsTable] : nullptr;
    const int32_t database = info.number;
    const auto record = [&](uint32_t k) -> const Dictionary::Record& {
        return dict.records[static_cast<size_t>(info.firstRecord) + k];
    };
    const auto fileOf = [&](uint32_t k) { return static_cast<int32_t>(record(k).file - info.firstFile); };
    const auto typeOf = [](uint32_t k) { return kFirstRecordType + static_cast<int32_t>(k); };
    const auto fieldOf = [](uint32_t k, int32_t j) { return static_cast<int32_t>(k) * kFieldsPerType + j; };
    const uint32_t last = static_cast<uint32_t>(info.recordCount);
    // Fields are laid out after the walk: the place index table a layer table links to must be
    // set up by then.
    std::vector<std::pair<MainLayRecord*, std::vector<CLayerFieldDesc>>> pending;

    uint32_t k = 0;
    int32_t group = 0;
    uint16_t t = 0;
    while (k < last) {
        bool special = false;
        if (zip != nullptr && zip->table != CAddressTableRef::kNoTable && group == zip->table) {
            special = true;
            const bool places = zip->zipUsesPlaceIndex != 0;
            const uint32_t size = !places                           ? kZipTypes
                                  : zip->placeUsesPureZipIndex != 0 ? kZipWithPureZips
                                  : zip->placeUsesZipIndex != 0     ? kZipWithPlaceZips
                                                                    : kZipWithPlaces;
            if (size > last - k) {
                return false;
            }
            ZipCityTbl& table = m_zips[d];
            table.Init(database, fileOf(k), typeOf(k), static_cast<int16_t>(fileOf(k + 1)), typeOf(k + 1),
                       record(k).fieldCount == 4 ? 1 : 0);
            table.SetPlainNumber(zip->zipStringRule);
            table.SetSortOrder(zip->sortOrderKind);
            table.SetCollationIndex(static_cast<uint16_t>(zip->zipSortOrder));
            if (!table.IsValid()) {
                return false;
            }
            if (places) {
                CPlaceTableNumbers numbers;
                numbers.database = database;
                numbers.indexFile = fileOf(k + 2);
                numbers.indexType = typeOf(k + 2);
                numbers.placeFile = fileOf(k + 3);
                numbers.placeType = typeOf(k + 3);
                numbers.nameField = fieldOf(k + 3, 0);
                numbers.value1Field = fieldOf(k + 3, 1);
                numbers.value2Field = fieldOf(k + 3, 2);
                if (record(k + 3).fieldCount == 5) {
                    numbers.xField = fieldOf(k + 3, 3);
                    numbers.yField = fieldOf(k + 3, 4);
                }
                numbers.nameFile = static_cast<int16_t>(fileOf(k + 4));
                numbers.nameType = typeOf(k + 4);
                const bool pure = zip->placeUsesPureZipIndex != 0;
                if (pure) {
                    numbers.pureIndexFile = fileOf(k + 5);
                    numbers.pureIndexType = typeOf(k + 5);
                    numbers.pureFile = fileOf(k + 6);
                    numbers.pureType = typeOf(k + 6);
                } else if (zip->placeUsesZipIndex != 0) {
                    numbers.zipFile = fileOf(k + 5);
                    numbers.zipType = typeOf(k + 5);
                }
                CPlaceIndexTable& placeTable = *m_places[d];
                placeTable.Init(numbers, m_parts.task, &m_placeNames, &table, zip->placeUsesNewAlgorithm != 0, pure);
                placeTable.SetNameReader(m_placeReaders[d].get());
                placeTable.SetCollation(static_cast<uint16_t>(zip->zipSortOrder));
            }
            k += size;
        }
        if (more != nullptr && more->table != CAddressTableRef::kNoTable && group == more->table && k < last) {
            special = true;
            if (kAddFieldsTypes > last - k) {
                return false;
            }
            if (m_addFields[d] != nullptr) {
                const int32_t files[IAddFieldsTables::kParts] = {fileOf(k + 2), fileOf(k + 1), fileOf(k)};
                const int32_t types[IAddFieldsTables::kParts] = {typeOf(k + 2), typeOf(k + 1), typeOf(k)};
                if (!services.addFields->Init(*m_addFields[d], database, files, types)) {
                    return false;
                }
            }
            k += kAddFieldsTypes;
        }
        if (!special) {
            if (t >= tables) {
                // The record types left over fall away, as in the table count.
                break;
            }
            MainLayRecord& table = *m_tables[m_firstTables[d] + t];
            if (t == layout.poiIndex || t == layout.helpIndex) {
                if (kTableGroupTypes > last - k) {
                    return false;
                }
                if (t == layout.poiIndex) {
                    // Sets owned by k with member k + 1, by k with member k + 4, by k + 1 with k + 4.
                    const uint32_t pairs[kDbTableSets][2] = {{k, k + 1}, {k, k + 4}, {k + 1, k + 4}};
                    int32_t sets[kDbTableSets] = {};
                    for (int s = 0; s < kDbTableSets; ++s) {
                        const int32_t owner = info.firstRecord + static_cast<int32_t>(pairs[s][0]);
                        const int32_t member = info.firstRecord + static_cast<int32_t>(pairs[s][1]);
                        sets[s] = -1;
                        for (int32_t i = 0; i < info.setCount && sets[s] < 0; ++i) {
                            const Dictionary::Set& set = dict.sets[static_cast<size_t>(info.firstSet + i)];
                            if (set.owner == owner && set.memberCount == 1 && set.firstMember >= info.firstMember &&
                                set.firstMember < info.firstMember + info.memberCount &&
                                dict.members[static_cast<size_t>(set.firstMember)] == member) {
                                sets[s] = kFirstSet + i;
                            }
                        }
                        if (sets[s] < 0) {
                            return false;
                        }
                    }
                    int32_t files[kDbTableParts] = {};
                    int32_t types[kDbTableParts] = {};
                    for (uint32_t part = 0; part < kDbTableParts; ++part) {
                        files[part] = fileOf(k + part);
                        types[part] = typeOf(k + part);
                    }
                    table.InitTable(database, files, types, sets);
                } else {
                    table.InitEmpty();
                }
                k += kTableGroupTypes;
            } else {
                if (kLayerGroupTypes > last - k) {
                    return false;
                }
                table.Init(database, fileOf(k), typeOf(k), fieldOf(k, 0), fieldOf(k, 3), fieldOf(k, 1),
                           fieldOf(k, 2), fileOf(k + 1), typeOf(k + 1), typeOf(k + 2), fileOf(k + 2), nullptr);
                std::vector<CLayerFieldDesc> fields;
                const Dictionary::Record& main = record(k);
                for (int32_t j = static_cast<int32_t>(kFixedFields); j < main.fieldCount; ++j) {
                    const Dictionary::Field& field = dict.fields[static_cast<size_t>(main.firstField + j)];
                    CLayerFieldDesc desc;
                    desc.number = fieldOf(k, j);
                    desc.type = field.type;
                    desc.length = static_cast<uint16_t>(field.length);
                    desc.flags = static_cast<uint16_t>(field.flags);
                    fields.push_back(desc);
                }
                pending.emplace_back(&table, std::move(fields));
                k += kLayerGroupTypes;
            }
            if (!table.IsValid()) {
                return false;
            }
            ++t;
        }
        ++group;
    }
    for (auto& [table, fields] : pending) {
        table->SetFields(fields.data(), static_cast<uint32_t>(fields.size()), largestCount, largestText);
        if (!table->IsValid()) {
            return false;
        }
    }
    return true;
}

void ExternalDBase::ResolveSimpleLists(CNameGroupTable* const* groups, uint16_t groupCount,
                                       const CExternalDbLayout* layouts)
{
    for (uint16_t d = 0; d < m_databaseCount; ++d) {
        const CSimpleAddressInfo* info = layouts[d].simple;
        for (uint32_t i = 0; info != nullptr && info->triples != nullptr && i < info->count; ++i) {
            const int16_t (&triple)[3] = info->triples[i];
            if (triple[0] < 0) {
                continue;
            }
            const uint32_t g = uint32_t{info->firstGroup} + static_cast<uint32_t>(triple[0]);
            const CNameGroupTable* group = g < groupCount ? groups[g] : nullptr;
            if (group == nullptr || group->tableIndex < 0 || group->tableIndex >= m_tableCount) {
                continue;
            }
            // A negative field is past every field count and so leaves that side unset.
            m_tables[static_cast<size_t>(group->tableIndex)]->SetSimpleAddressFields(static_cast<uint16_t>(triple[1]),
                                                                                     static_cast<uint16_t>(triple[2]));
        }
    }
}

// ---- Clones ---------------------------------------------------------------------------------

template <typename T>
int32_t ExternalDBase::IndexIn(const std::vector<T>& items, const void* item)
{
    for (size_t i = 0; item != nullptr && i < items.size(); ++i) {
        const void* at = nullptr;
        if constexpr (std::is_pointer_v<T>) {
            at = items[i];
        } else if constexpr (requires { items[i].get(); }) {
            at = items[i].get();
        } else {
            at = &items[i];
        }
        if (at == item) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

bool ExternalDBase::TablesOfMap(uint16_t mapIndex, uint16_t* firstTable, uint16_t* tableCount) const
{
    if (mapIndex == kNoMap || firstTable == nullptr || tableCount == nullptr) {
        return false;
    }
    for (size_t d = 0; d < m_mapIndexes.size() && d < m_firstTables.size(); ++d) {
        if (m_mapIndexes[d] != mapIndex) {
            continue;
        }
        const uint16_t end = d + 1 < m_firstTables.size() ? m_firstTables[d + 1] : m_tableCount;
        if (end <= m_firstTables[d]) {
            return false;
        }
        *firstTable = m_firstTables[d];
        *tableCount = static_cast<uint16_t>(end - m_firstTables[d]);
        return true;
    }
    return false;
}

ExternalDBase* ExternalDBase::Clone(void* holder)
{
    if (m_valid == 0) {
        EngLogPrint("ExternalDBase::Clone() failed due to IsValidate() failure.");
        return nullptr;
    }
    auto* clone = new (std::nothrow) ExternalDBase(1);
    if (clone == nullptr) {
        return nullptr;
    }
    clone->m_layerCount = m_layerCount;
    clone->m_tableCount = m_tableCount;
    clone->m_databaseCount = m_databaseCount;
    clone->m_addFieldsMaker = m_addFieldsMaker;
    clone->m_pages = m_pages;
    clone->m_firstTables = m_firstTables;
    clone->m_mapIndexes = m_mapIndexes;
    clone->m_parts.fieldTable = m_parts.fieldTable;
    if (!m_parts.texts.empty()) {
        clone->m_parts.AllocateTexts(m_parts.texts.size(), m_parts.textSize);
    }
    IEngDbCalls& db = EngDbCalls();
    void* area = holder != nullptr ? *static_cast<void**>(holder) : nullptr;
    EngDbTask task = nullptr;
    if (db.OpenTask(&task, area) != 0 || task == nullptr) {
        EngLogPrint("d_opentask() failed in ExternalDBase::Clone() !");
        return clone;
    }
    clone->m_parts.task = task;
    if (db.SetPages(m_pages, 0, task) != 0) {
        EngLogPrint("d_setpages failed in ExternalDBase::Clone()");
    }
    if (db.CloneOnto(task, m_parts.task) != 0) {
        EngLogPrint("d_clone() failed in ExternalDBase::Clone()");
        return clone;
    }
    clone->m_opened = true;

    clone->m_zips.resize(m_zips.size());
    for (size_t i = 0; i < m_zips.size(); ++i) {
        if (clone->m_zips[i].CloneFrom(m_zips[i]) == 0) {
            EngLogPrint("ExternalDBase::Clone() failed due to ZipCityTbl::CloneFrom() failure.");
            return clone;
        }
        clone->m_zips[i].Bind(task, &clone->m_zipNames);
    }
    clone->m_places.resize(m_places.size());
    clone->m_placeReaders.resize(m_places.size());
    for (size_t i = 0; i < m_places.size(); ++i) {
        clone->m_places[i].reset(new (std::nothrow) CPlaceIndexTable());
        clone->m_placeReaders[i].reset(new (std::nothrow) PlaceNameReader());
        if (clone->m_places[i] == nullptr || clone->m_placeReaders[i] == nullptr) {
            return clone;
        }
        if (m_places[i] != nullptr) {
            clone->m_places[i]->CloneFrom(*m_places[i], task, &clone->m_placeNames, &clone->m_zips[i]);
            clone->m_places[i]->SetNameReader(clone->m_placeReaders[i].get());
        }
    }
    clone->m_layers = m_layers;
    clone->m_addFields.assign(m_addFields.size(), nullptr);
    for (size_t i = 0; i < m_addFields.size(); ++i) {
        if (m_addFields[i] == nullptr) {
            continue;
        }
        clone->m_addFields[i] = m_addFieldsMaker != nullptr ? m_addFieldsMaker->Clone(*m_addFields[i], task) : nullptr;
        if (clone->m_addFields[i] == nullptr) {
            EngLogPrint("ExternalDBase::Clone() failed due to AddFieldsDiversity::CloneFrom() failure.");
            return clone;
        }
    }
    clone->m_tables.reserve(m_tables.size());
    for (size_t i = 0; i < m_tables.size(); ++i) {
        const MainLayRecord& source = *m_tables[i];
        auto* table = new (std::nothrow) MainLayRecord(&clone->m_parts, static_cast<uint16_t>(i));
        if (table == nullptr) {
            EngLogPrint("ExternqalDBase::Clone() failed due to MainLayRecord::CloneFrom() failure.");
            return clone;
        }
        clone->m_tables.emplace_back(table);
        const int32_t zip = IndexIn(m_zips, source.ZipTable());
        const int32_t places = IndexIn(m_places, source.PlaceTable());
        const int32_t addFields = IndexIn(m_addFields, source.AddFieldsTable());
        ZipCityTbl* zipTable = zip >= 0 ? &clone->m_zips[static_cast<size_t>(zip)] : nullptr;
        CPlaceIndexTable* placeTable = places >= 0 ? clone->m_places[static_cast<size_t>(places)].get() : nullptr;
        ILayerAddFields* addFieldsTable = addFields >= 0 ? clone->m_addFields[static_cast<size_t>(addFields)] : nullptr;
        if (!table->CloneFrom(source, &clone->m_parts, zipTable, placeTable, addFieldsTable)) {
            EngLogPrint("ExternqalDBase::Clone() failed due to MainLayRecord::CloneFrom() failure.");
            return clone;
        }
    }
    for (size_t i = 0; i < m_placeReaders.size(); ++i) {
        const int32_t reader = m_placeReaders[i] != nullptr ? IndexIn(m_tables, m_placeReaders[i]->table) : -1;
        clone->m_placeReaders[i]->table = reader >= 0 ? clone->m_tables[static_cast<size_t>(reader)].get() : nullptr;
    }
    clone->m_valid = 1;
    return clone;
}

// ---- Letter ranges --------------------------------------------------------------------------

const CDbLetterRange* ExternalDBase::GetLetterIndex(uint32_t key)
{
    return m_letters.Get(key);
}

bool ExternalDBase::FillLetters(uint32_t key, CDbLetterRange out[kDbLetterPositions])
{
    const uint32_t table = key & 0xFFFFu;
    return table < m_tables.size() && m_tables[table]->GetLetterRanges(out, key);
}
