#include "CPhonemeTables.h"

#include "CEngLayerRecord.h"
#include "CTokenizer.h"
#include "EngMemory.h"

#include <cstring>

void* CPhonemeTables::operator new(size_t size) noexcept
{
    return EngAlloc(size);
}

void CPhonemeTables::operator delete(void* block) noexcept
{
    EngFree(block);
}

uint16_t CKeyRecord::GetKey(const CKeyRecord& record, uint32_t layer)
{
    return layer < record.entries.count ? record.entries.items[layer].table : kNoTable;
}

int CPhonemeTables::ParseGroupRelations(uint16_t map, const char* text)
{
    const char* relations = text != nullptr ? text : "";
    if (layerRecords == nullptr) {
        return relations[0] == '\0' ? 1 : 0;
    }
    uint32_t first = 0;
    while (first < layerRecordCount && layerRecords[first].mapNumber != map) {
        ++first;
    }
    uint32_t n = 0;
    while (first + n < layerRecordCount && layerRecords[first + n].mapNumber == map) {
        ++n;
    }
    if (n == 0) {
        return 0;
    }
    // The maps' tables follow one another: this map's count on from the layers given one so far.
    CountTables();
    const uint32_t base = tableCount;

    auto* parsed = static_cast<CKeyRecordEntry*>(EngAlloc(sizeof(CKeyRecordEntry) * n));
    const size_t length = std::strlen(relations);
    auto* copy = static_cast<char*>(EngAlloc(length + 1));
    if (parsed == nullptr || copy == nullptr) {
        EngFree(parsed);
        EngFree(copy);
        return 0;
    }
    for (uint32_t i = 0; i < n; ++i) {
        parsed[i] = {CKeyRecord::kNoTable, CKeyRecord::kNoTable};
    }
    std::memcpy(copy, relations, length + 1);

    CTokenizer tokens(copy);
    int32_t pairs = 0;
    tokens.ReadInt(pairs);
    int ok = pairs >= 0 && static_cast<uint32_t>(pairs) <= n ? 1 : 0;
    for (int32_t i = 0; ok != 0 && i < pairs; ++i) {
        int32_t layer = 0;
        int32_t table = 0;
        tokens.ReadInt(layer);
        tokens.ReadInt(table);
        // A table index must stay below the 16-bit "none".
        if (layer < 0 || static_cast<uint32_t>(layer) >= n || table < 0 ||
            static_cast<uint32_t>(table) + base >= CKeyRecord::kNoTable) {
            ok = 0;
            break;
        }
        parsed[layer] = {static_cast<uint16_t>(static_cast<uint32_t>(table) + base), map};
    }
    for (uint32_t i = 0; ok != 0 && i < n; ++i) {
        if (layers.entries.Append(parsed[i]) == nullptr) {
            ok = 0;
        }
    }
    EngFree(copy);
    EngFree(parsed);
    return ok;
}

int CPhonemeTables::CountTables()
{
    tableCount = 0;
    for (uint32_t i = 0; i < layers.entries.count; ++i) {
        tableCount += layers.entries.items[i].table != CKeyRecord::kNoTable ? 1 : 0;
    }
    return 1;
}

int CPhonemeTables::GetTableLanguage(uint32_t table, CPhonemeLanguage& out) const
{
    out = CPhonemeLanguage{};
    for (uint32_t i = 0; i < layers.entries.count; ++i) {
        const CKeyRecordEntry& entry = layers.entries.items[i];
        if (entry.table == table) {
            if (entry.map >= languages.count) {
                return 0;
            }
            out = languages.items[entry.map];
            return 1;
        }
    }
    return 0;
}

uint32_t CPhonemeTables::TableSlots() const
{
    uint32_t slots = 0;
    for (uint32_t i = 0; i < layers.entries.count; ++i) {
        const uint16_t table = layers.entries.items[i].table;
        if (table != CKeyRecord::kNoTable && table + 1u > slots) {
            slots = table + 1u;
        }
    }
    return slots;
}
