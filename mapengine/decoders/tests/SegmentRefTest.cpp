#include "CLayerRecordField.h"
#include "CRoadSegmentList.h"
#include "CRoutingConfig.h"
#include "CSegmentRef.h"
#include "EngAllocators.h"
#include "EnginePoolTest.h"
#include "RouteAttributes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

// The bits a reference holds: layer word 10-15, end words 13-15, attribute bits 3-8, 11-17,
// 19-31.
constexpr uint16_t kLayerBits = 0xFC00;
constexpr uint16_t kEndBits = 0xE000;
constexpr uint32_t kAttributeBits = 0xFFFBF9F8u;

class SegmentRefTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        const EngAllocatorConfig pool{kEngAllocatorPool, nullptr, 0, nullptr, nullptr, nullptr, nullptr};
        ASSERT_EQ(EngCreateAllocators(pool, pool), 1);
    }
    void TearDown() override
    {
        EngFreeAllocators();
        EnginePoolTest::TearDown();
    }
};

CRoadSegment Random(std::mt19937& random, uint32_t a, uint32_t b)
{
    CRoadSegment s;
    std::uniform_int_distribution<uint32_t> word;
    s.featureId = {word(random), static_cast<uint16_t>(word(random)), static_cast<uint16_t>(word(random))};
    s.endWordA = static_cast<uint16_t>((word(random) & kEndBits) | a);
    s.endWordB = static_cast<uint16_t>((word(random) & kEndBits) | b);
    s.endAx = static_cast<int32_t>(word(random));
    s.attributes = word(random);
    return s;
}

std::string Bytes(const CSegmentRef& r)
{
    char text[32];
    std::snprintf(text, sizeof text, "%02X %02X %02X %02X %02X %02X %02X", r.bytes[0], r.bytes[1], r.bytes[2],
                  r.bytes[3], r.bytes[4], r.bytes[5], r.bytes[6]);
    return text;
}

TEST_F(SegmentRefTest, EmptyReferenceIsThePackedAllOnesSegment)
{
    const CSegmentRef empty;
    EXPECT_EQ(Bytes(empty), "01 00 F7 FF FF 3F FF");
    EXPECT_EQ(empty.GetEndIndex(), 1);
    CRoadSegment s;
    std::memset(static_cast<void*>(&s), 0xFF, sizeof s);
    s.endWordA = 0xE000;
    s.endWordB = 0xE001;
    s.attributes = 0xFFFFFFF7u;
    CSegmentRef packed;
    std::memset(packed.bytes, 0, sizeof packed.bytes);
    CSegmentRef::FromSegment(packed, s);
    EXPECT_EQ(Bytes(packed), Bytes(empty));
}

TEST_F(SegmentRefTest, UnpackingRestoresTheBitsInBothOrientations)
{
    std::mt19937 random(7101);
    for (int i = 0; i < 4000; ++i) {
        const bool reversed = (i & 1) != 0;
        const uint32_t low = random() % 8000;
        const uint32_t high = low + 1 + random() % 191;
        const CRoadSegment s = reversed ? Random(random, high, low) : Random(random, low, high);
        CSegmentRef r;
        CSegmentRef::FromSegment(r, s);
        ASSERT_EQ(r.GetEndIndex(), high);
        ASSERT_EQ(r.bytes[5] & 0xC0, 0);

        // Onto a segment with the same point indexes and every other bit scrambled.
        CRoadSegment target = Random(random, s.PointIndexA(), s.PointIndexB());
        const CRoadSegment before = target;
        CSegmentRef::ToSegment(r, target);
        ASSERT_EQ(target.featureId.layerWord & kLayerBits, s.featureId.layerWord & kLayerBits) << i;
        ASSERT_EQ(target.endWordA & kEndBits, s.endWordA & kEndBits) << i;
        ASSERT_EQ(target.endWordB & kEndBits, s.endWordB & kEndBits) << i;
        ASSERT_EQ(target.attributes & kAttributeBits, s.attributes & kAttributeBits) << i;
        ASSERT_EQ(target.attributes & CRoadSegment::kNoHeadings, 0u);
        // Untouched: identifier, level, indexes, coordinates, bits 0-2, 9, 10.
        ASSERT_EQ(target.featureId.recordNumber, before.featureId.recordNumber);
        ASSERT_EQ(target.featureId.layerWord & 0x3FF, before.featureId.layerWord & 0x3FF);
        ASSERT_EQ(target.endAx, before.endAx);
        ASSERT_EQ(target.attributes & 0x607u, before.attributes & 0x607u);
    }
}

