// The route path and its assembly over a small fixture map: one road east along y = 0 and one
// north from its end.
#include "CFixtureSegmentGeometry.h"
#include "CRoadNetwork.h"
#include "CRoutePath.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"
#include "TwoRoadRoute.h"

#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

// Names by record number: id and text; records without an entry have no name (id -1).
class FakeNames final : public IRoadNameSource, public IRoadNameReader {
public:
    std::map<uint32_t, std::pair<uint32_t, std::string>> names;

    int GetNameId(const RoadNameKey& key, uint32_t& nameId) override
    {
        auto it = names.find(key.recordNumber);
        nameId = it == names.end() ? RoadNameCache::kNoName : it->second.first;
        return 1;
    }
    bool HasNameReaders() override { return true; }
    IRoadNameReader* GetNameReader(uint8_t, uint8_t) override { return this; }
    int ReadFieldText(uint32_t nameId, char* buffer, uint32_t length, uint32_t) override
    {
        return Copy(nameId, buffer, length);
    }
    int ReadShortText(uint32_t nameId, char* buffer, uint32_t length) override { return Copy(nameId, buffer, length); }

private:
    int Copy(uint32_t nameId, char* buffer, uint32_t length)
    {
        for (const auto& [record, entry] : names) {
            if (entry.first == nameId) {
                std::snprintf(buffer, length, "%s", entry.second.c_str());
                return 1;
            }
        }
        return 0;
    }
};

// An image-list entry of two items that counts its live copies.
class CountedImageEntry final : public CMediaList {
public:
    explicit CountedImageEntry(int& live) : m_live(live) { ++m_live; }
    ~CountedImageEntry() override { --m_live; }
    uint32_t GetListValue() const override { return 0; }
    uint32_t GetCount() const override { return 2; }
    const char* GetName(uint32_t index) const override { return index == 0 ? "junction" : "arrow"; }
    const char* GetText(uint32_t) const override { return ""; }
    uint32_t GetCategory(uint32_t) const override { return 255; }
    std::unique_ptr<CMediaItem> OpenItem(uint32_t) const override { return nullptr; }
    int Load(const CImageFile&, uint32_t) override { return 0; }

private:
    int& m_live;
};

