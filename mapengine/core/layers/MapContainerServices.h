// What the layer cache uses of the map data containers: a layer's block reader and block
// table, the compressed block of a cell, the cell header decoders, the decoders themselves and
// the two values a version 0 layer derives from its packing parameters. The container code
// installs its implementation with EngSetMapContainerServices; tests install doubles.
#pragma once

#include "EngMemory.h"

#include <cstdint>

struct CEngineStream;
struct CLayerData;
class CLayerCache;
class CLayerCacheEntry;
class CLayerLockPool;
class CLayerShared;
class CTreePages;
struct CLayerDecoderInput;

// Where a cell's compressed block lies in the layer's first file.
struct CLayerBlock {
    uint32_t offset = 0;
    uint32_t length = 0;       // bytes in the file (the length word without its bit 31)
    uint32_t size = 0;         // unpacked
    uint32_t lengthWord = 0;   // as the index holds it: bit 31 marks a compressed block
    uint32_t extra = 0;        // the index's third word, 0 where it has none
    uint32_t layerIndex = 0;   // set by the cache before the block is read
};

// A cell's entry in a layer's index file.
struct CCellLocation {
    static constexpr uint32_t kCompressed = 0x80000000u;
    uint32_t offset = 0;
    uint32_t lengthWord = 0;
    uint32_t extra = 0;
};

// Block reader of a layer: finds a cell's block through the layer's index file.
class CLayerCellReader {
public:
    virtual ~CLayerCellReader() = default;
    // 1 with the block, 0 when the layer has no such cell.
    virtual int FindBlock(uint32_t cellNumber, CLayerBlock* block, CEngineStream* secondFile)
    {
        CCellLocation location;
        if (block == nullptr || !GetEntry(cellNumber, &location, secondFile)) {
            return 0;
        }
        block->offset = location.offset;
        block->length = location.lengthWord & ~CCellLocation::kCompressed;
        block->size = 0;
        block->lengthWord = location.lengthWord;
        block->extra = location.extra;
        return 1;
    }
    virtual uint32_t GetSize() = 0;
    // The cell's entry read through the index stream; 0 when the index has none.
    virtual int GetEntry(uint32_t /*cellNumber*/, CCellLocation* /*out*/, CEngineStream* /*indexStream*/)
    {
        return 0;
    }
    // A reader's further look-up; the core never calls it. 0 when the reader has none.
    virtual int ReadExtra(uintptr_t /*first*/, uintptr_t /*second*/) { return 0; }
    int failed = 0;   // 0 once the reader is usable
    // LRU parent of the index parts the reader keeps in the layer cache; the layer record sets
    // itself here once it holds the reader, so that it outlives them in the cache.
    CLayerCacheEntry* owner = nullptr;
};

// The records of an unpacked cell: entry i - 1 is record index i for i in 1 .. count - 1 (the
// last entry is never a record). A sparse table has null entries, which are skipped; every
// record lies inside [data, data + dataSize).
struct CCellRecordTable {
    static constexpr uint8_t kDense = 0x02;
    static constexpr uint8_t kUnusable = 0x80;
    const uint8_t* const* entries = nullptr;
    uint16_t count = 0;
    uint8_t flags = 0;
    const uint8_t* data = nullptr;
    uint32_t dataSize = 0;
};

// The unpacked data of one cell. While a compressed block is being loaded it holds the stored
// bytes read so far (engine pool); the map database's inflate fills and frees them
// (CBlockInflate), and a block destroyed between its two calls frees them here.
class CCompressedBlock {
public:
    CCompressedBlock() = default;
    CCompressedBlock(const CCompressedBlock&) = delete;
    CCompressedBlock& operator=(const CCompressedBlock&) = delete;
    virtual ~CCompressedBlock() { DropHeld(); }
    virtual void Release() = 0;   // frees the block
    // The block's records; null while it has none.
    virtual const CCellRecordTable* RecordTable() const { return nullptr; }
    void DropHeld()
    {
        EngPoolFree(held);
        held = nullptr;
        heldCount = 0;
    }
    uint32_t size = 0;            // charged to the cell
    uint8_t* held = nullptr;      // stored bytes between the two inflate calls
    uint32_t heldCount = 0;       // without the trailing length
};

// One decoder of a cell's data.
class CLayerDecoder {
public:
    virtual ~CLayerDecoder() = default;
    virtual int Load(const CLayerDecoderInput& input) = 0;   // 1 on success
    virtual uint32_t GetSize() = 0;
    void* owner = nullptr;
};

class IMapContainerServices {
public:
    virtual ~IMapContainerServices() = default;
    // mode 0, 1 or 2; null when no memory; check failed before use.
    virtual CLayerCellReader* CreateCellReader(uint32_t firstParameter, uint32_t secondParameter, CEngineStream* file,
                                               CLayerCache* cache, CLayerLockPool* lockPool, int cacheLockSlot,
                                               int mode) = 0;
    // A version 1 layer's block table; the number of blocks, -1 on failure.
    virtual int BuildBlockTable(CLayerShared* record) = 0;
    virtual void FreeBlockTable(CLayerShared* record) = 0;
    virtual void DeriveValues(uint32_t firstParameter, uint32_t secondParameter, uint16_t values[2]) = 0;
    // Null on failure.
    virtual CCompressedBlock* ReadCompressedBlock(const CLayerBlock& block, int versionFlag, uint32_t layerValue,
                                                  CLayerData* layerData) = 0;
    // A cell's header: its frame, four values (x min, y min, x max, y max in map units) whose
    // lower left corner is the origin of its records' boxes; 0 on failure. The first serves
    // version 1 layers, the second version 0 layers with the layer's integer box.
    virtual int DecodeCellHeader(uint32_t cellNumber, CLayerShared* record, CLayerData* layerData,
                                 uint32_t values[4]) = 0;
    virtual int DecodeCellHeaderBox(uint32_t cellNumber, const int32_t box[4], uint32_t values[4]) = 0;
    // The cell R-tree of a tree-indexed layer with cells, over its tree file; its pages go into
    // the cache under the record. 0 when the file is missing or refused. Services that keep no
    // trees accept the layer without one (*out null), and its box and near walks then fail.
    virtual int OpenCellTree(CLayerShared* /*record*/, CEngineStream* /*treeFile*/, CLayerCache* /*cache*/,
                             CLayerLockPool* /*lockPool*/, int /*cacheLockSlot*/, CTreePages** out)
    {
        *out = nullptr;
        return 1;
    }
    virtual void CloseCellTree(CTreePages* /*tree*/) {}
};

// Null clears; the services must outlive every use.
void EngSetMapContainerServices(IMapContainerServices* services);
IMapContainerServices* EngGetMapContainerServices();
