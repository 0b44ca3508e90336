// The map view's overlay items in one frame over the town, as the provider renders it: the
// position arrow and the one-touch places of its user layer table, a shown geofence from the
// renderer's area table, and a geofence alarm flashing its map area. The frame is written into
// the build tree as "map_view_overlays.png" and compared with the stored picture.
#include "MapViewProviderFixture.h"

#include "IMapRenderer.h"
#include "MapAreaLists.h"
#include "MapGeofenceAreas.h"
#include "MapImage.h"
#include "MapOneTouchPoints.h"
#include "MapPositionArrow.h"
#include "MapServiceLinks.h"
#include "MapSymbolSet.h"
#include "SettingsItems.h"
#include "UserLayerTestSupport.h"
#include "cvnAlarmEvent.h"
#include "cvnSkinStyles.h"

#include <QImage>
#include <QPixmap>
#include <QString>

#include <array>
#include <memory>
#include <utility>
#include <vector>

namespace {

using namespace mapviewtest;
using namespace userlayertest;

// The overlays' own colours.
constexpr uint16_t kGeofence = 0xF81F;
constexpr uint16_t kFlash = 0xFD20;
constexpr std::array<uint16_t, OneTouchUserData::kPlaceCount> kPlaceColours = {0xFFE0, 0x07E0, 0xF800};
constexpr int32_t kIconSide = 12;
// Where the places stand, in screen pixels: home, camp, car.
constexpr std::array<std::pair<int32_t, int32_t>, OneTouchUserData::kPlaceCount> kPlaceAt = {
    {{50, 110}, {190, 190}, {50, 190}}};
// The shown geofence's rectangle (left, top, right, bottom), clear of the places and the arrow.
constexpr std::array<int32_t, 4> kGeofenceBox = {140, 80, 220, 140};
constexpr int32_t kGeofenceId = 12;
// The town's sea as the map identifies it (record, layer, element): the alarm's area.
constexpr std::array<int32_t, 3> kSeaFeature = {1, 0, 1};
// The highlight pass's colour and area symbol.
constexpr int32_t kHighlightColour = 297;
constexpr int32_t kHighlightArea = 11;
// The one-touch symbols' numbers in the skin below: home's, then camp's and car's.
constexpr uint16_t kFirstPlaceSymbol = 21;

// The user-data skin: a point symbol for each place.
class PlaceSkin final : public SkinStub {
public:
    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        const int place = identifier - kFirstPlaceSymbol;
        if (category != kPointSymbolCategory || place < 0 || place >= OneTouchUserData::kPlaceCount)
            return nullptr;
        return &icons[static_cast<size_t>(place)]->symbol.variants;
    }
    std::array<std::unique_ptr<Icon>, OneTouchUserData::kPlaceCount> icons{
        std::make_unique<Icon>(kPlaceColours[0], kIconSide), std::make_unique<Icon>(kPlaceColours[1], kIconSide),
        std::make_unique<Icon>(kPlaceColours[2], kIconSide)};
};

// The program's arrow; the one-touch places with the test's symbol tables and skin, as the
// program's would find them installed.
class OverlayLayers final : public IMapUserLayerFactory {
public:
    OverlayLayers(IUserDataStoreLink* symbols, const ISkinCache* skin) : m_symbols(symbols), m_skin(skin) {}

    Item MakePositionArrow() override { return m_program->MakePositionArrow(); }
    Item MakeOneTouchPoints() override
    {
        auto places = std::make_unique<OneTouchUserData>(m_symbols, m_skin);
        made = places.get();
        return places;
    }
    void SetArrowRouteActive(MapDrawItem* arrow, bool active) override { m_program->SetArrowRouteActive(arrow, active); }
    void SetArrowHeading(MapDrawItem* arrow, int heading) override { m_program->SetArrowHeading(arrow, heading); }

    OneTouchUserData* made = nullptr;

private:
    std::shared_ptr<IMapUserLayerFactory> m_program = MakeProgramUserLayerFactory();
    IUserDataStoreLink* m_symbols;
    const ISkinCache* m_skin;
};

class MapViewOverlaysPicture : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        // The user symbol tables: the one-touch symbols' names under the numbers of the skin.
        const QByteArray names[] = {"ONETOUCH_HOME", "ONETOUCH_CAMP", "ONETOUCH_CAR"};
        for (uint16_t place = 0; place < OneTouchUserData::kPlaceCount; ++place)
            tables_.ids[{kPointSymbolTable, names[place]}] = static_cast<uint16_t>(kFirstPlaceSymbol + place);
        savedHighlight_ = MapSymbolSet::GetMapColor(kHighlightColour);
        layers_ = std::make_shared<OverlayLayers>(&tables_, &skin_);
        MapViewProviderServices services = Services();
        services.userLayers = layers_;
        Make(std::move(services));
        ASSERT_NE(provider().MapDraw(), nullptr);
        ASSERT_NE(layers_->made, nullptr);
        DressTown();
    }
    void TearDown() override
    {
        MapSymbolSet::SetMapColor(kHighlightColour, savedHighlight_);
        MapViewProviderTest::TearDown();
    }

    // The town in muted colours, and the highlight pass its colour and fill.
    void DressTown()
    {
        muted_.Dress(draw(), scene_);
        FillArea(highlight_, kFlash);
        draw().SetSymbol(MapSymbolSet::kArea, kHighlightArea, &highlight_.variants);
        MapSymbolSet::SetMapColor(kHighlightColour, kFlash);
    }

    // A place's location as the settings store hands it to the one-touch item.
    void Place(int place, double longitude, double latitude)
    {
        OneTouchUserData& places = *layers_->made;
        for (const auto& [id, value] :
             {std::pair{OneTouchUserData::LongitudeId(place), longitude}, {OneTouchUserData::LatitudeId(place), latitude}})
            ASSERT_NO_FATAL_FAILURE(DeliverTo(places, id, cvnCSettingValue(value)));
    }
    QImage Frame() { return userlayertest::Frame(provider()); }

    SymbolTables tables_;
    PlaceSkin skin_;
    std::shared_ptr<OverlayLayers> layers_;
    MutedTown muted_{true};
    OneLevel<cvnSkin::AreaStyle5> highlight_, geofence_;
    uint16_t savedHighlight_ = 0;
};

