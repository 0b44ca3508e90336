// The map set's sub-objects over counting doubles: creation on first use, retry after a failed
// creation, and one destruction each, in order.
#include "CMapSet.h"

#include "CMapContext.h"
#include "CMapListNode.h"
#include "CRoutingConfig.h"
#include "MapDatabaseServices.h"
#include "RoutingDatabaseServices.h"
#include "RoutingSegmentCostHook.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace {

using Kind = MapSetPart;

struct Journal {
    std::vector<Kind> created;
    std::vector<Kind> destroyed;
};

class CountedPart final : public CMapSetPart {
public:
    CountedPart(Journal& journal, Kind kind, void* arg) : m_journal(journal), kind(kind), arg(arg) {}
    ~CountedPart() override { m_journal.destroyed.push_back(kind); }

private:
    Journal& m_journal;

public:
    const Kind kind;
    void* const arg;
};

class CountingParts final : public IMapSetParts {
public:
    CMapSetPart* Create(CMapSet&, Kind kind, void* arg) override
    {
        if (failing.count(kind) != 0)
            return nullptr;
        if (kind == Kind::kTrafficAccess && trafficHolder != nullptr)
            return std::exchange(trafficHolder, nullptr);
        journal.created.push_back(kind);
        return new CountedPart(journal, kind, arg);
    }
    int FillLayerList(CMapSet&, Kind kind, CLayerIdList& list) override
    {
        ++fills[kind];
        list.nonEmpty = listNonEmpty;
        return listFails ? 0 : 1;
    }
    uint32_t RoutingLayerMappings() const override { return mappings; }
    bool IsLoaded(const CMapSetPart&) const override { return true; }
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t layer) override
    {
        askedLayers.push_back(layer);
        return reinterpret_cast<CDbRecordReader*>(&marker);
    }

    Journal journal;
    std::set<Kind> failing;
    std::map<Kind, int> fills;
    uint32_t mappings = 1;
    int listNonEmpty = 1;
    bool listFails = false;
    std::vector<uint32_t> askedLayers;
    int marker = 0;
    CMapSetPart* trafficHolder = nullptr;   // handed out once for kTrafficAccess
};

// A traffic-access holder whose access is a marker.
class MarkedAccessHolder final : public CTrafficAccessPart {
public:
    explicit MarkedAccessHolder(CTrafficAccess* access) : m_access(access) {}
    CTrafficAccess* Access() override { return m_access; }

private:
    CTrafficAccess* m_access;
};

// Time-rule tables that count their shared lock.
struct CountedRules final : ITimeRules {
    int locks = 0;
    int Lock() override { return ++locks; }
    int Unlock() override
    {
        --locks;
        return 1;
    }
    bool HasRow(uint32_t) const override { return true; }
    bool HasRules(uint32_t, uint32_t) const override { return false; }
    const void* FindRoadRule(uint32_t, uint32_t, uint32_t) override { return nullptr; }
    const void* FindLayerRule(uint32_t, uint32_t, uint32_t) override { return nullptr; }
    int EvaluateRoad(CRuleFeature*, const void*, void*) override { return 0; }
    int EvaluateFeature(CRuleFeature*, const void*, void*) override { return 0; }
};

struct RulesDatabase final : CMapDatabaseServices {
    CountedRules* rules = nullptr;
    void ResetRoutingState() override {}
    std::unique_ptr<CCostTables> CreateCostTables() override { return nullptr; }
    std::unique_ptr<ITimeRules> CreateTimeRules(const CRoutingConfig&) override
    {
        return std::unique_ptr<ITimeRules>(rules = new CountedRules);
    }
};

class MapSetTest : public testing::Test {
protected:
    void SetUp() override
    {
        context->session = 0;   // the layer data is the fixture's: the context frees only its coordinate system
        context->layerData = &layerData;
        context->coordSystem = new CCoordSystem(0.5, &config.coordScale);
        CMapListNode::Init(&node, context, nullptr, true);
        CRoutingConfig::SetCurrent(&config);
    }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }

    size_t Count(const std::vector<Kind>& list, Kind kind) const
    {
        return static_cast<size_t>(std::count(list.begin(), list.end(), kind));
    }

    CRoutingConfig config;
    CLayerData layerData;
    CMapContext* context = new CMapContext;
    CMapListNode node;
    CountingParts parts;
};