class RoutePathTest : public cvnMapTesting::EnginePoolTest, public IRoutePathMap {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        ASSERT_TRUE(cvnRoutePathTesting::InstallTwoRoads(fixture, config, {{300, 0}, {300, 100}, {300, 200}}));
        CRoutingSummary::Refresh();
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EnginePoolTest::TearDown();
    }

    CRoadNetwork* GetRoadNetwork() override { return &network; }
    ISegmentGeometry* GetSegmentGeometry() override { return &geometry; }
    IRoadNameSource* GetNameSource() override { return &names; }
    int MapToLevel(const CRoadSegment& segment, uint32_t level, ISegmentList& list) override
    {
        auto it = counterparts.find(segment.featureId.recordNumber * 16 + segment.PointIndexA());
        if (it == counterparts.end() || level != config.settings.routingSetCount - 1u) {
            return 0;
        }
        for (const CRoadSegment& c : it->second) {
            list.Add(c);
        }
        return 1;
    }

    int GetLinkedSegments(const CRoadSegment& s, ISegmentList& list) override
    {
        auto it = links.find(s.featureId.recordNumber);
        if (it == links.end()) {
            return 0;
        }
        for (const CRoadSegment& c : it->second) {
            list.Add(c);
        }
        return 1;
    }
    int VisitLinks(const CRoadSegment&, ISegmentList&) override { return 0; }
    // Along x on the fixture's east road, in degrees.
    double GetPointFraction(const CRoadSegment& s, double x, double) override
    {
        const double ax = CRoadSegment::Coordinate(std::min(s.endAx, s.endBx)) * CFixtureSegmentGeometry::kDegreesPerUnit;
        const double bx = CRoadSegment::Coordinate(std::max(s.endAx, s.endBx)) * CFixtureSegmentGeometry::kDegreesPerUnit;
        return bx > ax ? (x - ax) / (bx - ax) : -1.0;
    }

    bool TimeRulesEnabled() override { return timeRulesOn; }
    int GetTimeRuleRefs(const CRoadSegment& s, std::vector<TimeRuleRef>& out) override
    {
        auto it = timeRules.find(s.featureId.recordNumber * 16 + s.PointIndexA());
        if (it != timeRules.end()) {
            out = it->second;
        }
        return 1;
    }
    // The link table knows one run: two or more segments starting on the first road's first edge.
    int GetLinks(const CRoadSegment* first, uint32_t count, uint16_t (&values)[2], uint32_t& length,
                 uint32_t& image) override
    {
        lastLinkCount = count;
        if (count < 2 || first->featureId.recordNumber != 1 || first->PointIndexA() != 0) {
            return 0;
        }
        values[0] = 3;
        values[1] = 4;
        length = 2;
        image = 9;
        return 1;
    }
    int32_t GetImageRowId(const CRoadSegment&) override { return imageRow; }
    // As the image list does: a new handle on the entry for each lookup.
    std::unique_ptr<CMediaEntryHandle> FindImage(const CRoadSegment&, const char* key) override
    {
        lastKey = key;
        return lastKey == "12:9" && imageEntry != nullptr ? std::make_unique<CMediaEntryHandle>(*imageEntry) : nullptr;
    }

    // One connected segment per query, its record number the query's level + 100.
    int ListConnections(const CRoadSegment&, uint32_t level, uint32_t direction, ISegmentList& list) override
    {
        queries.push_back({level, direction});
        CRoadSegment c = Seg(2, 1);
        c.featureId.recordNumber = 100 + level;
        list.Add(c);
        return 1;
    }

    int GetTimeRuleValue(uint32_t ruleId, CRoutingValue& value) override
    {
        auto it = ruleValues.find(ruleId);
        if (it == ruleValues.end()) {
            return 0;
        }
        value = it->second;
        return 1;
    }
    int GetSegmentCost(const CRoadSegment&, uint32_t& cost) override
    {
        cost = 1000;
        return 1;
    }
    const IEventCostScale* GetCostScale() override { return &costScale; }

    static CRoadSegment OnLevel(CRoadSegment s, uint32_t level)
    {
        s.featureId.layerWord = static_cast<uint16_t>((s.featureId.layerWord & ~0x380u) | level << 7);
        return s;
    }
    // Three levels; the first road's first edge is two base-level pieces, split at (50, 0).
    void ThreeLevels()
    {
        config.settings.routingSetCount = 3;
        CRoadSegment left = OnLevel(Seg(1, 0), 2);
        CRoadSegment right = left;
        left.endBx = 100;
        right.endAx = 100;
        right.featureId.recordNumber = left.featureId.recordNumber = 77;
        counterparts[1 * 16 + 0] = {left, right};
    }

    // Edge e of feature record r in drawing order.
    CRoadSegment Seg(uint32_t r, uint32_t e) const
    {
        return CFixtureSegmentGeometry::Segment(fixture.Features()[r - 1], e);
    }
    // The five segments from (0, 0) east to (300, 0), then north to (300, 200).
    std::vector<CRoadSegment> Route() const { return {Seg(1, 0), Seg(1, 1), Seg(1, 2), Seg(2, 0), Seg(2, 1)}; }

    static EndpointRecord Record(const CRoadSegment& segment, double fraction)
    {
        RouteEndpoint e;
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = segment;
        c.fraction = fraction;
        EXPECT_EQ(e.AddCandidate(c), 1);
        EndpointRecord r;
        EXPECT_EQ(e.MakeRecord(r, 0), 1);
        return r;
    }
    static ViaMarker Marker(uint32_t segment, double fraction, double x = 0.0)
    {
        ViaMarker m;
        m.segmentIndex = segment;
        m.fraction = fraction;
        m.requestedX = x;
        return m;
    }
    // A consistent path over the segments, with the given fractions at its ends.
    static bool Fill(CRoutePath& path, const std::vector<CRoadSegment>& segments, double fs = 0.5, double fd = 0.5,
                     const std::vector<ViaMarker>* markers = nullptr)
    {
        CSegmentList list;
        for (const CRoadSegment& s : segments) {
            list.Add(s);
        }
        return path.SetFromList(Record(segments.front(), fs), Record(segments.back().Reversed(), fd), list,
                                markers) == 1;
    }
    static std::vector<CRoadSegment> Segments(const CRoutePath& path)
    {
        std::vector<CRoadSegment> out;
        for (uint32_t i = 0; i < path.GetSegmentCount() && path.GetSegmentCount() != CRoutePath::kNoList; ++i) {
            out.push_back(*path.GetSegment(i));
        }
        return out;
    }
    static std::vector<uint32_t> MarkerSegments(const CRoutePath& path)
    {
        std::vector<uint32_t> out;
        for (uint32_t k = 0; k < path.GetMarkerCount(); ++k) {
            out.push_back(path.GetMarker(k).segmentIndex);
        }
        return out;
    }
    static bool Same(const std::vector<CRoadSegment>& a, const std::vector<CRoadSegment>& b)
    {
        if (a.size() != b.size()) {
            return false;
        }
        for (size_t i = 0; i < a.size(); ++i) {
            if (std::memcmp(&a[i], &b[i], sizeof a[i]) != 0) {
                return false;
            }
        }
        return true;
    }

    CFixtureRoadNetwork fixture;
    CRoutingConfig config;
    CFixtureSegmentGeometry geometry{fixture};
    CRoadNetwork network{geometry};
    FakeNames names;
    std::map<uint32_t, std::vector<CRoadSegment>> counterparts;   // by record x 16 + end A node
    std::map<uint32_t, std::vector<TimeRuleRef>> timeRules;        // the same keys
    bool timeRulesOn = true;
    int32_t imageRow = 12;
    int liveImageEntries = 0;
    std::unique_ptr<CMediaEntryHandle> imageEntry =
        std::make_unique<CMediaEntryHandle>(std::make_unique<CountedImageEntry>(liveImageEntries));
    uint32_t lastLinkCount = 0;
    std::string lastKey;
    std::vector<std::pair<uint32_t, uint32_t>> queries;
    std::map<uint32_t, CRoutingValue> ruleValues;
    std::map<uint32_t, std::vector<CRoadSegment>> links;   // secondary record -> routable segments
    // Speed 100 for every class; distances (km) in metres.
    struct Scale final : IEventCostScale {
        uint16_t SpeedOfClass(uint8_t) const override { return 100; }
        uint32_t DistanceToLength(double distance) const override { return static_cast<uint32_t>(distance * 1000.0); }
    } costScale;
};

class RecordingVisitor final : public IJunctionVisitor {
public:
    void Begin() override { ++begun; }
    int Visit(const CRoadSegment& s) override
    {
        records.push_back(s.featureId.recordNumber);
        return records.size() < limit ? 1 : 0;
    }
    int begun = 0;
    size_t limit = 99;
    std::vector<uint32_t> records;
};

TEST_F(RoutePathTest, NewPathIsEmptyWithEmptyRecords)
{
    CRoutePath path;
    EXPECT_EQ(path.GetSegmentCount(), CRoutePath::kNoList);
    EXPECT_EQ(path.GetSegmentChecked(0), nullptr);
    EXPECT_EQ(path.GetStart().valid, 0u);
    EXPECT_FALSE(path.GetStart().candidate.segment.IsFilled());
    EXPECT_EQ(path.FirstMarkerSegment(), -1);
    EXPECT_EQ(path.IsConsistent(), 1);
    ASSERT_EQ(path.Allocate(3), 1);
    EXPECT_EQ(path.GetSegmentCount(), 3u);
}

