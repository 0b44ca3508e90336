// The highlight, area preview and KML items pulled as the renderer pulls them, over a real user
// store on a fresh device root: which routes get a highlight, a route's and a track's area
// outline, the KML blocks in the store skin's styles with one lookup per style, and the edge
// flags of polygon blocks of any size.
#include "MapHighlightLayers.h"

#include "IMapRenderer.h"
#include "MapRouteLayers.h"
#include "MapServiceLinks.h"
#include "UGDS.h"
#include "UgdsKmlShapes.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <map>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

constexpr double kEverywhere[4] = {-180.0, 90.0, 179.99, -90.0};
constexpr int32_t kZoom = 3;
constexpr char16_t kKmlFile[] = u"\\HDD\\USR\\POI\\walks.kml";

using Vertex = std::pair<uint32_t, uint32_t>;

Vertex StoreVertex(double longitude, double latitude)
{
    const IMapViewRoute::StorePoint p = StorePointOf(longitude, latitude);
    return {p.x, p.y};
}

// A route as the route manager hands it out.
class TestRoute final : public IMapViewRoute, public IMapRouteLayerSource {
public:
    TestRoute(int kind, uint32_t storeId, bool hasData = true, bool inMemory = false)
        : kind(kind), storeId(storeId), hasData(hasData), inMemory(inMemory)
    {
    }
    int Kind() const override { return kind; }
    bool FollowedTrack(uint32_t&) const override { return false; }
    std::vector<StorePoint> PointList() const override { return {}; }
    bool StartPosition(double&, double&) const override { return false; }
    bool Destination(double&, double&) const override { return false; }
    bool SavedData(uint32_t& id, bool& memoryOnly) const override
    {
        id = storeId;
        memoryOnly = inMemory;
        return hasData;
    }

    int kind;
    uint32_t storeId;
    bool hasData;
    bool inMemory;
};

// The user symbol tables as the user-data store answers them.
class SymbolTables final : public IUserDataStoreLink {
public:
    int DeleteObjects(uint32_t, const uint32_t*, uint32_t) override { return 0; }
    QPixmap GetSymbolPixmap(uint32_t, int, int, int) override { return {}; }
    uint16_t FindSymbolByName(int table, const QByteArray& name) override
    {
        const auto found = ids.find({table, name});
        return found != ids.end() ? found->second : 0;
    }
    std::map<std::pair<int, QByteArray>, uint16_t> ids;
};

// A skin whose styles tell apart by their level tables and that counts the lookups.
class CountingSkin final : public ISkinCache {
public:
    void Clear() override {}
    bool Fill(ISkinDocument&, IFontEngine*) override { return false; }
    bool Fill(const std::u16string&, IFontEngine*) override { return false; }
    const SkinImageRecord* FindImage(int, int, int, int) const override { return nullptr; }
    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        ++lookups[{category, identifier}];
        const auto found = styles.find({category, identifier});
        return found != styles.end() ? &found->second : nullptr;
    }
    void Add(int category, int identifier)
    {
        SymbolVariants& style = styles[{category, identifier}];
        style.levels = &levels[{category, identifier}];
        style.levelCount = 1;
    }
    // The level table the style of (category, identifier) draws with.
    const void* Key(int category, int identifier) const { return &levels.at({category, identifier}); }

    std::map<std::pair<int, int>, SymbolVariants> styles;
    std::map<std::pair<int, int>, const cvnSkin::StyleRecord*> levels;
    mutable std::map<std::pair<int, int>, int> lookups;
};

struct Record {
    std::vector<Vertex> vertices;
    const void* style = nullptr;
    bool hasFlags = false;
    std::vector<uint8_t> flags;
};
struct Pass {
    bool prepared = false;
    std::vector<Record> records;
};

template <class TPart>
Record RecordOf(const TPart& part)
{
    Record record;
    const auto* words = static_cast<const uint32_t*>(part.points);
    for (int32_t i = 0; i < part.count; ++i)
        record.vertices.push_back({words[2 * i], words[2 * i + 1]});
    record.style = part.styles.levels;
    return record;
}

