// The symbol file's lookups, lists, defaults and icons, the store's two symbol callbacks, the
// queries and bulk reads, and the media query that a second process reads.
#include "UgdsManagerFixture.h"
#include "UgdsSymbolFile.h"

#include "UGDS.h"
#include "UgdsMediaPoints.h"
#include "UgdsRouteFormat.h"
#include "UgdsTrackFormat.h"
#include "cvnHost.h"
#include "testing/cvnHostPeerProcess.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

namespace UgdsManagerTesting {
namespace {
using UserDataObjects::SymbolEntry;

// Sorted by name without regard to case, as the lookups need.
const std::vector<std::vector<SymbolRow>> kTables = {
    {{"Anchor", "Waypoint", "", 3},
     {"Cluster", "Map", "", 5},
     {"Flag, Blue", "Waypoint", "Blue flag", 7},
     {"Geocache", "Geocache", "Traditional", 84},
     {"Waypoint", "Waypoint2", "", 9}},
    {{"Route line", "Trip", "", 50}, {"Track", "Trip", "Track line", 10}},
};

class SymbolTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ManagerTest::SetUp();
        WriteHost("HDD/APP/usr_symbols.bin", SymbolFile(kTables));
    }
    UgdsManager& Started()
    {
        UgdsManager& manager = Make();
        UgdsManager::SetInstance(&manager);
        EXPECT_TRUE(manager.Init(nullptr));
        return manager;
    }
};

TEST_F(SymbolTest, LookupsIgnoreCaseAndStayInTheirTable)
{
    UgdsManager& manager = Started();
    SymbolEntry entry;
    EXPECT_EQ(manager.FindSymbolByName(0, "anchor", &entry), 3);
    EXPECT_STREQ(entry.name, "Anchor");
    EXPECT_STREQ(entry.displayName, "Anchor");  // no display text: the name
    EXPECT_EQ(manager.FindSymbolByName(0, "ANCHOR", nullptr), 3);
    EXPECT_EQ(manager.FindSymbolByName(0, "fLAG, bLUE", &entry), 7);
    EXPECT_STREQ(entry.displayName, "Blue flag");
    for (const char* name : {"Anchor", "Cluster", "Flag, Blue", "Geocache", "Waypoint"})
        EXPECT_NE(manager.FindSymbolByName(0, name, nullptr), 0) << name;
    // Only in table 1.
    EXPECT_EQ(manager.FindSymbolByName(0, "Track", nullptr), 0);
    EXPECT_EQ(manager.FindSymbolByName(1, "track", nullptr), 10);
    EXPECT_EQ(manager.FindSymbolByName(0, "Anchors", nullptr), 0);
    EXPECT_EQ(manager.FindSymbolByName(0, "", nullptr), 0);
    EXPECT_EQ(manager.FindSymbolByName(0, nullptr, nullptr), 0);
    EXPECT_EQ(manager.FindSymbolByName(6, "Anchor", nullptr), 0);
    EXPECT_EQ(manager.FindSymbolByName(-1, "Anchor", nullptr), 0);

    SymbolEntry byId;
    byId.id = 84;
    ASSERT_TRUE(manager.GetSymbolById(0, byId));
    EXPECT_STREQ(byId.name, "Geocache");
    EXPECT_STREQ(byId.displayName, "Traditional");
    byId.id = 10;
    EXPECT_FALSE(manager.GetSymbolById(0, byId));
    EXPECT_TRUE(manager.GetSymbolById(1, byId));
    byId.id = 0;
    EXPECT_FALSE(manager.GetSymbolById(0, byId));
    byId.id = 3;
    EXPECT_FALSE(manager.GetSymbolById(6, byId));
}