TEST_F(RoutePathTest, UsedFractionOfTheEndSegments)
{
    struct Case {
        std::vector<CRoadSegment> segments;
        double fs, fd;
        std::vector<double> expected;
    };
    const CRoadSegment a = Seg(1, 0);
    const CRoadSegment b = Seg(1, 1);
    const Case cases[] = {
        {{a}, 0.25, 0.75, {0.5}},
        {{a}, 0.75, 0.25, {0.5}},
        {{a, b}, 0.25, 0.75, {0.75, 0.75}},
        // Against the stored geometry the fractions count from the other end.
        {{b.Reversed(), a.Reversed()}, 0.25, 0.75, {0.25, 0.25}},
        {{a, b, Seg(1, 2)}, -1.0, 0.3, {1.0, 1.0, 1.0}},
        {{a, b}, 0.3, -1.0, {1.0, 1.0}},
        {{a, b, Seg(1, 2)}, 0.5, 0.5, {0.5, 1.0, 0.5}},
    };
    for (const Case& c : cases) {
        CRoutePath path;
        ASSERT_TRUE(Fill(path, c.segments, c.fs, c.fd));
        for (uint32_t i = 0; i < c.expected.size(); ++i) {
            EXPECT_DOUBLE_EQ(path.GetUsedFraction(i), c.expected[i]) << c.fs << " " << c.fd << " " << i;
        }
    }
}

TEST_F(RoutePathTest, LengthAndTimeScaleWithTheUsedFraction)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, {Seg(1, 0)}, 0.25, 0.75));
    float length = 0, time = 0, wholeLength = 0, wholeTime = 0;
    ASSERT_EQ(path.GetSegmentLengthAndTime(*this, 0, wholeLength, wholeTime, false), 1);
    ASSERT_EQ(path.GetSegmentLengthAndTime(*this, 0, length, time, true), 1);
    EXPECT_GT(wholeLength, 0.0f);
    EXPECT_FLOAT_EQ(length, wholeLength * 0.5f);
    EXPECT_FLOAT_EQ(time, wholeTime * 0.5f);
    EXPECT_EQ(path.GetSegmentLengthAndTime(*this, 1, length, time, true), 0);
}

TEST_F(RoutePathTest, SegmentNameIsCutToTheBuffer)
{
    names.names[1] = {7, "Twenty character nam"};
    CRoutePath path;
    ASSERT_TRUE(Fill(path, Route()));
    char buffer[8];
    std::memset(buffer, 'x', sizeof buffer);
    ASSERT_EQ(path.GetSegmentName(*this, 0, buffer, sizeof buffer, 0), 1);
    EXPECT_STREQ(buffer, "Twenty ");
    // No name, an index past the end: 0 and an empty text.
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(path.GetSegmentName(*this, 3, buffer, sizeof buffer, 0), 1);
    EXPECT_STREQ(buffer, "");
    std::memset(buffer, 'x', sizeof buffer);
    EXPECT_EQ(path.GetSegmentName(*this, 9, buffer, sizeof buffer, 0), 0);
    EXPECT_STREQ(buffer, "");
    EXPECT_EQ(path.GetSegmentName(*this, 0, buffer, 0, 0), 0);
    EXPECT_TRUE(path.TryLockForTest());
}

TEST_F(RoutePathTest, SameRoadNameRules)
{
    struct Case {
        const char* what;
        uint32_t idA, idB;
        const char* textB;
        bool bitA, bitB;
        int expected;
    };
    const Case cases[] = {
        {"equal ids", 5, 5, "Main", false, false, 1},
        {"equal texts", 5, 6, "Main", false, false, 1},
        {"other texts", 5, 6, "High", false, false, 0},
        {"one unnamed", 5, RoadNameCache::kNoName, "", true, true, 0},
        {"unnamed, both marked", RoadNameCache::kNoName, RoadNameCache::kNoName, "", true, true, 1},
        {"unnamed, one marked", RoadNameCache::kNoName, RoadNameCache::kNoName, "", true, false, 0},
        {"unnamed, none marked", RoadNameCache::kNoName, RoadNameCache::kNoName, "", false, false, 0},
    };
    for (const Case& c : cases) {
        names.names.clear();
        if (c.idA != RoadNameCache::kNoName) {
            names.names[1] = {c.idA, "Main"};
        }
        if (c.idB != RoadNameCache::kNoName && c.idB != c.idA) {
            names.names[2] = {c.idB, c.textB};
        } else if (c.idB == c.idA && c.idA != RoadNameCache::kNoName) {
            names.names[2] = {c.idB, "Main"};
        }
        std::vector<CRoadSegment> route = Route();
        if (c.bitA) {
            route[2].endWordB |= 0x8000;
        }
        if (c.bitB) {
            route[3].endWordA |= 0x8000;
            route[3].endWordB |= 0x8000;
        }
        CRoutePath path;
        ASSERT_TRUE(Fill(path, route)) << c.what;
        EXPECT_EQ(path.IsSameRoadName(*this, 2, 3), c.expected) << c.what;
        EXPECT_TRUE(path.TryLockForTest()) << c.what;
    }
    CRoutePath path;
    ASSERT_TRUE(Fill(path, Route()));
    // One feature is one road; an index past the end never is.
    EXPECT_EQ(path.IsSameRoadName(*this, 0, 0), 1);
    EXPECT_EQ(path.IsSameRoadName(*this, 0, 5), 0);
}

TEST_F(RoutePathTest, NearestSegmentKeepsTheLowerIndexOfEqualDistances)
{
    CRoutePath empty;
    GeoMapPoint foot{0, 0};
    EXPECT_EQ(empty.FindNearestSegment(*this, {10, 10}, foot), -1);
    ASSERT_EQ(empty.Allocate(0), 1);
    EXPECT_EQ(empty.FindNearestSegment(*this, {10, 10}, foot), -1);

    CRoutePath path;
    ASSERT_TRUE(Fill(path, Route()));
    // (100, 40) lies as near to segment 0 as to segment 1, at their joint.
    EXPECT_EQ(path.FindNearestSegment(*this, {100, 40}, foot), 0);
    EXPECT_EQ(foot.x, 100);
    EXPECT_EQ(foot.y, 0);
    EXPECT_EQ(path.FindNearestSegment(*this, {320, 150}, foot), 4);
    EXPECT_EQ(foot.x, 300);
    EXPECT_EQ(foot.y, 150);
    // In degrees through the configuration's scale.
    GeoPoint projected{0.0, 0.0};
    EXPECT_EQ(path.FindNearestSegment(*this, GeoPoint{0.0032, 0.0015}, projected), 4);
    EXPECT_NEAR(projected.x, 0.003, 1e-9);
    EXPECT_NEAR(projected.y, 0.0015, 1e-9);
}

