#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kFeatures = 40;     // group layer of level 0
constexpr uint32_t kArcs = 41;         // not a feature layer

CFeatureKey Key(uint32_t cell, uint16_t record, uint8_t level = 0)
{
    return CFeatureKey{cell, record, 0, level};
}

class FeatureCacheTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.records.resize(1);
        CMapRoutingRecord& r = config_.records[0];
        r.mapType = CMapRoutingRecord::kDetail;
        r.routingSetCount = 3;
        r.groupCount = 3;
        r.groupLayers[0] = kFeatures;
        r.groupLayers[1] = kArcs;
        r.groupLayers[2] = kRoutingNoValue;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&net_);
        net_.AddLayer(kFeatures, 13, 60, 0);
        net_.AddLayer(kArcs, 17, 61, 0);
        for (uint32_t i = 1; i <= 30; ++i) {
            CFixtureRoadNetwork::Feature f;
            f.layer = kFeatures;
            f.cell = 100 + i;
            f.record = i;
            for (uint32_t p = 0; p < i % 4 + 2; ++p) {
                f.points.push_back(GeoMapPoint{static_cast<int32_t>(i * 10 + p), static_cast<int32_t>(p)});
            }
            f.block.presence = 1;
            f.block.data[0] = static_cast<uint8_t>(i);
            f.typeInfo = 0x1000 + i;
            f.recordByte = static_cast<uint8_t>(i);
            f.broken = i == 30;
            net_.AddFeature(f);
        }
        reader_ = std::make_unique<CSegmentAttributeReader>(nullptr, net_);
    }
    void TearDown() override
    {
        reader_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    int Get(uint32_t i)
    {
        CSegmentAttributeRecord r;
        return reader_->GetRecord(Key(100 + i, static_cast<uint16_t>(i)), &r);
    }

    CRoutingConfig config_;
    CFixtureRoadNetwork net_;
    std::unique_ptr<CSegmentAttributeReader> reader_;
};

TEST_F(FeatureCacheTest, RecordsAreCopiesOfTheFeature)
{
    CSegmentAttributeRecord r;
    ASSERT_EQ(reader_->GetRecord(Key(107, 7), &r), 1);
    EXPECT_EQ(r.typeInfo, 0x1007u);
    ASSERT_EQ(r.pointCount, 5);
    EXPECT_EQ(r.points[4].x, 74);
    EXPECT_EQ(r.block.data[0], 7);
    EXPECT_EQ(r.recordByte, 7);

    CRoadSegment s;
    s.featureId = CFeatureId{107, 7, 0};
    s.attributes = CRoadSegment::kFilled;
    const int loads = net_.loads;
    CSegmentAttributeRecord again;
    ASSERT_EQ(reader_->GetSegmentRecord(s, &again), 1);
    EXPECT_EQ(net_.loads, loads);   // the head answered
    EXPECT_EQ(again.points, r.points);
    s.attributes = CRoadSegment::kEmptyAttributes;   // bit 9 clear
    EXPECT_EQ(reader_->GetSegmentRecord(s, &again), 0);
}

TEST_F(FeatureCacheTest, TheTwentySixthFeatureReplacesTheLeastRecentlyUsed)
{
    for (uint32_t i = 1; i <= 25; ++i) {
        ASSERT_EQ(Get(i), 1) << i;
    }
    EXPECT_EQ(reader_->InUse(), 25u);
    ASSERT_EQ(Get(1), 1);   // feature 1 used again: feature 2 is now the oldest
    int loads = net_.loads;
    ASSERT_EQ(Get(26), 1);
    EXPECT_EQ(net_.loads, loads + 1);
    EXPECT_EQ(reader_->InUse(), 25u);
    EXPECT_FALSE(reader_->Holds(Key(102, 2)));
    EXPECT_TRUE(reader_->Holds(Key(101, 1)));
    EXPECT_TRUE(reader_->Holds(Key(103, 3)));
    // Every kept feature answers without reading; the replaced one is read again.
    loads = net_.loads;
    for (uint32_t i : {1u, 3u, 25u, 26u}) {
        ASSERT_EQ(Get(i), 1);
    }
    EXPECT_EQ(net_.loads, loads);
    ASSERT_EQ(Get(2), 1);
    EXPECT_EQ(net_.loads, loads + 1);
    EXPECT_FALSE(reader_->Holds(Key(104, 4)));   // the oldest after 3 was used again
}

TEST_F(FeatureCacheTest, FeaturesThatCannotBeReadGiveNothing)
{
    CSegmentAttributeRecord r;
    r.typeInfo = 5;
    EXPECT_EQ(reader_->GetRecord(Key(130, 30), &r), 0);           // fails to load
    EXPECT_EQ(reader_->GetRecord(Key(101, 1, 1), &r), 0);         // arc layer
    EXPECT_EQ(reader_->GetRecord(Key(101, 1, 2), &r), 0);         // unset group layer
    EXPECT_EQ(reader_->GetRecord(CFeatureKey{101, 1, 4, 0}, &r), 0);   // unknown map
    EXPECT_EQ(reader_->GetRecord(Key(199, 1), &r), 0);            // no such record
    EXPECT_EQ(r.typeInfo, 5u);
    EXPECT_FALSE(reader_->Holds(Key(130, 30)));
    EXPECT_EQ(reader_->GetRecord(Key(101, 1), &r), 1);
}

}  // namespace
