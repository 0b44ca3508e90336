#include "CLaneTable.h"

#include "CArcDecoder.h"
#include "CRoutingConfig.h"

namespace {

constexpr uint32_t kLevelMask = 0x7;
constexpr uint32_t kSourceShift = 5;
constexpr uint32_t kSourceArc = 1;   // bits 5-6: the segment came from an arc record

GeoMapPoint FirstEnd(const CRoadSegment& s)
{
    return GeoMapPoint{s.endAx >> 1, s.endAy >> 1};
}

GeoMapPoint SecondEnd(const CRoadSegment& s)
{
    return GeoMapPoint{s.endBx >> 1, s.endBy >> 1};
}

bool Same(GeoMapPoint a, GeoMapPoint b)
{
    return a.x == b.x && a.y == b.y;
}

uint32_t MapIndex(const CRoadSegment& s)
{
    return s.featureId.layerWord & 0x7Fu;
}

}  // namespace

CLaneTable::CLaneTable(CLayerData* layerData, IRoadRecordAccess* access, CArcDecoder& arcs)
    : m_loader(layerData, CLaneRecordDecoder::kKind, access), m_arcs(arcs)
{
}

const CLaneRecordDecoder* CLaneTable::Record() const
{
    const CRecordDecoder* d = m_loader.Decoder();
    if (d == nullptr || d->failed || d->kind != CLaneRecordDecoder::kKind) {
        return nullptr;
    }
    // The kind says nothing of the layout: another decoder of the kind is read as no record.
    return dynamic_cast<const CLaneRecordDecoder*>(d);
}

int CLaneTable::Load(const CRoadSegment& arriving)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    const uint32_t map = MapIndex(arriving);
    if (config == nullptr || map >= config->records.size()) {
        return 0;
    }
    const int16_t layer = config->records[map].specialLayers[CMapRoutingRecord::kLaneTravLayer];
    if (layer < 0) {
        return 0;
    }
    return m_loader.Load(SecondEnd(arriving), static_cast<uint32_t>(layer)) != 0 && Record() != nullptr ? 1 : 0;
}

int CLaneTable::ArmAt(const CRoadSegment& s, GeoMapPoint point, uint8_t& arm)
{
    if (!m_arcs.FindSegment(s, CArcDecoder::kMatchBoth, s.attributes & kLevelMask)) {
        return 0;
    }
    const CArcRecordDecoder& a = *m_arcs.Decoder();
    arm = Same(point, a.endA) ? a.armA : a.armB;
    return 1;
}

bool CLaneTable::PartAt(uint32_t index, Part& part) const
{
    const CLaneRecordDecoder* r = Record();
    if (r == nullptr) {
        return false;
    }
    if (index == 0) {
        part = Part{r->mainPoint, r->items, r->items != nullptr ? r->itemCount : uint8_t{0}};
        return true;
    }
    if (r->subJunctions == nullptr || index - 1 >= r->subJunctionCount) {
        return false;
    }
    const CLaneSubJunction& s = r->subJunctions[index - 1];
    part = Part{GeoMapPoint{r->mainPoint.x + s.dx, r->mainPoint.y + s.dy}, s.items,
                s.items != nullptr ? s.itemCount : uint8_t{0}};
    return true;
}

int CLaneTable::GetPairs(uint8_t fromArm, uint8_t toArm, CLanePairs& out, uint8_t part) const
{
    Part p{};
    if (!PartAt(part == kMainPoint ? 0u : part + 1u, p)) {
        return 0;
    }
    // Only the first run of adjacent items of the pair counts.
    uint32_t first = 0;
    while (first < p.count && !(p.items[first].fromArm == fromArm && p.items[first].toArm == toArm)) {
        ++first;
    }
    uint32_t end = first;
    while (end < p.count && p.items[end].fromArm == fromArm && p.items[end].toArm == toArm) {
        ++end;
    }
    if (end == first) {
        return 0;
    }
    uint8_t bytes[2 * 255];
    for (uint32_t i = first; i < end; ++i) {
        bytes[2 * (i - first)] = p.items[i].fromLane;
        bytes[2 * (i - first) + 1] = p.items[i].toLane;
    }
    out = CLanePairs(bytes, end - first);
    return 1;
}