TEST_F(RoutePathTest, TimeCodeNeedsADepartureTime)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, Route()));
    uint8_t code = 7;
    EXPECT_EQ(path.GetSegmentTimeCode(*this, 0, code), 0);
    EXPECT_EQ(path.GetTimeCodeCache(), nullptr);
    const CDateTime departure(2024, 5, 6, 8, 0, 0);
    path.SetDepartureTime(&departure);
    EXPECT_EQ(path.GetSegmentTimeCode(*this, 9, code), 0);
    EXPECT_EQ(path.GetTimeCodeCache(), nullptr);
}

TEST_F(RoutePathTest, ShapeOfASegmentAndWhetherItRunsBackwards)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, {Seg(1, 2).Reversed(), Seg(1, 1).Reversed()}));
    uint32_t count = 0;
    bool reversed = false;
    const GeoMapPoint* points = path.GetSegmentShape(*this, 0, count, reversed);
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(count, 2u);
    EXPECT_TRUE(reversed);
    EXPECT_EQ(points[0].x, 200);
    EXPECT_EQ(path.GetSegmentShape(*this, 2, count, reversed), nullptr);
}

TEST_F(RoutePathTest, SetFromListKeepsOnlyAConsistentPath)
{
    CRoutePath path;
    std::vector<ViaMarker> markers{Marker(1, 0.5)};
    ASSERT_TRUE(Fill(path, Route(), 0.5, 0.5, &markers));
    EXPECT_EQ(path.GetSegmentCount(), 5u);
    EXPECT_EQ(path.GetMarkerCount(), 1u);
    EXPECT_EQ(path.IsConsistent(), 1);

    // A gap between segments 0 and 2, a start record on another segment, a destination record
    // not reversed: each clears the path.
    EXPECT_FALSE(Fill(path, {Seg(1, 0), Seg(1, 2)}));
    EXPECT_EQ(path.GetSegmentCount(), CRoutePath::kNoList);
    EXPECT_EQ(path.GetMarkerCount(), 0u);
    CSegmentList list;
    list.Add(Seg(1, 0));
    list.Add(Seg(1, 1));
    EXPECT_EQ(path.SetFromList(Record(Seg(1, 1), 0.5), Record(Seg(1, 1).Reversed(), 0.5), list, &markers), 0);
    EXPECT_EQ(path.GetSegmentCount(), CRoutePath::kNoList);
    EXPECT_EQ(path.SetFromList(Record(Seg(1, 0), 0.5), Record(Seg(1, 1), 0.5), list, nullptr), 0);
    EXPECT_EQ(path.GetSegmentCount(), CRoutePath::kNoList);
}

TEST_F(RoutePathTest, CopyTakesEverythingButTheMarkers)
{
    CRoutePath path;
    std::vector<ViaMarker> markers{Marker(1, 0.5)};
    ASSERT_TRUE(Fill(path, Route(), 0.25, 0.75, &markers));
    const CDateTime departure(2024, 5, 6, 8, 0, 0);
    path.SetDepartureTime(&departure);
    CRoutePath copy(path);
    EXPECT_TRUE(Same(Segments(copy), Route()));
    EXPECT_EQ(copy.GetMarkerCount(), 0u);
    EXPECT_EQ(copy.GetStart().candidate.fraction, 0.25);
    EXPECT_EQ(copy.GetDestination().candidate.fraction, 0.75);
    ASSERT_NE(copy.GetDepartureTime(), nullptr);
    EXPECT_EQ(copy.GetDepartureTime()->Equals(departure), 1);
    copy = copy;
    EXPECT_EQ(copy.GetSegmentCount(), 5u);
    path.Clear();
    EXPECT_EQ(path.GetDepartureTime(), nullptr);
    EXPECT_EQ(copy.GetSegmentCount(), 5u);
}

TEST_F(RoutePathTest, AppendDropsADuplicateJointOnlyWhenItRunsTheSameWay)
{
    const std::vector<CRoadSegment> route = Route();
    // Same way: the leg's first segment is the first leg's last.
    {
        CRoutePath first, second;
        ASSERT_TRUE(Fill(first, {route[0], route[1]}));
        std::vector<ViaMarker> markers{Marker(0, 0.4), Marker(1, 0.5), Marker(2, 0.5)};
        ASSERT_TRUE(Fill(second, {route[1], route[2], route[3]}, 0.5, 0.5, &markers));
        ASSERT_EQ(first.Append(second, 0), 1);
        EXPECT_TRUE(Same(Segments(first), {route[0], route[1], route[2], route[3]}));
        // The marker on the joint goes with the dropped duplicate.
        EXPECT_EQ(MarkerSegments(first), (std::vector<uint32_t>{2, 3}));
        EXPECT_EQ(std::memcmp(&first.GetDestination(), &second.GetDestination(), sizeof(EndpointRecord)), 0);
    }
    // Opposite way: the route turns on the joint and both traversals stay.
    {
        CRoutePath first, second;
        ASSERT_TRUE(Fill(first, {route[0], route[1]}));
        std::vector<ViaMarker> markers{Marker(0, 0.4)};
        ASSERT_TRUE(Fill(second, {route[1].Reversed(), route[0].Reversed()}, 0.5, 0.5, &markers));
        ASSERT_EQ(first.Append(second, 0), 1);
        EXPECT_TRUE(Same(Segments(first), {route[0], route[1], route[1].Reversed(), route[0].Reversed()}));
        EXPECT_EQ(MarkerSegments(first), (std::vector<uint32_t>{2}));
    }
    // No joint, or k past the end: nothing appended.
    CRoutePath first, second;
    ASSERT_TRUE(Fill(first, {route[0]}));
    ASSERT_TRUE(Fill(second, {route[2], route[3]}));
    EXPECT_EQ(first.Append(second, 0), 0);
    EXPECT_EQ(first.Append(second, 2), 0);
    EXPECT_EQ(first.GetSegmentCount(), 1u);
}