TEST_F(MapViewOverlaysPicture, TheArrowThePlacesAndAFlashingGeofenceStandOverTheTown)
{
    // The view settles on the position with the first frame; the places are put on it.
    Fix(kLongitude, kLatitude);
    const QImage plain = Frame();
    ASSERT_FALSE(plain.isNull());
    for (uint16_t colour : {kGeofence, kFlash, kPlaceColours[0], kPlaceColours[1], kPlaceColours[2]})
        ASSERT_EQ(CountOf(plain, colour), 0) << std::hex << colour << " is the town's";
    for (int place = 0; place < OneTouchUserData::kPlaceCount; ++place) {
        double lonLat[2];
        draw().ScreenToGeo(lonLat, kPlaceAt[static_cast<size_t>(place)].first,
                           kPlaceAt[static_cast<size_t>(place)].second);
        ASSERT_NO_FATAL_FAILURE(Place(place, lonLat[0], lonLat[1]));
    }

    // The geofence shown in its style over its own list, and an alarm of entering the sea.
    const auto [left, top, right, bottom] = kGeofenceBox;
    MapAreaOutline outline(ScreenRing(draw(), left, top, right, bottom), nullptr);
    std::array<MapAreaEntry*, 1> entries{&outline};
    MapAreaList own{entries.data(), 1};
    draw().SwapAreaList(MapGeofenceAreas::kAreaRow, kGeofenceId, &own);
    FillArea(geofence_, kGeofence);
    {
        MapGeofenceAreas geofences;
        geofences.SetRenderer(provider().MapDraw());
        geofences.SetAreaStyle(&geofence_.variants);
        geofences.ApplyShowSettings(QStringLiteral("1|1,%1,1").arg(kGeofenceId));
        ASSERT_EQ(geofences.ReplacedIds(), std::vector<int32_t>{kGeofenceId});
        geofences.OnAlarmEvent(Alarm(MapGeofenceAreas::kEnteredAlarm, kSeaFeature[0], kSeaFeature[1], kSeaFeature[2]));
        ASSERT_EQ(geofences.BlinkingAreas().size(), 1u);
        geofences.OnBlinkingAreasTimer();
        ASSERT_TRUE(geofences.BlinkPhase());

        const QImage shown = Frame();
        ASSERT_FALSE(shown.isNull());

        // Each kind by its colours: the arrow's two halves (no route), each place's symbol
        // inside its frame, the geofence's fill and the flashing sea.
        const PositionArrowUserData::Colours arrow = PositionArrowUserData::ArrowColours(false, false, 0, 0);
        EXPECT_GT(CountOf(shown, PositionArrowUserData::ToRgb565(arrow.left)), 150);
        EXPECT_GT(CountOf(shown, PositionArrowUserData::ToRgb565(arrow.right)), 150);
        for (size_t place = 0; place < kPlaceColours.size(); ++place)
            EXPECT_EQ(CountOf(shown, kPlaceColours[place]), (kIconSide - 2) * (kIconSide - 2)) << "place " << place;
        const int32_t geofenceArea = (kGeofenceBox[2] - kGeofenceBox[0]) * (kGeofenceBox[3] - kGeofenceBox[1]);
        EXPECT_EQ(CountOf(shown, kGeofence), geofenceArea);
        EXPECT_GT(CountOf(shown, kFlash), 5000);
        // But for a few pixels along its jagged shore.
        EXPECT_LT(CountOf(shown, MutedTown::kSea), 100) << "the flash covers the sea";

        ComparedWithStored(shown, "map_view_overlays.png");

        // The flash's dark phase shows the sea again; the rest stays.
        geofences.OnBlinkingAreasTimer();
        const QImage dark = Frame();
        EXPECT_EQ(CountOf(dark, kFlash), 0);
        EXPECT_GT(CountOf(dark, MutedTown::kSea), 5000);
        EXPECT_EQ(CountOf(dark, kGeofence), geofenceArea);
        geofences.RestoreGeofenceAreas();
        geofences.SetRenderer(nullptr);
    }
    draw().SwapAreaList(MapGeofenceAreas::kAreaRow, kGeofenceId, nullptr);
}

}  // namespace
