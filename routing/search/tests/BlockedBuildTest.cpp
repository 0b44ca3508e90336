// Building the blocked set from a request over a scripted map: the levels each road is
// entered at, the composite and linked segments, the turn rule and the failures that abandon
// the build.
#include "CRoutingConfig.h"
#include "EnginePoolTest.h"
#include "CSegmentList.h"
#include "IMapDbSession.h"
#include "ISegmentList.h"
#include "cvnRCBlockedSet.h"
#include "cvnRCEndpointTimeCheck.h"

#include <gtest/gtest.h>

#include <map>
#include <tuple>
#include <vector>

namespace {

constexpr uint32_t kRoutable = 0;
constexpr uint32_t kSecondary = 1;
constexpr uint32_t kOtherRoutable = 2;
constexpr uint32_t kLinked = 1u << 5;      // bits 5-6: an arc
constexpr uint32_t kComposite = 2u << 5;   // a chain piece

CRoadSegment Seg(uint32_t layer, uint32_t level, uint32_t record, uint32_t kind = kLinked, uint32_t cls = 0)
{
    CRoadSegment s;
    s.featureId.recordNumber = record;
    s.featureId.elementIndex = 0;
    s.featureId.layerWord = static_cast<uint16_t>(layer | level << 7);
    s.endWordA = 1;
    s.endWordB = 2;
    s.attributes = CRoadSegment::kFilled | kind | cls;
    return s;
}

using Key = std::tuple<uint32_t, uint32_t, uint32_t>;   // layer, level, record
Key KeyOf(const CRoadSegment& s)
{
    return {s.LayerId(), s.Level(), s.featureId.recordNumber};
}

class ScriptedMap final : public IBlockedSetMap {
public:
    int GetRestrictionEnds(const CRoadSegment& s, CRoadSegment& first, CRoadSegment& last) override
    {
        auto it = ends.find(KeyOf(s));
        if (it == ends.end()) {
            return 0;
        }
        first = it->second.first;
        last = it->second.second;
        return 1;
    }
    int GetLinkedSegments(const CRoadSegment& s, ISegmentList& list) override
    {
        ++linkedCalls;
        return Append(linked, s, list);
    }
    int MapToLevel(const CRoadSegment& s, uint32_t level, ISegmentList& list) override
    {
        auto it = levels.find({KeyOf(s), level});
        if (it == levels.end()) {
            return 0;
        }
        return AddAll(it->second, list);
    }
    int VisitLinks(const CRoadSegment& s, ISegmentList& list) override
    {
        ++visitCalls;
        return Append(links, s, list);
    }
    int GetSignWords(const CRoadSegment& s, uint32_t& a, uint32_t& b) override
    {
        if (failSigns) {
            return 0;
        }
        auto it = signs.find(KeyOf(s));
        a = it == signs.end() ? 0 : it->second.first;
        b = it == signs.end() ? 0 : it->second.second;
        return 1;
    }

    // The segment is at every level from its own up (the search levels 0-2 here) on its own,
    // unless a level was scripted.
    void Everywhere(const CRoadSegment& s)
    {
        for (uint32_t n = 0; n < 3; ++n) {
            levels.try_emplace({KeyOf(s), n}, std::vector<CRoadSegment>{s});
        }
    }

