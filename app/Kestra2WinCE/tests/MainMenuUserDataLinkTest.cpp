// The main menu's link to the user data store over a real store in the test's device root: the
// store check and its warning, room and limits, the active track and its save, the imports and
// the import flow, and the menu's own stop and import through the installed link.
#include "CTrackVerticalProfile.h"
#include "DashboardStoreLinks.h"
#include "IMessageBox.h"
#include "ITrackVerticalProfile.h"
#include "UIFlowMngr.h"
#include "MainMenuFlowLinks.h"
#include "MainMenuFlowMngr.h"
#include "ImportFlowMngr.h"
#include "MainMenuUserDataLink.h"
#include "ProductConfig.h"
#include "TrackInterfaces.h"
#include "UdoFramework.h"
#include "UgdsApi.h"
#include "UgdsManagerFixture.h"
#include "UgdsSymbolFile.h"
#include "UnitFormatter.h"
#include "cvnMainFrameRoot.h"
#include "cvnRecordingScreenFlows.h"

#include <QCoreApplication>

#include <QDateTime>
#include <QPointer>

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

namespace {

using UgdsManagerTesting::ManagerTest;
using UserDataObjects::UgdsManager;

constexpr unsigned kTracks = 0x80;
constexpr unsigned kImportKinds = 0x183;

class RecordingMessageBox final : public IMessageBox {
public:
    void Show(const QString& text, const QString& title) override
    {
        shown.push_back(title.toStdString() + ": " + text.toStdString());
    }
    void Ask(const QString&, const QString&, int, int, QObject*, const char*) override {}
    std::vector<std::string> shown;
};

TrackPoint PointAt(double latitude, double longitude, uint32_t time)
{
    TrackPoint p;
    UgdsStorePoint_t units;
    p.lat = UgdsApi::LatToStoreUnits(units, latitude);
    p.lon = UgdsApi::LonToStoreUnits(units, longitude);
    p.time = time;
    p.flags = 100 << 8;
    return p;
}

class MainMenuUserDataLinkTest : public ManagerTest {
protected:
    void SetUp() override
    {
        ProductConfig::ResetForTest();
        ManagerTest::SetUp();
        std::vector<UgdsManagerTesting::SymbolRow> waypoints{{"Waypoint", "Waypoint", "", 9}};
        std::vector<UgdsManagerTesting::SymbolRow> lines{{"ACTIVE TRACK LINE", "Line", "", 4}};
        WriteHost("HDD/APP/usr_symbols.bin", UgdsManagerTesting::SymbolFile({waypoints, lines}));
        InstallMainMenuUserDataLink();
    }
    void TearDown() override
    {
        RemoveMainMenuUserDataLink();
        UserDataObjects::SetUdoServices({});
        ManagerTest::TearDown();
    }

    // The manager of the run, made the process's; started unless asked not to.
    UgdsManager& Open(bool start = true)
    {
        UserDataObjects::UgdsManagerServices s = Services();
        s.freeSpace = [this](const QString&) { return freeBytes_; };
        manager_ = std::make_unique<UgdsManager>(s);
        manager_->SetMessageBox(&boxes_);
        UgdsManager::SetInstance(manager_.get());
        if (start) {
            EXPECT_TRUE(manager_->Init(nullptr)) << manager_->GetLastError();
        }
        UserDataObjects::UdoServices objects;
        objects.ugds = [this] { return manager_.get(); };
        objects.formatter = [this] { return &formatter_; };
        objects.currentPosition = [](UserDataObjects::UdoPosition& p) {
            p = {7.25, 46.5, 480.0};
            return true;
        };
        objects.readIntSetting = [this](uint32_t id) -> std::optional<int> {
            const auto it = settings_.find(id);
            return it == settings_.end() ? std::nullopt : std::optional<int>(it->second);
        };
        objects.readTextSetting = [this](uint32_t id) -> std::optional<QString> {
            const auto it = textSettings_.find(id);
            return it == textSettings_.end() ? std::nullopt : std::optional<QString>(it->second);
        };
        objects.writeTextSetting = [this](uint32_t id, const QString& text, bool) {
            textSettings_[id] = text;
            return true;
        };
        objects.writeIntSetting = [this](uint32_t id, int value, bool) {
            settings_[id] = value;
            return true;
        };
        UserDataObjects::SetUdoServices(objects);
        return *manager_;
    }

