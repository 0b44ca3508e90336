// The level query of a map set and what it reads through: the road features of given layers
// whose polylines pass through a point, the group level of a map's feature layer, and a road
// feature's segments from the map set's segment geometry.
#pragma once

#include "CFeatureAttributeBlock.h"
#include "CLevelQuery.h"

#include <cstdint>
#include <vector>

class CSegmentGeometry;
struct CLayerData;
class IRoadRecordAccess;
struct CRoadFeatureRecordDecoder;

class CMapLevelSources final : public ILevelQuerySources {
public:
    // access and geometry must outlive the sources; Ready() is false when no road-feature
    // decoder was made.
    CMapLevelSources(IRoadRecordAccess& access, CSegmentGeometry& geometry);
    ~CMapLevelSources() override;
    CMapLevelSources(const CMapLevelSources&) = delete;
    CMapLevelSources& operator=(const CMapLevelSources&) = delete;

    bool Ready() const { return m_decoder != nullptr; }

    // Layers that cannot be opened or hold no road features have no records; a record that
    // cannot be read fails the search.
    int BeginIndex(const uint16_t* layers, uint32_t layerCount, GeoMapPoint doubledPoint) override;
    int NextIndexRecord(CIndexedFeature& out) override;
    void CloseIndex() override;
    // The group level whose feature layer is the map's layer of that id.
    int LevelOfLayer(uint16_t mapIndex, uint16_t layerId, uint32_t& level) override;
    // The feature's segments at routing set `byte`.
    int QueryLayerBox(uint16_t mapIndex, uint32_t level, const CFeaturePos& address, uint8_t byte,
                      ISegmentList& out) override;

private:
    struct Found {
        std::vector<GeoMapPoint> points;
        CFeaturePos address;
        uint32_t pointIndex = 0;
        CFeatureAttributeBlock block;
    };

    IRoadRecordAccess& m_access;
    CSegmentGeometry& m_geometry;
    CRoadFeatureRecordDecoder* m_decoder = nullptr;
    std::vector<CFeaturePos> m_positions;
    std::vector<Found> m_found;
    size_t m_next = 0;
};

// The level-query slot: a level query over sources of its own.
class CLevelQueryPart final : public CMapSetPart {
public:
    CLevelQueryPart(CLayerData* layerData, IRoadRecordAccess& access, CSegmentGeometry& geometry)
        : m_sources(access, geometry), m_query(layerData, access, m_sources)
    {
    }
    bool Ready() const { return m_sources.Ready(); }
    CLevelQuery& Query() { return m_query; }

private:
    CMapLevelSources m_sources;
    CLevelQuery m_query;
};