    std::map<Key, std::pair<CRoadSegment, CRoadSegment>> ends;
    std::map<Key, std::vector<CRoadSegment>> linked;
    std::map<Key, std::vector<CRoadSegment>> links;
    std::map<std::pair<Key, uint32_t>, std::vector<CRoadSegment>> levels;
    std::map<Key, std::pair<uint32_t, uint32_t>> signs;
    bool failSigns = false;
    int linkedCalls = 0;
    int visitCalls = 0;

private:
    static int Append(const std::map<Key, std::vector<CRoadSegment>>& from, const CRoadSegment& s, ISegmentList& list)
    {
        auto it = from.find(KeyOf(s));
        return it == from.end() ? 0 : AddAll(it->second, list);
    }
    static int AddAll(const std::vector<CRoadSegment>& from, ISegmentList& list)
    {
        for (const CRoadSegment& c : from) {
            if (list.Add(c) != 1) {
                return 0;
            }
        }
        return 1;
    }
};

class BlockedBuild : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        m_config.records.resize(3);
        for (CMapRoutingRecord& r : m_config.records) {
            r.mapType = CMapRoutingRecord::kDetail;
            r.routingSetCount = 3;
            r.routingSets[0] = 2;   // levels 0-1 search level 0, 2-3 level 1, 4-7 level 2
            r.routingSets[1] = 4;
            r.routingSets[2] = 8;
        }
        m_config.records[kSecondary].mapType = CMapRoutingRecord::kNoRouting;
        m_config.metricLength = 1;
        m_config.coordScale = {{1e-5, 1e-5}, {0.0, 0.0}};
        CRoutingConfig::SetCurrent(&m_config);
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        EnginePoolTest::TearDown();
    }

    // The cost the set gives a segment priced at 10 (travelled as entered, any sign passed).
    uint32_t Cost(const CRoadSegment& s) const
    {
        uint32_t cost = 10;
        m_set.Lookup(s, 0, 0xFFFFFFF0u, cost);
        return cost;
    }
    int Rebuild(const std::vector<cvnRCAvoidList>& avoid, const std::vector<CRoadSegment>& turns = {},
                const std::vector<cvnRCAreaList>& areas = {})
    {
        return m_set.Rebuild(m_map, avoid.data(), static_cast<uint32_t>(avoid.size()), areas.data(),
                             static_cast<uint32_t>(areas.size()), turns.data(),
                             static_cast<uint32_t>(turns.size() / 2));
    }

    CRoutingConfig m_config;
    ScriptedMap m_map;
    BlockedSet m_set;
};

TEST_F(BlockedBuild, RoutableRoadIsEnteredAtEveryLevelFromItsOwnUp)
{
    const CRoadSegment road = Seg(kRoutable, 3, 10);   // search level 1
    const CRoadSegment first1 = Seg(kRoutable, 2, 20), mid1 = Seg(kRoutable, 2, 21), last1 = Seg(kRoutable, 2, 22);
    const CRoadSegment only2 = Seg(kRoutable, 5, 30, kLinked, 4);
    m_map.levels[{KeyOf(road), 1}] = {first1, mid1, last1};
    m_map.levels[{KeyOf(road), 2}] = {only2};
    m_map.levels[{KeyOf(road), 0}] = {Seg(kRoutable, 0, 99)};   // below its level: never asked
    m_map.signs[KeyOf(only2)] = {40, 50};
    const CRoadSegment roads[] = {road};
    ASSERT_EQ(Rebuild({{roads, 1, {1, 3}}}), 1);
    EXPECT_EQ(Cost(road), 30u);
    EXPECT_EQ(Cost(first1), 30u);
    EXPECT_EQ(Cost(last1), 30u);
    EXPECT_EQ(Cost(mid1), 10u);                  // only the ends of a counterpart run
    EXPECT_EQ(Cost(Seg(kRoutable, 0, 99)), 10u);
    EXPECT_EQ(Cost(only2), 30u);
    // A counterpart with a sign is blocked for its own class and past the sign word only.
    uint32_t cost = 10;
    m_set.Lookup(only2, 0, 39, cost);
    EXPECT_EQ(cost, 10u);
    EXPECT_EQ(Cost(Seg(kRoutable, 5, 30, kLinked, 3)), 10u);

    // A road that no level represents is entered only as itself.
    const CRoadSegment plain = Seg(kRoutable, 3, 11, CRoadSegment::kSourceNone);
    const CRoadSegment plains[] = {plain};
    ASSERT_EQ(Rebuild({{plains, 1, {2, 0}}}), 1);
    EXPECT_EQ(Cost(plain), kRCForbiddenCost);
    EXPECT_EQ(Cost(road), 10u);   // the set was rebuilt
}

TEST_F(BlockedBuild, FailuresAbandonTheWholeBuild)
{
    const CRoadSegment good = Seg(kRoutable, 0, 10);
    m_map.Everywhere(good);
    const CRoadSegment missing = Seg(kRoutable, 0, 11);   // no counterpart at any level
    const CRoadSegment composite = Seg(kSecondary, 0, 12, kComposite | CRoadSegment::kEndANoSign);
    const CRoadSegment goods[] = {good};
    struct Case {
        const char* name;
        CRoadSegment segment;
        bool failSigns;
        int allowance;
    } const cases[] = {
        {"no counterpart", missing, false, -1},
        {"composite without restriction record", composite, false, -1},
        {"signs unreadable", good, true, -1},
        {"no memory for a counterpart list", good, false, 0},
    };
    for (const Case& c : cases) {
        m_map.failSigns = c.failSigns;
        Pool::allowance = c.allowance;
        const CRoadSegment bad[] = {c.segment};
        EXPECT_EQ(Rebuild({{goods, 1, {1, 2}}, {bad, 1, {1, 3}}}), 0) << c.name;
        EXPECT_TRUE(m_set.Empty()) << c.name;
        EXPECT_TRUE(m_set.Rules().empty()) << c.name;
        EXPECT_EQ(Cost(good), 10u) << c.name;
    }
    m_map.failSigns = false;
    Pool::allowance = -1;
    const CRoadSegment road[] = {good};
    const cvnRCAreaRect rect{0.0, 1.0, 0.0, 1.0};
    m_config.coordScale = {};   // cannot convert degrees: the areas fail, the roads go with them
    EXPECT_EQ(Rebuild({{road, 1, {1, 2}}}, {}, {{&rect, 1, {1, 2}}}), 0);
    EXPECT_TRUE(m_set.Empty());
    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(Rebuild({{road, 1, {1, 2}}}), 0);
    EXPECT_EQ(Rebuild({}), 1);   // nothing to enter needs no configuration
}

