// The system manager over the real settings store and bus nodes of the tests: the start-up
// thread, the clock from GPS time, the NMEA relay to the shell, storage answers, the receiver
// firmware recovery and the low-memory notices; and the engine component table.
#include "SystemManager.h"
#include "testing/cvnHostThreadState.h"

#include "ActiveSuspendManager.h"
#include "AlarmClockManager.h"
#include "CActiveTrackRecorder.h"
#include "CTrackReplay.h"
#include "CorvanaControls.h"
#include "DateTimeServices.h"
#include "EngineComponentTable.h"
#include "IMessageBox.h"
#include "MapUserLayerItems.h"
#include "ProductConfig.h"
#include "ResourceManager.h"
#include "SettingsStoreFixture.h"
#include "ShellManager.h"
#include "TescaManager.h"
#include "UgdsApi.h"
#include "cvnCDataItem.h"
#include "cvnCLDP_COM.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnHostDevice.h"
#include "cvnIntValue.h"
#include "cvnLDPRecords.h"
#include "cvnNMEAComponent.h"
#include "cvnP2PComponent.h"
#include "cvnPVTData.h"

#include <QSignalSpy>

#include <condition_variable>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using settingstest::Entries;
using settingstest::Int;

constexpr uint32_t kTimeZoneAndDst = 0x1B001152;
constexpr uint32_t kGpsOnOff = 0x1B001174;
constexpr uint32_t kPlayLogOnOff = 0x1B00118C;

// A producer that holds one item per identifier and publishes on the calling thread.
template <class Record>
class Producer : public cvnBCComponent {
public:
    explicit Producer(std::vector<uint32_t> ids)
    {
        for (uint32_t id : ids)
            items.push_back(std::make_unique<cvnCDataItem<Record>>(id, true));
    }
    cvnData* GetDataObject(uint32_t id) override
    {
        auto* item = Find(id);
        return item != nullptr && held ? item : nullptr;
    }
    void Set(uint32_t id, const std::function<void(Record&)>& fill)
    {
        cvnCDataItem<Record>* item = Find(id);
        item->Lock();
        fill(item->Record());
        item->Unlock();
        held = true;
        SetDataObject(id, item);
        Publish(id);
    }
    cvnCDataItem<Record>* Find(uint32_t id)
    {
        for (auto& item : items)
            if (item->GetDataID() == id)
                return item.get();
        return nullptr;
    }
    std::vector<std::unique_ptr<cvnCDataItem<Record>>> items;
    bool held = false;
};

class SystemManagerTest : public settingstest::SettingsStoreTest {
protected:
    void SetUp() override
    {
        SettingsStoreTest::SetUp();
        cvnHost::ClearDeviceRequests();
    }
    void TearDown() override
    {
        cvnHost::SetDeviceRequestSink(nullptr);
        cvnHost::SetFreeSpaceHook(nullptr);
        cvnHost::ClearDeviceRequests();
        ShellManager::singleton_t::ResetForTest();
        SettingsStoreTest::TearDown();
    }
    static int ClockSets()
    {
        int count = 0;
        for (const auto& request : cvnHost::DeviceRequests())
            count += request.kind == cvnHost::DeviceRequest::Kind::SystemTime ? 1 : 0;
        return count;
    }
    static int Resets()
    {
        int count = 0;
        for (const auto& request : cvnHost::DeviceRequests())
            count += request.kind == cvnHost::DeviceRequest::Kind::PowerState ? 1 : 0;
        return count;
    }
};

