#include "CCountingEnginePool.h"
#include "CDbCallsDouble.h"
#include "CDbRecordReader.h"
#include "CArcDecoder.h"
#include "CFixtureRoadNetwork.h"
#include "CMapSet.h"
#include "CNodeDecoder.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "CEngSyncProvider.h"
#include "CRWLock.h"
#include "CTrafficAccess.h"
#include "EngHooks.h"
#include "EngServices.h"
#include "ISegmentList.h"
#include "RoadEventAllocator.h"
#include "RoadEventScale.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cvnMapTesting::CDbCallsDouble;

// The decoder hands out the lists it was given; each merged range maps to one segment and one
// whole-segment item of its record. Records from 100 up lie on a detailed map; record 99
// cannot be read.
class CFakeSources final : public ITrafficEventSources {
public:
    int DecodeLocations(EngDbTask, const CTrafficEvent&, std::vector<CLocationRange>& m,
                        std::vector<CLocationRange>& s, CLocationRef (&locations)[2], GeoPoint* p) override
    {
        m = main;
        s = secondary;
        locations[0] = first;
        locations[1] = second;
        if (p != nullptr) {
            *p = point;
        }
        return decodes ? 1 : 0;
    }
    int MapRanges(const std::vector<CLocationRange>& merged, std::vector<CRoadSegment>& segments,
                  std::vector<CEventItem>& items, CEventBox& box) override
    {
        mergedSeen = merged;
        for (const CLocationRange& r : merged) {
            if (r.record >= 1000) {
                continue;   // off the map
            }
            CRoadSegment segment;
            segment.featureId.recordNumber = r.record;
            segment.featureId.elementIndex = r.segmentKey;
            segment.featureId.layerWord = static_cast<uint16_t>(r.layerRow | r.levelColumn << 7);
            segments.push_back(segment);
            CEventItem item;
            item.record = r.record;
            item.segmentKey = r.segmentKey;
            item.layerRow = r.layerRow;
            items.push_back(item);
        }
        box = {static_cast<int32_t>(merged.size()), 0, 10, 10};
        return 1;
    }
    int MapTypeOf(const CRoadSegment& segment) override { return segment.featureId.recordNumber >= 100 ? 1 : 2; }
    int ReadSegmentRecord(const CRoadSegment& segment) override { return segment.featureId.recordNumber != 99 ? 1 : 0; }
    uint8_t ApproximatedRow() const override { return 1; }
    int ReadLocationText(EngDbTask, int32_t, uint32_t code, int, std::string& text) override
    {
        text = code == 5 ? "Main Street" : "partial";
        return code == 5 ? 1 : 0;
    }

    std::vector<CLocationRange> main, secondary, mergedSeen;
    CLocationRef first{5, 0}, second{};
    GeoPoint point{0.0, 0.0};
    bool decodes = true;
};

CLocationRange R(uint32_t record, uint16_t from, uint16_t to, uint32_t direction = 0)
{
    CLocationRange r;
    r.record = record;
    r.segmentKey = 1;
    r.from = from;
    r.to = to;
    r.direction = direction;
    return r;
}

class TrafficAccess : public ::testing::Test {
protected:
    void SetUp() override
    {
        EngSetRWLockProvider(&provider);
        CRWLock::Install();
        db.Install();
        set = std::make_unique<CTrafficDbSet>(2);
        set->SetDatabase(0, "a.db", 1, 1, 0);
        set->SetDatabase(1, "b.db", 1, 0, 0);
        ASSERT_EQ(set->Open(), 1);
        tables = std::make_unique<CAttributeTables>(scale, 2, 1, std::vector<uint8_t>{1, 1}, &heap);
        access = std::make_unique<CTrafficAccess>(*tables, *set, 0, sources);
    }
    void TearDown() override
    {
        access.reset();
        tables.reset();
        set.reset();
        EXPECT_EQ(heap.live.load(), 0);
        EngSetRWLockMaker(nullptr);
        EngSetRWLockProvider(nullptr);
    }
    int Add(uint32_t key, CRoutingValue value = {2, 0.0f}, CEventBox* box = nullptr,
            std::vector<CRoadSegment>* segments = nullptr)
    {
        return access->AddEvent(CTrafficEvent{{key, 7}, nullptr}, value, nullptr, box, segments);
    }

