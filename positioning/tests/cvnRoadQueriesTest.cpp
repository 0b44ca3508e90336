#include "cvnRoadNetworkFixture.h"
#include "cvnRoadQueries.h"

#include "CRouteHelper.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"
#include "IDbCollation.h"
#include "cvnCSerialBuffer.h"
#include "bvCDbStringComparator.h"
#include "cvnLatin1Codec.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace {

using cvnPositioningTesting::cvnRoadNetworkFixture;

TEST(RoadQueryConversions, GeoPairsRoundHalfAwayFromZeroAndNegateTheSecondValue)
{
    struct Case {
        GeoPoint geo;
        cvnMicroDegPoint expected;
    } const cases[] = {
        {{-0.0000005, 0.0}, {-1, 0}},
        {{0.0000005, 0.0}, {1, 0}},
        {{0.0000004, -0.0000004}, {0, 0}},
        {{12.3456785, -47.5}, {12345679, 47500000}},
        {{-122.4194155, 37.7749}, {-122419416, -37774900}},
    };
    for (const Case& c : cases) {
        const cvnMicroDegPoint p = cvnGeoToMapPoint(c.geo);
        EXPECT_EQ(p.x, c.expected.x) << c.geo.x;
        EXPECT_EQ(p.y, c.expected.y) << c.geo.y;
        // Back to the geo pair within half a micro-degree.
        const GeoPoint back = cvnMicroDegToGeo(p);
        EXPECT_NEAR(back.x, c.geo.x, 0.5e-6);
        EXPECT_NEAR(back.y, c.geo.y, 0.5e-6);
    }
}

TEST(RoadQueryConversions, BoxesAndLegBoxes)
{
    EXPECT_FLOAT_EQ(cvnMetresToLatDegrees(1000.0), 8.983152841195214e-03f);
    // The cosine of the negated latitude is the latitude's.
    EXPECT_FLOAT_EQ(cvnMetresToLonDegrees(1000.0, -60.0), cvnMetresToLonDegrees(1000.0, 60.0));
    EXPECT_NEAR(cvnMetresToLonDegrees(1000.0, 60.0), 2 * 8.983152841195214e-03, 1e-7);
    const CGeoBox box = cvnGeoBoxAround({10.0, -50.0}, 500.0);
    EXPECT_LT(box.minX, 10.0);
    EXPECT_GT(box.maxX, 10.0);
    EXPECT_NEAR(box.maxY - box.minY, 2 * 500.0 * 8.983152841195214e-06, 1e-9);

    struct Case {
        GeoMapPoint point;
        int expected;
    } const cases[] = {
        {{5, 5}, 0}, {{-6, 0}, 0}, {{-7, 0}, -1}, {{16, 16}, 0}, {{17, 3}, -1}, {{3, -7}, -1},
    };
    for (const Case& c : cases)
        EXPECT_EQ(cvnIsPointInLegBox({10, 10}, {0, 0}, c.point, 6), c.expected) << c.point.x << "," << c.point.y;
}

TEST(RoadQueryNames, HouseNumberRanges)
{
    struct Case {
        const char* first;
        const char* second;
        int32_t low, high;
        uint8_t parity;
    } const cases[] = {
        {"12", "3", 3, 12, 2}, {"3", "11", 3, 11, 1}, {"40", "2", 2, 40, 0}, {"  7a", "+9", 7, 9, 1},
        {"-4", "6", -4, 6, 0}, {"", "x", 0, 0, 0},   {"99999999999999", "1", 1, INT32_MAX, 1},
    };
    for (const Case& c : cases) {
        cvnHouseNumberRange_t r;
        cvnParseHouseNumberRange(r, c.first, c.second);
        EXPECT_EQ(r.low, c.low) << c.first << " " << c.second;
        EXPECT_EQ(r.high, c.high) << c.first << " " << c.second;
        EXPECT_EQ(r.parity, c.parity) << c.first << " " << c.second;
    }
}

