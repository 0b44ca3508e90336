#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CNearestRoads.h"
#include "CRoutingConfig.h"
#include "CSegmentAttributeReader.h"
#include "EngMemory.h"
#include "GeoMetric.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <utility>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kLevel0 = 40;
constexpr uint32_t kLevel1 = 41;
const GeoPoint kCentre{8.5, 45.5};   // map units (50000, 50000)

class NearestRoadsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        config_.coordScale.scale[0] = config_.coordScale.scale[1] = 1e-5;
        config_.coordScale.origin[0] = 8.0;
        config_.coordScale.origin[1] = 45.0;
        config_.records.resize(1);
        CMapRoutingRecord& r = config_.records[0];
        r.mapType = CMapRoutingRecord::kDetail;
        r.routingSetCount = 1;
        r.routingSets[0] = 2;
        r.groupCount = 2;
        r.groupLayers[0] = kLevel0;
        r.groupLayers[1] = kLevel1;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&net_);
        net_.scale = &config_.coordScale;
        net_.AddLayer(kLevel0, 13, 60, 0);
        net_.AddLayer(kLevel1, 13, 61, 0);
        features_ = std::make_unique<CSegmentAttributeReader>(nullptr, net_);
        coords_.scale = &config_.coordScale;
        search_ = std::make_unique<CNearestRoadSearch>(net_, *features_, coords_);
    }
    void TearDown() override
    {
        search_.reset();
        features_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    void Add(uint32_t layer, std::vector<GeoMapPoint> points)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = layer;
        f.cell = 7;
        f.record = next_++;
        f.points = std::move(points);
        f.block.presence = 1;
        net_.AddFeature(f);
        added_.push_back(f);
    }
    // Metres from P to a feature, as the search measures.
    double Metres(const std::vector<GeoMapPoint>& points, GeoPoint p) const
    {
        CCoordSystem cs(1.0, &config_.coordScale);
        GeoSetLatitudeFactor(cs, p);
        double best = 1e300;
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            best = std::min(best, GeomDistancePointToSegmentMap(cs, p, points[i], points[i + 1]));
        }
        return std::sqrt(best) * M_PI / 180.0 * 6370000.0;   // the metric is squared
    }
    // Brute force: the records at the least distance within the radius, level 1 first, at most 20.
    std::vector<uint32_t> Oracle(GeoPoint p, uint32_t radius, bool levelOne = true) const
    {
        std::vector<std::pair<double, uint32_t>> kept;
        double best = 1e300;
        for (uint32_t layer : {kLevel1, kLevel0}) {
            if (layer == kLevel1 && !levelOne) {
                continue;
            }
            for (const auto& f : added_) {
                if (f.layer != layer) {
                    continue;
                }
                const double d = Metres(f.points, p);
                if (d > radius) {
                    continue;
                }
                if (kept.empty() || d < best - 1e-15) {
                    kept.clear();
                    best = d;
                } else if (std::fabs(d - best) >= 1e-15) {
                    continue;
                }
                kept.emplace_back(d, f.record);
            }
        }
        std::vector<uint32_t> records;
        for (size_t i = 0; i < kept.size() && i < 20; ++i) {
            records.push_back(kept[i].second);
        }
        return records;
    }
    static std::vector<uint32_t> Records(const CNearestRoads& list)
    {
        std::vector<uint32_t> r;
        for (uint32_t i = 0; i < list.Count(); ++i) {
            r.push_back(list.At(i).position.recordIndex);
        }
        return r;
    }

    CRoutingConfig config_;
    CFixtureRoadNetwork net_;
    CCoordSystem coords_;
    std::unique_ptr<CSegmentAttributeReader> features_;
    std::unique_ptr<CNearestRoadSearch> search_;
    std::vector<CFixtureRoadNetwork::Feature> added_;
    uint32_t next_ = 1;
};

