// The nearest connection points of a point: direction codes, repeated points, ties, and the
// nearest handed out first however the set stores them.
#include "CRoadPositionFinder.h"

#include "CCountingEnginePool.h"
#include "CFixtureSegmentGeometry.h"
#include "CRoutingConfig.h"
#include "EngMemory.h"
#include "GeoManhattan.h"
#include "JunctionFixture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <iterator>
#include <memory>
#include <vector>

namespace {

using cvnMapTesting::CCountingEnginePool;
using junction_fixture::JunctionFixture;

constexpr uint32_t kPoints = 40;
constexpr GeoPoint kCentre{0.01, 0.01};      // (1000, 1000) in map units
constexpr GeoMapPoint kCentreUnits{1000, 1000};

class RoadPositionFinderTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CCountingEnginePool::Install();
        CCoordScale scale;
        scale.scale[0] = scale.scale[1] = 1e-5;
        ASSERT_EQ(config_.SetCoordScale(scale), 1);
        // "routing.cfg"'s table, which the distances weigh with: x and y alike.
        config_.settings.cosLatTable = {4096};
        config_.settings.cosLatTableSize = 1;
        config_.settings.step = 100;
        config_.settings.multiplier = 4096;
        config_.settings.tableValid = 1;
        config_.approximated.set = 1;
        config_.approximated.mapIndex = 0;
        config_.approximated.connectPoints = kPoints;
        CRoutingConfig::SetCurrent(&config_);
        EngSetRecordDecoderKinds(&fixture_);
        fixture_.net.scale = &config_.coordScale;
        fixture_.AddLayer(kPoints, 19, 70, 0);
        finder_ = std::make_unique<CRoadPositionFinder>(nullptr, fixture_);
    }
    void TearDown() override
    {
        finder_.reset();
        EngSetRecordDecoderKinds(nullptr);
        CRoutingConfig::SetCurrent(nullptr);
        EXPECT_EQ(CCountingEnginePool::live, 0);
        EngPoolSetCallbacks(nullptr, nullptr, nullptr, nullptr);
    }
    // A point; its chain cell tells it apart in the results.
    void Add(GeoMapPoint p, uint32_t tag, uint8_t direction = 2)
    {
        JunctionFixture::ConnectionPoint c;
        c.layer = kPoints;
        c.record = ++m_records;
        c.point = p;
        c.chainCell = tag;
        c.direction = direction;
        c.turnMasks[0] = 0x10;
        c.turnMasks[1] = 0x20;
        fixture_.AddConnectionPoint(c);
    }
    std::vector<uint32_t> Nearest(int direction, uint32_t n, int expectedResult = 1)
    {
        std::vector<CRoadPosition> out(n + 4);
        uint32_t count = 99;
        EXPECT_EQ(finder_->FindNearest(direction, kCentre, 1000.0, n, out.data(), &count), expectedResult);
        std::vector<uint32_t> tags;
        for (uint32_t i = 0; i < count && expectedResult == 1; ++i) {
            tags.push_back(out[i].chainCell);
        }
        lastCount = count;
        return tags;
    }

    CRoutingConfig config_;
    JunctionFixture fixture_;
    std::unique_ptr<CRoadPositionFinder> finder_;
    uint32_t m_records = 0;
    uint32_t lastCount = 0;
};

TEST_F(RoadPositionFinderTest, TheNearestComeFirstEvenBehindTies)
{
    const CManhattanTable table = CManhattanTable::FromRoutingConfig();
    // One near point, then three at one distance: the set's heap stores the near one last.
    Add({1010, 1000}, 1);
    Add({1050, 1000}, 2);
    Add({950, 1000}, 3);
    Add({1000, 1050}, 4);
    const uint32_t d2 = GeoManhattanDistance(table, kCentreUnits, {1050, 1000});
    ASSERT_EQ(GeoManhattanDistance(table, kCentreUnits, {950, 1000}), d2);
    ASSERT_EQ(GeoManhattanDistance(table, kCentreUnits, {1000, 1050}), d2);
    ASSERT_LT(GeoManhattanDistance(table, kCentreUnits, {1010, 1000}), d2);
    EXPECT_EQ(Nearest(1, 3), (std::vector<uint32_t>{1, 2, 3}));
    EXPECT_EQ(Nearest(1, 1), (std::vector<uint32_t>{1}));
    EXPECT_EQ(Nearest(1, 10), (std::vector<uint32_t>{1, 2, 3, 4}));
}