TEST(RoadQueryNames, CleanRoadName)
{
    struct Case {
        std::u16string in;
        std::u16string out;
    } const cases[] = {
        {u"\u00A0Main St", u"Main St"},
        {u"A|B$C", u"A/B C"},
        {u"|lead$", u"|lead "},   // the first character stays
        {u"\u00A0|x", u"|x"},     // counted after the dropped space
        {u"", u""},
    };
    for (const Case& c : cases) {
        std::u16string text = c.in;
        text.push_back(u'\0');
        cvnCleanRoadName(text.data());
        EXPECT_EQ(std::u16string(text.c_str()), c.out);
    }
    EXPECT_EQ(cvnIsRoadNameReportEnabled(), 0);
}

TEST(RoadQuerySerialisation, SegmentsAndIdsRoundTripAndShortReadsFail)
{
    CRoadSegment s;
    s.featureId = {77, 3, 0x1234};
    s.endWordA = 0x2005;
    s.endWordB = 6;
    s.endAx = -20;
    s.endBy = 99;
    s.attributes = CRoadSegment::kFilled | 0x10;
    const CFeatureId id{5, 6, 7};
    cvnCSerialBuffer out;
    ASSERT_EQ(cvnWriteSegment(out, s), 0);
    ASSERT_EQ(cvnWriteFeatureId(out, id), 0);
    EXPECT_EQ(out.GetLength(), 40u);

    cvnCSerialBuffer in;
    in.Attach(out.GetData(), out.GetLength() - 1, 0);
    CRoadSegment s2;
    CFeatureId id2;
    ASSERT_EQ(cvnReadSegment(in, s2), 0);
    EXPECT_EQ(std::memcmp(&s, &s2, 32), 0);
    EXPECT_EQ(cvnReadFeatureId(in, id2), -1);   // one byte short
    in.Attach(out.GetData(), out.GetLength(), 0);
    ASSERT_EQ(cvnReadSegment(in, s2), 0);
    ASSERT_EQ(cvnReadFeatureId(in, id2), 0);
    EXPECT_TRUE(id2 == id);
}

TEST(RoadQueryJunctions, TurnVectorOrderFollowsTheAngleFromTheBase)
{
    // Base arrives heading east; the keys are the angles of the vectors from it.
    const cvnTurnVector_t base{{-100, 0}, {0, 0}};
    const std::vector<GeoMapPoint> ends = {{100, 1},   {0, 100},   {-100, 50}, {-3, -100}, {70, -70},
                                           {100, 100}, {-90, -20}, {5, -100},  {100, -1}};
    std::vector<cvnTurnVector_t> vectors;
    for (const GeoMapPoint& e : ends)
        vectors.push_back({{0, 0}, e});
    std::vector<size_t> byCompare(ends.size());
    std::vector<size_t> byAngle(ends.size());
    for (size_t i = 0; i < ends.size(); ++i)
        byCompare[i] = byAngle[i] = i;
    std::stable_sort(byCompare.begin(), byCompare.end(),
                     [&](size_t a, size_t b) { return cvnCompareTurnVectors(vectors[a], base, vectors[b]); });
    const auto angle = [&](size_t i) {
        const double bx = 100, by = 0;
        const double x = ends[i].x, y = ends[i].y;
        return std::atan2(bx * y - by * x, bx * x + by * y);
    };
    std::sort(byAngle.begin(), byAngle.end(), [&](size_t a, size_t b) { return angle(a) < angle(b); });
    EXPECT_EQ(byCompare, byAngle);
}

class RoadQueryNetworkTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        m_savedCodec = EngGetDefaultCollation();
        EngSetDefaultCollation(&m_codec);
        net = std::make_unique<cvnRoadNetworkFixture>();
        ASSERT_TRUE(net->Ready());
    }
    void TearDown() override
    {
        EngSetDefaultCollation(m_savedCodec);
        net.reset();
        EnginePoolTest::TearDown();
    }
    cvnMicroDegPoint MicroDeg(GeoMapPoint p)
    {
        cvnMicroDegPoint out{0, 0};
        EXPECT_EQ(cvnMapPointToMicroDeg(net->Client(), p, out), 0);
        return out;
    }

    std::unique_ptr<cvnRoadNetworkFixture> net;
    cvnPositioningTesting::cvnLatin1Codec m_codec;
    IDbCollation* m_savedCodec = nullptr;
};

