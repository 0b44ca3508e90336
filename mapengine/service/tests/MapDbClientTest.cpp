#include "CFixtureSegmentGeometry.h"
#include "CMapDbClient.h"
#include "CRoutingLayers.h"
#include "CSegmentList.h"
#include "EnginePoolTest.h"
#include "bvCDbStringComparator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

using cvnMapTesting::CFixtureRoadNetwork;
using cvnMapTesting::CFixtureSegmentGeometry;

constexpr uint32_t kSide = 9;
constexpr int32_t kSpacing = 100;

// A name reader serving a fixed list per record number, own name first.
class CNameReaderDouble final : public ISegmentNameReader {
public:
    std::map<uint32_t, std::vector<std::string>> names;
    bool readShape = false;

    void SetReadShape(bool read) override { readShape = read; }
    int Open(const CRoadSegment& segment, int) override
    {
        const auto it = names.find(segment.featureId.recordNumber);
        m_current = it == names.end() ? nullptr : &it->second;
        m_next = 0;
        return m_current != nullptr ? 1 : 0;
    }
    int NextName(CSegmentNameEntry& out) override
    {
        if (m_current == nullptr || m_next >= m_current->size())
            return 0;
        const std::string& name = (*m_current)[m_next];
        std::snprintf(out.name, sizeof out.name, "%s", name.c_str());
        out.recordType = static_cast<int32_t>(m_next);
        out.attributeType = static_cast<uint16_t>(20 + m_next);
        out.classCode = 5;
        ++m_next;
        return 1;
    }

private:
    const std::vector<std::string>* m_current = nullptr;
    size_t m_next = 0;
};

// A code page that only tells its number.
class CCodePageDouble final : public IDbCollation {
public:
    uint16_t CodePage() const override { return 1252; }
    int Compare(const char*, const char*, int) const override { return 0; }
    int CompareN(const char*, const char*, size_t, int) const override { return 0; }
    void FoldText(const char*, size_t, char*, size_t, size_t*, int, int) const override {}
    char FoldChar(char c, int, int) const override { return c; }
    void DecodeText(const char*, size_t, char16_t*, size_t) const override {}
    size_t DecodeString(const char*, char16_t*, size_t, uint32_t) const override { return 0; }
    int EncodeString(const char16_t*, char*, size_t) const override { return 0; }
    int EncodeText(const char16_t*, size_t, char*, size_t) const override { return 0; }
    int ConvertBySecondTable(const char*, char*, size_t) const override { return 0; }
};

class CSessionDouble final : public IMapDbSession {
public:
    // The address records by name offset; the name offset of each record number.
    std::map<int32_t, std::vector<std::string>> addresses;   // 12 texts, side 1 then side 2
    std::map<uint32_t, int32_t> nameOffsets;
    std::vector<std::string> metroAreas;
    CCodePageDouble codePage;
    uint16_t codePageSeen = 0;
    uint32_t levelLayerAsked = 0;
    CRoadNetwork* network = nullptr;
    ISegmentNameReader* reader = nullptr;
    std::map<uint32_t, std::string> ownNames;
    std::map<uint32_t, uint16_t> layerCodes;

    CRoadNetwork* GetRoadNetwork() override { return network; }
    CConnectionFinderHolder* GetConnectionFinder() override { return nullptr; }
    ISegmentNameReader* GetConnectionState() override { return reader; }
    int GetSegmentNameRecord(const CRoadSegment& segment, CSegmentNameRecord& out, int) override
    {
        const auto it = ownNames.find(segment.featureId.recordNumber);
        if (it == ownNames.end())
            return 0;
        std::snprintf(out.text, sizeof out.text, "%s", it->second.c_str());
        out.nameId = 77;
        out.firstCode = 3;
        out.secondCode = 5;
        return 1;
    }
    int GetSegmentNameOffset(const CRoadSegment& segment, uint32_t levelLayer, int32_t& offset) override
    {
        levelLayerAsked = levelLayer;
        const auto it = nameOffsets.find(segment.featureId.recordNumber);
        if (it == nameOffsets.end())
            return 0;
        offset = it->second;
        return 1;
    }
    int ReadAddressRecord(uint32_t, int32_t nameOffset, CAddressRecord& out) override
    {
        const auto it = addresses.find(nameOffset);
        if (it == addresses.end())
            return 0;
        out.flag = 1;
        for (uint32_t i = 0; i < 12; ++i)
            out.sides[i / 6].texts[i % 6] = it->second[i].empty() ? nullptr : it->second[i].c_str();
        out.sides[0].value = 10;
        out.sides[1].value = 11;
        return 1;
    }
    IDbCollation* GetLayerCodePage(uint32_t) override { return &codePage; }
    bool IsMetroAreaName(const char* name, const bvCDbStringComparator& comparator) override
    {
        codePageSeen = comparator.GetCodePage();
        return std::find(metroAreas.begin(), metroAreas.end(), name) != metroAreas.end();
    }
    uint32_t tiles = 0;
    uint32_t GetTileCount() const override { return tiles; }
    int GetLayerCode(uint32_t layer, uint16_t& code) override
    {
        const auto it = layerCodes.find(layer);
        if (it == layerCodes.end())
            return 0;
        code = it->second;
        return 1;
    }
};

