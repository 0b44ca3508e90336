// What the maps' configurations say about their phoneme databases: the database paths, each
// map's (language, phoneme type) pair and, per engine layer in the order the maps were added,
// the phoneme table that serves the layer. A phoneme set and its clones share one object.
#pragma once

#include "CEngObjectArray.h"
#include "CRefStrStd.h"

#include <cstdint>

struct CEngLayerRecord;

// One layer's entry: its phoneme table (kNoTable: none) and its map.
struct CKeyRecordEntry {
    uint16_t table;
    uint16_t map;
};

struct CKeyRecord {
    static constexpr uint16_t kNoTable = 0xFFFF;

    // The layer's table, kNoTable for a layer at or beyond the entries.
    static uint16_t GetKey(const CKeyRecord& record, uint32_t layer);

    CEngObjectArray<CKeyRecordEntry> entries;
};

struct CPhonemeLanguage {
    static constexpr int32_t kDefaultLanguage = 40;

    int32_t language = kDefaultLanguage;
    int32_t type = 0;
};

class CPhonemeTables {
public:
    // The layer records are the engine's; they must outlive the tables.
    CPhonemeTables(const CEngLayerRecord* records, uint32_t recordCount)
        : layerRecords(records), layerRecordCount(recordCount)
    {
    }

    // Static, so that EngAlloc's null on a short memory reaches the caller.
    static void* operator new(size_t size) noexcept;
    static void operator delete(void* block) noexcept;

    // The map's group relations "c layer table ...": a table for c of the map's layers, each
    // layer a map-local number, each table counted from the tables before the map. Appends an
    // entry for every layer of the map. 0, appending nothing, when the map has no layers, c
    // exceeds them, a layer number is not one of them or a table number does not fit; without
    // layer records 1 only for an empty text.
    int ParseGroupRelations(uint16_t map, const char* text);
    // Counts the layer entries with a table. 1.
    int CountTables();
    // The language pair of the map that holds the table (its first layer entry names the map):
    // 1, or 0 and the default pair when no layer uses the table or the map added no pair.
    int GetTableLanguage(uint32_t table, CPhonemeLanguage& out) const;
    // The largest table a layer entry names, plus one; 0 when none does.
    uint32_t TableSlots() const;

    CEngObjectArray<CRefStrStd> paths;
    CEngObjectArray<CPhonemeLanguage> languages;
    CKeyRecord layers;
    const CEngLayerRecord* layerRecords;
    uint32_t layerRecordCount;
    uint32_t tableCount = 0;
};