TEST_F(MapSetTest, TheRoadNetworkBringsItsPartsAndEachIsFreedOnceInOrder)
{
    {
        CMapSet set(&node, &parts);
        EXPECT_EQ(parts.journal.created, (std::vector<Kind>{Kind::kRoadLayerFiles}));
        ASSERT_NE(set.GetRoadNetwork(), nullptr);
        for (Kind k : {Kind::kSegmentGeometry, Kind::kArcDecoder, Kind::kNodeDecoder, Kind::kSegmentAttributes})
            EXPECT_NE(set.Peek(k), nullptr);
        // Asking again creates nothing.
        const size_t before = parts.journal.created.size();
        EXPECT_EQ(set.GetRoadNetwork(), set.Peek(Kind::kRoadNetwork));
        EXPECT_NE(set.GetRoadPositionFinder(), nullptr);
        EXPECT_NE(set.GetConnectionFinder(), nullptr);
        EXPECT_NE(set.GetLevelQuery(), nullptr);
        EXPECT_NE(set.GetCellIndex(), nullptr);
        for (auto get : {&CMapSet::GetTileLoader, &CMapSet::GetRouteHelper, &CMapSet::GetBaseTileLoader,
                         &CMapSet::GetRestrictionLoader, &CMapSet::GetLinkTable, &CMapSet::GetLaneTable})
            EXPECT_NE((set.*get)(), nullptr);
        EXPECT_EQ(parts.journal.created.size(), before + 1 + 3 + 1 + 1 + 6);   // finder: impl, holder, index reader
        set.ResetNodeMap();
        set.RouteSearchSlot().reset(new CountedPart(parts.journal, Kind::kRouteSearch, nullptr));
    }
    // Every created part destroyed exactly once, in the fixed order.
    std::vector<Kind> expected = parts.journal.created;
    expected.push_back(Kind::kRouteSearch);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(parts.journal.destroyed, expected);
}

TEST_F(MapSetTest, AFailedCreationIsRetried)
{
    CMapSet set(&node, &parts);
    parts.failing = {Kind::kArcDecoder};
    EXPECT_EQ(set.GetRoadNetwork(), nullptr);
    EXPECT_EQ(set.Peek(Kind::kArcDecoder), nullptr);
    EXPECT_EQ(set.Peek(Kind::kRoadNetwork), nullptr);
    EXPECT_EQ(set.GetConnectionFinder(), nullptr);
    parts.failing.clear();
    EXPECT_NE(set.GetRoadNetwork(), nullptr);
    EXPECT_EQ(Count(parts.journal.created, Kind::kSegmentGeometry), 1u);
    EXPECT_EQ(Count(parts.journal.created, Kind::kArcDecoder), 1u);

    // The time rules exist only once the traffic database set is open.
    parts.failing = {Kind::kTrafficAccess};
    EXPECT_EQ(set.GetTimeRules(), nullptr);
    parts.failing.clear();
    EXPECT_NE(set.GetTimeRules(), nullptr);
}

TEST_F(MapSetTest, TheConnectionSessionIsTheFirstSessions)
{
    CMapSet set(&node, &parts);
    int first = 0;
    int second = 0;
    CMapSetPart* a = set.GetConnectionSession(&first);
    EXPECT_EQ(set.GetConnectionSession(&second), a);
    EXPECT_EQ(static_cast<CountedPart*>(a)->arg, &first);
}

