// The marine charts' tide and current stations with the program's own start-up over the demo
// device: read from the open town map once the maps are open, offered as the place search's
// marine source and the tide tables' link, read again after a reload, and gone at the end.
#include "ChartStationInstallation.h"
#include "ChartStations.h"
#include "CvnMapViewProvider.h"
#include "DemoDeviceTest.h"
#include "DemoPlaces.h"
#include "DemoRoot.h"
#include "HarmonicStations.h"
#include "LinearMapView.h"
#include "MapEngineQuickInfoObjects.h"
#include "MapManager.h"
#include "MarineObjectItems.h"
#include "SearchTypeDescriptors.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "cvnMapQuickInfo.h"
#include "TescaManager.h"
#include "TideStationLink.h"
#include "TownMapSet.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <tuple>
#include <string>

namespace {

using ns_MapManager::MapManager;
using ChartStationStartup = DemoDeviceTest;

// The written stations, found in the marine source of the running program by their group.
void ExpectTheTownsStations()
{
    const ns_PlaceSearch::MarineObjectSource_Ptr source = ns_PlaceSearch::GetMarineObjectSource(50);
    ASSERT_TRUE(source);
    ASSERT_EQ(source->GetGroupNames().size(), 2);
    const std::vector<tides::HarmonicStation> written = demo::TownStations(town::MakeScene(cvnDemoRoot::kTownSeed));
    ASSERT_EQ(written.size(), 2u);
    for (const tides::HarmonicStation& station : written) {
        SCOPED_TRACE(station.name.toStdString());
        const QString group = station.kind == tides::HarmonicStation::kTideKind ? source->GetTideGroupName()
                                                                                : source->GetCurrentGroupName();
        ASSERT_EQ(source->Search(nullptr, group, {station.longitude, station.latitude}, 100),
                  ns_PlaceSearch::MarineObjectSource::kSearchCompleteAll);
        QList<ns_PlaceSearch::IMarineChartObject_Ptr> found;
        source->GetResults(found);
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->GetName(), station.name);
        EXPECT_EQ(found[0]->GetKind(), station.kind);
        EXPECT_NEAR(found[0]->GetLatitude(), station.latitude, 1e-6);
        EXPECT_NEAR(found[0]->GetLongitude(), station.longitude, 1e-6);

        // The tide tables' link reads the day from the chart's constants.
        ITideStationLink* link = GetTideStationLink();
        ASSERT_NE(link, nullptr);
        TideCurrentStationInfo info;
        const ns_PlaceSearch::ISearchableMapObject_Ptr item(new ns_PlaceSearch::CMarineObjectItem(found[0]));
        ASSERT_TRUE(link->GetStationInfo(item, info));
        cvnHost::SystemTime date;
        date.year = 2027;
        date.month = 1;
        date.day = 2;
        const tides::DayEvents expected =
            tides::PredictDay(station, static_cast<double>(QDateTime(QDate(2027, 1, 2), QTime(0, 0), Qt::UTC).toSecsSinceEpoch()));
        if (station.kind == tides::HarmonicStation::kTideKind) {
            ASSERT_TRUE(info.tides);
            std::vector<TideEvent> lows;
            std::vector<TideEvent> highs;
            info.tides->GetEvents(date, lows, highs);
            EXPECT_EQ(highs.size(), expected.highs.size());
            EXPECT_EQ(lows.size(), expected.lows.size());
            EXPECT_GE(highs.size(), 1u);
        } else {
            ASSERT_TRUE(info.currents);
            std::vector<CurrentEvent> floods;
            std::vector<CurrentEvent> ebbs;
            std::vector<CurrentEvent> slacks;
            info.currents->GetEvents(date, floods, ebbs, slacks);
            EXPECT_EQ(slacks.size(), expected.slacks.size());
            EXPECT_GE(slacks.size(), 3u);
        }
    }
}

