#include "CAttributeTables.h"
#include "CEngSyncProvider.h"
#include "CRWLock.h"
#include "CRoutingConfig.h"
#include "CRoutingDatabaseServices.h"
#include "CTimeRules.h"
#include "EngHooks.h"
#include "RoutingMapServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

class PlainLengths final : public CMapServiceServices {
public:
    double LengthToDistance(uint32_t length) const override { return length; }
    uint32_t DistanceToLength(double distance) const override { return static_cast<uint32_t>(distance); }
    void RefreshRoutingSummary() override {}
};

// A detailed map (routing sets on engine layers 40 and 41, one level on layer 50) and an
// approximated one, with the tables the configuration makes for itself.
class TimeRules : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngSetRWLockProvider(&provider);
        CRWLock::Install();
        config.AllocMapRecords(2);
        config.settings.routingSetCount = 2;
        config.records[0].mapType = CMapRoutingRecord::kDetail;
        config.records[0].routingSetCount = 2;
        config.records[0].rdbLayers[0] = 40;
        config.records[0].rdbLayers[1] = 41;
        config.records[0].groupCount = 1;
        config.records[0].groupLayers[0] = 50;
        config.records[1].mapType = CMapRoutingRecord::kApproximated;
        config.approximated.superArcLayer = 60;
        config.database = &database;
        config.mapService = &lengths;
        CRoutingConfig::SetCurrent(&config);
        tables = dynamic_cast<CAttributeTables*>(config.GetAttributeTables());
        ASSERT_NE(tables, nullptr);
    }
    void TearDown() override
    {
        CTimeRules::Delete(&rules);
        CRoutingConfig::SetCurrent(nullptr);
        config.Clear();
        EngSetRWLockMaker(nullptr);
        EngSetRWLockProvider(nullptr);
    }
    int Add(uint32_t key, uint8_t routingSet, std::vector<CSpanItem> spans,
            CRoutingValue value = {CRoutingValue::kSpeedLimit, 65.0f}, CEventBox box = {})
    {
        CEventItem item;
        item.record = 7;
        item.segmentKey = 3;
        item.levelColumn = routingSet;
        const CLocationRef locations[2] = {};
        return tables->AddEvent(&item, 1, spans.data(), static_cast<uint32_t>(spans.size()), value, {key, 9}, box,
                                locations);
    }
    static CRoadSegment Segment(uint32_t record, uint16_t key, uint16_t a, uint16_t b)
    {
        CRoadSegment s;
        s.featureId.recordNumber = record;
        s.featureId.elementIndex = key;
        s.endWordA = a;
        s.endWordB = b;
        return s;
    }
    // The write lock is taken on this thread: a shared lock left behind would hang it.
    void ExpectNoLockHeld(uint32_t key) { EXPECT_EQ(tables->RemoveEvent(key), 1); }

    CEngSyncProvider provider;
    CRoutingDatabaseServices database;
    PlainLengths lengths;
    CRoutingConfig config;
    CAttributeTables* tables = nullptr;
    CTimeRules* rules = nullptr;
};

TEST_F(TimeRules, AnAccessorExistsOnlyOverLoadedTablesAndOpensTheConfiguredRows)
{
    CTimeRules* none = reinterpret_cast<CTimeRules*>(uintptr_t{8});   // stale: Create nulls it first
    EXPECT_EQ(*CTimeRules::Create(&none, nullptr, &config, nullptr), nullptr);
    EXPECT_EQ(CTimeRules::IsLoaded(none), 0);
    CTimeRules::Delete(&none);

    ASSERT_NE(*CTimeRules::Create(&rules, tables, &config, nullptr), nullptr);
    EXPECT_EQ(CTimeRules::IsLoaded(rules), 1);
    EXPECT_FALSE(rules->IsTableOpen(0));   // no event yet
    ASSERT_EQ(Add(1, 0, {}), 1);
    EXPECT_TRUE(rules->IsTableOpen(0));
    EXPECT_FALSE(rules->IsTableOpen(1));
    EXPECT_FALSE(rules->IsTableOpen(2));   // past the configuration's records

    // Without a configuration no row counts as open.
    CTimeRules* bare = nullptr;
    CTimeRules::Create(&bare, tables, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->IsTableOpen(0));
    CTimeRules::Delete(&bare);
}

