// What the layer cache uses of the map database: the layer data of a context, the layer
// cursor, a handed-in cell header and the decoder factory. The map database installs its
// implementation with EngSetMapDatabaseServices; tests install doubles.
#pragma once

#include <cstdint>

struct CEngineStream;
class CLayerCell;
class CLayerCellReader;
class CLayerDecoder;
class CLayerShared;
struct CSegmentCostRecord;

// Files of a layer in the layer data's stream table, three per layer.
constexpr uint32_t kLayerFilesPerLayer = 3;
constexpr uint32_t kLayerFileCells = 0;    // header and cell blocks
constexpr uint32_t kLayerFileIndex = 1;    // record index
constexpr uint32_t kLayerFileTree = 2;     // cell R-tree of a tree-indexed layer

// Per-kind callback slots of the layer data that give a loaded cell its two values.
constexpr uint32_t kLayerKindCallbackSlots = 6;
constexpr uint32_t kLayerCallbackFirstValue = 3;    // record kinds 17 and 18
constexpr uint32_t kLayerCallbackSecondValue = 5;   // record kind 13

using LayerCellValueFn = uint32_t (*)(uint32_t mapIndex, uint32_t layerIndex, uint32_t cellNumber);

class CLayerCache;
struct CDecoderSet;
struct CDecoderWorkArea;
struct CLayerDataBuffers;
struct CInflateWorkArea;

// The per-context bundle every reader of map features needs: the open layer files, a decoder
// set, a decoder work area, record buffers and the layer cache. The engine makes one root when
// it opens; every context a session clones opens a further one on it, which shares the root's
// cache and, unless it holds copies of its own (mode 2), its streams. The map service creates,
// opens and closes them (CLayerDataServices); the layer cache reads and writes the rest.
struct CLayerData {
    // Applied to each road segment's costs; the map set installs the routing configuration's
    // hook when "routing.cfg" asks for it. 1 keeps the segment.
    using RecordFilterFn = int (*)(CSegmentCostRecord& segment);

    CEngineStream* streams = nullptr;   // kLayerFilesPerLayer records per layer
    uint32_t layerCount = 0;
    LayerCellValueFn kindCallbacks[kLayerKindCallbackSlots] = {};
    uint32_t cellValues[2] = {};        // the two values of the cell loaded last
    RecordFilterFn recordFilter = nullptr;

    uint8_t ownsStreamCopies = 0;       // 1: streams are this one's duplicates (mode 2)
    uint8_t isClone = 0;
    int32_t users = 0;                  // layer data opened on this one as root, under engine lock 0
    CLayerData* root = nullptr;         // a root points to itself
    int32_t mode = 0;                   // open mode != 0
    int16_t current = -1;
    CDecoderSet* decoders = nullptr;
    CDecoderWorkArea* workArea = nullptr;
    CLayerDataBuffers* buffers = nullptr;
    CLayerCache* cache = nullptr;       // owned by the root
    CInflateWorkArea* inflateArea = nullptr;   // the map database's; null: inflate uses the pool
    void* userData = nullptr;

    // A block reader (mode 0) over the file with the record's packing parameters and the
    // cache's locks; 1 with *out set, else 0.
    static int CreateBlockReader(CLayerShared* record, CEngineStream* file, CLayerCellReader** out);
};

// A reader's position on one layer and, while it reads one, one cell of it.
struct CLayerCursor {
    CLayerShared* record = nullptr;   // holds one reference
    CLayerData* layerData = nullptr;
    uint16_t mapIndex = 0;
    uint16_t cellNumber = 0;
    CLayerCell* cell = nullptr;       // holds one reference

    // 1 when the cursor holds the layer's record; -1 only resets the cursor.
    static int Open(int layerIndex, CLayerCursor* cursor, CLayerData* layerData);
    // Drops the cell, then the record.
    static void Close(CLayerCursor* cursor);
    // Drops only the cell.
    static void DropCell(CLayerCursor* cursor);
};

// A cell header record handed in by a reader that already has it.
struct CCellHeaderRecord {
    uint32_t values[4] = {};
};

// What a decoder is built from: the layer's decoder configuration of the kind and the cell.
struct CLayerDecoderInput {
    uintptr_t configuration = 0;
    CLayerCell* cell = nullptr;
    CLayerData* layerData = nullptr;   // of the reader that asked for the decoder
};

class IMapDatabaseServices {
public:
    virtual ~IMapDatabaseServices() = default;
    // A new decoder of kind 0, 1 or 2, or null.
    virtual CLayerDecoder* CreateDecoder(int kind) = 0;
    // 1 when the input could be prepared.
    virtual int PrepareDecoderInput(int kind, uintptr_t configuration, CLayerCell* cell, CLayerDecoderInput* input) = 0;
    // Loads the header record before its values are taken; 1 on success.
    virtual int EnsureLoaded(CCellHeaderRecord* header) = 0;
};

// Null clears; the services must outlive every use.
void EngSetMapDatabaseServices(IMapDatabaseServices* services);
IMapDatabaseServices* EngGetMapDatabaseServices();