    static IMainMenuUserData& Link() { return *GetMainMenuUserData(); }
    UgdsApi& Store() { return *manager_->Store(); }
    int Count(UGDS_Object_e kind) { return Store().GetCount(kind); }

    void AddActivePoints(int count)
    {
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(Store().TRK_AddActivePoint(PointAt(46.5 + i * 0.001, 7.25, time_ += 60)), 1);
    }

    // The first stored track (not the active one) with that many points.
    std::optional<UgdsManager::UgdsID_t> StoredTrackOf(int points)
    {
        constexpr UgdsManager::UgdsID_t kActive = 0x17;
        for (UgdsManager::UgdsID_t id = kActive + 0x10; id < kActive + 0x10 * 16; id += 0x10) {
            if (manager_->GetTrackPointCount(id) == points)
                return id;
        }
        return std::nullopt;
    }

    // A GPX 1.1 file below the device root; its device path.
    QString WriteGpx(const std::string& hostPath, const std::string& body)
    {
        WriteHost(hostPath, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n<gpx version=\"1.1\" creator=\"t\" "
                            "xmlns=\"http://www.topografix.com/GPX/1/1\">\r\n" +
                                body + "\r\n</gpx>\r\n");
        return QStringLiteral("\\") + QString::fromStdString(hostPath).replace(u'/', u'\\');
    }

    std::optional<uint64_t> freeBytes_ = uint64_t{1} << 30;
    RecordingMessageBox boxes_;
    UnitFormatter formatter_;
    uint32_t time_ = 1000;
};

// ---- the store check, room and limits ----

TEST_F(MainMenuUserDataLinkTest, OnlyAStartedStoreIsOpenAndAClosedOneHasNothing)
{
    ASSERT_NE(GetMainMenuUserData(), nullptr);
    // No manager at all (before start-up, after shutdown): closed, no room, nothing to save.
    EXPECT_FALSE(Link().IsStoreOpen());
    EXPECT_FALSE(Link().HasFreeSpace(kTracks));
    EXPECT_FALSE(Link().IsBelowLimit(kTracks));
    EXPECT_FALSE(Link().ActiveTrackHasPoints());
    EXPECT_EQ(Link().GetActiveTrack(), nullptr);
    EXPECT_EQ(Link().ImportFiles({QStringLiteral("\\HDD\\a.gpx")}), 0);
    Link().ShowLowMemoryWarning();

    // A start-up that failed (no internal-storage folder) leaves it closed, and the warning is
    // the store's own.
    ini_.remove(QStringLiteral("HddPath"));
    UgdsManager& failed = Open(false);
    EXPECT_FALSE(failed.Init(nullptr));
    EXPECT_FALSE(Link().IsStoreOpen());
    EXPECT_FALSE(Link().HasFreeSpace(kTracks));
    EXPECT_FALSE(Link().IsBelowLimit(kTracks));
    EXPECT_EQ(Link().GetActiveTrack(), nullptr);
    EXPECT_EQ(Link().ImportFiles({WriteGpx("HDD/in/one.gpx", "<wpt lat=\"46.6\" lon=\"7.3\"><name>A</name></wpt>")}), 0);
    Link().ShowLowMemoryWarning();
    EXPECT_EQ(boxes_.shown, (std::vector<std::string>{"Warning: Not enough memory to initialize user database. Please "
                                                      "create space on your Ventrix and restart."}));

    ini_[QStringLiteral("HddPath")] = QStringLiteral("HDD\\USR");
    Open();
    EXPECT_TRUE(Link().IsStoreOpen());
    EXPECT_TRUE(Link().HasFreeSpace(kTracks));
    EXPECT_TRUE(Link().IsBelowLimit(kTracks));
}

TEST_F(MainMenuUserDataLinkTest, RoomForTracksNeedsMoreThanFiveMebibytesOnTheInternalStorage)
{
    Open();
    struct Case {
        std::optional<uint64_t> free;
        bool room;
    };
    for (const Case& c : {Case{uint64_t{0x500001}, true}, Case{uint64_t{0x500000}, false}, Case{uint64_t{0}, false},
                          Case{std::nullopt, false}}) {
        freeBytes_ = c.free;
        EXPECT_EQ(Link().HasFreeSpace(kTracks), c.room) << (c.free ? std::to_string(*c.free) : "unreadable");
    }
}

TEST_F(MainMenuUserDataLinkTest, TheTrackLimitOfTheIniFileEndsTheRoomForOneMore)
{
    ini_[QStringLiteral("MaxTracksCount")] = QStringLiteral("1");
    Open();
    EXPECT_TRUE(Link().IsBelowLimit(kTracks));
    AddActivePoints(2);
    const std::unique_ptr<IMainMenuActiveTrack> track = Link().GetActiveTrack();
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->Save());
    EXPECT_FALSE(Link().IsBelowLimit(kTracks));
    // Other kinds keep their own limits.
    EXPECT_TRUE(Link().IsBelowLimit(0x1));
}

