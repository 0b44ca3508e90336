// The map view's items of each kind pulled through the real drawer over a map view: where their
// store-unit words land, what a declined pass skips, and the styles found by symbol name.
#include "DrawerViewTest.h"

#include "CoordinateConversions.h"
#include "IMapRenderer.h"
#include "MapServiceLinks.h"
#include "MapUserLayerItems.h"
#include "UserLayerTestSupport.h"
#include "cvnSkinWriter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace {

using namespace drawertest;
using namespace userlayertest;
namespace W = cvnSkinWriter;

uint32_t StoreX(double longitude) { return static_cast<uint32_t>(std::llround((longitude + 180.0) / kDegreesPerRawLongitude)); }
uint32_t StoreY(double latitude) { return static_cast<uint32_t>(std::llround((90.0 - latitude) / kDegreesPerRawLatitude)); }

// What the drawer asked of an item.
struct PassLog {
    int prepared = 0;
    int nexts = 0;
    int finished = 0;
    int32_t zoom = -1;
    cvnMdDrawPosition position;
    std::array<double, 4> area{};
};

template <class TItem>
class LoggingItem : public TItem {
public:
    using TItem::TItem;
    int32_t Prepare(const double area[4], int32_t zoom, const int32_t home[6]) override
    {
        ++log.prepared;
        log.zoom = zoom;
        log.position = DrawPositionOf(home);
        std::copy(area, area + 4, log.area.begin());
        next_ = 0;
        return accept;
    }
    int32_t Next(OverlayPart* part) override
    {
        ++log.nexts;
        if (next_ >= records)
            return 0;
        Fill(part, next_++);
        return 1;
    }
    void Finish() override { ++log.finished; }

    PassLog log;
    int32_t accept = 1;
    size_t records = 1;

protected:
    virtual void Fill(OverlayPart* part, size_t index) = 0;

private:
    size_t next_ = 0;
};

class StoreLine final : public LoggingItem<cvnMdLineUserData> {
public:
    StoreLine() : LoggingItem(MapDrawKindItem::kMapUnits) {}
    std::vector<uint32_t> words;
    const SymbolVariants* style = nullptr;

private:
    void Fill(OverlayPart* part, size_t) override
    {
        FillRecord(part, words.data(), static_cast<int32_t>(words.size() / 2), style);
    }
};

class StorePoints final : public LoggingItem<cvnMdPointUserData> {
public:
    explicit StorePoints(int32_t detail) : LoggingItem(MapDrawKindItem::kMapUnits, detail) {}
    struct Point {
        uint32_t id, x, y;
    };
    std::vector<Point> points;

private:
    void Fill(OverlayPart* part, size_t index) override
    {
        const Point& p = points[index];
        FillRecord(part, p.id, u"label", p.x, p.y, nullptr);
    }
};

// A filled triangle about a geographic anchor.
class Marker final : public LoggingItem<cvnMdShapeUserData> {
public:
    Marker() : LoggingItem(MapDrawKindItem::kGeographic) {}
    double longitude = 0.0, latitude = 0.0;
    OverlayShapePoint shape[3] = {{0, -6, 0}, {5, 4, 0}, {-5, 4, 0}};

private:
    void Fill(OverlayPart* part, size_t) override
    {
        auto& record = static_cast<OverlayPartB&>(*part);
        record.point[0] = longitude;
        record.point[1] = latitude;
        record.shape = shape;
        record.shapeCount = 3;
        record.colour = 0xF800;
        record.fill = 1;
    }
};

// A user-data skin of a line style and a route point symbol.
W::Node UserDataSkin()
{
    return SkinRoot({{kLineStyleCategory, {PlainSymbol(7, 0x1234)}}, {kRoutePointCategory, {PlainSymbol(9, 0x0042)}}});
}

class UserLayerItemsTest : public DrawerViewTest {
protected:
    void SetUp() override
    {
        DrawerViewTest::SetUp();
        if (drawer_ != nullptr)
            logs_.SwapIn(drawer_->Painters());
        symbols_.SetLevel(3);
    }
    void TearDown() override
    {
        if (drawer_ != nullptr)
            logs_.GiveBack(drawer_->Painters());
        DrawerViewTest::TearDown();
    }
    GeometryLog& lines() { return *static_cast<GeometryLog*>(drawer_->Painters().linePainters[1]); }
    int32_t Draw(MapDrawItem& item)
    {
        CViewTransform copy(view());
        return drawer().DrawOverlayItem(&item, copy);
    }
    // The view centred on (latitude, longitude) at a scale that keeps the world's pixels small.
    void CentreOn(double latitude, double longitude, double scale)
    {
        port_->SetCenterAndRotation(longitude, -latitude, scale, 0.0);
    }
    ScreenPoint ScreenOf(double longitude, double latitude) { return view().GeoToView(MapPoint{longitude, -latitude}); }

    GeometryLogs logs_;
};