    CEngSyncProvider provider;
    CDbCallsDouble db{{{"a.db", "", {}}, {"b.db", "", {}}}};
    CCountingAllocator heap;
    CTestCostScale scale;
    CFakeSources sources;
    std::unique_ptr<CTrafficDbSet> set;
    std::unique_ptr<CAttributeTables> tables;
    std::unique_ptr<CTrafficAccess> access;
};

TEST_F(TrafficAccess, AnEventIsMergedMappedAndStored)
{
    sources.main = {R(1, 15, 30, 1), R(1, 10, 20, 1)};   // all directed: the directions go
    sources.secondary = {R(2, 0, 5, 4)};
    CEventBox box;
    std::vector<CRoadSegment> segments;
    ASSERT_EQ(Add(3, {2, 0.0f}, &box, &segments), 1);
    ASSERT_EQ(sources.mergedSeen.size(), 2u);   // 10-30 on record 1, 0-5 on record 2
    EXPECT_EQ(sources.mergedSeen[0].to, 30);
    EXPECT_EQ(box.minX, 2);
    EXPECT_EQ(segments.size(), 2u);

    ASSERT_EQ(tables->LockShared(), 1);
    const CEngArray<CSpanItem>* spans = access->FindEventSpans(3);
    ASSERT_NE(spans, nullptr);
    EXPECT_EQ(spans->Count(), 2u);
    const CRoadEvent* event = tables->FindEvent(3);
    ASSERT_NE(event, nullptr);
    EXPECT_EQ(event->items.Count(), 4u);   // two of the mapper, two of the approximated map
    tables->UnlockShared();
    EXPECT_NE(tables->FindValueTable(1, 0, 1), nullptr);   // the approximated map's row

    CEventBox stored;
    EXPECT_EQ(access->GetEventBox(3, &stored), 1);
    EXPECT_EQ(stored.maxX, 10);
    EXPECT_EQ(access->GetEventBox(4, &stored), 0);

    CRoadSegment on;
    on.featureId.recordNumber = 1;
    on.featureId.elementIndex = 1;
    on.endWordA = 25;
    on.endWordB = 40;
    CEngArray<CEventOnSegment> list;
    EXPECT_EQ(access->GetEventsOnSegment(on, list), 1);
    EXPECT_EQ(list[0].code, 7);
}

