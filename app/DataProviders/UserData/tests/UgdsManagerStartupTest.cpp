// The user-data manager's start-up on a real store: roots, limits, the store's start-up words,
// the path text, a second and a failed start; free space before new objects; the visibility
// settings in the store's mask; one rebuild however often it is asked for.
#include "UgdsManagerFixture.h"

#include "TescaManager.h"
#include "UGDS.h"
#include "IMessageBox.h"
#include "UgdsSubscriber.h"
#include "UgdsTrackFormat.h"
#include "cvnHostDevice.h"

#include "ProgressScreen.h"

#include <QApplication>
#include <QCoreApplication>
#include <QSignalSpy>
#include <QtTest/QTest>

#include <gtest/gtest.h>

#include <string>

namespace UgdsManagerTesting {
namespace {

constexpr uint64_t kMiB = 1024 * 1024;

std::u16string U16(const QString& text) { return text.toStdU16String(); }

// --- Init ---

struct InitRow {
    const char* name;
    QString hddPath;
    QString expectedRoot;
    QString maxWaypoints;  // empty: key absent
    int expectedWaypoints;
};

class InitTable : public ManagerTest, public ::testing::WithParamInterface<InitRow> {};

TEST_P(InitTable, RootsAndLimitsReachTheStore)
{
    const InitRow& row = GetParam();
    ini_[QStringLiteral("HddPath")] = row.hddPath;
    if (!row.maxWaypoints.isEmpty())
        ini_[QStringLiteral("MaxWaypointsCount")] = row.maxWaypoints;
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr)) << manager.GetLastError();
    EXPECT_EQ(manager.HddRoot(), row.expectedRoot);
    EXPECT_EQ(manager.SdRoot(), QStringLiteral("\\SDMMC\\USR\\"));
    EXPECT_EQ(manager.GetMaxCount(UGDS_Object_e::Waypoint), row.expectedWaypoints);
    EXPECT_EQ(manager.Store()->Engine()->Params().maxWaypoints, static_cast<uint32_t>(row.expectedWaypoints));
    EXPECT_EQ(manager.Store()->Engine()->Path(21), U16(row.expectedRoot + QStringLiteral("UGDS.BIN")));
}

INSTANTIATE_TEST_SUITE_P(
    Rows, InitTable,
    ::testing::Values(InitRow{"bare", "HDD\\USR", "\\HDD\\USR\\", "", 10000},
                      InitRow{"trailing", "HDD\\USR\\", "\\HDD\\USR\\", "", 10000},
                      InitRow{"raised", "HDD\\USR", "\\HDD\\USR\\", "20000", 10000},
                      InitRow{"lowered", "HDD\\USR", "\\HDD\\USR\\", "5000", 5000},
                      InitRow{"zero", "HDD\\USR", "\\HDD\\USR\\", "0", 10000},
                      InitRow{"negative", "HDD\\USR", "\\HDD\\USR\\", "-5", 10000},
                      InitRow{"text", "HDD\\USR", "\\HDD\\USR\\", "abc", 10000},
                      InitRow{"leadingNumber", "HDD\\USR", "\\HDD\\USR\\", " 7000 points", 7000},
                      InitRow{"huge", "HDD\\USR", "\\HDD\\USR\\", "99999999999999", 10000}),
    [](const ::testing::TestParamInfo<InitRow>& info) { return std::string(info.param.name); });

