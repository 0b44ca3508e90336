// Building the blocked set from a request: every avoided road and forbidden turn is entered
// at each level that represents it, so the search meets it whichever level it runs on.
#include "CConnectionFinder.h"
#include "CRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "IMapDbSession.h"
#include "cvnRCBlockedSet.h"

#include <algorithm>
#include <new>

namespace {

// Bits 5-6 of the attribute word: the segment stands for a record that other levels map.
bool HasLinkKind(const CRoadSegment& s)
{
    return s.Source() != CRoadSegment::kSourceNone;
}

// The layer's record when it has a threshold table, else null.
const CMapRoutingRecord* ThresholdRecord(const CRoutingConfig& config, const CRoadSegment& s)
{
    const uint32_t layer = s.LayerId();
    if (layer >= config.records.size() || config.records[layer].routingSetCount == 0) {
        return nullptr;
    }
    return &config.records[layer];
}

uint32_t LevelCount(const CMapRoutingRecord& record)
{
    return std::min<uint32_t>(record.routingSetCount, kRoutingMaxSets);
}

class Builder {
public:
    Builder(IBlockedSetMap& map, const CRoutingConfig& config, BlockedEntrySet& set)
        : m_map(map), m_config(config), m_set(set)
    {
    }

    // A segment entered through a link does not follow links again: links are mutual, and
    // following them back would never end.
    int EnterSecondary(const CRoadSegment& s, uint16_t tag, bool followLinks)
    {
        // A composite stands for the run of base segments its restriction record lists.
        if (s.HasRestrictionRecord()) {
            CRoadSegment first = CRoadSegment::Empty();
            CRoadSegment last = CRoadSegment::Empty();
            if (m_map.GetRestrictionEnds(s, first, last) == 0 || m_set.Add(first, tag, nullptr) == 0 ||
                m_set.Add(last, tag, nullptr) == 0) {
                return 0;
            }
        } else if (m_set.Add(s, tag, nullptr) == 0) {
            return 0;
        }
        if (!followLinks || m_config.linkSwitch == 0) {
            return 1;
        }
        CSegmentList linked;
        if (m_map.GetLinkedSegments(s, linked) == 0) {
            return 0;
        }
        for (uint32_t i = 0; i < linked.GetCount(); ++i) {
            if (EnterRoutable(*linked.GetAtConst(i), tag, false) == 0) {
                return 0;
            }
        }
        return 1;
    }

    int EnterRoutable(const CRoadSegment& s, uint16_t tag, bool followLinks)
    {
        if (m_set.Add(s, tag, nullptr) == 0) {
            return 0;
        }
        const CMapRoutingRecord* record = ThresholdRecord(m_config, s);
        if (HasLinkKind(s) && record != nullptr) {
            const uint32_t count = LevelCount(*record);
            for (uint32_t n = CRoutingConfig::FindThresholdIndex(*record, static_cast<uint16_t>(s.Level())); n < count;
                 ++n) {
                Ends ends;
                if (CounterpartEnds(s, n, ends) == 0 || AddWithSign(ends.first, ends.firstSign, tag) == 0 ||
                    AddWithSign(ends.last, ends.lastSign, tag) == 0) {
                    return 0;
                }
            }
        }
        if (!followLinks || m_config.cosLat.ready == 0) {
            return 1;
        }
        // The finder answers 0 for a road without links too (a map set without an approximated
        // map has none): nothing more to enter then.
        CSegmentList links;
        m_map.VisitLinks(s, links);
        for (uint32_t i = 0; i < links.GetCount(); ++i) {
            if (EnterSecondary(*links.GetAtConst(i), tag, false) == 0) {
                return 0;
            }
        }
        return 1;
    }

    int Enter(const CRoadSegment& s, uint16_t tag)
    {
        return CRoutingLayers::IsNonRoutable(s) ? EnterSecondary(s, tag, true) : EnterRoutable(s, tag, true);
    }