TEST_F(TrafficAccess, TheSetHandsOutHandlesOnlyWhileOpen)
{
    CTrafficAccess* made = set->CreateAccess(*tables, 0, sources);
    ASSERT_NE(made, nullptr);
    sources.main = {R(1, 10, 20)};
    EXPECT_EQ(made->AddEvent(CTrafficEvent{{9, 7}, nullptr}, {2, 0.0f}, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(tables->IsEventKeyFree(9), 0);   // one set of tables behind every handle
    EXPECT_EQ(access->RemoveEvent(9), 1);
    EXPECT_EQ(CTrafficDbSet::DeleteAccess(made), 1);
    EXPECT_EQ(CTrafficDbSet::DeleteAccess(nullptr), 1);

    set->Close();
    EXPECT_EQ(set->CreateAccess(*tables, 0, sources), nullptr);
}

TEST_F(TrafficAccess, HeldKeysFailuresAndEmptyMappingsStoreNothing)
{
    sources.main = {R(1, 0, 5)};
    ASSERT_EQ(Add(3), 1);
    sources.main = {R(2, 0, 5)};
    EXPECT_EQ(Add(3), 0);   // the key is held
    EXPECT_EQ(tables->FindValueTable(0, 0, 2), nullptr);

    sources.main = {R(1000, 0, 5)};   // maps to no segment
    EXPECT_EQ(Add(4), 0);
    EXPECT_EQ(tables->IsEventKeyFree(4), 1);

    sources.main = {R(2, 0, 5)};
    sources.decodes = false;
    EXPECT_EQ(Add(5), 0);
    sources.decodes = true;
    sources.main = {R(99, 0, 5)};   // its record cannot be read
    EXPECT_EQ(Add(5), 0);
    EXPECT_EQ(tables->IsEventKeyFree(5), 1);

    sources.main = {R(2, 0, 5)};
    EXPECT_EQ(access->ReplaceEvent(CTrafficEvent{{3, 8}, nullptr}, {1, 2.0f}, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(tables->FindValueTable(0, 0, 1), nullptr);
    EXPECT_NE(tables->FindValueTable(0, 0, 2), nullptr);
    EXPECT_EQ(access->ReplaceEvent(CTrafficEvent{{6, 8}, nullptr}, {1, 2.0f}, nullptr, nullptr, nullptr), 0);
    EXPECT_EQ(tables->IsEventKeyFree(6), 1);
    access->ClearEvents();
    EXPECT_EQ(tables->IsEventKeyFree(3), 1);
}

TEST_F(TrafficAccess, ApproximatedItemsStopAtTheFirstDetailedSegment)
{
    auto segment = [](uint32_t record, uint16_t key) {
        CRoadSegment s;
        s.featureId.recordNumber = record;
        s.featureId.elementIndex = key;
        return s;
    };
    std::vector<CEventItem> items(1);   // one of the mapper's: not compared
    items[0].record = 1;
    items[0].segmentKey = 1;
    items[0].layerRow = 1;
    EXPECT_EQ(access->CollectEventItems({segment(1, 1), segment(2, 1), segment(1, 1), segment(100, 1), segment(3, 1)}, items), 1);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[1].record, 1u);
    EXPECT_EQ(items[1].layerRow, 1);
    EXPECT_EQ(items[1].totalLength, 0u);
    EXPECT_EQ(items[1].relatedKey, 0xFFFF);
    EXPECT_EQ(items[2].record, 2u);
    EXPECT_EQ(access->CollectEventItems({segment(99, 1)}, items), 0);
}

TEST_F(TrafficAccess, LocationTextsNeedAVersion3DatabaseAndACode)
{
    sources.main = {R(1, 0, 5)};
    sources.first = {5, 0};
    sources.second = {};   // code -1
    ASSERT_EQ(Add(3), 1);
    std::string texts[2] = {"x", "y"};
    EXPECT_EQ(access->GetEventLocationTexts(3, texts), 1);
    EXPECT_EQ(texts[0], "Main Street");
    EXPECT_EQ(texts[1], "");
    EXPECT_EQ(access->GetEventLocationTexts(4, texts), 0);

    std::string text = "x";
    access->GetLocationText({6, 0}, text);   // the reader fails
    EXPECT_EQ(text, "");
    CTrafficAccess older(*tables, *set, 1, sources);   // b.db is older than version 3
    text = "x";
    older.GetLocationText({5, 0}, text);
    EXPECT_EQ(text, "");
}

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

// The map set's segment records come from a fixture road network; layer 50 has a record reader.
class FixtureParts final : public IMapSetParts {
public:
    explicit FixtureParts(CFixtureRoadNetwork& net) : m_net(net) {}
    CMapSetPart* Create(CMapSet&, MapSetPart kind, void*) override
    {
        switch (kind) {
        case MapSetPart::kSegmentAttributes:
            return new CSegmentAttributeReader(nullptr, m_net);
        case MapSetPart::kNodeDecoder:
            return new CNodeDecoder(nullptr, m_net);
        case MapSetPart::kArcDecoder:
            return new CArcDecoder(nullptr, m_net);
        default:
            return nullptr;
        }
    }
    int FillLayerList(CMapSet&, MapSetPart, CLayerIdList&) override { return 0; }
    uint32_t RoutingLayerMappings() const override { return 0; }
    bool IsLoaded(const CMapSetPart&) const override { return false; }
    CDbRecordReader* GetLayerReader(CMapSet&, uint32_t layer) override { return layer == 50 ? &reader : nullptr; }

    CDbRecordReader reader;

private:
    CFixtureRoadNetwork& m_net;
};

constexpr uint32_t kRoadFeatures = 40;
constexpr uint32_t kTopArcs = 42;
constexpr uint32_t kSuperArcs = 45;

// Map 0 is detailed: its level 0 is a feature layer, its routing sets' arcs lie in layers 41
// and 42 (the top level); map 1 is the approximated map, its super arcs in layer 45. A map unit
// is a thousandth of a degree. Cell 101 runs along y = 0 through x = 0, 10, 20; cell 102 along
// y = 10 from x = 0 to 20. The tables have two routing sets.
class TrafficAccessOnTheMap : public TrafficAccess {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config.records.resize(2);
        config.records[0].mapType = CMapRoutingRecord::kDetail;
        config.records[0].groupCount = 1;
        config.records[0].groupLayers[0] = kRoadFeatures;
        config.records[0].routingSetCount = 2;
        config.records[0].rdbLayers[0] = 41;
        config.records[0].rdbLayers[1] = kTopArcs;
        config.records[1].mapType = CMapRoutingRecord::kApproximated;
        config.approximated.superArcLayer = kSuperArcs;
        config.records[1].groupCount = 1;
        config.records[1].groupLayers[0] = 50;
        config.coordScale.scale[0] = config.coordScale.scale[1] = 0.001;
        CRoutingConfig::SetCurrent(&config);
        EngSetRecordDecoderKinds(&net);
        net.AddLayer(kRoadFeatures, 13, 60, 0);
        net.AddLayer(41, 17, 61, 0);
        net.AddLayer(kTopArcs, 17, 62, 0);
        net.AddLayer(kSuperArcs, 18, 70, 1);
        AddRoad(101, {{0, 0}, {10, 0}, {20, 0}});
        AddRoad(102, {{0, 10}, {20, 10}});
        TrafficAccess::SetUp();
        access.reset();
        tables = std::make_unique<CAttributeTables>(scale, 2, 2, std::vector<uint8_t>{1, 1}, &heap);
        access = std::make_unique<CTrafficAccess>(*tables, *set, 0, sources);
        mapSet = std::make_unique<CMapSet>(nullptr, &parts);
        access->SetMapSet(mapSet.get());
    }
    void TearDown() override
    {
        mapSet.reset();
        TrafficAccess::TearDown();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    void AddRoad(uint32_t cell, std::vector<GeoMapPoint> points)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = kRoadFeatures;
        f.cell = cell;
        f.record = 1;
        f.points = std::move(points);
        net.AddFeature(f);
    }
    static CLocationRange On(uint32_t cell, uint16_t from, uint16_t to)
    {
        CLocationRange r;
        r.record = cell;
        r.segmentKey = 1;
        r.from = from;
        r.to = to;
        return r;
    }

    CRoutingConfig config;
    CFixtureRoadNetwork net;
    FixtureParts parts{net};
    std::unique_ptr<CMapSet> mapSet;
};

TEST_F(TrafficAccessOnTheMap, APointMovesToItsNearestFootPointOnTheRangesSpans)
{
    struct Case {
        const char* what;
        std::vector<CLocationRange> ranges;
        GeoPoint point;
        int result;
        GeoPoint moved;
    };
    const Case cases[] = {
        {"onto an edge", {On(101, 0, 2)}, {0.005, 0.003}, 1, {0.005, 0.0}},
        {"the span read either way", {On(101, 2, 0)}, {0.015, -0.002}, 1, {0.015, 0.0}},
        {"past the span's end", {On(101, 0, 1)}, {0.018, 0.001}, 1, {0.010, 0.0}},
        {"a one-point span", {On(101, 2, 2)}, {0.005, 0.001}, 1, {0.020, 0.0}},
        {"the nearer of two roads", {On(101, 0, 2), On(102, 0, 1)}, {0.012, 0.008}, 1, {0.012, 0.010}},
        {"an equal distance keeps the first", {On(101, 0, 2), On(102, 0, 1)}, {0.004, 0.005}, 1, {0.004, 0.0}},
        // A missing record or point ends the walk, keeping the best found before it.
        {"a record not on the map", {On(101, 0, 2), On(103, 0, 1), On(102, 0, 1)}, {0.012, 0.008}, 0, {0.012, 0.0}},
        {"a span past the points", {On(102, 0, 2), On(101, 0, 2)}, {0.012, 0.002}, 0, {0.012, 0.002}},
        {"no ranges", {}, {0.3, 0.4}, 1, {0.3, 0.4}},
    };
    for (const Case& c : cases) {
        GeoPoint point = c.point;
        EXPECT_EQ(access->SnapToRanges(c.ranges, point), c.result) << c.what;
        EXPECT_NEAR(point.x, c.moved.x, 1e-9) << c.what;
        EXPECT_NEAR(point.y, c.moved.y, 1e-9) << c.what;
    }
    access->SetMapSet(nullptr);
    GeoPoint point{0.005, 0.003};
    EXPECT_EQ(access->SnapToRanges({On(101, 0, 2)}, point), 0);
    EXPECT_EQ(point.y, 0.003);
}

TEST_F(TrafficAccessOnTheMap, AnAddedEventsPointIsMovedOntoItsMainRanges)
{
    sources.main = {On(102, 0, 1)};
    sources.secondary = {On(101, 0, 2)};   // not looked at for the point
    sources.point = {0.007, 0.002};
    GeoPoint point{};
    ASSERT_EQ(access->AddEvent(CTrafficEvent{{3, 7}, nullptr}, {2, 0.0f}, &point, nullptr, nullptr), 1);
    EXPECT_NEAR(point.x, 0.007, 1e-9);
    EXPECT_NEAR(point.y, 0.010, 1e-9);
    // A point that cannot be moved stays where the decoder put it; the event is stored still.
    sources.main = {On(103, 0, 1)};
    ASSERT_EQ(access->AddEvent(CTrafficEvent{{4, 7}, nullptr}, {2, 0.0f}, &point, nullptr, nullptr), 1);
    EXPECT_NEAR(point.y, 0.002, 1e-9);
}

TEST_F(TrafficAccessOnTheMap, TheTextsCollationIsTheRecordReaderOfTheFirstLocationsLayerSet)
{
    struct Case {
        CLocationRef first, second;
        bool found;
    };
    const CLocationRef none{};
    const Case cases[] = {
        {{5, 1}, none, true},      // layer set 1's level 0 is layer 50
        {none, {5, 1}, true},      // the second location when the first has no database
        {{5, 1}, {5, 0}, true},
        {{5, 0}, {5, 1}, false},   // the first one's set decides: layer 40 has no reader
        {{5, 2}, none, false},     // no such layer set
        {none, none, false},
    };
    sources.main = {R(1, 10, 20)};
    uint32_t key = 10;
    for (const Case& c : cases) {
        sources.first = c.first;
        sources.second = c.second;
        ASSERT_EQ(Add(++key), 1);
        std::string texts[2];
        CDbRecordReader* reader = &parts.reader;
        EXPECT_EQ(access->GetEventLocationTexts(key, texts, &reader), c.found ? 1 : 0) << key;
        EXPECT_EQ(reader, c.found ? &parts.reader : nullptr) << key;
        EXPECT_EQ(texts[0], c.first.code == 5 ? "Main Street" : "") << key;
    }
    std::string texts[2];
    CDbRecordReader* reader = &parts.reader;
    EXPECT_EQ(access->GetEventLocationTexts(99, texts, &reader), 0);
    EXPECT_EQ(reader, nullptr);
    EXPECT_EQ(access->GetEventLocationTexts(key, texts, nullptr), 1);   // the texts alone
}

// Takes segments until it is full.
class CBoundedSegments final : public ISegmentList {
public:
    explicit CBoundedSegments(uint32_t room) : m_room(room) {}
    void Clear() override { segments.clear(); }
    uint32_t GetCount() const override { return static_cast<uint32_t>(segments.size()); }
    int Add(const CRoadSegment& segment) override
    {
        ++offered;
        if (segments.size() >= m_room)
            return 0;
        segments.push_back(segment);
        return 1;
    }
    const CRoadSegment* GetAtConst(uint32_t index) const override { return &segments[index]; }
    CRoadSegment* GetAt(uint32_t index) override { return &segments[index]; }
    CRoadSegment* GetData() override { return segments.data(); }

    std::vector<CRoadSegment> segments;
    uint32_t offered = 0;

private:
    uint32_t m_room;
};

TEST_F(TrafficAccessOnTheMap, AnEventsSegmentsComeFromTheTopLevelArcsAndTheApproximatedNodes)
{
    CFixtureRoadNetwork::Arc arc;
    arc.layer = kTopArcs;
    arc.cell = 7;
    arc.record = 3;
    arc.values.endA = {0, 0};
    arc.values.endB = {10, 0};
    arc.values.recordNumber = 500;
    arc.values.value = 1;
    arc.values.level = 1;
    net.AddArc(arc);
    CFixtureRoadNetwork::Chain chain;
    chain.layer = kSuperArcs;
    chain.cell = 3;
    chain.record = 1;
    chain.points = {{0, 0}, {10, 0}, {20, 0}};
    chain.entries = {CChainEntry{600, 1, 1, 0, 2}, CChainEntry{601, 1, 1, 0, 4}};
    net.AddChain(chain);

    auto item = [](uint8_t map, uint8_t column, uint32_t record, uint16_t key) {
        CEventItem i;
        i.layerRow = map;
        i.levelColumn = column;
        i.record = record;
        i.segmentKey = key;
        return i;
    };
    const CLocationRef locations[2] = {};
    // The top-level arc, the same position at level 0 (not visited), the approximated node.
    CEventItem items[] = {item(0, 1, 7, 3), item(0, 0, 7, 3), item(1, 0, 3, 1)};
    ASSERT_EQ(tables->AddEvent(items, 3, nullptr, 0, {2, 0.0f}, {1, 7}, CEventBox{}, locations), 1);
    CEventItem missing[] = {item(0, 1, 8, 3)};
    ASSERT_EQ(tables->AddEvent(missing, 1, nullptr, 0, {2, 0.0f}, {2, 7}, CEventBox{}, locations), 1);

    CBoundedSegments all(10);
    ASSERT_EQ(access->VisitEventSegments(1, all), 1);
    ASSERT_EQ(all.segments.size(), 3u);
    EXPECT_EQ(all.segments[0].featureId.recordNumber, 500u);
    EXPECT_EQ(all.segments[1].featureId.recordNumber, 600u);
    EXPECT_EQ(all.segments[2].featureId.recordNumber, 601u);
    EXPECT_EQ(all.segments[2].endAx, 20);   // doubled map units: the second entry starts at 10

    CBoundedSegments one(1);   // a refusal ends the walk
    EXPECT_EQ(access->VisitEventSegments(1, one), 0);
    EXPECT_EQ(one.offered, 2u);
    CBoundedSegments none(10);
    EXPECT_EQ(access->VisitEventSegments(2, none), 0);   // no arc at that position
    EXPECT_EQ(access->VisitEventSegments(3, none), 0);   // no such event
    access->SetMapSet(nullptr);
    EXPECT_EQ(access->VisitEventSegments(1, none), 0);
    EXPECT_TRUE(none.segments.empty());
    // The walk released the shared lock on every path, or this writer would wait on it.
    EXPECT_EQ(tables->RemoveEvent(1), 1);
}

}  // namespace
