// The road network's record reads: what the map set's record readers hold of a segment, and
// the hand-over of its costs to the layer data's record filter.
#include "CRoadNetwork.h"

#include "CArcDecoder.h"
#include "CDateTime.h"
#include "CFeatureAttr.h"
#include "CJunctionRules.h"
#include "CKeyedRow.h"
#include "CLayerQuery.h"
#include "CLayerRecordField.h"
#include "CLevelQuery.h"
#include "CNodeDecoder.h"
#include "CRoadNetworkView.h"
#include "CRouteHelper.h"
#include "CRoutingConfig.h"
#include "CRoutingMapServices.h"
#include "CSegmentAttributeReader.h"
#include "CSegmentGeometry.h"
#include "CTimeRules.h"
#include "EngMemory.h"
#include "IRoadRecordAccess.h"
#include "MapDatabaseServices.h"
#include "RoutingMapServices.h"

#include <algorithm>

namespace {

constexpr uint16_t kNodeMask = 0x1FFF;

uint32_t MapIndexOf(const CRoadSegment& segment) { return segment.featureId.layerWord & 0x7Fu; }

const CMapRoutingRecord* RoutingRecordOf(const CRoadSegment& segment)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t map = MapIndexOf(segment);
    return config != nullptr && map < config->records.size() ? &config->records[map] : nullptr;
}

bool RunsForward(const CRoadSegment& segment) { return segment.PointIndexA() < segment.PointIndexB(); }

GeoMapPoint EndB(const CRoadSegment& segment)
{
    return {CRoadSegment::Coordinate(segment.endBx), CRoadSegment::Coordinate(segment.endBy)};
}

}  // namespace

int CRoadNetwork::GetSegmentAttributeRecord(const CRoadSegment& segment, CChainEntry& out, uint32_t* nodeIndex,
                                            int* direction)
{
    if (!segment.IsFilled())
        return 0;
    const uint32_t source = segment.Source();
    if (source == CRoadSegment::kSourceArc) {
        if (m_records.arcs == nullptr ||
            !m_records.arcs->FindSegment(segment, CArcDecoder::kMatchBoth, segment.LevelSlot()))
            return 0;
        const CArcRecordDecoder& a = *m_records.arcs->Decoder();
        out = CChainEntry{a.recordNumber, a.value, static_cast<uint16_t>((a.key.mapIndex & 0x7F) | (a.level & 7) << 7),
                          static_cast<uint16_t>(a.nodeA & kNodeMask), static_cast<uint16_t>(a.nodeB & kNodeMask)};
        if (direction != nullptr)
            *direction = RunsForward(segment) ? 1 : 0;
        return 1;
    }
    if (source == CRoadSegment::kSourceNone)
        return 0;
    // Chain pieces keep their node records at the bottom level only.
    if (segment.LevelSlot() != 0)
        return 1;
    CSegmentAttributeRecord record;
    uint32_t entry = 0;
    if (m_nodes == nullptr || m_attributes == nullptr || !m_attributes->GetSegmentRecord(segment, &record) ||
        !m_nodes->GetSegmentNode(segment, CFeatureAttr::ExtraBytes(record.block), &entry) ||
        entry >= m_nodes->GetEntryCount())
        return 0;
    out = m_nodes->Decoder()->entries[entry];
    if (nodeIndex != nullptr)
        *nodeIndex = entry;
    if (direction != nullptr)
        *direction = RunsForward(segment) == ((out.firstNode & kNodeMask) < (out.secondNode & kNodeMask)) ? 1 : 0;
    return 1;
}

int CRoadNetwork::GetRestrictionRecord(const CRoadSegment& segment, CRulePairList& list)
{
    list.Clear();
    if (!segment.IsFilled() || !segment.HasRestrictionRecord() || m_records.rules == nullptr)
        return 0;
    return m_records.rules->ListKind2Rules(EndB(segment), MapIndexOf(segment), list);
}

int CRoadNetwork::GetTimeRestriction(const CRoadSegment& segment, const CTimeWindow& time, uint32_t& code)
{
    code = 2;
    if (!segment.IsFilled() || (segment.attributes & CRoadSegment::kTimeDay) == 0 || m_records.rules == nullptr ||
        m_records.arcs == nullptr || segment.Source() != CRoadSegment::kSourceArc)
        return 0;
    // The rules name the segment by its arm at the junction of its end B.
    if (!m_records.arcs->FindSegment(segment, CArcDecoder::kMatchBoth, segment.LevelSlot()))
        return 0;
    const CArcRecordDecoder& a = *m_records.arcs->Decoder();
    const uint8_t arm = RunsForward(segment) ? a.armB : a.armA;
    return m_records.rules->GetTimeAccess(segment, arm, time, code);
}

