#include "CRoadNetworkSetup.h"
#include "CRoutingConfig.h"
#include "RoutingDatabaseServices.h"
#include "RoutingMapConfigServices.h"
#include "RoutingMapServices.h"
#include "TimeRuleCallbacks.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

struct FakeStep : CMapStepContext {
    bool hasHeader = true;
    CRoadNetworkHeader header;
    std::vector<CRoutableLayerEntry> layers;
    std::vector<std::vector<CCodedRestriction>> restrictions{2};
    std::vector<std::string> formatted;

    const CRoadNetworkHeader* GetRoadNetworkHeader() override { return hasHeader ? &header : nullptr; }
    void SetRoutableLayers(const CRoutableLayerEntry* e, uint32_t n) override { layers.assign(e, e + n); }
    uint32_t GetStoredLength() const override { return 0; }
    void SetDistance(double) override {}
    uint32_t GetRestrictionCount(int list) const override { return static_cast<uint32_t>(restrictions[list].size()); }
    CCodedRestriction* GetRestriction(int list, uint32_t i) override { return &restrictions[list][i]; }
    void FormatTimeRestrictionText(const CCodedRestriction& r, char* out, size_t size) override
    {
        formatted.push_back(r.code);
        std::snprintf(out, size, "text %s", r.code);
    }
    void ReadLevelRecords() override {}
    void CopyNetworkTable(CNetworkTableEntry*, uint32_t) override {}
    void SetNetworkTable(CNetworkTableEntry*, uint32_t) override {}
};

// A 12-byte road-network layer entry, little-endian.
void PutEntry(std::vector<uint8_t>& bytes, uint32_t value, uint16_t value16, uint16_t w1, uint16_t w2, uint16_t w3)
{
    const uint8_t raw[12] = {uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16), uint8_t(value >> 24),
                             uint8_t(value16), uint8_t(value16 >> 8), uint8_t(w1), uint8_t(w1 >> 8),
                             uint8_t(w2), uint8_t(w2 >> 8), uint8_t(w3), uint8_t(w3 >> 8)};
    bytes.insert(bytes.end(), raw, raw + 12);
}

class RoadNetworkHooksTest : public ::testing::Test {
protected:
    void SetUp() override { CRoutingConfig::SetCurrent(&config); }
    void TearDown() override { CRoutingConfig::SetCurrent(nullptr); }
    CRoutingConfig config;
};

TEST_F(RoadNetworkHooksTest, FillLayerTableUnpacksEachNetworkEntry)
{
    std::vector<uint8_t> bytes;
    PutEntry(bytes, 0x01020304, 0x0506, 0x3C85, 0xA123, 0x5FFF);
    PutEntry(bytes, 7, 8, 0x0000, 0x0000, 0x0000);
    FakeStep step;
    step.header.layerCount = 2;
    step.header.layerEntries = bytes.data();
    step.header.layerEntryBytes = bytes.size();
    ASSERT_EQ(CRoadNetworkSetup::FillLayerTable(step), 1);
    ASSERT_EQ(step.layers.size(), 2u);
    const CRoutableLayerEntry& e = step.layers[0];
    EXPECT_EQ(std::make_pair(e.layerId, e.level), std::make_pair(uint16_t(5), uint16_t(1)));
    EXPECT_EQ(e.speedCategory, 7);
    EXPECT_EQ(e.speed, 10.0);
    EXPECT_EQ(std::make_pair(e.value, e.value16), std::make_pair(0x01020304u, uint16_t(0x0506)));
    EXPECT_EQ(std::make_pair(e.number2, e.number3), std::make_pair(uint16_t(0x0123), uint16_t(0x1FFF)));
    EXPECT_EQ(std::vector<int>(e.flags, e.flags + 9), (std::vector<int>{1, 0, 0, 1, 0, 1, 0, 1, 0}));
    EXPECT_EQ(step.layers[1].speed, 130.0);
}

TEST_F(RoadNetworkHooksTest, FillLayerTableReadsNoMoreEntriesThanTheMapHolds)
{
    std::vector<uint8_t> bytes;
    PutEntry(bytes, 1, 1, 0x0001, 0, 0);
    bytes.resize(bytes.size() + 5);   // a torn second entry
    FakeStep step;
    step.header.layerCount = 500;
    step.header.layerEntries = bytes.data();
    step.header.layerEntryBytes = bytes.size();
    ASSERT_EQ(CRoadNetworkSetup::FillLayerTable(step), 1);
    EXPECT_EQ(step.layers.size(), 1u);

    FakeStep none;
    none.hasHeader = false;
    EXPECT_EQ(CRoadNetworkSetup::FillLayerTable(none), 1);
    EXPECT_TRUE(none.layers.empty());
}

