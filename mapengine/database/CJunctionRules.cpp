#include "CJunctionRules.h"

#include "CRoutingConfig.h"

#include <cstdlib>
#include <cstring>

namespace {

constexpr uint32_t kNodeMask = 0x1FFF;
constexpr uint32_t kMapIndexMask = 0x7F;
constexpr uint32_t kKindPassForward = 0;
constexpr uint32_t kKindPassBackward = 1;
constexpr uint32_t kKindJoin = 2;
constexpr uint32_t kKindClosed = 3;

bool Forward(const CRoadSegment& s)
{
    return (s.endWordA & kNodeMask) < (s.endWordB & kNodeMask);
}

uint32_t MapIndex(const CRoadSegment& s)
{
    return s.featureId.layerWord & kMapIndexMask;
}

const CMapRoutingRecord* RoutingRecord(uint32_t mapIndex)
{
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (config == nullptr || mapIndex >= config->records.size()) {
        return nullptr;
    }
    return &config->records[mapIndex];
}

bool IsDetailMap(uint32_t mapIndex)
{
    const CMapRoutingRecord* r = RoutingRecord(mapIndex);
    return r != nullptr && r->mapType == CMapRoutingRecord::kDetail;
}

GeoMapPoint SecondEnd(const CRoadSegment& s)
{
    return GeoMapPoint{s.endBx >> 1, s.endBy >> 1};
}

int RuleMatches(const uint8_t* bytes, const CTimeWindow& t)
{
    return CTimeRule::FromBytes(bytes).Matches(t.start, t.end);
}

}  // namespace

int CRulePairList::Reserve(uint32_t capacity)
{
    if (capacity <= m_capacity) {
        return 1;
    }
    auto* block = static_cast<Item*>(std::malloc(static_cast<size_t>(capacity) * sizeof(Item)));
    if (block == nullptr) {
        return 0;
    }
    if (m_count != 0) {
        std::memcpy(block, m_items, m_count * sizeof(Item));
    }
    std::free(m_items);
    m_items = block;
    m_capacity = capacity;
    return 1;
}

int CRulePairList::Add(const Item& item)
{
    if (m_count == m_capacity && !Reserve(m_capacity + kGrowthStep)) {
        return 0;
    }
    m_items[m_count++] = item;
    return 1;
}

void CRulePairList::Clear()
{
    std::free(m_items);
    m_items = nullptr;
    m_capacity = 0;
    m_count = 0;
}

CJunctionRules::CJunctionRules(CLayerData* layerData, IRoadRecordAccess* access)
    : m_loader(layerData, CJunctionRuleRecordDecoder::kKind, access)
{
}

int CJunctionRules::LoadRange(GeoMapPoint point, uint32_t mapIndex)
{
    const CMapRoutingRecord* r = RoutingRecord(mapIndex);
    if (r == nullptr || r->specialLayers[CMapRoutingRecord::kTodLayer] < 0) {
        return 0;
    }
    const auto layer = static_cast<uint32_t>(r->specialLayers[CMapRoutingRecord::kTodLayer]);
    return m_loader.Load(point, layer) != 0 && Record() != nullptr ? 1 : 0;
}

const CJunctionRuleRecordDecoder* CJunctionRules::Record() const
{
    const CRecordDecoder* d = m_loader.Decoder();
    if (d == nullptr || d->failed || d->kind != CJunctionRuleRecordDecoder::kKind) {
        return nullptr;
    }
    // The kind says nothing of the layout: another decoder of the kind is read as no record.
    return dynamic_cast<const CJunctionRuleRecordDecoder*>(d);
}

int CJunctionRules::ApplyTimeRules(int forward, uint8_t arm, const CTimeWindow& t) const
{
    const CJunctionRuleRecordDecoder* r = Record();
    if (r == nullptr || r->timeRules == nullptr) {
        return 1;
    }
    for (uint16_t i = 0; i < r->timeRuleCount; ++i) {
        const CJunctionTimeRule& rule = r->timeRules[i];
        if (rule.arm != arm || !RuleMatches(rule.rule, t)) {
            continue;
        }
        int result = 1;
        switch (rule.kind) {
        case kKindPassForward:
            result = forward ? 1 : 0;
            break;
        case kKindPassBackward:
            result = forward ? 0 : 1;
            break;
        case kKindClosed:
            result = 0;
            break;
        default:
            break;
        }
        if (result == 0) {
            return 0;
        }
    }
    return 1;
}

int CJunctionRules::MatchTimeRule(uint8_t fromArm, uint8_t toArm, const CTimeWindow& t) const
{
    const CJunctionRuleRecordDecoder* r = Record();
    if (r == nullptr || r->prohibitions == nullptr) {
        return 1;
    }
    for (uint16_t i = 0; i < r->prohibitionCount; ++i) {
        const CTimedProhibition& p = r->prohibitions[i];
        if (p.fromArm == fromArm && p.toArm == toArm && RuleMatches(p.rule, t)) {
            return 0;
        }
    }
    return 1;
}

