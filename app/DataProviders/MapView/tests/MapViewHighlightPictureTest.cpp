// The active route's highlight, a saved track's area outline and a KML polygon in one frame
// over the town, as the provider renders them from a real user store. The frame is written into
// the build tree as "map_view_highlight.png" and compared with the stored picture.
#include "MapViewProviderFixture.h"

#include "IMapRenderer.h"
#include "MapHighlightLayers.h"
#include "MapImage.h"
#include "MapRouteLayers.h"
#include "MapServiceLinks.h"
#include "MapSymbolSet.h"
#include "UGDS.h"
#include "UgdsApi.h"
#include "UgdsKmlShapes.h"
#include "UgdsRouteStore.h"
#include "UgdsTestStore.h"
#include "UgdsTrackFormat.h"
#include "UgdsTrackStore.h"
#include "UserLayerTestSupport.h"
#include "cvnSkinStyles.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace mapviewtest;
using userlayertest::ComparedWithStored;
using userlayertest::CountOf;
using userlayertest::FillArea;
using userlayertest::MutedTown;
using userlayertest::OneLevel;
using ScreenPath = std::vector<std::pair<int32_t, int32_t>>;

// The layers' own colours.
constexpr uint16_t kHighlightLine = 0xF800;
constexpr uint16_t kAreaOutline = 0x07E0;
constexpr uint16_t kKmlPolygon = 0xF81F;
constexpr int32_t kLineWidth = 3;

// Where everything stands, in screen pixels of the view settled on the town's centre: the
// route across the top, the track's outline at the bottom left, the polygon at the bottom
// right, all clear of the arrow in the middle.
const ScreenPath kRoute = {{15, 25}, {70, 75}, {125, 30}, {180, 80}, {225, 35}};
const ScreenPath kTrack = {{20, 200}, {75, 185}, {95, 240}, {60, 300}, {25, 270}};
constexpr std::pair<int32_t, int32_t> kPolygonCentre = {185, 245};
constexpr double kPolygonRadius = 40.0;
constexpr uint32_t kPolygonPoints = 36;

// Numbers of the symbol tables and the skins below.
constexpr uint16_t kHighlightStyle = 41;
constexpr uint16_t kAreaStyle = 42;
constexpr uint16_t kPolygonStyle = 7;
constexpr char16_t kKmlFile[] = u"\\HDD\\USR\\POI\\walks.kml";

// A solid line of a width.
struct WideLine : OneLevel<cvnSkin::LineStyle5> {
    WideLine(uint16_t colour, int32_t width)
    {
        style.painterType = 5;
        style.colour = colour;
        style.useStyleColour = 1;
        style.p1 = width;
    }
};

// The user symbol tables: the layers' style names under the numbers of the skin below.
class SymbolTables final : public IUserDataStoreLink {
public:
    int DeleteObjects(uint32_t, const uint32_t*, uint32_t) override { return 0; }
    QPixmap GetSymbolPixmap(uint32_t, int, int, int) override { return {}; }
    uint16_t FindSymbolByName(int table, const QByteArray& name) override
    {
        const auto found = ids.find({table, name});
        return found != ids.end() ? found->second : 0;
    }
    const std::map<std::pair<int, QByteArray>, uint16_t> ids = {
        {{kLineStyleTable, RouteHighlightUserData::kStyleName}, kHighlightStyle},
        {{kLineStyleTable, RouteAreaPreviewUserData::kStyleName}, kAreaStyle},
    };
};

// A skin of a few styles by (category, identifier).
class StyleSkin final : public ISkinCache {
public:
    void Clear() override {}
    bool Fill(ISkinDocument&, IFontEngine*) override { return false; }
    bool Fill(const std::u16string&, IFontEngine*) override { return false; }
    const SkinImageRecord* FindImage(int, int, int, int) const override { return nullptr; }
    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        const auto found = styles.find({category, identifier});
        return found != styles.end() ? found->second : nullptr;
    }
    std::map<std::pair<int, int>, const SymbolVariants*> styles;
};

// A route through route points as the route manager hands it out, its data in the store.
class StoredRoute final : public IMapViewRoute, public IMapRouteLayerSource {
public:
    explicit StoredRoute(uint32_t storeId) : storeId(storeId) {}
    int Kind() const override { return 1; }
    bool FollowedTrack(uint32_t&) const override { return false; }
    std::vector<StorePoint> PointList() const override { return {}; }
    bool StartPosition(double&, double&) const override { return false; }
    bool Destination(double&, double&) const override { return false; }
    bool SavedData(uint32_t& id, bool& memoryOnly) const override
    {
        id = storeId;
        memoryOnly = false;
        return true;
    }

    uint32_t storeId;
};

// The program's arrow; the highlight, area and KML polygon items over the test's store, symbol
// tables and skins.
class HighlightLayers final : public IMapUserLayerFactory {
public:
    explicit HighlightLayers(const HighlightLayerServices& services) : m_services(services) {}

