#include "cvnRCNetworkSuccessors.h"

#include "CArcDecoder.h"
#include "CLayerRecordField.h"
#include "CRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CSegmentRef.h"
#include "GeoFixedMetric.h"

namespace {

const CMapRoutingRecord* RecordOf(const CRoadSegment& s)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t map = s.featureId.layerWord & 0x7Fu;
    return config != nullptr && map < config->records.size() ? &config->records[map] : nullptr;
}

// The kept cost, else the length's travel time; kGeoNoTravel when the category has no speed.
uint32_t MoveCost(const CRoadSegment& segment, uint32_t length, int32_t kept)
{
    uint32_t travel = length;
    if (GeoTravelTime(segment.SpeedCategory(), travel) == kGeoNoTravel) {
        return kGeoNoTravel;
    }
    return kept > 0 ? static_cast<uint32_t>(kept) : travel;
}

}  // namespace

bool cvnRCNetworkSuccessors::MakeMove(CRoadSegment segment, cvnRCSuccessor& move, bool& travelled)
{
    travelled = false;
    // The arc decoder sets every flag bit of the node and layer words; the route bytes say
    // which hold (speed category, controlled access, toll way, ferry and the rest).
    CLayerRecordField field;
    field.Init(RecordOf(segment));
    CArcDecoder* arcs = m_network.RecordSources().arcs;
    if (segment.Source() == CRoadSegment::kSourceArc && arcs != nullptr &&
        arcs->FindSegment(segment, CArcDecoder::kMatchBoth, segment.LevelSlot())) {
        const CArcRecordDecoder& a = *arcs->Decoder();
        uint8_t bytes[kRouteByteCount] = {};
        uint32_t presence[kRouteByteCount] = {};
        for (uint32_t b = 0; b < kRouteByteCount; ++b) {
            bytes[b] = a.routeBytes[b];
            presence[b] = (a.routePresence >> b) & 1u;
        }
        field.Bind(RecordOf(segment), bytes, presence, a.flagPresent, a.flagByte);
    }
    FillSegmentBits(field, segment);

    int32_t length = -1;
    int32_t stored = -1;
    if (!m_network.GetSegmentMeasure(segment, length, stored) || length < 0) {
        return false;
    }
    move = cvnRCSuccessor{};
    move.lengthWord = static_cast<uint32_t>(length) & cvnRCSuccessor::kLengthMask;
    move.toSegment = segment;
    move.costWord = MoveCost(segment, static_cast<uint32_t>(length), stored);
    move.nodeSegment = segment;
    travelled = move.costWord != kGeoNoTravel;
    if (travelled) {
        // The road events of a timed calculation; an impassable one makes the move excluded.
        m_network.ApplyEventCosts(segment, move.costWord);
    }
    return true;
}

int cvnRCNetworkSuccessors::EnumerateSuccessors(const CRoadSegment& nodeSegment, const uint32_t (&)[9],
                                                std::vector<cvnRCSuccessor>& out)
{
    ++queries;
    if (!m_network.BeginConnectedQuery(nodeSegment, 1)) {
        return 0;
    }
    // The query's list is the geometry's: read it whole before the arcs are loaded again.
    std::vector<CRoadSegment> connected;
    CRoadSegment s;
    while (m_network.NextConnected(s)) {
        connected.push_back(s);
    }
    // The network leaves out the node segment itself, but the list is every move out of the
    // junction, whichever road arrived there: the search keeps one list per junction, and
    // tells a bend (the way back and one other) from a junction by its count.
    if (nodeSegment.IsFilled()) {
        connected.push_back(nodeSegment.Reversed());
    }
    for (const CRoadSegment& c : connected) {
        cvnRCSuccessor move;
        bool travelled = false;
        if (!MakeMove(c, move, travelled)) {
            return 0;
        }
        if (travelled) {
            out.push_back(move);
        }
    }
    return 1;
}