TEST_F(MapSetTest, RoutingLayerLists)
{
    {
        parts.mappings = 0;
        CMapSet set(&node, &parts);
        EXPECT_EQ(set.GetRoutingLayers(), nullptr);
        EXPECT_EQ(set.Peek(Kind::kRoutingLayers), nullptr);
        EXPECT_EQ(set.Peek(Kind::kRoutingView), nullptr);
        EXPECT_EQ(set.HasRoutingLayers(), 0);
        EXPECT_EQ(parts.fills[Kind::kRoutingLayers], 0);
        // The routable list does not ask for mappings.
        EXPECT_EQ(set.HasRoutableLayers(), 1);
    }
    parts.mappings = 2;
    CMapSet set(&node, &parts);
    CMapSetPart* view = set.GetRoutingLayers();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(set.GetRoutingLayers(), view);
    EXPECT_EQ(set.HasRoutingLayers(), 1);
    EXPECT_EQ(parts.fills[Kind::kRoutingLayers], 1);
    parts.listNonEmpty = 0;
    CMapSet other(&node, &parts);
    EXPECT_EQ(other.HasRoutingLayers(), 0);
    parts.listFails = true;
    CMapSet failing(&node, &parts);
    EXPECT_EQ(failing.HasRoutableLayers(), 0);
    EXPECT_EQ(failing.Peek(Kind::kRoutableLayers), nullptr);
}

TEST_F(MapSetTest, SearchKeysAndRoutingParameters)
{
    CMapSet set(&node, &parts);
    EXPECT_EQ(set.RoutingParams()[0], 2u);
    EXPECT_EQ(set.RoutingParams()[6], 0u);
    const int32_t keys[3] = {5, -1, 3};
    EXPECT_EQ(set.SetSearchKey(keys, 3), 1);
    EXPECT_EQ(set.SearchKeys(), (std::vector<int32_t>{-1, 3, 5}));
    EXPECT_EQ(set.SetSearchKey(keys, 0), 1);
    EXPECT_TRUE(set.SearchKeys().empty());
    const uint32_t params[7] = {1, 2, 3, 4, 5, 6, 7};
    set.SetRoutingParams(params);
    EXPECT_EQ(set.RoutingParams()[6], 7u);
}

// The keyed row takes the tables' shared lock once and gives it back once; the search keys go
// with it as the events left out, in the order the filter searches (-1 is the largest key).
TEST_F(MapSetTest, TheKeyedRowHandsTheSearchKeysToTheTablesAndHoldsTheirLock)
{
    CMapSet set(&node, &parts);
    const int32_t keys[3] = {5, -1, 3};
    ASSERT_EQ(set.SetSearchKey(keys, 3), 1);
    EXPECT_EQ(set.LoadKeyedRow(1), 0);   // no tables
    EXPECT_FALSE(set.HoldsKeyedRow());

    RulesDatabase database;
    config.database = &database;
    ASSERT_NE(config.GetAttributeTables(), nullptr);
    CountedRules& rules = *database.rules;
    EXPECT_EQ(set.LoadKeyedRow(1), 1);
    EXPECT_TRUE(set.HoldsKeyedRow());
    EXPECT_EQ(rules.locks, 1);
    const CKeyedRow& row = set.KeyedRow();
    EXPECT_EQ(row.Tables(), &rules);
    EXPECT_EQ(row.Row(), 1u);
    ASSERT_NE(row.Filter(), nullptr);
    for (const int32_t key : keys)
        EXPECT_TRUE(row.Filter()->Contains(static_cast<uint32_t>(key))) << key;
    EXPECT_FALSE(row.Filter()->Contains(4));
    // The held row keeps the keys it was given.
    set.SetSearchKey(nullptr, 0);
    ASSERT_NE(row.Filter(), nullptr);
    EXPECT_TRUE(row.Filter()->Contains(0xFFFFFFFFu));

    EXPECT_EQ(set.LoadKeyedRow(1), 0);   // held already: not locked twice
    EXPECT_EQ(rules.locks, 1);
    EXPECT_EQ(set.LoadKeyedRow(0), 1);
    EXPECT_EQ(rules.locks, 0);
    EXPECT_FALSE(set.HoldsKeyedRow());
    EXPECT_EQ(row.Tables(), nullptr);
    EXPECT_EQ(row.Filter(), nullptr);
    EXPECT_EQ(set.LoadKeyedRow(0), 0);   // not held: not given back twice
    EXPECT_EQ(rules.locks, 0);

    // Without keys nothing is left out.
    EXPECT_EQ(set.LoadKeyedRow(1), 1);
    EXPECT_EQ(row.Filter(), nullptr);
    EXPECT_EQ(set.LoadKeyedRow(0), 1);

    // A map set that goes while it holds the row gives it back.
    {
        CMapSet other(&node, &parts);
        ASSERT_EQ(other.LoadKeyedRow(1), 1);
        EXPECT_EQ(rules.locks, 1);
    }
    EXPECT_EQ(rules.locks, 0);

    // Once the configuration is replaced its tables are not touched again.
    ASSERT_EQ(set.LoadKeyedRow(1), 1);
    CRoutingConfig replacement;
    CRoutingConfig::SetCurrent(&replacement);
    EXPECT_EQ(set.LoadKeyedRow(0), 0);
    EXPECT_FALSE(set.HoldsKeyedRow());
    EXPECT_EQ(row.Tables(), nullptr);
    EXPECT_EQ(rules.locks, 1);
    CRoutingConfig::SetCurrent(&config);
    config.database = nullptr;
}

