#include "CNodeDecoder.h"

#include "CDecoderSet.h"
#include "CRoutingConfig.h"
#include "IRoadRecordAccess.h"

#include <algorithm>
#include <vector>

namespace {

constexpr uint16_t kNodeMask = 0x1FFF;
constexpr uint32_t kLevelBits = 0x7;
constexpr uint32_t kOneWayMask = 0x18;
constexpr uint32_t kSourceMask = 0x60;
constexpr uint32_t kSourceChain = 0x40;       // binary 10
constexpr uint32_t kSourceSingleEntry = 0x60; // binary 11
constexpr uint32_t kFirstEnd = 0x80;
constexpr uint32_t kLastEnd = 0x100;
constexpr uint32_t kClearedBits = 0x400 | 0x800 | 0xF80000;   // bits 10, 11, 19-23

const ApproximatedMapRecord* Approximated()
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    return config != nullptr ? &config->approximated : nullptr;
}

int32_t Doubled(int32_t v)
{
    return static_cast<int32_t>(static_cast<uint32_t>(v) << 1);
}

bool Equal(GeoMapPoint a, GeoMapPoint b)
{
    return a.x == b.x && a.y == b.y;
}

}  // namespace

CNodeDecoder::CNodeDecoder(CLayerData* layerData, IRoadRecordAccess& access) : m_access(access)
{
    CRecordDecoder* d = CreateRecordDecoder(CChainRecordDecoder::kKind);
    m_decoder = dynamic_cast<CChainRecordDecoder*>(d);
    if (m_decoder == nullptr) {
        CRecordDecoder::Destroy(d);
        return;
    }
    m_decoder->owner = layerData;
    m_decoder->failed = 1;
}

CNodeDecoder::~CNodeDecoder()
{
    CRecordDecoder::Destroy(m_decoder);
}

int CNodeDecoder::IsValid() const
{
    return m_decoder != nullptr && !m_reload && m_decoder->failed == 0 ? 1 : 0;
}

uint32_t CNodeDecoder::Length() const
{
    const CChainRecordDecoder& c = *m_decoder;
    if (c.length != 0) {
        return c.length;
    }
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || c.entryCount == 0 || (c.entryCount > 1 && c.innerPoints == nullptr)) {
        return 1;
    }
    double metres = 0.0;
    for (uint32_t i = 0; i < c.entryCount; ++i) {
        const uint32_t d = config->MapDistance(c.Point(i), c.Point(i + 1), nullptr);
        if (d == 0xFFFFFFFFu) {
            return 1;
        }
        metres += d;
    }
    return std::max(1u, config->DistanceToLength(metres * 0.001));
}

int CNodeDecoder::LoadRange(const CFeaturePos& pos)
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

int CNodeDecoder::LoadByAddress(uint32_t cellNumber, uint32_t recordIndex, uint32_t layerIndex)
{
    uint8_t kind = 0;
    uint16_t layerId = 0;
    uint16_t mapIndex = 0;
    if (layerIndex == kNoLayer || !m_access.GetLayerInfo(layerIndex, &kind, &layerId, &mapIndex)) {
        return 0;
    }
    return LoadRange(CFeaturePos{mapIndex, layerId, cellNumber, recordIndex});
}

int CNodeDecoder::LoadBorderNode(uint32_t cellNumber, uint32_t recordIndex)
{
    const ApproximatedMapRecord* approx = Approximated();
    if (approx == nullptr || approx->superArcLayer < 0) {
        return 0;
    }
    return LoadByAddress(cellNumber, recordIndex, static_cast<uint32_t>(approx->superArcLayer));
}

uint32_t CNodeDecoder::GetEntryCount() const
{
    return IsValid() ? m_decoder->entryCount : 0;
}

int CNodeDecoder::GetEntry(uint32_t index, CSegmentKey* out) const
{
    if (index >= GetEntryCount()) {
        return 0;
    }
    const CChainEntry& e = m_decoder->entries[index];
    out->recordNumber = e.recordNumber;
    out->value = e.value;
    out->mapIndex = static_cast<uint8_t>(e.featureWord & 0x7F);
    out->level = static_cast<uint8_t>((e.featureWord >> 7) & kLevelBits);
    out->firstNode = e.firstNode & kNodeMask;
    out->secondNode = e.secondNode & kNodeMask;
    return 1;
}

