#include "CArcDecoder.h"

#include "CDecoderSet.h"
#include "CRoutingConfig.h"
#include "IRoadRecordAccess.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kNodeFlags = 0xE000;       // bits 13-15 of a segment's node words
constexpr uint16_t kLayerWordFlags = 0xFC00;  // bits 10-15 of the feature id's layer word
constexpr uint32_t kLevelBits = 0x7;
constexpr uint32_t kOneWayShift = 3;
constexpr uint32_t kSourceMask = 0x60;        // bits 5-6: where the segment came from
constexpr uint32_t kSourceArc = 0x20;         // binary 01
constexpr uint32_t kFirstEndOpen = 0x80;      // bit 7
constexpr uint32_t kSecondEndOpen = 0x100;    // bit 8
constexpr uint32_t kBit10 = 0x400;

int32_t Doubled(int32_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) << 1);
}

const CMapRoutingRecord* RoutingRecord(uint32_t mapIndex)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || mapIndex >= config->records.size()) {
        return nullptr;
    }
    return &config->records[mapIndex];
}

}  // namespace

CArcDecoder::CArcDecoder(CLayerData* layerData, IRoadRecordAccess& access) : m_access(access)
{
    CRecordDecoder* d = CreateRecordDecoder(CArcRecordDecoder::kKind);
    m_decoder = dynamic_cast<CArcRecordDecoder*>(d);
    if (m_decoder == nullptr) {
        CRecordDecoder::Destroy(d);
        return;
    }
    m_decoder->owner = layerData;
    m_decoder->failed = 1;   // nothing loaded yet
}

CArcDecoder::~CArcDecoder()
{
    CRecordDecoder::Destroy(m_decoder);
}

int CArcDecoder::IsValid() const
{
    return m_decoder != nullptr && !m_reload && m_decoder->failed == 0 ? 1 : 0;
}

int CArcDecoder::LoadRange(const CFeaturePos& pos)
{
    if (m_decoder == nullptr) {
        return 0;
    }
    const CFeaturePos& k = m_decoder->key;
    const bool same = k.mapIndex == pos.mapIndex && k.layerId == pos.layerId && k.cellNumber == pos.cellNumber &&
                      k.recordIndex == pos.recordIndex;
    if (m_reload || !same) {
        m_reload = false;
        m_access.Load(m_decoder, pos);
    }
    return m_decoder->failed == 0 ? 1 : 0;
}

int CArcDecoder::ArcLayer(uint32_t mapIndex, uint32_t level, bool detailOnly, uint32_t* layerIndex,
                          uint16_t* layerId)
{
    const CMapRoutingRecord* record = RoutingRecord(mapIndex);
    if (record == nullptr || (detailOnly && record->mapType != CMapRoutingRecord::kDetail) ||
        level >= record->routingSetCount || level >= kRoutingMaxSets || record->rdbLayers[level] == kNoLayer) {
        return 0;
    }
    uint8_t kind = 0;
    uint16_t layerMap = 0;
    if (!m_access.GetLayerInfo(record->rdbLayers[level], &kind, layerId, &layerMap) ||
        kind != CArcRecordDecoder::kKind) {
        return 0;
    }
    *layerIndex = record->rdbLayers[level];
    return 1;
}

int CArcDecoder::LoadByAddress(uint32_t mapIndex, uint32_t level, uint32_t cellNumber, uint32_t recordIndex)
{
    uint32_t layer = 0;
    uint16_t layerId = 0;
    if (!ArcLayer(mapIndex, level, false, &layer, &layerId)) {
        return 0;
    }
    return LoadRange(CFeaturePos{static_cast<uint16_t>(mapIndex), layerId, cellNumber, recordIndex});
}