TEST_F(RoadQueryNetworkTest, ProjectionAndPositionAgreeWithShapely)
{
    struct Case {
        int32_t ax, ay, bx, by, px, py, footX, footY, position;
    } const cases[] = {
#include "data/shapely_projection.inc"
    };
    std::vector<uint32_t> roads;
    for (const Case& c : cases)
        roads.push_back(net->AddRoad({{c.ax + 100000 * int32_t(roads.size()), c.ay},
                                       {c.bx + 100000 * int32_t(roads.size()), c.by}}));
    for (size_t i = 0; i < roads.size(); ++i) {
        const Case& c = cases[i];
        const int32_t shift = 100000 * int32_t(i);
        cvnSegmentShape_t shape;
        ASSERT_EQ(cvnGetSegmentShape(net->Segment(roads[i], 0), shape, net->Client()), 0);
        ASSERT_EQ(shape.shape.count, 2u);
        GeoMapPoint foot{};
        int16_t bearing = -1;
        int32_t leg = -1;
        ASSERT_EQ(cvnProjectOnSegmentShape(net->Client(), {c.px + shift, c.py}, shape, foot, bearing, leg), 0) << i;
        EXPECT_NEAR(foot.x - shift, c.footX, 1) << i;
        EXPECT_NEAR(foot.y, c.footY, 1) << i;
        EXPECT_EQ(leg, 0);

        cvnNearestRoadSearch_t search;
        cvnNearestRoadSearchInit(search, &net->Client(), nullptr);
        std::vector<cvnNearestRoad_t> found;
        int64_t distance = 0;
        ASSERT_EQ(cvnFindNearestRoad(search, MicroDeg({c.px + shift, c.py}), found, &distance), 0) << i;
        ASSERT_EQ(found.size(), 1u) << i;
        EXPECT_TRUE(cvnIsSameSegment(found[0].segment, net->Segment(roads[i], 0)));
        EXPECT_NEAR(found[0].position, c.position, 1) << i;
        const double units = std::hypot(double(c.px - c.footX), double(c.py - c.footY));
        EXPECT_NEAR(double(distance), units * 1.1132, 2.0 + units * 0.01) << i;
    }
}

TEST_F(RoadQueryNetworkTest, ProjectionOutsideEveryLegFails)
{
    net->AddRoad({{0, 0}, {1000, 0}});
    net->AddRoad({{0, 500}, {1000, 500}});
    cvnSegmentShape_t shape;
    ASSERT_EQ(cvnGetSegmentShape(net->Segment(0, 0), shape, net->Client()), 0);
    // The shape of another road: the projection lies 500 units from its only leg.
    cvnSegmentShape_t other;
    ASSERT_EQ(cvnGetSegmentShape(net->Segment(1, 0), other, net->Client()), 0);
    other.segment = shape.segment;
    GeoMapPoint foot{};
    int16_t bearing = 0;
    int32_t leg = 0;
    EXPECT_EQ(cvnProjectOnSegmentShape(net->Client(), {300, 20}, other, foot, bearing, leg), -1);
    EXPECT_EQ(cvnGetSegmentShape(CRoadSegment::Empty(), shape, net->Client()), -1);
    EXPECT_EQ(cvnGetSegmentLength(CRoadSegment::Empty(), net->Client()), 0u);
    EXPECT_NEAR(double(cvnGetSegmentLength(net->Segment(0, 0), net->Client())), 1110.0, 20.0);
}

TEST_F(RoadQueryNetworkTest, NothingWithin400KmIs106)
{
    cvnNearestRoadSearch_t search;
    cvnNearestRoadSearchInit(search, &net->Client(), nullptr);
    std::vector<cvnNearestRoad_t> found;
    int64_t distance = 0;
    // No roads at all: every radius step to 400 km is searched.
    EXPECT_EQ(cvnFindNearestRoad(search, MicroDeg({0, 0}), found, &distance), kCvnNoRoadFound);
    EXPECT_EQ(distance, -1);
    EXPECT_TRUE(found.empty());
}

