#include "cvnTestJournal.h"
#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "bvErrorLog.h"
#include "cvnBCComponent.h"
#include "cvnCDataItem.h"
#include "cvnCEventGroupThread.h"
#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnHost.h"
#include "cvnIntValue.h"
#include "cvnOSAbstraction.h"
#include "testing/cvnHostTestRoot.h"

namespace {

using Lines = std::vector<std::string>;
using IntItem = cvnCDataItem<cvnIntValue_t>;

using Journal = cvntest::Journal;

std::string Hex(uint32_t id)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", id);
    return text;
}

bool Eventually(const std::function<bool()>& condition)
{
    for (int i = 0; i < 10000 && !condition(); ++i) {
        cvnOS_Sleep(1);
    }
    return condition();
}

// A component's worker. With `hold` set its next command keeps it busy until `release`, so a
// suspension in the meantime times out.
class TestWorker : public cvnCEventGroupThread {
public:
    static constexpr uint32_t kSuspendTimeoutMs = 100;

    TestWorker(const std::string& name, Journal& journal, int group)
        : cvnCEventGroupThread(65536, nullptr, CVN_THREAD_PRIORITY_NORMAL, group, 1), m_name(name), m_journal(journal)
    {
        SetSuspendTimeout(kSuspendTimeoutMs);
    }
    ~TestWorker() override { Stop(); }

    void Run() override
    {
        int index = -1;
        while (Wait(index, CVN_INFINITE) == 0) {
            if (index == 0 && hold.load()) {
                busy.store(true);
                while (!release.load() && !StopRequested()) {
                    cvnOS_Sleep(1);
                }
                busy.store(false);
            }
        }
    }
    void OnSuspend() override { m_journal.Add("suspend " + m_name); }
    void OnResume() override { m_journal.Add("resume " + m_name); }
    int OnStart() override { return 0; }

    std::atomic<bool> hold{false};
    std::atomic<bool> busy{false};
    std::atomic<bool> release{false};

private:
    std::string m_name;
    Journal& m_journal;
};

class TestComponent : public cvnBCComponent {
public:
    // group < 0: a component without a worker.
    TestComponent(const std::string& name, Journal& journal, int group = -1, int initResult = 0)
        : m_name(name), m_journal(journal), m_group(group), m_initResults{initResult, initResult}
    {
    }
    ~TestComponent() override
    {
        if (worker != nullptr) {
            UnregisterThread(worker);
        }
        m_journal.Add("delete " + m_name);
    }

    void FailInits(int first, int second)
    {
        m_initResults[0] = first;
        m_initResults[1] = second;
    }

    int Init() override
    {
        m_journal.Add("init " + m_name);
        if (m_group >= 0 && worker == nullptr) {
            auto* created = new TestWorker(m_name, m_journal, m_group);
            if (RegisterThread(created) == 0) {
                worker = created;
            } else {
                delete created;
            }
        }
        const int result = m_initResults[m_inits < 2 ? m_inits : 1];
        ++m_inits;
        return result;
    }
    void ProcessData(cvnData* item) override { m_journal.Add("process " + m_name + " " + Hex(item->GetDataID())); }
    void OnSuspended() override { m_journal.Add("suspended " + m_name); }

    TestWorker* worker = nullptr;

private:
    std::string m_name;
    Journal& m_journal;
    int m_group;
    int m_initResults[2];
    int m_inits = 0;
};

// A producer of one declared item.
class Publisher : public TestComponent {
public:
    static constexpr uint32_t kItem = 0x02000003;

    Publisher(Journal& journal) : TestComponent("P", journal), item(kItem, true)
    {
        item.Record().m_value = 77;
        DeclareData(kItem);
    }
    cvnData* GetDataObject(uint32_t id) override { return id == kItem ? &item : nullptr; }

    IntItem item;
};

class TestManager : public cvnCManager {
public:
    explicit TestManager(Journal& journal) : m_journal(journal) {}