void CArcDecoder::DecodeSegment(uint32_t level, int reversed, CRoadSegment* out) const
{
    const CArcRecordDecoder& a = *m_decoder;
    CRoadSegment s;
    s.featureId.recordNumber = a.recordNumber;
    s.featureId.elementIndex = a.value;
    s.featureId.layerWord = static_cast<uint16_t>((a.key.mapIndex & 0x7F) | (a.level & kLevelBits) << 7 | kLayerWordFlags);

    const GeoMapPoint first = reversed ? a.endB : a.endA;
    const GeoMapPoint second = reversed ? a.endA : a.endB;
    const uint32_t markA = (a.endMask & 2) != 0 ? 1 : 0;   // end A's mark, bit 1
    const uint32_t markB = (a.endMask & 1) != 0 ? 1 : 0;
    s.endWordA = static_cast<uint16_t>(((reversed ? a.nodeB : a.nodeA) & kNodeMask) | kNodeFlags);
    s.endWordB = static_cast<uint16_t>(((reversed ? a.nodeA : a.nodeB) & kNodeMask) | kNodeFlags);
    s.endAx = Doubled(first.x);
    s.endAy = Doubled(first.y) | static_cast<int32_t>(reversed ? markB : markA);
    s.endBx = Doubled(second.x);
    s.endBy = Doubled(second.y) | static_cast<int32_t>(reversed ? markA : markB);

    uint32_t oneWay = a.oneWay & 3u;
    if (reversed && oneWay < 2) {
        oneWay ^= 1;
    }
    const uint16_t firstWord = reversed ? a.endWordB : a.endWordA;
    const uint16_t secondWord = reversed ? a.endWordA : a.endWordB;
    uint32_t attr = a.attributeFields;
    if (reversed && (a.nodeA & kNodeMask) != (a.nodeB & kNodeMask)) {
        // The fields are the record direction's: turned round, the two ends' heading values
        // change places as the fill gives them for the other orientation.
        CRoadSegment turned;
        turned.attributes = attr;
        turned.MirrorAttributes();
        attr = turned.attributes;
    }
    attr = (attr & ~kLevelBits) | (level & kLevelBits);
    attr &= ~kBit10;
    attr = (attr & ~kSourceMask) | kSourceArc;
    attr = (attr & ~(kFirstEndOpen | kSecondEndOpen)) | (firstWord == 0 ? kFirstEndOpen : 0) |
           (secondWord == 0 ? kSecondEndOpen : 0);
    attr = (attr & ~(3u << kOneWayShift)) | oneWay << kOneWayShift;
    s.attributes = attr | CRoadSegment::kFilled;
    *out = s;
}

void CArcDecoder::DecodeArcInfo(uint32_t level, int reversed, int mode, CArcInfo* out) const
{
    const CArcRecordDecoder& a = *m_decoder;
    DecodeSegment(level, reversed, &out->segment);
    const int mask = (mode != 0 ? CArcRecordDecoder::kForwardMode1 : CArcRecordDecoder::kForwardMode0) + (reversed ? 1 : 0);
    out->turnMask = a.turnMasks[mask];
    out->lengthAndFlag = (Length() & ~CArcInfo::kFlagBit) | (a.flagWord != 0 ? CArcInfo::kFlagBit : 0);
    out->cost = a.cost;
    out->cellNumber = a.key.cellNumber;
    out->recordIndex = static_cast<uint16_t>(a.key.recordIndex);
    out->farArm = reversed ? a.armA : a.armB;
    out->nearArm = reversed ? a.armB : a.armA;
}

uint32_t CArcDecoder::Length() const
{
    const CArcRecordDecoder& a = *m_decoder;
    if (a.length != 0) {
        return a.length;
    }
    const CRoutingConfig* c = CRoutingConfig::GetCurrent();
    const uint32_t metres = c != nullptr ? c->MapDistance(a.endA, a.endB, nullptr) : 0xFFFFFFFFu;
    return metres == 0xFFFFFFFFu ? 1u : std::max(1u, c->DistanceToLength(metres * 0.001));
}

int CArcDecoder::MatchSegment(const CRoadSegment& segment, int matchType) const
{
    if (!IsValid()) {
        return 0;
    }
    const CArcRecordDecoder& a = *m_decoder;
    const uint32_t word = segment.featureId.layerWord;
    if ((word & 0x7F) != a.key.mapIndex || ((word >> 7) & kLevelBits) != (a.level & kLevelBits) ||
        segment.featureId.recordNumber != a.recordNumber || segment.featureId.elementIndex != a.value) {
        return 0;
    }
    const uint16_t j = segment.endWordA & kNodeMask;
    const uint16_t k = segment.endWordB & kNodeMask;
    const bool forward = j < k;   // equal nodes count as reversed
    const uint16_t atFirst = (forward ? a.nodeA : a.nodeB) & kNodeMask;
    const uint16_t atSecond = (forward ? a.nodeB : a.nodeA) & kNodeMask;
    switch (matchType) {
    case kMatchFirst:
        return j == atFirst ? 1 : 0;
    case kMatchSecond:
        return k == atSecond ? 1 : 0;
    default:
        return j == atFirst && k == atSecond ? 1 : 0;
    }
}

