// The shared record of one layer: its header values, read once at start-up, and while the
// layer is loaded its block reader and its table of loaded cells. One per layer for the whole
// process, kept in the layer cache.
#pragma once

#include "CLayerCacheEntry.h"
#include "CLayerCellTable.h"

#include <atomic>
#include <cstdint>
#include <string>

struct CEngineStream;
struct CLayerData;
class CLayerCache;
class CLayerCellReader;
class CLayerLockPool;
class CTreePages;

class CLayerShared : public CLayerCacheEntry {
public:
    static constexpr uint32_t kHeaderSize = 88;
    static constexpr uint32_t kCacheRecordSize = 92;
    static constexpr uint8_t kNoKind = 255;
    static constexpr uint32_t kMaxKind = 24;
    static constexpr uint32_t kBlockEntrySize = 52;
    static constexpr uint32_t kBlockTableBase = 32;
    static constexpr uint8_t kFlagLayoutA = 0x80;
    static constexpr uint8_t kFlagWideIndex = 0x40;   // 16-byte index records, version 0

    CLayerShared() = default;
    ~CLayerShared() override;

    uint32_t GetSize() override;
    void Release() override;
    void Dump(std::string& out) override;

    // Records the arguments, reads the header (from the fast start-up cache when it holds a
    // layer record at its read position, else from the layer's files) and returns the set-up
    // flag. The caller holds the start-up cache's lock while the cache is selected.
    static int Setup(CLayerShared* record, CLayerData* layerData, uint32_t mapIndex, uint32_t layerIndex,
                     uint32_t value, int cacheLock, CLayerLockPool* poolA, CLayerLockPool* poolB, CLayerCache* cache);
    // 1 when the record is loaded (block reader and cell table ready).
    int Load(CLayerData* layerData);

    // Takes an entry out of the cache (its parent's reference dropped, its Release called);
    // the bytes it was charged.
    static uint32_t Unlink(CLayerCache* cache, CLayerCacheEntry* entry);

    static int ReadHeader(CLayerShared* record, CLayerData* layerData);
    static void ParseHeader(CLayerShared* record, const uint8_t* header, bool layoutA);
    static uint32_t CountRecords(CEngineStream* secondFile, const uint8_t common[4]);
    static int CheckKind(const uint8_t common[4], uint32_t kind);
    // The record kind in the header of a layer's first file, read as ReadHeader reads it;
    // kNoKind when the header does not read or is not a layer header. The map configuration
    // takes it while it opens the layer's files, before the records are set up.
    static uint8_t ReadKind(CEngineStream* file);

    // Whether headers with flags bit 7 use layout A; set by the engine's first start-up.
    static void SetStartupFlag(bool value);
    static bool GetStartupFlag();

    // Returned by lookups that find nothing; never set up.
    static CLayerShared* Empty();

    bool IsSetUp() const { return m_setUp; }
    bool IsLoaded() const { return m_loaded.load(std::memory_order_acquire); }
    CLayerCellTable* CellTable() { return &m_cellTable; }
    CLayerCellReader* BlockReader() const { return m_reader; }
    // The R-tree over the cells' boxes of a loaded tree-indexed layer; null otherwise.
    CTreePages* CellTree() const { return m_tree; }

    // Set up from the arguments of Setup.
    uint32_t mapIndex = 0xFFFF;
    uint32_t layerIndex = 0;
    uint32_t value = 0;
    uintptr_t decoderCallbacks[3] = {};   // per decoder kind

    // Header values.
    uint8_t common[8] = {};   // magic, (uninterpreted), revision, version, flags
    uint32_t cellNumber = 0;
    double bounds[4] = {};    // x minimum, x maximum, y minimum, y maximum
    uint16_t layerValue = 0;
    uint32_t packingWord = 0;
    double xScale = 0.0;
    double yScale = 0.0;
    double xOffset = 0.0;
    double yOffset = 0.0;
    int32_t box[4] = {};      // x minimum, y minimum, x maximum, y maximum
    uint8_t recordKind = kNoKind;
    uint32_t workSize = 0;
    uint32_t firstParameter = 0;
    uint32_t secondParameter = 0xFFFFFFFFu;
    uint32_t recordCount = 0;
    uint16_t derived[2] = {};

    // Non-zero when the layer carries routing data; not part of the header, kept over re-reads.
    uint8_t routingFlag = 0;

    // Blocks of a version 1 layer's block table; -1 until built.
    int32_t blockCount = -1;
    // Size of the first file, measured when the layer is loaded; bounds every cell block.
    uint32_t cellFileSize = 0;

    uint8_t Revision() const { return common[5]; }
    uint8_t Version() const { return common[6]; }
    uint8_t Flags() const { return common[7]; }
    // Version 1 layers number their cells densely (a type 2 index) and find them through the
    // R-tree of their third file.
    bool TreeIndexed() const { return Version() == 1; }
    // False for a layer whose header gives no cells.
    bool HasCells() const { return secondParameter != 0xFFFFFFFFu && firstParameter <= secondParameter; }

private:
    friend class CLayerCache;
    friend struct CLayerData;

    void ClearHeader();
    void CloseTree();

    bool m_setUp = false;
    std::atomic<bool> m_loaded{false};   // read under the cache lock, set under the layer's key
    int m_cacheLock = -1;
    CLayerCellReader* m_reader = nullptr;
    CTreePages* m_tree = nullptr;
    CLayerCellTable m_cellTable;
    CLayerLockPool* m_poolA = nullptr;
    CLayerLockPool* m_poolB = nullptr;
    CLayerCache* m_owner = nullptr;
};
