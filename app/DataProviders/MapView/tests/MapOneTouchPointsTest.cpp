// The one-touch places pulled as the drawer reads a point item's records: car, camp, home, each
// with its own symbol and only when it has a position; their positions from the settings.
#include "DrawerViewTest.h"

#include "IMapRenderer.h"
#include "MapOneTouchPoints.h"
#include "MapServiceLinks.h"
#include "SettingsItems.h"
#include "UserLayerTestSupport.h"
#include "cvnCManager.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

namespace {

using namespace drawertest;
using namespace userlayertest;

constexpr int kHome = OneTouchUserData::kHome;
constexpr int kCamp = OneTouchUserData::kCamp;
constexpr int kCar = OneTouchUserData::kCar;

// One record as the drawer read it: the point it converts and the style it draws with.
struct Pulled {
    double longitude, latitude;
    const cvnSkin::StyleRecord* style;
};

class OneTouchPointsTest : public DrawerViewTest {
protected:
    void SetUp() override
    {
        DrawerViewTest::SetUp();
        tables_.ids[{kPointSymbolTable, "ONETOUCH_HOME"}] = 11;
        tables_.ids[{kPointSymbolTable, "ONETOUCH_CAMP"}] = 12;
        tables_.ids[{kPointSymbolTable, "ONETOUCH_CAR"}] = 13;
        ASSERT_TRUE(skin_.compiled);
    }

    // A place's location as the settings store hands it over.
    static void Place(OneTouchUserData& item, int place, double longitude, double latitude)
    {
        DeliverTo(item, OneTouchUserData::LongitudeId(place), cvnCSettingValue(longitude));
        DeliverTo(item, OneTouchUserData::LatitudeId(place), cvnCSettingValue(latitude));
    }

    // One pass through the drawer's reader and point routine of the item's kind.
    std::vector<Pulled> Pull(OneTouchUserData& item)
    {
        const double area[4] = {7.0, 48.0, 9.0, 46.0};
        std::vector<Pulled> records;
        const auto read = [&](const MapViewDrawer::ItemKindProtocol& protocol, OverlayPart& part) {
            const MapViewDrawer::OverlayRecordPoints points = protocol.points(part, item.GetItemFormat());
            EXPECT_EQ(points.count, 1);
            const auto* degrees = static_cast<const double*>(points.points);
            records.push_back({degrees[0], degrees[1],
                               static_cast<OverlayPartA&>(part).styles.ForLevel(symbols_.GetLevel())});
        };
        PullThroughDrawer(drawer(), item, area, symbols_.GetLevel(), read);
        return records;
    }
    const cvnSkin::StyleRecord* StyleOf(int number) const
    {
        return skin_.FindStyles(kPointSymbolCategory, number)->ForLevel(symbols_.GetLevel());
    }

    SymbolTables tables_;
    // A point symbol per place.
    CompiledSkin skin_{PointSkinRoot({11, 12, 13})};
};

TEST_F(OneTouchPointsTest, APassYieldsCarCampAndHomeEachWithItsSymbolAndSkipsAPlaceAtZeroZero)
{
    OneTouchUserData places(&tables_, &skin_);
    EXPECT_TRUE(Pull(places).empty()) << "no position has arrived";

    Place(places, kHome, 8.0, 47.0);
    Place(places, kCamp, 10.0, 0.0);  // on the equator: a position all the same
    // The car 30 pixels east of home.
    const ScreenPoint home = view().GeoToView(MapPoint{8.0, -47.0});
    const MapPoint car = PlaneAt(home.x + 30, home.y);
    Place(places, kCar, car.x, -car.y);
    const std::vector<Pulled> all = Pull(places);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].longitude, car.x) << "car first";
    EXPECT_EQ(all[0].latitude, -car.y);
    EXPECT_EQ(all[0].style, StyleOf(13));
    EXPECT_EQ(all[1].longitude, 10.0) << "then camp";
    EXPECT_EQ(all[1].latitude, 0.0);
    EXPECT_EQ(all[1].style, StyleOf(12));
    EXPECT_EQ(all[2].longitude, 8.0) << "home last";
    EXPECT_EQ(all[2].latitude, 47.0);
    EXPECT_EQ(all[2].style, StyleOf(11));

    // At 0, 0, or at a number a damaged settings file gave: no position.
    for (const double longitude : {0.0, std::nan(""), HUGE_VAL}) {
        Place(places, kCamp, longitude, 0.0);
        const std::vector<Pulled> two = Pull(places);
        ASSERT_EQ(two.size(), 2u) << longitude;
        EXPECT_EQ(two[0].longitude, car.x);
        EXPECT_EQ(two[1].longitude, 8.0);
    }

    // Degrees, latitude north: the drawer finds home where the view shows 47 N 8 E.
    std::vector<int32_t> ids;
    EXPECT_NE(drawer().HitTestOverlayItem(&places, home.x, home.y, 2, &ids), 0);
    EXPECT_EQ(ids.size(), 1u);
}

