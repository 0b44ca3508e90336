// The road-name cache over a fake map set (least recently used replacement, reloads, names
// without a text) and the per-segment time-code cache.
#include "RoutePathCaches.h"

#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <string>

namespace {

CRoadSegment Segment(uint32_t record, uint16_t layer = 3)
{
    CRoadSegment s = CRoadSegment::Empty();
    s.attributes = CRoadSegment::kFilled;
    s.featureId = {record, 0, static_cast<uint16_t>(layer | 1u << 7)};   // level 1
    return s;
}

// Names by record number (name id = record number + 1000, or none); the short form is the
// text up to its first tab, as the address database's reader cuts it.
class FakeNames : public IRoadNameSource, public IRoadNameReader {
public:
    int GetNameId(const RoadNameKey& key, uint32_t& id) override
    {
        ++idReads;
        if (key.recordNumber == kMissing) {
            return 0;
        }
        id = key.recordNumber == kUnnamed ? RoadNameCache::kNoName : key.recordNumber + 1000;
        return 1;
    }
    bool HasNameReaders() override { return true; }
    IRoadNameReader* GetNameReader(uint8_t layer, uint8_t level) override
    {
        return layer == 3 && level == 1 ? this : nullptr;
    }
    int ReadFieldText(uint32_t id, char* buffer, uint32_t length, uint32_t flags) override
    {
        ++textReads;
        if (failReads) {
            return 0;
        }
        const std::string text = (flags == 1 ? "Full " : "Other ") + std::to_string(id) + "\tAlt";
        std::strncpy(buffer, text.c_str(), length);
        buffer[length - 1] = '\0';
        return 1;
    }
    int ReadShortText(uint32_t id, char* buffer, uint32_t length) override
    {
        const std::string text = "Short " + std::to_string(id);
        std::strncpy(buffer, text.c_str(), length);
        buffer[length - 1] = '\0';
        return 1;
    }

    static constexpr uint32_t kMissing = 99;
    static constexpr uint32_t kUnnamed = 77;
    int idReads = 0;
    int textReads = 0;
    bool failReads = false;
};

TEST(RoadNameCache, KindsOfTextAndSegmentsWithoutOne)
{
    FakeNames names;
    RoadNameCache cache;
    EXPECT_STREQ(cache.GetName(names, Segment(5), 0), "Full 1005\tAlt");
    EXPECT_STREQ(cache.GetName(names, Segment(5), 1), "Other 1005\tAlt");
    EXPECT_STREQ(cache.GetName(names, Segment(5), 2), "Short 1005");
    EXPECT_EQ(names.idReads, 1);   // loaded once

    uint32_t id = 0;
    ASSERT_EQ(cache.GetNameId(names, Segment(FakeNames::kUnnamed), id), 1);
    EXPECT_EQ(id, RoadNameCache::kNoName);
    for (int kind = 0; kind < 3; ++kind) {
        EXPECT_STREQ(cache.GetName(names, Segment(FakeNames::kUnnamed), kind), "");
    }
    EXPECT_EQ(names.idReads, 2);   // counts as loaded

    EXPECT_EQ(cache.GetName(names, CRoadSegment::Empty(), 0), nullptr);
    EXPECT_EQ(cache.GetName(names, Segment(FakeNames::kMissing), 0), nullptr);
    EXPECT_EQ(cache.GetName(names, Segment(6, 4), 0), nullptr);   // no reader for that layer
}

TEST(RoadNameCache, FiveSegmentsLeaveTheLastFour)
{
    FakeNames names;
    RoadNameCache cache;
    for (uint32_t r = 1; r <= 5; ++r) {
        ASSERT_NE(cache.GetName(names, Segment(r), 0), nullptr);
    }
    RoadNameKey order[RoadNameCache::kEntries];
    ASSERT_EQ(cache.GetOrder(order), 4u);
    EXPECT_EQ(order[0].recordNumber, 5u);
    EXPECT_EQ(order[3].recordNumber, 2u);
    EXPECT_EQ(names.idReads, 5);
    ASSERT_NE(cache.GetName(names, Segment(3), 0), nullptr);   // cached: moves to the front
    EXPECT_EQ(names.idReads, 5);
    EXPECT_STREQ(cache.GetName(names, Segment(1), 0), "Full 1001\tAlt");   // loaded again over 2
    EXPECT_EQ(names.idReads, 6);
    ASSERT_EQ(cache.GetOrder(order), 4u);
    const uint32_t expected[] = {1, 3, 5, 4};
    for (uint32_t i = 0; i < 4; ++i) {
        EXPECT_EQ(order[i].recordNumber, expected[i]) << i;
    }
}

TEST(RoadNameCache, ClearKeepsTheKeysAndFailedLoadsAreRetried)
{
    FakeNames names;
    RoadNameCache cache;
    const char* first = cache.GetName(names, Segment(1), 0);
    ASSERT_NE(cache.GetName(names, Segment(2), 0), nullptr);
    EXPECT_EQ(cache.Clear(), 2u);
    EXPECT_EQ(cache.GetName(names, Segment(1), 0), first);   // reloaded in place
    EXPECT_EQ(names.idReads, 3);

    names.failReads = true;
    EXPECT_EQ(cache.GetName(names, Segment(9), 0), nullptr);
    names.failReads = false;
    EXPECT_STREQ(cache.GetName(names, Segment(9), 0), "Full 1009\tAlt");
    EXPECT_EQ(cache.GetUsedCount(), 3u);
}

TEST(SegmentTimeCodeCache, CodesPerSegment)
{
    SegmentTimeCodeCache cache;
    uint8_t code = 0;
    EXPECT_EQ(cache.Get(0, code), 0);
    EXPECT_EQ(code, 0);   // empty: untouched
    cache.Set(4, 2, 17);
    EXPECT_EQ(cache.Get(2, code), 1);
    EXPECT_EQ(code, 17);
    EXPECT_EQ(cache.Get(1, code), 0);
    EXPECT_EQ(code, 255);
    EXPECT_EQ(cache.Get(4, code), 0);
    cache.Set(4, 9, 3);   // past the segments: nothing stored
    EXPECT_EQ(cache.GetCount(), 4u);

    SegmentTimeCodeCache copy;
    copy.Assign(cache);
    EXPECT_EQ(copy.Get(2, code), 1);
    EXPECT_EQ(code, 17);

    cache.Set(5, 0, 8);   // another count discards every code
    EXPECT_EQ(cache.Get(2, code), 0);
    EXPECT_EQ(cache.Get(0, code), 1);
    EXPECT_EQ(code, 8);
    EXPECT_EQ(copy.GetCount(), 4u);

    copy.Assign(SegmentTimeCodeCache{});
    EXPECT_TRUE(copy.IsEmpty());
}

}  // namespace
