#include "cvnRCNetworkSuccessors.h"

#include "CArcDecoder.h"
#include "CLayerRecordField.h"
#include "CRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CSegmentRef.h"
#include "GeoFixedMetric.h"
#include "IJunctionData.h"
#include "cvnRCSuccessorGenerator.h"

#include <utility>
#include <vector>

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

bool cvnRCNetworkSuccessors::FillJunctionWords(const CRoadSegment& segment, bool backward, cvnRCSuccessor& move)
{
    IJunctionData* junctions = m_network.Junctions();
    if (junctions == nullptr) {
        return true;
    }
    const uint32_t level = segment.LevelSlot();
    CJunctionWords far;
    uint8_t entry = cvnRCSuccessor::kNoKey;
    if (!junctions->GetJunctionWords(segment, 1, level, far) || !junctions->GetKeyByte(segment.Reversed(), level, entry)) {
        return false;
    }
    move.entryKey = entry;
    move.exitKey = far.keyByte;
    if (!backward) {
        move.restrictionMask = far.turnMask;
        return true;
    }
    // The backward front leaves the far junction along arcs the route arrives by: each arc
    // whose own mask forbids turning into this move is forbidden there.
    uint32_t mask = 0;
    if (far.keyByte < 32) {
        const GeoMapPoint junction{CRoadSegment::Coordinate(segment.endBx), CRoadSegment::Coordinate(segment.endBy)};
        if (!junctions->BeginArcsAt(junction, segment.LayerId(), level)) {
            return false;
        }
        // Read whole first: the words of each arc load other records.
        std::vector<std::pair<CRoadSegment, uint8_t>> arcs;
        CRoadSegment arc;
        uint8_t key = cvnRCSuccessor::kNoKey;
        while (junctions->NextArcAt(arc, key)) {
            if (key < 32) {
                arcs.emplace_back(arc, key);
            }
        }
        for (const auto& [in, inKey] : arcs) {
            CJunctionWords words;
            if (!junctions->GetJunctionWords(in, 1, level, words)) {
                return false;
            }
            if ((words.turnMask >> far.keyByte & 1u) != 0) {
                mask |= 1u << inKey;
            }
        }
    }
    move.restrictionMask = mask;
    return true;
}

namespace {

// The arc decoder sets every flag bit of the node and layer words; the route bytes say which
// hold (speed category, controlled access, toll way, ferry and the rest).
bool BindArcField(CRoadNetwork& network, const CRoadSegment& segment, CLayerRecordField& field)
{
    CArcDecoder* arcs = network.RecordSources().arcs;
    if (segment.Source() != CRoadSegment::kSourceArc || arcs == nullptr ||
        !arcs->FindSegment(segment, CArcDecoder::kMatchBoth, segment.LevelSlot())) {
        return false;
    }
    const CArcRecordDecoder& a = *arcs->Decoder();
    uint8_t bytes[kRouteByteCount] = {};
    uint32_t presence[kRouteByteCount] = {};
    for (uint32_t b = 0; b < kRouteByteCount; ++b) {
        bytes[b] = a.routeBytes[b];
        presence[b] = (a.routePresence >> b) & 1u;
    }
    field.Bind(RecordOf(segment), bytes, presence, a.flagPresent, a.flagByte);
    return true;
}

}  // namespace

bool cvnRC_FillArcBits(CRoadNetwork& network, CRoadSegment& segment)
{
    CLayerRecordField field;
    field.Init(RecordOf(segment));
    if (!BindArcField(network, segment, field)) {
        return false;
    }
    FillSegmentBits(field, segment);
    return true;
}

void cvnRCNetworkSuccessors::FillBits(CRoadSegment& segment)
{
    // Without its arc the segment takes the record's defaults.
    CLayerRecordField field;
    field.Init(RecordOf(segment));
    BindArcField(m_network, segment, field);
    FillSegmentBits(field, segment);
}

bool cvnRCNetworkSuccessors::MakeMove(CRoadSegment segment, cvnRCSuccessor& move, bool& travelled, bool backward)
{
    travelled = false;
    FillBits(segment);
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
    if (!FillJunctionWords(segment, backward, move)) {
        return false;
    }
    travelled = move.costWord != kGeoNoTravel;
    if (travelled) {
        // The road events of a timed calculation; an impassable one makes the move excluded.
        m_network.ApplyEventCosts(segment, move.costWord);
    }
    return true;
}

int cvnRCNetworkSuccessors::EnumerateSuccessors(const CRoadSegment& nodeSegment, const uint32_t (&query)[9],
                                                std::vector<cvnRCSuccessor>& out)
{
    const bool backward = query[cvnRCSuccessorGenerator::kDirection] == 0;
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
        if (!MakeMove(c, move, travelled, backward)) {
            return 0;
        }
        if (travelled) {
            out.push_back(move);
        }
    }
    return 1;
}
