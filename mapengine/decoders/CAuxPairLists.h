// The map set's lists of opened auxiliary file pairs, one list per pair kind, and their
// registration with the engine's layer table: a layer's cells make their table of a kind from
// the pair registered for the layer (CAuxTableFactory). The list of a kind that opened at
// least one pair is the process's current one for that kind until it is freed.
//
// Lists are loaded and freed while a map set opens or closes, when no cell of their layers is
// read, and freed before the layer cache goes; a cell's part is found through the pair's cell
// index with a reader that the layer cache keeps (CLayerPairEntry).
#pragma once

#include "CAuxLayerTables.h"
#include "CLayerLockPool.h"
#include "CMapSet.h"
#include "CTrafficHistory.h"

#include <cstdint>

class CEngineState;
class CLayerPairEntry;
class CLayerShared;
struct CEngLayerRecord;
struct CMapRoutingRecord;

// One opened pair, the engine layer it serves and the locator of its cells' parts.
struct CAuxPair {
    CFilePair files;
    uint32_t layer = 0;
    CLayerPairEntry* locator = nullptr;   // null without the process's layer cache
};

class CAuxPairList {
public:
    explicit CAuxPairList(int kind) : m_kind(kind) {}
    // Frees the list.
    virtual ~CAuxPairList();
    CAuxPairList(const CAuxPairList&) = delete;
    CAuxPairList& operator=(const CAuxPairList&) = delete;

    int Kind() const { return m_kind; }
    uint32_t Count() const { return m_count; }
    bool IsLoaded() const { return m_loaded; }
    CAuxPair* Pair(uint32_t n) { return n < m_count ? &m_pairs[n] : nullptr; }

    // Unregisters every pair's layer, closes the pairs' streams (last first) and frees them;
    // the list is no longer the current one of its kind.
    void Free();

    // The current list of a kind; null when none.
    static CAuxPairList* Current(int kind);

    // Where the cell's part lies in the first file of pair number pair of the kind's current
    // list, which must serve record's layer. 1 with *block and *firstFile set, else 0.
    static int Locate(int kind, int32_t pair, const CLayerShared* record, uint32_t cellNumber, CLayerBlock* block,
                      CEngineStream** firstFile);
    // The first file of the pair, null when the current list has no such pair.
    static CEngineStream* FirstFile(int kind, int32_t pair);
    // The keys under which a pair's streams are read, one reader at a time (keyed by the
    // stream); null without a current list of the kind.
    static CLayerLockPool* StreamKeys(int kind);

protected:
    friend class CLayerRecordList;
    friend class CRoutingPairLists;

    // Frees the list and makes room for capacity pairs; false when memory runs out.
    bool Reserve(uint32_t capacity);
    // The slot the next opened pair goes into; null when the list is full.
    CAuxPair* NextSlot() { return m_count < m_capacity ? &m_pairs[m_count] : nullptr; }
    // Takes the pair in the next slot for layer and registers it under its number.
    void Commit(uint32_t layer);
    // Marks the list loaded; with at least one pair it becomes the current one of its kind.
    void Finish();

private:
    static constexpr uint32_t kLockPoolSize = 10;

    int m_kind;
    // Keys taken while a cell's key of the cache's pool is held: the pair entries' keys and
    // the streams' keys, and, inside those, the keys of the pairs' index parts.
    CLayerLockPool m_keys;
    CLayerLockPool m_indexKeys;
    CAuxPair* m_pairs = nullptr;
    uint32_t m_capacity = 0;
    uint32_t m_count = 0;
    bool m_loaded = false;
};

// The kind 0 list: the cct/car pairs of the layers holding arc or chain records; the map set
// keeps it as its road layer files.
class CLayerRecordList final : public CAuxPairList, public CMapSetPart {
public:
    static constexpr uint8_t kArcKind = 17;
    static constexpr uint8_t kChainKind = 18;

    CLayerRecordList() : CAuxPairList(CAuxTable::kKeyValues) {}