// Lines and areas as the renderer walks them; every record is read before the next.
template <class TPart, class TItem>
Pass Pull(TItem& item)
{
    Pass pass;
    const double home[3] = {0.0, 0.0, 0.0};
    int32_t words[6] = {};
    std::memcpy(words, home, sizeof home);
    pass.prepared = item.Prepare(kEverywhere, kZoom, words) != 0;
    if (!pass.prepared)
        return pass;
    TPart part;
    while (item.Next(&part) != 0) {
        Record record = RecordOf(part);
        if constexpr (std::is_same_v<TPart, OverlayPartD>) {
            record.hasFlags = part.edgeFlags != nullptr;
            if (record.hasFlags)
                record.flags.assign(part.edgeFlags, part.edgeFlags + part.count);
        }
        pass.records.push_back(std::move(record));
        if (pass.records.size() >= 100)
            break;
    }
    item.Finish();
    return pass;
}
template <class TItem>
Pass Lines(TItem& item)
{
    return Pull<OverlayPartC>(item);
}

class HighlightLayersTest : public UgdsTesting::StoreTest {
protected:
    void SetUp() override
    {
        StoreTest::SetUp();
        cvnHost::SetDebugSink([](std::u16string_view) {});
        params_.mountedStorages = 1;
        params_.activeTrackFile = u"\\HDD\\Tracks\\Corvana_ActiveTrack.dat";
        params_.blockSize = blockSize_;
        ASSERT_TRUE(Open());
        for (int id : {kHighlight, kArea, kOther})
            userDataSkin_.Add(kLineStyleCategory, id);
        symbols_.ids = {{{kLineStyleTable, "ROUTE HIGHLIGHT LINE"}, kHighlight},
                        {{kLineStyleTable, "AREA_PREVIEW_LINE"}, kArea},
                        {{kLineStyleTable, "ROUTE PREVIEW"}, kOther}};
        file_ = DataFile(kKmlFile);
        ASSERT_EQ(api_.SetFileSelection(kKmlFile), 1);
    }
    void TearDown() override
    {
        StoreTest::TearDown();
        cvnHost::SetDebugSink({});
    }

    HighlightLayerServices Services()
    {
        return {&api_, &symbols_, &userDataSkin_, [this] { return storeSkinShown_ ? &storeSkin_ : nullptr; }};
    }