TEST_F(RoutePathTest, PrependMovesTheMarkersOfBoth)
{
    const std::vector<CRoadSegment> route = Route();
    CRoutePath front, back;
    std::vector<ViaMarker> frontMarkers{Marker(1, 0.2)};
    std::vector<ViaMarker> backMarkers{Marker(0, 0.5), Marker(2, 0.1)};
    ASSERT_TRUE(Fill(front, {route[0], route[1]}, 0.1, 0.5, &frontMarkers));
    ASSERT_TRUE(Fill(back, {route[2], route[3], route[4]}, 0.5, 0.9, &backMarkers));
    const CDateTime departure(2024, 1, 2, 3, 4, 5);
    front.SetDepartureTime(&departure);
    ASSERT_EQ(back.Prepend(front), 1);
    EXPECT_TRUE(Same(Segments(back), route));
    EXPECT_EQ(MarkerSegments(back), (std::vector<uint32_t>{1, 2, 4}));
    EXPECT_EQ(back.GetStart().candidate.fraction, 0.1);
    ASSERT_NE(back.GetDepartureTime(), nullptr);
    EXPECT_EQ(back.IsConsistent(), 1);
}

TEST_F(RoutePathTest, ExtractLegTakesTheRouteBetweenTwoRoutePoints)
{
    const std::vector<CRoadSegment> route = Route();
    CRoutePath path;
    std::vector<ViaMarker> markers{Marker(1, 0.5, 11.0), Marker(3, 0.25, 22.0)};
    ASSERT_TRUE(Fill(path, route, 0.5, 0.5, &markers));
    const uint32_t m = path.GetMarkerCount();

    CRoutePath whole;
    ASSERT_EQ(path.ExtractLeg(whole, 0, m + 1), 1);
    EXPECT_TRUE(Same(Segments(whole), route));
    EXPECT_EQ(MarkerSegments(whole), (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(std::memcmp(&whole.GetStart(), &path.GetStart(), sizeof(EndpointRecord)), 0);
    EXPECT_EQ(std::memcmp(&whole.GetDestination(), &path.GetDestination(), sizeof(EndpointRecord)), 0);

    // Between the two markers: segments 1 to 3, ends made from the markers.
    CRoutePath middle;
    ASSERT_EQ(path.ExtractLeg(middle, 1, 2), 1);
    EXPECT_TRUE(Same(Segments(middle), {route[1], route[2], route[3]}));
    EXPECT_EQ(middle.GetMarkerCount(), 0u);
    EXPECT_EQ(middle.GetStart().requestedX, 11.0);
    EXPECT_EQ(middle.GetStart().candidate.fraction, 0.5);
    EXPECT_EQ(middle.GetStart().valid, 1u);
    EXPECT_EQ(middle.GetDestination().requestedX, 22.0);
    EXPECT_EQ(middle.GetDestination().candidate.fraction, 0.25);

    // From the second marker to the destination; refused ranges leave the out path alone.
    CRoutePath last;
    ASSERT_EQ(path.ExtractLeg(last, 2, 3), 1);
    EXPECT_TRUE(Same(Segments(last), {route[3], route[4]}));
    EXPECT_EQ(path.ExtractLeg(last, 2, 2), 0);
    EXPECT_EQ(path.ExtractLeg(last, 3, 4), 0);
    EXPECT_EQ(path.ExtractLeg(last, 0, 4), 0);
    EXPECT_EQ(last.GetSegmentCount(), 2u);
}

TEST_F(RoutePathTest, ExtractLegShiftsTheDepartureByTheDistanceToItsStart)
{
    CRoutePath path;
    std::vector<ViaMarker> markers{Marker(3, 0.5)};
    ASSERT_TRUE(Fill(path, Route(), 0.5, 0.5, &markers));
    // The request lay half a degree west of the road: tens of seconds' estimate before it.
    path.GetStart().requestedX = -0.5;
    const CDateTime departure(2024, 5, 6, 8, 0, 0);
    path.SetDepartureTime(&departure);
    CRoutePath first, second, plain;
    ASSERT_EQ(path.ExtractLeg(first, 0, 1), 1);
    ASSERT_EQ(path.ExtractLeg(second, 1, 2), 1);
    ASSERT_NE(first.GetDepartureTime(), nullptr);
    ASSERT_NE(second.GetDepartureTime(), nullptr);
    EXPECT_EQ(first.GetDepartureTime()->IsAfter(departure), 1);
    EXPECT_EQ(second.GetDepartureTime()->IsAtOrAfter(*first.GetDepartureTime()), 1);
    // Without a departure the leg has none.
    path.SetDepartureTime(nullptr);
    ASSERT_EQ(path.ExtractLeg(plain, 0, 1), 1);
    EXPECT_EQ(plain.GetDepartureTime(), nullptr);
}

TEST_F(RoutePathTest, ExpandSegmentReplacesOneSegmentAndMovesTheMarkersAfterIt)
{
    ThreeLevels();
    const std::vector<CRoadSegment> route{Seg(1, 0), OnLevel(Seg(1, 1), 2), OnLevel(Seg(1, 2), 2)};
    const std::vector<CRoadSegment> expanded{counterparts[16][0], counterparts[16][1], route[1], route[2]};
    std::vector<ViaMarker> markers{Marker(1, 0.5), Marker(2, 0.5)};
    CRoutePath path;
    ASSERT_TRUE(Fill(path, route, 0.5, 0.5, &markers));
    // Already on the base level: nothing to do.
    EXPECT_EQ(path.ExpandSegment(*this, 1), 1);
    EXPECT_TRUE(Same(Segments(path), route));
    EXPECT_EQ(path.ExpandSegment(*this, 0), 1);
    EXPECT_TRUE(Same(Segments(path), expanded));
    EXPECT_EQ(MarkerSegments(path), (std::vector<uint32_t>{2, 3}));
    EXPECT_EQ(path.IsConsistent(), 0);   // the start record still names the coarse segment

    // A marker on the expanded segment makes the result 0; the segment is expanded anyway.
    std::vector<ViaMarker> onIt{Marker(0, 0.5)};
    ASSERT_TRUE(Fill(path, route, 0.5, 0.5, &onIt));
    EXPECT_EQ(path.ExpandSegment(*this, 0), 0);
    EXPECT_TRUE(Same(Segments(path), expanded));
    EXPECT_EQ(MarkerSegments(path), (std::vector<uint32_t>{0}));
    // One counterpart in its place keeps every index true: a marker on it is no failure.
    counterparts[1 * 16 + 0] = {OnLevel(Seg(1, 0), 2)};
    ASSERT_TRUE(Fill(path, route, 0.5, 0.5, &onIt));
    EXPECT_EQ(path.ExpandSegment(*this, 0), 1);
    EXPECT_TRUE(Same(Segments(path), {OnLevel(Seg(1, 0), 2), route[1], route[2]}));
    EXPECT_EQ(MarkerSegments(path), (std::vector<uint32_t>{0}));
    // Counterparts that cannot be listed, an index past the end.
    ASSERT_TRUE(Fill(path, {Seg(1, 1), Seg(1, 2)}));
    EXPECT_EQ(path.ExpandSegment(*this, 0), 0);
    EXPECT_EQ(path.ExpandSegment(*this, 2), 0);
    EXPECT_EQ(path.GetSegmentCount(), 2u);
}

TEST_F(RoutePathTest, ExpandAllSegmentsIsWholeOrNothing)
{
    ThreeLevels();
    // The second segment is on the base level, the third's counterparts cannot be listed.
    const std::vector<CRoadSegment> route{Seg(1, 0), OnLevel(Seg(1, 1), 2), Seg(1, 2)};
    std::vector<ViaMarker> markers{Marker(0, 0.5), Marker(1, 0.5), Marker(2, 0.5)};
    CRoutePath path;
    ASSERT_TRUE(Fill(path, route, 0.5, 0.5, &markers));
    ASSERT_EQ(path.ExpandAllSegments(*this), 1);
    EXPECT_TRUE(Same(Segments(path), {counterparts[16][0], counterparts[16][1], route[1], route[2]}));
    EXPECT_EQ(MarkerSegments(path), (std::vector<uint32_t>{1, 2, 3}));

    // A marker past the last segment cannot be moved: the path stays as it was.
    std::vector<ViaMarker> stray{Marker(0, 0.5), Marker(9, 0.5)};
    ASSERT_TRUE(Fill(path, route, 0.5, 0.5, &stray));
    EXPECT_EQ(path.ExpandAllSegments(*this), 0);
    EXPECT_TRUE(Same(Segments(path), route));
    EXPECT_EQ(MarkerSegments(path), (std::vector<uint32_t>{0, 9}));

    CRoutePath empty;
    EXPECT_EQ(empty.ExpandAllSegments(*this), 0);
    ASSERT_EQ(empty.Allocate(0), 1);
    EXPECT_EQ(empty.ExpandAllSegments(*this), 0);
}

TEST_F(RoutePathTest, JoinKeepsTheRouteFromTheSharedSegment)
{
    const std::vector<CRoadSegment> route = Route();
    CRoutePath path;
    ViaMarker onJoint = Marker(2, 0.9);
    onJoint.x = 0.0025;   // x = 250: halfway along segment 2
    onJoint.nodeIndex = 2;
    std::vector<ViaMarker> markers{Marker(0, 0.5), onJoint, Marker(4, 0.5)};
    ASSERT_TRUE(Fill(path, route, 0.5, 0.5, &markers));

    // The new beginning starts on segment 1 and ends on the route's segment 2, the same way.
    CRoutePath beginning;
    std::vector<ViaMarker> own{Marker(0, 0.2)};
    ASSERT_TRUE(Fill(beginning, {route[1], route[2]}, 0.1, 0.5, &own));
    const CDateTime departure(2024, 5, 6, 8, 0, 0);
    beginning.SetDepartureTime(&departure);
    ASSERT_EQ(path.JoinBeginning(*this, 4, beginning), 1);
    EXPECT_TRUE(Same(Segments(path), {route[1], route[2], route[3], route[4]}));
    EXPECT_EQ(path.GetStart().candidate.fraction, 0.1);
    ASSERT_NE(path.GetDepartureTime(), nullptr);
    EXPECT_EQ(path.IsConsistent(), 1);
    // The beginning's own marker, the joint's (placed again on the junction segment), the
    // last one moved down by one; the one before the join is gone with its segment.
    ASSERT_EQ(MarkerSegments(path), (std::vector<uint32_t>{0, 1, 3}));
    EXPECT_DOUBLE_EQ(path.GetMarker(1).fraction, 0.5);
}

TEST_F(RoutePathTest, JoinThroughTheRoutableLinkOfASecondaryLayerSegment)
{
    const std::vector<CRoadSegment> route = Route();
    // The beginning ends on a segment of layer 1 (no routing record) drawn over segment 2.
    CRoadSegment over = route[2];
    over.featureId.layerWord |= 1;
    over.featureId.recordNumber = 50;
    CRoutePath path;
    ASSERT_TRUE(Fill(path, route));
    CRoutePath beginning;
    ASSERT_TRUE(Fill(beginning, {route[1], over}));
    // Without exactly one link there is no join position.
    EXPECT_EQ(path.JoinBeginning(*this, 4, beginning), 0);
    links[50] = {route[2], route[3]};
    EXPECT_EQ(path.JoinBeginning(*this, 4, beginning), 0);
    links[50] = {route[2]};
    ASSERT_EQ(path.JoinBeginning(*this, 4, beginning), 1);
    EXPECT_TRUE(Same(Segments(path), {route[1], route[2], route[3], route[4]}));
}

TEST_F(RoutePathTest, JoinNeedsAnOverlapWithinTheGivenSegments)
{
    const std::vector<CRoadSegment> route = Route();
    CRoutePath path;
    ASSERT_TRUE(Fill(path, route));
    CRoutePath beginning;
    ASSERT_TRUE(Fill(beginning, {route[2], route[3]}));
    // Segment 3 lies past the last index searched.
    EXPECT_EQ(path.JoinBeginning(*this, 2, beginning), 0);
    EXPECT_TRUE(Same(Segments(path), route));
    // Overlapping, but the other way round on one level: no junction can be made.
    CRoutePath back;
    ASSERT_TRUE(Fill(back, {route[3].Reversed()}));
    EXPECT_EQ(path.JoinBeginning(*this, 4, back), 0);
    CRoutePath none;
    EXPECT_EQ(path.JoinBeginning(*this, 4, none), 0);
}

TEST_F(RoutePathTest, JunctionImageOfARunOfSegments)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, Route()));
    JunctionImageInfo info;
    std::unique_ptr<CMediaEntryHandle> image = path.GetJunctionImage(*this, 0, info);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(lastLinkCount, 5u);
    EXPECT_EQ(lastKey, "12:9");
    EXPECT_EQ(info.values[0], 3);
    EXPECT_EQ(info.values[1], 4);
    EXPECT_EQ(info.length, 2u);
    // No entry for the run; the last segment is never looked up; a layer without a row.
    EXPECT_EQ(path.GetJunctionImage(*this, 1, info), nullptr);
    lastLinkCount = 0;
    EXPECT_EQ(path.GetJunctionImage(*this, 4, info), nullptr);
    EXPECT_EQ(lastLinkCount, 0u);
    imageRow = -1;
    lastKey.clear();
    EXPECT_EQ(path.GetJunctionImage(*this, 0, info), nullptr);
    EXPECT_EQ(lastKey, "");
}

