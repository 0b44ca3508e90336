// The marine charts' tide and current stations with the program's own start-up over the demo
// device: read from the open town map once the maps are open, offered as the place search's
// marine source and the tide tables' link, read again after a reload, and gone at the end.
#include "ChartStationInstallation.h"
#include "ChartStations.h"
#include "DemoDeviceTest.h"
#include "DemoPlaces.h"
#include "DemoRoot.h"
#include "HarmonicStations.h"
#include "MapManager.h"
#include "MarineObjectItems.h"
#include "SearchTypeDescriptors.h"
#include "SettingsStoreFixture.h"
#include "SystemManager.h"
#include "TescaManager.h"
#include "TideStationLink.h"
#include "TownMapSet.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnZephraManager.h"

#include <QDateTime>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <memory>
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

}  // namespace