TEST_F(OneTouchPointsTest, LocationsAreTheSettingsNumbers)
{
    OneTouchUserData places(&tables_, &skin_);
    struct Case {
        const char* what;
        uint32_t id;
        cvnCSettingValue value;
        int index;
        int place;
        double longitude, latitude;
    } cases[] = {
        {"a double", OneTouchUserData::LongitudeId(kCar), cvnCSettingValue(8.25), 4, kCar, 8.25, 0.0},
        {"an integer", OneTouchUserData::LatitudeId(kCar), cvnCSettingValue(int32_t{47}), 5, kCar, 8.25, 47.0},
        {"a text reads as 0", OneTouchUserData::LongitudeId(kCar), cvnCSettingValue(u"9.5"), 4, kCar, 0.0, 47.0},
        {"a wrong index finds the item all the same", OneTouchUserData::LatitudeId(kHome),
         cvnCSettingValue(-33.5), 5, kHome, 0.0, -33.5},
        {"another entry's key changes nothing", SettingsSchema::SettingId(SettingsSchema::kFirstOneTouchEntry + 3, 3),
         cvnCSettingValue(1.0), 0, kHome, 0.0, -33.5},
    };
    for (const Case& c : cases) {
        if (places.FindData(c.id, -1) != nullptr)
            DeliverTo(places, c.id, c.value, c.index);
        else
            places.OnDataArrived(static_cast<int>(c.id), c.index);
        EXPECT_EQ(places.Longitude(c.place), c.longitude) << c.what;
        EXPECT_EQ(places.Latitude(c.place), c.latitude) << c.what;
    }
    EXPECT_EQ(places.Longitude(kCamp), 0.0);
    EXPECT_EQ(places.Latitude(kCamp), 0.0);
}

TEST(OneTouchPointsBus, MadeWithTheSixLocationSettingsAndTheValuesTheStoreHolds)
{
    Bus bus;
    auto* store = new SettingsStore;
    store->Hold(OneTouchUserData::LongitudeId(kHome), cvnCSettingValue(8.5));
    store->Hold(OneTouchUserData::LatitudeId(kHome), cvnCSettingValue(47.25));
    ASSERT_EQ(cvnCManager::RegisterComponent(0x1B000000, store), 0);

    auto places = std::make_unique<OneTouchUserData>(nullptr, nullptr);
    EXPECT_EQ(places->Longitude(kHome), 8.5) << "the held values arrive as it subscribes";
    EXPECT_EQ(places->Latitude(kHome), 47.25);
    EXPECT_EQ(places->Style(kHome), nullptr) << "without symbol tables or skin: no styles";

    // Home, camp, car; longitude before latitude. Each item is the plain locking setting item
    // (its size is this build's; the 72 bytes of the old devices counted 32-bit pointers).
    ASSERT_EQ(places->GetItemCount(), 6);
    const uint32_t expected[6] = {0x1B001903, 0x1B001904, 0x1B001A03, 0x1B001A04, 0x1B001B03, 0x1B001B04};
    for (int i = 0; i < 6; ++i) {
        cvnData* item = places->FindData(expected[i], i);
        ASSERT_NE(dynamic_cast<SettingItem*>(item), nullptr) << i;
        EXPECT_EQ(item->GetSize(), static_cast<int32_t>(sizeof(SettingItem)));
        EXPECT_TRUE(places->IsSubscribed(i)) << i;
    }
    EXPECT_EQ(places->GetItemKind(), MapDrawKindItem::kPoint);
    EXPECT_EQ(places->GetItemFormat(), MapDrawKindItem::kGeographic);
    EXPECT_EQ(places->GetPointDetail(), 0);
    EXPECT_NE(places->qt_metacast("OneTouchUserData"), nullptr);
    EXPECT_EQ(places->qt_metacast("cvnMdPointUserData"),
              static_cast<void*>(static_cast<cvnMdPointUserData*>(places.get())));

    store->Hold(OneTouchUserData::LatitudeId(kHome), cvnCSettingValue(46.0));
    store->Publish(OneTouchUserData::LatitudeId(kHome));
    EXPECT_EQ(places->Latitude(kHome), 46.0);

    // Gone: the store's later values reach nobody.
    places.reset();
    store->Publish(OneTouchUserData::LatitudeId(kHome));
}

}  // namespace