TEST_F(RoadPositionFinderTest, DirectionCodesRepeatedPointsAndTies)
{
    Add({1100, 1000}, 1, 1);   // never for direction 1
    Add({1200, 1000}, 2, 0);   // never for direction 0
    Add({1200, 1000}, 3);      // the same point again: dropped, although it differs
    Add({1300, 1000}, 4);
    Add({700, 1000}, 5);       // ties with 4
    EXPECT_EQ(Nearest(1, 5), (std::vector<uint32_t>{2, 4, 5}));
    EXPECT_EQ(Nearest(0, 5), (std::vector<uint32_t>{1, 3, 4, 5}));
    // N = 1 and two at the least distance: both held, the first offered handed out.
    EXPECT_EQ(Nearest(1, 1), (std::vector<uint32_t>{2}));
    std::vector<CRoadPosition> out(3);
    uint32_t count = 0;
    ASSERT_EQ(finder_->FindNearest(1, kCentre, 1000.0, 3, out.data(), &count), 1);
    EXPECT_EQ(out[0].turnMask, 0x10u);   // the first mask for direction 1
    ASSERT_EQ(finder_->FindNearest(0, kCentre, 1000.0, 3, out.data(), &count), 1);
    EXPECT_EQ(out[0].turnMask, 0x20u);
    // Beyond the radius: nothing.
    Add({1000, 50000}, 6);
    EXPECT_EQ(Nearest(1, 10), (std::vector<uint32_t>{2, 4, 5}));
}

TEST_F(RoadPositionFinderTest, ABrokenRecordEndsTheSearchWithoutResults)
{
    Add({1100, 1000}, 1);
    Add({1200, 1000}, 2);
    Add({1300, 1000}, 3);
    fixture_.ConnectionPoints()[2].broken = true;
    EXPECT_TRUE(Nearest(1, 5, 0).empty());
    EXPECT_EQ(lastCount, 2u);   // what the set held when the walk stopped
    config_.approximated.connectPoints = -1;
    EXPECT_TRUE(Nearest(1, 5, 0).empty());
    EXPECT_EQ(lastCount, 0u);
}

TEST(GeoManhattan, WeightsXByTheRowOfTheMeanLatitude)
{
    const uint16_t rows[] = {1000, 2000, 4000};
    CManhattanTable t;
    t.entries = rows;
    t.count = 3;
    t.yFactor = 4000;
    t.referenceIndex = 2;
    t.step = 100;
    // Mean y 150: row 2 - 1 = 1.
    EXPECT_EQ(GeoManhattanDistance(t, {0, 100}, {30, 200}), (2000u * 30 + 4000u * 100) * 2 / 3);
    // Far north clamps to row 0, far south to the last row.
    EXPECT_EQ(GeoManhattanDistance(t, {0, 1000}, {3, 1000}), 1000u * 3 * 2 / 3);
    EXPECT_EQ(GeoManhattanDistance(t, {0, -1000}, {3, -1000}), 4000u * 3 * 2 / 3);
    t.mode = 1;
    EXPECT_EQ(GeoManhattanDistance(t, {3, -1000}, {0, -1000}), 4000u * 3 * 4 / 15);
    EXPECT_EQ(GeoManhattanDistance(CManhattanTable{}, {0, 0}, {1, 1}), 0xFFFFFFFFu);
}