TEST_F(ManagerTest, InitSetsTheStartupWordsAndCallbacks)
{
    ini_[QStringLiteral("MaxTracksCount")] = QStringLiteral("100");
    ini_[QStringLiteral("MaxRoutePointsCount")] = QStringLiteral("300");
    ini_[QStringLiteral("DiskCacheBlocksCount")] = QStringLiteral("64");
    sdCardPresent_ = true;
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    const UgdsInitParams_t& p = manager.Store()->Engine()->Params();
    EXPECT_EQ(p.clientWord0, 1);
    EXPECT_EQ(p.clientWord1, 80);
    EXPECT_EQ(p.batEntries, 0x40000u);  // key absent
    EXPECT_EQ(p.cacheSlots, 64u);
    EXPECT_EQ(p.trackSlots, 102u);
    EXPECT_EQ(p.routeSlots, 502u);
    EXPECT_EQ(p.pointsPerTrack, 50000u);
    EXPECT_EQ(p.pointsPerRoute, 300u);
    EXPECT_EQ(p.maxGeocaches, 10000u);
    EXPECT_EQ(p.mountedStorages, 3u);
    EXPECT_EQ(p.addressIndexing, 0);
    EXPECT_EQ(p.user, &manager);
    EXPECT_NE(p.symbolLookup, nullptr);
    EXPECT_NE(p.symbolName, nullptr);
    EXPECT_NE(p.progress, nullptr);
    EXPECT_NE(p.storageFull, nullptr);
    EXPECT_NE(p.mediaList, nullptr);
    EXPECT_NE(p.head, nullptr);
    // Words the manager leaves keep the store's defaults.
    EXPECT_EQ(p.blockSize, 4096u);
    EXPECT_EQ(p.heapSize, 0x400000u);
    EXPECT_EQ(manager.Store()->Engine()->Path(22), u"\\HDD\\USR\\TRK\\ActiveTrack.bin");
    EXPECT_EQ(manager.Store()->Engine()->Path(26), u"\\HDD\\USR\\AB\\AddressBook.abx");
    // A key the ini file lacks gives an empty path.
    EXPECT_EQ(manager.Store()->Engine()->Path(23), u"");
}

TEST_F(ManagerTest, PathTextListsTheChosenStorageFirst)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    const std::vector<UgdsTesting::PathKey> keys = UgdsTesting::StandardPathKeys();
    EXPECT_EQ(U16(manager.BuildMutablePaths(false)), UgdsTesting::BuildMutablePaths(keys, false));
    EXPECT_EQ(U16(manager.BuildMutablePaths(true)), UgdsTesting::BuildMutablePaths(keys, true));

    // A key missing on one storage drops its group.
    ini_.remove(QStringLiteral("GcFolder"));
    std::vector<UgdsTesting::PathKey> fewer = keys;
    fewer.erase(fewer.begin() + 1);
    EXPECT_EQ(U16(manager.BuildMutablePaths(true)), UgdsTesting::BuildMutablePaths(fewer, true));
}

TEST_F(ManagerTest, WithTheCardSettingTheStoreStartsOnTheCardFolders)
{
    settings_[UgdsManager::kUseSdCard] = 1;
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    EXPECT_TRUE(manager.UsesSdCard());
    EXPECT_EQ(manager.Store()->Engine()->Params().mountedStorages, 1u);  // no card present
}

TEST_F(ManagerTest, SecondInitChangesNothing)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    ini_[QStringLiteral("HddPath")] = QStringLiteral("OTHER");
    LogLines log;
    EXPECT_FALSE(manager.Init(&log));
    EXPECT_TRUE(log.lines.empty());
    EXPECT_EQ(manager.HddRoot(), QStringLiteral("\\HDD\\USR\\"));
    EXPECT_EQ(manager.Store()->GetCount(UGDS_Object_e::Waypoint), 0);
}

TEST_F(ManagerTest, MissingRootFailsBeforeTheStore)
{
    ini_.remove(QStringLiteral("SdPath"));
    UgdsManager& manager = Make();
    LogLines log;
    EXPECT_FALSE(manager.Init(&log));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_EQ(log.lines[0], QStringLiteral("Error: Invalid UGDS initialization path(s)!\r\n"));
    EXPECT_TRUE(manager.HddRoot().isEmpty());
    EXPECT_TRUE(manager.SdRoot().isEmpty());
    EXPECT_FALSE(manager.Store()->Engine()->Initialised());
}

