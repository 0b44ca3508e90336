// Finds, cell by cell, the road features of a layer that have a vertex exactly at a node
// position, the node's own feature left out: how the map database follows a road network
// across features that meet at a point.
#pragma once

#include "CRecordDecoder.h"
#include "CRoadRecordDecoders.h"
#include "IRoadRecordAccess.h"

#include <cstdint>
#include <vector>

class CSegmentIndexReader {
public:
    // Over the records of one layer; the kind 13 decoder is made here (IsReady false without).
    CSegmentIndexReader(IRoadRecordAccess& access, uint32_t layerIndex);
    ~CSegmentIndexReader();
    CSegmentIndexReader(const CSegmentIndexReader&) = delete;
    CSegmentIndexReader& operator=(const CSegmentIndexReader&) = delete;

    bool IsReady() const { return m_decoder != nullptr; }
    // The cells to search (kept by the caller), the node (doubled map units) and the feature
    // to leave out (null: none).
    void Begin(const int16_t* cells, uint32_t count, int32_t doubledX, int32_t doubledY, const CFeaturePos* excluded);
    // Positions on the first listed cell; false without a list or when the layer cannot be read.
    bool Start();
    // The next feature with a vertex at the node: the decoder holding it and the vertex index.
    // False after the last cell, and when a record cannot be decoded (the walk then ends).
    bool Next(CRoadFeatureRecordDecoder*& decoder, uint32_t& vertex);
    void Close();

private:
    bool OpenCell(uint32_t listIndex);

    IRoadRecordAccess& m_access;
    uint32_t m_layer;
    CRoadFeatureRecordDecoder* m_decoder = nullptr;
    GeoMapPoint m_node{0, 0};
    CFeaturePos m_excluded;
    bool m_hasExcluded = false;
    const int16_t* m_cells = nullptr;
    uint32_t m_cellCount = 0;
    uint32_t m_listIndex = 0;
    bool m_open = false;
    std::vector<CFeaturePos> m_found;   // the open cell's features whose boxes hold the node
    size_t m_next = 0;
};
