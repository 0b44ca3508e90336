// The application manager over the real settings store and recording bus nodes: the start-up
// sequence with doubles for the services still to come, and the location-data start-up.
#include "TescaManager.h"

#include "AppEnvironment.h"
#include "CvnMapViewProvider.h"
#include "DrawResourceTable.h"
#include "GeofencingMapView.h"
#include "IPointToPointProcess.h"
#include "LdpCommandsManager.h"
#include "MapManager.h"
#include "SettingsSchema.h"
#include "MapUserLayerItems.h"
#include "SettingsStoreFixture.h"
#include "UgdsApi.h"
#include "UnitFormatter.h"
#include "cvnCManager.h"
#include "cvnDrawResourceWriter.h"
#include "cvnHostDevice.h"
#include "cvnRecordingComponent.h"

#include <QStringList>
#include <string>

#include <algorithm>
#include <memory>

namespace {

using settingstest::Entries;
using settingstest::Int;
using settingstest::Text;

constexpr uint32_t GPS_ON_OFF = 0x1B001174;
constexpr uint32_t SBAS_ON_OFF = 0x1B001175;
constexpr uint32_t AUTO_PLAY_LOG = 0x1B001188;
constexpr uint32_t AUTO_RECORD_LOG = 0x1B001189;
constexpr uint32_t PLAY_LOG_NAME = 0x1B00118A;
constexpr uint32_t RECORD_LOG_NAME = 0x1B00118B;
constexpr uint32_t PLAY_LOG_ON_OFF = 0x1B00118C;
constexpr uint32_t RECORD_LOG_ON_OFF = 0x1B00118D;
constexpr uint32_t RE_PLAY_LOG = 0x1B00118E;
constexpr uint32_t ROUTE_SIM_ON_OFF = 0x1B00118F;
constexpr uint32_t TRACK_RECORDING_STARTED = 0x1B001193;
constexpr uint32_t TRACK_RECORDING_PAUSED = 0x1B001194;

class RecordingLog : public IStartupLog {
public:
    void Write(const QString& line) override { lines << line; }
    QStringList lines;
};

// Registers recording nodes for the positioning and navigation-information prefixes; the
// table owns them.
struct BusNodes {
    BusNodes()
    {
        EXPECT_EQ(cvnCManager::RegisterComponent(0x02000000, positioning), 0);
        EXPECT_EQ(cvnCManager::RegisterComponent(0x04000000, navInfo), 0);
    }
    RecordingComponent* positioning = new RecordingComponent;
    RecordingComponent* navInfo = new RecordingComponent;
};

class StartupSequence : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        WriteHost("HDD/APP/Tesca.ini", "[SETTINGMANAGER]\nFile=\\App\\settings.xml\n");
        std::filesystem::create_directories(Host("App"));
        SetTimingLogEnabled(true);
        AppendLogLine(QStringLiteral("Timing.log"), nullptr);
        cvnHost::ClearDeviceRequests();
    }
    void TearDown() override
    {
        SetTimingLogEnabled(false);
        settingstest::StoreManager manager;
        manager.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        DeviceRootTest::TearDown();
    }
    // The labels of Timing.log, in order.
    QStringList Marks() const
    {
        QStringList labels;
        for (const QString& line : QString::fromStdString(ReadHost("HDD/Timing.log")).split('\n', Qt::SkipEmptyParts))
            labels << line.section('\t', 1).trimmed();
        return labels;
    }
};