TEST_F(RoadQueryNetworkTest, RangeValueUnderTheMatchedPoint)
{
    // A limit of 14 m/s on the second leg of a road, an explicit "no limit" on a second road;
    // the first leg has no range at all.
    const uint32_t road = net->AddRoad({{0, 0}, {100, 0}, {200, 0}, {300, 40}});
    const uint32_t other = net->AddRoad({{0, 500}, {200, 500}});
    net->AddSpeedLimit(road, 1, 14);
    net->AddSpeedLimit(other, 0, 0);
    struct Case {
        CRoadSegment segment;
        GeoMapPoint matched;
        int expected;
        uint8_t kind;
        uint32_t value;
    } const cases[] = {
        {net->Segment(road, 1), {150, 3}, 0, CRouteHelper::kLimit, 14},
        {net->Segment(road, 1), {100, 0}, 0, CRouteHelper::kLimit, 14},
        {net->Segment(other, 0), {20, 500}, 0, CRouteHelper::kNoLimit, 0},
        {net->Segment(road, 0), {50, 0}, -1, 99, 99},
        {net->Segment(road, 2), {250, 20}, -1, 99, 99},
        {CRoadSegment::Empty(), {50, 0}, -1, 99, 99},
    };
    for (const Case& c : cases) {
        cvnMMResult_t current;
        current.segment = c.segment;
        const cvnMicroDegPoint p = MicroDeg(c.matched);
        current.matchedLongitude = p.x;
        current.matchedLatitude = p.y;
        uint8_t kind = 99;
        uint32_t value = 99;
        EXPECT_EQ(cvnGetSegmentRangeValue(current, net->Client(), kind, value), c.expected) << c.matched.x;
        EXPECT_EQ(kind, c.kind) << c.matched.x;
        EXPECT_EQ(value, c.value) << c.matched.x;
    }
    // An unbound client has no ranges.
    cvnMMResult_t current;
    current.segment = net->Segment(road, 1);
    uint8_t kind = 0;
    uint32_t value = 0;
    EXPECT_EQ(cvnGetSegmentRangeValue(current, CMapDbClient{nullptr}, kind, value), -1);
}

TEST_F(RoadQueryNetworkTest, NearestRoadTies)
{
    // Two parallel roads 400 units either side of the point, one far one.
    const uint32_t south = net->AddRoad({{-1000, -400}, {1000, -400}});
    const uint32_t north = net->AddRoad({{-1000, 400}, {1000, 400}});
    net->AddRoad({{-1000, 3000}, {1000, 3000}});
    cvnNearestRoadSearch_t search;
    cvnNearestRoadSearchInit(search, &net->Client(), nullptr);
    std::vector<cvnNearestRoad_t> found;
    int64_t distance = 0;
    ASSERT_EQ(cvnFindNearestRoad(search, MicroDeg({0, 0}), found, &distance), 0);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_TRUE(cvnIsSameSegment(found[0].segment, net->Segment(south, 0)) ||
                cvnIsSameSegment(found[1].segment, net->Segment(south, 0)));
    EXPECT_TRUE(cvnIsSameSegment(found[0].segment, net->Segment(north, 0)) ||
                cvnIsSameSegment(found[1].segment, net->Segment(north, 0)));
    EXPECT_NEAR(double(distance), 442.0, 3.0);   // 400 units north-south
    EXPECT_EQ(found[0].position, 127);

    // A maximum below the distance gives up with 106.
    const cvnNearestRoadSettings_t small{300, 20, 250};
    cvnNearestRoadSearchInit(search, &net->Client(), &small);
    EXPECT_EQ(cvnFindNearestRoad(search, MicroDeg({0, 0}), found, &distance), kCvnNoRoadFound);
}

TEST_F(RoadQueryNetworkTest, NearestRoadSettingsCarryTheFilters)
{
    // An unnamed road 400 units south, a named one 800 units north.
    const uint32_t unnamed = net->AddRoad({{-1000, -400}, {1000, -400}});
    const uint32_t named = net->AddRoad({{{-1000, 800}, {1000, 800}}, false, 0, "High St", {}});
    struct Case {
        uint8_t nameFilter;
        uint32_t expected;
    } const cases[] = {{0, unnamed}, {1, named}};
    for (const Case& c : cases) {
        cvnNearestRoadSettings_t settings{400000, 20, 250};
        settings.nameFilter = c.nameFilter;
        cvnNearestRoadSearch_t search;
        cvnNearestRoadSearchInit(search, &net->Client(), &settings);
        std::vector<cvnNearestRoad_t> found;
        ASSERT_EQ(cvnFindNearestRoad(search, MicroDeg({0, 0}), found, nullptr), 0) << int(c.nameFilter);
        ASSERT_EQ(found.size(), 1u) << int(c.nameFilter);
        EXPECT_TRUE(cvnIsSameSegment(found[0].segment, net->Segment(c.expected, 0))) << int(c.nameFilter);
    }
}