TEST_F(ManagerTest, RefusedStoreClearsTheRootsAndMayBeTriedAgain)
{
    ini_.remove(QStringLiteral("BinFile"));  // the store opens no block file
    UgdsManager& manager = Make();
    LogLines log;
    EXPECT_FALSE(manager.Init(&log));
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_TRUE(log.lines[0].startsWith(QStringLiteral("UGDS Initialization error!Error code: "))) << log.lines[0].toStdString();
    EXPECT_TRUE(manager.HddRoot().isEmpty());
    EXPECT_TRUE(manager.SdRoot().isEmpty());

    ini_[QStringLiteral("BinFile")] = QStringLiteral("UGDS.BIN");
    EXPECT_TRUE(manager.Init(&log));
    EXPECT_EQ(manager.HddRoot(), QStringLiteral("\\HDD\\USR\\"));
}

TEST_F(ManagerTest, PathGroupOverItsBufferFailsInitWithALogLine)
{
    // 1023 characters hold a group; one folder this long overflows it.
    ini_[QStringLiteral("TrkFolder")] = QString(1000, QLatin1Char('T'));
    UgdsManager& manager = Make();
    LogLines log;
    EXPECT_FALSE(manager.Init(&log));
    ASSERT_FALSE(log.lines.empty());
    EXPECT_TRUE(log.lines[0].contains(QStringLiteral("1023"))) << log.lines[0].toStdString();
    EXPECT_TRUE(manager.HddRoot().isEmpty());
    EXPECT_FALSE(manager.Store()->Engine()->Initialised());

    // Just within: the group is taken whole.
    ini_[QStringLiteral("TrkFolder")] = QStringLiteral("TRK\\");
    EXPECT_TRUE(manager.Init(&log));
}

TEST_F(ManagerTest, ProgressAndLowMemoryCallbacksIgnoreANullContext)
{
    UgdsManager::ProgressCallback(nullptr, 50);
    UgdsManager::LowMemoryCallback(nullptr);
    UgdsManager& manager = Make();
    QSignalSpy progress(&manager, &UgdsManager::ProgressStateNotify);
    UgdsManager::ProgressCallback(&manager, 42);
    ASSERT_EQ(progress.count(), 1);
    EXPECT_EQ(progress[0][0].toInt(), 42);
    EXPECT_EQ(progress[0][1].toString(), QStringLiteral("Indexing database... 42%"));
}

TEST_F(ManagerTest, LeftoverTemporaryTrackFileIsDeletedButNotAFolder)
{
    ini_[QStringLiteral("ActiveTrackTemporaryFile")] = QStringLiteral("TRK\\ActiveTrack.tmp");
    WriteHost("HDD/USR/TRK/ActiveTrack.tmp", "points of an earlier run");
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    EXPECT_FALSE(ExistsHost("HDD/USR/TRK/ActiveTrack.tmp"));

    ini_[QStringLiteral("ActiveTrackTemporaryFile")] = QStringLiteral("TRK\\Kept");
    WriteHost("HDD/USR/TRK/Kept/inside", "x");
    UgdsManager second(Services());
    second.Init(nullptr);
    EXPECT_TRUE(ExistsHost("HDD/USR/TRK/Kept/inside"));
}

class RecordingBox : public IMessageBox {
public:
    void Show(const QString& text, const QString& title) override { shown.push_back(title + ": " + text); }
    void Ask(const QString&, const QString&, int, int, QObject*, const char*) override {}
    std::vector<QString> shown;
};

TEST_F(ManagerTest, IndexWarningOncePerLowMemoryReport)
{
    UgdsManager& manager = Make();
    manager.ShowIndexLowMemoryWarning();  // no box yet: nothing, and no report either
    RecordingBox box;
    manager.SetMessageBox(&box);
    manager.ShowIndexLowMemoryWarning();
    EXPECT_TRUE(box.shown.empty());
    UgdsManager::LowMemoryCallback(&manager);
    manager.ShowIndexLowMemoryWarning();
    manager.ShowIndexLowMemoryWarning();
    ASSERT_EQ(box.shown.size(), 1u);
    EXPECT_EQ(box.shown[0], QStringLiteral("Warning: Not enough memory to index user database. Please create space on "
                                           "your Ventrix and restart."));
    manager.ShowObjectLowMemoryWarning();
    EXPECT_EQ(box.shown.size(), 2u);
}