TEST_F(RoutePathTest, AJunctionImageIsTheCallersOwnHandleOnTheEntry)
{
    CRoutePath path;
    ASSERT_TRUE(Fill(path, Route()));
    JunctionImageInfo info;
    std::unique_ptr<CMediaEntryHandle> image = path.GetJunctionImage(*this, 0, info);
    std::unique_ptr<CMediaEntryHandle> again = path.GetJunctionImage(*this, 0, info);
    ASSERT_NE(image, nullptr);
    ASSERT_NE(again, nullptr);
    // Each lookup a new handle, all on the one entry.
    EXPECT_NE(again.get(), image.get());
    image->SetTag(7);
    EXPECT_EQ(again->GetTag(), 7);
    EXPECT_EQ(imageEntry->GetTag(), 7);
    // The entry stays while the caller holds a handle, even after the map let it go.
    imageEntry.reset();
    again.reset();
    EXPECT_EQ(liveImageEntries, 1);
    ASSERT_EQ(image->GetItemCount(), 2u);
    EXPECT_STREQ(image->GetItemName(0), "junction");
    EXPECT_STREQ(image->GetItemName(1), "arrow");
    image.reset();
    EXPECT_EQ(liveImageEntries, 0);
}

TEST_F(RoutePathTest, TimeRulesAlongThePath)
{
    // Segment 1 references rules 5 and 6, segment 3 rule 5 again with another value.
    timeRules[1 * 16 + 1] = {{5, 100}, {6, 200}};
    timeRules[2 * 16 + 0] = {{5, 300}};
    CRoutePath path;
    ASSERT_TRUE(Fill(path, Route()));

    uint32_t start = 0;
    EXPECT_EQ(path.FindTimeRule(*this, 5, nullptr, &start), 1);
    EXPECT_EQ(start, 1u);
    start = 2;
    EXPECT_EQ(path.FindTimeRule(*this, 5, nullptr, &start), 1);
    EXPECT_EQ(start, 3u);
    TimeRuleGroup group;
    ASSERT_EQ(path.FindTimeRule(*this, 5, &group, nullptr), 1);
    EXPECT_EQ(group.ruleId, 5u);
    EXPECT_EQ(group.segments, (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(group.value, 300);
    EXPECT_EQ(path.FindTimeRule(*this, 7, &group, nullptr), 0);
    EXPECT_TRUE(group.segments.empty());

    TimeRuleGroupList groups{TimeRuleGroup{99, {0}, 1}};
    ASSERT_EQ(path.CollectTimeRules(*this, groups, nullptr), 1);
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].ruleId, 5u);
    EXPECT_EQ(groups[0].segments, (std::vector<uint32_t>{1, 3}));
    EXPECT_EQ(groups[0].value, 100);   // the value of its first sight
    EXPECT_EQ(groups[1].ruleId, 6u);
    const uint32_t from = 2;
    ASSERT_EQ(path.CollectTimeRules(*this, groups, &from), 1);
    ASSERT_EQ(groups.size(), 1u);
    EXPECT_EQ(groups[0].segments, (std::vector<uint32_t>{3}));

    // With the engine's switch off nothing is looked at.
    timeRulesOn = false;
    EXPECT_EQ(path.FindTimeRule(*this, 5, nullptr, nullptr), 0);
    EXPECT_EQ(path.CollectTimeRules(*this, groups, nullptr), 0);
    EXPECT_TRUE(groups.empty());
}