TEST_F(TimeRules, RulesAreReadByKeyAndBySegment)
{
    ASSERT_NE(*CTimeRules::Create(&rules, tables, &config, nullptr), nullptr);
    ASSERT_EQ(Add(5, 0, {{7, 3, 0, 0, 10, 20, 0}, {7, 4, 0, 0, 1, 2, 0}}, {CRoutingValue::kFactor, 2}, {-1, 2, 30, 40}),
              1);
    ASSERT_EQ(Add(6, 1, {{7, 3, 0, 0, 30, 40, 0}}), 1);
    EXPECT_EQ(rules->Count(), 2u);

    int32_t box[4] = {9, 9, 9, 9};
    EXPECT_EQ(rules->GetRuleValues(8, box), 0);
    EXPECT_EQ(box[0], 9);
    EXPECT_EQ(rules->GetRuleValues(5, box), 1);
    EXPECT_EQ(box[0], -1);
    EXPECT_EQ(box[3], 40);

    ASSERT_EQ(rules->Lock(), 1);
    const CRoadEvent* event = rules->GetRuleData(5);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->key, 5u);
    EXPECT_EQ(event->value.kind, CRoutingValue::kFactor);
    EXPECT_EQ(rules->GetRuleData(8), nullptr);
    rules->Unlock();

    // Only the rule whose span overlaps the segment's end nodes; the list loses what it held.
    CEngArray<CEventOnSegment> entries;
    entries.Append({99, 99});
    EXPECT_EQ(rules->GetSegmentEntries(Segment(7, 3, 15, 25), entries), 1);
    ASSERT_EQ(entries.Count(), 1u);
    EXPECT_EQ(entries.Items()[0].key, 5u);
    EXPECT_EQ(entries.Items()[0].code, 9);
    // Only the end words' 13-bit node numbers count.
    EXPECT_EQ(rules->GetSegmentEntries(Segment(7, 3, 0xE000 | 15, 0x2000 | 25), entries), 1);
    EXPECT_EQ(entries.Count(), 1u);
    EXPECT_EQ(rules->GetSegmentEntries(Segment(7, 3, 21, 29), entries), 0);
    EXPECT_EQ(entries.Count(), 0u);
    ExpectNoLockHeld(6);
    EXPECT_EQ(rules->Count(), 1u);
}

TEST_F(TimeRules, ARulesSegmentsAreAppendedInItsOrder)
{
    ASSERT_NE(*CTimeRules::Create(&rules, tables, &config, nullptr), nullptr);
    ASSERT_EQ(Add(5, 0, {{7, 3, 0, 0, 10, 20, 0}, {8, 4, 0, 0, 1, 2, 0}}), 1);

    CFixedSegmentList fixed;
    ISegmentList* list = &fixed;
    fixed.Add(Segment(1, 1, 1, 1));
    EXPECT_EQ(CTimeRules::GetSegments(rules, 5, &list), 1);
    ASSERT_EQ(fixed.GetCount(), 3u);
    EXPECT_EQ(fixed.GetAt(1)->featureId.recordNumber, 7u);
    EXPECT_EQ(fixed.GetAt(1)->featureId.elementIndex, 3);
    EXPECT_EQ(fixed.GetAt(1)->endWordA, 10);
    EXPECT_EQ(fixed.GetAt(1)->endWordB, 20);
    EXPECT_EQ(fixed.GetAt(2)->featureId.recordNumber, 8u);
    // Each appended segment meets the rule again.
    CEngArray<CEventOnSegment> entries;
    EXPECT_EQ(rules->GetSegmentEntries(*fixed.GetAt(2), entries), 1);

    EXPECT_EQ(CTimeRules::GetSegments(rules, 6, &list), 0);
    EXPECT_EQ(CTimeRules::GetSegments(nullptr, 5, &list), 0);
    // A full list fails, keeps what fitted and releases the tables.
    while (fixed.GetCount() < CFixedSegmentList::kCapacity - 1)
        fixed.Add(Segment(1, 1, 1, 1));
    EXPECT_EQ(CTimeRules::GetSegments(rules, 5, &list), 0);
    EXPECT_EQ(fixed.GetCount(), CFixedSegmentList::kCapacity);
    std::string texts[2];
    EXPECT_EQ(CTimeRules::GetTexts(rules, 5, texts), 0);   // no traffic access
    ExpectNoLockHeld(5);
}