TEST_F(StartupSequence, EveryStepRunsAndTheResultIsTheAndOfTheCountedOnes)
{
    struct Case {
        const char* name;
        bool settings;
        bool store;
        bool formatter;
        bool expected;
    };
    const Case cases[] = {
        {"all succeed", true, true, true, true},
        {"store fails", true, false, true, false},
        {"formatter fails", true, true, false, false},
        {"no settings component", false, true, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.settings) {
            ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        }
        BusNodes nodes;
        QStringList calls;
        StartupServices services;
        services.registerSettingsSchema = [&] {
            calls << "schema";
            SettingsSchema::RegisterSettingsSchema();
        };
        services.createLumoUtilities = [&] { calls << "utilities"; };
        services.initializeComManager = [&] { return calls << "com", true; };
        services.initializeStore = [&] { return calls << "store", c.store; };
        services.storeLastError = [] { return 7; };
        services.setStoreToUtilities = [&] { calls << "store to utilities"; };
        services.initializeUnitFormatter = [&] { return calls << "formatter", c.formatter; };
        services.applyActiveProfile = [&] { calls << "profile"; };
        services.loadUserAttributes = [&] { calls << "attributes"; };
        RecordingLog log;
        {
            TescaManager manager(services);
            EXPECT_EQ(manager.Initialize(QStringLiteral("\\HDD\\APP\\Tesca.ini"), &log), c.expected);
            EXPECT_TRUE(manager.IsInitialized());
            QStringList expected;
            if (c.settings)
                expected << "schema";
            expected << "utilities" << "attributes" << "com" << "store" << "store to utilities" << "formatter"
                     << "profile";
            EXPECT_EQ(calls, expected);
            // The location-data start-up ran: receiver off, track recording stopped.
            const auto sent = nodes.positioning->Ids();
            EXPECT_NE(std::find(sent.begin(), sent.end(), LdpCommandsManager::kGpsOff), sent.end());
            EXPECT_EQ(nodes.navInfo->Ids().back(), TescaManager::kStopTrackRecording);
        }
        EXPECT_TRUE(log.lines.contains(c.store ? QStringLiteral("Done!\r\n") : QStringLiteral("Error: 7 !\r\n")));
        EXPECT_TRUE(log.lines.contains(QStringLiteral("Initializing LdpCommandsManager...\r\n")));
        EXPECT_EQ(log.lines.first(), QStringLiteral("Initializing SettingHelper...\r\n"));
        // The clock stays in universal time.
        EXPECT_EQ(cvnHost::GetTimeZoneBias().bias, 0);
        cvnSavedSettingsComponent::DestroyInstance();
    }
}

TEST_F(StartupSequence, WithoutALogOnlyTheTimingMarksAreWrittenInStepOrder)
{
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    StartupServices services;
    services.initializeStore = [] { return false; };
    TescaManager manager(services);
    EXPECT_FALSE(manager.Initialize(QStringLiteral("\\HDD\\APP\\Tesca.ini"), nullptr));
    const QStringList expected = {"TescaManager::Initialize", "InitializeSettingHelper", "InitializeLumoUtilities",
                                  "InitializeComponents",     "InitializeComManager",    "InitializeUgdsManager",
                                  "SetUgds2LumoUtilities",    "RegisterDataIDs",         "InitializeUnitFormatter",
                                  "InitializeLdpCommandsManager", "InitLDP"};
    EXPECT_EQ(Marks(), expected);
}

TEST_F(StartupSequence, TheOffRoadGuidanceUtilityLivesFromTheUtilitiesStepToShutdown)
{
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    UgdsApi store;
    StartupServices services;
    services.createLumoUtilities = [] {};
    services.initializeStore = [] { return true; };
    services.setStoreToUtilities = [&] { SetUserLayerStore(&store); };
    {
        TescaManager manager(services);
        EXPECT_EQ(cvnCPointToPointUtility::GetProcessInterface(), nullptr);
        manager.Initialize(QStringLiteral("\\HDD\\APP\\Tesca.ini"), nullptr);
        cvnCPointToPointUtility* utility = cvnCPointToPointUtility::ExistingInstance();
        ASSERT_NE(utility, nullptr);
        EXPECT_EQ(cvnCPointToPointUtility::GetProcessInterface(), utility) << "the guidance component's slot";
        EXPECT_EQ(utility->Store(), &store) << "handed the store the store step opened";
    }
    EXPECT_EQ(cvnCPointToPointUtility::ExistingInstance(), nullptr) << "terminated at shutdown";
    EXPECT_EQ(cvnCPointToPointUtility::GetProcessInterface(), nullptr);
    SetUserLayerStore(nullptr);
    cvnSavedSettingsComponent::DestroyInstance();
}

TEST_F(StartupSequence, TheFormatterStepInstallsTheManagersFormatterOverTheSettings)
{
    SettingsSchema::RegisterSettingsSchema();
    settingstest::WriteSettings("\\App\\settings.xml",
                                {{UnitFormatter::kDistanceUnits, Int(1)}, {UnitFormatter::kBarometerUnits, Int(9)}});
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    {
        TescaManager manager;
        ASSERT_NE(manager.GetUnitFormatter(), nullptr);
        EXPECT_EQ(GetUnitFormatter(), nullptr) << "installed only once it has its settings";
        manager.Initialize(QStringLiteral("\\HDD\\APP\\Tesca.ini"), nullptr);
        ASSERT_EQ(GetUnitFormatter(), manager.GetUnitFormatter());
        // The stored values arrived with the subscriptions: feet, and the default for a
        // barometer unit that does not exist.
        EXPECT_EQ(manager.GetUnitFormatter()->FormatDistanceText(0.3, false), QStringLiteral("1 ft"));
        EXPECT_EQ(manager.GetUnitFormatter()->FormatPressure(101325.0), QStringLiteral("760.0 mmHg"));
        // A change reaches it through the bus, on the store's worker.
        ASSERT_EQ(cvnSavedSettingsComponent::Instance()->SetValue(UnitFormatter::kDistanceUnits,
                                                                  cvnCSettingValue(int32_t(0))),
                  0);
        EXPECT_TRUE(settingstest::ProcessUntil(
            [&] { return manager.GetUnitFormatter()->FormatDistanceText(0.3, false) == QStringLiteral("0.3 m"); }));
    }
    EXPECT_EQ(GetUnitFormatter(), nullptr);
}

