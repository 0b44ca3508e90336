#include "cvnSavedSettingsComponent.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "cvnCManager.h"
#include "cvnDataIDs.h"
#include "cvnSettingsTestSupport.h"

using namespace settingstest;

namespace {

constexpr const char* kFile = "\\App\\settings.xml";
constexpr const char* kDefaults = "\\App\\defaults.xml";
constexpr const char* kCustomDefaults = "\\App\\custom.xml";
constexpr const char* kHostFile = "App/settings.xml";
constexpr const char* kHostBackup = "App/settings.xml.bak";

constexpr uint32_t kLanguage = 0x1B000000;
constexpr uint32_t kUnits = 0x1B000001;
constexpr uint32_t kAlert = 0x1B000002;
constexpr uint32_t kRegion = 0x1B000003;
constexpr uint32_t kOffset = 0x1B000004;
constexpr uint32_t kThreshold = 0x1B000105;

// Long enough for a worker that is slow under the sanitizers; a pass never waits this long.
constexpr auto kPatience = std::chrono::seconds(30);

bool Eventually(const std::function<bool()>& condition)
{
    const auto end = std::chrono::steady_clock::now() + kPatience;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > end) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return true;
}

// A consumer that keeps the text of every delivery of the settings it subscribed to.
class Recorder : public cvnBCComponent {
public:
    ~Recorder() override { UnsubscribeAll(); }

    cvnDataCallback GetCallback(uint32_t) override { return &Deliver; }

    std::vector<std::string> Received()
    {
        std::lock_guard<std::mutex> guard(m_mutex);
        return m_received;
    }
    bool WaitFor(size_t count)
    {
        std::unique_lock<std::mutex> guard(m_mutex);
        return m_arrived.wait_for(guard, kPatience, [&] { return m_received.size() >= count; });
    }

private:
    static int Deliver(cvnBCComponent* consumer, cvnBCComponent*, uint32_t, cvnData* item)
    {
        auto* self = static_cast<Recorder*>(consumer);
        cvnCSettingValue value;
        if (auto* valueItem = dynamic_cast<cvnCDataItem<cvnCSettingValue>*>(item)) {
            valueItem->Lock();
            valueItem->GetRecord(value);
            valueItem->Unlock();
        }
        std::lock_guard<std::mutex> guard(self->m_mutex);
        self->m_received.push_back(value.GetText() != nullptr ? cvnHost::ToUtf8(value.GetText()) : "(empty)");
        self->m_arrived.notify_all();
        return 0;
    }

    std::mutex m_mutex;
    std::condition_variable m_arrived;
    std::vector<std::string> m_received;
};

class SavedSettings : public cvnHostTesting::DeviceRootTest {
protected:
    void SetUp() override
    {
        DeviceRootTest::SetUp();
        std::filesystem::create_directories(Host("App"));
        settings_ = cvnSavedSettingsComponent::Instance();
        ASSERT_NE(settings_, nullptr);
    }
    void TearDown() override
    {
        cvnSavedSettingsComponent::DestroyInstance();
        cvnSavedSettingsComponent::SetNameResolver(nullptr);
        DeviceRootTest::TearDown();
    }

    // Until the file holds the value.
    static bool FileHolds(uint32_t id, const cvnCSettingValue& value)
    {
        return Eventually([&] {
            const std::optional<cvnCSettingValue> stored = ReadSetting(kFile, id);
            return stored.has_value() && Describe(*stored) == Describe(value);
        });
    }

    cvnSavedSettingsComponent* settings_ = nullptr;
};