// --- limits and free space ---

TEST_F(ManagerTest, LimitsByKind)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    EXPECT_EQ(manager.GetMaxCount(UGDS_Object_e::Track), 500);
    EXPECT_EQ(manager.GetMaxPointCount(UGDS_Object_e::Track), 50000);
    EXPECT_EQ(manager.GetMaxPointCount(UGDS_Object_e::Route), 500);
    EXPECT_EQ(manager.GetMaxCount(UGDS_Object_e::MediaPoint), -1);
    EXPECT_TRUE(manager.IsBelowLimit(UGDS_Object_e::Waypoint));
    // Counted by the store, but without a limit: never below it.
    EXPECT_FALSE(manager.IsBelowLimit(UGDS_Object_e::MediaPoint));
    // Not counted by the store.
    EXPECT_FALSE(manager.IsBelowLimit(UGDS_Object_e::AddressEntry));
}

TEST_F(ManagerTest, LoweredTrackLimitIsReachedByTheSavedTracks)
{
    ini_[QStringLiteral("MaxTracksCount")] = QStringLiteral("2");
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    const std::string info = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" "
                             "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n  <trk>\r\n    <name>T</name>\r\n"
                             "</trk>\r\n</gpx>";
    const int before = manager.Store()->GetCount(UGDS_Object_e::Track);  // the active track may count
    for (int saved = 0; before + saved < 2; ++saved) {
        EXPECT_TRUE(manager.IsBelowLimit(UGDS_Object_e::Track));
        TrackPoint points[2];
        points[1].lon = 1000;
        points[0].time = 10;
        points[1].time = 20;
        const std::u16string name = u"T" + std::u16string(1, static_cast<char16_t>(u'0' + saved)) + u".gpx";
        ASSERT_NE(manager.Store()->TRK_CreateTrack(name.c_str(), info.c_str(), info.size(), points, 2, 0), 0u);
    }
    EXPECT_EQ(manager.Store()->GetCount(UGDS_Object_e::Track), 2);
    EXPECT_FALSE(manager.IsBelowLimit(UGDS_Object_e::Track));
}

struct SpaceRow {
    const char* name;
    std::optional<uint64_t> internal;
    std::optional<uint64_t> card;
    bool useCard;
    bool cardPresent;
    UGDS_Object_e kind;
    bool expected;
};

class FreeSpaceTable : public ManagerTest, public ::testing::WithParamInterface<SpaceRow> {
protected:
    void TearDown() override
    {
        cvnHost::SetFreeSpaceHook(nullptr);
        ManagerTest::TearDown();
    }
};