TEST_F(TimeRules, AnAttachedConsumerEvaluatesRoadsAndBindsOtherFeatures)
{
    ASSERT_EQ(Add(1, 1, {}), 1);                            // routing set 1 of the detailed map
    ASSERT_EQ(Add(2, 0, {{7, 3, 0, 0, 10, 20, 0}}, {CRoutingValue::kImpassable, 0}), 1);   // a span on level 0
    CFeatureRuleConsumer consumer;
    int data = 0;

    ASSERT_EQ(config.AttachTimeRules(consumer, 1, true, &data), 1);
    EXPECT_TRUE(consumer.RoadSlotsSet());
    EXPECT_FALSE(consumer.LayerSlotsSet());
    EXPECT_EQ(consumer.LayerKind(41), 1);
    EXPECT_EQ(consumer.LayerKind(40), 1);                   // event 2 costs routing set 0
    EXPECT_EQ(consumer.LayerKind(60), -1);                  // the approximated map has no events

    CRuleFeature feature;
    CSegmentCostContext context;
    context.record = 7;
    context.segmentKey = 3;
    context.speedClass = 0;
    context.baseCost = 100;
    // Class 0 runs at 130 by default, twice the limit.
    EXPECT_EQ(consumer.EvaluateRoad(feature, 0, 41, 7, &context), 1);
    EXPECT_EQ(context.modifiedCost, 200u);
    context.modifiedCost = 0;
    EXPECT_EQ(consumer.EvaluateRoad(feature, 0, 42, 7, &context), 0);   // no routing set on that layer
    EXPECT_EQ(consumer.EvaluateRoad(feature, 0, 41, 8, &context), 0);   // no rule for the record
    EXPECT_EQ(context.modifiedCost, 0u);

    ASSERT_EQ(config.AttachTimeRules(consumer, 0, true, nullptr), 1);
    EXPECT_TRUE(consumer.LayerSlotsSet());
    EXPECT_EQ(consumer.LayerKind(50), 0);
    EXPECT_EQ(consumer.Bind(feature, 0, 50, 7), 1);
    EXPECT_NE(feature.rule, nullptr);
    EXPECT_EQ(consumer.Bind(feature, 0, 50, 8), 1);         // no rule: the binding is cleared
    EXPECT_EQ(feature.rule, nullptr);

    config.AttachTimeRules(consumer, 0, false, nullptr);
    config.AttachTimeRules(consumer, 1, false, nullptr);
    EXPECT_FALSE(consumer.RoadSlotsSet());
    EXPECT_FALSE(consumer.LayerSlotsSet());
    EXPECT_EQ(consumer.EvaluateRoad(feature, 0, 41, 7, &context), 0);
    EXPECT_EQ(consumer.EvaluateRoadParts(feature, 0, 41, 7, &context), 0);
    EXPECT_EQ(consumer.Bind(feature, 0, 50, 7), 0);
    // Both attachments were released.
    ExpectNoLockHeld(1);
    ExpectNoLockHeld(2);
}

TEST_F(TimeRules, TheConsumerCostsPartsOfARoad)
{
    CEventItem part;
    part.record = 7;
    part.segmentKey = 3;
    part.totalLength = 100;
    part.partLength = 50;
    const CLocationRef locations[2] = {};
    const CRoutingValue factor{CRoutingValue::kFactor, 3.0f};
    ASSERT_EQ(tables->AddEvent(&part, 1, nullptr, 0, factor, {1, 1}, CEventBox{}, locations), 1);
    CFeatureRuleConsumer consumer;
    CSegmentCostContext context;
    context.record = 7;
    context.segmentKey = 3;
    context.parts[0] = {1, 7, 3, 100, 0, 0};
    ASSERT_EQ(config.AttachTimeRules(consumer, 1, true, &context), 1);
    CRuleFeature feature;
    // The attached user data is the context when none is given: 2 above 1 over half the length.
    EXPECT_EQ(consumer.EvaluateRoadParts(feature, 0, 40, 7, nullptr), 1);
    EXPECT_EQ(context.parts[0].modifiedCost, 200u);
    config.AttachTimeRules(consumer, 1, false, nullptr);
    ExpectNoLockHeld(1);
}

}  // namespace