    // A turn is blocked where both of its segments reach one counterpart pair whose signs tie
    // them: B's first counterpart and A's last, entered together.
    int EnterTurn(const CRoadSegment& a, const CRoadSegment& b, uint16_t tag)
    {
        const CMapRoutingRecord* record = ThresholdRecord(m_config, a);
        if (record == nullptr || !HasLinkKind(a) || !HasLinkKind(b) || a.LayerId() != b.LayerId() ||
            a.LevelSlot() != b.LevelSlot()) {
            return 1;
        }
        const uint32_t count = LevelCount(*record);
        const uint32_t start = std::min(CRoutingConfig::FindThresholdIndex(*record, static_cast<uint16_t>(a.Level())),
                                        CRoutingConfig::FindThresholdIndex(*record, static_cast<uint16_t>(b.Level())));
        for (uint32_t n = start; n < count; ++n) {
            Ends ea;
            Ends eb;
            if (CounterpartEnds(a, n, ea) == 0 || CounterpartEnds(b, n, eb) == 0) {
                return 0;
            }
            if (ea.lastSign != 0 && eb.firstSign != 0 && ea.last.SameId(eb.last) && eb.first.SameId(ea.first) &&
                (AddWithSign(eb.first, eb.firstSign, tag) == 0 || AddWithSign(ea.last, ea.lastSign, tag) == 0)) {
                return 0;
            }
        }
        return 1;
    }

private:
    struct Ends {
        CRoadSegment first = CRoadSegment::Empty();
        CRoadSegment last = CRoadSegment::Empty();
        uint32_t firstSign = 0;   // the sign where the run begins
        uint32_t lastSign = 0;    // and where it ends
    };

    // The first and last counterpart at the level with their signs; none fails.
    int CounterpartEnds(const CRoadSegment& s, uint32_t level, Ends& out)
    {
        CSegmentList list;
        if (m_map.MapToLevel(s, level, list) == 0 || list.GetCount() == 0) {
            return 0;
        }
        out.first = *list.GetAtConst(0);
        out.last = *list.GetAtConst(list.GetCount() - 1);
        uint32_t unused = 0;
        return m_map.GetSignWords(out.first, out.firstSign, unused) != 0 &&
                       m_map.GetSignWords(out.last, unused, out.lastSign) != 0
                   ? 1
                   : 0;
    }

    int AddWithSign(const CRoadSegment& s, uint32_t sign, uint16_t tag)
    {
        const int32_t word = static_cast<int32_t>(sign);
        return m_set.Add(s, tag, sign != 0 ? &word : nullptr);
    }

    IBlockedSetMap& m_map;
    const CRoutingConfig& m_config;
    BlockedEntrySet& m_set;
};

}  // namespace

int BlockedSet::Rebuild(IBlockedSetMap& map, const cvnRCAvoidList* avoid, uint32_t avoidCount,
                        const cvnRCAreaList* areas, uint32_t areaCount, const CRoadSegment* turnPairs,
                        uint32_t turnPairCount)
{
    Clear();
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    if (BuildSegmentsAndTurns(map, avoid, avoidCount, turnPairs, turnPairCount) == 0 ||
        (areaCount != 0 && (config == nullptr || AddAreas(areas, areaCount, config->coordScale) == 0))) {
        Clear();
        return 0;
    }
    return 1;
}