void ExpectNear(const PainterPoint& drawn, ScreenPoint expected, const char* what)
{
    EXPECT_NEAR(drawn.x, expected.x, 1) << what;
    EXPECT_NEAR(drawn.y, expected.y, 1) << what;
}

TEST_F(UserLayerItemsTest, StoreUnitWordsLandWhereTheirDegreesDoAlsoAtTheWorldsEdges)
{
    CentreOn(0.0, 0.0, 1.0e5);
    CompiledSkin skin(UserDataSkin());
    ASSERT_TRUE(skin.compiled);
    StoreLine line;
    line.style = skin.FindStyles(kLineStyleCategory, 7);
    ASSERT_NE(line.style, nullptr);
    // (0, 0) is the north-west corner of the world; 2^31 reaches the south pole and the
    // antimeridian, which a signed reading of the words would turn the other way.
    line.words = {0, 0, StoreX(8.5), StoreY(47.25), StoreX(-70.0), StoreY(-33.0), 0x80000000u, 0x80000000u};
    const cvnMdStoreTransform t = line.GetStoreTransform();
    const double edgeX = 2147483648.0 * t.scaleX + t.offsetX;
    const double edgeY = 2147483648.0 * t.scaleY + t.offsetY;
    ASSERT_NEAR(edgeX, 180.0, 1e-6);
    ASSERT_NEAR(edgeY, 90.0, 1e-6);

    EXPECT_EQ(Draw(line), 1);
    ASSERT_EQ(lines().calls.size(), 1u);
    const auto& drawn = lines().calls[0].points;
    ASSERT_EQ(drawn.size(), 4u);
    EXPECT_EQ(lines().calls[0].style, line.style->ForLevel(3));
    ExpectNear(drawn[0], view().GeoToView(MapPoint{-180.0, -90.0}), "longitude -180, latitude 90");
    ExpectNear(drawn[1], ScreenOf(8.5, 47.25), "8.5 E 47.25 N");
    ExpectNear(drawn[2], ScreenOf(-70.0, -33.0), "70 W 33 S");
    ExpectNear(drawn[3], view().GeoToView(MapPoint{edgeX, edgeY}), "the words' far corner");
    EXPECT_GT(drawn[3].y, drawn[2].y) << "the far corner lies south, below";
    EXPECT_EQ(line.log.finished, 1);
}

TEST_F(UserLayerItemsTest, TheStoreBoxIsTheWorldsWordsAndDegreeItemsHaveNone)
{
    StoreLine line;
    double box[4] = {};
    ASSERT_EQ(line.GetBox(box), 1);
    EXPECT_EQ(box[0], 0.0);
    EXPECT_EQ(box[1], 0.0);
    EXPECT_NEAR(box[2], 2147483648.0, 1.0);
    EXPECT_NEAR(box[3], -2147483648.0, 1.0);
    EXPECT_EQ(line.GetReferenceBox(box), 0) << "the whole world";

    Marker marker;
    EXPECT_EQ(marker.GetBox(box), 0);
    const cvnMdStoreTransform t = StoreUnitTransform();
    EXPECT_EQ(t.scaleX, 1.6763806344639864e-07);
    EXPECT_EQ(t.scaleY, 8.381903172319932e-08);
    EXPECT_EQ(t.offsetX, -180.0);
    EXPECT_EQ(t.offsetY, -90.0);
    EXPECT_EQ(StoreUnitBox({0.0, 1.0, 0.0, 0.0}, box, box), 0);
}

TEST_F(UserLayerItemsTest, APointAt33SouthIsHitWhereTheViewShowsIt)
{
    CentreOn(-33.86, 151.21, 5.0);
    StorePoints points(7);
    EXPECT_EQ(points.GetPointDetail(), 4) << "point detail above 4 is kept as 4";
    EXPECT_EQ(points.GetItemKind(), MapDrawKindItem::kPoint);
    points.points = {{0xFFFFFFF1u, StoreX(151.21), StoreY(-33.86)}, {42, StoreX(151.211), StoreY(-33.86)}};
    points.records = 2;
    const ScreenPoint at = ScreenOf(151.21, -33.86);
    ASSERT_NEAR(at.x, 120, 1);
    ASSERT_NEAR(at.y, 160, 1);

    std::vector<int32_t> ids;
    EXPECT_NE(drawer().HitTestOverlayItem(&points, at.x, at.y, 2, &ids), 0);
    ASSERT_EQ(ids.size(), 1u);
    EXPECT_EQ(static_cast<uint32_t>(ids[0]), 0xFFFFFFF1u) << "the store id's bits unchanged";
    ids.clear();
    EXPECT_EQ(drawer().HitTestOverlayItem(&points, at.x + 5, at.y, 2, &ids), 0);
    EXPECT_TRUE(ids.empty());
    EXPECT_EQ(points.log.finished, 2);
    EXPECT_GT(points.log.area[2], points.log.area[0]) << "a hit test narrows the view to its square";
    EXPECT_LT(points.log.area[2] - points.log.area[0], 0.01);
    EXPECT_EQ(cvnMdPointUserData(MapDrawKindItem::kMapUnits, 3).GetPointDetail(), 3);
}