TEST_F(BlockedBuild, SecondaryRoadsCompositesAndLinks)
{
    const CRoadSegment composite = Seg(kSecondary, 0, 12, kComposite | CRoadSegment::kEndANoSign);
    const CRoadSegment head = Seg(kSecondary, 0, 13, CRoadSegment::kSourceNone);
    const CRoadSegment tail = Seg(kSecondary, 0, 14, CRoadSegment::kSourceNone);
    const CRoadSegment routable = Seg(kRoutable, 5, 40);   // search level 2
    const CRoadSegment coarse = Seg(kRoutable, 6, 41);
    const CRoadSegment back = Seg(kSecondary, 0, 15, CRoadSegment::kSourceNone);
    m_map.ends[KeyOf(composite)] = {head, tail};
    m_map.linked[KeyOf(composite)] = {routable};
    m_map.levels[{KeyOf(routable), 2}] = {coarse};
    m_map.links[KeyOf(routable)] = {back};
    const CRoadSegment roads[] = {composite};

    ASSERT_EQ(Rebuild({{roads, 1, {1, 3}}}), 1);   // link switch off
    EXPECT_EQ(Cost(composite), 10u);                // its record's ends stand for it
    EXPECT_EQ(Cost(head), 30u);
    EXPECT_EQ(Cost(tail), 30u);
    EXPECT_EQ(Cost(routable), 10u);
    EXPECT_EQ(m_map.linkedCalls, 0);

    m_config.linkSwitch = 1;
    m_config.cosLat.ready = 1;
    ASSERT_EQ(Rebuild({{roads, 1, {1, 3}}}), 1);
    EXPECT_EQ(Cost(routable), 30u);
    EXPECT_EQ(Cost(coarse), 30u);
    // Reached through a link, the routable road does not follow its own links back.
    EXPECT_EQ(Cost(back), 10u);
    EXPECT_EQ(m_map.visitCalls, 0);

    // A routable road entered directly brings its secondary-layer links, which stop there.
    const CRoadSegment direct[] = {routable};
    m_map.linked[KeyOf(back)] = {Seg(kRoutable, 5, 42)};
    ASSERT_EQ(Rebuild({{direct, 1, {1, 7}}}), 1);
    EXPECT_EQ(Cost(back), 70u);
    EXPECT_EQ(Cost(Seg(kRoutable, 5, 42)), 10u);
    EXPECT_EQ(m_map.visitCalls, 1);
    EXPECT_EQ(m_map.linkedCalls, 1);   // only the composite's, from the build before

    // A routable road without links (the finder answers none) is entered all the same.
    const CRoadSegment unlinked = Seg(kRoutable, 5, 43);
    m_map.levels[{KeyOf(unlinked), 2}] = {unlinked};
    const CRoadSegment alone[] = {unlinked};
    ASSERT_EQ(Rebuild({{alone, 1, {1, 7}}}), 1);
    EXPECT_EQ(Cost(unlinked), 70u);
    EXPECT_EQ(m_map.visitCalls, 2);
}