    int InitPlatform(const char16_t* iniPath) override
    {
        m_journal.Add(iniPath != nullptr ? "InitPlatform" : "InitPlatform without ini");
        return platformResult;
    }
    int OnSetSavedSettingsPath(int deleteFiles) override
    {
        m_journal.Add("SavedSettingsPath " + std::to_string(deleteFiles));
        return savedPathResult;
    }
    int ShutdownPlatform() override
    {
        m_journal.Add("ShutdownPlatform");
        return 0;
    }
    int Configure() override
    {
        m_journal.Add("Configure");
        return configureResult;
    }
    void PreparePlatform() override { m_journal.Add("PreparePlatform"); }

    int platformResult = 0;
    int savedPathResult = 0;
    int configureResult = 0;

private:
    Journal& m_journal;
};

Journal* g_disposed = nullptr;
void DisposeSettings(cvnBCComponent* component)
{
    g_disposed->Add("dispose settings");
    delete component;
}

constexpr const char16_t* kIniPath = u"\\App\\system.ini";
constexpr const char* kIniText = "[SYSTEM_CONFIG]\nERROR_LOG=\\Log\n[COMMON]\nLANGUAGE=en\n";

class Manager : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("Log"));
        WriteHost("App/system.ini", kIniText);
        bvErrorLog_ResetForTest();
        cvnHost::SetDebugSink([this](std::u16string_view line) {
            std::lock_guard<std::mutex> hold(m_logLock);
            m_log.push_back(cvnHost::ToUtf8(line));
        });
        g_disposed = &journal;
    }
    void TearDown() override
    {
        Journal ignored;
        TestManager(ignored).Shutdown();  // whatever a failed test left in the table
        g_disposed = nullptr;
        cvnHost::SetDebugSink(nullptr);
        cvnOS_SetErrorReporter(nullptr);
        bvErrorLog_ResetForTest();
        DeviceRootTest::TearDown();
    }

    void OpenLog() { ASSERT_EQ(bvErrorLog_Init("\\Log\\", 0), 0); }
    // How often the text was reported to the error log since the last call.
    int Reported(const std::string& text)
    {
        std::lock_guard<std::mutex> hold(m_logLock);
        int count = 0;
        for (const std::string& line : m_log) {
            count += line.find("-->" + text + "\r\n") != std::string::npos ? 1 : 0;
        }
        return count;
    }
    void ForgetLog()
    {
        std::lock_guard<std::mutex> hold(m_logLock);
        m_log.clear();
    }
    TestComponent* Add(uint32_t id, const std::string& name, int group = -1, int initResult = 0)
    {
        auto* component = new TestComponent(name, journal, group, initResult);
        EXPECT_EQ(cvnCManager::RegisterComponent(id, component), 0);
        return component;
    }

    Journal journal;

private:
    std::mutex m_logLock;
    Lines m_log;
};

TEST_F(Manager, GetComponentPrefersTheExactIdentifierThenThePrefix)
{
    TestComponent* positioning = Add(CVN_ID_POSITIONING, "P");
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_NAVINFO, nullptr), 0);  // could not be created
    TestComponent* settings = Add(CVN_ID_SETTINGS, "S");
    TestComponent* exact = Add(0x02000005, "E");
    struct Case {
        uint32_t id;
        cvnBCComponent* expected;
    };
    const Case cases[] = {
        {0x02000004, positioning}, {CVN_ID_POSITIONING, positioning}, {CVN_ID_SETTINGS, settings},
        {0x1B000641, settings},    {0x02000005, exact},               {0x04000001, nullptr},
        {0x06000001, nullptr},     {0, nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cvnCManager::GetComponent(c.id), c.expected) << Hex(c.id);
    }
}

TEST_F(Manager, RegisterRefusesIdentifierZeroAndAFullTable)
{
    TestComponent component("X", journal);
    EXPECT_EQ(cvnCManager::RegisterComponent(0, &component), -1);
    for (size_t i = 0; i < cvnCManager::kMaxComponents; ++i) {
        ASSERT_EQ(cvnCManager::RegisterComponent(0x30000000 + static_cast<uint32_t>(i << 24), nullptr), 0) << i;
    }
    EXPECT_EQ(cvnCManager::RegisterComponent(0x21000000, &component), -1);
    EXPECT_EQ(cvnCManager::GetComponent(0x21000000), nullptr);
}

