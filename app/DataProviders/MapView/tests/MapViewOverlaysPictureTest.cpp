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

// The town in muted colours, so that every overlay stands out of it.
constexpr uint16_t kTownArea = 0xDEFB;
constexpr uint16_t kTownSea = 0xAEDF;
constexpr uint16_t kTownLine = 0x8410;
constexpr uint16_t kTownIcon = 0x4208;
// The overlays' own colours.
constexpr uint16_t kGeofence = 0xF81F;
constexpr uint16_t kFlash = 0xFD20;
constexpr uint16_t kFrame = 0x0000;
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

// A square icon of one colour in a black frame, drawn centred.
struct Icon {
    Icon(uint16_t colour, int32_t side) : pixels(static_cast<size_t>(side * side), colour)
    {
        for (int32_t i = 0; i < side; ++i) {
            pixels[static_cast<size_t>(i)] = pixels[static_cast<size_t>((side - 1) * side + i)] = kFrame;
            pixels[static_cast<size_t>(i * side)] = pixels[static_cast<size_t>(i * side + side - 1)] = kFrame;
        }
        image.width = image.height = static_cast<uint16_t>(side);
        image.pixels = pixels.data();
        symbol.style.kind = 2;
        symbol.style.painterType = 1;
        symbol.style.image = &image;
    }
    std::vector<uint16_t> pixels;
    MapImage image;
    OneLevel<cvnSkin::SymbolStyle1> symbol;
};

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

    // Every class of the town a symbol of its kind, and the highlight pass its colour and fill.
    void DressTown()
    {
        FillArea(area_, kTownArea);
        FillArea(sea_, kTownSea);
        FillArea(highlight_, kFlash);
        line_.style.painterType = 3;
        line_.style.colour = kTownLine;
        line_.style.useStyleColour = 1;
        draw().AllocSymbolTable(MapSymbolSet::kLine, 64);
        draw().AllocSymbolTable(MapSymbolSet::kArea, 64);
        draw().AllocSymbolTable(MapSymbolSet::kPoint, 64);
        for (int32_t s = 0; s < town::kStages; ++s) {
            const auto stage = static_cast<town::Stage>(s);
            const uint8_t kind = town::LayerOf(stage).recordKind;
            for (const town::Feature& f : scene_.stages[s]) {
                const uint16_t cls = town::ClassOf(stage, f.style);
                if (kind == town::kAreaRecord)
                    draw().SetSymbol(MapSymbolSet::kArea, cls, f.style == town::kSea ? &sea_.variants : &area_.variants);
                else if (kind == town::kPointRecord)
                    draw().SetSymbol(MapSymbolSet::kPoint, cls, &townIcon_.symbol.variants);
                else
                    draw().SetSymbol(MapSymbolSet::kLine, cls, &line_.variants);
            }
        }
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
    QImage Frame()
    {
        provider().UpdateScreen();
        return provider().Render(QRect(0, 0, 240, 320)).toImage().convertToFormat(QImage::Format_RGB16);
    }
    static int32_t CountOf(const QImage& image, uint16_t colour)
    {
        int32_t count = 0;
        for (int y = 0; y < image.height(); ++y) {
            const auto* row = reinterpret_cast<const uint16_t*>(image.constScanLine(y));
            for (int x = 0; x < image.width(); ++x)
                count += row[x] == colour ? 1 : 0;
        }
        return count;
    }

    SymbolTables tables_;
    PlaceSkin skin_;
    std::shared_ptr<OverlayLayers> layers_;
    OneLevel<cvnSkin::AreaStyle5> area_, sea_, highlight_, geofence_;
    OneLevel<cvnSkin::LineStyle3> line_;
    Icon townIcon_{kTownIcon, 4};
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
        shown.save(QStringLiteral(MAP_VIEW_PICTURE_DIR "/map_view_overlays.png"));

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
        EXPECT_LT(CountOf(shown, kTownSea), 100) << "the flash covers the sea";

        const QImage stored = QImage(QStringLiteral(MAP_VIEW_REFERENCE_DIR "/map_view_overlays.png"))
                                  .convertToFormat(QImage::Format_RGB16);
        ASSERT_EQ(stored.size(), shown.size()) << "map_view_overlays.png is stored in the test data";
        int32_t differing = 0;
        for (int y = 0; y < shown.height(); ++y)
            for (int x = 0; x < shown.width(); ++x)
                differing += shown.pixel(x, y) != stored.pixel(x, y) ? 1 : 0;
        EXPECT_LT(differing, shown.width() * shown.height() / 200);

        // The flash's dark phase shows the sea again; the rest stays.
        geofences.OnBlinkingAreasTimer();
        const QImage dark = Frame();
        EXPECT_EQ(CountOf(dark, kFlash), 0);
        EXPECT_GT(CountOf(dark, kTownSea), 5000);
        EXPECT_EQ(CountOf(dark, kGeofence), geofenceArea);
        geofences.RestoreGeofenceAreas();
        geofences.SetRenderer(nullptr);
    }
    draw().SwapAreaList(MapGeofenceAreas::kAreaRow, kGeofenceId, nullptr);
}

}  // namespace