    Item MakePositionArrow() override { return m_program->MakePositionArrow(); }
    Item MakeKmlPolygons() override { return std::make_unique<KmlPolygonsUserData>(m_services); }
    Item MakeRouteHighlight(const MapViewRouteRef& route) override
    {
        return std::make_unique<RouteHighlightUserData>(route, m_services);
    }
    Item MakeTrackArea(uint32_t trackId, int mode) override
    {
        return std::make_unique<TrackAreaPreviewUserData>(trackId, mode, m_services);
    }
    void SetArrowRouteActive(MapDrawItem* arrow, bool active) override { m_program->SetArrowRouteActive(arrow, active); }
    void SetArrowHeading(MapDrawItem* arrow, int heading) override { m_program->SetArrowHeading(arrow, heading); }

private:
    std::shared_ptr<IMapUserLayerFactory> m_program = MakeProgramUserLayerFactory();
    HighlightLayerServices m_services;
};

class MapViewHighlightPicture : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        // The store lives in the town's device root; its start-up trace is not this test's.
        cvnHost::SetDebugSink([](std::u16string_view) {});
        UgdsSetWriteBackTiming({5, 3600 * 1000});
        UgdsInitParams_t params;
        params.binFile = UgdsTesting::kBinPath;
        params.mountedStorages = 1;
        ASSERT_EQ(store_.Create(), 1);
        ASSERT_EQ(store_.Init(params), 1);
        storeOpen_ = true;
        file_ = DataFile(kKmlFile);
        ASSERT_EQ(store_.SetFileSelection(kKmlFile), 1);

        highlight_ = std::make_unique<WideLine>(kHighlightLine, kLineWidth);
        outline_ = std::make_unique<WideLine>(kAreaOutline, kLineWidth);
        userDataSkin_.styles[{kLineStyleCategory, kHighlightStyle}] = &highlight_->variants;
        userDataSkin_.styles[{kLineStyleCategory, kAreaStyle}] = &outline_->variants;
        FillArea(polygon_, kKmlPolygon);
        storeSkin_.styles[{KmlPolygonsUserData::kStyleCategory, kPolygonStyle}] = &polygon_.variants;

        MapViewProviderServices services = Services();
        services.userLayers = std::make_shared<HighlightLayers>(
            HighlightLayerServices{&store_, &tables_, &userDataSkin_, [this] { return &storeSkin_; }});
        Make(std::move(services));
        ASSERT_NE(provider().MapDraw(), nullptr);
        DressTown();
    }
    void TearDown() override
    {
        // The items read the store up to their end.
        provider_.reset();
        if (storeOpen_)
            store_.DeInit();
        UgdsSetWriteBackTiming({});
        cvnHost::SetDebugSink({});
        MapViewProviderTest::TearDown();
    }

    void DressTown() { muted_.Dress(draw(), scene_); }

    IMapViewRoute::StorePoint At(double x, double y)
    {
        double lonLat[2];
        draw().ScreenToGeo(lonLat, static_cast<int32_t>(std::lround(x)), static_cast<int32_t>(std::lround(y)));
        return StorePointOf(lonLat[0], lonLat[1]);
    }
    // A route marked to be shown through the screen points; its store id.
    uint32_t StoreRoute(const ScreenPath& path)
    {
        UgdsTrackSession session(*store_.Engine());
        EXPECT_TRUE(session.Ok());
        const uint32_t id = RTEI_NewRouteID(*store_.Engine());
        EXPECT_NE(id, 0u);
        std::vector<RoutePoint> points;
        for (const auto& [x, y] : path) {
            const IMapViewRoute::StorePoint p = At(x, y);
            RoutePoint r;
            r.lon = p.x;
            r.lat = p.y;
            points.push_back(r);
        }
        RouteHeader header;
        header.flags = RouteHeaderFlags::kShown;
        EXPECT_EQ(RTEI_BuildHeader(*store_.Engine(), header, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(RTEI_WriteHeader(*store_.Engine(), id, header), 1);
        EXPECT_EQ(session.End(), 1);
        return id;
    }
    // A saved track along the screen path; its store id.
    uint32_t StoreTrack(const ScreenPath& path)
    {
        std::vector<TrackPoint> points;
        for (const auto& [x, y] : path) {
            const IMapViewRoute::StorePoint p = At(x, y);
            points.push_back({p.x, p.y, 1000000000u + static_cast<uint32_t>(points.size()), 0});
        }
        UgdsTrackSession session(*store_.Engine());
        EXPECT_TRUE(session.Ok());
        const uint32_t id = TRKI_NewTrackID(*store_.Engine());
        TrackHeader header;
        header.flags = TrackHeaderFlags::kShown;
        EXPECT_EQ(TRKI_UpdateBin(*store_.Engine(), header, points.data(), static_cast<uint32_t>(points.size())), 1);
        EXPECT_EQ(TRKI_WriteHeader(*store_.Engine(), id, header, false), 1);
        return id;
    }
    // The KML file the polygon comes from, as a data file of the store; its slot.
    uint32_t DataFile(const std::u16string& path)
    {
        UGDS& engine = *store_.Engine();
        EXPECT_EQ(engine.StartSession(), 1);
        const uint32_t slot = engine.Strips().XmlSlotAlloc();
        {
            UgdsXmlSlotAccess access(engine, slot, true);
            std::memset(access.Data(), 0, UgdsXmlSlotAccess::kSlotBytes);
            std::memcpy(access.Data() + UgdsXmlSlotAccess::kPathOffset, path.c_str(), 2 * path.size());
            access.MarkChanged();
        }
        EXPECT_EQ(engine.EndSession(), 1);
        return slot;
    }
    // A KML polygon of n points on a circle of the screen, in the style.
    void StorePolygon(std::pair<int32_t, int32_t> centre, double radius, uint32_t n, uint16_t style)
    {
        constexpr double kPi = 3.141592653589793;
        std::vector<uint32_t> points;
        for (uint32_t i = 0; i < n; ++i) {
            const double angle = 2.0 * kPi * i / n;
            const IMapViewRoute::StorePoint p =
                At(centre.first + radius * std::cos(angle), centre.second + radius * std::sin(angle));
            points.push_back(p.x);
            points.push_back(p.y);
        }
        KmlShapeHeader header;
        std::char_traits<char16_t>::copy(header.name, u"pond", 4);
        header.textWord = file_ << 20 | 40;
        header.symbol = style;
        UgdsTrackSession session(*store_.Engine());
        EXPECT_TRUE(session.Ok());
        EXPECT_EQ(UGDS_PolygonAdd(*store_.Engine(), header, points.data(), n), 1);
        EXPECT_EQ(session.End(), 1);
    }

    QImage Frame() { return userlayertest::Frame(provider()); }

    UgdsApi store_;
    bool storeOpen_ = false;
    uint32_t file_ = 0;
    SymbolTables tables_;
    StyleSkin userDataSkin_;
    StyleSkin storeSkin_;
    std::unique_ptr<WideLine> highlight_, outline_;
    OneLevel<cvnSkin::AreaStyle5> polygon_;
    MutedTown muted_{false};
};

TEST_F(MapViewHighlightPicture, TheRoutesHighlightATracksAreaAndAKmlPolygonStandOverTheTown)
{
    // The view settles on the position with the first frame; the store's objects are put on it.
    Fix(kLongitude, kLatitude);
    const QImage plain = Frame();
    ASSERT_FALSE(plain.isNull());
    for (uint16_t colour : {kHighlightLine, kAreaOutline, kKmlPolygon})
        ASSERT_EQ(CountOf(plain, colour), 0) << std::hex << colour << " is the town's or the arrow's";

    const uint32_t route = StoreRoute(kRoute);
    const uint32_t track = StoreTrack(kTrack);
    StorePolygon(kPolygonCentre, kPolygonRadius, kPolygonPoints, kPolygonStyle);
    // The polygon's layer is there from the start: the next frame reads it from the store.
    EXPECT_GT(CountOf(Frame(), kKmlPolygon), 0);
    provider().SetActiveRoute(std::make_shared<StoredRoute>(route));
    provider().ShowTrackArea(false, track);

    const QImage shown = Frame();
    ASSERT_FALSE(shown.isNull());

    // Each kind by its colour: the lines at least two pixels across along their long axis, the
    // track's outline closed by its edge from the last point back to the first (alone on the
    // left between them), and the polygon filled to its circle.
    auto along = [](const ScreenPath& path, bool closed) {
        int32_t pixels = 0;
        for (size_t i = 0; i + 1 < path.size() + (closed ? 1 : 0); ++i) {
            const auto& [x0, y0] = path[i];
            const auto& [x1, y1] = path[(i + 1) % path.size()];
            pixels += std::max(std::abs(x1 - x0), std::abs(y1 - y0));
        }
        return pixels;
    };
    EXPECT_GT(CountOf(shown, kHighlightLine), 2 * along(kRoute, false));
    EXPECT_GT(CountOf(shown, kAreaOutline), 2 * along(kTrack, true));
    EXPECT_GT(CountOf(shown.copy(10, 215, 25, 40), kAreaOutline), 2 * 40);
    const int32_t polygonCount = CountOf(shown, kKmlPolygon);
    const double disc = 3.141592653589793 * kPolygonRadius * kPolygonRadius;
    EXPECT_NEAR(polygonCount, disc, disc / 20);

    ComparedWithStored(shown, "map_view_highlight.png");

    // The area's end and the route's take their lines away; the polygon stays.
    provider().HideAreaPreview();
    provider().ClearActiveRoute();
    const QImage after = Frame();
    EXPECT_EQ(CountOf(after, kAreaOutline), 0);
    EXPECT_EQ(CountOf(after, kHighlightLine), 0);
    EXPECT_EQ(CountOf(after, kKmlPolygon), polygonCount);
}

}  // namespace