int CRoadNetwork::GetSegmentTimeInfo(const CRoadSegment& segment, const CDateTime& date, uint16_t& value)
{
    if (!segment.IsFilled() || m_records.view == nullptr)
        return 0;
    CFeaturePos key{};
    const uint32_t source = segment.Source();
    if (source == CRoadSegment::kSourceArc) {
        if (m_records.arcs == nullptr ||
            !m_records.arcs->FindSegment(segment, CArcDecoder::kMatchBoth, segment.LevelSlot()))
            return 0;
        key = m_records.arcs->Decoder()->key;
    } else if (source == CRoadSegment::kSourceNone) {
        return 0;
    } else if (segment.LevelSlot() == 0) {
        CSegmentAttributeRecord record;
        uint32_t entry = 0;
        if (m_nodes == nullptr || m_attributes == nullptr || !m_attributes->GetSegmentRecord(segment, &record) ||
            !m_nodes->GetSegmentNode(segment, CFeatureAttr::ExtraBytes(record.block), &entry))
            return 0;
        key = m_nodes->Decoder()->key;
    }
    uint8_t table[24] = {};
    if (!m_records.view->QueryCells(MapIndexOf(segment), segment.LevelSlot(), key, RunsForward(segment) ? 0 : 1,
                                    date.GetDayClass(), table, sizeof table))
        return 0;
    value = date.GetTableValue(table);
    return 1;
}

int CRoadNetwork::GetSegmentMeasure(const CRoadSegment& segment, int32_t& length, int32_t& value, int32_t* flag)
{
    length = -1;
    value = -1;
    if (flag != nullptr)
        *flag = -1;
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || !segment.IsFilled())
        return 0;
    uint32_t count = 0;
    const GeoMapPoint* shape = m_geometry.GetEnds(segment, count);
    if (shape != nullptr && count >= 2) {
        double metres = 0.0;
        bool measured = true;
        for (uint32_t i = 1; i < count && measured; ++i) {
            uint32_t d = 0;
            measured = CRoutingConfig::CosLatDistance(config->cosLat, shape[i - 1].x, shape[i - 1].y, shape[i].x,
                                                      shape[i].y, &d, nullptr) != 0;
            metres += d;
        }
        if (measured)
            length = static_cast<int32_t>(
                std::min<uint32_t>(CRoutingMapServices{}.DistanceToLength(metres * 0.001), INT32_MAX));
    }
    uint32_t cost = 0;
    uint32_t second = 0;
    uint32_t costFlag = 0;
    if (m_records.segments != nullptr && m_records.segments->GetSegmentCost(segment, &cost, &second, &costFlag)) {
        value = static_cast<int32_t>(std::min<uint32_t>(cost, INT32_MAX));
        if (flag != nullptr)
            *flag = static_cast<int32_t>(costFlag);
    }
    return length >= 0 || value >= 0 ? 1 : 0;
}

int CRoadNetwork::GetSegmentShapeEntries(const CRoadSegment& segment, CShapeEntryArray** holder)
{
    if (holder == nullptr || *holder == nullptr)
        return 0;
    CShapeEntryArray::Clear(holder);
    uint32_t entryValue = 0;
    uint32_t kind = 0;
    if (!segment.IsFilled() || m_records.routeHelper == nullptr ||
        !m_records.routeHelper->FindEndEntry(segment, &entryValue, &kind))
        return 0;
    auto* entry = static_cast<CShapeEntry*>(EngPoolAllocPlain(sizeof(CShapeEntry)));
    if (entry == nullptr)
        return 0;
    const uint32_t a = segment.PointIndexA();
    const uint32_t b = segment.PointIndexB();
    *entry = CShapeEntry{static_cast<int32_t>(entryValue), static_cast<uint16_t>(std::min(a, b)),
                         static_cast<uint16_t>(std::max(a, b)), static_cast<uint8_t>(kind)};
    (*holder)->entries = entry;
    (*holder)->count = 1;
    return 1;
}

int CRoadNetwork::QueryLayerBox(uint32_t level, const CMapBox& box, uint32_t type, ISegmentVisitor& visitor,
                                int* stop)
{
    if (m_records.segments == nullptr)
        return 0;
    int stopped = 0;
    const int r = m_records.segments->QuerySegmentsInBox(box, level, type, visitor, &stopped, 0);
    if (stop != nullptr)
        *stop = stopped;
    return r;
}