class MapDbClientTest : public cvnMapTesting::EnginePoolTest {
protected:
    void SetUp() override
    {
        EnginePoolTest::SetUp();
        CFixtureSegmentGeometry::MakeGrid(fixture, kSide, kSide, kSpacing);
        ASSERT_TRUE(CFixtureSegmentGeometry::MakeConfig(config));
        CRoutingConfig::SetCurrent(&config);
        CRoutingSummary::Refresh();
        session.network = &network;
        session.reader = &reader;
    }
    void TearDown() override
    {
        CRoutingConfig::SetCurrent(nullptr);
        CRoutingSummary::Refresh();
        EnginePoolTest::TearDown();
    }

    // The stretch of row 0 from point 0 to point last, drawn end A at the larger index.
    CRoadSegment Stretch(uint32_t last) const
    {
        const auto& f = fixture.Features()[0];
        CRoadSegment s = CFixtureSegmentGeometry::Segment(f, 0);
        s.endWordB = static_cast<uint16_t>(last);
        s.endBx = 2 * f.points[last].x;
        s.endBy = 2 * f.points[last].y;
        return s.Reversed();
    }
    CRoadSegment Edge(uint32_t record, uint32_t e) const
    {
        return CFixtureSegmentGeometry::Segment(fixture.Features()[record - 1], e);
    }

    CFixtureRoadNetwork fixture;
    CFixtureSegmentGeometry geometry{fixture};
    CRoadNetwork network{geometry};
    CRoutingConfig config;
    CNameReaderDouble reader;
    CSessionDouble session;
    CMapDbClient client{&session};
};

TEST_F(MapDbClientTest, WithoutASessionOrNetworkEveryQueryFails)
{
    CSessionDouble noNetwork;
    for (CMapDbClient c : {CMapDbClient(nullptr), CMapDbClient(&noNetwork)}) {
        const CRoadSegment s = Edge(1, 0);
        GeoPoint geo{};
        GeoMapPoint map{};
        CGeoBox geoBox{};
        CMapBox mapBox{};
        uint32_t metres = 0;
        CShapeBuffer buffer;
        CNearSegmentResult near;
        CSegmentList list;
        ISegmentList* holder = &list;
        CRoadNameList names;
        uint16_t index = 0;
        char place[kEngNameRoom];
        CSignList signs;
        EXPECT_EQ(c.MapPointToGeo({1, 1}, geo), kEngFailed);
        EXPECT_EQ(c.GeoToMapPoint({0.0, 0.0}, map), kEngFailed);
        EXPECT_EQ(c.GeoBoxToMap({0, 1, 0, 1}, mapBox), kEngFailed);
        EXPECT_EQ(c.MapBoxToGeo({0, 0, 1, 1}, geoBox), kEngFailed);
        EXPECT_EQ(c.MapDistance({0, 0}, {100, 0}, metres), kEngFailed);
        EXPECT_EQ(c.GetSegmentDetails(s, buffer), kEngFailed);
        EXPECT_EQ(c.FindSegmentsNear({0.0, 0.0}, 1.0, 1, 0, near, 0), kEngFailed);
        EXPECT_EQ(c.GetSegmentsInBox({0, 0, 500, 500}, 0, &holder, 0), kEngFailed);
        EXPECT_EQ(c.GetSegmentLength(s, metres), kEngFailed);
        EXPECT_EQ(c.GetSegmentTurnInfo(s, names, CMapDbClient::kAllNames, 1), kEngFailed);
        EXPECT_EQ(c.EnumConnectedSegments(s, 0, &holder, index), kEngFailed);
        EXPECT_EQ(c.ProjectOnSegment(s, {10, 0}, map, index), 0);
        EXPECT_EQ(c.GetNearestPointOnSegment(s, geo, geo), 0);
        EXPECT_EQ(c.GetLinkedSegments(s, 0, &holder), 0);
        EXPECT_EQ(c.GetSignposts(s, Edge(1, 1), signs), 0);
        EXPECT_EQ(c.GetPositionOnSegment(s, geo, 0), -1.0);
        EXPECT_EQ(c.GetPlaceName(0, CRoadNameParts{}, place), kEngFailed);
        EXPECT_EQ(c.GetRoadLevelCount(), 0u);
        EXPECT_FALSE(c.HasSignsData());
        EXPECT_EQ(list.GetCount(), 0u);
        EXPECT_EQ(names.count, 0u);
    }
    EXPECT_FALSE(CMapDbClient(nullptr).IsBound());
    EXPECT_TRUE(client.IsBound());
}

