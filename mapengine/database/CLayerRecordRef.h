// Access of the map database to the layer records of the layer cache: the files of a record,
// the block location of a cell through the record's block reader, and a reference holder that
// keeps a record from being given back while it is used.
#pragma once

#include <cstdint>
#include <string>

struct CEngineStream;
struct CLayerBlock;
struct CLayerData;
class CLayerShared;

class CLayerEntry {
public:
    // The layer's cell file / record-index file in the layer data, or null when the layer data
    // has no streams for the record's layer.
    static CEngineStream* GetFirstFile(const CLayerShared* record, CLayerData* layerData);
    static CEngineStream* GetSecondFile(const CLayerShared* record, CLayerData* layerData);
    // Passes both values to the block reader's extra look-up; 0 without a reader.
    static int ReadExtra(CLayerShared* record, uintptr_t first, uintptr_t second);
    static void AddRef(CLayerShared* record);
    static void Release(CLayerShared* record);
    // "LPD ow=%X  " with the record's cache, then the record's own dump.
    static void DebugText(CLayerShared* record, std::string& out);
};

class CLayerRecordRef {
public:
    CLayerRecordRef() = default;
    ~CLayerRecordRef() { Release(this); }
    CLayerRecordRef(const CLayerRecordRef&) = delete;
    CLayerRecordRef& operator=(const CLayerRecordRef&) = delete;

    // Where the cell's block lies, through the record's block reader. The record is loaded
    // (under its key and the cache lock, as the cache loads it) when it is not, and holds one
    // reference while the reader looks, so the cache cannot give it back meanwhile. 1 with
    // *block filled; 0 without files, when the record cannot be loaded or the cell is absent.
    static int ReadBlock(CLayerShared* record, uint32_t cellNumber, CLayerBlock* block, CLayerData* layerData);

    // Drops the reference and clears the pointer.
    static void Release(CLayerRecordRef* ref);
    // References the source's record first, then drops the destination's, so a ref assigned
    // to itself keeps its record.
    static void Assign(CLayerRecordRef* destination, const CLayerRecordRef* source);
    // Takes a reference on record (null clears).
    void Set(CLayerShared* record);

    CLayerShared* record = nullptr;
};