TEST_F(SystemManagerTest, StartUpRunsOnceOnItsThreadAndIsJoined)
{
    WriteHost("HDD/APP/Tesca.ini", "[SETTINGMANAGER]\nFile=\\App\\settings.xml\n");
    WriteHost("HDD/APP/Skins/usr_attributes.msd", "skin");
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    StartupServices services;
    std::thread::id storeThread;
    services.initializeStore = [&] {
        storeThread = std::this_thread::get_id();
        return false;
    };
    SystemManager manager(&services);
    EXPECT_EQ(manager.IniPath(), QStringLiteral("\\HDD\\APP\\Tesca.ini"));
    int state = -7;
    EXPECT_FALSE(manager.CompleteInitialization(state));
    EXPECT_EQ(state, -7);

    QSignalSpy complete(&manager, &SystemManager::InitializationComplete);
    EXPECT_FALSE(manager.StartInitialization(nullptr));
    ASSERT_TRUE(manager.StartInitialization(QCoreApplication::instance()));
    EXPECT_FALSE(manager.StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    ASSERT_TRUE(manager.CompleteInitialization(state));
    EXPECT_EQ(state, 2);  // the store failed
    EXPECT_NE(storeThread, std::this_thread::get_id());
    EXPECT_FALSE(manager.CompleteInitialization(state));
    EXPECT_TRUE(manager.GetTescaManager()->IsInitialized());
    // The resource manager's steps ran with the start-up; it plays the widgets' clicks now.
    ResourceManager* resources = manager.GetResourceManager();
    EXPECT_NE(resources->UserDataSkin(), nullptr);
    EXPECT_EQ(resources->StoreSkin(), nullptr) << "the store did not start";
    EXPECT_TRUE(resources->SearchTableLoaded());
    EXPECT_EQ(CorvanaControls::GetSoundManager(), resources);
    // The active suspend and alarm clock managers are started; a clock change reschedules.
    EXPECT_TRUE(manager.GetActiveSuspendManager()->IsStarted());
    EXPECT_FALSE(manager.GetAlarmClockManager()->IsArmed()) << "no alarm clock setting was published";
    emit manager.GetTimeSetter()->sigSystemTimeChanged();
    EXPECT_TRUE(manager.GetAlarmClockManager()->IsArmed());

    // The shell's notices are relayed from now on.
    ShellManager* shell = ShellManager::singleton_t::Instance();
    QSignalSpy inserted(&manager, &SystemManager::SigSdCardInsert);
    QSignalSpy removed(&manager, &SystemManager::SigSdCardRemove);
    QSignalSpy suspended(&manager, &SystemManager::SigSuspend);
    QSignalSpy resumed(&manager, &SystemManager::SigResume);
    emit shell->SigSdCardInserted(QStringLiteral("\\SD Card"));
    emit shell->SigSdCardRemoved(QStringLiteral("\\SD Card"));
    emit shell->SigPrepareForSuspend();
    emit shell->SigResume(true);
    ASSERT_EQ(inserted.count(), 1);
    EXPECT_EQ(inserted[0][0].toString(), QStringLiteral("\\SD Card"));
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(suspended.count(), 1);
    ASSERT_EQ(resumed.count(), 1);
    EXPECT_TRUE(resumed[0][0].toBool());
    EXPECT_FALSE(manager.GetNmeaRelay()->IsOpen());
    emit shell->SigOpenNmeaRetranslator(true);
    EXPECT_TRUE(manager.GetNmeaRelay()->IsOpen());
    emit shell->SigOpenNmeaRetranslator(false);
    EXPECT_FALSE(manager.GetNmeaRelay()->IsOpen());
}

TEST_F(SystemManagerTest, DestroyingDuringStartUpStopsTheSequenceAndWaitsForIt)
{
    WriteHost("HDD/APP/Tesca.ini", "[SETTINGMANAGER]\nFile=\\App\\settings.xml\n");
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    std::mutex mutex;
    std::condition_variable changed;
    bool inStore = false;
    bool release = false;
    bool formatterRan = false;
    StartupServices services;
    services.initializeStore = [&] {
        std::unique_lock<std::mutex> lock(mutex);
        inStore = true;
        changed.notify_all();
        changed.wait(lock, [&] { return release; });
        return true;
    };
    services.initializeUnitFormatter = [&] { return formatterRan = true; };
    auto manager = std::make_unique<SystemManager>(&services);
    ASSERT_TRUE(manager->StartInitialization(QCoreApplication::instance()));
    {
        std::unique_lock<std::mutex> lock(mutex);
        ASSERT_TRUE(changed.wait_for(lock, std::chrono::seconds(30), [&] { return inStore; }));
    }
    // Released once the destruction waits for the step.
    const pid_t destroyer = cvnHostTesting::CurrentThreadId();
    std::thread releaser([&] {
        cvnHostTesting::EventuallyBlocked(destroyer);
        std::lock_guard<std::mutex> lock(mutex);
        release = true;
        changed.notify_all();
    });
    manager.reset();  // waits for the step under way, runs no further one
    releaser.join();
    EXPECT_FALSE(formatterRan);
}

// The shell link's start-up calls: the platform step opens the SD-card notices and, on a
// product that waits for the card, waits for the first one on the start-up's thread; the
// completion opens the power link, after which the shell's resume is followed.
TEST_F(SystemManagerTest, TheStartUpOpensTheShellsSdCardLinkAndTheCompletionItsPowerLink)
{
    // The model kind whose product waits for the card; the heap is the test's.
    ProductConfig::SetAddHeapCallForTest([](std::size_t) noexcept { return 0; });
    ProductConfig::ResetForTest(0);
    struct Restore {
        ~Restore()
        {
            // Built again at once: the kind's keypad and animation switches are set with it.
            ProductConfig::ResetForTest();
            ProductConfig::GetModelKind();
        }
    } restore;
    ASSERT_NE(ProductConfig::GetWord12(), 0);
    WriteHost("HDD/APP/Tesca.ini", "[SETTINGMANAGER]\nFile=\\App\\settings.xml\n");
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    // The interface thread's shell manager, made before the start-up as the start-up flow does.
    ShellManager* shell = ShellManager::singleton_t::Instance();
    shell->SetSender([](uint32_t, const void*, uint32_t) { return true; });
    std::mutex mutex;
    std::vector<std::thread::id> tickThreads;
    unsigned ticks = 0;
    // Each reading a second later: a wait is over after a few.
    shell->SetTickSource([&] {
        std::lock_guard<std::mutex> lock(mutex);
        tickThreads.push_back(std::this_thread::get_id());
        return 1000u * ticks++;
    });
    struct SystemTick {
        ShellManager* shell;
        ~SystemTick() { shell->SetTickSource(nullptr); }
    } systemTick{shell};

    StartupServices services;
    services.initializeStore = [] { return false; };
    SystemManager manager(&services);
    QSignalSpy complete(&manager, &SystemManager::InitializationComplete);
    ASSERT_TRUE(manager.StartInitialization(QCoreApplication::instance()));
    ASSERT_TRUE(complete.wait(30000));
    // Opened once already: a second opening answers 0.
    EXPECT_EQ(shell->InitSdCardLink(), 0);
    {
        std::lock_guard<std::mutex> lock(mutex);
        ASSERT_FALSE(tickThreads.empty()) << "no wait for the SD card's notice";
        EXPECT_NE(tickThreads.front(), std::this_thread::get_id()) << "the wait runs on the start-up's thread";
    }

    emit shell->SigResume(true);
    EXPECT_FALSE(shell->IsResumed()) << "no power link before the completion";
    int state = -1;
    ASSERT_TRUE(manager.CompleteInitialization(state));
    emit shell->SigResume(true);
    EXPECT_TRUE(shell->IsResumed());
}

// The start-up creates the barometer history; destroying the manager saves it beside the
// active trip file, which the ini file still names then. (Its header cannot be included here:
// its record has a field that Qt's "slots" keyword breaks.)
TEST_F(SystemManagerTest, TheToolObjectsLiveFromTheStartUpToTheManagersEnd)
{
    WriteHost("HDD/APP/Tesca.ini",
              "[SETTINGMANAGER]\nFile=\\App\\settings.xml\n[ACTIVETRIP]\nFile=\\HDD\\APP\\Trip\\active.trp\n");
    std::filesystem::create_directories(Host("HDD/APP/Trip"));
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    {
        StartupServices services;
        services.initializeStore = [] { return true; };
        SystemManager manager(&services);
        QSignalSpy complete(&manager, &SystemManager::InitializationComplete);
        ASSERT_TRUE(manager.StartInitialization(QCoreApplication::instance()));
        ASSERT_TRUE(complete.wait(30000));
        int state = -1;
        ASSERT_TRUE(manager.CompleteInitialization(state));
        EXPECT_FALSE(ExistsHost("HDD/APP/Trip/barhistory.sav")) << "only read so far";
    }
    // The history at creation: no sample, no time, slot 0.
    std::string created(4, '\0');
    created += std::string("\x01\0\0\0\xff\xff\xff\xff\0\0\0\0", 12);
    created += std::string(4 * 96, '\xff');
    EXPECT_EQ(ReadHost("HDD/APP/Trip/barhistory.sav"), created);
}

// The store step installs the store it opened for the map's user layers; the next step hands
// the same store to the active track recorder and the track replay. A start-up without a store
// hands them none.
TEST_F(SystemManagerTest, TheStoreTheStartUpOpenedReachesTheRecorderAndTheReplay)
{
    WriteHost("HDD/APP/Tesca.ini", "[SETTINGMANAGER]\nFile=\\App\\settings.xml\n");
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    UgdsApi store;
    for (const bool opened : {true, false}) {
        SCOPED_TRACE(opened ? "opened" : "none");
        StartupServices services;
        services.initializeStore = [&] {
            SetUserLayerStore(opened ? &store : nullptr);
            return opened;
        };
        SystemManager manager(&services);
        QSignalSpy complete(&manager, &SystemManager::InitializationComplete);
        ASSERT_TRUE(manager.StartInitialization(QCoreApplication::instance()));
        ASSERT_TRUE(complete.wait(30000));
        int state = -1;
        ASSERT_TRUE(manager.CompleteInitialization(state));
        ASSERT_NE(ExistingActiveTrackRecorder(), nullptr);
        ASSERT_NE(ExistingTrackReplay(), nullptr);
        EXPECT_EQ(ExistingActiveTrackRecorder()->Store(), opened ? &store : nullptr);
        EXPECT_EQ(ExistingTrackReplay()->Store(), opened ? &store : nullptr);
    }
    EXPECT_EQ(ExistingActiveTrackRecorder(), nullptr) << "released with the manager";
    SetUserLayerStore(nullptr);
}

TEST_F(SystemManagerTest, TheClockIsSetOnceFromTheSecondLiveFix)
{
    struct Fix {
        int fixType;
        int source;
        bool sets;
    };
    struct Case {
        const char* name;
        int zoneSetting;
        std::vector<Fix> fixes;
        int zoneWrites;  // times the zone settings were written
    };
    const Case cases[] = {
        {"first record never sets", 0, {{0, 1, false}, {0, 1, true}, {0, 1, false}}, 2},
        {"replay and no fix do not count", 0, {{0, 1, false}, {0, 2, false}, {5, 1, false}, {1, 1, true}}, 2},
        {"fixed zone is never written", 1, {{0, 1, false}, {0, 1, true}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartStore({{kTimeZoneAndDst, Int(c.zoneSetting)}});
        auto* gps = new Producer<cvnPVTData_t>({SystemTimeSetter::kMainPosition});
        ASSERT_EQ(cvnCManager::RegisterComponent(0x02000000, gps), 0);
        int lookups = 0;
        {
            SystemManager manager;
            SystemTimeSetter* setter = manager.GetTimeSetter();
            setter->SetZoneLookup([&](double, double, int& offset, int& daylight) {
                ++lookups;
                offset = 120;
                daylight = 60;
                return true;
            });
            QSignalSpy changed(setter, &SystemTimeSetter::sigSystemTimeChanged);
            setter->SubscribeAll();
            int expectedSets = 0;
            for (const Fix& fix : c.fixes) {
                gps->Set(SystemTimeSetter::kMainPosition, [&](cvnPVTData_t& r) {
                    r.fixType = fix.fixType;
                    r.source = fix.source;
                    r.time.year = 2026;
                    r.time.month = 12;
                    r.time.day = 19;
                    r.time.hour = 11;
                });
                expectedSets += fix.sets ? 1 : 0;
                EXPECT_EQ(ClockSets(), expectedSets);
            }
            EXPECT_EQ(changed.count(), expectedSets);
            QCoreApplication::processEvents();  // the setter leaves the bus
            gps->Set(SystemTimeSetter::kMainPosition, [](cvnPVTData_t& r) {
                r.fixType = 0;
                r.source = 1;
            });
            EXPECT_EQ(ClockSets(), expectedSets);
            const auto requests = cvnHost::DeviceRequests();
            ASSERT_FALSE(requests.empty());
            EXPECT_EQ(requests.back().time.year, 2026);
            EXPECT_EQ(requests.back().time.hour, 11);
            EXPECT_EQ(lookups, c.zoneWrites);
            if (c.zoneWrites > 0) {
                EXPECT_EQ(store->GetValue(SystemTimeSetter::kTimeZoneShift).GetInt(), 60);
                EXPECT_EQ(store->GetValue(SystemTimeSetter::kDaylightSaving).GetInt(), 60);
            } else {
                EXPECT_EQ(store->GetValue(SystemTimeSetter::kTimeZoneShift).GetKind(), cvnCSettingValue::kEmpty);
            }
        }
        TearDown();
        SetUp();
    }
}

// With no lookup of its own the setter asks the device's time-zone data: the zone's offset
// less its daylight shift and the shift are stored (a position no zone answers for counts as
// +0); without time-zone data nothing is stored.
TEST_F(SystemManagerTest, TheZoneComesFromTheDevicesTimeZoneData)
{
    class Reader : public ITimeZoneReader {
    public:
        explicit Reader(bool inZone) : inZone_(inZone) {}
        bool Open(const QString&) override { return true; }
        bool SetPoint(int32_t, int32_t) override { return true; }
        bool Query(const SYSTEMTIME*, float& offsetHours, bool& hasDst, int& dstHours) override
        {
            offsetHours = 1.0f;
            hasDst = true;
            dstHours = 1;
            return inZone_;
        }
        void Close() override {}

    private:
        bool inZone_;
    };
    class Services : public IDateTimeServices {
    public:
        QString file;
        bool inZone = true;
        QString GetTimeZoneFileName() override { return file; }
        std::unique_ptr<ITimeZoneReader> CreateTimeZoneReader() override { return std::make_unique<Reader>(inZone); }
        bool ReadCurrentPosition(cvnPositionData_t&) override { return false; }
    };
    struct Case {
        const char* name;
        const char* file;
        bool inZone;
        bool stored;
        int shift;
        int daylight;
    };
    const Case cases[] = {
        {"in a zone at +1 in summer time", "tz.dat", true, true, 60, 60},
        {"no zone answers", "tz.dat", false, true, 0, 0},
        {"no time-zone data", "", true, false, 0, 0},
    };
    for (const Case& c : cases) {
        StartStore({{kTimeZoneAndDst, Int(0)}});
        Services services;
        services.file = QString::fromLatin1(c.file);
        services.inZone = c.inZone;
        SetDateTimeServices(&services);
        {
            SystemManager manager;
            cvnPVTData_t record {};
            record.position.latitude = 48.1;
            record.position.longitude = 11.6;
            manager.GetTimeSetter()->UpdateTimeZone(record);
            if (c.stored) {
                EXPECT_EQ(store->GetValue(SystemTimeSetter::kTimeZoneShift).GetInt(), c.shift) << c.name;
                EXPECT_EQ(store->GetValue(SystemTimeSetter::kDaylightSaving).GetInt(), c.daylight) << c.name;
            } else {
                EXPECT_EQ(store->GetValue(SystemTimeSetter::kTimeZoneShift).GetKind(), cvnCSettingValue::kEmpty)
                    << c.name;
            }
        }
        SetDateTimeServices(nullptr);
        TearDown();
        SetUp();
    }
}

TEST_F(SystemManagerTest, NmeaTextReachesTheShellAsMessage16WhileOpen)
{
    struct Sent {
        uint32_t code;
        std::vector<uint8_t> payload;
    };
    std::vector<Sent> sent;
    ShellManager::singleton_t::Instance()->SetSender([&](uint32_t code, const void* payload, uint32_t length) {
        const auto* bytes = static_cast<const uint8_t*>(payload);
        sent.push_back({code, std::vector<uint8_t>(bytes, bytes + length)});
        return true;
    });
    auto* nmea = new Producer<cvnNMEASentence_t>({cvnNMEAComponent::kGll, cvnNMEAComponent::kXte});
    ASSERT_EQ(cvnCManager::RegisterComponent(0x14000000, nmea), 0);
    SystemManager manager;
    auto publish = [&](uint32_t id, const char* text) {
        nmea->Set(id, [&](cvnNMEASentence_t& r) {
            std::memset(r.text, 0, sizeof r.text);
            std::memcpy(r.text, text, std::strlen(text));
            r.length = static_cast<int16_t>(std::strlen(text));
        });
    };
    publish(cvnNMEAComponent::kGll, "$GPGLL");  // not open yet: held, relayed at the opening
    manager.OnSigOpenNmeaRetranslator(true);
    manager.OnSigOpenNmeaRetranslator(true);  // once
    publish(cvnNMEAComponent::kGll, "");
    publish(cvnNMEAComponent::kXte, "$GPXTE,A\r\n");
    manager.OnSigOpenNmeaRetranslator(false);
    publish(cvnNMEAComponent::kGll, "$GPGLL,closed");

    ASSERT_EQ(sent.size(), 2u);
    const std::pair<const char*, uint32_t> expected[] = {{"$GPGLL", 6}, {"$GPXTE,A\r\n", 10}};
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(sent[i].code, 16u);
        ASSERT_EQ(sent[i].payload.size(), 1028u);
        uint32_t length = 0;
        std::memcpy(&length, sent[i].payload.data(), 4);
        EXPECT_EQ(length, expected[i].second);
        const auto text = sent[i].payload.begin() + 4;
        EXPECT_EQ(std::string(text, text + length), expected[i].first);
        EXPECT_TRUE(std::all_of(text + length, sent[i].payload.end(), [](uint8_t b) { return b == 0; }));
    }
}

TEST_F(SystemManagerTest, StorageRootsAndFreeSpaceLimits)
{
    SystemManager manager;
    EXPECT_EQ(manager.GetMediaRoot(), QStringLiteral("INVALID"));
    WriteHost("App/Tesca.ini", "[PATH]\nHddRoot=\\HDD\nMediaRoot=/SD Card/Media/\n");
    std::filesystem::create_directories(Host("HDD"));
    std::filesystem::create_directories(Host("SD Card/Media"));
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
    EXPECT_EQ(manager.GetMediaRoot(), QStringLiteral("\\SD Card\\Media\\"));  // not cached before
    EXPECT_EQ(manager.GetHddRoot(), QStringLiteral("\\HDD\\"));

    std::optional<uint64_t> free;
    cvnHost::SetFreeSpaceHook([&](const std::string&) { return free; });
    struct Case {
        std::optional<uint64_t> free;
        qint64 reported;
        bool low;
        bool critical;
    };
    const Case cases[] = {
        {20u << 20, 20 << 20, true, false},
        {(20u << 20) + 1, (20 << 20) + 1, false, false},
        {5u << 20, 5 << 20, true, true},
        {(5u << 20) + 1, (5 << 20) + 1, true, false},
        {std::nullopt, -1, true, true},
    };
    for (const Case& c : cases) {
        free = c.free;
        EXPECT_EQ(manager.GetHddFreeSpace(), c.reported);
        EXPECT_EQ(manager.IsHddSpaceLow(), c.low) << c.reported;
        EXPECT_EQ(manager.IsHddSpaceCritical(), c.critical) << c.reported;
    }
    cvnHost::SetFreeSpaceHook(nullptr);

    EXPECT_FALSE(manager.IsMediaStorageAvailable());  // no card
    cvnHost::SetSdCardFolder(u"\\SD Card");
    EXPECT_TRUE(manager.IsMediaStorageAvailable());
    std::filesystem::remove_all(Host("SD Card/Media"));
    EXPECT_FALSE(manager.IsMediaStorageAvailable());
    cvnHost::SetSdCardFolder(u"");
}

class RecordingBox : public IMessageBox {
public:
    void Show(const QString& text, const QString& title) override { shown << title + "|" + text; }
    void Ask(const QString&, const QString&, int, int, QObject*, const char*) override {}
    QStringList shown;
};

TEST_F(SystemManagerTest, LowMemoryNoticesBecomeAlarmsAndTheWarning)
{
    WriteHost("App/Tesca.ini", "[PATH]\nHddRoot=\\HDD\n");
    std::filesystem::create_directories(Host("HDD"));
    ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
    SystemManager manager;
    QSignalSpy alarms(&manager, &SystemManager::sigSetAlarm);
    auto notice = [&](uint32_t id, int value) {
        auto* item = dynamic_cast<cvnCDataItem<cvnIntValue_t>*>(manager.FindData(id, 0));
        ASSERT_NE(item, nullptr);
        item->Lock();
        item->Record().m_value = value;
        item->Unlock();
        manager.OnDataArrived(static_cast<int>(id), 0);
    };
    notice(SystemManager::kTrackSaveStopped, 0);
    notice(SystemManager::kTrackRestoreFailed, 0);
    EXPECT_EQ(alarms.count(), 0);
    notice(SystemManager::kTrackSaveStopped, 1);
    notice(SystemManager::kTrackRestoreFailed, 3);
    ASSERT_EQ(alarms.count(), 2);
    EXPECT_EQ(alarms[0][0].toString(), QStringLiteral("Active Track"));
    EXPECT_EQ(alarms[1][0].toString(), QStringLiteral("Active Suspend"));
    EXPECT_EQ(alarms[1][5].toBool(), false);

    cvnHost::SetFreeSpaceHook([](const std::string&) { return std::optional<uint64_t>(1); });
    manager.CheckLowMemory();  // no message box: skipped
    RecordingBox box;
    manager.SetMessageBox(&box);
    manager.CheckLowMemory();
    ASSERT_EQ(box.shown.size(), 1);
    EXPECT_TRUE(box.shown[0].startsWith(QStringLiteral("Warning|You have low memory on your Ventrix")));
    cvnHost::SetFreeSpaceHook([](const std::string&) { return std::optional<uint64_t>(1u << 30); });
    manager.CheckLowMemory();
    EXPECT_EQ(box.shown.size(), 1);
}

// After the low-space warning, or without it, the check ends with the store's own warning:
// that it did not open when it has no storage path, else that it could not index.
TEST_F(SystemManagerTest, TheLowMemoryCheckEndsWithTheStoresWarning)
{
    WriteHost("App/Tesca.ini", "[PATH]\nHddRoot=\\HDD\n");
    std::filesystem::create_directories(Host("HDD"));
    struct Case {
        const char* name;
        uint64_t free;
        bool opened;
        QStringList expected;
    };
    const QString low = QStringLiteral("Warning|You have low memory on your Ventrix. Please create space.");
    const Case cases[] = {
        {"low space, store not opened", 1, false, {low, QStringLiteral("store not opened")}},
        {"low space, store opened", 1, true, {low, QStringLiteral("store not indexed")}},
        {"space enough, store not opened", 1u << 30, false, {QStringLiteral("store not opened")}},
        {"space enough, store opened", 1u << 30, true, {QStringLiteral("store not indexed")}},
    };
    for (const Case& c : cases) {
        // Each manager's end shuts the components down, and the ini file with them.
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\Tesca.ini"), 0);
        SystemManager manager;
        RecordingBox box;
        manager.SetMessageBox(&box);
        const uint64_t free = c.free;
        cvnHost::SetFreeSpaceHook([free](const std::string&) { return std::optional<uint64_t>(free); });
        const bool opened = c.opened;
        manager.SetStoreMemoryWarnings({[opened] { return opened; },
                                        [&box] { box.shown << QStringLiteral("store not opened"); },
                                        [&box] { box.shown << QStringLiteral("store not indexed"); }});
        manager.CheckLowMemory();
        EXPECT_EQ(box.shown, c.expected) << c.name;
    }
    cvnHost::SetFreeSpaceHook(nullptr);
}

TEST_F(SystemManagerTest, FirmwareRecoveryRunsOnceForTheLiveReceiverWithBothFiles)
{
    struct Case {
        const char* name;
        Entries settings;
        const char* firmware;  // null: missing
        const char* updater;
        bool alive;
        bool resets;
    };
    const Case cases[] = {
        {"receiver alive", {}, "fw", "up", true, false},
        {"silent live receiver", {}, "fw", "up", false, true},
        {"replay", {{kPlayLogOnOff, Int(1)}}, "fw", "up", false, false},
        {"receiver switched off", {{kGpsOnOff, Int(0)}}, "fw", "up", false, false},
        {"updater missing", {}, "fw", nullptr, false, false},
        {"empty firmware", {}, "", "up", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        StartStore(c.settings);
        if (c.firmware != nullptr)
            WriteHost("HDD/APP/Update/GPS.bin", c.firmware);
        if (c.updater != nullptr)
            WriteHost("HDD/APP/Update/FlashUpdater.exe", c.updater);
        // A value set just before the receiver fell silent must be on disk at the reset.
        ASSERT_EQ(store->SetValue(0x1B001100, Int(77)), 0);
        std::optional<cvnCSettingValue> onDiskAtReset;
        cvnHost::SetDeviceRequestSink([&](const cvnHost::DeviceRequest& request) {
            if (request.kind == cvnHost::DeviceRequest::Kind::PowerState)
                onDiskAtReset = settingstest::ReadSetting(settingstest::kSettingsFile, 0x1B001100);
        });
        {
            SystemManager manager;
            auto* item = dynamic_cast<cvnCDataItem<cvnLDPByte_t>*>(manager.FindData(SystemManager::kReceiverAlive, 0));
            ASSERT_NE(item, nullptr);
            item->Lock();
            item->Record().value = c.alive ? 1 : 0;
            item->Unlock();
            manager.OnDataArrived(static_cast<int>(SystemManager::kReceiverAlive), 0);
            manager.OnDataArrived(static_cast<int>(SystemManager::kReceiverAlive), 0);  // once per run
            EXPECT_EQ(Resets(), c.resets ? 1 : 0);
            EXPECT_EQ(ExistsHost("HDD/GPS.bin"), c.resets);
            EXPECT_EQ(ExistsHost("HDD/FlashUpdater.exe"), c.resets);
            if (c.resets) {
                const auto requests = cvnHost::DeviceRequests();
                EXPECT_EQ(requests.back().power.state, cvnHost::kPowerStateReset);
                EXPECT_EQ(requests.back().power.flags, cvnHost::kPowerForce);
                ASSERT_TRUE(onDiskAtReset.has_value());
                EXPECT_EQ(onDiskAtReset->GetInt(), 77);
                EXPECT_EQ(ReadHost("HDD/GPS.bin"), "fw");
            }
        }
        TearDown();
        SetUp();
    }
}

TEST(EngineComponentTable, RowsInOrderAndOnlyTheirPrefixes)
{
    ASSERT_EQ(FillEngineComponentTable(), 0);
    EXPECT_EQ(FillEngineComponentTable(), -1);
    EXPECT_TRUE(SystemManager::Exists());  // the table's ini path made it
    EXPECT_EQ(cvnCManager::GetComponent(0x1B001174), cvnSavedSettingsComponent::Instance());
    EXPECT_NE(dynamic_cast<cvnCLDP_COM*>(cvnCManager::GetComponent(0x02000003)), nullptr);
    EXPECT_NE(cvnCManager::GetComponent(0x04000005), nullptr);
    EXPECT_NE(cvnCManager::GetComponent(0x07000001), nullptr);
    EXPECT_NE(dynamic_cast<cvnNMEAComponent*>(cvnCManager::GetComponent(0x14000001)), nullptr);
    EXPECT_EQ(cvnCManager::GetComponent(0x1F000008), nullptr);
    EXPECT_EQ(cvnCManager::GetComponent(0x0D000000), nullptr);
    EXPECT_NE(dynamic_cast<cvnP2PComponent*>(cvnCManager::GetComponent(CVN_ID_P2P_GUIDANCE)), nullptr);
    settingstest::StoreManager manager;
    manager.Shutdown();
    EXPECT_EQ(cvnCManager::GetComponent(0x1B001174), nullptr);
    SystemManager::Destroy();
    cvnSavedSettingsComponent::DestroyInstance();
}

}  // namespace