template <class Match>
int CArcDecoder::FindAtPoint(uint32_t layerIndex, GeoMapPoint point, Match match)
{
    std::vector<CFeaturePos> found;
    if (!m_access.FindAtPoint(layerIndex, point, found)) {
        return 0;
    }
    for (const CFeaturePos& pos : found) {
        if (!LoadRange(pos)) {
            return 0;
        }
        if (match()) {
            return 1;
        }
    }
    return 0;
}

int CArcDecoder::FindSegment(const CRoadSegment& segment, int matchType, uint32_t level)
{
    uint32_t layer = 0;
    uint16_t layerId = 0;
    if (m_decoder == nullptr || !ArcLayer(segment.featureId.layerWord & 0x7Fu, level, true, &layer, &layerId)) {
        return 0;
    }
    if (IsValid() && m_decoder->key.layerId == layerId && MatchSegment(segment, matchType)) {
        return 1;
    }
    const GeoMapPoint at = matchType == kMatchSecond ? GeoMapPoint{segment.endBx >> 1, segment.endBy >> 1}
                                                     : GeoMapPoint{segment.endAx >> 1, segment.endAy >> 1};
    return FindAtPoint(layer, at, [&] { return MatchSegment(segment, matchType) != 0; });
}

int CArcDecoder::MatchEndKey(uint32_t mapIndex, const CFeatureEndKey* key, const int* selector) const
{
    if (!IsValid()) {
        return 0;
    }
    if (key == nullptr) {
        return 1;
    }
    const CArcRecordDecoder& a = *m_decoder;
    const uint16_t node = key->node & kNodeMask;
    const uint16_t nodeA = a.nodeA & kNodeMask;
    const uint16_t nodeB = a.nodeB & kNodeMask;
    const bool atEnd = selector == nullptr ? (node == nodeA || node == nodeB) : *selector == 1 ? node == nodeA : node == nodeB;
    return atEnd && a.key.mapIndex == mapIndex && key->mapIndex == mapIndex && key->level == (a.level & kLevelBits) &&
                   key->recordNumber == a.recordNumber && key->value == a.value
               ? 1
               : 0;
}

int CArcDecoder::FindByEndKey(GeoMapPoint doubledPoint, uint32_t mapIndex, uint32_t level, const CFeatureEndKey* key,
                              const int* selector)
{
    uint32_t layer = 0;
    uint16_t layerId = 0;
    if (m_decoder == nullptr || !ArcLayer(mapIndex, level, true, &layer, &layerId)) {
        return 0;
    }
    if (key != nullptr && IsValid() && m_decoder->key.layerId == layerId && MatchEndKey(mapIndex, key, selector)) {
        return 1;
    }
    return FindAtPoint(layer, GeoMapPoint{doubledPoint.x >> 1, doubledPoint.y >> 1},
                       [&] { return MatchEndKey(mapIndex, key, selector) != 0; });
}

int CArcDecoder::MatchEndArm(GeoMapPoint point, uint8_t arm) const
{
    if (!IsValid()) {
        return 0;
    }
    const CArcRecordDecoder& a = *m_decoder;
    if (point.x == a.endB.x && point.y == a.endB.y) {
        return arm == a.armB ? 1 : 0;
    }
    if (point.x == a.endA.x && point.y == a.endA.y) {
        return arm == a.armA ? 1 : 0;
    }
    return arm == CArcRecordDecoder::kNoArm ? 1 : 0;
}

int CArcDecoder::FindByEndArm(GeoMapPoint point, uint32_t mapIndex, uint32_t level, uint8_t arm)
{
    uint32_t layer = 0;
    uint16_t layerId = 0;
    if (m_decoder == nullptr || !ArcLayer(mapIndex, level, true, &layer, &layerId)) {
        return 0;
    }
    return FindAtPoint(layer, point, [&] { return MatchEndArm(point, arm) != 0; });
}