TEST_F(RoadQueryNetworkTest, SegmentsAroundConnectedInTurnOrderAndNames)
{
    // A star: the arriving road from the west, four leaving the centre at other angles.
    const uint32_t in = net->AddRoad({{{-1000, 0}, {0, 0}}, false, 0, "\xA0Main|St", {}});
    const std::vector<GeoMapPoint> ends = {{800, 700}, {1000, 30}, {-200, -900}, {300, -1000}};
    for (const GeoMapPoint& e : ends)
        net->AddRoad({{0, 0}, e});
    CSegmentList list;
    ISegmentList* holder = &list;
    ASSERT_EQ(cvnGetConnectedSegments(net->Segment(in, 0), &holder, net->Client(), 0, nullptr), 0);
    ASSERT_EQ(list.GetCount(), ends.size());
    std::vector<uint32_t> order;
    ASSERT_EQ(cvnOrderConnectedSegments(net->Segment(in, 0), &holder, net->Client(), order), 0);
    ASSERT_EQ(order.size(), ends.size());
    // The expected order: ascending angle from the arriving direction (east), by atan2.
    std::vector<double> angles;
    for (uint32_t i = 0; i < list.GetCount(); ++i) {
        GeoMapPoint a{}, b{};
        ASSERT_EQ(cvnGetSegmentEndVector(*list.GetAt(i), net->Client(), false, a, b), 0);
        EXPECT_TRUE(cvnIsSamePoint(a, GeoMapPoint{0, 0}));
        angles.push_back(std::atan2(double(b.y - a.y), double(b.x - a.x)));
    }
    for (size_t k = 1; k < order.size(); ++k)
        EXPECT_LT(angles[order[k - 1]], angles[order[k]]);

    // Segments around a point: the box of 100 m around the centre holds all five.
    // The map service lists a segment once detailed and once approximated.
    const auto distinct = [&]() {
        std::vector<CRoadSegment> seen;
        for (uint32_t i = 0; i < list.GetCount(); ++i) {
            const CRoadSegment& s = *list.GetAt(i);
            if (std::none_of(seen.begin(), seen.end(), [&](const CRoadSegment& t) { return cvnIsSameSegment(s, t); }))
                seen.push_back(s);
        }
        return seen.size();
    };
    ASSERT_EQ(cvnGetSegmentsAround(net->Client(), &holder, {0, 0}, 100.0, 0), 0);
    EXPECT_EQ(distinct(), 5u);
    ASSERT_EQ(cvnGetSegmentsAround(net->Client(), &holder, {-900, 0}, 20.0, 0), 0);
    EXPECT_EQ(distinct(), 1u);

    char16_t name[32];
    ASSERT_EQ(cvnGetRoadName(net->Segment(in, 0), name, 32, net->Client()), 0);
    EXPECT_EQ(std::u16string(name), u"Main/St");
    ASSERT_EQ(cvnGetRoadName(net->Segment(in, 0), name, 5, net->Client()), 0);
    EXPECT_EQ(std::u16string(name), u"Main");   // cut to capacity - 1 (the service trims the blank)
    EXPECT_EQ(cvnGetRoadName(net->Segment(1, 0), name, 32, net->Client()), -1);
    EXPECT_EQ(name[0], u'\0');
}

TEST(RoadQuerySegments, LevelRankAndSameSegment)
{
    for (uint32_t level = 0; level < 8; ++level) {
        CRoadSegment s;
        s.featureId.layerWord = static_cast<uint16_t>(level << 7);
        EXPECT_EQ(cvnGetSegmentLevelRank(s), level <= 3 ? int(4 - level) : 0) << level;
    }
    CRoadSegment s;
    s.featureId = {4, 1, 0};
    s.endWordA = 1;
    s.endWordB = 2;
    s.attributes = CRoadSegment::kFilled;
    EXPECT_TRUE(cvnIsSameSegment(s, s.Reversed()));
    CRoadSegment t = s;
    t.featureId.recordNumber = 5;
    EXPECT_FALSE(cvnIsSameSegment(s, t));
}

}  // namespace