TEST_F(ChartStationStartup, TheStationsFollowTheOpenMapsFromStartThroughAReloadToTheEnd)
{
    auto system = std::make_unique<SystemManager>();
    MapManager* maps = system->GetTescaManager()->GetMapManager();
    ASSERT_NE(maps, nullptr);
    auto installation = std::make_unique<ChartStationInstallation>(*system);
    EXPECT_EQ(GetTideStationLink(), nullptr) << "nothing before the maps open";
    EXPECT_FALSE(ns_PlaceSearch::GetMarineObjectSource(50));

    QSignalSpy complete(system.get(), &SystemManager::InitializationComplete);
    ASSERT_TRUE(system->StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    int state = -1;
    ASSERT_TRUE(system->CompleteInitialization(state));
    ASSERT_NO_FATAL_FAILURE(ExpectTheTownsStations());

    // While the maps close there are no stations; the reopened list has the town's again, and
    // the second map, which has no chart, adds none.
    bool emptyWhileReloading = false;
    QObject::connect(maps, &MapManager::MapsReloading, maps,
                     [&] { emptyWhileReloading = GetTideStationLink() == nullptr && !ns_PlaceSearch::GetMarineObjectSource(50); },
                     Qt::DirectConnection);
    std::string error;
    ASSERT_TRUE(cvnDemoRoot::WriteSecondDemoMap(root_, cvnDemoRoot::kMapFolder, error)) << error;
    QSignalSpy reloaded(maps, &MapManager::MapsReloaded);
    const QString choice = QStringLiteral("%1|%2||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath),
                                                                   QString::fromLatin1(cvnDemoRoot::kSecondMapPath));
    const std::u16string wide = choice.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting, cvnCSettingValue(wide.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 1; }));
    EXPECT_TRUE(emptyWhileReloading);
    EXPECT_EQ(ChartStationInstallation::ReadStations(cvnZephraManager::GetDbEngine()).size(), 2u);
    ASSERT_NO_FATAL_FAILURE(ExpectTheTownsStations());

    // Only the second map: no chart, so neither the service nor the link.
    const QString second = QStringLiteral("%1|||||||||").arg(QString::fromLatin1(cvnDemoRoot::kSecondMapPath));
    const std::u16string secondOnly = second.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting,
                                                              cvnCSettingValue(secondOnly.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 2; }));
    EXPECT_EQ(GetTideStationLink(), nullptr);
    EXPECT_FALSE(ns_PlaceSearch::GetMarineObjectSource(50));

    const QString town = QStringLiteral("%1|||||||||").arg(QString::fromLatin1(cvnDemoRoot::kTownMapPath));
    const std::u16string townOnly = town.toStdU16String();
    ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(MapManager::kMapFilesSetting,
                                                              cvnCSettingValue(townOnly.c_str())), 0);
    ASSERT_TRUE(settingstest::ProcessUntil([&] { return reloaded.count() == 3; }));
    EXPECT_NE(GetTideStationLink(), nullptr);

    installation->Uninstall();
    EXPECT_EQ(GetTideStationLink(), nullptr);
    EXPECT_FALSE(ns_PlaceSearch::GetMarineObjectSource(50));
    installation.reset();
    system.reset();
}

