#include "RoadNetworkEndpointMap.h"

#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "cvnRCNetworkSuccessors.h"

namespace {

constexpr double kKilometresPerDegree = 6370.0 * 0.017453292519943278;

}  // namespace

int RoadNetworkEndpointMap::FindNearestSegments(GeoPoint point, uint32_t radius, uint32_t level, uint32_t type,
                                                CNearSegmentResult& result)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr) {
        return 0;
    }
    const double kilometres = radius * config->coordScale.scale[1] * kKilometresPerDegree;
    return m_network.FindNearestSegments(point.x, point.y, kilometres, level, CRoadNetwork::kDetailedThenApproximated,
                                         type, result) != 0 &&
           result.count != 0;
}

int RoadNetworkEndpointMap::ProjectOnSegment(const CRoadSegment& segment, GeoPoint point, CNearSegmentEntry& entry)
{
    GeoPoint nearest{0.0, 0.0};
    uint32_t index = 0;
    if (!m_network.GetNearestPointOnSegment(segment, point, nearest, index) || index > 0xFFFF) {
        return 0;
    }
    entry.segment = segment;
    entry.lon = nearest.x;
    entry.lat = nearest.y;
    entry.edge = static_cast<uint16_t>(index);
    return 1;
}

double RoadNetworkEndpointMap::GetPointFraction(const CRoadSegment& segment, GeoPoint point)
{
    return PointFraction(m_network, segment, point);
}

double RoadNetworkEndpointMap::PointFraction(CRoadNetwork& network, const CRoadSegment& segment, GeoPoint point)
{
    GeoPoint nearest{0.0, 0.0};
    uint32_t index = 0;
    if (!network.GetNearestPointOnSegment(segment, point, nearest, index)) {
        return -1.0;
    }
    return network.GetPositionOnSegment(segment, point, index);
}

int RoadNetworkEndpointMap::ReadFeature(const CRoadSegment& segment, std::vector<GeoMapPoint>& shape)
{
    uint32_t count = 0;
    if (!CRoadNetwork::GetPointCount(segment, count) || count < 2) {
        return 0;
    }
    shape.assign(count, GeoMapPoint{0, 0});
    return m_network.GetShapePoints(segment, shape.data(), count);
}

int RoadNetworkEndpointMap::GetSegmentValues(const CRoadSegment& segment, uint32_t& length, uint32_t& time)
{
    // The candidates share what the search's move over the whole segment costs: the same
    // filled bits and the same kept cost or travel time, never a scale of their own.
    cvnRCSuccessor move;
    bool travelled = false;
    if (!cvnRCNetworkSuccessors(m_network).MakeMove(segment, move, travelled)) {
        return 0;
    }
    length = move.lengthWord & cvnRCSuccessor::kLengthMask;
    time = move.costWord;
    return 1;
}

void RoadNetworkEndpointMap::FillRouteBits(CRoadSegment& segment)
{
    cvnRCNetworkSuccessors(m_network).FillBits(segment);
}

int RoadNetworkEndpointMap::GetSegmentJunction(const CRoadSegment& segment, bool backward, uint32_t& mask,
                                               uint8_t& key)
{
    cvnRCSuccessor move;
    bool travelled = false;
    if (!cvnRCNetworkSuccessors(m_network).MakeMove(segment, move, travelled, backward)) {
        return 0;
    }
    mask = move.restrictionMask;
    key = move.exitKey;
    return 1;
}

int RoadNetworkEndpointMap::GetNodeSegments(const CRoadSegment& segment, std::vector<CRoadSegment>& out)
{
    out.clear();
    if (!m_network.BeginConnectedQuery(segment, 1)) {
        return 0;
    }
    CRoadSegment next;
    while (m_network.NextConnected(next)) {
        if (out.size() == kMaxNodeSegments) {
            return 0;
        }
        out.push_back(next);
    }
    return 1;
}

bool RoadNetworkEndpointMap::IsRoutableRoadLayer(uint32_t layer) { return CRoutingLayers::GetLayerKind(layer) != 0; }

int RoadNetworkEndpointMap::GetObjectSegment(const RoadObjectRequest& object, CRoadSegment& segment)
{
    CFeatureId feature;
    feature.recordNumber = object.words[1];
    feature.layerWord = static_cast<uint16_t>(object.words[0] & 0x7Fu);
    uint32_t points = 0;
    return m_geometry.FindAtEdge(feature, object.words[2], CRoadNetwork::kAllLevels, segment, points);
}