TEST_F(RoadNetworkHooksTest, FormatRestrictionsTakesTheFlagsFromTheCode)
{
    FakeStep step;
    const char* codes[] = {"AYN", "ANY", "", "A", "XYY"};
    for (int i = 0; i < 4; ++i)
        step.restrictions[0].push_back(CCodedRestriction{codes[i], -1, -1, {}});
    step.restrictions[1].push_back(CCodedRestriction{codes[4], -1, -1, {}});
    ASSERT_EQ(CRoadNetworkSetup::FormatRestrictions(step), 1);
    const std::vector<std::pair<int, int>> want = {{1, 0}, {0, 1}, {-1, -1}, {0, 0}};
    for (size_t i = 0; i < want.size(); ++i) {
        SCOPED_TRACE(codes[i]);
        EXPECT_EQ(std::make_pair(step.restrictions[0][i].firstFlag, step.restrictions[0][i].secondFlag), want[i]);
    }
    EXPECT_EQ(std::make_pair(step.restrictions[1][0].firstFlag, step.restrictions[1][0].secondFlag),
              std::make_pair(1, 1));
    EXPECT_EQ(step.formatted, (std::vector<std::string>{"AYN", "ANY", "A", "XYY"}));
    EXPECT_STREQ(step.restrictions[1][0].text, "text XYY");
}

struct FakeRules : ITimeRules {
    int locks = 0;
    std::set<std::pair<uint32_t, uint32_t>> withRules;   // (record, entry)
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> roadLookups;
    int Lock() override { return ++locks; }
    int Unlock() override
    {
        --locks;
        return 1;
    }
    bool HasRow(uint32_t record) const override { return record != 3; }
    bool HasRules(uint32_t record, uint32_t entry) const override { return withRules.count({record, entry}) != 0; }
    const void* FindRoadRule(uint32_t record, uint32_t index, uint32_t key) override
    {
        roadLookups.emplace_back(record, index, key);
        return this;
    }
    const void* FindLayerRule(uint32_t, uint32_t, uint32_t) override { return this; }
    int EvaluateRoad(CRuleFeature*, const void*, void*) override { return 11; }
    int EvaluateFeature(CRuleFeature*, const void*, void*) override { return 12; }
};

struct RulesDatabase : CMapDatabaseServices {
    FakeRules* rules = nullptr;
    void ResetRoutingState() override {}
    std::unique_ptr<CCostTables> CreateCostTables() override { return nullptr; }
    std::unique_ptr<ITimeRules> CreateTimeRules(const CRoutingConfig&) override
    {
        return std::unique_ptr<ITimeRules>(rules = new FakeRules);
    }
};

struct FakeConsumer : CRuleConsumer {
    TimeRuleEvaluatorFn road = nullptr, feature = nullptr, binder = nullptr;
    TimeRuleLookupFn category = nullptr, layer = nullptr;
    void* data = nullptr;
    std::vector<std::pair<uint32_t, int>> registered;
    void SetEvaluators(TimeRuleEvaluatorFn r, TimeRuleEvaluatorFn f, void* d) override
    {
        road = r;
        feature = f;
        data = d;
    }
    void SetCategoryLookup(TimeRuleLookupFn l) override { category = l; }
    void SetRecordBinder(TimeRuleEvaluatorFn b) override { binder = b; }
    void SetLayerLookup(TimeRuleLookupFn l) override { layer = l; }
    int RegisterLayer(uint32_t engineLayer, int isRoad) override
    {
        registered.emplace_back(engineLayer, isRoad);
        return 1;
    }
};