TEST_F(SegmentRefTest, ReversedSegmentsStoreTheCanonicalDirection)
{
    struct {
        uint32_t code, stored;
    } const codes[] = {{0, 1}, {1, 0}, {2, 2}, {3, 3}};
    for (const auto& c : codes) {
        CRoadSegment s;
        s.endWordA = 40;
        s.endWordB = 12;
        s.attributes = c.code << 3 | CRoadSegment::kEndBNoSign;
        s.featureId.layerWord = 0x2000;   // bifurcation at end A
        CSegmentRef r;
        CSegmentRef::FromSegment(r, s);
        EXPECT_EQ(r.GetEndIndex(), 40);
        EXPECT_EQ((r.bytes[2] >> 3) & 3u, c.stored);
        EXPECT_EQ(r.bytes[2] & 0x60, 0x40);   // stored as the canonical end's bit 14
        EXPECT_EQ(r.bytes[4] & 0x06, 0x04);   // end flag 7 stored as 8
        CRoadSegment back;
        back.endWordA = 40;
        back.endWordB = 12;
        CSegmentRef::ToSegment(r, back);
        EXPECT_EQ(back.DirectionCode(), c.code);
        EXPECT_EQ(back.featureId.layerWord & 0x6000, 0x2000);
        EXPECT_EQ(back.attributes & 0x180u, CRoadSegment::kEndBNoSign);
    }
}

TEST_F(SegmentRefTest, DirectionOctants)
{
    struct {
        int64_t dx, dy;
        uint32_t octant;
    } const cases[] = {{5, 2, 0}, {5, 3, 1}, {-5, 3, 3}, {2, 5, 2}, {2, -5, 6}, {0, 0, 0},
                       {-5, -2, 4}, {-5, -3, 5}, {5, -3, 7}, {0, 1, 2}, {-1, 0, 4}};
    for (const auto& c : cases)
        EXPECT_EQ(DirectionOctant(c.dx, c.dy), c.octant) << c.dx << ", " << c.dy;
}

TEST_F(SegmentRefTest, PagedSegmentListGrowsInStepsOfFive)
{
    CRoadSegmentList list;
    ASSERT_TRUE(list.IsUsable());
    ISegmentList* holder = &list;
    for (uint32_t i = 0; i < 23; ++i) {
        CRoadSegment s;
        s.featureId.recordNumber = i;
        ASSERT_TRUE(ISegmentList::AddSegment(&holder, s));
    }
    ASSERT_EQ(list.GetCount(), 23u);
    EXPECT_EQ(list.GetAt(22)->featureId.recordNumber, 22u);
    EXPECT_EQ(list.GetAtConst(3), list.GetData() + 3);
    CRoadSegment* data = list.GetData();
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0u);
    for (uint32_t i = 0; i < 25; ++i)
        list.Add(CRoadSegment{});
    EXPECT_EQ(list.GetData(), data);   // cleared with its capacity kept: no reallocation

    // Over the caller's array: not owned, so the caller closes it. A fixed array that is full
    // refuses the record and the list stays as it was.
    CItemBuffer own(false, CSegmentStore::kSegmentAllocator);
    ASSERT_EQ(own.Open(sizeof(CRoadSegment), 2 * sizeof(CRoadSegment), 64, false), 1);
    {
        CRoadSegmentList over(own);
        ASSERT_TRUE(over.IsUsable());
        CRoadSegment s;
        s.featureId.recordNumber = 5;
        EXPECT_EQ(over.Add(s), 1);
        EXPECT_EQ(over.Add(s), 1);
        s.featureId.recordNumber = 6;
        EXPECT_EQ(over.Add(s), 0);
        EXPECT_EQ(over.GetCount(), 2u);
        EXPECT_EQ(over.GetAt(1)->featureId.recordNumber, 5u);
    }
    EXPECT_EQ(own.Count(), 2u);
    own.Close();
}