// ---- the active track ----

TEST_F(MainMenuUserDataLinkTest, AnEmptyActiveTrackGivesNoTrackToSave)
{
    Open();
    EXPECT_FALSE(Link().ActiveTrackHasPoints());
    EXPECT_EQ(Link().GetActiveTrack(), nullptr);
}

TEST_F(MainMenuUserDataLinkTest, SavingTheActiveTrackStoresItsPointsAsANewTrack)
{
    textSettings_[0x1B002701] = QStringLiteral("Hike");
    Open();
    AddActivePoints(3);
    ASSERT_TRUE(Link().ActiveTrackHasPoints());
    const int before = Count(UGDS_Object_e::Track);

    const std::unique_ptr<IMainMenuActiveTrack> track = Link().GetActiveTrack();
    ASSERT_NE(track, nullptr);
    const QString name = track->GetName();
    EXPECT_TRUE(name.startsWith(QStringLiteral("Hike"))) << name.toStdString();
    ASSERT_TRUE(track->Save());

    // One track more, under the shown name, with the active track's three points.
    EXPECT_EQ(Count(UGDS_Object_e::Track), before + 1);
    const std::optional<UgdsManager::UgdsID_t> saved = StoredTrackOf(3);
    ASSERT_TRUE(saved.has_value());
    const std::unique_ptr<Tracks::ITracksDataProvider> tracks(Tracks::CreateTracksDataProvider());
    const Tracks::ITrackInfo_Ptr stored = tracks->GetObject(*saved);
    ASSERT_TRUE(stored);
    QString storedName;
    stored->GetName(storedName);
    EXPECT_EQ(storedName, name);
    // The active track keeps its points until the recording is cleared.
    EXPECT_TRUE(Link().ActiveTrackHasPoints());
}

// The trip summary over the running program's store: "Start" switches the trip on and then
// clears the active track (in that order); the points recorded after it are the trip's, and the
// summary, read anew, counts them.
TEST_F(MainMenuUserDataLinkTest, TheTripSummaryCountsThePointsRecordedSinceStart)
{
    Open();
    AddActivePoints(3);  // before the trip: not the trip's
    Store().TRK_SetOnRouteState(1, true, nullptr);
    const UgdsManager::UgdsID_t active = 0x17;
    ASSERT_TRUE(manager_->DeleteObjects(UGDS_Object_e::Track, &active, 1));
    for (int points : {2, 5}) {
        SCOPED_TRACE(points);
        AddActivePoints(points == 2 ? 2 : 3);
        const Tracks::ITrailStatistics_Ptr trip(Tracks::CreateTrailStatistics());
        ASSERT_FALSE(trip.isNull());
        // Fewer than three points make no trip; then the points so far.
        EXPECT_EQ(trip->GetPointCount(), points < 3 ? QString() : QString::number(points));
        EXPECT_EQ(trip->GetDistanceTraveled().isEmpty(), points < 3);
    }
}

