#include "CRoadSegment.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace {

CRoadSegment Filled(uint32_t record, uint16_t a, uint16_t b, uint16_t layerWord = 0x0105)
{
    CRoadSegment s;
    s.featureId = {record, 7, layerWord};
    s.endWordA = a;
    s.endWordB = b;
    s.endAx = 200;
    s.endAy = 301;
    s.endBx = -400;
    s.endBy = 600;
    s.attributes = CRoadSegment::kFilled | (1u << 5);
    return s;
}

bool SameBytes(const CRoadSegment& a, const CRoadSegment& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

}  // namespace

TEST(RoadSegmentRecord, ReverseTwiceRestoresEveryBit)
{
    std::mt19937 random(26);
    for (int i = 0; i < 2000; ++i) {
        CRoadSegment s;
        uint8_t bytes[32];
        for (uint8_t& b : bytes)
            b = static_cast<uint8_t>(random());
        std::memcpy(static_cast<void*>(&s), bytes, sizeof bytes);
        const CRoadSegment back = s.Reversed().Reversed();
        ASSERT_TRUE(SameBytes(back, s)) << "record " << i;
        // Once reversed, the ends and coordinates cross over and the node flags stay put.
        const CRoadSegment r = s.Reversed();
        ASSERT_EQ(r.PointIndexA(), s.PointIndexB());
        ASSERT_EQ(r.endWordA & 0xE000, s.endWordA & 0xE000);
        ASSERT_EQ(r.endAy, s.endBy);
        ASSERT_EQ(r.endBx, s.endAx);
        ASSERT_EQ((r.featureId.layerWord >> 13) & 1, (s.featureId.layerWord >> 14) & 1);
        ASSERT_EQ(r.featureId.layerWord & 0x9FFF, s.featureId.layerWord & 0x9FFF);
    }
}

TEST(RoadSegmentRecord, MirrorAttributesRewritesOnlyTheDirectionBits)
{
    struct {
        uint32_t in, out;
    } const cases[] = {
        {0x00000000u, 0x00000008u},                  // one-way A to B becomes B to A
        {0x00000008u, 0x00000000u},
        {0x00000010u, 0x00000010u},                  // both ways
        {0x00000018u, 0x00000018u},                  // closed
        {0x00000080u, 0x00000108u},                  // end flags cross
        {0x00000100u | 0x8u, 0x00000080u},
        {0x00001000u | 0x10u, 0x00008000u | 0x10u},  // heading codes exchanged
        {0x00038000u | 0x10u, 0x00007000u | 0x10u},
        {0x00041000u | 0x10u, 0x00041000u | 0x10u},  // bit 18: no heading codes to exchange
        {0x00400010u, 0x00800010u},                  // heading flags cross
        {0xFF000E17u, 0xFF000E17u},                  // bits 0-2, 9-11, 24-31 untouched
    };
    for (const auto& c : cases) {
        CRoadSegment s;
        s.attributes = c.in;
        s.MirrorAttributes();
        EXPECT_EQ(s.attributes, c.out) << std::hex << c.in;
    }
}

TEST(RoadSegmentRecord, SameSegmentTellsDirection)
{
    const CRoadSegment s = Filled(40, 3 | 0x2000, 9 | 0x8000);
    CRoadSegment otherLevel = s;
    otherLevel.featureId.layerWord ^= 0x80;
    CRoadSegment otherElement = s;
    otherElement.featureId.elementIndex = 8;
    CRoadSegment unfilled = s;
    unfilled.attributes &= ~CRoadSegment::kFilled;
    CRoadSegment speedOnly = s;                       // bits above the level do not count
    speedOnly.featureId.layerWord ^= 0x1C00;
    struct {
        CRoadSegment other;
        int same;
    } const cases[] = {
        {s, CRoadSegment::kSameDirection},
        {s.Reversed(), CRoadSegment::kReversed},
        {speedOnly, CRoadSegment::kSameDirection},
        {Filled(40, 3, 10), CRoadSegment::kDifferent},
        {Filled(41, 3, 9), CRoadSegment::kDifferent},
        {otherLevel, CRoadSegment::kDifferent},
        {otherElement, CRoadSegment::kDifferent},
        {unfilled, CRoadSegment::kDifferent},
        {CRoadSegment{}, CRoadSegment::kDifferent},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(s.SameSegment(cases[i].other), cases[i].same) << i;
        EXPECT_EQ(cases[i].other.Compare(s), cases[i].same) << i;
    }
    EXPECT_TRUE(s.SameGeometry(speedOnly));
    EXPECT_FALSE(s.SameGeometry(s.Reversed()));
}

TEST(RoadSegmentRecord, FieldsAndEmptyRecords)
{
    const CRoadSegment fresh;
    EXPECT_EQ(fresh.attributes, 0xFFFFFDFFu);
    EXPECT_FALSE(fresh.IsFilled());
    const CRoadSegment empty = CRoadSegment::Empty();
    EXPECT_EQ(empty.featureId.recordNumber, 0xFFFFFFFFu);
    EXPECT_EQ(empty.endWordB, 0xFFFF);
    EXPECT_EQ(empty.endBy, -1);
    EXPECT_EQ(empty.attributes, CRoadSegment::kEmptyAttributes);

    CRoadSegment s = Filled(1, 0x1FFF | 0xE000, 0);
    s.featureId.layerWord = 0x7F | (5u << 7) | (6u << 10);
    s.attributes = 2u | (CRoadSegment::kSourceChainPiece << 5) | CRoadSegment::kEndANoSign | (3u << 12) | (6u << 15);
    EXPECT_EQ(s.LayerId(), 127u);
    EXPECT_EQ(s.Level(), 5u);
    EXPECT_EQ(s.SpeedCategory(), 6u);
    EXPECT_EQ(s.PointIndexA(), 8191u);
    EXPECT_EQ(s.LevelSlot(), 2u);
    EXPECT_EQ(s.HeadingCodeA(), 3u);
    EXPECT_EQ(s.HeadingCodeB(), 6u);
    EXPECT_TRUE(s.HasRestrictionRecord());
    s.attributes &= ~CRoadSegment::kEndANoSign;
    EXPECT_FALSE(s.HasRestrictionRecord());
    EXPECT_EQ(CRoadSegment::Coordinate(301), 150);
    EXPECT_EQ(CRoadSegment::Coordinate(-3), -2);

    const uint32_t degrees[8] = {90, 45, 0, 315, 270, 225, 180, 135};
    for (uint32_t code = 0; code < 8; ++code)
        EXPECT_EQ(CRoadSegment::HeadingDegrees(code), degrees[code]);

    const uint8_t bytes[8] = {0x78, 0x56, 0x34, 0x12, 0x02, 0x01, 0x85, 0x03};
    CFeatureId id;
    CFeatureId::FromBytes(bytes, id);
    EXPECT_EQ(id.recordNumber, 0x12345678u);
    EXPECT_EQ(id.elementIndex, 0x0102);
    EXPECT_EQ(id.LayerId(), 5u);
    EXPECT_EQ(id.Level(), 7u);
}