int CNodeDecoder::GetEntrySegment(uint32_t index, CRoadSegment* out, int reversed, int* isFirst) const
{
    const uint32_t n = GetEntryCount();
    if (index >= n) {
        return 0;
    }
    const CChainRecordDecoder& c = *m_decoder;
    const CChainEntry& e = c.entries[index];
    const GeoMapPoint from = c.Point(index);
    const GeoMapPoint to = c.Point(index + 1);
    CRoadSegment& s = *out;
    s.endAx = Doubled(from.x);
    s.endAy = Doubled(from.y);
    s.endBx = Doubled(to.x);
    s.endBy = Doubled(to.y);
    s.featureId.recordNumber = e.recordNumber;
    s.featureId.elementIndex = e.value;
    s.featureId.layerWord = e.featureWord;
    s.endWordA = e.firstNode;
    s.endWordB = e.secondNode;
    uint32_t a = s.attributes;
    a &= ~(kLevelBits | kOneWayMask | kSourceMask | kFirstEnd | kLastEnd | kClearedBits);
    a |= static_cast<uint32_t>(c.oneWay & 3) << 3;
    a |= index == 0 ? kFirstEnd : 0;
    a |= index == n - 1 ? kLastEnd : 0;
    a |= n == 1 ? kSourceSingleEntry : kSourceChain;
    s.attributes = a | CRoadSegment::kFilled;
    if (reversed) {
        s.SwapEndNodes();
        std::swap(s.endAx, s.endBx);
        std::swap(s.endAy, s.endBy);
        s.MirrorAttributes();
    }
    if (isFirst != nullptr) {
        *isFirst = index == 0 ? 1 : 0;
    }
    return 1;
}

int CNodeDecoder::ReadChainRef(uint32_t mapIndex, const CFeatureExtraBytes& extra, CChainRef* out)
{
    const ApproximatedMapRecord* approx = Approximated();
    if (approx == nullptr || approx->mapIndex < 0 || mapIndex != static_cast<uint32_t>(approx->mapIndex) ||
        extra.bytes == nullptr || extra.length < kChainRefBytes) {
        return 0;
    }
    const uint8_t* p = extra.bytes + (extra.length - kChainRefBytes);
    out->cellNumber = static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
                      static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
    out->recordIndex = static_cast<uint16_t>(p[4] | p[5] << 8);
    out->entryIndex = static_cast<uint16_t>(p[6] | p[7] << 8);
    return 1;
}

int CNodeDecoder::LoadFeatureChain(uint32_t mapIndex, const CFeatureExtraBytes& extra, uint32_t* entryIndex)
{
    CChainRef ref;
    if (!ReadChainRef(mapIndex, extra, &ref) || !LoadBorderNode(ref.cellNumber, ref.recordIndex)) {
        return 0;
    }
    *entryIndex = ref.entryIndex;
    return 1;
}

bool CNodeDecoder::EntryMatchesKey(const CChainEntry& e, const CSegmentKey& key) const
{
    return e.recordNumber == key.recordNumber && e.value == key.value && (e.featureWord & 0x7F) == key.mapIndex &&
           ((e.featureWord >> 7) & kLevelBits) == key.level;
}

CNodeDecoder::Scan CNodeDecoder::ScanEntries(const CSegmentKey& key, uint32_t* index, bool* forward,
                                             uint16_t* lastMax) const
{
    const uint32_t n = GetEntryCount();
    if (*index >= n) {
        return Scan::kFailed;
    }
    const CChainEntry* entries = m_decoder->entries;
    *forward = (entries[*index].firstNode & kNodeMask) < (entries[*index].secondNode & kNodeMask);
    const uint16_t keyMin = std::min(key.firstNode, key.secondNode);
    const uint16_t keyMax = std::max(key.firstNode, key.secondNode);
    for (;;) {
        const CChainEntry& e = entries[*index];
        if (!EntryMatchesKey(e, key)) {
            return Scan::kFailed;   // the feature's run of entries has ended
        }
        const uint16_t a = e.firstNode & kNodeMask;
        const uint16_t b = e.secondNode & kNodeMask;
        *lastMax = std::max(a, b);
        if (std::min(a, b) <= keyMin && std::max(a, b) >= keyMax) {
            return Scan::kFound;
        }
        if (*forward ? *index + 1 >= n : *index == 0) {
            return Scan::kChainEnd;
        }
        *index = *forward ? *index + 1 : *index - 1;
    }
}