// A recording longer than one of the store's blocks is saved whole, with the figures the active
// track shows.
TEST_F(MainMenuUserDataLinkTest, ALongRecordingIsSavedWithAllItsPointsAndItsLength)
{
    Open();
    AddActivePoints(300);
    const std::unique_ptr<Tracks::ITracksDataProvider> tracks(Tracks::CreateTracksDataProvider());
    const Tracks::ITrackInfo_Ptr active = tracks->GetObject(0x17);
    ASSERT_TRUE(active);
    QString activeLength;
    active->GetLengthText(activeLength);
    const std::unique_ptr<IMainMenuActiveTrack> track = Link().GetActiveTrack();
    ASSERT_NE(track, nullptr);
    ASSERT_TRUE(track->Save());
    const std::optional<UgdsManager::UgdsID_t> saved = StoredTrackOf(300);
    ASSERT_TRUE(saved.has_value()) << "every point of the active track";
    const Tracks::ITrackInfo_Ptr stored = tracks->GetObject(*saved);
    ASSERT_TRUE(stored);
    QString storedLength;
    stored->GetLengthText(storedLength);
    EXPECT_EQ(storedLength, activeLength);
    EXPECT_FALSE(storedLength.isEmpty());

    // Dated by its save, as its page dates it, not by its first point (GPS time near 1980 here):
    // its save date and its save time text are one stamp.
    QString created, createdDate;
    stored->GetCreationTimeText(created);
    stored->GetCreationDateText(createdDate);
    EXPECT_FALSE(createdDate.isEmpty());
    EXPECT_TRUE(created.contains(createdDate)) << created.toStdString() << " / " << createdDate.toStdString();
    const QString year = QStringLiteral("%1").arg(QDateTime::currentDateTimeUtc().date().year() % 100, 2, 10, QLatin1Char('0'));
    EXPECT_TRUE(createdDate.endsWith(year)) << createdDate.toStdString();
}

// ---- imports ----

// ---- the dashboard's altimeter over the same store ----

// The profile flow as the dashboard opens it: it records the profiles it is handed.
class ProfileFlow final : public UIFlowMngr {
    Q_OBJECT
public:
    void Start() override {}
    std::vector<std::pair<ITrackVerticalProfile_Ptr, uint>> handed;
public slots:
    void OnSetDataProviderSig(ITrackVerticalProfile_Ptr profile, uint track) { handed.emplace_back(profile, track); }
};