TEST_F(SavedSettings, NothingWorksBeforeTheFilesAreSet)
{
    EXPECT_EQ(settings_->Save(), -1);
    EXPECT_EQ(settings_->SetValue(kRegion, Int(1)), -1);
    EXPECT_EQ(settings_->GetValue(kRegion).GetKind(), cvnCSettingValue::kEmpty);
    EXPECT_EQ(settings_->GetDefaultValue(kRegion).GetKind(), cvnCSettingValue::kEmpty);
    EXPECT_EQ(settings_->ResetToDefault(kRegion), -1);
    EXPECT_EQ(settings_->GetDataObject(kRegion), nullptr);
    EXPECT_FALSE(ExistsHost(kHostFile));
}

TEST_F(SavedSettings, SetSettingsPathFailures)
{
    WriteHost("App/custom.xml", "damaged");
    const struct {
        const char* what;
        const char* file;
        const char* defaults;
        const char* custom;
    } cases[] = {
        {"no file name", nullptr, nullptr, nullptr},
        {"empty file name", "", nullptr, nullptr},
        {"missing default file", kFile, "\\App\\missing.xml", nullptr},
        {"damaged custom-default file", kFile, nullptr, kCustomDefaults},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
        EXPECT_EQ(settings->SetSettingsPath(c.file, c.defaults, c.custom), -1);
        EXPECT_EQ(settings->Save(), -1);
        EXPECT_EQ(settings->SetValue(kRegion, Int(1)), -1);
        // A working configuration after a failed one starts the worker.
        EXPECT_EQ(settings->SetSettingsPath(kFile, "", ""), 0);
        EXPECT_EQ(settings->Save(), 0);
        // And a failing repeat stops it again.
        EXPECT_EQ(settings->SetSettingsPath(kFile, "\\App\\missing.xml", ""), -1);
        EXPECT_EQ(settings->Save(), -1);
        cvnSavedSettingsComponent::DestroyInstance();
    }
}

// Defaults read into the current document are written to the file after the save delay, and
// the delay can be armed again once it has run.
TEST_F(SavedSettings, CopiedDefaultsAreWrittenAfterTheDelay)
{
    const Entries defaults = {
        {kLanguage, Text(u"English & more")}, {kUnits, Int(-5)},   {kAlert, Real(2.5)},
        {kRegion, Bytes("abc")},              {kThreshold, Int(9)},
    };
    WriteSettings(kDefaults, defaults);
    ASSERT_EQ(settings_->SetSettingsPath(kFile, kDefaults, nullptr), 0);

    for (size_t i = 0; i + 1 < defaults.size(); ++i) {
        EXPECT_EQ(Describe(settings_->GetValue(defaults[i].first)), Describe(defaults[i].second));
    }
    for (size_t i = 0; i + 1 < defaults.size(); ++i) {
        EXPECT_TRUE(FileHolds(defaults[i].first, defaults[i].second)) << std::hex << defaults[i].first;
    }
    const std::string text = DecodeUtf16File(ReadHost(kHostFile));
    EXPECT_NE(text.find(">2.500000<"), std::string::npos) << text;
    EXPECT_NE(text.find(">YWJj<"), std::string::npos) << text;
    EXPECT_NE(text.find(">English &amp; more<"), std::string::npos) << text;

    EXPECT_EQ(settings_->GetValue(kThreshold).GetInt(), 9);
    EXPECT_TRUE(FileHolds(kThreshold, Int(9)));
    EXPECT_EQ(settings_->GetValue(kOffset).GetKind(), cvnCSettingValue::kEmpty);
}

