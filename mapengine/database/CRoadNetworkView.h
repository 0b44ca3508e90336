// The map set's view of a feature's packed class codes: the 3-bit codes in the side table of an
// arc layer's cell, spread through the class table into a byte per destination. One query
// session's thread only.
#pragma once

#include "CMapSet.h"
#include "CRecordDecoder.h"

#include <cstdint>

// The side tables of the layers' cells: a copy of the fixed-size record of a feature for a
// selector and index (the decoders' side-table reader behind it).
class ICellAttributeSource {
public:
    virtual ~ICellAttributeSource() = default;
    // 1 with up to size bytes of the record copied to out and their count; 0 when the cell or
    // record has none.
    virtual int ReadCellAttribute(uint32_t layerIndex, const CFeaturePos& feature, uint32_t selector, uint32_t index,
                                  uint8_t* out, uint32_t size, uint32_t* length) = 0;
    // The layer's record kind; 0 for an unknown layer.
    virtual uint8_t LayerKind(uint32_t layerIndex) = 0;
};

class CRoadNetworkView final : public CMapSetPart {
public:
    static constexpr uint32_t kRequestBytes = 24;

    // source must outlive the view.
    explicit CRoadNetworkView(ICellAttributeSource& source) : m_source(source) {}

    // The class codes of a feature of map layerSet in the arc layer of routingSet, unpacked into
    // out (outSize bytes); 1 when the side-table record was read and unpacked.
    int QueryCells(uint32_t layerSet, uint32_t routingSet, const CFeaturePos& feature, uint32_t selector,
                   uint32_t index, uint8_t* out, uint32_t outSize);
    // Unpacks a packed array of the class table's length; UnpackIfOne only for selector 1.
    static int Unpack(const uint8_t* packed, uint32_t packedLength, uint8_t* out, uint32_t outSize);
    static int UnpackIfOne(const uint8_t* packed, uint32_t packedLength, uint32_t selector, uint8_t* out,
                           uint32_t outSize);
    // Field index of width bits (at bit index x width from the low bit of byte 0), shifted down
    // but not masked to the width: the bits of the bytes it spans stay above it. A field never
    // reads a byte it does not reach into.
    static uint32_t GetBits(const uint8_t* data, uint32_t index, uint32_t width);

    // The last side-table record read.
    const uint8_t* Request() const { return m_request; }

private:
    ICellAttributeSource& m_source;
    uint8_t m_request[kRequestBytes] = {};
};