// The estimate weighs as the stored costs do, with "routing.cfg"'s own table: its row of the mean
// latitude by its step and origin, its multiplier on y, its milliseconds switch; never with the
// table built from the map's scale beside it (here at 60 degrees, cosines near 2048).
TEST(GeoManhattan, WeighsWithTheRoutingFilesOwnTable)
{
    using cvnMapTesting::IniKey;
    struct Case {
        const char* what;
        std::vector<IniKey> units;   // the table's cost units
        std::vector<IniKey> rows;
        GeoMapPoint p, q;
        uint32_t distance;
    };
    const std::vector<IniKey> rows{{"0", "1000"}, {"1", "2000"}, {"2", "4000"}};
    const std::vector<IniKey> bits12{{"BITS_QTY", "12"}};
    const Case cases[] = {
        {"mean y 20: the origin row", bits12, rows, {0, 0}, {30, 40}, (2000u * 30 + 4096u * 40) * 2 / 3},
        {"mean y 200: clamped to the first row", bits12, rows, {0, 150}, {10, 250}, (1000u * 10 + 4096u * 100) * 2 / 3},
        {"mean y -200: clamped to the last row", bits12, rows, {10, -150}, {0, -250}, (4000u * 10 + 4096u * 100) * 2 / 3},
        {"BITS_QTY 0: y weighs 1", {{"BITS_QTY", "0"}}, rows, {0, 0}, {0, 300}, 300u * 2 / 3},
        {"cost in milliseconds: MULTIPLIER", {{"MULTIPLIER", "3000"}}, rows, {0, 0}, {30, 40},
         (2000u * 30 + 3000u * 40) * 4 / 15},
        {"a table short of its size: no estimate", bits12, {{"0", "1000"}, {"1", "2000"}}, {0, 0}, {30, 40},
         0xFFFFFFFFu},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<IniKey> info{{"STEP", "100"}, {"ORIGIN_INDEX", "1"}, {"TABLE_SIZE", "3"}};
        info.insert(info.end(), c.units.begin(), c.units.end());
        const bool millisec = c.units.front().key == "MULTIPLIER";
        cvnMapTesting::CFixtureSegmentGeometry::CIniContentFile file(cvnMapTesting::IniContent{
            {{"COS_LAT_TABLE_INFO", info},
             {"COS_LAT_TABLE", c.rows},
             {"COST_MODIFICATION_RULES", {{"COST_IN_MILLISEC", millisec ? "Y" : "N"}}},
             {"ROUTING", {{"ROUTING_SETS", "1"}}}}});
        CRoutingConfig config;
        ASSERT_EQ(config.settings.Load(file) != 0, c.distance != 0xFFFFFFFFu);
        CCoordScale scale;
        scale.scale[0] = scale.scale[1] = 1e-5;
        scale.origin[1] = 60.0;
        ASSERT_EQ(config.SetCoordScale(scale), 1);
        CRoutingConfig::SetCurrent(&config);
        EXPECT_EQ(GeoManhattanDistance(CManhattanTable::FromRoutingConfig(), c.p, c.q), c.distance);
        CRoutingConfig::SetCurrent(nullptr);
    }
}

// The measure written plainly in 64 bits, as stored distances were always computed.
uint32_t PlainManhattan(const CManhattanTable& t, GeoMapPoint p, GeoMapPoint q)
{
    const int64_t dx = q.x >= p.x ? int64_t(q.x) - p.x : int64_t(p.x) - q.x;
    const int64_t dy = q.y >= p.y ? int64_t(q.y) - p.y : int64_t(p.y) - q.y;
    const int64_t m = (int64_t(p.y) + q.y) / 2;
    const int64_t e = std::clamp<int64_t>(t.referenceIndex - m / t.step, 0, int64_t(t.count) - 1);
    const uint32_t v = t.entries[e] * static_cast<uint32_t>(dx) + t.yFactor * static_cast<uint32_t>(dy);
    return t.mode ? (v * 4u) / 15u : (v * 2u) / 3u;
}

// Every caller compares stored distances, so the measure must give the same bits everywhere:
// at the ends of the coordinate range (differences past 2^31, means of two minima), with
// negative, odd and unit row steps, rows clamped on both sides, in both modes.
TEST(GeoManhattan, MatchesThePlainMeasureBitForBitAtTheRangeEnds)
{
    const uint16_t rows[] = {65535, 1, 30000, 777, 4096, 65000, 12};
    constexpr int32_t kMin = INT32_MIN;
    constexpr int32_t kMax = INT32_MAX;
    const int32_t values[] = {kMin, kMin + 1, -1000001, -3, -2, -1, 0, 1, 2, 3, 999, 1000001, kMax - 1, kMax};
    const int32_t steps[] = {1, 2, 7, 100, 1 << 30, kMax, -1, -3, -100, kMin};
    const int32_t references[] = {0, 3, 6, -5, 100};
    uint64_t checked = 0;
    for (const int32_t step : steps) {
        for (const int32_t reference : references) {
            for (const int mode : {0, 1}) {
                CManhattanTable t;
                t.entries = rows;
                t.count = 7;
                t.yFactor = 50000;
                t.referenceIndex = reference;
                t.step = step;
                t.mode = mode;
                for (const int32_t px : values) {
                    for (const int32_t py : values) {
                        for (const int32_t qy : values) {
                            const GeoMapPoint p{px, py};
                            const GeoMapPoint q{values[(checked * 5) % std::size(values)], qy};
                            ASSERT_EQ(GeoManhattanDistance(t, p, q), PlainManhattan(t, p, q))
                                << "step " << step << " reference " << reference << " mode " << mode << " p (" << p.x
                                << ", " << p.y << ") q (" << q.x << ", " << q.y << ")";
                            ++checked;
                        }
                    }
                }
            }
        }
    }
    EXPECT_EQ(checked, std::size(steps) * std::size(references) * 2 * std::size(values) * std::size(values) *
                           std::size(values));
}

}  // namespace