TEST_P(FreeSpaceTable, FiveMebibytesOrLessRefuse)
{
    const SpaceRow& row = GetParam();
    settings_[UgdsManager::kUseSdCard] = row.useCard ? 1 : 0;
    sdCardPresent_ = row.cardPresent;
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    const std::string internalHost = Host("HDD/USR");
    const std::string cardHost = Host("SDMMC/USR");
    cvnHost::SetFreeSpaceHook([&](const std::string& host) -> std::optional<uint64_t> {
        if (host.rfind(internalHost, 0) == 0)
            return row.internal;
        if (host.rfind(cardHost, 0) == 0)
            return row.card;
        return std::nullopt;
    });
    EXPECT_EQ(manager.HasFreeSpace(row.kind), row.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Rows, FreeSpaceTable,
    ::testing::Values(
        SpaceRow{"internalExactlyFive", 5 * kMiB, 100 * kMiB, false, true, UGDS_Object_e::Waypoint, false},
        SpaceRow{"internalExactlyFiveAddress", 5 * kMiB, 100 * kMiB, false, true, UGDS_Object_e::AddressEntry, false},
        SpaceRow{"internalUnreadable", std::nullopt, 100 * kMiB, false, true, UGDS_Object_e::Waypoint, false},
        SpaceRow{"internalSix", 6 * kMiB, std::nullopt, false, false, UGDS_Object_e::Waypoint, true},
        SpaceRow{"fullCardAddress", 6 * kMiB, 0x200, true, true, UGDS_Object_e::AddressEntry, true},
        SpaceRow{"fullCardWaypoint", 6 * kMiB, 0x200, true, true, UGDS_Object_e::Waypoint, false},
        SpaceRow{"cardExactlyFive", 6 * kMiB, 5 * kMiB, true, true, UGDS_Object_e::Track, false},
        SpaceRow{"cardSix", 6 * kMiB, 6 * kMiB, true, true, UGDS_Object_e::Track, true},
        SpaceRow{"cardUnreadable", 6 * kMiB, std::nullopt, true, true, UGDS_Object_e::Route, false},
        SpaceRow{"noCard", 6 * kMiB, std::nullopt, true, false, UGDS_Object_e::Waypoint, true},
        SpaceRow{"internalChosen", 6 * kMiB, 0x200, false, true, UGDS_Object_e::Waypoint, true}),
    [](const ::testing::TestParamInfo<SpaceRow>& info) { return std::string(info.param.name); });

// --- visibility settings ---

TEST_F(ManagerTest, GeocacheFilterAndSwitchSetTheVisibilityMask)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    UgdsSubscriber& subscriber = *manager.Subscriber();
    const UGDS& engine = *manager.Store()->Engine();
    const auto geocacheBits = [&] { return engine.KindsMask() & 0x7Cu; };

    // A switch before any filter value only records the switch.
    subscriber.Apply(UgdsManager::kShowGeocaches, 0);
    EXPECT_FALSE(subscriber.ShowGeocaches());
    EXPECT_EQ(geocacheBits(), 0x7Cu);
    subscriber.Apply(UgdsManager::kShowGeocaches, 1);

    subscriber.Apply(UgdsManager::kShowGeocachesFilter, 0x10);
    EXPECT_EQ(geocacheBits(), 0x10u);
    subscriber.Apply(UgdsManager::kShowGeocaches, 0);
    EXPECT_EQ(geocacheBits(), 0u);
    subscriber.Apply(UgdsManager::kShowGeocaches, 1);
    EXPECT_EQ(geocacheBits(), 0x10u);
    // The whole filter back: every geocache state shown again.
    subscriber.Apply(UgdsManager::kShowGeocachesFilter, 0x7C);
    EXPECT_EQ(geocacheBits(), 0x7Cu);

    subscriber.Apply(UgdsManager::kShowWaypoints, 0);
    subscriber.Apply(UgdsManager::kShowMediaPoints, 0);
    EXPECT_EQ(engine.KindsMask() & 0x81u, 0u);
    subscriber.Apply(UgdsManager::kShowMediaPoints, 5);
    EXPECT_EQ(engine.KindsMask() & 0x81u, 0x80u);
}

TEST_F(ManagerTest, StorageSettingSwitchesTheStoreFolders)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    manager.Subscriber()->Apply(UgdsManager::kUseSdCard, 1);
    EXPECT_TRUE(manager.UsesSdCard());
    EXPECT_TRUE(manager.SetUseSdCard(true));  // already there
    manager.Subscriber()->Apply(UgdsManager::kUseSdCard, 0);
    EXPECT_FALSE(manager.UsesSdCard());
}

// --- rebuild, storage events ---

TEST_F(ManagerTest, TwoRecreateRequestsGiveOneRebuild)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    const uint32_t waypoint = manager.Store()->CP_Update(
        0, "<?xml version=\"1.0\"?><gpx version=\"1.1\"><wpt lat=\"45\" lon=\"7\"><name>A</name></wpt></gpx>");
    QSignalSpy requests(&manager, &UgdsManager::RecreateUgdsNotify);
    manager.RequestRecreate();
    manager.RequestRecreate();
    EXPECT_EQ(requests.count(), 1);
    EXPECT_EQ(mapShown_, 0);
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(mapShown_, 1);
    EXPECT_EQ(readyFlag_, (std::vector<bool>{false, true}));
    // The rebuilt store still serves, and a later request rebuilds again.
    EXPECT_GE(manager.Store()->GetCount(UGDS_Object_e::Waypoint), waypoint != 0 ? 1 : 0);
    manager.RequestRecreate();
    QCoreApplication::sendPostedEvents();
    EXPECT_EQ(requests.count(), 2);
    EXPECT_EQ(mapShown_, 2);
}