TEST_F(MapDbClientTest, ConversionsAndDistancesGoThroughTheConfiguration)
{
    GeoPoint geo{};
    ASSERT_EQ(client.MapPointToGeo({250, -100}, geo), kEngDone);
    EXPECT_DOUBLE_EQ(geo.x, 250 * CFixtureSegmentGeometry::kDegreesPerUnit);
    EXPECT_DOUBLE_EQ(geo.y, -100 * CFixtureSegmentGeometry::kDegreesPerUnit);
    GeoMapPoint map{};
    ASSERT_EQ(client.GeoToMapPoint(geo, map), kEngDone);
    EXPECT_EQ(map.x, 250);
    EXPECT_EQ(map.y, -100);
    uint32_t metres = 0;
    uint16_t heading = 999;
    ASSERT_EQ(client.MapDistance({0, 0}, {0, 900}, metres, &heading), kEngDone);
    uint16_t configHeading = 0;
    EXPECT_EQ(metres, config.MapDistance({0, 0}, {0, 900}, &configHeading));
    EXPECT_EQ(heading, configHeading);
    // The network's kilometres of a stretch of eight points, in whole metres.
    float kilometres = -1.0f;
    float hours = 0.0f;
    network.GetSegmentLengthAndTime(Stretch(7), kilometres, hours);
    ASSERT_GT(kilometres, 0.7f);
    ASSERT_EQ(client.GetSegmentLength(Stretch(7), metres), kEngDone);
    EXPECT_EQ(metres, static_cast<uint32_t>(static_cast<double>(kilometres) * 1000.0));
    // A category without a speed still has a length.
    CRoadSegment slow = Stretch(7);
    slow.featureId.layerWord = static_cast<uint16_t>((slow.featureId.layerWord & ~0x1C00) | 7 << 10);
    config.settings.speeds[7] = 0;
    uint32_t slowMetres = 0;
    ASSERT_EQ(client.GetSegmentLength(slow, slowMetres), kEngDone);
    EXPECT_EQ(slowMetres, metres);
    // Before the cosine table is built there is no distance, and no success either.
    config.cosLat.ready = 0;
    metres = 5;
    heading = 7;
    EXPECT_EQ(client.MapDistance({0, 0}, {0, 900}, metres, &heading), kEngFailed);
    EXPECT_EQ(metres, 5u);
    EXPECT_EQ(heading, 7u);
    // No configuration: no conversion.
    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(client.MapPointToGeo({1, 1}, geo), kEngFailed);
    EXPECT_EQ(client.GetSegmentLength(Stretch(7), metres), kEngFailed);
}

TEST_F(MapDbClientTest, SegmentDetailsGrowASmallBufferToTheShape)
{
    CShapeBuffer buffer;
    buffer.points = new GeoMapPoint[5];
    buffer.capacity = 5;
    const CRoadSegment s = Stretch(7);
    ASSERT_EQ(client.GetSegmentDetails(s, buffer), kEngDone);
    EXPECT_EQ(buffer.capacity, 8u);
    ASSERT_EQ(buffer.count, 8u);
    // End A first: the stretch runs from point 7 back to point 0.
    for (uint32_t i = 0; i < 8; ++i)
        EXPECT_EQ(buffer.points[i].x, static_cast<int32_t>(7 - i) * kSpacing) << i;
    // A larger buffer is kept.
    const GeoMapPoint* kept = buffer.points;
    ASSERT_EQ(client.GetSegmentDetails(Edge(1, 2), buffer), kEngDone);
    EXPECT_EQ(buffer.points, kept);
    EXPECT_EQ(buffer.count, 2u);
    EXPECT_EQ(buffer.capacity, 8u);
    // An unfilled segment.
    EXPECT_EQ(client.GetSegmentDetails(CRoadSegment{}, buffer), kEngFailed);
}