TEST_F(BlockedBuild, RulesAndTheTurnTag)
{
    const CRoadSegment road = Seg(kRoutable, 0, 10, CRoadSegment::kSourceNone);
    const CRoadSegment roads[] = {road};
    const CRoadSegment turn[] = {Seg(kRoutable, 0, 50), Seg(kOtherRoutable, 0, 51)};   // other layers: skipped
    ASSERT_EQ(Rebuild({{roads, 1, {0, 2}}, {roads, 1, {1, 5}}}, {turn[0], turn[1]}), 1);
    ASSERT_EQ(m_set.Rules().size(), 3u);
    EXPECT_EQ(m_set.Rules()[0].value, 2000u);   // a distance in kilometres, metres stored
    EXPECT_EQ(m_set.Rules()[1].value, 5u);
    EXPECT_EQ(m_set.Rules()[2].mode, 2u);
    EXPECT_EQ(Cost(road), 2010u);                // the larger of the two lists' results

    ASSERT_EQ(Rebuild({}, {turn[0], turn[1]}), 1);
    EXPECT_EQ(m_set.Table(), nullptr);           // nothing was entered
}

TEST_F(BlockedBuild, TurnsAreEnteredWhereTheirCounterpartsMeet)
{
    const CRoadSegment a = Seg(kRoutable, 0, 60);   // search level 0
    const CRoadSegment b = Seg(kRoutable, 2, 61);   // search level 1
    const CRoadSegment joint = Seg(kRoutable, 0, 62), into = Seg(kRoutable, 0, 63);
    // Level 0: A and B run to the same joint, B's run starting where A's starts.
    m_map.levels[{KeyOf(a), 0}] = {joint, into};
    m_map.levels[{KeyOf(b), 0}] = {joint, into};
    m_map.levels[{KeyOf(a), 1}] = {a};
    m_map.levels[{KeyOf(b), 1}] = {b};
    m_map.levels[{KeyOf(a), 2}] = {Seg(kRoutable, 4, 64)};
    m_map.levels[{KeyOf(b), 2}] = {Seg(kRoutable, 4, 64)};
    m_map.signs[KeyOf(joint)] = {7, 0};
    m_map.signs[KeyOf(into)] = {0, 9};
    ASSERT_EQ(Rebuild({}, {a, b}), 1);
    EXPECT_EQ(Cost(joint), kRCForbiddenCost);
    EXPECT_EQ(Cost(into), kRCForbiddenCost);
    EXPECT_EQ(Cost(a), 10u);                      // where the two differ nothing is entered
    EXPECT_EQ(Cost(Seg(kRoutable, 4, 64)), 10u);  // the same segment, but without signs

    // Different level kinds skip the pair; a missing counterpart fails the build.
    const CRoadSegment otherKind = Seg(kRoutable, 2, 61, kLinked, 1);
    EXPECT_EQ(Rebuild({}, {a, otherKind}), 1);
    EXPECT_EQ(m_set.Table(), nullptr);
    m_map.levels.erase({KeyOf(b), 2});
    EXPECT_EQ(Rebuild({}, {a, b}), 0);
    EXPECT_TRUE(m_set.Empty());
}

// A map set that has neither road network nor connection finder.
class BareSession final : public IMapDbSession {
public:
    CRoadNetwork* GetRoadNetwork() override { return nullptr; }
    CConnectionFinderHolder* GetConnectionFinder() override { return nullptr; }
    ISegmentNameReader* GetConnectionState() override { return nullptr; }
    int GetSegmentNameRecord(const CRoadSegment&, CSegmentNameRecord&, int) override { return 0; }
    int GetLayerCode(uint32_t, uint16_t&) override { return 0; }
    int GetSegmentNameOffset(const CRoadSegment&, uint32_t, int32_t&) override { return 0; }
    int ReadAddressRecord(uint32_t, int32_t, CAddressRecord&) override { return 0; }
    IDbCollation* GetLayerCodePage(uint32_t) override { return nullptr; }
    bool IsMetroAreaName(const char*, const bvCDbStringComparator&) override { return false; }
};

TEST(SessionMaps, AMapSetWithoutNetworkAnswersNothing)
{
    BareSession session;
    cvnRCSessionBlockedMap map(session);
    const CRoadSegment s = Seg(kRoutable, 0, 10);
    CRoadSegment first, last;
    uint32_t a = 0, b = 0;
    CSegmentList list;
    EXPECT_EQ(map.GetRestrictionEnds(s, first, last), 0);
    EXPECT_EQ(map.GetSignWords(s, a, b), 0);
    EXPECT_EQ(map.MapToLevel(s, 0, list), 0);
    EXPECT_EQ(map.GetLinkedSegments(s, list), 0);
    EXPECT_EQ(map.VisitLinks(s, list), 0);
    cvnRCSessionTimeMap times(session);
    uint32_t state = 7;
    EXPECT_EQ(times.GetTimeRestriction(s, 0, CDateTime(2026, 1, 1), state), 0);
    EXPECT_EQ(state, 7u);
}

}  // namespace