TEST_F(ManagerTest, CardEventsAnnounceEveryPointKind)
{
    UgdsManager& manager = Make();
    ASSERT_TRUE(manager.Init(nullptr));
    QSignalSpy changes(&manager, &UgdsManager::ObjectChangeNotify);
    QSignalSpy progress(&manager, &UgdsManager::ProgressStateNotify);
    manager.OnSdCardInsert(QStringLiteral("\\SDMMC\\"));
    EXPECT_EQ(manager.Store()->Engine()->MountedStorages() & 2u, 2u);
    manager.OnSdCardRemove(QStringLiteral("\\SDMMC\\"));
    EXPECT_EQ(manager.Store()->Engine()->MountedStorages() & 2u, 0u);
    const uint32_t expected[] = {0x1, 0x2, 0x4, 0x80, 0x100};
    ASSERT_EQ(changes.count(), 10);
    for (int i = 0; i < 10; ++i) {
        EXPECT_EQ(static_cast<uint32_t>(changes[i][0].value<UGDS_Object_e>()), expected[i % 5]) << i;
        EXPECT_EQ(changes[i][1].toUInt(), 0u);
        EXPECT_EQ(changes[i][2].toUInt(), 0u);
    }
    // Insertion reports 0 and 100 around the indexing; removal shows no progress.
    ASSERT_GE(progress.count(), 2);
    EXPECT_EQ(progress.first()[0].toInt(), 0);
    EXPECT_EQ(progress.last()[0].toInt(), 100);
}

// The indexing runs on under its progress pop-up: Escape on it while it shows leaves it up.
TEST_F(ManagerTest, EscapeLeavesTheIndexingProgressUp)
{
    UgdsManagerServices services = Services();
    services.makeProgressScreen = nullptr;   // the program's own pop-up
    manager_ = std::make_unique<UgdsManager>(services);
    UgdsManager& manager = *manager_;
    ASSERT_TRUE(manager.Init(nullptr));
    int escapes = 0;
    bool stayedUp = true;
    QObject::connect(&manager, &UgdsManager::ProgressStateNotify, &manager, [&](int, const QString&) {
        for (QWidget* widget : QApplication::topLevelWidgets()) {
            auto* progress = qobject_cast<ProgressScreen*>(widget);
            if (progress == nullptr || progress->isHidden())
                continue;
            QTest::keyPress(progress, Qt::Key_Escape);
            QTest::keyRelease(progress, Qt::Key_Escape);
            ++escapes;
            stayedUp = stayedUp && !progress->isHidden();
        }
    });
    // The card's indexing reports 0 and 100 with the pop-up up.
    manager.OnSdCardInsert(QStringLiteral("\\SDMMC\\"));
    EXPECT_EQ(escapes, 2);
    EXPECT_TRUE(stayedUp);
}

TEST_F(ManagerTest, TrackRecordingNeedsStartedAndNotPaused)
{
    UgdsManager& manager = Make();
    EXPECT_FALSE(manager.IsTrackRecordingActive());
    settings_[UgdsManager::kTrackRecordingStarted] = 1;
    EXPECT_TRUE(manager.IsTrackRecordingActive());  // pause unreadable
    settings_[UgdsManager::kTrackRecordingPaused] = 1;
    EXPECT_FALSE(manager.IsTrackRecordingActive());
    settings_[UgdsManager::kTrackRecordingPaused] = 0;
    EXPECT_TRUE(manager.IsTrackRecordingActive());
}

}  // namespace
}  // namespace UgdsManagerTesting