TEST_F(MapDbClientTest, SearchesSucceedOnlyWithSegments)
{
    CNearSegmentResult near;
    const double deg = CFixtureSegmentGeometry::kDegreesPerUnit;
    ASSERT_EQ(client.FindSegmentsNear({150 * deg, 5 * deg}, 0.05, CRoadNetwork::kDetailedOnly, 0, near, 0), kEngDone);
    EXPECT_GT(near.count, 0u);
    EXPECT_EQ(near.entries[0].segment.featureId.recordNumber, 1u);
    CNearSegmentResult far;
    EXPECT_EQ(client.FindSegmentsNear({-5000 * deg, -5000 * deg}, 0.01, CRoadNetwork::kDetailedOnly, 0, far, 0),
              kEngFailed);
    CNearSegmentResult byMap;
    ASSERT_EQ(client.FindSegmentsNearMapPoint({150, 5}, 0.05, CRoadNetwork::kDetailedOnly, 0, byMap, 0), kEngDone);
    EXPECT_EQ(byMap.count, near.count);

    // The box search empties the list first and collects at the level, then level 0 approximated.
    CSegmentList list;
    ISegmentList* holder = &list;
    list.Add(Edge(5, 5));
    ASSERT_EQ(client.GetSegmentsInBox({0, 0, 150, 50}, 0, &holder, 0), kEngDone);
    // Three edges of row 0 and column 0's first edge, once per collection: the fixture has
    // no approximated layer of its own.
    EXPECT_EQ(list.GetCount(), 8u);
    const std::vector<std::pair<uint32_t, int>> collections = {{0, 0}, {0, 1}};
    EXPECT_EQ(geometry.collections, collections);
    const uint32_t inMap = list.GetCount();
    ASSERT_EQ(client.GetSegmentsInGeoBox({0.0, 150 * deg, 0.0, 50 * deg}, 0, &holder, 0), kEngDone);
    EXPECT_EQ(list.GetCount(), inMap);
    geometry.failCollections = true;
    EXPECT_EQ(client.GetSegmentsInBox({0, 0, 150, 50}, 0, &holder, 0), kEngFailed);
}

TEST_F(MapDbClientTest, ConnectedSegmentsOfEitherEnd)
{
    CSegmentList list;
    ISegmentList* holder = &list;
    uint16_t started = 0;
    // Row 1's second edge ends B at the crossing (200, 100): three others meet there.
    ASSERT_EQ(client.EnumConnectedSegments(Edge(2, 1), 0, &holder, started), kEngDone);
    EXPECT_EQ(started, 1u);
    EXPECT_EQ(list.GetCount(), 3u);
    list.Clear();
    // Row 0's first edge begins at the corner (0, 0): one other.
    ASSERT_EQ(client.EnumConnectedSegments(Edge(1, 0), 1, &holder, started), kEngDone);
    EXPECT_EQ(list.GetCount(), 1u);
}

TEST_F(MapDbClientTest, NodesAndConnectionsAtExactPoints)
{
    bool found = false;
    ASSERT_EQ(client.IsNodeAt({200, 300}, 0, found), kEngDone);
    EXPECT_TRUE(found);
    // A point one unit off a crossing lies on two edges but ends none.
    ASSERT_EQ(client.IsNodeAt({201, 300}, 0, found), kEngDone);
    EXPECT_FALSE(found);
    ASSERT_EQ(client.IsNodeAt({-50, -50}, 0, found), kEngDone);
    EXPECT_FALSE(found);
    geometry.failCollections = true;
    EXPECT_EQ(client.IsNodeAt({200, 300}, 0, found), kEngFailed);
    geometry.failCollections = false;

    auto walkable = [](CRoadSegment s) {
        s.attributes |= CRoadSegment::kPedestrian;
        return s;
    };
    const CRoadSegment a = walkable(Edge(1, 0));
    const CRoadSegment b = walkable(Edge(1, 1));
    EXPECT_TRUE(client.HasConnection(a, b));
    EXPECT_FALSE(client.HasConnection(b, a));                  // b's end B is not a's end A
    EXPECT_FALSE(client.HasConnection(a, Edge(1, 1)));         // no bit 21
    EXPECT_FALSE(client.HasConnection(Edge(1, 0), b));
    EXPECT_FALSE(CMapDbClient(nullptr).HasConnection(a, b));
    // A turn of restriction kind 2 between them is no connection; kind 1 is.
    CRoadNetwork withJunctions(geometry, &geometry);
    session.network = &withJunctions;
    config.records[0].specialLayers[CMapRoutingRecord::kTodLayer] = 7;
    geometry.restrictions[{1, 1}] = {false, false, true};
    EXPECT_FALSE(client.HasConnection(a, b));
    geometry.restrictions[{1, 1}] = {false, true, false};
    EXPECT_TRUE(client.HasConnection(a, b));
}

