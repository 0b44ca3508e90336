#include "CDbCallsDouble.h"
#include "CEngSyncProvider.h"
#include "CRWLock.h"
#include "CTrafficAccess.h"
#include "EngHooks.h"
#include "EngServices.h"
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
                        std::vector<CLocationRange>& s, CLocationRef (&locations)[2]) override
    {
        m = main;
        s = secondary;
        locations[0] = first;
        locations[1] = second;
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
        return access->AddEvent(CTrafficEvent{{key, 7}, nullptr}, value, box, segments);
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
    EXPECT_EQ(made->AddEvent(CTrafficEvent{{9, 7}, nullptr}, {2, 0.0f}, nullptr, nullptr), 1);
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
    EXPECT_EQ(access->ReplaceEvent(CTrafficEvent{{3, 8}, nullptr}, {1, 2.0f}, nullptr, nullptr), 1);
    EXPECT_EQ(tables->FindValueTable(0, 0, 1), nullptr);
    EXPECT_NE(tables->FindValueTable(0, 0, 2), nullptr);
    EXPECT_EQ(access->ReplaceEvent(CTrafficEvent{{6, 8}, nullptr}, {1, 2.0f}, nullptr, nullptr), 0);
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

}  // namespace