TEST_F(RoutePathTest, JunctionEnumerationByTheLayerKindsOfBothSegments)
{
    config.settings.routingSetCount = 3;
    // Layer 1 has no routing record: a secondary layer.
    const auto secondary = [](CRoadSegment s, uint32_t attributes = 0) {
        s.featureId.layerWord |= 1;
        s.attributes = (s.attributes & ~0xF8u) | attributes;
        return s;
    };
    const uint32_t chainPiece = CRoadSegment::kSourceChainPiece << 5;
    struct Case {
        const char* what;
        bool firstSecondary;
        bool secondSecondary;
        uint32_t attributes;   // of the second, when secondary
        int expected;
        std::vector<uint32_t> visited;
        std::vector<std::pair<uint32_t, uint32_t>> queries;
    };
    const Case cases[] = {
        {"both routable", false, false, 0, 1, {102}, {{2, 2}}},
        {"into a chain piece", false, true, chainPiece | CRoadSegment::kBothWays << 3, 1, {102, 1}, {{2, 2}}},
        {"into a one-way chain piece", false, true, chainPiece | CRoadSegment::kOneWayBToA << 3, 0, {}, {}},
        {"into a closed chain piece", false, true, chainPiece | CRoadSegment::kClosed << 3, 0, {}, {}},
        {"into an arc", false, true, CRoadSegment::kSourceArc << 5, 1, {102, 100}, {{2, 2}, {0, 2}}},
        {"both secondary", true, true, 0, 1, {100}, {{0, 2}}},
        {"out of a secondary layer", true, false, 0, 1, {102, 100}, {{2, 2}, {0, 2}}},
    };
    for (const Case& c : cases) {
        std::vector<CRoadSegment> route{Seg(1, 0), Seg(1, 1)};
        if (c.firstSecondary) {
            route[0] = secondary(route[0]);
        }
        if (c.secondSecondary) {
            route[1] = secondary(route[1], c.attributes);
        }
        CRoutePath path;
        ASSERT_TRUE(Fill(path, route)) << c.what;
        RecordingVisitor visitor;
        queries.clear();
        EXPECT_EQ(path.EnumerateJunction(*this, 0, 0, visitor), c.expected) << c.what;
        EXPECT_EQ(visitor.begun, 1) << c.what;
        EXPECT_EQ(visitor.records, c.visited) << c.what;
        EXPECT_EQ(queries, c.queries) << c.what;
    }
    // The other direction flag asks with direction 0; a visitor that stops ends it at 0.
    CRoutePath path;
    ASSERT_TRUE(Fill(path, {Seg(1, 0), secondary(Seg(1, 1), CRoadSegment::kSourceArc << 5)}));
    RecordingVisitor stopping;
    stopping.limit = 1;
    queries.clear();
    EXPECT_EQ(path.EnumerateJunction(*this, 0, 1, stopping), 0);
    EXPECT_EQ(queries, (std::vector<std::pair<uint32_t, uint32_t>>{{2, 0}}));
    // No junction after the last segment.
    RecordingVisitor last;
    EXPECT_EQ(path.EnumerateJunction(*this, 1, 0, last), 0);
}

