#include "CAttributeTables.h"
#include "CEngSyncProvider.h"
#include "CRWLock.h"
#include "CRoutingConfig.h"
#include "CRoutingDatabaseServices.h"
#include "CRoutingPartColumns.h"
#include "EngHooks.h"
#include "IRoadRecordAccess.h"
#include "RoadEventScale.h"
#include "RoutingMapServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <map>
#include <vector>

namespace {

class HalfLengths final : public CMapServiceServices {
public:
    double LengthToDistance(uint32_t length) const override { return length * 2.0; }
    uint32_t DistanceToLength(double distance) const override { return static_cast<uint32_t>(distance / 2); }
    void RefreshRoutingSummary() override {}
};

// Reads one segment of the row the way the road-network reader does: the road rule of the
// segment's record, then its cost.
class OneSegmentReader final : public IAttributeRowReader {
public:
    CSegmentCostContext context;
    uint32_t routingSet = 0;
    int LoadRow(uint32_t row, ITimeRules* tables, void*) override
    {
        if (tables == nullptr)
            return 1;
        const void* rule = tables->FindRoadRule(row, routingSet, context.record);
        return rule != nullptr ? tables->EvaluateRoad(nullptr, rule, &context) : 0;
    }
};

// The tables the routing configuration makes for itself: sized by its records and routing
// sets, costed with its speed table and length conversion.
class RoutingAttributeTables : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngSetRWLockProvider(&provider);
        CRWLock::Install();
        config.AllocMapRecords(2);
        config.settings.routingSetCount = 2;
        config.records[0].mapType = CMapRoutingRecord::kDetail;
        config.records[0].routingSetCount = 2;
        config.records[0].groupCount = 1;
        config.records[1].mapType = CMapRoutingRecord::kApproximated;
        config.database = &Database();
        config.mapService = &lengths;
        tables = dynamic_cast<CAttributeTables*>(config.GetAttributeTables());
        ASSERT_NE(tables, nullptr);
    }
    void TearDown() override
    {
        config.Clear();
        EngSetRWLockMaker(nullptr);
        EngSetRWLockProvider(nullptr);
    }
    int Add(CEventItem item, CRoutingValue value, uint32_t key, std::vector<CSpanItem> spans = {})
    {
        const CLocationRef locations[2] = {};
        return tables->AddEvent(&item, 1, spans.data(), static_cast<uint32_t>(spans.size()), value, {key, 1},
                                CEventBox{}, locations);
    }
    static CEventItem Item(uint8_t map, uint8_t routingSet, uint32_t record = 7, uint16_t key = 3)
    {
        CEventItem item;
        item.record = record;
        item.segmentKey = key;
        item.layerRow = map;
        item.levelColumn = routingSet;
        return item;
    }

    virtual CMapDatabaseServices& Database() { return database; }

    CEngSyncProvider provider;
    CRoutingDatabaseServices database;
    HalfLengths lengths;
    CRoutingConfig config;
    CAttributeTables* tables = nullptr;
};

TEST_F(RoutingAttributeTables, RowsColumnsAndLevelsComeFromTheConfiguration)
{
    EXPECT_EQ(Add(Item(0, 1), {CRoutingValue::kImpassable, 0}, 1), 1);
    EXPECT_EQ(Add(Item(1, 0), {CRoutingValue::kImpassable, 0}, 2), 1);   // approximated: column 0
    EXPECT_EQ(Add(Item(2, 0), {CRoutingValue::kImpassable, 0}, 3), 0);   // no third record
    EXPECT_EQ(Add(Item(0, 2), {CRoutingValue::kImpassable, 0}, 4), 0);   // two routing sets
    EXPECT_EQ(Add(Item(0, 0), {CRoutingValue::kFactor, 2}, 5, {{7, 3, 0, 0, 0, 9, 0}}), 1);
    EXPECT_EQ(Add(Item(0, 0), {CRoutingValue::kFactor, 2}, 6, {{7, 3, 0, 1, 0, 9, 0}}), 0);   // one level
    EXPECT_TRUE(tables->HasRules(0, 0));
    EXPECT_TRUE(tables->HasRules(0, 1));
    EXPECT_FALSE(tables->HasRules(1, 1));
    EXPECT_NE(tables->FindLayerRule(0, 0, 7), nullptr);
    EXPECT_EQ(tables->FindLayerRule(0, 0, 8), nullptr);
}

