// Point features (kind 11) and the point and two-point levels: fields of the payload, hit
// tests on and inside the box edges, distances, and the map database's seam.
#include "PointLayers.h"
#include "CRecordDecoderKinds.h"

#include "CLayerCell.h"
#include "EngMemory.h"
#include "GeoMetric.h"

#include "CCountingEnginePool.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;

// A record: size, zero word, box relative to the cell origin, then the payload at byte 20.
std::vector<uint8_t> Record(const std::vector<int>& payload, const int32_t box[4])
{
    std::vector<uint8_t> r(20, 0);
    for (int i = 0; i < 4; ++i) {
        for (int b = 0; b < 4; ++b) {
            r[4 + 4 * i + b] = static_cast<uint8_t>(static_cast<uint32_t>(box[i]) >> (8 * b));
        }
    }
    for (int v : payload) {
        r.push_back(static_cast<uint8_t>(v));
    }
    r[0] = static_cast<uint8_t>(r.size());
    r[1] = static_cast<uint8_t>(r.size() >> 8);
    return r;
}

class PointLayersTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        cell_ = CLayerCell::Make(7);
        ASSERT_NE(cell_, nullptr);
        cell_->header[0] = 1000;   // the cell origin
        cell_->header[1] = 2000;
    }
    void TearDown() override
    {
        CLayerCell::Destroy(cell_);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    // Degrees = units / 1000 - 10 in x, units / 1000 in y.
    void Load(CRecordDecoder* d, const std::vector<uint8_t>& record)
    {
        d->scale.scale[0] = 0.001;
        d->scale.scale[1] = 0.001;
        d->scale.origin[0] = -10.0;
        d->scale.origin[1] = 0.0;
        CRecordDecoder::LoadRecord(d, record.data(), static_cast<uint32_t>(record.size()), CFeaturePos{0, 1, 7, 3},
                                   cell_);
    }

    CLayerCell* cell_ = nullptr;
};

TEST_F(PointLayersTest, PointFeatureFieldsFromThePayload)
{
    const int32_t box[4] = {10, 20, 30, 40};
    struct Case {
        const char* name;
        std::vector<int> payload;
        int32_t code;
        uint8_t marker, second;
        std::string text;
    };
    const Case cases[] = {
        {"one payload byte", {7}, -1, 255, 255, ""},
        {"marker and second byte only", {7, 9}, -1, 7, 9, ""},
        {"a 16-bit code", {7, 9, 0x34, 0x12, 0x55}, 0x07001234, 7, 9, ""},
        {"a 24-bit code", {7, 9, 0x34, 0x12, 0x56, 0xFF}, 0x07561234, 7, 9, ""},
        {"marker 248", {248, 1, 1, 0}, static_cast<int32_t>(0xF8000001u), 248, 1, ""},
        {"a text block", {251, 4, 'P', 'a', 'r', 'k'}, -1, 251, 4, "Park"},
        {"a code and text block", {252, 0, 0x01, 0x00, 0x00, 0x80, 'x'}, static_cast<int32_t>(0x80000001u), 252, 0, "x"},
    };
    for (const Case& c : cases) {
        CPointFeatureDecoder* d = CreatePointFeatureDecoder();
        ASSERT_NE(d, nullptr);
        EXPECT_EQ(d->kind, 11);
        Load(d, Record(c.payload, box));
        EXPECT_EQ(d->failed, 0u) << c.name;
        EXPECT_EQ(d->state, CRecordDecoder::kStateParsed) << c.name;
        EXPECT_EQ(d->point.x, 1010) << c.name;
        EXPECT_EQ(d->point.y, 2020) << c.name;
        EXPECT_EQ(d->identifier, c.code) << c.name;
        EXPECT_EQ(d->typeBytes[0], c.marker) << c.name;
        EXPECT_EQ(GetPointFeatureByte(d), c.second) << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(d->block.text), d->block.textPresent ? d->block.textLength : 0),
                  c.text)
            << c.name;
        const GeoPoint geo = GetDecoderPositionGeo(d);
        EXPECT_DOUBLE_EQ(geo.x, 1010 * 0.001 - 10.0) << c.name;
        EXPECT_DOUBLE_EQ(geo.y, 2020 * 0.001) << c.name;
        EXPECT_EQ(CRecordDecoder::Destroy(d), 1);
    }
}