namespace {

TEST(RoadQueryMapView, VisibleRunsJoinBlocksWithTheirSharedPoints)
{
    // Out along x for 200 points, back for 150: blocks 0 and 3 lie near the origin.
    std::vector<GeoMapPoint> points;
    for (int32_t i = 0; i < 350; ++i)
        points.push_back({i < 200 ? i * 10 : (399 - i) * 10, i % 3});
    const uint32_t markers[] = {50, 150, 320};
    cvnPolylineView_t view;
    view.polylines[1] = {points.data(), uint32_t(points.size()), markers, 3};

    uint32_t count = 0;
    ASSERT_EQ(cvnFindVisibleRuns(view, count, nullptr, nullptr, {0, -5, 600, 5}, 1), 0);
    EXPECT_EQ(count, 2u);   // counted only
    cvnVisibleRun_t runs[4];
    cvnRunMarkers_t ranges[4];
    count = 4;
    ASSERT_EQ(cvnFindVisibleRuns(view, count, runs, ranges, {0, -5, 600, 5}, 1), 0);
    ASSERT_EQ(count, 2u);
    EXPECT_EQ(runs[0].first, 0u);
    EXPECT_EQ(runs[0].last, 100u);
    EXPECT_EQ(runs[0].box.maxX, 1000);
    EXPECT_EQ(ranges[0].marker, -1);
    EXPECT_EQ(ranges[0].upToLast, 1u);
    EXPECT_EQ(runs[1].first, 299u);
    EXPECT_EQ(runs[1].last, 349u);
    EXPECT_EQ(runs[1].box.minX, 500);
    EXPECT_EQ(runs[1].box.maxX, 1000);
    EXPECT_EQ(ranges[1].marker, 1);
    EXPECT_EQ(ranges[1].upToLast, 3u);

    // Blocks 1 and 2 side by side form one run.
    count = 4;
    ASSERT_EQ(cvnFindVisibleRuns(view, count, runs, ranges, {1500, -5, 1600, 5}, 1), 0);
    ASSERT_EQ(count, 1u);
    EXPECT_EQ(runs[0].first, 99u);
    EXPECT_EQ(runs[0].last, 300u);
    // Room for one run: one written.
    count = 1;
    ASSERT_EQ(cvnFindVisibleRuns(view, count, runs, ranges, {0, -5, 600, 5}, 1), 0);
    EXPECT_EQ(count, 1u);
    // The other polyline is empty.
    count = 4;
    ASSERT_EQ(cvnFindVisibleRuns(view, count, runs, ranges, {0, -5, 600, 5}, 0), 0);
    EXPECT_EQ(count, 0u);
}

TEST(RoadQueryMapView, RouteShapeAccessors)
{
    const GeoMapPoint pts[3] = {{1, 2}, {3, 4}, {5, 6}};
    cvnRouteShape_t shape;
    shape.points = pts;
    shape.count = 3;
    shape.hasFourth = true;
    shape.fourth = {9, 9};
    GeoMapPoint p{};
    EXPECT_EQ(cvnRouteShapeGetFirst(shape, p), -1);
    EXPECT_EQ(cvnRouteShapeGetFourth(shape, p), 0);
    EXPECT_EQ(p.x, 9);
    GeoMapPoint out[2] = {};
    EXPECT_EQ(cvnRouteShapeCopyPoints(shape, nullptr, 0), 3u);
    EXPECT_EQ(cvnRouteShapeCopyPoints(shape, out, 2), 2u);
    EXPECT_EQ(out[1].y, 4);
}

}  // namespace

namespace {

// Decodes an item as its first text's first bytes; rejects chains whose second segment is
// the one named.
class CJunctionServicesDouble final : public cvnIJunctionRecordServices {
public:
    CRoadSegment reject = CRoadSegment::Empty();
    std::vector<uint32_t> checkedFrom;
    bool failDecode = false;
    IDbCollation* decodedWith = nullptr;

