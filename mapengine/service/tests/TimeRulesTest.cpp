#include "CAttributeTables.h"
#include "CDateTime.h"
#include "CDbCallsDouble.h"
#include "CDbRecordReader.h"
#include "CEngSyncProvider.h"
#include "CLocationTables.h"
#include "CMapSet.h"
#include "CRWLock.h"
#include "CRoutingConfig.h"
#include "CRoutingDatabaseServices.h"
#include "CTimeRules.h"
#include "EngHooks.h"
#include "RoutingMapServices.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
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

TEST(TimeRuleRecords, CheckRecordIsTheTimeRuleTestOfTheRecord)
{
    const CDateTime monday19(2009, 6, 1, 19, 0);   // 1 June 2009 is a Monday
    const CDateTime monday17(2009, 6, 1, 17, 0);
    const CDateTime tuesday12(2009, 6, 2, 12, 0);
    struct Case {
        const char* rule;
        const CDateTime& start;
        const CDateTime& end;
        int holds;
    } const cases[] = {
        {"CNN000100000031000000002359", monday19, monday19, 1},   // always
        {"1NNNYNNNNNN0000000008001800", monday19, monday19, 0},   // Mondays 08:00-18:00: not at 19:00
        {"1NNNYNNNNNN0000000008001800", monday17, monday19, 1},   // but within 17:00-19:00
        {"1NNNYNNNNNN0000000008001800", tuesday12, tuesday12, 0},
        {"", monday19, monday19, 0},                               // an empty rule never holds
    };
    for (const Case& c : cases) {
        uint8_t record[27] = {};
        std::memcpy(record, c.rule, std::strlen(c.rule));
        EXPECT_EQ(CTimeRules::CheckRecord(record, c.start, c.end), c.holds) << c.rule;
    }
    EXPECT_EQ(CTimeRules::CheckRecord(nullptr, monday19, monday19), 0);
}

// The record readers of the map set's layers: a marker for layer 50 only.
class ReaderParts final : public IMapSetParts {
public:
    CMapSetPart* Create(CMapSet&, MapSetPart, void*) override { return nullptr; }
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    uint32_t RoutingLayerMappings() const override { return 0; }
    bool IsLoaded(const CMapSetPart&) const override { return false; }
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t layer) override { return layer == 50 ? &reader : nullptr; }

    CDbRecordReader reader;
};

TEST_F(TimeRules, TheTextsCollationIsTheReaderOfTheFirstLocationsMap)
{
    ASSERT_NE(*CTimeRules::Create(&rules, tables, &config, nullptr), nullptr);
    const CLocationRef none{};
    EXPECT_EQ(rules->LocationCollation({CLocationRef{5, 0}, none}), nullptr);   // no map set yet
    ReaderParts parts;
    CMapSet set(nullptr, &parts);
    rules->SetMapSet(&set);
    struct Case {
        CLocationRef first, second;
        bool found;
    } const cases[] = {
        {{5, 0}, {6, 1}, true},     // map 0's level 0 is layer 50
        {none, {6, 0}, true},       // the second's when the first names no database
        {{5, 1}, {6, 0}, false},    // the first decides: map 1 has no level-0 layer reader
        {none, none, false},
        {{5, 7}, none, false},      // past the configuration
    };
    for (const Case& c : cases) {
        CDbRecordReader* reader = rules->LocationCollation({c.first, c.second});
        EXPECT_EQ(reader, c.found ? &parts.reader : nullptr) << c.first.database << " " << c.second.database;
    }
    // Without a traffic access there are no texts, and so no collation either.
    ASSERT_EQ(Add(5, 0, {}), 1);
    std::string texts[2];
    CDbRecordReader* collation = &parts.reader;
    EXPECT_EQ(CTimeRules::GetTexts(rules, 5, texts, &collation), 0);
    EXPECT_EQ(collation, nullptr);
}