class TableSource final : public ISegmentSource {
public:
    std::vector<SegmentSourceRecord> records;
    int Get(uint32_t index, SegmentSourceRecord& record) override
    {
        if (index >= records.size()) {
            return 0;
        }
        record = records[index];
        return 1;
    }
};

TEST_F(RoutePathTest, SetFromSourceBuildsSegmentsAndMatchesTheEndpoints)
{
    const auto endpoint = [](const CRoadSegment& on, uint16_t node) {
        RouteEndpoint e;
        cvnRCEndpointCandidate c = cvnRCEndpointCandidate::Empty();
        c.segment = on;
        c.associated = on;
        c.nodeIndex = node;
        c.fraction = 0.5;
        EXPECT_EQ(e.AddCandidate(c), 1);
        return e;
    };
    // From the north road's far end back west: the first segment runs against its geometry.
    TableSource source;
    source.records = {{0, 0, 2, 0, 2, 1}, {0, 0, 2, 0, 1, 0}, {0, 0, 1, 0, 3, 2}};
    const RouteEndpoint start = endpoint(Seg(2, 1).Reversed(), 2);
    const RouteEndpoint destination = endpoint(Seg(1, 2), 2);
    CRoutePath path;
    ASSERT_EQ(path.SetFromSource(*this, start, destination, source, 3), 1);
    ASSERT_EQ(path.GetSegmentCount(), 3u);
    const CRoadSegment& first = *path.GetSegment(0);
    EXPECT_EQ(first.featureId.recordNumber, 2u);
    EXPECT_EQ(first.endAx, 2 * 300 + 1);
    EXPECT_EQ(first.endAy, 2 * 200 + 1);
    EXPECT_EQ(first.endBy, 2 * 100 + 1);
    EXPECT_EQ(path.GetSegment(2)->endBx, 2 * 200 + 1);
    EXPECT_EQ(path.GetStart().valid, 1u);
    EXPECT_EQ(path.GetDestination().valid, 1u);
    EXPECT_EQ(path.IsConsistent(), 1);

    // A segment without shape, an end on no candidate, a short source.
    TableSource broken;
    broken.records = {{0, 0, 9, 0, 0, 1}};
    EXPECT_EQ(path.SetFromSource(*this, start, destination, broken, 1), 0);
    EXPECT_EQ(path.SetFromSource(*this, destination, destination, source, 3), 0);
    EXPECT_EQ(path.SetFromSource(*this, start, destination, source, 4), 0);
}

TEST_F(RoutePathTest, ExtraCostOfATimeRule)
{
    ruleValues[1] = {CRoutingValue::kFactor, 1.5f};
    ruleValues[2] = {CRoutingValue::kFactor, 0.5f};
    ruleValues[3] = {CRoutingValue::kImpassable, 0.0f};
    ruleValues[4] = {CRoutingValue::kSpeedLimit, 50.0f};
    ruleValues[5] = {CRoutingValue::kDistance, 0.25f};
    ruleValues[6] = {99, 0.0f};
    struct Case {
        uint32_t rule;
        int result;
        float extra;
    };
    // The segment's cost is 1000 metres.
    const Case cases[] = {
        {1, 1, 0.5f}, {2, 1, 0.0f}, {3, 1, std::numeric_limits<float>::max()}, {4, 1, 1.0f},
        {5, 1, 0.25f}, {6, 0, 0.0f}, {7, 0, 0.0f},
    };
    for (const Case& c : cases) {
        float extra = -1.0f;
        EXPECT_EQ(CRoutePath::GetTimeRuleExtraCost(*this, Seg(1, 0), c.rule, extra), c.result) << c.rule;
        EXPECT_FLOAT_EQ(extra, c.extra) << c.rule;
    }
}

}  // namespace