TEST_F(SegmentRefTest, ReferenceListsResizeAndAssign)
{
    CSegmentRefList* list = CSegmentRefList::Create();
    ASSERT_NE(list, nullptr);
    CSegmentRef r;
    r.bytes[0] = 9;
    r.bytes[6] = 0;
    ASSERT_TRUE(list->Add(r));
    ASSERT_TRUE(list->Add(r));
    list->SetInitFlag(1);
    ASSERT_TRUE(list->Resize(5, false));
    ASSERT_EQ(list->GetCount(), 5u);
    EXPECT_EQ(list->GetAt(1)->GetEndIndex(), 9);
    for (uint32_t i = 2; i < 5; ++i)
        EXPECT_EQ(Bytes(*list->GetAt(i)), Bytes(CSegmentRef{})) << i;
    ASSERT_TRUE(list->Resize(30, false));
    EXPECT_EQ(Bytes(*list->GetAt(29)), Bytes(CSegmentRef{}));
    ASSERT_TRUE(list->Resize(3, false));
    EXPECT_EQ(list->GetCount(), 3u);

    CSegmentRefList* copy = CSegmentRefList::CreateCopy(*list);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetCount(), 3u);
    EXPECT_EQ(copy->GetInitFlag(), 1);
    EXPECT_NE(copy->GetData(), list->GetData());
    EXPECT_EQ(copy->GetAt(0)->GetEndIndex(), 9);
    EXPECT_TRUE(list->Assign(*list));
    EXPECT_EQ(list->GetCount(), 3u);
    list->Clear();
    EXPECT_TRUE(copy->Assign(*list));
    EXPECT_EQ(copy->GetCount(), 0u);
    EXPECT_EQ(copy->GetInitFlag(), 1);

    Pool::allowance = 0;
    EXPECT_EQ(CSegmentRefList::Create(), nullptr);
    Pool::allowance = -1;
    CSegmentRefList::Destroy(copy);
    CSegmentRefList::Destroy(list);
    CSegmentRefList::Destroy(nullptr);
}

TEST_F(SegmentRefTest, AttributeBitsFromTheLayerFields)
{
    CRoutingConfig config;
    config.AllocMapRecords(1);
    CMapRoutingRecord& record = config.records[0];
    record.mapType = CMapRoutingRecord::kDetail;
    ApplyStandardRouteLayout(record);
    record.sameCellBitsPresent = 1;
    CRoutingConfig::SetCurrent(&config);

    // Defaults of the standard layout: speed category 5, "AR_TRAFF", "AR_PEDEST"; no headings.
    CRoadSegment s;
    s.featureId.layerWord = 0;
    s.endWordA = 3;
    s.endWordB = 8;
    s.attributes = CRoadSegment::kFilled | 2u | (5u << 12) | 0xC00000u;
    FillSegmentBitsDefault(s);
    EXPECT_EQ(s.SpeedCategory(), 5u);
    EXPECT_EQ(s.endWordA, 0x8000 | 3);
    EXPECT_EQ(s.endWordB, 8);
    EXPECT_EQ(s.attributes, CRoadSegment::kFilled | 2u | (5u << 12) | CRoadSegment::kNoHeadings |
                                CRoadSegment::kPedestrian);

    // Bound: route byte 1 = speed 2 with "ROUNDABOUT" and "ST_BIFURCATION"; byte 2 = "RAMP",
    // "TIMEDAY"; the flag byte's two heading codes and both flags.
    CLayerRecordField fields;
    const uint8_t bytes[kRouteByteCount] = {0x82 | 0x08, 0x40 | 0x10, 0, 0, 0};
    const uint32_t presence[kRouteByteCount] = {1, 1, 0, 0, 0};
    fields.Bind(&record, bytes, presence, 1, 0x80 | (6u << 3) | 1u);
    CRoadSegment forward = s;
    FillSegmentBits(fields, forward);
    EXPECT_EQ(forward.SpeedCategory(), 2u);
    EXPECT_EQ(forward.featureId.layerWord & 0x6000, 0x2000);
    EXPECT_EQ(forward.endWordA, 0x4000 | 3);
    EXPECT_EQ(forward.endWordB, 0x8000 | 8);
    EXPECT_EQ(forward.attributes & CRoadSegment::kNoHeadings, 0u);
    EXPECT_NE(forward.attributes & CRoadSegment::kTimeDay, 0u);
    EXPECT_EQ(forward.HeadingCodeA(), 1u);
    EXPECT_EQ(forward.HeadingCodeB(), 6u);
    EXPECT_EQ(forward.attributes & 0xC00000u, 0x800000u);
    CRoadSegment backward = s;
    backward.endWordA = 8;
    backward.endWordB = 3;
    FillSegmentBits(fields, backward);
    EXPECT_EQ(backward.featureId.layerWord & 0x6000, 0x4000);
    EXPECT_EQ(backward.HeadingCodeA(), 6u);
    EXPECT_EQ(backward.HeadingCodeB(), 1u);
    EXPECT_EQ(backward.attributes & 0xC00000u, 0x400000u);

    // The label byte overrides "AR_TRAFF" (bit 0) and "AR_PEDEST" (not stored: its default).
    const uint8_t label = 0x20;
    CRoadSegment labelled = s;
    FillSegmentBitsFromLabel(&label, labelled);
    EXPECT_EQ(labelled.endWordA & 0x8000, 0);
    EXPECT_EQ(labelled.SpeedCategory(), 5u);
    EXPECT_NE(labelled.attributes & CRoadSegment::kPedestrian, 0u);
    CRoutingConfig::SetCurrent(nullptr);
}

}  // namespace