int CRoadNetwork::QueryLayerLevel(uint32_t layerIndex, uint32_t cellNumber, uint32_t recordIndex,
                                  const uint16_t* layers, uint32_t layerCount, uint8_t byte, ISegmentList& visitor)
{
    if (m_records.levels == nullptr)
        return 0;
    return m_records.levels->Run(layerIndex, cellNumber, recordIndex, layers, layerCount, byte, visitor);
}

int CRoadNetwork::OpenArcLayerCursor(uint32_t layer, uint32_t level, CLayerQuery& cursor)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || layer >= config->records.size() || m_records.access == nullptr)
        return 0;
    const CMapRoutingRecord& record = config->records[layer];
    if (record.mapType == CMapRoutingRecord::kApproximated || level >= kRoutingMaxSets ||
        record.rdbLayers[level] == CArcDecoder::kNoLayer)
        return 0;
    uint8_t kind = 0;
    uint16_t layerId = 0;
    uint16_t mapIndex = 0;
    if (!m_records.access->GetLayerInfo(record.rdbLayers[level], &kind, &layerId, &mapIndex) ||
        kind != CArcRecordDecoder::kKind)
        return 0;
    return cursor.Open(record.rdbLayers[level], m_records.layerData);
}

int CRoadNetwork::BindSegmentAttributes(const CRoadSegment& segment, CLayerRecordField& field)
{
    const CMapRoutingRecord* record = RoutingRecordOf(segment);
    field.Init(record);
    if (!segment.IsFilled() || record == nullptr)
        return 0;
    // An arc carries its feature's route bytes; other segments read their attributes' defaults.
    if (segment.Source() == CRoadSegment::kSourceArc && m_records.arcs != nullptr &&
        m_records.arcs->FindSegment(segment, CArcDecoder::kMatchBoth, segment.LevelSlot())) {
        const CArcRecordDecoder& a = *m_records.arcs->Decoder();
        uint8_t bytes[kRouteByteCount] = {};
        uint32_t presence[kRouteByteCount] = {};
        for (uint32_t b = 0; b < kRouteByteCount; ++b) {
            bytes[b] = a.routeBytes[b];
            presence[b] = (a.routePresence >> b) & 1u;
        }
        field.Bind(record, bytes, presence, a.flagPresent, a.flagByte);
    }
    return 1;
}

int CRoadNetwork::BindSegmentLabelByte(const CRoadSegment& segment, CLayerNameField& field)
{
    const CMapRoutingRecord* record = RoutingRecordOf(segment);
    field.Init(record, nullptr);
    if (!segment.IsFilled() || record == nullptr)
        return 0;
    CSegmentAttributeRecord feature;
    if (m_attributes != nullptr && m_attributes->GetSegmentRecord(segment, &feature))
        field.Init(record, &feature.recordByte);
    return 1;
}

int CRoadNetwork::GetSegmentCostRecord(const CRoadSegment& segment, CSegmentCostRecord& out, CLayerRecordField& field,
                                       bool* reversed)
{
    const uint32_t direction = segment.DirectionCode();
    uint32_t cost = 0;
    uint32_t second = 0;
    uint32_t flag = 0;
    if (!segment.IsFilled() || direction == CRoadSegment::kClosed || m_records.segments == nullptr ||
        !m_records.segments->GetSegmentCost(segment, &cost, &second, &flag))
        return 0;
    BindSegmentAttributes(segment, field);
    out.layer = static_cast<uint16_t>(segment.LayerId());
    out.forwardCost = cost;
    out.backwardCost = direction == CRoadSegment::kBothWays ? cost : CSegmentCostRecord::kNotAllowed;
    out.value = static_cast<uint16_t>(segment.Level());
    out.attributes = &field;
    if (reversed != nullptr)
        *reversed = direction == CRoadSegment::kOneWayBToA;
    const CLayerData* layerData = m_records.layerData;
    if (layerData == nullptr || layerData->recordFilter == nullptr)
        return 1;
    return layerData->recordFilter(out) != 0 ? 1 : 0;
}

int CRoadNetwork::ApplyEventCosts(const CRoadSegment& segment, uint32_t& cost) const
{
    return m_records.keyedRow != nullptr ? m_records.keyedRow->ApplyCosts(segment, cost) : 0;
}

int CRoadNetwork::HasTimeRuleData() const
{
    return m_records.timeRules != nullptr && m_records.timeRules->Count() != 0 ? 1 : 0;
}