// A tap on the map at a station picks it as a map-engine object through the service the
// start-up installed; a tap away from every station, or once the stations are gone, picks none.
TEST_F(ChartStationStartup, ATapOnTheMapNearAStationPicksItAndItsTableOpens)
{
    auto system = std::make_unique<SystemManager>();
    auto installation = std::make_unique<ChartStationInstallation>(*system);
    QSignalSpy complete(system.get(), &SystemManager::InitializationComplete);
    ASSERT_TRUE(system->StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    int state = -1;
    ASSERT_TRUE(system->CompleteInitialization(state));
    CvnMapViewProvider* view = system->GetTescaManager()->GetMapViewProvider();
    ASSERT_NE(view, nullptr);

    const std::vector<tides::HarmonicStation> written = demo::TownStations(town::MakeScene(cvnDemoRoot::kTownSeed));
    ASSERT_EQ(written.size(), 2u);
    // The map at about 2 m a pixel around the gauge, north up: the stations some 50 px apart.
    LinearMapView map(written[0].longitude, written[0].latitude, 0.000018);
    MapEngineQuickInfoObjects objects(map);
    cvnMapQuickInfoServices services;
    services.view = &map;
    services.objects = &objects;
    cvnMapQuickInfo info(services);
    const auto screenOf = [&](const tides::HarmonicStation& station) {
        return map.GeoToScreen(station.longitude, station.latitude);
    };
    for (const tides::HarmonicStation& station : written) {
        SCOPED_TRACE(station.name.toStdString());
        const QPoint at = screenOf(station);
        const QPoint other = screenOf(written[&station == &written[0] ? 1 : 0]);
        // Taps around the point within the reach of the pick.
        for (const QPoint offset : {QPoint(0, 0), QPoint(12, -9), QPoint(-19, 19)}) {
            const QPoint tap = at + offset;
            info.PickAt(tap);
            EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapEngineObject) << offset.x() << "," << offset.y();
            EXPECT_EQ(info.GetName(), station.name) << offset.x() << "," << offset.y() << " at " << at.x() << "," << at.y()
                                                    << ", the other at " << other.x() << "," << other.y();
            const ns_PlaceSearch::ISearchableMapObject_Ptr object = info.GetObjectPointer();
            ASSERT_NE(object, nullptr);
            // What the map's details open: the station's table from the tide tables' link.
            TideCurrentStationInfo table;
            ASSERT_NE(GetTideStationLink(), nullptr);
            EXPECT_TRUE(GetTideStationLink()->GetStationInfo(object, table));
            EXPECT_TRUE(station.kind == tides::HarmonicStation::kTideKind ? table.tides != nullptr
                                                                           : table.currents != nullptr);
        }
        // Just past the pick's reach, on the side away from the other station.
        const int side = other.y() > at.y() ? -1 : 1;
        info.PickAt(at + QPoint(0, side * cvnMapQuickInfo::kPickTolerance));
        EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
        EXPECT_EQ(info.GetObjectPointer(), nullptr);
    }
    // Zoomed out, one tap between them reaches both: the one nearer the tap is picked, the
    // other is the nearest-objects list's second entry.
    {
        LinearMapView wide(written[0].longitude, written[0].latitude, 0.00004);
        MapEngineQuickInfoObjects wideObjects(wide);
        cvnMapQuickInfoServices wideServices;
        wideServices.view = &wide;
        wideServices.objects = &wideObjects;
        cvnMapQuickInfo wideInfo(wideServices);
        const QPoint gauge = wide.GeoToScreen(written[0].longitude, written[0].latitude);
        const QPoint channel = wide.GeoToScreen(written[1].longitude, written[1].latitude);
        for (const auto& [tap, nearer, farther] : {std::tuple{gauge + (channel - gauge) / 3, 0, 1},
                                                   std::tuple{channel - (channel - gauge) / 3, 1, 0}}) {
            wideInfo.PickAt(tap);
            EXPECT_EQ(wideInfo.kind, cvnMapQuickInfo::kMapEngineObject);
            EXPECT_EQ(wideInfo.GetName(), written[nearer].name);
            wideInfo.SetListMode(INearestObjectsProvider::kMapEngineObjects);
            QList<INearestObject*>* list = wideInfo.GetNearestObjects(~0);
            ASSERT_EQ(list->size(), 2);
            EXPECT_EQ(list->at(1)->GetName(), written[farther].name);
        }
    }
    const QPoint gauge = screenOf(written[0]);

    // The objects ask the service at each tap: the stations come and go with the maps, and
    // the objects made before follow.
    ChartStationInstallation::Remove();
    info.PickAt(gauge);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    ChartStationInstallation::Install();
    info.PickAt(gauge);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapEngineObject);
    EXPECT_EQ(info.GetName(), written[0].name);
    // The stations are no source of the program's quick information of their own.
    EXPECT_EQ(ProviderQuickInfo(*view).Objects(), nullptr);
    // Gone at the end: none is left.
    installation->Uninstall();
    info.PickAt(gauge);
    EXPECT_EQ(info.kind, cvnMapQuickInfo::kMapPoint);
    EXPECT_EQ(info.GetObjectPointer(), nullptr);
    installation.reset();
    system.reset();
}

}  // namespace
