#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "CMapList.h"
#include "bvErrorLog.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnFileList_t.h"
#include "cvnLogCapture.h"
#include "cvnMapServiceDouble.h"
#include "cvnSavedSettingsComponent.h"
#include "cvnSoundCommand_t.h"
#include "cvnZephraManager.h"
#include "testing/cvnHostTestRoot.h"

namespace {

namespace Double = cvnMapServiceDouble;
using Lines = std::vector<std::string>;

constexpr const char16_t* kIniPath = u"\\App\\system.ini";
constexpr uint32_t kLanguageSetting = 0x1B000000;
constexpr uint32_t kWorldRegionSetting = 0x1B000003;

// The sizes differ from each other, so that one passed in the place of another shows.
const std::string kIni =
    "[SYSTEM_CONFIG]\nERROR_LOG=\\Log\n"
    "[SETTINGMANAGER]\nFile=\\App\\Settings\\settings.xml\n"
    "[ZANTRO]\nHeapSize=0x200000\nTrafficHeapSize=100000\nRoutingHeapSize=0x300000\nDrawResPath=\\App\\res.bin\n"
    "[COMMON]\nINITIONAL_DB_HANDLS_NUMBER=2\n";

const Lines kMaps = {"\\SDMMC\\Maps\\base.img", "\\SDMMC\\Maps\\AAA_TB_POI.poi"};

class TestManager : public cvnZephraManager {
public:
    int GetListOfFilesToLoad(cvnFileList_t& files, uint32_t& count) override
    {
        Double::Note("GetListOfFilesToLoad");
        if (listResult != 0 || files.Resize(static_cast<uint32_t>(maps.size())) != 0) {
            return -1;
        }
        for (uint32_t i = 0; i < maps.size(); ++i) {
            files.SetName(i, maps[i].c_str());
        }
        count = static_cast<uint32_t>(maps.size());
        return 0;
    }
    int GetLanguageCode() override
    {
        Double::Note("GetLanguageCode");
        return language;
    }
    int GetWorldRegion() override
    {
        Double::Note("GetWorldRegion");
        return region;
    }
    void PreparePlatform() override { Double::Note("PreparePlatform"); }

    Lines maps = kMaps;
    int listResult = 0;
    int language = 6;
    int region = 2;
};

class NotingComponent : public cvnBCComponent {
public:
    int Init() override
    {
        Double::Note("init component");
        return 0;
    }
    void OnSuspended() override { Double::Note("suspended component"); }
};

// Stands for the sound component: takes the voice configuration and answers it.
class SoundComponent : public cvnBCComponent {
public:
    void ProcessData(cvnData* item) override
    {
        auto* command = dynamic_cast<cvnCDataItem<cvnSoundCommand_t>*>(item);
        if (command == nullptr || command->Lock() != 0) {
            return;
        }
        language = command->Record().m_language;
        file = command->Record().m_fileName;
        command->Record().m_status = 0;
        command->Record().m_soundId = 40;
        command->Unlock();
    }
    int language = -1;
    std::string file;
};

class ZephraManager : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        std::filesystem::create_directories(Host("App/Settings"));
        WriteHost("App/system.ini", kIni);
        bvErrorLog_ResetForTest();
        ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0);
        Double::Reset();
        WriteHost("App/res.bin", Double::DrawResourceBytes());
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    }
    void TearDown() override
    {
        manager.Shutdown();
        cvnSavedSettingsComponent::DestroyInstance();
        EXPECT_EQ(Double::Observe().liveSets, 0) << "the platform left a map set";
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }

    void AddComponent() { ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_ALARMS, new NotingComponent), 0); }
    // Start-up with the test's ini text; what it called and reported is forgotten.
    int StartQuietly()
    {
        const int result = manager.Initialize(kIniPath);
        Double::TakeCalls();
        log.TakeReports();
        return result;
    }
    // The reports of the manager chain; the saved settings report on their files themselves
    // (a first start finds none).
    Lines Reports()
    {
        Lines ours;
        for (std::string& report : log.TakeReports()) {
            if (report.rfind("cvnSavedSettings", 0) != 0) {
                ours.push_back(std::move(report));
            }
        }
        return ours;
    }
    static int Setting(uint32_t id) { return cvnSavedSettingsComponent::Instance()->GetValue(id).GetInt(); }

    TestManager manager;
    cvnLogCapture log;
};

