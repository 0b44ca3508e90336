// Polyline features covered by the road segments that share their stretches, along and against
// the roads' directions.
#include "CLevelQuery.h"

#include "CCountingEnginePool.h"
#include "CFixtureRoadNetwork.h"
#include "CLimitedSegmentList.h"
#include "CSegmentList.h"
#include "EngMemory.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using cvnMapTesting::CFixtureRoadNetwork;

constexpr uint32_t kPolylines = 30;
constexpr uint32_t kAreas = 31;

// Road features by address, each cut into one segment per pair of vertices.
class Roads final : public ILevelQuerySources {
public:
    struct Road {
        std::vector<GeoMapPoint> points;
        CFeaturePos address;
    };
    int BeginIndex(const uint16_t*, uint32_t layerCount, GeoMapPoint p) override
    {
        m_at.clear();
        m_next = 0;
        const GeoMapPoint v{p.x >> 1, p.y >> 1};
        for (const Road& r : roads) {
            for (const GeoMapPoint& q : r.points) {
                if (q.x == v.x && q.y == v.y) {
                    m_at.push_back(&r);
                    break;
                }
            }
        }
        ++begun;
        return layerCount != 0 ? 1 : 0;
    }
    int NextIndexRecord(CIndexedFeature& out) override
    {
        if (m_next >= m_at.size()) {
            return 0;
        }
        const Road& r = *m_at[m_next++];
        out = CIndexedFeature{r.points.data(), static_cast<uint32_t>(r.points.size()), r.address};
        return 1;
    }
    void CloseIndex() override { ++closed; }
    int LevelOfLayer(uint16_t, uint16_t, uint32_t& level) override
    {
        level = 0;
        return 1;
    }
    int QueryLayerBox(uint16_t, uint32_t, const CFeaturePos& address, uint8_t, ISegmentList& out) override
    {
        for (const Road& r : roads) {
            if (r.address.cellNumber != address.cellNumber) {
                continue;
            }
            for (uint16_t k = 0; k + 1u < r.points.size(); ++k) {
                CRoadSegment s;
                s.featureId.recordNumber = address.cellNumber;
                s.endWordA = k;
                s.endWordB = static_cast<uint16_t>(k + 1);
                s.endAx = 2 * r.points[k].x;
                s.endAy = 2 * r.points[k].y;
                s.endBx = 2 * r.points[k + 1].x;
                s.endBy = 2 * r.points[k + 1].y;
                out.Add(s);
            }
            return 1;
        }
        return 0;
    }

    std::vector<Road> roads;
    int begun = 0;
    int closed = 0;

private:
    std::vector<const Road*> m_at;
    size_t m_next = 0;
};

class LevelQueryTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        EngSetRecordDecoderKinds(&net_);
        net_.AddLayer(kPolylines, 13, 45, 0);
        net_.AddLayer(kAreas, 12, 46, 0);
        // Road 1 runs east (0,0)-(10,0)-(20,0), road 2 north (20,0)-(20,10)-(20,20).
        roads_.roads.push_back({{{0, 0}, {10, 0}, {20, 0}}, CFeaturePos{0, 60, 1, 1}});
        roads_.roads.push_back({{{20, 0}, {20, 10}, {20, 20}}, CFeaturePos{0, 60, 2, 1}});
        query_ = std::make_unique<CLevelQuery>(nullptr, net_, roads_);
    }
    void TearDown() override
    {
        query_.reset();
        EngSetRecordDecoderKinds(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    int Cover(std::vector<GeoMapPoint> points, ISegmentList& out)
    {
        CFixtureRoadNetwork::Feature f;
        f.layer = kPolylines;
        f.cell = 9;
        f.record = ++m_record;
        f.points = std::move(points);
        net_.AddFeature(f);
        return query_->Run(kPolylines, 9, m_record, kLayers, 1, 0, out);
    }
    // (first x, first y, second x, second y) of each segment.
    static std::vector<std::vector<int32_t>> Ends(const ISegmentList& list)
    {
        std::vector<std::vector<int32_t>> e;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            const CRoadSegment& s = *list.GetAtConst(i);
            e.push_back({s.endAx >> 1, s.endAy >> 1, s.endBx >> 1, s.endBy >> 1});
        }
        return e;
    }

    static constexpr uint16_t kLayers[1] = {60};
    CFixtureRoadNetwork net_;
    Roads roads_;
    std::unique_ptr<CLevelQuery> query_;
    uint32_t m_record = 0;
};

TEST_F(LevelQueryTest, APolylineAlongOneRoadIsOneStretch)
{
    CSegmentList out;
    ASSERT_EQ(Cover({{0, 0}, {10, 0}, {20, 0}}, out), 1);
    EXPECT_EQ(Ends(out), (std::vector<std::vector<int32_t>>{{0, 0, 10, 0}, {10, 0, 20, 0}}));
    EXPECT_EQ(roads_.begun, 1);
    EXPECT_EQ(roads_.closed, 1);
}

TEST_F(LevelQueryTest, APolylineAgainstTheRoadsGetsTheirSegmentsTurnedRound)
{
    CSegmentList out;
    ASSERT_EQ(Cover({{20, 20}, {20, 10}, {20, 0}, {10, 0}, {0, 0}}, out), 1);
    EXPECT_EQ(Ends(out), (std::vector<std::vector<int32_t>>{
                             {20, 20, 20, 10}, {20, 10, 20, 0}, {20, 0, 10, 0}, {10, 0, 0, 0}}));
    EXPECT_EQ(out.GetAtConst(0)->endWordA & 0x1FFF, 2);   // nodes swapped with the ends
    EXPECT_EQ(out.GetAtConst(0)->endWordB & 0x1FFF, 1);
}

TEST_F(LevelQueryTest, StretchesOverTwoRoads)
{
    CSegmentList out;
    ASSERT_EQ(Cover({{0, 0}, {10, 0}, {20, 0}, {20, 10}, {20, 20}}, out), 1);
    EXPECT_EQ(Ends(out).size(), 4u);
    EXPECT_EQ(Ends(out)[2], (std::vector<int32_t>{20, 0, 20, 10}));
    EXPECT_EQ(roads_.begun, 2);
}

TEST_F(LevelQueryTest, WhatCannotBeCovered)
{
    CSegmentList out;
    EXPECT_EQ(Cover({{10, 0}}, out), 1);   // one vertex: nothing to cover
    EXPECT_EQ(out.GetCount(), 0u);
    EXPECT_EQ(Cover({{0, 0}, {10, 0}, {15, 5}}, out), 0);   // leaves the road
    EXPECT_EQ(Cover({{0, 0}, {0, 10}}, out), 0);            // no road shares it
    EXPECT_EQ(query_->Run(kAreas, 9, 1, kLayers, 1, 0, out), 0);
    EXPECT_EQ(query_->Run(kPolylines, 9, 77, kLayers, 1, 0, out), 0);
    // A visitor that refuses.
    CLimitedSegmentList full(1);
    EXPECT_EQ(Cover({{0, 0}, {10, 0}, {20, 0}}, full), 0);
    EXPECT_EQ(roads_.begun, roads_.closed);
}

}  // namespace