TEST_F(SymbolTest, ListsByCategoryAndKind)
{
    UgdsManager& manager = Started();
    QVector<SymbolEntry> list;
    ASSERT_EQ(manager.GetSymbolList(0x1, list), 2);  // "Waypoint2" is another category
    EXPECT_EQ(list[0].id, 3);
    EXPECT_EQ(list[1].id, 7);
    EXPECT_EQ(manager.GetSymbolList(0x2, list), 1);
    EXPECT_EQ(manager.GetSymbolList(0x80, list), 2);
    EXPECT_STREQ(list[1].displayName, "Track line");
    EXPECT_EQ(manager.GetSymbolList(0x100, list), -1);
    EXPECT_TRUE(list.isEmpty());

    struct Kind {
        uint32_t kind;
        int table;
    };
    for (const Kind k : {Kind{0x1, 0}, Kind{0x2, 0}, Kind{0x4, 0}, Kind{0x10, 0}, Kind{0x40, 5}, Kind{0x200, 5},
                         Kind{0x80, 1}, Kind{0x100, 1}, Kind{0x1000, 1}, Kind{0x2000, 2}})
        EXPECT_EQ(UgdsManager::GetSymbolTableIndex(k.kind), k.table) << k.kind;
}

TEST_F(SymbolTest, DefaultSymbolsByKind)
{
    EXPECT_EQ(UgdsManager::GetDefaultSymbolId(0x2, 0), 0);  // no manager yet
    Started();
    struct Row {
        uint32_t kind;
        int variant;
        uint16_t id;
    };
    for (const Row r : {Row{0x2, 0, 84}, Row{0x4, 0, 12}, Row{0x8, 0, 10}, Row{0x80, 0, 10}, Row{0x1000, 0, 10},
                        Row{0x10, 0, 14}, Row{0x400, 0, 14}, Row{0x40, 0, 147}, Row{0x200, 0, 147},
                        Row{0x100, 0, 50}, Row{0x100, 1, 235}, Row{0x2000, 0, 1}, Row{0x20, 0, 0}})
        EXPECT_EQ(UgdsManager::GetDefaultSymbolId(r.kind, r.variant), r.id) << r.kind << "/" << r.variant;
    // Waypoints: the first of the recent symbols.
    EXPECT_EQ(UgdsManager::GetDefaultSymbolId(0x1, 0), 0);  // setting unreadable
    textSettings_[UgdsManager::kMruWaypointIcons] = QString();
    EXPECT_EQ(UgdsManager::GetDefaultSymbolId(0x1, 0), 0);
    textSettings_[UgdsManager::kMruWaypointIcons] = QStringLiteral("flag, blue;Anchor");
    EXPECT_EQ(UgdsManager::GetDefaultSymbolId(0x1, 0), 7);
    textSettings_[UgdsManager::kMruWaypointIcons] = QStringLiteral(";Anchor");
    EXPECT_EQ(UgdsManager::GetDefaultSymbolId(0x1, 0), 0);
}

TEST_F(SymbolTest, PixmapsFallBackToTheKindsDefault)
{
    UgdsManager& manager = Started();
    EXPECT_TRUE(manager.GetSymbolPixmap(0x2, 0, 16, 16).isNull());
    EXPECT_TRUE(pixmapCalls_.empty());

    // Only the default geocache icon is drawable.
    drawable_ = [](int store, int set, int symbol) { return store == 1 && set == 4 && symbol == 84; };
    const QPixmap fallback = manager.GetSymbolPixmap(0x2, 999, 20, 12);
    EXPECT_EQ(fallback.size(), QSize(20, 12));
    ASSERT_EQ(pixmapCalls_.size(), 2u);
    EXPECT_EQ(pixmapCalls_[0].symbol, 999);
    EXPECT_EQ(pixmapCalls_[1].symbol, 84);

    // Stores and sets by kind: polygons in the user-data skin, set 0; routes in set 1.
    pixmapCalls_.clear();
    drawable_ = [](int, int, int) { return true; };
    manager.GetSymbolPixmap(0x2000, 5, 8, 8);
    manager.GetSymbolPixmap(0x100, 5, 8, 8);
    manager.GetSymbolPixmap(0x10, 5, 8, 8);
    ASSERT_EQ(pixmapCalls_.size(), 3u);
    EXPECT_EQ(pixmapCalls_[0].store, 0);
    EXPECT_EQ(pixmapCalls_[0].set, 0);
    EXPECT_EQ(pixmapCalls_[1].store, 1);
    EXPECT_EQ(pixmapCalls_[1].set, 1);
    EXPECT_EQ(pixmapCalls_[2].store, 0);
    EXPECT_EQ(pixmapCalls_[2].set, 4);
}