    int DecodeItem(const CGrowArray<CSignText>& item, const bvCDbStringComparator& codec,
                   cvnJunctionItem_t& out) override
    {
        decodedWith = codec.GetCollation();
        if (failDecode || item.GetCount() == 0)
            return -1;
        std::snprintf(reinterpret_cast<char*>(out.bytes), sizeof out.bytes, "%s", item[0].text.c_str());
        return 0;
    }
    bool CheckChain(const cvnJunctionEntry_t& entry, uint32_t from) override
    {
        checkedFrom.push_back(from);
        return entry.chain.size() <= from || !cvnIsSameSegment(entry.chain[from], reject);
    }
};

std::string Text(const cvnJunctionItem_t& item)
{
    return std::string(reinterpret_cast<const char*>(item.bytes));
}

TEST_F(RoadQueryNetworkTest, JunctionRecordsFollowTheTurnOrder)
{
    // Arriving from the west (way 0); leaving roads are named by the way they run back into
    // the junction: east 2, north 3, south 1.
    const uint32_t in = net->AddRoad({{-1000, 0}, {0, 0}});
    const uint32_t east = net->AddRoad({{0, 0}, {1000, 0}});
    const uint32_t north = net->AddRoad({{0, 0}, {0, 1000}});
    const uint32_t south = net->AddRoad({{0, 0}, {0, -1000}});
    cvnMapTesting::CFixtureSegmentGeometry::SignTile tile;
    tile.records = {
        {{0, 3}, {{"North", 0, 10}, {"Ring", 1, 11}}},
        {{2, 3}, {{"other arc", 0, 1}}},
        {{0, 2}, {{"East", 0, 20}}},
    };
    net->Geometry().signTiles[{0, 0}] = tile;

    CSegmentList list;
    ISegmentList* holder = &list;
    ASSERT_EQ(cvnGetConnectedSegments(net->Segment(in, 0), &holder, net->Client(), 0, nullptr), 0);
    ASSERT_EQ(list.GetCount(), 3u);
    CJunctionServicesDouble services;
    std::vector<cvnJunctionEntry_t> out;
    ASSERT_EQ(cvnGetJunctionRecords(net->Segment(in, 0), &holder, net->Client(), false, services, out), 0);
    // South (right) first, with the network's bare entry of no items; then east (straight
    // on), then north (left).
    ASSERT_EQ(out.size(), 3u);
    EXPECT_TRUE(cvnIsSameSegment(out[0].chain.at(1), net->Segment(south, 0)));
    EXPECT_TRUE(out[0].items.empty());
    ASSERT_EQ(out[1].chain.size(), 2u);
    EXPECT_TRUE(cvnIsSameSegment(out[1].chain[0], net->Segment(in, 0)));
    EXPECT_TRUE(cvnIsSameSegment(out[1].chain[1], net->Segment(east, 0)));
    ASSERT_EQ(out[1].items.size(), 1u);
    EXPECT_EQ(Text(out[1].items[0]), "East");
    EXPECT_TRUE(cvnIsSameSegment(out[2].chain.at(1), net->Segment(north, 0)));
    ASSERT_EQ(out[2].items.size(), 2u);
    EXPECT_EQ(Text(out[2].items[1]), "Ring");
    for (const cvnJunctionEntry_t& e : out)
        EXPECT_EQ(e.countLess1, e.count == 0 ? 0 : e.count - 1);
    EXPECT_TRUE(services.checkedFrom.empty());

    // With the chain check, from the second segment on.
    services.reject = net->Segment(east, 0);
    ASSERT_EQ(cvnGetJunctionRecords(net->Segment(in, 0), &holder, net->Client(), true, services, out), 0);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_TRUE(cvnIsSameSegment(out[1].chain[1], net->Segment(north, 0)));
    EXPECT_EQ(services.checkedFrom, (std::vector<uint32_t>{1, 1, 1}));

    services.failDecode = true;
    EXPECT_EQ(cvnGetJunctionRecords(net->Segment(in, 0), &holder, net->Client(), false, services, out), -1);
}

TEST_F(RoadQueryNetworkTest, ConnectedSegmentsAreQueriedUnderTheRoadFilter)
{
    // The filter is the query's mode (which one-way codes and turn masks hide a connection),
    // read at the segment's level slot, query kind 2.
    const uint32_t in = net->AddRoad({{-1000, 0}, {0, 0}});
    net->AddRoad({{0, 0}, {1000, 0}});
    const CRoadSegment from = net->Segment(in, 0);
    for (const uint32_t filter : {0u, 1u, 3u}) {
        net->Geometry().connectedQueries = 0;
        CSegmentList list;
        ISegmentList* holder = &list;
        ASSERT_EQ(cvnGetConnectedSegments(from, &holder, net->Client(), filter, nullptr), 0);
        EXPECT_EQ(list.GetCount(), 1u);
        ASSERT_EQ(net->Geometry().connectedQueries, 1u) << filter;
        const CConnectedQuery& q = net->Geometry().lastConnectedQuery;
        EXPECT_EQ(q.end, 1) << filter;
        EXPECT_EQ(q.mode, filter);
        EXPECT_EQ(q.level, from.LevelSlot()) << filter;
        EXPECT_EQ(q.option, 2u) << filter;
    }
}

TEST_F(RoadQueryNetworkTest, JunctionItemsAreDecodedInTheSegmentsLayerCodePage)
{
    const uint32_t in = net->AddRoad({{-1000, 0}, {0, 0}});
    net->AddRoad({{0, 0}, {1000, 0}});
    cvnMapTesting::CFixtureSegmentGeometry::SignTile tile;
    tile.records = {{{0, 2}, {{"East", 0, 20}}}};
    net->Geometry().signTiles[{0, 0}] = tile;
    cvnPositioningTesting::cvnLatin1Codec layerCodec;
    net->layerCodePage = &layerCodec;

    CSegmentList list;
    ISegmentList* holder = &list;
    ASSERT_EQ(cvnGetConnectedSegments(net->Segment(in, 0), &holder, net->Client(), 0, nullptr), 0);
    CJunctionServicesDouble services;
    std::vector<cvnJunctionEntry_t> out;
    ASSERT_EQ(cvnGetJunctionRecords(net->Segment(in, 0), &holder, net->Client(), false, services, out), 0);
    ASSERT_EQ(out.size(), 1u);
    // Not the engine's default code page (the fixture's m_codec): the layer's own.
    EXPECT_EQ(services.decodedWith, &layerCodec);
    net->layerCodePage = nullptr;
}

}  // namespace

