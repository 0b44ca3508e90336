// The geofences on the map, over the renderer of a map view provider on the town map: which
// geofences the show settings pick, their areas drawn in the geofence style through the
// renderer's area table and given back, the style lookup, and the areas that alarms flash,
// arriving from the alarms component's bus item.
#include "MapViewProviderFixture.h"

#include "IMapRenderer.h"
#include "MapAreaLists.h"
#include "MapDrawServices.h"
#include "MapGeofenceAreas.h"
#include "MapServiceLinks.h"
#include "MapViewDrawer.h"
#include "UserLayerTestSupport.h"
#include "cvnAlarmEvent.h"
#include "cvnAlarmsComponent.h"
#include "cvnCManager.h"
#include "cvnSkinStyles.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTimer>

#include <array>
#include <thread>

namespace {

using namespace mapviewtest;
using namespace userlayertest;

constexpr uint16_t kMagenta = 0xF81F;
constexpr uint16_t kBlue = 0x001F;

// A plain fill in one colour; kind 1 is an area's style.
struct FillStyle : OneLevel<cvnSkin::AreaStyle5> {
    explicit FillStyle(uint16_t colour, uint32_t kind = 1) { FillArea(*this, colour, kind); }
};

class MapGeofenceAreasTest : public MapViewProviderTest {
protected:
    void SetUp() override
    {
        MapViewProviderTest::SetUp();
        Make();
        ASSERT_NE(provider().MapDraw(), nullptr);
        areas_.SetRenderer(provider().MapDraw());
    }
    void TearDown() override
    {
        areas_.SetRenderer(nullptr);
        MapViewProviderTest::TearDown();
    }

    MapViewDrawer& Drawer() { return dynamic_cast<MapServiceDrawer&>(engine().Drawer()).Drawer(); }
    // The list the renderer holds at the geofence's place, left there.
    MapAreaList* ListAt(int32_t id)
    {
        MapAreaList* list = draw().SwapAreaList(0, id, nullptr);
        draw().SwapAreaList(0, id, list);
        return list;
    }
    const Bitmap16& Frame()
    {
        draw().Invalidate(1);
        EnginePoint window;
        const Bitmap16* bitmap = draw().Draw(&window, 1);
        EXPECT_NE(bitmap, nullptr);
        return *bitmap;
    }
    static uint16_t Pixel(const Bitmap16& bitmap, int32_t x, int32_t y) { return bitmap.pixels[y * bitmap.width + x]; }
    static int32_t CountOf(const Bitmap16& bitmap, uint16_t colour)
    {
        int32_t count = 0;
        for (int32_t i = 0; i < bitmap.width * bitmap.height; ++i)
            count += bitmap.pixels[i] == colour ? 1 : 0;
        return count;
    }
    // One timer tick; the highlights the renderer then holds.
    size_t Tick()
    {
        areas_.OnBlinkingAreasTimer();
        return Drawer().HighlightCount();
    }

