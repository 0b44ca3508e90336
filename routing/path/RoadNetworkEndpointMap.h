// The endpoint search's view of a map set's road network. The maps carry no tile index yet, so
// the growing search finds nothing here and the nearest-segment evaluation does the work.
#pragma once

#include "EndpointSearch.h"

class ISegmentGeometry;

class RoadNetworkEndpointMap final : public IEndpointSearchMap {
public:
    // Most segments read at one node; a node with more is refused.
    static constexpr uint32_t kMaxNodeSegments = 64;

    RoadNetworkEndpointMap(CRoadNetwork& network, ISegmentGeometry& geometry) : m_network(network), m_geometry(geometry)
    {
    }

    // The radius in map units becomes the network's kilometres through the coordinate scale;
    // the search's type goes as the query's value, the detailed network asked first.
    int FindNearestSegments(GeoPoint point, uint32_t radius, uint32_t level, uint32_t type,
                            CNearSegmentResult& result) override;
    int ProjectOnSegment(const CRoadSegment& segment, GeoPoint point, CNearSegmentEntry& entry) override;
    double GetPointFraction(const CRoadSegment& segment, GeoPoint point) override;
    // The same over any road network: the route path asks it too.
    static double PointFraction(CRoadNetwork& network, const CRoadSegment& segment, GeoPoint point);
    int ReadFeature(const CRoadSegment& segment, std::vector<GeoMapPoint>& shape) override;
    // The length and cost of the route search's move over the whole segment.
    int GetSegmentValues(const CRoadSegment& segment, uint32_t& length, uint32_t& time) override;
    int GetSegmentJunction(const CRoadSegment& segment, bool backward, uint32_t& mask, uint8_t& key) override;
    // As the search's move over the segment fills them.
    void FillRouteBits(CRoadSegment& segment) override;
    int GetNodeSegments(const CRoadSegment& segment, std::vector<CRoadSegment>& out) override;
    int SearchTileIndex(GeoMapPoint, int32_t, std::vector<TileIndexResult>&, uint32_t) override { return 0; }
    int QueryTileIndex(const TileIndexResult&, std::vector<CRoadSegment>&) override { return 0; }
    // A layer with a detailed or approximated road network.
    bool IsRoutableRoadLayer(uint32_t layer) override;
    // Words 0 to 2: layer, record number, edge of the feature's shape.
    int GetObjectSegment(const RoadObjectRequest& object, CRoadSegment& segment) override;

private:
    CRoadNetwork& m_network;
    ISegmentGeometry& m_geometry;
};