TEST_F(PointLayersTest, PointHitTestAndDistance)
{
    const int32_t box[4] = {0, 0, 0, 0};   // the point (1000, 2000): (-9.0, 2.0) degrees
    CPointFeatureDecoder* d = CreatePointFeatureDecoder();
    ASSERT_NE(d, nullptr);
    Load(d, Record({1, 2}, box));
    struct Case {
        CGeoBox box;
        int hit, strict;
    };
    const Case cases[] = {
        {{-9.5, -8.5, 1.5, 2.5}, 1, 1},
        {{-9.0, -8.5, 1.5, 2.5}, 1, 0},   // on the west edge
        {{-9.5, -8.5, 1.0, 2.0}, 1, 0},   // on the north edge
        {{-8.9, -8.5, 1.5, 2.5}, 0, 0},
        {{-9.5, -8.5, 2.1, 2.5}, 0, 0},
    };
    for (const Case& c : cases) {
        int strict = -1;
        EXPECT_EQ(CRecordDecoder::IntersectsBox(d, c.box, &strict), c.hit) << c.box.minX << " " << c.box.minY;
        EXPECT_EQ(strict, c.strict) << c.box.minX << " " << c.box.minY;
    }
    // At the equator the x weight is 1: a plain Euclidean distance in degrees.
    EXPECT_NEAR(CRecordDecoder::Distance(d, GeoPoint{-5.0, 0.0}), std::sqrt(20.0), 1e-9);
    // Further north the x weight shrinks dx.
    const double k = GeoLatitudeFactor(2.0);
    EXPECT_NEAR(CRecordDecoder::DistanceSquared(d, GeoPoint{-8.0, 2.0}), k * 1.0, 1e-9);
    CRecordDecoder::Destroy(d);
}

TEST_F(PointLayersTest, TwoPointLinkFromTheBoxCorners)
{
    auto* d = NewPooledDecoder<CTwoPointRecordDecoder>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(InitTwoPointLayer(d, 2), 1);
    // Ends (1000, 2000) and (3000, 4000): (-9, 2) and (-7, 4) degrees, corner code 0 or 3.
    const int32_t box[4] = {0, 0, 2000, 2000};
    for (uint32_t corner : {0u, 3u}) {
        const uint32_t w = corner << 30 | 77;
        const std::vector<uint8_t> record = Record({static_cast<int>(w & 0xFF), 0, 0, static_cast<int>(w >> 24), 0xEE}, box);
        Load(d, record);
        ASSERT_EQ(d->failed, 0u);
        ReadLinkEnds(d, &d->ends);
        EXPECT_EQ(d->ends.linkId, 77u);
        struct Case {
            CGeoBox box;
            int hit, strict;
        };
        const Case cases[] = {
            {{-10.0, -6.0, 1.0, 5.0}, 1, 1},
            {{-9.0, -6.0, 1.0, 5.0}, 1, 0},   // an end on the west edge
            {{-8.2, -7.8, 2.8, 3.2}, 1, 0},   // crosses the box, both ends outside
            {{-8.0, -7.5, 2.0, 2.5}, 0, 0},   // beside the link
        };
        for (const Case& c : cases) {
            int strict = -1;
            EXPECT_EQ(CRecordDecoder::IntersectsBox(d, c.box, &strict), c.hit) << corner << " " << c.box.minX;
            EXPECT_EQ(strict, c.strict) << corner << " " << c.box.minX;
        }
        // Beside the middle of the link, and beyond its end (the distance to the end).
        EXPECT_NEAR(CRecordDecoder::Distance(d, GeoPoint{-9.0, 4.0}), std::sqrt(2.0), 0.05);
        EXPECT_NEAR(CRecordDecoder::Distance(d, GeoPoint{-5.0, 4.0}), 2.0, 0.05);
    }
    CRecordDecoder::Destroy(d);
}

TEST_F(PointLayersTest, SeamBuildsPointLevelsTheTextKindCanCarry)
{
    CRecordDecoderKinds kinds;
    EXPECT_EQ(kinds.Create(14), nullptr);
    CRecordDecoder* made = kinds.Create(11);
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->kind, 11);
    CRecordDecoder::Destroy(made);
    // The text kind replaces the top parse and adds a reset and destroy of its own.
    auto* d = NewPooledDecoder<CPointRecordDecoder>();
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(kinds.Rewind(d, 3), 1);
    EXPECT_EQ(d->parse.count, 3);
    EXPECT_EQ(d->reset.count, 1);
    EXPECT_EQ(d->destroy.count, 1);
    const int32_t box[4] = {5, 6, 5, 6};
    Load(d, Record({3}, box));
    EXPECT_EQ(d->identifier, -1);
    EXPECT_EQ(d->point.x, 1005);
    CRecordDecoder::Destroy(d);
}

}  // namespace
