// How the road-record holders reach the layers: the records of a layer at a point, a record
// loaded into a decoder, and a layer's record kind and id. CLayerRecordAccess answers from
// the node's layer data; tests answer from a fixture road network.
#pragma once

#include "CRecordDecoder.h"
#include "GeoTypes.h"

#include <cstdint>
#include <vector>

struct CLayerData;

class IRoadRecordAccess {
public:
    virtual ~IRoadRecordAccess() = default;
    // The positions of the layer's records with a line end at the point (map units), in layer
    // order; 0 when the layer cannot be opened.
    virtual int FindAtPoint(uint32_t layerIndex, GeoMapPoint point, std::vector<CFeaturePos>& out) = 0;
    // The positions of the layer's records whose boxes hold the point, wherever in the box it
    // lies, in layer order; 0 when the layer cannot be opened. Records kept at points, whose
    // boxes are their points, answer as FindAtPoint.
    virtual int FindBoxesAt(uint32_t layerIndex, GeoMapPoint point, std::vector<CFeaturePos>& out)
    {
        return FindAtPoint(layerIndex, point, out);
    }
    // The same within one cell of the layer.
    virtual int SeekPoint(uint32_t layerIndex, uint32_t cellNumber, GeoMapPoint point, std::vector<CFeaturePos>& out)
    {
        if (!FindAtPoint(layerIndex, point, out)) {
            return 0;
        }
        std::erase_if(out, [cellNumber](const CFeaturePos& pos) { return pos.cellNumber != cellNumber; });
        return 1;
    }
    // The positions of the layer's records whose boxes meet a box in degrees, in layer order;
    // 0 when the layer cannot be opened.
    virtual int FindInGeoBox(uint32_t layerIndex, const CGeoBox& box, std::vector<CFeaturePos>& out) = 0;
    // Loads the record at pos; the caller reads the decoder's failed flag.
    virtual void Load(CRecordDecoder* decoder, const CFeaturePos& pos) = 0;
    // 1 with the layer's record kind, layer id and map index; 0 for an unknown layer.
    virtual int GetLayerInfo(uint32_t layerIndex, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex) = 0;
};

class CLayerRecordAccess final : public IRoadRecordAccess {
public:
    explicit CLayerRecordAccess(CLayerData* layerData) : m_layerData(layerData) {}
    int FindAtPoint(uint32_t layerIndex, GeoMapPoint point, std::vector<CFeaturePos>& out) override;
    int FindBoxesAt(uint32_t layerIndex, GeoMapPoint point, std::vector<CFeaturePos>& out) override;
    int SeekPoint(uint32_t layerIndex, uint32_t cellNumber, GeoMapPoint point, std::vector<CFeaturePos>& out) override;
    int FindInGeoBox(uint32_t layerIndex, const CGeoBox& box, std::vector<CFeaturePos>& out) override;
    void Load(CRecordDecoder* decoder, const CFeaturePos& pos) override;
    int GetLayerInfo(uint32_t layerIndex, uint8_t* recordKind, uint16_t* layerId, uint16_t* mapIndex) override;

private:
    CLayerData* m_layerData;
};