TEST_F(ZephraManager, StartUpOpensTheDatabaseThenStartsTheComponentsThenConfigures)
{
    AddComponent();
    ASSERT_EQ(manager.Initialize(kIniPath), 0);
    EXPECT_EQ(Double::TakeCalls(),
              (Lines{"PreparePlatform", "GetListOfFilesToLoad", "GetWorldRegion", "Create",
                     "RegisterRoutingConfigReaders", "OpenMaps", "SetOpenCallback", "AcquireMap 1", "AcquireMap 2",
                     "init component", "GetWorldRegion", "GetLanguageCode"}));
    // No component owns the sound prefix: the voice is not configured.
    EXPECT_EQ(Reports(), Lines{"cvnZephraManager: Error configuring sound for Guidance."});

    const Double::Observed seen = Double::Observe();
    EXPECT_EQ(seen.engineMemory.size, 0x200000u);
    ASSERT_TRUE(seen.trafficGiven);
    EXPECT_EQ(seen.traffic.size, 0x100000u);
    EXPECT_EQ(seen.openedFiles, kMaps);
    EXPECT_EQ(cvnZephraManager::GetWorldRegionCode(), 2);
    EXPECT_EQ(Setting(kWorldRegionSetting), 2);
    EXPECT_EQ(Setting(kLanguageSetting), 6);
    uint8_t soundId = 0;
    EXPECT_EQ(cvnZephraManager::GetGuidanceSoundId(soundId), -1);

    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    EXPECT_EQ(Double::Serial(handle), 1);
    CMapList* maps = cvnZephraManager::GetDbEngine();
    ASSERT_NE(maps, nullptr);
    EXPECT_EQ(maps->GetCount(), 2);
    std::thread other([&] {
        CMapHandle* own = nullptr;
        EXPECT_EQ(cvnZephraManager::ObtainDbHandle(own), 0);
        EXPECT_EQ(Double::Serial(own), 2);
        EXPECT_EQ(cvnZephraManager::ReleaseDbHandle(handle), -1) << "not this thread's";
        EXPECT_EQ(cvnZephraManager::ReleaseDbHandle(own), 0);
    });
    other.join();
    EXPECT_EQ(Reports(),
              Lines{"cvnDBManager: Trying 2 free Handle from thread that did not obtain DB Handle"});
    EXPECT_EQ(cvnZephraManager::ReleaseDbHandle(handle), 0);
    Double::TakeCalls();

    EXPECT_STREQ(cvnCManager::GetIniValue("ZANTRO", "HeapSize"), "0x200000");
    manager.Shutdown();
    EXPECT_EQ(Double::TakeCalls(), (Lines{"Close", "DeleteSet"}));
    // The ini file went with the platform.
    EXPECT_FALSE(cvnCManager::IsIniFileLoaded());
    EXPECT_STREQ(cvnCManager::GetIniValue("ZANTRO", "HeapSize"), "");
    EXPECT_EQ(manager.ShutdownPlatform(), 0) << "a second time";
    EXPECT_EQ(Double::TakeCalls(), Lines{});
    EXPECT_EQ(cvnZephraManager::ObtainDbHandle(handle), -1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(Reports(), Lines{"cvnZephraManager: Manager is not initialized"});
}

TEST_F(ZephraManager, HandleRequestsBeforeStartUpAreRefused)
{
    CMapHandle* handle = reinterpret_cast<CMapHandle*>(&manager);
    EXPECT_EQ(cvnZephraManager::ObtainDbHandle(handle), -1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(cvnZephraManager::ReleaseDbHandle(reinterpret_cast<CMapHandle*>(&manager)), -1);
    EXPECT_EQ(cvnZephraManager::GetDbEngine(), nullptr);
    EXPECT_EQ(Reports(), (Lines{"cvnZephraManager: Manager is not initialized",
                                        "cvnZephraManager: Manager is not initialized",
                                        "cvnZephraManager: Manager is not initialized "}));
    EXPECT_EQ(manager.OnSetSavedSettingsPath(1), -1);
    EXPECT_EQ(Reports(), Lines{"cvnZephraManager: OnSetSavedSettingsPath: Invalid Operation Request"});
}

TEST_F(ZephraManager, AFailingPlatformStepEndsTheStartUpWithItsReports)
{
    struct Case {
        const char* what;
        std::function<void(Double::Behaviour&, TestManager&)> arrange;
        const char* zantro;  // null: the test's [ZANTRO] section
        Lines reports;
    };
    const char* const kInitFailed = "cvnZephraManager: Zantro Init Failed";
    const char* const kPlatformFailed = "cvnManager: Failed to Inital Platform.";
    const Case cases[] = {
        {"no file list", [](Double::Behaviour&, TestManager& m) { m.listResult = -1; }, nullptr,
         {"cvnZephraManager: GetListOfFilesToLoad Failed", kPlatformFailed}},
        {"no map set", [](Double::Behaviour& b, TestManager&) { b.createFails = true; }, nullptr,
         {"cvnDBManager: Failed to create zantro instance", kInitFailed, kPlatformFailed}},
        {"maps do not open", [](Double::Behaviour& b, TestManager&) { b.openResult = 1; }, nullptr,
         {"cvnDBManager: Failed to initialize zantro", kInitFailed, kPlatformFailed}},
        {"fewer handles than the ini asks for", [](Double::Behaviour& b, TestManager&) { b.handleLimit = 1; }, nullptr,
         {"cvnDBManager: Failed to create DB Handle", kInitFailed, kPlatformFailed}},
        {"heap sizes past 32 bits together", nullptr, "HeapSize=FFF00000\nTrafficHeapSize=0x100000\n",
         {"cvnDBManager: Failed to allocate memory for zantro heap", kInitFailed, kPlatformFailed}},
        {"a heap size past 32 bits", nullptr, "HeapSize=0x100000000\n",
         {"cvnDBManager: Failed to allocate memory for zantro heap", kInitFailed, kPlatformFailed}},
    };
    for (const Case& c : cases) {
        Double::Reset();
        manager.listResult = 0;
        if (c.arrange) {
            c.arrange(Double::Configure(), manager);
        }
        std::string ini = kIni;
        if (c.zantro != nullptr) {
            ini = "[SYSTEM_CONFIG]\nERROR_LOG=\\Log\n[SETTINGMANAGER]\nFile=\\App\\Settings\\settings.xml\n[ZANTRO]\n" +
                  std::string(c.zantro) + "[COMMON]\nINITIONAL_DB_HANDLS_NUMBER=2\n";
        }
        WriteHost("App/system.ini", ini);
        log.TakeReports();

        EXPECT_EQ(manager.Initialize(kIniPath), -1) << c.what;
        EXPECT_EQ(Reports(), c.reports) << c.what;
        CMapHandle* handle = nullptr;
        EXPECT_EQ(cvnZephraManager::ObtainDbHandle(handle), -1) << c.what;
        EXPECT_EQ(Reports(), Lines{"cvnZephraManager: Manager is not initialized"}) << c.what;

        manager.Shutdown();
        EXPECT_EQ(Double::Observe().liveSets, 0) << c.what;
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    }
}

TEST_F(ZephraManager, IniValuesReachTheHandleManagerInTheirPlaces)
{
    struct Case {
        const char* what;
        const char* zantro;
        const char* handles;  // the [COMMON] line, null for none
        uint32_t heap;
        bool traffic;
        uint32_t trafficSize;
        const char* drawRes;
        int acquired;
    };
    const Case cases[] = {
        {"every value", "HeapSize=0x200000\nTrafficHeapSize=0X8000\nRoutingHeapSize=0x300000\nDrawResPath=\\App\\res.bin\n",
         "INITIONAL_DB_HANDLS_NUMBER=3", 0x200000, true, 0x8000, "\\App\\res.bin", 3},
        {"no traffic heap, no drawing resources, no handles", "HeapSize=40000\nRoutingHeapSize=0x300000\n", nullptr,
         0x40000, false, 0, "\\HDD\\APP\\draw_res.bin", 0},
        {"empty values", "HeapSize=10000\nTrafficHeapSize=\nDrawResPath=\n", "INITIONAL_DB_HANDLS_NUMBER=", 0x10000,
         false, 0, "\\HDD\\APP\\draw_res.bin", 0},
    };
    for (const Case& c : cases) {
        Double::Reset();
        std::string ini = "[SYSTEM_CONFIG]\nERROR_LOG=\\Log\n[SETTINGMANAGER]\nFile=\\App\\Settings\\settings.xml\n"
                          "[ZANTRO]\n" + std::string(c.zantro) + "[COMMON]\n" + (c.handles ? c.handles : "") + "\n";
        WriteHost("App/system.ini", ini);
        // Only the file the manager should read exists.
        std::filesystem::remove_all(Host("App/res.bin"));
        std::filesystem::remove_all(Host("HDD"));
        std::string drawRes = c.drawRes + 1;
        std::replace(drawRes.begin(), drawRes.end(), '\\', '/');
        WriteHost(drawRes, Double::DrawResourceBytes());
        ASSERT_EQ(manager.Initialize(kIniPath), 0) << c.what;
        const Double::Observed seen = Double::Observe();
        EXPECT_EQ(seen.engineMemory.size, c.heap) << c.what;
        EXPECT_EQ(seen.trafficGiven, c.traffic) << c.what;
        EXPECT_EQ(seen.traffic.size, c.trafficSize) << c.what;
        EXPECT_EQ(seen.params.counts[0], Double::kDrawResCounts[0]) << c.what;
        EXPECT_EQ(seen.handlesOut, c.acquired) << c.what;
        manager.Shutdown();
        ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    }
}

TEST_F(ZephraManager, ChangingTheDatabaseRecreatesTheHandleManager)
{
    AddComponent();
    ASSERT_EQ(StartQuietly(), 0);
    CMapHandle* handle = nullptr;
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    Double::TakeCalls();

    manager.maps = {"\\SDMMC\\Maps\\other.img"};
    EXPECT_EQ(manager.ChangeZantroDB(), 0);
    EXPECT_EQ(Double::TakeCalls(),
              (Lines{"suspended component", "Close", "DeleteSet", "GetListOfFilesToLoad",
                     "Create", "RegisterRoutingConfigReaders", "OpenMaps", "SetOpenCallback", "AcquireMap 3",
                     "AcquireMap 4"}));
    EXPECT_EQ(Double::Observe().openedFiles, manager.maps);
    EXPECT_EQ(Reports(), Lines{});
    ASSERT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0) << "the old handle is stale; a new one is lent";
    EXPECT_EQ(Double::Serial(handle), 3);
    ASSERT_NE(cvnZephraManager::GetDbEngine(), nullptr);
    ASSERT_NE(cvnZephraManager::GetDbEngine()->GetAt(0), nullptr);
    EXPECT_STREQ(cvnZephraManager::GetDbEngine()->GetAt(0)->GetName(), "\\SDMMC\\Maps\\other.img");

    // A database that does not open leaves no handle manager: requests fail, none crashes.
    Double::Configure().createFails = true;
    EXPECT_EQ(manager.ChangeZantroDB(), -1);
    EXPECT_EQ(Reports(),
              (Lines{"cvnDBManager: Failed to create zantro instance", "cvnZephraManager: Zantro Init Failed",
                     "cvnZephraManager: ChangeZantroDB:Failed to InitZantro"}));
    EXPECT_EQ(Double::Observe().liveSets, 0);
    EXPECT_EQ(cvnZephraManager::ObtainDbHandle(handle), -1);
    EXPECT_EQ(handle, nullptr);
    EXPECT_EQ(cvnZephraManager::ReleaseDbHandle(handle), -1);
    EXPECT_EQ(cvnZephraManager::GetDbEngine(), nullptr);
    EXPECT_EQ(Reports(), (Lines{"cvnZephraManager: Manager is not initialized",
                                        "cvnZephraManager: Manager is not initialized",
                                        "cvnZephraManager: Manager is not initialized "}));

    Double::Configure().createFails = false;
    EXPECT_EQ(manager.ChangeZantroDB(), 0);
    EXPECT_EQ(cvnZephraManager::ObtainDbHandle(handle), 0);
    EXPECT_NE(handle, nullptr);
}

TEST_F(ZephraManager, GuidanceVoiceFollowsTheLanguage)
{
    auto* sound = new SoundComponent;
    ASSERT_EQ(cvnCManager::RegisterComponent(0x06000000, sound), 0);
    struct Case {
        int language;
        int sentLanguage;
        const char* file;
        Lines reports;
    };
    const Case cases[] = {
        {0, 0, "English_NA_F.SND", {}},
        {2, 2, "French_NA_F.SND", {}},
        {6, 6, "Spanish_NA_F.SND", {}},
        {3, 0, "English_NA_F.SND", {"cvnZephraManager: VOC Lang Defaults to English - Error"}},
    };
    for (const Case& c : cases) {
        manager.language = c.language;
        EXPECT_EQ(manager.Configure(), 0) << c.language;
        EXPECT_EQ(sound->language, c.sentLanguage) << c.language;
        EXPECT_EQ(sound->file, c.file) << c.language;
        EXPECT_EQ(Reports(), c.reports) << c.language;
        uint8_t soundId = 0;
        EXPECT_EQ(cvnZephraManager::GetGuidanceSoundId(soundId), 0) << c.language;
        EXPECT_EQ(soundId, 40) << c.language;
    }
}

}  // namespace