// One location list of database "loc": location 10 (slot 1) with its two segment records
// (slots 2 and 3, of cells 1000 and 1001), of table 5.
class TimeRulesResolve : public TimeRules {
protected:
    static std::string Location(int32_t firstSegment, uint16_t count, uint16_t code, float x, float y, int32_t value)
    {
        uint32_t xb = 0;
        uint32_t yb = 0;
        std::memcpy(&xb, &x, 4);
        std::memcpy(&yb, &y, 4);
        return cvnMapTesting::CDbCallsDouble::Le32({static_cast<uint32_t>(firstSegment)}) +
               cvnMapTesting::CDbCallsDouble::Le16({count, code, 0, 0}) +
               cvnMapTesting::CDbCallsDouble::Le32({xb, yb, static_cast<uint32_t>(value)});
    }
    static std::string Segment(int32_t cell, uint32_t condition, uint16_t first, uint16_t countWord)
    {
        return cvnMapTesting::CDbCallsDouble::Le32({static_cast<uint32_t>(cell)}) +
               cvnMapTesting::CDbCallsDouble::Le16({7, static_cast<uint16_t>(condition << 13 | first), countWord});
    }
    void SetUp() override
    {
        TimeRules::SetUp();
        std::vector<cvnMapTesting::DbRecordFile> files{cvnMapTesting::DbRecordFile{
            1, 10001, {Location(2, 2, 10, 8.5f, 47.25f, 100), Segment(1000, 2, 3, 4), Segment(1001, 5, 5, 2)}}};
        calls = std::make_unique<cvnMapTesting::CDbCallsDouble>(
            std::vector<cvnMapTesting::DbDescription>{{"loc", "", std::move(files)}});
        calls->Install();
        ASSERT_EQ(EngDbCalls().OpenTask(&task, nullptr), 0);
        ASSERT_EQ(EngDbCalls().Open("loc", "s", task), 0);
        list.task = task;
        list.database = 0;
        list.layerKind = 3;
        list.entries = &entry;
        list.entryCount = 1;
        ASSERT_NE(*CTimeRules::Create(&rules, tables, &config, nullptr), nullptr);
        rules->SetResolver(&resolver);
    }
    void TearDown() override
    {
        EngDbCalls().Close(task);
        EngDbCalls().CloseTask(task);
        TimeRules::TearDown();
    }
    static CLocationReference Reference(uint16_t start)
    {
        CLocationReference r{};
        r.subtable = CLocationReference::kAnySubtable;
        r.table = 5;
        r.startCode = start;
        r.extent = 1;
        return r;
    }
    struct Result {
        int found = 0;
        std::vector<CLocSegmentRef> first, following;
        GeoPoint point{360.0, 360.0};
        int32_t values[4] = {};
    };
    Result Run(bool checked, uint16_t start = 10)
    {
        CEngPlainArray<CLocSegmentRef> first;
        CEngPlainArray<CLocSegmentRef> following;
        Result r;
        r.found = (checked ? CTimeRules::ResolveChecked : CTimeRules::Resolve)(rules, Reference(start), first, r.point,
                                                                              following, r.values);
        r.first.assign(first.items, first.items + first.count);
        r.following.assign(following.items, following.items + following.count);
        first.Free();
        following.Free();
        return r;
    }

    std::unique_ptr<cvnMapTesting::CDbCallsDouble> calls;
    EngDbTask task = nullptr;
    CLocationListEntry entry{1, 1, 5, 1};
    CLocationList list;
    const CLocationList* lists[1] = {&list};
    CLocationResolver resolver{lists, 1, CLocationLayerRules{}};
};

TEST_F(TimeRulesResolve, AReferenceResolvesThroughTheMapsLocationLists)
{
    const Result r = Run(false);
    ASSERT_EQ(r.found, 1);
    ASSERT_EQ(r.first.size(), 2u);
    EXPECT_EQ(r.first[0].cellId, 1000);
    EXPECT_EQ(r.first[1].cellId, 1001);
    EXPECT_TRUE(r.following.empty());
    EXPECT_DOUBLE_EQ(r.point.x, 8.5);
    EXPECT_DOUBLE_EQ(r.point.y, 47.25);
    // A code the list does not hold leaves the point; without a resolver nothing is resolved.
    const Result missing = Run(false, 11);
    EXPECT_EQ(missing.found, 0);
    EXPECT_EQ(missing.point.x, 360.0);
    rules->SetResolver(nullptr);
    EXPECT_EQ(Run(false).found, 0);
    CEngPlainArray<CLocSegmentRef> first;
    CEngPlainArray<CLocSegmentRef> following;
    GeoPoint point{0.0, 0.0};
    int32_t values[4] = {};
    EXPECT_EQ(CTimeRules::Resolve(nullptr, Reference(10), first, point, following, values), 0);
}

TEST_F(TimeRulesResolve, TheCheckedFormKeepsOnlyReferencesOfOpenTables)
{
    // The list is map 0's; its table opens with its first event.
    list.layer = 0;
    EXPECT_EQ(Run(true).found, 0);
    ASSERT_EQ(Add(1, 0, {}), 1);
    const Result open = Run(true);
    ASSERT_EQ(open.found, 1);
    EXPECT_EQ(open.first.size(), 2u);
    // Map 1 has no open table: what the plain form finds, the checked form drops.
    list.layer = 1;
    EXPECT_EQ(Run(false).first.size(), 2u);
    const Result closed = Run(true);
    EXPECT_EQ(closed.found, 0);
    EXPECT_TRUE(closed.first.empty());
}

}  // namespace