namespace {

TEST_F(RoadQueryNetworkTest, HouseNumbersAndPlaceNamesFromTheAddressSides)
{
    cvnRoadNetworkFixture::Road road;
    road.points = {{0, 0}, {1000, 0}};
    road.addresses = {"12", "3", "Springfield", "Oak", "Zip 1", "", "1", "9", "Springfield", "Elm", "Zip 1", ""};
    const uint32_t r = net->AddRoad(road);
    const uint32_t bare = net->AddRoad({{0, 500}, {1000, 500}});

    // Drawn forward (first index below the second): the sides are exchanged.
    cvnHouseNumberRange_t first, second;
    ASSERT_EQ(cvnGetHouseNumberRanges(net->Segment(r, 0), first, second, net->Client()), 0);
    EXPECT_EQ(first.low, 1);
    EXPECT_EQ(first.high, 9);
    EXPECT_EQ(first.parity, 1);
    EXPECT_EQ(second.low, 3);
    EXPECT_EQ(second.high, 12);
    EXPECT_EQ(second.parity, 2);
    ASSERT_EQ(cvnGetHouseNumberRanges(net->Segment(r, 0).Reversed(), first, second, net->Client()), 0);
    EXPECT_EQ(first.high, 12);
    EXPECT_EQ(second.high, 9);
    EXPECT_EQ(cvnGetHouseNumberRanges(net->Segment(bare, 0), first, second, net->Client()), -1);

    // Texts 2, 4 and 3: one text when both sides agree, else left/right.
    char16_t a[32], b[32], c[32];
    ASSERT_EQ(cvnGetSegmentPlaceNames(net->Segment(r, 0), a, b, c, 32, net->Client()), 0);
    EXPECT_EQ(std::u16string(a), u"Springfield");
    EXPECT_EQ(std::u16string(b), u"Zip 1");
    EXPECT_EQ(std::u16string(c), u"Oak/Elm");
    ASSERT_EQ(cvnGetSegmentPlaceNames(net->Segment(r, 0), a, b, c, 6, net->Client()), 0);
    EXPECT_EQ(std::u16string(a), u"Sprin");
    EXPECT_EQ(std::u16string(c), u"Oak/E");
    EXPECT_EQ(cvnGetSegmentPlaceNames(net->Segment(bare, 0), a, b, c, 32, net->Client()), -1);
}

}  // namespace