    // Made after the provider and gone before it.
    MapGeofenceAreas areas_;
};

TEST_F(MapGeofenceAreasTest, TheShowSettingsPickTheGeofencesWhoseFlagIsSet)
{
    QSignalSpy updated(&areas_, &MapGeofenceAreas::GeofencingSettingsUpdated);
    const struct {
        const char16_t* text;
        std::vector<uint16_t> shown;
    } cases[] = {
        {u"x|a,12,1|b,13,0|c,14,1", {12, 14}},
        {u"12,1", {}},                  // one part: the version only
        {u"1|a,12", {}},                // two fields
        {u"1|a,zz,1", {}},              // no number
        {u"1|a,12,on", {}},             // no flag
        {u"1||a,12,1|", {12}},          // empty parts are dropped
        {u"1|a,,12,1", {12}},           // and empty fields
        {u"1|a,65548,1", {12}},         // 16 bits of the id
        {u"1|a,12,1|a,12,1", {12, 12}},
        {u"", {}},
    };
    int emitted = 0;
    for (const auto& c : cases) {
        areas_.ApplyShowSettings(QString::fromUtf16(c.text));
        EXPECT_EQ(areas_.ShownIds(), c.shown) << QString::fromUtf16(c.text).toStdString();
        EXPECT_EQ(updated.count(), ++emitted);
    }
}

TEST_F(MapGeofenceAreasTest, ShownGeofencesAreDrawnInTheGeofenceStyleAndGivenBackWhenHidden)
{
    // The view settles with the first frame; the areas are placed on it.
    const Bitmap16& plain = Frame();
    ASSERT_EQ(CountOf(plain, kMagenta), 0);
    ASSERT_EQ(CountOf(plain, kBlue), 0);
    FillStyle own(kBlue);
    FillStyle geofence(kMagenta);
    MapAreaOutline first(ScreenRing(draw(), 40, 40, 120, 120), &own.variants);
    MapAreaOutline second(ScreenRing(draw(), 140, 180, 220, 280), &own.variants);
    std::array<MapAreaEntry*, 1> entries12{&first};
    std::array<MapAreaEntry*, 1> entries13{&second};
    MapAreaList list12{entries12.data(), 1};
    MapAreaList list13{entries13.data(), 1};
    draw().SwapAreaList(0, 12, &list12);
    draw().SwapAreaList(0, 13, &list13);
    areas_.SetAreaStyle(&geofence.variants);

    // 14 holds no list: nothing to replace there.
    areas_.ApplyShowSettings(QStringLiteral("1|1,12,1|1,13,0|1,14,1"));
    EXPECT_EQ(areas_.ReplacedIds(), std::vector<int32_t>{12});
    MapAreaList* copy = ListAt(12);
    ASSERT_NE(copy, &list12);
    ASSERT_NE(copy, nullptr);
    ASSERT_EQ(copy->count, 1);
    EXPECT_EQ(ListAt(13), &list13);
    EXPECT_EQ(ListAt(14), nullptr);
    const Bitmap16& shown = Frame();
    EXPECT_EQ(Pixel(shown, 80, 80), kMagenta);
    EXPECT_EQ(CountOf(shown, kMagenta), 80 * 80);
    EXPECT_EQ(Pixel(shown, 180, 230), kBlue);   // not shown: the renderer's own style
    EXPECT_EQ(CountOf(shown, kBlue), 80 * 100);

    // Off and on again: the own list comes back in between, and one copy stands at a time,
    // an id listed twice too.
    areas_.ApplyShowSettings(QStringLiteral("1|1,12,0"));
    EXPECT_TRUE(areas_.ReplacedIds().empty());
    EXPECT_EQ(ListAt(12), &list12);
    EXPECT_EQ(CountOf(Frame(), kMagenta), 0);
    areas_.ApplyShowSettings(QStringLiteral("1|1,12,1|1,12,1"));
    EXPECT_EQ(areas_.ReplacedIds(), std::vector<int32_t>{12});
    EXPECT_EQ(CountOf(Frame(), kMagenta), 80 * 80);
    areas_.RestoreGeofenceAreas();
    EXPECT_EQ(ListAt(12), &list12);
    EXPECT_EQ(CountOf(Frame(), kBlue), 80 * 80 + 80 * 100);

    // A renderer built since holds its own list there: restoring leaves it and only frees the
    // copy.
    areas_.OnGeofencingSettingsUpdated();
    MapAreaList rebuilt{entries12.data(), 1};
    draw().SwapAreaList(0, 12, &rebuilt);
    areas_.RestoreGeofenceAreas();
    EXPECT_EQ(ListAt(12), &rebuilt);
    EXPECT_TRUE(areas_.ReplacedIds().empty());

    // Without a renderer nothing is replaced.
    areas_.SetRenderer(nullptr);
    areas_.ApplyShowSettings(QStringLiteral("1|1,13,1"));
    EXPECT_TRUE(areas_.ReplacedIds().empty());
    EXPECT_EQ(ListAt(13), &list13);
    draw().SwapAreaList(0, 12, nullptr);
    draw().SwapAreaList(0, 13, nullptr);
}

// The skin seen by the style lookup.
class Skin final : public SkinStub {
public:
    const SymbolVariants* FindStyles(int category, int identifier) const override
    {
        return category == 0 && identifier == 77 ? styles : nullptr;
    }
    const SymbolVariants* styles = nullptr;
};

TEST_F(MapGeofenceAreasTest, TheGeofenceStyleIsTheSymbolsAreaEntryAndOnlyAnAreaStyle)
{
    // The symbol table seen by the style lookup.
    SymbolTables symbols;
    symbols.ids[{2, "GEOFENCE"}] = 77;
    Skin skin;
    FillStyle area(kMagenta);
    FillStyle line(kMagenta, 0);
    skin.styles = &area.variants;
    EXPECT_EQ(MapGeofenceAreas::FindAreaStyle(&symbols, &skin), &area.variants);
    skin.styles = &line.variants;
    EXPECT_EQ(MapGeofenceAreas::FindAreaStyle(&symbols, &skin), nullptr);
    SymbolVariants none;
    skin.styles = &none;
    EXPECT_EQ(MapGeofenceAreas::FindAreaStyle(&symbols, &skin), nullptr);
    skin.styles = &area.variants;
    symbols.ids[{2, "GEOFENCE"}] = 0;
    EXPECT_EQ(MapGeofenceAreas::FindAreaStyle(&symbols, &skin), nullptr);
    EXPECT_EQ(MapGeofenceAreas::FindAreaStyle(nullptr, &skin), nullptr);
    EXPECT_EQ(MapGeofenceAreas::FindAreaStyle(&symbols, nullptr), nullptr);
}

TEST_F(MapGeofenceAreasTest, TwoAlarmsASecondApartFlashFifteenTimesEachOnOneTimer)
{
    // Only entering and leaving flash.
    for (int32_t type : {0, 1, 3, 5})
        areas_.OnAlarmEvent(Alarm(type, 1, 2, 3));
    EXPECT_TRUE(areas_.BlinkingAreas().empty());
    EXPECT_EQ(areas_.BlinkTimer(), nullptr);

    QSignalSpy arrived(&areas_, &MapGeofenceAreas::GeofenceAlarmArrived);
    areas_.OnAlarmEvent(Alarm(2, 10, 11, 12));
    ASSERT_EQ(arrived.count(), 1);
    const auto first = arrived.at(0).at(0).value<BlinkingAreaID>();
    EXPECT_EQ(std::vector<int32_t>(first.area, first.area + 3), (std::vector<int32_t>{10, 11, 12}));
    EXPECT_EQ(first.remaining, 30);
    QTimer* timer = areas_.BlinkTimer();
    ASSERT_NE(timer, nullptr);
    EXPECT_TRUE(timer->isActive());
    EXPECT_EQ(timer->interval(), 500);

    std::vector<size_t> highlights;
    highlights.push_back(Tick());
    highlights.push_back(Tick());
    areas_.OnAlarmEvent(Alarm(4, 20, 21, 22));
    EXPECT_EQ(areas_.BlinkTimer(), timer);
    while (areas_.BlinkTimer() != nullptr && highlights.size() < 100) {
        highlights.push_back(Tick());
        if (highlights.size() == 31) {
            ASSERT_EQ(areas_.BlinkingAreas().size(), 1u);
            EXPECT_EQ(areas_.BlinkingAreas()[0].area[0], 20);
        }
    }
    // The first shows on ticks 1, 3 .. 29, the second on 3, 5 .. 31; the timer goes at the
    // tick that finds nothing left.
    std::vector<size_t> expected(33, 0);
    for (size_t tick = 1; tick <= 31; tick += 2)
        expected[tick - 1] = (tick >= 3 ? 1 : 0) + (tick <= 29 ? 1 : 0);
    EXPECT_EQ(highlights, expected);
    EXPECT_TRUE(areas_.BlinkingAreas().empty());
}

TEST_F(MapGeofenceAreasTest, EveryEventOfABurstOnTheBusFlashesItsArea)
{
    TestManager bus;
    auto* alarms = new cvnAlarmsComponent;
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_ALARMS, alarms), 0);
    {
        MapGeofenceAreas geofences;
        geofences.SetRenderer(provider().MapDraw());
        ASSERT_TRUE(geofences.SubscribeAlarms());
        QCoreApplication::sendPostedEvents(&geofences);
        EXPECT_TRUE(geofences.BlinkingAreas().empty());   // the item's empty value

        // The alarms worker publishes the crossings of one position one after another.
        std::thread worker([alarms] {
            for (int32_t area : {31, 32, 33})
                alarms->PublishGeofence(Alarm(2, area, area + 100, area + 200));
        });
        worker.join();
        QCoreApplication::sendPostedEvents(&geofences);
        ASSERT_EQ(geofences.BlinkingAreas().size(), 3u);
        for (int32_t i = 0; i < 3; ++i) {
            EXPECT_EQ(geofences.BlinkingAreas()[static_cast<size_t>(i)].area[0], 31 + i);
            EXPECT_EQ(geofences.BlinkingAreas()[static_cast<size_t>(i)].area[2], 231 + i);
        }
        geofences.OnBlinkingAreasTimer();
        EXPECT_EQ(Drawer().HighlightCount(), 3u);

        // Unsubscribed, nothing more arrives.
        geofences.UnsubscribeAlarms();
        alarms->PublishGeofence(Alarm(2, 34, 0, 0));
        QCoreApplication::sendPostedEvents(&geofences);
        EXPECT_EQ(geofences.BlinkingAreas().size(), 3u);

        // Events still queued when the receiver goes are dropped with it.
        ASSERT_TRUE(geofences.SubscribeAlarms());
        alarms->PublishGeofence(Alarm(2, 35, 0, 0));
    }
    QCoreApplication::sendPostedEvents();
    bus.Shutdown();
}

}  // namespace