    // Frees the list, then opens the pair of each layer of record kind 17 or 18 whose first
    // file the engine can name (layerData's streams), registering each success. With a state,
    // the layers' start-up cache of file flags is selected under its lock while the pairs
    // open, and released at the end. False only when memory runs out (the list then empty);
    // the list is loaded either way.
    bool Load(const CEngLayerRecord* layers, uint32_t layerCount, CLayerData* layerData, CEngineState* state);
    // Frees the list and, with reload, loads it again from the same layers.
    void Free(bool reload);

private:
    const CEngLayerRecord* m_layers = nullptr;
    uint32_t m_layerCount = 0;
    CLayerData* m_layerData = nullptr;
    CEngineState* m_state = nullptr;
};

// What opening the routing pairs asks of the map set: the containers, and each engine layer's
// file as a path and as the name the file provider reports.
class IAuxPairSource {
public:
    virtual ~IAuxPairSource() = default;
    // The container's path; null for an unknown container.
    virtual const char* ContainerPath(uint32_t container) = 0;
    // False when the layer has no file or it does not fit.
    virtual bool GetLayerPath(uint32_t layer, char* out, uint32_t size) = 0;
    virtual bool GetLayerFileName(uint32_t layer, char* out, uint32_t size) = 0;
};

// The source over a layer data's streams (the layer's first file) and the map set's
// containers; both must outlive it.
class CLayerDataPairSource final : public IAuxPairSource {
public:
    CLayerDataPairSource(CLayerData* layerData, const char* const* containers, uint32_t count)
        : m_layerData(layerData), m_containers(containers), m_count(containers != nullptr ? count : 0)
    {
    }
    const char* ContainerPath(uint32_t container) override;
    bool GetLayerPath(uint32_t layer, char* out, uint32_t size) override;
    bool GetLayerFileName(uint32_t layer, char* out, uint32_t size) override;

private:
    CLayerData* m_layerData;
    const char* const* m_containers;
    uint32_t m_count;
};

// What the routing-layer front of the traffic code search knows of a layer.
struct CTrafficLayer {
    uint32_t routingKind = 0;              // 0: not routable
    const char* mapFileName = nullptr;     // its map-set entry's file as the provider names it; null: no entry
    uint32_t layerIndex = 0;               // engine layer
    uint32_t firstLayerOfMap = 0;          // first engine layer of its map's range
};

// False for a layer of routing kind 0, without a map-set entry or outside its map's range;
// true, the entry untouched, when the entry names no file; else the containers' answer for the
// layer's number within its map.
bool FindLayerTrafficCode(CTrafficLookup& lookup, const CTrafficLayer& layer, CTrafficEntry* entry);

// The kind 1 and kind 2 lists of the routing configuration.
class CRoutingPairLists {
public:
    CRoutingPairLists() : m_traffic(CAuxTable::kTrafficHistory), m_segments(CAuxTable::kRanges) {}

    // (records with a traffic entry) x levels pairs; for each routable record (routing kind 1)
    // with a traffic entry and each of its per-level layers, the htc/htd pair inside the
    // entry's container, named by the entry's code, registered under the layer. Entries are
    // one per record; a record without one, or whose container the source does not know, gets
    // no pair; opening stops when every pair is used. False only when memory runs out.
    bool OpenTrafficFilePairs(const CMapRoutingRecord* records, const CTrafficEntry* entries, uint32_t count,
                              uint32_t levels, IAuxPairSource& source);
    // One pair per per-level layer of the routable records: the slc/sld pair beside the
    // layer's file, registered under the layer. False only when memory runs out.
    bool OpenSegmentFilePairs(const CMapRoutingRecord* records, uint32_t count, IAuxPairSource& source);

    CAuxPairList& Traffic() { return m_traffic; }
    CAuxPairList& Segments() { return m_segments; }

private:
    CAuxPairList m_traffic;
    CAuxPairList m_segments;
};

// A 4-byte value of a level of the primary layer set: the level record's last word.
struct CLevelValue {
    bool ok = false;
    uint32_t value = 0;
};
struct CFeatureAttributeBlock;
CLevelValue ReadLevelValue(const CFeatureAttributeBlock& block, uint32_t mapIndex);