int BlockedSet::BuildSegmentsAndTurns(IBlockedSetMap& map, const cvnRCAvoidList* avoid, uint32_t avoidCount,
                                      const CRoadSegment* turnPairs, uint32_t turnPairCount)
{
    if (avoidCount == 0 && turnPairCount == 0) {
        return 1;
    }
    const CRoutingConfig* config = CRoutingConfig::GetCurrent();
    // Tags are 16 bits: the turn rule takes the one after the lists.
    if (config == nullptr || avoidCount + (turnPairCount != 0 ? 1u : 0u) > 0x10000u ||
        (avoidCount != 0 && avoid == nullptr) || (turnPairCount != 0 && turnPairs == nullptr)) {
        return 0;
    }
    BlockedEntrySet set;
    try {
        m_rules.reserve(avoidCount + 1);
        for (uint32_t i = 0; i < avoidCount; ++i) {
            cvnRCCostRule rule = avoid[i].rule;
            if (rule.mode == 0) {
                rule.value = config->DistanceToLength(static_cast<double>(rule.value));
            }
            m_rules.push_back(rule);
        }
        if (turnPairCount != 0) {
            m_rules.push_back({2, 0});
        }
    } catch (const std::bad_alloc&) {
        return 0;
    }
    Builder builder(map, *config, set);
    for (uint32_t i = 0; i < avoidCount; ++i) {
        if (avoid[i].count != 0 && avoid[i].segments == nullptr) {
            return 0;
        }
        for (uint32_t k = 0; k < avoid[i].count; ++k) {
            if (builder.Enter(avoid[i].segments[k], static_cast<uint16_t>(i)) == 0) {
                return 0;
            }
        }
    }
    const uint16_t turnTag = static_cast<uint16_t>(avoidCount);
    for (uint32_t i = 0; i < turnPairCount; ++i) {
        if (builder.EnterTurn(turnPairs[2 * i], turnPairs[2 * i + 1], turnTag) == 0) {
            return 0;
        }
    }
    if (set.Empty()) {
        return 1;
    }
    std::unique_ptr<BlockedTable> table;
    try {
        table = std::make_unique<BlockedTable>(CRoutingLayers::GetLayerCount());
    } catch (const std::bad_alloc&) {
        return 0;
    }
    if (table->BuildFromSet(set, m_rules) == 0) {
        return 0;
    }
    m_table = std::move(table);
    return 1;
}

// The network names a chain's far end for either running sense: its last piece for a segment
// running with the chain, its first piece turned round for one running against it. Asking for
// the segment and for it turned round gives both ends.
int cvnRCSessionBlockedMap::GetRestrictionEnds(const CRoadSegment& segment, CRoadSegment& first, CRoadSegment& last)
{
    CRoadNetwork* network = m_session.GetRoadNetwork();
    if (network == nullptr) {
        return 0;
    }
    CRoadSegment pieces[2];
    int directions[2] = {-1, -1};
    const CRoadSegment asked[2] = {segment, segment.Reversed()};
    for (int i = 0; i < 2; ++i) {
        if (network->GetAdjacentChainPiece(asked[i], pieces[i], directions[i]) == 0) {
            return 0;
        }
    }
    if (directions[0] == directions[1]) {
        return 0;
    }
    const int lastAt = directions[0] == 1 ? 0 : 1;
    last = pieces[lastAt];
    first = pieces[1 - lastAt].Reversed();
    return 1;
}

int cvnRCSessionBlockedMap::GetLinkedSegments(const CRoadSegment& secondary, ISegmentList& list)
{
    return CConnectionFinder::GetLinkedSegments(m_session.GetConnectionFinder(), secondary, 0, &list);
}

int cvnRCSessionBlockedMap::MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list)
{
    return CConnectionFinder::MapToLevel(m_session.GetConnectionFinder(), segment, level, &list);
}

int cvnRCSessionBlockedMap::VisitLinks(const CRoadSegment& routable, ISegmentList& list)
{
    return CConnectionFinder::VisitLinks(m_session.GetConnectionFinder(), routable, &list);
}

int cvnRCSessionBlockedMap::GetSignWords(const CRoadSegment& segment, uint32_t& endA, uint32_t& endB)
{
    CRoadNetwork* network = m_session.GetRoadNetwork();
    CRoadNetwork::CSegmentSign a;
    CRoadNetwork::CSegmentSign b;
    if (network == nullptr || network->GetSegmentSigns(segment, &a, &b) == 0) {
        return 0;
    }
    endA = a.first;
    endB = b.first;
    return 1;
}