TEST_F(Manager, SendDataAndSendDataToRouteToTheOwningComponent)
{
    OpenLog();
    Add(CVN_ID_POSITIONING, "P");
    Add(CVN_ID_SETTINGS, "S");
    struct Case {
        const char* what;
        bool to;          // SendDataTo, else SendData
        uint32_t target;  // SendDataTo only
        uint32_t itemId;  // 0: a null item
        int result;
        Lines delivered;
        bool mismatchLogged;
    };
    const Case cases[] = {
        {"own identifier", false, 0, 0x02000010, 0, {"process P 02000010"}, false},
        {"no owner", false, 0, 0x06000001, -1, {}, false},
        {"null item", false, 0, 0, -1, {}, false},
        {"another owner's target", true, 0x1B000001, 0x02000010, 0, {"process S 02000010"}, false},
        {"target without owner: to the item's own", true, 0x06000002, 0x02000010, 0, {"process P 02000010"}, true},
        {"neither has an owner", true, 0x06000002, 0x06000001, -1, {}, true},
        {"target equal to the item's identifier", true, 0x02000010, 0x02000010, 0, {"process P 02000010"}, false},
        {"null item to a target", true, 0x1B000001, 0, -1, {}, false},
    };
    for (const Case& c : cases) {
        IntItem item(c.itemId, false);
        cvnData* sent = c.itemId != 0 ? &item : nullptr;
        const int result = c.to ? cvnCManager::SendDataTo(c.target, sent) : cvnCManager::SendData(sent);
        EXPECT_EQ(result, c.result) << c.what;
        EXPECT_EQ(journal.Take(), c.delivered) << c.what;
        EXPECT_EQ(Reported("DataIDs do not match"), c.mismatchLogged ? 1 : 0) << c.what;
        ForgetLog();
    }
}

TEST_F(Manager, GetDataAndActivateDataGoToTheOwner)
{
    auto* publisher = new Publisher(journal);
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_POSITIONING, publisher), 0);
    IntItem target(Publisher::kItem, true);
    EXPECT_EQ(cvnCManager::GetData(&target), -1) << "declared, no value yet";
    EXPECT_EQ(cvnCManager::ActivateData(Publisher::kItem), 0);
    EXPECT_EQ(cvnCManager::GetData(&target), 0);
    EXPECT_EQ(target.Record().m_value, 77);

    IntItem unpublished(0x02000009, true);
    IntItem foreign(0x06000001, true);
    EXPECT_EQ(cvnCManager::GetData(&unpublished), CVN_BUS_NOT_PUBLISHED);
    EXPECT_EQ(cvnCManager::GetData(&foreign), -1);
    EXPECT_EQ(cvnCManager::GetData(nullptr), -1);
    EXPECT_EQ(cvnCManager::ActivateData(0x02000009), CVN_BUS_NOT_PUBLISHED);
    EXPECT_EQ(cvnCManager::ActivateData(0x06000001), -1);
}