TEST_F(MainMenuUserDataLinkTest, TheDashboardLinksReadTheActiveTracksPointsIntoItsProfile)
{
    qRegisterMetaType<ITrackVerticalProfile_Ptr>("ITrackVerticalProfile_Ptr");
    constexpr uint32_t kActive = Tracks::kActiveTrackId;
    InstallDashboardStoreLinks();
    IDashboardLinks* links = DashboardLinks::Get();
    ASSERT_NE(links, nullptr);
    // Before the store opens (and after it closes) there is no track to read.
    EXPECT_EQ(links->GetTrackPointCount(kActive), 0);

    Open();
    EXPECT_EQ(links->GetTrackPointCount(kActive), 0);
    AddActivePoints(5);
    EXPECT_EQ(links->GetTrackPointCount(kActive), 5);
    EXPECT_EQ(links->GetTrackPointCount(kActive + 0x10), 0) << "a track that is not stored";

    // The profile is made of the track's points: it spans their distance; one of no track none.
    SetUnitFormatter(&formatter_);
    ProfileFlow flow;
    links->SetTrackProfile(&flow, kActive);
    links->SetTrackProfile(&flow, kActive + 0x10);
    ASSERT_EQ(flow.handed.size(), 2u);
    QString spans[2];
    for (int i = 0; i < 2; ++i) {
        auto* profile = dynamic_cast<CTrackVerticalProfile*>(flow.handed[i].first.get());
        ASSERT_NE(profile, nullptr);
        spans[i] = profile->TotalDistanceTextOfSeries();
    }
    SetUnitFormatter(nullptr);
    EXPECT_EQ(flow.handed[0].second, kActive);
    EXPECT_FALSE(spans[0].isEmpty());
    EXPECT_TRUE(spans[1].isEmpty()) << spans[1].toStdString();
    links->SetTrackProfile(nullptr, kActive);
    EXPECT_EQ(flow.handed.size(), 2u);

    // Not a tools flow: no profile list to switch.
    EXPECT_EQ(links->EnableProfilesDashboardMode(&flow), nullptr);

    RemoveDashboardStoreLinks();
    EXPECT_EQ(DashboardLinks::Get(), nullptr);
}

TEST_F(MainMenuUserDataLinkTest, ImportingAGpxFileStoresItsWaypointsAndCountsTheFilesImported)
{
    Open();
    const QString gpx = WriteGpx("HDD/in/two.gpx", "<wpt lat=\"46.6\" lon=\"7.3\"><name>Alpha</name></wpt>"
                                                   "<wpt lat=\"46.7\" lon=\"7.4\"><name>Beta</name></wpt>");
    const QStringList files{gpx, QStringLiteral("\\HDD\\in\\missing.gpx")};
    const int before = Count(UGDS_Object_e::Waypoint);
    EXPECT_EQ(Link().ImportFiles(files), 1);
    EXPECT_EQ(Count(UGDS_Object_e::Waypoint), before + 2);
    // The caller's list is its own.
    EXPECT_EQ(files.first(), gpx);
}

// ---- the import flow, and the menu over the link ----

class MainMenuUserDataFlowTest : public MainMenuUserDataLinkTest {
protected:
    void SetUp() override
    {
        MainMenuUserDataLinkTest::SetUp();
        frame_ = cvnUICoreTesting::ShowMainFrameAsRoot();
        RegisterSignatureArgumentTypes();
        cvnScreensTesting::RegisterRecordingFlows(&log_, {"ImportFlow"});
        cvnScreensTesting::RegisterScriptedMessageBoxFlow(&log_);
    }
    void TearDown() override
    {
        cvnUICoreTesting::DeleteFlows(frame_);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetRootFrame(nullptr);
        MainMenuUserDataLinkTest::TearDown();
    }

    MainMenuFlowMngr* Menu()
    {
        MainMenuFlowServices services;
        services.startTrip = [this](bool) {
            log_.push_back("trip start");
            return 0;
        };
        services.stopTrip = [this] {
            log_.push_back("trip stop");
            return 0;
        };
        auto* menu = new MainMenuFlowMngr(frame_, services);
        menu->setObjectName(QStringLiteral("Main_MainMenuFlow"));
        return menu;
    }

    QWidget* frame_ = nullptr;
    cvnScreensTesting::Log log_;
};

TEST_F(MainMenuUserDataFlowTest, TheImportFlowStartsForTheKindsAndReturnsToTheCaller)
{
    Open();
    // Without the geocache area's entries there is no import flow.
    EXPECT_EQ(Link().StartImportFlow(nullptr, nullptr, kImportKinds), nullptr);
    EXPECT_TRUE(log_.empty());

    cvnScreensTesting::ImportExportEntries entries;
    MainMenuFlowMngr* menu = Menu();
    ASSERT_TRUE(QMetaObject::invokeMethod(menu, "OnImportClicked"));
    EXPECT_EQ(log_, (cvnScreensTesting::Log{"ImportFlow: SetObjectType 387",
                                            "ImportFlow: SetPreviousFlow Main_MainMenuFlow", "ImportFlow: started"}));
}