    // A user route of the points (longitude, latitude), its store id.
    uint32_t StoreRoute(const std::vector<std::pair<double, double>>& degrees)
    {
        UgdsTrackSession session(Engine());
        EXPECT_TRUE(session.Ok());
        const uint32_t id = RTEI_NewRouteID(Engine());
        std::vector<RoutePoint> points;
        for (const auto& [longitude, latitude] : degrees) {
            RoutePoint r;
            r.lon = StoreVertex(longitude, latitude).first;
            r.lat = StoreVertex(longitude, latitude).second;
            points.push_back(r);
        }
        RouteHeader header;
        header.flags = RouteHeaderFlags::kShown;
        EXPECT_EQ(RTEI_BuildHeader(Engine(), header, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(RTEI_WriteHeader(Engine(), id, header), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }
    // A saved track of n points north-east from (longitude, latitude), shown.
    uint32_t StoreTrack(size_t n, double longitude, double latitude)
    {
        std::vector<TrackPoint> points;
        for (size_t i = 0; i < n; ++i) {
            const double step = 0.0001 * static_cast<double>(i);
            const Vertex v = StoreVertex(longitude + step, latitude + step);
            points.push_back({v.first, v.second, 1000000000u + static_cast<uint32_t>(i), 0});
        }
        UgdsTrackSession session(Engine());
        const uint32_t id = TRKI_NewTrackID(Engine());
        TrackHeader h;
        h.flags = TrackHeaderFlags::kShown;
        EXPECT_EQ(TRKI_UpdateBin(Engine(), h, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(Engine(), id, h, false), 1);
        trackEnds_ = {Vertex(points.front().lon, points.front().lat), Vertex(points.back().lon, points.back().lat)};
        return id;
    }

    uint32_t DataFile(const std::u16string& path)
    {
        EXPECT_EQ(Engine().StartSession(), 1);
        const uint32_t slot = Engine().Strips().XmlSlotAlloc();
        {
            UgdsXmlSlotAccess access(Engine(), slot, true);
            std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
            std::memcpy(access.Data() + UgdsXmlSlotAccess::kPathOffset, path.c_str(), 2 * path.size());
            access.MarkChanged();
        }
        EXPECT_EQ(Engine().EndSession(), 1);
        return slot;
    }
    // A KML polyline (polygon) of n points about (longitude, latitude) in the style; its id.
    uint32_t AddKml(bool polygon, uint32_t n, double longitude, double latitude, uint16_t style)
    {
        std::vector<uint32_t> points;
        constexpr double kPi = 3.141592653589793;
        for (uint32_t i = 0; i < n; ++i) {
            const double angle = 2.0 * kPi * i / n;
            const Vertex v = polygon ? StoreVertex(longitude + 0.5 * std::cos(angle), latitude + 0.5 * std::sin(angle))
                                     : StoreVertex(longitude + 0.001 * i, latitude + 0.0005 * (i % 7));
            points.push_back(v.first);
            points.push_back(v.second);
        }
        KmlShapeHeader h;
        std::char_traits<char16_t>::copy(h.name, u"walk", 4);
        h.textWord = file_ << 20 | 40;
        h.symbol = style;
        UgdsTrackSession session(Engine());
        EXPECT_TRUE(session.Ok());
        const int ok = polygon ? UGDS_PolygonAdd(Engine(), h, points.data(), n)
                               : KMAP_AddPolyline1(Engine(), h, points.data(), n);
        EXPECT_EQ(ok, 1);
        EXPECT_EQ(session.End(), 1);
        const UGDS_Object_e kind = polygon ? UGDS_Object_e::Polygon : UGDS_Object_e::Polyline;
        uint32_t counter = 0, chain = 0, size = 0;
        UGDS::KindTableOf(kind, counter, chain, size);
        return UgdsIds::Make(kind, Engine().AddU32(counter));
    }

    static constexpr int kHighlight = 1;
    static constexpr int kArea = 2;
    static constexpr int kOther = 3;

    uint32_t blockSize_ = 4096;
    uint32_t file_ = 0;
    SymbolTables symbols_;
    CountingSkin userDataSkin_;
    CountingSkin storeSkin_;
    bool storeSkinShown_ = true;
    std::pair<Vertex, Vertex> trackEnds_;
};

const std::vector<std::pair<double, double>> kFour = {{8.0, 47.0}, {8.5, 47.2}, {9.0, 46.8}, {9.5, 47.1}};

std::vector<Vertex> WordsOf(const std::vector<std::pair<double, double>>& degrees)
{
    std::vector<Vertex> words;
    for (const auto& [longitude, latitude] : degrees)
        words.push_back(StoreVertex(longitude, latitude));
    return words;
}

TEST_F(HighlightLayersTest, OnlyARouteThroughPointsInTheStoreIsHighlighted)
{
    const uint32_t id = StoreRoute(kFour);
    StoreRoute({{8.1, 47.1}, {8.2, 47.3}});  // another route in view: not highlighted
    const struct {
        const char* name;
        std::shared_ptr<TestRoute> route;
        int kind;
        bool prepared;
        size_t records;
    } cases[] = {
        {"no active route", nullptr, 255, false, 0},
        {"a go-to", std::make_shared<TestRoute>(0, id), 0, false, 0},
        {"a route through points", std::make_shared<TestRoute>(1, id), 1, true, 1},
        {"a route of kind 2", std::make_shared<TestRoute>(2, id), 2, true, 1},
        {"not yet stored", std::make_shared<TestRoute>(1, 0), 1, true, 0},
        {"without saved data", std::make_shared<TestRoute>(1, id, false), 1, true, 0},
        {"held in memory, store id kept", std::make_shared<TestRoute>(1, id, true, true), 1, true, 1},
        {"an id the store does not have", std::make_shared<TestRoute>(1, id + (1000u << 4)), 1, true, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteHighlightUserData highlight(c.route, Services());
        EXPECT_EQ(highlight.RouteKind(), c.kind);
        EXPECT_EQ(highlight.GetItemFormat(), MapDrawKindItem::kMapUnits);
        const Pass pass = Lines(highlight);
        EXPECT_EQ(pass.prepared, c.prepared);
        ASSERT_EQ(pass.records.size(), c.records);
        for (const Record& r : pass.records) {
            EXPECT_EQ(r.vertices, WordsOf(kFour));
            EXPECT_EQ(r.style, userDataSkin_.Key(kLineStyleCategory, kHighlight));
        }
        // The pass ended its search: another one begins.
        ASSERT_EQ(api_.RTE_BeginSearch(-180, 90, 180, -90, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1, 0, 0), 1);
        api_.RTE_EndSearch();
    }

    // A search the store refuses draws nothing and leaves the other search running.
    RouteHighlightUserData highlight(std::make_shared<TestRoute>(1, id), Services());
    ASSERT_EQ(api_.RTE_BeginSearch(-180, 90, 180, -90, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1, 0, 0), 1);
    EXPECT_TRUE(Lines(highlight).records.empty());
    const uint32_t* run = nullptr;
    EXPECT_GT(api_.RTE_GetNextRoute(&run, nullptr), 0);
    api_.RTE_EndSearch();
}

TEST_F(HighlightLayersTest, ARoutesAreaIsItsStoredLineClosedBackToItsStart)
{
    const uint32_t id = StoreRoute(kFour);
    std::vector<Vertex> closed = WordsOf(kFour);
    closed.push_back(closed.front());
    const struct {
        const char* name;
        std::shared_ptr<TestRoute> route;
        bool prepared;
    } cases[] = {
        {"no route", nullptr, false},
        {"a go-to", std::make_shared<TestRoute>(0, id), false},
        {"a stored route", std::make_shared<TestRoute>(1, id), true},
        {"held in memory only", std::make_shared<TestRoute>(2, id, true, true), false},
        {"without saved data", std::make_shared<TestRoute>(1, id, false), false},
        {"an id the store does not have", std::make_shared<TestRoute>(1, id + (1000u << 4)), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        RouteAreaPreviewUserData area(c.route, Services());
        const Pass pass = Lines(area);
        EXPECT_EQ(pass.prepared, c.prepared);
        if (!c.prepared)
            continue;
        ASSERT_EQ(pass.records.size(), 1u);
        EXPECT_EQ(pass.records[0].vertices, closed);
        EXPECT_EQ(pass.records[0].style, userDataSkin_.Key(kLineStyleCategory, kArea));
    }

    RouteAreaPreviewUserData area(std::make_shared<TestRoute>(1, id), Services());
    ASSERT_EQ(api_.RTE_BeginSearch(-180, 90, 180, -90, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 1, 0, 0), 1);
    EXPECT_FALSE(Lines(area).prepared) << "the store's refusal is the answer";
    api_.RTE_EndSearch();
    EXPECT_EQ(Lines(area).records.size(), 1u);
}

TEST_F(HighlightLayersTest, ATracksHighlightAndAreaComeInWholeBlocksAndTheAreaCloses)
{
    const uint32_t id = StoreTrack(1200, 10.0, 10.0);
    StoreTrack(5, 10.0, 10.0);  // another track in view: not drawn here
    const Vertex first = StoreVertex(10.0, 10.0);

    TrackAreaPreviewUserData area(id, 0, Services());
    EXPECT_EQ(area.Style(), &userDataSkin_.styles.at({kLineStyleCategory, kArea}));
    const Pass outline = Lines(area);
    ASSERT_EQ(outline.records.size(), 4u) << "three blocks and the closing segment";
    EXPECT_EQ(outline.records.front().vertices.front(), first);
    const Vertex last(outline.records[2].vertices.back());
    EXPECT_EQ(outline.records.back().vertices, (std::vector<Vertex>{first, last}));
    for (const Record& r : outline.records)
        EXPECT_EQ(r.style, userDataSkin_.Key(kLineStyleCategory, kArea));

    TrackHighlightUserData highlight(id, Services());
    const Pass line = Lines(highlight);
    ASSERT_EQ(line.records.size(), 3u) << "no closing segment";
    EXPECT_EQ(line.records.front().vertices.front(), first);
    EXPECT_EQ(line.records.back().vertices.back(), last);
    for (const Record& r : line.records)
        EXPECT_EQ(r.style, userDataSkin_.Key(kLineStyleCategory, kHighlight));
    // Each pass ended the store's track search.
    ASSERT_EQ(api_.TRK_BeginSearchPassive(-180, 90, 180, -90, 0, 0, 0, 0, 15.0, true, 0, false), 1);
    api_.TRK_EndSearchPassive();
}

TEST_F(HighlightLayersTest, KmlPolylinesTakeTheStoreSkinsStylesLookingEachUpOnce)
{
    for (int id : {7, 8})
        storeSkin_.Add(KmlPolylinesUserData::kStyleCategory, id);
    storeSkin_.Add(KmlPolygonsUserData::kStyleCategory, 9);  // a polygon style: not for lines
    AddKml(false, 40, 8.0, 47.0, 7);
    AddKml(false, 30, 8.1, 47.0, 8);
    AddKml(false, 20, 8.2, 47.0, 7);
    KmlPolylinesUserData lines(Services());
    EXPECT_EQ(lines.GetItemKind(), MapDrawKindItem::kStyled);
    EXPECT_EQ(lines.GetItemFormat(), MapDrawKindItem::kMapUnits);
    for (int pass = 0; pass < 2; ++pass) {
        const Pass drawn = Lines(lines);
        ASSERT_EQ(drawn.records.size(), 3u);
        EXPECT_EQ(drawn.records[0].vertices.size(), 40u);
        EXPECT_EQ(drawn.records[0].vertices.front(), StoreVertex(8.0, 47.0));
        EXPECT_EQ(drawn.records[0].style, storeSkin_.Key(1, 7));
        EXPECT_EQ(drawn.records[1].style, storeSkin_.Key(1, 8));
        EXPECT_EQ(drawn.records[2].style, storeSkin_.Key(1, 7));
    }
    EXPECT_EQ(lines.CachedStyleCount(), 2u);
    EXPECT_EQ((storeSkin_.lookups[{1, 7}]), 1);
    EXPECT_EQ((storeSkin_.lookups[{1, 8}]), 1);

    // A style the skin lacks ends the pass there; the blocks before it are drawn and the
    // store's search ends with the pass.
    AddKml(false, 10, 8.3, 47.0, 9);
    AddKml(false, 10, 8.4, 47.0, 7);
    const Pass cut = Lines(lines);
    EXPECT_TRUE(cut.prepared);
    EXPECT_EQ(cut.records.size(), 3u);
    ASSERT_EQ(api_.KMAP_BeginSearchPolygons(-180, 90, 179.99, -90, 0, 0, 0, 0, 0, 0, 0, 0, 15.0), 1);
    api_.KMAP_EndSearch();

    // Without the store skin nothing is drawn, and the styles of the skin that went are let go.
    storeSkinShown_ = false;
    EXPECT_TRUE(Lines(lines).records.empty());
    EXPECT_EQ(lines.CachedStyleCount(), 0u);
    KmlPolylinesUserData unstyled(Services());
    const Pass none = Lines(unstyled);
    EXPECT_TRUE(none.prepared);
    EXPECT_TRUE(none.records.empty());
    EXPECT_EQ(unstyled.CachedStyleCount(), 0u);
}

TEST_F(HighlightLayersTest, KmlPolygonBlocksCarryTheEdgeFlagsOfCutPolygonsOnly)
{
    storeSkin_.Add(KmlPolygonsUserData::kStyleCategory, 5);
    AddKml(true, 100, 8.0, 47.0, 5);  // one piece
    AddKml(true, 600, 10.0, 47.0, 5);  // cut into pieces

    // What the store's own search hands out: each block's points and outline bits.
    std::vector<std::vector<Vertex>> blocks;
    std::vector<std::vector<uint8_t>> bits;
    ASSERT_EQ(api_.KMAP_BeginSearchPolygons(-180, 90, 179.99, -90, 0, 0, 0, 0, 0, 0, 0, 0, ZoomLevelScale(kZoom)), 1);
    for (;;) {
        const uint32_t* points = nullptr;
        const uint8_t* outline = nullptr;
        uint16_t style = 0;
        const auto count = static_cast<uint32_t>(api_.KMAP_GetNextBlockPolygon(&points, &outline, &style));
        if (count == 0)
            break;
        std::vector<Vertex> block;
        std::vector<uint8_t> flags;
        for (uint32_t i = 0; i < count; ++i) {
            block.push_back({points[2 * i], points[2 * i + 1]});
            if (outline != nullptr)
                flags.push_back((outline[i / 8] >> (i % 8)) & 1);
        }
        blocks.push_back(block);
        bits.push_back(flags);
    }
    api_.KMAP_EndSearch();
    ASSERT_GE(blocks.size(), 3u);

    KmlPolygonsUserData polygons(Services());
    EXPECT_EQ(polygons.GetItemKind(), MapDrawKindItem::kArea);
    EXPECT_EQ(polygons.GetItemFormat(), MapDrawKindItem::kMapUnits);
    const Pass drawn = Pull<OverlayPartD>(polygons);
    ASSERT_EQ(drawn.records.size(), blocks.size());
    EXPECT_FALSE(drawn.records[0].hasFlags) << "a whole polygon draws every edge";
    EXPECT_EQ(drawn.records[0].vertices.size(), 100u);
    for (size_t i = 0; i < blocks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(drawn.records[i].vertices, blocks[i]);
        EXPECT_EQ(drawn.records[i].hasFlags, !bits[i].empty());
        EXPECT_EQ(drawn.records[i].flags, bits[i]);
        EXPECT_EQ(drawn.records[i].style, storeSkin_.Key(0, 5));
    }
    EXPECT_EQ(polygons.CachedStyleCount(), 1u);
    EXPECT_EQ((storeSkin_.lookups[{0, 5}]), 1);

    storeSkin_.styles.clear();
    KmlPolygonsUserData unstyled(Services());
    EXPECT_TRUE(Pull<OverlayPartD>(unstyled).records.empty()) << "a missing style ends the pass";
}

// Blocks of 8 KiB hold polygon pieces of up to 1024 points.
class LargeBlockHighlightLayersTest : public HighlightLayersTest {
protected:
    void SetUp() override
    {
        blockSize_ = 8192;
        HighlightLayersTest::SetUp();
    }
};

TEST_F(LargeBlockHighlightLayersTest, APolygonBlockOfMoreThan512PointsGetsAFlagForEachPoint)
{
    storeSkin_.Add(KmlPolygonsUserData::kStyleCategory, 5);
    const uint32_t id = AddKml(true, 600, 10.0, 47.0, 5);
    // The store gives outline bits to a level of two pieces or more: the polygon's one piece is
    // listed twice, so its 600 points come with bits.
    {
        uint8_t header[sizeof(KmlShapeHeader)];
        uint32_t entry[8] = {};
        ASSERT_EQ(KMAPI_ReadBinHeader(Engine(), header, reinterpret_cast<uint8_t*>(entry), id), 1);
        UgdsTrackSession session(Engine());
        ASSERT_TRUE(session.Ok());
        uint8_t* block = Blocks().BlockGet(entry[4]);
        ASSERT_NE(block, nullptr);
        using namespace UgdsKmlShapes;
        std::memcpy(block + kPieceTable + kPieceBytes, block + kPieceTable, kPieceBytes);
        block[kLevelTable + 1] = 2;
        ASSERT_EQ(Blocks().BlockPut(block, true), 1);
        ASSERT_EQ(session.End(), 1);
    }
    KmlPolygonsUserData polygons(Services());
    const Pass drawn = Pull<OverlayPartD>(polygons);
    ASSERT_EQ(drawn.records.size(), 2u);
    for (const Record& r : drawn.records) {
        ASSERT_EQ(r.vertices.size(), 600u);
        ASSERT_TRUE(r.hasFlags);
        ASSERT_EQ(r.flags.size(), 600u);
        // The store keeps the bits at a fixed place in the block, here among the points.
        std::vector<uint8_t> bytes(8 * r.vertices.size());
        for (size_t i = 0; i < r.vertices.size(); ++i) {
            std::memcpy(&bytes[8 * i], &r.vertices[i].first, 4);
            std::memcpy(&bytes[8 * i + 4], &r.vertices[i].second, 4);
        }
        size_t set = 0;
        for (size_t i = 0; i < 600; ++i) {
            ASSERT_EQ(r.flags[i], (bytes[UgdsKmlShapes::kBitmapAt + i / 8] >> (i % 8)) & 1) << i;
            set += r.flags[i];
        }
        EXPECT_GT(set, 0u);
        EXPECT_LT(set, 600u);
    }
}

}  // namespace