// Start, suspension (one worker busy past the time-out), resumption and shutdown go through
// the table in its order; a pair without a component does not end the walk.
TEST_F(Manager, ComponentsStartSuspendResumeAndStopInTableOrder)
{
    TestManager manager(journal);
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_SETTINGS, new TestComponent("S", journal), &DisposeSettings), 0);
    Add(CVN_ID_POSITIONING, "P", 140);
    ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_NAVINFO, nullptr), 0);
    TestComponent* guidance = Add(CVN_ID_P2P, "G", 141);
    Add(CVN_ID_ALARMS, "A");
    Add(CVN_ID_NMEA, "N", 142);

    ASSERT_EQ(manager.Initialize(kIniPath), 0);
    EXPECT_EQ(journal.Take(), (Lines{"SavedSettingsPath 0", "PreparePlatform", "InitPlatform", "init S", "init P",
                                     "init G", "init A", "init N", "Configure"}));
    EXPECT_STREQ(cvnCManager::GetIniValue("COMMON", "LANGUAGE"), "en");
    EXPECT_EQ(manager.Initialize(kIniPath), 0) << "runs once";
    EXPECT_EQ(journal.Take(), Lines{});

    TestWorker* busy = guidance->worker;
    ASSERT_NE(busy, nullptr);
    busy->hold.store(true);
    ASSERT_EQ(busy->Signal(0), 0);
    ASSERT_TRUE(Eventually([&] { return busy->busy.load(); }));
    ForgetLog();
    EXPECT_EQ(cvnCManager::SuspendComponents(), -1) << "the busy worker did not acknowledge in time";
    EXPECT_EQ(journal.Take(), (Lines{"suspended S", "suspend P", "suspended P", "suspend G", "suspended G",
                                     "suspended A", "suspend N", "suspended N"}));
    EXPECT_EQ(Reported("Component Suspend Failure"), 1);

    busy->release.store(true);
    ASSERT_TRUE(Eventually([&] { return !busy->busy.load(); }));
    EXPECT_EQ(cvnCManager::ResumeComponents(), 0);
    EXPECT_EQ(journal.Take(), (Lines{"resume P", "resume G", "resume N"}));
    ForgetLog();
    EXPECT_EQ(cvnCManager::ResumeComponents(), -1) << "no suspension to end";
    EXPECT_EQ(Reported("Too many calls to ResumeComponent"), 5);
    EXPECT_EQ(journal.Take(), Lines{});

    manager.Shutdown();
    EXPECT_EQ(journal.Take(), (Lines{"delete P", "delete G", "delete A", "delete N", "dispose settings", "delete S",
                                     "ShutdownPlatform"}));
    EXPECT_EQ(cvnCManager::GetComponent(CVN_ID_POSITIONING), nullptr);
    EXPECT_EQ(manager.Initialize(nullptr), 0) << "Shutdown cleared the initialised mark";
    EXPECT_EQ(journal.Take(), (Lines{"PreparePlatform", "InitPlatform without ini", "Configure"}));
}

TEST_F(Manager, AFailingStepEndsTheStartUpWithItsReport)
{
    struct Case {
        const char* what;
        const char* iniText;  // null: no ini file
        int savedPath, platform, componentInit, configure;
        int result;
        Lines steps;
        const char* report;
        bool initialised;  // whether a second Initialize returns at once
    };
    const Lines all = {"SavedSettingsPath 0", "PreparePlatform", "InitPlatform", "init C", "init D", "Configure"};
    const Case cases[] = {
        {"no ini file", nullptr, 0, 0, 0, 0, -1, {}, "Failed to Initialize ini file.", false},
        {"ini file with a pair before any section", "k=v\n", 0, 0, 0, 0, -1, {}, "Failed to Initialize ini file.", false},
        {"saved-settings path", kIniText, -1, 0, 0, 0, -1, {"SavedSettingsPath 0"},
         "Failed to Set path to saved setting component.", false},
        {"platform", kIniText, 0, -1, 0, 0, -1, {"SavedSettingsPath 0", "PreparePlatform", "InitPlatform"},
         "Failed to Inital Platform.", false},
        {"a component's Init: the others still run", kIniText, 0, 0, -1, 0, -1,
         {"SavedSettingsPath 0", "PreparePlatform", "InitPlatform", "init C", "init D"},
         "Failed to Set path to InitializeComponents.", true},
        {"configuration", kIniText, 0, 0, 0, 7, 7, all, "Failed to Configuration.", true},
        {"success", kIniText, 0, 0, 0, 0, 0, all, nullptr, true},
    };
    for (const Case& c : cases) {
        TestManager manager(journal);
        manager.savedPathResult = c.savedPath;
        manager.platformResult = c.platform;
        manager.configureResult = c.configure;
        if (c.iniText != nullptr) {
            WriteHost("App/system.ini", c.iniText);
        } else {
            std::filesystem::remove(Host("App/system.ini"));
        }
        OpenLog();
        ForgetLog();
        Add(CVN_ID_POSITIONING, "C", -1, c.componentInit);
        Add(CVN_ID_ALARMS, "D");

        EXPECT_EQ(manager.Initialize(kIniPath), c.result) << c.what;
        EXPECT_EQ(journal.Take(), c.steps) << c.what;
        if (c.report != nullptr) {
            EXPECT_EQ(Reported(c.report), 1) << c.what;
        }
        // With every step able to succeed now, a second call shows whether the mark was set.
        WriteHost("App/system.ini", kIniText);
        manager.savedPathResult = manager.platformResult = manager.configureResult = 0;
        EXPECT_EQ(manager.Initialize(kIniPath), 0) << c.what;
        EXPECT_EQ(journal.Take().empty(), c.initialised) << c.what;
        manager.Shutdown();
        journal.Take();
    }
}