// The platform step reads the drawing-resource file the ini file names into the manager's own
// table; a file that is missing or not named leaves the table empty and the start-up goes on.
TEST_F(StartupSequence, ThePlatformStepLoadsTheDrawingResourcesTheIniFileNames)
{
    const uint32_t counts[DrawResourceTable::kTableCount] = {3, 1, 4, 1, 5, 9};
    const struct Case {
        const char* name;
        const char* zantro;
        bool written;
        bool loaded;
    } cases[] = {
        {"named and written", "[ZANTRO]\nDrawResPath=\\HDD\\APP\\draw_res.bin\n", true, true},
        {"named, not there", "[ZANTRO]\nDrawResPath=\\HDD\\APP\\draw_res.bin\n", false, false},
        {"not named", "", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteHost("HDD/APP/Tesca.ini", std::string("[SETTINGMANAGER]\nFile=\\App\\settings.xml\n") + c.zantro);
        std::filesystem::remove(Host("HDD/APP/draw_res.bin"));
        if (c.written)
            WriteHost("HDD/APP/draw_res.bin", cvnDrawResourceWriter::Bytes(cvnDrawResourceWriter::LayCounts(counts)));
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
        {
            TescaManager manager;
            EXPECT_EQ(manager.GetDrawResources(), nullptr);
            manager.Initialize(QStringLiteral("\\HDD\\APP\\Tesca.ini"), nullptr);
            const DrawResourceTable* table = manager.GetDrawResources();
            ASSERT_NE(table, nullptr);
            for (int t = 0; t < DrawResourceTable::kTableCount; ++t)
                EXPECT_EQ(table->GetCount(t), c.loaded ? counts[t] : 0u) << "table " << t;
            EXPECT_TRUE(manager.IsInitialized());
        }
        cvnSavedSettingsComponent::DestroyInstance();
    }
}

TEST(TescaManagerIni, AnEmptySectionOrKeyGivesNullWithoutAsking)
{
    EXPECT_EQ(TescaManager::GetIniString("PATH", ""), nullptr);
    EXPECT_EQ(TescaManager::GetIniString("", "HddRoot"), nullptr);
    EXPECT_EQ(TescaManager::GetIniString(nullptr, "HddRoot"), nullptr);
    EXPECT_EQ(TescaManager::GetIniString("PATH", nullptr), nullptr);
}

class LocationDataStartup : public settingstest::SettingsStoreTest {};

TEST_F(LocationDataStartup, SettingsDecideReplayRecordingAndTrackRecording)
{
    struct Case {
        const char* name;
        Entries entries;
        bool playFileExists;
        std::vector<uint32_t> positioning;  // commands sent, in order
        int playOn;
        int recordOn;
        int autoPlay;
        const char16_t* playName;
        uint32_t track;
    };
    const uint32_t on = LdpCommandsManager::kGpsOn;
    const uint32_t off = LdpCommandsManager::kGpsOff;
    const uint32_t sbasOn = LdpCommandsManager::kSbasOn;
    const uint32_t sbasOff = LdpCommandsManager::kSbasOff;
    const Case cases[] = {
        {"both set: recording wins",
         {{AUTO_PLAY_LOG, Int(1)}, {AUTO_RECORD_LOG, Int(1)}, {PLAY_LOG_NAME, Text(u"\\HDD\\play.log")},
          {RECORD_LOG_NAME, Text(u"\\HDD\\rec.log")}, {GPS_ON_OFF, Int(1)}, {SBAS_ON_OFF, Int(0)}},
         true, {LdpCommandsManager::kStartRecordLog, on, sbasOff}, 0, 1, 0, u"\\HDD\\play.log",
         TescaManager::kStopTrackRecording},
        {"play with a missing file",
         {{AUTO_PLAY_LOG, Int(1)}, {PLAY_LOG_NAME, Text(u"\\HDD\\gone.log")}, {GPS_ON_OFF, Int(0)},
          {SBAS_ON_OFF, Int(1)}},
         false, {off, sbasOn}, 0, 0, 1, u"", TescaManager::kStopTrackRecording},
        {"record with an empty name",
         {{AUTO_RECORD_LOG, Int(1)}, {RECORD_LOG_NAME, Text(u"")}, {GPS_ON_OFF, Int(1)}, {SBAS_ON_OFF, Int(1)},
          {TRACK_RECORDING_STARTED, Int(1)}, {TRACK_RECORDING_PAUSED, Int(0)}},
         false, {on, sbasOn}, 0, 0, 0, nullptr, TescaManager::kStartTrackRecording},
        {"replay, track started but paused",
         {{AUTO_PLAY_LOG, Int(1)}, {PLAY_LOG_NAME, Text(u"\\HDD\\play.log")}, {RE_PLAY_LOG, Int(1)},
          {GPS_ON_OFF, Int(1)}, {SBAS_ON_OFF, Int(0)}, {TRACK_RECORDING_STARTED, Int(1)},
          {TRACK_RECORDING_PAUSED, Int(1)}},
         true, {on, sbasOff, LdpCommandsManager::kStopPlayLog, LdpCommandsManager::kStartPlayLog,
                LdpCommandsManager::kRestartPlayLog},
         1, 0, 1, u"\\HDD\\play.log", TescaManager::kStopTrackRecording},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Entries entries = c.entries;
        entries.push_back({ROUTE_SIM_ON_OFF, Int(1)});
        StartStore(entries);
        if (c.playFileExists)
            WriteHost("HDD/play.log", "$GPGGA\r\n");
        BusNodes nodes;
        auto manager = std::make_unique<TescaManager>();
        manager->InitLDP();

        std::vector<uint32_t> commands;
        for (uint32_t id : nodes.positioning->Ids())
            commands.push_back(id);
        EXPECT_EQ(commands, c.positioning);
        EXPECT_EQ(nodes.navInfo->Ids(), std::vector<uint32_t>{c.track});
        EXPECT_EQ(store->GetValue(PLAY_LOG_ON_OFF).GetInt(), c.playOn);
        EXPECT_EQ(store->GetValue(RECORD_LOG_ON_OFF).GetInt(), c.recordOn);
        EXPECT_EQ(store->GetValue(AUTO_PLAY_LOG).GetInt(), c.autoPlay);
        EXPECT_EQ(store->GetValue(ROUTE_SIM_ON_OFF).GetInt(), 0);
        if (c.playName != nullptr) {
            const cvnCSettingValue name = store->GetValue(PLAY_LOG_NAME);
            EXPECT_EQ(std::u16string(name.GetText() != nullptr ? name.GetText() : u""), std::u16string(c.playName));
        }
        manager.reset();  // shuts the components down
        TearDown();
        SetUp();
    }
}

}  // namespace

