// The manager behind the application core's links: deletions and symbols for the map and the
// recording switches, the user-data half of the icon names, and the active track's area and
// perimeter for the navigation fields.
#include "UgdsManagerFixture.h"

#include "UgdsNavFieldsLink.h"
#include "UgdsStoreLinks.h"
#include "UgdsTrackFormat.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace UgdsManagerTesting {
namespace {

using UserDataObjects::UgdsIconResourcesLink;
using UserDataObjects::UgdsNavFieldsServices;
using UserDataObjects::UgdsUserDataStoreLink;

// The map's half of the icon names: answers every question with a marker of its own.
class MapHalf : public IIconResourcesLink {
public:
    QByteArray SetName(bool, int, int) override { return "map"; }
    int SetOfName(bool, int, const QByteArray&) override { return 77; }
    QPixmap SymbolIcon(int, int, int, int) override { return {}; }
};

TEST_F(ManagerTest, ActiveTrackAreaAndPerimeterForTheFields)
{
    UgdsManager& manager = Make();
    UgdsNavFieldsServices services(GetNavFieldsServices(), manager);
    QString text;
    EXPECT_FALSE(services.ActiveTrackProperty(0x20000, 45.0, 7.0, text));  // store closed
    ASSERT_TRUE(manager.Init(nullptr));

    // A square of about 1 km a side, recorded while the store runs.
    const double corners[][2] = {{45.0, 7.0}, {45.0, 7.0127}, {45.009, 7.0127}};
    uint32_t time = 1000000;
    for (const auto& corner : corners) {
        TrackPoint point;
        UgdsStorePoint_t units;
        point.lat = UgdsApi::LatToStoreUnits(units, corner[0]);
        point.lon = UgdsApi::LonToStoreUnits(units, corner[1]);
        point.time = time += 60;
        ASSERT_EQ(manager.Store()->TRK_AddActivePoint(point), 1);
    }
    // The position closes the square.
    ASSERT_TRUE(services.ActiveTrackProperty(0x20000, 45.009, 7.0, text));
    bool ok = false;
    const double area = text.toDouble(&ok);
    ASSERT_TRUE(ok) << text.toStdString();
    EXPECT_GT(area, 0.5e6);
    EXPECT_LT(area, 1.5e6);
    ASSERT_TRUE(services.ActiveTrackProperty(0x40000, 45.009, 7.0, text));
    EXPECT_GT(text.toDouble(), 3000.0);
    EXPECT_FALSE(services.ActiveTrackProperty(0x10000, 45.009, 7.0, text));
}

TEST_F(ManagerTest, StoreLinkClearsTheActiveTrackAndAnnouncesIt)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    TrackPoint point;
    point.lat = 0x40000000u;
    point.lon = 0x80000000u;
    point.time = 5000;
    ASSERT_EQ(manager.Store()->TRK_AddActivePoint(point), 1);
    ASSERT_EQ(manager.Store()->TRK_ReadTrackPoints(UgdsManager::kActiveTrackId, 0, 0, nullptr), 1);

    UgdsUserDataStoreLink link(manager);
    QSignalSpy changes(&manager, &UgdsManager::ObjectChangeNotify);
    const uint32_t active = UgdsManager::kActiveTrackId;
    EXPECT_EQ(link.DeleteObjects(0x80, &active, 1), 1);
    EXPECT_EQ(manager.Store()->TRK_ReadTrackPoints(UgdsManager::kActiveTrackId, 0, 0, nullptr), 0);
    ASSERT_EQ(changes.count(), 1);
    EXPECT_EQ(changes[0][1].toUInt(), active);

    // A waypoint that is not there: reported as not deleted.
    const uint32_t missing = UgdsIds::Make(UGDS_Object_e::Waypoint, 99);
    EXPECT_EQ(link.DeleteObjects(0x1, &missing, 1), 0);
    EXPECT_EQ(link.DeleteObjects(0x1, nullptr, 1), 0);
}

TEST_F(ManagerTest, IconNamesOfTheUserDataHalfComeFromTheSymbolFile)
{
    // One record: "Anchor", id 3, in table 0 (the layout of the symbol file, in short).
    std::string file(28 + 16, '\0');
    file[0] = 1;
    const uint32_t textStart = 28 + 16;
    for (int i = 0; i < 4; ++i)
        file[24 + i] = static_cast<char>((textStart >> (8 * i)) & 0xFF);
    file[28] = 1;       // name at offset 1 of the text area
    file[28 + 12] = 3;  // id
    file += std::string("\0Anchor\0", 8);
    WriteHost("HDD/APP/usr_symbols.bin", file);
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));

    MapHalf map;
    UgdsIconResourcesLink link(&map, manager);
    EXPECT_EQ(link.SetName(true, 0, 3), QByteArray("Anchor"));
    EXPECT_EQ(link.SetName(true, 0, 4), QByteArray());
    EXPECT_EQ(link.SetName(true, 0, 0x10003), QByteArray());
    EXPECT_EQ(link.SetOfName(true, 0, "anchor"), 3);
    EXPECT_EQ(link.SetOfName(true, 1, "anchor"), 0);
    // The map's half answers for the map.
    EXPECT_EQ(link.SetName(false, 0, 3), QByteArray("map"));
    EXPECT_EQ(link.SetOfName(false, 0, "anchor"), 77);

    UgdsUserDataStoreLink store(manager);
    EXPECT_EQ(store.FindSymbolByName(0, "ANCHOR"), 3);
    EXPECT_EQ(store.FindSymbolByName(0, QByteArray()), 0);
}

}  // namespace
}  // namespace UgdsManagerTesting