TEST_F(MapDbClientTest, TurnInfoListsAtMostTenNames)
{
    const CRoadSegment s = Edge(1, 0);
    session.ownNames[1] = "  Main St ";
    reader.names[1] = {"Main St", "A1", "", "A1", "B2", "E 50"};
    CRoadNameList list;
    ASSERT_EQ(client.GetSegmentTurnInfo(s, list, CMapDbClient::kAllNames, 1), kEngDone);
    EXPECT_TRUE(reader.readShape);
    // Trimmed, the own name first; repeats count as added, an empty name is listed.
    const std::vector<std::string> expected = {"Main St", "A1", "", "B2", "E 50"};
    ASSERT_EQ(list.count, expected.size());
    for (uint16_t i = 0; i < list.count; ++i)
        EXPECT_EQ(list.names[i], expected[i]) << i;
    EXPECT_EQ(list.values[0], 77);
    EXPECT_EQ(list.firstCodes[0], 3u);
    EXPECT_EQ(list.values[1], 1);           // the record type
    EXPECT_EQ(list.firstCodes[1], 21u);     // the attribute type
    EXPECT_EQ(list.secondCodes[1], 5u);

    // Eleven distinct names: the eleventh fails the call with ten held.
    reader.names[2] = {};
    for (int i = 0; i < 11; ++i)
        reader.names[2].push_back("R" + std::to_string(i));
    session.ownNames[2] = "Own";
    CRoadNameList full;
    EXPECT_EQ(client.GetSegmentTurnInfo(Edge(2, 0), full, CMapDbClient::kAllNames, 1), kEngFailed);
    EXPECT_EQ(full.count, 10u);
    EXPECT_STREQ(full.names[9], "R8");

    // Without trim the own name is listed as read, even twice.
    CRoadNameList raw;
    ASSERT_EQ(client.GetSegmentTurnInfo(s, raw, CMapDbClient::kOwnName, 0), kEngDone);
    ASSERT_EQ(client.GetSegmentTurnInfo(s, raw, CMapDbClient::kOwnName, 0), kEngDone);
    ASSERT_EQ(raw.count, 2u);
    EXPECT_STREQ(raw.names[1], "  Main St ");

    // A segment the reader has nothing for adds nothing and succeeds; kind 0 without an own
    // name fails; other kinds read nothing; no reader fails the attached names.
    CRoadNameList none;
    EXPECT_EQ(client.GetSegmentTurnInfo(Edge(3, 0), none, CMapDbClient::kAttachedNames, 1), kEngDone);
    EXPECT_EQ(client.GetSegmentTurnInfo(Edge(3, 0), none, CMapDbClient::kOwnName, 1), kEngFailed);
    EXPECT_EQ(client.GetSegmentTurnInfo(s, none, 3, 1), kEngDone);
    EXPECT_EQ(none.count, 0u);
    session.reader = nullptr;
    EXPECT_EQ(client.GetSegmentTurnInfo(s, none, CMapDbClient::kAttachedNames, 1), kEngFailed);
}