TEST_F(NearestRoadsTest, AgreesWithBruteForceOverRandomRoads)
{
    uint32_t seed = 19;
    auto rnd = [&seed](int32_t span) {
        seed = seed * 1103515245u + 12345u;
        return static_cast<int32_t>((seed >> 8) % static_cast<uint32_t>(span));
    };
    for (int i = 0; i < 60; ++i) {
        const int32_t x = 49000 + rnd(2000);
        const int32_t y = 49000 + rnd(2000);
        Add(i % 2 == 0 ? kLevel0 : kLevel1, {{x, y}, {x + rnd(300) - 150, y + rnd(300) - 150}, {x + rnd(200), y}});
    }
    // Ties by copies of one road in both levels.
    Add(kLevel1, added_[0].points);
    Add(kLevel0, added_[0].points);
    int found = 0;
    for (uint32_t radius : {5u, 50u, 200u, 600u, 1500u}) {
        for (GeoPoint p : {kCentre, GeoPoint{8.4952, 45.5031}, GeoPoint{8.5101, 45.4902}}) {
            CNearestRoadRequest request;
            request.radius = radius;
            CNearestRoads list;
            const std::vector<uint32_t> expected = Oracle(p, radius);
            found += expected.empty() ? 0 : 1;
            EXPECT_EQ(search_->FindNearestRoads(p, request, list), expected.empty() ? 0 : 1) << radius;
            EXPECT_EQ(Records(list), expected) << "radius " << radius << " at " << p.x << ", " << p.y;
            for (uint32_t i = 0; i < list.Count(); ++i) {
                // Every entry lies at the best distance, its nearest point on a segment of it.
                const auto& f = added_[list.At(i).position.recordIndex - 1];
                EXPECT_NEAR(Metres(f.points, p), list.Best(), 1e-6);
                EXPECT_LT(list.At(i).segment, f.points.size() - 1);
            }
        }
    }
    EXPECT_GE(found, 9);   // most cases find roads
}

TEST_F(NearestRoadsTest, TiesUpToTwentyAndANearerRoadReplacesThem)
{
    // 25 copies of one road 100 map units north of the centre, in level 1 (searched first).
    for (int i = 0; i < 25; ++i) {
        Add(kLevel1, {{49900, 50100}, {50100, 50100}});
    }
    CNearestRoadRequest request;
    request.radius = 1000;
    CNearestRoads list;
    ASSERT_EQ(search_->FindNearestRoads(kCentre, request, list), 1);
    EXPECT_EQ(list.Count(), 20);
    EXPECT_EQ(list.At(19).position.recordIndex, 20u);
    // A nearer road in level 0 (searched later) empties the list.
    Add(kLevel0, {{49900, 50050}, {50100, 50050}});
    ASSERT_EQ(search_->FindNearestRoads(kCentre, request, list), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).position.recordIndex, 26u);
    EXPECT_EQ(list.At(0).groupLevel, 0u);
    EXPECT_NEAR(list.At(0).nearest.y, 45.5005, 1e-9);
    list.RemoveAt(5);
    EXPECT_EQ(list.Count(), 1);
    list.RemoveAt(0);
    EXPECT_EQ(list.Count(), 0);
}

TEST_F(NearestRoadsTest, TheRadiusBoundaryAndTheLevelsSearched)
{
    Add(kLevel1, {{50000, 50300}, {50100, 50300}});
    const double d = Metres(added_[0].points, kCentre);
    CNearestRoadRequest request;
    CNearestRoads list;
    request.radius = static_cast<uint32_t>(std::floor(d));
    EXPECT_EQ(search_->FindNearestRoads(kCentre, request, list), 0);
    request.radius = static_cast<uint32_t>(std::ceil(d));
    EXPECT_EQ(search_->FindNearestRoads(kCentre, request, list), 1);
    // Level 1 of direction 'P' is searched only for non-zero search types.
    config_.records[0].layerDirections[1] = CMapRoutingRecord::kDirBoth;
    EXPECT_EQ(search_->FindNearestRoads(kCentre, request, list), 0);
    request.searchType = 1;
    EXPECT_EQ(search_->FindNearestRoads(kCentre, request, list), 1);
    // A routing set beyond the layer set's count finds nothing.
    request.routingSet = 1;
    EXPECT_EQ(search_->FindNearestRoads(kCentre, request, list), 0);
    // A level without a group layer ends the search.
    request.routingSet = 0;
    config_.records[0].groupLayers[1] = kRoutingNoValue;
    EXPECT_EQ(search_->FindNearestRoads(kCentre, request, list), 0);
}

TEST_F(NearestRoadsTest, AFilterSkipsRecords)
{
    Add(kLevel1, {{49900, 50100}, {50100, 50100}});
    Add(kLevel1, {{49900, 50200}, {50100, 50200}});
    search_->SetFilter([](CRecordDecoder& d, uint32_t, uint32_t) { return d.key.recordIndex == 1 ? 1 : 0; });
    CNearestRoadRequest request;
    request.radius = 1000;
    CNearestRoads list;
    ASSERT_EQ(search_->FindNearestRoads(kCentre, request, list), 1);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.At(0).position.recordIndex, 2u);
}

}  // namespace
