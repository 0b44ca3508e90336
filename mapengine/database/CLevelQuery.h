// Turns a polyline feature (record kind 13) whose course runs along roads of the routable maps
// into the road segments that cover it, in the polyline's direction: stretch by stretch, the
// road feature that shares the stretch hands over its segments between the shared vertices.
#pragma once

#include "CFeatureAttributeBlock.h"
#include "CMapSet.h"
#include "CRecordDecoder.h"
#include "GeoTypes.h"
#include "ISegmentList.h"

#include <cstdint>
#include <vector>

class IRoadRecordAccess;
struct CLayerData;

// A road feature record the segment index yields at a vertex.
struct CIndexedFeature {
    const GeoMapPoint* points = nullptr;
    uint32_t count = 0;
    CFeaturePos address;
    uint32_t pointIndex = 0;                     // where the record holds the point asked for
    const CFeatureAttributeBlock* block = nullptr;
    uint32_t chainRecord = 0;                    // the chain key: the feature as chains name it
    uint16_t chainValue = 0;
};

// The segment index reader and the road network as the level query needs them.
class ILevelQuerySources {
public:
    virtual ~ILevelQuerySources() = default;
    // Positions the index on the road features of the layers whose polylines pass through the
    // point (doubled map units); 1 on success.
    virtual int BeginIndex(const uint16_t* layers, uint32_t layerCount, GeoMapPoint doubledPoint) = 0;
    // 0 at the end; the record stays valid until the next call or CloseIndex.
    virtual int NextIndexRecord(CIndexedFeature& out) = 0;
    virtual void CloseIndex() = 0;
    // The routing level of a map's layer; 0 when the layer is not a routing layer.
    virtual int LevelOfLayer(uint16_t mapIndex, uint16_t layerId, uint32_t& level) = 0;
    // The road feature's segments in record order; 0 when none.
    virtual int QueryLayerBox(uint16_t mapIndex, uint32_t level, const CFeaturePos& address, uint8_t byte,
                              ISegmentList& out) = 0;
};

class CLevelQuery final : public CMapSetPart {
public:
    // access and sources must outlive the query.
    CLevelQuery(CLayerData* layerData, IRoadRecordAccess& access, ILevelQuerySources& sources);
    ~CLevelQuery() override;
    CLevelQuery(const CLevelQuery&) = delete;
    CLevelQuery& operator=(const CLevelQuery&) = delete;

    // 1 when every stretch was covered and the visitor took every segment (a polyline of one
    // vertex covers nothing and answers 1).
    int Run(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex, const uint16_t* layers,
            uint32_t layerCount, uint8_t byte, ISegmentList& visitor);
    int LoadFeature(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex, const uint16_t* layers,
                    uint32_t layerCount);
    // The road feature sharing the stretch from vertex i: its start and end vertex and the
    // polyline's vertex where the shared stretch ends.
    int MatchStretch(uint32_t i, uint32_t& start, uint32_t& end, uint32_t& polylineEnd);
    int ListStretch(uint32_t a, uint32_t b, uint8_t byte, ISegmentList& visitor);

private:
    bool Equal(const GeoMapPoint& a, uint32_t polylineIndex) const;

    IRoadRecordAccess& m_access;
    ILevelQuerySources& m_sources;
    CRecordDecoder* m_decoder = nullptr;
    std::vector<GeoMapPoint> m_polyline;
    const uint16_t* m_layers = nullptr;
    uint32_t m_layerCount = 0;
    // The road feature matched last, copied out of the index.
    std::vector<GeoMapPoint> m_feature;
    CFeaturePos m_featureAddress;
};