TEST(TescaManagerMapView, OneProviderConnectedOnceToTheMapManagersReloads)
{
    TescaManager manager;
    CvnMapViewProvider* provider = manager.GetMapViewProvider();
    ASSERT_NE(provider, nullptr);
    EXPECT_EQ(manager.GetMapViewProvider(), provider);
    EXPECT_EQ(manager.ExistingMapViewProvider(), provider);
    // Without open maps the provider has no renderer, and stays inert.
    EXPECT_EQ(provider->MapDraw(), nullptr);
    QObject* maps = manager.GetMapManager();
    ASSERT_NE(maps, nullptr);
    for (const char* pair : {"reloading", "reloaded"}) {
        const bool reloading = std::string(pair) == "reloading";
        const char* signal = reloading ? SIGNAL(MapsReloading()) : SIGNAL(MapsReloaded());
        const char* slot = reloading ? SLOT(OnMapsReloading()) : SLOT(OnMapsReloaded());
        EXPECT_TRUE(QObject::disconnect(maps, signal, provider, slot)) << pair;
        EXPECT_FALSE(QObject::disconnect(maps, signal, provider, slot)) << pair << ": connected once";
    }
}

// The geofencing scans open their view over the map engine while the manager exists, none after.
TEST(TescaManagerGeofencing, TheManagerInstallsTheEngineViewOpener)
{
    // The view reads the engine's open map set, not the handle; any non-null one opens it.
    int lent = 0;
    CMapHandle* handle = reinterpret_cast<CMapHandle*>(&lent);
    {
        TescaManager manager;
        EXPECT_NE(OpenGeofencingMapView(handle, GeofencingViewParams{}), nullptr);
        EXPECT_EQ(OpenGeofencingMapView(nullptr, GeofencingViewParams{}), nullptr);
    }
    EXPECT_EQ(OpenGeofencingMapView(handle, GeofencingViewParams{}), nullptr);
}