TEST_F(MainMenuUserDataFlowTest, AnImportRefusedForLackOfSpaceLeavesTheCallerShownAndNoFlowOpen)
{
    Open();
    freeBytes_ = uint64_t{0x100000};
    RegisterFlowFactory(QStringLiteral("ImportFlow"), [] { return CreateImportFlow(); });
    cvnScreensTesting::ImportExportEntries entries;
    MainMenuFlowMngr* menu = Menu();
    menu->show();

    QPointer<UIFlowMngr> flow = Link().StartImportFlow(menu, nullptr, kImportKinds);
    EXPECT_EQ(flow, nullptr) << "the flow closed in its start";
    EXPECT_EQ(log_, (cvnScreensTesting::Log{"box 'Import cannot be started. Memory on your Ventrix/SD Card extremely "
                                            "low. Please create space.' 'Warning' 1010 0"}));
    // The closed flow waits for its deletion: nothing shows it meanwhile.
    const QList<ImportFlowMngr*> made = frame_->findChildren<ImportFlowMngr*>();
    EXPECT_EQ(made.size(), 1);
    EXPECT_TRUE(std::all_of(made.begin(), made.end(), [](ImportFlowMngr* f) { return f->isHidden(); }));
    EXPECT_FALSE(menu->isHidden());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(frame_->findChildren<ImportFlowMngr*>().isEmpty());
}

TEST_F(MainMenuUserDataFlowTest, StopWithYesSavesTheActiveTrackIntoTheStore)
{
    Open();
    AddActivePoints(4);
    const int before = Count(UGDS_Object_e::Track);
    Menu()->OnStopMboxConfirm(4);
    EXPECT_EQ(Count(UGDS_Object_e::Track), before + 1);
    // Saved: the recording stops and no "not saved" box follows.
    EXPECT_EQ(log_, (cvnScreensTesting::Log{"trip stop"}));
}

TEST_F(MainMenuUserDataFlowTest, StopWithAnEmptyActiveTrackSavesNothingAndSaysSo)
{
    Open();
    const int before = Count(UGDS_Object_e::Track);
    Menu()->OnStopMboxConfirm(4);
    EXPECT_EQ(Count(UGDS_Object_e::Track), before);
    ASSERT_EQ(log_.size(), 2u);
    EXPECT_EQ(log_[0], "trip stop");
    EXPECT_EQ(log_[1].rfind("box 'Track is not saved. No active track is available.'", 0), 0u) << log_[1];
}

TEST_F(MainMenuUserDataFlowTest, AListOpensOverAnOpenStoreAndAClosedOneShowsOnlyItsWarning)
{
    cvnScreensTesting::RegisterRecordingFlows(&log_, {"WptFlow"});
    for (const bool started : {false, true}) {
        SCOPED_TRACE(started ? "open" : "closed");
        cvnUICoreTesting::DeleteFlows(frame_);
        log_.clear();
        boxes_.shown.clear();
        if (started)
            ini_[QStringLiteral("HddPath")] = QStringLiteral("HDD\\USR");
        else
            ini_.remove(QStringLiteral("HddPath"));
        EXPECT_EQ(Open(false).Init(nullptr), started);
        ASSERT_TRUE(QMetaObject::invokeMethod(Menu(), "OnWayPointsClick"));
        EXPECT_EQ(log_, started ? cvnScreensTesting::Log{"WptFlow: started"} : cvnScreensTesting::Log{});
        EXPECT_EQ(boxes_.shown.size(), started ? 0u : 1u);
    }
}

}  // namespace

#include "MainMenuUserDataLinkTest.moc"