TEST_F(Manager, EarlyComponentStartsFirstRecoversOnceAndGoesBeforeTheSettings)
{
    struct Case {
        const char* what;
        int first, second;
        int result;
        Lines steps;
    };
    const Lines rest = {"PreparePlatform", "InitPlatform", "init S", "init C", "Configure"};
    auto with = [&](Lines head) {
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    };
    const Case cases[] = {
        {"starts at once", 0, 0, 0, with({"SavedSettingsPath 0", "init E"})},
        {"starts after the settings files were dropped", -1, 0, 0,
         with({"SavedSettingsPath 0", "init E", "SavedSettingsPath 1", "init E"})},
        {"fails twice", -1, -1, -1, {"SavedSettingsPath 0", "init E", "SavedSettingsPath 1", "init E"}},
    };
    for (const Case& c : cases) {
        TestManager manager(journal);
        OpenLog();
        ForgetLog();
        ASSERT_EQ(cvnCManager::RegisterComponent(CVN_ID_SETTINGS, new TestComponent("S", journal), &DisposeSettings), 0);
        TestComponent* early = Add(CVN_ID_EARLY_COMPONENT, "E");
        early->FailInits(c.first, c.second);
        Add(CVN_ID_ALARMS, "C");

        EXPECT_EQ(manager.Initialize(kIniPath), c.result) << c.what;
        EXPECT_EQ(journal.Take(), c.steps) << c.what;
        EXPECT_EQ(Reported("Saved Settings Failed to Init, deleting settings files"), c.first != 0 ? 1 : 0) << c.what;
        EXPECT_EQ(Reported("Failed to Set path to Initialize Saved Settings Component."), c.result != 0 ? 1 : 0)
            << c.what;
        manager.Shutdown();
        EXPECT_EQ(journal.Take(), (Lines{"delete C", "delete E", "dispose settings", "delete S", "ShutdownPlatform"}))
            << c.what;
    }
}

TEST_F(Manager, IniFileOpensTheErrorLogInItsDirectory)
{
    struct Case {
        const char* errorLog;
        const char* folder;
    };
    const Case cases[] = {{"\\Log", "Log"}, {"\\Logs\\", "Logs"}};
    for (const Case& c : cases) {
        bvErrorLog_ResetForTest();
        std::filesystem::create_directories(Host(c.folder));
        WriteHost("App/system.ini", std::string("[SYSTEM_CONFIG]\nERROR_LOG=") + c.errorLog + "\n");
        ASSERT_EQ(cvnCManager::InitialIniFileHandle(kIniPath), 0) << c.errorLog;
        EXPECT_EQ(bvErrorLog_Write("test", 1, "written"), 0) << c.errorLog;
        EXPECT_TRUE(ExistsHost(std::string(c.folder) + "/bvErrorlog1.dat")) << c.errorLog;
    }
    EXPECT_STREQ(cvnCManager::GetIniValue("SYSTEM_CONFIG", "ERROR_LOG"), "\\Logs\\");

    // The OS layer reports into the log the ini file opened.
    int notAllocated = 0;
    EXPECT_EQ(cvnOS_VirtualFree(&notAllocated), -1);
    const std::string records = ReadHost("Logs/bvErrorlog1.dat");
    ASSERT_EQ(records.size(), 2u * 128u);
    EXPECT_STREQ(records.c_str() + 128, "cvnHeap");
    EXPECT_STREQ(records.c_str() + 128 + 52, "Virtual Free Failure");

    EXPECT_EQ(cvnCManager::InitialIniFileHandle(nullptr), -1);
    EXPECT_EQ(cvnCManager::InitialIniFileHandle(u"\\App\\missing.ini"), cvnCManager::kIniFailed);
    EXPECT_STREQ(cvnCManager::GetIniValue("SYSTEM_CONFIG", "ERROR_LOG"), "") << "nothing stays loaded";
}

}  // namespace