TEST_F(UserLayerItemsTest, ADeclinedPassGetsNoRecordsAndNoEnd)
{
    StoreLine line;
    line.words = {StoreX(8.0), StoreY(47.0), StoreX(8.01), StoreY(47.01)};
    Marker marker;
    StorePoints points(0);
    points.points = {{1, StoreX(8.0), StoreY(47.0)}};
    line.accept = marker.accept = points.accept = 0;
    std::vector<int32_t> ids;
    EXPECT_EQ(Draw(line), 0);
    EXPECT_EQ(Draw(marker), 0);
    EXPECT_EQ(Draw(points), 0);
    EXPECT_EQ(drawer().HitTestOverlayItem(&points, 120, 160, 5, &ids), 0);
    for (const PassLog* log : {&line.log, &marker.log, &points.log}) {
        EXPECT_GE(log->prepared, 1);
        EXPECT_EQ(log->nexts, 0);
        EXPECT_EQ(log->finished, 0);
    }
    EXPECT_TRUE(ids.empty());
    EXPECT_TRUE(lines().calls.empty());
    EXPECT_TRUE(canvas_.fills.empty());
}

TEST_F(UserLayerItemsTest, AShapeIsDrawnAboutItsAnchorAndThePassSeesZoomAndPosition)
{
    const double home[3] = {47.001, 8.002, 0.0};
    std::memcpy(drawer().homePosition.data(), home, sizeof(double) * 2);
    Marker marker;
    marker.longitude = 8.0;
    marker.latitude = 47.0;
    EXPECT_EQ(Draw(marker), 1);
    EXPECT_EQ(marker.log.zoom, 3);
    EXPECT_EQ(marker.log.position.latitude, 47.001);
    EXPECT_EQ(marker.log.position.longitude, 8.002);
    ASSERT_EQ(canvas_.fills.size(), 1u);
    const ScreenPoint anchor = ScreenOf(8.0, 47.0);
    const std::vector<int32_t>& fill = canvas_.fills[0];
    ASSERT_EQ(fill.size(), 6u);
    EXPECT_NEAR(fill[0], anchor.x + 0, 1);
    EXPECT_NEAR(fill[1], anchor.y - 6, 1);
    EXPECT_NEAR(fill[2], anchor.x + 5, 1);
    EXPECT_NEAR(fill[5], anchor.y + 4, 1);
    EXPECT_EQ(marker.log.finished, 1);
}

TEST(UserLayerStyles, FoundByNameInTheSymbolTableThenByIdentifierInTheSkin)
{
    SymbolTables tables;
    tables.ids[{kLineStyleTable, "TRACK_RED"}] = 7;
    tables.ids[{kRoutePointSymbolTable, "FLAG"}] = 9;
    tables.ids[{kLineStyleTable, "UNSKINNED"}] = 8;
    CompiledSkin skin(UserDataSkin());
    ASSERT_TRUE(skin.compiled);
    const SymbolVariants* line = skin.FindStyles(kLineStyleCategory, 7);
    const SymbolVariants* flag = skin.FindStyles(kRoutePointCategory, 9);
    ASSERT_NE(line, nullptr);
    ASSERT_NE(flag, nullptr);

    struct Case {
        const char* what;
        IUserDataStoreLink* store;
        const ISkinCache* skin;
        int table, category;
        QByteArray name;
        const SymbolVariants* expected;
    };
    const Case cases[] = {
        {"a line style", &tables, &skin, kLineStyleTable, kLineStyleCategory, "TRACK_RED", line},
        {"a route point symbol", &tables, &skin, kRoutePointSymbolTable, kRoutePointCategory, "FLAG", flag},
        {"a name the table lacks", &tables, &skin, kLineStyleTable, kLineStyleCategory, "TRACK_BLUE", nullptr},
        {"a name of another table", &tables, &skin, kRoutePointSymbolTable, kRoutePointCategory, "TRACK_RED", nullptr},
        {"a symbol the skin lacks", &tables, &skin, kLineStyleTable, kLineStyleCategory, "UNSKINNED", nullptr},
        {"the right symbol in another category", &tables, &skin, kLineStyleTable, kPointSymbolCategory, "TRACK_RED",
         nullptr},
        {"no skin loaded", &tables, nullptr, kLineStyleTable, kLineStyleCategory, "TRACK_RED", nullptr},
        {"no store", nullptr, &skin, kLineStyleTable, kLineStyleCategory, "TRACK_RED", nullptr},
        {"an empty name", &tables, &skin, kLineStyleTable, kLineStyleCategory, "", nullptr},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindUserLayerStyle(c.store, c.skin, c.table, c.category, c.name), c.expected) << c.what;

    // A store that does not name symbols yet finds none.
    StoreLinkStub nameless;
    EXPECT_EQ(FindUserLayerStyle(&nameless, &skin, kLineStyleTable, kLineStyleCategory, "TRACK_RED"), nullptr);
}

}  // namespace