TEST_F(RoutingAttributeTables, TheReaderCostsASegmentWithTheConfigurationsSpeedsAndLengths)
{
    OneSegmentReader reader;
    reader.context.record = 7;
    reader.context.segmentKey = 3;
    reader.context.speedClass = 0;
    reader.context.baseCost = 100;
    ASSERT_EQ(Add(Item(0, 0), {CRoutingValue::kSpeedLimit, 65.0f}, 1), 1);
    ASSERT_EQ(Add(Item(0, 1), {CRoutingValue::kDistance, 60.0f}, 2), 1);

    // Class 0 runs at 130 by default: twice the limit.
    EXPECT_EQ(config.LoadAttributeRow(reader, 0, true, nullptr), 1);
    EXPECT_EQ(reader.context.modifiedCost, 200u);
    EXPECT_EQ(reader.context.found, 1);
    config.LoadAttributeRow(reader, 0, false, nullptr);

    config.settings.speeds[0] = 50;   // below the limit: the cost stays
    ASSERT_EQ(config.LoadAttributeRow(reader, 0, true, nullptr), 1);
    EXPECT_EQ(reader.context.modifiedCost, 100u);
    config.LoadAttributeRow(reader, 0, false, nullptr);

    reader.routingSet = 1;   // 60 distance units are 30 stored length units here
    ASSERT_EQ(config.LoadAttributeRow(reader, 0, true, nullptr), 1);
    EXPECT_EQ(reader.context.modifiedCost, 130u);
    config.LoadAttributeRow(reader, 0, false, nullptr);

    // Removing the row released the shared lock, or these writers would wait on this thread.
    EXPECT_EQ(tables->RemoveEvent(1), 1);
    EXPECT_EQ(tables->RemoveEvent(2), 1);
    EXPECT_EQ(config.LoadAttributeRow(reader, 0, true, nullptr), 0);   // nothing left for the record
    config.LoadAttributeRow(reader, 0, false, nullptr);
}

TEST_F(RoutingAttributeTables, PartsOfTheSegmentsOwnRecordAreCostedWithoutColumns)
{
    CEventItem part = Item(0, 0);
    part.totalLength = 100;
    part.partLength = 50;
    ASSERT_EQ(Add(part, {CRoutingValue::kFactor, 3.0f}, 1), 1);   // 2 above 1 over half the length

    CSegmentCostContext context;
    context.record = 7;
    context.segmentKey = 3;
    context.parts[0] = {1, 7, 3, 100, 0, 0};
    const void* rule = tables->FindRoadRule(0, 0, 7);
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(tables->Lock(), 1);
    EXPECT_EQ(tables->EvaluateFeature(nullptr, rule, &context), 1);
    EXPECT_EQ(context.parts[0].modifiedCost, 200u);
    EXPECT_EQ(context.parts[0].found, 1);
    // A part in another record needs the map set's columns: without them it takes nothing.
    context.parts[1] = {1, 8, 3, 100, 0, 0};
    EXPECT_EQ(tables->EvaluateFeature(nullptr, rule, &context), 0);
    EXPECT_EQ(context.parts[1].modifiedCost, 100u);
    EXPECT_EQ(tables->EvaluateRoad(nullptr, nullptr, &context), 0);
    tables->Unlock();
}

// Engine layers and their layer codes; other layers are unknown.
class LayerCodes final : public IRoadRecordAccess {
public:
    std::map<uint32_t, uint16_t> codes;
    int FindAtPoint(uint32_t, GeoMapPoint, std::vector<CFeaturePos>&) override { return 0; }
    int FindInGeoBox(uint32_t, const CGeoBox&, std::vector<CFeaturePos>&) override { return 0; }
    void Load(CRecordDecoder*, const CFeaturePos&) override {}
    int GetLayerInfo(uint32_t layer, uint8_t* kind, uint16_t* code, uint16_t* map) override
    {
        auto it = codes.find(layer);
        if (it == codes.end())
            return 0;
        *kind = 17;
        *code = it->second;
        *map = 0;
        return 1;
    }
};

