#include "CPhonemeSet.h"

#include "EngMemory.h"

#include <memory>
#include <new>
#include <string_view>

namespace {

constexpr const char* kSharedMode = "s";

uint16_t HeaderWord(const uint8_t* header, uint32_t index)
{
    return static_cast<uint16_t>(header[2 * index] | header[2 * index + 1] << 8);
}

// What a database's header says of its tables.
struct DbLayout {
    int32_t database;
    uint32_t tables;   // g / 2
    uint32_t wide;     // 1 when h = 2 g: four files per table
};

}   // namespace

void* CPhonemeSet::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CPhonemeSet::operator delete(void* block) noexcept
{
    EngFree(block);
}

CPhonemeSet* CPhonemeSet::Create(const CEngLayerRecord* records, uint32_t recordCount)
{
    auto* set = new CPhonemeSet;
    if (set == nullptr) {
        return nullptr;
    }
    auto* tables = new CPhonemeTables(records, recordCount);
    auto* holder = static_cast<Holder*>(EngAlloc(sizeof(Holder)));
    if (tables == nullptr || holder == nullptr) {
        delete tables;
        EngFree(holder);
        delete set;
        return nullptr;
    }
    set->m_holder = new (holder) Holder{tables, 1};
    return set;
}

CPhonemeSet::~CPhonemeSet()
{
    DestroyHandles();
    if (task != nullptr) {
        IEngDbCalls& db = EngDbCalls();
        db.Close(task);
        db.CloseTask(task);
        task = nullptr;
    }
    Drop();
}

void CPhonemeSet::Drop()
{
    if (m_holder != nullptr && m_holder->uses.fetch_sub(1, std::memory_order_acq_rel) == 1) {
        delete m_holder->tables;
        std::destroy_at(m_holder);
        EngFree(m_holder);
    }
    m_holder = nullptr;
}

int CPhonemeSet::AllocateHandles(uint32_t count)
{
    DestroyHandles();
    if (count == 0) {
        return 1;
    }
    handles = static_cast<CDbTableHandle*>(EngAlloc(sizeof(CDbTableHandle) * count));
    if (handles == nullptr) {
        return 0;
    }
    for (uint32_t i = 0; i < count; ++i) {
        ::new (static_cast<void*>(&handles[i])) CDbTableHandle;
    }
    handleCount = count;
    return 1;
}

void CPhonemeSet::DestroyHandles()
{
    if (handles != nullptr) {
        std::destroy_n(handles, handleCount);
        EngFree(handles);
    }
    handles = nullptr;
    handleCount = 0;
}

int CPhonemeSet::AddMap(const char* path, uint16_t map, const char* groupRelations, int32_t language, int32_t type)
{
    CPhonemeTables* tables = Tables();
    if (tables == nullptr || tables->paths.Append(path != nullptr ? path : "") == nullptr ||
        tables->languages.Append(CPhonemeLanguage{language, type}) == nullptr) {
        return 0;
    }
    return tables->ParseGroupRelations(map, groupRelations);
}