TEST_F(RoadNetworkHooksTest, TimeRulesAttachRegistersRuleLayersAndHoldsTheLockUntilDetach)
{
    RulesDatabase database;
    config.database = &database;
    config.AllocMapRecords(4);
    config.approximated.superArcLayer = 77;
    config.records[0].mapType = CMapRoutingRecord::kDetail;
    config.records[0].routingSetCount = 3;
    config.records[0].rdbLayers[0] = 10;
    config.records[0].rdbLayers[1] = 11;
    config.records[0].rdbLayers[2] = 12;
    config.records[0].groupCount = 2;
    config.records[0].groupLayers[0] = 20;
    config.records[0].groupLayers[1] = 21;
    config.records[1].mapType = CMapRoutingRecord::kApproximated;
    config.records[3].mapType = CMapRoutingRecord::kApproximated;   // no time-rule row
    ASSERT_NE(config.GetAttributeTables(), nullptr);
    database.rules->withRules = {{0, 1}, {0, 2}};

    FakeConsumer consumer;
    int marker = 0;
    ASSERT_EQ(config.AttachTimeRules(consumer, CRoutingConfig::kRuleKindRoad, true, &marker), 1);
    EXPECT_EQ(database.rules->locks, 1);
    EXPECT_EQ(consumer.registered, (std::vector<std::pair<uint32_t, int>>{{11, 1}, {12, 1}, {77, 1}}));
    ASSERT_NE(consumer.category, nullptr);
    EXPECT_EQ(consumer.data, &marker);
    CRuleFeature feature;
    EXPECT_EQ(consumer.road(&feature, nullptr, nullptr), 11);
    EXPECT_EQ(consumer.feature(&feature, nullptr, nullptr), 12);
    // Category entry 2 of record 0 names engine layer 12; engine layer 99 is not configured.
    EXPECT_NE(consumer.category(0, 12, 5), nullptr);
    EXPECT_EQ(consumer.category(0, 99, 5), nullptr);
    EXPECT_EQ(database.rules->roadLookups, (std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{{0, 2, 5}}));
    EXPECT_EQ(config.FindCategoryIndex(1, 12345), 0);   // kind-2 records answer 0 for any value
    EXPECT_EQ(config.FindCategoryIndex(2, 10), kRoutingNoValue);

    consumer.registered.clear();
    ASSERT_EQ(config.AttachTimeRules(consumer, CRoutingConfig::kRuleKindOther, true, nullptr), 1);
    EXPECT_EQ(consumer.registered, (std::vector<std::pair<uint32_t, int>>{{21, 0}}));
    EXPECT_EQ(consumer.binder(&feature, &marker, nullptr), 1);
    EXPECT_EQ(feature.rule, &marker);
    EXPECT_NE(consumer.layer(0, 21, 0), nullptr);
    EXPECT_EQ(consumer.layer(0, 10, 0), nullptr);
    EXPECT_EQ(database.rules->locks, 2);

    config.AttachTimeRules(consumer, CRoutingConfig::kRuleKindOther, false, nullptr);
    config.AttachTimeRules(consumer, CRoutingConfig::kRuleKindRoad, false, nullptr);
    EXPECT_EQ(database.rules->locks, 0);
    EXPECT_EQ(consumer.category, nullptr);
    EXPECT_EQ(consumer.road, nullptr);
    EXPECT_EQ(consumer.layer, nullptr);
    EXPECT_EQ(consumer.binder, nullptr);
}

struct FakeRowReader : IAttributeRowReader {
    FakeRules* rules = nullptr;
    int answer = 1;
    std::vector<std::tuple<uint32_t, bool, void*, int>> calls;   // row, installed, user data, locks seen
    int LoadRow(uint32_t row, ITimeRules* tables, void* userData) override
    {
        calls.emplace_back(row, tables != nullptr, userData, rules->locks);
        return answer;
    }
};

TEST_F(RoadNetworkHooksTest, AnAttributeRowIsReadUnderTheTablesLockFromInstallToRemoval)
{
    FakeRowReader reader;
    EXPECT_EQ(config.LoadAttributeRow(reader, 0, true, nullptr), 0);   // no map database: no tables
    EXPECT_TRUE(reader.calls.empty());

    RulesDatabase database;
    config.database = &database;
    ASSERT_NE(config.GetAttributeTables(), nullptr);
    reader.rules = database.rules;
    int marker = 0;
    reader.answer = 7;
    EXPECT_EQ(config.LoadAttributeRow(reader, 1, true, &marker), 7);
    EXPECT_EQ(database.rules->locks, 1);
    // The reader re-enters for a nested read while the first still holds the lock.
    EXPECT_EQ(config.LoadAttributeRow(reader, 0, true, nullptr), 7);
    EXPECT_EQ(config.LoadAttributeRow(reader, 0, false, nullptr), 7);
    reader.answer = 0;
    EXPECT_EQ(config.LoadAttributeRow(reader, 1, false, &marker), 0);   // a failed removal still unlocks
    EXPECT_EQ(database.rules->locks, 0);
    using Call = std::tuple<uint32_t, bool, void*, int>;
    EXPECT_EQ(reader.calls, (std::vector<Call>{{1, true, &marker, 1}, {0, true, nullptr, 2},
                                               {0, false, nullptr, 2}, {1, false, &marker, 1}}));
}

}  // namespace