TEST_F(SymbolTest, SymbolCallbackAsTheStoreCallsIt)
{
    UgdsManager& manager = Started();
    // The store asked for "CLUSTER" while it started.
    EXPECT_EQ(manager.Store()->Engine()->ClusterSymbol(), 5);

    uint16_t out = 0;
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x2, u"geocache", &out), 84);
    EXPECT_EQ(out, 84);
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x80, u"TRACK", &out), 10);
    // Unknown, empty and overlong names get the kind's default.
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x4, u"Nothing", &out), 12);
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x100, u"", &out), 50);
    const std::u16string longName(300, u'A');
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x2, longName.c_str(), &out), 84);
    // Shapes are the import styles'; without an import, 0 (the store's own default style).
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x2000, u"Anchor", &out), 0);
    EXPECT_EQ(out, 0);

    // A GPX file read by the store meets its symbol names through the callback.
    const char* gpx = "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"45\" lon=\"7\"><name>P</name>"
                      "<sym>flag, blue</sym></wpt></gpx>";
    const UgdsManager::UgdsID_t id = manager.Store()->CP_Update(0, gpx);
    ASSERT_NE(id, 0u) << manager.GetLastError();
    UgdsCellPoint point;
    ASSERT_EQ(manager.Store()->CP_GetShortInfo(id, point), 1);
    EXPECT_EQ(point.symbol, 7);
}

TEST_F(SymbolTest, IconReferenceCallbackBounds)
{
    uint16_t number = 0;
    char text[120] = {};
    UgdsManager::IconReferenceCallback(nullptr, 0x1, &number, text);
    EXPECT_EQ(number, 0);
    number = 9;
    UgdsManager::IconReferenceCallback(nullptr, 0x1, &number, nullptr);
    EXPECT_EQ(number, 0);
    // A buffer without a terminator is read no further than its 120 bytes.
    std::memset(text, 'x', sizeof(text));
    number = 0;
    UgdsManager::IconReferenceCallback(nullptr, 0x1, &number, text);
    EXPECT_EQ(number, 0);
    // A number becomes a terminated text within the buffer.
    std::memset(text, 'x', sizeof(text));
    number = 3;
    UgdsManager::IconReferenceCallback(nullptr, 0x1, &number, text);
    EXPECT_NE(std::memchr(text, 0, sizeof(text)), nullptr);
}

TEST_F(SymbolTest, BrokenFileLeavesEveryTableEmpty)
{
    const std::string whole = SymbolFile(kTables);
    WriteHost("HDD/APP/usr_symbols.bin", whole.substr(0, 40));  // shorter than its tables
    UgdsManager& manager = Started();
    EXPECT_EQ(manager.FindSymbolByName(0, "Anchor", nullptr), 0);
    QVector<SymbolEntry> list;
    EXPECT_EQ(manager.GetSymbolList(0x1, list), 0);
    uint16_t out = 0;
    EXPECT_EQ(UgdsManager::SymbolCallback(&manager, 0x2, u"Geocache", &out), 84);
}

// --- queries and bulk reads ---

TEST_F(SymbolTest, SearchCopiesTheResultAndReleasesIt)
{
    UgdsManager& manager = Started();
    QVector<UgdsManager::UgdsID_t> ids{1, 2};
    EXPECT_FALSE(manager.Search(QString(), ids));
    EXPECT_TRUE(ids.isEmpty());
    for (const char* name : {"B", "A"}) {
        const std::string gpx = std::string("<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"45\" lon=\"7\"><name>") +
                                name + "</name></wpt></gpx>";
        ASSERT_NE(manager.Store()->CP_Update(0, gpx.c_str()), 0u);
    }
    ASSERT_TRUE(manager.Search(QStringLiteral("SEARCH(WAYPOINTS),SORT_BY(NAME)"), ids));
    EXPECT_EQ(ids.size(), 2);
    // Released: a second query runs.
    EXPECT_TRUE(manager.Search(QStringLiteral("search(waypoints), sort_by(name)"), ids));
    EXPECT_FALSE(manager.Search(QStringLiteral("SEARCH(NOTHING)"), ids));
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(manager.GetLastError(), 3);
}

