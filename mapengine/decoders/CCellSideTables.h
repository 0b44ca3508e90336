// A feature's records in its cell's auxiliary tables: the fixed-size traffic history record of
// a feature (the attribute form, kind 1) and the value ranges along a segment (the list form,
// kind 2). The feature's record index within its cell is the tables' key.
//
// The tables are made by the layer cache on first use (CAuxTableFactory); a table's reads go
// one at a time, under the keyed lock of its pair's stream.
#pragma once

#include "CAuxLayerTables.h"
#include "CRoadNetworkView.h"

#include <cstdint>
#include <vector>

struct CLayerData;

class CCellSideTables final : public ICellAttributeSource {
public:
    // The reader's layer data (files and inflate work area); it must outlive the reader.
    explicit CCellSideTables(CLayerData* layerData) : m_layerData(layerData) {}

    // The feature's record of kind index (0 to 2) in block selector of its cell's traffic
    // table: at most size bytes copied, *length the record's size. 0 when the layer has no
    // traffic pair, the cell no table, or the feature no such record.
    int ReadCellAttribute(uint32_t layerIndex, const CFeaturePos& feature, uint32_t selector, uint32_t index,
                          uint8_t* out, uint32_t size, uint32_t* length) override;
    // The record kind of a layer of the process's layer cache; 0 for an unknown layer.
    uint8_t LayerKind(uint32_t layerIndex) override;

    // The spans of the feature's range runs between the segment's two end nodes (its point
    // indexes along the feature): the first run when the segment runs forward (end A before
    // end B), else the second. 1 when out is not empty; 0 when the layer has no range pair,
    // the cell no table or the feature no spans there.
    int ReadCellList(uint32_t layerIndex, const CFeaturePos& feature, uint16_t nodeA, uint16_t nodeB,
                     std::vector<CRangeSpan>* out);

private:
    CLayerData* m_layerData;
};