TEST_F(MapDbClientTest, SegmentAttributesUnpackTheRecord)
{
    // Layer 0's level 0 is group layer 4, whose code is 0x1234.
    config.records[0].groupCount = 1;
    config.records[0].groupLayers[0] = 4;
    session.layerCodes[4] = 0x1234;
    CRoadSegment s = Edge(2, 3);
    s.featureId.layerWord = static_cast<uint16_t>((s.featureId.layerWord & ~0x1C00) | 2 << 10 | 1 << 14);
    s.endWordA = static_cast<uint16_t>(s.endWordA | 1 << 14);   // roundabout
    s.endWordB = static_cast<uint16_t>(s.endWordB | 1 << 15);   // ramp
    s.attributes = (s.attributes & ~CRoadSegment::kNoHeadings) | 2u << 12 | 6u << 15 | CRoadSegment::kFerry;
    CSegmentAttributes a;
    ASSERT_EQ(client.GetSegmentAttributes(s, &a), kEngDone);
    EXPECT_EQ(a.layerCode, 0x1234u);
    EXPECT_EQ(a.bifurcationB, 1u);
    EXPECT_EQ(a.bifurcationA, 0u);
    EXPECT_EQ(a.roundabout, 1u);
    EXPECT_EQ(a.ramp, 1u);
    EXPECT_EQ(a.tollway, 0u);
    EXPECT_EQ(a.ferry, 1u);
    EXPECT_EQ(a.speedCategory, 2u);
    EXPECT_EQ(a.speed, 95u);
    EXPECT_EQ(a.headingA, 0u);     // code 2: 90 - 90
    EXPECT_EQ(a.headingB, 180u);   // code 6
    EXPECT_EQ(a.endAx, 300);
    EXPECT_EQ(a.endBx, 400);
    EXPECT_EQ(a.endAy, 100);
    EXPECT_EQ(a.recordNumber, 2u);
    EXPECT_EQ(a.pointIndexA, 3u);
    EXPECT_EQ(a.notRoutable, 0u);
    // Without headings both are 0xFFFF.
    s.attributes |= CRoadSegment::kNoHeadings;
    ASSERT_EQ(client.GetSegmentAttributes(s, &a), kEngDone);
    EXPECT_EQ(a.headingA, 0xFFFFu);
    EXPECT_EQ(a.headingB, 0xFFFFu);

    // Category 6 past a speed table of five: fails, the headings not written.
    config.settings.categoryCount = 5;
    CRoadSegment slow = s;
    slow.featureId.layerWord = static_cast<uint16_t>((slow.featureId.layerWord & ~0x1C00) | 6 << 10);
    CSegmentAttributes partial;
    partial.headingA = 7;
    EXPECT_EQ(client.GetSegmentAttributes(slow, &partial), kEngFailed);
    EXPECT_EQ(partial.speedCategory, 6u);
    EXPECT_EQ(partial.headingA, 7u);
    EXPECT_EQ(partial.layerCode, 0x1234u);
    // No output, no code for the level layer, no level layer.
    config.settings.categoryCount = 8;
    EXPECT_EQ(client.GetSegmentAttributes(s, nullptr), kEngFailed);
    session.layerCodes.clear();
    EXPECT_EQ(client.GetSegmentAttributes(s, &a), kEngFailed);
    session.layerCodes[4] = 1;
    config.records[0].groupCount = 0;
    EXPECT_EQ(client.GetSegmentAttributes(s, &a), kEngFailed);
    EXPECT_EQ(client.GetSegmentAttributes(CRoadSegment{}, &a), kEngFailed);
}

TEST_F(MapDbClientTest, SegmentInfoGivesBothAddressSides)
{
    config.records[0].groupCount = 1;
    config.records[0].groupLayers[0] = 4;
    session.nameOffsets[2] = 300;
    const std::string longText(130, 'x');
    session.addresses[300] = {"1", "99", longText, "", "", "Springfield Metro", "2", "100", "", "", "", "Shelbyville"};
    session.metroAreas = {"Springfield Metro"};
    CSegmentInfo info;
    std::memset(info.sides[0].texts[3], 'q', 5);   // an absent text is written empty
    bvCDbStringComparator comparator;
    ASSERT_EQ(client.GetSegmentInfo(Edge(2, 0), info, &comparator), kEngDone);
    EXPECT_EQ(session.levelLayerAsked, 4u);
    EXPECT_EQ(info.flag, 1u);
    EXPECT_STREQ(info.sides[0].texts[0], "1");
    EXPECT_STREQ(info.sides[0].texts[1], "99");
    EXPECT_EQ(std::string(info.sides[0].texts[2]), std::string(100, 'x'));
    EXPECT_STREQ(info.sides[0].texts[3], "");
    EXPECT_STREQ(info.sides[0].texts[5], "");              // a metro area's name is blanked
    EXPECT_STREQ(info.sides[1].texts[5], "Shelbyville");
    EXPECT_EQ(info.sides[0].value, 10);
    EXPECT_EQ(info.sides[1].value, 11);
    // The caller's comparator took the layer's code page; a local one serves without it.
    EXPECT_EQ(comparator.GetCodePage(), 1252u);
    EXPECT_EQ(session.codePageSeen, 1252u);
    session.codePageSeen = 0;
    ASSERT_EQ(client.GetSegmentInfo(Edge(2, 0), info), kEngDone);
    EXPECT_EQ(session.codePageSeen, 1252u);

    // No text record, no address record, no level layer, no network.
    EXPECT_EQ(client.GetSegmentInfo(Edge(3, 0), info), kEngFailed);
    session.nameOffsets[3] = 301;
    EXPECT_EQ(client.GetSegmentInfo(Edge(3, 0), info), kEngFailed);
    config.records[0].groupCount = 0;
    EXPECT_EQ(client.GetSegmentInfo(Edge(2, 0), info), kEngFailed);
    EXPECT_EQ(CMapDbClient(nullptr).GetSegmentInfo(Edge(2, 0), info), kEngFailed);
}