TEST(RoutingPartColumns, APartTakesTheFirstRoutingSetOfItsMapWhoseRoadLayerHasItsCode)
{
    CRoutingConfig config;
    ASSERT_EQ(config.AllocMapRecords(2), 1);
    CMapRoutingRecord& detail = config.records[0];
    detail.mapType = CMapRoutingRecord::kDetail;
    detail.routingSetCount = 4;
    const uint16_t layers[4] = {30, 21, 22, 23};   // 30 is unknown
    std::copy(std::begin(layers), std::end(layers), detail.rdbLayers);
    config.records[1].mapType = CMapRoutingRecord::kApproximated;
    LayerCodes codes;
    codes.codes = {{21, 6}, {22, 7}, {23, 6}, {24, 8}};
    const CRoutingPartColumns columns(config, codes);

    struct Case {
        uint32_t map;
        uint16_t code;
        int found;
        uint32_t column;
    };
    const Case cases[] = {
        {0, 6, 1, 1},   // the first of two sets with the code
        {0, 7, 1, 2},
        {0, 8, 0, 0},   // a layer of the map, but no routing set's
        {0, 0, 0, 0},   // the unknown layer has no code
        {1, 6, 0, 0},   // no routing sets
        {2, 6, 0, 0},   // no such map
    };
    for (const Case& c : cases) {
        uint32_t column = 99;
        EXPECT_EQ(columns.ColumnOfLayerCode(c.map, c.code, &column), c.found) << c.map << " " << c.code;
        if (c.found != 0) {
            EXPECT_EQ(column, c.column) << c.map << " " << c.code;
        }
    }
    detail.routingSetCount = 2;   // sets past the count are not looked at
    uint32_t column = 99;
    EXPECT_EQ(columns.ColumnOfLayerCode(0, 7, &column), 0);
    EXPECT_EQ(columns.ColumnOfLayerCode(0, 6, nullptr), 0);
    config.Clear();
}

// The configuration's own tables, with the layers' codes given to the map database.
class RoutingAttributeTablesWithLayers : public RoutingAttributeTables {
protected:
    void SetUp() override
    {
        codes.codes = {{20, 5}, {21, 6}};
        RoutingAttributeTables::SetUp();
        config.records[0].rdbLayers[0] = 20;
        config.records[0].rdbLayers[1] = 21;
    }
    CMapDatabaseServices& Database() override { return withLayers; }

    LayerCodes codes;
    CRoutingDatabaseServices withLayers{&codes};
};

TEST_F(RoutingAttributeTablesWithLayers, APartInAnotherRecordIsCostedInTheRoutingSetOfItsLayerCode)
{
    CEventItem own = Item(0, 0);
    own.totalLength = 100;
    own.partLength = 50;
    ASSERT_EQ(Add(own, {CRoutingValue::kFactor, 3.0f}, 1), 1);   // +2 over half: 100 -> 200
    CEventItem other = Item(0, 1, 8, 4);
    other.totalLength = 100;
    other.partLength = 100;
    ASSERT_EQ(Add(other, {CRoutingValue::kFactor, 2.0f}, 2), 1);   // +1 over all: 100 -> 200

    CSegmentCostContext context;
    context.record = 7;
    context.segmentKey = 3;
    context.parts[0] = {1, 7, 3, 100, 0, 0};
    context.parts[1] = {1, 8, 4, 100, 0, 0};
    const void* rule = tables->FindRoadRule(0, 0, 7);
    ASSERT_NE(rule, nullptr);
    ASSERT_EQ(tables->Lock(), 1);
    struct Case {
        uint16_t code;
        int result;
        uint32_t otherCost;
    };
    // Code 6 is routing set 1's layer, where the other record's part lies; code 5 names set
    // 0, which holds nothing of record 8; code 9 no set at all.
    const Case cases[] = {{6, 1, 200}, {5, 0, 100}, {9, 0, 100}};
    for (const Case& c : cases) {
        context.rowWord = 0u | static_cast<uint32_t>(c.code) << 16;
        EXPECT_EQ(tables->EvaluateFeature(nullptr, rule, &context), c.result) << c.code;
        EXPECT_EQ(context.parts[0].modifiedCost, 200u) << c.code;
        EXPECT_EQ(context.parts[1].modifiedCost, c.otherCost) << c.code;
    }
    tables->Unlock();
    // Once the other event is gone the part keeps its cost.
    EXPECT_EQ(tables->RemoveEvent(2), 1);
    ASSERT_EQ(tables->Lock(), 1);
    context.rowWord = 0u | 6u << 16;
    tables->EvaluateFeature(nullptr, rule, &context);
    EXPECT_EQ(context.parts[0].modifiedCost, 200u);
    EXPECT_EQ(context.parts[1].modifiedCost, 100u);
    EXPECT_EQ(context.parts[1].found, 0);
    tables->Unlock();
}

}  // namespace