int CLaneTable::GetTurnLanes(const CRoadSegment& arriving, const CRoadSegment& leaving, CLanePairs& out)
{
    out.Clear();
    uint8_t a = 0;
    uint8_t b = 0;
    if (!Load(arriving) || !ArmAt(arriving, SecondEnd(arriving), a) || !ArmAt(leaving, FirstEnd(leaving), b)) {
        return 0;
    }
    const CLaneRecordDecoder* r = Record();
    if (r == nullptr) {
        return 0;
    }
    const GeoMapPoint start = FirstEnd(leaving);
    if (Same(start, r->mainPoint)) {
        return GetPairs(a, b, out, kMainPoint);
    }
    Part p{};
    for (uint32_t i = 1; PartAt(i, p); ++i) {
        if (Same(start, p.point)) {
            return GetPairs(a, b, out, static_cast<uint8_t>(i - 1));
        }
    }
    return 0;
}

int CLaneTable::GetArmDescriptors(const CRoadSegment& arriving, CArmDescriptorList& out)
{
    out = CArmDescriptorList();
    uint8_t arm = 0;
    if (!Load(arriving) || !ArmAt(arriving, SecondEnd(arriving), arm)) {
        return 0;
    }
    const CLaneRecordDecoder* r = Record();
    if (r == nullptr) {
        return 0;
    }
    std::vector<const CLaneArmDescriptor*> matching;
    for (uint32_t i = 0; r->descriptors != nullptr && i < r->descriptorCount; ++i) {
        if (r->descriptors[i].arm == arm) {
            matching.push_back(&r->descriptors[i]);
        }
    }
    const bool backward = (arriving.endWordB & 0x1FFF) < (arriving.endWordA & 0x1FFF);
    for (size_t k = 0; k < matching.size(); ++k) {
        const CLaneArmDescriptor* d = matching[backward ? matching.size() - 1 - k : k];
        if (!out.Add(CLanePairs(d->pairs, d->pairs != nullptr ? d->pairCount : 0u), d->value)) {
            out = CArmDescriptorList();
            return 0;
        }
    }
    return 1;
}

int CLaneTable::GetConnectivity(const CRoadSegment& arriving, CLaneConnectivity& out)
{
    out = CLaneConnectivity();
    if (((arriving.attributes >> kSourceShift) & 3u) != kSourceArc) {
        return 0;
    }
    uint8_t arm = 0;
    if (!Load(arriving) || !ArmAt(arriving, SecondEnd(arriving), arm)) {
        return 0;
    }
    const uint32_t level = arriving.attributes & kLevelMask;
    const uint32_t map = MapIndex(arriving);
    // Items of one to-arm in a row make one target; a part at another point starts afresh.
    std::vector<uint8_t> targetPairs;
    bool havePrevious = false;
    uint8_t previousArm = 0;
    GeoMapPoint previousPoint{0, 0};
    Part p{};
    for (uint32_t index = 0; PartAt(index, p); ++index) {
        if (index != 0 && !Same(p.point, previousPoint)) {
            havePrevious = false;
        }
        previousPoint = p.point;
        for (uint32_t i = 0; i < p.count; ++i) {
            const CLaneItem& item = p.items[i];
            if (item.fromArm != arm || item.toArm == CLaneItem::kNoArm) {
                continue;
            }
            if (!havePrevious || item.toArm != previousArm) {
                if (!out.targets.empty()) {
                    out.targets.back().pairs = CLanePairs(targetPairs.data(), targetPairs.size() / 2);
                }
                targetPairs.clear();
                if (!m_arcs.FindByEndArm(p.point, map, level, item.toArm)) {
                    out = CLaneConnectivity();
                    return 0;
                }
                CLaneConnectivity::Target target;
                const CArcRecordDecoder& a = *m_arcs.Decoder();
                m_arcs.DecodeSegment(level, Same(a.endA, p.point) ? 0 : 1, &target.segment);
                out.targets.push_back(target);
                havePrevious = true;
                previousArm = item.toArm;
            }
            targetPairs.push_back(item.fromLane);
            targetPairs.push_back(item.toLane);
            // Lane 255 would need 256 lanes: the count stays at its byte's largest value.
            if (item.fromLane >= out.laneCount) {
                out.laneCount = item.fromLane == 255 ? uint8_t{255} : static_cast<uint8_t>(item.fromLane + 1);
            }
        }
    }
    if (!out.targets.empty()) {
        out.targets.back().pairs = CLanePairs(targetPairs.data(), targetPairs.size() / 2);
    }
    return 1;
}