bool CNodeDecoder::Continue(const CSegmentKey& key, bool forward, uint16_t maxNode, uint32_t* index)
{
    const ApproximatedMapRecord* approx = Approximated();
    const GeoMapPoint at = forward ? m_decoder->lastEnd : m_decoder->firstEnd;
    std::vector<CFeaturePos> found;
    if (approx == nullptr || approx->superArcLayer < 0 ||
        !m_access.FindAtPoint(static_cast<uint32_t>(approx->superArcLayer), at, found)) {
        return false;
    }
    for (const CFeaturePos& pos : found) {
        if (!LoadRange(pos)) {
            return false;
        }
        const CChainRecordDecoder& c = *m_decoder;
        if (c.entryCount == 0) {
            continue;
        }
        const bool atFirst = Equal(c.firstEnd, at);
        if (!atFirst && !Equal(c.lastEnd, at)) {
            continue;
        }
        const uint32_t i = atFirst ? 0 : c.entryCount - 1u;
        const CChainEntry& e = c.entries[i];
        const uint16_t farNode = (atFirst ? e.secondNode : e.firstNode) & kNodeMask;
        if (EntryMatchesKey(e, key) && farNode > maxNode) {
            *index = i;
            return true;
        }
    }
    return false;
}

int CNodeDecoder::FindContinuation(const CSegmentKey& key, int forward, uint16_t maxNode, uint32_t* index)
{
    return IsValid() && Continue(key, forward != 0, maxNode, index) ? 1 : 0;
}

int CNodeDecoder::GetSegmentNode(const CRoadSegment& segment, const CFeatureExtraBytes& extra, uint32_t* entryIndex)
{
    CSegmentKey key;
    key.recordNumber = segment.featureId.recordNumber;
    key.value = segment.featureId.elementIndex;
    key.mapIndex = static_cast<uint8_t>(segment.featureId.layerWord & 0x7F);
    key.level = static_cast<uint8_t>((segment.featureId.layerWord >> 7) & kLevelBits);
    key.firstNode = segment.endWordA & kNodeMask;
    key.secondNode = segment.endWordB & kNodeMask;
    uint32_t index = 0;
    if (m_decoder == nullptr || !LoadFeatureChain(key.mapIndex, extra, &index)) {
        return 0;
    }
    // Each continuation needs a node above every one seen so far, so the walk ends after at
    // most one step per node number.
    for (;;) {
        bool forward = true;
        uint16_t lastMax = 0;
        const Scan scan = ScanEntries(key, &index, &forward, &lastMax);
        if (scan == Scan::kFound) {
            *entryIndex = index;
            return 1;
        }
        if (scan == Scan::kFailed || !Continue(key, forward, lastMax, &index)) {
            return 0;
        }
    }
}

int CNodeDecoder::FindChainEnd(const CRoadSegment& segment, int* atFirstEnd)
{
    const ApproximatedMapRecord* approx = Approximated();
    if (m_decoder == nullptr || !segment.IsFilled() || approx == nullptr || approx->superArcLayer < 0 ||
        approx->mapIndex < 0 || (segment.featureId.layerWord & 0x7Fu) != static_cast<uint32_t>(approx->mapIndex)) {
        return 0;
    }
    const GeoMapPoint at{segment.endAx >> 1, segment.endAy >> 1};
    std::vector<CFeaturePos> found;
    if (!m_access.FindAtPoint(static_cast<uint32_t>(approx->superArcLayer), at, found)) {
        return 0;
    }
    for (const CFeaturePos& pos : found) {
        if (!LoadRange(pos)) {
            return 0;
        }
        const CChainRecordDecoder& c = *m_decoder;
        if (c.entryCount == 0) {
            continue;
        }
        const bool atFirst = Equal(c.firstEnd, at);
        CRoadSegment entry;
        if (!GetEntrySegment(atFirst ? 0 : c.entryCount - 1u, &entry, atFirst ? 0 : 1, nullptr)) {
            continue;
        }
        if (CRoadSegment::SameGeometry(entry, segment) && CRoadSegment::SameDirected(entry, segment)) {
            *atFirstEnd = atFirst ? 1 : 0;
            return 1;
        }
    }
    return 0;
}