TEST_F(SavedSettings, SetValuePublishesAndSaveWrites)
{
    ASSERT_EQ(settings_->SetSettingsPath(kFile, nullptr, nullptr), 0);
    Recorder recorder;
    ASSERT_EQ(recorder.Subscribe(settings_, kRegion, CVN_DEFAULT_PRIORITY), 0);
    EXPECT_TRUE(recorder.Received().empty());  // no value yet

    ASSERT_EQ(settings_->SetValue(kRegion, Int(5)), 0);
    ASSERT_TRUE(recorder.WaitFor(1));
    ASSERT_EQ(settings_->Save(), 0);
    EXPECT_TRUE(FileHolds(kRegion, Int(5)));

    // The same text publishes again but leaves the document alone: the file keeps the int.
    ASSERT_EQ(settings_->SetValue(kRegion, Text(u"5")), 0);
    ASSERT_TRUE(recorder.WaitFor(2));
    ASSERT_EQ(settings_->SetValue(kOffset, cvnCSettingValue()), 0);
    ASSERT_EQ(settings_->Save(), 0);
    EXPECT_TRUE(Eventually([&] {
        return DecodeUtf16File(ReadHost(kHostFile)).find("SM_SETTING_TIME_OFFSET\" type=\"unknown\"/>") !=
               std::string::npos;
    }));
    EXPECT_EQ(Describe(*ReadSetting(kFile, kOffset)), Describe({}));
    EXPECT_EQ(Describe(*ReadSetting(kFile, kRegion)), Describe(Int(5)));

    ASSERT_EQ(settings_->SetValue(kRegion, Int(6)), 0);
    ASSERT_TRUE(recorder.WaitFor(3));
    EXPECT_EQ(recorder.Received(), (std::vector<std::string>{"5", "5", "6"}));
    EXPECT_EQ(settings_->GetValue(kRegion).GetInt(), 6);

    // Refused without a change.
    EXPECT_EQ(settings_->SetValue(CVN_ID_P2P_GUIDANCE, Int(1)), -1);
    EXPECT_EQ(settings_->SetValue(kRegion, Text(u"bad\x01text")), -1);
    EXPECT_EQ(settings_->GetValue(kRegion).GetInt(), 6);
    EXPECT_EQ(recorder.Received().size(), 3u);

    if (HaveXmllint()) {
        const auto [status, output] = Xmllint(Host(kHostFile));
        EXPECT_EQ(status, 0) << output;
    }
}

TEST_F(SavedSettings, SettingItemsAreMadeOnDemand)
{
    WriteSettings(kDefaults, {{kUnits, Int(3)}});
    ASSERT_EQ(settings_->SetSettingsPath(kFile, kDefaults, nullptr), 0);
    ASSERT_EQ(settings_->SetValue(kRegion, Text(u"x")), 0);

    EXPECT_EQ(settings_->GetDataObject(CVN_ID_P2P_GUIDANCE), nullptr);
    EXPECT_EQ(settings_->GetDataObject(0x1A000003), nullptr);
    EXPECT_EQ(settings_->GetDataObject(kOffset), nullptr);  // no value anywhere
    for (const uint32_t id : {kRegion, kUnits}) {
        cvnData* item = settings_->GetDataObject(id);
        ASSERT_NE(item, nullptr);
        EXPECT_EQ(settings_->GetDataObject(id), item);
        EXPECT_EQ(item->GetDataID(), id);
        // A plain value item of the setting copies it through the bus.
        cvnCDataItem<cvnCSettingValue> copy(id, true);
        EXPECT_EQ(settings_->ReadData(&copy), 0);
        EXPECT_EQ(Describe(copy.Record()), Describe(settings_->GetValue(id)));
    }
    // And a setting item takes a value item's value.
    cvnCSettingItem item(kRegion);
    cvnCDataItem<cvnCSettingValue> source(kAlert, true);
    source.Record().SetInt(4);
    EXPECT_EQ(item.SetData(&source), 0);
    EXPECT_EQ(item.Record().GetInt(), 4);
    cvnCDataItem<cvnCSettingValue> foreign(0x04000005, true);
    EXPECT_EQ(item.SetData(&foreign), -1);
}