TEST_F(SymbolTest, BulkReadsOfEmptyAndMissingObjects)
{
    UgdsManager& manager = Started();
    QVector<RoutePoint> routePoints(3);
    EXPECT_FALSE(manager.ReadRoutePoints(0, routePoints));
    EXPECT_TRUE(routePoints.isEmpty());
    QVector<TrackPoint> trackPoints(3);
    // The active track exists from the start, without points.
    EXPECT_TRUE(manager.ReadTrackPoints(UgdsManager::kActiveTrackId, trackPoints));
    EXPECT_TRUE(trackPoints.isEmpty());
    EXPECT_FALSE(manager.ReadTrackPoints(0, trackPoints));

    TrackPoint points[3];
    for (uint32_t i = 0; i < 3; ++i) {
        points[i].lon = 0x80000000u + 1000 * i;
        points[i].lat = 0x40000000u;
        points[i].time = 1000000 + i;
    }
    const std::string info = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <trk>\r\n    <name>T1</name>\r\n"
                             "</trk>\r\n</gpx>";
    const uint32_t track = manager.Store()->TRK_CreateTrack(u"T1.gpx", info.c_str(), info.size(), points, 3, 0);
    ASSERT_NE(track, 0u) << manager.GetLastError();
    ASSERT_TRUE(manager.ReadTrackPoints(track, trackPoints));
    ASSERT_EQ(trackPoints.size(), 3);
    EXPECT_EQ(trackPoints[2].time, 1000002u);

    char16_t path[260] = {};
    EXPECT_EQ(manager.Store()->CP_GetObjectFilePath(0x80, track, path), 1);
    EXPECT_TRUE(std::u16string(path).find(u"\\HDD\\USR\\TRK\\") == 0) << cvnHost::ToUtf8(path);
    // The active track has no file of its own.
    EXPECT_EQ(manager.Store()->CP_GetObjectFilePath(0x80, UgdsManager::kActiveTrackId, path), 0);

    const std::string routeText = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
                                  "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <rte>\r\n    <name>R1</name>\r\n"
                                  "  </rte>\r\n</gpx>";
    RoutePoint stops[2];
    for (uint32_t i = 0; i < 2; ++i) {
        UgdsStorePoint_t units;
        stops[i].lat = UgdsApi::LatToStoreUnits(units, 46.5 + 0.01 * i);
        stops[i].lon = UgdsApi::LonToStoreUnits(units, 7.25);
        stops[i].name[0] = u'A' + static_cast<char16_t>(i);
    }
    const uint32_t route = manager.Store()->RTE_ExportGpx(u"R1.gpx", routeText.data(), routeText.size(), stops, 2);
    ASSERT_NE(route, 0u) << manager.GetLastError();
    ASSERT_TRUE(manager.ReadRoutePoints(route, routePoints));
    ASSERT_EQ(routePoints.size(), 2);
    EXPECT_EQ(routePoints[1].name[0], u'B');
    EXPECT_EQ(manager.Store()->CP_GetObjectFilePath(0x100, route, path), 1);
    EXPECT_TRUE(std::u16string(path).find(u"\\HDD\\USR\\RTE\\") == 0) << cvnHost::ToUtf8(path);
    // A track's id given as a route: refused.
    EXPECT_EQ(manager.Store()->CP_GetObjectFilePath(0x100, track, path), 0);
}

// --- media points ---

constexpr char kTag[] = "[N4550000E00725000T3B9ACA00H006400]";

class MediaTest : public SymbolTest {
protected:
    QString File(const std::string& relative)
    {
        WriteHost(relative, "media");
        QString device = QStringLiteral("\\") + QString::fromStdString(relative);
        device.replace(QLatin1Char('/'), QLatin1Char('\\'));
        return device;
    }
    const std::string name_ = "MediaPointsExchangeFile." + std::to_string(::getpid());
};