TEST_F(MapDbClientTest, StoredNamesSplitAtTheirMarkers)
{
    struct Case {
        const char* stored;
        const char* prefix;
        const char* base;
        const char* type;
        const char* suffix;
    };
    const Case cases[] = {
        {"Main", "", "Main", "", ""},
        {" Main\tSt\x10N\x11W", "N", "Main", "St", "W"},
        {"Main\tSt\x01ignored\x11X", "", "Main", "St", ""},
        {"\x10N\x11", "N", "", "", ""},
        {"A\tB\tC", "", "A\tB", "C", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CRoadNameParts parts;
        ASSERT_EQ(client.GetSegmentName(0, c.stored, parts), kEngDone);
        EXPECT_STREQ(parts.prefix, c.prefix) << c.stored;
        EXPECT_STREQ(parts.base, c.base) << c.stored;
        EXPECT_STREQ(parts.type, c.type) << c.stored;
        EXPECT_STREQ(parts.suffix, c.suffix) << c.stored;
    }
    // A stored text past the field is read no further than 100 characters.
    const std::string longText = std::string(150, 'a') + "\tSt";
    CRoadNameParts parts;
    ASSERT_EQ(client.GetSegmentName(0, longText.c_str(), parts), kEngDone);
    EXPECT_EQ(std::string(parts.base), std::string(100, 'a'));
    EXPECT_STREQ(parts.type, "");
    EXPECT_EQ(client.GetSegmentName(0, nullptr, parts), kEngFailed);
}

TEST_F(MapDbClientTest, PlaceNamesJoinTheNonEmptyParts)
{
    struct Case {
        const char* prefix;
        const char* base;
        const char* type;
        const char* suffix;
        const char* expected;
    };
    const Case cases[] = {
        {"N", "Main", "St", "", "N Main St"},
        {"", "Main", "", "", "Main"},
        {"", "", "", "NW", "NW"},
        {"", " Elm ", "Rd", "E", "Elm  Rd E"},   // inner blanks stay, outer ones go
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        CRoadNameParts parts;
        std::snprintf(parts.prefix, sizeof parts.prefix, "%s", c.prefix);
        std::snprintf(parts.base, sizeof parts.base, "%s", c.base);
        std::snprintf(parts.type, sizeof parts.type, "%s", c.type);
        std::snprintf(parts.suffix, sizeof parts.suffix, "%s", c.suffix);
        char out[kEngNameRoom];
        std::memset(out, 'x', sizeof out);
        ASSERT_EQ(client.GetPlaceName(0, parts, out), kEngDone);
        EXPECT_STREQ(out, c.expected);
    }
    // Parts that fill their fields are cut to 100 characters.
    CRoadNameParts longParts;
    std::memset(longParts.base, 'a', 100);
    std::memset(longParts.type, 'b', 100);
    char out[kEngNameRoom];
    ASSERT_EQ(client.GetPlaceName(0, longParts, out), kEngDone);
    EXPECT_EQ(std::strlen(out), 100u);
    EXPECT_EQ(std::string(out), std::string(100, 'a'));
}

TEST_F(MapDbClientTest, SegmentCodecAndConfigurationShortcuts)
{
    // The comparator takes the code page of the segment's level layer.
    config.records[0].groupCount = 1;
    config.records[0].groupLayers[0] = 4;
    bvCDbStringComparator comparator;
    ASSERT_EQ(client.GetSegmentCodec(Edge(2, 0), comparator), 1);
    EXPECT_EQ(comparator.GetCodePage(), 1252u);
    // No layer for the segment, an unfilled segment, no session or network: nothing set.
    bvCDbStringComparator untouched;
    const uint32_t before = untouched.GetCodePage();
    EXPECT_EQ(client.GetSegmentCodec(CRoadSegment{}, untouched), 0);
    EXPECT_EQ(CMapDbClient(nullptr).GetSegmentCodec(Edge(2, 0), untouched), 0);
    CSessionDouble noNetwork;
    EXPECT_EQ(CMapDbClient(&noNetwork).GetSegmentCodec(Edge(2, 0), untouched), 0);
    config.records[0].groupCount = 0;
    EXPECT_EQ(client.GetSegmentCodec(Edge(2, 0), untouched), 0);
    EXPECT_EQ(untouched.GetCodePage(), before);

    // The configuration's coordinate scale, and no time rules in a network without them.
    EXPECT_EQ(client.GetCoordScale(), &config.coordScale);
    EXPECT_EQ(CMapDbClient(nullptr).GetCoordScale(), nullptr);
    EXPECT_FALSE(client.HasTimeRules());
    EXPECT_FALSE(CMapDbClient(nullptr).HasTimeRules());
    CRoutingConfig::SetCurrent(nullptr);
    EXPECT_EQ(client.GetCoordScale(), nullptr);
}

}  // namespace