TEST_F(MapSetTest, TheTimeRuleTableIsTheAccessInsideTheHolder)
{
    int marker = 0;
    auto* access = reinterpret_cast<CTrafficAccess*>(&marker);
    struct Case {
        const char* name;
        bool fails;
        bool holder;
        bool withAccess;
    } const cases[] = {
        {"no holder", true, false, false},
        {"another part", false, false, false},
        {"a holder without access", false, true, false},
        {"a holder", false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CMapSet set(&node, &parts);
        parts.failing.clear();
        if (c.fails)
            parts.failing = {Kind::kTrafficAccess};
        if (c.holder)
            parts.trafficHolder = new MarkedAccessHolder(c.withAccess ? access : nullptr);
        EXPECT_EQ(set.GetTimeRuleTable(), c.withAccess ? access : nullptr);
        EXPECT_EQ(set.GetTimeRules() != nullptr, !c.fails);
        parts.failing.clear();
    }
}

TEST_F(MapSetTest, NodeRecordsAndTheLayerRecordReader)
{
    config.AllocMapRecords(2);
    config.records[1].groupCount = 2;
    config.records[1].groupLayers[1] = 44;
    CMapSet set(&node, &parts);
    ASSERT_NE(set.GetCoordSystem(), nullptr);
    EXPECT_EQ(set.GetCoordSystem()->k, 0.5);
    std::unique_ptr<CCoordinateSystem> copy(set.GetCoordSystem()->Clone());
    ASSERT_NE(dynamic_cast<CCoordSystem*>(copy.get()), nullptr);
    EXPECT_EQ(static_cast<CCoordSystem*>(copy.get())->scale, &config.coordScale);
    EXPECT_TRUE(set.IsPrimaryNode());
    EXPECT_TRUE(set.IsRoadLayerListLoaded());
    EXPECT_NE(set.GetLayerRecordReader(1, 1), nullptr);
    EXPECT_EQ(parts.askedLayers, (std::vector<uint32_t>{44}));
    EXPECT_EQ(set.GetLayerRecordReader(1, 2), nullptr);   // group equal to the count
    EXPECT_EQ(set.GetLayerRecordReader(2, 0), nullptr);
    set.ReloadRoadLayerFiles(0);
    EXPECT_FALSE(set.IsRoadLayerListLoaded());
}

TEST_F(MapSetTest, TheCostHookIsInstalledWhenTheSettingsAskForIt)
{
    struct Case {
        int gate;
        int16_t promote;
        bool installed;
    } const cases[] = {{0, -1, false}, {1, -1, true}, {0, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.gate << " " << c.promote);
        layerData.recordFilter = nullptr;
        config.settings.tractRdsAsGate = c.gate;
        config.settings.promoteSpeedCat[0] = c.promote;
        CMapSet set(&node, &parts);
        EXPECT_EQ(layerData.recordFilter == &RoutingSegmentCostHook, c.installed);
    }
}

}  // namespace