TEST_F(SavedSettings, ResetToDefault)
{
    WriteSettings(kDefaults, {{kRegion, Int(1)}, {kUnits, Int(2)}});
    WriteSettings(kCustomDefaults, {{kUnits, Int(20)}});
    ASSERT_EQ(settings_->SetSettingsPath(kFile, kDefaults, kCustomDefaults), 0);
    EXPECT_EQ(settings_->GetDefaultValue(kUnits).GetInt(), 20);

    for (const uint32_t id : {kRegion, kUnits}) {
        ASSERT_EQ(settings_->SetValue(id, Int(7)), 0);
    }
    EXPECT_EQ(settings_->ResetToDefault(kRegion), 0);
    EXPECT_EQ(settings_->ResetToDefault(kUnits), 0);
    EXPECT_EQ(settings_->ResetToDefault(kOffset), -1);
    ASSERT_EQ(settings_->Save(), 0);
    EXPECT_TRUE(FileHolds(kRegion, Int(1)));
    EXPECT_TRUE(FileHolds(kUnits, Int(20)));
}

TEST_F(SavedSettings, ADamagedFileIsRestoredFromItsBackup)
{
    WriteSettings("\\App\\seven.xml", {{kRegion, Int(7)}});
    WriteSettings("\\App\\three.xml", {{kRegion, Int(3)}});
    const std::string seven = ReadHost("App/seven.xml");
    const std::string three = ReadHost("App/three.xml");
    const struct {
        const char* what;
        std::optional<std::string> file;
        std::optional<std::string> backup;
        int32_t expected;  // 0: no value
    } cases[] = {
        {"sound file", three, seven, 3},
        {"damaged file", "<cvnSettings><Gro", seven, 7},
        {"missing file", std::nullopt, seven, 7},
        {"another root", "<other/>", seven, 7},
        {"both damaged", "garbage", "garbage", 0},
        {"damaged, no backup", "garbage", std::nullopt, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove(Host(kHostFile));
        std::filesystem::remove(Host(kHostBackup));
        if (c.file) {
            WriteHost(kHostFile, *c.file);
        }
        if (c.backup) {
            WriteHost(kHostBackup, *c.backup);
        }

        cvnSavedSettingsComponent* settings = cvnSavedSettingsComponent::Instance();
        ASSERT_EQ(settings->SetSettingsPath(kFile, nullptr, nullptr), 0);
        EXPECT_EQ(Describe(settings->GetValue(kRegion)), c.expected != 0 ? Describe(Int(c.expected)) : Describe({}));
        // The file loads again, and the backup is its copy.
        EXPECT_TRUE(ReadSetting(kFile, kRegion).has_value());
        EXPECT_EQ(ReadHost(kHostBackup), ReadHost(kHostFile));
        cvnSavedSettingsComponent::DestroyInstance();
    }
}

TEST_F(SavedSettings, DestroyingWritesChangesStillQueued)
{
    ASSERT_EQ(settings_->SetSettingsPath(kFile, nullptr, nullptr), 0);
    ASSERT_EQ(settings_->SetValue(kUnits, Int(41)), 0);
    ASSERT_EQ(settings_->Save(), 0);
    ASSERT_TRUE(FileHolds(kUnits, Int(41)));

    // A parked worker has not carried out the command when the component goes; the value
    // reads back at once all the same.
    ASSERT_EQ(settings_->SuspendComponent(), 0);
    ASSERT_EQ(settings_->SetValue(kRegion, Int(42)), 0);
    ASSERT_EQ(settings_->SetValue(kUnits, Int(43)), 0);
    EXPECT_EQ(settings_->GetValue(kUnits).GetInt(), 43);
    cvnSavedSettingsComponent::DestroyInstance();
    EXPECT_EQ(Describe(*ReadSetting(kFile, kRegion)), Describe(Int(42)));
    EXPECT_EQ(Describe(*ReadSetting(kFile, kUnits)), Describe(Int(43)));

    // Nor is anything lost when the worker's thread never got to run.
    settings_ = cvnSavedSettingsComponent::Instance();
    ASSERT_EQ(settings_->SetSettingsPath(kFile, nullptr, nullptr), 0);
    ASSERT_EQ(settings_->SetValue(kRegion, Int(44)), 0);
    cvnSavedSettingsComponent::DestroyInstance();
    EXPECT_EQ(Describe(*ReadSetting(kFile, kRegion)), Describe(Int(44)));
}

// Items that the bus still holds survive a new configuration.
TEST_F(SavedSettings, ARepeatedSetSettingsPathKeepsItemsTheBusHolds)
{
    WriteSettings(kFile, {{kRegion, Int(1)}});
    WriteSettings("\\App\\second.xml", {{kRegion, Int(2)}});
    ASSERT_EQ(settings_->SetSettingsPath(kFile, nullptr, nullptr), 0);
    Recorder first;
    ASSERT_EQ(first.Subscribe(settings_, kRegion, CVN_DEFAULT_PRIORITY), 0);
    ASSERT_EQ(first.Received(), std::vector<std::string>{"1"});

    ASSERT_EQ(settings_->SetSettingsPath("\\App\\second.xml", nullptr, nullptr), 0);
    Recorder second;
    ASSERT_EQ(second.Subscribe(settings_, kRegion, CVN_DEFAULT_PRIORITY), 0);
    EXPECT_EQ(settings_->GetValue(kRegion).GetInt(), 2);
    ASSERT_EQ(settings_->SetValue(kRegion, Int(3)), 0);
    ASSERT_TRUE(first.WaitFor(2));
    ASSERT_TRUE(second.WaitFor(2));
    EXPECT_EQ(first.Received().back(), "3");
    EXPECT_EQ(second.Received().back(), "3");
}

// Subscribing asks for the item under the bus lock while the worker publishes: the two lock
// orders must agree.
TEST_F(SavedSettings, SubscribingWhileValuesChangeDoesNotDeadlock)
{
    ASSERT_EQ(settings_->SetSettingsPath(kFile, nullptr, nullptr), 0);
    ASSERT_EQ(settings_->SetValue(kRegion, Int(0)), 0);
    constexpr int kRounds = 300;
    std::atomic<bool> failed{false};
    std::thread subscriber([&] {
        Recorder recorder;
        for (int i = 0; i < kRounds; ++i) {
            if (recorder.Subscribe(settings_, kRegion, CVN_DEFAULT_PRIORITY) != 0 ||
                recorder.Unsubscribe(settings_, kRegion) != 0) {
                failed = true;
            }
        }
    });
    for (int i = 0; i < kRounds; ++i) {
        if (settings_->SetValue(kRegion, Int(i)) != 0 || settings_->GetDataObject(kRegion) == nullptr) {
            failed = true;
        }
    }
    subscriber.join();
    EXPECT_FALSE(failed);
    ASSERT_EQ(settings_->Save(), 0);
    EXPECT_TRUE(FileHolds(kRegion, Int(kRounds - 1)));
}

class Manager : public cvnCManager {
public:
    int InitPlatform(const char16_t*) override { return 0; }
    int OnSetSavedSettingsPath(int) override { return 0; }
    int ShutdownPlatform() override { return 0; }
    int Configure() override { return 0; }
};

TEST_F(SavedSettings, TheManagerDisposesOfTheInstance)
{
    ASSERT_EQ(cvnSavedSettingsComponent::RegisterInManager(), 0);
    EXPECT_EQ(cvnCManager::GetComponent(kRegion), settings_);
    ASSERT_EQ(settings_->SetSettingsPath(kFile, nullptr, nullptr), 0);
    ASSERT_EQ(settings_->SetValue(kRegion, Int(9)), 0);

    Manager manager;
    manager.Shutdown();
    EXPECT_EQ(cvnCManager::GetComponent(kRegion), nullptr);
    EXPECT_EQ(Describe(*ReadSetting(kFile, kRegion)), Describe(Int(9)));
    // The next use makes a new, unconfigured instance.
    EXPECT_EQ(cvnSavedSettingsComponent::Instance()->Save(), -1);
}

}  // namespace