TEST_F(MediaTest, QueryIsPublishedForASecondProcess)
{
    otherIni_[QStringLiteral("HddRoot")] = QStringLiteral("\\HDD\\");
    UgdsManager& manager = Started();
    const QString picture = File("HDD/USR/IMG/a" + std::string(kTag) + ".jpg");
    const QString sound = File("HDD/USR/SND/b" + std::string(kTag) + ".mp3");
    ASSERT_EQ(manager.AddMediaPoint(picture, UgdsMediaType::kPicture), 1);
    ASSERT_EQ(manager.AddMediaPoint(sound, UgdsMediaType::kSound), 1);
    EXPECT_EQ(manager.AddMediaPoint(QString(), UgdsMediaType::kSound), 0);

    const QString shared = QString::fromStdString(name_);
    // Without a sort part nothing reaches the store.
    EXPECT_EQ(manager.QueryMediaPoints(shared, QStringLiteral("SEARCH (PICTURES)")), 0);
    EXPECT_EQ(manager.QueryMediaPoints(shared, QStringLiteral("SORT_BY (DATE)")), 0);
    ASSERT_EQ(manager.QueryMediaPoints(shared, QStringLiteral("SEARCH (PICTURES), SORT_BY (DATE)")), 1)
        << manager.GetLastError();

    const std::string out = Host("names.txt");
    {
        cvnHostTesting::PeerProcess peer(CVN_MEDIA_NAMES_READER, {name_, out});
        ASSERT_TRUE(peer.Started());
        EXPECT_EQ(peer.Wait(), 0);
    }
    // One entry at 4 + 4 x 1: the picture's path as the store keeps it (no leading separator).
    EXPECT_EQ(ReadHost("names.txt"), "8 " + picture.mid(1).toStdString() + "\n");
    EXPECT_EQ(manager.ReleaseMediaQuery(1), 1);

    EXPECT_EQ(manager.DeleteMediaPointByPath(picture), 1);
    EXPECT_EQ(manager.DeleteMediaPointByPath(picture), 0);
}

TEST_F(MediaTest, NamesAndPointsOfMediaFiles)
{
    UgdsManager& manager = Started();
    UgdsMediaTag tag;
    ASSERT_EQ(manager.GetMediaPointInfo(QStringLiteral("\\HDD\\a") + QString::fromLatin1(kTag) + ".jpg", tag), 1);
    EXPECT_EQ(manager.BuildMediaPointName(tag), QString::fromLatin1(kTag));
    EXPECT_EQ(manager.GetMediaPointInfo(QStringLiteral("\\HDD\\plain.jpg"), tag), 0);

    TrackPoint point;
    EXPECT_TRUE(manager.GetCurrentPoint(point));
    EXPECT_EQ(point.lon, 11u);
    EXPECT_EQ(point.lat, 22u);
    EXPECT_EQ(point.time, 33u);
    EXPECT_EQ(point.flags >> 8, 44);
}

TEST_F(MediaTest, MediaGpxHoldsThePointsOfTheTypes)
{
    UgdsManager& manager = Started();
    ASSERT_EQ(manager.AddMediaPoint(File("HDD/USR/IMG/a&b" + std::string(kTag) + ".jpg"), UgdsMediaType::kPicture), 1);
    ASSERT_EQ(manager.AddMediaPoint(File("HDD/USR/SND/s" + std::string(kTag) + ".mp3"), UgdsMediaType::kSound), 1);
    EXPECT_EQ(manager.WriteMediaGpx(QString(), UgdsMediaType::kPicture), 0);
    ASSERT_EQ(manager.WriteMediaGpx(QStringLiteral("\\HDD\\media.gpx"), UgdsMediaType::kPicture), 1);
    const std::string gpx = ReadHost("HDD/media.gpx");
    EXPECT_NE(gpx.find("<cvn:media>HDD\\USR\\IMG\\a&amp;b"), std::string::npos) << gpx;
    EXPECT_EQ(gpx.find(".mp3"), std::string::npos);
    EXPECT_NE(gpx.find("lat=\"45.5"), std::string::npos);
}

}  // namespace
}  // namespace UgdsManagerTesting
