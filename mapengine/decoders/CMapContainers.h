// The map data containers' services to the layer cache: a layer's cell index reader of the
// type its header selects and the block of a cell, read from the layer's cell file, inflated
// (version 1 layers) or phrase-decoded with the layer's unpack table (version 0 layers),
// expanded and indexed; the cell R-tree of a tree-indexed layer, checked whole when it opens;
// and a cell's header, its frame: the cell's rectangle (x min, y min, x max, y max, map
// units), whose lower left corner is the origin its records' boxes are relative to. A version
// 0 cell's rectangle is its grid cell in the layer's box, a version 1 cell's its box in the
// layer's tree. Block tables and packing values come from the implementation handed in;
// without one they fail.
#pragma once

#include "MapContainerServices.h"

#include <cstdint>

struct CEngLayerRecord;

class CMapContainers final : public IMapContainerServices {
public:
    explicit CMapContainers(IMapContainerServices* rest = nullptr) : m_rest(rest) {}

    // The engine's layer records, for each layer's unpack table; not owned, kept as given.
    // Without them the running engine's map data gives them.
    void SetLayerRecords(const CEngLayerRecord* records, uint32_t count);

    CLayerCellReader* CreateCellReader(uint32_t firstCell, uint32_t lastCell, CEngineStream* file, CLayerCache* cache,
                                       CLayerLockPool* lockPool, int cacheLockSlot, int mode) override;
    // The block names its layer; the layer data holds that layer's cell file. The layer value
    // becomes the block's key.
    CCompressedBlock* ReadCompressedBlock(const CLayerBlock& block, int versionFlag, uint32_t layerValue,
                                          CLayerData* layerData) override;

    int BuildBlockTable(CLayerShared* record) override;
    void FreeBlockTable(CLayerShared* record) override;
    void DeriveValues(uint32_t firstParameter, uint32_t secondParameter, uint16_t values[2]) override;
    // A cell of a tree-indexed layer: 0 when the layer has no tree or the tree no such cell.
    int DecodeCellHeader(uint32_t cellNumber, CLayerShared* record, CLayerData* layerData, uint32_t values[4]) override;
    // A grid cell of the layer's box: 0 for numbers past the grid's last level and for a box
    // whose maximum lies below its minimum.
    int DecodeCellHeaderBox(uint32_t cellNumber, const int32_t box[4], uint32_t values[4]) override;
    int OpenCellTree(CLayerShared* record, CEngineStream* treeFile, CLayerCache* cache, CLayerLockPool* lockPool,
                     int cacheLockSlot, CTreePages** out) override;
    void CloseCellTree(CTreePages* tree) override;

    // The services the engine uses unless a test installed its own.
    static void Install();

private:
    IMapContainerServices* m_rest;
    const CEngLayerRecord* m_records = nullptr;
    uint32_t m_recordCount = 0;
};