int CJunctionRules::HasRule(uint8_t fromArm, uint8_t toArm) const
{
    const CJunctionRuleRecordDecoder* r = Record();
    if (r == nullptr || r->turnRules == nullptr) {
        return 0;
    }
    for (uint16_t i = 0; i < r->turnRuleCount; ++i) {
        const CTurnRule& rule = r->turnRules[i];
        if (rule.fromArm == fromArm && rule.toArm == toArm) {
            return rule.kind == 0 ? 1 : 0;
        }
    }
    return 0;
}

int CJunctionRules::SumRules(uint8_t a, uint8_t b) const
{
    const CJunctionRuleRecordDecoder* r = Record();
    if (r == nullptr || r->turnRules == nullptr) {
        return 0;
    }
    uint16_t joins = 0;
    for (uint16_t i = 0; i < r->turnRuleCount; ++i) {
        joins = static_cast<uint16_t>(joins + (r->turnRules[i].kind == kKindJoin ? 1 : 0));
    }
    if (joins == 0) {
        return 0;
    }
    for (uint16_t i = 0; i < r->turnRuleCount; ++i) {
        const CTurnRule& rule = r->turnRules[i];
        if (rule.kind != kKindJoin) {
            continue;
        }
        // A single rule joins its arms either way round; among several the direction counts.
        const bool ab = rule.fromArm == a && rule.toArm == b;
        const bool ba = rule.fromArm == b && rule.toArm == a;
        if (ab || (joins == 1 && ba)) {
            return 1;
        }
    }
    return 0;
}

void CJunctionRules::CombineRules(int forward1, int forward2, uint8_t fromArm, uint8_t toArm, const CTimeWindow* t,
                                  CTurnRestriction& out) const
{
    out = CTurnRestriction{};
    if (t != nullptr && (MatchTimeRule(fromArm, toArm, *t) == 0 || ApplyTimeRules(forward1, fromArm, *t) == 0 ||
                         ApplyTimeRules(forward2, toArm, *t) == 0)) {
        out.timeBlocked = 1;
    }
    const CJunctionRuleRecordDecoder* r = Record();
    if (r == nullptr || r->turnRules == nullptr) {
        return;
    }
    for (uint16_t i = 0; i < r->turnRuleCount; ++i) {
        const CTurnRule& rule = r->turnRules[i];
        if (rule.fromArm != fromArm || rule.toArm != toArm) {
            continue;
        }
        if (rule.kind == 0) {
            out.kind0 = 1;
        } else if (rule.kind == 1) {
            out.kind1 = 1;
        } else {
            out.kindOther = 1;
        }
    }
}

int CJunctionRules::GetRestriction(const CRoadSegment& s1, const CRoadSegment& s2, uint8_t a, uint8_t b,
                                   int backwards, const CTimeWindow* t, CTurnRestriction& out)
{
    out = CTurnRestriction{};
    const bool rules = (s1.attributes & kRulesBit) != 0 || (s2.attributes & kRulesBit) != 0;
    const uint32_t map = MapIndex(s1);
    if (!rules || map != MapIndex(s2) || !IsDetailMap(map) || LoadRange(SecondEnd(s1), map) == 0) {
        return 0;
    }
    if (!backwards) {
        CombineRules(Forward(s1), Forward(s2), a, b, t, out);
    } else {
        CombineRules(!Forward(s2), !Forward(s1), b, a, t, out);
    }
    return 1;
}

int CJunctionRules::GetTimeAccess(const CRoadSegment& s, uint8_t arm, const CTimeWindow& t, uint32_t& code)
{
    code = kKindJoin;
    if ((s.attributes & kRulesBit) == 0 || LoadRange(SecondEnd(s), MapIndex(s)) == 0) {
        return 0;
    }
    const CJunctionRuleRecordDecoder* r = Record();
    if (r->timeRules == nullptr) {
        return 0;
    }
    for (uint16_t i = 0; i < r->timeRuleCount; ++i) {
        const CJunctionTimeRule& rule = r->timeRules[i];
        if (rule.arm != arm || !RuleMatches(rule.rule, t)) {
            continue;
        }
        switch (rule.kind) {
        case kKindPassForward:
            code = Forward(s) ? 0 : 1;
            break;
        case kKindPassBackward:
            code = Forward(s) ? 1 : 0;
            break;
        case kKindClosed:
            code = kKindClosed;
            break;
        default:
            break;
        }
        return 1;
    }
    return 0;
}

int CJunctionRules::ListKind2Rules(GeoMapPoint point, uint32_t mapIndex, CRulePairList& out)
{
    out.Clear();
    if (LoadRange(point, mapIndex) == 0) {
        return 0;
    }
    const CJunctionRuleRecordDecoder* r = Record();
    if (r->turnRules != nullptr) {
        for (uint16_t i = 0; i < r->turnRuleCount; ++i) {
            const CTurnRule& rule = r->turnRules[i];
            if (rule.kind == kKindJoin && !out.Add({rule.fromArm, rule.toArm, rule.kind})) {
                break;
            }
        }
    }
    return out.Count() != 0 ? 1 : 0;
}