TEST_F(MapDbClientTest, RouteAttributesComeFromTheSegmentsAttributeAndLabelBytes)
{
    // Without an arc record or a feature record the layout's defaults stand for the bytes.
    CMapRoutingRecord& r = config.records[0];
    for (uint32_t i = 0; i < kRouteAttributeCount; ++i) {
        r.routeByteTable[i].value = static_cast<uint8_t>(i % 4);
        r.mainByteTable[i].value = static_cast<uint8_t>(3 - i % 4);
    }
    const CRoadSegment s = Edge(2, 1);
    uint8_t group[CMapDbClient::kAttributeGroupCount] = {};
    ASSERT_EQ(client.GetSegmentAttributeGroup(s, group), kEngDone);
    for (uint32_t i = 0; i < CMapDbClient::kAttributeGroupCount; ++i)
        EXPECT_EQ(group[i], (20 + i) % 4) << "attribute " << 20 + i;
    uint8_t highway = 9;
    uint8_t expl = 9;
    ASSERT_EQ(client.GetSegmentAttributePair(s, highway, expl), kEngDone);
    EXPECT_EQ(highway, 30u % 4);   // "HGHW_TYPE"
    EXPECT_EQ(expl, 31u % 4);      // "EXPL_TYPE"

    CSegmentFlags flags;
    ASSERT_EQ(client.GetSegmentFlags(s, flags), kEngDone);
    EXPECT_EQ(flags.paved, 1u);          // 11: 3
    EXPECT_EQ(flags.divider, 1u);        // 14: 2
    EXPECT_EQ(flags.privateRoad, 1u);    // 17: 1
    EXPECT_EQ(flags.laneCategory, 3u);   // label byte 0: 3
    EXPECT_EQ(flags.multiDigit, 1u);     // 2: 1
    EXPECT_EQ(flags.inProcData, 0u);     // 15: 0
    EXPECT_EQ(flags.junctionName, 1u);   // 16: 3
    r.routeByteTable[11].value = 0;
    ASSERT_EQ(client.GetSegmentFlags(s, flags), kEngDone);
    EXPECT_EQ(flags.paved, 0u);

    // An unfilled segment, a map without a routing record, no network: nothing to read.
    const CRoadSegment empty;
    CRoadSegment foreign = s;
    foreign.featureId.layerWord = static_cast<uint16_t>((foreign.featureId.layerWord & ~0x7Fu) | 100u);
    for (const CRoadSegment* bad : {&empty, static_cast<const CRoadSegment*>(&foreign)}) {
        EXPECT_EQ(client.GetSegmentAttributeGroup(*bad, group), kEngFailed);
        EXPECT_EQ(client.GetSegmentAttributePair(*bad, highway, expl), kEngFailed);
        EXPECT_EQ(client.GetSegmentFlags(*bad, flags), kEngFailed);
    }
    session.network = nullptr;
    EXPECT_EQ(client.GetSegmentAttributeGroup(s, group), kEngFailed);
    EXPECT_EQ(client.GetSegmentFlags(s, flags), kEngFailed);
}

TEST_F(MapDbClientTest, TravelTimeIsTheLengthOverTheCategorysSpeed)
{
    const CRoadSegment base = Edge(2, 1);
    uint32_t metres = 0;
    ASSERT_EQ(client.GetSegmentLength(base, metres), kEngDone);
    ASSERT_GT(metres, 0u);
    // A time in seconds, not hours nor a product of length and speed.
    const int16_t* speeds = CRoutingLayers::GetSpeedTable();
    ASSERT_NE(speeds, nullptr);
    for (uint32_t category : {0u, 2u, 7u}) {
        ASSERT_GT(speeds[category], 0);
        CRoadSegment s = base;
        s.featureId.layerWord = static_cast<uint16_t>((s.featureId.layerWord & ~0x1C00u) | category << 10);
        float seconds = -1.0f;
        ASSERT_EQ(client.GetSegmentTravelTime(s, seconds), kEngDone) << category;
        EXPECT_NEAR(seconds, metres * 3.6 / speeds[category], 1e-3) << category;
    }
    // Category 6 past a five-entry table has no speed.
    config.settings.categoryCount = 5;
    CRoadSegment slow = base;
    slow.featureId.layerWord = static_cast<uint16_t>((slow.featureId.layerWord & ~0x1C00u) | 6u << 10);
    float seconds = -1.0f;
    EXPECT_EQ(client.GetSegmentTravelTime(slow, seconds), kEngFailed);
    EXPECT_EQ(client.GetSegmentTravelTime(CRoadSegment{}, seconds), kEngFailed);
}

TEST_F(MapDbClientTest, TileCountIsTheSessions)
{
    session.tiles = 12;
    EXPECT_EQ(client.GetTileCount(), 12u);
    EXPECT_EQ(CMapDbClient(nullptr).GetTileCount(), 0u);
}