int CPhonemeSet::Open(void* context)
{
    CPhonemeTables* tables = Tables();
    if (tables == nullptr) {
        return 0;
    }
    tables->CountTables();
    tableCount = static_cast<uint16_t>(tables->tableCount > 0xFFFF ? 0xFFFF : tables->tableCount);
    if (tableCount == 0) {
        return 0;
    }

    // A map without phonemes adds an empty path, which no database answers to.
    CRefStrStd names;
    for (uint32_t i = 0; i < tables->paths.count; ++i) {
        const char* path = tables->paths.items[i].c_str();
        if (path[0] != '\0') {
            names.Append(path).Append(";");
        }
    }
    std::string_view joined = names.c_str();
    if (joined.empty()) {
        return 0;
    }
    CRefStrStd list;
    list.Assign(joined.data(), joined.size() - 1);

    IEngDbCalls& db = EngDbCalls();
    if (db.OpenTask(&task, context) != 0 || task == nullptr) {
        task = nullptr;
        return 0;
    }
    if (db.Open(list.c_str(), kSharedMode, task) != 0) {
        return 0;
    }

    // The headers first, so that the handles can be made for every table they announce and
    // every table a layer names, whichever is more.
    auto* layouts = static_cast<DbLayout*>(EngAlloc(sizeof(DbLayout) * (tables->paths.count + 1)));
    if (layouts == nullptr) {
        return 0;
    }
    uint32_t accepted = 0;
    uint32_t announced = 0;
    int ok = 1;
    for (uint32_t i = 0; i < tables->paths.count && ok != 0; ++i) {
        const char* path = tables->paths.items[i].c_str();
        if (path[0] == '\0') {
            continue;
        }
        const int32_t number = db.DbNum(path, task);
        uint8_t header[kEngDbHeaderSize] = {};
        if (number < 0 || db.SetDb(number, task) != 0 ||
            db.Internals(task, kEngDbHeaderTopic, 0, number, header, sizeof header) != 0) {
            ok = 0;
            break;
        }
        const uint32_t h = HeaderWord(header, kHeaderFirstWord);
        const uint32_t g = HeaderWord(header, kHeaderThirdWord);
        if (g != h && h != 2 * g) {
            ok = 0;
            break;
        }
        layouts[accepted++] = DbLayout{number, g / 2, h == 2 * g && g != 0 ? 1u : 0u};
        announced += g / 2;
    }

    uint32_t slots = tables->TableSlots();
    if (announced > slots) {
        slots = announced;
    }
    if (slots > kMaxHandles) {
        slots = kMaxHandles;
    }
    if (!AllocateHandles(slots)) {
        EngFree(layouts);
        return 0;
    }
    uint32_t next = 0;
    for (uint32_t d = 0; d < accepted; ++d) {
        const DbLayout& layout = layouts[d];
        for (uint32_t k = 0; k < layout.tables && next < handleCount; ++k, ++next) {
            const uint32_t nameFile = (layout.wide != 0 ? 4 : 2) * k;
            handles[next].Open(task, sharedKey, layout.database, static_cast<int16_t>(nameFile),
                               static_cast<int32_t>((k + 5000) * 2), static_cast<int16_t>(nameFile + layout.wide + 1),
                               static_cast<int32_t>(10001 + 2 * k), nullptr, &m_cache);
        }
    }
    EngFree(layouts);
    for (uint32_t i = 0; i < handleCount; ++i) {
        CPhonemeLanguage pair;
        tables->GetTableLanguage(i, pair);
        handles[i].language = pair.language;
        handles[i].phonemeType = pair.type;
    }
    return ok;
}

CPhonemeSet* CPhonemeSet::Clone(void* context) const
{
    if (m_holder == nullptr) {
        return nullptr;
    }
    auto* clone = new CPhonemeSet;
    if (clone == nullptr) {
        return nullptr;
    }
    m_holder->uses.fetch_add(1, std::memory_order_relaxed);
    clone->m_holder = m_holder;
    clone->tableCount = tableCount;
    IEngDbCalls& db = EngDbCalls();
    if (db.OpenTask(&clone->task, context) != 0 || clone->task == nullptr) {
        clone->task = nullptr;
        delete clone;
        return nullptr;
    }
    if (db.Clone(&clone->task, task) != 0 || !clone->AllocateHandles(handleCount)) {
        delete clone;
        return nullptr;
    }
    for (uint32_t i = 0; i < handleCount; ++i) {
        const CDbTableHandle& source = handles[i];
        CDbTableHandle& handle = clone->handles[i];
        handle.Open(clone->task, clone->sharedKey, source.database, source.names.file, source.names.recordType,
                    source.dataFile, source.dataRecordType, &source, &clone->m_cache);
        handle.language = source.language;
        handle.phonemeType = source.phonemeType;
    }
    return clone;
}

CDbTableHandle* CPhonemeSet::GetTable(uint32_t layer) const
{
    const CPhonemeTables* tables = Tables();
    if (tables == nullptr) {
        return nullptr;
    }
    const uint16_t table = CKeyRecord::GetKey(tables->layers, layer);
    return table < handleCount ? &handles[table] : nullptr;
}
